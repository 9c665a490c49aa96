/*
 * Searches the register by number, date, personal number and name, and removes requests that still
 * wait, mostly through the dialogs and partly on RequestCriteria and RequestSearch directly. A
 * search test types its criteria with fill, runs search() and compares the keys that found reads
 * from the grid, order included. The removal tests build on the same four requests and add
 * documents, fees and letters to them. There the selected row decides whether the remove button is
 * enabled, and the answer to its question must be queued in ui.answers before the click.
 */
#include "db/query.h"
#include "register_fixture.h"

#include "grid/grid_model.h"
#include "grid/grid_view.h"
#include "incoming/frm_srch_req.h"
#include "incoming/incoming.h"
#include "incoming/request_search.h"
#include "widgets/date_line_edit.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Requests of several applicants: by a manager, by an operator standing in, processed ones.
class RequestSearchTest : public IncomingRegisterTest
{
protected:
    void SetUp() override
    {
        IncomingRegisterTest::SetUp();
        if (HasFatalFailure())
            return;
        // After the date come kind, status, manager and operator. Requests 1 and 4 share the
        // number I100 in different years, so a number alone is not unique. Request 3 has manager 0
        // and operator 2, which makes the operator its applicant. Only 1 and 3 have status 0 and
        // can be removed.
        addRequest(1, QStringLiteral("I100"), QDate(2024, 3, 12), 0, 0, 1);
        addRequest(2, QStringLiteral("I101"), QDate(2024, 3, 12), 1, 1, 2);
        addRequest(3, QStringLiteral("77"), QDate(2024, 3, 13), 2, 0, 0, 2);
        addRequest(4, QStringLiteral("I100"), QDate(2023, 5, 2), 3, 2, 1);
    }

    // The keys of the result, in its order.
    static QList<int> found(RequestSearchDialog &f)
    {
        // fetchAll runs before the rows are counted, so that the loop covers the whole result.
        QList<int> keys;
        f.grid->model()->fetchAll();
        for (int r = 0; r < f.grid->model()->rowCount(); ++r)
            keys << f.grid->model()->rawValue(r, QStringLiteral("RRUNIQ")).toInt();
        return keys;
    }

    // The text for the four fields. What a case does not name stays "", which leaves that
    // criterion out of the search.
    struct Typed
    {
        const char *number = "";
        const char *date = "";
        const char *egn = "";
        const char *name = "";
    };
    // Sets all four fields each time, so nothing typed for an earlier case stays behind when a
    // dialog is used again.
    static void fill(RequestSearchDialog &f, const Typed &t)
    {
        f.Edit1->setText(QString::fromUtf8(t.number));
        f.Edit2->setText(QString::fromUtf8(t.date));
        f.edtEgn->setText(QString::fromUtf8(t.egn));
        f.edtOname->setText(QString::fromUtf8(t.name));
    }
};

TEST_F(RequestSearchTest, CriteriaFindTheirRequests)
{
    struct Case
    {
        const char *what;
        Typed typed;
        // Ordered by date: request 4 is from 2023, 1 and 2 share 12.03.2024, and 3 is a day later.
        // An empty list means that the search runs and finds nothing.
        QList<int> expected;
    } cases[] = {
        {"no criterion lists the register by date", {}, {4, 1, 2, 3}},
        {"number as typed", {.number = "I100"}, {4, 1}},
        {"number and date", {.number = "I100", .date = "12.03.2024"}, {1}},
        {"date alone", {.date = "12.03.2024"}, {1, 2}},
        {"a loose date is read as the clerk meant it", {.date = "13.3.2024"}, {3}},
        {"manager's personal number", {.egn = "7501010010"}, {4, 1}},
        {"operator's number where the request has no manager", {.egn = "7503150026"}, {3}},
        {"an operator's number behind a manager with his own EGN is not the applicant's", {.egn = "1234567892"}, {}},
        {"part of the name, small letters", {.name = "петров"}, {4, 1}},
        {"part of the name, mixed case", {.name = "гЕоРг"}, {2}},
        {"part of the name of an operator standing in", {.name = "СТОЯН"}, {3}},
        {"name and number together", {.number = "I101", .name = "мария"}, {2}},
        {"personal number and date together", {.date = "02.05.2023", .egn = "7501010010"}, {4}},
    };
    TfrmSrchReqF f;
    for (const Case &c : cases) {
        fill(f, c.typed);
        // search() tells whether the search was carried out, not whether it found something: the
        // case that expects no request must still return true.
        ASSERT_TRUE(f.search()) << c.what;
        EXPECT_EQ(found(f), c.expected) << c.what;
    }
    EXPECT_TRUE(ui.messages.isEmpty());
}

