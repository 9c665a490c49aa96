#pragma once

#include "address_store.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;

// What the new and the edited settlement share: the fields, the checks and the write.
class TfrmEknmDialog : public QDialog
{
    Q_OBJECT
public:

    QLineEdit *edCode = nullptr;
    QComboBox *dblRegions = nullptr;
    QComboBox *dblObst = nullptr;
    QLineEdit *edName = nullptr;
    QLineEdit *edPrefix = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancel = nullptr;

protected:
    TfrmEknmDialog(const QString &caption, QWidget *parent);
    virtual bool isNew() const = 0;
    void selectRegion(const QString &code);
    void selectMunicipality(const QString &cObs);

    AddressStore m_store;

private:
    void dblRegionsChange();
    void btnOKClick();
    bool checked();
    SettlementRecord record() const;

    QList<MunicipalityRecord> m_municipalities;
};

class TfrmAddEknmF : public TfrmEknmDialog
{
    Q_OBJECT
public:
    explicit TfrmAddEknmF(QWidget *parent = nullptr);

protected:
    bool isNew() const override { return true; }
};

class TfrmEdEknmF : public TfrmEknmDialog
{
    Q_OBJECT
public:
    explicit TfrmEdEknmF(QWidget *parent = nullptr);
    // Fills the form with the settlement; false (after the message) when its code
    // is not found exactly once, and the dialog is not to be shown.
    bool Load(const QString &code);

protected:
    bool isNew() const override { return false; }
};
