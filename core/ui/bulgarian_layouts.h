#pragma once

#include <QChar>
#include <QList>

// The Bulgarian keyboard layouts, as the letters sit on the keys of a US (QWERTY) keyboard.
// A clerk who works with the Latin layout switched on presses the key where the Cyrillic
// letter of a mnemonic is in the layout they type Bulgarian with; these tables say which
// letter that is.
namespace keyboard {

enum class BulgarianLayout {
    Phonetic,    // the traditional phonetic layout ("Bulgarian (traditional phonetic)"): Д on D, Н on N
    Bds,         // BDS 5237:2006 and the older typewriter layout ("Bulgarian"): Д on O, Н on K
    NewPhonetic, // the phonetic layout of BDS 5237:2006: as the traditional one but Ч on Q, Ш on W, Я on [, Ж on X, В on V, Ю on `, Ь on backslash
};

// The order in which the layouts are tried when a Latin key stands for a mnemonic.
const QList<BulgarianLayout> &bulgarianLayouts();

// The Cyrillic letter (lower case) on the key that types `latin` in the US layout (a
// letter in either case, or one of ` [ ] \ ; ' , . /); null when the key has no letter there.
QChar cyrillicOnKey(BulgarianLayout layout, QChar latin);

// The different letters the key stands for, in the order of bulgarianLayouts().
QList<QChar> cyrillicCandidates(QChar latin);

} // namespace keyboard
