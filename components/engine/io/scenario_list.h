// The scenario list that a workbook keeps as JSON text in its hidden defined
// name "_zr_scenarios": an array of scenarios, read by the workbook reader's
// rules (record forms, limits and positioned error texts).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/json.h"
#include "base/result.h"
#include "components/engine/io/json_reader.h"

namespace kg::sheet::io {

struct Scenario {
    std::string name;
    std::string sheet;              // name of the sheet it belongs to
    std::string changing;           // changing cells as reference text ("B2:B4", "B2,B4")
    std::vector<kg::Json> values;   // one per changing cell, kept as read
    std::string comment;
};

kg::Result<std::vector<Scenario>, JsonReadError> read_scenario_list_json(std::string_view text);

// Any JSON value into an in-memory value; containers take depth levels.
bool read_any_json(JsonReader& r, kg::Json& out);

}  // namespace kg::sheet::io
