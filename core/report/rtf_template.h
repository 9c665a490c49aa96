#pragma once

#include "template_error.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <utility>

class QIODevice;

namespace report {

class BandSource;

// Variables of a document by name, letter case ignored. A name that was never
// set is not the same as one set to an empty text: the first leaves its marker
// in the document for the template's author to see, the second prints nothing.
class Variables
{
public:
    void set(const QString &name, const QString &value) { m_values.insert(name.toUpper(), value); }
    bool contains(const QString &name) const { return m_values.contains(name.toUpper()); }
    QString value(const QString &name) const { return m_values.value(name.toUpper()); }
    void clear() { m_values.clear(); }
    bool isEmpty() const { return m_values.isEmpty(); }

private:
    QHash<QString, QString> m_values;
};

// An RTF template with markers in its visible text:
//   [[name]]            a variable, or a field of the record of an enclosing band
//   [[band N]] [[end N]] the part repeated for each record of the N-th data set
//   [[qr name]]         a QR code of the value of a variable or field, 25 mm square
//   [[qr name M]]       the same, M millimetres square (10 to 100)
//   [[?line]]           the paragraph it stands in (in a table: its row) is left out
//                       when every variable in it prints nothing
//   [[?]] ... [[/?]]    what lies between is left out when every variable in it prints
//                       nothing: a label together with its empty value
// Markers are found in the text as a reader sees it, so formatting codes that a
// word processor puts inside a marker ("[[c{\b 1}]]") do not break it. Inside a
// table row a band repeats whole rows, from the row of [[band N]] through the
// row of [[end N]]; elsewhere it repeats exactly what lies between its markers.
class RtfTemplate
{
public:
    // Called after a band has stepped to a record and before the record is
    // written: band number (from 1), record number (from 1), the band's source.
    using RecordHook = std::function<void(int band, int record, BandSource &source)>;

    explicit RtfTemplate(QByteArray source);
    static RtfTemplate fromFile(const QString &path);

    // The document with every marker filled in. Markers that name nothing known
    // are left as they stand and listed in *unresolved (once each).
    QByteArray render(const Variables &variables, const QList<BandSource *> &bands,
                      const RecordHook &hook = {}, QStringList *unresolved = nullptr) const;
    // The same, written to an open device piece by piece as the bands are printed, so
    // that a long report never lies in memory whole. A failed write throws TemplateError.
    void render(QIODevice &device, const Variables &variables, const QList<BandSource *> &bands,
                const RecordHook &hook = {}, QStringList *unresolved = nullptr) const;

    // Names of the variable markers (QR codes' among them), upper-cased, in order of first use.
    QStringList fieldNames() const;
    // Whether the document's code page is Windows-1251.
    bool isCp1251() const { return m_cp1251; }

private:
    enum class TokenType : quint8 { Open, Close, Word, Symbol, Text, Binary, End };
    struct Token
    {
        int pos = 0;
        int end = 0;
        int depth = 0; // groups open before the token
        TokenType type = TokenType::End;
        int wordLength = 0; // control word letters, after the backslash
        int param = 0;
        bool hasParam = false;
    };
    // One character of the text as a reader sees it.
    struct Visible
    {
        int token = 0;
        char16_t ch = 0;
        bool inTable = false;
    };
    struct Marker
    {
        enum class Kind {
            Field,
            QrCode,
            BandBegin,
            BandEnd,
            OptionalLine,
            OptionalBegin,
            OptionalEnd,
            OptionalLinesBegin,
            OptionalLinesEnd
        } kind = Kind::Field;
        QString name; // upper case; for a band its number as text
        int band = 0;
        int sizeMm = 0; // of a QR code
        int firstToken = 0;
        int lastToken = 0;
        int firstVisible = 0; // the marker's characters in the visible text
        int lastVisible = 0;
        bool inTable = false;
    };
    // A token that belongs to a marker's text and is replaced or dropped.
    struct Piece
    {
        int token = 0;
        int marker = 0;
        bool first = false;
    };
    // The repeated part of a band, as token indices [begin, end), with what
    // closes and reopens the groups that its boundaries cut through.
    struct Region
    {
        int band = 0;
        int begin = 0;
        int end = 0;
        int closeBefore = 0;
        QByteArray reopenAtBegin;
        int closeAfter = 0;
        QByteArray reopenAtEnd;
        QList<int> children;
    };
    // A part that is left out when every variable in it prints nothing: the paragraph or
    // table row of a [[?line]], what lies between [[?]] and [[/?]], or the whole lines from
    // the one holding [[?lines]] through the one holding [[/?lines]]; as token indices
    // [begin, end).
    struct Span
    {
        int begin = 0;
        int end = 0;
        bool wholeRow = false;  // a table row goes with its formatting
        QList<int> markers;     // the variables inside, nested parts' included
        QList<int> children;    // nested parts, in order
    };
    struct RenderState;

    bool isWord(const Token &t, const char *word) const;

    void tokenize();
    void findMarkers(const QList<Visible> &visible);
    void buildRegions();
    void spliceRegion(Region &region, int begin, int end, bool wholeRows) const;
    int rowStartBefore(int token, const QString &marker) const;
    int rowEndAfter(int token, const QString &marker) const;
    int takeInClosingGroups(int end, int startDepth) const;
    void buildSpans(const QList<Visible> &visible);
    std::pair<int, int> paragraphOf(const QList<Visible> &visible, const Marker &marker) const;
    QByteArray reopenPrefix(int tokenIndex, int levels) const;

    void renderRange(RenderState &state, int begin, int end, const QList<int> &children) const;
    void renderFlat(RenderState &state, int begin, int end) const;
    void renderPlain(RenderState &state, int begin, int end) const;
    void renderSpan(RenderState &state, const Span &span) const;
    bool printsNothing(RenderState &state, const Span &span) const;
    void writeSkeleton(RenderState &state, int begin, int end, bool keepFormatting) const;
    void renderBand(RenderState &state, const Region &region) const;
    bool resolve(RenderState &state, int marker, QString *value) const;

    QByteArray m_src;
    QList<Token> m_tokens;
    QList<Marker> m_markers;
    QList<Piece> m_pieces;
    QList<Region> m_regions;
    QList<int> m_topRegions;
    QList<Span> m_spans;
    QList<int> m_topSpans; // in document order
    QList<int> m_groupEnd; // for each token that opens a group, the token that closes it
    bool m_cp1251 = false;
};

} // namespace report
