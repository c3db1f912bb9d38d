#include "src-pptx-com-addin/engine/blocks/chart_text_boxes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>

#include "base/numbers.h"
#include "base/rounding.h"
#include "base/unicode_text.h"
#include "src-pptx-com-addin/engine/axis/axis_label_margins.h"
#include "src-pptx-com-addin/engine/blocks/layout_gaps.h"
#include "src-pptx-com-addin/engine/geometry/edge_band.h"
#include "src-pptx-com-addin/engine/markup/chart_text_markup.h"
#include "src-pptx-com-addin/engine/model/chart_context.h"
#include "src-pptx-com-addin/engine/model/series_entries.h"
#include "src-pptx-com-addin/engine/text/line_metrics.h"
#include "src-pptx-com-addin/engine/text/text_estimate.h"
#include "src-pptx-com-addin/engine/text/text_metrics.h"
#include "src-pptx-com-addin/engine/text/text_wrap.h"

namespace kg::chart {

namespace {

constexpr std::size_t kNoLineLimit = SIZE_MAX;

// A title block's lines: each line of its markup kept whole when it fits
// the available width, else wrapped at it.
std::vector<std::string> wrap_title_lines(const std::vector<std::string>& markup_lines, double width,
                                          const text::WidthCallback& width_of) {
    std::vector<std::string> lines;
    for (const std::string& line : markup_lines)
        for (std::string& piece : text::wrap_text_to_width(line, width, kNoLineLimit, width_of))
            lines.push_back(std::move(piece));
    return lines;
}

// The widest word (split at Unicode white space) of the legend's entries,
// from `start` on.
double widest_word_width(const std::vector<SeriesEntry>& entries, double start, const text::WidthCallback& width_of) {
    double widest = start;
    for (const SeriesEntry& entry : entries) {
        const std::string_view name = entry.name;
        std::size_t pos = 0, word_start = 0;
        const auto close_word = [&](std::size_t end) {
            if (end > word_start) widest = std::max(widest, width_of(name.substr(word_start, end - word_start)));
        };
        while (pos < name.size()) {
            const std::size_t start_of = pos;
            if (is_unicode_white_space(next_scalar(name, pos))) {
                close_word(start_of);
                word_start = pos;
            }
        }
        close_word(name.size());
    }
    return widest;
}

const LegendOptions& legend_of(const ChartContext& context) { return context.model.legend; }

// `legend.text.fontSize` when a positive number, else 11.
double legend_font_size(const LegendOptions& legend) {
    const std::optional<double> size = legend.font_size;
    return size && *size > 0 ? *size : 11.0;
}

std::string legend_family(const LegendOptions& legend) {
    return legend.font_family.value_or("Arial");
}

text::WidthCallback bind(const SizedWidth& measure, double size_px, std::string family) {
    return [&measure, size_px, family = std::move(family)](std::string_view text) {
        return measure(text, size_px, family);
    };
}

// round(a x g) + round(d x g) + round(l x g) of a family's ratios.
double line_height_with_gap(std::string_view family, double g) {
    const text::FontLineRatios r = text::font_line_ratios(family);
    return round_half_up(r.ascent * g) + round_half_up(r.descent * g) + round_half_up(r.line_gap * g);
}

// `fontSize` x 4/3, or 44/3 (11 pt) when it is not a number.
double block_pixel_size(const TextBlockOptions& options) {
    return options.font_size ? *options.font_size * 4 / 3 : 44.0 / 3;
}

// The widest a legend entry's line may be: half the canvas, and at least the
// 7 em a vertical legend's wrap limit never goes below. A wider line (a
// word that cannot wrap, or what a last line gathers) is shortened with
// "…": one entry wider than the canvas would squeeze the plot to nothing.
double legend_line_bound(const ChartContext& context) {
    return std::fmax(context.model.canvas_width * 0.5, legend_font_size(legend_of(context)) * 7 * 1.333);
}

std::vector<std::string> wrap_at_limit(std::string_view text, const std::optional<LegendWrapLimit>& limit,
                                       double bound, const text::WidthCallback& measure) {
    std::vector<std::string> lines;
    // A name's own line breaks start lines of their own, as the entry is
    // drawn; each such line wraps at the limit within the lines left.
    std::size_t begin = 0;
    while (begin <= text.size()) {
        std::size_t end = text.find('\n', begin);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(begin, end - begin);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        begin = end + 1;
        if (limit && measure(line) > limit->width) {
            const std::size_t left = limit->lines > lines.size() ? limit->lines - lines.size() : 1;
            for (std::string& part : text::wrap_text_to_width(line, limit->width, left, measure))
                lines.push_back(std::move(part));
        } else {
            lines.emplace_back(line);
        }
    }
    for (std::string& line : lines) line = text::shorten_to_width(line, bound, measure);
    return lines;
}

// The width a title block's lines wrap at, in pixels.
double title_wrap_width(const ChartContext& context) { return title_block_width(context) - 4; }

// The height of one of a title block's lines: the larger of its family's
// and its markup face's, at the block's pixel size g.
double title_line_height(const TextBlockOptions& block, double g, std::string_view face) {
    const std::string_view family = block.font_family ? std::string_view(*block.font_family) : std::string_view();
    return std::max(line_height_with_gap(family, g), line_height_with_gap(face, g));
}

// A shown title block's lines as it wraps them, their height, and the
// most of them it keeps.
struct TitleBlockLines {
    const TextBlockOptions* block = nullptr;
    std::vector<std::string> lines;
    double line = 0;  // one line's height, px
    double width = 0;  // the width the lines wrap at
    text::WidthCallback width_of;
    std::size_t cap = SIZE_MAX;
};

// The lines of `room` px of a block's lines: half a pixel short of a line
// still holds it.
std::size_t line_count_within(const TitleBlockLines& b, double room) {
    if (!(room < INFINITY)) return SIZE_MAX;
    if (!(b.line > 0)) return b.lines.size();
    return static_cast<std::size_t>(std::floor((std::max(room, 0.0) + 0.5) / b.line));
}

// The title, subtitle and footnote as they wrap. Blocks whose lines alone
// would take more than the canvas height leaves beside the plot at its
// least height (each with its padding) keep as many lines as that room
// holds, in block order, each at least one line and leaving each later
// block one: a long title on a small canvas would otherwise run past its
// foot. Blocks that fit keep every line.
std::array<TitleBlockLines, 3> title_blocks_wrapped(const ChartContext& context, const SizedWidth& measure) {
    const ChartModel& model = context.model;
    const std::array<const TextBlockOptions*, 3> blocks{&model.title, &model.subtitle, &model.footnote};
    std::array<TitleBlockLines, 3> out;
    double room = model.canvas_height - kMinimumPlotRoom;
    double need = 0;
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        const TextBlockOptions& block = *blocks[i];
        if (!block.shown()) continue;
        TitleBlockLines& b = out[i];
        b.block = &block;
        const double g = block_pixel_size(block);
        const std::string face = markup_font_face(*block.text);
        b.width_of = bind(measure, g, face);
        b.width = title_wrap_width(context);
        b.lines = wrap_title_lines(title_block_lines(context, block, measure), b.width, b.width_of);
        if (b.lines.empty()) b.lines.emplace_back();
        b.line = title_line_height(block, g, face);
        room -= CartesianLayoutParams{}.title_block_padding;
        need += static_cast<double>(b.lines.size()) * b.line;
    }
    if (!(need > room + 1e-9)) return out;
    for (std::size_t i = 0; i < out.size(); ++i) {
        TitleBlockLines& b = out[i];
        if (!b.block) continue;
        double later = 0;
        for (std::size_t j = i + 1; j < out.size(); ++j)
            if (out[j].block) later += out[j].line;
        b.cap = std::clamp<std::size_t>(line_count_within(b, room - later), 1, b.lines.size());
        room -= static_cast<double>(b.cap) * b.line;
    }
    return out;
}

void measure_title_block(ChartContext& context, const CartesianLayoutParams& options, const SizedWidth& measure,
                         std::string_view name) {
    ChartTextBoxes& regions = context.text_boxes;
    std::optional<Rect>& box = *regions.region(name);
    std::optional<double>& height_field = name == "title"      ? regions.title_height
                                          : name == "subtitle" ? regions.subtitle_height
                                                               : regions.footnote_height;
    const TextBlockOptions& block = name == "title"      ? context.model.title
                                    : name == "subtitle" ? context.model.subtitle
                                                         : context.model.footnote;
    if (!block.shown()) {
        box.reset();
        height_field.reset();
        return;
    }
    const std::string_view text = *block.text;
    const double g = block_pixel_size(block);
    const std::string face = markup_font_face(text);
    const text::WidthCallback width_of = bind(measure, g, face);
    // The lines the canvas holds (all of them unless the blocks alone are
    // taller than it), as they are drawn.
    std::vector<std::string> lines = wrap_title_lines(title_block_lines_within(context, block, measure, INFINITY),
                                                      title_wrap_width(context), width_of);
    if (lines.empty()) lines.emplace_back();
    double width = 0;
    for (const std::string& line : lines) width = std::max(width, width_of(line));
    const double line_height = title_line_height(block, g, face);
    const double height = static_cast<double>(lines.size()) * line_height;
    height_field = height;
    box = Rect{0, 0, width, height + options.title_block_padding};
}

}  // namespace

