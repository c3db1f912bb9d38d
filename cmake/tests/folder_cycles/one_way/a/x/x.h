// a/x reaches a/y only through b: one way once a/ counts as its rooms.
#pragma once
#include "cmake/tests/folder_cycles/one_way/b/b.h"
