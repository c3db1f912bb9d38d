#include "src-pptx-com-addin/engine/details/legend_items.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "src-pptx-com-addin/engine/axis/axis_label_margins.h"
#include "src-pptx-com-addin/engine/bands/docking.h"
#include "src-pptx-com-addin/engine/category/bar_rects.h"
#include "src-pptx-com-addin/engine/blocks/chart_text_boxes.h"
#include "src-pptx-com-addin/engine/details/details_build.h"
#include "src-pptx-com-addin/engine/geometry/edge_band.h"
#include "src-pptx-com-addin/engine/markers/legend_marker.h"
#include "src-pptx-com-addin/engine/markers/scatter_legend_icon.h"
#include "src-pptx-com-addin/engine/model/series_entries.h"
#include "src-pptx-com-addin/engine/scatter/legend_color.h"
#include "src-pptx-com-addin/engine/style/color.h"
#include "src-pptx-com-addin/engine/style/palette_color.h"
#include "src-pptx-com-addin/engine/style/fill_style.h"
#include "src-pptx-com-addin/engine/style/text_style.h"
#include "src-pptx-com-addin/engine/text/text_wrap.h"

namespace kg::chart {
namespace {

// A text may cross its room's end by this much, in px (rounding).
constexpr double kTextSlack = 0.5;

struct LegendLook {
    double s = 11;       // text size, points
    double px = 0;       // 1.333 s
    std::string family;
    double row = 0;      // 1.4 s
    double symbol = 0;   // symbol width
    double stroke = 0;   // line symbol width
    double further = 0;  // the height each line after an entry's first adds
    LegendGap gaps;
};

// Cuts an entry's lines to those that end within `height` (the first is
// `first` tall, each further one `further`), the last kept closed with "…"
// within `width`: whether a line is left.
bool cut_entry_to_height(std::vector<std::string>& lines, double height, double first, double further, double width,
                         const text::WidthCallback& width_of) {
    if (first > height + kTextSlack) return false;
    const double more = further > 0 ? std::floor((height + kTextSlack - first) / further) : 0.0;
    const std::size_t keep = static_cast<std::size_t>(std::min(more + 1, static_cast<double>(lines.size())));
    if (keep >= lines.size()) return true;
    lines.resize(keep);
    std::string closed = lines.back() + "…";
    lines.back() = width_of(closed) > width ? text::shorten_to_width(closed, width, width_of) : std::move(closed);
    return true;
}

std::optional<Rect> legend_rect(const DetailsBuild& build) {
    const auto it = build.blocks.find("legend");
    if (it == build.blocks.end()) return std::nullopt;
    return it->second;
}

double legend_start_x(const DetailsBuild& build, const Rect& legend) {
    const std::string position = build.model().legend.shown_position();
    if (position.size() > 3 && (position.starts_with("top") || position.starts_with("bottom")) &&
        position.ends_with("Left"))
        return axis_label_edge_margin(build.context);
    if (position.starts_with("left")) {
        const DockPlacement dock = dock_guide_position(build.context, build.plot, build.layout.paddings.bands.left, Side::Left,
                                                       DockKind::Legend, std::nullopt);
        if (dock.block.kind == DockKind::None) {
            const auto& entries = build.layout.paddings.bands.left.entries;
            const auto it = entries.find("legend");
            return it == entries.end() ? 0 : it->second.start;
        }
    }
    return legend.x + kLegendItemInset;
}

// How far the legend's items may reach across the band it docks in: its
// "legend" part once the bands were fitted into the canvas (a small canvas
// shrinks them all), and no nearer the plot than the parts inside it (the
// axis title and labels, drawn at their full size beside the plot), as an
// x range (a legend at the left or right) or a y range (top or bottom).
// None when the legend has no part of its own (a shared band, free).
// A legend at the left or right also keeps between the title blocks above
// and the footnote below (`along_low`, `along_high`, canvas y): a column
// taller than the room between them would stand on those texts.
// `shortened` is how much less than its size the legend's part leaves its
// items across a side: the fitted bands' squeeze, and the parts inside it
// kept at their full size.
struct LegendReach {
    bool across_x = true;  // x limits, else y limits
    double low = 0;
    double high = 0;
    double along_low = 0;
    double along_high = 0;
    double shortened = 0;
    bool bottom = false;  // a legend at the bottom
};

// The end of the title blocks' parts (titles at the top, the footnote at
// the bottom) from the canvas edge, 0 when none is shown.
double title_blocks_end(const EdgeBand& band, std::initializer_list<std::string_view> names) {
    double end = 0;
    for (const std::string_view name : names)
        if (const BandSpan* span = band_span(band, name); span && span->size > 0) end = std::max(end, span->end);
    return end;
}

std::optional<LegendReach> legend_reach(const DetailsBuild& build) {
    const std::string position = build.model().legend.shown_position();
    const PerSide<EdgeBand>& bands = build.layout.paddings.bands;
    const double width = build.context.model.canvas_width, height = build.context.model.canvas_height;
    // The legend part's start and the furthest its items reach, from the
    // canvas edge.
    const auto reach_in = [](const EdgeBand& band) -> std::optional<std::pair<double, double>> {
        const BandSpan* span = band_span(band, "legend");
        if (!span) return std::nullopt;
        double inner = 0;
        bool after = false;
        for (const BandPart& part : band.parts) {
            if (after && part.counts) inner += part.amount;
            if (part.name == "legend") after = true;
        }
        return std::pair{span->start, std::max(span->start, std::min(span->end, band.total - inner))};
    };
    const bool left = position.starts_with("left"), right = position.starts_with("right");
    const bool top = position.starts_with("top"), bottom = position.starts_with("bottom");
    const EdgeBand* band = left ? &bands.left : right ? &bands.right : top ? &bands.top : bottom ? &bands.bottom : nullptr;
    if (!band) return std::nullopt;
    const std::optional<std::pair<double, double>> r = reach_in(*band);
    if (!r) return std::nullopt;
    // The title blocks' text as drawn too: a block the fitted band left less
    // room than it measured reaches past its part into the gaps below it.
    double along_low = title_blocks_end(bands.top, {"title", "titleBottomPadding", "subtitle", "subtitleBottomPadding"});
    const double half_pad = build.layout.params.title_block_padding / 2;
    for (const auto& [name, rect] : build.blocks) {
        const BandSpan* span = band_span(bands.top, name);
        if (span && span->end - span->start < span->size - 1e-9 && rect.height > 2 * half_pad)
            along_low = std::max(along_low, rect.y + rect.height - half_pad);
    }
    const double along_high = height - title_blocks_end(bands.bottom, {"footnote"});
    if (left) return LegendReach{true, r->first, r->second, along_low, along_high};
    if (right) return LegendReach{true, width - r->second, width - r->first, along_low, along_high};
    if (top) return LegendReach{false, r->first, r->second};
    const BandSpan* span = band_span(*band, "legend");
    return LegendReach{false, height - r->second, height - r->first, 0, 0,
                       std::max(span->size - (r->second - r->first), 0.0), true};
}

}  // namespace

std::vector<Rect> title_text_rects(const DetailsBuild& build) {
    std::vector<Rect> texts;
    const double half_pad = build.layout.params.title_block_padding / 2;
    for (const auto& [name, rect] : build.blocks) {
        if (name == "legend") continue;
        const double height = rect.height - 2 * half_pad;
        if (rect.width > 0 && height > 0) texts.push_back({rect.x, rect.y + half_pad, rect.width, height});
    }
    return texts;
}

std::optional<Rect> legend_item_room(const DetailsBuild& build) {
    const std::optional<Rect> rect = legend_rect(build);
    if (!rect) return std::nullopt;
    const std::optional<LegendReach> reach = legend_reach(build);
    if (!reach) return rect;
    double x0 = rect->x, x1 = rect->right(), y0 = rect->y, y1 = rect->bottom();
    if (reach->across_x) {
        x0 = std::max(x0, reach->low);
        x1 = std::min(x1, reach->high);
    } else {
        y0 = std::max(y0 + (reach->bottom ? reach->shortened : 0.0), reach->low);
        y1 = std::min(y1, reach->high);
    }
    if (!(x1 > x0) || !(y1 > y0)) return std::nullopt;
    return Rect{x0, y0, x1 - x0, y1 - y0};
}

namespace {

// A bar-family icon without its own legend colour takes the colour that
// series' marks are drawn in: a legend colour list shorter than the series
// (a chart linked to cells filled only for some series) otherwise leaves the
// later icons without a swatch while their bars are drawn in the palette.
std::optional<std::string> bar_icon_color(const ChartModel& model, const std::optional<std::string>& color,
                                          std::size_t series) {
    if (color && !color->empty()) return color;
    if (model.chart_type == "pie" || model.chart_type == "donut") return std::string("#333333");
    if (model.chart_type == "waterfall") return std::string(kSeriesPalette[series % kSeriesPalette.size()]);
    return series_default_fill_color(model, series);
}

DrawElement legend_element(std::string id, ElementKind kind, double x, double y, double w, double h) {
    DrawElement element;
    element.id = std::move(id);
    element.kind = kind;
    set_box_px(element, x, y, w, h);
    return element;
}

// `dashes` in pixels become multiples of 2.5 line widths when `scale_dashes`
// (a line series' own pattern); an area's outline pattern is kept as written.
void add_line_symbol(DetailsBuild& build, const LegendLook& look, std::size_t i, double x, double y,
                     const std::optional<std::string>& color, const std::optional<std::vector<double>>& dashes,
                     bool scale_dashes) {
    DrawElement line = legend_element("legendLine-" + std::to_string(i), ElementKind::Line, x, y + 0.7 * look.s,
                                      look.symbol, 0);
    line.stroke_width = look.stroke * kPointsPerPixel;
    if (color) line.stroke = match_palette_color(*color);
    if (dashes) {
        std::vector<double> scaled = *dashes;
        if (scale_dashes)
            for (double& d : scaled) d = d / 2.5 / look.stroke;
        line.dash = std::move(scaled);
    }
    build.elements.push_back(std::move(line));
}

void add_marker(DetailsBuild& build, const LegendLook& look, std::string_view block, std::size_t i, double x,
                double y, const std::optional<std::string>& color) {
    std::optional<std::string_view> color_view;
    if (color) color_view = *color;
    if (std::optional<DrawElement> marker = build_legend_marker(build.model().point_markers(block), i, color_view,
                                                                x + look.symbol / 2, y + 0.7 * look.s, look.s))
        build.elements.push_back(std::move(*marker));
}

void add_area_symbol(DetailsBuild& build, const LegendLook& look, std::size_t i, double x, double y,
                     const std::optional<std::string>& color, std::size_t icon) {
    const SeriesTypeStyle& area = build.model().area_style;
    const SeriesCurveStyle& own = area.series(i);
    DrawElement swatch = legend_element("legendIcon-" + std::to_string(i), ElementKind::LegendItem, x,
                                        y + 0.7 * look.s, look.symbol, 0.7 * look.s);
    swatch.key = "icon:" + std::to_string(icon);
    if (color) {
        const std::optional<double> opacity = own.fill_opacity ? own.fill_opacity : area.shared.fill_opacity;
        if (const auto faded = parse_color_with_opacity(*color, opacity.value_or(1)))
            swatch.fill = match_palette_color(*faded);
        if (std::optional<GradientFill> gradient = fill_style(area_fill_options(build.context), *color)) {
            swatch.fill = match_palette_color(gradient->first);
            swatch.gradient = std::move(*gradient);
        }
    }
    build.elements.push_back(std::move(swatch));
    const std::optional<std::string>& dash_text = own.dash_array ? own.dash_array : area.shared.dash_array;
    std::optional<std::vector<double>> dashes;
    if (dash_text)
        if (std::vector<double> numbers = parse_dash_text(*dash_text); !numbers.empty()) dashes = std::move(numbers);
    add_line_symbol(build, look, i, x, y, color, dashes, false);
    add_marker(build, look, "area", i, x, y, color);
}

void add_bar_icon(DetailsBuild& build, const LegendLook& look, std::size_t i, double x, double y,
                  const std::optional<std::string>& color, std::size_t icon) {
    const SeriesOutlineOptions& outlines = build.model().swatch_outlines;

    DrawElement swatch = legend_element("legendIcon-" + std::to_string(i), ElementKind::LegendItem, x,
                                        y + 0.2 * look.s, look.symbol, look.s);
    swatch.key = "icon:" + std::to_string(icon);
    if (color) swatch.fill = match_palette_color(*color);
    std::optional<std::string> stroke = outlines.stroke_of(i);
    if (!stroke) stroke = outlines.line_color;
    std::optional<double> width = outlines.width_of(i);
    if (!width) width = outlines.shared_line ? outlines.line_width.value_or(0) : 1.0;
    std::optional<std::string> dash = outlines.dash_array_of(i);
    if (!dash) dash = outlines.line_dash_array;
    if (*width > 0) {
        const double root = std::sqrt(*width);
        swatch.stroke = match_palette_color(stroke ? *stroke : "#ffffff");
        swatch.stroke_width = root * kPointsPerPixel;
        swatch.dash = parse_dash_array(dash ? std::optional<std::string_view>(*dash) : std::nullopt, root);
    }
    swatch.corner_radius = 1.5;
    build.elements.push_back(std::move(swatch));
}

void append_legend_items(DetailsBuild& build) {
    const std::optional<Rect> rect = legend_rect(build);
    if (!rect) return;
    const ChartModel& model = build.model();
    const LegendOptions& legend = model.legend;
    LegendLook look;
    look.s = legend.font_size.value_or(11);
    look.px = 1.333 * look.s;
    look.family = legend.font_family.value_or("Arial");
    look.row = 1.4 * look.s;
    look.symbol = model.scatter_series ? look.s : 1.3 * look.s;
    look.stroke = std::max(0.25 * look.s, 2.0);
    look.gaps = legend_marker_gaps(legend);
    look.further = 1.15 * look.s * 1.333;
    const bool horizontal = legend.orientation == "horizontal";

    std::vector<SeriesEntry> entries = model.series_entries;
    if (legend.reverse_order && entries.size() >= 2)
        std::reverse(entries.begin(), entries.end());
    const text::TextMetrics& metrics = build.metrics;
    const SizedWidth measure = [&metrics](std::string_view text, double size, std::string_view family) {
        return metrics.measure_width(text, size, family);
    };
    // The entries stand in the grid the legend was sized for; those that do
    // not fit the canvas are left out.
    const LegendArrangement arrangement = legend_arrangement(build.context, measure);
    if (arrangement.shown < entries.size()) entries.resize(arrangement.shown);

    struct Item {
        std::size_t series = 0;
        std::vector<std::string> lines;
        double widest = 0;
        double first = 0;   // the first line's height
        double height = 0;  // all lines
        std::size_t height_lines = 0;  // the lines `widest` and `height` measure
    };
    std::vector<Item> items;
    items.reserve(entries.size());
    const std::optional<LegendWrapLimit> limit = legend_wrap_limit(build.context, measure);
    for (const SeriesEntry& entry : entries) {
        Item item;
        item.series = entry.index;
        item.lines = wrap_legend_item(build.context, entry.name, limit, measure);
        if (item.lines.empty()) item.lines.emplace_back();
        for (const std::string& line : item.lines)
            item.widest = std::max(item.widest, text_width(build, line, look.px, look.family));
        item.first =
            recorded_text_height(build, item.lines.front(), look.px).value_or(ratio_line_height(look.px, look.family));
        item.height = item.first + static_cast<double>(item.lines.size() - 1) * look.further;
        item.height_lines = item.lines.size();
        items.push_back(std::move(item));
    }

    // One column (or, horizontal, one row) runs on item by item; a grid of
    // several fills its columns top to bottom, each as wide as its widest
    // item and each row as deep as its deepest.
    const std::size_t rows = std::clamp<std::size_t>(arrangement.rows, 1, std::max<std::size_t>(items.size(), 1));
    const bool grid = horizontal ? rows > 1 : rows < items.size();
    const auto item_width = [&look](const Item& item) { return look.symbol + look.gaps.marker + item.widest; };
    const auto item_step = [&look](const Item& item) { return item.height - item.first + look.row; };
    std::vector<double> column_x, row_y;
    // A legend at the right whose part the fitted bands narrowed starts
    // where its part does, not over the plot beside it.
    const std::optional<LegendReach> reach = legend_reach(build);
    double x0 = legend_start_x(build, *rect);
    if (reach && reach->across_x && x0 < reach->low) x0 = reach->low;
    // A legend at the bottom whose part the fitted bands shortened starts as
    // much lower: its box keeps its size up from the part's outer end and
    // would reach over the names and the plot above the part; the entries
    // then past that end are left out below.
    const double y0 = rect->y + kLegendItemInset + (reach && reach->bottom ? reach->shortened : 0.0);
    if (grid) {
        column_x.assign((items.size() + rows - 1) / rows, 0.0);
        row_y.assign(rows, 0.0);
        std::vector<double> widths(column_x.size(), 0.0), steps(rows, 0.0);
        for (std::size_t k = 0; k < items.size(); ++k) {
            widths[k / rows] = std::max(widths[k / rows], item_width(items[k]));
            steps[k % rows] = std::max(steps[k % rows], item_step(items[k]));
        }
        double x = x0, y = y0;
        for (std::size_t c = 0; c < column_x.size(); ++c, x += widths[c - 1] + look.gaps.entry) column_x[c] = x;
        for (std::size_t r = 0; r < rows; ++r, y += steps[r - 1]) row_y[r] = y;
    }

    // Bands fitted into a small canvas leave the legend less than its size
    // across its side: an entry's lines are shortened with "…" to the room
    // left of its part's end (a legend at the left or right) or of the
    // canvas edge (elsewhere), and an entry with no room for its symbol and
    // "…", or whose lines reach past the part (at the top or bottom), or at
    // the left or right up into the title blocks or down into the footnote,
    // is not drawn: it would stand on the axis labels or titles beside the
    // legend or on the canvas edge.
    const text::WidthCallback width_at_px = [&build, &look](std::string_view t) {
        return text_width(build, t, look.px, look.family);
    };
    const double ellipsis = width_at_px("…");
    // The lines end at the legend part's end across a side, else at the
    // canvas edge: a top or bottom legend wider than a tiny canvas cuts
    // them there. A legend placed outside the chart stands where it was
    // dropped on the slide, past the canvas edge, and is not cut.
    const bool outside = legend.outside_chart && legend.shown_position() == "free";
    const double right_end = reach && reach->across_x ? reach->high
                             : outside                ? std::numeric_limits<double>::infinity()
                                                      : model.canvas_width;

    double x = x0;
    double y = y0;
    std::size_t icons = 0;
    for (std::size_t k = 0; k < items.size(); ++k) {
        Item& item = items[k];
        const std::size_t i = item.series;
        if (grid) {
            x = column_x[k / rows];
            y = row_y[k % rows];
        }
        const double text_x = x + look.symbol + look.gaps.marker;
        const double text_y = y + (look.row - item.first) / 2;
        bool drawn = true;
        if (text_x + item.widest > right_end + kTextSlack) {
            const double room = right_end - text_x;
            drawn = room + kTextSlack >= ellipsis;
            if (drawn) {
                item.widest = 0;
                for (std::string& line : item.lines) {
                    line = text::shorten_to_width(line, room, width_at_px);
                    item.widest = std::max(item.widest, width_at_px(line));
                }
            }
        }
        // An entry reaching past the canvas foot (a legend taller than a
        // short canvas stands at its top) keeps the lines that end on it,
        // the last closed with "…"; one whose first line does not is not
        // drawn.
        if (drawn && !outside && text_y + item.height > model.canvas_height + kTextSlack)
            drawn = cut_entry_to_height(item.lines, model.canvas_height - text_y, item.first, look.further,
                                        right_end - text_x, width_at_px);
        if (drawn && item.lines.size() < item.height_lines) {
            item.widest = 0;
            for (const std::string& line : item.lines) item.widest = std::max(item.widest, width_at_px(line));
            item.height = item.first + static_cast<double>(item.lines.size() - 1) * look.further;
            item.height_lines = item.lines.size();
        }
        if (drawn && reach && reach->across_x)
            drawn = text_y + kTextSlack >= reach->along_low && text_y + item.height <= reach->along_high + kTextSlack;
        if (drawn && reach && !reach->across_x) drawn = text_y + item.height <= reach->high + kTextSlack;
        if (!drawn) {
            if (horizontal) x += item_width(item) + look.gaps.entry;
            else y += item_step(item);
            continue;
        }
        const std::vector<std::string>& lines = item.lines;

        // A line or area symbol takes the colour its series is drawn in, the
        // palette's when the legend lists fewer colours than series.
        const std::optional<std::string> color = legend_color_at(legend, i);
        const bool line_series = model.line_series && i < model.line_series->is_line.size() &&
                                 model.line_series->is_line[i];
        if (line_series) {
            add_line_symbol(build, look, i, x, y, color, read_series_line_style(build.context, i).dashes, true);
            add_marker(build, look, "line", i, x, y, color);
        } else if (model.is_area) {
            add_area_symbol(build, look, i, x, y, color, icons++);
        } else if (model.scatter_series) {
            DrawElement icon = scatter_legend_icon(model.scatter_style, i, x, y, look.symbol, look.row, *color);
            icon.key = "icon:" + std::to_string(icons++);
            build.elements.push_back(std::move(icon));
        } else {
            add_bar_icon(build, look, i, x, y, bar_icon_color(model, legend.color(i), i), icons++);
        }

        std::string joined, key = "text:";
        for (std::size_t l = 0; l < lines.size(); ++l) {
            joined += (l ? "\n" : "") + lines[l];
            key += lines[l];
        }
        DrawElement text = legend_element("legendText-" + std::to_string(i), ElementKind::LegendItem, text_x, text_y,
                                          item.widest, item.height);
        text.key = std::move(key);
        text.text = read_font_style(joined, legend_text_style(build.context), "left");
        build.elements.push_back(std::move(text));

        if (horizontal) x += item_width(item) + look.gaps.entry;
        else y += item_step(item);
    }
}

}  // namespace

std::vector<DrawElement> legend_item_elements(DetailsBuild& build) {
    // The item steps append to the build's list: they write into one of
    // their own here.
    std::vector<DrawElement> drawn;
    std::swap(drawn, build.elements);
    append_legend_items(build);
    std::swap(drawn, build.elements);
    return drawn;
}

}  // namespace kg::chart
