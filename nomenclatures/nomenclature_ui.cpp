/*
 * Gives the code-table forms their shared pieces: a filtering line edit, toolbar and editor
 * buttons, helpers for a grid's current row, and the loop that renames a row. Questions go through
 * Interaction and the rename's write through the guarded save. The rename loop ends on an empty
 * answer, a save, a failure or a row that can no longer be read.
 */
#include "nomenclature_ui.h"

#include "db/database.h"
#include "ui/changed_record.h"
#include "ui/form_pieces.h"
#include "ui/interaction.h"

#include <QApplication>
#include <QBoxLayout>
#include <QDialog>
#include <QHeaderView>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>

FilteredLineEdit::FilteredLineEdit(QString rejected, QWidget *parent)
    : QLineEdit(parent)
    , m_rejected(std::move(rejected))
{
    // textEdited sees typing and pasting alike, and never the program's own setText.
    connect(this, &QLineEdit::textEdited, this, &FilteredLineEdit::clean);
}

FilteredLineEdit *FilteredLineEdit::rejecting(const QString &characters, QWidget *parent)
{
    return new FilteredLineEdit(characters, parent);
}

// Rebuilds the text without the rejected characters and moves the cursor back one place for each
// dropped before it: with ' rejected, a'b and cursor 2 become ab and cursor 1.
void FilteredLineEdit::clean()
{
    const QString t = text();
    QString kept;
    int cursor = cursorPosition();
    for (int i = 0; i < t.size(); ++i) {
        if (!m_rejected.contains(t.at(i)))
            kept += t.at(i);
        else if (i < cursorPosition())
            --cursor;
    }
    if (kept.size() > m_limit)
        kept.truncate(m_limit);
    // setText puts the cursor at the end, so text that needs no change is left alone.
    if (kept != t) {
        setText(kept);
        setCursorPosition(qMin(cursor, int(kept.size())));
    }
}

QString AskText(const QString &title, const QString &prompt, const QString &text)
{
    return Interaction::current().askText(QApplication::activeWindow(), {title, prompt, text});
}

QPushButton *AddToolButton(QBoxLayout *bar, const QString &caption)
{
    auto *b = new QPushButton(caption);
    b->setAutoDefault(false);
    bar->addWidget(b);
    return b;
}

int CurrentRow(QTableView *grid)
{
    const QModelIndex i = grid->currentIndex();
    return i.isValid() ? i.row() : -1;
}

void SelectRow(QTableView *grid, int row)
{
    if (row < 0 || row >= grid->model()->rowCount())
        return;
    const QModelIndex i = grid->model()->index(row, 0);
    grid->setCurrentIndex(i);
    grid->selectRow(row);
    grid->scrollTo(i);
}

EditorButtons AddEditorButtons(QDialog *dialog, QBoxLayout *layout, const QString &okCaption)
{
    EditorButtons b{};
    layout->addLayout(OkExitRow(b.ok, b.cancel, okCaption, dialog));
    QObject::connect(b.cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    return b;
}

void EditNameInBox(NamedKindRecord row, const QString &caption, bool trimmed,
                   const std::function<void(const NamedKindRecord &)> &save,
                   const std::function<std::optional<NamedKindRecord>(int id)> &reread, const QString &what,
                   const QString &errorPrefix)
{
    QString prompt = caption;
    for (;;) {
        NamedKindRecord edited = row;
        edited.name = AskText(QStringLiteral("Редакция"), prompt, row.name);
        if (trimmed)
            edited.name = edited.name.trimmed();
        // A cancelled box and an emptied name look the same here. Without trimming, a name of
        // spaces alone goes on to the save.
        if (edited.name.isEmpty())
            return;
        const SaveOutcome outcome = GuardedSaveOutcome([&] { save(edited); }, errorPrefix);
        if (outcome == SaveOutcome::Saved)
            news::saved(what + edited.name.trimmed());
        if (outcome != SaveOutcome::Reload)
            return;
        std::optional<NamedKindRecord> stored;
        if (!guarded([&] { stored = reread(row.id); }) || !stored)
            return;
        // The stored row brings its current version, so the next save is checked against what the
        // clerk now sees.
        row = *stored;
        // Built from caption, not from the last prompt, so repeated conflicts do not pile up
        // earlier answers.
        prompt = QStringLiteral("%1 (въведеното от вас: %2)").arg(caption, edited.name);
    }
}
