#pragma once

#include <QLayout>
#include <QList>
#include <QWidget>

class QAction;
class QToolButton;

// Lays its items left to right and starts a new row where the next would not fit.
class FlowLayout : public QLayout
{
public:
    explicit FlowLayout(QWidget *parent, int spacing = 2);
    ~FlowLayout() override;

    void addItem(QLayoutItem *item) override;
    void insertWidgetAt(int index, QWidget *widget);
    int count() const override { return m_items.size(); }
    QLayoutItem *itemAt(int index) const override { return m_items.value(index); }
    QLayoutItem *takeAt(int index) override;
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return arrange(QRect(0, 0, width, 0), false); }
    void setGeometry(const QRect &rect) override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;

private:
    int arrange(const QRect &rect, bool apply) const;

    QList<QLayoutItem *> m_items;
};

// A register's toolbar that never hides a command: its buttons (text beside the
// icon) run on into a second row when the window is narrower than all of them.
// Actions added to it with addAction() become buttons; addWidget() takes a widget
// of the form's own (a button with a menu, a row of buttons).
class WrappingToolBar : public QWidget
{
    Q_OBJECT
public:
    explicit WrappingToolBar(QWidget *parent = nullptr);

    void addWidget(QWidget *widget);
    // The button that shows the action; nullptr for an action not on the bar.
    QToolButton *buttonFor(const QAction *action) const;

protected:
    void actionEvent(QActionEvent *event) override;

private:
    FlowLayout *m_flow;
};
