/*
 * Creates, copies and edits the record of an open dialog and reads its values back for drawing and
 * reporting. The record's `values` object is the centre: set_dialog_field writes to it, and
 * dialog_choice_shown and dialog_values_for_display derive what is shown from it. In the zoom
 * dialog the percentage, not the preset, decides which choice shows.
 */
#include "components/ui-desktop/state/dialog_state.h"

#include <charconv>
#include <cmath>

#include "components/engine/lib/execute.h"

namespace kg::sheet::ui {

// Written out because `chained` is a unique_ptr: the chain of dialogs is cloned recursively, while
// the picture slot and the solver run are shared with the original. A new member must be added to
// this list too, or copies will silently hold its default.
DialogState::DialogState(const DialogState& other)
    : target(other.target), kind(other.kind), title(other.title), fields(other.fields), tab(other.tab),
      query(other.query), data(other.data), values(other.values), command(other.command), selected(other.selected),
      picture_slot(other.picture_slot), solver_worker(other.solver_worker),
      chained(other.chained ? std::make_unique<DialogState>(*other.chained) : nullptr),
      show_password(other.show_password), focus_placed(other.focus_placed) {}

DialogState& DialogState::operator=(const DialogState& other) {
    // The full copy is made before anything here changes, so a copy that throws leaves this record
    // intact, and assigning from the record's own chained dialog works.
    if (this != &other) *this = DialogState(other);
    return *this;
}

void PictureSlot::put(PickedPicture picture) {
    const std::lock_guard lock(mutex_);
    pictures_.push_back(std::move(picture));
}

std::optional<PickedPicture> PictureSlot::take() {
    const std::lock_guard lock(mutex_);
    if (pictures_.empty()) return std::nullopt;
    // Taking the newest and clearing the rest happen under one lock, so a picture put meanwhile
    // waits for the next take and is not wiped. After A and B are put, take gives B, then nothing.
    PickedPicture newest = std::move(pictures_.back());
    pictures_.clear();
    return newest;
}

DialogState new_dialog_state(std::string kind, std::string title, Json values) {
    DialogState s;
    s.kind = std::move(kind);
    s.title = std::move(title);
    s.values = values.is_object() ? std::move(values) : Json::object();
    return s;
}

DialogState new_form_dialog_state(std::string kind, std::string title, std::vector<FieldSpec> fields,
                                  std::string command, Json values) {
    DialogState s = new_dialog_state(std::move(kind), std::move(title), std::move(values));
    s.fields = std::move(fields);
    s.command = std::move(command);
    return s;
}

void set_dialog_field(DialogState& state, const std::string& name, Json value) {
    if (!state.values.is_object()) state.values = Json::object();
    if (state.kind == "zoom" && name == "preset" && value.is_string()) {
        const std::string text = value.get<std::string>();
        double number = 0;
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
        // Only text that is a number to its last character counts: "75" sets percent to 75, while
        // "75%" leaves it alone. from_chars also accepts "inf" and "nan", which are stored as
        // null.
        if (ec == std::errc() && end == text.data() + text.size())
            state.values["percent"] = std::isfinite(number) ? Json(number) : Json(nullptr);
    }
    state.values[name] = std::move(value);
}

std::string dialog_choice_shown(const DialogState& state, const FieldSpec& field) {
    if (!state.values.is_object()) return "";
    if (state.kind == "zoom" && field.key == "preset") {
        const auto percent = state.values.find("percent");
        if (percent == state.values.end() || !percent->is_number()) return "";
        const double shown = percent->get<double>();
        for (const auto& option : field.options) {
            double number = 0;
            const std::string& text = option.first;
            const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
            // Compared as numbers, so an option "75" matches a stored 75 or 75.0; the first match
            // wins.
            if (ec == std::errc() && end == text.data() + text.size() && number == shown) return option.first;
        }
        return "";
    }
    const auto it = state.values.find(field.key);
    if (it == state.values.end() || it->is_null()) return "";
    // Other types come back as their JSON text, true as "true" and 3 as "3".
    return it->is_string() ? it->get<std::string>() : it->dump();
}

Json dialog_arg(const Json& args, std::string_view key) {
    if (!args.is_object()) return nullptr;
    const auto it = args.find(key);
    // A missing key and a stored null look the same to the caller.
    return it == args.end() ? Json(nullptr) : *it;
}

std::optional<std::string> dialog_text_arg(const Json& args, std::string_view key) {
    Json v = dialog_arg(args, key);
    if (!v.is_string()) return std::nullopt;
    return v.get<std::string>();
}

Json dialog_values_for_display(const DialogState& state) {
    Json shown = state.values;
    if (!shown.is_object()) return shown;
    for (auto it = shown.begin(); it != shown.end(); ++it) {
        bool masked = is_password_key(it.key());
        for (const FieldSpec& f : state.fields)
            if (f.kind == FieldSpec::Kind::Password && f.key == it.key()) masked = true;
        if (!masked) continue;
        // An empty string or null shows as empty, so a reader can tell whether a password is set;
        // the mask's fixed length does not give away how long it is.
        const bool set = it->is_string() ? !it->get<std::string>().empty() : !it->is_null();
        *it = set ? Json("********") : Json("");
    }
    return shown;
}

}  // namespace kg::sheet::ui
