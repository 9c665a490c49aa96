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
