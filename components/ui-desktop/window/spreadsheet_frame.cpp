#include "components/ui-desktop/window/spreadsheet_frame.h"

#include <algorithm>
#include <cmath>
#include <variant>

#include "base/stop_request.h"
#include "base/log.h"
#include "components/core/cell_ref.h"
#include "components/engine/lib/execute.h"
#include "components/ui-desktop/bars/bottom_bars.h"
#include "components/ui-desktop/commands/open_workbook.h"
#include "components/ui-desktop/commands/ui_commands.h"
#include "components/ui-desktop/dialogs/bodies/dialog_host.h"
#include "components/ui-desktop/editing/cell_editing.h"
#include "components/ui-desktop/editing/edits_in_progress.h"
#include "components/ui-desktop/editing/formula_bar.h"
#include "components/ui-desktop/editing/formula_localization.h"
#include "components/ui-desktop/editing/text_box_editor.h"
#include "components/ui-desktop/file_view/file_view.h"
#include "components/ui-desktop/grid/cell_fonts.h"
#include "components/ui-desktop/keys/grid_keys.h"
#include "components/ui-desktop/language/translate.h"
#include "components/ui-desktop/page_view/pages/header_footer_edit.h"
#include "components/ui-desktop/page_view/pages/page_view.h"
#include "components/ui-desktop/panes/pivot_pane.h"
#include "components/ui-desktop/panes/task_pane.h"
#include "components/ui-desktop/popups/grid_popups.h"
#include "components/ui-desktop/ribbon/common/ribbon_services.h"
#include "components/ui-desktop/ribbon/compact/ds_ribbon.h"
#include "components/ui-desktop/ribbon/full/ribbon_frame.h"
#include "components/ui-desktop/state/spreadsheet_ui.h"
#include "components/ui-desktop/theme/cell_text_fonts.h"
#include "components/ui-desktop/theme/ui_palette.h"
#include "components/ui-desktop/window/message_surfaces.h"
#include "toolkit/core/containers.h"
#include "toolkit/core/text_edit.h"
#include "toolkit/core/ui.h"

