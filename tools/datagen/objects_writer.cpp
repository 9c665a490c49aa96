/*
 * Fills four linked tables in one pass over the objects: the object's own row, then for each owner
 * an owner row, a link row and sometimes a representative's row. Object keys follow the loop,
 * while owner and representative keys come from counters that run on across objects, so rows can
 * refer to each other without asking the database. Values come from the party factory and the
 * random source, so an added or moved draw shifts the values after it. A short record per object,
 * naming its operator and first owner, goes back to the caller.
 */
#include "objects_writer.h"

#include "party_factory.h"
#include "random_source.h"
#include "table_writer.h"

#include <cmath>

namespace {

struct WorkingHours
{
    const char *am;
    const char *pm;
};
constexpr WorkingHours kShopHours[] = {{"08:00-13:00", "13:00-20:00"}, {"09:00-13:00", "14:00-19:00"},
                                       {"07:30-12:00", "12:00-21:00"}};
// The second half may end after midnight, as in "15:00-02:00". The hours are stored as text and
// are not compared or subtracted here.
constexpr WorkingHours kPlaceHours[] = {{"10:00-15:00", "15:00-23:00"}, {"08:00-12:00", "12:00-24:00"},
                                        {"11:00-15:00", "15:00-02:00"}};
constexpr WorkingHours kAllDay = {"00:00-12:00", "12:00-24:00"};

// Turns empty text into an invalid QVariant, so that a missing part is passed on as no value
// instead of an empty string.
QVariant orNull(const QString &s)
{
    return s.isEmpty() ? QVariant() : QVariant(s);
}

double round2(double x)
{
    return std::round(x * 100.0) / 100.0;
}

} // namespace

ObjectsWriter::ObjectsWriter(BatchCommit &batch, const PartyFactory &parties, const QList<ObjectKindRow> &kinds,
                             QDate from, QDate until)
    : m_batch(batch)
    , m_parties(parties)
    , m_kinds(kinds)
    , m_from(from)
    , m_until(until)
{
}

// Both ends of the period can come up: from 1 to 3 January daysTo gives 2, and below(3) then adds
// 0, 1 or 2 days. The end must not lie before the start. The result is day-first text, so sorting
// it does not sort by date.
QString ObjectsWriter::dateText(RandomSource &rng) const
{
    return m_from.addDays(rng.below(int(m_from.daysTo(m_until)) + 1)).toString(QStringLiteral("dd.MM.yyyy"));
}

