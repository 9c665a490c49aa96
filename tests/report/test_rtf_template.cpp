/*
 * Checks how RtfTemplate turns template text and values into RTF: escaping, variables, repeated
 * bands, parts left out when empty, and QR pictures. Most tests go through render(), which wraps a
 * fragment into a whole document, renders it, checks that its groups balance and hands back the
 * body alone, so expectations are written as fragments. Tests with a record hook call the template
 * directly, since render() passes none. Broken templates are expected to throw already when
 * constructed, before they are given data.
 */
#include "report/band_source.h"
#include "report/rtf_template.h"
#include "report/rtf_text.h"
#include "rtf_test_util.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

using report::RowsBand;
using report::RtfTemplate;
using report::TemplateError;
using report::Variables;
using rtftest::body;
using rtftest::document;

namespace {

// Band n in the fragment takes the n-th source in bands. The balance check doesn't stop the test,
// so a wrong body is reported as well. Names that found no value go to unresolved if a list is
// given.
QByteArray render(const QByteArray &templateBody, const Variables &vars = {},
                  const QList<report::BandSource *> &bands = {}, QStringList *unresolved = nullptr)
{
    const QByteArray out = RtfTemplate(document(templateBody)).render(vars, bands, {}, unresolved);
    EXPECT_TRUE(rtftest::balanced(out)) << out.constData();
    return body(out);
}

// A name given with QString() is set but empty, which prints nothing; a name left out is unknown,
// and its marker stays. Tests depend on that difference.
Variables vars(std::initializer_list<std::pair<const char *, QString>> values)
{
    Variables v;
    for (const auto &[name, value] : values)
        v.set(QString::fromLatin1(name), value);
    return v;
}

struct EscapeCase
{
    const char *what;
    QString value;
    QByteArray rtf;
};
// GoogleTest finds PrintTo through the namespace of its argument, so it has to stay beside the
// struct. Failures then show the description instead of the raw members.
void PrintTo(const EscapeCase &c, std::ostream *os) { *os << c.what; }

class Escaping : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(Escaping, WritesOnlyText)
{
    EXPECT_EQ(rtftext::escape(GetParam().value), GetParam().rtf);
}

INSTANTIATE_TEST_SUITE_P(
    Values, Escaping,
    ::testing::Values(
        EscapeCase{"plain ASCII stays", QStringLiteral("No 12/2024"), "No 12/2024"},
        EscapeCase{"backslash and braces are escaped", QStringLiteral("a\\b{c}"), "a\\\\b\\{c\\}"},
        EscapeCase{"Cyrillic as \\u with the 1251 byte as fallback", QStringLiteral("Жк"),
                   "{\\uc1 \\u1046\\'c6\\u1082\\'ea}"},
        EscapeCase{"a character outside 1251 falls back to ?", QStringLiteral("\u263A"), "{\\uc1 \\u9786?}"},
        EscapeCase{"above 32767 as a negative number", QStringLiteral("\uFF01"), "{\\uc1 \\u-255?}"},
        EscapeCase{"line breaks of every kind become \\line", QStringLiteral("a\r\nb\nc\rd"),
                   "a\\line b\\line c\\line d"},
        EscapeCase{"tab", QStringLiteral("a\tb"), "a\\tab b"},
        EscapeCase{"other control characters are dropped", QStringLiteral("a\x01\x1f" "b"), "ab"}),
    [](const auto &caseInfo) { return std::to_string(caseInfo.index); });

TEST(RtfEscaping, OutsideCp1251DocumentsCyrillicFallsBackToQuestionMark)
{
    // The false tells escape() that the document is not in code page 1251. A 1251 byte would then
    // be read as some other letter, so the fallback is a plain question mark.
    EXPECT_EQ(rtftext::escape(QStringLiteral("Я"), false), QByteArray("{\\uc1 \\u1071?}"));
}

TEST(RtfEscaping, DisplayTextOfValues)
{
    // A null gives an empty text and a date loses its time. A double shows two decimals only if it
    // has a fraction: 12.5 gives 12.50 but 7.0 gives 7.
    EXPECT_EQ(rtftext::displayText(QVariant()), QString());
    EXPECT_EQ(rtftext::displayText(QDateTime(QDate(2024, 3, 5), QTime(10, 0))), QStringLiteral("05.03.2024"));
    EXPECT_EQ(rtftext::displayText(12.5), QStringLiteral("12.50"));
    EXPECT_EQ(rtftext::displayText(7.0), QStringLiteral("7"));
    EXPECT_EQ(rtftext::displayText(42), QStringLiteral("42"));
}

TEST(RtfTemplateVariables, FillsMarkersLetterCaseIgnored)
{
    // The variable is set as "Name" and the markers spell it in two other ways, so the letter case
    // has to be levelled on both sides.
    EXPECT_EQ(render("Hello [[name]], [[NAME]]!", vars({{"Name", QStringLiteral("Ivan")}})),
              QByteArray("Hello Ivan, Ivan!"));
}

TEST(RtfTemplateVariables, UnsetMarkerStaysAndEmptyPrintsNothing)
{
    // a is set to an empty text and vanishes. b is unknown, so both its markers stay for the
    // reader to see, yet it is reported once, in capitals.
    QStringList unresolved;
    EXPECT_EQ(render("[[a]]|[[b]]|[[b]]", vars({{"a", QString()}}), {}, &unresolved),
              QByteArray("|[[b]]|[[b]]"));
    EXPECT_EQ(unresolved, QStringList{QStringLiteral("B")});
}

TEST(RtfTemplateVariables, TextThatIsNotAMarkerStays)
{
    // A name holds no space and doesn't begin with a digit. Of three opening brackets the last two
    // belong to the marker, so "[[[c1]]" leaves one bracket before the value: "[v".
    EXPECT_EQ(render("[[two words]] [x] [[7up]] [[[c1]]", vars({{"c1", QStringLiteral("v")}})),
              QByteArray("[[two words]] [x] [[7up]] [v"));
}

struct SplitCase
{
    const char *what;
    QByteArray body;
};
void PrintTo(const SplitCase &c, std::ostream *os) { *os << c.what; }

class SplitMarkers : public ::testing::TestWithParam<SplitCase> {};

// Word processors cut a marker into runs with formatting between; it still works.
TEST_P(SplitMarkers, StillFilled)
{
    // render() also checks the groups here. Where a marker runs over several groups, their braces
    // must survive in pairs although the letters between them are gone.
    const QByteArray out = render(GetParam().body, vars({{"c1", QStringLiteral("VALUE")}}));
    EXPECT_TRUE(out.contains("VALUE")) << GetParam().what << ": " << out.constData();
    // Leftover brackets would mean that the value was put in while part of the marker stayed.
    EXPECT_FALSE(out.contains("[[")) << out.constData();
    EXPECT_FALSE(out.contains("]]")) << out.constData();
}

// The name is put together from text alone: control words, bookmark groups and raw line ends of
// the file don't count towards it. In "[[c{\b 1}]]" the c and the 1 from the bold group make c1.
// Spaces just inside the brackets are dropped too.
INSTANTIATE_TEST_SUITE_P(
    Markers, SplitMarkers,
    ::testing::Values(
        SplitCase{"bold group inside", "[[c{\\b 1}]]"},
        SplitCase{"runs with bidi codes", "{\\rtlch\\fcs1 \\af0 \\ltrch\\fcs0 \\insrsid1 [[}{\\rtlch\\fcs1 c1}{\\ltrch ]]}"},
        SplitCase{"control words between letters", "[[c\\rtlch\\lang1026 1]]"},
        SplitCase{"bookmark and proofing marks", "[[{\\*\\bkmkstart _GoBack}{\\*\\bkmkend _GoBack}c1]]"},
        SplitCase{"spaces inside the brackets", "[[ c1 ]]"},
        SplitCase{"line ends inside the file", "[[c\r\n1]\r\n]"},
        SplitCase{"every character its own run", "{[}{[}{c}{1}{]}{]}"}),
    [](const auto &caseInfo) { return std::to_string(caseInfo.index); });

TEST(RtfTemplateVariables, MarkerAcrossParagraphIsText)
{
    // A paragraph end breaks the marker off. c1 is set, so the unchanged output shows that the
    // pieces weren't joined across \par.
    EXPECT_EQ(render("[[c\\par 1]]", vars({{"c1", QStringLiteral("x")}})), QByteArray("[[c\\par 1]]"));
}

TEST(RtfTemplateInjection, TypedValueStaysText)
{
    // Holds the characters RTF gives a meaning to, and a marker of its own. Each backslash and
    // brace must come out escaped.
    const QString attack = QStringLiteral("}{\\field{\\*\\fldinst HYPERLINK \"http://x\"}}\\par\\b [[c2]] {\\object}");
    // c2 has a value on purpose. The [[c2]] inside the value of c1 still stays as it is, because
    // inserted text is not searched for markers again.
    const QByteArray out = render("<[[c1]]>", vars({{"c1", attack}, {"c2", QStringLiteral("SECRET")}}));
    EXPECT_EQ(out, QByteArray("<\\}\\{\\\\field\\{\\\\*\\\\fldinst HYPERLINK \"http://x\"\\}\\}\\\\par\\\\b [[c2]] "
                              "\\{\\\\object\\}>"));
    EXPECT_FALSE(out.contains("SECRET"));
}

TEST(RtfTemplateBands, TextBandRepeatsWhatLiesBetweenMarkers)
{
    // The second column holds integers, so the numbering also shows that values other than text
    // are printed.
    RowsBand rows({QStringLiteral("NAME"), QStringLiteral("N")},
                  {{QStringLiteral("A"), 1}, {QStringLiteral("B"), 2}, {QStringLiteral("C"), 3}});
    // The \par before [[end 1]] lies inside the band and is repeated with each record, so Tail
    // begins a paragraph of its own.
    EXPECT_EQ(render("Head\\par [[band 1]][[n]]. [[Name]]\\par [[end 1]]Tail", {}, {&rows}),
              QByteArray("Head\\par 1. A\\par 2. B\\par 3. C\\par Tail"));
}

TEST(RtfTemplateBands, EmptyBandAndMissingDataSetPrintNothing)
{
    // Band 1 has a source without rows, while band 2 has no source at all. Both print nothing, but
    // only the second is reported, under the name "band 2".
    RowsBand none({QStringLiteral("NAME")});
    QStringList unresolved;
    EXPECT_EQ(render("<[[band 1]]x[[end 1]]|[[band 2]]y[[end 2]]>", {}, {&none}, &unresolved), QByteArray("<|>"));
    EXPECT_EQ(unresolved, QStringList{QStringLiteral("band 2")});
}

TEST(RtfTemplateBands, FieldsShadowVariablesInnermostFirst)
{
    // a exists in the inner band, in the outer band and as a variable, and the inner one wins: ia.
    // b is found in the outer band: ob. c is only a variable: vc. Joined, they give "iaobvc".
    RowsBand outer({QStringLiteral("A"), QStringLiteral("B")}, {{QStringLiteral("oa"), QStringLiteral("ob")}});
    RowsBand inner({QStringLiteral("A")}, {{QStringLiteral("ia")}});
    EXPECT_EQ(render("[[band 1]][[band 2]][[a]][[b]][[c]][[end 2]][[end 1]]",
                     vars({{"a", QStringLiteral("va")}, {"c", QStringLiteral("vc")}}), {&outer, &inner}),
              QByteArray("iaobvc"));
}

TEST(RtfTemplateBands, DetailBandFollowsMasterThroughTheHook)
{
    RowsBand master({QStringLiteral("ID"), QStringLiteral("NAME")},
                    {{1, QStringLiteral("first")}, {2, QStringLiteral("second")}});
    RowsBand detail({QStringLiteral("ITEM")});
    QStringList calls;
    const RtfTemplate tpl(document("[[band 1]]<[[name]]:[[band 2]] [[item]][[end 2]]>[[end 1]]"));
    // The hook is called for a record before that record prints. When it is called for the master,
    // it can still load the rows that the nested band is about to walk through; called any later,
    // the first master would find detail empty.
    const QByteArray out = tpl.render({}, {&master, &detail}, [&](int band, int record, report::BandSource &src) {
        calls << QStringLiteral("%1/%2").arg(band).arg(record);
        if (band == 1) {
            const int id = src.value(QStringLiteral("ID")).toInt();
            detail.setRows(id == 1 ? QList<QVariantList>{{QStringLiteral("x")}, {QStringLiteral("y")}}
                                   : QList<QVariantList>{{QStringLiteral("z")}});
        }
    });
    EXPECT_EQ(body(out), QByteArray("<first: x y><second: z>"));
    // Each entry is band/record. Record numbers start again at 1 with every pass of the detail
    // band, so the second master (1/2) is followed by 2/1.
    EXPECT_EQ(calls, (QStringList{"1/1", "2/1", "2/2", "1/2", "2/1"}));
}

// A hook may set a variable for each record (the sums report describes each row's
// object so): the variable is looked up again for every record.
TEST(RtfTemplateBands, AVariableTheHookSetsIsPrintedForEachRecord)
{
    RowsBand rows({QStringLiteral("N")}, {{1}, {2}, {3}});
    Variables variables;
    const RtfTemplate tpl(document("[[band 1]][[n]]=[[c1]];[[end 1]]"));
    // The hook changes the very object given to render(), which therefore must not work from
    // values collected at the start. On record 1 nothing is set yet and the marker stays; records
    // 2 and 3 set 'a' + 2 = c and 'a' + 3 = d.
    const QByteArray out = tpl.render(variables, {&rows}, [&](int, int record, report::BandSource &) {
        if (record > 1)
            variables.set(QStringLiteral("c1"), QString(QChar(u'a' + record)));
    });
    EXPECT_EQ(body(out), QByteArray("1=[[c1]];2=c;3=d;")) << "unset on the first record, then each record's";
}

// A long document is written to its device in pieces, every byte once and in order,
// Cyrillic values included; a device that takes nothing is an error, not a short file.
TEST(RtfTemplateBands, ALongDocumentIsWrittenInPieces)
{
    QList<QVariantList> list;
    QByteArray expected;
    for (int i = 0; i < 40000; ++i) {
        list << QVariantList{i, QStringLiteral("Ред")};
        // The expected text is built alongside the rows. A record takes about 47 bytes, which
        // makes some 1.9 million bytes in all, well past the 1 MiB checked below.
        expected += QByteArray::number(i) + " {\\uc1 \\u1056\\'d0\\u1077\\'e5\\u1076\\'e4}\\par ";
    }
    RowsBand rows({QStringLiteral("N"), QStringLiteral("NAME")}, list);
    const RtfTemplate tpl(document("[[band 1]][[n]] [[name]]\\par [[end 1]]"));
    QByteArray written;
    QBuffer device(&written);
    ASSERT_TRUE(device.open(QIODevice::WriteOnly));
    tpl.render(device, {}, {&rows});
    EXPECT_GT(written.size(), 1024 * 1024);
    // Compared inside EXPECT_TRUE so that a failure prints the two sizes rather than both
    // documents in full.
    EXPECT_TRUE(body(written) == expected) << "sizes " << body(written).size() << " and " << expected.size();

    QByteArray none;
    // This buffer is never opened, so writing to it fails, and render() has to throw instead of
    // returning as if the document were complete.
    QBuffer closed(&none);
    EXPECT_THROW(tpl.render(closed, {}, {&rows}), TemplateError);
}

TEST(RtfTemplateBands, BoundaryInsideFormattedRunKeepsGroupsBalanced)
{
    // The band opens inside the bold group and closes inside the italic one, so the repeated piece
    // holds a closing brace without its opening one and the reverse. Copied as it stands it would
    // upset the nesting, which render() checks.
    RowsBand rows({QStringLiteral("NAME")}, {{QStringLiteral("A")}, {QStringLiteral("B")}});
    const QByteArray out = render("{\\b Items: [[band 1]]}[[NAME]], {\\i [[end 1]]tail}", {}, {&rows});
    // Text that shares a group with a band marker but lies outside the band must print once, not
    // with each record.
    EXPECT_EQ(out.count("Items"), 1);
    EXPECT_EQ(out.count("tail"), 1);
    EXPECT_TRUE(out.contains("A, ") && out.contains("B, "));
    EXPECT_EQ(out.indexOf("Items"), out.lastIndexOf("Items"));
}

// A table with a title row and a band row, as word processors write it: Word
// repeats the row definition in a group after the cells.
struct TableCase
{
    const char *what;
    QByteArray body;
};
void PrintTo(const TableCase &c, std::ostream *os) { *os << c.what; }

class TableBands : public ::testing::TestWithParam<TableCase> {};

TEST_P(TableBands, RepeatsWholeRows)
{
    RowsBand rows({QStringLiteral("NAME"), QStringLiteral("N")},
                  {{QStringLiteral("A"), 1}, {QStringLiteral("B"), 2}, {QStringLiteral("C"), 3}});
    // The markers stand inside cells, yet the unit repeated is the table row: repeating only what
    // lies between them would add cells to one row.
    const QByteArray out = render(GetParam().body, {}, {&rows});
    // One title row and three records make four row ends.
    EXPECT_EQ(out.count("\\row"), 4) << GetParam().what << ": " << out.constData();
    EXPECT_LT(out.indexOf("A"), out.indexOf("B"));
    EXPECT_LT(out.indexOf("B"), out.indexOf("C"));
    EXPECT_EQ(out.count("Title"), 1);
    EXPECT_EQ(out.count("After"), 1);
}

// In both tables the band opens in one cell and closes in the next cell of the same row. In the
// second table \row sits inside a group after the cells, so the end of the row has to be found
// there, and the definition in that group has to be repeated together with the cells.
INSTANTIATE_TEST_SUITE_P(
    Rows, TableBands,
    ::testing::Values(
        TableCase{"rows at the top level",
                  "\\trowd\\cellx2000\\cellx4000\\pard\\intbl Title\\cell No\\cell\\row"
                  "\\trowd\\cellx2000\\cellx4000\\pard\\intbl [[band 1]][[NAME]]\\cell [[N]][[end 1]]\\cell\\row"
                  "\\pard After\\par"},
        TableCase{"row definitions repeated in a group after the cells",
                  "\\trowd\\cellx2000\\cellx4000\\pard\\intbl {Title}\\cell {No}\\cell "
                  "{\\trowd\\cellx2000\\cellx4000\\row }"
                  "\\trowd\\cellx2000\\cellx4000\\pard\\intbl {[[band 1]][[NAME]]}\\cell {[[N]]}{[[end 1]]}\\cell "
                  "{\\trowd\\cellx2000\\cellx4000\\row }\\pard After\\par"}),
    [](const auto &caseInfo) { return std::to_string(caseInfo.index); });

TEST(RtfTemplateBands, MasterAndDetailRowsInOneTable)
{
    // No hook is used, so detail keeps the same two rows and must start over for the second
    // master.
    RowsBand master({QStringLiteral("DOC")}, {{QStringLiteral("D1")}, {QStringLiteral("D2")}});
    RowsBand detail({QStringLiteral("OBJ")}, {{QStringLiteral("o1")}, {QStringLiteral("o2")}});
    const QByteArray out = render("\\trowd\\cellx3000\\pard\\intbl [[band 1]][[DOC]]\\cell\\row"
                                  "\\trowd\\cellx3000\\pard\\intbl [[band 2]][[OBJ]][[end 2]][[end 1]]\\cell\\row"
                                  "\\pard\\par",
                                  {}, {&master, &detail});
    // Each master prints its own row and two detail rows: 2 * (1 + 2) = 6.
    EXPECT_EQ(out.count("\\row"), 6) << out.constData();
    const QList<QByteArray> order{"D1", "o1", "o2", "D2"};
    // Searching on from the last hit checks the order: o1 and o2 must follow D1, and D2 must come
    // after them.
    qsizetype at = 0;
    for (const QByteArray &text : order) {
        at = out.indexOf(text, at);
        EXPECT_GE(at, 0) << text.constData();
    }
}

// Parts left out when they would print nothing: a label with its empty value stays off the
// paper, and so does a line whose every value is empty.
struct OptionalCase
{
    const char *what;
    QByteArray body;
    QByteArray printed;
};
void PrintTo(const OptionalCase &c, std::ostream *os) { *os << c.what; }

class OptionalParts : public ::testing::TestWithParam<OptionalCase> {};

TEST_P(OptionalParts, PrintOnlyWhatHasAValue)
{
    // Three kinds of value: a text, an empty one, and one of spaces only, which counts as empty.
    // The name nosuch is left out on purpose, as the unknown variable of one case.
    const Variables v = vars({{"full", QStringLiteral("X")}, {"empty", QString()}, {"blank", QStringLiteral("  ")}});
    EXPECT_EQ(render(GetParam().body, v), GetParam().printed) << GetParam().what;
}

// [[?line]] governs its paragraph or table row, [[?]] to [[/?]] a stretch of text, and [[?lines]]
// to [[/?lines]] whole paragraphs and rows. A part goes only if it has variables and all of them
// are empty. Take "[[?line]][[?]]x [[empty]]; [[/?]][[?]]y [[full]][[/?]]": the first stretch
// goes, the second has X, so the line stays as "y X". A line left out still hands on its
// formatting and its braces, since the text after it depends on them.
INSTANTIATE_TEST_SUITE_P(
    Parts, OptionalParts,
    ::testing::Values(
        OptionalCase{"a line of empty values goes with its break",
                     "A\\par [[?line]]court: [[empty]]\\par B\\par", "A\\par B\\par"},
        OptionalCase{"a line with one value stays whole, without its marker",
                     "A\\par [[?line]]court: [[empty]], case [[full]]\\par B\\par", "A\\par court: , case X\\par B\\par"},
        OptionalCase{"blanks alone count as empty", "[[?line]]a [[blank]]\\par B", "B"},
        OptionalCase{"the marker may stand anywhere in the line", "A\\par x [[empty]] [[?line]]\\par B", "A\\par B"},
        OptionalCase{"a line without variables is printed", "[[?line]]only text\\par B", "only text\\par B"},
        OptionalCase{"an unknown variable keeps its line and its marker", "[[?line]]a [[nosuch]]\\par B",
                     "a [[nosuch]]\\par B"},
        OptionalCase{"a label goes with its empty value",
                     "at [[?]]court [[empty]] [[/?]]case [[full]]", "at case X"},
        OptionalCase{"and stays with a value", "[[?]]case [[full]][[/?]]", "case X"},
        OptionalCase{"parts nest: the line goes when all are empty",
                     "A\\par [[?line]][[?]]x [[empty]][[/?]][[?]]y [[empty]][[/?]]\\par B", "A\\par B"},
        OptionalCase{"parts nest: the empty part goes, the line stays",
                     "[[?line]][[?]]x [[empty]]; [[/?]][[?]]y [[full]][[/?]]\\par B", "y X\\par B"},
        OptionalCase{"the formatting a left-out line sets carries on",
                     "\\pard\\b A\\par \\pard\\i [[?line]][[empty]]\\par T\\par", "\\pard\\b A\\par \\pard \\i T\\par"},
        OptionalCase{"a left-out line keeps the groups it cuts whole",
                     "{\\i a\\par [[?line]][[empty]]}\\par {\\b x}", "{\\i a\\par }{\\b x}"},
        OptionalCase{"a group inside a left-out part goes whole", "[[?]]{\\b [[empty]]}{\\*\\bkmkstart m}[[/?]]z", "z"},
        OptionalCase{"a table row of empty values goes whole",
                     "\\trowd\\cellx100\\pard\\intbl a\\cell\\row\\trowd\\cellx100\\pard\\intbl [[?line]][[empty]]\\cell\\row"
                     "\\pard\\par",
                     "\\trowd\\cellx100\\pard\\intbl a\\cell\\row\\pard\\par"},
        OptionalCase{"a table row with a value stays",
                     "\\trowd\\cellx100\\pard\\intbl [[?line]][[full]]\\cell\\row\\pard\\par",
                     "\\trowd\\cellx100\\pard\\intbl X\\cell\\row\\pard\\par"},
        OptionalCase{"a heading and its table of empty rows go together",
                     "A\\par \\pard\\b [[?lines]]List:\\par \\trowd\\cellx100\\pard\\intbl No\\cell\\row"
                     "\\trowd\\cellx100\\pard\\intbl [[?line]][[empty]]\\cell\\row"
                     "\\trowd\\cellx100\\pard\\intbl [[?line]][[blank]][[/?lines]]\\cell\\row\\pard B\\par",
                     "A\\par \\pard B\\par"},
        OptionalCase{"with one row of a value the heading, the header and that row stay",
                     "A\\par [[?lines]]List:\\par \\trowd\\cellx100\\pard\\intbl No\\cell\\row"
                     "\\trowd\\cellx100\\pard\\intbl [[?line]][[full]]\\cell\\row"
                     "\\trowd\\cellx100\\pard\\intbl [[?line]][[empty]][[/?lines]]\\cell\\row\\pard B\\par",
                     "A\\par List:\\par \\trowd\\cellx100\\pard\\intbl No\\cell\\row"
                     "\\trowd\\cellx100\\pard\\intbl X\\cell\\row\\pard B\\par"},
        OptionalCase{"whole paragraphs between the two marks go when all are empty",
                     "A\\par [[?lines]]Notes:\\par [[empty]]\\par [[blank]][[/?lines]]\\par B", "A\\par B"},
        OptionalCase{"lines without variables are printed", "[[?lines]]a\\par b[[/?lines]]\\par B",
                     "a\\par b\\par B"}),
    [](const auto &caseInfo) { return std::to_string(caseInfo.index); });

// In a band each record decides for itself.
TEST(RtfTemplateOptionalParts, EachRecordOfABandDecidesForItself)
{
    // The null phone of B counts as empty, just like an empty text. The same band serves three
    // renders below, and each begins at its first record.
    RowsBand rows({QStringLiteral("NAME"), QStringLiteral("PHONE")},
                  {{QStringLiteral("A"), QStringLiteral("1")}, {QStringLiteral("B"), QVariant()}});
    // For B the whole "tel." line goes together with its \par, while the name line before it
    // carries no marker and stays.
    EXPECT_EQ(render("[[band 1]][[NAME]]\\par [[?line]]tel. [[PHONE]]\\par [[end 1]]end", {}, {&rows}),
              QByteArray("A\\par tel. 1\\par B\\par end"));
    // Here name and phone share a line. B has a name, so the line stays and only the stretch with
    // the comma and the label goes.
    EXPECT_EQ(render("[[band 1]][[?line]][[NAME]][[?]], tel. [[PHONE]][[/?]]\\par [[end 1]]end", {}, {&rows}),
              QByteArray("A, tel. 1\\par B\\par end"));
    // The band and the optional line both cover the same table row. The band would print it twice,
    // but B's copy has no value and is dropped whole, so one \row is left.
    EXPECT_EQ(render("\\trowd\\cellx100\\pard\\intbl [[band 1]][[?line]][[PHONE]][[end 1]]\\cell\\row\\pard\\par", {},
                     {&rows}),
              QByteArray("\\trowd\\cellx100\\pard\\intbl 1\\cell\\row\\pard\\par"));
}

// A template that uses none of the optional markers prints exactly as it did.
TEST(RtfTemplateOptionalParts, ATemplateWithoutThemPrintsAsBefore)
{
    // Brackets and question marks that only resemble the optional markers are ordinary text; the
    // space in "[[? line]]" is enough. Without an optional marker the empty value vanishes alone
    // and "A " with its \par stays.
    const QByteArray source = "A [[empty]]\\par {\\b B [[full]]}\\par ? [ [?] ] [[? line]]\\par";
    EXPECT_EQ(render(source, vars({{"empty", QString()}, {"full", QStringLiteral("X")}})),
              QByteArray("A \\par {\\b B X}\\par ? [ [?] ] [[? line]]\\par"));
}

struct BrokenCase
{
    const char *what;
    QByteArray source;
};
void PrintTo(const BrokenCase &c, std::ostream *os) { *os << c.what; }

class BrokenTemplates : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenTemplates, AreRefused)
{
    // Only the constructor runs here. A faulty template is refused before a report could write
    // part of a document.
    EXPECT_THROW(RtfTemplate{GetParam().source}, TemplateError) << GetParam().what;
}

