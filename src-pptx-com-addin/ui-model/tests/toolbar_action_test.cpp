/*
 * Turns toolbar choices into document edits and compares the result with exact expected lists. An
 * item, a choice (option index, typed text or neither) and a chart document go through
 * apply_toolbar_action, which gives back a command or nullopt when nothing is to be done. Most
 * tests go through writes_of and look at the writes alone; tests that need the path operations or
 * the command kind build their own ToolbarViewContext. The slider position, typed-number and
 * value-presence checks work on the item or its value and need no document.
 */
#include <gtest/gtest.h>

#include "src-pptx-com-addin/ui-model/tests/ui_model_fixture.h"
#include "src-pptx-com-addin/ui-model/toolbar/toolbar_action.h"

namespace kg::addin::toolbar {
namespace {

using testing::J;
using Writes = std::vector<DocumentWrite>;

// The id is the same for all items built here, so a test whose result hangs on the id has to
// replace it, as the slider test does. The payload lands in action.text, and the form decides how
// it is read: a path prefix such as "p" for line styles, an axis side such as "left" for axis
// moves, an id for level lines.
ToolbarItem item_of(ItemValue value, ItemActionForm form = ItemActionForm::Apply, std::string payload = {}) {
    ToolbarItem item;
    item.id = "module.key";
    item.value = std::move(value);
    item.action.form = form;
    item.action.text = std::move(payload);
    return item;
}

// The options share one label, so a test can tell them apart by position and value alone. No
// option is marked as current; a test that needs one sets it afterwards.
ListValue list_of(std::string path, std::vector<Json> values) {
    ListValue list{std::nullopt, std::move(path), {}};
    for (auto& v : values) list.options.push_back({"option", std::move(v)});
    return list;
}

// The default {} is a plain press with neither index nor text, which is how fixed items are
// applied. {true, 2, {}} picks the third option, and {false, 0, "x"} passes typed text with the
// index as a mere filler. The text is a view, so the string behind it must outlive the call.
struct Choice {
    bool by_index = false;
    std::size_t index = 0;
    std::optional<std::string_view> text;
};

// Keeps the writes and drops the operations and the kind of the command. A command that carries
// just operations therefore comes back as an empty list, not as nullopt, so such forms must be
// tested through apply_toolbar_action itself.
std::optional<Writes> writes_of(const ToolbarItem& item, const Choice& choice, const Json& document,
                                std::optional<AxisRanges> ranges = std::nullopt,
                                std::vector<std::string> selected = {}) {
    ToolbarViewContext context;
    // The context holds a pointer to the caller's document, which has to stay alive until the
    // command has been built.
    context.document = &document;
    context.axis_ranges = ranges;
    context.selected_keys = std::move(selected);
    const auto command = apply_toolbar_action(item, choice.by_index, choice.index, choice.text, context);
    if (!command) return std::nullopt;
    return command->writes;
}

TEST(ToolbarAction, ValueFormsPickTheKeyAndValue) {
    const Json doc = J(R"({"chartType": "line", "waterfall": {"totalLegendLabel": "Total"}})");
    const ToolbarItem list = item_of(list_of("legend.position", {"top", "left", "right"}));
    EXPECT_EQ(writes_of(list, {true, 2, {}}, doc), (Writes{{"legend.position", "right"}}));
    // Three options give the indices 0 to 2, so index 3 is one past the end and yields no command.
    EXPECT_EQ(writes_of(list, {true, 3, {}}, doc), std::nullopt);
    EXPECT_EQ(writes_of(list, {false, 0, "top"}, doc), std::nullopt);  // typed text only for number formats
    // An index together with a text is refused, even though index 0 alone would be a valid choice.
    EXPECT_EQ(writes_of(list, {true, 0, "top"}, doc), std::nullopt);

    // A fixed item already holds its value, so an index or a text makes the call fail instead of
    // being ignored.
    const ToolbarItem fixed = item_of(FixedValue{"legend.visible", false});
    EXPECT_EQ(writes_of(fixed, {}, doc), (Writes{{"legend.visible", false}}));
    EXPECT_EQ(writes_of(fixed, {true, 0, {}}, doc), std::nullopt);
    EXPECT_EQ(writes_of(fixed, {false, 0, "x"}, doc), std::nullopt);

    const ToolbarItem total = item_of(TextValue{"waterfall.totalLegendLabel", "Total"});
    EXPECT_EQ(writes_of(total, {false, 0, "   "}, doc), std::nullopt);  // blank reads "Total", unchanged
    // The text for this key is trimmed before it is written, while title.text further down keeps "
    // b " with both spaces.
    EXPECT_EQ(writes_of(total, {false, 0, "Sum "}, doc), (Writes{{"waterfall.totalLegendLabel", "Sum"}}));
    // With "Sum" as the current value, a blank text still reads as "Total", but now that is a
    // change and is written.
    const ToolbarItem total_sum = item_of(TextValue{"waterfall.totalLegendLabel", "Sum"});
    EXPECT_EQ(writes_of(total_sum, {false, 0, " "}, doc), (Writes{{"waterfall.totalLegendLabel", "Total"}}));
    EXPECT_EQ(writes_of(item_of(TextValue{"title.text", "a"}), {false, 0, " b "}, doc),
              (Writes{{"title.text", " b "}}));

    EXPECT_EQ(writes_of(item_of(EmptyValue{}), {}, doc), std::nullopt);
    // The form decides before the value does: this fixed value could be written, yet opening the
    // data sheet gives no command here.
    EXPECT_EQ(writes_of(item_of(FixedValue{"x", 1}, ItemActionForm::OpenDataSheet), {}, doc), std::nullopt);
}

// A list of sizes takes a typed size: the text read as a number setting
// reads one; a text that is no finite number writes nothing.
TEST(ToolbarAction, AListOfSizesTakesATypedNumber) {
    const Json doc = J(R"({"chartType": "bar"})");
    // The options do not limit what may be typed. 12.5 and -3 are not in the list and are still
    // written.
    const ToolbarItem sizes = item_of(list_of("title.fontSize", {8, 10, 12}));
    EXPECT_TRUE(takes_typed_number(std::get<ListValue>(sizes.value)));
    // Spaces around the number are dropped and hex and exponent notation count, so "0x10" gives 16
    // and "1e1" gives 10. The whole text has to be a number: "12pt" is refused rather than cut to
    // 12, and an empty text does not become 0.
    const std::pair<const char*, std::optional<double>> table[] = {
        {" 12 ", 12}, {"12.5", 12.5}, {"0x10", 16}, {"1e1", 10}, {"-3", -3},
        {"big", std::nullopt}, {"", std::nullopt}, {"12pt", std::nullopt}, {"Infinity", std::nullopt},
    };
    for (const auto& [typed, want] : table) {
        const std::optional<Writes> got = writes_of(sizes, {false, 0, typed}, doc);
        if (want) {
            EXPECT_EQ(got, (Writes{{"title.fontSize", *want}})) << typed;
        } else {
            EXPECT_EQ(got, std::nullopt) << typed;
        }
    }
    // A list with any option that is not a number takes no typed text.
    EXPECT_FALSE(takes_typed_number(list_of("legend.position", {"top", 2})));
    // An empty list has no number in it to show that it holds sizes, so it does not pass as "all
    // options are numbers".
    EXPECT_FALSE(takes_typed_number(list_of("title.fontSize", {})));
}

TEST(ToolbarAction, PairedTextsSplitAtTheBar) {
    const Json doc = J("{}");
    // The item's own key "k" turns up in none of the expected writes: these forms build their
    // paths from the payload "p".
    const auto pick = [&](ItemActionForm form, const char* text) {
        return writes_of(item_of(FixedValue{"k", text}, form, "p"), {}, doc);
    };
    struct Case {
        ItemActionForm form;
        const char* text;
        std::optional<Writes> expected;
    };
    // For line styles the part before the bar is the width and the part after it a dash pattern,
    // mapped to a name; "9,9" matches no name and falls back to "solid". An infinite width is
    // written as null, and " 2" is refused because this number is not trimmed. Break gaps must be
    // whole numbers with at most one sign. Label parts are trimmed and blank parts dropped, so "
    // value | | percentage" leaves two.
    const Case cases[] = {
        {ItemActionForm::LineWidthAndStyle, "2|5,5", Writes{{"p.lineWidth", 2.0}, {"p.lineStyle", "dashed"}}},
        {ItemActionForm::LineWidthAndStyle, "1.5|9,9", Writes{{"p.lineWidth", 1.5}, {"p.lineStyle", "solid"}}},
        {ItemActionForm::LineWidthAndStyle, "inf|2,2", Writes{{"p.lineWidth", nullptr}, {"p.lineStyle", "densely-dashed"}}},
        {ItemActionForm::LineWidthAndStyle, "2", std::nullopt},
        {ItemActionForm::LineWidthAndStyle, "2px|5,5", std::nullopt},
        {ItemActionForm::LineWidthAndStyle, " 2|5,5", std::nullopt},
        {ItemActionForm::BreakStyle, "zigzag|+8", Writes{{"p.style", "zigzag"}, {"p.gapPixels", 8}}},
        {ItemActionForm::BreakStyle, "zigzag|-3", Writes{{"p.style", "zigzag"}, {"p.gapPixels", -3}}},
        {ItemActionForm::BreakStyle, "zigzag|8.5", std::nullopt},
        {ItemActionForm::BreakStyle, "zigzag|+-8", std::nullopt},
        {ItemActionForm::LabelPartsList, "value|category", Writes{{"p.labelParts", J(R"(["value", "category"])")}}},
        {ItemActionForm::LabelPartsList, " value | | percentage", Writes{{"p.labelParts", J(R"(["value", "percentage"])")}}},
    };
    for (const Case& c : cases) EXPECT_EQ(pick(c.form, c.text), c.expected) << c.text;

    // This form takes two complete paths, text for the width and second_text for the style. The
    // style goes through as it stands, so "dotted" is not looked up as a dash pattern.
    ToolbarItem both = item_of(FixedValue{"k", "3|dotted"}, ItemActionForm::WidthAndStyle, "a.width");
    both.action.second_text = "a.style";
    EXPECT_EQ(writes_of(both, {}, doc), (Writes{{"a.width", 3.0}, {"a.style", "dotted"}}));
}

TEST(ToolbarAction, SmoothLineWritesTheCurveBesideTheKey) {
    const Json doc = J("{}");
    // The second path is the key with its last segment swapped, so line.series.0.curveType is
    // joined by line.series.0.curveParameter. True gives "cardinal" with 0.85, false gives
    // "linear" with 1.0.
    EXPECT_EQ(writes_of(item_of(FixedValue{"line.series.0.curveType", true}, ItemActionForm::SmoothLine), {}, doc),
              (Writes{{"line.series.0.curveType", "cardinal"}, {"line.series.0.curveParameter", 0.85}}));
    EXPECT_EQ(writes_of(item_of(FixedValue{"line.curveType", false}, ItemActionForm::SmoothLine), {}, doc),
              (Writes{{"line.curveType", "linear"}, {"line.curveParameter", 1.0}}));
    // Without a dot there is no parent under which the parameter could be placed, so nothing is
    // written. The next case fails because "yes" is not a boolean.
    EXPECT_EQ(writes_of(item_of(FixedValue{"curveType", true}, ItemActionForm::SmoothLine), {}, doc), std::nullopt);
    EXPECT_EQ(writes_of(item_of(FixedValue{"a.curveType", "yes"}, ItemActionForm::SmoothLine), {}, doc), std::nullopt);
}

TEST(ToolbarAction, WaterfallColumnsAreWrittenOrRemoved) {
    const Json doc = J(R"({"chartType": "waterfall", "waterfall": {"columns": {"3": {"isTotal": true}}}})");
    ToolbarViewContext context;
    context.document = &doc;
    // Column edits can remove entries, so this helper compares the path operations and not the
    // writes. The columns to change come from action.indices, while the fixed value gives the new
    // kind or flag.
    const auto ops_of = [&](ItemActionForm form, Json value, std::vector<std::uint32_t> columns) {
        ToolbarItem item = item_of(FixedValue{"k", std::move(value)}, form);
        item.action.indices = std::move(columns);
        const auto command = apply_toolbar_action(item, false, 0, std::nullopt, context);
        return command ? std::optional(command->ops) : std::nullopt;
    };
    // A start column is a total with an extra flag, so both isTotal and startBar are set in one
    // object for the column.
    const auto start = ops_of(ItemActionForm::WaterfallColumnKind, "start", {2});
    ASSERT_TRUE(start);
    EXPECT_EQ(*start, (std::vector{PathOp::set("waterfall.columns.2", J(R"({"isTotal": true, "startBar": true})"))}));
    EXPECT_EQ(ops_of(ItemActionForm::WaterfallColumnKind, "total", {2}),
              (std::vector{PathOp::set("waterfall.columns.2", J(R"({"isTotal": true})"))}));
    // The only entry goes, and the emptied columns object with it.
    EXPECT_EQ(ops_of(ItemActionForm::WaterfallColumnKind, "normal", {3}),
              (std::vector{PathOp::remove("waterfall.columns.3"), PathOp::remove("waterfall.columns")}));
    // Column 5 has no entry, so turning it into a normal column has nothing to remove and gives no
    // command.
    EXPECT_EQ(ops_of(ItemActionForm::WaterfallColumnKind, "normal", {5}), std::nullopt);
    // The kind has to be a text. The boolean refused here is what the segments form below expects.
    EXPECT_EQ(ops_of(ItemActionForm::WaterfallColumnKind, true, {5}), std::nullopt);
    // Segments keep the total flag of column 3.
    EXPECT_EQ(ops_of(ItemActionForm::WaterfallSegments, true, {3}),
              (std::vector{PathOp::set("waterfall.columns.3", J(R"({"isTotal": true, "showSegments": true})"))}));
}

TEST(ToolbarAction, ShadedRegionPartsStartFromTheirDefaults) {
    const Json doc = J(R"({"annotations": {"shadedRegions": {"r1": {"label": {"text": "a", "visible": true}}}},
                          "plain": {"r2": {}}})");
    // The key names a part and a field in it, such as "label.text", and the path names the region.
    // The result replaces the whole part, so fields the user did not touch must be filled in from
    // the stored part or the defaults. The default path r1 has a stored label, while plain.r2 is
    // empty.
    const auto region = [&](const char* key, Json value, const char* path = "annotations.shadedRegions.r1") {
        return writes_of(item_of(FixedValue{key, std::move(value)}, ItemActionForm::ShadedRegion, path), {}, doc);
    };
    EXPECT_EQ(region("label.text", "Peak", "plain.r2"),
              (Writes{{"plain.r2.label", J(R"({"text": "Peak", "visible": true})")}}));
    // Region r1 stores visible as true, and a blank text leaves that alone. Region r2 below stores
    // nothing, so there the blank text makes the new label invisible, whereas "Peak" made it
    // visible.
    EXPECT_EQ(region("label.text", "  "), (Writes{{"annotations.shadedRegions.r1.label", J(R"({"text": "  ", "visible": true})")}}));
    EXPECT_EQ(region("label.text", "  ", "plain.r2"), (Writes{{"plain.r2.label", J(R"({"text": "  ", "visible": false})")}}));
    // Neither region has a border, so the colour is joined by the default dash array and width.
    // The fill below gets its default colour in the same way.
    EXPECT_EQ(region("border.color", "#FF0000"),
              (Writes{{"annotations.shadedRegions.r1.border", J(R"({"color": "#FF0000", "dashArray": "", "width": 1})")}}));
    EXPECT_EQ(region("fill.opacity", 0.5),
              (Writes{{"annotations.shadedRegions.r1.fill", J(R"({"color": "#7F7F7F", "opacity": 0.5})")}}));
    // The four refusals are, in turn, an unknown part, a key without a part, a region path that
    // leads to nothing, and a text field given a number.
    EXPECT_EQ(region("shadow.color", "#000"), std::nullopt);
    EXPECT_EQ(region("opacity", 0.5), std::nullopt);
    EXPECT_EQ(region("fill.opacity", 0.5, "plain.none"), std::nullopt);
    EXPECT_EQ(region("label.text", 3), std::nullopt);
}

TEST(ToolbarAction, SeriesListsOfLabelsAndMarkers) {
    const Json doc = J("{}");
    ToolbarItem direct = item_of(FixedValue{"k", "#112233"}, ItemActionForm::DirectLabels);
    // Both series get a pair of writes, in the order of the indices. The colour comes with
    // colorBySeries set to false, so the two settings do not contradict each other.
    direct.action.indices = {0, 2};
    EXPECT_EQ(writes_of(direct, {}, doc), (Writes{{"directLabels.overrides.0.text.fontColor", "#112233"},
                                                  {"directLabels.overrides.0.text.colorBySeries", false},
                                                  {"directLabels.overrides.2.text.fontColor", "#112233"},
                                                  {"directLabels.overrides.2.text.colorBySeries", false}}));
    // Null goes back to the series colour: colorBySeries is switched on, and fontColor gets no
    // write of its own.
    direct.value = FixedValue{"k", nullptr};
    EXPECT_EQ(writes_of(direct, {}, doc), (Writes{{"directLabels.overrides.0.text.colorBySeries", true},
                                                  {"directLabels.overrides.2.text.colorBySeries", true}}));
    direct.action.indices.clear();
    EXPECT_EQ(writes_of(direct, {}, doc), std::nullopt);

    const ToolbarItem scatter = item_of(FixedValue{"scatter.dataLabels.overrides.4.fontSize", 12},
                                        ItemActionForm::ScatterDataLabel);
    EXPECT_EQ(writes_of(scatter, {}, doc), (Writes{{"scatter.dataLabels.overrides.4.fontSize", 12}}));
    // Selected data labels take the place of the 4 in the path. Both ids belong to 1, so they
    // collapse into a single write; without a selection the path is used as it stands.
    EXPECT_EQ(writes_of(scatter, {}, doc, std::nullopt, {"dataLabel-1-0", "dataLabel-1-3"}),
              (Writes{{"scatter.dataLabels.overrides.1.fontSize", 12}}));
    // The "legend" id is not a data label and is skipped without spoiling the rest of the
    // selection.
    EXPECT_EQ(writes_of(scatter, {}, doc, std::nullopt, {"dataLabel-1-0", "dataLabel-2-3", "legend"}),
              (Writes{{"scatter.dataLabels.overrides.1.fontSize", 12}, {"scatter.dataLabels.overrides.2.fontSize", 12}}));

    ToolbarItem marker = item_of(FixedValue{"m.strokeStyle", "2|4,2"}, ItemActionForm::PointMarker, "line");
    // The pair becomes two path segments, which gives overrides.0.3 below line.pointMarker.
    marker.action.pairs = {{"0", "3"}};
    EXPECT_EQ(writes_of(marker, {}, doc), (Writes{{"line.pointMarker.overrides.0.3.strokeWidth", 2.0},
                                                  {"line.pointMarker.overrides.0.3.strokeDashArray", "4,2"}}));
    // Just the last segment of the key, "fill", is carried into the path. A strokeStyle key is
    // split at the bar instead, and its dash pattern is kept as "4,2" and not turned into a name.
    marker.value = FixedValue{"m.fill", "#FFF"};
    EXPECT_EQ(writes_of(marker, {}, doc), (Writes{{"line.pointMarker.overrides.0.3.fill", "#FFF"}}));
}

TEST(ToolbarAction, AxesTradePlacesAndLevelLinesChangeAxis) {
    const Json doc = J(R"({"axes": {"left": {"position": "left", "axisTitle": {"id": "t-left"}},
                                    "right": {"position": "right"}},
                           "annotations": {"levelLines": {"a": {"value": 50}, "b": {"value": 5, "rangeAxis": "secondaryRange"}}}})");
    // The contents of the two axes trade places while each side keeps its own position value. The
    // title moves from left to right, and its id changes from "t-left" to "t-right" to match the
    // new side.
    const ToolbarItem move = item_of(FixedValue{"k", "right"}, ItemActionForm::AxisPosition, "left");
    EXPECT_EQ(writes_of(move, {}, doc),
              (Writes{{"axes.left", J(R"({"position": "left"})")},
                      {"axes.right", J(R"({"position": "right", "axisTitle": {"id": "t-right"}})")}}));
    // Moving an axis to the side it is on changes nothing, and "top" is no valid target for the
    // left axis.
    EXPECT_EQ(writes_of(item_of(FixedValue{"k", "left"}, ItemActionForm::AxisPosition, "left"), {}, doc), std::nullopt);
    EXPECT_EQ(writes_of(item_of(FixedValue{"k", "top"}, ItemActionForm::AxisPosition, "left"), {}, doc), std::nullopt);

    // The primary range runs from 0 to 100 and the secondary from 0 to 10. A line keeps its
    // relative height when it changes axis: 50 lies halfway up, which is 5 on the secondary range,
    // and 5 goes back to 50.
    const AxisRanges ranges{0, 100, 0, 10};
    const auto level = [&](const char* id, const char* axis, std::optional<AxisRanges> r) {
        return writes_of(item_of(FixedValue{"k", axis}, ItemActionForm::LevelLineAxis, id), {}, doc, r);
    };
    EXPECT_EQ(level("a", "secondaryRange", ranges),
              (Writes{{"annotations.levelLines.a.rangeAxis", "secondaryRange"}, {"annotations.levelLines.a.value", 5.0}}));
    EXPECT_EQ(level("b", "primaryRange", ranges),
              (Writes{{"annotations.levelLines.b.rangeAxis", "primaryRange"}, {"annotations.levelLines.b.value", 50.0}}));
    // Without ranges the value cannot be converted, so the axis changes and the value stays as it
    // is.
    EXPECT_EQ(level("a", "secondaryRange", std::nullopt), (Writes{{"annotations.levelLines.a.rangeAxis", "secondaryRange"}}));
    EXPECT_EQ(level("a", "anything", ranges), std::nullopt);
}

TEST(ToolbarAction, NumberFormatsAndDragState) {
    const Json doc = J("{}");
    ToolbarItem format = item_of(list_of("dataLabels.numberFormat", {J(R"({"mode": "auto"})")}),
                                 ItemActionForm::NumberFormatEdit);
    format.action.sample = 1234.5;
    EXPECT_EQ(writes_of(format, {true, 0, {}}, doc), (Writes{{"dataLabels.numberFormat", J(R"({"mode": "auto"})")}}));
    // Typed text is turned into a format object. Its mode and the type of customFormat are
    // checked, not the details inside, whereas a picked option is written exactly as the list
    // holds it.
    const auto typed = writes_of(format, {false, 0, "0.0"}, doc);
    // The assertion ends the test here, as the lines below would otherwise read an empty optional.
    ASSERT_TRUE(typed);
    ASSERT_EQ(typed->size(), 1u);
    EXPECT_EQ(typed->front().value.at("mode"), "custom");
    EXPECT_TRUE(typed->front().value.at("customFormat").is_object());
    EXPECT_EQ(writes_of(format, {false, 0, "abc"}, doc), std::nullopt);

    ToolbarViewContext context;
    context.document = &doc;
    // This form reports its change as a drag state with path operations and leaves the writes
    // empty, so writes_of could not show it.
    const auto drag = apply_toolbar_action(item_of(FixedValue{"title.bold", true}, ItemActionForm::TextStyle), false, 0,
                                           std::nullopt, context);
    ASSERT_TRUE(drag);
    EXPECT_EQ(drag->kind, CommandKind::DragState);
    EXPECT_TRUE(drag->writes.empty());
    EXPECT_EQ(drag->ops, (std::vector{PathOp::set("title.bold", true)}));
}

TEST(ToolbarAction, SliderKnobAndValuePresence) {
    // Eleven options give positions 0 to 10. The pair holds the current position and the last one,
    // and a list without a current option starts at 0.
    ToolbarItem slider = item_of(list_of("p", std::vector<Json>(11, 0.5)));
    slider.id = "shadedRegion.opacity";
    EXPECT_EQ(slider_preview_value(slider), (std::pair<std::size_t, std::size_t>{0, 10}));
    std::get<ListValue>(slider.value).current = 4;
    EXPECT_EQ(slider_preview_value(slider), (std::pair<std::size_t, std::size_t>{4, 10}));
    // The id has to match as a whole: one extra letter and the item is no longer a slider.
    slider.id = "shadedRegion.opacityX";
    EXPECT_EQ(slider_preview_value(slider), std::nullopt);
    slider.id = "line.fillOpacity";
    // A slider position needs a list with options in it, so a fixed value gives none, and neither
    // does the empty list below, which has no last position.
    slider.value = FixedValue{"p", 1};
    EXPECT_EQ(slider_preview_value(slider), std::nullopt);
    slider.value = list_of("p", {});
    EXPECT_EQ(slider_preview_value(slider), std::nullopt);

    EXPECT_TRUE(toolbar_action_has_value(item_of(FixedValue{"p", 1})));
    // A grid counts as a value even when it is empty, while EmptyValue marks an item that has
    // nothing to write.
    EXPECT_TRUE(toolbar_action_has_value(item_of(GridValue{})));
    EXPECT_FALSE(toolbar_action_has_value(item_of(EmptyValue{})));
}

}  // namespace
}  // namespace kg::addin::toolbar
