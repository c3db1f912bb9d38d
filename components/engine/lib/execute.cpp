#include "components/engine/lib/execute.h"

#include <algorithm>
#include <exception>
#include <optional>

#include "base/utf8.h"
#include "components/calc/recalc/dependency_graph.h"
#include "components/core/cell_ref.h"
#include "components/engine/lib/engine.h"
#include "components/engine/lib/registry.h"

namespace kg::sheet {
namespace {

struct Snapshot {
    std::uint64_t doc_id = 0;
    SharedWorkbook workbook;
    Selection selection;
    std::vector<Selection> sheet_selections;
    std::vector<CellKey> circular_cells;
    // The workbook holds values the open's full calculation had not settled.
    bool values_due = false;
};

// The running command's place in Engine::running_commands while its handler
// runs, whatever way the handler leaves.
class RunningCommand {
public:
    RunningCommand(Engine& engine, HistoryKept& history) : engine_(engine) {
        engine_.running_commands.push_back(&history);
    }
    ~RunningCommand() { engine_.running_commands.pop_back(); }
    RunningCommand(const RunningCommand&) = delete;
    RunningCommand& operator=(const RunningCommand&) = delete;

private:
    Engine& engine_;
};

// Whether the command only moves the selection within the active sheet: it
// neither reads values nor changes the workbook, so it need not wait even
// for the whole read of a first screen. A command naming a sheet changes
// the workbook's active sheet, which the open's calculation would not hold.
bool moves_selection_only(std::string_view id, const kg::Json& args) {
    if (id == "selection.move") return true;
    if (id != "selection.set" || !args.is_object() || args.contains("sheet")) return false;
    for (const char* key : {"range", "cell", "active"}) {
        const auto it = args.find(key);
        if (it != args.end() && (!it->is_string() || it->get<std::string>().find('!') != std::string::npos))
            return false;
    }
    return true;
}

OpenWorkbook* document_by_id(Engine& engine, std::uint64_t doc_id) {
    for (OpenWorkbook& doc : engine.workbooks) {
        if (doc.doc_id == doc_id) return &doc;
    }
    return nullptr;
}

// Nesting of a copied argument value is bounded by the parse that made it;
// values built in code are walked the same way.
kg::Json strip_passwords(const kg::Json& value) {
    if (value.is_object()) {
        kg::Json out = kg::Json::object();
        for (auto it = value.begin(); it != value.end(); ++it) {
            if (is_password_key(it.key())) continue;
            out[it.key()] = strip_passwords(it.value());
        }
        return out;
    }
    if (value.is_array()) {
        kg::Json out = kg::Json::array();
        for (const kg::Json& element : value) out.push_back(strip_passwords(element));
        return out;
    }
    return value;
}

// The kinds whose subject is the id of the command that failed.
bool names_its_command(CmdErrorKind kind) {
    return kind == CmdErrorKind::Unavailable || kind == CmdErrorKind::InvalidParams || kind == CmdErrorKind::Internal;
}

// A part whose error names it tells the command it is part of.
void note_failed_part(Engine& engine, bool part, const std::string& id, const CmdError& error) {
    if (part && !engine.running_commands.empty() && names_its_command(error.kind) && error.subject == id)
        engine.running_commands.back()->failed_parts.push_back(id);
}

}  // namespace

std::string undo_label(std::string label) {
    static constexpr std::string_view kEllipsis = "\xE2\x80\xA6";  // U+2026
    while (label.size() >= kEllipsis.size() &&
           label.compare(label.size() - kEllipsis.size(), kEllipsis.size(), kEllipsis) == 0)
        label.resize(label.size() - kEllipsis.size());
    return label;
}

std::string undo_action(std::string_view id, const kg::Json& args, const Selection& before) {
    if (id != "cell.set" && id != "range.fill") return {};
    const auto text_of = [&args](const char* key) -> std::optional<std::string> {
        const auto it = args.is_object() ? args.find(key) : args.end();
        return it != args.end() && it->is_string() ? std::optional<std::string>(it->get<std::string>()) : std::nullopt;
    };
    std::string where;
    if (auto given = text_of(id == "cell.set" ? "cell" : "range")) where = std::move(*given);
    else if (id == "range.fill" && !before.ranges.empty()) where = range_ref_to_a1(before.ranges.back());
    else where = cell_ref_to_a1(before.active_cell);
    const std::string input = text_of("input").value_or("");
    if (input.empty() && id == "cell.set") return "Clear " + where;
    constexpr std::size_t kShown = 24;
    std::string shown(utf8_prefix(input, kShown));
    if (shown.size() < input.size()) shown += "\xE2\x80\xA6";  // …
    return "Typing \"" + shown + "\" in " + where;
}

bool is_password_key(std::string_view key) {
    static constexpr std::string_view kSuffix = "Password";
    if (key == "password") return true;
    return key.size() >= kSuffix.size() && key.substr(key.size() - kSuffix.size()) == kSuffix;
}

kg::Json command_log_params_copy(const kg::Json& args) { return strip_passwords(args); }

bool changes_workbook(const CommandSpec& spec) {
    return spec.undoable || spec.id == "edit.undo" || spec.id == "edit.redo";
}

CmdResult execute_command(Engine& engine, std::string_view id, kg::Json args) {
    const CommandSpec* spec = find_command_spec(engine.commands, id);
    if (spec == nullptr) return CmdError::unknown_command(id);
    // No command waits for an open's recalculation, which a book of many
    // heavy formulas can keep running for minutes. One that only reads runs
    // on the values known so far (the file's, until the calculation ends);
    // one that changes a workbook makes it give way first (stopped, the
    // graph built for the edit's own calculation, started anew on the
    // changed book once the command is done). Each waits only for the
    // whole read of a first screen. An edit typed into the first screen of
    // a file the whole read then refused goes with that document: it never
    // lands in another one.
    const OpenWorkbook* shown = engine.active_document();
    const std::optional<std::uint64_t> reading =
        shown != nullptr && shown->reading_whole() ? std::optional<std::uint64_t>(shown->doc_id) : std::nullopt;
    if (!moves_selection_only(spec->id, args) || reading)
        engine.settle_open_recalcs(changes_workbook(*spec) ? OpenSettle::Yield : OpenSettle::WholeRead);
    if (reading && spec->undoable && document_by_id(engine, *reading) == nullptr)
        return CmdError::msg("the workbook it was typed into could not be read whole, and was closed");
    // Run as a part of a command that folds its inner commands into itself:
    // that command keeps the log line and the undo entry for all its parts.
    const bool part = !engine.running_commands.empty() && engine.running_commands.back()->folding;
    if (auto reason = spec->enabled(engine)) {
        CmdError unavailable = CmdError::unavailable(spec->id, std::move(*reason));
        note_failed_part(engine, part, spec->id, unavailable);
        return unavailable;
    }

    std::optional<Snapshot> snapshot;
    if (const OpenWorkbook* doc = engine.active_document())
        snapshot = Snapshot{doc->doc_id, doc->workbook, doc->selection, doc->sheet_selections,
                            doc->calc.circular_cells, doc->values_unsettled()};
    if (args.is_null()) args = kg::Json::object();

    std::string action =
        spec->undoable && snapshot && !part ? undo_action(spec->id, args, snapshot->selection) : std::string();
    std::optional<CmdResult> result;
    std::optional<std::string> failure;
    const kg::Json logged_args = spec->logged && !part ? command_log_params_copy(args) : kg::Json();
    // Run by another command: that one's history is kept before the first
    // of its inner commands changes it (copied once, and only for commands
    // made of commands whose steps are their own): a run that fails or
    // throws gets it back, one that succeeds puts its own entry on it.
    if (!engine.running_commands.empty() && !part) {
        HistoryKept& outer = *engine.running_commands.back();
        if (!outer.taken) {
            if (const OpenWorkbook* doc = document_by_id(engine, outer.doc_id)) {
                outer.undo = doc->undo;
                outer.redo = doc->redo;
                outer.edit_count = doc->edit_count;
                outer.taken = true;
            }
        }
    }
    HistoryKept history;
    history.doc_id = snapshot ? snapshot->doc_id : 0;
    history.folding = part || spec->inner_steps == InnerSteps::Folded;
    const std::uint64_t log_at = engine.command_log_trimmed + engine.command_log.size();
    try {
        const RunningCommand running(engine, history);
        if (spec->handler == nullptr) {
            result = CmdError::msg("command `" + spec->id + "` is not implemented yet");
        } else {
            result = spec->handler(engine, std::move(args));
        }
    } catch (const std::exception& e) {
        failure = e.what();
    } catch (...) {
        failure = "panic";
    }

    // Puts the document back as the command found it, with the history and
    // the log lines its inner commands added taken back: the log then never
    // names a command whose change is gone.
    const auto take_back = [&](bool rebuild_always) {
        if (snapshot) {
            if (OpenWorkbook* doc = document_by_id(engine, snapshot->doc_id)) {
                const bool changed = doc->workbook != snapshot->workbook;
                doc->workbook = snapshot->workbook;
                doc->selection = snapshot->selection;
                doc->sheet_selections = snapshot->sheet_selections;
                doc->calc.circular_cells = snapshot->circular_cells;
                if (history.taken) {
                    doc->undo = std::move(history.undo);
                    doc->redo = std::move(history.redo);
                    doc->edit_count = history.edit_count;
                }
                if (changed || rebuild_always) rebuild_dependency_graph(doc->calc.graph, *doc->workbook);
            }
        }
        const std::uint64_t kept = log_at > engine.command_log_trimmed ? log_at - engine.command_log_trimmed : 0;
        if (kept < engine.command_log.size())
            engine.command_log.erase(engine.command_log.begin() + static_cast<std::ptrdiff_t>(kept),
                                     engine.command_log.end());
    };
    if (failure) {
        take_back(true);
        result = CmdError::internal(spec->id, std::move(*failure));
        note_failed_part(engine, part, spec->id, result->error());
        return std::move(*result);
    }
    if (!result->ok()) {
        // A helper shared by many commands (finding the PivotTable a
        // command works on, say) leaves the subject of an error that names
        // its command empty: it is the command that ran.
        if (names_its_command(result->error().kind) && result->error().subject.empty()) {
            CmdError named = std::move(*result).error();
            named.subject = spec->id;
            result = std::move(named);
        }
        // An error a part gave names the part; the user ran this command.
        if (history.folding && names_its_command(result->error().kind) &&
            std::ranges::find(history.failed_parts, result->error().subject) != history.failed_parts.end()) {
            CmdError renamed = std::move(*result).error();
            renamed.subject = spec->id;
            result = std::move(renamed);
        }
        note_failed_part(engine, part, spec->id, result->error());
    }
    // A command made of parts that fails is none of them.
    if (!result->ok() && spec->inner_steps == InnerSteps::Folded) take_back(false);

    if (result->ok() && spec->logged && !part) {
        engine.command_log.push_back(CommandLogEntry{spec->id, logged_args});
        if (engine.command_log.size() > kMaxCommandLog) {
            const std::size_t dropped = engine.command_log.size() - kCommandLogTrimTo;
            engine.command_log.erase(engine.command_log.begin(),
                                     engine.command_log.begin() + static_cast<std::ptrdiff_t>(dropped));
            engine.command_log_trimmed += dropped;
        }
    }

    // A part that would have been undone on its own tells the command it
    // is part of, which then keeps the one entry for them.
    if (part && result->ok() && !engine.running_commands.empty()) {
        bool undoable_change = history.parts_undoable;
        if (spec->undoable && snapshot) {
            const OpenWorkbook* doc = document_by_id(engine, snapshot->doc_id);
            undoable_change = undoable_change || (doc != nullptr && doc->workbook != snapshot->workbook);
        }
        if (undoable_change) engine.running_commands.back()->parts_undoable = true;
    }

    // The safe rule, kept on purpose: a command that fails leaves no undo
    // entry, even one that changed the workbook before failing. Its change
    // never reaches the document (the edit transaction works on a copy and
    // drops it; commands made of parts are put back above), so an entry
    // would undo nothing, or undo the user's previous edit in its stead.
    const bool records_undo =
        spec->undoable || (spec->inner_steps == InnerSteps::Folded && history.parts_undoable);
    if (records_undo && snapshot && result->ok() && !part) {
        OpenWorkbook* doc = document_by_id(engine, snapshot->doc_id);
        if (doc != nullptr && doc->workbook != snapshot->workbook) {
            // Its entry takes back the whole run, the steps of its own
            // included, so it stands in the place of the entries those steps
            // left: a second undo would otherwise bring its first steps back.
            if (history.taken) doc->undo = std::move(history.undo);
            // With the selections the command left, to tell at the undo a
            // sheet selected since.
            const std::size_t held = approx_bytes_not_in(*snapshot->workbook, *doc->workbook);
            doc->undo.push_back(UndoEntry{undo_label(spec->label), std::move(snapshot->selection),
                                          std::move(snapshot->workbook), std::move(action),
                                          std::move(snapshot->sheet_selections),
                                          std::move(snapshot->circular_cells), doc->shown_sheet_selections(), held});
            doc->undo.back().values_due = snapshot->values_due;
            bound_undo_history(*doc, engine.undo_memory_budget);
            doc->redo.clear();
            ++doc->edit_count;
        }
    }
    return std::move(*result);
}

kg::Result<kg::Json, std::string> execute_command_text_error(Engine& engine, std::string_view id, kg::Json args) {
    CmdResult result = execute_command(engine, id, std::move(args));
    if (result.ok()) return std::move(*result);
    return result.error().text();
}

}  // namespace kg::sheet
