// The kit's colour theme, built in and from a high-contrast scheme.
#include <gtest/gtest.h>

#include "src-pptx-com-addin/ui-model/toolbar/kit_theme.h"

namespace kg::addin::toolbar {
namespace {

TEST(KitTheme, BuiltInWithoutHighContrast) {
    const KitTheme t = overlay_colors_from_host(std::nullopt);
    EXPECT_TRUE(t.built_in);
    EXPECT_EQ(t, built_in_kit_theme());
    EXPECT_EQ(t.colors[0], KitColor::rgb(0xFFFFFF));
    EXPECT_EQ(t.colors[17], KitColor::rgb(0x4A90E2));
    EXPECT_EQ(t.colors[24], KitColor::rgb(0x6B7280, 0.45f));
    EXPECT_EQ(t.colors[34], KitColor::rgb(0x000000, 0.08f));
    // A channel is the byte divided by 255. The float comparison allows for rounding, which an
    // exact one would not.
    EXPECT_FLOAT_EQ(t.colors[1].r, 208.0f / 255.0f);
}

TEST(KitTheme, HighContrastSlotsFollowTheSchemeOpaque) {
    // The first and fourth scheme colours are both black, so two of the groups below expect the
    // same value.
    const KitTheme t = overlay_colors_from_host(HighContrastColors{0x000000, 0xFFFFFF, 0x1AEBFF, 0x000000, 0x3FF23F});
    EXPECT_FALSE(t.built_in);
    const struct {
        std::vector<int> slots;
        std::uint32_t rgb;
    } groups[] = {
        {{0, 4, 10, 21, 31}, 0x000000},
        {{1, 2, 3, 5, 13, 14, 15, 16, 24, 27, 28, 33, 34}, 0xFFFFFF},
        {{6, 7, 8, 17, 18, 25, 29}, 0x1AEBFF},
        {{9, 19, 26, 30}, 0x000000},
        {{11, 12, 20, 22, 23, 32}, 0x3FF23F},
    };
    std::size_t covered = 0;
    for (const auto& g : groups)
        for (int slot : g.slots) {
            // No alpha is given here, so slots 24 and 34, translucent in the built-in theme, must
            // come out opaque.
            EXPECT_EQ(t.colors[slot], KitColor::rgb(g.rgb)) << "slot " << slot;
            ++covered;
        }
    // The groups hold 5 + 13 + 7 + 4 + 6 = 35 slots, 0 to 34. A slot added to the theme has to
    // join a group, or this count fails.
    EXPECT_EQ(covered, kKitThemeSlots) << "every slot is in one group";
}

}  // namespace
}  // namespace kg::addin::toolbar
