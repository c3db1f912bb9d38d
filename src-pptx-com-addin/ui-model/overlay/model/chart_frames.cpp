/*
 * Turns the selected charts into resize handles, groups those into frames and finds the handle
 * under a point. The handles travel as a flat list, eight in a row per chart, and chart_frames_of
 * relies on that order to rebuild the frames. The remaining functions look up a chart by id or
 * prepare chart boxes for a resize.
 */
#include "src-pptx-com-addin/ui-model/overlay/model/chart_frames.h"

#include "src-pptx-com-addin/handles/frame_handles.h"
#include "src-pptx-com-addin/ui-model/overlay/model/overlay_queries.h"

namespace kg::addin::overlay {

namespace {

const std::uint8_t kAllCodes[] = {0, 1, 2, 3, 4, 5, 6, 7};

}  // namespace

std::vector<BoxHandle> chart_frame_handles(const std::vector<SelectedChart>& charts, const OverlayModel* model,
                                           const OverlayView& view) {
    std::vector<BoxHandle> out;
    out.reserve(charts.size() * 8);
    for (const SelectedChart& c : charts) {
        chart::Rect box = c.box;
        // The box is taken from the best source at hand: the model's frame if the model is of this
        // chart, else the view's box with the same id, else the box passed in. A null model simply
        // skips the first.
        const std::optional<chart::Rect> frame =
            model && c.chart_id == model->chart_id ? selected_chart_frame(*model) : std::nullopt;
        if (frame) {
            box = *frame;
        } else {
            for (const SelectedChart& k : view.charts)
                if (k.chart_id == c.chart_id) {
                    box = k.box;
                    break;
                }
        }
        for (const BoxHandle& h : box_handles(kFrameHandleCodes, box, c.chart_id, box, view)) out.push_back(h);
    }
    return out;
}

// Groups by position alone and does not compare chart ids, so a list that was filtered or
// reordered would mix charts within one frame. An incomplete group at the end is dropped: 19
// handles give two frames.
std::vector<ChartFrame> chart_frames_of(const std::vector<BoxHandle>& handles) {
    std::vector<ChartFrame> out;
    out.reserve(handles.size() / 8);
    for (std::size_t i = 0; i + 8 <= handles.size(); i += 8) {
        ChartFrame f;
        for (std::size_t k = 0; k < 8; ++k) f.handles[k] = handles[i + k];
        out.push_back(std::move(f));
    }
    return out;
}

std::vector<ChartFrameView> chart_frame_views(const std::vector<ChartFrame>& frames) {
    std::vector<ChartFrameView> out;
    out.reserve(frames.size());
    for (const ChartFrame& f : frames)
        out.push_back({f.chart_id(), f.top_left(), f.bottom_right(), true, {std::begin(kAllCodes), std::end(kAllCodes)}});
    return out;
}

std::optional<ChartFrame> current_chart_frame(const std::vector<ChartFrame>& frames, const std::string& chart_id) {
    for (const ChartFrame& f : frames)
        if (f.chart_id() == chart_id) return f;
    return std::nullopt;
}

// The distances grow with d, so at 2 they are 26, 32 and 10. Frames are tried in order and the
// first usable hit wins; a hit on a handle with an empty element id is passed over and the search
// goes on with the next frame.
std::optional<BoxHandle> frame_handle_at_point(const std::vector<ChartFrame>& frames, double x, double y, double d) {
    for (const ChartFrame& f : frames) {
        const handles::PixelBox box{f.top_left().x, f.top_left().y, f.bottom_right().x, f.bottom_right().y};
        const std::uint8_t code = handles::hit_frame_handle(box, kAllCodes, x, y, 13 * d, 16 * d, 5 * d);
        if (code == handles::kNoFrameHandle) continue;
        for (const BoxHandle& h : f.handles)
            if (h.code == code && !h.element_id.empty()) return h;
    }
    return std::nullopt;
}

std::optional<BoxHandle> current_chart_top_right_handle(const std::vector<BoxHandle>& handles,
                                                        const std::string& chart_id) {
    for (const BoxHandle& h : handles)
        if (h.element_id == chart_id && h.code == 1) return h;
    return std::nullopt;
}

// The current chart, when kept, comes first. Setting mode leaves it out whatever its id, while the
// others are still filtered by the excluded id.
std::vector<SelectedChart> charts_except(const std::optional<SelectedChart>& current,
                                         const std::vector<SelectedChart>& others, const std::string& excluded,
                                         bool mode) {
    std::vector<SelectedChart> out;
    if (current && !mode && current->chart_id != excluded) out.push_back(*current);
    for (const SelectedChart& c : others)
        if (c.chart_id != excluded) out.push_back(c);
    return out;
}

Json resized_charts_to_json(const std::vector<SelectedChart>& charts) {
    // Created as an array up front so that no charts give an empty array rather than null.
    Json out = Json::array();
    for (const SelectedChart& c : charts) out.push_back(Json{{"chart_ref", c.chart_id}, {"to_pt", rect_json(c.box)}});
    return out;
}

}  // namespace kg::addin::overlay
