/*
 * Saves a record that another station may have changed since it was read, and carries the clerk's
 * typed values over a reload. GuardedSaveOutcome turns fb::RecordChangedMeanwhile into a question
 * and gives the answer back as a SaveOutcome. guardedSave takes the form's values before the save
 * and again after the reload, and lists the differences in a box on the form. EditStoredText does
 * the same for one text, with a loop that reads the text afresh and opens a new viewer in each
 * round.
 */
#include "changed_record.h"

#include "db/fberror.h"
#include "form_pieces.h"
#include "text_viewer.h"
#include "util/messages.h"
#include "widgets/field_checks.h"

#include <QAbstractButton>
#include <QApplication>
#include <QAbstractSpinBox>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTextEdit>

namespace {

// The name serves twice: it finds the box again on a later reload, and it keeps the box's own text
// out of the values read from the form.
const char kPanelName[] = "typedBeforeReload";

// A line edit that is part of another field (an editable combo's, a spin box's) is read with it.
bool isPartOfAnotherField(QWidget *w)
{
    for (QWidget *p = w->parentWidget(); p && !p->isWindow(); p = p->parentWidget()) {
        if (qobject_cast<QComboBox *>(p) || qobject_cast<QAbstractSpinBox *>(p))
            return true;
        if (p->objectName() == QLatin1String(kPanelName))
            return true;
    }
    return false;
}

// The value of an editable field as text; false for what is no field.
bool valueOf(QWidget *w, QString &out)
{
    if (auto *e = qobject_cast<QLineEdit *>(w)) {
        // A password typed is never shown back, not even to the one who typed it.
        if (e->isReadOnly() || e->echoMode() != QLineEdit::Normal)
            return false;
        out = e->text();
    } else if (auto *p = qobject_cast<QPlainTextEdit *>(w)) {
        if (p->isReadOnly())
            return false;
        out = p->toPlainText();
    } else if (auto *t = qobject_cast<QTextEdit *>(w)) {
        if (t->isReadOnly())
            return false;
        out = t->toPlainText();
    } else if (auto *c = qobject_cast<QComboBox *>(w)) {
        // Compared by the text shown, so an entry whose key differs under the same text counts as
        // unchanged.
        out = c->currentText();
    } else if (auto *s = qobject_cast<QAbstractSpinBox *>(w)) {
        out = s->text();
    } else if (auto *b = qobject_cast<QAbstractButton *>(w);
               b && b->isCheckable() && (qobject_cast<QCheckBox *>(b) || qobject_cast<QRadioButton *>(b))) {
        out = b->isChecked() ? QStringLiteral("да") : QStringLiteral("не");
    } else {
        // Labels, push buttons and containers end here with `out` untouched. An empty field gives
        // true with an empty text, so the two cases stay apart.
        return false;
    }
    return true;
}

// Tries the button's own text, the field's caption, a line edit's placeholder and the nearest
// titled group box, in that order, then a general word, so no line in the box goes without a name.
// Ampersands come out of button and group titles: "&Адрес" gives "Адрес".
QString captionOf(QWidget *w)
{
    if (auto *b = qobject_cast<QAbstractButton *>(w); b && !b->text().isEmpty())
        return b->text().remove(QLatin1Char('&'));
    QString caption = widgets::FieldCaption(w);
    if (caption.isEmpty()) {
        if (auto *e = qobject_cast<QLineEdit *>(w))
            caption = e->placeholderText();
    }
    if (caption.isEmpty()) {
        for (QWidget *p = w->parentWidget(); p && !p->isWindow(); p = p->parentWidget()) {
            if (auto *g = qobject_cast<QGroupBox *>(p); g && !g->title().isEmpty()) {
                caption = g->title().remove(QLatin1Char('&'));
                break;
            }
        }
    }
    return caption.isEmpty() ? QStringLiteral("Поле") : caption;
}

} // namespace

// The two quoted captions repeat those of the buttons in GuardedSaveOutcome; change them together.
QString ChangedRecordQuestion()
{
    return fb::RecordChangedMeanwhile().message()
           + QStringLiteral("\n\n\"Презареди записа\" показва записа такъв, какъвто е сега; въведеното от вас остава "
                            "под полетата, за да препишете каквото трябва, и да запишете отново.\n"
                            "\"Остави записаното\" затваря формата, без да записва, и оставя промените на другата "
                            "работна станция.");
}

SaveOutcome GuardedSaveOutcome(const std::function<void()> &save, const QString &prefix)
{
    bool overtaken = false;
    const bool saved = guarded(
        [&] {
            // Caught inside the guarded call, so guarded sees no failure, shows nothing and
            // returns true. That is why `overtaken` has to be tested before `saved`.
            try {
                save();
            } catch (const fb::RecordChangedMeanwhile &) {
                overtaken = true;
            }
        },
        prefix);
    if (!overtaken)
        return saved ? SaveOutcome::Saved : SaveOutcome::Failed;
    const int answer = ShowMessageForm(ChangedRecordQuestion(), QString(), MessageType::Warning,
                                       {QStringLiteral("Презареди записа"), QStringLiteral("Остави записаното")});
    // Only the answer 1, the first button, reloads. Any other result leaves the other station's
    // record as it is.
    return answer == 1 ? SaveOutcome::Reload : SaveOutcome::KeepStored;
}

QList<ShownValue> ShownValues(QWidget *form)
{
    QList<ShownValue> out;
    QWidget *w = form;
    // The focus chain is a ring: the walk starts after the form and ends on coming back to it, and
    // `continue` still goes through that test. isVisibleTo asks about hiding inside the form only,
    // so the fields count even while the form itself is not on the screen.
    do {
        w = w->nextInFocusChain();
        if (w == form || !form->isAncestorOf(w) || !w->isVisibleTo(form) || isPartOfAnotherField(w))
            continue;
        QString value;
        if (valueOf(w, value))
            out.append({w, captionOf(w), value});
    } while (w != form);
    return out;
}