// The first three cases are raw RTF with a faulty frame; the others go through document(), so that
// only the markers are at fault. Bands and optional parts must nest: if one began inside another
// and ended outside it, neither could be repeated or removed without tearing the other. A band in
// a table also needs a \row, because whole rows are what it repeats.
INSTANTIATE_TEST_SUITE_P(
    Errors, BrokenTemplates,
    ::testing::Values(BrokenCase{"not RTF", "Hello [[c1]]"},
                      BrokenCase{"group never closed", "{\\rtf1 {\\b x}"},
                      BrokenCase{"group closed twice", "{\\rtf1 x}}"},
                      BrokenCase{"end without band", document("[[end 1]]")},
                      BrokenCase{"band without end", document("[[band 1]]x")},
                      BrokenCase{"bands crossed", document("[[band 1]][[band 2]][[end 1]][[end 2]]")},
                      BrokenCase{"band zero", document("[[band 0]][[end 0]]")},
                      BrokenCase{"table band without row end",
                                 document("\\trowd\\cellx100\\pard\\intbl [[band 1]]x[[end 1]]\\cell")},
                      BrokenCase{"an optional part that never ends", document("[[?]]x [[c1]]")},
                      BrokenCase{"an end of an optional part that never began", document("x [[c1]][[/?]]")},
                      BrokenCase{"an optional part across a band's edge", document("[[?]]x [[band 1]]y[[/?]][[end 1]]")},
                      BrokenCase{"optional parts crossed", document("a [[?]]b\\par [[?line]]c[[/?]] d\\par")},
                      BrokenCase{"lines left out that never end", document("[[?lines]]x [[c1]]\\par")},
                      BrokenCase{"an end of lines that never began", document("x [[c1]][[/?lines]]\\par")},
                      BrokenCase{"lines across a band's edge",
                                 document("[[?lines]]x\\par [[band 1]]y\\par [[/?lines]]z\\par [[end 1]]")}),
    [](const auto &caseInfo) { return std::to_string(caseInfo.index); });

