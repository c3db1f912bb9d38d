/*
 * Fills a JSON chart document with sizes, colours, fonts, number formats, axes and overrides taken
 * from think-cell values. The starting point is a copy of the default document for a chart type,
 * and the setters write into the Json they are handed, so an optional value that is absent mostly
 * leaves the default in place. Theme colours have to be resolved to text first, since fonts and
 * axis labels take only finished strings. Axis mapping draws on the font, number format and title
 * helpers. No state is kept between calls.
 */
#include "src-pptx-com-addin/tc/map_shared.h"

#include <algorithm>
#include <cmath>

#include "base/numbers.h"
#include "base/unicode_text.h"
#include "base/xml_escape.h"
#include "src-pptx-com-addin/engine/document/default_documents.h"

namespace kg::tc {

Result<Json, MapFailure> base_document(std::string_view chart_type) {
    auto doc = chart::default_document_for_type(chart_type);
    if (!doc) return MapFailure{"no default document for the chart type"};
    return std::move(*doc);
}

void set_canvas_size(Json& document, double width_pt, double height_pt) {
    // Points become pixels at 96 per inch, so 540 pt gives 720.
    document["canvas"]["width"] = saturating_cast<std::int64_t>(std::round(width_pt * 4 / 3));
    document["canvas"]["height"] = saturating_cast<std::int64_t>(std::round(height_pt * 4 / 3));
}

std::optional<std::string> resolve_colour(const TcColour& colour, const std::map<std::string, std::string>& theme) {
    if (const auto* rgb = std::get_if<TcRgb>(&colour)) return rgb->text;
    if (const auto* t = std::get_if<TcTheme>(&colour)) {
        const auto slot = theme_slot_name(t->index);
        // An index without a slot name, or a slot the theme lacks, yields no colour instead of a
        // guess, and set_font then leaves the colour alone.
        if (!slot) return std::nullopt;
        auto it = theme.find(std::string(*slot));
        if (it == theme.end()) return std::nullopt;
        return it->second;
    }
    return std::nullopt;
}

void set_font(Json& object, const std::optional<std::string>& family, std::optional<double> size,
              const std::optional<std::string>& colour) {
    if (family) object["fontFamily"] = *family;
    // Rounds to two decimals, so 10.666 is stored as 10.67.
    if (size) object["fontSize"] = std::round(*size * 100) / 100;
    if (colour) object["fontColor"] = *colour;
}

Json custom_number_format_json(const TcNumberFormat& f) {
    Json out = Json::object();
    // Missing digits count as 0 and 12 is cut to 10; a negative magnitude below likewise becomes
    // 0.
    out["decimalPlaces"] = f.decimal_digits ? std::clamp<std::int64_t>(*f.decimal_digits, 0, 10) : 0;
    out["prefix"] = f.prefix;
    out["postfix"] = f.suffix;
    out["scaleDown"] = std::max<std::int64_t>(f.magnitude, 0);
    if (f.decimal_symbol) out["decimalSeparator"] = *f.decimal_symbol;
    if (f.grouping_symbol) out["thousandSeparator"] = *f.grouping_symbol;
    return out;
}

Json custom_number_format_object(const TcNumberFormat& f) {
    return Json{{"mode", "custom"}, {"customFormat", custom_number_format_json(f)}};
}

std::string escape_title_text(std::string_view text) {
    std::string out;
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find('\n', start);
        // Each line is escaped on its own so that the <br> added between lines stays markup:
        // "A&B\nC" becomes "A&amp;B<br>C".
        kg::append_xml_escaped(out, text.substr(start, end == std::string_view::npos ? end : end - start),
                               kg::kXmlEscapeMarkup);
        if (end == std::string_view::npos) return out;
        out += "<br>";
        start = end + 1;
    }
}

namespace {
bool blank(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; });
}
}  // namespace

