// One sheet written as delimited text: the used range only, what the cells
// show, the quoting, and the two size refusals.
#include <gtest/gtest.h>

#include "components/engine/io/delimited_text.h"
#include "components/engine/tests/command_test_support.h"

namespace kg::sheet::io {
namespace {

using cmdtest::run;

// Input goes through the cell.set command, so a leading = becomes a formula and a date text is
// recognised. A failed ASSERT leaves only this helper, and the calling test carries on.
void type(Engine& engine, const char* cell, const char* input) {
    ASSERT_TRUE(execute_command(engine, "cell.set", kg::Json{{"cell", cell}, {"input", input}}).ok()) << cell;
}

// Exports the first sheet. The default delimiter 0 produces commas, and the default limit is 512
// MiB. On failure the error text comes back in place of the CSV, so the caller's comparison shows
// the reason.
std::string csv(const Engine& engine, std::uint8_t delimiter = 0, std::uint64_t limit = 512ull << 20) {
    auto text = sheet_to_delimited_text(*engine.active_document()->workbook, 0, delimiter, limit);
    EXPECT_TRUE(text.ok());
    return text.ok() ? *text : text.error().message;
}

TEST(DelimitedExport, UsedRangeQuotingAndShownTexts) {
    Engine engine = cmdtest::engine_with_new_book();
    EXPECT_EQ(csv(engine), "");
    type(engine, "C3", "a,b");
    type(engine, "D3", "say \"hi\"");
    type(engine, "C4", "=1/3");
    type(engine, "D4", "=1/3");
    ASSERT_TRUE(run(engine, "home.numberFormat", R"({"range":"D4","format":"0.00"})").ok());
    // The used range starts at C3, so no empty rows or columns precede it. Both cells hold 1/3,
    // but D4 is written as its format shows it, 0.33. The last row also ends in CR LF.
    EXPECT_EQ(csv(engine), "\"a,b\",\"say \"\"hi\"\"\"\r\n0.3333333333333333,0.33\r\n");
    type(engine, "C5", "2024-03-01");
    type(engine, "D5", "=10^21");
    type(engine, "E5", "0.0000001");
    // With a tab (9) as delimiter, a,b needs no quotes, while a field holding a quote still does.
    // E5 widens the used range to three columns, so the two earlier rows gain a trailing empty
    // field.
    EXPECT_EQ(csv(engine, 9),
              "a,b\t\"say \"\"hi\"\"\"\t\r\n0.3333333333333333\t0.33\t\r\n"
              "2024-03-01\t1000000000000000000000\t0.0000001\r\n");
    // A Latin-1 delimiter byte is written as its UTF-8 form.
    EXPECT_EQ(csv(engine, 0xA7).substr(0, 9), "a,b\xC2\xA7\"say");
}

TEST(DelimitedExport, SizeLimits) {
    Engine engine = cmdtest::engine_with_new_book();
    type(engine, "A1", "x");
    type(engine, "ALL1048576", "y");
    // Two cells in opposite corners span 1000 columns by 1048576 rows. Each row needs at least 999
    // delimiters and two line-break bytes, 1001 in all, which makes 1001 MiB.
    auto huge = sheet_to_delimited_text(*engine.active_document()->workbook, 0, 0, 512ull << 20);
    ASSERT_FALSE(huge.ok());
    EXPECT_EQ(huge.error().message,
              "the CSV would be at least 1001 MiB (1048576 rows by 1000 columns), over the limit of 512 MiB; "
              "export a smaller range");
    Engine small = cmdtest::engine_with_new_book();
    type(small, "A1", "0123456789");
    type(small, "A2", "0123456789");
    type(small, "A3", "0123456789");
    // Each row takes 12 bytes with its CR LF, so the second brings the total to 24 and passes the
    // limit of 20. The message counts whole MiB, hence both figures read 0.
    auto stopped = sheet_to_delimited_text(*small.active_document()->workbook, 0, 0, 20);
    ASSERT_FALSE(stopped.ok());
    EXPECT_EQ(stopped.error().code, "too_large");
    EXPECT_EQ(stopped.error().message,
              "the CSV would be more than 0 MiB (stopped at row 2), over the limit of 0 MiB; export a smaller range");
}

}  // namespace
}  // namespace kg::sheet::io
