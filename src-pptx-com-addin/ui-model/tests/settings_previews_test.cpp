/*
 * Checks the id generator, whose state belongs to the caller, and the HTML previews of label
 * parts. The previews are compared as literal markup, so a change to a style, a color or the
 * escaping shows up here.
 */
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "src-pptx-com-addin/ui-model/settings/ids_and_previews.h"

namespace kg::addin {
namespace {

TEST(SettingsIds, RandomIdsFromTheCallersState) {
    // Two states with the same seed must yield the same id, so the function may depend on nothing
    // but the state passed in.
    std::uint64_t a = 42, b = 42;
    const std::string id = random_alnum_id(a, 10);
    EXPECT_EQ(id, random_alnum_id(b, 10));
    EXPECT_EQ(id.size(), 10u);
    for (char c : id) EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c))) << id;
    // Ten characters take ten steps of the generator.
    std::uint64_t stepped = 42;
    // Unsigned arithmetic wraps modulo 2^64, so the overflow in this step is well defined.
    for (int i = 0; i < 10; ++i) stepped = stepped * 6364136223846793005ULL + 1442695040888963407ULL;
    EXPECT_EQ(a, stepped);
    // The first call advanced the state, so the next id differs; with a fixed seed this can't fail
    // by chance.
    EXPECT_NE(random_alnum_id(a, 10), id);
    EXPECT_EQ(leading_digits("12ab"), "12");
    EXPECT_EQ(leading_digits("x12"), "");
}

TEST(SettingsPreviews, LabelPartPreviews) {
    const std::string html = label_parts_preview_html("label|absolute|percentage", "North", "1.2", "30%", Json::object());
    EXPECT_EQ(html,
              "<div style=\"font-size:11px; line-height:1.1; color:#444; font-weight:500;\">North</div>"
              "<div style=\"font-size:11px; line-height:1.1; color:#444; font-weight:400;\">1.2</div>"
              "<div style=\"font-size:11px; line-height:1.1; color:#666; font-weight:400;\">(30%)</div>");
    // The empty absolute part is left out, so the percentage stands alone and loses the
    // parentheses it has above.
    const std::string styled = label_parts_preview_html("percentage|absolute", "", "", "5%",
                                                        Json{{"fontColorPercentage", "#f00"}});
    EXPECT_EQ(styled, "<div style=\"font-size:11px; line-height:1.1; color:#f00; font-weight:400;\">5%</div>");
    EXPECT_NE(label_parts_preview_html("label", "", std::nullopt, std::nullopt, nullptr).find("&lt;text&gt;"),
              std::string::npos);
    // Nine characters are cut to the first two and last two around the dots; the option markup
    // below keeps three in front.
    EXPECT_NE(label_parts_preview_html("absolute", "", "1,234,567", std::nullopt, nullptr).find(">1,...67<"),
              std::string::npos);
    const std::string option = label_parts_option_html({"text", "absolute", "percentage"}, "", "1,234,567", "");
    EXPECT_NE(option.find("color:#444; font-weight:500;\">&lt;text&gt;<"), std::string::npos);
    EXPECT_NE(option.find("color:#444; font-weight:400;\">1,2...67<"), std::string::npos);
    EXPECT_NE(option.find("color:#666; font-weight:400;\">&lt;text&gt;<"), std::string::npos);
}

}  // namespace
}  // namespace kg::addin
