#pragma once

#include <QString>

// Check-digit validators of Bulgarian identifiers. They take the text as the
// user typed it, trimmed by the caller; the caller shows its own message.

// The personal number EGN: ten digits, a real birth date, the check digit.
bool IsValidEgn(const QString &s);
// A ten-digit tax number with its check digit.
bool IsValidTaxNumber(const QString &s);
// A BULSTAT of 9 or 13 digits; a 10-character text may carry one letter in front or at the end.
bool IsValidBulstat(const QString &s);
