/*
 * Common base of dialogs that show a tool bar above a grid of keyed rows. The grid is built in the
 * constructor or later through addGrid(), and the key field ties the rest together: currentId(),
 * relocating after a refresh and picking a row by activation all go through it. Closing by any
 * result passes through done(), which empties the model, so a chosen id has to be saved before
 * that.
 */
#include "register_form.h"

#include "form_pieces.h"
#include "grid/grid_export.h"
#include "grid/grid_model.h"
#include "grid/grid_table.h"
#include "grid/grid_view.h"
#include "interaction.h"
#include "util/messages.h"
#include "wrapping_tool_bar.h"

#include <QAbstractButton>
#include <QAction>
#include <QHeaderView>
#include <QScrollBar>
#include <QVBoxLayout>

#include <iterator>

RegisterForm::RegisterForm(const QString &title, QWidget *parent, const QString &keyField, GridAt gridAt)
    : QDialog(parent)
    , m_keyField(keyField)
{
    setWindowTitle(title);
    m_layout = new QVBoxLayout(this);
    m_bar = new WrappingToolBar(this);
    m_layout->addWidget(m_bar);
    if (gridAt == GridAt::Construction)
        addGrid();
}

// Meant to be called once: a second call would repoint grid and leave the first view in the
// layout. The stretch of 1 gives the grid the spare height.
void RegisterForm::addGrid(grid::GridModel *model)
{
    grid = new grid::GridView(this, model);
    if (!m_keyField.isEmpty())
        grid->setKeyField(m_keyField);
    m_layout->addWidget(grid, 1);
}

RegisterForm::~RegisterForm()
{
    // Covers a form destroyed without done(); the child widgets still exist here, as QWidget
    // deletes them after this body.
    if (grid)
        grid->model()->clear();
}

void RegisterForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    QWidget *focus = focusWidget();
    // The table takes the keyboard only from a button or from nobody; a field that the form
    // focused itself keeps it.
    if (grid && (!focus || qobject_cast<QAbstractButton *>(focus)))
        grid->table()->setFocus();
}

void RegisterForm::done(int r)
{
    if (grid)
        grid->model()->clear(); // and with the rows the grid's read transaction
    QDialog::done(r);
}

QSize RegisterForm::sizeHint() const
{
    QSize hint = QDialog::sizeHint();
    if (!grid)
        return hint;
    const QMargins m = m_layout->contentsMargins();
    // Wide enough to show every column without horizontal scrolling: columns of 600, a row header
    // of 20, a scroll bar of 16 and frames of 1 need 638 plus the layout margins.
    const int columns = grid->table()->horizontalHeader()->length() + grid->table()->verticalHeader()->width()
                        + grid->table()->verticalScrollBar()->sizeHint().width() + 2 * grid->table()->frameWidth();
    hint.setWidth(std::max(hint.width(), columns + m.left() + m.right()));
    hint.setHeight(std::max(hint.height(), 420));
    return hint;
}

int RegisterForm::currentId() const
{
    // 0 means no current row, and also a key that does not convert to a number.
    return grid->currentRow() >= 0 ? grid->currentValue(m_keyField).toInt() : 0;
}

bool RegisterForm::refreshGuarded()
{
    return guarded([this] { RefreshList(); });
}

void RegisterForm::relocate(int id)
{
    // The old row is sought only after a successful refresh; an id of 0 or less just refreshes.
    if (refreshGuarded() && id > 0)
        grid->locate(id);
}

void RegisterForm::locateFound(std::optional<int> id, const QString &notFound)
{
    // No id means nothing to look for, so it passes silently; the warning is for a real id that
    // the grid does not hold.
    if (!id || *id <= 0)
        return;
    if (!grid->locate(*id))
        ShowWarning(notFound);
}

void RegisterForm::pick(int id)
{
    // Stored before accept(), because done() then clears the rows.
    m_result = id;
    accept();
}

void RegisterForm::pickOnActivation()
{
    connect(grid, &grid::GridView::rowActivated, this, [this](int row) {
        // Reads the key from the activated row itself; a row with a null key picks nothing and
        // leaves the form open.
        const QVariant id = grid->model()->rawValue(row, m_keyField);
        if (id.isValid() && !id.isNull())
            pick(id.toInt());
    });
}

QAction *RegisterForm::addSaveSelectionsAction()
{
    auto *action = new QAction(QStringLiteral("Запис на избраните редове във файл..."), this);
    grid->table()->addAction(action);
    connect(action, &QAction::triggered, this, &RegisterForm::saveSelectionsAs);
    return action;
}

void RegisterForm::saveSelectionsAs()
{
    // In the order of the dialog's filter.
    static const grid::ExportFormat kTypes[] = {grid::ExportFormat::Text, grid::ExportFormat::Csv,
                                                grid::ExportFormat::Html, grid::ExportFormat::Rtf,
                                                grid::ExportFormat::Xlsx};
    Interaction::FileRequest request;
    request.title = QStringLiteral("Запис на избраните редове във файл");
    request.directory = grid::GridExporter::initialPath();
    request.filter = QStringLiteral("Текстови файлове (*.txt);;Таблици CSV (*.csv);;Страници HTML (*.htm);;"
                                    "Документи RTF (*.rtf);;Таблици Excel (*.xlsx)");
    // The returned type is an index into kTypes, so filter and table must stay in step: 1 is CSV.
    // An index outside the table, such as -1, leaves the format to the file name.
    const Interaction::SaveChoice choice = Interaction::current().chooseSaveFileOfType(this, request);
    if (choice.path.isEmpty())
        return;
    // The type chosen decides the format, and its extension is added unless the name has it.
    const grid::ExportFormat format = choice.type >= 0 && choice.type < int(std::size(kTypes))
        ? kTypes[choice.type]
        : grid::GridExporter::formatOf(choice.path);
    grid->exportSelection(grid::GridExporter::withExtension(choice.path, format), format);
}
