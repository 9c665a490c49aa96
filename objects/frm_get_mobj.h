#pragma once

#include "object_search.h"
#include "object_store.h"

#include "ui/register_form.h"

class QAction;
class QLabel;
class WrappingToolBar;
class QToolButton;

// Tells the clerk what keeps the object in the register; false when nothing does.
bool ShowMobjInUse(MobjInUse use);

// The objects register: browsing from the main menu and the picker of an object.
class TfrmGetMobjF : public RegisterForm
{
    Q_OBJECT
public:
    explicit TfrmGetMobjF(int preselectedId = 0, QWidget *parent = nullptr);

    // The picked object's Id (QDialog::result() is the dialog's code).
    int result() const { return pickedId(); }
    const ObjectFilter &filter() const { return m_filter; }

    QAction *sbExit = nullptr;
    QAction *sbNew = nullptr;
    QAction *sbEdit = nullptr;
    QAction *sbDelete = nullptr;
    QToolButton *sbSearch = nullptr;
    QAction *mnuSearchByObject = nullptr;
    QAction *mnuSearchByOwner = nullptr;
    QAction *mnuSearchByOperator = nullptr;
    QAction *sbFilter = nullptr;
    QAction *sbInfo = nullptr;
    QAction *sbOwners = nullptr;
    QAction *sbReport = nullptr;
    QAction *sbNotes = nullptr;
    QAction *sbOwnersText = nullptr;
    QAction *sbFooter = nullptr;
    QAction *SaveSelections = nullptr;
    QLabel *pnlFilter = nullptr;
    QLabel *lblStatus = nullptr;

    // Rebuilds the list under the current filter, ordered by the register number.
    void RefreshList() override;

private:
    void buildToolbar(WrappingToolBar *bar);
    QString currentText(const QString &field) const;

    void sbNewClick();
    void sbEditClick();
    void sbDeleteClick();
    void locateFoundObject(std::optional<int> id);
    void sbFilterClick();
    void sbInfoClick();
    void sbOwnersClick();
    void sbReportClick();
    void sbNotesClick();
    void sbOwnersTextClick();
    void gridRowChanged(int row);

    ObjectStore m_store;
    ObjectFilter m_filter;
};
