#pragma once

#include "frm_reg_oman.h"
#include "oman_ui.h"
#include "operator_store.h"

#include <QDialog>
#include <QHash>

class QAction;
class QLabel;

namespace grid {
class GridView;
}

// The operator of one issued document: his data, his managers, and the exchange
// of the document's operator.
class TfrmRegMyOManF : public OmanRegisterForm
{
    Q_OBJECT
public:
    TfrmRegMyOManF(int docId, int omanId, QWidget *parent = nullptr);

    // The operator shown (the document's, or the one it was given here).
    int omanId() const { return m_omanId; }
    QString detailText(const QString &field) const;

    QAction *sbExit = nullptr;
    QAction *sbChange = nullptr;
    QAction *sbEdit = nullptr;
    QAction *sbDelete = nullptr;
    QAction *sbSearch = nullptr;
    QAction *sbManagers = nullptr;

    void RefreshList() override;

private:
    void showDetails();
    void sbChangeClick();
    void sbEditClick();
    void sbDeleteClick();
    void sbSearchClick();
    void sbManagersClick();

    int m_docId;
    int m_omanId;
    oman::GridDetails m_details;
};
