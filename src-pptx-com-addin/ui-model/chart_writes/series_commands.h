// Commands of one user choice about a series or a data label: a legend
// entry hidden or shown (and the whole legend when no entry is left), a
// series hidden or shown in the plot, a series recoloured (its bars' per-
// point colours cleared), a custom text typed into one data label.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/json.h"
#include "src-pptx-com-addin/ui-model/commands/edit_command.h"

namespace kg::addin {

// `count` is the number of series (one more in a barMekko chart, whose
// series 0 is the width row).
EditCommand legend_item_visibility_command(const Json& document, std::uint64_t series, bool visible,
                                           std::uint64_t count);

// Replaces or removes `seriesVisibility` as a whole (flags 0, 0, 1).
EditCommand series_visibility_overrides_command(const Json& document, std::uint64_t series, bool visible);

EditCommand series_color_command(const Json& document, std::uint64_t series, std::string_view colour);

// "rgb(255, 128, 0)" and "rgba(1,2,3,0.5)" as "#FF8000", "#010203"; any
// other text unchanged.
std::string rgb_color_to_hex(std::string_view text);

// The label of `point` in `series` (none: the total label, "total" in paths).
EditCommand data_label_text_command(const Json& document, std::uint64_t point, std::optional<std::uint64_t> series,
                                    std::string_view text);

// The override path of a data label: [chartType, "overrides", point, series,
// "dataLabel"] for mekko, barMekko and waterfall, else ["bar", "series",
// series, "overrides", point, "dataLabel"].
std::vector<std::string> data_label_override_path(const Json& document, std::uint64_t point,
                                                  std::optional<std::uint64_t> series);

// The data-label pieces in effect for the document, in their order.
std::vector<std::string> effective_data_label_parts(const Json& document);

}  // namespace kg::addin
