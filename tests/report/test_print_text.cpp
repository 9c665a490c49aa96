/*
 * Checks how text typed by clerks is turned into printed names, object kinds, addresses, dates and
 * municipalities. Most tests are tables of typed text and expected print, fed row by row to the
 * printtext functions, which take values and return a string. A recurring rule is that a word such
 * as a legal form, a kind or a street type is printed once, whether it was typed or not. Rows are
 * checked with EXPECT and labelled with their description or input, so one failing row does not
 * hide the others.
 */
#include "report/print_text.h"

#include <gtest/gtest.h>

namespace {

// Lets the tables hold plain literals, with input and expectation decoded alike. An empty literal
// compares equal to QString(), so the rows can write "" for no text.
QString s(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// One name and its separately given legal form, with the two ways of printing them: the listed one
// leaves the quotes as typed, the document one adds them where there are none.
struct NameCase
{
    const char *shows;
    const char *name;
    const char *form;
    const char *listed;   // nameWithLegalForm
    const char *document; // documentTraderName
};

// The names the clerks type, each printed with its legal form once and one pair of quotes.
TEST(PrintedNames, TheLegalFormOnceAndOnePairOfQuotes)
{
    // A form counts as typed only as a whole word at the start or end of the name, quotes, dots
    // and letter case aside. So "ХООДИ" and "Нов ЕООД Свят" still get theirs, and "Елит ООД" with
    // ЕООД gets a second one. Added forms go last, except ЕТ, which goes in front. In the document
    // form the added quotes enclose the name without its form: "ООД Хемус" becomes "ООД „Хемус“".
    const NameCase cases[] = {
        {"a name without its form gets it", "Елит", "ООД", "Елит ООД", "„Елит“ ООД"},
        {"a name that ends with its form keeps it", "Елит ООД", "ООД", "Елит ООД", "„Елит“ ООД"},
        {"in any letter case", "Елит оод", "ООД", "Елит оод", "„Елит“ оод"},
        {"with dots", "Елит Е.О.О.Д.", "ЕООД", "Елит Е.О.О.Д.", "„Елит“ Е.О.О.Д."},
        {"a quoted name with its form is printed as typed", "\"О'ХАРА\" ЕООД", "ЕООД", "\"О'ХАРА\" ЕООД",
         "\"О'ХАРА\" ЕООД"},
        {"a quoted name without its form gets it after the quotes", "\"Хемус\"", "ООД", "\"Хемус\" ООД",
         "\"Хемус\" ООД"},
        {"the form inside the quotes counts", "\"Елит ООД\"", "ООД", "\"Елит ООД\"", "\"Елит ООД\""},
        {"a form at the start counts", "ООД Хемус", "ООД", "ООД Хемус", "ООД „Хемус“"},
        {"a sole trader's form goes in front", "Евгения Петрова - Жени", "ЕТ", "ЕТ Евгения Петрова - Жени",
         "ЕТ „Евгения Петрова - Жени“"},
        {"a sole trader who typed the form keeps one", "ЕТ Евгения Петрова", "ЕТ", "ЕТ Евгения Петрова",
         "ЕТ „Евгения Петрова“"},
        {"ООД inside a word is no form", "ХООДИ", "ООД", "ХООДИ ООД", "„ХООДИ“ ООД"},
        {"nor is ЕООД in the middle", "Нов ЕООД Свят", "ЕООД", "Нов ЕООД Свят ЕООД", "„Нов ЕООД Свят“ ЕООД"},
        {"ООД is not ЕООД", "Елит ООД", "ЕООД", "Елит ООД ЕООД", "„Елит ООД“ ЕООД"},
        {"a person is named as typed", "Иван Петров Иванов", "", "Иван Петров Иванов", "Иван Петров Иванов"},
        {"blanks typed twice count once", "  Елит   Груп ", "ООД", "Елит Груп ООД", "„Елит Груп“ ООД"},
        {"no name prints nothing, not a lonely form", "", "ООД", "", ""},
        {"guillemets are quotes too", "«Роза»", "АД", "«Роза» АД", "«Роза» АД"},
    };
    for (const NameCase &c : cases) {
        EXPECT_EQ(printtext::nameWithLegalForm(s(c.name), s(c.form)), s(c.listed)) << c.shows;
        EXPECT_EQ(printtext::documentTraderName(s(c.name), s(c.form)), s(c.document)) << c.shows;
    }
}

// No form is given for the name here, only the list of known ones. A form at the start wins over
// its repeat at the end: "ЕТ Евгения Петрова ЕТ" loses the last ЕТ. "ХООДИ ООД" stays whole, as
// the letters inside a word are no repeat.
TEST(PrintedNames, AFormThatAListWroteTwiceIsWrittenOnce)
{
    const QStringList forms{s("ЕТ"), s("ООД"), s("ЕООД"), s("АД")};
    const std::pair<const char *, const char *> cases[] = {
        {"Елит ООД ООД", "Елит ООД"},
        {"ЕТ Евгения Петрова ЕТ", "ЕТ Евгения Петрова"},
        {"ЕТ ЕТ Евгения Петрова", "ЕТ Евгения Петрова"},
        {"\"О'ХАРА\" ЕООД ЕООД", "\"О'ХАРА\" ЕООД"},
        {"Елит ООД", "Елит ООД"},
        {"ООД Хемус ООД", "ООД Хемус"},
        {"ХООДИ ООД", "ХООДИ ООД"},
        {"Иван Иванов", "Иван Иванов"},
    };
    for (const auto &[name, once] : cases)
        EXPECT_EQ(printtext::withoutRepeatedLegalForm(s(name), forms), s(once)) << name;
}

// Quotes around just a part of the name are enough to leave it alone, whichever style they have. A
// blank name gives an empty string and not an empty pair of quotes.
TEST(PrintedNames, QuotesAreAddedOnlyToANameWithoutThem)
{
    EXPECT_EQ(printtext::quoted(s("Иглика")), s("„Иглика“"));
    EXPECT_EQ(printtext::quoted(s("Магазин \"Иглика\"")), s("Магазин \"Иглика\""));
    EXPECT_EQ(printtext::quoted(s("Хотел „Акация“")), s("Хотел „Акация“"));
    EXPECT_EQ(printtext::quoted(s("\"Акация\"")), s("\"Акация\""));
    EXPECT_EQ(printtext::quoted(s("  ")), QString());
}

// An object's kind and name, as the clerks type them, printed with the kind once.
TEST(PrintedNames, AnObjectsKindOnce)
{
    // Whether the typed kind is split off depends on the word after it. A capital or a digit
    // starts a name, so "Магазин 5" gives "Магазин „5“". A lower-case word continues a
    // description, so "Магазин за хранителни стоки Морска звезда" is quoted whole and gets no
    // second kind. A kind of several words must match in full, and a typed kind keeps the letter
    // case it was typed in.
    const struct
    {
        const char *shows;
        const char *kind;
        const char *name;
        const char *printed;
    } cases[] = {
        {"a name without its kind gets it in front", "Магазин", "Иглика", "Магазин „Иглика“"},
        {"a name that starts with its kind keeps one", "Магазин", "Магазин Иглика", "Магазин „Иглика“"},
        {"in any letter case", "Магазин", "МАГАЗИН Иглика", "МАГАЗИН „Иглика“"},
        {"a name with its kind and quotes is printed as typed", "Магазин", "Магазин \"Иглика\"", "Магазин \"Иглика\""},
        {"the kind inside the quotes counts", "Хотел", "\"Хотел Акация\"", "\"Хотел Акация\""},
        {"a quoted name without its kind gets it", "Хотел", "\"Акация\"", "Хотел \"Акация\""},
        {"a kind of several words", "Заведение за хранене", "заведение за хранене Зора", "заведение за хранене „Зора“"},
        {"a name that describes the object is not cut", "Магазин", "Магазин за хранителни стоки Морска звезда",
         "„Магазин за хранителни стоки Морска звезда“"},
        {"nor is one typed all in lower case", "Магазин", "магазин иглика", "„магазин иглика“"},
        {"a number after the kind is a name", "Магазин", "Магазин 5", "Магазин „5“"},
        {"part of a kind of several words is not the kind", "Заведение за хранене", "Заведение Зора",
         "Заведение за хранене „Заведение Зора“"},
        {"a kind inside a longer word is not the kind", "Магазин", "Магазинче Иглика", "Магазин „Магазинче Иглика“"},
        {"a kind later in the name is not at its start", "Магазин", "Иглика магазин", "Магазин „Иглика магазин“"},
        {"a name that is only the kind prints it once", "Магазин", "магазин", "магазин"},
        {"a comma after the kind is not kept", "Магазин", "Магазин, Иглика", "Магазин „Иглика“"},
        {"no kind: the name in quotes", "", "Иглика", "„Иглика“"},
        {"no name: the kind alone", "Магазин", " ", "Магазин"},
        {"blanks typed twice count once", " Магазин ", "Магазин   Иглика ", "Магазин „Иглика“"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(printtext::objectKindAndName(s(c.kind), s(c.name)), s(c.printed)) << c.shows;
}

// Every type of street and quarter, with it typed once, twice, or not at all.
TEST(PrintedAddresses, TheStreetTypeOnce)
{
    // Of several types in a row the last one stays, since the earlier ones may come from a form's
    // label: "ул. бул. Приморски" gives "бул. Приморски". A short type needs its dot, so "Улмен"
    // and "М Тодоров" are left as they are. A street without a type gets none.
    const std::pair<const char *, const char *> streets[] = {
        {"ул. Радецки", "ул. Радецки"},
        {"ул.Радецки", "ул. Радецки"},
        {"ул. ул. Радецки", "ул. Радецки"},
        {"ул./бул. ул. Радецки", "ул. Радецки"},
        {"ул. бул. Приморски", "бул. Приморски"},
        {"бул. Осми приморски полк", "бул. Осми приморски полк"},
        {"пл. Независимост", "пл. Независимост"},
        {"площад Славейков", "площад Славейков"},
        {"улица Шипка", "улица Шипка"},
        {"ж.к. Младост", "ж.к. Младост"},
        {"кв. Аспарухово", "кв. Аспарухово"},
        {"м. Сотира", "м. Сотира"},
        {"Радецки", "Радецки"},
        {"Улмен", "Улмен"},
        {"Кварнер", "Кварнер"},
        {"М Тодоров", "М Тодоров"},
        {"", ""},
    };
    for (const auto &[typed, printed] : streets)
        EXPECT_EQ(printtext::street(s(typed)), s(printed)) << typed;

    // Unlike a street, a quarter typed without a type gets one, "ж.к.". A type that was typed is
    // kept in its own spelling, as "жк Младост" shows.
    const std::pair<const char *, const char *> quarters[] = {
        {"Младост", "ж.к. Младост"}, {"ж.к. Младост", "ж.к. Младост"}, {"жк Младост", "жк Младост"},
        {"жк. ж.к. Чайка", "ж.к. Чайка"}, {"кв. Галата", "кв. Галата"}, {"", ""},
    };
    for (const auto &[typed, printed] : quarters)
        EXPECT_EQ(printtext::quarter(s(typed)), s(printed)) << typed;
}

TEST(PrintedAddresses, AnAddressLineNamesEachPartOnce)
{
    using printtext::Address;
    // The fields go in the order quarter, street, number, block, entrance, floor, apartment, and
    // empty ones leave neither label nor comma. Labels already typed are not doubled, as in "бл.
    // 12" and "№ 12". A number that already ends the street is not added again: "ул. Радецки 5"
    // with number 5 stays as it is.
    const std::pair<Address, const char *> cases[] = {
        {{s(""), s("ул. Радецки"), s("5"), {}, {}, {}, {}}, "ул. Радецки № 5"},
        {{s("ж.к. Младост"), s("ул. ул. Радецки"), s("5"), s("3"), s("А"), s("2"), s("7")},
         "ж.к. Младост, ул. Радецки № 5, бл. 3, вх. А, ет. 2, ап. 7"},
        {{s("Младост"), s(""), s(""), s("бл. 12"), {}, {}, {}}, "ж.к. Младост, бл. 12"},
        {{{}, s("ул. Радецки 5"), s("5"), {}, {}, {}, {}}, "ул. Радецки 5"},
        {{{}, s("бул. Приморски"), s("№ 12"), {}, {}, {}, {}}, "бул. Приморски № 12"},
        {{{}, {}, {}, {}, {}, {}, {}}, ""},
    };
    for (const auto &[address, line] : cases)
        EXPECT_EQ(printtext::addressLine(address), s(line)) << line;
    EXPECT_EQ(printtext::placeLine(s("9000"), s("гр. Варна")), s("9000 гр. Варна"));
    // A postal code of "0" means none, so the place is printed alone, with no blank in front.
    EXPECT_EQ(printtext::placeLine(s("0"), s("гр. Варна")), s("гр. Варна"));
    EXPECT_EQ(printtext::placeLine(s(""), s("")), QString());
}

TEST(PrintedDates, AlwaysDayMonthAndTheWholeYear)
{
    EXPECT_EQ(printtext::date(QDate(2027, 1, 3)), s("03.01.2027"));
    EXPECT_EQ(printtext::date(QDate()), QString());
    // Two-digit years get their century: 27 becomes 2027 and 98 becomes 1998. Text that is no real
    // date, such as 31.02.2027 or "без дата", comes back as typed, so nothing the clerk wrote is
    // lost. A trailing "г." is dropped.
    const std::pair<const char *, const char *> texts[] = {
        {"3.01.27", "03.01.2027"},  {"3.1.2027", "03.01.2027"}, {"03.01.2027", "03.01.2027"},
        {"2027-01-03", "03.01.2027"}, {"3.01.27 г.", "03.01.2027"}, {"15.06.98", "15.06.1998"},
        {"31.02.2027", "31.02.2027"}, {"без дата", "без дата"}, {"", ""},
    };
    for (const auto &[typed, printed] : texts)
        EXPECT_EQ(printtext::date(s(typed)), s(printed)) << typed;
}

TEST(PrintedMunicipality, TheWordMunicipalityOnce)
{
    EXPECT_EQ(printtext::municipality(s("Варна")), s("Община Варна"));
    EXPECT_EQ(printtext::municipality(s("Община Варна")), s("Община Варна"));
    // The word itself is rewritten in its standard spelling, while the name after it keeps the
    // case it was typed in.
    EXPECT_EQ(printtext::municipality(s("ОБЩИНА ВАРНА")), s("Община ВАРНА"));
    // "Общинарово" merely begins with the same letters, so the word is still put in front.
    EXPECT_EQ(printtext::municipality(s("Общинарово")), s("Община Общинарово"));
    EXPECT_EQ(printtext::municipality(s(" ")), QString());
}

} // namespace
