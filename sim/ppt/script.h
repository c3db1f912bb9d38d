// A test script for the simulated application: JSON lines, each one call
// made through IDispatch by member name, a scripted user action or a fault
// rule. Lines:
//   {"call": "method", "path": "ActivePresentation.Slides.Item(1).Shapes",
//    "member": "AddShape", "args": [1, 10, 20, 100, 50], "expect": ...}
//   {"call": "put", "path": "...Shapes.Item(\"Box\")", "member": "Left", "args": [12]}
//   {"call": "get", "path": "...", "member": "Count", "expect": 2}
//   {"user": "group", "slide": 1, "shapes": ["A", "B"]}   (also select, move
//       with dx/dy, resize with width/height, delete, ungroup, undo)
//   {"fault": {"member": "Add", "object": "Tags", "stage": "invoke",
//              "hr": "0x80004005", "description": "...", "times": 1}}
// A path is segments joined by "."; a segment "Name(args)" calls Name with
// the JSON arguments. "expect" compares the result (an object reads as
// "<object>"); "expectError" names the HRESULT the call must fail with;
// "as": "name" keeps an object result, and a path may start with "$name".
// Arguments: integers go as I4, other numbers as R8, texts as BSTR, true and
// false as BOOL, null as an omitted argument, a list of [x, y] pairs as an
// n x 2 array of R4, another list as an array of VARIANTs.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sim/ppt/model.h"

namespace kg::sim::ppt {

struct ScriptOutcome {
    std::vector<std::string> failures;  // "line N: what went wrong"
    Json transcript = Json::array();    // per line: its result or error
};

ScriptOutcome run_script(SimApp& app, std::string_view jsonl);

// Adds the fault rule a "fault" line describes (the fields above); the
// reason when the rule cannot be read.
std::optional<std::string> add_fault_rule(SimApp& app, const Json& rule);

}  // namespace kg::sim::ppt