std::vector<std::string> title_block_lines(const ChartContext& context, const TextBlockOptions& block,
                                           const SizedWidth& measure) {
    const std::string_view text = block.text ? std::string_view(*block.text) : std::string_view();
    const text::WidthCallback width_of = bind(measure, block_pixel_size(block), markup_font_face(text));
    const double width = title_wrap_width(context);
    std::vector<std::string> lines = html_text_to_lines(text);
    for (std::string& line : lines) line = text::shorten_wide_words(line, width, width_of);
    return lines;
}

std::vector<std::string> title_block_lines_within(const ChartContext& context, const TextBlockOptions& block,
                                                  const SizedWidth& measure, double room) {
    std::vector<std::string> lines = title_block_lines(context, block, measure);
    const std::array<TitleBlockLines, 3> blocks = title_blocks_wrapped(context, measure);
    const TitleBlockLines* own = nullptr;
    for (const TitleBlockLines& b : blocks)
        if (b.block == &block) own = &b;
    if (!own) return lines;
    const std::size_t most = std::min(own->cap, line_count_within(*own, room));
    if (!(most < own->lines.size())) return lines;
    std::vector<std::string> kept(own->lines.begin(), own->lines.begin() + static_cast<std::ptrdiff_t>(most));
    if (!kept.empty()) kept.back() = text::shorten_to_width(kept.back() + "…", own->width, own->width_of);
    return kept;
}

