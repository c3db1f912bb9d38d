// The text-style buttons of a chart text: family list, size steps within
// 4 to 72 points, and the toggles and colour that write only for an axis's
// labels.
#include <gtest/gtest.h>

#include "src-pptx-com-addin/ui-model/tests/toolbar_item_fixture.h"
#include "src-pptx-com-addin/ui-model/tests/ui_model_fixture.h"
#include "src-pptx-com-addin/ui-model/toolbar/text_style_control.h"

namespace kg::addin::toolbar {
namespace {

using testing::J;
using testing::written;


// Checks the sections that text_style_control builds from a config, an optional target path and a
// document. section_of parses the JSON literals and wraps the config in a wysiwyg item; the target
// is the dotted path to which a property such as fontSize is appended. The first test fixes the
// order of the eight items and the size steps, and the second covers the family and colour lists
// and the toggles. For axis labels the bold state and the colour are read from the document, not
// from the config.
ItemSection section_of(const char* config, std::optional<std::string> target, const char* document = "{}") {
    return text_style_control(Json{{"type", "wysiwyg"}, {"config", J(config)}}, target, J(document));
}

TEST(TextStyleControl, ItemsInOrderAndSizeSteps) {
    struct Case {
        const char* config;
        Json down, readout, up;
    };
    // Null means no step that way. From 4.5 a step down would reach 3.5, below the minimum of 4,
    // while up gives 5.5. With no size in the config, steps start from 14.
    const Case cases[] = {
        {R"({"fontSize": 72})", 71, "72 pt", nullptr},
        {R"({"fontSize": 4.5})", nullptr, "4.5 pt", 5.5},
        {R"({})", 13, "14 pt", 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.config);
        const ItemSection s = section_of(c.config, "title");
        EXPECT_EQ(s.label, "Text");
        ASSERT_EQ(s.items.size(), 8u);
        // Both tests address items by these positions, so a new or moved button shifts the indices
        // used below.
        const char* ids[] = {"wysiwyg.fontFamily", "wysiwyg.fontSize.down", "wysiwyg.fontSize.value",
                             "wysiwyg.fontSize.up", "wysiwyg.bold", "wysiwyg.italic", "wysiwyg.underline",
                             "wysiwyg.fontColor"};
        for (std::size_t i = 0; i < 8; ++i) EXPECT_EQ(s.items[i].id, ids[i]);
        EXPECT_EQ(written(s.items[1]), c.down);
        EXPECT_EQ(s.items[2].label, c.readout);
        EXPECT_EQ(s.items[2].action.form, ItemActionForm::Apply);
        EXPECT_EQ(written(s.items[3]), c.up);
        if (!c.up.is_null()) {
            EXPECT_EQ(std::get<FixedValue>(s.items[3].value).path, "title.fontSize");
        }
        // A title's toggles and colour are left to the action step.
        for (std::size_t i = 4; i < 8; ++i) EXPECT_TRUE(std::holds_alternative<EmptyValue>(s.items[i].value)) << i;
        EXPECT_EQ(s.items[4].action.form, ItemActionForm::TextStyle);
    }
    // Without a target nothing but the read-out is offered a value.
    for (const ToolbarItem& item : section_of("{}", std::nullopt).items)
        EXPECT_TRUE(std::holds_alternative<EmptyValue>(item.value)) << item.id;
}

TEST(TextStyleControl, FamiliesTogglesAndColours) {
    // Names are compared exactly: "arial" is not "Arial". A family that is not offered goes in
    // front of the eight, which makes nine options, moves Arial to index 1 and leaves the current
    // one at 0.
    for (const char* family : {"Garamond", "arial"}) {
        const ItemSection s = section_of((std::string(R"({"fontFamily": ")") + family + "\"}").c_str(), "subtitle");
        const auto& list = std::get<ListValue>(s.items[0].value);
        ASSERT_EQ(list.options.size(), 9u);
        EXPECT_EQ(list.options[0].value, family);
        EXPECT_EQ(list.options[1].label, "Arial");
        EXPECT_EQ(list.current, 0u);
        EXPECT_EQ(list.path, "subtitle.fontFamily");
        EXPECT_EQ(s.items[0].label, std::string(family) + " ▾");
    }
    // Tahoma is offered already, so nothing is put in front and it is found at its own index.
    EXPECT_EQ(std::get<ListValue>(section_of(R"({"fontFamily": "Tahoma"})", "title").items[0].value).current, 5u);

    // A weight of "700", given as a string, counts as bold, so the button is active and writes
    // "normal".
    const ItemSection bold = section_of("{}", "axes.left.labels", R"({"axes": {"left": {"labels": {"fontWeight": "700"}}}})");
    EXPECT_TRUE(bold.items[4].active);
    EXPECT_EQ(written(bold.items[4]), "normal");
    EXPECT_EQ(std::get<FixedValue>(bold.items[4].value).path, "axes.left.labels.fontWeight");
    const ItemSection plain = section_of("{}", "axes.left.labels");
    EXPECT_FALSE(plain.items[4].active);
    EXPECT_EQ(written(plain.items[4]), "bold");
    EXPECT_EQ(written(plain.items[6]), "underline");

    // The list is copied because the section is a temporary that is gone after this statement; a
    // reference would dangle.
    const auto navy = std::get<ListValue>(
        section_of("{}", "axes.left.labels", R"({"axes": {"left": {"labels": {"fontColor": "#1F3864"}}}})").items[7].value);
    EXPECT_EQ(navy.options.size(), 4u);
    EXPECT_EQ(navy.current, 3u);
    EXPECT_EQ(navy.path, "axes.left.labels.fontColor");
    // Unlike a family, a colour that is not offered goes to the end: four options become five, and
    // the current index is 4.
    const auto other = std::get<ListValue>(
        section_of("{}", "axes.left.labels", R"({"axes": {"left": {"labels": {"fontColor": "#ff8800"}}}})").items[7].value);
    ASSERT_EQ(other.options.size(), 5u);
    EXPECT_EQ(other.current, 4u);
    EXPECT_EQ(other.options[4].value, "#ff8800");
}

}  // namespace
}  // namespace kg::addin::toolbar
