// Per-series render types of line, bar and combo charts: a series switched
// between line, stacked bar and clustered bar with the chart type, bar
// layout, secondary-axis series, axis visibility and arrows kept
// consistent; series moved between the primary and secondary value axis;
// the current values and options of the series type and axis choices.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/json.h"
#include "src-pptx-com-addin/ui-model/commands/edit_command.h"

namespace kg::addin {

// "combo.seriesTypes.<i>" when set, else the default of
// "combo.baseChartType"; `known` is a type the series is about to get.
std::string combo_series_type(const Json& document, std::uint64_t i,
                              const std::optional<std::pair<std::uint64_t, std::string>>& known = std::nullopt);
// "combo.seriesTypes.<i>" when set, else the default of the chart type.
std::string series_render_type(const Json& document, std::uint64_t i);
// The series of [begin, end), ascending, other than `changed`, whose
// combo_series_type is not "line" (at most 100,000 series are looked at).
std::vector<std::uint64_t> other_non_line_series(const Json& document, std::uint64_t begin, std::uint64_t end,
                                                 std::uint64_t changed);
bool series_visible_at(const Json& document, std::uint64_t i);
// True as soon as a series of first..last (last excluded) is a visible bar
// (its type read as combo_series_type with `known`); `first` is left just
// past the series tested last.
bool any_visible_bar_series(const Json& document, std::uint64_t& first, std::uint64_t last,
                            const std::optional<std::pair<std::uint64_t, std::string>>& known = std::nullopt);
std::uint64_t data_series_count(const Json& document);
std::vector<std::uint64_t> axis_bound_series(const Json& document, std::string_view side);
// "secondaryRange" when the series is bound to the secondary axis.
std::string combo_series_range_axis(const Json& document, std::uint64_t i);
// "line", "clustered" or "stacked".
std::string combo_bar_layout_control(const Json& document, std::uint64_t i);
// (axis id, label) of the two value axes in display order.
std::vector<std::pair<std::string, std::string>> combo_axis_choice_control(const Json& document);
bool chart_has_line_series(const Json& document);
bool chart_allows_series_types(const Json& document);

// The write of "combo.<name>".
DocumentWrite combo_path_write(std::string_view name, Json value);
// Appends "axes.<side>.visible" and ".enabled" when the axis gains its
// first visible series (both true) or loses its last (both false).
void axis_presence_writes(std::vector<DocumentWrite>& writes, std::string_view side, std::uint64_t before,
                          std::uint64_t after);

std::vector<DocumentWrite> combo_chart_type_writes(const Json& document);
std::vector<DocumentWrite> axis_visibility_writes(const Json& document, std::string_view secondary_side,
                                                  const std::vector<std::uint64_t>& old_bound,
                                                  const std::vector<std::uint64_t>& new_bound);
// One change command per write (a single one alone, several in a
// composite); none for no write.
std::optional<EditCommand> command_from_writes(const std::vector<DocumentWrite>& writes);
// Series i becomes "bar" (with layout "stacked" or "clustered") or "line".
EditCommand combo_type_change(const Json& document, std::uint64_t i, std::string_view new_type,
                              std::optional<std::string_view> layout);
// The listed series bound to "secondaryRange" or freed from it.
std::optional<EditCommand> combo_axis_assignment(const Json& document, const std::vector<std::uint64_t>& series,
                                                 std::string_view axis_id);

}  // namespace kg::addin
