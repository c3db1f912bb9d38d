/*
 * Builds the seed's elements as one flat list, in pixels inside the helpers and in points once
 * seed_element has converted them. build_seed_drawing sets up the text metrics, takes or computes
 * the element frames, and then runs the append helpers in a fixed order over the same
 * ChartDrawing. Later steps read what earlier ones appended: the leadlines are laid out against
 * the elements already listed, and the label width tables are collected from the axis label
 * elements among them. The padding summaries at the end come from the layout alone.
 */
#include "src-pptx-com-addin/engine/seed/seed_drawing.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "src-pptx-com-addin/engine/arrows/annotation_layout.h"
#include "src-pptx-com-addin/engine/category/bar_rects.h"
#include "src-pptx-com-addin/engine/details/chart_details.h"
#include "src-pptx-com-addin/engine/direct_labels/direct_label_elements.h"
#include "src-pptx-com-addin/engine/layout/cartesian_layout.h"
#include "src-pptx-com-addin/engine/layout/element_frames.h"
#include "src-pptx-com-addin/engine/leadlines/layout_leadlines.h"
#include "src-pptx-com-addin/engine/markup/chart_text_markup.h"
#include "src-pptx-com-addin/engine/model/chart_context.h"
#include "src-pptx-com-addin/engine/model/waterfall_columns.h"
#include "src-pptx-com-addin/engine/style/color.h"
#include "src-pptx-com-addin/engine/waterfall/waterfall_connectors.h"

