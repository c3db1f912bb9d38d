// Report cells in the tests: exact comparison (same kind, numbers ==, texts
// byte-equal) and readable failure output.
#pragma once

#include <ostream>

#include "components/core/value.h"

namespace kg::sheet {

inline bool operator==(const Value& a, const Value& b) { return values_equal(a, b); }
inline void PrintTo(const Value& v, std::ostream* out) {
    *out << (v.is_empty() ? std::string("(empty)") : value_display_text(v));
}

}  // namespace kg::sheet
