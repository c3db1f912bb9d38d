/*
 * Checks how text formatting done in PowerPoint finds its way back into a chart's document. The
 * fixture inserts a chart with a title, the tests change the fonts of the title shape directly,
 * and a read then compares the shown format with the drawn one. A format on the whole text is
 * taken into the document that is read, while one on part of it is reported and can be undone.
 * Counting chart builds shows when a recorded drawn format saves a layout. The other tests cover
 * the parts this rests on: text targets, style edits, inline colours, previews and the signature
 * lines of drawn and shown text.
 */
#include <gtest/gtest.h>

#include <functional>

#include <algorithm>

#include "src-pptx-com-addin/engine/document/default_documents.h"
#include "src-pptx-com-addin/src/tests/native_fixture.h"
#include "src-pptx-com-addin/src/native/chart_read.h"
#include "src-pptx-com-addin/src/native/checks.h"
#include "src-pptx-com-addin/src/native/insert_chart.h"
#include "src-pptx-com-addin/src/native/redraw.h"
#include "src-pptx-com-addin/src/native/text_formats.h"
#include "src-pptx-com-addin/src/render/chart_build.h"
#include "src-pptx-com-addin/src/render/prop_batches.h"
#include "src-pptx-com-addin/src/overlay/chart_loading.h"

namespace kg::addin {
namespace {

// A stacked bar with its title shown, inserted on slide 1.
class TextFormats : public testing::NativeDeck {
protected:
    void SetUp() override {
        NativeDeck::SetUp();
        doc = *chart::default_document_for_type("stackedBar");
        doc["title"]["visible"] = true;
        InsertOptions options;
        options.document = doc;
        auto r = insert_native_chart(app_obj.get(), options);
        ASSERT_TRUE(r.ok()) << r.error().message;
        ref = r->chart_ref;
        // "pptcom:" has 7 characters, and what follows is the chart's id. Inserting writes that id
        // into the stored document, so the expected document needs it too.
        doc["id"] = ref.substr(7);
    }
    void TearDown() override {
        // The hook set by count_builds outlives a test, so it is taken off here before the next
        // deck is made.
        set_drawing_measuring(nullptr);
        NativeDeck::TearDown();
    }
    // Looks the shape up afresh on each call, because a redraw may replace the group or its items.
    // Don't hold the reference across a redraw.
    sim::ppt::Shape& title_shape() {
        auto& items = slide1->shapes[0]->items;
        auto it = std::find_if(items.begin(), items.end(), [](const auto& s) { return s->name == "title"; });
        EXPECT_NE(it, items.end());
        return **it;
    }
    // The title's one run split in two, the second formatted by `touch`.
    template <class F>
    void format_second_half(F touch) {
        auto& runs = title_shape().text->runs;
        ASSERT_EQ(runs.size(), 1u);
        // The run is copied before the first one is shortened, so the two together still hold the
        // same text; only the font of the second half can differ.
        sim::ppt::TextRun second = runs[0];
        const std::size_t half = runs[0].text.size() / 2;
        second.text = runs[0].text.substr(half);
        runs[0].text.resize(half);
        touch(second.font);
        runs.push_back(second);
    }
    Json read_document() {
        auto record = read_native_chart_record(app_obj.get(), ref);
        EXPECT_TRUE(record.ok());
        // A failed read gives null, which no expected document equals, so the caller's comparison
        // fails too.
        return record.ok() ? (*record)["document"] : Json();
    }
    // Counts the chart builds from here on.
    int* count_builds() {
        // Static, so that the hook can count without capturing anything and the returned pointer
        // stays valid. Another call sets the same counter back to 0, which also changes what
        // earlier pointers show.
        static thread_local int builds = 0;
        builds = 0;
        set_drawing_measuring([] {
            ++builds;
            return DrawingMeasuring{};
        });
        return &builds;
    }
    bool logged(const std::string& text) {
        auto lines = log_lines();
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; });
    }

    Json doc;
    std::string ref;
};

