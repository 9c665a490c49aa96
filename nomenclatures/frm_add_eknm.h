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
    // The edited settlement as stored now into the fields; false when it is gone.
    virtual bool reload() { return false; }
    void selectRegion(const QString &code);
    void selectMunicipality(const QString &cObs);

    AddressStore m_store;
    qint64 m_version = 0; // the edited row's, as read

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
    bool reload() override;

private:
    void showSettlement(const SettlementRecord &s);
};
