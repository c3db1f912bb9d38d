#include "components/ui-desktop/keys/grid_keys.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "base/numbers.h"
#include "base/utf8.h"
#include "components/core/cell_ref.h"
#include "components/engine/lib/execute.h"
#include "components/model/workbook/charts.h"
#include "components/model/workbook/drawings.h"
#include "components/model/workbook/sheet_access.h"
#include "components/engine/cmd/insert/links/link_targets.h"
#include "components/ui-desktop/commands/ui_commands.h"
#include "components/ui-desktop/editing/cell_editing.h"
#include "components/ui-desktop/editing/clipboard.h"
#include "components/ui-desktop/keys/key_map.h"
#include "toolkit/core/text_edit.h"

namespace kg::sheet::ui {

namespace {

using toolkit::Key;

bool has_control_character(std::string_view text) {
    for (const char32_t c : decode_utf8(text))
        if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) return true;
    return false;
}

const Sheet* active_sheet_of(const SpreadsheetUi& ui) {
    const OpenWorkbook* doc = ui.engine.active_document();
    if (!doc || !doc->workbook || doc->workbook->active_sheet >= doc->workbook->sheets.size()) return nullptr;
    return doc->workbook->sheets[doc->workbook->active_sheet].get();
}

void move_selection(SpreadsheetUi& ui, std::int64_t dr, std::int64_t dc, const toolkit::Modifiers& m) {
    (void)execute_ui_command(ui, "selection.move",
                                     Json{{"dc", dc}, {"dr", dr}, {"extend", m.shift}, {"jump", m.ctrl || m.command}});
    ui.scroll_to_active_cell = true;
    ui.scroll_to_moving_corner = m.shift;
}

void select_cell(SpreadsheetUi& ui, CellRef cell) {
    (void)execute_ui_command(ui, "selection.set", Json{{"cell", cell_ref_to_a1(cell)}});
    ui.scroll_to_active_cell = true;
}

// Whether the keyboard focus, drawn (moved there by the keys), is on a
// control other than the cells, or was as the frame began.
bool keys_on_other_control(const toolkit::Context& ctx) {
    if (!ctx.focus_visible()) return false;
    const auto other = [&](const std::optional<toolkit::Id>& id) {
        if (!id) return false;
        for (const toolkit::WidgetRecord& r : ctx.previous_widgets())
            if (r.id == *id) return !(r.info && r.info->type == toolkit::WidgetType::Grid);
        return false;
    };
    return other(ctx.memory().focused) || other(ctx.focus_at_frame_start());
}

// A pressed key: a shortcut of the key map (true), else the table of keys
// the key map leaves (false).
bool handle_key(SpreadsheetUi& ui, toolkit::Context& ctx, const toolkit::KeyEvent& k) {
    const toolkit::Modifiers& m = k.modifiers;
    const bool command = m.ctrl || m.command;
    if (run_keyboard_shortcut(ui, ctx, k.key, k.physical_key, m)) return true;
    const Sheet* sheet = active_sheet_of(ui);
    const OpenWorkbook* doc = ui.engine.active_document();
    const CellRef active = doc ? doc->selection.active_cell : CellRef{};
    const bool rtl = sheet && sheet->right_to_left;
    const auto fallback = [&] {
        if (command) run_grid_shortcut_action(ui, k.key, m);
    };
    switch (k.key) {
        case Key::ArrowDown: move_selection(ui, 1, 0, m); break;
        case Key::ArrowUp: move_selection(ui, -1, 0, m); break;
        case Key::ArrowRight: move_selection(ui, 0, rtl ? -1 : 1, m); break;
        case Key::ArrowLeft: move_selection(ui, 0, rtl ? 1 : -1, m); break;
        case Key::Tab: move_after_enter(ui, 0, m.shift ? -1 : 1); break;
        case Key::Enter:
            if (m.alt || m.ctrl) {
                (void)begin_cell_edit(ui, std::nullopt, false);
            } else if (m.shift || m.command) {
                move_after_enter(ui, m.shift ? -1 : 1, 0);
            } else if (ui.copy_marker) {
                // The copied cells go to the selection, not under a selected chart.
                if (sheet_object_selected(ui)) break;
                run_ui_command(ui, "edit.paste", Json::object());
                ui.copy_marker.reset();
                ui.scroll_to_active_cell = true;
            } else {
                move_after_enter(ui, 1, 0);
            }
            break;
        case Key::Escape: ui.copy_marker.reset(); break;
        case Key::Space:
            if (m.shift || command) fallback();
            else if (active_cell_is_checkbox(ui)) run_ui_command(ui, "cell.toggleCheckbox", Json::object());
            break;
        case Key::Delete:
            if (!delete_selected_object(ui)) run_ui_command(ui, "edit.clearContents", Json::object());
            break;
        case Key::Backspace: {
            if (delete_selected_object(ui)) break;
            run_ui_command(ui, "edit.clearContents", Json::object());
            const OpenWorkbook* d = ui.engine.active_document();
            if (d && d->selection.ranges.size() <= 1 &&
                (d->selection.ranges.empty() || d->selection.ranges[0].start == d->selection.ranges[0].end))
                (void)begin_cell_edit(ui, std::string(), false);
            break;
        }
        case Key::Home:
            if (command) {
                const std::uint32_t fr = sheet && sheet->freeze ? sheet->freeze->first : 0;
                const std::uint32_t fc = sheet && sheet->freeze ? sheet->freeze->second : 0;
                select_cell(ui, CellRef{fr, fc});
            } else {
                select_cell(ui, CellRef{active.row, 0});
            }
            break;
        case Key::End:
            if (command) {
                CellRef last{0, 0};
                if (sheet)
                    if (const auto used = sheet_used_range(*sheet)) last = used->end;
                select_cell(ui, last);
            }
            break;
        case Key::PageUp:
        case Key::PageDown: {
            if (command) {
                run_ui_command(ui, k.key == Key::PageUp ? "sheet.previous" : "sheet.next", Json::object());
                break;
            }
            const std::int64_t n = ui.grid.last_layout && sheet ? page_rows(*ui.grid.last_layout, sheet->default_row_height) : 1;
            move_selection(ui, k.key == Key::PageUp ? -n : n, 0, m);
            break;
        }
        case Key::F2: (void)begin_cell_edit(ui, std::nullopt, false); break;
        case Key::F4:
            if (command) run_grid_shortcut_action(ui, k.key, m);
            break;
        case Key::F8:
            if (m.alt) open_dialog(ui, "macros", Json::object());
            else fallback();
            break;
        case Key::F9: run_ui_command(ui, "formulas.calculateNow", Json::object()); break;
        default: fallback(); break;
    }
    return false;
}

// A clipboard chord: Ctrl+C, Ctrl+X, Ctrl+V (no Alt, no Shift) or the
// keyboard's own keys.
std::optional<int> clipboard_chord(const toolkit::KeyEvent& k) {
    const bool ctrl_only = (k.modifiers.ctrl || k.modifiers.command) && !k.modifiers.alt && !k.modifiers.shift;
    if (k.key == Key::Copy || (ctrl_only && k.key == Key::C)) return 0;
    if (k.key == Key::Cut || (ctrl_only && k.key == Key::X)) return 1;
    if (k.key == Key::Paste || (ctrl_only && k.key == Key::V)) return 2;
    return std::nullopt;
}

// Copy, cut or paste for the clipboard's chords; false for another key.
bool run_clipboard_chord(SpreadsheetUi& ui, toolkit::Context& ctx, const toolkit::KeyEvent& k) {
    const auto clip = clipboard_chord(k);
    if (!clip) return false;
    if (*clip == 0) copy_selection_to_clipboard(ui, ctx, "edit.copy");
    else if (*clip == 1) copy_selection_to_clipboard(ui, ctx, "edit.cut");
    else paste_internal_or_clipboard(ui);
    return true;
}

// The presses of Ctrl (or Command) with a letter, Alt not held, carried out
// as the cells would: the clipboard's chords, then the key map's.
void run_letter_chords(SpreadsheetUi& ui, toolkit::Context& ctx) {
    const std::vector<toolkit::Event> events = ctx.input().events();
    for (const toolkit::Event& e : events) {
        if (ui.cell_edit || ui.dialog || ui.message_box) break;
        const auto* k = std::get_if<toolkit::KeyEvent>(&e);
        if (!k || !k->pressed || k->modifiers.alt || !(k->modifiers.ctrl || k->modifiers.command)) continue;
        if (k->key < Key::A || k->key > Key::Z) continue;
        if (!run_clipboard_chord(ui, ctx, *k)) ui.shortcut_text_pending = handle_key(ui, ctx, *k);
        ctx.request_repaint();
    }
}

}  // namespace

