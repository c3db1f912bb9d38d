/*
 * Turns the chart model's level arrows into drawable shapes in pixel coordinates, using a finished
 * layout and text metrics. Data runs one way: layout_level_arrow_shapes resolves entries into
 * records, gives each a spine offset, decides where its label stands, optionally moves the spines
 * into lanes, and only then draws. Records, offsets and labels are parallel vectors matched by
 * index, so no step may drop or reorder an item on its own. Geometry is computed as (category
 * axis, value axis) and turned into canvas x and y through level_point, which is how vertical and
 * horizontal charts share the same arithmetic. The spine held in the label, not the one in the
 * record, is where the arrow is finally drawn.
 */
#include "src-pptx-com-addin/engine/level_lines/level_arrow_layout.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <utility>

#include "base/numbers.h"
#include "src-pptx-com-addin/engine/annotations/label_box.h"
#include "src-pptx-com-addin/engine/annotations/label_lines.h"
#include "src-pptx-com-addin/engine/annotations/line_styles.h"
#include "src-pptx-com-addin/engine/level_lines/arrow_anchors.h"
#include "src-pptx-com-addin/engine/level_lines/vertical_difference_arrows.h"

namespace kg::chart {
namespace {

using annotations::AnnotationBuilder;
using annotations::AnnotationHandle;
using annotations::AnnotationShape;

constexpr double kFanOutStep = 55;
// Largest gap in px between the value spans of two neighbours in sorted order that still keeps
// them in one cluster. Spans (100, 140) and (190, 220) are 50 px apart and fan out; with the
// second at (201, 220) the gap is 61 and both stay on the position.
constexpr double kFanOutReach = 60;
// Distance between spine and label box when the label stands beside the arrow. Lane requests, the
// canvas clamp and the drawing all use it, so the space reserved matches the space drawn.
constexpr double kLevelArrowLabelGap = 10;

// An entry that passed all checks in level_arrow_records: two resolved, finite anchors and a
// finite spine. Later steps rely on this and do not test again.
struct LevelArrowRecord {
    std::string key;
    // Points into the chart reached through the annotation context, so a record must not outlive
    // that chart or survive a change to its list of level arrows.
    const LevelArrowAnnotation* entry = nullptr;  // borrowed from the chart model
    AnchorPoint first, second;
    double first_half_width = 0, second_half_width = 0;
    // Index into the vertical line positions, clamped to the last one. Stays 0 when the chart has
    // no positions, so it may only be used as a subscript after a size check.
    std::size_t position_index = 0;
    // The undisturbed place of the spine, before fan-out, the inward move or a lane shift.
    double spine = 0;
};

// Before means towards smaller category coordinates: left on a vertical chart, above on a
// horizontal one. The numbers are explicit because place_level_arrows_in_lanes casts them straight
// to VerticalLabelSide; renumbering one enum alone would switch sides there.
enum class LabelSide { Before = 0, After = 1, OnSpine = 2 };

// The placement being worked out for one arrow. Its spine moves the whole arrow, level segments
// and handle included, not just the text.
struct LevelArrowLabel {
    double spine = 0;
    // Canvas width and height on both chart orientations. Code that needs the extent along the
    // category axis must take the height on horizontal charts.
    double width = 0, height = 0;
    LabelSide side = LabelSide::OnSpine;
};

// A (category, value) position as canvas (x, y).
std::pair<double, double> level_point(double along, double across, bool horizontal) {
    return horizontal ? std::pair{across, along} : std::pair{along, across};
}

PathCommand level_move(double along, double across, bool horizontal) {
    const auto [x, y] = level_point(along, across, horizontal);
    return PathCommand::move_to(x, y);
}

PathCommand level_line(double along, double across, bool horizontal) {
    const auto [x, y] = level_point(along, across, horizontal);
    return PathCommand::line_to(x, y);
}

bool finite_point(const AnchorPoint& p) { return std::isfinite(p.along) && std::isfinite(p.across); }

// The end distance of a band part: `missing` when the band has parts but not
// that one, `no_parts` when it has none.
double band_part_end(const EdgeBand& band, const char* part, double missing, double no_parts) {
    // An empty band and a band lacking this part are different cases: level_arrow_label passes 10
    // for the first, which keeps a small margin, and 0 for the second, which lets the room run to
    // the canvas edge.
    if (band.parts.empty()) return no_parts;
    const auto it = band.entries.find(part);
    return it == band.entries.end() ? missing : it->second.end;
}

// Collects the drawable entries in model order. An entry with three usable anchors is skipped just
// like one with a single anchor, because the test is for exactly two.
std::vector<LevelArrowRecord> level_arrow_records(const AnnotationContext& context,
                                                  const VerticalLinePositions& positions) {
    std::vector<LevelArrowRecord> records;
    const ChartContext& chart = context.chart();
    for (const LevelArrowAnnotation& entry : chart.model.annotations.level_arrows) {
        std::vector<const AnnotationAnchor*> usable;
        for (const AnnotationAnchor& anchor : entry.anchor_points) {
            if (level_arrow_anchor_usable(chart, anchor)) usable.push_back(&anchor);
        }
        if (usable.size() != 2) continue;
        LevelArrowRecord record;
        // The usable anchors keep their order in the entry, and that order gives the arrow its
        // direction: it runs from the first level to the second.
        record.first = resolve_anchor_point(context, *usable[0]);
        record.second = resolve_anchor_point(context, *usable[1]);
        if (!record.first.found || !record.second.found) continue;
        if (!finite_point(record.first) || !finite_point(record.second)) continue;
        record.key = entry.key;
        record.entry = &entry;
        record.first_half_width = level_anchor_half_width(context, *usable[0]);
        record.second_half_width = level_anchor_half_width(context, *usable[1]);
        if (positions.empty()) {
            // No vertical line position to stand at: the spine stands midway
            // between the two anchors.
            record.spine = (record.first.along + record.second.along) / 2;
        } else {
            const std::size_t last = positions.size() - 1;
            // An index that is absent or too large falls back to the last position: with 4
            // positions, both a missing index and 9 give 3. This keeps the subscript below in
            // range.
            record.position_index = std::min<std::size_t>(
                lenient_anchor_index(entry.vertical_line_position_index).value_or(last), last);
            record.spine = positions[record.position_index];
        }
        if (!std::isfinite(record.spine)) continue;
        records.push_back(std::move(record));
    }
    return records;
}

// Decides whether the label fits on the spine and, if not, moves the spine to make room beside it.
// The spine passed in already includes any fan-out offset, so the room is measured from where the
// arrow really stands.
LevelArrowLabel level_arrow_label(const AnnotationContext& context, const LevelArrowRecord& record, double spine,
                                  const VerticalLinePositions& positions) {
    const ChartModel& model = context.chart().model;
    const bool horizontal = model.horizontal;
    const auto box = annotations::level_label_box_extent(*context.metrics, record.entry->style, record.first.value,
                                                         record.second.value);
    LevelArrowLabel label{spine, box.width, box.height, LabelSide::OnSpine};
    const double extent = horizontal ? box.width : box.height;
    // The label needs 6 px more than its extent along the value axis. For a box 20 px high on a
    // vertical chart, levels 26 px apart keep it on the spine and levels 25 px apart send it to
    // the side.
    if (!(std::fabs(record.first.across - record.second.across) < extent + 6)) return label;

    const ChartPaddings& paddings = context.layout->paddings;
    const double canvas = horizontal ? model.canvas_height : model.canvas_width;
    const double lo = band_part_end(horizontal ? paddings.bands.top : paddings.bands.left,
                                    horizontal ? "levelArrowTopEdge" : "levelArrowLeftEdge", 0, 10);
    const double hi = canvas - band_part_end(horizontal ? paddings.bands.bottom : paddings.bands.right,
                                             horizontal ? "levelArrowBottomEdge" : "levelArrowRightEdge", 0, 10);
    const std::size_t k = record.position_index;
    // Room on each side ends halfway to the neighbouring position, or at the band edge where there
    // is no neighbour. The k >= 1 test must come first, since k is unsigned and k - 1 would wrap
    // at 0. With no positions at all, both sides fall back to the band edges.
    const double room_lo = k >= 1 && k - 1 < positions.size() ? (positions[k - 1] + spine) / 2 : lo;
    const double room_hi = k + 1 < positions.size() ? (positions[k + 1] + spine) / 2 : hi;
    // With positions 100, 200, 300, a 400 px canvas, empty bands and the spine at 300, the room is
    // 250 to 390 and q is 35. The spine lies past the middle, so it moves to 265 and the label
    // starts at 275.
    const double q = (room_hi - room_lo) * 0.25;
    double moved = 0;
    // The arrow steps towards the canvas middle and the label takes the outer side, filling the
    // space just vacated. A spine exactly at the middle counts as the lower half.
    if (spine > canvas / 2) {
        label.side = LabelSide::After;
        moved = spine - q;
    } else {
        label.side = LabelSide::Before;
        moved = spine + q;
    }
    // The lower bound is applied last, so it wins if the room is ever inverted.
    label.spine = std::fmax(std::fmin(moved, room_hi), room_lo);
    return label;
}

// The position kind of a spine: the first or the last of the chart's
// positions, or any other.
VerticalShiftMode level_arrow_shift_mode(std::size_t index, std::size_t count) {
    // A chart with a single position yields Both: its arrow may shift either way and is not
    // clamped to the canvas afterwards.
    if (count > 1 && index == 0) return VerticalShiftMode::Smaller;
    if (count > 1 && index + 1 == count) return VerticalShiftMode::Larger;
    return VerticalShiftMode::Both;
}

// The start distance of a band part, at least 2 (2 when absent).
double band_part_start(const EdgeBand& band, const char* part) {
    // Either way the result is a finite-or-larger margin of 2 px or more, since fmax also replaces
    // a NaN start with 2.
    const auto it = band.entries.find(part);
    return std::fmax(it == band.entries.end() ? 2 : it->second.start, 2);
}

// Lane placement: each spine shifts sideways (2 px steps, up to 160 px,
// outward only at the first and last positions) until its label and band
// clear the bars, labels, the difference and CAGR arrows' labels and the
// level arrows placed before it; arrows at the first or last position then
// keep their label inside the canvas.
void place_level_arrows_in_lanes(const AnnotationContext& context, const ArrowPlacement& placement,
                                 const std::vector<LevelArrowRecord>& records, std::vector<LevelArrowLabel>& labels,
                                 const VerticalLinePositions& positions) {
    const ChartModel& model = context.chart().model;
    const bool horizontal = model.horizontal;
    const ArrowAnchorMap& map = *placement.map;
    // Horizontal charts negate the value coordinate on the way into the map, so each level handed
    // over must carry this sign. Category coordinates go in unchanged.
    const double sign = horizontal ? -1 : 1;  // the map's value coordinate

    // Label boxes the spines must avoid in addition to what the map itself holds. Arrows whose
    // geometry comes back as missing have no label and add nothing.
    std::vector<Rect> obstacles;
    for (const KeyedDifferenceRecord& d : placement.arrows.difference) {
        const LaneArrow lane = lane_arrow_of(d.record, d.offsets);
        const double lane_dy = std::isfinite(d.offsets.lane_dy) ? d.offsets.lane_dy : 0;
        const LaneArrowGeometry g = arrow_geometry_between(map, lane.spec, lane.offsets, lane_dy);
        if (g.side != kLaneArrowMissing) obstacles.push_back(g.label);
    }
    for (const KeyedCagrRecord& c : placement.arrows.cagr) {
        const SlopedArrowGeometry g = sloped_arrow_geometry(map, sloped_arrow_of(c.record));
        if (g.side != kSlopedArrowMissing) obstacles.push_back(g.label);
    }

    // Requests are in the map's own axes, with x along the category axis. Label width and height
    // therefore swap on horizontal charts, where the canvas height of the text lies along that
    // axis.
    std::vector<VerticalDifferenceArrow> requests;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const LevelArrowRecord& r = records[i];
        VerticalDifferenceArrow a;
        a.start_connector = r.first.along;
        a.end_connector = r.second.along;
        a.id = r.key;
        a.x = labels[i].spine;
        a.start_level = sign * r.first.across;
        a.end_level = sign * r.second.across;
        a.label_width = horizontal ? labels[i].height : labels[i].width;
        a.label_height = horizontal ? labels[i].width : labels[i].height;
        a.label_gap = kLevelArrowLabelGap;
        a.width = r.entry->style.line_width.value_or(1.5);
        a.label_side = static_cast<VerticalLabelSide>(labels[i].side);
        a.shift_mode = level_arrow_shift_mode(r.position_index, positions.size());
        requests.push_back(std::move(a));
    }
    const std::vector<PlacedVerticalArrow> placed = place_vertical_difference_arrows(map, requests, obstacles);

