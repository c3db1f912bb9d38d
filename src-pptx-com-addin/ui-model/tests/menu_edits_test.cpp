// The menu model's edits: direct series labels (their reset, offsets, side,
// runs and side button), the resets of spacing and label overrides, and the
// Delete key on a selection of direct labels.
#include <gtest/gtest.h>

#include "src-pptx-com-addin/ui-model/menu/delete_selection.h"
#include "src-pptx-com-addin/ui-model/menu/override_resets.h"
#include "src-pptx-com-addin/ui-model/menu/series_labels.h"
#include "src-pptx-com-addin/ui-model/menu/title_text_styles.h"
#include "src-pptx-com-addin/ui-model/tests/ui_model_fixture.h"

namespace kg::addin::menu {
namespace {

using addin::testing::J;

overlay::OverlayElement box(std::string id, double x, double y, double w, double h) {
    overlay::OverlayElement e;
    e.id = std::move(id);
    e.x = x;
    e.y = y;
    e.width = w;
    e.height = h;
    return e;
}

TEST(MenuSeriesLabels, OverridePathsResetsOffsetsAndSide) {
    EXPECT_TRUE(is_direct_label_override_path("directLabels.overrides.3.manualPlacement"));
    EXPECT_FALSE(is_direct_label_override_path("directLabels.overrides.3x.manualPlacement"));
    EXPECT_FALSE(is_direct_label_override_path("directLabels.overrides.3.manualPlacement.dx"));
    EXPECT_FALSE(is_direct_label_override_path("directLabels.overrides..manualPlacement"));

    auto reset = reset_direct_label_positions_command(
        J(R"({"directLabels": {"overrides": {"1": {"manualPlacement": {"dx": 1}}, "2": {"manualPlacement": {}, "visible": false}}}})"));
    ASSERT_TRUE(reset);
    EXPECT_EQ(reset->writes, (std::vector<DocumentWrite>{{"directLabels.overrides", J(R"({"2": {"visible": false}})")}}));
    EXPECT_FALSE(reset_direct_label_positions_command(J(R"({"directLabels": {"overrides": {"1": {"visible": false}}}})")));

    EXPECT_TRUE(direct_label_offset_value(2, 2).is_null());
    EXPECT_EQ(direct_label_offset_value(3, 0.05), J(R"({"dx": 3, "dy": 0.1})"));

    EXPECT_EQ(toggle_direct_label_side_command(J("{}")).writes[0].value, "left");
    EXPECT_EQ(toggle_direct_label_side_command(J(R"({"directLabels": {"side": "left"}})")).writes[0].value, "right");
}

TEST(MenuSeriesLabels, RunsAndTheSideButton) {
    const std::vector<overlay::OverlayElement> elements{box("directLabel-0", 100, 50, 20, 10), box("line-0", 0, 0, 5, 5),
                                                        box("directLabel-2", 100, 10, 20, 10), box("directLabel-1", 100, 30, 20, 10)};
    auto run = direct_label_range(elements, false, "directLabel-0", "directLabel-2");
    ASSERT_TRUE(run);
    ASSERT_EQ(run->size(), 3u);
    EXPECT_EQ((*run)[0]->id, "directLabel-2");
    EXPECT_EQ((*run)[2]->id, "directLabel-0");
    EXPECT_FALSE(direct_label_range(elements, false, "directLabel-0", "directLabel-7"));
    EXPECT_FALSE(direct_label_range(elements, false, "directLabel-0", "line-0"));

    // Labels on the right of a vertical chart: the button above their middle.
    auto button = direct_label_side_button_box(J("{}"), elements, Box{0, 0, 400, 300});
    ASSERT_TRUE(button);
    EXPECT_EQ(*button, (Box{110 - 6.75, 0, 13.5, 13.5}));  // 10 - 4.5 - 13.5 clamped to the top
    EXPECT_FALSE(direct_label_side_button_box(J("{}"), {box("line-0", 0, 0, 5, 5)}, Box{0, 0, 400, 300}));
}

TEST(MenuOverrideResets, SpacingAndLabelVisibility) {
    const Json doc = J(R"({"title": {"spacing": {"edge": 6}}, "subtitle": {"spacing": {"edge": "6"}},
                           "legend": {"spacing": {"inner": 0}}, "footnote": {"spacing": {"edge": -1}},
                           "axes": {"left": {"axisTitle": {"spacing": {"inner": 2}}}}})");
    EXPECT_EQ(numeric_spacing_reset_writes(doc, {{"title", "edge"}, {"subtitle", "edge"}, {"footnote", "inner"},
                                                 {"axes.left.axisTitle", "inner"}}),
              (std::vector<DocumentWrite>{{"title.spacing.edge", nullptr}, {"axes.left.axisTitle.spacing.inner", nullptr}}));
    EXPECT_EQ(spacing_object_reset_writes(J(R"({"legend": {"spacing": {"inner": 0}}, "footnote": {"spacing": {"edge": -1}}})")),
              (std::vector<DocumentWrite>{{"legend.spacing", nullptr}}));
    EXPECT_EQ(docked_parts_on_side({"top", "left", "top", "top"}, "top", 1, 4), (std::vector<std::size_t>{2, 3}));

