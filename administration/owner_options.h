#pragma once

#include "data/datam.h"

#include <QDialog>
#include <QList>
#include <QString>

class QPushButton;
class QTreeWidget;

// Saves the owner-data options to the user's own copy of Owners.ini, all keys at
// once (a new file written beside it and put in its place), never the installed
// one. An empty result is success; otherwise the reason.
QString SaveOwnerOptions(const QList<TRegSetting> &options, const QString &file = {});
// The user's own copy, where the options are saved.
QString UserOwnerOptionsFile();

// The owner details the issued documents print, chosen per kind of owner.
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
