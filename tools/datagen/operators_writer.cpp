/*
 * Writes the operators and, in the same pass, the people who manage them. A firm gets one or more
 * managers drawn separately, while a person is entered a second time as his own manager with the
 * same details. Manager keys run on across operators, so those of one operator form an unbroken
 * range, which the returned facts describe by its first key and its length.
 */
#include "operators_writer.h"

#include "party_factory.h"
#include "random_source.h"
#include "table_writer.h"

namespace {

// Roles towards the trader (T_PVID): manager, owner, partner, attorney.
constexpr int kRoles[] = {1, 3, 4, 7, 2, 5};
// Entry i is the weight of kRoles[i], so both lists must keep the same length and order. The
// weights add up to 100, which makes role 1 come up in 60% of draws and role 3 in 15%.
const QList<int> kRoleWeights = {60, 15, 12, 8, 3, 2};

QVariant orNull(const QString &s)
{
    return s.isEmpty() ? QVariant() : QVariant(s);
}

// An address without a settlement, or a settlement without a known code, gives 0 and not an empty
// value. The pointer is tested before it is followed.
QVariant postal(const AddressData &a)
{
    return a.settlement && a.settlement->postalCode > 0 ? QVariant(a.settlement->postalCode) : QVariant(0);
}

} // namespace

// The operator with key n stands at index n - 1 of the result.
QList<OperatorFacts> OperatorsWriter::write(RandomSource &rng, int count)
{
    TableWriter operators(m_batch, QStringLiteral("OMANAGERS"),
                          {QStringLiteral("ID"), QStringLiteral("ONAME"), QStringLiteral("ORVID"), QStringLiteral("OFDELO"),
                           QStringLiteral("OBULSTAT"), QStringLiteral("ODNOM"), QStringLiteral("OCOURTREG"),
                           QStringLiteral("OREGION"), QStringLiteral("ONASME"), QStringLiteral("OADDR"),
                           QStringLiteral("ADDR_JK"), QStringLiteral("ADDR_NUM"), QStringLiteral("ADDR_BLOK"),
                           QStringLiteral("ADDR_VH"), QStringLiteral("ADDR_ET"), QStringLiteral("ADDR_AP"),
                           QStringLiteral("ADDR_PKOD"), QStringLiteral("PHONE"), QStringLiteral("FAX"),
                           QStringLiteral("EMAIL"), QStringLiteral("KINDCUST")});
    TableWriter managers(m_batch, QStringLiteral("MANAGER"),
                         {QStringLiteral("ID"), QStringLiteral("MOBJID"), QStringLiteral("OMANAGERS_ID"),
                          QStringLiteral("ONAME"), QStringLiteral("EGN"), QStringLiteral("REGIONCODE"),
                          QStringLiteral("NASMECODE"), QStringLiteral("ADDR"), QStringLiteral("POSTALCODE"),
                          QStringLiteral("PHONE"), QStringLiteral("FAX"), QStringLiteral("EMAIL"),
                          QStringLiteral("KINDPERSON"), QStringLiteral("STAT"), QStringLiteral("RIND"),
                          QStringLiteral("ISALIEN")});
    QList<OperatorFacts> facts;
    facts.reserve(count);
    int managerId = 0;
    for (int id = 1; id <= count; ++id) {
        const double r = rng.uniform();
        // About 80% are firms (1), 18% local persons (0) and 2% foreigners (2).
        const int kind = r < 0.80 ? 1 : (r < 0.98 ? 0 : 2);
        const Settlement &seat = m_parties.places().residence(rng);
        const AddressData a = m_parties.address(rng, seat);
        const QString phone = m_parties.phone(rng);
        const QVariant email = rng.chance(0.4) ? QVariant(m_parties.email(rng)) : QVariant();
        // The second draw happens only for firms, because && stops at the first false operand.
        const QVariant fax = kind == 1 && rng.chance(0.15) ? QVariant(m_parties.phone(rng)) : QVariant();
        OperatorFacts f;
        // Must be read before this operator's managers are inserted, while managerId is still the
        // last key used. If the first operator has 1 manager and the second has 3, the second gets
        // first key 2 and count 3, and the third starts at 5.
        f.firstManagerId = managerId + 1;
        if (kind == 1) {
            const FirmData firm = m_parties.firm(rng);
            operators.insert({id, firm.name, firm.legalForm, orNull(firm.companyFile), firm.bulstat, firm.taxNumber,
                              firm.court, seat.region, seat.code, a.street.left(50), orNull(a.quarter), a.number,
                              orNull(a.block), orNull(a.entrance), orNull(a.floor), orNull(a.flat), postal(a), phone,
                              fax, email, kind});
            // A sole trader is managed by himself; companies by one to three people.
            const int n = firm.legalForm == 1 ? 1 : 1 + rng.weighted({70, 22, 8});
            for (int m = 0; m < n; ++m) {
                const PersonData p = m_parties.person(rng, 0.03);
                const Settlement &home = m_parties.places().residence(rng);
                const AddressData ha = m_parties.address(rng, home);
                // A braced list is evaluated from left to right, so the key is raised first and
                // the draws follow in column order.
                managers.insert({++managerId, 0, id, p.name, p.egn, home.region, home.code, ha.line(50), postal(ha),
                                 m_parties.phone(rng), QVariant(), QVariant(), kRoles[rng.weighted(kRoleWeights)], 0, 1,
                                 p.foreign ? 1 : 0});
            }
            f.managerCount = n;
        } else {
            // One person feeds both inserts, together with the same seat, address, phone and
            // email, so the two rows agree. Role 3 enters him as the owner.
            PersonData p = m_parties.person(rng, kind == 2 ? 1.0 : 0.0);
            operators.insert({id, p.name, 0, QVariant(), QVariant(), p.egn, QStringLiteral("0"), seat.region, seat.code,
                              a.street.left(50), orNull(a.quarter), a.number, orNull(a.block), orNull(a.entrance),
                              orNull(a.floor), orNull(a.flat), postal(a), phone, QVariant(), email, kind});
            managers.insert({++managerId, 0, id, p.name, p.egn, seat.region, seat.code, a.line(50), postal(a), phone,
                             QVariant(), email, 3, 0, 1, kind == 2 ? 1 : 0});
            f.managerCount = 1;
        }
        facts.append(f);
    }
    return facts;
}
