#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class RandomSource;

// Built-in Bulgarian names and texts that the data set is made of: people,
// firms, streets, objects and the wording of the registers.
namespace namebook {

// "Иван Петров Георгиев" / "Мария Петрова Георгиева".
QString personName(RandomSource &rng, bool female);
// A foreigner's name in Cyrillic, as clerks write it.
QString foreignName(RandomSource &rng, bool female);
// A firm's name with its legal form abbreviation ("ЕТ", "ООД", ...); for "ЕТ"
// the name is the trader's own ("ЕТ Иван Петров - Ники").
QString firmName(RandomSource &rng, const QString &legalForm);

struct ObjectKind
{
    QString name;
    QStringList nameWords;   // what the owners call such a place
    QString activity;        // short activity
    int rooms;               // typical rooms or seats
    int area;                // typical total area in square metres
};
const QList<ObjectKind> &objectKinds();
// "Ресторант "Морско конче"".
QString objectName(RandomSource &rng, const ObjectKind &kind);

struct Street
{
    QString prefix; // "ул.", "бул."
    QString name;
};
const QList<Street> &streets();
// Quarters of a town for block addresses ("ж.к. Младост").
const QStringList &quarters();

// Documents to attach, by kind of incoming document.
const QList<QPair<int, QString>> &attachmentKinds();
const QStringList &feeNames();
const QStringList &letterNotes();
const QStringList &sanctionComments();
// The kinds of sanction the data set records, in the order of WorkPlan's kinds 1 to 5
// (the first a temporary closure, the second a revocation).
const QStringList &sanctionKinds();
const QStringList &requestNotes();

} // namespace namebook
