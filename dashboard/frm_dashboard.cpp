/*
 * Builds a dialog that draws five bar charts for a chosen year and saves them as a PNG or PDF
 * file. A request goes from readBoard to the DashboardReader, and its answer comes back to
 * boardArrived, which stores it in m_data before the chart builders read it. Each builder makes
 * its bars through addBars, which also records in m_bars what a bar opens and how it is explained,
 * so that the mouse and the keyboard cursor act alike. showChart swaps a finished chart into its
 * view and must drop the old chart's entries from m_bars before it deletes that chart. All of this
 * runs on the window's thread; only the database reading is elsewhere.
 */
#include "frm_dashboard.h"

#include "bar_cursor.h"
#include "dashboard_reader.h"

#include "program/app_paths.h"
#include "ui/command_state.h"
#include "ui/interaction.h"
#include "util/messages.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLegend>
#include <QLocale>
#include <QPainter>
#include <QPdfWriter>
#include <QPushButton>
#include <QSaveFile>
#include <QScrollArea>
#include <QSpinBox>
#include <QStackedBarSeries>
#include <QToolTip>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace {

const QLocale &bulgarian()
{
    // Fixed to Bulgarian, so the month names match the other captions whatever the system's locale
    // is.
    static const QLocale locale(QLocale::Bulgarian, QLocale::Bulgaria);
    return locale;
}

QString dayText(const QDate &d)
{
    return d.toString(QStringLiteral("dd.MM.yyyy"));
}

// Digits in groups of three from five digits on, as Bulgarian writes them; the locale's
// own formatting leaves the first group of a number of seven or more digits unsplit.
QString groupedNumber(double value, int decimals)
{
    // The sign is taken off here and put back at the end, so that the grouping below counts digits
    // alone.
    QString text = QString::number(std::abs(value), 'f', decimals);
    // The end of the whole part: the decimal point, or the end of the text when there are no
    // decimals.
    const qsizetype point = decimals > 0 ? text.indexOf(QLatin1Char('.')) : text.size();
    if (decimals > 0)
        text[point] = QLatin1Char(',');
    // Works from the right, so an insertion never shifts a position still to be visited. For
    // 1234567.5 with two decimals the point is at 7: spaces go in at 4 and then at 1, giving 1 234
    // 567,50. With 1234 the point is at 4 and nothing is split. The space is a non-breaking one,
    // so a number is not broken across lines.
    if (point > 4)
        for (qsizetype at = point - 3; at > 0; at -= 3)
            text.insert(at, QChar(0x00A0));
    return value < 0 ? QLatin1Char('-') + text : text;
}

QString money(double value)
{
    return groupedNumber(value, 2) + QStringLiteral(" лв.");
}

// The colours the clerks read a request's status by: waiting, issued, refused, withdrawn.
QColor statusColour(int status)
{
    static const QColor colours[] = {QColor(0xE0, 0x9F, 0x1F), QColor(0x3A, 0x8E, 0x4C), QColor(0xC0, 0x39, 0x2B),
                                     QColor(0x7F, 0x8C, 0x8D)};
    // An id outside 0..3 falls back to blue, so a further status is still drawn, though two such
    // statuses would look the same.
    return status >= 0 && status < 4 ? colours[status] : QColor(0x34, 0x6D, 0xB0);
}

// The caller owns the chart until a view takes it over.
QChart *newChart(const QString &title)
{
    auto *chart = new QChart;
    chart->setTitle(title);
    // Drawn at once: a board is for reading, and a test clicks where the bars stand.
    chart->setAnimationOptions(QChart::NoAnimation);
    // The names are long: the boards that have several show them whole below the chart.
    chart->legend()->hide();
    chart->setMargins(QMargins(4, 4, 4, 4));
    return chart;
}

