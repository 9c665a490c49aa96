#pragma once

#include "db/database.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantHash>

#include <optional>

// A result row by upper-case column name (the same shape the request store reads).
using CardRow = QVariantHash;

// The outcome of finishing the application of a document.
enum class FinishResult { Finished, AlreadyFinished, Missing };

// The statements of an issued document's card that are its own; the sections it
// shares with the entry card of a request are read by the request store. Each call
// runs in a scope of its own: reads in a read scope, each write in one write scope
// committed before the call returns and rolled back whole on any error.
class DocCardStore
{
public:
    explicit DocCardStore(fb::Database &db);

    static QStringList statements();

    // The document as ShowMyDoc gives it; empty when the procedure gives no row.
    std::optional<CardRow> document(int docId);
    // The additional objects of the document, by name.
    QList<CardRow> moreObjects(int docId);
    // The other applications filed about the document.
    QList<CardRow> requestsOfDoc(int docId);
    QList<CardRow> sanctions(int docId);
    QList<CardRow> duties(int docId);
    // The application's status: empty when there is no such application, an invalid
    // QVariant inside when the status is NULL.
    std::optional<QVariant> requestStatus(int runiq);

    // The representative of the document; throws when the document is gone.
    void setManager(int docId, int managerId);
    // The free notes: empty when the document is gone, an empty text when none were written.
    std::optional<QString> notes(int docId);
    void setNotes(int docId, const QString &notes);
    // Closes the application when it is still open, checked again in the same transaction.
    FinishResult finishRequest(int runiq);

private:
    QList<CardRow> rows(const char *sql, int id);

    fb::Database &m_db;
};
