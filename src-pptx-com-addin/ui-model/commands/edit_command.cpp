/*
 * Builds edit commands and runs them on the JSON document. The make functions turn paths and
 * values into path operations; `execute_edit_command` applies these in order and records their
 * inverses for undo, while `apply_edit_command` applies them without touching the command. Both
 * look for a delegated payload first, then for children, then for the command's own operations, so
 * a command with children does not run its own. `writes` is a separate record that running does
 * not read. Deleting starts from an element id, which `delete_op_for_path` matches against the
 * document.
 */
#include "src-pptx-com-addin/ui-model/commands/edit_command.h"

#include <charconv>

#include "src-pptx-com-addin/engine/document/arrow_kinds.h"
#include "src-pptx-com-addin/ui-model/path/path_edit.h"

namespace kg::addin {

namespace {

EditCommand single_write(CommandKind kind, std::string path, Json value) {
    EditCommand c;
    c.kind = kind;
    // The copies for `writes` have to be made before the next line moves path and value away.
    c.writes.push_back({path, value});
    c.ops.push_back(PathOp::set(std::move(path), std::move(value)));
    return c;
}

bool has_member(const Json* object, std::string_view key) {
    return object && object->is_object() && object->contains(key);
}

// Empty text, trailing characters and values outside 64 bits give none: "-2" and "+2" read, "+-2"
// does not.
std::optional<std::int64_t> parse_signed(std::string_view text) {
    std::int64_t n = 0;
    // An optional "+" as well as "-"; digits only after it.
    if (!text.empty() && text.front() == '+' && text.size() > 1 && text[1] != '-') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return n;
}

// Only a JSON true counts; 1 and "true" read as false.
bool flag_at(const Json* column, const char* key) {
    if (!column || !column->is_object()) return false;
    auto it = column->find(key);
    return it != column->end() && it->is_boolean() && it->get<bool>();
}

}  // namespace

EditCommand make_change_property_command(std::string path, Json value) {
    return single_write(CommandKind::ChangeProperty, std::move(path), std::move(value));
}

EditCommand make_set_property_command(std::string path, Json value) {
    return single_write(CommandKind::SetProperty, std::move(path), std::move(value));
}

// `writes` stays empty, so a composite with this child runs it but does not list it among its own
// writes.
EditCommand make_create_object_property_command(std::string path, Json value) {
    EditCommand c;
    c.kind = CommandKind::CreateObjectProperty;
    c.ops.push_back(PathOp::set(std::move(path), std::move(value)));
    return c;
}

EditCommand make_stack_order_command(std::string path, Json value) {
    EditCommand c;
    c.kind = CommandKind::ChangeStackOrder;
    c.ops.push_back(PathOp::set(std::move(path), std::move(value)));
    c.marker = true;
    return c;
}

EditCommand make_composite_command(std::vector<EditCommand> children) {
    EditCommand c;
    c.kind = CommandKind::Composite;
    // The writes are gathered before the children are moved away on the next line.
    for (const EditCommand& child : children) c.writes.insert(c.writes.end(), child.writes.begin(), child.writes.end());
    c.children = std::move(children);
    return c;
}

// An empty list gives a composite without children, which does nothing when run.
EditCommand make_writes_command(const std::vector<DocumentWrite>& writes) {
    std::vector<EditCommand> children;
    children.reserve(writes.size());
    for (const DocumentWrite& w : writes) children.push_back(make_change_property_command(w.path, w.value));
    return make_composite_command(std::move(children));
}

// Call this before the document changes. For "a.b.c", a stored value is set back; if "a.b" is an
// object without "c", "a.b.c" is removed; if only the object "a" exists, "a" is set back whole; if
// nothing exists, "a" is removed.
PathOp inverse_op_for_path(const Json& document, std::string_view path) {
    if (const Json* present = get_path_value(document, path)) return PathOp::set(std::string(path), *present);
    // A write creates what is missing on its way (objects, array elements
    // padded with nulls, a scalar replaced by an object): the inverse restores
    // the deepest part that exists now, so that undo gives back the same bytes.
    std::size_t end = path.rfind('.');
    while (end != std::string_view::npos) {
        const std::string_view prefix = path.substr(0, end);
        if (const Json* at = get_path_value(document, prefix)) {
            // Removing the leaf is enough only below a direct parent that is an object. An array
            // may have been padded and a scalar replaced, so those are put back whole.
            if (at->is_object() && end == path.rfind('.')) return PathOp::remove(std::string(path));
            return PathOp::set(std::string(prefix), *at);
        }
        end = prefix.rfind('.');
    }
    return PathOp::remove(std::string(path.substr(0, path.find('.'))));
}

PathOp apply_path_op(Json& document, const PathOp& op) {
    // The inverse is taken first, while the old values are still there to be read.
    PathOp inverse = op.kind == PathOp::Kind::ReplaceDocument ? PathOp::replace_document(document)
                                                              : inverse_op_for_path(document, op.path);
    switch (op.kind) {
        case PathOp::Kind::Set: set_path_value(document, op.path, op.value); break;
        case PathOp::Kind::Remove: remove_path_value(document, op.path); break;
        // A missing array, or one already at `kMaxEditArrayLength`, is left as it is. An inverse
        // is returned all the same, so the caller gets one per operation.
        case PathOp::Kind::Push:
            if (Json* array = get_path_value(document, op.path); array && array->is_array() &&
                                                                  array->size() < kMaxEditArrayLength)
                array->push_back(op.value);
            break;
        case PathOp::Kind::RemoveById:
            if (Json* array = get_path_value(document, op.path); array && array->is_array()) {
                Json kept = Json::array();
                for (Json& item : *array) {
                    // Entries without a text id are kept; several entries sharing the id are
                    // removed together.
                    const bool match = item.is_object() && item.contains("id") && item["id"].is_string() &&
                                       item["id"].get_ref<const std::string&>() == op.id;
                    if (!match) kept.push_back(std::move(item));
                }
                *array = std::move(kept);
            }
            break;
        case PathOp::Kind::ReplaceDocument: document = op.value; break;
    }
    return inverse;
}

// Drops delegated payloads. The one static instance has no state and stays valid for callers that
// keep the reference.
CommandManager& ignoring_command_manager() {
    struct IgnoringManager final : CommandManager {
        void apply_delegated(const Json&) override {}
    };
    static IgnoringManager manager;
    return manager;
}

// The command is const here: its skip flag is not looked at and no undo operations are recorded.
void apply_edit_command(Json& document, const EditCommand& command, CommandManager& manager) {
    if (command.delegated) {
        manager.apply_delegated(command.delegated->second);
        return;
    }
    if (!command.children.empty()) {
        for (const EditCommand& child : command.children) apply_edit_command(document, child, manager);
        return;
    }
    for (const PathOp& op : command.ops) apply_path_op(document, op);
}

void execute_edit_command(EditCommand& command, Json& document, CommandManager& manager) {
    // The flag is used up by one call: this execution does nothing, and the next one runs
    // normally.
    if (command.skip_next_execute) {
        command.skip_next_execute = false;
        return;
    }
    if (command.delegated) {
        manager.apply_delegated(command.delegated->second);
        return;
    }
    if (!command.children.empty()) {
        // Each child records its own `undo_ops`; the list of the composite itself is not filled.
        for (EditCommand& child : command.children) execute_edit_command(child, document, manager);
        return;
    }
    std::vector<PathOp> inverses;
    inverses.reserve(command.ops.size());
    for (const PathOp& op : command.ops) inverses.push_back(apply_path_op(document, op));
    // The document has already changed at this point; just the recording is skipped, so earlier
    // `undo_ops` survive.
    if (command.keep_undo) return;
    // Stored in reverse, because each inverse fits the document as it stood right after its own
    // operation. Changing a value from 1 to 2 and then to 3 gives the inverses "set 1" and "set
    // 2"; undo has to play "set 2" first to end at 1.
    command.undo_ops.assign(std::make_move_iterator(inverses.rbegin()), std::make_move_iterator(inverses.rend()));
}

// The table is indexed by the number of the enum value, so a new kind needs its name at the same
// position.
std::string_view command_kind_name(CommandKind kind) {
    static constexpr std::string_view kNames[] = {
        "ApplyMcpChartDataCommand", "ChangeFrameCommand", "ChangePropertyCommand", "ChangeStackOrderCommand",
        "CompositeCommand", "CreateObjectPropertyCommand", "DelegateToManagerCommand", "DeleteCommand",
        "DragStateCommand", "PushToArrayCommand", "ScopeAwareChangeAxisLabelPropertyCommand",
        "ScopeAwareChangeDataLabelPropertyCommand", "ScopeAwareChangeGridlinePropertyCommand",
        "ScopeAwareChangeLinePointPropertyCommand", "ScopeAwareChangePropertyCommand",
        "ScopeAwareChangeTotalLabelPropertyCommand", "ScopeAwareDataLabelCommand", "SetDockedSpacingCommand",
        "SetPropertyCommand",
    };
    return kNames[static_cast<std::size_t>(kind)];
}

// Several entries may share an id. With `deletable_only` the search passes over those that are not
// deletable; otherwise the first match is returned.
const Json* multiline_with_id(const Json& document, std::string_view id, bool deletable_only) {
    const Json* multilines = get_path_value(document, "multilines");
    if (!multilines || !multilines->is_array()) return nullptr;
    for (const Json& item : *multilines) {
        if (!item.is_object()) continue;
        auto it = item.find("id");
        if (it == item.end() || !it->is_string() || it->get_ref<const std::string&>() != id) continue;
        if (!deletable_only || is_deletable_multiline(item)) return &item;
    }
    return nullptr;
}

// Null, arrays and objects give false, while NaN counts as true.
bool json_scalar_truthy(const Json& value) {
    if (value.is_boolean()) return value.get<bool>();
    if (value.is_string()) return !value.get_ref<const std::string&>().empty();
    if (value.is_number()) {
        const double x = value.get<double>();
        return x != 0 || x != x;
    }
    return false;
}

PathOp remove_multiline_op(std::string id) { return PathOp::remove_by_id("multilines", std::move(id)); }

bool is_deletable_multiline(const Json& entry) {
    // For an entry that is not an object, `end()` stands for "not found", so it is not deletable.
    auto it = entry.is_object() ? entry.find("deletable") : entry.end();
    return it != entry.end() && json_scalar_truthy(*it);
}

WaterfallColumnFlags waterfall_column_flags(const Json& document, std::int64_t n) {
    // A negative column names no entry (not even a member keyed "-1").
    const Json* column = n < 0 ? nullptr : get_path_value(document, "waterfall.columns." + std::to_string(n));
    WaterfallColumnFlags flags{flag_at(column, "isTotal"), flag_at(column, "startBar"),
                               flag_at(column, "showSegments")};
    // Column 0 is a total and a start bar whatever is stored for it, even without an entry.
    if (n == 0) flags.is_total = flags.start_bar = true;
    return flags;
}

// The checks run in a fixed order and the first match decides. Titles, matched by their stored
// "id", and the legend are only hidden through "visible"; arrows, level lines, regions and
// multilines are removed from the document.
std::optional<PathOp> delete_op_for_path(const Json& document, std::string_view part_id) {
    for (const char* part : {"title", "subtitle", "footnote", "axes.bottom.axisTitle", "axes.left.axisTitle",
                             "axes.right.axisTitle", "axes.top.axisTitle"}) {
        const Json* id = get_path_value(document, std::string(part) + ".id");
        if (id && id->is_string() && id->get_ref<const std::string&>() == part_id)
            return PathOp::set(std::string(part) + ".visible", false);
    }
    constexpr std::string_view kConnector = "waterfallConnector-";
    if (part_id.starts_with(kConnector)) {
        if (auto n = parse_signed(part_id.substr(kConnector.size()))) {
            const WaterfallColumnFlags flags = waterfall_column_flags(document, *n);
            // Deleting a connector turns its column into a start bar. The column entry is written
            // as a whole, so the other two flags are read beforehand: "waterfallConnector-3" on a
            // total column keeps "isTotal" true.
            return PathOp::set("waterfall.columns." + std::to_string(*n),
                               Json{{"isTotal", flags.is_total}, {"startBar", true},
                                    {"showSegments", flags.show_segments}});
        }
    }
    if (part_id == "legend") return PathOp::set("legend.visible", false);
    for (const chart::ArrowKind kind : chart::kArrowKindOrder) {
        const std::string path = chart::arrow_kind_path(kind);
        if (has_member(get_path_value(document, path), part_id)) return PathOp::remove(path + "." + std::string(part_id));
    }
    if (const Json* lines = get_path_value(document, "annotations.levelLines")) {
        // The label prefix has to be tried first, because "level-line-label-7" also starts with
        // "level-line-". Deleting the label removes line "7" itself; if there is no such line, the
        // second pass looks for one with the id "label-7".
        for (std::string_view prefix : {std::string_view("level-line-label-"), std::string_view("level-line-")}) {
            if (part_id.starts_with(prefix) && has_member(lines, part_id.substr(prefix.size())))
                return PathOp::remove("annotations.levelLines." + std::string(part_id.substr(prefix.size())));
        }
    }
    if (const Json* regions = get_path_value(document, "annotations.shadedRegions")) {
        constexpr std::string_view kRegion = "shaded-region-";
        if (part_id.starts_with(kRegion) && has_member(regions, part_id.substr(kRegion.size())))
            return PathOp::remove("annotations.shadedRegions." + std::string(part_id.substr(kRegion.size())));
    }
    // The first entry with this id decides whether deleting is allowed.
    if (const Json* entry = multiline_with_id(document, part_id, false)) {
        if (is_deletable_multiline(*entry)) return remove_multiline_op(std::string(part_id));
        return std::nullopt;
    }
    return std::nullopt;
}

std::optional<EditCommand> make_delete_command(const Json& document, const std::vector<std::string>& element_ids) {
    EditCommand c;
    c.kind = CommandKind::Delete;
    // Each id is looked up in the same unchanged document, and ids that give no operation are
    // skipped without failing the rest.
    for (const std::string& id : element_ids)
        if (auto op = delete_op_for_path(document, id)) c.ops.push_back(std::move(*op));
    if (c.ops.empty()) return std::nullopt;
    return c;
}

}  // namespace kg::addin
