#pragma once

// Registers the benchmarks of the number counters, from one and from two attachments.
void registerCounterBenchmarks();
