// The processing of waiting requests: the filter and its work list, the refusals of
// each action, refusal and withdrawal (also of a request another station decided
// meanwhile), and a request processed to an issued, printed document.

#include "report/rtf_report.h"
#include "incoming_fixture.h"
#include "rtf_document.h"

#include "app/command_actions.h"
#include "app/commands.h"
#include "app/frm_main.h"
#include "documents/documents.h"
#include "documents/frm_doc_out.h"
#include "documents/frm_docs.h"
#include "grid/grid_model.h"
#include "grid/grid_table.h"
#include "grid/grid_view.h"
#include "incoming/changed_document_card.h"
#include "incoming/frm_req_flt.h"
#include "incoming/frm_req_process.h"
#include "incoming/frm_req_to_work.h"
#include "incoming/request_filters.h"
#include "letters/frm_mail_me.h"
#include "util/verification_code.h"
#include "widgets/date_line_edit.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QFileInfo>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <thread>

namespace {

const QDate kMarch12(2024, 3, 12);
const QString kKind0 = QStringLiteral("Заявление за категоризация на туристически обект");
// The numbers up to c50 that the issued document's templates do not use.
const QList<int> kNotIssuedDocVariables{38, 39, 44, 45, 46, 47, 48};

class Processing : public IncomingTest
{
protected:
    void SetUp() override
    {
        IncomingTest::SetUp();
        SetChangedDocumentCard(ShowDocCard); // as the program's composition root names it
    }
    void TearDown() override
    {
        SetChangedDocumentCard({});
        IncomingTest::TearDown();
    }

    // A waiting request with its operator, applicant and object.
    int addComplete(int runiq, const QString &number, const QDate &date, int kind = 0)
    {
        addRequest(runiq, number, date, kind);
        exec(QStringLiteral("Update Request set Omanagers=%1, Manager=%2, Mobj_id=%3 where Runiq=%4")
                 .arg(operatorId)
                 .arg(managerId)
                 .arg(objectId)
                 .arg(runiq));
        return runiq;
    }

    // What another station commits while this one's list is open.
    void elsewhere(const QString &sql) { exec(sql); }

    static QList<int> keys(grid::GridView *grid)
    {
        grid->model()->fetchAll();
        QList<int> out;
        for (int r = 0; r < grid->model()->rowCount(); ++r)
            out << grid->model()->rawValue(r, QStringLiteral("RRUNIQ")).toInt();
        return out;
    }

    QString statusRow(int runiq)
    {
        return text(QStringLiteral("Select ReqStatus||'|'||coalesce(ActNum,'-')||'|'||coalesce(ActDate,'-')||'|'||"
                                   "coalesce(ActNotes,'-') from Request where Runiq=%1")
                        .arg(runiq));
    }

