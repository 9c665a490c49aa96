#pragma once

#include "oman_ui.h"
#include "operator_store.h"

#include <QDialog>
#include <QHash>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace grid {
class GridView;
}
namespace oman {
class AddressLists;
}
namespace widgets {
class LookupCombo;
}

// The managers and representatives of one operator; also the picker of one of them.
class TfrmManPerOmanF : public QDialog
{
    Q_OBJECT
public:
    TfrmManPerOmanF(int omanId, const QString &caption, int managerId, QWidget *parent = nullptr);
    ~TfrmManPerOmanF() override;

    // The chosen manager's Id once confirmed by a double click.
    int result() const { return m_result; }
    // The shown value of a detail under the grid, by its result column.
    QString detailText(const QString &field) const;

    QLabel *pnlCaption = nullptr;
    QAction *sbExit = nullptr;
    QAction *sbNew = nullptr;
    QAction *sbEdit = nullptr;
    QAction *sbDelete = nullptr;
    grid::GridView *grid = nullptr;

    void RefreshList();

protected:
    void done(int r) override;

private:
    int currentId() const;
    void showDetails();
    void sbNewClick();
    void sbEditClick();
    void sbDeleteClick();
    void gridRowActivated(int row);

    OperatorStore m_store;
    int m_omanId;
    int m_result = 0;
    oman::GridDetails m_details;
};

// Adds or edits a manager or representative of an operator.
class TfrmAddManF : public QDialog
{
    Q_OBJECT
public:
    TfrmAddManF(int managerId, int omanId, QWidget *parent = nullptr);

    int savedId() const { return m_record.id; }

    QLineEdit *edEgn = nullptr;
    QComboBox *cbIsAlien = nullptr;
    QLineEdit *edName = nullptr;
    widgets::LookupCombo *cbKindPerson = nullptr;
    oman::AddressLists *address = nullptr;
    QLineEdit *edAddr = nullptr;
    QLineEdit *edPkod = nullptr;
    QLineEdit *edPhone = nullptr;
    QLineEdit *edFax = nullptr;
    QLineEdit *edEmail = nullptr;
    QPushButton *btnSave = nullptr;
    QPushButton *btnExit = nullptr;

private:
    void edEgnExit();
    void btnSaveClick();
    bool egnRefused(const QString &egn) const;
    // The manager as stored now into the fields; false when he is gone.
    bool showStored(int managerId, int omanId);

    OperatorStore m_store;
    ManagerRecord m_record;
};