namespace kg::sheet::ui {

namespace {

const Sheet* shown_sheet(const SpreadsheetUi& ui) {
    const OpenWorkbook* doc = ui.engine.active_document();
    if (!doc || !doc->workbook) return nullptr;
    const Workbook& wb = *doc->workbook;
    if (wb.active_sheet >= wb.sheets.size()) return nullptr;
    return wb.sheets[wb.active_sheet].get();
}

bool is_japanese(const SpreadsheetUi& ui) { return ui.ui_state.language == UiLanguage::Ja; }


// The desktop's light or dark setting, as the watcher last reported it, is
// the toolkit's system theme: the context keeps it (a frame without a report
// keeps the last), and a System preference takes it.
void choose_theme(SpreadsheetUi& ui, toolkit::Context& ctx) {
    using toolkit::ThemePreference;
    if (ui.theme_watcher) ui.theme_watcher->wake_with(ctx.repaint_handle());
    if (const DesktopTheme d = latest_desktop_theme(ui.theme_watcher); d != DesktopTheme::Unknown)
        ctx.set_system_theme(d == DesktopTheme::Dark ? toolkit::Theme::Dark : toolkit::Theme::Light);
    std::optional<bool> system_dark;
    if (ctx.system_theme()) system_dark = *ctx.system_theme() == toolkit::Theme::Dark;
    ThemePreference wanted;
    if (ui.ui_state.systemTheme) wanted = system_dark ? (*system_dark ? ThemePreference::Dark : ThemePreference::Light)
                                                      : ThemePreference::System;
    else wanted = ui.ui_state.dark ? ThemePreference::Dark : ThemePreference::Light;
    if (wanted != ctx.theme_preference()) {
        ctx.set_theme(wanted);
        ctx.request_repaint();
    }
    ui.dark_effective = ctx.theme() == toolkit::Theme::Dark;
}

// The commands the grid's drags asked for in this frame, along the road
// each names. A live resize step after the first of its drag folds its undo
// entry into the one before (both hold the sizes before the drag), so one
// undo takes the drag back; the first step of a drag never folds into an
// earlier drag's.
void run_grid_commands(SpreadsheetUi& ui, toolkit::Context& ctx) {
    std::vector<GridCommand> commands;
    commands.swap(ui.grid.commands);
    bool succeeded = true;  // the command before (a Ui road one counts as done)
    for (GridCommand& c : commands) {
        if (c.after_success && !succeeded) continue;
        // The grid takes the keys back from any field that held them.
        if (c.focus_grid) ctx.memory().focused.reset();
        succeeded = true;
        switch (c.road) {
        case GridCommand::Road::Ui: run_ui_command(ui, c.id, std::move(c.args)); break;
        case GridCommand::Road::Execute: {
            const UiCommandResult r = execute_ui_command(ui, c.id, std::move(c.args));
            succeeded = static_cast<bool>(r);
            if (!r && c.report) ui.message_box = program_message_box(ui, text_after_backtick_colon(r.error()));
            break;
        }
        case GridCommand::Road::Engine: {
            const OpenWorkbook* before = ui.engine.active_document();
            // The entry a folding step may fold into is taken off first, so
            // that the step's own entry finds room below the history's
            // bounds: an old entry is never dropped for a step that leaves
            // none of its own.
            std::optional<UndoEntry> previous;
            SharedWorkbook below;
            const std::uint64_t doc_id = before ? before->doc_id : 0;
            if (c.coalesce && before && !before->undo.empty()) {
                OpenWorkbook& doc = *ui.engine.active_document();
                previous = std::move(doc.undo.back());
                doc.undo.pop_back();
                if (!doc.undo.empty()) below = doc.undo.back().workbook;
            }
            succeeded = execute_ui_command(ui, c.id, std::move(c.args)).ok();
            const auto same_doc = std::ranges::find(ui.engine.workbooks, doc_id, &OpenWorkbook::doc_id);
            if (previous && same_doc != ui.engine.workbooks.end()) {
                OpenWorkbook* doc = &*same_doc;
                std::vector<UndoEntry>& undo = doc->undo;
                const bool made_entry = !undo.empty() && undo.back().workbook != below;
                if (!made_entry) {
                    undo.push_back(std::move(*previous));
                } else if (undo.back().label == previous->label) {
                    // Both hold the sizes from before the drag: the earlier
                    // one stays, holding what it holds beside the step's.
                    previous->held_bytes = approx_bytes_not_in(*previous->workbook, *doc->workbook);
                    undo.back() = std::move(*previous);
                } else {
                    undo.insert(undo.end() - 1, std::move(*previous));
                    bound_undo_history(*doc, ui.engine.undo_memory_budget);
                }
            }
            break;
        }
        }
    }
    if (ui.grid.drag_tip) {
        ui.toast = HeldText{std::move(*ui.grid.drag_tip), {}};
        ui.toast_shown_at = ui.now_ms();
        ui.grid.drag_tip.reset();
    }
}

// The regions of the window the keyboard moves between with F6 (the cells
// are the place with nothing focused), in the order F6 visits them.
const toolkit::Id kTaskPaneRegion = toolkit::Id::make("task pane focus region");
const toolkit::Id kPivotPaneRegion = toolkit::Id::make("pivot pane focus region");
const toolkit::Id kBarsRegion = toolkit::Id::make("status and sheet tab bars focus region");

// F6 and Shift+F6 move the keyboard from the cells to an open task pane
// (the pivot pane next), the ribbon's current tab, the sheet tabs and status
// bar, and round to the cells again; each region's first control takes the
// focus, drawn. Not over a dialog, a message, a menu or the File view, nor
// while a cell or a text box is being edited (the edit keeps the keys).
void cycle_window_regions(SpreadsheetUi& ui, toolkit::Context& ctx) {
    const toolkit::InputState& input = ctx.input();
    if (!input.key_pressed(toolkit::Key::F6) || input.modifiers().ctrl || input.modifiers().alt) return;
    if (ui.file_view || ui.dialog || ui.message_box || ctx.memory().any_popup_open() || ui.cell_edit || ui.text_box_edit)
        return;
    const toolkit::Id cycle[] = {kTaskPaneRegion, kPivotPaneRegion, ribbon_focus_region(), kBarsRegion};
    (void)ctx.cycle_focus_regions(cycle, input.modifiers().shift);
}

// The window's body until the grid arrives: the open workbooks, the active
// one's sheets, the notice bar and the status line.
void show_workbook_view(SpreadsheetUi& ui, toolkit::Context& ctx) {
    const UiPalette p = ui_palette(ctx);
    using toolkit::Frame;
    using toolkit::Margin;
    // Show Formulas paints a formula as the formula bar shows it, in the
    // page layout view too.
    ui.grid.formula_text = [&ui](const Workbook& workbook, std::uint32_t sheet, std::string_view stored) {
        return formula_text_for_editing(stored, ui.ui_state.language == UiLanguage::Es, workbook, sheet);
    };
    // The title bar, then the ribbon (the compact one in data-sheet mode).
    // These bars and the sheet tabs are toolbars: a click on one of their
    // buttons leaves the keys with the sheet.
    {
        const toolkit::ToolbarScope toolbar(ctx);
        if (ui.title_bar_shown) title_bar(ui, ctx);
        ribbon_tabs(ui, ctx);
    }
    show_notice_bar(ui, ctx);
    {
        const toolkit::ToolbarScope toolbar(ctx);
        const toolkit::FocusRegion region(ctx, kBarsRegion);
        // The status bar lies below the tab bar: it is placed first.
        if (ui.ui_state.statusBar) show_status_bar(ui, ctx);
        else ui.bars_shown.status.clear();
        if (!ui.data_sheet || is_data_sheet_command("sheet.activate")) show_sheet_tab_bar(ui, ctx);
    }
    // An edit held in the formula bar (on the pages, which have no in-cell
    // editor, or of a cell of another sheet) shows the bar while it lasts,
    // hidden or not: without it the edit would take no keys, not even Escape.
    if (ui.engine.prefs.formulaBar || (ui.cell_edit && ui.cell_edit->in_formula_bar)) show_formula_bar(ui, ctx);
    {
        const toolkit::FocusRegion region(ctx, kPivotPaneRegion);
        show_pivot_fields_pane(ui, ctx);
    }
    {
        const toolkit::FocusRegion region(ctx, kTaskPaneRegion);
        show_task_pane(ui, ctx);
    }
    toolkit::CentralPanel().frame(Frame::none().with_fill(p.paper)).show(ctx, [&](toolkit::Ui& body) {
        // The page layout view shows the sheet as its printed pages; the
        // grid's keys and cell editor wait for the normal view.
        if (const Sheet* sheet = shown_sheet(ui); sheet && sheet->view == SheetView::PageLayout) {
            show_page_view(ui, body);
            // The grid's keys move the selection; typing edits the cell in
            // the formula bar (the pages have no in-cell editor), and so
            // does an edit begun elsewhere (AutoSum's formula, one begun in
            // the normal view), which would otherwise take no keys. Not
            // while a header or footer is edited.
            const auto to_formula_bar = [&] {
                if (ui.cell_edit && !ui.cell_edit->in_formula_bar) {
                    ui.cell_edit->in_formula_bar = true;
                    ui.cell_edit->focus_request = true;
                }
            };
            to_formula_bar();
            if (ui.page_view.edit) return;
            handle_grid_keys(ui, ctx);
            to_formula_bar();
            return;
        }
        if (ui.page_view.edit) commit_header_footer_edit(ui);
        ui.page_view.view_rect.reset();
        ui.page_view.margin_drag.reset();
        if (ui.scroll_to_active_cell) {
            ui.grid.reveal_active_cell = true;
            ui.grid.reveal_moving_corner = ui.scroll_to_moving_corner;
        }
        ui.scroll_to_active_cell = false;
        ui.scroll_to_moving_corner = false;
        ui.grid.animations = ui.ui_state.animations && ctx.style().animations && !ui.control_busy;
        // While a formula invites a reference, a click on a cell points at
        // it instead of selecting it; a double click edits the cell.
        ui.grid.cell_click = [&ui](CellRef cell, int count, toolkit::Modifiers) {
            if (point_at_cell(ui, cell)) return true;
            if (ui.cell_edit && !commit_cell_edit(ui, 0, 0)) return true;
            if (count >= 2) {
                (void)execute_ui_command(ui, "selection.set", Json{{"cell", cell_ref_to_a1(cell)}});
                if (begin_cell_edit(ui, std::nullopt, false)) put_cursor_at_end(ui);
                return true;
            }
            return false;
        };
        // A drag that starts on a cell while the formula invites a
        // reference points at the range it covers.
        ui.grid.cell_drag = [&ui](CellRef cell, bool started) {
            if (started) return point_at_cell(ui, cell);
            return extend_pointed_reference(ui, cell);
        };
        ui.grid.header_click = [&ui](const RangeRef& lines) { return insert_header_reference(ui, lines); };
        // A drag from a cell extends the selection as Shift with a key does
        // (it scrolls by itself: no reveal of the active cell).
        ui.grid.extend_selection = [&ui](CellRef target) { extend_selection_to(ui, target, false); };
        // The open edit's references are outlined on the cells, and the
        // fill handle hides while an editor is open.
        ui.grid.cell_editor_open = ui.cell_edit.has_value();
        ui.grid.formula_references = grid_formula_references(ui);
        ui.grid.freeze_allowed = !ui.data_sheet || is_data_sheet_command("view.freezePanes");
        ui.grid.translate_tip = [&ui](std::string_view key) { return std::string(translate(ui.ui_state.language, key)); };
        // An object's move or resize runs on the command road (one undo
        // step); a text box being edited shows its text in the editor.
        text_box_editor_keys(ui, ctx);
        ui.grid.run_command = [&ui](std::string_view id, Json args) { run_ui_command(ui, id, std::move(args)); };
        ui.grid.execute_command = [&ui](std::string_view id, Json args) { (void)execute_ui_command(ui, id, std::move(args)); };
        ui.grid.editing_text_box = ui.text_box_edit ? std::optional<std::uint32_t>(ui.text_box_edit->shape) : std::nullopt;
        // The selected object as the window holds it (keys and commands
        // change it too), its kind taken from the sheet; back after the grid.
        if (!ui.selected_object) ui.grid.selected_object.reset();
        else if (!ui.grid.selected_object || ui.grid.selected_object->id != *ui.selected_object)
            if (const OpenWorkbook* doc = ui.engine.active_document(); doc && doc->workbook && doc->workbook->active_sheet < doc->workbook->sheets.size())
                ui.grid.selected_object = find_sheet_object(*doc->workbook->sheets[doc->workbook->active_sheet], *ui.selected_object);
        show_sheet_grid(body, ui.grid, ui.engine, sheet_scroll_entry(ui), p, ui.now_ms, &ui.cell_decoration);
        ui.selected_object = ui.grid.selected_object ? std::optional<std::uint32_t>(ui.grid.selected_object->id) : std::nullopt;
        run_grid_commands(ui, ctx);
        if (const auto shape = ui.grid.text_box_request) {
            ui.grid.text_box_request.reset();
            (void)begin_text_box_edit(ui, *shape);
        }
        if (auto link = std::move(ui.grid.link_request)) {
            ui.grid.link_request.reset();
            open_hyperlink(ui, *link);
        }
        if (ui.grid.format_chart_request) {
            ui.grid.format_chart_request = false;
            ui.task_pane = "formatChart";
        }
        text_box_editor(ui, body);
        ui.grid_ms = ui.grid.grid_ms;
        const bool editing_before = ui.cell_edit.has_value();
        handle_grid_keys(ui, ctx);
        // A press that opened the editor is not typed into it a second time.
        if (!editing_before && ui.cell_edit)
            std::erase_if(ctx.input_mut().events_mut(), [](const toolkit::Event& e) {
                return std::holds_alternative<toolkit::KeyEvent>(e) || std::holds_alternative<toolkit::TextEvent>(e);
            });
        show_cell_editor(ui, body);
    });
    show_grid_popups(ui, ctx);
}

}  // namespace

float interface_zoom(std::uint16_t scale) {
    return static_cast<float>(std::clamp<int>(scale, 75, 200)) / 100.0f;
}

UiFonts build_ui_fonts(const SpreadsheetUi& ui) {
    UiFonts built;
    built.families = build_font_set(ui.ui_state.language, *ui.font_source);
    if (auto fonts = toolkit::FontSet::create(built.families)) built.fonts = std::move(*fonts);
    else log_warn(kUiLogTarget, "fonts: " + fonts.error().message);
    return built;
}

void install_ui_fonts(SpreadsheetUi& ui, toolkit::Context& ctx, const UiFonts* built) {
    UiFonts made;
    if (!built) {
        made = build_ui_fonts(ui);
        built = &made;
    }
    if (built->fonts) ctx.set_fonts(built->fonts);
    // The engine measures cell text (column autofit, the row fit) in the
    // same faces, through a set of its own (a font set belongs to one
    // thread), made when it first measures.
    hand_cell_text_fonts_to_engine(built->families, "cell", cell_font_family);
    apply_ui_visuals(ctx, ui.ui_state.dark);
}

void start_desktop_theme_watcher(SpreadsheetUi& ui, platform::DesktopThemeSource& source) {
    ui.theme_watcher.reset();
    ui.theme_watcher = spawn_theme_watcher_thread(source);
}

void update_spreadsheet_ui(SpreadsheetUi& ui, toolkit::Context& ctx) {
    ui.ui_state.keytip_target.reset();
    // An open's recalculation that has ended replaces the workbook shown
    // with its cached values; the frame paints what changed.
    // An open that showed its first screen ends once its whole read has:
    // the whole workbook is put in, and the open's answer given.
    if (ui.engine.settle_open_recalcs(false)) ctx.request_repaint();
    // A save that waited for the calculation is carried out once it has
    // ended (the worker's end asks for this frame; a slow look besides).
    if (ui.output_wait) {
        advance_output_wait(ui);
        ctx.request_repaint_after(ui.output_wait ? 0.25 : 0.0);
    }
    finish_pending_opens(ui);
    if (ui.fonts_non_japanese && *ui.fonts_non_japanese != !is_japanese(ui)) {
        ui.fonts_ready = false;
        ui.fonts_installed = false;
    }
    if (!ui.fonts_ready) {
        if (!ui.fonts_installed) {
            install_ui_fonts(ui, ctx);
            ui.fonts_installed = true;
            ui.fonts_non_japanese = !is_japanese(ui);
            ctx.request_repaint();
        } else {
            ui.fonts_ready = true;
        }
    }
    choose_theme(ui, ctx);
    const float zoom = interface_zoom(ui.ui_state.interfaceScale);
    if (std::abs(ctx.zoom_factor() - zoom) > 0.001) {
        ctx.set_zoom_factor(zoom);
        ctx.request_repaint();
    }
    // An open cell edit is committed when the window loses the focus (the
    // other editors keep their text open until the user comes back).
    if (ui.cell_edit && ui.window_focused && !ctx.input().focused()) (void)commit_cell_edit(ui, 0, 0);
    ui.window_focused = ctx.input().focused();
    if (ui.drain_control_requests) ui.drain_control_requests(ui, ctx);
    if (ui.engine.active >= ui.engine.workbooks.size()) {
        ui.engine.new_untitled_workbook();
    }
}

std::optional<std::string> wanted_window_title(const SpreadsheetUi& ui) {
    if (ui.host_window_title) return ui.host_window_title;
    const OpenWorkbook* doc = ui.engine.active_document();
    if (!doc) return std::nullopt;
    std::string title = document_title(*doc);
    // The marks after the title are in the window's language.
    const auto mark = [&](std::string_view key) {
        title += " \xE2\x80\x94 ";
        title += translate(ui.ui_state.language, key);
    };
    if (doc->modified() && !ui.data_sheet) mark("Window title|Edited");
    if (doc->reading_whole()) mark("Window title|Opening\xE2\x80\xA6");
    return title;
}

void show_spreadsheet_ui(SpreadsheetUi& ui, toolkit::Context& ctx) {
    if (!ui.fonts_ready) {
        ctx.request_repaint();
        return;
    }
    const double t0 = ui.now_ms();
    ui.screen_rect = ctx.screen_rect();
    // Ctrl+S, Ctrl+Shift+S and Ctrl+P while a text is being edited, which
    // its field would swallow: the save or the Print page comes once the
    // frame's typing is in, the edit written first (a refused one goes on).
    // Not over a dialog or the message box, nor in the data sheet, which
    // saves nothing itself.
    std::optional<std::string> save;
    if (!ui.data_sheet && !ui.dialog && !ui.message_box && !ui.file_view && edit_in_progress(ui))
        save = take_file_chord(ctx);
    remember_ui_language(ctx, ui.ui_state.language);
    if (!ui.file_view_enabled) ui.file_view.reset();
    poll_print_job(ui, ctx);
    // Key tips read the keys before any widget; a modal view or a focused
    // field keeps them off.
    // A focused text field keeps the letters from key tips (a focused button does not).
    const bool key_tips_enabled = !ui.dialog && !ui.message_box && !ui.cell_edit && !toolkit::text_edit_has_focus(ctx);
    for (const KeyTipAction& action : process_key_tip_input(ui.key_tips, ctx, key_tips_enabled))
        carry_out_key_tip(ui, ctx, action);
    cycle_window_regions(ui, ctx);
    // The message box first: it takes the keys of the frame while it shows;
    // then a save's wait for the calculation, which takes them likewise.
    show_message_box(ui, ctx);
    show_output_wait(ui, ctx);
    // Every road into the File view writes an edit still open first, as its
    // pages save, print and close the workbook (a refused one keeps the
    // sheet shown, its message over it).
    if (ui.file_view && edit_in_progress(ui) && !commit_edits_in_progress(ui)) ui.file_view.reset();
    if (ui.file_view) {
        // The File view takes the window below the title bar.
        if (ui.title_bar_shown) title_bar(ui, ctx);
        show_file_view(ui, ctx);
    } else {
        show_workbook_view(ui, ctx);
    }
    // What this frame's commands asked the window for, once: a dialog they
    // open shows in this frame.
    process_pending_ui_requests(ui);
    apply_dialog(ui, ctx);
    // What the dialogs' commands asked for waits for the next frame.
    if (!ui.engine.ui_requests.empty()) ctx.request_repaint();
    show_toast(ui, ctx);
    // While the cells have the keys, Tab and Shift+Tab with nothing focused
    // move the cell cursor only: no walk of the focus through the ribbon and
    // the bars (they are reached by key tips). A dialog, the File view or an
    // open menu keeps the walk over its widgets.
    ctx.set_unfocused_tab_to_app(!ui.file_view && !ui.dialog && !ui.message_box && !ctx.memory().any_popup_open());
    if (save && commit_edits_in_progress(ui)) run_ui_command(ui, *save, Json::object());
    if (ui.finish_control_frame) ui.finish_control_frame(ui, ctx);

    const double now = ui.now_ms();
    ui.frame_ms = now - t0;
    if (ui.last_frame_end > 0) {
        const double dt = now - ui.last_frame_end;
        if (dt > 0) ui.fps = 100.0 / dt + 0.9 * ui.fps;
    }
    ui.last_frame_end = now;

    // AutoSave: a changed workbook with an .xlsx path, at most every 2 s;
    // not while a text box is edited (a save writes the edit first, which
    // would end it under the user's typing), nor while the book's first
    // calculation runs (a save waits for it: the window would stop
    // answering; the first tick after it has ended saves), and never once
    // the program is asked to stop: a calculation that stop cut short holds
    // #CALC! where the file has values.
    if (ui.autosave && !ui.text_box_edit && now - ui.last_autosave_at > 2000 && !program_stop_requested()) {
        const OpenWorkbook* doc = ui.engine.active_document();
        if (doc && doc->modified() && !doc->values_unsettled() && doc->path && doc->path->size() >= 5 &&
            doc->path->ends_with(".xlsx")) {
            ui.last_autosave_at = now;
            (void)execute_ui_command(ui, "file.save", Json::object());
        }
    }
    if (const auto title = wanted_window_title(ui); title && title != ui.window_title) {
        toolkit::ViewportCommand c;
        c.kind = toolkit::ViewportCommand::Kind::Title;
        c.title = *title;
        ctx.send_viewport_cmd(c);
        ui.window_title = title;
    }
}

bool window_may_close(SpreadsheetUi& ui) {
    if (ui.data_sheet || ui.force_close) return true;
    // The prompt, or the file dialog its Save opened for a new book, still open.
    if (ui.dialog && (ui.dialog->kind == "saveChanges" || ui.dialog->kind == "fileChooser")) return false;
    // A save waiting for the book's calculation: the close goes on once it
    // has written (or ends with it, when it fails or is given up).
    if (ui.output_wait) return false;
    // A modal dialog waits for its own answer: the window stays, and what
    // was typed into it with it (the start page holds nothing typed).
    if (ui.dialog && ui.dialog->kind != "start") {
        ui.closing_window = false;
        return false;
    }
    // An edit still open is written first: what was typed makes its book
    // changed, so the prompt asks about it. A refused one keeps the window,
    // its message shown.
    if (!commit_edits_in_progress(ui)) {
        ui.closing_window = false;
        return false;
    }
    for (std::size_t i = 0; i < ui.engine.workbooks.size(); ++i) {
        const OpenWorkbook& doc = ui.engine.workbooks[i];
        if (!doc.modified()) continue;
        ui.engine.active = i;
        ui.file_view.reset();
        ui.closing_window = true;
        open_dialog(ui, "saveChanges", Json{{"title", document_title(doc)}});
        return false;
    }
    return true;
}

void pop_event_batch_into(SpreadsheetUi& ui, std::vector<toolkit::Event>& events) {
    ui.input_in_frame = !ui.injected_input.empty();
    ui.input_before_message_box = ui.input_in_frame && ui.batches_before_message_box > 0;
    if (ui.input_before_message_box) --ui.batches_before_message_box;
    if (ui.injected_input.empty()) return;
    std::vector<toolkit::Event> batch = std::move(ui.injected_input.front());
    ui.injected_input.pop_front();
    events.insert(events.end(), std::make_move_iterator(batch.begin()), std::make_move_iterator(batch.end()));
}

}  // namespace kg::sheet::ui
