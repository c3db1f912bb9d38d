// The engineering functions against the reference table of an independent
// spreadsheet.
#include <gtest/gtest.h>

#include "components/functions/tests/reference_table.h"

namespace kg::sheet {
namespace {

TEST(EngineeringReference, AgreesWithTheReferenceTable) { testing::check_reference_table("engineering-reference.tsv"); }

}  // namespace
}  // namespace kg::sheet
