// The start: the program started as a clerk starts it, timed from the process's start
// until its login window is on the screen, with its files in the system's cache and
// with the cache emptied first; and the real program's memory with the largest register
// read to its end. The windows are seen the way the screen sees them: an X client of our
// own waits for them to be mapped, so the program runs unchanged, with nothing added for
// the measurement.
#include "bench_startup.h"

#include "bench_context.h"

#include "data/connection_settings.h"

#include "data_set_copy.h"
#include "samples.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>
#include <xcb/xcb.h>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <memory>

namespace {

const char kLoginTitle[] = "Достъп до системата";

// Watches the windows mapped on the display's screen and reads their titles.
class MappedWindowWatch
{
public:
    MappedWindowWatch()
    {
        int screenNumber = 0;
        m_connection = xcb_connect(nullptr, &screenNumber);
        if (xcb_connection_has_error(m_connection))
            return;
        xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(m_connection));
        for (int i = 0; i < screenNumber && it.rem; ++i)
            xcb_screen_next(&it);
        if (!it.rem)
            return;
        // Every top-level window of the screen is a child of its root: mapping one
        // reaches us as the root's structure changing.
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(m_connection, it.data->root, XCB_CW_EVENT_MASK, &mask);
        m_netWmName = atom("_NET_WM_NAME");
        m_utf8String = atom("UTF8_STRING");
        xcb_flush(m_connection);
        m_ready = true;
    }
    ~MappedWindowWatch() { xcb_disconnect(m_connection); }
    MappedWindowWatch(const MappedWindowWatch &) = delete;
    MappedWindowWatch &operator=(const MappedWindowWatch &) = delete;

    bool ready() const { return m_ready; }

    // Waits until a window whose title begins so is mapped; false when the time runs out
    // or the process ended first.
    bool waitForTitle(const QString &title, const QProcess &process, int timeoutMs)
    {
        QElapsedTimer clock;
        clock.start();
        pollfd fd{xcb_get_file_descriptor(m_connection), POLLIN, 0};
        while (clock.elapsed() < timeoutMs && process.state() != QProcess::NotRunning) {
            while (xcb_generic_event_t *event = xcb_poll_for_event(m_connection)) {
                std::unique_ptr<xcb_generic_event_t, decltype(&free)> owned(event, &free);
                // Qt adds the program's display name to a window's title.
                if ((event->response_type & ~0x80) == XCB_MAP_NOTIFY
                    && titleOf(reinterpret_cast<xcb_map_notify_event_t *>(event)->window).startsWith(title))
                    return true;
            }
            if (xcb_connection_has_error(m_connection))
                return false;
            poll(&fd, 1, 5);
        }
        return false;
    }

private:
    xcb_atom_t atom(const char *name)
    {
        const auto cookie = xcb_intern_atom(m_connection, 0, uint16_t(qstrlen(name)), name);
        std::unique_ptr<xcb_intern_atom_reply_t, decltype(&free)> reply(
            xcb_intern_atom_reply(m_connection, cookie, nullptr), &free);
        return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    }

    QString titleOf(xcb_window_t window)
    {
        const auto cookie = xcb_get_property(m_connection, 0, window, m_netWmName, m_utf8String, 0, 256);
        std::unique_ptr<xcb_get_property_reply_t, decltype(&free)> reply(
            xcb_get_property_reply(m_connection, cookie, nullptr), &free);
        if (!reply)
            return {};
        return QString::fromUtf8(static_cast<const char *>(xcb_get_property_value(reply.get())),
                                 xcb_get_property_value_length(reply.get()));
    }

    xcb_connection_t *m_connection = nullptr;
    xcb_atom_t m_netWmName = XCB_ATOM_NONE;
    xcb_atom_t m_utf8String = XCB_ATOM_NONE;
    bool m_ready = false;
};

