// The outcome of the latest chart context menu handled on this thread (a
// JSON object the chart menu stores when its handling ends), which the
// overlay state reports under "menu". Empty until the first menu.
#pragma once

#include <optional>

#include "base/json.h"

namespace kg::addin {

// Replaces this thread's outcome; the last store wins.
void store_chart_menu_outcome(Json outcome);
// An independent copy of this thread's outcome, or nothing.
std::optional<Json> copy_chart_menu_outcome();

}  // namespace kg::addin
