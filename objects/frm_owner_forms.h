#pragma once

#include "nomenclatures/settlement_choice.h"
#include "owner_store.h"
#include "ui/form_pieces.h"

#include <QDialog>

#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QFormLayout;

namespace widgets {
class LookupCombo;
}

// Region, settlement and the address lines of an owner or representative.
class AddressFields : public SettlementChoice
{
    Q_OBJECT
public:
    AddressFields(QFormLayout *form, QWidget *parent, const QString &regionCaption, const QString &addressCaption,
                  int addressLength);

    QLineEdit *edAddr = nullptr;
    QSpinBox *sePostalCode = nullptr;
    QLineEdit *edPhone = nullptr;
    QLineEdit *edFax = nullptr;
};

// What the person forms share: name, identifier and address.
class PersonOwnerForm : public QDialog
{
    Q_OBJECT
public:
    QLabel *pnlCaption = nullptr;
    QLineEdit *edName = nullptr;
    QLineEdit *edEgn = nullptr;
    AddressFields *address = nullptr;
    QPushButton *btnOk = nullptr;
    QPushButton *btnExit = nullptr;

protected:
    PersonOwnerForm(const QString &title, bool egnEditable, QWidget *parent);
    ~PersonOwnerForm() override;
    // The four checks that both forms make; false after the first failure.
    bool checkNameAndAddress();
    OwnerRecord fieldsRecord() const;

    std::unique_ptr<fb::Transaction> trLoad;
    OwnerStore m_store;
};

// A new person owner of an object (kinds 0 and 2), with its link to the object.
class TfrmAddPersonF : public PersonOwnerForm
{
    Q_OBJECT
public:
    TfrmAddPersonF(int mobjId, const QString &egn, int ownerKind, const QString &caption, QWidget *parent = nullptr);
    int savedId() const { return m_savedId; }

private:
    void btnOkClick();
    int m_mobjId;
    int m_kind;
    int m_savedId = 0;
};

class TfrmEdtPersonF : public PersonOwnerForm
{
    Q_OBJECT
public:
    explicit TfrmEdtPersonF(int ownerId, QWidget *parent = nullptr);

private:
    void btnOkClick();
    OwnerRecord m_stored;
};

// What the trader forms share.
class FirmaOwnerForm : public QDialog
{
    Q_OBJECT
public:
    QLabel *pnlCaption = nullptr;
    QLineEdit *edName = nullptr;
    widgets::LookupCombo *cbRvid = nullptr;
    widgets::LookupCombo *cbCourt = nullptr;
    QLineEdit *edFdelo = nullptr;
    QLineEdit *edDnom = nullptr;
    QLineEdit *edBulstat = nullptr;
    AddressFields *address = nullptr;
    QPushButton *btnOk = nullptr;
    QPushButton *btnExit = nullptr;

protected:
    FirmaOwnerForm(const QString &title, const QString &addressCaption, QWidget *parent);
    ~FirmaOwnerForm() override;
    OwnerRecord fieldsRecord() const;
    void fillFrom(const OwnerRecord &o);

    std::unique_ptr<fb::Transaction> trLoad;
    OwnerStore m_store;
};

// A new trader owner of an object, with its link to the object.
class TfrmAddFirmaOwnerF : public FirmaOwnerForm
{
    Q_OBJECT
public:
    TfrmAddFirmaOwnerF(int mobjId, const QString &taxNumber, const QString &bulstat, const QString &caption,
                       QWidget *parent = nullptr);
    int savedId() const { return m_savedId; }

private:
    void btnOkClick();
    int m_mobjId;
    int m_savedId = 0;
};

class TfrmEdtFirmaF : public FirmaOwnerForm
{
    Q_OBJECT
public:
    explicit TfrmEdtFirmaF(int ownerId, QWidget *parent = nullptr);

private:
    void btnOkClick();
    OwnerRecord m_stored;
};
