// The chart drawing entry: limits, background, title, legend, axis titles,
// the painter chosen by kind and the last sanitising pass.
//
//   draw_chart
//   ├─ limit the plot data (255 series, 100000 categories / values)
//   ├─ background, title, legend   (shrink the free area)
//   ├─ kind painter                (pie family, radar, funnel, treemap, or
//   │                               axis titles + an axes-based painter)
//   └─ sanitize_primitives         (clip into the canvas)
#include "components/chart/draw_chart.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "base/unicode_text.h"
#include "components/chart/chart_kinds.h"
#include "components/chart/series_resolve.h"
#include "components/model/workbook/style.h"

namespace kg::sheet::chart {
namespace {

// Turns a chart and its data into a list of shapes by sharing out one free rectangle. draw_chart
// works on a bounded copy of the input and paints the background; the title and then the legend
// take their room from the rectangle, and what is left goes to draw_plot, which picks the painter
// for the kind. The order matters, since each step places itself by what the earlier ones left.
// Legend entries get their labels, colours and swatches through category_label, point_color and
// effective_kind; the waterfall painter uses category_label too, so a change there shows in both.
constexpr std::size_t kMaxCategories = 100000;
constexpr std::size_t kMaxValues = 100000;
constexpr std::size_t kMaxTrendlines = 16;
constexpr std::size_t kMaxPointLegend = 20000;
constexpr float kLegendRow = 14.4f;

enum class Swatch : std::uint8_t { Square, Line, LineMarker, Marker };

struct LegendEntry {
    std::string name;
    ChartColor color = 0;
    Swatch swatch = Swatch::Square;
};

std::vector<std::optional<double>> limited(const std::vector<std::optional<double>>& values) {
    std::vector<std::optional<double>> out;
    const std::size_t n = std::min(values.size(), kMaxValues);
    out.reserve(n);
    // A value that is not finite becomes an empty one instead of being dropped, so index i still
    // belongs to category i. The clamp to 1e300 keeps the span of two values, at most 2e300,
    // finite in a double.
    for (std::size_t i = 0; i < n; ++i) {
        const auto& v = values[i];
        if (v && std::isfinite(*v)) out.push_back(std::clamp(*v, -1e300, 1e300));
        else out.push_back(std::nullopt);
    }
    return out;
}

PlotData limit_plot(const PlotData& in) {
    PlotData out;
    out.point_colors.assign(in.point_colors.begin(),
                            in.point_colors.begin() + static_cast<std::ptrdiff_t>(std::min(in.point_colors.size(), kMaxCategories)));
    out.categories.assign(in.categories.begin(),
                          in.categories.begin() + static_cast<std::ptrdiff_t>(std::min(in.categories.size(), kMaxCategories)));
    const std::size_t n = std::min(in.series.size(), kMaxSeries);
    for (std::size_t i = 0; i < n; ++i) {
        const PlotSeries& s = in.series[i];
        // The members are copied one by one, so a field added to PlotSeries reaches the painters
        // only when it is copied here too.
        PlotSeries c;
        c.name = s.name;
        c.values = limited(s.values);
        if (s.x_values) c.x_values = limited(*s.x_values);
        if (s.bubble_sizes) c.bubble_sizes = limited(*s.bubble_sizes);
        c.trendlines.assign(s.trendlines.begin(),
                            s.trendlines.begin() + static_cast<std::ptrdiff_t>(std::min(s.trendlines.size(), kMaxTrendlines)));
        c.number_format = s.number_format;
        c.color = s.color;
        c.secondary = s.secondary;
        c.smooth = s.smooth;
        c.kind = s.kind;
        out.series.push_back(std::move(c));
    }
    out.text_fonts = in.text_fonts;
    return out;
}

Swatch swatch_for(ChartKind kind) {
    switch (kind) {
    case ChartKind::Line:
    case ChartKind::LineStacked:
    case ChartKind::ScatterLines:
    case ChartKind::Radar: return Swatch::Line;
    case ChartKind::LineMarkers: return Swatch::LineMarker;
    case ChartKind::Scatter:
    case ChartKind::Bubble: return Swatch::Marker;
    default: return Swatch::Square;
    }
}

std::vector<LegendEntry> legend_entries(const Chart& chart, const PlotData& plot) {
    std::vector<LegendEntry> entries;
    if (chart.legend == LegendPosition::None) return entries;
    switch (chart.kind) {
    case ChartKind::Pie:
    case ChartKind::Doughnut:
    case ChartKind::Treemap:
    case ChartKind::Sunburst:
        if (plot.series.empty()) return entries;
        // The first series' values set the number of entries: with 3 values and 5 categories the
        // legend names 3 points. A value without a category is named by its number.
        for (std::size_t j = 0; j < std::min(plot.series[0].values.size(), kMaxPointLegend); ++j)
            entries.push_back({category_label(plot, j), point_color(plot, j), Swatch::Square});
        return entries;
    case ChartKind::Histogram:
    case ChartKind::Funnel:
    // No legend even when the chart sets a position; the empty list makes draw_chart leave the
    // free area whole.
    case ChartKind::Stock: return entries;
    case ChartKind::Waterfall:
        if (plot.series.empty()) return entries;
        return {{"Increase", kIncreaseGreen, Swatch::Square},
                {"Decrease", kDecreaseRed, Swatch::Square},
                {"Total", plot.series[0].color, Swatch::Square}};
    default: break;
    }
    for (const PlotSeries& s : plot.series) entries.push_back({s.name, s.color, swatch_for(effective_kind(chart, s))});
    // Trendlines follow after all the series: A and B with one trendline each give A, B, the
    // trendline of A, the trendline of B.
    for (const PlotSeries& s : plot.series) {
        if (!kind_takes_trendlines(effective_kind(chart, s))) continue;
        for (const PlotTrendline& t : s.trendlines)
            entries.push_back({t.line.name ? *t.line.name : trendline_default_name(t.line, s.name), t.resolved_color,
                               Swatch::Line});
    }
    return entries;
}

float swatch_width(Swatch s) { return s == Swatch::Square ? 7.2f : 14.4f; }
// Swatch width plus a gap of 4. draw_legend measures an entry as 4 + swatch_width + name, so the
// two functions must change together, or names are shortened that had room.
float text_offset(Swatch s) { return s == Swatch::Square ? 11.2f : 18.4f; }

void draw_legend_swatch(ChartPainter& painter, Swatch swatch, float x, float y, ChartColor color) {
    switch (swatch) {
    case Swatch::Square: painter.push_rect(x, y - 3.6f, 7.2f, 7.2f, color); break;
    case Swatch::Line: painter.push_hline(x, x + 14.4f, y, color, 2); break;
    case Swatch::LineMarker:
        painter.push_hline(x, x + 14.4f, y, color, 2);
        painter.push_circle(x + 7.2f, y, 2.52f, color, std::nullopt);
        break;
    case Swatch::Marker: painter.push_circle(x + 7.2f, y, 2.88f, color, std::nullopt); break;
    }
}

void draw_legend_entry(ChartPainter& painter, const LegendEntry& e, const ChartTextFont& font, float left,
                       float middle, float room) {
    draw_legend_swatch(painter, e.swatch, left, middle, e.color);
    // room covers swatch, gap and name. The extra 0.5 keeps a name that was measured exactly, such
    // as 30 points beside a square in a room of 41.2, from being shortened when the float
    // subtraction comes out a little under 30.
    painter.push_text(left + text_offset(e.swatch), middle,
                      painter.fit_text(e.name, font, std::max(room - text_offset(e.swatch), 0.0f) + 0.5f), font, kLeft,
                      kMiddle);
}

// Rows of kLegendRow at the default 9 points, in proportion to a kept size.
void draw_legend(ChartPainter& painter, LegendPosition position, const std::vector<LegendEntry>& entries,
                 ChartRect& free) {
    const ChartTextFont font = painter.font(ChartText::Legend, 9);
    const float row = kLegendRow * (font.size / 9);
    if (position == LegendPosition::Top || position == LegendPosition::Bottom) {
        // Rows may take 30 % of the free height, but one is granted however low the chart is: 200
        // points give 60 / 14.4, so 4 rows.
        const int max_rows = std::max(1, static_cast<int>(std::floor(0.3f * free.height / row)));
        struct Item {
            std::size_t entry;
            float width;
        };
        std::vector<std::vector<Item>> rows(1);
        float row_width = 0;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const float w = std::min(4 + swatch_width(entries[i].swatch) + painter.width(entries[i].name, font), free.width);
            const float need = rows.back().empty() ? w : w + 11.7f;
            // In an area 100 wide, two entries of 41.2 fill a row with 41.2 + 52.9 = 94.1; a third
            // would make 147 and opens the next row. When no further row is allowed, the remaining
            // entries are left out.
            if (!rows.back().empty() && row_width + need > free.width) {
                if (static_cast<int>(rows.size()) >= max_rows) break;
                rows.emplace_back();
                row_width = 0;
                rows.back().push_back({i, w});
                row_width = w;
                continue;
            }
            rows.back().push_back({i, w});
            row_width += need;
        }
        const float block = static_cast<float>(rows.size()) * row;
        // Taken before the height shrinks below, because a bottom legend hangs on the old lower
        // edge.
        const float top = position == LegendPosition::Top ? free.y : free.y + free.height - block;
        for (std::size_t r = 0; r < rows.size(); ++r) {
            float width = 0;
            for (std::size_t k = 0; k < rows[r].size(); ++k) width += rows[r][k].width + (k ? 11.7f : 0.0f);
            float left = free.x + std::max(free.width - width, 0.0f) / 2;
            const float middle = top + static_cast<float>(r) * row + row / 2;
            for (const Item& item : rows[r]) {
                draw_legend_entry(painter, entries[item.entry], font, left, middle, item.width);
                left += item.width + 11.7f;
            }
        }
        // The plot loses the block and a gap of 4; for a top legend the upper edge moves down by
        // the same amount, so the lower edge stays put.
        free.height -= block + 4;
        if (position == LegendPosition::Top) free.y += block + 4;
        return;
    }
    float widest = 0;
    for (const LegendEntry& e : entries) widest = std::max(widest, swatch_width(e.swatch) + 4 + painter.width(e.name, font));
    const float column = std::min(widest, 0.35f * free.width);
    // At least one entry is shown, and those past the height are left out: 5 entries in 40 points
    // give floor(40 / 14.4) = 2 rows, the first centred 5.6 + 7.2 = 12.8 below the top.
    const std::size_t shown =
        std::min(static_cast<std::size_t>(std::max(1.0f, std::floor(free.height / row))), entries.size());
    // Any position here other than Left lands at the right edge; None does not get this far, since
    // it yields no entries.
    const float left = position == LegendPosition::Left ? free.x : free.x + free.width - column;
    float middle = free.y + std::max(free.height - static_cast<float>(shown) * row, 0.0f) / 2 + row / 2;
    for (std::size_t i = 0; i < shown; ++i, middle += row) draw_legend_entry(painter, entries[i], font, left, middle, column);
    free.width -= column + 8;
    if (position == LegendPosition::Left) free.x += column + 8;
}

// The x title below the plot and the y title, read upwards, at its left;
// each takes 16 points at the default 10, 1.6 times its size otherwise.
void draw_axis_titles(ChartPainter& painter, const Chart& chart, ChartRect& area) {
    const std::string x_title = chart.x_title ? std::string(kg::trim_unicode_space(*chart.x_title)) : std::string();
    if (!x_title.empty()) {
        const ChartTextFont font = painter.font(ChartText::XTitle, 10);
        painter.push_text(area.x + area.width / 2, area.y + area.height, painter.fit_text(x_title, font, area.width), font,
                          kCentre, kBottom);
        // Shrinks the area before the y title is handled, so that title is fitted to and centred
        // on the height above the x title.
        area.height -= 16 * (font.size / 10);
    }
    const std::string y_title = chart.y_title ? std::string(kg::trim_unicode_space(*chart.y_title)) : std::string();
    if (!y_title.empty()) {
        const ChartTextFont font = painter.font(ChartText::YTitle, 10);
        std::string fitted = painter.fit_text(y_title, font, area.height);
        // The title is pushed directly because push_text takes no angle, hence the check for an
        // empty text here. Turned a quarter to the left, the text has its top edge on area.x and
        // extends rightwards into the room taken below.
        if (!fitted.empty())
            painter.shapes.emplace_back(TextShape{std::move(fitted), area.x, area.y + area.height / 2, font,
                                                  -std::numbers::pi_v<float> / 2, kCentre, kTop});
        const float room = 16 * (font.size / 10);
        area.x += room;
        area.width -= room;
    }
}

// area is a copy, so the axis titles shrink it for this call alone. The kinds of the first switch
// return before draw_axis_titles and keep the whole area.
void draw_plot(ChartPainter& painter, const Chart& chart, const PlotData& plot, ChartRect area) {
    switch (chart.kind) {
    case ChartKind::Pie: return draw_pie_chart(painter, chart, plot, area, 0, false);
    case ChartKind::Doughnut: return draw_pie_chart(painter, chart, plot, area, 0.5f, false);
    case ChartKind::Sunburst: return draw_pie_chart(painter, chart, plot, area, 0.2f, true);
    case ChartKind::Radar: return draw_radar_chart(painter, chart, plot, area);
    case ChartKind::Funnel: return draw_funnel_chart(painter, chart, plot, area);
    case ChartKind::Treemap: return draw_treemap_chart(painter, chart, plot, area);
    default: break;
    }
    draw_axis_titles(painter, chart, area);
    // Titles can use up the area: 20 points of height less 16 for an x title leave 4, which is not
    // usable, and the picture then keeps its titles without a plot.
    if (!usable(area)) return;
    switch (chart.kind) {
    case ChartKind::BarClustered:
    case ChartKind::BarStacked:
    case ChartKind::BarStacked100: return draw_category_chart(painter, chart, plot, area, true);
    case ChartKind::Scatter:
    case ChartKind::ScatterLines:
    case ChartKind::Bubble: return draw_scatter_chart(painter, chart, plot, area);
    case ChartKind::Histogram: return draw_histogram(painter, chart, plot, area);
    case ChartKind::Waterfall: return draw_waterfall(painter, chart, plot, area);
    case ChartKind::BoxWhisker: return draw_box_whisker_chart(painter, chart, plot, area);
    case ChartKind::Stock: return draw_stock_chart(painter, chart, plot, area);
    // Takes the kinds named in neither switch, Combo among them, so a newly added kind is drawn as
    // a category chart until it gets a case.
    default: return draw_category_chart(painter, chart, plot, area, false);
    }
}

}  // namespace

