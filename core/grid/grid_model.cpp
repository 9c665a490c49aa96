/*
 * Runs one statement and serves its rows to Qt views, reading the cursor in pieces while the rows
 * already read are on screen. Rows go from the query into the column store first and become
 * visible only when the shown count is raised, so views never see a half-read batch. Sorting
 * leaves the store alone and rearranges a list that maps shown rows to stored rows; every lookup
 * by shown row goes through it. Footer texts and folded search texts are caches that must be
 * dropped when the rows or columns behind them are replaced. The query must be released before the
 * transaction it reads in.
 */
#include "grid_model.h"

#include "folded_prefix.h"

#include "display_format.h"
#include "sort_keys.h"

#include "db/query.h"
#include "db/server_wait.h"

#include <QDate>
#include <QDateTime>
#include <QElapsedTimer>

#include <algorithm>
#include <limits>
#include <utility>
#include <vector>

namespace grid {

namespace {

bool isNull(const QVariant &v)
{
    return !v.isValid() || v.isNull();
}

// The text a column's value maps (texts, icons, tooltips) are keyed by: 1.0 and 1 alike.
QString valueKey(const QVariant &value)
{
    // Fifteen significant digits hide binary noise, so 0.1 + 0.2 gives the key "0.3". Integers
    // longer than that lose their last digits and can share a key.
    return isNumericValue(value) ? QString::number(value.toDouble(), 'g', 15) : value.toString();
}

// Compares as numbers when either side is numeric and both convert, so the number 12 matches the
// text "12"; otherwise the texts must be equal, letter case included. A null key matches nothing,
// not even another null.
bool sameKey(const QVariant &a, const QVariant &b)
{
    if (isNull(a) || isNull(b))
        return false;
    if (isNumericValue(a) || isNumericValue(b)) {
        bool ok1 = false;
        bool ok2 = false;
        const double x = a.toDouble(&ok1);
        const double y = b.toDouble(&ok2);
        if (ok1 && ok2)
            return x == y;
    }
    return a.toString() == b.toString();
}

} // namespace

GridModel::GridModel(QObject *parent) : QAbstractTableModel(parent)
{
    // Single-shot, so each slice must ask for the next one. With a zero interval the slice runs
    // when the event loop has dealt with what was pending.
    m_readAheadTimer.setSingleShot(true);
    m_readAheadTimer.setInterval(0);
    connect(&m_readAheadTimer, &QTimer::timeout, this, &GridModel::readAheadSlice);
}

// Defined here because the header only forward-declares the query and read scope that the unique
// pointers delete. Members are destroyed in reverse order of declaration, so m_query goes before
// m_ownTransaction; keep that order in the header.
GridModel::~GridModel() = default;

void GridModel::setColumns(GridColumns columns)
{
    beginResetModel();
    m_columns = std::move(columns);
    // Sort keys hold column numbers of the old list and would point at the wrong columns in the
    // new one. The rows stay and return to their stored order.
    m_sortKeys.clear();
    m_order.clear();
    mapColumns();
    m_footerCache.clear();
    m_foldedTexts.clear();
    endResetModel();
}

// Must run again whenever the columns or the result fields change, since m_columnField links the
// two by position. A column whose field is not in the result gets -1 and reads as an empty value.
void GridModel::mapColumns()
{
    m_columnField.clear();
    for (const GridColumn &c : std::as_const(m_columns))
        m_columnField.append(fieldIndex(c.field));
}

// Letter case is ignored, and of several fields with the same name the first one wins.
int GridModel::fieldIndex(const QString &field) const
{
    for (int i = 0; i < m_fields.size(); ++i) {
        if (m_fields.at(i).compare(field, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

void GridModel::open(fb::Database &db, const QString &sql, const QVariantHash &parameters)
{
    // The new reading begins before the rows shown go: a database that cannot be read now
    // (its connection lost) leaves the list as it was, beside the message that says so.
    auto transaction = std::make_unique<fb::ReadScope>(db);
    m_query.reset();
    endOwnTransaction();
    m_ownTransaction = std::move(transaction);
    m_db = &db;
    openIn(*m_ownTransaction, sql, parameters);
}

void GridModel::open(fb::Transaction &transaction, const QString &sql, const QVariantHash &parameters)
{
    m_query.reset();
    endOwnTransaction();
    m_db = nullptr;
    openIn(transaction, sql, parameters);
}

// Ends and drops the grid's own read transaction, and does nothing when the rows come from a
// caller's transaction. Callers release m_query first, because the query reads in this
// transaction.
void GridModel::endOwnTransaction()
{
    if (!m_ownTransaction)
        return;
    // m_transaction may point at the object about to be deleted; cleared here, it cannot be
    // followed later by canFetchMoreRows() or reload(). A caller's transaction is left in place.
    if (m_transaction == m_ownTransaction.get())
        m_transaction = nullptr;
    try {
        m_ownTransaction->end();
    } catch (const fb::Error &) {
        // The rows read are kept; a read that cannot end cleanly has nothing to lose.
    }
    m_ownTransaction.reset();
}

void GridModel::openIn(fb::Transaction &transaction, const QString &sql, const QVariantHash &parameters)
{
    // The reset spans the whole first read, so views ask for nothing until the first batch is in,
    // and no row insertions need to be announced. Every way out, the exception included, must
    // reach endResetModel().
    beginResetModel();
    m_query.reset();
    m_transaction = &transaction;
    m_sql = sql;
    m_parameters = parameters;
    m_store.reset(0);
    m_shown = 0;
    m_order.clear();
    m_footerCache.clear();
    m_foldedTexts.clear();
    m_atEnd = true;
    try {
        m_query = std::make_unique<fb::Query>(transaction, sql);
        for (auto it = parameters.cbegin(); it != parameters.cend(); ++it)
            m_query->bind(it.key(), it.value());
        m_query->exec();
        // Both this and m_atEnd must be set before readRows(), whose loop runs only while
        // canFetchMoreRows() finds the same generation and no end.
        m_generation = transaction.generation();
        m_atEnd = false;
        m_fields.clear();
        for (int i = 0; i < m_query->columnCount(); ++i)
            m_fields.append(m_query->columnName(i));
        mapColumns();
        m_store.reset(int(m_fields.size()));
        // A result that fits in the first batch ends here: readRows() calls stopReading(), which
        // drops the query and the grid's own transaction. The transaction parameter may then refer
        // to a deleted object and must not be used below this line.
        readRows(kBatch);
        m_shown = m_store.rowCount();
    } catch (...) {
        // A failed opening leaves an empty list, but m_sql, m_parameters and m_db stay set, so a
        // later reload() can try the same statement again.
        m_store.reset(0);
        m_shown = 0;
        m_query.reset();
        endOwnTransaction();
        endResetModel();
        throw;
    }
    endResetModel();
    // Sort keys outlive a new statement, so the user's order is applied again. That reads all
    // remaining rows at once, which leaves nothing for the read-ahead.
    if (!m_sortKeys.isEmpty())
        applySort();
    emit footerChanged();
    scheduleReadAhead();
}

void GridModel::setRows(const QStringList &fields, QList<QVariantList> rows)
{
    beginResetModel();
    m_query.reset();
    endOwnTransaction();
    m_db = nullptr;
    m_transaction = nullptr;
    // With no statement kept, reload() does nothing for rows built in code.
    m_sql.clear();
    m_atEnd = true;
    m_fields = fields;
    m_store.reset(int(fields.size()));
    for (const QVariantList &row : std::as_const(rows))
        m_store.appendRow(row);
    m_shown = m_store.rowCount();
    m_order.clear();
    m_footerCache.clear();
    m_foldedTexts.clear();
    mapColumns();
    endResetModel();
    if (!m_sortKeys.isEmpty())
        applySort();
    emit footerChanged();
}

void GridModel::reload()
{
    if (m_sql.isEmpty())
        return;
    // Copies: open() starts by forgetting the list it replaces.
    const QString sql = m_sql;
    const QVariantHash parameters = m_parameters;
    if (m_db)
        open(*m_db, sql, parameters);
    else if (m_transaction)
        open(*m_transaction, sql, parameters);
}

void GridModel::clear()
{
    beginResetModel();
    m_query.reset();
    endOwnTransaction();
    m_db = nullptr;
    m_transaction = nullptr;
    m_sql.clear();
    m_store.reset(0);
    m_shown = 0;
    m_order.clear();
    m_footerCache.clear();
    m_foldedTexts.clear();
    m_atEnd = true;
    endResetModel();
    emit footerChanged();
}

bool GridModel::canFetchMoreRows() const
{
    // A committed transaction has closed the cursor; the next reload reads afresh.
    return m_query && !m_atEnd && m_transaction && m_transaction->isActive()
        && m_transaction->generation() == m_generation;
}

// Adds rows to the store without telling the views; showReadRows() must follow, unless a model
// reset is under way. An exception from the query passes through, and the rows stored before it
// remain.
void GridModel::readRows(int maxRows, qint64 budgetMs)
{
    QElapsedTimer clock;
    clock.start();
    const int first = m_store.rowCount();
    // Asking canFetchMoreRows() on each turn also ends the loop after stopReading() or once the
    // transaction has ended.
    while (m_store.rowCount() - first < maxRows && canFetchMoreRows()) {
        // The clock is read every few rows: a row takes microseconds.
        if (budgetMs >= 0 && (m_store.rowCount() - first) % 32 == 0 && clock.elapsed() >= budgetMs)
            break;
        // The cells go into the store as the engine gave them: no QVariant, no
        // decoding of texts until a row is shown.
        if (!m_query->nextRaw()) {
            stopReading();
            break;
        }
        m_store.appendRaw(*m_query);
    }
}

void GridModel::showReadRows()
{
    const int read = m_store.rowCount();
    if (read <= m_shown)
        return;
    // Qt wants the insertion announced while rowCount() still gives the old number, so m_shown is
    // raised between the two calls. With 1000 rows shown and 1640 read, rows 1000 to 1639 are
    // inserted.
    beginInsertRows({}, m_shown, read - 1);
    m_shown = read;
    endInsertRows();
    // Sums and counts cover the rows shown so far, so each new piece makes the cached texts out of
    // date.
    m_footerCache.clear();
    emit footerChanged();
}

bool GridModel::canFetchMore(const QModelIndex &parent) const
{
    // Not while this thread waits for a server's answer: that read would queue behind it.
    return !parent.isValid() && !fb::waitingForServer() && canFetchMoreRows();
}

void GridModel::fetchMore(const QModelIndex &parent)
{
    // Failures do not throw from here: they arrive through readFailed, and callers such as
    // rowOfKey() and findPrefix() notice only that no more rows come.
    if (!parent.isValid())
        readFurther(kBatch, -1);
}

void GridModel::readFurther(int maxRows, qint64 budgetMs)
{
    if (!canFetchMoreRows())
        return;
    // Called from the event loop (the view, the idle-time timer), where an
    // exception must not go: the failure is reported and reading stops.
    QString failure;
    try {
        readRows(maxRows, budgetMs);
    } catch (const fb::Error &e) {
        failure = e.message();
    } catch (const std::exception &e) {
        failure = QString::fromUtf8(e.what());
    }
    showReadRows(); // the rows before a failure are good
    if (!failure.isNull()) {
        // Reading is stopped before the signal goes out, so a slot that asks the model already
        // finds it complete.
        stopReading();
        emit readFailed(failure);
    }
    if (!canFetchMoreRows())
        emit allRowsRead();
}

// Unlike readFurther(), this lets the exception reach the caller, after showing the rows that were
// read and ending the reading. When nothing is left to read it returns without emitting
// allRowsRead.
void GridModel::fetchAll()
{
    m_readAheadTimer.stop();
    if (!canFetchMoreRows())
        return;
    try {
        readRows(std::numeric_limits<int>::max());
    } catch (...) {
        showReadRows();
        stopReading();
        emit allRowsRead();
        throw;
    }
    showReadRows();
    emit allRowsRead();
}

void GridModel::stopReading()
{
    m_atEnd = true;
    m_query.reset(); // the statement is not needed once every row is here
    endOwnTransaction(); // nor the snapshot it read
}

void GridModel::setReadAhead(bool on)
{
    m_readAhead = on;
    if (on)
        scheduleReadAhead();
    else
        m_readAheadTimer.stop();
}

void GridModel::scheduleReadAhead()
{
    // The chain of slices ends here by itself once no rows are left. The interval is passed
    // explicitly because start() with the longer retry time has replaced the timer's zero
    // interval.
    if (m_readAhead && canFetchMoreRows())
        m_readAheadTimer.start(0);
}

void GridModel::readAheadSlice()
{
    if (fb::waitingForServer()) {
        m_readAheadTimer.start(kWaitingForServerRetryMs);
        return;
    }
    // No limit on rows, only on time. The clock is looked at between rows, so one slow fetch can
    // exceed the slice.
    readFurther(std::numeric_limits<int>::max(), kReadAheadSliceMs);
    scheduleReadAhead();
}

void GridModel::setSortKeys(const QList<SortKey> &keys)
{
    m_sortKeys.clear();
    for (const SortKey &k : keys) {
        if (k.column >= 0 && k.column < m_columns.size())
            m_sortKeys.append(k);
    }
    applySort();
    // The titles carry the sort arrows, so the headers must be drawn again. The lower bound of 0
    // keeps the last section from being -1 when there are no columns.
    emit headerDataChanged(Qt::Horizontal, 0, std::max(0, columnCount() - 1));
}

void GridModel::applySort()
{
    // Must come before layoutAboutToBeChanged: it may insert rows, which must not happen inside a
    // layout change. It also means that m_order, built below, covers all rows that were read.
    fetchAll();
    emit layoutAboutToBeChanged();
    const QModelIndexList before = persistentIndexList();
    QList<int> storedBefore;
    // Stored row numbers do not change with sorting, so they are noted while the old m_order can
    // still translate the shown ones.
    for (const QModelIndex &i : before)
        storedBefore.append(storageRow(i.row()));

    m_order.clear();
    if (!m_sortKeys.isEmpty()) {
        m_order.resize(m_shown);
        for (int i = 0; i < m_order.size(); ++i)
            m_order[i] = i;
        // Each column's values are made ready once; the comparisons then only compare.
        std::vector<std::pair<SortColumnKeys, Qt::SortOrder>> keys;
        for (const SortKey &k : std::as_const(m_sortKeys)) {
            const int field = m_columnField.value(k.column, -1);
            // A column without a result field has nothing to compare and is left out. If that
            // removes every key, the stable sort leaves the statement's order.
            if (field < 0)
                continue;
            QList<QVariant> values;
            values.reserve(m_shown);
            for (int row = 0; row < m_shown; ++row)
                values.append(m_store.value(row, field));
            keys.emplace_back(SortColumnKeys(values), k.order);
        }
        // The keys are tried in turn until one differs. Rows equal in all of them keep the
        // statement's order, in descending sorts too, because equality gives false in both
        // directions.
        std::stable_sort(m_order.begin(), m_order.end(), [&](int a, int b) {
            for (const auto &[column, order] : keys) {
                const int c = column.compare(a, b);
                if (c != 0)
                    return order == Qt::AscendingOrder ? c < 0 : c > 0;
            }
            return false;
        });
    }
    // Persistent indexes (the current row, the selection) follow their rows.
    QList<int> shownOf(m_shown);
    // Turns the order around, from shown-to-stored into stored-to-shown. With m_order {2, 0, 1},
    // stored row 2 is now shown at 0, row 0 at 1 and row 1 at 2, so shownOf becomes {1, 2, 0}.
    for (int i = 0; i < shownOf.size(); ++i)
        shownOf[storageRow(i)] = i;
    QModelIndexList after;
    for (int i = 0; i < before.size(); ++i)
        after.append(index(shownOf.value(storedBefore.at(i)), before.at(i).column()));
    changePersistentIndexList(before, after);
    emit layoutChanged();
}

QVariant GridModel::rawValue(int row, const QString &field) const
{
    const int f = fieldIndex(field);
    // Rows read but not yet shown count as absent here, even though the store already holds them.
    if (f < 0 || row < 0 || row >= m_shown)
        return {};
    return m_store.value(storageRow(row), f);
}

QVariant GridModel::rawValue(int row, int column) const
{
    const int f = m_columnField.value(column, -1);
    if (f < 0 || row < 0 || row >= m_shown)
        return {};
    return m_store.value(storageRow(row), f);
}

QString GridModel::displayText(int row, int column) const
{
    return valueText(rawValue(row, column), column);
}

// A text mapped to the value wins over the column's format; null values and values missing from
// the map are formatted. The column must exist, since it is not checked here.
QString GridModel::valueText(const QVariant &value, int column) const
{
    const GridColumn &c = m_columns.at(column);
    if (!c.valueTexts.isEmpty() && !isNull(value)) {
        const auto it = c.valueTexts.constFind(valueKey(value));
        if (it != c.valueTexts.cend())
            return it.value();
    }
    return formatValue(value, c.format);
}

QString GridModel::footerText(int column)
{
    if (column < 0 || column >= m_columns.size())
        return {};
    const auto cached = m_footerCache.constFind(column);
    if (cached != m_footerCache.cend())
        return cached.value();
    const GridColumn &c = m_columns.at(column);
    QString text;
    switch (c.footer) {
    case Footer::None:
        break;
    case Footer::Text:
        text = c.footerText;
        break;
    case Footer::Count:
        text = QString::number(rowCount());
        break;
    case Footer::Sum: {
        // Sums of cents in whole cents, so that many rows add up exactly.
        qint64 cents = 0;
        // Each row is rounded to cents before adding: 0.10 and 0.20 become 10 and 20, and the sum
        // is exactly 0.30. Fractions of a cent are therefore rounded row by row, not in the total.
        // Nulls add 0.
        for (int r = 0; r < rowCount(); ++r)
            cents += qRound64(rawValue(r, column).toDouble() * 100.0);
        const double sum = static_cast<double>(cents) / 100.0;
        text = formatValue(sum, c.format.isEmpty() ? QStringLiteral("0.##") : c.format);
        break;
    }
    }
    m_footerCache.insert(column, text);
    return text;
}

QVariant GridModel::keyOf(int row) const
{
    return rawValue(row, m_keyField);
}

// Walks the shown rows in their current order and reads another batch each time it runs past the
// last one. If a batch brings no rows, at the end or after a failure, the search gives up with -1.
int GridModel::rowOfKey(const QVariant &key)
{
    const int field = fieldIndex(m_keyField);
    if (field < 0 || isNull(key))
        return -1;
    for (int row = 0;; ++row) {
        if (row >= rowCount()) {
            if (!canFetchMoreRows())
                return -1;
            fetchMore();
            if (row >= rowCount())
                return -1;
        }
        if (sameKey(m_store.value(storageRow(row), field), key))
            return row;
    }
}

const QString &GridModel::foldedText(int storedRow, int column)
{
    // Folded once per row and column: each keystroke of a search compares every
    // row, and formatting and folding them again each time made it slow.
    QStringList &texts = m_foldedTexts[column];
    const int field = m_columnField.value(column, -1);
    // The list is filled without gaps up to the wanted row, because its position is the stored row
    // number. For that reason sorting and further reading leave the cached texts valid; only new
    // rows or columns clear them.
    while (texts.size() <= storedRow) {
        const int row = int(texts.size());
        texts.append(valueText(field < 0 ? QVariant() : m_store.value(row, field), column).toCaseFolded());
    }
    return texts.at(storedRow);
}

int GridModel::findPrefixInRows(int column, const QString &prefix, int begin, int end)
{
    if (column < 0 || column >= m_columns.size() || prefix.isEmpty())
        return -1;
    const QString folded = prefix.toCaseFolded();
    const int last = std::min(end, rowCount());
    // A column of texts shown as they are is searched in the bytes the database gave:
    // folding every row's text for the first keystroke on a long list took longer than a
    // keystroke may (200,000 documents: 60 ms).
    const GridColumn &c = m_columns.at(column);
    const int field = m_columnField.value(column, -1);
    // Raw bytes can stand in for the shown text only when the column holds texts that no value map
    // or number format changes. Without a FoldedPrefix, every row goes through foldedText().
    const std::optional<FoldedPrefix> bytes = field >= 0 && m_store.holdsTexts(field) && c.valueTexts.isEmpty()
                                                  && !isNumberFormat(c.format)
                                              ? FoldedPrefix::of(prefix)
                                              : std::nullopt;
    for (int shown = std::max(begin, 0); shown < last; ++shown) {
        const int row = storageRow(shown);
        if (bytes) {
            const char *text = nullptr;
            qsizetype size = 0;
            if (!m_store.textBytes(row, field, &text, &size))
                continue; // NULL: shown empty, no prefix matches it
            const FoldedPrefix::Match match = bytes->matches(text, size);
            if (match == FoldedPrefix::Match::No)
                continue;
            if (match == FoldedPrefix::Match::Yes)
                return shown;
        }
        // Reached when there is no byte search, or when the bytes gave neither a clear yes nor a
        // clear no; the folded shown text then decides.
        if (foldedText(row, column).startsWith(folded))
            return shown;
    }
    return -1;
}

int GridModel::findPrefix(int column, const QString &prefix, int from)
{
    if (column < 0 || column >= m_columns.size() || prefix.isEmpty())
        return -1;
    const int start = std::max(from, 0);
    // The rows already read first; more are read only while nothing matches, so
    // a letter found on screen does not wait for the whole list.
    for (int begin = start;;) {
        const int end = rowCount();
        const int found = findPrefixInRows(column, prefix, begin, end);
        if (found >= 0)
            return found;
        if (!canFetchMoreRows())
            break;
        // Only rows not yet searched are looked at next. A start beyond the rows read is kept:
        // from 1500 with 1000 rows read, the first pass is empty and the search waits for row
        // 1500.
        begin = std::max(begin, end);
        fetchMore();
    }
    // Wraps around to the rows before the start, only after all further rows have been read and
    // searched. A match below the start thus comes before one above it.
    return findPrefixInRows(column, prefix, 0, std::min(start, rowCount()));
}

int GridModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_shown;
}

int GridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_columns.size());
}

QVariant GridModel::data(const QModelIndex &index, int role) const
{
    // The column is checked against m_columns because the lookups below index it directly.
    if (!index.isValid() || index.row() >= m_shown || index.column() >= m_columns.size())
        return {};
    const GridColumn &c = m_columns.at(index.column());
    switch (role) {
    case Qt::DisplayRole:
        // An icon-only column shows no text even for a value that has no icon; such a cell stays
        // blank.
        if (c.iconOnly && !c.icons.isEmpty())
            return {};
        return displayText(index.row(), index.column());
    case Qt::DecorationRole: {
        if (c.icons.isEmpty())
            return {};
        const auto it = c.icons.constFind(valueKey(rawValue(index.row(), index.column())));
        return it == c.icons.cend() ? QVariant() : QVariant(it.value());
    }
    case Qt::ToolTipRole: {
        if (c.toolTips.isEmpty())
            return {};
        const auto it = c.toolTips.constFind(valueKey(rawValue(index.row(), index.column())));
        return it == c.toolTips.cend() ? QVariant() : QVariant(it.value());
    }
    case Qt::TextAlignmentRole:
        if (c.alignment)
            return QVariant::fromValue(c.alignment | Qt::AlignVCenter);
        // Numbers go to the right, but a number shown through a value map is a word to the reader
        // and goes to the left like other texts.
        if (isNumericValue(rawValue(index.row(), index.column())) && c.valueTexts.isEmpty())
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::UserRole:
        return rawValue(index.row(), index.column());
    default:
        return {};
    }
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Rows are numbered from 1 in shown order, so the numbers stay in place when the rows are
    // sorted.
    if (orientation == Qt::Vertical)
        return role == Qt::DisplayRole ? QVariant(section + 1) : QVariant();
    if (section < 0 || section >= m_columns.size())
        return {};
    const GridColumn &c = m_columns.at(section);
    if (role == GroupRole)
        return c.group;
    if (role == Qt::SizeHintRole)
        return QVariant();
    if (role == Qt::AccessibleTextRole)
        return columnCaption(c);
    if (role != Qt::DisplayRole)
        return {};
    QString title = c.title;
    for (int i = 0; i < m_sortKeys.size(); ++i) {
        if (m_sortKeys.at(i).column != section)
            continue;
        title += m_sortKeys.at(i).order == Qt::AscendingOrder ? QStringLiteral(" \u25B2") : QStringLiteral(" \u25BC");
        if (m_sortKeys.size() > 1)
            title += QString::number(i + 1);
    }
    return title;
}

} // namespace grid
