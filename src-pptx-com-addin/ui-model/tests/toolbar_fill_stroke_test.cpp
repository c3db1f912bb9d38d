// The colour and outline section of a selected mark: line points, pie
// slices, scatter points, bar-family segments and series, and its split
// into the Fill, Stroke and Marker tabs.
#include <gtest/gtest.h>

#include "src-pptx-com-addin/ui-model/tests/toolbar_item_fixture.h"
#include "src-pptx-com-addin/ui-model/tests/ui_model_fixture.h"
#include "src-pptx-com-addin/ui-model/toolbar/fill_stroke_control.h"

namespace kg::addin::toolbar {
namespace {

using testing::J;
using testing::written;

// The defaults are an empty document without a chart type and no selection, so a case sets only
// what it depends on.
struct FillStrokeCase {
    Json document = Json::object();
    std::vector<std::string> selected;
};

// The context refers to the document in the case, which needs to live only for this call because
// the section is returned by value. The two swatches are fixed: black is option 0 and red option 1
// wherever a test checks the current fill.
ItemSection fill_stroke_of(const Json& config, const FillStrokeCase& c = {}) {
    ToolbarViewContext context;
    context.document = &c.document;
    context.selected_keys = c.selected;
    context.swatch_colors = {"#000000", "#FF0000"};
    return fill_and_stroke_control(Json{{"type", "fillAndStroke"}, {"config", config}}, context);
}

// Keeps the items' order, so comparing the result checks both which items exist and where they
// stand. The tests index items by position afterwards.
std::vector<std::string> fill_stroke_ids(const ItemSection& section) {
    std::vector<std::string> ids;
    for (const ToolbarItem& item : section.items) ids.push_back(item.id);
    return ids;
}

// Throws if the item holds no list, which fails the test. The reference is valid as long as the
// item is.
const ListValue& fill_stroke_list_of(const ToolbarItem& item) { return std::get<ListValue>(item.value); }

TEST(FillAndStrokeControl, LinePointPathsAndPoints) {
    // An area chart stores its markers under "area"; the other charts here, even a pie, use
    // "line". An identity with one number, "linePoint-7", falls back to point 0, 0. The path
    // follows the identity alone, while the points cover the selection: of three selected keys the
    // two line points count and "line-series-1" is left out.
    const struct {
        const char* chart;
        const char* identity;
        std::vector<std::string> selected;
        const char* fill_path;
        std::vector<std::pair<std::string, std::string>> points;
        const char* type_key;
    } cases[] = {
        {"line", "linePoint-2-5", {}, "line.pointMarker.overrides.2.5.fill", {{"2", "5"}}, "line"},
        {"stackedArea", "linePoint-2-5", {}, "area.pointMarker.overrides.2.5.fill", {{"2", "5"}}, "area"},
        {"line", "linePoint-7", {}, "line.pointMarker.overrides.0.0.fill", {{"0", "0"}}, "line"},
        {"pie", "linePoint-1-3", {}, "line.pointMarker.overrides.1.3.fill", {{"1", "3"}}, "line"},
        {"line", "linePoint-1-3", {"linePoint-1-3", "linePoint-2-4", "line-series-1"},
         "line.pointMarker.overrides.1.3.fill", {{"1", "3"}, {"2", "4"}}, "line"},
    };
    for (const auto& c : cases) {
        FillStrokeCase setup;
        setup.document = Json{{"chartType", c.chart}};
        setup.selected = c.selected;
        const ItemSection s = fill_stroke_of(Json{{"identity", c.identity}, {"fillColor", "#ff0000"}}, setup);
        EXPECT_EQ(s.label, "Point");
        ASSERT_EQ(fill_stroke_ids(s), (std::vector<std::string>{"fillAndStroke.fillColor", "fillAndStroke.strokeColor",
                                                                  "fillAndStroke.strokeStyle", "fillAndStroke.shape",
                                                                  "fillAndStroke.size"}));
        EXPECT_EQ(fill_stroke_list_of(s.items[0]).path, c.fill_path) << c.identity;
        // The lower-case "#ff0000" still finds the swatch "#FF0000" at index 1.
        EXPECT_EQ(fill_stroke_list_of(s.items[0]).current, 1u);
        EXPECT_EQ(s.items[0].label, "Fill ▾");
        // All five items share the action form, the type key and the point list, so each change
        // reaches every selected point, not just the one named in the path.
        for (const ToolbarItem& item : s.items) {
            EXPECT_EQ(item.action.form, ItemActionForm::PointMarker) << item.id;
            EXPECT_EQ(item.action.text, c.type_key);
            EXPECT_EQ(item.action.pairs, c.points) << c.identity;
            EXPECT_FALSE(item.group.has_value());
            EXPECT_FALSE(item.active);
        }
    }
}

TEST(FillAndStrokeControl, LinePointShapeAndSize) {
    // The number 3 is no shape name and is dropped, which leaves two options.
    const Json shapes = J(R"({"shape": {"options": [{"value": "Circle"}, {"value": "Square"}, {"value": 3}]}})");
    // The options run from 0.2 to 6.0 in steps of 0.2, so option i is 0.2 times i + 1 and size 3
    // is option 14. A small deviation is tolerated: 3.04 still selects 3.0, but 1.5, halfway
    // between 1.4 and 1.6, selects nothing. 7 lies past the end, and the label shows the size as
    // given. A null here stands for a missing size, which reads as 3.
    const struct {
        Json size;
        const char* label;
        std::optional<std::size_t> current;
    } sizes[] = {{3, "Size 3 ▾", 14}, {3.04, "Size 3.04 ▾", 14}, {1.5, "Size 1.5 ▾", std::nullopt},
                 {1.6, "Size 1.6 ▾", 7}, {7, "Size 7 ▾", std::nullopt}, {nullptr, "Size 3 ▾", 14}};
    for (const auto& c : sizes) {
        Json config{{"identity", "linePoint-0-1"}, {"controls", shapes}, {"shapeDisplay", "Square"}};
        // Leaves the key out altogether for the null case instead of storing a null.
        if (!c.size.is_null()) config["size"] = c.size;
        const ItemSection s = fill_stroke_of(config);
        const ToolbarItem& size = s.items[4];
        EXPECT_EQ(size.label, c.label);
        EXPECT_EQ(fill_stroke_list_of(size).current, c.current) << c.label;
        EXPECT_EQ(fill_stroke_list_of(size).path, "line.pointMarker.overrides.0.1.radius");
        ASSERT_EQ(fill_stroke_list_of(size).options.size(), 30u);
        EXPECT_EQ(fill_stroke_list_of(size).options[2].label, "0.6");
        // Compared exactly: in floating point 3 * 0.2 is slightly more than 0.6, so the option's
        // value has to be the rounded number.
        EXPECT_EQ(fill_stroke_list_of(size).options[2].value, 0.6);
        EXPECT_EQ(fill_stroke_list_of(size).options[29].label, "6.0");
        const ToolbarItem& shape = s.items[3];
        EXPECT_EQ(shape.label, "Square ▾");
        EXPECT_EQ(fill_stroke_list_of(shape).current, 1u);
        EXPECT_EQ(fill_stroke_list_of(shape).path, "line.pointMarker.overrides.0.1.shape");
        ASSERT_EQ(fill_stroke_list_of(shape).options.size(), 2u);
        // The option shows "Square" but writes the lower-case name.
        EXPECT_EQ(fill_stroke_list_of(shape).options[1].value, "square");
    }
    // Without a shapeDisplay the button reads as a circle.
    EXPECT_EQ(fill_stroke_of(Json{{"identity", "linePoint-0-1"}}).items[3].label, "Circle ▾");
}

TEST(FillAndStrokeControl, PieSlice) {
    FillStrokeCase with_override;
    // Slice 3 has the three stroke properties plus "explode", which is no stroke property and must
    // survive the reset.
    with_override.document = J(R"({"chartType": "pie", "pie": {"overrides": {"3": {"stroke": "#000", "strokeWidth": 2,
        "strokeDashArray": "2,2", "explode": 4}}}})");
    // The path takes the text after "pie-" as it stands, while the slice number is parsed from it:
    // "+2" gives path "+2" and slice 2. Text that is no number, an empty rest and a number too
    // large for 64 bits all give slice 0.
    const struct {
        const char* identity;
        FillStrokeCase setup;
        std::int64_t slice;
        const char* base;
        Json reset;
    } cases[] = {
        {"pie-3", with_override, 3, "pie.overrides.3", J(R"({"explode": 4})")},
        {"pie-3", {}, 3, "pie.overrides.3", Json::object()},
        {"pie-+2", {}, 2, "pie.overrides.+2", Json::object()},
        {"pie-x", {}, 0, "pie.overrides.x", Json::object()},
        {"pie-", {}, 0, "pie.overrides.", Json::object()},
        {"pie-99999999999999999999", {}, 0, "pie.overrides.99999999999999999999", Json::object()},
    };
    for (const auto& c : cases) {
        const ItemSection s = fill_stroke_of(Json{{"identity", c.identity}}, c.setup);
        EXPECT_EQ(s.label, "Fill & Stroke");
        ASSERT_EQ(fill_stroke_ids(s), (std::vector<std::string>{"fillAndStroke.fillColor", "fillAndStroke.strokeColor",
                                                                  "fillAndStroke.resetStroke", "fillAndStroke.strokeStyle"}));
        EXPECT_EQ(s.items[0].label, "Slice ▾");
        // The fill path names just the property; the slice is carried in the action's index.
        EXPECT_EQ(fill_stroke_list_of(s.items[0]).path, "fillColor");
        EXPECT_EQ(s.items[0].action.form, ItemActionForm::SeriesColor);
        EXPECT_EQ(s.items[0].action.index, c.slice) << c.identity;
        EXPECT_EQ(fill_stroke_list_of(s.items[1]).path, std::string(c.base) + ".stroke");
        EXPECT_EQ(s.items[1].action.form, ItemActionForm::Apply);
        // The reset replaces the whole override of the slice with what remains of it. With no
        // override stored it still writes an empty object.
        EXPECT_EQ(std::get<FixedValue>(s.items[2].value).path, c.base);
        EXPECT_EQ(written(s.items[2]), c.reset) << c.identity;
        // One choice sets width and dash pattern, so the action carries two paths.
        EXPECT_EQ(s.items[3].action.form, ItemActionForm::WidthAndStyle);
        EXPECT_EQ(s.items[3].action.text, std::string(c.base) + ".strokeWidth");
        EXPECT_EQ(s.items[3].action.second_text, std::string(c.base) + ".strokeDashArray");
    }
}

