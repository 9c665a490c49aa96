#include "statement_search.h"

#include "db/query.h"

#include <QDateTime>

using namespace web;

namespace webtest {
namespace {

// A LIKE pattern that finds the text anywhere, with the pattern's own signs taken literally.
QString containsPattern(const QString &text)
{
    QString escaped;
    for (const QChar c : text) {
        if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('\\'))
            escaped += QLatin1Char('\\');
        escaped += c;
    }
    return QLatin1Char('%') + escaped + QLatin1Char('%');
}

QString dateText(const QVariant &value)
{
    return value.isValid() ? value.toDateTime().date().toString(QStringLiteral("dd.MM.yyyy")) : QString();
}

QString trimmed(const fb::Query &q, const char *column)
{
    return q.str(QLatin1String(column)).trimmed();
}

// The statement text for these filters: fixed conditions only, every value a parameter.
struct SearchStatement
{
    QString where; // " where ..." or empty
    QList<QPair<QString, QVariant>> values;
};

SearchStatement searchStatement(const SearchFilters &f)
{
    QStringList conditions;
    SearchStatement s;
    const auto add = [&](const QString &condition, const QString &name, const QVariant &value) {
        conditions << condition;
        s.values.append({name, value});
    };
    if (!f.number.isEmpty()) {
        // Numbers are issued in capitals ("А-12"); a visitor may type them in small letters.
        conditions << QStringLiteral("(RDOCNUM starting with :pNumber or RDOCNUM starting with :pNumberUpper)");
        s.values.append({QStringLiteral("pNumber"), f.number});
        s.values.append({QStringLiteral("pNumberUpper"), f.number.toUpper()});
    }
    if (f.kind >= 0)
        add(QStringLiteral("RKINDDOC = :pKind"), QStringLiteral("pKind"), f.kind);
    const auto contains = [&](const char *column, const char *name, const QString &text) {
        if (!text.isEmpty())
            add(QStringLiteral("upper(%1 COLLATE PXW_CYRL) like :%2 escape '\\'")
                    .arg(QLatin1String(column), QLatin1String(name)),
                QLatin1String(name), containsPattern(text.toUpper()));
    };
    contains("ROPERATORNAME", "pOperator", f.operatorName);
    contains("ROBJNAME", "pObject", f.objectName);
    contains("RNASMENAME", "pSettlement", f.settlement);
    if (f.from.isValid())
        add(QStringLiteral("RDOCDATE_D >= :pFrom"), QStringLiteral("pFrom"), QDateTime(f.from, QTime(0, 0)));
    if (f.to.isValid())
        add(QStringLiteral("RDOCDATE_D <= :pTo"), QStringLiteral("pTo"), QDateTime(f.to, QTime(0, 0)));
    if (!conditions.isEmpty())
        s.where = QStringLiteral(" where ") + conditions.join(QStringLiteral(" and "));
    return s;
}

} // namespace

SearchResult searchByStatement(fb::Database &db, const SearchFilters &f)
{
    const SearchStatement s = searchStatement(f);
    fb::ReadScope scope(db);
    SearchResult result;
    // The page brings the number of all matching documents with each row (counted over the
    // whole result before the page is cut), so the documents are read once, not twice.
    fb::Query page(scope, QStringLiteral("select RKINDDOCNAME, RDOCNUM, RDOCDATE, RDOCTODATE, RHASSROK, "
                                         "ROPERATORNAME, ROPERATORBULSTAT, ROBJVIDNAME, ROBJNAME, RNASMENAME, "
                                         "RSTREETNAME, RADDR_NUM, count(*) over () RTOTAL from KV_WEB_DOCS")
                              + s.where
                              + QStringLiteral(" order by RDOCDATE_ORDER desc, RID desc rows :pFirstRow to :pLastRow"));
    for (const auto &[name, value] : s.values)
        page.bind(name, value);
    page.bind(QStringLiteral("pFirstRow"), f.rowsSkipped() + 1);
    page.bind(QStringLiteral("pLastRow"), f.rowsSkipped() + f.pageSize);
    page.exec();
    while (page.next()) {
        PublicDocument d;
        d.kind = trimmed(page, "RKINDDOCNAME");
        d.number = trimmed(page, "RDOCNUM");
        d.issued = trimmed(page, "RDOCDATE");
        if (page.toInt(QStringLiteral("RHASSROK")) == 1)
            d.validUntil = dateText(page.value(QStringLiteral("RDOCTODATE")));
        d.operatorName = trimmed(page, "ROPERATORNAME");
        d.bulstat = trimmed(page, "ROPERATORBULSTAT");
        d.objectKind = trimmed(page, "ROBJVIDNAME");
        d.objectName = trimmed(page, "ROBJNAME");
        d.settlement = trimmed(page, "RNASMENAME");
        const QString street = trimmed(page, "RSTREETNAME");
        const QString houseNumber = trimmed(page, "RADDR_NUM");
        d.address = houseNumber.isEmpty() ? street : QStringLiteral("%1 № %2").arg(street, houseNumber).trimmed();
        result.total = page.toInt(QStringLiteral("RTOTAL"));
        result.documents.append(d);
    }
    // A page past the end has no row to bring the number: it is counted on its own.
    if (result.documents.isEmpty() && f.page > 1) {
        fb::Query count(scope, QStringLiteral("select count(*) N from KV_WEB_DOCS") + s.where);
        for (const auto &[name, value] : s.values)
            count.bind(name, value);
        if (count.execFirst())
            result.total = count.toInt(QStringLiteral("N"));
    }
    return result;
}

} // namespace webtest
