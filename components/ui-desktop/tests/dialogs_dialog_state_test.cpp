/*
 * Drives the desktop dialogs as data, with no window drawn: each test works on dialog state, and
 * the larger ones put a real engine and workbook under it. A dialog is built from its kind and
 * JSON arguments into a DialogState holding fields, values and perhaps a command; set_dialog_field
 * edits the values and confirm_open_dialog turns them into that command's arguments and runs it.
 * Success empties ui.dialog, while a refusal leaves it in place, usually with ui.message_box
 * filled. Both members outlive a single confirm, so tests that loop clear them or start a new ui
 * between cases. Results are read back from the workbook as well as from the dialog.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "components/calc/condformat/conditional_format.h"
#include "components/engine/cmd/assembly/all_commands.h"
#include "components/engine/lib/execute.h"
#include "components/engine/cmd/support/data/validation_check.h"
#include "components/engine/io/xlsx/digit_width.h"
#include "components/model/workbook/charts.h"
#include "components/model/workbook/sheet_geometry.h"
#include "components/ui-desktop/commands/ui_commands.h"
#include "components/ui-desktop/dialogs/kinds/analysis_tools.h"
#include "components/ui-desktop/dialogs/bodies/dialog_apply.h"
#include "components/ui-desktop/dialogs/bodies/dialog_host.h"
#include "components/ui-desktop/dialogs/kinds/dialog_kinds.h"
#include "components/ui-desktop/dialogs/kinds/validation_fields.h"

namespace kg::sheet::ui {

namespace {

// The workbook is created before the engine moves into the ui, so later access has to go through
// ui.engine. The clock is replaced with a constant 1000 ms, which keeps anything that asks for the
// time the same from run to run.
SpreadsheetUi make_dialog_ui() {
    Engine engine(all_commands());
    engine.new_untitled_workbook();
    SpreadsheetUi ui = new_spreadsheet_ui(std::move(engine), {});
    ui.now_ms = [] { return 1000.0; };
    return ui;
}

// Sets up workbook state through a command, not through a dialog. A failed ASSERT in here returns
// from this helper alone, so the calling test carries on; the failure text names the command and
// its error to make the later mismatches readable.
void run_engine(SpreadsheetUi& ui, const char* id, const char* args) {
    auto r = execute_command_text_error(ui.engine, id, Json::parse(args));
    ASSERT_TRUE(r) << id << ": " << r.error();
}

// Lists the form's rows in order. A note is represented by its label behind "note:", so an
// expected list can pin the note's wording and its place among the inputs, as in "note:Sheets:
// Sheet1".
std::vector<std::string> keys_of(const DialogState& s) {
    std::vector<std::string> keys;
    for (const FieldSpec& f : s.fields) keys.push_back(f.kind == FieldSpec::Kind::Note ? "note:" + f.label : f.key);
    return keys;
}

}  // namespace

// Choosing a preset writes two values: the choice itself, and the percentage parsed from its text.
// Each case starts at 85, so an unchanged 85 means the preset was stored without touching the
// percentage.
TEST(DialogState, SettingAZoomPresetAlsoSetsThePercentage) {
    struct Case {
        const char* kind;
        Json preset;
        Json percent;  // afterwards
    };
    const Case cases[] = {
        {"zoom", "75", 75.0},
        {"zoom", "abc", 85},      // not a number: left as it was
        {"zoom", "inf", nullptr},  // not finite
        {"zoom", " 50", 85},      // the whole text, untrimmed
        {"zoom", 50, 85},         // only a text reads
        {"rowHeight", "75", 85},  // another kind only stores the value
    };
    for (const Case& c : cases) {
        DialogState s = new_form_dialog_state(c.kind, "Zoom", {}, "view.zoom", Json{{"percent", 85}});
        set_dialog_field(s, "preset", c.preset);
        // The percentage is compared as printed JSON because that tells 75.0 from 75, and because
        // a number that is not finite prints as null, which is how the "inf" case can be matched.
        EXPECT_EQ(s.values["percent"].dump(), c.percent.dump()) << c.kind << " " << c.preset.dump();
        EXPECT_EQ(s.values["preset"], c.preset);
    }
}

// The highlighted preset is worked out from the percentage and not from the stored pick. With
// percent 80 and a leftover preset of "75" nothing is highlighted; with percent 100 and no pick at
// all, "100" is.
TEST(DialogState, TheZoomPresetShownChosenIsTheOneEqualToThePercentage) {
    const FieldSpec presets = FieldSpec::choice("preset", "Magnification", {{"200", "200%"}, {"100", "100%"}, {"75", "75%"}});
    struct Case {
        Json values;
        const char* shown;
    };
    const Case cases[] = {
        {Json{{"percent", 100}}, "100"},                    // as it opens on a sheet at 100 %
        {Json{{"percent", 85}}, ""},                        // no preset is 85
        {Json{{"percent", 75.0}, {"preset", "75"}}, "75"},  // picked
        {Json{{"percent", 80.0}, {"preset", "75"}}, ""},    // a custom percentage typed after the pick
        {Json{{"percent", nullptr}}, ""},
    };
    for (const Case& c : cases) {
        const DialogState s = new_form_dialog_state("zoom", "Zoom", {presets}, "view.zoom", c.values);
        EXPECT_EQ(dialog_choice_shown(s, presets), c.shown) << c.values.dump();
    }
    // Another kind's choice shows its stored value.
    const FieldSpec shift = FieldSpec::choice("shift", "Insert", {{"right", "Shift cells right"}, {"down", "Shift cells down"}});
    // Outside the zoom dialog there is no percentage to follow, so the stored "down" comes back as
    // it is.
    EXPECT_EQ(dialog_choice_shown(new_form_dialog_state("insertCells", "Insert", {shift}, "home.insertCells", Json{{"shift", "down"}}), shift), "down");
}

// One table covers what a dialog looks like on opening: title, command, rows in order and starting
// values. Adding a row to a form or changing a default has to be matched here.
TEST(DialogState, OpeningBuildsEachKindsFormFromTheWorkbook) {
    SpreadsheetUi ui = make_dialog_ui();
    // Several defaults derive from the selection, so it is moved off A1 to make them recognisable:
    // B3 turns up as the Text to Columns destination, as Goal Seek's set cell, as the new editable
    // range, and as =Sheet1!$B$3 in New Name.
    run_engine(ui, "selection.set", R"({"range":"B3"})");
    struct Case {
        const char* kind;
        const char* args;
        const char* title;
        const char* command;  // "" for none
        std::vector<std::string> keys;
        const char* values;   // members that must be there, as JSON
    };
    // Some arguments are odd on purpose. In unhideSheet the 3 among the names is skipped, leaving
    // "Hidden: A, B" with A chosen. For a comment only the boolean false gives a note; the text
    // "no" still gives a threaded comment. A password passed to openPassword is not carried into
    // the form, and its path is shortened to the file name in the note, or to 'This workbook' when
    // there is none. An oldName turns New Name into Edit Name.
    const Case cases[] = {
        {"zoom", "{}", "Zoom", "view.zoom", {"preset", "percent"}, R"({"percent":100})"},
        {"columnWidth", "{}", "Column Width", "home.columnWidth", {"chars"}, R"({"chars":8.43})"},
        {"rowHeight", "{}", "Row Height", "home.rowHeight", {"height"}, R"({"height":20.0})"},
        {"deleteCells", "{}", "Delete", "home.deleteCells", {"shift"}, R"({"shift":"up"})"},
        {"moveSheet", R"({"sheet":"Data"})", "Move or Copy", "sheet.move", {"to", "copy", "note:Sheets: Sheet1"},
         R"({"copy":false,"sheet":"Data","to":0})"},
        {"unhideSheet", R"({"sheets":["A",3,"B"]})", "Unhide", "sheet.unhide", {"sheet", "note:Hidden: A, B"}, R"({"sheet":"A"})"},
        {"textToColumns", "{}", "Convert Text to Columns", "data.textToColumns",
         {"tab", "semicolon", "comma", "space", "other", "treatConsecutive", "destination"}, R"({"destination":"B3"})"},
        {"pageSetup", "{}", "Page Setup", "pageLayout.margins", {"left", "right", "top", "bottom", "header", "footer"},
         R"({"bottom":0.75,"footer":0.3,"header":0.3,"left":0.7,"right":0.7,"top":0.75})"},
        {"defineName", "{}", "New Name", "formulas.defineName", {"name", "scope", "comment", "refersTo"},
         R"({"refersTo":"=Sheet1!$B$3","scope":"Workbook"})"},
        {"defineName", R"({"oldName":"Rate","oldScope":"Workbook","refersTo":"=Sheet1!$B$2","comment":7})", "Edit Name",
         "formulas.defineName", {"name", "scope", "comment", "refersTo"},
         R"({"oldName":"Rate","oldScope":"Workbook","refersTo":"=Sheet1!$B$2","scope":"Workbook"})"},
        {"comment", R"({"threaded":false})", "New Note", "review.newNote", {"text"}, R"({"text":""})"},
        {"comment", R"({"threaded":"no"})", "New Comment", "review.newComment", {"text"}, R"({"text":""})"},
        {"cfQuick", R"({"type":"cellIs","operator":"between"})", "Conditional Formatting", "home.conditionalFormat",
         {"value", "value2", "preset"}, R"({"operator":"between","period":"today","preset":"lightRedFillDarkRedText"})"},
        {"cfQuick", "{}", "Conditional Formatting", "home.conditionalFormat", {"value", "preset"}, R"({"operator":null,"type":"cellIs"})"},
        {"openLink", "{}", "Open Hyperlink", "link.open",
         {"note:This workbook asks to open the address below. Links can lead to harmful sites or start other programs: "
          "open it only if you trust the workbook.\n\n"},
         R"({"url":""})"},
        {"protectWorkbook", "{}", "Protect Structure and Windows", "review.protectWorkbook",
         {"password", "note:Protect workbook for: Structure (sheets can't be added, moved, renamed, hidden or deleted)."}, R"({"on":true})"},
        {"unprotectWorkbook", "{}", "Unprotect Workbook", "review.protectWorkbook", {"password"}, R"({"on":false})"},
        {"allowEditRanges", "{}", "Allow Edit Ranges", "review.allowEditRanges",
         {"note:Ranges that stay editable when the sheet is protected:\nNo ranges yet.", "action", "title", "range", "password",
          "newTitle", "removePassword"},
         R"({"action":"add","range":"B3"})"},
        {"openPassword", R"({"path":"C:\\Data\\Budget.xlsx","password":"guess"})", "Password", "file.open",
         {"note:'Budget.xlsx' is protected.", "password"}, R"({"password":"","path":"C:\\Data\\Budget.xlsx"})"},
        {"openPassword", "{}", "Password", "file.open", {"note:'This workbook' is protected.", "password"}, R"({"password":""})"},
        {"find", R"({"replace":true})", "Find and Replace", "", {}, R"({"what":"","with":"","within":"sheet"})"},
        {"sort", "{}", "Sort", "", {}, R"({"header":true,"levels":[{"column":"A","order":"asc"}]})"},
        {"goalSeek", "{}", "Goal Seek", "", {}, R"({"changing":"","set":"B3","to":"0"})"},
        {"dataValidation", "{}", "Data Validation", "data.validation", {"type", "inputMessage", "errorStyle", "errorMessage"},
         R"({"dropdown":true,"errorStyle":"stop","ignoreBlank":true,"operator":"between","type":"list"})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + c.args);
        const auto s = build_dialog_state(ui, c.kind, Json::parse(c.args));
        // This has to be an ASSERT, as the state is dereferenced right below. It also means that
        // the first kind that fails to build ends the whole table.
        ASSERT_TRUE(s.has_value());
        EXPECT_EQ(s->title, c.title);
        EXPECT_EQ(s->command.value_or(""), c.command);
        EXPECT_EQ(keys_of(*s), c.keys);
        const Json wanted = Json::parse(c.values);
        // Only the listed members are compared, so a form may hold more values than the table
        // names. A missing member is replaced by "<absent>", which shows up as a plain mismatch
        // under its key.
        for (auto it = wanted.begin(); it != wanted.end(); ++it) EXPECT_EQ(s->values.value(it.key(), Json("<absent>")), *it) << it.key();
    }
    // Kinds are matched with their case, so "Find" builds nothing although "find" does. "watch"
    // builds nothing either because it belongs to a task pane, which open_dialog handles.
    EXPECT_FALSE(build_dialog_state(ui, "Find", Json::object()).has_value());
    EXPECT_FALSE(build_dialog_state(ui, "watch", Json::object()).has_value());
    // Arguments of the wrong type fall back and do not fail: a text "yes" is not a true replace
    // flag, so the Find tab is used, and a numeric tab leaves Format Cells on Number. For About,
    // the tab name "models" also ends on "About".
    EXPECT_EQ(build_dialog_state(ui, "find", Json{{"replace", "yes"}})->tab, "Find");
    EXPECT_EQ(build_dialog_state(ui, "formatCells", Json{{"tab", "Border"}})->tab, "Border");
    EXPECT_EQ(build_dialog_state(ui, "formatCells", Json{{"tab", 3}})->tab, "Number");
    EXPECT_EQ(build_dialog_state(ui, "about", Json{{"tab", "models"}})->tab, "About");
}

// The sheet is changed first and the forms are built afterwards, so a value matching the change
// must have been read from the workbook at build time and not be a fixed default.
TEST(DialogState, FormsReadTheActiveSheet) {
    SpreadsheetUi ui = make_dialog_ui();
    run_engine(ui, "sheet.rename", R"({"name":"Q1 data"})");
    run_engine(ui, "selection.set", R"({"range":"B3:C4"})");
    run_engine(ui, "view.zoom", R"({"percent":85})");
    run_engine(ui, "cell.set", R"({"cell":"B3","input":"x"})");
    const auto name = build_dialog_state(ui, "defineName", Json::object());
    // A sheet name containing a space has to be quoted in a reference, and both corners are made
    // absolute: B3:C4 on Q1 data becomes ='Q1 data'!$B$3:$C$4.
    EXPECT_EQ(name->values["refersTo"], "='Q1 data'!$B$3:$C$4");
    EXPECT_EQ(build_dialog_state(ui, "zoom", Json::object())->values["percent"], 85);
    EXPECT_EQ(build_dialog_state(ui, "renameSheet", Json::object())->values["name"], "Q1 data");
    // Format Cells starts from the active cell's style.
    run_engine(ui, "home.bold", "{}");
    const auto format = build_dialog_state(ui, "formatCells", Json::object());
    EXPECT_EQ(format->values["style"]["font"]["bold"], true);
}

// The Column Width dialog shows and takes widths in characters of the book's
// Normal font digit, the unit its files store and other programs show: a
// width typed as 10 is what they show as 10 for that book.
TEST(DialogApply, ColumnWidthIsInCharactersOfTheBooksDigit) {
    // The measure stands in for real font metrics, so the widths do not depend on installed fonts.
    // It answers 8 pixels for one face and nothing for others; Calibri then falls back to the 7
    // pixels per digit that the expected numbers are based on.
    struct EightPixelDigits final : io::DigitWidthMeasure {
        std::optional<double> max_digit_width(std::string_view face, float) const override {
            if (face == "Wide Digits") return 8.0;
            return std::nullopt;
        }
    };
    // The measure is shared by the whole process, so the previous one is remembered here and put
    // back after the last case.
    const auto before = io::digit_width_measure();
    io::set_digit_width_measure(std::make_shared<EightPixelDigits>());
    struct Case {
        const char* face;
        float pixels;        // the column before
        double shown;        // in the dialog
        double typed;
        float typed_pixels;  // the column after
    };
    // From one character up, pixels = characters * digit + 5. Calibri at 64 px shows (64 - 5) / 7
    // = 8.43, and 10 typed gives 10 * 7 + 5 = 75; with 8-pixel digits 64 px shows 7.38 and 10
    // gives 85. Below one character the width scales with the full first character, 7 + 5 = 12 px,
    // so 0.5 becomes 6. The remaining cases sit at the ends: a zero width shows 0, and 255 gives
    // 1790.
    for (const Case& c : {Case{"Calibri", 64, 8.43, 10, 75}, Case{"Calibri", 12, 1, 0.5, 6}, Case{"Calibri", 0, 0, 255, 1790},
                          Case{"Wide Digits", 64, 7.38, 10, 85}, Case{"Wide Digits", 13, 1, 7.5, 65}}) {
        SCOPED_TRACE(std::string(c.face) + " " + std::to_string(c.pixels));
        Workbook wb = new_workbook();
        Style normal = default_style();
        normal.font.name = c.face;
        wb.styles = StyleTable::with_default_style(normal);
        wb.sheet_mut(0)->cols[0] = LineInfo{c.pixels, c.pixels == 0, 0, false, std::nullopt, true};
        Engine engine(all_commands());
        // The Normal style and the column width must be in place before this line, because the
        // workbook is moved into the engine here.
        engine.push_workbook(OpenWorkbook(std::move(wb), std::nullopt, "Book1"));
        SpreadsheetUi ui = new_spreadsheet_ui(std::move(engine), {});
        open_dialog(ui, "columnWidth", Json::object());
        ASSERT_TRUE(ui.dialog);
        EXPECT_DOUBLE_EQ(ui.dialog->values["chars"].get<double>(), c.shown);
        set_dialog_field(*ui.dialog, "chars", c.typed);
        confirm_open_dialog(ui);
        EXPECT_FALSE(ui.dialog);
        const Sheet& sheet = ui.engine.active_document()->workbook->sheet(0);
        EXPECT_EQ(column_width(sheet, 0), c.typed_pixels);
        // Reopening checks the way back from pixels to characters: 75 px reads as (75 - 5) / 7 =
        // 10 again, and 6 px as 6 / 12 = 0.5. A rounding difference between the two directions
        // would show up here as a typed value that drifts.
        open_dialog(ui, "columnWidth", Json::object());
        ASSERT_TRUE(ui.dialog);
        EXPECT_DOUBLE_EQ(ui.dialog->values["chars"].get<double>(), c.typed);
    }
    io::set_digit_width_measure(before);
}

// Two sources are possible for the form: defaults built around the active cell, or the model
// stored with the sheet by an earlier run. The first half pins the defaults as a full dump, so a
// new or renamed value fails it too.
TEST(DialogState, SolverOpensOnTheSheetsSavedModel) {
    SpreadsheetUi ui = make_dialog_ui();
    run_engine(ui, "selection.set", R"({"range":"C7"})");
    auto fresh = build_dialog_state(ui, "solver", Json::object());
    EXPECT_EQ(fresh->values.dump(),
              R"({"constraints":[],"goal":"max","method":"grg","newOp":"<=","nonNegative":true,"objective":"C7","value":"0","variables":""})");
    // A run saves its model with the sheet; the dialog reopens on it, the
    // target value as text, the constraint editor's operator reset.
    run_engine(ui, "cell.set", R"({"cell":"A1","input":"1"})");
    run_engine(ui, "cell.set", R"({"cell":"B1","input":"=A1*2"})");
    // Goal "value" with 12.5 is sent as a number. The form keeps its target as text, so the saved
    // model has to come back as "12.5" and not as a JSON number.
    run_engine(ui, "data.solver", R"({"objective":"B1","goal":"value","value":12.5,"variables":"A1","constraints":["A1 <= 100"]})");
    auto saved = build_dialog_state(ui, "solver", Json::object());
    EXPECT_EQ(saved->values["goal"], "value");
    EXPECT_EQ(saved->values["value"], "12.5");
    EXPECT_EQ(saved->values["newOp"], "<=");
    // The last selection set was C7, which a fresh form would offer as its objective, so seeing B1
    // proves that the saved model won over the selection.
    EXPECT_EQ(saved->values["objective"], "B1") << saved->values.dump();
    EXPECT_EQ(saved->values["constraints"].size(), 1u) << saved->values.dump();
}

// A known tool name leads straight to that tool's page with its defaults, and then there is no
// "pick" value. With an unknown name or none the picker is built instead: "tool" stays empty and
// "pick" carries whatever name was given.
TEST(DialogState, DataAnalysisOpensOnAToolsDefaultsOrThePicker) {
    SpreadsheetUi ui = make_dialog_ui();
    run_engine(ui, "selection.set", R"({"range":"A1:B9"})");
    const auto histogram = build_dialog_state(ui, "analysisToolPak", Json{{"tool", "histogram"}});
    EXPECT_EQ(histogram->command.value_or(""), "data.analysisToolPak");
    EXPECT_EQ(histogram->values["tool"], "histogram");
    // The selection is put into the inputs that suit the tool. For the histogram these are "range"
    // and "range1", while "inputY" stays empty; for regression below, C1:C5 lands in "inputY".
    EXPECT_EQ(histogram->values["range"], "A1:B9");
    EXPECT_EQ(histogram->values["range1"], "A1:B9");
    EXPECT_EQ(histogram->values["inputY"], "");
    EXPECT_EQ(histogram->values["outputTo"], "newSheet");
    EXPECT_FALSE(histogram->values.contains("pick"));
    const Json regression = analysis_tool_defaults("C1:C5", "regression");
    EXPECT_EQ(regression["inputY"], "C1:C5");
    EXPECT_EQ(regression["confidence"], "95");
    // Confidence has a default per tool: "95" for regression but blank for descriptive statistics,
    // where blank means that no confidence level is reported, as that page's label says.
    EXPECT_EQ(analysis_tool_defaults("", "descriptive")["confidence"], "");
    EXPECT_EQ(build_dialog_state(ui, "analysisToolPak", Json{{"tool", "nope"}})->values.dump(), R"({"pick":"nope","tool":""})");
    EXPECT_EQ(build_dialog_state(ui, "analysisToolPak", Json::object())->values.dump(), R"({"pick":"","tool":""})");
    // Each tool's page lists its inputs in order.
    std::vector<std::string> keys;
    for (const FieldSpec& f : analysis_tool_fields("regression")) keys.push_back(f.key);
    EXPECT_EQ(keys, (std::vector<std::string>{"inputY", "inputX", "labels", "constantZero", "confidence", "residuals",
                                              "standardizedResiduals", "normalProbability"}));
    // The fifth row is the confidence input on both pages, but its label differs by tool. These
    // checks go by position, so a row inserted earlier on either page shifts them.
    EXPECT_EQ(analysis_tool_fields("regression")[4].label, "Confidence Level (%):");
    EXPECT_EQ(analysis_tool_fields("descriptive")[4].label, "Confidence Level for Mean (%), blank for none:");
    EXPECT_TRUE(analysis_tool_fields("nope").empty());
}

// Builds a small table with a header row and a category column, charts it, and checks that the
// dialog describes the chart in terms of its source cells. The header texts North and South must
// come back as the series names.
TEST(DialogState, SelectDataOpensOnTheChartsRangesAndSeries) {
    SpreadsheetUi ui = make_dialog_ui();
    for (const char* cell : {R"({"cell":"A1","input":"Month"})", R"({"cell":"B1","input":"North"})", R"({"cell":"C1","input":"South"})",
                             R"({"cell":"A2","input":"Jan"})", R"({"cell":"B2","input":"4"})", R"({"cell":"C2","input":"5"})",
                             R"({"cell":"A3","input":"Feb"})", R"({"cell":"B3","input":"6"})", R"({"cell":"C3","input":"7"})"})
        run_engine(ui, "cell.set", cell);
    run_engine(ui, "selection.set", R"({"range":"A1:C3"})");
    run_engine(ui, "insert.chart", R"({"type":"column"})");
    const auto& charts = ui.engine.active_document()->workbook->sheet(0).charts;
    ASSERT_EQ(charts.size(), 1u);
    // The chart is found by its id and not by its position in the sheet, so the id is read from
    // the chart just inserted.
    const std::uint32_t id = charts[0].id;
    const auto s = build_dialog_state(ui, "selectData", Json{{"chart", id}});
    ASSERT_TRUE(s.has_value());
    EXPECT_EQ(s->title, "Select Data Source");
    EXPECT_FALSE(s->command.has_value());
    EXPECT_EQ(s->values["chart"], id);
    EXPECT_EQ(s->values["range"], "=Sheet1!A1:C3");
    // "range0" and "categories0" start equal to the values the user can edit, so immediately after
    // opening neither pair shows a difference.
    EXPECT_EQ(s->values["range0"], s->values["range"]);
    EXPECT_EQ(s->values["categories"].get<std::string>().substr(0, 1), "=");
    EXPECT_EQ(s->values["categories0"], s->values["categories"]);
    EXPECT_EQ(s->values["names"].dump(), R"(["North","South"])");
    EXPECT_EQ(s->values["remove"].dump(), "[]");
    // Only a whole number names a chart; a missing one is reported and opens nothing.
    for (const Json& chart : {Json(std::to_string(id)), Json(id + 1), Json(-1), Json(nullptr)}) {
        // Cleared before each attempt, so that the message checked below was raised by this
        // attempt and not left by the one before. The attempts are the right id given as text, an
        // id no chart has, a negative number and null.
        ui.message_box.reset();
        EXPECT_FALSE(build_dialog_state(ui, "selectData", Json{{"chart", chart}}).has_value()) << chart.dump();
        ASSERT_TRUE(ui.message_box);
        EXPECT_EQ(*ui.message_box, (MessageBox{"Select Data", "Select a chart first."}));
    }
}

// Checks that the chosen entry and the form's type and subtype agree on opening and after a
// choice. The confirmed command is built from the values, so an index that moved without them
// would insert a different chart from the one highlighted.
TEST(DialogState, InsertChartOpensOnItsFirstChoice) {
    SpreadsheetUi ui = make_dialog_ui();
    for (const char* cell : {R"({"cell":"A1","input":"Month"})", R"({"cell":"B1","input":"Units"})", R"({"cell":"A2","input":"Jan"})",
                             R"({"cell":"B2","input":"4"})", R"({"cell":"A3","input":"Feb"})", R"({"cell":"B3","input":"6"})"})
        run_engine(ui, "cell.set", cell);
    run_engine(ui, "selection.set", R"({"range":"A1:B3"})");
    auto s = build_dialog_state(ui, "recommendedCharts", Json::object());
    ASSERT_TRUE(s.has_value());
    // The recommendations travel in the dialog's data as an array. It is checked for being present
    // and not empty before its first element is used below.
    ASSERT_TRUE(s->data && s->data->is_array() && !s->data->empty());
    EXPECT_EQ(s->selected, 0u);
    EXPECT_EQ(s->values["type"], (*s->data)[0].value("type", ""));
    EXPECT_EQ(s->values["subtype"], (*s->data)[0].value("subtype", ""));
    // All Charts starts on Clustered Column; a choice past the list changes nothing.
    auto all = build_dialog_state(ui, "recommendedCharts", Json{{"tab", "All Charts"}});
    EXPECT_EQ(all->values.dump(), R"({"subtype":"","type":"column"})");
    // With 20 choices the valid indexes run from 0 to 19. Choosing 9 selects a pie, and choosing
    // 20, one past the end, is ignored so that 9 stays selected.
    ASSERT_EQ(chart_choices(*all).size(), 20u);
    select_chart_choice(*all, 9);
    EXPECT_EQ(all->values["type"], "pie");
    select_chart_choice(*all, 20);
    EXPECT_EQ(all->selected, 9u);
}

// The slot holds at most one pick. A second put replaces the first instead of queueing behind it,
// and take empties the slot, so a pick is handed over once and the next take finds nothing.
TEST(DialogState, ThePictureSlotHandsOverTheNewestPick) {
    PictureSlot slot;
    EXPECT_FALSE(slot.take());
    slot.put({"a.png", {1}});
    slot.put({"b.png", {2, 3}});
    const auto got = slot.take();
    ASSERT_TRUE(got);
    EXPECT_EQ(got->name, "b.png");
    EXPECT_EQ(got->bytes, (std::vector<std::uint8_t>{2, 3}));
    EXPECT_FALSE(slot.take());
}

// ui.dialog and ui.task_pane are separate places, and open_dialog decides by the kind which one is
// filled. Its result tells whether the kind was known, not whether a dialog is now open: for a
// pane it returns true with ui.dialog empty.
TEST(DialogState, OpeningAnotherKindOrAPaneReplacesTheOpenDialog) {
    SpreadsheetUi ui = make_dialog_ui();
    open_dialog(ui, "find", Json::object());
    ASSERT_TRUE(ui.dialog);
    // A kind that names nothing opens nothing and says so: the open
    // dialog stays.
    EXPECT_FALSE(open_dialog(ui, "noSuchDialog", Json::object()));
    ASSERT_TRUE(ui.dialog);
    EXPECT_EQ(ui.dialog->kind, "find");
    EXPECT_TRUE(open_dialog(ui, "watch", Json::object()));
    EXPECT_FALSE(ui.dialog);
    EXPECT_EQ(ui.task_pane, "watch");
    open_dialog(ui, "selectionPane", Json::object());
    // The kind used to open a pane need not be the pane's own name: "selectionPane" ends up as
    // "selection" in ui.task_pane, whereas "watch" keeps its name.
    EXPECT_EQ(ui.task_pane, "selection");
}

// Checks the step between the form and the command by itself, with no engine:
// dialog_command_arguments takes the raw values, converts text to numbers or lists, drops what the
// command should not get and passes the rest on.
TEST(DialogApply, ValuesAreReshapedIntoTheCommandsArguments) {
    struct Case {
        const char* kind;
        const char* values;
        const char* args;
    };
    // A blank or unreadable stop is left out, and "1e3" becomes 1000.0. The column text " c, d ,"
    // is split at commas, trimmed and upper-cased into C, D and an empty third entry, while blank
    // text adds no list at all. Validation sends just what its type and operator use:
    // "greaterThan" loses formula2, a list loses its operator, and "any" loses both bounds. The
    // scope "Workbook" is dropped by exact spelling, so "workbook" goes through. Ticking
    // removePassword sends an empty password.
    const Case cases[] = {
        {"series", R"({"stop":""})", "{}"},
        {"series", R"({"stop":"abc"})", "{}"},
        {"series", R"({"stop":"1e3"})", R"({"stop":1000.0})"},
        {"series", R"({"stop":"inf"})", R"({"stop":null})"},
        {"zoom", R"({"preset":"50"})", R"({"percent":50.0,"preset":"50"})"},
        {"zoom", R"({"preset":"x"})", R"({"percent":100,"preset":"x"})"},
        {"subtotal", R"({"columnsText":" c, d ,"})", R"({"columns":["C","D",""],"columnsText":" c, d ,"})"},
        {"removeDuplicates", R"({"columnsText":"   "})", R"({"columnsText":"   "})"},
        {"textToColumns", R"({"tab":true,"space":true,"comma":false,"other":"|"})",
         R"({"comma":false,"delimiters":["\t"," "],"other":"|","space":true,"tab":true})"},
        {"dataValidation", R"({"type":"whole","operator":"greaterThan","formula1":"1","formula2":"9","dropdown":true})",
         R"({"formula1":"1","operator":"greaterThan","type":"whole"})"},
        {"dataValidation", R"({"type":"whole","operator":"between","formula1":"1","formula2":"9"})",
         R"({"formula1":"1","formula2":"9","operator":"between","type":"whole"})"},
        {"dataValidation", R"({"type":"list","operator":"between","formula1":"a,b","formula2":"9","dropdown":true})",
         R"({"dropdown":true,"formula1":"a,b","type":"list"})"},
        {"dataValidation", R"({"type":"any","operator":"between","formula1":"1","formula2":"9","dropdown":true})",
         R"({"type":"any"})"},
        {"defineName", R"({"scope":"Workbook","oldScope":"Workbook"})", R"({"name":""})"},
        {"defineName", R"({"name":"Rate","scope":"workbook"})", R"({"name":"Rate","scope":"workbook"})"},
        {"allowEditRanges", R"({"title":"","password":"  ","removePassword":true,"range":"A1"})", R"({"password":"","range":"A1"})"},
        {"cfQuick", R"({"type":"cellIs","value":"5","preset":"redText"})", R"({"rule":{"preset":"redText","type":"cellIs","value":"5"}})"},
        {"rowHeight", R"({"height":30})", R"({"height":30})"},
    };
    for (const Case& c : cases) {
        DialogState s = new_form_dialog_state(c.kind, "T", {}, "x", Json::parse(c.values));
        // The expected text is parsed and printed again, so spacing and key order in the table do
        // not matter. Printing also turns an infinite number into null, which is what the "inf"
        // case relies on.
        EXPECT_EQ(dialog_command_arguments(s).dump(), Json::parse(c.args).dump()) << c.kind << " " << c.values;
    }
}

// Walks through the outcomes of OK: success closes the dialog without a message, a refusal keeps
// it open with the entry and a message titled after the dialog, and a refused password is the one
// entry that is blanked.
TEST(DialogApply, OkRunsTheCommandClosesOnSuccessAndKeepsTheDialogWithItsErrorOtherwise) {
    SpreadsheetUi ui = make_dialog_ui();
    open_dialog(ui, "rowHeight", Json::object());
    set_dialog_field(*ui.dialog, "height", 45);
    confirm_open_dialog(ui);
    EXPECT_FALSE(ui.dialog);
    EXPECT_FALSE(ui.message_box);
    EXPECT_EQ(row_height(ui.engine.active_document()->workbook->sheet(0), 0), 45.0f);

    open_dialog(ui, "renameSheet", Json::object());
    // Square brackets are not allowed in a sheet name, so the rename fails and the sheet must
    // still be called Sheet1 below.
    set_dialog_field(*ui.dialog, "name", "bad[name]");
    confirm_open_dialog(ui);
    ASSERT_TRUE(ui.dialog);  // still open, the entry kept
    EXPECT_EQ(ui.dialog->values["name"], "bad[name]");
    ASSERT_TRUE(ui.message_box);
    EXPECT_EQ(ui.message_box->title, "Rename Sheet");
    EXPECT_EQ(ui.engine.active_document()->workbook->sheet(0).name, "Sheet1");

    // A wrong workbook password is not kept.
    ui.message_box.reset();
    // No file exists at this path, so opening fails whatever the password is. That is enough to
    // reach the failure path, where the password is emptied while the dialog stays open.
    open_dialog(ui, "openPassword", Json{{"path", "/nonexistent/book.xlsx"}});
    set_dialog_field(*ui.dialog, "password", "secret");
    confirm_open_dialog(ui);
    ASSERT_TRUE(ui.dialog);
    EXPECT_EQ(ui.dialog->values["password"], "");
    EXPECT_TRUE(ui.message_box);
}

// A report that would write over cells asks first (by the refusal's code),
// and is written once Replace is chosen.
TEST(DialogApply, AnAnalysisReportOverCellsAsksBeforeReplacing) {
    // The report for A1:A5 is written downwards from C1, so it would cover C2, where "kept"
    // stands. That one occupied cell is what makes the command refuse the first time.
    SpreadsheetUi ui = make_dialog_ui();
    run_engine(ui, "range.setValues", R"({"range":"A1","values":[[1],[2],[3],[4],[5]]})");
    run_engine(ui, "cell.set", R"({"cell":"C2","input":"kept"})");
    run_engine(ui, "selection.set", R"({"range":"A1:A5"})");
    open_dialog(ui, "analysisToolPak", Json{{"tool", "movingAverage"}});
    ASSERT_TRUE(ui.dialog);
    set_dialog_field(*ui.dialog, "outputTo", "range");
    set_dialog_field(*ui.dialog, "output", "C1");
    confirm_open_dialog(ui);
    ASSERT_TRUE(ui.dialog);
    // The question is put inside the dialog as a value, not in a message box, so this refusal must
    // leave ui.message_box empty, unlike other failed confirms.
    EXPECT_EQ(ui.dialog->values["askOverwrite"], true) << ui.dialog->values.dump();
    EXPECT_FALSE(ui.message_box);
    // These two lines play the part of the Replace button: the question is withdrawn and consent
    // is added to the same form, so the second confirm sends the same tool, input and output cell
    // plus overwrite.
    ui.dialog->values.erase("askOverwrite");
    set_dialog_field(*ui.dialog, "overwrite", true);
    confirm_open_dialog(ui);
    EXPECT_FALSE(ui.dialog);
    EXPECT_FALSE(ui.message_box);
}

// Each choice Go To Special offers, confirmed on A1:B5, selects its own
// cells: every kind of content once, a hidden row, a note, a rule of each kind.
TEST(DialogApply, EachGoToSpecialChoiceSelectsItsCells) {
    SpreadsheetUi ui = make_dialog_ui();
    // Column A holds a number, a text, a failing formula, an empty cell and a formula giving 2, so
    // that each kind of content has its own row. Column B stays empty and carries the note, the
    // conditional format and the validation rule.
    run_engine(ui, "range.setValues", R"({"range":"A1","values":[[5],["x"],["=1/0"],[null],["=2"]]})");
    run_engine(ui, "review.newNote", R"({"cell":"B1","text":"n"})");
    run_engine(ui, "home.conditionalFormat", R"({"range":"B2","rule":{"type":"cellIs","operator":"greaterThan","value":"5","preset":"redText"}})");
    run_engine(ui, "data.validation", R"({"range":"B3","type":"whole","operator":"between","formula1":"1","formula2":"9"})");
    run_engine(ui, "home.hideRows", R"({"rows":"4:4"})");
    // Some answers overlap by design. "numbers" includes A5 since the formula's result counts, and
    // "blanks" includes B1 to B3 because a note or a rule does not fill a cell. "currentRegion"
    // ends at A3, where the empty A4 breaks the block, and "visible" leaves out row 4, which is
    // hidden.
    const std::map<std::string, std::string> expected = {
        {"blanks", "A4,B1:B5"},       {"constants", "A1:A2"},       {"formulas", "A3,A5"},
        {"notes", "B1"},              {"errors", "A3"},             {"numbers", "A1,A5"},
        {"text", "A2"},               {"currentRegion", "A1:A3"},   {"lastCell", "A5"},
        {"visible", "A1:A3,A5,B1:B3,B5"}, {"conditionalFormats", "B2"}, {"dataValidation", "B3"}};
    open_dialog(ui, "goToSpecial", Json::object());
    ASSERT_TRUE(ui.dialog);
    // Copied and not referenced, because the loop opens and closes dialogs and the one that owns
    // these options is soon gone.
    const std::vector<std::pair<std::string, std::string>> choices = ui.dialog->fields.at(0).options;
    // Equal counts together with the lookup of each kind below catch a choice added to the dialog
    // without an expected result, and also an expected result whose choice has vanished.
    ASSERT_EQ(choices.size(), expected.size());
    for (const auto& [kind, label] : choices) {
        // Each confirm leaves a different selection behind, and the choices search within the
        // current one, so A1:B5 has to be restored before the next round.
        run_engine(ui, "selection.set", R"({"range":"A1:B5"})");
        open_dialog(ui, "goToSpecial", Json::object());
        set_dialog_field(*ui.dialog, "kind", kind);
        confirm_open_dialog(ui);
        EXPECT_FALSE(ui.dialog) << kind;
        EXPECT_FALSE(ui.message_box) << kind << ": " << (ui.message_box ? ui.message_box->body : "");
        ui.message_box.reset();
        const auto shown = execute_command_text_error(ui.engine, "document.inspect", Json::object());
        ASSERT_TRUE(shown) << shown.error();
        const auto it = expected.find(kind);
        ASSERT_NE(it, expected.end()) << kind;
        EXPECT_EQ((*shown)["selection"], it->second) << label;
    }
}

// Each shift Insert and Delete offer, confirmed on B2 of a grid whose cells
// hold their own addresses, moves the cells its way: two cells after it
// (where B2's neighbours went), undone before the next.
TEST(DialogApply, EachInsertAndDeleteShiftMovesTheCellsItsWay) {
    SpreadsheetUi ui = make_dialog_ui();
    run_engine(ui, "range.setValues", R"({"range":"A1","values":[["A1","B1","C1"],["A2","B2","C2"],["A3","B3","C3"]]})");
    // Two cells per case are needed to tell similar shifts apart. Inserting "down" and inserting a
    // "row" at B2 both push B2's text into B3, but only the row moves column A as well, so A3
    // holds "A2" after the row and still "A3" after the shift down.
    const struct {
        const char* kind;
        const char* shift;
        std::pair<const char*, const char*> first, second;  // cell, its text after
    } cases[] = {
        {"insertCells", "right", {"C2", "B2"}, {"C1", "C1"}},
        {"insertCells", "down", {"B3", "B2"}, {"A3", "A3"}},
        {"insertCells", "row", {"B3", "B2"}, {"A3", "A2"}},
        {"insertCells", "column", {"C2", "B2"}, {"C1", "B1"}},
        {"deleteCells", "left", {"B2", "C2"}, {"B1", "B1"}},
        {"deleteCells", "up", {"B2", "B3"}, {"A2", "A2"}},
        {"deleteCells", "row", {"B2", "B3"}, {"A2", "A3"}},
        {"deleteCells", "column", {"B2", "C2"}, {"B1", "C1"}},
    };
    // On failure the error text is returned in place of the cell's text, so a broken read appears
    // in the comparison and does not stop the run.
    const auto text_at = [&](const char* cell) {
        const auto got = execute_command_text_error(ui.engine, "cell.get", Json{{"cell", cell}});
        return got ? (*got)["input"].get<std::string>() : got.error();
    };
    for (const auto& c : cases) {
        run_engine(ui, "selection.set", R"({"range":"B2"})");
        open_dialog(ui, c.kind, Json::object());
        ASSERT_TRUE(ui.dialog);
        // This refers into the open dialog, so it must not be used after the confirm below, which
        // closes that dialog.
        const auto& options = ui.dialog->fields.at(0).options;
        // set_dialog_field stores a value without checking it against the options, so setting the
        // shift would not reveal that the dialog no longer offers it. That is why the offer is
        // checked separately.
        EXPECT_TRUE(std::any_of(options.begin(), options.end(), [&](const auto& o) { return o.first == c.shift; }))
            << c.kind << " offers no " << c.shift;
        set_dialog_field(*ui.dialog, "shift", c.shift);
        confirm_open_dialog(ui);
        EXPECT_FALSE(ui.dialog) << c.kind << " " << c.shift;
        EXPECT_EQ(text_at(c.first.first), c.first.second) << c.kind << " " << c.shift;
        EXPECT_EQ(text_at(c.second.first), c.second.second) << c.kind << " " << c.shift;
        run_engine(ui, "edit.undo", "{}");
        // The next case assumes the original grid, and a single undo has to bring it back.
        // Stopping here prevents one failed undo from producing misleading failures in the cases
        // that follow.
        ASSERT_EQ(text_at("B2"), "B2") << c.kind << " " << c.shift << " was not undone";
    }
}

// Each kind of quick conditional format, and each date period the dialog
// offers, filled in through the rows it shows and confirmed, adds its rule.
TEST(DialogApply, EachQuickConditionalFormatKindAddsItsRule) {
    SpreadsheetUi ui = make_dialog_ui();
    run_engine(ui, "selection.set", R"({"range":"A1:A5"})");
    // Each pair holds the arguments the dialog is opened with and the fields a user would then
    // fill in. "between" needs two values where "greaterThan" needs one.
    std::vector<std::pair<Json, Json>> cases = {
        {Json{{"type", "cellIs"}, {"operator", "greaterThan"}}, Json{{"value", "5"}}},
        {Json{{"type", "cellIs"}, {"operator", "between"}}, Json{{"value", "1"}, {"value2", "9"}}},
        {Json{{"type", "containsText"}}, Json{{"text", "x"}}},
        {Json{{"type", "expression"}}, Json{{"formula", "=A1>1"}}},
    };
    {
        open_dialog(ui, "cfQuick", Json{{"type", "timePeriod"}});
        ASSERT_TRUE(ui.dialog);
        // The date periods are taken from the dialog's own options, so a period added there is
        // tested without changing this list.
        for (const auto& [period, label] : ui.dialog->fields.at(0).options) {
            cases.push_back({Json{{"type", "timePeriod"}}, Json{{"period", period}}});
            // A period the rules' evaluator does not know is stored as it is
            // and never marks a cell: each one offered holds for some day
            // within ten weeks of today.
            const double today = 46000;
            bool holds = false;
            // Tries each day from 70 before to 70 after the assumed today and stops at the first
            // that fits. Both the cell's date and today are passed in, so the result does not
            // depend on the day the test runs.
            for (int day = -70; day <= 70 && !holds; ++day)
                holds = cf_time_period_holds(period, today + day, today, DateSystem::D1900);
            EXPECT_TRUE(holds) << label << ": " << period;
        }
        // The dialog was opened just to read its options, and it is dropped without a confirm so
        // that no rule is added before counting starts.
        ui.dialog.reset();
    }
    const auto rules = [&] { return ui.engine.active_document()->workbook->sheet(0).cond_formats.size(); };
    for (const auto& [args, fields] : cases) {
        // Rules pile up on the same range from case to case, so each case is measured against the
        // count just before it and not against a fixed number.
        const std::size_t before = rules();
        open_dialog(ui, "cfQuick", args);
        ASSERT_TRUE(ui.dialog);
        for (auto it = fields.begin(); it != fields.end(); ++it) {
            const std::vector<std::string> shown = keys_of(*ui.dialog);
            // A field could be set even if the form had no row for it, so the row's presence is
            // checked first; otherwise a value the user has no way to enter would still pass.
            EXPECT_NE(std::find(shown.begin(), shown.end(), it.key()), shown.end()) << args.dump() << " shows no " << it.key();
            set_dialog_field(*ui.dialog, it.key(), *it);
        }
        set_dialog_field(*ui.dialog, "preset", "redText");
        confirm_open_dialog(ui);
        EXPECT_FALSE(ui.dialog) << args.dump() << fields.dump();
        EXPECT_FALSE(ui.message_box) << args.dump() << fields.dump() << ": " << (ui.message_box ? ui.message_box->body : "");
        ui.message_box.reset();
        // The checks above do not stop the loop, so a dialog left open by a failed case is
        // discarded here and the next case starts from none.
        ui.dialog.reset();
        EXPECT_EQ(rules(), before + 1) << args.dump() << fields.dump();
    }
}

// Follows a password through the two places where dialog values come out as text: the values
// prepared for display and the arguments kept in the engine's command log.
TEST(DialogApply, PasswordsAreMaskedWhereverTheDialogIsShown) {
    SpreadsheetUi ui = make_dialog_ui();
    open_dialog(ui, "protectSheet", Json::object());
    set_dialog_field(*ui.dialog, "password", "hunter2");
    set_dialog_field(*ui.dialog, "sort", true);
    const Json shown = dialog_values_for_display(*ui.dialog);
    // The mask has a fixed length. A seven-character password and the two-character one further
    // down both give eight asterisks, so the display does not reveal how long the entry is.
    EXPECT_EQ(shown["password"], "********");
    EXPECT_EQ(shown["sort"], true);
    EXPECT_EQ(shown.dump().find("hunter2"), std::string::npos);
    confirm_open_dialog(ui);
    EXPECT_FALSE(ui.dialog);
    // The log is searched after the confirm, when the command has run with the real password, so
    // this shows that the password is kept out of what was logged.
    for (const CommandLogEntry& e : ui.engine.command_log) EXPECT_EQ(e.args.dump().find("hunter2"), std::string::npos) << e.id;
    // The range password of the editable ranges is masked as well.
    open_dialog(ui, "allowEditRanges", Json::object());
    set_dialog_field(*ui.dialog, "password", "pw");
    EXPECT_EQ(dialog_values_for_display(*ui.dialog)["password"], "********");
}

// Plays through what happens at the end of a frame. The drawn dialog is held outside ui.dialog,
// whatever it opened sits in ui.dialog, and finish_dialog_frame joins the two; its last argument
// says whether the drawn dialog stays open. If it does, it is chained behind the new one, and
// closing the new one brings it back.
TEST(DialogHost, ClosingReturnsToTheDialogThatOpenedIt) {
    SpreadsheetUi ui = make_dialog_ui();
    // Name Manager opens New Name while staying open: it waits behind it.
    DialogState manager = *build_dialog_state(ui, "nameManager", Json::object());
    // An unusual selection is set so that the check at the end can tell the returning manager from
    // one newly built, which would have lost it.
    manager.selected = 2;
    open_dialog(ui, "defineName", Json::object());
    finish_dialog_frame(ui, manager, true);
    ASSERT_TRUE(ui.dialog);
    ASSERT_TRUE(ui.dialog->chained);
    EXPECT_EQ(ui.dialog->chained->kind, "nameManager");
    // A dialog opened from New Name, closed, returns to it, and then to the manager.
    DialogState define = std::move(*ui.dialog);
    // Moving out of the optional leaves it holding an emptied state, so it has to be reset for the
    // ui to count as having no open dialog.
    ui.dialog.reset();
    open_dialog(ui, "goToSpecial", Json::object());
    finish_dialog_frame(ui, std::move(define), true);
    DialogState special = std::move(*ui.dialog);
    ui.dialog.reset();
    // Nothing was opened during this frame and the dialog closes, so its chained opener, New Name,
    // takes its place, still with the manager chained behind it.
    finish_dialog_frame(ui, std::move(special), false);
    ASSERT_TRUE(ui.dialog);
    EXPECT_EQ(ui.dialog->kind, "defineName");
    DialogState back = std::move(*ui.dialog);
    ui.dialog.reset();
    finish_dialog_frame(ui, std::move(back), false);
    ASSERT_TRUE(ui.dialog);
    EXPECT_EQ(ui.dialog->kind, "nameManager");
    EXPECT_EQ(ui.dialog->selected, 2u);
    // Go To is replaced by Go To Special, not kept.
    DialogState go_to = *build_dialog_state(ui, "goTo", Json::object());
    ui.dialog.reset();
    open_dialog(ui, "goToSpecial", Json::object());
    // Go To is passed as still open, exactly like the manager was, yet nothing is chained: this
    // pair is an exception to the usual rule, so closing Go To Special does not lead back to Go
    // To.
    finish_dialog_frame(ui, std::move(go_to), true);
    EXPECT_FALSE(ui.dialog->chained);
}

// The rows are rebuilt from the type and operator, so both key and label are compared: "formula1"
// is one key under many labels, such as Source, End date, Minimum, Time or Formula.
TEST(ValidationDialog, TheRowsFollowTheTypeAndOperator) {
    const auto keys = [](const std::vector<FieldSpec>& rows) {
        std::vector<std::string> out;
        for (const FieldSpec& f : rows) out.push_back(f.key + "|" + f.label);
        return out;
    };
    using V = std::vector<std::string>;
    const V common = {"inputMessage|Input message:", "errorStyle|Error style", "errorMessage|Error message:"};
    // Puts "type" in front and the three message rows at the end, the frame shared by the types
    // tested here, so that each expectation spells out just the rows in between.
    const auto with_common = [&](V rows) {
        rows.insert(rows.begin(), "type|Allow");
        rows.insert(rows.end(), common.begin(), common.end());
        return rows;
    };
    EXPECT_EQ(keys(validation_field_list("list", "between")),
              with_common({"formula1|Source:", "ignoreBlank|Ignore blank", "dropdown|In-cell dropdown"}));
    // A comparison with one bound names it by its direction: "less" for a date asks for the End
    // date. "notBetween" asks for both Minimum and Maximum, and for a list or a custom formula the
    // operator has no row at all.
    EXPECT_EQ(keys(validation_field_list("date", "less")), with_common({"operator|Data", "formula1|End date:", "ignoreBlank|Ignore blank"}));
    EXPECT_EQ(keys(validation_field_list("whole", "notBetween")),
              with_common({"operator|Data", "formula1|Minimum:", "formula2|Maximum:", "ignoreBlank|Ignore blank"}));
    EXPECT_EQ(keys(validation_field_list("time", "equal")), with_common({"operator|Data", "formula1|Time:", "ignoreBlank|Ignore blank"}));
    EXPECT_EQ(keys(validation_field_list("custom", "between")), with_common({"formula1|Formula:", "ignoreBlank|Ignore blank"}));
    EXPECT_EQ(keys(validation_field_list("any", "between")), with_common({}));
    // Type names are matched with their case, so "List" is treated like a type with no criteria
    // and yields the same rows as "any".
    EXPECT_EQ(keys(validation_field_list("List", "between")), with_common({}));
}

TEST(ValidationDialog, OpensOnTheFirstRuleCoveringTheActiveCell) {
    SpreadsheetUi ui = make_dialog_ui();
    // With no rule on the cell the form starts as a list, not as "any".
    EXPECT_EQ(validation_initial_values(ui)["type"], "list");
    run_engine(ui, "data.validation", R"({"range":"A1:B4","type":"whole","operator":"notBetween","formula1":"1","formula2":"10"})");
    run_engine(ui, "data.validation", R"({"range":"B2:C3","type":"list","formula1":"a,b"})");
    // A4 lies inside A1:B4 but outside B2:C3, and C3 further down is the reverse, so each
    // selection must bring up a different rule.
    run_engine(ui, "selection.set", R"({"range":"A4"})");
    const Json v = validation_initial_values(ui);
    EXPECT_EQ(v["type"], "whole");
    EXPECT_EQ(v["operator"], "notBetween");
    EXPECT_EQ(v["formula1"], "1");
    EXPECT_EQ(v["formula2"], "10");
    run_engine(ui, "selection.set", R"({"range":"C3"})");
    EXPECT_EQ(validation_initial_values(ui)["type"], "list");
    // A list has no second bound, and its key is absent instead of empty, so the earlier rule's
    // "10" cannot linger in the form.
    EXPECT_FALSE(validation_initial_values(ui).contains("formula2"));
    EXPECT_EQ(lower_first_letter(Json("TextLength")), "textLength");
    // Lower-casing works on a whole UTF-8 character, not on one byte: the two-byte capital E with
    // acute becomes its small form and the rest of the word is untouched. A value that is not text
    // gives an empty string.
    EXPECT_EQ(lower_first_letter(Json("\xC3\x89t\xC3\xA9")), "\xC3\xA9t\xC3\xA9");
    EXPECT_EQ(lower_first_letter(Json(3)), "");
}

TEST(ValidationDialog, RuleNamesByNumberWithUnknownNumbersFallingBack) {
    // Numbers outside the known range fall back and do not fail: 8 and 255 read as "Any". For
    // error styles the fallback is "Information", not the "Stop" that 0 stands for.
    const std::pair<std::uint8_t, const char*> types[] = {{0, "Any"}, {3, "List"}, {6, "TextLength"}, {7, "Custom"}, {8, "Any"}, {255, "Any"}};
    for (const auto& [n, name] : types) EXPECT_EQ(validation_allow_label(n), name) << int(n);
    const std::pair<std::uint8_t, const char*> styles[] = {{0, "Stop"}, {1, "Warning"}, {2, "Information"}, {9, "Information"}};
    for (const auto& [n, name] : styles) EXPECT_EQ(validation_error_style_label(n), name) << int(n);
    SpreadsheetUi ui = make_dialog_ui();
    run_engine(ui, "data.validation", R"({"range":"A1","type":"list","formula1":"a,b","errorStyle":"warning"})");
    const Json v = validation_initial_values(ui);
    EXPECT_EQ(v["type"], "list");  // the dialog's choice values start lower-case
    EXPECT_EQ(v["errorStyle"], "warning");
}

// The check returns a message, or nothing when the rule may be sent. It follows the rows on show:
// a bound that the chosen operator does not display is ignored, even if a value is still stored
// for it.
TEST(ValidationDialog, OkChecksTheShownFieldsBeforeTheRuleIsSent) {
    struct Case {
        const char* values;
        const char* error;  // "" when the rule goes through
    };
    // Bounds are compared as numbers after trimming and after a leading "=", so "=45300" against "
    // 45200 " is reversed. "1,000" reads as 1000 and passes above 5. Equal bounds pass, as 1.5 and
    // 1.5 do, and so do 1/1/2023 and =44927, which are the same day. "inf" is not taken as a
    // number and is therefore not compared. Messages use the label of the box at fault, such as
    // Minimum or End time.
    const Case cases[] = {
        {R"({"type":"list","formula1":"  "})", "Enter the list's source: values separated by commas, or a reference to one row or column."},
        {R"({"type":"list","formula1":"a,b"})", ""},
        {R"({"type":"custom"})", "Enter the formula that decides whether a value is allowed."},
        {R"({"type":"whole","operator":"between","formula1":"10","formula2":"1"})",
         "The Maximum must be greater than or equal to the Minimum."},
        {R"({"type":"date","operator":"notBetween","formula1":"=45300","formula2":" 45200 "})",
         "The End date must be greater than or equal to the Start date."},
        // Dates and times typed as the dialog shows them are compared as the
        // numbers the rule will hold.
        {R"({"type":"date","operator":"between","formula1":"12/31/2023","formula2":"1/1/2023"})",
         "The End date must be greater than or equal to the Start date."},
        {R"({"type":"time","operator":"notBetween","formula1":"6:00 PM","formula2":"9:00 AM"})",
         "The End time must be greater than or equal to the Start time."},
        {R"({"type":"date","operator":"between","formula1":"1/1/2023","formula2":"=44927"})", ""},
        {R"({"type":"whole","operator":"between","formula1":"5","formula2":"1,000"})", ""},
        {R"({"type":"decimal","operator":"between","formula1":"inf","formula2":"1"})", ""},
        {R"({"type":"decimal","operator":"between","formula1":"1.5","formula2":"1.5"})", ""},
        {R"({"type":"whole","operator":"between","formula1":"","formula2":"4"})", "Enter a value in the Minimum box."},
        {R"({"type":"time","operator":"between","formula1":"0.25"})", "Enter a value in the End time box."},
        {R"({"type":"whole","operator":"greater","formula1":"2.5"})", "The value you entered is not valid. A whole number is required."},
        // Formulas are not compared; a hidden second bound is not checked.
        {R"({"type":"whole","operator":"between","formula1":"=B1","formula2":"1"})", ""},
        {R"({"type":"textLength","operator":"less","formula1":"5","formula2":"1"})", ""},
        {R"({"type":"any","formula1":""})", ""},
        {R"({"type":"List","formula1":""})", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(validation_dialog_error(Json::parse(c.values), DateSystem::D1900).value_or(""), c.error) << c.values;

    // OK with reversed bounds keeps the dialog with the message and adds no rule.
    SpreadsheetUi ui = make_dialog_ui();
    open_dialog(ui, "dataValidation", Json::object());
    const Json reversed = Json::parse(R"({"type":"whole","operator":"between","formula1":"10","formula2":"1"})");
    // The values are set one by one in key order, so both bounds arrive before the operator and
    // the type. That works because setting a field does not validate; the check waits for OK.
    for (const auto& [key, value] : reversed.items()) set_dialog_field(*ui.dialog, key, value);
    confirm_open_dialog(ui);
    ASSERT_TRUE(ui.dialog);
    ASSERT_TRUE(ui.message_box);
    EXPECT_EQ(ui.message_box->title, "Data Validation");
    EXPECT_EQ(ui.message_box->body, "The Maximum must be greater than or equal to the Minimum.");
    EXPECT_TRUE(active_sheet(ui)->validations.empty());
    // Correcting just the bound at fault is enough, which shows that the other entries survived
    // the refused attempt.
    set_dialog_field(*ui.dialog, "formula2", "20");
    confirm_open_dialog(ui);
    EXPECT_FALSE(ui.dialog);
    EXPECT_EQ(active_sheet(ui)->validations.size(), 1u);
}

// Every comparison the Data Validation dialog offers, bounds 1 and 10, from
// the dialog through its command into the sheet's rule: the rule keeps the
// operator and the bounds it needs (both for "between" and "not between"),
// and it allows exactly the entries the operator names, tried at each end
// and one past it.
TEST(DialogApply, EveryValidationOperatorReachesTheRuleWithItsBounds) {
    struct Case {
        const char* op;
        CfOperator rule_op;
        bool two_bounds;
        const char* allowed;  // of 0, 1, 5, 10, 11, the entries the rule allows ("+" allowed, "-" refused)
    };
    const Case cases[] = {
        {"between", CfOperator::Between, true, "-+++-"},
        {"notBetween", CfOperator::NotBetween, true, "+---+"},
        {"equal", CfOperator::Equal, false, "-+---"},
        {"notEqual", CfOperator::NotEqual, false, "+-+++"},
        {"greater", CfOperator::Greater, false, "--+++"},
        {"less", CfOperator::Less, false, "+----"},
        {"greaterOrEqual", CfOperator::GreaterOrEqual, false, "-++++"},
        {"lessOrEqual", CfOperator::LessOrEqual, false, "++---"},
    };
    const char* entries[] = {"0", "1", "5", "10", "11"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.op);
        SpreadsheetUi ui = make_dialog_ui();
        open_dialog(ui, "dataValidation", Json::object());
        ASSERT_TRUE(ui.dialog);
        // "whole" keeps the entries simple: bounds 1 and 10 are tried with 0, 1, 5, 10 and 11,
        // which covers each end, the inside and one step outside. For "between" that reads
        // "-+++-".
        const Json chosen{{"type", "whole"}, {"operator", c.op}, {"formula1", "1"}};
        for (const auto& [key, value] : chosen.items()) set_dialog_field(*ui.dialog, key, value);
        // The second bound is asked for only where the operator has one; one
        // typed before the operator changed is not carried into the rule.
        bool asks_second = false;
        for (const FieldSpec& field : validation_field_list("whole", c.op)) asks_second |= field.key == "formula2";
        EXPECT_EQ(asks_second, c.two_bounds);
        // Typed even when the operator has a single bound, so that the check on the stored rule
        // proves the surplus 10 was dropped.
        set_dialog_field(*ui.dialog, "formula2", "10");
        confirm_open_dialog(ui);
        ASSERT_FALSE(ui.dialog) << (ui.message_box ? ui.message_box->body : "");
        const Sheet& sheet = *active_sheet(ui);
        ASSERT_EQ(sheet.validations.size(), 1u);
        const Validation& rule = sheet.validations[0];
        EXPECT_EQ(rule.kind, ValidationKind::Whole);
        EXPECT_EQ(rule.op, c.rule_op);
        EXPECT_EQ(rule.f1, "1");
        EXPECT_EQ(rule.f2, c.two_bounds ? std::optional<std::string>("10") : std::nullopt);
        const Workbook& wb = *ui.engine.active_document()->workbook;
        const CellRef at = ui.engine.active_document()->selection.active_cell;
        // check_validation gives something when an entry is refused and nothing when it is
        // allowed, hence the negation before comparing with '+'. The rule sits on the active cell,
        // so that is the cell tested.
        for (std::size_t i = 0; i < std::size(entries); ++i)
            EXPECT_EQ(!check_validation(wb, 0, at.row, at.col, entries[i]), c.allowed[i] == '+') << "entry " << entries[i];
    }
    // Each kind that compares keeps both bounds of a range and the one bound
    // of a single comparison.
    const std::pair<const char*, ValidationKind> kinds[] = {{"whole", ValidationKind::Whole},
                                                            {"decimal", ValidationKind::Decimal},
                                                            {"textLength", ValidationKind::TextLength},
                                                            {"date", ValidationKind::Date},
                                                            {"time", ValidationKind::Time}};
    // Bounds 1 and 2 are plain numbers that these kinds accept and keep unchanged as text, so one
    // expectation serves the five kinds. A new ui for each combination keeps the rule count at
    // one.
    for (const auto& [type, kind] : kinds)
        for (const char* op : {"between", "notBetween", "lessOrEqual"}) {
            SCOPED_TRACE(std::string(type) + " " + op);
            SpreadsheetUi ui = make_dialog_ui();
            open_dialog(ui, "dataValidation", Json::object());
            ASSERT_TRUE(ui.dialog);
            const Json chosen{{"type", type}, {"operator", op}, {"formula1", "1"}, {"formula2", "2"}};
            for (const auto& [key, value] : chosen.items()) set_dialog_field(*ui.dialog, key, value);
            confirm_open_dialog(ui);
            ASSERT_FALSE(ui.dialog) << (ui.message_box ? ui.message_box->body : "");
            ASSERT_EQ(active_sheet(ui)->validations.size(), 1u);
            const Validation& rule = active_sheet(ui)->validations[0];
            EXPECT_EQ(rule.kind, kind);
            EXPECT_EQ(rule.f1, "1");
            EXPECT_EQ(rule.f2, std::string(op) == "lessOrEqual" ? std::nullopt : std::optional<std::string>("2"));
        }
}

// A date or time rule opens with its criteria as the dates and times a user
// types (the rule holds them as numbers); OK sends a criterion left as
// shown back as the number it was, and one typed anew as the number that
// date or time is.
TEST(ValidationDialog, DateAndTimeCriteriaShowAsTypedAndKeepTheirNumbers) {
    // Each case gives a rule fragment with the stored and the displayed form of both criteria. An
    // empty string stands for a missing second criterion.
    struct Case {
        const char* rule;  // the rule's arguments, as typed into the command
        bool from_1904;
        const char* stored1;
        const char* shown1;
        const char* stored2;  // "" for none
        const char* shown2;
    };
    // January 1, 2023 is 44927 in the 1900 system and 1462 less, 43465, in the 1904 system, yet
    // both show 1/1/2023. 6:30 PM is 18.5 / 24 = 0.7708333333333334. One second past six is 21601
    // / 86400, which needs the long form with seconds, and 44927.5 shows its noon. The raw string
    // of the TODAY case needs its own delimiter because the text itself contains a closing
    // parenthesis followed by a quote.
    const Case cases[] = {
        {R"("type":"date","formula1":"2023-01-01","formula2":"12/31/2023")", false, "44927", "1/1/2023", "45291", "12/31/2023"},
        {R"("type":"date","operator":"less","formula1":"2023-01-01")", true, "43465", "1/1/2023", "", ""},
        {R"("type":"time","operator":"less","formula1":"6:30 PM")", false, "0.7708333333333334", "6:30 PM", "", ""},
        // Shown as a time that reads back a hair off the number: OK keeps the number.
        {R"("type":"time","operator":"equal","formula1":"=0.3333333333")", false, "0.3333333333", "8:00 AM", "", ""},
        // Seconds and times of day on a date, which the short forms drop, in full.
        {R"("type":"time","operator":"greater","formula1":"6:00:01")", false, "0.2500115740740741", "06:00:01", "", ""},
        {R"("type":"date","operator":"greater","formula1":"=44927.5")", false, "44927.5", "2023-01-01 12:00:00", "", ""},
        // Formulas, numbers before the calendar and other kinds' numbers stay as stored.
        {R"x("type":"date","formula1":"=TODAY()","formula2":"$D$1")x", false, "TODAY()", "TODAY()", "$D$1", "$D$1"},
        {R"("type":"date","operator":"greater","formula1":"=-5")", false, "-5", "-5", "", ""},
        {R"("type":"whole","formula1":"44927","formula2":"45291")", false, "44927", "44927", "45291", "45291"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        Engine engine(all_commands());
        Workbook book = new_workbook();
        // The date system has to be set before the workbook is handed to the engine, since the
        // command below already uses it to turn typed dates into numbers.
        if (c.from_1904) book.date_system = DateSystem::D1904;
        engine.push_workbook(OpenWorkbook(std::move(book), std::nullopt, "Book1"));
        SpreadsheetUi ui = new_spreadsheet_ui(std::move(engine), {});
        run_engine(ui, "data.validation", (std::string(R"({"range":"B2:B5",)") + c.rule + "}").c_str());
        const auto stored = [&](const std::optional<std::string>& f) { return f.value_or(""); };
        ASSERT_EQ(active_sheet(ui)->validations.at(0).f1, c.stored1);
        ASSERT_EQ(stored(active_sheet(ui)->validations.at(0).f2), c.stored2);
        run_engine(ui, "selection.set", R"({"range":"B3"})");
        open_dialog(ui, "dataValidation", Json::object());
        ASSERT_TRUE(ui.dialog);
        EXPECT_EQ(ui.dialog->values.value("formula1", ""), c.shown1);
        EXPECT_EQ(ui.dialog->values.value("formula2", ""), c.shown2);
        // OK gives B3 a rule of its own, the last.
        confirm_open_dialog(ui);
        ASSERT_FALSE(ui.dialog) << (ui.message_box ? ui.message_box->body : "");
        // The rule was made for B2:B5 but the dialog was opened on B3 alone, so OK adds a second
        // rule. Comparing its criteria with the first one's shows that nothing was lost by
        // displaying and reading them again.
        ASSERT_EQ(active_sheet(ui)->validations.size(), 2u);
        EXPECT_EQ(active_sheet(ui)->validations.back().f1, c.stored1);
        EXPECT_EQ(stored(active_sheet(ui)->validations.back().f2), c.stored2);
    }

    // Typed anew as a date, a time, or a formula.
    const std::pair<const char*, const char*> edits[] = {
        {"2/1/2023", "44958"}, {"2023-02-01 06:00", "44958.25"}, {"=TODAY()+1", "TODAY()+1"}};
    for (const auto& [typed, number] : edits) {
        SCOPED_TRACE(typed);
        SpreadsheetUi ui = make_dialog_ui();
        run_engine(ui, "data.validation", R"({"range":"A1","type":"date","formula1":"2023-01-01","formula2":"2023-12-31"})");
        open_dialog(ui, "dataValidation", Json::object());
        ASSERT_TRUE(ui.dialog);
        set_dialog_field(*ui.dialog, "formula1", typed);
        confirm_open_dialog(ui);
        ASSERT_FALSE(ui.dialog) << (ui.message_box ? ui.message_box->body : "");
        EXPECT_EQ(active_sheet(ui)->validations.at(0).f1, number);
        // The second criterion was not touched, so it has to return to 45291, the last day of
        // 2023, while the first one changes.
        EXPECT_EQ(active_sheet(ui)->validations.at(0).f2, "45291");
    }
}

}  // namespace kg::sheet::ui