    const ChartPaddings& paddings = context.layout->paddings;
    const double canvas = horizontal ? model.canvas_height : model.canvas_width;
    for (std::size_t i = 0; i < records.size(); ++i) {
        LevelArrowLabel& label = labels[i];
        // Results are matched by key rather than by index, so nothing here depends on the order in
        // which the placement returns them. An arrow with no match or a non-finite shift keeps its
        // spine.
        for (const PlacedVerticalArrow& p : placed) {
            if (p.id != records[i].key) continue;
            if (std::isfinite(p.shift)) label.spine += p.shift;
            break;
        }
        const VerticalShiftMode kind = level_arrow_shift_mode(records[i].position_index, positions.size());
        if (kind == VerticalShiftMode::Both) continue;
        const double w = horizontal ? label.height : label.width;
        // The label's interval along the category axis, starting from the After case and
        // overwritten for the other two. It must be computed after the shift above, or the clamp
        // would test the old place.
        double start = label.spine + kLevelArrowLabelGap, end = label.spine + kLevelArrowLabelGap + w;
        if (label.side == LabelSide::Before) {
            start = label.spine - kLevelArrowLabelGap - w;
            end = label.spine - kLevelArrowLabelGap;
        } else if (label.side == LabelSide::OnSpine) {
            start = label.spine - w / 2;
            end = label.spine + w / 2;
        }
        if (kind == VerticalShiftMode::Smaller) {
            const double m = band_part_start(horizontal ? paddings.bands.top : paddings.bands.left,
                                             horizontal ? "levelArrowTopEdge" : "levelArrowLeftEdge");
            // Corrects inwards only. A label starting at -6 with a margin of 2 moves its spine by
            // +8; one already past the margin gives a negative difference, which fmax turns into
            // no move.
            label.spine += std::fmax(0, m - start);
        } else {
            const double m = band_part_start(horizontal ? paddings.bands.bottom : paddings.bands.right,
                                             horizontal ? "levelArrowBottomEdge" : "levelArrowRightEdge");
            // The mirror case at the far edge: canvas 400, margin 2 and a label ending at 405 move
            // the spine by -7.
            label.spine += std::fmin(0, (canvas - m) - end);
        }
    }
}

// Builds all elements of one arrow at the final spine. The map may be null, in which case the
// level segments are drawn uncut.
AnnotationShape draw_level_arrow(const AnnotationContext& context, const LevelArrowRecord& record,
                                 const LevelArrowLabel& label, const VerticalLinePositions& positions,
                                 const ArrowAnchorMap* map) {
    const ChartContext& chart = context.chart();
    const bool horizontal = chart.model.horizontal;
    AnnotationBuilder builder = annotations::new_annotation_builder(chart, record.key, record.entry->style);
    const double lw = builder.line_width;
    const double spine = label.spine;

    const auto level = [&](const char* name, const AnchorPoint& anchor, double half_width) {
        // Written as a negated comparison so that a NaN distance also skips the segment.
        if (!(std::fabs(spine - anchor.along) >= 2)) return;
        const double toward = spine > anchor.along ? 1 : -1;
        // The visible segment starts at the bar's edge on the side facing the spine, while the
        // spare path set next runs from the anchor's centre. The drawing call must come first
        // because set_level_segment_points looks for the element it created.
        draw_level_segment(builder, name, anchor.along + toward * half_width, spine, anchor.across, lw, horizontal, map);
        set_level_segment_points(builder, name, anchor.along, spine, anchor.across, horizontal);
        const auto [x0, y0] = level_point(anchor.along, anchor.across, horizontal);
        const auto [x1, y1] = level_point(spine, anchor.across, horizontal);
        // Bounds cover the full stretch from anchor centre to spine, including parts that lie
        // under the bar or are cut out around labels.
        builder.bounds.widen(std::fmin(x0, x1), std::fmin(y0, y1), std::fmax(x0, x1), std::fmax(y0, y1));
    };
    level("level1", record.first, record.first_half_width);
    level("level2", record.second, record.second_half_width);

    const double first = record.first.across, second = record.second.across;
    const double head = annotations::arrow_head_length(lw);
    // The shaft ends where the head's base begins, one inset short of the second level, so only
    // the tip touches that level. For a line width of 1.5 and a head length of 10, inset is (0.6 +
    // 6) * 1.18 = 7.788 and half the base is 5.1625.
    const double inset = (0.4 * lw + 0.6 * head) * 1.18;
    const double half = (0.5 * lw + 0.8 * head) * 1.18 * 0.5;
    // Direction of travel along the value axis. Equal levels count as -1, so the head still has a
    // definite orientation, pointing towards smaller coordinates.
    const double s = first < second ? 1 : -1;
    std::optional<std::vector<double>> dash;
    if (auto pattern = annotations::dash_pattern_for_line_style(record.entry->style.line_style.value_or("solid"))) {
        // The shaft is stroked at lw * 1.3, so dividing the pattern by 1.3 keeps pattern times
        // stroke width equal to the style's pattern times lw.
        for (double& d : *pattern) d /= 1.3;
        dash = std::move(pattern);
    }
    annotations::add_annotation_path(builder, "line",
                                     {level_move(spine, first, horizontal), level_line(spine, second - s * inset, horizontal)},
                                     lw * 1.3, std::move(dash), false);
    annotations::add_annotation_path(builder, "head",
                                     {level_move(spine, second, horizontal),
                                      level_line(spine - half, second - s * inset, horizontal),
                                      level_line(spine + half, second - s * inset, horizontal), PathCommand::close()},
                                     0, std::nullopt, true);

    std::vector<annotations::LabelLine> lines =
        annotations::level_label_lines(*context.metrics, record.entry->style, record.first.value, record.second.value);
    const double middle = (first + second) / 2;
    double centre = middle;
    // On a horizontal chart the category axis is canvas y, so a label beside the spine is offset
    // vertically by the gap plus half its height. On a vertical chart the offset goes into
    // anchor_x and the text anchor instead, and the box grows away from the spine.
    if (horizontal) {
        centre = label.side == LabelSide::Before  ? spine - kLevelArrowLabelGap - label.height / 2
                 : label.side == LabelSide::After ? spine + kLevelArrowLabelGap + label.height / 2
                                                  : spine;
    }
    // The lines arrive with relative y centres; adding the offset to each keeps their spacing.
    for (auto& line : lines) line.centre_y += centre;
    double anchor_x = middle;
    std::string_view text_anchor = "middle";
    if (!horizontal) {
        anchor_x = label.side == LabelSide::Before ? spine - kLevelArrowLabelGap : label.side == LabelSide::After ? spine + kLevelArrowLabelGap : spine;
        text_anchor = label.side == LabelSide::Before ? "end" : label.side == LabelSide::After ? "start" : "middle";
    }
    const Rect box = annotations::add_label_box(builder, lines, anchor_x, text_anchor, annotations::label_shape(record.entry->style));
    if (label.side != LabelSide::OnSpine && !lines.empty()) {
        const bool before = label.side == LabelSide::Before;
        const auto [sx, sy] = level_point(spine, middle, horizontal);
        // The connector ends at the box side nearest the spine: the bottom or right side for a
        // label before it, the top or left side for one after it. It uses the box returned by
        // add_label_box, so it has to follow that call.
        const double edge = horizontal ? (before ? box.bottom() : box.y) : (before ? box.right() : box.x);
        const PathCommand to = horizontal ? PathCommand::line_to(sx, edge) : PathCommand::line_to(edge, sy);
        annotations::add_annotation_path(builder, "connector", {PathCommand::move_to(sx, sy), to}, lw * 0.7,
                                         std::vector<double>{30.0 / 7, 20.0 / 7}, false);
    }
    AnnotationShape shape = annotations::finish_annotation(std::move(builder));
    // The handles get the moved spine but the record's original position index, so a fan-out or
    // lane shift changes where the handle sits and not which position it stands for.
    shape.handles = level_arrow_handles(*context.layout, *record.entry, record.first, record.second, spine,
                                        record.position_index, positions);
    return shape;
}

}  // namespace

