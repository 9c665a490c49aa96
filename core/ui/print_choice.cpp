/*
 * Offers PDF and printer delivery either as actions put on a bar or as loose push buttons, both
 * calling the caller's print function with a different report::Delivery. The owner is parent of
 * what is created and context of the connections, so both end with it.
 */
#include "print_choice.h"

#include <QAction>
#include <QPushButton>
#include <QStyle>

PrintChoice addPrintChoice(QWidget *bar, QWidget *owner, const std::function<void(report::Delivery)> &print)
{
    PrintChoice choice;
    choice.pdf = new QAction(owner->style()->standardIcon(QStyle::SP_DriveFDIcon), QString::fromUtf8(kPrintPdfCaption), owner);
    choice.pdf->setToolTip(QStringLiteral("Документът като PDF файл (с LibreOffice)"));
    choice.printer = new QAction(owner->style()->standardIcon(QStyle::SP_ComputerIcon),
                                 QString::fromUtf8(kPrintPrinterCaption), owner);
    choice.printer->setToolTip(QStringLiteral("Печат направо на избран принтер, без текстовия редактор"));
    bar->addAction(choice.pdf);
    bar->addAction(choice.printer);
    // The lambda holds its own copy of print, but anything that function captured by reference
    // must still exist when the action fires.
    QObject::connect(choice.pdf, &QAction::triggered, owner, [print] { print(report::Delivery::Pdf); });
    QObject::connect(choice.printer, &QAction::triggered, owner, [print] { print(report::Delivery::Printer); });
    return choice;
}

QList<QPushButton *> printChoiceButtons(QWidget *owner, const std::function<void(report::Delivery)> &print)
{
    auto *pdf = new QPushButton(QString::fromUtf8(kPrintPdfCaption), owner);
    pdf->setToolTip(QStringLiteral("Документът като PDF файл (с LibreOffice)"));
    auto *printer = new QPushButton(QString::fromUtf8(kPrintPrinterCaption), owner);
    printer->setToolTip(QStringLiteral("Печат направо на избран принтер, без текстовия редактор"));
    // In a dialog push buttons are auto-default; turning that off keeps Enter from starting a
    // print through these two.
    for (QPushButton *b : {pdf, printer})
        b->setAutoDefault(false);
    QObject::connect(pdf, &QPushButton::clicked, owner, [print] { print(report::Delivery::Pdf); });
    QObject::connect(printer, &QPushButton::clicked, owner, [print] { print(report::Delivery::Printer); });
    // PDF comes first; the caller still has to place both in a layout.
    return {pdf, printer};
}
