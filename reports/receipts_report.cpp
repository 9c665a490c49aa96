#include "receipts_report.h"

#include "data/datam.h"
#include "db/query.h"
#include "ui/form_pieces.h"

#include <QHash>
#include <QPageLayout>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>

namespace {

const char kAddressee[] = "Select * from ShowOmanagers(:pId)";
// The administration is the sender even when its settlement is missing from the classifier.
const char kSender[] = "Select c.*, e.nasmeallname nasmename from cfg c left join eknm e on e.nasmecode=c.nasmecode";

// Positions on the page in millimetres from the receipt band's top-left corner.
struct Item
{
    double left, top, width, height;
};

} // namespace

ReceiptsStore::ReceiptsStore(fb::Database &db) : m_db(db) {}

QStringList ReceiptsStore::statements()
{
    return {QString::fromUtf8(kAddressee), QString::fromUtf8(kSender)};
}

QList<ReceiptAddressee> ReceiptsStore::addressees(const QVariantList &operatorIds)
{
    fb::ReadScope tr(m_db);
    fb::Query q(tr, kAddressee);
    QHash<int, ReceiptAddressee> known;
    QList<ReceiptAddressee> out;
    for (const QVariant &id : operatorIds) {
        if (!id.isValid() || id.isNull()) {
            out << ReceiptAddressee();
            continue;
        }
        const int key = id.toInt();
        auto found = known.constFind(key);
        if (found == known.constEnd()) {
            ReceiptAddressee a;
            q.bind(QStringLiteral("pId"), key);
            if (q.execFirst()) {
                a.name = q.str(QStringLiteral("RONAME")).trimmed();
                a.settlement = q.str(QStringLiteral("RONASMENAME")).trimmed();
                a.street = q.str(QStringLiteral("ROADDR")).trimmed();
                a.number = q.str(QStringLiteral("RADDR_NUM")).trimmed();
            }
            q.close();
            found = known.insert(key, a);
        }
        out << *found;
    }
    return out;
}

ReceiptSender ReceiptsStore::sender()
{
    fb::ReadScope tr(m_db);
    fb::Query q(tr, kSender);
    ReceiptSender s;
    if (q.execFirst()) {
        s.owner = q.str(QStringLiteral("OWNER")).trimmed();
        s.department = q.str(QStringLiteral("DEPARTMENT")).trimmed();
        s.address = q.str(QStringLiteral("ADDR")).trimmed();
        s.postcode = q.str(QStringLiteral("PKOD")).trimmed();
        s.settlement = q.str(QStringLiteral("NASMENAME")).trimmed();
    }
    return s;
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
    if (!painter.isActive())
        return;
    const int pages = pageCount();
    for (int page = 0; page < pages; ++page) {
        if (page > 0)
            printer->newPage();
        painter.save();
        paintReceipt(painter, page < m_addressees.size() ? m_addressees.at(page) : ReceiptAddressee());
        painter.restore();
    }
}

void TfrmRazpiskaSprF::paintReceipt(QPainter &painter, const ReceiptAddressee &to) const
{
    // Millimetres to the device's pixels; the painter's origin is the page's printable corner.
    const double dpmm = painter.device()->logicalDpiX() / 25.4;
    auto rect = [dpmm](const Item &i) { return QRectF(i.left * dpmm, i.top * dpmm, i.width * dpmm, i.height * dpmm); };
    auto text = [&](const Item &i, const QString &s, int pointSize = 9, int flags = Qt::AlignLeft | Qt::AlignTop) {
        QFont font(QStringLiteral("Arial"));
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
    text({x0 + 1, 22.7, 8, 4}, QStringLiteral("Име:"), 7);
    text({x0 + 1, 26.5, 10, 4}, QStringLiteral("гр./с.:"), 7);
    text({71.5, 26.5, 6, 4}, QStringLiteral("ул.:"), 7);
    text({x0 + 1, 30.0, 8, 4}, QStringLiteral("№:"), 7);
    text({106.5, 31.8, 11, 4}, QStringLiteral("Адрес:"), 7);
    text({106.5, 44.1, 14, 4}, QStringLiteral("п.к.:"), 7);
    line(x0, 50, x0 + w, 50);
    text({x0 + 2, 54, w - 4, 5}, QStringLiteral("Пратката е получена на: .......................... г."), 8);
    text({x0 + 2, 62, w - 4, 5}, QStringLiteral("Име и фамилия на получателя: ....................................................."), 8);
    text({x0 + 2, 70, w - 4, 5}, QStringLiteral("Подпис на получателя: ............................"), 8);
    text({x0 + 2, 78, w - 4, 5}, QStringLiteral("Връчител: ................................ Подпис: ................"), 8);
    painter.drawEllipse(rect({x0 + w - 30, 66, 24, 24}));
    text({x0 + w - 30, 66, 24, 24}, QStringLiteral("Пощенско\nклеймо"), 7, centre);

    // The addressee and the sender.
    text({44.1, 22.7, 53.1, 3.8}, to.name, 9, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap);
    text({45.9, 26.5, 24.7, 3.8}, to.settlement);
    text({77.6, 26.5, 14.1, 3.8}, to.street);
    text({44.1, 30.0, 20.7, 3.8}, to.number);
    text({107.6, 22.9, 54.9, 3.8}, m_sender.owner);
    text({107.6, 26.5, 54.9, 3.8}, m_sender.department);
    text({118.2, 31.8, 42.6, 12.6}, m_sender.address, 10, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap);
    text({121.7, 44.1, 9.3, 3.8}, m_sender.postcode);
    text({132.3, 44.1, 28.4, 3.8}, m_sender.settlement);
}

void TfrmRazpiskaSprF::preview(QWidget *parent) const
{
    QPrinter printer(QPrinter::HighResolution);
    setUpPage(&printer);
    QPrintPreviewDialog dialog(&printer, parent);
    dialog.setWindowTitle(QStringLiteral("Разписки"));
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
    return printer.printerState() != QPrinter::Error;
}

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
