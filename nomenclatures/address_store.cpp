/*
 * Reads and maintains regions, municipalities, settlements and streets, and refuses to delete a
 * settlement or street that other registers still refer to. Field tables map columns to records,
 * and the store's methods run them or the SQL constants, each in a read or write scope of its own.
 * The usage checks take the caller's transaction, so the same check serves both a plain question
 * and the delete that depends on it.
 */
#include "address_store.h"

#include "address_tables.h"

// The columns of a settlement (EKNM); its code is its key.
const fb::FieldTable<SettlementRecord> &settlementFields()
{
    using namespace fb;
    using R = SettlementRecord;
    // The code is marked Read | Insert: it is written with a new settlement and left alone by an
    // update, since it is the key other registers keep.
    static const FieldTable<R> table(QStringLiteral("Eknm"), QStringLiteral("NASMECODE"),
                                     {textField("NASMECODE", &R::code, false, Read | Insert),
                                      textField("COBL", &R::cObl, false),
                                      textField("COBS", &R::cObs, false),
                                      textField("NASMENAME", &R::name, false),
                                      textField("NASMEPREFIX", &R::prefix, false),
                                      textField("NASMEALLNAME", &R::allName, false),
                                      versionField(&R::version)});
    return table;
}

const fb::FieldTable<RegionRecord> &regionFields()
{
    using namespace fb;
    using R = RegionRecord;
    // Without a version field, unlike settlements and streets; the store only reads regions.
    static const FieldTable<R> table(QStringLiteral("Regions"), QStringLiteral("REGIONCODE"),
                                     {textField("REGIONCODE", &R::code, false, Read | Insert),
                                      textField("REGIONNAME", &R::name, false)});
    return table;
}

namespace {

const QString kRegions = QStringLiteral("Select * from Regions Order by RegionName");
const QString kMunicipalities = QStringLiteral("Select * from Obst Where cObl=:pObl");
const QString kMunicipalitiesByName = QStringLiteral("Select * from Obst Where cObl=:pObl Order by NasmeName");
// Each "_" in LIKE stands for one character, so only codes of exactly five characters are listed.
// RDB$RECORD_VERSION is named because Eknm.* does not include it and the record needs it. The
// order is a separate text so that filters can be put between the two.
const QString kSettlementsBase =
    QStringLiteral("Select Eknm.*, RDB$RECORD_VERSION from Eknm Where NasmeCode like '_____'");
const QString kSettlementsOrder = QStringLiteral(" Order by NasmeName");
const QString kDeleteSettlement = QStringLiteral("Delete from Eknm where NasmeCode=:pNasmeCode");

const QString kStreets = QStringLiteral("Select Streets.*, RDB$RECORD_VERSION from Streets Order by StreetName");
const QString kDeleteStreet = QStringLiteral("Delete from Streets Where Id=:pId");
// One row is enough to prove a use, so the search stops at the first.
const QString kStreetUsers = QStringLiteral("Select first 1 Id from Mobj where Addr_StreatCode=:pId");

// The registers that keep a settlement code, with the words the refusal uses.
struct SettlementUse
{
    // The words are UTF-8 bytes and must be read with fromUtf8.
    const char *sql;
    const char *what;
};
// Each statement must name its parameter pCode, as settlementUsersIn binds that name in all of
// them. A further register that keeps settlement codes needs a row here, or a delete would not
// notice it.
const SettlementUse kSettlementUses[] = {
    {"Select first 1 1 from Cfg where NasmeCode=:pCode", "данни за общината"},
    {"Select first 1 1 from Mobj where NasmeCode=:pCode", "обекти"},
    {"Select first 1 1 from OOwners where ONasme=:pCode", "собственици на обекти"},
    {"Select first 1 1 from OReg where NasmeCode=:pCode", "представители на собственици"},
    {"Select first 1 1 from OManagers where ONasme=:pCode", "стопански субекти"},
    {"Select first 1 1 from Manager where NasmeCode=:pCode", "управители и представители"},
};


const fb::FieldTable<StreetRecord> &streetFields()
{
    using namespace fb;
    using R = StreetRecord;
    // ID is marked Read, so neither an insert nor an update writes it from the record; insertRow
    // returns the new one.
    static const FieldTable<R> table(QStringLiteral("Streets"), QStringLiteral("ID"),
                                     {intField("ID", &R::id, 0, Read),
                                      textField("PREFIX", &R::prefix, false),
                                      textField("STREETNAME", &R::name, false),
                                      textField("STREETALLNAME", &R::allName, false),
                                      versionField(&R::version)});
    return table;
}

// Gives the words of each register that has the code, in the order of the table. An empty list
// means that none of them uses it. The caller supplies the transaction, so a delete can follow in
// the same one.
QStringList settlementUsersIn(fb::Transaction &tr, const QString &code)
{
    QStringList out;
    for (const SettlementUse &use : kSettlementUses) {
        fb::Query q(tr, use.sql);
        q.bind(QStringLiteral("pCode"), code);
        if (q.execFirst())
            out << QString::fromUtf8(use.what);
    }
    return out;
}

// True when at least one object in Mobj has the street as its address.
bool streetInUseIn(fb::Transaction &tr, int id)
{
    fb::Query q(tr, kStreetUsers);
    q.bind(QStringLiteral("pId"), id);
    return q.execFirst();
}

} // namespace

