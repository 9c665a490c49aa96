#pragma once

#include "db/field_table.h"

#include <QHash>
#include <QList>
#include <QString>

// A person who represents an owner of an object (OREG) or an operator (MANAGER): the
// columns both registers keep alike. Each record adds whom the person represents and
// the address columns of its table.
struct RepresentativeRecord
{
    int id = 0;
    int mobjId = 0;
    QString name;
    QString egn;
    QString region;
    QString nasme;
    int postalCode = 0;
    QString phone;
    QString fax;
    QString email;
    int kindPerson = 0; // role towards the trader, 0 when none
    int stat = 0;
    int rind = 1;
    int isAlien = 0;
    qint64 version = 0; // the row's, as read
};

// The columns of a representative's table in their order: the key and the object, whom
// the person represents, the name and the settlement, the table's own address columns,
// then the postal code, the contacts, the role and the state.
template<typename R>
QList<fb::Field<R>> representativeFields(const fb::Field<R> &represented, const QList<fb::Field<R>> &address)
{
    using namespace fb;
    QList<Field<R>> fields{intField<R>("ID", &R::id, 0, Read),
                           intField<R>("MOBJID", &R::mobjId),
                           represented,
                           textField<R>("ONAME", &R::name),
                           textField<R>("EGN", &R::egn),
                           textField<R>("REGIONCODE", &R::region),
                           textField<R>("NASMECODE", &R::nasme)};
    fields << address;
    fields << QList<Field<R>>{intField<R>("POSTALCODE", &R::postalCode),
                              textField<R>("PHONE", &R::phone),
                              textField<R>("FAX", &R::fax),
                              textField<R>("EMAIL", &R::email),
                              intField<R>("KINDPERSON", &R::kindPerson),
                              intField<R>("STAT", &R::stat, 0),
                              intField<R>("RIND", &R::rind, 1),
                              intField<R>("ISALIEN", &R::isAlien),
                              versionField<R>(&R::version)};
    return fields;
}

// The form's captions of those columns, with those of the table's own address columns.
inline QHash<QString, QString> representativeCaptions(const QHash<QString, QString> &address)
{
    QHash<QString, QString> captions{{QStringLiteral("ONAME"), QStringLiteral("Трите имена на лицето - представител")},
                                     {QStringLiteral("EGN"), QStringLiteral("Егн")},
                                     {QStringLiteral("PHONE"), QStringLiteral("Телефон")},
                                     {QStringLiteral("FAX"), QStringLiteral("Факс")},
                                     {QStringLiteral("EMAIL"), QStringLiteral("Ел. поща")}};
    captions.insert(address);
    return captions;
}
