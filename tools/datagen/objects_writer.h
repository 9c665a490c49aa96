#pragma once

#include "data_size.h"
#include "register_kinds.h"

#include <QDate>
#include <QList>

class BatchCommit;
class PartyFactory;
class RandomSource;

// The register of objects (MOBJ) with their owners (OOWNERS, OBJOWNERS) and the
// owners' representatives (OREG). Each object is worked by one of the operators.
// Keys 1..count.
class ObjectsWriter
{
public:
    ObjectsWriter(BatchCommit &batch, const PartyFactory &parties, const QList<ObjectKindRow> &kinds, QDate from,
                  QDate until);

    QList<ObjectFacts> write(RandomSource &rng, int count, int operatorCount);

private:
    QString dateText(RandomSource &rng) const;

    BatchCommit &m_batch;
    const PartyFactory &m_parties;
    const QList<ObjectKindRow> &m_kinds;
    QDate m_from;
    QDate m_until;
};
