#pragma once

// Registers the benchmarks of the board: its statements read for the busiest year, and
// the window opened until its charts are drawn.
void registerDashboardBenchmarks();
