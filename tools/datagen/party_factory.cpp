/*
 * Makes up the people, firms, addresses and contact details that the table writers store. It keeps
 * no state between calls: each result depends on the places, legal forms and end date given at
 * construction and on the draws taken from the caller's random source. Addresses are built as
 * separate parts, and AddressData::line() joins them when a single text is wanted.
 */
#include "party_factory.h"

#include "identifiers.h"
#include "name_book.h"
#include "random_source.h"

namespace {

const QStringList kEntrances = {QStringLiteral("А"), QStringLiteral("Б"), QStringLiteral("В"), QStringLiteral("1"),
                                QStringLiteral("2")};
const QStringList kMailHosts = {QStringLiteral("abv.bg"), QStringLiteral("mail.bg"), QStringLiteral("gmail.com"),
                                QStringLiteral("dir.bg")};
const QStringList kMailNames = {QStringLiteral("office"), QStringLiteral("info"), QStringLiteral("kontakt"),
                                QStringLiteral("firma"), QStringLiteral("upravitel")};

} // namespace

// A quarter takes precedence over the street, and empty parts are left out with their labels. The
// cut is by characters and may drop the end: "ул. Шипка 12" at width 10 loses its number.
QString AddressData::line(int width) const
{
    QString text;
    if (!quarter.isEmpty()) {
        text = quarter;
        if (!block.isEmpty())
            text += QStringLiteral(" бл. ") + block;
        if (!entrance.isEmpty())
            text += QStringLiteral(" вх. ") + entrance;
        if (!floor.isEmpty())
            text += QStringLiteral(" ет. ") + floor;
        if (!flat.isEmpty())
            text += QStringLiteral(" ап. ") + flat;
    } else {
        text = street + QLatin1Char(' ') + number;
    }
    return text.left(width);
}

// The place book is held by reference and must outlive the factory. The weights are gathered once
// in the order of the forms, so an index drawn from them fits both lists.
PartyFactory::PartyFactory(const PlaceBook &places, QList<LegalForm> legalForms, QDate until)
    : m_places(places)
    , m_legalForms(std::move(legalForms))
    , m_until(until)
{
    for (const LegalForm &f : std::as_const(m_legalForms))
        m_weights.append(f.weight);
}

QDate PartyFactory::birthDate(RandomSource &rng) const
{
    // Adults between 20 and 80 years old at the end of the period.
    const QDate first = m_until.addYears(-80);
    // The last day is left out: with a period ending 31.12.2007, births run from 31.12.1927 to
    // 30.12.1987.
    const qint64 span = first.daysTo(m_until.addYears(-20));
    return first.addDays(rng.below(int(span)));
}

// The same sex goes into the name and the EGN, so the two agree. A foreigner returns early with a
// number of his own kind, and no birth date is drawn.
PersonData PartyFactory::person(RandomSource &rng, double foreignShare) const
{
    const bool female = rng.chance(0.45);
    PersonData p;
    if (rng.chance(foreignShare)) {
        p.foreign = true;
        p.name = namebook::foreignName(rng, female);
        p.egn = identifiers::foreignerNumber(rng);
        return p;
    }
    p.name = namebook::personName(rng, female);
    p.egn = identifiers::egn(birthDate(rng), female, rng);
    return p;
}

FirmData PartyFactory::firm(RandomSource &rng) const
{
    FirmData f;
    // The two branches make a temporary, which the const reference keeps alive to the end of the
    // method. Without any forms the firm gets form 0 and an empty abbreviation.
    const LegalForm &form = m_legalForms.isEmpty() ? LegalForm() : m_legalForms.at(rng.weighted(m_weights));
    f.legalForm = form.id;
    f.name = namebook::firmName(rng, form.abbreviation).left(100);
    f.taxNumber = identifiers::taxNumber(rng);
    f.bulstat = identifiers::bulstat(rng);
    if (rng.chance(0.55))
        f.companyFile = QStringLiteral("%1/%2").arg(rng.between(1, 3999)).arg(rng.between(1991, 2007));
    // Four in five firms are registered in the administration's own region. The municipality's
    // settlements stand in when no towns are loaded.
    f.court = rng.chance(0.8) ? m_places.own.region : rng.pick(m_places.towns.isEmpty() ? m_places.local : m_places.towns).region;
    return f;
}

// The result keeps a pointer to the settlement, so pass one that outlives it, such as an entry of
// the place book, and not a temporary.
AddressData PartyFactory::address(RandomSource &rng, const Settlement &where) const
{
    AddressData a;
    a.settlement = &where;
    const StreetEntry &s = m_places.street(rng);
    a.street = s.allName;
    a.number = QString::number(rng.between(1, 120));
    // Adds А, Б or В, which follow each other in Unicode, as in "12Б".
    if (rng.chance(0.1))
        a.number += QChar(char16_t(u'А' + rng.below(3)));
    // The street stays filled beside the quarter, and the reader chooses which to use.
    if (where.town && rng.chance(0.3)) {
        a.quarter = rng.pick(namebook::quarters());
        a.block = QString::number(rng.between(1, 160));
        a.entrance = rng.pick(kEntrances);
        a.floor = QString::number(rng.between(1, 12));
        a.flat = QString::number(rng.between(1, 90));
    }
    return a;
}

QString PartyFactory::phone(RandomSource &rng) const
{
    if (rng.chance(0.7)) {
        static const QStringList mobile = {QStringLiteral("087"), QStringLiteral("088"), QStringLiteral("089"),
                                           QStringLiteral("098")};
        return QStringLiteral("%1%2 %3 %4")
            .arg(rng.pick(mobile))
            .arg(rng.below(10))
            .arg(rng.between(100, 999))
            .arg(rng.between(100, 999));
    }
    return QStringLiteral("052 %1 %2").arg(rng.between(300, 999)).arg(rng.between(100, 999));
}

QString PartyFactory::email(RandomSource &rng) const
{
    // There are 5 x 999 x 4 = 19980 combinations, so a large data set will repeat some.
    return QStringLiteral("%1%2@%3").arg(rng.pick(kMailNames)).arg(rng.between(1, 999)).arg(rng.pick(kMailHosts));
}

// An unknown id gives a shared empty form with id 0. It is static so that the returned reference
// stays valid.
const LegalForm &PartyFactory::legalForm(int id) const
{
    static const LegalForm none;
    for (const LegalForm &f : m_legalForms) {
        if (f.id == id)
            return f;
    }
    return none;
}