TEST(RtfTemplate, KnowsItsCodePageAndFieldNames)
{
    const RtfTemplate tpl(document("[[c1]] [[band 1]][[NAME]][[end 1]] [[C1]]"));
    EXPECT_TRUE(tpl.isCp1251());
    // Names come in capitals, in order of first appearance and without repeats, so [[C1]] adds
    // nothing to [[c1]]. Band fields are listed along with variables, but the band markers
    // themselves are not.
    EXPECT_EQ(tpl.fieldNames(), (QStringList{"C1", "NAME"}));
    EXPECT_FALSE(RtfTemplate("{\\rtf1\\ansi\\ansicpg1252 x}").isCp1251());
}

// The PNG pictures of a rendered document, in order.
QList<QByteArray> pictures(const QByteArray &rtf)
{
    // Matches a group that starts with \pict\pngblip, takes the control words up to the first
    // white space, and then captures lower-case hex digits with the line breaks among them. A
    // picture written in another form is not found, so callers check the count before using the
    // list.
    static const QRegularExpression pict(QStringLiteral("\\{\\\\pict\\\\pngblip[^\\s]*\\s([0-9a-f\\s]+)\\}"));
    QList<QByteArray> out;
    for (const auto &m : pict.globalMatch(QString::fromLatin1(rtf)))
        out << QByteArray::fromHex(m.captured(1).remove(QRegularExpression(QStringLiteral("\\s"))).toLatin1());
    return out;
}