    // The work list of every waiting request, with that request current.
    std::unique_ptr<TfrmReqToWorkF> listAt(int runiq)
    {
        const RequestFilter f = WaitingRequestsFilter({});
        auto list = std::make_unique<TfrmReqToWorkF>(f.statement, f.description);
        EXPECT_TRUE(list->grid->locate(runiq)) << runiq;
        return list;
    }
};

// --- the filter ---------------------------------------------------------------------

TEST_F(Processing, TheFilterLinesAndTheRequestsTheyList)
{
    addRequest(1, QStringLiteral("В-1"), kMarch12, 0);
    addRequest(2, QStringLiteral("В-2"), QDate(2024, 3, 1), 1);
    addRequest(3, QStringLiteral("В-3"), QDate(2024, 3, 20), 0);
    addRequest(4, QStringLiteral("В-4"), QDate(2024, 2, 10), 0);
    addRequest(5, QStringLiteral("В-5"), QDate(2024, 3, 5), 0);
    exec(QStringLiteral("Update Request set ReqStatus=1 where Runiq=3"));
    exec(QStringLiteral("Update Request set ReqStatus=2 where Runiq=5"));

    struct Case
    {
        const char *what;
        bool period;
        QDate from, to;
        bool byKind;
        QVariant kind;
        QString line;
        QList<int> listed;
    } cases[] = {
        {"neither period nor kind: every waiting request, oldest first", false, {}, {}, false, {},
         QStringLiteral("Заведени и чакащи разглеждане заявления"), {4, 2, 1}},
        {"a period, both days included", true, QDate(2024, 3, 1), kMarch12, false, {},
         QStringLiteral("Заведени и чакащи разглеждане заявления  От: 01.03.2024 До: 12.03.2024"), {2, 1}},
        {"a kind", false, {}, {}, true, 0,
         QStringLiteral("Заведени и чакащи разглеждане заявления  За предмет '%1'").arg(kKind0), {4, 1}},
        {"period and kind", true, QDate(2024, 3, 1), QDate(2024, 3, 31), true, 0,
         QStringLiteral("Заведени и чакащи разглеждане заявления  От: 01.03.2024 До: 31.03.2024  За предмет '%1'")
             .arg(kKind0),
         {1}},
        {"a period whose start is after its end lists nothing", true, QDate(2024, 3, 31), QDate(2024, 3, 1), false, {},
         QStringLiteral("Заведени и чакащи разглеждане заявления  От: 31.03.2024 До: 01.03.2024"), {}},
        {"the kind box checked without a kind is no condition", false, {}, {}, true, {},
         QStringLiteral("Заведени и чакащи разглеждане заявления"), {4, 2, 1}},
        {"dates left in the disabled boxes are no condition", false, QDate(2024, 3, 1), QDate(2024, 3, 2), false, {},
         QStringLiteral("Заведени и чакащи разглеждане заявления"), {4, 2, 1}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TfrmReqFltF f;
        EXPECT_FALSE(f.d1->isEnabled());
        EXPECT_FALSE(f.dblReqKind->isEnabled());
        EXPECT_EQ(f.cb1->text(), QStringLiteral("За всички предмети на заявления"));
        if (c.from.isValid()) {
            f.CheckBox1->setChecked(true);
            f.d1->setDate(c.from);
            f.d2->setDate(c.to);
            f.CheckBox1->setChecked(c.period);
        }
        if (c.byKind) {
            f.cb1->setChecked(true);
            EXPECT_EQ(f.cb1->text(), QStringLiteral("За избран предмет на заявления"));
            EXPECT_TRUE(f.dblReqKind->isEnabled());
            f.dblReqKind->setKeyValue(c.kind);
        }
        f.btnOk->click();
        ASSERT_EQ(f.result(), QDialog::Accepted);
        ASSERT_TRUE(f.filter());
        EXPECT_EQ(f.filter()->description, c.line);
        TfrmReqToWorkF list(f.filter()->statement, f.filter()->description);
        EXPECT_EQ(keys(list.grid), c.listed);
        EXPECT_TRUE(list.lblFilter->text().endsWith(c.line.toHtmlEscaped())) << list.lblFilter->text().toStdString();
    }
}

TEST_F(Processing, TheCommandOpensTheListOfTheFilterAndExitOpensNothing)
{
    addRequest(1, QStringLiteral("В-1"), kMarch12, 0);
    TfrmMainF window;
    registerIncomingCommands(window);
    onNextDialog<TfrmReqFltF>([](TfrmReqFltF *f) { f->btnExit->click(); });
    window.runCommand(Command::ProcessRequests);
    QList<int> listed;
    onNextDialog<TfrmReqFltF>([](TfrmReqFltF *f) { f->btnOk->click(); });
    onNextDialog<TfrmReqToWorkF>([&listed](TfrmReqToWorkF *l) {
        listed = keys(l->grid);
        l->sbExit->trigger();
    });
    window.runCommand(Command::ProcessRequests);
    EXPECT_TRUE(dialogs.allAnswered());
    EXPECT_EQ(listed, QList<int>{1});
}

// --- the refusals of "Обработка на документ" -----------------------------------------

TEST_F(Processing, EachRefusalOfProcessingInItsOrderWritesNothing)
{
    addDoc(70, QStringLiteral("Д-70"), QStringLiteral("01.02.2024"));
    exec(QStringLiteral("Insert into Mobj(Id,Vid,Name) values(900,1,'Втори обект')"));
    struct Case
    {
        const char *what;
        int kind;
        QString change;     // the request's data ("%1" its key)
        QString meanwhile;  // what another station commits after the list was read
        QString warning;
    } cases[] = {
        {"no object", 0, QStringLiteral("Update Request set Mobj_id=null where Runiq=%1"), {},
         QStringLiteral("Не сте избрали /въвели обект по документа")},
        {"no object whatever the kind", 7, QStringLiteral("Update Request set Mobj_id=null, DocId=70 where Runiq=%1"), {},
         QStringLiteral("Не сте избрали /въвели обект по документа")},
        {"a duplicate whose search found no document", 5, QStringLiteral("Update Request set DocId=null where Runiq=%1"),
         {}, QStringLiteral("Не сте асоциирали издаден документ към този входящ документ")},
        {"a termination without its document", 6, QStringLiteral("Update Request set DocId=null where Runiq=%1"), {},
         QStringLiteral("Не сте асоциирали издаден документ към този входящ документ")},
        {"issued by another station meanwhile", 0, {}, QStringLiteral("Update Request set ReqStatus=1 where Runiq=%1"),
         QStringLiteral("Входящият документ е със статус непозволяващ да го изберете за работа")},
        {"an added object is not added to a request decided meanwhile", 7,
         QStringLiteral("Update Request set DocId=70, Mobj_id=900 where Runiq=%1"),
         QStringLiteral("Update Request set ReqStatus=2 where Runiq=%1"),
         QStringLiteral("Входящият документ е със статус непозволяващ да го изберете за работа")},
    };
    int runiq = 100;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ++runiq;
        addComplete(runiq, QStringLiteral("П-%1").arg(runiq), kMarch12, c.kind);
        if (!c.change.isEmpty())
            exec(c.change.arg(runiq));
        auto list = listAt(runiq);
        if (!c.meanwhile.isEmpty())
            elsewhere(c.meanwhile.arg(runiq));
        const QString before = statusRow(runiq);
        ui.messages.clear();
        list->actProcessClick(); // no window opens: the script expects none
        EXPECT_EQ(ui.texts(), QStringList{c.warning});
        EXPECT_EQ(statusRow(runiq), before);
        EXPECT_EQ(count(QStringLiteral("Select count(*) from DocObj")), 0);
    }
}

TEST_F(Processing, ARequestToAddAnObjectAddsItCommittedBeforeTheDocumentCardOpens)
{
    addDoc(70, QStringLiteral("Д-70"), QStringLiteral("01.02.2024"), 1);
    exec(QStringLiteral("Insert into Mobj(Id,Vid,Name) values(900,1,'Втори обект')"));
    addComplete(120, QStringLiteral("П-120"), kMarch12, 7);
    exec(QStringLiteral("Update Request set DocId=70, Mobj_id=900 where Runiq=120"));
    auto list = listAt(120);
    onNextDialog<TfrmDocsF>([this](TfrmDocsF *card) {
        // Read by a transaction of its own while the card is open: the addition is
        // committed, not pending in the list's.
        EXPECT_EQ(count(QStringLiteral("Select count(*) from DocObj where DocId=70 and MobjId=900")), 1);
        card->reject();
    });
    list->actProcessClick();
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.texts().join(QLatin1Char('\n')).toStdString();
    onNextDialog<TfrmDocsF>([](TfrmDocsF *card) { card->reject(); });
    list->actProcessClick();
    EXPECT_EQ(count(QStringLiteral("Select count(*) from DocObj where DocId=70")), 1) << "added once";
}

// --- refusal and withdrawal ----------------------------------------------------------

TEST_F(Processing, RefusalAndWithdrawalThroughTheListCloseTheRequestForGood)
{
    addComplete(1, QStringLiteral("В-1"), kMarch12);
    addComplete(2, QStringLiteral("В-2"), QDate(2024, 3, 13));
    addComplete(3, QStringLiteral("В-3"), QDate(2024, 3, 14));
    auto list = listAt(1);

    QString description;
    onNextDialog<TfrmReqNOf>([&](TfrmReqNOf *f) {
        description = f->edDescription->text();
        EXPECT_FALSE(f->edDescription->isEnabled());
        EXPECT_TRUE(f->Edit2->text().isEmpty() && f->Edit4->text().isEmpty() && f->Edit3->text().isEmpty());
        EXPECT_EQ(f->Edit2->maxLength(), 15);
        EXPECT_EQ(f->Edit3->maxLength(), 80);
        f->Edit2->setText(QStringLiteral("Р-17"));
        f->Edit4->setText(QStringLiteral("15.03.2024"));
        f->Edit3->setText(QStringLiteral("Непълни документи"));
        ui.answers << QMessageBox::No; // stays open, nothing written
        f->btnOk->click();
        EXPECT_EQ(f->result(), 0);
        ui.answers << QMessageBox::Yes;
        f->btnOk->click();
    });
    list->actRefuseClick();
    EXPECT_EQ(description, QStringLiteral("Вх.N:В-1/12.03.2024"));
    EXPECT_EQ(ui.messages.first().text, QStringLiteral("Сигурни ли сте в Отказа! След това действие нямате възможност "
                                                       "да обработвате отказаното заявление"));
    EXPECT_EQ(statusRow(1), QStringLiteral("2|Р-17|15.03.2024|Непълни документи"));
    EXPECT_EQ(keys(list->grid), (QList<int>{2, 3})) << "the list was read again";

    list->grid->locate(2);
    onNextDialog<TfrmReqOutf>([&](TfrmReqOutf *f) {
        f->Edit4->setText(QStringLiteral("16.03.2024"));
        f->Edit3->setText(QStringLiteral("По желание на заявителя"));
        ui.answers << QMessageBox::Yes;
        f->btnOk->click();
    });
    ui.messages.clear();
    list->actWithdrawClick();
    EXPECT_EQ(ui.texts(), QStringList{QStringLiteral("Потвърдете оттеглянето! След това действие нямате възможност да "
                                                     "обработвате оттегленото заявление")});
    EXPECT_EQ(statusRow(2), QStringLiteral("3|-|16.03.2024|По желание на заявителя"));

    // All fields empty: accepted after the confirmation.
    list->grid->locate(3);
    onNextDialog<TfrmReqNOf>([&](TfrmReqNOf *f) {
        ui.answers << QMessageBox::Yes;
        f->btnOk->click();
    });
    list->actRefuseClick();
    EXPECT_EQ(statusRow(3), QStringLiteral("2|||"));
    EXPECT_TRUE(keys(list->grid).isEmpty());
}

TEST_F(Processing, ARequestAnotherStationDecidedIsNeitherRefusedNorWithdrawn)
{
    const QString refuse = QStringLiteral("Входящото заявление е със статус непозволяващ да го откажете");
    const QString withdraw = QStringLiteral("Входящото заявление е със статус непозволяващ да го оттеглите");
    struct Case
    {
        const char *what;
        bool refusal;
        bool whileTheDialogIsOpen; // else between the list's read and the action
        QString warning;
    } cases[] = {
        {"refusal, decided after the list was read", true, false, refuse},
        {"withdrawal, decided after the list was read", false, false, withdraw},
        {"refusal, decided while the dialog was open", true, true, refuse},
        {"withdrawal, decided while the dialog was open", false, true, withdraw},
    };
    int runiq = 10;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ++runiq;
        addComplete(runiq, QStringLiteral("В-%1").arg(runiq), kMarch12);
        auto list = listAt(runiq);
        const QString issued = QStringLiteral("Update Request set ReqStatus=1, ActNotes='другаде' where Runiq=%1").arg(runiq);
        if (c.whileTheDialogIsOpen) {
            const auto fill = [&](RequestActDialog *f) {
                f->Edit3->setText(QStringLiteral("късно"));
                elsewhere(issued);
                ui.answers << QMessageBox::Yes;
                f->btnOk->click();
                EXPECT_EQ(f->result(), QDialog::Rejected);
            };
            if (c.refusal)
                onNextDialog<TfrmReqNOf>(fill);
            else
                onNextDialog<TfrmReqOutf>(fill);
        } else {
            elsewhere(issued);
        }
        ui.messages.clear();
        c.refusal ? list->actRefuseClick() : list->actWithdrawClick();
        EXPECT_TRUE(dialogs.allAnswered());
        EXPECT_EQ(ui.texts().last(), c.warning);
        EXPECT_EQ(statusRow(runiq), QStringLiteral("1|-|-|другаде")) << "the other station's decision stands";
    }
}

