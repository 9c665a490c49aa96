/*
 * Joins a GridModel, a GridTable and a footer bar into one widget and carries the user's actions
 * between them. Opening and reloading go to the model, which may hold only the first rows for a
 * while; sorting, marking all rows and showing the footer therefore read the rest first. Copying
 * and export start from the table's selection, while printing takes the whole list. Header clicks
 * become the model's sort keys, and activating a row becomes rowActivated. Reading the rest lets
 * events run, so the widget can be destroyed meanwhile, and callers have to check the result
 * before touching a member.
 */
#include "grid_view.h"

#include "grid_footer.h"
#include "grid_model.h"
#include "grid_printer.h"
#include "grid_table.h"

#include "ui/interaction.h"
#include "util/messages.h"

#include <QAction>
#include <QClipboard>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMetaMethod>
#include <QPrintPreviewDialog>
#include <QPointer>
#include <QPrinter>
#include <QVBoxLayout>

#include <algorithm>

namespace grid {

// Members are initialised in the order of their declaration, and the footer bar takes the table,
// so m_table must stay declared before m_footer. A model passed in is not reparented here; one
// made here belongs to this widget.
GridView::GridView(QWidget *parent, GridModel *model)
    : QWidget(parent), m_model(model ? model : new GridModel(this)), m_table(new GridTable(this)),
      m_footer(new GridFooterBar(m_table, this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_table);
    layout->addWidget(m_footer);
    m_footer->hide();
    // Has to come before the connections below: the table gets its selection model only with a
    // model. Giving the table another model later would leave currentRowChanged tied to the old
    // selection model.
    m_table->setGridModel(m_model);

    connect(m_model, &GridModel::footerChanged, m_footer, qOverload<>(&QWidget::update));
    connect(m_model, &GridModel::readFailed, this, [this](const QString &message) {
        showError(QStringLiteral("Списъкът не можа да бъде прочетен докрай:\n%1").arg(message));
    });
    connect(m_table->horizontalHeader(), &QHeaderView::sectionClicked, this, &GridView::onHeaderClicked);
    connect(m_table->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) { emit currentRowChanged(current.isValid() ? current.row() : -1); });
    connect(m_table, &QAbstractItemView::activated, this, [this](const QModelIndex &i) { emit rowActivated(i.row()); });
    m_table->installEventFilter(this);
    setFocusProxy(m_table); // a form that focuses its grid means its rows

    m_copy = new QAction(QStringLiteral("Копирай"), this);
    m_copy->setShortcut(QKeySequence::Copy);
    // Limits the shortcut to the table the action is added to, so two grids on one form don't
    // compete for the same keys.
    m_copy->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(m_copy, &QAction::triggered, this, &GridView::copySelection);
    m_selectAll = new QAction(QStringLiteral("Маркирай всички"), this);
    m_selectAll->setShortcut(QKeySequence::SelectAll);
    m_selectAll->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(m_selectAll, &QAction::triggered, this, &GridView::selectAllRows);

    // Each call makes a new action, since a widget lists the same action only once and the menu
    // needs two separators.
    auto separator = [this] {
        auto *a = new QAction(this);
        a->setSeparator(true);
        return a;
    };
    // The context menu shows the table's actions in the order they are added here.
    m_table->addAction(m_copy);
    m_table->addAction(m_selectAll);
    m_table->addAction(separator());
    const QList<QPair<QString, ExportFormat>> exports{
        {QStringLiteral("Запис в текстов файл..."), ExportFormat::Text},
        {QStringLiteral("Запис в CSV файл..."), ExportFormat::Csv},
        {QStringLiteral("Запис в HTML файл..."), ExportFormat::Html},
        {QStringLiteral("Запис в RTF файл..."), ExportFormat::Rtf},
        {QStringLiteral("Запис в Excel файл..."), ExportFormat::Xlsx}};
    for (const auto &[caption, format] : exports) {
        auto *a = new QAction(caption, this);
        // The structured binding is captured through an initialiser because C++17 does not allow
        // capturing it by name.
        connect(a, &QAction::triggered, this, [this, format = format] { exportSelectionAs(format); });
        m_table->addAction(a);
    }
    m_table->addAction(separator());
    auto *print = new QAction(QStringLiteral("Печат..."), this);
    connect(print, &QAction::triggered, this, &GridView::printPreview);
    m_table->addAction(print);
    auto *pdf = new QAction(QStringLiteral("Запис в PDF файл..."), this);
    connect(pdf, &QAction::triggered, this, &GridView::printToPdfAs);
    m_table->addAction(pdf);
    m_table->setContextMenuPolicy(Qt::ActionsContextMenu);
}