TEST(RtfTemplateQrCodes, AQrMarkerBecomesASquarePictureOfItsSize)
{
    // \picwgoal and \pichgoal are in twips, 1440 to the inch. For 40 mm that is 40 / 25.4 * 1440 =
    // 2267.7, rounded to 2268; the default of 1417 matches 25 mm, which gives 1417.3.
    const struct
    {
        const char *what;
        QByteArray marker;
        QByteArray goal;
    } cases[] = {
        {"the default side", "[[qr url]]", "\\picwgoal1417\\pichgoal1417"},
        {"40 mm", "[[ QR url 40 ]]", "\\picwgoal2268\\pichgoal2268"},
        {"split by formatting", "[[q{\\b r} url]]", "\\picwgoal1417"},
    };
    for (const auto &c : cases) {
        const QByteArray out = render("Check: " + c.marker + " end", vars({{"url", QStringLiteral("https://r.example/verify/7K2M9QXR4TBD")}}));
        // The message is cut to 200 bytes, or the hex digits of the picture would fill the log.
        EXPECT_TRUE(out.contains(c.goal)) << c.what << ": " << out.left(200).constData();
        EXPECT_FALSE(out.contains("[[")) << c.what;
        EXPECT_TRUE(out.startsWith("Check: ")) << c.what;
        EXPECT_TRUE(out.endsWith(" end")) << c.what;
        const QList<QByteArray> png = pictures(out);
        // An ASSERT rather than an EXPECT, because png.first() below needs an entry.
        ASSERT_EQ(png.size(), 1) << c.what;
        const QImage image = QImage::fromData(png.first(), "PNG");
        ASSERT_FALSE(image.isNull()) << c.what;
        EXPECT_EQ(image.width(), image.height()) << c.what;
    }
    // An empty value prints nothing; an unknown name stays for the template's author to see.
    EXPECT_EQ(render("a[[qr url]]b", vars({{"url", QString()}})), QByteArray("ab"));
    QStringList unresolved;
    // An unknown name leaves the whole marker in place, but only the variable is reported: URL,
    // without the word qr or a size.
    EXPECT_EQ(render("a[[qr url]]b", {}, {}, &unresolved), QByteArray("a[[qr url]]b"));
    EXPECT_EQ(unresolved, QStringList{QStringLiteral("URL")});
    EXPECT_EQ(RtfTemplate(document("[[qr url]] [[c1]]")).fieldNames(), (QStringList{"URL", "C1"}));
    // Sizes of 5 and 101 lie outside the accepted range and are refused when the template is read,
    // whatever the value might be.
    for (const char *tooBig : {"[[qr url 5]]", "[[qr url 101]]"})
        EXPECT_THROW(RtfTemplate{document(tooBig)}, TemplateError) << tooBig;
}

