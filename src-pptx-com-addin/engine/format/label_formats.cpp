/*
 * Turns stored number formats, which may be linked to another label set, into the formats labels
 * are written with. The annotation, stored and data label lookups share the link walk of
 * resolve_label_number_format, but differ in how they treat a link to an unknown source. Resolved
 * formats are returned as copies, so the stored ones stay unchanged. The overloads that take a
 * document read its formats first and then run the same code.
 */
#include "src-pptx-com-addin/engine/format/label_formats.h"

#include <algorithm>
#include <string>
#include <vector>

#include "src-pptx-com-addin/engine/json/json_read.h"

namespace kg::chart {

namespace {

// A mode that yields no text matches no name, since an empty optional differs from any string
// view.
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

const Json& number_format_of_source(const LabelNumberFormats& formats, std::string_view source) {
    if (source == "totalLabels") return formats.totals;
    if (source == "dataLabels") return formats.data_labels;
    return formats.primary_range_axis;
}

Json resolve_label_number_format(const LabelNumberFormats& formats, std::string_view source) {
    // At most three distinct sources exist, so the walk ends after three steps.
    std::vector<std::string> visited{std::string(source)};
    const Json* format = &number_format_of_source(formats, source);
    while (mode_is(*format, "linked")) {
        const std::optional<std::string_view> next = json_text(json_member(*format, "source"));
        if (!next || !is_label_source_name(*next)) break;
        // Ends a loop: with totals linked to dataLabels and dataLabels linked back to totalLabels,
        // a walk from totalLabels breaks here and returns the dataLabels format, its mode still
        // "linked".
        if (std::find(visited.begin(), visited.end(), *next) != visited.end()) break;
        visited.emplace_back(*next);
        format = &number_format_of_source(formats, *next);
    }
    return *format;
}

Json annotation_number_format(const LabelNumberFormats& formats, const Json& format, std::string_view postfix) {
    const std::optional<std::string_view> source = json_text(json_member(format, "source"));
    // A link to an unknown source fails this test and ends up handled like an unlinked format,
    // with its own customFormat and `postfix`.
    if (source && mode_is(format, "linked") && is_label_source_name(*source)) {
        Json resolved = resolve_label_number_format(formats, *source);
        // A result still linked after a loop, or in another mode, is rebuilt as custom below.
        // `postfix` is not used on this path, so a linked percentage format gets no "%" added.
        if (mode_is(resolved, "custom") && json_member(resolved, "customFormat").is_object()) return resolved;
        return default_number_format(json_member(resolved, "customFormat"), "");
    }
    return default_number_format(json_member(format, "customFormat"), postfix);
}

Json annotation_value_format(const LabelNumberFormats& formats, const Json& absolute_format,
                             const Json& percentage_format, bool percentage) {
    // A format that is not an object is null here.
    if (percentage) return annotation_number_format(formats, percentage_format, "%");
    if (absolute_format.is_object()) return annotation_number_format(formats, absolute_format, "");
    // Absolute values show in the data labels' format unless the entry says
    // otherwise.
    static const Json kLinkedToDataLabels{{"mode", "linked"}, {"source", "dataLabels"}};
    return annotation_number_format(formats, kLinkedToDataLabels, "");
}

std::optional<Json> own_annotation_format(const LabelNumberFormats& formats, const Json& format) {
    if (!format.is_object()) return std::nullopt;
    return annotation_number_format(formats, format, "");
}

Json stored_label_format(const LabelNumberFormats& formats, const Json& stored, const Json& fallback) {
    const Json& format = stored.is_object() ? stored : fallback;
    const std::optional<std::string_view> source = json_text(json_member(format, "source"));
    // Any source text is followed here: an unknown name such as "foo" gives the primary range axis
    // format, the last case of number_format_of_source.
    if (mode_is(format, "linked") && source) return resolve_label_number_format(formats, *source);
    return format;
}

Json data_label_part_format(const LabelNumberFormats& formats, std::string_view piece) {
    const Json& format = piece == "percentage" ? formats.percentage : formats.absolute;
    if (format.is_object() && !mode_is(format, "linked")) return format;
    const std::optional<std::string_view> source = json_text(json_member(format, "source"));
    // Reached by linked formats and by values that are not objects; without a known source, both
    // take the data labels' format.
    return resolve_label_number_format(formats, source && is_label_source_name(*source) ? *source : "dataLabels");
}

Json resolve_label_number_format(const Json& document, std::string_view source) {
    // The result is a copy, so it does not depend on the formats read for this call.
    return resolve_label_number_format(label_number_formats(document), source);
}

Json annotation_number_format(const Json& document, const Json& format, std::string_view postfix) {
    return annotation_number_format(label_number_formats(document), format, postfix);
}

Json data_label_part_format(const Json& document, std::string_view piece) {
    return data_label_part_format(label_number_formats(document), piece);
}

}  // namespace kg::chart
