// Comparing a chart group's element shapes with the planned ones: which
// shapes go, which property writes turn a kept shape into its planned look,
// which shapes are new, and the wanted stacking order with the moves that
// reach it.
#pragma once

#include <cstdint>
#include <vector>

#include "src-pptx-com-addin/plan/render_plan.h"
#include "src-pptx-com-addin/src/render/prop_batches.h"

namespace kg::addin {

struct ShapeDiff {
    std::vector<std::size_t> deletes;  // 0-based indices into the compared records
    std::vector<PropEdit> edits;
    std::vector<ShapeSpec> new_specs;  // drawing order
    // One key per planned shape description in drawing order: the record index it reuses,
    // or the record count plus its index among the new shape descriptions.
    std::vector<std::size_t> wanted_order;
    std::size_t record_count = 0;
    // Per record: the planned description a kept record's shape shows once
    // its edits are written (a copy of that shape starts from it); a
    // deleted record's own.
    std::vector<ShapeSpec> kept_specs;
    // The plan's `diff_changes_layout`: a shape added or deleted, the order
    // changed or a frame moved.
    bool changes_layout = false;
};

// The writes that turn a shape drawn from `a` into one drawn from `b`: the
// plan's `shape_changes` as property writes.
std::vector<ShapeProp> spec_prop_edits(const ShapeSpec& a, const ShapeSpec& b);

// The plan's diff (`plan::diff_render_plans`) of the group's shapes against
// the planned ones, as the renderer applies it: shapes match by element id
// (the first record of an id; later ones are deleted) when they can be
// edited in place (a changed kind, a line whose direction flips or a
// reshaped freeform is deleted and drawn anew); data labels whose ids moved
// keep their shapes (renamed, `PropKind::Key`). Edits name the kept shape by
// its present id.
ShapeDiff diff_chart_shapes(const std::vector<ShapeSpec>& records, const std::vector<ShapeSpec>& planned);

// Keys of the wanted order below the record count less the deleted ones
// renumbered to their places among the kept records, sorted, then one key
// per new shape description.
std::vector<std::size_t> z_order_item_keys(const ShapeDiff& diff);

// The moves that reach the wanted order are the render plan's
// (`plan::zorder_moves_between`, src-pptx-com-addin/plan/shape_order.h).
// The wanted order of the diff in item keys (kept places, then new ones).
std::vector<std::size_t> wanted_item_order(const ShapeDiff& diff);

// Whether the diff adds or deletes a shape, changes the order or moves a
// frame (`changes_layout`).
bool shape_change_needed(const ShapeDiff& diff);

}  // namespace kg::addin
