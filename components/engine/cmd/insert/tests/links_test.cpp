// Hyperlinks and symbols: link cells and their style, which targets stay
// inside the workbook, following links (only http, https and mailto leave
// the workbook, and only as a request to the interface), and symbols
// appended to the active cell.
#include <gtest/gtest.h>

#include "components/engine/cmd/insert/links/link_targets.h"
#include "components/engine/tests/command_test_support.h"
#include "components/model/workbook/sheet_access.h"

namespace kg::sheet::links_test {
namespace {

using cmdtest::engine_with;
using cmdtest::error_text;
using cmdtest::saved_text;

CmdResult run(Engine& engine, std::string_view id, const std::string& args = "{}") { return cmdtest::run(engine, id, args); }
const Sheet& first_sheet(const Engine& engine) { return engine.active_document()->workbook->sheet(0); }

// Sheet1 (A1 holds 42, B1 the formula =A1*2) and Sheet2; the name Rates and the table Sales.
Workbook link_book() {
    // The name points at Sheet1, while the table sits on Sheet2. The target checks below start
    // from Sheet1, so finding `Sales` shows that table names are looked up across the whole
    // workbook.
    Workbook wb = new_workbook();
    Sheet& s = *wb.sheet_mut(0);
    s.cells.set(0, 0, Cell{Value::number(42), nullptr, 0});
    s.cells.set(0, 1, cell_from_formula(parse_formula_input("=A1*2")));
    wb.push_sheet(new_sheet("Sheet2"));
    DefinedName name;
    name.name = "Rates";
    name.formula = "Sheet1!$A$1";
    wb.names.push_back(name);
    Table table;
    table.id = 1;
    table.name = "Sales";
    table.range = *parse_range_ref("D1:E3");
    wb.sheet_mut(1)->tables.push_back(table);
    return wb;
}

// Reads the effective style of the cell and asks for both the theme color and the single
// underline; either one alone does not count as the link look.
bool looks_like_link(const Engine& engine, CellRef cell) {
    const Workbook& wb = *engine.active_document()->workbook;
    const Font& font = wb.styles.get(effective_style_id(wb.sheet(0), cell.row, cell.col)).font;
    return font.color == Color::from_theme(10, 0) && font.underline == Underline::Single;
}

TEST(LinkTargets, InsideOrOutsideTheWorkbook) {
    const Workbook wb = link_book();
    struct Case {
        const char* target;
        bool external;
    };
    // Outer blanks and a leading `#` do not matter, and names match without regard to case.
    // `Nowhere!A1` counts as inside although there is no such sheet, because its form is a sheet
    // and a cell. `Sheet2!nowhere` does not have that form, since its second part is no reference.
    // An empty sheet name, a colon in the sheet name, or an empty target also makes it external.
    const Case cases[] = {
        {"Sheet2!A1", false},       {"#Sheet2!A1", false},   {"B5", false},          {"  B5  ", false},
        {"rates", false},           {"SALES", false},        {"Nowhere!A1", false},  {"'My Sheet'!C3", false},
        {"https://example.com", true}, {"mailto:a@b.org", true}, {"Book.xlsx", true}, {"[Book.xlsx]Sheet1!A1", true},
        {"!A1", true},              {"a:b!A1", true},        {"Sheet2!nowhere", true}, {"", true},
    };
    for (const Case& c : cases) EXPECT_EQ(link_target_is_external(wb, 0, c.target), c.external) << c.target;
}

TEST(InsertLink, WritesTheTargetOrKeepsTheValueAndStylesTheCell) {
    Engine engine = engine_with(link_book());
    // The three inserts cover the three ways a cell can be filled: C1 is empty and receives the
    // target as its text, A1 holds 42 and keeps it, and B1 is given a `text`, which overrides what
    // was there.
    ASSERT_TRUE(run(engine, "insert.link", R"({"cell": "C1", "target": "Sheet2!B3"})").ok());
    ASSERT_TRUE(run(engine, "insert.link", R"({"cell": "A1", "target": " https://example.com ", "tooltip": "Home"})").ok());
    ASSERT_TRUE(run(engine, "insert.link", R"({"cell": "B1", "target": "Book.xlsx", "text": "Book"})").ok());
    const Sheet& s = first_sheet(engine);
    EXPECT_EQ(cell_value_at(s, 0, 2).as_text(), "Sheet2!B3");
    // `at` throws if the cell has no link, so a missing link fails the test here too.
    EXPECT_FALSE(s.hyperlinks.at(CellRef{0, 2}).external);
    EXPECT_EQ(cell_value_at(s, 0, 0).as_number(), 42);  // the value stays, only the look changes
    const Hyperlink& web = s.hyperlinks.at(CellRef{0, 0});
    EXPECT_EQ(web.target, " https://example.com ");  // kept as given, classified trimmed
    EXPECT_TRUE(web.external);
    EXPECT_EQ(web.tooltip, "Home");
    EXPECT_EQ(cell_value_at(s, 0, 1).as_text(), "Book");  // the text replaces the formula
    EXPECT_EQ(s.cells.get(0, 1)->formula, nullptr);
    for (std::uint32_t c = 0; c < 3; ++c) EXPECT_TRUE(looks_like_link(engine, {0, c})) << c;
    EXPECT_TRUE(engine.ui_requests.empty());  // inserting never opens anything

    ASSERT_TRUE(run(engine, "insert.link", R"({"cell": "A1", "remove": true})").ok());
    // The sheet is fetched again after the removal instead of reusing `s`, which was taken before
    // that command.
    EXPECT_EQ(first_sheet(engine).hyperlinks.count(CellRef{0, 0}), 0u);
    EXPECT_TRUE(looks_like_link(engine, {0, 0}));  // the text keeps its link look
}

TEST(InsertLink, WithoutTargetAsksTheInterfaceAndRemovingNothingChangesNothing) {
    Engine engine = engine_with(link_book());
    // The saved form taken here is compared once, after both commands, so neither opening the
    // dialog nor removing an absent link may change the document.
    const std::string before = saved_text(engine);
    ASSERT_TRUE(run(engine, "insert.link").ok());
    ASSERT_EQ(engine.ui_requests.size(), 1u);
    EXPECT_EQ(engine.ui_requests[0].kind, UiRequest::Kind::Dialog);
    EXPECT_EQ(engine.ui_requests[0].text, "insertLink");
    // The request carries an empty object, not null, when the command was given no arguments.
    EXPECT_EQ(engine.ui_requests[0].payload, kg::Json::object());
    ASSERT_TRUE(run(engine, "insert.link", R"({"cell": "F9", "remove": true})").ok());
    EXPECT_EQ(saved_text(engine), before);
}

TEST(LinkOpen, OnlyWebAndMailAddressesLeaveTheWorkbook) {
    struct Case {
        const char* args;
        const char* result;  // the result's JSON text, or the error
    };
    // The scheme is compared without regard to case, while the address is passed on as written,
    // less its outer blanks. `url` and `target` are interchangeable. A bare `mailto:` is refused
    // like a foreign scheme. `C:\` is read as a scheme named `c:`. U+0085 shows that control
    // characters above the ASCII range count as well. Text with no scheme is tried as a place in
    // the workbook, and `Book.xlsx` is none.
    const Case cases[] = {
        {R"({"url": "HTTPS://Example.com/a"})", R"({"opened":"HTTPS://Example.com/a"})"},
        {R"({"url": "  mailto:a@b.org "})", R"({"opened":"mailto:a@b.org"})"},
        {R"({"target": "http://x.org"})", R"({"opened":"http://x.org"})"},
        {R"({"url": "ftp://files.org"})", "Links of type \"ftp:\" aren't opened. Only http, https and mailto links are allowed."},
        {R"({"url": "mailto:"})", "Links of type \"mailto:\" aren't opened. Only http, https and mailto links are allowed."},
        {R"({"url": "file:///etc/passwd"})", "Links of type \"file:\" aren't opened. Only http, https and mailto links are allowed."},
        {R"x({"url": "javascript:alert(1)"})x", "Links of type \"javascript:\" aren't opened. Only http, https and mailto links are allowed."},
        {R"({"url": "C:\\Windows\\calc.exe"})", "Links of type \"c:\" aren't opened. Only http, https and mailto links are allowed."},
        {R"({"url": "//server/share"})", "Links to network locations aren't opened."},
        {R"({"url": "\\\\server\\share"})", "Links to network locations aren't opened."},
        {R"({"url": "https://x.org/\u0007"})", "The link contains control characters."},
        {R"({"url": "https://x.org/\u0085a"})", "The link contains control characters."},
        {R"({"url": "Book.xlsx"})", "Reference isn't valid."},
        {R"({"cell": "D4"})", "There's no hyperlink in this cell."},
    };
    for (const Case& c : cases) {
        // A new engine per case starts with no requests, so the count below belongs to this
        // command alone.
        Engine engine = engine_with(link_book());
        CmdResult r = run(engine, "link.open", c.args);
        EXPECT_EQ(r.ok() ? r->dump() : error_text(r), c.result) << c.args;
        // Nothing is ever opened here: at most one request for the interface to ask about.
        for (const UiRequest& request : engine.ui_requests) EXPECT_EQ(request.kind, UiRequest::Kind::OpenLink);
        EXPECT_EQ(engine.ui_requests.size(), r.ok() ? 1u : 0u) << c.args;
        if (r.ok()) {
            // What the command reports as opened and what the interface is asked about must be the
            // same text, or the user would confirm a different address from the one returned.
            EXPECT_EQ(engine.ui_requests[0].text, (*r)["opened"]);
        }
    }
}

TEST(LinkOpen, PlacesInTheWorkbookAreSelected) {
    Engine engine = engine_with(link_book());
    // More than one leading `#` is dropped. Following the link changes both the active sheet and
    // the active cell; C5 is row 4, column 2 counted from zero.
    ASSERT_TRUE(run(engine, "link.open", R"({"url": "##Sheet2!C5"})").ok());
    EXPECT_EQ(engine.active_document()->workbook->active_sheet, 1u);
    EXPECT_EQ(engine.active_document()->selection.active_cell, (CellRef{4, 2}));
    // Back to the first sheet, because `A2` and `B7` name no sheet and are taken on the active
    // one. Otherwise the link would be written to Sheet2.
    ASSERT_TRUE(run(engine, "sheet.activate", R"({"sheet": 0})").ok());
    ASSERT_TRUE(run(engine, "insert.link", R"({"cell": "A2", "target": "B7"})").ok());
    ASSERT_TRUE(run(engine, "link.open", R"({"cell": "A2"})").ok());
    EXPECT_EQ(engine.active_document()->selection.active_cell, (CellRef{6, 1}));
    EXPECT_TRUE(engine.ui_requests.empty());
}

// Following a link to a place is one step the user took: the log holds
// its own line and no go-to beside it, so a replay of the log (or a
// recording of it) goes there once, as the user did.
TEST(LinkOpen, APlaceFollowedIsOneLogLineThatReplaysTheSame) {
    Engine engine = engine_with(link_book());
    // Positions in the log are counted from here, so the test does not depend on the log being
    // empty at the start.
    const std::size_t before = engine.command_log.size();
    ASSERT_TRUE(run(engine, "automate.recordActions").ok());
    ASSERT_TRUE(run(engine, "link.open", R"({"url": "#Sheet2!C5"})").ok());
    EXPECT_FALSE(run(engine, "link.open", R"({"url": "Book.xlsx"})").ok());  // refused by the go-to: no line
    // Two lines were added, for starting the recording and for the link that worked. A separate
    // go-to line, or one for the refused link, would make it three.
    ASSERT_EQ(engine.command_log.size(), before + 2);
    const CommandLogEntry& line = engine.command_log.back();
    EXPECT_EQ(line.id, "link.open");
    EXPECT_EQ(line.args, kg::Json::parse(R"({"url": "#Sheet2!C5"})"));
    // Giving a name ends the recording. The one step is the followed link: neither the start of
    // the recording nor the refused attempt is counted.
    EXPECT_EQ(*run(engine, "automate.recordActions", R"({"name": "Follow"})"),
              kg::Json::parse(R"({"recording": false, "saved": "Follow", "steps": 1})"));

    Engine replayed = engine_with(link_book());
    // Replays exactly the two logged lines, in order, on a new copy of the same book, so that the
    // logged arguments alone must lead to the same sheet and cell.
    for (std::size_t i = before; i < before + 2; ++i)
        ASSERT_TRUE(run(replayed, engine.command_log[i].id, engine.command_log[i].args.dump()).ok());
    EXPECT_EQ(replayed.active_document()->workbook->active_sheet, 1u);
    EXPECT_EQ(replayed.active_document()->selection.active_cell, (CellRef{4, 2}));
    EXPECT_EQ(replayed.command_log.back().id, "link.open");
}

TEST(InsertSymbol, AppendsToTheActiveCell) {
    Workbook wb = new_workbook();
    wb.sheet_mut(0)->cells.set(0, 0, Cell{Value::text("Price"), nullptr, 0});
    // A formula cell shows whether the symbol is added to what was entered or to the result:
    // adding to the displayed 2 would give 20, not 11.
    wb.sheet_mut(0)->cells.set(1, 0, cell_from_formula(parse_formula_input("=1+1")));
    Engine engine = engine_with(std::move(wb));
    ASSERT_TRUE(run(engine, "insert.symbol", R"({"char": "€"})").ok());
    EXPECT_EQ(cmdtest::value_at(engine, 0, 0, 0).as_text(), "Price€");
    ASSERT_TRUE(run(engine, "insert.symbol").ok());  // no char: the cell's own text entered again
    EXPECT_EQ(cmdtest::value_at(engine, 0, 0, 0).as_text(), "Price€");
    ASSERT_TRUE(run(engine, "selection.set", R"({"range": "A2"})").ok());
    ASSERT_TRUE(run(engine, "insert.symbol", R"({"char": "0"})").ok());  // =1+1 becomes =1+10
    EXPECT_EQ(cmdtest::value_at(engine, 0, 1, 0).as_number(), 11);
}

}  // namespace
}  // namespace kg::sheet::links_test