    const Json overrides = J(R"({"2": {"visible": false}, "10": {"visible": true}, "3": {"offset": 1}, "4": {"visible": null}})");
    const std::vector<EditCommand> resets = label_visibility_reset_commands(&overrides);
    ASSERT_EQ(resets.size(), 2u);
    EXPECT_EQ(resets[0].writes[0].path, "directLabels.overrides.10.visible");
    EXPECT_EQ(resets[1].writes[0].path, "directLabels.overrides.2.visible");
    EXPECT_TRUE(label_visibility_reset_commands(nullptr).empty());
}

TEST(MenuDeleteSelection, DirectLabelsAreHiddenOrSwitchedOff) {
    chart::ChartDrawing drawing;
    for (const char* id : {"directLabel-0", "directLabel-1", "directLabel-2", "segment-0-0"}) {
        chart::DrawElement e;
        e.id = id;
        drawing.elements.push_back(e);
    }
    const Json doc = J(R"({"chartType": "line", "directLabels": {"visible": true, "overrides": {"1": {"visible": false}, "0": {"visible": null}}}})");
    auto some = delete_selection(doc, drawing, {"directLabel-0", "directLabel-2", "segment-0-0"}, {});
    ASSERT_TRUE(some);
    EXPECT_EQ(some->writes, (std::vector<DocumentWrite>{{"directLabels.overrides.0.visible", false},
                                                        {"directLabels.overrides.2.visible", false}}));
    auto all = delete_selection(doc, drawing, {"directLabel-2", "directLabel-1", "directLabel-0"}, {});
    ASSERT_TRUE(all);
    EXPECT_EQ(all->writes, (std::vector<DocumentWrite>{{"directLabels.overrides.1.visible", nullptr},
                                                       {"directLabels.visible", false},
                                                       {"legend.visible", true}}));
    EXPECT_FALSE(delete_direct_labels_command(doc, {}, {0, 1}));
}

TEST(MenuDeleteSelection, OtherElementsGoToTheElementDeletion) {
    chart::ChartDrawing drawing;
    chart::DrawElement label;
    label.id = "totalLabel-0";
    label.kind = chart::ElementKind::TotalLabel;
    label.category = 0;
    drawing.elements.push_back(label);
    const Json doc = J(R"({"chartType": "stackedBar", "annotations": {"totals": {"visible": true}}})");
    auto command = delete_selection(doc, drawing, {"totalLabel-0"}, {"totalLabel-0"});
    ASSERT_TRUE(command);
    EXPECT_EQ(command->kind, CommandKind::Delete);
    // Every part of a shaded region gives the region's key.
    EXPECT_EQ(delete_multiline_for_ui(doc, "shaded-region-r1-body"), "shaded-region-r1");
    EXPECT_EQ(delete_multiline_for_ui(doc, "shaded-region-r1-label"), "shaded-region-r1");
}

}  // namespace
}  // namespace kg::addin::menu

namespace kg::addin::menu {
namespace {

TEST(MenuTitleTextStyles, MarkupWinsOverTheObject) {
    const Json doc = addin::testing::J(R"({
        "title": {"id": "multiline-title", "fontColor": "#333333", "fontSize": 14,
                  "text": "<font face=\"Georgia\" style=\"color: #1f77b4\">T</font>"},
        "subtitle": {"id": "multiline-subtitle", "text": "<font color=\"#FF0000\">S</font>", "maxLines": 2},
        "footnote": {"id": "multiline-footnote", "text": "plain"},
        "axes": {"left": {"axisTitle": {"id": "l", "text": "<span style=\"font-family: 'Times New Roman'\">A</span><span style=\"x: 1; color: #abc\">B</span>"}},
                 "right": {"axisTitle": {"id": "r", "text": "<span style=\"color: #12345\">C</span>", "fontColor": "blue"}},
                 "bottom": {"axisTitle": {"text": "no id"}},
                 "top": {"axisTitle": {"id": "t", "text": "<font face=\"Cour"}}}})");
    const auto styles = title_text_styles(doc);
    ASSERT_EQ(styles.size(), 6u);
    EXPECT_EQ(styles.at("multiline-title").font_family, "Georgia");
    EXPECT_EQ(styles.at("multiline-title").font_color, "rgb(31, 119, 180)");
    EXPECT_EQ(styles.at("multiline-title").font_size, Json(14));
    EXPECT_EQ(styles.at("multiline-subtitle").font_color, "#FF0000");
    EXPECT_EQ(styles.at("multiline-subtitle").max_lines, Json(2));
    EXPECT_EQ(styles.at("multiline-footnote").font_family, "Arial");
    EXPECT_EQ(styles.at("multiline-footnote").font_color, "#000000");
    EXPECT_EQ(styles.at("l").font_family, "Times New Roman");
    EXPECT_EQ(styles.at("l").font_color, "rgb(170, 187, 204)");
    EXPECT_EQ(styles.at("r").font_color, "#12345");
    EXPECT_EQ(styles.at("t").font_family, "Cour");
    EXPECT_EQ(style_property("<b style=\"color:red\">", "color"), "red");
    EXPECT_EQ(markup_attribute("face=\"\"", "face"), "");
}

}  // namespace
}  // namespace kg::addin::menu
