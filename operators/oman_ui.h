#pragma once

#include "ui/form_pieces.h"

#include <QList>
#include <QObject>
#include <QString>

class QFormLayout;
class QLabel;
class QLineEdit;
class QWidget;

namespace fb {
class Transaction;
}
namespace widgets {
class LookupCombo;
}

// Pieces shared by the operator and manager forms.
namespace oman {

// Region and settlement of an address: the settlements of the chosen region,
// with the chosen settlement's prefix beside them; no region, no settlements.
class AddressLists : public QObject
{
    Q_OBJECT
public:
    AddressLists(QFormLayout *form, QWidget *parent, const QString &regionCaption, const QString &nasmeCaption);

    void load(fb::Transaction &tr);
    // The region (with its settlements) and the settlement, where they are in the lists.
    void choose(const QString &region, const QString &nasme);
    // The administration's region and settlement.
    void chooseDefaults();

    QString region() const;
    QString nasme() const;

    widgets::LookupCombo *cbRegion = nullptr;
    widgets::LookupCombo *cbNasme = nullptr;
    QLabel *lblPrefix = nullptr;

private:
    void loadSettlements();

    fb::Transaction *m_tr = nullptr;
};

// A postal code of up to four digits; 0 when empty.
int postalCode(const QLineEdit *edit);

// One check of a form's OK handler.
struct FieldCheck
{
    bool failed;
    const char *message;
    QWidget *field;
};
// Shows the first failure as an error box and focuses its field; true when all pass.
bool passes(const QList<FieldCheck> &checks);

} // namespace oman
