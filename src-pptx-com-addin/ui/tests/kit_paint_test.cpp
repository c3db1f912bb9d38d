// The kit's pictures: its icons, a chart's toolbar and the two menu styles,
// painted through the window toolkit and compared with golden pictures up
// to anti-aliasing; and the draw-list rules a picture would hide.
// KG_KIT_GOLDEN_UPDATE=1 writes the golden pictures anew (look at them first).
#include <gtest/gtest.h>

#include <cstdlib>

#include "base/file_replace.h"
#include "src-pptx-com-addin/ui-model/toolbar/icon_ids.h"
#include "src-pptx-com-addin/ui/kit/controls.h"
#include "src-pptx-com-addin/ui/kit/kit_icons.h"
#include "src-pptx-com-addin/ui/kit/kit_painter.h"
#include "src-pptx-com-addin/ui/kit/menu.h"
#include "src-pptx-com-addin/ui/tests/kit_fixture.h"
#include "toolkit/image/image_files.h"
#include "toolkit/paint/renderer.h"
#include "toolkit/tests/golden_pictures.h"

namespace kg::addin::kit {
namespace {

namespace tk = toolkit;
using toolbar::IconKind;

// The set is built on the first call from the installed font families and shared for the rest of
// the run. Text measuring and rendering both go through it, so a text takes the width in the
// picture that the layout reserved for it.
std::shared_ptr<tk::FontSet> fonts() {
    static auto set = *tk::FontSet::create(tk::installed_font_families());
    return set;
}

// Turns the kit's draw list into the toolkit's paint list and renders it over an opaque light
// grey, so white panel bodies stand out from the ground. A failed render is recorded as a test
// failure and yields an empty image; a fatal ASSERT can't be used here because the function
// returns a value.
tk::Image render(const DrawList& list, int width, int height) {
    tk::Renderer renderer(fonts());
    auto image = renderer.render(to_paint_list(list, *fonts()), width, height, tk::Color::rgb(0xEEF0F3));
    EXPECT_TRUE(image.ok());
    return image.ok() ? *image : tk::Image{};
}

// Fatal checks in here leave only this function, so the calling test runs on after a failure. The
// copy is written before any comparison, which means a picture that fails to match can still be
// looked at.
void check_golden(const std::string& name, const tk::Image& got) {
    auto png = tk::write_png(got);
    ASSERT_TRUE(png.ok());
    // A copy beside the test binary to look at.
    ASSERT_TRUE(replace_file(name + ".png", *png).ok());
    const std::string path = std::string(KG_TEST_DATA_DIR) + "/golden/" + name + ".png";
    // Only the presence of the variable counts, so a value of 0 also switches to writing. The
    // early return skips the comparison, and a run in this mode says nothing about whether the
    // pictures were right.
    if (std::getenv("KG_KIT_GOLDEN_UPDATE")) {
        ASSERT_TRUE(replace_file(path, *png).ok());
        return;
    }
    // A width of zero is taken as a picture that could not be read. That stops the check with the
    // path in the message, before the comparison could report a confusing difference in size.
    const tk::Image expected = tk::read_golden(path);
    ASSERT_GT(expected.width, 0) << "missing golden picture " << path;
    EXPECT_EQ(tk::mismatch(got, expected), "") << name;
}

// The order of the ids fixes each icon's cell on the golden sheet. Adding, removing or reordering
// one moves all that follow it, and the golden picture must then be written anew.
std::vector<IconId> every_icon() {
    std::vector<IconId> ids;
    for (int k = 0; k < toolbar::kIconKindCount; ++k) {
        const auto kind = IconKind(k);
        // These five kinds need a parameter besides the kind, so the bare number is not enough for
        // an id. Their ids come from the builder functions in the loops below.
        if (kind == IconKind::ChartType || kind == IconKind::Named || kind == IconKind::BreakStyle ||
            kind == IconKind::LineStyle || kind == IconKind::DashPreview)
            continue;
        ids.push_back(IconId(k));
    }
    for (std::uint8_t c = 0; c < 14; ++c) ids.push_back(toolbar::chart_type_icon(c));
    for (std::uint8_t n = 0; n < toolbar::kNamedIconCount; ++n) ids.push_back(toolbar::named_icon(n));
    // Gap 0 and gap 6, each once with straight lines and once as a wave.
    for (std::uint8_t gap : {0, 6}) {
        ids.push_back(toolbar::break_style_icon(gap, false));
        ids.push_back(toolbar::break_style_icon(gap, true));
    }
    for (std::uint8_t dash = 0; dash < 5; ++dash) {
        // The first argument is the line width in tenths, so dash patterns 0 to 4 are drawn at
        // widths 1, 1.5, 2, 2.5 and 3. One loop thus covers five widths and five patterns.
        ids.push_back(toolbar::line_style_icon(std::uint16_t(10 + 5 * dash), dash));
        ids.push_back(toolbar::dash_preview_icon(dash));
    }
    return ids;
}

TEST(KitIcons, EveryIconRasterizesAndTheSheetMatchesItsGolden) {
    const std::vector<IconId> ids = every_icon();
    const int columns = 10, cell_w = 96, cell_h = 32;
    // Rounds up so that a last row that is only partly filled still gets its height: 41 icons
    // would give (41 + 9) / 10 = 5 rows.
    const int rows = int((ids.size() + columns - 1) / columns);
    DrawList list;
    const KitColor ink = KitColor::rgb(0x333333);
    for (std::size_t i = 0; i < ids.size(); ++i) {
        // Puts the icon's id into every failure message of this round, since the checks themselves
        // only show sizes.
        SCOPED_TRACE(ids[i]);
        auto pixels = rasterize_icon(ids[i], 24, ink);
        // Fatal, because the lines below read through the pointer.
        ASSERT_NE(pixels, nullptr);
        EXPECT_EQ(pixels->width, icon_width_for_height(ids[i], 24));
        EXPECT_EQ(pixels->height, 24u);
        // Centres the picture in its cell. Icon 23 lies in column 3, row 2; if it is 24 wide, x is
        // 288 + 36 = 324 and y is 64 + 4 = 68. The 4 px above and below a 24 px icon fill the 32
        // px cell.
        const double x = double(i % columns) * cell_w + (cell_w - double(pixels->width)) / 2;
        const double y = double(i / columns) * cell_h + 4;
        list.push_back(BitmapShape{pixels, KitRect{float(x), float(y), float(x + pixels->width), float(y + 24)}});
    }
    check_golden("kit_icons", render(list, columns * cell_w, rows * cell_h));
}

TEST(KitIcons, SizesComeFromTheOpeningTag) {
    EXPECT_DOUBLE_EQ(icon_aspect_ratio(IconId(IconKind::Columns)), 22.0 / 16.0);
    // The gap and the wave flag change only the paths, so a gap of 4 has the same 56 by 18 frame
    // as the texts composed below.
    EXPECT_DOUBLE_EQ(icon_aspect_ratio(toolbar::break_style_icon(4, true)), 56.0 / 18.0);
    EXPECT_DOUBLE_EQ(icon_aspect_ratio(toolbar::named_icon(3)), 1.0);  // style width: 24px; height: 24px
    EXPECT_DOUBLE_EQ(icon_aspect_ratio(toolbar::chart_type_icon(200)), 1.0);  // no such picture
    // Widths follow from the aspect ratio and the height asked for; a dash preview is far wider
    // than it is high, which is why the sheet above uses cells 96 px wide.
    EXPECT_EQ(icon_width_for_height(toolbar::dash_preview_icon(1), 16), 60u);
    EXPECT_EQ(icon_nominal_height(IconId(IconKind::AlignTop)), 16);
    EXPECT_EQ(icon_nominal_height(toolbar::named_icon(0)), 16);  // declared through the style only
    EXPECT_EQ(icon_nominal_height(IconId(IconKind::LabelAboveBox)), 18);
    EXPECT_EQ(toolbar::named_icon_name(102), "yAxisLabel");
    // One past the last named icon gives an empty name, so the pair of checks pins where the table
    // ends.
    EXPECT_EQ(toolbar::named_icon_name(103), "");
}

// Whole texts are compared, so the number format is pinned too: 7.8 and not 7.80, and no decimals
// on whole numbers.
TEST(KitIcons, ComposedTextsFollowTheirTemplates) {
    // Both lines rise by 3.6 from left to right. Their midpoints are (7.8 + 4.2) / 2 = 6 and (13.8
    // + 10.2) / 2 = 12: the gap of 6, split evenly about the picture's middle at y = 9.
    EXPECT_EQ(icon_svg_text(toolbar::break_style_icon(6, false)),
              "<svg width=\"56\" height=\"18\" viewBox=\"0 0 56 18\" xmlns=\"http://www.w3.org/2000/svg\">"
              "<path d=\"M 2,7.8 L 54,4.2\" fill=\"none\" stroke=\"#333\" stroke-width=\"1.2\" stroke-linecap=\"round\"/>"
              "<path d=\"M 2,13.8 L 54,10.2\" fill=\"none\" stroke=\"#333\" stroke-width=\"1.2\" stroke-linecap=\"round\"/></svg>");
    // With no gap the wave runs along y = 9. Each half wave is 4 wide and its control points lie
    // 1.8 above or below that line, at 7.2 and 10.8 in turn. Only the first two halves are looked
    // for.
    const std::string wave = icon_svg_text(toolbar::break_style_icon(0, true));
    EXPECT_NE(wave.find("M 2,9 C 4.2,7.2 3.8,7.2 6,9 C 8.2,10.8 7.8,10.8 10,9"), std::string::npos) << wave;
    // 15 tenths become a stroke width of 1.5, and pattern 3 becomes the dash array 10,5,2,5.
    EXPECT_EQ(icon_svg_text(toolbar::line_style_icon(15, 3)),
              "<svg width=\"56\" height=\"16\" viewBox=\"0 0 56 16\" xmlns=\"http://www.w3.org/2000/svg\">"
              "<line x1=\"2\" y1=\"8\" x2=\"54\" y2=\"8\" stroke=\"currentColor\" stroke-width=\"1.5\" "
              "stroke-dasharray=\"10,5,2,5\" stroke-linecap=\"round\" shape-rendering=\"geometricPrecision\"/></svg>");
}

// Icon texts are set with the icon font database: the label icons show
// their "abc" in the requested colour below, inside or above the box.
TEST(KitIcons, TextsAreSetWithTheIconFontDatabase) {
    warm_icon_fonts();
    ASSERT_TRUE(icon_font_database());
    // A second call must hand back the same database, not load the fonts again.
    EXPECT_EQ(icon_font_database(), icon_font_database());
    const IconId below = IconId(IconKind::LabelBelowBox), above = IconId(IconKind::LabelAboveBox);
    // The label is a real text element and no outline path, so its ink depends on the font
    // database being there.
    EXPECT_NE(icon_svg_text(below).find(">abc</text>"), std::string::npos);
    // Ink of the text's red in rows: below the box's rule (rows 12 to 17 of
    // 18) for one, above the box (rows 0 to 6) for the other.
    auto red_rows = [](IconId id, std::uint32_t from, std::uint32_t to) {
        // Rendered at 18 px, the height these icons declare, so that a bitmap row corresponds to
        // one unit of the SVG and the row ranges can be read straight from the drawing.
        const auto bitmap = rasterize_icon(id, 18, KitColor{1, 0, 0, 1});
        int inked = 0;
        // Minus one fails both kinds of check below. A zero would let the "no red here" check pass
        // for an icon that was never rasterized.
        if (!bitmap) return -1;
        for (std::uint32_t y = from; y < to; ++y)
            for (std::uint32_t x = 0; x < bitmap->width; ++x) {
                // Rows follow each other without padding, four bytes to a pixel in the order B, G,
                // R, A.
                const std::uint8_t* px = &bitmap->bgra[(std::size_t(y) * bitmap->width + x) * 4];
                // The limits let partly covered edge pixels of the letters count, while grey or
                // nearly transparent ones don't.
                if (px[2] > 100 && px[1] < 60 && px[3] > 100) ++inked;
            }
        return inked;
    };
    EXPECT_GT(red_rows(below, 12, 18), 10);
    EXPECT_EQ(red_rows(below, 0, 1), 0);
    EXPECT_GT(red_rows(above, 0, 7), 10);
}

TEST(KitIcons, RastersAreTintedCachedPerColourAndScaledByAlpha) {
    const IconId bars = IconId(IconKind::TallBar);  // one solid ink bar
    auto red = rasterize_icon(bars, 16, KitColor{1, 0, 0, 1});
    ASSERT_NE(red, nullptr);
    // Pointers are compared, not pixels: the same icon, height and colour must return the very
    // same buffer, and the next line shows that the colour is part of the cache key.
    EXPECT_EQ(rasterize_icon(bars, 16, KitColor{1, 0, 0, 1}), red);  // the cached buffer
    EXPECT_NE(rasterize_icon(bars, 16, KitColor{0, 0, 1, 1}), red);
    // The bar's middle pixel: B, G, R, A.
    const std::size_t middle = (8 * std::size_t(red->width) + red->width / 2) * 4;
    EXPECT_EQ(red->bgra[middle + 0], 0);
    EXPECT_EQ(red->bgra[middle + 2], 255);
    EXPECT_EQ(red->bgra[middle + 3], 255);
    auto faint = rasterize_icon(bars, 16, KitColor{1, 0, 0, 0.5f});
    ASSERT_NE(faint, nullptr);
    // Half of 255 is 127.5, rounded to 128. Red is scaled along with alpha because the buffer is
    // premultiplied. The offset from the red bitmap still holds, as both have the same icon and
    // height.
    EXPECT_EQ(faint->bgra[middle + 2], 128);  // premultiplied, times the alpha
    EXPECT_EQ(faint->bgra[middle + 3], 128);
    // Grey icons take the colour too.
    auto tinted = rasterize_icon(toolbar::chart_type_icon(3), 24, KitColor{0, 1, 0, 1});
    ASSERT_NE(tinted, nullptr);
    bool green = false;
    // Looks for at least one fully covered pixel in pure green; edge pixels are blends and would
    // not match exactly.
    for (std::size_t p = 0; p + 3 < tinted->bgra.size(); p += 4)
        green = green || (tinted->bgra[p + 1] == 255 && tinted->bgra[p + 2] == 0 && tinted->bgra[p + 3] == 255);
    EXPECT_TRUE(green);
    // An index without a picture and a height of zero both give a null pointer, so callers have to
    // check before they read pixels.
    EXPECT_EQ(rasterize_icon(toolbar::named_icon(200), 16, KitColor{}), nullptr);
    EXPECT_EQ(rasterize_icon(bars, 0, KitColor{}), nullptr);
}

TEST(KitToolbarPainting, AChartToolbarMatchesItsGoldenWithEveryControlWhereTheLayoutPutsIt) {
    const auto [groups, visited] = toolbar::build_toolbar_sections(testing::chart_toolbar_fixture());
    // The layout is measured with the fonts that also paint it; other metrics would let texts run
    // out of their boxes in the picture.
    const MeasureText measure = measure_with(*fonts());
    const IconSource icons = kit_icon_source();
    const PanelLayout layout = layout_toolbar_strip(groups, 1.0, measure, icons);
    // The layout has one box for each visited control. The hover and focus indices passed to the
    // painter count in this same order.
    ASSERT_EQ(layout.controls.size(), visited.size());
    const double ox = 12, oy = 12;
    // Control 6 is hovered and control 0 has the focus, so the picture shows both states. The
    // offsets move the whole panel 12 px in from the corner.
    const DrawList list = paint_kit_panel(groups, layout, default_theme(), 6, 0, 1.0, ox, oy, icons);
    // Twice the offset is added, which leaves the same 12 px margin on the right and at the
    // bottom.
    const tk::Image image = render(list, int(layout.width + 2 * ox), int(layout.height + 2 * oy));
    check_golden("kit_toolbar", image);
    // Every control box carries ink that differs from the toolbar's white body.
    for (const Box& b : layout.controls) {
        // Layout boxes are relative to the panel, hence the offsets. The scan stays 2 px inside
        // each box so that a border alone can't pass for content, and the gap of 40 ignores faint
        // tints.
        int inked = 0;
        for (int y = int(b.y0 + oy) + 2; y < int(b.y1 + oy) - 2; ++y)
            for (int x = int(b.x0 + ox) + 2; x < int(b.x1 + ox) - 2; ++x)
                if (tk::channel_gap(image.at(x, y), 0xFFFFFFFFu) > 40) ++inked;
        EXPECT_GT(inked, 10) << b.x0 << "," << b.y0;
    }
}

TEST(KitMenuPainting, DropdownAndKitMenuMatchTheirGolden) {
    using toolbar::KitMenuItem;
    using toolbar::KitMenuItemKind;
    const MeasureText measure = measure_with(*fonts());
    const IconSource icons = kit_icon_source();
    std::vector<toolbar::ToolbarOption> options;
    for (const char* v : {"1|", "1|5,5", "2|5,5", "1.5|2,2", "0|"}) options.push_back({v, Json(v)});
    auto [rows, sources] = toolbar::dropdown_items(options, false, false, false);
    // Gives the picture one disabled row beside the enabled ones.
    rows[4].enabled = false;
    const KitMenuLayout dropdown = place_dropdown_menu(rows, {20, 10, 140, 36}, {0, 0, 420, 300}, 1.0, measure, icons);
    // Rows 1 and 3 are passed as two separate state indices, so the two looks fall on different
    // rows.
    DrawList list = paint_dropdown_menu(rows, dropdown, 1, 3, default_theme(), 1.0, icons);

    // One item for each look: a header, a row with an icon, a checked row, a separator, a plain
    // row and a disabled one.
    std::vector<KitMenuItem> menu(6);
    menu[0].kind = KitMenuItemKind::Header;
    menu[0].label = "Data label";
    menu[1].label = "Show data labels";
    menu[1].icon = toolbar::named_icon(59);
    menu[2].label = "Number format";
    menu[2].checked = 1;
    menu[3].kind = KitMenuItemKind::Separator;
    menu[4].label = "Delete";
    menu[5].label = "Reset label positions";
    menu[5].enabled = false;
    const KitMenuLayout kit = place_kit_menu(menu, 200, 20, {0, 0, 420, 300}, 1.0, measure);
    const DrawList kit_list = paint_kit_menu(menu, kit, 1, default_theme(), 1.0, icons);
    // Both menus go into one list and so into one golden picture. Shapes appended later are
    // painted over earlier ones.
    list.insert(list.end(), kit_list.begin(), kit_list.end());
    check_golden("kit_menus", render(list, 440, 300));
}

TEST(KitPanelPainting, StateColoursFocusRingAndStepperFrame) {
    toolbar::KitControl down, value, up, button;
    down.kind = KitControlKind::StepDown;
    value.kind = KitControlKind::StepValue;
    value.payload = std::string("12");
    up.kind = KitControlKind::StepUp;
    button.kind = KitControlKind::TextButton;
    button.payload = std::string("Go");
    button.enabled = false;
    const std::vector<ToolbarGroup> groups = {ToolbarGroup{"G", {ToolbarSection{"S", {down, value, up, button}}}, std::nullopt}};
    const MeasureText measure = [](std::string_view t, double size, std::uint32_t) { return double(t.size()) * size / 2; };
    const PanelLayout layout = layout_toolbar_strip(groups, 1.0, measure, {});
    OverlayTheme theme = default_theme();
    // Shadows would put shapes ahead of the body, and the last check relies on the body being
    // first in the list.
    theme.soft_shadows = false;
    // Hovering the disabled button paints it in its disabled colours.
    const DrawList list = paint_kit_panel(groups, layout, theme, 3, 1, 1.0, 0, 0, {});
    const Box& b = layout.controls[3];
    const KitRect box{float(b.x0), float(b.y0), float(b.x1), float(b.y1)};
    bool disabled_face = false, frame = false, ring = false;
    const Box& first = layout.controls[0];
    const Box& third = layout.controls[2];
    for (const KitShape& shape : list) {
        const auto* r = std::get_if<RoundRectShape>(&shape);
        if (!r) continue;
        // Exact comparison of floats works here because scale 1 and offset 0 leave the layout's
        // boxes unchanged, and both sides are converted to float alike.
        disabled_face = disabled_face || (r->rect == box && r->fill == theme[8] && r->stroke == theme[11]);
        // One shared frame spans the stepper from the left edge of its minus part to the right
        // edge of its plus part; the three controls don't each get their own.
        frame = frame || (r->rect == KitRect{float(first.x0), float(first.y0), float(third.x1), float(third.y1)} &&
                          r->fill == theme[4]);
        ring = ring || (r->stroke == theme[17] && !r->fill && r->stroke_width == 2);  // max(round(2·s), 1)
    }
    EXPECT_TRUE(disabled_face);
    EXPECT_TRUE(frame);
    EXPECT_TRUE(ring);
    // Without shadows the list opens with the body.
    ASSERT_FALSE(list.empty());
    // The body's corner radius is 6 px at scale 1. If another kind of shape came first, the get
    // would throw and fail the test.
    EXPECT_EQ(std::get<RoundRectShape>(list.front()).radius, 6.0f);
}

// A segment's picture: columns and bars at 16 px, the pictures from the
// alignment edges to the axis breaks at the height their SVG declares (a
// label box 18 high, the swap arrows 15), any other at 14 px; all times
// the UI scale.
TEST(KitPanelPainting, SegmentPicturesTakeTheHeightTheirIconDeclares) {
    struct Case {
        IconKind icon;
        double s;
        float height;
    };
    // Expected heights are the declared height times the scale: 18 × 1.5 = 27 for the points on
    // ticks, 16 × 2 = 32 for the left alignment, and the fallback of 14 for the line series.
    const Case cases[] = {{IconKind::Columns, 1, 16},      {IconKind::LabelBelowBox, 1, 18},
                          {IconKind::PointsOnTicks, 1.5, 27}, {IconKind::Swap, 1, 15},
                          {IconKind::AlignLeft, 2, 32},      {IconKind::LineSeries, 1, 14}};
    const IconSource icons = kit_icon_source();
    const MeasureText measure = [](std::string_view t, double size, std::uint32_t) { return double(t.size()) * size / 2; };
    for (const Case& c : cases) {
        toolbar::KitControl segment;
        segment.kind = KitControlKind::Segment;
        segment.icon = std::uint8_t(c.icon);
        const std::vector<ToolbarGroup> groups = {ToolbarGroup{"G", {ToolbarSection{"S", {segment}}}, std::nullopt}};
        const PanelLayout layout = layout_toolbar_strip(groups, c.s, measure, icons);
        const DrawList list = paint_kit_panel(groups, layout, default_theme(), std::nullopt, std::nullopt, c.s, 0, 0, icons);
        // Keeps the last bitmap in the list; the panel holds a single control, so its picture is
        // the one to find.
        const BitmapShape* picture = nullptr;
        for (const KitShape& shape : list)
            if (const auto* b = std::get_if<BitmapShape>(&shape)) picture = b;
        ASSERT_NE(picture, nullptr) << int(c.icon);
        // The area painted and the bitmap's own rows must agree. If they differed, the picture
        // would be resampled on its way to the screen and lose its sharpness.
        EXPECT_EQ(picture->dest.bottom - picture->dest.top, c.height) << int(c.icon);
        EXPECT_EQ(picture->pixels->height, std::uint32_t(c.height)) << int(c.icon);
    }
}

// The square half of a swatch joined to its reset button, segments rounded
// only at their group's outer ends, and inner outlines clipped to their own
// figures (not their bounding box).
TEST(KitPanelPainting, JoinedControlsAndInnerOutlines) {
    toolbar::KitControl swatch, reset, left, right;
    swatch.kind = KitControlKind::Swatch;
    swatch.payload = KitColor::rgb(0x1A73E8);
    reset.kind = KitControlKind::Reset;
    left.kind = right.kind = KitControlKind::Segment;
    // A common group key is what joins neighbouring segments. Both are pressed so that each paints
    // a fill whose corners can be tested.
    left.group_key = right.group_key = std::string("orientation");
    left.pressed = right.pressed = true;
    const std::vector<ToolbarGroup> groups = {
        ToolbarGroup{"G", {ToolbarSection{"S", {swatch, reset, left, right}}}, std::nullopt}};
    const MeasureText measure = [](std::string_view t, double size, std::uint32_t) { return double(t.size()) * size / 2; };
    const PanelLayout layout = layout_toolbar_strip(groups, 1.0, measure, {});
    ASSERT_EQ(layout.controls.size(), 4u);
    OverlayTheme theme = default_theme();
    theme.soft_shadows = false;
    const DrawList list = paint_kit_panel(groups, layout, theme, std::nullopt, std::nullopt, 1.0, 0, 0, {});
    // Polygons: the swatch (round left), the reset face (round right), the
    // two pressed segment fills (one rounded end each).
    std::vector<const PolygonShape*> polygons;
    for (const KitShape& shape : list)
        if (const auto* p = std::get_if<PolygonShape>(&shape)) polygons.push_back(p);
    ASSERT_EQ(polygons.size(), 4u);
    // A square corner appears as a point of the polygon, while a rounded one is replaced by points
    // along an arc that miss it. Finding no point within 0.01 px of the corner therefore means it
    // is rounded.
    auto has_corner = [](const PolygonShape& p, float x, float y) {
        return std::any_of(p.points.begin(), p.points.end(), [&](const KitPoint& q) {
            return std::abs(q.x - x) < 0.01f && std::abs(q.y - y) < 0.01f;
        });
    };
    const Box& sb = layout.controls[0];
    const float hw = 0.5f;  // half the hairline: the stroke lies inside the box
    EXPECT_EQ(polygons[0]->fill, KitColor::rgb(0x1A73E8));
    EXPECT_TRUE(has_corner(*polygons[0], float(sb.x1) - hw, float(sb.y0) + hw));   // square right
    EXPECT_FALSE(has_corner(*polygons[0], float(sb.x0) + hw, float(sb.y0) + hw));  // round left
    const Box& rb = layout.controls[1];
    // The reset button mirrors the swatch: square on the left where the two meet, round on the
    // right.
    EXPECT_TRUE(has_corner(*polygons[1], float(rb.x0) + hw, float(rb.y0) + hw));
    EXPECT_FALSE(has_corner(*polygons[1], float(rb.x1) - hw, float(rb.y0) + hw));
    const Box& lb = layout.controls[2];
    const Box& gb = layout.controls[3];
    EXPECT_EQ(polygons[2]->fill, theme[25]);
    // Segment fills lie a full pixel inside their box, unlike the half pixel of the swatch and the
    // reset face, so the corners are looked for at 1.
    EXPECT_FALSE(has_corner(*polygons[2], float(lb.x0) + 1, float(lb.y0) + 1));  // the group's outer end
    EXPECT_TRUE(has_corner(*polygons[2], float(lb.x1) - 1, float(lb.y0) + 1));   // the join
    EXPECT_TRUE(has_corner(*polygons[3], float(gb.x0) + 1, float(gb.y0) + 1));
    EXPECT_FALSE(has_corner(*polygons[3], float(gb.x1) - 1, float(gb.y0) + 1));

    // An L-shaped inner outline: every stroke clipped to the figure, no
    // clip rectangle.
    const DrawList inner{InnerOutlineShape{{{{0, 0}, {40, 0}, {40, 10}, {10, 10}, {10, 40}, {0, 40}}},
                                           KitColor::rgb(0x0063FF), KitColor::rgb(0x0063FF), 0, 1, 1.5f}};
    const tk::PaintList painted = to_paint_list(inner, *fonts());
    ASSERT_EQ(painted.shapes.size(), 6u);  // five glow strokes and the outline
    for (const tk::Shape& shape : painted.shapes) {
        const auto* path = std::get_if<tk::PathShape>(&shape);
        ASSERT_TRUE(path);
        ASSERT_TRUE(path->stroke);
        EXPECT_EQ(path->stroke->position, tk::StrokePosition::Inside);
    }
    // The outline comes last so that it lies on top of the glow, and it keeps the width of 1.5
    // given in the shape.
    EXPECT_EQ(std::get<tk::PathShape>(painted.shapes.back()).stroke->width, 1.5);
}

}  // namespace
}  // namespace kg::addin::kit