SizedWidth host_or_estimate_width(text::TextMeasurer* measurer) {
    return [measurer](std::string_view text, double size_px, std::string_view family) {
        if (measurer)
            if (const auto width = text::measure_text_with_host(*measurer, text, size_px, family)) return *width;
        return text::estimate_text_width(text, size_px, family);
    };
}

LegendGap legend_marker_gaps(const LegendOptions& legend) {
    const double s = legend_font_size(legend);
    LegendGap gaps;
    if (const std::optional<double> marker = legend.marker_gap)
        gaps.marker = std::max(*marker, 0.0) * s * 1.333;
    else
        gaps.marker = std::max(std::floor(s * 4.5 / 11 * 2 + 0.5) * 0.5, 1.0);
    if (const std::optional<double> entry = legend.entry_gap)
        gaps.entry = s * std::max(*entry, 0.0) * 1.333;
    else
        gaps.entry = spacing_for_key(SpacingToken::LegendItemGap, s);
    return gaps;
}

std::optional<LegendWrapLimit> legend_wrap_limit(const ChartContext& context, const SizedWidth& measure) {
    const LegendOptions& legend = legend_of(context);
    const std::optional<std::string>& orientation = legend.orientation;
    if (orientation && *orientation != "vertical") return std::nullopt;
    const std::optional<double> given = legend.font_size;
    const double m = given && *given > 0 ? *given : 11.0;
    const double marker_width = context.model.scatter_series ? m : 1.3 * m;
    const double w1 = context.model.canvas_width * 0.25 - (legend_marker_gaps(legend).marker + marker_width);
    const double w2 = m * 7 * 1.333;
    const double limit = std::isnan(w1) ? w2 : std::max(w1, w2);
    const text::WidthCallback width_of = bind(measure, 1.333 * m, legend_family(legend));
    // Raised to the widest word, but never past the bound of a line.
    const double raised = widest_word_width(context.model.series_entries, limit, width_of);
    return LegendWrapLimit{std::fmin(raised, std::fmax(limit, legend_line_bound(context))), 3};
}

