#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "components/engine/cmd/assembly/all_commands.h"
#include "components/engine/io/xlsx/kept_parts.h"
#include "components/engine/lib/engine.h"
#include "components/engine/lib/execute.h"
#include "components/model/workbook/charts.h"
#include "components/model/workbook/drawings.h"
#include "components/ui-desktop/grid/grid_geometry.h"
#include "components/ui-desktop/grid/sheet_objects.h"
#include "components/ui-desktop/grid/sheet_pictures.h"
#include "components/ui-desktop/theme/ui_fonts.h"
#include "platform/clock/clock.h"
#include "toolkit/core/headless.h"
#include "toolkit/image/image_files.h"

namespace kg::sheet::ui {
namespace {

const toolkit::Rect kObjectsView{0, 0, 1000, 600};

Anchor anchor_at(std::uint32_t row, std::uint32_t col, float dx, float dy, float w, float h) {
    Anchor a;
    a.cell = {row, col};
    a.dx = dx;
    a.dy = dy;
    a.width = w;
    a.height = h;
    return a;
}

Chart chart_at(std::uint32_t id, Anchor anchor) {
    Chart c;
    c.id = id;
    c.anchor = anchor;
    return c;
}

Shape shape_at(std::uint32_t id, Anchor anchor) {
    Shape s;
    s.id = id;
    s.anchor = anchor;
    return s;
}

TEST(SheetObjects, AnAnchorIsPlacedByItsCellAndOffsetsAtTheGridsScale) {
    Sheet sheet;
    const GridLayout l = grid_metrics_for_zoom(sheet, kObjectsView, 0, 0);
    const toolkit::Rect cell = cell_screen_rect(l, sheet, 2, 1);
    const toolkit::Rect r = object_anchor_rect(l, anchor_at(2, 1, 10, 5, 100, 50));
    EXPECT_NEAR(r.x, cell.x + 10 * l.scale, 1e-4);
    EXPECT_NEAR(r.y, cell.y + 5 * l.scale, 1e-4);
    EXPECT_NEAR(r.width, 100 * l.scale, 1e-4);
    EXPECT_NEAR(r.height, 50 * l.scale, 1e-4);
    // No height is one unit tall; no width stays no width.
    const toolkit::Rect flat = object_anchor_rect(l, anchor_at(0, 0, 0, 0, 0, 0));
    EXPECT_NEAR(flat.height, l.scale, 1e-6);
    EXPECT_DOUBLE_EQ(flat.width, 0);
}

TEST(SheetObjects, TheHitTestFindsTheTopmostWithinEachKindsMargin) {
    Sheet sheet;
    const GridLayout l = grid_metrics_for_zoom(sheet, kObjectsView, 0, 0);
    // Two charts overlapping (the later one on top), a shape under both and
    // a picture apart.
    sheet.shapes.push_back(shape_at(7, anchor_at(1, 1, 0, 0, 200, 100)));
    sheet.charts.push_back(chart_at(1, anchor_at(1, 1, 0, 0, 200, 100)));
    sheet.charts.push_back(chart_at(2, anchor_at(1, 1, 50, 0, 200, 100)));
    Image picture;
    picture.id = 9;
    picture.anchor = anchor_at(20, 1, 0, 0, 40, 40);
    sheet.images.push_back(picture);
    sheet.stacking = {{DrawingKind::Shape, 7}, {DrawingKind::Chart, 1}, {DrawingKind::Chart, 2}};
    const toolkit::Rect first = object_anchor_rect(l, sheet.charts[0].anchor);
    const toolkit::Rect pic = object_anchor_rect(l, picture.anchor);
    struct Case {
        toolkit::Point at;
        std::optional<SheetObjectRef> expected;
    };
    const Case cases[] = {
        {{first.x + 60, first.y + 10}, SheetObjectRef{"chart", 2}},      // both charts: the later one
        {{first.x + 10, first.y + 10}, SheetObjectRef{"chart", 1}},      // a chart stacked over the shape
        {{first.x - 3, first.y + 10}, SheetObjectRef{"chart", 1}},       // 3 points outside a chart still hits it
        {{first.x - 5, first.y + 10}, std::nullopt},                     // 5 do not (nor the shape's 3)
        {{pic.x + 1, pic.y + 1}, SheetObjectRef{"image", 9}},
        {{pic.x - 1, pic.y + 1}, std::nullopt},                          // a picture has no margin
        {{l.cell_area.x - 2, first.y + 10}, std::nullopt},               // outside the cell area
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at.x << "," << c.at.y);
        const auto hit = hit_test_sheet_object(l, sheet, c.at);
        EXPECT_EQ(hit ? std::optional<SheetObjectRef>(hit->object) : std::nullopt, c.expected);
    }
    // The shape brought to the front is found over both charts; with no
    // stored order the newest object (the highest id) lies on top.
    for (const std::vector<DrawingRef>& stacking :
         {std::vector<DrawingRef>{{DrawingKind::Chart, 2}, {DrawingKind::Chart, 1}, {DrawingKind::Shape, 7}},
          std::vector<DrawingRef>{}}) {
        sheet.stacking = stacking;
        const auto hit = hit_test_sheet_object(l, sheet, {first.x + 60, first.y + 10});
        EXPECT_EQ(hit ? std::optional<SheetObjectRef>(hit->object) : std::nullopt, (SheetObjectRef{"shape", 7}));
    }
    // A shape alone is hit within 3 points.
    Sheet shapes;
    shapes.shapes.push_back(shape_at(3, anchor_at(1, 1, 0, 0, 100, 50)));
    const toolkit::Rect s = object_anchor_rect(l, shapes.shapes[0].anchor);
    EXPECT_TRUE(hit_test_sheet_object(l, shapes, {s.right() + 2.5, s.y + 5}));
    EXPECT_FALSE(hit_test_sheet_object(l, shapes, {s.right() + 3.5, s.y + 5}));
}

TEST(SheetObjects, ADragMovesByCellsAndOffsetsOrResizesToAtLeastTwentyUnits) {
    Sheet sheet;
    const GridLayout l = grid_metrics_for_zoom(sheet, kObjectsView, 0, 0);
    const SheetObjectRef chart{"chart", 4};
    const Anchor start = anchor_at(2, 1, 10, 5, 100, 50);
    const toolkit::Rect box = anchor_sheet_box(l, start);
    const double row_height = l.row_offsets->offset_of(3) - l.row_offsets->offset_of(2);
    // Exactly one row down keeps the offset inside the new cell.
    EXPECT_EQ(object_move_args(l, chart, dragged_sheet_box(box, {0, row_height}, false), false),
              (Json{{"kind", "chart"}, {"id", 4}, {"at", "B4"}, {"dx", 10.0}, {"dy", 5.0}}));
    // Far left of column A: column A, no offset.
    EXPECT_EQ(object_move_args(l, chart, dragged_sheet_box(box, {-5000, 0}, false), false),
              (Json{{"kind", "chart"}, {"id", 4}, {"at", "A3"}, {"dx", 0.0}, {"dy", 5.0}}));
    // A resize keeps the place; shrinking stops at 20 units.
    EXPECT_EQ(object_move_args(l, chart, dragged_sheet_box(box, {30, -45}, true), true),
              (Json{{"kind", "chart"}, {"id", 4}, {"width", 130.0}, {"height", 20.0}}));
    // The place on screen agrees with the anchor's.
    const toolkit::Rect shown = sheet_box_screen_rect(l, box), anchored = object_anchor_rect(l, start);
    EXPECT_NEAR(shown.x, anchored.x, 1e-6);
    EXPECT_NEAR(shown.y, anchored.y, 1e-6);
    // The corner takes a press within 10 points of it.
    const toolkit::Rect r{100, 100, 200, 100};
    EXPECT_TRUE(presses_resize_corner(r, {300 - 9, 200}));
    EXPECT_FALSE(presses_resize_corner(r, {300 - 11, 200}));
}

std::vector<std::uint8_t> png_of(int width, int height) {
    const std::string png = toolkit::write_png(toolkit::Image::filled(width, height, 0xFF3366CCu)).value();
    return {png.begin(), png.end()};
}

TEST(SheetPictures, PicturesAreDecodedOncePerPictureObjectAndFailuresRemembered) {
    SheetPictureCache cache;
    auto a = std::make_shared<CellPicture>();
    a->data = png_of(4, 3);
    auto same_bytes = std::make_shared<CellPicture>(*a);
    const auto first = cache.cell_picture(a);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->width, 4);
    EXPECT_EQ(cache.cell_picture(a), first);  // the same object: one entry
    EXPECT_TRUE(cache.cell_picture(same_bytes));
    EXPECT_EQ(cache.stats().entries, 2u);     // equal but separate objects: two
    // A picture that is gone is forgotten at the next miss.
    same_bytes.reset();
    auto bad = std::make_shared<CellPicture>();
    bad->data = {'G', 'I', 'F', '8', '9', 'a', 0, 0};
    EXPECT_FALSE(cache.cell_picture(bad));
    EXPECT_EQ(cache.stats().entries, 1u);
    EXPECT_FALSE(cache.cell_picture(bad));    // not probed again
    EXPECT_EQ(cache.decodings(), 3u);
}

