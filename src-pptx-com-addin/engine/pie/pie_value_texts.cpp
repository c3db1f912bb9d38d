#include "src-pptx-com-addin/engine/pie/pie_value_texts.h"

#include <algorithm>

#include "src-pptx-com-addin/engine/format/label_formats.h"
#include "src-pptx-com-addin/engine/format/number_format.h"
#include "src-pptx-com-addin/engine/json/json_read.h"

namespace kg::chart {

namespace {

// A stored format, with a linked one replaced by the format its source names.
Json resolved_pie_format(const Json& document, const Json& stored, const Json& fallback) {
    const Json& format = stored.is_object() ? stored : fallback;
    const std::optional<std::string_view> source = json_text(json_member(format, "source"));
    if (json_text(json_member(format, "mode")) == "linked" && source)
        return resolve_label_number_format(document, *source);
    return format;
}

}  // namespace

PieNumberFormats pie_number_formats(const Json& document, const PieOptions& pie) {
    static const Json kAbsoluteDefault = Json{{"mode", "linked"}, {"source", "dataLabels"}};
    static const Json kPercentageDefault = default_number_format(Json(), "%");
    return {resolved_pie_format(document, pie.absolute_format, kAbsoluteDefault),
            resolved_pie_format(document, pie.percentage_format, kPercentageDefault)};
}

std::pair<std::string, std::string> pie_value_texts(const PieNumberFormats& formats, double value, double share) {
    return {format_number(value, formats.absolute), format_number(share, formats.percentage)};
}

std::pair<std::string, std::string> pie_value_texts(const Json& document, double value, double share) {
    return pie_value_texts(pie_number_formats(document, read_pie_options(document)), value, share);
}

std::vector<LabelTextPart> label_text_parts(const std::vector<std::string>& part_names, std::string_view name,
                                            std::string_view absolute, std::string_view percentage) {
    std::vector<LabelTextPart> parts;
    const bool has_name = std::find(part_names.begin(), part_names.end(), "text") != part_names.end();
    if (has_name) parts.push_back({std::string(name), true, false});
    bool first_value = true;
    for (const std::string& part : part_names) {
        if (part == "text") continue;
        const std::string_view text = part == "absolute" ? absolute : percentage;
        if (text.empty()) continue;
        std::string joined;
        if (first_value) joined = std::string(has_name ? " - " : "") + std::string(text);
        else joined = " (" + std::string(text) + ")";
        first_value = false;
        parts.push_back({std::move(joined), false, false});
    }
    return parts;
}

}  // namespace kg::chart
