/*
 * Checks the small readers over the host's object model: the frame record of a chart group, and
 * the getters for ids, counts and single items of a collection. Both tests build shapes in the
 * simulated deck and read them back through dispatch objects. They also pin down how a failure
 * shows, as an empty result or as an error with its code, which callers depend on.
 */
#include <gtest/gtest.h>

#include "src-pptx-com-addin/src/tests/native_fixture.h"
#include "src-pptx-com-addin/src/native/om_helpers.h"

namespace kg::addin {
namespace {

class OmHelpers : public testing::NativeDeck {};

TEST_F(OmHelpers, FrameRecordInHundredthsAndNothingWithoutAFrame) {
    auto group = add_chart(slide1, "c1");
    auto obj = app->object_of(group);
    TextTargets targets = [](const std::string& ref) {
        EXPECT_EQ(ref, "pptcom:c1");
        return std::vector<std::string>{"bar-0-0", "title"};
    };
    // Item 0 of the group is the frame, so this is the first drawn item. The record lists texts in
    // the order of the targets, with an empty string for the title here.
    group->items[1]->text->runs[0].text = "12";
    auto r = read_chart_frame_record(obj.get(), targets);
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->texts, (std::vector<std::string>{"12", ""}));
    EXPECT_EQ(r->left, 10000);
    EXPECT_EQ(r->width, 40000);
    EXPECT_EQ(r->item_count, 2);
    EXPECT_EQ(r->frame_height, 30000);
    // The moves add up: 100.004 rounds to 10000 hundredths, and the further 0.002 makes 100.006,
    // which rounds to 10001.
    app->move_shape(*group, 0.004f, 0);
    EXPECT_EQ(read_chart_frame_record(obj.get())->left, 10000);
    app->move_shape(*group, 0.002f, 0);
    EXPECT_EQ(read_chart_frame_record(obj.get())->left, 10001);

    app->delete_shape(group->items[0]);  // the frame
    EXPECT_FALSE(read_chart_frame_record(obj.get()).has_value());
}

TEST_F(OmHelpers, SingleGettersSwallowOrPassFailures) {
    auto a = app->add_shape(*slide2, sim::ppt::msoAutoShape, 0, 0, 1, 1);
    auto b = app->add_shape(*slide2, sim::ppt::msoAutoShape, 0, 0, 1, 1);
    auto shapes = dispatch_get_object(app->object_of(slide2).get(), "Shapes");
    ASSERT_TRUE(shapes.ok());
    // The two shapes have ids 2 and 3, so an index and an id differ by one here: index 2 holds id
    // 3.
    EXPECT_EQ(*ids_of_collection(shapes->get()), (std::set<std::int32_t>{2, 3}));
    EXPECT_EQ(*id_at_index(shapes->get(), 2), 3);
    EXPECT_EQ(id_at_index(shapes->get(), 3).error().code, platform::com::E_INVALIDARG);
    EXPECT_TRUE(first_item(shapes->get()).has_value());
    // The item at index 1 has id 2, which is in the set; the unmatched 7 does no harm. Index 9 is
    // past the end and gives an empty result, where id_at_index passes on the error.
    EXPECT_TRUE(item_among_ids(shapes->get(), 1, {7, 2}).has_value());
    EXPECT_FALSE(item_among_ids(shapes->get(), 1, {3}).has_value());
    EXPECT_FALSE(item_among_ids(shapes->get(), 9, {2}).has_value());
    EXPECT_TRUE(shape_has_id(app->object_of(b).get(), 3));
    EXPECT_FALSE(shape_has_id(app->object_of(a).get(), 3));
    auto range = dispatch_call_object(shapes->get(), "Range", {});
    EXPECT_FALSE(single_shape_range(range->get()).has_value());  // two shapes are not one
    EXPECT_EQ(*collection_count(shapes->get()), 2.0);
    EXPECT_EQ(*slide_id_of(app->object_of(slide2).get()), 257.0);
}

}  // namespace
}  // namespace kg::addin
