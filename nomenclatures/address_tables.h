#pragma once

#include "address_store.h"
#include "db/field_table.h"

// The columns of the regions and the settlements, declared once for their editors and for
// the import of the national classifier.
const fb::FieldTable<RegionRecord> &regionFields();         // REGIONS
const fb::FieldTable<SettlementRecord> &settlementFields(); // EKNM, with each row's version