std::vector<std::string> wrap_legend_item(const ChartContext& context, std::string_view text,
                                          const std::optional<LegendWrapLimit>& limit, const SizedWidth& measure) {
    const LegendOptions& legend = legend_of(context);
    return wrap_at_limit(text, limit, legend_line_bound(context),
                         bind(measure, 1.333 * legend_font_size(legend), legend_family(legend)));
}

std::pair<double, double> legend_grid_size(std::span<const LegendEntrySize> entries, std::size_t columns,
                                           const LegendGridMetrics& metrics) {
    const std::size_t n = entries.size();
    if (n == 0) return {0, 0};
    columns = std::clamp<std::size_t>(columns, 1, n);
    const std::size_t rows = (n + columns - 1) / columns;
    const std::size_t used_columns = (n + rows - 1) / rows;
    std::vector<double> column_width(used_columns, 0.0), row_height(rows, 0.0);
    for (std::size_t j = 0; j < n; ++j) {
        const LegendEntrySize& entry = entries[j];
        double& w = column_width[j / rows];
        double& h = row_height[j % rows];
        w = std::max(w, entry.width + metrics.entry_extra);
        const double extra_lines = entry.lines > 1 ? static_cast<double>(entry.lines - 1) : 0.0;
        h = std::max(h, metrics.first_line + extra_lines * metrics.further_line);
    }
    double width = metrics.column_gap * static_cast<double>(used_columns - 1);
    for (double w : column_width) width += w;
    double height = metrics.row_gap * static_cast<double>(rows - 1);
    for (double h : row_height) height += h;
    return {width, height};
}

namespace {

// Each legend entry's widest line and line count, wrapped at the limit.
std::vector<LegendEntrySize> legend_item_extents(const std::vector<SeriesEntry>& names,
                                                 const std::optional<LegendWrapLimit>& limit, double bound,
                                                 const text::WidthCallback& width_of) {
    std::vector<LegendEntrySize> entries;
    for (const SeriesEntry& entry : names) {
        const std::vector<std::string> lines = wrap_at_limit(entry.name, limit, bound, width_of);
        double widest = 0;
        for (const std::string& line : lines) widest = std::max(widest, width_of(line));
        entries.push_back({widest, lines.size()});
    }
    return entries;
}

}  // namespace

