// Registry rows of the database table (places 479-490).
#include "components/functions/database/database_functions.h"
#include "components/functions/function_tables.h"

namespace kg::sheet {

namespace {

using arg_kinds::kWhole;

// Category given to all twelve database rows, kept as one constant so the rows cannot drift apart.
constexpr auto kDatabase = FunctionCategory::Database;

// A row pairs its place with the name, argument kinds, syntax line, description, least and
// greatest argument count, implementation and category. The places run on without gaps from DSUM
// to DVARP. The square brackets around field in DCOUNT and DCOUNTA do not lower the least count:
// it stays 3, so a call that leaves the field out still needs its position, as in
// DCOUNT(A1:C9,,E1:E2), and criteria stays the third argument.
constexpr FunctionRow kRows[] = {
    {479, {"DSUM", kWhole, "DSUM(database, field, criteria)", "Adds the numbers in a field of the records that meet the criteria.", 3, 3, fn_dsum, kDatabase, 0}},
    {480, {"DAVERAGE", kWhole, "DAVERAGE(database, field, criteria)", "Averages the numbers in a field of the records that meet the criteria.", 3, 3, fn_daverage, kDatabase, 0}},
    {481, {"DCOUNT", kWhole, "DCOUNT(database, [field], criteria)", "Counts numeric cells in a field of the matching records (or the matching records).", 3, 3, fn_dcount, kDatabase, 0}},
    {482, {"DCOUNTA", kWhole, "DCOUNTA(database, [field], criteria)", "Counts non-blank cells in a field of the matching records (or the matching records).", 3, 3, fn_dcounta, kDatabase, 0}},
    {483, {"DGET", kWhole, "DGET(database, field, criteria)", "Returns the field value of the single record that meets the criteria.", 3, 3, fn_dget, kDatabase, 0}},
    {484, {"DMAX", kWhole, "DMAX(database, field, criteria)", "Largest number in a field of the matching records.", 3, 3, fn_dmax, kDatabase, 0}},
    {485, {"DMIN", kWhole, "DMIN(database, field, criteria)", "Smallest number in a field of the matching records.", 3, 3, fn_dmin, kDatabase, 0}},
    {486, {"DPRODUCT", kWhole, "DPRODUCT(database, field, criteria)", "Multiplies the numbers in a field of the matching records.", 3, 3, fn_dproduct, kDatabase, 0}},
    {487, {"DSTDEV", kWhole, "DSTDEV(database, field, criteria)", "Sample standard deviation of a field over the matching records.", 3, 3, fn_dstdev, kDatabase, 0}},
    {488, {"DSTDEVP", kWhole, "DSTDEVP(database, field, criteria)", "Population standard deviation of a field over the matching records.", 3, 3, fn_dstdevp, kDatabase, 0}},
    {489, {"DVAR", kWhole, "DVAR(database, field, criteria)", "Sample variance of a field over the matching records.", 3, 3, fn_dvar, kDatabase, 0}},
    {490, {"DVARP", kWhole, "DVARP(database, field, criteria)", "Population variance of a field over the matching records.", 3, 3, fn_dvarp, kDatabase, 0}},
};

}  // namespace

// The span views the static table without copying it, so it stays valid for the life of the
// program. Its length comes from the array, and a new row needs no count changed here.
std::span<const FunctionRow> database_rows() { return kRows; }

}  // namespace kg::sheet
