#pragma once

// Registers the benchmarks of issuing one document on an application, opening
// the card of a document and printing the document.
void registerDocumentBenchmarks();
