/*
 * Builds the JSON that drives the number-format input and supplies the formats and percentages of
 * data-label parts. scale_down_controls picks one sample number from the hit, and
 * linked_source_option uses the same sample to preview each format the target could follow. The
 * label functions resolve stored formats through their links, or compute a column share from the
 * series rows. The document is only read; formats that need changes are copied first.
 */
#include "src-pptx-com-addin/ui-model/numfmt/format_input_config.h"

#include <charconv>
#include <cmath>

#include "base/unicode_text.h"
#include "src-pptx-com-addin/ui-model/editing/json_model.h"
#include "src-pptx-com-addin/ui-model/editing/toolbar_reply.h"
#include "src-pptx-com-addin/ui-model/numfmt/custom_format.h"
#include "src-pptx-com-addin/ui-model/settings/value_text.h"

namespace kg::addin::numfmt {
namespace {

// Accepts a null object, so lookups can be chained without a test in between.
const Json* format_input_member(const Json* object, std::string_view key) {
    if (object == nullptr || !object->is_object()) return nullptr;
    const auto it = object->find(key);
    return it == object->end() ? nullptr : &*it;
}

// A stored format of the data labels' parts when set, else the default.
Json format_input_part_format(const Json& document, std::string_view member, const Json& fallback,
                              std::string_view target) {
    const Json* stored = json_child_by_path(&document, "annotations.dataLabels." + std::string(member));
    // An empty or otherwise falsy stored value counts as not set and gives way to the fallback.
    // This is a copy, so the mode can be respelled below without touching the document.
    Json format = json_is_truthy(stored) ? *stored : fallback;
    // Stored formats spell the linked mode "link" as well.
    if (format.is_object())
        if (const auto mode = format.find("mode"); mode != format.end() && *mode == Json("link")) *mode = "linked";
    std::vector<std::string> visited;
    return resolve_linked_number_format(document, &format, target, visited).custom_format;
}

// A cell of a series row as a magnitude to sum, or none to skip it.
std::optional<double> format_input_cell_value(const Json& cell) {
    double v = 0;
    if (cell.is_number()) {
        v = cell.get<double>();
    } else if (cell.is_boolean()) {
        v = cell.get<bool>() ? 1 : 0;
    } else if (cell.is_string()) {
        const std::string_view text = trim_unicode_space(cell.get_ref<const std::string&>());
        // A blank cell is a zero, whereas text that is not entirely a number, such as "12abc", is
        // skipped. The sum comes out the same either way.
        if (text.empty()) return 0.0;
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
        if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    } else {
        return std::nullopt;
    }
    // from_chars also reads "inf" and "nan", which would spoil the sum.
    if (!std::isfinite(v)) return std::nullopt;
    return v;
}

}  // namespace

// Whole numbers are stored as JSON integers, so 5 is written as 5 and not 5.0. The bound 9e15 lies
// below 2^53, where every whole double is exact and the cast cannot overflow. NaN and infinity
// have no JSON form and become null.
Json format_input_number(double value) {
    if (!std::isfinite(value)) return nullptr;
    if (value == std::trunc(value) && std::fabs(value) < 9e15) return static_cast<std::int64_t>(value);
    return value;
}

// Powers of ten to divide by: 3 shows thousands, while -2 multiplies by 100.
Json scale_down_options() { return Json::array({-3, -2, -1, 0, 1, 2, 3, 4, 5, 6}); }

// A source that cannot be followed stays in the list but is disabled, with the reason standing
// where the preview would be. Its format is resolved only when the link is possible.
Json linked_source_option(const Json& document, std::string_view target, std::string_view source, double sample) {
    const std::string label = number_format_target_name(source);
    const std::optional<std::string> reason = link_unavailable_reason(document, target, source);
    std::string shown;
    if (reason) {
        shown = *reason;
    } else {
        const ResolvedNumberFormat r = resolve_number_format_for_menu(document, nullptr, source);
        shown = format_with_custom_format(sample, r.custom_format);
    }
    return Json{{"id", source},
                {"label", label},
                {"disabled", reason.has_value()},
                {"optionLabel", "Follow " + label + " (" + shown + ")"},
                {"tooltip", reason ? *reason : "Inherit number format from " + label}};
}

Json scale_down_controls(const Json& document, const FormatInputHit& hit, const FormatInputSpec& spec) {
    const ResolvedNumberFormat& r = spec.resolved;
    const std::string linked_text = "Linked: " + r.source_label;
    double selected = 0, sample = 0;
    std::string preview;
    const bool has_value = hit.value_original && !hit.value_original->empty();
    // A missing or empty original value is treated as 0, so only a text that fails to parse takes
    // the NaN branch below.
    const double parsed = has_value ? parse_number_text(*hit.value_original) : 0.0;
    if (has_value && std::isnan(parsed)) {
        preview = hit.text;
        // The selected value stays NaN and reaches the panel as null, but the linked sources still
        // need a number to preview, so a fixed one stands in.
        sample = 1234.56;
        selected = parsed;
    } else {
        selected = sample = parsed;
        // A linked format is previewed by the name of its source, not by a formatted number.
        preview = r.linked ? linked_text : format_with_custom_format(parsed, r.custom_format);
    }
    const Json* scale = format_input_member(&r.custom_format, "scaleDown");
    Json sources = Json::array();
    // Without a target the list of sources stays empty.
    if (spec.target)
        for (const std::string_view source : number_format_linkable_sources(*spec.target))
            sources.push_back(linked_source_option(document, *spec.target, source, sample));
    return Json{{"originalDataValue", format_input_number(selected)},
                {"formatString", preview},
                {"currentFormat", spec.current_format},
                {"effectiveFormat", r.custom_format},
                {"currentScaleDown", json_is_truthy(scale) ? *scale : Json(0)},
                {"currentMode", r.linked ? "linked" : "custom"},
                {"currentSourceId", r.linked ? Json(r.source_id) : Json(nullptr)},
                {"linkedDisplayLabel", r.linked ? Json(linked_text) : Json(nullptr)},
                {"linkedSources", std::move(sources)},
                {"scaleDownOptions", scale_down_options()},
                {"identity", spec.identity},
                {"controls", json_object_with_key_order({{"formatInput", Json::object()}})}};
}

// With nothing stored, the absolute part follows the format of the data labels, so a change there
// shows here too.
Json absolute_label_format(const Json& document) {
    return format_input_part_format(document, "numberFormatAbsolute",
                                    Json{{"mode", "linked"}, {"source", "dataLabels"}}, "dataLabelAbsolute");
}

// Unlike the absolute part, the default is a format of its own and no link, so percentages do not
// inherit the data labels' format.
Json percentage_label_format(const Json& document) {
    return format_input_part_format(document, "numberFormatPercentage",
                                    Json{{"mode", "custom"}, {"customFormat", default_percent_custom_format()}},
                                    "dataLabelPercentage");
}

// Returns the share of the value in its column, in percent and by magnitude. With cells 30, -10
// and "60" the sum is 100, and the value -10 gives 10. A result of 0 also stands for a chart type
// without shares, missing rows or an unusable sum.
double label_percentage_value(const Json& document, const std::optional<std::vector<std::vector<Json>>>& series_rows,
                              double value, std::uint8_t column_tag, std::int64_t column) {
    const Json* type_value = format_input_member(&document, "chartType");
    const std::string type = type_value != nullptr && type_value->is_string() ? type_value->get<std::string>() : "";
    // In these chart types the value is passed through as the percentage, with no sum taken.
    if (type == "stackedBar100" || type == "stackedArea100") return value;
    if (type != "mekko" && type != "barMekko" && type != "waterfall" && type != "stackedBar" && type != "stackedArea" &&
        type != "clusteredBar")
        return 0;
    // A negative column must be ruled out before the unsigned comparison below, where it would
    // turn into a huge index.
    if (column_tag != 0 || !series_rows || series_rows->empty() || column < 0) return 0;
    double sum = 0;
    for (const std::vector<Json>& row : *series_rows) {
        // Rows may differ in length; one that ends before the column adds nothing.
        if (static_cast<std::uint64_t>(column) >= row.size()) continue;
        if (const auto cell = format_input_cell_value(row[static_cast<std::size_t>(column)]))
            sum += std::fabs(*cell);
    }
    if (sum == 0 || !std::isfinite(sum)) return 0;
    const double share = std::fabs(value) / sum * 100;
    // Dividing by a tiny sum can overflow to infinity, which is reported as 0.
    return std::isfinite(share) ? share : 0;
}

}  // namespace kg::addin::numfmt
