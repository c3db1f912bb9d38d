// Free-label placement of crowded synthetic label sets: N labels of 36 x 14
// px on a jittered lattice whose anchors sit closer than the labels are
// wide, over an 800 x 450 canvas (grown with N so the density stays that of
// a busy chart), with a point marker under every anchor. Each run checks its
// answer: one candidate per label, the same in every iteration, and fewer
// overlapping label pairs than at the anchors. Counters: overlapping pairs at
// the anchors (`overlaps_start`) and after placement (`overlaps_left`), and
// a 32-bit hash of the placed boxes (`result_hash`), which a change meant to
// keep the results must leave as it was.
//
// place/...: every attempt on the calling thread (the work of one core);
// place-threads/...: the attempts of 48 labels or more on threads of their
// own. Times are wall times. Goal: 200 labels within one frame (16 ms) on
// one core.
#include <bit>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "src-pptx-com-addin/engine/placement/placement_driver.h"
#include "src-pptx-com-addin/engine/placement/placement_profiles.h"

namespace {

using namespace kg::chart;

struct LabelSet {
    std::vector<FreeLabelState> states;
    std::vector<LabelObstacle> markers;
    LabelBox canvas;
};

LabelSet crowded_set(std::size_t count) {
    LabelSet set;
    // 200 labels on an 800 x 450 canvas; larger sets on a canvas grown with
    // them, so that the density stays the same.
    const double grow = count <= 200 ? 1.0 : std::sqrt(static_cast<double>(count) / 200.0);
    set.canvas = {0, 0, 800 * grow, 450 * grow};
    // Anchors 30 px apart in rows 22 px apart, jittered: every label at its
    // anchor overlaps its neighbours in the row.
    const auto per_row = static_cast<std::size_t>(20 * grow);
    const double left = 100 * grow, top = 100 * grow;
    for (std::size_t i = 0; i < count; ++i) {
        FreeLabelState s;
        s.anchor = {left + static_cast<double>(i % per_row) * 30 + static_cast<double>((i * 7) % 9),
                    top + static_cast<double>(i / per_row) * 22 + static_cast<double>((i * 5) % 11)};
        s.size = {36, 14};
        s.own_obstacle = set.markers.size();
        s.group = i % 5;
        set.states.push_back(s);
        set.markers.push_back({s.group, {s.anchor.x - 3, s.anchor.y - 3, s.anchor.x + 3, s.anchor.y + 3}, 2});
    }
    return set;
}

// FNV-1a over the bits of every placed box.
double result_hash(const std::vector<LabelCandidate>& placed) {
    std::uint32_t h = 2166136261u;
    for (const LabelCandidate& c : placed)
        for (double v : {c.rect.x0, c.rect.y0, c.rect.x1, c.rect.y1, c.position.x, c.position.y}) {
            const auto bits = std::bit_cast<std::uint64_t>(v);
            for (int i = 0; i < 8; ++i) {
                h ^= static_cast<std::uint32_t>((bits >> (8 * i)) & 0xFF);
                h *= 16777619u;
            }
        }
    return static_cast<double>(h);
}

long overlapping_pairs(const std::vector<LabelBox>& boxes) {
    long pairs = 0;
    for (std::size_t i = 0; i < boxes.size(); ++i)
        for (std::size_t j = i + 1; j < boxes.size(); ++j)
            if (box_overlap_area(boxes[i], boxes[j]) > 0) ++pairs;
    return pairs;
}

void BM_PlaceLabels(benchmark::State& state, PlacementProfile (*profile_of)(), bool threads) {
    const LabelSet set = crowded_set(static_cast<std::size_t>(state.range(0)));
    const PlacementProfile profile = profile_of();
    std::vector<LabelBox> start;
    for (const FreeLabelState& s : set.states) start.push_back(box_around(s.anchor, s.size));
    const long before = overlapping_pairs(start);
    std::optional<std::vector<LabelCandidate>> first;
    for (auto _ : state) {
        auto placed = place_free_label_set(set.states, set.markers, set.canvas, profile, PlacementThreading{threads, {}});
        if (!placed.ok() || placed->size() != set.states.size()) {
            state.SkipWithError("the placement failed");
            return;
        }
        if (!first) first = *placed;
        if (*first != *placed) {
            state.SkipWithError("the placement changed between iterations");
            return;
        }
        benchmark::DoNotOptimize(placed->data());
    }
    std::vector<LabelBox> after;
    for (const LabelCandidate& c : *first) after.push_back(c.rect);
    const long left = overlapping_pairs(after);
    if (!(left < before)) state.SkipWithError("the placement left as many overlaps as it found");
    state.counters["overlaps_start"] = static_cast<double>(before);
    state.counters["overlaps_left"] = static_cast<double>(left);
    state.counters["result_hash"] = result_hash(*first);
}

void register_all() {
    const struct {
        const char* name;
        PlacementProfile (*profile)();
    } profiles[] = {{"free", free_label_profile},
                    {"scatter", scatter_label_profile},
                    {"detail", detail_label_profile}};
    for (bool threads : {false, true})
        for (const auto& p : profiles)
            benchmark::RegisterBenchmark((std::string(threads ? "place-threads/" : "place/") + p.name).c_str(),
                                         BM_PlaceLabels, p.profile, threads)
                ->Arg(50)
                ->Arg(200)
                ->Arg(1000)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime();
}

const int registered = (register_all(), 0);

}  // namespace
