#pragma once

#include "kinds_store.h"

#include <QDialog>

class QComboBox;
class QTreeWidget;

// The code tables that come with the database and are only shown.
class TfrmMoreTypsF : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmMoreTypsF(QWidget *parent = nullptr);

    QComboBox *cbKind = nullptr;
    QTreeWidget *LV = nullptr;

private:
    void cbKindChange(int index);

    KindsStore m_store;
};
