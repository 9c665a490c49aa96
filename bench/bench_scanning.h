#pragma once

// Registers the benchmarks of the scanning program: a 300-dpi A4 page stored as
// JPEG against an issued document, and the first page of a 20-page TIFF opened.
void registerScanningBenchmarks();
