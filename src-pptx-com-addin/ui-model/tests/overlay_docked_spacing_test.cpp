// The docked elements' spacing vocabulary: target names and paths, the
// spacing property paths, the one spacing write with its checks and
// rounding, the reset of every explicit spacing and the legend's spacing
// when it is docked elsewhere.
#include <gtest/gtest.h>

#include <cmath>

#include "src-pptx-com-addin/engine/document/default_documents.h"
#include "src-pptx-com-addin/ui-model/overlay/targets/docked_spacing.h"
#include "src-pptx-com-addin/ui-model/overlay/writes/guarded_writes.h"
#include "src-pptx-com-addin/ui-model/overlay/drags/handle_drag.h"

namespace kg::addin::overlay {
namespace {

// An element id joins its parts with a dash and a spacing target with a colon, and the side after
// the dash must be a known one, so "axisTitle-x" yields no target. The document path is a third
// form, and the parser reads that one, not target names.
TEST(DockedSpacing, TargetsAndPaths) {
    EXPECT_EQ(spacing_target_for_element("axisTitle-bottom"), "axisTitle:bottom");
    EXPECT_EQ(spacing_target_for_element("legend"), "legend");
    EXPECT_FALSE(spacing_target_for_element("axisTitle-x"));
    EXPECT_FALSE(spacing_target_for_element("plot"));
    EXPECT_EQ(spacing_target_document_path("axisTitle:top"), "axes.top.axisTitle");
    // Mapping a target to its path has no failure result: a side it does not know, such as
    // "middle", comes out as the left axis title.
    EXPECT_EQ(spacing_target_document_path("axisTitle:middle"), "axes.left.axisTitle");
    EXPECT_EQ(spacing_target_document_path("sizeKey"), "legend");
    // The text before ".spacing" is the owner's path, and a key after it is optional. No key means
    // that the whole spacing object is addressed.
    EXPECT_EQ(parse_spacing_path("axes.bottom.axisTitle.spacing.inner"),
              (SpacingPath{"axes.bottom.axisTitle", std::string("inner")}));
    EXPECT_EQ(parse_spacing_path("legend.spacing"), (SpacingPath{"legend", std::nullopt}));
    // Refused here are "axis", which the object may hold but which has no single write, a target
    // name in place of its document path, a key other than inner or edge, and a path without an
    // owner.
    for (const char* path : {"legend.spacing.axis", "sizeKey.spacing", "title.spacing.top", "spacing.edge"})
        EXPECT_FALSE(is_spacing_path(path)) << path;
}

TEST(DockedSpacing, Writes) {
    struct Case {
        const char* document;
        const char* path;
        const char* value;
        const char* error;  // empty: written
        const char* after;
    };
    // A number above the range is pulled down to it (7.5 gives 6), while one below zero is
    // refused. Values are kept to two decimals (0.125 gives 0.13). A null removes the key and,
    // with the last key, the spacing object too. A whole object is stored as given, so its edge of
    // 10 stays. A spacing that is no object is replaced, but an owner that is missing or no object
    // is an error.
    const Case cases[] = {
        {R"({"title": {}})", "title.spacing.edge", "7.5", "", R"({"title": {"spacing": {"edge": 6}}})"},
        {R"({"title": {}})", "title.spacing.edge", "0.125", "", R"({"title": {"spacing": {"edge": 0.13}}})"},
        {R"({"title": {}})", "title.spacing.edge", "-0.0", "", R"({"title": {"spacing": {"edge": 0}}})"},
        {R"({"title": {}})", "title.spacing.edge", "-1", "title.spacing.edge takes 0 to 6 em or null", ""},
        {R"({"title": {}})", "title.spacing.edge", "\"1\"", "title.spacing.edge takes 0 to 6 em or null", ""},
        {R"({"legend": {"spacing": {"edge": 1}}})", "legend.spacing", "null", "", R"({"legend": {}})"},
        {R"({"legend": {}})", "legend.spacing", "3", "legend.spacing takes an object or null", ""},
        {R"({"legend": {}})", "legend.spacing", R"({"edge": 10})", "", R"({"legend": {"spacing": {"edge": 10}}})"},
        {R"({"legend": {}})", "legend.spacing.axis", "1", "not a spacing path: 'legend.spacing.axis'", ""},
        {R"({"axes": {}})", "axes.left.axisTitle.spacing.inner", "1",
         "the chart document has no axes.left.axisTitle", ""},
        {R"({"title": 2})", "title.spacing.edge", "1", "title is not an object", ""},
        {R"({"title": {"spacing": {"inner": 1}}})", "title.spacing.inner", "null", "", R"({"title": {}})"},
        {R"({"legend": {"spacing": {"inner": 1, "axis": "vertical"}}})", "legend.spacing.inner", "null", "",
         R"({"legend": {"spacing": {"axis": "vertical"}}})"},
        {R"({"title": {"spacing": 2}})", "title.spacing.edge", "1", "", R"({"title": {"spacing": {"edge": 1}}})"},
    };
    for (const Case& c : cases) {
        Json doc = Json::parse(c.document);
        // The write edits doc in place, so this copy is what shows that a refused write left it
        // untouched.
        const Json before = doc;
        const auto error = apply_spacing_write(doc, c.path, Json::parse(c.value));
        EXPECT_EQ(error.value_or(""), c.error) << c.path << " " << c.value;
        EXPECT_EQ(doc, error ? before : Json::parse(c.after)) << c.path << " " << c.value;
    }
    Json zero = Json::parse(R"({"title": {}})");
    ASSERT_FALSE(apply_spacing_write(zero, "title.spacing.edge", -0.0));
    // Minus zero compares equal to 0, so the table above cannot tell them apart; the sign bit
    // shows that the stored zero is positive.
    EXPECT_FALSE(std::signbit(zero["title"]["spacing"]["edge"].get<double>()));
    // The drag preview writes spacing through the same routine.
    Json doc = Json::parse(R"({"footnote": {}})");
    EXPECT_TRUE(write_with_guards(doc, "footnote.spacing.inner", 0.5));
    EXPECT_EQ(doc, Json::parse(R"({"footnote": {"spacing": {"inner": 0.5}}})"));
}

TEST(DockedSpacing, ResetAndLegendRedock) {
    // The title's edge is text and the legend holds just an axis, so neither counts as explicit
    // spacing. The footnote alone gets a write, a null that removes its whole spacing object.
    const Json doc = Json::parse(R"({"title": {"spacing": {"edge": "x"}}, "footnote": {"spacing": {"inner": 0}},
                                     "legend": {"spacing": {"axis": "vertical"}}})");
    EXPECT_EQ(reset_all_spacing_writes(doc), (std::vector<DocumentWrite>{{"footnote.spacing", nullptr}}));
    // A negative em is no explicit spacing; an inner of 0 is.
    EXPECT_EQ(reset_all_spacing_writes(Json::parse(
                  R"({"legend": {"spacing": {"inner": 0}}, "footnote": {"spacing": {"edge": -1}}})")),
              (std::vector<DocumentWrite>{{"legend.spacing", nullptr}}));

