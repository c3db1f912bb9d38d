/*
 * Lays out and runs a strip of tabs that scrolls by whole tabs when they do not fit. Each frame
 * loads the strip's state by id, applies the keys, measures the tabs, settles the first one shown,
 * runs the arrows, the tabs and the add button, and stores the state again. That order matters: a
 * key press is revealed and an arrow click scrolls in the same frame. The caller owns the labels
 * and `selected`; closing and adding are only reported in the response.
 */
#include "toolkit/core/tab_strip.h"

#include <algorithm>

namespace kg::toolkit {
namespace {

constexpr double kTabPadding = 10;
constexpr double kCloseSize = 14;  // the close button, beside the label
constexpr double kMinTabWidth = 40;
constexpr double kButtonWidth = 20;  // arrows and the add button

// A small triangle pointing left or right, centred at a point.
void paint_side_arrow(const Painter& p, Point c, bool right, Color color) {
    // `d` mirrors the x offsets, so one path serves both directions.
    PathShape arrow;
    const double d = right ? 1 : -1;
    arrow.move_to({c.x - 2.5 * d, c.y - 4}).line_to({c.x + 2.5 * d, c.y}).line_to({c.x - 2.5 * d, c.y + 4}).close();
    arrow.fill = color;
    p.add(std::move(arrow));
}

void paint_cross(const Painter& p, Point c, double half, StrokeStyle stroke) {
    p.line_segment({c.x - half, c.y - half}, {c.x + half, c.y + half}, stroke);
    p.line_segment({c.x - half, c.y + half}, {c.x + half, c.y - half}, stroke);
}

// A frameless button of the strip with an icon painted by `icon`.
template <class Icon>
Response strip_button(Ui& ui, Rect rect, Id id, const std::string& name, bool enabled, Icon&& icon) {
    const bool was = ui.is_enabled();
    // The button is enabled only if the ui is too. The old state is put back right after
    // `interact`, because the same ui goes on to serve the rest of the strip.
    ui.set_enabled(was && enabled);
    Response r = ui.interact(rect, id, Sense{true, false, false});
    ui.set_enabled(was);
    const WidgetVisuals& wv = ui.widget_visuals(r);
    const Painter p = ui.painter();
    if (r.enabled && (r.hovered() || r.is_pointer_button_down_on())) p.rect_filled(rect, 3, wv.weak_bg_fill);
    Color fg = wv.fg_stroke.color;
    if (!r.enabled) fg.a *= 0.4f;
    icon(p, Point{rect.x + rect.width / 2, rect.y + rect.height / 2}, fg);
    r.widget_info({WidgetType::Button, name, r.enabled});
    return r;
}

}  // namespace

TabStripResponse tab_strip(Ui& ui, std::string_view id_salt, const std::vector<std::string>& labels,
                           std::size_t& selected, const TabStripOptions& o) {
    const Id id = ui.make_persistent_id(id_salt);
    TabStripState st = ui.ctx().data().get_temp<TabStripState>(id).value_or(TabStripState{});
    const FontRequest font = ui.style().font(TextStyle::Button);
    const Visuals& v = ui.visuals();
    const std::size_t n = labels.size();
    TabStripResponse out;
    bool changed = false;

    if (o.keyboard && n > 0) {
        // Each press steps once; the presses are then taken out of the frame.
        InputState& input = ui.ctx().input_mut();
        const Modifiers ctrl{.ctrl = true, .command = true};
        for (const Event& e : input.events()) {
            const auto* k = std::get_if<KeyEvent>(&e);
            // The modifiers must match exactly, so the same keys with Shift held are left alone.
            if (!k || !k->pressed || !(k->modifiers == ctrl)) continue;
            // Wraps at both ends and brings an index past the tabs back into range: with 3 tabs, 2
            // steps down to 0, 0 steps up to 2, and 7 goes to 0 or 2.
            if (k->key == Key::PageDown) selected = selected + 1 >= n ? 0 : selected + 1;
            else if (k->key == Key::PageUp) selected = selected == 0 || selected >= n ? n - 1 : selected - 1;
            else continue;
            changed = true;
        }
        input.consume_key(ctrl, Key::PageDown);
        input.consume_key(ctrl, Key::PageUp);
    }

    const Rect avail = ui.available_rect_before_wrap();
    const Rect strip{avail.x, avail.y, std::max(0.0, o.width.value_or(avail.width)), kTabStripHeight};
    std::vector<double> widths(n);
    double total = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const double text = ui.ctx().layout_text(labels[i], font)->size().width;
        // A closable tab with a text 50 wide takes 50 + 20 + 16 = 86. Short labels are widened to
        // the minimum.
        widths[i] = std::max(kMinTabWidth, text + 2 * kTabPadding + (o.closable ? kCloseSize + 2 : 0));
        total += widths[i];
    }
    const double add_w = o.add_button ? kButtonWidth + 2 : 0;
    // The add button counts towards the overflow, the arrows do not, as they appear only because
    // of it. A strip of 200 with both leaves 200 - 22 - 40 = 138 for the tabs.
    const bool overflow = total + add_w > strip.width;
    const double arrows_w = overflow ? 2 * kButtonWidth : 0;
    const Rect tabs_view{strip.x, strip.y, std::max(0.0, strip.width - add_w - arrows_w), strip.height};