TEST(FillAndStrokeControl, ScatterPointResets) {
    // Each reset removes its own properties and keeps the rest: with stroke, strokeWidth and
    // colour stored, the stroke reset leaves the colour and the colour reset leaves the two stroke
    // values. Where there is nothing to remove, or the override is no object, the reset is empty,
    // unlike on a pie slice.
    const struct {
        const char* overrides;
        Json reset_stroke;  // null: Empty
        Json reset_colour;
    } cases[] = {
        {R"({"color": "red", "shape": "square"})", nullptr, J(R"({"shape": "square"})")},
        {R"({"stroke": "red", "strokeWidth": 1, "color": "blue"})", J(R"({"color": "blue"})"), J(R"({"stroke": "red", "strokeWidth": 1})")},
        {R"({})", nullptr, nullptr},
        {R"("not an object")", nullptr, nullptr},
    };
    for (const auto& c : cases) {
        FillStrokeCase setup;
        setup.document = Json{{"chartType", "scatter"}, {"scatter", {{"overrides", {{"4", J(c.overrides)}}}}}};
        // The identity "point-x" holds no number, so the 4 in the paths comes from pointIndex.
        const ItemSection s = fill_stroke_of(J(R"({"identity": "point-x", "pointIndex": 4, "shapeDisplay": "Circle"})"), setup);
        ASSERT_EQ(fill_stroke_ids(s), (std::vector<std::string>{"fillAndStroke.fillColor", "fillAndStroke.strokeColor",
                                                                  "fillAndStroke.resetStroke", "fillAndStroke.strokeStyle",
                                                                  "fillAndStroke.shape", "fillAndStroke.resetColor"}));
        EXPECT_EQ(fill_stroke_list_of(s.items[0]).path, "scatter.overrides.4.color");
        EXPECT_EQ(fill_stroke_list_of(s.items[1]).path, "scatter.overrides.4.stroke");
        EXPECT_EQ(written(s.items[2]), c.reset_stroke) << c.overrides;
        EXPECT_EQ(written(s.items[5]), c.reset_colour) << c.overrides;
        EXPECT_EQ(s.items[3].action.text, "scatter.overrides.4.strokeWidth");
        EXPECT_EQ(fill_stroke_list_of(s.items[4]).path, "scatter.overrides.4.shape");
    }
    // A point index that is no whole unsigned number: not a scatter point.
    for (const Json& index : {Json(-1), Json(1.5)})
        EXPECT_EQ(fill_stroke_of(Json{{"identity", "point-1"}, {"pointIndex", index}}).items.size(), 1u) << index.dump();
}

