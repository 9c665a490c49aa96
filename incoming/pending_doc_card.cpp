// placeholder replaced by the real form
#include "documents/documents.h"

void ShowDocCard(int) {}
