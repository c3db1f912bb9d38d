/*
 * Turns edits listed per element into batches of one value each, then writes a batch through one
 * shape range or, where that is not possible, shape by shape. Batches run in ascending phase, and
 * within a phase in the order their values first appeared. The phases a range has refused are
 * remembered for the thread beyond the call, so later calls go straight to single shapes for them.
 */
#include "src-pptx-com-addin/src/render/prop_batches.h"

#include <algorithm>
#include <map>
#include <unordered_map>

#include "base/number_text.h"
#include "base/try.h"
#include "src-pptx-com-addin/com/om_args.h"
#include "src-pptx-com-addin/host/log.h"
#include "src-pptx-com-addin/src/render/prop_write.h"
#include "src-pptx-com-addin/host/thread_session.h"

namespace kg::addin {

namespace {
// A type of its own, because the thread's store is asked for its parts by type.
struct RefusedRangePhases {
    std::set<int> phases;
};
}  // namespace

std::set<int>& refused_range_phases() { return this_thread_part<RefusedRangePhases>().phases; }

double ms_since(RenderClock::time_point start) {
    return std::chrono::duration<double, std::milli>(RenderClock::now() - start).count();
}

namespace {
// The text is both half of the grouping key and the wording of the log line. The shape pointers
// are borrowed from the placed elements.
struct PropBatch {
    int phase = 0;
    std::string text;
    ShapeProp value;
    std::vector<std::pair<IDispatch*, std::int32_t>> targets;
};
struct BatchStats {
    double ms = 0;
    std::uint64_t ranges = 0, single = 0;
};
}  // namespace

ComResult<std::uint64_t> write_prop_batches(IDispatch* range_source, const std::vector<PlacedElement>& placed,
                                            const std::vector<PropEdit>& edits) {
    std::unordered_map<std::string, const PlacedElement*> by_id;
    for (const PlacedElement& p : placed) by_id.emplace(p.id, &p);
    std::vector<PropBatch> batches;
    std::map<std::pair<int, std::string>, std::size_t> batch_index;
    for (const PropEdit& edit : edits) {
        auto it = by_id.find(edit.id);
        // An edit for an element that was not placed is passed over without an error.
        if (it == by_id.end()) continue;
        for (const ShapeProp& value : edit.props) {
            const int phase = prop_phase(value.kind);
            std::string text = prop_text(value);
            // Values with equal phase and text share a batch, and the first one is written for all
            // of them. So prop_text has to differ wherever two values of one phase differ.
            auto key = std::pair{phase, text};
            auto found = batch_index.find(key);
            if (found == batch_index.end()) {
                batch_index.emplace(key, batches.size());
                batches.push_back({phase, std::move(text), value, {}});
                found = batch_index.find(key);
            }
            batches[found->second].targets.emplace_back(it->second->shape, it->second->position);
        }
    }
    // The indices held in batch_index no longer fit after this sort, so no target may be added
    // below it. Stability keeps the order of the edits within a phase.
    std::stable_sort(batches.begin(), batches.end(), [](const PropBatch& a, const PropBatch& b) { return a.phase < b.phase; });

    const auto start = RenderClock::now();
    std::uint64_t total = 0;
    std::map<std::string, BatchStats> stats;
    std::set<int>& refused = refused_range_phases();
    for (const PropBatch& batch : batches) {
        const auto batch_start = RenderClock::now();
        BatchStats& st = stats[std::string(prop_name(batch.value.kind))];
        // A range gains nothing for a single target, and Text is written per shape in every case.
        if (batch.targets.size() > 1 && batch.value.kind != PropKind::Text && !refused.contains(batch.phase)) {
            std::vector<std::int32_t> positions;
            positions.reserve(batch.targets.size());
            for (const auto& t : batch.targets) positions.push_back(t.second);
            platform::com::Variant arr = i32_slice_to_variant_array(positions);
            // The positions count within range_source, so the placed elements must carry places in
            // that same collection.
            auto range = dispatch_call_object(range_source, "Range", {*arr});
            ComError error{};
            if (range) {
                auto n = write_shape_props(range->get(), {batch.value});
                if (n) {
                    // A range write counts like a write to one shape: a size set on 40 shapes adds
                    // 1 here and 40 in the loop below.
                    total += *n;
                    st.ms += ms_since(batch_start);
                    st.ranges += 1;
                    continue;
                }
                error = std::move(n).error();
            } else {
                error = std::move(range).error();
            }
            write_log("INFO", "a shape range refused " + batch.text + ", written per shape from now on: " + error.message);
            // One refusal rules out ranges for the whole phase, not just for this value. The batch
            // then goes on to the loop below, which sets the same value on each target again, so a
            // range that was partly written does no harm.
            refused.insert(batch.phase);
        }
        for (const auto& t : batch.targets) {
            // An error here ends the call, and the batches written before it stay in place.
            KG_TRY_ASSIGN(auto n, write_shape_props(t.first, {batch.value}));
            total += n;
        }
        st.ms += ms_since(batch_start);
        st.single += batch.targets.size();
    }
    const double took = ms_since(start);
    // Only slow updates are logged. The time of a refused range attempt counts towards its
    // property, since the batch clock started before it.
    if (took > 500) {
        std::string entries;
        for (const auto& [name, st] : stats) {
            if (!entries.empty()) entries += ", ";
            entries += name + " " + fixed_decimals(st.ms, 0) + " ms (" + std::to_string(st.ranges) + " ranges, " +
                       std::to_string(st.single) + " single)";
        }
        write_log("INFO", "update took " + fixed_decimals(took, 0) + " ms: " + entries);
    }
    return total;
}

}  // namespace kg::addin
