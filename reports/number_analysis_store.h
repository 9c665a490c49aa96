#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace fb {
class Database;
}

// The sequence numbers of one kind of issued document in one year.
struct NumberSequence
{
    int maxNumber = 0;       // the largest sequence number; 0 when the kind has none that year
    QList<int> unused;       // the numbers from 1 to maxNumber that no document has, ascending
};

// The last document entered of a kind in a year.
struct LastNumber
{
    int maxNumber = 0;       // the largest sequence number; 0 when the kind has none that year
    QString docNum;          // the printed number of the document entered last
    QString docDate;
};

// Reads the numbering of issued documents; writes nothing.
class NumberAnalysisStore
{
public:
    explicit NumberAnalysisStore(fb::Database &db);

    static QStringList statements();
    static QString kindsStatement();

    // One ordered pass over the year's numbers of the kind finds the gaps.
    NumberSequence sequence(int year, int kind);
    LastNumber lastNumber(int year, int kind);

    // The gaps of an ascending list of numbers (repeats allowed), from 1 to its last.
    static QList<int> unusedOf(const QList<int> &ascending);

private:
    fb::Database &m_db;
};
