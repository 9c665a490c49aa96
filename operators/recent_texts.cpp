/*
 * Keeps a short list of search texts in the settings. The order is a string of letters and each
 * letter leads to a slot of m_values, so reordering moves letters and leaves the texts in place.
 * Call load before use and save afterwards, as use changes memory only.
 */
#include "recent_texts.h"

#include <QSettings>

namespace {

// 'a' gives 0 and 'j' gives 9. There is no range check, so a letter from outside must pass
// isLetter first.
int slot(QChar letter)
{
    return letter.unicode() - 'a';
}

bool isLetter(QChar c)
{
    return c >= QLatin1Char('a') && c < QLatin1Char('a' + RecentTexts::kMax);
}

} // namespace

void RecentTexts::load(QSettings &settings)
{
    m_order.clear();
    const QString stored = settings.value(QStringLiteral("MRUList")).toString();
    for (QChar c : stored) {
        // A damaged list loses its bad letters, never the window.
        if (!isLetter(c) || m_order.contains(c))
            continue;
        m_order.append(c);
        m_values[slot(c)] = settings.value(QString(c)).toString();
    }
}

void RecentTexts::save(QSettings &settings) const
{
    for (QChar c : m_order)
        settings.setValue(QString(c), m_values[slot(c)]);
    settings.setValue(QStringLiteral("MRUList"), m_order);
}

void RecentTexts::use(const QString &text)
{
    for (int i = 0; i < m_order.size(); ++i) {
        const QChar c = m_order.at(i);
        if (m_values[slot(c)].compare(text, Qt::CaseInsensitive) == 0) {
            m_order.remove(i, 1);
            m_order.prepend(c);
            return;
        }
    }
    QChar letter;
    if (m_order.size() >= kMax) {
        letter = m_order.back();
        m_order.chop(1);
    } else {
        // Below ten entries at least one letter is free; with "ca" stored, the new text gets 'b'
        // and the order becomes "bca".
        for (int i = 0; i < kMax; ++i) {
            const QChar c(char16_t('a' + i));
            if (!m_order.contains(c)) {
                letter = c;
                break;
            }
        }
    }
    m_values[slot(letter)] = text;
    m_order.prepend(letter);
}

QStringList RecentTexts::texts() const
{
    QStringList t;
    for (QChar c : m_order)
        t.append(m_values[slot(c)]);
    return t;
}
