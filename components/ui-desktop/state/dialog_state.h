// The open dialog's record, `DialogState`: one per modal dialog, kept in the
// window's open-dialog slot while it shows. Form dialogs are described by
// their rows (`FieldSpec`) and the command OK runs with `values`; dialogs
// with a body of their own use the record as their working memory.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/json.h"

namespace kg::sheet::ui {

// One row of the generic form. Labels and choice labels are the window's
// English keys, drawn in the interface language; a note shows as stored (it
// may hold a book's own names, an address or comments, which no lookup may
// change or cut at a "|"). `key` names the `values` member the row edits.
struct FieldSpec {
    enum class Kind : std::uint8_t { Text, Password, Number, Choice, Check, Note };
    Kind kind = Kind::Text;
    std::string key;    // empty for a note
    std::string label;  // a note's text
    std::vector<std::pair<std::string, std::string>> options;  // Choice: (value, label)

    static FieldSpec text(std::string key, std::string label) { return {Kind::Text, std::move(key), std::move(label), {}}; }
    static FieldSpec password(std::string key, std::string label) {
        return {Kind::Password, std::move(key), std::move(label), {}};
    }
    static FieldSpec number(std::string key, std::string label) {
        return {Kind::Number, std::move(key), std::move(label), {}};
    }
    static FieldSpec check(std::string key, std::string label) { return {Kind::Check, std::move(key), std::move(label), {}}; }
    static FieldSpec note(std::string text) { return {Kind::Note, {}, std::move(text), {}}; }
    static FieldSpec choice(std::string key, std::string label, std::vector<std::pair<std::string, std::string>> options) {
        return {Kind::Choice, std::move(key), std::move(label), std::move(options)};
    }
    friend bool operator==(const FieldSpec&, const FieldSpec&) = default;
};

// Where the picture picker, from its own thread, leaves the files it was
// asked for: a shared, locked list of which the dialog takes the newest.
struct PickedPicture {
    std::string name;
    std::vector<std::uint8_t> bytes;
};
class PictureSlot {
public:
    void put(PickedPicture picture);
    // The newest picture put since the last take (the older ones dropped).
    std::optional<PickedPicture> take();

private:
    std::mutex mutex_;
    std::vector<PickedPicture> pictures_;
};

// A Solver run on its own thread (dialogs/solver_worker.h).
class SolverWorker;

struct DialogState {
    // (workbook view id, sheet index) the dialog was opened for; only the
    // picture placement sets it.
    std::optional<std::pair<std::uint64_t, std::uint64_t>> target;
    std::string kind;
    std::string title;  // an English translation key
    std::vector<FieldSpec> fields;
    std::string tab;
    std::string query;
    std::optional<Json> data;
    Json values = Json::object();  // keys kept sorted
    std::optional<std::string> command;
    std::size_t selected = 0;
    // The picture picker's pending answer (Insert Picture); shared with
    // the picker's thread, dropped with the dialog.
    std::shared_ptr<PictureSlot> picture_slot;
    // The Solver dialog's run while it solves; dropping the last holder
    // stops the run and waits for its thread.
    std::shared_ptr<SolverWorker> solver_worker;
    // The dialog to return to when this one closes.
    std::unique_ptr<DialogState> chained;
    bool show_password = false;
    // The dialog's first field was given the focus (once, as it opened), so
    // the first keys typed reach it.
    bool focus_placed = false;

    DialogState() = default;
    DialogState(const DialogState& other);
    DialogState& operator=(const DialogState& other);
    DialogState(DialogState&&) noexcept = default;
    DialogState& operator=(DialogState&&) noexcept = default;
    ~DialogState() = default;
};

// A dialog with a body of its own: no rows and no command. A `values` that
// is not an object gives an empty one.
DialogState new_dialog_state(std::string kind, std::string title, Json values);
DialogState new_form_dialog_state(std::string kind, std::string title, std::vector<FieldSpec> fields,
                                  std::string command, Json values);

// Sets one value; picking a zoom preset also sets the percentage.
void set_dialog_field(DialogState& state, const std::string& name, Json value);

// The value of a choice row that its radio buttons show chosen: the stored
// value, except for the zoom's presets, which follow the percentage (the
// dialog opens on a sheet at 100 % with "100%" chosen and at 85 % with none,
// and a custom percentage typed after a pick leaves the pick).
std::string dialog_choice_shown(const DialogState& state, const FieldSpec& field);

// A copy of args[key]; null when args is not an object or lacks it.
Json dialog_arg(const Json& args, std::string_view key);
// The text of args[key] when it is a string.
std::optional<std::string> dialog_text_arg(const Json& args, std::string_view key);

// The values as the control channel shows them: passwords masked.
Json dialog_values_for_display(const DialogState& state);

}  // namespace kg::sheet::ui