    // The first tab shown: never past the point where the last tab ends at
    // the view's right edge; a tab chosen anew is scrolled into view.
    std::size_t max_first = n == 0 ? 0 : n - 1;
    if (overflow) {
        double room = tabs_view.width;
        // Walks back from the last tab while the one before it still fits. Four tabs of 60 in a
        // view of 130: tab 2 fits beside tab 3, tab 1 does not, so the strip scrolls no further
        // than tab 2.
        while (max_first > 0 && widths[max_first - 1] <= room - widths[max_first]) {
            room -= widths[max_first];
            --max_first;
        }
    } else {
        max_first = 0;
    }
    // The stored position may be too large once tabs were removed or the strip grew wider.
    st.first = std::min(st.first, max_first);
    // Runs once for each newly chosen tab, so the user can then scroll it out of view with the
    // arrows without being pulled back.
    if (selected < n && !(st.revealed == selected)) {
        if (selected < st.first) st.first = selected;
        double shown = 0;  // the tabs from the first to the chosen one
        // Tabs are then dropped from the left until the chosen one fits. With four tabs of 60, a
        // view of 130 and tab 3 chosen, 240 shrinks to 120 and the first tab becomes 2. A chosen
        // tab wider than the view stops the loop by becoming the first.
        for (std::size_t i = st.first; i <= selected; ++i) shown += widths[i];
        while (st.first < selected && shown > tabs_view.width) shown -= widths[st.first++];
        st.revealed = selected;
    }

