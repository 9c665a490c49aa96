#pragma once

#include "util/clerk_error.h"
#include "util/day_text.h"

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <optional>

namespace fb {
class Database;
class Transaction;
}

// How a kind of document is numbered and its numbers formatted.
struct DocKindNumbering
{
    int kind = -1;
    QString name;
    bool continuous = false; // else the numbers start again each year
    int hasFormattedNum = 0;
    int lenOfNum = 1;
    QString prefix;
    QString fillChar;
};

// An issued document as its dialogs edit it.
struct DocOutRecord
{
    int id = 0;
    int kind = -1;
    QString docNum;
    DayText docDate;
    int status = 0;
    bool hasTerm = false;
    QDate toDate; // invalid: no end date
    QString workTimeAm;
    QString workTimePm;
    QString note;
    int runiq = 0;
    QString kindName;
    // What the issue copies from its application: 0 where the application names none.
    int ownerId = 0;
    int oregId = 0;
    int mobjId = 0;
    int operatorId = 0;
    int managerId = 0;
    QString verifyCode;
    qint64 version = 0; // the row's, as read
};

// The application a document is issued on, as the issue reads it.
struct IssueApplication
{
    int runiq = 0;
    int reqKind = -1;
    int status = 0;
    // The references copied to the document; 0 where the application has none.
    int ownerId = 0;
    int oregId = 0;
    int mobjId = 0;
    int operatorId = 0;
    int managerId = 0;
};

// The number is already used for this kind (in this year, for a kind numbered anew
// each year): by a stored document, or by one another station issued at the same moment.
class NumberInUse : public ClerkError
{
public:
    NumberInUse()
        : ClerkError(QStringLiteral("За този вид документ номерът вече е използван. Въведете различен номер на документа"))
    {
    }
};

// The statements of issuing and editing a document.
class DocOutStore
{
public:
    // Where the verification code of a new document comes from (a test may give its own).
    using CodeSource = std::function<QString()>;

    explicit DocOutStore(fb::Database &db, CodeSource newCode = {});

    static QStringList statements();

    std::optional<IssueApplication> loadApplication(int runiq);
    DocKindNumbering numbering(int kind);
    // What the issue dialog reads as it opens: the application and its kind's numbering, in
    // one transaction (each transaction's start and end waits for the disk).
    struct Opening
    {
        std::optional<IssueApplication> application;
        DocKindNumbering numbering;
    };
    Opening opening(int runiq);
    // Whether a document of the kind already carries the number (in the year, unless
    // the kind is numbered continuously).
    bool numberUsed(int kind, const QString &docNum, int year);

    // Issues the document on its application in one transaction: the number checked
    // again, the row inserted, the kind's counter advanced for a typed number, the
    // application closed, a new verification code given. Throws NumberInUse, or a
    // database error; nothing stays of a failed issue. The new document's id.
    int issue(const DocOutRecord &doc, const IssueApplication &application, bool numberGenerated);

    std::optional<DocOutRecord> load(int docId);
    // The statuses a document may have: id and name.
    QList<QPair<QVariant, QStringList>> statuses();
    // Never over another station's change since the document was read (fb::RecordChangedMeanwhile).
    void save(const DocOutRecord &doc);

private:
    bool numberUsedIn(fb::Transaction &tr, int kind, const QString &docNum, int year);
    std::optional<IssueApplication> loadApplication(fb::Transaction &tr, int runiq);
    DocKindNumbering numbering(fb::Transaction &tr, int kind);

    fb::Database &m_db;
    const CodeSource m_newCode;
};
