#pragma once

// Registers the benchmark of issuing one document on an application.
void registerDocumentBenchmarks();
