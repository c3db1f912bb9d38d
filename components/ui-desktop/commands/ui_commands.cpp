#include "components/ui-desktop/commands/ui_commands.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <limits>
#include <span>
#include <type_traits>
#include <vector>

#include "base/log.h"
#include "base/stop_request.h"
#include "base/unicode_text.h"
#include "components/core/cell_ref.h"
#include "components/engine/lib/execute.h"
#include "components/engine/cmd/insert/objects/picture_bytes.h"
#include "components/engine/lib/registry.h"
#include "components/model/workbook/sheet_geometry.h"
#include "components/model/workbook/sheet_places.h"
#include "components/ui-desktop/commands/open_workbook.h"
#include "components/ui-desktop/commands/pending_edits.h"
#include "components/ui-desktop/commands/text_box_commit.h"
#include "components/ui-desktop/dialogs/kinds/dialog_kinds.h"
#include "components/ui-desktop/language/translate.h"
#include "components/ui-desktop/language/ui_language.h"

namespace kg::sheet::ui {

namespace {

constexpr std::array<std::string_view, 70> kDataSheetIds = {
    "dataSheet.transpose", "edit.undo", "edit.redo", "edit.cut", "edit.copy", "edit.paste", "edit.autoFill", "edit.selectAll", "edit.goTo",
    "edit.find", "edit.findNext", "edit.findPrevious", "edit.replace", "edit.delete", "edit.fillDown",
    "edit.fillRight", "edit.fillUp", "edit.fillLeft", "edit.clearAll", "edit.clearFormats", "edit.clearContents",
    "home.bold", "home.italic", "home.underline", "home.strikethrough", "home.fontName", "home.fontSize",
    "home.increaseFontSize", "home.decreaseFontSize", "home.borders", "home.fillColor", "home.fontColor",
    "home.alignTop", "home.alignMiddle", "home.alignBottom", "home.alignLeft", "home.alignCenter", "home.alignRight",
    "home.wrapText", "home.accounting", "home.numberFormat", "home.percent", "home.comma", "home.increaseDecimal",
    "home.decreaseDecimal", "home.conditionalFormat", "home.manageRules", "home.clearRules", "home.insertRows",
    "home.insertColumns", "home.insertCopiedCells", "home.deleteRows", "home.deleteColumns", "home.rowHeight",
    "home.columnWidth", "home.autofitRowHeight", "home.autofitColumnWidth", "formulas.autoSum",
    "formulas.calculateNow", "formulas.calculateSheet", "data.sort", "data.sortAscending", "data.sortDescending",
    "data.filter", "data.filterBy", "data.clearFilter", "data.reapply", "view.zoom", "view.zoomIn", "view.zoomOut"};
constexpr std::array<std::string_view, 4> kDataSheetPrefixes = {"selection.", "cell.", "range.", "view.scroll"};
constexpr std::array<std::string_view, 15> kDataSheetDialogs = {
    "filterValue", "insertCells", "insertPaste", "deleteCells", "rowHeight", "columnWidth", "series", "cfQuick",
    "formatCells", "find", "goTo", "sort", "manageRules", "zoom", "insertFunction"};
// Commands that take the window away from the sheet a text box is edited
// on, or change what its text would be written into: the pending text-box
// edit is committed before them (besides every "file." id).
constexpr std::array<std::string_view, 15> kTextBoxCommitIds = {
    "edit.undo", "edit.redo", "sheet.next", "sheet.previous", "sheet.activate", "sheet.move", "sheet.hide",
    "sheet.unhide", "home.insertSheet", "home.deleteSheet", "object.move", "object.delete", "view.newWindow",
    "view.hideWindow", "view.unhideWindow"};

bool commits_text_box_first(std::string_view id) {
    return id.starts_with("file.") || id == "window.activate" ||
           std::find(kTextBoxCommitIds.begin(), kTextBoxCommitIds.end(), id) != kTextBoxCommitIds.end();
}

constexpr std::array<std::string_view, 8> kFileViewPages = {"home", "new", "open", "info",
                                                             "saveAs", "print", "export", "options"};

const Json* member(const Json& args, const char* name) {
    if (!args.is_object()) return nullptr;
    const auto it = args.find(name);
    return it == args.end() ? nullptr : &*it;
}

// A toggle: the member's bool, else the current value inverted.
bool toggled(const Json& args, const char* name, bool current) {
    const Json* v = member(args, name);
    return v && v->is_boolean() ? v->get<bool>() : !current;
}

std::string json_quoted(std::string_view text) {
    return Json(std::string(text)).dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Where the window shows each of the document's sheets it has scrolled: the
// first cell of the scrolling pane (from the grid's scroll offsets, kept in
// pixels from the split) and, where the grid last showed the sheet frozen as
// it is, where the frozen strips started. `frozen_only` leaves out the sheets
// with no frozen panes.
std::vector<ViewPosition> window_view_positions(const SpreadsheetUi& ui, const OpenWorkbook& doc, bool frozen_only) {
    std::vector<ViewPosition> positions;
    for (const auto& [key, offset] : ui.sheet_scroll) {
        if (key.first != doc.doc_id || key.second >= doc.workbook->sheets.size()) continue;
        const Sheet& sheet = *doc.workbook->sheets[key.second];
        if (sheet.view == SheetView::PageLayout || (frozen_only && !sheet.freeze)) continue;
        const std::uint32_t frozen_rows = sheet.freeze ? sheet.freeze->first : 0;
        const std::uint32_t frozen_cols = sheet.freeze ? sheet.freeze->second : 0;
        const double y = row_top_offset(sheet, frozen_rows) + std::max<double>(offset.second, 0) + 0.01;
        const double x = column_left_offset(sheet, frozen_cols) + std::max<double>(offset.first, 0) + 0.01;
        // Where the grid last showed this sheet's frozen strips start.
        std::optional<CellRef> strips;
        if (const auto& shown = ui.grid.last_freeze; shown && shown->doc == doc.doc_id && shown->sheet == key.second &&
                                                      shown->rows == frozen_rows && shown->columns == frozen_cols)
            strips = CellRef{shown->first_row, shown->first_column};
        positions.push_back({key.second, line_at_offset(y, sheet.default_row_height, sheet.rows, 1048576),
                             line_at_offset(x, sheet.default_col_width, sheet.cols, 16384), strips});
    }
    return positions;
}

// Writes each sheet's top-left view cell into the active document before a save.
void prepare_save(SpreadsheetUi& ui) {
    OpenWorkbook* doc = ui.engine.active_document();
    if (!doc || !doc->workbook) return;
    record_view_state(*doc, window_view_positions(ui, *doc, false));
}

// Where the window showed a document's sheets before a command: for each
// sheet it has scrolled, the scrolling pane's first cell (the window's own
// where it was handed to the command's edits, else the sheet's record) and
// how far into that cell's row and column the window was scrolled (sheet
// units).
struct PanesBefore {
    struct Pane {
        std::uint64_t sheet = 0;
        CellRef first;
        std::pair<float, float> into;
        bool handed = false;
    };
    std::uint64_t doc = 0;
    // The workbook the command found (one put back after a failure has no
    // edit that took the window's position).
    const Workbook* workbook = nullptr;
    std::vector<Pane> panes;
    // The same, held until the command has run.
    SharedWorkbook kept;
};

// How many edits back undo and redo find the window's panes again.
constexpr std::size_t kFollowedPanesKept = 64;
// How many sheets taken away keep their scroll for an undo.
constexpr std::size_t kParkedScrollsKept = 32;

// A command may move the lines before a frozen sheet's split (rows or
// columns inserted, deleted or moved there), and with them the sheet's record
// of its scrolling pane's first cell. So that the record moves from what the
// user sees, the window hands the command's edits where it shows the panes
// of frozen sheets whose records say otherwise (the workbook itself is not
// touched before the command: a run the command takes up, as a Solver's,
// holds on to it). Undo and redo put back a whole earlier workbook, with
// its records, and take no position (`follow_restored_panes` scrolls the
// sheets whose edit they put back). Not while an open's recalculation runs (the
// command's records are then the file's own).
std::optional<PanesBefore> record_window_panes(SpreadsheetUi& ui, std::string_view id) {
    if (id == "edit.undo" || id == "edit.redo") return std::nullopt;
    const OpenWorkbook* doc = ui.engine.active_document();
    if (!doc || !doc->workbook || doc->open_recalc) return std::nullopt;
    std::vector<ViewPosition> handed = window_view_positions(ui, *doc, true);
    std::erase_if(handed, [&](const ViewPosition& p) {
        const Sheet& sheet = *doc->workbook->sheets[p.sheet];
        return sheet.view_top_left == CellRef{p.top_row, p.left_col} &&
               (!p.freeze_top_left || sheet.freeze_top_left == *p.freeze_top_left);
    });
    PanesBefore before{doc->doc_id, doc->workbook.get(), {}, doc->workbook};
    for (const auto& [key, offset] : ui.sheet_scroll) {
        if (key.first != doc->doc_id || key.second >= doc->workbook->sheets.size()) continue;
        const Sheet& sheet = *doc->workbook->sheets[key.second];
        // The bound name comes in by value: clang 14 takes no structured
        // binding into a lambda.
        const auto mine = std::find_if(handed.begin(), handed.end(),
                                       [index = key.second](const ViewPosition& p) { return p.sheet == index; });
        const CellRef first = mine != handed.end() ? CellRef{mine->top_row, mine->left_col} : sheet.view_top_left;
        const auto [x, y] = pane_scroll_at(sheet, first);
        // Within the first cell only (a record the window never wrote may lie anywhere).
        const auto into = [](float shown, float at, double size) {
            const double d = static_cast<double>(shown) - at;
            return d > 0 && d < size ? static_cast<float>(d) : 0.0f;
        };
        before.panes.push_back({key.second, first,
                                {into(offset.first, x, column_left_offset(sheet, first.col + 1) - column_left_offset(sheet, first.col)),
                                 into(offset.second, y, row_top_offset(sheet, first.row + 1) - row_top_offset(sheet, first.row))},
                                mine != handed.end()});
    }
    if (!handed.empty()) ui.engine.shown_panes = Engine::ShownPanes{doc->doc_id, std::move(handed), false};
    return before;
}

// After the command: the sheet's record is where its panes are. A sheet whose
// scrolling pane's first cell the command moved is scrolled there, as far
// into that cell as before. A sheet whose position no edit took keeps the
// window's (its record is still the older one).
void follow_sheet_panes(SpreadsheetUi& ui, const PanesBefore& before) {
    bool taken = ui.engine.shown_panes && ui.engine.shown_panes->taken;
    ui.engine.shown_panes.reset();
    const auto doc = std::find_if(ui.engine.workbooks.begin(), ui.engine.workbooks.end(),
                                  [&](const OpenWorkbook& d) { return d.doc_id == before.doc; });
    if (doc == ui.engine.workbooks.end() || !doc->workbook) return;
    taken = taken && doc->workbook.get() != before.workbook;
    for (const PanesBefore::Pane& pane : before.panes) {
        if (pane.sheet >= doc->workbook->sheets.size() || (pane.handed && !taken)) continue;
        const Sheet& sheet = *doc->workbook->sheets[pane.sheet];
        if (sheet.view_top_left == pane.first) continue;
        const auto [x, y] = recorded_pane_scroll(sheet);
        std::pair<float, float>& scroll = ui.sheet_scroll[{before.doc, pane.sheet}];
        // Undo puts back the workbook the edit started from, redo this one:
        // each shows the sheet where the window showed it then.
        if (before.kept && doc->workbook != before.kept) {
            if (ui.followed_panes.size() >= kFollowedPanesKept) ui.followed_panes.pop_front();
            ui.followed_panes.push_back({before.doc, pane.sheet, before.kept, doc->workbook, scroll,
                                         {x + pane.into.first, y + pane.into.second}});
        }
        scroll = {x + pane.into.first, y + pane.into.second};
        // The grid carries its scroll across a freeze that changed from what
        // it last showed; the record already holds where the pane went.
        if (const auto& shown = ui.grid.last_freeze; shown && shown->doc == before.doc && shown->sheet == pane.sheet)
            ui.grid.last_freeze.reset();
    }
}

// Moves a document's entries of a map keyed by (document, sheet index) to
// their sheets' places after a command, as nodes (a reference the grid holds
// to an entry stays good); `taken` gets each entry whose sheet went, with
// the index it had.
template <typename Map, typename Taken>
void move_sheet_entries(Map& map, std::uint64_t doc_id, const std::vector<std::optional<std::size_t>>& to,
                        const Taken& taken) {
    std::vector<typename Map::node_type> moved;
    for (auto it = map.lower_bound({doc_id, 0}); it != map.end() && it->first.first == doc_id;) {
        const auto next = std::next(it);
        const auto index = static_cast<std::size_t>(it->first.second);
        if (!(index < to.size() && to[index] == index)) moved.push_back(map.extract(it));
        it = next;
    }
    for (auto& entry : moved) {
        const auto index = static_cast<std::size_t>(entry.key().second);
        if (index < to.size() && to[index]) {
            entry.key().second = static_cast<typename Map::key_type::second_type>(*to[index]);
            map.insert(std::move(entry));
        } else {
            taken(index, std::move(entry));
        }
    }
}

// After a command that inserted, deleted, moved or renamed sheets of the
// document (or an undo or redo that put such sheets back), all the window
// keeps by sheet index goes with the sheet: its scroll in the grid and in
// the page layout view, what the grid last showed of it (its active cell,
// its freeze, a zoom gesture or a selection's glide on it), the edits in
// progress on it and the sheet an Insert Picture dialog was opened for, and
// the panes recorded before the command. A sheet taken away parks its
// scrolls, and one brought back by an undo finds them again; what was in
// progress on it ends unstored (its cells are gone).
void carry_sheet_window_state(SpreadsheetUi& ui, std::uint64_t doc_id, const SharedWorkbook& before,
                              std::optional<PanesBefore>& panes) {
    const auto doc = std::find_if(ui.engine.workbooks.begin(), ui.engine.workbooks.end(),
                                  [&](const OpenWorkbook& d) { return d.doc_id == doc_id; });
    if (!before || doc == ui.engine.workbooks.end() || !doc->workbook || doc->workbook->sheets == before->sheets) return;
    const std::vector<SharedSheet>& after = doc->workbook->sheets;
    const std::vector<std::optional<std::size_t>> to = sheet_places_after(before->sheets, after);
    // Moves an index to its sheet's place; false when the sheet went.
    const auto follow = [&](auto& index) {
        const auto at = static_cast<std::size_t>(index);
        if (at >= to.size() || !to[at]) return false;
        index = static_cast<std::remove_reference_t<decltype(index)>>(*to[at]);
        return true;
    };
    const auto parked_for = [&](std::size_t index) -> SpreadsheetUi::ParkedScroll* {
        if (index >= before->sheets.size()) return nullptr;
        auto& parked = ui.parked_sheet_scroll;
        const auto found = std::find_if(parked.begin(), parked.end(), [&](const SpreadsheetUi::ParkedScroll& p) {
            return p.doc == doc_id && p.sheet == before->sheets[index];
        });
        if (found != parked.end()) return &*found;
        if (parked.size() >= kParkedScrollsKept) parked.pop_front();
        parked.push_back({doc_id, before->sheets[index], {}, std::nullopt});
        return &parked.back();
    };
    move_sheet_entries(ui.sheet_scroll, doc_id, to, [&](std::size_t index, SpreadsheetUi::SheetScrolls::node_type entry) {
        if (auto* p = parked_for(index)) p->entry = std::move(entry);
    });
    auto& page_scroll = ui.page_view.scroll;
    move_sheet_entries(page_scroll, doc_id, to, [&](std::size_t index, auto entry) {
        if (auto* p = parked_for(index)) p->pages = entry.mapped();
    });
    for (std::size_t j = 0; j < after.size(); ++j) {
        const auto parked = std::find_if(ui.parked_sheet_scroll.begin(), ui.parked_sheet_scroll.end(),
                                         [&](const SpreadsheetUi::ParkedScroll& p) { return p.doc == doc_id && p.sheet == after[j]; });
        if (parked == ui.parked_sheet_scroll.end()) continue;
        if (parked->entry && !ui.sheet_scroll.contains({doc_id, j})) {
            parked->entry.key().second = j;
            ui.sheet_scroll.insert(std::move(parked->entry));
        }
        if (parked->pages) page_scroll.try_emplace({doc_id, static_cast<std::uint32_t>(j)}, *parked->pages);
        ui.parked_sheet_scroll.erase(parked);
    }
    GridViewState& grid = ui.grid;
    if (auto& shown = grid.last_freeze; shown && shown->doc == doc_id && !follow(shown->sheet)) shown.reset();
    // The active cell the grid last showed: a sheet moved with its active
    // cell is not a new active cell to scroll to.
    if (auto& shown = grid.last_active; shown && shown->doc == doc_id && !follow(shown->sheet)) shown.reset();
    if (grid.zoom.doc == doc_id && !follow(grid.zoom.sheet)) grid.zoom = ZoomGesture{};
    if (grid.glide.doc == doc_id && !follow(grid.glide.sheet)) grid.glide = SelectionGlide{};
    // The commands run on the active document: so do the edits in progress.
    if (&*doc == ui.engine.active_document()) {
        if (ui.cell_edit && !follow(ui.cell_edit->sheet)) {
            ui.cell_edit.reset();
            ui.engine.edit_mode = EditMode::Ready;
        }
        if (ui.tab_rename && !follow(ui.tab_rename->sheet)) ui.tab_rename.reset();
        if (ui.page_view.edit && !follow(ui.page_view.edit->sheet)) cancel_header_footer_edit(ui);
        if (ui.page_view.margin_drag && !follow(ui.page_view.margin_drag->sheet)) ui.page_view.margin_drag.reset();
    }
    if (ui.text_box_edit && ui.text_box_edit->doc == doc_id && !follow(ui.text_box_edit->sheet)) cancel_text_box_edit(ui);
    // A sheet taken away is one no dialog can return to.
    if (ui.dialog && ui.dialog->target && ui.dialog->target->first == doc_id && !follow(ui.dialog->target->second))
        ui.dialog->target->second = std::numeric_limits<std::uint64_t>::max();
    if (panes && panes->doc == doc_id) {
        std::erase_if(panes->panes, [&](const PanesBefore::Pane& p) { return p.sheet >= to.size() || !to[p.sheet]; });
        for (PanesBefore::Pane& p : panes->panes) p.sheet = *to[p.sheet];
    }
}

// An edit made from a workbook that an earlier followed edit started from (that
// edit undone) begins another history there: its undo shows the window where
// the new edit found it, or leaves it be, never where the older one did.
void forget_superseded_panes(SpreadsheetUi& ui, std::uint64_t doc_id, const SharedWorkbook& before) {
    const auto doc = std::find_if(ui.engine.workbooks.begin(), ui.engine.workbooks.end(),
                                  [&](const OpenWorkbook& d) { return d.doc_id == doc_id; });
    if (!before || doc == ui.engine.workbooks.end() || doc->undo.empty() || doc->undo.back().workbook != before) return;
    std::erase_if(ui.followed_panes,
                  [&](const SpreadsheetUi::FollowedPane& f) { return f.doc == doc_id && f.before.lock() == before; });
}

// Undo or redo that put back the workbook an edit the window followed started
// from (undo) or made (redo) shows each sheet whose pane's first cell it moved
// where the window showed it then, as the edit itself did; only where the
// record of that cell changed. The window stays where it is elsewhere.
void follow_restored_panes(SpreadsheetUi& ui, std::uint64_t doc_id, const SharedWorkbook& before, bool undo) {
    const auto doc = std::find_if(ui.engine.workbooks.begin(), ui.engine.workbooks.end(),
                                  [&](const OpenWorkbook& d) { return d.doc_id == doc_id; });
    if (!before || doc == ui.engine.workbooks.end() || !doc->workbook || doc->workbook == before) return;
    const SharedWorkbook& restored = doc->workbook;
    std::erase_if(ui.followed_panes, [](const SpreadsheetUi::FollowedPane& f) { return f.before.expired() && f.after.expired(); });
    for (SpreadsheetUi::FollowedPane& f : ui.followed_panes) {
        if (f.doc != doc_id || (undo ? f.before : f.after).lock() != restored) continue;
        // The workbook the other of the two puts back from now on.
        (undo ? f.after : f.before) = before;
        if (f.sheet >= restored->sheets.size() || f.sheet >= before->sheets.size() ||
            restored->sheets[f.sheet]->view_top_left == before->sheets[f.sheet]->view_top_left)
            continue;
        ui.sheet_scroll[{doc_id, f.sheet}] = undo ? f.before_offset : f.after_offset;
        if (const auto& shown = ui.grid.last_freeze; shown && shown->doc == doc_id && shown->sheet == f.sheet)
            ui.grid.last_freeze.reset();
    }
}

// The document's title without its last extension ("Book1" for none).
std::string file_stem(const std::string& name) {
    const std::string stem = std::filesystem::path(name).stem().string();
    return stem.empty() ? "Book1" : stem;
}

std::optional<std::string> active_title(const SpreadsheetUi& ui) {
    const OpenWorkbook* doc = ui.engine.active_document();
    if (!doc) return std::nullopt;
    return document_title(*doc);
}

}  // namespace

bool is_data_sheet_command(std::string_view id) {
    for (std::string_view prefix : {std::string_view("dialog:"), std::string_view("ui:")})
        if (id.starts_with(prefix)) {
            const std::string_view rest = id.substr(prefix.size());
            for (std::string_view d : kDataSheetDialogs)
                if (d == rest) return true;
            return false;
        }
    for (std::string_view s : kDataSheetIds)
        if (s == id) return true;
    for (std::string_view p : kDataSheetPrefixes)
        if (id.starts_with(p)) return true;
    return false;
}

std::optional<int> parse_file_view_page(std::string_view name) {
    name = trim_unicode_space(name);
    for (std::size_t i = 0; i < kFileViewPages.size(); ++i)
        if (ascii_iequals(kFileViewPages[i], name)) return static_cast<int>(i);
    return std::nullopt;
}

std::optional<std::string> file_view_page_name(const SpreadsheetUi& ui) {
    if (!ui.file_view || ui.file_view->page < 0 || ui.file_view->page >= static_cast<int>(kFileViewPages.size()))
        return std::nullopt;
    return std::string(kFileViewPages[static_cast<std::size_t>(ui.file_view->page)]);
}

std::string suggested_file_name(const std::optional<std::string>& title) { return title ? *title : "Book1"; }

void open_file_view_page(SpreadsheetUi& ui, int page) {
    if (!ui.file_view_enabled) return;
    if (ui.file_view) {
        ui.file_view->page = page;
        return;
    }
    ui.file_view.emplace();
    ui.file_view->page = page;
}

void show_command_error(SpreadsheetUi& ui, const CmdError& error) {
    if (error.kind == CmdErrorKind::Message && error.subject == kOutputWaitRefusalCode) {
        show_command_error(ui, std::string(kOutputWaitRefusalText));
        return;
    }
    if (error.kind == CmdErrorKind::Unavailable) {
        ui.toast = HeldText{error.text(), {}};
        ui.toast_shown_at = ui.now_ms();
        return;
    }
    show_command_error(ui, error.text());
}

void show_command_error(SpreadsheetUi& ui, const std::string& text) {
    ui.message_box = program_message_box(ui, text_after_backtick_colon(text));
}

std::string file_dialog_folder(const SpreadsheetUi& ui) {
    namespace fs = std::filesystem;
    const auto folder = [](const std::string& path) {
        std::error_code ec;
        return !path.empty() && fs::is_directory(path, ec);
    };
    if (folder(ui.last_dialog_folder)) return ui.last_dialog_folder;
    if (!ui.ui_state.recent.empty())
        if (const std::string last = fs::path(ui.ui_state.recent.front()).parent_path().string(); folder(last)) return last;
    return {};
}

void note_dialog_folder(SpreadsheetUi& ui, const std::string& chosen) {
    const std::string folder = std::filesystem::path(chosen).parent_path().string();
    if (!folder.empty()) ui.last_dialog_folder = folder;
}

void open_file_chooser(SpreadsheetUi& ui, const std::string& purpose, const std::string& name) {
    ui.dialog = build_dialog_state(ui, "fileChooser",
                                   Json{{"purpose", purpose}, {"name", name}, {"folder", file_dialog_folder(ui)}});
}

bool own_file_chooser_allowed(const SpreadsheetUi& ui) { return !ui.data_sheet; }

bool deliver_download(SpreadsheetUi& ui, const UiCommandResult& answer, const std::string& name) {
    if (!answer) {
        ui.message_box = program_message_box(ui, text_after_backtick_colon(answer.error()));
        return false;
    }
    const Json* encoded = member(*answer, "base64");
    const auto bytes = encoded && encoded->is_string() ? decode_data_url_base64(encoded->get<std::string>()) : std::nullopt;
    if (!bytes || !ui.host.download) return false;
    const Json* named = member(*answer, "name");
    const std::string file = named && named->is_string() && !named->get<std::string>().empty() ? named->get<std::string>() : name;
    if (auto failed = ui.host.download(file, std::string(bytes->begin(), bytes->end()))) {
        ui.message_box = program_message_box(ui, *failed);
        return false;
    }
    return true;
}

bool download_workbook(SpreadsheetUi& ui) {
    return deliver_download(ui, execute_ui_command(ui, "file.saveBytes", Json{{"format", "xlsx"}}), "Book.xlsx");
}

namespace {

// Save As where the host has no save dialog: the window's own, else the
// workbook's bytes to the host's download, else the message that nothing
// can take the file.
void save_as_without_picker(SpreadsheetUi& ui) {
    if (own_file_chooser_allowed(ui)) return open_file_chooser(ui, "saveAs", suggested_file_name(active_title(ui)));
    if (ui.host.download) {
        (void)download_workbook(ui);
        return;
    }
    ui.message_box = program_message_box(ui, kNoFilePickerText);
}

}  // namespace

bool open_dialog(SpreadsheetUi& ui, const std::string& kind, Json args) {
    if (kind.size() > 4 && kind.starts_with("host:")) {
        ui.host_request = kind.substr(5);
        return true;
    }
    if (ui.data_sheet && !is_data_sheet_command("dialog:" + kind)) return true;
    if (!commit_text_box_edit_or_say(ui)) return true;
    if (kind == "open") {
        const DesktopPick picked = ui.host.pick_open_path ? ui.host.pick_open_path() : DesktopPick::not_shown();
        if (!picked.shown) {
            open_file_chooser(ui, "open", "");
            return true;
        }
        if (!picked.path) return true;
        note_dialog_folder(ui, *picked.path);
        open_workbook_path(ui, *picked.path);
    } else if (kind == "saveAs") {
        const std::string suggested = suggested_file_name(active_title(ui));
        const DesktopPick picked = ui.host.pick_save_path ? ui.host.pick_save_path(suggested) : DesktopPick::not_shown();
        if (!picked.shown) {
            save_as_without_picker(ui);
            return true;
        }
        if (!picked.path) return true;
        std::string path = *picked.path;
        if (!std::filesystem::path(path).has_extension()) path += ".xlsx";
        note_dialog_folder(ui, path);
        run_ui_command(ui, "file.save", Json{{"path", path}});
    } else if (kind == "options") {
        open_file_view_page(ui, 7);
    } else if (kind == "backstage") {
        const Json* page = member(args, "page");
        const auto found = page && page->is_string() ? parse_file_view_page(page->get<std::string>()) : std::nullopt;
        open_file_view_page(ui, found.value_or(0));
    } else if (is_pane_request_kind(kind)) {
        // Panes, not dialogs: an open dialog closes.
        ui.dialog.reset();
        if (kind == "comments") {
            ui.task_pane.reset();
            run_ui_command(ui, "review.showComments", Json{{"on", true}});
        } else {
            ui.task_pane = kind == "selectionPane" ? std::string("selection") : kind;
        }
    } else {
        bool known = true;
        auto built = build_dialog_state(ui, kind, std::move(args), &known);
        if (!known) return false;
        ui.dialog = std::move(built);
    }
    return true;
}

std::optional<std::uint32_t> inserted_chart_id(const Json& answer) {
    if (!answer.is_object() || !answer.contains("chart")) return std::nullopt;
    const Json& c = answer["chart"];
    if (c.is_number_unsigned() || c.is_number_integer()) {
        if (c.is_number_integer() && !c.is_number_unsigned() && c.get<std::int64_t>() < 0) return std::nullopt;
        const std::uint64_t v = c.get<std::uint64_t>();
        if (v <= std::numeric_limits<std::uint32_t>::max()) return static_cast<std::uint32_t>(v);
        return std::nullopt;
    }
    if (c.is_number_float()) {
        const double v = c.get<double>();
        if (std::isfinite(v) && v >= 0 && v == std::floor(v) && v <= std::numeric_limits<std::uint32_t>::max())
            return static_cast<std::uint32_t>(v);
    }
    return std::nullopt;
}

void extend_selection_to(SpreadsheetUi& ui, CellRef target, bool reveal) {
    OpenWorkbook* doc = ui.engine.active_document();
    if (!doc) return;
    const CellRef anchor = doc->selection.anchor, active = doc->selection.active_cell;
    const RangeRef r{{std::min(anchor.row, target.row), std::min(anchor.col, target.col)},
                     {std::max(anchor.row, target.row), std::max(anchor.col, target.col)}};
    std::string range;
    const std::vector<RangeRef>& ranges = doc->selection.ranges;
    for (std::size_t i = 0; i + 1 < ranges.size(); ++i) range += range_ref_to_a1(ranges[i]) + ",";
    range += cell_ref_to_a1(r.start) + ":" + cell_ref_to_a1(r.end);
    (void)execute_command_text_error(ui.engine, "selection.set", Json{{"active", cell_ref_to_a1(active)}, {"range", range}});
    if (OpenWorkbook* d = ui.engine.active_document()) d->selection.anchor = anchor;
    if (reveal) ui.scroll_to_active_cell = ui.scroll_to_moving_corner = true;
}

void open_first_page_header(SpreadsheetUi& ui) {
    const auto shown_as_pages = [&ui] {
        const OpenWorkbook* doc = ui.engine.active_document();
        return doc && doc->workbook && doc->workbook->active_sheet < doc->workbook->sheet_count() &&
               doc->workbook->sheet(doc->workbook->active_sheet).view == SheetView::PageLayout;
    };
    if (!shown_as_pages()) run_ui_command(ui, "view.pageLayout", Json::object());
    // Refused (no book, or the data sheet's allow-list): no edit to open.
    if (shown_as_pages()) ui.page_view.open_header_request = true;
}

UiCommandResult execute_ui_command(SpreadsheetUi& ui, std::string_view id, Json args) {
    CmdResult result = execute_ui_command_typed(ui, id, std::move(args));
    if (!result) return result.error().text();
    return std::move(*result);
}

namespace {

// The commands that write the active book's values out (each settles them
// first, settle_values_for_output); the Print page's submit makes its PDF
// through file.print.
bool writes_values_out(std::string_view id) {
    static constexpr std::string_view kIds[] = {"file.save",      "file.saveBytes", "file.exportCsv", "file.exportHtml",
                                                "file.exportPdf", "file.print",     "ui.printSubmit"};
    return std::find(std::begin(kIds), std::end(kIds), id) != std::end(kIds);
}

}  // namespace

const OutputWaitTexts& output_wait_texts(std::string_view id) {
    static constexpr OutputWaitTexts kSave{
        "The save", "The save is carried out once the book's calculation ends. Esc cancels it.",
        "The save was cancelled before the book's calculation ended: nothing was written."};
    static constexpr OutputWaitTexts kExport{
        "The export", "The export is carried out once the book's calculation ends. Esc cancels it.",
        "The export was cancelled before the book's calculation ended: nothing was written."};
    static constexpr OutputWaitTexts kPrint{
        "The print", "The print is carried out once the book's calculation ends. Esc cancels it.",
        "The print was cancelled before the book's calculation ended: nothing was written."};
    if (id == "file.print" || id == "ui.printSubmit") return kPrint;
    if (id.starts_with("file.export")) return kExport;
    return kSave;
}

std::string output_wait_subject(std::string_view id) { return std::string(output_wait_texts(id).subject); }

bool begin_output_wait(SpreadsheetUi& ui, std::string_view id, Json& args) {
    if (!writes_values_out(id) || !ui.engine.recalc_opens_on_worker || program_stop_requested()) return false;
    const OpenWorkbook* doc = ui.engine.active_document();
    if (doc == nullptr || !doc->values_unsettled()) return false;
    // A plain save of a book without a file asks for one first.
    const Json* path = member(args, "path");
    if (id == "file.save" && !doc->path && !(path && path->is_string())) return false;
    ui.output_wait = SpreadsheetUi::OutputWait{std::string(id), std::move(args), doc->doc_id, ++ui.output_wait_serial};
    return true;
}

void advance_output_wait(SpreadsheetUi& ui) {
    if (!ui.output_wait) return;
    const std::uint64_t serial = ui.output_wait->serial;
    const auto end = [&ui, serial](std::optional<Json> answer, std::string error) {
        ui.output_wait_ended = SpreadsheetUi::OutputWaitEnd{serial, std::move(answer), std::move(error)};
    };
    // The stop cuts the calculation short: what it left is not written.
    if (program_stop_requested()) {
        ui.output_wait.reset();
        return end(std::nullopt, std::string(kOutputStoppedText));
    }
    const auto doc = std::find_if(ui.engine.workbooks.begin(), ui.engine.workbooks.end(),
                                  [&](const OpenWorkbook& d) { return d.doc_id == ui.output_wait->doc_id; });
    if (doc == ui.engine.workbooks.end()) {
        const std::string text = output_wait_subject(ui.output_wait->command) + " did not run: its book was closed.";
        ui.output_wait.reset();
        ui.closing_window = false;
        return end(std::nullopt, text);
    }
    if (doc->values_unsettled()) return;
    // The book it was asked of is the one written, whichever shows now.
    ui.engine.active = static_cast<std::size_t>(doc - ui.engine.workbooks.begin());
    SpreadsheetUi::OutputWait wait = std::move(*ui.output_wait);
    ui.output_wait.reset();
    CmdResult result = execute_ui_command_typed(ui, wait.command, std::move(wait.args));
    if (!result) {
        ui.closing_window = false;
        show_command_error(ui, result.error());
        return end(std::nullopt, result.error().text());
    }
    end(std::move(*result), {});
    if (wait.close_after) {
        // Saved, the book goes, as the prompt's Save does at once; the
        // window's close goes on with the next book.
        const OpenWorkbook* saved = ui.engine.active_document();
        if (saved && saved->doc_id == wait.doc_id && !saved->modified()) run_ui_command(ui, "file.close", Json{{"force", true}});
        else ui.closing_window = false;
    }
}

void cancel_output_wait(SpreadsheetUi& ui) {
    if (!ui.output_wait) return;
    ui.closing_window = false;
    // The waiting command's answer and the toast's record stay in English;
    // the toast shows in the window's language.
    const std::string_view text = output_wait_texts(ui.output_wait->command).cancelled;
    ui.output_wait_ended = SpreadsheetUi::OutputWaitEnd{ui.output_wait->serial, std::nullopt, std::string(text)};
    ui.output_wait.reset();
    ui.toast = HeldText::own(std::string(text));
    ui.toast_shown_at = ui.now_ms();
}

CmdResult execute_ui_command_typed(SpreadsheetUi& ui, std::string_view id, Json args) {
    // While a save waits for the book's calculation, the books stay as they
    // are: what it writes is what the user saw when asking for it.
    if (ui.output_wait) {
        const CommandSpec* spec = find_command_spec(ui.engine.commands, id);
        if ((spec && changes_workbook(*spec)) || writes_values_out(id))
            return CmdError::coded(kOutputWaitRefusalCode, std::string(kOutputWaitRefusalText));
    }
    if (commits_text_box_first(id))
        if (auto committed = commit_text_box_edit(ui); !committed) {
            // An edit whose sheet is no longer shown waits for it: the
            // commands that go back to a sheet still run.
            const bool back_to_it = !text_box_sheet_is_active(ui) &&
                                    (id == "sheet.activate" || id == "sheet.next" || id == "sheet.previous" ||
                                     id == "window.activate");
            if (!back_to_it) return CmdError::msg(committed.error());
        }
    // A header or footer typed on the pages and a tab's new name go into
    // the workbook before it is saved, printed, closed or left (an undo
    // leaves them: it would take them back at once).
    if (commits_text_box_first(id) && id != "edit.undo" && id != "edit.redo") {
        commit_header_footer_edit(ui);
        commit_sheet_tab_rename(ui);
    }
    if (id == "file.save" || id == "file.saveAs" || id == "file.saveBytes") prepare_save(ui);
    if (begin_output_wait(ui, id, args)) return Json{{"waiting", true}};
    UiState& s = ui.ui_state;
    if (id == "view.theme") {
        const Json* mode = member(args, "mode");
        const std::string m = mode && mode->is_string() ? mode->get<std::string>() : std::string();
        if (m == "dark") {
            s.dark = true;
            s.systemTheme = false;
        } else if (m == "light") {
            s.dark = false;
            s.systemTheme = false;
        } else if (m == "system") {
            s.systemTheme = true;
        } else {
            return CmdError::msg("theme mode must be system, light, or dark");
        }
        return Json{{"mode", s.systemTheme ? "system" : s.dark ? "dark" : "light"}};
    }
    if (id == "view.darkMode") {
        const bool effective = s.systemTheme ? ui.dark_effective : s.dark;
        s.dark = toggled(args, "on", effective);
        s.systemTheme = false;
        return Json{{"on", s.dark}};
    }
    if (id == "view.animations") {
        s.animations = toggled(args, "on", s.animations);
        return Json{{"on", s.animations}};
    }
    if (id == "options.autoComplete") {
        s.autocomplete = toggled(args, "on", s.autocomplete);
        return Json{{"on", s.autocomplete}};
    }
    if (id == "view.collapseRibbon") {
        s.ribbonCollapsed = !s.ribbonCollapsed;
        return Json(nullptr);
    }
    // Without a text "tab", Home; "" shows no tab marked. A name that is no
    // tab is refused: the ribbon would show Home's body with no tab marked.
    if (id == "ui.ribbonTab") {
        const Json* tab = member(args, "tab");
        const std::string name = tab && tab->is_string() ? tab->get<std::string>() : "Home";
        if (!is_ribbon_tab_name(name)) {
            std::string tabs;
            for (const auto& list : {std::span<const std::string_view>(kFixedRibbonTabs), std::span<const std::string_view>(kContextualRibbonTabs)})
                for (std::string_view t : list) tabs += (tabs.empty() ? "" : ", ") + std::string(t);
            return CmdError::msg("`tab` is \"" + name + "\": the ribbon has no such tab (its tabs: " + tabs + ")");
        }
        s.ribbonTab = name;
        return Json(nullptr);
    }
    if (id == "view.interfaceScale") {
        const Json* percent = member(args, "percent");
        if (percent && percent->is_number() && std::isfinite(percent->get<double>())) {
            s.interfaceScale = static_cast<std::uint16_t>(std::clamp(std::round(percent->get<double>()), 75.0, 200.0));
        } else if (percent && percent->is_string() && ascii_iequals(percent->get<std::string>(), "auto")) {
            s.interfaceScale = 100;
        } else {
            return CmdError::msg("missing `percent` (75\xE2\x80\x93" "200, or \"auto\")");
        }
        return Json{{"percent", s.interfaceScale}};
    }
    if (id == "app.language.set") {
        const Json* lang = member(args, "language");
        if (!lang || !lang->is_string()) lang = member(args, "code");
        const std::string text = lang && lang->is_string() ? lang->get<std::string>() : std::string();
        const auto language = parse_language_code(text);
        if (!language)
            return CmdError::msg("unknown language " + json_quoted(text) + " (use " + language_code_choices() + ")");
        s.language = *language;
        return Json{{"language", language_code(*language)}};
    }
    if (id == "app.language.english" || id == "app.language.japanese") {
        s.language = id == "app.language.english" ? UiLanguage::En : UiLanguage::Ja;
        return Json{{"language", language_code(s.language)}};
    }
    if (id == "ui.backstage") {
        const Json* page = member(args, "page");
        if (page && page->is_string()) {
            const std::string name(trim_unicode_space(page->get<std::string>()));
            if (name.empty() || name == "none" || name == "close") {
                ui.file_view.reset();
            } else if (const auto found = std::find(kFileViewPages.begin(), kFileViewPages.end(), name);
                       found != kFileViewPages.end()) {
                // Names are compared exactly ("Print" is no page).
                open_file_view_page(ui, static_cast<int>(found - kFileViewPages.begin()));
            } else {
                return CmdError::msg("unknown File page " + json_quoted(name) +
                                     " (use home, new, open, info, saveAs, print, export, options or close)");
            }
        } else {
            open_file_view_page(ui, 0);
        }
        const auto name = file_view_page_name(ui);
        return Json{{"page", name ? Json(*name) : Json(nullptr)}};
    }
    if (id == "ui.printSettings" || id == "ui.printSubmit") {
        UiCommandResult done = id == "ui.printSettings" ? apply_print_settings(ui.print_panel, args, ui.host.printer_discovery)
                                                        : submit_print_job(ui, std::move(args));
        if (!done) return CmdError::msg(done.error());
        return std::move(*done);
    }
    if (id == "ui.dialog") {
        const Json* name = member(args, "name");
        const std::string kind = name && name->is_string() ? name->get<std::string>() : std::string();
        open_dialog(ui, kind, args);
        return Json{{"dialog", ui.dialog ? Json(ui.dialog->kind) : Json(nullptr)}};
    }
    if (id == "ui.notice") {
        if (!ui.notice) return Json(nullptr);
        Json action = ui.notice->action ? Json::array({ui.notice->action->first, ui.notice->action->second}) : Json(nullptr);
        return Json{{"text", ui.notice->text}, {"kind", ui.notice->warning ? "warning" : "info"}, {"action", action}};
    }
    if (id == "dataSheet.transpose") {
        // Carried out by the host mode, which owns the chart's document.
        ui.transpose_requested = ui.data_sheet_transposed.has_value();
        return Json{{"transposable", ui.data_sheet_transposed.has_value()}};
    }
    if (id == "ui.notice.dismiss") {
        ui.notice.reset();
        return Json(nullptr);
    }
    // The toast shown (it goes by itself after kToastMillis), for scripts
    // that check its text and take it away instead of waiting.
    if (id == "ui.toast") return ui.toast ? Json{{"text", ui.toast->english()}} : Json(nullptr);
    if (id == "ui.toast.dismiss") {
        ui.toast.reset();
        return Json(nullptr);
    }
    if (id == "ui.message.dismiss") {
        ui.message_box.reset();
        return Json(nullptr);
    }
    const OpenWorkbook* active = ui.engine.active_document();
    const std::uint64_t active_id = active ? active->doc_id : 0;
    const SharedWorkbook sheets_before = active ? active->workbook : nullptr;
    std::optional<PanesBefore> panes = record_window_panes(ui, id);
    CmdResult result = execute_command(ui.engine, id, std::move(args));
    carry_sheet_window_state(ui, active_id, sheets_before, panes);
    const bool undoing = id == "edit.undo" || id == "edit.redo";
    if (!undoing) forget_superseded_panes(ui, active_id, sheets_before);
    if (panes) follow_sheet_panes(ui, *panes);
    if (undoing) follow_restored_panes(ui, active_id, sheets_before, id == "edit.undo");
    if (!result) return result;
    // A PDF or print job cut short at the page limit says so in the notice
    // bar, whichever road asked for it.
    if (const Json* cut = member(*result, "cut"); cut && cut->is_object() && cut->contains("message") &&
                                                   (*cut)["message"].is_string())
        ui.notice = Notice{(*cut)["message"].get<std::string>(), std::nullopt, true};
    if (id == "insert.chart")
        if (const auto chart = inserted_chart_id(*result)) ui.selected_object = chart;
    // The grid draws the last trace until Remove Arrows or the next trace.
    if (id == "formulas.tracePrecedents" || id == "formulas.traceDependents") ui.grid.trace_arrows = *result;
    else if (id == "formulas.removeArrows") ui.grid.trace_arrows.reset();
    return std::move(*result);
}

UiCommandResult run_ui_command_result(SpreadsheetUi& ui, std::string_view id, Json args) {
    CmdResult result = run_ui_command_typed(ui, id, std::move(args));
    if (!result) return result.error().text();
    return std::move(*result);
}

CmdResult run_ui_command_typed(SpreadsheetUi& ui, std::string_view id, Json args) {
    CmdResult result = execute_ui_command_typed(ui, id, std::move(args));
    if ((id == "edit.cut" || id == "edit.copy") && result) {
        std::optional<std::string> text;
        if (ui.host.read_clipboard_text) text = ui.host.read_clipboard_text();
        if (text) {
            std::string normalized;
            for (std::size_t i = 0; i < text->size(); ++i)
                if (!((*text)[i] == '\r' && i + 1 < text->size() && (*text)[i + 1] == '\n')) normalized += (*text)[i];
            text = normalized.empty() ? std::nullopt : std::optional<std::string>(normalized);
        }
        ui.last_copy_text = text;
        ui.cut_text = id == "edit.cut" ? text : std::nullopt;
    }
    return result;
}

void run_ui_command(SpreadsheetUi& ui, std::string_view id, Json args) {
    if (ui.data_sheet && !is_data_sheet_command(id)) return;
    if (id == "file.print") {
        // The Print page where the File view may open; printing at once
        // where it may not (a chart's data sheet).
        if (ui.file_view_enabled) open_file_view_page(ui, 5);
        else print_now(ui, std::move(args));
        return;
    }
    if (id == "file.exportPdf") {
        const Json* path = member(args, "path");
        if (!(path && path->is_string() && !path->get<std::string>().empty())) {
            const std::string suggested = file_stem(active_title(ui).value_or("Book1")) + ".pdf";
            const DesktopPick chosen = ui.host.pick_save_path ? ui.host.pick_save_path(suggested) : DesktopPick::not_shown();
            if (!chosen.shown) return open_file_chooser(ui, "export:pdf", suggested);
            if (!chosen.path) return;
            note_dialog_folder(ui, *chosen.path);
            const std::string pdf = std::filesystem::path(*chosen.path).replace_extension("pdf").string();
            if (args.is_object()) args["path"] = pdf;
            else args = Json{{"path", pdf}};
            if (auto r = execute_ui_command_typed(ui, id, std::move(args)); !r) show_command_error(ui, r.error());
            return;
        }
    }
    if (auto r = run_ui_command_typed(ui, id, std::move(args)); !r) show_command_error(ui, r.error());
}

}  // namespace kg::sheet::ui
