// The reports of documents without annual sums and of the annual sums of a range of
// years: the rows on the bounds of years, kind and status, the title lines, and the
// documents printed from "nosumi.Rtf" and "Duties.Rtf".

#include "annual/frm_sums_reports.h"
#include "annual/sums_report_store.h"
#include "annual_fixture.h"
#include "db/query.h"
#include "db/win1251.h"
#include "grid/grid_model.h"
#include "grid/grid_view.h"
#include "incoming/rtf_document.h"
#include "widgets/lookup_combo.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QPushButton>
#include <QSpinBox>
#include <QTextEdit>

#include <set>

namespace {

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Text as a template writes it: each letter of the code page as \'xx.
QByteArray templateText(const QString &text)
{
    QByteArray out;
    for (const char byte : fb::win1251::encode(text)) {
        const auto b = static_cast<unsigned char>(byte);
        out += b < 0x80 ? QByteArray(1, byte) : "\\'" + QByteArray::number(b, 16);
    }
    return out;
}

// Documents of kind 0 issued 2024..2026 and one of kind 1; sums and payments of
// 2024..2026 with one sum due, one paid exactly and one overpaid.
class SumsReports : public AnnualTest
{
protected:
    void SetUp() override
    {
        AnnualTest::SetUp();
        if (HasFatalFailure())
            return;
        execAll({"Insert into ObjVid(Id,Name) values(7,'Магазин')",
                 "Insert into Mobj(Id,Vid,Name,Addr_Num,Addr_Common) values(70,7,'Зора','5','до пазара')",
                 "Insert into Docs(Id,KindDoc,DocNum,ny,Mobj_Id) values(20,0,'20',2024,70)",
                 "Insert into Docs(Id,KindDoc,DocNum,ny) values(21,0,'21',2025)",
                 "Insert into Docs(Id,KindDoc,DocNum,ny) values(22,0,'22',2026)",
                 "Insert into Docs(Id,KindDoc,DocNum,ny) values(23,1,'23',2025)"});
        addDuty(1, 2024, 10);   // due
        addDuty(2, 2025, 20);   // paid exactly
        addPayment(2, 2025, 20);
        addDuty(20, 2026, 30);  // overpaid
        addPayment(20, 2026, 35);
        addDuty(1, 2027, 40);   // outside the years asked
    }

