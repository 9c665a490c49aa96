#include "print_text.h"

#include <QList>
#include <QRegularExpression>

namespace printtext {

namespace {

bool isQuote(QChar c)
{
    static const QString quotes = QStringLiteral("\"\u201E\u201C\u201D\u00AB\u00BB\u2033");
    return quotes.contains(c);
}

bool hasQuotes(const QString &text)
{
    return std::any_of(text.cbegin(), text.cend(), isQuote);
}

// The characters a word of a name is made of; quotes, blanks, commas and brackets part words.
bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('.') || c == QLatin1Char('-') || c == QLatin1Char('\'')
           || c == QLatin1Char('&') || c == u'\u2019';
}

struct Word
{
    qsizetype begin = 0;
    qsizetype end = 0;
};

QList<Word> wordsOf(const QString &text)
{
    QList<Word> words;
    qsizetype i = 0;
    while (i < text.size()) {
        if (!isWordChar(text.at(i))) {
            ++i;
            continue;
        }
        const qsizetype begin = i;
        while (i < text.size() && isWordChar(text.at(i)))
            ++i;
        words.append({begin, i});
    }
    return words;
}

// A legal form as it is compared: without dots and blanks, upper case ("Е.О.О.Д." is ЕООД).
QString formKey(const QString &text)
{
    QString key;
    for (const QChar c : text)
        if (c != QLatin1Char('.') && !c.isSpace())
            key += c;
    return key.toUpper();
}

// Forms written in front of the name.
bool isLeadingForm(const QString &form)
{
    return formKey(form) == QStringLiteral("ЕТ");
}

enum class FormAt { Nowhere, Start, End };

FormAt whereIsForm(const QString &name, const QList<Word> &words, const QString &form)
{
    const QString key = formKey(form);
    if (key.isEmpty() || words.isEmpty())
        return FormAt::Nowhere;
    auto keyOf = [&](const Word &w) { return formKey(name.mid(w.begin, w.end - w.begin)); };
    // A name that is only its form is no trader's name: nothing stands beside it.
    if (words.size() > 1 && keyOf(words.first()) == key)
        return FormAt::Start;
    if (words.size() > 1 && keyOf(words.last()) == key)
        return FormAt::End;
    if (words.size() == 1 && keyOf(words.first()) == key)
        return FormAt::End;
    return FormAt::Nowhere;
}

// Separators left at the cut when a word is taken off a name.
QString trimmedSeparators(const QString &text)
{
    QString t = text.trimmed();
    while (!t.isEmpty() && (t.endsWith(QLatin1Char(',')) || t.endsWith(QLatin1Char('-'))))
        t = t.chopped(1).trimmed();
    while (!t.isEmpty() && (t.startsWith(QLatin1Char(',')) || t.startsWith(QLatin1Char('-'))))
        t = t.mid(1).trimmed();
    return t;
}

// The kinds of street and quarter a street's text may start with; "ул./бул." is what old
// templates printed in front of a street.
struct PlaceType
{
    QString word; // lower case, without its dot
    bool quarter; // a quarter's type rather than a street's
};

const QList<PlaceType> &placeTypes()
{
    static const QList<PlaceType> types{
        {QStringLiteral("ул"), false},     {QStringLiteral("улица"), false},   {QStringLiteral("бул"), false},
        {QStringLiteral("булевард"), false}, {QStringLiteral("пл"), false},    {QStringLiteral("площад"), false},
        {QStringLiteral("ул./бул"), false}, {QStringLiteral("бул./ул"), false}, {QStringLiteral("ж.к"), true},
        {QStringLiteral("жк"), true},      {QStringLiteral("ж. к"), true},     {QStringLiteral("кв"), true},
        {QStringLiteral("квартал"), true}, {QStringLiteral("к-с"), true},      {QStringLiteral("комплекс"), true},
        {QStringLiteral("м"), true},       {QStringLiteral("местност"), true},
    };
    return types;
}

// The length of the type at the start of the text (its dot and the blanks after it
// included), 0 when the text starts with none. An abbreviation needs its dot or a
// blank after it, so that "Улмен" or "Кварнер" are names, not types.
qsizetype typeLength(const QString &text, qsizetype from)
{
    const QString lower = text.toLower();
    qsizetype best = 0;
    for (const PlaceType &t : placeTypes()) {
        if (!lower.mid(from).startsWith(t.word))
            continue;
        qsizetype end = from + t.word.size();
        const bool dot = end < text.size() && text.at(end) == QLatin1Char('.');
        if (dot)
            ++end;
        const bool blank = end < text.size() && text.at(end).isSpace();
        if (!dot && !blank)
            continue;
        // "м" alone is a type only with its dot: "М Тодоров" is a name.
        if (!dot && t.word.size() == 1)
            continue;
        while (end < text.size() && text.at(end).isSpace())
            ++end;
        if (end < text.size() && end - from > best)
            best = end - from;
    }
    return best;
}

QString withDotSpace(QString type)
{
    type = type.trimmed();
    return type + QLatin1Char(' ');
}

// The value after its label once: "бл. 3" from "3" and from "бл.3" alike.
QString labelled(const QString &label, const QString &value)
{
    const QString v = value.simplified();
    if (v.isEmpty())
        return {};
    const QString bare = QString(label).remove(QLatin1Char('.'));
    if (v.startsWith(bare, Qt::CaseInsensitive)) {
        const QString rest = v.mid(bare.size());
        if (rest.isEmpty() || rest.startsWith(QLatin1Char('.')) || rest.at(0).isSpace() || rest.at(0).isDigit())
            return v;
    }
    return label + QLatin1Char(' ') + v;
}

} // namespace

