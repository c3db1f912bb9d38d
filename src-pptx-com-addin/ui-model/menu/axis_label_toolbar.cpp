/*
 * Assembles the controls offered for a clicked axis label from the document, the menu state and
 * the hit. axis_label_toolbar settles the side first, since the axis, its labels object and the
 * control identities depend on it, then lets orientation and scale type decide which builders run.
 * Unset parts travel as null Json, which the lookup helpers here accept, so a builder falls back
 * to defaults instead of failing. The date control parses one sample date and writes it in each
 * listed format as a preview.
 */
#include "src-pptx-com-addin/ui-model/menu/axis_label_toolbar.h"

#include <array>
#include <charconv>

#include "src-pptx-com-addin/ui-model/editing/element_filters.h"
#include "src-pptx-com-addin/ui-model/editing/toolbar_reply.h"
#include "src-pptx-com-addin/ui-model/menu/axis_format_controls.h"
#include "src-pptx-com-addin/ui-model/menu/icon_options.h"
#include "src-pptx-com-addin/ui-model/menu/label_number_formats.h"
#include "src-pptx-com-addin/ui-model/menu/label_toolbars.h"
#include "src-pptx-com-addin/ui-model/menu/series_toolbars.h"
#include "src-pptx-com-addin/ui-model/menu/element_controls.h"
#include "src-pptx-com-addin/ui-model/menu/font_controls.h"

