// The bottom bars drawn: placed by hand inside their panels (fixed heights,
// items centred on the row), each control an interactive rectangle.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>

#include "base/unicode_text.h"
#include "components/core/cell_ref.h"
#include "components/engine/lib/execute.h"
#include "components/ui-desktop/bars/bottom_bars.h"
#include "components/ui-desktop/commands/pending_edits.h"
#include "components/ui-desktop/commands/ui_commands.h"
#include "components/ui-desktop/icons/vector_icons.h"
#include "components/ui-desktop/language/current_language.h"
#include "components/ui-desktop/language/translate.h"
#include "components/ui-desktop/theme/ui_palette.h"
#include "components/ui-desktop/ribbon/common/searchable_combo.h"
#include "components/ui-desktop/widgets/color_palette.h"
#include "components/ui-desktop/widgets/ui_services.h"
#include "toolkit/core/containers.h"
#include "toolkit/core/popups.h"
#include "toolkit/core/text_edit.h"
#include "toolkit/core/widgets.h"

namespace kg::sheet::ui {

namespace {

using toolkit::Point;
using toolkit::Rect;

// Measuring and painting share this one request. A width from text_width matches what the painter
// draws only while both use the same font.
const toolkit::FontRequest kStatusFont{"ui", 12.5, 400, false};

// Gives 0 when the context returns no layout, so callers go on placing items as if the text took
// no room.
double text_width(toolkit::Context& ctx, const std::string& text, const toolkit::FontRequest& font) {
    const auto layout = ctx.layout_text(text, font);
    return layout ? layout->size().width : 0;
}

// Takes the four edges rather than a size. Crossed edges give an empty rectangle, not a negative
// one: l = 10 and r = 4 yield a width of 0 at x = 10. Callers can subtract freely in a narrow
// window.
Rect bar_rect(double l, double t, double r, double b) { return {l, t, std::max(0.0, r - l), std::max(0.0, b - t)}; }
Point mid(const Rect& r) { return {r.x + r.width / 2, r.y + r.height / 2}; }

// A square button with a pictogram: a hover fill, its name as hover text.
toolkit::Response icon_button(toolkit::Ui& ui, Rect rect, std::string_view id, IconKind icon, const std::string& tip,
                              toolkit::Color ink, const UiPalette& p, double icon_side = 14) {
    // The id is derived from the bar's own id, so `id` has to be unique among the controls of one
    // bar.
    toolkit::Response r = ui.interact(rect, ui.id().with(id), toolkit::Sense::clickable());
    const toolkit::Painter painter = ui.painter();
    // The hover fill goes down before the pictogram; painted later it would cover it.
    if (r.hovered()) painter.rect_filled(rect, 3, p.hover_fill);
    const Point c = mid(rect);
    paint_icon(painter, {c.x - icon_side / 2, c.y - icon_side / 2, icon_side, icon_side}, icon, ink);
    // Named by its tip in the window's language, for the accessibility tree
    // and control clients.
    const std::string shown(translate(current_ui_language(ui.ctx()), tip));
    r.widget_info(toolkit::WidgetInfo(toolkit::WidgetType::Button, shown, true));
    r.on_hover_text(shown);
    return r;
}

// The bars' controls paint no focus of their own: the one the keyboard
// reached (F6, then Tab) is ringed once its bar is laid out.
void ring_keyboard_focus(toolkit::Ui& bar, const UiPalette& p) {
    const toolkit::Context& ctx = bar.ctx();
    const std::optional<Rect> focused = ctx.focused_rect();
    // The focused rectangle is the context's, so it may lie elsewhere in the window. Both bars
    // call this, and the overlap test lets a bar draw the ring only for a focus within its own
    // area.
    if (!ctx.focus_visible() || !focused || intersect(*focused, bar.max_rect()).empty()) return;
    bar.painter().rect_stroke(*focused, 3, {1.5, p.accent});
}

// Returns null for no document, no workbook or an active index past the end of the sheets. The
// pointer is borrowed from the workbook and must not outlive it.
const Sheet* active_sheet_of(const OpenWorkbook* doc) {
    if (!doc || !doc->workbook || doc->workbook->active_sheet >= doc->workbook->sheets.size()) return nullptr;
    return doc->workbook->sheets[doc->workbook->active_sheet].get();
}

// Works with two edges that close in on each other. `r` starts at the right and moves left past
// zoom and view controls, then `x` moves right past the mode word and notices, and the statistics
// take what is left between them. The order matters: notices are cut against the final `r` of the
// controls, and statistics are dropped against the final `x` of the notices.
void status_bar_content(SpreadsheetUi& ui, toolkit::Ui& row, const UiPalette& p) {
    toolkit::Context& ctx = row.ctx();
    const Rect room = row.max_rect();
    const double cy = mid(room).y;
    const toolkit::Painter painter = row.painter();
    std::vector<std::string> shown;
    // A text of the bar, named for inspection and accessibility.
    std::uint64_t texts = 0;
    // With `max_width` above 0 a longer text is cut there with an ellipsis.
    const auto put_text = [&](double x, const std::string& text, toolkit::Color color, double max_width = 0) {
        // The returned width is the one used on screen, capped at max_width, so a caller adding it
        // to its position stays clear of the next item even when the text was cut.
        double w = text_width(ctx, text, kStatusFont);
        if (max_width > 0) w = std::min(w, max_width);
        painter.text({x, cy}, toolkit::Align2::left_center(), text, kStatusFont, color, max_width);
        // The counter keeps ids apart when two texts are equal. An id therefore follows the order
        // of painting, not the wording.
        row.interact({x, cy - 8, w, 16}, row.id().with("status_text").with(texts++), toolkit::Sense::hover())
            .widget_info({toolkit::WidgetType::Label, text});
        shown.push_back(text);
        return w;
    };

    // Right, laid out from the right edge leftwards.
    const OpenWorkbook* doc = ui.engine.active_document();
    const Sheet* sheet = active_sheet_of(doc);
    // Without a sheet the controls still show, at 100 %.
    const std::uint16_t z = sheet ? sheet->zoom : 100;
    double r = room.right();
    std::vector<std::string> right;  // right to left
    {
        const std::string pct = std::to_string(z) + "%";
        const double w = text_width(ctx, pct, kStatusFont);
        const Rect rect = bar_rect(r - w, cy - 9, r, cy + 9);
        toolkit::Response figure = row.interact(rect, row.id().with("zoom_percent"), toolkit::Sense::clickable());
        toolkit::WidgetInfo info{toolkit::WidgetType::Button, "Zoom Level"};
        info.value = pct;
        figure.widget_info(std::move(info));
        if (figure.clicked()) open_dialog(ui, "zoom", Json::object());
        painter.text({rect.left(), cy}, toolkit::Align2::left_center(), pct, kStatusFont, p.text_secondary);
        right.push_back(pct);
        // From here on `r` is the left edge of what has been placed, and each control subtracts
        // its own width plus any gap.
        r -= w + 4;
    }
    if (icon_button(row, bar_rect(r - 18, cy - 9, r, cy + 9), "zoom_in", IconKind::Plus, "Zoom In", p.text_secondary, p).clicked())
        run_ui_command(ui, "view.zoom", Json{{"percent", static_cast<double>(zoom_in_percent(z))}});
    r -= 18;
    {
        // The zoom slider, 10 % to 400 % on a logarithmic scale.
        const double w = 100;
        // The rail is 100 points wide with a 4 point gap to the button on its right. Its left edge
        // becomes the next `r` below.
        const Rect rail = bar_rect(r - w - 4, cy - 8, r - 4, cy + 8);
        toolkit::Response s = row.interact(rail, row.id().with("zoom_slider"), toolkit::Sense::click_and_drag().without_keys());
        toolkit::WidgetInfo info{toolkit::WidgetType::Slider, "Zoom"};
        info.value = std::to_string(z) + "%";
        s.widget_info(std::move(info));
        // Maps the zoom to 0..1 along the rail as ln(z / 10) / ln 40. 10 % gives 0, 400 % gives 1
        // and 100 % about 0.62, so the knob sits some 62 points along. The clamp keeps the knob on
        // the rail for a zoom outside the scale and keeps zero out of the logarithm.
        const double t = std::log(static_cast<double>(std::clamp<std::uint16_t>(z, 10, 400)) / 10) / std::log(40.0);
        painter.rect_filled(bar_rect(rail.left(), cy - 1, rail.right(), cy + 1), 1, p.text_faint);
        painter.rect_filled({rail.left() + t * rail.width - 2, cy - 6, 4, 12}, 2, p.text_secondary);
        if (const auto at = s.interact_pointer_pos(); at && (s.dragged() || s.clicked()) && rail.width > 0) {
            // The inverse of the mapping above, with a pointer beyond either end held to that end.
            // Halfway along, 10 * 40^0.5 is 63.2, which rounds to 63 %.
            const double u = std::clamp((at->x - rail.left()) / rail.width, 0.0, 1.0);
            const double v = std::round(10 * std::pow(40.0, u));
            // Compared with the current zoom first, so a pointer held still during a drag does not
            // run the command again each frame.
            if (v != z) (void)execute_ui_command(ui, "view.zoom", Json{{"percent", v}});
        }
        // Reached by the keyboard, it steps as the buttons beside it do.
        if (s.has_focus()) {
            const toolkit::InputState& in = ctx.input();
            if (in.key_pressed(toolkit::Key::ArrowRight) || in.key_pressed(toolkit::Key::ArrowUp))
                run_ui_command(ui, "view.zoom", Json{{"percent", static_cast<double>(zoom_in_percent(z))}});
            else if (in.key_pressed(toolkit::Key::ArrowLeft) || in.key_pressed(toolkit::Key::ArrowDown))
                run_ui_command(ui, "view.zoom", Json{{"percent", static_cast<double>(zoom_out_percent(z))}});
        }
        r = rail.left();
    }
    if (icon_button(row, bar_rect(r - 18, cy - 9, r, cy + 9), "zoom_out", IconKind::Minus, "Zoom Out", p.text_secondary, p).clicked())
        run_ui_command(ui, "view.zoom", Json{{"percent", static_cast<double>(zoom_out_percent(z))}});
    // The button's 18 points and a gap of 10 before the view buttons.
    r -= 18 + 10;
    // The view buttons, read left to right as Normal, Page Layout, Page Break Preview.
    struct ViewButton {
        const char* name;
        SheetView mode;
        IconKind icon;
        const char* command;
    };
    // Listed in reverse of the reading order because the loop places them from the right edge
    // leftwards. The command name doubles as the control's id.
    static const ViewButton kViews[] = {{"Page Break Preview", SheetView::PageBreakPreview, IconKind::SplitBox, "view.pageBreakPreview"},
                                        {"Page Layout", SheetView::PageLayout, IconKind::Document, "view.pageLayout"},
                                        {"Normal", SheetView::Normal, IconKind::Grid, "view.normal"}};
    const SheetView mode = sheet ? sheet->view : SheetView::Normal;
    for (const ViewButton& b : kViews) {
        // Skipped before `r` moves, so a button that is left out leaves no hole in the row.
        if (ui.data_sheet && !is_data_sheet_command(b.command)) continue;
        const Rect rect = bar_rect(r - 26, cy - 10, r, cy + 10);
        const toolkit::Response resp = row.interact(rect, row.id().with(b.command), toolkit::Sense::clickable());
        // The current view's fill takes precedence over the hover fill, so the pressed look does
        // not change under the pointer.
        if (mode == b.mode) painter.rect_filled(rect, 3, p.pressed_fill);
        else if (resp.hovered()) painter.rect_filled(rect, 3, p.hover_fill);
        const Point c = mid(rect);
        paint_icon(painter, {c.x - 7, c.y - 7, 14, 14}, b.icon, p.text_secondary);
        // `resp` is const, so the hover text and the accessible name are set on a copy; the click
        // is still read from the original.
        toolkit::Response tipped = resp;
        const std::string name(translate(ui.ui_state.language, b.name));
        tipped.on_hover_text(name);
        tipped.widget_info(toolkit::WidgetInfo{toolkit::WidgetType::Button, name, true});
        if (resp.clicked()) run_ui_command(ui, b.command, Json::object());
        r -= 26;
    }
    // Left: the mode word and the workbook's notices, 12 points apart, laid
    // out once the controls on the right have their room: a notice that
    // would run under them is cut with an ellipsis, one with no room left
    // out.
    static const char* kModeNames[] = {"Ready", "Enter", "Edit", "Point"};
    double x = room.left();
    // The mask keeps the index within the four names whatever number the edit mode holds.
    x += put_text(x, std::string(translate(ui.ui_state.language, kModeNames[static_cast<int>(ui.engine.edit_mode) & 3])),
                  p.text_secondary);
    for (const StatusNotice& n : status_notices(ui)) {
        // Room left after a 12 point gap before the notice and 16 points before the controls. With
        // r = 500 and x = 400 that is 72 points.
        const double fits = r - 16 - (x + 12);
        // Stops at the first notice with less than 24 points, and the later ones go with it. The
        // order in which status_notices returns them is thus their priority.
        if (fits < 24) break;
        x += 12 + put_text(x + 12, n.text, n.warning ? p.error : p.text_secondary, fits);
    }
    // Everything in `shown` so far belongs to the left side; the count marks where the right
    // side's texts are appended at the end.
    const std::size_t left_count = shown.size();
    r -= 16;
    // The selection's statistics, right to left: Sum, Count, Average. In a
    // narrow window those that would run into the mode word and the notices
    // on the left are left out, from the left, as the bar runs out of room.
    if (doc && doc->workbook && sheet) {
        // The texts come as Average, Count, Sum and are walked from the back, so Sum lands
        // furthest right and Average is the first to be left out.
        const std::vector<std::string>& stats = kept_status_statistics_texts(ui, *doc);
        for (auto it = stats.rbegin(); it != stats.rend(); ++it) {
            const double w = text_width(ctx, *it, kStatusFont);
            // Keeps 12 points clear of the left side. With x = 300 and r = 420, a text 100 wide
            // starts at 320 and fits; `r` becomes 310, and a next one 60 wide would start at 250,
            // below 312, so the loop ends.
            if (r - w < x + 12) break;
            (void)put_text(r - w, *it, p.text_secondary);
            right.push_back(*it);
            // put_text has just added this text to `shown`, but it is already in `right`, which is
            // appended below. Without the pop it would be in the wrong list.
            shown.pop_back();
            r -= w + 10;
        }
    }
    shown.resize(left_count);
    // `right` was filled from the right edge, so it is appended reversed to give reading order:
    // Average, Count, Sum, then the zoom figure.
    shown.insert(shown.end(), right.rbegin(), right.rend());
    ui.bars_shown.status = std::move(shown);
}

// The body of a tab's menu.
void sheet_tab_menu(SpreadsheetUi& ui, toolkit::Ui& menu, std::uint32_t sheet, const std::string& name) {
    const OpenWorkbook* doc = ui.engine.active_document();
    if (!doc || !doc->workbook) return;
    using A = SheetTabMenuEntry::Action;
    toolkit::Ui& m = menu;
    {
        // The entries are data built by sheet_tab_menu_entries; this loop only draws them and
        // carries out the chosen action. `sheet` is the position in the workbook, not among the
        // visible tabs.
        for (const SheetTabMenuEntry& e : sheet_tab_menu_entries(*doc->workbook, sheet)) {
            switch (e.action) {
            case A::Separator: m.separator(); break;
            case A::TabColor:
                // The colour palette with the workbook's theme colours and
                // their tints, as the Fill Color menu has it.
                toolkit::submenu_button(m, e.label, [&](toolkit::Ui& sub) {
                    const std::string none = std::string(translate(ui.ui_state.language, "No Color"));
                    // Yields a value only in the frame in which a choice is made. The command then
                    // runs and the popup is closed by hand.
                    if (const auto color = color_palette_popup(sub, doc->workbook->theme.colors, none)) {
                        run_ui_command(ui, "sheet.tabColor", Json{{"color", *color}, {"sheet", sheet}});
                        sub.memory().close_popup();
                    }
                });
                break;
            default:
                // This `break` leaves the switch, not the loop, so the entries after an unclicked
                // one are still drawn.
                if (!toolkit::menu_item(m, e.label).clicked()) break;
                if (e.action == A::Command) run_ui_command(ui, e.id, e.args);
                else if (e.action == A::Dialog) open_dialog(ui, e.id, e.args);
                else if (e.action == A::Rename) begin_sheet_rename(ui, sheet, name);
                break;
            }
        }
    }
}

// A fingerprint of the tab list, compared from frame to frame by sheet_tab_row. Each step
// multiplies the running value, so reordering the sheets changes the result as well as renaming
// them.
std::uint64_t entries_hash(const std::vector<SheetTabEntry>& entries) {
    std::uint64_t h = 1469598103934665603ull;
    const auto mix = [&](std::uint64_t v) { h = (h ^ v) * 1099511628211ull; };
    for (const SheetTabEntry& e : entries) {
        for (const char c : e.name) mix(static_cast<unsigned char>(c));
        mix(e.sheet);
        // The added 1 tells black from no colour: 0x000000 mixes in 1, a missing colour 0.
        mix(e.color ? *e.color + 1 : 0);
        // Part of the hash so that activating another sheet counts as a change and scrolls its tab
        // into view.
        mix(e.active);
    }
    return h;
}

// The tabs in the strip `area`, scrolled by the UI state's offset.
void sheet_tab_row(SpreadsheetUi& ui, toolkit::Ui& bar, Rect area, const std::vector<SheetTabEntry>& entries,
                   const UiPalette& p) {
    toolkit::Context& ctx = bar.ctx();
    const toolkit::InputState& input = ctx.input();
    const std::uint64_t hash = entries_hash(entries);
    // True only in a frame where the list differs from the last one drawn. Revealing the active
    // tab every frame would undo the user's wheel scrolling at once.
    const bool reveal = hash != ui.tab_entries_hash;
    ui.tab_entries_hash = hash;
    std::vector<double> widths;
    double total = 0;
    for (const SheetTabEntry& e : entries) {
        // The active tab is bold and so may be wider. Measuring must pick the same font as the
        // painting further down, or names would not fit their tabs.
        const toolkit::FontRequest font{e.active ? "ui-bold" : "ui", 13, 400, false};
        widths.push_back(sheet_tab_width(text_width(ctx, e.name, font)));
        total += widths.back();
    }
    // The wheel over the strip scrolls it; a changed list shows the active tab.
    if (const auto pos = input.hover_pos(); pos && area.contains(*pos)) {
        const Point d = input.smooth_scroll_delta();
        // The larger of the two axes wins, so an ordinary vertical wheel also moves the strip
        // sideways.
        ui.tab_row_offset -= std::abs(d.x) > std::abs(d.y) ? d.x : d.y;
    }
    if (reveal) {
        double left = 0;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            if (entries[i].active) {
                // Scrolls no further than needed. A tab cut at the left is aligned to the left
                // edge, one cut at the right to the right edge: at left 300, width 80, area 200
                // and offset 100 its end at 380 passes 300, so the offset becomes 180.
                if (left < ui.tab_row_offset) ui.tab_row_offset = left;
                else if (left + widths[i] > ui.tab_row_offset + area.width) ui.tab_row_offset = left + widths[i] - area.width;
            }
            left += widths[i];
        }
    }
    // Comes after the wheel and the reveal, so whatever they did the strip cannot scroll past its
    // ends. If all tabs fit, the upper bound is 0; a non-finite offset starts again at 0.
    ui.tab_row_offset = std::clamp(std::isfinite(ui.tab_row_offset) ? ui.tab_row_offset : 0.0, 0.0,
                                   std::max(0.0, total - area.width));
    // Tabs scrolled partly out are painted whole, and this clip keeps them off the buttons beside
    // the strip.
    const toolkit::Painter painter = bar.painter().with_clip_rect(toolkit::intersect(bar.clip_rect(), area));
    double x = area.left() - ui.tab_row_offset;
    ui.bars_shown.tabs.clear();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const SheetTabEntry& e = entries[i];
        const double w = widths[i];
        const Rect tab{x, mid(area).y - 15, w, 30};
        x += w;
        // Recorded for each tab before the visibility test, with its unclipped rectangle, so the
        // list also holds tabs scrolled out of sight.
        ui.bars_shown.tabs.push_back({e.sheet, e.name, tab});
        // Only the part inside the strip reacts to the pointer. A tab wholly outside is skipped,
        // after `x` has already moved past it.
        const Rect hit = toolkit::intersect(tab, area);
        if (hit.width <= 0) continue;
        toolkit::Response resp = bar.interact(hit, bar.id().with("sheet_tab").with(e.sheet), toolkit::Sense::click_and_drag());
        toolkit::WidgetInfo info{toolkit::WidgetType::Tab, e.name};
        info.selected = e.active;
        resp.widget_info(info);
        const double L = tab.left(), T = tab.top(), R = tab.right(), B = tab.bottom();
        const toolkit::FontRequest font{e.active ? "ui-bold" : "ui", 13, 400, false};
        const double name_w = text_width(ctx, e.name, font);
        if (e.active) {
            painter.rect_filled(bar_rect(L, T - 1, R, B - 1), 4, p.raised_fill);
            painter.rect_stroke(bar_rect(L + 0.5, T - 0.5, R - 0.5, B - 1.5), 4, toolkit::StrokeStyle{1, p.divider});
            if (!e.color) {
                // The accent line is as wide as the name, up to 48 points, and centred. A tab with
                // a colour of its own gets the colour strip below instead.
                const double half = std::min(name_w, 48.0) / 2, c = (L + R) / 2;
                painter.rect_filled(bar_rect(c - half, B - 5.25, c + half, B - 2.75), 1, p.accent);
            }
        } else if (resp.hovered()) {
            painter.rect_filled(bar_rect(L, T + 1, R, B - 1), 4, p.hover_fill);
        }
        if (e.color) painter.rect_filled(bar_rect(L + 6, B - 5, R - 6, B - 2), 1, toolkit::Color::rgb(*e.color));
        const bool renaming = ui.tab_rename && ui.tab_rename->sheet == e.sheet;
        if (!renaming) {
            painter.text({(L + R) / 2, (T + B) / 2}, toolkit::Align2::center_center(), e.name, font,
                         e.active ? p.accent : p.text);
        } else {
            toolkit::Ui field = bar.child_ui(bar_rect(L + 6, T + 6, R - 6, B - 6), toolkit::Layout::left_to_right(toolkit::Align::Center));
            // The whole name is selected when renaming starts.
            toolkit::TextEdit te = toolkit::TextEdit::singleline(ui.tab_rename->text);
            // One fixed id is enough because `tab_rename` holds a single rename at a time. The
            // field edits the text stored there directly.
            te.id(bar.id().with("sheet_tab_rename")).desired_width(w - 12).font({"ui", 13, 400, false});
            // The selection runs from the end of the name back to 0, counted in characters rather
            // than bytes. It is set only until the field has had the focus; later it would
            // reselect the text while the user types.
            if (!ui.tab_rename->focused) te.cursor({count_scalars(ui.tab_rename->text), 0});
            toolkit::Response edit = te.show(field).response;
            // `focused` records that the field has held the focus once. Without it, the first
            // frame, in which the focus is not yet there, would look like the end of the rename.
            if (!edit.has_focus() && !ui.tab_rename->focused) edit.request_focus();
            if (edit.has_focus()) ui.tab_rename->focused = true;
            else if (ui.tab_rename->focused) {
                // The field let go of the keys: Escape drops the name typed,
                // anything else (Enter, Tab, a click elsewhere) renames.
                if (input.key_pressed(toolkit::Key::Escape)) ui.tab_rename.reset();
                else commit_sheet_tab_rename(ui);
            }
        }
        if (resp.clicked()) activate_sheet(ui, e.sheet);
        if (resp.double_clicked()) begin_sheet_rename(ui, e.sheet, e.name);
        // The drop is judged by the pointer's distance from the tab's own centre, in units of its
        // own width. A drop that comes to no whole step gives no target and runs nothing.
        if (resp.drag_stopped())
            if (const auto at = input.hover_pos())
                if (const auto to = sheet_tab_drop_target(e.sheet, at->x, (L + R) / 2, w))
                    run_ui_command(ui, "sheet.move", Json{{"sheet", e.sheet}, {"to", *to}});
        // The menu body captures its own copies of the name and position rather than a reference
        // into `entries`.
        const std::string name = e.name;
        const std::uint32_t sheet = e.sheet;
        toolkit::context_menu(bar, resp, [&ui, sheet, name](toolkit::Ui& menu) { sheet_tab_menu(ui, menu, sheet, name); });
    }
}

