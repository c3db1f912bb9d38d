// How the tool prints a cell value: its kind's name and its payload as JSON.
#pragma once

#include "tools/cli/cli.h"
#include "components/core/value.h"

namespace kg::cli {

// "Empty", "Number", "Text", "Bool", "Error" or "Array".
const char* value_kind_name(const kg::sheet::Value& v);

// The payload: a number, a text, a boolean, an error's text ("#DIV/0!"), or
// null for an empty value or an array.
Json value_payload_json(const kg::sheet::Value& v);

}  // namespace kg::cli
