#pragma once

#include "letter_store.h"

#include <QString>

class QWidget;

// The family name a letter addresses its applicant by: of a name of three words
// its third, of four its last two, of one or two words the whole name.
QString ApplicantFamilyName(const QString &name);

// The letter's template shipped with the program.
inline const QString kDefaultLetterTemplate = QStringLiteral("DefMail.rtf");

// Prints the letter from its template into "Mail.Doc" and opens it. `templatePath` is
// a template's name looked up among the program's templates, or a file the clerk
// chose, used from where it lies. False when the template is missing (the clerk was
// told); template errors are thrown.
bool PrintLetter(const LetterRequest &request, const QString &motives, int numDays, const QString &templatePath,
                 QWidget *parent);
