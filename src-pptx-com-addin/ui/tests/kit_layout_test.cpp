// Kit layouts from their rules: dropdown and kit menu placement, scrolling
// and hit rows; control widths, gaps, strip and column layouts, sliders.
// Texts are measured at half the font size per byte, so widths read off.
#include <gtest/gtest.h>

#include "src-pptx-com-addin/ui/kit/controls.h"
#include "src-pptx-com-addin/ui/kit/menu.h"

namespace kg::addin::kit {
namespace {

using toolbar::KitMenuItem;
using toolbar::KitMenuItemKind;

// Counts bytes, not characters, and ignores the weight: "Open" at 14 px is 4 × 7 = 28, while a
// character of two UTF-8 bytes counts twice. Expected widths below depend on this.
const MeasureText kMeasure = [](std::string_view text, double size, std::uint32_t) {
    return double(text.size()) * size * 0.5;
};
const IconSource kNoIcons{};

}  // namespace

void PrintTo(const Box& b, std::ostream* os) { *os << "{" << b.x0 << ", " << b.y0 << ", " << b.x1 << ", " << b.y1 << "}"; }

namespace {

// Identical rows without captions or headers, which the tests need where they expect one pitch for
// the whole list.
std::vector<KitMenuItem> plain_items(int n, std::string label = "Item 0") {
    std::vector<KitMenuItem> items(static_cast<std::size_t>(n));
    for (auto& i : items) i.label = label;
    return items;
}

KitMenuItem row(KitMenuItemKind kind, std::string label = "Row") {
    KitMenuItem item;
    item.kind = kind;
    item.label = std::move(label);
    return item;
}

// The same list and anchor are placed twice; only the top of the work area differs, which decides
// whether there is more room above.
TEST(KitMenuPlacement, DropdownOpensBelowWithTheRowsThatFitOrAboveWhenThereIsMoreRoom) {
    const auto items = plain_items(10);
    // 100 px above the work area's bottom: 98 px below after the 2 px gap.
    const kg::Box anchor{100, 810, 200, 900};
    // This work area starts at 800, so just 10 px lie above the anchor and the menu has to stay
    // below, cut to the rows that fit.
    const KitMenuLayout below = place_dropdown_menu(items, anchor, {0, 800, 1000, 1000}, 1.0, kMeasure, kNoIcons);
    EXPECT_FALSE(below.flipped);
    EXPECT_EQ(below.pitch, 28 + 1);
    // That is 97 / 29: three rows take 87 px and a fourth would need 116. The menu then shrinks to
    // its whole rows and ends at 990, not at the work area's edge.
    EXPECT_EQ(below.visible, 3u);  // floor((1 + 98 - 2) / 29)
    EXPECT_EQ(below.y, 900 + 2);
    EXPECT_EQ(below.bottom, 902 + 3 * 29 + 1);
    EXPECT_EQ(below.right - below.x, 100);  // 36 + 8 + 10 (scrollbar) + 2 = 56, widened to the anchor

    // With the work area starting at 0 there are 808 px above the gap, and all ten rows need only
    // 10 × 29 + 1 = 291, so nothing is cut.
    const KitMenuLayout above = place_dropdown_menu(items, anchor, {0, 0, 1000, 1000}, 1.0, kMeasure, kNoIcons);
    EXPECT_TRUE(above.flipped);
    EXPECT_EQ(above.visible, 10u);
    EXPECT_EQ(above.bottom, 810 - 2);
    EXPECT_EQ(above.y, 808 - (10 * 29 + 1));
}

TEST(KitMenuPlacement, DropdownWidthIsCutAtTwoHundredFiftyScaledAndKeptInTheWorkArea) {
    const auto items = plain_items(2, std::string(100, 'x'));  // 600 px of text
    const KitMenuLayout l = place_dropdown_menu(items, {900, 10, 950, 30}, {0, 0, 1000, 1000}, 1.5, kMeasure, kNoIcons);
    EXPECT_EQ(l.right - l.x, 375);  // round(250 × 1.5)
    // Starting at the anchor's left edge, 900, the menu would end at 1275; it is moved left until
    // its right edge meets the work area's.
    EXPECT_EQ(l.x, 1000 - 375);
    EXPECT_EQ(l.pitch, 42 + 2);  // round(28 × 1.5) + the 2 px hairline
}

TEST(KitMenuPlacement, DropdownWithHeadersAndCaptionsKeepsARowList) {
    std::vector<KitMenuItem> items = {row(KitMenuItemKind::Header, "Dashed"), row(KitMenuItemKind::Item, "a"),
                                      row(KitMenuItemKind::Item, "b")};
    items[1].caption = "1px";
    const KitMenuLayout l = place_dropdown_menu(items, {0, 0, 100, 20}, {0, 0, 1000, 1000}, 1.0, kMeasure, kNoIcons);
    // Header 25.33 → 25 + 1, caption row 27.67 → 28 + 1, last plain row 28.
    const std::vector<std::pair<double, double>> want = {{0, 26}, {26, 29}, {55, 28}};
    // Each pair is a row's offset and height, and each offset is the sum of the heights before it.
    // The last row has no hairline under it, hence 28 and not 29.
    EXPECT_EQ(l.rows, want);
    // A pitch of zero marks a list whose rows differ in height; code that works from the pitch
    // must look at the row list instead.
    EXPECT_EQ(l.pitch, 0);
    EXPECT_EQ(l.bottom - l.y, 83 + 2);
}

// The point is 10 px from both far edges. A menu of 64 by 89 would reach 854 and 679, beyond 800
// and 600, so the point becomes its bottom right corner.
TEST(KitMenuPlacement, KitMenuNearTheBottomRightOpensUpAndLeftAndIsFlipped) {
    const auto items = plain_items(3, "Open");
    const KitMenuLayout l = place_kit_menu(items, 790, 590, {0, 0, 800, 600}, 1.0, kMeasure);
    const std::vector<std::pair<double, double>> want = {{0, 26}, {26, 26}, {52, 25}};
    EXPECT_EQ(l.rows, want);
    EXPECT_EQ(l.right - l.x, 24 + 28 + 12);   // 2·12 + "Open" at 14 px + 2·6
    // The rows add up to 26 + 26 + 25 = 77, with the 6 px inset above and below them.
    EXPECT_EQ(l.bottom - l.y, 12 + 77);
    EXPECT_EQ(l.x, 790 - 64);
    EXPECT_EQ(l.y, 590 - 89);
    EXPECT_TRUE(l.flipped);
    EXPECT_EQ(l.visible, 3u);
    EXPECT_EQ(l.inset, 6);
}

// The first header is 21 px high and the later one 25, so the gap is 4 px and counts as part of
// the header's own row. Row offsets stay contiguous: 0, 21, 47, 60, 85.
TEST(KitMenuPlacement, KitMenuHeadersGetTheirGapExceptFirst) {
    const std::vector<KitMenuItem> items = {row(KitMenuItemKind::Header), row(KitMenuItemKind::Item),
                                            row(KitMenuItemKind::Separator), row(KitMenuItemKind::Header),
                                            row(KitMenuItemKind::Item)};
    const KitMenuLayout l = place_kit_menu(items, 10, 10, {0, 0, 800, 600}, 1.0, kMeasure);
    const std::vector<std::pair<double, double>> want = {{0, 21}, {21, 26}, {47, 13}, {60, 25}, {85, 25}};
    EXPECT_EQ(l.rows, want);
}

// With rows of different heights the number that fits depends on which row comes first, so the
// first row and the visible count have to be kept in step.
TEST(KitMenuScrolling, ScrollByStopsAtBothEndsAndScrollToRowShowsTheWholeRow) {
    // Mixed heights in a work area that shows about three rows.
    std::vector<KitMenuItem> items;
    for (int i = 0; i < 8; ++i) items.push_back(row(i % 3 == 0 ? KitMenuItemKind::Header : KitMenuItemKind::Item));
    KitMenuLayout l = place_kit_menu(items, 10, 10, {0, 0, 800, 100}, 1.0, kMeasure);
    EXPECT_EQ(l.bottom - l.y, 90);  // 100 − 2·5
    const std::size_t shown = l.visible;
    EXPECT_LT(shown, items.size());

    // Steps far beyond either end are clamped, not refused. At the lower end the first row stops
    // where the count shown at opening still fills the menu.
    scroll_menu_by(l, -100, items.size());
    EXPECT_EQ(l.first, 0u);
    scroll_menu_by(l, 100, items.size());
    EXPECT_EQ(l.first, items.size() - shown);

    l.first = 0;
    // The first row was set by hand above, so the visible count has to be worked out again;
    // otherwise it would still belong to the previous scroll position.
    l.visible = visible_menu_rows(l);
    // Between the paddings there are 90 − 12 = 78 px. Rows 4, 5 and 6 need about 26 + 26 + 25 =
    // 77, while adding row 3 would push row 6 past the bottom.
    const std::size_t first = scroll_menu_to_row(l, 6);
    EXPECT_LE(first, 6u);
    EXPECT_LT(6u, first + l.visible);
    // The whole row fits between the paddings.
    const double top = l.rows[6].first - l.rows[first].first;
    // Checks pixels as well as the count, since a row could be counted as visible and still be cut
    // off; the half pixel allows for rounding.
    EXPECT_LE(top + l.rows[6].second, l.bottom - l.y - 2 * l.inset + 0.5);
    EXPECT_EQ(scroll_menu_to_row(l, 0), 0u);
}

// The menu's top edge is at 902, so the first pixel line belongs to the border and hits no row.
// With a pitch of 29, row 1 starts at 903 + 29 = 932.
TEST(KitMenuHitTest, HairlineUnderAUniformRowHitsItAndTheRightInsetMisses) {
    const auto items = plain_items(10);
    const KitMenuLayout l = place_dropdown_menu(items, {100, 810, 200, 900}, {0, 800, 1000, 1000}, 1.0, kMeasure,
                                                kNoIcons);
    // Row 0 spans 903 .. 931; the hairline at 931 is slack.
    EXPECT_EQ(menu_row_at(l, 150, 903, 1.0), 0u);
    EXPECT_EQ(menu_row_at(l, 150, 931, 1.0), 0u);
    EXPECT_EQ(menu_row_at(l, 150, 932, 1.0), 1u);
    EXPECT_EQ(menu_row_at(l, 150, 902, 1.0), std::nullopt);
    // The hit area ends one pixel inside the right edge, and that limit itself is already outside,
    // which is why half a pixel further left hits.
    EXPECT_EQ(menu_row_at(l, l.right - 1, 910, 1.0), std::nullopt);
    EXPECT_EQ(menu_row_at(l, l.right - 1.5, 910, 1.0), 0u);
}

// ---- Controls ----

KitControl control(KitControlKind kind, std::string text = {}, std::optional<std::string> key = std::nullopt) {
    // Flags and second texts keep their defaults; a test that needs them sets them afterwards.
    KitControl c;
    c.kind = kind;
    c.payload = std::move(text);
    c.group_key = std::move(key);
    return c;
}

// Each kind is measured at both scales because widths are rounded after scaling: a 25 px swatch
// becomes 37.5 and then 38, a 35 px segment 52.5 and then 53.
TEST(KitControlWidths, EveryKindAtScaleOneAndOneAndAHalf) {
    struct Case {
        KitControlKind kind;
        std::string text;
        double at1, at15;
    };
    const Case cases[] = {
        {KitControlKind::TextButton, "Same scale", 73, 110},  // ceil(10·5.5 + 18), ceil(10·8.25 + 27)
        {KitControlKind::Dropdown, "ab", 90, 135},             // at least round(90·s)
        {KitControlKind::Dropdown, std::string(20, 'x'), 156, 234},
        {KitControlKind::TextEntry, "ab", 90, 135},
        {KitControlKind::Swatch, "", 25, 38},
        {KitControlKind::StepDown, "", 26, 39},
        {KitControlKind::StepValue, "12", 40, 60},
        {KitControlKind::StyleButton, "", 28, 42},
        {KitControlKind::Segment, "", 35, 53},
        {KitControlKind::ChartTypeDropdown, "", 50, 75},
        {KitControlKind::PreviewChoice, "", 100, 150},
        {KitControlKind::Exponent, "3", 0, 0},  // below
        {KitControlKind::CheckBox, "", 16, 24},
        {KitControlKind::OptionalChip, "", 30, 45},
        {KitControlKind::FontSizeStep, "Larger", 0, 0},
        {KitControlKind::Slider, "", 133, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.kind));
        const KitControl k = control(c.kind, c.text);
        double at1 = c.at1, at15 = c.at15;
        // The two exponent widths are computed here because the table holds placeholders of zero
        // for them. The zeros of the font-size step are real expectations: it has no width of its
        // own, and the list panel gives it a cell.
        if (c.kind == KitControlKind::Exponent) {  // "× 10" is 5 bytes in UTF-8
            at1 = 52 + std::ceil(5 * 5.5);
            at15 = 78 + std::ceil(5 * 8.25);
        }
        EXPECT_EQ(control_width(k, 1.0, kMeasure, kNoIcons), at1);
        EXPECT_EQ(control_width(k, 1.5, kMeasure, kNoIcons), at15);
    }
    KitControl opener = control(KitControlKind::PanelOpener);
    // Here the payload is a list of icons in place of a text, three of them at 16 px each.
    opener.payload = std::vector<toolbar::IconId>{16, 17, 18};
    opener.flag = 1;
    // 2·2 + 3·16 + 18 + 14 (chevron), no caption.
    EXPECT_EQ(control_width(opener, 1.0, kMeasure, kNoIcons), 84);
    opener.second_text = "Data";  // + 6 + 4·6
    EXPECT_EQ(control_width(opener, 1.0, kMeasure, kNoIcons), 114);
}

// Segments join only when both carry the same group key. Two segments without a key stay 4 px
// apart, so a missing key never counts as equal to another missing one.
TEST(KitControlGaps, JoinedSegmentsStepperPartsAndResetButtonsSitFlush) {
    const struct {
        KitControl a, b;
        double gap;
    } cases[] = {
        {control(KitControlKind::Segment, "", "k"), control(KitControlKind::Segment, "", "k"), 0},
        {control(KitControlKind::Segment), control(KitControlKind::Segment), 4},
        {control(KitControlKind::Segment, "", "k"), control(KitControlKind::Segment, "", "j"), 4},
        {control(KitControlKind::Segment), control(KitControlKind::Reset), 0},
        {control(KitControlKind::StepDown), control(KitControlKind::StepValue), 0},
        {control(KitControlKind::StepValue), control(KitControlKind::StepUp), 0},
        {control(KitControlKind::Swatch), control(KitControlKind::Exponent), 8},
    };
    for (const auto& c : cases) EXPECT_EQ(control_gap(c.a, c.b, 1.0), c.gap);
}

// Traces one strip from left to right. Groups and sections are laid out on a single line, while
// controls, titles and separators go into flat lists, so the indices below count across groups.
TEST(KitToolbarStrip, BoxesTitlesAndSeparatorsAtScaleOne) {
    const std::vector<ToolbarGroup> groups = {
        ToolbarGroup{"Chart", {ToolbarSection{"Style", {control(KitControlKind::StyleButton), control(KitControlKind::StyleButton)}},
                               ToolbarSection{"Font size", {control(KitControlKind::StepDown), control(KitControlKind::StepValue, "12"),
                                                            control(KitControlKind::StepUp)}}},
                     std::nullopt},
        ToolbarGroup{"Empty", {ToolbarSection{"Nothing", {}}}, std::nullopt},
        ToolbarGroup{"Axis", {ToolbarSection{"", {control(KitControlKind::Segment, "", "a"), control(KitControlKind::Segment, "", "a")}}},
                     std::nullopt},
    };
    const PanelLayout l = layout_toolbar_strip(groups, 1.0, kMeasure, kNoIcons);
    // Two style buttons, three stepper parts and two segments; the group without controls adds
    // none.
    ASSERT_EQ(l.controls.size(), 7u);
    // Style's title is 25 px wide ("Style" at 10 px), its controls 60.
    EXPECT_EQ(l.titles[0].box, (Box{13, 9, 73, 21}));
    // Sections of one group are parted by 8 px, a 1 px line and 8 px: the controls end at 73, the
    // line stands at 81 and the next section starts at 90.
    EXPECT_EQ(l.separators[0].box, (Box{81, 24, 82, 50}));
    EXPECT_EQ(l.separators[0].kind, 0);
    // Font size starts at 90; its title (45 px) is shorter than its 92 px of controls.
    EXPECT_EQ(l.controls[2], (Box{90, 24, 116, 50}));
    EXPECT_EQ(l.controls[3], (Box{116, 24, 156, 50}));
    EXPECT_EQ(l.controls[4], (Box{156, 24, 182, 50}));
    EXPECT_EQ(l.titles[1].box, (Box{90, 9, 182, 21}));
    // The empty group is skipped; the next group gets a 24 px kind-1 separator
    // centred on (9 + 50) / 2 = 29.5: round(17.5) and round(41.5), halves away from zero.
    EXPECT_EQ(l.separators[1].box, (Box{194, 18, 195, 42}));
    EXPECT_EQ(l.separators[1].kind, 1);
    EXPECT_EQ(l.controls[5], (Box{207, 24, 242, 50}));
    EXPECT_EQ(l.controls[6], (Box{242, 24, 277, 50}));  // joined segments: no gap
    // The last control ends at 277 and the 13 px margin of the left side is repeated on the right.
    EXPECT_EQ(l.width, 13 + 277);
    EXPECT_EQ(l.height, 9 + 9 + 15 + 26);  // 59
    // At x = 242 the two joined segments share an edge, and the pixel goes to the one that starts
    // there. At x = 43 the pointer is between the style buttons, 13 to 41 and 45 to 73.
    EXPECT_EQ(control_at(l.controls, {0, 0}, {242, 30}), 6u);
    EXPECT_EQ(control_at(l.controls, {0, 0}, {43, 30}), std::nullopt);  // the gap
}

// Fractional boxes (a scaled display) are hit by their whole pixels: each
// edge rounded after the move to the window's corner, right and bottom
// edges outside, so two boxes sharing an edge never both take a pixel and
// no pixel between them is lost.
TEST(KitControlHit, FractionalBoxesSplitThePixelsAtTheirRoundedEdges) {
    const std::vector<Box> boxes{{10.5, 4.25, 30.5, 20.75}, {30.5, 4.25, 50.4, 20.75}, {60.2, 4.25, 60.4, 20.75}};
    const kg::Point origin{100, 200};
    // The move comes before the rounding: 10.5 + 100 = 110.5 gives 111, and 20.75 + 200 = 220.75
    // gives 221.
    EXPECT_EQ(pixel_box(boxes[0], origin), (kg::BoxI{111, 204, 131, 221}));
    EXPECT_EQ(pixel_box(boxes[1], {-100, 0}), (kg::BoxI{-70, 4, -50, 21}));  // halves away from zero
    // Values that fit no integer must not reach a plain conversion, which is undefined in C++: NaN
    // becomes 0 and a huge edge stops at the largest 32-bit value.
    EXPECT_EQ(pixel_box({NAN, 0, 1e12, 1}, origin), (kg::BoxI{0, 200, INT32_MAX, 201}));
    const struct {
        kg::PointI p;
        std::optional<std::size_t> hit;
    } cases[] = {
        {{111, 204}, 0u}, {{130, 220}, 0u},          // first and last pixel of the first box
        {{110, 210}, std::nullopt},                  // one left of it
        {{111, 203}, std::nullopt}, {{111, 221}, std::nullopt},  // one above, one below
        {{131, 210}, 1u}, {{149, 210}, 1u},          // the shared edge's pixel goes to the second
        {{150, 210}, std::nullopt},                  // one right of the second
        {{160, 210}, std::nullopt},                  // a box under half a pixel wide holds none
    };
    // The third box runs from 160.2 to 160.4; both edges round to 160, so it is empty and even
    // pixel 160 misses it.
    for (const auto& c : cases) EXPECT_EQ(control_at(boxes, origin, c.p), c.hit) << c.p.x << "," << c.p.y;
}

// With no controls at all the width does not shrink to the margins but falls back to a fixed
// minimum.
TEST(KitToolbarStrip, EmptyStripIsTwoHundredWide) {
    const PanelLayout l =
        layout_toolbar_strip({ToolbarGroup{"G", {ToolbarSection{"S", {}}}, std::nullopt}}, 1.0, kMeasure, kNoIcons);
    EXPECT_TRUE(l.controls.empty());
    EXPECT_EQ(l.width, 200);
}

// Rows without controls keep their place: only the middle group has any, yet its row starts at 9 +
// 30 = 39 and the height counts all three rows.
TEST(KitToolbarColumn, RowsThirtyApartAndSectionsEightApart) {
    std::vector<ToolbarGroup> groups(3);
    groups[1].sections = {ToolbarSection{"", {control(KitControlKind::CheckBox)}}, ToolbarSection{"", {}},
                          ToolbarSection{"", {control(KitControlKind::Swatch)}}};
    const PanelLayout l = layout_toolbar_column(groups, 1.0, kMeasure, kNoIcons);
    EXPECT_EQ(l.height, 60 + 44);
    // The title column is 104 px wide, and the controls start right at its end, 117.
    EXPECT_EQ(l.titles[1].box, (Box{13, 39, 117, 65}));
    EXPECT_EQ(l.controls[0], (Box{117, 39, 133, 65}));
    EXPECT_EQ(l.controls[1], (Box{149, 39, 174, 65}));  // 133 + 8 + 8 (the empty section still adds it)
    // The last control ends at 174, and with a 13 px margin that makes 187, so the minimum of 200
    // applies.
    EXPECT_EQ(l.width, 200);
}

// The track starts 8·s inside the control and is 84·s long, so at scale 1 the middle value stands
// 8 + 42 px from the left edge.
TEST(KitSliders, ThumbValueAndKeys) {
    EXPECT_EQ(kit_slider_x(10, 1.0, 5, 0, 10), 10 + 8 + 42);
    // An empty range would divide by zero when the fraction is worked out; the thumb goes to the
    // left end and any position gives the single value back.
    EXPECT_EQ(kit_slider_x(10, 1.0, 7, 3, 3), 18);  // min = max: the left end
    EXPECT_EQ(kit_slider_x(10, 2.0, 19, 0, 19), 10 + 16 + 168);
    EXPECT_EQ(kit_slider_value_at(10, 1.0, 500, 3, 3), 3);
    // 63 of the 84 px are a fraction of 0.75, which on a range of 0 to 4 is 3.
    EXPECT_EQ(kit_slider_value_at(10, 1.0, 10 + 8 + 63, 0, 4), 3);  // fraction 0.75
    // Positions left of the track give the minimum. In the loop that follows, the track is 126 px
    // for 19 steps, about 6.6 px each, so the rounding of the thumb cannot slip to a neighbouring
    // value.
    EXPECT_EQ(kit_slider_value_at(10, 1.0, -50, 0, 4), 0);
    // The value under the thumb is the thumb's value, at every step.
    for (std::int64_t v = 0; v <= 19; ++v) EXPECT_EQ(kit_slider_value_at(10, 1.5, kit_slider_x(10, 1.5, v, 0, 19), 0, 19), v);
    // The codes are Windows virtual keys. The result holds whether the key is one the slider
    // takes, and the new value.
    struct Key {
        std::uint32_t vk;
        std::int64_t value, min, max;
        std::pair<bool, std::int64_t> want;
    };
    const std::vector<Key> keys = {
        {0x22, 3, 0, 5, {true, 2}},       // Page Down: a tenth of the range, at least 1
        {0x21, 10, 0, 100, {true, 20}},   // Page Up
        {0x21, 18, 0, 19, {true, 19}},    // clamped at the top
        {0x23, 3, 0, 5, {true, 5}},       // End
        {0x24, 3, 0, 5, {true, 0}},       // Home
        {0x25, 0, 0, 5, {true, 0}},       // Left at the bottom
        {0x26, 4, 0, 5, {true, 5}},       // Up
        {0x27, 4, 0, 5, {true, 5}},       // Right
        {0x28, 4, 0, 5, {true, 3}},       // Down
        {0x41, 3, 0, 5, {false, 3}},      // A: not a slider key
    };
    // A key at the end of the range is still taken although the value stays, as with Left at 0; a
    // foreign key gives false and the old value.
    for (const Key& k : keys) EXPECT_EQ(kit_slider_key(k.vk, k.value, k.min, k.max), k.want) << std::hex << k.vk;
}

}  // namespace
}  // namespace kg::addin::kit

