// The AI chart operations against the simulated application: boxes and
// layout boxes, listing, creating and placing charts, document writes and
// the PNG export's sizes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>

#include "src-pptx-com-addin/src/automation/chart_tools.h"
#include "src-pptx-com-addin/engine/document/document_path.h"
#include "src-pptx-com-addin/src/native/native_tags.h"
#include "src-pptx-com-addin/src/tests/automation_fixture.h"

namespace kg::addin::testing {
namespace {

using AiCharts = AutomationDeck;

// Shared input of the chart tests, and several expected numbers rest on it: the two rows after the
// header row are the 2 series that ListCharts reports, and the 480 × 300 pixel canvas draws at 360
// × 225 points (480 × 72 / 96 = 360), which the default box and the PNG sizes are checked against.
// Changing it means reworking those numbers.
const Json kDocument = Json::parse(
    R"({"chartType":"stackedBar","canvas":{"width":480,"height":300},)"
    R"("seriesData":[["","Q1","Q2","Q3"],["North",10,20,15],["South",15,10,25]]})");

// A value that is missing, not a number or outside ±6000 counts as absent; the box is then judged
// by how many values remain. None left means no box, as with {"x": "10", "w": null}; some but not
// four is an error, so h = 7000 beside three good values fails while x = 7000 alone does not. The
// limit itself is allowed (x = -6000), and a width of 0 is refused.
TEST(ChartBoxArgs, WholeBoxOrNone) {
    const std::string bad = "give the whole box x, y, w, h in points (w and h above 0), or none";
    struct Case {
        const char* args;
        std::optional<Box> box;  // none: no box
        bool error;
    } cases[] = {
        {R"({})", std::nullopt, false},
        {R"({"x": 7000})", std::nullopt, false},  // beyond ±6000 counts as not given
        {R"({"x": "10", "w": null})", std::nullopt, false},
        {R"({"x": 10})", std::nullopt, true},
        {R"({"x": 0, "y": 0, "w": 0, "h": 50})", std::nullopt, true},
        {R"({"x": 0, "y": 0, "w": 10, "h": 7000})", std::nullopt, true},
        {R"({"x": -6000, "y": -20.5, "w": 10, "h": 5})", Box{-6000, -20.5, 10, 5}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        auto got = read_box_args(Json::parse(c.args));
        if (c.error) {
            ASSERT_FALSE(got);
            EXPECT_EQ(got.error().message, bad);
            continue;
        }
        ASSERT_TRUE(got);
        // Two layers are checked here: the result tells whether the arguments were acceptable, the
        // optional inside it whether a box was given. "No box" is therefore a success holding an
        // empty optional, not an error.
        ASSERT_EQ(got->has_value(), c.box.has_value());
        if (c.box) {
            EXPECT_EQ((*got)->x, c.box->x);
            EXPECT_EQ((*got)->y, c.box->y);
            EXPECT_EQ((*got)->w, c.box->w);
            EXPECT_EQ((*got)->h, c.box->h);
        }
    }
    // An empty string, a number and null are answered just like a missing chart_ref, so callers
    // see one message for all four.
    for (const char* args : {R"({})", R"({"chart_ref": ""})", R"({"chart_ref": 5})", R"({"chart_ref": null})"})
        EXPECT_EQ(read_chart_ref_arg(Json::parse(args)).error().message, "chart_ref is required (from list_charts)");
}

TEST_F(AiCharts, LayoutBoxIsTheContentPlaceholderElseTheAreaUnderTheTitle) {
    // Sets the layout on the simulated slide and asks for its chart box. The check inside is
    // EXPECT, since ASSERT can't be used in a lambda that returns a value; a failed call is
    // recorded and then yields an empty box.
    auto box_of = [&](std::int32_t layout) {
        slide1->layout = layout;
        auto got = layout_chart_box(app->object_of(slide1).get());
        EXPECT_TRUE(got);
        return got ? *got : std::nullopt;
    };
    const auto content = box_of(2);  // Title and Content
    ASSERT_TRUE(content);
    EXPECT_EQ(std::tuple(content->x, content->y, content->w, content->h), std::tuple(66.0, 144.0, 828.0, 343.0));
    const auto under_title = box_of(11);  // Title Only: 29 + 105 + 12; 540 − 36 − 146
    ASSERT_TRUE(under_title);
    EXPECT_EQ(std::tuple(under_title->x, under_title->y, under_title->w, under_title->h),
              std::tuple(66.0, 146.0, 828.0, 358.0));
    // Empty here means the lookup succeeded and found nothing to place the chart by, because
    // box_of has already recorded a failure if the call itself went wrong.
    EXPECT_FALSE(box_of(12));  // Blank
}

TEST_F(AiCharts, CreateListAndPlace) {
    // Blank, so that the create without a box further down finds no layout box and falls back to
    // the default place.
    slide1->layout = 12;
    // Errors before anything changes.
    EXPECT_EQ(error_of(call("CreateChart", Json{{"document", "x"}})), "document is required");
    EXPECT_EQ(error_of(call("CreateChart", Json{{"document", {{"chartType", "radar"}}}})),
              "the native engine does not draw this radar chart yet");
    // A null index is refused, while leaving index out, as the next creates do, means slide 1. The
    // upper end in the message is the number of slides in the deck.
    EXPECT_EQ(error_of(call("CreateChart", Json{{"document", kDocument}, {"index", nullptr}})),
              "give slide_id (from inspect_document) or an index from 1 to 2");
    EXPECT_EQ(error_of(call("CreateChart", Json{{"document", kDocument}, {"x", 10}})),
              "give the whole box x, y, w, h in points (w and h above 0), or none");
    // Slide 1 is where a chart without an index would land, so an empty slide shows that the
    // refused calls left nothing behind.
    EXPECT_TRUE(slide1->shapes.empty());
    EXPECT_EQ(call("ListCharts")["charts"], Json::array());

    // A box: the chart is fitted to it.
    Json made = call("CreateChart", Json{{"document", kDocument}, {"index", 2}, {"x", 40}, {"y", 30}, {"w", 480}, {"h", 270}});
    ASSERT_EQ(made["ok"], true) << made.dump();
    EXPECT_EQ(made["box"], Json::parse(R"({"x": 40.0, "y": 30.0, "w": 480.0, "h": 270.0})"));
    // No box on a blank layout: the default place and canvas.
    Json plain = call("CreateChart", Json{{"document", kDocument}});
    ASSERT_EQ(plain["ok"], true) << plain.dump();
    EXPECT_TRUE(plain["box"].is_object());
    EXPECT_EQ(plain["box"]["w"], 360.0);  // canvas 480 px at 96 dpi

    // A chart whose document tag was removed is still listed.
    slide1->shapes.back()->tags.remove("KGNATIVEDOC");
    Json list = call("ListCharts");
    // The list follows the slides, not the order of creation: the chart made first is on slide 2
    // and comes second, at index 1.
    ASSERT_EQ(list["charts"].size(), 2u);
    EXPECT_EQ(list["charts"][0]["slide_index"], 1);
    // Without its document the chart keeps its entry, with a null type and 0 series in place of an
    // error that would hide the rest of the list.
    EXPECT_EQ(list["charts"][0]["chart_type"], nullptr);
    EXPECT_EQ(list["charts"][0]["series"], 0);
    EXPECT_EQ(list["charts"][1]["chart_type"], "stackedBar");
    EXPECT_EQ(list["charts"][1]["series"], 2);
    EXPECT_EQ(list["charts"][1]["slide_id"], slide2->slide_id);
    EXPECT_EQ(list["charts"][1]["shape_id"], made["shape_id"]);

    const std::string ref = made["chart_ref"];
    // The slide's inspection and the selection name the chart by the same
    // chart_ref ("pptcom:" once).
    ASSERT_TRUE(ref.starts_with("pptcom:")) << ref;
    const Json shapes = call("InspectSlide", Json{{"index", 2}})["shapes"];
    // Must hold before the next line, because back() on an empty array is undefined.
    ASSERT_FALSE(shapes.empty()) << shapes.dump();
    EXPECT_EQ(shapes.back()["chart_ref"], ref) << shapes.dump();
    pres->selection = {slide2->shapes.back()};
    const Json selected = call("GetSelection");
    ASSERT_EQ(selected["shapes"].size(), 1u) << selected.dump();
    EXPECT_EQ(selected["shapes"][0]["chart_ref"], ref);
    pres->selection.clear();
    // Checks in order: a bad box, then the slide, then the move.
    EXPECT_EQ(code_of(call("PlaceChart", Json{{"chart_ref", ref}, {"x", 1}, {"slide_id", 1}})), "invalid_args");
    // The box is valid by being absent, so the call gets as far as the layout, and slide 2's
    // layout offers nothing to place the chart by until it is set to 2 below.
    EXPECT_EQ(error_of(call("PlaceChart", Json{{"chart_ref", ref}})),
              "this slide's layout has no title or content placeholder to place the chart under; give the box x, y, "
              "w, h in points");
    const Json box{{"chart_ref", ref}, {"x", 100}, {"y", 60}, {"w", 600}, {"h", 300}};
    // The chart sits on slide 2, so slide 1's id makes a complete and valid box fail on the slide
    // check alone.
    Json other = box;
    other["slide_id"] = slide1->slide_id;
    EXPECT_EQ(code_of(call("PlaceChart", other)), "other_slide");
    EXPECT_EQ(call("ListCharts")["charts"][1]["box"], made["box"]);  // nothing moved
    // The same id that was refused as an integer, now held as a floating-point JSON number: the
    // slide comparison is skipped and the move goes through.
    other["slide_id"] = double(slide1->slide_id);                   // 256.0: not checked
    Json placed = call("PlaceChart", other);
    ASSERT_EQ(placed["ok"], true) << placed.dump();
    EXPECT_EQ(placed["box"], Json::parse(R"({"x": 100.0, "y": 60.0, "w": 600.0, "h": 300.0})"));
    // The layout's box when none is given.
    slide2->layout = 2;
    Json laid = call("PlaceChart", Json{{"chart_ref", ref}})["box"];
    EXPECT_EQ(std::tuple(laid["x"], laid["y"], laid["w"]), std::tuple(66.0, 144.0, 828.0));
    EXPECT_NEAR(laid["h"].get<double>(), 343.0, 0.01);
    EXPECT_EQ(code_of(call("PlaceChart", Json{{"chart_ref", "nope"}})), "invalid_ref");
}

// A chart of a newer format, and a group carrying only a chart id, are
// left where they are by the refit: PlaceChart refuses them before anything
// changes (no undo entry, the group's frame and tags as they were) instead
// of answering them as placed.
TEST_F(AiCharts, PlaceChartRefusesAChartTheRefitCannotLayOut) {
    // "2" is written over the chart's marker tag, and the empty string means the tag is removed.
    // Both passes create a chart of their own on slide 1, so back() is the one under test.
    for (const char* marker : {"2", ""}) {
        SCOPED_TRACE(std::string("marker \"") + marker + "\"");
        Json made =
            call("CreateChart", Json{{"document", kDocument}, {"index", 1}, {"x", 40}, {"y", 30}, {"w", 480}, {"h", 270}});
        ASSERT_EQ(made["ok"], true) << made.dump();
        const sim::ppt::ShapePtr group = slide1->shapes.back();
        if (*marker) {
            group->tags.add("KGNATIVE", marker);
        } else {
            group->tags.remove("KGNATIVE");
        }
        // Frame, tags and undo count are taken after the chart was created and its marker changed.
        // Otherwise the undo entry of CreateChart or the edited tag would show up as a change made
        // by PlaceChart.
        const auto frame = std::tuple(group->left, group->top, group->width, group->height);
        const auto tags = group->tags.entries;
        const auto entries = app->undo_entries_started;
        const Json placed = call("PlaceChart", Json{{"chart_ref", made["chart_ref"]}, {"x", 100}, {"y", 60}, {"w", 600},
                                                    {"h", 300}});
        EXPECT_EQ(code_of(placed), "not_editable") << placed.dump();
        EXPECT_EQ(error_of(placed), "the chart has no editable document");
        EXPECT_EQ(std::tuple(group->left, group->top, group->width, group->height), frame);
        EXPECT_EQ(group->tags.entries, tags);
        EXPECT_EQ(app->undo_entries_started, entries);
    }
}

TEST_F(AiCharts, DocumentWritesAreCheckedBeforeTheChartChanges) {
    Json made = call("CreateChart", Json{{"document", kDocument}});
    ASSERT_EQ(made["ok"], true) << made.dump();
    const std::string ref = made["chart_ref"];

    EXPECT_EQ(error_of(call("SetChartDocument", Json{{"chart_ref", ref}})), "document is required");
    // Exactly 1 MiB of compact JSON passes the size check; one byte more does not.
    Json big = kDocument;
    // The empty pad goes in first so that its key, quotes and comma are already in the measured
    // size. An x needs no escaping in JSON, so one more character is exactly one more byte and the
    // document lands on the limit.
    big["pad"] = "";
    big["pad"] = std::string(kMaxDocumentBytes - dump_compact(big).size(), 'x');
    ASSERT_EQ(dump_compact(big).size(), kMaxDocumentBytes);
    // Checks just that the size is not the reason for a refusal; whether the document is otherwise
    // accepted is left open.
    EXPECT_NE(code_of(call("SetChartDocument", Json{{"chart_ref", ref}, {"document", big}})), "spec_too_large");
    big["pad"] = big["pad"].get<std::string>() + "x";
    EXPECT_EQ(error_of(call("SetChartDocument", Json{{"chart_ref", ref}, {"document", big}})), "the document is over 1 MB");

    Json changed = kDocument;
    changed["seriesData"][1][0] = "East";
    Json report = call("SetChartDocument", Json{{"chart_ref", ref}, {"document", changed}});
    ASSERT_EQ(report["ok"], true) << report.dump();
    EXPECT_EQ(call("GetChartDocument", Json{{"chart_ref", ref}})["document"]["seriesData"][1][0], "East");

    const std::string list_error = "writes is a list of 1 to 200 {path, value}";
    Json write{{"path", "bar.padding"}, {"value", 0.4}};
    EXPECT_EQ(error_of(call("SetChartProperties", Json{{"chart_ref", ref}, {"writes", Json::array()}})), list_error);
    // The 201 writes are valid one by one, so the length of the list is the sole reason for the
    // error.
    EXPECT_EQ(error_of(call("SetChartProperties", Json{{"chart_ref", ref}, {"writes", Json(std::vector<Json>(201, write))}})),
              list_error);
    // The bad entry follows a good one, which shows that the check goes past the first entry. The
    // cases are an empty path, a missing value and an entry that is not an object.
    for (const char* bad : {R"({"path": "", "value": 1})", R"({"path": "bar.padding"})", R"(5)"})
        EXPECT_EQ(error_of(call("SetChartProperties",
                                Json{{"chart_ref", ref}, {"writes", Json::array({write, Json::parse(bad)})}})),
                  "every write has a path and a value");
    // A null value passes the list check; the chart's own check decides.
    EXPECT_NE(error_of(call("SetChartProperties",
                            Json{{"chart_ref", ref}, {"writes", Json::array({{{"path", "title.text"}, {"value", nullptr}}})}})),
              "every write has a path and a value");
    // 200 is still allowed, and so is naming the same path repeatedly.
    Json edited = call("SetChartProperties", Json{{"chart_ref", ref}, {"writes", Json(std::vector<Json>(200, write))}});
    ASSERT_EQ(edited["ok"], true) << edited.dump();
    EXPECT_EQ(call("GetChartDocument", Json{{"chart_ref", ref}})["document"]["bar"]["padding"], 0.4);
}

// No edit takes a document past the 1 MiB automation takes: what a chart
// holds is always written back whole. One 10 bytes short of it refuses a
// longer title before a shape changes, and goes back whole.
TEST_F(AiCharts, AnEditKeepsADocumentAutomationTakesBack) {
    Json made = call("CreateChart", Json{{"document", kDocument}});
    ASSERT_EQ(made["ok"], true) << made.dump();
    const std::string ref = made["chart_ref"];
    // Starts from the document the chart holds, not from kDocument, so that the size worked out
    // next is that of the text the edit will grow.
    Json full = call("GetChartDocument", Json{{"chart_ref", ref}})["document"];
    full["notes"] = "";
    // Leaves the compact text at 1048576 − 10 = 1048566 bytes. The 26 characters of the title
    // written below don't fit in the 10 bytes left, whatever JSON surrounds them.
    full["notes"] = std::string(kMaxDocumentBytes - dump_compact(full).size() - 10, 'x');
    ASSERT_EQ(call("SetChartDocument", Json{{"chart_ref", ref}, {"document", full}})["ok"], true);

    const auto before = app->dump();
    Json refused = call("SetChartProperties",
                        Json{{"chart_ref", ref},
                             {"writes", Json::array({{{"path", "title.text"}, {"value", "Revenue by region and year"}}})}});
    EXPECT_EQ(code_of(refused), "invalid_value");
    EXPECT_TRUE(error_of(refused).ends_with("bytes; an edit keeps it within 1048576 bytes")) << error_of(refused);
    // Compares the presentations and not the whole dump, which also holds things like the
    // undo-entry counter. EXPECT_TRUE on the comparison keeps a failure from printing two dumps
    // with a megabyte of notes in them.
    EXPECT_TRUE(app->dump()["presentations"] == before["presentations"]) << "no shape changed";

    const Json held = call("GetChartDocument", Json{{"chart_ref", ref}})["document"];
    EXPECT_EQ(call("SetChartDocument", Json{{"chart_ref", ref}, {"document", held}})["ok"], true);
}

// A stored document grown past the 1 MiB automation takes (by an earlier
// version's text edits made in place) is drawn again and stored by every
// edit: in place and with its shapes regrouped. One over the bound every
// reader takes is refused before a shape changes.
TEST_F(AiCharts, AChartGrownPastTheArgumentBoundIsDrawnAgain) {
    Json made = call("CreateChart", Json{{"document", kDocument}});
    ASSERT_EQ(made["ok"], true) << made.dump();
    const std::string ref = made["chart_ref"];
    sim::ppt::ShapePtr group;
    // The tag holds the id without the "pptcom:" prefix that chart_ref carries, so the prefix is
    // added before comparing.
    for (const auto& shape : slide1->shapes)
        if ("pptcom:" + shape->tags.get("KGNATIVEID") == ref) group = shape;
    ASSERT_TRUE(group);
    Json grown = call("GetChartDocument", Json{{"chart_ref", ref}})["document"];
    grown["notes"] = std::string(2 * kMaxDocumentBytes, 'x');
    // Written straight to the tag, because SetChartDocument would refuse a document of over 2 MiB.
    group->tags.add("KGNATIVEDOC", dump_compact(grown));

    const std::pair<const char*, Json> writes[] = {{"bar.padding", 0.4}, {"legend.visible", false}};
    for (const auto& [path, value] : writes) {
        SCOPED_TRACE(path);
        Json edited = call("SetChartProperties",
                           Json{{"chart_ref", ref}, {"writes", Json::array({{{"path", path}, {"value", value}}})}});
        ASSERT_EQ(edited["ok"], true) << edited.dump().substr(0, 400);
        const Json now = call("GetChartDocument", Json{{"chart_ref", ref}})["document"];
        // The lookup can come back empty, so it is asserted before the next line dereferences it.
        ASSERT_TRUE(chart::get_document_path(now, path));
        EXPECT_EQ(*chart::get_document_path(now, path), value);
        EXPECT_EQ(now["notes"], grown["notes"]);
    }

    // Looked up again because an edit that regroups the shapes can leave the earlier pointer on a
    // group that is no longer the chart.
    for (const auto& shape : slide1->shapes)
        if ("pptcom:" + shape->tags.get("KGNATIVEID") == ref) group = shape;
    grown = call("GetChartDocument", Json{{"chart_ref", ref}})["document"];
    grown["notes"] = "";
    // Fills the stored text to exactly 4194304 bytes, which can still be read; the title added
    // next is what takes it over the limit.
    grown["notes"] = std::string(kMaxStoredDocumentBytes - dump_compact(grown).size(), 'x');
    group->tags.add("KGNATIVEDOC", dump_compact(grown));
    const auto before = app->dump();
    Json refused = call("SetChartProperties", Json{{"chart_ref", ref},
                                                   {"writes", Json::array({{{"path", "title.text"}, {"value", "Sales"}}})}});
    EXPECT_EQ(refused["ok"], false);
    EXPECT_TRUE(error_of(refused).ends_with("bytes; the limit is 4194304")) << error_of(refused);
    EXPECT_TRUE(app->dump()["presentations"] == before["presentations"]) << "no shape changed";
}

// Pixels are points × 96 / 72 × scale: 720 × 96 / 72 × 8 = 7680. 1 point at scale 1 gives 1.33 and
// becomes 1. The result is held between 1 and 8192, so 7000 points at scale 2 (about 18667) gives
// 8192 and 0 points gives 1. A size that is not a number gives 0.
TEST(ChartExport, PixelSizes) {
    struct Case {
        double points, scale;
        std::int32_t pixels;
    } cases[] = {{720, 8, 7680}, {405, 8, 4320}, {720, 2, 1920}, {405, 2, 1080}, {1, 1, 1},
                 {7000, 2, 8192}, {0, 2, 1}, {std::nan(""), 2, 0}};
    for (const auto& c : cases) EXPECT_EQ(export_pixels(c.points, c.scale), c.pixels) << c.points << " × " << c.scale;
}

TEST_F(AiCharts, ExportWritesThroughTheShapesExport) {
    Json made = call("CreateChart", Json{{"document", kDocument}});
    ASSERT_EQ(made["ok"], true) << made.dump();
    const std::string ref = made["chart_ref"];
    std::vector<std::pair<std::int32_t, std::int32_t>> asked;
    // Supplies the picture the simulated application exports and records the sizes asked for. The
    // tag check shows that the shape exported is the chart's own group, the one carrying the
    // document.
    app->shape_picture = [&](const sim::ppt::Shape& shape, std::int32_t w, std::int32_t h) -> Result<std::string> {
        EXPECT_FALSE(shape.tags.get("KGNATIVEDOC").empty());
        asked.emplace_back(w, h);
        return std::string("png");
    };
    std::filesystem::create_directories(dir_);
    const auto file = dir_ / "chart.png";
    Json done = call("ExportChartPng", Json{{"chart_ref", ref}, {"path", file.string()}, {"scale_factor", 9}});
    ASSERT_EQ(done["ok"], true) << done.dump();
    // The length of the text "png" returned by the callback, so the count comes from the picture's
    // bytes.
    EXPECT_EQ(done["bytes"], 3);
    EXPECT_EQ(done["path"], file.string());
    // 360 × 225 points at 96 dpi, scale 2 (9 is out of range).
    EXPECT_EQ(std::pair(done["width"].get<int>(), done["height"].get<int>()), std::pair(960, 600));
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], std::pair(960, 600));