bool active_cell_is_checkbox(const SpreadsheetUi& ui) {
    const OpenWorkbook* doc = ui.engine.active_document();
    const Sheet* sheet = active_sheet_of(ui);
    if (!sheet) return false;
    const CellRef a = doc->selection.active_cell;
    return doc->workbook->styles.get(effective_style_id(*sheet, a.row, a.col)).number_format() == "checkbox";
}

void open_hyperlink(SpreadsheetUi& ui, std::string_view target) {
    // An outside address is opened only once the user agrees: the dialog's
    // OK runs link.open. A place in the workbook, or a refusal, is the
    // command's at once.
    if (const LinkTarget checked = check_link_target(target); checked.kind == LinkTarget::Kind::Outside) {
        open_dialog(ui, "openLink", Json{{"url", checked.text}});
        return;
    }
    const auto followed = execute_command_text_error(ui.engine, "link.open", Json{{"url", std::string(target)}});
    if (!followed.ok()) {
        ui.message_box = {"Hyperlink", followed.error()};
        return;
    }
    ui.scroll_to_active_cell = true;
}

bool delete_selected_object(SpreadsheetUi& ui) {
    const Sheet* sheet = active_sheet_of(ui);
    if (!sheet || !ui.selected_object) return false;
    const std::uint32_t id = *ui.selected_object;
    const auto holds = [id](const auto& list) {
        return std::any_of(list.begin(), list.end(), [id](const auto& o) { return o.id == id; });
    };
    const char* kind = holds(sheet->charts)   ? "chart"
                       : holds(sheet->images) ? "image"
                       : holds(sheet->shapes) ? "shape"
                       : holds(sheet->slicers) ? "slicer"
                                              : nullptr;
    if (!kind) return false;
    ui.selected_object.reset();
    run_ui_command(ui, "object.delete", Json{{"id", id}, {"kind", kind}});
    return true;
}

