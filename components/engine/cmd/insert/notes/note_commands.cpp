// Notes and threaded comments on one cell. Each change runs in an edit
// transaction that changes no cell, so nothing is recalculated; a command
// aimed at a cell without a comment (resolve, show) still succeeds.
#include "components/engine/cmd/insert/notes/note_commands.h"

#include <algorithm>
#include <functional>

#include "components/engine/lib/args.h"
#include "components/engine/lib/edit_transaction.h"
#include "components/engine/lib/engine.h"

namespace kg::sheet {
namespace {

// Runs `change` on the comments of the target's sheet in a transaction.
CmdResult change_comments(Engine& engine, const SheetCell& target,
                          const std::function<CmdResult(std::map<CellRef, Comment>&)>& change) {
    return run_edit_transaction(engine, [&](EditContext& ctx) -> CmdResult {
        auto sheet = sheet_by_index_or_err(ctx.workbook, target.sheet);
        if (!sheet.ok()) return std::move(sheet).error();
        return change((*sheet)->comments);
    });
}

std::string author_arg(const Engine& engine, const kg::Json& args) {
    return std::string(arg_str(args, "author").value_or(engine.prefs.userName));
}

CmdResult new_comment(Engine& engine, const kg::Json& args, bool threaded) {
    auto target = arg_sheet_cell(engine, args);
    if (!target.ok()) return std::move(target).error();
    Comment comment;
    comment.text = std::string(arg_str(args, "text").value_or(""));
    comment.author = author_arg(engine, args);
    comment.threaded = threaded;
    return change_comments(engine, *target, [&](std::map<CellRef, Comment>& comments) -> CmdResult {
        if (const auto old = comments.find(target->cell); old != comments.end() && !threaded && !old->second.threaded) {
            // A note written again (the window's edit of a note) stays where
            // its box stood, shown or hidden as it was.
            comment.box = old->second.box;
            comment.visible = old->second.visible;
            // Its author writing it keeps its author line and its runs,
            // which a save writes only while they still spell its text.
            if (old->second.author == comment.author) {
                comment.author_line = std::move(old->second.author_line);
                comment.runs = std::move(old->second.runs);
            }
        }
        comments[target->cell] = std::move(comment);  // replaces a note or thread there, replies and all
        return kg::Json{{"cell", cell_ref_to_a1(target->cell)}};
    });
}

// The comment at the cell changed by `change`; nothing happens without one.
CmdResult change_comment_if_any(Engine& engine, const kg::Json& args, const std::function<void(Comment&)>& change) {
    auto target = arg_sheet_cell(engine, args);
    if (!target.ok()) return std::move(target).error();
    return change_comments(engine, *target, [&](std::map<CellRef, Comment>& comments) -> CmdResult {
        const auto it = comments.find(target->cell);
        if (it != comments.end()) change(it->second);
        return kg::Json(nullptr);
    });
}

}  // namespace

CmdResult cmd_review_new_note(Engine& engine, kg::Json args) { return new_comment(engine, args, false); }

CmdResult cmd_review_new_comment(Engine& engine, kg::Json args) { return new_comment(engine, args, true); }

CmdResult cmd_review_reply_comment(Engine& engine, kg::Json args) {
    auto target = arg_sheet_cell(engine, args);
    if (!target.ok()) return std::move(target).error();
    std::string text(arg_str(args, "text").value_or(""));
    std::string author = author_arg(engine, args);
    return change_comments(engine, *target, [&](std::map<CellRef, Comment>& comments) -> CmdResult {
        const auto it = comments.find(target->cell);
        if (it == comments.end()) return CmdError::msg("There's no comment in this cell.");
        // A note takes replies too: nothing checks `threaded`.
        it->second.replies.emplace_back(std::move(author), std::move(text));
        return kg::Json(nullptr);
    });
}

CmdResult cmd_review_resolve_comment(Engine& engine, kg::Json args) {
    const bool resolved = arg_bool(args, "resolved").value_or(true);
    return change_comment_if_any(engine, args, [resolved](Comment& c) { c.resolved = resolved; });
}

CmdResult cmd_review_show_note(Engine& engine, kg::Json args) {
    return change_comment_if_any(engine, args, [](Comment& c) { c.visible = !c.visible; });
}

CmdResult cmd_review_delete_comment(Engine& engine, kg::Json args) {
    auto sheet = arg_sheet_index(engine, args);
    if (!sheet.ok()) return std::move(sheet).error();
    auto ranges = arg_ranges(engine, args);
    if (!ranges.ok()) return std::move(ranges).error();
    return change_comments(engine, SheetCell{*sheet, {}}, [&](std::map<CellRef, Comment>& comments) -> CmdResult {
        std::erase_if(comments, [&](const auto& entry) {
            return std::any_of(ranges->begin(), ranges->end(), [&](const RangeRef& r) { return r.contains(entry.first); });
        });
        return kg::Json(nullptr);
    });
}

}  // namespace kg::sheet
