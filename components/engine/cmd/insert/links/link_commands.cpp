// Hyperlinks on cells and following them, and appending a symbol to the
// active cell. A link target is stored and shown as given; following one
// never opens anything itself: a place in the workbook is selected through
// edit.goTo, an outside address is handed to the interface, which asks the
// user before it opens it.
#include "components/engine/cmd/insert/links/link_commands.h"

#include "components/engine/cmd/insert/links/link_targets.h"
#include "components/engine/cmd/support/names/name_text.h"
#include "components/engine/lib/args.h"
#include "components/engine/lib/edit_transaction.h"
#include "components/engine/lib/engine.h"
#include "components/engine/lib/execute.h"
#include "components/model/workbook/sheet_access.h"
#include "components/model/workbook/style_derivations.h"

namespace kg::sheet {
namespace {

// Links live in each sheet's hyperlinks map, keyed by cell, apart from the cell's value and style.
// Setting or removing one resolves the cell first and then changes the map inside
// run_edit_transaction, working on the workbook of the edit context. Opening reads the map without
// changing it, classifies the target, and ends in another command or in a request queued on the
// engine. Appending a symbol leaves the map alone and passes the new text to cell.set, so it has
// no transaction of its own here.
CmdResult remove_link(Engine& engine, const SheetCell& at) {
    // The cell keeps its value and its link look.
    return run_edit_transaction(engine, [&](EditContext& ctx) -> CmdResult {
        // The index was resolved before the transaction began, so it is looked up again in the
        // workbook being edited, and a failed lookup ends the command with that error.
        auto sheet = sheet_by_index_or_err(ctx.workbook, at.sheet);
        if (!sheet.ok()) return std::move(sheet).error();
        (*sheet)->hyperlinks.erase(at.cell);
        // Also reached when the cell had no link: erasing an absent key does nothing, so removing
        // twice succeeds twice. No changed cell is recorded, since neither value nor style was
        // touched.
        return kg::Json(nullptr);
    });
}

}  // namespace

CmdResult cmd_insert_link(Engine& engine, kg::Json args) {
    auto at = arg_sheet_cell(engine, args);
    if (!at.ok()) return std::move(at).error();
    // Tested before the target is read, so remove: true wins even when a target is given too;
    // false or a missing key goes on to set a link.
    if (arg_bool(args, "remove") == true) return remove_link(engine, *at);
    const std::optional<std::string_view> target = arg_str(args, "target");
    // A missing target is a request for the dialog, not an error, and the workbook stays as it
    // was.
    if (!target) {
        queue_dialog(engine, "insertLink");
        return kg::Json(nullptr);
    }
    // These are views, not copies, and the lambda below captures them by reference, so args must
    // stay alive and unmoved until the transaction has returned.
    const std::optional<std::string_view> text = arg_str(args, "text");
    const std::optional<std::string_view> tooltip = arg_str(args, "tooltip");
    // Decided before the edit, with the cell's own sheet as context; the answer is stored with the
    // link.
    const bool external = link_target_is_external(*engine.active_document()->workbook, at->sheet, *target);
    return run_edit_transaction(engine, [&](EditContext& ctx) -> CmdResult {
        // Read before the cell is written, because set_cell_at replaces the whole cell. The range
        // check is needed as sheet() is called ahead of the checked lookup below; the 0 merely
        // fills in until that lookup reports the bad index.
        const std::uint32_t old_style = at->sheet < ctx.workbook.sheet_count()
                                            ? effective_style_id(ctx.workbook.sheet(at->sheet), at->cell.row, at->cell.col)
                                            : 0;
        const std::uint32_t style = derive_style_hyperlink(ctx.workbook.styles, old_style);
        auto sheet = sheet_by_index_or_err(ctx.workbook, at->sheet);
        if (!sheet.ok()) return std::move(sheet).error();
        Sheet& s = **sheet;
        // Given text replaces the cell's content, and an empty cell shows the target itself.
        // Otherwise the content stays and only the style changes: with target "Sheet2!A1" and no
        // text, an empty cell becomes the text "Sheet2!A1", while a cell holding 5 keeps its 5.
        // Text is stored through Value::text, so a given "5" is text and not a number.
        std::optional<std::string_view> display = text;
        if (!display && cell_value_at(s, at->cell.row, at->cell.col).is_empty()) display = *target;
        if (display) set_cell_at(s, at->cell.row, at->cell.col, Cell{Value::text(std::string(*display)), nullptr, style});
        else set_cell_style_at(s, at->cell.row, at->cell.col, style);
        // Built from nothing rather than edited in place, so replacing a link does not carry over
        // the old one's tooltip.
        Hyperlink link;
        link.target = std::string(*target);  // stored untrimmed, as given
        link.tooltip = opt_str_to_owned(tooltip);
        link.external = external;
        s.hyperlinks[at->cell] = std::move(link);
        // Recorded on each successful path, even when the cell kept its value and took just the
        // link style.
        ctx.changed_cells.push_back({at->sheet, at->cell.row, at->cell.col});
        return kg::Json(nullptr);
    });
}

CmdResult cmd_link_open(Engine& engine, kg::Json args) {
    // The first source present wins: url, then target, then the link stored on the cell. With
    // either argument given, the cell is not looked at, so it need not hold a link.
    std::optional<std::string_view> given = arg_str(args, "url");
    if (!given) given = arg_str(args, "target");
    std::string url;
    if (given) {
        url = std::string(*given);
    } else {
        auto at = arg_sheet_cell(engine, args);
        if (!at.ok()) return std::move(at).error();
        const Workbook& workbook = *engine.active_document()->workbook;
        // The index must be checked before sheet() is called; a sheet out of range gets the same
        // answer as a cell without a link.
        if (at->sheet >= workbook.sheet_count()) return CmdError::msg("There's no hyperlink in this cell.");
        const auto& links = workbook.sheet(at->sheet).hyperlinks;
        const auto it = links.find(at->cell);
        if (it == links.end()) return CmdError::msg("There's no hyperlink in this cell.");
        url = it->second.target;
    }
    // Typed and stored targets both pass through this check, because insert.link stores a target
    // without refusing any kind. The meaning of text depends on kind: the error message for
    // Refused, a reference for Place, the address for Outside.
    LinkTarget checked = check_link_target(url);
    switch (checked.kind) {
        case LinkTarget::Kind::Refused: return CmdError::msg(std::move(checked.text));
        case LinkTarget::Kind::Place: {
            // The reference is a view into checked.text, so checked has to outlive it. The loop
            // drops every leading "#", so "##Sheet2!A1" becomes "Sheet2!A1", and "#" alone leaves
            // an empty reference for edit.goTo to judge.
            std::string_view reference = checked.text;
            while (reference.starts_with('#')) reference.remove_prefix(1);
            // The result of edit.goTo is returned as it is, so its failure becomes the failure of
            // link.open.
            return execute_command(engine, "edit.goTo", kg::Json{{"reference", std::string(reference)}});
        }
        case LinkTarget::Kind::Outside: break;
    }
    // Only Outside gets this far, as the other two kinds have returned. The text is copied into
    // the request, not moved, because the answer below uses it again.
    UiRequest request;
    request.kind = UiRequest::Kind::OpenLink;
    request.text = checked.text;
    engine.ui_requests.push_back(std::move(request));
    // Names the address that was queued; at this point the request is still waiting in
    // ui_requests.
    return kg::Json{{"opened", checked.text}};
}

CmdResult cmd_insert_symbol(Engine& engine, kg::Json args) {
    // A missing char becomes an empty symbol, so the command still runs and sets the cell to its
    // present input text.
    const std::string symbol(arg_str(args, "char").value_or(""));
    const OpenWorkbook* doc = engine.active_document();
    if (doc == nullptr) return CmdError::no_workbook();
    // The cell comes from the selection alone; no cell argument is read here, unlike in the link
    // commands.
    const CellRef cell = doc->selection.active_cell;
    const Sheet& sheet = doc->workbook->sheet(doc->workbook->active_sheet);
    // Works on the cell's input text, so the result goes through cell.set like any other input:
    // "10" and "€" give the input "10€", and cell.set decides what value that makes.
    std::string input = cell_input_text_at(sheet, cell.row, cell.col) + symbol;
    return execute_command(engine, "cell.set", kg::Json{{"cell", cell_ref_to_a1(cell)}, {"input", std::move(input)}});
}

}  // namespace kg::sheet