// The grid's horizontal scroll bar, 14 points high in the tab row.
void tab_row_scroll_bar(SpreadsheetUi& ui, toolkit::Ui& bar, Rect rect) {
    // Recorded before the early returns, so an empty or undrawn bar is reported too.
    ui.bars_shown.hscroll = rect;
    if (rect.width <= 0 || rect.height <= 0 || !ui.grid.last_layout) return;
    const OpenWorkbook* doc = ui.engine.active_document();
    const Sheet* sheet = active_sheet_of(doc);
    if (!sheet) return;
    toolkit::Context& ctx = bar.ctx();
    const GridLayout& layout = *ui.grid.last_layout;
    // A reference into the UI state: writing `first` at the end is what scrolls the grid.
    std::pair<float, float>& scroll = sheet_scroll_entry(ui);
    const double f = scroll.first;
    toolkit::Response resp = bar.interact(rect, bar.id().with("hscroll"), toolkit::Sense::click_and_drag().without_keys());
    resp.widget_info({toolkit::WidgetType::ScrollBar, "Horizontal scroll bar"});
    const auto key = sheet_data_key(*doc, static_cast<std::uint32_t>(doc->workbook->active_sheet));
    // Without a data key there is no used range, and tab_row_scroll falls back to its minimum
    // extent.
    const std::optional<RangeRef> used = key ? cached_used_range(sheet_answers_for(ui.grid.answers, *key), *sheet) : std::nullopt;
    TabRowScroll s = tab_row_scroll(used, layout, f, rect.left(), rect.width, sheet->right_to_left);
    // The range is frozen when a drag starts. It can grow with the offset, and if it changed
    // during the drag the same pointer movement would scroll by differing amounts.
    if (resp.drag_started()) ui.hscroll_extent = s.range;
    if (resp.dragged()) s.range = ui.hscroll_extent;
    const UiPalette palette = ui_palette(ctx);
    const toolkit::Painter painter = bar.painter();
    painter.rect_filled(rect, 0, palette.scroll_track);
    const bool hot = resp.hovered() || resp.dragged();
    painter.rect_filled({s.thumb_left, rect.top() + 3, s.thumb, std::max(rect.height - 6, 0.0)}, 4,
                        hot ? palette.scroll_thumb_hot : palette.scroll_thumb);
    // In a right-to-left sheet the offset grows towards the left, so horizontal movements change
    // sign.
    const double direction = sheet->right_to_left ? -1 : 1;
    const double free = rect.width - s.thumb;
    double v = f;
    // Pointer travel is scaled from the thumb's free way to the scroll range: 10 points of 200
    // free in a range of 1000 move the offset by 50.
    if (resp.dragged() && free > 0) v = f + s.range * (resp.drag_delta().x * direction / free);
    else if (resp.clicked())
        if (const auto at = resp.interact_pointer_pos()) {
            // A click beside the thumb pages by one visible width towards the pointer; a click on
            // the thumb itself changes nothing.
            if (at->x < s.thumb_left) v = f - s.visible * direction;
            else if (at->x > s.thumb_left + s.thumb) v = f + s.visible * direction;
        }
    if (resp.hovered()) {
        const Point d = ctx.input().smooth_scroll_delta();
        // Wheel deltas are screen points and the offset is unscaled, hence the division. Only the
        // horizontal delta follows the sheet's direction.
        v -= (d.x != 0 ? d.x * direction : d.y) / layout.scale;
    }
    // Only the lower end is bounded here. An offset beyond the range is allowed, and
    // tab_row_scroll widens the range to include it on the next pass.
    v = std::max(v, 0.0);
    // std::max above lets a NaN in its first argument through, so it is caught here before it can
    // be stored.
    if (std::isfinite(v) && v != f) {
        scroll.first = static_cast<float>(v);
        ctx.request_repaint();
    }
}

