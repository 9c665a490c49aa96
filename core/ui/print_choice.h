#pragma once

#include "report/document_delivery.h"

#include <QList>

#include <functional>

class QAction;
class QPushButton;
class QWidget;

// "Печат в PDF" and "Печат на принтер" beside a form's "Печат": each prints what "Печат"
// prints, delivered its own way (report::Delivery).
struct PrintChoice
{
    QAction *pdf = nullptr;
    QAction *printer = nullptr;
};

// The two as actions of a tool bar (a QToolBar or a WrappingToolBar), after the ones it has.
PrintChoice addPrintChoice(QWidget *bar, QWidget *owner, const std::function<void(report::Delivery)> &print);
// The two as buttons for a row of buttons.
QList<QPushButton *> printChoiceButtons(QWidget *owner, const std::function<void(report::Delivery)> &print);

// Their captions, with their keys.
inline const char kPrintPdfCaption[] = "Печат в &PDF";
inline const char kPrintPrinterCaption[] = "Печат на п&ринтер…";
