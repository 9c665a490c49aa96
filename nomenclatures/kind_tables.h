#pragma once

#include "db/field_table.h"
#include "kinds_store.h"

// The columns of the code tables of kinds, declared once for their editors and for the
// starter lists that a new database is filled with.
const fb::FieldTable<NamedKindRecord> &objectKindFields();   // OBJVID
const fb::FieldTable<NamedKindRecord> &sanctionKindFields(); // KINDSANCTION
const fb::FieldTable<AttachKindRecord> &attachKindFields();  // KINDATTACHDOCS
