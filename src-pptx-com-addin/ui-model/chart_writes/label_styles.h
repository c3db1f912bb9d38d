// Bold, italic, underline and font colour of total labels and data labels
// as one command: the common options of the label kind when every label is
// selected, else the override object of each selected label; overrides that
// repeat the common value go, and a value all labels show becomes common.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.h"
#include "src-pptx-com-addin/ui-model/chart_writes/axis_label_styles.h"
#include "src-pptx-com-addin/ui-model/commands/edit_command.h"

namespace kg::addin {

// 0 total labels, 1 data labels.
enum class LabelKind : std::uint8_t { Total = 0, Data = 1 };

// The largest 64-bit value in `second` stands for the total column.
inline constexpr std::uint64_t kTotalLabelSeries = UINT64_MAX;

// One label: its category and, for a data label the series, for a total
// label the row (absent: no row).
struct StyledLabel {
    std::uint64_t category = 0;
    std::optional<std::uint64_t> second;
    friend bool operator==(const StyledLabel&, const StyledLabel&) = default;
};

struct StyledLabelSelection {
    std::vector<StyledLabel> targets;
    LabelStyleScope scope = LabelStyleScope::One;
};
// "totalLabel-<category>[-<row>]" or "dataLabel-<category>-<series>"; a
// piece that does not read is 0, "total" the total marker.
std::optional<StyledLabelSelection> parse_label_selection(LabelKind kind, const std::vector<std::string>& selected_ids,
                                                    std::uint64_t category_count, std::uint64_t series_count);

// The canonical text of a font-style value ("black" for an absent or blank
// colour); none for other keys.
std::optional<std::string> label_font_value(std::string_view key, const Json* value);

// The target's override value, or none.
const Json* find_label_override(const Json& document, LabelKind kind, const StyledLabel& target);
// Creates what is missing of the target's override object, in place.
void ensure_label_override(Json& document, LabelKind kind, const StyledLabel& target);

// One text per label of a kind: the label's own override member (canonical,
// "black" for a missing or blank colour) when its override counts and has
// the member, else a copy of the common value. Unknown property names give
// none for a label with such an override.
std::vector<std::optional<std::string>> label_style_values(LabelKind kind, const Json& document,
                                                           std::string_view property,
                                                           const std::optional<std::string>& common,
                                                           const std::vector<StyledLabel>& labels);

std::optional<Json> apply_label_style(const Json& document, LabelKind kind, std::string_view key, const Json& value,
                                      LabelStyleScope scope, const std::vector<StyledLabel>& selected,
                                      const std::vector<StyledLabel>& all_targets);

// A ScopeAwareChangeTotalLabelPropertyCommand or
// ScopeAwareChangeDataLabelPropertyCommand setting each changed storage
// object whole; none when the action does not apply.
std::optional<EditCommand> label_style_command(const Json& document, LabelKind kind, std::string_view key,
                                               const Json& value, const std::vector<std::string>& selected_ids,
                                               std::uint64_t category_count, std::uint64_t series_count);

// The command that sets the label parts of the data labels of `scope` to
// `choice`: the parts separated by "|", each of "text", "absolute" and
// "percentage" kept once in the order given. The scope is the path of the
// label options that take the parts ("annotations.dataLabels": every data
// label) or one data label's id ("dataLabel-<category>-<series>"), whose
// override object is completed first. None when the choice names no part
// or the scope is empty or names no data label.
std::optional<EditCommand> label_parts_writes(const Json& document, std::string_view scope, std::string_view choice);

}  // namespace kg::addin