    // With no path given, the file goes to a folder named after the effective user id. Two exports
    // of the same chart must get different names, or the second would overwrite the first.
    Json first = call("ExportChartPng", Json{{"chart_ref", ref}, {"scale_factor", 1}});
    Json second = call("ExportChartPng", Json{{"chart_ref", ref}, {"scale_factor", 1}});
    ASSERT_EQ(first["ok"], true) << first.dump();
    EXPECT_NE(first["path"], second["path"]);
    EXPECT_EQ(std::filesystem::path(first["path"].get<std::string>()).parent_path().filename(),
              "kg-pptx-mcp-" + std::to_string(::geteuid()));
    // These files are outside the test's own folder, so they are removed here.
    for (const Json& r : {first, second}) std::filesystem::remove(r["path"].get<std::string>());

    // A path starting with two slashes names a network share and is refused, although the callback
    // could still deliver a picture.
    EXPECT_EQ(code_of(call("ExportChartPng", Json{{"chart_ref", ref}, {"path", "//server/share/chart.png"}})),
              "not_allowed");
    // With no callback the simulated export fails, and the failure is reported under the code
    // "powerpoint" even though the path was accepted earlier.
    app->shape_picture = nullptr;
    EXPECT_EQ(code_of(call("ExportChartPng", Json{{"chart_ref", ref}, {"path", file.string()}})), "powerpoint");
}

}  // namespace
}  // namespace kg::addin::testing
