/*
 * Turns one frame's wheel, bar and reveal input into a scroll offset per axis, then calls back
 * with the part of the content that shows. The offset and a held bar press are read from the
 * context's temporary data at the start and written back after the callback. The order between
 * matters: a set offset, the wheel, the bars, then the reveal, each working on the result of the
 * one before. Both bars go through one routine that changes the offset in place.
 */
#include "toolkit/core/virtual_scroll.h"

#include <algorithm>
#include <cmath>

#include "base/number_text.h"
#include "toolkit/core/widgets.h"

namespace kg::toolkit {
namespace {

// Keeps the thumb large enough to grab over long content: 10000 points seen through 100 on a 100
// point track would otherwise give a thumb of 1 point.
constexpr double kMinThumb = 16;

// NaN, infinite and negative lengths become 0, so the subtractions and clamps that follow work on
// finite numbers.
double finite_or_zero(double v) { return std::isfinite(v) && v > 0 ? v : 0.0; }

// One bar along an axis: the track, a thumb as long as the visible share of
// the content, placed by the offset. A press on the thumb grabs it (the
// offset then follows the pointer, so a thumb dragged to the track's end
// shows the content's end exactly); a press beside it pages once.
Response scroll_bar(Ui& ui, Id id, const std::string& name, Rect track, bool vertical, double view_len,
                    double max_offset, double& offset, std::optional<VirtualScrollState::Grab>& grab) {
    const double track_start = vertical ? track.y : track.x;
    const double track_len = vertical ? track.height : track.width;
    const double content_len = view_len + max_offset;
    // A track and view of 200 points over 1000 points of content give a thumb of 40 and leave 160
    // of room; offset 400 of at most 800 then puts the thumb 80 points in. The outer min keeps the
    // thumb inside a track shorter than the minimum.
    const double thumb_len = std::min(track_len, std::max(kMinThumb, track_len * view_len / content_len));
    const double room = std::max(0.0, track_len - thumb_len);
    const auto thumb_at = [&] { return track_start + (max_offset > 0 ? offset / max_offset : 0) * room; };
    Response r = ui.interact(track, id, Sense{true, true, false});
    const std::optional<Point> pointer = r.interact_pointer_pos();
    if (!r.is_pointer_button_down_on() || !pointer) {
        // Release drops the grab, so the next press decides afresh between thumb and track.
        grab.reset();
    } else {
        const double along = vertical ? pointer->y : pointer->x;
        if (!grab) {
            const double start = thumb_at();
            if (along >= start && along < start + thumb_len) grab = VirtualScrollState::Grab{true, along - start};
            else {
                // Recorded as off the thumb, so later frames of the same press neither page again
                // nor start a drag, even when the thumb has moved under the pointer.
                grab = VirtualScrollState::Grab{false, 0};
                offset += along < start ? -view_len : view_len;
            }
        } else if (grab->on_thumb && room > 0) {
            offset = (along - grab->at - track_start) / room * max_offset;
        }
        offset = std::clamp(offset, 0.0, max_offset);
    }
    // Worked out again, since the press may just have changed the offset.
    const double thumb = thumb_at();
    const Painter p = ui.painter();
    p.rect_filled(track, kScrollBarWidth / 2, ui.visuals().faint_bg_color);
    const WidgetVisuals& wv = ui.widget_visuals(r);
    const double inset = 1;
    const Rect thumb_rect = vertical ? Rect{track.x + inset, thumb, track.width - 2 * inset, thumb_len}
                                     : Rect{thumb, track.y + inset, thumb_len, track.height - 2 * inset};
    p.rect_filled(thumb_rect, (kScrollBarWidth - 2 * inset) / 2, wv.fg_stroke.color);
    WidgetInfo info{WidgetType::ScrollBar, name, ui.is_enabled()};
    info.value = fixed_decimals(offset, 0);
    r.widget_info(std::move(info));
    return r;
}

}  // namespace

VirtualScrollArea::Output VirtualScrollArea::show(
    Ui& ui, const std::function<void(Ui& content, const ScrollView& view)>& add) const {
    const Id id = id_.value_or(ui.make_persistent_id(salt_));
    VirtualScrollState st = ui.ctx().data().get_temp<VirtualScrollState>(id).value_or(VirtualScrollState{});
    const Rect avail = ui.available_rect_before_wrap();
    const Size outer = size_.value_or(Size{avail.width, avail.height});
    const Rect area{avail.x, avail.y, finite_or_zero(outer.width), finite_or_zero(outer.height)};
    const Size content{cols_ ? cols_->total() : finite_or_zero(content_.width),
                       rows_ ? rows_->total() : finite_or_zero(content_.height)};

    // Which bars show: one takes room from the other's direction.
    const double bar = kScrollBarWidth + kScrollBarGap;
    // The vertical bar is judged twice because the horizontal one takes height from it. Content
    // 150 wide and 99 high in a 100 by 100 area needs no vertical bar at first, but the horizontal
    // bar leaves less than 99 points, so both show. The horizontal bar needs no second look: the
    // vertical one can only turn on late when the horizontal one is already on.
    bool vbar = !hide_bars_ && content.height > area.height;
    bool hbar = !hide_bars_ && content.width > area.width - (vbar ? bar : 0);
    vbar = !hide_bars_ && content.height > area.height - (hbar ? bar : 0);
    const Rect view_rect{area.x, area.y, std::max(0.0, area.width - (vbar ? bar : 0)),
                         std::max(0.0, area.height - (hbar ? bar : 0))};
    const Point max_offset{std::max(0.0, content.width - view_rect.width),
                           std::max(0.0, content.height - view_rect.height)};

    // Set before the wheel and the bars, so input in the same frame still moves on from it.
    if (offset_x_) st.offset.x = *offset_x_;
    // The wheel over the area, when no layer above it has the pointer.
    if (const auto hover = ui.input().hover_pos(); hover && area.contains(*hover)) {
        const std::optional<LayerId> top = ui.ctx().layer_at(*hover);
        if (!top || *top == ui.layer_id()) {
            const Point d = ui.input().smooth_scroll_delta();
            // Subtracted because a positive delta moves the content right or down, which lowers
            // the offset.
            st.offset.x -= wheel_sideways_ ? d.x + d.y : d.x;
            if (!wheel_sideways_) st.offset.y -= d.y;
        }
    }
    const auto clamp_offset = [&] {
        // The finite test comes first because a NaN compares false with both bounds and would pass
        // through the clamp.
        st.offset.x = std::isfinite(st.offset.x) ? std::clamp(st.offset.x, 0.0, max_offset.x) : 0.0;
        st.offset.y = std::isfinite(st.offset.y) ? std::clamp(st.offset.y, 0.0, max_offset.y) : 0.0;
    };
    clamp_offset();

    // The bars take their input before the content is laid out, so the
    // content shows where the bars put it this frame.
    Ui bars = ui.child_ui(area, Layout::top_down(Align::Min));
    if (vbar) {
        const Rect track{area.right() - kScrollBarWidth, area.y, kScrollBarWidth, view_rect.height};
        scroll_bar(bars, id.with("vbar"), salt_ + " vertical", track, true, view_rect.height, max_offset.y,
                   st.offset.y, st.grab_y);
    } else {
        // A bar that goes away during a press loses its grab, so no old drag resumes when it shows
        // again.
        st.grab_y.reset();
    }
    if (hbar) {
        const Rect track{area.x, area.bottom() - kScrollBarWidth, view_rect.width, kScrollBarWidth};
        scroll_bar(bars, id.with("hbar"), salt_ + " horizontal", track, false, view_rect.width, max_offset.x,
                   st.offset.x, st.grab_x);
    } else {
        st.grab_x.reset();
    }
    if (reveal_) {
        const Rect r = *reveal_;
        // The far edge is tested before the near one, so the near edge wins when both cannot fit.
        // In a 100 point view at offset 0, a rectangle from 150 to 190 scrolls to 90; one from 150
        // to 300 scrolls to 200 and then back to 150.
        if (r.right() > st.offset.x + view_rect.width) st.offset.x = r.right() - view_rect.width;
        if (r.x < st.offset.x) st.offset.x = r.x;
        if (r.bottom() > st.offset.y + view_rect.height) st.offset.y = r.bottom() - view_rect.height;
        if (r.y < st.offset.y) st.offset.y = r.y;
        clamp_offset();
    }

    ScrollView view;
    view.viewport = view_rect;
    view.offset = st.offset;
    view.content = content;
    view.max_offset = max_offset;
    // Read only now that the offset is settled, so the ranges match what the viewport shows this
    // frame.
    if (rows_) view.rows = rows_->range(st.offset.y, st.offset.y + view_rect.height);
    if (cols_) view.cols = cols_->range(st.offset.x, st.offset.x + view_rect.width);

    Ui inner = ui.child_ui(view_rect, Layout::top_down(Align::Min));
    inner.set_clip_rect(intersect(view_rect, ui.clip_rect()));
    add(inner, view);
    // The content's ids stay its own: a region laid out after the area
    // gets ids of its own.
    (void)ui.take_auto_id();

    // The clamped offset is kept; if the content has shrunk by the next frame, the clamp there
    // pulls it back in range.
    ui.ctx().data().insert_temp(id, st);
    Output out{ui.allocate_rect(area, Sense::hover()), view};
    WidgetInfo info{WidgetType::ScrollArea, salt_, ui.is_enabled()};
    info.value = fixed_decimals(st.offset.x, 0) + "," + fixed_decimals(st.offset.y, 0);
    out.response.widget_info(std::move(info));
    return out;
}

}  // namespace kg::toolkit
