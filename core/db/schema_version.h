#pragma once

// The version of the database schema this program is built for. The creation
// scripts and the upgrade steps (schema/) bring a database to it; a station
// refuses a database of a newer version, whose tables it would misread.
inline constexpr int kSchemaVersion = 12;
