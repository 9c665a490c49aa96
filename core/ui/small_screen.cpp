#include "small_screen.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QFrame>
#include <QScrollArea>
#include <QScrollBar>
#include <QWidget>

namespace {

const char *const kScrolled = "koventaScrolled";

// A row of the dialog's commands: buttons and the space between them, nothing else.
bool isButtonRow(QLayoutItem *item)
{
    if (qobject_cast<QDialogButtonBox *>(item->widget()))
        return true;
    QLayout *row = item->layout();
    if (!row)
        return false;
    bool buttons = false;
    for (int i = 0; i < row->count(); ++i) {
        QLayoutItem *piece = row->itemAt(i);
        if (piece->spacerItem())
            continue;
        if (!qobject_cast<QAbstractButton *>(piece->widget()))
            return false;
        buttons = true;
    }
    return buttons;
}

// The fields' scroll area. A form whose long rows wrap is laid out height for width, and a
// scroll area shows such a form a horizontal scroll bar it does not need beside the
// vertical one: the bar is shown only when the fields are wider than the area.
class FieldsScrollArea : public QScrollArea
{
public:
    using QScrollArea::QScrollArea;

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        const int room = width() - verticalScrollBar()->sizeHint().width();
        setHorizontalScrollBarPolicy(widget() && widget()->minimumSizeHint().width() <= room ? Qt::ScrollBarAlwaysOff
                                                                                           : Qt::ScrollBarAsNeeded);
        QScrollArea::resizeEvent(event);
    }
};

} // namespace

bool NarrowToScreen(QWidget *window)
{
    bool changed = false;
    for (QFormLayout *form : window->findChildren<QFormLayout *>()) {
        if (form->rowWrapPolicy() == QFormLayout::DontWrapRows) {
            form->setRowWrapPolicy(QFormLayout::WrapLongRows);
            changed = true;
        }
    }
    for (QComboBox *combo : window->findChildren<QComboBox *>()) {
        if (combo->sizeAdjustPolicy() != QComboBox::AdjustToMinimumContentsLengthWithIcon) {
            combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
            if (combo->minimumContentsLength() == 0)
                combo->setMinimumContentsLength(20);
            changed = true;
        }
    }
    if (changed && window->layout())
        window->layout()->activate();
    return changed;
}

bool MoveContentIntoScrollArea(QWidget *window)
{
    QLayout *layout = window->layout();
    if (!layout || layout->sizeConstraint() == QLayout::SetFixedSize || window->property(kScrolled).toBool())
        return false;
    window->setProperty(kScrolled, true);
    QLayoutItem *buttons = nullptr;
    auto *box = qobject_cast<QBoxLayout *>(layout);
    if (box && box->direction() == QBoxLayout::TopToBottom && box->count() > 1
        && isButtonRow(box->itemAt(box->count() - 1)))
        buttons = box->takeAt(box->count() - 1);
    const QMargins margins = layout->contentsMargins();

    // The content widget takes the layout over from the window, with the widgets it lays out.
    auto *content = new QWidget;
    content->setLayout(layout);
    auto *scroll = new FieldsScrollArea(window);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(content);

    auto *outer = new QVBoxLayout(window);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(scroll, 1);
    if (buttons) {
        auto *row = new QHBoxLayout;
        row->setContentsMargins(margins.left(), margins.top() / 2, margins.right(), margins.bottom());
        if (QLayout *taken = buttons->layout())
            row->addLayout(taken);
        else
            row->addWidget(buttons->widget());
        outer->addLayout(row);
        if (!buttons->layout())
            delete buttons;
    }
    // The button row's margins are its own now; the content keeps the top and the sides.
    if (buttons)
        layout->setContentsMargins(margins.left(), margins.top(), margins.right(), margins.top() / 2);
    outer->activate();
    return true;
}
