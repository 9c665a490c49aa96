#pragma once

#include "data/datam.h"

#include <QDialog>
#include <QList>
#include <QString>

class QPushButton;
class QTreeWidget;

// The user's own Owners.ini, where earlier versions saved the options.
QString UserOwnerOptionsFile();

// The owner details the issued documents print, chosen per kind of owner, for the whole
// installation (every clerk's documents).
class TfrmOwnerIniF : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmOwnerIniF(QWidget *parent = nullptr);

    QTreeWidget *tree = nullptr;
    QPushButton *btnSave = nullptr;
    QPushButton *btnExit = nullptr;

    // The options as the check boxes stand.
    QList<TRegSetting> checkedOptions() const;

private:
    void btnSaveClick();

    QList<TRegSetting> m_options;
};
