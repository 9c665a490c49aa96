/*
 * Shows one request as a card: sections on the left in LvMain, the lines of the current section on
 * the right in LV. The constructor builds the widgets for its variant, connects them, and then
 * loads the request into m_request, which the section, edit and print handlers read. Selecting a
 * section reads its rows from the store and fills LV. Activating one opens the matching editor,
 * after which the request is loaded again and the header, gap marks and section are refreshed. A
 * request that cannot be loaded leaves m_request empty, and the handlers then return early.
 */
#include "frm_req_kind_0.h"

#include "audit/frm_audit_log.h"
#include "auth/access.h"
#include "data/datam.h"
#include "incoming.h"
#include "objects/objects.h"
#include "operators/operators.h"
#include "report/print_text.h"
#include "report/rtf_report.h"
#include "request_gaps.h"
#include "request_print.h"
#include "requests/requests.h"
#include "requests/section_list.h"
#include "ui/form_pieces.h"
#include "ui/print_choice.h"
#include "ui/text_viewer.h"
#include "util/messages.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPixmap>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QTableWidget>
#include <QToolButton>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

using reqsection::SectionRow;

// The order is binding: a row's index in LvMain is used as the Section value in showSection and
// editSection, and as the section number for the gap tooltips. Moving a line here without changing
// those would show or edit the wrong data.
const SectionRow kSections[] = {
    {"Лице извършващо дейността", "Фирма на търговско д-во,ЕТ"},
    {"Заявител", "Управител,Изпълнителен д-р,Собственик"},
    {"Обект ", "Данни за обекта подлежащ за дейността"},
    {"Приложени документи", "Списък на приложени документи към заявлението"},
    {"Данни за заявлението", "Заявление - основни данни"},
    {"Платени такси", "Такси платени по заявлението"},
};

} // namespace

TfrmReqKind_0f::TfrmReqKind_0f(int runiq, QWidget *parent)
    : TfrmReqKind_0f(runiq, reqsection::Variant::Entry, parent)
{
}

