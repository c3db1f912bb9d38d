#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "base/test_files.h"
#include "platform/colour_dialog/colour_dialog.h"
#include "platform/colour_dialog/machine_dialog.h"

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

// The machine's own dialog: zenity's colour selection, found on the search
// path, started from the initial colour and read as it prints; without
// zenity the never-shown dialog.
TEST(ColourDialogMachine, RunsZenityFromThePathElseShowsNone) {
    const char* was = std::getenv("PATH");
    const std::string saved = was ? was : "";
    test_files::TempFolder bin("kg-colour-dialog");
    ::setenv("PATH", bin.string().c_str(), 1);
    EXPECT_EQ(&own_machine_colour_dialog(), &no_colour_dialog());
    EXPECT_EQ(own_machine_colour_dialog().pick("#ABCDEF"), std::nullopt);

    test_files::write_text(bin / "zenity", "#!/bin/sh\necho \"$@\" > \"$0.args\"\necho 'rgb(1,2,3)'\n");
    std::filesystem::permissions(bin / "zenity", std::filesystem::perms::owner_all);
    EXPECT_EQ(own_machine_colour_dialog().pick("#ABCDEF"), "#010203");
    EXPECT_EQ(test_files::slurp(bin / "zenity.args"), "--color-selection --color=#ABCDEF\n");
    // A start that is no colour is left out.
    EXPECT_EQ(own_machine_colour_dialog().pick("teal"), "#010203");
    EXPECT_EQ(test_files::slurp(bin / "zenity.args"), "--color-selection\n");
    if (was)
        ::setenv("PATH", saved.c_str(), 1);
    else
        ::unsetenv("PATH");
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