double level_anchor_half_width(const AnnotationContext& context, const AnnotationAnchor& anchor) {
    if (anchor.on_level_line) return 0;
    const ChartModel& model = context.chart().model;
    const std::string_view type = model.chart_type;
    // A line chart has points, no bars: its segments start at the point.
    if (type == "line") return 0;
    // Clustered combo charts skip the line-series test, so there even an anchor on a line series
    // gets the half width of a bar slot.
    const bool keeps_bar_width = type == "combo" && model.stacking_mode == StackingMode::Clustered;
    if (!keeps_bar_width && model.line_series) {
        if (const auto series = lenient_anchor_index(anchor.series_index)) {
            if (*series < model.line_series->is_line.size() && model.line_series->is_line[*series]) return 0;
        }
    }
    const auto column = lenient_anchor_index(anchor.column_index);
    const bool mekko = type == "mekko" || type == "barMekko";
    if (!column || !mekko) {
        if (model.stacking_mode == StackingMode::Clustered) {
            // The bar width is shared by the visible series: 60 px and 3 series give slots of 20
            // px and a half width of 10. Counting at least one series avoids a division by zero.
            const auto visible = next_visible_series(context.chart(), 0, model.series_count()).size();
            return context.bar_width / static_cast<double>(std::max<std::size_t>(visible, 1)) * 0.5;
        }
        return context.bar_width * 0.5;
    }
    // Mekko columns have individual widths; a column index beyond the table yields 0, so the
    // segment starts at the anchor's centre.
    return *column < context.span_widths.size() ? context.span_widths[*column] * 0.5 : 0;
}

