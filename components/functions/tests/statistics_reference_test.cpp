// The statistics functions against the reference table of an independent
// spreadsheet.
#include <gtest/gtest.h>

#include "reference_table.h"

namespace cellforge {
namespace {

TEST(StatisticsReference, AgreesWithTheReferenceTable) { testing::check_reference_table("statistics-reference.tsv"); }

}  // namespace
}  // namespace cellforge