// Gathers SQL texts of the store, among them those the settlement and street tables build and the
// usage checks. A new constant must be added by hand.
QStringList AddressStore::statements()
{
    QStringList out{kRegions, kMunicipalities, kMunicipalitiesByName, kSettlementsBase + kSettlementsOrder,
                    kSettlementsBase + QStringLiteral(" and cObl=:pObl and cObs=:pObs") + kSettlementsOrder,
                    kDeleteSettlement, kStreets, kDeleteStreet, kStreetUsers};
    out << settlementFields().statements() << streetFields().statements();
    for (const SettlementUse &use : kSettlementUses)
        out << QString::fromUtf8(use.sql);
    return out;
}

// Joined without a blank: "с." and "Име" give "с.Име".
QString SettlementFullName(const QString &prefix, const QString &name)
{
    return prefix.trimmed() + name.trimmed();
}

// Unlike a settlement, a street has a blank after its prefix: "ул." and "Име" give "ул. Име", or
// "ул. "Име"" when quoted. The quotes go round the trimmed name, not round the prefix.
QString StreetFullName(const QString &prefix, const QString &name, bool quoted)
{
    const QString n = name.trimmed();
    return prefix.trimmed() + QLatin1Char(' ') + (quoted ? QLatin1Char('"') + n + QLatin1Char('"') : n);
}

AddressStore::AddressStore(fb::Database &db) : m_db(db) {}

QList<RegionRecord> AddressStore::regions()
{
    fb::ReadScope tr(m_db);
    QList<RegionRecord> out;
    fb::Query q(tr, kRegions);
    q.exec();
    while (q.next())
        out.append(regionFields().recordOf(q));
    return out;
}

// Without byName the statement has no Order by, so callers must not rely on the order of the rows.
QList<MunicipalityRecord> AddressStore::municipalities(const QString &region, bool byName)
{
    fb::ReadScope tr(m_db);
    QList<MunicipalityRecord> out;
    fb::Query q(tr, byName ? kMunicipalitiesByName : kMunicipalities);
    q.bind(QStringLiteral("pObl"), region);
    q.exec();
    while (q.next())
        out.append({q.str(QStringLiteral("NASMECODE")), q.str(QStringLiteral("COBL")), q.str(QStringLiteral("COBS")),
                    q.str(QStringLiteral("NASMENAME"))});
    return out;
}

// Both codes are optional, but cObs counts only together with a region. With region empty and cObs
// "01" the whole list comes back; with both given, both filters apply.
QList<SettlementRecord> AddressStore::settlements(const QString &region, const QString &cObs)
{
    fb::ReadScope tr(m_db);
    // The filters are appended as bound parameters, never as the typed text.
    QString sql = kSettlementsBase;
    if (!region.isEmpty())
        sql += QStringLiteral(" and cObl=:pObl");
    if (!region.isEmpty() && !cObs.isEmpty())
        sql += QStringLiteral(" and cObs=:pObs");
    sql += kSettlementsOrder;
    fb::Query q(tr, sql);
    // The conditions must stay the same as those that built the text, so that each marker in it
    // gets its value and no value is bound without a marker.
    if (!region.isEmpty())
        q.bind(QStringLiteral("pObl"), region);
    if (!region.isEmpty() && !cObs.isEmpty())
        q.bind(QStringLiteral("pObs"), cObs);
    QList<SettlementRecord> out;
    q.exec();
    while (q.next())
        out.append(settlementFields().recordOf(q));
    return out;
}

