// Colour texts: the canonical form and the float channels, from the worked
// examples of the rules.
#include <gtest/gtest.h>

#include "src-pptx-com-addin/ui-model/popups/color_text.h"

namespace kg::addin::popups {
namespace {

TEST(PopupsColorText, CanonicalTexts) {
    struct Case {
        const char* text;
        std::optional<std::string> colour;
    };
    // Channels are rounded and held within 0 to 255: 300 gives FF, -5 gives 00, 12.5 gives 0D and
    // 2.49 gives 02, while nan counts as 0. Anything after the third channel is ignored, but a bad
    // one among the first three rejects the text. Colour names are not resolved.
    const Case cases[] = {
        {"#4a90e2", "#4A90E2"},
        {"  #fa0 ", "#FFAA00"},
        {"#abc", "#AABBCC"},
        {"rgb(74, 144, 226)", "#4A90E2"},
        {"rgba(255,0,0,0.5)", "#FF0000"},
        {"rgb(300,-5,12.5)", "#FF000D"},
        {"rgb( 1.5 , 2.49 , 255.5 )", "#0202FF"},
        {"rgb(nan,0,0)", "#000000"},
        {"rgb(1,2,3,x)", "#010203"},
        {"rgb(1,x,2,3)", std::nullopt},
        {"rgb(1,x,2)", std::nullopt},
        {"rgb()", std::nullopt},
        {"rgb(1,2,3", std::nullopt},
        {"red", std::nullopt},
        {"black", std::nullopt},
        {"transparent", std::nullopt},
        {"#12345", std::nullopt},
        {"#ghijkl", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(normalize_color_text(c.text), c.colour) << c.text;
    EXPECT_EQ(normalize_color_text("#AbCdEf"), normalize_color_text("#aBcDeF"));
}

// Outer spaces and repeated hash signs are dropped, and alpha is always 1. Exactly six digits are
// needed, so "#abc", which the canonical form expands, is refused here.
TEST(PopupsColorText, FloatChannels) {
    EXPECT_EQ(hex_color_to_rgba(" ##FF0080 "), (std::array<float, 4>{1.0f, 0.0f, 128.0f / 255.0f, 1.0f}));
    EXPECT_EQ(hex_color_to_rgba("00ff00"), (std::array<float, 4>{0.0f, 1.0f, 0.0f, 1.0f}));
    EXPECT_EQ(hex_color_to_rgba("#abc"), std::nullopt);
    EXPECT_EQ(hex_color_to_rgba("#aabbccdd"), std::nullopt);
}

}  // namespace
}  // namespace kg::addin::popups
