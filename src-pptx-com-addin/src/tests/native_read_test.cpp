/*
 * Reads charts back from a simulated PowerPoint deck and compares the results with the tags and
 * shapes that were put there. The fixture's add_chart makes tagged groups, and the tests then look
 * charts up by reference, by slide or by group and check records, frames, element lists and
 * renewed ids. The later tests deal with legends and size keys placed outside the chart, whose
 * slide place and chart place have to be kept in step when the chart moves. Most of those work on
 * JSON documents alone; the last one needs a group on a slide as well.
 */
#include <gtest/gtest.h>

#include <set>

#include "src-pptx-com-addin/engine/document/default_documents.h"
#include "src-pptx-com-addin/src/tests/native_fixture.h"
#include "src-pptx-com-addin/src/native/chart_read.h"
#include "src-pptx-com-addin/src/native/outside_labels.h"
#include "src-pptx-com-addin/src/render/prop_write.h"

namespace kg::addin {
namespace {

class ReadCharts : public testing::NativeDeck {};

TEST_F(ReadCharts, RecordOfEveryFormat) {
    add_chart(slide1, "c1");
    add_chart(slide2, "c2", "2");
    // The reference is "pptcom:" followed by the id in the KGNATIVEID tag. The "id" inside the
    // stored document plays no part in the lookup: here it is "x", while the chart is found as c1.
    auto editable = read_native_chart_record(app_obj.get(), "pptcom:c1");
    ASSERT_TRUE(editable.ok());
    // doc_bytes is the length of the stored text: {"chartType":"stackedBar","id":"x"} has 35
    // characters. The whole record is compared, so an added or dropped field fails here too.
    EXPECT_EQ(*editable, (Json{{"chart_ref", "pptcom:c1"}, {"format_version", "1"}, {"format", "editable"},
                               {"doc_bytes", 35}, {"slide_id", 256}, {"shape_id", 4}, {"duplicates", 0},
                               {"document", Json{{"chartType", "stackedBar"}, {"id", "x"}}}}));
    auto newer = read_native_chart_record(app_obj.get(), "pptcom:c2");
    ASSERT_TRUE(newer.ok()) << newer.error().message;
    // A marker of 2 is no error. The read succeeds and reports the format, so the caller has to
    // look at it before using the chart.
    EXPECT_EQ((*newer)["format"], "newer");
    // Only KGNATIVEID: still found, not native.
    auto g = add_chart(slide2, "c3", "");
    auto bare = read_native_chart_record(app_obj.get(), "pptcom:c3");
    ASSERT_TRUE(bare.ok());
    EXPECT_EQ((*bare)["format"], "not_native");
    EXPECT_EQ((*bare)["format_version"], "");
    // The marker is still empty, yet text after the closing brace makes the whole read fail. A
    // damaged document therefore wins over the answer "not_native".
    g->tags.add("KGNATIVEDOC", "{} x");
    EXPECT_EQ(read_native_chart_record(app_obj.get(), "pptcom:c3").error().code, "damaged_document");
}

// Unlike the lookup by reference, the slide read passes over what it can't use without an error.
// Chart b has a newer marker, c has a text that is not JSON, and the plain shape has no chart
// tags, so a alone is left.
TEST_F(ReadCharts, SlideRecordsSkipOtherFormatsAndBadDocuments) {
    add_chart(slide1, "a");
    add_chart(slide1, "b", "2");
    add_chart(slide1, "c", "1", "{not json");
    app->add_shape(*slide1, sim::ppt::msoAutoShape, 0, 0, 5, 5);
    auto records = read_slide_chart_records(app->object_of(slide1).get());
    ASSERT_TRUE(records.ok());
    ASSERT_EQ(records->size(), 1u);
    EXPECT_EQ((*records)[0].id, "a");
    EXPECT_EQ((*(*records)[0].document)["chartType"], "stackedBar");
    // A slide without charts gives an empty list, not an error.
    auto none = read_slide_chart_records(app->object_of(slide2).get());
    ASSERT_TRUE(none.ok());
    EXPECT_TRUE(none->empty());
}

TEST_F(ReadCharts, FrameAndOriginFallBackToTheGroup) {
    auto g = add_chart(slide1, "c1", "1", document_to_json_text(*chart::default_document_for_type("stackedBar")));
    auto group = app->object_of(g);
    auto frame = read_chart_frame(group.get());
    ASSERT_TRUE(frame.has_value());
    EXPECT_EQ(frame->left, 100);
    EXPECT_EQ(frame->width, 400);
    // The first item of the group is the one the frame was read from. With it gone
    // read_chart_frame has no value, and the origin has to come from elsewhere.
    app->user_delete({g->items[0]});
    EXPECT_FALSE(read_chart_frame(group.get()).has_value());
    auto records = read_group_element_records(group.get());
    ASSERT_TRUE(records.ok());
    auto origin = read_chart_origin(group.get(), *records);
    ASSERT_TRUE(origin.ok());
    // The first number is now 120, no longer the deleted frame's left of 100, because the origin
    // falls back to the group.
    EXPECT_EQ(*origin, (std::pair<double, double>{120, 100}));
    auto elements = chart_elements_json(app_obj.get(), "pptcom:c1");
    ASSERT_TRUE(elements.ok());
    // The element list takes the same fallback, so its origin agrees with read_chart_origin for a
    // chart without its frame.
    EXPECT_EQ((*elements)["origin"], Json::array({120.0, 100.0}));
}

TEST_F(ReadCharts, TheElementListNamesKindsAndOutlinesAndStrokes) {
    add_chart(slide1, "c1", "1", document_to_json_text(*chart::default_document_for_type("stackedBar")));
    auto listed = chart_elements_json(app_obj.get(), "pptcom:c1");
    ASSERT_TRUE(listed.ok()) << listed.error().message;
    // A closed list of kinds: an element of a kind not named here fails the test, so a new kind
    // has to be added here as well.
    const std::set<std::string> kinds{"plotArea", "segment",  "total",      "dataLabel",  "axis",    "tickLabel", "gridline",
                                      "axisTitle", "title",   "subtitle",   "footnote",   "legend",  "legendItem",
                                      "annotation", "textBox", "point",     "line",       "connector", "other"};
    // An element carries exactly these ten keys. A value that does not apply is written as null,
    // not left out, which is why the sets are compared for equality.
    const std::set<std::string> keys{"key", "kind", "series", "category", "left", "top", "width", "height", "outline", "stroke"};
    std::set<std::string> seen;
    for (const Json& e : (*listed)["elements"]) {
        std::set<std::string> have;
        for (const auto& [k, v] : e.items()) have.insert(k);
        EXPECT_EQ(have, keys) << e.dump();
        EXPECT_TRUE(kinds.count(e["kind"].get<std::string>())) << e.dump();
        seen.insert(e["kind"].get<std::string>());
        for (const char* list : {"outline", "stroke"}) {
            // Null means the element has no such list. A list that is there must hold at least one
            // point, and its points are pairs.
            if (e[list].is_null()) continue;
            ASSERT_TRUE(e[list].is_array() && !e[list].empty()) << e.dump();
            for (const Json& p : e[list]) EXPECT_TRUE(p.is_array() && p.size() == 2) << e.dump();
        }
        EXPECT_FALSE(e["outline"].is_null() && e["stroke"].is_null()) << e.dump();
        // A bar: its series and category, and a box outline at its corners.
        if (e["kind"] == "segment") {
            EXPECT_TRUE(e["series"].is_number_integer() && e["category"].is_number_integer()) << e.dump();
            ASSERT_EQ(e["outline"].size(), 4u) << e.dump();
            // The outline of a bar starts at its top left corner, so its first point must equal
            // the element's own left and top.
            EXPECT_EQ(e["outline"][0], Json::array({e["left"], e["top"]}));
        }
        // The frame stands for the chart: no series, no category.
        if (e["key"] == "frame") {
            EXPECT_TRUE(e["series"].is_null() && e["category"].is_null()) << e.dump();
        }
    }
    // The checks in the loop would also pass on an empty list; this makes sure that these kinds
    // really came up.
    for (const char* kind : {"segment", "tickLabel", "axis", "legendItem"}) EXPECT_TRUE(seen.count(kind)) << kind;
}

// A chart's id is stored twice, in the KGNATIVEID tag and inside the document. Renewal has to
// change both and leave the marker alone, and the chart must then be found under its new
// reference.
TEST_F(ReadCharts, RenewedIdIsEverywhere) {
    auto g = add_chart(slide1, "old");
    auto id = renew_chart_id(app->object_of(g).get());
    ASSERT_TRUE(id.ok());
    EXPECT_EQ(id->size(), 36u);
    EXPECT_EQ(g->tags.get("KGNATIVEID"), *id);
    EXPECT_EQ(g->tags.get("KGNATIVE"), "1");
    EXPECT_EQ(parse_json(g->tags.get("KGNATIVEDOC"))->at("id"), *id);
    EXPECT_TRUE(read_native_chart_record(app_obj.get(), "pptcom:" + *id).ok());
    // An unfinished JSON array can't be given a new id, so the renewal reports the damage.
    g->tags.add("KGNATIVEDOC", "[1,");
    EXPECT_EQ(renew_chart_id(app->object_of(g).get()).error().code, "damaged_document");
}

// A stacked bar whose legend is free and outside the chart. slideLeft and slideTop hold its place
// on the slide, x and y its place relative to the chart; the tests set them independently.
Json legend_outside(double slide_left, double slide_top, double x, double y) {
    Json doc = *chart::default_document_for_type("stackedBar");
    doc["legend"]["position"] = "free";
    doc["legend"]["outsideChart"] = true;
    doc["legend"]["slideLeft"] = slide_left;
    doc["legend"]["slideTop"] = slide_top;
    doc["legend"]["x"] = x;
    doc["legend"]["y"] = y;
    return doc;
}

TEST(OutsideLabels, FollowTheChartsMove) {
    const Json doc = legend_outside(700, 100, 0, 0);
    auto frame = placement_frame_of(doc, 100, 50);
    ASSERT_TRUE(frame.has_value());
    auto placed = place_outside_chart_labels(doc, 100, 50);
    ASSERT_TRUE(placed.has_value());
    const double x = (*placed)["legend"]["x"].get<double>();
    auto moved = place_outside_chart_labels(*placed, 110, 50);
    ASSERT_TRUE(moved.has_value());
    // The legend keeps its place on the slide while the chart goes 10 to the right, so relative to
    // the chart it moves left. The step is 10 / 0.75 = 13.33, divided by the plot width because x
    // is a fraction of it.
    EXPECT_NEAR((*moved)["legend"]["x"].get<double>(), x - 10 / 0.75 / frame->plot_width, 1e-12);
    EXPECT_EQ((*moved)["legend"]["slideLeft"], 700);
    EXPECT_FALSE(place_outside_chart_labels(*placed, 100, 50).has_value()) << "within 1e-9: nothing to write";
    Json pie = *chart::default_document_for_type("pie");
    // The pie gets a legend with the same free, outside settings, and still there is nothing to
    // place.
    pie["legend"] = legend_outside(1, 2, 3, 4)["legend"];
    EXPECT_FALSE(place_outside_chart_labels(pie, 0, 0).has_value());
}

TEST(OutsideLabels, OnlyAFreeLegendOrSizeKeyOutsideTheChartFollowsItsMove) {
    // The arguments are Json, not bool or double, so that a case can pass a wrong type such as the
    // string "true". A null top leaves slideTop out altogether.
    const auto box = [](Json position, Json outside, Json left, Json top) {
        Json o = {{"position", position}, {"outsideChart", outside}, {"slideLeft", left}};
        if (!top.is_null()) o["slideTop"] = top;
        return o;
    };
    struct Case {
        const char* what;
        Json legend, size_key;
        // No value means that the item must not count as free and outside after the shift.
        std::optional<std::pair<double, double>> legend_after, size_key_after;
    } cases[] = {
        {"free and outside", box("free", true, 700, 100), Json(), std::pair{710.0, 95.0}, std::nullopt},
        {"an integer and a double", box("free", true, 700, 100.5), Json(), std::pair{710.0, 95.5}, std::nullopt},
        {"docked with a stale slide place", box("right", true, 700, 100), Json(), std::nullopt, std::nullopt},
        {"free inside the chart", box("free", false, 700, 100), Json(), std::nullopt, std::nullopt},
        {"outsideChart not a bool", box("free", "true", 700, 100), Json(), std::nullopt, std::nullopt},
        {"no slideTop", box("free", true, 700, nullptr), Json(), std::nullopt, std::nullopt},
        {"the size key alone", box("right", false, 1, 2), box("free", true, 30, 40), std::nullopt, std::pair{40.0, 35.0}},
    };
    for (const Case& c : cases) {
        Json doc = {{"chartType", "bubble"}, {"legend", c.legend}};
        if (!c.size_key.is_null()) doc["sizeKey"] = c.size_key;
        // The shift is 10 to the right and 5 up: a place of 700, 100 becomes 710, 95.
        const auto moved = shift_outside_chart_items(doc, 10, -5);
        // A document comes back just when at least one of the two items moved; otherwise there is
        // nothing to write.
        EXPECT_EQ(moved.has_value(), c.legend_after || c.size_key_after) << c.what;
        if (!moved) continue;
        EXPECT_EQ(free_outside_position(*moved, "legend"), c.legend_after) << c.what;
        EXPECT_EQ(free_outside_position(*moved, "sizeKey"), c.size_key_after) << c.what;
        // With the slide places taken out of both copies, the rest must be equal. This catches a
        // shift that also touches x, y, the position or another part of the document.
        Json rest = *moved;
        for (const char* key : {"legend", "sizeKey"})
            if (rest.contains(key)) rest[key].erase("slideLeft"), rest[key].erase("slideTop");
        Json before = doc;
        for (const char* key : {"legend", "sizeKey"})
            if (before.contains(key)) before[key].erase("slideLeft"), before[key].erase("slideTop");
        EXPECT_EQ(rest, before) << c.what << ": only the slide places change";
    }
    // A document that is not an object has no such place, and asking for it does not throw.
    EXPECT_FALSE(free_outside_position(Json::array(), "legend"));
}

class SettleOutside : public testing::NativeDeck {};

// Writing a legend's place can put it outside the chart without the writer saying so. The settling
// step then completes the document, unless the same batch also writes position or outsideChart: in
// those cases the written values stand.
TEST_F(SettleOutside, WritesThatPutTheLegendOutside) {
    auto g = app->object_of(add_chart(slide1, "c1"));
    struct Case {
        const char* what;
        Json legend;
        // The properties the batch wrote. The outcome depends on them and not just on the legend:
        // the two docked cases hold the same legend and differ in these paths alone.
        std::vector<std::string> paths;
        bool outside;
        std::size_t notes;
    };
    const Case cases[] = {
        {"x past the right edge", Json{{"position", "free"}, {"x", 5.0}, {"y", 0.5}}, {"legend.x"}, true, 1},
        {"x inside", Json{{"position", "free"}, {"x", 0.5}, {"y", 0.5}}, {"legend.x"}, false, 0},
        {"slide place of a docked legend", Json{{"position", "right"}, {"slideLeft", 10.0}}, {"legend.slideLeft"}, true, 1},
        {"with its position written", Json{{"position", "right"}, {"slideLeft", 10.0}},
         {"legend.slideLeft", "legend.position"}, false, 0},
        {"outsideChart written", Json{{"position", "free"}, {"x", 5.0}}, {"legend.x", "legend.outsideChart"}, false, 0},
    };
    for (const Case& c : cases) {
        Json doc = *chart::default_document_for_type("stackedBar");
        doc["legend"] = c.legend;
        // The document is changed in place. The returned notes are for telling the caller, one for
        // a legend that was put outside and none otherwise.
        auto notes = settle_outside_chart_writes(doc, c.paths, g.get());
        EXPECT_EQ(notes.size(), c.notes) << c.what;
        EXPECT_EQ(doc["legend"].value("outsideChart", false), c.outside) << c.what;
        if (c.outside) {
            EXPECT_EQ(doc["legend"]["position"], "free") << c.what;
            // The docked case gives slideLeft alone, so the missing slideTop has to be filled in.
            // Both are needed, since a legend without slideTop does not follow the chart's moves.
            EXPECT_TRUE(doc["legend"]["slideLeft"].is_number() && doc["legend"]["slideTop"].is_number()) << c.what;
        }
    }
}

}  // namespace
}  // namespace kg::addin