// The Entry variant gets a toolbar with exit, print and template actions. The others open
// maximized, with a row of buttons in m_buttons and a status bar holding the grid and text
// actions.
TfrmReqKind_0f::TfrmReqKind_0f(int runiq, reqsection::Variant variant, QWidget *parent)
    : QDialog(parent), m_store(Datam->db), m_variant(variant), m_runiq(runiq)
{
    const bool entry = variant == reqsection::Variant::Entry;
    setWindowTitle(variant == reqsection::Variant::Processing ? QStringLiteral("Издаване на документ ")
                                                              : QStringLiteral("Входящ документ"));
    auto *layout = new QVBoxLayout(this);

    if (entry) {
        auto *bar = new QToolBar(this);
        bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        tbExit = bar->addAction(style()->standardIcon(QStyle::SP_DialogCloseButton), QStringLiteral("Изход"));
        tbPrintRequest = bar->addAction(style()->standardIcon(QStyle::SP_FileIcon), QStringLiteral("Печат"));
        const PrintChoice choice = addPrintChoice(bar, this, [this](report::Delivery d) { tbPrintRequestClick(d); });
        tbPrintPdf = choice.pdf;
        tbPrintPrinter = choice.printer;
        tbGrid = bar->addAction(style()->standardIcon(QStyle::SP_FileDialogDetailedView), QStringLiteral("Таблица"));
        tbPrint2 = bar->addAction(style()->standardIcon(QStyle::SP_FileDialogContentsView), QStringLiteral("Печат II"));
        tbTemplates = bar->addAction(style()->standardIcon(QStyle::SP_DirIcon), QStringLiteral("Макети"));
        layout->addWidget(bar);
    } else {
        // The two actions are needed without a toolbar too: they are connected below for every
        // variant, and the status bar buttons take them as their default actions.
        tbGrid = new QAction(style()->standardIcon(QStyle::SP_FileDialogDetailedView), QStringLiteral("Таблица"), this);
        tbPrint2 = new QAction(style()->standardIcon(QStyle::SP_FileDialogContentsView), QStringLiteral("Печат II"), this);
    }

    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Вх.N:/Дата"), this));
    lblR_IN = new QLabel(this);
    top->addWidget(lblR_IN);
    top->addStretch();
    auto *title = new QLabel(variant == reqsection::Variant::Processing ? QStringLiteral("ИЗДАВАНЕ НА ДОКУМЕНТ")
                                                                       : QStringLiteral("ВХОДЯЩ ДОКУМЕНТ"),
                             this);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    top->addWidget(title);
    top->addStretch();
    lblReqKind = new QLabel(this);
    top->addWidget(lblReqKind);
    layout->addLayout(top);

    // LvMain and LV are handed over here, so this has to come before the connects that use them.
    layout->addWidget(reqsection::buildSectionPanes(this, {std::begin(kSections), std::end(kSections)}, LvMain, LV), 1);
    resize(980, 560);

    if (entry) {
        connect(tbExit, &QAction::triggered, this, &QDialog::reject);
        connect(tbPrintRequest, &QAction::triggered, this, [this] { tbPrintRequestClick(); });
        connect(tbTemplates, &QAction::triggered, this, [] { ShowRequestKinds(); });
    } else {
        m_buttons = new QHBoxLayout;
        layout->addLayout(m_buttons);
        auto *status = new QStatusBar(this);
        status->setSizeGripEnabled(false);
        sbGrid = new QToolButton(status);
        sbGrid->setDefaultAction(tbGrid);
        sbPrint2 = new QToolButton(status);
        sbPrint2->setDefaultAction(tbPrint2);
        status->addWidget(sbGrid);
        status->addWidget(sbPrint2);
        layout->addWidget(status);
        setWindowState(windowState() | Qt::WindowMaximized);
    }
    connect(tbGrid, &QAction::triggered, this, [this] { LV->setShowGrid(!LV->showGrid()); });
    connect(tbPrint2, &QAction::triggered, this, &TfrmReqKind_0f::tbPrint2Click);
    // Connected before the request is loaded, because selectSection relies on this signal to fill
    // LV for the first section.
    connect(LvMain, &QTreeWidget::currentItemChanged, this, &TfrmReqKind_0f::LvMainChange);
    connect(LvMain, &QTreeWidget::itemActivated, this, &TfrmReqKind_0f::LvMainDblClick);

    // Only a loaded request has a header and sections to show. The card opens at the first section
    // with a gap, or at the operator when there is none.
    if (loadRequest()) {
        showHeader();
        selectSection(Section(requestgaps::firstSection(markGaps()).value_or(OperatorRow)));
    }
    // The request's history: its own changes, its documents', fees' and letters'.
    const auto key = [this] { return m_runiq > 0 ? QString::number(m_runiq) : QString(); };
    const auto name = [this] { return QStringLiteral("Входящ документ %1").arg(lblR_IN->text()); };
    if (entry) {
        tbHistory = new QAction(style()->standardIcon(QStyle::SP_FileDialogInfoView), QStringLiteral("История"), this);
        tbHistory->setVisible(MaySeeHistory());
        tbHistory->setEnabled(m_runiq > 0);
        // The toolbar was a local of the block above, so it is looked up again as a child of the
        // dialog.
        findChild<QToolBar *>()->addAction(tbHistory);
        connect(tbHistory, &QAction::triggered, this,
                [this, key, name] { ShowRecordHistory(QStringLiteral("REQUEST"), key(), name(), this); });
    } else {
        AddHistoryButton(m_buttons, QStringLiteral("REQUEST"), key, name, this);
    }
}

int TfrmReqKind_0f::markGaps()
{
    // Stays 0 when the read fails; the loop then clears the earlier marks, and the card remains
    // usable without them.
    int gaps = 0;
    guarded([&] { gaps = requestgaps::read(Datam->db, m_runiq); });
    // The sections the processing will ask for: marked, and the card opens at the first.
    const QIcon warning = style()->standardIcon(QStyle::SP_MessageBoxWarning);
    // The others keep the icon's room, so that the names stay in line.
    QPixmap room(LvMain->iconSize().isValid() ? LvMain->iconSize() : QSize(16, 16));
    room.fill(Qt::transparent);
    // If only row 2 lacks something, it gets the warning and its tooltip, and the other rows get
    // the blank icon. With no gaps at all every row loses its icon, and no room is reserved.
    for (int i = 0; i < LvMain->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = LvMain->topLevelItem(i);
        const QString lacks = requestgaps::sectionToolTip(gaps, i);
        item->setIcon(0, !lacks.isEmpty() ? warning : (gaps ? QIcon(room) : QIcon()));
        item->setToolTip(0, lacks);
    }
    return gaps;
}