TEST(SheetPictures, ACellPictureMustKeepWithinItsLimits) {
    SheetPictureCache cache;
    struct Case {
        int width, height;
        bool shown;
    };
    const Case cases[] = {{8192, 1, true}, {8193, 1, false}, {1, 8193, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        auto p = std::make_shared<CellPicture>();
        p->data = png_of(c.width, c.height);
        EXPECT_EQ(cache.cell_picture(p) != nullptr, c.shown);
    }
}

TEST(SheetPictures, TheCacheStaysWithinItsBoundOfBytes) {
    SheetPictureCache cache(3 * 100 * 100 * 4);
    std::vector<std::shared_ptr<CellPicture>> held;
    for (int i = 0; i < 5; ++i) {
        held.push_back(std::make_shared<CellPicture>());
        held.back()->data = png_of(100, 100);
        EXPECT_TRUE(cache.cell_picture(held.back()));
    }
    EXPECT_EQ(cache.stats().entries, 3u);
    EXPECT_EQ(cache.stats().evictions, 2u);
    // The first one was dropped and comes back by a new decoding.
    EXPECT_TRUE(cache.cell_picture(held.front()));
}

// Going back and forth between sheets with backgrounds decodes each once
// while the last few stay within half the cache's bytes; a sheet's
// background past them, or one that no longer fits, is decoded again.
TEST(SheetPictures, SheetBackgroundsStayDecodedForTheLastSheetsShown) {
    const auto sheet_with_background = [](int side) {
        auto sheet = std::make_shared<Sheet>(new_sheet("Backdrop"));
        const std::vector<std::uint8_t> png = png_of(side, side);
        io::set_kept_sheet_background(*sheet, {std::make_shared<const std::string>(png.begin(), png.end()), "image/png"});
        return sheet;
    };
    const std::uint64_t tile = 300 * 300 * 4;
    struct Case {
        const char* name;
        std::uint64_t cache_bytes;
        std::vector<int> shown;  // the sheets asked for, in order
        std::uint64_t decodings;
    };
    const Case cases[] = {
        {"two sheets back and forth", 64ull << 20, {0, 1, 0, 1, 0}, 2},
        {"four sheets in turn", 64ull << 20, {0, 1, 2, 3, 0, 1, 2, 3}, 4},
        {"a fifth sheet drops the first", 64ull << 20, {0, 1, 2, 3, 4, 0}, 6},
        {"half the bytes hold one tile", 3 * tile, {0, 1, 0, 1}, 4},
        {"the one shown stays when alone over half", tile + 1, {0, 0, 0}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::shared_ptr<Sheet>> sheets;
        for (int i = 0; i < 5; ++i) sheets.push_back(sheet_with_background(300 + i % 2));
        SheetPictureCache cache(c.cache_bytes);
        for (const int i : c.shown) EXPECT_TRUE(cache.background_tile(*sheets[i]));
        EXPECT_EQ(cache.decodings(), c.decodings);
    }
    // A sheet no longer held takes its tile along at the next look.
    SheetPictureCache cache;
    auto gone = sheet_with_background(300);
    const auto kept = sheet_with_background(300);
    ASSERT_TRUE(cache.background_tile(*gone));
    ASSERT_TRUE(cache.background_tile(*kept));
    EXPECT_EQ(cache.stats().entries, 2u);
    gone.reset();
    ASSERT_TRUE(cache.background_tile(*kept));
    EXPECT_EQ(cache.stats().entries, 1u);
}

const std::shared_ptr<toolkit::FontSet>& window_fonts() {
    static const std::shared_ptr<toolkit::FontSet> fonts =
        toolkit::FontSet::create(build_font_set(UiLanguage::En, FontSource{})).value();
    return fonts;
}

// The shapes painting gives, from a headless frame with the window's fonts.
std::vector<toolkit::Shape> painted(const std::function<void(const toolkit::Painter&)>& paint) {
    platform::TestClock clock;
    toolkit::HeadlessWindow window(window_fonts(), clock, {1000, 600, 1, toolkit::Color::rgb(0xFFFFFF)});
    std::vector<toolkit::Shape> shapes;
    auto frame = window.run_frame({}, [&](toolkit::Context& ctx) { paint(toolkit::Painter(ctx, toolkit::LayerId::background(), kObjectsView)); },
                                  false);
    EXPECT_TRUE(frame.ok());
    if (frame.ok()) shapes = frame->output.shapes.shapes;
    return shapes;
}

TEST(SheetPictures, APictureIsFittedWholeAndCentredOrShownAsAnIcon) {
    SheetPictureCache cache;
    auto p = std::make_shared<CellPicture>();
    p->data = png_of(100, 50);
    const auto shapes = painted([&](const toolkit::Painter& painter) { paint_cell_picture(painter, {10, 20, 300, 300}, p, cache); });
    const toolkit::TextureShape* texture = nullptr;
    for (const auto& s : shapes)
        if (const auto* t = std::get_if<toolkit::TextureShape>(&s)) texture = t;
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->dest, (toolkit::Rect{10, 20 + 75, 300, 150}));
    // Bytes that are no picture: the grey icon, no texture.
    p = std::make_shared<CellPicture>();
    p->data = {1, 2, 3};
    const auto icon = painted([&](const toolkit::Painter& painter) { paint_cell_picture(painter, {10, 20, 300, 300}, p, cache); });
    EXPECT_FALSE(icon.empty());
    for (const auto& s : icon) EXPECT_FALSE(std::holds_alternative<toolkit::TextureShape>(s));
}

TEST(SheetObjects, ObjectsOutsideTheClipPaintNothingAndTheSelectedOneHasHandles) {
    Workbook wb;
    auto sheet = std::make_shared<Sheet>();
    Shape box = shape_at(1, anchor_at(1, 1, 0, 0, 80, 40));
    box.fill = sheet::Color::from_rgb(0x336699);
    sheet->shapes.push_back(box);
    sheet->shapes.push_back(shape_at(2, anchor_at(5000, 1, 0, 0, 80, 40)));  // far below the view
    wb.sheets.push_back(sheet);
    const GridLayout l = grid_metrics_for_zoom(*sheet, kObjectsView, 0, 0);
    SheetPictureCache cache;
    const auto count_circles = [](const std::vector<toolkit::Shape>& shapes) {
        return std::count_if(shapes.begin(), shapes.end(), [](const auto& s) { return std::holds_alternative<toolkit::CircleShape>(s); });
    };
    const auto plain = painted([&](const toolkit::Painter& p) { paint_sheet_objects(p, l, wb, 0, std::nullopt, std::nullopt, cache); });
    ASSERT_EQ(plain.size(), 1u);  // the shown box only
    const auto selected = painted([&](const toolkit::Painter& p) {
        paint_sheet_objects(p, l, wb, 0, SheetObjectRef{"shape", 1}, std::nullopt, cache);
    });
    EXPECT_EQ(count_circles(selected), 8);
    // A drag's preview paints the object at its new place.
    const toolkit::Rect moved{400, 300, 60, 30};
    const auto preview = painted([&](const toolkit::Painter& p) {
        paint_sheet_objects(p, l, wb, 0, std::nullopt, ObjectPreview{{"shape", 1}, moved}, cache);
    });
    ASSERT_EQ(preview.size(), 1u);
    EXPECT_EQ(std::get<toolkit::RectShape>(preview[0]).rect, moved);
}

TEST(SheetObjects, SelectedChartOutlinesItsRangesOnTheSheetShown) {
    Workbook wb;
    for (const char* name : {"Data", "Other Sheet"}) {
        auto sheet = std::make_shared<Sheet>();
        sheet->name = name;
        wb.sheets.push_back(sheet);
    }
    Chart chart = chart_at(1, anchor_at(1, 4, 0, 0, 200, 120));
    for (const char* values : {"Data!$B$2:$B$5", "C2:C5", "'Other Sheet'!A1:A4", "{1,2,3}"}) {
        Series s;
        s.values = values;
        chart.series.push_back(s);
    }
    std::vector<std::string> shown;
    for (const RangeRef& r : chart_source_ranges(wb, 0, chart)) shown.push_back(range_ref_to_a1(r));
    EXPECT_EQ(shown, (std::vector<std::string>{"B2:B5", "C2:C5"}));
    shown.clear();
    for (const RangeRef& r : chart_source_ranges(wb, 1, chart)) shown.push_back(range_ref_to_a1(r));
    EXPECT_EQ(shown, (std::vector<std::string>{"C2:C5", "A1:A4"}));  // no sheet name: the sheet shown
}

TEST(SheetObjects, ASlicersButtonsFillItsColumnsRowByRowUnderTheHeader) {
    const double z = 1.5;
    const toolkit::Rect r{100, 50, 300, 120};
    const SlicerLayout parts = slicer_layout(r, z, 7, 3);
    EXPECT_EQ(parts.header, (toolkit::Rect{100, 50, 300, 26 * z}));
    EXPECT_EQ(parts.clear_button, (toolkit::Rect{400 - 6 * z - 16 * z, 50 + 5 * z, 16 * z, 16 * z}));
    ASSERT_EQ(parts.buttons.size(), 7u);  // laid out also below the bottom edge
    const double bw = (300 - 12 * z - 2 * 3 * z) / 3;
    EXPECT_EQ(parts.buttons[0], (toolkit::Rect{100 + 6 * z, 50 + 32 * z, bw, 22 * z}));
    EXPECT_EQ(parts.buttons[4], (toolkit::Rect{100 + 6 * z + bw + 3 * z, 50 + 32 * z + 25 * z, bw, 22 * z}));
    EXPECT_DOUBLE_EQ(parts.buttons[6].y, 50 + 32 * z + 50 * z);
    // No columns count as one; a slicer narrower than its padding keeps 1-point buttons.
    EXPECT_EQ(slicer_layout(r, 1, 2, 0).buttons[1].x, r.x + 6);
    EXPECT_DOUBLE_EQ(slicer_layout({0, 0, 5, 100}, 1, 1, 4).buttons[0].width, 1);
}

// A table "Sales" (Region: East, West, North, East) with a slicer over its
// Region column below a chart's place, put there by the engine's commands.
struct SlicerBook {
    Engine engine{all_commands()};
    std::uint32_t slicer = 0;
    SlicerBook() {
        engine.new_untitled_workbook();
        run("range.setValues", R"({"range":"A1","values":[["Name","Region"],["a","East"],["b","West"],["c","North"],["d","East"]]})");
        run("insert.table", R"({"range":"A1:B5","name":"Sales"})");
        slicer = run("insert.slicer", R"({"table":"Sales","column":"Region","at":"E2","width":150,"height":110})")["slicer"].get<std::uint32_t>();
    }
    Json run(std::string_view id, std::string_view args) {
        auto r = execute_command_text_error(engine, id, Json::parse(args));
        EXPECT_TRUE(r.ok()) << id << ": " << (r.ok() ? "" : r.error());
        return r.ok() ? *r : Json();
    }
    const Workbook& book() const { return *engine.active_document()->workbook; }
    const Sheet& sheet() const { return book().sheet(0); }
};

TEST(SheetObjects, ASlicerIsHitBeforeChartsAndItsButtonsNameTheirItems) {
    SlicerBook b;
    Workbook book = b.book();  // a copy to change
    auto writable = std::make_shared<Sheet>(book.sheet(0));
    book.sheets[0] = writable;
    Sheet& sheet = *writable;
    sheet.charts.push_back(chart_at(90, sheet.slicers[0].anchor));  // a chart at the same place: the slicer is above it
    const GridLayout l = grid_metrics_for_zoom(sheet, kObjectsView, 0, 0);
    const toolkit::Rect r = object_anchor_rect(l, sheet.slicers[0].anchor);
    const SlicerLayout parts = slicer_layout(r, l.scale, 3, 1);
    const auto centre = [](const toolkit::Rect& x) { return toolkit::Point{x.x + x.width / 2, x.y + x.height / 2}; };
    const std::uint32_t id = b.slicer;
    struct Case {
        const char* place;
        toolkit::Point at;
        std::optional<SlicerHit> button;
    };
    const Case cases[] = {
        {"the clear button", centre(parts.clear_button), SlicerHit{id, true, {}}},
        {"the first item", centre(parts.buttons[0]), SlicerHit{id, false, "East"}},
        {"the third item", centre(parts.buttons[2]), SlicerHit{id, false, "North"}},
        {"the header beside the caption", {r.x + 20, r.y + 5}, std::nullopt},
        {"between two buttons", {r.x + 20, parts.buttons[1].y - 1}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.place);
        EXPECT_EQ(hit_test_slicer_button(l, book, 0, c.at), c.button);
        // Anywhere on it the slicer is the object hit, over the chart.
        const auto hit = hit_test_sheet_object(l, sheet, c.at);
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->object, (SheetObjectRef{"slicer", id}));
    }
    // A button cut by the slicer's bottom is hit on its part inside; below
    // the bottom nothing is.
    sheet.slicers[0].anchor.height = 26 + 6 + 22 + 3 + 10;  // the second button starts inside, the third below
    const toolkit::Rect low = object_anchor_rect(l, sheet.slicers[0].anchor);
    const SlicerLayout short_parts = slicer_layout(low, l.scale, 3, 1);
    EXPECT_EQ(hit_test_slicer_button(l, book, 0, {centre(short_parts.buttons[1]).x, low.bottom() - 0.5}),
              (SlicerHit{id, false, "West"}));
    EXPECT_EQ(hit_test_slicer_button(l, book, 0, centre(short_parts.buttons[1])), std::nullopt);
    // The commands a click runs: Ctrl adds an item to the selection.
    EXPECT_EQ(slicer_button_command({id, false, "East"}, true),
              (std::pair<std::string, Json>{"slicer.toggle", Json{{"slicer", id}, {"value", "East"}, {"multi", true}}}));
    EXPECT_EQ(slicer_button_command({id, true, {}}, false), (std::pair<std::string, Json>{"slicer.clear", Json{{"slicer", id}}}));
}

