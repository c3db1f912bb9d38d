// Select Data Source: a chart's data range, the series to drop and its
// category labels; OK runs chart.selectData with only what changed.
#include <algorithm>

#include "components/ui-desktop/commands/ui_commands.h"
#include "components/ui-desktop/dialogs/bodies/dialog_bodies.h"
#include "components/ui-desktop/dialogs/bodies/dialog_host.h"
#include "components/ui-desktop/language/translate.h"
#include "components/ui-desktop/widgets/ui_services.h"
#include "toolkit/core/text_edit.h"
#include "toolkit/core/widgets.h"

namespace kg::sheet::ui {

namespace {

using toolkit::Ui;

// The caption is drawn in the interface language and names the box; the
// box keeps its place by its field's key.
void labelled_range_field(Ui& area, DialogState& state, const std::string& key, const std::string& caption) {
    area.label(caption);
    std::string text = dialog_text_value(state, key);
    // Only a string fills the box; a member that is missing or of another type shows as empty.
    if (!dialog_arg(state.values, key).is_string()) text.clear();
    if (toolkit::TextEdit::singleline(text).id(area.make_persistent_id("range").with(key)).desired_width(420).name(caption).show(area).response.changed())
        state.values[key] = text;
}

std::string text_member(const DialogState& state, const char* key) {
    const Json v = dialog_arg(state.values, key);
    return v.is_string() ? v.get<std::string>() : std::string();
}

}  // namespace

// Entries that are not unsigned integers are skipped, and anything but an array gives an empty
// list. The body stores its marks back as unsigned numbers, so they pass this test in the next
// frame.
std::vector<std::size_t> series_removals(const Json& remove) {
    std::vector<std::size_t> list;
    if (!remove.is_array()) return list;
    for (const Json& i : remove)
        if (i.is_number_unsigned()) list.push_back(i.get<std::size_t>());
    return list;
}

// Compares the fields with range0 and categories0, the values to measure changes against. With the
// range unchanged, series 1 marked and the labels unchanged, the result is the chart and
// removeSeries [1]. With the range changed from A1:B5 to A1:C5 and labels A2:A5, it is the chart,
// the new range and those labels.
Json select_data_arguments(const DialogState& state) {
    Json args{{"chart", dialog_arg(state.values, "chart")}};
    const std::vector<std::size_t> remove = series_removals(dialog_arg(state.values, "remove"));
    const std::string range = text_member(state, "range"), categories = text_member(state, "categories");
    const bool range_changed = range != text_member(state, "range0");
    // A new range takes precedence and the marks are not sent with it: they are positions in the
    // list of series shown here, not in what the new range holds.
    if (range_changed) args["range"] = range;
    else if (!remove.empty()) args["removeSeries"] = remove;
    // Labels go along with a new range even when they were not edited. Clearing them counts as a
    // change and sends an empty string, unless they were empty to begin with.
    if (categories != text_member(state, "categories0") || (range_changed && !categories.empty())) args["categories"] = categories;
    return args;
}

void select_data_body(Ui& area, DialogState& state, SpreadsheetUi& ui, bool& apply, bool& keep_open) {
    labelled_range_field(area, state, "range", dialog_tr(ui, "Chart data range:"));
    area.add_space(6);
    area.strong(dialog_tr(ui, "Legend Entries (Series)"));
    const std::vector<std::string> names = json_texts_or_empty(dialog_arg(state.values, "names"));
    const std::size_t count = names.size();
    // A working copy for this frame: the row buttons edit it, and it is stored back once the list
    // is drawn.
    std::vector<std::size_t> remove = series_removals(dialog_arg(state.values, "remove"));
    const auto marked = [&](std::size_t i) { return std::find(remove.begin(), remove.end(), i) != remove.end(); };
    toolkit::ScrollArea::vertical("series").max_height(160).show(area, [&](Ui& list) {
        for (std::size_t i = 0; i < count; ++i) {
            // Worked out again for each row, so a removal clicked higher up already counts in the
            // rows below. With 3 series and 2 marked it is 1, and Remove is disabled, so one
            // series stays. The comparison keeps the unsigned subtraction from wrapping when there
            // are more marks than names.
            const std::size_t visible = count > remove.size() ? count - remove.size() : 0;
            std::string text = names[i];
            // A series without a name is shown by its position counted from one: index 0 reads
            // "Series1" in English.
            if (text.empty()) text = HeldText::own("Series{n}", {{"{n}", std::to_string(i + 1)}}).shown(ui.ui_state.language);
            list.horizontal([&](Ui& row) {
                if (marked(i)) {
                    // Marked for removal: faded and struck through.
                    toolkit::Color faded = row.visuals().text_color();
                    faded.a *= 0.45f;
                    toolkit::LabelOptions weak(text);
                    weak.color = faded;
                    const toolkit::Rect at = row.add_label(weak).rect;
                    row.painter().line_segment({at.x, at.y + at.height / 2}, {at.x + at.width, at.y + at.height / 2}, {1, faded});
                    // Erases every mark equal to this index, so a position stored twice is cleared
                    // by one click.
                    if (row.button(dialog_tr(ui, "Keep")).clicked()) std::erase(remove, i);
                } else {
                    row.label(text);
                    row.set_enabled(visible > 1);
                    if (row.button(dialog_tr(ui, "Remove")).clicked() && visible > 1) remove.push_back(i);
                    row.set_enabled(true);
                }
            });
        }
    });
    // Must come before select_data_arguments, which reads the marks from the state and not from
    // the local list.
    state.values["remove"] = remove;
    area.add_space(6);
    labelled_range_field(area, state, "categories", dialog_tr(ui, "Horizontal (Category) Axis Labels:"));
    ok_cancel_row(area, ui, apply, keep_open);
    if (!apply) return;
    // The command is run right here, so the caller is told there is nothing left to apply.
    apply = false;
    Json args = select_data_arguments(state);
    // The chart member is always there, so a size of one means that nothing was changed: the
    // dialog closes without running a command.
    if (args.size() == 1) {
        keep_open = false;
        return;
    }
    const UiCommandResult result = execute_ui_command(ui, "chart.selectData", std::move(args));
    // On an error the dialog stays open with the edits still in its state, so they can be
    // corrected and tried again.
    if (!result) {
        ui.message_box = {state.title, text_after_backtick_colon(result.error())};
        return;
    }
    keep_open = false;
}

}  // namespace kg::sheet::ui
