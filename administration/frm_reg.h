/*
 * Declares the modal form for the CFG row, opened through EditMunicipality(); its handlers keep
 * the region, settlement and prefix fields in step.
 */
#pragma once

#include "admin_store.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;
namespace widgets {
class LookupCombo;
}

// The administration's data: the one row of CFG.
class TfrmRegf : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmRegf(QWidget *parent = nullptr);

    QLineEdit *edOwner = nullptr;
    widgets::LookupCombo *cbRegion = nullptr;
    widgets::LookupCombo *cbNasme = nullptr;
    QLineEdit *edNasmePrefix = nullptr;
    QLineEdit *edAddr = nullptr;
    QLineEdit *edDepartment = nullptr;
    QLineEdit *edManager = nullptr;
    QLineEdit *edPerson = nullptr;
    QLineEdit *edDnom = nullptr;
    QLineEdit *edBulstat = nullptr;
    QLineEdit *edNyear = nullptr;
    QLineEdit *edTel = nullptr;
    QLineEdit *edPkod = nullptr;
    QComboBox *cbNamesInUpperCase = nullptr;
    QPushButton *btnOk = nullptr;
    QPushButton *btnExit = nullptr;

private:
    // The municipality's data as stored now into the fields.
    bool showStored();
    // Reloads the settlements for the region and drops the previous choice, so a settlement has to
    // be set after it.
    void cbRegionChange();
    void cbNasmeChange();
    void btnOkClick();

    // The row as last read by showStored(); a save starts from a copy of it.
    CfgRecord m_cfg;
};

void EditMunicipality(QWidget *parent = nullptr);
