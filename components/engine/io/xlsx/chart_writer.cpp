// Writing one model chart as a DrawingML chart part.
#include <algorithm>
#include <cmath>

#include "components/model/formula/parser.h"
#include "base/ascii_text.h"
#include "components/model/display/cell_text.h"
#include "components/engine/io/xlsx/chart_part.h"
#include "components/engine/io/xlsx/file_formulas.h"
#include "components/model/workbook/sheet_access.h"
#include "components/numfmt/format_class.h"
#include "formats/xlsx/names.h"
#include "formats/xlsx/xml_text.h"

namespace kg::sheet::io {

namespace x = kg::formats::xlsx;

namespace {

// Cell limit for one cached reference. evaluate_chart_reference gives up above it, and the series
// then carries its formula with no cached points.
constexpr std::uint64_t kMaxCacheCells = 100000;

// The chart elements plot_group_xml can write. Several ChartKind values share one group and differ
// in the other fields of PlotGroup.
enum class Group : std::uint8_t { Bar, Line, Pie, Doughnut, Area, Scatter, Bubble, Radar, Stock };

// How one set of series is drawn. The strings point to literals, so copies are cheap and need no
// owner, but comparing two of them must go through std::string_view, since == on the pointers
// would compare addresses. The defaults describe clustered columns.
struct PlotGroup {
    Group group = Group::Bar;
    // Either "col" for upright columns or "bar" for bars across; the groups that have no direction
    // carry "" and never write it.
    const char* bar_dir = "col";
    const char* grouping = "clustered";
    bool markers = false;       // line groups
    bool scatter_lines = false;  // scatter groups
};

// Gives the group and its settings for a kind. Kinds without a case of their own, ColumnClustered
// among them, come out as clustered columns, so a caller always gets something it can write.
PlotGroup chart_plot_group(ChartKind kind) {
    switch (kind) {
        case ChartKind::ColumnStacked: return {Group::Bar, "col", "stacked"};
        case ChartKind::ColumnStacked100: return {Group::Bar, "col", "percentStacked"};
        case ChartKind::BarClustered: return {Group::Bar, "bar", "clustered"};
        case ChartKind::BarStacked: return {Group::Bar, "bar", "stacked"};
        case ChartKind::BarStacked100: return {Group::Bar, "bar", "percentStacked"};
        case ChartKind::Line: return {Group::Line, "", "standard", false};
        case ChartKind::LineMarkers: return {Group::Line, "", "standard", true};
        case ChartKind::LineStacked: return {Group::Line, "", "stacked", false};
        case ChartKind::Pie: return {Group::Pie, "", ""};
        case ChartKind::Doughnut: return {Group::Doughnut, "", ""};
        case ChartKind::Area: return {Group::Area, "", "standard"};
        case ChartKind::AreaStacked: return {Group::Area, "", "stacked"};
        case ChartKind::Scatter: return {Group::Scatter, "", "", false, false};
        case ChartKind::ScatterLines: return {Group::Scatter, "", "", false, true};
        case ChartKind::Bubble: return {Group::Bubble, "", ""};
        case ChartKind::Radar: return {Group::Radar, "", ""};
        case ChartKind::Stock: return {Group::Stock, "", ""};
        default: return {Group::Bar, "col", "clustered"};
    }
}

// Takes unsigned values, so a negative one would wrap to a huge number. Callers clamp or offset
// first; the overlap and the axis ids, which are signed, use std::to_string directly.
std::string num(std::uint64_t v) { return std::to_string(v); }

// A palette colour as the theme's accent with its tint (lumMod, lumOff),
// which reading takes back as no colour of the series' own.
std::string palette_color_xml(std::size_t index) {
    const Color c = chart_palette_color(index);
    // Theme slots 4 to 9 map to accent1 to accent6, so slot 7 gives index 3 and "accent4". The
    // theme of a palette colour must be at least 4, or the index would go below zero.
    static constexpr const char* kAccents[] = {"accent1", "accent2", "accent3", "accent4", "accent5", "accent6"};
    std::string out = "<a:schemeClr val=\"" + std::string(kAccents[(c.theme - 4) % 6]) + "\"";
    if (c.tint == 0) return out + "/>";
    out += ">";
    // A negative tint darkens by scaling the luminance alone: a tint of -250 gives 100000 - 25000
    // = 75000, which is 75%.
    if (c.tint < 0) out += "<a:lumMod val=\"" + num(static_cast<std::uint64_t>(100000 + c.tint * 100)) + "\"/>";
    // A positive tint lightens by scaling the luminance down and adding the same share back: a
    // tint of 400 gives lumMod 60000 and lumOff 40000. The two sum to 100000, so white stays
    // white.
    if (c.tint > 0)
        out += "<a:lumMod val=\"" + num(static_cast<std::uint64_t>(100000 - c.tint * 100)) + "\"/><a:lumOff val=\"" +
               num(static_cast<std::uint64_t>(c.tint * 100)) + "\"/>";
    return out + "</a:schemeClr>";
}

// The sheet and cells one series reference covers, cut to the sheet's used
// range; none for anything but one reference to a known sheet.
std::optional<std::pair<std::size_t, RangeRef>> locate_chart_reference(const Workbook& wb, std::size_t sheet,
                                                                       std::string_view text) {
    // Anything that fails to parse, or parses to more than a bare reference (a call, a constant, a
    // sum), has no single block of cells behind it and ends here.
    auto parsed = parse_formula(text, false);
    if (!parsed || !parsed->is<Reference>()) return std::nullopt;
    const Reference& ref = parsed->as<Reference>();
    std::size_t index = sheet;
    // A reference that names one sheet moves to that sheet. One without a sheet name stays on
    // `sheet`, the sheet passed in. Any other sheet form gives none.
    if (const auto* single = ref.sheet.get_if<SheetSingle>()) {
        auto found = sheet_index_by_name(wb, single->name);
        if (!found) return std::nullopt;
        index = *found;
    } else if (!ref.sheet.is<SheetLocal>()) {
        return std::nullopt;
    }
    if (index >= wb.sheet_count()) return std::nullopt;
    RangeRef rect = reference_rect(ref);
    // Cutting to the used range keeps whole-column references small enough to cache. A reference
    // wholly outside it gives none, while a sheet that reports no used range leaves the rectangle
    // as written.
    if (auto used = sheet_used_range(wb.sheet(index))) {
        auto cut = range_intersection(rect, *used);
        if (!cut) return std::nullopt;
        rect = *cut;
    }
    // The rectangle is the cut one. evaluate_chart_reference, category_date_format and str_source
    // all call this function with the same text, so their positions agree with each other.
    return std::pair{index, rect};
}

// The date format of category cells that all hold dates (numbers shown in
// a date format, as the first cell's format says), or none.
std::optional<std::string> category_date_format(const Workbook& wb, std::size_t sheet, std::string_view text,
                                                const std::vector<Value>& values) {
    const auto located = locate_chart_reference(wb, sheet, text);
    if (!located) return std::nullopt;
    bool any = false;
    // Empty cells are passed over, so gaps among the dates do no harm, but one text or other
    // non-number value makes the whole range plain categories.
    for (const Value& v : values) {
        if (v.is_empty()) continue;
        if (!v.is_number()) return std::nullopt;
        any = true;
    }
    // A range of nothing but empty cells has no dates to show, whatever format its cells carry.
    if (!any) return std::nullopt;
    const auto& [index, rect] = *located;
    // The format in effect at the top left cell of the cut rectangle stands for the whole range;
    // formats further down are not looked at.
    const std::string code =
        wb.styles.get(effective_style_id(wb.sheet(index), rect.start.row, rect.start.col)).number_format();
    if (!format_code_class(code).starts_with('D')) return std::nullopt;
    return code;
}

// Gives a fixed RGB fill colour, with theme colours resolved first. The result is "" both for no
// colour and for one that cannot be resolved, and callers test for "" to leave out the element
// around it.
std::string color_xml(const std::optional<Color>& color, const Theme& theme) {
    if (!color) return {};
    const auto rgb = resolve_color(*color, theme);
    if (!rgb) return {};
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string hex;
    for (std::uint8_t c : {rgb->r, rgb->g, rgb->b}) {
        // High half of the byte first, then the low half: 79 gives 4 and 15, written "4F".
        hex += kHex[c >> 4];
        hex += kHex[c & 15];
    }
    return "<a:srgbClr val=\"" + hex + "\"/>";
}

// A run property element (`a:defRPr`, `a:rPr`) with a chart text's font;
// `extra` goes among its attributes.
std::string run_font_xml(std::string_view element, const ChartFont& font, const Theme& theme,
                         std::string_view extra = {}) {
    std::string out = "<a:" + std::string(element) + std::string(extra);
    // A size that is not finite is dropped before rounding, as std::lround has no defined result
    // for it.
    if (font.size && std::isfinite(*font.size)) {
        // DrawingML counts font sizes in hundredths of a point, so 10.5 becomes 1050. The clamp
        // keeps the result between 100 and 400000.
        const long hundredths = std::lround(std::clamp(*font.size, 1.0f, 4000.0f) * 100.0f);
        out += " sz=\"" + num(static_cast<std::uint64_t>(hundredths)) + "\"";
    }
    // Bold and italic have three states: unset writes nothing and lets the text inherit, while an
    // explicit false writes "0" and switches off what it would inherit.
    if (font.bold) out += std::string(" b=\"") + (*font.bold ? "1" : "0") + "\"";
    if (font.italic) out += std::string(" i=\"") + (*font.italic ? "1" : "0") + "\"";
    const std::string color = color_xml(font.color, theme);
    std::string inside;
    // The schema wants the fill before the typeface, so the order of these two appends matters.
    if (!color.empty()) inside += "<a:solidFill>" + color + "</a:solidFill>";
    if (font.face) inside += "<a:latin typeface=\"" + x::escape_xml_attr(*font.face) + "\"/>";
    // With no child elements the tag closes itself; a font with nothing set gives just the element
    // and `extra`.
    if (inside.empty()) return out + "/>";
    return out + ">" + inside + "</a:" + std::string(element) + ">";
}

// The text properties (`c:txPr`) of an element whose texts take `font`,
// laid out as the text body `body` (its `a:bodyPr`) says.
std::string text_props_in_body(std::string_view body, const ChartFont& font, const Theme& theme) {
    // The paragraph is empty of runs. Its default run properties carry the font, and the elements
    // around them are there because a text body needs at least one paragraph.
    return "<c:txPr>" + std::string(body) + "<a:lstStyle/><a:p><a:pPr>" + run_font_xml("defRPr", font, theme) +
           "</a:pPr><a:endParaRPr lang=\"en-US\"/></a:p></c:txPr>";
}

// The same in the default body; "" for no font of its own.
std::string text_props_xml(const ChartFont& font, const Theme& theme) {
    // Leaving the element out lets the program that opens the file choose its own font.
    if (font.empty()) return {};
    return text_props_in_body("<a:bodyPr/>", font, theme);
}

// Takes the braces off an array literal, `{1,2}` to `1,2`. The result is a view into the caller's
// text and must not outlive it.
std::string_view strip_braces(std::string_view t) {
    while (!t.empty() && t.front() == '{') t.remove_prefix(1);
    while (!t.empty() && t.back() == '}') t.remove_suffix(1);
    return t;
}

// Items of a string array literal: "," and ";" split outside double quotes.
std::vector<std::string> string_items(std::string_view body) {
    std::vector<std::string> out;
    std::string item;
    // `quoted_run` says the item has held quotes and must not be trimmed as a whole, `in_quotes`
    // that the scan is between quotes, and `closed` that nothing but white space has come since
    // the last closing quote.
    bool quoted_run = false, in_quotes = false, closed = false;
    // Ends the current item and resets the state for the next. A bare item is trimmed on both
    // sides; a quoted one keeps the spaces inside its quotes.
    auto finish = [&] {
        if (!quoted_run) {
            out.emplace_back(trim_ascii_space(item));
        } else {
            while (closed && !item.empty() && is_ascii_space(item.back())) item.pop_back();
            out.push_back(item);
        }
        item.clear();
        quoted_run = in_quotes = closed = false;
    };
    for (std::size_t i = 0; i < body.size(); ++i) {
        const char c = body[i];
        if (in_quotes) {
            if (c == '"') {
                // The second quote of a pair is consumed here by the extra step of `i`; otherwise
                // it would be read as the closing quote.
                if (i + 1 < body.size() && body[i + 1] == '"') {
                    item += '"';
                    ++i;
                } else {
                    in_quotes = false;
                    closed = true;
                }
            } else {
                item += c;
            }
            // Inside quotes nothing reaches the separator test below, which is what keeps a quoted
            // comma in its item.
            continue;
        }
        if (c == '"') {
            // Text before the opening quote goes when it is only white space.
            if (!quoted_run && trim_ascii_space(item).empty()) item.clear();
            quoted_run = in_quotes = true;
            closed = false;
            continue;
        }
        if (c == ',' || c == ';') {
            finish();
            continue;
        }
        if (closed && is_ascii_space(c)) continue;  // white space after a closing quote
        closed = false;
        item += c;
    }
    // The last item has no separator after it, so it is finished here. An empty body therefore
    // gives one empty item, and a trailing comma gives an empty last item.
    finish();
    return out;
}

// Writes a text source under the element named by `element`, in one of three shapes: a literal
// list for `{...}`, a number reference with a date format for date categories, or a text
// reference. A reference that cannot be evaluated keeps its formula and goes without a cache.
std::string str_source(const Workbook& wb, std::size_t sheet, std::string_view element, std::string_view text) {
    const std::string n(element);
    const std::string_view t = trim_ascii_space(text);
    if (t.starts_with('{')) {
        const auto items = string_items(strip_braces(t));
        std::string out = "<c:" + n + "><c:strLit><c:ptCount val=\"" + num(items.size()) + "\"/>";
        for (std::size_t i = 0; i < items.size(); ++i)
            out += "<c:pt idx=\"" + num(i) + "\"><c:v>" + x::escape_xml_text(items[i]) + "</c:v></c:pt>";
        return out + "</c:strLit></c:" + n + ">";
    }
    auto values = evaluate_chart_reference(wb, sheet, text);
    // Dates stay numbers with their format, on a date axis.
    if (values && element == "cat")
        if (auto code = category_date_format(wb, sheet, text, *values)) {
            std::string out = "<c:cat><c:numRef><c:f>" + x::escape_xml_text(formula_text_for_file(text)) +
                              "</c:f><c:numCache><c:formatCode>" + x::escape_xml_text(*code) +
                              "</c:formatCode><c:ptCount val=\"" + num(values->size()) + "\"/>";
            // The point count covers each position while points are written just for numbers, so
            // an empty cell shows as a missing index and the later dates keep their places.
            for (std::size_t i = 0; i < values->size(); ++i)
                if ((*values)[i].is_number())
                    out += "<c:pt idx=\"" + num(i) + "\"><c:v>" + x::format_xml_number((*values)[i].as_number()) +
                           "</c:v></c:pt>";
            return out + "</c:numCache></c:numRef></c:cat>";
        }
    std::string out = "<c:" + n + "><c:strRef><c:f>" + x::escape_xml_text(formula_text_for_file(text)) + "</c:f>";
    if (values) {
        // The texts the cells show, as the chart labels them.
        const auto located = locate_chart_reference(wb, sheet, text);
        // Values come row by row, so the width of the rectangle is needed to find a value's cell
        // again. The end column is included, hence the + 1.
        const std::uint64_t cols = located ? std::uint64_t{located->second.end.col} - located->second.start.col + 1 : 1;
        out += "<c:strCache><c:ptCount val=\"" + num(values->size()) + "\"/>";
        for (std::size_t i = 0; i < values->size(); ++i) {
            if ((*values)[i].is_empty()) continue;
            std::string shown = value_display_text((*values)[i]);
            // Numbers are shown through the format of their own cell, so one range may mix
            // formats. Other values keep the plain display text.
            if (located && (*values)[i].is_number()) {
                // Turns the running index back into a cell. In B2:C4, with two columns, i = 3
                // gives one row down and one column right, which is C3.
                const auto row = static_cast<std::uint32_t>(located->second.start.row + i / cols);
                const auto col = static_cast<std::uint32_t>(located->second.start.col + i % cols);
                shown = formatted_value_text(
                    wb, (*values)[i],
                    wb.styles.get(effective_style_id(wb.sheet(located->first), row, col)).number_format());
            }
            out += "<c:pt idx=\"" + num(i) + "\"><c:v>" + x::escape_xml_text(shown) + "</c:v></c:pt>";
        }
        out += "</c:strCache>";
    }
    return out + "</c:strRef></c:" + n + ">";
}

// The number counterpart of str_source, with a literal list or a reference. Its cache carries the
// General format whatever the cells use.
std::string num_source(const Workbook& wb, std::size_t sheet, std::string_view element, std::string_view text) {
    const std::string n(element);
    const std::string_view t = trim_ascii_space(text);
    // A series with no values still gets its element, with a literal list of zero points.
    if (t.empty()) return "<c:" + n + "><c:numLit><c:ptCount val=\"0\"/></c:numLit></c:" + n + ">";
    if (t.starts_with('{')) {
        std::vector<std::string_view> items;
        const std::string_view body = strip_braces(t);
        std::size_t start = 0;
        // The loop runs one past the end so that the last item is cut by the same branch as the
        // others. In `1,2` the cuts fall at i = 1 and at i = 3, the size.
        for (std::size_t i = 0; i <= body.size(); ++i)
            if (i == body.size() || body[i] == ',' || body[i] == ';') {
                items.push_back(body.substr(start, i - start));
                start = i + 1;
            }
        std::string out = "<c:" + n + "><c:numLit><c:formatCode>General</c:formatCode><c:ptCount val=\"" +
                          num(items.size()) + "\"/>";
        // An item that is no number leaves a gap but keeps its index: `{1,x,3}` gives a count of 3
        // with points at 0 and 2.
        for (std::size_t i = 0; i < items.size(); ++i)
            if (auto v = x::parse_xml_f64(trim_ascii_space(items[i])))
                out += "<c:pt idx=\"" + num(i) + "\"><c:v>" + x::format_xml_number(*v) + "</c:v></c:pt>";
        return out + "</c:numLit></c:" + n + ">";
    }
    std::string out = "<c:" + n + "><c:numRef><c:f>" + x::escape_xml_text(formula_text_for_file(text)) + "</c:f>";
    if (auto values = evaluate_chart_reference(wb, sheet, text)) {
        out += "<c:numCache><c:formatCode>General</c:formatCode><c:ptCount val=\"" + num(values->size()) + "\"/>";
        // Text, errors and empty cells in the range are left out as points but still counted, so
        // the numbers keep their positions.
        for (std::size_t i = 0; i < values->size(); ++i)
            if ((*values)[i].is_number())
                out += "<c:pt idx=\"" + num(i) + "\"><c:v>" + x::format_xml_number((*values)[i].as_number()) +
                       "</c:v></c:pt>";
        out += "</c:numCache>";
    }
    return out + "</c:numRef></c:" + n + ">";
}

// A name that parses as a reference follows its cell through str_source; anything else is written
// as fixed text.
std::string series_name(const Workbook& wb, std::size_t sheet, const std::string& name) {
    auto parsed = parse_formula(name, false);
    if (parsed && parsed->is<Reference>()) return str_source(wb, sheet, "tx", name);
    const std::string_view t = trim_ascii_space(name);
    // One pair of surrounding quotes is taken off, so `"North"` becomes North. The length test
    // comes first because a lone quote is both front and back, and size() - 2 would wrap. A name
    // without the quotes is kept untrimmed.
    std::string text = t.size() >= 2 && t.front() == '"' && t.back() == '"' ? std::string(t.substr(1, t.size() - 2)) : name;
    return "<c:tx><c:v>" + x::escape_xml_text(text) + "</c:v></c:tx>";
}

// The schema fixes the order of the children: name, line properties, type, order or period,
// forward, backward, intercept, the two display flags, then the label. Keep that order when adding
// to it.
std::string trendline_xml(const Trendline& t, const Theme& theme) {
    std::string out = "<c:trendline>";
    if (t.name) out += "<c:name>" + x::escape_xml_text(*t.name) + "</c:name>";
    const std::string color = color_xml(t.color, theme);
    if (t.width || !color.empty() || t.dash) {
        out += "<c:spPr><a:ln";
        if (t.width && std::isfinite(*t.width)) {
            // There are 12700 EMU to the point, so a width of 1.5 gives 19050. The upper bound,
            // 20116800, is 1584 points, the widest line DrawingML allows.
            const double emu = std::clamp(std::round(static_cast<double>(*t.width) * 12700.0), 0.0, 20116800.0);
            out += " w=\"" + num(static_cast<std::uint64_t>(emu)) + "\"";
        }
        out += " cap=\"rnd\">";
        if (!color.empty()) out += "<a:solidFill>" + color + "</a:solidFill>";
        if (t.dash) out += "<a:prstDash val=\"" + std::string(kChartDashNames[static_cast<int>(*t.dash)]) + "\"/>";
        out += "</a:ln></c:spPr>";
    }
    // Indexed by the value of Trendline::Kind, so the entries must stay in the order of that enum.
    static constexpr const char* kTypes[] = {"linear", "exp", "log", "poly", "power", "movingAvg"};
    out += "<c:trendlineType val=\"" + std::string(kTypes[static_cast<int>(t.kind)]) + "\"/>";
    // The file format takes polynomial orders 2 to 6, so an order of 1 is written as 2 and one of
    // 9 as 6.
    if (t.kind == Trendline::Kind::Polynomial) out += "<c:order val=\"" + num(std::clamp<int>(t.order, 2, 6)) + "\"/>";
    // A moving average over fewer than two points is not allowed in the file, so 2 is the floor
    // here.
    if (t.kind == Trendline::Kind::MovingAverage)
        out += "<c:period val=\"" + num(std::clamp<std::uint32_t>(t.period, 2, 255)) + "\"/>";
    // Forward and backward are distances, so zero and negative ones are left out. The intercept
    // below may have either sign, and zero is a real setting there, so it is tested for presence.
    if (t.forward > 0 && std::isfinite(t.forward)) out += "<c:forward val=\"" + x::format_xml_number(t.forward) + "\"/>";
    if (t.backward > 0 && std::isfinite(t.backward)) out += "<c:backward val=\"" + x::format_xml_number(t.backward) + "\"/>";
    if (t.intercept && std::isfinite(*t.intercept)) out += "<c:intercept val=\"" + x::format_xml_number(*t.intercept) + "\"/>";
    out += std::string("<c:dispRSqr val=\"") + (t.display_r_squared ? "1" : "0") + "\"/><c:dispEq val=\"" +
           (t.display_equation ? "1" : "0") + "\"/>";
    // The label holds the equation or the R squared text, so it is written just when one of them
    // is shown.
    if (t.display_equation || t.display_r_squared)
        out += "<c:trendlineLbl><c:numFmt formatCode=\"General\" sourceLinked=\"0\"/></c:trendlineLbl>";
    return out + "</c:trendline>";
}

// Pie and doughnut points in the colours the window paints them: the first
// in its series' colour, the others by the palette.
std::string point_colors_xml(const Workbook& wb, std::size_t sheet, const Series& s, const std::string& first) {
    constexpr std::size_t kMaxPoints = 36;  // the window's palette of points repeats after these
    std::size_t points = 0;
    if (auto values = evaluate_chart_reference(wb, sheet, s.values)) points = values->size();
    std::string out;
    for (std::size_t j = 0; j < std::min(points, kMaxPoints); ++j)
        out += "<c:dPt><c:idx val=\"" + num(j) + "\"/><c:bubble3D val=\"0\"/><c:spPr><a:solidFill>" +
               (j == 0 ? first : palette_color_xml(j)) + "</a:solidFill></c:spPr></c:dPt>";
    return out;
}

// The marker series of a group show without one of their own: as the kinds
// the group stands for give it.
std::optional<MarkerSymbol> group_marker(const PlotGroup& g) {
    switch (g.group) {
        case Group::Line: return kind_marker(g.markers ? ChartKind::LineMarkers : ChartKind::Line);
        case Group::Scatter: return kind_marker(g.scatter_lines ? ChartKind::ScatterLines : ChartKind::Scatter);
        case Group::Radar: return kind_marker(ChartKind::Radar);
        case Group::Stock: return kind_marker(ChartKind::Stock);
        default: return std::nullopt;
    }
}

// A series' marker: its own, else its group's (the automatic one needs no
// element); filled with the series' colour `c`.
std::string marker_xml(const Series& s, const PlotGroup& g, const std::string& c) {
    const std::optional<MarkerSymbol> shown = group_marker(g);
    // Comes before the series' own marker is looked at, so a marker set on a bar, area, pie,
    // doughnut or bubble series is not written.
    if (!shown) return {};
    const MarkerSymbol symbol = s.marker.value_or(*shown);
    // The size counts only together with a marker of the series' own; a size left over without one
    // is ignored.
    std::optional<std::uint8_t> size = s.marker ? s.marker_size : std::nullopt;
    // A circle that comes from the group gets the standard size, since leaving it out would let
    // the reading program pick another.
    if (!s.marker && symbol == MarkerSymbol::Circle) size = kScatterMarkerSize;
    if (symbol == MarkerSymbol::None) return "<c:marker><c:symbol val=\"none\"/></c:marker>";
    if (symbol == MarkerSymbol::Auto && !size) return {};
    // The name table is indexed by the MarkerSymbol value. An automatic symbol gets this far only
    // when it has a size to write.
    std::string out = "<c:marker><c:symbol val=\"" + std::string(kChartMarkerNames[static_cast<int>(symbol)]) + "\"/>";
    if (size) out += "<c:size val=\"" + num(std::clamp<std::uint8_t>(*size, 2, 72)) + "\"/>";
    if (!c.empty()) out += "<c:spPr><a:solidFill>" + c + "</a:solidFill></c:spPr>";
    return out + "</c:marker>";
}

// Writes one series. `i` is its index in the chart, not in its group, so ids, order and palette
// colours stay distinct when a combo chart spreads its series over several groups. The children
// follow the order the schema sets: name, shape, marker or inversion, points, trendlines,
// categories, values.
std::string series_xml(const Workbook& wb, std::size_t sheet, const Series& s, std::size_t i, const PlotGroup& g) {
    std::string out = "<c:ser><c:idx val=\"" + num(i) + "\"/><c:order val=\"" + num(i) + "\"/>";
    if (s.name) out += series_name(wb, sheet, *s.name);
    // A series without a colour takes palette colour `i`. One whose colour cannot be resolved ends
    // up with "", and the fill is then left out below.
    const std::string c = s.color ? color_xml(s.color, wb.theme) : palette_color_xml(i);
    // Groups drawn as a line take their colour on the outline; the filled ones take it on the
    // shape.
    const bool lines = g.group == Group::Line || g.group == Group::Radar || (g.group == Group::Scatter && g.scatter_lines);
    if ((g.group == Group::Scatter && !g.scatter_lines) || g.group == Group::Stock) {
        // Points without a line between them: a stock chart's series are
        // joined only by its high-low lines.
        out += "<c:spPr><a:ln w=\"19050\"><a:noFill/></a:ln></c:spPr>";
    } else if (lines) {
        if (!c.empty()) out += "<c:spPr><a:ln w=\"28575\" cap=\"rnd\"><a:solidFill>" + c + "</a:solidFill><a:round/></a:ln></c:spPr>";
    } else if (!c.empty()) {
        out += "<c:spPr><a:solidFill>" + c + "</a:solidFill></c:spPr>";
    }
    out += marker_xml(s, g, c);
    // Without this, a program may paint negative bars and bubbles in an inverted fill instead of
    // the series' colour.
    if (g.group == Group::Bar || g.group == Group::Bubble) out += "<c:invertIfNegative val=\"0\"/>";
    if (g.group == Group::Pie || g.group == Group::Doughnut) out += point_colors_xml(wb, sheet, s, c);
    // The schema has no trendline in pie, doughnut and radar series, so theirs are not written.
    if (g.group != Group::Pie && g.group != Group::Doughnut && g.group != Group::Radar)
        for (const Trendline& t : s.trendlines) out += trendline_xml(t, wb.theme);
    // Scatter and bubble series place points by two number sources, so their categories go out as
    // numbers under xVal. Without categories the element is left out.
    if (g.group == Group::Scatter || g.group == Group::Bubble) {
        if (s.categories) out += num_source(wb, sheet, "xVal", *s.categories);
        out += num_source(wb, sheet, "yVal", s.values);
        if (g.group == Group::Bubble) {
            // A bubble series without sizes uses its y values as sizes, so the size source is
            // present either way.
            out += num_source(wb, sheet, "bubbleSize", s.bubble_sizes ? *s.bubble_sizes : s.values);
            out += "<c:bubble3D val=\"0\"/>";
        } else {
            out += std::string("<c:smooth val=\"") + (s.smooth ? "1" : "0") + "\"/>";
        }
    } else {
        if (s.categories) out += str_source(wb, sheet, "cat", *s.categories);
        out += num_source(wb, sheet, "val", s.values);
        if (g.group == Group::Line) out += std::string("<c:smooth val=\"") + (s.smooth ? "1" : "0") + "\"/>";
    }
    return out + "</c:ser>";
}

// Writes one plot group with the series named by `indexes`, tied to axes `a` and `b`. Both ids
// must match axes that write_chart_part writes after the groups. Pie and doughnut have no axes and
// leave the ids out.
std::string plot_group_xml(const Workbook& wb, std::size_t sheet, const Chart& chart, const PlotGroup& g,
                           const std::vector<std::size_t>& indexes, int a, int b) {
    std::string series;
    for (std::size_t i : indexes) series += series_xml(wb, sheet, chart.series[i], i, g);
    const std::string labels = "<c:dLbls>" + text_props_xml(chart.fonts.data_labels, wb.theme) +
                               "<c:showLegendKey val=\"0\"/><c:showVal val=\"" +
                               (chart.data_labels ? "1" : "0") +
                               "\"/><c:showCatName val=\"0\"/><c:showSerName val=\"0\"/><c:showPercent val=\"0\"/>"
                               "<c:showBubbleSize val=\"0\"/></c:dLbls>";
    const std::string ax = "<c:axId val=\"" + std::to_string(a) + "\"/><c:axId val=\"" + std::to_string(b) + "\"/>";
    switch (g.group) {
        case Group::Bar: {
            // Held as a std::string so that the comparison below compares the text and not two
            // pointers.
            const std::string grouping = g.grouping;
            // The chart's own gap and overlap, else the usual ones.
            const std::uint64_t gap = std::min<std::uint16_t>(chart.gap_width.value_or(150), 500);
            std::string overlap;
            // Stacked columns overlap fully, or the pieces of one stack would stand side by side.
            // Clustered ones without an overlap of their own leave the element out.
            if (chart.overlap) overlap = std::to_string(std::clamp<int>(*chart.overlap, -100, 100));
            else if (grouping != "clustered") overlap = "100";
            return "<c:barChart><c:barDir val=\"" + std::string(g.bar_dir) + "\"/><c:grouping val=\"" + grouping +
                   "\"/><c:varyColors val=\"0\"/>" + series + labels + "<c:gapWidth val=\"" + num(gap) + "\"/>" +
                   (overlap.empty() ? "" : "<c:overlap val=\"" + overlap + "\"/>") + ax + "</c:barChart>";
        }
        case Group::Line:
            return "<c:lineChart><c:grouping val=\"" + std::string(g.grouping) + "\"/><c:varyColors val=\"0\"/>" + series +
                   labels + "<c:marker val=\"1\"/>" + ax + "</c:lineChart>";
        case Group::Pie:
            return "<c:pieChart><c:varyColors val=\"1\"/>" + series + labels + "<c:firstSliceAng val=\"0\"/></c:pieChart>";
        case Group::Doughnut:
            return "<c:doughnutChart><c:varyColors val=\"1\"/>" + series + labels +
                   "<c:firstSliceAng val=\"0\"/><c:holeSize val=\"50\"/></c:doughnutChart>";
        case Group::Area:
            return "<c:areaChart><c:grouping val=\"" + std::string(g.grouping) + "\"/><c:varyColors val=\"0\"/>" + series +
                   labels + ax + "</c:areaChart>";
        case Group::Scatter:
            return "<c:scatterChart><c:scatterStyle val=\"lineMarker\"/><c:varyColors val=\"0\"/>" + series + labels + ax +
                   "</c:scatterChart>";
        case Group::Bubble:
            return "<c:bubbleChart><c:varyColors val=\"0\"/>" + series + labels +
                   "<c:bubbleScale val=\"100\"/><c:showNegBubbles val=\"0\"/>" + ax + "</c:bubbleChart>";
        case Group::Radar:
            return "<c:radarChart><c:radarStyle val=\"marker\"/><c:varyColors val=\"0\"/>" + series + labels + ax +
                   "</c:radarChart>";
        // Relies on write_chart_part having passed on stock groups of three or four series only;
        // with four, the first is the open.
        case Group::Stock: {
            // Open-high-low-close: the boxes between open and close, as the window draws them.
            const char* boxes =
                indexes.size() == 4 ? "<c:upDownBars><c:gapWidth val=\"150\"/><c:upBars/><c:downBars/></c:upDownBars>" : "";
            return "<c:stockChart>" + series + labels + "<c:hiLowLines/>" + boxes + ax + "</c:stockChart>";
        }
    }
    return {};
}

// What axis_xml needs for one axis. The pointers lead to fields of the chart and to locals of
// write_chart_part, so an Axis must not outlive that call. It is filled by position there, so a
// new field belongs at the end or each initialiser has to change.
struct Axis {
    bool category = true;
    // `id` is this axis and `cross` its partner. The two axes of a pair name each other: 1 and 2
    // for the main pair, 3 and 4 for the secondary one.
    int id = 1, cross = 2;
    const char* pos = "b";
    // A deleted axis is still written, because its partner and the plot groups refer to its id.
    bool deleted = false, gridlines = false, crosses_max = false;
    std::optional<double> log_base;  // value axes
    // A pointer to an optional gives two ways to have no title: no pointer, as on the secondary
    // axes, or a chart field that is unset. axis_title_xml checks them in that order.
    const std::optional<std::string>* title = nullptr;
    const std::optional<std::string>* date_format = nullptr;  // a category axis of dates
    const ChartFont* title_font = nullptr;
    const ChartFont* font = nullptr;  // of its labels
    const Theme* theme = nullptr;
};

std::string axis_title_xml(const Axis& a) {
    if (a.title == nullptr || !a.title->has_value()) return {};
    static const Theme kNoTheme;
    return write_chart_title(**a.title, a.title_font != nullptr ? *a.title_font : ChartFont{},
                             a.theme != nullptr ? *a.theme : kNoTheme);
}

// A category axis always says its labels run horizontal (turned by 0°, not
// the "automatic" angle, -60000000, Excel writes): the window and the page
// keep them level, wrapped and thinned, where Excel and Calc would turn
// crowded labels 45° (as Calc does when an axis says nothing of its text).
std::string axis_text_props(const Axis& a) {
    static const ChartFont kNoFont;
    static const Theme kNoTheme;
    // Font and theme are used together or not at all, since a theme colour in the font needs the
    // theme to resolve it.
    const bool kept = a.font != nullptr && a.theme != nullptr;
    // The fallbacks are static because a reference to them is kept; they must not be temporaries.
    const ChartFont& font = kept ? *a.font : kNoFont;
    const Theme& theme = kept ? *a.theme : kNoTheme;
    if (a.category) return text_props_in_body("<a:bodyPr rot=\"0\" vert=\"horz\"/>", font, theme);
    return text_props_xml(font, theme);
}

// The axis' scaling: its logarithmic base (value axes), its orientation.
std::string scaling_xml(const Axis& a) {
    std::string out = "<c:scaling>";
    // Bases from 2 to 1000, both included, are what the file allows. Any other base, NaN among
    // them as it fails both comparisons, leaves the axis linear.
    if (!a.category && a.log_base && *a.log_base >= 2 && *a.log_base <= 1000)
        out += "<c:logBase val=\"" + x::format_xml_number(*a.log_base) + "\"/>";
    return out + "<c:orientation val=\"minMax\"/></c:scaling>";
}

std::string axis_xml(const Axis& a) {
    // Category axes with a date format become a date axis, which spaces its points by day instead
    // of evenly. The format comes from category_date_format, as the one in the category cache
    // does.
    if (a.category && a.date_format != nullptr && a.date_format->has_value()) {
        std::string out = "<c:dateAx><c:axId val=\"" + std::to_string(a.id) + "\"/>" + scaling_xml(a) +
                          "<c:delete val=\"" + (a.deleted ? "1" : "0") + "\"/><c:axPos val=\"" + a.pos + "\"/>";
        if (a.gridlines) out += "<c:majorGridlines/>";
        out += axis_title_xml(a);
        return out + "<c:numFmt formatCode=\"" + x::escape_xml_attr(**a.date_format) +
               "\" sourceLinked=\"1\"/><c:majorTickMark val=\"out\"/><c:minorTickMark val=\"none\"/>"
               "<c:tickLblPos val=\"nextTo\"/>" + axis_text_props(a) + "<c:crossAx val=\"" +
               std::to_string(a.cross) + "\"/><c:crosses val=\"autoZero\"/><c:auto val=\"1\"/>"
               "<c:lblOffset val=\"100\"/><c:baseTimeUnit val=\"days\"/></c:dateAx>";
    }
    std::string out = std::string("<c:") + (a.category ? "catAx" : "valAx") + "><c:axId val=\"" + std::to_string(a.id) +
                      "\"/>" + scaling_xml(a) + "<c:delete val=\"" + (a.deleted ? "1" : "0") + "\"/><c:axPos val=\"" +
                      a.pos + "\"/>";
    if (a.gridlines) out += "<c:majorGridlines/>";
    out += axis_title_xml(a);
    // The part shared by category and value axes; what differs between them comes after it, since
    // the schema puts those children last.
    out += "<c:numFmt formatCode=\"General\" sourceLinked=\"1\"/><c:majorTickMark val=\"out\"/><c:minorTickMark "
           "val=\"none\"/><c:tickLblPos val=\"nextTo\"/>" + axis_text_props(a) + "<c:crossAx val=\"" +
           std::to_string(a.cross) + "\"/><c:crosses val=\"" + (a.crosses_max ? "max" : "autoZero") + "\"/>";
    if (a.category) return out + "<c:auto val=\"1\"/><c:lblAlgn val=\"ctr\"/><c:lblOffset val=\"100\"/><c:noMultiLvlLbl val=\"0\"/></c:catAx>";
    return out + "<c:crossBetween val=\"between\"/></c:valAx>";
}

}  // namespace

// Kinds that chart_plot_group has no case for. write_chart_part uses this to keep a combo series
// from taking one of them as its own kind.
bool is_extended_chart_kind(ChartKind kind) {
    switch (kind) {
        case ChartKind::Histogram:
        case ChartKind::Waterfall:
        case ChartKind::Funnel:
        case ChartKind::Treemap:
        case ChartKind::Sunburst:
        case ChartKind::BoxWhisker: return true;
        default: return false;
    }
}

std::string write_chart_title(std::string_view text, const ChartFont& font, const Theme& theme) {
    std::string out = "<c:title><c:tx><c:rich><a:bodyPr/><a:lstStyle/>";
    const std::string defaults = run_font_xml("defRPr", font, theme);
    // Without a font the run has no properties of its own and takes the paragraph defaults. With
    // one, the font is written in both places.
    const std::string run = font.empty() ? std::string() : run_font_xml("rPr", font, theme, " lang=\"en-US\"");
    std::size_t start = 0;
    // Each line becomes a paragraph of its own: "Sales\n2024" gives two. Empty text still gives
    // one paragraph, as the test for the end comes after the write.
    for (;;) {
        const std::size_t lf = text.find('\n', start);
        const std::string_view segment = text.substr(start, lf == std::string_view::npos ? std::string_view::npos : lf - start);
        out += "<a:p><a:pPr>" + defaults + "</a:pPr><a:r>" + run + "<a:t>" + x::escape_xml_text(segment) +
               "</a:t></a:r></a:p>";
        if (lf == std::string_view::npos) break;
        start = lf + 1;
    }
    return out + "</c:rich></c:tx><c:overlay val=\"0\"/></c:title>";
}

// Reads the referenced cells row by row, with an empty Value where the sheet has no cell. The list
// has exactly rows times columns entries, which is what lets str_source turn an index back into a
// cell.
std::optional<std::vector<Value>> evaluate_chart_reference(const Workbook& wb, std::size_t sheet, std::string_view text) {
    const auto located = locate_chart_reference(wb, sheet, text);
    if (!located) return std::nullopt;
    const Sheet& s = wb.sheet(located->first);
    const RangeRef rect = located->second;
    // Widened to 64 bits before the subtraction and the + 1, so the product checked below is not
    // cut to 32 bits.
    const std::uint64_t rows = static_cast<std::uint64_t>(rect.end.row) - rect.start.row + 1;
    const std::uint64_t cols = static_cast<std::uint64_t>(rect.end.col) - rect.start.col + 1;
    // Tested before reserving, so a huge rectangle costs no memory. 10 columns by 10000 rows is
    // exactly the limit and still passes.
    if (rows * cols > kMaxCacheCells) return std::nullopt;
    std::vector<Value> out;
    out.reserve(static_cast<std::size_t>(rows * cols));
    for (std::uint64_t r = 0; r < rows; ++r)
        for (std::uint64_t c = 0; c < cols; ++c) {
            const Cell* cell = s.cells.get(static_cast<std::uint32_t>(rect.start.row + r),
                                           static_cast<std::uint32_t>(rect.start.col + c));
            out.push_back(cell != nullptr ? value_to_scalar(cell->value) : Value());
        }
    return out;
}

// Writes the whole part from top to bottom: settings, title, plot groups, their axes, then the
// legend. The order is the schema's, so pieces may not be moved freely.
std::string write_chart_part(const Workbook& wb, std::size_t sheet, const Chart& chart) {
    std::string out(x::kXmlDeclaration);
    out += "<c:chartSpace xmlns:c=\"http://schemas.openxmlformats.org/drawingml/2006/chart\" "
           "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
           "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><c:roundedCorners val=\"0\"/>";
    // The style number as the chart has it (1 to 48; the series carry their
    // own colours whatever the style gives); others are no style of the file.
    if (chart.style >= 1 && chart.style <= 48) out += "<c:style val=\"" + num(chart.style) + "\"/>";
    // A pivot name that is blank after trimming counts as no pivot source.
    if (chart.pivot && !trim_ascii_space(*chart.pivot).empty())
        out += "<c:pivotSource><c:name>" + x::escape_xml_text(trim_ascii_space(*chart.pivot)) +
               "</c:name><c:fmtId val=\"0\"/></c:pivotSource>";
    out += "<c:chart>";
    // An empty title differs from an unset one. Set but empty falls through to the last branch,
    // which marks the automatic title as deleted; unset leaves the choice to `auto_title`.
    if (chart.title && !chart.title->empty())
        out += write_chart_title(*chart.title, chart.fonts.title, wb.theme) + "<c:autoTitleDeleted val=\"0\"/>";
    else if (!chart.title && chart.auto_title == Chart::AutoTitle::Shown)
        out += "<c:title><c:overlay val=\"0\"/>" + text_props_xml(chart.fonts.title, wb.theme) +
               "</c:title><c:autoTitleDeleted val=\"0\"/>";
    else if (!chart.title && chart.auto_title == Chart::AutoTitle::OneSeries)
        out += "<c:autoTitleDeleted val=\"0\"/>";
    else out += "<c:autoTitleDeleted val=\"1\"/>";
    out += "<c:plotArea><c:layout/>";
    const ChartFonts& fonts = chart.fonts;
    // Category and value axis of the main pair, used as they stand by most groups. The branches
    // below change positions, or replace the category axis, before writing.
    Axis cat{true, 1, 2, "b", chart.x_axis.hidden, chart.x_gridlines, false, std::nullopt, &chart.x_title, nullptr,
             &fonts.x_title, &fonts.x_axis, &wb.theme};
    Axis val{false, 2, 1, "l", chart.y_axis.hidden, chart.gridlines, false, chart.y_axis.log_base, &chart.y_title,
             nullptr, &fonts.y_title, &fonts.y_axis, &wb.theme};
    // A date axis when the first categories are dates.
    std::optional<std::string> date_format;
    // The first series that has categories decides, and the loop stops there whether or not they
    // are dates; the categories of later series are not looked at.
    for (const Series& s : chart.series) {
        if (!s.categories) continue;
        if (auto values = evaluate_chart_reference(wb, sheet, *s.categories))
            date_format = category_date_format(wb, sheet, *s.categories, *values);
        break;
    }
    // `date_format` is declared in this scope and outlives the axis_xml calls that read it through
    // this pointer.
    cat.date_format = &date_format;
    if (chart.kind == ChartKind::Combo) {
        // Each series keeps its own kind: one plot group per kind and axis
        // pair, in the order the series first name them. A series without a
        // kind goes as columns when first and as lines after.
        struct Written {
            PlotGroup group;
            bool secondary = false;
            std::vector<std::size_t> series;
        };
        std::vector<Written> groups;
        // Sorts the series into groups, where a group is one kind of drawing on one axis pair.
        // Columns, lines, columns, all on the main axes, give two groups with series 0 and 2, and
        // series 1.
        for (std::size_t i = 0; i < chart.series.size(); ++i) {
            const Series& s = chart.series[i];
            // A series marked as Combo, or as a kind with no plot group, is treated as having no
            // kind.
            const ChartKind own = s.kind && *s.kind != ChartKind::Combo && !is_extended_chart_kind(*s.kind)
                                      ? *s.kind
                                  : i == 0 ? ChartKind::ColumnClustered
                                           : ChartKind::Line;
            PlotGroup g = chart_plot_group(own);
            // Round kinds need a plot of their own, and bars across cannot
            // share the axes of the others: columns here.
            if (g.group == Group::Pie || g.group == Group::Doughnut ||
                (g.group == Group::Bar && std::string_view(g.bar_dir) == "bar"))
                g = chart_plot_group(own == ChartKind::BarStacked      ? ChartKind::ColumnStacked
                                     : own == ChartKind::BarStacked100 ? ChartKind::ColumnStacked100
                                                                       : ChartKind::ColumnClustered);
            auto same = [&](const Written& w) {
                return w.secondary == s.secondary && w.group.group == g.group &&
                       std::string_view(w.group.bar_dir) == g.bar_dir &&
                       std::string_view(w.group.grouping) == g.grouping && w.group.markers == g.markers &&
                       w.group.scatter_lines == g.scatter_lines;
            };
            auto it = std::find_if(groups.begin(), groups.end(), same);
            // Insertion may move the vector's storage, so `it` is taken from what insert returns
            // and stays valid for the line below.
            if (it == groups.end()) it = groups.insert(groups.end(), Written{g, s.secondary, {}});
            it->series.push_back(i);
        }
        // A combo chart without series still needs one plot group for its axes to belong to.
        if (groups.empty()) groups.push_back({chart_plot_group(ChartKind::ColumnClustered), false, {}});
        bool any_secondary = false;
        for (Written& w : groups) {
            // A stock group holds three or four series (high-low-close, open first).
            if (w.group.group == Group::Stock && w.series.size() != 3 && w.series.size() != 4)
                w.group = chart_plot_group(ChartKind::Line);
            any_secondary = any_secondary || w.secondary;
        }
        // Groups on the secondary pair get axes 3 and 4, the others 1 and 2, matching the axes
        // written below.
        for (const Written& w : groups)
            out += plot_group_xml(wb, sheet, chart, w.group, w.series, w.secondary ? 3 : 1, w.secondary ? 4 : 2);
        out += axis_xml(cat) + axis_xml(val);
        if (any_secondary) {
            // The secondary category axis is written as deleted: nothing is drawn for it, but axis
            // 4 needs a partner to cross. Axis 4 crosses at the maximum, which puts it on the
            // right side.
            out += axis_xml(Axis{true, 3, 4, "b", true, false, false, std::nullopt, nullptr});
            out += axis_xml(Axis{false, 4, 3, "r", false, false, true, std::nullopt, nullptr});
        }
    } else {
        PlotGroup g = chart_plot_group(chart.kind);
        // The same limit as for combo groups: stock with another number of series is drawn as
        // plain lines.
        if (chart.kind == ChartKind::Stock && chart.series.size() != 3 && chart.series.size() != 4)
            g = PlotGroup{Group::Line, "", "standard", false};
        std::vector<std::size_t> all(chart.series.size());
        for (std::size_t i = 0; i < all.size(); ++i) all[i] = i;
        out += plot_group_xml(wb, sheet, chart, g, all, 1, 2);
        if (g.group == Group::Scatter || g.group == Group::Bubble) {
            // Scatter and bubble charts have two value axes. The copy of `val` keeps `category`
            // false and the theme, and everything that belongs to the x axis is then replaced; an
            // x field missed here would show the y axis' setting.
            Axis x_axis = val;
            x_axis.pos = "b";
            x_axis.id = 1;
            x_axis.cross = 2;
            x_axis.gridlines = chart.x_gridlines;
            x_axis.deleted = chart.x_axis.hidden;
            x_axis.log_base = chart.x_axis.log_base;
            x_axis.title = &chart.x_title;
            x_axis.title_font = &fonts.x_title;
            x_axis.font = &fonts.x_axis;
            out += axis_xml(x_axis) + axis_xml(val);
        } else if (g.group == Group::Bar && std::string_view(g.bar_dir) == "bar") {
            // For bars across the categories run up the left side and the values along the bottom.
            // The ids stay the same, so the plot group needs no change.
            cat.pos = "l";
            val.pos = "b";
            out += axis_xml(cat) + axis_xml(val);
        } else if (g.group != Group::Pie && g.group != Group::Doughnut) {
            out += axis_xml(cat) + axis_xml(val);
        }
    }
    out += "</c:plotArea>";
    if (chart.legend != LegendPosition::None) {
        // Positions other than bottom, top and left are written as right.
        const char* p = chart.legend == LegendPosition::Bottom ? "b"
                      : chart.legend == LegendPosition::Top    ? "t"
                      : chart.legend == LegendPosition::Left   ? "l"
                                                               : "r";
        out += std::string("<c:legend><c:legendPos val=\"") + p + "\"/><c:overlay val=\"0\"/>" +
               text_props_xml(fonts.legend, wb.theme) + "</c:legend>";
    }
    return out + "<c:plotVisOnly val=\"1\"/><c:dispBlanksAs val=\"gap\"/></c:chart></c:chartSpace>";
}

}  // namespace kg::sheet::io
