/*
 * Shows one issued document as a list of sections beside the lines of the chosen one, and opens
 * the editors, prints, notes and letters that belong to it. The document row is read into m_doc,
 * and the title, sections and commands take their references from it through doc(). Picking a
 * section leads to showSection, which reads that section's data; activating it in edit mode runs
 * the matching editor and then reloads document, title and lines, in that order. Reads of the
 * document and its sections run inside guarded, so a failure there leaves the window open.
 */
#include "frm_docs.h"

#include "audit/frm_audit_log.h"
#include "annual/annual.h"
#include "auth/access.h"
#include "data/datam.h"
#include "documents.h"
#include "letters/letters.h"
#include "objects/objects.h"
#include "operators/operators.h"
#include "report/band_source.h"
#include "report/print_text.h"
#include "report/printed_columns.h"
#include "report/rtf_report.h"
#include "requests/requests.h"
#include "requests/section_list.h"
#include "ui/changed_record.h"
#include "ui/form_pieces.h"
#include "ui/interaction.h"
#include "ui/print_choice.h"
#include "ui/text_viewer.h"
#include "util/messages.h"

#include <QApplication>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QSplitter>
#include <QStyle>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

using reqsection::SectionRow;

// The position in this table is the row number that selectSection, showSection and editSection
// work with. A section added, removed or moved here needs the same change in the Section values
// and in both switches, or a title would open another section's lines.
const SectionRow kSections[] = {
    {"Документ", "Данни за издаден документ"},
    {"Лице извършващо дейността", "Данни за стопански субект,физически лица, представителство"},
    {"Представляващ", "Търговско представителство"},
    {"Обекти към документа", "Данни за обекта подлежащ за дейността"},
    {"Приложени документи", "Списък на приложени документи към заявлението"},
    {"Заявления и молби", "Приложени входящи документи"},
    {"Санкции и нарушения", "Санкции и нарушения за документа"},
    {"Платени такси", "Такси за издаване на документ"},
    {"Платени суми ", "Суми дължими-платени за документа"},
};

const QString kNoRequest = QStringLiteral("Не са въведени данни за вх.документ");

// The wait cursor while a section is read, restored however the reading ends.
class WaitCursor
{
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

} // namespace

TfrmDocsF::TfrmDocsF(int docId, QWidget *parent) : TfrmDocsF(docId, Mode::Edit, parent) {}

