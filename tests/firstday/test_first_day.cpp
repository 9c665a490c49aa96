// A municipality's first day, as its reviewer checks it: the first start makes a new
// database with the starter lists, the administrator logs in and names the
// municipality, and without leaving the program the first object (its kind and its
// new street chosen with "..." and Enter), its owner, the operator and the applicant,
// the application with its attachments and fee, its processing, the issued document
// and its printed file, and a sanction under the document. Everything goes through the
// main window's commands and the forms; the seam answers the questions.

#include "administration/admin_place.h"
#include "administration/administration.h"
#include "annual/annual.h"
#include "app/command_actions.h"
#include "app/frm_main.h"
#include "auth/access.h"
#include "auth/frm_login.h"
#include "data/connection_settings.h"
#include "data/datam.h"
#include "documents/documents.h"
#include "documents/frm_doc_out.h"
#include "documents/frm_docs.h"
#include "documents/frm_reg_docs.h"
#include "documents/frm_sanctions.h"
#include "grid/grid_model.h"
#include "grid/grid_table.h"
#include "grid/grid_view.h"
#include "incoming/frm_new_req.h"
#include "incoming/frm_req_flt.h"
#include "incoming/frm_req_kind_0.h"
#include "incoming/frm_req_process.h"
#include "incoming/frm_req_to_work.h"
#include "incoming/incoming.h"
#include "incoming/rtf_document.h"
#include "letters/letters.h"
#include "nomenclatures/frm_streets.h"
#include "nomenclatures/frm_vid_obj.h"
#include "nomenclatures/nomenclatures.h"
#include "objects/frm_add_mobj.h"
#include "objects/frm_add_owner.h"
#include "objects/frm_get_mobj.h"
#include "objects/frm_obj_owners.h"
#include "objects/frm_owner_forms.h"
#include "objects/mobj_fields.h"
#include "objects/objects.h"
#include "operators/frm_add_oman.h"
#include "operators/frm_man_per_oman.h"
#include "operators/frm_reg_oman.h"
#include "operators/operators.h"
#include "reports/reports.h"
#include "requests/frm_attached_taxes.h"
#include "requests/frm_make_attach.h"
#include "setup/first_start.h"
#include "setup/frm_first_start.h"
#include "support/scripted_dialogs.h"
#include "support/scripted_interaction.h"
#include "support/typing.h"
#include "widgets/date_line_edit.h"
#include "widgets/lookup_combo.h"
#include "widgets/number_edit.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QRadioButton>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The same password is typed in the first start and again at the login, so the two steps must
// agree on it.
const QString kPassword = QStringLiteral("Първи-ден-2027");
const QString kBulstat = QStringLiteral("123456786");
// Used twice: for the applicant and for the owner of the object.
const QString kEgn = QStringLiteral("7501010010");

// Chooses the row a clerk sees under that text.
void choose(QComboBox *box, const QString &text)
{
    // findText gives -1 when no row has that text. The ASSERT then leaves only this function, so
    // the caller's script runs on with the box unchanged.
    const int index = box->findText(text);
    ASSERT_GE(index, 0) << text.toStdString();
    box->setCurrentIndex(index);
}

// Each helper registers the scripts of the dialogs it expects and then runs the one action that
// opens them. A script may register further scripts for the dialogs opened from its own form, so
// the nesting of the lambdas follows the nesting of the windows. An ASSERT inside a lambda ends
// that lambda alone, which is why allAnswered() and HasFatalFailure() are asked at the level
// above.
class FirstDay : public ::testing::Test
{
protected:
    // Has to be called before the click or command that opens a D, since the dialog is answered
    // while that call is still running.
    template<typename D>
    void next(std::function<void(D *)> fn)
    {
        dialogs.expect<D>(std::move(fn));
    }

    // The database's first column of the first row.
    QVariant scalar(const QString &sql)
    {
        // Each call opens its own read scope, so it sees what the forms have committed by then.
        // The query is declared after the scope and is therefore destroyed before it.
        fb::ReadScope tr(datam->db);
        fb::Query q(tr, sql);
        return q.execFirst() ? q.value(0) : QVariant();
    }
    // Also used to fetch ids and maxima, not just counts. Both a missing row and a null become 0,
    // so a caller that needs a real id has to check that it is above 0.
    int count(const QString &sql) { return scalar(sql).toInt(); }

