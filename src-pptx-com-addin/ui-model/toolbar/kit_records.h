// The records the kit (the add-in's own menus, toolbars and panels) is laid
// out and painted from: colours, menu rows, controls and their groups. Pure
// values; the kit in `ui/kit/` measures and paints them, the toolbar model
// here builds them from the toolbar's controls.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/color.h"

namespace kg::addin::toolbar {

// Straight RGBA, each 0..1 (alpha not premultiplied).
using KitColor = kg::Color;

// An icon id: the low byte is the icon kind, the bytes above it its payload
// (a chart type code, a dash index ...). 255 in the low byte: no icon.
using IconId = std::uint32_t;
inline constexpr IconId kNoIcon = 255;

enum class KitMenuItemKind : std::uint8_t { Item = 0, Header = 1, Separator = 2 };
// "Item", "Header", "Separator": a row's role as the menu's snapshot prints it.
std::string_view kit_menu_item_kind_name(KitMenuItemKind kind);

// One row of a kit menu or dropdown.
struct KitMenuItem {
    std::string label;
    IconId caption_icon = 0;             // shown with the caption only
    std::optional<std::string> caption;  // a dropdown shows it (and its icon) instead of the label
    IconId icon = kNoIcon;
    bool enabled = true;
    bool font_preview = false;  // the label is drawn in the family of that name
    KitMenuItemKind kind = KitMenuItemKind::Item;
    std::uint8_t checked = 2;  // 1 checked, 0 unchecked check row, 2 not a check row
    bool has_icon() const { return (icon & 0xFF) != kNoIcon; }
    friend bool operator==(const KitMenuItem&, const KitMenuItem&) = default;
};

// What a control is and how wide it is (see `control_width`).
enum class KitControlKind : std::uint8_t {
    TextButton = 0,
    Dropdown = 1,
    FontDropdown = 2,
    TextEntry = 3,
    Swatch = 4,
    StepDown = 5,
    StepValue = 6,
    StepUp = 7,
    StyleButton = 8,
    Segment = 9,
    Reset = 10,
    ChartTypeDropdown = 11,
    PreviewChoice = 12,
    Exponent = 13,
    CheckBox = 14,
    PanelOpener = 15,
    Chip = 16,
    OptionalChip = 17,
    FontSizeStep = 18,
    Slider = 19,
};

struct SliderValue {
    std::int64_t value = 0, min = 0, max = 0;
    // The text shown beside the track: the current option's own ("75%");
    // empty: the value itself.
    std::string readout;
    friend bool operator==(const SliderValue&, const SliderValue&) = default;
};

// Kind-specific payload: a text (kinds 0-3, 6, 11-13, 18), a colour (4, 16;
// 17's may be absent), icon ids (15) or a slider value (19).
using KitPayload = std::variant<std::monostate, std::string, KitColor, std::optional<KitColor>, std::vector<IconId>,
                                SliderValue>;

struct KitControl {
    std::optional<std::string> tip;
    std::optional<std::string> group_key;  // joins adjacent kind-9 segments
    KitControlKind kind = KitControlKind::TextButton;
    std::uint8_t flag = 0;  // kind 15: chevron; kind 18: 1 the decreasing step
    std::uint8_t icon = 0;
    KitPayload payload;
    std::string second_text;  // kind 15's caption, kind 12's label
    bool enabled = true;
    bool pressed = false;
    bool none_option = false;
    std::uint8_t chart_type = 255;  // kind 11: the chart type code shown
    IconId preview_icon = 0;        // kind 12: the preview's caption icon

    const std::string& text() const;  // the payload text, or an empty one
    friend bool operator==(const KitControl&, const KitControl&) = default;
};

struct ToolbarSection {
    std::string title;
    std::vector<KitControl> controls;
    friend bool operator==(const ToolbarSection&, const ToolbarSection&) = default;
};

struct ToolbarGroup {
    std::string title;
    std::vector<ToolbarSection> sections;
    std::optional<std::string> hint;  // kit panels only
    friend bool operator==(const ToolbarGroup&, const ToolbarGroup&) = default;
};

// The rectangles of the font-size step controls (kind 18), walking the
// groups' controls and the rectangles laid out for them side by side until
// either ends.
template <class Rect>
std::vector<Rect> kind18_control_rects(const std::vector<ToolbarGroup>& groups, const std::vector<Rect>& rects) {
    std::vector<Rect> out;
    std::size_t i = 0;
    for (const ToolbarGroup& g : groups)
        for (const ToolbarSection& s : g.sections)
            for (const KitControl& c : s.controls) {
                if (i >= rects.size()) return out;
                if (c.kind == KitControlKind::FontSizeStep) out.push_back(rects[i]);
                ++i;
            }
    return out;
}

}  // namespace kg::addin::toolbar
