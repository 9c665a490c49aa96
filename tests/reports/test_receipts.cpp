// The postal receipts of a protocol: one A4 page per row of the protocol's list,
// through its print preview and to PDF, with the administration as the sender.

#include "documents/doc_register_store.h"
#include "documents/frm_protocols.h"
#include "reports/receipts_report.h"
#include "reports_fixture.h"

#include <QAction>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

// The pages of a PDF: pdfinfo's count when it is installed, else the page objects.
int pdfPages(const QString &path)
{
    const QString pdfinfo = QStandardPaths::findExecutable(QStringLiteral("pdfinfo"));
    // Without the tool, or when its output has no page count in it, control goes on to the count
    // made from the file itself.
    if (!pdfinfo.isEmpty()) {
        QProcess p;
        p.start(pdfinfo, {path});
        p.waitForFinished(30000);
        const QRegularExpression pages(QStringLiteral("Pages:\\s+(\\d+)"));
        const auto m = pages.match(QString::fromLatin1(p.readAllStandardOutput()));
        if (m.hasMatch())
            return m.captured(1).toInt();
    }
    QFile f(path);
    // The -1 cannot be mistaken for a page count, so an unreadable file fails the comparison.
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    // The lookahead leaves out the page tree nodes: "/Type /Page" is counted, "/Type /Pages" is
    // not.
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?!s)"));
    // Latin-1 turns each byte into one character, so binary parts of the file cannot upset the
    // search.
    return int(QString::fromLatin1(f.readAll()).count(page));
}

// A protocol of three rows: two of one operator, one of an operator since removed.
class ReceiptsTest : public ReportsTest
{
protected:
    void SetUp() override
    {
        ReportsTest::SetUp();
        if (HasFatalFailure())
            return;
        addVarnaMunicipality();
        // Document 12 names operator 99, for which no row is inserted; it stands for the removed
        // one. The Cfg values are what the sender is expected to show later.
        execAll({"Update Cfg set Department='Отдел Търговия', Addr='пл. Независимост 1', Pkod='9000'",
                 "Insert into Omanagers(Id,Oname,Orvid,KindCust,Onasme,Oaddr,Addr_Num,Addr_Jk,Addr_Pkod) "
                 "values(1,'Звезда ООД',2,1,'10135','бул. Осми приморски полк','5','Чайка',9002)",
                 "Insert into Docs(Id,KindDoc,DocNum,DocN,DocDate,DocStatus,Omanagers,ny,nm) "
                 "values(10,0,'10',10,'03.03.2025',0,1,2025,3)",
                 "Insert into Docs(Id,KindDoc,DocNum,DocN,DocDate,DocStatus,Omanagers,ny,nm) "
                 "values(11,0,'11',11,'04.03.2025',0,1,2025,3)",
                 "Insert into Docs(Id,KindDoc,DocNum,DocN,DocDate,DocStatus,Omanagers,ny,nm) "
                 "values(12,0,'12',12,'05.03.2025',0,99,2025,3)"});
        DocRegisterStore docRegister(datam->db);
        // The protocol's date must be the one the preview test opens TfrmProtF with, or that form
        // would not show these three rows.
        docRegister.makeProtocol({docRegister.pickForProtocol(10), docRegister.pickForProtocol(11), docRegister.pickForProtocol(12)},
                           QStringLiteral("1"), QDate(2025, 3, 10));
    }
};

TEST_F(ReceiptsTest, TheProtocolsReceiptsArePreviewedOnePagePerRow)
{
    TfrmProtF protocol(QDate(2025, 3, 10));
    const QVariantList operators = protocol.receiptOperators();
    // Operator 1 counts twice because documents 10 and 11 are both his: the list goes by rows, not
    // by distinct operators.
    ASSERT_EQ(operators.size(), 3);
    // If no dialog or preview widget turns up, -1 remains and the page check below fails.
    int pages = -1;
    QString title;
    onNextDialog<QPrintPreviewDialog>([&](QPrintPreviewDialog *preview) {
        title = preview->windowTitle();
        auto *widget = preview->findChild<QPrintPreviewWidget *>();
        if (widget) {
            // The preview is laid out anew before its pages are counted, so the count does not
            // depend on whether it has been painted yet.
            widget->updatePreview();
            pages = widget->pageCount();
        }
        // The preview must be closed here for the trigger below to return.
        preview->reject();
    });
    protocol.miReceipts->trigger();
    EXPECT_TRUE(dialogs.allAnswered());
    EXPECT_EQ(title, QStringLiteral("Разписки"));
    EXPECT_EQ(pages, 3);
    EXPECT_TRUE(ui.messages.isEmpty());
}