TfrmDocsF::TfrmDocsF(int docId, Mode mode, QWidget *parent)
    : QDialog(parent), m_store(Datam->db), m_requests(Datam->db), m_docId(docId), m_mode(mode)
{
    setWindowTitle(QStringLiteral("Документ от регистъра"));
    auto *layout = new QVBoxLayout(this);

    auto *bar = new QToolBar(this);
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    tbExit = bar->addAction(style()->standardIcon(QStyle::SP_DialogCloseButton), QStringLiteral("Изход"));
    tbPrint = bar->addAction(style()->standardIcon(QStyle::SP_FileIcon), QStringLiteral("Печат"));
    auto *printMenu = new QMenu(this);
    miTemporary = printMenu->addAction(QStringLiteral("Временно Удостоверение за алкохол"));
    miTemplate = printMenu->addAction(QStringLiteral("Избор на друг шаблон за документ"));
    tbPrint->setMenu(printMenu);
    // With this popup mode a click on the button itself prints, and only its arrow opens the menu
    // with the other two choices. The cast guards against a toolbar widget of another type.
    if (auto *button = qobject_cast<QToolButton *>(bar->widgetForAction(tbPrint)))
        button->setPopupMode(QToolButton::MenuButtonPopup);
    const PrintChoice choice = addPrintChoice(bar, this, [this](report::Delivery d) { printDocument(DocPrintCommand::Document, d); });
    tbPrintPdf = choice.pdf;
    tbPrintPrinter = choice.printer;
    tbPrint2 = bar->addAction(style()->standardIcon(QStyle::SP_FileDialogContentsView), QStringLiteral("Печат II"));
    tbPrint2->setToolTip(QStringLiteral("Печат на документ за включване на допълнителен обект към лицензия"));
    tbPrint3 = bar->addAction(style()->standardIcon(QStyle::SP_FileDialogListView), QStringLiteral("Печат III"));
    tbNotes = bar->addAction(style()->standardIcon(QStyle::SP_FileDialogDetailedView), QStringLiteral("Бележки"));
    tbMail = bar->addAction(style()->standardIcon(QStyle::SP_ArrowForward), QStringLiteral("Писма"));
    tbFinish = bar->addAction(style()->standardIcon(QStyle::SP_DialogApplyButton), QStringLiteral("Добре"));
    tbFinish->setToolTip(QStringLiteral("Приключване на входящ документ"));
    tbGrid = bar->addAction(style()->standardIcon(QStyle::SP_FileDialogInfoView), QStringLiteral("Таблица"));
    // The document's history: its own changes, its objects', sums', payments' and sanctions'.
    tbHistory = bar->addAction(style()->standardIcon(QStyle::SP_FileDialogInfoView), QStringLiteral("История"));
    tbHistory->setToolTip(QStringLiteral("Кой и кога е променял документа (журнал на промените)"));
    tbHistory->setVisible(MaySeeHistory());
    tbHistory->setEnabled(m_docId > 0);
    layout->addWidget(bar);

    lblTitle = new QLabel(this);
    QFont bold = lblTitle->font();
    bold.setBold(true);
    lblTitle->setFont(bold);
    lblTitle->setAlignment(Qt::AlignCenter);
    layout->addWidget(lblTitle);

    layout->addWidget(reqsection::buildSectionPanes(this, {std::begin(kSections), std::end(kSections)}, LvMain, LV), 1);
    resize(1000, 600);

    connect(tbExit, &QAction::triggered, this, &QDialog::reject);
    connect(tbPrint, &QAction::triggered, this, [this] { printDocument(DocPrintCommand::Document); });
    connect(miTemporary, &QAction::triggered, this, [this] { printDocument(DocPrintCommand::TemporaryCertificate); });
    connect(miTemplate, &QAction::triggered, this, &TfrmDocsF::miTemplateClick);
    connect(tbPrint2, &QAction::triggered, this, [this] { printAnnex(); });
    connect(tbPrint3, &QAction::triggered, this, &TfrmDocsF::tbPrint3Click);
    connect(tbNotes, &QAction::triggered, this, &TfrmDocsF::tbNotesClick);
    connect(tbMail, &QAction::triggered, this, &TfrmDocsF::tbMailClick);
    connect(tbFinish, &QAction::triggered, this, &TfrmDocsF::tbFinishClick);
    connect(tbGrid, &QAction::triggered, this, [this] { LV->setShowGrid(!LV->showGrid()); });
    connect(tbHistory, &QAction::triggered, this, [this] {
        ShowRecordHistory(QStringLiteral("DOCS"), QString::number(m_docId), lblTitle->text(), this);
    });
    // Must be in place before selectSection below, which relies on this signal to show the first
    // section.
    connect(LvMain, &QTreeWidget::currentItemChanged, this, &TfrmDocsF::LvMainChange);
    connect(LvMain, &QTreeWidget::itemActivated, this, &TfrmDocsF::LvMainDblClick);

    if (m_mode == Mode::Information) {
        setWindowTitle(QStringLiteral("Информация за документ от регистъра"));
        // What remains is exit, grid, history and the listing of the shown section, which takes
        // over the plain print caption as the one print command left.
        for (QAction *a : {tbPrint, tbPrintPdf, tbPrintPrinter, tbPrint2, tbNotes, tbMail, tbFinish})
            a->setVisible(false);
        tbPrint3->setText(QStringLiteral("Печат"));
    }

    // The order matters: the title and the first section both read m_doc, which loadDocument
    // fills.
    loadDocument();
    showTitle();
    selectSection(DocumentRow);
}

void TfrmDocsF::loadDocument()
{
    std::optional<IssuedDocRow> found;
    guarded([&] { found = m_store.document(m_docId); });
    // Assigned even when the read failed, so m_doc is then empty and no earlier document's values
    // are shown as current.
    m_doc = found;
}

const IssuedDocRow &TfrmDocsF::doc() const
{
    // An empty row stands in when nothing is loaded, so callers can read fields without testing
    // m_doc first. Otherwise the returned reference points into m_doc, so values have to be taken
    // again after loadDocument.
    static const IssuedDocRow none;
    return m_doc ? *m_doc : none;
}

void TfrmDocsF::showTitle()
{
    // The three-argument arg fills all places in one pass, so a percent sign and digit inside a
    // stored number is not taken for another place.
    lblTitle->setText(QStringLiteral("Документ N:%1/%2 - %3")
                          .arg(doc().docNum.trimmed(), doc().docDate.trimmed(), doc().kindName.trimmed()));
}

void TfrmDocsF::selectSection(Section section)
{
    QTreeWidgetItem *item = LvMain->topLevelItem(section);
    // Selecting the row that is already current sends no change signal, so its section is drawn
    // directly.
    if (LvMain->currentItem() == item)
        showSection(section);
    else
        LvMain->setCurrentItem(item);
}

