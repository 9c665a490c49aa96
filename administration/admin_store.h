#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace fb {
class Database;
}

// The administration's own row of CFG: its name, address, officials, identifiers,
// working year and how names are typed.
struct CfgRecord
{
    int id = 0;
    QString owner, regionCode, nasmeCode, addr, department, manager, person, dnom, bulstat, tel, pkod;
    int nyear = 0; // 0: none
    int namesInUpperCase = 0;
    qint64 version = 0; // the row's, as read
};

// The optional features (the row of PROPS), 1 for on.
struct PropsRecord
{
    int hasScannedDocs = 0;
    int hasReqNeeded = 0;
    int hasRemoteLocationUsed = 0;
    int hasWeb = 0;
    int hasInternalN_in = 0;
    int webInitials = 0; // the public register shows a natural person's initials, not "физическо лице"
    qint64 version = 0;  // the row's, as read

    bool operator==(const PropsRecord &) const = default;
};

// One row of the users overview: never the password.
struct UserOverviewRow
{
    QString shortName;
    QString levelName;
    QString name;
};

// The administration's data and switches, each save one write transaction.
class AdministrationStore
{
public:
    explicit AdministrationStore(fb::Database &db);

    CfgRecord readCfg();
    // Every field of the form, the upper-case rule included, in one transaction; never
    // over another station's change since the row was read (fb::RecordChangedMeanwhile).
    void saveCfg(const CfgRecord &cfg);

    // The administration's data with region, municipality and settlement named:
    // column name (upper case) -> text.
    QList<QPair<QString, QString>> cfgOverview();
    QList<UserOverviewRow> users();

    PropsRecord readProps();
    // Never over another station's change since the row was read.
    void saveProps(const PropsRecord &props);

    static QStringList statements();

private:
    fb::Database &m_db;
};
