/*
 * Turns the document's "sizeKey" object and the clicked part of the size key into the list of
 * toolbar controls to show. The settings are first resolved into a SizeKeyState, with defaults
 * filled in and unknown words replaced, and size_key_control_config then turns that state into the
 * configuration of a control. Font controls start from one base style, on which the title's or the
 * labels' own style is laid.
 */
#include "src-pptx-com-addin/ui-model/menu/size_key_toolbar.h"

#include <algorithm>

#include "src-pptx-com-addin/ui-model/menu/axis_format_controls.h"
#include "src-pptx-com-addin/ui-model/menu/element_controls.h"
#include "src-pptx-com-addin/ui-model/menu/font_controls.h"
#include "src-pptx-com-addin/ui-model/settings/value_text.h"

namespace kg::addin::menu {
namespace {

// Gives null for a null or non-object parent as well as for a missing key, which is what lets
// lookups be nested without a test at each level.
const Json* size_key_member(const Json* object, std::string_view key) {
    if (object == nullptr || !object->is_object()) return nullptr;
    const auto it = object->find(key);
    return it == object->end() ? nullptr : &*it;
}

bool size_key_is_text(const Json* value, std::string_view text) {
    return value != nullptr && value->is_string() && value->get_ref<const std::string&>() == text;
}

// The separator depends on an entry's position, found by comparing addresses, and not just on
// whether out has text: "" followed by "5" gives ", 5", so an empty first entry keeps its place.
std::string size_key_joined(const std::vector<std::string>& texts) {
    std::string out;
    for (const std::string& t : texts) {
        if (!out.empty() || &t != &texts.front()) out += ", ";
        out += t;
    }
    return out;
}

// Unset (missing, null, "") gives the default; anything else is copied.
Json size_key_circle_member(const Json* circles, std::string_view key, const char* fallback) {
    const Json* v = size_key_member(circles, key);
    if (v == nullptr || v->is_null() || (v->is_string() && v->get_ref<const std::string&>().empty())) return fallback;
    return *v;
}

Json size_key_control(std::string_view label, const SizeKeyState& state, std::string_view part) {
    return Json{{"type", "sizeKey"}, {"label", label}, {"config", size_key_control_config(state, part)}};
}

}  // namespace

// Reads raw members through the pointers in state, so the document they point into must still be
// alive. Members of an unexpected type fall back to a default instead of throwing.
Json size_key_control_config(const SizeKeyState& state, std::string_view part) {
    const Json* title = size_key_member(state.size_key, "title");
    const Json* visible = size_key_member(state.size_key, "titleVisible");
    const Json* values = size_key_member(state.size_key, "values");
    // Numbers are formatted the same way as the automatic values in the placeholder; entries of
    // other types are shown as their compact JSON text.
    std::vector<std::string> value_texts;
    if (values != nullptr && values->is_array())
        for (const Json& v : *values)
            value_texts.push_back(v.is_number() ? format_number_text(v.get<double>()) : dump_compact(v));
    const Json* gap = size_key_member(state.size_key, "gap");
    const Json* width = size_key_member(state.circles, "strokeWidth");
    // The title counts as visible unless titleVisible is exactly false: a missing member, null or
    // the number 0 leaves it on. With no stored values the field is empty and the placeholder
    // shows the automatic ones, such as "Auto (5, 10)". A stroke width of -2 becomes 0, and one
    // that is not a number becomes 1.
    return Json{
        {"part", part},
        {"mode", state.mode},
        {"orientation", state.orientation},
        {"title", title != nullptr && title->is_string() ? title->get<std::string>() : std::string()},
        {"titlePlaceholder", state.size_title},
        {"titleVisible", visible == nullptr || visible->is_null() || *visible != Json(false)},
        {"titlePosition", state.title_position},
        {"values", value_texts.empty() ? std::string() : size_key_joined(value_texts)},
        {"valuesPlaceholder", state.circle_value_texts.empty()
                                  ? std::string("Auto")
                                  : "Auto (" + size_key_joined(state.circle_value_texts) + ")"},
        {"labelPosition", state.label_position},
        {"gap", gap != nullptr && gap->is_number() ? gap->get<double>() : 0.9},
        {"circleFill", size_key_circle_member(state.circles, "fill", "none")},
        {"circleStroke", size_key_circle_member(state.circles, "stroke", "#7f7f7f")},
        {"circleStrokeWidth",
         width != nullptr && width->is_number() ? Json(std::max(width->get<double>(), 0.0)) : Json(1)},
    };
}

std::vector<Json> size_key_toolbar(const MenuContext& context) {
    const Json& document = context.document;
    std::optional<std::string> part;
    // The part is taken only from a hit that carries the class. Other hits leave it unset and get
    // the controls of the whole key.
    if (context.hit.has_class("contextMenu-sizekey-part"))
        if (const std::string* p = context.hit.attribute("data-part")) part = *p;
    const Json* found = size_key_member(&document, "sizeKey");
    // A "sizeKey" that is not an object is treated like a missing one, so the lookups below all
    // give their defaults.
    const Json* size_key = found != nullptr && found->is_object() ? found : nullptr;

    const Json* family = size_key_member(size_key_member(size_key_member(&document, "legend"), "text"), "fontFamily");
    Json base{{"fontSize", 11},
              {"fontColor", "black"},
              {"fontFamily", family != nullptr && family->is_string() && !family->get_ref<const std::string&>().empty()
                                 ? *family
                                 : Json("Arial")}};
    // The key's shared text style goes on top of the built-in one. The title and label branches
    // lay their own style over this result, so they inherit what they do not set.
    base = overlay_style_object(base, size_key, "text");

    SizeKeyState state;
    state.size_key = size_key;
    // Only the exact word "compact" selects that mode; anything else, a missing member included,
    // means "wide". Both defaults for positions below depend on it, so it has to be settled first.
    state.mode = size_key_is_text(size_key_member(size_key, "mode"), "compact") ? "compact" : "wide";
    state.orientation = size_key_is_text(size_key_member(size_key, "orientation"), "vertical") ? "vertical" : "horizontal";
    const Json* circles = size_key_member(size_key, "circles");
    state.circles = circles != nullptr && !circles->is_null() ? circles : nullptr;
    for (const double v : context.state.size_key_values) state.circle_value_texts.push_back(format_number_text(v));
    const Json* title_position = size_key_member(size_key, "titlePosition");
    // A stored position is kept only if it is one of the two known words. Otherwise the title goes
    // beside a wide horizontal key and above in the other three combinations.
    if (size_key_is_text(title_position, "beside") || size_key_is_text(title_position, "above"))
        state.title_position = title_position->get<std::string>();
    else
        state.title_position = state.mode == "wide" && state.orientation == "horizontal" ? "beside" : "above";
    // Compact mode always gives "leader" and disregards a stored labelPosition, which counts in
    // wide mode only.
    state.label_position = state.mode == "compact"                                               ? "leader"
                           : size_key_is_text(size_key_member(size_key, "labelPosition"), "below") ? "below"
                                                                                                   : "beside";
    state.size_title = "Size";
    // The size title is the fourth cell of the first data row. A shorter row or an empty cell
    // keeps "Size", and a cell that is not text is shown as its JSON text.
    if (const Json* rows = size_key_member(&document, "seriesData");
        rows != nullptr && rows->is_array() && !rows->empty() && (*rows)[0].is_array() && (*rows)[0].size() >= 4) {
        const Json& cell = (*rows)[0][3];
        if (json_is_truthy(&cell)) state.size_title = cell.is_string() ? cell.get<std::string>() : dump_compact(cell);
    }

    // An unset part never equals a named one, so a missing or unknown part falls through to the
    // last return, the controls of the whole key.
    if (part == std::optional<std::string>("title"))
        return {size_key_control("Title", state, "title"),
                font_controls(context.state, overlay_style_object(base, size_key, "titleText"), "sizeKey-title")};
    if (part == std::optional<std::string>("labels"))
        return {size_key_control("Values", state, "labels"),
                font_controls(context.state, overlay_style_object(base, size_key, "labelText"), "sizeKey-labels"),
                size_key_format_controls(document, context.state)};
    // The circles carry no text, so they get neither font nor number format controls.
    if (part == std::optional<std::string>("circles")) return {size_key_control("Circles", state, "circles")};
    return {size_key_control("Size key", state, "key"), font_controls(context.state, base, "sizeKey"),
            size_key_format_controls(document, context.state)};
}

}  // namespace kg::addin::menu
