/*
 * Checks the registry as a whole: how a typed name becomes a lookup key, which rules the
 * descriptors keep, and in which order and number the catalogue holds them. Lookups return
 * pointers to descriptors, and the tests compare those pointers to tell whether two spellings, or
 * two threads, reached the same entry. Order and position are read from the descriptors array
 * itself. A function added to the catalogue changes the totals, category counts and positions
 * expected here.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <thread>
#include <vector>

#include "components/functions/function_registry.h"

namespace kg::sheet {
namespace {

TEST(FindFunctionDescriptor, IgnoresCaseSpacesAndFilePrefixes) {
    const FunctionDescriptor* sum = find_function_descriptor("SUM");
    ASSERT_NE(sum, nullptr);
    // Upper and lower case, either prefix alone or both in a row, and outer white space, including
    // a tab and a UTF-8 no-break space, must all reach the same descriptor.
    for (const char* name : {"sum", " Sum ", "_xlfn.SUM", "_XLFN._XLWS.sum", "\t_xlws.Sum\xC2\xA0"})
        EXPECT_EQ(find_function_descriptor(name), sum) << name;
    // A bare prefix leaves an empty key. An inner space, a trailing dot or a non-ASCII letter
    // stays part of the name, so these find nothing.
    for (const char* name : {"SUMM", "SU", "", "_XLFN.", "_XLFN.SUM.", "ŞUM", "S UM"})
        EXPECT_EQ(find_function_descriptor(name), nullptr) << name;
}

TEST(FindFunctionDescriptor, UpperCasesOnlyAsciiLetters) {
    EXPECT_EQ(function_lookup_key(" norm.s.dist "), "NORM.S.DIST");
    // Both prefixes go and b and c are raised, but the bytes of the non-ASCII letter stay as they
    // are.
    EXPECT_EQ(function_lookup_key("_xlfn._xlws.äbc"), "äBC");
    EXPECT_EQ(function_lookup_key("_XLFN."), "");
}

TEST(FunctionRegistry, ListsFamiliesInPlaceOrderWithUniqueNames) {
    const FunctionRegistry& registry = function_registry();
    ASSERT_FALSE(registry.descriptors.empty());
    EXPECT_EQ(registry.descriptors.front().name, "SUM");
    std::set<std::string_view> names;
    for (const FunctionDescriptor& d : registry.descriptors) {
        EXPECT_TRUE(names.insert(d.name).second) << d.name;
        // This holds for functions without arguments too, such as PI, so each row needs at least
        // one kind.
        EXPECT_FALSE(d.arg_kinds.empty()) << d.name;
        EXPECT_NE(d.implementation, nullptr) << d.name;
        EXPECT_LE(d.min_args, d.max_args) << d.name;
        EXPECT_TRUE(d.signature.starts_with(std::string(d.name) + "(")) << d.name;
        EXPECT_TRUE(d.description.ends_with(".")) << d.name;
        // The flag is checked both ways: set for these five names and clear for every other row. A
        // new volatile function has to be added to this list.
        const bool changes_alone = d.name == "NOW" || d.name == "TODAY" || d.name == "RAND" ||
                                   d.name == "RANDBETWEEN" || d.name == "RANDARRAY";
        EXPECT_EQ(d.is_volatile, changes_alone ? 1 : 0) << d.name;
    }
    // One key per descriptor: an extra alias in the index, or a name lost to a key clash, would
    // make the sizes differ.
    EXPECT_EQ(registry.index.size(), registry.descriptors.size());
}

TEST(FunctionRegistry, KeepsCatalogueOrderAcrossTables) {
    const auto& d = function_registry().descriptors;
    // Scans the array by exact name instead of using the index, because the array order is what is
    // under test. A name that is not found gives d.size(), one past the last position.
    const auto position = [&](std::string_view name) {
        for (std::size_t i = 0; i < d.size(); ++i)
            if (d[i].name == name) return i;
        return d.size();
    };
    // Math rows, then the lookup table, then the logical and information table.
    EXPECT_LT(position("PRODUCT"), position("SUMIF"));
    EXPECT_LT(position("MINIFS"), position("VLOOKUP"));
    EXPECT_LT(position("ADDRESS"), position("ISBLANK"));
    EXPECT_LT(position("MINIFS"), position("AVERAGE"));  // math rows, then the statistical table
    EXPECT_LT(position("GAUSS"), position("VLOOKUP"));
    EXPECT_LT(position("CUBEVALUE"), position("BIN2DEC"));  // logical table, then engineering
    // A missing BIN2DEC would count as past the end and satisfy the line above, so its presence is
    // checked separately.
    EXPECT_LT(position("BIN2DEC"), d.size());
    EXPECT_LT(position("CUBEVALUE"), position("DSUM"));
    EXPECT_EQ(d.back().name, "DVARP");  // the database table closes the catalogue
}

TEST(FunctionRegistry, DescribesRowsAsTheCatalogueShowsThem) {
    const FunctionDescriptor* countifs = find_function_descriptor("COUNTIFS");
    ASSERT_NE(countifs, nullptr);
    EXPECT_EQ(function_category_name(countifs->category), "Statistical");
    // COUNTIFS takes pairs of range and criterion. Position 0 is a range and is passed whole,
    // while the odd position 255 is a criterion and lifts.
    EXPECT_EQ(countifs->arg_kinds.size(), 256u);
    EXPECT_EQ(countifs->arg_kind(0), ArgKind::Whole);
    EXPECT_EQ(countifs->arg_kind(255), ArgKind::Scalar);
    const FunctionDescriptor* sumifs = find_function_descriptor("SUMIFS");
    ASSERT_NE(sumifs, nullptr);
    // The leading sum range shifts the pairs by one: position 1 is a criteria range, 2 its
    // criterion, and the odd 255 is a range again, the reverse of COUNTIFS.
    EXPECT_EQ(sumifs->arg_kind(0), ArgKind::Whole);
    EXPECT_EQ(sumifs->arg_kind(1), ArgKind::Whole);
    EXPECT_EQ(sumifs->arg_kind(2), ArgKind::Scalar);
    EXPECT_EQ(sumifs->arg_kind(255), ArgKind::Whole);
    EXPECT_EQ(sumifs->max_args, kUnlimitedArgs);
    const FunctionDescriptor* choose = find_function_descriptor("CHOOSE");
    ASSERT_NE(choose, nullptr);
    EXPECT_EQ(function_category_name(choose->category), "Lookup");
    // A single kind repeats for every argument.
    const FunctionDescriptor* address = find_function_descriptor("ADDRESS");
    ASSERT_NE(address, nullptr);
    EXPECT_EQ(address->arg_kind(4), ArgKind::Scalar);
}

TEST(FunctionRegistry, ConcurrentFirstLookupsSeeOneRegistry) {
    // The vector has its full size before the threads start, so no slot moves and each thread
    // writes just its own.
    std::vector<const FunctionDescriptor*> seen(8);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back([&seen, i] { seen[i] = find_function_descriptor("vlookup"); });
    // Joining comes before reading seen, since it makes the writes of the threads visible here.
    for (auto& t : threads) t.join();
    for (const auto* d : seen) EXPECT_EQ(d, seen.front());
    EXPECT_NE(seen.front(), nullptr);
}

}  // namespace
}  // namespace kg::sheet

namespace kg::sheet {
namespace {

// The whole catalogue: 490 functions, each category with its row count, and
// the first row of each table at its registry position.
TEST(FunctionRegistry, HoldsTheWholeCatalogue) {
    const FunctionRegistry& registry = function_registry();
    // The category counts below add up to 490 as well, so a row in a category outside the list
    // would leave one of them short.
    ASSERT_EQ(registry.descriptors.size(), 490u);
    struct CategoryRows {
        FunctionCategory category;
        std::size_t rows;
    };
    const CategoryRows kCategories[] = {
        {FunctionCategory::Financial, 55},   {FunctionCategory::Logical, 11},
        {FunctionCategory::Text, 47},        {FunctionCategory::DateTime, 25},
        {FunctionCategory::Lookup, 29},      {FunctionCategory::MathTrig, 78},
        {FunctionCategory::Statistical, 110}, {FunctionCategory::Engineering, 54},
        {FunctionCategory::Information, 16}, {FunctionCategory::Database, 12},
        {FunctionCategory::Compatibility, 42}, {FunctionCategory::Web, 3},
        {FunctionCategory::Cube, 7},         {FunctionCategory::AddIn, 1},
    };
    for (const CategoryRows& c : kCategories) {
        std::size_t n = 0;
        // The comparison adds 1 for a match and 0 otherwise.
        for (const FunctionDescriptor& d : registry.descriptors) n += d.category == c.category;
        EXPECT_EQ(n, c.rows) << "category " << static_cast<int>(c.category);
    }
    // Positions count from 1. DSUM at 479 and DVARP at 490 enclose 490 - 479 + 1 = 12 rows, the
    // Database count above.
    const std::pair<const char*, std::size_t> kTableStarts[] = {
        {"SUM", 1}, {"FILTER", 312}, {"DSUM", 479}, {"DVARP", 490},
    };
    for (const auto& [name, position] : kTableStarts) {
        const FunctionDescriptor* d = find_function_descriptor(name);
        ASSERT_NE(d, nullptr) << name;
        // The subtraction needs d to point into the registry's own array; FILTER at offset 311
        // gives position 312.
        EXPECT_EQ(static_cast<std::size_t>(d - registry.descriptors.data()) + 1, position) << name;
    }
}

}  // namespace
}  // namespace kg::sheet
