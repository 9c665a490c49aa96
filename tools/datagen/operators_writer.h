#pragma once

#include "data_size.h"

#include <QList>

class BatchCommit;
class PartyFactory;
class RandomSource;

// The register of operators (OMANAGERS): traders with their managers and
// representatives, and persons, each his own manager (MANAGER). Keys 1..count.
class OperatorsWriter
{
public:
    OperatorsWriter(BatchCommit &batch, const PartyFactory &parties) : m_batch(batch), m_parties(parties) {}

    QList<OperatorFacts> write(RandomSource &rng, int count);

private:
    BatchCommit &m_batch;
    const PartyFactory &m_parties;
};
