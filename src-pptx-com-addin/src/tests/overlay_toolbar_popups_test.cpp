// What the module toolbar hands its pop-ups: the title, the colour
// picker's sections and the case of a picked colour.
#include "src-pptx-com-addin/src/overlay/toolbar_popups.h"

#include <gtest/gtest.h>

#include "src-pptx-com-addin/ui-model/overlay/view/overlay_helpers.h"

namespace kg::addin {
namespace {

TEST(ToolbarPopups, TitleDropsTheTrailingMarksThenTheSpace) {
    const std::pair<const char*, const char*> cases[] = {
        {"Fill \u25BE", "Fill"},
        {"Size 3 \u25BE\u25BE", "Size 3"},
        {"Fill \u25BE ", "Fill \u25BE"},  // a mark before the space stays
        {"Manage Series", "Manage Series"},
        {"\u25BE", ""},
    };
    for (const auto& [label, title] : cases) EXPECT_EQ(toolbar_popup_title(label), title) << label;
}

TEST(ToolbarPopups, OrganizationColoursAreTheLegendsNormalisedAtMostSixteen) {
    Json colours = Json::array({"#f00", "rgb(0, 0, 255)", "not a colour", 7, "#FF0000"});
    for (int i = 0; i < 20; ++i) colours.push_back("#0000" + std::string(1, "0123456789ABCDEF"[i % 16]) + "0");
    const auto sections = toolbar_colour_sections(Json{{"legend", {{"colors", colours}}}}, {"#112233", "#112233"});
    ASSERT_EQ(sections.size(), 3u);
    const auto& organization = sections[0].swatches;
    ASSERT_EQ(organization.size(), 16u);
    EXPECT_EQ(organization[0], "#FF0000");
    EXPECT_EQ(organization[1], "#0000FF");
    EXPECT_EQ(organization[2], "#000000");  // the duplicate red and the invalid ones are gone
    EXPECT_FALSE(sections[0].show_when_empty);
    EXPECT_EQ(sections[1].swatches, std::vector<std::string>{"#112233"});
    EXPECT_TRUE(sections[1].show_when_empty);
    EXPECT_EQ(sections[2].swatches, overlay::swatch_palette_colors());
    EXPECT_TRUE(sections[2].banded);
    // A chart without legend colours: an empty "Organization", left out by the layout.
    EXPECT_TRUE(toolbar_colour_sections(Json::object(), {})[0].swatches.empty());
}

}  // namespace
}  // namespace kg::addin
