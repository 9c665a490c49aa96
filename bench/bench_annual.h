#pragma once

// Registers the benchmark of the annual closing: the next year's sums created for every
// document in force of the marked kinds, against the same INSERT ... SELECT run by isql-fb.
void registerAnnualBenchmarks();
