// An environment read by name: a variable's value, or none when unset. A
// reader of the environment that takes one is handed a table by its tests,
// which then never write the process's environment (setenv moves the
// variables' list under any other thread reading it).
#pragma once

#include <cstdlib>
#include <functional>
#include <optional>
#include <string>

namespace kg {

using EnvLookup = std::function<std::optional<std::string>(const std::string& name)>;

// The process's environment.
inline EnvLookup process_env() {
    return [](const std::string& name) -> std::optional<std::string> {
        const char* v = std::getenv(name.c_str());
        return v ? std::optional<std::string>(v) : std::nullopt;
    };
}

}  // namespace kg
