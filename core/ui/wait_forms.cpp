/*
 * Two waiting windows for work that occupies the user-interface thread; the gauge handles pending
 * events at its start and at each step, with user input held back. A window built while its
 * class's global pointer is null becomes the shared one.
 */
#include "wait_forms.h"

#include <QApplication>
#include <QProgressBar>
#include <QVBoxLayout>

TFGauge *FGauge = nullptr;
TFrmWaitF *FrmWaitF = nullptr;

TFGauge::TFGauge(QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Моля изчакайте...."));
    Bar = new QProgressBar;
    Bar->setRange(0, 100);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Bar);
    setFixedSize(379, 63);
    if (!FGauge)
        FGauge = this;
}

void TFGauge::start(int records)
{
    // With no records the range is 0 to 1, since 0 to 0 would show a busy bar.
    Bar->setRange(0, qMax(records, 1));
    Bar->setValue(0);
    show();
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TFGauge::stepIt()
{
    Bar->setValue(Bar->value() + 1);
    // Keep the window painted while the caller works on the user-interface thread.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

TFrmWaitF::TFrmWaitF(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setWindowTitle(QStringLiteral("Моля Изчакайте. Зареждам данни..."));
    setFixedSize(321, 15);
    if (!FrmWaitF)
        FrmWaitF = this;
}
