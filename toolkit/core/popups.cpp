/*
 * Keeps the stack of open pop-ups and builds submenus, a colour palette and a searchable list on
 * it. `Memory::popups` is ordered outermost first, and opening or closing cuts the vector at a
 * position, so a pop-up never outlives the one it was opened from. Each widget allocates its box,
 * handles the click or key that changes the stack, paints itself, and then runs its contents
 * through a pop-up call. The contents write the choice back through references to the caller's
 * variables, so the response and the accessible info are finished after that call.
 */
#include "toolkit/core/popups.h"

#include <algorithm>
#include <cmath>

#include "base/ascii_text.h"
#include "toolkit/core/text_edit.h"
#include "toolkit/core/widgets.h"

namespace kg::toolkit {

bool Memory::is_popup_open(Id id) const { return std::find(popups.begin(), popups.end(), id) != popups.end(); }

// Everything above the parent is dropped before the new id goes on, which is how opening one
// submenu closes its sibling. With {A, B, C} open, opening D above A leaves {A, D}. A parent that
// is not itself an open pop-up takes the other path, through `open_popup_`.
void Memory::open_popup_above(Id parent, Id id) {
    const auto at = std::find(popups.begin(), popups.end(), parent);
    if (at == popups.end()) {
        open_popup_(id);
        return;
    }
    popups.erase(at + 1, popups.end());
    popups.push_back(id);
}

// Closes the pop-up and all those opened from it: closing B in {A, B, C} leaves {A}. For an id
// that is not open the range is empty and nothing changes.
void Memory::close_popup(Id id) {
    const auto at = std::find(popups.begin(), popups.end(), id);
    popups.erase(at, popups.end());
}

void Memory::close_popups_above(Id id) {
    const auto at = std::find(popups.begin(), popups.end(), id);
    // The check is needed because `at + 1` may not be formed from the end iterator.
    if (at != popups.end()) popups.erase(at + 1, popups.end());
}

std::vector<Id> Memory::popups_above(Id id) const {
    const auto at = std::find(popups.begin(), popups.end(), id);
    if (at == popups.end()) return {};
    return {at + 1, popups.end()};
}

// Both characters are lowered at each comparison, so neither string is copied: "OP" is found in
// "Copy".
bool contains_ignoring_case(std::string_view text, std::string_view query) {
    return std::search(text.begin(), text.end(), query.begin(), query.end(),
                       [](char a, char b) { return ascii_lower(a) == ascii_lower(b); }) != text.end();
}

void menu_column(Ui& menu, const std::function<void(Ui&)>& add) {
    fixed_width_column(menu, kMenuWidth, [&](Ui& column) {
        // Set before `add` runs, so the entries stack with no gap between them.
        column.spacing().item_spacing.y = 0;
        add(column);
    });
}

void fixed_width_column(Ui& popup, double width, const std::function<void(Ui&)>& add) {
    const Rect avail = popup.available_rect_before_wrap();
    Ui column = popup.child_ui({avail.x, avail.y, width, avail.height}, Layout::top_down(Align::Min));
    add(column);
    // Comes after `add`, when the column's contents have been laid out.
    popup.finish_child(column);
}

namespace {

// A small triangle pointing right, centred at a point.
void paint_right_arrow(const Painter& p, Point c, Color color) {
    PathShape arrow;
    arrow.move_to({c.x - 2, c.y - 4}).line_to({c.x + 2.5, c.y}).line_to({c.x - 2, c.y + 4}).close();
    arrow.fill = color;
    p.add(std::move(arrow));
}

// "#RRGGBB" of a colour, for the palette button's value.
std::string hex_of(Color c) {
    // Clamping comes first so that a component outside 0 to 1 still gives two digits and a valid
    // index into `digits`. 0.5 becomes 127.5, rounds to 128 and is written as "80".
    const auto byte = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    static const char digits[] = "0123456789ABCDEF";
    std::string out = "#";
    for (const int v : {byte(c.r), byte(c.g), byte(c.b)}) {
        out += digits[v >> 4];
        out += digits[v & 15];
    }
    return out;
}

// A button-like box with a text and room for a mark at its right end.
Rect allocate_box(Ui& ui, double width) {
    const Size size{width, ui.spacing().interact_size_y + 2};
    const Rect frame = ui.allocate_space(size);
    // The box keeps its own height and is centred in the frame it was given: a box 20 high in a
    // frame 30 high starts 5 lower.
    return {frame.x, frame.y + (frame.height - size.height) / 2, size.width, size.height};
}

}  // namespace

bool submenu_button(Ui& ui, const std::string& text, const std::function<void(Ui&)>& add) {
    // The submenu's id comes from the entry's text, so a text that changes while the submenu is
    // open makes it count as closed.
    const Id popup = ui.make_persistent_id(text).with("submenu");
    const Id parent = ui.layer_id().id;
    Memory& memory = ui.memory();
    const FontRequest font = ui.style().font(TextStyle::Button);
    const auto layout = ui.ctx().layout_text(text, font);
    const double pad = 8;
    // The entry fills the room left in the menu unless its text needs more: the text, a pad on
    // both sides and 16 for the arrow. A text 60 wide asks for 92, so in a column of 210 the entry
    // is 210 wide.
    const Size size{std::max(layout->size().width + 2 * pad + 16, ui.available_size().width),
                    std::max(ui.spacing().interact_size_y, layout->size().height) + 4};
    const Rect frame = ui.allocate_space(size);
    const Rect rect{frame.x, frame.y, size.width, size.height};
    Response r = ui.interact(rect, ui.take_auto_id(), Sense::clickable());
    const bool enabled = r.enabled;
    bool open = memory.is_popup_open(popup);
    // The pointer moving onto the entry opens it (resting on it after Left or
    // Escape closed it does not).
    const bool moved = ui.input().delta().x != 0 || ui.input().delta().y != 0;
    const bool right = (r.hovered() || r.has_focus()) && ui.input().key_pressed(Key::ArrowRight);
    // Only a closed submenu reacts here, so a second click on the entry does not close it. `open`
    // is updated by hand because it was read before the stack changed and the rest of the function
    // relies on it.
    if (enabled && !open && ((r.hovered() && moved) || r.clicked() || right)) {
        memory.open_popup_above(parent, popup);
        open = true;
    }
    // Left closes the submenu while it is the innermost pop-up.
    if (open && memory.top_popup() == popup && ui.input().key_pressed(Key::ArrowLeft)) {
        memory.close_popup(popup);
        open = false;
        // The keys go on from the entry the submenu came from.
        memory.request_focus(r.id);
    }
    const WidgetVisuals& wv = ui.widget_visuals(r);
    const Painter p = ui.painter();
    // An open entry stays highlighted although the pointer has moved into its submenu.
    if (enabled && (open || r.hovered() || r.has_focus())) p.rect_filled(rect, 3, wv.weak_bg_fill);
    Color fg = wv.fg_stroke.color;
    if (!enabled) fg.a *= 0.5f;
    p.text({rect.x + pad, rect.y + rect.height / 2}, Align2::left_center(), text, font, fg);
    paint_right_arrow(p, {rect.right() - pad - 2, rect.y + rect.height / 2}, fg);
    WidgetInfo info{WidgetType::Menu, text, enabled};
    info.selected = open;
    r.widget_info(std::move(info));
    if (!open) return false;
    // The submenu names the entry it came from, as a drop-down names its box.
    ui.ctx().note_popup_opener(popup, r.id);
    const double margin = ui.style().spacing.menu_margin;
    return popup_at(ui.ctx(), popup, {rect.right() + margin, rect.top() - margin}, Align2::left_top(),
                    [&](Ui& menu) { menu_column(menu, add); }, PopupCloseBehavior::CloseOnClickOutside, rect);
}

Response color_palette_button(Ui& ui, std::string_view id_salt, Color& color, const std::vector<Color>& palette,
                              int columns) {
    const Id id = ui.make_persistent_id(id_salt);
    const Id popup = id.with("palette");
    const Rect rect = allocate_box(ui, 44);
    Response r = ui.interact(rect, id, Sense::clickable());
    // The palette goes above the layer this button sits on, so a menu holding the button stays in
    // the stack.
    if (r.clicked() && r.enabled) ui.memory().toggle_popup_above(ui.layer_id().id, popup);
    const WidgetVisuals& wv = ui.widget_visuals(r);
    const Painter p = ui.painter();
    p.rect_filled(rect, wv.rounding, wv.weak_bg_fill);
    p.rect_stroke(rect, wv.rounding, wv.bg_stroke);
    // In a box 20 high the chip is 12 high and spans 5 to 23 of the 44 points across; the arrow
    // spans 30 to 38.
    const Rect chip{rect.x + 5, rect.y + 4, 18, rect.height - 8};
    p.rect_filled(chip, 2, color);
    p.rect_stroke(chip, 2, {1, Color::rgb(0xC8C8C8)});
    PathShape arrow;
    const Point c{rect.right() - 10, rect.y + rect.height / 2};
    arrow.move_to({c.x - 4, c.y - 2}).line_to({c.x + 4, c.y - 2}).line_to({c.x, c.y + 2.5}).close();
    arrow.fill = wv.fg_stroke.color;
    p.add(std::move(arrow));
    // At least one column, since the row loop below advances by this number and would never end
    // with 0.
    const int per_row = std::max(1, columns);
    popup_below_widget(ui, popup, r, [&](Ui& grid) {
        grid.spacing().item_spacing = {4, 4};
        // Eight colours in six columns give indices 0 to 5, then 6 and 7; the third row would
        // start at 12 and ends the loop.
        for (std::size_t row = 0; row * per_row < palette.size(); ++row) {
            grid.horizontal([&](Ui& line) {
                line.spacing().item_spacing.x = 4;
                for (std::size_t i = row * per_row; i < std::min(palette.size(), (row + 1) * per_row); ++i) {
                    const Color swatch = palette[i];
                    if (color_swatch(line, swatch, {20, 20}, swatch == color).clicked()) {
                        // Compared before the assignment below, so choosing the current colour
                        // again closes the palette without reporting a change.
                        if (!(swatch == color)) r.mark_changed();
                        color = swatch;
                        line.memory().close_popup(popup);
                    }
                }
            });
        }
    });
    WidgetInfo info{WidgetType::ColorSwatch, std::string(id_salt), r.enabled};
    // Read after the palette has run, so a colour chosen in this frame is already the one
    // reported.
    info.value = hex_of(color);
    r.widget_info(std::move(info));
    return r;
}

Response searchable_list(Ui& ui, std::string_view id_salt, std::size_t& selected,
                         const std::vector<std::string>& items, double width) {
    // The pop-up, the search field and the stored query each get an id derived from this one, so
    // they stay apart from each other and are found again in the next frame.
    const Id id = ui.make_persistent_id(id_salt);
    const Id popup = id.with("popup");
    const Id search_id = id.with("search");
    const Id query_key = id.with("query");
    const FontRequest font = ui.style().font(TextStyle::Button);
    const Rect rect = allocate_box(ui, width);
    Response r = ui.interact(rect, id, Sense::clickable());
    if (r.clicked() && r.enabled) {
        // Read before the toggle, which changes the answer. Only the click that opens the list
        // empties the query and moves the focus to the search field.
        const bool was_open = ui.memory().is_popup_open(popup);
        ui.memory().toggle_popup_above(ui.layer_id().id, popup);
        if (!was_open) {
            ui.ctx().data().insert_temp<std::string>(query_key, std::string());
            ui.memory().request_focus(search_id);
        }
    }
    const WidgetVisuals& wv = ui.widget_visuals(r);
    // Copied before the list runs, so the painted text and the value reported at the end agree
    // even in the frame where another item is chosen.
    const std::string shown = selected < items.size() ? items[selected] : std::string();
    paint_combo_box_face(ui.painter(), rect, wv, shown, font);
    popup_below_widget(ui, popup, r, [&](Ui& list) {
        // The text is kept in the context's temporary data between frames: read here, edited by
        // the field, and stored again right after.
        std::string query = list.ctx().data().get_temp<std::string>(query_key).value_or(std::string());
        // Read before the field runs, so nothing the field does with the key or its focus can hide
        // the press.
        const bool enter = list.memory().has_focus(search_id) && list.input().key_pressed(Key::Enter);
        TextEdit::singleline(query).id(search_id).hint_text("Search").desired_width(width - 12).show(list);
        list.ctx().data().insert_temp<std::string>(query_key, query);
        std::optional<std::size_t> chosen;
        bool any = false;
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (!contains_ignoring_case(items[i], query)) continue;
            // `i` counts all the items, not just those shown, so it can go straight into
            // `selected`. With "Blue", "Green", "Red" and the query "re", Enter takes index 1. A
            // click on a later item replaces that choice.
            if (enter && !any) chosen = i;
            any = true;
            ButtonOptions b{items[i], {width - 12, 0}, false};
            b.selected = i == selected;
            if (list.add_button(b).clicked()) chosen = i;
        }
        if (!any) {
            LabelOptions none{"No match"};
            Color weak = list.visuals().noninteractive.fg_stroke.color;
            weak.a *= 0.6f;
            none.color = weak;
            list.add_label(none);
        }
        // Applied after the loop, so `selected` does not change while the buttons are being marked
        // against it.
        if (chosen) {
            if (selected != *chosen) r.mark_changed();
            selected = *chosen;
            list.memory().close_popup(popup);
        }
    });
    // Asked again after the list has run, because a choice may just have closed it.
    if (ui.memory().is_popup_open(popup)) ui.ctx().popup_is_list(popup);
    WidgetInfo info{WidgetType::ComboBox, std::string(id_salt), r.enabled};
    info.value = shown;
    r.widget_info(std::move(info));
    return r;
}

}  // namespace kg::toolkit