TEST_F(ReceiptsTest, AddresseesAndTheSenderAndTheirPagesInPdf)
{
    ReceiptsStore receiptsStore(datam->db);
    // The result keeps the length and order of the keys: the unknown 99 and the null key keep
    // their places, and the repeated 1 is answered again.
    const QList<ReceiptAddressee> to = receiptsStore.addressees({1, 99, QVariant(), 1});
    ASSERT_EQ(to.size(), 4);
    EXPECT_EQ(to[0].name, QStringLiteral("Звезда ООД")) << "the legal form once";
    // The address is put together from three columns: Addr_Jk gives "ж.к. Чайка", Oaddr the street
    // and Addr_Num the "№ 5".
    EXPECT_EQ(to[0].address, QStringLiteral("ж.к. Чайка, бул. Осми приморски полк № 5"));
    EXPECT_EQ(to[0].place, QStringLiteral("9002 гр.Варна"));
    EXPECT_TRUE(to[1].name.isEmpty()) << "an operator not found gives an empty addressee";
    EXPECT_TRUE(to[2].name.isEmpty());
    EXPECT_EQ(to[3].name, to[0].name);
    const ReceiptSender from = receiptsStore.sender();
    EXPECT_EQ(from.owner, QStringLiteral("Варна"));
    EXPECT_EQ(from.department, QStringLiteral("Отдел Търговия"));
    EXPECT_EQ(from.address, QStringLiteral("пл. Независимост 1"));
    EXPECT_EQ(from.postcode, QStringLiteral("9000"));
    EXPECT_EQ(from.settlement, QStringLiteral("гр.Варна"));

    QTemporaryDir workDir;
    struct Case
    {
        int receipts;
        int pages;
    } cases[] = {{4, 4}, {1, 1}, {0, 1}}; // printed even when there is no row
    for (const Case &c : cases) {
        // Files are named by their number of receipts, and the text check further down reads
        // r1.pdf, so the case with one receipt must stay.
        const QString pdf = workDir.filePath(QStringLiteral("r%1.pdf").arg(c.receipts));
        // The first n addressees are taken. With 4 the two empty ones still get their pages; with
        // 0 the list is empty and one page is expected.
        const TfrmRazpiskaSprF receipts(to.mid(0, c.receipts), from);
        ASSERT_TRUE(receipts.printToPdf(pdf));
        EXPECT_EQ(pdfPages(pdf), c.pages) << c.receipts << " receipts";
    }

    // The page as the postman reads it: the whole street, the postcode, and the
    // municipality as the sender with its address.
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    // The skip ends the test here, after the page counts have been checked, so those hold without
    // the tool too.
    if (pdftotext.isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    QProcess text;
    // The "-" sends the text to standard output instead of a file.
    text.start(pdftotext, {workDir.filePath(QStringLiteral("r1.pdf")), QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished(60000));
    // Runs of blanks and line breaks become one blank, so the expected phrases match wherever the
    // layout breaks a line.
    const QString page = QString::fromUtf8(text.readAllStandardOutput()).simplified();
    // The postcodes tell the two parties apart: 9002 is the addressee's and 9000 the sender's,
    // both in the same town.
    for (const char *expected : {"Звезда ООД", "бул. Осми приморски полк № 5", "9002 гр.Варна", "Община Варна",
                                 "Отдел Търговия", "пл. Независимост 1", "9000 гр.Варна"})
        EXPECT_TRUE(page.contains(QString::fromUtf8(expected))) << expected << " in: " << page.toStdString();
}

// A sender whose settlement is not in the classifier is still printed.
TEST_F(ReceiptsTest, TheSenderWithoutAKnownSettlement)
{
    // No settlement has this code, so the name of the place stays empty while the owner, which
    // does not depend on it, is still given.
    exec(QStringLiteral("Update Cfg set NasmeCode='99999'"));
    const ReceiptSender from = ReceiptsStore(datam->db).sender();
    EXPECT_EQ(from.owner, QStringLiteral("Варна"));
    EXPECT_TRUE(from.settlement.isEmpty());
}

} // namespace
