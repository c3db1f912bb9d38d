// Copy, cut, paste, paste special and the format painter, run through
// execute_command.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>
#include <string>

#include "components/engine/cmd/support/cells/validation_cells.h"
#include "components/engine/io/xlsx/xlsx_workbook.h"
#include "components/engine/tests/command_test_support.h"
#include "components/model/workbook/range_cover.h"
#include "components/model/workbook/validations_cond_formats.h"

namespace kg::sheet {
namespace {

using cmdtest::engine_with;
using cmdtest::engine_with_new_book;
using cmdtest::error_text;
using cmdtest::run;
using cmdtest::saved_text;
using cmdtest::value_at;

std::string input_at(const Engine& engine, std::uint32_t sheet, std::uint32_t row, std::uint32_t col) {
    return cell_input_text_at(engine.active_document()->workbook->sheet(sheet), row, col);
}

std::string shown(const Engine& engine, std::uint32_t row, std::uint32_t col) {
    return value_display_text(value_at(engine, 0, row, col));
}

void set_values(Engine& engine, const std::string& range, const std::string& values) {
    const CmdResult r = run(engine, "range.setValues", R"({"range":")" + range + R"(","values":)" + values + "}");
    ASSERT_TRUE(r.ok()) << error_text(r);
}

// ---- copy and cut

TEST(Copy, TextFlavourTrimmingAndPacking) {
    Engine engine = engine_with_new_book();
    set_values(engine, "A1", R"([["x","a\tb"]])");
    CmdResult r = run(engine, "edit.copy", R"({"range":"A1:B2"})");
    ASSERT_TRUE(r.ok()) << error_text(r);
    EXPECT_EQ((*r)["text"], "x\t\"a\tb\"\n\t\n");
    EXPECT_EQ((*r)["range"], "A1:B2");
    EXPECT_FALSE(r->contains("html"));

    Engine empty = engine_with_new_book();
    EXPECT_EQ((*run(empty, "edit.copy", R"({"range":"A:C"})"))["range"], "A1");

    set_values(engine, "A1", R"([[1,"=1+1",3],[4,5,6],[7,8,9]])");
    r = run(engine, "edit.copy", R"({"range":"A1:A3,C1:C3"})");
    ASSERT_TRUE(r.ok()) << error_text(r);
    EXPECT_EQ((*r)["range"], "A1:B3");
    EXPECT_EQ((*r)["text"], "1\t3\n4\t6\n7\t9\n");
    const std::string multi = "This action won't work on multiple selections.";
    EXPECT_EQ(error_text(run(engine, "edit.copy", R"({"range":"A1:B2,D4:E5"})")), multi);
    EXPECT_EQ(error_text(run(engine, "edit.copy", R"({"range":"A1:A2,A2:A3"})")), multi);
    EXPECT_EQ(error_text(run(engine, "edit.cut", R"({"range":"A1,B1"})")), multi);
    EXPECT_TRUE(run(engine, "edit.copy", R"({"range":"A1,B1"})").ok());
    // A packed copy carries values only, and may not be pasted as links.
    ASSERT_TRUE(run(engine, "edit.pasteSpecial", R"({"at":"E1"})").ok());
    EXPECT_EQ(input_at(engine, 0, 0, 5), "2");
    EXPECT_EQ(error_text(run(engine, "edit.pasteSpecial", R"({"at":"E1","link":true})")), multi);
}

TEST(Copy, HtmlOnlyWhenAskedAndSmall) {
    Engine engine = engine_with_new_book();
    set_values(engine, "A1", R"([["a<b & \"c\"","x\ny"]])");
    const CmdResult r = run(engine, "edit.copy", R"({"range":"A1:B1","html":true})");
    ASSERT_TRUE(r.ok());
    const std::string html = (*r)["html"];
    EXPECT_NE(html.find(">a&lt;b &amp; &quot;c&quot;</td>"), std::string::npos) << html;
    EXPECT_NE(html.find(">x<br>y</td>"), std::string::npos) << html;
    EXPECT_TRUE((*run(engine, "edit.copy", R"({"range":"A1:CV100","html":true})")).contains("html"));
    EXPECT_FALSE((*run(engine, "edit.copy", R"({"range":"A1:CV101","html":true})")).contains("html"));
    EXPECT_FALSE((*run(engine, "edit.copy", R"({"range":"A1","html":"yes"})")).contains("html"));
}

// ---- paste special

TEST(PasteSpecial, TilingTransposeAndPlacement) {
    struct Case {
        const char* selection;
        const char* args;
        const char* pasted;
    };
    const Case cases[] = {
        {"A10:D13", "{}", "A10:D13"},
        {"A10:D13", R"({"at":"A10"})", "A10:B11"},
        {"A10:C12", "{}", "A10:B11"},
        {"E5", R"({"transpose":true})", "E5:F6"},
        {"A:D", "{}", "A1:B2"},
    };
    for (const Case& c : cases) {
        Engine engine = engine_with_new_book();
        set_values(engine, "A1", R"([[1,2],[3,4]])");
        ASSERT_TRUE(run(engine, "edit.copy", R"({"range":"A1:B2"})").ok());
        const RangeRef selected = *parse_range_ref(c.selection);
        engine.active_document()->selection = Selection{{selected}, selected.start, selected.start};
        const CmdResult r = run(engine, "edit.pasteSpecial", c.args);
        ASSERT_TRUE(r.ok()) << c.selection << ": " << error_text(r);
        EXPECT_EQ((*r)["pasted"], c.pasted) << c.selection << " " << c.args;
    }
    Engine engine = engine_with_new_book();
    set_values(engine, "A1", R"([[1,2,3]])");
    ASSERT_TRUE(run(engine, "edit.copy", R"({"range":"A1:C1"})").ok());
    EXPECT_EQ((*run(engine, "edit.pasteSpecial", R"({"at":"E5","transpose":true})"))["pasted"], "E5:E7");
    EXPECT_EQ(shown(engine, 6, 4), "3");
    EXPECT_EQ(error_text(run(engine, "edit.pasteSpecial", R"({"what":"Values"})")),
              "invalid parameters for `edit.pasteSpecial`: unknown `what`: Values");
}

