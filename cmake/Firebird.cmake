# The Firebird client library and its headers (Debian: libfbclient2, firebird-dev).
find_path(FIREBIRD_INCLUDE_DIR ibase.h REQUIRED)
find_library(FIREBIRD_CLIENT_LIBRARY NAMES fbclient REQUIRED)
add_library(Firebird::fbclient UNKNOWN IMPORTED)
set_target_properties(Firebird::fbclient PROPERTIES
  IMPORTED_LOCATION "${FIREBIRD_CLIENT_LIBRARY}"
  INTERFACE_INCLUDE_DIRECTORIES "${FIREBIRD_INCLUDE_DIR}")

# Where the system keeps the engine's plugins and the character set library; the
# program builds its own Firebird root from these at run time (see core/db/fbenvironment.cpp).
find_path(FIREBIRD_SYSTEM_ROOT plugins/libEngine12.so
  PATHS /usr/lib/x86_64-linux-gnu/firebird/3.0 /usr/lib/firebird/3.0 /usr/lib64/firebird/3.0
  NO_DEFAULT_PATH)
if(NOT FIREBIRD_SYSTEM_ROOT)
  message(WARNING "Firebird's embedded engine (firebird3.0-server-core) was not found")
  set(FIREBIRD_SYSTEM_ROOT /usr/lib/x86_64-linux-gnu/firebird/3.0)
endif()
