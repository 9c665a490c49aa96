#pragma once

#include <QDate>

#include <optional>

// Opening routines of the letters' forms: each creates its form, runs it modally
// and frees it, and hands its result back as the return value.

// The letter dialog for an application; the stored letter's id, 0 when none was stored.
int ShowMailMe(int runiq);
// The outgoing registration of a prepared letter; the letter's id when it was registered, 0 when not.
int RegisterMailOut(int letterId);
// The day the applicant received a letter; nothing when cancelled.
std::optional<QDate> AskSignedDate(const QDate &current);

void ShowPreparedMails();
void ShowSentMails();
void ShowStopedMails();