#include "src-pptx-com-addin/ui/kit/layout_lists.h"

namespace kg::addin::kit {
namespace {

// Checks the list helpers alone, without a full layout around them.
TEST(KitLayoutLists, MenuRowsCentresColumnsAndFlatLists) {
    using K = MenuRowKind;
    // Each row starts where the one before it ends: 0, 29, then 58.
    EXPECT_EQ(menu_row_positions({K::Plain, K::Plain, K::Plain}, 1.0, false, 2, 0),
              (std::vector<std::pair<double, double>>{{0, 29}, {29, 29}, {58, 27}}));
    EXPECT_EQ(menu_row_positions({K::Heading}, 1.5, false, 0, 0)[0].second, 40);  // round(37.995) + 2
    const double nan = std::nan("");
    // A column is only ever widened here: 50 is enough and stays, while 10 and the NaN both become
    // 26. The NaN must not survive, since it would spoil every sum of widths after it.
    EXPECT_EQ(widen_columns({10, nan, 50}, std::vector<ControlSize>{{false, 0}, {true, 20}, {true, 20}, {true, 20}}, 1,
                            1.0, 3),
              (std::vector<double>{26, 26, 50}));
    const std::vector<ToolbarSection> groups = {{"a", std::vector<KitControl>(2)}, {"b", {}}, {"c", std::vector<KitControl>(1)}};
    EXPECT_EQ(flatten_group_controls(groups).size(), 3u);
    EXPECT_EQ(non_empty_groups(groups).size(), 2u);
    const std::vector<ToolbarGroup> rows = {{"row", groups, std::nullopt}, {"empty", {}, std::nullopt}};
    // A row without controls still gets its own empty entry, so an index into the result stays the
    // index of the row.
    const auto per_row = controls_per_row(rows);
    ASSERT_EQ(per_row.size(), 2u);
    EXPECT_EQ(per_row[0], flatten_group_controls(rows[0].sections));
    EXPECT_TRUE(per_row[1].empty());
}

}  // namespace
}  // namespace kg::addin::kit