// The categories below the bars, whole: turned upright where the chart is too narrow
// for them side by side (a small screen, a large scale factor).
void addCategories(QChart *chart, QAbstractBarSeries *series, const QStringList &categories)
{
    // The series must already be added to the chart, because Qt attaches an axis only to a series
    // that belongs to the same chart as the axis.
    auto *x = new QBarCategoryAxis;
    x->append(categories);
    x->setTruncateLabels(false);
    chart->addAxis(x, Qt::AlignBottom);
    series->attachAxis(x);
    // The axis is the connection's context, so the connection ends with it when the chart is
    // deleted. The categories are captured by value because the builder's list is gone by the time
    // the plot area changes.
    QObject::connect(chart, &QChart::plotAreaChanged, x, [x, categories](const QRectF &plot) {
        const QFontMetrics metrics(x->labelsFont());
        int widest = 0;
        for (const QString &c : categories)
            widest = std::max(widest, metrics.horizontalAdvance(c));
        // Each category gets an equal share of the width. Twelve months in 480 pixels have 40
        // each, so a widest label of 30 with an average character of 7 stays level; in 420 pixels
        // the share is 35, less than 37, and the labels turn. The empty check comes first to keep
        // the division from a zero count.
        const bool crowded = !categories.isEmpty() && plot.width() / categories.size() < widest + metrics.averageCharWidth();
        const int angle = crowded ? -90 : 0;
        // Turning the labels can itself change the plot area and bring the signal back, so the
        // angle is set only when it differs.
        if (x->labelsAngle() != angle)
            x->setLabelsAngle(angle);
    });
}

// A step of 1, 2 or 5 times a power of ten that divides 0..highest into at most five,
// with room above the highest bar for its label.
double niceStep(double highest)
{
    // Steps go 1, 2, 5, 10, 20, 50: the factor 2.5 falls on every third round and leads from 2 to
    // 5. For a highest bar of 37 the target is 42.55, which needs more than five steps of 5 but
    // only 4.255 of 10, so the result is 10. It never goes below 1, which suits counts.
    double step = 1;
    for (int i = 0; highest * 1.15 / step > 5; ++i)
        step *= (i % 3 == 1) ? 2.5 : 2;
    return step;
}

double axisTop(double highest, double step)
{
    // Rounds the height with its 15 percent of room up to a whole step: 37 with a step of 10 gives
    // 50. With no data the top is one step, not zero, so the axis keeps a range.
    return std::max(step, std::ceil(highest * 1.15 / step) * step);
}

void addCountAxis(QChart *chart, QAbstractBarSeries *series, double highest)
{
    const double step = niceStep(highest);
    auto *y = new QValueAxis;
    y->setLabelFormat(QStringLiteral("%.0f"));
    y->setRange(0, axisTop(highest, step));
    // Ticks are counted from the anchor at 0 by the interval, so they fall on whole steps and not
    // on an even division of the range.
    y->setTickType(QValueAxis::TicksDynamic);
    y->setTickAnchor(0);
    y->setTickInterval(step);
    chart->addAxis(y, Qt::AlignLeft);
    series->attachAxis(y);
}

// Sums with their thousands apart, which the axis's own number format cannot do.
void addMoneyAxis(QChart *chart, QAbstractBarSeries *series, double highest)
{
    const double step = niceStep(highest);
    auto *y = new QCategoryAxis;
    // Each label stands at its value, as on a number axis; by default a category's label stands in
    // the middle of its range.
    y->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    y->setStartValue(0);
    const double top = axisTop(highest, step);
    y->append(groupedNumber(0, 0), 0);
    // The half step of slack keeps the top label even if adding up the steps lands a little above
    // the top. It cannot let in another label, which would lie a full step higher.
    for (double v = step; v <= top + step / 2; v += step)
        y->append(groupedNumber(v, 0), v);
    // A little above the top line, so that its label stays clear of the title.
    y->setRange(0, top + step * 0.08);
    chart->addAxis(y, Qt::AlignLeft);
    series->attachAxis(y);
}

// A count written above its bar, where a narrow bar does not cut it.
void labelAbove(QAbstractBarSeries *series)
{
    series->setLabelsVisible(true);
    series->setLabelsPosition(QAbstractBarSeries::LabelsOutsideEnd);
    // Reaches only the sets already in the series, so it has to be called after addBars.
    for (QBarSet *set : series->barSets())
        set->setLabelColor(QColor(0x30, 0x30, 0x30));
}

// The highest bar of a series: stacked, the sum of its sets in one category.
double highestOf(const QAbstractBarSeries *series, bool stacked)
{
    double highest = 0;
    const QList<QBarSet *> sets = series->barSets();
    // The first set's length stands for all of them: each builder gives every set of its series
    // one value per category.
    const int categories = sets.isEmpty() ? 0 : int(sets.first()->count());
    for (int i = 0; i < categories; ++i) {
        double stack = 0;
        // Stacked, bars of 3, 4 and 5 in one month count as 12; side by side, as 5.
        for (QBarSet *set : sets)
            stack = stacked ? stack + set->at(i) : std::max(stack, set->at(i));
        highest = std::max(highest, stack);
    }
    return highest;
}

