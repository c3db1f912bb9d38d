// Chart type codes, kit colours, option previews, dropdown rows, swatch and
// typed colours, accessible texts and the toolbar group of an element.
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include "base/hex_colour.h"
#include "base/number_text.h"
#include "base/numbers.h"
#include "base/unicode_text.h"
#include "src-pptx-com-addin/ui-model/popups/color_text.h"
#include "src-pptx-com-addin/ui-model/toolbar/icon_ids.h"
#include "src-pptx-com-addin/ui-model/toolbar/id_text.h"
#include "src-pptx-com-addin/ui-model/toolbar/toolbar_control.h"

namespace kg::addin::toolbar {

using id_text::contains;
using id_text::ends_with;
using id_text::starts_with;

namespace {

// The position of a name is its chart type code, read in both directions by
// `parse_chart_type_code` and `chart_type_name`. Reordering or inserting in the middle would shift
// the codes of the names after it, so a new type goes at the end, and 255 has to stay free as the
// code for unknown names.
constexpr std::array<std::string_view, 14> kChartTypes = {
    "stackedBar", "stackedBar100", "clusteredBar", "line", "stackedArea", "stackedArea100", "waterfall",
    "mekko",      "barMekko",      "combo",        "pie",  "donut",       "scatter",        "bubble"};

// Expects channels of 0-255 and writes two digits for each, so 255, 128, 0 gives "#FF8000". Higher
// bits are masked away rather than carried into the next channel.
std::string hex6(std::uint32_t r, std::uint32_t g, std::uint32_t b) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out = "#";
    for (std::uint32_t v : {r, g, b}) {
        out += kDigits[(v >> 4) & 15];
        out += kDigits[v & 15];
    }
    return out;
}

std::uint32_t channel_byte(float v) {
    // NaN is replaced first because `std::clamp` would pass it through, and converting NaN to an
    // integer is undefined. Out-of-range channels stick to the ends; 0.5 becomes 127.5 and rounds
    // to 128.
    const double c = std::isnan(v) ? 0.0 : std::clamp(double(v), 0.0, 1.0);
    return std::uint32_t(std::round(c * 255.0));
}

}  // namespace

std::uint8_t parse_chart_type_code(std::string_view name) {
    for (std::size_t i = 0; i < kChartTypes.size(); ++i)
        if (kChartTypes[i] == name) return std::uint8_t(i);
    return 255;
}

// The bound check also covers 255, so the result of a failed `parse_chart_type_code` can be passed
// straight in and gives an empty name.
std::string_view chart_type_name(std::uint8_t code) { return code < kChartTypes.size() ? kChartTypes[code] : std::string_view{}; }

std::optional<KitColor> parse_kit_hex_color(std::string_view text) {
    const auto hex = popups::normalize_color_text(text);
    if (!hex) return std::nullopt;
    // Text that cannot be normalised has already returned none; the fallback of 0 applies only if
    // the normalised text does not read as a hash colour.
    return KitColor::rgb(kg::hash_rrggbb_value(*hex).value_or(0));
}

// The empty pattern is a valid match with index 0, so callers must test whether the optional holds
// a value, not whether the index is non-zero.
std::optional<std::uint8_t> dash_style_index(std::string_view pattern) {
    static constexpr std::array<std::string_view, 5> kDashes = {"", "5,5", "2,2", "10,5,2,5", "10,5"};
    for (std::size_t i = 0; i < kDashes.size(); ++i)
        if (kDashes[i] == pattern) return std::uint8_t(i);
    return std::nullopt;
}

std::optional<ValuePreview> break_style_option(std::string_view value) {
    const bool wave = starts_with(value, "wave|");
    if (!wave && !starts_with(value, "slashPair|")) return std::nullopt;
    // 5 and 10 are the lengths of "wave|" and "slashPair|"; they must change together with the
    // prefixes.
    const std::string_view gap = value.substr(wave ? 5 : 10);
    if (gap.empty() || gap.size() > 3) return std::nullopt;
    unsigned n = 0;
    const auto [end, ec] = std::from_chars(gap.data(), gap.data() + gap.size(), n);
    // The end check refuses trailing characters such as "12a", and 255 is the limit because the
    // icon takes the gap as one byte. The caption is built from the number, so "wave|007" shows
    // "7px".
    if (ec != std::errc{} || end != gap.data() + gap.size() || n > 255) return std::nullopt;
    return ValuePreview{break_style_icon(std::uint8_t(n), wave), std::to_string(n) + "px"};
}