void GridView::setColumns(const GridColumns &columns)
{
    m_model->setColumns(columns);
    // Only the unbroken run of frozen columns at the left counts: frozen, frozen, not, frozen
    // gives 2, and the last one scrolls like the others.
    int frozen = 0;
    while (frozen < columns.size() && columns.at(frozen).frozen)
        ++frozen;
    // A column is at least as wide as its title and a group of its own, so no caption is cut.
    const QFontMetrics metrics(m_table->horizontalHeader()->font());
    // Measures the widest line of a caption and adds 16 pixels: lines of 30 and 50 pixels need 66.
    // An empty caption needs 0, so it never widens a column.
    auto captionWidth = [&metrics](const QString &caption) {
        int widest = 0;
        for (const QString &line : caption.split(QLatin1Char('\n')))
            widest = std::max(widest, metrics.horizontalAdvance(line.trimmed()));
        return widest > 0 ? widest + 16 : 0;
    };
    for (int i = 0; i < columns.size(); ++i) {
        const GridColumn &c = columns.at(i);
        // True for a group that spans this one column alone. With groups A, B, B only the first
        // column is widened for its group; the caption of B has two columns to spread over.
        const bool ownGroup = !c.group.isEmpty() && (i == 0 || columns.at(i - 1).group != c.group)
                              && (i + 1 == columns.size() || columns.at(i + 1).group != c.group);
        const int needed = std::max(captionWidth(c.title), ownGroup ? captionWidth(c.group) : 0);
        m_table->setColumnWidth(i, std::max(c.width, needed));
    }
    // Comes after the columns and widths are set, because it copies both to the frozen view.
    m_table->setFrozenCount(frozen);
    m_table->horizontalHeader()->setMinimumHeight(m_table->horizontalHeader()->sizeHint().height());
}

void GridView::setKeyField(const QString &field)
{
    m_model->setKeyField(field);
}

void GridView::open(fb::Database &db, const QString &sql, const QVariantHash &parameters)
{
    m_model->open(db, sql, parameters);
    showOpened();
}

void GridView::open(fb::Transaction &transaction, const QString &sql, const QVariantHash &parameters)
{
    m_model->open(transaction, sql, parameters);
    showOpened();
}

void GridView::showOpened()
{
    // The footer's figures need every row, so an open list with a footer is read to its end at
    // once.
    if (m_footerVisible)
        m_model->fetchAll();
    // An empty list has no row to make current, and asking for row 0 would be wrong there.
    if (m_model->rowCount() > 0)
        m_table->setCurrentIndex(m_model->index(0, 0));
}

void GridView::reload()
{
    // Key, row and column are taken before the model reads again, since the current index may not
    // survive that. With no current cell the column falls back to 0.
    const QVariant key = currentKey();
    const int row = currentRow();
    const int column = std::max(0, m_table->currentIndex().column());
    m_model->reload();
    if (m_footerVisible)
        m_model->fetchAll();
    // An empty list also ends here, because the clamp below would otherwise get an upper bound of
    // -1, lower than its lower one.
    if (locateIn(key, column) || m_model->rowCount() == 0)
        return;
    // The row is gone: stay at the same place in the list.
    while (row >= m_model->rowCount() && m_model->canFetchMore())
        m_model->fetchMore();
    // If row 120 was current and 50 rows are read, more are fetched until row 120 exists or the
    // list ends; a list of 100 rows then gives row 99. With no current row before, -1 becomes 0.
    const QModelIndex index = m_model->index(std::clamp(row, 0, m_model->rowCount() - 1), column);
    m_table->setCurrentIndex(index);
    m_table->scrollTo(index);
}

bool GridView::locate(const QVariant &key)
{
    return locateIn(key, std::max(0, m_table->currentIndex().column()));
}

// A key that isn't found leaves selection and scroll position as they were. One that is found
// replaces all marks with its row, so a reload that keeps the row still loses a multiple
// selection.
bool GridView::locateIn(const QVariant &key, int column)
{
    const int row = m_model->rowOfKey(key);
    if (row < 0)
        return false;
    const QModelIndex index = m_model->index(row, column);
    m_table->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_table->scrollTo(index, QAbstractItemView::PositionAtCenter);
    return true;
}

