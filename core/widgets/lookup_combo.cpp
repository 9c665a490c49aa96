/*
 * Shows rows of several columns in a combo box and identifies each by a key stored in its first
 * item under Qt::UserRole. Both load overloads end in setRows, which rebuilds the model and tries
 * to keep the earlier choice. The chosen key is not stored separately: it is read from the current
 * row, so index -1 means no key. Index changes are passed on as keyChanged, except while setRows
 * runs.
 */
#include "lookup_combo.h"

#include "db/query.h"

#include <QHeaderView>
#include <QStandardItemModel>
#include <QTableView>

namespace widgets {

namespace {

// Keys are compared as numbers when both convert, so an integer 5 matches the text "5"; otherwise
// their texts are compared, so codes such as "A1" work as well.
bool sameKey(const QVariant &a, const QVariant &b)
{
    bool ok1 = false;
    bool ok2 = false;
    const qlonglong x = a.toLongLong(&ok1);
    const qlonglong y = b.toLongLong(&ok2);
    if (ok1 && ok2)
        return x == y;
    return a.toString() == b.toString();
}

} // namespace

LookupCombo::LookupCombo(QWidget *parent) : QComboBox(parent), m_rows(new QStandardItemModel(this))
{
    auto *view = new QTableView(this);
    view->horizontalHeader()->hide();
    view->verticalHeader()->hide();
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setShowGrid(false);
    view->setWordWrap(false);
    setModel(m_rows);
    setView(view);
    setModelColumn(0);
    // A long name in the list would widen every form past a small screen; the list that
    // opens shows the names whole.
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(20);
    setCurrentIndex(-1);
    connect(this, &QComboBox::currentIndexChanged, this, [this] { emit keyChanged(keyValue()); });
}

void LookupCombo::load(fb::Database &db, const QString &sql, const QString &keyField,
                       const QStringList &shownFields, const QVariantHash &parameters)
{
    // The scope lives until the other overload has read the last row.
    fb::ReadScope scope(db);
    load(scope, sql, keyField, shownFields, parameters);
}

void LookupCombo::load(fb::Transaction &transaction, const QString &sql, const QString &keyField,
                       const QStringList &shownFields, const QVariantHash &parameters)
{
    fb::Query query(transaction, sql);
    for (auto it = parameters.cbegin(); it != parameters.cend(); ++it)
        query.bind(it.key(), it.value());
    query.exec();
    QList<QPair<QVariant, QStringList>> rows;
    while (query.next()) {
        QStringList shown;
        for (const QString &field : shownFields)
            shown << query.value(field).toString();
        rows.append({query.value(keyField), shown});
    }
    setRows(rows);
}

void LookupCombo::setRows(const QList<QPair<QVariant, QStringList>> &rows)
{
    // The key is read before clear() removes the rows it comes from. With the signals blocked,
    // keyChanged is not emitted even when the old key is missing from the new rows and the choice
    // becomes empty; a caller that depends on the key must read it again afterwards.
    const QVariant chosen = keyValue();
    const QSignalBlocker block(this);
    m_rows->clear();
    for (const auto &[key, shown] : rows) {
        QList<QStandardItem *> items;
        for (const QString &text : shown) {
            auto *item = new QStandardItem(text);
            item->setEditable(false);
            items.append(item);
        }
        // A row without shown texts still needs an item in column 0, because the key is kept
        // there.
        if (items.isEmpty())
            items.append(new QStandardItem);
        items.first()->setData(key, Qt::UserRole);
        m_rows->appendRow(items);
    }
    fitPopup();
    // QComboBox selects the first row by itself when an empty list is filled; that choice is
    // dropped before the old key is looked up.
    setCurrentIndex(-1);
    setKeyValue(chosen);
}

QVariant LookupCombo::keyValue() const
{
    return currentIndex() < 0 ? QVariant() : m_rows->item(currentIndex(), 0)->data(Qt::UserRole);
}

std::optional<int> LookupCombo::keyId() const
{
    const QVariant key = keyValue();
    return key.isValid() && !key.isNull() ? std::optional<int>(key.toInt()) : std::nullopt;
}

// Takes the first matching row when keys repeat. False is returned for an empty key as well as for
// one not found, and both clear the choice.
bool LookupCombo::setKeyValue(const QVariant &key)
{
    if (key.isValid() && !key.isNull()) {
        for (int row = 0; row < m_rows->rowCount(); ++row) {
            if (sameKey(m_rows->item(row, 0)->data(Qt::UserRole), key)) {
                setCurrentIndex(row);
                return true;
            }
        }
    }
    setCurrentIndex(-1);
    return false;
}

QString LookupCombo::shownText(int column) const
{
    if (currentIndex() < 0 || column < 0 || column >= m_rows->columnCount())
        return {};
    const QStandardItem *item = m_rows->item(currentIndex(), column);
    // Rows may have fewer texts than the widest one, and the model then returns null for the
    // missing cell.
    return item ? item->text() : QString();
}

void LookupCombo::fitPopup()
{
    // The cast relies on the constructor having installed a QTableView. The popup is widened to
    // the sum of its columns, so columns of 60 and 140 give a minimum width of 224.
    auto *table = static_cast<QTableView *>(view());
    table->resizeColumnsToContents();
    int width = 0;
    for (int col = 0; col < m_rows->columnCount(); ++col)
        width += table->columnWidth(col);
    table->setMinimumWidth(width + 24);
}

} // namespace widgets
