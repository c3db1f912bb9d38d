// Edge arguments of the date and time, text, financial and engineering
// functions (zero, negative, huge and fractional counts, numbers written as
// text, errors and empty cells, leap days and 29 February 1900) against
// results computed once by LibreOffice Calc from a package book
// (scripts/gen-calc-edge-function-vectors.py).
#include <gtest/gtest.h>

#include "components/calc/tests/calc_formula_table.h"

namespace kg::sheet {
namespace {

TEST(EvalEdgeReference, AgreesWithCalc) { formula_table::check_against_table("calc_edge_functions.tsv"); }

}  // namespace
}  // namespace kg::sheet
