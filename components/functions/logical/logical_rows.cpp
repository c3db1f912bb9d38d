// Registry rows of the logical and information table (places 387-424).
#include "components/functions/function_tables.h"
#include "components/functions/logical/logical_functions.h"

namespace kg::sheet {

namespace {

using arg_kinds::kScalar;
using arg_kinds::kWhole;

// Describes the logical, information, web and cube functions to the registry as one constant
// table, tying each name to its syntax text, help text, argument limits, implementation and
// category. The code here computes nothing: logical_info_rows hands the table out, and the
// registry orders the rows by place and finds them by name. These constants shorten the category
// column. The category is independent of the place: CHOOSE sits among the logical rows but is
// filed under Lookup.
constexpr auto kInfo = FunctionCategory::Information;
constexpr auto kLogic = FunctionCategory::Logical;
constexpr auto kWeb = FunctionCategory::Web;
constexpr auto kCube = FunctionCategory::Cube;
// Stands in the maximum column of functions that take an open-ended list, such as AND, IFS and
// CUBEVALUE. It limits the count only; a rule about pairs has to be kept by the function itself.
constexpr std::size_t kLogicalAny = kUnlimitedArgs;

// Places run from 387 to 424 without a gap, one row each, and place 387 ends up at index 386 of
// the registry's descriptors. Names must be in upper case and without an _XLFN. prefix, because
// lookup normalises the typed name that way before searching; a name already registered by an
// earlier row would stay hidden. The two numbers after the help text are the fewest and most
// arguments: IF has 2 and 3. Functions that examine arrays themselves, such as AND, TYPE and IF,
// are marked kWhole.
constexpr FunctionRow kLogicalRows[] = {
    {387, {"ISBLANK", kScalar, "ISBLANK(value)", "TRUE when the value refers to an empty cell.", 1, 1, fn_isblank, kInfo, 0}},
    {388, {"ISERR", kScalar, "ISERR(value)", "TRUE when the value is any error other than #N/A.", 1, 1, fn_iserr, kInfo, 0}},
    {389, {"ISERROR", kScalar, "ISERROR(value)", "TRUE when the value is any error.", 1, 1, fn_iserror, kInfo, 0}},
    {390, {"ISNA", kScalar, "ISNA(value)", "TRUE when the value is the #N/A error.", 1, 1, fn_isna, kInfo, 0}},
    {391, {"ISNUMBER", kScalar, "ISNUMBER(value)", "TRUE when the value is a number.", 1, 1, fn_isnumber, kInfo, 0}},
    {392, {"ISTEXT", kScalar, "ISTEXT(value)", "TRUE when the value is text.", 1, 1, fn_istext, kInfo, 0}},
    {393, {"ISNONTEXT", kScalar, "ISNONTEXT(value)", "TRUE when the value is anything other than text.", 1, 1, fn_isnontext, kInfo, 0}},
    {394, {"ISLOGICAL", kScalar, "ISLOGICAL(value)", "TRUE when the value is TRUE or FALSE.", 1, 1, fn_islogical, kInfo, 0}},
    {395, {"ISEVEN", kScalar, "ISEVEN(number)", "TRUE when the integer part of a number is even.", 1, 1, fn_iseven, kInfo, 0}},
    {396, {"ISODD", kScalar, "ISODD(number)", "TRUE when the integer part of a number is odd.", 1, 1, fn_isodd, kInfo, 0}},
    {397, {"TYPE", kWhole, "TYPE(value)", "Returns a code for the kind of value: 1 number, 2 text, 4 logical, 16 error, 64 array.", 1, 1, fn_type, kInfo, 0}},
    {398, {"ERROR.TYPE", kScalar, "ERROR.TYPE(error_val)", "Returns the number identifying an error value, or #N/A if it is not an error.", 1, 1, fn_error_type, kInfo, 0}},
    {399, {"NA", kScalar, "NA()", "Returns the #N/A error value.", 0, 0, fn_not_available, kInfo, 0}},
    {400, {"N", kWhole, "N(value)", "Converts a value to a number: numbers stay, TRUE is 1, everything else is 0.", 1, 1, fn_n, kInfo, 0}},
    {401, {"INFO", kScalar, "INFO(type_text)", "Returns information about the operating environment.", 1, 1, fn_info, kInfo, 0}},
    {402, {"AND", kWhole, "AND(logical1, [logical2], ...)", "TRUE when every argument is TRUE.", 1, kLogicalAny, fn_and, kLogic, 0, 0, 1}},
    {403, {"OR", kWhole, "OR(logical1, [logical2], ...)", "TRUE when at least one argument is TRUE.", 1, kLogicalAny, fn_or, kLogic, 0, 0, 1}},
    {404, {"XOR", kWhole, "XOR(logical1, [logical2], ...)", "TRUE when an odd number of arguments are TRUE.", 1, kLogicalAny, fn_xor, kLogic, 0, 0, 1}},
    {405, {"NOT", kScalar, "NOT(logical)", "Reverses a logical value.", 1, 1, fn_not, kLogic, 0}},
    {406, {"TRUE", kScalar, "TRUE()", "Returns the logical value TRUE.", 0, 0, fn_true, kLogic, 0}},
    {407, {"FALSE", kScalar, "FALSE()", "Returns the logical value FALSE.", 0, 0, fn_false, kLogic, 0}},
    {408, {"IF", kWhole, "IF(logical_test, [value_if_true], [value_if_false])", "Returns one value when a condition is TRUE and another when it is FALSE.", 2, 3, fn_if, kLogic, 0, 0, 1}},
    {409, {"IFS", kWhole, "IFS(logical_test1, value_if_true1, ...)", "Returns the value paired with the first condition that is TRUE.", 2, kLogicalAny, fn_ifs, kLogic, 0, 0, 1}},
    {410, {"IFERROR", kWhole, "IFERROR(value, value_if_error)", "Returns a fallback when the value is an error, otherwise the value.", 2, 2, fn_iferror, kLogic, 0, 0, 1}},
    {411, {"IFNA", kWhole, "IFNA(value, value_if_na)", "Returns a fallback when the value is #N/A, otherwise the value.", 2, 2, fn_ifna, kLogic, 0, 0, 1}},
    {412, {"SWITCH", kWhole, "SWITCH(expression, value1, result1, [default_or_value2, result2], ...)", "Compares an expression with a list of values and returns the result paired with the first match.", 3, kLogicalAny, fn_switch, kLogic, 0, 0, 1}},
    {413, {"CHOOSE", kWhole, "CHOOSE(index_num, value1, [value2], ...)", "Picks a value from the list by its position.", 2, kLogicalAny, fn_choose, FunctionCategory::Lookup, 0, 0, 1}},
    {414, {"HYPERLINK", kScalar, "HYPERLINK(link_location, [friendly_name])", "Creates a link; the cell shows the friendly name, or the link itself.", 1, 2, fn_hyperlink, kInfo, 0}},
    {415, {"ENCODEURL", kScalar, "ENCODEURL(text)", "Percent-encodes text for use in a URL.", 1, 1, fn_encodeurl, kWeb, 0}},
    {416, {"WEBSERVICE", kScalar, "WEBSERVICE(url)", "Fetches data from a web service (not available; returns #VALUE!).", 1, 1, fn_unavailable_web, kWeb, 0}},
    {417, {"FILTERXML", kScalar, "FILTERXML(xml, xpath)", "Extracts data from XML with an XPath (not available; returns #VALUE!).", 2, 2, fn_unavailable_web, kWeb, 0}},
    {418, {"CUBEKPIMEMBER", kWhole, "CUBEKPIMEMBER(connection, kpi_name, kpi_property, [caption])", "Returns a key performance indicator property from a cube (no cube connections; #N/A).", 3, 4, fn_not_available, kCube, 0}},
    {419, {"CUBEMEMBER", kWhole, "CUBEMEMBER(connection, member_expression, [caption])", "Returns a member or tuple from a cube (no cube connections; #N/A).", 2, 3, fn_not_available, kCube, 0}},
    {420, {"CUBEMEMBERPROPERTY", kWhole, "CUBEMEMBERPROPERTY(connection, member_expression, property)", "Returns a property of a cube member (no cube connections; #N/A).", 3, 3, fn_not_available, kCube, 0}},
    {421, {"CUBERANKEDMEMBER", kWhole, "CUBERANKEDMEMBER(connection, set_expression, rank, [caption])", "Returns the nth member of a cube set (no cube connections; #N/A).", 3, 4, fn_not_available, kCube, 0}},
    {422, {"CUBESET", kWhole, "CUBESET(connection, set_expression, [caption], [sort_order], [sort_by])", "Defines a set of cube members (no cube connections; #N/A).", 2, 5, fn_not_available, kCube, 0}},
    {423, {"CUBESETCOUNT", kWhole, "CUBESETCOUNT(set)", "Counts the items in a cube set (no cube connections; #N/A).", 1, 1, fn_not_available, kCube, 0}},
    {424, {"CUBEVALUE", kWhole, "CUBEVALUE(connection, [member_expression1], ...)", "Returns an aggregated value from a cube (no cube connections; #N/A).", 1, kLogicalAny, fn_not_available, kCube, 0}},
};

}  // namespace

// The span does not own the rows. It stays valid because the table is a namespace-scope constant
// that lives as long as the process, so callers may keep it. Its length follows the array, so a
// row added above needs no count changed here, but it does need a place that no other family uses.
// Several rows may share one implementation, as NA and the cube functions do.
std::span<const FunctionRow> logical_info_rows() { return kLogicalRows; }

}  // namespace kg::sheet
