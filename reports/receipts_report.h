#pragma once

#include "data/sender_store.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

class QPainter;
class QPrinter;
class QWidget;
namespace fb {
class Database;
}

// The addressee of one postal receipt: the operator of a protocol row, each line as it
// prints ("Елит ООД"; "ж.к. Младост, ул. Радецки № 5, бл. 3"; "9000 гр. Варна").
struct ReceiptAddressee
{
    QString name;
    QString address;
    QString place;
};

// The sender of every receipt: the administration.
using ReceiptSender = Sender;

// Reads the addressees of a list of operators and the sender.
class ReceiptsStore
{
public:
    explicit ReceiptsStore(fb::Database &db);

    static QStringList statements();

    // One addressee per operator given, in order; an operator that is null or not found
    // gives an empty addressee. Each operator is read once.
    QList<ReceiptAddressee> addressees(const QVariantList &operatorIds);
    ReceiptSender sender();

private:
    fb::Database &m_db;
};

// "Разписки": the postal return receipts of a protocol's rows, one receipt per A4 page
// over a drawing of the receipt form; printed even when there is no row.
class TfrmRazpiskaSprF
{
public:
    TfrmRazpiskaSprF(QList<ReceiptAddressee> addressees, ReceiptSender sender);

    int pageCount() const { return qMax<int>(1, int(m_addressees.size())); }

    // Paints every page on the printer (A4 portrait, margins 10 mm).
    void print(QPrinter *printer) const;
    // The print preview, modal; returns when the clerk closes it.
    void preview(QWidget *parent) const;
    bool printToPdf(const QString &path) const;

    static void setUpPage(QPrinter *printer);

private:
    void paintReceipt(QPainter &painter, const ReceiptAddressee &to) const;

    QList<ReceiptAddressee> m_addressees;
    ReceiptSender m_sender;
};

// Reads the receipts of the operators of a protocol's rows and shows their preview.
void ShowReceipts(const QVariantList &operatorIds, QWidget *parent);
