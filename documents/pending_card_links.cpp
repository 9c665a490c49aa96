// Placeholder replaced by the real forms: the sanctions, the objects of a document and the payments.
#include "annual/annual.h"
#include "documents.h"
#include "objects/objects.h"

void ShowSanctions(int) {}
void TakeDocObj(int, int) {}
void ShowPayments(int) {}
