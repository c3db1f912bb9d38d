/*
 * Checks how a chart is kept in the three tags of its group: the format marker, the id and the
 * document text. Markers are sorted into format classes, tags are written and read back on a
 * simulated deck, and two size limits are tried at their edges, one for storing and a lower one
 * for edits. Further tests cover a write that fails halfway and the rule by which a shape counts
 * as a chart. The last ones parse stored texts, including damaged ones and more texts than a
 * thread keeps parsed.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "src-pptx-com-addin/src/tests/native_fixture.h"
#include "src-pptx-com-addin/src/native/chart_ref.h"
#include "src-pptx-com-addin/src/native/native_tags.h"

namespace kg::addin {
namespace {

class Storage : public testing::NativeDeck {};

TEST(NativeFormat, MarkerClasses) {
    // A marker is read as an unsigned 32-bit number, with blanks, a plus sign and leading zeros
    // allowed. 4294967295 is the largest that fits and counts as newer; one more no longer fits
    // and is unreadable, as are 0, negative numbers and fractions.
    const std::pair<const char*, FormatClass> cases[] = {
        {"1", FormatClass::editable},    {" 1 ", FormatClass::editable},   {"+1", FormatClass::editable},
        {"01", FormatClass::editable},   {"", FormatClass::not_native},    {"  ", FormatClass::not_native},
        {"2", FormatClass::newer},       {"4294967295", FormatClass::newer}, {"0", FormatClass::unreadable},
        {"-1", FormatClass::unreadable}, {"1.0", FormatClass::unreadable}, {"x", FormatClass::unreadable},
        {"4294967296", FormatClass::unreadable},
    };
    for (const auto& [marker, expected] : cases)
        EXPECT_EQ(format_class_name(classify_format(marker)), format_class_name(expected)) << marker;
}

TEST_F(Storage, ReadsTheThreeTagsAndEmptyOnesFromOrdinaryShapes) {
    auto group = add_chart(slide1, "c1");
    auto tags = read_native_tags(app->object_of(group).get());
    ASSERT_TRUE(tags.ok());
    EXPECT_EQ(*tags, (NativeTags{"1", "c1", R"({"chartType":"stackedBar","id":"x"})"}));
    auto picture = app->add_shape(*slide2, sim::ppt::msoTextBox, 0, 0, 10, 10);
    // A shape without these tags gives three empty strings, not an error.
    EXPECT_EQ(*read_native_tags(app->object_of(picture).get()), NativeTags{});
}

TEST_F(Storage, WritesTagsUpToTheSizeLimitOnly) {
    auto group = add_chart(slide1, "c1");
    auto obj = app->object_of(group);
    // The text is all blanks, which is not JSON: writing looks at the size and does not parse.
    std::string doc(kMaxStoredDocumentBytes, ' ');
    ASSERT_TRUE(write_native_tags({"1", "c2", doc}, obj.get()).ok());
    EXPECT_EQ(group->tags.get("KGNATIVEID"), "c2");
    EXPECT_EQ(group->tags.get("KGNATIVEDOC").size(), 4194304u);

    auto before = app->dump();
    // The size is checked before the first tag is written. Otherwise the id would already be c3
    // beside a document that was refused.
    auto refused = write_native_tags({"1", "c3", doc + " "}, obj.get());
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error(), (ComError{platform::com::E_FAIL, "the chart document is 4194305 bytes; the limit is 4194304"}));
    EXPECT_EQ(write_native_document(obj.get(), doc + " ").error(), refused.error());
    EXPECT_EQ(app->dump(), before);  // no tag was touched
    EXPECT_EQ(powerpoint_error(refused.error()).code, "powerpoint");
}

// An edit grows a document up to what automation takes back (1 MiB); one
// stored past it already (by an earlier version) is edited on.
TEST(NativeFormat, AnEditGrowsADocumentUpToWhatAutomationTakes) {
    // Worked at the edge: a stored text of 1048576 bytes may not grow by one, while one of 1048577
    // is already past the limit and may go on to 1048585.
    const std::size_t limit = kMaxDocumentBytes;
    const struct {
        std::size_t stored, edited;
        bool fits;
    } cases[] = {
        {100, limit, true},         {100, limit + 1, false},          {limit, limit + 1, false},
        {limit + 1, limit + 9, true}, {2 * limit, 2 * limit - 5, true}, {2 * limit, 2 * limit + 1, true},
    };
    for (const auto& c : cases) {
        const auto fits = check_edited_document_size(c.stored, std::string(c.edited, 'x'));
        EXPECT_EQ(fits.ok(), c.fits) << c.stored << " -> " << c.edited;
        if (!fits.ok()) {
            EXPECT_EQ(fits.error().code, "invalid_value");
            EXPECT_EQ(fits.error().message, "the edit would make the chart document " + std::to_string(c.edited) +
                                                " bytes; an edit keeps it within 1048576 bytes");
        }
    }
}

TEST_F(Storage, APartialWriteKeepsTheTagsWrittenBeforeIt) {
    auto group = add_chart(slide1, "old");
    sim::ppt::FaultRule f;
    f.member = "Add";
    f.object = "Tags";
    // Fails the document tag alone, so the writes that come before it go through.
    f.when = [](const platform::com::Args& a) { return a.text(0) == "KGNATIVEDOC"; };
    f.description = "The tag is locked.";
    app->faults.push_back(std::move(f));
    auto r = write_native_tags({"1", "new", "{}"}, app->object_of(group).get());
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().message, "Add: Tags.Add : The tag is locked.");
    // Nothing is rolled back: the id is already the new one while the document is still the old
    // one. The document is written after the id, and a caller that gets this error has to reckon
    // with such a mix.
    EXPECT_EQ(group->tags.get("KGNATIVEID"), "new");
    EXPECT_EQ(group->tags.get("KGNATIVEDOC"), R"({"chartType":"stackedBar","id":"x"})");
}

// A shape counts as a chart when both marker and id are non-empty. The marker need not be readable
// ("abc" will do), and the id goes into the reference as it is, slash included.
TEST_F(Storage, RecognisesChartsByMarkerAndId) {
    struct Case {
        const char* marker;
        const char* id;
        std::optional<std::string> ref;
    };
    const Case cases[] = {{"1", "A", "pptcom:A"}, {"abc", "A", "pptcom:A"}, {"7", "a/b", "pptcom:a/b"},
                          {"abc", "", std::nullopt}, {"", "A", std::nullopt}};
    for (const auto& c : cases) {
        auto group = add_chart(slide2, c.id, c.marker);
        EXPECT_EQ(native_chart_id_of_shape(app->object_of(group).get()), c.ref) << c.marker << " " << c.id;
    }
}

TEST(StoredDocument, DamagedTextsAreReportedNotThrown) {
    EXPECT_TRUE(parse_stored_document(R"({"a":[1,2]} )").ok());
    // The hundred nested brackets are well-formed JSON but are refused for their depth, and the
    // last text is not valid UTF-8.
    const std::string bad[] = {"", "{", "{} x", std::string(100, '[') + std::string(100, ']'), "\xff"};
    for (const auto& text : bad) {
        auto r = parse_stored_document(text);
        ASSERT_FALSE(r.ok()) << text;
        EXPECT_EQ(r.error().code, "damaged_document");
        EXPECT_EQ(r.error().message.rfind("the chart's stored document is not JSON: ", 0), 0u);
    }
    // Keys come out sorted and without blanks, so equal documents give equal texts whatever order
    // they were built in.
    EXPECT_EQ(document_to_json_text(Json::parse(R"({"b": 1, "a": [1, 2.5]})")), R"({"a":[1,2.5],"b":1})");
}

// The parses a thread keeps are handed out as copies, and a text read
// again, kept or evicted, gives its own parse: more texts than are kept (of
// one length, alike but for their number) read in turns, in and out of
// order.
TEST(StoredDocument, KeptParsesAreCopiesOfEachTextsOwn) {
    auto doc = parse_stored_document(R"({"kept":[1,2]})");
    ASSERT_TRUE(doc.ok());
    (*doc)["kept"].push_back(3);
    // The 3 pushed onto the first copy must not show up here.
    EXPECT_EQ(parse_stored_document(R"({"kept":[1,2]})").value(), Json::parse(R"({"kept":[1,2]})"));

    // The texts have equal length and differ only in five digits near the end, so a kept parse
    // found by length or by its beginning would return the wrong number.
    const auto text_of = [](int i) {
        char number[16];
        std::snprintf(number, sizeof number, "%05d", i);
        return R"({"pad":")" + std::string(6000, 'x') + R"(","n":")" + number + R"("})";
    };
    for (const int count : {20, 300})
        for (int turn = 0; turn < 2; ++turn)
            for (int k = 0; k < count; ++k) {
                // The second turn goes in steps of 7, which shares no factor with 20 or 300, so
                // each text is still read once: for 20 the order is 0, 7, 14, 1, 8 and so on.
                const int i = turn == 0 ? k : (k * 7) % count;
                auto parsed = parse_stored_document(text_of(i));
                ASSERT_TRUE(parsed.ok());
                char number[16];
                std::snprintf(number, sizeof number, "%05d", i);
                ASSERT_EQ((*parsed)["n"], number) << count << " " << turn << " " << k;
            }
}

}  // namespace
}  // namespace kg::addin
