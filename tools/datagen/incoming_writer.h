#pragma once

#include "data_size.h"
#include "work_plan.h"

#include <QHash>
#include <QList>
#include <QStringList>

class BatchCommit;
class RandomSource;

// The incoming register: the applications (REQUEST) with their documents to
// attach (ATTACHEDDOCS), the fees paid with them (ATTACHEDTAXES) and the
// notification letters sent on them (SENTMAILS).
class IncomingWriter
{
public:
    IncomingWriter(BatchCommit &batch, const WorkPlan &plan, const QList<ObjectFacts> &objects,
                   const QList<OperatorFacts> &operators, const QHash<int, QStringList> &attachments);

    void write(RandomSource &rng);
    // The last outgoing number the letters of the final year took.
    int lastOutgoingNumber() const { return m_lastOutgoingNumber; }

private:
    BatchCommit &m_batch;
    const WorkPlan &m_plan;
    const QList<ObjectFacts> &m_objects;
    const QList<OperatorFacts> &m_operators;
    const QHash<int, QStringList> &m_attachments;
    int m_lastOutgoingNumber = 0;
};

// The manager of an operator that speaks for it on one application or document.
int managerFor(const OperatorFacts &op, int key);