// Read by a QR decoder of the system (zbarimg, package zbar-tools), the picture gives back
// the text, Cyrillic letters included.
TEST(RtfTemplateQrCodes, TheCodeReadsAsItsText)
{
    const QString zbarimg = QStandardPaths::findExecutable(QStringLiteral("zbarimg"));
    if (zbarimg.isEmpty())
        GTEST_SKIP() << "zbarimg is not installed (scripts/install-deps.sh installs zbar-tools)";
    QTemporaryDir dir;
    for (const QString &value : {QStringLiteral("https://registar.zornica.example/verify/7K2M9QXR4TBD"),
                                 QStringLiteral("Община Зорница: разрешение № 7")}) {
        const QList<QByteArray> png = pictures(render("[[qr v]]", vars({{"v", value}})));
        ASSERT_EQ(png.size(), 1);
        // Both values use the same file name; opening it for writing clears the earlier picture.
        const QString file = dir.filePath(QStringLiteral("qr.png"));
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(png.first());
        // Closed before the decoder starts, since bytes still held in the buffer of out would be
        // missing from the file it reads.
        out.close();
        QProcess decode;
        // --raw leaves out the prefix with the kind of code, and -Sbinary passes the bytes on
        // without guessing their character set, which the Cyrillic value needs. Trimming below
        // removes a line end after the text.
        decode.start(zbarimg, {QStringLiteral("--quiet"), QStringLiteral("--raw"), QStringLiteral("-Sbinary"), file});
        ASSERT_TRUE(decode.waitForFinished(30000));
        EXPECT_EQ(QString::fromUtf8(decode.readAllStandardOutput()).trimmed(), value);
    }
}

TEST(RtfTemplate, BinaryDataAndHiddenTextAreLeftAlone)
{
    // \bin4 announces four raw bytes, here "{[[}". They must be skipped by count: read as RTF, the
    // brackets could open a marker that swallows the text after them. The marker in the \* group
    // is kept as well, and only the last one is filled.
    const QByteArray out = render("{\\*\\comment [[c1]]}\\bin4 {[[}x [[c1]]", vars({{"c1", QStringLiteral("v")}}));
    EXPECT_EQ(out, QByteArray("{\\*\\comment [[c1]]}\\bin4 {[[}x v"));
}

} // namespace