#include "src-pptx-com-addin/ui-model/overlay/view/overlay_helpers.h"
#include "src-pptx-com-addin/ui/kit/swatch_panel.h"

namespace kg::addin::kit {
namespace {

// Three cases in one panel: an empty group that still shows a header and a placeholder, an empty
// group that is left out, and the standard palette in banded rows.
std::vector<SwatchGroup> swatch_groups() {
    return {SwatchGroup{"Presentation colors", {}, false, true}, SwatchGroup{"Hidden", {}, false, false},
            SwatchGroup{"Standard colors", overlay::swatch_palette_colors(), true, true}};
}

TEST(KitSwatchPanel, RowsBandsPlacementAndKeys) {
    const auto groups = swatch_groups();
    // The panel opens 2 px below the button, whose bottom is at 126. That is where the 128 in the
    // checks below comes from.
    const SwatchPanelLayout l = layout_swatch_panel(groups, {100, 100, 200, 126}, {0, 0, 1000, 1000}, 1.0);
    // Seven rows of eight palette colours, plus the button for a custom colour as the last cell,
    // index 56.
    ASSERT_EQ(l.cells.size(), 57u);
    ASSERT_EQ(l.headers.size(), 2u);  // the hidden empty group takes no room
    EXPECT_EQ(l.headers[0].placeholder->top, 128 + 31);
    // Rows 2 and 3 of the banded group start 27 px below the row before, the others 21.
    std::vector<double> tops;
    for (std::size_t row = 0; row < 7; ++row) tops.push_back(l.cells[row * 8].rect.top - 128);
    EXPECT_EQ(tops, (std::vector<double>{80, 107, 134, 155, 176, 197, 218}));
    // Columns are 21 px apart and start 9 px from the panel's edge, so column 3 begins at 9 + 3 ×
    // 21.
    EXPECT_EQ(l.cells[3].rect.left, 100 + 9 + 63);
    EXPECT_TRUE(l.cells.back().custom);
    EXPECT_EQ(l.cells.back().rect.top, 128 + 251);
    // Eight cells of 18 px with seven gaps of 3 make 165, and 9 px on either side bring it to 183.
    EXPECT_EQ(l.panel.right - l.panel.left, 183);
    EXPECT_EQ(l.panel.bottom - l.panel.top, 296);
    EXPECT_FALSE(l.opened_above);
    // Not enough room below, even less above: it opens below, pushed up to fit.
    const SwatchPanelLayout pushed = layout_swatch_panel(groups, {100, 100, 200, 126}, {0, 0, 1000, 350}, 1.0);
    EXPECT_FALSE(pushed.opened_above);
    EXPECT_EQ(pushed.panel.top, 350 - 296);
    EXPECT_EQ(swatch_cell_at(l, 100 + 9 + 1, 128 + 80 + 1), 0u);
    // A cell is 18 px wide and its right edge no longer belongs to it, so this point falls into
    // the gap between two cells and hits nothing.
    EXPECT_EQ(swatch_cell_at(l, 100 + 9 + 18, 128 + 80 + 1), std::nullopt);

    using K = SwatchKeyResult::Kind;
    // Next on the last cell stays there and does not wrap round to the first.
    EXPECT_EQ(swatch_panel_key(l.cells, 56, SwatchKey::Next), (SwatchKeyResult{K::Focus, 56}));
    EXPECT_EQ(swatch_panel_key(l.cells, 50, SwatchKey::Down), (SwatchKeyResult{K::Focus, 56}));
    // The button's centre lies between columns 3 and 4: the first of the two.
    EXPECT_EQ(swatch_panel_key(l.cells, 56, SwatchKey::Up), (SwatchKeyResult{K::Focus, 51}));
    // Without a focused cell, Activate closes the panel with no choice made, while an arrow key
    // brings the focus to the first cell.
    EXPECT_EQ(swatch_panel_key(l.cells, std::nullopt, SwatchKey::Activate), (SwatchKeyResult{K::Close, std::nullopt}));
    EXPECT_EQ(swatch_panel_key(l.cells, std::nullopt, SwatchKey::Up), (SwatchKeyResult{K::Focus, 0}));
}

// A colour text painted as the user typed it: blanks of any kind around
// it and repeated "#"s are no part of the colour; a text that is no six
// hex digits paints black.
TEST(KitSwatchPanel, SwatchesPaintTheirTypedColour) {
    const std::vector<SwatchGroup> groups = {
        SwatchGroup{"Presentation colors", {"##ABCDEF", "#abcdef\t", "\u00A0abcdef\u3000", "#abcd"}, false, true}};
    const SwatchPanelLayout l = layout_swatch_panel(groups, {12, 0, 60, 4}, {0, 0, 220, 340}, 1.0);
    const DrawList list = color_swatch_panel(groups, l, std::nullopt, std::nullopt, std::nullopt, default_theme(), 1.0,
                                             kit_icon_source());
    // Finds a swatch by its exact rectangle and returns the fill of the first match. An empty
    // result means either that no such shape was painted or that it has no fill, and the fatal
    // check below catches both.
    const auto fill_of = [&](std::size_t cell) -> std::optional<KitColor> {
        const kg::Box& r = l.cells.at(cell).rect;
        for (const KitShape& shape : list)
            if (const auto* box = std::get_if<RoundRectShape>(&shape);
                box && box->rect == KitRect{float(r.left), float(r.top), float(r.right), float(r.bottom)})
                return box->fill;
        return std::nullopt;
    };
    for (std::size_t cell = 0; cell < 4; ++cell) {
        const std::optional<KitColor> fill = fill_of(cell);
        ASSERT_TRUE(fill) << groups[0].swatches[cell];
        // The first three texts must all come out as ABCDEF. The last has only four digits and
        // must be black, which is zero in every channel.
        const bool readable = cell < 3;
        EXPECT_FLOAT_EQ(fill->r, readable ? 0xAB / 255.0f : 0) << groups[0].swatches[cell];
        EXPECT_FLOAT_EQ(fill->g, readable ? 0xCD / 255.0f : 0) << groups[0].swatches[cell];
        EXPECT_FLOAT_EQ(fill->b, readable ? 0xEF / 255.0f : 0) << groups[0].swatches[cell];
    }
}

TEST(KitSwatchPanel, PaintedPanelMatchesItsGolden) {
    const auto groups = swatch_groups();
    // The anchor's bottom at 4 puts the panel's top at 6. With its size of 183 by 296 it ends at
    // 195 and 302, so it fits the 220 by 340 picture without being moved.
    const SwatchPanelLayout l = layout_swatch_panel(groups, {12, 0, 60, 4}, {0, 0, 220, 340}, 1.0);
    // #1E90FF in another notation is the current colour; a hovered swatch and a focused one.
    const DrawList list = color_swatch_panel(groups, l, std::string("rgb(30,144,255)"), 10, 56, default_theme(), 1.0,
                                             kit_icon_source());
    std::size_t checks = 0;
    for (const KitShape& shape : list)
        if (const auto* t = std::get_if<TextShape>(&shape); t && t->text == "✓") ++checks;
    // The current colour is matched by value, not by its text: 30, 144, 255 is 1E, 90, FF in hex.
    // Exactly one mark also shows that no second swatch is taken for the current one.
    EXPECT_EQ(checks, 1u);
    check_golden("kit_swatch_panel", render(list, 220, 340));
}

}  // namespace
}  // namespace kg::addin::kit