    // The first start, as the desktop entry starts the program for a new account.
    void makeTheDatabase()
    {
        // Registered first, because EnsureDatabaseChosen below is what opens the form.
        next<TfrmFirstStartF>([](TfrmFirstStartF *f) {
            ASSERT_TRUE(f->rbNew->isChecked());
            ASSERT_TRUE(f->cbStarterLists->isChecked()) << "the starter lists are the usual choice";
            typeText(f->edPassword, kPassword);
            typeText(f->edPasswordAgain, kPassword);
            f->btnOK->click();
            // The click returns before the database is finished, so the script keeps the event
            // loop running until the form hides itself, for at most 120000 ms, which is two
            // minutes. Leaving the script earlier would let the test go on with a half-made
            // database.
            ASSERT_TRUE(QTest::qWaitFor([f] { return !f->isVisible(); }, 120000)) << "the database is made";
        });
        ASSERT_TRUE(EnsureDatabaseChosen(*store));
        ASSERT_TRUE(dialogs.allAnswered());
        ASSERT_TRUE(store->hasDatabase());
    }

    // The main window with every subsystem's commands, as the program builds it.
    void openTheProgram()
    {
        datam = std::make_unique<TDatam>(*store);
        // The settings dialog is replaced by one that returns false at once, so no form without a
        // script can open here.
        datam->editSettingsDialog = [](QWidget *, ConnectionSettings &) { return false; };
        ASSERT_TRUE(datam->DataModuleCreate());
        window = std::make_unique<TfrmMainF>();
        // The commands are registered before the session starts; the rest of the test reaches its
        // forms through runCommand and needs them there.
        registerAllCommands(*window);
        // startSession is expected to ask for the login through this function, so it is set before
        // the call; the script below answers it.
        window->login = Login;
        next<TPasswordDlg>([](TPasswordDlg *d) {
            typeText(d->ShortUserName, QStringLiteral("admin"));
            typeText(d->Password, kPassword);
            d->OKBtn->click();
        });
        ASSERT_TRUE(window->startSession());
        ASSERT_EQ(CurrentAccessLevel, 3) << "the first user is the administrator";
        // Only the region and the municipality are chosen. The settlement is read and not set, so
        // it must have been filled in as a result of those two choices.
        next<TfrmAdminPlaceF>([](TfrmAdminPlaceF *d) {
            choose(d->cbRegion, QStringLiteral("Варна"));
            choose(d->cbObst, QStringLiteral("Варна"));
            EXPECT_EQ(d->cbNasme->currentText(), QStringLiteral("гр.Варна")) << "the seat is the usual answer";
            d->btnOk->click();
        });
        EnsureAdministrationPlace(window.get());
        ASSERT_TRUE(dialogs.allAnswered());
    }

    // The operator: a trader, entered from the application's first section.
    void enterTheOperator(TfrmReqKind_0f *card)
    {
        // Three forms deep: the register opens the question for the kind of person, and after it
        // the operator's form. Both inner scripts are registered before sbNew is triggered,
        // because that one action opens the two forms one after the other.
        next<TfrmRegOManF>([this](TfrmRegOManF *reg) {
            EXPECT_EQ(reg->grid->model()->rowCount(), 0) << "a new database has no operators";
            next<TfrmChosenKindPersonF>([](TfrmChosenKindPersonF *k) {
                // setKeyValue reports whether the key is in the list. It is asserted so that a
                // missing list entry fails here and not later as a refused save.
                ASSERT_TRUE(k->cbKind->setKeyValue(1));
                typeText(k->edBulstat, kBulstat);
                k->btnOk->click();
            });
            next<TfrmAddOmanF>([](TfrmAddOmanF *f) {
                typeText(f->edName, QStringLiteral("Морски бриз"));
                ASSERT_TRUE(f->cbRvid->setKeyValue(2)); // ООД
                ASSERT_TRUE(f->cbCourt->setKeyValue(QStringLiteral("03")));
                typeText(f->edFdelo, QStringLiteral("1234/2026"));
                typeText(f->edAddr, QStringLiteral("ул. Цар Симеон I"));
                typeText(f->edNum, QStringLiteral("12"));
                // The number was already typed in the previous form. It is typed again only if
                // this form comes up without it, so that it is not entered twice in the same box.
                if (f->edBulstat->text().isEmpty())
                    typeText(f->edBulstat, kBulstat);
                f->btnSave->click();
            });
            reg->sbNew->trigger();
            // The trigger comes back after both inner forms have closed, so the register must
            // already show the new operator.
            ASSERT_EQ(reg->grid->model()->rowCount(), 1);
            QTest::keyClick(reg->grid->table(), Qt::Key_Return); // the new operator is current: Enter chooses it
        });
        // The section is selected first, because the double click handler is called directly and
        // carries no row of its own.
        card->selectSection(TfrmReqKind_0f::OperatorRow);
        card->LvMainDblClick();
    }

