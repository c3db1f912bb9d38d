// Remove duplicates and text to columns: which rows stay and where they go,
// key columns, and the delimited and fixed-width splits.
#include <gtest/gtest.h>

#include "components/engine/cmd/data/tests/data_fixture.h"
#include "components/engine/cmd/data/text_split.h"

namespace kg::sheet {
namespace {

using namespace datatest;

TEST(RemoveDuplicates, KeysIgnoreCaseAndCompareShownTexts) {
    Engine engine = book_with(R"([["Fruit","N"],["apple",1],["Apple",2],["pear",3]])");
    const CmdResult r = run(engine, "data.removeDuplicates", R"({"range":"A1:B4","columns":["A"]})");
    // No header argument is given, yet the counts add up to 3, so the Fruit row is not counted as
    // data.
    ASSERT_TRUE(r.ok()) << error_text(r);
    EXPECT_EQ(r->dump(), R"({"remaining":2,"removed":1})");
    EXPECT_EQ(column_texts(engine, 0, 1, 3), (Texts{"apple", "pear", ""}));
    // B is not a key column but moves with its row: the first apple keeps its 1, and pear's 3
    // moves up into the freed row.
    EXPECT_EQ(column_texts(engine, 1, 1, 3), (Texts{"1", "3", ""}));

    // The number 5 and the text 5 both show 5.
    Engine shown = book_with(R"([["H"],[5],["'5"],[6]])");
    ASSERT_TRUE(run(shown, "data.removeDuplicates", R"({"range":"A1:A4","header":true})").ok());
    EXPECT_EQ(column_texts(shown, 0, 1, 3), (Texts{"5", "6", ""}));
}

TEST(RemoveDuplicates, EmptyKeyListAndOneRow) {
    Engine engine = book_with(R"([["H","x"],[1,"a"],[2,"b"],[3,"c"]])");
    // With no key columns there is nothing to tell rows apart, so the three data rows count as
    // duplicates and the first one stays.
    const CmdResult r = run(engine, "data.removeDuplicates", R"({"range":"A1:B4","columns":[]})");
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r->dump(), R"({"remaining":1,"removed":2})");
    Engine one = book_with(R"([["H"]])");
    // A header with no data under it is a success with zero counts, not an error.
    EXPECT_EQ(run(one, "data.removeDuplicates", R"({"range":"A1","header":true})")->dump(), R"({"remaining":0,"removed":0})");
}

TEST(TextSplit, DelimitedAndFixed) {
    SplitSettings s;
    s.delimiters = {U',', U' '};
    // Comma and space both split, so the empty text between them is a piece of its own. Treating
    // consecutive delimiters as one removes it below, though a delimiter at the very start still
    // leaves an empty first piece.
    EXPECT_EQ(split_delimited("a, b", s), (Texts{"a", "", "b"}));
    s.treat_consecutive = true;
    EXPECT_EQ(split_delimited("a, b", s), (Texts{"a", "b"}));
    EXPECT_EQ(split_delimited(",a", s), (Texts{"", "a"}));
    EXPECT_EQ(split_delimited("", s), (Texts{""}));
    SplitSettings q;
    q.delimiters = {U','};
    // Inside quotes the comma is plain text and a doubled quote stands for one quote.
    EXPECT_EQ(split_delimited(R"(x,"a, ""b""",y)", q), (Texts{"x", R"(a, "b")", "y"}));
    EXPECT_EQ(split_fixed("abc", {5, 10}), (Texts{"abc"}));
    EXPECT_EQ(split_fixed("abcdefghijkl", {5, 10}), (Texts{"abcde", "fghij", "kl"}));
    // Cuts are taken in the order given. After the cut at 10 the cut at 5 lies behind, which gives
    // an empty piece, and the rest then starts again at 5 with f.
    EXPECT_EQ(split_fixed("abcdefghijkl", {10, 5}), (Texts{"abcdefghij", "", "fghijkl"}));
}

TEST(TextToColumns, PiecesEnteredAsTyped) {
    Engine engine = book_with(R"([["1,2024-01-15,=1+1,x","keep"],["a","b"]])");
    const CmdResult r = run(engine, "data.textToColumns", R"({"range":"A1:B2","delimiters":[","]})");
    ASSERT_TRUE(r.ok()) << error_text(r);
    EXPECT_EQ(column_texts(engine, 0, 0, 1), (Texts{"1", "a"}));
    // The split writes over "keep" in B1, and the piece is parsed as if typed, so it becomes a
    // number and not text.
    EXPECT_TRUE(cell_value_at(sheet0(engine), 0, 1).is_number());  // the date
    EXPECT_EQ(formula_at(engine, 0, 2), "1+1");
    EXPECT_EQ(value_display_text(cell_value_at(sheet0(engine), 0, 3)), "x");
    EXPECT_EQ(value_display_text(cell_value_at(sheet0(engine), 1, 1)), "b");  // only the first column splits

    // With no delimiters the text stays in one piece and lands at the destination, C3, which is
    // row 2, column 2 counted from zero.
    Engine whole = book_with(R"([["a,b"]])");
    ASSERT_TRUE(run(whole, "data.textToColumns", R"({"range":"A1","delimiters":[],"destination":"C3"})").ok());
    EXPECT_EQ(value_display_text(cell_value_at(sheet0(whole), 2, 2)), "a,b");
}

}  // namespace
}  // namespace kg::sheet

#include "components/engine/cmd/data/data_commands.h"

namespace kg::sheet {
namespace {

TEST(ListTools, FixedWidthFieldsFromPreparedPositions) {
    using Texts = std::vector<std::string>;
    // Neighbouring positions are the start and end of a field, so three positions give two fields.
    // Characters 0 to 3 are "ab " and the trailing space is trimmed.
    const std::vector<std::uint64_t> cuts = {0, 3, 8};
    EXPECT_EQ(fixed_width_fields("ab cdefg", cuts), (Texts{"ab", "cdefg"}));
    // The text has 8 characters. An end of 9 is past it and gives an empty field, not the shorter
    // rest.
    const std::vector<std::uint64_t> past = {0, 3, 9};
    EXPECT_EQ(fixed_width_fields("ab cdefg", past), (Texts{"ab", ""}));
    const std::vector<std::uint64_t> backwards = {5, 2};
    EXPECT_EQ(fixed_width_fields("ab cdefg", backwards), (Texts{""}));
    // Positions count characters, not bytes: the first two letters take four bytes, and the whole
    // text is 5 characters in 8 bytes.
    EXPECT_EQ(fixed_width_fields("\xC3\xA4\xC3\xB6\xC3\xBC x", std::vector<std::uint64_t>{0, 2, 5}), (Texts{"\xC3\xA4\xC3\xB6", "\xC3\xBC x"}));
}

TEST(ListTools, FilterValuesAsTyped) {
    // Null becomes the empty text, booleans become upper case words, and nested arrays and objects
    // become their compact JSON.
    EXPECT_EQ(filter_by_values(kg::Json::parse(R"([null, true, false, 2.5, 1e20, "East", [1, "a"], {"k": 1}])")),
              (std::vector<std::string>{"", "TRUE", "FALSE", "2.5", "1e+20", "East", "[1,\"a\"]", "{\"k\":1}"}));
}

TEST(ListTools, DuplicateKeysIgnoreCaseAndCompareShownTexts) {
    Engine engine = cmdtest::engine_with_new_book();
    ASSERT_TRUE(cmdtest::run(engine, "range.setValues", R"({"range": "A1:A4", "values": [["Apple"], ["APPLE"], [1], [1]]})").ok());
    ASSERT_TRUE(cmdtest::run(engine, "home.numberFormat", R"({"range": "A4", "format": "0.00"})").ok());
    const Workbook& wb = *engine.active_document()->workbook;
    const std::vector<std::uint32_t> column_a = {0};
    EXPECT_EQ(duplicate_key_texts(wb, 0, 0, column_a), duplicate_key_texts(wb, 0, 1, column_a));
    EXPECT_EQ(duplicate_key_texts(wb, 0, 0, column_a), (std::vector<std::string>{"apple"}));
    // A3 and A4 both hold 1, but the 0.00 format makes A4 show 1.00. Keys come from the shown
    // text, so equal numbers under different formats are not duplicates.
    EXPECT_EQ(duplicate_key_texts(wb, 0, 3, column_a), (std::vector<std::string>{"1.00"}));
    EXPECT_NE(duplicate_key_texts(wb, 0, 2, column_a), duplicate_key_texts(wb, 0, 3, column_a));
}

}  // namespace
}  // namespace kg::sheet