int GridView::currentRow() const
{
    const QModelIndex i = m_table->currentIndex();
    return i.isValid() ? i.row() : -1;
}

QVariant GridView::currentKey() const
{
    return m_model->keyOf(currentRow());
}

QVariant GridView::currentValue(const QString &field) const
{
    return m_model->rawValue(currentRow(), field);
}

QList<int> GridView::selectedRows() const
{
    QList<int> rows;
    for (const QModelIndex &i : m_table->selectionModel()->selectedRows())
        rows.append(i.row());
    // Qt returns the selected rows in no promised order; sorting gives callers the order on
    // screen.
    std::sort(rows.begin(), rows.end());
    if (rows.isEmpty() && currentRow() >= 0)
        rows.append(currentRow());
    return rows;
}

void GridView::setFooterVisible(bool visible)
{
    m_footerVisible = visible;
    // Hiding needs no rows. A false result means this object no longer exists, so the return must
    // come before m_footer is touched.
    if (visible && !readRestKeepingWindowPainted())
        return;
    m_footer->setVisible(visible);
}

void GridView::onHeaderClicked(int column)
{
    // This is a copy; the model keeps its old order until setSortKeys() below.
    QList<SortKey> keys = m_model->sortKeys();
    const auto found = std::find_if(keys.begin(), keys.end(), [column](const SortKey &k) { return k.column == column; });
    // From column 2 ascending, a click on 2 gives 2 descending, a click on 3 gives 3 ascending
    // alone, and Ctrl+click on 3 gives 2, then 3. With two sort columns a plain click on either
    // one starts over with it, ascending.
    if (QGuiApplication::keyboardModifiers() & Qt::ControlModifier) {
        if (found == keys.end())
            keys.append({column, Qt::AscendingOrder});
        else
            found->order = found->order == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    } else if (keys.size() == 1 && found != keys.end()) {
        found->order = found->order == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    } else {
        keys = {{column, Qt::AscendingOrder}};
    }
    if (!readRestKeepingWindowPainted())
        return;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    m_model->setSortKeys(keys);
    QGuiApplication::restoreOverrideCursor();
    // Sorting can carry the current row far away, so it is brought back into sight.
    if (m_table->currentIndex().isValid())
        m_table->scrollTo(m_table->currentIndex());
}

