/*
 * Turns a query string into checked search filters, and filters back into query strings or a cache
 * key. parseSearch() lets a Reader collect the parameters by name, then takes each field out
 * through text(), number() or date(). A failed check does not stop the reading: the Reader keeps
 * the first message, and parseSearch() returns it beside the filters. In the other direction
 * queryString() and filtersQueryString() share filterItems(), which writes names and date forms
 * that parseSearch() reads. A query sent by a form goes through formQuery() first, since QUrlQuery
 * does not take "+" for a blank.
 */
#include "search_request.h"

#include "db/win1251.h"

#include <QSet>

namespace web {
namespace {

// The only names Reader accepts. A new parameter needs an entry here, a caption for its messages
// and a line in parseSearch().
const QStringList kParameters = {
    QStringLiteral("number"), QStringLiteral("kind"), QStringLiteral("operator"), QStringLiteral("object"),
    QStringLiteral("settlement"), QStringLiteral("from"), QStringLiteral("to"), QStringLiteral("page"),
    QStringLiteral("size"),
};

QString caption(const QString &parameter)
{
    static const QHash<QString, QString> captions = {
        {QStringLiteral("number"), QStringLiteral("Номер")},
        {QStringLiteral("kind"), QStringLiteral("Вид документ")},
        {QStringLiteral("operator"), QStringLiteral("Лице, извършващо дейността")},
        {QStringLiteral("object"), QStringLiteral("Обект")},
        {QStringLiteral("settlement"), QStringLiteral("Населено място")},
        {QStringLiteral("from"), QStringLiteral("Издаден от")},
        {QStringLiteral("to"), QStringLiteral("Издаден до")},
        {QStringLiteral("page"), QStringLiteral("Страница")},
        {QStringLiteral("size"), QStringLiteral("Брой на страница")},
    };
    // A parameter without a caption appears in messages under its own name.
    return captions.value(parameter, parameter);
}

// "dd.mm.yyyy" as the register writes dates, or "yyyy-mm-dd" as a browser's date field sends them.
QDate parseDate(const QString &text)
{
    QDate date = QDate::fromString(text, QStringLiteral("dd.MM.yyyy"));
    if (!date.isValid())
        date = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
    // Applies to both forms: 01.01.0024 is a valid QDate but is refused here, and the caller sees
    // the same null date as for unreadable text.
    if (date.isValid() && (date.year() < 1900 || date.year() > 2999))
        return {};
    return date;
}

class Reader
{
public:
    Reader(const QUrlQuery &query, const SearchLimits &limits) : m_limits(limits)
    {
        for (const auto &[name, value] : query.queryItems(QUrl::FullyDecoded)) {
            if (!kParameters.contains(name)) {
                // An unknown name is cut to 30 characters in the message, and its value is not
                // stored.
                fail(QStringLiteral("Непознат параметър на търсенето: „%1“.").arg(name.left(30)));
                continue;
            }
            if (m_values.contains(name))
                fail(QStringLiteral("Полето „%1“ е зададено повече от веднъж.").arg(caption(name)));
            // Blanks alone become an empty value, which counts as not given. For a repeated name
            // the later value replaces the earlier one, but the error is already set.
            m_values.insert(name, value.trimmed());
        }
    }

    QString text(const QString &name)
    {
        const QString value = m_values.value(name);
        if (value.size() > m_limits.maxTextLength)
            fail(QStringLiteral("Полето „%1“ е по-дълго от %2 знака.").arg(caption(name)).arg(m_limits.maxTextLength));
        // Two other places rely on this check: the snapshot joins its names with NUL, and
        // cacheKey() joins its fields with 0x1f. Neither character can come in through a text
        // field.
        for (const QChar c : value) {
            if (c.category() == QChar::Other_Control) {
                fail(QStringLiteral("Полето „%1“ съдържа непозволени знаци.").arg(caption(name)));
                break;
            }
        }
        // Only the success of the encoding matters and the bytes are dropped. The register is
        // searched in the code page, so a text it cannot write would find nothing; the visitor
        // gets a message instead.
        QByteArray encoded;
        if (!fb::win1251::tryEncode(value, &encoded))
            fail(QStringLiteral("Полето „%1“ съдържа знаци извън кирилицата и латиницата.").arg(caption(name)));
        return value;
    }

    // Empty means "not given": a form sends its empty fields too.
    int number(const QString &name, int ifEmpty, int min, int max)
    {
        const QString value = m_values.value(name);
        // The fallback is not held to the range, which lets "kind" use -1 for any kind while a
        // typed -1 is refused.
        if (value.isEmpty())
            return ifEmpty;
        bool ok = false;
        const int n = value.toInt(&ok);
        // Digits too large for an int also clear ok, so they get the same message as letters.
        if (!ok || n < min || n > max) {
            fail(QStringLiteral("Полето „%1“ трябва да е цяло число от %2 до %3.").arg(caption(name)).arg(min).arg(max));
            return ifEmpty;
        }
        return n;
    }

