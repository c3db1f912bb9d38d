// One control of the module toolbar as the toolbar model describes it, and
// what the module toolbar makes of it: the kit control it shows, the
// section it sits in, the previews and dropdown rows of its options, its
// accessible text. Pure functions; nothing is kept between calls except the
// same-scale status text (per thread).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "base/json.h"
#include "src-pptx-com-addin/ui-model/toolbar/kit_records.h"

namespace kg::addin::toolbar {

struct ToolbarOption {
    std::string label;
    Json value;
};

// What a control does when used.
struct CommandAction {
    Json value;
};
struct ChoiceAction {
    std::vector<ToolbarOption> options;
    std::optional<std::size_t> current;
};
struct TextEntryAction {};
struct ToolbarControl;
struct PanelAction {
    std::vector<ToolbarControl> controls;
};
using ToolbarAction = std::variant<std::monostate, CommandAction, ChoiceAction, TextEntryAction, PanelAction>;

struct ToolbarControl {
    std::string id;     // a dotted path; the last segment names the choice
    std::string label;  // a trailing "▾" marks a dropdown button
    std::optional<std::string> group_key;
    ToolbarAction action;
    bool pressed = false;
};

// A group of the toolbar model: a name and its controls.
struct ToolbarControlGroup {
    std::string name;
    std::vector<ToolbarControl> controls;
};

// ---- Chart types and colours of the kit ----

// stackedBar 0, stackedBar100 1, clusteredBar 2, line 3, stackedArea 4,
// stackedArea100 5, waterfall 6, mekko 7, barMekko 8, combo 9, pie 10,
// donut 11, scatter 12, bubble 13; 255 for any other text (exact,
// case-sensitive). The ribbon's pictures and the kit's icons use it too.
std::uint8_t parse_chart_type_code(std::string_view name);
// The name of a chart type code; "" for 14 and above.
std::string_view chart_type_name(std::uint8_t code);
// A colour text (any form `popups::normalize_color_text` reads) as four
// floats, opaque.
std::optional<KitColor> parse_kit_hex_color(std::string_view text);

// ---- Option previews and dropdown rows ----

// "" 0, "5,5" 1, "2,2" 2, "10,5,2,5" 3, "10,5" 4; none for anything else.
std::optional<std::uint8_t> dash_style_index(std::string_view pattern);

struct ValuePreview {
    IconId caption_icon = 0;
    std::string caption;
    friend bool operator==(const ValuePreview&, const ValuePreview&) = default;
};
// "wave|N" / "slashPair|N" (N 0-255, one to three digits): the break-style
// icon and "Npx".
std::optional<ValuePreview> break_style_option(std::string_view value);
// "W|DASH": the line-style icon and "Wpx"; a width of 0 is "No stroke".
std::optional<ValuePreview> line_style_option(std::string_view value);
std::optional<ValuePreview> current_option_preview(std::string_view control_id, const std::vector<ToolbarOption>& options,
                                                   std::optional<std::size_t> current);

// Where a dropdown row comes from: a header (none) or the option at an index.
using RowSource = std::optional<std::size_t>;
std::pair<std::vector<KitMenuItem>, std::vector<RowSource>> dropdown_items(const std::vector<ToolbarOption>& options,
                                                                           bool chart_type_icons, bool font_preview,
                                                                           bool dash_patterns);

std::optional<std::string> current_swatch_color(const ToolbarAction& action);
Json typed_color_value(const std::vector<ToolbarOption>& options, std::string_view typed);
std::string control_accessible_text(std::string_view name, const KitControl& control);
const char* toolbar_group_for_element(const std::optional<std::string>& element_id);

// ---- Kit controls and sections ----

// The same-scale status text the module toolbar stored last (this thread).
void set_same_scale_status(std::optional<std::string> text);

KitControl build_kit_control(const ToolbarControl& control);

std::optional<std::string_view> toolbar_section_label(std::string_view control_id);
// The groups with their sections, and (group index, control index) in the
// order the controls were visited.
std::pair<std::vector<ToolbarGroup>, std::vector<std::pair<std::size_t, std::size_t>>> build_toolbar_sections(
    const std::vector<ToolbarControlGroup>& groups);

}  // namespace kg::addin::toolbar