TEST(FillAndStrokeControl, SegmentsResetOnlyWhatIsThere) {
    const char* const bare = R"({"chartType": "clusteredBar", "seriesData": [["", "a", "b"], ["s", 1, 2]]})";
    const char* const coloured =
        R"({"chartType": "clusteredBar", "seriesData": [["", "a", "b"], ["s", 1, 2]], "bar": {"series": {"0": {"overrides": {"1": {"color": "red"}}}}}})";
    // The two documents differ only in a stored colour for the second segment of series 0. That is
    // the segment the key "0-1" selects, so the colour reset becomes available in the second
    // round.
    for (const bool own_colour : {false, true}) {
        FillStrokeCase setup;
        setup.document = J(own_colour ? coloured : bare);
        setup.selected = {"0-1"};
        const ItemSection s = fill_stroke_of(J(R"({"fillColor": "#000000"})"), setup);
        ASSERT_EQ(fill_stroke_ids(s), (std::vector<std::string>{"fillAndStroke.fillColor", "fillAndStroke.resetColor",
                                                                  "fillAndStroke.strokeColor", "fillAndStroke.resetStroke",
                                                                  "fillAndStroke.strokeStyle"}));
        // Every item has the same action form and is told apart by this property name, in the
        // order of the items.
        const char* properties[] = {"color", "resetColor", "stroke", "resetStroke", "strokeStyle"};
        for (std::size_t i = 0; i < 5; ++i) {
            EXPECT_EQ(s.items[i].action.form, ItemActionForm::SeriesStrokeStyle);
            EXPECT_EQ(s.items[i].action.text, properties[i]);
        }
        EXPECT_EQ(fill_stroke_list_of(s.items[0]).path, "color");
        EXPECT_EQ(fill_stroke_list_of(s.items[0]).current, 0u);
        EXPECT_EQ(std::holds_alternative<FixedValue>(s.items[1].value), own_colour);
        if (own_colour) {
            EXPECT_EQ(std::get<FixedValue>(s.items[1].value).path, "reset");
        }
        // Neither document stores a stroke, so the stroke reset stays empty in both rounds.
        EXPECT_TRUE(std::holds_alternative<EmptyValue>(s.items[3].value));
    }
}

TEST(FillAndStrokeControl, SeriesTargets) {
    // A plain series index makes the fill a series colour with a drop-down label. A waterfall, or
    // a config without an index, gets a plain "Fill" that is applied directly. Further items
    // appear only when the key order names them, and its entry 4 is skipped.
    const struct {
        const char* config;
        const char* fill_label;
        ItemActionForm form;
        std::vector<std::string> ids;
    } cases[] = {
        {R"({"seriesIndex": 2})", "Fill ▾", ItemActionForm::SeriesColor, {"fillAndStroke.fillColor"}},
        {R"({"seriesIndex": 2, "isWaterfall": true})", "Fill", ItemActionForm::Apply, {"fillAndStroke.fillColor"}},
        {R"({})", "Fill", ItemActionForm::Apply, {"fillAndStroke.fillColor"}},
        {R"({"seriesIndex": 1, "controls": {"keyOrder": ["fillColor", "strokeColor", 4, "labelText"]}})", "Fill ▾",
         ItemActionForm::SeriesColor, {"fillAndStroke.fillColor", "fillAndStroke.strokeColor", "fillAndStroke.labelText"}},
    };
    for (const auto& c : cases) {
        FillStrokeCase setup;
        setup.document = J(R"({"chartType": "line"})");
        const ItemSection s = fill_stroke_of(J(c.config), setup);
        EXPECT_EQ(fill_stroke_ids(s), c.ids) << c.config;
        EXPECT_EQ(s.items[0].label, c.fill_label) << c.config;
        EXPECT_EQ(s.items[0].action.form, c.form);
        // Only the case with the key order has three items, the last being the label text.
        if (c.ids.size() == 3) {
            EXPECT_EQ(s.items[2].label, "Label");
        }
    }
    // No config at all on a bar-family chart: the segments.
    FillStrokeCase stacked;
    // The chart type alone leads to the five segment items here, as there is neither a config nor
    // a selection.
    stacked.document = J(R"({"chartType": "stackedBar"})");
    ToolbarViewContext context;
    context.document = &stacked.document;
    EXPECT_EQ(fill_and_stroke_control(J(R"({"type": "fillAndStroke"})"), context).items.size(), 5u);
}

TEST(FillAndStrokeControl, TabsByItem) {
    // Writes each tab as its title and item count, so "Stroke:2" is a Stroke tab with two items.
    const auto titles = [](const std::vector<ItemSection>& tabs) {
        std::vector<std::string> out;
        for (const ItemSection& tab : tabs) out.push_back(tab.label + ":" + std::to_string(tab.items.size()));
        return out;
    };
    // The five point items split into the fill, then stroke colour and style, then shape and size.
    EXPECT_EQ(titles(fill_stroke_marker_tabs(fill_stroke_of(J(R"({"identity": "linePoint-1-1"})")))),
              (std::vector<std::string>{"Fill:1", "Stroke:2", "Marker:2"}));
    // The stroke reset belongs to the Stroke tab, which makes three. A slice has no marker items,
    // and the empty tab is left out.
    EXPECT_EQ(titles(fill_stroke_marker_tabs(fill_stroke_of(J(R"({"identity": "pie-1"})")))),
              (std::vector<std::string>{"Fill:1", "Stroke:3"}));
    FillStrokeCase line;
    line.document = J(R"({"chartType": "line"})");
    // The fill is present although the key order does not name it, and the label text ends up in
    // the Marker tab.
    const auto series = fill_stroke_marker_tabs(
        fill_stroke_of(J(R"({"seriesIndex": 0, "controls": {"keyOrder": ["strokeColor", "labelText"]}})"), line));
    EXPECT_EQ(titles(series), (std::vector<std::string>{"Fill:1", "Stroke:1", "Marker:1"}));
    EXPECT_EQ(series[2].items[0].id, "fillAndStroke.labelText");
}

}  // namespace
}  // namespace kg::addin::toolbar
