/*
 * Turns what the user entered in a dialog into a command call and decides from the outcome whether
 * the dialog stays. apply_dialog_step makes the checks that need no command, passes a reshaped
 * copy of the values to the command, and then reads the result. Because the copy is what gets
 * reshaped, the dialog still holds the user's own entries when the command fails. A step that
 * cannot finish returns with keep_open untouched. The Paste Special key handling is separate and
 * writes its choices into the same value map.
 */
#include "components/ui-desktop/dialogs/bodies/dialog_apply.h"

#include <charconv>
#include <algorithm>
#include <cmath>

#include "base/ascii_text.h"
#include "base/unicode_text.h"
#include "components/ui-desktop/commands/open_workbook.h"
#include "components/ui-desktop/commands/ui_commands.h"
#include "components/ui-desktop/dialogs/kinds/validation_fields.h"

namespace kg::sheet::ui {

namespace {

// The whole text read as a decimal number.
std::optional<double> whole_decimal(const std::string& text) {
    double v = 0;
    // from_chars stops at the first character it cannot use, so end is checked against the end of
    // the text: "150" gives 150, while "150%" and " 150" give none. It also accepts "inf" and
    // "nan", which apply_number deals with.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return v;
}

// JSON has no infinity or NaN, so those become null.
Json apply_number(double v) { return std::isfinite(v) ? Json(v) : Json(nullptr); }

bool arg_is_true(const Json& args, const char* key) {
    const auto it = args.find(key);
    return it != args.end() && it->is_boolean() && it->get<bool>();
}

// A missing key, a null and a number all give none, so callers can tell real text from the rest
// and supply a default.
std::optional<std::string> arg_text(const Json& args, const char* key) {
    const auto it = args.find(key);
    if (it == args.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

// A date or time criterion left as the dialog showed it goes back as the
// number it was shown from: the shown text may read back a hair off it
// ("8:00 AM" for 0.3333333333) or not at all.
void restore_untouched_criteria(Json& args, const std::optional<Json>& stored_criteria) {
    if (!stored_criteria || !stored_criteria->is_object()) return;
    for (const auto& [key, kept] : stored_criteria->items()) {
        const auto shown = arg_text(kept, "shown");
        const auto stored = arg_text(kept, "stored");
        // With shown "8:00 AM" and stored "0.3333333333", an argument still reading "8:00 AM" is
        // sent as "0.3333333333". An argument that is missing never equals the shown text, so no
        // key is added.
        if (shown && stored && arg_text(args, key.c_str()) == shown) args[key] = *stored;
    }
}

// Removes the entries that the chosen type and operator do not use, as the form may still hold
// them from an earlier choice. A missing type counts as any and a missing operator as between.
void reshape_validation(Json& args) {
    const std::string type = arg_text(args, "type").value_or("any");
    const std::string op = arg_text(args, "operator").value_or("between");
    const bool no_compare = type == "any" || type == "list" || type == "custom";
    // The second bound survives only for a comparing type with a two-sided operator: a whole
    // number "between" keeps it, while "greaterThan" or a list loses it.
    if (!((op == "between" || op == "notBetween") && !no_compare)) args.erase("formula2");
    if (no_compare) args.erase("operator");
    if (type == "any") args.erase("formula1");
    if (type != "list") args.erase("dropdown");
}

}  // namespace

Json dialog_command_arguments(const DialogState& state) {
    Json args = state.values.is_object() ? state.values : Json::object();
    const std::string& kind = state.kind;
    if (kind == "zoom") {
        // A percent already present wins over the preset. Preset "75" gives 75, and one that is
        // not a number gives 100.
        if (const auto preset = arg_text(args, "preset"); preset && !args.contains("percent")) {
            const auto v = whole_decimal(*preset);
            args["percent"] = v ? apply_number(*v) : Json(100);
        }
    } else if (kind == "series") {
        // The field holds text, so "10" becomes the number 10. A blank or unreadable stop is
        // removed and not sent as text.
        const auto stop = arg_text(args, "stop");
        const auto v = stop ? whole_decimal(*stop) : std::nullopt;
        if (v) args["stop"] = apply_number(*v);
        else args.erase("stop");
    } else if (kind == "cfQuick") {
        // This command takes the whole map nested under one key.
        args = Json{{"rule", std::move(args)}};
    } else if (kind == "subtotal" || kind == "removeDuplicates") {
        // Blank text leaves columns as it was, whether set or missing.
        if (const auto text = arg_text(args, "columnsText"); text && !trim_ascii_space(*text).empty()) {
            Json columns = Json::array();
            std::size_t from = 0;
            while (true) {
                const std::size_t comma = text->find(',', from);
                // Splits at commas, trims and uppercases: "a, c" gives ["A", "C"]. An empty piece
                // between two commas stays as an empty string, so the positions hold.
                columns.push_back(ascii_upper(trim_ascii_space(std::string_view(*text).substr(from, comma == std::string::npos ? std::string::npos : comma - from))));
                if (comma == std::string::npos) break;
                from = comma + 1;
            }
            args["columns"] = std::move(columns);
        }
    } else if (kind == "defineName") {
        // The name box shows a name never typed as empty, and OK means
        // that empty name: the command refuses it with its message, where
        // no name at all would ask for a fresh form and drop this one, the
        // user's other entries and the dialog it returns to with it.
        if (const auto it = args.find("name"); it == args.end() || it->is_null()) args["name"] = "";
        // The choice "Workbook" is sent as no scope at all, for the new and the old scope alike.
        for (const char* key : {"scope", "oldScope"})
            if (arg_text(args, key) == std::optional<std::string>("Workbook")) args.erase(key);
    } else if (kind == "textToColumns") {
        // Built afresh from the four flags, so the array is present even when none is ticked.
        Json delimiters = Json::array();
        if (arg_is_true(args, "tab")) delimiters.push_back("\t");
        if (arg_is_true(args, "semicolon")) delimiters.push_back(";");
        if (arg_is_true(args, "comma")) delimiters.push_back(",");
        if (arg_is_true(args, "space")) delimiters.push_back(" ");
        args["delimiters"] = std::move(delimiters);
    } else if (kind == "dataValidation") {
        restore_untouched_criteria(args, state.data);
        reshape_validation(args);
    } else if (kind == "allowEditRanges") {
        // Blank fields are dropped so that the command sees them as not given. erase returns the
        // next position, which is why the loop advances only in the other branch.
        for (auto it = args.begin(); it != args.end();) {
            if (it->is_string() && trim_ascii_space(it->get<std::string>()).empty()) it = args.erase(it);
            else ++it;
        }
        // Must follow the loop above, which would drop the empty password again. The command can
        // thus tell a password left blank (no key) from one to be removed (an empty string).
        const bool remove = arg_is_true(args, "removePassword");
        args.erase("removePassword");
        if (remove) args["password"] = "";
    }
    return args;
}

void paste_special_letter_keys(SpreadsheetUi& ui, DialogState& state, toolkit::InputState& input) {
    // An edit in progress owns the keyboard (its field has the focus).
    if (ui.cell_edit) return;
    using toolkit::Key;
    // Shift and Alt do not disqualify a letter, but Ctrl and Command do, so shortcuts such as
    // Ctrl+C pass through.
    const auto counts = [](const toolkit::KeyEvent& k) {
        const bool letter = k.key == Key::F || k.key == Key::V || k.key == Key::T || k.key == Key::C || k.key == Key::E;
        return letter && !k.modifiers.ctrl && !k.modifiers.command;
    };
    std::string typed_to_drop;
    // Presses are gathered first and removed afterwards, because the removal changes the event
    // list this loop walks.
    std::vector<toolkit::KeyEvent> presses;
    for (const toolkit::Event& e : input.events()) {
        const auto* k = std::get_if<toolkit::KeyEvent>(&e);
        if (!k || !k->pressed || !counts(*k)) continue;
        presses.push_back(*k);
        const char letter = k->key == Key::F ? 'f' : k->key == Key::V ? 'v' : k->key == Key::T ? 't' : k->key == Key::C ? 'c' : 'e';
        typed_to_drop += letter;
        // A held key's repeats are still swallowed with their typed letters but change nothing;
        // otherwise holding E would flip transpose back and forth.
        if (k->repeat) continue;
        if (letter == 'e') {
            const auto it = state.values.find("transpose");
            state.values["transpose"] = !(it != state.values.end() && it->is_boolean() && it->get<bool>());
        } else {
            state.values["what"] = letter == 'f' ? "formulas" : letter == 'v' ? "values" : letter == 't' ? "formats" : "comments";
        }
    }
    // The letters reach no other widget: their key events and, for each
    // counted press, one typed character of that letter.
    for (const toolkit::KeyEvent& k : presses) (void)input.consume_key(k.modifiers, k.key);
    auto& events = input.events_mut();
    // This also takes out the releases, which the loop above skipped.
    std::erase_if(events, [&](const toolkit::Event& e) {
        const auto* k = std::get_if<toolkit::KeyEvent>(&e);
        return k && counts(*k);
    });
    for (const char letter : typed_to_drop) {
        // One character goes per press, in either case since Shift may be down. Longer text events
        // and letters without a counted press stay for other widgets.
        const auto it = std::find_if(events.begin(), events.end(), [&](const toolkit::Event& e) {
            const auto* t = std::get_if<toolkit::TextEvent>(&e);
            return t && t->text.size() == 1 && ascii_lower(t->text[0]) == letter;
        });
        if (it != events.end()) events.erase(it);
    }
}

void apply_dialog_step(SpreadsheetUi& ui, DialogState& state, bool& keep_open) {
    if (state.kind == "insertPicture") {
        std::optional<std::pair<std::uint64_t, std::uint64_t>> now;
        if (const OpenWorkbook* doc = ui.engine.active_document()) now = std::pair{doc->doc_id, std::uint64_t{doc->workbook->active_sheet}};
        // The target is the document and sheet stored with the dialog. If the user has since moved
        // to another one, the picture would land in the wrong place, so the step stops before the
        // command.
        if (now != state.target) {
            ui.message_box = {state.title,
                              "Return to the original worksheet to insert this picture, or cancel and choose another cell."};
            return;
        }
    }
    if (state.kind == "dataValidation") {
        const OpenWorkbook* doc = ui.engine.active_document();
        // The date system is needed to check the criteria; without an open document the default
        // one serves.
        const DateSystem date_system = doc != nullptr ? doc->workbook->date_system : DateSystem{};
        if (auto error = validation_dialog_error(state.values, date_system)) {
            ui.message_box = {state.title, std::move(*error)};
            return;
        }
    }
    // A dialog without a command has nothing to run, so OK just closes it.
    if (!state.command) {
        keep_open = false;
        return;
    }
    CmdResult result = run_ui_command_typed(ui, *state.command, dialog_command_arguments(state));
    if (!result) {
        const std::string error = result.error().text();
        // An occupied output range is a question and not a failure: the flag makes
        // analysis_toolpak_body show its prompt, and Replace there leads back to this step with
        // overwrite set. Both the kind and the subject must match; other errors go to the message
        // box.
        if (state.kind == "analysisToolPak" && result.error().kind == CmdErrorKind::Message &&
            result.error().subject == kOutputOccupiedCode) {
            state.values["askOverwrite"] = true;
            return;
        }
        // The refused password is cleared for a new try, while the path stays in the values.
        if (state.kind == "openPassword") state.values["password"] = "";
        ui.message_box = {state.title, text_after_backtick_colon(error)};
        return;
    }
    keep_open = false;
    // The command's result becomes the content of the follow-up dialog.
    if (state.kind == "solver") open_dialog(ui, "solverResults", *result);
    if (state.kind == "openPassword") {
        const auto path = arg_text(state.values, "path");
        note_opened_workbook(ui, path, *result);
    }
}

}  // namespace kg::sheet::ui
