/*
 * Carries a computed shape diff over to a live PowerPoint group through COM calls. An update with
 * no new shapes and few frame edits is written inside the group. Otherwise the group is taken
 * apart, its members are found again by slide index, edits are written, new shapes are copied or
 * added, and everything is grouped, named and tagged again. A failure while the shapes stand loose
 * goes through a local handler that tries to rebuild the old group. Both ways end by taking drift
 * candidates, repairing the z-order and reading positions back, in that order. A simpler variant
 * leaves new shapes outside the group.
 */
#include "src-pptx-com-addin/src/render/update_shapes.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "base/number_text.h"
#include "base/numbers.h"
#include "base/try.h"
#include "src-pptx-com-addin/plan/shape_order.h"
#include "src-pptx-com-addin/com/om_args.h"
#include "src-pptx-com-addin/host/log.h"
#include "src-pptx-com-addin/src/native/om_helpers.h"
#include "src-pptx-com-addin/src/render/add_shape.h"
#include "src-pptx-com-addin/src/render/prop_write.h"

namespace kg::addin {

using namespace kg::platform::com;

std::string id_stem(std::string_view id) {
    // Walks back from the end, so digits inside an id stay: "bar12" gives "bar", "a1b" stays
    // whole, and "123" gives an empty stem. Ids with equal stems are treated as look-alikes when a
    // copy source is chosen.
    std::size_t end = id.size();
    while (end > 0 && id[end - 1] >= '0' && id[end - 1] <= '9') --end;
    return std::string(id.substr(0, end));
}

namespace {

// The id is read as a double and clamped into 32 bits, so that it can be compared with the ids
// read by slide index.
ComResult<std::int32_t> id_of(IDispatch* shape) {
    KG_TRY_ASSIGN(auto id, dispatch_get_f64(shape, "Id"));
    return saturating_cast<std::int32_t>(id);
}

// `i` counts from 1, as Office collections do; callers holding a zero-based position add one.
ComResult<ComPtr<IDispatch>> com_item_at(IDispatch* collection, std::int32_t i) {
    Variant idx(make_i4(i));
    return dispatch_call_object(collection, "Item", {*idx});
}

// A copy does not land where its source stands, so a frame edit worked out from the two
// descriptions could be missing although the copy needs it. Those edits are dropped here, and
// finish_copied_shape sets the frame from what the copy reports.
std::vector<ShapeProp> without_frame(std::vector<ShapeProp> props) {
    std::erase_if(props, [](const ShapeProp& p) { return is_frame_prop(p.kind); });
    return props;
}

// Turns a raw copy into the element `spec`. The frame is read only after the other properties are
// written, so a change they made to it is corrected too. On an error the copy is left half
// finished, and the caller has to delete it.
ComResult<bool> finish_copied_shape(IDispatch* copy, const std::vector<ShapeProp>& values, const ShapeSpec& spec) {
    KG_TRY(write_shape_props(copy, values));
    // A member already within 0.001 of the wanted value is left alone, which saves a write.
    for (auto [member, want] : {std::pair{"Left", spec.x}, std::pair{"Top", spec.y}, std::pair{"Width", spec.w}}) {
        KG_TRY_ASSIGN(auto now, dispatch_get_f64(copy, member));
        if (std::fabs(now - want) > 0.001)
            KG_TRY(put_r4(copy, member, want));
    }
    KG_TRY(set_float_member_if_changed(copy, "Height", spec.h));
    // Name and element tag come over from the source or are absent, so both are set here. The
    // drift check later trusts a shape's identity only if this tag equals the element id.
    KG_TRY(put_text(copy, "Name", spec.id));
    KG_TRY(add_shape_tag(copy, kTagElement, spec.id));
    return true;
}

// A shape that can serve as a copy source: `spec` describes it as it stands now, `index` is its
// slide index counted from 1. The index stays good while shapes are only added at the top of the
// slide or removed from there.
struct PoolEntry {
    ShapeSpec spec;
    std::int32_t index = 0;
};

// Deletes all shapes through one range, because deleting them one at a time would shift the
// indices still to come. It serves clean-up after a failure, so its own errors are dropped and the
// first error is the one reported.
void delete_indices(IDispatch* shapes, const std::vector<std::int32_t>& indices) {
    if (indices.empty()) return;
    Variant arr = i32_slice_to_variant_array(indices);
    auto range = dispatch_call_object(shapes, "Range", {*arr});
    if (range) (void)call_method(range->get(), "Delete", {});
}

// Makes the shapes of `run` by copying whole batches, with each finished batch joining the sources
// of the next. With 2 templates and 7 shapes wanted, the batches are 2, 4 and 1: three Duplicate
// calls instead of seven. `templates` must not be empty, or a batch would be 0 and the loop would
// not end. Returns the slide indices of the copies in the order of `run`.
ComResult<std::vector<std::int32_t>> duplicate_shape_run(IDispatch* shapes, const std::vector<PoolEntry>& templates,
                                                         const std::vector<ShapeSpec>& run) {
    std::vector<PoolEntry> pool = templates;
    std::vector<std::int32_t> taken;
    // Removes the copies noted so far, so that the caller can fall back to making the shapes
    // singly without leaving duplicates behind.
    auto fail = [&](ComError e) -> ComResult<std::vector<std::int32_t>> {
        delete_indices(shapes, taken);
        return e;
    };
    std::size_t made = 0;
    while (made < run.size()) {
        // The last batch may need fewer sources than the pool holds; the rest go unused.
        const std::size_t m = std::min(pool.size(), run.size() - made);
        std::vector<std::int32_t> from;
        for (std::size_t j = 0; j < m; ++j) from.push_back(pool[j].index);
        Variant arr = i32_slice_to_variant_array(from);
        auto range = dispatch_call_object(shapes, "Range", {*arr});
        if (!range) return fail(std::move(range).error());
        auto dup = call_method(range->get(), "Duplicate", {});
        if (!dup) return fail(std::move(dup).error());
        auto copies = variant_to_dispatch(**dup);
        if (!copies) return fail(std::move(copies).error());
        auto count = get_i32(shapes, "Count");
        if (!count) return fail(std::move(count).error());
        // The copies should be the top `mm` shapes: with 20 shapes on the slide after copying 4,
        // they have the indices 17 to 20. They are noted in `taken` before anything else is
        // checked, so that a later failure deletes them.
        const auto H = *count, mm = static_cast<std::int32_t>(m);
        for (std::int32_t i = H - mm + 1; i <= H; ++i) taken.push_back(i);
        // Confirms that assumption by comparing ids at both ends of the batch. Without it, wrong
        // indices would go into the pool and into the new group.
        auto first_copy = id_at_index(copies->get(), 1);
        if (!first_copy) return fail(std::move(first_copy).error());
        auto first_slide = id_at_index(shapes, H - mm + 1);
        if (!first_slide) return fail(std::move(first_slide).error());
        auto last_copy = id_at_index(copies->get(), mm);
        if (!last_copy) return fail(std::move(last_copy).error());
        auto last_slide = id_at_index(shapes, H);
        if (!last_slide) return fail(std::move(last_slide).error());
        if (*first_copy != *first_slide || *last_copy != *last_slide)
            return fail(ComError{E_FAIL, "copies are not the slide's last shapes"});
        // Copy j + 1 is taken to come from pool[j], so only the differences between that source's
        // description and the target are written.
        for (std::size_t j = 0; j < m; ++j) {
            auto copy = com_item_at(copies->get(), static_cast<std::int32_t>(j + 1));
            if (!copy) return fail(std::move(copy).error());
            const ShapeSpec& target = run[made + j];
            auto done = finish_copied_shape(copy->get(), without_frame(spec_prop_edits(pool[j].spec, target)), target);
            if (!done) return fail(std::move(done).error());
        }
        // The copy now matches its target, so it enters the pool under the target's description;
        // the next batch is diffed against that.
        for (std::size_t j = 0; j < m; ++j) pool.push_back({run[made + j], H - mm + 1 + static_cast<std::int32_t>(j)});
        made += m;
    }
    return std::vector<std::int32_t>(taken.begin(), taken.end());
}

// The kinds whose position and size are read back after an update; other kinds are not checked.
bool drift_kind(ShapeKind k) {
    return k == ShapeKind::Rectangle || k == ShapeKind::SideRoundedRectangle || k == ShapeKind::TextBox ||
           k == ShapeKind::RoundedRectangle;
}

// A shape whose frame this update set, with the frame it should now have. `place` is its position
// in the group's items, counted from 1.
struct DriftCandidate {
    std::int32_t place = 0;
    std::string id;
    double left = 0, top = 0, width = 0, height = 0;
    bool rotated = false;
};

std::string one_decimal(double v) { return fixed_decimals(v, 1); }

// The shapes the drift check reads back, taken by their places before the
// z-order is repaired: a z-order move changes which shape answers to a place.
struct DriftCheck {
    // Started when the candidates are taken, so the reported check time also covers the z-order
    // repair that runs in between.
    RenderClock::time_point start;
    std::vector<DriftCandidate> candidates;
    std::vector<std::size_t> checked;  // positions in `candidates`
    std::vector<ComPtr<IDispatch>> shapes;  // one per checked candidate
};

// Picks the shapes to read back and fetches them while their places still hold. `group` must
// contain the kept shapes first, in the order of `kept`, followed by the new ones in diff order,
// since the places are counted that way.
ComResult<DriftCheck> take_drift_candidates(IDispatch* group, const std::vector<const ElementRecord*>& kept,
                                            const ShapeDiff& diff) {
    DriftCheck check;
    check.start = RenderClock::now();
    std::vector<DriftCandidate>& candidates = check.candidates;
    // The first pending turn decides, else the shape's own angle (the plan's rule).
    auto rotation_of = [](const ShapeSpec& s, const std::vector<ShapeProp>* edits) {
        std::vector<plan::ShapeChange> turns;
        if (edits)
            for (const ShapeProp& p : *edits)
                if (p.kind == PropKind::Rotation || p.kind == PropKind::Round) {
                    plan::ShapeChange turn;
                    turn.tag = plan::ShapeChangeTag::Rotation;
                    turn.number = p.num[0];
                    turns.push_back(turn);
                    break;
                }
        return plan::shape_rotated_with_changes(s, turns);
    };
    for (std::size_t i = 0; i < kept.size(); ++i) {
        const ShapeSpec& s = kept[i]->spec;
        if (!drift_kind(s.kind)) continue;
        const std::vector<ShapeProp>* edits = nullptr;
        for (const PropEdit& e : diff.edits)
            if (e.id == s.id) edits = &e.props;
        // A kept shape without a frame edit was not moved by this update, so there is nothing to
        // compare it with.
        if (!edits || std::none_of(edits->begin(), edits->end(), [](const ShapeProp& p) { return is_frame_prop(p.kind); }))
            continue;
        // Starts from the frame read before the update and replaces just the members that were
        // edited. A shape at left 10 and width 50 with a single Width edit of 80 is expected at
        // left 10 and width 80.
        DriftCandidate c{static_cast<std::int32_t>(i + 1), s.id, s.x, s.y, s.w, s.h, false};
        for (const ShapeProp& p : *edits) {
            if (p.kind == PropKind::Left) c.left = p.num[0];
            if (p.kind == PropKind::Top) c.top = p.num[0];
            if (p.kind == PropKind::Width) c.width = p.num[0];
            if (p.kind == PropKind::Height) c.height = p.num[0];
        }
        c.rotated = rotation_of(s, edits);
        candidates.push_back(std::move(c));
    }
    for (std::size_t j = 0; j < diff.new_specs.size(); ++j) {
        const ShapeSpec& s = diff.new_specs[j];
        if (!drift_kind(s.kind)) continue;
        // With 6 kept shapes, the first new one is expected at place 7.
        candidates.push_back({static_cast<std::int32_t>(kept.size() + j + 1), s.id, s.x, s.y, s.w,
                              s.h, rotation_of(s, nullptr)});
    }
    std::size_t plain = 0;
    for (const auto& c : candidates) plain += c.rotated ? 0 : 1;
    // Every rotated candidate is checked, but at most ten plain ones, spread evenly. 25 plain
    // shapes give a step of 34 / 10 = 3, so numbers 0, 3, up to 24 are read, nine in all; with ten
    // or fewer the step is 1 and all are read.
    const std::size_t step = std::max<std::size_t>(1, (plain + 9) / 10);
    std::size_t seen_plain = 0;
    for (std::size_t n = 0; n < candidates.size(); ++n) {
        if (candidates[n].rotated) check.checked.push_back(n);
        else if (seen_plain++ % step == 0) check.checked.push_back(n);
    }
    if (check.checked.empty()) return check;
    KG_TRY_ASSIGN(auto items, dispatch_get_object(group, "GroupItems"));
    for (std::size_t n : check.checked) {
        KG_TRY_ASSIGN(auto shape, com_item_at(items.get(), candidates[n].place));
        check.shapes.push_back(std::move(shape));
    }
    return check;
}

// Compares each sampled shape with its expected frame and writes the frame again where a member is
// off by more than half a point. Uses the shape objects fetched earlier, not their places, because
// the z-order may have changed since.
ComResult<bool> check_shape_drift(const DriftCheck& check, RenderReport& report) {
    if (check.checked.empty()) return true;
    for (std::size_t m = 0; m < check.checked.size(); ++m) {
        const DriftCandidate* c = &check.candidates[check.checked[m]];
        IDispatch* const shape = check.shapes[m].get();
        double got[4];
        const char* members[4] = {"Left", "Top", "Width", "Height"};
        for (int k = 0; k < 4; ++k) {
            KG_TRY_ASSIGN(auto v, dispatch_get_f64(shape, members[k]));
            got[k] = v;
        }
        report.read_back += 1;
        const double want[4] = {c->left, c->top, c->width, c->height};
        bool close = true;
        for (int k = 0; k < 4; ++k) close = close && std::fabs(got[k] - want[k]) <= 0.5;
        if (close) continue;
        // Before anything is written, the tag must name the expected element. Otherwise the
        // difference may only mean that another shape stood at that place, and moving it would
        // damage a good one.
        auto tag = read_shape_tag(shape, kTagElement);
        if (!tag || *tag != c->id) {
            write_log("WARN", "t17 drift check: the shape at " + std::to_string(c->place) + " is not " + c->id +
                                  "; left as it is");
            continue;
        }
        // Size first, then position, so that a shift caused by resizing is overwritten by the
        // wanted Left and Top.
        for (int k : {2, 3, 0, 1})
            KG_TRY(put_r4(shape, members[k], want[k]));
        report.rewritten += 1;
        write_log("WARN", "t17 drift: " + c->id + " by " + one_decimal(got[0] - want[0]) + ", " + one_decimal(got[1] - want[1]) +
                              " pt (size " + one_decimal(got[2]) + " x " + one_decimal(got[3]) + ", wanted " +
                              one_decimal(want[2]) + " x " + one_decimal(want[3]) + "); written again");
    }
    report.check_ms = ms_since(check.start);
    write_log("INFO", "t17 check: " + std::to_string(report.read_back) + " shapes read back in " + one_decimal(report.check_ms) +
                          " ms, " + std::to_string(report.rewritten) + " written again");
    return true;
}

std::string index_list_text(const std::vector<std::int32_t>& v) {
    std::string out = "[";
    for (std::size_t i = 0; i < v.size(); ++i) out += (i ? ", " : "") + std::to_string(v[i]);
    return out + "]";
}

// The records the diff keeps, in group order.
std::vector<const ElementRecord*> kept_records(const std::vector<ElementRecord>& records, const ShapeDiff& diff) {
    // The binary search needs `diff.deletes` in ascending order. The pointers lead into `records`,
    // which must outlive them and not be resized; a caller also recovers a record's index from its
    // pointer.
    std::vector<const ElementRecord*> kept;
    for (std::size_t i = 0; i < records.size(); ++i)
        if (!std::binary_search(diff.deletes.begin(), diff.deletes.end(), i)) kept.push_back(&records[i]);
    return kept;
}

// A chart's group keeps its tags (its document) only while it holds a
// shape: an update that deletes every old shape and puts none into the
// group would leave it empty. Refused before any shape changes.
ComResult<bool> check_group_keeps_a_shape(const std::vector<ElementRecord>& records, std::size_t kept,
                                          std::size_t joining) {
    if (records.empty() || kept > 0 || joining > 0) return true;
    return ComError{E_INVALIDARG, "the update deletes every shape of the chart and puts none in its place; the chart is unchanged"};
}

}  // namespace

// The single-shape way, used when a run is too short to batch or batching failed. Duplicate
// returns a range, of which the one copy is item 1.
ComResult<ComPtr<IDispatch>> duplicate_element_shape(const ShapeSpec& spec, IDispatch* source, const ShapeSpec& source_spec) {
    KG_TRY_ASSIGN(auto dup, call_method(source, "Duplicate", {}));
    KG_TRY_ASSIGN(auto range, variant_to_dispatch(*dup));
    KG_TRY_ASSIGN(auto copy, com_item_at(range.get(), 1));
    auto done = finish_copied_shape(copy.get(), without_frame(spec_prop_edits(source_spec, spec)), spec);
    if (!done) {
        (void)call_method(copy.get(), "Delete", {});
        return std::move(done).error();
    }
    return copy;
}

// Finds `n` members from the cheapest guess to the dearest. `c` and `d` are the z-order positions
// of the first and last member, and `first_id` and `last_id` are their ids.
ComResult<std::vector<std::int32_t>> locate_ungrouped_members(IDispatch* range, std::int32_t n, std::int32_t c,
                                                              std::int32_t d, std::int32_t first_id, std::int32_t last_id,
                                                              IDispatch* shapes, std::int32_t slide_count) {
    std::vector<std::int32_t> out;
    // First guess: the z-order positions are the slide indices. With n = 5, c = 3 and d = 7 the
    // span fits, and two id reads settle it. A span that doesn't fit, or an id that differs, leads
    // to the search below.
    if (c > 0 && n == d - c + 1 && slide_count >= d) {
        KG_TRY_ASSIGN(auto at_c, id_at_index(shapes, c));
        if (at_c == first_id) {
            KG_TRY_ASSIGN(auto at_d, id_at_index(shapes, d));
            if (at_d == last_id) {
                for (std::int32_t i = c; i <= d; ++i) out.push_back(i);
                return out;
            }
        }
    }
    // Second guess: the members lie together, but elsewhere. Looks for the first id and then tests
    // the shape n - 1 places on; if that is not the last member, no other start can fit and the
    // scan ends.
    for (std::int32_t i = 1; i <= slide_count - n + 1; ++i) {
        KG_TRY_ASSIGN(auto at, id_at_index(shapes, i));
        if (at != first_id) continue;
        KG_TRY_ASSIGN(auto end, id_at_index(shapes, i + n - 1));
        if (end == last_id) {
            for (std::int32_t k = i; k < i + n; ++k) out.push_back(k);
            return out;
        }
        break;
    }
    // Last resort for members that are not side by side: each slide shape's id is looked up in the
    // set of the range's ids. Walking the slide upwards keeps the result in slide order, as the
    // pairing with kept records needs.
    KG_TRY_ASSIGN(const auto wanted, ids_of_collection(range));
    for (std::int32_t i = 1; i <= slide_count; ++i) {
        KG_TRY_ASSIGN(auto id, id_at_index(shapes, i));
        if (wanted.contains(id)) out.push_back(i);
    }
    return out;
}

// Applies the diff and returns the group that now holds the chart, which is a new object if the
// shapes were regrouped. Callers should go on with `report.group`, not with the `group` they
// passed in.
ComResult<RenderReport> update_chart_shapes(IDispatch* slide, IDispatch* group, const std::vector<ElementRecord>& records,
                                            const ShapeDiff& diff, const NativeTags& tags, const std::string& group_name,
                                            LooseShapes* loose) {
    const auto start = RenderClock::now();
    RenderReport report;
    const std::vector<const ElementRecord*> kept = kept_records(records, diff);
    KG_TRY(check_group_keeps_a_shape(records, kept.size(), diff.new_specs.size()));
    // When every old shape goes, they stay through the ungroup: the range
    // Ungroup returns still says where the chart lies, and a failed update
    // groups them back with the chart's tags (Group needs two shapes; the
    // chart keeps what it showed). They are deleted once the new shapes are
    // grouped and tagged.
    const bool old_shapes_anchor = kept.empty();
    if (!old_shapes_anchor)
        for (std::size_t i : diff.deletes) {
            KG_TRY(call_method(records[i].shape.get(), "Delete", {}));
            report.deleted += 1;
        }
    // New shapes can join only through a new group, so they force an ungroup. So does a large
    // amount of frame work, measured as kept shapes times frame edits: 100 shapes with 49 frame
    // edits give 4900 and stay grouped, with 50 they give 5000 and are ungrouped.
    std::uint64_t g = 0;
    for (const PropEdit& e : diff.edits)
        for (const ShapeProp& p : e.props) g += is_frame_prop(p.kind) ? 1 : 0;
    const bool ungrouped = !diff.new_specs.empty() || kept.size() * g > 4999;

    if (!ungrouped) {
        KG_TRY_ASSIGN(auto items, dispatch_get_object(group, "GroupItems"));
        std::vector<PlacedElement> placed;
        // The deletions are done by now, so places in the group are counted over the kept shapes
        // alone.
        for (std::size_t i = 0; i < kept.size(); ++i)
            placed.push_back({kept[i]->spec.id, kept[i]->shape.get(), static_cast<std::int32_t>(i + 1)});
        KG_TRY_ASSIGN(auto writes, write_prop_batches(items.get(), placed, diff.edits));
        report.writes = writes;
        report.write_ms = ms_since(start);
        KG_TRY_ASSIGN(const DriftCheck drift, take_drift_candidates(group, kept, diff));
        KG_TRY(restore_group_z_order(group, diff, report));
        KG_TRY(check_shape_drift(drift, report));
        report.group = ComPtr<IDispatch>::share(group);
        return report;
    }

    KG_TRY_ASSIGN(auto shapes, dispatch_get_object(slide, "Shapes"));
    // Ungroup drops the group's tags: kept to be put back should the update fail.
    KG_TRY_ASSIGN(auto old_tags, read_native_tags(group));
    // From the Ungroup until the new group is tagged, the shapes stand loose.
    LooseShapes unwatched;
    LooseShapes& watch = loose ? *loose : unwatched;
    // Sets the stage back to grouped on every way out, early error returns included, so that a
    // later save does not take the shapes for loose ones.
    struct StageReset {
        LooseShapes& watch;
        ~StageReset() { watch.stage = LooseShapes::Stage::grouped; }
    } reset_stage{watch};
    // Members and stage are filled in before Ungroup is called, since a save may be raised inside
    // that very call. The members are borrowed pointers, kept alive by `records`.
    watch.put_back = nullptr;
    watch.members.clear();
    if (old_shapes_anchor)
        for (const ElementRecord& r : records) watch.members.push_back(r.shape.get());
    else
        for (const ElementRecord* r : kept) watch.members.push_back(r->shape.get());
    watch.stage = LooseShapes::Stage::reading;
    KG_TRY_ASSIGN(auto ungroup, call_method(group, "Ungroup", {}));
    KG_TRY_ASSIGN(auto range, variant_to_dispatch(*ungroup));
    // From here on the chart's shapes stand loose on the slide: whatever
    // fails, the new shapes are removed and the former members (the range
    // Ungroup returned) are grouped again, named and tagged before the
    // error is reported, so that the chart keeps its document.
    std::vector<std::int32_t> new_indices;
    // `new_indices` are slide indices, so the new shapes are deleted before Group shifts them.
    // Problems while regrouping are swallowed, and the caller gets the error that started it.
    auto restore_group = [&](ComError error) -> ComResult<RenderReport> {
        if (watch.put_back) return error;  // grouped whole for a save already
        delete_indices(shapes.get(), new_indices);
        auto regroup = call_method(range.get(), "Group", {});
        if (regroup)
            if (auto g = variant_to_dispatch(**regroup)) {
                (void)put_text(g->get(), "Name", group_name);
                (void)write_native_tags(old_tags, g->get());
            }
        return error;
    };
    auto n = get_i32(range.get(), "Count");
    if (!n) return restore_group(std::move(n).error());
    auto first = com_item_at(range.get(), 1);
    if (!first) return restore_group(std::move(first).error());
    auto last = com_item_at(range.get(), *n);
    if (!last) return restore_group(std::move(last).error());
    auto zc = get_i32(first->get(), "ZOrderPosition");
    if (!zc) return restore_group(std::move(zc).error());
    auto zd = get_i32(last->get(), "ZOrderPosition");
    if (!zd) return restore_group(std::move(zd).error());
    // Counted with the members loose and before any shape is added; the stepping back at the end
    // relies on this number.
    auto N = get_i32(shapes.get(), "Count");
    if (!N) return restore_group(std::move(N).error());
    auto first_id = id_of(first->get());
    if (!first_id) return restore_group(std::move(first_id).error());
    auto last_id = id_of(last->get());
    if (!last_id) return restore_group(std::move(last_id).error());
    auto members = locate_ungrouped_members(range.get(), *n, *zc, *zd, *first_id, *last_id, shapes.get(), *N);
    if (!members) return restore_group(std::move(members).error());
    const std::string description = std::to_string(*n) + " members at z " + std::to_string(*zc) + ".." +
                                    std::to_string(*zd) + ", indices " +
                                    (members->empty() ? std::string("none")
                                                      : std::to_string(members->front()) + ".." + std::to_string(members->back()));
    // A save grouped the shapes whole again while they were read: what was
    // read is of no use, and the caller starts over from that group.
    if (watch.put_back) return ComError{E_FAIL, "the chart's shapes were grouped again for a save"};
    // From here on slide indices are held and used for writing, so regrouping for a save would
    // make them point at other shapes. The stage therefore changes only after the last look at
    // `put_back`.
    watch.stage = LooseShapes::Stage::writing;
    report.ungroup_ms = ms_since(start);

    const auto write_start = RenderClock::now();
    std::vector<PlacedElement> placed;
    // Pairs the i-th kept record with the i-th member, which works because both run from back to
    // front. If every old shape is going, `kept` is empty and nothing is paired.
    for (std::size_t i = 0; i < kept.size() && i < members->size(); ++i)
        placed.push_back({kept[i]->spec.id, kept[i]->shape.get(), (*members)[i]});
    auto writes = write_prop_batches(shapes.get(), placed, diff.edits);
    if (!writes) return restore_group(std::move(writes).error());
    report.writes = *writes;
    report.write_ms = ms_since(write_start);

    const auto add_start = RenderClock::now();
    // A kept shape is copied as it now stands, its edits written: its
    // planned description, not the one read before (a copy of a segment
    // recoloured above would otherwise keep the new colour where the diff
    // from the old one writes none).
    std::vector<PoolEntry> pool;
    for (std::size_t i = 0; i < kept.size() && i < members->size(); ++i) {
        // `kept_specs` is indexed by position in `records`, deleted ones included, so the index is
        // worked out from the pointer and not taken from `i`.
        const auto record = static_cast<std::size_t>(kept[i] - records.data());
        pool.push_back({record < diff.kept_specs.size() ? diff.kept_specs[record] : kept[i]->spec, (*members)[i]});
    }
    // Each turn handles either a whole run or one shape, trying batch copy, single copy and a
    // fresh shape in that order. New indices are collected in diff order, which the drift check's
    // places depend on.
    for (std::size_t i = 0; i < diff.new_specs.size();) {
        const ShapeSpec& spec = diff.new_specs[i];
        const std::string stem = id_stem(spec.id);
        std::vector<PoolEntry> templates;
        // Freeforms get no templates and so are built anew each time.
        if (spec.kind != ShapeKind::Freeform)
            for (const PoolEntry& p : pool)
                if (p.spec.kind == spec.kind && id_stem(p.spec.id) == stem) templates.push_back(p);
        // Counts neighbours of the same kind and stem: for bar3, bar4, bar5, label1 the run is 3,
        // and the label starts the next turn.
        std::size_t run = 1;
        while (i + run < diff.new_specs.size() && diff.new_specs[i + run].kind == spec.kind &&
               id_stem(diff.new_specs[i + run].id) == stem)
            ++run;
        if (run >= 2 && !templates.empty()) {
            std::vector<ShapeSpec> run_specs(diff.new_specs.begin() + std::ptrdiff_t(i),
                                             diff.new_specs.begin() + std::ptrdiff_t(i + run));
            // If the batch fails, just the shape at `i` goes on to the single way below; the next
            // turn tries the rest of the run as a batch again.
            auto made = duplicate_shape_run(shapes.get(), templates, run_specs);
            if (made) {
                new_indices.insert(new_indices.end(), made->begin(), made->end());
                report.created += run;
                report.copied += run;
                i += run;
                continue;
            }
        }
        bool done = false;
        if (!templates.empty()) {
            auto source = com_item_at(shapes.get(), templates.front().index);
            if (source) {
                auto copy = duplicate_element_shape(spec, source->get(), templates.front().spec);
                if (copy) {
                    report.copied += 1;
                    done = true;
                }
            }
        }
        if (!done) {
            auto added = add_element_shape(shapes.get(), spec);
            if (!added) return restore_group(std::move(added).error());
        }
        // A shape just copied or added is the slide's topmost, so its index equals the count.
        auto count = get_i32(shapes.get(), "Count");
        if (!count) return restore_group(std::move(count).error());
        new_indices.push_back(*count);
        report.created += 1;
        i += 1;
    }
    report.add_ms = ms_since(add_start);

    // Members first, then new shapes. If all old shapes are to go, they are still among the
    // members here and join the new group until it is tagged.
    std::vector<std::int32_t> all = *members;
    all.insert(all.end(), new_indices.begin(), new_indices.end());
    auto regrouped = group_shape_indices(shapes.get(), all);
    if (!regrouped) {
        ComError e = std::move(regrouped).error();
        auto count = get_i32(shapes.get(), "Count");
        std::string added = "[";
        for (std::size_t j = 0; j < diff.new_specs.size(); ++j) added += (j ? ", " : "") + spec_text(diff.new_specs[j]);
        added += "]";
        // The counts and indices go into the message because the state they describe is gone once
        // the old group is restored.
        e.message += " (regroup: " + description + ", indices " + index_list_text(all) + ", slide count " +
                     std::to_string(count ? *count : -1) + ", deleted " + std::to_string(diff.deletes.size()) +
                     ", added " + added + ")";
        return restore_group(std::move(e));
    }
    // The new group already exists, so a failed rename does not undo it; the tags are still
    // written so that the group carries the chart's document.
    if (auto r = put_text(regrouped->get(), "Name", group_name); !r) {
        (void)write_native_tags(tags, regrouped->get());
        return std::move(r).error();
    }
    KG_TRY(write_native_tags(tags, regrouped->get()));
    watch.stage = LooseShapes::Stage::grouped;
    if (old_shapes_anchor)
        for (std::size_t i : diff.deletes) {
            KG_TRY(call_method(records[i].shape.get(), "Delete", {}));
            report.deleted += 1;
        }
    // A group takes the slot of its frontmost member, a new shape at the
    // top of the slide: stepped back below the shapes that stood over the
    // chart, so that it keeps its place among the slide's shapes.
    const std::int32_t above = members->empty() ? 0 : *N - members->back();
    for (std::int32_t k = 0; k < above; ++k)
        KG_TRY(call_method(regrouped->get(), "ZOrder", {Variant(make_i4(3))}));
    report.regrouped = true;
    // Takes in everything after the ungroup except the property writes, so `add_ms` is part of it
    // and must not be added on top.
    report.regroup_ms = ms_since(start) - report.ungroup_ms - report.write_ms;
    report.group = std::move(*regrouped);
    KG_TRY_ASSIGN(const DriftCheck drift, take_drift_candidates(report.group.get(), kept, diff));
    KG_TRY(restore_group_z_order(report.group.get(), diff, report));
    KG_TRY(check_shape_drift(drift, report));
    return report;
}

// Errors are returned at once with no rollback: deletions and writes already made stay, and so do
// shapes already added.
ComResult<std::pair<std::uint64_t, std::uint64_t>> update_chart_shapes_ungrouped(
    IDispatch* slide, IDispatch* group, const std::vector<ElementRecord>& records, const ShapeDiff& diff,
    const std::string& shape_name) {
    // The new shapes stay outside the group: it needs one of its own.
    KG_TRY(check_group_keeps_a_shape(records, kept_records(records, diff).size(), 0));
    for (std::size_t i : diff.deletes) {
        KG_TRY(call_method(records[i].shape.get(), "Delete", {}));
    }
    KG_TRY_ASSIGN(auto items, dispatch_get_object(group, "GroupItems"));
    std::vector<PlacedElement> placed;
    std::int32_t place = 0;
    // `place` grows for survivors only: with five records and number 1 deleted, records 0, 2, 3
    // and 4 get the places 1 to 4.
    for (std::size_t i = 0; i < records.size(); ++i)
        if (!std::binary_search(diff.deletes.begin(), diff.deletes.end(), i))
            placed.push_back({records[i].spec.id, records[i].shape.get(), ++place});
    KG_TRY_ASSIGN(auto writes, write_prop_batches(items.get(), placed, diff.edits));
    KG_TRY_ASSIGN(auto shapes, dispatch_get_object(slide, "Shapes"));
    // add_element_shape puts each shape on the slide itself; the shared name then replaces
    // whatever name it had, so these shapes can't be told apart by name.
    for (const ShapeSpec& spec : diff.new_specs) {
        KG_TRY_ASSIGN(auto added, add_element_shape(shapes.get(), spec));
        KG_TRY(put_text(added.get(), "Name", shape_name));
    }
    return std::pair<std::uint64_t, std::uint64_t>{writes, diff.new_specs.size()};
}

}  // namespace kg::addin