TEST_F(RequestSearchTest, QuotesAndInjectionStringsFindNothingAndFailNothing)
{
    // A quote would end a string inside an SQL text, and % and _ are wildcards of LIKE. Taken as a
    // pattern, "I1%" would find I100 and I101. No request holds these characters literally, so
    // each must find nothing.
    const char *typed[] = {"'", "I100'", "' or '1'='1", "x'; delete from Request; --", "%", "_", "\\", "I1%",
                           "' union select * from Passw --"};
    TfrmSrchRequestF f;
    for (const char *t : typed) {
        // Each text is tried alone in the number and then alone in the name, so that one criterion
        // cannot hide a hit of the other.
        for (Typed criteria : {Typed{.number = t}, Typed{.name = t}}) {
            fill(f, criteria);
            ASSERT_TRUE(f.search()) << t;
            EXPECT_TRUE(found(f).isEmpty()) << t;
        }
    }
    EXPECT_TRUE(ui.messages.isEmpty());

    // The personal number's field takes only digits; the search binds whatever reaches it.
    for (const char *t : {"'", "' or 1=1", "7501'--", "%", "_"}) {
        // Goes past the dialog, whose field would drop most of these characters, and runs the
        // statement made from the criteria.
        RequestCriteria c;
        c.egn = QString::fromUtf8(t);
        const SearchStatement s = c.statement(true);
        // A read scope for each text: the query is created on it, and both end with the round.
        fb::ReadScope tr(datam->db);
        fb::Query q(tr, s.sql);
        // The statement names its parameters and carries their values separately; each has to be
        // bound before the query is executed.
        for (auto it = s.parameters.cbegin(); it != s.parameters.cend(); ++it)
            q.bind(it.key(), it.value());
        EXPECT_FALSE(q.execFirst()) << t;
    }
    // One of the texts above holds a delete on Request, so all four requests must still be there.
    EXPECT_EQ(count(QStringLiteral("Select count(*) from Request")), 4);
}

TEST_F(RequestSearchTest, DateMustBeARealDate)
{
    struct Case
    {
        // 2024 is a leap year and 2023 is not, so 29.02 is accepted only in the first. A year of
        // two digits or none is refused, while eight digits without dots are read as day, month
        // and year.
        const char *typed;
        bool accepted;
    } cases[] = {
        {"12.03.20", false}, {"31.02.2024", false}, {"29.02.2023", false}, {"12.13.2024", false},
        {"12.03", false},    {"29.02.2024", true},  {"12.03.2024", true},  {"12032024", true},
    };
    TfrmSrchReqF f;
    for (const Case &c : cases) {
        // Cleared for each case, so that the count of one below means the message of this date
        // alone.
        ui.messages.clear();
        fill(f, {.date = c.typed});
        EXPECT_EQ(f.search(), c.accepted) << c.typed;
        if (c.accepted) {
            EXPECT_TRUE(ui.messages.isEmpty()) << c.typed;
        } else {
            ASSERT_EQ(ui.messages.size(), 1) << c.typed;
            EXPECT_EQ(ui.messages.first().text, QStringLiteral("Невалидна дата! Формата за дата е дд.мм.гггг"));
            // The refused dates stand before the accepted ones in the table, so no search has
            // filled the grid yet when its rows are counted here.
            EXPECT_EQ(f.grid->model()->rowCount(), 0) << "nothing is searched: " << c.typed;
        }
    }
}

