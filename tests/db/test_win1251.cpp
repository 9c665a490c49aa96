#include "db/fberror.h"
#include "db/win1251.h"

#include <gtest/gtest.h>

TEST(Win1251, RoundTripsEveryCharacterOfTheCodePage)
{
    QByteArray all;
    for (int b = 1; b < 256; ++b) {
        if (b != 0x98) // the one byte the code page leaves unassigned
            all.append(char(b));
    }
    const QString text = fb::win1251::decode(all);
    EXPECT_EQ(fb::win1251::encode(text), all);
}

TEST(Win1251, KnownLetters)
{
    EXPECT_EQ(fb::win1251::encode(QStringLiteral("Община №1 ЁёЪъ")), QByteArray("\xCE\xE1\xF9\xE8\xED\xE0 \xB9" "1 \xA8\xB8\xDA\xFA"));
}

TEST(Win1251, RefusesWhatItCannotHold)
{
    QByteArray out;
    QChar bad;
    // The euro sign exists in the code page, the check mark does not.
    EXPECT_FALSE(fb::win1251::tryEncode(QStringLiteral("цена 5€ и ✓"), &out, &bad));
    EXPECT_EQ(bad, QChar(0x2713));
    try {
        fb::win1251::encode(QStringLiteral("日本"));
        FAIL() << "no error";
    } catch (const fb::Error &e) {
        EXPECT_EQ(e.kind(), fb::Error::Kind::Encoding);
        EXPECT_TRUE(e.message().contains(QStringLiteral("не може да запише")));
    }
}

struct RefusedText
{
    const char *what;
    QString text;
    QString named; // what the message shows of the refused character
};
void PrintTo(const RefusedText &c, std::ostream *os) { *os << c.what; }

class Win1251Refusal : public ::testing::TestWithParam<RefusedText>
{
};

// The message shows the whole character (an emoji is two UTF-16 units, never half of one).
TEST_P(Win1251Refusal, NamesTheWholeCharacter)
{
    try {
        fb::win1251::encode(GetParam().text);
        FAIL() << "no error";
    } catch (const fb::Error &e) {
        EXPECT_EQ(e.kind(), fb::Error::Kind::Encoding);
        EXPECT_TRUE(e.message().contains(GetParam().named)) << e.message().toStdString();
        EXPECT_FALSE(e.message().contains(QChar(0xFFFD)));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Win1251Refusal,
    ::testing::Values(RefusedText{"check mark", QStringLiteral("цена ✓"), QStringLiteral("\"✓\" (U+2713)")},
                      RefusedText{"emoji", QStringLiteral("Иван 😀 Петров"), QStringLiteral("\"😀\" (U+1F600)")},
                      RefusedText{"NUL", QStringLiteral("Иван") + QChar(0) + QStringLiteral("Петров"),
                                  QStringLiteral("нулев знак")}),
    [](const auto &caseInfo) { return std::to_string(caseInfo.index); });
