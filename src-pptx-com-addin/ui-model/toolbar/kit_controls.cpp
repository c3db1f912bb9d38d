// The kit control of one toolbar control: its kind, icon, flag, tip,
// payload and state flags. The first matching rule decides.
#include <optional>
#include <string>

#include "src-pptx-com-addin/ui-model/popups/color_text.h"
#include "src-pptx-com-addin/ui-model/toolbar/id_text.h"
#include "src-pptx-com-addin/ui-model/toolbar/toolbar_control.h"

namespace kg::addin::toolbar {

using id_text::contains;
using id_text::ends_with;
using id_text::starts_with;

namespace {

// Holds the tip for the same-scale button between calls. It is kept per thread, so a text set on
// one thread is not seen by controls built on another.
thread_local std::optional<std::string> t_same_scale_status;


// Removes every trailing arrow, not just one. The arrow takes several bytes in UTF-8, so its
// length comes from the constant and not from a count of 1.
std::string clean_label(std::string_view label) {
    static constexpr std::string_view kArrow = "▾";
    while (ends_with(label, kArrow)) label.remove_suffix(kArrow.size());
    return std::string(label);
}

std::string strip_trailing(std::string text, std::string_view tail) {
    while (ends_with(text, tail)) text.resize(text.size() - tail.size());
    return text;
}

std::string strip_leading(std::string text, std::string_view head) {
    while (starts_with(text, head)) text.erase(0, head.size());
    return text;
}

// The segment before the last one ("labelPosition" of "x.labelPosition.top").
std::string_view segment_before_last(std::string_view id) {
    // An id without a dot has no such segment and gives an empty view. With a single dot, as in
    // "a.b", the part before it is returned whole. The view points into the caller's id.
    const std::size_t last = id.rfind('.');
    if (last == std::string_view::npos) return {};
    const std::string_view head = id.substr(0, last);
    const std::size_t before = head.rfind('.');
    return before == std::string_view::npos ? head : head.substr(before + 1);
}

// These ids become sliders only while they hold a choice; with another action they go on to the
// later rules.
bool is_slider(const ToolbarControl& c) {
    return std::holds_alternative<ChoiceAction>(c.action) &&
           (c.id == "shadedRegion.opacity" || c.id == "fillAndStroke.size" || c.id == "line.fillOpacity");
}

// A choice whose string options are all colour texts (at least one).
bool is_colour_choice(const ToolbarAction& action) {
    const auto* choice = std::get_if<ChoiceAction>(&action);
    if (!choice) return false;
    bool any = false;
    for (const ToolbarOption& o : choice->options) {
        // Options that are not strings are ignored, but a single string that is not a colour rules
        // the choice out. A list with no strings at all also gives false, because nothing sets the
        // flag.
        if (!o.value.is_string()) continue;
        if (!popups::normalize_color_text(o.value.get_ref<const std::string&>())) return false;
        any = true;
    }
    return any;
}

// Fills in the kind and what goes with it, returning at the first rule that applies, so moving a
// rule can change the result for ids that match more than one. The enabled and pressed flags are
// left to build_kit_control.
void decide(const ToolbarControl& c, KitControl& k) {
    const std::string clean = clean_label(c.label);
    const std::string_view id = c.id;
    const std::size_t dot = id.rfind('.');
    const std::string_view last = dot == std::string_view::npos ? id : id.substr(dot + 1);
    const bool font_size = contains(id, ".fontSize.");
    const bool quick = starts_with(id, "generalChart.quickStyle.");
    const bool panel = std::holds_alternative<PanelAction>(c.action);
    auto set = [&](KitControlKind kind, std::uint8_t icon = 0, std::uint8_t flag = 0) {
        k.kind = kind;
        k.icon = icon;
        k.flag = flag;
    };
    // The clean label is the default tip. Rules with a better text overwrite it, and rules that
    // want no tip reset it.
    k.tip = clean;

    if (is_slider(c)) {
        const auto& choice = std::get<ChoiceAction>(c.action);
        set(KitControlKind::Slider);
        // The slider moves over option positions, not over their values. Eleven opacity options
        // with current 4 give position 4, range 0 to 10 and the caption "40". With no current
        // option it starts at 0, and a position past the end gets an empty caption.
        const std::size_t current = choice.current.value_or(0);
        k.payload = SliderValue{std::int64_t(current), 0, std::int64_t(choice.options.size()) - 1,
                                current < choice.options.size() ? clean_label(choice.options[current].label) : std::string()};
        k.tip.reset();
        return;
    }
    if (id == "charts.sameScale") {
        set(KitControlKind::TextButton);
        k.payload = clean;
        // A status set through set_same_scale_status replaces this standard explanation.
        k.tip = t_same_scale_status.value_or(
            "Only charts whose values run the same way (columns and lines, or bars) can share a scale");
        return;
    }
    if (id == "generalChart.data") {
        set(KitControlKind::PanelOpener);
        // The number is an icon id with no payload bits, so it equals its IconKind value: 15 is
        // TableGrid.
        k.payload = std::vector<IconId>{15};
        k.tip = "Data";
        k.second_text = clean;
        return;
    }
    // All remaining panel controls end here, so no later rule sees a PanelAction.
    if (panel) {
        if (last == "seriesVisibility") {
            set(KitControlKind::PanelOpener, 0, 0);
            k.payload = std::vector<IconId>{13};
            k.tip = "Series Options";
            k.second_text = clean;
        } else if (last == "columnProperties") {
            set(KitControlKind::PanelOpener, 0, 1);
            k.payload = std::vector<IconId>{16, 17, 18};
            k.tip = "Column types";
        } else {
            set(KitControlKind::PanelOpener, 0, 1);
            k.payload = std::vector<IconId>{14};
            k.second_text = clean;
        }
        return;
    }

    // One row of a rule table. The conditions are all evaluated when the array is built, and the
    // first true one wins.
    struct Row {
        bool when;
        KitControlKind kind;
        std::uint8_t icon, flag;
        const char* tip;  // null: the clean label
    };
    const bool command = std::holds_alternative<CommandAction>(c.action);
    const Row rows[] = {
        {id == "shadedRegion.labelVisible", KitControlKind::CheckBox, 0, 'S', "Show label"},
        {contains(id, ".seriesVisibility.visible."), KitControlKind::CheckBox, 0, 0, nullptr},
        {contains(id, ".seriesVisibility.legend."), KitControlKind::CheckBox, 0, 0, nullptr},
        {last == "contribution" && contains(id, ".type."), KitControlKind::Segment, 17, 0, nullptr},
        {last == "segmented" && contains(id, ".display."), KitControlKind::Segment, 20, 0, nullptr},
        {last == "start" && contains(id, ".type."), KitControlKind::Segment, 16, 0, nullptr},
        {last == "total" && contains(id, ".type."), KitControlKind::Segment, 18, 0, nullptr},
        {last == "solid" && contains(id, ".display."), KitControlKind::Segment, 19, 0, nullptr},
    };
    // Both tables are scanned in this way. A row without a tip leaves the clean label set earlier.
    for (const Row& r : rows)
        if (r.when) {
            set(r.kind, r.icon, r.flag);
            if (r.tip) k.tip = r.tip;
            return;
        }
    if (quick && command && contains(id, ".colour.")) {
        set(KitControlKind::Chip);
        const auto& value = std::get<CommandAction>(c.action).value;
        // A value that is not a string or does not parse as a hex colour still gives a chip, with
        // the fixed colour below as its fallback.
        std::optional<KitColor> colour;
        if (value.is_string()) colour = parse_kit_hex_color(value.get_ref<const std::string&>());
        k.payload = colour.value_or(KitColor{0, 0, 0, 1});
        return;
    }
    const Row more[] = {
        {font_size && last == "up", KitControlKind::StepUp, 0, 0, "Increase font size"},
        {font_size && last == "down", KitControlKind::StepDown, 0, 0, "Decrease font size"},
        {last == "bold", KitControlKind::StyleButton, 0, 0, "Bold"},
        {last == "italic", KitControlKind::StyleButton, 1, 0, "Italic"},
        {last == "underline", KitControlKind::StyleButton, 2, 'U', "Underline"},
        {last == "reverseDirection" && starts_with(id, "arrow."), KitControlKind::StyleButton, 40, 0,
         "Swap the arrow start and end points"},
        {last == "edge" && starts_with(id, "categoryAlignment."), KitControlKind::Segment, 45, 0, nullptr},
        {last == "center" && starts_with(id, "categoryAlignment."), KitControlKind::Segment, 46, 0, nullptr},
        {last == "local" && starts_with(id, "break.coverageMode."), KitControlKind::Segment, 47, 0, nullptr},
        {last == "fullWidth" && starts_with(id, "break.coverageMode."), KitControlKind::Segment, 48, 0, nullptr},
    };
    for (const Row& r : more)
        if (r.when) {
            set(r.kind, r.icon, r.flag);
            if (r.tip) k.tip = r.tip;
            return;
        }
    if (font_size && last == "value") {
        set(KitControlKind::StepValue);
        // The stepper shows the bare number: "12 pt" becomes "12".
        k.tip.reset();
        k.payload = strip_trailing(clean, " pt");
        return;
    }
    // An empty action means the step is not available. Both size steps use this to explain the
    // limit in the tip instead of naming the action.
    const bool enabled = !std::holds_alternative<std::monostate>(c.action);
    if (quick && last == "sizeUp") {
        set(KitControlKind::FontSizeStep, 0, 0);
        k.tip = enabled ? "All text 1 pt larger" : "All text is at 96 pt";
        k.payload = std::string("Larger");
        return;
    }
    if (quick && last == "sizeDown") {
        set(KitControlKind::FontSizeStep, 0, 1);
        k.tip = enabled ? "All text 1 pt smaller" : "All text is at 6 pt";
        k.payload = std::string("Smaller");
        return;
    }
    if (contains(id, ".orientation.") && (last == "vertical" || last == "horizontal")) {
        set(KitControlKind::Segment, last == "vertical" ? 5 : 6);
        return;
    }
    if (quick && last == "fontColor") {
        set(KitControlKind::OptionalChip, 0, 'O');
        k.tip = "Other colour";
        std::optional<KitColor> colour;
        // A label of "+" leaves the colour empty on purpose, and the payload then holds an empty
        // optional. This rule must come before the general colour choice, which would turn the
        // same control into a plain swatch.
        if (clean != "+")
            if (auto swatch = current_swatch_color(c.action)) colour = parse_kit_hex_color(*swatch);
        k.payload = colour;
        return;
    }
    // Icon buttons by the segment before the last one.
    const std::string_view before = segment_before_last(id);
    // The icon depends on the group named before the last dot and on the option after it. In
    // "x.axisPosition.left" these are "axisPosition" and "left", which gives icon 24.
    if (contains(id, ".axisPosition.") || contains(id, ".labelPosition.") || contains(id, ".overflowStrategy.") ||
        starts_with(id, "arrow.labelShape.") || starts_with(id, "line.drawPoints.") ||
        starts_with(id, "line.smoothness.")) {
        std::uint8_t icon = 0;
        if (before == "axisPosition") icon = last == "left" ? 24 : last == "right" ? 25 : last == "bottom" ? 26 : 27;
        else if (before == "labelPosition")
            icon = last == "bottom" ? 28 : last == "top" ? 30 : last == "chart-top" ? 31 : 29;
        else if (before == "overflowStrategy")
            icon = last == "none" ? 32 : last == "rotation" ? 33 : last == "alternating" ? 34 : 35;
        else if (before == "labelShape") icon = last == "none" ? 36 : last == "rounded" ? 37 : last == "pill" ? 38 : 39;
        else if (before == "smoothness") icon = last == "off" ? 43 : 44;
        else icon = last == "off" ? 41 : 42;
        set(KitControlKind::Segment, icon);
        return;
    }
    if (contains(id, ".seriesVisibility.type.")) {
        set(KitControlKind::Segment, last == "line" ? 21 : last == "clustered" ? 23 : 22);
        return;
    }
    // The side is read from the label, not from the id, so changing these label texts changes the
    // icon. Any other label gets the left-axis icon.
    if (contains(id, ".axisToggle.") || contains(id, ".seriesVisibility.axis.")) {
        set(KitControlKind::Segment,
            clean == "Top axis" ? 9 : clean == "Bottom axis" ? 10 : clean == "Right axis" ? 8 : 7);
        return;
    }
    if (last == "scaleDown") {
        set(KitControlKind::Exponent);
        k.tip = "Scale";
        // Only the exponent is kept: "×10^3" becomes "3".
        k.payload = strip_leading(clean, "×10^");
        return;
    }
    if (last == "chartType") {
        const auto* choice = std::get_if<ChoiceAction>(&c.action);
        // 255 stands for "unknown" here as it does in the parser. It remains when there is no
        // choice, no current option, an index out of range or a value that is not a string, and
        // the control then becomes a plain dropdown with the same icon.
        std::uint8_t code = 255;
        if (choice && choice->current && *choice->current < choice->options.size() &&
            choice->options[*choice->current].value.is_string())
            code = parse_chart_type_code(choice->options[*choice->current].value.get_ref<const std::string&>());
        if (code != 255) {
            set(KitControlKind::ChartTypeDropdown, 11);
            k.chart_type = code;
        } else {
            set(KitControlKind::Dropdown, 11);
        }
        k.payload = clean;
        return;
    }
    if (last == "resetColor" || last == "resetStroke" || last == "resetFontColor") {
        set(KitControlKind::Reset);
        k.tip = last == "resetColor" ? "Reset fill" : last == "resetStroke" ? "Reset stroke" : "Reset colour";
        return;
    }
    // A font family outside the quick style group does not match and is left to the general rules
    // below.
    if (last == "fontFamily" && quick && std::holds_alternative<ChoiceAction>(c.action)) {
        set(KitControlKind::FontDropdown);
        k.tip.reset();
        k.payload = clean;
        return;
    }
    // This test looks at the option values, not at the id, so it comes after the rules that need a
    // special look for a colour list.
    if (is_colour_choice(c.action)) {
        set(KitControlKind::Swatch);
        std::optional<KitColor> colour;
        if (auto swatch = current_swatch_color(c.action)) colour = parse_kit_hex_color(*swatch);
        k.payload = colour.value_or(KitColor{1, 1, 1, 1});
        // A bare "Colour" label says little in a tip, so font colours get a fuller text.
        k.tip = last == "fontColor" && clean == "Colour" ? std::string("Font colour") : clean;
        return;
    }
    // From here on the label is shown on the control itself, so it moves from the tip to the
    // payload.
    k.tip.reset();
    k.payload = clean;
    if (std::holds_alternative<TextEntryAction>(c.action)) {
        set(KitControlKind::TextEntry);
    } else if (const auto* choice = std::get_if<ChoiceAction>(&c.action)) {
        // A preview replaces the label as the payload, and the label moves to second_text. The
        // icon field is one byte wide and keeps just the icon kind; the full id with width or dash
        // bits goes to preview_icon. For a LineStyle id the low byte is 50.
        if (auto preview = current_option_preview(id, choice->options, choice->current)) {
            set(KitControlKind::PreviewChoice, std::uint8_t(preview->caption_icon & 0xFF));
            k.preview_icon = preview->caption_icon;
            k.payload = preview->caption;
            k.second_text = clean;
        } else {
            set(KitControlKind::Dropdown);
        }
    } else {
        set(ends_with(c.label, "▾") ? KitControlKind::Dropdown : KitControlKind::TextButton);
    }
}

}  // namespace

// Passing no text brings the standard tip back. It affects only controls built afterwards on the
// same thread.
void set_same_scale_status(std::optional<std::string> text) { t_same_scale_status = std::move(text); }

KitControl build_kit_control(const ToolbarControl& control) {
    KitControl k;
    // This has to run first, because the segment fields below depend on the kind it chooses.
    decide(control, k);
    // A control without an action is still built with its full look, only disabled.
    k.enabled = !std::holds_alternative<std::monostate>(control.action);
    k.pressed = control.pressed;
    // Only segments carry a group key, so a key set on a control of another kind is not passed on.
    if (k.kind == KitControlKind::Segment) {
        k.group_key = control.group_key;
        const std::size_t dot = control.id.rfind('.');
        // Marks the option whose id ends in the segment "none", as in "arrow.labelShape.none". An
        // id without a dot is compared whole.
        k.none_option = std::string_view(control.id).substr(dot == std::string::npos ? 0 : dot + 1) == "none";
    }
    return k;
}

}  // namespace kg::addin::toolbar
