// Cold start: the program started as a clerk starts it, timed from the process's
// start until its login window is on the screen. The window is seen the way the
// screen sees it: an X client of our own waits for the window to be mapped, so the
// program runs unchanged, with nothing added for the measurement.
#include "bench_startup.h"

#include "bench_context.h"

#include "data/connection_settings.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <xcb/xcb.h>

#include <poll.h>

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

void startToLogin(benchmark::State &state)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        state.SkipWithError("no X display (scripts/bench.sh starts one)");
        return;
    }
    const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/koventa");
    if (!QFileInfo(program).isExecutable()) {
        state.SkipWithError("koventa is not built beside koventa-bench");
        return;
    }
    MappedWindowWatch watch;
    if (!watch.ready()) {
        state.SkipWithError("the X display cannot be watched");
        return;
    }
    // Settings of its own, so that the clerk's connection settings stay as they are;
    // the engine's root and lock folder are the benchmark's, shared with its attachment.
    QTemporaryDir settings;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), settings.path());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    if (BenchContext::onServer()) {
        // A station keeps its server's user and password in its settings folder.
        const fb::ConnectionParams params = BenchContext::connectionParams();
        ConnectionSettings station;
        station.DBPath = params.database;
        station.dbuname = params.user;
        station.dbupassw = params.password;
        ConnectionSettingsStore(settings.path() + QStringLiteral("/Koventa")).write(station);
    }
    const QStringList arguments = {QStringLiteral("--database"), BenchContext::instance().path()};
    for (auto _ : state) {
        QProcess koventa;
        koventa.setProcessEnvironment(env);
        koventa.setStandardOutputFile(QProcess::nullDevice());
        koventa.setStandardErrorFile(QProcess::nullDevice());
        QElapsedTimer clock;
        clock.start();
        koventa.start(program, arguments);
        const bool shown = watch.waitForTitle(QString::fromUtf8(kLoginTitle), koventa, 30000);
        const double ms = double(clock.nsecsElapsed()) / 1e6;
        // SIGTERM closes the login window and ends the program as it ends at any time.
        koventa.terminate();
        if (!koventa.waitForFinished(10000)) {
            koventa.kill();
            koventa.waitForFinished();
        }
        if (!shown) {
            state.SkipWithError("the login window did not appear");
            return;
        }
        state.SetIterationTime(ms / 1000.0);
    }
}

} // namespace

void registerStartupBenchmarks()
{
    benchmark::RegisterBenchmark("startup/login_window", startToLogin)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
}
