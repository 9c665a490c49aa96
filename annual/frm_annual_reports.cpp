/*
 * Builds two printable report dialogs around a grid. The first fills its grid once, in the
 * constructor, from rows the caller hands over; the second asks its store for sums when the OK
 * button is clicked, and empties the grid before it checks the dates. In both, the field names
 * given to setColumns are the link to the data, because setRows passes plain value lists under
 * those same names. Printing refuses an empty grid, sets the heading and footing lines on it and
 * then calls showPrintPreview, so the preview must come last.
 */
#include "frm_annual_reports.h"

#include "data/datam.h"
#include "db/query.h"
#include "grid/grid_model.h"
#include "grid/grid_table.h"
#include "grid/grid_view.h"
#include "ui/form_pieces.h"
#include "ui/wrapping_tool_bar.h"
#include "util/messages.h"
#include "util/numbers_dates.h"
#include "widgets/date_line_edit.h"
#include "widgets/field_checks.h"

#include <QAction>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The currency suffix is part of this pattern, so columns using it show the unit with the amount.
// The paid sums report spells out its own pattern, with a thousands separator and no suffix.
const QString kMoney = QStringLiteral("##0.00 лв.");
const QString kDate = QStringLiteral("dd.MM.yyyy");

// Follows the default locale, so the printed form can differ between stations, unlike the fixed
// kDate pattern. An invalid date gives an empty string.
QString shortDate(const QDate &date)
{
    return QLocale().toString(date, QLocale::ShortFormat);
}


} // namespace

// --- TfrmInfoDutiesF ------------------------------------------------------------

TfrmInfoDutiesF::TfrmInfoDutiesF(const QList<AnnualFeeRow> &rows, QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Информация за годишни такси"));
    auto *layout = new QVBoxLayout(this);
    auto *bar = new WrappingToolBar(this);
    sbPrint = AddAction(bar, QStringLiteral("Печат"));
    sbExit = AddAction(bar, QStringLiteral("Изход"));
    layout->addWidget(bar);
    grid = new grid::GridView(this);
    using grid::Footer;
    // The field names must match the list given to setRows below, otherwise a column has no data
    // to show. The first column has no sum, so its footer cell carries the word for the total
    // instead.
    grid->setColumns({{.field = QStringLiteral("KINDNAME"), .title = QStringLiteral("Вид документ"), .width = 220,
                       .footer = Footer::Text, .footerText = QStringLiteral("Общо")},
                      {.field = QStringLiteral("DOCNUM"), .title = QStringLiteral("Номер"), .width = 80},
                      {.field = QStringLiteral("DOCDATE"), .title = QStringLiteral("Дата"), .width = 80, .format = kDate},
                      {.field = QStringLiteral("NY"), .title = QStringLiteral("Година"), .width = 60},
                      {.field = QStringLiteral("DUE"), .title = QStringLiteral("Дължима сума"), .width = 110,
                       .format = kMoney, .footer = Footer::Sum},
                      {.field = QStringLiteral("PAID"), .title = QStringLiteral("Платена сума"), .width = 110,
                       .format = kMoney, .footer = Footer::Sum},
                      {.field = QStringLiteral("REMAINING"), .title = QStringLiteral("Остатък"), .width = 110,
                       .format = kMoney, .footer = Footer::Sum}});
    // The values go in by position: their order has to follow the name list in setRows. The sums
    // pass through MoneyCents first, so the footer adds amounts already rounded to cents and
    // agrees with the rows above it.
    QList<QVariantList> values;
    for (const AnnualFeeRow &r : rows)
        values.append({r.kindName.left(80), r.docNum, fb::dayOrNull(r.docDate), r.year, MoneyCents(r.due), MoneyCents(r.paid),
                       MoneyCents(r.remaining)});
    grid->model()->setRows({QStringLiteral("KINDNAME"), QStringLiteral("DOCNUM"), QStringLiteral("DOCDATE"),
                            QStringLiteral("NY"), QStringLiteral("DUE"), QStringLiteral("PAID"),
                            QStringLiteral("REMAINING")},
                           values);
    layout->addWidget(grid, 1);
    // The status bar's button of the footer sums.
    auto *status = new QHBoxLayout;
    btnFooter = new QToolButton(this);
    btnFooter->setText(QStringLiteral("Сума"));
    btnFooter->setToolTip(QStringLiteral("Покажи/скрий реда със сумите"));
    status->addWidget(btnFooter);
    status->addStretch(1);
    layout->addLayout(status);

    connect(sbExit, &QAction::triggered, this, &QDialog::reject);
    connect(sbPrint, &QAction::triggered, this, &TfrmInfoDutiesF::sbPrintClick);
    // The state is read back from the grid on each click, so the dialog keeps no flag of its own
    // that could fall out of step.
    connect(btnFooter, &QToolButton::clicked, this, [this] { grid->setFooterVisible(!grid->isFooterVisible()); });
    showPrintPreview = [this] { grid->printPreview(); };
    resize(820, 480);
}