void map_axis(Json& axis, const TcValueAxis& a, const MapContext& context, const std::optional<std::string>& label_colour) {
    axis["visible"] = a.ticks_shown;
    // Also covers a missing or null entry, so the writes below always have an object to land in.
    if (!axis["labels"].is_object()) axis["labels"] = Json::object();
    set_font(axis["labels"], context.font_family, context.font_size, label_colour);
    if (a.number_format) axis["labels"]["numberFormat"] = custom_number_format_object(*a.number_format);
    if (a.title_shape_name && context.shape_texts != nullptr) {
        auto it = context.shape_texts->find(*a.title_shape_name);
        // A title shape with no text, or only whitespace, leaves the axis title as the document
        // had it.
        if (it != context.shape_texts->end() && !blank(it->second)) {
            Json& title = axis["axisTitle"];
            title["visible"] = true;
            title["text"] = escape_title_text(it->second);
            set_font(title, context.font_family, a.title_font_size ? a.title_font_size : context.font_size, label_colour);
        }
    }
    if (a.min) axis["labels"]["customMin"] = *a.min;
    if (a.max) axis["labels"]["customMax"] = *a.max;
    // A unit of zero or less is dropped, which leaves the tick interval unchanged.
    if (a.scale_unit && *a.scale_unit > 0) axis["labels"]["preferredTickInterval"] = *a.scale_unit;
    if (!a.breaks.empty()) {
        Json breaks = Json::array();
        for (std::size_t i = 0; i < a.breaks.size(); ++i)
            breaks.push_back(Json{{"id", "tc" + std::to_string(i)},
                                  {"domainStart", a.breaks[i].first},
                                  {"domainEnd", a.breaks[i].second},
                                  {"gapPixels", 4}});
        axis["breaks"] = std::move(breaks);
    }
}

// Removes the axis from axes and returns it, so the caller must store the result under the new
// side or the axis is lost.
Json move_axis_to_side(Json& axes, std::string_view from, std::string_view to) {
    Json axis;
    if (axes.is_object())
        if (auto it = axes.find(std::string(from)); it != axes.end()) {
            axis = std::move(*it);
            axes.erase(it);
        }
    // If no axis was found, this write turns the null value into an object, which the value()
    // lookup further down needs.
    axis["position"] = std::string(to);
    if (auto title = axis.find("axisTitle"); title != axis.end() && title->is_object()) {
        if (auto id = title->find("id"); id != title->end() && id->is_string()) {
            *id = replace_all(id->get<std::string>(), from, to);
        }
        (*title)["rotation"] = to == "left" ? -90 : to == "right" ? 90 : 0;
    }
    if (axis.value("id", "") == "domain")
        if (auto labels = axis.find("labels"); labels != axis.end() && labels->is_object()) (*labels)["position"] = std::string(to);
    return axis;
}

Json& series_override_slot(Json& document, std::string_view chart_type, std::size_t series, std::size_t index) {
    // These types key overrides by index and then series, the bar list the other way round: series
    // 2, index 5 is overrides["5"]["2"] here but series[2].overrides["5"] there. Missing levels
    // are created, and the bar list is padded with empty objects up to the series.
    if (chart_type == "waterfall" || chart_type == "barMekko" || chart_type == "mekko")
        return document[std::string(chart_type)]["overrides"][std::to_string(index)][std::to_string(series)];
    Json& list = document["bar"]["series"];
    if (!list.is_array()) list = Json::array();
    while (list.size() <= series) list.push_back(Json::object());
    return list[series]["overrides"][std::to_string(index)];
}

bool arrow_supported_on(std::string_view type, bool level) {
    // Level arrows are allowed unless the type is listed, so an unknown type passes; other arrows
    // need a listed type.
    if (level) return type != "pie" && type != "donut" && type != "mekko" && type != "bubble" && type != "scatter";
    return type == "combo" || type == "barMekko" || type == "waterfall" || type == "stackedBar" || type == "clusteredBar";
}

// Returns a copy, so a caller that replaces legend.colors must read the palette beforehand.
Json default_palette(const Json& document) {
    auto legend = document.find("legend");
    if (legend != document.end() && legend->is_object()) {
        auto colors = legend->find("colors");
        if (colors != legend->end() && colors->is_array()) return *colors;
    }
    return Json::array();
}

Json colours_with_default_palette(const std::vector<std::optional<std::string>>& colours, const Json& palette, std::size_t start) {
    Json out = Json::array();
    for (std::size_t i = 0; i < colours.size(); ++i) {
        if (colours[i]) out.push_back(*colours[i]);
        else if (palette.is_array() && !palette.empty()) out.push_back(palette[(start + i) % palette.size()]);
        else out.push_back("#888888");
    }
    return out;
}

}  // namespace kg::tc