    // The arrows and the add button, at the strip's end.
    if (overflow) {
        const Rect left{strip.right() - 2 * kButtonWidth, strip.y + 2, kButtonWidth, strip.height - 4};
        const Rect right{strip.right() - kButtonWidth, strip.y + 2, kButtonWidth, strip.height - 4};
        // The position is tested again after the click, so it cannot step below 0; the right arrow
        // tests its own limit against the position as this one left it.
        if (strip_button(ui, left, id.with("left"), "Scroll tabs left", st.first > 0,
                         [](const Painter& p, Point c, Color fg) { paint_side_arrow(p, c, false, fg); })
                .clicked() && st.first > 0)
            --st.first;
        if (strip_button(ui, right, id.with("right"), "Scroll tabs right", st.first < max_first,
                         [](const Painter& p, Point c, Color fg) { paint_side_arrow(p, c, true, fg); })
                .clicked() && st.first < max_first)
            ++st.first;
    }
    double x = tabs_view.x;
    Ui tabs = ui.child_ui(strip, Layout::left_to_right(Align::Center));
    // Clips a tab that is only partly in view, so it does not paint over the arrows or the add
    // button. The painter is taken after this for that reason.
    tabs.set_clip_rect(intersect(tabs_view, ui.clip_rect()));
    const Painter p = tabs.painter();
    const StrokeStyle line = v.noninteractive.bg_stroke;
    p.line_segment({strip.x, strip.bottom() - 0.5}, {strip.right(), strip.bottom() - 0.5}, line);
    // Starts at the first shown tab and stops once a tab would begin past the view. `x` ends at
    // the right edge of the last tab drawn, which later places the add button.
    for (std::size_t i = st.first; i < n && x < tabs_view.right(); ++i) {
        const Rect tab{x, strip.y + 2, widths[i], strip.height - 2};
        x += widths[i];
        const bool chosen = i == selected;
        // The close button first: it lies on the tab and takes its clicks.
        std::optional<Rect> close;
        if (o.closable) close = Rect{tab.right() - kTabPadding / 2 - kCloseSize, tab.y + (tab.height - kCloseSize) / 2,
                                     kCloseSize, kCloseSize};
        // The id follows the tab's index, not its label, so after a removal the next tab takes
        // over the id.
        Response r = tabs.interact(tab, id.with(i), Sense::clickable().choice());
        if (r.clicked() && !chosen) {
            selected = i;
            changed = true;
            // Marks the clicked tab as already revealed, so a tab clicked while partly in view
            // does not make the strip scroll in the next frame.
            st.revealed = i;
        }
        RectShape shape;
        shape.rect = tab;
        shape.radii = {4, 4, 0, 0};
        shape.fill = chosen ? v.extreme_bg_color : r.hovered() ? v.hovered.weak_bg_fill : v.faint_bg_color;
        shape.stroke = (chosen ? v.selection_stroke : line).stroke(StrokePosition::Inside);
        shape.stroke->width = 1;
        p.add(std::move(shape));
        if (chosen) p.line_segment({tab.x + 1, strip.y + 3}, {tab.right() - 1, strip.y + 3}, {2, v.selection_stroke.color});
        // The label ends 2 before the close button. In the tab of 86 above, the box runs from 10
        // to 65, so a text 50 wide is centred with 2.5 on each side; a longer one starts at the
        // box's left edge and is clipped.
        const double text_right = close ? close->x - 2 : tab.right() - kTabPadding;
        const Rect text_box{tab.x + kTabPadding, tab.y, std::max(0.0, text_right - tab.x - kTabPadding), tab.height};
        const auto layout = ui.ctx().layout_text(labels[i], font);
        const double w = std::min(layout->size().width, text_box.width);
        p.add(TextShape{labels[i], font, {}, {text_box.x + (text_box.width - w) / 2,
                                              tab.y + (tab.height - layout->size().height) / 2},
                        ui.widget_visuals(r).fg_stroke.color, 0, intersect(text_box, tabs_view)});
        WidgetInfo info{WidgetType::Tab, labels[i], ui.is_enabled()};
        info.selected = chosen;
        r.widget_info(std::move(info));
        if (close &&
            strip_button(tabs, *close, id.with(i).with("close"), "Close " + labels[i], true,
                         [](const Painter& cp, Point c, Color fg) { paint_cross(cp, c, 3, {1.5, fg}); })
                .clicked())
            out.closed = i;
    }
    if (o.add_button) {
        // With overflow the button sits between the view and the arrows: in a strip of 200 it
        // covers 140 to 160 and the arrows 160 to 200. Otherwise it follows the last tab.
        const double ax = overflow ? tabs_view.right() + 2 : std::min(x, tabs_view.right()) + 2;
        const Rect add{ax, strip.y + 3, kButtonWidth, strip.height - 6};
        out.add_clicked = strip_button(ui, add, id.with("add"), "New tab", true, [](const Painter& ap, Point c, Color fg) {
                              ap.line_segment({c.x - 5, c.y}, {c.x + 5, c.y}, {1.5, fg});
                              ap.line_segment({c.x, c.y - 5}, {c.x, c.y + 5}, {1.5, fg});
                          }).clicked();
    }
    // Stored after the arrows and the tab clicks, which both change the state.
    ui.ctx().data().insert_temp(id, st);
    // The strip takes its room in the layout, so what follows goes below it.
    (void)ui.allocate_space({strip.width, strip.height});
    out.response = ui.interact(strip, id.with("strip"), Sense::hover());
    WidgetInfo info{WidgetType::TabStrip, std::string(id_salt), ui.is_enabled()};
    // An index past the tabs reports no value instead of reading outside the labels.
    if (selected < n) info.value = labels[selected];
    out.response.widget_info(std::move(info));
    // Changes are collected in `changed` because the response they are marked on is only created
    // above, after the tabs have run.
    if (changed) out.response.mark_changed();
    return out;
}

}  // namespace kg::toolkit
