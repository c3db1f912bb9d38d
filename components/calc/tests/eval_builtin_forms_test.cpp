// The evaluator's own forms: conditions, CHOOSE, SWITCH, TEXT, CELL,
// SUBTOTAL, AGGREGATE, the SUM / COUNT / AVERAGE accumulation, XLOOKUP's
// reference path and the reference functions.
#include <gtest/gtest.h>

#include "components/calc/tests/eval_support.h"
#include "components/model/workbook/style.h"

namespace kg::sheet {
namespace {

using test::eval_text;
using test::put;

struct Case {
    const char* formula;
    const char* expected;
};

Workbook column_workbook() {
    Workbook wb = new_workbook();
    put(wb, "A1", "1");
    put(wb, "A2", "2");
    put(wb, "A3", "3");
    put(wb, "B1", "b1");
    put(wb, "B2", "b2");
    put(wb, "B3", "b3");
    put(wb, "C1", "c1");
    put(wb, "C2", "c2");
    put(wb, "C3", "c3");
    return wb;
}

TEST(EvalSpecialForms, Conditions) {
    const Workbook wb = column_workbook();
    const Case cases[] = {
        {"=IF(TRUE)", "TRUE"},
        {"=IF(FALSE,1)", "FALSE"},
        {"=IF(TRUE,,2)", "0"},
        {"=IF(FALSE,1,)", "0"},
        {"=IF(\"yes\",1,2)", "#VALUE!"},
        {"=IF(#N/A,1,2)", "#N/A"},
        {"=IF(0,1,2)", "2"},
        {"=SUM(IF(1,A1:A3,0))", "6"},
        {"=ISREF(IF(1,A1:A3,0))", "TRUE"},
        {"=IF({TRUE,FALSE},1,2)", "{1,2}"},
        {"=IF({1;0},{\"a\",\"b\"},\"c\")", "{\"a\",\"b\";\"c\",\"c\"}"},
        {"=IF({TRUE,FALSE})", "{TRUE,FALSE}"},
        {"=IF(TRUE,1,1/0)", "1"},
        {"=IF(TRUE,1,Loop)", "1"},
        {"=IF()", "#VALUE!"},
        {"=IFS(FALSE,1)", "#N/A"},
        {"=IFS(TRUE)", "#VALUE!"},
        {"=IFS(FALSE,1,TRUE,2)", "2"},
        {"=IFS(1/0,1,TRUE,2)", "#DIV/0!"},
        {"=IFERROR({1,#DIV/0!,3},{7,8,9})", "{1,8,3}"},
        {"=IFERROR(1/0,\"x\")", "\"x\""},
        {"=IFERROR(2,1/0)", "2"},
        {"=IFNA(#DIV/0!,0)", "#DIV/0!"},
        {"=IFNA(#N/A,0)", "0"},
        {"=IFNA({1,#N/A},5)", "{1,5}"},
        {"=ISREF(IFERROR(A1:A2,0))", "TRUE"},
        {"=CHOOSE(2,\"a\",\"b\")", "\"b\""},
        {"=CHOOSE(3,\"a\",\"b\")", "#VALUE!"},
        {"=CHOOSE(0,\"a\",\"b\")", "#VALUE!"},
        {"=CHOOSE(1.9,\"a\",1/0)", "\"a\""},
        {"=CHOOSE(\"x\",1,2)", "#VALUE!"},
        {"=SUM(CHOOSE(2,B1:B3,A1:A3))", "6"},
        {"=CHOOSE({1,2},\"a\",\"b\")", "{\"a\",\"b\"}"},
        {"=SWITCH(2,1,\"one\",2,\"two\")", "\"two\""},
        {"=SWITCH(3,1,\"one\")", "#N/A"},
        {"=SWITCH(3,1,\"one\",\"none\")", "\"none\""},
        {"=SWITCH(\"1\",1,\"x\",\"y\")", "\"y\""},
        {"=SWITCH(\"A\",\"a\",1,2)", "1"},
        {"=SWITCH(1/0,1,2)", "#DIV/0!"},
        // A value that is an error is passed over; a result or value past
        // the match, and a result not taken, are never evaluated.
        {"=SWITCH(1,1/0,2,1,3)", "3"},
        {"=SWITCH(1,1,\"x\",1/0,\"y\")", "\"x\""},
        {"=SWITCH(1,1,\"x\",2,1/0)", "\"x\""},
        {"=SWITCH(2,1,Loop,2,\"two\",Loop)", "\"two\""},
        {"=ISREF(SWITCH(1,1,A1:A3))", "TRUE"},
    };
    for (const Case& c : cases) EXPECT_EQ(eval_text(wb, c.formula, "E2"), c.expected) << c.formula;
}

// IFS, IFERROR and IFNA over arrays choose cell by cell: a condition or a
// tested value that is an array gives one answer per cell, a fallback or a
// value that is an array gives its own cell (a single value repeats, cells
// past a smaller array are #N/A). The answers are LibreOffice Calc's for the
// same formulas entered as array formulas over A1:A3 = 1, 2, 3,
// B1:B3 = 0, 2, 1 and C1:C2 = 2, 3.
TEST(EvalSpecialForms, ConditionsOverArraysChooseCellByCell) {
    Workbook wb = new_workbook();
    for (const auto& [cell, input] : {std::pair{"A1", "1"}, {"A2", "2"}, {"A3", "3"}, {"B1", "0"}, {"B2", "2"},
                                      {"B3", "1"}, {"C1", "2"}, {"C2", "3"}})
        put(wb, cell, input);
    const Case cases[] = {
        {"=IFERROR(A1:A3/B1:B3,0)", "{0;1;3}"},
        {"=IFNA(MATCH(A1:A3,C:C,0),\"none\")", "{\"none\";1;2}"},
        {"=IFS(A1:A3>1,\"big\",TRUE,\"small\")", "{\"small\";\"big\";\"big\"}"},
        {"=IFS(A1:A3>2,\"x\",A1:A3>1,\"y\")", "{#N/A;\"y\";\"x\"}"},
        {"=IFS(FALSE,1,A1:A3>1,A1:A3*10,TRUE,0)", "{0;20;30}"},
        {"=IFERROR(A1:A3/B1:B3,{\"p\";\"q\";\"r\"})", "{\"p\";1;3}"},
        {"=IFNA(MATCH({1;5;6},A1:A3,0),{\"a\";\"b\"})", "{1;\"b\";#N/A}"},
        {"=IFERROR(A1:A3/B1:B3,A1:A3*100)", "{100;1;3}"},
        {"=IFS(A1:A3>1,A1:A3,TRUE,1/0)", "{#DIV/0!;2;3}"},
        {"=IFERROR(1/{1,0,1},{7,8,9})", "{1,8,1}"},
    };
    for (const Case& c : cases) EXPECT_EQ(eval_text(wb, c.formula, "E2"), c.expected) << c.formula;
}

// SWITCH in a formula matches an array expression cell by cell; the values
// and results beside it give their own cell (a single value repeats, a cell
// past a smaller array is #N/A, and as a value that #N/A is passed over). One
// value matches by the evaluator's comparison: it is not an error, it
// compares Equal (numbers within the comparison's tolerance, texts ignoring
// case, an empty cell as 0, "" or FALSE) and it is of the expression's kind,
// or one of the two is empty. The scalar and the array road answer alike.
// Answers checked against LibreOffice Calc with the same formulas (array
// formulas over three rows) on A1:A3 = 1, 2, 3, B1 = "a", B2 = "B" and B3
// empty; where Calc differs (marked) the evaluator's rule holds: Calc
// matches "1" with 1, matches neither an empty cell with 0 or FALSE nor the
// array's empty cell with "", gives #VALUE! for 0 against "" and for a cell
// past a smaller array of values, and with an error value passed over and
// no match gives that error instead of #N/A.
TEST(EvalSpecialForms, SwitchMatchesCellByCell) {
    Workbook wb = new_workbook();
    for (const auto& [cell, input] : {std::pair{"A1", "1"}, {"A2", "2"}, {"A3", "3"}, {"B1", "a"}, {"B2", "B"}})
        put(wb, cell, input);
    const Case cases[] = {
        {"=SWITCH(A1:A3,1,\"one\",2,\"two\",\"other\")", "{\"one\";\"two\";\"other\"}"},
        {"=SWITCH(A1:A3,1,\"one\",2,\"two\")", "{\"one\";\"two\";#N/A}"},
        {"=SWITCH(A1:A3,2,A1:A3*10,0)", "{0;20;0}"},
        {"=SWITCH(B1:B3,\"A\",1,\"b\",2,\"\",3,4)", "{1;2;3}"},  // Calc: {1;2;4}
        {"=SWITCH(B1:B3,0,\"zero\",FALSE,\"f\",\"-\")", "{\"-\";\"-\";\"zero\"}"},  // Calc: {"-";"-";"-"}
        {"=SWITCH(A1:A3/(A1:A3-2),-1,\"neg\",\"pos\")", "{\"neg\";#DIV/0!;\"pos\"}"},
        {"=SWITCH(A1:A3,{1;2;3},\"same\",\"diff\")", "{\"same\";\"same\";\"same\"}"},
        {"=SWITCH(A1:A3,1/0,\"x\",2,\"two\",\"none\")", "{\"none\";\"two\";\"none\"}"},
        {"=SWITCH(A1:A3,{1,2},\"x\",\"y\")", "{\"x\",\"y\";\"y\",\"x\";\"y\",\"y\"}"},
        {"=SWITCH(A1:A3,{1;2},\"x\",\"y\")", "{\"x\";\"x\";\"y\"}"},
        {"=SWITCH(A1:A3,{1;2},\"x\")", "{\"x\";\"x\";#N/A}"},  // Calc: {"x";"x";#VALUE!}
        {"=SWITCH(A1:A3>1,TRUE,\"big\",FALSE,\"small\")", "{\"small\";\"big\";\"big\"}"},
        {"=SWITCH(A1:A3,3,\"three\",1,\"one\")", "{\"one\";#N/A;\"three\"}"},
        {"=SWITCH(A1:A3*0.1,0.1,\"x\",0.3,\"z\",\"-\")", "{\"x\";\"-\";\"z\"}"},
        {"=SWITCH(A1:A3,\"1\",\"text\",TRUE,\"bool\",\"none\")", "{\"none\";\"none\";\"none\"}"},  // Calc: {"text";"none";"none"}
        {"=SWITCH(B3,0,\"zero\",\"none\")", "\"zero\""},  // Calc: "none"
        {"=SWITCH(B3,FALSE,\"f\",\"n\")", "\"f\""},      // Calc: "n"
        {"=SWITCH(1,1.0000000000001,2,3)", "3"},
        {"=SWITCH(0.1+0.2,0.3,\"x\",\"y\")", "\"x\""},
        {"=SWITCH(0,\"\",1,2)", "2"},  // Calc: #VALUE!
        {"=SWITCH(B3,\"\",1,2)", "1"},
        {"=SWITCH(1,1/0,2,1,3)", "3"},
        {"=SWITCH(1,1/0,2)", "#N/A"},  // Calc: #DIV/0!
        {"=SWITCH(1/0,1,2,3)", "#DIV/0!"},
        {"=SWITCH(2,1,\"one\",2,\"two\")", "\"two\""},
        {"=SWITCH(\"1\",1,\"x\",\"y\")", "\"y\""},  // Calc: "x"
        {"=SWITCH(1,1,\"x\",2,1/0)", "\"x\""},
    };
    for (const Case& c : cases) EXPECT_EQ(eval_text(wb, c.formula, "E2"), c.expected) << c.formula;
}

TEST(EvalSpecialForms, TextFormatsWithTheWorkbookDateSystem) {
    Workbook wb = new_workbook();
    const Case cases[] = {
        {"=TEXT(1234.567,\"#,##0.00\")", "\"1,234.57\""},
        {"=TEXT(0.25,\"0%\")", "\"25%\""},
        {"=TEXT(45292,\"yyyy-mm-dd\")", "\"2024-01-01\""},
        {"=TEXT({1,2},\"0.0\")", "{\"1.0\",\"2.0\"}"},
        {"=TEXT(1/0,\"0\")", "#DIV/0!"},
        {"=TEXT(1,#N/A)", "#N/A"},
        {"=TEXT(1)", "#VALUE!"},
    };
    for (const Case& c : cases) EXPECT_EQ(eval_text(wb, c.formula), c.expected) << c.formula;
    wb.date_system = DateSystem::D1904;
    EXPECT_EQ(eval_text(wb, "=TEXT(0,\"yyyy-mm-dd\")"), "\"1904-01-01\"");
}

TEST(EvalSpecialForms, CellInformation) {
    Workbook wb = new_workbook();
    wb.sheets[0] = std::make_shared<Sheet>(new_sheet("Data"));
    put(wb, "A1", "12");
    put(wb, "A2", "text");
    auto style_with = [&](std::string code) {
        Style s;
        s.num_fmt = make_format_code(std::move(code));
        return wb.styles.intern(s);
    };
    Sheet& sheet = *wb.sheet_mut(0);
    set_cell_style_at(sheet, 0, 0, style_with("0.00%"));
    set_cell_style_at(sheet, 1, 0, style_with("#,##0"));
    set_cell_style_at(sheet, 2, 0, style_with("m/d/yyyy"));
    set_cell_style_at(sheet, 3, 0, style_with("$#,##0.0"));
    set_cell_style_at(sheet, 4, 0, style_with("h:mm"));
    set_cell_style_at(sheet, 5, 0, style_with("0.000E+00"));
    Style unlocked;
    unlocked.protection.locked = false;
    set_cell_style_at(sheet, 6, 0, wb.styles.intern(unlocked));
    const Case cases[] = {
        {"=CELL(\"address\",B7)", "\"$B$7\""},
        {"=CELL(\"format\",A1)", "\"P2\""},
        {"=CELL(\"format\",A2)", "\",0\""},
        {"=CELL(\"format\",A3)", "\"D1\""},
        {"=CELL(\"format\",A4)", "\"C1\""},
        {"=CELL(\"format\",A5)", "\"D9\""},
        {"=CELL(\"format\",A6)", "\"S3\""},
        {"=CELL(\"format\",B1)", "\"G\""},
        {"=CELL(\"protect\",A7)", "0"},
        {"=CELL(\"protect\",A1)", "1"},
        {"=CELL(\"ROW\",C9)", "9"},
        {"=CELL(\"col\",C9)", "3"},
        {"=CELL(\"row\")", "4"},             // the formula cell D4
        {"=CELL(\"type\",A1)", "\"v\""},
        {"=CELL(\"type\",A2)", "\"l\""},
        {"=CELL(\"type\",Z9)", "\"b\""},
        {"=CELL(\"contents\",A1)", "12"},
        {"=CELL(\"width\",A1)", "8"},
        {"=CELL(\"sheetname\",A1)", "\"Data\""},
        {"=CELL(\"prefix\",A1)", "\"\""},
        {"=CELL(\"color\",A1)", "0"},
        {"=CELL(\"nope\",A1)", "#VALUE!"},
        {"=CELL(\"row\",5)", "#VALUE!"},
        {"=CELL(1/0,A1)", "#DIV/0!"},
    };
    for (const Case& c : cases) EXPECT_EQ(eval_text(wb, c.formula, "D4"), c.expected) << c.formula;
}

TEST(EvalSpecialForms, SubtotalSkipsHiddenFilteredAndNestedRows) {
    Workbook wb = new_workbook();
    for (int r = 1; r <= 10; ++r) put(wb, "A" + std::to_string(r), std::to_string(r));
    put(wb, "B1", "5");
    put(wb, "B2", "6");
    Sheet& s = *wb.sheet_mut(0);
    s.rows[2].hidden = true;  // row 3: hidden by the filter below
    s.rows[4].hidden = true;  // row 5: hidden by hand (outside the filter range)
    s.autofilter = AutoFilter{*parse_range_ref("A1:A4"), {FilterColumn{}}};
    EXPECT_EQ(eval_text(wb, "=SUBTOTAL(9,A1:A10)", "D1"), "52");   // 55 - 3
    EXPECT_EQ(eval_text(wb, "=SUBTOTAL(109,A1:A10)", "D1"), "47"); // 55 - 3 - 5
    EXPECT_EQ(eval_text(wb, "=SUBTOTAL(2,A1:A10)", "D1"), "9");
    EXPECT_EQ(eval_text(wb, "=SUBTOTAL(1,{1,2,3})", "D1"), "2");
    EXPECT_EQ(eval_text(wb, "=SUBTOTAL(12,A1:A10)", "D1"), "#VALUE!");
    EXPECT_EQ(eval_text(wb, "=SUBTOTAL(\"x\",A1:A10)", "D1"), "#VALUE!");
    EXPECT_EQ(eval_text(wb, "=SUBTOTAL(9)", "D1"), "#VALUE!");
    put(wb, "A6", "=1+SUBTOTAL(9,B1:B2)", Value::number(12));
    EXPECT_EQ(eval_text(wb, "=SUBTOTAL(9,A1:A10)", "D1"), "46");   // 52 - 6: the nested subtotal is skipped
    EXPECT_EQ(eval_text(wb, "=SUM(A1:A10)", "D1"), "61");
}

TEST(EvalSpecialForms, Aggregate) {
    Workbook wb = new_workbook();
    put(wb, "A1", "4");
    put(wb, "A2", "#DIV/0!");
    put(wb, "A3", "6");
    put(wb, "A4", "10");
    put(wb, "A5", "1");
    const Case cases[] = {
        {"=AGGREGATE(9,6,A1:A3)", "10"},
        {"=AGGREGATE(9,4,A1:A3)", "#DIV/0!"},
        {"=AGGREGATE(14,6,A1:A5,2)", "6"},
        {"=AGGREGATE(15,6,A1:A5,1)", "1"},
        {"=AGGREGATE(14,6,A1:A5)", "#VALUE!"},
        {"=AGGREGATE(12,6,A1:A5)", "5"},
        {"=AGGREGATE(16,6,A1:A5,0.5)", "5"},
        {"=AGGREGATE(17,6,A1:A5,3)", "7"},
        {"=AGGREGATE(4,6,A1:A5)", "10"},
        {"=AGGREGATE(3,6,A1:A5)", "4"},
        {"=AGGREGATE(20,6,A1:A5)", "#VALUE!"},
        {"=AGGREGATE(9,6)", "#VALUE!"},
    };
    for (const Case& c : cases) EXPECT_EQ(eval_text(wb, c.formula, "D1"), c.expected) << c.formula;
}

TEST(EvalSpecialForms, SumCountAverageAccumulation) {
    Workbook wb = new_workbook();
    put(wb, "A1", "1");
    put(wb, "A2", "#N/A");
    put(wb, "A3", "3");
    put(wb, "B1", "text");
    put(wb, "B2", "TRUE");
    put(wb, "B3", "2");
    put(wb, "C3", "2");
    put(wb, "C5", "10");
    const Case cases[] = {
        {"=SUM(A1:A3)", "#N/A"},
        {"=SUM(B1:B3)", "2"},                // texts and truth values in cells are skipped
        {"=SUM(\"3\",TRUE,B3)", "6"},        // typed ones are converted
        {"=SUM(\"x\")", "#VALUE!"},
        {"=SUM({1,2;3,4})", "10"},
        {"=SUM(A1,A3,5)", "9"},
        {"=SUM(D1:D3)", "0"},
        {"=SUM(1E308,1E308)", "#NUM!"},
        {"=SUM(B:B)", "2"},
        {"=SUMIF(A1:A3,\">0\",B3)", "2"},    // the sum range takes the criteria range's size: B3:B5
        {"=SUMIF(A1:A3,\">0\",B1)", "2"},
        {"=SUMIF(A1:A3,\">0\",C3)", "12"},
        {"=AVERAGEIF(A1:A3,\">0\",C3)", "6"},  // C3:C5 as well
        {"=COUNT(A1:B3,4)", "4"},
        {"=AVERAGE(A1,A3,B3)", "2"},
        {"=AVERAGE(B1:B3)", "2"},
    };
    for (const Case& c : cases) EXPECT_EQ(eval_text(wb, c.formula, "E1"), c.expected) << c.formula;
}

TEST(EvalSpecialForms, XlookupReturnsAReference) {
    Workbook wb = column_workbook();
    put(wb, "A2", "2");
    const Case cases[] = {
        {"=XLOOKUP(2,A1:A3,B1:C3)", "{\"b2\",\"c2\"}"},
        {"=ISREF(XLOOKUP(2,A1:A3,B1:C3))", "TRUE"},
        {"=XLOOKUP(9,A1:A3,B1:B3,\"none\")", "\"none\""},
        {"=XLOOKUP(9,A1:A3,B1:B3)", "#N/A"},
        {"=XLOOKUP(3,A1:A3,B1:B3,,0,-1)", "\"b3\""},
        {"=XLOOKUP(2,{1,2,3},{\"x\",\"y\",\"z\"})", "\"y\""},  // values go to the registry
        {"=ISREF(XLOOKUP(2,{1,2,3},{\"x\",\"y\",\"z\"}))", "FALSE"},
    };
    for (const Case& c : cases) EXPECT_EQ(eval_text(wb, c.formula, "E1"), c.expected) << c.formula;
}

// INDIRECT of several texts is an array of references: a function taking
// it is called once for each element (the sum across sheets), arrays of
// single values beside it are read in step, and read as one value it is
// its first element.
TEST(EvalSpecialForms, IndirectOfSeveralTextsIsAnArrayOfReferences) {
    Workbook wb = new_workbook();
    for (const char* name : {"Jan", "Feb"}) wb.push_sheet(new_sheet(name));
    for (std::size_t s = 1; s <= 2; ++s) {
        put(wb, "A1", "x", Value(), s);
        put(wb, "A2", "y", Value(), s);
        put(wb, "A3", "x", Value(), s);
        put(wb, "B1", std::to_string(s), Value(), s);
        put(wb, "B2", std::to_string(10 * s), Value(), s);
        put(wb, "B3", std::to_string(100 * s), Value(), s);
    }
    put(wb, "D1", "Jan");
    put(wb, "D2", "Feb");
    const std::string items = "INDIRECT(D1:D2&\"!A1:A3\")", amounts = "INDIRECT(D1:D2&\"!B1:B3\")";
    const struct {
        std::string formula, expected;
    } cases[] = {
        {"=SUMIF(" + items + ",\"x\"," + amounts + ")", "{101;202}"},
        {"=SUMPRODUCT(SUMIF(" + items + ",\"x\"," + amounts + "))", "303"},
        {"=SUMPRODUCT(COUNTIFS(" + items + ",\"x\"," + amounts + ",\">5\"))", "2"},
        {"=SUMPRODUCT(SUMIFS(" + amounts + "," + items + ",{\"x\";\"y\"}))", "121"},
        {"=SUMIF(" + items + ",{\"x\",\"y\"}," + amounts + ")", "{101,10;202,20}"},
        {"=SUM(" + amounts + ",1)", "{112;223}"},
        {"=SUMPRODUCT(N(INDIRECT(D1:D2&\"!B2\")))", "30"},
        {"=INDIRECT(D1:D2&\"!B2\")", "10"},
        {"=INDIRECT({\"Jan!B2\",\"Nope!B2\"})", "#REF!"},
        {"=SUMIF(INDIRECT(\"Feb!A1:A3\"),\"x\",INDIRECT(\"Feb!B1:B3\"))", "202"},
    };
    for (const auto& c : cases) EXPECT_EQ(eval_text(wb, c.formula, "E1"), c.expected) << c.formula;
}

TEST(EvalSpecialForms, ReferenceFunctions) {
    Workbook wb = column_workbook();
    wb.push_sheet(new_sheet("Sheet2"));
    wb.push_sheet(new_sheet("Sheet3"));
    put(wb, "B2", "20");
    put(wb, "D1", "=1+1", Value::number(2));
    const Case cases[] = {
        {"=INDIRECT(\"B2\")", "20"},
        {"=INDIRECT(\"R1C1\",FALSE)", "1"},
        {"=ROW(INDIRECT(\"R[-1]C\",FALSE))", "4"},
        {"=INDIRECT(\"B2\",FALSE)", "#REF!"},
        {"=INDIRECT(\"1+1\")", "#REF!"},
        {"=INDIRECT(\"R0C1\",FALSE)", "#REF!"},
        {"=ROWS(OFFSET(A1,2,1))&CELL(\"address\",OFFSET(A1,2,1))", "\"1$B$3\""},
        {"=CELL(\"address\",OFFSET(B3,0,0,-2,1))&ROWS(OFFSET(B3,0,0,-2,1))", "\"$B$22\""},
        {"=OFFSET(A1,-1,0)", "#REF!"},
        {"=OFFSET(A1,0,0,0,1)", "#REF!"},
        {"=OFFSET(1,0,0)", "#VALUE!"},
        {"=INDEX(A1:C3,2,3)", "\"c2\""},
        {"=INDEX(A1:C1,2)", "\"b1\""},
        {"=INDEX(A1:C3,0,2)", "{\"b1\";20;\"b3\"}"},
        {"=INDEX({1,2;3,4},2,1)", "3"},
        {"=INDEX(A1:C3,4,1)", "#REF!"},
        {"=INDEX(A1:C3,-1,1)", "#VALUE!"},
        {"=INDEX((A1:B2,B1:C2),1,1,2)", "\"b1\""},
        {"=INDEX(A1:C3,{1;2},1)", "{1;2}"},
        {"=ROW()", "5"},
        {"=COLUMN()", "3"},
        {"=ROW(A2:A4)", "{2;3;4}"},
        {"=COLUMN(B:D)", "{2,3,4}"},
        {"=ROWS((A1:A2,B1:B2))", "#REF!"},
        {"=ROWS({1;2;3})", "3"},
        {"=COLUMNS(5)", "1"},
        {"=AREAS((A1,B1:B2,C3))", "3"},
        {"=ISREF(A1)", "TRUE"},
        {"=ISREF(1/0)", "FALSE"},
        {"=SHEET()", "1"},
        {"=SHEET(\"Sheet3\")", "3"},
        {"=SHEET(\"nope\")", "#N/A"},
        {"=SHEETS(Sheet1:Sheet3!A1)", "3"},
        {"=SHEETS()", "3"},
        {"=FORMULATEXT(D1)", "\"=1+1\""},
        {"=FORMULATEXT(A1)", "#N/A"},
        {"=ISFORMULA(D1)", "TRUE"},
    };
    for (const Case& c : cases) EXPECT_EQ(eval_text(wb, c.formula, "C5"), c.expected) << c.formula;
}

// Whole rows and columns keep their full size for the functions that ask
// for a reference's shape: the numbers do not depend on where data ends.
TEST(EvalSpecialForms, WholeLinesKeepTheirShapeWhateverTheUsedRange) {
    Workbook empty = new_workbook();
    Workbook small = new_workbook();
    put(small, "A1", "1");
    const Case cases[] = {
        {"=COLUMN(B:D)", "{2,3,4}"},
        {"=ROW(2:4)", "{2;3;4}"},
        {"=COLUMN(C:C)", "3"},
        {"=ROW(7:7)", "7"},
        {"=COLUMNS(COLUMN(1:1))", "16384"},
        {"=ROWS(B:D)&\",\"&COLUMNS(B:D)", "\"1048576,3\""},
    };
    for (const Workbook* wb : {&empty, &small}) {
        for (const Case& c : cases) EXPECT_EQ(eval_text(*wb, c.formula, "F9"), c.expected) << c.formula;
    }
    EXPECT_EQ(eval_text(small, "=ROWS(ROW(A:A))", "F9"), "1048576");
}

TEST(EvalSpecialForms, TrimRange) {
    Workbook wb = new_workbook();
    for (int r = 3; r <= 7; ++r) put(wb, "A" + std::to_string(r), std::to_string(r));
    const Case cases[] = {
        {"=ROW(TRIMRANGE(A1:A100))", "{3;4;5;6;7}"},
        {"=ROWS(TRIMRANGE(A1:A100,2))", "7"},
        {"=TRIMRANGE(B1:B100)", "#CALC!"},
        {"=TRIMRANGE(A1:A100,4)", "#VALUE!"},
        {"=ROWS(A1:.A100)", "7"},
        {"=ROWS(A1.:A100)", "5"},            // cut to the used rows first, then the leading blanks
        {"=TRIMRANGE({\"\",1;2,3})", "{\"\",1;2,3}"},
    };
    for (const Case& c : cases) EXPECT_EQ(eval_text(wb, c.formula, "C1"), c.expected) << c.formula;
}

}  // namespace
}  // namespace kg::sheet
