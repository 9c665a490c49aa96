/*
 * Composes the select statements of the object, owner and operator searches and of the register
 * filter. Each statement method starts a CriteriaBuilder on a fixed base, adds one clause with its
 * bound value for each criterion that is set, and closes with an order. The isEmpty methods tell
 * callers whether there is anything to search by, since statement itself also gives a valid select
 * without criteria.
 */
#include "object_search.h"

namespace {

// Each base ends in a condition, so further clauses can simply be appended with AND.
const char kObjectBase[] = "Select * from ViewMobj Where RID>0";
// The limit applies after the ordering, so together with "Order by ID" it yields the lowest
// matching ID.
const char kOwnerBase[] = "Select first 1 ID from OOwners Where ID>0";
const char kOperatorBase[] = "Select first 1 ID from Omanagers Where ID>0";
const char kByNumber[] = " Order by RNUM";

// A key of 0 is valid and not null, so it counts as chosen.
bool isChosen(const QVariant &key)
{
    return key.isValid() && !key.isNull();
}

// The backslash is escaped too, because it is the escape character itself: "5%_a" becomes
// "5\%\_a". This works only in clauses that declare escape '\'.
QString escapeWildcards(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('\\'))
            out += QLatin1Char('\\');
        out += c;
    }
    return out;
}

} // namespace

// Parameter names must differ within one statement, as a second insert under the same name
// replaces the first value. An empty name adds a clause without a value.
void CriteriaBuilder::add(const QString &clause, const QString &parameter, const QVariant &value)
{
    m_clauses << clause;
    if (!parameter.isEmpty())
        m_parameters.insert(parameter, value);
}

// The parentheses keep a clause containing OR from mixing with its neighbours. Number 12 alone
// gives "Select * from ViewMobj Where RID>0 AND (RNUM = :pNum) Order by RNUM".
SearchStatement CriteriaBuilder::statement(const QString &tail) const
{
    QString sql = m_base;
    for (const QString &clause : m_clauses)
        sql += QStringLiteral(" AND (%1)").arg(clause);
    return {sql + tail, m_parameters};
}

QString ContainsPattern(const QString &text)
{
    return QLatin1Char('%') + escapeWildcards(text) + QLatin1Char('%');
}

QString StartsWithPattern(const QString &text)
{
    return escapeWildcards(text) + QLatin1Char('%');
}

bool ObjectCriteria::isEmpty() const
{
    return number.isEmpty() && namePart.isEmpty() && !isChosen(streetId) && addrNum.isEmpty() && nasmeCode.isEmpty();
}

SearchStatement ObjectCriteria::statement() const
{
    CriteriaBuilder b(QString::fromUtf8(kObjectBase));
    if (!number.isEmpty()) {
        bool ok = false;
        const qlonglong n = number.trimmed().toLongLong(&ok);
        // Not a number matches no object rather than failing.
        b.add(QStringLiteral("RNUM = :pNum"), QStringLiteral("pNum"), ok ? n : -1);
    }
    if (!namePart.isEmpty())
        b.add(QStringLiteral("RNAME like :pName escape '\\'"), QStringLiteral("pName"), ContainsPattern(namePart));
    if (isChosen(streetId))
        b.add(QStringLiteral("RADDR_STREATCODE = :pStreet"), QStringLiteral("pStreet"), streetId.toInt());
    if (!addrNum.isEmpty())
        b.add(QStringLiteral("RADDR_NUM = :pAddrNum"), QStringLiteral("pAddrNum"), addrNum);
    if (!nasmeCode.isEmpty())
        b.add(QStringLiteral("RNASMECODE = :pNasme"), QStringLiteral("pNasme"), nasmeCode);
    return b.statement(QString::fromUtf8(kByNumber));
}

bool OwnerCriteria::isEmpty() const
{
    // The kind of a person or a trader is a criterion of its own; a foreign person needs a name or an ENCh.
    return namePrefix.isEmpty() && identifier.isEmpty() && kind != 0 && kind != 1;
}

