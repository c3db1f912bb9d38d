/*
 * Checks the readers that turn a JSON list of steps into typed values, and the walks that read a
 * span of a COM collection by index. The reader tests work on literal JSON alone and expect either
 * the whole list or one error for the whole list. The walk test goes down from the application
 * object through presentation and slide to a Shapes collection, and compares what the walks return
 * for the same span.
 */
#include <gtest/gtest.h>

#include "platform/com/variant.h"
#include "src-pptx-com-addin/src/native/list_steps.h"
#include "src-pptx-com-addin/src/tests/native_fixture.h"

namespace kg::addin {
namespace {

TEST(ListSteps, WriteItems) {
    // An explicit null counts as a value to write; a step with no value key at all is refused, as
    // the first bad row below shows.
    auto ok = read_write_items(Json::parse(R"([{"path": "title.text", "value": "a"}, {"path": "x", "value": null}])"));
    ASSERT_TRUE(ok);
    ASSERT_EQ(ok->size(), 2u);
    EXPECT_TRUE((*ok)[1].value.is_null());
    // One bad item refuses the whole list: the last row has a valid write ahead of the 7 and still
    // gives only the error.
    for (const char* bad : {R"([{"path": "x"}])", R"([{"path": "", "value": 1}])", R"([{"path": 3, "value": 1}])",
                            R"([{"path": "a", "value": 1}, 7])"}) {
        auto r = read_write_items(Json::parse(bad));
        ASSERT_FALSE(r) << bad;
        EXPECT_EQ(r.error().code, "invalid_args");
        EXPECT_EQ(r.error().message, "every write has a path and a value");
    }
}

TEST(ListSteps, RunTextsTakeTheHostsBreaks) {
    auto ok = read_run_texts(Json::parse(R"([{"text": "a\r\nb\nc\rd"}, {"text": ""}])"));
    ASSERT_TRUE(ok);
    // The pair \r\n becomes a single \r, so a\r\nb does not turn into two breaks; a lone \n
    // becomes \r and a lone \r stays.
    EXPECT_EQ((*ok)[0], "a\rb\rc\rd");
    auto bad = read_run_texts(Json::parse(R"([{"text": "a"}, {"font": "x"}])"));
    ASSERT_FALSE(bad);
    EXPECT_EQ(bad.error().message, "every run has text");
}

TEST(ListSteps, ShapeIds) {
    const char* message = "every shape id is a positive whole number";
    // The second id is the largest 64-bit signed integer. One more is refused below rather than
    // wrapped, and 3.0 and 3e0 are refused although their value is whole.
    auto ok = read_shape_id_items(Json::parse("[7, 9223372036854775807]"), message);
    ASSERT_TRUE(ok);
    EXPECT_EQ(*ok, (std::vector<std::int64_t>{7, 9223372036854775807}));
    for (const char* bad : {"[0]", "[-4]", "[2.5]", "[3.0]", "[3e0]", "[\"7\"]", "[9223372036854775808]"}) {
        auto r = read_shape_id_items(Json::parse(bad), message);
        ASSERT_FALSE(r) << bad;
        EXPECT_EQ(r.error().message, message);
    }
}

class CollectionWalks : public testing::NativeDeck {};

TEST_F(CollectionWalks, ShapeIdsNamesAndSlidesStopAtTheFirstFailure) {
    add_chart(slide1, "c1");
    app->add_shape(*slide1, sim::ppt::msoAutoShape, 10, 10, 20, 20)->name = "box";
    auto presentations = dispatch_get_object(app_obj.get(), "Presentations");
    ASSERT_TRUE(presentations);
    auto presentation = dispatch_call_object(presentations->get(), "Item", {platform::com::make_i4(1)});
    ASSERT_TRUE(presentation);
    auto slides = dispatch_get_object(presentation->get(), "Slides");
    ASSERT_TRUE(slides);
    auto slide = dispatch_call_object(slides->get(), "Item", {platform::com::make_i4(1)});
    ASSERT_TRUE(slide);
    auto shapes = dispatch_get_object(slide->get(), "Shapes");
    ASSERT_TRUE(shapes);
    auto ids = walk_shape_ids(shapes->get(), 1, 2);
    ASSERT_TRUE(ids);
    EXPECT_EQ(ids->size(), 2u);
    auto names = walk_names(shapes->get(), 1, 2);
    ASSERT_TRUE(names);
    EXPECT_EQ((*names)[0], "Korvagraph chart");
    EXPECT_EQ((*names)[1], "box");
    auto pairs = walk_shapes_with_slide(shapes->get(), 1, 2);
    ASSERT_TRUE(pairs);
    EXPECT_EQ((*pairs)[0].second, (*ids)[0]);
    // The slide holds two shapes, so index 3 fails and the two ids before it are not handed back
    // as a partial list.
    auto past = walk_shape_ids(shapes->get(), 1, 3);
    ASSERT_FALSE(past);
    EXPECT_EQ(past.error().code, "powerpoint");
    // Indexes start at 1 and both ends are included, so 2 to 2 is one item.
    auto items = walk_items(shapes->get(), 2, 2);
    ASSERT_TRUE(items);
    EXPECT_EQ(items->size(), 1u);
}

}  // namespace
}  // namespace kg::addin
