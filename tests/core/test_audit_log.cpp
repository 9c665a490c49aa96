// "Журнал на промените" and a record's "История": the administrator finds who changed
// what by user, period, table and record, exports what he found, purges the old entries
// (the purge itself stays recorded), and a card shows its record's history, to the
// administrators alone.

#include "audit/audit_store.h"
#include "audit/frm_audit_log.h"
#include "db/query.h"
#include "grid/grid_model.h"
#include "grid/grid_view.h"
#include "objects/frm_add_mobj.h"
#include "support/datam_fixture.h"
#include "widgets/date_line_edit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// Fills the log with six changes by two users: four by МАРИЯ on object 701, its owner 711 and
// object 702, then two by ГЕОРГИ on manager 801 and object 702. The tests rely on these keys,
// their order and their number, so a statement added to SetUp changes the expected lists and
// counts.
class AuditLog : public DataModuleTest
{
protected:
    AuditLog() : DataModuleTest(QStringLiteral("audit-log")) {}

    // The changes of the program's user `user` from then on, as the data module names him at login.
    void actAs(const QString &user) { datam->db.setSessionValue(QStringLiteral("KV_USER"), user); }

    void SetUp() override
    {
        DataModuleTest::SetUp();
        // The name has to be set before the statements, because each change is logged under the
        // user the session holds at that moment.
        actAs(QStringLiteral("МАРИЯ"));
        execAll({"insert into MOBJ (ID, NAME) values (701, 'Кафе Роза')",
                 "insert into MOBJ (ID, NAME) values (702, 'Бар Лале')",
                 "insert into OOWNERS (ID, MOBJID, ONAME) values (711, 701, 'Иван Петров')",
                 "update MOBJ set NAME = 'Кафе Роза 2' where ID = 701"});
        // The same connection goes on under another name, so the tests can tell the two users
        // apart without a second attachment.
        actAs(QStringLiteral("ГЕОРГИ"));
        execAll({"insert into OMANAGERS (ID, ONAME) values (801, 'Търговец ЕООД')",
                 "update MOBJ set NAME = 'Бар Лале-2' where ID = 702"});
    }

    // The found entries as "<user> <action> <table> <key>".
    static QStringList shown(const TfrmAuditLogF &form)
    {
        QStringList out;
        for (const audit::Entry &e : form.entries())
            out << QStringLiteral("%1 %2 %3 %4").arg(e.programUser, e.action, e.table, e.key);
        return out;
    }

    // Sets user, table and key on each call, so nothing lingers from an earlier search, but leaves
    // the period and the attachments box as they are. The table is looked up by its database name,
    // held as the item's data, since the list shows a caption such as "Обекти" for MOBJ.
    static void search(TfrmAuditLogF &form, const QString &user, const QString &table, const QString &key)
    {
        form.edUser->setText(user);
        form.cbTable->setCurrentIndex(table.isEmpty() ? 0 : form.cbTable->findData(table));
        form.edKey->setText(key);
        form.btnFind->click();
    }
};

