// View modes, custom views, split, windows and rulers. View modes write the
// document's workbook directly (no undo entry) and keep an unmodified window
// unmodified; custom views keep their records in the `_zr_custom_views`
// store and show one by running the commands that set each part; those
// are parts of the one command the user gave (its catalog row folds them),
// so the log replays a show or a split once and one undo takes it back.
#include <algorithm>
#include <memory>
#include <string>

#include "components/engine/cmd/extra/listings.h"
#include "components/engine/cmd/extra/view_commands.h"
#include "components/engine/cmd/support/names/a1_texts.h"
#include "components/engine/cmd/support/names/hidden_stores.h"
#include "components/engine/io/command_json.h"
#include "components/engine/lib/args.h"
#include "components/engine/lib/edit_transaction.h"
#include "components/engine/lib/execute.h"

namespace kg::sheet {
namespace {

// Each handler takes the active document, makes its change and answers with JSON, or with a
// no-workbook error where it needs a document and none is open. Changes travel by two routes: a
// view mode swaps in an altered clone of the workbook, while custom views and the split go through
// edit transactions or `execute_command`. Hiding and unhiding windows share
// `engine.hidden_windows`, a list of positions in `engine.workbooks` used as a stack, and both
// move `engine.active`. The `saved` test must come before the swap, because a document counts as
// unmodified while `saved` and `workbook` are the same pointer.
CmdResult set_sheet_view_mode(Engine& engine, const kg::Json& args, SheetView mode, const char* name) {
    auto sheet = arg_sheet_index(engine, args);
    if (!sheet.ok()) return std::move(sheet).error();
    OpenWorkbook* doc = engine.active_document();
    if (doc == nullptr) return CmdError::no_workbook();
    const bool was_saved = doc->saved == doc->workbook;
    auto copy = std::make_shared<Workbook>(clone_workbook(*doc->workbook));
    if (Sheet* s = copy->sheet_mut(*sheet)) s->view = mode;
    doc->workbook = std::move(copy);
    if (was_saved) doc->saved = doc->workbook;
    return kg::Json{{"view", name}};
}

// Joins the ranges with commas and no spaces, so ranges A1:B2 and D4 give "A1:B2,D4";
// `show_custom_view` later hands this text back to `selection.set` as its `range`.
std::string selection_text(const Selection& selection) {
    std::string out;
    for (const std::string& t : ranges_to_a1_texts(selection.ranges)) out += (out.empty() ? "" : ",") + t;
    return out;
}

// Replaces the whole store in one transaction, so callers pass the complete object with their
// change already made, not just the entry that differs.
CmdResult write_views(Engine& engine, const kg::Json& store) {
    return run_edit_transaction(engine, [&](EditContext& ctx) -> CmdResult {
        write_hidden_json_store(ctx.workbook, kCustomViewsStore, store);
        return kg::Json(nullptr);
    });
}

// Gives nothing for a parsed -1, 3.0 or "3", as well as for a number above `max`. With
// `UINT32_MAX`, 4294967295 passes and 4294967296 does not, which keeps the narrowing casts in
// `show_custom_view` exact.
std::optional<std::uint64_t> whole_number(const kg::Json& v, std::uint64_t max = UINT64_MAX) {
    if (!v.is_number_unsigned()) return std::nullopt;
    const std::uint64_t n = v.get<std::uint64_t>();
    return n <= max ? std::optional<std::uint64_t>(n) : std::nullopt;
}

// Restores the parts in order and stops at the first that fails. A part that is absent, or a
// sheet, selection or zoom of the wrong type, is skipped, so a partial record still shows what it
// holds.
CmdResult show_custom_view(Engine& engine, const kg::Json& view) {
    if (!view.is_object()) return kg::Json(nullptr);
    const auto step = [&](std::string_view id, kg::Json args) -> std::optional<CmdError> {
        auto done = execute_command(engine, id, std::move(args));
        if (!done.ok()) return std::move(done).error();
        return std::nullopt;
    };
    // The sheet comes first because the later steps name no sheet; the freeze, for one, is written
    // to whichever sheet is active by then.
    if (const auto it = view.find("sheet"); it != view.end() && it->is_number_unsigned()) {
        if (auto failed = step("sheet.activate", kg::Json{{"sheet", *it}})) return *failed;
    }
    if (const auto it = view.find("selection"); it != view.end() && it->is_string()) {
        if (auto failed = step("selection.set", kg::Json{{"range", *it}})) return *failed;
    }
    if (const auto it = view.find("zoom"); it != view.end() && it->is_number_unsigned()) {
        if (auto failed = step("view.zoom", kg::Json{{"percent", *it}})) return *failed;
    }
    // A missing key leaves the panes alone, but a key that holds anything other than two whole
    // numbers clears the freeze. [2,1] therefore freezes at row 2, column 1, and null unfreezes.
    if (const auto it = view.find("freeze"); it != view.end()) {
        std::optional<std::pair<std::uint32_t, std::uint32_t>> freeze;
        if (it->is_array() && it->size() >= 2) {
            const auto row = whole_number((*it)[0], UINT32_MAX), col = whole_number((*it)[1], UINT32_MAX);
            if (row && col) freeze.emplace(static_cast<std::uint32_t>(*row), static_cast<std::uint32_t>(*col));
        }
        auto done = edit_active_sheet(engine, [&](EditContext&, Sheet& sheet) -> CmdResult {
            // Compared before the assignment, since the scroll position of the frozen view is
            // dropped only when the freeze really changes; showing a view with the same freeze
            // keeps it.
            if (sheet.freeze != freeze) sheet.freeze_top_left = {};
            sheet.freeze = freeze;
            return kg::Json(nullptr);
        });
        if (!done.ok()) return done;
    }
    return kg::Json(nullptr);
}

}  // namespace

CmdResult cmd_view_normal(Engine& engine, kg::Json args) {
    return set_sheet_view_mode(engine, args, SheetView::Normal, "normal");
}
CmdResult cmd_view_page_layout(Engine& engine, kg::Json args) {
    return set_sheet_view_mode(engine, args, SheetView::PageLayout, "pageLayout");
}
CmdResult cmd_view_page_break_preview(Engine& engine, kg::Json args) {
    return set_sheet_view_mode(engine, args, SheetView::PageBreakPreview, "pageBreakPreview");
}

// One action runs per call, with `save` ahead of `show` and `show` ahead of `delete`; with none of
// them the call just lists the views. Saving under a name already in use replaces that view.
CmdResult cmd_view_custom_views(Engine& engine, kg::Json args) {
    const OpenWorkbook* doc = engine.active_document();
    if (doc == nullptr) return CmdError::no_workbook();
    kg::Json store = read_hidden_json_object(*doc->workbook, kCustomViewsStore);
    if (const auto name = arg_str(args, "save")) {
        const Workbook& wb = *doc->workbook;
        if (wb.active_sheet >= wb.sheet_count()) return CmdError::no_workbook();
        const Sheet& sheet = wb.sheet(wb.active_sheet);
        store[std::string(*name)] = kg::Json{
            {"sheet", wb.active_sheet},
            {"selection", selection_text(doc->selection)},
            {"zoom", sheet.zoom},
            {"freeze", io::json_from_opt_u32_pair(sheet.freeze)}};
        auto done = write_views(engine, store);
        if (!done.ok()) return done;
    } else if (const auto show = arg_str(args, "show")) {
        const auto it = store.find(std::string(*show));
        if (it == store.end()) return CmdError::invalid_params("view.customViews", "no such view");
        auto done = show_custom_view(engine, *it);
        if (!done.ok()) return done;
    } else if (const auto del = arg_str(args, "delete")) {
        // Erasing a name that is not there does nothing, so deleting an unknown view succeeds,
        // whereas showing one is an error.
        store.erase(std::string(*del));
        auto done = write_views(engine, store);
        if (!done.ok()) return done;
    }
    // Fetched again from the engine because the steps above may have put a new workbook in the
    // document; the answer is the store as it stands now.
    return read_hidden_json_store(*engine.active_document()->workbook, kCustomViewsStore);
}

CmdResult cmd_view_split(Engine& engine, kg::Json) {
    const OpenWorkbook* doc = engine.active_document();
    if (doc == nullptr) return CmdError::no_workbook();
    const Workbook& wb = *doc->workbook;
    // The index is tested before the sheet is read. An index out of range counts as not frozen,
    // and the freeze command then decides what to answer.
    const bool frozen = wb.active_sheet < wb.sheet_count() && wb.sheet(wb.active_sheet).freeze.has_value();
    return execute_command(engine, frozen ? "view.unfreezePanes" : "view.freezePanes", kg::Json::object());
}

CmdResult cmd_view_new_window(Engine& engine, kg::Json) {
    const OpenWorkbook* doc = engine.active_document();
    if (doc == nullptr) return CmdError::no_workbook();
    // The copy takes the document's calculation state as it is, so it shows
    // the same values without recalculating (volatile functions keep theirs).
    OpenWorkbook window(clone_workbook(*doc->workbook), doc->calc, doc->path, document_title(*doc) + ":2");
    // The constructor is not given the selection, so it is copied here for the new window to open
    // on the same cells.
    window.selection = doc->selection;
    return kg::Json{{"index", engine.push_workbook(std::move(window))}};
}

CmdResult cmd_view_hide_window(Engine& engine, kg::Json) {
    engine.hidden_windows.push_back(engine.active);
    if (engine.workbooks.size() > 1) {
        // Takes the lowest position not in the hidden list: with three workbooks and 0 just
        // hidden, 1 becomes active. If all are hidden, `next` stays 0.
        std::size_t next = 0;
        for (std::size_t i = 0; i < engine.workbooks.size(); ++i) {
            if (std::find(engine.hidden_windows.begin(), engine.hidden_windows.end(), i) == engine.hidden_windows.end()) {
                next = i;
                break;
            }
        }
        engine.active = next;
    }
    return kg::Json(nullptr);
}

// A given `index` wins over the window hidden last. The entry is erased before the range check, so
// a position past the end also leaves the list, and `std::erase` removes repeated entries
// together.
CmdResult cmd_view_unhide_window(Engine& engine, kg::Json args) {
    std::optional<std::size_t> index;
    if (const auto given = arg_u32(args, "index")) index = *given;
    else if (!engine.hidden_windows.empty()) index = engine.hidden_windows.back();
    if (!index) return kg::Json(nullptr);
    std::erase(engine.hidden_windows, *index);
    if (*index < engine.workbooks.size()) engine.active = *index;
    return kg::Json(nullptr);
}

CmdResult cmd_view_switch_windows(Engine& engine, kg::Json) { return window_list_json(engine); }

CmdResult cmd_view_ruler(Engine& engine, kg::Json args) {
    // Without `on` the call toggles: a hidden ruler has `hide_ruler` true, which is read as `on`
    // true and then stored as false.
    const bool on = arg_bool(args, "on").value_or(engine.hide_ruler);
    engine.hide_ruler = !on;
    return kg::Json{{"on", on}};
}

CmdResult cmd_noop(Engine&, kg::Json) { return kg::Json(nullptr); }

}  // namespace kg::sheet
