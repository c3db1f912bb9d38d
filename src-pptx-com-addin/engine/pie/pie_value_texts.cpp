/*
 * Formats a slice's value and share with the pie's two number formats, then builds the label's
 * parts from the texts. The overloads that take a document resolve the formats from it and pass
 * them to the overloads that take ready formats. label_text_parts works on finished texts and
 * leaves out a value part whose text is empty.
 */
#include "src-pptx-com-addin/engine/pie/pie_value_texts.h"

#include <algorithm>

#include "src-pptx-com-addin/engine/format/label_formats.h"
#include "src-pptx-com-addin/engine/format/number_format.h"

namespace kg::chart {

PieNumberFormats pie_number_formats(const LabelNumberFormats& formats, const PieOptions& pie) {
    static const Json kAbsoluteDefault = Json{{"mode", "linked"}, {"source", "dataLabels"}};
    static const Json kPercentageDefault = default_number_format(Json(), "%");
    return {stored_label_format(formats, pie.absolute_format, kAbsoluteDefault),
            stored_label_format(formats, pie.percentage_format, kPercentageDefault)};
}

PieNumberFormats pie_number_formats(const Json& document, const PieOptions& pie) {
    return pie_number_formats(label_number_formats(document), pie);
}

std::pair<std::string, std::string> pie_value_texts(const PieNumberFormats& formats, double value, double share) {
    return {format_number(value, formats.absolute), format_number(share, formats.percentage)};
}

// Reads the options and formats again on every call; for many slices, resolve pie_number_formats
// once and use the other overload.
std::pair<std::string, std::string> pie_value_texts(const Json& document, double value, double share) {
    return pie_value_texts(pie_number_formats(document, read_pie_options(document)), value, share);
}

std::vector<LabelTextPart> label_text_parts(const std::vector<std::string>& part_names, std::string_view name,
                                            std::string_view absolute, std::string_view percentage) {
    std::vector<LabelTextPart> parts;
    // "text" anywhere in the list puts a single name part in front, so its position and repeats do
    // not matter.
    const bool has_name = std::find(part_names.begin(), part_names.end(), "text") != part_names.end();
    if (has_name) parts.push_back({std::string(name), true, false});
    bool first_value = true;
    for (const std::string& part : part_names) {
        if (part == "text") continue;
        const std::string_view text = part == "absolute" ? absolute : percentage;
        // Skipped before first_value is cleared: with an empty absolute text, "North" and "25%"
        // join to "North - 25%", not "North (25%)".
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