    // The applicant: the operator's manager.
    void enterTheApplicant(TfrmReqKind_0f *card)
    {
        // Runs after enterTheOperator: the list of representatives belongs to one operator, whose
        // id the form takes when it is built.
        next<TfrmManPerOmanF>([this](TfrmManPerOmanF *list) {
            next<TfrmAddManF>([](TfrmAddManF *f) {
                typeText(f->edEgn, kEgn);
                typeText(f->edName, QStringLiteral("Иван Петров Иванов"));
                ASSERT_TRUE(f->cbKindPerson->setKeyValue(1)); // управител
                typeText(f->edAddr, QStringLiteral("ул. Цар Симеон I 12"));
                f->btnSave->click();
            });
            // The new manager is the only row and Enter is sent without selecting it, so the list
            // must have made it current by itself.
            list->sbNew->trigger();
            ASSERT_EQ(list->grid->model()->rowCount(), 1);
            QTest::keyClick(list->grid->table(), Qt::Key_Return);
        });
        card->selectSection(TfrmReqKind_0f::ApplicantRow);
        card->LvMainDblClick();
    }

    // The first object: its kind from the starter list and a street the municipality
    // has not entered yet, both through their "..." choosers; then its owner.
    void enterTheObject(TfrmReqKind_0f *card)
    {
        // The deepest of the helpers. The register of objects opens the object's form, which opens
        // the chooser of kinds and then the chooser of streets; back in the register the owners
        // are entered, and only then is the object chosen for the application.
        next<TfrmGetMobjF>([this](TfrmGetMobjF *reg) {
            next<TfrmAddMobjF>([this](TfrmAddMobjF *f) {
                EXPECT_EQ(f->fields->cbStreet->count(), 0) << "no streets on the first day";
                // The chooser's script is registered just before its own button is clicked, and
                // the one for the streets likewise, so each stands next to the result it must
                // leave in the combo box.
                next<TfrmVidObjF>([](TfrmVidObjF *kinds) {
                    EXPECT_GE(kinds->model->rowCount(), 20) << "the starter list of kinds";
                    typeText(kinds->table, QStringLiteral("Бар")); // typing finds the row
                    QTest::keyClick(kinds->table, Qt::Key_Return);
                });
                f->fields->btnVid->click();
                EXPECT_EQ(f->fields->cbVid->currentText(), QStringLiteral("Бар"));
                typeText(f->fields->edName, QStringLiteral("Морска звезда"));
                next<TfrmStreetsF>([this](TfrmStreetsF *streets) {
                    next<TfrmAddStreetF>([](TfrmAddStreetF *s) {
                        typeText(s->edPrefix, QStringLiteral("ул."));
                        typeText(s->edName, QStringLiteral("Цар Симеон I"));
                        s->btnOK->click();
                    });
                    // The click returns once the street's form has closed. Enter then goes to
                    // whatever widget has the focus, and to the table only if none has it, so the
                    // choice works only when the focus has come back to a place that passes Enter
                    // on.
                    streets->btnNew->click();
                    // Enter on the new street (current, with the keyboard) chooses it.
                    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : streets->table,
                                    Qt::Key_Return);
                });
                f->fields->btnStreet->click();
                // The box shows the name alone; the prefix typed in its own field is not part of
                // the text.
                EXPECT_EQ(f->fields->cbStreet->currentText(), QStringLiteral("Цар Симеон I"));
                typeText(f->fields->edAddrNum, QStringLiteral("12"));
                f->btnSave->click();
            });
            reg->sbNew->trigger();
            ASSERT_EQ(reg->grid->model()->rowCount(), 1);
            // The owner's forms are nested in turn: the list of owners, the kind with the
            // identifier, and the person's details, which open from the OK button of the form
            // before.
            next<TfrmObjOwnersF>([this](TfrmObjOwnersF *owners) {
                next<TfrmAddNewOwnerF>([this](TfrmAddNewOwnerF *k) {
                    ASSERT_TRUE(k->cbKind->setKeyValue(0)); // a person
                    typeText(k->edIdentifier, kEgn);
                    next<TfrmAddPersonF>([](TfrmAddPersonF *p) {
                        typeText(p->edName, QStringLiteral("Иван Петров Иванов"));
                        typeText(p->address->edAddr, QStringLiteral("ул. Цар Симеон I 12"));
                        p->btnOk->click();
                    });
                    k->btnOk->click();
                });
                owners->sbNew->trigger();
                // Closes the list of owners, so that control returns to the register, where the
                // object is still to be chosen.
                owners->sbExit->trigger();
            });
            reg->sbOwners->trigger();
            doubleClickRow(reg->grid->table(), 0); // the object chosen with a double click
        });
        card->selectSection(TfrmReqKind_0f::ObjectRow);
        card->LvMainDblClick();
    }

    // The documents the kind requires (from the starter list) and the fee paid.
    void enterAttachmentsAndFee(TfrmReqKind_0f *card)
    {
        // In this list Enter opens the document's form, while in the choosers it accepts the
        // dialog. That is why the script checks that the list is still visible before it presses
        // OK.
        next<TfrmMakeAttachF>([this](TfrmMakeAttachF *f) {
            EXPECT_GE(f->grid->model()->rowCount(), 2) << "the documents the starter list requires";
            next<TfrmPresentDocF>([](TfrmPresentDocF *d) {
                typeText(d->Edit2, QStringLiteral("Н-15"));
                // The date is set as a whole text, not typed key by key like the number above it.
                d->Edit3->setText(QStringLiteral("02.01.2027"));
                d->btnOk->click();
            });
            QTest::keyClick(f->grid->table(), Qt::Key_Return);
            ASSERT_TRUE(f->isVisible()) << "Enter opened the document and left the list open";
            // Only the current document was opened, though the list holds at least 2, so a single
            // attachment should be stored as present.
            f->btnOk->click();
        });
        card->selectSection(TfrmReqKind_0f::DocumentsRow);
        card->LvMainDblClick();

        next<TfrmAttachedTaxesF>([this](TfrmAttachedTaxesF *f) {
            next<TFrmTaxF>([](TFrmTaxF *t) {
                typeText(t->Edit1, QStringLiteral("Такса за регистрация"));
                // Emptied first, so that the typed amount is not mixed with what the box already
                // shows. The comma is the decimal separator: 50,00 is later found as SumaPaid=50.
                t->nSuma->clear();
                typeText(t->nSuma, QStringLiteral("50,00"));
                typeText(t->Edit2, QStringLiteral("КВ-1"));
                t->Edit3->setText(QStringLiteral("03.01.2027"));
                t->btnOk->click();
            });
            f->btnNew->trigger();
            f->btnExit->trigger();
        });
        card->selectSection(TfrmReqKind_0f::FeesRow);
        card->LvMainDblClick();
    }

    // The processing: the document issued under the kind's next number and printed.
    void issueAndPrint()
    {
        // The filter is accepted as it stands, and the new application has to pass it. This script
        // and the next are both registered up front, because the single runCommand at the end
        // opens the filter and then the list.
        next<TfrmReqFltF>([](TfrmReqFltF *f) { f->btnOk->click(); });
        next<TfrmReqToWorkF>([this](TfrmReqToWorkF *list) {
            ASSERT_EQ(list->grid->model()->rowCount(), 1) << "the waiting application";
            next<TfrmReqProcessf>([this](TfrmReqProcessf *card) {
                next<TfrmDocOutF>([this](TfrmDocOutF *d) {
                    EXPECT_EQ(d->lblKind->text(), QStringLiteral("Удостоверение за регистрация на търговски обект"));
                    // Each question is given its answer just before the click that raises it. The
                    // number is 1 because no document of this kind has been issued in the new
                    // database.
                    ui.answers << QMessageBox::Yes; // the next number of the kind
                    d->btnGenerate->click();
                    EXPECT_EQ(d->edtDocNum->text(), QStringLiteral("1"));
                    ui.answers << QMessageBox::Yes; // the issue confirmed
                    d->btnOk->click();
                });
                card->btnDoit->click();
                // Checked before the click, since a click on a disabled button does nothing and
                // the missing file would be noticed only much later.
                ASSERT_TRUE(card->BtnPrn->isEnabled()) << ui.texts().join(QLatin1Char('\n')).toStdString();
                card->BtnPrn->click();
                // The card and then the list have to be closed by their scripts; runCommand
                // returns only after that.
                card->btnExit->click();
            });
            list->sbChoose->trigger();
            list->sbExit->trigger();
        });
        window->runCommand(Command::ProcessRequests);
    }

    // The issued document's card: a sanction recorded under it, its kind from the starter list.
    void recordASanction(int docId)
    {
        // As with the processing, the filter and the register are opened by one command, so both
        // scripts are in place before it runs.
        next<TfrmFltPublishF>([](TfrmFltPublishF *f) { f->btnOk->click(); });
        next<TfrmPublishedF>([this, docId](TfrmPublishedF *reg) {
            // locate makes the document's row current, and sbEdit opens the card of the current
            // row. It is asserted because otherwise the card of another document could open.
            ASSERT_TRUE(reg->grid->locate(docId));
            next<TfrmDocsF>([this](TfrmDocsF *card) {
                next<TfrmSanctionF>([this](TfrmSanctionF *list) {
                    next<TfrmAddSanF>([](TfrmAddSanF *s) {
                        typeText(s->edNumber, QStringLiteral("З-1"));
                        // Asserted before index 0 is chosen, because setting index 0 on an empty
                        // combo box selects nothing.
                        ASSERT_GE(s->cbKind->count(), 5) << "the starter list of kinds of sanction";
                        s->cbKind->setCurrentIndex(0);
                        s->cbImposedBy->setCurrentIndex(0);
                        s->btnOk->click();
                    });
                    list->sbNew->trigger();
                    list->sbExit->trigger();
                });
                card->selectSection(TfrmDocsF::SanctionsRow);
                card->LvMainDblClick();
                // The windows close from the inside out: the list of acts, the card, then the
                // register.
                card->tbExit->trigger();
            });
            reg->sbEdit->trigger();
            reg->sbExit->trigger();
        });
        window->runCommand(Command::DocsRegister);
    }

    // Members are destroyed in reverse order, and the order here depends on that: the window goes
    // before the data module, the data module before the store it was built from, and the
    // temporary directory goes last.
    QTemporaryDir dir;
    ScriptedInteraction ui;
    ScriptedDialogs dialogs;
    std::unique_ptr<ConnectionSettingsStore> store = std::make_unique<ConnectionSettingsStore>(dir.path());
    // Empty until openTheProgram, because the data module can connect only once makeTheDatabase
    // has produced a database.
    std::unique_ptr<TDatam> datam;
    std::unique_ptr<TfrmMainF> window;
};

} // namespace