// The starting point for the other tests: inserting and reading back changes nothing, and there is
// no difference to settle.
TEST_F(TextFormats, UntouchedChartReadsAsStored) {
    EXPECT_EQ(read_document(), doc);
    EXPECT_FALSE(text_formats_need_reconcile(app_obj.get(), ref));
}

TEST_F(TextFormats, WholeTextFormatsAreTakenIntoTheDocument) {
    struct Case {
        const char* what;
        void (*touch)(sim::ppt::FontFormat&);
        const char* key;
        Json want;  // null: no edit
    };
    // PowerPoint colours hold red in the lowest byte: 0x00563412 is red 12, green 34, blue 56,
    // hence "#123456". A font name that differs only in case and a size 0.25 points off are no
    // edits, so the document keeps its own values.
    const Case cases[] = {
        {"bold", [](sim::ppt::FontFormat& f) { f.bold = true; }, "fontWeight", "bold"},
        {"italic", [](sim::ppt::FontFormat& f) { f.italic = true; }, "fontStyle", "italic"},
        {"underline", [](sim::ppt::FontFormat& f) { f.underline = true; }, "textDecoration", "underline"},
        {"colour", [](sim::ppt::FontFormat& f) { f.color = {0x00563412, 0}; }, "fontColor", "#123456"},
        {"font", [](sim::ppt::FontFormat& f) { f.name = "Georgia"; }, "fontFamily", "Georgia"},
        {"font in other case", [](sim::ppt::FontFormat& f) { f.name = "ARIAL"; }, "fontFamily", nullptr},
        {"size within 0.3 pt", [](sim::ppt::FontFormat& f) { f.size += 0.25f; }, "fontSize", 11},
        {"size", [](sim::ppt::FontFormat& f) { f.size = 16.5f; }, "fontSize", 16.5},
    };
    for (const Case& c : cases) {
        // Starts each case on a new deck, so that the format of one case does not carry over into
        // the next.
        TearDown();
        SetUp();
        // Touches every run: a format counts for the whole text only if all of its runs have it.
        for (auto& run : title_shape().text->runs) c.touch(run.font);
        const Json read = read_document();
        Json want = doc;
        if (!c.want.is_null()) want["title"][c.key] = c.want;
        // A new colour also takes the colour written inline out of the markup.
        if (std::string_view(c.key) == "fontColor")
            want["title"]["text"] = "<font face=\"Arial\">Title - Double-click to edit </font>";
        EXPECT_EQ(read, want) << c.what;
        // A line is logged only when the value wanted differs from the one already stored; the two
        // cases without an edit must stay silent.
        EXPECT_EQ(logged("text format: title of Korvagraph chart takes PowerPoint's"), c.want != doc["title"].value(c.key, Json()))
            << c.what;
        // The stored tag keeps the old format until the chart is changed.
        EXPECT_EQ(parse_stored_document(slide1->shapes[0]->tags.get("KGNATIVEDOC")).value(), doc) << c.what;
    }
}

TEST_F(TextFormats, TextFormattedInPartIsReportedAndGivenOneFormatOnRequest) {
    std::vector<std::pair<std::string, std::string>> told;
    text_edit_watch_tls().show_chart_notice = [&](std::string_view r, std::string_view m) { told.emplace_back(r, m); };
    // The watch is kept per thread and its callback refers to the local list above. Resetting it
    // in a destructor also works when an ASSERT leaves the test early; as it is declared after the
    // list, it runs before the list is gone.
    struct Uninstall {
        ~Uninstall() { text_edit_watch_tls() = TextEditWatch{}; }
    } uninstall;
    EXPECT_EQ(read_document(), doc);
    EXPECT_TRUE(told.empty()) << "one format per text: nothing to tell";
    format_second_half([](sim::ppt::FontFormat& f) { f.bold = true; });
    EXPECT_EQ(read_document(), doc);  // nothing taken
    EXPECT_TRUE(logged("INFO text format: formatted in part, not kept: title (bold)"));
    // The user is told on the chart itself, not only in the log.
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].first, ref);
    EXPECT_EQ(told[0].second, "Formatting part of a chart text is not kept yet; format the whole text");
    EXPECT_TRUE(title_shape().text->runs[1].font.bold) << "a read writes nothing";
    // This call does more than answer: it also gives the text its one drawn format again. The
    // title was drawn without bold, so the bold half loses it, and the second call finds nothing
    // left to do.
    EXPECT_TRUE(text_formats_need_reconcile(app_obj.get(), ref));
    for (const auto& run : title_shape().text->runs) EXPECT_FALSE(run.font.bold);
    EXPECT_FALSE(text_formats_need_reconcile(app_obj.get(), ref));
}