    QDate date(const QString &name)
    {
        const QString value = m_values.value(name);
        // Both an empty and a wrong value return a null date; only the wrong one sets an error.
        if (value.isEmpty())
            return {};
        const QDate d = parseDate(value);
        if (!d.isValid())
            fail(QStringLiteral("Полето „%1“ трябва да е дата във вида дд.мм.гггг.").arg(caption(name)));
        return d;
    }

    void fail(const QString &message)
    {
        // The first message wins. Errors in parameter names therefore come before errors in
        // values, and those follow the order of the calls in parseSearch().
        if (m_error.isEmpty())
            m_error = message;
    }
    const QString &error() const { return m_error; }

private:
    // Kept by reference, so the limits must outlive the Reader.
    const SearchLimits &m_limits;
    QHash<QString, QString> m_values;
    QString m_error;
};

} // namespace

ParsedSearch parseSearch(const QUrlQuery &query, const SearchLimits &limits)
{
    Reader r(query, limits);
    SearchFilters f;
    f.number = r.text(QStringLiteral("number"));
    f.kind = r.number(QStringLiteral("kind"), -1, 0, 32767);
    f.operatorName = r.text(QStringLiteral("operator"));
    f.objectName = r.text(QStringLiteral("object"));
    f.settlement = r.text(QStringLiteral("settlement"));
    f.from = r.date(QStringLiteral("from"));
    f.to = r.date(QStringLiteral("to"));
    f.page = r.number(QStringLiteral("page"), 1, 1, 1000000);
    // A size over the cap is lowered, not refused: with a cap of 100, 500 becomes 100, while 0 is
    // an error.
    f.pageSize = qMin(r.number(QStringLiteral("size"), limits.defaultPageSize, 1, 1000000), limits.maxPageSize);
    // Equal dates pass and mean a single day.
    if (f.from.isValid() && f.to.isValid() && f.from > f.to)
        r.fail(QStringLiteral("Началната дата на периода е след крайната."));
    // The product is taken in 64 bits because page and size may each be large. Passing it also
    // means that rowsSkipped() fits its int. With 20 a page and a limit of 10000, page 501 skips
    // exactly 10000 and passes; page 502 is refused.
    if (r.error().isEmpty() && qint64(f.page - 1) * f.pageSize > limits.maxRowsSkipped)
        r.fail(QStringLiteral("Страницата е твърде далечна. Стеснете търсенето, за да видите тези документи."));
    // The filters are filled in even when there is an error, with fallbacks or refused texts among
    // them, so check ok() before searching.
    return {f, r.error()};
}

QString SearchFilters::cacheKey() const
{
    // Names are put in capitals because their letter case does not change the result. The number
    // stays as typed: "а-1" also finds numbers stored in small letters, which "А-1" does not.
    return QStringList{number, QString::number(kind), operatorName.toUpper(), objectName.toUpper(),
                       settlement.toUpper(), from.toString(Qt::ISODate), to.toString(Qt::ISODate),
                       QString::number(page), QString::number(pageSize)}
        .join(QChar(0x1f));
}

bool SearchFilters::isEmpty() const
{
    // Page and size do not count: a request with only these two has no filter.
    return number.isEmpty() && kind < 0 && operatorName.isEmpty() && objectName.isEmpty() && settlement.isEmpty()
        && !from.isValid() && !to.isValid();
}

namespace {

QStringList filterItems(const SearchFilters &f)
{
    QStringList items;
    const auto add = [&items](const char *name, const QString &value) {
        // Encoding the value keeps an "&", "=" or "+" inside a name from being read as part of the
        // query. The outcome is plain ASCII, so fromLatin1 loses nothing.
        if (!value.isEmpty())
            items << QLatin1String(name) + QLatin1Char('=') + QString::fromLatin1(QUrl::toPercentEncoding(value));
    };
    add("number", f.number);
    if (f.kind >= 0)
        add("kind", QString::number(f.kind));
    add("operator", f.operatorName);
    add("object", f.objectName);
    add("settlement", f.settlement);
    if (f.from.isValid())
        add("from", f.from.toString(QStringLiteral("dd.MM.yyyy")));
    if (f.to.isValid())
        add("to", f.to.toString(QStringLiteral("dd.MM.yyyy")));
    return items;
}

} // namespace

QString queryString(const SearchFilters &f, int page)
{
    QStringList items = filterItems(f);
    // The page comes from the argument, not from f.page, so one set of filters can serve the links
    // to different pages.
    items << QStringLiteral("page=%1").arg(page) << QStringLiteral("size=%1").arg(f.pageSize);
    return items.join(QLatin1Char('&'));
}

QString filtersQueryString(const SearchFilters &f)
{
    return filterItems(f).join(QLatin1Char('&'));
}

QUrlQuery formQuery(const QByteArray &encoded)
{
    QByteArray query = encoded;
    // This must happen before decoding, while a typed plus is still "%2B": "a+b%2Bc" ends as "a
    // b+c".
    query.replace('+', "%20");
    return QUrlQuery(QString::fromLatin1(query));
}

} // namespace web