TEST(SheetObjects, ASlicerPaintsItsSelectedItemsInTheAccent) {
    SlicerBook b;
    b.run("slicer.toggle", R"({"value":"West"})");
    const GridLayout l = grid_metrics_for_zoom(b.sheet(), kObjectsView, 0, 0);
    const UiPalette palette = light_ui_palette();
    SheetPictureCache cache;
    const auto shapes = painted([&](const toolkit::Painter& p) {
        paint_sheet_objects(p, l, b.book(), 0, SheetObjectRef{"slicer", b.slicer}, std::nullopt, cache, std::nullopt, palette);
    });
    const toolkit::Rect r = object_anchor_rect(l, b.sheet().slicers[0].anchor);
    const SlicerLayout parts = slicer_layout(r, l.scale, 3, 1);
    const auto fill_of = [&](const toolkit::Rect& button) -> std::optional<toolkit::Color> {
        for (const auto& s : shapes)
            if (const auto* rect = std::get_if<toolkit::RectShape>(&s); rect && rect->rect == button) return rect->fill;
        return std::nullopt;
    };
    EXPECT_EQ(fill_of(parts.buttons[0]), palette.hover_fill);  // East
    EXPECT_EQ(fill_of(parts.buttons[1]), palette.accent);      // West, selected
    EXPECT_EQ(fill_of(parts.buttons[2]), palette.hover_fill);  // North
    std::vector<std::string> texts;
    for (const auto& s : shapes)
        if (const auto* t = std::get_if<toolkit::TextShape>(&s)) texts.push_back(t->text);
    EXPECT_EQ(texts, (std::vector<std::string>{"Region", "East", "West", "North"}));
    EXPECT_EQ(std::count_if(shapes.begin(), shapes.end(), [](const auto& s) { return std::holds_alternative<toolkit::CircleShape>(s); }),
              8);  // selected: the handles
}