// An absent column becomes 0, whereas absent series and position indexes stay absent. A level-line
// anchor returns early and leaves column and series at their defaults.
annotations::LevelAnchorId level_anchor_id(const AnnotationAnchor& anchor) {
    annotations::LevelAnchorId id;
    if (anchor.on_level_line) {
        id.level_line = true;
        id.line_id = anchor.line_id.value_or("");
        id.position_index = lenient_anchor_index(anchor.position_index);
        return id;
    }
    id.column_index = lenient_anchor_index(anchor.column_index).value_or(0);
    id.series_index = lenient_anchor_index(anchor.series_index);
    return id;
}

void draw_level_segment(AnnotationBuilder& builder, std::string_view name, double from, double to, double level,
                        double lw, bool horizontal, const ArrowAnchorMap* map) {
    const auto piece = [&](std::string_view piece_name, double a, double b) {
        annotations::add_annotation_path(builder, piece_name, {level_move(a, level, horizontal), level_line(b, level, horizontal)},
                                         lw * 0.7, std::vector<double>{40.0 / 7, 30.0 / 7}, false);
    };
    if (!map) {
        piece(name, from, to);
        return;
    }
    // The stretches clear of the placed labels, walked from `from` to `to`;
    // the map's value coordinate is negated on horizontal charts.
    std::vector<std::pair<double, double>> pieces = free_line_segments(*map, from, to, horizontal ? -level : level);
    // Pieces are handled as ascending intervals, so a leftward segment needs both the list and
    // each pair turned round. From 300 to 100, pieces (100, 150) and (200, 300) become (300, 200)
    // and (150, 100).
    if (from > to) {
        std::reverse(pieces.begin(), pieces.end());
        for (auto& [a, b] : pieces) std::swap(a, b);
    }
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        // The piece nearest the anchor keeps the plain name, which is the one
        // set_level_segment_points searches for. If no stretch is clear, nothing is drawn and no
        // spare path is set.
        const std::string piece_name = i == 0 ? std::string(name) : std::string(name) + "-" + std::to_string(i);
        piece(piece_name, pieces[i].first, pieces[i].second);
    }
}