// The program as a clerk starts it on the run's copy of the data set, with settings of
// its own (the clerk's connection settings stay as they are) and a temporary folder of
// its own, where its one-copy-per-user socket lives, so that another Koventa of the same
// user on the machine neither stops it nor is brought to the front by it. The engine's
// root and lock folder are the benchmark's, shared with its attachment.
class StartedProgram
{
public:
    StartedProgram()
    {
        m_env = QProcessEnvironment::systemEnvironment();
        m_env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_settings.path());
        m_env.insert(QStringLiteral("TMPDIR"), m_temporary.path());
        m_env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        if (BenchContext::onServer()) {
            // A station keeps its server's user and password in its settings folder.
            const fb::ConnectionParams params = BenchContext::connectionParams();
            ConnectionSettings station;
            station.DBPath = params.database;
            station.dbuname = params.user;
            station.dbupassw = params.password;
            ConnectionSettingsStore(m_settings.path() + QStringLiteral("/Koventa")).write(station);
        }
    }
    ~StartedProgram() { stop(); }

    static QString program() { return QCoreApplication::applicationDirPath() + QStringLiteral("/koventa"); }

    void start()
    {
        m_process.setProcessEnvironment(m_env);
        m_process.setStandardOutputFile(QProcess::nullDevice());
        m_process.setStandardErrorFile(QProcess::nullDevice());
        m_process.start(program(), {QStringLiteral("--database"), BenchContext::instance().path()});
    }
    // SIGTERM closes its windows and ends the program as it ends at any time.
    void stop()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.terminate();
        if (!m_process.waitForFinished(10000)) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }
    QProcess &process() { return m_process; }
    qint64 pid() const { return m_process.processId(); }

private:
    QTemporaryDir m_settings;
    QTemporaryDir m_temporary;
    QProcessEnvironment m_env;
    QProcess m_process;
};

// A line of /proc/PID/status in MiB ("VmRSS", "RssAnon", "RssFile").
double statusMiB(qint64 pid, const QByteArray &field)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(field + ':'))
            return line.mid(field.size() + 1).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return -1;
}

// The processor time the process has used so far, in clock ticks.
qlonglong cpuTicks(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    // The fields after the command's name, which is in brackets and may hold spaces.
    const QByteArray text = stat.readAll();
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    return fields.value(11).toLongLong() + fields.value(12).toLongLong(); // utime, stime
}

// Keys typed into the window with that title, through xdotool on the benchmark's private
// X server. Text comes on xdotool's input, never on its command line.
bool typeInto(const QString &title, const QStringList &keys, const QString &text = {})
{
    QProcess xdotool;
    QStringList args = {QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                        QLatin1Char('^') + title, QStringLiteral("windowfocus"), QStringLiteral("--sync")};
    if (!text.isNull())
        args << QStringLiteral("type") << QStringLiteral("--delay") << QStringLiteral("30") << QStringLiteral("--file")
             << QStringLiteral("-");
    if (!keys.isEmpty())
        args << QStringLiteral("key") << QStringLiteral("--delay") << QStringLiteral("150") << keys;
    xdotool.start(QStringLiteral("xdotool"), args);
    if (!xdotool.waitForStarted())
        return false;
    xdotool.write(text.toUtf8());
    xdotool.closeWriteChannel();
    return xdotool.waitForFinished(30000) && xdotool.exitCode() == 0;
}

// A key pressed and released where the keyboard is now.
void pressKey(const QString &key)
{
    QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), key});
}

