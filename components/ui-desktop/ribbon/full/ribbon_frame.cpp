#include "components/ui-desktop/ribbon/full/ribbon_frame.h"

#include <algorithm>
#include <cmath>

#include "components/engine/lib/registry.h"
#include "components/model/workbook/sheet_access.h"
#include "components/ui-desktop/commands/ui_commands.h"
#include "components/ui-desktop/ribbon/compact/ds_ribbon.h"
#include "components/ui-desktop/editing/cell_editing.h"
#include "components/ui-desktop/editing/edits_in_progress.h"
#include "components/ui-desktop/icons/app_logo.h"
#include "components/ui-desktop/keytips/keytip_table.h"
#include "components/ui-desktop/language/translate.h"
#include "components/ui-desktop/ribbon/common/ribbon_services.h"
#include "components/ui-desktop/page_view/pages/header_footer_edit.h"
#include "components/ui-desktop/ribbon/full/header_footer_tab.h"
#include "components/ui-desktop/ribbon/full/home_tab.h"
#include "components/ui-desktop/ribbon/full/other_tabs.h"
#include "components/ui-desktop/state/spreadsheet_ui.h"
#include "components/ui-desktop/theme/ui_palette.h"
#include "components/ui-desktop/widgets/ribbon_buttons.h"
#include "toolkit/core/containers.h"
#include "toolkit/core/popups.h"
#include "toolkit/core/virtual_scroll.h"
#include "toolkit/core/widgets.h"