TEST(PasteSpecial, OperationsOnWhatIsThere) {
    struct Case {
        const char* pasted;  // the JSON value copied from A1
        const char* target;  // the JSON value already at C1
        const char* operation;
        const char* expected;  // C1's input text after the paste
    };
    const Case cases[] = {
        {"0", "5", "divide", "#DIV/0!"},   {"1", "\"abc\"", "add", "abc"}, {"1", "\"12\"", "add", "13"},
        {"\"x\"", "5", "add", "x"},        {"2", "3", "subtract", "1"},    {"null", "4", "multiply", "0"},
        {"3", "\"=SUM(A2:A4)\"", "multiply", "=(SUM(A2:A4))*3"},          {"-2", "0.5", "none", "-2"},
    };
    for (const Case& c : cases) {
        Engine engine = engine_with_new_book();
        set_values(engine, "A1", std::string("[[") + c.pasted + ",null," + c.target + "]]");
        ASSERT_TRUE(run(engine, "edit.copy", R"({"range":"A1"})").ok());
        const CmdResult r = run(engine, "edit.pasteSpecial",
                                std::string(R"({"at":"C1","what":"values","operation":")") + c.operation + "\"}");
        ASSERT_TRUE(r.ok()) << error_text(r);
        EXPECT_EQ(input_at(engine, 0, 0, 2), c.expected) << c.pasted << " " << c.operation << " " << c.target;
    }
}

TEST(PasteSpecial, WhatTravelsBlanksCommentsAndLinks) {
    Workbook wb = new_workbook();
    Sheet data;
    data.name = "Data 1";
    wb.push_sheet(std::move(data));
    Style bold = wb.styles.get(0);
    bold.font.bold = true;
    bold.num_fmt = make_format_code("0.00");
    const std::uint32_t bold_id = wb.styles.intern(bold);
    Cell a1;
    a1.value = Value::number(2);
    a1.style = bold_id;
    wb.sheet_mut(0)->cells.set(0, 0, a1);
    wb.sheet_mut(0)->comments[CellRef{2, 3}] = Comment{"me", "kept", {}, false, false, false, {}, std::nullopt, {}, {}};
    wb.sheet_mut(0)->merges.push_back(RangeRef{{0, 0}, {0, 1}});
    Engine engine = engine_with(wb);
    ASSERT_TRUE(run(engine, "cell.set", R"({"cell":"D3","input":"7"})").ok());
    ASSERT_TRUE(run(engine, "cell.set", R"({"cell":"A2","input":"=A1*3"})").ok());
    ASSERT_TRUE(run(engine, "edit.copy", R"({"range":"A1:B2"})").ok());

    ASSERT_TRUE(run(engine, "edit.pasteSpecial", R"({"at":"D3","skipBlanks":true})").ok());
    EXPECT_EQ(input_at(engine, 0, 2, 3), "2");
    EXPECT_EQ(input_at(engine, 0, 3, 3), "=D3*3");
    EXPECT_EQ(engine.active_document()->workbook->sheet(0).comments.count(CellRef{2, 3}), 1u);
    EXPECT_TRUE(std::count(engine.active_document()->workbook->sheet(0).merges.begin(),
                           engine.active_document()->workbook->sheet(0).merges.end(), RangeRef{{2, 3}, {2, 4}}));

    ASSERT_TRUE(run(engine, "edit.pasteSpecial", R"({"at":"G1","what":"formats"})").ok());
    EXPECT_TRUE(value_at(engine, 0, 0, 6).is_empty());
    EXPECT_EQ(engine.active_document()->workbook->sheet(0).cells.get(0, 6)->style, bold_id);
    ASSERT_TRUE(run(engine, "edit.pasteSpecial", R"({"at":"H5","what":"valuesAndNumberFormats"})").ok());
    EXPECT_EQ(input_at(engine, 0, 5, 7), "6");  // the value of the formula, without it
    const Workbook& now = *engine.active_document()->workbook;
    EXPECT_EQ(now.styles.get(now.sheet(0).cells.get(4, 7)->style).number_format(), "0.00");
    EXPECT_FALSE(now.styles.get(now.sheet(0).cells.get(4, 7)->style).font.bold);

    ASSERT_TRUE(run(engine, "edit.pasteSpecial", R"({"at":"J1","link":true})").ok());
    EXPECT_EQ(input_at(engine, 0, 1, 9), "=A2");
    ASSERT_TRUE(run(engine, "edit.pasteSpecial", R"({"at":"A1","link":true,"sheet":1})").ok());
    EXPECT_EQ(input_at(engine, 1, 0, 0), "=Sheet1!A1");
    ASSERT_TRUE(run(engine, "edit.copy", R"({"range":"A1","sheet":1})").ok());
    ASSERT_TRUE(run(engine, "edit.pasteSpecial", R"({"at":"L1","link":true})").ok());
    EXPECT_EQ(input_at(engine, 0, 0, 11), "='Data 1'!A1");
}

TEST(PasteSpecial, CutMovesAndReferencesFollow) {
    Engine engine = engine_with_new_book();
    set_values(engine, "A1", R"([[5,null,null,"=A1+1"],["=A1*2"]])");
    ASSERT_TRUE(run(engine, "edit.cut", R"({"range":"A1:A2"})").ok());
    const CmdResult r = run(engine, "edit.pasteSpecial", R"({"at":"C1"})");
    ASSERT_TRUE(r.ok()) << error_text(r);
    EXPECT_EQ(input_at(engine, 0, 1, 2), "=C1*2");
    EXPECT_EQ(input_at(engine, 0, 0, 3), "=C1+1");
    EXPECT_EQ(shown(engine, 1, 2), "10");
    EXPECT_TRUE(value_at(engine, 0, 0, 0).is_empty());
    EXPECT_FALSE(engine.clipboard.has_value());
    EXPECT_EQ(error_text(run(engine, "edit.paste")), "Nothing to paste.");
    ASSERT_TRUE(run(engine, "edit.undo").ok());
    EXPECT_EQ(shown(engine, 0, 0), "5");

    ASSERT_TRUE(run(engine, "edit.cut", R"({"range":"A1"})").ok());
    ASSERT_TRUE(run(engine, "edit.pasteSpecial", R"({"at":"F1","what":"values"})").ok());
    EXPECT_EQ(shown(engine, 0, 0), "5");  // a cut pasted as values copies
    EXPECT_TRUE(engine.clipboard.has_value());
}

// Whole columns and the whole sheet, copied or cut and pasted: the paste
// visits the filled cells, not every cell of the sheet (it came back at
// once, not after billions of cells), and a blank of the copy still
// clears what the target held under it.
TEST(PasteSpecial, WholeColumnsAndTheWholeSheetPasteTheirFilledCells) {
    Engine engine = engine_with_new_book();
    set_values(engine, "A1", R"([[1,"x"],[2,"=A2*10"]])");
    set_values(engine, "E7", R"([["kept under a blank"]])");
    ASSERT_TRUE(run(engine, "edit.copy", R"({"range":"A:B"})").ok());
    ASSERT_TRUE(run(engine, "edit.pasteSpecial", R"({"at":"D1"})").ok());
    EXPECT_EQ(shown(engine, 1, 3), "2");
    EXPECT_EQ(input_at(engine, 0, 1, 4), "=D2*10");
    EXPECT_TRUE(value_at(engine, 0, 6, 4).is_empty());  // E7 under the copy's blank B7
    ASSERT_TRUE(run(engine, "edit.undo").ok());
    EXPECT_EQ(shown(engine, 6, 4), "kept under a blank");
    ASSERT_TRUE(run(engine, "edit.cut", R"({"range":"A1:XFD1048576"})").ok());
    const CmdResult whole = run(engine, "edit.pasteSpecial", R"({"at":"A1"})");
    ASSERT_TRUE(whole.ok()) << error_text(whole);
    EXPECT_EQ(shown(engine, 1, 1), "20");
    EXPECT_EQ(shown(engine, 6, 4), "kept under a blank");
}

