/*
 * Checks cell values from storage up to behaviour: error codes, shared text and arrays,
 * conversions, ordering, equality, array helpers and trimming. The ownership tests read use_count
 * on a SharedText that the test itself also holds, so one more Value kept alive changes the
 * expected counts. Array tests fill the Array struct directly, at times with fewer elements than
 * rows times cols, because the helpers have to cope with such data. The ordering tests cover
 * several comparisons whose rules differ on purpose, so a result from one does not carry over to
 * another.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "components/core/value.h"

namespace kg::sheet {
namespace {

TEST(CellErrors, LiteralsAndOrderNumbers) {
    // The order number is not the position in the list: it jumps from 9 for #SPILL! to 14 for
    // #CALC!.
    struct Case { CellError e; const char* text; int order; };
    const Case cases[] = {
        {CellError::Null, "#NULL!", 1},        {CellError::Div0, "#DIV/0!", 2},
        {CellError::Value, "#VALUE!", 3},      {CellError::Ref, "#REF!", 4},
        {CellError::Name, "#NAME?", 5},        {CellError::Num, "#NUM!", 6},
        {CellError::NA, "#N/A", 7},            {CellError::GettingData, "#GETTING_DATA", 8},
        {CellError::Spill, "#SPILL!", 9},      {CellError::Calc, "#CALC!", 14},
        {CellError::Circ, "#CIRC!", 15},
    };
    // Fails when an error code is added without a row in this table.
    ASSERT_EQ(all_cell_errors().size(), std::size(cases));
    for (const auto& c : cases) {
        EXPECT_EQ(cell_error_text(c.e), c.text);
        EXPECT_EQ(cell_error_order(c.e), c.order) << c.text;
        // Literal and code must convert back and forth without loss.
        EXPECT_EQ(parse_error_literal(c.text), c.e);
    }
}

TEST(CellErrors, LiteralParseIsCaseInsensitiveButNotTrimmed) {
    EXPECT_EQ(parse_error_literal("#n/a"), CellError::NA);
    EXPECT_EQ(parse_error_literal("#Div/0!"), CellError::Div0);
    EXPECT_EQ(parse_error_literal("#getting_data"), CellError::GettingData);
    EXPECT_EQ(parse_error_literal(" #N/A"), std::nullopt);
    EXPECT_EQ(parse_error_literal("#N/A "), std::nullopt);
    // At three characters this is shorter than the shortest literal, "#N/A".
    EXPECT_EQ(parse_error_literal("#NA"), std::nullopt);
}

TEST(Value, KindsAndSharedStorage) {
    EXPECT_EQ(Value().kind(), ValueKind::Empty);
    EXPECT_EQ(Value::number(1).kind(), ValueKind::Number);
    EXPECT_EQ(Value::boolean(true).kind(), ValueKind::Bool);
    EXPECT_EQ(Value::error(CellError::NA).kind(), ValueKind::Error);
    Value t = Value::text("hello");
    Value copy = t;
    // Equal addresses prove that both Values refer to one string, which comparing contents could
    // not show.
    EXPECT_EQ(&t.as_text(), &copy.as_text());  // shared, not copied
    // The owners are t and copy; asking for the handle must not add a third.
    EXPECT_EQ(t.shared_text().use_count(), 2);
    Value a = Value::array(row_array_from_values({Value::number(1), Value::text("x")}));
    Value a2 = a;
    EXPECT_EQ(&a.as_array(), &a2.as_array());
    // A null handle is replaced by an empty text, so as_text still has a string to refer to.
    EXPECT_EQ(Value::text(SharedText{}).as_text(), "");
}

// Copies, moves and assignments between every pair of kinds keep the value
// and the sharing counts right, including a value assigned an element of
// the very array it holds (which the assignment itself releases).
TEST(Value, AssignmentsBetweenKindsKeepValuesAndSharing) {
    const SharedText text = make_shared_text("abc");
    // Builds one Value of each kind, numbered 0 to 5. The array also holds the shared text, so
    // releasing an array has to release the text inside it as well.
    const auto make = [&](int kind) {
        switch (kind) {
        case 0: return Value();
        case 1: return Value::number(-2.5);
        case 2: return Value::text(text);
        case 3: return Value::boolean(true);
        case 4: return Value::error(CellError::Div0);
        default: return Value::array(row_array_from_values({Value::text(text), Value::number(7)}));
        }
    };
    // Runs all 36 pairs, including a kind assigned to itself, since text over text must also drop
    // the old handle and take the new one.
    for (int from = 0; from < 6; ++from) {
        for (int to = 0; to < 6; ++to) {
            SCOPED_TRACE(std::to_string(from) + " into " + std::to_string(to));
            const Value source = make(from);
            Value copied = make(to);
            copied = source;
            EXPECT_TRUE(values_equal(copied, source));
            Value moved = make(to);
            Value taken = source;
            moved = std::move(taken);
            EXPECT_TRUE(values_equal(moved, source));
            // Constructs from a Value that was itself just assigned by move, so the result of the
            // move must be complete enough to move again.
            Value built(std::move(moved));
            EXPECT_TRUE(values_equal(built, source));
        }
    }
    // The Values made in the loops are gone, leaving the test's own handle; a missed release would
    // give more than 1, an extra one less.
    EXPECT_EQ(text.use_count(), 1);

    Value holder = make(5);
    // The right side lives inside the array that holder owns. If the assignment released that
    // array before taking the element, it would read freed memory.
    holder = holder.as_array().data[0];  // the array goes, its element stays
    EXPECT_EQ(holder.as_text(), "abc");
    Value mover = make(5);
    // The cast makes the element movable, so this reaches move assignment, again with a source
    // owned by the target.
    mover = std::move(const_cast<Value&>(mover.as_array().data[1]));
    EXPECT_EQ(mover.as_number(), 7);
    Value self = make(2);
    Value& same = self;
    // Releasing before copying would drop self's reference to the very text it is about to take.
    self = same;
    EXPECT_EQ(self.as_text(), "abc");
    // mover now holds the number 7, so the text in its former array no longer counts.
    EXPECT_EQ(text.use_count(), 3);  // holder, self and the test's own
}

// One text copied and dropped by several threads at once (as the open's
// workers and the window share cells) is freed exactly once, after the last.
TEST(Value, SharedTextCountedAcrossThreads) {
    SharedText text = make_shared_text("shared");
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&text] {
            for (int round = 0; round < 50; ++round) {
                // Each round adds and drops 200 references per thread, so with four threads a
                // count that is not atomic would very likely end up wrong.
                std::vector<Value> copies(200, Value::text(text));
                // Moving the vector hands over its buffer and leaves the counts alone; the
                // releases come when the round's vectors are destroyed.
                std::vector<Value> moved = std::move(copies);
            }
        });
    }
    // The threads use text by reference, so they must finish before the count is read and before
    // text is destroyed.
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(text.use_count(), 1);

    SharedText copy = text;
    SharedText taken = std::move(copy);
    // A moved-from handle is null and no longer counts as an owner, so text and taken are the two
    // left.
    EXPECT_FALSE(copy);
    EXPECT_EQ(copy, nullptr);
    EXPECT_EQ(taken, text);
    EXPECT_EQ(text.use_count(), 2);
    taken.reset();
    EXPECT_EQ(taken.get(), nullptr);
    EXPECT_EQ(text.use_count(), 1);
    EXPECT_EQ(SharedText().use_count(), 0);
}

TEST(GeneralText, Numbers) {
    struct Case { double x; const char* text; };
    // Both sides of each switch of notation are here: 1e-9 is written out and 9.99e-10 uses an
    // exponent, 1e15 - 1 is written out and 1e15 uses one. At most 15 significant digits are
    // shown, so 2/3 ends in 7 and 0.1 + 0.2 shows as 0.3. Infinity and NaN show as 0.
    const Case cases[] = {
        {0.0, "0"},
        {-0.0, "0"},
        {1e-9, "0.000000001"},
        {9.99e-10, "9.99E-10"},
        {1e15, "1E+15"},
        {1e15 - 1, "999999999999999"},
        {2.0 / 3.0, "0.666666666666667"},
        {1.0 / 3.0, "0.333333333333333"},
        {1234.5, "1234.5"},
        {0.1 + 0.2, "0.3"},
        {1.2345678901234567e17, "1.23456789012346E+17"},
        {1.5e-10, "1.5E-10"},
        {-2, "-2"},
        {1e100, "1E+100"},
        {1000000001000000.0, "1.000000001E+15"},
        {-1.7976931348623157e308, "-1.79769313486232E+308"},  // rounds past the largest double
        {-1e-300, "-1E-300"},
        {std::numeric_limits<double>::infinity(), "0"},
        {std::nan(""), "0"},
    };
    for (const auto& c : cases) EXPECT_EQ(format_number_general(c.x), c.text) << c.x;
}

TEST(Coercion, ToNumber) {
    auto num = [](const Value& v) { return value_to_number(v, DateSystem::D1900); };
    EXPECT_EQ(num(Value()).value(), 0);
    EXPECT_EQ(num(Value::boolean(true)).value(), 1);
    // Empty text is an error, although an Empty value counts as 0.
    EXPECT_EQ(num(Value::text("")).error(), CellError::Value);
    EXPECT_EQ(num(Value::text("abc")).error(), CellError::Value);
    EXPECT_EQ(num(Value::text(" 12% ")).value(), 0.12);
    EXPECT_EQ(num(Value::text("$1,200")).value(), 1200);
    EXPECT_EQ(num(Value::text("1 1/2")).value(), 1.5);
    EXPECT_EQ(num(Value::text("10:30")).value(), 0.4375);
    // The month comes first: 45355 is 4 March 2024, whereas 3 April would be 45385.
    EXPECT_EQ(num(Value::text("3/4/2024")).value(), 45355);
    EXPECT_EQ(num(Value::error(CellError::Ref)).error(), CellError::Ref);
    // An array stands for its first element, so that element's failure becomes the result.
    EXPECT_EQ(num(Value::array(row_array_from_values({Value::text("abc")}))).error(), CellError::Value);
    EXPECT_EQ(num(Value::array(Array{})).value(), 0);
}

TEST(Coercion, ToBoolAndText) {
    // Booleans are matched without trimming, unlike numbers, where " 12% " is accepted.
    EXPECT_EQ(value_to_bool(Value::text(" TRUE")).error(), CellError::Value);
    EXPECT_TRUE(value_to_bool(Value::text("true")).value());
    EXPECT_FALSE(value_to_bool(Value::text("False")).value());
    // NaN differs from zero, so it counts as true.
    EXPECT_TRUE(value_to_bool(Value::number(std::nan(""))).value());
    EXPECT_FALSE(value_to_bool(Value::number(-0.0)).value());
    EXPECT_FALSE(value_to_bool(Value()).value());
    EXPECT_FALSE(value_to_bool(Value::array(Array{})).value());

    EXPECT_EQ(value_to_text_or_error(Value()).value(), "");
    EXPECT_EQ(value_to_text_or_error(Value::boolean(false)).value(), "FALSE");
    EXPECT_EQ(value_to_text_or_error(Value::number(0.5)).value(), "0.5");
    EXPECT_EQ(value_to_text_or_error(Value::error(CellError::NA)).error(), CellError::NA);
    EXPECT_EQ(value_display_text(Value::error(CellError::NA)), "#N/A");
    // An error shows its literal only when it is the value itself; as the first element of an
    // array it gives empty text.
    EXPECT_EQ(value_display_text(Value::array(row_array_from_values({Value::error(CellError::Num)}))), "");
    EXPECT_EQ(value_display_text(Value::array(row_array_from_values({Value::number(3)}))), "3");
}

TEST(Scalar, FirstElementOrEmpty) {
    EXPECT_TRUE(value_to_scalar(Value::array(Array{})).is_empty());
    EXPECT_EQ(value_to_scalar(Value::array(row_array_from_values({Value::number(7), Value::number(8)}))).as_number(), 7);
    EXPECT_EQ(value_to_scalar(Value::number(2)).as_number(), 2);
}

Ordering cmp(const Value& a, const Value& b) { return compare_values(a, b); }

TEST(Order, CompareValues) {
    const Value empty;
    // Empty takes the neutral value of the other side's kind: "" for text, false for a boolean, 0
    // for a number. That is why it is greater than -1.
    EXPECT_EQ(cmp(empty, Value::text("")), Ordering::Equal);
    EXPECT_EQ(cmp(empty, Value::text("a")), Ordering::Less);
    EXPECT_EQ(cmp(empty, Value::boolean(false)), Ordering::Equal);
    EXPECT_EQ(cmp(empty, Value::number(0)), Ordering::Equal);
    EXPECT_EQ(cmp(empty, Value::number(-1)), Ordering::Greater);
    // Against an error or an array there is no neutral value, and the kind decides: errors come
    // before Empty, arrays after it.
    EXPECT_EQ(cmp(empty, Value::error(CellError::NA)), Ordering::Greater);
    EXPECT_EQ(cmp(empty, Value::array(Array{})), Ordering::Less);
    EXPECT_EQ(cmp(Value::error(CellError::NA), empty), Ordering::Less);
    EXPECT_EQ(cmp(Value::number(1), Value::text("1")), Ordering::Less);
    EXPECT_EQ(cmp(Value::boolean(true), Value::text("z")), Ordering::Greater);
    // Two errors compare by order number: 2 against 7 here, 14 against 9 on the next line.
    EXPECT_EQ(cmp(Value::error(CellError::Div0), Value::error(CellError::NA)), Ordering::Less);
    EXPECT_EQ(cmp(Value::error(CellError::Calc), Value::error(CellError::Spill)), Ordering::Greater);
    EXPECT_EQ(cmp(Value::text("abc"), Value::text("ABC")), Ordering::Equal);
    EXPECT_EQ(cmp(Value::text("ab"), Value::text("abc")), Ordering::Less);
    EXPECT_EQ(cmp(Value::boolean(false), Value::boolean(true)), Ordering::Less);
    // The arrays differ in size and content and still tie.
    EXPECT_EQ(cmp(Value::array(Array{}), Value::array(array_from_scalar(Value::number(1)))), Ordering::Equal);
}

TEST(Order, SortedPutsEmptyLastAndErrorsTogether) {
    EXPECT_EQ(compare_values_sorted(Value(), Value::error(CellError::Ref)), Ordering::Greater);
    EXPECT_EQ(compare_values_sorted(Value::number(5), Value()), Ordering::Less);
    EXPECT_EQ(compare_values_sorted(Value(), Value()), Ordering::Equal);
    // Different errors tie here, while compare_values ranks them by order number.
    EXPECT_EQ(compare_values_sorted(Value::error(CellError::Ref), Value::error(CellError::Name)), Ordering::Equal);
    EXPECT_EQ(compare_values_sorted(Value::number(2), Value::number(1)), Ordering::Greater);
}

TEST(Order, TolerantNumbers) {
    EXPECT_EQ(compare_numbers_tolerant(0.1 + 0.2, 0.3), Ordering::Equal);
    // The numbers differ in the eleventh significant digit, which is too much to pass as rounding
    // noise.
    EXPECT_EQ(compare_numbers_tolerant(1, 1.0000000001), Ordering::Less);
    EXPECT_EQ(compare_numbers_tolerant(0.0, -0.0), Ordering::Equal);
    // NaN yields Equal here, although both < and == on the doubles would be false.
    EXPECT_EQ(compare_numbers_tolerant(std::nan(""), 1), Ordering::Equal);
    EXPECT_EQ(compare_numbers_tolerant(-1, 1), Ordering::Less);
    EXPECT_EQ(compare_numbers_tolerant(1e300, -1e300), Ordering::Greater);
}

TEST(Order, TextCaseInsensitiveUnicode) {
    EXPECT_EQ(compare_text_ci("ÄBC", "äbc"), Ordering::Equal);
    // Lower-casing by context would turn the last Σ into the final form ς, and the two texts would
    // then differ.
    EXPECT_EQ(compare_text_ci("ΣΑΣ", "σασ"), Ordering::Equal);
    // U+0130 lower-cases to "i" + U+0307, so it sorts after plain "i".
    EXPECT_EQ(compare_text_ci("\xC4\xB0", "i"), Ordering::Greater);
    EXPECT_EQ(compare_text_ci("\xC4\xB0", "i\xCC\x87"), Ordering::Equal);
    EXPECT_EQ(compare_text_ci("a", "B"), Ordering::Less);
    EXPECT_EQ(compare_text_ci("", ""), Ordering::Equal);
    EXPECT_EQ(compare_text_ci("\xFF", "\xEF\xBF\xBD"), Ordering::Equal);  // bad byte reads as U+FFFD
}

TEST(Equality, StrictKindsAndCase) {
    EXPECT_TRUE(values_equal(Value::number(0.0), Value::number(-0.0)));
    EXPECT_FALSE(values_equal(Value::number(std::nan("")), Value::number(std::nan(""))));
    // Equality respects case, unlike compare_values, where "abc" and "ABC" tie.
    EXPECT_FALSE(values_equal(Value::text("a"), Value::text("A")));
    EXPECT_FALSE(values_equal(Value::number(1), Value::boolean(true)));
    EXPECT_TRUE(values_equal(Value(), Value()));
    Value a = Value::array(row_array_from_values({Value::number(1), Value::text("x")}));
    // Built separately from a, so equality has to come from the contents and not from shared
    // storage.
    Value b = Value::array(row_array_from_values({Value::number(1), Value::text("x")}));
    Value c = Value::array(column_array_from_values({Value::number(1), Value::text("x")}));
    EXPECT_TRUE(values_equal(a, b));
    // The elements are the same, but one row of two is not two rows of one.
    EXPECT_FALSE(values_equal(a, c));
    std::vector<Value> l1{Value::number(1)}, l2{Value::number(1), Value()};
    // The extra element is Empty and still makes the lists differ.
    EXPECT_FALSE(values_equal(l1, l2));
}

TEST(Arrays, BuildBroadcastTranspose) {
    Array empty_row = row_array_from_values({});
    // An empty list becomes one #CALC! cell, not an array without cells.
    ASSERT_EQ(empty_row.rows, 1u);
    ASSERT_EQ(empty_row.cols, 1u);
    EXPECT_EQ(empty_row.data[0].as_error(), CellError::Calc);
    EXPECT_EQ(column_array_from_values({}).data[0].as_error(), CellError::Calc);

    Array row = row_array_from_values({Value::number(1), Value::number(2), Value::number(3)});
    // A single row repeats downwards, so row 5 reads row 0 and column 2 holds 3. There are three
    // columns, so column 3 on the next line does not repeat and is #N/A.
    EXPECT_EQ(array_get_broadcast(row, 5, 2).as_number(), 3);
    EXPECT_EQ(array_get_broadcast(row, 0, 3).as_error(), CellError::NA);
    Array square{2, 2, {Value::number(1), Value::number(2), Value::number(3), Value::number(4)}};
    EXPECT_EQ(array_get_broadcast(square, 2, 0).as_error(), CellError::NA);
    EXPECT_EQ(array_get_broadcast(square, 1, 0).as_number(), 3);
    Array short_data{2, 2, {Value::number(1)}};
    // Cell (1,1) would be element 1 * 2 + 1 = 3, past the single element present.
    EXPECT_EQ(array_get_broadcast(short_data, 1, 1).as_error(), CellError::NA);

    // Five elements for a 2 by 3 array: the missing one is (1,2), which lands at (2,1) in the
    // result.
    Array t = array_transpose(Array{2, 3, {Value::number(1), Value::number(2), Value::number(3),
                                           Value::number(4), Value::number(5)}});
    ASSERT_EQ(t.rows, 3u);
    ASSERT_EQ(t.cols, 2u);
    ASSERT_EQ(t.data.size(), 6u);
    EXPECT_EQ(t.data[1].as_number(), 4);  // (0,1) <- (1,0)
    EXPECT_EQ(t.data[2].as_number(), 2);  // (1,0) <- (0,1)
    EXPECT_TRUE(t.data[5].is_empty());    // (2,1) <- (1,2), missing

    auto rep = value_vec_repeat(Value::text("s"), 3);
    ASSERT_EQ(rep.size(), 3u);
    // Repeated values share one string.
    EXPECT_EQ(&rep[0].as_text(), &rep[2].as_text());
}

TEST(Arrays, TransposeOfHugeDeclaredSizeStaysSmall) {
    Array huge{1000000, 1000000, {Value::number(1)}};
    Array t = array_transpose(huge);
    EXPECT_EQ(t.rows, 1000000u);
    // The declared size is 10^12 cells. The bound allows for the one real element plus the most
    // Empty cells that the transpose may add.
    EXPECT_LE(t.data.size(), (std::size_t{1} << 24) + 1);
}

TEST(Text, TrimUnicodeSpace) {
    EXPECT_EQ(trim_unicode_space("  a b \t\n"), "a b");
    EXPECT_EQ(trim_unicode_space("\xC2\xA0x\xE3\x80\x80"), "x");  // NBSP, ideographic space
    EXPECT_EQ(trim_unicode_space("   "), "");
    // A byte that is not valid UTF-8 is no space and stays in place.
    EXPECT_EQ(trim_unicode_space("\xFFx"), "\xFFx");
    // One end printable ASCII, the other a space of either kind.
    EXPECT_EQ(trim_unicode_space("12.5\xC2\xA0"), "12.5");
    // The literal is split because a hex escape takes all hex digits that follow, so "\x80A1"
    // would swallow the A and the 1.
    EXPECT_EQ(trim_unicode_space("\xE2\x80\x83" "A1"), "A1");  // em space
    EXPECT_EQ(trim_unicode_space("x\t"), "x");
    EXPECT_EQ(trim_unicode_space("A1"), "A1");
    EXPECT_EQ(trim_unicode_space("\x7F"), "\x7F");
    EXPECT_EQ(trim_unicode_space(""), "");
}

}  // namespace
}  // namespace kg::sheet