TEST_F(TextFormats, ARefusedFixIsLoggedAndTheCheckGoesOn) {
    format_second_half([](sim::ppt::FontFormat& f) { f.italic = true; });
    sim::ppt::FaultRule f;
    f.member = "Italic";
    // Reading the property passes no argument and setting it passes one. The mixed format is
    // therefore still seen, and only the attempt to repair it fails.
    f.when = [](const platform::com::Args& a) { return a.size() == 1; };  // the write only
    f.description = "injected";
    app->faults.push_back(f);
    // The difference is still reported as true, although the fix was refused.
    EXPECT_TRUE(text_formats_need_reconcile(app_obj.get(), ref));
    EXPECT_TRUE(logged("WARN text format: title could not be given one format: Italic: "));
}

TEST_F(TextFormats, AnUnchangedChartIsCheckedWithoutALayout) {
    int* builds = count_builds();
    read_document();
    EXPECT_EQ(*builds, 1) << "the first check lays the chart out";
    read_document();
    EXPECT_EQ(*builds, 1) << "the second stops at the drawn formats";
    // A redraw records what it drew: the next read lays nothing out either.
    clear_drawn_text_formats_for_tests();
    // A size unlike the first one, so that the redraw has a new format to record.
    doc["title"]["fontSize"] = 14;
    ASSERT_TRUE(redraw_native_chart(app_obj.get(), ref, doc).ok());
    // The table was just cleared, so this one record was made by the redraw itself and not by a
    // read.
    EXPECT_EQ(drawn_text_format_records_for_tests(), 1u);
    *builds = 0;
    EXPECT_EQ(read_document(), doc);
    EXPECT_EQ(*builds, 0);
    // A format given in the host since is noticed.
    title_shape().text->runs[0].font.bold = true;
    EXPECT_EQ(read_document()["title"]["fontWeight"], "bold");
    // The shown format no longer matches the recorded one, so the chart has to be laid out once to
    // find out what was changed.
    EXPECT_EQ(*builds, 1);
}

// The listing is the record and the element list read one after the
// other, from one build of the chart; a format taken from the host (a bold
// title) is drawn into the elements too, which takes a second build.
TEST_F(TextFormats, TheListingIsTheRecordWithItsElementsFromOneBuild) {
    // The order matters: bold is set in the second round and never taken back, so the plain round
    // has to come first.
    for (const bool bold : {false, true}) {
        if (bold) title_shape().text->runs[0].font.bold = true;
        int* builds = count_builds();
        // Clears what earlier reads recorded. With a record left in place the check could skip its
        // layout, and the build count would depend on what ran before.
        clear_drawn_text_formats_for_tests();
        // The expected listing is put together from two separate reads: the record, with the
        // origin and elements of the element list added.
        auto want = read_native_chart_record(app_obj.get(), ref);
        auto elements = chart_elements_json(app_obj.get(), ref);
        ASSERT_TRUE(want.ok() && elements.ok());
        (*want)["origin"] = (*elements)["origin"];
        (*want)["elements"] = (*elements)["elements"];
        // Cleared again, because the two reads above have recorded the drawn formats, and the
        // listing has to be counted from the same start.
        clear_drawn_text_formats_for_tests();
        *builds = 0;
        auto listings = read_native_chart_listings(app_obj.get(), {ref});
        auto& listing = listings.front();
        ASSERT_TRUE(listing.ok()) << listing.error().message;
        EXPECT_FALSE(listing->drawing_error) << bold;
        EXPECT_EQ(listing->record, *want) << bold;
        EXPECT_EQ(listing->record["document"]["title"].contains("fontWeight"), bold);
        EXPECT_EQ(*builds, bold ? 2 : 1) << bold;
    }
}