namespace kg::sheet::ui {
namespace {

using toolkit::Align2;
using toolkit::FontRequest;
using toolkit::Rect;

toolkit::Point centre_of(Rect r) { return {r.x + r.width / 2, r.y + r.height / 2}; }

std::string frame_tr(const SpreadsheetUi& ui, std::string_view key) {
    return std::string(translate(ui.ui_state.language, key));
}

const Workbook* frame_workbook(const SpreadsheetUi& ui) {
    const OpenWorkbook* doc = ui.engine.active_document();
    return doc && doc->workbook ? doc->workbook.get() : nullptr;
}

// The tab row shows unless the data sheet's allow-list leaves it out.
bool tab_row_shown(const SpreadsheetUi& ui) { return !ui.data_sheet || is_data_sheet_command("ui.ribbonTabs"); }

// An AutoSave switch 30 x 16: the accent track with a white knob on the
// right while on, an outline with a grey knob on the left while off. Its
// label and tooltip stay in English in every language. It flips the
// window's switch itself; `app.autosave` names what it does for inspection
// (the Options page's check box flips the same switch).
void autosave_switch(SpreadsheetUi& ui, toolkit::Ui& row) {
    const UiPalette p = ui_palette(row.ctx());
    const FontRequest font{"ui", 12.5};
    const double w = row.ctx().layout_text("AutoSave", font)->size().width;
    const Rect text = row.allocate_exact_size({w, 20}, toolkit::Sense::hover()).first;
    row.painter().text({text.x, text.y + text.height / 2}, Align2::left_center(), "AutoSave", font, p.text_secondary);
    auto [rect, r] = row.allocate_exact_size({30, 16}, toolkit::Sense::clickable());
    if (ui.autosave) {
        row.painter().rect_filled(rect, 8, p.accent);
        row.painter().circle_filled({rect.right() - 8, rect.y + 8}, 5, toolkit::Color::rgb(0xFFFFFF));
    } else {
        row.painter().rect_stroke(rect, 8, {1, p.text_secondary});
        row.painter().circle_filled({rect.x + 8, rect.y + 8}, 5, p.text_secondary);
    }
    name_button(r, toolkit::WidgetType::Checkbox, "AutoSave", "AutoSave: save after every change (workbooks saved to a file)",
                true);
    r.widget_command("app.autosave");
    if (r.clicked()) ui.autosave = !ui.autosave;
}

// A quick-access icon button in the secondary (or, inert, the faint) colour.
toolkit::Response quick_button(toolkit::Ui& row, IconKind icon, bool live, const char* tooltip, double width = 26) {
    const UiPalette p = ui_palette(row.ctx());
    return icon_button(row, icon, live ? p.text_secondary : p.text_faint, tooltip, width, 26);
}

// A button's menu in a pop-up under it, opened and closed by its clicks.
void quick_menu(toolkit::Ui& row, const toolkit::Response& opener, const std::function<void(toolkit::Ui&)>& body) {
    const toolkit::Id popup = opener.id.with("menu");
    if (opener.clicked()) row.memory().toggle_popup_above(row.layer_id().id, popup);
    toolkit::popup_below_widget(row, popup, opener, [&](toolkit::Ui& menu) { toolkit::menu_column(menu, body); });
}

void title_bar_contents(SpreadsheetUi& ui, toolkit::Ui& row) {
    // A host that keeps the workbook itself (its save callback) leaves out
    // AutoSave and Save.
    const bool own_file = !ui.host.save_to_host;
    row.add_space(8);
    if (own_file) {
        autosave_switch(ui, row);
        row.add_space(6);
    }
    row.add_space(6);
    toolkit::Response home = quick_button(row, IconKind::Home, true, "Home");
    home.widget_command("dialog:start");
    if (home.clicked()) open_dialog(ui, "start", Json::object());
    if (ui.key_tips.typed && ui.key_tips.typed->empty())
        if (const auto keys = keytip_top_level("dialog:start"))
            ribbon_key_tips(ui, row, *keys, home.rect.x + home.rect.width / 2, home.rect.bottom());
    if (own_file && quick_button(row, IconKind::Save, true, "Save (Ctrl+S)").widget_command("file.save").clicked() &&
        commit_edits_in_progress(ui))
        run_ui_command(ui, "file.save", Json::object());
    const bool undo = !can_undo(ui.engine), redo = !can_redo(ui.engine);
    if (quick_button(row, IconKind::Undo, undo, "Undo (Ctrl+Z)").widget_command("edit.undo").clicked() && undo)
        run_ui_command(ui, "edit.undo", Json::object());
    quick_menu(row, quick_button(row, IconKind::DropDown, true, "Undo list", 14),
               [&](toolkit::Ui& menu) { undo_history_menu(ui, menu); });
    if (quick_button(row, IconKind::Redo, redo, "Redo (Ctrl+Y)").widget_command("edit.redo").clicked() && redo)
        run_ui_command(ui, "edit.redo", Json::object());
    quick_menu(row, quick_button(row, IconKind::MoreCommands, true, "More commands"),
               [&](toolkit::Ui& menu) { more_commands_menu(ui, menu); });
}

// The caption buttons of a window without the system's frame, from the
// right edge leftwards: Close, Maximize (or Restore), Minimize, each 46 x 38.
// Each asks the window system itself; the commands they carry name what
// they do for inspection (`app.quit` is the control channel's quit too).
// Returns the strip they take.
Rect caption_buttons(SpreadsheetUi& ui, toolkit::Ui& bar, Rect band) {
    const UiPalette p = ui_palette(bar.ctx());
    toolkit::Ui row = bar.child_ui(band, toolkit::Layout::right_to_left(toolkit::Align::Center));
    row.spacing().item_spacing = {0, 0};
    const auto named = [&](toolkit::Response& r, const char* name, const char* tooltip, const char* command) {
        name_button(r, toolkit::WidgetType::Button, frame_tr(ui, name), frame_tr(ui, tooltip), true);
        r.widget_command(command);
    };
    toolkit::Response close = icon_button(row, IconKind::Close, p.text_secondary, "Close", 46, 38);
    named(close, "Close window", "Close", "app.quit");
    if (close.clicked()) {
        toolkit::ViewportCommand c;
        c.kind = toolkit::ViewportCommand::Kind::Close;
        bar.ctx().send_viewport_cmd(c);
    }
    auto [max_rect, maximize] = row.allocate_exact_size({46, 38}, toolkit::Sense::clickable());
    paint_button_state(row, maximize, 0);
    const Rect box{max_rect.x + 18, max_rect.y + 14, 10, 10};
    row.painter().rect_stroke(box, 1, {1, p.text_secondary});
    named(maximize, "Maximize window", "Maximize or restore", "app.maximize");
    if (maximize.clicked()) bar.ctx().send_viewport_cmd(toolkit::ViewportCommand::toggle_maximized());
    toolkit::Response minimize = icon_button(row, IconKind::Minus, p.text_secondary, "Minimize", 46, 38);
    named(minimize, "Minimize window", "Minimize", "app.minimize");
    if (minimize.clicked()) bar.ctx().send_viewport_cmd(toolkit::ViewportCommand::minimize());
    return row.min_rect();
}

// One tab header: (w + 22) x 30, the hover fill inset, the label centred,
// the accent bar under the selected one.
void tab_header(SpreadsheetUi& ui, toolkit::Ui& row, const std::string& name, bool contextual,
                bool collapsed_at_start) {
    const UiPalette p = ui_palette(row.ctx());
    const bool selected = ui.ui_state.ribbonTab == name;
    const std::string shown = frame_tr(ui, name);
    const double w = row.ctx().layout_text(shown, FontRequest{"ui", 13.5})->size().width;
    auto [rect, r] = row.allocate_exact_size({w + 22, 30}, toolkit::Sense::clickable());
    if (r.hovered() && !selected)
        row.painter().rect_filled({rect.x + 2, rect.y + 4, rect.width - 4, rect.height - 8}, 5, p.hover_fill);
    const toolkit::Color ink = contextual ? p.accent : selected ? p.text : p.text_secondary;
    row.painter().text(centre_of(rect), Align2::center_center(), shown, FontRequest{selected ? "ui-bold" : "ui", 13.5}, ink);
    if (selected) {
        const double bar = std::clamp(w, 20.0, 40.0);
        row.painter().rect_filled({rect.x + rect.width / 2 - bar / 2, rect.bottom() - 4.5, bar, 3}, 2, p.accent);
    }
    name_button(r, toolkit::WidgetType::Tab, "tab " + name, "", true);
    if (r.clicked()) {
        if (!selected) {
            ui.ui_state.ribbonTab = name;
            ui.ui_state.ribbonCollapsed = false;
        } else {
            ui.ui_state.ribbonCollapsed = !collapsed_at_start;
        }
    }
    if (r.double_clicked()) ui.ui_state.ribbonCollapsed = !collapsed_at_start;
    if (ui.key_tips.typed && ui.key_tips.typed->empty())
        if (const auto keys = keytip_for_tab(name)) ribbon_key_tips(ui, row, *keys, rect.x + rect.width / 2, rect.bottom() - 1);
}

// The selected tab's body by its exact name; any other name shows Home.
void ribbon_tab_body(SpreadsheetUi& ui, toolkit::Ui& body) {
    body.spacing().item_spacing = {2, 2};
    if (ui.ui_state.ribbonTab == kHeaderFooterTab) return header_footer_tab(ui, body);
    using Body = void (*)(SpreadsheetUi&, toolkit::Ui&);
    static constexpr std::pair<std::string_view, Body> kBodies[] = {
        {"Data", data_tab},       {"View", view_tab},         {"Insert", insert_tab},
        {"Review", review_tab},   {"Formulas", formulas_tab}, {"Table Design", table_design_tab},
        {"Chart Design", chart_design_tab},
    };
    for (const auto& [name, show] : kBodies)
        if (ui.ui_state.ribbonTab == name) return show(ui, body);
    home_tab_clipboard_styles(ui, body);
}

toolkit::Id body_room_id() { return toolkit::Id::make("ribbon_body_room"); }

// The arrow at one end of a body row wider than the card: 20 wide, the
// card's height; faint and inert at the end it points to. True when clicked.
bool scroll_arrow(toolkit::Ui& body, Rect at, bool left, bool live) {
    const UiPalette p = ui_palette(body.ctx());
    toolkit::Ui slot = body.child_ui(at, toolkit::Layout::left_to_right(toolkit::Align::Center));
    toolkit::Response r = icon_button(slot, left ? IconKind::ChevronLeft : IconKind::ChevronRight,
                                      live ? p.text : p.text_faint, left ? "Scroll left" : "Scroll right", at.width,
                                      at.height);
    name_button(r, toolkit::WidgetType::Button, left ? "Scroll ribbon left" : "Scroll ribbon right", "", live);
    return live && r.clicked();
}

// The body in a row that scrolls sideways when the card is narrower than
// it: under the wheel, and by the arrows that then stand at the card's two
// ends, each click moving it most of the card's width (the row's width is
// last frame's).
void ribbon_body_row(SpreadsheetUi& ui, toolkit::Ui& body) {
    const toolkit::Id width_id = toolkit::Id::make("ribbon_body_width");
    const toolkit::Id scroll_id = body.id().with("ribbon_body");
    const double last = body.ctx().data().get_temp<double>(width_id).value_or(0);
    const Rect all = body.max_rect();
    body.ctx().data().insert_temp(body_room_id(), all.width);
    constexpr double kArrow = 20;
    const bool overflow = last > all.width + 0.5;
    Rect port = all;
    std::optional<double> scroll_to;
    if (overflow) {
        port = {all.x + kArrow, all.y, all.width - 2 * kArrow, all.height};
        const auto state = body.ctx().data().get_temp<toolkit::VirtualScrollState>(scroll_id);
        const double offset = state ? state->offset.x : 0;
        const double max_offset = std::max(0.0, last - port.width);
        const double step = std::max(40.0, port.width * 0.8);
        if (scroll_arrow(body, {all.x, all.y, kArrow, all.height}, true, offset > 0.5))
            scroll_to = std::max(0.0, offset - step);
        if (scroll_arrow(body, {port.right(), all.y, kArrow, all.height}, false, offset < max_offset - 0.5))
            scroll_to = std::min(max_offset, offset + step);
    }
    double used = last;
    toolkit::Ui area = body.child_ui(port, toolkit::Layout::left_to_right(toolkit::Align::Min));
    toolkit::VirtualScrollArea scroll("ribbon_body");
    scroll.id(scroll_id).size({port.width, port.height}).content_size({last, 0}).wheel_sideways().hide_bars();
    if (scroll_to) scroll.scroll_offset_x(*scroll_to);
    scroll.show(area, [&](toolkit::Ui& content, const toolkit::ScrollView& view) {
        toolkit::Ui row = content.child_ui({view.viewport.x - view.offset.x, view.viewport.y, 4000, port.height},
                                           toolkit::Layout::left_to_right(toolkit::Align::Min));
        const Rect card = body.clip_rect();
        row.set_clip_rect(intersect(card, Rect{view.viewport.x, card.y, view.viewport.width, card.height}));
        ribbon_tab_body(ui, row);
        used = row.min_rect().width;
    });
    body.allocate_rect(all, toolkit::Sense::hover());
    if (used != last) {
        body.ctx().data().insert_temp(width_id, used);
        body.ctx().request_repaint();
    }
}

}  // namespace

std::span<const std::string_view> fixed_ribbon_tabs() { return kFixedRibbonTabs; }

std::optional<double> ribbon_body_room(toolkit::Context& ctx) { return ctx.data().get_temp<double>(body_room_id()); }

std::vector<std::string> contextual_tabs(const SpreadsheetUi& ui) {
    std::vector<std::string> out;
    const OpenWorkbook* doc = ui.engine.active_document();
    const Workbook* wb = frame_workbook(ui);
    if (!doc || !wb || wb->active_sheet >= wb->sheets.size()) return out;
    const Sheet& sheet = *wb->sheets[wb->active_sheet];
    // A selected drawing object is the selection: the cells under it are not.
    const CellRef at = doc->selection.active_cell;
    if (!ui.selected_object && find_table_at(sheet, at.row, at.col)) out.emplace_back("Table Design");
    if (ui.selected_object && find_object_anchor(sheet, {"chart", *ui.selected_object})) out.emplace_back("Chart Design");
    if (ui.page_view.edit) out.emplace_back(kHeaderFooterTab);
    return out;
}

double ribbon_panel_height(const SpreadsheetUi& ui) {
    const bool tabs = tab_row_shown(ui);
    if (tabs && ui.ui_state.ribbonCollapsed) return 34;
    // A data sheet's title row stands where the tabs would.
    return 126;
}

void data_sheet_title_row(SpreadsheetUi& ui, toolkit::Ui& row) {
    const UiPalette p = ui_palette(row.ctx());
    row.add_space(4);
    if (const auto logo = app_logo(row.ctx())) (void)toolkit::image(row, *logo, {20, 20});
    row.add_space(8);
    toolkit::LabelOptions title(ui.host_window_title ? *ui.host_window_title : frame_tr(ui, "Chart data"));
    title.font = FontRequest{"ui-bold", 13};
    title.color = p.text;
    row.add_label(title);
}

void title_bar(SpreadsheetUi& ui, toolkit::Context& ctx) {
    // A toolbar wherever it shows (over the sheet and over the File view):
    // a click on its controls runs them and leaves the focus where it was.
    const toolkit::ToolbarScope toolbar(ctx);
    const UiPalette p = ui_palette(ctx);
    toolkit::TopBottomPanel::top("title_bar")
        .exact_height(38)
        .frame(toolkit::Frame::none().with_fill(p.panel_fill))
        .show(ctx, [&](toolkit::Ui& bar) {
            // The whole band drags the window; the controls over it take
            // their own clicks. Like a system title bar it is the pointer's
            // alone: no stop of Tab.
            const Rect band = bar.max_rect();
            toolkit::Sense pointer_only = toolkit::Sense::click_and_drag().without_keys();
            pointer_only.focusable = false;
            toolkit::Response drag = bar.interact(band, toolkit::Id::make("drag_title"), pointer_only);
            name_button(drag, toolkit::WidgetType::Other, "drag_title", "", true);
            // The window follows the pointer: each frame it moves by the
            // pointer's way from where it was pressed, which brings the
            // press point back under the pointer.
            if (drag.dragged())
                if (const auto origin = bar.input().press_origin(), at = drag.interact_pointer_pos(); origin && at) {
                    const toolkit::Point d{at->x - origin->x, at->y - origin->y};
                    if (d.x != 0 || d.y != 0) ctx.send_viewport_cmd(toolkit::ViewportCommand::move_by(d));
                }
            if (drag.double_clicked()) ctx.send_viewport_cmd(toolkit::ViewportCommand::toggle_maximized());
            // The document's title, centred on the whole band.
            if (const OpenWorkbook* doc = ui.engine.active_document()) {
                std::string title = document_title(*doc);
                if (doc->modified()) title += " \xE2\x80\xA2";
                bar.painter().text(centre_of(band), Align2::center_center(), title, FontRequest{"ui-bold", 13}, p.text);
            }
            toolkit::Ui row = bar.child_ui(band, toolkit::Layout::left_to_right(toolkit::Align::Center));
            row.spacing().item_spacing = {2, 0};
            title_bar_contents(ui, row);
            // The band is the window's drag area where the window system
            // asks (a borderless window); its buttons keep their clicks.
            toolkit::WindowFrame frame{band, {row.min_rect()}};
            if (ui.own_window_frame) frame.controls.push_back(caption_buttons(ui, bar, band));
            ctx.set_window_frame(std::move(frame));
        });
}

void ribbon_tabs(SpreadsheetUi& ui, toolkit::Context& ctx) {
    const UiPalette p = ui_palette(ctx);
    const bool tabs = tab_row_shown(ui);
    if (!tabs) {
        ui.ui_state.ribbonTab = "Home";
        ui.ui_state.ribbonCollapsed = false;
    }
    const bool collapsed = ui.ui_state.ribbonCollapsed;
    toolkit::TopBottomPanel::top("ribbon")
        .exact_height(ribbon_panel_height(ui))
        .frame(toolkit::Frame::none().with_fill(p.panel_fill).with_margin(toolkit::Margin{10, 10, 0, 6}))
        .show(ctx, [&](toolkit::Ui& panel) {
            const Rect all = panel.max_rect();
            double y = all.y;
            {
                toolkit::Ui row(ctx, panel.layer_id(), panel.id().with("tab_row"), {all.x, y, all.width, 32},
                                toolkit::Layout::left_to_right(toolkit::Align::Center));
                row.set_clip_rect(panel.clip_rect());
                if (tabs) ribbon_tab_header_row(ui, row, collapsed);
                else data_sheet_title_row(ui, row);
                y += 32;
            }
            if (collapsed && tabs) {
                panel.allocate_rect({all.x, all.y, all.width, y - all.y}, toolkit::Sense::hover());
                return;
            }
            const Rect card{all.x, y, all.width, 88};
            panel.painter().rect_filled(card, 10, p.icon_paper);
            panel.painter().rect_stroke(card, 10, {1, p.divider});
            const Rect inner{card.x + 10, card.y + 6, card.width - 20, card.height - 12};
            toolkit::Ui body(ctx, panel.layer_id(), panel.id().with("ribbon_card"), inner,
                             toolkit::Layout::left_to_right(toolkit::Align::Min));
            // The card clips, not its inner area: key-tip badges centred on
            // the bottom edge of a large button stay whole.
            body.set_clip_rect(intersect(card, panel.clip_rect()));
            const toolkit::FocusRegion region(ctx, ribbon_focus_region());
            if (ui.data_sheet) show_data_sheet_ribbon(ui, body);
            else ribbon_body_row(ui, body);
            panel.allocate_rect({all.x, all.y, all.width, card.bottom() - all.y}, toolkit::Sense::hover());
        });
}

toolkit::Id ribbon_focus_region() { return toolkit::Id::make("ribbon focus region"); }

void ribbon_tab_header_row(SpreadsheetUi& ui, toolkit::Ui& row, bool collapsed_at_start) {
    row.spacing().item_spacing = {2, 0};
    row.add_space(8);
    if (ui.file_view_enabled) file_tab_button(ui, row);
    for (std::string_view name : fixed_ribbon_tabs()) tab_header(ui, row, std::string(name), false, collapsed_at_start);
    const std::vector<std::string> contextual = contextual_tabs(ui);
    // The selection moved between a table and a chart: its tab goes with it.
    const auto shown = [&](std::string_view name) { return std::find(contextual.begin(), contextual.end(), name) != contextual.end(); };
    for (const auto& [from, to] : {std::pair<std::string_view, std::string_view>{"Table Design", "Chart Design"},
                                   std::pair<std::string_view, std::string_view>{"Chart Design", "Table Design"}})
        if (ui.ui_state.ribbonTab == from && !shown(from) && shown(to)) ui.ui_state.ribbonTab = std::string(to);
    for (const std::string& name : contextual) tab_header(ui, row, name, true, collapsed_at_start);
}

void file_tab_button(SpreadsheetUi& ui, toolkit::Ui& row) {
    if (ui.host.save_to_host) return;
    const UiPalette p = ui_palette(row.ctx());
    const std::string text = frame_tr(ui, "File");
    const double w = std::max(46.0, row.ctx().layout_text(text, FontRequest{"ui", 13.5})->size().width + 16);
    auto [rect, r] = row.allocate_exact_size({w, 30}, toolkit::Sense::clickable());
    paint_button_state(row, r, 5);
    row.painter().text(centre_of(rect), Align2::center_center(), text, FontRequest{"ui", 13.5}, p.accent);
    name_button(r, toolkit::WidgetType::Button, text, "", true);
    r.widget_command("ui.backstage");
    // A pending cell edit is entered first; a refused one keeps the sheet.
    if (r.clicked() && (!ui.cell_edit || commit_cell_edit(ui, 0, 0))) open_file_view_page(ui, 0);
}

void ribbon_group_separator(toolkit::Ui& ui) {
    const UiPalette p = ui_palette(ui.ctx());
    const Rect slot = ui.allocate_exact_size({13, 72}, toolkit::Sense::hover()).first;
    const double px = ui.ctx().pixels_per_point();
    const double x = (std::floor((slot.x + slot.width / 2) * px) + 0.5) / px;
    ui.painter().line_segment({x, slot.y + 6}, {x, slot.bottom() - 6}, {1 / px, p.selected_border});
}

void command_key_tip(SpreadsheetUi& ui, toolkit::Ui& at, Rect control, const std::string& id) {
    if (!ui.key_tips.typed) return;
    if (const auto badge = keytip_badge_for_command(*ui.key_tips.typed, id))
        ribbon_key_tips(ui, at, *badge, control.x + control.width / 2, control.bottom());
}

void commands_key_tip(SpreadsheetUi& ui, toolkit::Ui& at, Rect control, std::span<const std::string> ids) {
    if (!ui.key_tips.typed) return;
    if (const auto badge = keytip_badge_for_commands(*ui.key_tips.typed, ids))
        ribbon_key_tips(ui, at, *badge, control.x + control.width / 2, control.bottom());
}

void undo_history_menu(SpreadsheetUi& ui, toolkit::Ui& menu) {
    const OpenWorkbook* doc = ui.engine.active_document();
    const std::size_t n = doc ? std::min<std::size_t>(doc->undo.size(), 20) : 0;
    if (n == 0) {
        menu.label("Can't Undo");
        return;
    }
    for (std::size_t k = 1; k <= n; ++k) {
        const UndoEntry& entry = doc->undo[doc->undo.size() - k];
        const std::string label = "Undo " + (entry.action.empty() ? entry.label : entry.action);
        if (toolkit::menu_item(menu, label).clicked()) {
            run_ui_command(ui, "edit.undo", Json{{"steps", k}});
            menu.memory().close_popup();
            return;
        }
    }
}

void more_commands_menu(SpreadsheetUi& ui, toolkit::Ui& menu) {
    struct Entry {
        const char* label;
        const char* id;
        bool file;  // left out while the host keeps the workbook
    };
    static const Entry kEntries[] = {{"New Workbook", "file.new", true},
                                     {"Open\xE2\x80\xA6", "file.open", true},
                                     {"Save As\xE2\x80\xA6", "file.saveAs", true},
                                     {"Sort A to Z", "data.sortAscending", false},
                                     {"Calculate Now", "formulas.calculateNow", false},
                                     {"Print\xE2\x80\xA6", "file.print", true}};
    for (const Entry& e : kEntries) {
        if (e.file && ui.host.save_to_host) continue;
        if (ui.data_sheet && !is_data_sheet_command(e.id) && std::string_view(e.id) != "file.print") continue;
        if (toolkit::menu_item(menu, e.label).widget_command(e.id).clicked()) {
            run_ui_command(ui, e.id, Json::object());
            menu.memory().close_popup();
            return;
        }
    }
}

}  // namespace kg::sheet::ui
