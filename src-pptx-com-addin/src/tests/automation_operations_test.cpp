// The tool operations against the simulated application: inspection of the
// sample deck and of a deck made by Impress, text boxes with runs, find and
// replace, slide and shape operations, and the file rules.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "sim/ppt/pptx/pptx.h"
#include "sim/ppt/pptx/sample_deck.h"
#include "src-pptx-com-addin/src/automation/deck_reading.h"
#include "src-pptx-com-addin/src/overlay/selection_follower.h"
#include "src-pptx-com-addin/src/tests/automation_fixture.h"

namespace kg::addin::testing {
namespace {

using AutomationOps = AutomationDeck;

// Each lookup failure has its own message, so a caller can tell a malformed id from an unknown one
// and from an index out of range. The upper bound in the index message is the slide count, 2 for
// the fixture's deck. The presentations are emptied last, because after that no call has a slide
// to aim at.
TEST_F(AutomationOps, TargetsAreFoundByIdOrIndex) {
    // 3.0 is refused although it equals a whole number: an id has to arrive as a JSON integer, and
    // a floating-point value is not rounded or converted.
    EXPECT_EQ(error_of(call("InspectSlide", Json{{"slide_id", 3.0}})), "slide_id must be a positive slide id (from inspect_document)");
    EXPECT_EQ(error_of(call("InspectSlide", Json{{"slide_id", 999}})), "no slide with id 999 in this presentation");
    EXPECT_EQ(error_of(call("InspectSlide", Json{{"index", 0}})), "give slide_id (from inspect_document) or an index from 1 to 2");
    // Index 99 would be refused on its own, so a reply of 2 shows that the index is not even
    // checked once slide_id is given.
    EXPECT_EQ(call("InspectSlide", Json{{"slide_id", slide2->slide_id}, {"index", 99}})["index"], 2);  // slide_id wins
    EXPECT_EQ(error_of(call("InspectSlide", Json{{"presentation", "Nope"}, {"index", 1}})), "no open presentation named Nope");
    // An empty presentation name counts as no name, and the call goes to the active presentation
    // instead of failing like "Nope".
    EXPECT_EQ(call("InspectSlide", Json{{"presentation", ""}, {"index", 1}})["ok"], true);
    app->presentations.clear();
    EXPECT_EQ(code_of(call("InspectSlide", Json{{"index", 1}})), "no_presentation");
}

TEST_F(AutomationOps, PresentationsAreFoundByFullNameOrNameInOrder) {
    auto second = app->add_presentation();
    second->name = pres->name;  // the same Name, later in the list
    // Only the first deck gets a path, so its FullName becomes "/decks/" plus the name while its
    // Name stays equal to the second's. That difference is what lets the check below tell which of
    // the two was found.
    pres->path = "/decks";
    auto list = open_presentations(app_obj.get());
    ASSERT_TRUE(list);
    auto found = find_presentation_by_name(*list, pres->name);
    ASSERT_TRUE(found);
    // Both decks match by Name, so the list order decides, and the full name proves that the
    // earlier one was returned.
    EXPECT_EQ(dispatch_get_string(found->get(), "FullName").value_or(""), "/decks/" + pres->name);
    EXPECT_FALSE(find_presentation_by_name(*list, "presentation1"));  // case counts
    EXPECT_TRUE(find_presentation_by_name(*list, "/decks/" + pres->name));
}

// The sample deck is added beside the fixture's own and becomes the active one, so the calls
// without a presentation name read it. The sizes are compared with the simulated deck itself,
// which lets the sample grow without changes here. What the shapes carry is checked through flags,
// since only some shapes have text runs or tags.
TEST_F(AutomationOps, InspectionOfTheSampleDeckListsItsShapes) {
    auto sample = sim::ppt::add_sample_deck(*app);
    const Json document = call("InspectDocument", Json::object());
    ASSERT_EQ(document["ok"], true) << document;
    EXPECT_EQ(document["slides"].size(), sample->slides.size());
    // Json arrays count from 0, so this is the seventh layout of the first master.
    EXPECT_EQ(document["masters"][0]["layouts"][6]["name"], "Blank");
    EXPECT_EQ(document["masters"][0]["theme"]["colours"].size(), 12u);
    const Json slide = call("InspectSlide", Json{{"index", 1}});
    ASSERT_EQ(slide["ok"], true) << slide;
    ASSERT_EQ(slide["shapes"].size(), sample->slides[0]->shapes.size());
    bool group = false, runs = false, tags = false;
    // The keys in the inner list must be on every shape whatever its type. The three flags only
    // need one shape each, so they are gathered over the loop and checked after it.
    for (const Json& shape : slide["shapes"]) {
        for (const char* key : {"shape_id", "name", "type", "box", "rotation", "z_order", "visible"}) EXPECT_TRUE(shape.contains(key)) << key;
        // A shape of type 6 is reported as a group: it lists its children and has no fill entry of
        // its own.
        if (shape["type"] == 6) {
            group = true;
            EXPECT_TRUE(shape.contains("children"));
            EXPECT_FALSE(shape.contains("fill"));
        }
        // Each key is tested before it is read, because indexing a const Json by a missing key is
        // not allowed and gives no null to compare with.
        if (shape.contains("text") && shape["text"].contains("runs") && !shape["text"]["runs"].empty()) runs = true;
        if (shape.contains("tags") && shape["tags"].is_object() && !shape["tags"].empty()) tags = true;
    }
    EXPECT_TRUE(group);
    EXPECT_TRUE(runs);
    EXPECT_TRUE(tags);
    const Json listed = call("ListPresentations");
    ASSERT_EQ(listed["presentations"].size(), 2u);
    // The list keeps the order in which the decks were added, so the sample is at position 1 and
    // is the only active one of the two.
    EXPECT_EQ(listed["presentations"][1]["active"], true);
    EXPECT_EQ(listed["presentations"][0]["active"], false);
}

TEST_F(AutomationOps, InspectionOfADeckMadeByImpress) {
    // The deck Impress made, kept with the simulated application's tests.
    const auto file = (std::filesystem::path(KG_TEST_DATA_DIR) / "../../../../sim/ppt/tests/data/impress_deck.pptx").lexically_normal();
    // Binary mode keeps the zip bytes as they are; a text-mode read could translate line ends on
    // some platforms and spoil the package.
    std::ifstream in(file, std::ios::binary);
    ASSERT_TRUE(in);
    std::stringstream bytes;
    bytes << in.rdbuf();
    auto deck = sim::ppt::read_pptx(bytes.str());
    ASSERT_TRUE(deck) << deck.error().message;
    // read_pptx only returns a deck, so it is put in the list and made active by hand. It goes to
    // the end, which makes its position size() - 1.
    app->presentations.push_back(*deck);
    app->active = app->presentations.size() - 1;
    const Json document = call("InspectDocument", Json::object());
    ASSERT_EQ(document["ok"], true) << document;
    // Without this check a deck read as having no slides would skip the loop below and pass.
    ASSERT_FALSE(document["slides"].empty());
    for (std::size_t i = 0; i < document["slides"].size(); ++i) {
        const Json slide = call("InspectSlide", Json{{"slide_id", document["slides"][i]["slide_id"]}});
        ASSERT_EQ(slide["ok"], true) << slide;
        // The count in the document listing and the shapes of the slide inspection come from two
        // separate calls, and they have to agree on each slide.
        EXPECT_EQ(slide["shapes"].size(), document["slides"][i]["shape_count"]);
    }
}

TEST_F(AutomationOps, TextBoxesTakeRunsWithTheirOwnFormats) {
    // In the raw string the escapes reach the JSON parser untouched, which turns them into a line
    // feed and an accented letter. The empty run in the middle checks that it adds nothing between
    // "Ab" and "c".
    const Json reply = call("AddTextBox", Json::parse(R"({"index": 1, "x": 10, "y": 20, "w": 300, "name": "T",
        "runs": [{"text": "Ab", "bold": true}, {"text": ""}, {"text": "c\n\u00e9", "colour": "#FF0000", "size": 30}]})"));
    ASSERT_EQ(reply["ok"], true) << reply;
    EXPECT_EQ(reply["shape"]["box"]["height"], 40.0);  // h defaults to 40
    auto shape = slide1->shapes.back();
    EXPECT_EQ(shape->name, "T");
    // The line feed of the request is stored as a carriage return, so "c\né" comes back as "c\ré",
    // joined directly to "Ab".
    EXPECT_EQ(shape->text->text(), "Abc\r\u00e9");
    // The text is gathered by format and not by run number, so the check holds even if the text is
    // split into more runs than were sent, for instance at the line break.
    std::string bold, red;
    for (const auto& run : shape->text->runs) {
        if (run.font.bold) bold += run.text;
        // Colours are stored with red in the lowest byte, so #FF0000 reads back as 255.
        if (run.font.color.rgb == 255 && run.font.size == 30) red += run.text;
    }
    EXPECT_EQ(bold, "Ab");
    EXPECT_EQ(red, "c\r\u00e9");
    EXPECT_EQ(error_of(call("AddTextBox", Json{{"index", 1}, {"x", 0}, {"y", 0}, {"w", 10}})), "give text or runs");
    EXPECT_EQ(error_of(call("AddTextBox", Json{{"index", 1}, {"x", 0}, {"y", 0}, {"w", 0}, {"text", ""}})), "w and h must be greater than 0");
}

TEST_F(AutomationOps, ReplaceTextWalksGroupsAndMakesOneUndoEntry) {
    auto a = add_box(slide1, 0, 0, "Revenue and revenue");
    auto b = add_box(slide2, 0, 0, "REVENUE");
    auto c = add_box(slide2, 0, 100, "costs");
    // Grouping puts b one level down, so its text is reached only if the replacement goes into
    // groups.
    app->group_shapes({b, c});
    EXPECT_EQ(call("ReplaceText", Json{{"find", "profit"}, {"replace", "x"}})["replaced"], 0);
    EXPECT_EQ(app->undo_entries_started, 0u);  // nothing matched, nothing opened
    // Case is ignored by default: two matches in a and one in b make 3, and "costs" has none. The
    // new text goes in as written, so "Revenue" and "REVENUE" both become "income" in lower case.
    const Json reply = call("ReplaceText", Json{{"find", "revenue"}, {"replace", "income"}});
    EXPECT_EQ(reply["replaced"], 3) << reply;
    EXPECT_EQ(reply["capped"], false);
    EXPECT_EQ(a->text->text(), "income and income");
    EXPECT_EQ(b->text->text(), "income");
    // The edits touch two slides and still share one entry, so a single Undo takes back the whole
    // replacement.
    EXPECT_EQ(app->undo_entries_started, 1u);
    // The slide_id keeps the search to slide 1; b on slide 2 also reads "income" by now and would
    // have made the count 3.
    const Json exact = call("ReplaceText", Json{{"find", "income"}, {"replace", "incomes income"}, {"match_case", true},
                                                {"slide_id", slide1->slide_id}});
    EXPECT_EQ(exact["replaced"], 2);  // the new text is not searched again
    EXPECT_EQ(a->text->text(), "incomes income and incomes income");
    EXPECT_EQ(error_of(call("ReplaceText", Json{{"find", ""}})), "find is required");
}

// The steps build on each other, so the expected positions depend on the order of the calls. The
// deck starts with 2 slides, has 4 after the two additions, 5 with the duplicate and 4 again after
// the deletion. A step put in between shifts the numbers that follow.
TEST_F(AutomationOps, SlideOperations) {
    EXPECT_EQ(call("AddSlide", Json::object())["index"], 3);
    // With 3 slides a new one may go to 1 to 4, since the place just after the last slide is
    // allowed.
    EXPECT_EQ(error_of(call("AddSlide", Json{{"index", 5}})), "index must be 1 to 4");
    EXPECT_EQ(call("AddSlide", Json{{"index", 1}, {"layout", "title only"}})["index"], 1);
    EXPECT_EQ(app->presentations[0]->slides[0]->layout, 11);
    // rfind with position 0 can match only at the start, so this is a starts-with test; the rest
    // of the layout list is left open.
    EXPECT_EQ(error_of(call("AddSlide", Json{{"layout", "Fancy"}})).rfind("no layout Fancy; the deck has: Title Slide, ", 0), 0u);
    const Json moved = call("MoveSlide", Json{{"index", 1}, {"to_index", 4}});
    EXPECT_EQ(moved["index"], 4) << moved;
    // A move ends on an existing place, so its limit is the slide count of 4 and not one more,
    // unlike the limit for an added slide.
    EXPECT_EQ(error_of(call("MoveSlide", Json{{"index", 1}, {"to_index", 5}})), "to_index must be 1 to 4");
    EXPECT_EQ(call("SetSlideHidden", Json{{"index", 2}, {"hidden", true}})["hidden"], true);
    EXPECT_TRUE(app->presentations[0]->slides[1]->hidden);
    // The text "true" is not taken for the boolean and is answered as if the value had not been
    // given.
    EXPECT_EQ(error_of(call("SetSlideHidden", Json{{"index", 2}, {"hidden", "true"}})), "hidden is required (true or false)");
    const Json copy = call("DuplicateSlide", Json{{"index", 2}});
    // The copy lands directly after its source, 2 + 1 = 3, so deleting index 3 below removes the
    // copy and leaves the hidden slide.
    EXPECT_EQ(copy["index"], 3);
    EXPECT_EQ(call("DeleteSlide", Json{{"index", 3}})["slide_count"], 4);
    // Without a layout, a new slide takes the layout of the slide at its
    // place: the first one's at the front, the last one's after the end.
    auto& slides = app->presentations[0]->slides;
    ASSERT_EQ(call("AddSlide", Json{{"index", 1}, {"layout", "title only"}})["index"], 1);
    // The slide now second must have another layout, or the 11 expected below could have come from
    // it and would prove nothing about the slide at the front.
    ASSERT_NE(slides[1]->layout, 11);
    EXPECT_EQ(call("AddSlide", Json{{"index", 1}})["index"], 1);
    EXPECT_EQ(slides[0]->layout, 11);
    const auto last = static_cast<std::int64_t>(slides.size());
    // The layout is noted before the call, because back() is the new slide afterwards.
    const auto last_layout = slides.back()->layout;
    EXPECT_EQ(call("AddSlide", Json{{"index", last + 1}})["index"], last + 1);
    EXPECT_EQ(slides.back()->layout, last_layout);
}

// Shapes are added at the end of the slide's list, so back() is read directly after each call that
// adds one. The box made first is kept by pointer, and its id serves the later steps until it is
// deleted near the end.
TEST_F(AutomationOps, ShapeOperations) {
    const Json shape = call("AddShape", Json::parse(R"({"index": 1, "preset": "ROUNDRECT", "x": 10, "y": 10, "w": 100, "h": 50,
        "fill": "#0063B1", "line": "none", "text": "Hi", "name": "Box"})"));
    ASSERT_EQ(shape["ok"], true) << shape;
    auto box = slide1->shapes.back();
    // The preset was sent as "ROUNDRECT", so a rounded rectangle here also shows that the case of
    // preset names does not matter.
    EXPECT_EQ(box->auto_shape_type, 5);
    // The stored colour has blue in the high byte and red in the low one, which turns #0063B1 into
    // 0xB16300.
    EXPECT_EQ(box->fill.fore.rgb, 0xB16300);
    EXPECT_FALSE(box->line.visible);
    EXPECT_EQ(error_of(call("AddShape", Json{{"index", 1}, {"preset", "rectangle"}})).rfind("unknown preset rectangle; one of: rect, ", 0), 0u);
    const Json line = call("AddLine", Json::parse(R"({"index": 1, "x1": 0, "y1": 0, "x2": 100, "y2": 0, "colour": "none", "weight": 3, "arrow": "Both"})"));
    EXPECT_EQ(error_of(line), "arrow is none, start, end or both");
    EXPECT_FALSE(slide1->shapes.back()->line.visible);
    // The box has a hidden outline too, so it is the weight of 3 that shows the last shape to be
    // the line.
    EXPECT_EQ(slide1->shapes.back()->line.weight, 3);
    const Json copies = call("DuplicateShapes", Json{{"index", 1}, {"shape_ids", {box->id}}, {"dx", 5}, {"dy", 0}});
    ASSERT_EQ(copies["shape_ids"].size(), 1u) << copies;
    // The copy is placed relative to its source: left 10 plus dx 5 gives 15.
    EXPECT_EQ(slide1->shapes.back()->left, 15);
    // A carriage return and line feed pair becomes one break, not two, so the text is stored as
    // "a\rb".
    EXPECT_EQ(call("SetText", Json{{"index", 1}, {"shape_id", box->id}, {"text", "a\r\nb"}})["runs"], 1);
    EXPECT_EQ(box->text->text(), "a\rb");
    auto chart = add_chart(slide1, "c1");
    // A chart is refused by its own code, so a caller can tell it from a shape that is missing.
    EXPECT_EQ(code_of(call("SetText", Json{{"index", 1}, {"shape_id", chart->id}, {"text", "x"}})), "is_chart");
    const Json deleted = call("DeleteShapes", Json{{"index", 1}, {"shape_ids", {box->id}}});
    EXPECT_EQ(deleted["deleted"], Json::array({box->id}));
    // The id is unknown after the deletion, so a repeated call is refused and does not count as
    // done.
    EXPECT_EQ(error_of(call("DeleteShapes", Json{{"index", 1}, {"shape_ids", {box->id}}})),
              "no shape with id " + std::to_string(box->id) + " on this slide");
}

TEST_F(AutomationOps, FilePathsAreLocalAndOpenFilesAreNotWrittenOver) {
    // The simulated application writes to files in memory, so the /decks paths need not exist and
    // nothing is left on the disk.
    app->files = sim::ppt::memory_files();
    EXPECT_EQ(code_of(call("InsertPicture", Json{{"index", 1}, {"path", "/dev/zero"}})), "not_allowed");
    EXPECT_EQ(code_of(call("OpenPresentation", Json{{"path", "//server/share/deck.pptx"}})), "not_allowed");
    EXPECT_EQ(code_of(call("Export", Json{{"path", "\\\\?\\C:\\deck.pptx"}, {"format", "pptx"}})), "not_allowed");
    EXPECT_EQ(error_of(call("SavePresentation", Json::object())), "this presentation was never saved; give a path ending in .pptx");
    EXPECT_EQ(call("SavePresentation", Json{{"path", "/decks/one.pptx"}})["full_name"], "/decks/one.pptx");
    auto other = app->add_presentation();
    // The second deck becomes the active one, so the calls below without a presentation name act
    // on it, and the first has to be named.
    app->active = 1;
    const Json over = call("SavePresentation", Json{{"path", "/decks/one.pptx"}});
    EXPECT_EQ(code_of(over), "not_allowed");
    // The deck may not be exported over its own file either while it is open; another path in the
    // same folder works.
    EXPECT_EQ(code_of(call("Export", Json{{"presentation", "one.pptx"}, {"path", "/decks/one.pptx"}, {"format", "pptx"}})), "not_allowed");
    EXPECT_EQ(call("Export", Json{{"presentation", "one.pptx"}, {"path", "/decks/two.pptx"}, {"format", "pptx"}})["ok"], true);
    EXPECT_EQ(error_of(call("Export", Json{{"path", "/decks/x"}, {"format", "gif"}})), "format gif is not pdf, png or pptx");
    // Clearing the flag marks the deck as changed. Closing then needs discard, and the refused
    // call leaves the deck open for the next one to close.
    other->saved = false;
    EXPECT_EQ(code_of(call("ClosePresentation", Json::object())), "unsaved_changes");
    EXPECT_EQ(call("ClosePresentation", Json{{"discard", true}})["closed"], true);
    EXPECT_EQ(app->presentations.size(), 1u);
}

// The chart operations search the decks on each call: a copy of the chart
// can appear without an event the add-in hears (pasted onto an earlier
// slide here), and what each one does depends on the copies: the document
// read counts them and comes from the first, the chart selected and the
// data written are the first's, and the chart where it was inserted keeps
// its data.
TEST_F(AutomationOps, ChartOperationsSeeACopyMadeWithoutAnEvent) {
    // The chart goes on slide 2 so that a copy on slide 1 comes before it in the deck, and it is
    // left unselected so that the selection checked later comes from SelectChart alone.
    const Json inserted = call("InsertChart", {{"options", {{"slide_index", 2}, {"select", false}}}});
    ASSERT_TRUE(inserted.value("ok", false)) << inserted.dump();
    const std::string ref = inserted["chart_ref"];
    Json read = call("GetChartDocument", {{"chart_ref", ref}});
    EXPECT_EQ(read["duplicates"], 0);
    EXPECT_EQ(read["slide_id"], slide2->slide_id);
    // The data is copied before anything is changed, and serves both as the base of the edit and
    // as what the original must still hold at the end.
    const Json data = read["document"]["seriesData"];

    sim::ppt::ShapePtr original;
    // The reference is "pptcom:" followed by the shape's KGNATIVEID tag, so the shape is found by
    // comparing tags.
    for (const auto& shape : slide2->shapes)
        if ("pptcom:" + shape->tags.get("KGNATIVEID") == ref) original = shape;
    ASSERT_TRUE(original);
    // Copying keeps the tags, so both shapes answer to the same reference. It is done on the
    // simulated application and not through an operation.
    app->copy_shapes({original});
    const auto pasted = app->paste_shapes(*slide1);
    ASSERT_EQ(pasted.size(), 1u);

    read = call("GetChartDocument", {{"chart_ref", ref}});
    EXPECT_EQ(read["duplicates"], 1);
    EXPECT_EQ(read["slide_id"], slide1->slide_id);
    EXPECT_EQ(read["shape_id"], pasted[0]->id);

    EXPECT_EQ(call("SelectChart", {{"chart_ref", ref}})["selected"], 1);
    const auto selected = selected_chart_keys();
    ASSERT_EQ(selected.size(), 1u);
    EXPECT_EQ(selected[0].slide_id, slide1->slide_id);

    Json changed = data;
    changed[1][1] = 4321;
    const Json written = call("SetChartData", {{"chart_ref", ref}, {"series_data", changed}});
    ASSERT_TRUE(written.value("ok", false)) << written.dump();
    // Reads the data from the document tag of the slide's first tagged shape. A slide without one
    // gives null, which cannot equal either set of data, so a lost chart fails the checks.
    const auto stored_data = [](const sim::ppt::Slide& slide) {
        for (const auto& shape : slide.shapes)
            if (!shape->tags.get("KGNATIVEID").empty()) return Json::parse(shape->tags.get("KGNATIVEDOC"))["seriesData"];
        return Json(nullptr);
    };
    EXPECT_EQ(stored_data(*slide1), changed);
    EXPECT_EQ(stored_data(*slide2), data);
    // The selection is reached through free functions and not through the fixture, so it is
    // emptied here and not left for the next test.
    clear_selected_charts();
}

}  // namespace
}  // namespace kg::addin::testing
