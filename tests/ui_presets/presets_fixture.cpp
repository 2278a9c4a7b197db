// The fixture's host window gets its meta-object here.
#include "presets_fixture.h"
