#pragma once

#include "base/json.h"
#include "cmake/tests/layer_up/roof/roof.h"
