#pragma once

#include <QDialog>

class QProgressBar;

// The progress window of long report runs: shown without being modal, stepped
// once per record, closed at the end.
class TFGauge : public QDialog
{
    Q_OBJECT
public:
    explicit TFGauge(QWidget *parent = nullptr);
    QProgressBar *Bar;
    void start(int records);
    void stepIt();
};

// "Loading" notice of forms that are slow to open.
class TFrmWaitF : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmWaitF(QWidget *parent = nullptr);
};

extern TFGauge *FGauge;
extern TFrmWaitF *FrmWaitF;
