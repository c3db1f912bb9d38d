#include "engine/format/label_formats.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/json/json_read.h"

namespace kg::engine {

namespace {

bool mode_is(const Json& format, std::string_view mode) {
    return json_text(json_member(format, "mode")) == mode;
}

}  // namespace

bool is_label_source_name(std::string_view name) {
    return name == "primaryRangeAxis" || name == "totalLabels" || name == "dataLabels";
}

Json default_number_format(const Json& custom, std::string_view postfix) {
    Json custom_format = custom;
    if (!custom.is_object()) {
        custom_format = Json{{"prefix", ""},          {"postfix", postfix},       {"thousandSeparator", ","},
                             {"decimalSeparator", "."}, {"decimalPlaces", 0},       {"scaleDown", 0}};
    }
    return Json{{"mode", "custom"}, {"customFormat", std::move(custom_format)}};
}

const Json& number_format_of_source(const Json& document, std::string_view source) {
    if (source == "totalLabels") return json_path(document, {"annotations", "totals", "numberFormat"});
    if (source == "dataLabels") return json_path(document, {"annotations", "dataLabels", "numberFormat"});
    const Json& axes = json_member(document, "axes");
    for (std::string_view side : {"left", "right", "bottom", "top"}) {
        const Json& axis = json_member(axes, side);
        if (json_text(json_member(axis, "id")) == "primaryRange")
            return json_path(axis, {"labels", "numberFormat"});
    }
    return json_null();
}

Json resolve_label_number_format(const Json& document, std::string_view source) {
    // At most three distinct sources exist, so the walk ends after three steps.
    std::vector<std::string> visited{std::string(source)};
    const Json* format = &number_format_of_source(document, source);
    while (mode_is(*format, "linked")) {
        const std::optional<std::string_view> next = json_text(json_member(*format, "source"));
        if (!next || !is_label_source_name(*next)) break;
        if (std::find(visited.begin(), visited.end(), *next) != visited.end()) break;
        visited.emplace_back(*next);
        format = &number_format_of_source(document, *next);
    }
    return *format;
}

Json annotation_number_format(const Json& document, const Json& format, std::string_view postfix) {
    const std::optional<std::string_view> source = json_text(json_member(format, "source"));
    if (source && mode_is(format, "linked") && is_label_source_name(*source)) {
        Json resolved = resolve_label_number_format(document, *source);
        if (mode_is(resolved, "custom") && json_member(resolved, "customFormat").is_object()) return resolved;
        return default_number_format(json_member(resolved, "customFormat"), "");
    }
    return default_number_format(json_member(format, "customFormat"), postfix);
}

Json data_label_part_format(const Json& document, std::string_view piece) {
    const std::string_view key = piece == "percentage" ? "numberFormatPercentage" : "numberFormatAbsolute";
    const Json& format = json_path(document, {"annotations", "dataLabels", key});
    if (format.is_object() && !mode_is(format, "linked")) return format;
    const std::optional<std::string_view> source = json_text(json_member(format, "source"));
    return resolve_label_number_format(document,
                                       source && is_label_source_name(*source) ? *source : "dataLabels");
}

}  // namespace kg::engine
