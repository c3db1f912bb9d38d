/*
 * Places side panels and windows that the user drags, keeping their width or position in the
 * context's temporary memory under ids derived from their own. Both read the drag state before
 * laying out, and register the draggable area afterwards, so a drag that starts in one frame takes
 * effect in the next, for which they request a repaint. Sizes and positions are clamped before
 * they are stored.
 */
#include "toolkit/core/movable.h"

#include <algorithm>
#include <cmath>

namespace kg::toolkit {

double SidePanel::resizable_width(Context& ctx, Id id, Rect avail) const {
    // std::clamp needs lo <= hi. With a minimum of 300 and a maximum of 200 both become 200, so
    // the maximum wins; negative limits become 0.
    const double lo = std::max(0.0, std::min(min_, max_));
    const double hi = std::max(lo, max_);
    double w = ctx.data().get_temp<double>(id.with("resizable_width")).value_or(default_);
    // While the edge is dragged the width follows the pointer this frame.
    const std::optional<Point> pointer = ctx.input().hover_pos();
    // The "resize" salt must be the one resize_handle interacts with, or the drag is not seen
    // here. With 0 to 1000 available, a pointer at 260 makes a left panel 260 wide, and one at 740
    // does the same for a right panel.
    if (ctx.is_being_dragged(id.with("resize")) && pointer)
        w = left_ ? pointer->x - avail.left() : avail.right() - pointer->x;
    // Must come before the clamp, which lets a NaN through, and the NaN would then be stored for
    // later frames.
    if (!std::isfinite(w)) w = default_;
    w = std::clamp(w, lo, hi);
    ctx.data().insert_temp<double>(id.with("resizable_width"), w);
    return w;
}

void SidePanel::resize_handle(Context& ctx, Id id, Rect rect) const {
    const double edge = left_ ? rect.right() : rect.left();
    // The grip is centred on the panel's inner edge, so half of it lies outside the panel.
    const Rect grip{edge - kResizeGrip / 2, rect.top(), kResizeGrip, rect.height};
    Response r = ctx.interact(grip, id.with("resize"), Sense::draggable(), LayerId::background());
    if (r.hovered() || r.dragged()) ctx.set_cursor_icon(CursorIcon::ResizeHorizontal);
    if (r.drag_started()) ctx.request_repaint();  // the next frame takes the pointer's width
    if (r.dragged()) {
        // Puts the line half a point inside the panel: a left panel's edge at 260 draws at 259.5,
        // a right panel's at 740 draws at 740.5.
        const double x = std::round(edge) + (left_ ? -0.5 : 0.5);
        Painter(ctx, LayerId::background(), ctx.screen_rect())
            .line_segment({x, rect.top()}, {x, rect.bottom()}, ctx.visuals().selection_stroke);
    }
    WidgetInfo info{WidgetType::Separator, salt_ + " edge"};
    info.value = std::to_string(static_cast<long>(std::lround(rect.width)));
    r.widget_info(std::move(info));
}

Response Window::show(Context& ctx, const std::function<void(Ui&)>& add) const {
    // Windows with the same title and no salt get the same id and so share their position; without
    // a salt, a changed title starts again at the default position.
    const Id id = this->id();
    const LayerId layer = this->layer();
    const Id state_key = id.with("window_state");
    const Id title_id = id.with("title_bar");
    const Rect screen = ctx.screen_rect();
    WindowState state = ctx.data().get_temp<WindowState>(state_key).value_or(WindowState{default_pos_});
    // Dragged by the title bar: the window keeps its offset from the pointer
    // since the press (the drag starts some points away from it).
    const Id start_key = id.with("drag_start");
    // Works from the position at the start of the drag, not from the last clamped one. A window
    // stopped at the screen's edge therefore stays put until the pointer comes back to where it
    // held the title bar.
    const auto follow = [&](Point start) {
        const auto origin = ctx.input().press_origin();
        const auto pointer = ctx.input().hover_pos();
        if (origin && pointer) state.pos = {start.x + pointer->x - origin->x, start.y + pointer->y - origin->y};
    };
    if (ctx.is_being_dragged(title_id))
        if (const auto start = ctx.data().get_temp<Point>(start_key)) follow(*start);
    // Kept on the screen: the whole window while it fits, else its top-left.
    const Size size = ctx.data().get_temp<Size>(id.with("area_size")).value_or(Size{});
    // The left and top limits are applied last, so they win when the window is too large. On a
    // screen from 0 to 800, a width of 300 turns x = 600 into 500, while a width of 1000 gives 0.
    state.pos.x = std::max(screen.left(), std::min(state.pos.x, screen.right() - size.width));
    state.pos.y = std::max(screen.top(), std::min(state.pos.y, screen.bottom() - size.height));
    ctx.data().insert_temp(state_key, state);
    // A press on the window raises it above the other windows.
    for (const PointerButtonEvent& p : ctx.input().presses())
        if (ctx.layer_at(p.pos) == layer) ctx.move_to_top(layer);

    const Frame frame = Frame::window(ctx.style());
    // The id and order repeat those of layer(), which the press test above compares with.
    Area area = Area(id).order(Order::Middle).fixed_pos(state.pos);
    // The frame's margins are added so that the content itself gets width_.
    area.fixed_width(width_ + frame.inner_margin.left + frame.inner_margin.right);
    Response r = area.show(ctx, [&](Ui& ui) {
        frame.show(ui, [&](Ui& inner) {
            const FontRequest font = inner.style().font(TextStyle::Heading);
            const auto layout = inner.ctx().layout_text(title_, font);
            const double w = width_;
            const double h = std::max(inner.spacing().interact_size_y, layout->size().height) + 4;
            const Rect bar = inner.allocate_space({w, h});
            Response title = inner.interact({bar.x, bar.y, w, h}, title_id, Sense::draggable());
            if (title.drag_started()) {
                // state.pos is already clamped here, so the drag starts from where the window is
                // shown.
                inner.ctx().data().insert_temp<Point>(start_key, state.pos);
                inner.ctx().request_repaint();  // the next frame puts it under the pointer
            }
            if (title.hovered() || title.dragged()) inner.ctx().set_cursor_icon(title.dragged() ? CursorIcon::Grabbing
                                                                                                : CursorIcon::Grab);
            const Painter p = inner.painter();
            p.text({bar.x, bar.y + h / 2}, Align2::left_center(), title_, font, inner.visuals().text_color());
            title.widget_info({WidgetType::Label, title_});
            inner.separator();
            add(inner);
        });
    });
    r.widget_info({WidgetType::Area, title_});
    return r;
}

}  // namespace kg::toolkit
