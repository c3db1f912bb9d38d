#pragma once

#include "cmake/tests/layer_up/ground/ground.h"