void TfrmDocsF::LvMainChange()
{
    const int row = LvMain->currentItem() ? LvMain->indexOfTopLevelItem(LvMain->currentItem()) : -1;
    if (row >= 0)
        showSection(row);
}

std::optional<RequestRecord> TfrmDocsF::requestOfDoc(const QString &missingText)
{
    // Two kinds of absence differ: a document with no application reference yields nothing
    // silently, while a reference to an application that cannot be found shows the caller's text.
    // Exceptions from load pass on to guarded in showSection.
    const std::optional<int> runiq = doc().runiq;
    if (!runiq)
        return std::nullopt;
    std::optional<RequestRecord> request = m_requests.load(*runiq);
    if (!request)
        ShowError(missingText);
    return request;
}

void TfrmDocsF::showSection(int row)
{
    WaitCursor wait;
    guarded([&] {
        switch (row) {
        case DocumentRow:
            showLines(docsection::documentLines(m_doc, m_doc ? m_store.verifyCode(m_docId) : QString()), false);
            break;
        case OperatorRow: {
            // A section the document has no reference for says so; it never keeps another section's lines.
            const std::optional<int> id = doc().operatorId;
            showLines(reqsection::operatorLines(id ? m_requests.operatorRow(*id) : std::nullopt), false);
            break;
        }
        case ManagerRow: {
            const std::optional<int> id = doc().managerId;
            showLines(reqsection::applicantLines(id ? m_requests.managerRow(*id) : std::nullopt), false);
            break;
        }
        case ObjectsRow: {
            const std::optional<int> id = doc().mobjId;
            showLines(docsection::objectLines(id ? m_requests.objectRow(*id) : std::nullopt,
                                              m_store.moreObjects(m_docId), m_mode == Mode::Edit),
                      false);
            break;
        }
        case AttachedRow: {
            // Emptied first, because requestOfDoc may return nothing or the read may throw, and
            // the previous section's lines would otherwise stay under this title.
            showLines({}, true);
            // An application with a kind is read by id and kind; one without falls back on
            // attachedDocsAsStored, which takes the id alone.
            if (const std::optional<RequestRecord> r = requestOfDoc(kNoRequest))
                showLines(reqsection::attachedDocLines(r->kind ? m_requests.attachedDocs(r->runiq, *r->kind)
                                                                : m_requests.attachedDocsAsStored(r->runiq)),
                          true);
            break;
        }
        case RequestsRow: {
            showLines({}, false);
            if (const std::optional<RequestRecord> r = requestOfDoc(kNoRequest)) {
                QList<RequestRecord> others = m_requests.requestsOfDoc(m_docId);
                // The document's own application is the first block, not one of the others.
                others.removeIf([&](const RequestRecord &o) { return o.runiq == r->runiq; });
                showLines(docsection::requestLines(*r, others), false);
            }
            break;
        }
        case SanctionsRow:
            showLines(docsection::sanctionLines(m_store.sanctions(m_docId)), false);
            break;
        case FeesRow: {
            showLines({}, false);
            if (const std::optional<RequestRecord> r = requestOfDoc(QStringLiteral("Не са въведени данни ")))
                showLines(docsection::feeLines(m_requests.fees(r->runiq)), false);
            break;
        }
        case DutiesRow:
            showLines(docsection::dutyLines(m_store.duties(m_docId)), false);
            break;
        default:
            break;
        }
    });
}

void TfrmDocsF::showLines(const QList<docsection::Line> &lines, bool documents)
{
    reqsection::fillSectionList(LV, lines, documents);
}

QList<QStringList> TfrmDocsF::shownLines() const
{
    return reqsection::sectionListText(LV);
}

void TfrmDocsF::LvMainDblClick()
{
    // With nothing selected the first section is only selected and shown; a second activation is
    // needed to edit it.
    if (!LvMain->currentItem()) {
        LvMain->setCurrentItem(LvMain->topLevelItem(0));
        return;
    }
    if (AccessDenied(1))
        return;
    const int row = LvMain->indexOfTopLevelItem(LvMain->currentItem());
    if (m_mode == Mode::Information) {
        showSection(row); // nothing is edited here
        return;
    }
    editSection(row);
    // The editors' results are not looked at, so the document is reloaded even after a cancelled
    // one. An edit can change the number, date or references, so the title and the section follow
    // the reload.
    loadDocument();
    showTitle();
    showSection(row);
}