TEST_F(Processing, TwoStationsDecidingTogetherNeverBothDecideOneRequest)
{
    constexpr int kRequests = 20;
    for (int i = 0; i < kRequests; ++i)
        addComplete(200 + i, QStringLiteral("Д-%1").arg(i), kMarch12);
    const fb::ConnectionParams params = datam->connectionParams();
    // Station 0 refuses every request, station 1 withdraws every one, at the same time.
    std::vector<std::vector<bool>> decided(2, std::vector<bool>(kRequests, false));
    std::vector<std::string> errors(2);
    std::vector<std::thread> stations;
    for (int s = 0; s < 2; ++s) {
        stations.emplace_back([&, s] {
            try {
                fb::Database db;
                db.open(params);
                ProcessingStore processing(db);
                for (int i = 0; i < kRequests; ++i) {
                    const RequestAct act{QStringLiteral("А-%1").arg(s), QStringLiteral("15.03.2024"), QString()};
                    decided[size_t(s)][size_t(i)] = s == 0 ? processing.refuse(200 + i, act) : processing.withdraw(200 + i, act);
                }
            } catch (const std::exception &e) {
                errors[size_t(s)] = e.what();
            }
        });
    }
    for (auto &t : stations)
        t.join();
    EXPECT_EQ(errors, (std::vector<std::string>{{}, {}}));
    for (int i = 0; i < kRequests; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NE(decided[0][size_t(i)], decided[1][size_t(i)]) << "exactly one station decided it";
        EXPECT_EQ(count(QStringLiteral("Select ReqStatus from Request where Runiq=%1").arg(200 + i)),
                  decided[0][size_t(i)] ? 2 : 3);
    }
}