bool GridView::readRestKeepingWindowPainted()
{
    // A sort, a sum or marking every row must see every row. Right after a long
    // list opened the rest may take seconds to come: the window keeps painting
    // between the batches (the clerk's own input waits) instead of standing frozen.
    if (m_model->isComplete())
        return true;
    // Events handled in the loop may delete this widget. The guard is tested before each use of
    // m_model, and after the loop only locals and static calls are used, so the wait cursor is
    // taken off in either case.
    const QPointer<GridView> alive(this);
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    while (alive && !m_model->isComplete()) {
        m_model->fetchMore();
        // Painting and timers run between two batches, while the user's keys and clicks stay
        // queued until a later pass of the event loop.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    QGuiApplication::restoreOverrideCursor();
    return !alive.isNull();
}

void GridView::copySelection()
{
    QStringList lines;
    // With nothing marked this is the current row. Cells are joined by tabs and rows by line
    // breaks, which spreadsheets paste as a table.
    for (int row : selectedRows()) {
        QStringList cells;
        for (int col = 0; col < m_model->columnCount(); ++col)
            cells << m_model->displayText(row, col);
        lines << cells.join(QLatin1Char('\t'));
    }
    // With no row at all the clipboard keeps what it had.
    if (!lines.isEmpty())
        QGuiApplication::clipboard()->setText(lines.join(QLatin1Char('\n')) + QLatin1Char('\n'));
}

void GridView::selectAllRows()
{
    // After a false result the table is gone with this widget and must not be called.
    if (readRestKeepingWindowPainted())
        m_table->selectAll();
}

void GridView::showError(const QString &text)
{
    Interaction::Message message;
    message.icon = QMessageBox::Critical;
    message.title = QStringLiteral("Грешка");
    message.text = text;
    Interaction::current().showMessage(this, message);
}

bool GridView::exportSelection(const QString &path, ExportFormat format)
{
    // The extension is added before the check, so the question is about the file that will be
    // written and not about the bare name typed.
    const QString target = GridExporter::withExtension(path, format);
    if (QFileInfo::exists(target) && !Confirm(QStringLiteral("Файлът %1 вече съществува. Да бъде ли заменен?").arg(target)))
        return false;
    GridExporter exporter(*m_model);
    exporter.setTitle(m_heading.join(QLatin1Char(' ')));
    // Asks the table directly because selectedRows() falls back to the current row. With nothing
    // marked an empty list goes to the exporter, which stands for all rows, not just the current
    // one.
    const QList<int> marked = m_table->selectionModel()->selectedRows().isEmpty() ? QList<int>() : selectedRows();
    QString written;
    QString error;
    if (exporter.write(path, format, marked, &written, &error))
        return true;
    showError(QStringLiteral("Файлът %1 не може да бъде записан: %2").arg(written, error));
    return false;
}

void GridView::exportSelectionAs(ExportFormat format)
{
    auto filter = [format] {
        switch (format) {
        case ExportFormat::Text:
            return QStringLiteral("Текстови файлове (*.txt)");
        case ExportFormat::Csv:
            return QStringLiteral("CSV файлове (*.csv)");
        case ExportFormat::Html:
            return QStringLiteral("HTML файлове (*.htm *.html)");
        case ExportFormat::Rtf:
            return QStringLiteral("RTF файлове (*.rtf)");
        case ExportFormat::Xlsx:
            return QStringLiteral("Excel файлове (*.xlsx)");
        }
        return QString();
    };
    Interaction::FileRequest request;
    request.title = QStringLiteral("Запис на маркираните редове");
    request.directory = GridExporter::initialPath();
    request.filter = filter() + QStringLiteral(";;Всички файлове (*)");
    request.defaultSuffix = GridExporter::extension(format);
    const QString path = Interaction::current().chooseSaveFile(this, request);
    // An empty path means that no file was chosen, so nothing is written or reported.
    if (!path.isEmpty())
        exportSelection(path, format);
}

void GridView::printPreview()
{
    QPrinter printer(QPrinter::HighResolution);
    // No rows are set on the printer object, so the preview shows the whole list even when some
    // rows are marked.
    GridPrinter gridPrinter(*m_model);
    gridPrinter.setHeadingLines(m_heading);
    gridPrinter.setFootingLines(m_footing);
    gridPrinter.setFooterVisible(m_footerVisible);
    QPrintPreviewDialog *dialog = gridPrinter.previewDialog(this, &printer);
    dialog->exec();
    // The dialog points to both local objects above. exec() returns only once it is closed, and
    // deleting it here ends its use of them before they go out of scope.
    delete dialog;
}

bool GridView::printToPdf(const QString &path)
{
    GridPrinter gridPrinter(*m_model);
    gridPrinter.setHeadingLines(m_heading);
    gridPrinter.setFootingLines(m_footing);
    gridPrinter.setFooterVisible(m_footerVisible);
    // "list" becomes "list.pdf", while "list.PDF" stays as it is. The check for an existing file
    // and the writing both use this one name.
    const QString target = path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive) ? path : path + QStringLiteral(".pdf");
    if (QFileInfo::exists(target) && !Confirm(QStringLiteral("Файлът %1 вече съществува. Да бъде ли заменен?").arg(target)))
        return false;
    QString error;
    if (gridPrinter.printToPdf(target, &error))
        return true;
    showError(error);
    return false;
}

void GridView::printToPdfAs()
{
    Interaction::FileRequest request;
    request.title = QStringLiteral("Запис в PDF файл");
    request.directory = GridExporter::initialPath();
    request.filter = QStringLiteral("PDF файлове (*.pdf)");
    request.defaultSuffix = QStringLiteral("pdf");
    const QString path = Interaction::current().chooseSaveFile(this, request);
    if (!path.isEmpty())
        printToPdf(path);
}

bool GridView::eventFilter(QObject *watched, QEvent *event)
{
    // Enter on a row that the form answers (a chooser's pick, the row opened) is that answer
    // alone: the table would pass the key on, and the dialog's default button would close
    // the form as well.
    if (watched == m_table && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // The key is taken only when something is connected to rowActivated; otherwise the table
        // handles it itself.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && m_table->currentIndex().isValid()
            && isSignalConnected(QMetaMethod::fromSignal(&GridView::rowActivated))) {
            emit rowActivated(m_table->currentIndex().row());
            // Stops the key before the table sees it; the table would emit activated, and through
            // the constructor's connection rowActivated would come a second time.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace grid