std::optional<ValuePreview> line_style_option(std::string_view value) {
    const std::size_t bar = value.find('|');
    if (bar == std::string_view::npos) return std::nullopt;
    const std::string_view width_text = value.substr(0, bar);
    const auto width = parse_double(width_text);
    if (!width || !std::isfinite(*width)) return std::nullopt;
    // Zero width is decided before the dash is looked at, so "0|" followed by any text still gives
    // "No stroke".
    if (*width == 0) return ValuePreview{IconId(IconKind::NoColour), "No stroke"};
    const auto dash = dash_style_index(value.substr(bar + 1));
    if (!dash) return std::nullopt;
    // The icon takes the width in tenths: "1.5|5,5" gives 15 with dash index 1 and the caption
    // "1.5px", which keeps the width as written. Clamping comes before the cast because a double
    // outside the 16-bit range cannot be converted safely.
    const double tenths = std::clamp(std::round(*width * 10), 0.0, 65535.0);
    return ValuePreview{line_style_icon(std::uint16_t(tenths), *dash), std::string(width_text) + "px"};
}

std::optional<ValuePreview> current_option_preview(std::string_view control_id, const std::vector<ToolbarOption>& options,
                                                   std::optional<std::size_t> current) {
    if (!current || *current >= options.size() || !options[*current].value.is_string()) return std::nullopt;
    const std::string& value = options[*current].value.get_ref<const std::string&>();
    if (auto p = line_style_option(value)) return p;
    if (auto p = break_style_option(value)) return p;
    // A bare dash pattern is accepted only for controls whose id ends in "dashArray" (nine
    // characters). Elsewhere an empty string would match the first pattern and produce a preview
    // for an ordinary option.
    if (control_id.size() >= 9 && control_id.substr(control_id.size() - 9) == "dashArray") {
        const auto dash = dash_style_index(value);
        if (!dash) return std::nullopt;
        return ValuePreview{dash_preview_icon(*dash), ""};
    }
    return std::nullopt;
}

// `items` and `sources` grow in step, one source per row, so a picked row can be mapped back to
// its option. Options "1|", "2|", "1|5,5" give the rows Solid, 0, 1, Dashed, 2, where the two
// headers have no source.
std::pair<std::vector<KitMenuItem>, std::vector<RowSource>> dropdown_items(const std::vector<ToolbarOption>& options,
                                                                           bool chart_type_icons, bool font_preview,
                                                                           bool dash_patterns) {
    std::vector<KitMenuItem> items;
    std::vector<RowSource> sources;
    std::optional<std::string> last_header;
    auto header = [&](const std::string& name) {
        // Compares with the latest header only: neighbours of one group share a header, while a
        // group that returns after another gets a new one. Options without a group leave the
        // latest header in force.
        if (last_header == name) return;
        last_header = name;
        KitMenuItem row;
        row.label = name;
        row.enabled = false;
        row.kind = KitMenuItemKind::Header;
        items.push_back(std::move(row));
        sources.emplace_back(std::nullopt);
    };
    for (std::size_t i = 0; i < options.size(); ++i) {
        const ToolbarOption& option = options[i];
        const std::string* text = option.value.is_string() ? &option.value.get_ref<const std::string&>() : nullptr;
        std::optional<ValuePreview> preview;
        if (text) {
            if (auto brk = break_style_option(*text)) {
                header(starts_with(*text, "wave") ? "Wave" : "Slashed");
                preview = brk;
            }
            if (auto line = line_style_option(*text)) {
                const std::size_t bar = text->find('|');
                const std::string_view dash = std::string_view(*text).substr(bar + 1);
                std::string group = "Solid";
                // Tested first so that a zero width lands under "None" whatever its dash, matching
                // the "No stroke" preview.
                if (parse_double(std::string_view(*text).substr(0, bar)) == 0.0) group = "None";
                else if (dash == "10,5,2,5") group = "Dash-dot";
                else if (dash == "5,5") group = "Dashed";
                else if (dash == "2,2") group = "Dotted";
                header(group);
                preview = line;
            } else if (!preview && dash_patterns) {
                if (auto dash = dash_style_index(*text)) preview = ValuePreview{dash_preview_icon(*dash), ""};
            }
        }
        KitMenuItem row;
        row.label = option.label;
        if (preview) {
            row.caption_icon = preview->caption_icon;
            row.caption = preview->caption;
        }
        if (chart_type_icons && text) {
            const std::uint8_t code = parse_chart_type_code(*text);
            // Text that is no chart type keeps the row's default icon.
            if (code != 255) row.icon = chart_type_icon(code);
        }
        row.font_preview = font_preview;
        items.push_back(std::move(row));
        sources.emplace_back(i);
    }
    return {std::move(items), std::move(sources)};
}

