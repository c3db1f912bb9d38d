/*
 * Each converter reads one option object through the same text lookup and returns either a
 * finished record or nothing. Nothing means that the option is to be left out, which happens
 * whenever its "value" is missing or is not a string. Optional texts fall back to the value text
 * or to an empty string instead. The converters keep no state, so options can be converted in any
 * order.
 */
#include "src-pptx-com-addin/ui-model/toolbar/option_converters.h"

#include "src-pptx-com-addin/ui-model/path/path_edit.h"

namespace kg::addin::toolbar {

namespace {

// The object check must come first, because the end iterator and string test below only make sense
// for an object's members.
std::optional<std::string> text_member(const Json& option, std::string_view key) {
    if (!option.is_object()) return std::nullopt;
    const auto it = option.find(key);
    if (it == option.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

}  // namespace

// A known strategy can still be dropped: "None" on a vertical chart sets its key but is not kept.
std::optional<FitOption> axis_label_fit_options(const Json& option, bool horizontal, bool wrap_allowed) {
    const std::optional<std::string> value = text_member(option, "value");
    if (!value) return std::nullopt;
    std::string key;
    bool kept = false;
    if (*value == "Alternating Stacked") key = "alternating", kept = !horizontal;
    else if (*value == "Rotation") key = "rotation", kept = !horizontal;
    else if (*value == "None") key = "none", kept = horizontal;
    else if (*value == "Wrap") key = "wrap", kept = wrap_allowed;
    if (!kept) return std::nullopt;
    return FitOption{*value, key, text_member(option, "tooltip").value_or("")};
}

std::optional<TooltipOption> tooltip_option(const Json& option) {
    const std::optional<std::string> value = text_member(option, "value");
    const std::optional<std::string> tooltip = text_member(option, "tooltip");
    if (!value || !tooltip) return std::nullopt;
    return TooltipOption{*value, *tooltip, Json(*value)};
}

// A base that is not an object is replaced by an empty one. The spreadsheet choice leaves any
// "format" already in the base untouched and only turns "treatAsDate" off.
std::optional<ToolbarOption> date_format_options(const Json& option, const Json& base) {
    const std::optional<std::string> value = text_member(option, "value");
    if (!value) return std::nullopt;
    Json result = base.is_object() ? base : Json::object();
    if (*value == "Spreadsheet format") {
        result["treatAsDate"] = false;
    } else {
        result["treatAsDate"] = true;
        result["format"] = *value;
    }
    return ToolbarOption{text_member(option, "label").value_or(*value), std::move(result)};
}

// The key serves as both text and value, so "Chart Bottom" becomes "bottom"; the original wording
// survives only as the tooltip when none is given.
std::optional<TooltipOption> axis_label_position_options(const Json& option) {
    const std::optional<std::string> value = text_member(option, "value");
    if (!value) return std::nullopt;
    std::string key = "auto";
    if (*value == "Above Chart") key = "chart-top";
    else if (*value == "Chart Bottom") key = "bottom";
    else if (*value == "Above Axis Line") key = "top";
    return TooltipOption{key, text_member(option, "tooltip").value_or(*value), Json(key)};
}

// Empty parts are kept: "a||b" gives "a", "" and "b", and a text without a bar gives an array of
// one.
std::optional<ToolbarOption> label_parts_option(const Json& option) {
    const std::optional<std::string> value = text_member(option, "value");
    if (!value) return std::nullopt;
    Json parts = Json::array();
    std::size_t at = 0;
    while (true) {
        const std::size_t bar = value->find('|', at);
        parts.push_back(value->substr(at, bar == std::string::npos ? std::string::npos : bar - at));
        if (bar == std::string::npos) break;
        at = bar + 1;
    }
    return ToolbarOption{text_member(option, "triggerLabel").value_or(*value), std::move(parts)};
}

// Index 2 between "a" and "b" looks up "a.2.b". The result is a copy, so it does not depend on the
// base staying alive.
std::optional<Json> value_at_indexed_path(const Json& base, std::string_view first, std::uint64_t index,
                                          std::string_view second) {
    const std::string path = std::string(first) + "." + std::to_string(index) + "." + std::string(second);
    if (const Json* found = get_path_value(base, path)) return *found;
    return std::nullopt;
}

}  // namespace kg::addin::toolbar