#include "src-pptx-com-addin/ui/kit/panel_layout.h"

namespace kg::addin::kit {
namespace {

// With no columns given, the panel is a list: each row has its title on one line and its controls
// on the line below.
TEST(KitPanelLayout, ListPanelRowsTitlesRulesAndControlLines) {
    KitControl smaller = control(KitControlKind::FontSizeStep, "Smaller");
    smaller.flag = 1;
    const KitControl larger = control(KitControlKind::FontSizeStep, "Larger");
    const std::vector<ToolbarGroup> rows = {
        ToolbarGroup{"Size", {ToolbarSection{"", {smaller, larger}}}, std::nullopt},
        ToolbarGroup{"Colour", {ToolbarSection{"", {control(KitControlKind::Chip), control(KitControlKind::Chip),
                                                    control(KitControlKind::Chip)}}},
                     std::string("Auto")},
    };
    const PanelLayout l = layout_kit_panel(std::string("Text"), {}, rows, 1.0, kMeasure);
    EXPECT_EQ(l.width, 264);
    EXPECT_EQ(l.height, 193 + 1);
    ASSERT_EQ(l.boxes.size(), 2u);
    EXPECT_EQ(l.boxes[0].box, (Box{1, 38, 263, 39}));
    EXPECT_EQ(l.boxes[0].style, 0);
    EXPECT_EQ(l.boxes[1].box, (Box{1, 119, 263, 120}));
    // The style tells the kinds of line apart: 0 is the rule under the panel's title, 3 the one
    // between two rows.
    EXPECT_EQ(l.boxes[1].style, 3);
    const std::vector<Box> controls = {{17, 73, 132, 107}, {132, 73, 247, 107},  // two equal cells, 34 high
                                       {17, 155, 43, 181}, {51, 155, 77, 181}, {85, 155, 111, 181}};
    // The steps share the 230 px from 17 to 247 as two cells of 115. The chips keep their own 26
    // px and stand 8 px apart.
    EXPECT_EQ(l.controls, controls);
    // Titles are put in capitals by the layout; the texts passed in were "Text" and "Size".
    EXPECT_EQ(l.text_runs[0].text, "TEXT");
    EXPECT_EQ(l.text_runs[0].box, (Box{15, 1, 250, 38}));
    EXPECT_EQ(l.text_runs[1].text, "SIZE");
    EXPECT_EQ(l.text_runs[1].box, (Box{17, 51, 247, 65}));
    // The decreasing step: "A", "−", then the label, all inside the cell.
    EXPECT_EQ(l.text_runs[2].text, "A");
    EXPECT_EQ(l.text_runs[4].text, "Smaller");
    // Compared as limits, not exact numbers: what matters is that the three parts stay within the
    // first cell, 17 to 132.
    EXPECT_GT(l.text_runs[2].box.x0, 17);
    EXPECT_LT(l.text_runs[4].box.x1, 132);
    // The hint sits right-aligned on the title line of its row.
    const auto hint = std::find_if(l.text_runs.begin(), l.text_runs.end(), [](const PanelTextRun& r) { return r.text == "Auto"; });
    ASSERT_NE(hint, l.text_runs.end());
    // "Auto" measures 4 × 5.5 = 22 px and ends at 247, the right edge of the content.
    EXPECT_EQ(hint->box, (Box{247 - 22, 132, 247, 147}));
    EXPECT_EQ(hint->role, 2);
    // A column without a preset, as the first one under "Column", gets its width from its content
    // and the spare room. The 120 and 110 return in the table test below as the base of its
    // preferred widths.
    EXPECT_EQ(column_width_presets({{"Series", 0}, {"a", 1}, {"b", 1}, {"c", 1}}),
              (std::vector<std::optional<double>>{180, 60, 60, 60}));
    EXPECT_EQ(column_width_presets({{"Column", 0}, {"a", 1}, {"b", 1}}),
              (std::vector<std::optional<double>>{std::nullopt, 120, 110}));
}

}  // namespace
}  // namespace kg::addin::kit

