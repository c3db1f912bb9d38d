// Closes the loop a/x -> b -> a/y -> a/x.
#pragma once
#include "cmake/tests/folder_cycles/loop/a/x/x.h"
