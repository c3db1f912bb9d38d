// Edits of a chart document as values: the writes an edit makes (path and
// value), the path operations it applies, and the undoable command that one
// user action becomes. Edit builders read the document and return one of
// these; they never change the document themselves.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.h"

namespace kg::addin {

// One write on a chart document: a dotted path and the value stored there.
struct DocumentWrite {
    std::string path;
    Json value;
    friend bool operator==(const DocumentWrite& a, const DocumentWrite& b) {
        return a.path == b.path && strict_equal(a.value, b.value);
    }
};

// One operation on a document.
struct PathOp {
    enum class Kind {
        Set,         // `value` stored at `path` (set_path_value)
        Remove,      // the value at `path` taken away (remove_path_value)
        Push,             // `value` pushed onto the array at `path`
        RemoveById,       // the elements of the array at `path` whose "id" is `id` taken out
        ReplaceDocument,  // the whole document becomes `value`
    };
    Kind kind = Kind::Set;
    std::string path;
    Json value;
    std::string id;

    static PathOp set(std::string path, Json value) { return {Kind::Set, std::move(path), std::move(value), {}}; }
    static PathOp remove(std::string path) { return {Kind::Remove, std::move(path), nullptr, {}}; }
    static PathOp push(std::string path, Json value) { return {Kind::Push, std::move(path), std::move(value), {}}; }
    static PathOp replace_document(Json value) { return {Kind::ReplaceDocument, {}, std::move(value), {}}; }
    static PathOp remove_by_id(std::string path, std::string id) {
        return {Kind::RemoveById, std::move(path), nullptr, std::move(id)};
    }
    friend bool operator==(const PathOp& a, const PathOp& b) {
        return a.kind == b.kind && a.path == b.path && strict_equal(a.value, b.value) && a.id == b.id;
    }
};

// The nineteen command kinds, numbered as the add-in reports them; the kind
// names a command, execution depends on its operations alone.
enum class CommandKind : std::uint8_t {
    ApplyMcpChartData = 0,
    ChangeFrame = 1,
    ChangeProperty = 2,
    ChangeStackOrder = 3,
    Composite = 4,
    CreateObjectProperty = 5,
    DelegateToManager = 6,
    Delete = 7,
    DragState = 8,
    PushToArray = 9,
    ScopeAwareChangeAxisLabelProperty = 10,
    ScopeAwareChangeDataLabelProperty = 11,
    ScopeAwareChangeGridlineProperty = 12,
    ScopeAwareChangeLinePointProperty = 13,
    ScopeAwareChangeProperty = 14,
    ScopeAwareChangeTotalLabelProperty = 15,
    ScopeAwareDataLabel = 16,
    SetDockedSpacing = 17,
    SetProperty = 18,
};
// "ChangePropertyCommand", "CompositeCommand", ...
std::string_view command_kind_name(CommandKind kind);

// The receiver of what a delegated command hands over instead of changing
// the document itself.
class CommandManager {
public:
    virtual ~CommandManager() = default;
    virtual void apply_delegated(const Json& value) = 0;
};

// The manager every edit of the add-in runs with: it ignores delegated
// values, so a delegated command changes nothing.
CommandManager& ignoring_command_manager();

// A payload that leaves the change to the CommandManager: execution hands it
// `second`; `first` travels with the command unread.
struct Delegated {
    Json first;
    Json second;
};

// What execution does is the payload's alone, never the kind's: `delegated`
// when it is set, else the `children` when there are any, else `ops` (with
// `undo_ops` and `keep_undo`). A command carries one of the three forms.
struct EditCommand {
    CommandKind kind = CommandKind::ChangeProperty;
    // The writes the command claims, for the settings check (a composite:
    // its children's, in order); execution does not apply them. A delete or
    // a create carries its operations in `ops` only.
    std::vector<DocumentWrite> writes;
    std::vector<PathOp> ops;
    std::vector<EditCommand> children;  // a composite's commands
    std::optional<Delegated> delegated;
    // When set, the next execution only clears it and changes nothing.
    bool skip_next_execute = false;
    // When set, execution leaves `undo_ops` as they are.
    bool keep_undo = false;
    // Filled by execute_edit_command: the inverses of `ops`, last first, so
    // that applying them in order undoes the command.
    std::vector<PathOp> undo_ops;
    // Set on stack-order and waterfall-column commands; copied, never read.
    bool marker = false;
};

// The commands executed (undo) and undone (redo) while one change runs.
struct CommandHistory {
    std::vector<EditCommand> undo;
    std::vector<EditCommand> redo;
};

EditCommand make_change_property_command(std::string path, Json value);
EditCommand make_set_property_command(std::string path, Json value);
EditCommand make_create_object_property_command(std::string path, Json value);
// A ChangeStackOrderCommand: the operation without a claimed write (so the
// settings check passes it), marked.
EditCommand make_stack_order_command(std::string path, Json value);
// Holds the commands in order; its writes are theirs concatenated.
EditCommand make_composite_command(std::vector<EditCommand> children);
// One change-property command a write, in order, held by one composite.
EditCommand make_writes_command(const std::vector<DocumentWrite>& writes);

// Applies one operation (an unreachable path changes nothing) and returns
// the operation that undoes it.
PathOp apply_path_op(Json& document, const PathOp& op);
// What restores the path as it is now: a set of a copy of its value; when
// it holds none, a remove of it when its parent is an object, else a set of
// the deepest part of the path that holds a value (or a remove of the
// first step when none does).
PathOp inverse_op_for_path(const Json& document, std::string_view path);
// Applies a command's operations in order (a composite: its children's; a
// delegated command: its value handed to the manager).
void apply_edit_command(Json& document, const EditCommand& command,
                        CommandManager& manager = ignoring_command_manager());
// The same, keeping each command's undo operations.
void execute_edit_command(EditCommand& command, Json& document,
                          CommandManager& manager = ignoring_command_manager());

// The operation that deletes or hides the document part named by a part id
// ("multiline-title", an arrow's key, "level-line-<key>", ...), or none.
std::optional<PathOp> delete_op_for_path(const Json& document, std::string_view part_id);

// A DeleteCommand of the operations delete_op_for_path gives for the ids,
// or none when no id gives one.
std::optional<EditCommand> make_delete_command(const Json& document, const std::vector<std::string>& element_ids);

// The flags of column n of a waterfall chart; column 0 always counts as a
// total and a start bar.
struct WaterfallColumnFlags {
    bool is_total = false;
    bool start_bar = false;
    bool show_segments = false;
};
WaterfallColumnFlags waterfall_column_flags(const Json& document, std::int64_t n);

// The first entry of the document's `multilines` array whose `id` is the
// text (with `deletable_only`, the first such entry that is deletable), or
// nullptr.
const Json* multiline_with_id(const Json& document, std::string_view id, bool deletable_only);

// An entry whose `deletable` is json_scalar_truthy.
bool is_deletable_multiline(const Json& entry);
// True for true, a non-empty text and a number other than 0 (NaN too);
// false for null, false, 0, "", arrays and objects.
bool json_scalar_truthy(const Json& value);
// Takes the `multilines` entries with the id out of the document.
PathOp remove_multiline_op(std::string id);

}  // namespace kg::addin