ChartColor point_color(const PlotData& plot, std::size_t j) {
    // Point 0 follows the first series' own colour and the others cycle through point_colors: with
    // 3 of them, point 4 takes index 1. Without point colours the default theme's palette serves.
    if (j == 0 && !plot.series.empty()) return plot.series[0].color;
    if (!plot.point_colors.empty()) return plot.point_colors[j % plot.point_colors.size()];
    return series_palette_color(default_theme(), j);
}

std::string category_label(const PlotData& plot, std::size_t j) {
    return j < plot.categories.size() ? plot.categories[j] : std::to_string(j + 1);
}

ChartKind effective_kind(const Chart& chart, const PlotSeries& series, bool horizontal) {
    if (horizontal || chart.kind != ChartKind::Combo) return chart.kind;
    // A series marked Combo inside a combo chart counts as a line, so a caller that passes
    // horizontal as false never gets Combo back.
    return series.kind == ChartKind::Combo ? ChartKind::Line : series.kind;
}

std::vector<ChartShape> draw_chart(const Chart& chart, const PlotData& input, float width, float height,
                                   const ChartTextMeasure& measure) {
    if (!std::isfinite(width) || !std::isfinite(height) || width < 1 || height < 1 || width > 1e7f || height > 1e7f)
        return {};
    const PlotData plot = limit_plot(input);
    ChartPainter painter(measure, plot.text_fonts);
    painter.push_rect(0, 0, width, height, kWhite, ChartStroke{kBorderGrey, 1});
    // A 400 by 200 chart gets 4 % of 200, so a margin of 8 and a free area of 384 by 184.
    const float m = std::clamp(std::min(width, height) * 0.04f, 2.0f, 10.0f);
    ChartRect free{m, m, width - 2 * m, height - 2 * m};

    // A title that is set but blank gives no title at all; it does not fall back to the series
    // name.
    std::string title;
    // Without a title of its own, the automatic one: the only series' name,
    // "Chart Title" when a file shows it over several.
    if (chart.title) title = std::string(kg::trim_unicode_space(*chart.title));
    else if (plot.series.size() == 1) title = plot.series[0].name;
    else if (chart.auto_title == Chart::AutoTitle::Shown) title = "Chart Title";
    if (!title.empty()) {
        // Without a kept size the title shrinks with a low chart.
        const ChartTextFont font = painter.font(ChartText::Title, std::clamp(0.12f * height, 4.0f, 14.0f));
        painter.push_text(width / 2, m, painter.fit_text(title, font, free.width), font, kCentre, kTop);
        // A chart 100 points high gets a 12 point title by default, which takes 1.3 * 12 + 4 =
        // 19.6 points.
        free.y += 1.3f * font.size + 4;
        free.height -= 1.3f * font.size + 4;
    }
    const std::vector<LegendEntry> entries = legend_entries(chart, plot);
    if (!entries.empty() && std::isfinite(free.width) && free.width > 4 && free.height > 4)
        draw_legend(painter, chart.legend, entries, free);
    // Checked again because title and legend may have used up the area; they and the background
    // still make up the picture then.
    if (usable(free) && !plot.series.empty()) draw_plot(painter, chart, plot, free);
    return sanitize_primitives(std::move(painter.shapes), width, height);
}

}  // namespace kg::sheet::chart
