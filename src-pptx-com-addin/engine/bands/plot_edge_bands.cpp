#include "engine/bands/plot_edge_bands.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/axis/secondary_axis.h"
#include "engine/blocks/layout_gaps.h"
#include "engine/gridlines/axis_label_geometry.h"
#include "engine/json/json_read.h"
#include "engine/markup/chart_text_markup.h"
#include "engine/model/chart_context.h"
#include "engine/text/text_wrap.h"

namespace kg::engine {

namespace {

BandPart part(std::string_view name, double size, bool present = true) {
    return BandPart{std::string(name), size, present ? std::uint8_t{1} : std::uint8_t{0}};
}

const Json& axis(const BandState& state, std::string_view side) {
    return axis_options_by_side(*state.context, side);
}

double largest_claim(SpaceClaims claims) {
    double largest = 0;
    for (double amount : claims) largest = std::max(largest, amount);
    return largest;
}

// A `visible` block (title, subtitle, footnote) with a non-empty text.
bool block_shown(const Json& block) {
    const std::optional<std::string_view> text = json_text(json_member(block, "text"));
    return json_is_true(json_member(block, "visible")) && text && !text->empty();
}

// `fontSize` when a number, else 12: the size em spacing is counted in.
double em_font_size(const Json& block) { return json_number(json_member(block, "fontSize")).value_or(12.0); }

void push_direct_labels(const BandState& state, std::vector<BandPart>& parts, std::string_view side) {
    if (!state.hooks.direct_labels) return;
    if (const auto labels = state.hooks.direct_labels(side)) {
        parts.push_back(part("directLabels", labels->first));
        parts.push_back(part("directLabelsGap", labels->second));
    }
}

void push_level_parts(const BandState& state, std::vector<BandPart>& parts, std::string_view side,
                      std::string_view arrow_name, std::string_view line_name) {
    if (const double arrow = state.level_arrow_edges.on(side); arrow > 0) parts.push_back(part(arrow_name, arrow));
    if (const double line = state.level_line_edges.on(side); line > 0) parts.push_back(part(line_name, line));
}

double value_label_extent(const BandState& state, Side side) {
    const MeasureWidth measure = [&state](std::string_view text, double size_px, std::string_view family) {
        return state.metrics.measure_width(text, size_px, family);
    };
    const ChartModel& model = state.context->model;
    return value_axis_label_extent(model, model.axes.sides[side], state.value_min, state.value_max, measure);
}

// Lines of a text at a width: 1 when it fits, else its wrapped line count.
double text_line_count(const BandState& state, std::string_view text, double width, double size_px,
                       std::string_view family) {
    const text::WidthCallback measure = text::text_width_callback(state.metrics, size_px, std::string(family));
    if (!(measure(text) > width)) return 1;
    const std::size_t lines = text::wrap_text_to_width(text, width, SIZE_MAX, measure).size();
    return static_cast<double>(std::max<std::size_t>(lines, 1));
}

std::optional<double> title_extent_from_recorded(const BandState& state, std::string_view block) {
    const auto recorded = state.context->text_boxes.multiline_sizes.find(std::string(block));
    if (recorded == state.context->text_boxes.multiline_sizes.end() || recorded->second.empty())
        return std::nullopt;
    const std::vector<std::pair<double, double>>& pairs = recorded->second;
    const double available = state.horizontal_span.length - band_bound_padding(state);
    for (const auto& [width, height] : pairs)
        if (std::fabs(width - available) <= 0.01) return height;

    const Json& options = json_member(state.context->document(), block);
    const std::optional<std::string_view> text = json_text(json_member(options, "text"));
    if (!text) return std::nullopt;
    const std::optional<double> font_size = json_number(json_member(options, "fontSize"));
    const double size_px = font_size ? *font_size * 4 / 3 : 44.0 / 3;
    const std::string family = markup_font_face(*text);
    const std::string plain = html_to_plain_text(*text);
    const std::pair<double, double>* nearest = &pairs.front();
    for (const auto& pair : pairs)
        if (std::fabs(pair.first - available) < std::fabs(nearest->first - available)) nearest = &pair;
    const double lines_there = text_line_count(state, plain, nearest->first, size_px, family);
    const double lines_here = text_line_count(state, plain, available, size_px, family);
    return nearest->second / lines_there * lines_here;
}

}  // namespace

double SideValues::on(std::string_view side) const {
    if (side == "left") return left;
    if (side == "right") return right;
    if (side == "top") return top;
    if (side == "bottom") return bottom;
    return 0;
}

double band_bound_padding(const BandState& state) { return axis_label_edge_margin(*state.context); }

bool axis_shown(const Json& axis_options) {
    return json_is_true(json_member(axis_options, "visible")) && !json_is_false(json_member(axis_options, "enabled"));
}

bool axis_labels_shown(const Json& axis_options) {
    return axis_shown(axis_options) && !json_is_false(json_path(axis_options, {"labels", "visible"}));
}

std::optional<double> axis_title_extent(const BandState& state, std::string_view side) {
    const Json& title = json_member(axis(state, side), "axisTitle");
    if (!block_shown(title)) return std::nullopt;
    const std::map<std::string, double>& measured = state.context->text_boxes.axis_title_heights;
    if (const auto it = measured.find(std::string(side)); it != measured.end()) return it->second;
    return json_number(json_member(title, "fontSize")).value_or(11.0) * state.options.axis_title_line_factor;
}

double title_block_extent(const BandState& state, std::string_view block) {
    if (state.docking_spans)
        if (const std::optional<double> extent = title_extent_from_recorded(state, block)) return *extent;
    const ChartTextBoxes& regions = state.context->text_boxes;
    const std::optional<double>& height = block == "title"      ? regions.title_height
                                          : block == "subtitle" ? regions.subtitle_height
                                                                : regions.footnote_height;
    if (height) return *height;
    if (const std::optional<Rect>* box = regions.region(block); box && *box)
        return std::max((*box)->height - state.options.title_block_padding, 0.0);
    return 0;
}

void push_axis_title_parts(const BandState& state, std::vector<BandPart>& parts, std::string_view side,
                           std::string_view outer, std::string_view title, std::string_view inner) {
    const std::optional<double> extent = axis_title_extent(state, side);
    if (!extent) return;
    const Json& options = json_member(axis(state, side), "axisTitle");
    const std::optional<double> font_size = json_number(json_member(options, "fontSize"));
    const double em_size = font_size.value_or(12.0);
    parts.push_back(part(outer, em_spacing(json_path(options, {"spacing", "edge"}), em_size)
                                    .value_or(spacing_for_key(SpacingToken::AxisTitleOuter, font_size))));
    parts.push_back(part(title, *extent));
    parts.push_back(part(inner, em_spacing(json_path(options, {"spacing", "inner"}), em_size)
                                    .value_or(font_size ? 0.3 * *font_size * 4 / 3 : 4.8)));
}

EdgeBand left_edge_band(const BandState& state, SpaceClaims claims, const LabelExtent& category_label_width) {
    const Json& left = axis(state, "left");
    std::vector<BandPart> parts{part("boundPadding", band_bound_padding(state))};
    push_docked_block_parts(state, parts, "left");
    push_direct_labels(state, parts, "left");
    push_level_parts(state, parts, "left", "levelArrowLeftEdge", "levelLineLeftEdge");
    push_axis_title_parts(state, parts, "left", "leftTitleLeftOffset", "leftTitle", "leftTitleRightOffset");
    if (axis_labels_shown(left)) {
        const bool domain = json_text(json_member(left, "id")) == "domain";
        const double width = domain ? (category_label_width ? category_label_width() : 0.0)
                                    : value_label_extent(state, Side::Left);
        parts.push_back(part("leftLabel", width));
    }
    if (axis_shown(left))
        parts.push_back(part("axisDistance", axis_label_offset(json_member(left, "labels"), visible_tick_marks(left))));
    parts.push_back(part("leftChartPadding", largest_claim(claims)));
    return edge_band_from_parts(parts);
}

EdgeBand right_edge_band(const BandState& state, SpaceClaims claims) {
    const Json& right = axis(state, "right");
    std::vector<BandPart> parts{part("boundPadding", band_bound_padding(state))};
    push_docked_block_parts(state, parts, "right");
    push_direct_labels(state, parts, "right");
    push_level_parts(state, parts, "right", "levelArrowRightEdge", "levelLineRightEdge");
    push_axis_title_parts(state, parts, "right", "rightTitleRightOffset", "rightTitle", "rightTitleLeftOffset");
    const std::optional<std::string_view> id = json_text(json_member(right, "id"));
    if (axis_labels_shown(right) && (id == "primaryRange" || id == "secondaryRange"))
        parts.push_back(part("rightLabel", value_label_extent(state, Side::Right)));
    if (axis_shown(right))
        parts.push_back(
            part("rightAxisDistance", axis_label_offset(json_member(right, "labels"), visible_tick_marks(right))));
    parts.push_back(part("rightChartPadding", largest_claim(claims)));
    return edge_band_from_parts(parts);
}

EdgeBand bottom_edge_band(const BandState& state, SpaceClaims claims, const LabelExtent& label_height) {
    const ChartContext& context = *state.context;
    const Json& bottom = axis(state, "bottom");
    std::vector<BandPart> parts{part("boundPadding", band_bound_padding(state))};
    const Json& footnote = json_member(context.document(), "footnote");
    if (block_shown(footnote)) {
        const double em_size = em_font_size(footnote);
        const std::optional<double> font_size = json_number(json_member(footnote, "fontSize"));
        parts.push_back(part("footnoteBottomPadding",
                             em_spacing(json_path(footnote, {"spacing", "edge"}), em_size).value_or(5.0)));
        parts.push_back(part("footnote", title_block_extent(state, "footnote")));
        parts.push_back(part("footnoteTopPadding", em_spacing(json_path(footnote, {"spacing", "inner"}), em_size)
                                                       .value_or(spacing_for_key(SpacingToken::FootnoteAbove, font_size))));
    }
    push_docked_block_parts(state, parts, "bottom");
    push_direct_labels(state, parts, "bottom");
    push_level_parts(state, parts, "bottom", "levelArrowBottomEdge", "levelLineBottomEdge");
    push_axis_title_parts(state, parts, "bottom", "bottomTitleBottomOffset", "bottomTitle", "bottomTitleTopOffset");
    double labels = 0;
    if (axis_labels_shown(bottom) && !bottom_labels_on_top(context) && label_height) labels = label_height();
    parts.push_back(part("bottomLabel", labels, labels > 0));
    if (axis_shown(bottom)) parts.push_back(part("axisDistance", bottom_axis_label_offset(bottom)));
    parts.push_back(part("bottomChartPadding", largest_claim(claims)));
    return edge_band_from_parts(parts);
}

EdgeBand top_edge_band(const BandState& state, SpaceClaims claims) {
    const ChartContext& context = *state.context;
    std::vector<BandPart> parts;
    struct Block { std::string_view name, top, bottom; SpacingToken above, below; };
    static constexpr Block kBlocks[] = {
        {"title", "titleTopPadding", "titleBottomPadding", SpacingToken::TitleAbove, SpacingToken::TitleBelow},
        {"subtitle", "subtitleTopPadding", "subtitleBottomPadding", SpacingToken::SubtitleAbove,
         SpacingToken::SubtitleBelow},
    };
    bool any_title = false;
    for (const Block& block : kBlocks) {
        const Json& options = json_member(context.document(), block.name);
        const bool present = block_shown(options);
        any_title = any_title || present;
        const double em_size = em_font_size(options);
        const std::optional<double> font_size = json_number(json_member(options, "fontSize"));
        parts.push_back(part(block.top,
                             em_spacing(json_path(options, {"spacing", "edge"}), em_size)
                                 .value_or(spacing_for_key(block.above, font_size)),
                             present));
        parts.push_back(part(block.name, title_block_extent(state, block.name), present));
        parts.push_back(part(block.bottom,
                             em_spacing(json_path(options, {"spacing", "inner"}), em_size)
                                 .value_or(spacing_for_key(block.below, font_size)),
                             present));
    }
    if (!any_title) {
        const double f = largest_axis_label_font_size(context);
        parts.push_back(part("topOffsetIfNoTitle", f > 0 ? half_pixel_scale(8, 12, f) : 8.0));
    }
    push_docked_block_parts(state, parts, "top");
    push_direct_labels(state, parts, "top");
    push_level_parts(state, parts, "top", "levelArrowTopEdge", "levelLineTopEdge");
    const Json& top = axis(state, "top");
    const std::optional<std::string_view> id = json_text(json_member(top, "id"));
    if (axis_shown(top) && (id == "primaryRange" || id == "secondaryRange") &&
        context.model.axes.is_secondary(Side::Top)) {
        if (axis_labels_shown(top))
            parts.push_back(part("topLabel", state.hooks.secondary_top_label_height
                                                 ? state.hooks.secondary_top_label_height()
                                                 : 0.0));
        parts.push_back(part("topAxisDistance", axis_label_offset(json_member(top, "labels"), visible_tick_marks(top))));
    }
    const double claim = largest_claim(claims);
    parts.push_back(part("topChartPadding", claim > 0 ? std::ceil(claim) : claim));
    return edge_band_from_parts(parts);
}

}  // namespace kg::engine