namespace kg::addin::menu {
namespace {

// Tried in this order when the side has to be read from a class name; the first match wins.
constexpr std::array<std::string_view, 4> kAxisLabelSides{"left", "right", "bottom", "top"};
// Indexed by month minus one, as are the short names below, so both must stay in calendar order.
constexpr std::array<std::string_view, 12> kAxisLabelLongMonths{
    "January", "February", "March", "April", "May", "June", "July", "August", "September", "October", "November",
    "December"};
constexpr std::array<std::string_view, 12> kAxisLabelShortMonths{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                                  "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// A null pointer, a value that is no object and a missing key all give null, so lookups can be
// chained without checks. The result points into `object` and must not outlive it.
const Json* axis_label_member(const Json* object, std::string_view key) {
    if (object == nullptr || !object->is_object()) return nullptr;
    const auto it = object->find(key);
    return it == object->end() ? nullptr : &*it;
}

// The member when set, else null.
Json axis_label_set_or_null(const Json* object, std::string_view key) {
    // A member that is present but not truthy is treated like a missing one. The result is a copy,
    // so callers may keep it, and looking up a key in the null result simply gives null again.
    const Json* v = axis_label_member(object, key);
    return json_is_truthy(v) ? *v : Json(nullptr);
}

// Only strings are taken; a number or a null gives the fallback. An empty string counts as a
// string and is returned as it is.
std::string axis_label_text_of(const Json* value, std::string_view fallback) {
    return value != nullptr && value->is_string() ? value->get<std::string>() : std::string(fallback);
}

// Reads a whole piece as an unsigned run of digits: "+07" gives 7, while "", "+", "-5" and "4x"
// give nothing. The digit test comes first because from_chars would accept a minus sign for a
// signed T. A number too large for T is refused through `ec`.
template <typename T>
std::optional<T> axis_label_digits(std::string_view piece) {
    if (!piece.empty() && piece.front() == '+') piece.remove_prefix(1);
    if (piece.empty() || piece.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
    T v{};
    const auto [end, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), v);
    if (ec != std::errc() || end != piece.data() + piece.size()) return std::nullopt;
    return v;
}

// Pads but never cuts: 7 gives "07", 12 gives "12" and 123 would stay "123".
std::string axis_label_two_digits(std::uint64_t v) { return (v < 10 ? "0" : "") + std::to_string(v); }

// The sides the selected labels stand on, each once, in the order left,
// right, bottom, top: the fixed side names that key one of the labels.
std::vector<std::string> axis_label_selected_sides(const std::vector<SelectedAxisLabel>& selected) {
    std::vector<std::pair<std::string, Json>> by_side;
    by_side.reserve(selected.size());
    for (const SelectedAxisLabel& label : selected) by_side.emplace_back(label.side, Json(label.text));
    return names_present_as_keys({"left", "right", "bottom", "top"}, by_side);
}

// Weight, style, decoration and colour are asked for across the selected labels, with the axis's
// stored value, or else the default, handed over as the fallback. Family and size skip that step
// and come straight from the axis's `labels`.
Json axis_label_font_control(const MenuContext& context, const Json& labels, std::string_view side,
                             const std::vector<std::string>& sides, const std::vector<SelectedAxisLabel>& selected,
                             std::string_view scale_kind, std::string_view chart_type) {
    const auto style = [&](std::string_view key, const char* fallback) {
        return common_label_style_value(sides, selected, context.document, scale_kind, chart_type, key,
                                        set_member_or_default(labels, key, fallback));
    };
    const Json weight = style("fontWeight", "normal");
    const Json font_style = style("fontStyle", "normal");
    const Json decoration = style("textDecoration", "none");
    const Json colour = style("fontColor", "rgba(0,0,0,1)");
    Json controls = json_object_with_key_order(
        font_sub_controls({"fontFamily", "fontSize", "bold", "italic", "underline", "fontColor"}, context.state.font_families));
    // The three flags are exact comparisons with one word each, so a weight stored as the number
    // 700 leaves isBold false.
    Json config{{"fontFamily", set_member_or_default(labels, "fontFamily", "Arial")},
                {"fontSize", set_member_or_default(labels, "fontSize", 12)},
                {"fontColor", colour},
                {"isBold", weight == Json("bold")},
                {"isItalic", font_style == Json("italic")},
                {"isUnderline", decoration == Json("underline")},
                {"identity", "axisLabel-" + std::string(side)},
                {"controls", std::move(controls)}};
    return Json{{"type", "text"}, {"label", "Text"}, {"config", std::move(config)}};
}

// The orientation picks both the choices and the default. An unset mechanism shows as "Wrap" on a
// horizontal chart and as "Alternating Stacked" otherwise.
Json axis_label_overflow_control(const Json& labels, bool horizontal, std::string_view side) {
    const Json* fit = axis_label_member(&labels, "fitMechanism");
    const std::string mechanism = fit != nullptr && fit->is_string() ? fit->get<std::string>() : std::string();
    const bool has = fit != nullptr && fit->is_string();
    std::vector<std::pair<std::string_view, std::string_view>> choices;
    std::string current;
    if (horizontal) {
        choices = {{"None", "Single-line labels; truncate with \u2026 past 50% of chart width"},
                   {"Wrap", "Wrap labels within each band"}};
        // Only a stored "none" selects "None". A "rotation" kept from another orientation has no
        // choice here and shows as "Wrap".
        current = has && mechanism == "none" ? "None" : "Wrap";
    } else {
        choices = {{"Wrap", "Wrap labels within each band"},
                   {"Rotation", "Auto-rotate labels"},
                   {"Alternating Stacked", "Alternate label positions"}};
        // Anything but "wrap" and "rotation" ends at the last choice, so the toggle has a selected
        // option for unknown text too.
        current = has && mechanism == "wrap" ? "Wrap" : has && mechanism == "rotation" ? "Rotation" : "Alternating Stacked";
    }
    Json options = axis_choice_options(choices);
    return Json{{"type", "overflowStrategy"},
                {"label", "Overflow Strategy"},
                {"config", Json{{"currentValue", current},
                                {"controls", json_object_with_key_order(
                                                 {{"overflowStrategy", Json{{"type", "segmentedToggle"},
                                                                            {"options", std::move(options)}}}})},
                                {"identity", "axisLabelOverflow-" + std::string(side)}}}};
}

// The document stores a position key while the toggle works with the label beside it: "chart-top"
// is shown as "Above Chart". An unset, empty or non-string position is read as "auto".
Json axis_label_position_control(const Json& labels, std::string_view side) {
    const std::vector<LabelPositionEntry> choices{{"Chart Bottom", "bottom", "Labels at the chart bottom"},
                                                  {"Below Axis Line", "auto", "Labels below the axis line"},
                                                  {"Above Axis Line", "top", "Labels above the axis line"},
                                                  {"Above Chart", "chart-top", "Labels above the chart"}};
    const Json* stored = axis_label_member(&labels, "position");
    const std::string position = stored != nullptr && stored->is_string() && !stored->get_ref<const std::string&>().empty()
                                     ? stored->get<std::string>()
                                     : std::string("auto");
    // Set before the search so that a stored key matching none of the choices still shows a valid
    // option.
    std::string current = "Below Axis Line";
    for (const LabelPositionEntry& c : choices)
        if (c.position == position) current = c.label;
    Json options = label_position_options(choices);
    return Json{{"type", "axisLabelPosition"},
                {"label", "Label Position"},
                {"config", Json{{"currentValue", current},
                                {"controls", json_object_with_key_order(
                                                 {{"labelPosition", Json{{"type", "segmentedToggle"},
                                                                         {"options", std::move(options)}}}})},
                                {"identity", "axisLabelPosition-" + std::string(side)}}}};
}

}  // namespace

// Each text here must match a comparison in format_sample_date letter for letter; a format added
// to this list alone would get an empty preview.
const std::vector<std::string_view>& axis_label_date_formats() {
    static const std::vector<std::string_view> formats{
        "MMM D, YYYY", "MMMM D, YYYY", "D MMM YYYY", "D MMMM YYYY", "MMM D",     "MM/DD/YYYY", "MM/DD/YY",
        "M/D/YYYY",    "M/D/YY",       "DD/MM/YYYY", "YYYY-MM-DD",  "MMM YY",    "MMM 'YY",    "MMM YYYY",
        "MMMM YY",     "MMMM YYYY",    "YYYY-Q[Q]",  "Q[Q] YYYY",   "Q[Q] 'YY",  "YYYY"};
    return formats;
}

// "2024-05-17" gives 2024, 5, 17, and "2024-05-17-9" gives the same. A time joined to the day, as
// in "2024-05-17T00", makes the third piece something other than digits and the whole text is
// refused.
std::optional<SampleDate> parse_sample_date(std::string_view text) {
    std::array<std::string_view, 3> pieces;
    std::size_t at = 0;
    for (std::size_t i = 0; i < 3; ++i) {
        // `at` is put one past the size once no dash is left, so "2024-05" fails here on the third
        // turn. After a trailing dash `at` equals the size, and the empty piece is refused by the
        // digit test instead.
        if (at > text.size()) return std::nullopt;
        const std::size_t dash = text.find('-', at);
        pieces[i] = text.substr(at, dash == std::string_view::npos ? std::string_view::npos : dash - at);
        at = dash == std::string_view::npos ? text.size() + 1 : dash + 1;
    }
    const auto year = axis_label_digits<std::int64_t>(pieces[0]);
    const auto month = axis_label_digits<std::uint32_t>(pieces[1]);
    const auto day = axis_label_digits<std::uint32_t>(pieces[2]);
    // The month range is a precondition of format_sample_date, which indexes the month names with
    // it. The day is only printed, so its range is not tested.
    if (!year || !month || !day || *month < 1 || *month > 12) return std::nullopt;
    return SampleDate{*year, *month, *day};
}

// Needs a month from 1 to 12. All the parts are prepared first, and each format then only joins
// them; the year is written without padding.
std::string format_sample_date(const SampleDate& d, std::string_view format) {
    const std::string year = std::to_string(d.year);
    // The second modulo keeps the result within 0 to 99 for negative years: 2005 gives "05", and
    // -1 gives 99 rather than a negative remainder.
    const std::string yy = axis_label_two_digits(static_cast<std::uint64_t>(((d.year % 100) + 100) % 100));
    const std::string month = std::to_string(d.month), day = std::to_string(d.day);
    const std::string mm = axis_label_two_digits(d.month), dd = axis_label_two_digits(d.day);
    const std::string shortm(kAxisLabelShortMonths[d.month - 1]), longm(kAxisLabelLongMonths[d.month - 1]);
    // Integer division groups the months by three: May gives (5 - 1) / 3 + 1 = 2, December 11 / 3
    // + 1 = 4.
    const std::string quarter = std::to_string((d.month - 1) / 3 + 1);
    if (format == "MMM D, YYYY") return shortm + " " + day + ", " + year;
    if (format == "MMMM D, YYYY") return longm + " " + day + ", " + year;
    if (format == "D MMM YYYY") return day + " " + shortm + " " + year;
    if (format == "D MMMM YYYY") return day + " " + longm + " " + year;
    if (format == "MMM D") return shortm + " " + day;
    if (format == "MM/DD/YYYY") return mm + "/" + dd + "/" + year;
    if (format == "MM/DD/YY") return mm + "/" + dd + "/" + yy;
    if (format == "M/D/YYYY") return month + "/" + day + "/" + year;
    if (format == "M/D/YY") return month + "/" + day + "/" + yy;
    if (format == "DD/MM/YYYY") return dd + "/" + mm + "/" + year;
    if (format == "YYYY-MM-DD") return year + "-" + mm + "-" + dd;
    if (format == "MMM YY") return shortm + " " + yy;
    if (format == "MMM 'YY") return shortm + " '" + yy;
    if (format == "MMM YYYY") return shortm + " " + year;
    if (format == "MMMM YY") return longm + " " + yy;
    if (format == "MMMM YYYY") return longm + " " + year;
    // The bracketed Q stands for the letter itself and the bare Q for the quarter's number, so
    // March 2024 reads "2024-Q1".
    if (format == "YYYY-Q[Q]") return year + "-Q" + quarter;
    if (format == "Q[Q] YYYY") return "Q" + quarter + " " + year;
    if (format == "Q[Q] 'YY") return "Q" + quarter + " '" + yy;
    if (format == "YYYY") return year;
    return {};
}

// The options pair each format's pattern as value with its preview as label, so choosing one
// yields the pattern, not the previewed date.
Json axis_label_date_format_control(const MenuContext& context, std::string_view side, const Json& labels,
                                    const HitElement& hit) {
    const Json date_format = axis_label_set_or_null(&labels, "dateFormat");
    const Json format = axis_label_set_or_null(&date_format, "format");
    // The stored format counts only while treatAsDate is truthy; without that flag the control
    // shows "Spreadsheet format" even if a format is still stored. With the flag but no format,
    // "MMM D, YYYY" is shown.
    const Json current = json_is_truthy(axis_label_member(&date_format, "treatAsDate"))
                             ? (format.is_null() ? Json("MMM D, YYYY") : format)
                             : Json("Spreadsheet format");
    std::optional<std::string> sample;
    // Samples are keyed by the text the label displays. A label without one uses the state's
    // default sample, and an empty default leaves no sample at all.
    if (const auto it = context.state.date_samples.find(hit.text); it != context.state.date_samples.end())
        sample = it->second;
    else if (!context.state.default_date_sample.empty())
        sample = context.state.default_date_sample;
    const std::optional<SampleDate> date = sample ? parse_sample_date(*sample) : std::nullopt;
    Json options = Json::array({Json{{"value", "Spreadsheet format"}, {"label", "Spreadsheet format"}}});
    for (const std::string_view f : axis_label_date_formats()) {
        // Three outcomes: a parsed sample is written in the format, so "2024-05-17" under "Q[Q]
        // 'YY" shows "Q2 '24"; the sample text "invalid" shows "Invalid Date"; a missing or
        // otherwise unreadable sample shows the pattern itself.
        const std::string preview = date                              ? format_sample_date(*date, f)
                                    : sample && *sample == "invalid" ? std::string("Invalid Date")
                                                                     : std::string(f);
        options.push_back(Json{{"value", f}, {"label", preview}});
    }
    // The dropdown takes a copy of the options, because the same list is moved into
    // dateFormatOptions afterwards. Moving it here would leave that entry without its options.
    Json dropdown{{"type", "dropdown"},
                  {"label", "Date format"},
                  {"options", options},
                  {"isObjectOptions", true},
                  {"width", "120px"}};
    return Json{{"type", "dateFormat"},
                {"label", "Date Format"},
                {"config", Json{{"currentFormat", current},
                                {"dateFormatOptions", std::move(options)},
                                {"displayedLabelText", hit.text},
                                {"identity", "axisLabel-" + std::string(side)},
                                {"controls", json_object_with_key_order({{"dateFormat", std::move(dropdown)}})}}}};
}

std::vector<Json> axis_label_toolbar(const MenuContext& context) {
    const HitElement& hit = context.hit;
    // The side named by the hit comes first; the class names are searched only when it gives none.
    std::optional<std::string> side = hit_axis_side(hit);
    if (!side)
        for (const std::string_view s : kAxisLabelSides)
            if (hit.has_class("contextMenu-axisLabel-" + std::string(s))) {
                side = std::string(s);
                break;
            }
    if (!side) return {};
    const Json& document = context.document;
    // An axis missing from the document becomes null here, and so does its labels object, which
    // lets the font and number controls still be built from defaults.
    const Json axis = axis_label_set_or_null(axis_label_member(&document, "axes"), *side);
    const Json labels = axis_label_set_or_null(&axis, "labels");
    const Json* orientation_value = axis_label_member(&document, "orientation");
    // Both a missing and an empty orientation mean vertical. The comparisons below are exact, so
    // any other text makes neither pair of sides the value axis.
    std::string orientation = axis_label_text_of(orientation_value, "vertical");
    if (orientation.empty()) orientation = "vertical";
    const std::string chart_type = axis_label_text_of(axis_label_member(&document, "chartType"), "");
    const bool horizontal = orientation == "horizontal";
    // The value axis runs along the bars: top or bottom on a horizontal chart, left or right on a
    // vertical one.
    const bool value_axis = (horizontal && (*side == "top" || *side == "bottom")) ||
                            (orientation == "vertical" && (*side == "left" || *side == "right"));
    const std::optional<std::string>& scale_kind = context.state.category_scale;
    // The "band" default serves only the style lookup. The number format test below uses the raw
    // state, where an unset scale must not pass for a linear one.
    const std::string style_scale = scale_kind && !scale_kind->empty() ? *scale_kind : std::string("band");
    const std::vector<SelectedAxisLabel> selected = selected_axis_labels(context.targets);
    const std::vector<std::string> sides = axis_label_selected_sides(selected);

    std::vector<Json> controls;
    controls.push_back(axis_label_font_control(context, labels, *side, sides, selected, style_scale, chart_type));
    // A linear category scale has numeric labels too, so that axis gets number controls as well,
    // except on a mekko. Unlike the value axis it then goes on to the category controls.
    if (value_axis || (scale_kind == std::optional<std::string>("linear") && chart_type != "mekko"))
        controls.push_back(range_axis_format_controls(context, value_axis, *side, labels, hit));
    // A value axis ends here with font and number format. On a horizontal chart this covers the
    // bottom side, so the bottom-only controls further down are reached only for other
    // orientations.
    if (value_axis) return controls;
    const Json* scale_type = axis_label_member(&axis, "scaleType");
    // Both controls need an explicit band or point scale; an axis without a stored scaleType gets
    // neither.
    if (scale_type != nullptr && (*scale_type == Json("band") || *scale_type == Json("point"))) {
        controls.push_back(axis_label_date_format_control(context, *side, labels, hit));
        controls.push_back(axis_label_overflow_control(labels, horizontal, *side));
    }
    if (*side == "bottom") controls.push_back(axis_label_position_control(labels, *side));
    if (auto alignment = category_alignment_control(context)) controls.push_back(std::move(*alignment));
    // The column is found through the label's index attribute, whereas a clicked bar uses
    // "data-column-index" for the same control. No entry is added when no column is found.
    if (*side == "bottom" && chart_type == "waterfall")
        if (auto column = waterfall_column_control(document, hit.attributes, "data-label-index"))
            controls.push_back(Json{{"type", "waterfallColumn"}, {"label", "Column Type"}, {"config", std::move(*column)}});
    return controls;
}

}  // namespace kg::addin::menu
