#pragma once

#include <QDate>
#include <QString>
#include <QUrlQuery>

// What a visitor asks of the public register, read from the query string of a request.
namespace web {

struct SearchLimits
{
    int defaultPageSize = 20;
    int maxPageSize = 100;
    // Deep pages make the database skip rows one by one: a visitor narrows the search instead.
    int maxRowsSkipped = 10000;
    int maxTextLength = 100;
};

struct SearchFilters
{
    QString number;       // the start of the document's number
    int kind = -1;        // KINDDOC.ID, -1 for any kind
    QString operatorName; // a part of the operator's name
    QString objectName;   // a part of the object's name
    QString settlement;   // a part of the settlement's name
    QDate from, to;       // issue dates, both days included
    int page = 1;
    int pageSize = 20;

    int rowsSkipped() const { return (page - 1) * pageSize; }
    // The same search always gives the same key, whatever the order of the parameters.
    QString cacheKey() const;
    bool isEmpty() const;
};

struct ParsedSearch
{
    SearchFilters filters;
    QString error; // in Bulgarian, for the visitor; empty when the request is sound
    bool ok() const { return error.isEmpty(); }
};

// Every parameter is checked: an unknown name, a value that is not a number or a date,
// a too long text, a period that ends before it starts or a page too far give an error.
// A page size above the cap is brought down to the cap.
ParsedSearch parseSearch(const QUrlQuery &query, const SearchLimits &limits);

// The query string of this search at another page, for the links of the page.
QString queryString(const SearchFilters &filters, int page);
// The query string of the search's filters alone, without page and size.
QString filtersQueryString(const SearchFilters &filters);

// A query string as a browser's form sends it: "+" stands for a blank.
QUrlQuery formQuery(const QByteArray &encoded);

} // namespace web
