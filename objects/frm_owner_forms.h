#pragma once

#include "nomenclatures/settlement_choice.h"
#include "owner_store.h"
#include "ui/form_pieces.h"
#include "widgets/number_edit.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QFormLayout;
class QVBoxLayout;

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
    widgets::IntegerEdit *sePostalCode = nullptr;
    QLineEdit *edPhone = nullptr;
    QLineEdit *edFax = nullptr;
};

// What the person and trader forms of an owner share: the caption, the name, the address,
// the OK and exit buttons, and the store they load and save through.
class OwnerFormBase : public QDialog
{
    Q_OBJECT
public:
    QLabel *pnlCaption = nullptr;
    QLineEdit *edName = nullptr;
    AddressFields *address = nullptr;
    QPushButton *btnOk = nullptr;
    QPushButton *btnExit = nullptr;

protected:
    // The caption and the name's row; the form adds its own rows after it, then calls addAddress.
    OwnerFormBase(const QString &title, const QString &nameCaption, QWidget *parent);
    // The address rows and, under the fields, the OK and exit buttons.
    void addAddress(const QString &regionCaption, const QString &addressCaption);
    // The name and the address of the fields, as a record.
    OwnerRecord nameAndAddress() const;
    void showNameAndAddress(const OwnerRecord &o);

    QVBoxLayout *m_layout = nullptr;
    QFormLayout *m_form = nullptr;
    OwnerStore m_store;
};

// What the person forms share: name, identifier and address.
class PersonOwnerForm : public OwnerFormBase
{
    Q_OBJECT
public:
    QLineEdit *edEgn = nullptr;

protected:
    PersonOwnerForm(const QString &title, bool egnEditable, QWidget *parent);
    // The four checks that both forms make; false after the first failure.
    bool checkNameAndAddress();
    OwnerRecord fieldsRecord() const;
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
    // The owner as stored now into the fields; false when it is gone.
    bool showStored(int ownerId);
    OwnerRecord m_stored;
};

// What the trader forms share.
class FirmaOwnerForm : public OwnerFormBase
{
    Q_OBJECT
public:
    widgets::LookupCombo *cbRvid = nullptr;
    widgets::LookupCombo *cbCourt = nullptr;
    QLineEdit *edFdelo = nullptr;
    QLineEdit *edDnom = nullptr;
    QLineEdit *edBulstat = nullptr;

protected:
    FirmaOwnerForm(const QString &title, const QString &addressCaption, QWidget *parent);
    OwnerRecord fieldsRecord() const;
    void fillFrom(const OwnerRecord &o);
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
    // The owner as stored now into the fields; false when it is gone.
    bool showStored(int ownerId);
    OwnerRecord m_stored;
};
