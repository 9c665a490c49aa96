#pragma once

#include "util/clerk_error.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace fb {
class Database;
}

// The numbering of one kind of issued document (KINDDOC) as its editor changes it.
struct KindNumberingRecord
{
    int id = -1;
    QString name;
    int num = 0;
    int isContinuous = 0;   // 0: numbered anew each year, 1: continuously
    int hasFormatedNum = 0; // 0: plain number, 1: prefix and filled digits
    QString prefix;
    int lenOfNum = 6;
    QString fillChar;
    qint64 version = 0; // the row's, as read
};

// The default annual fee of a kind of document for a new year (DEFYTAX).
struct FeeSettingRecord
{
    int id = 0;
    int kindId = -1;
    QString kindName;
    int ny = 0;
    int hasYtax = 0; // 0 none, 1 a fixed fee, 2 last year's sum
    qint64 taxValueCents = 0;
    QDate payableToDate; // invalid: none set
    qint64 version = 0;  // the row's, as read
};

// Where the registers stand before a closing: the product's year and the two counters.
struct ClosingStart
{
    int year = 2005;
    int nIn = 0;
    int nOut = 0;
};

// What the clerk asked of a closing. The counters are set only when the typed value
// differs from the one shown, so a counter left as shown keeps whatever other stations
// have taken meanwhile.
struct ClosingRequest
{
    int oldYear = 0;
    int newYear = 0;
    int nInShown = 0;
    int nInTyped = 0;
    int nOutShown = 0;
    int nOutTyped = 0;
    bool createDuties = false;
    QString closedBy;  // the login of the administrator closing
    QString backup;    // the backup made just before, empty when none
};

// A closing as recorded (KV_CLOSINGS).
struct ClosingRecord
{
    QDateTime closedAt;
    QString closedBy;
    int fromYear = 0;
    int toYear = 0;
    int duties = 0;
    QString backup;
};

// Another station changed the kind's number after the editor read it.
class NumberMovedMeanwhile : public ClerkError
{
public:
    explicit NumberMovedMeanwhile(int number)
        : ClerkError(QStringLiteral("Друга работна станция междувременно промени поредния номер на документите от "
                                    "този вид на %1. Промените не са записани: проверете номера и запишете отново.")
                         .arg(number))
        , current(number)
    {
    }
    int current;
};

// The product's year is no longer the year the closing started from: it was closed already.
class YearClosedMeanwhile : public ClerkError
{
public:
    explicit YearClosedMeanwhile(int year)
        : ClerkError(QStringLiteral("Календарната година в продукта вече е %1: годишното приключване е извършено от "
                                    "друга работна станция. Нищо не е променено.")
                         .arg(year))
        , current(year)
    {
    }
    int current;
};

// The numbering of the kinds of documents, their default annual fees and the annual
// closing. Each call reads in a read scope or writes in one write scope of its own.
class ClosingStore
{
public:
    explicit ClosingStore(fb::Database &db);

    static QStringList statements();
    // The kinds' list of the numbering settings.
    static QString kindsListStatement();
    // The default fees of a year (parameter ny), with the kinds' names.
    static QString feeListStatement();

    bool loadKind(int id, KindNumberingRecord &out);
    // Saves the kind's numbering as edited over the one read (`asRead`). The number is
    // written only when it differs from the number read, and only while the stored one
    // is still that number; otherwise throws NumberMovedMeanwhile and nothing is saved.
    // The other settings are not saved over another station's change of them since they
    // were read (fb::RecordChangedMeanwhile); documents issued meanwhile change only the
    // number, which is no reason to refuse.
    void saveNumbering(const KindNumberingRecord &edited, const KindNumberingRecord &asRead);

    ClosingStart start();
    // A default fee row of the year for every kind that has none; one statement.
    void ensureFeeSettings(int ny);
    bool loadFeeSetting(int id, FeeSettingRecord &out);
    // Never over another station's change since it was read (fb::RecordChangedMeanwhile).
    void saveFeeSetting(const FeeSettingRecord &r);
    // How many kinds are marked for automatic fees of the year.
    int markedKinds(int ny);

    // The last closing that a new closing of `productYear` on `today` repeats: one made
    // in today's calendar year, or one that already started from that product year.
    std::optional<ClosingRecord> closingRepeated(int productYear, const QDate &today);

    // The closing in one transaction: the year moved (only from req.oldYear, else
    // YearClosedMeanwhile), the new year's sums created per marked kind by one statement
    // each, the counters set, the closing recorded. progress gets the kind's name, its index
    // and the count before each kind. The number of sums created.
    using Progress = std::function<void(const QString &kindName, int index, int count)>;
    int close(const ClosingRequest &req, const Progress &progress = {});

private:
    fb::Database &m_db;
};