bool carriesLegalForm(const QString &name, const QString &legalForm)
{
    if (formKey(legalForm).isEmpty())
        return true;
    return whereIsForm(name, wordsOf(name), legalForm) != FormAt::Nowhere;
}

QString quoted(const QString &name)
{
    const QString n = name.simplified();
    if (n.isEmpty() || hasQuotes(n))
        return n;
    return QStringLiteral("\u201E") + n + QStringLiteral("\u201C");
}

QString nameWithLegalForm(const QString &name, const QString &legalForm)
{
    const QString n = name.simplified();
    const QString form = legalForm.simplified();
    if (n.isEmpty() || form.isEmpty() || carriesLegalForm(n, form))
        return n;
    return isLeadingForm(form) ? form + QLatin1Char(' ') + n : n + QLatin1Char(' ') + form;
}

QString documentTraderName(const QString &name, const QString &legalForm)
{
    const QString n = name.simplified();
    const QString form = legalForm.simplified();
    if (n.isEmpty() || formKey(form).isEmpty())
        return n;
    // A name with quotes of its own is the firm as registered: printed as typed.
    if (hasQuotes(n))
        return nameWithLegalForm(n, form);
    const QList<Word> words = wordsOf(n);
    switch (whereIsForm(n, words, form)) {
    case FormAt::Start: {
        const QString typed = n.left(words.first().end);
        const QString rest = trimmedSeparators(n.mid(words.first().end));
        return typed + QLatin1Char(' ') + quoted(rest);
    }
    case FormAt::End: {
        if (words.size() == 1)
            return n;
        const QString typed = n.mid(words.last().begin);
        const QString rest = trimmedSeparators(n.left(words.last().begin));
        return quoted(rest) + QLatin1Char(' ') + typed;
    }
    case FormAt::Nowhere:
        break;
    }
    return isLeadingForm(form) ? form + QLatin1Char(' ') + quoted(n) : quoted(n) + QLatin1Char(' ') + form;
}

QString objectKindAndName(const QString &kind, const QString &name)
{
    const QString k = kind.simplified();
    const QString n = name.simplified();
    if (n.isEmpty())
        return k;
    if (k.isEmpty())
        return quoted(n);
    const QList<Word> kindWords = wordsOf(k);
    const QList<Word> nameWords = wordsOf(n);
    auto sameWord = [&](qsizetype i) {
        const Word &a = kindWords.at(i);
        const Word &b = nameWords.at(i);
        return QStringView(k).mid(a.begin, a.end - a.begin).compare(QStringView(n).mid(b.begin, b.end - b.begin), Qt::CaseInsensitive) == 0;
    };
    bool startsWithKind = !kindWords.isEmpty() && nameWords.size() >= kindWords.size();
    for (qsizetype i = 0; startsWithKind && i < kindWords.size(); ++i)
        startsWithKind = sameWord(i);
    if (!startsWithKind)
        return k + QLatin1Char(' ') + quoted(n);
    // The name holds its kind: typed quotes stand as they are. A proper name after the kind
    // is quoted alone ("Магазин „Иглика“"); a name that goes on in lower case describes the
    // object ("Магазин за хранителни стоки") and is quoted whole rather than cut.
    if (hasQuotes(n) || nameWords.size() == kindWords.size())
        return n;
    const qsizetype kindEnd = nameWords.at(kindWords.size() - 1).end;
    const QString rest = trimmedSeparators(n.mid(kindEnd));
    if (rest.isEmpty() || !(rest.at(0).isUpper() || rest.at(0).isDigit()))
        return quoted(n);
    return n.left(kindEnd) + QLatin1Char(' ') + quoted(rest);
}

