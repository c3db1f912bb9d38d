// A property of the data labels of a line or area chart, set at the level
// the selection covers: every series (nothing or the whole chart
// selected), one series (all its points selected), or single points.
// Values that all points of a series share are kept once, under the
// series.
//
//   <key>.dataLabels.series.<s>.<property>          one series
//   <key>.dataLabels.overrides.<s>.<p>.<property>   one point
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.h"
#include "src-pptx-com-addin/ui-model/commands/edit_command.h"

namespace kg::addin {

// Sets (or, without a value, removes) the property in object.<names...>;
// objects left empty on the way are removed, members that were no objects
// are replaced.
void set_or_remove_nested_member(Json& object, const std::vector<std::string>& names, std::string_view property,
                                 const std::optional<Json>& value);
// Removes the property from every object member of object.<name>.
void remove_member_from_children(Json& object, std::string_view name, std::string_view property);

struct LabelSelection {
    const Json& document;
    const std::vector<std::string>& selected_keys;
    std::uint64_t series_count = 0;
    std::uint64_t category_count = 0;
};

// A ChangePropertyCommand of the whole "<key>.dataLabels" object ("line"
// or "area"); a null value clears the property.
EditCommand line_area_data_label_change(const LabelSelection& selection, std::string_view key,
                                        std::string_view property, const std::optional<Json>& value);

}  // namespace kg::addin
