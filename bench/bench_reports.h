#pragma once

// Registers the benchmarks of the register reports: the number analysis of the kind and
// year with the most documents, and the register report ("Regspr.Rtf") of the busiest year.
void registerReportBenchmarks();
