/*
 * Builds three demonstration workbooks (sales, budget, grades) by replaying lists of engine
 * commands instead of filling cells directly. Each script function returns ordered steps, and
 * run_sample_command passes them one at a time to execute_command, which edits the engine's active
 * document. Order matters, because later steps refer to cells, tables and selections made by
 * earlier ones. Sales also needs a direct edit of the document between two steps, for its pie
 * chart. build_sample_workbook runs a script in a temporary engine and hands out a copy of the
 * result, while the build_*_sample functions work on an engine the caller supplies.
 */
#include "components/engine/cmd/file/sample_workbooks.h"

#include "components/engine/lib/engine.h"
#include "components/engine/lib/execute.h"
#include "components/model/workbook/charts.h"

namespace kg::sheet {
namespace {

// The step after which the sales script gives its pie chart one series.
constexpr std::string_view kPieChartStep = "Share of Annual Total";

// Takes the arguments as JSON text. Text that does not parse becomes an empty object and raises no
// error here, so the step still runs, but without its arguments.
SampleStep sample_step(std::string id, const char* json_args) {
    auto parsed = kg::parse_json(json_args);
    return SampleStep{std::move(id), parsed.ok() ? std::move(*parsed) : kg::Json::object()};
}

// For arguments built in code, where a loop puts row numbers or column names into them.
SampleStep sample_step(std::string id, kg::Json args) { return SampleStep{std::move(id), std::move(args)}; }

kg::Json sample_cell_input(const std::string& cell, const std::string& input) { return kg::Json{{"cell", cell}, {"input", input}}; }

// Lays out headers in row 4, six regions in rows 5 to 10, the table's total row in 11 and a
// summary block in rows 14 to 17. These addresses are repeated as literals in formulas, formats,
// charts and set_sample_pie_series, so adding a region means changing them all.
std::vector<SampleStep> sales_script() {
    std::vector<SampleStep> s;
    s.push_back(sample_step("range.setValues", R"({"range":"B4","values":[
        ["Region","Q1","Q2","Q3","Q4","Total","Growth","Trend"],
        ["North",48200,51340,56010,61870],
        ["South",39150,37980,42400,45120],
        ["East",55300,58910,57230,63480],
        ["West",61020,64400,70150,76390],
        ["Central",28740,31260,33980,36510],
        ["Online",72410,81630,95220,112840]]})"));
    s.push_back(sample_step("range.setValues", R"({"range":"B2","values":[["Quarterly Sales Dashboard"]]})"));
    s.push_back(sample_step("home.cellStyle", R"({"range":"B2","name":"Title"})"));
    // An ordinary literal, not a raw one, because the middle dot is written as UTF-8 byte escapes.
    // The space after \xB7 ends the escape; a hex digit there would be read as part of it.
    s.push_back(sample_step("range.setValues", "{\"range\":\"B3\",\"values\":[[\"Fiscal year 2026 \xC2\xB7 all figures in USD\"]]}"));
    s.push_back(sample_step("home.cellStyle", R"({"range":"B3","name":"Explanatory Text"})"));
    // The value rows above stop at Q4, so this fills columns G to I. For row 5, G5 sums C5:F5 to
    // 217420, and H5 is 61870 / 48200 - 1, about 28.4 %.
    for (int i = 5; i <= 10; ++i) {
        const std::string n = std::to_string(i);
        s.push_back(sample_step("cell.set", sample_cell_input("G" + n, "=SUM(C" + n + ":F" + n + ")")));
        s.push_back(sample_step("cell.set", sample_cell_input("H" + n, "=F" + n + "/C" + n + "-1")));
        s.push_back(sample_step("insert.sparkline",
                         kg::Json{{"range", "C" + n + ":F" + n}, {"location", "I" + n}, {"type", "line"}, {"markers", true}}));
    }
    s.push_back(sample_step("insert.table", R"({"range":"B4:I10","style":"TableStyleMedium2","name":"Sales"})"));
    s.push_back(sample_step("table.totalRow", R"({"table":"Sales","on":true})"));
    // The names must match the header texts in row 4, since the total row is addressed by column
    // name.
    for (const char* column : {"Q1", "Q2", "Q3", "Q4", "Total"})
        s.push_back(sample_step("table.totalFunction", kg::Json{{"table", "Sales"}, {"column", column}, {"function", "sum"}}));
    s.push_back(sample_step("table.totalFunction", R"({"table":"Sales","column":"Growth","function":"average"})"));
    // Trend holds sparklines and no numbers, so it gets no total.
    s.push_back(sample_step("table.totalFunction", R"({"table":"Sales","column":"Trend","function":"none"})"));
    // The backslashes belong to the JSON, so the format code that arrives is "$"#,##0 with the
    // dollar sign as a quoted literal. The range runs to row 11 to include the total row.
    s.push_back(sample_step("home.numberFormat", R"({"range":"C5:G11","code":"\"$\"#,##0"})"));
    s.push_back(sample_step("home.numberFormat", R"({"range":"H5:H11","code":"0.0%"})"));
    s.push_back(sample_step("home.conditionalFormat", R"({"range":"G5:G10","rule":{"type":"dataBar","color":"#5B9BD5"}})"));
    s.push_back(sample_step("home.conditionalFormat", R"({"range":"H5:H10","rule":{"type":"iconSet","set":"3Arrows"}})"));
    s.push_back(sample_step("home.columnWidth", R"({"cols":"A:A","width":20})"));
    s.push_back(sample_step("home.columnWidth", R"({"cols":"B:B","width":132})"));
    s.push_back(sample_step("home.columnWidth", R"({"cols":"C:G","width":84})"));
    s.push_back(sample_step("home.columnWidth", R"({"cols":"H:I","width":76})"));
    // The column chart step that follows passes no range, so the selection has to come first. It
    // covers the regions and four quarters, leaving out the Total, Growth and Trend columns and
    // the total row.
    s.push_back(sample_step("selection.set", R"({"range":"B4:F10"})"));
    s.push_back(sample_step("insert.chart", R"({"type":"column","title":"Revenue by Region","at":"K3","width":460,"height":270})"));
    s.push_back(sample_step("selection.set", R"({"range":"B4:B10"})"));
    // The title must stay equal to kPieChartStep: build_sales_sample recognises this step by it
    // and then replaces the chart's series.
    s.push_back(sample_step("insert.chart", R"({"range":"B4:B10","type":"pie","title":"Share of Annual Total","at":"K19","width":460,"height":260})"));
    s.push_back(sample_step("range.setValues", R"({"range":"B14","values":[["Best region"],["Average quarter"],["Online share"],["Year-over-year"]]})"));
    // Sales[...] refers to the table by name, so this must come after insert.table. The largest
    // total is 362100 in row 10, which makes the answer Online.
    s.push_back(sample_step("cell.set", sample_cell_input("C14", "=INDEX(Sales[Region],MATCH(MAX(Sales[Total]),Sales[Total],0))")));
    s.push_back(sample_step("cell.set", sample_cell_input("C15", "=AVERAGE(C5:F10)")));
    // G10 is the Online row by position. 362100 / 1381540 shows as 26.2 %.
    s.push_back(sample_step("cell.set", sample_cell_input("C16", "=G10/SUM(G5:G10)")));
    s.push_back(sample_step("cell.set", sample_cell_input("C17", "=SUM(F5:F10)/SUM(C5:C10)-1")));
    s.push_back(sample_step("home.numberFormat", R"({"range":"C15","code":"\"$\"#,##0"})"));
    s.push_back(sample_step("home.numberFormat", R"({"range":"C16:C17","code":"0.0%"})"));
    s.push_back(sample_step("home.bold", R"({"range":"B14:B17","on":true})"));
    s.push_back(sample_step("home.borders", R"({"range":"B14:C17","preset":"outside"})"));
    s.push_back(sample_step("home.fillColor", R"({"range":"B14:C17","color":"#F2F7FC"})"));
    s.push_back(sample_step("review.newNote", R"({"cell":"H4","text":"Q4 vs Q1 growth for each region."})"));
    s.push_back(sample_step("selection.set", R"({"cell":"B2"})"));
    return s;
}

// Ten categories fill rows 5 to 14 and row 15 holds the totals. Formulas, formats and the chart
// range repeat these bounds.
std::vector<SampleStep> budget_script() {
    std::vector<SampleStep> s;
    s.push_back(sample_step("range.setValues", "{\"range\":\"B2\",\"values\":[[\"Monthly Budget \xE2\x80\x94 October 2026\"]]}"));
    s.push_back(sample_step("home.cellStyle", R"({"range":"B2","name":"Title"})"));
    s.push_back(sample_step("range.setValues", R"({"range":"B4","values":[
        ["Category","Budget","Actual","Difference","% Used"],
        ["Rent",1850,1850],
        ["Groceries",620,684.35],
        ["Utilities",240,212.8],
        ["Transport",180,203.5],
        ["Internet & phone",95,95],
        ["Insurance",210,210],
        ["Dining out",200,265.9],
        ["Entertainment",120,88.25],
        ["Savings",600,600],
        ["Art supplies",150,172.4]]})"));
    for (int i = 5; i <= 14; ++i) {
        const std::string n = std::to_string(i);
        // Budget minus actual, so overspending is negative and meets the "less than 0" rule set on
        // E5:E14 below. Groceries gives 620 - 684.35 = -64.35, and its used share in F is about
        // 110 %.
        s.push_back(sample_step("cell.set", sample_cell_input("E" + n, "=C" + n + "-D" + n)));
        s.push_back(sample_step("cell.set", sample_cell_input("F" + n, "=D" + n + "/C" + n)));
    }
    s.push_back(sample_step("range.setValues", R"({"range":"B15","values":[["Total"]]})"));
    // The loop variable is a std::string so that + joins text; two plain literals could not be
    // added. For "C" it writes =SUM(C5:C14) into C15.
    for (const std::string col : {"C", "D", "E"}) s.push_back(sample_step("cell.set", sample_cell_input(col + "15", "=SUM(" + col + "5:" + col + "14)")));
    // The overall share is the ratio of the totals, 4382.2 / 4265 or about 103 %, not an average
    // of the shares above it.
    s.push_back(sample_step("cell.set", sample_cell_input("F15", "=D15/C15")));
    s.push_back(sample_step("home.cellStyle", R"({"range":"B4:F4","name":"Heading 3"})"));
    s.push_back(sample_step("home.cellStyle", R"({"range":"B15:F15","name":"Total"})"));
    s.push_back(sample_step("home.numberFormat", R"({"range":"C5:E15","format":"Accounting"})"));
    s.push_back(sample_step("home.numberFormat", R"({"range":"F5:F15","code":"0%"})"));
    s.push_back(sample_step("home.conditionalFormat", R"({"range":"E5:E14","rule":{"type":"cellIs","operator":"less","value":0,"preset":"lightRedFillDarkRedText"}})"));
    s.push_back(sample_step("home.conditionalFormat", R"({"range":"F5:F14","rule":{"type":"colorScale","colors":["#63BE7B","#FFEB84","#F8696B"]}})"));
    s.push_back(sample_step("home.columnWidth", R"({"cols":"B:B","width":130})"));
    s.push_back(sample_step("home.columnWidth", R"({"cols":"C:E","width":90})"));
    s.push_back(sample_step("selection.set", R"({"range":"B4:D14"})"));
    s.push_back(sample_step("insert.chart", R"({"type":"bar","title":"Budget vs Actual","at":"H3","width":440,"height":300})"));
    s.push_back(sample_step("view.freezePanes", R"({"cell":"A5"})"));
    s.push_back(sample_step("selection.set", R"({"cell":"B2"})"));
    return s;
}

// The header is in row 1 and eight students fill rows 2 to 9, bounds that the formulas, table and
// formats repeat.
std::vector<SampleStep> grades_script() {
    std::vector<SampleStep> s;
    s.push_back(sample_step("range.setValues", R"({"range":"A1","values":[
        ["Student","Essay","Midterm","Project","Final","Average","Grade"],
        ["Zavir Roduro",92,88,95,91],
        ["Virev Rador",78,82,74,80],
        ["Zera Duz",85,91,89,94],
        ["Ziva Rerodura",67,72,80,70],
        ["Dodu Vururu",98,95,97,99],
        ["Zezaz Voduva",74,69,71,77],
        ["Vozev Dozaze",88,84,90,86],
        ["Vuzu Zuriro",59,64,70,62]]})"));
    for (int i = 2; i <= 9; ++i) {
        const std::string n = std::to_string(i);
        s.push_back(sample_step("cell.set", sample_cell_input("F" + n, "=AVERAGE(B" + n + ":E" + n + ")")));
        // IFS takes the first true condition, so the limits must run downwards, and the closing
        // TRUE catches everything below 60. Row 2 averages 91.5 and gets A; row 9 averages 63.75
        // and gets D. The unrounded average is compared, so 89.96 would display as 90.0 yet earn a
        // B.
        s.push_back(sample_step("cell.set", sample_cell_input("G" + n, "=IFS(F" + n + ">=90,\"A\",F" + n + ">=80,\"B\",F" + n +
                                                          ">=70,\"C\",F" + n + ">=60,\"D\",TRUE,\"F\")")));
    }
    s.push_back(sample_step("home.numberFormat", R"({"range":"F2:F9","code":"0.0"})"));
    s.push_back(sample_step("insert.table", R"({"range":"A1:G9","style":"TableStyleLight9","name":"Grades"})"));
    s.push_back(sample_step("home.columnWidth", R"({"cols":"A:A","width":120})"));
    s.push_back(sample_step("home.conditionalFormat", R"({"range":"G2:G9","rule":{"type":"cellIs","operator":"equal","value":"A","preset":"greenFillDarkGreenText"}})"));
    s.push_back(sample_step("home.conditionalFormat", R"({"range":"F2:F9","rule":{"type":"dataBar","color":"#63BE7B"}})"));
    return s;
}

// Also decides which names exist: matching is exact and case-sensitive, and an empty result makes
// build_sample_workbook stop before it creates an engine.
std::optional<std::string> sample_sheet_name(std::string_view name) {
    if (name == "budget") return "Budget";
    if (name == "sales") return "Sales";
    if (name == "grades") return "Grades";
    return std::nullopt;
}

// The pie chart's series as the dashboard wants it, whatever insert.chart
// derived from the text-only range; no command can express this.
void set_sample_pie_series(OpenWorkbook& document) {
    // The edit goes to a copy that is swapped in at the end, so other holders of the old workbook
    // pointer do not see it change. If there is no sheet or chart, the copy is dropped and the
    // document stays as it was.
    auto copy = std::make_shared<Workbook>(*document.workbook);
    Sheet* sheet = copy->sheet_mut(0);
    if (sheet == nullptr || sheet->charts.empty()) return;
    Series series;
    // These references need the sheet to be called Sales. The values end at row 10 so that the
    // grand total in row 11 does not become a slice.
    series.name = "Sales!$G$4";
    series.categories = "Sales!$B$5:$B$10";
    series.values = "Sales!$G$5:$G$10";
    // Takes the last chart in the list, so this has to run before another chart is added.
    sheet->charts.back().series = {std::move(series)};
    // Must be compared before the pointer is replaced. If the saved state was this very workbook,
    // it moves along to the copy; otherwise it is left alone.
    const bool was_saved = document.saved == document.workbook;
    document.workbook = std::move(copy);
    if (was_saved) document.saved = document.workbook;
}

}  // namespace

std::string sample_title(std::string_view name) {
    if (name == "budget") return "Household Budget";
    if (name == "sales") return "Quarterly Sales Dashboard";
    if (name == "grades") return "Gradebook";
    return "Sample";
}

// Failures are returned and, when a list is given, described there; a null `warnings` drops the
// text.
bool run_sample_command(Engine& engine, const SampleStep& step, std::vector<std::string>* warnings) {
    const CmdResult result = execute_command(engine, step.id, step.args);
    if (result.ok()) return true;
    if (warnings != nullptr) warnings->push_back("sample: " + step.id + " failed: " + result.error().text());
    return false;
}

namespace {

// Every step runs, also after a failure; true when all succeeded.
bool run_sample_steps(Engine& engine, const std::vector<SampleStep>& steps, std::vector<std::string>* warnings) {
    bool all_ran = true;
    // The call stands left of && on purpose: with all_ran first, one failure would short-circuit
    // the remaining steps.
    for (const SampleStep& s : steps) all_ran = run_sample_command(engine, s, warnings) && all_ran;
    return all_ran;
}

}  // namespace

bool build_sales_sample(Engine& engine, std::vector<std::string>* warnings) {
    bool all_ran = true;
    for (const SampleStep& s : sales_script()) {
        all_ran = run_sample_command(engine, s, warnings) && all_ran;
        const bool pie_step = s.id == "insert.chart" && s.args.value("title", std::string()) == kPieChartStep;
        if (pie_step && engine.active_document() != nullptr) set_sample_pie_series(*engine.active_document());
    }
    return all_ran;
}

bool build_budget_sample(Engine& engine, std::vector<std::string>* warnings) {
    return run_sample_steps(engine, budget_script(), warnings);
}

bool build_grades_sample(Engine& engine, std::vector<std::string>* warnings) {
    return run_sample_steps(engine, grades_script(), warnings);
}

// Returns nothing for an unknown name or if even one step failed, although the remaining steps
// still run and add their warnings.
std::optional<Workbook> build_sample_workbook(std::span<const CommandSpec> commands, std::string_view name,
                                              std::vector<std::string>* warnings) {
    const std::optional<std::string> sheet_name = sample_sheet_name(name);
    if (!sheet_name) return std::nullopt;
    Workbook fresh = new_workbook();
    // Named before the script runs, because the sales pie's references contain the sheet name.
    fresh.sheet_mut(0)->name = *sheet_name;
    Engine engine(commands);
    engine.push_workbook(OpenWorkbook(std::move(fresh), std::nullopt, sample_title(name)));
    // The name was checked above, so the last branch can only mean grades.
    const bool all_ran = name == "sales"    ? build_sales_sample(engine, warnings)
                         : name == "budget" ? build_budget_sample(engine, warnings)
                                            : build_grades_sample(engine, warnings);
    if (!all_ran || engine.active_document() == nullptr) return std::nullopt;
    // Copied out because the local engine and its document end with this function.
    Workbook out = *engine.active_document()->workbook;
    // Row 0, column 0 is A1, whatever cell the script selected last.
    if (Sheet* first = out.sheet_mut(0)) first->view_active = CellRef{0, 0};
    return out;
}

}  // namespace kg::sheet