QStringList yearCategories(const DashboardData &data)
{
    // Oldest first, so category 0 is firstYear(). The builders rely on this when they turn a bar's
    // index into a year.
    QStringList years;
    for (int y = data.firstYear(); y <= data.year; ++y)
        years << QString::number(y);
    return years;
}

QString termCaption(int days)
{
    return QStringLiteral("до %1 дни").arg(days);
}

// The names of a chart's sets with their colours, two to a line, none cut short.
QString legendText(const QAbstractBarSeries *series)
{
    // Takes the colours from the sets as they are now. Where the theme chooses them, the series
    // must be in its chart before this is called.
    QString html = QStringLiteral("<table cellspacing=\"2\"><tr>");
    int column = 0;
    for (QBarSet *set : series->barSets()) {
        if (column == 2) {
            html += QStringLiteral("</tr><tr>");
            column = 0;
        }
        // The names come from the database and the label shows rich text, so they are escaped; a
        // name with < or & would otherwise be read as markup.
        html += QStringLiteral("<td><span style=\"color:%1\">&#9632;</span> %2&nbsp;&nbsp;</td>")
                    .arg(set->color().name(), set->label().toHtmlEscaped());
        ++column;
    }
    return html + QStringLiteral("</tr></table>");
}

} // namespace

TfrmDashboardF::TfrmDashboardF(const fb::ConnectionParams &params, const QDate &today, QWidget *parent)
    : QDialog(parent)
    , m_today(today)
    , m_reader(std::make_unique<DashboardReader>(params))
{
    setWindowTitle(QStringLiteral("Табло"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    auto *layout = new QVBoxLayout(this);

    auto *top = new QHBoxLayout;
    auto *yearLabel = new QLabel(QStringLiteral("Година:"), this);
    top->addWidget(yearLabel);
    edYear = new QSpinBox(this);
    yearLabel->setBuddy(edYear);
    edYear->setRange(1990, 2100);
    edYear->setValue(today.year());
    edYear->setSuffix(QStringLiteral(" г."));
    top->addWidget(edYear);
    btnRefresh = new QPushButton(QStringLiteral("Обнови"), this);
    top->addWidget(btnRefresh);
    lblState = new QLabel(this);
    top->addWidget(lblState, 1);
    layout->addLayout(top);

    // The charts scroll where the screen is smaller than the board (a large scale factor).
    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    board = new QWidget(scroll);
    board->setAutoFillBackground(true);
    // Six columns let the first row of charts hold two of three columns each and the second row
    // three of two columns each. Only the chart rows stretch, so extra height goes to them and not
    // to the legends.
    auto *grid = new QGridLayout(board);
    grid->setContentsMargins(0, 0, 0, 0);
    lblTitle = new QLabel(board);
    lblTitle->setAlignment(Qt::AlignCenter);
    QFont titleFont = lblTitle->font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.3);
    lblTitle->setFont(titleFont);
    grid->addWidget(lblTitle, 0, 0, 1, 6);
    const auto chartView = [this] {
        // An empty chart holds the place until the first board arrives; showChart then replaces it
        // like any other. The view is a direct child of the board because paintBoard looks for its
        // pieces there.
        auto *view = new QChartView(newChart(QString()), board);
        view->setRenderHint(QPainter::Antialiasing);
        view->setMinimumSize(190, 180);
        // The chart that has the keyboard is framed.
        view->setStyleSheet(QStringLiteral("QChartView { border: 2px solid transparent; }"
                                           "QChartView:focus { border: 2px solid palette(highlight); }"));
        return view;
    };
    const auto legend = [this] {
        auto *label = new QLabel(board);
        label->setTextFormat(Qt::RichText);
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        return label;
    };
    chRequests = chartView();
    chDocuments = chartView();
    chSums = chartView();
    chDebtors = chartView();
    chTerms = chartView();
    lblRequestsLegend = legend();
    lblDocumentsLegend = legend();
    grid->addWidget(chRequests, 1, 0, 1, 3);
    grid->addWidget(chDocuments, 1, 3, 1, 3);
    grid->addWidget(lblRequestsLegend, 2, 0, 1, 3);
    grid->addWidget(lblDocumentsLegend, 2, 3, 1, 3);
    grid->addWidget(chSums, 3, 0, 1, 2);
    grid->addWidget(chDebtors, 3, 2, 1, 2);
    grid->addWidget(chTerms, 3, 4, 1, 2);
    grid->setRowStretch(1, 1);
    grid->setRowStretch(3, 1);
    scroll->setWidget(board);
    layout->addWidget(scroll, 1);
    // Tab reaches each chart; there the arrows choose a bar, described here, and Enter opens it.
    lblBar = new QLabel(this);
    lblBar->setWordWrap(true);
    layout->addWidget(lblBar);
    for (QChartView *view : {chRequests, chDocuments, chSums, chDebtors, chTerms}) {
        auto *cursor = new BarCursor(
            view,
            [this](QBarSet *set, int index) {
                // The set is looked up at the moment of the key press, not captured, because every
                // new board replaces all the sets. A set that is no longer known opens nothing.
                if (const auto found = m_bars.constFind(set); found != m_bars.constEnd())
                    found->open(index);
            },
            [this](QBarSet *set, int index) {
                const auto found = m_bars.constFind(set);
                return found == m_bars.constEnd()
                    ? QString()
                    : found->explain(index) + QStringLiteral(" (Enter отваря списъка)");
            });
        connect(cursor, &BarCursor::described, lblBar, &QLabel::setText);
        m_cursors.insert(view, cursor);
    }

    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    btnPng = new QPushButton(QStringLiteral("Запис в PNG..."), this);
    btnPdf = new QPushButton(QStringLiteral("Запис в PDF..."), this);
    btnExit = new QPushButton(QStringLiteral("Изход"), this);
    bottom->addWidget(btnPng);
    bottom->addWidget(btnPdf);
    bottom->addWidget(btnExit);
    layout->addLayout(bottom);

    connect(m_reader.get(), &DashboardReader::ready, this, &TfrmDashboardF::boardArrived);
    connect(m_reader.get(), &DashboardReader::failed, this, &TfrmDashboardF::readingFailed);
    // Connected after the spin box got its first value, so setting that value starts no reading of
    // its own.
    connect(edYear, &QSpinBox::valueChanged, this, &TfrmDashboardF::readBoard);
    connect(btnRefresh, &QPushButton::clicked, this, &TfrmDashboardF::readBoard);
    connect(btnPng, &QPushButton::clicked, this, &TfrmDashboardF::btnPngClick);
    connect(btnPdf, &QPushButton::clicked, this, &TfrmDashboardF::btnPdfClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    resize(1000, 700);
    // Last, because it uses the state label and the save buttons and needs the reader's signals
    // connected.
    readBoard();
}

// The reader goes first: its reading is cancelled before the charts it would fill.
TfrmDashboardF::~TfrmDashboardF()
{
    // Returns only after the reading thread has ended, because the reader's destructor waits for
    // it.
    m_reader.reset();
}

void TfrmDashboardF::readBoard()
{
    // The charts and m_data stay as they were until an answer comes. Saving is disabled meanwhile,
    // so that a file is not made of the old board while the spin box already names another year.
    m_reading = true;
    lblState->setText(QStringLiteral("Данните се четат..."));
    for (QPushButton *b : {btnPng, btnPdf})
        enableCommand(b, false, QStringLiteral("Данните още се четат"));
    m_reader->read(edYear->value(), m_today);
}

void TfrmDashboardF::boardArrived(const DashboardData &counts)
{
    m_reading = false;
    // Must come before the charts are built: the builders take no argument and read m_data.
    m_data = counts;
    lblTitle->setText(QStringLiteral("Табло за %1 г. към %2").arg(counts.year).arg(dayText(counts.today)));
    lblState->setText(QString());
    showChart(chRequests, requestsChart());
    showChart(chDocuments, documentsChart());
    showChart(chSums, sumsChart());
    showChart(chDebtors, debtorsChart());
    showChart(chTerms, termsChart());
    for (QPushButton *b : {btnPng, btnPdf})
        enableCommand(b, true, {});
    // Sent when the title, the charts and the save buttons are all up to date.
    emit boardShown();
}

void TfrmDashboardF::readingFailed(const QString &message)
{
    // m_data and the charts are left alone, so a board shown earlier stays under its own title.
    m_reading = false;
    lblState->setText(QStringLiteral("Данните не са прочетени."));
    ShowError(QStringLiteral("Таблото не можа да прочете данните.\n%1").arg(message));
}

void TfrmDashboardF::showChart(QChartView *view, QChart *chart)
{
    // The view releases the chart it had without deleting it.
    QChart *old = view->chart();
    // The map's keys are pointers to sets that die with the old chart, so they are taken out while
    // the sets still exist. The new chart's sets are already in the map, since its builder ran
    // first.
    for (QAbstractSeries *series : old->series())
        if (auto *bars = qobject_cast<QAbstractBarSeries *>(series))
            for (QBarSet *set : bars->barSets())
                m_bars.remove(set);
    view->setChart(chart);
    delete old;
    // After the swap, because the sets of the old chart are gone.
    if (BarCursor *cursor = m_cursors.value(view))
        cursor->reset();
}

// The index that both functions receive is the position in the values, so these must follow the
// chart's categories one for one. The series takes ownership of the set; the returned pointer is
// valid as long as the series.
QBarSet *TfrmDashboardF::addBars(QAbstractBarSeries *series, const QString &label, const QColor &colour,
                                 const QList<qreal> &values, const std::function<void(int)> &open,
                                 const std::function<QString(int)> &explain)
{
    auto *set = new QBarSet(label);
    // An invalid colour means that none is chosen here, which leaves the set to the chart's theme.
    if (colour.isValid())
        set->setColor(colour);
    set->append(values);
    connect(set, &QBarSet::clicked, this, open);
    // The same two functions serve the mouse through the signals and the keyboard through this
    // map.
    m_bars.insert(set, {open, explain});
    connect(set, &QBarSet::hovered, this, [explain](bool over, int index) {
        if (over)
            QToolTip::showText(QCursor::pos(), explain(index));
        else
            QToolTip::hideText();
    });
    series->append(set);
    return set;
}

QChart *TfrmDashboardF::requestsChart()
{
    const DashboardData &d = m_data;
    QChart *chart = newChart(QStringLiteral("Заявления по месеци и статус, %1 г.").arg(d.year));
    auto *series = new QStackedBarSeries;
    for (const DashboardName &status : d.statuses) {
        QList<qreal> counts;
        // requestsOf gives 0 for a month without requests, so every status has twelve values and
        // the bar's index plus one is the month.
        for (int month = 1; month <= 12; ++month)
            counts << d.requestsOf(month, status.id);
        // The year is captured by value, so a click opens the list of the year drawn even when the
        // spin box has moved on.
        addBars(
            series, status.name, statusColour(status.id), counts,
            [this, year = d.year, status](int index) { lists.requestsOfMonth(year, index + 1, status); },
            [counts, status](int index) {
                return QStringLiteral("%1, %2: %3")
                    .arg(bulgarian().standaloneMonthName(index + 1), status.name)
                    .arg(counts.value(index));
            });
    }
    chart->addSeries(series);
    QStringList months;
    for (int month = 1; month <= 12; ++month)
        months << bulgarian().standaloneMonthName(month, QLocale::ShortFormat);
    addCategories(chart, series, months);
    addCountAxis(chart, series, highestOf(series, true));
    lblRequestsLegend->setText(legendText(series));
    return chart;
}

QChart *TfrmDashboardF::documentsChart()
{
    const DashboardData &d = m_data;
    QChart *chart = newChart(QStringLiteral("Издадени документи по вид и година"));
    auto *series = new QBarSeries;
    // Kept as a number for the handlers: for a board of 2024 it is 2020, and the bar with index 3
    // stands for 2023.
    const int firstYear = d.firstYear();
    for (const DashboardName &kind : d.kinds) {
        QList<qreal> counts;
        for (int y = firstYear; y <= d.year; ++y)
            counts << d.documentsOf(kind.id, y);
        // The theme gives each kind its colour.
        addBars(
            series, kind.name, QColor(), counts,
            [this, firstYear, kind](int index) { lists.documentsOfYear(firstYear + index, kind); },
            [counts, firstYear, kind](int index) {
                return QStringLiteral("%1, %2 г.: %3").arg(kind.name).arg(firstYear + index).arg(counts.value(index));
            });
    }
    // The theme colours the sets when the series joins the chart, so the legend text below has to
    // wait for this.
    chart->addSeries(series);
    addCategories(chart, series, yearCategories(d));
    addCountAxis(chart, series, highestOf(series, false));
    lblDocumentsLegend->setText(legendText(series));
    return chart;
}

QChart *TfrmDashboardF::sumsChart()
{
    const DashboardData &d = m_data;
    QChart *chart = newChart(QStringLiteral("Годишни суми: дължими и платени (лв.)"));
    auto *series = new QBarSeries;
    QList<qreal> due;
    QList<qreal> paid;
    // The store gives one entry per year shown, oldest first and with zeros where nothing is due.
    // That is what lets the position in the list serve as the offset from firstYear.
    for (const YearSums &s : d.sums) {
        due << s.due;
        paid << s.paid;
    }
    const int firstYear = d.firstYear();
    const auto open = [this, firstYear](int index) { lists.sumsOfYear(firstYear + index); };
    // Makes the explaining function for one set, with its own copy of the name and the sums, so
    // that the due and the paid bars share one wording.
    const auto explain = [firstYear](const QString &what, const QList<qreal> &sums) {
        return [what, sums, firstYear](int index) {
            return QStringLiteral("%1 за %2 г.: %3").arg(what).arg(firstYear + index).arg(money(sums.value(index)));
        };
    };
    addBars(series, QStringLiteral("Дължими"), QColor(0x34, 0x6D, 0xB0), due, open, explain(QStringLiteral("Дължими"), due));
    addBars(series, QStringLiteral("Платени"), QColor(0x3A, 0x8E, 0x4C), paid, open, explain(QStringLiteral("Платени"), paid));
    chart->addSeries(series);
    addCategories(chart, series, yearCategories(d));
    addMoneyAxis(chart, series, highestOf(series, false));
    // Two short names fit in the chart's own legend, so this chart has no separate label below it.
    chart->legend()->show();
    chart->legend()->setAlignment(Qt::AlignBottom);
    return chart;
}

QChart *TfrmDashboardF::debtorsChart()
{
    const DashboardData &d = m_data;
    QChart *chart = newChart(QStringLiteral("Длъжници по години"));
    auto *series = new QBarSeries;
    QList<qreal> debtors;
    // One value per year, zeros included, so that the index again counts from firstYear.
    for (const YearSums &s : d.sums)
        debtors << s.debtors;
    const int firstYear = d.firstYear();
    addBars(
        series, QStringLiteral("Лица с неплатени суми"), QColor(0xC0, 0x39, 0x2B), debtors,
        [this, firstYear](int index) { lists.debtorsOfYear(firstYear + index); },
        [debtors, firstYear](int index) {
            return QStringLiteral("Длъжници за %1 г.: %2").arg(firstYear + index).arg(debtors.value(index));
        });
    labelAbove(series);
    chart->addSeries(series);
    addCategories(chart, series, yearCategories(d));
    addCountAxis(chart, series, highestOf(series, false));
    return chart;
}

QChart *TfrmDashboardF::termsChart()
{
    const DashboardData &d = m_data;
    QChart *chart = newChart(QStringLiteral("Срочни документи с изтичащ срок"));
    auto *series = new QBarSeries;
    QStringList windows;
    // The windows are not evenly numbered like years, so the handlers look the days up by index.
    // The windows overlap: a document that ends in 20 days is counted in the bars for 30, 60 and
    // 90 days.
    QList<int> days;
    QList<qreal> counts;
    for (const TermWindowCount &t : d.terms) {
        counts << t.count;
        windows << termCaption(t.days);
        days << t.days;
    }
    // The date is the one the counts were made for, so the opened list starts from the same day as
    // the bar.
    addBars(
        series, QStringLiteral("Документи в сила"), QColor(0xE0, 0x9F, 0x1F), counts,
        [this, days, today = d.today](int index) { lists.termsEnding(days.value(index), today); },
        [counts, days](int index) {
            return QStringLiteral("Изтичат до %1 дни: %2").arg(days.value(index)).arg(counts.value(index));
        });
    labelAbove(series);
    chart->addSeries(series);
    addCategories(chart, series, windows);
    addCountAxis(chart, series, highestOf(series, false));
    return chart;
}

// Gives an empty string when the user cancels or declines to replace a file, and the callers then
// stop without an error message.
QString TfrmDashboardF::chosenFile(const QString &title, const QString &filter, const QString &suffix)
{
    Interaction::FileRequest request;
    request.title = title;
    // Named after the year of the board shown, not the value in the spin box.
    request.directory = QDir(apppaths::outputDir()).filePath(QStringLiteral("Табло %1.%2").arg(m_data.year).arg(suffix));
    request.filter = filter;
    request.defaultSuffix = suffix;
    QString path = Interaction::current().chooseSaveFile(this, request);
    if (path.isEmpty())
        return {};
    // The suffix first, so that the question below is about the file really written.
    if (QFileInfo(path).suffix().compare(suffix, Qt::CaseInsensitive) != 0)
        path += QLatin1Char('.') + suffix;
    if (QFileInfo::exists(path) && !Confirm(QStringLiteral("Файлът %1 вече съществува. Да бъде ли заменен?").arg(path)))
        return {};
    return path;
}

bool TfrmDashboardF::btnPngClick()
{
    const QString path = chosenFile(QStringLiteral("Запис на таблото като изображение"),
                                    QStringLiteral("Изображение PNG (*.png)"), QStringLiteral("png"));
    if (path.isEmpty())
        return false;
    // Written whole or not at all: a file that was there stays as it was on a failure.
    QSaveFile file(path);
    // The order matters: the file is committed only after it was opened and the whole picture was
    // written. Any earlier failure leaves the loop of writing uncommitted, and the temporary file
    // is discarded. The picture is of the whole board widget, including what is scrolled out of
    // sight.
    if (!file.open(QIODevice::WriteOnly) || !board->grab().save(&file, "PNG") || !file.commit()) {
        ShowError(QStringLiteral("Таблото не можа да бъде записано във файла %1.\n%2").arg(path, file.errorString()));
        return false;
    }
    return true;
}

void TfrmDashboardF::paintBoard(QPainter &painter)
{
    // The pieces are drawn without their own window background, so the board's is laid down first.
    painter.fillRect(QRect(QPoint(), board->size()), board->palette().window());
    // Direct children only: each piece draws its own inner widgets, which would otherwise be drawn
    // a second time at the wrong place.
    for (QWidget *piece : board->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        // A chart through its scene: the widget's own drawing of a view leaves out most of its labels.
        if (auto *view = qobject_cast<QChartView *>(piece))
            view->render(&painter, QRectF(view->geometry()), view->viewport()->rect());
        else
            piece->render(&painter, piece->pos(), QRegion(), QWidget::DrawChildren);
    }
}

bool TfrmDashboardF::btnPdfClick()
{
    const QString path = chosenFile(QStringLiteral("Запис на таблото като PDF документ"),
                                    QStringLiteral("Документ PDF (*.pdf)"), QStringLiteral("pdf"));
    if (path.isEmpty())
        return false;
    QSaveFile file(path);
    bool written = file.open(QIODevice::WriteOnly);
    if (written) {
        // The writer and the painter live in this block so that both are finished with the file
        // before it is committed below.
        QPdfWriter pdf(&file);
        pdf.setTitle(lblTitle->text());
        pdf.setCreator(QStringLiteral("Ковента"));
        pdf.setPageSize(QPageSize(QPageSize::A4));
        pdf.setPageOrientation(QPageLayout::Landscape);
        pdf.setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
        QPainter painter;
        written = painter.begin(&pdf);
        if (written) {
            // The board as it stands on the screen, scaled to the page and drawn as lines and text.
            const double scale = qMin(double(pdf.width()) / board->width(), double(pdf.height()) / board->height());
            // One factor for both directions keeps the proportions. A page of 13000 by 9000 units
            // and a board of 1000 by 600 give 13 and 15; the smaller, 13, fills the width and uses
            // 7800 of the height.
            painter.scale(scale, scale);
            paintBoard(painter);
            // Ending the painter completes the document, so its result decides whether the file
            // may be committed.
            written = painter.end();
        }
    }
    if (!written || !file.commit()) {
        ShowError(QStringLiteral("Таблото не можа да бъде записано във файла %1.\n%2").arg(path, file.errorString()));
        return false;
    }
    return true;
}
