// Reading a DrawingML chart part into what the model's chart holds.
#include <charconv>
#include <cmath>
#include <set>

#include "base/ascii_text.h"
#include "base/hex_digit.h"
#include "components/engine/io/xlsx/chart_part.h"
#include "formats/xlsx/xml_text.h"

namespace kg::sheet::io {

namespace x = kg::formats::xlsx;
using kg::formats::opc::XmlNode;

namespace {

// A chart holds at most 255 series (the file format's own limit); more in a
// part are not read, which also bounds the caches a save evaluates.
constexpr std::size_t kMaxChartSeries = 255;

const XmlNode* path(const XmlNode* node, std::initializer_list<std::string_view> names) {
    for (std::string_view n : names) {
        if (node == nullptr) return nullptr;
        node = x::xml_child(*node, n);
    }
    return node;
}

// A boolean child: present and not one of the false values.
bool child_on(const XmlNode& parent, std::string_view name) {
    const XmlNode* c = x::xml_child(parent, name);
    return c != nullptr && x::xml_attr_bool(*c, "val") != false;
}

std::optional<std::string_view> child_val(const XmlNode& parent, std::string_view name) {
    const XmlNode* c = x::xml_child(parent, name);
    return c != nullptr ? x::xml_attr(*c, "val") : std::nullopt;
}

std::string without_equals(std::string_view text) {
    std::string t = std::string(trim_ascii_space(text));
    if (t.starts_with('=')) t.erase(0, 1);
    return t;
}

std::optional<ChartKind> group_kind(const XmlNode& g) {
    const std::string_view name = x::local_name(g.name);
    const std::string_view grouping = child_val(g, "grouping").value_or("standard");
    const bool stacked = grouping == "stacked", percent = grouping == "percentStacked";
    const auto series = x::xml_children(g, "ser");
    if (name == "barChart" || name == "bar3DChart") {
        const bool bar = child_val(g, "barDir") == std::optional<std::string_view>("bar");
        if (stacked) return bar ? ChartKind::BarStacked : ChartKind::ColumnStacked;
        if (percent) return bar ? ChartKind::BarStacked100 : ChartKind::ColumnStacked100;
        return bar ? ChartKind::BarClustered : ChartKind::ColumnClustered;
    }
    if (name == "lineChart" || name == "line3DChart") {
        if (stacked || percent) return ChartKind::LineStacked;
        const XmlNode* marker = x::xml_child(g, "marker");
        const std::string_view v = marker != nullptr ? x::xml_attr(*marker, "val").value_or("") : "1";
        const bool on = marker == nullptr || v == "1" || v == "true";
        if (!on) return ChartKind::Line;
        const bool none = !series.empty() && std::all_of(series.begin(), series.end(), [](const XmlNode* s) {
            const XmlNode* symbol = path(s, {"marker", "symbol"});
            return symbol != nullptr && x::xml_attr(*symbol, "val") == std::optional<std::string_view>("none");
        });
        return none ? ChartKind::Line : ChartKind::LineMarkers;
    }
    if (name == "areaChart" || name == "area3DChart") return stacked || percent ? ChartKind::AreaStacked : ChartKind::Area;
    if (name == "pieChart" || name == "pie3DChart" || name == "ofPieChart") return ChartKind::Pie;
    if (name == "doughnutChart") return ChartKind::Doughnut;
    if (name == "scatterChart") {
        if (child_val(g, "scatterStyle") == std::optional<std::string_view>("marker")) return ChartKind::Scatter;
        const bool no_lines = !series.empty() && std::all_of(series.begin(), series.end(), [](const XmlNode* s) {
            return path(s, {"spPr", "ln", "noFill"}) != nullptr;
        });
        return no_lines ? ChartKind::Scatter : ChartKind::ScatterLines;
    }
    if (name == "bubbleChart") return ChartKind::Bubble;
    if (name == "radarChart") return ChartKind::Radar;
    if (name == "stockChart") return ChartKind::Stock;
    return std::nullopt;
}

std::optional<std::string> data_source(const XmlNode* element) {
    if (element == nullptr) return std::nullopt;
    for (std::string_view ref : {"numRef", "strRef", "multiLvlStrRef"})
        if (const XmlNode* f = path(element, {ref, "f"})) return without_equals(x::xml_text(*f));
    for (std::string_view lit : {"numLit", "strLit"}) {
        const XmlNode* l = x::xml_child(*element, lit);
        if (l == nullptr) continue;
        std::string out = "{";
        bool first = true;
        for (const XmlNode* pt : x::xml_children(*l, "pt")) {
            const XmlNode* v = x::xml_child(*pt, "v");
            if (v == nullptr) continue;
            if (!first) out += ",";
            first = false;
            std::string text = x::xml_text(*v);
            if (lit == "numLit") {
                out += std::string(trim_ascii_space(text));
            } else {
                out += '"';
                for (char c : text) {
                    if (c == '"') out += '"';
                    out += c;
                }
                out += '"';
            }
        }
        return out + "}";
    }
    return std::nullopt;
}

std::optional<std::string> title_text(const XmlNode* title) {
    if (title == nullptr) return std::nullopt;
    if (const XmlNode* rich = path(title, {"tx", "rich"})) {
        return rich_text_lines(*rich);
    }
    if (const XmlNode* ref = path(title, {"tx", "strRef"})) {
        if (const XmlNode* v = path(ref, {"strCache", "pt", "v"})) return x::xml_text(*v);
        if (const XmlNode* f = x::xml_child(*ref, "f")) return std::string(trim_ascii_space(x::xml_text(*f)));
    }
    return std::nullopt;
}

std::optional<Trendline> read_chart_trendline(const XmlNode& e) {
    Trendline t;
    const std::string_view type = child_val(e, "trendlineType").value_or("linear");
    if (type == "linear") t.kind = Trendline::Kind::Linear;
    else if (type == "exp") t.kind = Trendline::Kind::Exponential;
    else if (type == "log") t.kind = Trendline::Kind::Logarithmic;
    else if (type == "power") t.kind = Trendline::Kind::Power;
    else if (type == "poly") {
        t.kind = Trendline::Kind::Polynomial;
        const XmlNode* o = x::xml_child(e, "order");
        const auto order = o != nullptr ? x::xml_attr_u32(*o, "val") : std::nullopt;
        t.order = static_cast<std::uint8_t>(std::clamp<std::uint32_t>(order && *order <= 255 ? *order : 2, 2, 6));
    } else if (type == "movingAvg") {
        t.kind = Trendline::Kind::MovingAverage;
        const XmlNode* p = x::xml_child(e, "period");
        const auto period = p != nullptr ? x::xml_attr_u32(*p, "val") : std::nullopt;
        t.period = std::clamp<std::uint32_t>(period.value_or(2), 2, 255);
    } else {
        return std::nullopt;
    }
    if (const XmlNode* n = x::xml_child(e, "name")) t.name = x::xml_text(*n);
    auto float_of = [&](std::string_view name) -> std::optional<double> {
        const XmlNode* c = x::xml_child(e, name);
        return c != nullptr ? x::xml_attr_f64(*c, "val") : std::nullopt;
    };
    t.forward = std::fmax(float_of("forward").value_or(0), 0.0);
    t.backward = std::fmax(float_of("backward").value_or(0), 0.0);
    t.intercept = float_of("intercept");
    t.display_equation = child_on(e, "dispEq");
    t.display_r_squared = child_on(e, "dispRSqr");
    if (const XmlNode* ln = path(&e, {"spPr", "ln"})) {
        if (const XmlNode* fill = x::xml_child(*ln, "solidFill")) t.color = read_drawing_color(*fill);
        if (auto w = x::xml_attr_f64(*ln, "w")) {
            const float width = static_cast<float>(*w / 12700.0);
            if (std::isfinite(width) && width >= 0) t.width = width;
        }
        if (auto dash = child_val(*ln, "prstDash"))
            for (std::size_t i = 0; i < std::size(kChartDashNames); ++i)
                if (kChartDashNames[i] == *dash) t.dash = static_cast<LineDash>(i);
    }
    return t;
}

// A series' marker where it differs from the one its kind shows (the
// writer's own for that kind reads back as none): no marker element, or
// "auto", is the automatic marker (none in a line group whose markers are
// off, the circle on scatter points), an unknown symbol (a picture) the
// automatic one too.
void read_marker(const XmlNode& ser, const XmlNode& group, ChartKind kind, Series& s) {
    const std::optional<MarkerSymbol> shown = kind_marker(kind);
    if (!shown) return;
    const XmlNode* marker = x::xml_child(ser, "marker");
    MarkerSymbol symbol = MarkerSymbol::Auto;
    std::optional<std::uint8_t> size;
    if (marker == nullptr) {
        const XmlNode* flag = x::xml_child(group, "marker");
        const std::string_view on = flag != nullptr ? x::xml_attr(*flag, "val").value_or("") : "1";
        if (on != "1" && on != "true" && x::local_name(group.name).starts_with("line")) symbol = MarkerSymbol::None;
    } else {
        if (auto name = child_val(*marker, "symbol"))
            for (std::size_t i = 0; i < std::size(kChartMarkerNames); ++i)
                if (kChartMarkerNames[i] == *name) symbol = static_cast<MarkerSymbol>(i);
        if (const XmlNode* sz = x::xml_child(*marker, "size"))
            if (auto n = x::xml_attr_u32(*sz, "val"); n && *n >= 2 && *n <= 72) size = static_cast<std::uint8_t>(*n);
    }
    if (symbol == MarkerSymbol::None) size.reset();
    // Scatter points' automatic marker is the circle they are written with.
    if (kind == ChartKind::Scatter && symbol == MarkerSymbol::Auto) symbol = MarkerSymbol::Circle;
    const bool as_kind = symbol == *shown && (symbol == MarkerSymbol::Circle ? size.value_or(kScatterMarkerSize) ==
                                                                                   kScatterMarkerSize
                                                                             : !size);
    if (as_kind) return;
    s.marker = symbol;
    s.marker_size = size;
}

Series read_series(const XmlNode& ser, const XmlNode& group, ChartKind kind) {
    Series s;
    if (const XmlNode* tx = x::xml_child(ser, "tx")) {
        if (const XmlNode* f = path(tx, {"strRef", "f"})) s.name = without_equals(x::xml_text(*f));
        else if (const XmlNode* v = x::xml_child(*tx, "v")) s.name = x::xml_text(*v);
    }
    for (const XmlNode* fill : {path(&ser, {"spPr", "solidFill"}), path(&ser, {"spPr", "ln", "solidFill"}),
                                path(&ser, {"marker", "spPr", "solidFill"})})
        if (fill != nullptr)
            if ((s.color = read_drawing_color(*fill))) break;
    s.categories = data_source(x::xml_child(ser, "cat"));
    if (!s.categories) s.categories = data_source(x::xml_child(ser, "xVal"));
    auto values = data_source(x::xml_child(ser, "val"));
    if (!values) values = data_source(x::xml_child(ser, "yVal"));
    s.values = values.value_or("");
    s.bubble_sizes = data_source(x::xml_child(ser, "bubbleSize"));
    s.smooth = child_on(ser, "smooth");
    // A smoothed scatter style smooths the series that do not say.
    if (x::local_name(group.name) == "scatterChart" && x::xml_child(ser, "smooth") == nullptr) {
        const auto style = child_val(group, "scatterStyle");
        s.smooth = style == std::optional<std::string_view>("smooth") ||
                   style == std::optional<std::string_view>("smoothMarker");
    }
    read_marker(ser, group, kind, s);
    for (const XmlNode* t : x::xml_children(ser, "trendline"))
        if (auto line = read_chart_trendline(*t)) s.trendlines.push_back(std::move(*line));
    return s;
}

bool shows_values(const XmlNode& element) {
    const XmlNode* labels = x::xml_child(element, "dLbls");
    return labels != nullptr && child_on(*labels, "showVal");
}

std::vector<std::string> axis_ids(const XmlNode& group) {
    std::vector<std::string> out;
    for (const XmlNode* a : x::xml_children(group, "axId")) out.emplace_back(x::xml_attr(*a, "val").value_or(""));
    return out;
}

// A run's font properties (`a:rPr`, `a:defRPr`) laid over `font`: size
// (hundredths of a point), bold, italic, a solid colour and the Latin
// typeface (a theme font, "+mn-lt", is the drawing's own: none, over a face
// the chart-wide properties set).
void apply_run_font(const XmlNode* props, ChartFont& font) {
    if (props == nullptr) return;
    if (auto sz = x::xml_attr_u32(*props, "sz"); sz && *sz >= 100 && *sz <= 400000)
        font.size = static_cast<float>(*sz) / 100.0f;
    if (auto b = x::xml_attr_bool(*props, "b")) font.bold = *b;
    if (auto i = x::xml_attr_bool(*props, "i")) font.italic = *i;
    if (const XmlNode* fill = x::xml_child(*props, "solidFill"))
        if (auto c = read_drawing_color(*fill)) font.color = *c;
    if (const XmlNode* latin = x::xml_child(*props, "latin")) {
        const auto face = x::xml_attr(*latin, "typeface");
        if (face && face->starts_with('+')) font.face.reset();
        else if (face && !face->empty() && face->size() <= 255) font.face = std::string(*face);
    }
}

// The font a text properties element (`c:txPr`) gives its texts: its first
// paragraph's defaults.
void apply_text_props(const XmlNode* tx_pr, ChartFont& font) { apply_run_font(path(tx_pr, {"p", "pPr", "defRPr"}), font); }

// A title's font over the chart's: its text properties, then its rich
// text's first paragraph defaults and first run. No title has none.
ChartFont title_font(const XmlNode* title, const ChartFont& base) {
    if (title == nullptr) return {};
    ChartFont font = base;
    apply_text_props(x::xml_child(*title, "txPr"), font);
    if (const XmlNode* p = path(title, {"tx", "rich", "p"})) {
        apply_run_font(path(p, {"pPr", "defRPr"}), font);
        apply_run_font(path(p, {"r", "rPr"}), font);
    }
    return font;
}

// An element's font (an axis, the legend, data labels) over the chart's;
// none for an element the part does not have.
ChartFont element_font(const XmlNode* element, const ChartFont& base) {
    if (element == nullptr) return {};
    ChartFont font = base;
    apply_text_props(x::xml_child(*element, "txPr"), font);
    return font;
}

}  // namespace

std::optional<std::string> rich_text_lines(const XmlNode& rich) {
    std::string out;
    bool first = true;
    for (const XmlNode* p : x::xml_children(rich, "p")) {
        if (!first) out += '\n';
        first = false;
        for (const XmlNode* r : x::xml_children(*p, "r"))
            if (const XmlNode* t = x::xml_child(*r, "t")) out += x::xml_text(*t);
    }
    if (out.empty()) return std::nullopt;
    return out;
}

std::optional<Color> read_drawing_color(const XmlNode& element) {
    auto rgb = [](std::string_view v) -> std::optional<Color> {
        if (v.starts_with('#')) v.remove_prefix(1);
        if (v.size() == 8) v.remove_prefix(2);
        if (v.size() != 6) return std::nullopt;
        std::uint32_t value = 0;
        for (char c : v) {
            const std::optional<int> d = kg::hex_digit_value(c);
            if (!d) return std::nullopt;
            value = value * 16 + static_cast<std::uint32_t>(*d);
        }
        return Color::from_rgb(value);
    };
    if (const XmlNode* c = x::xml_child(element, "srgbClr")) return rgb(x::xml_attr(*c, "val").value_or(""));
    if (const XmlNode* c = x::xml_child(element, "sysClr")) return rgb(x::xml_attr(*c, "lastClr").value_or(""));
    if (const XmlNode* c = x::xml_child(element, "schemeClr")) {
        const std::string_view v = x::xml_attr(*c, "val").value_or("");
        static constexpr std::pair<std::string_view, std::uint8_t> kScheme[] = {
            {"bg1", 0}, {"lt1", 0}, {"tx1", 1}, {"dk1", 1}, {"bg2", 2}, {"lt2", 2}, {"tx2", 3}, {"dk2", 3},
            {"accent1", 4}, {"accent2", 5}, {"accent3", 6}, {"accent4", 7}, {"accent5", 8}, {"accent6", 9},
            {"hlink", 10}, {"folHlink", 11}};
        // A tint as lumMod and lumOff give it: darker (mod below 100 %) or
        // lighter (mod and off adding up to 100 %).
        auto percent = [&](std::string_view name) -> std::optional<std::uint32_t> {
            const XmlNode* m = x::xml_child(*c, name);
            return m != nullptr ? x::xml_attr_u32(*m, "val") : std::nullopt;
        };
        const std::uint32_t mod = std::min<std::uint32_t>(percent("lumMod").value_or(100000), 100000);
        const std::uint32_t off = percent("lumOff").value_or(0);
        std::int16_t tint = 0;
        if (off > 0 && off <= 100000 && mod + off == 100000) tint = static_cast<std::int16_t>(off / 100);
        else if (off == 0) tint = static_cast<std::int16_t>(-static_cast<std::int32_t>(100000 - mod) / 100);
        for (const auto& [name, index] : kScheme)
            if (name == v) return Color::from_theme(index, tint);
    }
    return std::nullopt;
}

std::optional<Chart> read_chart_part(const XmlNode& root) {
    const XmlNode* chart_el = x::xml_child(root, "chart");
    const XmlNode* plot = chart_el != nullptr ? x::xml_child(*chart_el, "plotArea") : nullptr;
    if (plot == nullptr) return std::nullopt;
    std::vector<std::pair<const XmlNode*, ChartKind>> groups;
    for (const XmlNode* child : plot->elements())
        if (auto kind = group_kind(*child)) groups.emplace_back(child, *kind);
    if (groups.empty()) return std::nullopt;
    Chart chart;
    chart.kind = groups.size() == 1 ? groups.front().second : ChartKind::Combo;
    const std::vector<std::string> first_axes = axis_ids(*groups.front().first);
    for (std::size_t g = 0; g < groups.size(); ++g) {
        const bool secondary = g > 0 && axis_ids(*groups[g].first) != first_axes;
        if (shows_values(*groups[g].first)) chart.data_labels = true;
        for (const XmlNode* ser : x::xml_children(*groups[g].first, "ser")) {
            if (chart.series.size() == kMaxChartSeries) break;
            Series s = read_series(*ser, *groups[g].first, groups[g].second);
            // In a combination every series keeps its group's kind, the
            // first group's too.
            if (groups.size() > 1) {
                s.kind = groups[g].second;
                s.secondary = secondary;
            }
            // The colour the window gives the series anyway is no colour of its own.
            if (s.color && *s.color == chart_palette_color(chart.series.size())) s.color.reset();
            if (shows_values(*ser)) chart.data_labels = true;
            chart.series.push_back(std::move(s));
        }
    }
    const auto val_axes = x::xml_children(*plot, "valAx");
    const XmlNode* cat_axis = x::xml_child(*plot, "catAx");
    if (cat_axis == nullptr) cat_axis = x::xml_child(*plot, "dateAx");
    const XmlNode* x_axis = nullptr;
    const XmlNode* y_axis = nullptr;
    const ChartKind first = groups.front().second;
    if (first == ChartKind::Scatter || first == ChartKind::ScatterLines || first == ChartKind::Bubble) {
        for (const XmlNode* a : val_axes) {
            const std::string_view pos = child_val(*a, "axPos").value_or("");
            if (x_axis == nullptr && (pos == "b" || pos == "t")) x_axis = a;
            if (y_axis == nullptr && (pos == "l" || pos == "r")) y_axis = a;
        }
    } else {
        x_axis = cat_axis;
        y_axis = val_axes.empty() ? nullptr : val_axes.front();
    }
    if (const XmlNode* legend = x::xml_child(*chart_el, "legend")) {
        const std::string_view pos = child_val(*legend, "legendPos").value_or("");
        chart.legend = pos == "b" ? LegendPosition::Bottom : pos == "t" ? LegendPosition::Top
                     : pos == "l" ? LegendPosition::Left : LegendPosition::Right;
    } else {
        chart.legend = LegendPosition::None;
    }
    const XmlNode* title = x::xml_child(*chart_el, "title");
    chart.title = title_text(title);
    // A title without text of its own shows the automatic one; without a
    // title element, a chart whose automatic title is not deleted shows it
    // while it has one series.
    if (!chart.title) {
        const XmlNode* deleted = x::xml_child(*chart_el, "autoTitleDeleted");
        chart.auto_title = title != nullptr ? Chart::AutoTitle::Shown
                           : deleted != nullptr && !child_on(*chart_el, "autoTitleDeleted")
                               ? Chart::AutoTitle::OneSeries
                               : Chart::AutoTitle::Off;
    }
    auto axis_look = [](const XmlNode* axis) {
        ChartAxisLook look;
        if (axis == nullptr) return look;
        look.hidden = child_on(*axis, "delete");
        if (const XmlNode* base = path(axis, {"scaling", "logBase"}))
            if (auto v = x::xml_attr_f64(*base, "val"); v && *v >= 2 && *v <= 1000) look.log_base = *v;
        return look;
    };
    chart.x_axis = axis_look(x_axis);
    chart.y_axis = axis_look(y_axis);
    chart.x_gridlines = x_axis != nullptr && x::xml_child(*x_axis, "majorGridlines") != nullptr;
    // Bars: the first bar group's gap and overlap, where they are not what
    // its grouping gives anyway.
    for (const auto& [group, kind] : groups) {
        const std::string_view name = x::local_name(group->name);
        if (name != "barChart" && name != "bar3DChart") continue;
        if (const XmlNode* gap = x::xml_child(*group, "gapWidth"))
            if (auto v = x::xml_attr_u32(*gap, "val"); v && *v <= 500 && *v != 150)
                chart.gap_width = static_cast<std::uint16_t>(*v);
        const std::string_view grouping = child_val(*group, "grouping").value_or("clustered");
        const std::int64_t usual = grouping == "stacked" || grouping == "percentStacked" ? 100 : 0;
        if (const XmlNode* overlap = x::xml_child(*group, "overlap"))
            if (auto v = x::xml_attr_i64(*overlap, "val"); v && *v >= -100 && *v <= 100 && *v != usual)
                chart.overlap = static_cast<std::int8_t>(*v);
        break;
    }
    if (x_axis != nullptr) chart.x_title = title_text(x::xml_child(*x_axis, "title"));
    if (y_axis != nullptr) chart.y_title = title_text(x::xml_child(*y_axis, "title"));
    // The texts' fonts, each over the chart's own text properties.
    ChartFont base;
    apply_text_props(x::xml_child(root, "txPr"), base);
    ChartFonts& fonts = chart.fonts;
    fonts.title = title_font(x::xml_child(*chart_el, "title"), base);
    fonts.x_title = title_font(x_axis != nullptr ? x::xml_child(*x_axis, "title") : nullptr, base);
    fonts.y_title = title_font(y_axis != nullptr ? x::xml_child(*y_axis, "title") : nullptr, base);
    fonts.x_axis = element_font(x_axis, base);
    fonts.y_axis = element_font(y_axis, base);
    fonts.legend = element_font(x::xml_child(*chart_el, "legend"), base);
    const XmlNode* labels = x::xml_child(*groups.front().first, "dLbls");
    if (labels == nullptr || x::xml_child(*labels, "txPr") == nullptr)
        if (const XmlNode* ser = x::xml_child(*groups.front().first, "ser")) labels = x::xml_child(*ser, "dLbls");
    fonts.data_labels = element_font(labels, base);
    // The value axes' gridlines (a scatter chart's x axis has its own).
    chart.gridlines = std::any_of(val_axes.begin(), val_axes.end(), [&](const XmlNode* a) {
        return a != x_axis && x::xml_child(*a, "majorGridlines") != nullptr;
    });
    const XmlNode* style = x::xml_child(root, "style");
    chart.style = style != nullptr ? x::xml_attr_u32(*style, "val").value_or(2) : 2;
    if (const XmlNode* name = path(&root, {"pivotSource", "name"})) {
        std::string p = std::string(trim_ascii_space(x::xml_text(*name)));
        if (!p.empty()) chart.pivot = std::move(p);
    }
    return chart;
}

namespace {

struct DetailScan {
    std::set<std::string> found;
    std::size_t visited = 0;
    std::size_t series = 0;  // the series met so far, each group's in turn
};

// A pie's or doughnut's points are drawn (and saved) in the palette, the
// first in its series' colour: a point filled in another colour has one of
// its own, which the model does not keep.
bool has_own_point_colors(const XmlNode& ser, std::size_t series_index) {
    std::optional<Color> series_color;
    if (const XmlNode* fill = path(&ser, {"spPr", "solidFill"})) series_color = read_drawing_color(*fill);
    for (const XmlNode* point : x::xml_children(ser, "dPt")) {
        const XmlNode* fill = path(point, {"spPr", "solidFill"});
        const XmlNode* idx = x::xml_child(*point, "idx");
        const std::optional<std::uint32_t> index = idx != nullptr ? x::xml_attr_u32(*idx, "val") : std::nullopt;
        if (fill == nullptr || !index) continue;
        const std::optional<Color> color = read_drawing_color(*fill);
        const Color drawn = *index == 0 ? series_color.value_or(chart_palette_color(series_index)) : chart_palette_color(*index);
        if (color && *color != drawn) return true;
    }
    return false;
}

// Text properties the fonts the model keeps do not hold: underlined,
// struck, raised, spaced or capitalised characters, East Asian and complex
// script typefaces set apart, and text turned from the horizontal. The
// defaults every chart of other programs carries say none of these.
void scan_text_properties(const XmlNode& props, std::string_view name, DetailScan& scan) {
    auto differs = [&](std::string_view attr, std::string_view plain) {
        const auto v = x::xml_attr(props, attr);
        return v && *v != plain;
    };
    // Spacing under a tenth of a point shows as none (Calc writes -1).
    auto spaced = [&] {
        const auto v = x::xml_attr(props, "spc");
        std::int32_t n = 0;
        if (!v || std::from_chars(v->data(), v->data() + v->size(), n).ptr != v->data() + v->size()) return false;
        return n > 10 || n < -10;
    };
    if (name == "rPr" || name == "defRPr") {
        if (differs("u", "none") || differs("strike", "noStrike") || differs("baseline", "0") || spaced() ||
            differs("cap", "none"))
            scan.found.insert("underlined, struck, raised or spaced text");
        for (std::string_view script : {"ea", "cs"})
            if (const XmlNode* face = x::xml_child(props, script))
                if (auto t = x::xml_attr(*face, "typeface"); t && !t->empty() && !t->starts_with('+'))
                    scan.found.insert("East Asian and complex-script fonts");
    } else if (name == "bodyPr") {
        const auto rot = x::xml_attr(props, "rot");
        if ((rot && *rot != "0" && *rot != "-60000000") || differs("vert", "horz")) scan.found.insert("rotated text");
    }
}

// Labels that show nothing: no flag of what a label shows is on and no text
// of its own (Calc writes one such label for every point of a pie).
bool shows_no_label(const XmlNode& labels) {
    for (std::string_view flag :
         {"showLegendKey", "showVal", "showCatName", "showSerName", "showPercent", "showBubbleSize"})
        if (child_on(labels, flag)) return false;
    return x::xml_child(labels, "tx") == nullptr;
}

// Runs of one rich text in different fonts: the model keeps one font a text.
bool mixed_run_fonts(const XmlNode& rich) {
    std::optional<std::string> first;
    for (const XmlNode* p : x::xml_children(rich, "p"))
        for (const XmlNode* r : x::xml_children(*p, "r")) {
            const XmlNode* props = x::xml_child(*r, "rPr");
            std::string text = props != nullptr ? formats::opc::write_xml(*props) : std::string();
            if (!first) first = std::move(text);
            else if (*first != text) return true;
        }
    return false;
}

// Walks the part (at most 200,000 elements) noting what the model keeps no
// record of. The fonts of the texts it keeps (face, size, bold, italic,
// colour) are kept; what else text properties say is named.
void scan_details(const XmlNode& node, bool in_round_group, DetailScan& scan) {
    for (const XmlNode& child : node.children) {
        if (!child.is_element() || ++scan.visited > 200000) continue;
        const std::string_view name = x::local_name(child.name);
        const bool round = in_round_group || name == "pieChart" || name == "doughnutChart" || name == "pie3DChart" ||
                           name == "ofPieChart";
        if (name == "dPt" && !in_round_group) scan.found.insert("per-point colours");
        else if (name == "ser") {
            if (in_round_group && has_own_point_colors(child, scan.series)) scan.found.insert("per-point colours");
            ++scan.series;
        }
        else if (name == "dLbl") {
            // A point's label is its own only where it or its series' labels show something.
            if (!shows_no_label(child) || !shows_no_label(node)) scan.found.insert("custom data labels");
        }
        else if (name == "explosion" && x::xml_attr_u32(child, "val").value_or(0) > 0)
            scan.found.insert("slices pulled out of the pie");
        else if (name == "dTable") scan.found.insert("data tables");
        else if (name == "errBars") scan.found.insert("error bars");
        else if (name == "dropLines") scan.found.insert("drop lines");
        else if (name == "upDownBars" && !(x::local_name(node.name) == "stockChart" && x::xml_children(node, "ser").size() == 4))
            scan.found.insert("up-down bars");  // an open-high-low-close chart's boxes are its own
        else if (name == "minorGridlines") scan.found.insert("minor gridlines");
        else if (name == "manualLayout") scan.found.insert("manual layout");
        else if (name == "view3D" || name.ends_with("3DChart")) scan.found.insert("3-D");
        else if (name == "pattFill" || name == "gradFill" || name == "blipFill") scan.found.insert("pattern and gradient fills");
        else if (name == "surfaceChart") scan.found.insert("surface charts");
        else if (name == "symbol" && child_val(node, "symbol") == std::optional<std::string_view>("picture"))
            scan.found.insert("picture markers");
        else if (name == "trendlineLbl" || name == "dispUnitsLbl") {
            if (x::xml_child(child, "txPr") != nullptr) scan.found.insert("fonts of trendline and unit labels");
        } else if (name == "rich" && mixed_run_fonts(child))
            scan.found.insert("fonts of parts of a text");
        else if (name == "dLbls")
            for (std::string_view flag : {"showCatName", "showSerName", "showPercent", "showBubbleSize", "showLegendKey"})
                if (child_on(child, flag)) scan.found.insert("data label contents other than values");
        scan_text_properties(child, name, scan);
        scan_details(child, round, scan);
    }
}

}  // namespace

std::vector<std::string> chart_details_not_kept(const XmlNode& root) {
    DetailScan scan;
    scan_details(root, false, scan);
    // The model keeps the fonts of one axis pair: those of shown axes
    // beyond it go.
    if (const XmlNode* plot = path(&root, {"chart", "plotArea"})) {
        std::size_t with_fonts = 0;
        for (const XmlNode* axis : plot->elements()) {
            const std::string_view name = x::local_name(axis->name);
            if ((name == "catAx" || name == "valAx" || name == "dateAx" || name == "serAx") && !child_on(*axis, "delete") &&
                x::xml_child(*axis, "txPr") != nullptr)
                ++with_fonts;
        }
        if (with_fonts > 2) scan.found.insert("fonts of secondary axes");
    }
    return {scan.found.begin(), scan.found.end()};
}

}  // namespace kg::sheet::io
