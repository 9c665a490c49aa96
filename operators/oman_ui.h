#pragma once

#include "nomenclatures/settlement_choice.h"
#include "ui/form_pieces.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>

class QAction;
class QBoxLayout;
class QFormLayout;
class QLabel;
class QMenuBar;
class QLineEdit;
class QWidget;

namespace grid {
class GridView;
}
namespace widgets {
class LookupCombo;
}

// Pieces shared by the operator and manager forms.
namespace oman {

// Region and settlement of an operator's or manager's address.
class AddressLists : public SettlementChoice
{
    Q_OBJECT
public:
    AddressLists(QFormLayout *form, QWidget *parent, const QString &regionCaption, const QString &nasmeCaption);
};

// The phone, fax and e-mail rows that end the address of an operator and of a manager.
struct ContactEdits
{
    QLineEdit *phone;
    QLineEdit *fax;
    QLineEdit *email;
};
ContactEdits addContactRows(QFormLayout *form, QWidget *parent);

// A postal code of up to four digits; 0 when empty.
int postalCode(const QLineEdit *edit);

// The labels under a register's grid that show fields of its current row.
class GridDetails
{
public:
    // A titled label per result column, in the order given, added below the layout's last item.
    void addTo(QBoxLayout *layout, QWidget *parent, const QList<QPair<const char *, const char *>> &fieldsAndTitles);
    // Shows the grid's current row; empty labels when there is none.
    void show(const grid::GridView *grid);
    // The shown value of a field, by its result column.
    QString text(const QString &field) const;

private:
    QHash<QString, QLabel *> m_labels;
};

// The menu both operator registers carry.
struct RegisterMenu
{
    QAction *mnuNew;
    QAction *mnuEdit;
    QAction *mnuDelete;
    QAction *mnuExit;
    QAction *mnuSearch;
    QAction *mnuManagers;
};
RegisterMenu addRegisterMenu(QMenuBar *menu);

// Finds an operator through the search and makes him the grid's current row, or says he is not there.
void locateSearchedOperator(grid::GridView *grid);

} // namespace oman