// A chart's own texts are measured and drawn in the face its printed page
// and its picture take (Arial's widths), not in the wider interface face: at
// 480 pixels (360 points) the eight region labels all show, as on the page
// ("Mountain" and "Pacific" thinned every second label in the interface
// face).
TEST(SheetObjects, AChartsOwnTextsTakeThePrintedFaceSoItsLabelsShowAsPrinted) {
    Engine engine{all_commands()};
    engine.new_untitled_workbook();
    for (const auto& [id, args] : {std::pair{"range.setValues",
                                             R"({"range":"A1:B9","values":[["Region","Sales"],["North Atlantic Division",10],)"
                                             R"(["East",12],["South",9],["West",14],["Central",8],["Pacific",11],["Mountain",7],["Gulf",6]]})"},
                                   std::pair{"insert.chart", R"({"range":"A1:B9","type":"column","at":"D2","width":480,"height":320})"}})
        ASSERT_TRUE(execute_command_text_error(engine, id, Json::parse(args)).ok()) << id;
    const Workbook& book = *engine.active_document()->workbook;
    const GridLayout l = grid_metrics_for_zoom(book.sheet(0), kObjectsView, 0, 0);
    SheetPictureCache cache;
    (void)window_fonts();  // the font set's build registers the machine's faces
    const auto shapes = painted([&](const toolkit::Painter& p) { paint_sheet_objects(p, l, book, 0, std::nullopt, std::nullopt, cache); });
    const std::set<std::string> kWords{"North", "Atlantic", "Division", "East", "South", "West", "Central", "Pacific",
                                       "Mountain", "Gulf"};
    std::vector<std::string> labels;
    for (const auto& s : shapes) {
        const auto* t = std::get_if<toolkit::TextShape>(&s);
        if (t == nullptr || !kWords.count(t->text)) continue;
        labels.push_back(t->text);
        EXPECT_EQ(t->font.family, "fnt:Arial:nn") << t->text;
    }
    EXPECT_EQ(labels, (std::vector<std::string>{"North", "Atlantic", "Division", "East", "South", "West", "Central",
                                                "Pacific", "Mountain", "Gulf"}));
}

}  // namespace
}  // namespace kg::sheet::ui

