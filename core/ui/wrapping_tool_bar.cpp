/*
 * Turns a widget's actions into tool buttons and places them in rows that wrap at the available
 * width. addAction() on the bar arrives in actionEvent(), which creates or deletes the matching
 * button, while FlowLayout keeps the items in order. Measuring and placing share arrange(), so the
 * height given by heightForWidth() matches the rows setGeometry() lays out.
 */
#include "wrapping_tool_bar.h"

#include <QAction>
#include <QActionEvent>
#include <QToolButton>
#include <QWidgetItem>

#include <algorithm>

WrappingToolBar::WrappingToolBar(QWidget *parent)
    : QWidget(parent)
    , m_flow(new FlowLayout(this))
{
    m_flow->setContentsMargins(0, 0, 0, 0);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void WrappingToolBar::addWidget(QWidget *widget)
{
    m_flow->addWidget(widget);
}

QToolButton *WrappingToolBar::buttonFor(const QAction *action) const
{
    // Looks at direct children only, so buttons inside a widget passed to addWidget() are not
    // matched.
    for (QToolButton *b : findChildren<QToolButton *>(Qt::FindDirectChildrenOnly))
        if (b->defaultAction() == action)
            return b;
    return nullptr;
}

void WrappingToolBar::actionEvent(QActionEvent *event)
{
    QAction *action = event->action();
    switch (event->type()) {
    case QEvent::ActionAdded: {
        auto *button = new QToolButton(this);
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setAutoRaise(true);
        button->setDefaultAction(action);
        int at = m_flow->count();
        // A null action would match a button that has no default action, so before is tested
        // first. Without a button to stand before, the new one goes to the end.
        if (QToolButton *before = event->before() ? buttonFor(event->before()) : nullptr)
            at = m_flow->indexOf(before);
        m_flow->insertWidgetAt(at, button);
        break;
    }
    case QEvent::ActionRemoved:
        // Deleting a null pointer does nothing, and Qt takes a deleted child widget out of its
        // parent's layout.
        delete buttonFor(action);
        break;
    default:
        break;
    }
    QWidget::actionEvent(event);
}

// --- FlowLayout -------------------------------------------------------------------

FlowLayout::FlowLayout(QWidget *parent, int spacing)
    : QLayout(parent)
{
    setSpacing(spacing);
}

FlowLayout::~FlowLayout()
{
    // The layout owns its items, not the widgets in them; those belong to the parent widget.
    // takeAt() gives nullptr once the list is empty, which ends the loop.
    while (QLayoutItem *item = takeAt(0))
        delete item;
}

void FlowLayout::addItem(QLayoutItem *item)
{
    m_items.append(item);
}

void FlowLayout::insertWidgetAt(int index, QWidget *widget)
{
    addChildWidget(widget);
    // The index is forced into range: with three items, -1 becomes 0 and 9 becomes 3.
    m_items.insert(std::clamp(index, 0, int(m_items.size())), new QWidgetItem(widget));
    invalidate();
}

QLayoutItem *FlowLayout::takeAt(int index)
{
    return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
}

void FlowLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

QSize FlowLayout::sizeHint() const
{
    // All in one row, as the toolbar would like to be.
    int width = 0;
    int height = 0;
    for (const QLayoutItem *item : m_items) {
        if (item->isEmpty())
            continue;
        width += item->sizeHint().width() + spacing();
        height = std::max(height, item->sizeHint().height());
    }
    const QMargins m = contentsMargins();
    return {width + m.left() + m.right(), height + m.top() + m.bottom()};
}

QSize FlowLayout::minimumSize() const
{
    // As narrow as its widest item; the rows grow downwards.
    QSize size;
    for (const QLayoutItem *item : m_items)
        size = size.expandedTo(item->minimumSize());
    const QMargins m = contentsMargins();
    return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

int FlowLayout::arrange(const QRect &rect, bool apply) const
{
    const QMargins m = contentsMargins();
    const QRect area = rect.adjusted(m.left(), m.top(), -m.right(), -m.bottom());
    int x = area.x();
    int y = area.y();
    int rowHeight = 0;
    for (QLayoutItem *item : m_items) {
        if (item->isEmpty())
            continue;
        const QSize hint = item->sizeHint();
        // QRect::right() is the last pixel inside, hence + 1. At width 100 with items 40 wide and
        // spacing 2, items start at 0 and 42; the third would end at 124, so it opens a new row.
        // rowHeight > 0 keeps an item wider than the area from leaving an empty row above it.
        if (x + hint.width() > area.right() + 1 && rowHeight > 0) {
            x = area.x();
            y += rowHeight + spacing();
            rowHeight = 0;
        }
        if (apply)
            item->setGeometry(QRect(QPoint(x, y), hint));
        x += hint.width() + spacing();
        rowHeight = std::max(rowHeight, hint.height());
    }
    // The height used, measured from the top of rect with both margins; rect's own height plays no
    // part, so heightForWidth() can pass 0.
    return y + rowHeight - rect.y() + m.bottom();
}