TEST_F(Processing, AFailedRefusalKeepsTheDialogAndTheRequestWaiting)
{
    addComplete(1, QStringLiteral("В-1"), kMarch12);
    failOn(QStringLiteral("REQUEST"), QStringLiteral("BEFORE UPDATE"));
    TfrmReqNOf f(1, QStringLiteral("Вх.N:В-1/12.03.2024"));
    f.Edit2->setText(QStringLiteral("Р-1"));
    f.Edit4->setText(QStringLiteral("31.02.2024"));
    f.btnOk->click();
    EXPECT_EQ(ui.texts().last(), QStringLiteral("„31.02.2024“ не е вярна дата. Въведете съществуваща дата във вида "
                                                "дд.мм.гггг, например 05.03.2024."));
    EXPECT_EQ(f.result(), 0) << "the dialog stays open";
    f.Edit4->setText(QStringLiteral("15.03.2024"));
    ui.answers << QMessageBox::Yes;
    f.btnOk->click();
    EXPECT_TRUE(ui.texts().last().startsWith(
        QStringLiteral("Промените по входящия документ не са записани.\nError in Update Request\n")))
        << ui.texts().last().toStdString();
    EXPECT_NE(f.result(), QDialog::Accepted);
    EXPECT_EQ(f.Edit2->text(), QStringLiteral("Р-1")) << "what was typed is kept";
    EXPECT_EQ(statusRow(1), QStringLiteral("0|-|-|-"));
}

