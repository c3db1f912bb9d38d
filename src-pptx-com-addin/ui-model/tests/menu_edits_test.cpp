// The menu model's edits: direct series labels (their reset, offsets, side,
// runs and side button), the resets of spacing and label overrides, and the
// Delete key on a selection of direct labels.
#include <gtest/gtest.h>

#include <variant>

#include "src-pptx-com-addin/ui-model/menu/axis_label_data.h"
#include "src-pptx-com-addin/ui-model/menu/delete_selection.h"
#include "src-pptx-com-addin/ui-model/menu/override_resets.h"
#include "src-pptx-com-addin/ui-model/menu/series_labels.h"
#include "src-pptx-com-addin/ui-model/menu/title_text_styles.h"
#include "src-pptx-com-addin/ui-model/overlay/controller/series_label_knob.h"
#include "src-pptx-com-addin/ui-model/overlay/targets/docked_spacing_bands.h"
#include "src-pptx-com-addin/ui-model/tests/drawn_chart_fixture.h"
#include "src-pptx-com-addin/ui-model/tests/ui_model_fixture.h"

namespace kg::addin::menu {
namespace {

using addin::testing::J;

// Sets just the id and the rectangle, which is what the label run and the side button are computed
// from in these tests; the other members keep their defaults.
overlay::OverlayElement box(std::string id, double x, double y, double w, double h) {
    overlay::OverlayElement e;
    e.id = std::move(id);
    e.x = x;
    e.y = y;
    e.width = w;
    e.height = h;
    return e;
}

TEST(MenuSeriesLabels, ResetsAndSide) {
    // Label 1 holds nothing but its placement, so its entry disappears altogether. Label 2 loses
    // the placement and keeps its hide. The result is one write of the whole table, not one write
    // for each label.
    auto reset = reset_direct_label_positions_command(
        J(R"({"directLabels": {"overrides": {"1": {"manualPlacement": {"dx": 1}}, "2": {"manualPlacement": {}, "visible": false}}}})"));
    ASSERT_TRUE(reset);
    EXPECT_EQ(reset->writes, (std::vector<DocumentWrite>{{"directLabels.overrides", J(R"({"2": {"visible": false}})")}}));
    // An override without a manual placement leaves nothing to reset, so there is no command at
    // all and not one that writes the same table again.
    EXPECT_FALSE(reset_direct_label_positions_command(J(R"({"directLabels": {"overrides": {"1": {"visible": false}}}})")));

    // A document that names no side counts as having its labels on the right, so the first toggle
    // writes "left"; the second case shows the way back.
    EXPECT_EQ(overlay::toggle_direct_label_side_command(J("{}")).writes[0].value, "left");
    EXPECT_EQ(overlay::toggle_direct_label_side_command(J(R"({"directLabels": {"side": "left"}})")).writes[0].value, "right");
}

TEST(MenuSeriesLabels, RunsAndTheSideButton) {
    // The labels are out of order on purpose, with a line between them: from top to bottom they
    // are label 2 at y 10, label 1 at 30 and label 0 at 50.
    const std::vector<overlay::OverlayElement> elements{box("directLabel-0", 100, 50, 20, 10), box("line-0", 0, 0, 5, 5),
                                                        box("directLabel-2", 100, 10, 20, 10), box("directLabel-1", 100, 30, 20, 10)};
    // The ends are given bottom label first, yet the run comes back from top to bottom: label 2,
    // label 1, label 0. Position decides the order, not the number in the id, the place in the
    // list or which end was named first.
    auto run = direct_label_range(elements, false, "directLabel-0", "directLabel-2");
    ASSERT_TRUE(run);
    ASSERT_EQ(run->size(), 3u);
    EXPECT_EQ((*run)[0]->id, "directLabel-2");
    EXPECT_EQ((*run)[2]->id, "directLabel-0");
    // Both ends have to be direct labels that are present. An unknown label 7 and an element of
    // another kind each give no run, where a shortened run might have been expected.
    EXPECT_FALSE(direct_label_range(elements, false, "directLabel-0", "directLabel-7"));
    EXPECT_FALSE(direct_label_range(elements, false, "directLabel-0", "line-0"));

    // Labels on the right of a vertical chart: the button above their middle.
    auto button = direct_label_side_button_box(J("{}"), elements, chart::Rect{0, 0, 400, 300});
    ASSERT_TRUE(button);
    // Across, the labels reach from 100 to 120, so their middle is 110, and half the button's 13.5
    // is taken off to get its left edge, 103.25.
    EXPECT_EQ(*button, (chart::Rect{110 - 6.75, 0, 13.5, 13.5}));  // 10 - 4.5 - 13.5 clamped to the top
    // Without a direct label among the elements there is nothing to place the button by, so none
    // is offered.
    EXPECT_FALSE(direct_label_side_button_box(J("{}"), {box("line-0", 0, 0, 5, 5)}, chart::Rect{0, 0, 400, 300}));
}

TEST(MenuOverrideResets, DockedPartsAndLabelVisibility) {
    // Parts 0, 2 and 3 sit at the top, but part 0 lies before the start index 1, so only 2 and 3
    // are given. The result holds indices into the list of sides, not the sides themselves.
    EXPECT_EQ(overlay::docked_parts_on_side({"top", "left", "top", "top"}, "top", 1, 4), (std::vector<std::size_t>{2, 3}));

    // One entry for each way a label can stand: hidden, shown, no visibility at all and a null
    // one. Only an explicit true or false is something to reset, so labels 3 and 4 give no
    // command.
    const Json overrides = J(R"({"2": {"visible": false}, "10": {"visible": true}, "3": {"offset": 1}, "4": {"visible": null}})");
    const std::vector<EditCommand> resets = label_visibility_reset_commands(&overrides);
    ASSERT_EQ(resets.size(), 2u);
    // Label 10 comes before label 2 because the keys are texts and are walked in text order, where
    // "1" sorts before "2".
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
    // Label 1 is already hidden by its own entry, and label 0 has an entry whose null hides
    // nothing.
    const Json doc = J(R"({"chartType": "line", "directLabels": {"visible": true, "overrides": {"1": {"visible": false}, "0": {"visible": null}}}})");
    // Two of the three labels are selected, so each gets its own hide. Label 1 is hidden already,
    // but that does not turn this into switching the labels off: what counts is that it was not
    // selected. The segment in the same selection adds no write.
    auto some = delete_selection(doc, drawing, {"directLabel-0", "directLabel-2", "segment-0-0"}, {});
    ASSERT_TRUE(some);
    EXPECT_EQ(some->writes, (std::vector<DocumentWrite>{{"directLabels.overrides.0.visible", false},
                                                        {"directLabels.overrides.2.visible", false}}));
    // With all three labels selected the feature as a whole is switched off. The null takes back
    // label 1's own hide, and the legend is turned on in the same command, so the series names are
    // still to be read somewhere. The order of the selection plays no part.
    auto all = delete_selection(doc, drawing, {"directLabel-2", "directLabel-1", "directLabel-0"}, {});
    ASSERT_TRUE(all);
    EXPECT_EQ(all->writes, (std::vector<DocumentWrite>{{"directLabels.overrides.1.visible", nullptr},
                                                       {"directLabels.visible", false},
                                                       {"legend.visible", true}}));
    // An empty first list gives no command, although the second one names series 0 and 1.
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
    // A total label is not a direct label, so the selection passes on to the general deletion,
    // whose command is of the kind Delete.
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
    // Each title covers one source of a style: markup against members of the object, attribute
    // names that merely contain "color", plain text, two spans sharing the style, an invalid
    // colour, a missing id and a tag that is cut off.
    const Json doc = addin::testing::J(R"({
        "title": {"id": "multiline-title", "fontColor": "#333333", "fontSize": 14,
                  "text": "<font face=\"Georgia\" style=\"color: #1f77b4\">T</font>"},
        "subtitle": {"id": "multiline-subtitle", "text": "<font BGCOLOR=\"#00FF00\" data-color=\"#0000FF\" Color=\"#FF0000\">S</font>", "maxLines": 2},
        "footnote": {"id": "multiline-footnote", "text": "plain"},
        "axes": {"left": {"axisTitle": {"id": "l", "text": "<span style=\"font-family: 'Times New Roman'\">A</span><span style=\"x: 1; color: #abc\">B</span>"}},
                 "right": {"axisTitle": {"id": "r", "text": "<span style=\"color: #12345\">C</span>", "fontColor": "blue"}},
                 "bottom": {"axisTitle": {"text": "no id"}},
                 "top": {"axisTitle": {"id": "t", "text": "<font face=\"Cour"}}}})");
    const auto styles = title_text_styles(doc);
    // Seven titles go in and six come out: the styles are keyed by id, so the bottom axis title,
    // which has none, is left out.
    ASSERT_EQ(styles.size(), 6u);
    EXPECT_EQ(styles.at("multiline-title").font_family, "Georgia");
    // The colour in the markup beats the object's #333333. Taken from a style, it is turned into
    // rgb form: 1f, 77 and b4 are 31, 119 and 180.
    EXPECT_EQ(styles.at("multiline-title").font_color, "rgb(31, 119, 180)");
    // The markup says nothing of a size, so the object's own value is used.
    EXPECT_EQ(styles.at("multiline-title").font_size, Json(14));
    // Attribute names match without regard to case but only as whole names: BGCOLOR and data-color
    // stand earlier in the tag and are passed over. A colour from an attribute keeps its text and
    // is not turned into rgb form.
    EXPECT_EQ(styles.at("multiline-subtitle").font_color, "#FF0000");
    EXPECT_EQ(styles.at("multiline-subtitle").max_lines, Json(2));
    // With neither markup nor members to go by, the family and the colour fall back to fixed
    // defaults.
    EXPECT_EQ(styles.at("multiline-footnote").font_family, "Arial");
    EXPECT_EQ(styles.at("multiline-footnote").font_color, "#000000");
    EXPECT_EQ(styles.at("l").font_family, "Times New Roman");
    // The family comes from the first span and the colour from the second, so the search goes on
    // past a tag that lacks the property. The short form #abc stands for aabbcc, which is 170, 187
    // and 204.
    EXPECT_EQ(styles.at("l").font_color, "rgb(170, 187, 204)");
    // Five hex digits make no colour that could be converted, so the text is passed on as written;
    // it still wins over the object's "blue".
    EXPECT_EQ(styles.at("r").font_color, "#12345");
    // A value the tag never closes is no value.
    EXPECT_EQ(styles.at("t").font_family, "Arial");
    // The last property of a style needs no semicolon: its value ends at the closing quote.
    EXPECT_EQ(style_property("<b style=\"color:red\">", "color"), "red");
    EXPECT_EQ(markup_attribute("face=\"\"", "face"), "");
}

}  // namespace
}  // namespace kg::addin::menu

