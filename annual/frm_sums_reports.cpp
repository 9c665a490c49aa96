/*
 * Produces two reports on yearly sums: documents that have none, and documents with the sums due
 * and paid. For each, a small dialog collects the conditions, SumsReportStore turns them into a
 * statement with parameters, and a register form keeps that statement and runs it in RefreshList.
 * The current row of a list feeds the details below the grid and, in the list of duties, a second
 * grid with the payments. Printing takes its rows from the grid's model and its filter line from
 * the editable title, and reads only additional details from the database, within a read
 * transaction.
 */
#include "frm_sums_reports.h"
#include "db/query.h"
#include "sums_report_print.h"

#include "annual.h"
#include "data/datam.h"
#include "grid/grid_model.h"
#include "grid/grid_view.h"
#include "report/band_source.h"
#include "report/print_text.h"
#include "report/rtf_report.h"
#include "ui/form_pieces.h"
#include "ui/print_choice.h"
#include "util/messages.h"
#include "util/numbers_dates.h"
#include "widgets/lookup_combo.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

// Years are not bounded to a decade: the box proposes the current year, whatever it is.
QSpinBox *YearBox(QWidget *parent, const QString &suffix = {})
{
    auto *box = new QSpinBox(parent);
    // The range has to come before the value: a QSpinBox starts with 0 to 99 and clamps what it is
    // given, so 2024 would be cut to 99.
    box->setRange(1900, 9999);
    box->setSuffix(suffix);
    box->setValue(QDate::currentDate().year());
    return box;
}

// The title line of a list, centred and editable: what the clerk leaves there is printed.
QTextEdit *TitleStrip(const QString &title, QWidget *parent)
{
    auto *edit = new QTextEdit(parent);
    // Text pasted into the title loses its formatting, in keeping with the plain text that is read
    // back for printing.
    edit->setAcceptRichText(false);
    edit->setPlainText(title);
    // setAlignment works on the paragraphs the selection touches, so everything is selected first
    // to centre a title of several lines as a whole.
    edit->selectAll();
    edit->setAlignment(Qt::AlignCenter);
    // Moving the cursor drops the selection; otherwise the first key pressed in the strip would
    // replace the whole title.
    edit->moveCursor(QTextCursor::Start);
    // Room for about three lines in the current font: a line height of 16 pixels gives 48.
    edit->setFixedHeight(edit->fontMetrics().height() * 3);
    return edit;
}

QString today() { return QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")); }

const QString kDate = QStringLiteral("dd.MM.yyyy");
const QString kMoney = QStringLiteral("##0.00");

} // namespace

// --- TfrmPrepareNoYsF -----------------------------------------------------------