TEST_F(FirstDay, TheFirstObjectApplicationAndDocumentOnANewDatabase)
{
    makeTheDatabase();
    openTheProgram();
    // A fatal failure in a helper returns from that helper only, so the test has to ask for it
    // before it goes on to use the window and the connection.
    if (HasFatalFailure())
        return;
    EXPECT_GE(count(QStringLiteral("select count(*) from ObjVid")), 20) << "the starter lists were taken";

    // The whole application is entered inside the runCommand below: the script continues to the
    // card, the card's script runs the four helpers, and both close their forms before the command
    // returns.
    next<TfrmNewReqF>([this](TfrmNewReqF *f) {
        f->SpeedButton1->click(); // an internal incoming number
        EXPECT_FALSE(f->Edit1->text().isEmpty());
        ASSERT_TRUE(f->dblReqKind->setKeyValue(3)); // registration of a trade object
        next<TfrmReqKind_0f>([this](TfrmReqKind_0f *card) {
            // The operator comes before the applicant, who is picked from that operator's
            // representatives.
            enterTheOperator(card);
            enterTheApplicant(card);
            enterTheObject(card);
            enterAttachmentsAndFee(card);
            card->tbPrintRequest->trigger(); // the application printed
            card->tbExit->trigger();
        });
        f->btnContinue->click();
    });
    window->runCommand(Command::NewRequest);
    // A dialog that never opened leaves its script unanswered, so this catches a skipped step even
    // when no check inside a script has failed.
    ASSERT_TRUE(dialogs.allAnswered());

    // This is the only application entered, so the highest number is its own; the checks below use
    // it to pick out its rows.
    const int runiq = count(QStringLiteral("select max(Runiq) from Request"));
    // The inner joins drop the object if its kind or its street points nowhere, so a count of 1
    // shows that both choices were saved as links to existing rows.
    EXPECT_EQ(count(QStringLiteral("select count(*) from Mobj m join ObjVid v on v.Id=m.Vid join Streets s on "
                                   "s.Id=m.Addr_StreatCode where m.Name='Морска звезда' and v.Name='Бар' and m.NasmeCode='10135'")),
              1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from ObjOwners")), 1) << "the object's owner";
    // The joins do the same for the operator and the manager. The first arg fills %1 with the
    // operator's number and the second fills %2 with the application's.
    EXPECT_EQ(count(QStringLiteral("select count(*) from Request r join OManagers o on o.Id=r.Omanagers join Manager m "
                                   "on m.Id=r.Manager where r.Mobj_id is not null and o.OBulstat='%1' and r.Runiq=%2")
                        .arg(kBulstat)
                        .arg(runiq)),
              1)
        << "the application names its operator, applicant and object";
    EXPECT_EQ(count(QStringLiteral("select count(*) from AttachedDocs where Runiq=%1 and DocExist=1").arg(runiq)), 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from AttachedTaxes where Runiq=%1 and SumaPaid=50").arg(runiq)), 1);
    // The printed files are recorded by the seam, so the list holds one entry after the
    // application and two after the issued document. It is fatal because last() needs an entry.
    ASSERT_EQ(ui.openedDocuments.size(), 1) << ui.texts().join(QLatin1Char('\n')).toStdString();
    QFile application(ui.openedDocuments.last());
    ASSERT_TRUE(application.open(QIODevice::ReadOnly));
    EXPECT_TRUE(visibleText(application.readAll()).contains(QStringLiteral("Морска звезда")));

    issueAndPrint();
    ASSERT_TRUE(dialogs.allAnswered());
    // A missing document gives 0 here, which the next line turns into a fatal failure with the
    // messages collected so far.
    const int docId = count(QStringLiteral("select Id from Docs where Runiq=%1").arg(runiq));
    ASSERT_GT(docId, 0) << ui.texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(count(QStringLiteral("select ReqStatus from Request where Runiq=%1").arg(runiq)), 1) << "closed with a document";
    // Trimmed, so that padding in the stored number does not affect the comparison.
    EXPECT_EQ(scalar(QStringLiteral("select DocNum from Docs where Id=%1").arg(docId)).toString().trimmed(),
              QStringLiteral("1"));
    ASSERT_EQ(ui.openedDocuments.size(), 2) << ui.texts().join(QLatin1Char('\n')).toStdString();
    QFile issued(ui.openedDocuments.last());
    ASSERT_TRUE(issued.open(QIODevice::ReadOnly));
    const QString printed = visibleText(issued.readAll());
    // The expected texts were entered in different forms: the operator's name and number, the
    // object's name, its street, and the place chosen after the login.
    for (const QString &expected : {QStringLiteral("Морски бриз"), QStringLiteral("Морска звезда"), kBulstat,
                                    QStringLiteral("Цар Симеон I"), QStringLiteral("Варна")})
        EXPECT_TRUE(printed.contains(expected)) << expected.toStdString();

    recordASanction(docId);
    ASSERT_TRUE(dialogs.allAnswered());
    // The join keeps the act only if its kind exists in the list of kinds, so the index chosen in
    // the dialog must have been stored as a real key.
    EXPECT_EQ(count(QStringLiteral("select count(*) from Sanction s join KindSanction k on k.Id=s.KindMayorActs "
                                   "where s.Doc_id=%1")
                        .arg(docId)),
              1);
    // Every chooser of the day's lists answers a double click and Enter alike.
    const int kind = count(QStringLiteral("select Id from ObjVid where Name='Бар'"));
    // The newest id is the day's own entry: the test saw the lists of streets and operators empty,
    // and entered one of each.
    const int street = count(QStringLiteral("select max(Id) from Streets"));
    const int object = count(QStringLiteral("select max(Id) from Mobj"));
    const int oman = count(QStringLiteral("select max(Id) from OManagers"));
    const int manager = count(QStringLiteral("select max(Id) from Manager"));
    // Describes one chooser through functions that take a plain QDialog, so that forms of five
    // unrelated types can go through one loop. Each function casts back to the type its own open
    // created, so the functions of one entry must not be mixed with those of another.
    struct Chooser
    {
        const char *what;
        std::function<std::unique_ptr<QDialog>()> open;
        // The list and the row of the day's entry in it.
        std::function<QAbstractItemView *(QDialog *)> list;
        // Gives -1 when the entry is not in the list; the loop treats that as fatal.
        std::function<int(QDialog *)> row;
        // Read after the form has closed. The kinds and the streets keep the id in chosenId; the
        // other three give it through result(), called on the form's own type.
        std::function<int(QDialog *)> chosen;
        int expected;
    };
    const auto table = [](grid::GridView *g) { return static_cast<QAbstractItemView *>(g->table()); };
    // Looking the row up also moves the grid to it; an id that is not found becomes -1, the same
    // sign rowOfKey gives.
    const auto located = [](grid::GridView *g, int id) { return g->locate(id) ? g->currentRow() : -1; };
    const Chooser choosers[] = {
        {"the kinds of object", [] { return std::make_unique<TfrmVidObjF>(); },
         [](QDialog *d) { return static_cast<QAbstractItemView *>(static_cast<TfrmVidObjF *>(d)->table); },
         [&](QDialog *d) { return static_cast<TfrmVidObjF *>(d)->model->rowOfKey(kind); },
         [](QDialog *d) { return static_cast<TfrmVidObjF *>(d)->chosenId; }, kind},
        {"the streets",
         [] {
             // choosing() is called on the concrete type before the form is handed over as a
             // QDialog; the other forms are used just as they were built.
             auto f = std::make_unique<TfrmStreetsF>();
             f->choosing();
             return std::unique_ptr<QDialog>(std::move(f));
         },
         [](QDialog *d) { return static_cast<QAbstractItemView *>(static_cast<TfrmStreetsF *>(d)->table); },
         [&](QDialog *d) { return static_cast<TfrmStreetsF *>(d)->model->rowOfKey(street); },
         [](QDialog *d) { return static_cast<TfrmStreetsF *>(d)->chosenId; }, street},
        {"the objects", [] { return std::make_unique<TfrmGetMobjF>(); },
         [&](QDialog *d) { return table(static_cast<TfrmGetMobjF *>(d)->grid); },
         [&](QDialog *d) { return located(static_cast<TfrmGetMobjF *>(d)->grid, object); },
         [](QDialog *d) { return static_cast<TfrmGetMobjF *>(d)->result(); }, object},
        {"the operators", [] { return std::make_unique<TfrmRegOManF>(); },
         [&](QDialog *d) { return table(static_cast<TfrmRegOManF *>(d)->grid); },
         [&](QDialog *d) { return located(static_cast<TfrmRegOManF *>(d)->grid, oman); },
         [](QDialog *d) { return static_cast<TfrmRegOManF *>(d)->result(); }, oman},
        {"the operator's representatives", [oman] { return std::make_unique<TfrmManPerOmanF>(oman, QString(), 0); },
         [&](QDialog *d) { return table(static_cast<TfrmManPerOmanF *>(d)->grid); },
         [&](QDialog *d) { return located(static_cast<TfrmManPerOmanF *>(d)->grid, manager); },
         [](QDialog *d) { return static_cast<TfrmManPerOmanF *>(d)->result(); }, manager},
    };
    for (const Chooser &c : choosers) {
        for (const bool byEnter : {false, true}) {
            // A new form for each way of choosing, since the first choice closes it: five choosers
            // and two ways give ten rounds. The pointer keeps the closed form alive until its
            // result has been read.
            const std::unique_ptr<QDialog> form = c.open();
            form->show();
            QAbstractItemView *list = c.list(form.get());
            const int row = c.row(form.get());
            ASSERT_GE(row, 0) << c.what;
            // The key is sent to the list and acts on its current row, so the focus and the
            // current index are set first.
            list->setFocus();
            list->setCurrentIndex(list->model()->index(row, 0));
            if (byEnter)
                QTest::keyClick(list, Qt::Key_Return);
            else
                doubleClickRow(list, row);
            // Closing with Accepted and reporting the right id are checked apart, because a form
            // could close properly and still name another row.
            EXPECT_EQ(form->result(), QDialog::Accepted) << c.what << (byEnter ? ", Enter" : ", double click");
            EXPECT_EQ(c.chosen(form.get()), c.expected) << c.what << (byEnter ? ", Enter" : ", double click");
        }
    }

    // Nothing went wrong on the way: the only questions were the two the issue asks.
    EXPECT_EQ(ui.texts(), (QStringList{QStringLiteral("Моля потвърдете генерирането на пореден номер за вида документ"),
                                       QStringLiteral("Моля потвърдете издаването на документа")}));
}
