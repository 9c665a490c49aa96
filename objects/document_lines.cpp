/*
 * Hands one issued document to the caller's add as pairs of caption and value, six fixed lines
 * first and then its term: two lines for a document with an end, one for a document without.
 */
#include "document_lines.h"

#include "db/query.h"

#include <QDate>

void AppendDocumentLines(const fb::Query &docs, const std::function<void(const QString &, const QString &)> &add)
{
    auto s = [&docs](const char *f) { return docs.str(QString::fromLatin1(f)); };
    add(QStringLiteral("Номер на документа"), s("RDOCNUM"));
    add(QStringLiteral("Дата на издаване"), s("RDOCDATE"));
    add(QStringLiteral("Вид документ"), s("RKINDDOCNAME"));
    add(QStringLiteral("Статус на документа"), s("RDOCSTATUSNAME"));
    add(QStringLiteral("Работно време преди обяд"), s("RWORKTIME_AM"));
    add(QStringLiteral("Работно време след обяд"), s("RWORKTIME_PM"));
    // Any value but 1 counts as no term, and the end date is then not read.
    if (docs.toInt(QStringLiteral("RHASSROK")) == 1) {
        add(QStringLiteral("Срочност на документа"), QStringLiteral("Документът е срочен"));
        // A null end date is shown in words, so the line still appears.
        add(QStringLiteral("Документът е в сила до"),
            docs.isNull(QStringLiteral("RDOCTODATE"))
                ? QStringLiteral("Невъведена дата")
                : docs.dateTime(QStringLiteral("RDOCTODATE")).date().toString(QStringLiteral("dd.MM.yyyy")));
    } else {
        add(QStringLiteral("Срочност на документа"), QStringLiteral("Документът е безсрочен"));
    }
}