void set_level_segment_points(AnnotationBuilder& builder, std::string_view name, double from, double to, double level,
                              bool horizontal) {
    const std::string id = "annotation-" + builder.key + "-" + std::string(name);
    for (DrawElement& element : builder.elements) {
        if (element.id != id) continue;
        element.spare_path = std::vector<PathCommand>{level_move(from, level, horizontal), level_line(to, level, horizontal)};
        return;
    }
}

std::vector<AnnotationHandle> level_arrow_handles(const ChartLayout& layout, const LevelArrowAnnotation& entry,
                                                  const AnchorPoint& first, const AnchorPoint& second, double spine,
                                                  std::size_t position_index, const std::vector<double>& positions) {
    const bool horizontal = layout.context.model.horizontal;
    const std::vector<AnnotationAnchor>& points = entry.anchor_points;
    std::vector<AnnotationHandle> handles;
    const auto anchor_handle = [&](std::size_t index, const AnchorPoint& point, bool is_first) {
        const AnnotationAnchor raw = index < points.size() ? points[index] : AnnotationAnchor{};
        const auto [x, y] = level_point(point.along, point.across, horizontal);
        handles.push_back({annotations::LevelArrowAnchorHandle{level_anchor_id(raw), is_first}, x, y});
    };
    anchor_handle(0, first, true);
    anchor_handle(1, second, false);
    const double canvas = horizontal ? layout.context.model.canvas_width : layout.context.model.canvas_height;
    const double low = std::fmin(first.across, second.across), high = std::fmax(first.across, second.across);
    double across = (first.across + second.across) / 2;
    // The spine handle prefers a spot 12 px beyond the lower coordinate, then 12 px beyond the
    // higher one, each at least 15 px inside the canvas; failing both, it stays midway. With
    // levels at 20 and 180 on a 400 px canvas, 8 is too near the edge, so it goes to 192.
    if (low - 12 >= 15) {
        across = low - 12;
    } else if (high + 12 <= canvas - 15) {
        across = high + 12;
    }
    const auto [x, y] = level_point(spine, across, horizontal);
    handles.push_back({annotations::LevelArrowSpineHandle{positions, position_index}, x, y});
    return handles;
}