    static std::set<int> ids(grid::GridView *grid, const char *field)
    {
        grid->model()->fetchAll();
        std::set<int> out;
        for (int row = 0; row < grid->model()->rowCount(); ++row)
            out.insert(grid->model()->rawValue(row, QString::fromLatin1(field)).toInt());
        return out;
    }
};

// From the year given on, of the kind chosen, only documents with no annual sum at all.
TEST_F(SumsReports, DocumentsWithoutSumsFromTheYearOfTheKind)
{
    struct Case
    {
        int fromYear;
        int kind;
        std::set<int> docs;
    } cases[] = {
        {2024, 0, {21, 22}}, // 1 and 20 have sums
        {2025, 0, {21, 22}},
        {2026, 0, {22}},
        {2027, 0, {}},
        {2025, 1, {23}},
    };
    for (const auto &c : cases) {
        TfrmDocs_Free_SumiF form(SumsReportStore::docsWithoutSums(c.fromYear, c.kind), QStringLiteral("t"));
        EXPECT_EQ(ids(form.grid, "RID"), c.docs) << c.fromYear << " kind " << c.kind;
    }
}

// The condition proposes the current year (no decade clamps it); without a kind "Добре"
// does nothing; with one it opens the list with its title.
TEST_F(SumsReports, TheConditionOfDocumentsWithoutSums)
{
    TfrmPrepareNoYsF form;
    EXPECT_EQ(form.edYear->value(), QDate::currentDate().year());
    form.btnOk->click(); // no kind: no list opens, no message
    EXPECT_TRUE(ui.messages.isEmpty());
    form.cbKind->setKeyValue(0);
    form.edYear->setValue(2025);
    QString title;
    std::set<int> docs;
    onNextDialog<TfrmDocs_Free_SumiF>([&](TfrmDocs_Free_SumiF *list) {
        title = list->edTitle->toPlainText();
        docs = ids(list->grid, "RID");
    });
    form.btnOk->click();
    EXPECT_EQ(title, QStringLiteral("Вид документи: Удостоверение за категория на туристически обект издадени от 2025"));
    EXPECT_EQ(docs, (std::set<int>{21, 22}));
}

// Years both included, From after To empty, kind only when ticked, status by the remaining sum.
TEST_F(SumsReports, SumsOfYearsOnTheirBounds)
{
    struct Case
    {
        int from, to;
        bool ticked;
        int kind;
        int status;
        std::set<int> docs;
        const char *title;
    } cases[] = {
        {2024, 2026, false, 1, 0, {1, 2, 20},
         "Издадени документи с годишни суми от 2024 г. до 2026 г. с платени и дължими суми"},
        {2025, 2025, false, -1, 0, {2}, "Издадени документи с годишни суми от 2025 г. до 2025 г. с платени и дължими суми"},
        {2026, 2024, false, -1, 0, {}, "Издадени документи с годишни суми от 2026 г. до 2024 г. с платени и дължими суми"},
        {2024, 2026, true, 0, 0, {1, 20},
         "Издадени документи с годишни суми от 2024 г. до 2026 г. за документи Удостоверение за категория на "
         "туристически обект  с платени и дължими суми"},
        {2024, 2026, false, -1, 1, {1}, "Издадени документи с годишни суми от 2024 г. до 2026 г. с дължими суми"},
        {2024, 2026, false, -1, 2, {2, 20}, "Издадени документи с годишни суми от 2024 г. до 2026 г. с платени суми"},
    };
    for (const auto &c : cases) {
        TfrmGetYF condition;
        EXPECT_FALSE(condition.cbKind->isEnabled());
        condition.chKind->setChecked(c.ticked);
        EXPECT_EQ(condition.cbKind->isEnabled(), c.ticked);
        if (c.kind >= 0)
            condition.cbKind->setKeyValue(c.kind);
        condition.edFrom->setValue(c.from);
        condition.edTo->setValue(c.to);
        condition.cbStatus->setCurrentIndex(c.status);
        EXPECT_EQ(condition.title(), QString::fromUtf8(c.title));
        TfrmYSf list(condition.statement(), condition.title());
        EXPECT_EQ(ids(list.grid, "RDOCID"), c.docs) << c.title;
    }
}

// The payments of the current sum's document and year; the RTF report of the sums with
// the object of each document and today's date in digits.
TEST_F(SumsReports, PaymentsOfTheRowAndTheDutiesReport)
{
    TfrmYSf list(SumsReportStore::dutiesOfYears(2026, 2026, -1, DutyStatus::All), QStringLiteral("Условие"));
    ASSERT_EQ(list.grid->model()->rowCount(), 1);
    list.gridPayments->model()->fetchAll();
    ASSERT_EQ(list.gridPayments->model()->rowCount(), 1);
    EXPECT_EQ(list.gridPayments->model()->rawValue(0, QStringLiteral("PAIDSUMA")).toDouble(), 35.0);

    list.edTitle->setPlainText(QStringLiteral("Поправено условие"));
    list.btnPrint->click();
    ASSERT_EQ(ui.openedDocuments.size(), 1) << ui.texts().join(QLatin1Char('\n')).toStdString();
    const QString text = visibleText(readFile(ui.openedDocuments.first()));
    EXPECT_TRUE(text.contains(QStringLiteral("СПРАВКА ЗА ИЗДАДЕНИ ДОКУМЕНТИ С ДЪЛЖИМИ ГОДИШНИ СУМИ")));
    EXPECT_TRUE(text.contains(QStringLiteral("Поправено условие")));
    EXPECT_TRUE(text.contains(QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"))));
    EXPECT_TRUE(text.contains(QStringLiteral("вид обект Магазин с наименование „Зора“, № 5, до пазара")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("30,00")) && text.contains(QStringLiteral("35,00"))
                && text.contains(QStringLiteral("-5,00")))
        << "sums with two places";
    EXPECT_FALSE(text.contains(QStringLiteral("[["))) << "every marker filled";
}

// Objects read many at a time describe each as the object's own read does: across the
// rounds of a few hundred, with repeated, missing and absent (0) keys among them.
TEST_F(SumsReports, ObjectsDescribedManyAtATimeAsOneByOne)
{
    {
        fb::WriteScope tr(datam->db);
        fb::Query insert(tr, QStringLiteral("Insert into Mobj(Id,Vid,Name,Addr_Num) values(:id,:vid,:name,:num)"));
        for (int id = 100; id < 560; ++id) {
            insert.bind(QStringLiteral("id"), id);
            insert.bind(QStringLiteral("vid"), id % 3 == 0 ? QVariant() : QVariant(7));
            insert.bind(QStringLiteral("name"), QStringLiteral("Обект %1").arg(id));
            insert.bind(QStringLiteral("num"), id % 2 ? QString::number(id) : QString());
            insert.exec();
        }
        tr.commit();
    }
    QList<int> ids{0, 70, 70, 999999};
    for (int id = 559; id >= 100; --id)
        ids << id;
    SumsReportStore sums(datam->db);
    fb::ReadScope tr(datam->db);
    const QHash<int, QString> described = SumsReportStore::objectDescriptions(tr, ids);
    EXPECT_EQ(described.size(), 461) << "every object found once, the missing one and 0 not";
    for (const int id : ids)
        EXPECT_EQ(described.value(id), sums.objectDescription(tr, id)) << id;
    EXPECT_TRUE(SumsReportStore::objectDescriptions(tr, {}).isEmpty());
}

// The report of documents without sums prints the rows of the list.
TEST_F(SumsReports, TheReportOfDocumentsWithoutSums)
{
    TfrmDocs_Free_SumiF list(SumsReportStore::docsWithoutSums(2025, 0), QStringLiteral("Вид документи"));
    list.sbPrint->trigger();
    ASSERT_EQ(ui.openedDocuments.size(), 1) << ui.texts().join(QLatin1Char('\n')).toStdString();
    const QString text = visibleText(readFile(ui.openedDocuments.first()));
    EXPECT_TRUE(text.contains(QStringLiteral("СПРАВКА ЗА НЕВЪВЕДЕНИ ГОДИШНИ ТАКСИ")));
    EXPECT_TRUE(text.contains(QStringLiteral("21")) && text.contains(QStringLiteral("22")));
    EXPECT_FALSE(text.contains(QStringLiteral("[["))) << "every marker filled";
}

// Under each document its operator, representative and object, read for that document;
// a document without them prints none of their lines.
TEST_F(SumsReports, TheReportOfDocumentsWithoutSumsNamesTheirParties)
{
    execAll({"Insert into Omanagers(Id,OName,OBulstat) values(30,'Зора ООД','121212121')",
             "Insert into Manager(Id,OName,Omanagers_Id) values(31,'Петър Илиев',30)",
             "Insert into Mobj(Id,Vid,Name) values(71,7,'Ален мак')",
             "Update Docs set Omanagers=30, Manager=31, Mobj_Id=71 where Id=22"});
    TfrmDocs_Free_SumiF list(SumsReportStore::docsWithoutSums(2025, 0), QStringLiteral("Вид документи"));
    list.sbPrint->trigger();
    ASSERT_EQ(ui.openedDocuments.size(), 1) << ui.texts().join(QLatin1Char('\n')).toStdString();
    const QString text = visibleText(readFile(ui.openedDocuments.first()));
    for (const QString &expected : {QStringLiteral("Зора ООД"), QStringLiteral("121212121"),
                                    QStringLiteral("Петър Илиев"), QStringLiteral("Ален мак"), QStringLiteral("Магазин")})
        EXPECT_EQ(text.count(expected), 1) << expected.toStdString();
    // The labels are the template's own text, written as code page bytes.
    const QByteArray rtf = readFile(ui.openedDocuments.first());
    for (const QString &label : {QStringLiteral("Лице:"), QStringLiteral("Представител:"), QStringLiteral("Обект:")})
        EXPECT_EQ(rtf.count(templateText(label)), 1) << label.toStdString() << " only under the document that has one";
    EXPECT_LT(text.indexOf(QStringLiteral("21")), text.indexOf(QStringLiteral("Зора ООД")));
    EXPECT_FALSE(text.contains(QStringLiteral("[[")));
}

} // namespace