TEST_F(RequestSearchTest, ChooserReturnsTheChosenRequestAndNothingWhenCancelled)
{
    // Set before SearchRequest is called, because that call opens the dialog and returns only when
    // it is closed.
    onNextDialog<TfrmSrchReqF>([](TfrmSrchReqF *f) {
        f->Edit1->setText(QStringLiteral("I101"));
        f->btnSearch->click();
        ASSERT_EQ(f->grid->model()->rowCount(), 1);
        EXPECT_EQ(f->lblKind->text(), QStringLiteral("Предмет: Заявление за разрешение за продажба на алкохолни напитки"));
        EXPECT_EQ(f->lblStatus->text(), QStringLiteral("Статус: Приключено с издаден документ"));
        // Stands for activating the row with the mouse or the keyboard; row 0 is the only one, as
        // asserted above.
        emit f->grid->rowActivated(0);
    });
    const auto chosen = SearchRequest();
    // ASSERT, because the lines below dereference the optional. The values are those request 2 was
    // inserted with: kind 1, status 1.
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(chosen->runiq, 2);
    EXPECT_EQ(chosen->status, 1);
    EXPECT_EQ(chosen->kind, 1);

    // Rows are listed before the dialog is left, so an empty result comes from cancelling and not
    // from an empty search.
    onNextDialog<TfrmSrchReqF>([](TfrmSrchReqF *f) {
        f->btnSearch->click();
        f->btnExit->click();
    });
    EXPECT_FALSE(SearchRequest().has_value());

    // "Отново" empties the criteria and the result.
    TfrmSrchReqF f;
    fill(f, {.number = "I100", .name = "x"});
    f.search();
    f.btnAgain->click();
    EXPECT_TRUE(f.Edit1->text().isEmpty() && f.edtOname->text().isEmpty());
    EXPECT_EQ(f.grid->model()->rowCount(), 0);
}

// --- removal -------------------------------------------------------------------------

class RemovalTest : public RequestSearchTest
{
protected:
    // Gives a request one fee and one letter besides its attached documents. The tests count four
    // belongings afterwards, so two of them are documents.
    void addBelongings(int runiq)
    {
        loadAttachedDocs(runiq);
        exec(QStringLiteral("Insert into AttachedTaxes(Runiq,Name,SumaPaid) values(%1,'Такса',10)").arg(runiq));
        exec(QStringLiteral("Insert into SentMails(Runiq,ActNum) values(%1,'П-1')").arg(runiq));
    }
    int belongings(int runiq)
    {
        // Adds up three counts in one statement. rdb$database has exactly one row, so one sum
        // comes back, and the single arg fills all three places of %1.
        return count(QStringLiteral("Select (Select count(*) from AttachedDocs where Runiq=%1)"
                                    "+(Select count(*) from AttachedTaxes where Runiq=%1)"
                                    "+(Select count(*) from SentMails where Runiq=%1) from rdb$database")
                         .arg(runiq));
    }
};

TEST_F(RemovalTest, WaitingRequestGoesWithItsAttachmentsFeesAndLetters)
{
    addBelongings(1);
    // Request 3 is the control: what belongs to it must survive the removal of request 1.
    addBelongings(3);
    ASSERT_EQ(belongings(1), 4);
    TfrmSrchRequestF f;
    // The number finds requests 4 and 1, so the row to remove has to be located and the other one
    // remains for the last check.
    fill(f, {.number = "I100"});
    ASSERT_TRUE(f.search());
    ASSERT_TRUE(f.grid->locate(1));
    ASSERT_TRUE(f.btnRemove->isEnabled());

    // The answer is queued first, since the click asks its question and needs it before it
    // returns.
    ui.answers << QMessageBox::No;
    f.btnRemove->click();
    EXPECT_EQ(count(QStringLiteral("Select count(*) from Request where Runiq=1")), 1) << "No keeps it";

    ui.answers << QMessageBox::Yes;
    f.btnRemove->click();
    // Two messages are the two questions, one answered No and one Yes; a removal that succeeds
    // adds none of its own.
    ASSERT_EQ(ui.messages.size(), 2);
    EXPECT_EQ(ui.messages.first().text, QStringLiteral("Потвърдете премахването на вх.N:I100/12.03.2024"));
    EXPECT_EQ(count(QStringLiteral("Select count(*) from Request where Runiq=1")), 0);
    EXPECT_EQ(belongings(1), 0);
    EXPECT_EQ(belongings(3), 4) << "another request keeps its own";
    EXPECT_EQ(found(f), QList<int>{4}) << "the search runs again with the same criteria";
}