// Both vectors are indexed together, so value_spans needs an entry for each spine. Arrows without
// a close neighbour keep offset 0.
std::vector<double> level_arrow_fan_out(const std::vector<double>& spines,
                                        const std::vector<std::pair<double, double>>& value_spans) {
    std::vector<double> offsets(spines.size(), 0);
    std::map<double, std::vector<std::size_t>, TotalOrderLess> groups;
    // Rounding to whole pixels groups spines that differ only by fractions: 119.6 and 120.4 both
    // land in group 120.
    for (std::size_t i = 0; i < spines.size(); ++i) groups[std::floor(spines[i] + 0.5)].push_back(i);
    for (auto& [place, members] : groups) {
        if (members.size() < 2) continue;
        const auto middle = [&](std::size_t i) { return (value_spans[i].first + value_spans[i].second) / 2; };
        std::stable_sort(members.begin(), members.end(),
                         [&](std::size_t a, std::size_t b) { return total_order_less(middle(a), middle(b)); });
        std::vector<std::vector<std::size_t>> clusters{{members[0]}};
        for (std::size_t j = 1; j < members.size(); ++j) {
            const auto& previous = value_spans[members[j - 1]];
            const auto& span = value_spans[members[j]];
            // Each span is compared only with the one before it in order of middles, so clusters
            // can chain: two distant arrows may share a cluster through one between them.
            if (span.first > previous.second + kFanOutReach || span.second < previous.first - kFanOutReach) {
                clusters.emplace_back();
            }
            clusters.back().push_back(members[j]);
        }
        for (const auto& cluster : clusters) {
            const double n = static_cast<double>(cluster.size());
            if (cluster.size() < 2) continue;
            for (std::size_t j = 0; j < cluster.size(); ++j) {
                // Offsets are symmetric about the position and follow the sorted order: two arrows
                // get -27.5 and 27.5, three get -55, 0 and 55.
                offsets[cluster[j]] = kFanOutStep * static_cast<double>(j) - (n - 1) * kFanOutStep * 0.5;
            }
        }
    }
    return offsets;
}

