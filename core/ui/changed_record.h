#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QDialog;
class QWidget;

// What a form's fields show, in their focus order: each editable field with the caption
// the clerk knows it by and its value as text.
struct ShownValue
{
    QWidget *field = nullptr; // none for a value held outside the fields
    QString caption;
    QString value;
};
QList<ShownValue> ShownValues(QWidget *form);

// The lines "caption: typed" of the fields (or held values, by caption) whose value `now`
// differs from `typed`.
QStringList ChangedValueLines(const QList<ShownValue> &typed, const QList<ShownValue> &now);

// Shows those lines in a read-only box at the foot of the form's fields (the one box,
// replaced on a second reload); its object name is "typedBeforeReload".
void ShowTypedBeforeReload(QDialog *form, const QStringList &lines);

// The question asked when a save was overtaken.
QString ChangedRecordQuestion();

// How a save ended: saved, failed (the failure shown after the prefix), or refused because
// another station changed the record since it was read, with the clerk's answer to the
// question: reload the record, or keep the one stored.
enum class SaveOutcome { Saved, Failed, Reload, KeepStored };
SaveOutcome GuardedSaveOutcome(const std::function<void()> &save, const QString &prefix = {});

// A save of an editor that another station may have overtaken.
//
// Runs `save` as guarded() does. When the store refuses it because another station
// changed the record after the form read it (fb::RecordChangedMeanwhile), the clerk is
// told so and chooses:
//  - "Презареди записа": `reload` fills the form with the record as it is stored now
//    (and with its new version, so the next save may go through); what the clerk had
//    typed into the fields that now show something else is listed in a box below them,
//    to copy back what should stay. A record deleted meanwhile (reload gives false) is
//    said to be gone, and the form closes;
//  - "Остави записаното": the form closes unsaved, and the other station's record stays.
// `heldValues`, when given, adds what the form holds outside its fields (the values of a
// dialog of its own) to what is compared and listed. True when saved.
bool guardedSave(QDialog *form, const std::function<void()> &save, const std::function<bool()> &reload,
                 const QString &prefix = {}, const std::function<QList<ShownValue>()> &heldValues = {});

// A record's free text (its notes) as read with the row's version.
struct StoredText
{
    QString text;
    qint64 version = 0;
};

// Edits a record's free text in the text viewer and saves it in one short write: `read`
// gives the text as stored (nothing when the record is gone: `goneMessage` is shown),
// `save` writes the edited text with the version read. A save another station overtook is
// answered as guardedSave answers it: reload opens the stored text again with the clerk's
// text in the box below it. True when saved.
bool EditStoredText(const QString &caption, const QString &goneMessage,
                    const std::function<std::optional<StoredText>()> &read,
                    const std::function<void(const StoredText &)> &save, const QString &prefix = {});