namespace kg::addin::menu {
namespace {

using addin::testing::J;

// A line chart with direct series labels; the offsets come from the layout
// the menu model caches and the drawing built for the same document.
struct DirectLabelChart {
    testing::Drawn drawn;
    // May be null, so the tests assert it before they take a reference to the layout.
    std::shared_ptr<const chart::ChartLayout> layout;
};
// The patch goes into the document first, and both the drawing and the layout are made from that
// one document. Offsets are the difference between the two, so a layout of another document would
// show up as labels that seem to have been moved.
DirectLabelChart direct_label_chart(const Json& patch) {
    DirectLabelChart c{testing::drawn_default("line", patch), nullptr};
    c.layout = cached_chart_layout(c.drawn.document);
    return c;
}

TEST(MenuSeriesLabels, NudgeFromTheLabelsOffset) {
    const DirectLabelChart plain = direct_label_chart(J(R"({"directLabels": {"visible": true}})"));
    ASSERT_TRUE(plain.layout);
    const std::vector<DirectLabelOffsetEntry> at_home = direct_label_offsets(*plain.layout, plain.drawn.drawing);
    ASSERT_FALSE(at_home.empty());
    // Drawn where the engine places them: no offset (to the drawing's rounding).
    for (const DirectLabelOffsetEntry& e : at_home) {
        EXPECT_NEAR(e.x, 0, 0.01) << e.series;
        EXPECT_NEAR(e.y, 0, 0.01) << e.series;
    }
    const std::uint32_t s = at_home[0].series;
    // Expected moves from an offset of zero: 39 goes right, 37 left, 38 up and 40 down, by 1 or,
    // when large, by 10. Key 13 is none of these and is expected to move down like 40.
    struct Case {
        std::uint32_t key;
        bool large;
        double dx, dy;
    } cases[] = {{39, false, 1, 0}, {37, true, -10, 0}, {38, false, 0, -1}, {40, true, 0, 10}, {13, false, 0, 1}};
    for (const Case& c : cases) {
        const auto command = nudge_direct_labels_command(*plain.layout, plain.drawn.drawing, {s, 99}, c.key, c.large);
        ASSERT_TRUE(command) << c.key;
        // One child command for each label that was found; the unknown series is skipped and does
        // not make the whole nudge fail.
        ASSERT_EQ(command->children.size(), 1u) << "series 99 has no label";
        const DocumentWrite& w = command->children[0].writes.at(0);
        EXPECT_EQ(w.path, "directLabels.overrides." + std::to_string(s) + ".manualPlacement");
        // The written offset is rounded to a tenth, which can shift it by up to 0.05; the
        // tolerance leaves a little more than that.
        EXPECT_NEAR(w.value["dx"].get<double>(), c.dx, 0.051) << c.key;
        EXPECT_NEAR(w.value["dy"].get<double>(), c.dy, 0.051) << c.key;
    }
    // When no series in the list has a label, or the list is empty, there is no command, so no
    // empty step is left behind.
    EXPECT_FALSE(nudge_direct_labels_command(*plain.layout, plain.drawn.drawing, {99}, 39, false));
    EXPECT_FALSE(nudge_direct_labels_command(*plain.layout, plain.drawn.drawing, {}, 39, false));

    // A label moved 2.25 right of its place: the right arrow writes 3.3.
    const DirectLabelChart moved = direct_label_chart(Json{
        {"directLabels", {{"visible", true}, {"overrides", {{std::to_string(s), {{"manualPlacement", {{"dx", 2.25}, {"dy", 0}}}}}}}}}});
    ASSERT_TRUE(moved.layout);
    const auto command = nudge_direct_labels_command(*moved.layout, moved.drawn.drawing, {s}, 39, false);
    ASSERT_TRUE(command);
    // 2.25 plus the step of 1 is 3.25, written with one decimal as 3.3. The new value builds on
    // the label's present offset and does not start again from 0.
    EXPECT_EQ(command->children.at(0).writes.at(0).value["dx"], Json(3.3));
}

TEST(MenuLists, OffsetEntriesNamesAndCopies) {
    chart::DrawElement label;
    label.id = "directLabel-5";
    // Drawing units are three quarters of a layout pixel, so 75 / 0.75 = 100 and 7.5 / 0.75 = 10.
    // The entries below are in layout pixels.
    label.x = 75, label.y = 15, label.width = 30, label.height = 7.5;  // 100, 20, 40, 10 layout pixels
    chart::DrawElement other = label;
    other.id = "directLabel-2";
    chart::PlacedDirectLabel placed;
    placed.label.series = 5;
    placed.position_x = 103, placed.position_y = 24;
    // Placed right: the anchor is the box's left edge at mid-height; series
    // 2 has no placed label.
    EXPECT_EQ(direct_label_offset_entries({label, other}, chart::Side::Right, {placed}),
              (std::vector<DirectLabelOffsetEntry>{{5, 3, -1}}));
    // On the left the anchor is the right edge of the box, 100 + 40, so the same label gives 103 -
    // 140 = -37.
    EXPECT_EQ(direct_label_offset_entries({label}, chart::Side::Left, {placed}),
              (std::vector<DirectLabelOffsetEntry>{{5, -37, -1}}));
    // At the top the anchor lies in the middle of the width, at 120, which gives -17. The height
    // is still measured from the middle of the box, so y stays -1.
    EXPECT_EQ(direct_label_offset_entries({label}, chart::Side::Top, {placed}),
              (std::vector<DirectLabelOffsetEntry>{{5, -17, -1}}));
    EXPECT_EQ(strings_from_strs({"a", "b"}), (std::vector<std::string>{"a", "b"}));
    struct Named {
        std::string name;
    };
    const std::vector<Named> entries{{"x"}, {"y"}, {"x"}, {"z"}};
    const auto named = entries_named_in(entries, {"x", "z"});
    // Both entries called "x" are found, and they keep the order of the list: positions 0, 2 and
    // 3.
    ASSERT_EQ(named.size(), 3u);
    // The result points into `entries` and holds no copies, so the list must outlive it and must
    // not be resized in between.
    EXPECT_EQ(named[1], &entries[2]);
    EXPECT_TRUE(entries_named_in(entries, {}).empty());
}

}  // namespace
}  // namespace kg::addin::menu
