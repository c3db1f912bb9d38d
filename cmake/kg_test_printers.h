// Given to every test file (in the test binaries' precompiled header, or
// force-included without one): how the test framework prints a JSON value in
// a failed check. Left to itself it takes the value for a container and
// prints its elements (an object's values without their keys), instantiating
// its printers for every element type in every file that compares a JSON
// value; the value's own JSON text says more and costs one call.
#pragma once

#include <ostream>

#include <nlohmann/json.hpp>

NLOHMANN_JSON_NAMESPACE_BEGIN
inline void PrintTo(const json& value, std::ostream* out) { *out << value.dump(); }
NLOHMANN_JSON_NAMESPACE_END
