// The engineering functions against the reference table of an independent
// spreadsheet.
#include <gtest/gtest.h>

#include "reference_table.h"

namespace cellforge {
namespace {

TEST(EngineeringReference, AgreesWithTheReferenceTable) { testing::check_reference_table("engineering-reference.tsv"); }

}  // namespace
}  // namespace cellforge
