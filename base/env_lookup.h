// One variable of an environment: its value, or null when unset. A reader
// of the environment that takes one can be handed a table by its tests,
// which then never write the process's environment (setenv moves the
// variables' list under any other thread reading it).
#pragma once

#include <cstdlib>
#include <functional>

namespace kg {

using EnvLookup = std::function<const char*(const char* name)>;

// The process's environment.
inline const char* process_env(const char* name) { return std::getenv(name); }

}  // namespace kg
