// Lookup, reference, criteria, TEXT and dynamic-array formulas over a small
// sheet of data (and a second sheet of a few cells), against results
// computed once by LibreOffice Calc (scripts/gen-calc-lookup-vectors.py).
#include <gtest/gtest.h>

#include "components/calc/tests/calc_formula_table.h"

namespace kg::sheet {
namespace {

TEST(EvalLookupReference, AgreesWithCalc) { formula_table::check_against_table("calc_lookup.tsv"); }

}  // namespace
}  // namespace kg::sheet
