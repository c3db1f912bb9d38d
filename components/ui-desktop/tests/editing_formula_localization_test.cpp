#include <gtest/gtest.h>

#include "components/model/formula/parser.h"
#include "components/model/formula/spanish_names.h"
#include "components/model/workbook/sheet_access.h"
#include "components/model/workbook/workbook.h"
#include "components/ui-desktop/editing/formula_faults.h"
#include "components/ui-desktop/editing/formula_localization.h"

namespace kg::sheet::ui {

namespace {

struct Case {
    const char* stored;
    const char* shown;
};

}  // namespace

TEST(FormulaLocalization, StoredFormulasShowInTheSpanishForm) {
    const Workbook wb = new_workbook();
    const Case cases[] = {
        {"=SUM(A1,B1)", "=SUMA(A1;B1)"},
        {"=IF(A1>0.5,TRUE,FALSE)", "=SI(A1>0,5;VERDADERO;FALSO)"},
        {"={1,2;3,4}", "={1\\2;3\\4}"},
        {"=MAX(A1,B1)", "=MAX(A1;B1)"},
        {"=SUMIF(A1:A3,\">1\",B1:B3)", "=SUMAR.SI(A1:A3;\">1\";B1:B3)"},
        {"plain text", "plain text"},
        {"=SUM(", "=SUM("},  // does not parse: shown as stored
    };
    for (const Case& c : cases) EXPECT_EQ(formula_text_for_editing(c.stored, true, wb, 0), c.shown) << c.stored;
    // In English only the "_xludf." prefixes go.
    EXPECT_EQ(formula_text_for_editing("=SUM(A1,B1)", false, wb, 0), "=SUM(A1,B1)");
    EXPECT_EQ(formula_text_for_editing("=_xludf.FOO(A1)", false, wb, 0), "=FOO(A1)");
}

// A function a file names with a prefix this program keeps (one it does
// not know) shows without it while edited; left as shown, the formula keeps
// what the file wrote, edited it is what was typed.
TEST(FormulaLocalization, KeptFunctionPrefixesAreHiddenWhileEditing) {
    Workbook wb = new_workbook();
    wb.sheet_mut(0)->cells.set(0, 0, cell_from_formula(parse_formula_input("=_xlfn.FUTUREFN(B1)+_xlfn._xlws.NEWFN(1)")));
    const std::string stored = "=" + wb.sheet(0).cells.get(0, 0)->formula->text();
    EXPECT_EQ(stored, "=_xlfn.FUTUREFN(B1)+_xlfn._xlws.NEWFN(1)");
    const std::string shown = formula_text_for_editing(stored, false, wb, 0);
    EXPECT_EQ(shown, "=FUTUREFN(B1)+NEWFN(1)");
    EXPECT_EQ(*formula_text_from_editing(shown, false, wb, 0, 0, 0), stored);
    EXPECT_EQ(*formula_text_from_editing("=FUTUREFN(B2)+NEWFN(1)", false, wb, 0, 0, 0), "=FUTUREFN(B2)+NEWFN(1)");
    EXPECT_EQ(formula_text_for_editing("=_xlfn.FUTUREFN(1.5,2)", true, wb, 0), "=FUTUREFN(1,5;2)");
}

TEST(FormulaLocalization, TypedSpanishIsStoredCanonical) {
    const Workbook wb = new_workbook();
    const Case cases[] = {
        {"=SUMA(A1;A2)", "=SUM(A1,A2)"},
        {"=suma(a1;b1", "=SUM(A1,B1)"},  // one parenthesis added
        {"=SI(A1;VERDADERO;FALSO)", "=IF(A1,TRUE,FALSE)"},
        {"=LET(x;SI(A1;1;2);x)", "=LET(x,IF(A1,1,2),x)"},
        {"=LET(VERDADERO;1;VERDADERO+1)", "=LET(VERDADERO,1,VERDADERO+1)"},  // the variable stays a name
        {"3,5", "3.5"},
        {" 12,5% ", "12.5%"},
        {"1,234,5", "1,234,5"},
        {"abc", "abc"},
    };
    for (const Case& c : cases) {
        auto stored = formula_text_from_editing(c.stored, true, wb, 0, 0, 0);
        ASSERT_TRUE(stored) << c.stored << ": " << stored.error().message;
        EXPECT_EQ(*stored, c.shown) << c.stored;
    }
    EXPECT_FALSE(formula_text_from_editing("=1+*2", true, wb, 0, 0, 0));
    EXPECT_EQ(*formula_text_from_editing("=SUMA(A1;A2)", false, wb, 0, 0, 0), "=SUMA(A1;A2)");  // English: as typed
}

// A blank intersects references only: "A1 FALSE" does not read, so neither
// does "A1 FALSO", whose FALSO the Spanish form takes for the value. Where
// the same words read in the workbook's form they are stored.
TEST(FormulaLocalization, SpanishBooleansBesideAnIntersectingBlankAreRefused) {
    const Workbook wb = new_workbook();
    for (const char* typed : {"=A1 FALSO", "=VERDADERO A1", "=A1:FALSO B2", "=SUMA(A1 VERDADERO)", "=B2 VERDADERO%",
                              "=-FALSO A1"}) {
        auto stored = formula_text_from_editing(typed, true, wb, 0, 0, 0);
        ASSERT_FALSE(stored) << typed << " stored as " << *stored;
        const std::string shown = formula_fault_message(typed, true, stored.error());
        EXPECT_NE(shown.find("is a value, not a reference"), std::string::npos) << typed << ": " << shown;
    }
    const Case kept[] = {
        {"=A1 (FALSO)", "=A1 (FALSE)"},
        {"=A1:FALSO", "=A1:FALSE"},
        {"=LET(FALSO;A1;FALSO B1)", "=LET(FALSO,A1,FALSO B1)"},  // the variable is a reference
        {"=A1 B1:C2", "=A1 B1:C2"},
    };
    for (const Case& c : kept) {
        auto stored = formula_text_from_editing(c.stored, true, wb, 0, 0, 0);
        ASSERT_TRUE(stored) << c.stored << ": " << stored.error().message;
        EXPECT_EQ(*stored, c.shown);
        EXPECT_TRUE(parse_formula(stored->substr(1), false)) << *stored;
    }
}

TEST(FormulaLocalization, NamesTheWorkbookDefinesAreNeverRenamed) {
    Workbook wb = new_workbook();
    wb.names.push_back(DefinedName{"SUMA", std::nullopt, "=Sheet1!$A$1", "", false});
    EXPECT_EQ(formula_text_for_editing("=SUM(A1)", true, wb, 0), "=SUM(A1)");
    EXPECT_EQ(localized_function_name("SUM", true, wb, 0), "SUM");
    EXPECT_EQ(localized_function_name("AVERAGE", true, wb, 0), "PROMEDIO");
    EXPECT_EQ(localize_begin_edit_text("=AVERAGE(", true, wb, 0), "=PROMEDIO(");
}

// A workbook may define a name spelled like a Spanish boolean. Under the
// Spanish interface the name wins: a formula using it shows the name and
// types back as it, beside the blank of an intersection too; a boolean of
// the same formula stays in English, where the Spanish word would read as
// the name. A formula naming such a word where the sheet defines no name
// of it (a name of another sheet, a deleted one) reads the word as the
// boolean when typed, as a function of the file named like a Spanish one
// is read as the English function; left as shown, the cell keeps its
// formula.
TEST(FormulaLocalization, NamesSpelledLikeSpanishBooleansTypeBackAsNames) {
    Workbook wb = new_workbook();
    wb.push_sheet(new_sheet("Sheet2"));
    wb.names.push_back(DefinedName{"VERDADERO", std::nullopt, "=Sheet1!$A$1:$B$2", "", false});
    wb.names.push_back(DefinedName{"falso", 0, "=Sheet1!$B$1:$C$3", "", false});
    const struct {
        std::uint32_t sheet;
        bool in_cell;  // typed back into the cell that holds the formula
        const char* stored;
        const char* shown;
    } cases[] = {
        {0, false, "=VERDADERO", "=VERDADERO"},
        {0, false, "=A1:B2 VERDADERO", "=A1:B2 VERDADERO"},
        {0, false, "=VERDADERO B1:C3", "=VERDADERO B1:C3"},
        {0, false, "=VERDADERO falso", "=VERDADERO falso"},
        {0, false, "=SUM(VERDADERO falso,1.5)", "=SUMA(VERDADERO falso;1,5)"},
        {0, false, "=-VERDADERO A1%", "=-VERDADERO A1%"},
        {0, false, "=IF(TRUE,VERDADERO,FALSE)", "=SI(TRUE;VERDADERO;FALSE)"},
        {0, false, "={TRUE,FALSE}", "={TRUE\\FALSE}"},
        {0, false, "=TRUE()", "=TRUE()"},
        {1, false, "=IF(TRUE,VERDADERO,FALSE)", "=SI(TRUE;VERDADERO;FALSO)"},  // falso is Sheet1's
        {1, false, "=VERDADERO Sheet1!falso", "=VERDADERO Sheet1!falso"},
        {1, true, "=A1 falso", "=A1 falso"},
        {1, true, "=falso+1", "=falso+1"},
        {1, true, "=SUM(falso A1:B2,TRUE)", "=SUMA(falso A1:B2;TRUE)"},
        {0, true, "=BUSCARV(A1,B1:C2)", "=BUSCARV(A1;B1:C2)"},  // a function of the file, not VLOOKUP
    };
    for (const auto& c : cases) {
        wb.sheet_mut(c.sheet)->cells.set(5, 5, cell_from_formula(parse_formula_input(c.in_cell ? c.stored : "=1")));
        const std::string shown = formula_text_for_editing(c.stored, true, wb, c.sheet);
        EXPECT_EQ(shown, c.shown) << c.stored;
        auto typed_back = formula_text_from_editing(shown, true, wb, c.sheet, 5, 5);
        ASSERT_TRUE(typed_back) << shown << ": " << typed_back.error().message;
        EXPECT_EQ(*typed_back, c.stored) << shown;
    }
    // Typed anew where no name of the word is seen, it is the boolean.
    EXPECT_EQ(*formula_text_from_editing("=falso+2", true, wb, 1, 5, 5), "=FALSE+2");
}

TEST(FormulaLocalization, SpanishNameTable) {
    EXPECT_EQ(spanish_function_name("sumif"), "SUMAR.SI");
    EXPECT_EQ(english_function_name("buscarv"), "VLOOKUP");
    EXPECT_EQ(english_function_name("MAX"), "MAX");
}

}  // namespace kg::sheet::ui
