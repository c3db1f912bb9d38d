// Goal Seek, Solver and Solver Results: the what-if dialogs over the
// engine's data.goalSeek, data.solver and data.solverReport.
#include <charconv>
#include <cmath>

#include "base/ascii_text.h"
#include "base/unicode_text.h"
#include "components/ui-desktop/commands/ui_commands.h"
#include "components/ui-desktop/dialogs/bodies/dialog_apply.h"
#include "components/ui-desktop/dialogs/bodies/dialog_bodies.h"
#include "components/ui-desktop/dialogs/bodies/dialog_host.h"
#include "components/ui-desktop/dialogs/bodies/solver_worker.h"
#include "components/ui-desktop/language/translate.h"
#include "components/ui-desktop/theme/ui_palette.h"
#include "components/ui-desktop/widgets/ui_services.h"
#include "toolkit/core/containers.h"
#include "toolkit/core/text_edit.h"
#include "toolkit/core/widgets.h"

namespace kg::sheet::ui {

namespace {

using toolkit::Ui;

// The combo box in solver_body repeats these five in the same order and its index is mapped back
// through this array, so both lists must change together.
constexpr const char* kSolverOps[] = {"<=", "=", ">=", "int", "bin"};

// A solving method: value is what the dialog stores under "method", while caption and description
// are English keys that are translated when drawn.
struct SolverMethod {
    const char* value;
    const char* caption;
    const char* description;
};
// The first entry is also the one shown when the stored method matches none. The combo box takes
// its captions from entries 0 to 2 by hand, so a fourth method needs a caption there too.
constexpr SolverMethod kSolverMethods[] = {
    {"grg", "GRG Nonlinear", "GRG Nonlinear: a local optimum of a smooth model, from the current values."},
    {"simplex", "Simplex LP", "Simplex LP: for linear models; integer and binary constraints by branch and bound."},
    {"evolutionary", "Evolutionary", "Evolutionary: a genetic search for models that aren't smooth; every variable cell needs bounds."},
};

// Strict: a missing key, the text "true" or the number 1 all count as false.
bool member_true(const Json& values, const char* key) {
    const auto it = values.find(key);
    return it != values.end() && it->is_boolean() && it->get<bool>();
}

// A number read from the whole text (no blanks trimmed); 0 when it does not read.
Json goal_seek_target(const std::string& text) {
    double v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // The end check rejects trailing characters, so "12" gives 12 while "12 " and "12abc" give 0.
    // A number too large for a double, such as 1e999, fails with an error code and gives 0 as
    // well.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return Json(0);
    // from_chars also accepts "inf" and "nan"; JSON has no such numbers, so they are passed as
    // null.
    return std::isfinite(v) ? Json(v) : Json(nullptr);
}

}  // namespace

// Text comes back as it is and other values in their JSON form, so a stored number 100 fills a box
// with "100". A missing key gives empty text, but a stored null gives "null".
std::string dialog_text_value(const DialogState& state, std::string_view key) {
    const auto it = state.values.find(key);
    if (it == state.values.end()) return "";
    return it->is_string() ? it->get<std::string>() : it->dump();
}

// Edits one entry of state.values through a local copy. It writes back only on a change, so a
// number or a boolean that nobody touches keeps its JSON type; after an edit it is a string. The
// box's id comes from the key and not from the translated name, so it stays the same in each
// language.
void dialog_text_field(Ui& area, DialogState& state, const std::string& key, double width, const std::string& name) {
    std::string text = dialog_text_value(state, key);
    if (toolkit::TextEdit::singleline(text)
            .id(area.make_persistent_id("text").with(key))
            .desired_width(width)
            .name(name.empty() ? key : name)
            .show(area)
            .response.changed())
        state.values[key] = text;
}

// Joins the parts as one line: " A1 ", "<=" and " 10 " become "A1 <= 10". For "int" and "bin" the
// right side is dropped even when given, so "A1" with "int" is "A1 int". The operator itself isn't
// trimmed or checked.
std::string solver_constraint_text(std::string_view lhs, std::string_view op, std::string_view rhs) {
    std::string text = std::string(trim_ascii_space(lhs)) + " " + std::string(op);
    if (op != "int" && op != "bin") text += " " + std::string(trim_ascii_space(rhs));
    return text;
}

// Has no keep_open of its own to report through, so both OK and Cancel end by setting apply. The
// goal seek runs only for OK, from the texts drawn in this very frame.
void goal_seek_body(Ui& area, DialogState& state, SpreadsheetUi& ui, bool& apply) {
    std::string texts[3];
    const char* keys[] = {"set", "to", "changing"};
    const char* captions[] = {"Set cell:", "To value:", "By changing cell:"};
    toolkit::Grid("gs").show(area, [&](Ui& grid) {
        for (int i = 0; i < 3; ++i) {
            const Json value = dialog_arg(state.values, keys[i]);
            // A value that isn't text shows as an empty box, and the store after the grid then
            // makes it an empty string.
            texts[i] = value.is_string() ? value.get<std::string>() : std::string();
            const std::string caption = dialog_tr(ui, captions[i]);
            grid.label(caption);
            toolkit::TextEdit::singleline(texts[i]).id(grid.make_persistent_id("gs").with(keys[i])).name(caption).show(grid);
            grid.end_row();
        }
    });
    for (int i = 0; i < 3; ++i) state.values[keys[i]] = texts[i];
    // Local, and starts as true so that a change to false can only mean Cancel in the row below.
    bool keep_open = true;
    ok_cancel_row(area, ui, apply, keep_open);
    if (!keep_open) {
        // Cancel: applying a dialog without a command only closes it.
        apply = true;
        return;
    }
    if (!apply) return;
    const Json args{{"changing", texts[2]}, {"set", texts[0]}, {"to", goal_seek_target(texts[1])}};
    const UiCommandResult result = execute_ui_command(ui, "data.goalSeek", args);
    // On failure the engine's text goes to a message box and no toast is set; apply stays true
    // either way.
    if (!result) {
        ui.message_box = {"Goal Seek", text_after_backtick_colon(result.error())};
        return;
    }
    // A result without "value" becomes null rather than failing, and the toast then shows it as
    // null.
    const Json value = result->is_object() && result->contains("value") ? (*result)["value"] : Json(nullptr);
    ui.toast = HeldText::own("Goal Seeking found a solution: {value}", {{"{value}", value.dump()}});
    ui.toast_shown_at = ui.now_ms();
}

// The Solver dialog while its run solves: the trials so far and Stop; a run
// that ended is handed over and the dialog applied, which writes it back.
bool solver_run_frame(Ui& area, DialogState& state, const SpreadsheetUi& ui, bool& apply) {
    SolverWorker* worker = state.solver_worker.get();
    if (!worker) return false;
    // The order matters: the results are handed over while the worker still exists, then reset
    // drops the dialog's worker, after which the raw pointer must not be used. Returning false
    // lets the body below draw enabled in this last frame.
    if (worker->done()) {
        worker->hand_over();
        state.solver_worker.reset();
        apply = true;
        return false;
    }
    // The run makes progress without any input from the user, so a further frame is asked for;
    // otherwise the count would stand still and done() would not be noticed until the next event.
    area.ctx().request_repaint_after(0.1);
    area.add_space(4);
    area.horizontal([&](Ui& row) {
        row.label(worker->stopping() ? dialog_tr(ui, "Stopping\xE2\x80\xA6")
                                     : HeldText::own("Solving\xE2\x80\xA6 {count} trial solutions",
                                                     {{"{count}", std::to_string(worker->trials())}})
                                           .shown(ui.ui_state.language));
        row.with_layout(toolkit::Layout::right_to_left(toolkit::Align::Center), [&](Ui& right) {
            // Once a stop is asked for, the button is disabled while the run winds down.
            right.set_enabled(!worker->stopping());
            if (right.button(" " + dialog_tr(ui, "Stop") + " ").clicked()) worker->stop();
        });
    });
    return true;
}

// Edits the model in state.values and starts the run. Each frame first lets solver_run_frame look
// after a running worker, then draws the form, greyed while solving so the model can't change
// under the run.
void solver_body(Ui& area, DialogState& state, SpreadsheetUi& ui, bool& apply, bool& keep_open) {
    const bool solving = solver_run_frame(area, state, ui, apply);
    // Comes after solver_run_frame, whose Stop button therefore isn't greyed with the rest; undone
    // at the end of the body.
    area.set_enabled(!solving);
    // The labels are drawn in the interface language; a box keeps its place
    // by its English key and is named as its label shows.
    const auto tr = [&](std::string_view key) { return dialog_tr(ui, key); };
    area.horizontal([&](Ui& row) {
        const std::string label = tr("Set Objective:");
        row.label(label);
        dialog_text_field(row, state, "objective", 200, label);
    });
    area.horizontal([&](Ui& row) {
        row.label(tr("To:"));
        const std::string goal = dialog_text_value(state, "goal");
        for (const auto& [value, caption] : {std::pair{"max", "Max"}, std::pair{"min", "Min"}, std::pair{"value", "Value Of:"}})
            if (toolkit::radio_button(row, goal == value, tr(caption)).clicked()) state.values["goal"] = value;
        dialog_text_field(row, state, "value", 80, tr("Value Of:"));
    });
    const std::string variables = tr("By Changing Variable Cells:");
    area.label(variables);
    dialog_text_field(area, state, "variables", 420, variables);
    area.label(tr("Subject to the Constraints:"));
    // A working copy of the list; Add and Delete below change it and store it back whole.
    std::vector<std::string> constraints = json_texts_or_json(dialog_arg(state.values, "constraints"));
    toolkit::Frame list_frame;
    list_frame.inner_margin = toolkit::Margin::same(6);
    list_frame.fill = area.visuals().extreme_bg_color;
    list_frame.stroke = area.visuals().noninteractive.bg_stroke;
    list_frame.show(area, [&](Ui& framed) {
        toolkit::ScrollArea::vertical("constraints").max_height(110).show(framed, [&](Ui& list) {
            // An empty strip that holds the list at its full width even when it has no rows.
            list.allocate_space({420, 0});
            for (std::size_t i = 0; i < constraints.size(); ++i)
                if (list_row(list, i == state.selected, constraints[i], {420, 18}).clicked()) state.selected = i;
            // Rows are 18 high and the list is filled up to 90: two rows use 36 and get 54 of
            // blank space, while five or more get none. Past the maximum height of 110 it scrolls.
            const double used = 18.0 * static_cast<double>(constraints.size());
            if (used < 90) list.allocate_space({420, 90 - used});
        });
    });
    // Read once, before the combo box. A relation picked in this frame shows or hides the
    // right-hand box from the next frame on, while Add reads the stored value again and so uses
    // the new one.
    const std::string op = dialog_text_value(state, "newOp");
    area.horizontal([&](Ui& row) {
        dialog_text_field(row, state, "newLhs", 110, tr("Cell Reference"));
        // One past the last index stands for no match, so an unknown stored relation isn't
        // silently replaced by the first; the range test after the combo box keeps that index out
        // of the array.
        std::size_t chosen = std::size(kSolverOps);
        for (std::size_t i = 0; i < std::size(kSolverOps); ++i)
            if (op == kSolverOps[i]) chosen = i;
        const std::size_t before = chosen;
        toolkit::combo_box(row, "solverOp", chosen, {"<=", "=", ">=", "int", "bin"}, 60, tr("Relation"));
        if (chosen != before && chosen < std::size(kSolverOps)) state.values["newOp"] = kSolverOps[chosen];
        const bool takes_rhs = op != "int" && op != "bin";
        if (takes_rhs) dialog_text_field(row, state, "newRhs", 110, tr("Constraint"));
        // "Add" alone is Paste Special's operation (the sum) in the tables.
        if (row.button(tr("Solver|Add")).clicked()) {
            const std::string lhs = dialog_text_value(state, "newLhs");
            // A blank cell reference makes Add do nothing. After a successful add both text boxes
            // are emptied, but the relation stays for the next constraint.
            if (!trim_ascii_space(lhs).empty()) {
                constraints.push_back(solver_constraint_text(lhs, dialog_text_value(state, "newOp"), dialog_text_value(state, "newRhs")));
                state.values["constraints"] = constraints;
                state.values["newLhs"] = "";
                state.values["newRhs"] = "";
            }
        }
        row.set_enabled(state.selected < constraints.size());
        if (row.button(tr("Delete")).clicked() && state.selected < constraints.size()) {
            // The selected index is left as it is, so the following constraint moves into it: with
            // three rows and index 1, the former third is selected next. After deleting the last
            // row the index equals the size, and Delete is disabled until a row is picked.
            constraints.erase(constraints.begin() + static_cast<std::ptrdiff_t>(state.selected));
            state.values["constraints"] = constraints;
        }
        row.set_enabled(true);
    });
    const Json non_negative = dialog_arg(state.values, "nonNegative");
    // On unless a boolean false is stored; the default itself isn't written back, only a click is.
    bool keep_positive = !non_negative.is_boolean() || non_negative.get<bool>();
    if (toolkit::checkbox(area, keep_positive, tr("Make Unconstrained Variables Non-Negative")).changed()) state.values["nonNegative"] = keep_positive;
    const std::string method = dialog_text_value(state, "method");
    // An unknown or missing method is shown as entry 0, but the stored value stays untouched until
    // another method is picked.
    std::size_t m = 0;
    for (std::size_t i = 0; i < std::size(kSolverMethods); ++i)
        if (method == kSolverMethods[i].value) m = i;
    area.horizontal([&](Ui& row) {
        row.label(tr("Select a Solving Method:"));
        std::size_t chosen = m;
        const std::vector<std::string> captions{tr(kSolverMethods[0].caption), tr(kSolverMethods[1].caption),
                                                tr(kSolverMethods[2].caption)};
        toolkit::combo_box(row, "solverMethod", chosen, captions, toolkit::combo_box_width_for(row, captions, 140),
                           tr("Select a Solving Method"));
        if (chosen != m && chosen < std::size(kSolverMethods)) state.values["method"] = kSolverMethods[chosen].value;
    });
    // Describes the method read at the start of the frame, so a new pick changes the text in the
    // next one.
    area.small(tr(kSolverMethods[m].description));
    area.add_space(8);
    area.scope_with(toolkit::Layout::right_to_left(toolkit::Align::Center), [&](Ui& row) {
        toolkit::ButtonOptions solve("  " + tr("Solve") + "  ");
        solve.fill = ui_palette(row.ctx()).accent;
        solve.text_color = toolkit::Color{1, 1, 1, 1};
        // With a blank objective the click is ignored and no run starts.
        if (row.add_button(solve).clicked() && !trim_ascii_space(dialog_text_value(state, "objective")).empty()) {
            // Solved on a thread of its own; the dialog applies when it ends.
            auto worker = SolverWorker::start(ui.engine, dialog_command_arguments(state));
            // Storing the worker is what puts the dialog in its solving state from the next frame
            // on. If the start fails, the error is shown and the dialog stays open and editable.
            if (worker) state.solver_worker = std::move(*worker);
            else ui.message_box = {state.title, text_after_backtick_colon(worker.error())};
        }
        if (row.button(" " + tr("Close") + " ").clicked()) keep_open = false;
    }, kDialogButtonRowHeight);
    area.set_enabled(true);
}

// Collects the choices in state.values and acts on them only after OK; Cancel is left to
// ok_cancel_row, which has keep_open.
void solver_results_body(Ui& area, DialogState& state, SpreadsheetUi& ui, bool& keep_open) {
    const Json message = dialog_arg(state.values, "message");
    area.label(message.is_string() ? message.get<std::string>() : std::string());
    const bool changed = member_true(state.values, "changed");
    if (changed) {
        area.add_space(4);
        const bool restore = member_true(state.values, "restore");
        if (toolkit::radio_button(area, !restore, dialog_tr(ui, "Keep Solver Solution")).clicked()) state.values["restore"] = false;
        if (toolkit::radio_button(area, restore, dialog_tr(ui, "Restore Original Values")).clicked()) state.values["restore"] = true;
    }
    // The reports are offered only when the run left an object with at least one value to report
    // on.
    const Json found = dialog_arg(state.values, "values");
    const bool reports_shown = found.is_object() && !found.empty();
    if (reports_shown) {
        area.add_space(4);
        area.label(dialog_tr(ui, "Reports:"));
        for (const auto& [key, caption] : {std::pair{"answerReport", "Answer"}, std::pair{"limitsReport", "Limits"}}) {
            bool on = member_true(state.values, key);
            if (toolkit::checkbox(area, on, dialog_tr(ui, caption)).changed()) state.values[key] = on;
        }
    }
    bool ok = false;
    ok_cancel_row(area, ui, ok, keep_open);
    if (!ok) return;
    // Runs before data.solverReport, so the undo can't take back anything that command does. It
    // also needs "changed", as a stored "restore" alone would undo some earlier edit.
    if (changed && member_true(state.values, "restore")) run_ui_command(ui, "edit.undo", Json::object());
    Json reports = Json::array();
    if (member_true(state.values, "answerReport")) reports.push_back("answer");
    if (member_true(state.values, "limitsReport")) reports.push_back("limits");
    // Tests reports_shown again because the report flags may be set in the state while their boxes
    // aren't drawn.
    if (reports_shown && !reports.empty()) {
        Json args{{"reports", std::move(reports)}};
        // Hands the finished run's data on from the dialog's state, so the report describes that
        // run and doesn't solve again here.
        for (const char* key : {"model", "values", "original", "message"}) args[key] = dialog_arg(state.values, key);
        run_ui_command(ui, "data.solverReport", std::move(args));
    }
    keep_open = false;
}

}  // namespace kg::sheet::ui