TEST_F(AuditLog, FindsTheChangesByUserTableAndRecord)
{
    TfrmAuditLogF form(datam->db);
    search(form, QStringLiteral("георги"), QString(), QString());
    // ГЕОРГИ inserted 801 first and updated 702 afterwards, so the update leads the list.
    EXPECT_EQ(shown(form), (QStringList{"ГЕОРГИ UPDATE MOBJ 702", "ГЕОРГИ INSERT OMANAGERS 801"}))
        << "newest first; the user as typed in any letter case";

    search(form, QString(), QStringLiteral("OMANAGERS"), QString());
    EXPECT_EQ(shown(form), (QStringList{"ГЕОРГИ INSERT OMANAGERS 801"}));

    // A record: its own entries and those of the rows that belong to it.
    search(form, QString(), QStringLiteral("MOBJ"), QStringLiteral("701"));
    // Owner 711 was inserted with MOBJID 701, which is why its entry is found under object 701
    // although its own key differs. The entries of 702 stay out.
    EXPECT_EQ(shown(form), (QStringList{"МАРИЯ UPDATE MOBJ 701", "МАРИЯ INSERT OOWNERS 711", "МАРИЯ INSERT MOBJ 701"}));
    ASSERT_EQ(form.grid->model()->rowCount(), 3);
    EXPECT_EQ(form.grid->model()->displayText(0, 5), QStringLiteral("Промяна"));
    EXPECT_EQ(form.grid->model()->displayText(0, 6), QStringLiteral("Обекти"));
    // The change column holds the field with its old and new value, so it shows what the update in
    // SetUp did.
    EXPECT_EQ(form.grid->model()->displayText(0, 8), QStringLiteral("NAME: „Кафе Роза“ → „Кафе Роза 2“"));
    // Selects the row by the entry's id; the details pane is expected to follow the selected row.
    form.grid->locate(form.entries().at(0).id);
    EXPECT_TRUE(form.memDetails->toPlainText().contains(QStringLiteral("Потребител: МАРИЯ")))
        << form.memDetails->toPlainText().toStdString();

    // A period that ended yesterday holds none of today's changes.
    search(form, QString(), QString(), QString());
    // Four changes by МАРИЯ and two by ГЕОРГИ; the attachments are logged too but are left out by
    // default.
    EXPECT_EQ(form.entries().size(), 6);
    form.edTo->setDate(QDate::currentDate().addDays(-1));
    form.btnFind->click();
    EXPECT_TRUE(form.entries().isEmpty());
}

// A period is narrowed to the numbers of its entries by halving, the times following the
// numbers: it finds exactly the entries of its days, at its edges too.
TEST_F(AuditLog, APeriodFindsExactlyTheEntriesOfItsDays)
{
    // With the six changes from SetUp these 240 inserts give enough entries to cover more than
    // three weeks at ten a day.
    fb::inWriteScope(datam->db, [&](fb::Transaction &tr) {
        fb::Query insert(tr, QStringLiteral("insert into MOBJ (ID, NAME) values (:id, :name)"));
        for (int i = 0; i < 240; ++i) {
            // Numbers from 2000 keep clear of the objects 701 and 702 that SetUp inserted.
            insert.bind(QStringLiteral("id"), 2000 + i);
            insert.bind(QStringLiteral("name"), QStringLiteral("Обект %1").arg(i));
            insert.exec();
        }
    });
    // Ten entries a day over the last weeks, the older the lower their number.
    execAll({"alter trigger KV_AUDIT_BU inactive"});
    // The distance from the highest ID, divided by ten, becomes days: an entry 30 numbers below
    // the last lands three days before it. Times therefore rise with the numbers, which the search
    // by halving depends on.
    execAll({"update KV_AUDIT set AT_TIME = cast('TODAY' as date) + 0.5 - ((select max(ID) from KV_AUDIT) - ID) / 10"});
    execAll({"alter trigger KV_AUDIT_BU active"});
    // Counts the same days by a plain scan of the table, as a yardstick that does not use the
    // halving. The upper bound is midnight after the last day and is excluded, so that day counts
    // in full. CONNECT entries are left out because the store does not return them by default.
    const auto counted = [&](const QDate &from, const QDate &to) {
        fb::ReadScope tr(datam->db);
        fb::Query q(tr, QStringLiteral("select count(*) from KV_AUDIT where AT_TIME >= :f and AT_TIME < :t and "
                                       "ACTION <> 'CONNECT'"));
        q.bind(QStringLiteral("f"), QDateTime(from, QTime(0, 0)));
        q.bind(QStringLiteral("t"), QDateTime(to.addDays(1), QTime(0, 0)));
        q.execFirst();
        return q.value(0).toInt();
    };
    AuditStore auditStore(datam->db);
    const QDate today = QDate::currentDate();
    // The ranges are a single day, a span in the middle, one that starts long before the oldest
    // entry, today at the newest edge, and one wholly in the future, where nothing may be found.
    for (const auto &[from, to] : {std::pair{today.addDays(-3), today.addDays(-3)}, std::pair{today.addDays(-20), today.addDays(-7)},
                                   std::pair{today.addDays(-400), today.addDays(-22)}, std::pair{today, today},
                                   std::pair{today.addDays(1), today.addDays(5)}}) {
        AuditCriteria c;
        c.from = from;
        c.to = to;
        const QList<audit::Entry> found = auditStore.find(c, 5000);
        EXPECT_EQ(found.size(), counted(from, to)) << from.toString(Qt::ISODate).toStdString() << " "
                                                   << to.toString(Qt::ISODate).toStdString();
        for (const audit::Entry &e : found)
            EXPECT_TRUE(e.at.date() >= from && e.at.date() <= to);
    }
    // A fixed expectation beside the comparison above: a whole day in the middle holds ten
    // entries, so an empty log could not pass.
    AuditCriteria one;
    one.from = one.to = today.addDays(-3);
    EXPECT_EQ(auditStore.find(one, 5000).size(), 10);
}