QString withoutRepeatedLegalForm(const QString &name, const QStringList &legalForms)
{
    QString n = name.simplified();
    for (const QString &form : legalForms) {
        const QString key = formKey(form);
        if (key.isEmpty())
            continue;
        for (bool changed = true; changed;) {
            changed = false;
            const QList<Word> words = wordsOf(n);
            if (words.size() < 3)
                break;
            auto keyOf = [&](const Word &w) { return formKey(n.mid(w.begin, w.end - w.begin)); };
            if (keyOf(words.last()) == key) {
                const QString rest = trimmedSeparators(n.left(words.last().begin));
                if (carriesLegalForm(rest, form)) {
                    n = rest;
                    changed = true;
                    continue;
                }
            }
            if (keyOf(words.first()) == key) {
                const QString rest = trimmedSeparators(n.mid(words.first().end));
                if (carriesLegalForm(rest, form)) {
                    n = rest;
                    changed = true;
                }
            }
        }
    }
    return n;
}

QString street(const QString &street)
{
    const QString s = street.simplified();
    qsizetype position = 0;
    QString lastType;
    while (const qsizetype length = typeLength(s, position)) {
        lastType = s.mid(position, length);
        position += length;
    }
    if (lastType.isEmpty())
        return s;
    // "ул.Радецки" gets its blank; of two types the one typed last is the street's.
    return withDotSpace(lastType) + s.mid(position);
}

QString quarter(const QString &quarter)
{
    const QString q = quarter.simplified();
    if (q.isEmpty())
        return {};
    if (typeLength(q, 0) > 0)
        return street(q);
    return QStringLiteral("ж.к. ") + q;
}

QString streetAndNumber(const QString &streetText, const QString &number)
{
    const QString s = street(streetText);
    QString n = number.simplified();
    if (n.isEmpty())
        return s;
    if (!s.isEmpty()) {
        const QList<Word> words = wordsOf(s);
        if (!words.isEmpty() && s.mid(words.last().begin).compare(n, Qt::CaseInsensitive) == 0 && words.size() > 1)
            return s;
    }
    if (!n.startsWith(u'№') && !n.startsWith(QStringLiteral("N ")) && !n.startsWith(QStringLiteral("N:")))
        n = QStringLiteral("№ ") + n;
    return s.isEmpty() ? n : s + QLatin1Char(' ') + n;
}

QString addressLine(const Address &a)
{
    QStringList parts;
    for (const QString &part : {quarter(a.quarter), streetAndNumber(a.street, a.number), labelled(QStringLiteral("бл."), a.block),
                                labelled(QStringLiteral("вх."), a.entrance), labelled(QStringLiteral("ет."), a.floor),
                                labelled(QStringLiteral("ап."), a.flat)})
        if (!part.isEmpty())
            parts << part;
    return parts.join(QStringLiteral(", "));
}

QString placeLine(const QString &postcode, const QString &settlement)
{
    QString code = postcode.simplified();
    if (code == QStringLiteral("0"))
        code.clear();
    const QString place = settlement.simplified();
    if (code.isEmpty())
        return place;
    return place.isEmpty() ? code : code + QLatin1Char(' ') + place;
}

QString date(const QDate &d)
{
    return d.isValid() ? d.toString(QStringLiteral("dd.MM.yyyy")) : QString();
}

QString date(const QString &text)
{
    const QString t = text.trimmed();
    static const QRegularExpression dayFirst(QStringLiteral("^(\\d{1,2})[./-](\\d{1,2})[./-](\\d{4}|\\d{2})(?:\\s*г\\.?)?$"));
    static const QRegularExpression yearFirst(QStringLiteral("^(\\d{4})-(\\d{1,2})-(\\d{1,2})$"));
    QDate d;
    if (const auto m = dayFirst.match(t); m.hasMatch()) {
        int year = m.captured(3).toInt();
        if (m.captured(3).size() == 2) {
            // A two-digit year is of this century unless that lies far in the future.
            year += 2000;
            if (year > QDate::currentDate().year() + 20)
                year -= 100;
        }
        d = QDate(year, m.captured(2).toInt(), m.captured(1).toInt());
    } else if (const auto y = yearFirst.match(t); y.hasMatch()) {
        d = QDate(y.captured(1).toInt(), y.captured(2).toInt(), y.captured(3).toInt());
    }
    return d.isValid() ? date(d) : t;
}

QString municipality(const QString &owner)
{
    const QString o = owner.simplified();
    if (o.isEmpty())
        return {};
    static const QString word = QStringLiteral("Община");
    if (o.startsWith(word, Qt::CaseInsensitive) && (o.size() == word.size() || o.at(word.size()).isSpace()))
        return o.size() == word.size() ? word : word + o.mid(word.size());
    return word + QLatin1Char(' ') + o;
}

} // namespace printtext
