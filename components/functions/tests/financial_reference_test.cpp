// The financial functions against the reference table of an independent
// spreadsheet.
#include <gtest/gtest.h>

#include "components/functions/tests/reference_table.h"

namespace kg::sheet {
namespace {

TEST(FinancialReference, AgreesWithTheReferenceTable) { testing::check_reference_table("financial-reference.tsv"); }

}  // namespace
}  // namespace kg::sheet