// Opens the editor for a section. Where the editor needs an operator or application reference and
// the document has none, nothing opens; the object editor opens anyway, with 0 in its place.
void TfrmDocsF::editSection(int row)
{
    switch (row) {
    case DocumentRow:
        EditDoc(m_docId);
        break;
    case OperatorRow:
        if (const std::optional<int> oman = doc().operatorId)
            ShowDocOman(m_docId, *oman);
        break;
    case ManagerRow:
        editManager();
        break;
    case ObjectsRow:
        TakeDocObj(m_docId, doc().mobjId.value_or(0));
        break;
    case AttachedRow:
        if (const std::optional<int> runiq = doc().runiq)
            MakeAttach(*runiq);
        break;
    case RequestsRow:
        if (const std::optional<int> runiq = doc().runiq)
            EditRequestNumber(*runiq);
        break;
    case SanctionsRow:
        ShowSanctions(m_docId);
        break;
    case FeesRow:
        if (const std::optional<int> runiq = doc().runiq)
            AttachedTaxes(*runiq);
        break;
    case DutiesRow:
        ShowPayments(m_docId);
        break;
    default:
        break;
    }
}

void TfrmDocsF::editManager()
{
    const int oman = doc().operatorId.value_or(0);
    // An unset operator and a stored 0 are treated alike: representatives are chosen for a given
    // operator, so one has to be set first.
    if (oman == 0) {
        ShowWarning(QStringLiteral("Първо изберете стопанския субект [фирма] извършваща дейността! След това изберете "
                                   "лицето което я представлява, като заявител"));
        return;
    }
    const std::optional<int> chosen = ChooseManPerOman(oman, QString(), doc().managerId.value_or(0));
    if (chosen && *chosen > 0)
        guarded([&] { m_store.setManager(m_docId, *chosen); },
                QStringLiteral("Грешка при въвеждане на представител на Стопански субект\n"));
}

// Prints the document through an RTF template and returns the path of the written file. The path
// stays empty when no template is known, when the run does not complete or when something throws
// inside guarded.
QString TfrmDocsF::printDocument(DocPrintCommand command, report::Delivery delivery)
{
    if (m_template.isEmpty())
        m_template = DocTemplate(doc().kind, command);
    if (m_template.isEmpty())
        return {}; // a kind without a template prints nothing
    QString written;
    guarded([&] {
        // A template chosen by hand is a full path: it is looked for in its own folder.
        const QFileInfo chosen(m_template);
        // An absolute path marks a template chosen by hand. For D:/forms/a.rtf the report gets the
        // name a.rtf and the folder D:/forms; a bare name is looked for in m_templateDirs, or
        // where the report looks by itself when that list is empty.
        const bool byHand = chosen.isAbsolute();
        // What is printed is what is stored now.
        loadDocument();
        report::RtfReport run(byHand ? chosen.fileName() : m_template,
                              report::documentFileName(doc().kindName, doc().docNum, printtext::date(doc().docDate)),
                              report::TemplatePurpose::GenerateDocument);
        run.setDelivery(delivery);
        if (byHand)
            run.setTemplateDirectories({chosen.absolutePath()});
        else if (!m_templateDirs.isEmpty())
            run.setTemplateDirectories(m_templateDirs);
        run.variables() = DocVariables(ReadDocPrintData(Datam->db, Datam->OwnerOptions, m_doc));
        if (run.execute(this))
            written = run.outputPath();
    });
    return written;
}

// Prints the further objects as an annex, one band row for each. Objects are read at the time of
// printing, while kind, number and date come from m_doc as last loaded.
QString TfrmDocsF::printAnnex(report::Delivery delivery)
{
    QString written;
    guarded([&] {
        const QList<DocObjectRow> objects = m_store.moreObjects(m_docId);
        if (objects.isEmpty()) {
            ShowWarning(QStringLiteral("Липсват въведени данни за допълнителни обекти към документа! В този случай "
                                       "не мога да генерирам справка"));
            return;
        }
        report::RtfReport run(kAnnexTemplate,
                              report::documentFileName(QStringLiteral("Приложение към ") + doc().kindName, doc().docNum,
                                                       printtext::date(doc().docDate)),
                              report::TemplatePurpose::GenerateDocument);
        run.setDelivery(delivery);
        if (!m_templateDirs.isEmpty())
            run.setTemplateDirectories(m_templateDirs);
        // Asked after the directories are set, since they decide where the template is found, and
        // before rows are gathered for a report that could not run.
        if (run.templatePath().isEmpty()) {
            ShowWarning(QStringLiteral("Липсва в текущата директория файл-шаблон [WlaPr.rtf] за печат на приложението"));
            return;
        }
        // Names and values are paired by position, so moreObjectColumns and moreObjectValues must
        // keep the same order. addPrintedColumns is given both lists together for the same reason.
        QStringList columns = DocCardStore::moreObjectColumns();
        QList<QVariantList> rows;
        for (const DocObjectRow &o : objects)
            rows << DocCardStore::moreObjectValues(o);
        report::addPrintedColumns(columns, rows);
        report::RowsBand band(columns, rows);
        run.variables() = AnnexVariables(m_doc, m_requests.municipality());
        // The report is handed a pointer to the local band, which therefore has to live until
        // execute has returned.
        run.setBands({&band});
        if (run.execute(this))
            written = run.outputPath();
    });
    return written;
}