// Waits until no window has that title any more; false when the time runs out or the
// process ended.
bool waitUntilGone(const QString &title, const QProcess &process)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 30000 && process.state() != QProcess::NotRunning) {
        QProcess search;
        search.start(QStringLiteral("xdotool"),
                     {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"), QLatin1Char('^') + title});
        if (!search.waitForFinished(10000))
            return false;
        if (search.exitCode() != 0) // nothing found
            return true;
        QThread::msleep(100);
    }
    return false;
}

const char kMainTitle[] = "Ковента";
const char kConditionsTitle[] = "Избор на условие за регистър - издадени документи";
const char kRegisterTitle[] = "Регистър  - издадени документи";

// Waits until the process has used no processor for `stillMs`; the milliseconds it took.
double waitUntilIdle(qint64 pid, int stillMs, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    QElapsedTimer still;
    still.start();
    qlonglong last = -1;
    while (still.elapsed() < stillMs && clock.elapsed() < timeoutMs) {
        QThread::msleep(20);
        const qlonglong ticks = cpuTicks(pid);
        if (ticks != last) {
            last = ticks;
            still.restart();
        }
    }
    return double(clock.elapsed() - still.elapsed());
}

// "Регистри", its third command, from the keyboard once the window has settled; then
// "Добре" in the conditions dialog, unless the key that chose the command reached it.
bool openDocumentsRegister(MappedWindowWatch &watch, StartedProgram &koventa)
{
    const QString conditions = QString::fromUtf8(kConditionsTitle);
    const QString reg = QString::fromUtf8(kRegisterTitle);
    waitUntilIdle(koventa.pid(), 500, 60000);
    if (!typeInto(QString::fromUtf8(kMainTitle) + QLatin1Char('$'),
                  {QStringLiteral("alt"), QStringLiteral("Right"), QStringLiteral("Down"), QStringLiteral("Down"),
                   QStringLiteral("Down")}))
        return false;
    waitUntilIdle(koventa.pid(), 300, 10000);
    pressKey(QStringLiteral("Return")); // the open menu holds the keyboard
    if (!watch.waitForTitle(conditions, koventa.process(), 30000))
        return false;
    if (watch.waitForTitle(reg, koventa.process(), 2000))
        return true;
    waitUntilIdle(koventa.pid(), 300, 30000);
    if (!typeInto(conditions, {}))
        return false;
    pressKey(QStringLiteral("Return"));
    return watch.waitForTitle(reg, koventa.process(), 30000);
}

bool canShowPrograms(benchmark::State &state)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        state.SkipWithError("no X display (scripts/bench.sh starts one)");
        return false;
    }
    if (!QFileInfo(StartedProgram::program()).isExecutable()) {
        state.SkipWithError("koventa is not built beside koventa-bench");
        return false;
    }
    return true;
}

// The start to the login window, timed from the process's start until the X server maps
// the window.
double timeToLogin(MappedWindowWatch &watch, StartedProgram &koventa)
{
    QElapsedTimer clock;
    clock.start();
    koventa.start();
    const bool shown = watch.waitForTitle(QString::fromUtf8(kLoginTitle), koventa.process(), 30000);
    const double ms = double(clock.nsecsElapsed()) / 1e6;
    return shown ? ms : -1;
}

// A start with the program's files already in the system's cache, as every start of a
// clerk's day after the first.
void startToLogin(benchmark::State &state)
{
    if (!canShowPrograms(state))
        return;
    MappedWindowWatch watch;
    if (!watch.ready()) {
        state.SkipWithError("the X display cannot be watched");
        return;
    }
    for (auto _ : state) {
        StartedProgram koventa;
        const double ms = timeToLogin(watch, koventa);
        if (ms < 0) {
            state.SkipWithError("the login window did not appear");
            return;
        }
        state.SetIterationTime(ms / 1000.0);
    }
}

// The files a started program had mapped (its binary, libraries, fonts, the engine's plugins).
QStringList mappedFiles(qint64 pid)
{
    QFile maps(QStringLiteral("/proc/%1/maps").arg(pid));
    QStringList files;
    if (!maps.open(QIODevice::ReadOnly))
        return files;
    for (const QByteArray &line : maps.readAll().split('\n')) {
        const qsizetype slash = line.indexOf('/');
        if (slash < 0)
            continue;
        const QString file = QString::fromLocal8Bit(line.mid(slash)).trimmed();
        if (!files.contains(file))
            files << file;
    }
    return files;
}

// Empties the system's file cache, where the machine lets the benchmark (root, and the
// kernel's switch writable); 2 when it did. Otherwise asks the kernel to drop the given
// files' cached pages (pages other processes have mapped stay); 1 then.
int dropFileCache(const QStringList &files)
{
    ::sync();
    QFile drop(QStringLiteral("/proc/sys/vm/drop_caches"));
    if (drop.open(QIODevice::WriteOnly) && drop.write("1\n") == 2 && drop.flush())
        return 2;
    for (const QString &name : files) {
        QFile file(name);
        if (file.open(QIODevice::ReadOnly))
            ::posix_fadvise(file.handle(), 0, 0, POSIX_FADV_DONTNEED);
    }
    return 1;
}

