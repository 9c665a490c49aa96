#pragma once

#include <QString>
#include <QStringList>

class QSettings;

// The ten most recent search texts: each kept under one of the letters "a" to
// "j", and "MRUList" the letters with the most recent first.
class RecentTexts
{
public:
    static constexpr int kMax = 10;

    void load(QSettings &settings);
    void save(QSettings &settings) const;

    // Makes the text the most recent: a text already kept (letter case ignored)
    // moves to the front, a new one takes a free letter or the oldest one's.
    void use(const QString &text);

    // The texts, most recent first.
    QStringList texts() const;
    QString order() const { return m_order; }

private:
    QString m_order;       // letters, most recent first
    QString m_values[kMax]; // by letter
};
