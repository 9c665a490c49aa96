#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace fb {
class Database;
class Transaction;
}

// A row of a small nomenclature: a request status, a kind of issued document.
struct DashboardName
{
    int id = 0;
    QString name;
};

// The requests of one month of the year (1..12) in one status, by their incoming date.
struct RequestMonthCount
{
    int month = 0;
    int status = 0;
    int count = 0;
};

// The documents of one kind issued in one year, counted as the register of issued
// documents lists that kind and year.
struct KindYearCount
{
    int kind = 0;
    int year = 0;
    int count = 0;
};

// The annual sums of one year: what is due, what was paid against it, and how many
// operators still owe part of it.
struct YearSums
{
    int year = 0;
    double due = 0;
    double paid = 0;
    int debtors = 0;
};

// The documents in force whose term ends between today and `days` days on, both included.
struct TermWindowCount
{
    int days = 0;
    int count = 0;
};

// Everything the board of one year shows, read in one snapshot.
struct DashboardData
{
    int year = 0;
    QDate today;
    QList<DashboardName> statuses;    // every request status, by id
    QList<DashboardName> kinds;       // the kinds that have documents in the years shown, by id
    QList<RequestMonthCount> requests; // only the months and statuses that have requests
    QList<KindYearCount> documents;   // only the kinds and years that have documents
    QList<YearSums> sums;             // every year shown, oldest first, zeros included
    QList<TermWindowCount> terms;     // one per window of termWindows()

    int firstYear() const;
    int requestsOf(int month, int status) const;
    int documentsOf(int kind, int year) const;
    QString statusName(int status) const;
    QString kindName(int kind) const;
};

// The counts of the board: requests per month and status, documents per kind and year,
// annual sums due and paid per year with the debtors, and the terms that end soon.
// Reads only; every value is bound.
class DashboardStore
{
public:
    explicit DashboardStore(fb::Database &db);

    static QStringList statements();
    // How many years the documents and the sums show, the chosen one last.
    static constexpr int kYearsShown = 5;
    // The windows of the ending terms, in days.
    static const QList<int> &termWindows();

    // The board of a year as it stands on `today`, in one read-only snapshot. When
    // `stopped` says so, the reading ends before its next statement and gives an empty board.
    DashboardData read(int year, const QDate &today, const std::function<bool()> &stopped = {});

private:
    static QList<DashboardName> names(fb::Transaction &tr, const char *sql);
    static QList<RequestMonthCount> requests(fb::Transaction &tr, int year);
    static QList<KindYearCount> documents(fb::Transaction &tr, int fromYear, int toYear);
    static QList<YearSums> sums(fb::Transaction &tr, int fromYear, int toYear);
    static QList<TermWindowCount> terms(fb::Transaction &tr, const QDate &today);

    fb::Database &m_db;
};
