#pragma once

// Registers the cold start: the program started until its login window is shown
// (needs an X display; scripts/bench.sh starts one when there is none).
void registerStartupBenchmarks();