bool TfrmReqKind_0f::loadRequest()
{
    // Empty both when the read fails and when there is no such request, so the two cases end in
    // the same message. The result replaces m_request even then, so data from an earlier load is
    // not shown as current.
    std::optional<RequestRecord> r;
    guarded([&] { r = m_store.load(m_runiq); });
    m_request = r;
    if (m_request)
        return true;
    ShowError(QStringLiteral("Грешка при зареждане на данни за вх.документ"));
    // Closes once its event loop runs; the box came first.
    QTimer::singleShot(0, this, &QDialog::reject);
    return false;
}

// Requires a loaded request: m_request is dereferenced without a test, and the callers come here
// only after loadRequest has returned true. The kind's name is left empty when the request has no
// kind or the name cannot be read.
void TfrmReqKind_0f::showHeader()
{
    const RequestRecord &r = *m_request;
    lblR_IN->setText(QStringLiteral("%1/%2").arg(r.number.toString(), r.date.toString(QStringLiteral("dd.MM.yyyy"))));
    QString kindName;
    if (r.kind)
        guarded([&] { kindName = m_store.kindName(*r.kind); });
    lblReqKind->setText(kindName);
}

void TfrmReqKind_0f::selectSection(Section section)
{
    QTreeWidgetItem *item = LvMain->topLevelItem(section);
    // Setting the item that is already current emits no signal, so the section is shown directly
    // in that case. Otherwise the change of item leads to showSection through LvMainChange.
    if (LvMain->currentItem() == item)
        showSection(section);
    else
        LvMain->setCurrentItem(item);
}

void TfrmReqKind_0f::LvMainChange()
{
    // Gives -1 when nothing is current, and also for an item that is not at the top level.
    const int row = LvMain->currentItem() ? LvMain->indexOfTopLevelItem(LvMain->currentItem()) : -1;
    if (row >= 0)
        showSection(row);
}

void TfrmReqKind_0f::showSection(int row)
{
    if (!m_request)
        return;
    const RequestRecord &r = *m_request;
    // Qt keeps override cursors on a stack, so each set needs its restore. Errors from the store
    // end inside guarded, which is why the restore below is reached after a failed read as well.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    guarded([&] {
        switch (row) {
        case OperatorRow:
            // The operator, applicant, object and kind are optional in a request, so each is
            // tested before it is dereferenced.
            if (r.omanagers)
                showLines(reqsection::operatorLines(m_store.operatorRow(*r.omanagers), m_variant), false);
            break;
        case ApplicantRow:
            if (r.manager)
                showLines(reqsection::applicantLines(m_store.managerRow(*r.manager)), false);
            break;
        case ObjectRow:
            if (r.mobjId)
                showLines(reqsection::objectLines(m_store.objectRow(*r.mobjId), m_variant), false);
            break;
        case DocumentsRow:
            // The attached documents depend on the kind as well as on the request. This is the one
            // section that is filled with the documents flag set.
            if (r.kind)
                showLines(reqsection::attachedDocLines(m_store.attachedDocs(r.runiq, *r.kind)), true);
            break;
        case DataRow:
            showLines(reqsection::requestDataLines(r), false);
            break;
        case FeesRow:
            showLines(reqsection::feeLines(m_store.fees(r.runiq)), false);
            break;
        default:
            break;
        }
    });
    QApplication::restoreOverrideCursor();
}

void TfrmReqKind_0f::showLines(const QList<reqsection::Line> &lines, bool documents)
{
    reqsection::fillSectionList(LV, lines, documents);
}

QList<QStringList> TfrmReqKind_0f::shownLines() const
{
    // Taken from the list on screen, not from the database, so it gives the section shown at the
    // moment.
    return reqsection::sectionListText(LV);
}

void TfrmReqKind_0f::LvMainDblClick()
{
    // Without a current section the first one is only selected; editing it takes another
    // activation.
    if (!LvMain->currentItem()) {
        LvMain->setCurrentItem(LvMain->topLevelItem(0));
        return;
    }
    // The access test comes second, so it is not made for a card that has no request.
    if (!m_request || AccessDenied(1))
        return;
    const int row = LvMain->indexOfTopLevelItem(LvMain->currentItem());
    // The information form edits nothing: it only shows the section again.
    if (m_variant != reqsection::Variant::Information)
        editSection(row);
    // Done whether or not something was changed, because editSection reports no result. If the
    // request can no longer be loaded, loadRequest tells the clerk and closes the card.
    if (loadRequest()) {
        showHeader();
        markGaps();
        showSection(row);
    }
}