// A paste that visits every cell of its block (links to each cell, or blanks
// a column's style reaches) over a whole sheet, which a value in its last
// cell makes wholly used, is refused with its reason, the book as it was;
// over a few whole rows it runs.
TEST(PasteSpecial, AWholeSheetPastedCellByCellIsRefused) {
    Engine engine = engine_with_new_book();
    set_values(engine, "A1", R"([[1,2]])");
    set_values(engine, "XFD1048576", R"([["far"]])");
    ASSERT_TRUE(run(engine, "home.bold", R"({"range":"Z:Z","on":true})").ok());
    const std::string before = saved_text(engine);
    for (const char* args : {R"({"at":"A1"})", R"({"at":"A1","link":true})"}) {
        ASSERT_TRUE(run(engine, "edit.copy", R"({"range":"A1:XFD1048576"})").ok());
        const CmdResult r = run(engine, "edit.pasteSpecial", args);
        ASSERT_FALSE(r.ok()) << args;
        EXPECT_EQ(error_text(r), "This paste is too large: it would write more than 4,000,000 cells one by one.") << args;
        EXPECT_EQ(saved_text(engine), before) << args;
    }
    ASSERT_TRUE(run(engine, "edit.copy", R"({"range":"1:3"})").ok());
    const CmdResult rows = run(engine, "edit.pasteSpecial", R"({"at":"A11"})");
    ASSERT_TRUE(rows.ok()) << error_text(rows);
    EXPECT_EQ(shown(engine, 10, 1), "2");
}

// A cut block takes what its cells carry along: their validation rule, note
// and the merges inside it leave the source for the cells' new place.
TEST(PasteSpecial, CutTakesRulesNotesAndMergesAlong) {
    Engine engine = engine_with_new_book();
    set_values(engine, "A1", R"([[5,6]])");
    ASSERT_TRUE(run(engine, "data.validation", R"({"range":"A1:A4","type":"whole","operator":"between","formula1":"0","formula2":"9"})").ok());
    ASSERT_TRUE(run(engine, "review.newNote", R"({"cell":"A1","text":"kept"})").ok());
    ASSERT_TRUE(run(engine, "home.mergeCells", R"({"range":"A3:B3"})").ok());
    ASSERT_TRUE(run(engine, "edit.cut", R"({"range":"A1:B3"})").ok());
    const CmdResult r = run(engine, "edit.paste", R"({"at":"D7"})");
    ASSERT_TRUE(r.ok()) << error_text(r);
    const Sheet& s = engine.active_document()->workbook->sheet(0);
    auto rules_at = [&](const char* a1) {
        const CellRef at = *parse_cell_ref(a1);
        return std::count_if(s.validations.begin(), s.validations.end(), [&](const Validation& v) {
            return std::any_of(v.ranges.begin(), v.ranges.end(), [&](const RangeRef& x) { return x.contains(at); });
        });
    };
    for (const auto& [a1, rules] : std::vector<std::pair<const char*, long>>{
             {"A1", 0}, {"A3", 0}, {"D7", 1}, {"D9", 1}, {"A4", 1}, {"E7", 0}}) {
        EXPECT_EQ(rules_at(a1), rules) << a1;
    }
    EXPECT_EQ(s.comments.count(CellRef{0, 0}), 0u);
    EXPECT_EQ(s.comments.count(CellRef{6, 3}), 1u);
    EXPECT_EQ(s.merges, std::vector<RangeRef>{*parse_range_ref("D9:E9")});
}

// ---- what cells carry: conditional formats, links and validation rules

// The first rule over the cell, its formula as it reads there ("" when no
// rule covers the cell).
template <class Rule, class Formula>
std::string rule_read_at(const std::vector<Rule>& rules, const char* a1, Formula formula) {
    const CellRef at = *parse_cell_ref(a1);
    for (const Rule& rule : rules) {
        if (!std::any_of(rule.ranges.begin(), rule.ranges.end(), [&](const RangeRef& r) { return r.contains(at); })) continue;
        const CellRef anchor = rule.ranges.front().start;
        return shift_formula_text(formula(rule), anchor.row, anchor.col, at.row, at.col);
    }
    return "";
}
std::string format_at(const Sheet& s, const char* a1) {
    return rule_read_at(s.cond_formats, a1, [](const CondFormat& f) { return f.rule.formula; });
}
std::string validation_at(const Sheet& s, const char* a1) {
    return rule_read_at(s.validations, a1, [](const Validation& v) { return v.f1; });
}
std::string link_at(const Sheet& s, const char* a1) {
    auto it = s.hyperlinks.find(*parse_cell_ref(a1));
    return it == s.hyperlinks.end() ? "" : it->second.target;
}
std::vector<RangeRef> ranges_of(const char* list) {
    std::vector<RangeRef> out;
    std::string_view rest(list);
    while (!rest.empty()) {
        const std::size_t space = rest.find(' ');
        out.push_back(*parse_range_ref(std::string(rest.substr(0, space))));
        rest = space == std::string_view::npos ? std::string_view() : rest.substr(space + 1);
    }
    return out;
}

