// The parts that the legend and the size key add to the bands, alone or as a
// row of docked blocks.
#include <string>

#include "src-pptx-com-addin/engine/bands/docking.h"
#include "src-pptx-com-addin/engine/bands/plot_edge_bands.h"
#include "src-pptx-com-addin/engine/blocks/layout_gaps.h"
#include "src-pptx-com-addin/engine/model/chart_context.h"

namespace kg::chart {

namespace {

// A block that is not present still gets an entry with its name and size, flagged 0, so the list
// can hold a part for a block that takes no room there.
BandPart docked_part(std::string_view name, double size, bool present = true) {
    return BandPart{std::string(name), size, present ? std::uint8_t{1} : std::uint8_t{0}};
}

// A scatter series without categories counts as none. docked_blocks_on_side makes the same test,
// and the two must agree, or a size key would be counted as a block but add no parts.
bool has_scatter_series(const ChartContext& context) {
    return context.model.scatter_series && !context.model.scatter_series->categories.empty();
}

// The size key takes part on this side.
bool size_key_on(const BandState& state, Side side) {
    // size_key_dock_side can give none, which equals no side, so such a key is on no side. The
    // has_value test comes first for the callers below, which dereference state.size_key once this
    // returns true.
    return has_scatter_series(*state.context) && size_key_dock_side(state.context->model.size_key) == side &&
           state.size_key.has_value();
}

// The legend's size: the measured grid, else the recorded box, else (0, 0).
std::pair<double, double> legend_extent(const BandState& state) {
    const ChartTextBoxes& regions = state.context->text_boxes;
    if (regions.legend_size) return *regions.legend_size;
    if (regions.legend) return {regions.legend->width, regions.legend->height};
    return {0, 0};
}

// With docking_spans clear the span starts at 0 and covers the whole canvas side: on a canvas 960
// wide and 540 high, Left gives {0, 540} and Top gives {0, 960}.
BandSpanAlong docking_span(const BandState& state, Side side) {
    const bool vertical = side == Side::Left || side == Side::Right;
    if (state.docking_spans) return vertical ? state.vertical_span : state.horizontal_span;
    const ChartModel& model = state.context->model;
    return {0, vertical ? model.canvas_height : model.canvas_width};
}

std::optional<double> docked_row(const BandState& state, Side side) {
    if (!state.hooks.docked_row) return std::nullopt;
    return state.hooks.docked_row(side, docking_span(state, side));
}

// The top has its own functions because its parts carry other names and its legend is listed even
// when absent. DockKind::None adds nothing.
void push_block_parts(const BandState& state, std::vector<BandPart>& parts, Side side, DockKind kind) {
    const bool top = side == Side::Top;
    if (kind == DockKind::Legend) {
        if (top) push_top_legend_parts(state, parts);
        else push_legend_parts(state, parts, side);
    } else if (kind == DockKind::SizeKey) {
        if (top) push_top_size_key_parts(state, parts);
        else push_size_key_parts(state, parts, side);
    }
}

}  // namespace

// An unset position means the top, while a set one that begins with no side's name gives none, so
// the key docks nowhere.
std::optional<Side> size_key_dock_side(const SizeKeyOptions& size_key) {
    const std::optional<std::string>& position = size_key.position;
    if (!position) return Side::Top;
    for (Side side : {Side::Top, Side::Bottom, Side::Left, Side::Right})
        if (position->starts_with(side_name(side))) return side;
    return std::nullopt;
}

void push_legend_parts(const BandState& state, std::vector<BandPart>& parts, Side side) {
    const ChartContext& context = *state.context;
    if (!legend_visible(context).starts_with(side_name(side))) return;
    // The edge padding is a part only when the model sets it, though docked_blocks_on_side counts
    // the edge spacing in a block's depth either way.
    if (context.model.legend.spacing_edge)
        parts.push_back(docked_part("legendEdgePadding", legend_spacing(context, SpacingSide::Edge)));
    const auto [width, height] = legend_extent(state);
    parts.push_back(docked_part("legend", side == Side::Bottom ? height : width));
    parts.push_back(docked_part(side == Side::Right ? "PaddingLeftOfRHSLegend" : "legendPadding",
                                legend_spacing(context, SpacingSide::Inner)));
}

void push_size_key_parts(const BandState& state, std::vector<BandPart>& parts, Side side) {
    if (!size_key_on(state, side)) return;
    const auto [edge, inner] = size_key_spacing(*state.context, side);
    if (state.context->model.size_key.spacing_edge)
        parts.push_back(docked_part("sizeKeyEdgePadding", edge));
    // A part's size is measured across the side: the height at the bottom, the width at the left
    // and right.
    parts.push_back(docked_part("sizeKey", side == Side::Bottom ? state.size_key->second : state.size_key->first));
    parts.push_back(docked_part("sizeKeyPadding", inner));
}

// All three parts are pushed on every call; a legend that docks elsewhere only clears their flag.
void push_top_legend_parts(const BandState& state, std::vector<BandPart>& parts) {
    const ChartContext& context = *state.context;
    const bool present = legend_visible(context).starts_with("top");
    parts.push_back(docked_part("legendTopPadding", legend_spacing(context, SpacingSide::Edge), present));
    parts.push_back(docked_part("legend", legend_extent(state).second, present));
    parts.push_back(docked_part("legendBottomPadding", legend_spacing(context, SpacingSide::Inner), present));
}

// Unlike the top legend, a key that is not here adds no parts at all, and unlike on the other
// sides its edge padding is listed without asking whether the model sets it.
void push_top_size_key_parts(const BandState& state, std::vector<BandPart>& parts) {
    if (!size_key_on(state, Side::Top)) return;
    const auto [edge, inner] = size_key_spacing(*state.context, Side::Top);
    parts.push_back(docked_part("sizeKeyTopPadding", edge));
    parts.push_back(docked_part("sizeKey", state.size_key->second));
    parts.push_back(docked_part("sizeKeyBottomPadding", inner));
}

void push_docked_block_parts(const BandState& state, std::vector<BandPart>& parts, Side side) {
    const std::vector<DockedBlock> blocks = docked_blocks_on_side(*state.context, side, state.size_key);
    if (blocks.size() < 2) {
        // The legend's parts (at the top even when it docks elsewhere, as
        // absent parts), then the size key's.
        push_block_parts(state, parts, side, DockKind::Legend);
        push_block_parts(state, parts, side, DockKind::SizeKey);
        return;
    }
    // One part stands for the whole row and replaces the separate parts and paddings of its
    // blocks. dock_guide_position looks this entry up by the same name, so both must build it
    // alike.
    if (const std::optional<double> row = docked_row(state, side)) {
        parts.push_back(docked_part("guides:" + std::string(side_name(side)) + ":0", *row));
        return;
    }
    // No row holds two blocks, so each one adds its own parts, in dock order.
    for (const DockedBlock& block : blocks) push_block_parts(state, parts, side, block.kind);
}

}  // namespace kg::chart
