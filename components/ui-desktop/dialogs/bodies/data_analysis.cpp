// Data Analysis: the tool picker, the chosen tool's inputs and output
// options, and the prompt before a report replaces data; OK runs
// data.analysisToolPak through the host's apply step.
#include "components/ui-desktop/dialogs/kinds/analysis_tools.h"
#include "components/ui-desktop/dialogs/bodies/dialog_bodies.h"
#include "components/ui-desktop/dialogs/bodies/dialog_host.h"
#include "components/ui-desktop/dialogs/kinds/dialog_kinds.h"
#include "toolkit/core/text_edit.h"
#include "toolkit/core/widgets.h"

namespace kg::sheet::ui {

namespace {

using toolkit::Ui;

// Stands in for the tool page after apply_dialog_step has set askOverwrite. Replace puts overwrite
// into the values, which become the command's arguments, and raises apply to run the command
// again. Both buttons erase askOverwrite; left in place, it would bring this prompt back on the
// next draw.
void overwrite_prompt(Ui& area, DialogState& state, const SpreadsheetUi& ui, bool& apply) {
    area.label(dialog_tr(ui, "The output range already holds data. Replace it with the report?"));
    area.horizontal([&](Ui& row) {
        if (row.button(dialog_tr(ui, "Replace")).clicked()) {
            state.values.erase("askOverwrite");
            state.values["overwrite"] = true;
            apply = true;
        }
        if (row.button(dialog_tr(ui, "Cancel")).clicked()) state.values.erase("askOverwrite");
    });
}

void tool_picker(Ui& area, DialogState& state, SpreadsheetUi& ui, bool& keep_open) {
    area.strong(dialog_tr(ui, "Analysis Tools"));
    const std::string pick = dialog_text_value(state, "pick");
    bool accept = false;
    toolkit::ScrollArea::vertical("tools").max_height(260).show(area, [&](Ui& list) {
        for (const AnalysisTool& tool : analysis_tools()) {
            const toolkit::Response r = selectable_label(list, pick == tool.id, dialog_tr(ui, tool.caption));
            if (r.clicked() || r.double_clicked()) state.values["pick"] = std::string(tool.id);
            if (r.double_clicked()) accept = true;
        }
    });
    // OK goes to a local flag here and not to the host's apply, because it leads on to the tool's
    // page and must not run the command yet.
    bool ok = false;
    ok_cancel_row(area, ui, ok, keep_open);
    if (!(ok || accept)) return;
    // Read again because pick was taken before the list was drawn and misses a double click made
    // in this pass.
    const std::string chosen = dialog_text_value(state, "pick");
    // An empty or unknown choice leaves the picker up. A known one replaces the whole value map
    // with the tool's defaults for the current selection.
    if (analysis_tool_caption(chosen)) state.values = analysis_tool_defaults(selection_text(ui), chosen);
}

// tool must be a known id, since its caption is dereferenced unchecked; analysis_toolpak_body
// tests that before calling.
void tool_page(Ui& area, DialogState& state, SpreadsheetUi& ui, const std::string& tool, bool& apply, bool& keep_open) {
    state.title = std::string(*analysis_tool_caption(tool));
    state.fields = analysis_tool_fields(tool);
    field_form(area, state, ui);
    area.separator();
    area.strong(dialog_tr(ui, "Output options"));
    const Json to = dialog_arg(state.values, "outputTo");
    // Without a stored choice the new sheet button shows as selected, though nothing is written to
    // the values until the user acts.
    const std::string output_to = to.is_string() ? to.get<std::string>() : "newSheet";
    for (const auto& [value, caption, key] : {std::tuple{"range", "Output Range:", "output"}, std::tuple{"newSheet", "New Worksheet Ply:", "newSheet"}}) {
        area.horizontal([&, value = value, caption = caption, key = key](Ui& row) {
            const std::string label = dialog_tr(ui, caption);
            if (toolkit::radio_button(row, output_to == value, label).clicked()) state.values["outputTo"] = value;
            std::string text = dialog_text_value(state, key);
            // The key is part of the id, so the two fields stay separate widgets. Typing in a
            // field also selects its radio button, so the text just entered belongs to the chosen
            // output.
            if (toolkit::TextEdit::singleline(text).id(row.make_persistent_id("output").with(key)).desired_width(160).name(label).show(row).response.changed()) {
                state.values[key] = text;
                state.values["outputTo"] = value;
            }
        });
    }
    ok_cancel_row(area, ui, apply, keep_open);
}

}  // namespace

// The values alone decide which page is drawn. The pending question is tested first because the
// tool is still set while it waits, and the tool page would otherwise hide it.
void analysis_toolpak_body(Ui& area, DialogState& state, SpreadsheetUi& ui, bool& apply, bool& keep_open) {
    const Json ask = dialog_arg(state.values, "askOverwrite");
    if (ask.is_boolean() && ask.get<bool>()) return overwrite_prompt(area, state, ui, apply);
    const std::string tool = dialog_text_value(state, "tool");
    if (analysis_tool_caption(tool)) return tool_page(area, state, ui, tool, apply, keep_open);
    tool_picker(area, state, ui, keep_open);
}

}  // namespace kg::sheet::ui
