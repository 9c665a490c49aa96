#pragma once

#include <QComboBox>
#include <QStringList>
#include <QVariant>

#include <optional>

class QStandardItemModel;

namespace fb {
class Database;
class Transaction;
}

namespace widgets {

// A choice from a list by key: the list shows several columns, the box shows
// the first of them, and the form reads and sets the chosen key. Nothing chosen
// is a state of its own (an invalid key).
class LookupCombo : public QComboBox
{
    Q_OBJECT
public:
    explicit LookupCombo(QWidget *parent = nullptr);

    // Fills the list from a statement, read in a read scope of its own: the key
    // column and the shown columns.
    void load(fb::Database &db, const QString &sql, const QString &keyField, const QStringList &shownFields,
              const QVariantHash &parameters = {});
    // The same in the caller's transaction.
    void load(fb::Transaction &transaction, const QString &sql, const QString &keyField,
              const QStringList &shownFields, const QVariantHash &parameters = {});
    // Fills the list from rows built in code: each row's key and shown texts.
    void setRows(const QList<QPair<QVariant, QStringList>> &rows);

    QVariant keyValue() const;
    // Chooses the row with that key; an absent or invalid key leaves nothing chosen.
    bool setKeyValue(const QVariant &key);
    // The chosen key as a record keeps an optional reference: empty when nothing is chosen.
    std::optional<int> keyId() const;
    bool setKeyId(std::optional<int> key) { return setKeyValue(key ? QVariant(*key) : QVariant()); }
    // The shown text of a column of the chosen row.
    QString shownText(int column = 0) const;

signals:
    void keyChanged(const QVariant &key);

private:
    void fitPopup();

    QStandardItemModel *m_rows;
};

} // namespace widgets
