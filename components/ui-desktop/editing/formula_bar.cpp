#include "components/ui-desktop/editing/formula_bar.h"

#include <algorithm>

#include "base/utf8.h"
#include "components/core/cell_ref.h"
#include "components/model/formula/printer.h"
#include "components/model/workbook/cell_text_limit.h"
#include "components/model/workbook/sheet_access.h"
#include "components/ui-desktop/commands/ui_commands.h"
#include "components/ui-desktop/editing/cell_editing.h"
#include "components/ui-desktop/editing/formula_localization.h"
#include "components/ui-desktop/grid/cell_fonts.h"
#include "components/ui-desktop/grid/grid_view.h"
#include "components/ui-desktop/editing/editor_ids.h"
#include "components/ui-desktop/language/translate.h"
#include "components/ui-desktop/theme/ui_palette.h"
#include "toolkit/core/containers.h"
#include "toolkit/core/popups.h"
#include "toolkit/core/text_edit.h"

namespace kg::sheet::ui {

namespace {

using toolkit::Key;

// Takes a press of the key with exactly these modifiers (Shift optional
// when `any_shift`) out of the frame's events.
bool take_key(toolkit::Context& ctx, Key key, bool alt, bool ctrl, bool shift, bool any_shift = false) {
    auto& events = ctx.input_mut().events_mut();
    for (auto it = events.begin(); it != events.end(); ++it) {
        const auto* k = std::get_if<toolkit::KeyEvent>(&*it);
        if (!k || !k->pressed || k->key != key) continue;
        const toolkit::Modifiers& m = k->modifiers;
        if (m.alt != alt || (m.ctrl || m.command) != ctrl || (!any_shift && m.shift != shift)) continue;
        events.erase(it);
        return true;
    }
    return false;
}

std::optional<toolkit::KeyEvent> arrow_press(const toolkit::Context& ctx) {
    for (const toolkit::Event& e : ctx.input().events())
        if (const auto* k = std::get_if<toolkit::KeyEvent>(&e); k && k->pressed && !k->modifiers.alt && !k->modifiers.ctrl &&
                                                                 (k->key == Key::ArrowUp || k->key == Key::ArrowDown ||
                                                                  k->key == Key::ArrowLeft || k->key == Key::ArrowRight))
            return *k;
    return std::nullopt;
}

void drop_key(toolkit::Context& ctx, Key key) {
    std::erase_if(ctx.input_mut().events_mut(), [&](const toolkit::Event& e) {
        const auto* k = std::get_if<toolkit::KeyEvent>(&e);
        return k && k->key == key;
    });
}

const Sheet* edited_sheet(const SpreadsheetUi& ui, const CellEditState& edit) {
    const OpenWorkbook* doc = ui.engine.active_document();
    if (!doc || !doc->workbook || edit.sheet >= doc->workbook->sheets.size()) return nullptr;
    return doc->workbook->sheets[edit.sheet].get();
}

// The next "$" form of one cell reference ("A1" -> "$A$1" -> "A$1" -> "$A1").
std::string next_dollar_form(std::string_view part) {
    const std::size_t bang = part.rfind('!');
    const std::string prefix(bang == std::string_view::npos ? std::string_view() : part.substr(0, bang + 1));
    std::string_view ref = bang == std::string_view::npos ? part : part.substr(bang + 1);
    const bool col_abs = ref.starts_with('$');
    std::string letters, digits;
    bool row_abs = false;
    for (const char c : ref) {
        if (c == '$') {
            if (!letters.empty()) row_abs = true;
            continue;
        }
        if (c >= '0' && c <= '9') digits += c;
        else letters += c;
    }
    bool nc, nr;
    if (!col_abs && !row_abs) nc = nr = true;
    else if (col_abs && row_abs) { nc = false; nr = true; }
    else if (row_abs) { nc = true; nr = false; }
    else nc = nr = false;
    return prefix + (nc ? "$" : "") + letters + (nr ? "$" : "") + digits;
}

// The function-name list for the word before the cursor, each name in the
// edit's formula form.
void refresh_candidates(const SpreadsheetUi& ui, CellEditState& edit) {
    std::vector<std::string> names;
    const OpenWorkbook* doc = ui.engine.active_document();
    for (const std::string& n : function_names())
        names.push_back(doc && doc->workbook ? localized_function_name(n, edit.spanish, *doc->workbook, edit.sheet) : n);
    update_function_candidates(edit, names);
}

// The status bar's word for the edit's text as it now stands: Point where
// the character before the cursor invites a reference, else Enter or Edit
// by how the edit began.
EditMode edit_mode_of(const CellEditState& edit) {
    return cell_editor_accepts_reference(edit) ? EditMode::Point : edit.enter_mode ? EditMode::Enter : EditMode::Edit;
}

}  // namespace

bool toggle_reference_at_cursor(CellEditState& edit) {
    const std::size_t p = cell_editor_cursor_offset(edit);
    for (const ReferenceSpan& span : formula_references(edit.text)) {
        if (p < span.start || p > span.end) continue;
        const std::string_view ref = std::string_view(edit.text).substr(span.start, span.end - span.start);
        std::string replaced;
        std::size_t from = 0;
        // Both ends of a range change; a sheet prefix stays with its end.
        while (true) {
            const std::size_t colon = ref.find(':', from);
            replaced += next_dollar_form(ref.substr(from, colon == std::string_view::npos ? std::string_view::npos : colon - from));
            if (colon == std::string_view::npos) break;
            replaced += ':';
            from = colon + 1;
        }
        const std::string head = edit.text.substr(0, span.start) + replaced;
        edit.text = head + edit.text.substr(span.end);
        edit.cursor = count_scalars(head);
        edit.inserted_reference = false;
        edit.focus_request = edit.cursor_changed = true;
        edit.fresh = false;
        return true;
    }
    return false;
}

void insert_reference_at_cursor(SpreadsheetUi& ui, std::int64_t dr, std::int64_t dc, bool extend) {
    if (!ui.cell_edit || !ui.engine.active_document()) return;
    CellEditState& edit = *ui.cell_edit;
    const std::int64_t mr = edit.pointing ? edit.pointed_row : edit.row;
    const std::int64_t mc = edit.pointing ? edit.pointed_column : edit.column;
    const CellRef n{static_cast<std::uint32_t>(std::clamp<std::int64_t>(mr + dr, 0, kGridRows - 1)),
                    static_cast<std::uint32_t>(std::clamp<std::int64_t>(mc + dc, 0, kGridColumns - 1))};
    std::string text = cell_ref_to_a1(n);
    if (extend) {
        CellRef anchor{static_cast<std::uint32_t>(mr), static_cast<std::uint32_t>(mc)};
        if (edit.inserted_reference && edit.inserted_end <= edit.text.size())
            if (const auto r = parse_range_ref(std::string_view(edit.text).substr(edit.inserted_start, edit.inserted_end - edit.inserted_start))) {
                anchor.row = r->start.row == static_cast<std::uint32_t>(mr) ? r->end.row : r->start.row;
                anchor.col = r->start.col == static_cast<std::uint32_t>(mc) ? r->end.col : r->start.col;
            }
        const CellRef a{std::min(anchor.row, n.row), std::min(anchor.col, n.col)};
        const CellRef b{std::max(anchor.row, n.row), std::max(anchor.col, n.col)};
        text = a == b ? cell_ref_to_a1(a) : cell_ref_to_a1(a) + ":" + cell_ref_to_a1(b);
    }
    cell_editor_insert_text(edit, text);
    edit.pointing = true;
    edit.pointed_row = n.row;
    edit.pointed_column = n.col;
    edit.focus_request = true;
    ui.engine.edit_mode = EditMode::Point;
    ui.scroll_to_active_cell = true;
}

namespace {

// The text of a pointed reference, prefixed with the shown sheet's name
// when the edit belongs to another sheet.
std::string pointed_text(const SpreadsheetUi& ui, const CellEditState& edit, const std::string& ref) {
    const OpenWorkbook* doc = ui.engine.active_document();
    if (!doc || !doc->workbook || doc->workbook->active_sheet == edit.sheet ||
        doc->workbook->active_sheet >= doc->workbook->sheets.size())
        return ref;
    return quote_sheet_name(doc->workbook->sheets[doc->workbook->active_sheet]->name) + "!" + ref;
}

void note_pointing(SpreadsheetUi& ui, CellEditState& edit) {
    edit.focus_request = true;
    ui.engine.edit_mode = EditMode::Point;
}

}  // namespace

bool point_at_cell(SpreadsheetUi& ui, CellRef cell) {
    if (!ui.cell_edit || !cell_editor_accepts_reference(*ui.cell_edit)) return false;
    CellEditState& edit = *ui.cell_edit;
    cell_editor_insert_text(edit, pointed_text(ui, edit, cell_ref_to_a1(cell)));
    edit.pointing = true;
    edit.pointed_row = cell.row;
    edit.pointed_column = cell.col;
    note_pointing(ui, edit);
    return true;
}

bool extend_pointed_reference(SpreadsheetUi& ui, CellRef target) {
    if (!ui.cell_edit || !ui.cell_edit->pointing || !ui.cell_edit->inserted_reference) return false;
    CellEditState& edit = *ui.cell_edit;
    // The pointing cell stays where the drag began, so the range grows from it.
    const CellRef from{edit.pointed_row, edit.pointed_column};
    const RangeRef range{{std::min(from.row, target.row), std::min(from.col, target.col)},
                         {std::max(from.row, target.row), std::max(from.col, target.col)}};
    cell_editor_insert_text(edit, pointed_text(ui, edit, range_ref_to_a1(range)));
    note_pointing(ui, edit);
    return true;
}

bool insert_header_reference(SpreadsheetUi& ui, const RangeRef& range) {
    if (!ui.cell_edit || !cell_editor_accepts_reference(*ui.cell_edit)) return false;
    CellEditState& edit = *ui.cell_edit;
    cell_editor_insert_text(edit, pointed_text(ui, edit, range_ref_to_a1(range)));
    edit.pointing = false;
    note_pointing(ui, edit);
    return true;
}

void function_suggestion_popup(CellEditState& edit, toolkit::Ui& in) {
    // The popup is as wide as what it lists (names in rows of 220 points, a
    // signature at least 220 points and at most a tooltip's width, which
    // wraps a longer one), never the room to the window's edge.
    const double most = std::max(220.0, in.style().spacing.tooltip_width);
    if (!edit.candidates.empty()) {
        toolkit::fixed_width_column(in, 220, [&](toolkit::Ui& list) {
            for (std::size_t i = 0; i < edit.candidates.size(); ++i) {
                toolkit::ButtonOptions b("\xC6\x92  " + edit.candidates[i], {220, 20}, false);
                b.font = toolkit::FontRequest{"ui", 12.5};
                b.text_at_left = true;
                b.selected = i == edit.selected_candidate;
                toolkit::Response r = list.add_button(b);
                if (b.selected)
                    if (const auto d = function_description_text(edit.candidates[i], edit.spanish)) r.on_hover_text(*d);
                if (r.clicked()) {
                    edit.selected_candidate = i;
                    accept_function_candidate(edit);
                    edit.focus_request = true;
                    return;
                }
            }
            if (edit.selected_candidate < edit.candidates.size())
                if (const auto d = function_description_text(edit.candidates[edit.selected_candidate], edit.spanish)) {
                    list.separator();
                    toolkit::LabelOptions text(*d);
                    text.wrap = true;
                    text.wrap_width = 220;
                    list.add_label(text);
                }
        });
        return;
    }
    const auto call = function_call_at_cursor(edit);
    if (!call) return;
    const auto sig = function_signature_text(call->first, edit.spanish);
    if (!sig) return;
    const std::vector<SignaturePiece> pieces = signature_tip_pieces(*sig, edit.spanish, call->second);
    const auto font_of = [](const SignaturePiece& piece) { return toolkit::FontRequest{piece.bold ? "ui-bold" : "ui", 12}; };
    double signature = 0;
    for (const SignaturePiece& piece : pieces)
        if (const auto laid = in.ctx().layout_text(piece.text, font_of(piece))) signature += laid->size().width;
    const double width = std::clamp(signature, 220.0, most);
    toolkit::fixed_width_column(in, width, [&](toolkit::Ui& tip) {
        tip.horizontal_wrapped([&](toolkit::Ui& line) {
            line.spacing().item_spacing.x = 0;
            for (const SignaturePiece& piece : pieces) {
                toolkit::LabelOptions label(piece.text);
                label.font = font_of(piece);
                line.add_label(label);
            }
        });
        if (auto d = function_description_text(call->first, edit.spanish)) {
            // The description wraps at the tip's width.
            tip.separator();
            toolkit::LabelOptions text(*d);
            text.wrap = true;
            text.wrap_width = width;
            tip.add_label(text);
        }
    });
}

namespace {

// The function list or the signature under the editing place (`field`, the
// editor `id`'s response), while the field has the focus or a press in the
// list took it there (the field asks for it back, but only from the next
// frame: the list is shown meanwhile, so that a click's press and release
// in one frame still choose its name).
void show_function_list(const SpreadsheetUi& ui, toolkit::Context& ctx, CellEditState& edit, toolkit::Id id,
                        const toolkit::Response& field) {
    const toolkit::Id list_id = id.with("ac");
    const toolkit::Memory& memory = ctx.memory();
    const auto focus_in_list = [&] {
        if (!memory.focused) return false;
        for (const toolkit::WidgetRecord& r : ctx.previous_widgets())
            if (r.id == *memory.focused) return r.layer.id == list_id;
        return false;
    };
    if (!field.has_focus() && !focus_in_list()) return;
    const auto call = function_call_at_cursor(edit);
    if (edit.candidates.empty() && !call) return;
    // Below the field, else above it, inside the window over the sheet tabs
    // and the status bar (the grid's bottom edge).
    toolkit::Rect room = ctx.screen_rect();
    if (ui.grid.last_layout) room.height = std::max(0.0, ui.grid.last_layout->viewport.bottom() - room.y);
    const toolkit::Id size_id = id.with("ac_size");
    const double height = ctx.data().get_temp<double>(size_id).value_or(0);
    const toolkit::Rect at = field.rect;
    double top = at.bottom() + 4;
    if (top + height > room.bottom() && at.y - 4 - height >= room.y) top = at.y - 4 - height;
    // Listed among the window's pop-ups: the names as a list of choices,
    // the signature as a tip with its text.
    const bool listing = !edit.candidates.empty();
    const std::string tip = listing || !call ? std::string() : function_signature_text(call->first, edit.spanish).value_or(call->first);
    const toolkit::Response shown = toolkit::Area(list_id)
        .order(toolkit::Order::Foreground)
        .fixed_pos({at.x, top})
        .within(room)
        .interactable(true)
        .show(ctx, [&](toolkit::Ui& popup) {
            toolkit::Frame::popup(ctx.style()).show(popup, [&](toolkit::Ui& in) { function_suggestion_popup(edit, in); });
        });
    ctx.note_area_popup(shown, listing ? toolkit::ShownPopup::Kind::List : toolkit::ShownPopup::Kind::Tooltip, id, tip);
    if (shown.rect.height != height) {
        ctx.data().insert_temp(size_id, shown.rect.height);
        ctx.request_repaint();
    }
}

}  // namespace

void formula_editor(SpreadsheetUi& ui, toolkit::Ui& region, bool in_bar, toolkit::FontRequest font, bool expanded,
                    double width) {
    if (!ui.cell_edit) return;
    toolkit::Context& ctx = region.ctx();
    CellEditState edit = std::move(*ui.cell_edit);
    ui.cell_edit.reset();
    const toolkit::Id id = toolkit::Id::make(in_bar ? kFormulaBarId : kCellEditorId);
    const bool mirror = in_bar != edit.in_formula_bar;
    toolkit::Memory& memory = ctx.memory();
    if (edit.old_history) {
        for (const char* place : {kFormulaBarId, kCellEditorId})
            memory.data.remove<toolkit::TextEditState>(toolkit::Id::make(place));
        edit.old_history = false;
    }
    // A pop-up opened over the edit (the grid's cell menu, a ribbon menu)
    // takes the keys first, and the focus with them: Escape closes it, not
    // the edit with what was typed, and the arrows walk its entries, the
    // focus drawn on them. The editing place takes the focus back once the
    // pop-up is gone.
    const bool under_popup = memory.any_popup_open();
    if (!mirror && under_popup) memory.surrender_focus(id);
    // A click that leaves the edit open (a ribbon tab, a button) took the
    // keys with it or let them go: the editing place takes them back, so
    // that what is typed next goes on into the edit and Enter still enters
    // it. Another text field (the other place, the name box) keeps them, as
    // a dialog does.
    if (!mirror && !under_popup && !(memory.focused == id) && !ui.dialog && !ui.message_box &&
        !toolkit::text_edit_has_focus(ctx))
        edit.focus_request = true;
    const bool keys = !mirror && !under_popup && (!memory.focused || *memory.focused == id || edit.focus_request);

    enum class Decision { None, Commit, Cancel } decision = Decision::None;
    std::int64_t dr = 0, dc = 0;
    bool array = false, fill = false;
    if (keys) {
        const bool listing = !edit.candidates.empty();
        if (take_key(ctx, Key::Enter, true, false, false, true) || take_key(ctx, Key::Enter, true, true, false, true)) {
            ui.cell_edit = std::move(edit);
            cell_editor_insert_text(*ui.cell_edit, "\n");
            ui.cell_edit->inserted_reference = false;
            edit = std::move(*ui.cell_edit);
            ui.cell_edit.reset();
            edit.focus_request = true;
        } else if (take_key(ctx, Key::Enter, false, true, true)) {
            decision = Decision::Commit;
            array = true;
        } else if (take_key(ctx, Key::Enter, false, true, false)) {
            decision = Decision::Commit;
            fill = true;
        } else if (take_key(ctx, Key::Enter, false, false, false)) {
            decision = Decision::Commit;
            dr = 1;
        } else if (take_key(ctx, Key::Enter, false, false, true)) {
            decision = Decision::Commit;
            dr = -1;
        } else if (take_key(ctx, Key::Tab, false, false, false, true)) {
            if (listing) {
                accept_function_candidate(edit);
                edit.focus_request = true;
            } else {
                decision = Decision::Commit;
                dc = ctx.input().modifiers().shift ? -1 : 1;
            }
        } else if (take_key(ctx, Key::Escape, false, false, false, true)) {
            if (listing) {
                // The press dropped the field's focus too, which the place
                // takes back: the list that focus would bring is kept shut.
                edit.candidates.clear();
                edit.candidates_closed_for = edit.text;
            } else if (edit.suggestion) edit.suggestion.reset();
            else decision = Decision::Cancel;
        } else if (edit.suggestion && take_key(ctx, Key::Backspace, false, false, false)) {
            edit.suggestion.reset();
        }
        if (decision == Decision::None)
            if (const auto arrow = arrow_press(ctx)) {
                if (listing && (arrow->key == Key::ArrowUp || arrow->key == Key::ArrowDown)) {
                    const std::size_t n = edit.candidates.size();
                    edit.selected_candidate = (edit.selected_candidate + (arrow->key == Key::ArrowDown ? 1 : n - 1)) % n;
                    drop_key(ctx, arrow->key);
                } else if (edit.enter_mode && !in_bar) {
                    std::int64_t r = 0, c = 0;
                    if (arrow->key == Key::ArrowUp) r = -1;
                    if (arrow->key == Key::ArrowDown) r = 1;
                    if (arrow->key == Key::ArrowLeft) c = -1;
                    if (arrow->key == Key::ArrowRight) c = 1;
                    if (const Sheet* s = edited_sheet(ui, edit); s && s->right_to_left) c = -c;
                    drop_key(ctx, arrow->key);
                    if (cell_editor_accepts_reference(edit)) {
                        ui.cell_edit = std::move(edit);
                        insert_reference_at_cursor(ui, r, c, arrow->modifiers.shift);
                        edit = std::move(*ui.cell_edit);
                        ui.cell_edit.reset();
                    } else {
                        decision = Decision::Commit;
                        dr = r;
                        dc = c;
                    }
                }
            }
        if (decision == Decision::None && take_key(ctx, Key::F4, false, false, false)) toggle_reference_at_cursor(edit);
    }

    // The field.
    const UiPalette palette = ui_palette(ctx);
    const std::vector<ReferenceSpan> spans = formula_references(edit.text);
    std::string text = edit.text;
    const bool tall = expanded || text.find('\n') != std::string::npos;
    toolkit::TextEdit field = tall ? toolkit::TextEdit::multiline(text) : toolkit::TextEdit::singleline(text);
    field.id(id).font(font).desired_width(width).frame(false).text_color(in_bar ? palette.text : toolkit::Color::rgb(0))
        .name(in_bar ? "Formula bar" : "Cell editor").lock_focus(true);
    // A paste stops one character past what a cell holds: the frames stay
    // quick, and entering the text still cuts it and tells the user so.
    field.max_chars(kMaxCellTextChars + 1);
    if (tall) field.desired_rows(4);
    field.colorer([](const std::string& t) {
        std::vector<toolkit::TextSpan> out;
        for (const ReferenceSpan& s : formula_references(t)) out.push_back({s.start, s.end, reference_color(s.colour)});
        return out;
    });
    // Held over while a pop-up has the focus.
    const bool requested = !mirror && !under_popup && (edit.focus_request || edit.cursor_changed);
    if (requested) {
        if (edit.focus_request) memory.request_focus(id);
        field.cursor(toolkit::CharRange::at(edit.cursor));
        edit.focus_request = edit.cursor_changed = false;
    }
    if (!mirror && edit.composition) {
        ctx.input_mut().events_mut().push_back(toolkit::CompositionEvent{edit.composition->first, edit.composition->second});
        edit.composition.reset();
    }
    const toolkit::TextEditOutput out = field.show(region);
    if (!requested && (out.response.clicked() || out.response.gained_focus())) {
        if (mirror) edit.in_formula_bar = in_bar;
        edit.enter_mode = false;
        ui.engine.edit_mode = EditMode::Edit;
    }
    if (!requested && out.cursor) edit.cursor = out.cursor->primary;
    // A text put in from outside (typing that opened the edit, a seed, a
    // pointed reference) lists the names its word starts.
    if (requested && !out.text_changed && edit.candidates_closed_for != edit.text) refresh_candidates(ui, edit);
    // The character that opened the edit by typing ("=" typed over a cell)
    // is the text's first change: the word follows it as it follows any.
    // An edit a refused commit put back stays in Edit.
    if (requested && !out.text_changed && ui.engine.edit_mode == EditMode::Enter) ui.engine.edit_mode = edit_mode_of(edit);
    if (out.text_changed && !mirror) {
        edit.text = text;
        edit.inserted_reference = edit.inserted_reference && edit.inserted_end <= edit.text.size() &&
                                  edit.inserted_end == cell_editor_cursor_offset(edit);
        edit.suggestion.reset();
        if (ui.ui_state.autocomplete && !cell_editor_is_formula(edit) && edit.cursor == count_scalars(edit.text))
            if (const Sheet* s = edited_sheet(ui, edit)) edit.suggestion = column_autocomplete(*s, edit.row, edit.column, edit.text);
        refresh_candidates(ui, edit);
        ui.engine.edit_mode = edit_mode_of(edit);
    }
    (void)spans;

    // The suggestion's untyped rest, white on blue after the text.
    if (edit.suggestion)
        if (const auto rest = autocomplete_suffix(*edit.suggestion, edit.text)) {
            const auto typed = ctx.layout_text(edit.text, font);
            const auto tail = ctx.layout_text(*rest, font);
            const toolkit::Rect at{out.text_rect.x + typed->size().width, out.text_rect.y, tail->size().width, tail->size().height};
            region.painter().rect_filled(at, 0, reference_color(0));
            region.painter().text({at.x, at.y}, toolkit::Align2::left_top(), *rest, font, toolkit::Color::rgb(0xFFFFFF));
        }

    if (!mirror) show_function_list(ui, ctx, edit, id, out.response);

    ui.cell_edit = std::move(edit);
    if (decision == Decision::Cancel) cancel_cell_edit(ui);
    else if (decision == Decision::Commit) (void)commit_cell_edit(ui, dr, dc, array, fill);
}

void show_formula_bar(SpreadsheetUi& ui, toolkit::Context& ctx) {
    const UiPalette p = ui_palette(ctx);
    const bool expanded = ui.ui_state.formulaBarExpanded;
    toolkit::TopBottomPanel::top("formula_bar")
        .exact_height(expanded ? 72 : 30)
        .frame(toolkit::Frame::none().with_fill(p.panel_fill).with_margin(toolkit::Margin{8, 8, 3, 3}))
        .show(ctx, [&](toolkit::Ui& row) {
            row.horizontal([&](toolkit::Ui& r) {
                // The name box: a reference to go to, or a name for the selection.
                // While a drag selects a range it shows the range's size ("3R x 2C").
                std::string shown = ui.name_box_edit.value_or(name_box_text(ui, ui.grid.selection_drag_active));
                const toolkit::Id box = toolkit::Id::make(kNameBoxId);
                // A box that took the focus in the last frame has its whole text
                // selected, so that what is typed replaces it.
                toolkit::TextEdit name_field = toolkit::TextEdit::singleline(shown);
                name_field.id(box).desired_width(96).name("Name box");
                if (ui.name_box_fresh && ctx.memory().has_focus(box)) name_field.cursor(toolkit::CharRange{count_scalars(shown), 0});
                ui.name_box_fresh = false;
                const toolkit::Response nb = name_field.show(r).response;
                if (nb.gained_focus()) {
                    ui.name_box_edit = name_box_text(ui);
                    ui.name_box_fresh = true;
                }
                if (nb.changed()) ui.name_box_edit = shown;
                if (nb.lost_focus()) {
                    // The Enter that ended the entry is the box's, not the grid's.
                    bool entered = false;
                    std::erase_if(ctx.input_mut().events_mut(), [&](const toolkit::Event& e) {
                        const auto* k = std::get_if<toolkit::KeyEvent>(&e);
                        const bool enter = k && k->key == Key::Enter;
                        entered |= enter && k->pressed;
                        return enter;
                    });
                    const std::string typed(trim_unicode_space(ui.name_box_edit.value_or("")));
                    ui.name_box_edit.reset();
                    if (entered && !typed.empty() && typed != name_box_text(ui)) {
                        const std::size_t bang = typed.rfind('!');
                        const OpenWorkbook* doc = ui.engine.active_document();
                        const bool target = parse_range_ref(bang == std::string::npos ? typed : typed.substr(bang + 1)).has_value() ||
                                            (doc && doc->workbook &&
                                             (find_defined_name(*doc->workbook, typed, static_cast<std::uint32_t>(doc->workbook->active_sheet)) ||
                                              find_table_by_name(*doc->workbook, typed)));
                        const UiCommandResult r2 = target ? run_ui_command_result(ui, "edit.goTo", Json{{"reference", typed}})
                                                          : execute_ui_command(ui, "formulas.defineName", Json{{"name", typed}});
                        if (!r2) ui.message_box = program_message_box(ui, text_after_backtick_colon(r2.error()));
                        ui.scroll_to_active_cell = true;
                    }
                }
                // The drop-down arrow at the box's right end lists the defined names.
                const toolkit::Rect arrow_rect{nb.rect.right() - 16, nb.rect.y + 4, 14, 16};
                const toolkit::Id drop = box.with("drop");
                toolkit::Response arrow = r.interact(arrow_rect, drop, toolkit::Sense::clickable());
                arrow.widget_info({toolkit::WidgetType::Button, "Defined names"});
                // (The list opens below the box, by the arrow's click.)
                ctx.note_widget_opens_popup(arrow);
                const double ax = arrow_rect.x + arrow_rect.width / 2, ay = arrow_rect.y + arrow_rect.height / 2;
                toolkit::PathShape triangle;
                triangle.move_to({ax - 4, ay - 2}).line_to({ax + 4, ay - 2}).line_to({ax, ay + 3}).close();
                triangle.fill = p.text_secondary;
                r.painter().add(std::move(triangle));
                if (arrow.clicked()) ctx.memory().toggle_popup(drop);
                toolkit::popup_below_widget(r, drop, nb, [&](toolkit::Ui& list) {
                    const std::vector<std::string> names = name_box_names(ui);
                    if (names.empty()) list.label(std::string(translate(ui.ui_state.language, "No names defined")));
                    for (const std::string& name : names) {
                        toolkit::ButtonOptions b(name, {nb.rect.width, 0}, false);
                        if (list.add_button(b).clicked()) {
                            const UiCommandResult went = run_ui_command_result(ui, "edit.goTo", Json{{"reference", name}});
                            if (!went) ui.message_box = program_message_box(ui, text_after_backtick_colon(went.error()));
                            ui.scroll_to_active_cell = true;
                            ctx.memory().close_popup(drop);
                        }
                    }
                });
                r.add_space(4);
                // Cancel and Enter act on an open edit; Insert Function opens its dialog.
                const toolkit::Color live = ui.cell_edit ? p.text : p.text_faint;
                const auto icon_button = [&](const char* glyph, double w, toolkit::Color color, const char* tip) {
                    auto [rect, clicked] = r.allocate_exact_size({w, 22}, toolkit::Sense::clickable());
                    if (clicked.hovered()) r.painter().rect_filled(rect, 3, p.accent_soft);
                    r.painter().text({rect.x + rect.width / 2, rect.y + rect.height / 2}, toolkit::Align2::center_center(), glyph, toolkit::FontRequest{"ui", 14}, color);
                    clicked.on_hover_text(tip);
                    clicked.widget_info({toolkit::WidgetType::Button, tip});
                    return clicked.clicked();
                };
                if (icon_button("\xE2\x9C\x95", 22, live, "Cancel") && ui.cell_edit) cancel_cell_edit(ui);
                if (icon_button("\xE2\x9C\x93", 22, live, "Enter") && ui.cell_edit) (void)commit_cell_edit(ui, 0, 0);
                if (icon_button("fx", 26, p.text, "Insert Function")) open_dialog(ui, "insertFunction", Json::object());
                r.add_space(4);
                // The editor box: the cell's text as a label (a click anywhere on
                // the box edits there), or the formula editor while an edit is open.
                const double height = (expanded ? 72 : 30) - 6;
                const double box_width = std::max(60.0, r.available_size().width - 24);
                const auto [edit_box, box_response] = r.allocate_exact_size({box_width, height}, toolkit::Sense{true, false, false});
                r.painter().rect_filled(edit_box, 4, p.field_fill);
                r.painter().rect_stroke(edit_box, 4, toolkit::StrokeStyle{1, p.preview_border});
                const toolkit::Rect inner{edit_box.x + 6, edit_box.y + 3, std::max(0.0, edit_box.width - 12), std::max(0.0, edit_box.height - 6)};
                toolkit::Ui field = r.child_ui(inner, toolkit::Layout::top_down(toolkit::Align::Min));
                const toolkit::FontRequest font{"ui", 13};
                if (ui.cell_edit) {
                    formula_editor(ui, field, true, font, expanded, box_width - 12);
                } else {
                    field.painter().with_clip_rect(toolkit::intersect(field.clip_rect(), inner))
                        .text({inner.x, inner.y + std::min(inner.height, 18.0) / 2}, toolkit::Align2::left_center(),
                              formula_bar_text(ui), font, p.text);
                    if (box_response.clicked() && begin_cell_edit(ui, std::nullopt, true)) put_cursor_at_end(ui);
                }
                if (icon_button(expanded ? "\xE2\x8C\x83" : "\xE2\x8C\x84", 20, p.text_secondary, "Expand formula bar"))
                    ui.ui_state.formulaBarExpanded = !ui.ui_state.formulaBarExpanded;
            });
        });
}

void show_cell_editor(SpreadsheetUi& ui, toolkit::Ui& region) {
    // While the formula bar is the editing place the cell still shows the
    // text as it is typed there (the editor below only mirrors it).
    if (!ui.cell_edit || !ui.grid.last_layout || !ui.grid.grid_rect) return;
    const OpenWorkbook* doc = ui.engine.active_document();
    if (!doc || !doc->workbook) return;
    if (doc->workbook->active_sheet != ui.cell_edit->sheet || ui.cell_edit->sheet >= doc->workbook->sheets.size()) {
        // A formula pointing at another sheet: its cell is not shown, so the
        // formula bar takes the keys (Enter and Tab still enter it).
        if (!ui.cell_edit->in_formula_bar) {
            ui.cell_edit->in_formula_bar = true;
            ui.cell_edit->focus_request = true;
        }
        return;
    }
    const Workbook& wb = *doc->workbook;
    const Sheet& sheet = *wb.sheets[ui.cell_edit->sheet];
    const GridLayout& layout = *ui.grid.last_layout;
    const toolkit::Rect grid = *ui.grid.grid_rect;
    const CellRef cell{ui.cell_edit->row, ui.cell_edit->column};
    const toolkit::Rect box = cell_or_merge_rect(layout, sheet, cell);
    const Style& style = wb.styles.get(effective_style_id(sheet, cell.row, cell.col));
    const Font& f = style.font;
    const double size = f.size * 96.0 / 72.0 * layout.scale;
    const toolkit::FontRequest font{cell_font_family(f.name, f.bold, f.italic), size};
    const std::string& text = ui.cell_edit->text;
    std::size_t lines = 1 + static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
    const double text_width = region.ctx().layout_text(text, font)->size().width;
    const CellEditorFrame frame = cell_editor_frame(layout, cell, box, {text_width, static_cast<double>(lines) * size * 1.3 + 4},
                                                    grid, ui.grid.mirror_sum);
    const toolkit::Rect rect = frame.rect;
    const toolkit::Rect clip = toolkit::intersect(region.clip_rect(), frame.clip);
    const toolkit::Painter painter = region.painter().with_clip_rect(clip);
    // The cell's own solid fill under the text (white without one).
    toolkit::Color fill = toolkit::Color::rgb(0xFFFFFF);
    if (style.fill.pattern == FillPattern::Solid)
        if (const auto c = resolve_color(style.fill.fg, wb.theme)) fill = toolkit::Color::rgb((c->r << 16) | (c->g << 8) | c->b);
    painter.rect_filled(rect, 0, fill);
    painter.rect_stroke(rect.inflated(1), 0, toolkit::StrokeStyle{2, toolkit::Color::rgb(0x1A73E8)});
    toolkit::Ui child = region.child_ui({rect.x + 2, rect.y + 1, std::max(0.0, rect.width - 4), std::max(0.0, rect.height - 2)},
                                        toolkit::Layout::top_down(toolkit::Align::Min));
    child.set_clip_rect(toolkit::intersect(child.clip_rect(), clip));
    formula_editor(ui, child, false, font, false, rect.width - 4);
}

}  // namespace kg::sheet::ui
