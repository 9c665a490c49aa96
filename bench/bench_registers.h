#pragma once

// Registers the benchmarks of every register list (register_lists.h).
void registerRegisterBenchmarks();