TEST_F(AuditLog, TheAttachmentsAreShownOnlyWhenAskedFor)
{
    TfrmAuditLogF form(datam->db);
    search(form, QString(), QString(), QString());
    for (const audit::Entry &e : form.entries())
        EXPECT_NE(e.action, QStringLiteral("CONNECT"));
    // The box takes effect at the next search, hence the second click.
    form.chkAttachments->setChecked(true);
    form.btnFind->click();
    bool connected = false;
    for (const audit::Entry &e : form.entries())
        connected = connected || e.action == QStringLiteral("CONNECT");
    EXPECT_TRUE(connected);
}

TEST_F(AuditLog, ExportsWhatItFound)
{
    ScriptedInteraction scripted;
    const QString path = dir.filePath(QStringLiteral("журнал.csv"));
    // Queued before the export is triggered, because this name answers its file dialog.
    scripted.fileNames << path;
    TfrmAuditLogF form(datam->db);
    search(form, QStringLiteral("МАРИЯ"), QStringLiteral("MOBJ"), QStringLiteral("701"));
    form.sbExport->trigger();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("Кафе Роза 2"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Иван Петров"))) << text.toStdString();
    // "Лале" occurs in the entries of object 702, which the search excluded, so its absence shows
    // that the export holds the found entries and not the whole log.
    EXPECT_FALSE(text.contains(QStringLiteral("Лале"))) << text.toStdString();
}

TEST_F(AuditLog, APurgeRemovesTheOlderEntriesAndIsItselfRecorded)
{
    // Entries of years ago: only the database's owner can age them, with the guard off.
    execAll({"alter trigger KV_AUDIT_BU inactive"});
    // Moves three entries back 800 days, well past the one-year limit used below: the insert and
    // the update of 701 and the insert of 711.
    execAll({"update KV_AUDIT set AT_TIME = AT_TIME - 800 where RECORD_KEY in ('701', '711')"});
    execAll({"alter trigger KV_AUDIT_BU active"});

    ScriptedInteraction scripted;
    // Answers the confirmation, the first of the two messages; the second reports how many entries
    // went.
    scripted.answers << QMessageBox::Yes;
    TfrmAuditLogF form(datam->db);
    form.edPurgeBefore->setDate(QDate::currentDate().addYears(-1));
    form.btnPurge->click();
    ASSERT_EQ(scripted.messages.size(), 2) << scripted.texts().join(u'|').toStdString();
    EXPECT_EQ(scripted.messages.at(1).text, QStringLiteral("Премахнати записи: 3"));

    search(form, QString(), QStringLiteral("MOBJ"), QStringLiteral("701"));
    EXPECT_TRUE(form.entries().isEmpty()) << shown(form).join(u'|').toStdString();
    search(form, QString(), QString(), QString());
    ASSERT_FALSE(form.entries().isEmpty());
    // The purge is logged after the deletion limit has been applied to older entries, so its own
    // entry is the newest and comes first, with the number removed in its text.
    EXPECT_EQ(form.entries().at(0).action, QStringLiteral("PURGE"));
    EXPECT_TRUE(form.entries().at(0).changesText.contains(QStringLiteral("3")));
    EXPECT_TRUE(shown(form).contains(QStringLiteral("ГЕОРГИ UPDATE MOBJ 702"))) << "the newer entries stay";
}

TEST_F(AuditLog, APurgeOfADayToComeIsRefused)
{
    ScriptedInteraction scripted;
    TfrmAuditLogF form(datam->db);
    // Two days ahead rather than one, so the date is still in the future if midnight passes during
    // the test.
    form.edPurgeBefore->setDate(QDate::currentDate().addDays(2));
    form.btnPurge->click();
    // A single message means the refusal came before any confirmation was asked for.
    ASSERT_EQ(scripted.messages.size(), 1);
    EXPECT_EQ(scripted.messages.at(0).text, QStringLiteral("Датата е в бъдещето"));
}

TEST_F(AuditLog, ARecordsHistoryHoldsItsOwnRowsAndTheirs)
{
    TfrmAuditLogF form(datam->db, QStringLiteral("MOBJ"), QStringLiteral("701"), QStringLiteral("Обект 701"));
    // Loads the list directly, as a history has no search fields to start from.
    form.RefreshList();
    EXPECT_EQ(shown(form), (QStringList{"МАРИЯ UPDATE MOBJ 701", "МАРИЯ INSERT OOWNERS 711", "МАРИЯ INSERT MOBJ 701"}));
    // Code that handles both kinds of window must allow for a null edUser.
    EXPECT_EQ(form.edUser, nullptr) << "a history has no search";
    EXPECT_EQ(form.windowTitle(), QStringLiteral("История – Обект 701"));
}

TEST_F(AuditLog, TheObjectCardOpensItsHistory)
{
    ScriptedInteraction scripted;
    ScriptedDialogs expectedDialogs;
    QStringList seen;
    // The entries are copied while the dialog is open, because the form may be gone once the click
    // returns.
    expectedDialogs.expect<TfrmAuditLogF>([&](TfrmAuditLogF *f) { seen = shown(*f); });
    TfrmAddMobjF card(701);
    auto *history = card.findChild<QPushButton *>(QStringLiteral("btnHistory"));
    ASSERT_NE(history, nullptr);
    EXPECT_TRUE(history->isEnabled());
    history->click();
    EXPECT_TRUE(expectedDialogs.allAnswered());
    EXPECT_EQ(seen.size(), 3) << scripted.texts().join(u'|').toStdString();

    // An ID of 0 opens the card for an object not stored yet, so there is no key to look a history
    // up by.
    TfrmAddMobjF newCard(0);
    EXPECT_FALSE(newCard.findChild<QPushButton *>(QStringLiteral("btnHistory"))->isEnabled())
        << "a new object has no history yet";
}

TEST_F(AuditLog, BelowTheAdministratorsNeitherTheLogNorAHistory)
{
    ScriptedInteraction scripted;
    // The access level is a global, set here before the card is built and the two functions are
    // called.
    CurrentAccessLevel = 2;
    TfrmAddMobjF card(701);
    // The card is never shown, so isVisible would be false for any button; isHidden tells whether
    // this one was hidden explicitly.
    EXPECT_TRUE(card.findChild<QPushButton *>(QStringLiteral("btnHistory"))->isHidden());
    ShowAuditLog();
    ShowRecordHistory(QStringLiteral("MOBJ"), QStringLiteral("701"), QStringLiteral("Обект 701"));
    // One refusal from each call. A window opened in spite of the level would leave fewer
    // messages.
    EXPECT_EQ(scripted.texts(), (QStringList{"Нямате право на достъп до тази функция", "Нямате право на достъп до тази функция"}));
}

} // namespace