namespace kg::sheet::ui {
namespace {

// The painted shapes as a right-to-left sheet shows them (about `sum`).
void show_all_right_to_left(std::vector<toolkit::Shape>& shapes, const std::vector<DrawnObjectSpan>& spans, double sum) {
    for (std::size_t i = 0; i < shapes.size(); ++i) show_right_to_left(shapes[i], i, spans, sum, kObjectsView, *window_fonts());
}

// A right-to-left sheet moves each drawn object whole to its mirrored place:
// a text box's text stays at the left of its box and reads as drawn, the
// cells' shapes and the objects' clip mirror.
TEST(SheetObjects, RightToLeftMovesObjectsWholeAndMirrorsTheRest) {
    Workbook wb;
    auto sheet = std::make_shared<Sheet>();
    Shape box = shape_at(1, anchor_at(1, 1, 0, 0, 200, 40));
    box.text = "Note";
    sheet->shapes.push_back(box);
    wb.sheets.push_back(sheet);
    const GridLayout l = grid_metrics_for_zoom(*sheet, kObjectsView, 0, 0);
    SheetPictureCache cache;
    std::vector<DrawnObjectSpan> spans;
    auto shapes = painted([&](const toolkit::Painter& p) {
        p.add(toolkit::LineShape{{10, 5}, {30, 5}, {}});  // a cell's line, before the objects
        spans = paint_sheet_objects(p, l, wb, 0, std::nullopt, std::nullopt, cache);
    });
    ASSERT_EQ(spans.size(), 1u);
    const toolkit::Rect r = spans[0].rect;
    const double sum = 1000;
    const auto text_at = [&](const std::vector<toolkit::Shape>& list) {
        for (const toolkit::Shape& s : list)
            if (const auto* t = std::get_if<toolkit::TextShape>(&s); t && t->text == "Note") return t->origin.x;
        return std::nan("");
    };
    const double before = text_at(shapes);
    ASSERT_GT(before, r.x);
    ASSERT_LT(before, r.x + r.width / 2);  // left in its box
    show_all_right_to_left(shapes, spans, sum);
    const double box_left = sum - r.right();
    EXPECT_NEAR(text_at(shapes), box_left + (before - r.x), 1e-6);  // still at the left of the moved box
    EXPECT_EQ(std::get<toolkit::LineShape>(shapes[0]).from, (toolkit::Point{990, 5}));  // the cell line mirrored
    // The objects' own clip mirrors with the cells; a clip of the object's own moves with it.
    const std::vector<DrawnObjectSpan> one{{0, 2, {100, 0, 50, 50}}};
    toolkit::Shape outer = toolkit::PushClip{{0, 0, 400, 300}}, inner = toolkit::PushClip{{100, 0, 50, 50}};
    show_right_to_left(outer, 0, one, sum, {0, 0, 400, 300}, *window_fonts());
    show_right_to_left(inner, 1, one, sum, {0, 0, 400, 300}, *window_fonts());
    EXPECT_EQ(std::get<toolkit::PushClip>(outer).rect, (toolkit::Rect{600, 0, 400, 300}));
    EXPECT_EQ(std::get<toolkit::PushClip>(inner).rect, (toolkit::Rect{850, 0, 50, 50}));
}

// The selected chart's source range outlines are about cells: on a sheet
// shown right to left they mirror with the cells (onto the mirrored range),
// while the chart itself moves whole.
TEST(SheetObjects, RightToLeftMirrorsTheSelectedChartsRangeOutlinesWithTheCells) {
    Workbook wb;
    auto sheet = std::make_shared<Sheet>();
    Chart chart = chart_at(1, anchor_at(1, 5, 0, 0, 200, 120));
    Series series;
    series.values = "B2:C5";
    chart.series.push_back(series);
    sheet->charts.push_back(chart);
    wb.sheets.push_back(sheet);
    const GridLayout l = grid_metrics_for_zoom(*sheet, kObjectsView, 0, 0);
    SheetPictureCache cache;
    std::vector<DrawnObjectSpan> spans;
    auto shapes = painted([&](const toolkit::Painter& p) {
        spans = paint_sheet_objects(p, l, wb, 0, SheetObjectRef{"chart", 1}, std::nullopt, cache);
    });
    ASSERT_EQ(spans.size(), 1u);
    const auto outlines = [](const std::vector<toolkit::Shape>& list) {
        std::vector<toolkit::Rect> found;
        for (const toolkit::Shape& s : list)
            if (const auto* r = std::get_if<toolkit::RectShape>(&s); r && r->stroke && r->stroke->color == toolkit::Color::rgb(0x2E6FD8))
                found.push_back(r->rect);
        return found;
    };
    const toolkit::Rect range = range_screen_rect(l, *sheet, *parse_range_ref("B2:C5"));
    ASSERT_EQ(outlines(shapes), std::vector<toolkit::Rect>{range});
    const double sum = 1000;
    show_all_right_to_left(shapes, spans, sum);
    const std::vector<toolkit::Rect> mirrored = outlines(shapes);
    ASSERT_EQ(mirrored.size(), 1u);
    EXPECT_NEAR(mirrored[0].x, sum - range.right(), 1e-6);
    EXPECT_NEAR(mirrored[0].width, range.width, 1e-6);
    EXPECT_NEAR(mirrored[0].y, range.y, 1e-6);
    // Its clip mirrors too, so the outline is not cut away.
    bool clipped_in = false;
    for (const toolkit::Shape& s : shapes)
        if (const auto* c = std::get_if<toolkit::PushClip>(&s))
            clipped_in = clipped_in || (c->rect.x <= mirrored[0].x + 1e-6 && c->rect.right() >= mirrored[0].right() - 1e-6);
    EXPECT_TRUE(clipped_in);
}

}  // namespace
}  // namespace kg::sheet::ui
