#pragma once

#include "owner_store.h"

#include <QDialog>
#include <QList>
#include <QPair>
#include <QVariantHash>

class QAction;
class QLabel;
class QPushButton;
class QVBoxLayout;
class WrappingToolBar;

namespace grid {
class GridView;
}

// What the owners of an object and the representatives of an owner share: a toolbar over a
// caption over a grid keyed by RID and the current row's details below; the grid's read
// transaction ends with its rows on closing.
class OwnerListForm : public QDialog
{
    Q_OBJECT
public:
    ~OwnerListForm() override;

    QLabel *lblDetails = nullptr;
    grid::GridView *grid = nullptr;

protected:
    OwnerListForm(const QString &title, const QString &caption, QWidget *parent);
    void done(int r) override;
    // Reads the list again from the statement (in a new read transaction of the grid's).
    void reopen(const char *sql, const QVariantHash &parameters);
    // The details of a row, a line each: a caption and the field's value, or a caption alone
    // where the field is null.
    void showDetailLines(int row, const QList<QPair<const char *, const char *>> &lines);

    QVBoxLayout *m_layout = nullptr;
    WrappingToolBar *m_bar = nullptr;
    QLabel *m_caption = nullptr;
    OwnerStore m_store;
};

// The owners of one object.
class TfrmObjOwnersF : public OwnerListForm
{
    Q_OBJECT
public:
    TfrmObjOwnersF(int mobjId, const QString &description, QWidget *parent = nullptr);

    QAction *sbExit = nullptr;
    QAction *sbNew = nullptr;
    QAction *sbEdit = nullptr;
    QAction *sbDelete = nullptr;
    QAction *sbPrint = nullptr;
    QAction *sbFooter = nullptr;
    QPushButton *btnOreg = nullptr;
    QLabel *pnlDescription = nullptr;

    void RefreshList();

private:
    int currentOwnerId() const;
    int currentKind() const;
    void relocate(const QVariant &key);
    void showDetails(int row);
    void sbNewClick();
    void sbEditClick();
    void sbDeleteClick();
    void sbPrintClick();
    void btnOregClick();

    int m_mobjId;
    QString m_description;
};

// The representatives of a trader owner; the picker of one of them.
class TfrmOregPerOwnersF : public OwnerListForm
{
    Q_OBJECT
public:
    TfrmOregPerOwnersF(int ownerId, const QString &caption, QWidget *parent = nullptr);

    int result() const { return m_result; }

    QAction *sbExit = nullptr;
    QAction *sbNew = nullptr;
    QAction *sbEdit = nullptr;
    QAction *sbDelete = nullptr;

    void RefreshList();

private:
    void showDetails(int row);
    void sbNewClick();
    void sbEditClick();
    void sbDeleteClick();

    int m_ownerId;
    int m_result = 0;
};