void TfrmDocsF::miTemplateClick()
{
    Interaction::FileRequest request;
    request.title = QStringLiteral("Избор на друг шаблон за документ");
    request.directory = report::templates::choosingDirectory();
    request.filter = QStringLiteral("Шаблон за изходящ док. (*.Rtf *.rtf)");
    // The absolute path stored below is what lets printDocument recognise a chosen file.
    // Cancelling returns an empty name and keeps the present template; nothing is printed until a
    // print command is used.
    const QString file = Interaction::current().chooseOpenFile(this, request);
    if (!file.isEmpty())
        m_template = QFileInfo(file).absoluteFilePath();
}

void TfrmDocsF::tbPrint3Click()
{
    ShowListAsText(*LV);
}

void TfrmDocsF::tbNotesClick()
{
    if (!doc().id)
        return;
    // Written and committed at once: no lock is left for the next edit to wait on.
    EditStoredText(
        QStringLiteral("Бележки"), QStringLiteral("Не намирам въведени бележки за документа"),
        [&]() -> std::optional<StoredText> {
            // The version read with the notes goes back to setNotes beside the edited text, so the
            // store learns which state the edit started from.
            const std::optional<DocNotes> n = m_store.notes(m_docId);
            return n ? std::optional<StoredText>(StoredText{n->notes, n->version}) : std::nullopt;
        },
        [&](const StoredText &edited) { m_store.setNotes({m_docId, edited.text, edited.version}); },
        QStringLiteral("Грешка при записване на бележките за документа\n"));
}

void TfrmDocsF::tbMailClick()
{
    // An unset reference ends quietly, whereas a stored 0 or negative one is reported to the
    // clerk; tbFinishClick makes the same distinction.
    const std::optional<int> runiq = doc().runiq;
    if (!runiq)
        return;
    if (*runiq <= 0) {
        ShowWarning(QStringLiteral("Не е въведено заявление за този документ"));
        return;
    }
    ShowMailMe(*runiq);
}

void TfrmDocsF::tbFinishClick()
{
    const std::optional<int> runiq = doc().runiq;
    if (!runiq)
        return;
    if (*runiq <= 0) {
        ShowWarning(QStringLiteral("Липсва заведен входящ документ за документа"));
        return;
    }
    std::optional<QVariant> status;
    // Four outcomes end here with no message of this method's own: a failed read, no status
    // returned, an invalid value and a null one. A null must not reach toInt, which would turn it
    // into 0 and let it pass as unfinished.
    if (!guarded([&] { status = m_store.requestStatus(*runiq); }) || !status || !status->isValid()
        || status->isNull())
        return;
    if (status->toInt() > 0) {
        ShowWarning(QStringLiteral("Входящият документ е приключен вече"));
        return;
    }
    if (!Confirm(QStringLiteral("Потвърдете приключването на входящия документ"), ConfirmDefault::Yes))
        return;
    // The status checked above may be out of date by the time the clerk answers, so finishRequest
    // reports its own result and the message follows that, not the earlier read.
    FinishResult result = FinishResult::Missing;
    if (!guarded([&] { result = m_store.finishRequest(*runiq); }))
        return;
    switch (result) {
    case FinishResult::Finished:
        ShowInfo(QStringLiteral("Входящият документ е приключен"));
        break;
    case FinishResult::AlreadyFinished: // by another station since the question
        ShowWarning(QStringLiteral("Входящият документ е приключен вече"));
        break;
    case FinishResult::Missing:
        ShowWarning(QStringLiteral("Липсва заведен входящ документ за документа"));
        break;
    }
}

void ShowDocInfo(int docId)
{
    TfrmDocsInfoF form(docId, QApplication::activeWindow());
    form.exec();
}

void ShowDocCard(int docId)
{
    TfrmDocsF form(docId, QApplication::activeWindow());
    form.exec();
}