// Looks the code up by key, without the five-character pattern of settlements(), so a code of
// another length is found too. An unknown code gives an empty list.
QList<SettlementRecord> AddressStore::settlementsWithCode(const QString &code)
{
    fb::ReadScope tr(m_db);
    fb::Query q(tr, settlementFields().selectByKey());
    q.bind(settlementFields().key(), code);
    QList<SettlementRecord> out;
    q.exec();
    while (q.next())
        out.append(settlementFields().recordOf(q));
    return out;
}

// The code comes from the record, unlike a street's id, so there is no new key to hand back.
void AddressStore::insertSettlement(const SettlementRecord &s)
{
    fb::inWriteScope(m_db, [&](fb::Transaction &tr) { settlementFields().insertRow(tr, s); });
}

// s.code finds the row and is not written, so a settlement cannot be given another code this way.
// s must also carry the version it was read with.
void AddressStore::updateSettlement(const SettlementRecord &s)
{
    fb::inWriteScope(m_db, [&](fb::Transaction &tr) { settlementFields().updateRow(tr, s, s.code); });
}

// For asking beforehand. The answer may be out of date by the time of a delete, which is why
// deleteSettlement checks again.
QStringList AddressStore::settlementUsers(const QString &code)
{
    fb::ReadScope tr(m_db);
    return settlementUsersIn(tr, code);
}

// An empty list means nothing stood in the way and the delete was run; otherwise nothing was
// deleted and the list names the registers that use the code. A code with no row also gives an
// empty list.
QStringList AddressStore::deleteSettlement(const QString &code)
{
    // The check and the delete share one transaction, so what it saw is what it deletes.
    return fb::inWriteScope(m_db, [&](fb::Transaction &tr) {
        const QStringList users = settlementUsersIn(tr, code);
        if (users.isEmpty()) {
            fb::Query q(tr, kDeleteSettlement);
            q.bind(QStringLiteral("pNasmeCode"), code);
            q.exec();
        }
        return users;
    });
}

QList<StreetRecord> AddressStore::streets()
{
    fb::ReadScope tr(m_db);
    QList<StreetRecord> out;
    fb::Query q(tr, kStreets);
    q.exec();
    while (q.next())
        out.append(streetFields().recordOf(q));
    return out;
}

// Fills out with the street of that id, its version included, as updateStreet needs it.
bool AddressStore::street(int id, StreetRecord &out)
{
    fb::ReadScope tr(m_db);
    return streetFields().readRow(tr, id, out);
}

// Returns the id the database gave the new street.
int AddressStore::insertStreet(const StreetRecord &s)
{
    return fb::inWriteScope(m_db, [&](fb::Transaction &tr) { return streetFields().insertRow(tr, s).toInt(); });
}

// Stores the whole list in one write scope, with one query bound anew for each street. The new ids
// are not handed back, and an empty list writes nothing.
void AddressStore::insertStreets(const QList<StreetRecord> &streets)
{
    fb::inWriteScope(m_db, [&](fb::Transaction &tr) {
        fb::Query q(tr, streetFields().insert());
        for (const StreetRecord &s : streets) {
            streetFields().bind(q, s, fb::Insert);
            q.execFirst();
            // Ends this row's result before the next street is bound to the same query.
            q.close();
        }
    });
}

// s should come from street() or streets() with its fields changed, so that its id and version
// belong to the same row.
void AddressStore::updateStreet(const StreetRecord &s)
{
    fb::inWriteScope(m_db, [&](fb::Transaction &tr) { streetFields().updateRow(tr, s, s.id); });
}

// Opens a read scope for a single question; deleteStreet does not rely on an earlier answer from
// here.
bool AddressStore::streetInUse(int id)
{
    fb::ReadScope tr(m_db);
    return streetInUseIn(tr, id);
}

// False when an object still has the street, and then nothing is deleted. True means the delete
// was run, even if no street had that id.
bool AddressStore::deleteStreet(int id)
{
    return fb::inWriteScope(m_db, [&](fb::Transaction &tr) {
        if (streetInUseIn(tr, id)) // seen and deleted in the one transaction
            return false;
        fb::Query q(tr, kDeleteStreet);
        q.bind(QStringLiteral("pId"), id);
        q.exec();
        return true;
    });
}
