#pragma once

#include <QDate>
#include <QString>

// A day as the register keeps it in a text column ("dd.mm.yyyy"). A stored text that is
// no whole date (a stray note another program left) is kept as it was in `unparsed`, so
// that saving the record again without a day typed in its place writes it back unchanged.
struct DayText
{
    QDate day;        // invalid: no day
    QString unparsed; // the stored text that is no day; empty when it was a day or nothing

    DayText() = default;
    DayText(const QDate &d) : day(d) {}

    bool isValid() const { return day.isValid(); }
    // What the column holds: the day in full, else the text that was there, else nothing.
    QString text() const { return day.isValid() ? day.toString(QStringLiteral("dd.MM.yyyy")) : unparsed; }

    // The day a stored text names (also without its leading zeros, "5.3.2024"), or the text kept.
    static DayText fromStored(const QString &stored)
    {
        const QString t = stored.trimmed();
        DayText d;
        d.day = QDate::fromString(t, QStringLiteral("dd.MM.yyyy"));
        if (!d.day.isValid())
            d.day = QDate::fromString(t, QStringLiteral("d.M.yyyy"));
        if (!d.day.isValid() && !t.isEmpty())
            d.unparsed = stored;
        return d;
    }

    bool operator==(const DayText &) const = default;
};
