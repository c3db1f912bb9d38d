#include "engine/pie/pie_value_texts.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/number_text.h"
#include "base/unicode_text.h"
#include "engine/format/label_formats.h"
#include "engine/format/number_format.h"
#include "engine/json/json_read.h"

namespace kg::engine {

namespace {

// A stored format, with a linked one replaced by the format its source names.
Json resolved_pie_format(const Json& document, const Json& stored, const Json& fallback) {
    const Json& format = stored.is_object() ? stored : fallback;
    const std::optional<std::string_view> source = json_text(json_member(format, "source"));
    if (json_text(json_member(format, "mode")) == "linked" && source)
        return resolve_label_number_format(document, *source);
    return format;
}

bool pie_nonblank_row(const Json& row) {
    if (!row.is_array()) return false;
    if (!row.empty()) {
        const Json& first = row[0];
        if (json_is_true(first)) return true;
        if (const std::optional<std::string_view> text = json_text(first); text && !text->empty()) return true;
        // NaN counts as other than 0.
        if (const std::optional<double> number = json_number(first); number && !(*number == 0)) return true;
    }
    if (row.size() >= 2) {
        const Json& second = row[1];
        if (second.is_null()) return false;
        if (const std::optional<std::string_view> text = json_text(second); text && text->empty()) return false;
        return true;
    }
    return false;
}

}  // namespace

PieNumberFormats pie_number_formats(const Json& document) {
    const Json& base = json_path(document, {"annotations", "dataLabels"});
    static const Json kAbsoluteDefault = Json{{"mode", "linked"}, {"source", "dataLabels"}};
    static const Json kPercentageDefault = default_number_format(Json(), "%");
    return {resolved_pie_format(document, json_member(base, "numberFormatAbsolute"), kAbsoluteDefault),
            resolved_pie_format(document, json_member(base, "numberFormatPercentage"), kPercentageDefault)};
}

std::pair<std::string, std::string> pie_value_texts(const PieNumberFormats& formats, double value, double share) {
    return {format_number(value, formats.absolute), format_number(share, formats.percentage)};
}

std::pair<std::string, std::string> pie_value_texts(const Json& document, double value, double share) {
    return pie_value_texts(pie_number_formats(document), value, share);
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

double json_number_value(const Json& value) {
    if (value.is_null()) return 0;
    if (value.is_boolean()) return value.get<bool>() ? 1 : 0;
    if (const std::optional<double> number = json_number(value)) return *number;
    if (const std::optional<std::string_view> text = json_text(value)) {
        const std::string_view trimmed = trim_unicode_space(*text);
        if (trimmed.empty()) return 0;
        return parse_double(trimmed).value_or(std::numeric_limits<double>::quiet_NaN());
    }
    return std::numeric_limits<double>::quiet_NaN();
}

std::string pie_cell_text(const Json& value) {
    if (const std::optional<std::string_view> text = json_text(value)) return std::string(*text);
    if (value.is_number()) return value.dump();
    return {};
}

std::vector<const Json*> nonblank_series_rows(const Json& document) {
    std::vector<const Json*> rows;
    const Json& data = json_member(document, "seriesData");
    if (!data.is_array()) return rows;
    for (std::size_t i = 1; i < data.size(); ++i)
        if (pie_nonblank_row(data[i])) rows.push_back(&data[i]);
    return rows;
}

}  // namespace kg::engine
