#include "database_restore.h"

#include "auth/server_login.h"
#include "data/audit_events.h"
#include "data/datam.h"
#include "db/query.h"
#include "gbak.h"
#include "restore_leftovers.h"
#include "ui/interaction.h"
#include "util/messages.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

namespace {

// Leaves out the connection that asks and the engine's own system attachments, so what remains are
// other users' connections and further ones of this program.
const char kOtherAttachments[] = "Select count(*) from Mon$Attachments "
                                 "where Mon$Attachment_Id<>Current_Connection and Mon$System_Flag=0";
const char kProbe[] = "Select count(*) from Props";

const char kFailed[] = "Процесът завърши с грешка! Опитайте отново или се обадете на автора";

// A name beside the database that nothing else uses (the path as its server
// spells it, with either separator).
QString besideName(const QString &live, const QString &tag)
{
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss"));
    const QString folder = gbak::folderOf(live);
    const QString name = live.mid(folder.size());
    const qsizetype dot = name.lastIndexOf(u'.');
    const QString base = dot > 0 ? name.left(dot) : name;
    const QString suffix = dot > 0 ? name.mid(dot) : QString();
    return folder + base + QStringLiteral("-%1-%2").arg(tag, stamp) + suffix;
}

} // namespace

DatabaseRestore::DatabaseRestore(TDatam &datam, gbak::Runner &runner)
    : m_datam(datam)
    , m_runner(runner)
{
    // QFile::rename returns false when the destination exists and does not overwrite it, which is
    // why swapAndReconnect clears a name before reusing it.
    renameFile = [](const QString &from, const QString &to) { return QFile::rename(from, to); };
}

QStringList DatabaseRestore::statements()
{
    return {QString::fromUtf8(kOtherAttachments), QString::fromUtf8(kProbe)};
}

void DatabaseRestore::tellFailure(const QString &reason)
{
    ShowPlainMessage(QString::fromUtf8(kFailed) + (reason.isEmpty() ? QString() : QStringLiteral("\n\n") + reason));
}

namespace {

// The server's commands that put a restored copy in place of the working database: the
// program cannot rename a server's files, its administrator can.
QString serverSteps(const QString &live, const QString &newFile)
{
    const QString aside = besideName(live, QStringLiteral("before-restore"));
    return QStringLiteral("Архивът е възстановен в нов файл на сървъра:\n%1\n"
                          "Работещата база данни не е променена. За да я замените с новия файл, на сървъра като root, "
                          "когато никоя станция не работи с базата:\n"
                          "1. systemctl stop firebird3.0\n"
                          "2. mv %2 %3\n"
                          "3. mv %1 %2\n"
                          "4. systemctl start firebird3.0\n"
                          "5. /usr/share/koventa/server/server-setup.sh --grants-only\n"
                          "Станциите се свързват отново след това. Старата база остава като %3, докато не я изтриете.")
        .arg(newFile, live, aside);
}

// The account the tool runs as, and the role with which an administrator who is not the
// server's SYSDBA may back up and restore through the server.
QString toolRole(const TDatam &datam, const fb::ConnectionParams &account)
{
    if (!IsServerDatabase(datam.Settings) || account.user.compare(QLatin1String("SYSDBA"), Qt::CaseInsensitive) == 0)
        return {};
    return QString::fromLatin1(serverlogin::kAdminRole);
}

} // namespace

QString DatabaseRestore::backupRole(const TDatam &datam)
{
    return toolRole(datam, datam.connectionParams());
}

bool DatabaseRestore::run(const QString &program, const QString &backupFile)
{
    const gbak::Target target = gbak::targetOf(m_datam.Settings);
    const QString live = target.path;
    const QString newFile = besideName(live, QStringLiteral("restored"));
    restoreleftovers::begin(gbak::databaseNameOf(m_datam.Settings, newFile), target.local() ? newFile : QString());
    const bool replaced = restoreAndReplace(program, backupFile, target, live, newFile);
    restoreleftovers::end();
    return replaced;
}

bool DatabaseRestore::restoreAndReplace(const QString &program, const QString &backupFile, const gbak::Target &target,
                                        const QString &live, const QString &newFile)
{
    if (!restoreIntoNewFile(program, backupFile, newFile))
        return false;
    QString reason;
    if (!opens(newFile, backupFile, reason)) {
        removeNewFile(newFile);
        tellFailure(reason);
        return false;
    }
    if (!target.local()) {
        // The server's files are out of this computer's reach: the working database
        // stays as it is, and the administrator puts the new one in its place there.
        ShowPlainMessage(serverSteps(live, newFile));
        return false;
    }
    if (!closeAttachments()) {
        QFile::remove(newFile);
        return false;
    }
    if (!swapAndReconnect(live, newFile))
        return false;
    ShowPlainMessage(QStringLiteral("Процесът завърши"));
    return true;
}

