// The small steps two plans are matched with when a chart is laid out again:
// each new record's old record of the same id, the nearest free old record
// a moved data label can take, where old keys stand in a new order, and a
// plan with some records dropped and others replaced by position. A plan
// record is read here by its id, kind and anchor (the shape's x, y); the
// free positions and the places of old records are lists of positions.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "src-pptx-com-addin/plan/render_plan.h"

namespace kg::addin::plan {

// Records match by their element id without look suffixes: shapes on
// slides are named by the bare id, and a changed look (gradient, opacity) is
// written to the kept shape like any other property.
//
// For one new record: whether the old record of its id can be edited into
// it in place (`same_kind`: the same kind, a line running the same way, a
// freeform of the same outline and frame — the host neither flips a line
// nor moves a freeform's nodes), and that old record's position (`old` is
// meaningless when the id is not in the index). Only the first new record
// of an id finds it: two new records never share one old shape.
struct PlanIdMatch {
    bool same_kind = false;
    std::size_t old = 0;
    bool found = false;
};
using PlanIdIndex = std::unordered_map<std::string_view, std::size_t>;
// The first position of every bare id of the plan (later duplicates ignored).
PlanIdIndex plan_id_index(const RenderPlan& plan);
std::vector<PlanIdMatch> match_by_id(const RenderPlan& new_records, const PlanIdIndex& old_index,
                                     const RenderPlan& old_records);
// Whether the shape drawn from `old_record` can become `new_record` by
// property writes (the `same_kind` test above).
bool editable_in_place(const ShapeSpec& old_record, const ShapeSpec& new_record);

// What `nearest_candidate` weighs a candidate record against. `records` are
// the candidates' list, `matches` each record's partner in `partners` (none
// when unmatched), `excluded` the record the partner of `reference` holds now.
struct CandidateState {
    const std::vector<bool>& used;
    std::optional<std::size_t> excluded;
    std::function<bool(const ShapeSpec&, const ShapeSpec&)> compatible;
    const std::vector<std::optional<std::size_t>>& matches;
    const RenderPlan& records;
    const RenderPlan& partners;
    const ShapeSpec& reference;
};
// Of the candidate positions, the qualifying one nearest (|dx| + |dy|, in
// the total order of floats) to the reference's anchor, starting from
// `start`; on equal distance the earlier stays. A candidate qualifies when
// it is unused, not the excluded record, compatible with the reference, and
// either matched with the excluded record given and that record compatible
// with its partner, or unmatched with no excluded record.
std::size_t nearest_candidate(const std::vector<std::size_t>& candidates, std::size_t start,
                              const CandidateState& state);
// Whether `nearest_candidate` would accept the candidate at all.
bool rematch_candidate_ok(std::size_t candidate, const CandidateState& state);

// The positions in [from, to) whose flag is clear, ascending; the range
// lies inside `flags` (the old records no new record took, say).
std::vector<std::size_t> free_positions(const std::vector<bool>& flags, std::size_t from, std::size_t to);
// The indices below n, in their order (the old records' places of a
// combined order of old and new records).
std::vector<std::size_t> indices_below(const std::vector<std::size_t>& indices, std::size_t n);

// For each old key, its position in the new order, or -1.
std::vector<std::ptrdiff_t> positions_in(const std::vector<std::size_t>& new_order,
                                         const std::vector<std::size_t>& old_keys);

// The records in order, those at an excluded position dropped and those
// with a replacement replaced by it (each replacement used once).
RenderPlan replace_by_index(RenderPlan records, const std::unordered_set<std::size_t>& excluded,
                            std::unordered_map<std::size_t, ShapeSpec> replacements);

}  // namespace kg::addin::plan
