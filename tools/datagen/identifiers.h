#pragma once

#include <QDate>
#include <QString>

class RandomSource;

// Bulgarian identifiers with correct check digits, as the register's
// validators accept them.
namespace identifiers {

// The personal number of someone born on that day (1800-2099).
QString egn(const QDate &birth, bool female, RandomSource &rng);
// A ten-digit tax number.
QString taxNumber(RandomSource &rng);
// A nine-digit BULSTAT.
QString bulstat(RandomSource &rng);
// A foreigner's ten-digit personal number (it carries no check digit).
QString foreignerNumber(RandomSource &rng);

} // namespace identifiers
