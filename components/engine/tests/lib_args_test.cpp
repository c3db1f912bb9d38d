// The argument readers at their edges: whole numbers only for counts and
// indexes, anchor modes by any of their spellings, and sheet-qualified
// references (quoted names, apostrophes, the sheet a cell must be on).
#include <gtest/gtest.h>

#include "components/engine/lib/args.h"
#include "components/engine/tests/command_test_support.h"
#include "components/model/workbook/sheet_anchor.h"

namespace kg::sheet::args_test {
namespace {

using cmdtest::args_of;

// The counts come from arg_u32, which answers std::nullopt alike for a missing key, a value of the
// wrong type and a number it refuses, so a caller cannot tell these apart.
TEST(ArgumentReaders, WholeNumbersOnly) {
    struct Case {
        const char* args;
        std::optional<std::uint32_t> read;
    };
    // 4294967294 comes back unchanged, so the cap starts exactly at 4294967295, and a caller that
    // gets that value cannot know whether it or something larger was written. The last row passes
    // an array instead of an object: it reads as an absent argument and is no failure.
    const Case cases[] = {
        {R"({"n":0})", 0u},
        {R"({"n":7})", 7u},
        {R"({"n":4294967294})", 4294967294u},
        {R"({"n":4294967295})", 4294967295u},     // capped ...
        {R"({"n":99999999999999})", 4294967295u},  // ... at the largest
        {R"({"n":-1})", std::nullopt},
        {R"({"n":1.5})", std::nullopt},
        {R"({"n":2.0})", std::nullopt},  // written with a fraction
        {R"({"n":1e2})", std::nullopt},  // or an exponent
        {R"({"n":"3"})", std::nullopt},
        {R"({"n":true})", std::nullopt},
        {R"({"n":null})", std::nullopt},
        {R"({})", std::nullopt},
        {R"([1])", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(arg_u32(args_of(c.args), "n"), c.read) << c.args;
}

TEST(ArgumentReaders, AnchorModesByAnySpelling) {
    struct Case {
        const char* args;
        std::optional<AnchorMode> mode;
    };
    // Case and separators do not count: "ONE_CELL" and "oneCell" both give MoveOnly. Two keys are
    // read, "mode" and then "anchorMode", and the second is used when the first is missing or
    // holds no text.
    const Case cases[] = {
        {R"({"mode":"moveAndSize"})", AnchorMode::MoveAndSize},
        {R"({"mode":"Move and size and cells"})", AnchorMode::MoveAndSize},
        {R"({"mode":"Move and size with cells"})", std::nullopt},  // not one of the long forms
        {R"({"mode":"twoCell"})", AnchorMode::MoveAndSize},
        {R"({"mode":"move-only"})", AnchorMode::MoveOnly},
        {R"({"mode":"Move but don't size with cells"})", AnchorMode::MoveOnly},
        {R"({"mode":"ONE_CELL"})", AnchorMode::MoveOnly},
        {R"({"mode":"absolute"})", AnchorMode::Absolute},
        {R"({"mode":"Don't move or size with cells"})", AnchorMode::Absolute},
        {R"({"anchorMode":"none"})", AnchorMode::Absolute},
        {R"({"mode":"oneCell","anchorMode":"absolute"})", AnchorMode::MoveOnly},  // "mode" first
        {R"({"mode":1,"anchorMode":"absolute"})", AnchorMode::Absolute},  // a mode that is no text is absent
        {R"({"mode":"sideways"})", std::nullopt},
        {R"({"mode":""})", std::nullopt},
        {R"({})", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(arg_anchor_mode(args_of(c.args)), c.mode) << c.args;
}

TEST(ArgumentReaders, SheetQualifiedReferences) {
    struct Split {
        const char* text;
        std::optional<std::string> sheet;
        const char* address;
    };
    // The split works on the text alone, with no workbook to look names up in. The sheet name
    // loses its outer quotes and each doubled apostrophe becomes one, so 'Bob''s' gives Bob's.
    // Text without a "!" gives std::nullopt for the sheet.
    const Split splits[] = {
        {"A1", std::nullopt, "A1"},
        {"Data!B2:C3", "Data", "B2:C3"},
        {"'My Data'!A1", "My Data", "A1"},
        {"'Bob''s'!A1", "Bob's", "A1"},
        {"'a!b'!C4", "a!b", "C4"},  // split at the last "!"
        {"!A1", "", "A1"},
    };
    for (const Split& c : splits) {
        const auto [sheet, address] = split_sheet_qualified_ref(c.text);
        EXPECT_EQ(sheet, c.sheet) << c.text;
        EXPECT_EQ(address, c.address) << c.text;
    }

    // Sheet1 from new_workbook has index 0 and Bob's gets index 1, which makes 2 the first index
    // that names no sheet.
    Workbook wb = new_workbook();
    wb.push_sheet(new_sheet("Bob's"));
    Engine engine = cmdtest::engine_with(std::move(wb));
    const std::uint32_t second = 1;
    struct SheetCase {
        const char* args;
        const char* result;  // the index, or the error text
    };
    // A number for "sheet" is judged by its value here, so 1.0 is accepted although arg_u32
    // refuses 2.0. When "sheet" is absent, the sheet prefix of "range" or "cell" decides, and an
    // unknown name there is reported against `range` with the sheets that do exist.
    const SheetCase sheets[] = {
        {R"({"sheet":1})", "1"},
        {R"({"sheet":1.0})", "1"},
        {R"({"sheet":"bob's"})", "1"},  // names match ignoring case
        {R"({"range":"'Bob''s'!A1:B2"})", "1"},
        {R"({"cell":"Sheet1!A1"})", "0"},
        {R"({"sheet":0,"range":"'Bob''s'!A1"})", "0"},  // "sheet" first
        {R"({"sheet":2})", "invalid parameters for `sheet`: no such sheet"},
        {R"({"sheet":-1})", "invalid parameters for `sheet`: no such sheet"},
        {R"({"sheet":0.5})", "invalid parameters for `sheet`: no such sheet"},
        {R"({"sheet":true})", "invalid parameters for `sheet`: no such sheet"},
        {R"({"range":"Nope!A1"})", "invalid parameters for `range`: no sheet named `Nope`; the sheets are `Sheet1`, `Bob's`"},
    };
    // Index and error text are compared as strings, so one column of the table can hold either
    // outcome.
    for (const SheetCase& c : sheets) {
        const auto index = arg_sheet_index(engine, args_of(c.args));
        EXPECT_EQ(index.ok() ? std::to_string(*index) : index.error().text(), c.result) << c.args;
    }
    // A cell that names a sheet must name the one the command works on.
    EXPECT_EQ(arg_cell_ref(engine, args_of(R"({"at":"'Bob''s'!C3"})"), "at", second).value(), (CellRef{2, 2}));
    // Sheet1 is index 0 while the command works on index 1: the reference is refused, not moved to
    // the other sheet. The error's parameter is `cell` whatever key was read, so the key itself,
    // `at`, is named in the message.
    EXPECT_EQ(arg_cell_ref(engine, args_of(R"({"at":"Sheet1!C3"})"), "at", second).error().text(),
              "invalid parameters for `cell`: `Sheet1!C3` for `at` names a sheet other than the one this command works on");
    EXPECT_EQ(arg_cell_ref(engine, args_of(R"({"at":"C3:D4"})"), "at", second).error().text(),
              "invalid parameters for `cell`: invalid cell reference `C3:D4` for `at`");
    // A null argument is no error: the result is ok and holds an empty optional, so the caller
    // must check both levels before using the cell.
    EXPECT_FALSE(arg_cell_ref(engine, args_of(R"({"at":null})"), "at", second).value().has_value());
}

}  // namespace
}  // namespace kg::sheet::args_test
