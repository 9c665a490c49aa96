#pragma once

#include "address_store.h"

#include "db/query.h"
#include "ekatte_table.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

// What the import did with the rows of one table.
struct EkatteCounts
{
    int added = 0;
    int changed = 0;
    int unchanged = 0;
    int skipped = 0;
};

struct EkatteImportReport
{
    EkatteCounts regions;
    EkatteCounts municipalities;
    EkatteCounts settlements;
    QStringList notes; // why each skipped row was skipped

    // The report shown to the administrator at the end.
    QString text() const;
};

// Fills REGIONS and EKNM from the tables of the national classifier: regions
// ("Ek_obl"), municipalities ("Ek_obst", stored with the code of region and
// municipality, "0301") and settlements ("Ek_atte", five-digit codes, full names
// with their prefix). A row already there is updated when its data changed and
// otherwise left alone, so importing the same files again adds nothing. The whole
// import is one transaction: it is stored completely or not at all.
class EkatteImporter
{
public:
    // Imports in a write scope of its own, begun and ended by run().
    explicit EkatteImporter(fb::Database &db);

    // Called after every row: rows done, rows in all.
    std::function<void(int done, int total)> progress;

    // Any of the tables may be missing (nullptr).
    EkatteImportReport run(const EkatteTable *regions, const EkatteTable *municipalities,
                           const EkatteTable *settlements);

    // The two-digit region code of the classifier's three-letter code ("VAR" is
    // "03"); empty when unknown.
    static QString regionCodeOf(const QString &letters);

    // Every statement the import runs, for checking them against the schema.
    static QStringList statements();

private:
    void loadExisting(fb::Transaction &tr);
    void importRegions(fb::Transaction &tr, const EkatteTable &t, EkatteImportReport &report);
    void importMunicipalities(const EkatteTable &t, EkatteImportReport &report);
    void importSettlements(const EkatteTable &t, EkatteImportReport &report);
    // The classifier's code of a municipality named with its region ("VAR05").
    QString municipalityByNames(const QString &region, const QString &municipality) const;
    void storeEknm(const SettlementRecord &row, EkatteCounts &counts);
    void step();

    fb::Database &m_db;
    QHash<QString, QString> m_regionNames;   // REGIONCODE -> REGIONNAME
    QHash<QString, QString> m_regionLetters; // "VAR" -> "03"
    QHash<QString, SettlementRecord> m_eknm; // by NASMECODE
    std::unique_ptr<fb::Query> m_insertEknm;
    std::unique_ptr<fb::Query> m_updateEknm;
    int m_done = 0;
    int m_total = 0;
};
