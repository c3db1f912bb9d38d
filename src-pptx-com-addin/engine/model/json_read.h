// Moved to engine/json/json_read.h; kept for code that still includes it here.
#pragma once

#include "engine/json/json_read.h"
