#pragma once

#include <QDialog>

#include <functional>

class QTreeWidget;

// The settings overview: the administration's data, the users and the base
// parameters, each shown on the right and edited by a double click on the left.
class TfrmOwnerF : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmOwnerF(QWidget *parent = nullptr);

    QTreeWidget *LvMain = nullptr;
    QTreeWidget *LV = nullptr;

    // Replaceable in tests: what a double click on entries 0, 1 and 2 opens.
    std::function<void(QWidget *)> editMunicipality;
    std::function<void(QWidget *)> showUsers;
    std::function<void(QWidget *)> editBaseParameters;

    // Rebuilds the right pane for the selected entry (entry 3 leaves it).
    void RefreshRightPane();
    void LvMainDblClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void showMunicipality();
    void showUsersList();
    void showParameters();

};
