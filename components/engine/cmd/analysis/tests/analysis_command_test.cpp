// data.analysisToolPak through the command engine: the tool list, tool
// matching, placement on a new sheet or at a cell, the fit and occupancy
// checks, the written cells and their styles, undo, and the input readers'
// failures.
#include <gtest/gtest.h>

#include "components/engine/cmd/analysis/tests/report_values.h"
#include "components/model/display/cell_text.h"
#include "components/engine/tests/command_test_support.h"

namespace kg::sheet {
namespace {

using cmdtest::error_text;
using cmdtest::run;
using cmdtest::value_at;

// A new book whose Sheet1 holds `rows` from A1.
Engine book_with(const std::string& rows) {
    Engine engine = cmdtest::engine_with_new_book();
    // `rows` is spliced in as raw JSON, so it must be a complete array of row arrays.
    const CmdResult r = run(engine, "range.setValues", R"({"range":"A1","values":)" + rows + "}");
    // EXPECT rather than ASSERT, because a fatal assertion returns void and cannot be used in a
    // function that returns a value.
    EXPECT_TRUE(r.ok()) << error_text(r);
    return engine;
}

// Follows the document's pointer on each call, so a call made after a command sees the workbook
// the document holds then.
const Workbook& book(const Engine& engine) { return *engine.active_document()->workbook; }

CmdResult tool(Engine& engine, const std::string& args) { return run(engine, "data.analysisToolPak", args); }

// Adds the prefix that parameter errors carry. Messages about the data itself, such as the one for
// a range of several columns, are compared without it.
std::string invalid(const std::string& message) {
    return "invalid parameters for `data.analysisToolPak`: " + message;
}

// Five numbers in A1:A5. The default moving average of 3 turns them into NA, NA, 2, 3, 4, which
// the placement tests rely on.
const char* kColumn = "[[1],[2],[3],[4],[5]]";

// An absent tool, one that is not text and a blank one are all treated as no tool given.
TEST(AnalysisToolPak, WithoutAToolListsTheToolsAndAsksForTheDialog) {
    for (const char* args : {"{}", R"({"tool":3})", R"({"tool":"  "})"}) {
        // A new engine for each input keeps the dialog request count at exactly one.
        Engine engine = book_with(kColumn);
        const std::string before = cmdtest::saved_text(engine);
        const std::size_t undo_steps = engine.active_document()->undo.size();
        const CmdResult r = tool(engine, args);
        ASSERT_TRUE(r.ok()) << args;
        // Fatal, because the checks below index entries 0 and 12.
        ASSERT_EQ((*r)["tools"].size(), 13u);
        EXPECT_EQ((*r)["tools"][0], kg::Json({{"id", "anovaSingle"}, {"label", "Anova: Single Factor"}}));
        EXPECT_EQ((*r)["tools"][12]["id"], "tTestUnequal");
        ASSERT_EQ(engine.ui_requests.size(), 1u);
        EXPECT_EQ(engine.ui_requests[0].kind, UiRequest::Kind::Dialog);
        EXPECT_EQ(engine.ui_requests[0].text, "analysisToolPak");
        // Listing the tools is not an edit: the saved text and the number of undo steps must both
        // stay as they were.
        EXPECT_EQ(cmdtest::saved_text(engine), before);
        EXPECT_EQ(engine.active_document()->undo.size(), undo_steps);
    }
}

// Case, spaces and hyphens do not matter, and the result reports the tool's id whichever spelling
// was used.
TEST(AnalysisToolPak, ToolsMatchLooselyByIdOrLabel) {
    for (const char* name : {"Rank and Percentile", "rank-and-percentile", "RANKPERCENTILE"}) {
        Engine engine = book_with(kColumn);
        const CmdResult r = tool(engine, std::string(R"({"range":"A1:A5","tool":")") + name + "\"}");
        ASSERT_TRUE(r.ok()) << name << error_text(r);
        EXPECT_EQ((*r)["tool"], "rankPercentile");
    }
    Engine engine = book_with(kColumn);
    // The message quotes the name without its outer spaces.
    EXPECT_EQ(error_text(tool(engine, R"({"tool":" t test "})")), invalid("unknown tool `t test`"));
    // The full label gets past the name matching; the command still fails, because a single column
    // gives Anova only one group.
    EXPECT_TRUE(tool(engine, R"({"tool":"Anova: Single Factor","range":"A1:A5"})").ok() == false);
}

TEST(AnalysisToolPak, ANewSheetByDefaultBecomesActive) {
    Engine engine = book_with(kColumn);
    const CmdResult r = tool(engine, R"({"tool":"movingAverage","range":"A1:A5"})");
    ASSERT_TRUE(r.ok()) << error_text(r);
    EXPECT_EQ(*r, kg::Json({{"tool", "movingAverage"}, {"sheet", "Sheet2"}, {"range", "A1:A5"}, {"rows", 5}, {"cols", 1}}));
    ASSERT_EQ(book(engine).sheet_count(), 2u);
    EXPECT_EQ(book(engine).active_sheet, 1u);
    // Indexes are sheet, row and column from zero, so this is A3 of the new sheet: (1 + 2 + 3) / 3
    // = 2.
    EXPECT_EQ(value_at(engine, 1, 2, 0), Value::number(2));
    // One undo has to take back the whole command, the added sheet included. It also frees the
    // name Sheet2 for the unnamed case below.
    ASSERT_TRUE(run(engine, "edit.undo").ok());
    EXPECT_EQ(book(engine).sheet_count(), 1u);

    const CmdResult named = tool(engine, R"({"tool":"movingAverage","range":"A1:A5","newSheet":"Stats"})");
    ASSERT_TRUE(named.ok());
    EXPECT_EQ((*named)["sheet"], "Stats");
    // The range names Sheet1 because the earlier report left its own sheet active. An empty
    // newSheet counts as no name and gets the default one.
    const CmdResult unnamed = tool(engine, R"({"tool":"movingAverage","range":"Sheet1!A1:A5","newSheet":""})");
    ASSERT_TRUE(unnamed.ok());
    EXPECT_EQ((*unnamed)["sheet"], "Sheet2");
    EXPECT_EQ(error_text(tool(engine, R"({"tool":"movingAverage","range":"Sheet1!A1:A5","newSheet":"Stats"})")),
              "That name is already taken. Try a different one.");
}

TEST(AnalysisToolPak, PlacementAtACellOrForcedOntoANewSheet) {
    Engine engine = book_with(kColumn);
    // Only the top left cell of `output` matters: E5:F6 is two by two, yet the report takes its
    // own five rows from E5.
    const CmdResult at = tool(engine, R"({"tool":"movingAverage","range":"A1:A5","output":"E5:F6"})");
    ASSERT_TRUE(at.ok()) << error_text(at);
    EXPECT_EQ((*at)["range"], "E5:E9");
    EXPECT_EQ((*at)["sheet"], "Sheet1");
    // Rows 4 and 5 are E5 and E6, where the window of 3 is not yet full.
    EXPECT_EQ(value_at(engine, 0, 4, 4), Value::error(CellError::NA));
    EXPECT_EQ(value_at(engine, 0, 5, 4), Value::error(CellError::NA));
    EXPECT_EQ(value_at(engine, 0, 6, 4), Value::number(2));

    // outputTo wins over a given output cell, so H5 is ignored.
    const CmdResult forced =
        tool(engine, R"({"tool":"movingAverage","range":"A1:A5","output":"H5","outputTo":"NewSheet"})");
    ASSERT_TRUE(forced.ok());
    EXPECT_EQ((*forced)["sheet"], "Sheet2");
    // Asking for a range without naming one is an error; it does not fall back to a new sheet.
    EXPECT_EQ(error_text(tool(engine, R"({"tool":"movingAverage","range":"Sheet1!A1:A5","outputTo":"range"})")),
              invalid("missing `output` (the output range)"));
}

TEST(AnalysisToolPak, AProtectedStructureRefusesANewSheetOnly) {
    Engine engine = book_with(kColumn);
    OpenWorkbook& doc = *engine.active_document();
    // The flag is set on a copy that then takes the place of the document's workbook, so the
    // earlier workbook object stays unchanged.
    auto locked = std::make_shared<Workbook>(*doc.workbook);
    locked->protected_structure = true;
    doc.workbook = locked;
    EXPECT_EQ(error_text(tool(engine, R"({"tool":"movingAverage","range":"A1:A5"})")),
              "The workbook is protected and cannot be changed.");
    // Writing at C1 adds no sheet, so the protected structure does not stand in the way.
    EXPECT_TRUE(tool(engine, R"({"tool":"movingAverage","range":"A1:A5","output":"C1"})").ok());
}

TEST(AnalysisToolPak, TheReportMustFitOnTheSheet) {
    Engine engine = book_with(kColumn);
    // XFD is the last column of a sheet. The standard errors need a second column, which no longer
    // fits, while the single column of the next call does.
    EXPECT_EQ(error_text(tool(engine, R"({"tool":"movingAverage","range":"A1:A5","output":"XFD1","standardErrors":true})")),
              "The report doesn't fit on the sheet below and right of the output cell.");
    const CmdResult one = tool(engine, R"({"tool":"movingAverage","range":"A1:A5","output":"XFD1"})");
    ASSERT_TRUE(one.ok()) << error_text(one);
    EXPECT_EQ((*one)["range"], "XFD1:XFD5");
}

TEST(AnalysisToolPak, OccupiedOutputIsRefusedUnlessOverwriteIsGiven) {
    Engine engine = book_with(kColumn);
    // Formatted empty cells do not count.
    ASSERT_TRUE(run(engine, "home.bold", R"({"range":"C1:C3"})").ok());
    ASSERT_TRUE(tool(engine, R"({"tool":"movingAverage","range":"A1:A5","output":"C1"})").ok());
    // The formula yields empty text, so the cell looks blank but still counts as occupied.
    ASSERT_TRUE(run(engine, "cell.set", R"({"cell":"E2","value":"=\"\""})").ok());
    const CmdResult occupied = tool(engine, R"({"tool":"movingAverage","range":"A1:A5","output":"E1"})");
    EXPECT_EQ(error_text(occupied), "The output range E1:E5 already holds data; pass overwrite: true to replace it.");
    // The dialog asks before replacing by this code, not by the words.
    EXPECT_EQ(occupied.error().subject, kOutputOccupiedCode);
    // Bold is set before the overwrite so that the checks below can tell a kept style from a
    // replaced cell.
    ASSERT_TRUE(run(engine, "home.bold", R"({"range":"E2"})").ok());
    const CmdResult r = tool(engine, R"({"tool":"movingAverage","range":"A1:A5","output":"E1","overwrite":true})");
    ASSERT_TRUE(r.ok()) << error_text(r);
    // Row 1, column 4 is E2. The second row of a moving average of 3 is NA, so the old formula
    // must be gone and an error value left.
    const Cell* e2 = book(engine).sheet(0).cells.get(1, 4);
    ASSERT_NE(e2, nullptr);
    EXPECT_FALSE(e2->formula);
    EXPECT_EQ(e2->value, Value::error(CellError::NA));
    EXPECT_TRUE(book(engine).styles.get(e2->style).font.bold);
    // A cell of the area the report leaves unset is emptied too.
    ASSERT_TRUE(run(engine, "cell.set", R"({"cell":"H1","value":"x"})").ok());
    // The text TRUE works as the flag. One point gives a report four columns wide from G1, so H1
    // takes the heading with the group's default name.
    ASSERT_TRUE(tool(engine, R"({"tool":"rankPercentile","range":"A1:A1","output":"G1","overwrite":"TRUE"})").ok());
    EXPECT_EQ(value_at(engine, 0, 0, 7), Value::text("Column1"));
}

// The report starts at C1, so its fourth column is F and F2 is the first percent cell. The bold
// set there beforehand must survive the number format.
TEST(AnalysisToolPak, PercentCellsKeepTheirStyleButShowPercentages) {
    Engine engine = book_with("[[3],[1],[3]]");
    ASSERT_TRUE(run(engine, "home.bold", R"({"range":"F2"})").ok());
    ASSERT_TRUE(tool(engine, R"({"tool":"rankPercentile","range":"A1:A3","output":"C1"})").ok());
    const Workbook& wb = book(engine);
    const Style& percent = wb.styles.get(wb.sheet(0).cells.get(1, 5)->style);
    EXPECT_EQ(percent.number_format(), "0.00%");
    EXPECT_TRUE(percent.font.bold);
    // For 3, 1, 3 one of the two other values lies below 3, hence 50%; the 1 is listed last, in
    // row 3, with 0%.
    EXPECT_EQ(cell_display_text(wb, 0, 1, 5), "50.00%");
    EXPECT_EQ(cell_display_text(wb, 0, 3, 5), "0.00%");
}

TEST(AnalysisToolPak, OptionReadersAndLabels) {
    // The first heading is a number on purpose: with labels on, 2024 must become the text of a
    // name and not a data point.
    Engine engine = book_with(R"([[2024,"x"],[1,5],[2,6],[3,8]])");
    for (const char* on : {"true", "1", "\"1\"", "\"TRUE\"", "\"True\""}) {
        const CmdResult r = tool(engine, std::string(R"({"tool":"descriptive","range":"A1:B4","output":"D1","overwrite":true,"labels":)") + on + "}");
        ASSERT_TRUE(r.ok()) << on;
        // Each group takes two columns, so the first name is in D1 and the second in F1. The 3 in
        // E15 counts the values left below the label.
        EXPECT_EQ(value_at(engine, 0, 0, 3), Value::text("2024")) << on;
        EXPECT_EQ(value_at(engine, 0, 0, 5), Value::text("x")) << on;
        EXPECT_EQ(value_at(engine, 0, 14, 4), Value::number(3)) << on;
    }
    // Anything not recognised as true counts as off, without an error. The range starts at row 2,
    // so the default name appears.
    for (const char* off : {"\"yes\"", "\"false\"", "0"}) {
        const CmdResult r = tool(engine, std::string(R"({"tool":"descriptive","range":"A2:B4","output":"D1","overwrite":true,"labels":)") + off + "}");
        ASSERT_TRUE(r.ok()) << off;
        EXPECT_EQ(value_at(engine, 0, 0, 3), Value::text("Column1")) << off;
    }
    // Grouping by rows turns A2:B3 into two groups of two values, and the option's capitals do not
    // matter.
    const CmdResult rows = tool(engine, R"({"tool":"descriptive","range":"A2:B3","groupedBy":"ROWS","output":"D1","overwrite":true})");
    ASSERT_TRUE(rows.ok());
    EXPECT_EQ(value_at(engine, 0, 14, 4), Value::number(2));  // two values per row
    EXPECT_EQ(value_at(engine, 0, 2, 4), Value::number(3));   // mean of 1 and 5
    // The level may be text with spaces and a percent sign. With the summary off, its line moves
    // up to row 2 of the report.
    const CmdResult level = tool(engine, R"({"tool":"descriptive","range":"A2:A4","confidence":" 95% ","summary":false,"output":"D1","overwrite":true})");
    ASSERT_TRUE(level.ok());
    EXPECT_EQ(value_at(engine, 0, 2, 3), Value::text("Confidence Level(95.0%)"));
    // A kthLargest that is not a number is dropped without an error, and a confidence of 0.9 is
    // read as 90 percent.
    const CmdResult kth = tool(engine, R"({"tool":"descriptive","range":"A2:A4","kthLargest":"ninety","summary":0,"confidence":0.9,"output":"D1","overwrite":true})");
    ASSERT_TRUE(kth.ok());
    EXPECT_EQ(value_at(engine, 0, 2, 3), Value::text("Confidence Level(90.0%)"));
}

// The message is a std::string because some are built by invalid() when the table is set up; the
// other two point at literals.
struct FailureCase {
    const char* rows;
    const char* args;
    std::string message;
};

TEST(AnalysisToolPak, InputFailuresEndTheCommandWithoutAChange) {
    // Several rows sit right at a limit: interval 6 for five points, confidence 0 and 100, alpha
    // 1, and B1:R5 with 17 columns. The second row shows that a blank `range` is not replaced by a
    // filled `input`.
    const FailureCase cases[] = {
        {kColumn, R"({"tool":"correlation","range":"  "})", invalid("missing `range` (the input range)")},
        {kColumn, R"({"tool":"correlation","range":" ","input":"A1:A5"})", invalid("missing `range` (the input range)")},
        {kColumn, R"({"tool":"correlation","range":"A1:B600000"})", invalid("the input range is too large (1000000 cells at most)")},
        {kColumn, R"({"tool":"descriptive","range":"A1:A600000","groupedBy":"rows"})", invalid("the report is too large")},
        {"[[1,2],[null,3]]", R"({"tool":"correlation","range":"A1:B2"})", "Input range contains non-numeric data."},
        {"[[1,\"a\"],[2,3]]", R"({"tool":"descriptive","range":"A1:B2"})", "Input range contains non-numeric data."},
        {kColumn, R"({"tool":"descriptive","range":"A1:A5","summary":"no"})",
         invalid("choose at least one of summary, confidence, kthLargest or kthSmallest")},
        {kColumn, R"({"tool":"descriptive","range":"A1:A5","confidence":100})",
         invalid("the confidence level must be between 0 and 100")},
        {"[[1,2],[3,4]]", R"({"tool":"movingAverage","range":"A1:B2"})", "Input range must be a single row or column."},
        {kColumn, R"({"tool":"movingAverage","range":"A1:A5","interval":2.5})",
         "The interval must be a whole number from 1 to the number of data points."},
        {kColumn, R"({"tool":"movingAverage","range":"A1:A5","interval":0})",
         "The interval must be a whole number from 1 to the number of data points."},
        {kColumn, R"({"tool":"movingAverage","range":"A1:A5","interval":6})",
         "The interval must be a whole number from 1 to the number of data points."},
        {kColumn, R"({"tool":"exponentialSmoothing","range":"A1:A5","damping":1.5})",
         "The damping factor must be between 0 and 1."},
        {kColumn, R"({"tool":"fTest","range1":"A1:A5","range2":"A1:A1"})", "Each input range needs at least two numbers."},
        {kColumn, R"({"tool":"fTest","range1":"A1:A5","range2":"A1:A3","alpha":1})", invalid("alpha must be between 0 and 1")},
        {"[[1,2],[null,3],[4,5]]", R"({"tool":"tTestPaired","range1":"A1:A3","range2":"B1:B3"})",
         "Input range contains non-numeric data."},
        {kColumn, R"({"tool":"tTestEqual","range1":"A1:A5"})", invalid("missing `range2` (the input range)")},
        {kColumn, R"({"tool":"anovaSingle","range":"A1:A5"})", "Anova needs at least two groups, each with at least one number."},
        {"[[1,null],[2,null]]", R"({"tool":"anovaSingle","range":"A1:B2"})", "Anova needs at least two groups, each with at least one number."},
        {kColumn, R"({"tool":"histogram","range":"A1:A5","bins":"C1:C3"})", "The bin range holds no numbers."},
        {"[[1,2],[2,3],[3,5],[4,4]]", R"({"tool":"regression","inputY":"A1:B4","inputX":"B1:B4"})",
         "Input Y range must be a single column."},
        {"[[1,2],[2,3],[3,5],[4,4]]", R"({"tool":"regression","inputY":"A1:A4","inputX":"B1:B3"})",
         "Input Y range and input X range must have the same number of rows."},
        {kColumn, R"({"tool":"regression","inputY":"A1:A5","inputX":"B1:R5"})", "Input X range must have 16 columns or fewer."},
        {"[[1,2],[2,null],[3,5],[4,4]]", R"({"tool":"regression","inputY":"A1:A4","inputX":"B1:B4"})",
         "Input range contains non-numeric data."},
        {"[[1,2],[2,3],[3,5],[4,4]]", R"({"tool":"regression","inputY":"A1:A4"})", invalid("missing `inputX` (the input range)")},
        {"[[1,2],[2,3],[3,5],[4,4]]", R"({"tool":"regression","inputY":"A1:A4","inputX":"B1:B4","confidence":0})",
         invalid("the confidence level must be between 0 and 100")},
    };
    for (const FailureCase& c : cases) {
        Engine engine = book_with(c.rows);
        const std::string before = cmdtest::saved_text(engine);
        EXPECT_EQ(error_text(tool(engine, c.args)), c.message) << c.args;
        // Comparing the whole saved text shows that a refused command left nothing behind, not
        // even an empty sheet.
        EXPECT_EQ(cmdtest::saved_text(engine), before) << c.args;
    }
}

// The two columns have their blanks in different rows. This test drops each column's blanks on its
// own, unlike the paired one, which refuses them.
TEST(AnalysisToolPak, SkippedBlanksAndNamedSeries) {
    Engine engine = book_with(R"([["Sales","Cost"],[1,2],[null,3],[4,5],[6,null]])");
    const CmdResult r = tool(engine, R"({"tool":"tTestEqual","range1":"A1:A5","range2":"B1:B5","labels":true,"hypothesizedDifference":"2%"})");
    ASSERT_TRUE(r.ok()) << error_text(r);
    const std::uint32_t s = book(engine).active_sheet;
    EXPECT_EQ(value_at(engine, s, 2, 1), Value::text("Sales"));
    EXPECT_EQ(value_at(engine, s, 2, 2), Value::text("Cost"));
    // The three numbers of Sales are 1, 4 and 6; neither the label nor the blank is counted.
    EXPECT_EQ(value_at(engine, s, 5, 1), Value::number(3));
    EXPECT_EQ(value_at(engine, s, 7, 1), Value::number(2));
    // The range needs its sheet name, as the active sheet is now the one with the previous report.
    const CmdResult ranks = tool(engine, R"({"tool":"rankPercentile","range":"Sheet1!A1:A5","labels":true})");
    ASSERT_TRUE(ranks.ok());
    const std::uint32_t t = book(engine).active_sheet;
    EXPECT_EQ(value_at(engine, t, 0, 1), Value::text("Sales"));
    EXPECT_EQ(value_at(engine, t, 1, 0), Value::number(4));  // 6 is the fourth cell below the label
    // The smallest value comes last of the three, and it is the first cell below the label.
    EXPECT_EQ(value_at(engine, t, 3, 0), Value::number(1));
}

TEST(AnalysisToolPak, RegressionNamesAndWholeColumns) {
    Engine engine = book_with(R"([["Sales","Ads"],[3,1],[5,2],[4,3],[8,4],[9,5]])");
    // Whole columns are cut down to the filled part: the label and the empty cells below row 6
    // must not count as observations.
    const CmdResult r = tool(engine, R"({"tool":"regression","inputY":"A:A","inputX":"B:B","labels":true,"residuals":true,"normalProbability":true})");
    ASSERT_TRUE(r.ok()) << error_text(r);
    const std::uint32_t s = book(engine).active_sheet;
    EXPECT_EQ(value_at(engine, s, 7, 1), Value::number(5));  // Observations
    EXPECT_EQ(value_at(engine, s, 17, 0), Value::text("Ads"));
    // Headings are built from the labels, so the Y name appears after "Predicted" here and alone
    // over the sorted values in column 5.
    EXPECT_EQ(value_at(engine, s, 23, 1), Value::text("Predicted Sales"));
    EXPECT_EQ(value_at(engine, s, 23, 5), Value::text("Sales"));
}

}  // namespace
}  // namespace kg::sheet
