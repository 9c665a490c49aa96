/*
 * Reads the numbering of the documents of one kind in one year, either to find the numbers never
 * used or to find the largest number and the document entered last. Each reading opens its own
 * read scope, and the gaps are computed in memory from a sorted list.
 */
#include "number_analysis_store.h"

#include "db/query.h"
#include "db/statement_texts.h"

namespace {

// Kinds with a negative id are left out.
const char kKinds[] = "Select * from Kinddoc where id>-1 Order By Id";
// Through the index on kind and year; numbers below 1 are never counted as used or missing.
const char kNumbers[] = "Select distinct DocN from Docs where ny=:ny and KindDoc=:KindDoc and DocN > 0 Order By DocN";
// Has no lower limit on DocN, unlike kNumbers, so lastNumber tests the result itself.
const char kMax[] = "Select Max(DocN) MaxNp from Docs where ny=:ny and KindDoc=:KindDoc";
// The document entered last is the one with the largest Id.
const char kLast[] = "Select First 1 DocNum, DocDate from Docs where ny=:ny and KindDoc=:KindDoc Order By Id Desc";

} // namespace

NumberAnalysisStore::NumberAnalysisStore(fb::Database &db) : m_db(db) {}

QStringList NumberAnalysisStore::statements()
{
    return fb::statementTexts({kKinds, kNumbers, kMax, kLast});
}

QString NumberAnalysisStore::kindsStatement() { return QString::fromUtf8(kKinds); }

// For 2, 2, 5 the result is 1, 3, 4; an empty list gives no gaps.
QList<int> NumberAnalysisStore::unusedOf(const QList<int> &ascending)
{
    QList<int> unused;
    int expected = 1;
    for (int n : ascending) {
        // Skips repeats and anything below 1.
        if (n < expected)
            continue;
        for (; expected < n; ++expected)
            unused << expected;
        expected = n + 1;
    }
    return unused;
}

NumberSequence NumberAnalysisStore::sequence(int year, int kind)
{
    fb::ReadScope tr(m_db);
    fb::Query q(tr, kNumbers);
    q.bind(QStringLiteral("ny"), year);
    q.bind(QStringLiteral("KindDoc"), kind);
    q.exec();
    QList<int> numbers;
    while (q.next())
        numbers << q.value(0).toInt();
    NumberSequence s;
    // The query sorts ascending, so the last number is the largest.
    s.maxNumber = numbers.isEmpty() ? 0 : numbers.last();
    s.unused = unusedOf(numbers);
    return s;
}

LastNumber NumberAnalysisStore::lastNumber(int year, int kind)
{
    fb::ReadScope tr(m_db);
    LastNumber last;
    fb::Query max(tr, kMax);
    max.bind(QStringLiteral("ny"), year);
    max.bind(QStringLiteral("KindDoc"), kind);
    if (max.execFirst())
        last.maxNumber = max.toInt(QStringLiteral("MAXNP"));
    max.close();
    // Max over no rows still returns one row, holding NULL, so the value decides and not the row.
    if (last.maxNumber <= 0)
        return last;
    fb::Query doc(tr, kLast);
    doc.bind(QStringLiteral("ny"), year);
    doc.bind(QStringLiteral("KindDoc"), kind);
    if (doc.execFirst()) {
        last.docNum = doc.str(QStringLiteral("DOCNUM")).trimmed();
        last.docDate = doc.str(QStringLiteral("DOCDATE"));
    }
    return last;
}
