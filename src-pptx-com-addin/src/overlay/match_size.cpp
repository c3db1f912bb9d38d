/*
 * Gives the selected charts the width, height or both of the first one, from a popup menu or by a
 * direct call. The selection is read into a list of charts with their frames, the target frames
 * are computed, and those that differ are refitted in one batch. The outcome is kept as a JSON
 * record in the overlay's state, and a sync is requested. The popup part only picks the mode and
 * then hands over to the same function.
 */
#include "src-pptx-com-addin/src/overlay/match_size.h"

#include <algorithm>
#include <string>
#include <vector>

#include "src-pptx-com-addin/host/log.h"
#include "src-pptx-com-addin/src/native/chart_read.h"
#include "src-pptx-com-addin/src/native/native_tags.h"
#include "src-pptx-com-addin/src/native/refit.h"
#include "src-pptx-com-addin/src/overlay/chart_menu.h"
#include "src-pptx-com-addin/src/overlay/selection_follower.h"
#include "src-pptx-com-addin/src/overlay/sync_tick.h"
#include "src-pptx-com-addin/src/overlay/present.h"
#include "src-pptx-com-addin/ui-model/overlay/view/overlay_helpers.h"

namespace kg::addin {

namespace {

// A chart's id with its frame as read before any change. Later steps pair these with the computed
// frames by position, so the order must be kept.
struct HeldChart {
    std::string chart_ref;
    ChartFrame frame;
};

const char* mode_name(MatchSizeMode mode) {
    switch (mode) {
        case MatchSizeMode::width: return "Width";
        case MatchSizeMode::height: return "Height";
        case MatchSizeMode::both: return "Both";
    }
    // Reached only by a value outside the enum, which is then named like `both`.
    return "Both";
}

}  // namespace

std::optional<Json> match_size(OverlayState& state, MatchSizeMode mode) {
    IDispatch* app = state.application.get();
    // The follower's charts in its order; those whose shape, id or frame
    // cannot be read are left out.
    std::vector<HeldChart> charts;
    for (const ChartKey& key : selected_chart_keys()) {
        auto group = find_chart_shape(app, key);
        if (!group) continue;
        auto chart_ref = native_chart_id_of_shape(group->get());
        auto frame = read_chart_frame(group->get());
        if (!chart_ref || !frame) continue;
        charts.push_back(HeldChart{*chart_ref, *frame});
    }
    // Counted after the unreadable charts were dropped: two selected charts with one unreadable
    // leave nothing to match, and no record is made.
    if (charts.size() < 2) return std::nullopt;

    // Every chart takes the first one's width, height or both.
    std::vector<overlay::FrameBox> frames;
    for (const HeldChart& chart : charts)
        frames.push_back({chart.frame.left, chart.frame.top, chart.frame.width, chart.frame.height});
    // The 0 makes the first chart the reference. The mode goes over as a plain number, so the
    // enum's values must agree with what the helper expects.
    const std::vector<overlay::FrameBox> matched = overlay::match_frame_sizes(frames, 0, int(mode));
    std::vector<RefitEntry> changed;
    for (std::size_t i = 0; i < charts.size() && i < matched.size(); ++i) {
        const overlay::FrameBox& to = matched[i];
        // Charts that already have the size are left out of the refit. Matching width to a 300 by
        // 200 chart turns 240 by 150 into 300 by 150, while 300 by 180 is not touched.
        if (to.width != frames[i].width || to.height != frames[i].height)
            changed.push_back(RefitEntry{charts[i].chart_ref, FrameRect{to.left, to.top, to.width, to.height}});
    }
    Json record{{"match", mode_name(mode)}, {"reference", charts.front().chart_ref}, {"changed", changed.size()}};
    if (!changed.empty()) {
        auto refitted = refit_resized_native_charts(app, changed, true);
        if (refitted) {
            record["results"] = refitted->value("charts", Json::array());
            // The reports come in the plan's order; the first chart left as
            // it was tells why.
            const Json& results = record["results"];
            // Results are matched to the changed charts by position, and the loop ends at the
            // first refusal shown, so the user gets one message and not one for each chart.
            for (std::size_t i = 0; i < changed.size() && i < results.size(); ++i)
                if (show_refused_refit(app, changed[i].chart_ref, results[i])) break;
        } else {
            write_log("WARN", "match size failed: " + refitted.error().message + " (" + refitted.error().code + ")");
            show_refused_change(charts.front().chart_ref, refitted.error().message);
            record["error"] = Json{{"code", refitted.error().code}, {"message", refitted.error().message}};
        }
    }
    // Done after a failed refit and when nothing had to change as well, so the record always
    // describes the latest run that had two charts.
    state.controller.last_resize_result = record;
    request_sync(state, charts.front().chart_ref, "match_size");
    return record;
}

void run_match_size_popup(platform::window::Point at) {
    namespace pw = platform::window;
    // Owner and scale are copied out first, so that the popup runs outside the state callback.
    // Without a model the owner stays empty and no menu opens.
    std::optional<pw::Hwnd> owner;
    double scale = 1;
    with_overlay_state([&](OverlayState& s) {
        if (!s.model) return;
        owner = s.model->frame_window;
        scale = s.model->ui_scale();
    });
    if (!owner) return;
    const std::optional<std::size_t> picked =
        run_overlay_popup({"Match size", plain_popup_items({"Same width", "Same height", "Same size"}),
                           pw::Rect{at.x, at.y, at.x + 1, at.y + 1}, scale, *owner, std::nullopt, std::nullopt, false, {}},
                          "Match size menu")
            .picked;
    // The picked position becomes the mode by a cast, so the order of the menu items must follow
    // the enum's values. A dismissed menu changes nothing.
    if (!picked || *picked > 2) return;
    // The state is entered anew, and the charts are those selected now, after the menu has closed.
    with_overlay_state([&](OverlayState& s) { (void)match_size(s, MatchSizeMode(*picked)); });
}

}  // namespace kg::addin