// operatorCount must be at least 1 and match the count given to OperatorsWriter, because operators
// are referred to by number alone. The facts of object n stand at index n - 1 of the result.
QList<ObjectFacts> ObjectsWriter::write(RandomSource &rng, int count, int operatorCount)
{
    // The insert calls give their values by position, so a column added or moved in one of these
    // lists needs the same change in the matching insert.
    TableWriter objects(m_batch, QStringLiteral("MOBJ"),
                        {QStringLiteral("ID"), QStringLiteral("VID"), QStringLiteral("NAME"), QStringLiteral("REGIONCODE"),
                         QStringLiteral("NASMECODE"), QStringLiteral("ADDR_COMMON"), QStringLiteral("ADDR_STREATCODE"),
                         QStringLiteral("ADDR_NUM"), QStringLiteral("PHONE"), QStringLiteral("WORKTIME_AM"),
                         QStringLiteral("WORKTIME_PM"), QStringLiteral("NUM_ROOMS"), QStringLiteral("AREA_COMMON"),
                         QStringLiteral("AREA_SALES"), QStringLiteral("AREA_STORE"), QStringLiteral("HASTOILET"),
                         QStringLiteral("ACTIVITY_SHORT"), QStringLiteral("ACTIVITY"), QStringLiteral("DIRECTOR_NAME"),
                         QStringLiteral("DIRECTOR_EGN"), QStringLiteral("SNUM"), QStringLiteral("SDATE"),
                         QStringLiteral("SPROBJNUM"), QStringLiteral("SPROBJDATE"), QStringLiteral("CATEGORY"),
                         QStringLiteral("NOTES")});
    TableWriter owners(m_batch, QStringLiteral("OOWNERS"),
                       {QStringLiteral("ID"), QStringLiteral("MOBJID"), QStringLiteral("OKIND"), QStringLiteral("ONAME"),
                        QStringLiteral("OREGION"), QStringLiteral("ONASME"), QStringLiteral("OADDR"),
                        QStringLiteral("OKINDSUBOWNER"), QStringLiteral("EGN"), QStringLiteral("POSTALCODE"),
                        QStringLiteral("PHONE"), QStringLiteral("FAX"), QStringLiteral("RIND"), QStringLiteral("ORVID"),
                        QStringLiteral("OFDELO"), QStringLiteral("OBULSTAT"), QStringLiteral("ODNOM"),
                        QStringLiteral("OCOURTREG")});
    TableWriter links(m_batch, QStringLiteral("OBJOWNERS"),
                      {QStringLiteral("ID"), QStringLiteral("MOBJID"), QStringLiteral("OOWNERSID")});
    TableWriter representatives(
        m_batch, QStringLiteral("OREG"),
        {QStringLiteral("ID"), QStringLiteral("MOBJID"), QStringLiteral("OWNERS_ID"), QStringLiteral("ONAME"),
         QStringLiteral("EGN"), QStringLiteral("REGIONCODE"), QStringLiteral("NASMECODE"), QStringLiteral("ADDR_STREET"),
         QStringLiteral("ADDR_NUM"), QStringLiteral("POSTALCODE"), QStringLiteral("PHONE"), QStringLiteral("FAX"),
         QStringLiteral("EMAIL"), QStringLiteral("KINDPERSON"), QStringLiteral("STAT"), QStringLiteral("RIND"),
         QStringLiteral("ISALIEN")});

    // A few chains run many objects each; most traders run one or two.
    const int chains = qMax(1, operatorCount / 100);
    QList<ObjectFacts> facts;
    facts.reserve(count);
    // The last keys given out. Both are raised before use, so the first owner and the first
    // representative get 1.
    int ownerId = 0;
    int oregId = 0;
    for (int id = 1; id <= count; ++id) {
        const ObjectKindRow &kindRow = rng.pick(m_kinds);
        const namebook::ObjectKind &kind = kindRow.kind;
        const Settlement &place = m_parties.places().objectPlace(rng);
        const AddressData a = m_parties.address(rng, place);
        // Size alone makes a kind a shop. It then gets shop hours and no category, unless its name
        // marks it as lodging.
        const bool shop = kind.rooms <= 2;
        const bool lodging = kind.name.contains(QStringLiteral("Хотел")) || kind.name.contains(QStringLiteral("Къща"));
        // Round-the-clock names and lodging are tested first, so a small guest house does not fall
        // into the shop hours.
        const WorkingHours hours = kind.name.startsWith(QStringLiteral("Денонощ")) || lodging
                                       ? kAllDay
                                       : (shop ? kShopHours[rng.below(3)] : kPlaceHours[rng.below(3)]);
        // The factor runs from 0.5 to 1.8, so a kind of typically 100 square metres gets between
        // 50 and 180.
        const double area = round2(kind.area * (0.5 + 1.3 * rng.uniform()));
        // The factor runs from 0.5 to 1.5: 40 typical rooms become 20 to 60. A kind listed with 0
        // rooms still gets 1.
        const int rooms = qMax(1, int(std::lround(kind.rooms * (0.5 + rng.uniform()))));
        // Stays 0 for shops and for about 30% of the other places. weighted() returns an index
        // from 0, hence the 1 added: lodging gets 1 to 5, the rest 1 to 3.
        int category = 0;
        if (lodging)
            category = 1 + rng.weighted({10, 30, 35, 18, 7});
        else if (!shop && rng.chance(0.7))
            category = 1 + rng.weighted({35, 45, 20});
        const bool director = rng.chance(0.7);
        // Drawn even when the director is left out, so this step does not make the later draws
        // depend on that choice.
        const PersonData boss = m_parties.person(rng, 0.0);
        const QString name = namebook::objectName(rng, kind).left(80);

        ObjectFacts f;
        f.vid = kindRow.id;
        f.area = area;
        // Chain operators have the lowest keys. With 1500 operators there are 15 chains: they get
        // 15% of the objects directly and about 1% of the remaining 85% by the general draw.
        f.operatorId = rng.chance(0.15) ? 1 + rng.below(chains) : 1 + rng.below(operatorCount);
        // The common address is filled only for a block address. The street column needs a key,
        // which AddressData does not carry, so a street is drawn for it separately. Sales take 55
        // to 80% of the area and storage 5 to 20%, so before rounding the two together do not
        // exceed the total.
        objects.insert({id, kindRow.id, name, place.region, place.code, orNull(a.quarter.isEmpty() ? QString() : a.line(50)),
                        m_parties.places().street(rng).id, a.number, QString(), QString::fromLatin1(hours.am),
                        QString::fromLatin1(hours.pm), rooms, area, round2(area * (0.55 + 0.25 * rng.uniform())),
                        round2(area * (0.05 + 0.15 * rng.uniform())), rng.chance(0.85) ? 1 : 0, kind.activity.left(100),
                        rng.chance(0.2) ? QVariant(kind.activity + QStringLiteral(". ") + name) : QVariant(),
                        director ? QVariant(boss.name.left(35)) : QVariant(), director ? QVariant(boss.egn) : QVariant(),
                        rng.chance(0.8) ? QVariant(QStringLiteral("РЗИ-%1").arg(rng.between(100, 99999))) : QVariant(),
                        dateText(rng),
                        rng.chance(0.5) ? QVariant(QStringLiteral("С-%1").arg(rng.between(1, 9999))) : QVariant(),
                        dateText(rng), category,
                        rng.chance(0.03) ? QVariant(QStringLiteral("Обектът е проверен на място.")) : QVariant()});

        const int ownerCount = 1 + rng.weighted({85, 12, 3});
        for (int o = 0; o < ownerCount; ++o) {
            const double r = rng.uniform();
            // About 55% of owners are local persons (0), 43% firms (1) and 2% foreigners (2).
            const int okind = r < 0.55 ? 0 : (r < 0.98 ? 1 : 2);
            const Settlement &home = m_parties.places().residence(rng);
            const AddressData ha = m_parties.address(rng, home);
            const QVariant postal = home.postalCode > 0 ? QVariant(home.postalCode) : QVariant(0);
            ++ownerId;
            if (okind == 1) {
                const FirmData firm = m_parties.firm(rng);
                owners.insert({ownerId, id, okind, firm.name, home.region, home.code, ha.line(50), 0, QVariant(), postal,
                               m_parties.phone(rng), QVariant(), 1, firm.legalForm, orNull(firm.companyFile),
                               firm.bulstat, firm.taxNumber, firm.court});
            } else {
                // The kind is already settled, so the foreign share is forced to 1 or 0 to keep
                // the name and number in line with it.
                const PersonData p = m_parties.person(rng, okind == 2 ? 1.0 : 0.0);
                owners.insert({ownerId, id, okind, p.name, home.region, home.code, ha.line(50), 0, p.egn, postal,
                               m_parties.phone(rng), QVariant(), 1, 0, QVariant(), QVariant(), QVariant(), QVariant()});
            }
            // An owner row belongs to one object only, so the owner's key can serve as the link's
            // key too.
            links.insert({ownerId, id, ownerId});
            // 0 stands for no representative and is passed on as such in the facts.
            int representative = 0;
            if (rng.chance(okind == 1 ? 0.45 : 0.12)) {
                const PersonData p = m_parties.person(rng, 0.01);
                const Settlement &rh = m_parties.places().residence(rng);
                const AddressData ra = m_parties.address(rng, rh);
                representative = ++oregId;
                representatives.insert({representative, id, ownerId, p.name, p.egn, rh.region, rh.code,
                                        ra.street.left(50), ra.number, rh.postalCode, m_parties.phone(rng), QVariant(),
                                        QVariant(), 7, 0, 1, p.foreign ? 1 : 0});
            }
            // Further owners exist only in the tables; the facts name the first one and his
            // representative.
            if (o == 0) {
                f.ownerId = ownerId;
                f.oregId = representative;
            }
        }
        facts.append(f);
    }
    return facts;
}
