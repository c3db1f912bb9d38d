/*
 * Builds the toolkit's small widgets anew each frame: it takes room from the `Ui`, asks `interact`
 * what the user did there, paints the result and attaches a `WidgetInfo` telling the widget's
 * state. Values belong to the caller and are changed through references, mostly before the
 * painting, so that the same frame shows the new state. What has to last from one frame to the
 * next (scroll offsets, half-typed numbers, open headers, pop-ups) is kept in the context under
 * the widget's id, so those ids must stay the same between frames. Drop-down lists and menus hand
 * their contents to the pop-up helpers as callbacks, which run while the function's locals are
 * still alive.
 */
#include "toolkit/core/widgets.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "base/number_text.h"
#include "toolkit/core/popups.h"

namespace kg::toolkit {
namespace {

constexpr double kIconSize = 14;
constexpr double kIconGap = 6;

// The visuals of a widget whose response is known; the region's own rule.
const WidgetVisuals& visuals_of(const Ui& ui, const Response& r) { return ui.widget_visuals(r); }

// The outline of a box or circle: the state's, or the plain one where the
// state draws none (inactive buttons are frameless in some themes).
StrokeStyle outline_of(const Ui& ui, const Response& r) {
    const StrokeStyle s = ui.widget_visuals(r).bg_stroke;
    return s.visible() ? s : StrokeStyle{1, ui.visuals().open.bg_stroke.color};
}

// The ring of an unchecked box: the theme's own ring colour where it has
// one, so the box stands out from the dialog behind it.
StrokeStyle box_outline_of(const Ui& ui, const Response& r) {
    const StrokeStyle ring = ui.visuals().check_stroke;
    // A disabled box falls back to the ordinary outline too, so the theme's ring is kept for boxes
    // that can be clicked.
    if (!ring.visible() || !r.enabled) return outline_of(ui, r);
    const WidgetVisuals& wv = ui.widget_visuals(r);
    // The addresses are compared, not the contents: `widget_visuals` returns a reference to one of
    // the theme's sets, and being the inactive one means nothing is happening to the box. A copy
    // in `wv` would never match. In the other states the ring keeps its width and takes the
    // state's text colour.
    return &wv == &ui.visuals().inactive ? ring : StrokeStyle{ring.width, wv.fg_stroke.color};
}

// Rounds by scaling: 2.346 to 2 decimals becomes 234.6, then 235, then 2.35; halves go away from
// zero. A count of decimals outside 0 to 12, or a value that is infinite or not a number, comes
// back unchanged.
double round_to(double v, int decimals) {
    if (decimals < 0 || decimals > 12 || !std::isfinite(v)) return v;
    const double f = std::pow(10.0, decimals);
    return std::round(v * f) / f;
}

// A label with an icon box before it: the row's size and where the box and
// the text go.
struct IconRow {
    Rect rect, icon;
    Point text_pos;
    std::shared_ptr<const TextLayout> layout;
};

// Takes the row's room in the layout, so call it once per widget and before `interact`, which
// needs the rectangle. A text 40 wide gives a row of 14 + 6 + 40 = 60; without a text the gap goes
// as well and the row is 14 wide.
IconRow icon_row(Ui& ui, const std::string& text, const FontRequest& font) {
    IconRow row;
    row.layout = ui.ctx().layout_text(text, font);
    const Size size{kIconSize + (text.empty() ? 0 : kIconGap + row.layout->size().width),
                    std::max(ui.spacing().interact_size_y, row.layout->size().height)};
    // The layout may give a frame higher than asked for; the row is then centred in it. A frame 30
    // high with a row of 20 leaves 5 above and 5 below.
    const Rect frame = ui.allocate_space(size);
    row.rect = {frame.x, frame.y + (frame.height - size.height) / 2, size.width, size.height};
    row.icon = {row.rect.x, row.rect.y + (row.rect.height - kIconSize) / 2, kIconSize, kIconSize};
    row.text_pos = {row.icon.right() + kIconGap, row.rect.y + (row.rect.height - row.layout->size().height) / 2};
    return row;
}

// The focus ring of a row of a box and its label (a checkbox, a radio
// button) that Tab reached: the frame a focused button draws, round the
// whole row, so the focus shows whatever the box's own state paints. Drawn
// before the box and the text, under them.
void paint_row_focus(Ui& ui, const Response& r, const IconRow& row) {
    if (!r.has_focus() || !ui.ctx().focus_visible()) return;
    const WidgetVisuals& wv = ui.visuals().hovered;
    // The ring reaches 3 points past the row on the left and right before the theme's expansion is
    // added, so it does not touch the box or the last letter.
    const Rect ring = Rect{row.rect.x - 3, row.rect.y, row.rect.width + 6, row.rect.height}.inflated(wv.expansion);
    const Painter p = ui.painter();
    p.rect_filled(ring, wv.rounding, wv.weak_bg_fill);
    p.rect_stroke(ring, wv.rounding, wv.bg_stroke);
}

void paint_text(const Painter& p, const std::string& text, const FontRequest& font, Point at, Color color) {
    p.add(TextShape{text, font, {}, at, color, 0, std::nullopt});
}

// A small triangle pointing down, centred at a point.
void paint_down_arrow(const Painter& p, Point c, Color color) {
    PathShape arrow;
    arrow.move_to({c.x - 4, c.y - 2}).line_to({c.x + 4, c.y - 2}).line_to({c.x, c.y + 2.5}).close();
    arrow.fill = color;
    p.add(std::move(arrow));
}

}  // namespace

namespace {

// A combo box's face: its text starts this far in from the left edge, and the
// arrow's column (the arrow centred this far from the right edge) takes the
// other room the text may not use.
constexpr double kComboTextInset = 6;
// `combo_box_width_for` adds up the same inset and column, so the face and the measured width
// change together. The arrow covers 7 to 15 points from the right edge and the text stops at 20,
// which leaves 5 between them.
constexpr double kComboArrowColumn = 20;
constexpr double kComboArrowCentre = 11;

}  // namespace

// Works from a painter and ready visuals alone and changes no state, so a caller without a
// `Response` can draw the same face.
void paint_combo_box_face(const Painter& p, Rect rect, const WidgetVisuals& wv, const std::string& shown,
                          const FontRequest& font) {
    p.rect_filled(rect, wv.rounding, wv.weak_bg_fill);
    p.rect_stroke(rect, wv.rounding, wv.bg_stroke);
    // The box keeps its width: a longer text ends in an ellipsis before the
    // arrow (the clip stays for a box too narrow for even that).
    const Rect text_box{rect.x + kComboTextInset, rect.y, std::max(0.0, rect.width - kComboTextInset - kComboArrowColumn),
                        rect.height};
    // A box 120 wide leaves 120 - 6 - 20 = 94 for the text. At 26 or less nothing is left, and
    // only the frame and the arrow are drawn.
    if (text_box.width > 0)
        p.with_clip_rect(text_box).text({text_box.x, rect.y + rect.height / 2}, Align2::left_center(), shown, font,
                                        wv.fg_stroke.color, text_box.width);
    paint_down_arrow(p, {rect.right() - kComboArrowCentre, rect.y + rect.height / 2}, wv.fg_stroke.color);
}

namespace {

}  // namespace

// The label is part of the click area. The caller's `checked` is flipped before anything is
// painted or reported, so the box, the info and the value agree on return; the response is marked
// changed only in the frame of the flip.
Response checkbox(Ui& ui, bool& checked, const std::string& text, const std::optional<FontRequest>& label_font) {
    const FontRequest font = label_font.value_or(ui.style().font(TextStyle::Body));
    const IconRow row = icon_row(ui, text, font);
    Response r = ui.interact(row.rect, ui.take_auto_id(), Sense::clickable().choice());
    if (r.clicked() && ui.is_enabled()) {
        checked = !checked;
        r.mark_changed();
    }
    paint_row_focus(ui, r, row);
    const WidgetVisuals& wv = visuals_of(ui, r);
    const Painter p = ui.painter();
    p.rect_filled(row.icon, 2, checked ? ui.visuals().selection_stroke.color : ui.visuals().extreme_bg_color);
    p.rect_stroke(row.icon, 2, checked ? ui.visuals().selection_stroke : box_outline_of(ui, r));
    if (checked) {
        // The tick's three points are offsets from the box's corner: down from the left to the low
        // point at (6, 10.5), then up to the right.
        const Rect b = row.icon;
        Stroke tick = StrokeStyle{2, Color::rgb(0xFFFFFF)}.stroke();
        tick.cap = LineCap::Round;
        tick.join = LineJoin::Round;
        p.add(PathShape::polyline({{b.x + 3, b.y + 7.5}, {b.x + 6, b.y + 10.5}, {b.x + 11, b.y + 4}}, tick));
    }
    paint_text(p, text, font, row.text_pos, wv.fg_stroke.color);
    WidgetInfo info{WidgetType::Checkbox, text, ui.is_enabled()};
    info.selected = checked;
    r.widget_info(std::move(info));
    return r;
}

// Returns whether the body is open after this frame's click; `add` runs only then, so the caller
// must not count on side effects of it while the header is closed. The caller's id serves both the
// click region and the stored flag, so it has to be unique and the same in each frame.
bool collapsing_header(Ui& ui, Id id, const std::string& title, const std::function<void(Ui&)>& add) {
    // An id seen for the first time starts closed.
    bool& open = ui.ctx().memory().data.get_temp_mut_or<bool>(id, false);
    const FontRequest font = ui.style().font(TextStyle::Body);
    const double room = ui.available_size().width;
    const IconRow row = icon_row(ui, title, font);
    // The whole width of the row takes the click, not only its text.
    const Rect band{row.rect.x, row.rect.y, std::max(row.rect.width, room), row.rect.height};
    Response r = ui.interact(band, id, Sense::clickable());
    if (r.clicked() && ui.is_enabled()) {
        open = !open;
        r.mark_changed();
    }
    const WidgetVisuals& wv = visuals_of(ui, r);
    const Painter p = ui.painter();
    const Point c{row.icon.x + kIconSize / 2, row.icon.y + kIconSize / 2};
    PathShape arrow;
    // The triangle points down over an open body and right when closed; the flag was already
    // flipped above, so it turns in the frame of the click.
    if (open) arrow.move_to({c.x - 4, c.y - 2}).line_to({c.x + 4, c.y - 2}).line_to({c.x, c.y + 3}).close();
    else arrow.move_to({c.x - 2, c.y - 4}).line_to({c.x + 3, c.y}).line_to({c.x - 2, c.y + 4}).close();
    arrow.fill = wv.fg_stroke.color;
    p.add(std::move(arrow));
    paint_text(p, title, font, row.text_pos, wv.fg_stroke.color);
    WidgetInfo info{WidgetType::Button, title, ui.is_enabled()};
    info.selected = open;
    r.widget_info(std::move(info));
    if (open) {
        const Rect avail = ui.available_rect_before_wrap();
        // The body is indented by 14 + 6 = 20, which puts its widgets under the title's text. In a
        // panel narrower than that its width stops at 0 instead of going negative.
        Ui body = ui.child_ui({avail.x + kIconSize + kIconGap, avail.y, std::max(avail.width - kIconSize - kIconGap, 0.0), avail.height},
                              Layout::top_down(Align::Min));
        add(body);
        (void)ui.finish_child(body);
    }
    return open;
}

// Changes nothing itself: `selected` is a copy, so the caller has to look at `clicked()` and store
// the new choice. That is also why the response is never marked changed here, and why a click
// shows its dot only once the caller passes the new state.
Response radio_button(Ui& ui, bool selected, const std::string& text) {
    const FontRequest font = ui.style().font(TextStyle::Body);
    const IconRow row = icon_row(ui, text, font);
    Response r = ui.interact(row.rect, ui.take_auto_id(), Sense::clickable().choice());
    paint_row_focus(ui, r, row);
    const WidgetVisuals& wv = visuals_of(ui, r);
    const Painter p = ui.painter();
    const Point c{row.icon.x + kIconSize / 2, row.icon.y + kIconSize / 2};
    // The radius is 6.5, not 7: the half point left over gives the outline room inside the icon's
    // box.
    p.add(CircleShape{c, kIconSize / 2 - 0.5, ui.visuals().extreme_bg_color,
                      (selected ? ui.visuals().selection_stroke : box_outline_of(ui, r)).stroke()});
    if (selected) p.circle_filled(c, 3.5, ui.visuals().selection_stroke.color);
    paint_text(p, text, font, row.text_pos, wv.fg_stroke.color);
    WidgetInfo info{WidgetType::RadioButton, text, ui.is_enabled()};
    info.selected = selected;
    r.widget_info(std::move(info));
    return r;
}

namespace {

// The common body of `combo_box` and `combo_box_pick`. The value can change in two ways, by the
// arrow keys on the closed box or by a click in the open list; both write `selected`, mark the
// response and fill `picked`, which stays empty in a frame without a choice.
Response combo_box_with_pick(Ui& ui, std::string_view id_salt, std::size_t& selected, const std::vector<std::string>& items,
                             double width, std::string_view name, std::optional<std::size_t>& picked) {
    const Id id = ui.make_persistent_id(id_salt);
    // The pop-up's id comes from the box's own, so boxes with different ids open different lists.
    const Id popup = id.with("popup");
    const FontRequest font = ui.style().font(TextStyle::Button);
    const Size size{width, ui.spacing().interact_size_y + 2};
    const Rect frame = ui.allocate_space(size);
    const Rect rect{frame.x, frame.y + (frame.height - size.height) / 2, size.width, size.height};
    Response r = ui.interact(rect, id, Sense::clickable());
    // Inside a pop-up (a menu) the list opens above it and leaves it open.
    if (r.clicked() && ui.is_enabled()) ui.memory().toggle_popup_above(ui.layer_id().id, popup);
    // Focused and closed, Up and Down step its value as its list's keys do.
    if (r.has_focus() && !items.empty() && !ui.memory().is_popup_open(popup)) {
        // The value is compared once both keys were handled, so steps that leave the index where
        // it was report no change and no pick.
        const std::size_t before = selected;
        for (const Key k : {Key::ArrowDown, Key::ArrowUp})
            if (ui.input().key_pressed(k)) selected = list_key_step(selected, items.size(), 1, k);
        if (selected != before) {
            r.mark_changed();
            picked = selected;
        }
    }
    const WidgetVisuals& wv = visuals_of(ui, r);
    // An index at or past the end, such as any index into an empty list, shows an empty face
    // instead of reading outside `items`.
    const std::string shown = selected < items.size() ? items[selected] : std::string();
    paint_combo_box_face(ui.painter(), rect, wv, shown, font);
    // The face is already painted with `shown` when the list runs, so an item clicked here appears
    // on the face in the next frame, while a step by the arrow keys above appears at once.
    popup_below_widget(ui, popup, r, [&](Ui& list) {
        for (std::size_t i = 0; i < items.size(); ++i) {
            ButtonOptions b{items[i], {width - 12, 0}, false};
            b.selected = i == selected;
            if (list.add_button(b).clicked()) {
                // The comparison must come before the assignment. Clicking the item that is
                // already selected fills `picked` and closes the list, but is no change: with 2
                // selected, a click on item 2 gives a pick of 2 and an unmarked response.
                if (selected != i) r.mark_changed();
                selected = i;
                picked = i;
                list.memory().close_popup(popup);
            }
        }
    });
    // In a dialog, Tab from the open list takes the highlighted item; the
    // keys walk it as a list.
    if (ui.memory().is_popup_open(popup)) {
        // Asked after the click and the list were handled, so a list that closed in this frame is
        // no longer noted.
        ui.ctx().note_popup_opener(popup, r.id, true);
        ui.ctx().popup_is_list(popup);
    }
    // Without a name of its own the box is reported under its salt.
    WidgetInfo info{WidgetType::ComboBox, std::string(name.empty() ? id_salt : name), ui.is_enabled()};
    info.value = shown;
    r.widget_info(std::move(info));
    return r;
}

}  // namespace

// The least width at which no item is cut. A widest text of 80.3 gives 81 + 6 + 20 + 1 = 108,
// which leaves the face 82 for it; with no items the sum is 27. `min_width` wins where it is
// larger.
double combo_box_width_for(Ui& ui, const std::vector<std::string>& items, double min_width) {
    const FontRequest font = ui.style().font(TextStyle::Button);
    // Measured once per font and items, kept while the box shows them (and
    // until the fonts change): the key is what is measured, each text's
    // length before its bytes.
    const auto append = [](std::string& key, const auto& value) {
        key.append(reinterpret_cast<const char*>(&value), sizeof value);
    };
    std::string key = "combo_box_width";
    append(key, font.size);
    // The casts give each field a fixed number of bytes. Together with the lengths before the
    // texts this keeps different lists apart: "ab", "c" and "a", "bc" join to the same letters but
    // differ in their lengths.
    append(key, static_cast<std::int64_t>(font.weight));
    append(key, static_cast<std::uint64_t>(font.italic ? 1 : 0));
    append(key, static_cast<std::uint64_t>(font.family.size()));
    key += font.family;
    for (const std::string& item : items) {
        append(key, static_cast<std::uint64_t>(item.size()));
        key += item;
    }
    // The callback may use only what the key holds. A font field that changes the width of a text
    // has to be appended to the key as well, or a width measured for another font would be taken
    // for this one.
    const double widest = ui.ctx().kept_measure(std::move(key), [&] {
        double w = 0;
        for (const std::string& item : items) w = std::max(w, ui.ctx().layout_text(item, font)->size().width);
        return w;
    });
    // The face's margins (`paint_combo_box_face`) and a point more, which keeps
    // a rounded width whole.
    return std::max(min_width, std::ceil(widest) + kComboTextInset + kComboArrowColumn + 1);
}

Response combo_box(Ui& ui, std::string_view id_salt, std::size_t& selected, const std::vector<std::string>& items,
                   double width, std::string_view name) {
    std::optional<std::size_t> picked;
    return combo_box_with_pick(ui, id_salt, selected, items, width, name, picked);
}

// Tells a choice apart from a change: the index is returned even when the user picked the item
// that was already selected, which the changed mark of `combo_box` does not show.
std::optional<std::size_t> combo_box_pick(Ui& ui, std::string_view id_salt, std::size_t& selected,
                                          const std::vector<std::string>& items, double width, std::string_view name) {
    std::optional<std::size_t> picked;
    combo_box_with_pick(ui, id_salt, selected, items, width, name, picked);
    return picked;
}

// Turns the pointer's place on the track, or the arrow keys while focused, into a value between
// the two bounds, then paints the handle from that new value, so it follows the pointer without a
// frame's delay.
Response slider(Ui& ui, double& value, const SliderOptions& o) {
    // Bounds given the wrong way round are put in order (10 and 0 give 0 to 10), and if one is not
    // a number `fmin` and `fmax` both return the other, which makes the range empty.
    const double lo = std::fmin(o.min, o.max), hi = std::fmax(o.min, o.max);
    const double handle = 7;
    const Size size{o.width, ui.spacing().interact_size_y};
    const Rect frame = ui.allocate_space(size);
    const Rect rect{frame.x, frame.y + (frame.height - size.height) / 2, size.width, size.height};
    const Id id = ui.take_auto_id();
    Response r = ui.interact(rect, id, Sense::click_and_drag().without_keys());
    // The track is shorter than the widget by the handle's radius at each end, so the handle stays
    // inside. At x 0 and width 114 it starts at 7 and spans 100: a pointer at 57 is half way, or 5
    // in a range of 0 to 10. The minimum of 1 keeps the division below from dividing by zero.
    const double left = rect.x + handle, span = std::max(1.0, rect.width - 2 * handle);
    const double before = value;
    // A disabled slider or one with an empty range leaves the caller's value alone, even where it
    // lies outside the bounds.
    if (ui.is_enabled() && hi > lo) {
        // The pointer's current place is used when the response has one; a click that reports none
        // is read from the origin of the frame's last recorded click.
        if (const auto pos = r.interact_pointer_pos()) value = lo + std::clamp((pos->x - left) / span, 0.0, 1.0) * (hi - lo);
        else if (r.clicked_by(PointerButton::Primary) && !ui.input().clicks().empty())
            value = lo + std::clamp((ui.input().clicks().back().origin.x - left) / span, 0.0, 1.0) * (hi - lo);
        if (r.has_focus()) {
            // One key press moves a hundredth of the range, before the rounding below.
            const double step = (hi - lo) / 100;
            for (Key k : {Key::ArrowRight, Key::ArrowUp})
                if (ui.input().key_pressed(k)) value += step;
            for (Key k : {Key::ArrowLeft, Key::ArrowDown})
                if (ui.input().key_pressed(k)) value -= step;
        }
        // Must come before the clamp, which lets a value that is not a number through.
        if (std::isnan(value)) value = lo;
        value = round_to(std::clamp(value, lo, hi), o.decimals);
    }
    // Compared with the value on entry, so pulling a value into the range counts as a change too:
    // 12 in a range of 0 to 10 becomes 10 and is reported without any input.
    if (value != before) r.mark_changed();
    const Visuals& v = ui.visuals();
    const WidgetVisuals& wv = visuals_of(ui, r);
    const Painter p = ui.painter();
    // Clamped again for painting, because a disabled slider skipped the clamp above. An empty
    // range or a value that is not finite puts the handle at the left end.
    const double t = hi > lo && std::isfinite(value) ? std::clamp((value - lo) / (hi - lo), 0.0, 1.0) : 0.0;
    const double cy = rect.y + rect.height / 2, hx = left + t * span;
    p.rect_filled({left, cy - 2, span, 4}, 2, v.inactive.bg_fill);
    p.rect_filled({left, cy - 2, hx - left, 4}, 2, v.selection_stroke.color);
    p.add(CircleShape{{hx, cy}, handle, wv.bg_fill, wv.bg_stroke.stroke()});
    const std::string text = fixed_decimals(value, o.decimals);
    // The number is a label of its own, laid out after the slider; the returned response covers
    // the track only.
    if (o.show_value) ui.label(text);
    WidgetInfo info{WidgetType::Slider, o.name, ui.is_enabled()};
    info.value = text;
    r.widget_info(std::move(info));
    return r;
}

// Keeps two states apart: the caller's `value`, and the text being typed, which lives in the
// context until it is set or dropped. The steps run in a fixed order: load the text, apply drag
// and keys, clamp, store the text again, paint.
Response drag_value(Ui& ui, double& value, const DragValueOptions& o) {
    const double lo = std::fmin(o.min, o.max), hi = std::fmax(o.min, o.max);
    const FontRequest font = ui.style().font(TextStyle::Button);
    const Id id = ui.take_auto_id();
    // A number typed while focused: the digits show in place of the value
    // until Enter (or the focus leaving) sets it, or Escape drops them; a
    // text that reads as no number leaves the value as it was.
    const Id typed_id = id.with("typed");
    std::optional<std::string> typed = ui.ctx().data().get_temp<std::string>(typed_id);
    // While typing, the bare digits show without prefix and suffix. This text only sets the box's
    // size; the one painted is built again below, after the input, so the width follows an edit
    // one frame later.
    const std::string text = typed ? *typed : o.prefix + fixed_decimals(value, o.decimals) + o.suffix;
    const auto layout = ui.ctx().layout_text(text, font);
    const Point pad = ui.spacing().button_padding;
    const Size size{std::max(40.0, layout->size().width + 2 * pad.x),
                    std::max(ui.spacing().interact_size_y, layout->size().height + 2 * pad.y)};
    const Rect frame = ui.allocate_space(size);
    const Rect rect{frame.x, frame.y + (frame.height - size.height) / 2, size.width, size.height};
    Response r = ui.interact(rect, id, Sense::click_and_drag().without_keys());
    const double before = value;
    // Ends the typing whether or not the text is a usable number. The bounds are applied further
    // down: 250 typed into a range of 0 to 100 sets 100.
    const auto set_typed = [&] {
        if (typed)
            if (const auto number = parse_double(*typed); number && std::isfinite(*number)) value = *number;
        typed.reset();
    };
    if (ui.is_enabled()) {
        // With a speed of 0.5, a drag of 8 points adds 4. The value is not rounded to the shown
        // decimals, so slow drags add up even while the text stays the same.
        if (r.dragged()) value += r.drag_delta().x * o.speed;
        if (r.has_focus()) {
            bool typing = typed.has_value();  // this frame: the arrows step nothing
            // Events are taken in their order, so a frame that brings digits, then Enter, then
            // more digits sets the first number and starts a second text.
            for (const Event& e : ui.input().events()) {
                // Remembered before each event because Enter or Escape may clear `typed` within
                // the loop; an arrow key in that same frame still must not step the value.
                typing = typing || typed.has_value();
                if (const auto* t = std::get_if<TextEvent>(&e)) {
                    // Only characters that can be part of a number are kept, the rest are dropped.
                    // A comma becomes a point, so 1,5 is typed as 1.5, and e allows 1e3.
                    for (const char c : t->text)
                        if ((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E')
                            typed = typed.value_or("") + c;
                        else if (c == ',')
                            typed = typed.value_or("") + '.';
                } else if (const auto* k = std::get_if<KeyEvent>(&e); k && k->pressed && typed) {
                    // Deleting the last character leaves an empty text, which still counts as
                    // typing: the box shows nothing until Enter, Escape or the loss of focus ends
                    // it.
                    if (k->key == Key::Backspace && !typed->empty()) typed->pop_back();
                    if (k->key == Key::Enter) set_typed();
                    if (k->key == Key::Escape) typed.reset();
                }
            }
            // An arrow key steps the last decimal shown: 0.01 with 2 decimals, 1 with none.
            const double step = std::pow(10.0, -std::clamp(o.decimals, 0, 12));
            typing = typing || typed.has_value();
            if (!typing && (ui.input().key_pressed(Key::ArrowRight) || ui.input().key_pressed(Key::ArrowUp))) value += step;
            if (!typing && (ui.input().key_pressed(Key::ArrowLeft) || ui.input().key_pressed(Key::ArrowDown))) value -= step;
        } else if (ui.input().key_pressed(Key::Escape)) {
            typed.reset();  // Escape took the focus away: what was typed goes too
        } else {
            // Reached in each frame without the focus; with nothing typed it does nothing, so it
            // takes effect just once, when the focus has left.
            set_typed();
        }
        // Zero stands in for a value that is not a number, or the nearest bound where zero is out
        // of range: 5 for a range of 5 to 10.
        if (std::isnan(value)) value = std::clamp(0.0, lo, hi);
        value = std::clamp(value, lo, hi);
    } else {
        typed.reset();
    }
    // No entry in the store means that nobody is typing, so the entry has to be removed when the
    // text is set or dropped; otherwise old digits would come back in the next frame.
    if (typed) ui.ctx().data().insert_temp(typed_id, *typed);
    else ui.ctx().data().remove<std::string>(typed_id);
    if (value != before) r.mark_changed();
    if (r.hovered() || r.dragged()) ui.ctx().set_cursor_icon(CursorIcon::ResizeHorizontal);
    const WidgetVisuals& wv = visuals_of(ui, r);
    const Painter p = ui.painter();
    p.rect_filled(rect, wv.rounding, wv.weak_bg_fill);
    p.rect_stroke(rect, wv.rounding, wv.bg_stroke);
    const std::string now = typed ? *typed : o.prefix + fixed_decimals(value, o.decimals) + o.suffix;
    p.text({rect.x + rect.width / 2, rect.y + rect.height / 2}, Align2::center_center(), now, font, wv.fg_stroke.color);
    WidgetInfo info{WidgetType::DragValue, o.name, ui.is_enabled()};
    info.value = now;
    r.widget_info(std::move(info));
    return r;
}

// Lays the content out in a tall child shifted up by the offset and clipped to the viewport. The
// content's height is known only after `add`, so the viewport, the bar and the wheel work with the
// height stored in the last frame, and this frame's is stored at the end for the next.
Response ScrollArea::show(Ui& ui, const std::function<void(Ui&)>& add) const {
    const Id id = ui.make_persistent_id(salt_);
    ScrollState st = ui.ctx().data().get_temp<ScrollState>(id).value_or(ScrollState{});
    // An area that is opening starts from the top, whatever offset it had when it was last shown.
    if (opening_) st.offset = 0;
    const Rect avail = ui.available_rect_before_wrap();
    const double width = width_.value_or(avail.width);
    // The viewport: as high as the content was last frame, at most the limit.
    const double vh = st.content_height > 0 ? std::min(max_height_, st.content_height) : max_height_;
    const Rect view{avail.x, avail.y, width, vh};
    // Content 500 high under a limit of 300 scrolls from 0 to 200. In the first frame no height is
    // stored, so the limit is the viewport's height and the offset stays 0.
    const double max_offset = std::max(0.0, st.content_height - vh);
    // The wheel over the viewport (last frame's content height bounds it).
    if (const auto hover = ui.input().hover_pos(); hover && view.contains(*hover)) {
        // The wheel counts only if the topmost layer under the pointer is this one, so scrolling
        // over a pop-up that covers the area does not move what lies below.
        const std::optional<LayerId> top = ui.ctx().layer_at(*hover);
        if (!top || *top == ui.layer_id()) st.offset -= ui.input().smooth_scroll_delta().y;
    }
    // Needed without the wheel too: when the content became shorter, the old offset could point
    // past its end.
    st.offset = std::clamp(st.offset, 0.0, max_offset);

    // The half point of tolerance keeps a rounding difference from bringing in a bar, which would
    // narrow the content.
    const bool bar = st.content_height > vh + 0.5;
    const double content_w = bar ? std::max(0.0, width - kScrollBarWidth - 2) : width;
    // The height is only a bound the content will not reach, so its layout is not squeezed into
    // the viewport. With an offset of 120 the child starts 120 above the viewport's top.
    Ui content = ui.child_ui({view.x, view.y - st.offset, content_w, 1e6}, Layout::top_down(Align::Min));
    // Cut with the outer clip as well, so an area inside another never paints outside the outer
    // one.
    content.set_clip_rect(intersect(view, ui.clip_rect()));
    // Widgets recorded from this index on, once `add` has run, are the content's; the search for
    // the focus below depends on it.
    const std::size_t first_record = ui.ctx().widgets().size();
    // A request to reveal made outside this area is not the content's.
    const std::optional<Rect> outer_reveal = ui.ctx().take_reveal_rect();
    add(content);
    // Measured from the child's shifted top, so the offset drops out: a viewport at 100 scrolled
    // by 40 starts the child at 60, and a bottom at 560 makes a height of 500.
    const double content_h = std::max(0.0, content.min_rect().bottom() - (view.y - st.offset));
    // A widget of the content that the focus moved to this frame (by Tab or
    // the arrows of a pop-up's entries) is scrolled into view: the keys
    // never walk onto a row the user cannot see; so is a rectangle the
    // content asked to reveal. It shows there from the next frame, which is
    // asked for. A press that focuses a row half in view leaves the list
    // where it is, under the pointer.
    std::optional<Rect> target = ui.ctx().take_reveal_rect();
    // The value's row of a list opening heads the view.
    bool to_top = opening_ && target;
    // The request from outside goes back only after the content's own was taken, so an enclosing
    // area can still act on it.
    if (outer_reveal) ui.ctx().reveal_rect(*outer_reveal);
    const Memory& memory = ui.ctx().memory();
    // Only a focus that moved during this frame counts. Without that test a focused widget would
    // pull the view back each time the user scrolled away from it.
    if (memory.focused && ui.ctx().focus_visible() && memory.focused != ui.ctx().focus_at_frame_start()) {
        const std::vector<WidgetRecord>& records = ui.ctx().widgets();
        for (std::size_t i = first_record; i < records.size(); ++i)
            if (records[i].id == *memory.focused) {
                // The focus overrides a rectangle the content asked for. A focused part, where one
                // is given, is used instead of the whole widget, and the view moves only as far as
                // needed.
                target = ui.ctx().focused_rect().value_or(records[i].rect);
                to_top = false;
                break;
            }
    }
    if (target) {
        double wanted = st.offset;
        if (to_top) {
            wanted += target->y - view.y;
        } else {
            // Scrolls by the missing part only: in a view from 100 to 400, a target ending at 430
            // scrolls down by 30 and one starting at 80 scrolls back by 20.
            if (target->bottom() > view.bottom()) wanted += target->bottom() - view.bottom();
            if (target->y < view.y) wanted -= view.y - target->y;
        }
        // Bounded by the height just measured, not by last frame's `max_offset`, so rows added in
        // this frame can be reached.
        wanted = std::clamp(wanted, 0.0, std::max(0.0, content_h - vh));
        if (wanted != st.offset) {
            st.offset = wanted;
            ui.ctx().request_repaint();
        }
    }

    // The viewport takes its room in the layout, so what follows goes below it;
    // the content's ids are its own: a region laid out after the area (a row
    // of buttons under a list) never gives its widgets the ids of the
    // content's (two check boxes that Tab could not tell apart).
    (void)ui.allocate_space({view.width, view.height});
    (void)ui.take_auto_id();
    Response r = ui.interact(view, id.with("viewport"), Sense::hover());
    // The bar: a thumb as tall as the visible share, dragged to scroll.
    if (bar) {
        const Rect track{view.right() - kScrollBarWidth, view.y, kScrollBarWidth, vh};
        // A viewport of 300 over content of 600 gives a thumb of 150. Very long content would
        // shrink it to almost nothing, so it stays at least 16 high.
        const double thumb_h = std::max(16.0, vh * vh / std::max(vh, st.content_height));
        const double room = std::max(1.0, vh - thumb_h);
        Response thumb_r = ui.interact(track, id.with("bar"), Sense::draggable());
        // The drag is scaled from the thumb's travel to the content's: with a travel of 150 and a
        // greatest offset of 300, one point of drag scrolls two.
        if (thumb_r.dragged() && max_offset > 0) st.offset += thumb_r.drag_delta().y * max_offset / room;
        st.offset = std::clamp(st.offset, 0.0, max_offset);
        const double thumb_y = track.y + (max_offset > 0 ? st.offset / max_offset : 0) * room;
        const Painter p = ui.painter();
        p.rect_filled(track, kScrollBarWidth / 2, ui.visuals().faint_bg_color);
        const WidgetVisuals& wv = visuals_of(ui, thumb_r);
        p.rect_filled({track.x + 1, thumb_y, kScrollBarWidth - 2, thumb_h}, (kScrollBarWidth - 2) / 2,
                      wv.fg_stroke.color);
        thumb_r.widget_info({WidgetType::ScrollBar, salt_, ui.is_enabled()});
    }
    // This frame was laid out by the old height, so a new one needs another frame for the viewport
    // and the bar to fit. The request ends once the height stays the same.
    if (content_h != st.content_height) ui.ctx().request_repaint();
    st.content_height = content_h;
    st.viewport_height = vh;
    ui.ctx().data().insert_temp(id, st);
    WidgetInfo info{WidgetType::ScrollArea, salt_, ui.is_enabled()};
    info.value = fixed_decimals(st.offset, 0);
    r.widget_info(std::move(info));
    return r;
}

Response menu_bar(Ui& ui, const std::function<void(Ui&)>& add) {
    auto inner = ui.horizontal([&](Ui& row) {
        // Set before `add` runs, so the menu titles it adds stand closer together.
        row.spacing().item_spacing.x = 2;
        add(row);
    });
    inner.response.widget_info({WidgetType::MenuBar, "", ui.is_enabled()});
    return inner.response;
}

bool menu_button(Ui& ui, const std::string& title, const std::function<void(Ui&)>& add) {
    // The title is the salt of the pop-up's id, so titles within one bar have to differ, and a
    // title that changes while its menu is open leads to another pop-up.
    const Id popup = ui.make_persistent_id(title).with("menu");
    const bool open = ui.memory().is_popup_open(popup);
    ButtonOptions b{title, {}, false};
    b.selected = open;
    Response r = ui.add_button(b);
    // With another menu of the bar open, moving onto this one opens it.
    if (r.clicked()) ui.memory().toggle_popup(popup);
    else if (r.hovered() && ui.memory().any_popup_open() && !open &&
             ui.ctx().data().get_temp<bool>(ui.memory().popups.front()).value_or(false))
        ui.memory().open_popup_(popup);
    // The hover rule above reads this flag from the first open pop-up: moving along the bar
    // switches from one menu to the next, but a pop-up without the flag, such as a combo box's
    // list, is not replaced.
    ui.ctx().data().insert_temp<bool>(popup, true);  // marks the pop-up as a menu
    WidgetInfo info{WidgetType::Menu, title, ui.is_enabled()};
    // Asked again instead of using `open`, which was read before this frame's click or hover could
    // change it.
    info.selected = ui.memory().is_popup_open(popup);
    r.widget_info(std::move(info));
    return popup_below_widget(ui, popup, r, [&](Ui& menu) { menu_column(menu, add); });
}

Response menu_item(Ui& ui, const std::string& text, const std::string& shortcut, bool enabled) {
    const FontRequest font = ui.style().font(TextStyle::Button);
    const auto layout = ui.ctx().layout_text(text, font);
    const auto keys = ui.ctx().layout_text(shortcut, font);
    const double pad = 8;
    // A text of 60 and a shortcut of 40 need 60 + 24 + 40 + 16 = 140; without a shortcut the 24
    // between them goes too. The entry then widens to the room there is, so shortcuts line up at
    // the right edge.
    const double wanted = layout->size().width + (shortcut.empty() ? 0 : 24 + keys->size().width) + 2 * pad;
    const Size size{std::max(wanted, ui.available_size().width),
                    std::max(ui.spacing().interact_size_y, layout->size().height) + 4};
    const Rect frame = ui.allocate_space(size);
    const Rect rect{frame.x, frame.y, size.width, size.height};
    const bool was = ui.is_enabled();
    // The flag is changed only around `interact` and put back at once, so a disabled entry does
    // not disable the ones after it, and an entry in a disabled `Ui` cannot turn itself on.
    ui.set_enabled(was && enabled);
    Response r = ui.interact(rect, ui.take_auto_id(), Sense::clickable());
    ui.set_enabled(was);
    const WidgetVisuals& wv = visuals_of(ui, r);
    const Painter p = ui.painter();
    if (r.enabled && (r.hovered() || r.has_focus() || r.is_pointer_button_down_on())) p.rect_filled(rect, 3, wv.weak_bg_fill);
    Color fg = wv.fg_stroke.color;
    if (!r.enabled) fg.a *= 0.5f;
    p.text({rect.x + pad, rect.y + rect.height / 2}, Align2::left_center(), text, font, fg);
    if (!shortcut.empty()) {
        Color weak = fg;
        // Fades on top of the entry's own colour: in a disabled entry the shortcut is left with
        // 0.5 x 0.6 = 0.3 of the opacity.
        weak.a *= 0.6f;
        p.text({rect.right() - pad, rect.y + rect.height / 2}, Align2::right_center(), shortcut, font, weak);
    }
    // Only an enabled entry closes the menu when clicked; on a disabled one the menu stays open
    // and the click counts as no more than hovering.
    if (r.clicked() && r.enabled) ui.memory().close_popup();
    // Moving onto an entry closes a submenu opened from another entry.
    else if (r.hovered()) ui.memory().close_popups_above(ui.layer_id().id);
    r.widget_info({WidgetType::MenuItem, text, r.enabled});
    return r;
}

// Has to be called in each frame, not just on the click: the click only notes the place and opens
// the pop-up, and `popup_at` lays the menu out. The pop-up's id comes from the widget's, so each
// widget has a menu of its own.
bool context_menu(Ui& ui, const Response& widget, const std::function<void(Ui&)>& add) {
    const Id popup = widget.id.with("context_menu");
    if (widget.secondary_clicked())
        if (const auto at = ui.input().hover_pos()) {
            // The place of the click is stored because the pointer moves on while the menu is
            // open; reading it anew would make the menu follow the pointer.
            ui.ctx().data().insert_temp<Point>(popup, *at);
            ui.memory().open_popup_(popup);
        }
    // With no click stored, the menu goes to the widget's lower left corner.
    const Point at = ui.ctx().data().get_temp<Point>(popup).value_or(Point{widget.rect.x, widget.rect.bottom()});
    return popup_at(ui.ctx(), popup, at, Align2::left_top(), [&](Ui& menu) { menu_column(menu, add); },
                    PopupCloseBehavior::CloseOnClickOutside, widget.rect);
}

Response image(Ui& ui, std::shared_ptr<const Image> picture, Size size) {
    const Rect frame = ui.allocate_space(size);
    const Rect rect{frame.x, frame.y, size.width, size.height};
    // A missing or empty picture paints nothing, but its room is already taken, so the layout does
    // not jump when the picture arrives.
    if (picture && !picture->pixels.empty()) ui.painter().add(TextureShape{std::move(picture), rect, 1});
    Response r = ui.interact(rect, ui.take_auto_id(), Sense::hover());
    r.widget_info({WidgetType::Image, "", ui.is_enabled()});
    return r;
}

Response hyperlink(Ui& ui, const std::string& text, const std::string& url) {
    const FontRequest font = ui.style().font(TextStyle::Body);
    const auto layout = ui.ctx().layout_text(text, font);
    auto [rect, r] = ui.allocate_exact_size(layout->size(), Sense::clickable());
    const Painter p = ui.painter();
    const Color color = ui.visuals().hyperlink;
    p.text({rect.x, rect.y + rect.height / 2}, Align2::left_center(), text, font, color);
    if (r.hovered()) {
        ui.ctx().set_cursor_icon(CursorIcon::PointingHand);
        // The underline lies inside the text's own rectangle, so hovering does not change the
        // layout.
        const double y = rect.y + rect.height - 1;
        p.line_segment({rect.x, y}, {rect.x + rect.width, y}, {1, color});
    }
    if (r.clicked()) ui.ctx().open_url(url);
    r.widget_info(WidgetInfo{WidgetType::Label, text, ui.is_enabled()});
    return r;
}

Response color_swatch(Ui& ui, Color color, Size size, bool selected, const std::string& name) {
    const Rect frame = ui.allocate_space(size);
    const Rect rect{frame.x, frame.y + (frame.height - size.height) / 2, size.width, size.height};
    Response r = ui.interact(rect, ui.take_auto_id(), Sense::clickable());
    const Painter p = ui.painter();
    p.rect_filled(rect, 2, color);
    // The outline has a fixed grey, whatever the swatch's colour, so a swatch coloured like its
    // background still shows its edge.
    p.rect_stroke(rect, 2, {1, Color::rgb(0xC8C8C8)});
    // The ring starts 1 point outside the swatch and is 1.5 wide, so it reaches 2.5 points beyond
    // the room taken; swatches set closer than that touch each other's rings.
    if (selected || r.hovered() || (r.has_focus() && ui.ctx().focus_visible()))
        p.add(RectShape{rect.inflated(1), CornerRadii::all(3), std::nullopt,
                        StrokeStyle{1.5, ui.visuals().selection_stroke.color}.stroke(StrokePosition::Outside)});
    WidgetInfo info{WidgetType::ColorSwatch, name, ui.is_enabled()};
    info.selected = selected;
    r.widget_info(std::move(info));
    return r;
}

namespace {

// Depends on the style alone, not on the rows' texts, so a row of titles laid out by
// `table_titles` is as high as the rows of a `table` elsewhere.
double table_row_height(Ui& ui) {
    return std::max(ui.spacing().interact_size_y, ui.ctx().layout_text(" ", ui.style().font(TextStyle::Body))->size().height + 4);
}

// Negative widths count as 0 here, as they do where the cells are placed; these sums must agree or
// the row backgrounds would end beside the columns.
double table_width(const std::vector<TableColumn>& columns) {
    double width = 0;
    for (const TableColumn& c : columns) width += std::max(0.0, c.width);
    return width;
}

// One row's texts, each cut to its column and placed at its side.
void table_cells(Ui& ui, const std::vector<TableColumn>& columns, const std::vector<std::string>& texts, Rect row,
                 const FontRequest& font, Color color) {
    const Painter p = ui.painter();
    double x = row.x;
    for (std::size_t c = 0; c < columns.size(); ++c) {
        // The text keeps 4 points from each side of its column: a width of 100 leaves 92, and a
        // column of 8 or less shows none.
        const Rect cell{x + 4, row.y, std::max(0.0, columns[c].width - 8), row.height};
        // A row may have fewer texts than there are columns; the missing ones stay blank, and
        // texts beyond the last column are not drawn.
        if (c < texts.size() && !texts[c].empty()) {
            const bool right = columns[c].align == Align::Max;
            p.with_clip_rect(intersect(cell, ui.clip_rect()))
                .text({right ? cell.right() : cell.x, row.y + row.height / 2}, right ? Align2::right_center() : Align2::left_center(),
                      texts[c], font, color);
        }
        // Advances for blank cells as well, so the following texts stay under their titles.
        x += std::max(0.0, columns[c].width);
    }
}

// The title row in `all`; the column whose title was clicked.
std::optional<std::size_t> paint_table_titles(Ui& ui, Id id, const std::vector<TableColumn>& columns, Rect all) {
    FontRequest head = ui.style().font(TextStyle::Body);
    head.weight = 700;
    const Visuals& v = ui.visuals();
    const Painter p = ui.painter();
    p.rect_filled(all, 0, v.faint_bg_color);
    std::optional<std::size_t> clicked;
    std::vector<std::string> titles;
    double x = all.x;
    for (std::size_t c = 0; c < columns.size(); ++c) {
        const Rect cell{x, all.y, std::max(0.0, columns[c].width), all.height};
        // The region's id is made from the column's index, so it belongs to the position and not
        // to the title.
        Response r = ui.interact(cell, id.with(c), Sense::clickable());
        if (r.hovered()) p.rect_filled(cell, 0, v.hovered.weak_bg_fill);
        if (r.clicked()) clicked = c;
        WidgetInfo info{WidgetType::Button, columns[c].title, ui.is_enabled()};
        info.selected = columns[c].sorted_descending.has_value();
        r.widget_info(std::move(info));
        const auto& sorted = columns[c].sorted_descending;
        // The sort mark becomes part of the painted text and is cut with it in a narrow column;
        // the info above keeps the plain title.
        titles.push_back(sorted ? columns[c].title + (*sorted ? " \xE2\x96\xBC" : " \xE2\x96\xB2") : columns[c].title);
        x += cell.width;
    }
    // The titles are collected in the loop and painted after it, so the hover fills lie under the
    // texts.
    table_cells(ui, columns, titles, all, head, v.text_color());
    p.line_segment({all.x, all.bottom() - 0.5}, {all.right(), all.bottom() - 0.5}, v.noninteractive.bg_stroke);
    return clicked;
}

}  // namespace

// Lays out the title row alone, so it can stay in place above a scrolled `table` whose own titles
// are off. Both use the same widths and row height, so the same columns line up.
std::optional<std::size_t> table_titles(Ui& ui, std::string_view id_salt, const std::vector<TableColumn>& columns) {
    const Rect all = ui.allocate_exact_size({table_width(columns), table_row_height(ui)}, Sense::hover()).first;
    return paint_table_titles(ui, ui.make_persistent_id(id_salt).with("titles"), columns, all);
}

// Reports clicks and changes nothing: the caller keeps the selection and passes it in again. Each
// row is laid out in each frame, whether it shows or not, so the cost grows with the number of
// rows.
TableResponse table(Ui& ui, std::string_view id_salt, const std::vector<TableColumn>& columns,
                    const std::vector<std::vector<std::string>>& rows, std::optional<std::size_t> selected, bool titles) {
    const Id id = ui.make_persistent_id(id_salt);
    const FontRequest body = ui.style().font(TextStyle::Body);
    const double row_h = table_row_height(ui);
    const double width = table_width(columns);
    const Rect avail = ui.available_rect_before_wrap();
    const double head = titles ? row_h : 0;
    // Three rows of 20 with titles make 20 + 60 = 80.
    const Rect all{avail.x, avail.y, width, head + row_h * static_cast<double>(rows.size())};
    const Visuals& v = ui.visuals();
    const Painter p = ui.painter();
    TableResponse out;
    if (titles) out.title_clicked = paint_table_titles(ui, id.with("titles"), columns, {all.x, all.y, width, row_h});
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Rect row{all.x, all.y + head + row_h * static_cast<double>(i), width, row_h};
        // The id follows the row's index: after a sort, what the context knows of a row belongs to
        // whatever text now stands in that place.
        Response rr = ui.interact(row, id.with(i), Sense::clickable());
        if (rr.clicked()) out.clicked = i;
        if (rr.double_clicked()) out.double_clicked = i;
        // One fill per row, in this order of rank: the selection, then the hover, then the stripe
        // of the odd indexes.
        if (selected == i) p.rect_filled(row, 0, v.selection_bg);
        else if (rr.hovered()) p.rect_filled(row, 0, v.hovered.weak_bg_fill);
        else if (i % 2 == 1) p.rect_filled(row, 0, v.faint_bg_color);
        table_cells(ui, columns, rows[i], row, body, v.text_color());
        WidgetInfo info{WidgetType::TableRow, rows[i].empty() ? std::string() : rows[i][0], ui.is_enabled()};
        info.selected = selected == i;
        rr.widget_info(std::move(info));
    }
    // The rows were placed by their coordinates alone; this takes their room in the layout, so the
    // next widget goes below the table.
    out.response = ui.allocate_rect(all, Sense::hover());
    out.response.widget_info({WidgetType::Table, std::string(id_salt), ui.is_enabled()});
    return out;
}

// The stops are offsets from the row's inset, normally those of `list_column_stops`, so the rows
// of one list line up. Nothing is cut: the row grows to its longest text.
Response list_row(Ui& ui, bool selected, std::span<const std::string> texts, std::span<const double> stops,
                  Size min_size, const std::string& name) {
    constexpr double kInset = 4;
    const FontRequest font = ui.style().font(TextStyle::Body);
    // A text without a stop starts at the left edge.
    const auto stop = [&](std::size_t k) { return k < stops.size() ? stops[k] : 0.0; };
    double width = 0, height = 0;
    for (std::size_t k = 0; k < texts.size(); ++k) {
        const Size size = ui.ctx().layout_text(texts[k], font)->size();
        // The furthest right end counts, not the sum: texts of 30 at 0 and 50 at 60 need 110, or
        // 118 with the inset on both sides.
        width = std::max(width, stop(k) + size.width);
        height = std::max(height, size.height);
    }
    auto [rect, r] = ui.allocate_exact_size(
        {std::max(min_size.width, width + 2 * kInset), std::max(min_size.height, height + 4)}, Sense::clickable());
    const Painter p = ui.painter();
    if (selected) p.rect_filled(rect, 2, ui.visuals().selection_bg);
    else if (r.hovered()) p.rect_filled(rect, 2, ui.widget_visuals(r).weak_bg_fill);
    for (std::size_t k = 0; k < texts.size(); ++k)
        p.text({rect.x + kInset + stop(k), rect.y + rect.height / 2}, Align2::left_center(), texts[k], font,
               ui.visuals().text_color());
    // Without a name the texts are joined with spaces, so the row is still reported by what it
    // shows.
    std::string named = name;
    if (named.empty())
        for (const std::string& t : texts) named += (named.empty() ? "" : " ") + t;
    WidgetInfo info{WidgetType::Button, std::move(named), ui.is_enabled()};
    // Set only for the selected row; the others report no selection state rather than a false one.
    if (selected) info.selected = true;
    r.widget_info(std::move(info));
    return r;
}

// Measures in the same font as `list_row`, which the stops rely on. With a gap of 10, rows of
// widths 30, 50 and a row of just 40 give the stops 0 and 50, since the wider first text decides.
// No rows give no stops.
std::vector<double> list_column_stops(Ui& ui, std::span<const std::vector<std::string>> rows, double gap) {
    const FontRequest font = ui.style().font(TextStyle::Body);
    std::vector<double> widest;
    for (const std::vector<std::string>& row : rows) {
        // Rows may differ in length; a longer one adds columns starting at 0 and keeps the widths
        // found so far.
        if (widest.size() < row.size()) widest.resize(row.size(), 0);
        for (std::size_t k = 0; k < row.size(); ++k)
            widest[k] = std::max(widest[k], ui.ctx().layout_text(row[k], font)->size().width);
    }
    std::vector<double> stops(widest.size(), 0);
    for (std::size_t k = 1; k < widest.size(); ++k) stops[k] = stops[k - 1] + widest[k - 1] + gap;
    return stops;
}

}  // namespace kg::toolkit