// A1:A2 under a conditional format and a rule reading their own cells, a
// link on A1; the target D1:D3 has a format, a rule and links of its own.
Engine engine_with_carried_things() {
    Engine engine = engine_with_new_book();
    set_values(engine, "A1", R"([[1],[2]])");
    const std::pair<const char*, const char*> steps[] = {
        {"home.conditionalFormat", R"({"range":"A1:A2","rule":{"type":"expression","formula":"A1>1","preset":"redText"}})"},
        {"home.conditionalFormat", R"({"range":"D1:D3","rule":{"type":"expression","formula":"D1=0","preset":"greenFill"}})"},
        {"data.validation", R"({"range":"A1:A2","type":"custom","formula1":"=A1<5"})"},
        {"data.validation", R"({"range":"D1:D3","type":"custom","formula1":"=D1<>3"})"},
        {"insert.link", R"({"cell":"A1","target":"https://example.org/a"})"},
        {"insert.link", R"({"cell":"D1","target":"https://example.org/d1"})"},
        {"insert.link", R"({"cell":"D2","target":"https://example.org/d2"})"},
    };
    for (const auto& [id, args] : steps) {
        const CmdResult r = run(engine, id, args);
        EXPECT_TRUE(r.ok()) << id << " " << error_text(r);
    }
    return engine;
}

TEST(PasteCarries, EachKindTakesItsShareOfFormatsLinksAndRules) {
    struct Case {
        const char* what;  // paste special's `what`; null for edit.paste
        bool formats, links, rules;
    };
    const Case cases[] = {
        {nullptr, true, true, true},
        {"all", true, true, true},
        {"allExceptBorders", true, true, true},
        {"formats", true, false, false},
        {"validation", false, false, true},
        {"values", false, false, false},
        {"formulas", false, false, false},
        {"comments", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what != nullptr ? c.what : "paste");
        Engine engine = engine_with_carried_things();
        ASSERT_TRUE(run(engine, "edit.copy", R"({"range":"A1:A2"})").ok());
        const CmdResult r = c.what != nullptr ? run(engine, "edit.pasteSpecial", std::string(R"({"at":"D1","what":")") + c.what + R"("})")
                                              : run(engine, "edit.paste", R"({"at":"D1"})");
        ASSERT_TRUE(r.ok()) << error_text(r);
        const Sheet& s = engine.active_document()->workbook->sheet(0);
        // The source's rules read the pasted cells; the target's own stay
        // only where nothing of that kind was pasted.
        EXPECT_EQ(format_at(s, "D2"), c.formats ? "D2>1" : "D2=0");
        EXPECT_EQ(validation_at(s, "D2"), c.rules ? "D2<5" : "D2<>3");
        EXPECT_EQ(link_at(s, "D1"), c.links ? "https://example.org/a" : "https://example.org/d1");
        EXPECT_EQ(link_at(s, "D2"), c.links ? "" : "https://example.org/d2");
        // The cell below the pasted block keeps all of its own.
        EXPECT_EQ(format_at(s, "D3"), "D3=0");
        EXPECT_EQ(validation_at(s, "D3"), "D3<>3");
        EXPECT_EQ(format_at(s, "A2"), "A2>1");
        EXPECT_EQ(link_at(s, "A1"), "https://example.org/a");
    }
}

// Pasted on the sheet they came from, the pieces are their source rule
// over more cells: one format and one validation record, neighbouring
// ranges made one.
TEST(PasteCarries, OnItsOwnSheetARuleWidens) {
    Engine engine = engine_with_carried_things();
    ASSERT_TRUE(run(engine, "home.clearRules", R"({"sheet":true})").ok());
    ASSERT_TRUE(run(engine, "home.conditionalFormat",
                    R"({"range":"A1:A2","rule":{"type":"expression","formula":"A1>1","preset":"redText"}})").ok());
    ASSERT_TRUE(run(engine, "edit.copy", R"({"range":"A1:A2"})").ok());
    ASSERT_TRUE(run(engine, "edit.pasteSpecial", R"({"at":"A3"})").ok());
    ASSERT_TRUE(run(engine, "edit.pasteSpecial", R"({"at":"F5"})").ok());
    const Sheet& s = engine.active_document()->workbook->sheet(0);
    ASSERT_EQ(s.cond_formats.size(), 1u);
    EXPECT_EQ(s.cond_formats[0].ranges, ranges_of("A1:A4 F5:F6"));
    EXPECT_EQ(format_at(s, "F6"), "F6>1");
    EXPECT_EQ(format_at(s, "A4"), "A4>1");
    // The source's validation record took the pasted cells; D1:D3 keeps its own.
    const auto source_rule = std::find_if(s.validations.begin(), s.validations.end(),
                                          [](const Validation& v) { return v.ranges.front().start == CellRef{0, 0}; });
    ASSERT_NE(source_rule, s.validations.end());
    EXPECT_EQ(source_rule->ranges, ranges_of("A1:A4 F5:F6"));
    EXPECT_EQ(s.validations.size(), 2u);

    // Skipped blanks and transposition place cell by cell; the pieces still
    // make one rule.
    ASSERT_TRUE(run(engine, "edit.clearContents", R"({"range":"A3"})").ok());
    ASSERT_TRUE(run(engine, "edit.copy", R"({"range":"A1:A3"})").ok());
    ASSERT_TRUE(run(engine, "edit.pasteSpecial", R"({"at":"H1","transpose":true})").ok());
    ASSERT_TRUE(run(engine, "edit.pasteSpecial", R"({"at":"L1","skipBlanks":true})").ok());
    const Sheet& now = engine.active_document()->workbook->sheet(0);
    ASSERT_EQ(now.cond_formats.size(), 1u);
    EXPECT_EQ(now.cond_formats[0].ranges, ranges_of("A1:A4 H1:J1 L1:L2 F5:F6"));
    EXPECT_EQ(format_at(now, "J1"), "J1>1");
    EXPECT_EQ(format_at(now, "L3"), "");  // A3 is blank: nothing lands on L3
}

// Onto another sheet or another book the rule comes along with its
// references relative, ahead of the rules there; pasting the block twice
// over the selection makes one rule.
TEST(PasteCarries, IntoAnotherSheetOrBook) {
    Engine engine = engine_with_carried_things();
    ASSERT_TRUE(run(engine, "home.insertSheet", R"({"name":"Other"})").ok());
    ASSERT_TRUE(run(engine, "home.conditionalFormat",
                    R"({"range":"Other!B1","rule":{"type":"expression","formula":"TRUE","preset":"greenFill"}})").ok());
    ASSERT_TRUE(run(engine, "edit.copy", R"({"range":"Sheet1!A1:A2"})").ok());
    ASSERT_TRUE(run(engine, "selection.set", R"({"range":"Other!C1:C4"})").ok());
    ASSERT_TRUE(run(engine, "edit.pasteSpecial", R"({"sheet":"Other"})").ok());
    const Workbook& wb = *engine.active_document()->workbook;
    const Sheet& other = wb.sheet(*sheet_index_by_name(wb, "Other"));
    ASSERT_EQ(other.cond_formats.size(), 2u);
    EXPECT_EQ(other.cond_formats[0].ranges, ranges_of("C1:C4"));
    EXPECT_EQ(format_at(other, "C4"), "C4>1");
    EXPECT_LT(other.cond_formats[0].priority, other.cond_formats[1].priority);
    EXPECT_EQ(validation_at(other, "C3"), "C3<5");
    EXPECT_EQ(other.validations.size(), 1u);
    EXPECT_EQ(link_at(other, "C3"), "https://example.org/a");

    engine.new_untitled_workbook();
    ASSERT_TRUE(run(engine, "edit.paste", R"({"at":"B2"})").ok());
    const Sheet& book = engine.active_document()->workbook->sheet(0);
    ASSERT_EQ(book.cond_formats.size(), 1u);
    EXPECT_EQ(format_at(book, "B3"), "B3>1");
    EXPECT_EQ(book.cond_formats[0].rule.style, wb.sheet(0).cond_formats.back().rule.style);
    EXPECT_EQ(link_at(book, "B2"), "https://example.org/a");
}

// A block without rules pasted over a selection it fills several times
// takes the target's format from every copy's cells and no others; one
// pasted at the sheet's foot takes it to the last row.
TEST(PasteCarries, TiledCopiesClearTheTargetsRuleUnderEachCopy) {
    struct Case {
        const char* rule;       // the target's format
        const char* selection;  // where the copied J1:K2 is pasted
        const char* cleared;    // cells the format no longer covers
        const char* kept;       // cells it still covers
    };
    const Case cases[] = {
        {"B1:G6", "C2:F5", "C2 D2 E3 F5 C5 F2", "B1 C1 B2 G5 C6 G6"},
        {"A1048570:C1048576", "A1048576", "A1048576 B1048576", "A1048575 B1048575 C1048576"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selection);
        Engine engine = engine_with_new_book();
        set_values(engine, "J1", R"([[1,2],[3,4]])");
        const std::string format = std::string(R"({"range":")") + c.rule +
                                   R"(","rule":{"type":"expression","formula":"TRUE","preset":"greenFill"}})";
        ASSERT_TRUE(run(engine, "home.conditionalFormat", format).ok());
        ASSERT_TRUE(run(engine, "edit.copy", R"({"range":"J1:K2"})").ok());
        ASSERT_TRUE(run(engine, "selection.set", std::string(R"({"range":")") + c.selection + R"("})").ok());
        const CmdResult r = run(engine, "edit.paste", "{}");
        ASSERT_TRUE(r.ok()) << error_text(r);
        const Sheet& s = engine.active_document()->workbook->sheet(0);
        const auto each = [](const char* list, const std::function<void(const std::string&)>& check) {
            std::istringstream words(list);
            for (std::string a1; words >> a1;) check(a1);
        };
        each(c.cleared, [&](const std::string& a1) { EXPECT_EQ(format_at(s, a1.c_str()), "") << a1; });
        each(c.kept, [&](const std::string& a1) { EXPECT_EQ(format_at(s, a1.c_str()), "TRUE") << a1; });
    }
}

// A cut takes its formats and links along; rules reading their own cells
// still do after a move onto cells of the block itself.
TEST(PasteCarries, CutMovesFormatsLinksAndRules) {
    Engine engine = engine_with_carried_things();
    ASSERT_TRUE(run(engine, "edit.cut", R"({"range":"A1:A2"})").ok());
    ASSERT_TRUE(run(engine, "edit.paste", R"({"at":"A2"})").ok());
    const Sheet& s = engine.active_document()->workbook->sheet(0);
    EXPECT_EQ(format_at(s, "A1"), "");
    EXPECT_EQ(format_at(s, "A2"), "A2>1");
    EXPECT_EQ(format_at(s, "A3"), "A3>1");
    EXPECT_EQ(validation_at(s, "A1"), "");
    EXPECT_EQ(validation_at(s, "A3"), "A3<5");
    EXPECT_EQ(link_at(s, "A1"), "");
    EXPECT_EQ(link_at(s, "A2"), "https://example.org/a");

    ASSERT_TRUE(run(engine, "edit.cut", R"({"range":"A2:A3"})").ok());
    ASSERT_TRUE(run(engine, "edit.paste", R"({"at":"F1"})").ok());
    const Sheet& moved = engine.active_document()->workbook->sheet(0);
    EXPECT_EQ(format_at(moved, "F2"), "F2>1");
    EXPECT_EQ(format_at(moved, "A2"), "");
    EXPECT_EQ(link_at(moved, "F1"), "https://example.org/a");
    EXPECT_EQ(link_at(moved, "A2"), "");
}

// A data bar's ends given by formulas go with its cells as its other
// formulas do: copied, a relative end moves with the cells and an absolute
// one stays; cells cut from the top of the rule leave the rest reading from
// its new first cell, the moved cells reading what they read before.
TEST(PasteCarries, ThresholdFormulasGoWithTheirRule) {
    Workbook wb = new_workbook();
    for (std::uint32_t r = 0; r < 4; ++r) wb.sheet_mut(0)->cells.set(r, 0, Cell{Value::number(r + 1.0), nullptr, 0});
    wb.sheet_mut(0)->cond_formats = {cmdtest::data_bar_with_formula_ends("D1:D4", "=$B$1", "=A1*2")};
    Engine engine = engine_with(std::move(wb));
    ASSERT_TRUE(run(engine, "home.insertSheet", R"({"name":"Other"})").ok());
    using Ends = std::pair<std::string, std::string>;  // the bar's least and greatest
    const auto ends = [&](const char* sheet, const char* a1) -> Ends {
        const Workbook& wb = *engine.active_document()->workbook;
        const Sheet& s = wb.sheet(*sheet_index_by_name(wb, sheet));
        const CellRef at = *parse_cell_ref(a1);
        for (const CondFormat& f : s.cond_formats)
            if (RangeCover(f.ranges).contains(at.row, at.col)) return {f.rule.min.formula, f.rule.max.formula};
        return {};
    };

    ASSERT_TRUE(run(engine, "edit.copy", R"({"range":"Sheet1!D1:D4"})").ok());
    ASSERT_TRUE(run(engine, "edit.paste", R"({"at":"F3","sheet":"Other"})").ok());
    EXPECT_EQ(ends("Other", "F4"), (Ends{"=$B$1", "=C3*2"}));

    ASSERT_TRUE(run(engine, "edit.cut", R"({"range":"Sheet1!D1:D2"})").ok());
    ASSERT_TRUE(run(engine, "edit.paste", R"({"at":"H1","sheet":"Sheet1"})").ok());
    EXPECT_EQ(ends("Sheet1", "D3"), (Ends{"=$B$1", "=A3*2"}));
    EXPECT_EQ(ends("Sheet1", "H2"), (Ends{"=$B$1", "=A1*2"}));
}

// The paste is one step: undo gives back the rules, links and validations
// as they were, redo the pasted ones; a saved file keeps them, one
// validation record and one format for the widened rule.
TEST(PasteCarries, UndoRedoAndSavedFile) {
    Engine engine = engine_with_carried_things();
    const std::string before = saved_text(engine);
    ASSERT_TRUE(run(engine, "edit.copy", R"({"range":"A1:A2"})").ok());
    ASSERT_TRUE(run(engine, "edit.pasteSpecial", R"({"at":"B1"})").ok());
    const std::string pasted = saved_text(engine);
    ASSERT_TRUE(run(engine, "edit.undo").ok());
    EXPECT_EQ(saved_text(engine), before);
    ASSERT_TRUE(run(engine, "edit.redo").ok());
    EXPECT_EQ(saved_text(engine), pasted);

    auto bytes = io::write_xlsx_workbook(*engine.active_document()->workbook);
    ASSERT_TRUE(bytes.ok());
    auto read = io::read_xlsx_workbook(*bytes);
    ASSERT_TRUE(read.ok());
    const Sheet& s = read->workbook.sheet(0);
    const auto widened = [](const auto& rules) {
        return std::count_if(rules.begin(), rules.end(), [](const auto& r) { return r.ranges == ranges_of("A1:B2"); });
    };
    EXPECT_EQ(widened(s.cond_formats), 1);
    EXPECT_EQ(widened(s.validations), 1);
    EXPECT_EQ(s.validations.size(), 2u);
    EXPECT_EQ(format_at(s, "B2"), "B2>1");
    EXPECT_EQ(validation_at(s, "B2"), "B2<5");
    EXPECT_EQ(link_at(s, "B1"), "https://example.org/a");
}

// ---- paste

TEST(Paste, OutsideTextIsTyped) {
    struct Case {
        const char* text;
        int rows;
        int cols;
        std::vector<std::pair<std::string, std::string>> cells;  // A1 text, input text
    };
    const Case cases[] = {
        {"1\t2\r\n3\t4\r\n", 2, 2, {{"A1", "1"}, {"B2", "4"}}},
        {"a\t\"b\tc\"\nd", 2, 2, {{"A1", "a"}, {"B1", "b\tc"}, {"A2", "d"}}},
        {"x\"y", 1, 1, {{"A1", "x\"y"}}},
        {"=1+", 1, 1, {{"A1", "=1+"}}},
        {"p\tq\n\nr", 3, 2, {{"A2", ""}, {"B2", "9"}, {"A3", "r"}}},
    };
    for (const Case& c : cases) {
        Engine engine = engine_with_new_book();
        set_values(engine, "A2", R"([[9,9]])");
        const CmdResult r = execute_command(engine, "edit.paste", kg::Json{{"text", c.text}});
        ASSERT_TRUE(r.ok()) << error_text(r);
        EXPECT_EQ((*r)["rows"], c.rows) << c.text;
        EXPECT_EQ((*r)["cols"], c.cols) << c.text;
        for (const auto& [a1, input] : c.cells) {
            const CellRef at = *parse_cell_ref(a1);
            EXPECT_EQ(input_at(engine, 0, at.row, at.col), input) << c.text << " " << a1;
        }
    }
    Engine engine = engine_with_new_book();
    ASSERT_TRUE(execute_command(engine, "edit.paste", kg::Json{{"text", "1\t2\n3\t4\n"}}).ok());
    EXPECT_EQ(engine.active_document()->selection.ranges.back(), *parse_range_ref("A1:B2"));
    EXPECT_EQ(value_at(engine, 0, 1, 1).as_number(), 4.0);
}

TEST(Paste, OwnCopyComesBackWithItsFormats) {
    Engine engine = engine_with_new_book();
    set_values(engine, "A1", R"([["x"]])");
    ASSERT_TRUE(run(engine, "edit.copy", R"({"range":"A1"})").ok());
    // The same text with a different line end is the engine's own copy.
    CmdResult r = execute_command(engine, "edit.paste", kg::Json{{"text", "x\r\n"}, {"at", "C1"}});
    ASSERT_TRUE(r.ok()) << error_text(r);
    EXPECT_EQ((*r)["pasted"], "C1");
    r = execute_command(engine, "edit.paste", kg::Json{{"text", "y"}, {"at", "D1"}});
    ASSERT_TRUE(r.ok());
    EXPECT_EQ((*r)["rows"], 1);
    EXPECT_EQ(engine.active_document()->undo.back().label, "Paste");
}

// A paste of the engine's own copy goes to the sheet asked for, as a paste
// of outside text does, not to the active one.
TEST(Paste, OwnCopyGoesToTheSheetAsked) {
    Engine engine = engine_with_new_book();
    ASSERT_TRUE(run(engine, "home.insertSheet", R"({"name":"Other"})").ok());
    ASSERT_TRUE(run(engine, "range.setValues", R"({"range":"Sheet1!A1","values":[[7]]})").ok());
    ASSERT_TRUE(run(engine, "sheet.activate", R"({"sheet":"Sheet1"})").ok());
    for (const char* id : {"edit.copy", "edit.cut"}) {
        ASSERT_TRUE(run(engine, id, R"({"range":"Sheet1!A1"})").ok());
        const CmdResult r = run(engine, "edit.paste", R"({"sheet":"Other","at":"C1"})");
        ASSERT_TRUE(r.ok()) << error_text(r);
        const Workbook& wb = *engine.active_document()->workbook;
        const std::size_t other = *sheet_index_by_name(wb, "Other"), first = *sheet_index_by_name(wb, "Sheet1");
        const Value pasted = cell_value_at(wb.sheet(other), 0, 2);
        EXPECT_TRUE(pasted.is_number() && pasted.as_number() == 7.0) << id;
        EXPECT_TRUE(cell_value_at(wb.sheet(first), 0, 2).is_empty()) << id;
        ASSERT_TRUE(run(engine, "edit.undo").ok());
    }
}

TEST(Paste, HtmlNumbersKeepTheirLook) {
    const std::string html = R"(<table><tr><td x:num="12">12 units</td><td sdval="1234.5">$1,234.50</td></tr></table>)";
    Engine engine = engine_with_new_book();
    ASSERT_TRUE(run(engine, "cell.set", R"({"cell":"C1","input":"x"})").ok());
    ASSERT_TRUE(execute_command(engine, "edit.paste", kg::Json{{"text", "12 units\t$1,234.50"}, {"html", html}}).ok());
    EXPECT_EQ(value_at(engine, 0, 0, 0).as_number(), 12.0);
    EXPECT_EQ(shown(engine, 0, 0), "12");
    const Workbook& wb = *engine.active_document()->workbook;
    EXPECT_EQ(wb.styles.get(wb.sheet(0).cells.get(0, 0)->style).number_format(), "0\" units\"");
    EXPECT_EQ(wb.styles.get(wb.sheet(0).cells.get(0, 1)->style).number_format(), "\"$\"#,##0.00");
    ASSERT_TRUE(execute_command(engine, "edit.paste", kg::Json{{"text", "12 units"}, {"at", "E1"}}).ok());
    EXPECT_EQ(value_at(engine, 0, 0, 4).as_text(), "12 units");
}

// ---- format painter

TEST(FormatPainter, PicksUpAndPaintsThePattern) {
    Workbook book = new_workbook();
    Style bold = book.styles.get(0);
    bold.font.bold = true;
    Style italic = book.styles.get(0);
    italic.font.italic = true;
    const std::uint32_t b = book.styles.intern(bold);
    const std::uint32_t i = book.styles.intern(italic);
    Cell cb;
    cb.style = b;
    Cell ci;
    ci.style = i;
    book.sheet_mut(0)->cells.set(0, 0, cb);
    book.sheet_mut(0)->cells.set(1, 0, ci);
    Engine painter = engine_with(book);
    painter.active_document()->selection = Selection{{*parse_range_ref("A1:A2")}, {0, 0}, {0, 0}};
    ASSERT_TRUE(run(painter, "edit.formatPainter").ok());
    EXPECT_EQ(painter.active_document()->undo.size(), 0u);
    ASSERT_TRUE(run(painter, "edit.formatPainter", R"({"apply":"C1:C5"})").ok());
    const Sheet& s = painter.active_document()->workbook->sheet(0);
    for (std::uint32_t r = 0; r < 5; ++r) EXPECT_EQ(s.cells.get(r, 2)->style, r % 2 == 0 ? b : i) << r;
    EXPECT_EQ(error_text(run(painter, "edit.formatPainter", R"({"apply":"E1"})")), "Pick up a format first.");
    painter.active_document()->selection = Selection{{*parse_range_ref("A1:A2")}, {0, 0}, {0, 0}};
    ASSERT_TRUE(run(painter, "edit.formatPainter", R"({"sticky":true})").ok());
    ASSERT_TRUE(run(painter, "edit.formatPainter", R"({"apply":"E5"})").ok());
    EXPECT_EQ(painter.active_document()->selection.ranges.back(), *parse_range_ref("E5:E6"));
    ASSERT_TRUE(run(painter, "edit.formatPainter", R"({"apply":"G1"})").ok());
    ASSERT_TRUE(run(painter, "edit.formatPainter", R"({"apply":"not a range"})").ok());  // a pick-up
    ASSERT_TRUE(run(painter, "edit.clearClipboard").ok());
    EXPECT_FALSE(painter.picked_format.has_value());
}

// The painter carries conditional formats as a paste of formats does: the
// picked rule repeats over the target, cut at its end, and replaces the
// target's own there; on its own sheet it is one rule over more cells.
TEST(FormatPainter, ConditionalFormatsGoWithThePaint) {
    Engine engine = engine_with_carried_things();
    ASSERT_TRUE(run(engine, "selection.set", R"({"range":"A1:A2"})").ok());
    ASSERT_TRUE(run(engine, "edit.formatPainter").ok());
    ASSERT_TRUE(run(engine, "edit.formatPainter", R"({"apply":"D2:D4"})").ok());
    const Sheet& s = engine.active_document()->workbook->sheet(0);
    for (const auto& [a1, read] : std::vector<std::pair<const char*, const char*>>{
             {"D1", "D1=0"}, {"D2", "D2>1"}, {"D3", "D3>1"}, {"D4", "D4>1"}, {"D5", ""}, {"A2", "A2>1"}}) {
        EXPECT_EQ(format_at(s, a1), read) << a1;
    }
    EXPECT_EQ(s.cond_formats.size(), 2u);
    ASSERT_TRUE(run(engine, "edit.undo").ok());
    EXPECT_EQ(format_at(engine.active_document()->workbook->sheet(0), "D2"), "D2=0");
}

// The named style a cell's format is based on goes where its format goes.
TEST(FormatPainter, NamedStyleGoesWithTheFormat) {
    Workbook book = new_workbook();
    Style mine = book.styles.get(0);
    mine.font.bold = true;
    book.cell_styles.emplace_back("Mine", mine);
    mine.named_style = "Mine";
    Cell a1;
    a1.value = Value::number(1);
    a1.style = book.styles.intern(mine);
    book.sheet_mut(0)->cells.set(0, 0, a1);
    Engine engine = engine_with(book);
    ASSERT_TRUE(run(engine, "edit.copy", R"({"range":"A1"})").ok());
    ASSERT_TRUE(run(engine, "edit.paste", R"({"at":"C1"})").ok());
    ASSERT_TRUE(run(engine, "edit.pasteSpecial", R"({"at":"D1","what":"formats"})").ok());
    ASSERT_TRUE(run(engine, "edit.fillDown", R"({"range":"A1:A3"})").ok());
    ASSERT_TRUE(run(engine, "edit.autoFill", R"({"source":"A1","target":"A1:A6","mode":"formats"})").ok());
    engine.active_document()->selection = Selection{{*parse_range_ref("A1")}, {0, 0}, {0, 0}};
    ASSERT_TRUE(run(engine, "edit.formatPainter").ok());
    ASSERT_TRUE(run(engine, "edit.formatPainter", R"({"apply":"E1"})").ok());
    const Workbook& now = *engine.active_document()->workbook;
    for (const char* at : {"C1", "D1", "A3", "A6", "E1"}) {
        const CellRef ref = *parse_cell_ref(at);
        const Cell* cell = now.sheet(0).cells.get(ref.row, ref.col);
        ASSERT_NE(cell, nullptr) << at;
        EXPECT_EQ(now.styles.get(cell->style).named_style, "Mine") << at;
    }
}

// Painted into another book whose style table equals the source's, a format
// still brings the named style that book lacks.
TEST(FormatPainter, IntoAnotherBookBringsTheNamedStyleItLacks) {
    Style mine = default_style();
    mine.font.bold = true;
    Style based = mine;
    based.named_style = "Mine";
    Workbook source = new_workbook();
    source.cell_styles = {{"Mine", mine}};
    source.sheet_mut(0)->cells.set(0, 0, Cell{Value::number(1), nullptr, source.styles.intern(based)});
    Workbook target = new_workbook();
    target.styles.intern(based);
    ASSERT_TRUE(styles_equal(source.styles.styles(), target.styles.styles()));
    Engine engine = engine_with(source);
    const std::size_t target_doc = engine.push_workbook(OpenWorkbook(target, std::nullopt, "Book2"));
    engine.active = 0;
    engine.active_document()->selection = Selection{{*parse_range_ref("A1")}, {0, 0}, {0, 0}};
    ASSERT_TRUE(run(engine, "edit.formatPainter").ok());
    engine.active = target_doc;
    ASSERT_TRUE(run(engine, "edit.formatPainter", R"({"apply":"C1"})").ok());
    const Workbook& now = *engine.active_document()->workbook;
    EXPECT_EQ(now.cell_styles, (std::vector<std::pair<std::string, Style>>{{"Mine", mine}}));
    EXPECT_EQ(now.styles.get(now.sheet(0).cells.get(0, 2)->style), based);
}

// `range` of the engine's first book copied and pasted at `at` into
// `target`, opened as a second book, which is then the active one.
void paste_into_another_book(Engine& engine, Workbook target, const char* range, const char* at) {
    const std::size_t target_doc = engine.push_workbook(OpenWorkbook(std::move(target), std::nullopt, "Book2"));
    engine.active = 0;
    ASSERT_TRUE(run(engine, "edit.copy", std::string(R"({"range":")") + range + R"("})").ok());
    engine.active = target_doc;
    ASSERT_TRUE(run(engine, "edit.paste", std::string(R"({"at":")") + at + R"("})").ok());
}

// A cell pasted into another book brings the definition of its named style
// where that book has no style of the name; where it has one, that
// definition stands (names ignoring case) and the cell keeps its own look.
TEST(Clipboard, PasteIntoAnotherBookBringsTheNamedStylesItLacks) {
    auto based_on = [](Style look, std::string name) {
        look.named_style = std::move(name);
        return look;
    };
    Style bold = default_style();
    bold.font.bold = true;
    Style italic = default_style();
    italic.font.italic = true;
    Style underlined = default_style();
    underlined.font.underline = Underline::Single;
    Style own_look = italic;
    own_look.fill = Fill{FillPattern::Solid, Color::from_rgb(0xFF0000), {}};

    Workbook source = new_workbook();
    source.cell_styles = {{"Mine", bold}, {"Shared", italic}};
    source.sheet_mut(0)->cells.set(0, 0, Cell{Value::number(1), nullptr, source.styles.intern(based_on(bold, "Mine"))});
    source.sheet_mut(0)->cells.set(1, 0, Cell{Value::number(2), nullptr, source.styles.intern(based_on(own_look, "Shared"))});
    Workbook target = new_workbook();
    target.cell_styles = {{"shared", underlined}};
    Engine engine = engine_with(source);
    paste_into_another_book(engine, target, "A1:A2", "C1");
    ASSERT_TRUE(run(engine, "edit.paste", R"({"at":"E1"})").ok());
    const Workbook& now = *engine.active_document()->workbook;
    EXPECT_EQ(now.cell_styles, (std::vector<std::pair<std::string, Style>>{{"shared", underlined}, {"Mine", bold}}));
    const auto style_at = [&](const char* at) {
        const CellRef ref = *parse_cell_ref(at);
        return now.styles.get(now.sheet(0).cells.get(ref.row, ref.col)->style);
    };
    EXPECT_EQ(style_at("C1"), based_on(bold, "Mine"));
    EXPECT_EQ(style_at("C2"), based_on(own_look, "shared"));
    EXPECT_EQ(style_at("E2"), based_on(own_look, "shared"));
    ASSERT_TRUE(run(engine, "edit.undo").ok());
    ASSERT_TRUE(run(engine, "edit.undo").ok());
    EXPECT_EQ(engine.active_document()->workbook->cell_styles.size(), 1u);
}

// A plain cell pasted into a formatted column lands plain, not in the
// column's look: from another book a blank cell a file left plain there,
// a cell holding a value and a place holding no cell; from the same book a
// place holding no cell, pasted whole or as its formats alone, and one
// painted with the format painter. A package saved of the book keeps them
// plain; the column's other cells keep its look.
TEST(Clipboard, PlainCellsLandPlainInAFormattedColumn) {
    Workbook source = new_workbook();
    Style yellow = default_style();
    yellow.fill = Fill{FillPattern::Solid, Color::from_rgb(0xFFFF00), {}};
    Sheet& from = *source.sheet_mut(0);
    from.cols[0].style = source.styles.intern(yellow);
    from.cells.set(0, 0, Cell{Value::number(1), nullptr, 0});   // A1: 1, plain
    from.cells.set(1, 0, Cell{Value(), nullptr, kPlainStyle});  // A2: blank and plain; A3: no cell
    Workbook target = new_workbook();
    Style bold = default_style();
    bold.font.bold = true;
    target.sheet_mut(0)->cols[2].style = target.styles.intern(bold);  // C:C
    Engine engine = engine_with(source);
    paste_into_another_book(engine, target, "A1:A3", "C1");
    ASSERT_TRUE(run(engine, "edit.copy", R"({"range":"E1"})").ok());
    ASSERT_TRUE(run(engine, "edit.paste", R"({"at":"C5"})").ok());
    ASSERT_TRUE(run(engine, "edit.pasteSpecial", R"({"at":"C6","what":"formats"})").ok());
    engine.active_document()->selection = Selection{{*parse_range_ref("E1")}, {0, 4}, {0, 4}};
    ASSERT_TRUE(run(engine, "edit.formatPainter").ok());
    ASSERT_TRUE(run(engine, "edit.formatPainter", R"({"apply":"C7"})").ok());
    const auto check = [](const Workbook& book, const char* label) {
        SCOPED_TRACE(label);
        const auto bold_at = [&](const char* a1) {
            const CellRef at = *parse_cell_ref(a1);
            return book.styles.get(effective_style_id(book.sheet(0), at.row, at.col)).font.bold;
        };
        for (const char* plain : {"C1", "C2", "C3", "C5", "C6", "C7"}) EXPECT_FALSE(bold_at(plain)) << plain;
        for (const char* line : {"C4", "C8"}) EXPECT_TRUE(bold_at(line)) << line;
        EXPECT_EQ(value_display_text(cell_value_at(book.sheet(0), 0, 2)), "1");
    };
    check(*engine.active_document()->workbook, "pasted");
    auto bytes = io::write_xlsx_workbook(*engine.active_document()->workbook);
    ASSERT_TRUE(bytes.ok());
    auto again = io::read_xlsx_workbook(*bytes);
    ASSERT_TRUE(again.ok());
    check(again->workbook, "saved and read back");
}

}  // namespace
}  // namespace kg::sheet

#include "components/engine/cmd/edit/edit_commands.h"
#include "components/engine/cmd/edit/flash_fill.h"

namespace kg::sheet {
namespace {

TEST(Clipboard, WholeLinesCutToTheUsedRange) {
    Sheet sheet = new_sheet("S");
    set_cell_at(sheet, 19, 3, Cell{Value::number(1), nullptr, 0});  // D20: used range A1:D20 from A1
    set_cell_at(sheet, 0, 0, Cell{Value::number(1), nullptr, 0});
    const std::vector<RangeRef> given = {*parse_range_ref("B:B"), *parse_range_ref("3:5"), *parse_range_ref("B2:Z99")};
    const std::vector<RangeRef> clamped = clamp_whole_lines_to_used(given, sheet);
    EXPECT_EQ(clamped, (std::vector<RangeRef>{*parse_range_ref("B1:B20"), *parse_range_ref("A3:D5"), *parse_range_ref("B2:Z99")}));
    EXPECT_EQ(clamp_whole_lines_to_used({*parse_range_ref("B:B")}, new_sheet("Empty")),
              (std::vector<RangeRef>{*parse_range_ref("B1")}));
}

TEST(FlashFill, WordsOfAText) {
    EXPECT_EQ(flash_fill_words("O'Neil, Mary-Ann 42"), (std::vector<std::string>{"O'Neil", "Mary", "Ann", "42"}));
    EXPECT_EQ(flash_fill_words("Ums\xC3\xA4tze\xE2\x80\x94Q1"), (std::vector<std::string>{"Ums\xC3\xA4tze", "Q1"}));
    EXPECT_TRUE(flash_fill_words(" ,;").empty());
}

}  // namespace
}  // namespace kg::sheet
