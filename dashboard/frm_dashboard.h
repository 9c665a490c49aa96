#pragma once

#include "dashboard_lists.h"
#include "dashboard_store.h"

#include "db/database.h"

#include <QDate>
#include <QColor>
#include <QDialog>
#include <QHash>
#include <QList>

#include <memory>

class BarCursor;
class DashboardReader;
class QAbstractBarSeries;
class QBarSet;
class QChart;
class QChartView;
class QLabel;
class QPainter;
class QPushButton;
class QSpinBox;

// "Табло": the year at a glance. The requests of its months by status, the documents
// issued per kind in it and the years before, the annual sums due and paid with the
// debtors, and the terms that end within 30, 60 and 90 days. It reads in the background
// on an attachment of its own; a click on a bar, or Enter on the bar the arrows reached in
// a chart that has the focus, opens the register's list of what the bar counted. The board
// is saved as a PNG picture or a PDF page.
class TfrmDashboardF : public QDialog
{
    Q_OBJECT
public:
    TfrmDashboardF(const fb::ConnectionParams &params, const QDate &today, QWidget *parent = nullptr);
    ~TfrmDashboardF() override;

    QSpinBox *edYear = nullptr;
    QPushButton *btnRefresh = nullptr;
    QPushButton *btnPng = nullptr;
    QPushButton *btnPdf = nullptr;
    QPushButton *btnExit = nullptr;
    QLabel *lblState = nullptr;
    QWidget *board = nullptr; // what is saved: the title and the charts
    QLabel *lblTitle = nullptr;
    QChartView *chRequests = nullptr;
    QChartView *chDocuments = nullptr;
    QChartView *chSums = nullptr;
    QChartView *chDebtors = nullptr;
    QChartView *chTerms = nullptr;
    QLabel *lblRequestsLegend = nullptr;  // the names of the statuses, whole
    QLabel *lblDocumentsLegend = nullptr; // the names of the kinds, whole
    QLabel *lblBar = nullptr;             // the bar under the keyboard's cursor, described

    // What the bars open; the registers' lists unless a test replaces them.
    DashboardLists lists = DashboardLists::registers();

    // The board shown now, and whether a newer one is being read.
    const DashboardData &shownData() const { return m_data; }
    bool isReading() const { return m_reading; }

    // Write the board; false when nothing was written (the clerk cancelled, or the
    // failure was shown).
    bool btnPngClick();
    bool btnPdfClick();

signals:
    // A board read has been drawn.
    void boardShown();

private:
    void readBoard();
    void boardArrived(const DashboardData &counts);
    void readingFailed(const QString &message);
    void showChart(QChartView *view, QChart *chart);

    QChart *requestsChart();
    QChart *documentsChart();
    QChart *sumsChart();
    QChart *debtorsChart();
    QChart *termsChart();
    // A set of bars: a click on one opens what it counted, the mouse over one shows its value.
    QBarSet *addBars(QAbstractBarSeries *series, const QString &label, const QColor &colour, const QList<qreal> &values,
                     const std::function<void(int)> &open, const std::function<QString(int)> &explain);

    // What a set of bars opens and how it describes a bar, for the mouse and the keyboard.
    struct Bars
    {
        std::function<void(int)> open;
        std::function<QString(int)> explain;
    };
    QHash<QBarSet *, Bars> m_bars;
    QHash<QChartView *, BarCursor *> m_cursors;

    // The board drawn as lines and text, for a page.
    void paintBoard(QPainter &painter);
    // The file the clerk chose for the board, with its suffix; empty when cancelled.
    QString chosenFile(const QString &title, const QString &filter, const QString &suffix);

    QDate m_today;
    std::unique_ptr<DashboardReader> m_reader;
    DashboardData m_data;
    bool m_reading = false;
};
