#include "operator_search.h"

#include "objects/object_search.h"

bool OmanSearchCriteria::isEmpty() const
{
    return fdelo.trimmed().isEmpty() && dnom.trimmed().isEmpty() && bulstat.trimmed().isEmpty()
        && name.trimmed().isEmpty();
}

OmanSearchStatement BuildOmanSearch(const OmanSearchCriteria &c)
{
    // "ID+0" keeps the filter but stops the optimizer from walking the whole
    // primary key when an identifier's own index is far more selective.
    OmanSearchStatement s{QStringLiteral("Select * from Omanagers Where Id+0>0"), {}};
    if (!c.fdelo.trimmed().isEmpty()) {
        s.sql += QStringLiteral(" and OFDELO=:pFdelo");
        s.parameters.insert(QStringLiteral("pFdelo"), c.fdelo);
    }
    if (!c.dnom.trimmed().isEmpty()) {
        s.sql += QStringLiteral(" and ODNOM=:pDnom");
        s.parameters.insert(QStringLiteral("pDnom"), c.dnom);
    }
    if (!c.bulstat.trimmed().isEmpty()) {
        s.sql += QStringLiteral(" and OBULSTAT=:pBulstat");
        s.parameters.insert(QStringLiteral("pBulstat"), c.bulstat.trimmed());
    }
    if (!c.name.trimmed().isEmpty()) {
        // '%' and '_' typed are letters, as in the application search. The cast makes room
        // for a name as long as the column with each of its letters escaped and the two '%'.
        s.sql += QStringLiteral(" and upper(ONAME collate PXW_CYRL) like cast(:pName as varchar(210)) escape '\\'");
        s.parameters.insert(QStringLiteral("pName"), ContainsPattern(c.name.trimmed().toUpper()));
    }
    return s;
}

QStringList omanSearchStatements()
{
    const QString text = QStringLiteral("x");
    return {BuildOmanSearch({text, text, text, text}).sql};
}