// The first start after the program's files left the system's cache: what the clerk
// waits for in the morning after the machine was switched on.
void startToLoginCold(benchmark::State &state)
{
    if (!canShowPrograms(state))
        return;
    MappedWindowWatch watch;
    if (!watch.ready()) {
        state.SkipWithError("the X display cannot be watched");
        return;
    }
    // A start outside the measured time tells which files the program reads.
    QStringList files;
    {
        StartedProgram koventa;
        if (timeToLogin(watch, koventa) < 0) {
            state.SkipWithError("the login window did not appear");
            return;
        }
        files = mappedFiles(koventa.pid());
    }
    files << DataSetCopy::fileOf(BenchContext::instance().path());
    int dropped = 0;
    Samples ms;
    for (auto _ : state) {
        dropped = dropFileCache(files);
        StartedProgram koventa;
        const double t = timeToLogin(watch, koventa);
        if (t < 0) {
            state.SkipWithError("the login window did not appear");
            return;
        }
        state.SetIterationTime(t / 1000.0);
        ms.add(t);
    }
    ms.setCounters(state, "ms");
    state.counters["cache_dropped"] = dropped;
}

// The real program's memory with the largest register read to its end: logged in (the
// data set's administrator, KOVENTA_BENCH_ADMIN_PASSWORD, "bench" as scripts/bench.sh
// makes the data set), the register of issued documents opened from its menu with no
// condition, and every row read in idle time (the process has used no processor for a
// second). The keys are typed into a private X server only (scripts/bench.sh starts
// one and says so in KOVENTA_BENCH_PRIVATE_DISPLAY).
void memoryWithDocumentsRegister(benchmark::State &state)
{
    if (!canShowPrograms(state))
        return;
    if (qEnvironmentVariableIsEmpty("KOVENTA_BENCH_PRIVATE_DISPLAY")) {
        state.SkipWithError("types into the screen: run it on the private X server of scripts/bench.sh");
        return;
    }
    MappedWindowWatch watch;
    if (!watch.ready()) {
        state.SkipWithError("the X display cannot be watched");
        return;
    }
    QString password = qEnvironmentVariable("KOVENTA_BENCH_ADMIN_PASSWORD");
    if (password.isEmpty())
        password = QStringLiteral("bench");
    Samples rss, anonymous, files, loggedIn, reading;
    for (auto _ : state) {
        StartedProgram koventa;
        if (timeToLogin(watch, koventa) < 0) {
            state.SkipWithError("the login window did not appear");
            return;
        }
        const QString login = QString::fromUtf8(kLoginTitle);
        // Mapped is not yet ready for keys: the field takes the focus after the window shows.
        QThread::msleep(500);
        if (!typeInto(login, {}, QStringLiteral("ADMIN")) || !typeInto(login, {QStringLiteral("Tab")})
            || !typeInto(login, {}, password)) {
            state.SkipWithError("the login window took no keys");
            return;
        }
        // The window has the keyboard; pressed through it, the key's release would find the
        // window gone and stay pressed for every later key.
        pressKey(QStringLiteral("Return"));
        if (!waitUntilGone(login, koventa.process())) {
            state.SkipWithError("the login did not go through");
            return;
        }
        // The main window settles after the login (its status line, its counts) before it takes keys.
        waitUntilIdle(koventa.pid(), 500, 60000);
        loggedIn.add(statusMiB(koventa.pid(), "VmRSS"));
        if (!openDocumentsRegister(watch, koventa)) {
            state.SkipWithError("the register of issued documents did not open");
            return;
        }
        // Every row read: the register reads the rest of its list in idle time.
        reading.add(waitUntilIdle(koventa.pid(), 1000, 120000));
        rss.add(statusMiB(koventa.pid(), "VmRSS"));
        anonymous.add(statusMiB(koventa.pid(), "RssAnon"));
        files.add(statusMiB(koventa.pid(), "RssFile"));
        state.SetIterationTime(rss.median() / 1000.0); // the time column shows the memory, not a time
    }
    rss.setCounters(state, "rss_mib");
    anonymous.setCounters(state, "anonymous_mib");
    files.setCounters(state, "files_mib");
    loggedIn.setCounters(state, "logged_in_mib");
    reading.setCounters(state, "reading_ms");
}

} // namespace

void registerStartupBenchmarks()
{
    benchmark::RegisterBenchmark("startup/login_window", startToLogin)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
    benchmark::RegisterBenchmark("startup/memory_documents_register", memoryWithDocumentsRegister)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
    // Last: emptying the file cache slows what reads the data set after it.
    benchmark::RegisterBenchmark("startup/login_window_cold", startToLoginCold)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
}
