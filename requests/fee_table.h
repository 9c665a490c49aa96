#pragma once

#include "db/field_table.h"
#include "request_store.h"

// The columns of a fee paid for a request (ATTACHEDTAXES), declared once for the cards
// that read the fees and for the editor that writes one.
const fb::FieldTable<FeeRow> &feeTable();
