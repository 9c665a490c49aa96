#pragma once

#include "admin_store.h"

#include <QDialog>

class QCheckBox;
class QPushButton;

// The optional features: the row of PROPS and the data module's switches.
class TfrmPropsF : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmPropsF(QWidget *parent = nullptr);

    QCheckBox *chkScannedDocs = nullptr;
    QCheckBox *chkReqNeeded = nullptr;
    QCheckBox *chkRemoteLocation = nullptr;
    QCheckBox *chkInternalN_in = nullptr;
    QCheckBox *chkWeb = nullptr;
    QCheckBox *chkWebInitials = nullptr;
    QPushButton *btnOk = nullptr;
    QPushButton *btnExit = nullptr;

private:
    void btnOkClick();
    // The switches as stored now into the boxes.
    bool showStored();

    PropsRecord m_props;
};

void EditBaseParameters(QWidget *parent = nullptr);
