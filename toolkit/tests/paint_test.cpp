/*
 * Paints lists of shapes into images in memory and checks the pixels. Small builder functions make
 * one list per kind of shape, and golden_cases pairs them with pictures on disk, which are
 * compared up to anti-aliasing. Other tests compare two ways of painting the same thing byte for
 * byte: warm against cold caches, partly repainted frames against whole ones, kept groups against
 * copied shapes. The last tests check mirroring and moving on the shapes' numbers alone. Tests
 * that count frames or need cold caches make a Renderer of their own, since the suite's one
 * carries its state from test to test.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <cmath>
#include <numbers>
#include <sstream>

#include "base/file_replace.h"
#include "toolkit/core/headless.h"
#include "toolkit/image/image_files.h"
#include "toolkit/paint/renderer.h"
#include "toolkit/tests/golden_pictures.h"

namespace kg::toolkit {
namespace {

// One Renderer, made before the first test and deleted after the last, serves the suite. What it
// caches in one test is still there in the next, so a test must compare its counts with a value
// taken at its own start, not with zero.
class Painting : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        auto set = FontSet::create(installed_font_families());
        ASSERT_TRUE(set.ok()) << set.error().message;
        renderer_ = new Renderer(*set);
    }
    static void TearDownTestSuite() {
        delete renderer_;
        renderer_ = nullptr;
    }
    // Paints on opaque white, so 0xFFFFFFFF in a result means an untouched pixel. A failed render
    // is recorded as a test failure and gives an empty image, so the caller still runs on.
    static Image render(const PaintList& list, int w = 48, int h = 48) {
        auto image = renderer_->render(list, w, h, Color::rgb(0xFFFFFF));
        EXPECT_TRUE(image.ok()) << image.error().message;
        return image.ok() ? *image : Image{};
    }
    static Renderer* renderer_;
};
Renderer* Painting::renderer_ = nullptr;

Stroke stroke(double width, StrokePosition position = StrokePosition::Centred) {
    Stroke s;
    s.color = Color::rgb(0x1A73E8);
    s.width = width;
    s.position = position;
    return s;
}

// Golden pictures, one per shape kind.
PaintList rect_case(StrokePosition position) {
    // The box spans 10 to 38. A stroke of 6 covers 10 to 16 on the left when inside, 7 to 13 when
    // centred and 4 to 10 when outside, so each position fits the 48 pixel picture. Four different
    // radii make swapped corners show.
    RectShape r;
    r.rect = {10, 10, 28, 28};
    r.radii = {0, 6, 12, 3};
    r.fill = Color::rgb(0xFBBC04);
    r.stroke = stroke(6, position);
    return {{r}};
}
PaintList circle_case(StrokePosition position) {
    // The stroke covers the radii 9 to 15 when inside and 15 to 21 when outside; the latter
    // reaches from 3 to 45, still within the picture.
    CircleShape c;
    c.center = {24, 24};
    c.radius = 15;
    c.fill = Color::rgb(0xCEEAD6);
    c.stroke = stroke(6, position);
    return {{c}};
}
PaintList path_case(StrokePosition position) {
    // One outline holds a curve, a straight side and the side that close() adds, so the stroke's
    // position is checked on all three.
    PathShape p;
    p.move_to({8, 30}).cubic_to({8, 2}, {40, 2}, {40, 30}).line_to({24, 42}).close();
    p.fill = Color::rgb(0xFCE8E6);
    p.stroke = stroke(6, position);
    return {{p}};
}
PaintList line_case() {
    LineShape l{{6, 10}, {42, 38}, stroke(4)};
    l.stroke.dashes = {6, 8};
    l.stroke.cap = LineCap::Round;
    PaintList list{{l}};
    // The zigzag is translucent and its first peak at (18, 20) touches the dashed line, which
    // passes through (18, 19.3). The picture therefore depends on the order of the two shapes and
    // on blending as well.
    list.add(PathShape::polyline({{6, 40}, {18, 20}, {30, 40}, {42, 20}}, [] {
        Stroke s = stroke(3);
        s.join = LineJoin::Round;
        s.color = Color::rgb(0xD93025, 0.7f);
        return s;
    }()));
    return list;
}
PaintList mesh_case() {
    MeshShape m;
    // The third vertex is half transparent, so alpha has to be interpolated across the triangle
    // along with the colours.
    m.vertices = {{{4, 44}, Color::rgb(0xFF0000)}, {{44, 44}, Color::rgb(0x00FF00)}, {{24, 4}, Color::rgb(0x0000FF, 0.5f)}};
    m.triangles = {0, 1, 2};
    return {{m}};
}
PaintList text_case() {
    TextShape t;
    // Latin, Greek, Cyrillic and Georgian letters in one string: Liberation Sans lacks the
    // Georgian one, so the text needs a fallback font as well.
    t.text = "Ag Ωж ა";
    t.font = {"Liberation Sans", 18, 400, false};
    t.origin = {4, 4};
    t.color = Color::rgb(0x202124);
    TextShape turned = t;
    turned.text = "Up";
    turned.font.size = 12;
    turned.origin = {74, 34};
    // With y growing downwards, a negative quarter turn makes the text read upwards from its
    // origin. At x = 74 it lies outside the default 48 pixels, which is why this case has a wider
    // picture.
    turned.rotation = -std::numbers::pi / 2;
    return {{t, turned}};
}
PaintList texture_case() {
    auto image = std::make_shared<Image>(Image::filled(2, 2));
    // Premultiplied ARGB words; the last is black at half alpha. Each of the four pixels is
    // stretched over 16 x 16, so the picture also holds how a texture is enlarged.
    image->pixels = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0x80000000};
    return {{TextureShape{image, {8, 8, 32, 32}, 1}}};
}

// The name is both the trace label and the file name of the golden picture, so a new case needs a
// picture of that name. The list is built anew on each call, so a test may change what it gets.
struct GoldenCase {
    const char* name;
    std::function<PaintList()> list;
    int width = 48;
    int height = 48;
};

const std::vector<GoldenCase>& golden_cases() {
    static const std::vector<GoldenCase> cases = {
        {"rect_inside", [] { return rect_case(StrokePosition::Inside); }},
        {"rect_centred", [] { return rect_case(StrokePosition::Centred); }},
        {"rect_outside", [] { return rect_case(StrokePosition::Outside); }},
        {"circle_inside", [] { return circle_case(StrokePosition::Inside); }},
        {"circle_outside", [] { return circle_case(StrokePosition::Outside); }},
        {"path_inside", [] { return path_case(StrokePosition::Inside); }},
        {"path_outside", [] { return path_case(StrokePosition::Outside); }},
        {"lines", line_case},
        {"mesh", mesh_case},
        {"text", text_case, 96, 40},
        {"texture", texture_case},
    };
    return cases;
}

// A missing or unreadable file gives an image of width 0; callers check that before comparing, so
// the failure names the real cause and not a difference in size.
Image golden(const std::string& name) { return read_golden(std::string(KG_TEST_DATA_DIR) + "/golden/" + name + ".png"); }

// KG_TOOLKIT_GOLDEN_UPDATE=1 writes the golden pictures anew (look at them first).
TEST_F(Painting, EveryShapeKindMatchesItsGoldenPicture) {
    // Only the variable's presence counts: setting it to 0 also turns updating on. In that mode
    // pictures are written and nothing is compared.
    const bool update = std::getenv("KG_TOOLKIT_GOLDEN_UPDATE") != nullptr;
    for (const GoldenCase& c : golden_cases()) {
        SCOPED_TRACE(c.name);
        const Image got = render(c.list(), c.width, c.height);
        if (update) {
            auto png = write_png(got);
            ASSERT_TRUE(png.ok());
            ASSERT_TRUE(replace_file(std::string(KG_TEST_DATA_DIR) + "/golden/" + c.name + ".png", *png).ok());
            continue;
        }
        const Image expected = golden(c.name);
        ASSERT_GT(expected.width, 0) << "missing golden picture";
        // mismatch returns an empty string for a match and the reason otherwise, so a failure
        // prints where the pictures part.
        EXPECT_EQ(mismatch(got, expected), "");
    }
}

// Guards the comparison itself, which forgives pixels on edges. In rect_inside the stroke starts
// at 10; a centred one starts at 7, so pixels 7 and 8 turn blue where the golden picture has only
// white around them, and that counts as a difference inside a surface.
TEST_F(Painting, AStrokeInTheWrongPlaceFailsTheComparison) {
    const std::pair<const char*, std::function<PaintList(StrokePosition)>> kinds[] = {
        {"rect_inside", rect_case}, {"circle_inside", circle_case}, {"path_inside", path_case}};
    for (const auto& [name, make] : kinds) {
        SCOPED_TRACE(name);
        const Image expected = golden(name);
        ASSERT_GT(expected.width, 0);
        EXPECT_EQ(mismatch(render(make(StrokePosition::Inside)), expected), "");
        EXPECT_NE(mismatch(render(make(StrokePosition::Centred)), expected), "");
        EXPECT_NE(mismatch(render(make(StrokePosition::Outside)), expected), "");
    }
    // A stroke one pixel thicker is caught as well.
    PaintList thicker = rect_case(StrokePosition::Inside);
    // The stroke now reaches 18 instead of 16. Column 17 has only fill around it in the golden
    // picture, so the edge allowance does not cover it.
    std::get<RectShape>(thicker.shapes[0]).stroke->width = 8;
    EXPECT_NE(mismatch(render(thicker), golden("rect_inside")), "");
}

TEST_F(Painting, TwoRendersOfOneListAreByteIdentical) {
    // All shapes go into one list and paint over each other. The builders use no clips, so their
    // lists can be joined without one cutting another.
    PaintList all;
    for (const GoldenCase& c : golden_cases())
        for (const Shape& s : c.list().shapes) all.add(s);
    const Image first = render(all, 96, 48);
    const Image second = render(all, 96, 48);
    EXPECT_EQ(first, second);
    // A fresh renderer (cold caches) paints the same bytes.
    Renderer fresh(std::shared_ptr<FontSet>(FontSet::create(installed_font_families()).value()));
    auto third = fresh.render(all, 96, 48, Color::rgb(0xFFFFFF));
    ASSERT_TRUE(third.ok());
    EXPECT_EQ(*third, first);
}

TEST_F(Painting, PixelsArePremultipliedBgraOverTransparent) {
    RectShape half;
    half.rect = {0, 0, 2, 2};
    half.fill = Color::rgb(0xFF0000, 0.5f);
    // No background is passed, unlike in the render helper, so the picture starts transparent and
    // the half alpha survives into the result.
    auto image = renderer_->render({{half}}, 2, 2);
    ASSERT_TRUE(image.ok());
    const std::uint8_t* b = image->bytes();
    EXPECT_EQ(b[0], 0);     // blue
    EXPECT_EQ(b[1], 0);     // green
    EXPECT_EQ(b[2], 0x80);  // red, premultiplied
    EXPECT_EQ(b[3], 0x80);  // alpha
}

TEST_F(Painting, ClipsAndBadShapes) {
    RectShape red;
    red.rect = {0, 0, 20, 20};
    red.fill = Color::rgb(0xFF0000);
    // The second PopClip has no PushClip left to undo; the list must still render. The clip ends
    // at x = 10, so (5, 5) is red and (15, 5) keeps the background.
    PaintList list{{PushClip{{0, 0, 10, 20}}, red, PopClip{}, PopClip{}}};
    const Image clipped = render(list, 20, 20);
    EXPECT_EQ(clipped.at(5, 5), 0xFFFF0000u);
    EXPECT_EQ(clipped.at(15, 5), 0xFFFFFFFFu);

    // Shapes with numbers that cannot be drawn are skipped; the rest paints.
    RectShape nan_rect = red;
    nan_rect.rect.x = NAN;
    CircleShape negative{{10, 10}, -5, Color::rgb(0), std::nullopt};
    // The triangle names vertices 1 and 2, but there is only vertex 0.
    MeshShape bad_mesh{{{{0, 0}, Color::rgb(0)}}, {0, 1, 2}};
    LineShape dashed{{0, 10}, {20, 10}, stroke(2)};
    dashed.stroke.dashes = {-1, 2};
    TextShape huge;
    huge.text = "x";
    huge.font.size = 1e9;
    PaintList bad{{nan_rect, negative, bad_mesh, dashed, huge, TextureShape{nullptr, {0, 0, 5, 5}, 1}}};
    const Image painted = render(bad, 20, 20);
    // The box with the NaN would cover this point in red, and the texture without an image lies
    // over it too, so white shows that both were skipped.
    EXPECT_EQ(painted.at(2, 2), 0xFFFFFFFFu);
    EXPECT_NE(painted.at(2, 10), 0xFFFFFFFFu);  // the bad dash pattern draws solid

    // A width of zero gets the same error code as one that is too large.
    EXPECT_EQ(renderer_->render({}, 0, 10).error().code, "image_too_large");
    EXPECT_EQ(renderer_->render({}, 20000, 10).error().code, "image_too_large");
}

// Two separate lists with an equal text must share one cached layout. The text must not be painted
// by another test: the shared renderer would hold it already and the count would not grow.
TEST_F(Painting, TextLayoutsAreKeptBetweenFrames) {
    TextShape t;
    t.text = "cached once";
    const std::size_t before = renderer_->cached_layouts_for_tests();
    render({{t}});
    render({{t}});
    EXPECT_EQ(renderer_->cached_layouts_for_tests(), before + 1);
}

TEST_F(Painting, AClipThatHoldsTheTextChangesNoPixel) {
    TextShape t;
    t.text = "Clipped 42";
    t.origin = {4, 6};
    t.color = Color::rgb(0x202124);
    const Image bare = render({{t}}, 96, 32);
    t.clip = Rect{0, 0, 96, 32};
    EXPECT_EQ(render({{t}}, 96, 32), bare);
    // A clip through the text still cuts it.
    t.clip = Rect{0, 0, 30, 32};
    const Image cut = render({{t}}, 96, 32);
    // The clip's right edge is exclusive: column 30 must be blank already. The check that the cut
    // picture differs from the bare one shows that there was ink to remove.
    bool ink_right = false;
    for (int y = 0; y < 32; ++y)
        for (int x = 30; x < 96; ++x) ink_right = ink_right || cut.at(x, y) != 0xFFFFFFFFu;
    EXPECT_FALSE(ink_right);
    EXPECT_NE(cut, bare);
}

// A window's frames painted where they changed (each step against the one
// before) give the pictures that painting every frame whole gives.
TEST_F(Painting, FramesPaintedWhereTheyChangedMatchWholePictures) {
    RectShape cell;
    cell.rect = {10, 10, 30, 12};
    cell.fill = Color::rgb(0xCEEAD6);
    TextShape label;
    label.text = "12";
    label.origin = {12, 8};
    label.clip = Rect{10, 10, 30, 12};
    label.color = Color::rgb(0x202124);
    LineShape grid{{0, 30.5}, {120, 30.5}, stroke(1)};
    // Later edits reach these shapes by index: 0 is the clip, 1 the cell, 2 the label, 3 the grid
    // line, 4 the PopClip. Reordering them makes std::get throw or changes another shape than the
    // step's name says.
    const PaintList base{{PushClip{{0, 0, 120, 60}}, cell, label, grid, PopClip{}}};
    // Each change starts from a fresh copy of base, so changes do not add up. A step's frame
    // differs from the one before by that step's change and by the undoing of the previous one.
    const auto with = [&](const std::function<void(PaintList&)>& change) {
        PaintList l = base;
        change(l);
        return l;
    };
    struct Step {
        const char* name;
        PaintList list;
        // Points to the one counter that this step must raise by one: painted whole, painted in
        // part, or not painted at all.
        std::size_t Renderer::FrameStats::*counter;
        Color background = Color::rgb(0xFFFFFF);
    };
    TextShape turned = label;
    turned.text = "turned";
    turned.rotation = -std::numbers::pi / 2;
    // The clip copied from the label lies around the cell and would cut away the text at its new
    // place.
    turned.clip.reset();
    turned.origin = {60, 58};
    // A clipped group (an editor) added after the list, then changed in
    // place at the far corner while a cell's text changes at the other
    // (one rectangle around both would cover most of the picture), then
    // taken away.
    RectShape inside;
    inside.rect = {155, 65, 30, 20};
    inside.fill = Color::rgb(0x1A73E8);
    // The group lands at indices 5 to 7, behind the five shapes of base; the edits to far rely on
    // that.
    const PaintList grouped = with([&](PaintList& l) {
        l.shapes.insert(l.shapes.end(), {PushClip{{150, 60, 60, 40}}, inside, PopClip{}});
    });
    PaintList far = grouped;
    std::get<TextShape>(far.shapes[2]).text = "14";
    std::get<PushClip>(far.shapes[5]).rect = {196, 86, 40, 30};
    std::get<RectShape>(far.shapes[6]).rect = {200, 90, 30, 20};
    PaintList far_gone = far;
    // Drops the group but keeps the text at 14, so against the step before only the group's area
    // differs.
    far_gone.shapes.resize(5);
    // The order matters, since each frame is judged against the one before it. The group added in
    // the middle brings its own PopClip and is expected to repaint in part; the later added clip
    // has none, changes the clipping of all that follows, and is expected to repaint the whole. So
    // is a new background.
    const std::vector<Step> steps = {
        {"first", base, &Renderer::FrameStats::full},
        {"same list", base, &Renderer::FrameStats::unchanged},
        {"clip moved", with([](PaintList& l) { std::get<PushClip>(l.shapes[0]).rect = {0, 0, 30, 60}; }),
         &Renderer::FrameStats::partial},
        {"text changed", with([](PaintList& l) { std::get<TextShape>(l.shapes[2]).text = "13"; }),
         &Renderer::FrameStats::partial},
        {"cell moved", with([](PaintList& l) { std::get<RectShape>(l.shapes[1]).rect.x = 50; }),
         &Renderer::FrameStats::partial},
        {"shape added", with([&](PaintList& l) { l.shapes.insert(l.shapes.begin() + 3, CircleShape{{90, 40}, 6, Color::rgb(0xD93025), stroke(2)}); }),
         &Renderer::FrameStats::partial},
        {"rotated text", with([&](PaintList& l) { l.shapes.insert(l.shapes.begin() + 3, turned); }),
         &Renderer::FrameStats::partial},
        {"back to the first", base, &Renderer::FrameStats::partial},
        {"clipped group added", grouped, &Renderer::FrameStats::partial},
        {"far corners changed", far, &Renderer::FrameStats::partial},
        {"group taken away", far_gone, &Renderer::FrameStats::partial},
        {"clip added", with([](PaintList& l) { l.shapes.insert(l.shapes.begin() + 1, PushClip{{0, 0, 20, 20}}); }),
         &Renderer::FrameStats::full},
        {"background", base, &Renderer::FrameStats::full, Color::rgb(0xF1F3F4)},
    };
    Renderer frames(std::shared_ptr<FontSet>(FontSet::create(installed_font_families()).value()));
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        const Renderer::FrameStats before = frames.frame_stats();
        auto painted = frames.render_frame(step.list, 240, 120, step.background);
        ASSERT_TRUE(painted.ok()) << painted.error().message;
        auto whole = renderer_->render(step.list, 240, 120, step.background);
        ASSERT_TRUE(whole.ok());
        // render_frame hands out a pointer to the picture, render the picture itself, hence the
        // extra star.
        EXPECT_EQ(**painted, *whole);
        EXPECT_EQ(frames.frame_stats().*step.counter, before.*step.counter + 1);
    }
    // A picture made beforehand, or handed over by another renderer with its
    // last frame still in it, is painted whole: the same bytes.
    const auto fonts = [] { return std::shared_ptr<FontSet>(FontSet::create(installed_font_families()).value()); };
    Renderer prepared(fonts());
    prepared.prepare_frame(240, 120);
    Renderer next(fonts());
    // The image taken over still shows base on this same background, so any pixel wrongly kept
    // would show the text 12 or lack the group that far has.
    next.reuse_frame_image(frames.take_frame_image());
    const Color background = Color::rgb(0xF1F3F4);
    auto whole = renderer_->render(far, 240, 120, background);
    ASSERT_TRUE(whole.ok());
    for (Renderer* r : {&prepared, &next}) {
        auto painted = r->render_frame(far, 240, 120, background);
        ASSERT_TRUE(painted.ok()) << painted.error().message;
        EXPECT_EQ(**painted, *whole);
        EXPECT_EQ(r->frame_stats().full, 1u);
    }
}

// A point x goes to sum - x, and a box to sum - x - width so that x stays its left edge: 200 - 10
// - 30 = 160. The radii swap within the first two and the last two. A text stores no width, so the
// fonts are needed to measure it before its origin can move.
TEST_F(Painting, MirroringMovesShapesToTheOtherSideWithoutFlippingText) {
    FontSet& fonts = renderer_->fonts();
    const double sum = 200;  // about x = 100
    RectShape r;
    r.rect = {10, 5, 30, 20};
    r.radii = {1, 2, 3, 4};
    Shape rect = r;
    mirror_horizontally(rect, sum, fonts);
    EXPECT_EQ(std::get<RectShape>(rect).rect, (Rect{160, 5, 30, 20}));
    EXPECT_EQ(std::get<RectShape>(rect).radii, (CornerRadii{2, 1, 4, 3}));
    Shape line = LineShape{{10, 1}, {50, 2}, stroke(1)};
    mirror_horizontally(line, sum, fonts);
    EXPECT_EQ(std::get<LineShape>(line).from, (Point{190, 1}));
    EXPECT_EQ(std::get<LineShape>(line).to, (Point{150, 2}));
    Shape clip = PushClip{{0, 0, 50, 10}};
    mirror_horizontally(clip, sum, fonts);
    EXPECT_EQ(std::get<PushClip>(clip).rect, (Rect{150, 0, 50, 10}));
    // A text keeps its reading order: its box moves to the mirrored place.
    TextShape t;
    t.text = "abc";
    t.origin = {20, 3};
    t.clip = Rect{10, 0, 60, 20};
    const double width = layout_text(fonts, t.font, t.text, {}).value().size().width;
    Shape text = t;
    mirror_horizontally(text, sum, fonts);
    EXPECT_NEAR(std::get<TextShape>(text).origin.x, sum - 20 - width, 1e-9);
    EXPECT_EQ(std::get<TextShape>(text).clip, (Rect{130, 0, 60, 20}));
    EXPECT_EQ(std::get<TextShape>(text).text, "abc");
    // Twice is the shape itself.
    mirror_horizontally(text, sum, fonts);
    EXPECT_NEAR(std::get<TextShape>(text).origin.x, 20, 1e-9);
}

// An icon's shapes, as its pen makes them: strokes on half pixels, a filled
// and stroked figure, rounded boxes, dots and a plain line and fill (those
// two are the kinds the painter batches).
PaintList icon_shapes() {
    // Each call builds an equal list, and tests use that to get a fresh copy to compare with. Both
    // paths carry a stroke; the frame test with kept groups recolours it without checking.
    const Color ink = Color::rgb(0x3C4043);
    PaintList icon;
    icon.add(PathShape::polyline({{3.5, 20.5}, {9.5, 6.5}, {15.5, 20.5}}, solid_stroke(ink, 1.5)));
    PathShape figure;
    figure.move_to({18, 4}).line_to({30, 4}).cubic_to({31, 9}, {27, 14}, {24, 14}).close();
    figure.fill = Color::rgb(0xFBBC04);
    figure.stroke = solid_stroke(ink, 1);
    icon.add(figure);
    icon.add(RectShape{{4.5, 24.5, 14, 10}, CornerRadii::all(2), Color::rgb(0xFFFFFF), solid_stroke(ink, 1)});
    icon.add(CircleShape{{26, 28}, 3.25, ink, std::nullopt});
    icon.add(LineShape{{20, 36.5}, {32, 36.5}, solid_stroke(Color::rgb(0x1A73E8), 1)});
    icon.add(RectShape{{21, 38, 6, 2}, {}, Color::rgb(0xD93025), std::nullopt});
    return icon;
}

TEST_F(Painting, AKeptGroupPaintsTheSamePixelsAsItsShapesCopiedInItsPlace) {
    const PaintList icon = icon_shapes();
    RectShape under;
    under.rect = {0, 0, 20, 44};
    under.fill = Color::rgb(0xE8F0FE);
    LineShape over{{0, 22.5}, {44, 22.5}, solid_stroke(Color::rgb(0x188038), 1)};
    // The reference list: the icon's shapes stand exactly where the group stands in the other
    // list. The box beneath overlaps the icon's left part, so painting the group too early would
    // hide it.
    PaintList copied{{under}};
    copied.shapes.insert(copied.shapes.end(), icon.shapes.begin(), icon.shapes.end());
    copied.add(over);
    auto kept = std::make_shared<PaintList>(icon);
    kept->add(PushClip{{0, 0, 1, 1}});  // a group's clips are left out
    kept->add(PopClip{});
    const PaintList grouped{{under, ShapeGroup{kept}, over}};
    // In points, scaled to pixels as a frame is (the group by its scale).
    for (double f : {1.0, 1.5, 2.0}) {
        // The icon reaches 44 units, thus 88 pixels at scale 2, and stays within the 96 pixel
        // picture at each scale.
        SCOPED_TRACE(f);
        const Image a = render(scale_paint_list(grouped, f), 96, 96);
        const Image b = render(scale_paint_list(copied, f), 96, 96);
        EXPECT_EQ(a, b);
        // Keeps two blank pictures from passing as equal.
        EXPECT_NE(a, render({}, 96, 96));
    }
    // The list that holds the group keeps its shapes alive after their
    // owner lets them go (an icon cache starting over mid-frame).
    const Image before = render(grouped);
    // Drops the test's own reference; from here the group inside the list is what keeps the shapes
    // alive.
    kept.reset();
    EXPECT_EQ(render(grouped), before);
}

TEST_F(Painting, FramesWithKeptGroupsRepaintOnlyWhereAGroupChanged) {
    auto kept = std::make_shared<const PaintList>(icon_shapes());
    // Edited as a plain list before it is wrapped, because the kept lists here are const once
    // shared.
    PaintList hot = icon_shapes();
    for (Shape& s : hot.shapes) move_horizontally(s, 0.5);
    for (Shape& s : hot.shapes)
        if (auto* p = std::get_if<PathShape>(&s)) p->stroke->color = Color::rgb(0xD93025);
    struct Step {
        const char* name;
        PaintList list;
        std::size_t Renderer::FrameStats::*counter;
    };
    // A group kept again in a new list with equal shapes counts as unchanged, so groups are
    // compared by their contents and not only by pointer. Moved and recoloured shapes, and then
    // the plain shapes in place of a group, need a partial repaint.
    const std::vector<Step> steps = {
        {"first", {{ShapeGroup{kept}}}, &Renderer::FrameStats::full},
        {"the same group", {{ShapeGroup{kept}}}, &Renderer::FrameStats::unchanged},
        {"equal shapes kept again", {{ShapeGroup{std::make_shared<const PaintList>(icon_shapes())}}},
         &Renderer::FrameStats::unchanged},
        {"another group", {{ShapeGroup{std::make_shared<const PaintList>(hot)}}}, &Renderer::FrameStats::partial},
        {"copied shapes", icon_shapes(), &Renderer::FrameStats::partial},
    };
    Renderer frames(std::shared_ptr<FontSet>(FontSet::create(installed_font_families()).value()));
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        const Renderer::FrameStats before = frames.frame_stats();
        auto painted = frames.render_frame(step.list, 240, 120, Color::rgb(0xFFFFFF));
        ASSERT_TRUE(painted.ok()) << painted.error().message;
        auto whole = renderer_->render(step.list, 240, 120, Color::rgb(0xFFFFFF));
        ASSERT_TRUE(whole.ok());
        EXPECT_EQ(**painted, *whole);
        EXPECT_EQ(frames.frame_stats().*step.counter, before.*step.counter + 1);
    }
}

TEST_F(Painting, AMirroredOrMovedGroupLeavesItsKeptShapesAlone) {
    FontSet& fonts = renderer_->fonts();
    const auto kept = std::make_shared<const PaintList>(icon_shapes());
    // A group's shapes are in its own units, which the scale multiplies, so distances are divided
    // by it: at scale 2, mirroring with sum 200 matches mirroring the shapes with 100, and a move
    // by 30 is one by 15.
    for (double scale : {1.0, 2.0}) {
        SCOPED_TRACE(scale);
        PaintList mirrored = icon_shapes(), moved = icon_shapes();
        for (Shape& s : mirrored.shapes) mirror_horizontally(s, 200 / scale, fonts);
        for (Shape& s : moved.shapes) move_horizontally(s, 30 / scale);
        Shape group = ShapeGroup{kept, scale};
        mirror_horizontally(group, 200, fonts);
        EXPECT_EQ(*std::get<ShapeGroup>(group).shapes, mirrored);
        Shape shifted = ShapeGroup{kept, scale};
        move_horizontally(shifted, 30);
        EXPECT_EQ(*std::get<ShapeGroup>(shifted).shapes, moved);
        // Other lists may share the kept shapes, so the changed group must point to a new list and
        // leave this one as it was.
        EXPECT_EQ(*kept, icon_shapes());
    }
}

TEST(PaintList, MovingAcrossShiftsEveryKindOfShapeAndItsClip) {
    TextShape t;
    t.origin = {20, 3};
    t.clip = Rect{10, 0, 60, 20};
    PathShape path;
    path.commands.push_back(PathCommand{});
    path.commands.back().p1 = {5, 5};
    std::vector<Shape> shapes = {RectShape{{10, 5, 30, 20}, {}, std::nullopt, std::nullopt}, LineShape{{10, 1}, {50, 2}, {}}, PushClip{{0, 0, 50, 10}}, t, path,
                                 TextureShape{nullptr, {1, 2, 3, 4}, 1}};
    // The texture has no image here: moving changes only coordinates and must work without one.
    for (Shape& s : shapes) move_horizontally(s, 100);
    EXPECT_EQ(std::get<RectShape>(shapes[0]).rect, (Rect{110, 5, 30, 20}));
    EXPECT_EQ(std::get<LineShape>(shapes[1]).from, (Point{110, 1}));
    EXPECT_EQ(std::get<LineShape>(shapes[1]).to, (Point{150, 2}));  // still left to right
    EXPECT_EQ(std::get<PushClip>(shapes[2]).rect, (Rect{100, 0, 50, 10}));
    EXPECT_EQ(std::get<TextShape>(shapes[3]).origin, (Point{120, 3}));
    EXPECT_EQ(std::get<TextShape>(shapes[3]).clip, (Rect{110, 0, 60, 20}));
    EXPECT_EQ(std::get<PathShape>(shapes[4]).commands[0].p1, (Point{105, 5}));
    EXPECT_EQ(std::get<TextureShape>(shapes[5]).dest, (Rect{101, 2, 3, 4}));
    // A move by NaN must leave the shape as it was; added to x, it would make the rectangle
    // unequal even to itself.
    move_horizontally(shapes[0], std::nan(""));
    EXPECT_EQ(std::get<RectShape>(shapes[0]).rect, (Rect{110, 5, 30, 20}));
}

}  // namespace
}  // namespace kg::toolkit
