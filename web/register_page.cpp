/*
 * Builds the site's HTML pages as strings: the search page with its form and results, the page of
 * a verified document, and the one for an unknown code. Each render function puts together its own
 * main part and footer and hands them to document(), which adds the head, the style, the
 * municipality's heading and the time of the last reading. Plain text passes through esc() on its
 * way into the markup, while finished pieces of HTML are joined as they are, so each helper has to
 * know which of the two it was given. The pages carry no script; searching and paging work by
 * links and a GET form.
 */
#include "register_page.h"

#include "util/verification_code.h"

namespace web {
namespace {

// Replaces <, >, & and the double quote, but not the apostrophe, so attributes that take an
// escaped value must be written in double quotes.
QString esc(const QString &text)
{
    return text.toHtmlEscaped();
}

// The columns of the results, in order: the table's headers, and the labels of a card.
const char *const kColumns[] = {"Вид документ", "Номер", "Издаден на", "Валиден до", "Лице, извършващо дейността",
                                "БУЛСТАТ", "Вид обект", "Обект", "Населено място", "Адрес на обекта"};

// Borders of fields are #6b7785: 4.6:1 against the white of the field, above the 3:1 a
// field's outline needs to be seen. Under 600 px the table's rows become cards whose
// cells carry their column's name.
const char kStyle[] = R"(
*{box-sizing:border-box}
html{background:#f4f6f8}
body{font-family:"DejaVu Sans",Arial,sans-serif;margin:0;color:#1d2733;background:#f4f6f8;line-height:1.4}
header{background:#1f4e79;color:#fff;padding:14px 24px}
.brand{display:flex;align-items:center;gap:14px}
.brand img{width:56px;height:56px;object-fit:contain;flex:none;background:#fff;border-radius:4px;padding:2px}
.municipality{margin:0;font-size:1em;font-weight:bold;letter-spacing:.02em}
header h1{margin:2px 0 0;font-size:1.35em}
.contacts{margin:8px 0 0;font-size:.88em}
.contacts a,header a{color:#fff}
main{padding:16px 24px;max-width:1200px}
form{display:grid;grid-template-columns:repeat(auto-fill,minmax(230px,1fr));gap:10px 16px;background:#fff;
 padding:16px;border:1px solid #c3ccd5;border-radius:4px}
label{display:flex;flex-direction:column;font-size:.9em;gap:3px}
input,select{font:inherit;padding:6px;border:1px solid #6b7785;border-radius:3px;background:#fff;color:#1d2733}
input:focus,select:focus,button:focus,a:focus{outline:3px solid #f0a500;outline-offset:1px}
button{font:inherit;padding:8px 20px;background:#1f4e79;color:#fff;border:0;border-radius:3px;cursor:pointer;align-self:end}
.error{background:#fdecea;border:1px solid #c0392b;padding:10px;margin:12px 0}
table{border-collapse:collapse;width:100%;background:#fff;margin-top:12px;font-size:.92em}
caption{text-align:left;padding:6px 0;font-weight:bold}
th,td{border:1px solid #c3ccd5;padding:5px 7px;text-align:left;vertical-align:top}
thead th{background:#e8edf2}
tbody th{font-weight:normal}
nav{margin:12px 0;display:flex;flex-wrap:wrap;gap:16px;align-items:center}
a{color:#1f4e79}
footer{color:#4b5865;font-size:.85em;padding:16px 24px}
.state{font-size:1.25em;padding:14px 16px;border-radius:6px;margin:12px 0;border:2px solid}
.state.valid{background:#e6f4ea;border-color:#1e7e34}
.state.expired{background:#fff4e5;border-color:#b35c00}
.state.ended{background:#fdecea;border-color:#c0392b}
dl{background:#fff;border:1px solid #c3ccd5;border-radius:6px;padding:10px 16px;margin:0;
 display:grid;grid-template-columns:max-content 1fr;gap:6px 16px}
dt{font-weight:bold;color:#3d4a57}
dd{margin:0}
@media (max-width:600px){
 header{padding:12px 14px}
 .brand img{width:44px;height:44px}
 header h1{font-size:1.15em}
 main{padding:12px 14px}
 footer{padding:12px 14px}
 #results{background:none;border:0}
 #results thead{position:absolute;width:1px;height:1px;overflow:hidden;clip:rect(0 0 0 0);white-space:nowrap}
 #results,#results caption,#results tbody,#results tr,#results td,#results tbody th{display:block;width:auto}
 #results tr{background:#fff;border:1px solid #c3ccd5;border-radius:6px;margin:0 0 12px;padding:8px 12px}
 #results td,#results tbody th{border:0;padding:3px 0;display:grid;grid-template-columns:8.5em 1fr;gap:10px}
 #results td:empty{display:none}
 #results tbody tr>*::before{font-weight:bold;color:#3d4a57}
%1
 dl{grid-template-columns:1fr;gap:0}
 dd{margin:0 0 8px}
}
)";

// On narrow screens the header row is hidden, so each cell gets its column's name from a generated
// rule. CSS counts children from 1: kColumns[1] becomes the rule for nth-child(2) with the content
// "Номер". The names stand in a quoted CSS string without escaping, so they must hold no double
// quote or backslash.
QString style()
{
    QString labels;
    for (int i = 0; i < int(std::size(kColumns)); ++i)
        labels += QStringLiteral(" #results tbody tr>:nth-child(%1)::before{content:\"%2\"}\n")
                      .arg(i + 1)
                      .arg(QString::fromUtf8(kColumns[i]));
    // In kStyle only a percent sign followed by a digit is a placeholder for arg(), so
    // "width:100%" is left alone. Another such pair in the style would be taken for a second place
    // to fill.
    return QString::fromUtf8(kStyle).arg(labels);
}

// A name that already begins with "Община", in any case of letters, is kept; "Липово" becomes
// "Община Липово". An empty name stays empty, and document() then leaves the line out.
QString municipalityTitle(const Municipality &m)
{
    if (m.name.isEmpty())
        return {};
    return m.name.startsWith(QStringLiteral("Община"), Qt::CaseInsensitive) ? m.name : QStringLiteral("Община ") + m.name;
}

// Gives for instance "14:05 ч. на 10.03.2025 г.", in the time zone the value itself carries and
// without naming it.
QString timeText(const QDateTime &time)
{
    return QStringLiteral("%1 ч. на %2 г.")
        .arg(time.toString(QStringLiteral("HH:mm")), time.toString(QStringLiteral("dd.MM.yyyy")));
}

// The title and the texts of the heading are plain and are escaped here. main and footer are HTML
// and go in untouched, so the caller must have escaped whatever they contain.
QString document(const SiteHeading &h, const QString &title, const QString &main, const QString &footer)
{
    const QString municipality = municipalityTitle(h.municipality);
    // Both texts are given to one arg() call, which fills the places in a single pass. With two
    // calls in a row, a "%2" inside the title would be filled with the style.
    QString html = QStringLiteral("<!DOCTYPE html><html lang=\"bg\"><head><meta charset=\"utf-8\">"
                                  "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
                                  "<title>%1</title><link rel=\"icon\" href=\"/favicon.ico\"><style>%2</style>"
                                  "</head><body><header><div class=\"brand\">")
                       .arg(esc(municipality.isEmpty() ? title : title + QStringLiteral(" – ") + municipality), style());
    if (h.hasCrest)
        html += QStringLiteral("<img src=\"/crest\" alt=\"Герб на %1\">")
                    .arg(esc(municipality.isEmpty() ? QStringLiteral("общината") : municipality));
    html += QStringLiteral("<div>");
    if (!municipality.isEmpty())
        html += QStringLiteral("<p class=\"municipality\" id=\"municipality\">%1</p>").arg(esc(municipality));
    html += QStringLiteral("<h1>Публичен регистър на издадените документи</h1></div></div>");
    // Each contact is escaped before the joining, because the e-mail entry is already a link and
    // escaping the joined line would show its tags as text.
    QStringList contacts;
    if (!h.municipality.address.isEmpty())
        contacts << esc(h.municipality.address);
    if (!h.municipality.phone.isEmpty())
        contacts << QStringLiteral("тел. ") + esc(h.municipality.phone);
    if (!h.email.isEmpty())
        contacts << QStringLiteral("<a href=\"mailto:%1\">%1</a>").arg(esc(h.email));
    if (!contacts.isEmpty())
        html += QStringLiteral("<p class=\"contacts\" id=\"contacts\">%1</p>").arg(contacts.join(QStringLiteral(" · ")));
    html += QStringLiteral("</header><main>") + main + QStringLiteral("</main><footer>") + footer;
    // A heading without a valid time leaves the note out; the two verification pages rely on this.
    if (h.refreshed.isValid())
        html += QStringLiteral(" <span id=\"refreshed\">Данните са обновени в %1</span>").arg(timeText(h.refreshed));
    return html + QStringLiteral("</footer></body></html>");
}

// The label and the name are fixed texts from the code and only the value is escaped. All three go
// into one arg() call, so a visitor's search for "%1" comes back into the field as typed.
QString field(const char *name, const char *label, const QString &value)
{
    return QStringLiteral("<label>%1<input type=\"text\" name=\"%2\" value=\"%3\" maxlength=\"100\"></label>")
        .arg(QString::fromUtf8(label), QLatin1String(name), esc(value));
}

QString dateField(const char *name, const char *label, const QDate &value)
{
    // An invalid date means the filter is not set and leaves the field empty, so that the
    // placeholder shows the expected form.
    return QStringLiteral("<label>%1<input type=\"text\" name=\"%2\" value=\"%3\" placeholder=\"дд.мм.гггг\" "
                          "maxlength=\"10\" inputmode=\"numeric\"></label>")
        .arg(QString::fromUtf8(label), QLatin1String(name),
             value.isValid() ? value.toString(QStringLiteral("dd.MM.yyyy")) : QString());
}

// The fields are filled again from the filters, so a visitor can refine the search just made.
// Since the form uses GET, the whole search stands in the address and can be bookmarked. The form
// sends no page number.
QString form(const PageContent &c)
{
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

// Needs c.result to be set; renderPage() checks that before it calls.
QString results(const PageContent &c)
{
    const SearchResult &r = *c.result;
    if (r.total == 0)
        return QStringLiteral("<p id=\"count\">Няма намерени валидни документи по зададените условия.</p>");
    // Rounds up, as the JSON answer does: 45 documents at 20 a page give (45 + 19) / 20 = 3 pages.
    // The total is above 0 here, so there is at least one page.
    const int pages = (r.total + c.filters.pageSize - 1) / c.filters.pageSize;
    QString html = QStringLiteral("<table id=\"results\"><caption id=\"count\">Намерени валидни документи: %1. "
                                  "Страница %2 от %3.</caption><thead><tr>")
                       .arg(r.total)
                       .arg(c.filters.page)
                       .arg(pages);
    for (const char *column : kColumns)
        html += QStringLiteral("<th scope=\"col\">%1</th>").arg(QString::fromUtf8(column));
    html += QStringLiteral("</tr></thead><tbody>");
    // The cells must follow the order of kColumns, since both the header and the card labels go by
    // position. The number is a row header for screen readers, but still counts as the second
    // child, so the labels stay in step.
    for (const PublicDocument &d : r.documents) {
        html += QStringLiteral("<tr class=\"doc\"><td>%1</td><th scope=\"row\">%2</th>").arg(esc(d.kind), esc(d.number));
        // An empty value still gets its cell: leaving it out would move the later ones under the
        // wrong column. On cards the style hides such cells by td:empty, which works only while
        // nothing, not even a space, stands between the tags.
        for (const QString &cell : {d.issued, d.validUntil.isEmpty() ? QStringLiteral("безсрочен") : d.validUntil,
                                    d.operatorName, d.bulstat, d.objectKind, d.objectName, d.settlement, d.address})
            html += QStringLiteral("<td>%1</td>").arg(esc(cell));
        html += QStringLiteral("</tr>");
    }
    html += QStringLiteral("</tbody></table><nav>");
    // The query string is escaped as well, because its & signs stand inside an attribute. On page
    // 1 there is no link back, and on the last page none forward.
    if (c.filters.page > 1)
        html += QStringLiteral("<a id=\"previous\" href=\"/?%1\">&larr; Предишна страница</a>")
                    .arg(esc(queryString(c.filters, c.filters.page - 1)));
    if (c.filters.page < pages)
        html += QStringLiteral("<a id=\"next\" href=\"/?%1\">Следваща страница &rarr;</a>")
                    .arg(esc(queryString(c.filters, c.filters.page + 1)));
    html += QStringLiteral("<a id=\"csv\" href=\"/api/documents.csv?%1\">Всички намерени документи като CSV</a>")
                .arg(esc(filtersQueryString(c.filters)));
    return html + QStringLiteral("</nav>");
}

} // namespace

// An error takes the place of the results, even when both are set. With neither, the visitor gets
// just the form.
QByteArray renderPage(const PageContent &c)
{
    QString main = QStringLiteral("<p>Търсене на валидни разрешения, удостоверения и други документи, издадени от "
                                  "общината. Попълнете едно или повече полета.</p>");
    main += form(c);
    if (!c.error.isEmpty())
        main += QStringLiteral("<div class=\"error\" id=\"error\" role=\"alert\">%1</div>").arg(esc(c.error));
    else if (c.result)
        main += results(c);
    const QString footer = QStringLiteral("Показват се само документите в сила към днешна дата. Физическите лица не "
                                          "се назовават. <a href=\"/api/documents.csv\">Целият регистър като "
                                          "отворени данни (CSV)</a>.");
    return document(c.heading, QStringLiteral("Публичен регистър на издадените документи"), main, footer).toUtf8();
}

// Shows one document found by its code, whatever its state, unlike the list, which holds only
// those in force.
QByteArray renderVerifiedPage(const SiteHeading &heading, const QString &code, const VerifiedDocument &v,
                              const QDateTime &checkedAt)
{
    const PublicDocument &d = v.document;
    // The state's name serves as the CSS class that colours the box, as in ".state.expired". It
    // goes in without escaping because stateName() returns one of three fixed words.
    QString main = QStringLiteral("<h2>Проверка на документ</h2><p class=\"state %1\" id=\"state\" role=\"status\">"
                                  "Състояние към днешна дата: <strong>%2</strong></p><dl id=\"document\">")
                       .arg(v.stateName(), esc(v.stateText()));
    const QPair<const char *, QString> rows[] = {
        {"Вид документ", d.kind},
        {"Номер", d.number},
        {"Издаден на", d.issued},
        {"Валиден до", d.validUntil.isEmpty() ? QStringLiteral("безсрочен") : d.validUntil},
        {"Лице, извършващо дейността", d.operatorName},
        {"БУЛСТАТ", d.bulstat},
        {"Вид обект", d.objectKind},
        {"Обект", d.objectName},
        {"Населено място", d.settlement},
        {"Адрес на обекта", d.address},
    };
    // Here each value carries its own label, so an empty one can be dropped together with it,
    // which the table can't do. The term is never empty: without a date it reads "безсрочен".
    for (const auto &[label, value] : rows) {
        if (!value.isEmpty())
            main += QStringLiteral("<dt>%1</dt><dd>%2</dd>").arg(QString::fromUtf8(label), esc(value));
    }
    main += QStringLiteral("</dl><p>Код за проверка: <strong>%1</strong>. Проверено в %2</p>"
                           "<p><a href=\"/\">Търсене в регистъра</a></p>")
                .arg(esc(verificationcode::grouped(code)), timeText(checkedAt));
    // The check reads the register as it is now, not the list's last reading.
    SiteHeading live = heading;
    // An invalid time makes document() leave out the note on the last refresh; the time of the
    // check stands in the text above instead.
    live.refreshed = {};
    return document(live, QStringLiteral("Проверка на документ"), main,
                    QStringLiteral("Състоянието се показва такова, каквото е в регистъра на общината в момента."))
        .toUtf8();
}

// The answer for a code that matches no document. It repeats nothing of what was entered, so there
// is no visitor's text to escape.
QByteArray renderUnknownCodePage(const SiteHeading &heading)
{
    const QString main = QStringLiteral("<h2>Проверка на документ</h2><p id=\"unknown\" role=\"alert\">Няма документ с "
                                        "такъв код за проверка.</p><p>Проверете дали кодът е въведен точно както е "
                                        "отпечатан на документа.</p><p><a href=\"/\">Търсене в регистъра</a></p>");
    SiteHeading plain = heading;
    // Nothing from the list is shown here, so the time of its last reading is taken off, and the
    // footer stays empty.
    plain.refreshed = {};
    return document(plain, QStringLiteral("Няма такъв документ"), main, QString()).toUtf8();
}

} // namespace web
