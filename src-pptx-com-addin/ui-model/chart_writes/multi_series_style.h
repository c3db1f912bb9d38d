// A style picked for several like elements of one chart (series, pie
// slices, line points, scatter points, waterfall connectors) as one
// command. Asked before any other handling of a toolbar action: it makes a
// command, decides that nothing is to change, or leaves the action alone.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.h"
#include "src-pptx-com-addin/ui-model/commands/edit_command.h"

namespace kg::addin {

struct StyleActionResult {
    enum class Kind : std::uint8_t { Command, NoCommand, NotHandled };
    Kind kind = Kind::NotHandled;
    std::optional<EditCommand> command;  // with Kind::Command
};

StyleActionResult multi_series_style(const Json& document, const std::vector<std::string>& selected_ids,
                                     std::uint64_t category_count, std::uint64_t series_count,
                                     std::string_view action_id, const Json& value);

// "<width>|<dash>": the width a whole decimal number (sign, one point,
// exponent; no words, no spaces), the dash text everything after the first
// "|".
std::optional<std::pair<double, std::string>> stroke_style_text(const Json& value);

}  // namespace kg::addin
