#pragma once

#include "data/sender_store.h"
#include "letter_store.h"
#include "report/document_delivery.h"

#include <QDate>
#include <QString>

class QWidget;

// The family name a letter addresses its applicant by: of a name of three words
// its third, of four its last two, of one or two words the whole name.
QString ApplicantFamilyName(const QString &name);

// The first line of the letter's motives, naming the application by its kind: "Във
// връзка с подаденото от Вас заявление за ..." (a kind named "Заявление за ..." is not
// called "заявление Заявление"), or "... подадената от Вас молба за ...".
QString MotivesOpening(const QString &kindName);

// The letter's own number and date as its heading prints them.
struct LetterNumber
{
    QString number;
    QDate date;
};

// The letter's template shipped with the program.
inline const QString kDefaultLetterTemplate = QStringLiteral("DefMail.rtf");

// Prints the letter from its template and hands it to the clerk (delivery). The sender's
// lines are the administration's, the heading the letter's number and date (a dotted
// line to write them in by hand when they are empty). `templatePath` is a template's
// name looked up among the program's templates, or a file the clerk chose, used from
// where it lies. False when the template is missing (the clerk was told); template
// errors are thrown.
bool PrintLetter(const LetterRequest &request, const QString &motives, int numDays, const LetterNumber &letter,
                 const Sender &sender, const QString &templatePath, QWidget *parent,
                 report::Delivery delivery = report::Delivery::Open);
