// The registry of worksheet functions: every family's descriptor rows in
// catalogue order, found by name. Built once per process on first use and
// read without locks afterwards.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "components/functions/function_descriptor.h"

namespace kg::sheet {

struct FunctionRegistry {
    // Every descriptor in catalogue order; position i is registry place i + 1.
    std::vector<FunctionDescriptor> descriptors;
    // Name -> index into descriptors. The first row registered under a name wins.
    std::unordered_map<std::string_view, std::size_t> index;
};

// The registry, built on the first call (threads arriving during the build
// wait for it); the same object for the life of the process.
const FunctionRegistry& function_registry();

// The descriptor for a name as written in a formula, or nullptr. White space
// around the name is ignored, ASCII letters are upper-cased and any leading
// "_XLFN." / "_XLWS." prefixes are removed.
const FunctionDescriptor* find_function_descriptor(std::string_view name);

// The lookup key of a name: trimmed, ASCII upper-cased, prefixes removed.
std::string function_lookup_key(std::string_view name);

}  // namespace kg::sheet