TEST_F(TextFormats, TheTableIsEmptiedPastSixtyFourRecords) {
    // The limit is tested when a record is stored, against the number already there. The 65th
    // finds 64 and is added; the next one finds 65, empties the table and is left as the only
    // record.
    for (std::int64_t id = 1; id <= 65; ++id) store_drawn_text_formats(id, 0, {});
    EXPECT_EQ(drawn_text_format_records_for_tests(), 65u);
    store_drawn_text_formats(1000, 0, {});
    EXPECT_EQ(drawn_text_format_records_for_tests(), 1u);
}

// A preview measures the text as if the edit had been made, without writing it. Longer text gives
// a wider box and a bigger font a higher one.
TEST(TextPreview, BoxOfTheEditedTextAndTheDocumentUntouched) {
    Json doc = *chart::default_document_for_type("stackedBar");
    doc["title"]["visible"] = true;
    doc["title"]["width"] = nullptr;  // a box as wide as its text
    const Json before = doc;
    auto short_box = preview_text_box(doc, "title", "Q", {});
    auto long_box = preview_text_box(doc, "title", "Quarterly revenue by region", {});
    ASSERT_TRUE(short_box && long_box);
    EXPECT_GT(long_box->width, short_box->width);
    auto big = preview_text_box(doc, "title", "Q", {{"fontSize", 30}});
    ASSERT_TRUE(big);
    EXPECT_GT(big->height, short_box->height);
    // The edits go into a copy; the caller's document must stay as it was.
    EXPECT_EQ(doc, before);
    EXPECT_FALSE(preview_text_box(doc, "subtitle", "x", {})) << "not drawn";
    EXPECT_FALSE(preview_text_box(doc, "legend", "x", {})) << "no text target";
    // A refused style edit gives no box, just like a text that is not drawn, so the caller can't
    // tell the two apart from the result.
    EXPECT_FALSE(preview_text_box(doc, "title", "x", {{"fontWeight", "heavy"}})) << "refused edit";
}