TEST_F(RemovalTest, ProcessedRequestCannotBeRemoved)
{
    TfrmSrchRequestF f;
    f.search();
    // Status 1 and status 2: neither of them waits any longer.
    for (int runiq : {2, 4}) {
        ASSERT_TRUE(f.grid->locate(runiq));
        EXPECT_FALSE(f.btnRemove->isEnabled()) << runiq;
        // click() on a disabled QPushButton does nothing, so no answer is queued, and a question
        // would show up among the messages checked below.
        f.btnRemove->click();
    }
    ASSERT_TRUE(f.grid->locate(3));
    EXPECT_TRUE(f.btnRemove->isEnabled());
    EXPECT_TRUE(ui.messages.isEmpty());

    // The personal number's field takes only digits; the search binds whatever reaches it.
    for (const char *t : {"'", "' or 1=1", "7501'--", "%", "_"}) {
        RequestCriteria c;
        c.egn = QString::fromUtf8(t);
        const SearchStatement s = c.statement(true);
        fb::ReadScope tr(datam->db);
        fb::Query q(tr, s.sql);
        for (auto it = s.parameters.cbegin(); it != s.parameters.cend(); ++it)
            q.bind(it.key(), it.value());
        EXPECT_FALSE(q.execFirst()) << t;
    }
    EXPECT_EQ(count(QStringLiteral("Select count(*) from Request")), 4);
}

TEST_F(RemovalTest, StatusChangedAfterTheListWasReadIsRefusedSayingWhy)
{
    addBelongings(3);
    TfrmSrchRequestF f;
    fill(f, {.number = "77"});
    f.search();
    ASSERT_TRUE(f.grid->locate(3));
    ASSERT_TRUE(f.btnRemove->isEnabled());
    // Changes the database behind the open dialog. The grid still holds status 0, so the button
    // stays enabled and the question is asked; only the removal itself can notice the new status.
    exec(QStringLiteral("Update Request set ReqStatus=2 where Runiq=3")); // another station refused it meanwhile
    ui.answers << QMessageBox::Yes;
    f.btnRemove->click();
    // The question and then the refusal, which is why the last message is compared.
    ASSERT_EQ(ui.messages.size(), 2);
    EXPECT_EQ(ui.messages.last().text,
              QStringLiteral("Входящият документ вх.N:77/13.03.2024 не е премахнат: междувременно е обработен и е със "
                             "статус „Отказано“. Премахва се само документ, който чака разглеждане."));
    EXPECT_EQ(count(QStringLiteral("Select count(*) from Request where Runiq=3")), 1);
    // A refusal leaves the attachments, fees and letters as well, not just the request.
    EXPECT_EQ(belongings(3), 4);
    ASSERT_TRUE(f.grid->locate(3));
    EXPECT_FALSE(f.btnRemove->isEnabled()) << "the list shows the new status";
}

TEST_F(RemovalTest, StoreRefusesAProcessedRequestAndReportsOneAlreadyGone)
{
    // Calls the store without a dialog, so its own check of the status is tested and not the state
    // of the button.
    RequestSearch search(datam->db);
    QString status;
    // The second argument receives the text of the status that stood in the way; the calls below
    // leave it out.
    EXPECT_EQ(search.removeWaiting(2, &status), RemovalResult::NotWaiting);
    EXPECT_EQ(status, QStringLiteral("Приключено с издаден документ"));
    EXPECT_EQ(search.removeWaiting(999), RemovalResult::NotFound);
    // The order matters: the first call removes request 3, so the same key is then reported as not
    // found, just like 999, which was never inserted.
    EXPECT_EQ(search.removeWaiting(3), RemovalResult::Removed);
    EXPECT_EQ(search.removeWaiting(3), RemovalResult::NotFound);
    // Each outcome above, refusals included, must have ended its transaction.
    EXPECT_EQ(datam->db.activeTransactionCount(), 0);
}

} // namespace
