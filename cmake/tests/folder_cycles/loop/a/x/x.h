#pragma once
#include "cmake/tests/folder_cycles/loop/b/b.h"
