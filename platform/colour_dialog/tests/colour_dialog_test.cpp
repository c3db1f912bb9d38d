#include <gtest/gtest.h>

#include "platform/colour_dialog/colour_dialog.h"

namespace kg::platform {
namespace {

// What colour dialogs print, read as "#RRGGBB"; anything else is none.
TEST(ColourDialogAnswer, ReadsTheFormsDialogsPrint) {
    const std::vector<std::pair<std::string, std::optional<std::string>>> table = {
        {"rgb(255,128,0)\n", "#FF8000"},
        {" rgb( 1, 2 ,3 ) ", "#010203"},
        {"rgba(10,20,30,0.5)", "#0A141E"},
        {"#abcdef", "#ABCDEF"},
        {"#fa0", "#FFAA00"},
        {"#ffff80800000", "#FF8000"},
        {"rgb(256,0,0)", std::nullopt},
        {"rgb(1,2)", std::nullopt},
        {"rgb(1,2,3,4)", std::nullopt},
        {"rgba(1,2,3)", std::nullopt},
        {"rgb(-1,2,3)", std::nullopt},
        {"rgb(1.5,2,3)", std::nullopt},
        {"#abcd", std::nullopt},
        {"#ggg", std::nullopt},
        {"red", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [text, want] : table) EXPECT_EQ(colour_dialog_answer(text), want) << text;
}

TEST(ColourDialogAnswer, TheNeverShownDialogPicksNothing) {
    EXPECT_EQ(no_colour_dialog().pick("#FF0000"), std::nullopt);
}

}  // namespace
}  // namespace kg::platform

namespace kg::platform {
namespace {

class FixedDialog final : public ColourDialog {
public:
    std::string seen;
    std::optional<std::string> pick(const std::string& initial) override {
        seen = initial;
        return "#123456";
    }
};

// A dialog standing in takes the machine's picks.
TEST(ColourDialogStandIn, TakesTheMachinesPicks) {
    FixedDialog fixed;
    stand_in_machine_colour_dialog(&fixed);
    EXPECT_EQ(machine_colour_dialog().pick("#ABCDEF"), "#123456");
    EXPECT_EQ(fixed.seen, "#ABCDEF");
    stand_in_machine_colour_dialog(nullptr);
}

}  // namespace
}  // namespace kg::platform
