/*
 * Checks how text styles, the list of text names and shape specs are read back from the simulated
 * application, and how one shape is duplicated into another. The first two tests start from a
 * chart group that the fixture takes apart and rebuilds with a title in it. The list comes from
 * the document in the group's tags and is cached per document text, while the duplication test
 * works on an ungrouped bar and then makes a property write fail.
 */
#include <gtest/gtest.h>

#include "src-pptx-com-addin/src/tests/native_fixture.h"
#include "src-pptx-com-addin/src/native/om_helpers.h"
#include "src-pptx-com-addin/src/native/text_styles.h"
#include "src-pptx-com-addin/src/render/prop_write.h"
#include "src-pptx-com-addin/src/render/update_shapes.h"

namespace kg::addin {
namespace {

class TextStyles : public testing::NativeDeck {
protected:
    // The first three shapes of the slide are grouped again with the title among them, so the
    // slide must hold nothing before the chart. The new group is given the old one's tags, since
    // the document is read from them.
    sim::ppt::ShapePtr chart_with_title() {
        auto g = add_chart(slide1, "c1", "1", R"({"id":"c1","title":{"text":"T"},"subtitle":{"visible":false},"multilines":[{"id":"n1"}]})");
        auto title = app->add_shape(*slide1, sim::ppt::msoTextBox, 100, 50, 200, 20);
        title->name = "title";
        title->text->runs = {sim::ppt::TextRun{"Sales", sim::ppt::FontFormat{"Arial", 14, true, false, false, false, {0x112233, 0}}}};
        app->user_ungroup(g);
        auto regrouped = app->group_shapes({slide1->shapes[0], slide1->shapes[1], slide1->shapes[2]}, "Korvagraph chart");
        regrouped->tags = g->tags;
        return regrouped;
    }
};

TEST_F(TextStyles, NamedItemStyleOrNothing) {
    auto g = chart_with_title();
    auto items = dispatch_get_object(app->object_of(g).get(), "GroupItems");
    ASSERT_TRUE(items.ok());
    auto style = read_named_item_text_style(items->get(), "title");
    ASSERT_TRUE(style.has_value());
    EXPECT_EQ(style->style, (ShapeTextStyle{"Sales", {"Arial", 14, true, false, false, 0x112233}}));
    // The document has a subtitle but hides it, so no item bears that name and the result is empty
    // rather than a default style.
    EXPECT_FALSE(read_named_item_text_style(items->get(), "subtitle").has_value());
}

TEST_F(TextStyles, GroupListIsKeptPerGroupAndDocument) {
    auto g = chart_with_title();
    auto obj = app->object_of(g);
    const std::vector<std::string> fixed = {"title",          "subtitle",        "footnote",        "axisTitle-left",
                                            "axisTitle-right", "axisTitle-bottom", "axisTitle-top"};
    std::vector<std::string> with_box = fixed;
    // The name is built from the multilines id, n1, and follows the fixed names; comparing vectors
    // makes the order count.
    with_box.push_back("textBox-n1");
    // Later counts are relative to this one, as lists cached earlier would upset a fixed number.
    const std::size_t before = cached_group_lists_for_tests();
    // The list holds every text the document can carry (a hidden subtitle too), read once.
    EXPECT_EQ(read_cached_group_list(obj.get()), with_box);
    EXPECT_EQ(read_cached_group_list(obj.get()), with_box);
    EXPECT_EQ(cached_group_lists_for_tests(), before + 1);
    // A new document text is a new record.
    g->tags.add("KGNATIVEDOC", R"({"footnote":{}})");
    EXPECT_EQ(read_cached_group_list(obj.get()), fixed);
    EXPECT_EQ(cached_group_lists_for_tests(), before + 2);
    auto record = read_chart_frame_record(obj.get());
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(record->group_list, fixed);
    auto plain = app->add_shape(*slide2, sim::ppt::msoAutoShape, 0, 0, 5, 5);
    EXPECT_TRUE(read_cached_group_list(app->object_of(plain).get()).empty());
}

TEST_F(TextStyles, DuplicatedElementShapeBecomesTheNewSpec) {
    auto g = add_chart(slide1, "c1");
    app->user_ungroup(g);
    auto bar = slide1->shapes[1];
    auto source = app->object_of(bar);
    auto source_spec = read_shape_spec(source.get());
    ASSERT_TRUE(source_spec.ok());
    ShapeSpec want = *source_spec;
    want.id = "bar-1-0";
    want.x += 60;
    want.fill_color.rgb = 0x00FF00;
    want.fill_color.theme = 0;
    auto copy = duplicate_element_shape(want, source.get(), *source_spec);
    ASSERT_TRUE(copy.ok()) << copy.error().message;
    auto back = read_shape_spec(copy->get());
    ASSERT_TRUE(back.ok());
    EXPECT_EQ(*back, want);
    EXPECT_EQ(slide1->shapes.back()->name, "bar-1-0");
    // A copy that cannot be finished is deleted again.
    sim::ppt::FaultRule f;
    f.member = "Name";
    f.object = "Shape";
    // A property put passes one argument and a get none, so reading the name still works and only
    // setting it fails.
    f.when = [](const platform::com::Args& a) { return a.size() == 1; };
    f.description = "injected";
    app->faults.push_back(f);
    const std::size_t count = slide1->shapes.size();
    auto failed = duplicate_element_shape(want, source.get(), *source_spec);
    ASSERT_FALSE(failed.ok());
    EXPECT_EQ(slide1->shapes.size(), count);
}

}  // namespace
}  // namespace kg::addin