std::int64_t page_rows(const GridLayout& layout, float default_row_height) {
    const double rows = std::floor(layout.cell_area.height / layout.scale / default_row_height);
    return std::max<std::int64_t>(1, saturating_cast<std::int64_t>(rows));
}

void handle_grid_keys(SpreadsheetUi& ui, toolkit::Context& ctx) {
    if (ui.cell_edit || ui.dialog || ui.message_box) return;
    if (ui.grid.popup_request || ui.text_box_edit) return;  // the grid's pop-up or the text box has the keys
    toolkit::Memory& memory = ctx.memory();
    // An open menu, list or palette has the keys: arrows walk its entries,
    // typing is not typed into the cell behind it.
    if (memory.any_popup_open()) return;
    // A control that the keyboard moved to (F6, then Tab; Tab from the name
    // box along the title bar, the tab row and the formula bar) or left in
    // this frame has the keys, unless it is the cells: Tab walks the
    // controls, typing starts no cell edit, and neither moves the active
    // cell. A click on a pane's button leaves them here. The window's
    // Ctrl chords on a letter (undo, redo, the clipboard, bold) are no
    // control's keys: they still run, on the cells as they are.
    if (keys_on_other_control(ctx)) {
        // A text field's own Ctrl chords (select all, copy, undo of its
        // typing) are its own: only a button, box or list lets them through.
        const bool text_field = toolkit::text_edit_has_focus(ctx) ||
                                ctx.memory().focused == std::optional<toolkit::Id>(toolkit::Id::make(kNameBoxId)) ||
                                ui.tab_rename;
        if (!text_field) run_letter_chords(ui, ctx);
        return;
    }
    const toolkit::Id editor = toolkit::Id::make(kCellEditorId), bar = toolkit::Id::make(kFormulaBarId);
    if (memory.focused && (*memory.focused == editor || *memory.focused == bar)) memory.focused.reset();
    // The name box, or any other text field (a ribbon or pane field, drawn
    // before the grid: its Enter may already have let the focus go), has the keys.
    if (memory.focused && *memory.focused == toolkit::Id::make(kNameBoxId)) return;
    if (toolkit::text_edit_has_focus(ctx, {editor, bar})) return;
    if (ui.tab_rename) return;  // so has a sheet tab being renamed
    // The pen over the cells draws: the grid takes no keys meanwhile.
    if (ui.engine.ink_tool == "pen" && ui.grid.last_layout)
        if (const auto pos = ctx.input().hover_pos()) {
            const toolkit::Point at{ui.grid.mirror_sum ? *ui.grid.mirror_sum - pos->x : pos->x, pos->y};
            if (point_in_cells_area(*ui.grid.last_layout, at)) return;
        }

    // Ctrl (without Alt) or Shift+Space in this frame: its text is no typing.
    bool text_guard = false;
    for (const toolkit::Event& e : ctx.input().events())
        if (const auto* k = std::get_if<toolkit::KeyEvent>(&e); k && k->pressed && !k->modifiers.alt &&
                                                                (k->modifiers.ctrl || k->modifiers.command ||
                                                                 (k->key == Key::Space && k->modifiers.shift)))
            text_guard = true;

    const std::vector<toolkit::Event> events = ctx.input().events();
    bool handled = false;
    for (const toolkit::Event& e : events) {
        if (ui.cell_edit || ui.dialog || ui.message_box) break;
        if (const auto* t = std::get_if<toolkit::TextEvent>(&e)) {
            // The character of a shortcut's key (Alt+= gives "=") comes
            // after its press, in this frame or a later one: it is no typing.
            if (std::exchange(ui.shortcut_text_pending, false)) continue;
            if (text_guard || t->text.empty() || has_control_character(t->text)) continue;
            if (begin_cell_edit(ui, t->text, false)) put_cursor_at_end(ui);
            handled = true;
            break;
        }
        // An input method composing over the grid starts the cell's edit as
        // typing does, so what it composes shows in the cell before it is
        // committed; the composition is handed on to the editor.
        if (const auto* c = std::get_if<toolkit::CompositionEvent>(&e)) {
            if (text_guard || c->text.empty()) continue;
            if (begin_cell_edit(ui, std::string(), false)) ui.cell_edit->composition = std::pair{c->text, c->cursor};
            handled = true;
            break;
        }
        const auto* k = std::get_if<toolkit::KeyEvent>(&e);
        if (!k) continue;
        // Any other key, or the key let go, and no character of it follows.
        ui.shortcut_text_pending = false;
        if (!k->pressed) continue;
        handled = true;
        if (run_clipboard_chord(ui, ctx, *k)) continue;
        ui.shortcut_text_pending = handle_key(ui, ctx, *k);
    }
    if (handled) ctx.request_repaint();
}

}  // namespace kg::sheet::ui