namespace kg::addin::kit {
namespace {

// With columns given, the panel is a table: a header band, then one band per row with each control
// centred in its column.
TEST(KitPanelLayout, ColumnTableGivesTheSpareWidthToItsFirstColumn) {
    const std::vector<PanelColumn> columns = {{"Column", 0}, {"Type", 1}, {"Axis", 1}};
    const std::vector<ToolbarGroup> rows = {ToolbarGroup{
        "Revenue", {ToolbarSection{"", {control(KitControlKind::Dropdown, "Bar"), control(KitControlKind::Segment)}}},
        std::nullopt}};
    const PanelLayout l = layout_kit_panel(std::nullopt, columns, rows, 1.0, kMeasure);
    // Natural 74, 118, 63; preferred 74, 120 + 28, 110 + 28 (360) within the
    // 380 px target: the first column takes the 20 px left.
    ASSERT_EQ(l.controls.size(), 2u);
    // The first column grows from 74 to 94 px, so the others start at 95 and 243. The 90 px
    // dropdown has 29 px on each side of it in its 148. The row is 39 px high, which leaves 6.5
    // above a control of 26.
    EXPECT_EQ(l.controls[0], (Box{95 + (148 - 90) / 2.0, 39.5, 95 + (148 - 90) / 2.0 + 90, 65.5}));
    EXPECT_EQ(l.controls[1], (Box{243 + (138 - 35) / 2.0, 39.5, 243 + (138 - 35) / 2.0 + 35, 65.5}));
    EXPECT_EQ(l.surfaces[0], (Box{1, 1, 381, 32}));
    // The band starts one pixel below the header band, which ends at 32; that pixel is left for
    // the rule between them.
    EXPECT_EQ(l.row_bands[0], (Box{1, 33, 381, 72}));
    EXPECT_EQ(l.boxes.back().style, 2);
    // The columns end at 381 and the border adds one pixel.
    EXPECT_EQ(l.width, 382);
    EXPECT_EQ(l.height, 74);
    EXPECT_EQ(l.text_runs.back().text, "Revenue");
}

// The entry field takes the place of the row's title, which is empty here, so the row's only
// control stands in the first column and none is left for "Colour".
TEST(KitPanelLayout, TextEntryRowsStandInTheLabelColumn) {
    const std::vector<PanelColumn> columns = {{"Name", 0}, {"Colour", 1}};
    const std::vector<ToolbarGroup> rows = {
        ToolbarGroup{"", {ToolbarSection{"", {control(KitControlKind::TextEntry, "Q1")}}}, std::nullopt}};
    const PanelLayout l = layout_kit_panel(std::string("Data"), columns, rows, 1.0, kMeasure);
    ASSERT_EQ(l.controls.size(), 1u);
    // One pixel of border plus 14 of padding, the place where a row's title would start.
    EXPECT_EQ(l.controls[0].x0, 1 + 14);
    EXPECT_EQ(l.boxes.back().style, 1);  // a 2 px header rule after a text-entry row
    EXPECT_EQ(l.boxes.back().box.y1 - l.boxes.back().box.y0, 2);
    // Searched by its text, so the test does not depend on the order of the text runs. The dash
    // has the same role as the hint in the list panel.
    const auto dash = std::find_if(l.text_runs.begin(), l.text_runs.end(), [](const PanelTextRun& r) { return r.text == "—"; });
    ASSERT_NE(dash, l.text_runs.end());
    EXPECT_EQ(dash->role, 2);
    EXPECT_EQ(l.surfaces.size(), 2u);  // the header band and the text-entry row
}

}  // namespace
}  // namespace kg::addin::kit
