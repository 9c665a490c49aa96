#pragma once

// Registers the benchmarks of opening an application's card and of issuing a document on it.
void registerDocumentBenchmarks();
