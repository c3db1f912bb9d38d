// The thirteen tools of the Data Analysis dialog: their ids and captions,
// the inputs each shows, and the values a tool starts with.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.h"
#include "components/ui-desktop/state/dialog_state.h"

namespace kg::sheet::ui {

struct AnalysisTool {
    std::string_view id;
    std::string_view caption;
};

// In the order the picker lists them.
std::span<const AnalysisTool> analysis_tools();
// The caption of a tool id; none for any other text.
std::optional<std::string_view> analysis_tool_caption(std::string_view id);
// The rows of a tool's page, in form order; empty for an unknown id.
std::vector<FieldSpec> analysis_tool_fields(std::string_view id);
// The whole field map a tool starts with: every input key is set for every
// tool; `selection` fills the input range (and the regression's Y range).
Json analysis_tool_defaults(const std::string& selection, std::string_view id);

}  // namespace kg::sheet::ui