void TfrmInfoDutiesF::sbPrintClick()
{
    // An empty grid ends here, before the heading lines are touched and before a preview opens.
    if (grid->model()->rowCount() == 0) {
        ShowPlainMessage(QStringLiteral("Няма записи за печат"));
        return;
    }
    // The lines are set at each print and not in the constructor, so a window left open past
    // midnight still prints the current day.
    grid->setHeadingLines({Datam->MunicipalityName(), QString(),
                           QStringLiteral("Състояние на год.такси по издадени документи на лице"), QString()});
    grid->setFootingLines({QString(), QStringLiteral("Дата: ") + QDate::currentDate().toString(kDate)});
    showPrintPreview();
}

// --- TfrmShowSumiF --------------------------------------------------------------

TfrmShowSumiF::TfrmShowSumiF(QWidget *parent) : QDialog(parent), m_store(Datam->db)
{
    setWindowTitle(QStringLiteral("Справка за платени суми за период"));
    auto *layout = new QVBoxLayout(this);
    auto *bar = new WrappingToolBar(this);
    sbPrint = AddAction(bar, QStringLiteral("Печат"));
    sbFooter = AddAction(bar, QStringLiteral("Сума"));
    sbFooter->setToolTip(QStringLiteral("Покажи/скрий реда със сумата"));
    layout->addWidget(bar);
    auto *form = new QFormLayout;
    edFrom = new widgets::DateLineEdit(this);
    edTo = new widgets::DateLineEdit(this);
    form->addRow(QStringLiteral("Начална дата"), edFrom);
    form->addRow(QStringLiteral("Крайна дата"), edTo);
    layout->addLayout(form);
    grid = new grid::GridView(this);
    using grid::Footer;
    grid->setColumns({{.field = QStringLiteral("NAME"), .title = QStringLiteral("Вид регистър"), .width = 300,
                       .footer = Footer::Text, .footerText = QStringLiteral("Общо")},
                      {.field = QStringLiteral("NSUMA"), .title = QStringLiteral("Платени"), .width = 130,
                       .format = QStringLiteral("#,##0.00"), .footer = Footer::Sum}});
    layout->addWidget(grid, 1);
    progress = new QProgressBar(this);
    progress->setValue(0);
    layout->addWidget(progress);
    // OkExitRow fills btnOk and btnExit, which are null until then, so the connects to them have
    // to stay below this line.
    layout->addLayout(OkExitRow(btnOk, btnExit, QStringLiteral("Добре"), this));

    connect(btnOk, &QPushButton::clicked, this, &TfrmShowSumiF::btnOkClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    connect(sbPrint, &QAction::triggered, this, &TfrmShowSumiF::sbPrintClick);
    connect(sbFooter, &QAction::triggered, this, [this] { grid->setFooterVisible(!grid->isFooterVisible()); });
    showPrintPreview = [this] { grid->printPreview(); };

    // Both fields start at today, so pressing OK at once asks for the sums of today alone.
    edFrom->setDate(QDate::currentDate());
    edTo->setDate(QDate::currentDate());
    edFrom->setFocus();
    resize(520, 460);
}

void TfrmShowSumiF::btnOkClick()
{
    // The old rows go before the checks. If a date is refused or the read fails, the grid stays
    // empty and printing is refused, instead of leaving the sums of an earlier period under the
    // new dates.
    grid->model()->clear();
    // The typed text is checked first, then the presence of both dates. An entry of passes() names
    // the condition that refuses, its message and the field concerned, so the conditions are
    // written as failures.
    if (!widgets::CheckTypedValues(this)
        || !passes({{!edFrom->date().isValid(), "Въведете начална дата", edFrom},
                    {!edTo->date().isValid(), "Въведете крайна дата", edTo}}))
        return;
    QList<KindPaidSum> sums;
    // guarded() returns false when the read failed; the dialog then stays open for another try.
    if (!guarded([&] { sums = m_store.paidInPeriod(edFrom->date(), edTo->date()); }))
        return;
    QList<QVariantList> rows;
    progress->setRange(0, int(sums.size()));
    for (const KindPaidSum &s : std::as_const(sums)) {
        rows.append({s.kindName, s.sum});
        progress->setValue(int(rows.size()));
    }
    // The rows are collected first and handed over in one call, in the order of the two names
    // given here.
    grid->model()->setRows({QStringLiteral("NAME"), QStringLiteral("NSUMA")}, rows);
    progress->setValue(0);
}

void TfrmShowSumiF::sbPrintClick()
{
    if (grid->model()->rowCount() == 0) {
        ShowPlainMessage(QStringLiteral("Няма записи за печат"));
        return;
    }
    // The period is taken from the date fields at the moment of printing and written with
    // shortDate, as is the day of issue below.
    grid->setHeadingLines({Datam->MunicipalityName(), QString(),
                           QStringLiteral("Обобщена справка за платени суми за период"), QString(),
                           QStringLiteral("от %1 до %2").arg(shortDate(edFrom->date()), shortDate(edTo->date()))});
    grid->setFootingLines({QString(), QStringLiteral("Справката изготвена на: ") + shortDate(QDate::currentDate())});
    showPrintPreview();
}
