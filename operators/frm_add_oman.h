#pragma once

#include "data/datam.h"
#include "operator_store.h"

#include <QDialog>

#include <functional>
#include <optional>

class QLineEdit;
class QPushButton;
class QFormLayout;

namespace oman {
class AddressLists;
}
namespace widgets {
class LookupCombo;
}

// What the trader and person forms of an operator share: the kind, the name,
// the address and the contacts, loaded from and saved to one OMANAGERS row.
class OmanFormBase : public QDialog
{
    Q_OBJECT
public:

    widgets::LookupCombo *cbKind = nullptr;
    QLineEdit *edName = nullptr;
    oman::AddressLists *address = nullptr;
    QLineEdit *edAddr = nullptr;
    QLineEdit *edJk = nullptr;
    QLineEdit *edNum = nullptr;
    QLineEdit *edBlok = nullptr;
    QLineEdit *edVh = nullptr;
    QLineEdit *edEt = nullptr;
    QLineEdit *edAp = nullptr;
    QLineEdit *edPkod = nullptr;
    QLineEdit *edPhone = nullptr;
    QLineEdit *edFax = nullptr;
    QLineEdit *edEmail = nullptr;
    QPushButton *btnSave = nullptr;
    QPushButton *btnExit = nullptr;

    // The saved operator's Id (0 until saved).
    int savedId() const { return m_record.id; }

protected:
    OmanFormBase(int id, QWidget *parent);
    // Builds the fields; `traderRows` adds the trader's own rows after the name.
    void buildForm(const QString &nameCaption, const QString &regionCaption, const QString &nasmeCaption,
                   const QString &addrCaption, const std::function<void(QFormLayout *)> &traderRows,
                   const std::function<void(QFormLayout *)> &identifierRows);
    // Opens the kind and address lists; the kind is shown and not editable.
    void openLists(int kind);
    // Fills the shared fields from a stored row.
    void showRecord(const OperatorRecord &r);
    // The four checks both forms make first.
    bool checkNameAndAddress();
    // The shared fields as a record, over the loaded one.
    OperatorRecord fieldsRecord() const;
    // Inserts a new operator (refused with the warning when `taken` finds his identifier in the
    // register) or updates the stored one; once saved the record is the form's and it accepts.
    void save(OperatorRecord r, const std::function<bool()> &taken, const QString &takenWarning,
              int (OperatorStore::*insert)(const OperatorRecord &));
    int kind() const { return m_record.kindCust; }
    bool isNew() const { return m_record.id <= 0; }
    // The operator as stored now into all the fields; false when he is gone.
    virtual bool showStored() = 0;

    OperatorStore m_store;
    OperatorRecord m_record;
};

// A trader operator (also the edit form of the document's operator window, where
// its checks follow the stored kind).
class TfrmAddOmanF : public OmanFormBase
{
    Q_OBJECT
public:
    // found: the firm the register already knows by the numbers the clerk gave, for a new trader.
    explicit TfrmAddOmanF(int id, const std::optional<TFirma> &found = std::nullopt, QWidget *parent = nullptr);

    widgets::LookupCombo *cbRvid = nullptr;
    widgets::LookupCombo *cbCourt = nullptr;
    QLineEdit *edFdelo = nullptr;
    QLineEdit *edBulstat = nullptr;
    QLineEdit *edDnom = nullptr;

private:
    void showFoundFirma(const TFirma &f);
    void btnSaveClick();
    bool showStored() override;
};

// A person (kind 0) or foreign person (kind 2) operator.
class TfrmAddOman2F : public OmanFormBase
{
    Q_OBJECT
public:
    // found: the person the register already knows by the EGN the clerk gave, for a new one.
    TfrmAddOman2F(int id, int kind, const std::optional<Tperson> &found = std::nullopt, QWidget *parent = nullptr);

    QLineEdit *edEgn = nullptr;

private:
    void showFoundPerson(const Tperson &p);
    void btnSaveClick();
    bool showStored() override;
};
