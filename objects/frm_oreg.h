#pragma once

#include "owner_store.h"

#include <QDialog>

class AddressFields;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace widgets {
class LookupCombo;
}

// Adds or edits a representative of a trader owner.
class TfrmAddOregF : public QDialog
{
    Q_OBJECT
public:
    TfrmAddOregF(int oregId, int ownerId, QWidget *parent = nullptr);

    QLineEdit *edEgn = nullptr;
    QComboBox *cbIsAlien = nullptr;
    QLineEdit *edName = nullptr;
    widgets::LookupCombo *cbKindPerson = nullptr;
    AddressFields *address = nullptr;
    QLineEdit *edNum = nullptr;
    QLineEdit *edEmail = nullptr;
    QPushButton *btnSave = nullptr;
    QPushButton *btnExit = nullptr;

    // Reads the id from the held record, so the answer is whatever m_record carries at the time of
    // the call.
    int savedId() const { return m_record.id; }

private:
    void edEgnExit();
    void btnSaveClick();
    // The representative as stored now into the fields; false when he is gone.
    bool showStored(int oregId);

    OwnerStore m_store;
    OregRecord m_record;
};