bool DatabaseRestore::restoreIntoNewFile(const QString &program, const QString &backupFile, const QString &newFile)
{
    const fb::ConnectionParams account = m_datam.connectionParams();
    const gbak::Result result =
        m_runner.run(program, gbak::restoreInvocation(m_datam.Settings, backupFile, newFile, toolRole(m_datam, account)),
                     account.user, account.password);
    if (result.ok())
        return true;
    // What the tool left of the new file is of no use; the working one was never touched.
    removeNewFile(newFile);
    tellFailure(result.reason());
    return false;
}

void DatabaseRestore::removeNewFile(const QString &newFile)
{
    if (gbak::targetOf(m_datam.Settings).local()) {
        if (QFileInfo::exists(newFile))
            QFile::remove(newFile);
        return;
    }
    // On a server: dropped by the server, if the tool made anything of it.
    try {
        fb::Database made;
        fb::ConnectionParams params = m_datam.connectionParams();
        params.database = gbak::databaseNameOf(m_datam.Settings, newFile);
        params.role = toolRole(m_datam, params);
        made.open(params);
        made.drop();
    } catch (const fb::Error &) {
    }
}

bool DatabaseRestore::opens(const QString &file, const QString &backupFile, QString &reason)
{
    fb::ConnectionParams params = m_datam.connectionParams();
    params.database = gbak::databaseNameOf(m_datam.Settings, file);
    try {
        fb::Database probe;
        probe.open(params);
        {
            fb::ReadScope read(probe);
            fb::Query q(read, kProbe);
            q.execFirst();
        }
        // The restored database records where it came from.
        auditevents::record(probe, auditevents::kRestore, QFileInfo(backupFile).fileName(),
                            QStringLiteral("Възстановена от архив %1").arg(backupFile));
        probe.close();
        return true;
    } catch (const fb::Error &e) {
        // A copy that does not open is the answer sought, not a failure of the restore.
        reason = e.message();
        return false;
    }
}

int DatabaseRestore::otherAttachments(TDatam &datam)
{
    fb::ReadScope read(datam.db);
    fb::Query q(read, kOtherAttachments);
    // Errors are left to the caller; closeAttachments treats them as a refusal.
    return q.execFirst() ? q.value(0).toInt() : 0;
}

bool DatabaseRestore::closeAttachments()
{
    auto refuse = [] {
        Interaction::Message m;
        m.title = QStringLiteral("Грешка при затваряне на базата");
        m.text = QStringLiteral("Не мога да затворя успешно базата данни!Затворете програмата и опитайте отново.Може "
                                "би има работещ потребител освен Вас.");
        Interaction::current().showMessage(nullptr, m);
    };
    emit m_datam.attachmentsClosing();
    int others = 0;
    try {
        others = otherAttachments(m_datam);
    } catch (const fb::Error &) {
        others = -1; // not knowing who else works on the file counts as someone
    }
    if (others != 0) {
        // Another station works on the file: it stays as it is, and so do we.
        refuse();
        emit m_datam.connectionChanged();
        return false;
    }
    try {
        m_datam.CloseAttachments();
    } catch (const fb::Error &) {
        // Whether the attachment is closed is asked next, whatever closing said.
    }
    if (m_datam.db.isOpen()) {
        refuse();
        emit m_datam.connectionChanged();
        return false;
    }
    return true;
}

bool DatabaseRestore::swapAndReconnect(const QString &live, const QString &newFile)
{
    const QString old = besideName(live, QStringLiteral("before-restore"));
    if (!renameFile(live, old)) {
        QFile::remove(newFile);
        m_datam.ConnectDatabase();
        tellFailure(QStringLiteral("Не мога да преименувам %1").arg(live));
        return false;
    }
    // The new file gets the access the working one had (a group of stations, say).
    QFile::setPermissions(newFile, QFile::permissions(old));
    if (!renameFile(newFile, live)) {
        renameFile(old, live);
        QFile::remove(newFile);
        m_datam.ConnectDatabase();
        tellFailure(QStringLiteral("Не мога да преименувам %1").arg(newFile));
        return false;
    }
    if (!m_datam.ConnectDatabase()) {
        // The working database goes back where it was.
        QFile::remove(live);
        renameFile(old, live);
        m_datam.ConnectDatabase();
        tellFailure({});
        return false;
    }
    QFile::remove(old);
    return true;
}
