/*
 * Filters the events of a chart view to move a selection over its bars. The position is a pair of
 * numbers, the set and the index within it, and the bar sets are looked up from the current chart
 * each time, so no set pointer outlives a replaced chart. Arrow keys go through move, which clamps
 * the position, and then show, which selects the bar and emits its description; losing the focus
 * clears both.
 */
#include "bar_cursor.h"

#include <QAbstractBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QKeyEvent>

BarCursor::BarCursor(QChartView *view, OpenBar open, DescribeBar describe)
    : QObject(view)
    , m_view(view)
    , m_open(std::move(open))
    , m_describe(std::move(describe))
{
    m_view->setFocusPolicy(Qt::StrongFocus);
    m_view->installEventFilter(this);
}

QList<QBarSet *> BarCursor::sets() const
{
    QList<QBarSet *> out;
    if (!m_view->chart())
        return out;
    for (QAbstractSeries *series : m_view->chart()->series())
        if (auto *bars = qobject_cast<QAbstractBarSeries *>(series))
            out += bars->barSets();
    return out;
}

// The longest set decides, so with sets of 12 and 9 bars the cursor can reach index 11, where the
// shorter set has no bar. show and the opening key check for that.
int BarCursor::categoryCount() const
{
    int count = 0;
    for (QBarSet *set : sets())
        count = qMax(count, int(set->count()));
    return count;
}

QBarSet *BarCursor::currentSet() const
{
    return sets().value(m_set);
}

void BarCursor::reset()
{
    m_set = 0;
    m_index = 0;
    // Without the focus nothing is drawn; the next FocusIn shows the first bar.
    if (m_view->hasFocus())
        show();
}

void BarCursor::move(int bySets, int byCategories)
{
    const int setCount = int(sets().size());
    const int categories = categoryCount();
    if (setCount == 0 || categories == 0)
        return;
    // Clamped, not wrapped: from index 3 of 12 categories, End asks for 3 + 12 = 15 and gets 11,
    // and Home asks for 3 - 12 = -9 and gets 0.
    m_set = qBound(0, m_set + bySets, setCount - 1);
    m_index = qBound(0, m_index + byCategories, categories - 1);
    show();
}

void BarCursor::show()
{
    const QList<QBarSet *> all = sets();
    for (QBarSet *set : all)
        set->deselectAllBars();
    QBarSet *set = all.value(m_set);
    if (!set || m_index >= set->count()) {
        emit described(QString());
        return;
    }
    // Darker than the set's colour, whichever colour the theme gave it.
    set->setSelectedColor(set->color().darker(170));
    set->selectBar(m_index);
    emit described(m_describe(set, m_index));
}

void BarCursor::hide()
{
    for (QBarSet *set : sets())
        set->deselectAllBars();
    emit described(QString());
}

bool BarCursor::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_view)
        return false;
    switch (event->type()) {
    case QEvent::FocusIn:
        // A move by nothing fits the old position to the chart as it is now and shows it.
        move(0, 0);
        break;
    case QEvent::FocusOut:
        hide();
        break;
    case QEvent::KeyPress: {
        auto *key = static_cast<QKeyEvent *>(event);
        // Up goes to the set drawn above, as the stacked sets grow upwards.
        switch (key->key()) {
        case Qt::Key_Left:
            move(0, -1);
            return true;
        case Qt::Key_Right:
            move(0, 1);
            return true;
        case Qt::Key_Up:
            move(1, 0);
            return true;
        case Qt::Key_Down:
            move(-1, 0);
            return true;
        case Qt::Key_Home:
            move(0, -categoryCount());
            return true;
        case Qt::Key_End:
            move(0, categoryCount());
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            if (QBarSet *set = currentSet(); set && m_index < set->count())
                m_open(set, m_index);
            // Handled keys are consumed even when there is no bar to open, so the view does not
            // act on them too. Other keys and the focus events return false and reach the view as
            // usual.
            return true;
        default:
            break;
        }
        break;
    }
    default:
        break;
    }
    return false;
}
