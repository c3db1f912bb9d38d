/*
 * Checks how a press on a row or column header becomes a selection. The pressed line, or the span
 * from the anchor to it, is worked out first; select_lines_args then merges such lines into the
 * current selection and gives the command arguments. References are zero-based in code and
 * compared as A1 text.
 */
#include <gtest/gtest.h>

#include "components/core/cell_ref.h"
#include "components/ui-desktop/grid/line_selection.h"

namespace kg::sheet::ui {
namespace {

Selection selection_of(std::vector<RangeRef> ranges, CellRef anchor) {
    Selection s;
    s.ranges = std::move(ranges);
    s.active_cell = anchor;
    s.anchor = anchor;
    return s;
}

TEST(LineSelection, ShiftSpansFromTheAnchorLine) {
    const Selection sel = selection_of({RangeRef::cell({4, 2})}, {4, 2});  // C5
    EXPECT_EQ(range_ref_to_a1(header_press_lines(sel, true, 5, false)), "F:F");
    // With Shift the anchor's own line is one end: column 2 to column 5 gives C:F, and a press on
    // column 0, before the anchor, gives A:C. For rows the anchor is row 4, so a press on row 1
    // gives 2:5.
    EXPECT_EQ(range_ref_to_a1(header_press_lines(sel, true, 5, true)), "C:F");
    EXPECT_EQ(range_ref_to_a1(header_press_lines(sel, true, 0, true)), "A:C");
    EXPECT_EQ(range_ref_to_a1(header_press_lines(sel, false, 1, true)), "2:5");
    EXPECT_EQ(range_ref_to_a1(header_press_lines(sel, false, 9, false)), "10:10");
}

TEST(LineSelection, WholeLinesRunEitherWay) {
    EXPECT_EQ(range_ref_to_a1(whole_lines(true, 5, 2)), "C:F");
    EXPECT_EQ(range_ref_to_a1(whole_lines(true, 2, 5)), "C:F");
    EXPECT_EQ(range_ref_to_a1(whole_lines(false, 3, 3)), "4:4");
}

TEST(LineSelection, CtrlAddsKeepsOrTakesOut) {
    const struct {
        std::vector<RangeRef> selected;
        RangeRef lines;
        bool add;
        const char* range;
        bool active;  // the pressed line stays selected and becomes active
    } cases[] = {
        {{RangeRef::cell({0, 0})}, RangeRef::whole_columns(2, 2), false, "C:C", true},
        {{RangeRef::cell({0, 0})}, RangeRef::whole_columns(2, 2), true, "A1,C:C", true},
        // A Ctrl press on one of several selected ranges takes it out...
        {{RangeRef::whole_columns(0, 0), RangeRef::whole_columns(2, 2)}, RangeRef::whole_columns(0, 0), true, "C:C", false},
        // ...but the only range stays.
        {{RangeRef::whole_rows(3, 3)}, RangeRef::whole_rows(3, 3), true, "4:4", true},
        {{RangeRef::whole_rows(3, 3), RangeRef::cell({0, 0})}, RangeRef::whole_rows(5, 6), true, "4:4,A1,6:7", true},
    };
    for (const auto& c : cases) {
        // C2 is the cell offered as active. It appears in the arguments only while the pressed
        // lines stay selected; when they are taken out, "active" is left out altogether.
        const Json args = select_lines_args(selection_of(c.selected, {0, 0}), c.lines, c.add, CellRef{1, 2});
        EXPECT_EQ(args["range"], c.range) << c.range;
        EXPECT_EQ(args.contains("active"), c.active) << c.range;
        if (c.active) {
            EXPECT_EQ(args["active"], "C2") << c.range;
        }
    }
}

}  // namespace
}  // namespace kg::sheet::ui
