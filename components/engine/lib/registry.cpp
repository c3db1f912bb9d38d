/*
 * Decides whether commands can run at the moment and turns the engine's command table into a
 * listing for callers. A check answers with nothing when the command may run, or with the reason
 * it may not. The listing runs each entry's check against the current engine, so its enabled
 * states hold only until the engine changes. Nothing here alters the engine.
 */
#include "components/engine/lib/registry.h"

#include <cstring>

#include "components/engine/io/command_json.h"
#include "components/engine/lib/engine.h"

namespace kg::sheet {

// The active index counts only while it is below the number of workbooks: with none open, 0 < 0
// fails and the reason comes back. Checks that go on to use active_document() call this first,
// since they dereference its result.
std::optional<std::string> require_open_workbook(const Engine& engine) {
    if (engine.active < engine.workbooks.size()) return std::nullopt;
    return std::string("no workbook open");
}

std::optional<std::string> always_enabled(const Engine&) { return std::nullopt; }

std::optional<std::string> can_undo(const Engine& engine) {
    if (auto reason = require_open_workbook(engine)) return reason;
    if (engine.active_document()->undo.empty()) return std::string("nothing to undo");
    return std::nullopt;
}

std::optional<std::string> can_redo(const Engine& engine) {
    if (auto reason = require_open_workbook(engine)) return reason;
    if (engine.active_document()->redo.empty()) return std::string("nothing to redo");
    return std::nullopt;
}

std::optional<std::string> clipboard_not_empty(const Engine& engine) {
    if (auto reason = require_open_workbook(engine)) return reason;
    if (!engine.clipboard) return std::string("the clipboard is empty");
    return std::nullopt;
}

std::optional<std::string> has_comments(const Engine& engine) {
    if (auto reason = require_open_workbook(engine)) return reason;
    // The walk's own list: notes and comments on hidden sheets leave nothing to walk to.
    if (!comment_walk_places(*engine.active_document()->workbook).empty()) return std::nullopt;
    return std::string("there are no comments in this workbook");
}

// Scans in table order, so the first of two equal ids wins. The result points into the caller's
// table and is valid only as long as that entry.
const CommandSpec* find_command_spec(std::span<const CommandSpec> commands, std::string_view id) {
    for (const CommandSpec& spec : commands) {
        // Sizes are compared first, so memcmp stays within both strings and a mere prefix does not
        // match.
        if (spec.id.size() == id.size() && std::memcmp(spec.id.data(), id.data(), id.size()) == 0) return &spec;
    }
    return nullptr;
}

std::vector<CommandInfo> list_command_specs(const Engine& engine) {
    std::vector<CommandInfo> out;
    const std::span<const CommandSpec> registry = engine.commands;
    out.reserve(registry.size());
    for (const CommandSpec& spec : registry) {
        // Filled by position in CommandInfo's field order; id, label and params are all strings,
        // so swapping them would still compile.
        CommandInfo info{spec.id, spec.label, spec.params, spec.menu, spec.shortcut, true, std::nullopt};
        if (auto reason = spec.enabled(engine)) {
            info.enabled = false;
            info.disabled_reason = std::move(reason);
        }
        out.push_back(std::move(info));
    }
    return out;
}

kg::Json serialize_command_info(const CommandInfo& info) {
    kg::Json out = kg::Json::object();
    out["id"] = info.id;
    out["label"] = info.label;
    out["menu"] = info.menu;
    out["shortcut"] = io::json_from_opt_string(info.shortcut);
    out["params"] = info.params;
    out["enabled"] = info.enabled;
    // A disabled command without a reason still gets the key, with an empty text.
    if (!info.enabled) out["disabled_reason"] = info.disabled_reason.value_or(std::string());
    return out;
}

kg::Json command_info_into_json(CommandInfo info) { return serialize_command_info(info); }

}  // namespace kg::sheet
