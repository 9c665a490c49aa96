/*
 * Converts text between QString and the one-byte Windows-1251 code page, one byte for one UTF-16
 * unit. decode() reads the table forwards and turns a byte with no character into U+FFFD. Both
 * encoders run encodeInto(), which takes the units one by one through encodeUnit() and stops at
 * the first it cannot store. tryEncode() then reports the refusal to its caller, while encode()
 * throws an error that names the character.
 */
#include "win1251.h"

#include "fberror.h"

#include <QHash>

namespace fb::win1251 {
namespace {

// Unicode code points of the bytes 0x80..0xFF; 0 marks the one unassigned byte (0x98).
constexpr char16_t kHighHalf[128] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x0000, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,
};

// kHighHalf turned round, built on the first call and only read afterwards. The 0 entry is left
// out, or NUL would be found here and stored as byte 0x98.
const QHash<char16_t, char> &reverseTable()
{
    static const QHash<char16_t, char> table = [] {
        QHash<char16_t, char> t;
        for (int i = 0; i < 128; ++i) {
            if (kHighHalf[i] != 0)
                t.insert(kHighHalf[i], char(0x80 + i));
        }
        return t;
    }();
    return table;
}

} // namespace

QString decode(const char *data, qsizetype size)
{
    QString result(size, Qt::Uninitialized);
    QChar *out = result.data();
    for (qsizetype i = 0; i < size; ++i) {
        const auto byte = static_cast<unsigned char>(data[i]);
        // Byte 0xC0, for example, reads kHighHalf[64], which is 0x0410. Byte 0x98 finds 0 and
        // becomes U+FFFD, which encodeUnit() refuses, so such text cannot be encoded back.
        out[i] = byte < 0x80 ? QChar(byte) : QChar(kHighHalf[byte - 0x80] ? kHighHalf[byte - 0x80] : 0xFFFD);
    }
    return result;
}

// *byte is written only on success. The last letter of the Cyrillic run, 0x044F, gives 0xC0 + 0x3F
// = 0xFF.
bool encodeUnit(char16_t unit, char *byte)
{
    if (unit != 0 && unit < 0x80) {
        *byte = char(unit);
        return true;
    }
    // А..я run in order from 0xC0; everything else is looked up.
    if (unit >= 0x0410 && unit <= 0x044F) {
        *byte = char(0xC0 + (unit - 0x0410));
        return true;
    }
    const auto &reverse = reverseTable();
    const auto it = unit == 0 ? reverse.constEnd() : reverse.constFind(unit);
    if (it == reverse.constEnd())
        return false;
    *byte = *it;
    return true;
}

namespace {

// The first character that cannot be stored, as a whole code point (an emoji is
// two UTF-16 units); 0 when every one can. A NUL cannot be stored either.
char32_t encodeInto(const QString &text, QByteArray *out)
{
    // One unit makes one byte, so the size is known before the loop and dst stays valid through
    // it.
    out->resize(text.size());
    char *dst = out->data();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t ch = text.at(i).unicode();
        if (!encodeUnit(ch, dst + i)) {
            // A refusal leaves *out empty, so the caller never gets half a text.
            out->clear();
            if (QChar::isHighSurrogate(ch) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
                return QChar::surrogateToUcs4(ch, text.at(i + 1).unicode());
            // 0 already means success, so a refused NUL comes back as 0x110000, one past the last
            // Unicode code point. Half of a broken surrogate pair comes back as itself.
            return ch == 0 ? char32_t(0x110000) : char32_t(ch);
        }
    }
    return 0;
}

} // namespace

bool tryEncode(const QString &text, QByteArray *out, QChar *bad)
{
    const char32_t refused = encodeInto(text, out);
    if (refused && bad)
        *bad = refused > 0xFFFF ? QChar(QChar::ReplacementCharacter) : QChar(char16_t(refused == 0x110000 ? 0 : refused));
    return refused == 0;
}

QByteArray encode(const QString &text)
{
    QByteArray bytes;
    const char32_t refused = encodeInto(text, &bytes);
    if (refused == 0x110000)
        throw Error(QStringLiteral("Текстът съдържа нулев знак (NUL), който не може да бъде записан"), 0,
                    Error::Kind::Encoding);
    if (refused) {
        // Padded to at least four digits: 0xE9 shows as U+00E9, while 0x1F600 keeps its five.
        const QString code = QString::number(uint(refused), 16).toUpper().rightJustified(4, QLatin1Char('0'));
        throw Error(QStringLiteral("Текстът съдържа знак, който базата данни не може да запише: \"%1\" (U+%2)")
                        .arg(QString::fromUcs4(&refused, 1), code),
                    0, Error::Kind::Encoding);
    }
    return bytes;
}

} // namespace fb::win1251
