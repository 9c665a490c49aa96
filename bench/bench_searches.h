#pragma once

// Registers the benchmarks of the searches a clerk runs from the registers.
void registerSearchBenchmarks();
