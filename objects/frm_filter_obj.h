#pragma once

#include "object_search.h"

#include <QDialog>

class QPushButton;

namespace widgets {
class LookupCombo;
}

// The filter of the objects register: a settlement, a street and a kind.
class TfrmFilterObjF : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmFilterObjF(QWidget *parent = nullptr);

    ObjectFilter filter() const;

    widgets::LookupCombo *cbNasme = nullptr;
    widgets::LookupCombo *cbStreet = nullptr;
    widgets::LookupCombo *cbVid = nullptr;
    QPushButton *btnOk = nullptr;
    QPushButton *btnAgain = nullptr;
    QPushButton *btnExit = nullptr;

private:
    void btnOkClick();
    void btnAgainClick();
};
