#include "bulgarian_layouts.h"

#include <QString>

namespace keyboard {

namespace {

// The keys of a US keyboard, row by row, and the letter each layout puts on them.
// A blank stands for a key without a letter in that layout.
const QString kUsKeys = QStringLiteral("`qwertyuiop[]\\asdfghjkl;'zxcvbnm,./");
const QString kPhonetic = QStringLiteral("чявертъуиопшщюасдфгхйкл  зьцжбнм   ");
const QString kBds = QStringLiteral("  уеишщксдзц  ьяаожгтнвмчюйъэфхпрлб");
const QString kNewPhonetic = QStringLiteral("ючшертъуиопящьасдфгхйкл  зжцвбнм   ");

const QString &lettersOf(BulgarianLayout layout)
{
    switch (layout) {
    case BulgarianLayout::Phonetic:
        return kPhonetic;
    case BulgarianLayout::Bds:
        return kBds;
    case BulgarianLayout::NewPhonetic:
        break;
    }
    return kNewPhonetic;
}

} // namespace

const QList<BulgarianLayout> &bulgarianLayouts()
{
    static const QList<BulgarianLayout> order{BulgarianLayout::Phonetic, BulgarianLayout::Bds,
                                              BulgarianLayout::NewPhonetic};
    return order;
}

QChar cyrillicOnKey(BulgarianLayout layout, QChar latin)
{
    const qsizetype key = kUsKeys.indexOf(latin.toLower());
    if (key < 0)
        return {};
    const QString &letters = lettersOf(layout);
    if (key >= letters.size() || letters.at(key) == QLatin1Char(' '))
        return {};
    return letters.at(key);
}

QList<QChar> cyrillicCandidates(QChar latin)
{
    QList<QChar> out;
    for (BulgarianLayout layout : bulgarianLayouts()) {
        const QChar c = cyrillicOnKey(layout, latin);
        if (!c.isNull() && !out.contains(c))
            out << c;
    }
    return out;
}

} // namespace keyboard
