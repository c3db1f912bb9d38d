#include "components/ui-desktop/popups/grid_popups.h"

#include <algorithm>
#include <functional>

#include "base/unicode_text.h"
#include "components/core/cell_ref.h"
#include "components/engine/cmd/support/data/autofilter.h"
#include "components/engine/cmd/support/data/validation_check.h"
#include "components/model/display/cell_text.h"
#include "components/model/workbook/comments_links.h"
#include "components/model/workbook/range_cover.h"
#include "components/model/workbook/sheet_access.h"
#include "components/model/workbook/tables_filters.h"
#include "components/model/workbook/validations_cond_formats.h"
#include "components/ui-desktop/grid/grid_geometry.h"
#include "components/ui-desktop/commands/ui_commands.h"
#include "components/ui-desktop/editing/clipboard.h"
#include "components/ui-desktop/language/translate.h"
#include "toolkit/core/containers.h"
#include "toolkit/core/popups.h"
#include "toolkit/core/text_edit.h"
#include "toolkit/core/widgets.h"

namespace kg::sheet::ui {
namespace {

using toolkit::Id;

const Id kFilterWork = Id::make("filter_sel");

// The filter list being edited while the pop-up is open.
struct FilterWork {
    std::uint32_t column = 0;
    std::vector<FilterValue> values;
    std::string search;
    bool focused = false;  // the search box asked for the focus once
    // The pop-up's column as the last frame showed it, top to bottom: the
    // sort buttons, the search box, then the list ((Select All) and the
    // values shown), which starts at `list_from`.
    std::vector<Id> entries;
    std::size_t list_from = 0;
};

// The filter pop-up walks its own column of entries as a list does: Down
// and Up move the focus one entry (the search box included, no wrapping at
// the ends), Home and End to the list's first and last entry (in the search
// box they stay its caret's). Space toggles the focused value as its check
// box does; Enter on the list applies, as it does from the search box. The
// keys it used are taken out of the frame. True when Enter is to apply.
bool walk_filter_column(toolkit::Ui& popup, FilterWork& work, Id search_id) {
    using toolkit::Key;
    toolkit::Context& ctx = popup.ctx();
    ctx.popup_takes_arrows(popup.layer_id().id);
    const toolkit::InputState& in = ctx.input();
    const std::optional<Id> focused = ctx.memory().focused;
    const auto at = focused ? std::find(work.entries.begin(), work.entries.end(), *focused) : work.entries.end();
    if (at == work.entries.end()) return false;
    const std::size_t i = static_cast<std::size_t>(at - work.entries.begin()), last = work.entries.size() - 1;
    const bool in_search = *focused == search_id, on_list = i >= work.list_from;
    const bool list_shown = work.list_from <= last;
    // Each key and where it takes the focus; one step per frame.
    const std::pair<Key, std::optional<std::size_t>> steps[] = {
        {Key::ArrowDown, toolkit::list_key_step(i, last + 1, 1, Key::ArrowDown)},
        {Key::ArrowUp, toolkit::list_key_step(i, last + 1, 1, Key::ArrowUp)},
        {Key::Home, !in_search && list_shown ? std::optional<std::size_t>(work.list_from) : std::nullopt},
        {Key::End, !in_search && list_shown ? std::optional<std::size_t>(last) : std::nullopt},
    };
    std::vector<Key> used;
    for (const auto& [k, to] : steps)
        if (to && in.key_pressed(k)) {
            ctx.focus_by_keys(work.entries[*to]);
            used.push_back(k);
            break;
        }
    const bool enter = on_list && in.key_pressed(Key::Enter);
    if (enter) used.push_back(Key::Enter);
    std::erase_if(ctx.input_mut().events_mut(), [&](const toolkit::Event& e) {
        const auto* k = std::get_if<toolkit::KeyEvent>(&e);
        return k && k->pressed && std::find(used.begin(), used.end(), k->key) != used.end();
    });
    return enter;
}

std::string menu_text(const SpreadsheetUi& ui, std::string_view key) { return std::string(translate(ui.ui_state.language, key)); }

// "Filter by Selected Cell's Value": the active column filtered to what the
// active cell shows. A sheet without an AutoFilter gets one from the same
// command, in the same edit (the range data.filter would take), so one undo
// takes both back, and a refusal leaves the sheet without a filter, as it
// was. An empty cell keeps the rows that show nothing, as it does: the
// blanks with the value "".
void filter_by_active_value(SpreadsheetUi& ui) {
    const OpenWorkbook* doc = ui.engine.active_document();
    if (!doc || !doc->workbook) return;
    const Workbook& wb = *doc->workbook;
    const CellRef cell = doc->selection.active_cell;
    const auto sheet = static_cast<std::uint32_t>(wb.active_sheet);
    const std::string text = sheet < wb.sheets.size() ? cell_display_text(wb, sheet, cell.row, cell.col) : std::string();
    Json args{{"column", column_letters(cell.col)}, {"values", Json::array({text})}};
    if (text.empty()) args["blanks"] = true;
    run_ui_command(ui, "data.filterBy", std::move(args));
}

void act_on_entry(SpreadsheetUi& ui, toolkit::Context& ctx, const std::string& id) {
    if (id == "edit.cut" || id == "edit.copy") copy_selection_to_clipboard(ui, ctx, id);
    else if (id == "edit.paste") paste_internal_or_clipboard(ui);
    else if (id == "ui:filterValue") filter_by_active_value(ui);
    else if (id == "ui:newComment") open_dialog(ui, "comment", Json{{"threaded", true}});
    else if (id == "ui:newNote") open_dialog(ui, "comment", Json{{"threaded", false}});
    else if (id.starts_with("ui:")) open_dialog(ui, id.substr(3), Json::object());
    else run_ui_command(ui, id, Json::object());
}

// What an entry runs, as its widget names it for a client: the command, or
// "dialog:KIND" for the dialog it opens (as `act_on_entry` acts).
std::string entry_command(std::string_view id) {
    if (id == "ui:filterValue") return "data.filterBy";
    if (id == "ui:newComment" || id == "ui:newNote") return "dialog:comment";
    if (id.starts_with("ui:")) return "dialog:" + std::string(id.substr(3));
    return std::string(id);
}

// A menu's entries as buttons; true when one was clicked (and acted on).
bool menu_entries(SpreadsheetUi& ui, toolkit::Ui& menu, const std::vector<ContextMenuEntry>& entries) {
    std::optional<std::string> chosen;
    for (const ContextMenuEntry& entry : entries) {
        if (entry.label == "-") {
            menu.separator();
            continue;
        }
        if (ui.data_sheet && !is_data_sheet_command(entry.id)) continue;
        if (toolkit::menu_item(menu, menu_text(ui, entry.label)).widget_command(entry_command(entry.id)).clicked())
            chosen = entry.id;
    }
    if (!chosen) return false;
    act_on_entry(ui, menu.ctx(), *chosen);
    return true;
}

// The choices of the cell's first list validation; a click writes the
// chosen one into the cell. The entry the cell's value stands for (as the
// rule's check compares: 1.5 shown as "1.50" is the entry 1.5) is marked as
// the list's value: the keys start from it, and the list opens (`opening`)
// scrolled to it. True when one was chosen.
bool validation_list_entries(SpreadsheetUi& ui, toolkit::Ui& list, CellRef cell, bool opening) {
    const OpenWorkbook* doc = ui.engine.active_document();
    if (!doc || !doc->workbook || doc->workbook->active_sheet >= doc->workbook->sheets.size()) return true;
    const auto sheet_index = static_cast<std::uint32_t>(doc->workbook->active_sheet);
    const Sheet& sheet = *doc->workbook->sheets[sheet_index];
    const Validation* rule = validation_at(sheet.validations, cell);
    if (!rule || rule->kind != ValidationKind::List) return true;  // no list (any more): it closes
    // As wide as the cell (100 points at least); a list longer than 200
    // points scrolls.
    const double width =
        std::max(100.0, ui.grid.last_layout ? cell_screen_rect(*ui.grid.last_layout, sheet, cell.row, cell.col).width : 0.0);
    std::optional<std::string> chosen;
    const std::vector<Value> entries = validation_rule_list_items(*doc->workbook, sheet_index, *rule);
    std::vector<std::string> items;
    items.reserve(entries.size());
    for (const Value& entry : entries) items.push_back(value_display_text(entry));
    const std::optional<std::size_t> current =
        validation_list_match(entries, cell_value_at(sheet, cell.row, cell.col), doc->workbook->date_system);
    // Each opening starts from the top, or the value's row heads the view,
    // not where the last list was left.
    const toolkit::ScrollArea rows_area =
        toolkit::ScrollArea::vertical("dv_list_rows").max_height(200).width(width).opening(opening);
    toolkit::fixed_width_column(list, width, [&](toolkit::Ui& column) {
        rows_area.show(column, [&](toolkit::Ui& rows) {
            rows.spacing().item_spacing.y = 0;
            for (std::size_t i = 0; i < items.size(); ++i) {
                toolkit::ButtonOptions row(items[i], {width, 18}, false);
                row.selected = current == i;
                toolkit::Response r = rows.add_button(row);
                if (opening && row.selected) list.ctx().reveal_rect(r.rect);
                if (r.clicked()) chosen = items[i];
            }
        });
    });
    if (!chosen) return false;
    run_ui_command(ui, "cell.set", Json{{"cell", cell_ref_to_a1(cell)}, {"input", *chosen}});
    return true;
}

void column_filter_popup(SpreadsheetUi& ui, toolkit::Ui& popup, FilterWork& work, bool& close) {
    const std::string letters = column_letters(work.column);
    const Id search_id = Id::make("filter_search").with(work.column);
    const bool enter_on_list = walk_filter_column(popup, work, search_id);
    std::vector<Id> entries;
    const toolkit::Size wide{230, 22};
    const toolkit::Response ascending = popup.add_button(toolkit::ButtonOptions("\u2191  Sort Ascending", wide, false));
    entries.push_back(ascending.id);
    if (ascending.clicked()) {
        (void)execute_ui_command(ui, "data.sortAscending", Json{{"column", letters}});
        close = true;
    }
    const toolkit::Response descending = popup.add_button(toolkit::ButtonOptions("\u2193  Sort Descending", wide, false));
    entries.push_back(descending.id);
    if (descending.clicked()) {
        (void)execute_ui_command(ui, "data.sortDescending", Json{{"column", letters}});
        close = true;
    }
    popup.separator();
    popup.strong("Filter");
    toolkit::TextEdit search = toolkit::TextEdit::singleline(work.search);
    search.id(search_id).hint_text("Search").desired_width(230);
    toolkit::TextEditOutput field = search.show(popup);
    entries.push_back(search_id);
    const std::size_t list_from = entries.size();
    if (!work.focused) {
        field.response.request_focus();
        work.focused = true;
    }
    const std::string needle = filter_search_needle(work.search);
    bool all = true;
    for (const FilterValue& v : work.values)
        if (filter_search_matches(v.text, needle)) all = all && v.checked;
    bool toggled = all;
    const toolkit::Response every = toolkit::checkbox(popup, toggled, needle.empty() ? "(Select All)" : "(Select All Search Results)");
    entries.push_back(every.id);
    if (every.changed())
        for (FilterValue& v : work.values)
            if (filter_search_matches(v.text, needle)) v.checked = toggled;
    toolkit::ScrollArea::vertical("filter_values").max_height(220).width(230).show(popup, [&](toolkit::Ui& list) {
        for (FilterValue& v : work.values)
            if (filter_search_matches(v.text, needle)) entries.push_back(toolkit::checkbox(list, v.checked, v.text).id);
    });
    work.entries = std::move(entries);
    work.list_from = list_from;
    popup.horizontal([&](toolkit::Ui& row) {
        if (row.button("Clear Filter").clicked()) {
            (void)execute_ui_command(ui, "data.filterBy", Json{{"column", letters}, {"clear", true}});
            close = true;
        }
        // Enter applies too, while something is checked.
        bool counted = false;
        for (const auto& [text, checked] : counted_filter_values(work.values, work.search)) counted = counted || checked;
        const bool enter = counted && (enter_on_list || row.ctx().input().key_pressed(toolkit::Key::Enter));
        if (row.button("Apply").clicked() || enter) {
            (void)execute_ui_command(ui, "data.filterBy", filter_apply_args(work.column, work.values, work.search));
            close = true;
        }
    });
}

// A cell is shown unless frozen panes cover it (a scrolled cell under the
// frozen rows or columns).
bool shown_cell(const GridLayout& layout, const toolkit::Rect& r, CellRef cell) {
    if (r.right() <= layout.cell_area.x || r.bottom() <= layout.cell_area.y || r.x >= layout.cell_area.right() ||
        r.y >= layout.cell_area.bottom())
        return false;
    if (cell.row >= layout.frozen_rows && r.bottom() <= layout.cell_area.y + layout.frozen_height) return false;
    if (cell.col >= layout.frozen_columns && r.right() <= layout.cell_area.x + layout.frozen_width) return false;
    return true;
}

// A small framed box on the layer above the pop-ups, its left-top corner at
// `at` (its right-top corner on a right-to-left sheet): a tip over the
// sheet, listed among the window's pop-ups with its text.
void overlay_box(toolkit::Context& ctx, toolkit::Id id, toolkit::Point at, bool rtl, std::string text,
                 const std::function<void(toolkit::Ui&)>& add) {
    const toolkit::Response shown = toolkit::Area(id)
        .order(toolkit::Order::Tooltip)
        .fixed_pos(at)
        .pivot(rtl ? toolkit::Align2::right_top() : toolkit::Align2::left_top())
        .interactable(false)
        .show(ctx, [&](toolkit::Ui& ui) {
            toolkit::Frame::popup(ctx.style()).show(ui, [&](toolkit::Ui& in) {
                add(in);
            });
        });
    ctx.note_area_popup(shown, toolkit::ShownPopup::Kind::Tooltip, std::nullopt, std::move(text));
}

// The marks derived each frame from the sheet and the pointer: the active
// cell's validation input message, the notes that show (their own flag,
// "show all notes" for notes, the one under the pointer) and the tip of a
// link under the pointer.
void show_cell_tips(SpreadsheetUi& ui, toolkit::Context& ctx) {
    const OpenWorkbook* doc = ui.engine.active_document();
    if (!doc || !doc->workbook || !ui.grid.last_layout || doc->workbook->active_sheet >= doc->workbook->sheets.size()) return;
    if (ui.grid.layout_doc != doc->doc_id || ui.grid.layout_sheet != doc->workbook->active_sheet) return;
    const Sheet& sheet = *doc->workbook->sheets[doc->workbook->active_sheet];
    const GridLayout& layout = *ui.grid.last_layout;
    const auto mirrored = [&](double x) { return ui.grid.mirror_sum ? *ui.grid.mirror_sum - x : x; };
    const bool rtl = ui.grid.mirror_sum.has_value();
    // The cell the grid found under the pointer, unless a pop-up covers it.
    const std::optional<CellRef> hover = ctx.memory().any_popup_open() ? std::nullopt : ui.grid.hover_cell;
    // The input message sits below the cell, where the cell's list or menu
    // opens: it waits while one is open.
    if (!ui.cell_edit && !ctx.memory().any_popup_open()) {
        const CellRef active = doc->selection.active_cell;
        // Only the first rule that covers the cell counts.
        if (const Validation* v = validation_at(sheet.validations, active)) {
            const toolkit::Rect r = cell_screen_rect(layout, sheet, active.row, active.col);
            if (v->show_input && (!v->input_title.empty() || !v->input_message.empty()) && shown_cell(layout, r, active))
                overlay_box(ctx, Id::make("dv_input"), {mirrored(r.x + 8), r.bottom() + 6}, rtl,
                            v->input_title.empty() || v->input_message.empty() ? v->input_title + v->input_message
                                                                               : v->input_title + "\n" + v->input_message,
                            [&](toolkit::Ui& in) {
                    toolkit::fixed_width_column(in, 220, [&](toolkit::Ui& col) {
                        if (!v->input_title.empty()) col.strong(v->input_title);
                        if (!v->input_message.empty()) col.label(v->input_message);
                    });
                });
        }
    }
    if (!ui.grid.object_drag)
        for (const auto& [cell, comment] : sheet.comments) {
            const bool shows = comment.visible || (ui.engine.show_all_notes && !comment.threaded) || hover == cell;
            if (!shows) continue;
            const toolkit::Rect r = cell_screen_rect(layout, sheet, cell.row, cell.col);
            if (!shown_cell(layout, r, cell)) continue;
            const toolkit::Painter leader(ctx, toolkit::LayerId{toolkit::Order::Tooltip, Id::make("note_leaders")}, ctx.screen_rect());
            leader.line_segment({mirrored(r.right()), r.y}, {mirrored(r.right() + 10), r.y + 6},
                                toolkit::StrokeStyle{1, toolkit::Color::rgb(0x5A5A5A)});
            const CellRef at = cell;
            const Comment& note = comment;
            std::string text = note.author + ": " + note.text;
            for (const auto& [author, reply] : note.replies) text += "\n" + author + ": " + reply;
            overlay_box(ctx, Id::make("note").with(at.row).with(at.col), {mirrored(r.right() + 10), r.y}, rtl, std::move(text), [&](toolkit::Ui& in) {
                // At most 240 points wide: the author and ":", the text, then
                // each reply under a line.
                toolkit::fixed_width_column(in, 240, [&](toolkit::Ui& col) {
                    col.strong(note.author + ":");
                    col.label(note.text);
                    for (const auto& [author, text] : note.replies) {
                        col.separator();
                        col.label(author + ": " + text);
                    }
                });
            });
        }
    if (!ui.cell_edit && hover)
        if (const auto link = sheet.hyperlinks.find(*hover); link != sheet.hyperlinks.end()) {
            const std::string tip = link->second.tooltip
                                        ? *link->second.tooltip
                                        : link->second.target + ":\nClick once to follow. Click and hold to select this cell.";
            if (const auto shown = toolkit::show_tooltip_at_pointer(ctx, Id::make("link_tip"), [&](toolkit::Ui& in) { in.label(tip); }))
                ctx.note_area_popup(*shown, toolkit::ShownPopup::Kind::Tooltip, std::nullopt, tip);
        }
}

// A filter button on the header of a table on a sheet without an
// AutoFilter: the table's range gets one first, so the list has items.
void filter_table_first(SpreadsheetUi& ui, CellRef header) {
    const OpenWorkbook* doc = ui.engine.active_document();
    if (!doc || !doc->workbook || doc->workbook->active_sheet >= doc->workbook->sheets.size()) return;
    const Sheet& sheet = *doc->workbook->sheets[doc->workbook->active_sheet];
    if (sheet.autofilter) return;
    for (const sheet::Table& t : sheet.tables)
        if (t.header_row && t.range.start.row == header.row && header.col >= t.range.start.col && header.col <= t.range.end.col) {
            (void)execute_ui_command(ui, "data.filter", Json{{"range", range_ref_to_a1(sheet::table_filter_range(t))}});
            return;
        }
}

}  // namespace

std::vector<std::pair<std::string, bool>> counted_filter_values(const std::vector<FilterValue>& values,
                                                                 std::string_view search) {
    std::vector<std::pair<std::string, bool>> pairs;
    pairs.reserve(values.size());
    for (const FilterValue& v : values) pairs.emplace_back(v.text, v.checked);
    return filter_value_matches(pairs, filter_search_needle(search));
}

Json filter_apply_args(std::uint32_t column, const std::vector<FilterValue>& values, std::string_view search) {
    const std::string letters = column_letters(column);
    Json chosen = Json::array(), days = Json::array();
    bool blanks = false, every = true;
    const std::vector<std::pair<std::string, bool>> counted = counted_filter_values(values, search);
    for (std::size_t i = 0; i < counted.size(); ++i) {
        every = every && counted[i].second;
        if (!counted[i].second) continue;
        if (const std::optional<FilterDay>& d = values[i].date)
            days.push_back(Json{{"year", d->year}, {"month", d->month}, {"day", d->day}});
        else if (counted[i].first == "(Blanks)") blanks = true;
        else chosen.push_back(counted[i].first);
    }
    if (every) return Json{{"column", letters}, {"clear", true}};
    Json out{{"column", letters}, {"values", chosen}, {"blanks", blanks}};
    if (!days.empty()) out["dates"] = std::move(days);
    return out;
}

const std::vector<ContextMenuEntry>& cell_context_menu_entries() {
    static const std::vector<ContextMenuEntry> entries = {
        {"Cut", "edit.cut"},
        {"Copy", "edit.copy"},
        {"Paste", "edit.paste"},
        {"Paste Special\u2026", "ui:pasteSpecial"},
        {"-", ""},
        {"Insert\u2026", "ui:insertCells"},
        {"Delete\u2026", "ui:deleteCells"},
        {"Clear Contents", "edit.clearContents"},
        {"-", ""},
        {"Filter by Selected Cell's Value", "ui:filterValue"},
        {"Sort A to Z", "data.sortAscending"},
        {"Sort Z to A", "data.sortDescending"},
        {"-", ""},
        {"New Comment", "ui:newComment"},
        {"New Note", "ui:newNote"},
        {"-", ""},
        {"Format Cells\u2026", "ui:formatCells"},
        {"Pick From Drop-down List\u2026", "ui:pickList"},
        {"Define Name\u2026", "ui:defineName"},
        {"Link\u2026", "ui:insertLink"},
    };
    return entries;
}

const std::vector<ContextMenuEntry>& header_context_menu_entries(bool rows) {
    static const std::vector<ContextMenuEntry> columns = {
        {"Cut", "edit.cut"}, {"Copy", "edit.copy"}, {"Paste", "edit.paste"}, {"-", ""},
        {"Insert", "home.insertColumns"}, {"Delete", "home.deleteColumns"}, {"Clear Contents", "edit.clearContents"},
        {"-", ""}, {"Column Width\u2026", "ui:columnWidth"}, {"AutoFit Column Width", "home.autofitColumnWidth"},
        {"Hide", "home.hideColumns"}, {"Unhide", "home.unhideColumns"}, {"Sort A to Z", "data.sortAscending"},
        {"Group", "data.group"},
    };
    static const std::vector<ContextMenuEntry> row_entries = {
        {"Cut", "edit.cut"}, {"Copy", "edit.copy"}, {"Paste", "edit.paste"}, {"-", ""},
        {"Insert", "home.insertRows"}, {"Delete", "home.deleteRows"}, {"Clear Contents", "edit.clearContents"},
        {"-", ""}, {"Row Height\u2026", "ui:rowHeight"}, {"AutoFit Row Height", "home.autofitRowHeight"},
        {"Hide", "home.hideRows"}, {"Unhide", "home.unhideRows"}, {"Group", "data.group"},
    };
    return rows ? row_entries : columns;
}

std::optional<ContextMenuEntry> insert_copied_cells_item(const Engine& engine) {
    if (!engine.clipboard) return std::nullopt;
    const ClipboardContent& clip = *engine.clipboard;
    const RangeRef& r = clip.range;
    // Exactly one of the two makes it a copy of whole lines.
    const bool lines = r.is_whole_columns() != r.is_whole_rows();
    const OpenWorkbook* doc = engine.active_document();
    if (clip.cut && doc && clip.source_doc == doc->doc_id) {
        if (!lines) return std::nullopt;
        return ContextMenuEntry{"Insert Cut Cells", "home.insertCopiedCells"};
    }
    if (lines) return ContextMenuEntry{"Insert Copied Cells", "home.insertCopiedCells"};
    return ContextMenuEntry{"Insert Copied Cells\u2026", "ui:insertPaste"};
}

std::vector<ContextMenuEntry> with_insert_copied_cells(const std::vector<ContextMenuEntry>& entries, const Engine& engine,
                                                       std::string_view before) {
    std::vector<ContextMenuEntry> out = entries;
    if (const auto extra = insert_copied_cells_item(engine)) {
        const auto at = std::find_if(out.begin(), out.end(), [&](const ContextMenuEntry& e) { return e.label == before; });
        out.insert(at, *extra);
    }
    return out;
}

void show_grid_popups(SpreadsheetUi& ui, toolkit::Context& ctx) {
    show_cell_tips(ui, ctx);
    auto& request = ui.grid.popup_request;
    if (!request) return;
    using Kind = GridPopupRequest::Kind;
    const Id id = grid_popup_id(request->kind);
    toolkit::Memory& memory = ctx.memory();
    std::optional<toolkit::Rect> opener = request->anchor;
    const bool opening = !ui.grid.popup_request_shown;
    if (opening) {
        // The frame the grid asked: any other pop-up closes, this one opens
        // (a filter list fresh from the column's filter). It takes the keys:
        // the focus leaves what held it (the cells, a cell's edit, which
        // take it back as it closes), so none shows outside the pop-up.
        memory.close_popup();
        memory.open_popup_(id);
        memory.focused.reset();
        ui.grid.popup_request_shown = true;
        if (request->kind == Kind::Filter) {
            filter_table_first(ui, request->cell);
            FilterWork work;
            work.column = request->cell.col;
            if (const OpenWorkbook* doc = ui.engine.active_document(); doc && doc->workbook)
                for (const FilterItem& item :
                     filter_column_items(*doc->workbook, static_cast<std::uint32_t>(doc->workbook->active_sheet), request->cell.col))
                    work.values.push_back(FilterValue{item.text, item.checked, item.date});
            ctx.data().insert_temp(kFilterWork, std::move(work));
        }
    }
    bool close = false;
    const bool below_button = request->kind == Kind::Filter || request->kind == Kind::ValidationList;
    if (!below_button) opener = toolkit::Rect{request->at.x - 1, request->at.y - 1, 2, 2};
    const toolkit::Point at = request->kind == Kind::Filter ? toolkit::Point{request->anchor.x, request->anchor.bottom()} : request->at;
    const CellRef cell = request->cell;
    const Kind kind = request->kind;
    (void)toolkit::popup_at(
        ctx, id, at, toolkit::Align2::left_top(),
        [&](toolkit::Ui& popup) {
            if (kind == Kind::Filter) {
                FilterWork& work = ctx.data().get_temp_mut_or<FilterWork>(kFilterWork, FilterWork{});
                toolkit::fixed_width_column(popup, 230, [&](toolkit::Ui& in) { column_filter_popup(ui, in, work, close); });
            } else if (kind == Kind::ValidationList) {
                // A list of choices: its keys stop at its ends and page.
                ctx.popup_is_list(id);
                toolkit::menu_column(popup, [&](toolkit::Ui& in) { close = validation_list_entries(ui, in, cell, opening); });
            } else if (kind == Kind::CellMenu) {
                toolkit::menu_column(popup, [&](toolkit::Ui& in) { close = menu_entries(ui, in, with_insert_copied_cells(cell_context_menu_entries(), ui.engine, "Delete\u2026")); });
            } else {
                toolkit::menu_column(popup, [&](toolkit::Ui& in) {
                    close = menu_entries(ui, in, with_insert_copied_cells(header_context_menu_entries(kind == Kind::RowMenu), ui.engine, "Delete"));
                });
            }
        },
        toolkit::PopupCloseBehavior::CloseOnClickOutside, opener);
    if (close) memory.close_popup(id);
    if (!memory.is_popup_open(id)) {
        ui.grid.popup_request.reset();
        ui.grid.popup_request_shown = false;
        ctx.data().remove<FilterWork>(kFilterWork);
    }
}

}  // namespace kg::sheet::ui