// The path from a text element's id to its place in the document and back. The ids listed here are
// the ones that the writing functions below accept.
TEST(TextEdits, TargetsStylesAndTexts) {
    Json doc = {{"title", {{"text", "<font face=\"Arial\" color=\"#333333\">Old</font>"}}},
                {"axes", {{"left", {{"axisTitle", {{"text", "Units"}}}}}, {"bottom", {{"axisTitle", {{"visible", false}}}}}}},
                {"multilines", Json::array({{{"id", "n1"}, {"text", "a"}}})}};
    // The ids that every document has, even an empty one or one that is not an object. Text boxes
    // from "multilines" are added after them.
    const std::vector<std::string> fixed = {"title",          "subtitle",        "footnote",        "axisTitle-left",
                                            "axisTitle-right", "axisTitle-bottom", "axisTitle-top"};
    auto with = [&](std::vector<std::string> more) {
        std::vector<std::string> all = fixed;
        all.insert(all.end(), more.begin(), more.end());
        return all;
    };
    // Every text a document can carry, shown or not; only text ids of object entries add a text box.
    EXPECT_EQ(list_chart_text_elements(doc), with({"textBox-n1"}));
    EXPECT_EQ(list_chart_text_elements(Json::object()), fixed);
    // An entry without a string id (7) or one that is no object at all (3) is passed over, and the
    // others still count.
    EXPECT_EQ(list_chart_text_elements(Json{{"multilines", Json::array({{{"id", "a"}}, {{"id", 7}}, 3})}}), with({"textBox-a"}));
    EXPECT_EQ(list_chart_text_elements(Json{{"multilines", "n1"}}), fixed);
    EXPECT_EQ(list_chart_text_elements(Json::array()), fixed);
    // The shown ones: an object that is not hidden, in the same order (axis sides in their fixed order, not key order).
    EXPECT_EQ(shown_chart_text_elements(doc), (std::vector<std::string>{"title", "axisTitle-left", "textBox-n1"}));
    // An empty object counts as shown, while the number 1 is no title at all. The right side comes
    // before the bottom one although the JSON keys sort the other way.
    EXPECT_EQ(shown_chart_text_elements(Json{{"axes", {{"bottom", {{"axisTitle", Json::object()}}}, {"top", {{"axisTitle", 1}}},
                                                       {"right", {{"axisTitle", {{"visible", true}}}}}}}}),
              (std::vector<std::string>{"axisTitle-right", "axisTitle-bottom"}));
    EXPECT_EQ(element_id_of_text_target(doc, "axes.left.axisTitle"), "axisTitle-left");
    // The target names the entry by its index, the element by its own id: entry 0 has the id n1.
    // An index past the end gives no id.
    EXPECT_EQ(element_id_of_text_target(doc, "multilines.0.text"), "textBox-n1");
    EXPECT_FALSE(element_id_of_text_target(doc, "multilines.1.text"));
    ASSERT_TRUE(write_editable_text(doc, "title", "A < B").ok());
    // The text is taken as plain text, so "<" is escaped. The font tag around the old text stays,
    // and with it the inline face and colour.
    EXPECT_EQ(doc["title"]["text"], "<font face=\"Arial\" color=\"#333333\">A &lt; B</font>");
    ASSERT_TRUE(write_editable_text(doc, "textBox-n1", "b").ok());
    EXPECT_EQ(doc["multilines"][0]["text"], "b");
    const Json before = doc;
    // The bold edit is valid and comes first, so a version that wrote edits one by one would leave
    // it behind when "red" is refused.
    auto bad = apply_text_style_edits(doc, "title", {{"fontWeight", "bold"}, {"fontColor", "red"}});
    ASSERT_FALSE(bad.ok());
    EXPECT_EQ(bad.error().code, "invalid_property");
    EXPECT_EQ(doc, before) << "a refused batch changes nothing";
}

// The overlay needs a document it can both edit and draw. Three ways to fail give three codes: a
// newer format, a text that does not parse, and one that parses but names a chart type that can't
// be drawn.
TEST_F(TextFormats, OverlayLoadsOnlyEditableCharts) {
    auto loaded = load_chart_for_overlay(app_obj.get(), ref);
    ASSERT_TRUE(loaded.ok()) << loaded.error().message;
    EXPECT_EQ(loaded->document, doc);
    EXPECT_TRUE(loaded->drawing);
    add_chart(slide2, "newer", "2");
    EXPECT_EQ(load_chart_for_overlay(app_obj.get(), "pptcom:newer").error(),
              (OpError{"not_editable", "the chart has no editable document"}));
    add_chart(slide2, "broken", "1", "{");
    EXPECT_EQ(load_chart_for_overlay(app_obj.get(), "pptcom:broken").error().code, "damaged_document");
    add_chart(slide2, "odd", "1", R"({"chartType":"radar"})");
    EXPECT_EQ(load_chart_for_overlay(app_obj.get(), "pptcom:odd").error().code, "unsupported_chart");
}

// An inline colour would override the document's fontColor, so it is taken out of tags whether
// quoted either way or not at all. Text outside tags stays, and so does markup whose quote is
// never closed.
TEST(TextToolbarColour, InlineColoursLeaveTheMarkup) {
    struct Case {
        const char* markup;
        const char* kept;
    };
    const Case cases[] = {
        {"<span style=\"font-weight:bold; color:red\">Hi</span>", "<span style=\"font-weight:bold;\">Hi</span>"},
        {"<font color=\"#ff0000\">A</font>", "<font>A</font>"},
        {"<font COLOR='#ff0000' face=\"Arial\">A</font>", "<font face=\"Arial\">A</font>"},
        {"<font color=red>A</font>", "<font>A</font>"},
        {"<span style=\"background-color: #fff; x:1\">A</span>", "<span style=\"background- x:1\">A</span>"},
        {"Colors: 3", "Colors: 3"},
        {"<font color=\"#ff0000>A", "<font color=\"#ff0000>A"},
        {"<b>colored</b>", "<b>colored</b>"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(strip_inline_colors(c.markup), c.kept) << c.markup;
}

}  // namespace
}  // namespace kg::addin

