/*
 * Turns an RTF template with [[...]] markers into a document. The constructor does the analysis
 * once: tokenize() cuts the source into tokens, the visible characters are picked out of them, and
 * findMarkers(), buildRegions() and buildSpans() find the markers, the repeated bands and the
 * parts left out when empty, in that order, since later steps use earlier results. render() then
 * walks token ranges: renderRange() alternates fixed text with bands, renderFlat() and
 * renderSpan() handle the parts, and renderPlain() copies source bytes around the markers.
 * Rendering leaves the template unchanged; what varies during a run is held in RenderState.
 */
#include "rtf_template.h"

#include "band_source.h"
#include "qr_picture.h"
#include "rtf_text.h"

#include "db/win1251.h"

#include <QBuffer>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <numeric>
#include <tuple>

namespace report {

namespace {

// Destinations whose text a reader never shows; a marker cannot live there.
const QSet<QByteArray> &hiddenDestinations()
{
    static const QSet<QByteArray> words{
        "fonttbl", "colortbl", "stylesheet", "info", "pict", "object", "listtable", "listoverridetable",
        "rsidtbl", "generator", "xmlnstbl", "themedata", "colorschememapping", "datastore", "latentstyles",
        "fldinst", "revtbl", "filetbl", "pgdsctbl", "datafield", "mmathPr", "defchp", "defpap", "listtext",
        "pntext", "pntxta", "pntxtb", "bkmkstart", "bkmkend", "shpinst", "nonshppict", "userprops", "docvar",
        "xe", "tc", "falt", "panose", "template", "ftnsep", "ftnsepc", "ftncn", "aftnsep", "aftnsepc", "aftncn"};
    return words;
}

// Control words that end a run of text: a marker never spans them.
const QSet<QByteArray> &breakWords()
{
    // The constructor turns these into a line break in the visible text, which stops the marker
    // search. reopenPrefix() and writeSkeleton() leave them out when they copy formatting, since a
    // repeated \par or \cell would add a paragraph or a cell.
    static const QSet<QByteArray> words{"par", "line", "tab", "cell", "row", "nestcell", "nestrow",
                                        "sect", "page", "column", "softline", "softpage"};
    return words;
}

// Control words that stand for a character.
const QSet<QByteArray> &characterWords()
{
    static const QSet<QByteArray> words{"emdash", "endash", "emspace", "enspace", "qmspace", "bullet",
                                        "lquote", "rquote", "ldblquote", "rdblquote", "zwj", "zwnj",
                                        "ltrmark", "rtlmark", "chpgn", "chdate", "chtime", "u", "bin"};
    return words;
}

bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

int hexValue(char c)
{
    if (isDigit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

char16_t decodeByte(int byte)
{
    // Bytes from 0x80 up are read as Windows-1251 whatever code page the template declares. That
    // is enough for finding markers, whose brackets, keywords and names are ASCII; the source
    // bytes themselves are copied unchanged.
    if (byte < 0x80)
        return static_cast<char16_t>(byte);
    const char b = static_cast<char>(byte);
    const QString s = fb::win1251::decode(&b, 1);
    return s.isEmpty() ? u'\uFFFD' : s.at(0).unicode();
}

// The most characters between "[[" and "]]"; longer runs are ordinary text.
constexpr int kMaxMarkerLength = 64;

// A QR code's side when the marker gives none, and the sides a marker may give.
constexpr int kQrDefaultMm = 25;
constexpr int kQrMinMm = 10;
constexpr int kQrMaxMm = 100;

// How much of the document is gathered before it is written to the device.
constexpr qsizetype kWriteChunk = 512 * 1024;

} // namespace

// Belongs to a single render() call. The first four members refer to the caller's objects, so the
// state must not outlive that call.
struct RtfTemplate::RenderState
{
    // The band and column a field marker names. The bands open around a marker are
    // always the same ones, and a band keeps its columns, so each marker is looked up
    // once; a marker no band has names a variable, looked up each time, since a record
    // hook may set variables.
    struct Binding
    {
        // Tells a marker not looked up yet from one that was looked up and found in no band; both
        // have a null source.
        bool looked = false;
        BandSource *source = nullptr;
        int field = -1;
    };

    const Variables &variables;
    const QList<BandSource *> &bands;
    const RecordHook &hook;
    QIODevice &device;
    QByteArray out;
    // The sources of the bands being printed, innermost last; resolve() searches it from the back.
    QList<BandSource *> open;
    QList<Binding> bindings;
    QStringList unresolved;
    // The outcome of the marker printed last. A marker is spread over many tokens, and its later
    // pieces need to know whether the first one found a value.
    int lastMarker = -1;
    bool lastResolved = false;

    void write()
    {
        // A short write counts as a failure, since the rest would be missing from the document.
        if (device.write(out) != out.size())
            throw TemplateError(QStringLiteral("Cannot write the document: %1").arg(device.errorString()));
        out.resize(0); // keeps its room for the next piece
    }
    void writeWhenFull()
    {
        if (out.size() >= kWriteChunk)
            write();
    }
};

RtfTemplate::RtfTemplate(QByteArray source) : m_src(std::move(source))
{
    // White space before the signature is tolerated; anything else in front of it is refused
    // before parsing starts.
    if (!m_src.trimmed().startsWith("{\\rtf"))
        throw TemplateError(QStringLiteral("The template is not an RTF document"));
    tokenize();

    QList<Visible> visible;
    struct GroupState
    {
        int uc = 1;
        bool inTable = false;
        bool hidden = false;
    };
    QList<GroupState> stack;
    GroupState state;
    int skip = 0; // fallback characters still to pass over after \uN
    bool groupStart = false;
    for (int k = 0; k < m_tokens.size(); ++k) {
        const Token &t = m_tokens.at(k);
        // Line ends in the file are not part of the text.
        if (t.type == TokenType::Text && (m_src.at(t.pos) == '\r' || m_src.at(t.pos) == '\n'))
            continue;
        // Taken after the line ends are passed over, so a destination word on the line below its
        // "{" still counts as the first in the group.
        const bool atStart = groupStart;
        groupStart = false;
        switch (t.type) {
        case TokenType::Open:
            stack.append(state);
            groupStart = true;
            skip = 0;
            continue;
        case TokenType::Close:
            if (!stack.isEmpty())
                state = stack.takeLast();
            skip = 0;
            continue;
        case TokenType::End:
        case TokenType::Binary:
            continue;
        default:
            break;
        }
        const char first = m_src.at(t.pos + 1);
        // \* at the start of a group marks a destination that readers may ignore. The group is
        // hidden whatever word follows, and the groups nested in it inherit that.
        if (t.type == TokenType::Symbol && first == '*' && atStart)
            state.hidden = true;
        const QByteArray word = t.type == TokenType::Word ? m_src.mid(t.pos + 1, t.wordLength) : QByteArray();
        if (atStart && !word.isEmpty() && hiddenDestinations().contains(word))
            state.hidden = true;
        if (state.hidden)
            continue;

        if (t.type == TokenType::Word) {
            // Remembered for the whole template: renderPlain() passes it on when it escapes the
            // values put in.
            if (word == "ansicpg")
                m_cp1251 = t.param == 1251;
            else if (word == "uc")
                state.uc = std::max(0, t.param);
            else if (word == "pard")
                state.inTable = false;
            else if (word == "intbl")
                state.inTable = true;

            if (word == "u") {
                visible.append({k, static_cast<char16_t>(t.param < 0 ? t.param + 65536 : t.param), state.inTable});
                skip = state.uc;
            } else if (breakWords().contains(word)) {
                visible.append({k, u'\n', state.inTable});
                skip = 0;
            } else if (characterWords().contains(word)) {
                // A placeholder that matches no bracket and no name. It keeps the character's
                // place, so brackets on either side of a dash do not count as adjacent.
                visible.append({k, u'\uFFFD', state.inTable});
            }
            continue;
        }
        if (t.type == TokenType::Symbol) {
            char16_t ch = 0;
            if (first == '\'')
                ch = decodeByte(t.param);
            else if (first == '\\' || first == '{' || first == '}')
                ch = static_cast<char16_t>(first);
            else if (first == '~')
                ch = u'\u00A0';
            else if (first == '_')
                ch = u'-';
            else if (first == '\n' || first == '\r')
                ch = u'\n';
            // Other symbols, such as the optional hyphen \-, show nothing of their own and may
            // stand inside a marker without breaking it.
            if (ch == 0)
                continue;
            // An escaped character counts as one fallback character, just as a plain one does
            // below. A line break is kept even while fallback characters are still expected.
            if (skip > 0 && ch != u'\n') {
                --skip;
                continue;
            }
            visible.append({k, ch, state.inTable});
            continue;
        }
        const char c = m_src.at(t.pos);
        if (skip > 0) {
            --skip;
            continue;
        }
        visible.append({k, decodeByte(static_cast<unsigned char>(c)), state.inTable});
    }
    // Regions are built from the markers, and spans are checked against the regions, so these
    // three calls cannot change places.
    findMarkers(visible);
    buildRegions();
    buildSpans(visible);
}

RtfTemplate RtfTemplate::fromFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw TemplateError(QStringLiteral("Cannot read the template %1: %2").arg(path, file.errorString()));
    try {
        return RtfTemplate(file.readAll());
    } catch (const TemplateError &e) {
        // The parser knows only the bytes; the path is put in front here so that the message names
        // the template at fault.
        throw TemplateError(QStringLiteral("%1: %2").arg(path, e.message()));
    }
}

// Compares the letters alone: the backslash, the number and the delimiting space are outside
// wordLength. Thus "row" matches \row but not \nestrow.
bool RtfTemplate::isWord(const Token &t, const char *word) const
{
    return t.type == TokenType::Word && QByteArrayView(m_src.constData() + t.pos + 1, t.wordLength) == word;
}

// Cuts the source into tokens that lie end to end, so that a range of tokens is also a range of
// bytes and can be copied as it stands. m_groupEnd runs parallel to m_tokens and holds, for an
// opening brace, the index of its closing one, and -1 elsewhere. Unbalanced braces are refused,
// which lets the later steps count depths without checking.
void RtfTemplate::tokenize()
{
    const char *s = m_src.constData();
    const int n = static_cast<int>(m_src.size());
    int depth = 0;
    int i = 0;
    QList<int> openGroups;
    while (i < n) {
        Token t;
        t.pos = i;
        // The depth before the token takes effect. In "{\b x}" the opening brace has depth 0,
        // while \b, x and the closing brace have depth 1. spliceRegion(), reopenPrefix() and
        // takeInClosingGroups() all rely on this.
        t.depth = depth;
        const char c = s[i];
        if (c == '{') {
            t.type = TokenType::Open;
            ++depth;
            ++i;
            openGroups.append(static_cast<int>(m_tokens.size()));
        } else if (c == '}') {
            t.type = TokenType::Close;
            // Checked before takeLast(), which needs a group that is still open.
            if (--depth < 0)
                throw TemplateError(QStringLiteral("A group closes that was never opened"));
            ++i;
            // The closing token is appended at the end of the loop, so the present size is already
            // its index.
            m_groupEnd[openGroups.takeLast()] = static_cast<int>(m_tokens.size());
        } else if (c == '\\' && i + 1 < n && isLetter(s[i + 1])) {
            int j = i + 1;
            // A control word takes at most 32 letters; letters beyond that start the next token as
            // text.
            while (j < n && isLetter(s[j]) && j - i <= 32)
                ++j;
            t.type = TokenType::Word;
            t.wordLength = j - i - 1;
            // A minus sign belongs to the word only when a digit follows; otherwise it is text.
            if (j < n && (isDigit(s[j]) || (s[j] == '-' && j + 1 < n && isDigit(s[j + 1])))) {
                const bool negative = s[j] == '-';
                if (negative)
                    ++j;
                qint64 value = 0;
                while (j < n && isDigit(s[j])) {
                    // Held at a thousand million, so that a long run of digits cannot overflow and
                    // the result fits an int with either sign.
                    value = std::min<qint64>(value * 10 + (s[j] - '0'), 1'000'000'000);
                    ++j;
                }
                t.param = static_cast<int>(negative ? -value : value);
                t.hasParam = true;
            }
            // One space after a control word is its delimiter and not text, so it becomes part of
            // the token. A second space would be visible.
            if (j < n && s[j] == ' ')
                ++j;
            i = j;
            if (isWord(t, "bin") && t.param > 0) {
                // Raw bytes follow; they may contain anything, braces included.
                t.type = TokenType::Binary;
                // The count may claim more than the file has; the token then stops at the end of
                // the source.
                i = std::min(n, i + t.param);
            }
        } else if (c == '\\' && i + 1 < n) {
            t.type = TokenType::Symbol;
            if (s[i + 1] == '\'') {
                const int hi = i + 2 < n ? hexValue(s[i + 2]) : -1;
                const int lo = i + 3 < n ? hexValue(s[i + 3]) : -1;
                // Two hex digits give the byte: \'c0 is 12 * 16 + 0 = 192. Without them the token
                // stands for "?" and covers just the backslash and the quote, so what follows is
                // read as text.
                t.param = hi >= 0 && lo >= 0 ? hi * 16 + lo : '?';
                t.hasParam = true;
                i += hi >= 0 && lo >= 0 ? 4 : 2;
            } else {
                i += 2;
            }
        } else {
            // One byte to a token, so that a marker can begin or end in the middle of a run of
            // text and still be cut out exactly.
            t.type = TokenType::Text;
            ++i;
        }
        t.end = i;
        m_tokens.append(t);
        m_groupEnd.append(-1);
    }
    if (depth != 0)
        throw TemplateError(QStringLiteral("The template's groups do not close"));
    Token end;
    // An empty token past the last byte. It gives an exclusive end index a valid position and
    // depth, and stops scans that run forward.
    end.pos = end.end = n;
    m_tokens.append(end);
    m_groupEnd.append(-1);
}

// Searches the visible characters and not the source, because a word processor may split
// "[[NAME]]" with formatting codes or groups. What is found is mapped back to tokens through the
// index kept with each character. Brackets whose content is not a known form are left as ordinary
// text.
void RtfTemplate::findMarkers(const QList<Visible> &visible)
{
    static const QRegularExpression bandPattern(QStringLiteral("^(band|end)\\s*(\\d{1,4})$"),
                                                QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression namePattern(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    static const QRegularExpression qrPattern(QStringLiteral("^qr\\s+([A-Za-z_][A-Za-z0-9_]*)(?:\\s+(\\d{1,3}))?$"),
                                              QRegularExpression::CaseInsensitiveOption);

    const int n = static_cast<int>(visible.size());
    int i = 0;
    while (i + 1 < n) {
        if (visible.at(i).ch != u'[' || visible.at(i + 1).ch != u'[') {
            ++i;
            continue;
        }
        int close = -1;
        // Looks at no more than kMaxMarkerLength characters for the closing pair, and gives up at
        // a break or another "[". In "[[[NAME]]" the first try fails at the third bracket, and the
        // next one, a character later, finds the marker; the extra bracket stays as text.
        for (int j = i + 2; j + 1 < n && j < i + 2 + kMaxMarkerLength; ++j) {
            const char16_t c = visible.at(j).ch;
            if (c == u'\n' || c == u'[')
                break;
            if (c == u']' && visible.at(j + 1).ch == u']') {
                close = j;
                break;
            }
        }
        if (close < 0) {
            ++i;
            continue;
        }
        QString content;
        for (int j = i + 2; j < close; ++j)
            content += QChar(visible.at(j).ch);
        // Spaces at the ends go and inner runs shrink to one, so "[[ band  1 ]]" is read as "band
        // 1".
        content = content.simplified();

        Marker marker;
        marker.firstToken = visible.at(i).token;
        marker.lastToken = visible.at(close + 1).token;
        marker.firstVisible = i;
        marker.lastVisible = close + 1;
        marker.inTable = visible.at(i).inTable;
        if (content.compare(QLatin1String("?line"), Qt::CaseInsensitive) == 0) {
            marker.kind = Marker::Kind::OptionalLine;
        } else if (content == QLatin1String("?")) {
            marker.kind = Marker::Kind::OptionalBegin;
        } else if (content == QLatin1String("/?")) {
            marker.kind = Marker::Kind::OptionalEnd;
        } else if (content.compare(QLatin1String("?lines"), Qt::CaseInsensitive) == 0) {
            marker.kind = Marker::Kind::OptionalLinesBegin;
        } else if (content.compare(QLatin1String("/?lines"), Qt::CaseInsensitive) == 0) {
            marker.kind = Marker::Kind::OptionalLinesEnd;
        } else if (const auto m = bandPattern.match(content); m.hasMatch()) {
            marker.kind = m.captured(1).compare(QLatin1String("band"), Qt::CaseInsensitive) == 0
                              ? Marker::Kind::BandBegin
                              : Marker::Kind::BandEnd;
            marker.band = m.captured(2).toInt();
            marker.name = m.captured(2);
        } else if (const auto q = qrPattern.match(content); q.hasMatch()) {
            marker.kind = Marker::Kind::QrCode;
            marker.name = q.captured(1).toUpper();
            // "[[qr URL]]" gets 25 mm and "[[qr URL 30]]" gets 30; "[[qr URL 5]]" is refused with
            // an error, not widened to the minimum.
            marker.sizeMm = q.captured(2).isEmpty() ? kQrDefaultMm : q.captured(2).toInt();
            if (marker.sizeMm < kQrMinMm || marker.sizeMm > kQrMaxMm)
                throw TemplateError(QStringLiteral("A QR code is %1 to %2 mm wide: [[%3]]").arg(kQrMinMm).arg(kQrMaxMm).arg(content));
        } else if (namePattern.match(content).hasMatch()) {
            marker.name = content.toUpper();
        } else {
            ++i;
            continue;
        }
        // The pattern lets 0 through, but renderBand() takes band - 1 as an index into the
        // sources.
        if ((marker.kind == Marker::Kind::BandBegin || marker.kind == Marker::Kind::BandEnd) && marker.band < 1)
            throw TemplateError(QStringLiteral("Data bands are numbered from 1: [[%1]]").arg(content));
        const int index = static_cast<int>(m_markers.size());
        m_markers.append(marker);
        // One piece for each visible character of the marker, in rising token order, which the
        // binary search in renderPlain() needs. Formatting codes between the characters get no
        // piece and therefore survive in the document.
        for (int j = i; j <= close + 1; ++j)
            m_pieces.append({visible.at(j).token, index, j == i});
        i = close + 2;
    }
}

// Pairs the band markers with a stack, so bands must be properly nested: band 1, band 2, end 2,
// end 1. A region is stored when its end marker is met, which puts inner regions before the outer
// one and makes their indices known to it in time.
void RtfTemplate::buildRegions()
{
    struct OpenBand
    {
        int marker;
        QList<int> children;
    };
    QList<OpenBand> open;
    for (int index = 0; index < m_markers.size(); ++index) {
        const Marker &marker = m_markers.at(index);
        if (marker.kind == Marker::Kind::BandBegin) {
            open.append(OpenBand{index, {}});
            continue;
        }
        if (marker.kind != Marker::Kind::BandEnd)
            continue;
        if (open.isEmpty() || m_markers.at(open.last().marker).band != marker.band)
            throw TemplateError(QStringLiteral("[[end %1]] has no matching [[band %1]] before it").arg(marker.band));
        const OpenBand band = open.takeLast();
        const Marker &begin = m_markers.at(band.marker);

        Region region;
        region.band = marker.band;
        region.children = band.children;
        // Inside a table whole rows are repeated, whichever cells hold the markers, since part of
        // a row cannot be repeated on its own. Outside a table it is just what lies between the
        // two markers. The start marker alone decides which.
        if (begin.inTable) {
            const int rowStart = rowStartBefore(begin.firstToken, QStringLiteral("[[band %1]]").arg(marker.band));
            const int last = rowEndAfter(marker.lastToken, QStringLiteral("[[end %1]]").arg(marker.band));
            // rowEndAfter() gives the index of \row itself; a region's end is exclusive, hence one
            // more.
            spliceRegion(region, rowStart, last + 1, true);
        } else {
            spliceRegion(region, begin.lastToken + 1, marker.firstToken, false);
        }
        // Children must lie inside and must not share a row with each other.
        int previousEnd = region.begin;
        for (int child : std::as_const(region.children)) {
            const Region &c = m_regions.at(child);
            if (c.begin < previousEnd || c.end > region.end)
                throw TemplateError(QStringLiteral("Data band %1 overlaps the rows of band %2").arg(c.band).arg(region.band));
            previousEnd = c.end;
        }
        const int regionIndex = static_cast<int>(m_regions.size());
        m_regions.append(region);
        // With no band left open this one stands at the top level; otherwise it belongs to the
        // innermost band still open.
        if (open.isEmpty())
            m_topRegions.append(regionIndex);
        else
            open.last().children.append(regionIndex);
    }
    if (!open.isEmpty())
        throw TemplateError(QStringLiteral("[[band %1]] has no [[end %1]]").arg(m_markers.at(open.last().marker).band));
    for (int i = 1; i < m_topRegions.size(); ++i) {
        // Bands that are apart by their markers can still meet once widened to rows: [[band 1]]
        // and [[band 2]] in two cells of one row would both claim that row.
        if (m_regions.at(m_topRegions.at(i)).begin < m_regions.at(m_topRegions.at(i - 1)).end)
            throw TemplateError(QStringLiteral("Data bands %1 and %2 share a table row")
                                    .arg(m_regions.at(m_topRegions.at(i - 1)).band)
                                    .arg(m_regions.at(m_topRegions.at(i)).band));
    }
}

// Where the table row of the marker at the token starts: its row definition, or where
// the row before it ended.
int RtfTemplate::rowStartBefore(int token, const QString &marker) const
{
    int rowEnd = -1;
    int rowStart = -1;
    // Searches backwards and keeps the \trowd nearest to the marker, stopping at the \row that
    // ends the previous row so as not to run into it.
    for (int k = token - 1; k >= 0; --k) {
        if (isWord(m_tokens.at(k), "row")) {
            rowEnd = k;
            break;
        }
        if (rowStart < 0 && isWord(m_tokens.at(k), "trowd"))
            rowStart = k;
    }
    // The last row definition before the marker is where its row starts; without
    // one, the row starts where the previous row ended.
    if (rowStart >= 0 && rowStart > rowEnd)
        rowEnd = -1;
    if (rowStart < 0 && rowEnd < 0)
        throw TemplateError(QStringLiteral("Cannot find the table row of %1").arg(marker));
    if (rowStart < 0) {
        rowStart = rowEnd + 1;
        // Braces right after the previous \row close groups of that row and must not be repeated
        // with this one.
        while (m_tokens.at(rowStart).type == TokenType::Close)
            ++rowStart;
    }
    return rowStart;
}

// The "\row" that ends the table row of the marker ending at the token.
int RtfTemplate::rowEndAfter(int token, const QString &marker) const
{
    // The rows of a nested table end in \nestrow, a different word, so a marker in a nested table
    // leads to the end of the outer row.
    for (int k = token + 1; k < m_tokens.size(); ++k) {
        if (isWord(m_tokens.at(k), "row"))
            return k;
    }
    throw TemplateError(QStringLiteral("Cannot find the end of the table row of %1").arg(marker));
}

// A row's end taken past the groups that its last "\row" sits in.
int RtfTemplate::takeInClosingGroups(int end, int startDepth) const
{
    // Takes a closing brace while the depth after it is still no lower than at the row's start.
    // For a row starting at depth 1 and ending in "{\row}}", the first brace leads back to depth 1
    // and is taken, the second would lead to 0 and is left. Line ends are looked past, but are
    // included only if another brace is taken after them.
    int k = end;
    while (k < m_tokens.size() - 1) {
        const Token &t = m_tokens.at(k);
        if (t.type == TokenType::Close && t.depth - 1 >= startDepth) {
            end = ++k;
        } else if (t.type == TokenType::Text && (m_src.at(t.pos) == '\r' || m_src.at(t.pos) == '\n')) {
            ++k;
        } else {
            break;
        }
    }
    return end;
}

// The paragraph a marker stands in, as token indices [begin, end): from after the break
// that ends the paragraph before it through the "\par" that ends its own.
std::pair<int, int> RtfTemplate::paragraphOf(const QList<Visible> &visible, const Marker &marker) const
{
    // Fewer words than breakWords(): \line and \tab show as breaks in the visible text but leave
    // the paragraph going.
    static const QSet<QByteArray> paragraphEnds{"par", "sect", "page", "row", "cell", "nestcell", "nestrow"};
    auto endsParagraph = [&](const Visible &v) {
        if (v.ch != u'\n')
            return false;
        const Token &t = m_tokens.at(v.token);
        return t.type == TokenType::Word && paragraphEnds.contains(m_src.mid(t.pos + 1, t.wordLength));
    };
    int begin = visible.at(marker.firstVisible).token;
    for (int j = marker.firstVisible - 1; j >= 0; --j) {
        if (endsParagraph(visible.at(j))) {
            // Starts right behind the break, so codes such as \pard that precede the first visible
            // character belong to the paragraph.
            begin = visible.at(j).token + 1;
            break;
        }
        // When no break comes before, the paragraph starts at the first visible character of the
        // document, which leaves the header's codes outside it.
        begin = visible.at(j).token;
    }
    int end = visible.last().token + 1;
    for (int j = marker.lastVisible + 1; j < visible.size(); ++j) {
        if (endsParagraph(visible.at(j))) {
            end = visible.at(j).token + 1;
            break;
        }
    }
    return {begin, end};
}

// Turns the optional markers into token ranges and arranges these as a tree, outer parts holding
// inner ones. Single parts and groups of lines are paired on stacks of their own, so the two kinds
// are matched independently; the checks after the loop refuse those that cross each other or the
// edge of a band.
void RtfTemplate::buildSpans(const QList<Visible> &visible)
{
    QList<int> openParts;
    QList<int> openLines;
    for (int index = 0; index < m_markers.size(); ++index) {
        const Marker &marker = m_markers.at(index);
        Span span;
        if (marker.kind == Marker::Kind::OptionalLine) {
            if (marker.inTable) {
                span.begin = rowStartBefore(marker.firstToken, QStringLiteral("[[?line]]"));
                // Takes the braces that close groups opened within the row along with it, so the
                // range ends at the depth it began at where the source allows it.
                span.end = takeInClosingGroups(rowEndAfter(marker.lastToken, QStringLiteral("[[?line]]")) + 1,
                                               m_tokens.at(span.begin).depth);
                span.wholeRow = true;
            } else {
                std::tie(span.begin, span.end) = paragraphOf(visible, marker);
                // A band's marker in the same paragraph bounds the line: what is repeated
                // starts after [[band N]] and ends before [[end N]].
                for (const Marker &band : std::as_const(m_markers)) {
                    if (band.kind != Marker::Kind::BandBegin && band.kind != Marker::Kind::BandEnd)
                        continue;
                    // Looks at each band marker in turn, so the limits end up at the nearest one
                    // on either side of the line's marker.
                    if (band.lastToken < marker.firstToken && band.lastToken >= span.begin)
                        span.begin = band.lastToken + 1;
                    if (band.firstToken > marker.lastToken && band.firstToken < span.end)
                        span.end = band.firstToken;
                }
            }
        } else if (marker.kind == Marker::Kind::OptionalBegin) {
            openParts.append(index);
            continue;
        } else if (marker.kind == Marker::Kind::OptionalLinesBegin) {
            openLines.append(index);
            continue;
        } else if (marker.kind == Marker::Kind::OptionalLinesEnd) {
            if (openLines.isEmpty())
                throw TemplateError(QStringLiteral("[[/?lines]] has no [[?lines]] before it"));
            const Marker &first = m_markers.at(openLines.takeLast());
            // The part starts with the whole row or paragraph of its first marker and ends with
            // that of its last one; the two may differ in kind, with one in a table and the other
            // outside.
            span.begin = first.inTable ? rowStartBefore(first.firstToken, QStringLiteral("[[?lines]]"))
                                       : paragraphOf(visible, first).first;
            if (marker.inTable) {
                span.end = takeInClosingGroups(rowEndAfter(marker.lastToken, QStringLiteral("[[/?lines]]")) + 1,
                                               m_tokens.at(span.begin).depth);
                span.wholeRow = true;
            } else {
                span.end = paragraphOf(visible, marker).second;
            }
        } else if (marker.kind == Marker::Kind::OptionalEnd) {
            if (openParts.isEmpty())
                throw TemplateError(QStringLiteral("[[/?]] has no [[?]] before it"));
            // Both markers lie within the part; renderPlain() drops them when the part is printed.
            span.begin = m_markers.at(openParts.takeLast()).firstToken;
            span.end = marker.lastToken + 1;
        } else {
            continue;
        }
        // Two [[?line]] in one paragraph are one part.
        const bool known = std::any_of(m_spans.cbegin(), m_spans.cend(),
                                       [&](const Span &s) { return s.begin == span.begin && s.end == span.end; });
        if (!known)
            m_spans.append(span);
    }
    if (!openParts.isEmpty())
        throw TemplateError(QStringLiteral("[[?]] has no [[/?]] after it"));
    if (!openLines.isEmpty())
        throw TemplateError(QStringLiteral("[[?lines]] has no [[/?lines]] after it"));
    if (m_spans.isEmpty())
        return;

    // A part lies inside a band's repeated part or outside it, never across its edge.
    for (const Span &span : std::as_const(m_spans)) {
        for (const Region &region : std::as_const(m_regions)) {
            // A part wrapped around a complete band is neither inside nor apart and fails as well.
            // This is why renderSpan() need not look for bands.
            const bool inside = span.begin >= region.begin && span.end <= region.end;
            const bool apart = span.end <= region.begin || span.begin >= region.end;
            if (!inside && !apart)
                throw TemplateError(QStringLiteral("A part left out when empty ([[?line]] or [[?]] ... [[/?]]) "
                                                   "cuts through data band %1").arg(region.band));
        }
    }
    // Nested parts: the outer first, then the parts within it.
    QList<int> order(m_spans.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](int a, int b) {
        const Span &x = m_spans.at(a);
        const Span &y = m_spans.at(b);
        // Of two parts with the same start the longer comes first, so that it is on the stack when
        // the shorter one looks for its parent.
        return x.begin != y.begin ? x.begin < y.begin : x.end > y.end;
    });
    QList<int> enclosing;
    for (int index : std::as_const(order)) {
        const Span &span = m_spans.at(index);
        // Parts that ended before this one cannot hold it. With [10,50), [10,20) and [30,40), the
        // second goes under the first; at the third it is removed, and the third goes under the
        // first too.
        while (!enclosing.isEmpty() && m_spans.at(enclosing.last()).end <= span.begin)
            enclosing.removeLast();
        if (!enclosing.isEmpty() && m_spans.at(enclosing.last()).end < span.end)
            throw TemplateError(QStringLiteral("Two parts left out when empty overlap without one holding the other"));
        if (enclosing.isEmpty())
            m_topSpans.append(index);
        else
            m_spans[enclosing.last()].children.append(index);
        enclosing.append(index);
    }
    // A part lists the markers of its nested parts as well, so one value deep inside is enough to
    // keep the outer part.
    for (Span &span : m_spans) {
        for (int index = 0; index < m_markers.size(); ++index) {
            const Marker &marker = m_markers.at(index);
            if ((marker.kind == Marker::Kind::Field || marker.kind == Marker::Kind::QrCode)
                && marker.firstToken >= span.begin && marker.firstToken < span.end)
                span.markers.append(index);
        }
    }
}

// Sets a region's limits and the braces needed to repeat it. For "{\b [[band 1]]x}{\i y[[end 1]]}"
// both ends are one group deeper than the lowest point between them. The open group is therefore
// closed first, each record is printed as "{\b x}{\i y}", and "{\i " is opened again afterwards
// for the brace that remains.
void RtfTemplate::spliceRegion(Region &region, int begin, int end, bool wholeRows) const
{
    const int startDepth = m_tokens.at(begin).depth;
    if (wholeRows)
        end = takeInClosingGroups(end, startDepth);
    const int endDepth = m_tokens.at(end).depth;
    int floor = std::min(startDepth, endDepth);
    // The lowest depth reached in the range: groups above it at either end are opened or closed
    // within the range and do not enclose the whole of it.
    for (int k = begin; k < end; ++k)
        floor = std::min(floor, m_tokens.at(k).depth);

    region.begin = begin;
    region.end = end;
    region.closeBefore = startDepth - floor;
    region.reopenAtBegin = reopenPrefix(begin, region.closeBefore);
    region.closeAfter = endDepth - floor;
    region.reopenAtEnd = reopenPrefix(end, region.closeAfter);
}

// "{" and the formatting codes of each of the innermost `levels` groups that
// enclose the token, so that a band boundary cutting through a group keeps the
// group's formatting on both sides.
QByteArray RtfTemplate::reopenPrefix(int tokenIndex, int levels) const
{
    const int depth = m_tokens.at(tokenIndex).depth;
    QByteArray result;
    for (int level = depth - levels + 1; level <= depth; ++level) {
        int opener = tokenIndex - 1;
        // The nearest brace opening this level before the token is the enclosing one: a group of
        // the same level that had already closed would lie before it.
        while (opener >= 0 && !(m_tokens.at(opener).type == TokenType::Open && m_tokens.at(opener).depth == level - 1))
            --opener;
        result += '{';
        for (int k = opener + 1; k < tokenIndex; ++k) {
            const Token &t = m_tokens.at(k);
            // Codes in inner groups that have already closed have no effect here and are passed
            // over.
            if (t.depth != level)
                continue;
            if (t.type == TokenType::Word) {
                const QByteArray word = m_src.mid(t.pos + 1, t.wordLength);
                if (breakWords().contains(word) || characterWords().contains(word))
                    continue;
                result += m_src.mid(t.pos, t.end - t.pos);
                // Without the space the code would merge with what comes next: \fs24 before the
                // text "5" would read as \fs245.
                if (m_src.at(t.end - 1) != ' ')
                    result += ' ';
            }
        }
    }
    return result;
}

QByteArray RtfTemplate::render(const Variables &variables, const QList<BandSource *> &bands,
                               const RecordHook &hook, QStringList *unresolved) const
{
    QByteArray document;
    QBuffer buffer(&document);
    buffer.open(QIODevice::WriteOnly);
    render(buffer, variables, bands, hook, unresolved);
    return document;
}

void RtfTemplate::render(QIODevice &device, const Variables &variables, const QList<BandSource *> &bands,
                         const RecordHook &hook, QStringList *unresolved) const
{
    RenderState state{variables, bands, hook, device, {}, {}, {}, {}};
    // One entry for each marker, reached by the marker's index in resolve().
    state.bindings.resize(m_markers.size());
    state.out.reserve(std::max<qsizetype>(m_src.size(), kWriteChunk) + 64 * 1024);
    // Ends at the closing empty token, which is excluded and has no bytes of its own.
    renderRange(state, 0, static_cast<int>(m_tokens.size()) - 1, m_topRegions);
    state.write();
    // Filled in at the very end, so a run that throws leaves the caller's list as it was.
    if (unresolved)
        *unresolved = state.unresolved;
}

// Counts on the children being in document order and not overlapping, as buildRegions() has
// checked. A band's own region is printed through here too, which is how nested bands are reached.
void RtfTemplate::renderRange(RenderState &state, int begin, int end, const QList<int> &children) const
{
    int position = begin;
    for (int child : children) {
        const Region &region = m_regions.at(child);
        renderFlat(state, position, region.begin);
        renderBand(state, region);
        position = region.end;
    }
    renderFlat(state, position, end);
}

void RtfTemplate::renderFlat(RenderState &state, int begin, int end) const
{
    int position = begin;
    // The top parts are sorted by their start, so the first one in the range is found by binary
    // search. Since parts do not cross band edges, one that starts in the range also ends in it.
    auto part = std::lower_bound(m_topSpans.cbegin(), m_topSpans.cend(), begin,
                                 [this](int span, int token) { return m_spans.at(span).begin < token; });
    for (; part != m_topSpans.cend() && m_spans.at(*part).begin < end; ++part) {
        const Span &span = m_spans.at(*part);
        renderPlain(state, position, span.begin);
        renderSpan(state, span);
        position = span.end;
    }
    renderPlain(state, position, end);
}

// Decides from the outside in: when the outer part prints nothing, its inner parts are not looked
// at, as their markers were already counted with its own.
void RtfTemplate::renderSpan(RenderState &state, const Span &span) const
{
    if (printsNothing(state, span)) {
        writeSkeleton(state, span.begin, span.end, !span.wholeRow);
        return;
    }
    int position = span.begin;
    for (int child : span.children) {
        const Span &c = m_spans.at(child);
        renderPlain(state, position, c.begin);
        renderSpan(state, c);
        position = c.end;
    }
    renderPlain(state, position, span.end);
}

// Whether every variable of the part prints nothing; a part without variables, or with
// one the document does not know (its marker stays for the author to see), is printed.
bool RtfTemplate::printsNothing(RenderState &state, const Span &span) const
{
    if (span.markers.isEmpty())
        return false;
    for (int marker : span.markers) {
        QString value;
        // A value of spaces counts as nothing. The first value that prints settles the question,
        // and the remaining markers are not looked up here.
        if (!resolve(state, marker, &value) || !value.trimmed().isEmpty())
            return false;
    }
    return true;
}

// What stays of a part left out: the groups its edges cut through, so that the document
// stays whole, and for a paragraph the formatting it sets, so that what follows looks as
// it would have; its text, breaks, pictures and inner groups go.
void RtfTemplate::writeSkeleton(RenderState &state, int begin, int end, bool keepFormatting) const
{
    int k = begin;
    while (k < end) {
        const Token &t = m_tokens.at(k);
        if (t.type == TokenType::Open) {
            const int close = m_groupEnd.at(k);
            // A group that opens and closes inside the part goes as a whole. One that closes later
            // keeps its brace, and a closing brace met in this loop belongs to a group opened
            // before the part. "a}{\b b" is thus reduced to "}{\b ".
            if (close >= 0 && close < end) {
                k = close + 1;
                continue;
            }
            state.out += '{';
        } else if (t.type == TokenType::Close) {
            state.out += '}';
        } else if (t.type == TokenType::Word && keepFormatting) {
            const QByteArray word = m_src.mid(t.pos + 1, t.wordLength);
            if (!breakWords().contains(word) && !characterWords().contains(word)) {
                state.out.append(m_src.constData() + t.pos, t.end - t.pos);
                if (m_src.at(t.end - 1) != ' ')
                    state.out += ' ';
            }
        }
        ++k;
    }
}

void RtfTemplate::renderPlain(RenderState &state, int begin, int end) const
{
    // Finds the first marker piece at or after the start, so the cost does not grow with the
    // markers that lie before the range.
    auto piece = std::lower_bound(m_pieces.cbegin(), m_pieces.cend(), begin,
                                  [](const Piece &p, int token) { return p.token < token; });
    int position = m_tokens.at(begin).pos;
    for (; piece != m_pieces.cend() && piece->token < end; ++piece) {
        const Token &t = m_tokens.at(piece->token);
        // Copies what lies between two pieces, including codes inside a marker: "[[NA\b ME]]" with
        // the value x comes out as "x\b ".
        state.out.append(m_src.constData() + position, t.pos - position);
        position = t.end;
        const Marker &marker = m_markers.at(piece->marker);
        // Markers of bands and optional parts have done their work by now, so their characters are
        // just left out.
        if (marker.kind != Marker::Kind::Field && marker.kind != Marker::Kind::QrCode)
            continue;
        // The value takes the place of the first piece and the other pieces print nothing. The
        // lookup is done once for the marker, not for each of its characters.
        if (piece->first || piece->marker != state.lastMarker) {
            QString value;
            state.lastMarker = piece->marker;
            state.lastResolved = resolve(state, piece->marker, &value);
            if (state.lastResolved && piece->first) {
                if (marker.kind == Marker::Kind::QrCode)
                    state.out += qrPictureRtf(value, marker.sizeMm);
                else
                    rtftext::appendEscaped(state.out, value, m_cp1251);
            }
        }
        // Puts back the marker's characters one by one, so an unknown name appears in the document
        // just as it was typed.
        if (!state.lastResolved)
            state.out.append(m_src.constData() + t.pos, t.end - t.pos);
    }
    state.out.append(m_src.constData() + position, m_tokens.at(end).pos - position);
}

void RtfTemplate::renderBand(RenderState &state, const Region &region) const
{
    state.out.append(region.closeBefore, '}');
    // A band number beyond the list or a null entry has no data: nothing of the region is printed
    // and "band N" is reported as unresolved.
    BandSource *source = region.band <= state.bands.size() ? state.bands.at(region.band - 1) : nullptr;
    if (!source) {
        const QString name = QStringLiteral("band %1").arg(region.band);
        if (!state.unresolved.contains(name))
            state.unresolved.append(name);
    } else {
        // A source has a single position, so printing it within itself would rewind the outer band
        // while it is still being read.
        if (state.open.contains(source))
            throw TemplateError(QStringLiteral("Data band %1 is printed inside itself").arg(region.band));
        // A nested band comes here once for each record of the outer one and has to start from its
        // first record again.
        source->rewind();
        int record = 0;
        while (source->next()) {
            ++record;
            // Called once the record is current and before its markers are looked up, so variables
            // set by the hook apply to this record.
            if (state.hook)
                state.hook(region.band, record, *source);
            state.open.append(source);
            state.out += region.reopenAtBegin;
            renderRange(state, region.begin, region.end, region.children);
            state.out.append(region.closeAfter, '}');
            state.open.removeLast();
            // Written out between records, which keeps memory use down for long bands; a single
            // record may still exceed the chunk size.
            state.writeWhenFull();
        }
    }
    // Needed even when no record was printed: the groups closed before the band must be open again
    // for the text that follows.
    state.out += region.reopenAtEnd;
}

bool RtfTemplate::resolve(RenderState &state, int marker, QString *value) const
{
    const QString &name = m_markers.at(marker).name;
    RenderState::Binding &binding = state.bindings[marker];
    if (!binding.looked) {
        binding.looked = true;
        // Goes from the innermost band outwards, so a nested band's column hides an outer one of
        // the same name, and a column of either hides a variable.
        for (auto it = state.open.crbegin(); it != state.open.crend() && !binding.source; ++it) {
            const int field = (*it)->fieldIndex(name);
            if (field >= 0) {
                binding.source = *it;
                binding.field = field;
            }
        }
    }
    if (binding.source) {
        *value = binding.source->displayText(binding.field);
        // Only the place of the column is remembered; the text is asked for again each time, as it
        // changes with the record.
        return true;
    }
    if (state.variables.contains(name)) {
        *value = state.variables.value(name);
        return true;
    }
    // A name is listed once, however many markers or records fail to find it.
    if (!state.unresolved.contains(name))
        state.unresolved.append(name);
    return false;
}

QStringList RtfTemplate::fieldNames() const
{
    QStringList names;
    for (const Marker &m : m_markers) {
        // Names come in the order they first appear and include those that turn out to be
        // variables, since the template alone cannot tell a variable from a column.
        if ((m.kind == Marker::Kind::Field || m.kind == Marker::Kind::QrCode) && !names.contains(m.name))
            names.append(m.name);
    }
    return names;
}

} // namespace report
