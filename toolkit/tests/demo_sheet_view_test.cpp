// The sheet view of the gallery: column letters, and the million-row table
// driven to its last cell with the same amount of work as at its top.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/clock/clock.h"
#include "toolkit/core/headless.h"
#include "toolkit/demo/sheet_view.h"

namespace kg::toolkit {
namespace {

// Checks column naming directly, then drives the sheet through a headless window one frame at a
// time. The sheet's state lives outside the frames, so a click in one frame carries over to the
// key press in a later one. The shapes a frame puts out are the evidence: their texts tell which
// cells were drawn, their number how much was drawn.
TEST(DemoSheetView, ColumnLetters) {
    // The cases straddle each change of length: 26 names have one letter and 26 * 26 = 676 have
    // two, so ZZ is 701 and AAA is 702.
    const std::pair<std::uint64_t, const char*> cases[] = {
        {0, "A"}, {25, "Z"}, {26, "AA"}, {51, "AZ"}, {52, "BA"}, {701, "ZZ"}, {702, "AAA"}, {16'383, "XFD"}};
    for (const auto& [index, letters] : cases) EXPECT_EQ(column_letters(index), letters) << index;
}

TEST(DemoSheetView, CtrlEndShowsTheLastCellForTheSameWork) {
    platform::TestClock clock;
    HeadlessWindow window(FontSet::create(installed_font_families()).value(), clock, {760, 520, 1, Color::rgb(0xFFFFFF)});
    SheetViewState state;
    const auto app = [&](Context& c) { sheet_view_app(c, state); };
    const auto run = [&](std::vector<Event> events) {
        clock.advance_ms(16);
        auto f = window.run_frame(std::move(events), app, false);
        EXPECT_TRUE(f.ok());
        return f.ok() ? std::move(f->output) : FullOutput{};
    };
    const auto texts = [](const FullOutput& out) {
        std::vector<std::string> found;
        for (const Shape& s : out.shapes.shapes)
            if (const auto* t = std::get_if<TextShape>(&s)) found.push_back(t->text);
        return found;
    };
    run({});
    const FullOutput top = run({});
    const Point at{300, 200};
    run({PointerMoved{at}, PointerButtonEvent{at, PointerButton::Primary, true, {}},
         PointerButtonEvent{at, PointerButton::Primary, false, {}}});
    // Without a selected cell the key press below would prove nothing, so the test stops here.
    ASSERT_TRUE(state.selected);
    run({KeyEvent{Key::End, std::nullopt, true, false, {.ctrl = true, .command = true}}});
    const FullOutput end = run({});
    EXPECT_EQ(state.selected, (CellIndex{kSheetViewRows - 1, kSheetViewCols - 1}));
    const auto at_end = texts(end);
    for (const char* t : {"XFD", "1000000", "XFC1000000", "Item 1000000"})
        EXPECT_NE(std::find(at_end.begin(), at_end.end(), t), at_end.end()) << t;
    // The same number of shapes within a row or column's worth.
    const auto count = [](const FullOutput& out) { return static_cast<double>(out.shapes.shapes.size()); };
    // With 500 shapes at the top, 400 to 600 pass at the end.
    EXPECT_NEAR(count(end), count(top), 0.2 * count(top));
    EXPECT_LE(state.pictures.stats().entries, 16u);
}

}  // namespace
}  // namespace kg::toolkit
