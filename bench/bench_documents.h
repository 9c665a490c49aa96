#pragma once

// Registers the benchmarks of opening an application's card, issuing one document on it,
// opening the card of a document and printing the document.
void registerDocumentBenchmarks();
