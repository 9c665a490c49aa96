#pragma once

#include "object_search.h"
#include "object_store.h"

#include <QDialog>

#include <optional>

class QAction;
class QLabel;
class QToolButton;

namespace grid {
class GridView;
}

// The objects register: browsing from the main menu and the picker of an object.
class TfrmGetMobjF : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmGetMobjF(int preselectedId = 0, QWidget *parent = nullptr);
    ~TfrmGetMobjF() override;

    int result() const { return m_result; }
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
    QLabel *StatusBar1 = nullptr;
    grid::GridView *grid = nullptr;

    // Rebuilds the list under the current filter, ordered by the register number.
    void RefreshList();

protected:
    void done(int r) override;

private:
    void buildToolbar(class QToolBar *bar);
    bool hasCurrentRow() const;
    int currentId() const;
    QString currentText(const QString &field) const;
    void relocate(int id);

    void sbNewClick();
    void sbEditClick();
    void sbDeleteClick();
    void locateFound(std::optional<int> id);
    void sbFilterClick();
    void sbInfoClick();
    void sbOwnersClick();
    void sbReportClick();
    void sbNotesClick();
    void sbOwnersTextClick();
    void SaveSelectionsClick();
    void gridRowActivated(int row);
    void gridRowChanged(int row);

    ObjectStore m_store;
    ObjectFilter m_filter;
    int m_result = 0;
};
