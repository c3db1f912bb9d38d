/*
 * Builds the "Text" section for one chart text. Family and size come from the module's config,
 * while the on/off state of the toggles and the current colour are read from the document at the
 * very paths the items write to. Items are always added in the same order, and a missing target or
 * an unsuitable one only leaves an item without its value. A target under "axes." is what gives
 * the toggles and the colour item their values.
 */
#include "src-pptx-com-addin/ui-model/toolbar/text_style_control.h"

#include <algorithm>
#include <array>

#include "base/number_text.h"
#include "base/unicode_text.h"
#include "src-pptx-com-addin/ui-model/path/path_edit.h"
#include "src-pptx-com-addin/ui-model/toolbar/control_helpers.h"

namespace kg::addin::toolbar {

namespace {

constexpr std::array<std::string_view, 8> kTextFamilies = {"Arial",    "Calibri",  "Cambria",         "Georgia",
                                                           "Segoe UI", "Tahoma",   "Times New Roman", "Verdana"};

// The suffix ends the item id and the key names the property below the text's path. The on and off
// texts are the two values that a press switches between.
struct StyleToggle {
    std::string_view suffix, key, on, off, label;
};
constexpr std::array<StyleToggle, 3> kStyleToggles = {{{"bold", "fontWeight", "bold", "normal", "B"},
                                                       {"italic", "fontStyle", "italic", "normal", "I"},
                                                       {"underline", "textDecoration", "underline", "none", "U"}}};


ToolbarItem text_style_item(std::string id, std::string label) {
    ToolbarItem item;
    item.id = std::move(id);
    item.label = std::move(label);
    item.action.form = ItemActionForm::TextStyle;
    return item;
}

std::string key_path(const std::string& target, std::string_view key) { return target + "." + std::string(key); }

}  // namespace

// A step outside 4 to 72 still returns the button, only without a value. At size 72 the "up" step
// asks for 73 and so has nothing to write, while "down" writes 71.
ToolbarItem text_font_size_item(const std::optional<std::string>& text_target, double size, std::string_view suffix,
                                std::string_view label) {
    ToolbarItem item = text_style_item("wysiwyg.fontSize." + std::string(suffix), std::string(label));
    if (text_target && size >= 4 && size <= 72) item.value = FixedValue{key_path(*text_target, "fontSize"), size};
    return item;
}

ItemSection text_style_control(const Json& module, const std::optional<std::string>& text_target, const Json& document) {
    const Json& config = module_config(module);
    const std::string family = text_member_or(config, "fontFamily", "Arial");
    const Json* size_member = module_member(config, "fontSize");
    // A missing or non-numeric size counts as 14, so the steps then offer 13 and 15.
    const double size = size_member && size_member->is_number() ? size_member->get<double>() : 14;
    const bool axis_labels = text_target && text_target->starts_with("axes.");

    ItemSection section{"Text", {}};
    ToolbarItem families = text_style_item("wysiwyg.fontFamily", family + " ▾");
    if (text_target) {
        ListValue list{std::nullopt, key_path(*text_target, "fontFamily"), {}};
        // A family outside the fixed list goes in front as an extra option, so the search for the
        // current entry below finds a match for any family.
        if (std::find(kTextFamilies.begin(), kTextFamilies.end(), family) == kTextFamilies.end())
            list.options.push_back({family, family});
        for (std::string_view f : kTextFamilies) list.options.push_back({std::string(f), std::string(f)});
        for (std::size_t i = 0; i < list.options.size() && !list.current; ++i)
            if (list.options[i].label == family) list.current = i;
        families.value = std::move(list);
    }
    section.items.push_back(std::move(families));
    section.items.push_back(text_font_size_item(text_target, size - 1, "down", "A-"));
    ToolbarItem readout;
    readout.id = "wysiwyg.fontSize.value";
    readout.label = js_number_string(size) + " pt";
    section.items.push_back(std::move(readout));
    section.items.push_back(text_font_size_item(text_target, size + 1, "up", "A+"));

    for (const StyleToggle& t : kStyleToggles) {
        ToolbarItem toggle = text_style_item("wysiwyg." + std::string(t.suffix), std::string(t.label));
        if (axis_labels) {
            const std::string path = key_path(*text_target, t.key);
            const Json* stored = get_path_value(document, path);
            // Bold is also on for the text "700", but not for the number 700, since only strings
            // are compared. A missing property counts as off, so the first press writes the "on"
            // value.
            const bool on = stored && stored->is_string() &&
                            (*stored == t.on || (t.key == "fontWeight" && *stored == "700"));
            toggle.active = on;
            toggle.value = FixedValue{path, std::string(on ? t.off : t.on)};
        }
        section.items.push_back(std::move(toggle));
    }

    ToolbarItem colour = text_style_item("wysiwyg.fontColor", "Colour ▾");
    if (axis_labels) {
        const std::string path = key_path(*text_target, "fontColor");
        const Json* stored = get_path_value(document, path);
        const std::string current = stored && stored->is_string() ? stored->get<std::string>() : std::string();
        ListValue list{std::nullopt, path, {}};
        for (std::size_t i = 0; i < kTextColours.size(); ++i) {
            list.options.push_back({std::string(kTextColours[i].first), std::string(kTextColours[i].second)});
            // Case is ignored, so a stored "#1F3864" selects Navy. The length check leaves out the
            // empty string used for a missing or non-string colour.
            if (!list.current && current.size() == 7 && ascii_iequals(current, kTextColours[i].second)) list.current = i;
        }
        // The helper may extend the options with the stored colour, so its second result replaces
        // the position found in the loop.
        list.current = add_current_colour_option(list.options, list.current.has_value(), list.current, current).second;
        colour.value = std::move(list);
    }
    section.items.push_back(std::move(colour));
    return section;
}

}  // namespace kg::addin::toolbar