SearchStatement OwnerCriteria::statement() const
{
    CriteriaBuilder b(QString::fromUtf8(kOwnerBase));
    if (!namePrefix.isEmpty())
        b.add(QStringLiteral("ONAME like :pName escape '\\'"), QStringLiteral("pName"), StartsWithPattern(namePrefix));
    if (kind >= 0)
        b.add(QStringLiteral("OKIND = :pKind"), QStringLiteral("pKind"), kind);
    // The kind picks the column: ODNOM for 1, EGN for 0 and 2. An identifier therefore narrows the
    // search only together with a kind.
    if (!identifier.isEmpty()) {
        if (kind == 1)
            b.add(QStringLiteral("ODNOM = :pId"), QStringLiteral("pId"), identifier);
        else if (kind >= 0)
            b.add(QStringLiteral("EGN = :pId"), QStringLiteral("pId"), identifier);
    }
    return b.statement(QStringLiteral(" Order by ID"));
}

bool OperatorCriteria::isEmpty() const
{
    return namePart.isEmpty() && taxNumber.isEmpty() && bulstat.isEmpty();
}

SearchStatement OperatorCriteria::statement() const
{
    CriteriaBuilder b(QString::fromUtf8(kOperatorBase));
    if (!namePart.isEmpty()) {
        // Both sides are put in capitals, the column by the database and the typed text by
        // toUpper, so "роза" is searched as "%РОЗА%".
        if (ignoreCase)
            b.add(QStringLiteral("upper(ONAME COLLATE PXW_CYRL) like :pName escape '\\'"), QStringLiteral("pName"),
                  ContainsPattern(namePart.toUpper()));
        else
            b.add(QStringLiteral("ONAME like :pName escape '\\'"), QStringLiteral("pName"), ContainsPattern(namePart));
    }
    if (!taxNumber.isEmpty())
        b.add(QStringLiteral("ODNOM = :pDnom"), QStringLiteral("pDnom"), taxNumber);
    if (!bulstat.isEmpty())
        b.add(QStringLiteral("OBULSTAT = :pBulstat"), QStringLiteral("pBulstat"), bulstat);
    return b.statement(QStringLiteral(" Order by ID"));
}

bool ObjectFilter::isEmpty() const
{
    return nasmeCode.isEmpty() && !isChosen(streetId) && !isChosen(vid);
}

// The codes decide which parts appear and the names are only printed, so callers must set both.
// Street "Роза" alone gives "Обекти , Ул. Роза".
QString ObjectFilter::description() const
{
    if (isEmpty())
        return {};
    QString d = QStringLiteral("Обекти");
    if (!nasmeCode.isEmpty())
        d = QStringLiteral("%1 %2 за населено място: %3").arg(d, QStringLiteral(","), nasmeName);
    if (isChosen(streetId))
        d = QStringLiteral("%1 %2 Ул. %3").arg(d, QStringLiteral(","), streetName);
    if (isChosen(vid))
        d = QStringLiteral("%1 %2 Вид обекти %3").arg(d, QStringLiteral(","), vidName);
    return d;
}

SearchStatement ObjectFilter::statement() const
{
    CriteriaBuilder b(QString::fromUtf8(kObjectBase));
    if (!nasmeCode.isEmpty())
        b.add(QStringLiteral("RNASMECODE = :fNasme"), QStringLiteral("fNasme"), nasmeCode);
    if (isChosen(streetId))
        b.add(QStringLiteral("RADDR_STREATCODE = :fStreet"), QStringLiteral("fStreet"), streetId.toInt());
    if (isChosen(vid))
        b.add(QStringLiteral("RVID = :fVid"), QStringLiteral("fVid"), vid.toInt());
    return b.statement(QString::fromUtf8(kByNumber));
}

// Only the statement text is kept, so the sample values merely have to switch each clause on; "x"
// as a number still adds the RNUM clause. The structs are filled by position, so a new or moved
// field must be matched here. The result is 2 + 3 + 2 = 7 statements.
QStringList objectSearchStatements()
{
    const QString text = QStringLiteral("x");
    QStringList out{ObjectCriteria{text, text, 1, text, text}.statement().sql,
                    ObjectFilter{text, text, 1, text, 1, text}.statement().sql};
    for (int kind : {0, 1, 2})
        out << OwnerCriteria{kind, text, text}.statement().sql;
    for (bool ignoreCase : {false, true})
        out << OperatorCriteria{text, text, text, ignoreCase}.statement().sql;
    return out;
}
