/*
 * Checks generated codes for form, repeats and even spread, then the reading of typed codes, which
 * yields the stored form or an empty string. The stored form is twelve capital letters and digits;
 * hyphens are for display.
 */
#include "util/verification_code.h"

#include <QSet>

#include <gtest/gtest.h>

namespace {

// 20000 codes of 12 signs make 240000, or 7500 for each of 32. For an even draw the standard
// deviation is about 85, so the limits of 1000 either way don't fail by chance. A repeat among
// 32^12 codes is just as unlikely.
TEST(VerificationCode, NewCodesAreOfTheAlphabetAndDoNotRepeat)
{
    QSet<QString> seen;
    QHash<QChar, int> letters;
    for (int i = 0; i < 20000; ++i) {
        const QString code = verificationcode::generate();
        ASSERT_TRUE(verificationcode::isCode(code)) << code.toStdString();
        EXPECT_FALSE(seen.contains(code)) << code.toStdString();
        seen.insert(code);
        for (const QChar c : code)
            ++letters[c];
    }
    // Every sign of the alphabet comes up, about equally (7500 each expected).
    EXPECT_EQ(letters.size(), 32);
    for (auto it = letters.cbegin(); it != letters.cend(); ++it)
        EXPECT_TRUE(it.value() > 6500 && it.value() < 8500) << QString(it.key()).toStdString() << " " << it.value();
}

TEST(VerificationCode, TypedCodesAreReadAsThePersonMeantThem)
{
    const struct
    {
        const char *what;
        QString typed;
        QString code;
    } cases[] = {
        {"as stored", QStringLiteral("7K2M9QXR4TBD"), QStringLiteral("7K2M9QXR4TBD")},
        {"as printed, in groups", QStringLiteral("7K2M-9QXR-4TBD"), QStringLiteral("7K2M9QXR4TBD")},
        {"small letters and blanks", QStringLiteral(" 7k2m 9qxr 4tbd "), QStringLiteral("7K2M9QXR4TBD")},
        {"O for zero, I and L for one", QStringLiteral("O1IL-0000-0000"), QStringLiteral("011100000000")},
        {"too short", QStringLiteral("7K2M9QXR4TB"), QString()},
        {"too long", QStringLiteral("7K2M9QXR4TBDA"), QString()},
        {"U is no sign of the code", QStringLiteral("UK2M9QXR4TBD"), QString()},
        {"Cyrillic letters that look Latin", QStringLiteral("7К2М9QXR4TBD"), QString()},
        {"a path", QStringLiteral("../../etc/pa"), QString()},
        {"empty", QString(), QString()},
    };
    for (const auto &c : cases)
        EXPECT_EQ(verificationcode::normalized(c.typed), c.code) << c.what;
    EXPECT_EQ(verificationcode::grouped(QStringLiteral("7K2M9QXR4TBD")), QStringLiteral("7K2M-9QXR-4TBD"));
    // isCode takes the stored form alone; small letters have to pass through normalized first.
    EXPECT_FALSE(verificationcode::isCode(QStringLiteral("7k2m9qxr4tbd")));
}

} // namespace
