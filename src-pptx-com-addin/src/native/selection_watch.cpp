/*
 * Carries the overlay's selection across a chart redraw through callbacks kept per thread. A
 * caller notes the group's pair before the redraw and hands it back afterwards with the new group;
 * an empty note makes the second step do nothing. Each callback used is tested first, since an
 * empty std::function throws when called.
 */
#include "src-pptx-com-addin/src/native/selection_watch.h"

#include <algorithm>

#include "src-pptx-com-addin/host/thread_session.h"
#include "src-pptx-com-addin/src/native/chart_ref.h"
#include "src-pptx-com-addin/src/native/om_helpers.h"

namespace kg::addin {

namespace {
struct SelectionWatchPart {
    SelectionWatch watch;
};

bool holds_pair(const std::vector<ChartKey>& charts, const ShapePair& pair) {
    return std::ranges::any_of(charts, [&](const ChartKey& k) { return k.slide_id == pair.first && k.shape_id == pair.second; });
}

}  // namespace

SelectionWatch& selection_watch_tls() { return this_thread_part<SelectionWatchPart>().watch; }

std::optional<ShapePair> shape_slide_id(IDispatch* shape) {
    auto slide = dispatch_get_object(shape, "Parent");
    if (!slide) return std::nullopt;
    auto sid = slide_id_of(slide->get());
    auto id = dispatch_get_f64(shape, "Id");
    if (!sid || !id) return std::nullopt;
    return ShapePair{om_id(*sid), om_id(*id)};
}

std::optional<ShapePair> note_selected_group(IDispatch* group) {
    const SelectionWatch& watch = selection_watch_tls();
    if (!watch.selected_charts || !watch.follow_regrouped) return std::nullopt;
    const std::vector<ChartKey> selected = watch.selected_charts();
    // Asked before the shape is read, so with nothing selected no call goes to the host.
    if (selected.empty()) return std::nullopt;
    auto pair = shape_slide_id(group);
    // A failed read counts as not selected, and the selection then stays as it is.
    if (!pair || !holds_pair(selected, *pair)) return std::nullopt;
    return pair;
}

void follow_regrouped_group(const std::optional<ShapePair>& noted, bool regrouped, IDispatch* new_group) {
    const SelectionWatch& watch = selection_watch_tls();
    // Without a regroup the shape is still the noted one, so there is nothing to move.
    if (!noted || !regrouped || !new_group || !watch.follow_regrouped) return;
    // The follower may have moved on while the chart was drawn.
    if (watch.selected_charts && !holds_pair(watch.selected_charts(), *noted)) return;
    watch.follow_regrouped(noted, new_group);
}

bool drop_selection_onto(IDispatch* group) {
    const SelectionWatch& watch = selection_watch_tls();
    if (!watch.drop_selection || !group) return false;
    watch.drop_selection(group);
    return true;
}

}  // namespace kg::addin
