#include "src-pptx-com-addin/engine/placement/placement_profiles.h"

#include <optional>
#include <vector>

namespace kg::chart {

namespace {

// The scalar settings of a stage, in the order of the profiles' table.
struct StageScalars {
    std::uint64_t max_finalists;
    double max_offset;
    std::uint64_t attempts, resolve_passes;
    double good_enough_collisions, good_enough_area;
    bool horizontal_only;
    std::uint8_t strategy;
    double priority, default_position_cost, anchor_pull_weight, free_inside_cost, free_outside_cost,
        inside_distance_weight, inside_align_x_weight, inside_align_y_weight, outside_distance_weight,
        outside_align_x_weight, outside_align_y_weight, overlap_weight, occupancy_margin, occupancy_trim_y,
        obstacle_area_weight_inside, obstacle_area_weight_outside, overhang_weight, overhang_square_weight,
        distance_square_weight, container_leave_cost, container_overhang_weight, container_fit_bonus,
        container_partial_cost, container_inside_bonus, container_outside_share;
    bool fixed;
};

void set_scalars(PlacementStage& s, const StageScalars& v) {
    s.max_finalists = v.max_finalists;
    s.max_offset = v.max_offset;
    s.attempts = v.attempts;
    s.resolve_passes = v.resolve_passes;
    s.good_enough_collisions = v.good_enough_collisions;
    s.good_enough_area = v.good_enough_area;
    s.horizontal_only = v.horizontal_only;
    s.strategy = v.strategy;
    s.priority = v.priority;
    s.default_position_cost = v.default_position_cost;
    s.anchor_pull_weight = v.anchor_pull_weight;
    s.free_inside_cost = v.free_inside_cost;
    s.free_outside_cost = v.free_outside_cost;
    s.inside_distance_weight = v.inside_distance_weight;
    s.inside_align_x_weight = v.inside_align_x_weight;
    s.inside_align_y_weight = v.inside_align_y_weight;
    s.outside_distance_weight = v.outside_distance_weight;
    s.outside_align_x_weight = v.outside_align_x_weight;
    s.outside_align_y_weight = v.outside_align_y_weight;
    s.overlap_weight = v.overlap_weight;
    s.occupancy_margin = v.occupancy_margin;
    s.occupancy_trim_y = v.occupancy_trim_y;
    s.obstacle_area_weight_inside = v.obstacle_area_weight_inside;
    s.obstacle_area_weight_outside = v.obstacle_area_weight_outside;
    s.overhang_weight = v.overhang_weight;
    s.overhang_square_weight = v.overhang_square_weight;
    s.distance_square_weight = v.distance_square_weight;
    s.container_leave_cost = v.container_leave_cost;
    s.container_overhang_weight = v.container_overhang_weight;
    s.container_fit_bonus = v.container_fit_bonus;
    s.container_partial_cost = v.container_partial_cost;
    s.container_inside_bonus = v.container_inside_bonus;
    s.container_outside_share = v.container_outside_share;
    s.fixed = v.fixed;
}

// 0, step, 2 step, ... below 360.
std::vector<double> angle_steps(double step) {
    std::vector<double> out;
    for (double a = 0; a < 360; a += step) out.push_back(a);
    return out;
}

}  // namespace

PlacementStage copy_stage_candidates(const PlacementStage& stage) {
    PlacementStage s;
    s.max_offset_y = stage.max_offset_y;
    s.radial_distances = stage.radial_distances;
    s.radial_angles = stage.radial_angles;
    s.hint_distances = stage.hint_distances;
    s.hint_angles = stage.hint_angles;
    s.extended_distances = stage.extended_distances;
    s.extended_angles = stage.extended_angles;
    s.max_finalists = stage.max_finalists;
    s.max_offset = stage.max_offset;
    s.attempts = stage.attempts;
    s.resolve_passes = stage.resolve_passes;
    s.good_enough_collisions = stage.good_enough_collisions;
    s.good_enough_area = stage.good_enough_area;
    s.horizontal_only = stage.horizontal_only;
    s.strategy = stage.strategy;
    return s;
}

namespace {

// A stage made anew from `from`: its candidate settings through
// copy_stage_candidates, then its priority, weights and fixed flag.
PlacementStage restage(const PlacementStage& from) {
    PlacementStage s = copy_stage_candidates(from);
    s.priority = from.priority;
    s.default_position_cost = from.default_position_cost;
    s.anchor_pull_weight = from.anchor_pull_weight;
    s.free_inside_cost = from.free_inside_cost;
    s.free_outside_cost = from.free_outside_cost;
    s.inside_distance_weight = from.inside_distance_weight;
    s.inside_align_x_weight = from.inside_align_x_weight;
    s.inside_align_y_weight = from.inside_align_y_weight;
    s.outside_distance_weight = from.outside_distance_weight;
    s.outside_align_x_weight = from.outside_align_x_weight;
    s.outside_align_y_weight = from.outside_align_y_weight;
    s.overlap_weight = from.overlap_weight;
    s.occupancy_margin = from.occupancy_margin;
    s.occupancy_trim_y = from.occupancy_trim_y;
    s.obstacle_area_weight_inside = from.obstacle_area_weight_inside;
    s.obstacle_area_weight_outside = from.obstacle_area_weight_outside;
    s.overhang_weight = from.overhang_weight;
    s.overhang_square_weight = from.overhang_square_weight;
    s.distance_square_weight = from.distance_square_weight;
    s.container_leave_cost = from.container_leave_cost;
    s.container_overhang_weight = from.container_overhang_weight;
    s.container_fit_bonus = from.container_fit_bonus;
    s.container_partial_cost = from.container_partial_cost;
    s.container_inside_bonus = from.container_inside_bonus;
    s.container_outside_share = from.container_outside_share;
    s.fixed = from.fixed;
    return s;
}

}  // namespace

PlacementProfile base_placement_profile(bool horizontal) {
    const bool h = horizontal;
    PlacementProfile p;
    PlacementStage& s0 = p.stages[0];
    s0.radial_distances = {0, 6, 12, 20, 32, 48, 64, 82};
    const std::vector<double> h_angles{0, 15, 345, 30, 330, 45, 315, 60, 300, 90, 270, 180};
    s0.radial_angles = h ? h_angles : std::vector<double>{0, 180, 15, 165, 345, 195, 30, 150, 45, 135, 60, 120, 75, 105, 90};
    s0.hint_distances = {0, 4, 8, 14, 20, 28};
    s0.hint_angles = h ? h_angles : std::vector<double>{0, 180, 15, 165, 345, 195, 30, 150, 45, 135, 60, 120, 90};
    s0.extended_distances = {64, 82, 96};
    s0.extended_angles = {0, 180, 15, 165, 345, 195, 30, 150, 45, 135, 225, 315, 210, 330};
    set_scalars(s0, {36, 96, 2, 1, 0, 6, false, 1, 10, 0, 1000, 120, 220, 5, h ? 4000.0 : 2000.0, h ? 2000.0 : 4000.0,
                     50, h ? 80.0 : 27.0, h ? 27.0 : 80.0, 5000, 0, 0, 0, 0, 160, 4, 0, 280, 70, 26, 0, 0, 0.5, false});

    PlacementStage& s1 = p.stages[1];
    s1.radial_distances = {0};
    s1.radial_angles = {h ? 0.0 : 90.0};
    s1.hint_distances = {0};
    s1.hint_angles = {h ? 0.0 : 90.0};
    set_scalars(s1, {8, 96, 1, 1, 1, 12, false, 0, 100, -100000, 1000, 100000, 100000, 0, 200, 200, 10,
                     h ? 300.0 : 700.0, h ? 700.0 : 300.0, 0, 0, 0, 20, 20, 160, 4, 0, 0, 0, 0, 0, 0, 0.5, true});

    p.kind_pairs = {KindPairWeight{1.25, false, true}, KindPairWeight{1.5, false, true}, KindPairWeight{1, false, true},
                    KindPairWeight{1, false, true}, KindPairWeight{1, false, true}};
    return p;
}

PlacementProfile detail_label_profile() {
    PlacementProfile p = base_placement_profile(false);
    PlacementStage& s0 = p.stages[0];
    s0.radial_distances = {0, 4, 8, 12, 18, 26, 36, 48, 64, 82};
    s0.radial_angles = angle_steps(30);
    s0.hint_angles = angle_steps(30);
    s0.hint_distances = {0, 3, 6, 10, 14, 20};
    s0.max_finalists = 120;
    s0.strategy = 2;
    s0.overhang_weight = 1200;
    s0.overhang_square_weight = 120;

    PlacementStage& s1 = p.stages[1];
    s1.max_offset_y.reset();
    s1.radial_distances = {0, 4, 8, 10, 12, 14, 16, 20};
    s1.radial_angles = {90};
    s1.hint_distances = {0, 2, 4, 6, 8, 10};
    s1.hint_angles = {90};
    s1.extended_distances.clear();
    s1.extended_angles.clear();
    s1.max_finalists = 16;
    s1.max_offset = 24;
    s1.attempts = 1;
    s1.resolve_passes = 1;
    s1.good_enough_collisions = 1;
    s1.good_enough_area = 12;
    s1.horizontal_only = false;
    s1.strategy = 3;
    s1.outside_align_x_weight = 5000;
    s1.outside_align_y_weight = 0;
    s1.overlap_weight = 120;
    s1.occupancy_margin = 0;
    s1.occupancy_trim_y = 3;
    s1.overhang_weight = 1600;
    s1.overhang_square_weight = 180;
    s1.distance_square_weight = 8;
    s1.fixed = false;
    return p;
}

PlacementProfile pie_label_profile() {
    PlacementProfile p = base_placement_profile(false);
    PlacementStage s0;
    s0.radial_distances = {10, 18, 28, 40, 54, 70, 86};
    s0.radial_angles = angle_steps(20);
    s0.hint_distances = {2, 5, 9};
    s0.hint_angles = angle_steps(45);
    set_scalars(s0, {96, 4000, 3, 3, 1, 12, false, 4, 10, 0, 0, 0, 220, 3, 0, 0, 1, 0, 0, 5000, 0, 0, 0, 0, 400, 8, 0,
                     280, 70, 26, 0, 0, 0.5, false});
    p.stages[0] = std::move(s0);
    return p;
}

PlacementProfile detail_label_profile_oriented(bool horizontal) {
    const bool h = horizontal;
    PlacementProfile p = base_placement_profile(h);
    const PlacementProfile vertical = base_placement_profile(false);

    PlacementStage s0 = restage(vertical.stages[0]);
    s0.max_offset_y = h ? 64.0 : 8.0;
    s0.radial_distances = {0, 2, 4, 6, 8, 10, 12, 16, 22, 28, 34, 36, 38, 40, 42, 44, 48, 56};
    s0.radial_angles = h ? std::vector<double>{90, 270, 75, 105, 60, 120, 0, 180, 45, 135}
                         : std::vector<double>{0, 180, 15, 345, 20, 340};
    s0.hint_distances = {0, 2, 4, 6, 8, 12, 18, 24, 32, 36, 38, 40, 42, 44};
    s0.hint_angles = h ? std::vector<double>{90, 270, 75, 105, 0, 180} : std::vector<double>{0, 180, 15, 345};
    s0.extended_distances = {24, 36, 38, 40, 42, 44, 48, 56, 64};
    s0.extended_angles = h ? std::vector<double>{90, 270, 70, 110, 0, 180} : std::vector<double>{0, 180, 15, 345};
    set_scalars(s0, {40, h ? 8.0 : 64.0, 3, 2, 0, 4, !h, 1, 10, 40, 80, 40, 300, 16, h ? 4200.0 : 80.0,
                     h ? 80.0 : 4200.0, 70, h ? 220.0 : 160.0, h ? 160.0 : 220.0, 4800, 1, 0, 300, 720, 14000, 900, 0.35,
                     280, 55, 140, 1400, 2800, 0.5, false});

    PlacementStage s1 = restage(p.stages[1]);
    s1.max_offset_y = s0.max_offset_y;
    s1.max_offset = s0.max_offset;
    s1.radial_distances = s0.radial_distances;
    s1.hint_distances = s0.hint_distances;
    s1.extended_distances = s0.extended_distances;
    s1.radial_angles = h ? std::vector<double>{0, 90, 270} : std::vector<double>{90, 0, 180};
    s1.hint_angles = s1.radial_angles;
    s1.extended_angles = h ? std::vector<double>{90, 270} : std::vector<double>{0, 180};
    s1.overhang_weight = 14000;
    s1.overhang_square_weight = 900;
    s1.distance_square_weight = 0.35;
    if (h) {
        s1.max_finalists = 40;
        s1.default_position_cost = 40;
    }
    p.stages[0] = std::move(s0);
    p.stages[1] = std::move(s1);
    p.kind_pairs[4].weight = 1.2;
    return p;
}

PlacementProfile free_label_profile() {
    PlacementProfile p = base_placement_profile(false);
    PlacementStage s0;
    s0.radial_distances = {16, 20, 28, 36, 48, 56};
    s0.radial_angles = {90, 270, 75, 105, 60, 120, 45, 135, 315, 225, 0, 180};
    s0.hint_distances = {0, 8, 16, 22};
    s0.hint_angles = {90, 270, 75, 105, 45, 135, 315, 225, 0, 180};
    set_scalars(s0, {32, 72, 3, 1, 0, 6, false, 0, 10, 120, 1100, 260, 140, 8, 60, 120, 4, 70, 200, 7000, 0, 0, 0, 0,
                     5000, 600, 2.4, 320, 80, 0, 22000, 0, 0.5, false});
    p.stages[0] = std::move(s0);
    p.kind_pairs[2] = {0, true, false};
    p.kind_pairs[3] = {0.18, false, false};
    return p;
}

PlacementProfile scatter_label_profile() {
    PlacementProfile p = free_label_profile();
    PlacementStage s0;
    s0.radial_distances = {0, 24, 32, 40, 50, 62, 78, 96};
    s0.radial_angles = {90, 70, 110, 50, 130, 40, 140, 270, 0, 180, 315, 225, 20, 160};
    s0.hint_distances = {0, 6, 12, 18, 28, 40};
    s0.hint_angles = angle_steps(30);
    set_scalars(s0, {72, 180, 4, 3, 0, 6, false, 0, 10, 20, 0, 90, 40, 10, 0, 0, 2.2, 0, 8, 16000, 4, 0, 0, 0, 7000,
                     800, 0.7, 8000, 160, 360, 32000, 900, 0.5, false});
    p.stages[0] = std::move(s0);
    p.kind_pairs[2] = {2, false, true};
    p.kind_pairs[4] = {1.5, false, true};
    return p;
}

}  // namespace kg::chart
