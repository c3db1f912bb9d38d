// The information and list dialogs: how agents drive the program, the macros, the command journal, the
// answers of the statistics, accessibility, error-checking and evaluation
// queries, and the pick list of the values above the active cell.
#include <algorithm>
#include <set>

#include "components/model/display/cell_text.h"
#include "components/ui-desktop/commands/ui_commands.h"
#include "components/ui-desktop/dialogs/bodies/credits.h"
#include "components/ui-desktop/dialogs/bodies/dialog_bodies.h"
#include "components/ui-desktop/dialogs/bodies/dialog_host.h"
#include "components/ui-desktop/dialogs/kinds/dialog_kinds.h"
#include "toolkit/core/widgets.h"

namespace kg::sheet::ui {

namespace {

using toolkit::Ui;

// The most journal lines shown at once, which bounds the text built and drawn on each frame.
constexpr std::size_t kJournalShown = 500;

// Draws the text in the theme's own colour with its alpha cut to 60 percent, so it follows the
// colours of the theme.
toolkit::Response weak_label(Ui& area, const std::string& text) {
    toolkit::Color faded = area.visuals().text_color();
    faded.a *= 0.6f;
    toolkit::LabelOptions weak(text);
    weak.color = faded;
    return area.add_label(weak);
}

}  // namespace

// A VBA entry gets a fixed text; any other entry is described by its step count, as in "1 step",
// "0 steps" or "4 steps".
std::string macro_row_text(const Json& entry) {
    const Json kind = dialog_arg(entry, "kind");
    if (kind.is_string() && kind.get<std::string>() == "vba") return "\xE2\x80\x94 VBA project (preserved, not run)";
    const Json steps = dialog_arg(entry, "steps");
    // The count must be stored as an unsigned JSON number. A missing, negative or text value
    // counts as 0, and so does a number built from a signed C++ int, which the JSON library keeps
    // as signed.
    const std::uint64_t n = steps.is_number_unsigned() ? steps.get<std::uint64_t>() : 0;
    return "\xE2\x80\x94 " + std::to_string(n) + " step" + (n == 1 ? "" : "s");
}

// No data gives the text "null", the same as a JSON null; other data is indented by two spaces.
// The exception is caught here because the body calls this while drawing a frame.
std::string json_result_text(const std::optional<Json>& data) {
    if (!data) return "null";
    try {
        return data->dump(2);
    } catch (const Json::exception&) {
        return "";  // a text that is not UTF-8
    }
}

std::vector<std::string> journal_lines(const SpreadsheetUi& ui) {
    std::vector<std::string> lines;
    const auto& log = ui.engine.command_log;
    // Walks the log from its end, so the newest command comes first. Of 700 entries the last 500
    // are listed and the oldest 200 left out.
    for (auto it = log.rbegin(); it != log.rend() && lines.size() < kJournalShown; ++it) {
        std::string args;
        try {
            args = it->args.dump();
        } catch (const Json::exception&) {
        }
        // If the arguments cannot be written as text, args is still empty and the line shows the
        // command's id alone; the entry is not skipped.
        lines.push_back(it->id + " " + args);
    }
    return lines;
}

// Collects the column's displayed texts from the cell above the active one upwards. If the cells
// above hold "b", "a", "b" and then nothing, the result is "a", "b": the set drops the repeat and
// sorts. Byte order puts capitals first, so "Zoo" comes before "apple".
std::vector<std::string> pick_list_values(const SpreadsheetUi& ui) {
    const OpenWorkbook* doc = ui.engine.active_document();
    if (!doc || !active_sheet(ui)) return {};
    const CellRef at = doc->selection.active_cell;
    std::set<std::string> seen;  // ordered by bytes
    // The row is unsigned, so the loop tests row > 0 and reads row - 1; it reaches row 0 without
    // wrapping round. With the active cell in the top row it does not run and the list is empty.
    for (std::uint32_t row = at.row; row > 0; --row) {
        std::string text = cell_display_text(*doc->workbook, doc->workbook->active_sheet, row - 1, at.col);
        // The first blank cell ends the list; values above a gap are not offered.
        if (text.empty()) break;
        seen.insert(std::move(text));
    }
    return {seen.begin(), seen.end()};
}

// info_dialog_body takes these by index, 0 and 2 as wrapped text and 1 in monospace, so the order
// and the count of three must hold. The second text holds two commands parted by a line break.
std::vector<std::string> agent_control_lines(const SpreadsheetUi& ui) {
    return {"Spreadsheet editor is fully drivable by agents. Every menu item, button and gesture is a command:",
            "korvagraph-data --control 7979   # JSON-lines control channel\n"
            "kg-sheet control 7979            # requests from standard input",
            std::to_string(ui.engine.commands.size()) +
                " engine commands are available. See docs/tools.md and components/ui-desktop/control/README.md."};
}

// Chooses the view by state.kind, each branch returning by itself. A kind without a branch falls
// through to the last view, which prints state.data as JSON. Only the pick list closes the dialog.
void info_dialog_body(Ui& area, DialogState& state, SpreadsheetUi& ui, bool& keep_open) {
    const std::string& kind = state.kind;
    if (kind == "agents") {
        const std::vector<std::string> lines = agent_control_lines(ui);
        toolkit::LabelOptions intro(lines[0]);
        intro.wrap = true;
        area.add_label(intro);
        area.add_space(4);
        area.add_label(toolkit::LabelOptions(lines[1], toolkit::TextStyle::Monospace));
        area.add_space(4);
        toolkit::LabelOptions count(lines[2]);
        count.wrap = true;
        area.add_label(count);
        return;
    }
    if (kind == "macros") {
        area.label("Automation in this workbook. Spreadsheet editor runs its own scripts; a file's VBA project is removed when it opens.");
        area.add_space(6);
        // Anything but a filled array, including no data, gets the line saying there are none.
        if (state.data && state.data->is_array() && !state.data->empty()) {
            toolkit::ScrollArea::vertical("macros").max_height(300).show(area, [&](Ui& list) {
                for (const Json& entry : *state.data) {
                    list.horizontal([&](Ui& row) {
                        const Json name = dialog_arg(entry, "name");
                        row.strong(name.is_string() ? name.get<std::string>() : "(unnamed)");
                        weak_label(row, macro_row_text(entry));
                    });
                }
            });
        } else {
            weak_label(area, "This workbook has no scripts or macros.");
        }
        return;
    }
    if (kind == "journal") {
        toolkit::ScrollArea::vertical("journal").max_height(360).show(area, [&](Ui& list) {
            for (const std::string& line : journal_lines(ui)) list.add_label(toolkit::LabelOptions(line, toolkit::TextStyle::Monospace));
        });
        return;
    }
    if (kind == "pickList") {
        // The texts are a list of their own, so the command run by a click does not change what
        // the loop walks over.
        for (const std::string& text : pick_list_values(ui)) {
            if (area.button(text).clicked()) {
                // The displayed text is passed as input, with no cell named in the arguments.
                run_ui_command(ui, "cell.set", Json{{"input", text}});
                keep_open = false;
            }
        }
        return;
    }
    // statistics, accessibility, errorChecking, evaluateFormula
    toolkit::ScrollArea::vertical("result").max_height(360).show(area, [&](Ui& view) {
        view.add_label(toolkit::LabelOptions(json_result_text(state.data), toolkit::TextStyle::Monospace));
    });
}

}  // namespace kg::sheet::ui

namespace kg::sheet::ui {

// The tabs are drawn first, so a click shows its page in the same frame. Any tab other than
// Contributors and Models gives the About page.
void about_body(toolkit::Ui& area, DialogState& state) {
    area.horizontal([&](toolkit::Ui& strip) {
        for (const char* tab : {"About", "Contributors", "Models"})
            if (dialog_page_tab(strip, state.tab == tab, tab).clicked()) state.tab = tab;
    });
    area.separator();
    if (state.tab == "Contributors") return credits_view(area, built_in_contributors());
    if (state.tab == "Models") return models_credits_view(area, built_in_model_credits(), kModelsCommitTotal);
    area.heading("Spreadsheet editor");
    area.label("Version 0.10.0");
    area.add_space(4);
    toolkit::LabelOptions line("A clean-room, open-source spreadsheet that reads and writes the common workbook formats.");
    line.wrap = true;
    area.add_label(line);
}

}  // namespace kg::sheet::ui
