// The bare values of a TOML document (numbers, booleans, dates and times),
// each read from the run of characters it is written as.
#pragma once

#include <string_view>

#include "components/kg-mcp-connect/toml_read.h"

namespace kg::mcp {

// A character that may stand in a bare value (a number, a date, true).
constexpr bool is_toml_bare_value_char(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '+' ||
           c == '-' || c == '.' || c == ':';
}

// True when the run is a full date (1979-05-27) that a time may follow
// after one space.
bool is_toml_full_date(std::string_view run);

// The value the run is written for, into `out` (kind and value); false when
// the run is no TOML boolean, integer, float, date or time, or an integer
// out of the 64-bit range.
bool read_toml_bare_value(std::string_view run, TomlNode& out);

}  // namespace kg::mcp
