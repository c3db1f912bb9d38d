/*
 * Draws at most one dialog a frame and decides what fills the slot in SpreadsheetUi afterwards.
 * apply_dialog empties the slot and works on a local DialogState, so anything found there later
 * was put there during the frame. show_dialog picks a body by kind or falls back to rows built
 * from the state's fields; both write edits to state.values and report through the apply and
 * keep_open flags. A raised apply runs apply_dialog_step, and finish_dialog_frame then settles the
 * slot, so it has to come last. confirm_open_dialog takes the same path without drawing, and the
 * inspection functions read the widgets recorded in the previous frame.
 */
#include "components/ui-desktop/dialogs/bodies/dialog_host.h"

#include <algorithm>
#include <cmath>
#include <variant>
#include <vector>

#include "components/ui-desktop/dialogs/bodies/dialog_apply.h"
#include "components/ui-desktop/dialogs/bodies/dialog_bodies.h"
#include "components/ui-desktop/dialogs/kinds/validation_fields.h"
#include "components/ui-desktop/language/translate.h"
#include "components/ui-desktop/theme/ui_palette.h"
#include "toolkit/core/containers.h"
#include "toolkit/core/text_edit.h"
#include "toolkit/core/widgets.h"

namespace kg::sheet::ui {

namespace {

using toolkit::Ui;

// In points. The title bar sets aside twice this width when it works out its filler space.
constexpr double kCloseButtonWidth = 22;


// A missing key and a null both give an empty text. Strings come back without quotes and other
// values as their JSON text, so 12 gives "12" and true gives "true".
std::string form_value_text(const Json& values, const std::string& key) {
    const auto it = values.find(key);
    if (it == values.end() || it->is_null()) return "";
    if (it->is_string()) return it->get<std::string>();
    return it->dump();
}

// A member of another type counts as missing: a number under the key gives the fallback, not its
// digits.
std::string host_text_member(const Json& values, const char* key, const char* fallback) {
    const auto it = values.find(key);
    return it != values.end() && it->is_string() ? it->get<std::string>() : std::string(fallback);
}

// A form whose first control is a text box opens with the keys in it: what
// is typed goes there at once (the name of New Name, a password), and Enter
// is still the form's OK.
void form_text_row(Ui& cell, DialogState& state, const SpreadsheetUi& ui, const FieldSpec& f, bool first_control) {
    const std::string label = dialog_tr(ui, f.label);
    cell.label(label);
    // The box edits this local copy, which goes back to the state only on a change. A value stored
    // as a number therefore stays a number until the user types in the field.
    std::string text = form_value_text(state.values, f.key);
    auto edit = f.key == "text" ? toolkit::TextEdit::multiline(text).desired_rows(4) : toolkit::TextEdit::singleline(text);
    edit.id(cell.make_persistent_id("field").with(f.key)).desired_width(320).name(label);
    if (f.kind == FieldSpec::Kind::Password) edit.password(!state.show_password);
    // Enter anywhere is the form's OK: the note box does not take it as a
    // line break too (the note would end in a stray one).
    std::vector<toolkit::Event> enters;
    auto& events = cell.ctx().input_mut().events_mut();
    if (f.key == "text")
        std::erase_if(events, [&](const toolkit::Event& e) {
            // Every key event for Enter is taken out before the box is shown and kept aside, so
            // the box never sees one.
            const auto* k = std::get_if<toolkit::KeyEvent>(&e);
            if (!k || k->key != toolkit::Key::Enter) return false;
            enters.push_back(e);
            return true;
        });
    const toolkit::Response response = edit.show(cell).response;
    // Put back for the OK button, which is drawn after the fields and looks for Enter in the
    // frame's input; without this, Enter would do nothing in a form with a note box. They go to
    // the end of the queue, so their order among the frame's other events is not kept.
    events.insert(events.end(), enters.begin(), enters.end());
    if (first_control) cell.ctx().mark_first_focus(response);
    if (response.changed()) state.values[f.key] = text;
    if (f.kind == FieldSpec::Kind::Password) toolkit::checkbox(cell, state.show_password, dialog_tr(ui, "Show password"));
}

void form_number_row(Ui& row, DialogState& state, const SpreadsheetUi& ui, const FieldSpec& f) {
    const std::string label = dialog_tr(ui, f.label);
    row.label(label);
    const auto it = state.values.find(f.key);
    // A missing or non-numeric value is shown as 0 but not stored, so an untouched field keeps
    // what the state held.
    double v = it != state.values.end() && it->is_number() ? it->get<double>() : 0.0;
    toolkit::DragValueOptions options;
    options.speed = 0.5;
    options.decimals = 2;
    options.name = label;
    // JSON has no form for infinity or NaN, so such a result is stored as null, which the next
    // frame shows as 0.
    if (toolkit::drag_value(row, v, options).changed()) state.values[f.key] = std::isfinite(v) ? Json(v) : Json(nullptr);
}

void form_choice_row(Ui& cell, DialogState& state, const SpreadsheetUi& ui, const FieldSpec& f) {
    const std::string label = dialog_tr(ui, f.label);
    cell.label(label);
    // A copy taken before any button is drawn: a click on one radio button does not change how the
    // later ones compare in the same frame.
    const std::string current = dialog_choice_shown(state, f);
    if (state.kind == "dataValidation") {
        std::vector<std::string> labels;
        // One past the last index stands for "no option matches". With three options an unknown
        // value leaves selected at 3.
        std::size_t selected = f.options.size();
        for (std::size_t i = 0; i < f.options.size(); ++i) {
            labels.push_back(dialog_tr(ui, f.options[i].second));
            if (f.options[i].first == current) selected = i;
        }
        const std::size_t before = selected;
        toolkit::combo_box(cell, "dataValidation" + f.key, selected, labels, toolkit::combo_box_width_for(cell, labels, 300), label);
        // The bounds test keeps the "no match" index from being used to read the options, and the
        // comparison with before means that merely drawing the box writes nothing.
        if (selected != before && selected < f.options.size()) set_dialog_field(state, f.key, f.options[selected].first);
        return;
    }
    for (const auto& [value, option] : f.options)
        if (toolkit::radio_button(cell, current == value, dialog_tr(ui, option)).clicked()) set_dialog_field(state, f.key, value);
}

void form_check_row(Ui& cell, DialogState& state, const SpreadsheetUi& ui, const FieldSpec& f) {
    const auto it = state.values.find(f.key);
    // Only a stored true ticks the box; a missing value or another type shows it clear, and
    // nothing is written until the user changes it.
    bool on = it != state.values.end() && it->is_boolean() && it->get<bool>();
    if (toolkit::checkbox(cell, on, dialog_tr(ui, f.label)).changed()) state.values[f.key] = on;
}

// A frameless button shown selected, under the role given.
toolkit::Response chosen_label(Ui& area, bool selected, const std::string& text, toolkit::WidgetType role) {
    toolkit::ButtonOptions options(text, {}, false);
    options.selected = selected;
    options.choice = true;
    options.role = role;
    return area.add_button(options);
}

}  // namespace

std::string dialog_tr(const SpreadsheetUi& ui, std::string_view key) {
    return std::string(translate(ui.ui_state.language, key));
}

toolkit::Response selectable_label(Ui& area, bool selected, const std::string& text) {
    return chosen_label(area, selected, text, toolkit::WidgetType::Button);
}

toolkit::Response dialog_page_tab(Ui& area, bool selected, const std::string& text) {
    return chosen_label(area, selected, text, toolkit::WidgetType::Tab);
}

toolkit::Response list_row(Ui& area, bool selected, const std::string& text, toolkit::Size min_size) {
    // The single text is passed as a row of one column. The span points at the caller's string,
    // which has to outlive the call.
    return toolkit::list_row(area, selected, std::span<const std::string>(&text, 1), {}, min_size);
}

// This is the width a dialog starts from and never goes below; apply_dialog may widen it for long
// content. Kinds not named here get 380.
double dialog_width(std::string_view kind) {
    if (kind == "about") return 660;
    if (kind == "recommendedCharts") return 600;
    if (kind == "formatCells") return 560;
    if (kind == "fileChooser") return 640;  // places beside a table of name, size and time
    for (std::string_view k : {"agents", "macros", "journal", "nameManager", "manageRules", "commandSearch", "insertFunction"})
        if (k == kind) return 520;
    if (kind == "solver") return 460;
    if (kind == "analysisToolPak") return 420;
    return 380;
}

// The modal is built with this id, and the inspection functions compare it with each widget's
// layer to find the dialog's own. All three have to derive it here, or the widgets would not be
// found.
toolkit::Id dialog_window_id(std::string_view kind) { return toolkit::Id::make("dialog").with(kind); }

bool default_button(Ui& row, const std::string& text) {
    toolkit::ButtonOptions options(text);
    options.fill = ui_palette(row.ctx()).accent;
    options.text_color = toolkit::Color{1, 1, 1, 1};
    const toolkit::Response r = row.add_button(options);
    row.ctx().mark_default_control(r);
    // Enter is read from the whole frame's input and not taken from it, so a dialog should draw
    // one default button a frame: a second would report the same key press.
    return r.clicked() || row.input().key_pressed(toolkit::Key::Enter);
}

void ok_cancel_row(Ui& area, const SpreadsheetUi& ui, bool& apply, bool& keep_open) {
    area.add_space(8);
    // Laid out from the right, so OK, added first, stands at the edge and Cancel to its left.
    area.scope_with(toolkit::Layout::right_to_left(toolkit::Align::Center), [&](Ui& row) {
        // OK leaves keep_open alone: whether the dialog closes is up to apply_dialog_step, which
        // can hold it open.
        if (default_button(row, "   " + dialog_tr(ui, "OK") + "   ")) apply = true;
        if (row.button(" " + dialog_tr(ui, "Cancel") + " ").clicked()) keep_open = false;
    }, kDialogButtonRowHeight);
}

void field_form(Ui& area, DialogState& state, const SpreadsheetUi& ui) {
    // One cell a row, so a column of rows 6 points apart.
    area.scope_with(toolkit::Layout::top_down(toolkit::Align::Min), [&](Ui& form) {
        form.spacing().item_spacing.y = 6;
        const std::vector<FieldSpec>& fields = state.fields;
        for (std::size_t i = 0; i < fields.size(); ++i) {
            const FieldSpec& f = fields[i];
            switch (f.kind) {
                case FieldSpec::Kind::Number: {
                    // Number rows one after another are a grid: their labels
                    // in one column, their fields lined up in the next.
                    std::size_t end = i;
                    while (end < fields.size() && fields[end].kind == FieldSpec::Kind::Number) ++end;
                    // The index of the run's first row is part of the grid's id, which keeps two
                    // runs separated by another kind of row apart.
                    toolkit::Grid("number_rows" + std::to_string(i))
                        .spacing({form.spacing().item_spacing.x, 6})
                        .show(form, [&](Ui& grid) {
                            for (std::size_t k = i; k < end; ++k) {
                                form_number_row(grid, state, ui, fields[k]);
                                grid.end_row();
                            }
                        });
                    // Leaves i on the run's last row for the loop to step past. With a text row,
                    // two number rows and a check, the run starts at i = 1 and end stops at 3; i
                    // becomes 2, and the loop goes on with the check at 3.
                    i = end - 1;
                    break;
                }
                case FieldSpec::Kind::Check:
                    form_check_row(form, state, ui, f);
                    break;
                case FieldSpec::Kind::Note: {
                    toolkit::LabelOptions note(f.label, toolkit::TextStyle::Small);
                    note.wrap = true;
                    form.add_label(note);
                    break;
                }
                case FieldSpec::Kind::Choice:
                    form.vertical([&](Ui& cell) { form_choice_row(cell, state, ui, f); });
                    break;
                default: {
                    // Notes take no input, so they don't count: a text box below two notes is
                    // still the first control, but one below a number row is not. For the first
                    // row the range is empty and the test holds.
                    const bool first_control = std::all_of(fields.begin(), fields.begin() + static_cast<std::ptrdiff_t>(i),
                                                           [](const FieldSpec& before) { return before.kind == FieldSpec::Kind::Note; });
                    form.vertical([&](Ui& cell) { form_text_row(cell, state, ui, f, first_control); });
                    break;
                }
            }
        }
    });
}

void show_dialog(Ui& area, DialogState& state, SpreadsheetUi& ui, bool& apply, bool& keep_open, double width) {
    // An empty strip that claims the width, so a body with short rows doesn't shrink the dialog.
    // At a width of 380 it takes 360.
    area.allocate_space({width - 20, 0});
    const std::string& kind = state.kind;
    // Each special body returns straight away and so gets no standard OK and Cancel row. The flags
    // passed show what a body can ask for: one without apply cannot start the apply step, and one
    // without keep_open cannot close the dialog through it.
    if (kind == "formatCells") return format_cells_body(area, state, ui, apply, keep_open);
    if (kind == "find") return find_replace_body(area, state, ui, keep_open);
    if (kind == "goTo") return go_to_body(area, state, ui, apply, keep_open);
    if (kind == "nameManager") return name_manager_body(area, state, ui, keep_open);
    if (kind == "manageRules") return rules_manager_body(area, state, ui);
    if (kind == "insertFunction") return insert_function_body(area, state, ui, apply, keep_open);
    if (kind == "sort") return sort_body(area, state, ui, apply, keep_open);
    if (kind == "goalSeek") return goal_seek_body(area, state, ui, apply);
    if (kind == "solver") return solver_body(area, state, ui, apply, keep_open);
    if (kind == "solverResults") return solver_results_body(area, state, ui, keep_open);
    if (kind == "analysisToolPak") return analysis_toolpak_body(area, state, ui, apply, keep_open);
    if (kind == "selectData") return select_data_body(area, state, ui, apply, keep_open);
    if (kind == "commandSearch") return command_search_body(area, state, ui, apply);
    if (kind == "spelling") return spelling_body(area, state, ui, keep_open);
    if (kind == "recommendedCharts") return recommended_charts_body(area, state, ui, apply, keep_open);
    for (std::string_view k : {"agents", "macros", "journal", "pickList", "statistics", "accessibility", "errorChecking", "evaluateFormula"})
        if (k == kind) return info_dialog_body(area, state, ui, keep_open);
    if (kind == "about") return about_body(area, state);
    if (kind == "insertPicture") return insert_picture_body(area, state, ui, apply, keep_open);
    if (kind == "saveCopy") return save_copy_body(area, state, ui, keep_open);
    if (kind == "fileChooser") return file_chooser_body(area, state, ui, keep_open);
    if (kind == "start") return start_page_body(area, ui, keep_open);
    if (kind == "saveChanges") return save_changes_body(area, state, ui, keep_open);
    // The rows depend on the chosen type and operator, so they are rebuilt on every draw, and a
    // new choice shows its rows in the next frame. Until these are set they count as "any" and
    // "between".
    if (kind == "dataValidation")
        state.fields = validation_field_list(host_text_member(state.values, "type", "any"), host_text_member(state.values, "operator", "between"));
    field_form(area, state, ui);
    ok_cancel_row(area, ui, apply, keep_open);
}

void finish_dialog_frame(SpreadsheetUi& ui, DialogState state, bool keep_open) {
    if (ui.dialog) {
        // The frame opened another dialog: this one waits behind it, or
        // hands it the dialog it would have returned to.
        if (keep_open && state.kind != "goTo") {
            // The new dialog owns the one waiting behind it. When the file chooser opens over
            // Insert Picture, Insert Picture is stored here and comes back once the chooser
            // closes. Go To is left out, so it does not return.
            ui.dialog->chained = std::make_unique<DialogState>(std::move(state));
        } else if (!ui.dialog->chained && state.chained) {
            // Only when the new dialog has nowhere to return to already; otherwise its own chain
            // stands.
            ui.dialog->chained = std::move(state.chained);
        }
        return;
    }
    if (keep_open) {
        ui.dialog = std::move(state);
    } else if (state.chained) {
        // The returning dialog brings its own chained one along, so a stack of dialogs unwinds one
        // step at a time.
        ui.dialog = std::move(*state.chained);
    }
}

void apply_dialog(SpreadsheetUi& ui, toolkit::Context& ctx) {
    if (!ui.dialog) return;
    DialogState state = std::move(*ui.dialog);
    // Moving from an optional leaves it holding a value. Without this reset, finish_dialog_frame
    // would take the leftover for a dialog opened during the frame.
    ui.dialog.reset();
    // Has to run before the modal is drawn, while the input can still be changed ahead of the
    // widgets that read it.
    if (state.kind == "pasteSpecial") paste_special_letter_keys(ui, state, ctx.input_mut());
    // Without a button, key or body saying otherwise, the dialog stays open and nothing is
    // applied.
    bool apply = false, keep_open = true, open = true;
    // A body whose rows come out wider than the kind's width (long labels,
    // a language with longer words) widens the whole dialog, so the title
    // bar, its close button and the button rows keep to the frame's edge.
    // The width the content took is kept per kind and language; it grows
    // only, and never past the window.
    const toolkit::Id wide_key =
        dialog_window_id(state.kind).with("content_width").with(static_cast<std::uint64_t>(ui.ui_state.language));
    // The kind's own width is the floor even in a narrow window: with a screen of 400 and a kind
    // of 380, the limit is max(380, 360) = 380.
    const double limit = std::max(dialog_width(state.kind), ctx.screen_rect().width - 40);
    // Nothing is stored the first time, so the kind's width is used. If the content then takes 450
    // in a dialog of 380 on a screen of 1000, 450 is stored and used from the next frame on.
    const double width =
        std::min(limit, std::max(dialog_width(state.kind), ctx.data().get_temp<double>(wide_key).value_or(0)));
    const std::string title = dialog_tr(ui, state.title);
    toolkit::Modal modal(dialog_window_id(state.kind));
    // Insert Picture keeps its height while its picked file's name comes and goes.
    if (state.kind == "insertPicture") modal.content_min_height(240);
    modal.backdrop_color(toolkit::Color{0, 0, 0, 0})
        .content_width(width)
        .offset(0, -40)
        .show(ctx, [&](Ui& window) {
            // The title bar: the title, and the close button at the right edge.
            window.horizontal([&](Ui& bar) {
                const double used = bar.add_label(toolkit::LabelOptions(title, toolkit::TextStyle::Heading)).rect.width;
                // Pushes the close button to the right: at a width of 380 with a title of 100, the
                // filler is 380 - 100 - 44 = 236. A title that leaves no room gets no filler, and
                // the button follows it directly.
                const double room = width - used - 2 * kCloseButtonWidth;
                if (room > 0) bar.add_space(room);
                // The pointer's way out: Escape is the keys'.
                toolkit::ButtonOptions close("\xE2\x9C\x95", {kCloseButtonWidth, 0}, false);
                close.focusable = false;
                if (bar.add_button(close).clicked()) open = false;
            });
            window.separator();
            const double left = window.max_rect().x;
            show_dialog(window, state, ui, apply, keep_open, width);
            const double took = std::min(limit, window.min_rect().right() - left);
            // The half point keeps rounding from widening the dialog. Since took is capped at the
            // limit, a dialog already that wide asks for no more repaints.
            if (took > width + 0.5) {
                ctx.data().insert_temp(wide_key, took);
                // This frame was drawn at the old width, so another is needed for the new one to
                // show.
                ctx.request_repaint();
            }
        });
    // After the body is drawn, so that the links clicked in it this frame are included.
    hand_links_to_host(ui, ctx);
    // Checked after the body has run. If the body has already closed the save-changes prompt, its
    // decision about closing the window stands, which is why keep_open is tested below.
    if (ctx.input().key_pressed(toolkit::Key::Escape) || !open) {
        // Leaving the save-changes prompt keeps the workbook, and the window.
        if (keep_open && state.kind == "saveChanges") ui.closing_window = false;
        keep_open = false;
    }
    // Must come before the next line, which moves the state away. The step can also change
    // keep_open, which finish_dialog_frame then goes by.
    if (apply) apply_dialog_step(ui, state, keep_open);
    finish_dialog_frame(ui, std::move(state), keep_open);
}

void hand_links_to_host(SpreadsheetUi& ui, toolkit::Context& ctx) {
    if (!ui.host.open_link) return;
    for (const std::string& url : ctx.take_open_urls()) ui.host.open_link(url);
}

void confirm_open_dialog(SpreadsheetUi& ui) {
    if (!ui.dialog) return;
    DialogState state = std::move(*ui.dialog);
    ui.dialog.reset();
    // The apply step alone decides whether the dialog closes; if it leaves this true, the dialog
    // goes back into the slot with its values.
    bool keep_open = true;
    apply_dialog_step(ui, state, keep_open);
    finish_dialog_frame(ui, std::move(state), keep_open);
}

Json dialog_inspection(const DialogState& state, const toolkit::Context& ctx) {
    // Indexed by the number of FieldSpec::Kind, so the order has to match the enum, and a new kind
    // needs a name here or the lookup runs past the end.
    static const char* kKinds[] = {"text", "password", "number", "choice", "check", "note"};
    Json fields = Json::array();
    for (const FieldSpec& f : state.fields) {
        // The label is given as the untranslated key, while the widgets below carry the labels
        // recorded when they were drawn.
        Json row{{"kind", kKinds[static_cast<int>(f.kind)]}, {"label", f.label}};
        if (!f.key.empty()) row["key"] = f.key;
        if (!f.options.empty()) {
            Json options = Json::array();
            for (const auto& [value, label] : f.options) options.push_back(value);
            row["options"] = std::move(options);
        }
        fields.push_back(std::move(row));
    }
    Json widgets = Json::array();
    const toolkit::Id window = dialog_window_id(state.kind);
    // A dialog not drawn in the last frame gives an empty list here.
    for (const toolkit::WidgetRecord& r : ctx.previous_widgets())
        if (r.layer.id == window && r.info && !r.info->label.empty()) widgets.push_back(r.info->label);
    return Json{{"chained", state.chained ? Json(state.chained->kind) : Json(nullptr)},
                {"command", state.command ? Json(*state.command) : Json(nullptr)},
                {"fields", std::move(fields)},
                {"name", state.kind},
                {"query", state.query},
                {"selected", state.selected},
                {"showPassword", state.show_password},
                {"tab", state.tab},
                {"title", state.title},
                {"values", dialog_values_for_display(state)},
                {"widgets", std::move(widgets)}};
}

std::optional<toolkit::Point> dialog_widget_center(const DialogState& state, const toolkit::Context& ctx, std::string_view name,
                                                   std::size_t index, std::string_view role) {
    const toolkit::Id window = dialog_window_id(state.kind);
    for (const toolkit::WidgetRecord& r : ctx.previous_widgets()) {
        if (r.layer.id != window || !r.info || r.info->label != name) continue;
        if (!role.empty() && role != toolkit::widget_type_name(r.info->type)) continue;
        // Only widgets that passed the name and role tests count down. With index 1 the first
        // match lowers it to 0 and the second is returned. A rectangle at x 10 with width 40 gives
        // a centre x of 30.
        if (index-- == 0) return toolkit::Point{r.rect.x + r.rect.width / 2, r.rect.y + r.rect.height / 2};
    }
    return std::nullopt;
}

}  // namespace kg::sheet::ui