namespace kg::chart {

namespace {

// Given by number, the 4 that the header's table lists for label groups. The groups get no text,
// so axis_label_group_texts, which asks for the AxisLabel kind and a text, does not collect them.
constexpr auto kAxisLabelGroupKind = static_cast<ElementKind>(4);

// The one place where the helpers here turn pixels into points: callers pass pixel boxes and must
// not scale them first. A box 100 px wide leaves as 75 points. Fields not set here keep their
// defaults, so a caller adds key, side, text or visibility itself.
DrawElement seed_element(std::string id, ElementKind kind, double x, double y, double width, double height) {
    DrawElement e;
    e.id = std::move(id);
    e.kind = kind;
    e.x = x * kPointsPerPixel;
    e.y = y * kPointsPerPixel;
    e.width = width * kPointsPerPixel;
    e.height = height * kPointsPerPixel;
    return e;
}

// Sets the text alone; the rest of the style stays at its defaults.
TextStyle seed_text(std::string text) {
    TextStyle style;
    style.text = std::move(text);
    return style;
}

// Null for every kind other than the three titles, which is how append_title_blocks tells a block
// that carries text from one that is only a frame. The pointer refers into the model and lives as
// long as it does.
const TextBlockOptions* title_block_options(const ChartModel& model, ElementKind kind) {
    if (kind == ElementKind::Title) return &model.title;
    if (kind == ElementKind::Subtitle) return &model.subtitle;
    if (kind == ElementKind::Footnote) return &model.footnote;
    return nullptr;
}

void append_title_blocks(ChartDrawing& drawing, const ChartModel& model, const ElementFrames& frames) {
    for (const auto& [id, box] : frames.blocks) {
        // An id that is none of the three titles, such as "legend", keeps the general Block kind
        // and gets no text.
        ElementKind kind = ElementKind::Block;
        if (id == "title") kind = ElementKind::Title;
        else if (id == "subtitle") kind = ElementKind::Subtitle;
        else if (id == "footnote") kind = ElementKind::Footnote;
        DrawElement e = seed_element(id, kind, box.x, box.y, box.width, box.height);
        if (const TextBlockOptions* block = title_block_options(model, kind)) {
            // A title block without a text in the model still gets a text style, holding an empty
            // string, so title elements always have one. Markup is reduced to plain text first.
            const std::optional<std::string>& text = block->text;
            e.text = seed_text(text ? html_to_plain_text(*text) : std::string());
        }
        drawing.elements.push_back(std::move(e));
    }
}

void append_text_boxes(ChartDrawing& drawing, const ChartLayout& layout) {
    for (const FreeTextBox& box :
         next_visible_text_item(layout.context.model.free_text_boxes, layout.context, layout.plot_frame())) {
        // The box is moved out by 4 px and widened by 8, so the margin is equal on both sides: x
        // 20, width 100 becomes x 16, width 108, before the change to points.
        DrawElement e = seed_element("textbox:" + box.id, ElementKind::TextBox, box.box.x - 4, box.box.y - 4,
                                     box.box.width + 8, box.box.height + 8);
        e.key = box.id;
        std::string joined;
        // The lines are joined with nothing between them, so the element's text does not show
        // where the box wrapped.
        for (const std::string& line : box.lines) joined += line;
        e.text = seed_text(std::move(joined));
        drawing.elements.push_back(std::move(e));
    }
}

void append_axis_label_groups(ChartDrawing& drawing, const ElementFrames& frames) {
    for (const auto& [id, box] : frames.axis_label_groups) {
        DrawElement e = seed_element(id, kAxisLabelGroupKind, box.x, box.y, box.width, box.height);
        // Bottom is the fallback: any id other than the three tested is given that side.
        e.side = id == "axis:top"     ? Side::Top
                 : id == "axis:left"  ? Side::Left
                 : id == "axis:right" ? Side::Right
                                      : Side::Bottom;
        drawing.elements.push_back(std::move(e));
    }
}

void append_size_key_frame(ChartDrawing& drawing, const ChartLayout& layout, const ElementFrames& frames) {
    const std::optional<Rect>& key = frames.size_key;
    // No size key in the frames, no element.
    if (!key) return;
    const double cw = layout.context.model.canvas_width;
    const double ch = layout.context.model.canvas_height;
    // The four edges are widened and held inside the canvas separately, and the size is taken from
    // the results. A key at x 2, width 40 on a wide canvas gives left 0 and right 47, so a width
    // of 47 and not 50; widening x and width directly would keep the part cut off at the left.
    const double left = std::fmax(key->x - 5, 0.0);
    const double top = std::fmax(key->y - 5, 0.0);
    const double right = std::fmin(key->x + key->width + 5, cw);
    const double bottom = std::fmin(key->y + key->height + 5, ch);
    DrawElement e = seed_element("sizeKey", ElementKind::Other, left, top, right - left, bottom - top);
    e.key = "sizeKey";
    drawing.elements.push_back(std::move(e));
}

// Turns each bar rectangle into a segment element. The rectangles are keyed by category and
// series, and a waterfall's totals share the map under the reserved series TOTAL_BAR_SERIES.
void append_bars(ChartDrawing& drawing, const ChartLayout& layout) {
    const ChartModel& model = layout.context.model;
    const bool waterfall = model.stacking_mode == StackingMode::Waterfall;
    // On these charts the segments are still listed, only marked as not visible, so a reader of
    // the list finds them by id all the same.
    const bool never_shown = model.is_area || model.pie_like;
    const auto bars = layout_bar_rects(layout.context, layout.value_scale, layout.plot_frame());
    drawing.elements.reserve(drawing.elements.size() + bars.size());
    for (const auto& [key, box] : bars) {
        const auto [category, series] = key;
        std::optional<std::string> fill;
        // Must come before the ordinary case: the reserved series is a marker and not an index, so
        // it may not reach the id, the series field or the colour lookup by series. A total is
        // found by its key, "seg:2:total" for category 2, and gets no category or series number.
        if (series == TOTAL_BAR_SERIES) {
            const std::string id = "seg:" + std::to_string(category) + ":total";
            DrawElement e = seed_element(id, ElementKind::Segment, box.x, box.y, box.width, box.height);
            e.key = id;
            e.fill = match_palette_color(waterfall_bar_color(model.waterfall_colors, category));
            drawing.elements.push_back(std::move(e));
            continue;
        }
        DrawElement e = seed_element("seg:" + std::to_string(category) + ":" + std::to_string(series), ElementKind::Segment,
                              box.x, box.y, box.width, box.height);
        // The indices are wider than the element's fields. Clamping makes an oversized one
        // UINT32_MAX, where a bare cast would wrap it onto a small index belonging to another bar.
        e.category = static_cast<std::uint32_t>(std::min<std::uint64_t>(category, UINT32_MAX));
        e.series = static_cast<std::uint32_t>(std::min<std::uint64_t>(series, UINT32_MAX));
        // A bar without width or height stays in the list as hidden, so its id still exists for
        // that category and series.
        e.visible = box.width > 0 && box.height > 0 && !never_shown ? 1 : 0;
        // A waterfall takes its segment colours from its own colour settings and the legend; other
        // charts use the series fill.
        const std::string color = waterfall ? waterfall_segment_color(model.waterfall_colors, model.legend, category, series)
                                            : series_fill_color(model, category, series);
        e.fill = match_palette_color(color);
        drawing.elements.push_back(std::move(e));
    }
}

void append_waterfall_connectors(ChartDrawing& drawing, const ChartLayout& layout) {
    const ChartModel& model = layout.context.model;
    if (model.stacking_mode != StackingMode::Waterfall) return;
    for (const WaterfallConnector& c : waterfall_connector_lines(model, layout.value_scale, layout.plot_frame())) {
        const std::string n = std::to_string(c.column);
        // The connector may run in either direction, so the smaller coordinate becomes the corner
        // and the absolute difference the size. A level line from x 80 to x 50 gives x 50, width
        // 30, height 0.
        DrawElement e = seed_element("annotation:waterfall-connector-" + n, ElementKind::Annotation, std::fmin(c.x1, c.x2),
                              std::fmin(c.y1, c.y2), std::fabs(c.x2 - c.x1), std::fabs(c.y2 - c.y1));
        e.key = "waterfall-connector-" + n;
        drawing.elements.push_back(std::move(e));
    }
}

// Step 9, the chart details (gridlines, axis labels, totals, data labels,
// legend items).
std::vector<DrawElement> seed_detail_elements(const ChartLayout& layout, const text::TextMetrics& metrics) {
    return build_chart_details(layout, metrics);
}

// Step 11, one frame per annotation shape: those the layout holds, else
// those of `layout_annotations`.
std::vector<DrawElement> seed_annotation_frames(const ChartLayout& layout, const text::TextMetrics& metrics) {
    if (layout.annotations) return annotation_shape_elements(*layout.annotations);
    return annotation_shape_elements(layout_annotations(layout, metrics));
}

// Step 12, the direct series labels.
std::vector<DrawElement> seed_direct_label_elements(const ChartLayout& layout, const text::TextMetrics& metrics) {
    return direct_label_elements(layout, metrics);
}

// Room kept in the seed's list when its details join it: its later lists and
// the elements the build adds (the frame, shaded regions, furniture and
// annotations) usually fit, so the list, which becomes the drawing's, grows
// no further (each growth moves every element, some 750 bytes each).
constexpr std::size_t kRoomAfterDetails = 128;

// Takes the list by value and moves its elements out, so callers hand over a temporary or use
// std::move. The room is asked for together with the list: 40 details with a room of 128 ask for
// 168 places in one step.
void append_seed_elements(ChartDrawing& drawing, std::vector<DrawElement> elements, std::size_t room = 0) {
    reserve_more_elements(drawing.elements, elements.size() + room);
    for (DrawElement& e : elements) drawing.elements.push_back(std::move(e));
}

// One summary per padding pass: the claims it applied ("side:id" -> amount)
// and its four band totals.
std::vector<PaddingPassSummary> seed_pass_summaries(const ChartPaddings& paddings) {
    std::vector<PaddingPassSummary> out;
    out.reserve(paddings.passes.size());
    for (const PaddingPass& pass : paddings.passes) {
        PaddingPassSummary summary;
        // The key is side and claim id together, so equal ids on two sides stay apart. Two claims
        // with the same id on one side of a pass share a key, and the later amount replaces the
        // earlier.
        for (const auto& [side, claims] : pass.claims)
            for (const SpaceClaim& claim : claims) summary.first[std::string(side_name(side)) + ":" + std::string(claim.id)] = claim.amount;
        summary.second = {{"bottom", pass.state.bands.bottom.total},
                          {"left", pass.state.bands.left.total},
                          {"right", pass.state.bands.right.total},
                          {"top", pass.state.bands.top.total}};
        out.push_back(std::move(summary));
    }
    return out;
}

std::uint8_t side_key_code(std::string_view key) {
    if (key == "top") return 0;
    if (key == "bottom") return 1;
    if (key == "left") return 2;
    return 3;
}

// The axis labels of the chart, one group per side in the drawing's side
// order (top, bottom, left, right): a group holds the labels drawn on its
// side, under the tag of that side, each flagged when it is shown, and once
// more under its side's name. The side of an axis that draws no labels is
// excluded.
std::vector<LabelGroupTexts> axis_label_group_texts(const ChartDrawing& drawing, const ChartModel& model) {
    constexpr std::array<Side, 4> kSides{Side::Top, Side::Bottom, Side::Left, Side::Right};
    std::array<std::vector<LabelGroupTexts::Text>, 4> texts;
    // Reads the labels back from the drawing, so the details must have been appended before.
    // Widths are in points there and return to pixels here, since LabelGroupTexts holds pixels;
    // label_width_tables scales them to points again.
    for (const DrawElement& e : drawing.elements)
        if (e.kind == ElementKind::AxisLabel && e.side && e.text)
            texts[drawing_side_code(*e.side)].push_back({e.text->text, e.width / kPointsPerPixel, e.visible != 0});
    std::vector<LabelGroupTexts> groups(kSides.size());
    for (std::size_t i = 0; i < kSides.size(); ++i) {
        const Side side = kSides[i];
        const std::uint8_t code = drawing_side_code(side);
        LabelGroupTexts& group = groups[i];
        // The left side is also kept when the category names stand there, even if its axis options
        // show no labels.
        group.excluded = !model.axes.sides[side].labels_shown() &&
                         !(side == Side::Left && left_category_names_shown(model));
        // The same texts are needed twice: copied into the part first, then moved into the side
        // entry. In the other order the part would receive an emptied list.
        group.parts[code] = texts[code];
        group.sides.emplace_back(std::string(side_name(side)), std::move(texts[code]));
    }
    return groups;
}

}  // namespace

std::vector<LabelWidthTables> label_width_tables(const std::vector<LabelGroupTexts>& groups) {
    std::vector<LabelWidthTables> out;
    for (const LabelGroupTexts& group : groups) {
        if (group.excluded) continue;
        LabelWidthTables tables;
        // Tags without texts get an empty list, so all tags of a group's table are written.
        for (std::uint8_t tag = 0; tag < group.parts.size(); ++tag) {
            std::vector<LabelWidth>& list = tables.by_part[tag];
            list.clear();
            for (const LabelGroupTexts::Text& t : group.parts[tag])
                list.push_back({t.text, t.width * kPointsPerPixel, t.flag});
        }
        for (const auto& [key, texts] : group.sides) {
            std::vector<LabelWidth>& list = tables.by_side[side_key_code(key)];
            list.clear();
            // The side tables do not use the flag, so it is written as false whatever the text
            // carries.
            for (const LabelGroupTexts::Text& t : texts) list.push_back({t.text, t.width * kPointsPerPixel, false});
        }
        out.push_back(std::move(tables));
    }
    return out;
}

std::vector<DrawElement> annotation_shape_elements(const std::vector<annotations::AnnotationShape>& shapes) {
    std::vector<DrawElement> out;
    out.reserve(shapes.size());
    for (const annotations::AnnotationShape& shape : shapes) {
        // A shape that drew nothing has no box to stand for it.
        if (!std::isfinite(shape.x0) || !std::isfinite(shape.y0) || !std::isfinite(shape.x1) ||
            !std::isfinite(shape.y1))
            continue;
        DrawElement e = seed_element("annotation:" + shape.key, ElementKind::Annotation, shape.x0, shape.y0,
                                     shape.x1 - shape.x0, shape.y1 - shape.y0);
        e.key = shape.key;
        e.visible = 1;
        out.push_back(std::move(e));
    }
    return out;
}

void rename_leadline_ids(std::vector<DrawElement>& elements) {
    constexpr std::string_view kPrefix = "leadline-";
    for (DrawElement& e : elements) {
        // The view points into e.id, so the new id is built completely as a separate string before
        // it is assigned.
        std::string_view rest = e.id;
        while (rest.starts_with(kPrefix)) rest.remove_prefix(kPrefix.size());
        // Meant to run once per list: a second run would turn "leadline-dataLabel-3-0" into
        // "leadline-dataLabel-dataLabel-3-0", since only the plain "leadline-" prefix is dropped.
        e.id = "leadline-dataLabel-" + std::string(rest);
    }
}

ChartDrawing build_seed_drawing(const std::string& chart_id, const ChartLayout& layout,
                                const text::OracleLookup* recorded, text::TextMeasurer* host) {
    // The recorded measurements, the host measurer and a fresh memo of wrapped lines must be in
    // place before the frames are laid out, because every later step measures through this same
    // object.
    text::TextMetrics metrics = layout_text_metrics(layout);
    metrics.oracle = recorded;
    metrics.measurer = host;
    metrics.wrapped_lines = std::make_shared<text::WrappedLinesMemo>();

    const ChartModel& model = layout.context.model;
    ChartDrawing drawing = ChartDrawing::make(chart_id, std::string(kSeedGeneratorName), model.canvas_width * kPointsPerPixel,
                                              model.canvas_height * kPointsPerPixel);
    // The layout's frames when the build has set them, else laid out here.
    std::optional<ElementFrames> own_frames;
    // Both branches yield an object that outlives the expression, so the reference stays valid to
    // the end of the function. For frames laid out here that rests on own_frames being declared
    // outside the expression.
    const ElementFrames& frames =
        layout.frames ? *layout.frames : own_frames.emplace(layout_element_frames(layout, metrics));
    const Rect& plot = frames.plot;
    drawing.elements.push_back(seed_element("plotArea", ElementKind::PlotArea, plot.x, plot.y, plot.width, plot.height));

    append_title_blocks(drawing, model, frames);
    append_text_boxes(drawing, layout);
    append_axis_label_groups(drawing, frames);
    append_size_key_frame(drawing, layout, frames);
    append_bars(drawing, layout);
    append_waterfall_connectors(drawing, layout);
    // Has to precede the leadlines, which are laid out from drawing.elements, and the width tables
    // below, which read the axis labels.
    append_seed_elements(drawing, seed_detail_elements(layout, metrics), kRoomAfterDetails);
    std::vector<DrawElement> leadlines =
        layout_leadlines(layout.context, layout.value_scale, layout.secondary_axis(), plot, drawing.elements, metrics);
    // Renamed while still in their own list, so no other element's id is touched.
    rename_leadline_ids(leadlines);
    append_seed_elements(drawing, std::move(leadlines));
    append_seed_elements(drawing, seed_annotation_frames(layout, metrics));
    append_seed_elements(drawing, seed_direct_label_elements(layout, metrics));

    drawing.label_widths = label_width_tables(axis_label_group_texts(drawing, model));

    const ChartPaddings& paddings = layout.paddings;
    drawing.padding_passes = seed_pass_summaries(paddings);
    drawing.unserved_requests = paddings.unserved_requests;
    // Clamped like the bar indices: a count too large for the field reads as UINT32_MAX and does
    // not wrap.
    drawing.padding_pass_count = static_cast<std::uint32_t>(std::min<std::uint64_t>(paddings.passes_computed, UINT32_MAX));
    drawing.padding_unsettled = !paddings.settled;
    drawing.padding_settled = paddings.settled;
    return drawing;
}

}  // namespace kg::chart