// --- the processing card -------------------------------------------------------------

// Enter on the work list takes the selected application to work, as "Избор" does, and
// the list stays open on it.
TEST_F(Processing, EnterOnTheWorkListOpensTheSelectedApplication)
{
    addComplete(1, QStringLiteral("В-1"), kMarch12);
    addComplete(2, QStringLiteral("В-2"), kMarch12.addDays(1));
    auto list = listAt(2);
    list->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(list.get()));
    ASSERT_EQ(QApplication::focusWidget(), list->grid->table());
    int opened = 0;
    onNextDialog<TfrmReqProcessf>([&](TfrmReqProcessf *card) {
        opened = card->request() ? card->request()->runiq : -1;
        card->btnExit->click();
    });
    QTest::keyClick(list->grid->table(), Qt::Key_Return);
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(opened, 2);
    EXPECT_TRUE(list->isVisible());
    EXPECT_EQ(list->grid->currentValue(QStringLiteral("RRUNIQ")).toInt(), 2);
}

TEST_F(Processing, ARequestIsProcessedToAnIssuedPrintedDocument)
{
    addComplete(1, QStringLiteral("В-1"), kMarch12);
    execAll({"Update Mobj set SNum=' С-5 ', SDate='01.01.2024' where Id=(select Mobj_id from Request where Runiq=1)",
             "Insert into AttachedTaxes(Id,Runiq,Name,DocNum,DocDate,SumaPaid) values(2,1,'Втора',' 9 ','02.03.2024',3)",
             "Insert into AttachedTaxes(Id,Runiq,Name,DocNum,DocDate,SumaPaid) values(1,1,'Първа',' 8 ','01.03.2024',12.5)"});
    QTemporaryDir templates;
    QFile file(templates.filePath(QStringLiteral("wlt.rtf")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The document's verification code too: a marker left unset would print as typed.
    QByteArray issuedTemplate = variableTemplate(1, 50, kNotIssuedDocVariables);
    issuedTemplate.insert(issuedTemplate.size() - 1, "cV=<[[cVerifyCode]]>\\par\n");
    file.write(issuedTemplate);
    file.close();

    auto list = listAt(1);
    QList<QStringList> objectLines;
    onNextDialog<TfrmReqProcessf>([&](TfrmReqProcessf *card) {
        EXPECT_EQ(card->windowTitle(), QStringLiteral("Издаване на документ "));
        EXPECT_FALSE(card->BtnPrn->isEnabled());
        EXPECT_EQ(card->BtnPrn->toolTip(), QStringLiteral("Няма издаден документ за печат: първо „Издаване на документ“"));
        EXPECT_TRUE(card->btnDoit->isEnabled());
        EXPECT_EQ(card->BitBtn3->toolTip(), QStringLiteral("Избор на шаблон за документ"));
        card->selectSection(TfrmReqKind_0f::ObjectRow);
        objectLines = card->shownLines();
        card->setTemplateDirectories({templates.path()});
        card->btnDoit->click();
        EXPECT_TRUE(card->BtnPrn->isEnabled());
        EXPECT_FALSE(card->btnDoit->isEnabled()) << "one issue per opening";
        EXPECT_EQ(card->btnDoit->toolTip(), QStringLiteral("Документът по заявлението е издаден"));
        EXPECT_EQ(card->BtnPrn->toolTip(), QString()) << "enabled, it says nothing more";
        card->BtnPrn->click();
        card->btnExit->click();
    });
    onNextDialog<TfrmDocOutF>([&](TfrmDocOutF *f) {
        f->edtDocNum->setText(QStringLiteral("У-77"));
        f->edtDocDate->setDate(QDate(2024, 3, 20));
        ui.answers << QMessageBox::Yes;
        f->btnOk->click();
    });
    list->actProcessClick();
    ASSERT_TRUE(dialogs.allAnswered());

    const QString docId = text(QStringLiteral("Select Id from Docs where DocNum='У-77'"));
    ASSERT_FALSE(docId.isEmpty());
    EXPECT_EQ(text(QStringLiteral("Select ReqStatus||'|'||DocId from Request where Runiq=1")), QStringLiteral("1|") + docId);
    EXPECT_TRUE(keys(list->grid).isEmpty()) << "the processed request left the list";

    const auto line = [&](const QString &p) {
        for (const QStringList &l : objectLines)
            if (l.value(0) == p)
                return l.value(1);
        return QStringLiteral("<none>");
    };
    EXPECT_EQ(line(QStringLiteral("Обща площ [кв.м]")), QStringLiteral("120,5"));
    EXPECT_EQ(line(QStringLiteral("Санитарно разрешително N:/дата")), QStringLiteral("С-5/01.01.2024"));
    EXPECT_EQ(line(QStringLiteral("Справка за обекта N:/дата")), QString());

    ASSERT_EQ(ui.openedDocuments.size(), 1) << ui.texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(QFileInfo(ui.openedDocuments.first()).fileName(),
              QStringLiteral("Удостоверение за категория на туристически обект N У-77 от 20.03.2024.rtf"));
    QFile out(ui.openedDocuments.first());
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    const QString printed = visibleText(out.readAll());
    const QString today = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
    const std::pair<int, QString> expected[] = {
        {1, QStringLiteral("У-77")},
        {2, QStringLiteral("20.03.2024")},
        {3, QStringLiteral("„ЗОРА“ ООД")},
        {5, QStringLiteral("Иван Петров")},
        {6, kValidEgn},
        {12, kValidTaxNumber},
        {15, QStringLiteral("ул. Шипка № 7")},
        {16, QStringLiteral("Магазин")},
        {22, QStringLiteral("08-12")},
        {25, QStringLiteral("120,5")},
        {28, QStringLiteral("ДА")},
        {31, QStringLiteral("С-5/01.01.2024")},
        {32, QString()},
        {33, QStringLiteral("8/01.03.2024")},
        {34, QStringLiteral("12,50 лв. ")},
        {36, QStringLiteral("„МАГАЗИН ЗОРА“")},
        {42, QStringLiteral("Документът е безсрочен")},
        {43, QString()},
        {49, today + QStringLiteral(" Варна")},
        {50, QStringLiteral("Варна")},
    };
    for (const auto &[n, value] : expected)
        EXPECT_TRUE(printed.contains(QStringLiteral("c%1=<%2>").arg(n).arg(value)))
            << "c" << n << " " << value.toStdString() << "\n" << printed.toStdString();
    const QString code = text(QStringLiteral("Select Kv_VerifyCode from Docs where Id=") + docId);
    ASSERT_EQ(code.size(), verificationcode::kLength);
    EXPECT_TRUE(printed.contains(QStringLiteral("cV=<%1>").arg(verificationcode::grouped(code)))) << printed.toStdString();
    EXPECT_FALSE(printed.contains(QStringLiteral("[["))) << "every variable set";
}

TEST_F(Processing, ACancelledIssueLeavesPrintingClosedAndTheRequestWaiting)
{
    addComplete(1, QStringLiteral("В-1"), kMarch12);
    TfrmReqProcessf card(1);
    onNextDialog<TfrmDocOutF>([](TfrmDocOutF *f) { f->btnExit->click(); });
    card.btnDoit->click();
    EXPECT_FALSE(card.BtnPrn->isEnabled());
    EXPECT_TRUE(card.btnDoit->isEnabled());
    EXPECT_EQ(statusRow(1), QStringLiteral("0|-|-|-"));
}

TEST_F(Processing, AFailedIssueLeavesPrintingClosedAndTheRequestWaiting)
{
    addComplete(1, QStringLiteral("В-1"), kMarch12);
    failOn(QStringLiteral("DOCS"), QStringLiteral("BEFORE INSERT"));
    TfrmReqProcessf card(1);
    onNextDialog<TfrmDocOutF>([&](TfrmDocOutF *f) {
        f->edtDocNum->setText(QStringLiteral("У-1"));
        f->edtDocDate->setDate(kMarch12);
        ui.answers << QMessageBox::Yes;
        f->btnOk->click(); // refused by the database: the dialog stays open
        f->btnExit->click();
    });
    card.btnDoit->click();
    EXPECT_TRUE(ui.texts().join(QLatin1Char('\n')).contains(QStringLiteral("test failure")));
    EXPECT_FALSE(card.BtnPrn->isEnabled());
    EXPECT_TRUE(card.btnDoit->isEnabled());
    EXPECT_EQ(statusRow(1), QStringLiteral("0|-|-|-"));
    EXPECT_EQ(count(QStringLiteral("Select count(*) from Docs")), 0);
}

TEST_F(Processing, TheListShowsARequestsCardAndComesBackToIt)
{
    addComplete(1, QStringLiteral("В-1"), kMarch12);
    addComplete(2, QStringLiteral("В-2"), kMarch12.addDays(1));
    auto list = listAt(2);
    EXPECT_EQ(list->lblKind->text(), QStringLiteral("Предмет: ") + kKind0);
    onNextDialog<TfrmReqKind_0f>([](TfrmReqKind_0f *card) {
        EXPECT_EQ(card->lblR_IN->text(), QStringLiteral("В-2/13.03.2024"));
        card->tbExit->trigger();
    });
    list->sbShow->trigger();
    EXPECT_TRUE(dialogs.allAnswered());
    EXPECT_EQ(list->grid->currentValue(QStringLiteral("RRUNIQ")).toInt(), 2);
    list->sbFooter->trigger();
    EXPECT_TRUE(list->grid->isFooterVisible());
}

TEST_F(Processing, PrintingWithoutATemplateWarnsAndForNoDocumentKindDoesNothing)
{
    addComplete(1, QStringLiteral("В-1"), kMarch12, 3);
    addComplete(2, QStringLiteral("В-2"), kMarch12, 5);
    QTemporaryDir empty;
    {
        TfrmReqProcessf card(1);
        card.setTemplateDirectories({empty.path()});
        card.BtnPrnClick();
        EXPECT_EQ(ui.texts(), QStringList{QStringLiteral("Не намирам файл wreg.rtf за генериране на документа\nТърсих в: ") + empty.path()});
    }
    ui.messages.clear();
    {
        TfrmReqProcessf card(2);
        card.setTemplateDirectories({empty.path()});
        card.BtnPrnClick();
        EXPECT_TRUE(ui.messages.isEmpty());
    }
    // A template the clerk chose is printed for as long as the card is open.
    QTemporaryDir chosen;
    QFile file(chosen.filePath(QStringLiteral("Свой.rtf")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(variableTemplate());
    file.close();
    TfrmReqProcessf card(2);
    ui.fileNames << file.fileName();
    card.BitBtn3->click();
    ASSERT_EQ(ui.openRequests.size(), 1);
    EXPECT_EQ(ui.openRequests[0].directory, report::templates::choosingDirectory())
        << "the chooser opens among the templates, not in the program's folder";
    card.BtnPrnClick();
    card.BtnPrnClick();
    EXPECT_EQ(ui.openedDocuments.size(), 2) << ui.texts().join(QLatin1Char('\n')).toStdString();
}

TEST_F(Processing, TheCardShowsAMissingOperatorAsItsClerksKnowIt)
{
    addComplete(1, QStringLiteral("В-1"), kMarch12);
    exec(QStringLiteral("Update Request set Omanagers=999 where Runiq=1"));
    TfrmReqProcessf card(1);
    card.selectSection(TfrmReqKind_0f::OperatorRow);
    EXPECT_EQ(card.shownLines(), (QList<QStringList>{{QStringLiteral("Лице извършващо дейността"),
                                                      QStringLiteral("<Невъведено>")}}));
    EXPECT_TRUE(card.sbGrid && card.sbPrint2) << "the grid switch and the list print sit in the status bar";
    EXPECT_EQ(card.tbPrintRequest, nullptr) << "no application print";

    bool letterShown = false;
    onNextDialog<TfrmMailMeF>([&](TfrmMailMeF *f) {
        letterShown = true;
        f->btnExit->click();
    });
    card.btnLetter->click();
    EXPECT_TRUE(letterShown) << "\"Писмо\" opens the letter dialog";
}

} // namespace
