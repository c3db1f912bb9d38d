// Updating a chart's element shapes in place after its document changed:
// deletions, the changed properties only, new shapes (copied from
// look-alike shapes where possible), the stacking order, the drift check.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "src-pptx-com-addin/src/native/native_tags.h"
#include "src-pptx-com-addin/src/render/prop_batches.h"
#include "src-pptx-com-addin/src/render/shape_diff.h"

namespace kg::addin {

// Moves only the items the plan names, one ZOrder call each.
ComResult<bool> restore_group_z_order(IDispatch* group, const ShapeDiff& diff, RenderReport& report);

// The chart's shapes while an update has them loose on the slide, for a save
// the host raises inside one of the update's calls. While the update only
// reads (its Ungroup and the look at where the members landed) they can be
// grouped whole again for the save, and the update then starts over from
// that group (`put_back`); once it writes and adds shapes by their slide
// places, they cannot.
struct LooseShapes {
    enum class Stage { grouped, reading, writing };
    Stage stage = Stage::grouped;
    std::vector<IDispatch*> members;  // the shapes Ungroup set loose (the kept ones)
    ComPtr<IDispatch> put_back;       // the group made for a save
};

// With `loose`, what it says of the shapes is kept up to date while they
// stand loose; an update whose shapes were put back for a save fails and
// leaves them to the caller in `loose->put_back`.
ComResult<RenderReport> update_chart_shapes(IDispatch* slide, IDispatch* group, const std::vector<ElementRecord>& records,
                                            const ShapeDiff& diff, const NativeTags& tags, const std::string& group_name,
                                            LooseShapes* loose = nullptr);

// The diff applied without ungrouping: new shapes stay outside the group,
// named `shape_name`. (writes, created).
ComResult<std::pair<std::uint64_t, std::uint64_t>> update_chart_shapes_ungrouped(
    IDispatch* slide, IDispatch* group, const std::vector<ElementRecord>& records, const ShapeDiff& diff,
    const std::string& shape_name);

// A new element shape copied from `source` (whose shape description is `source_spec`)
// and turned into `spec`; the copy is deleted again when finishing fails.
ComResult<ComPtr<IDispatch>> duplicate_element_shape(const ShapeSpec& spec, IDispatch* source, const ShapeSpec& source_spec);

// The slide indices of the members an Ungroup returned, in slide order.
ComResult<std::vector<std::int32_t>> locate_ungrouped_members(IDispatch* range, std::int32_t n, std::int32_t c,
                                                              std::int32_t d, std::int32_t first_id, std::int32_t last_id,
                                                              IDispatch* shapes, std::int32_t slide_count);

// An element id without its trailing ASCII digits.
std::string id_stem(std::string_view id);

}  // namespace kg::addin
