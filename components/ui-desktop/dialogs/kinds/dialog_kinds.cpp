/*
 * Builds the state a dialog opens with by passing its kind down a chain of builders and taking the
 * first state that comes back. The chain runs from kinds made of plain values, through kinds that
 * run a command at once and kinds with a body of their own, to the form builder. Each builder
 * answers nullopt for a kind it does not know, which hands the kind on. The helpers read the
 * active workbook and its selection afresh at each call, and the form builder uses them too.
 * Nothing is kept here between calls.
 */
#include "components/ui-desktop/dialogs/kinds/dialog_kinds.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "components/core/cell_ref.h"
#include "components/chart/series_resolve.h"
#include "components/engine/cmd/solver/solver_saved.h"
#include "components/engine/io/xlsx/digit_width.h"
#include "components/model/formula/printer.h"
#include "components/engine/lib/execute.h"
#include "components/ui-desktop/dialogs/kinds/analysis_tools.h"
#include "components/ui-desktop/dialogs/kinds/form_kinds.h"
#include "components/ui-desktop/dialogs/kinds/validation_fields.h"

namespace kg::sheet::ui {

namespace {

// build_dialog_state returns no state for these but leaves `known` true, which tells them apart
// from a misspelt kind.
constexpr std::array<std::string_view, 4> kPaneRequestKinds = {"watch", "formatChart", "selectionPane", "comments"};

// Rows are counted from zero, so a cell with row 2 is written with "$3".
std::string absolute_cell_text(CellRef c) { return "$" + column_letters(c.col) + "$" + std::to_string(c.row + 1); }

// The kinds whose state holds only values.
std::optional<DialogState> values_only_kind(SpreadsheetUi& ui, const std::string& kind, const Json& args) {
    if (kind == "find") {
        DialogState s = new_dialog_state(kind, "Find and Replace",
                                         Json{{"lookIn", "formulas"}, {"what", ""}, {"with", ""}, {"within", "sheet"}});
        // Only a JSON true opens the Replace tab. The type is tested before the value is read, so
        // a text such as "true" or a number leaves the dialog on Find.
        const Json replace = dialog_arg(args, "replace");
        s.tab = replace.is_boolean() && replace.get<bool>() ? "Replace" : "Find";
        return s;
    }
    if (kind == "goTo") return new_dialog_state(kind, "Go To", Json{{"reference", ""}});
    if (kind == "sort")
        return new_dialog_state(kind, "Sort", Json{{"header", true}, {"levels", Json::array({Json{{"column", "A"}, {"order", "asc"}}})}});
    if (kind == "start") return new_dialog_state(kind, "Spreadsheet editor", Json::object());
    if (kind == "about") {
        DialogState s = new_dialog_state(kind, "About Spreadsheet editor", Json::object());
        // A tab name other than these two falls back to About, so the state cannot start on a tab
        // named by mistake.
        const auto tab = dialog_text_arg(args, "tab");
        s.tab = tab && (*tab == "Models" || *tab == "Contributors") ? *tab : "About";
        return s;
    }
    if (kind == "agents") return new_dialog_state(kind, "Agent Control", Json::object());
    if (kind == "journal") return new_dialog_state(kind, "Action Journal", Json::object());
    if (kind == "pickList") return new_dialog_state(kind, "Pick From List", Json::object());
    // The target is kept as the text "0", not as a number, and the cell to set is the active one
    // at the moment of opening.
    if (kind == "goalSeek")
        return new_dialog_state(kind, "Goal Seek", Json{{"changing", ""}, {"set", active_cell_text(ui)}, {"to", "0"}});
    if (kind == "fileChooser") {
        const Json purpose = dialog_arg(args, "purpose");
        // A purpose that is not text counts as "open". The title is chosen by exact match first
        // and then by the "export:" prefix; what is left gets "Save As". The whole purpose text
        // goes into the values, so what follows the prefix is kept.
        const std::string p = purpose.is_string() ? purpose.get<std::string>() : "open";
        const char* title = p == "open" ? "Open" : p == "picture" ? "Insert Picture" : p.starts_with("export:") ? "Export" : "Save As";
        // It starts in the folder asked for (the last one a dialog chose in).
        return new_dialog_state(kind, title,
                                Json{{"folder", dialog_arg(args, "folder")}, {"name", dialog_arg(args, "name")}, {"purpose", p}});
    }
    if (kind == "saveCopy") return new_dialog_state(kind, "Save a Copy", Json{{"format", dialog_arg(args, "format")}});
    if (kind == "saveChanges") return new_dialog_state(kind, "Save Changes?", Json{{"title", dialog_arg(args, "title")}});
    if (kind == "nameManager") return new_dialog_state(kind, "Name Manager", Json::object());
    if (kind == "manageRules") return new_dialog_state(kind, "Conditional Formatting Rules Manager", Json::object());
    if (kind == "commandSearch") return new_dialog_state(kind, "Search Commands", Json::object());
    // The arguments themselves become the values here, with no key picked out or given a default.
    if (kind == "solverResults") return new_dialog_state(kind, "Solver Results", args);
    if (kind == "insertFunction") return new_dialog_state(kind, "Formula Builder", Json{{"category", "Most Recently Used"}});
    return std::nullopt;
}

// The kinds that keep the answer of a query made at open.
std::optional<DialogState> query_kind(SpreadsheetUi& ui, const std::string& kind) {
    // Each row holds the kind, the dialog's title and the command whose answer fills it.
    static const std::array<std::array<const char*, 3>, 6> kQueries = {{
        {"macros", "Macros", "view.macros"},
        {"statistics", "Workbook Statistics", "review.workbookStatistics"},
        {"accessibility", "Accessibility", "review.checkAccessibility"},
        {"errorChecking", "Error Checking", "formulas.errorChecking"},
        {"evaluateFormula", "Evaluate Formula", "formulas.evaluateFormula"},
        {"spelling", "Spelling", "review.spelling"},
    }};
    for (const auto& q : kQueries) {
        if (kind != q[0]) continue;
        DialogState s = new_dialog_state(kind, q[1], Json::object());
        // The command runs while the dialog is being built, so the state shows the workbook as it
        // is at opening. A failed command still opens the dialog, without an answer in `data`;
        // only spelling puts the error text there, under "error".
        auto answer = execute_command_text_error(ui.engine, q[2], Json::object());
        if (answer) s.data = std::move(*answer);
        else if (kind == "spelling") s.data = Json{{"error", answer.error()}};
        return s;
    }
    return std::nullopt;
}

// `refused`: a kind of these that cannot open now (it says why in a message).
std::optional<DialogState> own_body_kind(SpreadsheetUi& ui, const std::string& kind, const Json& args, bool& refused) {
    if (kind == "formatCells") {
        DialogState s = new_dialog_state(kind, "Format Cells", Json::object());
        s.tab = dialog_text_arg(args, "tab").value_or("Number");
        // When the command fails, "style" is not set at all and the dialog still opens.
        if (auto answer = execute_command_text_error(ui.engine, "cell.get", Json::object()))
            s.values["style"] = dialog_arg(*answer, "style");
        return s;
    }
    if (kind == "solver") {
        DialogState s = new_dialog_state(kind, "Solver Parameters",
                                         Json{{"constraints", Json::array()}, {"goal", "max"}, {"method", "grg"}, {"nonNegative", true},
                                              {"objective", active_cell_text(ui)}, {"value", "0"}, {"variables", ""}});
        s.command = "data.solver";
        // The model saved with the sheet by an earlier run (hidden names)
        // replaces the defaults; its target value is edited as text.
        if (const OpenWorkbook* doc = ui.engine.active_document()) {
            // Saved keys overwrite the defaults one by one, so a key that the saved model lacks
            // keeps its default. Dumping turns a saved number 12.5 into the text "12.5", in line
            // with the default "0", which is text as well.
            if (const auto saved = read_saved_solver_model(*doc->workbook, doc->workbook->active_sheet); saved && saved->is_object()) {
                for (const auto& [key, value] : saved->items()) s.values[key] = key == "value" ? Json(value.dump()) : value;
            }
        }
        // Set after the saved model is copied in, so a saved key of the same name cannot replace
        // it.
        s.values["newOp"] = "<=";
        return s;
    }
    if (kind == "dataValidation") {
        // Handed over by address while the form is built, so it must be declared before that call
        // and moved into `data` only after it.
        Json stored_criteria = Json::object();
        DialogState s = new_form_dialog_state(kind, "Data Validation", validation_field_list("any", "between"), "data.validation",
                                              validation_initial_values(ui, &stored_criteria));
        s.data = std::move(stored_criteria);
        return s;
    }
    if (kind == "analysisToolPak") {
        // The caption lookup doubles as the test for a known tool. A known id opens straight on
        // that tool's page with its defaults; other text is kept under "pick" and the dialog
        // starts without a tool.
        const std::string tool = dialog_text_arg(args, "tool").value_or("");
        DialogState s = new_dialog_state(kind, "Data Analysis",
                                         analysis_tool_caption(tool) ? analysis_tool_defaults(selection_text(ui), tool)
                                                                     : Json{{"pick", tool}, {"tool", ""}});
        s.command = "data.analysisToolPak";
        return s;
    }
    if (kind == "insertPicture") {
        // An absent placement compares unequal to "cell", so it gets the "over Cells" title, which
        // agrees with the "overCells" default in the values.
        const auto placement = dialog_text_arg(args, "placement");
        DialogState s = new_dialog_state(kind, placement == std::optional<std::string>("cell") ? "Place Picture in Cell" : "Place Picture over Cells",
                                         Json{{"at", active_cell_text(ui)}, {"path", ""}, {"placement", placement.value_or("overCells")}});
        s.command = "insert.picture";
        // Records the document and the index of its active sheet at opening. Without an active
        // document the target stays unset.
        if (const OpenWorkbook* doc = ui.engine.active_document()) s.target = std::pair{doc->doc_id, std::uint64_t{doc->workbook->active_sheet}};
        return s;
    }
    if (kind == "selectData") {
        const Json chart = dialog_arg(args, "chart");
        // The type test comes first because the id is read as an unsigned number; text or a
        // negative number counts as no chart.
        const std::optional<ChartSources> found =
            chart.is_number_unsigned() ? select_data_sources(ui, chart.get<std::uint64_t>()) : std::nullopt;
        if (!found) {
            ui.message_box = {"Select Data", "Select a chart first."};
            // Without this flag, nullopt would read as "not a kind of mine" and build_dialog_state
            // would go on to the form builder.
            refused = true;
            return std::nullopt;
        }
        // ChartSources holds references without "=", while the dialog edits them as formulas:
        // "A1:B5" becomes "=A1:B5". An empty reference stays empty and does not turn into a lone
        // "=".
        const auto formula = [](const std::string& ref) { return ref.empty() ? std::string() : "=" + ref; };
        return new_dialog_state(kind, "Select Data Source",
                                Json{{"categories", formula(found->categories)},
                                     {"categories0", formula(found->categories)},
                                     {"chart", chart},
                                     {"names", found->names},
                                     {"range", formula(found->range)},
                                     {"range0", formula(found->range)},
                                     {"remove", Json::array()}});
    }
    if (kind == "recommendedCharts") {
        auto answer = execute_command_text_error(ui.engine, "insert.chartRecommendations", Json::object());
        if (!answer) {
            // The command's error is shown in a message box instead of opening the dialog with
            // nothing to choose from.
            ui.message_box = {"Insert Chart", text_after_backtick_colon(answer.error())};
            refused = true;
            return std::nullopt;
        }
        DialogState s = new_dialog_state(kind, "Insert Chart", Json::object());
        s.data = std::move(*answer);
        s.tab = dialog_text_arg(args, "tab") == std::optional<std::string>("All Charts") ? "All Charts" : "Recommended Charts";
        s.command = "insert.chart";
        // Has to follow the lines that set `data` and `tab`, since the choice is looked up in the
        // list those two decide. If there are no recommendations, index 0 is already past the end
        // and no type is set.
        select_chart_choice(s, 0);
        return s;
    }
    return std::nullopt;
}

// Each row is type, subtype and caption. The row count is part of the type: a new row needs a
// higher count, and a count above the number of rows would add blank entries at the end.
constexpr std::array<std::array<std::string_view, 3>, 20> kAllCharts = {{
    {"column", "", "Clustered Column"}, {"column", "stacked", "Stacked Column"}, {"column", "stacked100", "100% Stacked Column"},
    {"bar", "", "Clustered Bar"},       {"bar", "stacked", "Stacked Bar"},       {"bar", "stacked100", "100% Stacked Bar"},
    {"line", "", "Line"},               {"line", "markers", "Line with Markers"}, {"line", "stacked", "Stacked Line"},
    {"pie", "", "Pie"},                 {"doughnut", "", "Doughnut"},            {"area", "", "Area"},
    {"area", "stacked", "Stacked Area"}, {"scatter", "", "Scatter"},             {"scatter", "lines", "Scatter with Lines"},
    {"radar", "", "Radar"},             {"histogram", "", "Histogram"},          {"waterfall", "", "Waterfall"},
    {"funnel", "", "Funnel"},           {"combo", "", "Combo"},
}};

}  // namespace

// The list is rebuilt at each call from the tab and `data`, so an index is only meaningful for the
// tab it was taken on. Missing data, or data that is not an array, gives an empty list.
std::vector<ChartChoice> chart_choices(const DialogState& state) {
    if (state.tab == "All Charts") return chart_choices_all(kAllCharts);
    std::vector<ChartChoice> list;
    if (state.data && state.data->is_array())
        for (const Json& choice : *state.data) list.push_back(chart_choice_from_json(choice));
    return list;
}

// The bounds check comes before the first write, so the selected index, type and subtype change
// together or not at all.
void select_chart_choice(DialogState& state, std::size_t index) {
    const std::vector<ChartChoice> list = chart_choices(state);
    if (index >= list.size()) return;
    state.selected = index;
    state.values["type"] = list[index].type;
    state.values["subtype"] = list[index].subtype;
}

// The chart is found by its id, not by its position in the sheet. The range and categories are
// those stored with the chart, while the names come from resolving the series against the
// workbook.
std::optional<ChartSources> select_data_sources(const SpreadsheetUi& ui, std::uint64_t chart_id) {
    const OpenWorkbook* doc = ui.engine.active_document();
    const Sheet* sheet = active_sheet(ui);
    if (!doc || !sheet) return std::nullopt;
    for (const Chart& chart : sheet->charts) {
        if (chart.id != chart_id) continue;
        ChartSources sources;
        sources.range = chart.source.value_or("");
        // front() on an empty vector is undefined, hence the test; such a chart just has no
        // categories.
        if (!chart.series.empty()) sources.categories = chart.series.front().categories.value_or("");
        for (const chart::PlotSeries& s : chart::resolve_chart_series(*doc->workbook, doc->workbook->active_sheet, chart).series)
            sources.names.push_back(s.name);
        return sources;
    }
    return std::nullopt;
}

// The index is checked against the sheet count before use. A non-null result also proves that
// there is an active document, which callers rely on. The pointer leads into the workbook and must
// not outlive the sheet.
const Sheet* active_sheet(const SpreadsheetUi& ui) {
    const OpenWorkbook* doc = ui.engine.active_document();
    if (!doc || doc->workbook->active_sheet >= doc->workbook->sheet_count()) return nullptr;
    return &doc->workbook->sheet(doc->workbook->active_sheet);
}

// The last range in the list is the primary one: with A1:B2 and then D4 selected, the text is
// "D4".
std::string selection_text(const SpreadsheetUi& ui) {
    const OpenWorkbook* doc = ui.engine.active_document();
    if (!doc || doc->selection.ranges.empty()) return "";
    return range_ref_to_a1(doc->selection.ranges.back());
}

std::string active_cell_text(const SpreadsheetUi& ui) {
    const OpenWorkbook* doc = ui.engine.active_document();
    return doc ? cell_ref_to_a1(doc->selection.active_cell) : std::string();
}

// Falls back to the active cell when no range is selected. A range of one cell gives a single
// corner, "$B$3", and a larger one gives both, "$B$3:$C$5".
std::optional<std::string> selection_absolute_reference(const SpreadsheetUi& ui) {
    const OpenWorkbook* doc = ui.engine.active_document();
    const Sheet* sheet = active_sheet(ui);
    if (!doc || !sheet) return std::nullopt;
    const RangeRef range = doc->selection.ranges.empty() ? RangeRef::cell(doc->selection.active_cell) : doc->selection.ranges.back();
    std::string text = "=" + quote_sheet_name(sheet->name) + "!" + absolute_cell_text(range.start);
    if (range.end != range.start) text += ":" + absolute_cell_text(range.end);
    return text;
}

// The digit width is taken from the workbook, so the same number of pixels can be a different
// number of characters in another book.
double column_width_chars(const Workbook& workbook, float pixels) {
    return io::shown_column_width_chars(pixels, io::book_digit_width(workbook));
}

bool is_pane_request_kind(std::string_view kind) {
    return std::find(kPaneRequestKinds.begin(), kPaneRequestKinds.end(), kind) != kPaneRequestKinds.end();
}

std::optional<DialogState> build_dialog_state(SpreadsheetUi& ui, const std::string& kind, Json args, bool* known) {
    // Set first so that the early returns below all report a known kind; only the end of the chain
    // takes it back.
    if (known) *known = true;
    if (is_pane_request_kind(kind)) return std::nullopt;
    if (auto s = values_only_kind(ui, kind, args)) return s;
    if (auto s = query_kind(ui, kind)) return s;
    // Separates the two meanings of nullopt from own_body_kind: a kind it does not handle, which
    // goes on to the forms, and a kind it handles but cannot open now, which ends the search.
    bool refused = false;
    if (auto s = own_body_kind(ui, kind, args, refused)) return s;
    if (refused) return std::nullopt;
    auto form = build_form_dialog(ui, kind, args);
    if (!form && known) *known = false;
    return form;
}

}  // namespace kg::sheet::ui
