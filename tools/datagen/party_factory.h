#pragma once

#include "place_book.h"

#include <QDate>
#include <QList>
#include <QString>

class RandomSource;

struct PersonData
{
    QString name;
    QString egn;       // EGN, or the foreigner's personal number
    bool foreign = false;
};

struct FirmData
{
    QString name;
    int legalForm = 0; // T_RVID.ID
    QString taxNumber;
    QString bulstat;
    QString companyFile; // "1234/2005", empty for firms of the commercial register
    QString court;       // region code of the registering court
};

struct AddressData
{
    const Settlement *settlement = nullptr;
    QString street;    // "ул. Шипка"
    QString number;
    QString quarter;   // "ж.к. Младост", often empty
    QString block, entrance, floor, flat;
    // "ул. Шипка 12" or "ж.к. Младост бл. 12 вх. А ет. 3 ап. 7", at most `width` characters.
    QString line(int width) const;
};

// Legal forms of traders as the database lists them (T_RVID), with how common each is.
struct LegalForm
{
    int id = 0;
    QString abbreviation;
    int weight = 1;
};

// People, firms, addresses and telephone numbers of the data set.
class PartyFactory
{
public:
    PartyFactory(const PlaceBook &places, QList<LegalForm> legalForms, QDate until);

    PersonData person(RandomSource &rng, double foreignShare = 0.02) const;
    FirmData firm(RandomSource &rng) const;
    AddressData address(RandomSource &rng, const Settlement &where) const;
    QString phone(RandomSource &rng) const;
    QString email(RandomSource &rng) const;
    const PlaceBook &places() const { return m_places; }
    const LegalForm &legalForm(int id) const;

private:
    QDate birthDate(RandomSource &rng) const;

    const PlaceBook &m_places;
    QList<LegalForm> m_legalForms;
    QList<int> m_weights;
    QDate m_until;
};
