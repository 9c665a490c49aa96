#pragma once

#include "data_size.h"
#include "work_plan.h"

#include <QList>

class BatchCommit;
class RandomSource;

// The register of issued documents (DOCS) with their additional objects
// (DOCOBJ), sanctions (SANCTION) and the copies handed over with protocols (DOCS2).
class DocumentsWriter
{
public:
    // sanctionKinds: the KINDSANCTION.ID of the plan's kinds 1 to 5.
    DocumentsWriter(BatchCommit &batch, const WorkPlan &plan, const QList<ObjectFacts> &objects,
                    const QList<OperatorFacts> &operators, const QList<int> &sanctionKinds);

    void write(RandomSource &rng);

private:
    BatchCommit &m_batch;
    const WorkPlan &m_plan;
    const QList<ObjectFacts> &m_objects;
    const QList<OperatorFacts> &m_operators;
    const QList<int> &m_sanctionKinds;
};
