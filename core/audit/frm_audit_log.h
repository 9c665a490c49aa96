#pragma once

#include "audit/audit_store.h"
#include "ui/register_form.h"

#include <QList>
#include <functional>
#include <QString>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QBoxLayout;
class QPlainTextEdit;
class QPushButton;

namespace widgets {
class DateLineEdit;
}

// "Журнал на промените": the database's record of who changed what, when and from where,
// found by user, period, table and record, exported as the grid's rows, and purged of the
// entries older than a day the administrator chooses. Opened on one record it is that
// record's history ("История"), its own rows' entries and those of the rows that belong to it.
class TfrmAuditLogF : public RegisterForm
{
    Q_OBJECT
public:
    // The whole record, with the search's fields.
    explicit TfrmAuditLogF(fb::Database &db, QWidget *parent = nullptr);
    // The history of one record (a table's row by its key), titled after it.
    TfrmAuditLogF(fb::Database &db, const QString &table, const QString &key, const QString &title,
                  QWidget *parent = nullptr);

    // The search's fields (absent from a record's history).
    QLineEdit *edUser = nullptr;
    widgets::DateLineEdit *edFrom = nullptr;
    widgets::DateLineEdit *edTo = nullptr;
    QComboBox *cbTable = nullptr;
    QLineEdit *edKey = nullptr;
    QCheckBox *chkAttachments = nullptr;
    QPushButton *btnFind = nullptr;
    // The purge (absent from a record's history).
    widgets::DateLineEdit *edPurgeBefore = nullptr;
    QPushButton *btnPurge = nullptr;

    QAction *sbExport = nullptr;
    QAction *sbPrint = nullptr;
    QAction *sbExit = nullptr;
    // Every detail of the current entry.
    QPlainTextEdit *memDetails = nullptr;
    // Says when more entries met the criteria than are shown.
    QLabel *lblMore = nullptr;

    // The entries shown, in the grid's statement order.
    const QList<audit::Entry> &entries() const { return m_entries; }
    void RefreshList() override;
    // The criteria from the fields.
    AuditCriteria criteria() const;

    // At most this many entries are shown at a time.
    static constexpr int kLimit = 5000;

private:
    void build(bool search);
    void showEntries(const QList<audit::Entry> &entries, bool more);
    void showCurrentDetails();
    void btnFindClick();
    void btnPurgeClick();
    void sbPrintClick();

    AuditStore m_store;
    QString m_table;
    QString m_key;
    QString m_title;
    QList<audit::Entry> m_entries;
};

// The administrator's window of the record of changes.
void ShowAuditLog(QWidget *parent = nullptr);
// A record's history; refused below the administrators' level. title names the record
// ("Обект 12 – Магазин ...").
void ShowRecordHistory(const QString &table, const QString &key, const QString &title, QWidget *parent = nullptr);
// Whether the clerk logged in sees histories (the cards show their button "История" then).
bool MaySeeHistory();

// A card's button "История" at the start of its row of buttons: the history of the record
// the card shows (key() its key now, empty while it is a new one), titled title(). Only
// the administrators see it; it is disabled while the card has no saved record.
QPushButton *AddHistoryButton(QBoxLayout *row, const QString &table, std::function<QString()> key,
                              std::function<QString()> title, QWidget *card);