void TfrmReqKind_0f::editSection(int row)
{
    // A copy, so the values stay the same while the choosers below are open.
    const RequestRecord r = *m_request;
    switch (row) {
    case OperatorRow: {
        const std::optional<int> chosen = ChooseOman(r.omanagers.value_or(0));
        // Nothing is written for a cancelled choice or for an id of 0.
        if (chosen && *chosen > 0)
            guarded([&] { m_store.setOperator(r.runiq, *chosen); },
                    QStringLiteral("Грешка при въвеждане на Стопански субект\n"));
        break;
    }
    case ApplicantRow: {
        // Applicants are chosen among the people of one operator, so that has to be set first. A
        // missing operator and a stored 0 are treated alike, and passing this test is what makes
        // the dereference of r.omanagers below valid.
        if (r.omanagers.value_or(0) == 0) {
            ShowWarning(QStringLiteral("Първо изберете стопанския субект [фирма] извършваща дейността! След това "
                                       "изберете лицето което я представлява, като заявител"));
            break;
        }
        const int current = r.manager.value_or(0);
        // A cancelled choice hands back the applicant it was given (0 when there was none).
        const int chosen = ChooseManPerOman(*r.omanagers, QString(), current).value_or(current);
        // The processing card keeps the applicant unless a real one was chosen.
        const int least = m_variant == reqsection::Variant::Processing ? 1 : 0;
        // If the choice is cancelled with no applicant set, chosen is 0: the processing card
        // compares 0 >= 1 and writes nothing, while the other editing card compares 0 >= 0 and
        // stores 0. If applicant 12 was set, cancelling gives 12 and the same value is written
        // again.
        if (chosen >= least)
            guarded([&] { m_store.setManager(r.runiq, chosen); },
                    QStringLiteral("Грешка при въвеждане на представител на Стопански субект\n"));
        break;
    }
    case ObjectRow: {
        const std::optional<int> chosen = ChooseMobj(r.mobjId.value_or(0));
        if (chosen && *chosen > 0)
            guarded([&] { m_store.setObject(r.runiq, *chosen); },
                    QStringLiteral("Грешка при въвеждане на Туристически обект\n"));
        break;
    }
    // This row and the two after it pass only the request's id. Whatever is changed there reaches
    // the card through the reload in LvMainDblClick.
    case DocumentsRow:
        MakeAttach(r.runiq);
        break;
    case DataRow:
        EditRequestNumber(r.runiq);
        break;
    case FeesRow:
        AttachedTaxes(r.runiq);
        break;
    default:
        break;
    }
}

void TfrmReqKind_0f::tbPrintRequestClick(report::Delivery delivery)
{
    if (!m_request)
        return;
    const RequestRecord &r = *m_request;
    // Chosen by the kind, and tested before any data is read for printing.
    const QString templateName = RequestTemplate(r.kind);
    if (templateName.isEmpty()) {
        ShowWarning(QStringLiteral("Няма шаблон за печат на този входящ документ"));
        return;
    }
    guarded([&] {
        const QString number = r.number.isValid() ? r.number.toString() : QString();
        report::RtfReport run(templateName,
                              report::documentFileName(QStringLiteral("Заявление"), number, printtext::date(r.date)),
                              report::TemplatePurpose::GenerateDocument);
        run.setDelivery(delivery);
        // Without directories of its own, the card leaves the report's template search unchanged.
        if (!m_templateDirs.isEmpty())
            run.setTemplateDirectories(m_templateDirs);
        // The variables have to be filled before execute. Reading them is inside the same guarded
        // call, so a failed read stops the print as well.
        run.variables() = RequestVariables(ReadRequestPrintData(m_store, r));
        run.execute(this);
    });
}

void TfrmReqKind_0f::tbPrint2Click()
{
    ShowListAsText(*LV);
}

void ShowRequestCard(int runiq)
{
    // When loading fails, the constructor has already queued a close; the form is destroyed on
    // leaving this function, and the queued call is dropped with it.
    TfrmReqKind_0f form(runiq, QApplication::activeWindow());
    if (form.isLoaded()) // else the load error was shown, and there is nothing to show
        form.exec();
}
