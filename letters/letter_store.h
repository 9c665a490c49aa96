#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

namespace fb {
class Database;
}

// What the letter dialog shows of the application it writes about.
struct LetterRequest
{
    int runiq = 0;
    QString number;
    QDate date;
    int applicantId = 0; // 0: the application names no applicant
    int operatorId = 0;  // 0: no operator
    QString applicantName;
    QString applicantEgn;
    QString applicantPlace;
    QString applicantAddress;
    QString kindName;
    // The object's line of the motives, empty when the application has no object.
    QString objectLine;
};

// A new letter as the dialog stores it.
struct LetterRecord
{
    int runiq = 0;
    QString actNum;
    QDate actDate;
    int numDays = 14;
    QString notes;
    int operatorId = 0;
    int applicantId = 0;
};

// A letter's outgoing registration: its number and date, and the term from then on.
struct LetterRegistration
{
    int id = 0;
    QString outNum;
    QDate outDate;
    int numDays = 0;    // 0: no term yet
    qint64 version = 0; // the row's, as read
};

// A prepared letter as its outgoing registration shows it.
struct OutgoingLetter
{
    QString requestNumber;
    QDate requestDate;
    QString applicant;
    QString egn;
    QString place;
    QString address;
    QString notes;
    QString actNum; // the letter's own number ("Док.N:")
    LetterRegistration registration;
};

// The statements of the letters: each user action in a transaction of its own.
class LetterStore
{
public:
    explicit LetterStore(fb::Database &db);

    static QStringList statements();

    std::optional<LetterRequest> loadRequest(int runiq);
    // The new letter's id.
    int insert(const LetterRecord &letter);

    std::optional<OutgoingLetter> loadPrepared(int id);
    // Registers the letter as outgoing; from then on it is under control. Never over another
    // station's change of the letter since it was read (fb::RecordChangedMeanwhile).
    void registerOutgoing(const LetterRegistration &r);
    void stopControl(int id);
    void setSignedDate(int id, const QDate &date);
    void remove(int id);

private:
    fb::Database &m_db;
};
