#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class QFormLayout;
class QLabel;
class QWidget;

namespace fb {
class Database;
}
namespace widgets {
class LookupCombo;
}

// Region and settlement of an address: the settlements of the chosen region, with the chosen
// settlement's prefix beside them; no region, no settlements.
class SettlementChoice : public QObject
{
    Q_OBJECT
public:
    // The statements that fill the two lists; each form keeps its own order and shown columns.
    struct Statements
    {
        QString regions;
        QString settlements;           // the settlements of the region bound to regionParameter
        QString regionParameter;
        QStringList settlementColumns; // the name, then the prefix, then any more
    };

    SettlementChoice(QFormLayout *form, QWidget *parent, const QString &regionCaption, const QString &nasmeCaption,
                     Statements statements);

    void load(fb::Database &db);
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
    void showPrefix();

    Statements m_statements;
    fb::Database *m_db = nullptr;
};