TfrmPrepareNoYsF::TfrmPrepareNoYsF(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Условие за избор"));
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    layout->addLayout(form);
    cbKind = new widgets::LookupCombo(this);
    edYear = YearBox(this);
    form->addRow(QStringLiteral("Вид документ"), cbKind);
    form->addRow(QStringLiteral("Издадени от"), edYear);
    layout->addLayout(OkExitRow(btnOk, btnExit, QStringLiteral("Добре"), this));
    connect(btnOk, &QPushButton::clicked, this, &TfrmPrepareNoYsF::btnOkClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    loadKinds();
}

void TfrmPrepareNoYsF::loadKinds()
{
    guarded([&] {
        cbKind->load(Datam->db, SumsReportStore::kindsStatement(), QStringLiteral("ID"), {QStringLiteral("NAME")});
    });
    // Clears the choice after every load, so the kind has to be picked again for each report;
    // btnOkClick does nothing until that is done.
    cbKind->setKeyValue(QVariant());
}

void TfrmPrepareNoYsF::btnOkClick()
{
    const QVariant kind = cbKind->keyValue();
    // A year is always present in its box, so the kind is the one condition that can be lacking.
    if (!kind.isValid())
        return;
    // The title becomes the starting text of the editable strip above the list. The shown name is
    // trimmed so that padding does not open a gap before the words that follow it.
    const QString title =
        QStringLiteral("Вид документи: %1 издадени от %2").arg(cbKind->shownText().trimmed()).arg(edYear->value());
    // The key, the year and the title are all taken before loadKinds clears the choice. The dialog
    // is not closed here, so another kind or year can be asked for straight away.
    ShowDocsFreeSumi(SumsReportStore::docsWithoutSums(edYear->value(), kind.toInt()), title);
    loadKinds();
}

// --- TfrmDocs_Free_SumiF --------------------------------------------------------

TfrmDocs_Free_SumiF::TfrmDocs_Free_SumiF(ReportStatement statement, const QString &title, QWidget *parent)
    : RegisterForm(QStringLiteral("Документи без дължими годишни суми"), parent, QStringLiteral("RID"), GridAt::Later)
    , m_store(Datam->db)
    , m_statement(std::move(statement))
{
    sbPrint = AddAction(m_bar, QStringLiteral("Печат"));
    // The choice offers delivery as PDF or to a printer, and both actions end in the same
    // sbPrintClick with a different argument. The plain print action further down calls it with
    // the default delivery.
    const PrintChoice choice = addPrintChoice(m_bar, this, [this](report::Delivery d) { sbPrintClick(d); });
    sbPrintPdf = choice.pdf;
    sbPrintPrinter = choice.printer;
    sbFooter = AddAction(m_bar, QStringLiteral("Сума"));
    sbExit = AddAction(m_bar, QStringLiteral("Изход"));
    edTitle = TitleStrip(title, this);
    m_layout->addWidget(edTitle);
    // GridAt::Later keeps the base form from placing the grid itself, so the title strip can come
    // above it. The grid may be configured and connected only after this call.
    addGrid();
    // Wide enough for the list's columns; it still fits a screen of 1024 by 768.
    resize(900, 600);
    using grid::Footer;
    // The first two footer cells are read together: the first holds a fixed caption and the second
    // the number of rows, so a list of 12 documents ends with the caption and 12.
    grid->setColumns({{.field = QStringLiteral("RDOCNUM"), .title = QStringLiteral("Документ N:"), .width = 90,
                       .footer = Footer::Text, .footerText = QStringLiteral("Брой")},
                      {.field = QStringLiteral("RDOCDATE"), .title = QStringLiteral("От дата"), .width = 80,
                       .footer = Footer::Count},
                      {.field = QStringLiteral("RKINDDOCNAME"), .title = QStringLiteral("Вид документ"), .width = 220},
                      {.field = QStringLiteral("RDOCSTATUSNAME"), .title = QStringLiteral("Статус"), .width = 120},
                      {.field = QStringLiteral("RNY"), .title = QStringLiteral("Година"), .width = 50},
                      {.field = QStringLiteral("RDOCTODATE"), .title = QStringLiteral("Валиден до"), .width = 80,
                       .format = kDate},
                      {.field = QStringLiteral("ROMANAGERNAME"), .title = QStringLiteral("Лице"), .width = 220},
                      {.field = QStringLiteral("ROMANAGERDNOM"), .title = QStringLiteral("Дан.N:/Егн/Енч:"), .width = 90},
                      {.field = QStringLiteral("ROMANAGERBULSTAT"), .title = QStringLiteral("Булстат:"), .width = 90}});
    auto *details = new QHBoxLayout;
    auto *gbOman = new QGroupBox(QStringLiteral("Стопански субект извършващ дейността"), this);
    lblOman = new QLabel(gbOman);
    lblOman->setWordWrap(true);
    (new QVBoxLayout(gbOman))->addWidget(lblOman);
    auto *gbMobj = new QGroupBox(QStringLiteral("Обект за извършване на дейността"), this);
    lblMobj = new QLabel(gbMobj);
    lblMobj->setWordWrap(true);
    (new QVBoxLayout(gbMobj))->addWidget(lblMobj);
    details->addWidget(gbOman);
    details->addWidget(gbMobj);
    m_layout->addLayout(details);
    connect(grid, &grid::GridView::currentRowChanged, this, &TfrmDocs_Free_SumiF::gridRowChanged);
    connect(sbPrint, &QAction::triggered, this, [this] { sbPrintClick(); });
    connect(sbFooter, &QAction::triggered, this, [this] { grid->setFooterVisible(!grid->isFooterVisible()); });
    connect(sbExit, &QAction::triggered, this, &QDialog::reject);
    refreshGuarded();
    // Fills the two boxes for the starting row without relying on the read to signal a row change.
    gridRowChanged();
    grid->setFocus();
}

void TfrmDocs_Free_SumiF::RefreshList()
{
    // The statement and its parameters are kept from the constructor, so a refresh repeats the
    // same conditions, whatever the dialog shows by now.
    grid->open(Datam->db, m_statement.sql, m_statement.parameters);
}

void TfrmDocs_Free_SumiF::gridRowChanged()
{
    auto text = [&](const char *field) { return grid->currentValue(QString::fromLatin1(field)).toString().trimmed(); };
    // Empty parts are left out before joining, so no stray commas appear: a name and a Bulstat
    // without a tax number give two parts and one comma.
    QStringList oman;
    for (const QString &part : {text("ROMANAGERNAME"), text("ROMANAGERDNOM"), text("ROMANAGERBULSTAT")})
        if (!part.isEmpty())
            oman << part;
    lblOman->setText(oman.join(QStringLiteral(", ")));
    // Declared outside the guarded read, so a failed read leaves it empty and the label is blanked
    // instead of keeping the object of the previous row. A null object key is passed on as 0.
    QString mobj;
    guarded([&] { mobj = m_store.objectDescription(grid->currentValue(QStringLiteral("RMOBJ_ID")).toInt()); });
    lblMobj->setText(mobj);
}

void TfrmDocs_Free_SumiF::sbPrintClick(report::Delivery delivery)
{
    // The whole run sits inside guarded, so a failure in the template, the database or the output
    // is handled in one place. Leaving the lambda, normally or by an exception, also ends the read
    // transaction.
    guarded([this, delivery] {
        report::RtfReport run(QStringLiteral("nosumi.Rtf"), report::reportFileName(QStringLiteral("Документи без годишни суми")),
                              report::TemplatePurpose::CreateDocument);
        run.setDelivery(delivery);
        run.setVariable(QStringLiteral("cOwner"), Datam->MunicipalityName());
        run.setVariable(QStringLiteral("cTitle"), QStringLiteral("СПРАВКА ЗА НЕВЪВЕДЕНИ ГОДИШНИ ТАКСИ"));
        // Read from the strip at the moment of printing, so the clerk's changes to the title reach
        // the paper.
        run.setVariable(QStringLiteral("cFilter"), edTitle->toPlainText());
        run.setVariable(QStringLiteral("cdate"), today());
        // The rows come from the grid's model instead of a second run of the statement. This
        // variable owns them while the report gets only a plain pointer, so it has to live until
        // execute has returned.
        const auto rows = ShownRows(grid->model());
        run.setVariable(QStringLiteral("cCount"), QString::number(grid->model()->rowCount()));
        // Each document's operator, representative and object, read in one read transaction.
        fb::ReadScope tr(Datam->db);
        PrintPartiesPerRow(run, tr, rows.get(), QStringLiteral("ROMANAGERS"), QStringLiteral("RMANAGER"),
                           QStringLiteral("RMOBJ_ID"));
        // Must stay the last step, after the variables and the details of each row have been given
        // to the report, and while the transaction is still open.
        run.execute(this);
    });
}

// --- TfrmGetYF ------------------------------------------------------------------

TfrmGetYF::TfrmGetYF(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Избор на период"));
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    layout->addLayout(form);
    chKind = new QCheckBox(QStringLiteral("За всички видове издадени документи"), this);
    cbKind = new widgets::LookupCombo(this);
    // Matches the unticked box at the start, since the connection below reacts only to a change of
    // the tick.
    cbKind->setEnabled(false);
    edFrom = YearBox(this, QStringLiteral(" г."));
    edTo = YearBox(this, QStringLiteral(" г."));
    cbStatus = new QComboBox(this);
    // The position in this list is cast straight to DutyStatus, so the order of the entries must
    // follow the values of that type: 0 for all sums, 1 for those due, 2 for those paid. A new
    // entry in the middle would shift the ones after it.
    cbStatus->addItems({QStringLiteral("Всички суми (дължими и платени)"), QStringLiteral("Само дължими суми"),
                        QStringLiteral("Само платени суми")});
    form->addRow(chKind);
    form->addRow(QStringLiteral("Вид документ"), cbKind);
    form->addRow(QStringLiteral("От"), edFrom);
    form->addRow(QStringLiteral("До "), edTo);
    form->addRow(QStringLiteral("Финансов статус"), cbStatus);
    layout->addLayout(OkExitRow(btnOk, btnExit, QStringLiteral("Добре"), this));
    // Ticked means: only the kind chosen.
    connect(chKind, &QCheckBox::toggled, cbKind, &QWidget::setEnabled);
    connect(btnOk, &QPushButton::clicked, this, &TfrmGetYF::btnOkClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    loadKinds();
}

void TfrmGetYF::loadKinds()
{
    guarded([&] {
        cbKind->load(Datam->db, SumsReportStore::kindsStatement(), QStringLiteral("ID"), {QStringLiteral("NAME")});
    });
    // Leaves no kind chosen after a load. With the box ticked, the report then runs without a kind
    // until one is picked.
    cbKind->setKeyValue(QVariant());
}

ReportStatement TfrmGetYF::statement() const
{
    const QVariant kind = cbKind->keyValue();
    // A kind counts only when the box is ticked and something is chosen. A kind picked earlier
    // stays in the disabled combo after the tick is removed, so the tick has to be tested as well;
    // in the other cases -1 is passed.
    const int kindId = chKind->isChecked() && kind.isValid() ? kind.toInt() : -1;
    return SumsReportStore::dutiesOfYears(edFrom->value(), edTo->value(), kindId, DutyStatus(cbStatus->currentIndex()));
}

QString TfrmGetYF::title() const
{
    // Uses the same condition as statement(), so the title names a kind exactly when the statement
    // is given one. The two have to be changed together.
    const QString kindName = chKind->isChecked() && cbKind->keyValue().isValid() ? cbKind->shownText().trimmed() : QString();
    return SumsReportStore::dutiesTitle(edFrom->value(), edTo->value(), kindName,
                                        DutyStatus(qBound(0, cbStatus->currentIndex(), 2)));
}

void TfrmGetYF::btnOkClick()
{
    // Both arguments are built before the call, and loadKinds clears the kind only afterwards. The
    // years, the tick and the status stay as they were for the next report.
    ShowDutiesOfYears(statement(), title());
    loadKinds();
}

// --- TfrmYSf --------------------------------------------------------------------

TfrmYSf::TfrmYSf(ReportStatement statement, const QString &title, QWidget *parent)
    : RegisterForm(QStringLiteral("Документи с финансови суми"), parent, QStringLiteral("RID"), GridAt::Later)
    , m_store(Datam->db)
    , m_statement(std::move(statement))
    , m_title(title)
{
    sbFooter = AddAction(m_bar, QStringLiteral("Сума"));
    sbPreview = AddAction(m_bar, QStringLiteral("Преглед"));
    sbPayments = AddAction(m_bar, QStringLiteral("Плащания"));
    sbExit = AddAction(m_bar, QStringLiteral("Изход"));
    edTitle = TitleStrip(title, this);
    m_layout->addWidget(edTitle);
    // As in the other list, the grid is added by hand so that it lands below the title strip, and
    // it can be used only from here on.
    addGrid();
    resize(900, 600);
    using grid::Footer;
    // The three money columns are summed in the footer, which the sum action shows or hides. The
    // captions go into the group field, while the title field holds a column number.
    grid->setColumns(
        {{.field = QStringLiteral("RNY"), .title = QStringLiteral("1"), .group = QStringLiteral("За година"), .width = 60},
         {.field = QStringLiteral("RSUMATOPAY"), .title = QStringLiteral("2"), .group = QStringLiteral("Дължима сума"),
          .width = 90, .format = kMoney, .footer = Footer::Sum},
         {.field = QStringLiteral("RSUMAPAID"), .title = QStringLiteral("3"), .group = QStringLiteral("Платена сума"),
          .width = 90, .format = kMoney, .footer = Footer::Sum},
         {.field = QStringLiteral("RSUMAREMAINING"), .title = QStringLiteral("4"),
          .group = QStringLiteral("Остатък за плащане"), .width = 90, .format = kMoney, .footer = Footer::Sum},
         {.field = QStringLiteral("VDOCNUM"), .title = QStringLiteral("5"), .group = QStringLiteral("Документ N:"),
          .width = 90},
         {.field = QStringLiteral("VDOCDATE"), .title = QStringLiteral("6"), .group = QStringLiteral("От дата"), .width = 80},
         {.field = QStringLiteral("VKINDDOCNAME"), .title = QStringLiteral("6"), .group = QStringLiteral("Вид документ"),
          .width = 220},
         {.field = QStringLiteral("VDOCSTATUSNAME"), .title = QStringLiteral("7"), .group = QStringLiteral("Статус"),
          .width = 120}});
    auto *below = new QFormLayout;
    lblNotes = new QLabel(this);
    lblName = new QLabel(this);
    lblDnom = new QLabel(this);
    lblBulstat = new QLabel(this);
    btnPrint = new QPushButton(QStringLiteral("Печат"), this);
    below->addRow(QStringLiteral("Бележки за годишната сума"), lblNotes);
    below->addRow(QStringLiteral("Лице:"), lblName);
    below->addRow(QStringLiteral("Дан.N:/Егн/Енч:"), lblDnom);
    below->addRow(QStringLiteral("Булстат:"), lblBulstat);
    auto *printRow = new QHBoxLayout;
    printRow->addWidget(btnPrint);
    // The buttons come back as a list and are told apart by position alone: the first is for PDF
    // and the second for the printer.
    const QList<QPushButton *> choice = printChoiceButtons(this, [this](report::Delivery d) { btnPrintClick(d); });
    btnPrintPdf = choice.value(0);
    btnPrintPrinter = choice.value(1);
    printRow->addWidget(btnPrintPdf);
    printRow->addWidget(btnPrintPrinter);
    printRow->addStretch();
    below->addRow(printRow);
    m_layout->addLayout(below);
    gbPayments = new QGroupBox(QStringLiteral("Платени суми по годишното задължение"), this);
    gridPayments = new grid::GridView(gbPayments);
    gridPayments->setKeyField(QStringLiteral("ID"));
    gridPayments->setColumns(
        {{.field = QStringLiteral("NY"), .title = QStringLiteral("1"), .group = QStringLiteral("За Година"), .width = 60},
         {.field = QStringLiteral("PAIDSUMA"), .title = QStringLiteral("2"), .group = QStringLiteral("Платена сума"),
          .width = 90, .format = kMoney, .footer = Footer::Sum},
         {.field = QStringLiteral("PAIDDOC"), .title = QStringLiteral("3"), .group = QStringLiteral("Платежен док."),
          .width = 120},
         {.field = QStringLiteral("PAIDDATE"), .title = QStringLiteral("4"), .group = QStringLiteral("Дата на плащане"),
          .width = 90, .format = kDate}});
    gridPayments->setFooterVisible(true);
    (new QVBoxLayout(gbPayments))->addWidget(gridPayments);
    // Hidden at the start, but gridRowChanged fills the grid inside all the same, so the payments
    // are already there when the box is opened.
    gbPayments->hide();
    m_layout->addWidget(gbPayments);
    connect(grid, &grid::GridView::currentRowChanged, this, &TfrmYSf::gridRowChanged);
    connect(sbFooter, &QAction::triggered, this, [this] { grid->setFooterVisible(!grid->isFooterVisible()); });
    connect(sbPreview, &QAction::triggered, this, &TfrmYSf::sbPreviewClick);
    // isHidden tells whether the box itself was hidden, whatever the state of its window, so
    // negating it this way gives a dependable toggle.
    connect(sbPayments, &QAction::triggered, this, [this] { gbPayments->setVisible(gbPayments->isHidden()); });
    connect(sbExit, &QAction::triggered, this, &QDialog::reject);
    connect(btnPrint, &QPushButton::clicked, this, [this] { btnPrintClick(); });
    // The legal forms are read once for the life of the window and before the first
    // gridRowChanged, which needs them for the name label. The transaction ends with this block
    // instead of staying open as long as the window.
    guarded([this] {
        fb::ReadScope tr(Datam->db);
        m_legalForms = SumsReportStore::legalForms(tr);
    });
    refreshGuarded();
    gridRowChanged();
    grid->setFocus();
}

void TfrmYSf::RefreshList()
{
    // Repeats the statement the window was opened with; edits in the title strip do not change
    // which rows are read.
    grid->open(Datam->db, m_statement.sql, m_statement.parameters);
}

void TfrmYSf::gridRowChanged()
{
    auto text = [&](const char *field) { return grid->currentValue(QString::fromLatin1(field)).toString().trimmed(); };
    lblNotes->setText(text("RNOTES"));
    // The name goes through the list of legal forms so that a form written twice is not shown
    // twice; the other labels show the trimmed field as it is.
    lblName->setText(printtext::withoutRepeatedLegalForm(text("VOMANAGERNAME"), m_legalForms));
    lblDnom->setText(text("VOMANAGERDNOM"));
    lblBulstat->setText(text("VOMANAGERBULSTAT"));
    const QVariant docId = grid->currentValue(QStringLiteral("RDOCID"));
    const QVariant ny = grid->currentValue(QStringLiteral("RNY"));
    if (docId.isNull())
        return;
    // A row without a year has no payments to look up, and the grid is cleared so that those of
    // the previous row do not remain under it. Passing the null on would ask for year 0.
    if (ny.isNull()) {
        gridPayments->model()->clear();
        return;
    }
    // Read again at every change of row, by document and year together, because one document can
    // appear in the list once for each year.
    guarded([&] {
        gridPayments->open(Datam->db, SumsReportStore::paymentsStatement(),
                           {{QStringLiteral("nDocId"), docId.toInt()}, {QStringLiteral("ny"), ny.toInt()}});
    });
}

void TfrmYSf::sbPreviewClick()
{
    // An empty list stops here with a message instead of opening a preview without rows.
    if (grid->model()->rowCount() == 0) {
        ShowPlainMessage(QStringLiteral("Няма записи за печат"));
        return;
    }
    // Set anew before each preview, so the title as edited by now and today's date are used.
    grid->setHeadingLines({Datam->MunicipalityName(), QString(), QStringLiteral("Годишни суми по издадени документи"),
                           QString(), edTitle->toPlainText()});
    grid->setFootingLines({QString(), QStringLiteral("Дата: ") + today()});
    grid->printPreview();
}

void TfrmYSf::btnPrintClick(report::Delivery delivery)
{
    // A null key means that no row is current, as in an empty list. The row is only tested here:
    // the report covers the rows of the grid's model, not just the current one.
    if (grid->currentValue(QStringLiteral("RID")).isNull())
        return;
    guarded([this, delivery] {
        report::RtfReport run(QStringLiteral("Duties.Rtf"), report::reportFileName(QStringLiteral("Годишни суми по документи")),
                              report::TemplatePurpose::GenerateDocument);
        run.setDelivery(delivery);
        run.setVariable(QStringLiteral("cOwner"), Datam->MunicipalityName());
        run.setVariable(QStringLiteral("cTitle"), QStringLiteral("СПРАВКА ЗА ИЗДАДЕНИ ДОКУМЕНТИ С ДЪЛЖИМИ ГОДИШНИ СУМИ"));
        run.setVariable(QStringLiteral("cFilter"), edTitle->toPlainText());
        run.setVariable(QStringLiteral("cdate"), today());
        // One transaction serves both the legal forms and the description of the objects, so the
        // two come from the same read. It has to stay open until execute is done.
        fb::ReadScope tr(Datam->db);
        // The money fields and the name field are named separately because they need different
        // treatment on paper: the amounts are formatted as money, and the names are matched
        // against the legal forms.
        const auto rows = ShownRows(grid->model(), DutiesMoneyFields(), {QStringLiteral("VOMANAGERNAME")},
                                    SumsReportStore::legalForms(tr));
        SetDutyTotals(run, rows.get());
        DescribeObjectPerRow(run, tr, rows.get(), QStringLiteral("VMOBJ_ID"));
        // These rows are the report's only band. It receives a plain pointer, so rows must outlive
        // execute.
        run.setBands({rows.get()});
        run.execute(this);
    });
}
