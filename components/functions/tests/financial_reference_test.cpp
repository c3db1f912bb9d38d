// The financial functions against the reference table of an independent
// spreadsheet.
#include <gtest/gtest.h>

#include "reference_table.h"

namespace cellforge {
namespace {

TEST(FinancialReference, AgreesWithTheReferenceTable) { testing::check_reference_table("financial-reference.tsv"); }

}  // namespace
}  // namespace cellforge
