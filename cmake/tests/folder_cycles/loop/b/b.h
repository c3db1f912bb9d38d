#pragma once
#include "cmake/tests/folder_cycles/loop/a/y/y.h"