std::vector<AnnotationShape> layout_level_arrow_shapes(const AnnotationContext& context,
                                                      const ArrowPlacement* placement) {
    std::vector<AnnotationShape> shapes;
    if (context.layout == nullptr || context.metrics == nullptr) return shapes;
    const VerticalLinePositions positions = chart_vertical_line_positions(context);
    const std::vector<LevelArrowRecord> records = level_arrow_records(context, positions);
    const bool lanes = placement && placement->map && placement->map->lanes;
    // Offsets stay zero when lanes are used, since the lane search then does the separating;
    // fanning out as well would shift the spines twice.
    std::vector<double> offsets(records.size(), 0);
    if (!lanes) {
        std::vector<double> spines;
        std::vector<std::pair<double, double>> spans;
        for (const LevelArrowRecord& r : records) {
            spines.push_back(r.spine);
            spans.emplace_back(std::fmin(r.first.across, r.second.across), std::fmax(r.first.across, r.second.across));
        }
        offsets = level_arrow_fan_out(spines, spans);
    }
    std::vector<LevelArrowLabel> labels;
    labels.reserve(records.size());
    for (std::size_t i = 0; i < records.size(); ++i)
        labels.push_back(level_arrow_label(context, records[i], records[i].spine + offsets[i], positions));
    // Lane placement needs the size and side of every label, so it runs after all labels are
    // decided and before any arrow is drawn.
    if (lanes) place_level_arrows_in_lanes(context, *placement, records, labels, positions);
    const ArrowAnchorMap* map = placement ? placement->map : nullptr;
    for (std::size_t i = 0; i < records.size(); ++i)
        shapes.push_back(draw_level_arrow(context, records[i], labels[i], positions, map));
    return shapes;
}

}  // namespace kg::chart
