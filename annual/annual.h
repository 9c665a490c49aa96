#pragma once

class TfrmMainF;

// Opening routines of the annual sums' forms: each creates its form, runs it
// modally and frees it, and hands its result back as the return value.

// The annual sums of a document and their payments.
void ShowPayments(int docId);

// Gives the main window's annual-sums commands their forms.
void registerAnnualCommands(TfrmMainF &mainWindow);
