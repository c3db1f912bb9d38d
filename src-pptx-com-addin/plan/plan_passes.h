// The clean-up passes run over a fresh render plan, in this order:
//   pair_label_backgrounds      a data label and its filled background
//                               rectangle become one text box
//   widen_centered_data_labels  a centred label on a stacked segment takes
//                               the segment's width (column) or height (row)
//   merge_segment_rectangles    plain segments sharing an id tail and a fill
//                               become one freeform
// Each works in place, keeps the order of what it keeps, and never fails.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "src-pptx-com-addin/plan/render_plan.h"

namespace kg::addin::plan {

struct PlanBox {
    double x = 0, y = 0, w = 0, h = 0;
};

// Segment boxes by the id after "segment-"; a later entry replaces an earlier.
void segment_boxes_by_key(std::unordered_map<std::string, PlanBox>& map, const RenderPlan& plan);

// ("dataLabel-<key>", a copy of the background) for a "dataLabelBackground-<key>" entry.
std::optional<std::pair<std::string, ShapeSpec>> label_background_pair(const ShapeSpec& spec);
// Those pairs of the whole plan, in plan order.
std::vector<std::pair<std::string, ShapeSpec>> label_background_pairs(const RenderPlan& plan);
void pair_label_backgrounds(RenderPlan& plan);
// The boxes of the specs at the indices (of this plan), each shrunk on every
// side by half its line weight (none without a line), never below 0.
std::vector<PlanBox> inner_boxes_of_specs(const RenderPlan& plan, const std::vector<std::size_t>& indices);
// The boxes of every name but the excluded one, in the names' order; every
// other name is a key of `boxes` (a name missing from it is passed over).
std::vector<PlanBox> boxes_of_names(const std::vector<std::string>& names, std::string_view excluded,
                                    const std::unordered_map<std::string, PlanBox>& boxes);
void widen_centered_data_labels(RenderPlan& plan);
void merge_segment_rectangles(RenderPlan& plan);

// The passes the options ask for, in their order.
void clean_up_render_plan(RenderPlan& plan, const RenderPlanOptions& options);

}  // namespace kg::addin::plan
