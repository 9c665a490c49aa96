/*
 * Writes the header and one line per document, with names and texts from the JSON code so that
 * both formats agree.
 */
#include "register_csv.h"

#include "register_json.h"

namespace web {
namespace {

void appendRow(QByteArray &out, const QStringList &fields)
{
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i > 0)
            out += ',';
        out += '"';
        // Quotes inside a field are doubled: Обект "А" becomes "Обект ""А""".
        out += fields.at(i).toUtf8().replace('"', "\"\"");
        out += '"';
    }
    out += "\r\n";
}

} // namespace

QByteArray documentsCsv(const QList<PublicDocument> &documents)
{
    QByteArray out;
    out.reserve(64 + documents.size() * 200);
    appendRow(out, documentFieldNames());
    for (const PublicDocument &d : documents)
        appendRow(out, documentFieldTexts(d));
    return out;
}

} // namespace web