    EXPECT_EQ(anchor_side("topLeft"), "top");
    EXPECT_EQ(anchor_side("rightBottom"), "right");
    EXPECT_FALSE(anchor_side("top"));
    EXPECT_FALSE(anchor_side("free"));
    const Json vertical = Json::parse(R"({"edge": 1, "axis": "vertical"})");
    // Moving along one side drops the axis but keeps the edge; a change of side drops both, which
    // leaves JSON null as the value to write.
    EXPECT_EQ(legend_redock_spacing(vertical, "topLeft", "topRight"), Json::parse(R"({"edge": 1})"));
    EXPECT_EQ(legend_redock_spacing(vertical, "topLeft", "leftTop"), Json(nullptr));
    EXPECT_EQ(legend_redock_spacing(Json::parse(R"({"edge": 1})"), "leftTop", "free"),
              Json::parse(R"({"edge": 1, "axis": "vertical"})"));
    // An empty result means that there is nothing to write, unlike JSON null, which removes the
    // spacing.
    EXPECT_FALSE(legend_redock_spacing(vertical, "leftTop", "free"));  // already on that axis
    EXPECT_EQ(legend_redock_spacing(vertical, "free", "bottomLeft"), Json(nullptr));
    EXPECT_FALSE(legend_redock_spacing(vertical, "topLeft", "topLeft"));
    EXPECT_FALSE(legend_redock_spacing(Json(2), "topLeft", "leftTop"));
}

}  // namespace
}  // namespace kg::addin::overlay
