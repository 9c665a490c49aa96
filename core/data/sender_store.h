#pragma once

#include <QString>
#include <QStringList>

namespace fb {
class Database;
}
namespace report {
class Variables;
}

// The administration as the sender of its letters and receipts names itself.
struct Sender
{
    QString owner;      // Cfg.Owner, the municipality's name
    QString department; // Cfg.Department
    QString address;    // Cfg.Addr, the street and number
    QString postcode;   // Cfg.PKod
    QString settlement; // the full name of Cfg.NasmeCode's settlement
};

// Reads the sender from the configuration.
class SenderStore
{
public:
    explicit SenderStore(fb::Database &db);

    static QStringList statements();

    // The configuration's sender; empty fields when nothing is entered.
    Sender read();

private:
    fb::Database &m_db;
};

// The sender's lines a template prints: cOwner "Община <name>", cDepartment, cOwnerAddress
// (the street with its type once and the number), cOwnerPlace (postcode and settlement).
void setSenderVariables(report::Variables &variables, const Sender &sender);
