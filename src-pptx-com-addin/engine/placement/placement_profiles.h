// The six placement profiles the engine builds, every value fixed here: how
// far labels may wander, in which directions they look first, how many
// attempts are made and what each kind of badness costs. Each builder
// returns a new profile by value.
//
//   profile                         used for
//   base_placement_profile(h)       a bar-family chart's main data labels
//   detail_label_profile            data labels of detail charts
//   detail_label_profile_oriented   detail labels that follow the orientation
//   pie_label_profile               pie and donut labels (circle side lanes)
//   free_label_profile              the other free labels of a chart
//   scatter_label_profile           scatter and bubble point labels
#pragma once

#include "src-pptx-com-addin/engine/placement/placement_records.h"

namespace kg::chart {

PlacementProfile base_placement_profile(bool horizontal);
PlacementProfile detail_label_profile();
PlacementProfile pie_label_profile();
PlacementProfile detail_label_profile_oriented(bool horizontal);
PlacementProfile free_label_profile();
PlacementProfile scatter_label_profile();

// A new stage with copies of the candidate settings of `stage` (reach,
// distance and angle lists, finalists, attempts, passes, good-enough limits,
// horizontal flag and strategy); the weights stay at zero.
PlacementStage copy_stage_candidates(const PlacementStage& stage);

}  // namespace kg::chart
