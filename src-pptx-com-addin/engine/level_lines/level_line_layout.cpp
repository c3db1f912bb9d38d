/*
 * Turns the level lines into drawable shapes in two passes. The first places every line and drops
 * those outside the plot band, then spreads all labels together, since a label's shift depends on
 * the others in its group. The second pass emits the line shape and, if visible, the label shape
 * for each placed line. The placed lines, groups and shifts run in parallel by index, so nothing
 * may be removed or reordered between the passes.
 */
#include "src-pptx-com-addin/engine/level_lines/level_line_layout.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "base/number_text.h"
#include "base/unicode_text.h"
#include "src-pptx-com-addin/engine/axis_labels/label_extents.h"
#include "src-pptx-com-addin/engine/level_lines/level_line_entries.h"
#include "src-pptx-com-addin/engine/level_lines/level_line_label_spread.h"
#include "src-pptx-com-addin/engine/level_lines/level_line_placement.h"
#include "src-pptx-com-addin/engine/style/color.h"

namespace kg::chart {
namespace {

using annotations::AnnotationBuilder;
using annotations::AnnotationShape;

constexpr double kDefaultLevelLineWidth = 1.5;  // px
// The edge-space measurement counts the same box: 3 px twice as 6, 1.5 px twice as 3, and the 1 px
// outline. A change here needs the matching change there, or the kept room no longer fits the
// label.
constexpr double kLevelLabelPadX = 3;     // px each side of the text
constexpr double kLevelLabelPadY = 1.5;   // px above and below
constexpr double kLevelLabelOutline = 1;  // px
constexpr double kLevelLabelRadius = 3;   // px
// Where an edge label stands when the bands keep no room for it.
constexpr double kLevelLabelEdgeInset = 2;        // vertical charts, from the canvas edge
constexpr double kLevelLabelBandInset = 8;        // horizontal charts, inside the band

// The middle of a band part with an amount above 0, measured from that
// band's canvas edge; none without it.
std::optional<double> part_middle(const EdgeBand& band, std::string_view name) {
    const BandSpan* span = band_span(band, name);
    // The negated comparison also turns away a NaN size.
    if (!span || !(span->size > 0)) return std::nullopt;
    return (span->start + span->end) / 2;
}

// The label's centre along the category axis.
double label_along(const ChartLayout& layout, const PlacedLevelLine& line, const VerticalLinePositions& slots,
                   double extent_start, double extent_end) {
    const ChartModel& model = layout.context.model;
    const ChartPaddings& p = layout.paddings;
    if (!line.slot.is_edge()) {
        // A slot past the end reads as 0, as it does when the label groups are formed, and the
        // clamp below then brings it to the plot's start if that lies further in.
        const double position = line.slot.index < slots.size() ? slots[line.slot.index] : 0;
        // A NaN position ends up at the extent's start, because fmax passes over it.
        return std::fmin(std::fmax(position, extent_start), extent_end);
    }
    if (!model.horizontal) {
        if (line.slot.at_end) {
            // Band spans on this side are measured from the right canvas edge, hence the
            // subtraction: a part from 20 to 60 on an 800 px canvas centres the label at 760.
            if (auto middle = part_middle(p.bands.right, "levelLineRightEdge")) return model.canvas_width - *middle;
            // With no room kept, the label moves to the last slot position; the canvas inset
            // serves only when there are no slots.
            return slots.empty() ? model.canvas_width - kLevelLabelEdgeInset : slots.back();
        }
        if (auto middle = part_middle(p.bands.left, "levelLineLeftEdge")) return *middle;
        return slots.empty() ? kLevelLabelEdgeInset : slots.front();
    }
    if (line.slot.at_end) {
        if (auto middle = part_middle(p.bands.bottom, "levelLineBottomEdge")) return model.canvas_height - *middle;
        // Here the fallback lies within the plot: on a 400 px high canvas with a bottom band of
        // 50, the label centres at 342.
        return model.canvas_height - p.bands.bottom.total - kLevelLabelBandInset;
    }
    if (auto middle = part_middle(p.bands.top, "levelLineTopEdge")) return *middle;
    return p.bands.top.total + kLevelLabelBandInset;
}

AnnotationBuilder level_line_builder(std::string key, const std::string& family,
                                     const std::optional<PaletteColor>& colour, double width) {
    // Line and label shapes start from the same settings, so the label's builder carries the
    // line's colour and width too.
    AnnotationBuilder builder;
    builder.key = std::move(key);
    builder.font_family = family;
    builder.line_colour = colour;
    builder.line_width = width;
    return builder;
}

}  // namespace

std::optional<std::vector<double>> level_line_dashes(std::optional<std::string_view> text, double width) {
    if (!text || !(width > 0)) return std::nullopt;
    std::vector<double> dashes;
    bool any_positive = false;
    std::size_t begin = 0;
    const std::string_view all = *text;
    // The loop runs one step past the last character so that the final piece is closed as well.
    // "4, 2" is cut into "4", an empty piece and "2".
    for (std::size_t i = 0; i <= all.size(); ++i) {
        if (i < all.size() && all[i] != ',' && all[i] != ' ') continue;
        const auto value = parse_double(trim_unicode_space(all.substr(begin, i - begin)));
        begin = i + 1;
        if (!value || !std::isfinite(*value)) continue;
        dashes.push_back(*value);
        // Zero and negative lengths stay in the list; one positive length is enough to keep the
        // pattern, so "0,4" is kept and "0,0" gives none.
        any_positive |= *value > 0;
    }
    if (!any_positive) return std::nullopt;
    // Lengths become multiples of the line width: "6,3" at width 1.5 gives 4 and 2.
    for (double& d : dashes) d /= width;
    return dashes;
}

std::vector<AnnotationShape> layout_level_lines(const ChartLayout& layout, const text::TextMetrics& metrics) {
    std::vector<AnnotationShape> shapes;
    const ChartContext& context = layout.context;
    const ChartModel& model = context.model;
    const std::vector<LevelLineOptions>& lines = model.annotations.level_lines;
    if (lines.empty()) return shapes;

    std::vector<PlacedLevelLine> placed;
    // The entries are taken by reference because each placed line keeps a pointer to its entry,
    // which the second pass reads.
    for (const LevelLineOptions& entry : lines)
        if (auto line = place_level_line(layout, entry)) placed.push_back(*line);
    if (placed.empty()) return shapes;

    const VerticalLinePositions slots = level_line_span(layout);
    std::vector<std::pair<double, LevelLabelGroup>> groups;
    groups.reserve(placed.size());
    // Hidden labels take part in the spreading as well, so hiding one does not move its
    // neighbours.
    for (const PlacedLevelLine& line : placed) groups.push_back(level_line_label_group(line, slots));
    const LevelLabelSpacing spacing = level_label_spacing(model.horizontal);
    const std::vector<double> shifts = spread_level_line_labels(groups, spacing.step, spacing.minimum_gap);

    const ChartPaddings& p = layout.paddings;
    for (std::size_t i = 0; i < placed.size(); ++i) {
        const PlacedLevelLine& line = placed[i];
        const LevelLineOptions& entry = *line.line;
        const auto [font_size, family] = level_line_label_font(context, entry);
        const auto colour = match_palette_color(entry.color.value_or("#000000"));
        const double width = entry.width.value_or(kDefaultLevelLineWidth);

        double extent_start = model.horizontal ? p.bands.top.total : p.bands.left.total;
        double extent_end =
            model.horizontal ? model.canvas_height - p.bands.bottom.total : model.canvas_width - p.bands.right.total;
        // The label is positioned against the plain plot extents, so this must run before they are
        // stretched below.
        const double along = label_along(layout, line, slots, extent_start, extent_end);
        if (line.slot.is_edge()) {
            // The line is stretched to the label's centre but never shortened: a label that stands
            // inside the plot leaves the line at full length.
            if (line.slot.at_end) extent_end = std::fmax(extent_end, along);
            else extent_start = std::fmin(extent_start, along);
        }

        const std::string& key = entry.key;
        AnnotationBuilder line_builder = level_line_builder("hll-line-" + key, family, colour, width);
        const bool h = model.horizontal;
        // Horizontal charts swap the axes: the value pixel becomes x and the line runs from top to
        // bottom.
        const double x0 = h ? line.pixel : extent_start, y0 = h ? extent_start : line.pixel;
        const double x1 = h ? line.pixel : extent_end, y1 = h ? extent_end : line.pixel;
        if (width > 0) {
            annotations::add_annotation_path(line_builder, "line",
                                             {PathCommand::move_to(x0, y0), PathCommand::line_to(x1, y1)}, width,
                                             level_line_dashes(entry.dash_array, width), false);
        } else {
            // With no path to draw, the bounds are still widened to both end points, so the shape
            // keeps the extent of the line.
            line_builder.bounds.widen(x0, y0, x0, y0);
            line_builder.bounds.widen(x1, y1, x1, y1);
        }
        shapes.push_back(annotations::finish_annotation(std::move(line_builder)));

        if (!entry.label_visible) continue;
        // Only the label takes the shift; the line stays at the pixel of its value.
        const double across = line.pixel + shifts[i];
        const double cx = h ? across : along, cy = h ? along : across;
        const std::string text = level_line_label_text(context, entry, line.value,
                                                       settled_secondary_scale_for_line(layout, entry) != nullptr);
        const double size_px = font_size * 1.333;
        const double text_w = metrics.measure_width(text, size_px, family);
        // The height is looked up for the label's own text here, not for "0" as when the room was
        // measured.
        const double text_h =
            recorded_label_height(context.text_boxes, text, size_px).value_or(std::round(size_px * 1.07));
        // The text box is centred on the label point and the outer box grows from it: a text of 30
        // x 14 px gets a box of 36 x 17 px.
        const double tx0 = cx - text_w / 2, ty0 = cy - text_h / 2, tx1 = cx + text_w / 2, ty1 = cy + text_h / 2;
        const double bx0 = tx0 - kLevelLabelPadX, by0 = ty0 - kLevelLabelPadY;
        const double bx1 = tx1 + kLevelLabelPadX, by1 = ty1 + kLevelLabelPadY;

        AnnotationBuilder label_builder = level_line_builder("hll-label-" + key, family, colour, width);
        // The bounds cover the padded box even when no background is drawn.
        label_builder.bounds.widen(bx0, by0, bx1, by1);
        if (entry.label_background) {
            DrawElement pill = annotations::new_annotation_element(label_builder, "pill", bx0, by0, bx1, by1);
            pill.fill = match_palette_color("#FFFFFF");
            pill.stroke = colour;
            pill.stroke_width = kLevelLabelOutline * kPointsPerPixel;
            pill.corner_radius = kLevelLabelRadius * kPointsPerPixel;
            // The box enters the list ahead of the text, so drawing in list order leaves the text
            // on top.
            label_builder.elements.push_back(std::move(pill));
        }
        DrawElement label = annotations::new_annotation_element(label_builder, "text", tx0, ty0, tx1, ty1);
        TextStyle style;
        // The font size is stored in points, unlike the pixel size used for measuring.
        style.font_size = font_size;
        style.text = text;
        style.font_family = family;
        std::optional<std::string> font_colour;
        if (entry.label_font_color) font_colour = normalize_color(*entry.label_font_color);
        // A missing colour, or one that normalizes to an empty text, becomes black.
        style.font_color = font_colour && !font_colour->empty() ? *font_colour : std::string("#000000");
        style.align = "center";
        label.text = std::move(style);
        label_builder.elements.push_back(std::move(label));
        shapes.push_back(annotations::finish_annotation(std::move(label_builder)));
    }
    return shapes;
}

}  // namespace kg::chart
