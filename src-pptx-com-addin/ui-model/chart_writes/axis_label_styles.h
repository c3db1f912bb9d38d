// A style change on selected axis labels as one command: written into the
// axis' `labels` object when every label of the axis is selected, else into
// per-label override entries (by index on category axes, by text on value
// axes); after a font-style change the overrides are tidied: stale and
// redundant entries go, and a value all labels share becomes the axis value.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/json.h"
#include "src-pptx-com-addin/ui-model/commands/edit_command.h"

namespace kg::addin {

// 0 one label, 1 several, 2 all labels of the axis (or of the label kind).
enum class LabelStyleScope : std::uint8_t { One = 0, Several = 1, All = 2 };

// One label of the current drawing.
struct AxisLabelRef {
    std::string side;
    std::string text;
    std::uint64_t index = 0;
};

struct AxisLabelId {
    std::string side;
    std::string text;
    std::uint64_t index = 0;
};
// "axisLabel-<side>-<index>-<text>"; the text keeps every later "-".
std::optional<AxisLabelId> parse_axis_label_id(std::string_view id);

struct AxisLabelSelection {
    std::string side;
    LabelStyleScope scope = LabelStyleScope::One;
    std::vector<std::pair<std::string, std::uint64_t>> labels;  // (text, index)
};
// None without an axis label or with labels of two sides.
std::optional<AxisLabelSelection> parse_axis_label_selection(const std::vector<std::string>& selected_ids,
                                                             std::size_t axis_label_count);

// The canonical text of a font-style value ("" for an absent colour); none
// for a key that is no font-style key.
std::optional<std::string> axis_label_font_value(std::string_view key, const Json* value);

// The changed copy of the document; none when `axes.<side>.labels` is no
// object.
std::optional<Json> apply_axis_label_style(const Json& document, std::string_view side, std::string_view key,
                                           const Json& value, LabelStyleScope scope,
                                           const std::vector<std::pair<std::string, std::uint64_t>>& selected,
                                           const std::vector<std::pair<std::string, std::uint64_t>>& axis_labels);

// A ScopeAwareChangeAxisLabelPropertyCommand setting "axes.<side>.labels"
// whole (no operation when nothing changed); none when the action does not
// apply to the selection.
std::optional<EditCommand> axis_label_style_command(const Json& document, std::string_view key, const Json& value,
                                                    const std::vector<std::string>& selected_ids,
                                                    const std::vector<AxisLabelRef>& axis_labels);

// The axis labels a toolbar context lists: objects {"side", "text",
// "index"} or axis-label element ids; other entries are skipped.
std::vector<AxisLabelRef> axis_label_refs(const Json& list);

}  // namespace kg::addin
