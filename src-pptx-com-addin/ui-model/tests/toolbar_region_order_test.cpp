// One shaded region's section (opacity steps, border width within 0 to 6
// px, dash style, label) and a bar-Mekko's bar order.
#include <gtest/gtest.h>

#include "src-pptx-com-addin/ui-model/tests/toolbar_item_fixture.h"
#include "src-pptx-com-addin/ui-model/tests/ui_model_fixture.h"
#include "src-pptx-com-addin/ui-model/toolbar/region_order_controls.h"

namespace kg::addin::toolbar {
namespace {

using testing::J;
using testing::written;

// Builds the section for a region whose identity ends in r1, the part that reappears in the items'
// annotation path. The context points at the local document, so it is valid only during this call;
// the section returned outlives both.
ItemSection region_of(Json config) {
    config["identity"] = "shaded-region-r1";
    const Json document = Json::object();
    ToolbarViewContext context;
    context.document = &document;
    context.swatch_colors = {"#000000", "#ff0000"};
    return shaded_region_control(Json{{"type", "shadedRegion"}, {"config", std::move(config)}}, context);
}

TEST(ShadedRegionControl, ItemsOpacityAndBorderSteps) {
    // The order of the items is part of the check, since the tests below pick them by index.
    const ItemSection s = region_of(J(R"({"color": "#FF0000"})"));
    EXPECT_EQ(s.label, "Shaded region");
    const char* ids[] = {"shadedRegion.fillColor",       "shadedRegion.opacity",         "shadedRegion.borderColor",
                         "shadedRegion.borderWidth.down", "shadedRegion.borderWidth.value", "shadedRegion.borderWidth.up",
                         "shadedRegion.borderStyle",     "shadedRegion.labelText",       "shadedRegion.labelVisible"};
    ASSERT_EQ(s.items.size(), 9u);
    for (std::size_t i = 0; i < 9; ++i) {
        EXPECT_EQ(s.items[i].id, ids[i]);
        EXPECT_EQ(s.items[i].action.form, ItemActionForm::ShadedRegion);
        EXPECT_EQ(s.items[i].action.text, "annotations.shadedRegions.r1");
    }
    // The swatch is found regardless of letter case: #FF0000 matches #ff0000 at index 1.
    EXPECT_EQ(std::get<ListValue>(s.items[0].value).current, 1u);
    EXPECT_EQ(std::get<ListValue>(s.items[0].value).path, "fill.color");

    struct Opacity {
        Json value;
        const char* label;
        std::size_t current;
    };
    // The label shows the stored opacity while the mark sits on one of the twenty 5% steps: 12%
    // marks 10% (index 1) and 7% marks 5% (index 0). A value past the range, 150%, marks the last
    // step, and null counts as 15%.
    for (const Opacity& o : {Opacity{0.15, "Opacity 15% ▾", 2}, Opacity{0.12, "Opacity 12% ▾", 1}, Opacity{0.07, "Opacity 7% ▾", 0},
                             Opacity{1.5, "Opacity 150% ▾", 19}, Opacity{nullptr, "Opacity 15% ▾", 2}}) {
        const ToolbarItem item = region_of(Json{{"opacity", o.value}}).items[1];
        EXPECT_EQ(item.label, o.label);
        const auto& list = std::get<ListValue>(item.value);
        EXPECT_EQ(list.current, o.current);
        ASSERT_EQ(list.options.size(), 20u);
        // Index n holds the fraction 5 * (n + 1) / 100, so index 2 is 0.15.
        EXPECT_EQ(list.options[o.current].value, 5.0 * double(o.current + 1) / 100) << o.label;
    }

    struct Width {
        Json width;
        Json down, readout, up;
    };
    // The buttons step by 0.5 within 0 to 6. A null width counts as 0, so only up writes, giving
    // 0.5; at 6 only down writes, giving 5.5. A button at its limit has nothing to write, which
    // reads as null here.
    for (const Width& w : {Width{nullptr, nullptr, "0 px", 0.5}, Width{6, 5.5, "6 px", nullptr}, Width{2.5, 2, "2.5 px", 3}}) {
        const ItemSection r = region_of(Json{{"borderWidth", w.width}});
        EXPECT_EQ(written(r.items[3]), w.down);
        EXPECT_EQ(r.items[4].label, w.readout);
        EXPECT_EQ(written(r.items[5]), w.up);
    }
    EXPECT_EQ(region_of(J(R"({"borderDash": "2,2"})")).items[6].label, "Dotted ▾");
    // A dash pattern outside the list marks no option, and the label falls back to the generic
    // "Style".
    EXPECT_EQ(std::get<ListValue>(region_of(J(R"({"borderDash": "4,4"})")).items[6].value).current, std::nullopt);
    EXPECT_EQ(region_of(J(R"({"borderDash": "4,4"})")).items[6].label, "Style ▾");
}

TEST(ShadedRegionControl, LabelTextAndVisibility) {
    // An empty label text shows an example as the item's label, but the editable text stays empty,
    // so the example is never taken for the region's own text.
    const ItemSection blank = region_of(J(R"({"labelText": ""})"));
    EXPECT_EQ(blank.items[7].label, "e.g. Forecast");
    EXPECT_EQ(std::get<TextValue>(blank.items[7].value).text, "");
    EXPECT_FALSE(blank.items[8].active);
    // The toggle writes the opposite of the current state; a missing flag counts as hidden, so the
    // first click writes true.
    EXPECT_EQ(written(blank.items[8]), true);
    const ItemSection named = region_of(J(R"({"labelText": "Q3", "labelVisible": true})"));
    EXPECT_EQ(named.items[7].label, "Q3");
    EXPECT_EQ(std::get<TextValue>(named.items[7].value).path, "label.text");
    EXPECT_TRUE(named.items[8].active);
    EXPECT_EQ(written(named.items[8]), false);

    const Json document = Json::object();
    ToolbarViewContext context;
    context.document = &document;
    // An identity that does not name a shaded region gives a section without items.
    EXPECT_TRUE(shaded_region_control(J(R"({"config": {"identity": "level-line-1"}})"), context).items.empty());
}

TEST(BarOrderControl, CurrentOrderOrItsOwnText) {
    struct Case {
        Json config;
        const char* label;
        std::optional<std::size_t> current;
    };
    // A missing order counts as the first option. An order outside the list, such as byName, is
    // shown by its own text with no option marked.
    const Case cases[] = {{Json::object(), "Value descending ▾", 0},
                          {J(R"({"currentValue": "widthAsc"})"), "Band width ascending ▾", 3},
                          {J(R"({"currentValue": "byName"})"), "byName ▾", std::nullopt}};
    for (const Case& c : cases) {
        const ItemSection s = bar_order_control(Json{{"type", "barMekkoOrder"}, {"config", c.config}});
        EXPECT_EQ(s.label, "Bar Order");
        ASSERT_EQ(s.items.size(), 1u);
        EXPECT_EQ(s.items[0].id, "barMekkoOrder.sort");
        EXPECT_EQ(s.items[0].label, c.label);
        const auto& list = std::get<ListValue>(s.items[0].value);
        EXPECT_EQ(list.current, c.current);
        EXPECT_EQ(list.path, "barMekko.sort");
        EXPECT_EQ(list.options[4].value, "dataOrder");
    }
}

}  // namespace
}  // namespace kg::addin::toolbar
