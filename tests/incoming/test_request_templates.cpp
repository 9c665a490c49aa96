#include "incoming_fixture.h"
