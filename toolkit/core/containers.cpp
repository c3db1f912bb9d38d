/*
 * Builds containers in immediate mode: each show call places a rectangle, runs the caller's
 * callback inside it at once, then measures what the callback laid out. Sizes that depend on
 * content are kept in the context's temporary data under the container's id, used on the next
 * frame, and followed by a repaint request when they change. Edge panels shrink the context's
 * available rectangle as they are shown, so the order of calls decides the layout. Pop-ups, modals
 * and tooltips combine an Area, which gives position and layer, with a Frame, which gives margins
 * and paint.
 */
#include "toolkit/core/containers.h"

#include <algorithm>
#include <cmath>

namespace kg::toolkit {
namespace {

// Margins wider than the rectangle give a size of zero, not a negative one: a width of 10 with
// margins of 8 and 8 becomes 0, while the origin still moves by the left margin.
Rect inset(Rect r, const Margin& m) {
    return {r.x + m.left, r.y + m.top, std::max(0.0, r.width - m.left - m.right),
            std::max(0.0, r.height - m.top - m.bottom)};
}

// The outline is drawn inside the rectangle, so a frame with a stroke covers no more room than one
// without.
RectShape frame_shape(const Frame& f, Rect rect) {
    RectShape s;
    s.rect = rect;
    s.radii = CornerRadii::all(f.rounding);
    s.fill = f.fill;
    if (f.stroke.visible()) s.stroke = f.stroke.stroke(StrokePosition::Inside);
    return s;
}

// The shadow has the frame's own size and is moved 2 right and 3 down, so an opaque frame leaves
// only a strip of it showing at the right and bottom.
RectShape shadow_shape(const Frame& f, Rect rect) {
    RectShape s;
    s.rect = {rect.x + 2, rect.y + 3, rect.width, rect.height};
    s.radii = CornerRadii::all(f.rounding);
    s.fill = f.shadow;
    return s;
}

// Paints a frame over a fixed rectangle of a layer and lays out its content.
Ui framed_region(Context& ctx, LayerId layer, Id id, Rect rect, const Frame& f) {
    // Shadow, then frame, then content: later shapes of a layer lie over earlier ones. Both are
    // clipped to the screen and not to the rectangle, since the shadow reaches past it.
    if (f.shadow) ctx.paint(layer, ctx.screen_rect(), shadow_shape(f, rect));
    if (f.fill || f.stroke.visible()) ctx.paint(layer, ctx.screen_rect(), frame_shape(f, rect));
    Ui ui(ctx, layer, id, inset(rect, f.inner_margin), Layout::top_down(Align::Min));
    // The clip is the whole panel, not its inset part: content may paint into the margins but not
    // over a neighbouring panel.
    ui.set_clip_rect(rect);
    return ui;
}

}  // namespace

Frame Frame::panel(const Style& style) {
    Frame f;
    f.fill = style.visuals.panel_fill;
    f.inner_margin = Margin::symmetric(8, 2);
    return f;
}

Frame Frame::central_panel(const Style& style) {
    Frame f;
    f.fill = style.visuals.panel_fill;
    f.inner_margin = Margin::same(8);
    return f;
}

Frame Frame::popup(const Style& style) {
    Frame f;
    f.fill = style.visuals.window_fill;
    f.stroke = style.visuals.window_stroke;
    f.rounding = style.visuals.menu_rounding;
    f.inner_margin = Margin::same(style.spacing.menu_margin);
    f.shadow = style.visuals.popup_shadow;
    return f;
}

Frame Frame::window(const Style& style) {
    // Starts from the pop-up's look, so fill, outline and shadow stay the same for both; a change
    // to them in popup() shows in windows too.
    Frame f = popup(style);
    f.rounding = style.visuals.window_rounding;
    f.inner_margin = Margin::same(style.spacing.window_margin);
    return f;
}

// The frame's size is known only after its content is laid out, yet its shapes must lie under that
// content. So empty shapes are added first and replaced by index once the rectangle is measured.
// Nothing may remove shapes from the layer below those indices while `add` runs.
Response Frame::show(Ui& ui, const std::function<void(Ui&)>& add) const {
    Context& ctx = ui.ctx();
    const LayerId layer = ui.layer_id();
    // Places kept for the shadow and the frame, taken after each is added: a
    // change of clip puts its own push and pop shapes before them.
    std::size_t shadow_at = 0;
    if (shadow) {
        ui.painter().add(RectShape{});
        shadow_at = ctx.shape_count(layer) - 1;
    }
    ui.painter().add(RectShape{});
    const std::size_t frame_at = ctx.shape_count(layer) - 1;
    Ui outer = ui.child_ui(ui.available_rect_before_wrap(), Layout::top_down(Align::Min));
    // Two nested regions: `inner` takes the content, `outer` stands for content and margins
    // together.
    Ui inner = outer.child_ui(inset(outer.max_rect(), inner_margin), Layout::top_down(Align::Min));
    add(inner);
    const Rect content = inner.min_rect();
    const Rect start = inner.max_rect();
    // Grows the content's extent back by the margins. With margins of 8, a start at (8, 8) and
    // content reaching to (108, 28), the frame is at (0, 0), 116 wide and 36 high.
    const Rect rect{start.x - inner_margin.left, start.y - inner_margin.top,
                    content.right() - start.x + inner_margin.left + inner_margin.right,
                    content.bottom() - start.y + inner_margin.top + inner_margin.bottom};
    if (shadow) ctx.set_shape(layer, shadow_at, shadow_shape(*this, rect));
    ctx.set_shape(layer, frame_at, frame_shape(*this, rect));
    // Without this, `outer` would not count the frame's margins in the room it takes from `ui`.
    outer.allocate_rect(rect, Sense::hover());
    return ui.finish_child(outer);
}

Response TopBottomPanel::show(Context& ctx, const std::function<void(Ui&)>& add) const {
    // The salt alone makes the id, so two panels with one salt would share a remembered height.
    const Id id = Id::make(salt_);
    const double remembered = ctx.data().get_temp<double>(id).value_or(min_);
    // An exact height wins even when it is below the minimum. Otherwise the panel has the height
    // measured on the last frame, or the minimum on its first.
    const double h = exact_ ? *exact_ : std::max(min_, remembered);
    const Rect avail = ctx.available_rect();
    const Rect rect = top_ ? Rect{avail.x, avail.y, avail.width, h} : Rect{avail.x, avail.bottom() - h, avail.width, h};
    // The room is taken before `add` runs, by the height used on this frame; a newly measured
    // height moves the neighbours only on the next one.
    ctx.set_available_rect(top_ ? Rect{avail.x, avail.y + h, avail.width, std::max(0.0, avail.height - h)}
                                : Rect{avail.x, avail.y, avail.width, std::max(0.0, avail.height - h)});
    const Frame f = frame_.value_or(Frame::panel(ctx.style()));
    const LayerId layer = LayerId::background();
    Ui ui = framed_region(ctx, layer, id, rect, f);
    add(ui);
    if (!exact_) {
        // Content ending 34 below the panel's top with a bottom margin of 2 asks for 36. The next
        // frame uses 36, measures 36 again and requests no further repaint.
        const double wanted = std::max(min_, ui.min_rect().bottom() - rect.top() + f.inner_margin.bottom);
        if (wanted != remembered) {
            ctx.data().insert_temp(id, wanted);
            ctx.request_repaint();
        }
    }
    if (separator_) {
        // Half a unit inside the panel's inner edge: a top panel from 0 to 40 has its line at
        // 39.5, a bottom panel starting at 560 has it at 560.5.
        const double y = (top_ ? rect.bottom() : rect.top()) - (top_ ? 0.5 : -0.5);
        Painter(ctx, layer, ctx.screen_rect()).line_segment({rect.left(), y}, {rect.right(), y},
                                                            ctx.visuals().noninteractive.bg_stroke);
    }
    Response r = ctx.interact(rect, id, Sense::hover(), layer);
    r.widget_info({WidgetType::Panel, salt_});
    return r;
}

Response SidePanel::show(Context& ctx, const std::function<void(Ui&)>& add) const {
    const Id id = Id::make(salt_);
    const double remembered = ctx.data().get_temp<double>(id).value_or(200);
    const Rect avail = ctx.available_rect();
    // Three sources in order: the exact width, the width the user dragged, the content's width
    // measured on the last frame.
    const double w = exact_ ? *exact_ : resizable_ ? resizable_width(ctx, id, avail) : remembered;
    const Rect rect = left_ ? Rect{avail.x, avail.y, w, avail.height} : Rect{avail.right() - w, avail.y, w, avail.height};
    ctx.set_available_rect(left_ ? Rect{avail.x + w, avail.y, std::max(0.0, avail.width - w), avail.height}
                                 : Rect{avail.x, avail.y, std::max(0.0, avail.width - w), avail.height});
    const Frame f = frame_.value_or(Frame::panel(ctx.style()));
    const LayerId layer = LayerId::background();
    Ui ui = framed_region(ctx, layer, id, rect, f);
    add(ui);
    // Only a panel sized by its content stores a measured width here; doing so for a resizable one
    // would let the content overrule the user's drag.
    if (!exact_ && !resizable_) {
        const double wanted = ui.min_rect().right() - rect.left() + f.inner_margin.right;
        if (wanted != remembered) {
            ctx.data().insert_temp(id, wanted);
            ctx.request_repaint();
        }
    }
    if (separator_) {
        const double x = left_ ? rect.right() - 0.5 : rect.left() + 0.5;
        Painter(ctx, layer, ctx.screen_rect()).line_segment({x, rect.top()}, {x, rect.bottom()},
                                                            ctx.visuals().noninteractive.bg_stroke);
    }
    // The edge takes the drag over the panel's content; its mark lies over the line.
    if (resizable_ && !exact_) resize_handle(ctx, id, rect);
    Response r = ctx.interact(rect, id, Sense::hover(), layer);
    r.widget_info({WidgetType::Panel, salt_});
    return r;
}

Response CentralPanel::show(Context& ctx, const std::function<void(Ui&)>& add) const {
    const Id id = Id::make("central_panel");
    // Reads the available rectangle without reducing it, so this panel has to come after the edge
    // panels: one shown later would lie over it.
    const Rect rect = ctx.available_rect();
    Ui ui = framed_region(ctx, LayerId::background(), id, rect, frame_.value_or(Frame::central_panel(ctx.style())));
    add(ui);
    Response r = ctx.interact(rect, id, Sense::hover(), LayerId::background());
    r.widget_info({WidgetType::Panel, "central_panel"});
    return r;
}

Response Area::show(Context& ctx, const std::function<void(Ui&)>& add) const {
    const LayerId layer = this->layer();
    const Id size_id = id_.with("area_size");
    const std::optional<Size> known = ctx.data().get_temp<Size>(size_id);
    // A top-left pivot needs no size to find the origin, so such an area is painted on its first
    // frame. Any other pivot would be anchored with a guessed size and jump on the next frame.
    const bool sizing = !known && !(pivot_ == Align2::left_top());
    const Size size = known.value_or(Size{width_.value_or(0), 0});
    const Rect screen = ctx.screen_rect();
    Rect rect = pivot_.anchor_size(pos_, size);
    const Rect room = within_.value_or(screen);
    // The outer max lets the left and top edges win when the area is larger than its room. In a
    // room from 0 to 800, a width of 200 at x 700 moves to 600; a width of 900 starts at 0 and
    // runs over the right side.
    rect.x = std::max(room.left(), std::min(rect.x, room.right() - rect.width));
    rect.y = std::max(room.top(), std::min(rect.y, room.bottom() - rect.height));
    // Marks where this area's shapes begin, so that a sizing pass discards those alone and keeps
    // what the layer already held.
    const std::size_t first = ctx.shape_count(layer);
    const double max_w = width_.value_or(std::max(0.0, screen.right() - rect.x));
    Ui ui(ctx, layer, id_, {rect.x, rect.y, max_w, std::max(0.0, screen.bottom() - rect.y)}, Layout::top_down(Align::Min));
    ui.set_clip_rect(screen);
    add(ui);
    const Rect used = ui.min_rect();
    const Size now{width_.value_or(std::max(0.0, used.right() - rect.x)), std::max(0.0, used.bottom() - rect.y)};
    if (!known || !(*known == now)) {
        ctx.data().insert_temp(size_id, now);
        // Another frame places it anew: by its pivot, and kept in its room.
        ctx.request_repaint();
    }
    if (sizing) ctx.discard_layer(layer, first);
    const Rect shown{rect.x, rect.y, now.width, now.height};
    // A sizing pass takes no pointer events, as nothing of it is visible.
    ctx.register_layer_rect(layer, shown, interactable_ && !sizing);
    return ctx.interact(shown, id_, Sense::hover(), layer);
}

// Runs in a fixed order: Escape, then layout, then clicks. A click that closes the pop-up is
// handled after it was laid out, so that frame still returns true; closing by Escape returns false
// and lays out nothing.
bool popup_at(Context& ctx, Id popup_id, Point pos, Align2 pivot, const std::function<void(Ui&)>& add,
              PopupCloseBehavior close, std::optional<Rect> opener) {
    Memory& memory = ctx.memory();
    if (!memory.is_popup_open(popup_id)) return false;
    // Escape closes the innermost pop-up only, one per press, and the press
    // is the pop-up's: what lies under it (a dialog, the File view) does
    // not close with it.
    if (memory.top_popup() == popup_id && ctx.input().key_pressed(Key::Escape)) {
        std::erase_if(ctx.input_mut().events_mut(), [](const Event& e) {
            const auto* k = std::get_if<KeyEvent>(&e);
            return k && k->pressed && k->key == Key::Escape;
        });
        memory.close_popup(popup_id);
        return false;
    }
    // A click inside a pop-up opened from this one is not outside it (those
    // open as the frame starts: one closed by its own click still counts).
    const std::vector<Id> above = memory.popups_above(popup_id);
    ctx.note_popup_shown(popup_id);
    const Area area = Area(popup_id).order(Order::Foreground).fixed_pos(pos).pivot(pivot);
    ctx.move_to_top(area.layer());
    const Frame frame = Frame::popup(ctx.style());
    Response r = area.show(ctx, [&](Ui& ui) { frame.show(ui, add); });
    r.widget_info({WidgetType::Popup, ""});
    // Kept per id so that a pop-up lower in the stack can test clicks against this one's
    // rectangle.
    const Id rect_key = popup_id.with("popup_rect");
    ctx.data().insert_temp<Rect>(rect_key, r.rect);
    for (const Click& c : ctx.input().clicks()) {
        // The content may have closed the pop-up itself, or an earlier click of this frame did.
        if (!memory.is_popup_open(popup_id)) break;
        const bool on_opener = opener && opener->contains(c.origin);
        bool inside = r.rect.contains(c.origin);
        for (const Id& child : above)
            if (const auto rect = ctx.data().get_temp<Rect>(child.with("popup_rect")); rect && rect->contains(c.origin))
                inside = true;
        // A click on the opener is skipped in every mode, which leaves the opener's own handling
        // to decide. Otherwise the click that opened the pop-up could close it in the same frame.
        if (on_opener || close == PopupCloseBehavior::IgnoreClicks) continue;
        if (close == PopupCloseBehavior::CloseOnClick || !inside) memory.close_popup(popup_id);
    }
    return true;
}

bool popup_below_widget(Ui& ui, Id popup_id, const Response& widget, const std::function<void(Ui&)>& add,
                        PopupCloseBehavior close) {
    const Point pos{widget.rect.left(), widget.rect.bottom() + ui.style().spacing.item_spacing.y};
    if (ui.memory().is_popup_open(popup_id)) ui.ctx().note_popup_opener(popup_id, widget.id);
    ui.ctx().note_widget_opens_popup(widget);
    return popup_at(ui.ctx(), popup_id, pos, Align2::left_top(), add, close, widget.rect);
}

ModalResponse Modal::show(Context& ctx, const std::function<void(Ui&)>& add) const {
    const LayerId layer{Order::Foreground, id_};
    const Rect screen = ctx.screen_rect();
    // Claims the whole screen for the modal's layer, so the pointer does not reach layers below
    // it, even beside the content.
    ctx.register_layer_rect(layer, screen, true);
    ctx.note_modal(layer);
    ModalResponse out;
    RectShape backdrop;
    backdrop.rect = screen;
    backdrop.fill = backdrop_;
    ctx.paint(layer, screen, backdrop);
    // The backdrop takes clicks but never the focus: it is no stop of Tab,
    // and Enter is never a click on it.
    out.backdrop_response = ctx.interact(screen, id_.with("backdrop"), Sense{true, false, false}, layer);
    const Frame frame = frame_.value_or(Frame::window(ctx.style()));
    // The area has the modal's id and order and therefore the backdrop's layer. The backdrop is
    // painted first, so it lies under the content and survives the area's sizing pass.
    Area area = Area(id_).order(Order::Foreground).pivot(Align2::center_center())
                    .fixed_pos({screen.x + screen.width / 2 + offset_.x, screen.y + screen.height / 2 + offset_.y});
    // The given width is the content's, while the area's width includes the frame's margins: 400
    // with margins of 16 makes an area 432 wide.
    if (width_) area.fixed_width(*width_ + frame.inner_margin.left + frame.inner_margin.right);
    out.response = area.show(ctx, [&](Ui& ui) {
        frame.show(ui, [&](Ui& inner) {
            const double top = inner.max_rect().y;
            // A strip of no height holds the full width open, so the frame does not shrink around
            // narrow content.
            if (width_) inner.allocate_rect({inner.max_rect().x, inner.max_rect().y, *width_, 0}, Sense::hover());
            add(inner);
            const double used = inner.min_rect().y + inner.min_rect().height - top;
            // The strip starts at the content's top, not below it: with content 80 high and a
            // minimum of 120, the frame grows by 40.
            if (min_height_ && used < *min_height_) inner.allocate_rect({inner.max_rect().x, top, 0, *min_height_}, Sense::hover());
        });
    });
    out.response.widget_info({WidgetType::Modal, ""});
    out.backdrop_clicked = out.backdrop_response.clicked();
    // The backdrop spans the content's area too, so a click that started within the content must
    // not count as one on the backdrop.
    for (const Click& c : ctx.input().clicks())
        if (out.response.rect.contains(c.origin)) out.backdrop_clicked = false;
    // Read after the content has run: a pop-up inside it that closed on Escape has already removed
    // the key press, so the modal does not report it as well. The modal only reports; closing is
    // left to the caller.
    out.escape_pressed = ctx.input().key_pressed(Key::Escape);
    return out;
}

std::optional<Response> show_tooltip_at_pointer(Context& ctx, Id id, const std::function<void(Ui&)>& add,
                                                LayerId under) {
    const std::optional<Point> at = ctx.input().hover_pos();
    if (!at || ctx.popup_over(under)) return std::nullopt;
    const Frame frame = Frame::popup(ctx.style());
    // Set off from the pointer by 12 and 18 so the pointer does not cover it. Not being
    // interactable, it takes no hover from what it describes, even when the screen's edge pushes
    // it under the pointer.
    return Area(id).order(Order::Tooltip).fixed_pos({at->x + 12, at->y + 18}).interactable(false).show(ctx, [&](Ui& ui) {
        frame.show(ui, add);
    });
}

}  // namespace kg::toolkit