namespace {

struct LegendGrid {
    std::size_t count = 0;  // entries
    std::size_t rows = 0;
    std::pair<double, double> size;
};

// The grid of `entries`: a vertical legend (`vertical`) adds columns while
// it is taller than `height_limit`, a horizontal one adds rows while it is
// wider than `width_limit`.
LegendGrid legend_grid(std::span<const LegendEntrySize> entries, const LegendGridMetrics& metrics, bool vertical,
                       double height_limit, double width_limit) {
    const std::size_t n = entries.size();
    if (n == 0) return {};
    // Neighbouring column counts often give the same number of rows, and so
    // the same grid: each grid is computed once, which keeps a legend of very
    // many entries from taking quadratic time.
    const auto rows_for = [n](std::size_t columns) { return (n + columns - 1) / columns; };
    if (vertical) {
        std::size_t columns = 1;
        std::pair<double, double> grid = legend_grid_size(entries, columns, metrics);
        while (grid.second > height_limit && columns < n) {
            const std::size_t rows = rows_for(columns);
            while (columns < n && rows_for(columns + 1) == rows) ++columns;
            if (columns < n) grid = legend_grid_size(entries, ++columns, metrics);
        }
        return {n, rows_for(columns), grid};
    }
    LegendGrid grid;
    std::size_t last_columns = 0;
    for (std::size_t rows = 1; rows <= n; ++rows) {
        const std::size_t columns = rows_for(rows);
        if (columns == last_columns) continue;
        last_columns = columns;
        grid = {n, rows_for(columns), legend_grid_size(entries, columns, metrics)};
        if (grid.size.first <= width_limit) break;
    }
    return grid;
}

}  // namespace

LegendArrangement legend_arrangement(const ChartContext& context, const SizedWidth& measure) {
    const LegendOptions& legend = legend_of(context);
    const double s = legend_font_size(legend);
    const double px = 1.333 * s;
    const LegendGap gaps = legend_marker_gaps(legend);
    const double item_gap = spacing_for_key(SpacingToken::LegendItemGap, s);
    LegendGridMetrics metrics;
    metrics.entry_extra = gaps.marker + (context.model.scatter_series ? s : 1.3 * s);
    metrics.first_line = 1.4 * s;
    metrics.further_line = px * 1.15;
    metrics.column_gap = gaps.entry;
    metrics.row_gap = std::max(gaps.entry - item_gap, 0.0);

    const std::vector<SeriesEntry>& names = context.model.series_entries;
    if (names.empty()) return {};
    const double f = largest_axis_label_font_size(context);
    const double b = f > 0 ? 2 * std::max(std::floor(f * 4 / 12 * 2 + 0.5) * 0.5, 1.0) : 8.0;

    const std::optional<LegendWrapLimit> limit = legend_wrap_limit(context, measure);
    const text::WidthCallback width_of = bind(measure, px, legend_family(legend));
    std::vector<LegendEntrySize> entries = legend_item_extents(names, limit, legend_line_bound(context), width_of);
    const std::size_t n = entries.size();
    const bool vertical = limit.has_value();
    const double canvas_width = context.model.canvas_width;
    const double canvas_height = context.model.canvas_height;
    const double height_limit = std::max(metrics.first_line, canvas_height - b);
    const double width_limit = canvas_width - b;
    const auto grid_of = [&](std::size_t count) {
        return legend_grid(std::span<const LegendEntrySize>(entries).first(count), metrics, vertical, height_limit,
                           width_limit);
    };
    // One column (one row) always stands: its entries are bounded and it fits
    // the canvas' height (width) or needs no second one.
    const auto fits = [&](const LegendGrid& grid) {
        if (vertical) return grid.rows >= grid.count || grid.size.first <= canvas_width * 0.5;
        return grid.rows <= 1 || grid.size.second <= canvas_height * 0.5;
    };
    const LegendGrid all = grid_of(n);
    if (fits(all) || n == 1) return {n, all.rows, all.size.first, all.size.second};

    // Too many entries to stand on the canvas: the most of the first ones,
    // in drawing order, whose grid fits. A single entry always does (one
    // column, one row).
    if (legend.reverse_order) std::reverse(entries.begin(), entries.end());
    std::size_t lo = 2, hi = n - 1;
    LegendGrid best = grid_of(1);
    while (lo <= hi) {
        const std::size_t mid = lo + (hi - lo) / 2;
        const LegendGrid grid = grid_of(mid);
        if (fits(grid)) {
            best = grid;
            lo = mid + 1;
        } else {
            hi = mid - 1;
        }
    }
    return {best.count, best.rows, best.size.first, best.size.second};
}

std::pair<double, double> legend_dimensions(const ChartContext& context, const SizedWidth& measure) {
    const LegendArrangement arrangement = legend_arrangement(context, measure);
    return {arrangement.width, arrangement.height};
}

