#pragma once

#include "wrapping_tool_bar.h"

#include <QDialog>
#include <QString>

#include <optional>

class QAction;
class QVBoxLayout;

namespace grid {
class GridModel;
class GridView;
}

// The skeleton of a register: a toolbar over the shared grid keyed by one column,
// refresh and relocate by key, a search's find made current, and picker mode (a
// double click or Enter on a row answers with its key). Each register states only
// its columns, its statement and its commands; the grid reads in a transaction of
// its own, ended with its rows when the form closes.
class RegisterForm : public QDialog
{
    Q_OBJECT
public:
    ~RegisterForm() override;

    grid::GridView *grid = nullptr;

    // The key of the row the clerk picked; 0 until then.
    int pickedId() const { return m_result; }

    // Reads the list again.
    virtual void RefreshList() = 0;
    // Asks for a file and writes the marked rows to it (see addSaveSelectionsAction()).
    void saveSelectionsAs();
    // Wide enough for every column of the grid: a register that sets no size of its own
    // opens with its columns in sight (the screen's size is window_places.h's care).
    QSize sizeHint() const override;

protected:
    // When the grid is made: at once, below the toolbar, or by addGrid() once the form
    // has put its own choices below the toolbar.
    enum class GridAt { Construction, Later };
    RegisterForm(const QString &title, QWidget *parent, const QString &keyField = QStringLiteral("RID"),
                 GridAt gridAt = GridAt::Construction);
    void done(int r) override;
    // The list has the keyboard when the form opens, unless the form gave it to a field.
    void showEvent(QShowEvent *event) override;

    // The grid over the model given (one of its own when none), below what the form has added so far.
    void addGrid(grid::GridModel *model = nullptr);

    // The key of the current row, 0 when there is none.
    int currentId() const;
    bool hasCurrentRow() const { return currentId() > 0; }
    // Reads the list again (a failure shown); false when it failed.
    bool refreshGuarded();
    // Reads the list again and makes the row with that key current: after an edit,
    // or after a delete, where the row then near it stays current.
    void relocate(int id);
    // Makes a search's find current; the warning when the list does not hold it.
    void locateFound(std::optional<int> id, const QString &notFound);
    // Picker mode: the row with that key is the answer.
    void pick(int id);
    // Connects the grid's double click and Enter to pick().
    void pickOnActivation();
    // Adds "Запис на избраните редове във файл..." to the grid's pop-up menu: the marked rows (all when
    // none is marked) written as text, CSV, HTML, RTF or an Excel workbook, as the type
    // chosen in the dialog says, its extension added to the name unless it has it.
    QAction *addSaveSelectionsAction();

    QVBoxLayout *m_layout = nullptr;
    WrappingToolBar *m_bar = nullptr;

private:
    QString m_keyField;
    int m_result = 0;
};
