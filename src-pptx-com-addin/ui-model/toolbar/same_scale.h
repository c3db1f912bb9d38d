// The "Same scale" button of the module toolbar: one entry per selected
// chart (which way its values run, its scale link, why it cannot share a
// scale) and the button's hint from them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/json.h"
#include "src-pptx-com-addin/ui-model/toolbar/toolbar_control.h"

namespace kg::addin::toolbar {

struct SameScaleEntry {
    std::string chart_key;
    std::uint8_t value_direction = 2;  // 0 vertical, 1 horizontal, 2 cannot share
    std::optional<std::string> scale_link_id;
    std::optional<std::string> refusal;
};

SameScaleEntry same_scale_entry(std::string chart_key, const Json& document);
// The "Same scale" item of several selected charts: enabled when there are
// two or more whose values all run one way that can share a scale; checked
// when enabled and all carry one scale-link id.
struct SameScaleItemState {
    bool enabled = false, checked = false;
};
SameScaleItemState same_scale_item_state(const std::vector<SameScaleEntry>& entries);

// The toolbar of several selected charts: one group "Scale" with the item
// "charts.sameScale" ("Same scale"), a plain command (the write
// {path "scaleLink", value null}, which the press turns into a link of the
// charts) while enabled, no action while disabled; pressed when checked.
inline constexpr const char* kSameScaleItemId = "charts.sameScale";
ToolbarControlGroup same_scale_module(const std::vector<SameScaleEntry>& entries);

// The hint for one or more selected charts.
std::string same_scale_status(const std::vector<SameScaleEntry>& entries);

}  // namespace kg::addin::toolbar
