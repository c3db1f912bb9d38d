// The File view's frame: the navigation column with its entries, the page
// area with the page's title, the Escape key, and the page switch or close
// the pages asked for, applied after everything is drawn.
#include "components/ui-desktop/file_view/file_view.h"

#include <cmath>

#include "components/ui-desktop/file_view/file_view_blocks.h"
#include "components/ui-desktop/commands/ui_commands.h"
#include "components/ui-desktop/editing/cell_editing.h"
#include "components/ui-desktop/language/translate.h"
#include "toolkit/core/containers.h"
#include "toolkit/core/text_edit.h"
#include "toolkit/core/widgets.h"

namespace kg::sheet::ui {

namespace {

using toolkit::Color;
using toolkit::Rect;
using toolkit::Ui;

// Draws the File view for one frame in the window's place of the grid. show_file_view lifts the
// view's state out of the window, draws the navigation column and then the current page, and
// passes both the same FileViewRequests to write their wishes into. Nothing switches or closes
// while drawing is under way, so a click on another entry shows its page from the next frame on. A
// page number is an index from 0 to 7 that ties together the titles, the navigation entries and
// the page dispatch. The helpers outside the unnamed namespace serve the pages defined in other
// files.
constexpr double kNavWidth = 196;
constexpr double kNavEntryHeight = 38;
// The position is the page number used by the navigation entries and by file_view_page_body, so
// reordering this table alone would put wrong titles over the pages. The texts are translation
// keys, not finished labels.
constexpr const char* kPageTitles[8] = {"Home", "New", "Open", "Info", "Save As", "Print", "Export", "Options"};

// `selected` is translucent and is painted over `fill`; `text` also colours the icons, the
// separator and the bar that marks the selected entry.
struct NavColors {
    Color fill, text, selected;
};

// The selection tint goes the opposite way to the column: white at 30/255 lightens the dark
// theme's soft accent, black at 46/255 darkens the light theme's full accent.
NavColors nav_colors(const UiPalette& p) {
    if (p.dark) return {p.accent_soft, p.text, Color{1, 1, 1, 30.0f / 255}};
    return {p.accent, Color{1, 1, 1, 1}, Color{0, 0, 0, 46.0f / 255}};
}

// Claims the row first and then paints into it by hand, so the accessible name has to be set
// explicitly. The same translated text serves as that name and as the visible label.
toolkit::Response file_view_nav_item(Ui& ui, const SpreadsheetUi& app, IconKind icon, std::string_view label, bool selected,
                                     const NavColors& colors) {
    auto [rect, response] = ui.allocate_exact_size({kNavWidth, kNavEntryHeight}, toolkit::Sense::clickable());
    const std::string text = file_view_tr(app, label);
    response.widget_info(toolkit::WidgetInfo(toolkit::WidgetType::Button, text, true));
    const toolkit::Painter p = ui.painter();
    if (selected) {
        p.rect_filled(rect, 0, colors.selected);
        // The selected entry gets a 4 point bar at its left edge besides the tint. It keeps this
        // look under the pointer, since hovering is tested only for the others.
        p.rect_filled(Rect{rect.x, rect.y, 4, rect.height}, 0, colors.text);
    } else if (response.hovered()) {
        p.rect_filled(rect, 0, scaled_alpha(colors.selected, 0.55));
    }
    const double cy = rect.y + rect.height / 2;
    // The 17 point icon is centred 30 points in, so it covers 21.5 to 38.5 and leaves a gap before
    // the label at 50.
    paint_icon(p, Rect{rect.x + 30 - 8.5, cy - 8.5, 17, 17}, icon, colors.text);
    p.text({rect.x + 50, cy}, toolkit::Align2::left_center(), text, toolkit::FontRequest{"ui", 14}, colors.text);
    return response;
}

void file_view_nav_separator(Ui& ui, const NavColors& colors) {
    auto [rect, response] = ui.allocate_exact_size({kNavWidth, 17}, toolkit::Sense::hover());
    // Rounding and adding a half puts the line on a pixel's centre when one point is one pixel. A
    // separator at y 100 has its middle at 108.5, which gives 109.5, so the line fills exactly 109
    // to 110.
    const double y = std::round(rect.y + rect.height / 2) + 0.5;
    ui.painter().line_segment({rect.x + 20, y}, {rect.x + rect.width - 20, y},
                              toolkit::StrokeStyle{1, scaled_alpha(colors.text, 0.35)});
}

// Save: Save As for a workbook without a file, else file.save and close.
void file_view_save_action(SpreadsheetUi& ui, FileViewRequests& requests) {
    // The pending cell edit goes in first so that the save includes it. If it is refused, no
    // request is made and the File view stays as it is.
    if (ui.cell_edit && !commit_cell_edit(ui, 0, 0)) return;
    const OpenWorkbook* doc = ui.engine.active_document();
    if (!doc || !doc->path) {
        requests.page = 4;
        return;
    }
    run_ui_command(ui, "file.save", Json::object());
    requests.close = true;
}

// Only records what was clicked; the page drawn after this column in the same frame is still the
// old one.
void file_view_nav_actions(Ui& ui, SpreadsheetUi& app, int page, const NavColors& colors, FileViewRequests& requests) {
    ui.spacing().item_spacing.y = 0;
    if (file_view_nav_item(ui, app, IconKind::Back, "Back", false, colors).clicked()) requests.close = true;
    ui.add_space(10);
    // One index supplies the title, the highlight and the requested page. Back, Save and Close
    // bypass this because they are actions with no page to highlight.
    const auto entry = [&](int target, IconKind icon) {
        if (file_view_nav_item(ui, app, icon, kPageTitles[target], page == target, colors).clicked()) requests.page = target;
    };
    entry(0, IconKind::Home);
    entry(1, IconKind::PageOutline);
    entry(2, IconKind::OpenFolder);
    file_view_nav_separator(ui, colors);
    entry(3, IconKind::Info);
    if (file_view_nav_item(ui, app, IconKind::Save, "Save", false, colors).clicked()) file_view_save_action(app, requests);
    entry(4, IconKind::Save);
    entry(5, IconKind::Print);
    entry(6, IconKind::Share);
    if (file_view_nav_item(ui, app, IconKind::Close, "Close", false, colors).clicked()) {
        // With no cell edit the commit is skipped and the close goes ahead; a refused commit
        // leaves both the workbook and the File view open.
        if (!app.cell_edit || commit_cell_edit(app, 0, 0)) {
            run_ui_command(app, "file.close", Json::object());
            requests.close = true;
        }
    }
    // Options sits at the column's bottom edge.
    ui.with_layout(toolkit::Layout::bottom_up(toolkit::Align::Min), [&](Ui& bottom) {
        bottom.spacing().item_spacing.y = 0;
        if (file_view_nav_item(bottom, app, IconKind::Settings, kPageTitles[7], page == 7, colors).clicked()) requests.page = 7;
    });
}

// The cases follow the order of kPageTitles. Info and Options receive no requests object, so they
// cannot ask for a page switch or a close. An unknown number draws no body.
void file_view_page_body(SpreadsheetUi& ui, Ui& area, FileViewState& state, FileViewRequests& requests) {
    switch (state.page) {
        case 0: return file_view_home_page(ui, area, state, requests);
        case 1: return file_view_new_page(ui, area, requests);
        case 2: return file_view_open_page(ui, area, state, requests);
        case 3: return file_view_info_page(ui, area, state);
        case 4: return file_view_save_as_page(ui, area, state, requests);
        case 5: return file_view_print_page(ui, area, state, requests);
        case 6: return file_view_export_page(ui, area, requests);
        case 7: return file_view_options_page(ui, area);
        default: break;
    }
}

}  // namespace

std::string file_view_tr(const SpreadsheetUi& ui, std::string_view key) { return std::string(translate(ui.ui_state.language, key)); }

// Rounds the result to a whole 255th: 46/255 scaled by 0.55 is 25.3, stored as 25/255. The colour
// is a copy, so the caller's own stays unchanged.
Color scaled_alpha(Color c, double factor) {
    c.a = static_cast<float>(std::round(c.a * 255 * factor) / 255);
    return c;
}

// Shows `text` as given, so the caller translates it first; the note and the heading below take a
// key instead.
toolkit::Response file_view_link(Ui& area, const std::string& text) {
    toolkit::ButtonOptions link(text, {}, false);
    link.text_color = ui_palette(area.ctx()).accent;
    return area.add_button(link);
}

void file_view_note(Ui& area, const SpreadsheetUi& ui, std::string_view key) {
    toolkit::LabelOptions note(file_view_tr(ui, key));
    note.font = toolkit::FontRequest{"ui", 12.5};
    note.color = ui_palette(area.ctx()).text_secondary;
    area.add_label(note);
}

void file_view_section_heading(Ui& area, const SpreadsheetUi& ui, std::string_view key) {
    area.add_space(6);
    toolkit::LabelOptions heading(file_view_tr(ui, key));
    heading.font = toolkit::FontRequest{"ui-bold", 15};
    heading.color = ui_palette(area.ctx()).text;
    area.add_label(heading);
    area.add_space(8);
}

toolkit::Response file_view_option_tile(Ui& area, const UiPalette& p, IconKind icon, const std::string& title, bool enabled) {
    const bool was_enabled = area.is_enabled();
    // The tile can only narrow the area's state, never enable itself inside a disabled area. The
    // old state is put back right after the allocation so the widgets that follow are unaffected.
    area.set_enabled(was_enabled && enabled);
    auto [rect, response] = area.allocate_exact_size({96, 88}, toolkit::Sense::clickable());
    area.set_enabled(was_enabled);
    response.widget_info(toolkit::WidgetInfo(toolkit::WidgetType::Button, title, enabled));
    const bool hot = enabled && response.hovered();
    const toolkit::Painter painter = area.painter();
    painter.rect_filled(rect, 6, hot ? p.hover_fill : p.window_fill);
    painter.rect_stroke(rect, 6, toolkit::StrokeStyle{1, hot ? p.accent : p.divider});
    const Color ink = enabled ? p.text : p.text_faint;
    paint_icon(painter, Rect{rect.x + rect.width / 2 - 15, rect.y + 32 - 15, 30, 30}, icon, ink);
    toolkit::LabelOptions label(title);
    label.font = toolkit::FontRequest{"ui", 12};
    label.color = ink;
    label.wrap_width = 88;
    // The label wraps within 88 points, the tile's 96 less 4 on each side. This child needs no
    // finish_child, as the tile's whole size is already allocated.
    Ui text = area.child_ui(Rect{rect.x + 4, rect.y + 56, 88, 30}, toolkit::Layout::top_down(toolkit::Align::Center));
    text.add_label(label);
    return response;
}

void show_file_view(SpreadsheetUi& ui, toolkit::Context& ctx) {
    if (!ui.file_view) return;
    // Pages work on this local, so a command that opens a new File view cannot replace the state
    // under them. Moving out leaves the optional engaged, hence the reset: only an empty slot lets
    // the end of this function tell whether a new view was opened meanwhile.
    FileViewState state = std::move(*ui.file_view);
    ui.file_view.reset();
    // Read before the fields are drawn, because a field that gives up its focus on Escape would
    // otherwise look unfocused by the time the key is checked below.
    const bool field_focused = toolkit::text_edit_has_focus(ctx);
    const UiPalette p = ui_palette(ctx);
    const NavColors colors = nav_colors(p);
    FileViewRequests requests;

    toolkit::Frame nav_frame = toolkit::Frame::none().with_fill(colors.fill);
    nav_frame.inner_margin = toolkit::Margin{0, 0, 10, 10};
    toolkit::SidePanel::left("backstage_nav")
        .exact_width(kNavWidth)
        .show_separator_line(false)
        .frame(nav_frame)
        .show(ctx, [&](Ui& column) { file_view_nav_actions(column, ui, state.page, colors, requests); });
    toolkit::CentralPanel().frame(toolkit::Frame::none().with_fill(p.window_fill)).show(ctx, [&](Ui& body) {
        toolkit::ScrollArea::vertical("backstage_page").max_height(body.available_size().height).show(body, [&](Ui& scrolled) {
            toolkit::Frame inner = toolkit::Frame::none();
            inner.inner_margin = toolkit::Margin{44, 32, 26, 32};
            inner.show(scrolled, [&](Ui& outer) {
                const Rect room = outer.available_rect_before_wrap();
                // The page is at most 760 points wide and stays at the left: a room of 1000 gives
                // 760, a room of 600 gives 600.
                Ui page = outer.child_ui(Rect{room.x, room.y, std::min(room.width, 760.0), room.height},
                                         toolkit::Layout::top_down(toolkit::Align::Min));
                // The clamp keeps the table lookup in range whatever number the state holds.
                toolkit::LabelOptions title(file_view_tr(ui, kPageTitles[std::clamp(state.page, 0, 7)]));
                title.font = toolkit::FontRequest{"ui", 28};
                title.color = p.text;
                page.add_label(title);
                page.add_space(18);
                file_view_page_body(ui, page, state, requests);
                outer.finish_child(page);
            });
        });
    });

    // Escape belongs first to a focused field, a dialog, a message box or an open popup. The last
    // three are looked at after drawing, so one opened in this very frame counts too.
    const bool popup_open = ctx.memory().any_popup_open();
    if (ctx.input().key_pressed(toolkit::Key::Escape) && !field_focused && !ui.dialog && !ui.message_box && !popup_open)
        requests.close = true;
    if (requests.page) state.page = *requests.page;
    // A close wins over a page switch asked for in the same frame, and it also drops a view opened
    // during drawing. The local state is discarded with it.
    if (requests.close) {
        ui.file_view.reset();
        return;
    }
    // A page that opened the view anew (a workbook opened) keeps that state.
    if (!ui.file_view) ui.file_view = std::move(state);
}

}  // namespace kg::sheet::ui
