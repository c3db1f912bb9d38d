// A switched-off axis: the missing axis line and the show-axis command.
#include <gtest/gtest.h>

#include "src-pptx-com-addin/ui-model/overlay/hidden_axis.h"

namespace kg::addin::overlay {
namespace {

TEST(HiddenAxis, TheAxisLineDecides) {
    OverlayElement line;
    line.id = "axisLine-left";
    EXPECT_FALSE(axis_line_missing({line}, "left"));
    EXPECT_TRUE(axis_line_missing({line}, "bottom"));
    EXPECT_TRUE(axis_line_missing({}, "left"));
}

TEST(HiddenAxis, ShowAxisCommand) {
    struct Case {
        Json axis;
        std::vector<std::string> paths;  // the writes, in order; empty: no command
    } cases[] = {
        {{{"visible", false}, {"enabled", false}}, {"axes.left.visible", "axes.left.enabled"}},
        {{{"visible", true}}, {}},
        {{{"visible", "yes"}}, {"axes.left.visible"}},
        {Json::object(), {"axes.left.visible"}},
        {{{"visible", true}, {"enabled", false}}, {"axes.left.enabled"}},
        {5, {}},
    };
    for (const Case& c : cases) {
        Json doc{{"axes", {{"left", c.axis}}}};
        const auto command = axis_visibility_command(doc, "left");
        ASSERT_EQ(command.has_value(), !c.paths.empty()) << c.axis;
        if (!command) continue;
        std::vector<std::string> paths;
        for (const DocumentWrite& w : command->writes) paths.push_back(w.path);
        EXPECT_EQ(paths, c.paths) << c.axis;
        apply_edit_command(doc, *command);
        EXPECT_EQ(doc["axes"]["left"]["visible"], Json(true));
    }
    EXPECT_FALSE(axis_visibility_command(Json{{"axes", {{"left", Json::object()}}}}, "right"));
    EXPECT_FALSE(axis_visibility_command(Json::object(), "left"));
}

}  // namespace
}  // namespace kg::addin::overlay
