#pragma once

#include "kinds_store.h"
#include "list_model.h"
#include "ui/changed_record.h"
#include "ui/form_pieces.h"
#include "ui/status_news.h"
#include "util/messages.h"

#include <QLineEdit>
#include <QString>

#include <functional>
#include <optional>

class QBoxLayout;
class QDialog;
class QPushButton;
class QTableView;
class QWidget;

// A line edit that drops the characters named, typed or pasted alike. Editing keys
// work as in any edit.
class FilteredLineEdit : public QLineEdit
{
    Q_OBJECT
public:
    static FilteredLineEdit *rejecting(const QString &characters, QWidget *parent = nullptr);
    // The most characters kept. Applied after filtering, so that a pasted text
    // is not cut before its unwanted characters are dropped.
    void setLimit(int characters) { m_limit = characters; }

private:
    FilteredLineEdit(QString rejected, QWidget *parent);
    void clean();

    QString m_rejected;
    int m_limit = 32767;
};

// An input box through the program's interaction seam; empty when cancelled.
QString AskText(const QString &title, const QString &prompt, const QString &text = {});

// A captioned button of a register's toolbar.
QPushButton *AddToolButton(QBoxLayout *bar, const QString &caption);
// The model row of the grid's current row, -1 when none.
int CurrentRow(QTableView *grid);
// Makes the row current (and visible); nothing when it is -1.
void SelectRow(QTableView *grid, int row);

// The first row whose name starts with the text, -1 when none.
template<typename Record>
int FindByName(const QList<Record> &rows, const QString &text, Qt::CaseSensitivity cs)
{
    for (int i = 0; i < rows.size(); ++i) {
        if (rows[i].name.startsWith(text, cs))
            return i;
    }
    return -1;
}

// The OK and exit buttons under an editor's fields: exit rejects, OK is the editor's to connect.
struct EditorButtons
{
    QPushButton *ok;
    QPushButton *cancel;
};
EditorButtons AddEditorButtons(QDialog *dialog, QBoxLayout *layout, const QString &okCaption);

// Reads the record an editor was opened on; false (after a message) when it is no longer
// there or the read failed.
template<typename Read>
bool ReadEdited(Read &&read, const QString &goneMessage)
{
    bool found = false;
    if (!guarded([&] { found = read(); }))
        return false;
    if (!found)
        ShowWarning(goneMessage);
    return found;
}

// Writes an editor's record: inserted when id is 0 (id then the new key), else updated, and
// tells the status bar what was saved. A database failure is shown after the prefix and
// leaves the editor open (false); an update over another station's change is refused, and
// the editor reloads the record (`reload`) or closes, as the clerk chooses (guardedSave).
template<typename Insert, typename Update>
bool SaveEdited(QDialog *editor, int &id, Insert &&insert, Update &&update, const std::function<bool()> &reload,
                const QString &what, const QString &errorPrefix = {})
{
    const bool saved = guardedSave(
        editor,
        [&] {
            if (id == 0)
                id = insert();
            else
                update();
        },
        reload, errorPrefix);
    if (saved)
        news::saved(what);
    return saved;
}

// Edits the name of a row of a code table of names (a kind of object, of sanction) in an
// input box and saves it; the typed name trimmed when asked. When another station changed
// the row since the list was read, the clerk may reload it: `reread` gives the row as
// stored now (nothing when it is gone) and the box asks again over the stored name,
// naming what the clerk had typed. A saved name is told in the status bar after `what`.
void EditNameInBox(NamedKindRecord row, const QString &caption, bool trimmed,
                   const std::function<void(const NamedKindRecord &)> &save,
                   const std::function<std::optional<NamedKindRecord>(int id)> &reread, const QString &what,
                   const QString &errorPrefix);
