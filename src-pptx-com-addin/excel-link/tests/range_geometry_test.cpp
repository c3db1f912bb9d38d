/*
 * Tests reading a range's address over COM, ordering marked ranges for the user's current cell,
 * and clipping line segments to a window. Two small dispatch objects play the spreadsheet's range,
 * so no spreadsheet has to run. The mark helper wraps one of them with a name, and the first two
 * tests feed such marks to the code under test.
 */
#include <gtest/gtest.h>

#include "platform/com/dispatch_object.h"
#include "src-pptx-com-addin/excel-link/range_geometry.h"

namespace kg::addin::excel {
namespace {

namespace com = platform::com;

// Plays what Rows and Columns return: an object that answers Count and nothing else.
class CountObj final : public com::DispatchObject {
public:
    explicit CountObj(double n) : n_(n) {}
    std::string_view type_name() const override { return "Range"; }
    const com::MemberTable& members() const override {
        // Built on the first call and shared by every instance, which is why the getter receives
        // the object as a parameter instead of capturing this.
        static const com::MemberTable t = com::Members<CountObj>()
                                              .get("Count", [](CountObj& o, const com::Args&, VARIANT* r) {
                                                  *r = com::make_r8(o.n_);
                                                  return com::S_OK;
                                              })
                                              .build();
        return t;
    }

private:
    double n_;
};

// A range of the spreadsheet's object model: Row, Column, Rows.Count,
// Columns.Count; `readable_rows` false makes Rows fail.
class RangeObj final : public com::DispatchObject {
public:
    RangeObj(double row, double column, double rows, double columns, bool readable_rows = true)
        : row_(row), column_(column), rows_(rows), columns_(columns), readable_rows_(readable_rows) {}
    std::string_view type_name() const override { return "Range"; }
    const com::MemberTable& members() const override {
        using O = RangeObj;
        static const com::MemberTable t =
            com::Members<O>()
                .get("Row", [](O& o, const com::Args&, VARIANT* r) { *r = com::make_r8(o.row_); return com::S_OK; })
                .get("Column", [](O& o, const com::Args&, VARIANT* r) { *r = com::make_r8(o.column_); return com::S_OK; })
                .get("Rows", [](O& o, const com::Args&, VARIANT* r) {
                    // Fails at Rows itself, before a Count object exists; Row, Column and Columns
                    // still answer, so a caller can be tested on a half-readable range.
                    if (!o.readable_rows_) return com::E_FAIL;
                    auto c = com::ComPtr<IDispatch>::adopt(new CountObj(o.rows_));
                    *r = com::make_dispatch(c.get());
                    return com::S_OK;
                })
                .get("Columns", [](O& o, const com::Args&, VARIANT* r) {
                    auto c = com::ComPtr<IDispatch>::adopt(new CountObj(o.columns_));
                    *r = com::make_dispatch(c.get());
                    return com::S_OK;
                })
                .build();
        return t;
    }

private:
    double row_, column_, rows_, columns_;
    bool readable_rows_;
};

// Takes the top left cell first, then the size in rows and columns, not the bottom right cell.
RangeMark mark(std::string name, double row, double column, double rows, double columns, bool readable = true) {
    return {std::move(name), com::ComPtr<IDispatch>::adopt(new RangeObj(row, column, rows, columns, readable))};
}

TEST(RangeGeometry, AddressesOfRanges) {
    // The temporary mark lives until the full expression ends, so the raw pointer stays valid
    // during the call.
    EXPECT_EQ(range_address(mark("a", 1, 1, 1, 1).range.get()), (RangeAddress{1, 1, 1, 1}));
    // The last cell is start plus count minus one: row 2 + 4 - 1 = 5, column 2 + 3 - 1 = 4.
    EXPECT_EQ(range_address(mark("b", 2, 2, 4, 3).range.get()), (RangeAddress{2, 2, 5, 4}));
    // Without a row count there is no full address, yet the top left cell below needs just Row and
    // Column and still comes back.
    EXPECT_FALSE(range_address(mark("c", 2, 2, 4, 3, false).range.get()));
    EXPECT_EQ(range_top_left(mark("c", 2, 3, 4, 3, false).range.get()), (CellPosition{2, 3}));
}

TEST(RangeGeometry, MarksUnderTheCellAndThePreferredOneComeFirst) {
    const std::optional<CellPosition> b2 = CellPosition{2, 2};
    // The key is false for marks that go first, as false sorts before true.
    EXPECT_FALSE(excel_mark_order_key(b2, std::nullopt, mark("a", 1, 1, 3, 3)));        // A1:C3 holds B2
    EXPECT_TRUE(excel_mark_order_key(std::nullopt, std::nullopt, mark("a", 1, 1, 3, 3)));
    EXPECT_FALSE(excel_mark_order_key(CellPosition{3, 3}, std::nullopt, mark("a", 1, 1, 3, 3)));  // last cell inside
    EXPECT_TRUE(excel_mark_order_key(CellPosition{4, 3}, std::nullopt, mark("a", 1, 1, 3, 3)));   // one row below
    EXPECT_FALSE(excel_mark_order_key(b2, std::string("p"), mark("p", 9, 9, 1, 1, false)));      // unreadable: by name

    // The preferred p leads although it lies at row 30; z (A1:C3) and w (B2) hold the cell and
    // keep their given order, then x and y keep theirs.
    std::vector<RangeMark> marks = {mark("x", 10, 1, 2, 2), mark("y", 20, 1, 2, 2), mark("p", 30, 1, 2, 2),
                                    mark("z", 1, 1, 3, 3), mark("w", 2, 2, 1, 1)};
    sort_range_marks(marks, b2, std::string("p"));
    std::string order;
    for (const auto& m : marks) order += m.name;
    EXPECT_EQ(order, "pzwxy");
    // With neither a cell nor a preferred name the keys are equal, so the sort has to be stable to
    // leave the order alone.
    sort_range_marks(marks, std::nullopt, std::nullopt);
    order.clear();
    for (const auto& m : marks) order += m.name;
    EXPECT_EQ(order, "pzwxy");
}

TEST(RangeGeometry, ClipsEdgesToTheVisibleWindow) {
    const Bounds b{10, 100, 20, 200};  // y 10..100, x 20..200
    // The y of 50 is inside, so just the x span is cut, from 0..300 to 20..200.
    EXPECT_EQ(clip_segment(b, {{0, 50}, {300, 50}}), (Segment{{20, 50}, {200, 50}}));
    EXPECT_FALSE(clip_segment(b, {{0, 50}, {10, 50}}));     // left of the bounds: nothing left
    EXPECT_FALSE(clip_segment(b, {{30, 150}, {60, 150}}));  // below
    EXPECT_EQ(clip_segment(b, {{200, 0}, {200, 50}}), (Segment{{200, 10}, {200, 50}}));  // x at max x is inside
    // With min y 10 above max y 5 the bounds hold nothing, even though 7 lies between the two
    // numbers.
    EXPECT_FALSE(clip_segment(Bounds{10, 5, 0, 1}, {{0, 7}, {1, 7}}));
}

}  // namespace
}  // namespace kg::addin::excel
