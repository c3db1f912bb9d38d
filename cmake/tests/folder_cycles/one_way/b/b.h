#pragma once
#include "cmake/tests/folder_cycles/one_way/a/y/y.h"
