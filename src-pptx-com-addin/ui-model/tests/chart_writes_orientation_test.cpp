// The axes after a written orientation: re-sided when they do not fit,
// left alone when they do, the orientation normalised either way.
#include <gtest/gtest.h>

#include "src-pptx-com-addin/ui-model/chart_writes/orientation.h"

namespace kg::addin {
namespace {

Json orientation_doc(const char* text) { return Json::parse(text); }

// Horizontal puts domain left, primaryRange at the bottom and secondaryRange on top; the unused
// axis takes the side left over, here the right. Label position, title rotation and title id
// follow the new side, so the title that arrives from the bottom must carry the left id.
TEST(OrientationAxes, HorizontalMovesEveryAxisToItsSideAndTheSpareFillsTheRest) {
    Json doc = orientation_doc(R"({"orientation": "horizontal", "axes": {
        "left": {"id": "primaryRange", "axisTitle": {"id": "multiline-left-title"}},
        "bottom": {"id": "domain", "labels": {"position": "bottom"}, "axisTitle": {"id": "multiline-bottom-title"}},
        "right": {"id": "secondaryRange"},
        "top": {"id": "unused", "axisTitle": {"id": "multiline-top-title"}}}})");
    apply_orientation_to_axes(doc);
    const Json& axes = doc["axes"];
    EXPECT_EQ(axes["left"]["id"], "domain");
    EXPECT_EQ(axes["left"]["labels"]["position"], "left");
    EXPECT_EQ(axes["left"]["axisTitle"]["rotation"], -90);
    EXPECT_EQ(axes["left"]["axisTitle"]["id"], "multiline-left-title");
    EXPECT_EQ(axes["bottom"]["id"], "primaryRange");
    EXPECT_EQ(axes["bottom"]["axisTitle"]["rotation"], 0);
    EXPECT_EQ(axes["top"]["id"], "secondaryRange");
    EXPECT_EQ(axes["right"]["id"], "unused");
    EXPECT_EQ(axes["right"]["position"], "right");
    EXPECT_EQ(axes["right"]["axisTitle"]["rotation"], 90);
}

TEST(OrientationAxes, OrientationIsNormalisedAndFittingAxesStay) {
    // Matching is case-sensitive: "Horizontal", a number and null all become "vertical". Domain at
    // the bottom and primaryRange on the left already fit that.
    for (const char* orientation : {R"("Horizontal")", "3", "null"}) {
        Json doc = orientation_doc((std::string(R"({"orientation": )") + orientation +
                      R"(, "axes": {"bottom": {"id": "domain"}, "left": {"id": "primaryRange"}, "top": 5}})")
                         .c_str());
        // Copied before the call, because the function edits the document in place. The stray 5 at
        // top must survive too.
        const Json axes = doc["axes"];
        apply_orientation_to_axes(doc);
        EXPECT_EQ(doc["orientation"], "vertical") << orientation;
        EXPECT_EQ(doc["axes"], axes);
    }
    // Axes that are not an object are kept as they are, yet the orientation is still added.
    Json no_axes = orientation_doc(R"({"axes": []})");
    apply_orientation_to_axes(no_axes);
    EXPECT_EQ(no_axes, orientation_doc(R"({"axes": [], "orientation": "vertical"})"));
}

TEST(OrientationAxes, EmptySidesGetTheHiddenFiller) {
    // Two axes for four sides: domain and primaryRange take left and bottom, so top and right are
    // filled with disabled placeholders whose title ids name their side.
    Json doc = orientation_doc(R"({"orientation": "horizontal", "axes": {"bottom": {"id": "domain"}, "left": {"id": "primaryRange"}}})");
    apply_orientation_to_axes(doc);
    EXPECT_EQ(doc["axes"]["top"]["id"], "unused");
    EXPECT_EQ(doc["axes"]["top"]["axisTitle"]["id"], "multiline-top-title");
    EXPECT_EQ(doc["axes"]["right"]["axisTitle"]["id"], "multiline-right-title");
    EXPECT_EQ(doc["axes"]["right"]["enabled"], false);
}

}  // namespace
}  // namespace kg::addin
