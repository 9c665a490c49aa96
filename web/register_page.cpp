/*
 * Builds the whole search page as one UTF-8 string of HTML. renderPage() writes the head, then the
 * form, then either the error box or the results, and closes the document. The helpers return
 * fragments, share no state and read the same PageContent. The form is filled again from the
 * filters and the page links carry them on, so a search lives entirely in its address and needs no
 * session.
 */
#include "register_page.h"

namespace web {
namespace {

// Replaces <, >, & and the double quote, so a value can stand between tags or inside an attribute.
// The single quote stays as it is, so attributes filled this way must be written in double quotes.
QString esc(const QString &text)
{
    return text.toHtmlEscaped();
}

// Put into the page itself because the Content-Security-Policy sent with it allows inline styles
// and blocks a linked style sheet.
const char kStyle[] = R"(
body{font-family:"DejaVu Sans",Arial,sans-serif;margin:0;color:#1d2733;background:#f4f6f8}
header{background:#1f4e79;color:#fff;padding:14px 24px}
header h1{margin:0;font-size:1.35em}
main{padding:16px 24px;max-width:1200px}
form{display:grid;grid-template-columns:repeat(auto-fill,minmax(230px,1fr));gap:10px 16px;background:#fff;
 padding:16px;border:1px solid #d5dbe1;border-radius:4px}
label{display:flex;flex-direction:column;font-size:.9em;gap:3px}
input,select{font:inherit;padding:5px;border:1px solid #9aa7b4;border-radius:3px}
button{font:inherit;padding:7px 20px;background:#1f4e79;color:#fff;border:0;border-radius:3px;cursor:pointer;align-self:end}
.error{background:#fdecea;border:1px solid #e0a39c;padding:10px;margin:12px 0}
table{border-collapse:collapse;width:100%;background:#fff;margin-top:12px;font-size:.92em}
th,td{border:1px solid #d5dbe1;padding:5px 7px;text-align:left;vertical-align:top}
th{background:#e8edf2}
nav{margin:12px 0;display:flex;gap:16px;align-items:center}
footer{color:#5b6876;font-size:.85em;padding:16px 24px}
)";

// The three values go in with one arg() call, which fills them in a single pass: a "%1" typed by
// the visitor stays text. The maxlength repeats the default of SearchLimits::maxTextLength, so the
// two change together.
QString field(const char *name, const char *label, const QString &value)
{
    return QStringLiteral("<label>%1<input type=\"text\" name=\"%2\" value=\"%3\" maxlength=\"100\"></label>")
        .arg(QString::fromUtf8(label), QLatin1String(name), esc(value));
}

// Writes the date in the form parseDate() tries first. A date that could not be read is invalid by
// now, so its field comes back empty beside the error message.
QString dateField(const char *name, const char *label, const QDate &value)
{
    return QStringLiteral("<label>%1<input type=\"text\" name=\"%2\" value=\"%3\" placeholder=\"дд.мм.гггг\" "
                          "maxlength=\"10\"></label>")
        .arg(QString::fromUtf8(label), QLatin1String(name),
             value.isValid() ? value.toString(QStringLiteral("dd.MM.yyyy")) : QString());
}

// Has no page or size field: submitting it starts again at page 1 with the default page size.
QString form(const PageContent &c)
{
    // The empty value is read back as -1, any kind. When no kind matches the filter, none is
    // marked as selected and the browser shows this first option.
    QString kinds = QStringLiteral("<option value=\"\">Всички</option>");
    for (const DocumentKind &k : c.kinds)
        kinds += QStringLiteral("<option value=\"%1\"%2>%3</option>")
                     .arg(k.id)
                     .arg(k.id == c.filters.kind ? QStringLiteral(" selected") : QString())
                     .arg(esc(k.name));
    return QStringLiteral("<form id=\"search\" method=\"get\" action=\"/\">")
        + field("number", "Номер на документа", c.filters.number)
        + QStringLiteral("<label>Вид документ<select name=\"kind\">%1</select></label>").arg(kinds)
        + field("operator", "Лице, извършващо дейността", c.filters.operatorName)
        + field("object", "Обект", c.filters.objectName)
        + field("settlement", "Населено място", c.filters.settlement)
        + dateField("from", "Издаден от дата", c.filters.from)
        + dateField("to", "Издаден до дата", c.filters.to)
        + QStringLiteral("<button type=\"submit\">Търси</button></form>");
}

// Needs c.result to hold a value; renderPage() checks that before the call.
QString results(const PageContent &c)
{
    const SearchResult &r = *c.result;
    if (r.total == 0)
        return QStringLiteral("<p id=\"count\">Няма намерени валидни документи по зададените условия.</p>");
    // Rounds up: 41 documents at 20 a page give (41 + 19) / 20 = 3 pages, and 40 give 2. The
    // division relies on parseSearch() never returning a page size below 1.
    const int pages = (r.total + c.filters.pageSize - 1) / c.filters.pageSize;
    QString html = QStringLiteral("<p id=\"count\">Намерени валидни документи: %1. Страница %2 от %3.</p>")
                       .arg(r.total)
                       .arg(c.filters.page)
                       .arg(pages);
    html += QStringLiteral("<table id=\"results\"><thead><tr><th>Вид документ</th><th>Номер</th><th>Издаден на</th>"
                           "<th>Валиден до</th><th>Лице, извършващо дейността</th><th>БУЛСТАТ</th>"
                           "<th>Вид обект</th><th>Обект</th><th>Населено място</th><th>Адрес на обекта</th>"
                           "</tr></thead><tbody>");
    for (const PublicDocument &d : r.documents) {
        html += QStringLiteral("<tr class=\"doc\">");
        // The cells follow the order of the headings above, so a new column is added in both
        // places. An empty validUntil means no end date and gets a word of its own.
        for (const QString &cell : {d.kind, d.number, d.issued,
                                    d.validUntil.isEmpty() ? QStringLiteral("безсрочен") : d.validUntil,
                                    d.operatorName, d.bulstat, d.objectKind, d.objectName, d.settlement, d.address})
            html += QStringLiteral("<td>%1</td>").arg(esc(cell));
        html += QStringLiteral("</tr>");
    }
    html += QStringLiteral("</tbody></table><nav>");
    // The query string joins its items with "&", which has to be escaped inside an attribute. It
    // must also be the last arg() on this text: a percent code in it, such as %20, would pass for
    // a placeholder.
    if (c.filters.page > 1)
        html += QStringLiteral("<a id=\"previous\" href=\"/?%1\">&larr; Предишна страница</a>")
                    .arg(esc(queryString(c.filters, c.filters.page - 1)));
    if (c.filters.page < pages)
        html += QStringLiteral("<a id=\"next\" href=\"/?%1\">Следваща страница &rarr;</a>")
                    .arg(esc(queryString(c.filters, c.filters.page + 1)));
    return html + QStringLiteral("</nav>");
}

} // namespace

QByteArray renderPage(const PageContent &c)
{
    QString html = QStringLiteral("<!DOCTYPE html><html lang=\"bg\"><head><meta charset=\"utf-8\">"
                                  "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
                                  "<title>Публичен регистър на издадените документи</title><style>")
        + QString::fromUtf8(kStyle)
        + QStringLiteral("</style></head><body><header><h1>Публичен регистър на издадените документи</h1></header>"
                         "<main><p>Търсене на валидни разрешения, удостоверения и други документи, издадени от "
                         "общината. Попълнете едно или повече полета.</p>");
    html += form(c);
    // An error wins over a result. With neither, as on the first visit, only the form is shown.
    if (!c.error.isEmpty())
        html += QStringLiteral("<div class=\"error\" id=\"error\" role=\"alert\">%1</div>").arg(esc(c.error));
    else if (c.result)
        html += results(c);
    html += QStringLiteral("</main><footer>Показват се само документите в сила към днешна дата.</footer></body></html>");
    return html.toUtf8();
}

} // namespace web