// Fields are paired by their pointer, held values by caption, so each held value needs a caption
// of its own. With "Роза 5" typed and "Роза 7" stored under "Адрес" the line is "Адрес: Роза 5";
// equal values give no line, nor does a field missing from `now`.
QStringList ChangedValueLines(const QList<ShownValue> &typed, const QList<ShownValue> &now)
{
    QStringList lines;
    for (const ShownValue &t : typed) {
        for (const ShownValue &n : now) {
            if (n.field != t.field || (!t.field && n.caption != t.caption) || n.value == t.value)
                continue;
            lines << QStringLiteral("%1: %2").arg(t.caption, t.value.isEmpty() ? QStringLiteral("(празно)") : t.value);
        }
    }
    return lines;
}

// In a box layout of three items the panel goes in at index 2, ahead of the last; an empty layout
// gives index 0. A grid gets a new row across all its columns.
void ShowTypedBeforeReload(QDialog *form, const QStringList &lines)
{
    auto *panel = form->findChild<QGroupBox *>(QLatin1String(kPanelName));
    QPlainTextEdit *text = nullptr;
    if (panel) {
        text = panel->findChild<QPlainTextEdit *>();
    } else {
        panel = new QGroupBox(QStringLiteral("Въведеното от вас преди презареждането"), form);
        panel->setObjectName(QLatin1String(kPanelName));
        auto *box = new QVBoxLayout(panel);
        text = new QPlainTextEdit(panel);
        text->setReadOnly(true);
        text->setMaximumHeight(text->fontMetrics().lineSpacing() * 7);
        box->addWidget(text);
        // Below the fields, above the buttons when the buttons are the last row.
        if (auto *vbox = qobject_cast<QBoxLayout *>(form->layout()))
            vbox->insertWidget(qMax(0, vbox->count() - 1), panel);
        else if (auto *grid = qobject_cast<QGridLayout *>(form->layout()))
            grid->addWidget(panel, grid->rowCount(), 0, 1, grid->columnCount());
        else if (auto *rows = qobject_cast<QFormLayout *>(form->layout()))
            rows->addRow(panel);
        // The form may be on the screen already, and a child made after that starts out hidden.
        panel->show();
    }
    text->setPlainText(lines.isEmpty() ? QStringLiteral("Въведеното от вас съвпада със записаното сега.")
                                       : lines.join(QLatin1Char('\n')));
}

bool guardedSave(QDialog *form, const std::function<void()> &save, const std::function<bool()> &reload,
                 const QString &prefix, const std::function<QList<ShownValue>()> &heldValues)
{
    const auto shownAndHeld = [&] { return ShownValues(form) + (heldValues ? heldValues() : QList<ShownValue>()); };
    // Taken before the save, because a reload overwrites the fields and the typed values would be
    // gone.
    const QList<ShownValue> typed = shownAndHeld();
    switch (GuardedSaveOutcome(save, prefix)) {
    case SaveOutcome::Saved:
        return true;
    case SaveOutcome::Failed:
        return false;
    case SaveOutcome::KeepStored:
        form->reject();
        return false;
    case SaveOutcome::Reload:
        break;
    }
    bool found = true;
    // A reload that throws has been shown by guarded and leaves the form open. A reload that
    // returns false means the record is gone, and the form closes.
    if (!guarded([&] { found = reload(); }, QStringLiteral("Записът не е презареден.\n")))
        return false;
    if (!found) {
        ShowWarning(QStringLiteral("Записът вече го няма: изтрит е от друга работна станция."));
        form->reject();
        return false;
    }
    // Still false after a good reload: nothing is saved yet, and the form stays open for the clerk
    // to save again.
    ShowTypedBeforeReload(form, ChangedValueLines(typed, shownAndHeld()));
    return false;
}

bool EditStoredText(const QString &caption, const QString &goneMessage,
                    const std::function<std::optional<StoredText>()> &read,
                    const std::function<void(const StoredText &)> &save, const QString &prefix)
{
    QString typedBefore;
    bool reloaded = false;
    for (;;) {
        std::optional<StoredText> stored;
        if (!guarded([&] { stored = read(); }))
            return false;
        if (!stored) {
            ShowWarning(goneMessage);
            return false;
        }
        TfrmTextViewer viewer(QApplication::activeWindow());
        viewer.setSaveAsMode(TfrmTextViewer::SaveAsMode::ReturnLines);
        viewer.setWindowTitle(caption);
        // Splitting an empty text would give a list of one empty line, so it gets an empty list
        // instead.
        viewer.setLines(stored->text.isEmpty() ? QStringList() : stored->text.split(QLatin1Char('\n')));
        viewer.resetCaret();
        // Equal texts pass an empty list, and the box then says that the typed text matches the
        // stored one.
        if (reloaded)
            ShowTypedBeforeReload(&viewer, typedBefore == stored->text ? QStringList() : QStringList{typedBefore});
        if (viewer.exec() != QDialog::Accepted)
            return false;
        // The version comes from this round's read, so after a reload the save goes out with the
        // newer one.
        const StoredText edited{viewer.lines().join(QLatin1Char('\n')), stored->version};
        const SaveOutcome outcome = GuardedSaveOutcome([&] { save(edited); }, prefix);
        // Only Reload goes round again. Failed and KeepStored both end here with false.
        if (outcome != SaveOutcome::Reload)
            return outcome == SaveOutcome::Saved;
        typedBefore = edited.text;
        reloaded = true;
    }
}
