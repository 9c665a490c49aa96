/*
 * Finds the first field of a form whose typed text cannot be used and tells the user which one it
 * is. The check walks the focus chain, asks each number or date field for its problem, and looks
 * up a caption to put before the message. It stops at the first problem, so one warning is shown
 * per call.
 */
#include "field_checks.h"

#include "date_line_edit.h"
#include "number_edit.h"
#include "util/messages.h"

#include <QFormLayout>
#include <QLabel>

namespace widgets {

namespace {

QString labelText(QFormLayout *layout, QWidget *field)
{
    auto *label = qobject_cast<QLabel *>(layout->labelForField(field));
    if (!label)
        return {};
    // The mnemonic sign and the closing colon are dropped, so "&Name:" gives "Name".
    QString text = label->text().remove(QLatin1Char('&')).trimmed();
    if (text.endsWith(QLatin1Char(':')))
        text.chop(1);
    return text.trimmed();
}

QString problemOf(QWidget *w)
{
    if (auto *number = qobject_cast<NumberEdit *>(w))
        return number->problem();
    if (auto *date = qobject_cast<DateLineEdit *>(w)) {
        // Normalizing comes first, or a loose but real date would be reported as wrong.
        date->normalize();
        return date->problem();
    }
    return {};
}

} // namespace

QString FieldCaption(QWidget *field)
{
    if (!field->accessibleName().isEmpty())
        return field->accessibleName();
    // The field may sit in a row of its own (with a button beside it) that the form layout holds.
    for (QWidget *w = field; w && !w->isWindow(); w = w->parentWidget()) {
        QWidget *holder = w->parentWidget();
        if (!holder)
            break;
        // If no layout labels the field itself, the next turn asks about its parent, up to the
        // window.
        for (QFormLayout *layout : holder->findChildren<QFormLayout *>()) {
            const QString text = labelText(layout, w);
            if (!text.isEmpty())
                return text;
        }
    }
    return {};
}

bool CheckTypedValues(QWidget *form)
{
    QWidget *w = form;
    // The focus chain is a ring, so the walk ends when it comes back to the form. A continue still
    // evaluates the loop condition, so skipping a widget cannot miss that end.
    do {
        w = w->nextInFocusChain();
        if (w == form || !form->isAncestorOf(w) || !w->isVisibleTo(form) || !w->isEnabled())
            continue;
        if (auto *edit = qobject_cast<QLineEdit *>(w); edit && edit->isReadOnly())
            continue;
        const QString problem = problemOf(w);
        if (problem.isEmpty())
            continue;
        const QString caption = FieldCaption(w);
        ShowWarning(caption.isEmpty() ? problem : QStringLiteral("%1: %2").arg(caption, problem));
        w->setFocus();
        return false;
    } while (w != form);
    return true;
}

} // namespace widgets