namespace kg::addin::kit {
namespace {

TEST(KitIcons, SvgIconsRenderIntoASquareScaledByTheirWidth) {
    // 20 wide, 40 high, the upper half red: at 10 px the square shows only that half.
    const std::string tall =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"20\" height=\"40\"><rect width=\"20\" height=\"20\" "
        "fill=\"#ff0000\"/><rect y=\"20\" width=\"20\" height=\"20\" fill=\"#0000ff\"/></svg>";
    // The scale comes from the width alone: 10 / 20 = 0.5 makes the drawing 10 by 20, and the
    // square keeps its upper 10 rows.
    auto pixels = render_svg_icon(tall, 10);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(pixels->width, 10u);
    EXPECT_EQ(pixels->height, 10u);
    // The bottom right pixel, at byte (9 × 10 + 9) × 4 = 396. Had the whole height been fitted
    // into the square, it would not be red.
    const std::size_t last = (9 * 10 + 9) * 4;
    EXPECT_EQ(pixels->bgra[last + 2], 255);  // red
    EXPECT_EQ(pixels->bgra[last + 0], 0);
    // A wide one leaves empty rows below.
    auto wide = render_svg_icon("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" height=\"10\"><rect width=\"40\" "
                                "height=\"10\" fill=\"#00ff00\"/></svg>",
                                8);
    ASSERT_NE(wide, nullptr);
    // At 8 / 40 = 0.2 the drawing is only 2 rows high, so the first pixel of row 7 must be fully
    // transparent.
    EXPECT_EQ(wide->bgra[(7 * 8) * 4 + 3], 0);
    // Text that can't be parsed and a size of zero both give a null pointer instead of an empty
    // bitmap.
    EXPECT_EQ(render_svg_icon("<svg", 8), nullptr);
    EXPECT_EQ(render_svg_icon(tall, 0), nullptr);
}

}  // namespace
}  // namespace kg::addin::kit