void build_chart_context(ChartContext& context, const CartesianLayoutParams& options, const SizedWidth& measure) {
    ChartTextBoxes& regions = context.text_boxes;
    const auto [w, h] = legend_dimensions(context, measure);
    if (w > 0 && !legend_visible(context).empty()) {
        regions.legend_size = std::pair{w, h};
        regions.legend = Rect{0, 0, w + 2 * options.legend_padding, h + 2 * options.legend_padding};
    } else {
        regions.legend_size.reset();
        regions.legend.reset();
    }
    for (std::string_view name : {"title", "subtitle", "footnote"}) measure_title_block(context, options, measure, name);

    regions.axis_title_heights = {};
    for (Side side : kAllSides) {
        const TextBlockOptions& title = context.model.axes.sides[side].title;
        if (!title.shown()) continue;
        const double g = block_pixel_size(title);
        const std::size_t lines = std::max<std::size_t>(html_text_to_lines(*title.text).size(), 1);
        const std::string family = title.font_family.value_or("Arial");
        regions.axis_title_heights[side] = static_cast<double>(lines) * line_height_with_gap(family, g);
    }
}

void measure_chart_texts(std::span<const text::RecordedMeasurement> records, ChartTextBoxes& regions) {
    // The last qualifying record of each subject.
    std::map<std::string, const text::RecordedMeasurement*> last;
    for (const text::RecordedMeasurement& record : records) {
        const bool qualifies = (record.api == "multiline.measure" && !record.fit) || record.api == "legend.getDimensions";
        if (qualifies && record.subject) last[*record.subject] = &record;
    }
    const auto positive_height = [&](std::string_view subject) -> std::optional<double> {
        const auto it = last.find(std::string(subject));
        if (it == last.end() || !it->second->height || !(*it->second->height > 0)) return std::nullopt;
        return it->second->height;
    };

    regions.title_height = positive_height("title");
    regions.subtitle_height = positive_height("subtitle");
    regions.footnote_height = positive_height("footnote");

    regions.multiline_sizes.clear();
    for (const text::RecordedMeasurement& record : records) {
        if (record.api != "multiline.measure" || record.fit || !record.subject) continue;
        const std::string& subject = *record.subject;
        if (subject != "title" && subject != "subtitle" && subject != "footnote") continue;
        if (!record.max_width || !record.height || !(*record.height > 0)) continue;
        std::vector<std::pair<double, double>>& pairs = regions.multiline_sizes[subject];
        const double width = *record.max_width;
        if (std::none_of(pairs.begin(), pairs.end(), [&](const auto& p) { return std::fabs(p.first - width) < 0.01; }))
            pairs.emplace_back(width, *record.height);
    }

    for (Side side : kAllSides)
        if (const auto height = positive_height("axisTitle:" + std::string(side_name(side))))
            regions.axis_title_heights[side] = *height;

    regions.legend_size.reset();
    if (const auto it = last.find("legend"); it != last.end()) {
        const text::RecordedMeasurement& legend = *it->second;
        if (legend.width && legend.height && *legend.width > 0 && *legend.height > 0)
            regions.legend_size = std::pair{*legend.width, *legend.height};
    }

    constexpr std::string_view kTextBox = "textbox:";
    for (const auto& [subject, record] : last)
        if (subject.starts_with(kTextBox))
            if (const auto height = positive_height(subject))
                regions.text_box_heights[subject.substr(kTextBox.size())] = *height;

    for (const text::RecordedMeasurement& record : records) {
        if (record.api != "getBBox") continue;
        if (record.height && *record.height > 0) {
            const std::int64_t size_key =
                record.font_size ? saturating_cast<std::int64_t>(std::round(*record.font_size * 10)) : -1;
            regions.label_heights.insert_or_assign(std::pair{record.text, size_key}, *record.height);
        }
        if (record.owner && record.y)
            regions.label_boxes.insert_or_assign(std::pair{*record.owner, record.text}, *record.y);
    }
}

}  // namespace kg::chart
