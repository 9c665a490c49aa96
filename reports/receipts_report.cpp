/*
 * Prints return receipts, one A4 page for each operator id. ShowReceipts reads the addressees and
 * the sender first and then opens a preview; TfrmRazpiskaSprF holds only this finished data and
 * needs no database. Preview and PDF share setUpPage and print, so both give the same pages, and
 * paintReceipt draws the whole form from positions in millimetres.
 */
#include "receipts_report.h"

#include "data/datam.h"
#include "db/query.h"
#include "report/print_text.h"
#include "ui/form_pieces.h"

#include <QHash>
#include <QPageLayout>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>

namespace {

const char kAddressee[] = "Select * from ShowOmanagers(:pId)";

// Positions on the page in millimetres from the receipt band's top-left corner.
struct Item
{
    double left, top, width, height;
};

} // namespace

ReceiptsStore::ReceiptsStore(fb::Database &db) : m_db(db) {}

QStringList ReceiptsStore::statements()
{
    return {QString::fromUtf8(kAddressee)};
}

// Gives one entry for each id, in the same order and with repeats kept. For the ids 7, null, 7
// there are three entries, but the procedure is run once.
QList<ReceiptAddressee> ReceiptsStore::addressees(const QVariantList &operatorIds)
{
    fb::ReadScope tr(m_db);
    fb::Query q(tr, kAddressee);
    QHash<int, ReceiptAddressee> known;
    QList<ReceiptAddressee> out;
    for (const QVariant &id : operatorIds) {
        if (!id.isValid() || id.isNull()) {
            // A missing operator keeps its place in the list and gets a receipt with a blank
            // addressee.
            out << ReceiptAddressee();
            continue;
        }
        const int key = id.toInt();
        auto found = known.constFind(key);
        // An id without a row is remembered too, as a blank addressee, so it is not asked for
        // again.
        if (found == known.constEnd()) {
            ReceiptAddressee a;
            q.bind(QStringLiteral("pId"), key);
            if (q.execFirst()) {
                auto text = [&](const char *column) { return q.str(QString::fromLatin1(column)).trimmed(); };
                a.name = printtext::nameWithLegalForm(text("RONAME"), text("RNAMEINIORVID"));
                a.address = printtext::addressLine({text("RADDR_JK"), text("ROADDR"), text("RADDR_NUM"),
                                                    text("RADDR_BLOK"), text("RADDR_VH"), text("RADDR_ET"),
                                                    text("RADDR_AP")});
                a.place = printtext::placeLine(text("RADDR_PKOD"), text("RONASMENAME"));
            }
            // The same query object serves the next id, so its result is closed before it is bound
            // again.
            q.close();
            found = known.insert(key, a);
        }
        // Copied at once, because a later insert may rehash the table and make the iterator
        // invalid.
        out << *found;
    }
    return out;
}

ReceiptSender ReceiptsStore::sender()
{
    return SenderStore(m_db).read();
}

// --- TfrmRazpiskaSprF ------------------------------------------------------------

TfrmRazpiskaSprF::TfrmRazpiskaSprF(QList<ReceiptAddressee> addressees, ReceiptSender sender)
    : m_addressees(std::move(addressees)), m_sender(std::move(sender))
{
}

void TfrmRazpiskaSprF::setUpPage(QPrinter *printer)
{
    printer->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(10, 10, 10, 10),
                                       QPageLayout::Millimeter));
}

void TfrmRazpiskaSprF::print(QPrinter *printer) const
{
    QPainter painter(printer);
    // The painter stays inactive when the printer could not be started, for example when the
    // output file cannot be written.
    if (!painter.isActive())
        return;
    const int pages = pageCount();
    for (int page = 0; page < pages; ++page) {
        // The painter opens the first page itself; a call before it would leave an empty sheet in
        // front.
        if (page > 0)
            printer->newPage();
        // Keeps the pens and fonts of one receipt from carrying over to the next.
        painter.save();
        // If there are more pages than addressees, the remaining ones carry the form with its
        // addressee left empty.
        paintReceipt(painter, page < m_addressees.size() ? m_addressees.at(page) : ReceiptAddressee());
        painter.restore();
    }
}

