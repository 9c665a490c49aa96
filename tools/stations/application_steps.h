#pragma once

#include "documents/doc_out_store.h"
#include "incoming/processing_store.h"
#include "requests/request_store.h"

#include <QDate>
#include <QString>

class TDatam;

// One application's way through the office, a step at a time, with the program's own
// stores and in the order of the forms: entered as the entry card enters it, decided by
// the processing, its document issued with the kind's next number and printed. The
// clerks of koventa-stations walk it, and so does the end-to-end benchmark of one issue.
class ApplicationSteps
{
public:
    explicit ApplicationSteps(TDatam &datam);

    struct Entry
    {
        int reqKind = 0;
        int operatorId = 0;
        int managerId = 0;
        int objectId = 0;
        QDate day;
        QString mark;        // marks the presented documents' and the fee's numbers
        qint64 feeCents = 0;
    };
    // The application entered: its numbers, operator, applicant and object each chosen on
    // the card, the documents to present marked as presented, the fee paid. Its RUNIQ, or
    // 0 when its incoming number was taken already. The same in its three steps:
    int enter(const Entry &entry);
    struct Numbers
    {
        int runiq = 0;
        QString incoming;
    };
    Numbers takeNumbers();
    // False when the incoming number is taken already.
    bool registerApplication(const Numbers &numbers, const Entry &entry);
    void fillIn(int runiq, const Entry &entry);

    // The processing reads the application afresh: whether it waits for a decision.
    bool waits(int runiq);

    // The document the issue dialog offers: the application and its kind's numbering as the
    // dialog reads them when it opens, and the kind's next number taken from its counter.
    struct PreparedIssue
    {
        IssueApplication application;
        DocKindNumbering numbering;
        DocOutRecord doc;
        int number = 0;
    };
    PreparedIssue prepareIssue(int runiq, const QDate &day);
    // The same in its two steps: the dialog opened, then the number taken.
    PreparedIssue openIssue(int runiq, const QDate &day);
    void takeNumber(PreparedIssue &issue);
    // Issues it (one transaction); the new document's id. Throws as DocOutStore::issue.
    int issue(const PreparedIssue &prepared);
    // The issued document printed from its kind's template into the folder; the file,
    // empty when nothing was written.
    QString print(int runiq, int reqKind, int docId, const QString &folder);

    RequestStore requests;
    ProcessingStore processing;
    DocOutStore docs;

private:
    TDatam &m_datam;
};
