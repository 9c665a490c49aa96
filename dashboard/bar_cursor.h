#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QBarSet;
class QChartView;

// The keyboard's way into a chart of bars: the chart takes the focus (Tab), the arrows
// move a cursor over its bars (left and right across the categories, up and down across
// the sets), the bar under it is shown selected and described, and Enter or Space opens
// it as a click on it does.
class BarCursor : public QObject
{
    Q_OBJECT
public:
    using OpenBar = std::function<void(QBarSet *, int)>;
    using DescribeBar = std::function<QString(QBarSet *, int)>;

    BarCursor(QChartView *view, OpenBar open, DescribeBar describe);

    // The chart of the view was replaced: the cursor starts again at its first bar.
    void reset();

    QBarSet *currentSet() const;
    int currentIndex() const { return m_index; }

signals:
    // The bar under the cursor described, or an empty text when the chart lost the focus.
    void described(const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QList<QBarSet *> sets() const;
    int categoryCount() const;
    void move(int sets, int categories);
    void show();
    void hide();

    QChartView *m_view;
    OpenBar m_open;
    DescribeBar m_describe;
    int m_set = 0;
    int m_index = 0;
};