namespace kg::addin::testing {
namespace {

// Compares what a shape shows with what was drawn and turns the differences into document edits. A
// shown value without content means that the text has several, and such a property is listed as
// mixed instead of being written.
TEST(TextStyleChanges, ShapeStyleAgainstTheDrawnStyle) {
    const DrawnTextStyle drawn{"Arial", 18, 0, false, false, false, std::nullopt};
    // Equal to the drawn style apart from the case of the font name. The cases start from this and
    // change one or more fields.
    ShownTextFormat same;
    same.size = 18;
    same.font = "arial";  // ASCII case does not count
    same.rgb = 0;
    same.bold = same.italic = same.underline = false;
    struct Case {
        const char* what;
        std::function<void(ShownTextFormat&, DrawnTextStyle&)> change;
        const char* writes;  // JSON of the writes
        std::vector<std::string> mixed;
    } cases[] = {
        {"nothing differs", [](auto&, auto&) {}, "[]", {}},
        {"0.25 points apart", [](auto& s, auto&) { s.size = 18.25; }, "[]", {}},
        {"0.5 points apart", [](auto& s, auto&) { s.size = 18.5; }, R"([["fontSize",18.5]])", {}},
        {"document size 20, drawn 10, shape 12",
         [](auto& s, auto& d) {
             // The text was drawn at half the size the document gives. A shown size of 12 is
             // scaled back by the same factor before it is written: 12 * 20 / 10 = 24.
             d.size = 10;
             d.document_size = 20;
             s.size = 12;
         },
         R"([["fontSize",24.0]])", {}},
        {"two fonts in the text", [](auto& s, auto&) { s.font.reset(); }, "[]", {"font"}},
        {"another font, bold mixed, red, underlined",
         [](auto& s, auto&) {
             s.font = "Calibri";
             s.bold.reset();
             // Red sits in the lowest byte, so 255 is written as "#FF0000".
             s.rgb = 255;
             s.underline = true;
         },
         R"([["fontFamily","Calibri"],["textDecoration","underline"],["fontColor","#FF0000"]])", {"bold"}},
        {"italic off where it was drawn italic, no size or colour",
         [](auto& s, auto& d) {
             // A format can also be taken away: drawn italic and shown upright writes "normal" and
             // does not just drop the key.
             d.italic = true;
             s.size.reset();
             s.rgb.reset();
         },
         R"([["fontStyle","normal"]])", {"size", "colour"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ShownTextFormat s = same;
        DrawnTextStyle d = drawn;
        c.change(s, d);
        const TextStyleChanges got = text_style_changes(d, s);
        // Collected into an array, so the order of the writes is checked along with their values.
        Json writes = Json::array();
        for (const auto& [key, value] : got.writes) writes.push_back(Json::array({key, value}));
        EXPECT_EQ(dump_compact(writes), c.writes);
        EXPECT_EQ(got.mixed, c.mixed);
    }
}

// A line is a text element's format as one comparable string: id, font in quotes, size in
// hundredths of a point, three flags with bold first, and the colour. Elements without a text
// block give no line, and a text of blanks gives the id alone.
TEST(TextStyleLines, TheDrawnLinesOfTheTextElements) {
    // Without a text the spec has no text block at all, which is not the same as an empty text.
    auto spec = [](const char* id, std::optional<std::string> text, const char* font = "Arial", double size = 18) {
        ShapeSpec s;
        s.id = id;
        if (!text) return s;
        s.text.emplace().text = std::move(*text);
        s.text->font = font;
        s.text->size = size;
        s.text->bold = true;
        return s;
    };
    struct Case {
        const char* what;
        std::vector<std::string> ids;
        std::vector<ShapeSpec> specs;
        // Sizes are rounded to whole hundredths: 10.125 points are 1012.5 and become 1013, while
        // 10.124 points become 1012.
        std::vector<std::string> lines;
    } cases[] = {
        {"an 18-point bold Arial title in black", {"title"}, {spec("title", "Sales")},
         {R"(title:"Arial"|1800|true|false|false|0)"}},
        {"only the title has a text block", {"title", "subtitle"}, {spec("title", "Sales"), spec("subtitle", std::nullopt)},
         {R"(title:"Arial"|1800|true|false|false|0)"}},
        {"a title of three blanks", {"title"}, {spec("title", "   ")}, {"title:"}},
        {"a double quote in the font name", {"title"}, {spec("title", "x", "My \"Font\"")},
         {R"(title:"My \"Font\""|1800|true|false|false|0)"}},
        {"10.125 points round up", {"title"}, {spec("title", "x", "Arial", 10.125)}, {R"(title:"Arial"|1013|true|false|false|0)"}},
        {"10.124 points round down", {"title"}, {spec("title", "x", "Arial", 10.124)}, {R"(title:"Arial"|1012|true|false|false|0)"}},
        {"an id that matches no spec", {"footnote"}, {spec("title", "x")}, {}},
        {"the first spec of an id counts", {"title"}, {spec("title", std::nullopt), spec("title", "x")}, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(text_style_lines(c.ids, c.specs), c.lines) << c.what;
    // The shown side writes the same line, and the mark for a mixed value.
    ShownTextFormat shown{"Arial", 18, true, false, false, 0};
    // Both sides have to write the same characters for the same format, since equal lines are what
    // tells that nothing was changed.
    EXPECT_EQ(shown_format_signature("title", shown), R"(title:"Arial"|1800|true|false|false|0)");
    shown.font.reset();
    shown.bold.reset();
    // A mixed value is written as a bare ~, without quotes. A font name is always quoted, so a
    // font called ~ gives another line.
    EXPECT_EQ(shown_format_signature("title", shown), "title:~|1800|~|false|false|0");
    shown.font = "~";  // a font so named is not the mark
    EXPECT_NE(shown_format_signature("title", shown), "title:~|1800|~|false|false|0");
}

using StyleReading = NativeDeck;

// The simulated host is made to return raw numbers. For bold, -1 is true and 0 is false, and other
// values count as mixed; a colour must lie between 0 and 16777215, the largest 24-bit number.
TEST_F(StyleReading, OnlyTrueAndFalseAreOneFormAndOnlyTwentyFourBitsAColour) {
    auto shape = app->add_shape(*slide1, sim::ppt::msoTextBox, 0, 0, 100, 20);
    shape->text->runs[0].text = "Sales";
    struct Case {
        const char* member;
        std::int32_t value;
        std::optional<bool> bold;
        std::optional<std::int32_t> rgb;
    } cases[] = {
        {"Bold", -1, true, 0},
        {"Bold", 0, false, 0},
        {"Bold", -2, std::nullopt, 0},  // several formats in the text
        {"Bold", 1, std::nullopt, 0},
        {"RGB", 255, false, 255},
        {"RGB", 16777215, false, 16777215},
        {"RGB", 16777216, false, std::nullopt},
        {"RGB", -1, false, std::nullopt},
    };
    for (const Case& c : cases) {
        // Drops the fault of the case before, so that one property at a time gives a forced value.
        app->faults.clear();
        sim::ppt::FaultRule wrong;
        wrong.member = c.member;
        wrong.action = sim::ppt::FaultAction::wrong_result;
        wrong.result = platform::com::Variant(platform::com::make_i4(c.value));
        app->faults.push_back(wrong);
        auto read = read_shape_text_style(app->object_of(shape).get());
        // An unusable value leaves its own field empty and does not fail the read. Both fields are
        // checked in each case, so a bad colour must not disturb bold, nor the other way round.
        ASSERT_TRUE(read) << c.member << " " << c.value;
        EXPECT_EQ(read->format.bold, c.bold) << c.member << " " << c.value;
        EXPECT_EQ(read->format.rgb, c.rgb) << c.member << " " << c.value;
    }
}

}  // namespace
}  // namespace kg::addin::testing
