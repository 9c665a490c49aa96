#pragma once

#include <QList>
#include <QString>

#include <functional>

class QDialog;
class QWidget;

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
// True when saved.
bool guardedSave(QDialog *form, const std::function<void()> &save, const std::function<bool()> &reload,
                 const QString &prefix = {});

// The question guardedSave asks, and its two answers (the buttons' numbers).
QString ChangedRecordQuestion();
enum ChangedRecordAnswer { ReloadRecord = 1, KeepStoredRecord = 2 };

// What a form's fields show, in their focus order: each editable field with the caption
// the clerk knows it by and its value as text.
struct ShownValue
{
    QWidget *field = nullptr;
    QString caption;
    QString value;
};
QList<ShownValue> ShownValues(QWidget *form);

// The lines "caption: typed" of the fields whose value `now` differs from `typed`.
QStringList ChangedValueLines(const QList<ShownValue> &typed, const QList<ShownValue> &now);

// Shows those lines in a read-only box at the foot of the form's fields (the one box,
// replaced on a second reload); its object name is "typedBeforeReload".
void ShowTypedBeforeReload(QDialog *form, const QStringList &lines);
