/*
 * Drives insertion, read-back and redraw of native charts through the simulated application's
 * IDispatch, then checks the outcome on the model behind it. Insertion returns a chart reference
 * built on the id stored in the group's tags, and the read and redraw tests find the chart again
 * by that reference. The fault tests first run an operation cleanly to log the object and member
 * pairs it calls, then repeat it on a new deck with one pair made to fail. Tests that need a new
 * deck partway call TearDown and SetUp themselves, so pointers, ids and references taken before
 * that belong to a discarded deck.
 */
#include <gtest/gtest.h>

#include <set>

#include "src-pptx-com-addin/engine/document/default_documents.h"
#include "src-pptx-com-addin/src/tests/native_fixture.h"
#include "sim/ppt/pptx/pptx.h"
#include "src-pptx-com-addin/src/native/chart_read.h"
#include "src-pptx-com-addin/src/native/insert_chart.h"
#include "src-pptx-com-addin/src/native/native_tags.h"
#include "src-pptx-com-addin/src/native/redraw.h"
#include "src-pptx-com-addin/src/render/prop_batches.h"

namespace kg::addin {
namespace {

class InsertChart : public testing::NativeDeck {
protected:
    // Returned by value, so a test may edit its copy freely. The stored form differs from it by
    // the added id, which is why later tests set "id" before comparing.
    static Json bar_document() { return *chart::default_document_for_type("stackedBar"); }
    // The index here counts from 0, while the slide_index option and report count from 1:
    // slide_dump(0) is the slide inserted with slide_index 1.
    Json slide_dump(std::size_t i) { return app->dump()["presentations"][0]["slides"][i]; }
};

TEST_F(InsertChart, DrawsATaggedGroupCentredOnTheShownSlide) {
    InsertOptions options;
    options.document = bar_document();
    auto r = insert_native_chart(app_obj.get(), options);
    ASSERT_TRUE(r.ok()) << r.error().message;
    ASSERT_EQ(slide1->shapes.size(), 1u);
    const auto& g = slide1->shapes[0];
    EXPECT_EQ(g->name, "Korvagraph chart");
    EXPECT_EQ(g->tags.get("KGNATIVE"), "1");
    const std::string id = g->tags.get("KGNATIVEID");
    // The prefix "pptcom:" is seven characters long, so ref.substr(7) in the tests below gives
    // back the bare id held in the tag.
    EXPECT_EQ(r->chart_ref, "pptcom:" + id);
    auto doc = parse_json(g->tags.get("KGNATIVEDOC"));
    ASSERT_TRUE(doc.ok());
    EXPECT_EQ((*doc)["id"], id);
    // An 800 x 450 canvas is 600 x 337.5 pt, centred on 960 x 540.
    EXPECT_EQ(g->items[0]->name, "frame");
    // The frame's place follows from the sizes above: (960 - 600) / 2 = 180 and (540 - 337.5) / 2
    // = 101.25. Both are exact in binary floating point, so plain equality is enough.
    EXPECT_EQ(g->items[0]->left, 180);
    EXPECT_EQ(g->items[0]->top, 101.25f);
    // The count covers the shapes inside the group and leaves out the group itself.
    EXPECT_EQ(r->shapes, g->items.size());
    EXPECT_EQ(r->slide_index, 1);
    EXPECT_EQ(r->shape_id, g->id);
    const Json j = native_draw_report_json(*r);
    EXPECT_TRUE(j["phases"].is_object());
    EXPECT_GT(j["phases"]["com_calls"].get<std::uint64_t>(), 0u);
    EXPECT_FALSE(j.contains("notes"));
    // One undo entry covers the whole insertion, so the user takes the chart away with a single
    // Undo.
    EXPECT_EQ(app->undo_entries_started, 1u);
}

// No document is given here, so insertion must also succeed without one. The position is the
// frame's left and top on the slide, in that order. Asking for selection on a slide that is not
// shown must not turn into an error.
TEST_F(InsertChart, PositionAndSlideIndex) {
    InsertOptions options;
    options.position = std::pair{10.0, 20.0};
    options.slide_index = 2;
    options.select = true;
    ASSERT_TRUE(insert_native_chart(app_obj.get(), options).ok());
    ASSERT_EQ(slide2->shapes.size(), 1u);
    EXPECT_EQ(slide2->shapes[0]->items[0]->left, 10);
    EXPECT_EQ(slide2->shapes[0]->items[0]->top, 20);
    EXPECT_TRUE(slide1->shapes.empty());
}

TEST_F(InsertChart, SelectsOnlyOnTheShownSlide) {
    auto mine = app->add_shape(*slide1, sim::ppt::msoAutoShape, 0, 0, 5, 5);
    // Set on the model directly, so that a later change of the selection can only come from the
    // insertion.
    pres->selection = {mine};
    InsertOptions options;
    options.slide_index = 2;
    options.select = true;
    ASSERT_TRUE(insert_native_chart(app_obj.get(), options).ok());
    EXPECT_EQ(pres->selection.size(), 1u) << "slide 2 is not shown";
    options.slide_index = 1;
    ASSERT_TRUE(insert_native_chart(app_obj.get(), options).ok());
    // The first insertion had to leave the selected shape alone. The second clears it, and the
    // model's selection list is then expected to be empty, not to hold the new group.
    EXPECT_TRUE(pres->selection.empty()) << "the host's selection gives way to the new chart";
}

TEST_F(InsertChart, RefusalsChangeNothing) {
    struct Case {
        const char* what;
        int slide_shows;
        Json document;
        OpError error;
    };
    // A document over what a chart stores once its id is added (44 bytes:
    // ,"id":"<a 36-character id>").
    Json big = bar_document();
    // The string alone reaches the limit, so the rest of the document is sure to take it over.
    big["notes"] = std::string(kMaxStoredDocumentBytes, 'x');
    // The refusal quotes the exact size, id included. The 44 bytes are 7 for the comma, the key,
    // the colon and the opening quote, 36 for the id and 1 for the closing quote.
    const std::string big_bytes = std::to_string(dump_compact(big).size() + 44);
    const Case cases[] = {
        {"slide show", 1, bar_document(), {"slide_show", "a slide show is running; charts are not changed during a slide show"}},
        {"not a chart", 0, Json{{"chartType", "radar"}},
         {"unsupported_chart", "chart type \"radar\" is not drawn yet"}},
        {"too large", 0, big, {"powerpoint", "the chart document is " + big_bytes + " bytes; the limit is 4194304"}},
    };
    // Copied into a vector because the loop below adds six more cases, two types by three row
    // sets, making nine in all.
    std::vector<Case> all(std::begin(cases), std::end(cases));
    // A pie or donut with no slice above 0 draws its frame alone, one shape
    // that cannot be grouped: once the host's "Group" error, that shape left
    // on the slide.
    for (const char* type : {"pie", "donut"})
        for (const char* rows : {R"([["Category", "Value"]])", R"([["Category", "Value"], ["A", 0], ["B", 0]])",
                                 R"([["Category", "Value"], ["A", -4], ["B", null]])"}) {
            // The three row sets are a header with no data, values that are all zero, and a
            // negative value next to a null. All must get the same refusal, before anything is
            // drawn.
            Json doc = *chart::default_document_for_type(type);
            doc["seriesData"] = Json::parse(rows);
            all.push_back({type, 0, doc, {"unsupported_chart", "the chart has no values to draw"}});
        }
    for (const Case& c : all) {
        // Each case runs on its own deck. The slide show count has to be set after this call,
        // since SetUp creates a new application.
        SetUp();
        InsertOptions options;
        app->slide_shows = c.slide_shows;
        options.document = c.document;
        auto r = insert_native_chart(app_obj.get(), options);
        ASSERT_FALSE(r.ok()) << c.what;
        EXPECT_EQ(r.error(), c.error) << c.what;
        EXPECT_TRUE(slide1->shapes.empty()) << c.what;
        // No undo entry may be opened for a refusal, or the user would find an Undo step that does
        // nothing. The checks must therefore come before the entry is started.
        EXPECT_EQ(app->undo_entries_started, 0u) << c.what;
        TearDown();
    }
    // The last pass of the loop tore the deck down, and gtest runs TearDown once more after the
    // test body, so a deck has to be in place for it.
    SetUp();
}

// Every object-model member that insertion calls fails once in turn: the
// operation reports "powerpoint" and, after the user's one Undo, the slide
// is as it was.
TEST_F(InsertChart, FaultAtEveryStepIsUndoneInOneStep) {
    InsertOptions options;
    options.document = bar_document();
    // Empties the call log so that it holds only what the insertion itself calls.
    app->clear_calls();
    ASSERT_TRUE(insert_native_chart(app_obj.get(), options).ok());
    std::set<std::pair<std::string, std::string>> steps;
    // The set folds repeated calls together: a member called for fifty shapes gives one step, not
    // fifty.
    for (const auto& c : app->calls) steps.emplace(c.object, c.member);
    // Guards the loop below, which would pass without checking anything if the log were empty or
    // nearly so.
    ASSERT_GT(steps.size(), 20u);
    for (const auto& [object, member] : steps) {
        TearDown();
        SetUp();
        const Json before = slide_dump(0);
        sim::ppt::FaultRule f;
        f.object = object;
        f.member = member;
        f.description = "injected";
        app->faults.push_back(f);
        auto r = insert_native_chart(app_obj.get(), options);
        if (r.ok()) continue;  // a failed read the operation reads past
        EXPECT_TRUE(r.error().code == "powerpoint" || r.error().code == "slide_show") << object << "." << member;
        app->faults.clear();
        // A fault that strikes before the undo entry is opened leaves nothing to undo, and the
        // slide must then already match.
        if (app->undo_entries_started > 0) app->undo();
        pres = app->presentations[0];
        // The whole slide dump is compared, not just the shape count, so a leftover change to
        // anything the dump records shows up too.
        EXPECT_EQ(app->dump()["presentations"][0]["slides"][0], before) << object << "." << member;
    }
}

// Every default type drawn into its own slide, saved as .pptx and opened
// again: each chart reads back with its document unchanged, and a redraw of
// the reopened chart writes nothing.
TEST_F(InsertChart, EveryTypeSurvivesTheFileRoundTrip) {
    std::vector<std::pair<std::string, std::string>> refs;  // type, chart ref
    std::size_t n = 0;
    for (std::string_view type : chart::default_document_type_names()) {
        // The deck starts with two slides, so slides are added from the third type on. The counter
        // is raised first and therefore doubles as the 1-based number of the slide this type goes
        // to.
        if (++n > 2) app->add_slide(*pres, n);
        InsertOptions options;
        options.slide_index = static_cast<std::int32_t>(n);
        options.document = *chart::default_document_for_type(type);
        auto r = insert_native_chart(app_obj.get(), options);
        ASSERT_TRUE(r.ok()) << type << ": " << r.error().message;
        refs.emplace_back(type, r->chart_ref);
    }
    auto bytes = sim::ppt::write_pptx(*pres);
    ASSERT_TRUE(bytes.ok());
    auto reread = sim::ppt::read_pptx(*bytes);
    ASSERT_TRUE(reread.ok()) << reread.error().message;
    // A second application holds only what was read from the bytes, so nothing can pass by way of
    // the first one's memory.
    auto other = sim::ppt::SimApp::create(clock_);
    other->presentations.push_back(*reread);
    auto other_app = other->application();
    for (const auto& [type, ref] : refs) {
        auto record = read_native_chart_record(other_app.get(), ref);
        ASSERT_TRUE(record.ok()) << type;
        Json want = *chart::default_document_for_type(type);
        want["id"] = ref.substr(7);
        EXPECT_EQ((*record)["document"], want) << type;
        // With no new document passed, the redraw works from the one stored in the chart. Any
        // value that the file changes on the way would be counted as a write.
        auto again = redraw_native_chart(other_app.get(), ref, std::nullopt);
        ASSERT_TRUE(again.ok()) << type << ": " << again.error().message;
        EXPECT_EQ(again->writes + again->created + again->deleted, 0u) << type;
    }
}

class RedrawChart : public InsertChart {
protected:
    std::string insert_bar() {
        InsertOptions options;
        options.document = bar_document();
        auto r = insert_native_chart(app_obj.get(), options);
        // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and so
        // cannot be used in a function that returns a string.
        EXPECT_TRUE(r.ok());
        return r->chart_ref;
    }
};

TEST_F(RedrawChart, ReadBackGivesTheDocumentUnchanged) {
    const std::string ref = insert_bar();
    auto record = read_native_chart_record(app_obj.get(), ref);
    ASSERT_TRUE(record.ok()) << record.error().message;
    Json want = bar_document();
    want["id"] = ref.substr(7);
    EXPECT_EQ((*record)["document"], want);
    EXPECT_EQ((*record)["format"], "editable");
    EXPECT_EQ((*record)["shape_id"], slide1->shapes[0]->id);
    auto elements = chart_elements_json(app_obj.get(), ref);
    ASSERT_TRUE(elements.ok());
    // The origin is the frame's top left corner on the slide, the same 180 and 101.25 that a
    // centred insertion gives.
    EXPECT_EQ((*elements)["origin"], Json::array({180.0, 101.25}));
    EXPECT_EQ((*elements)["elements"][0]["key"], "frame");
}

TEST_F(RedrawChart, ChangedDocumentUpdatesShapesInPlace) {
    const std::string ref = insert_bar();
    const auto group_before = slide1->shapes[0];
    // Ids are copied out before the redraw, so the later comparison does not depend on shapes the
    // redraw may have altered.
    std::vector<std::int64_t> ids_before;
    for (const auto& s : group_before->items) ids_before.push_back(s->id);
    // Unchanged: nothing written.
    auto same = redraw_native_chart(app_obj.get(), ref, std::nullopt);
    ASSERT_TRUE(same.ok()) << same.error().message;
    EXPECT_EQ(same->writes, 0u);
    EXPECT_EQ(same->created + same->deleted, 0u);
    // Nothing was drawn, so the report carries no phases, whereas an insertion's report has an
    // object there.
    EXPECT_TRUE(native_draw_report_json(*same)["phases"].is_null());
    // A new colour of one series: the same shapes, written in place.
    Json doc = bar_document();
    // A category label changes along with the colours, so both text and fill have to be updated in
    // place.
    doc["seriesData"][1][0] = "Renamed";
    doc["legend"]["colors"] = Json::array({"#00FF00", "#FF4500"});
    auto changed = redraw_native_chart(app_obj.get(), ref, doc);
    ASSERT_TRUE(changed.ok()) << changed.error().message;
    ASSERT_EQ(slide1->shapes.size(), 1u);
    std::vector<std::int64_t> ids_after;
    for (const auto& s : slide1->shapes[0]->items) ids_after.push_back(s->id);
    // Equal ids in equal order show that no shape was replaced and that the order within the group
    // was kept.
    EXPECT_EQ(ids_after, ids_before);
    int recoloured = 0;
    for (const auto& s : slide1->shapes[0]->items)
        if (s->name.starts_with("segment-") && s->name.ends_with("-0")) recoloured += s->fill.fore.rgb == 0x00FF00;
    // One segment per category carries the suffix "-0", three in this chart. Pure green has the
    // same value whether red or blue is the low byte, so the check does not depend on the colour's
    // byte order.
    EXPECT_EQ(recoloured, 3) << "the first series' segments take the new colour";
    auto record = read_native_chart_record(app_obj.get(), ref);
    ASSERT_TRUE(record.ok());
    EXPECT_EQ((*record)["document"]["seriesData"][1][0], "Renamed");
}

// Turned and fitted texts read back as drawn: drawing the chart again
// writes nothing.
TEST_F(RedrawChart, TitlesAndTurnedAxisTitlesReadBackAsDrawn) {
    InsertOptions options;
    options.document = bar_document();
    (*options.document)["title"]["visible"] = true;
    (*options.document)["axes"]["left"]["axisTitle"]["visible"] = true;
    auto r = insert_native_chart(app_obj.get(), options);
    ASSERT_TRUE(r.ok()) << r.error().message;
    auto again = redraw_native_chart(app_obj.get(), r->chart_ref, std::nullopt);
    ASSERT_TRUE(again.ok()) << again.error().message;
    // A rotation or fitted size that read back differently from how it was written would make
    // every redraw write again, and this sum would no longer be zero.
    EXPECT_EQ(again->writes + again->created + again->deleted, 0u);
}

TEST_F(RedrawChart, MoreCategoriesAddShapesAndKeepTheOthers) {
    const std::string ref = insert_bar();
    Json doc = bar_document();
    // A separate copy, so renaming the added row leaves the row it came from as it was.
    Json row = doc["seriesData"][1];
    doc["seriesData"].push_back(row);
    doc["seriesData"].back()[0] = "Extra";
    const std::size_t before = slide1->shapes[0]->items.size();
    const std::int64_t frame_id = slide1->shapes[0]->items[0]->id;
    auto r = redraw_native_chart(app_obj.get(), ref, doc);
    ASSERT_TRUE(r.ok()) << r.error().message;
    EXPECT_TRUE(r->regrouped);
    EXPECT_GT(r->created, 0u);
    ASSERT_EQ(slide1->shapes.size(), 1u);
    const auto& g = slide1->shapes[0];
    EXPECT_GT(g->items.size(), before);
    EXPECT_EQ(g->items[0]->id, frame_id) << "the frame is kept";
    // Adding shapes means regrouping, so the name and tags have to be on the resulting group.
    // Without the id tag the caller's reference would no longer find the chart.
    EXPECT_EQ(g->tags.get("KGNATIVEID"), ref.substr(7));
    EXPECT_EQ(g->name, "Korvagraph chart");
}

// A fault at any object-model step of a redraw, for a redraw that writes
// in place, one that adds shapes (and regroups) and one that deletes some:
// the chart stays one tagged group whose stored document is the old one or
// the new one and reads, and the next redraw without a fault completes it.
TEST_F(RedrawChart, FaultAtEveryStepKeepsTheChartReadable) {
    struct Case {
        const char* what;
        Json doc;
    };
    std::vector<Case> cases;
    {
        Json recoloured = bar_document();
        recoloured["legend"]["colors"] = Json::array({"#00FF00", "#0000FF"});
        Json more = bar_document();
        // The added row repeats an existing label, so this road also covers two categories with
        // the same name.
        more["seriesData"].push_back(more["seriesData"][1]);
        Json fewer = bar_document();
        fewer["seriesData"].erase(fewer["seriesData"].size() - 1);
        cases = {{"recoloured", recoloured}, {"one category more", more}, {"one category fewer", fewer}};
    }
    std::set<std::pair<std::string, std::string>> tried;  // a step is tried on the first road that calls it
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        insert_bar();
        // Cleared after the chart is inserted, so that only the redraw's calls become steps.
        app->clear_calls();
        auto first = redraw_native_chart(app_obj.get(), "pptcom:" + slide1->shapes[0]->tags.get("KGNATIVEID"), c.doc);
        ASSERT_TRUE(first.ok()) << c.what;
        std::set<std::pair<std::string, std::string>> steps;
        // A pair joins the steps only when it is new to the shared set. Members already tried for
        // the recoloured chart are skipped in the two later cases, which then cover just what
        // adding or deleting shapes calls in addition.
        for (const auto& call : app->calls)
            if (tried.emplace(call.object, call.member).second) steps.emplace(call.object, call.member);
        for (const auto& [object, member] : steps) {
            const std::string at = std::string(c.what) + ": " + object + "." + member;
            TearDown();
            SetUp();
            const std::string ref = insert_bar();
            Json want_old = bar_document(), want_new = c.doc;
            // The id belongs to the chart just inserted, so both expected documents are completed
            // anew for each step.
            want_old["id"] = want_new["id"] = ref.substr(7);
            sim::ppt::FaultRule f;
            f.object = object;
            f.member = member;
            f.description = "injected";
            // Limited to one failure, so that whatever the redraw does after the failed call is
            // not hit by the same rule.
            f.times = 1;
            app->faults.push_back(f);
            auto r = redraw_native_chart(app_obj.get(), ref, c.doc);
            // A rule that has not fired yet would otherwise strike the reads and the second redraw
            // below.
            app->faults.clear();
            // Success is accepted as well, and the checks that follow hold either way. Unlike the
            // insertion test, no Undo is run first: the chart must be whole straight after the
            // failed redraw.
            if (!r.ok()) {
                EXPECT_EQ(r.error().code, "powerpoint") << at;
            }
            ASSERT_EQ(slide1->shapes.size(), 1u) << at;
            const auto& g = slide1->shapes[0];
            EXPECT_EQ(g->type, sim::ppt::msoGroup) << at;
            EXPECT_EQ(g->tags.get("KGNATIVE"), "1") << at;
            auto stored = parse_stored_document(g->tags.get("KGNATIVEDOC"));
            ASSERT_TRUE(stored.ok()) << at;
            // Either document is acceptable in full, but not a mixture of the two or a cut-off
            // one.
            EXPECT_TRUE(*stored == want_old || *stored == want_new) << at;
            ASSERT_TRUE(read_native_chart_record(app_obj.get(), ref).ok()) << at;
            // Repeating the same request must finish the work from whichever state the fault left,
            // after which only the new document may be stored.
            auto again = redraw_native_chart(app_obj.get(), ref, c.doc);
            ASSERT_TRUE(again.ok()) << at << ": " << again.error().message;
            EXPECT_EQ((*read_native_chart_record(app_obj.get(), ref))["document"], want_new) << at;
        }
    }
}

}  // namespace
}  // namespace kg::addin