// Lays the row out from left to right with `x` as the running edge: three buttons, the tab strip,
// the new-sheet button, then the scroll bar in what remains. Without a workbook only the three
// buttons are drawn.
void sheet_navigator_row(SpreadsheetUi& ui, toolkit::Ui& bar, const UiPalette& p) {
    const Rect room = bar.max_rect();
    const double cy = mid(room).y;
    double x = room.left() + 8;
    const toolkit::Color ink = p.text_secondary;
    if (icon_button(bar, {x, cy - 12, 24, 24}, "previous_sheet", IconKind::ChevronLeft, "Previous sheet", ink, p).clicked())
        switch_sheet(ui, "sheet.previous", Json::object());
    x += 24;
    if (icon_button(bar, {x, cy - 12, 24, 24}, "next_sheet", IconKind::ChevronRight, "Next sheet", ink, p).clicked())
        switch_sheet(ui, "sheet.next", Json::object());
    x += 24;
    const toolkit::Response all = icon_button(bar, {x, cy - 12, 24, 24}, "all_sheets", IconKind::AllSheets, "All sheets", ink, p);
    const OpenWorkbook* doc = ui.engine.active_document();
    if (doc && doc->workbook) {
        // The searchable list of the visible sheets: typing filters their
        // names; a pick (its key the sheet's position) activates it.
        const Workbook& book = *doc->workbook;
        const auto items = sheet_navigator_items(book);
        if (const auto picked = searchable_combo(bar, all, "sheet_navigator", items, std::to_string(book.active_sheet), false)) {
            std::uint32_t index = 0;
            const auto [end, ec] = std::from_chars(picked->data(), picked->data() + picked->size(), index);
            const bool listed = std::any_of(items.begin(), items.end(), [&](const auto& item) { return item.first == *picked; });
            // The key must be a number to its last character and also one of the listed items;
            // "12a" parses as 12 but ends early and is ignored.
            if (ec == std::errc() && end == picked->data() + picked->size() && listed) activate_sheet(ui, index);
        }
    }
    x += 24 + 8;
    if (!doc || !doc->workbook) return;
    const std::vector<SheetTabEntry> entries = sheet_tab_entries(*doc->workbook);
    // The strip gets 60 % of the remaining width but at least 100 points: 600 of 1000, and 100 of
    // 120.
    const double tabs_w = std::max(0.6 * (room.right() - x), 100.0);
    sheet_tab_row(ui, bar, {x, cy - 15, tabs_w, 30}, entries, p);
    x += tabs_w + 6;
    if (icon_button(bar, {x, cy - 13, 26, 26}, "new_sheet", IconKind::Plus, "New sheet (Shift+F11)", ink, p).clicked())
        run_ui_command(ui, "home.insertSheet", Json::object());
    x += 26;
    double right = room.right();
    // Ends the scroll bar with the grid when the grid is narrower than the bar. If nothing is
    // left, bar_rect yields zero width and tab_row_scroll_bar draws nothing.
    if (ui.grid.grid_rect) right = std::min(right, ui.grid.grid_rect->right());
    tab_row_scroll_bar(ui, bar, bar_rect(x + 8, cy - 7, right, cy + 7));
}

}  // namespace