void TfrmRazpiskaSprF::paintReceipt(QPainter &painter, const ReceiptAddressee &to) const
{
    // Millimetres to the device's pixels; the painter's origin is the page's printable corner.
    const double dpmm = painter.device()->logicalDpiX() / 25.4;
    // At 300 dots per inch dpmm is about 11.8, so the frame of 129 mm becomes about 1524 pixels
    // wide.
    auto rect = [dpmm](const Item &i) { return QRectF(i.left * dpmm, i.top * dpmm, i.width * dpmm, i.height * dpmm); };
    auto text = [&](const Item &i, const QString &s, int pointSize = 9, int flags = Qt::AlignLeft | Qt::AlignTop) {
        QFont font(QStringLiteral("Arial"));
        // Point sizes already follow the resolution of the device, so they are not multiplied by
        // dpmm.
        font.setPointSizeF(pointSize);
        painter.setFont(font);
        painter.drawText(rect(i), flags, s);
    };
    auto line = [&](double x1, double y1, double x2, double y2) {
        painter.drawLine(QPointF(x1 * dpmm, y1 * dpmm), QPointF(x2 * dpmm, y2 * dpmm));
    };

    // The receipt form: a frame 129 x 97.2 mm, the addressee's half on the left, the
    // sender's on the right, and the lines the postman and the addressee fill in below.
    const double x0 = 35.3, w = 129.0, h = 97.2;
    // Pen widths are in device pixels and must be scaled, or the lines would become hair-thin at
    // high resolution.
    painter.setPen(QPen(Qt::black, 0.3 * dpmm));
    painter.drawRect(rect({x0, 0, w, h}));
    painter.setPen(QPen(Qt::black, 0.15 * dpmm));
    const int centre = Qt::AlignHCenter | Qt::AlignVCenter;
    text({x0, 2, w, 6}, QStringLiteral("ИЗВЕСТИЕ ЗА ДОСТАВЯНЕ"), 12, centre);
    text({x0, 8, w, 4}, QStringLiteral("(обратна разписка)"), 8, centre);
    line(x0, 14, x0 + w, 14);
    line(105.0, 14, 105.0, 50);
    text({x0 + 1, 15, 60, 4}, QStringLiteral("ПОЛУЧАТЕЛ"), 8);
    text({106.5, 15, 50, 4}, QStringLiteral("ПОДАТЕЛ"), 8);
    text({x0 + 1, 20.0, 10, 4}, QStringLiteral("Име:"), 7);
    text({x0 + 1, 29.0, 10, 4}, QStringLiteral("Адрес:"), 7);
    text({x0 + 1, 43.0, 10, 4}, QStringLiteral("П. код:"), 7);
    line(x0, 50, x0 + w, 50);
    text({x0 + 2, 54, w - 4, 5}, QStringLiteral("Пратката е получена на: .......................... г."), 8);
    text({x0 + 2, 62, w - 4, 5}, QStringLiteral("Име и фамилия на получателя: ....................................................."), 8);
    text({x0 + 2, 70, w - 4, 5}, QStringLiteral("Подпис на получателя: ............................"), 8);
    text({x0 + 2, 78, w - 4, 5}, QStringLiteral("Връчител: ................................ Подпис: ................"), 8);
    // The circle begins at 134.3 mm and ends at 158.3, which is 6 mm inside the frame.
    painter.drawEllipse(rect({x0 + w - 30, 66, 24, 24}));
    text({x0 + w - 30, 66, 24, 24}, QStringLiteral("Пощенско\nклеймо"), 7, centre);

    // The addressee and the sender, each line wide enough for the whole street: a long
    // name or address wraps in its box rather than losing its end.
    const int wrapped = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;
    // The left boxes end at 46.5 + 57.5 = 104 mm, just before the divider at 105. The last one
    // ends at 49.5 mm, above the line at 50, so a change to one height affects its neighbours.
    text({46.5, 19.5, 57.5, 9.0}, to.name, 9, wrapped);
    text({46.5, 28.5, 57.5, 13.5}, to.address, 9, wrapped);
    text({46.5, 42.5, 57.5, 7.0}, to.place, 9, wrapped);
    // The right column ends at 163.5 mm, inside the frame's edge at 164.3.
    text({106.5, 19.5, 57.0, 4.5}, printtext::municipality(m_sender.owner), 10);
    text({106.5, 24.0, 57.0, 8.0}, m_sender.department, 8, wrapped);
    text({106.5, 32.0, 57.0, 9.0}, printtext::street(m_sender.address), 9, wrapped);
    text({106.5, 42.5, 57.0, 7.0}, printtext::placeLine(m_sender.postcode, m_sender.settlement), 9, wrapped);
}

void TfrmRazpiskaSprF::preview(QWidget *parent) const
{
    QPrinter printer(QPrinter::HighResolution);
    setUpPage(&printer);
    QPrintPreviewDialog dialog(&printer, parent);
    dialog.setWindowTitle(QStringLiteral("Разписки"));
    // The preview may ask for the pages repeatedly, for instance after a change of page setup, so
    // print must give the same result each time and changes no member.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [this](QPrinter *p) { print(p); });
    dialog.exec();
}

bool TfrmRazpiskaSprF::printToPdf(const QString &path) const
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    setUpPage(&printer);
    print(&printer);
    // print returns nothing, so success is read from the printer's state, after the painter inside
    // print has been destroyed and has closed the document.
    return printer.printerState() != QPrinter::Error;
}

// All reading is finished before the window opens, and a failed read shows no preview. The
// temporary form lives until preview returns, which is when the dialog closes.
void ShowReceipts(const QVariantList &operatorIds, QWidget *parent)
{
    QList<ReceiptAddressee> addressees;
    ReceiptSender sender;
    ReceiptsStore store(Datam->db);
    if (!guarded([&] {
            addressees = store.addressees(operatorIds);
            sender = store.sender();
        }))
        return;
    TfrmRazpiskaSprF(std::move(addressees), std::move(sender)).preview(parent);
}
