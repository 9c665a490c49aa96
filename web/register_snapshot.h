#pragma once

#include "search_request.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QList>
#include <QString>

#include <array>
#include <memory>
#include <vector>

namespace web {

// Everything the public sees of one issued document. Nothing else is read.
struct PublicDocument
{
    QString kind;
    QString number;
    QString issued;     // "dd.mm.yyyy" as the register keeps it
    QString validUntil; // "dd.mm.yyyy", empty for a document without a term
    QString operatorName;
    QString bulstat;    // a trader's only, empty otherwise
    QString objectKind;
    QString objectName;
    QString settlement;
    QString address;    // the object's street and number
};

struct SearchResult
{
    int total = 0;
    QList<PublicDocument> documents;
    QDateTime readAt; // when the register searched was read from the database
};

// The municipality as the public page names it (the administration's own data).
struct Municipality
{
    QString name;    // "Варна", as the administration entered it
    QString address; // street, postal code and settlement
    QString phone;
};

struct DocumentKind
{
    int id = 0;
    QString name;
};

// The published register held in memory, so that a search is a pass over memory and
// not a statement that reads every document in force. The documents keep the list's
// order (newest first); each column keeps its distinct texts once, and the searched
// names are kept folded to capitals in the code page as well.
//
// Made once by add() and finish(), then only read, from any number of threads.
class RegisterSnapshot
{
public:
    enum Column { Kind, Number, Issued, ValidUntil, Operator, Bulstat, ObjectKind, Object, Settlement, Address, ColumnCount };

    // One published document as the database gives it: the texts in the code page
    // (WIN1251), valid only during add().
    struct Row
    {
        int kind = -1;        // none: -1
        int issuedDay = 0;    // the engine's day number of the issue date (days since 17.11.1858)
        bool hasIssuedDay = false; // false when the issue date's text is no date
        std::array<QByteArrayView, ColumnCount> texts;
    };

    RegisterSnapshot();
    ~RegisterSnapshot();

    // Rows come in the order of the list.
    void add(const Row &row);
    void finish(QList<DocumentKind> kinds, Municipality municipality, QDateTime readAt);

    // The same documents, order, count and paging as the statement over KV_WEB_DOCS
    // (the tests hold it against that statement): a number's start as typed or in capitals, the names'
    // parts in any letter case, "%", "_" and "\" as letters.
    SearchResult search(const SearchFilters &filters) const;
    const QList<DocumentKind> &kinds() const { return m_kinds; }
    const Municipality &municipality() const { return m_municipality; }
    const QDateTime &readAt() const { return m_readAt; }
    int documentCount() const { return int(m_rows.size()); }

    // The engine's day number of a date.
    static int dayNumber(const QDate &date);

private:
    struct StoredRow
    {
        qint32 kind;
        qint32 issuedDay;
        bool hasIssuedDay;
        std::array<quint32, ColumnCount> text; // the place of each text in its column
    };
    // The distinct texts of a searched column, folded and joined by NUL, so that one
    // pass of a substring search over the bytes finds every text that holds a part.
    struct FoldedTexts
    {
        QByteArray bytes;
        std::vector<quint32> starts; // where each text begins
        std::vector<char> holding(QByteArrayView foldedPart) const;
    };
    class Builder;
    class Matcher;

    PublicDocument document(const StoredRow &row) const;

    std::vector<StoredRow> m_rows;
    std::array<QList<QString>, ColumnCount> m_texts;
    FoldedTexts m_operators, m_objects, m_settlements;
    // The numbers' bytes as the database keeps them, sorted: the place of a number in
    // its column follows this order, so the numbers starting with a text are one range.
    QList<QByteArray> m_numbers;
    QList<DocumentKind> m_kinds;
    Municipality m_municipality;
    QDateTime m_readAt;
    std::unique_ptr<Builder> m_builder; // only until finish()
};

} // namespace web