void show_status_bar(SpreadsheetUi& ui, toolkit::Context& ctx) {
    const UiPalette p = ui_palette(ctx);
    toolkit::TopBottomPanel::bottom("status_bar")
        .exact_height(26)
        .frame(toolkit::Frame::none().with_fill(p.status_bar_fill).with_margin(toolkit::Margin{12, 12, 0, 0}))
        .show(ctx, [&](toolkit::Ui& row) {
            status_bar_content(ui, row, p);
            // Runs after the content so that the ring is painted over the controls, not under
            // them.
            ring_keyboard_focus(row, p);
        });
}

void show_sheet_tab_bar(SpreadsheetUi& ui, toolkit::Context& ctx) {
    const UiPalette p = ui_palette(ctx);
    toolkit::TopBottomPanel::bottom("sheet_tabs")
        .exact_height(32)
        .frame(toolkit::Frame::none().with_fill(p.sheet_tabs_fill))
        .show(ctx, [&](toolkit::Ui& bar) {
            const Rect r = bar.max_rect();
            // The half point centres the 1 point line within the panel's first row, covering 0 to
            // 1 instead of straddling the edge.
            bar.painter().line_segment({r.left(), r.top() + 0.5}, {r.right(), r.top() + 0.5}, toolkit::StrokeStyle{1, p.divider});
            sheet_navigator_row(ui, bar, p);
            ring_keyboard_focus(bar, p);
        });
}

}  // namespace kg::sheet::ui
