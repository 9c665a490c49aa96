#pragma once

#include <QDialog>
#include <QList>
#include <QPair>
#include <QString>

class QTreeWidget;
class QTreeWidgetItem;

// A group of named values shown as a tree ("Информация"). Values can be typed over
// for the moment (red once changed); nothing is written anywhere.
class TfrmVTPropEdit : public QDialog
{
    Q_OBJECT
public:
    using Values = QList<QPair<QString, QString>>;
    TfrmVTPropEdit(const QString &group, const Values &values, QWidget *parent = nullptr);

    QTreeWidget *tree = nullptr;

private:
    void itemChanged(QTreeWidgetItem *item, int column);
};

void ShowProperties(const QString &group, const TfrmVTPropEdit::Values &values, QWidget *parent);