std::optional<std::string> current_swatch_color(const ToolbarAction& action) {
    const auto* choice = std::get_if<ChoiceAction>(&action);
    if (!choice) return std::nullopt;
    std::vector<std::string> colors;
    for (const ToolbarOption& o : choice->options) {
        if (!o.value.is_string()) continue;
        auto c = popups::normalize_color_text(o.value.get_ref<const std::string&>());
        // One string option that does not read as a colour means the list is not a colour list, so
        // there is no swatch at all.
        if (!c) return std::nullopt;
        colors.push_back(std::move(*c));
    }
    if (!choice->current || *choice->current >= colors.size()) return std::nullopt;
    return colors[*choice->current];
}

// The typed colour is written in the notation the options already use: the first option chooses
// between "rgba(...)" and hex text, and an empty list or a non-string first option means hex.
Json typed_color_value(const std::vector<ToolbarOption>& options, std::string_view typed) {
    const std::string style =
        !options.empty() && options.front().value.is_string() ? options.front().value.get<std::string>() : "#";
    if (starts_with(style, "rgb")) {
        // Seven or eight digits: the lowest six carry red, green and blue.
        const std::uint32_t v = kg::typed_hex_colour_number(typed).value_or(0) & 0xFFFFFF;
        // For example, 0xFF8000 becomes "rgba(255,128,0,1)"; alpha is always 1, and typed text
        // that gives no number counts as 0.
        return Json(std::string("rgba(") + std::to_string(v >> 16) + "," + std::to_string((v >> 8) & 255) + "," +
                    std::to_string(v & 255) + ",1)");
    }
    // One lowercase letter in any string option turns the typed text lowercase; options with
    // digits only, such as "#000000", lead to uppercase. Nothing but the case of the typed text
    // changes here.
    const bool lower = std::any_of(options.begin(), options.end(), [](const ToolbarOption& o) {
        if (!o.value.is_string()) return false;
        const auto& s = o.value.get_ref<const std::string&>();
        return std::any_of(s.begin(), s.end(), [](char c) { return c >= 'a' && c <= 'z'; });
    });
    return Json(lower ? ascii_lower(typed) : ascii_upper(typed));
}

std::string control_accessible_text(std::string_view name, const KitControl& control) {
    // An empty name leaves out the ": " separator, so the text stands alone.
    auto named = [&](const std::string& text) { return name.empty() ? text : std::string(name) + ": " + text; };
    const std::string tip_or_name = control.tip ? *control.tip : std::string(name);
    switch (control.kind) {
        case KitControlKind::TextButton: return control.text();
        case KitControlKind::Dropdown:
        case KitControlKind::FontDropdown:
        case KitControlKind::TextEntry:
        case KitControlKind::StepValue:
        case KitControlKind::ChartTypeDropdown: return named(control.text());
        case KitControlKind::PreviewChoice: return named(control.second_text);
        case KitControlKind::Exponent: return named("× 10^" + control.text());
        case KitControlKind::Slider: {
            const auto* v = std::get_if<SliderValue>(&control.payload);
            // A slider without a `SliderValue` payload is read out as 0.
            return named(std::to_string(v ? v->value : 0));
        }
        case KitControlKind::Swatch: {
            // The colour is spoken only together with a tip; without one the name is all there is.
            if (!control.tip) return std::string(name);
            const auto* c = std::get_if<KitColor>(&control.payload);
            const KitColor color = c ? *c : KitColor{};
            return *control.tip + " " + hex6(channel_byte(color.r), channel_byte(color.g), channel_byte(color.b));
        }
        case KitControlKind::Chip:
        case KitControlKind::OptionalChip:
        // These kinds give the name even when a tip is set, unlike the default case, which prefers
        // the tip.
        case KitControlKind::FontSizeStep: return std::string(name);
        default: return tip_or_name;
    }
}

const char* toolbar_group_for_element(const std::optional<std::string>& element_id) {
    if (!element_id) return "general";
    const std::string_view id = *element_id;
    // The shortest prefix below, "line-", has five characters, so a shorter id cannot match any.
    if (id.size() < 5) return "element";
    static constexpr std::pair<std::string_view, const char*> kPrefixes[] = {
        {"axisLabel-", "axis_label"},   {"totalLabel-", "total_label"},  {"dataLabel-", "data_label"},
        {"axisTitle-", "axis_title"},   {"segment-", "bar"},             {"line-", "line"},
        {"point-", "point"},            {"area-", "area"},               {"areaLine-", "area"},
        {"slice-", "slice"},            {"seriesLabel-", "series_label"}, {"directLabel-", "direct_label"},
        {"legend", "legend"},           {"waterfallConnector-", "connector"}, {"gridline-", "gridline"},
        {"axisBreak-", "axis_break"},
    };
    // No prefix is the beginning of another ("areaLine-" does not start with "area-"), so the
    // order of the table does not affect the result. A new prefix that overlaps one would make it
    // matter, since the first match wins.
    for (const auto& [prefix, group] : kPrefixes)
        if (starts_with(id, prefix)) return group;
    return "element";
}

}  // namespace kg::addin::toolbar
