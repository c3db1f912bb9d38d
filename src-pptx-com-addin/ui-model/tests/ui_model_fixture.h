// Shared by the editing-model tests: documents written as JSON text.
#pragma once

#include "base/json.h"

namespace kg::addin::testing {

inline Json J(const char* text) { return Json::parse(text); }

}  // namespace kg::addin::testing
