// The element actions of the context menus: one table over the default
// charts (the command an item gives, what it writes, and undo back to the
// same bytes), then the rules of arrows, anchors, data labels, point
// markers, the shared helpers and the list orders on small documents.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "src-pptx-com-addin/ui-model/chart_writes/combo_series.h"
#include "src-pptx-com-addin/ui-model/chart_writes/per_item_writes.h"
#include "src-pptx-com-addin/ui-model/editing/json_model.h"
#include "src-pptx-com-addin/ui-model/editing/list_ordering.h"
#include "src-pptx-com-addin/ui-model/menu/action_helpers.h"
#include "src-pptx-com-addin/ui-model/menu/arrow_actions.h"
#include "src-pptx-com-addin/ui-model/menu/axis_actions.h"
#include "src-pptx-com-addin/ui-model/menu/chart_part_toggles.h"
#include "src-pptx-com-addin/ui-model/menu/context_menus.h"
#include "src-pptx-com-addin/ui-model/menu/data_label_actions.h"
#include "src-pptx-com-addin/ui-model/menu/element_actions.h"
#include "src-pptx-com-addin/ui-model/menu/element_lookup.h"
#include "src-pptx-com-addin/ui-model/menu/label_actions.h"
#include "src-pptx-com-addin/ui-model/path/path_edit.h"
#include "src-pptx-com-addin/ui-model/tests/drawn_chart_fixture.h"
#include "src-pptx-com-addin/ui-model/tests/ui_model_fixture.h"

namespace kg::addin::menu {
namespace {

using addin::testing::J;

using addin::testing::Drawn;

// A default chart, with a merge patch (JSON text) put in first when one is given.
Drawn drawn_patched(std::string_view type, const char* patch = nullptr) {
    // The patch is given as text to keep the tables readable; a null pointer becomes a null Json,
    // which leaves the default chart as it is.
    return addin::testing::drawn_default(type, patch ? J(patch) : Json());
}

// Reads the undo operations from the command itself, so the tests pass the very object they
// executed. A leaf command applies its operations in the order they are stored.
void undo_command(const EditCommand& command, Json& document) {
    if (command.kind == CommandKind::Composite) {
        // Children are undone last to first. When the first child creates an empty collection and
        // the second puts an entry into it, the entry has to go before the collection is taken
        // back.
        for (auto it = command.children.rbegin(); it != command.children.rend(); ++it) undo_command(*it, document);
        return;
    }
    for (const PathOp& op : command.undo_ops) apply_path_op(document, op);
}

// The members that the expected arrow objects have in common. They are spelled out here and not
// taken from the code under test, so a changed default shows up as a failure.
Json base_style(const char* type) {
    return Json{{"chartType", type}, {"labelShape", "pill"}, {"lineColor", "#000000"}, {"lineWidth", 1.5}, {"lineStyle", "solid"}};
}
// The overlay has no conflicts to settle: none of the style members shares its name with the
// members the tables pass in, so the order of the two arguments does not matter to the expected
// value.
Json styled(const char* type, Json object) { return json_object_overlay(std::move(object), base_style(type)); }
// A null series stands for the column as a whole, as with the "barTop" anchors of a stacked bar; a
// number picks one series, and the text "total" is used for a waterfall total.
Json anchor(std::uint32_t c, Json s, const char* kind) { return element_selector_json(c, std::move(s), kind); }
// Level arrows name their two ends as anchor points, where the other arrows use start and end
// columns. The order of `a` and `b` is part of the expected value.
Json level(const char* type, Json a, Json b) {
    return styled(type, Json{{"anchorPoints", Json::array({std::move(a), std::move(b)})},
                             {"verticalLinePositionIndex", nullptr},
                             {"displayMode", "percentage"},
                             {"label", ""},
                             {"fontSize", 8}});
}

// One menu item on a drawn element of a default chart: the command's
// writes (an arrow's path up to its fresh id), the document after it, and
// undo back to the same text.
TEST(MenuElementActions, DefaultChartsTable) {
    // `path` does double duty: a full path is compared as it stands, while one ending in a dot
    // names the collection that a new object with an unknown id goes into.
    struct Case {
        const char* type;
        const char* element;
        const char* command;
        const char* path;  // the one write; an arrow's collection path ends in "."
        Json value;
        const char* patch = nullptr;  // put into the default document first
    };
    // The command id does not say which way the value goes. "hideDataLabel" on a segment writes
    // true, because the labels of the default chart are hidden: the actions toggle what the
    // document holds, whichever of the two ids is sent.
    const Case cases[] = {
        {"stackedBar", "totalLabel-1", "showCAGRArrow", "annotations.cagrs.",
         styled("stackedBar", {{"start", 0}, {"end", 1}, {"startSeries", nullptr}, {"endSeries", nullptr}, {"label", ""}, {"fontSize", 8}})},
        {"stackedBar", "totalLabel-2", "showDifferenceArrow", "annotations.differenceArrows.",
         styled("stackedBar", {{"start", 1}, {"end", 2}, {"startSeries", nullptr}, {"endSeries", nullptr}, {"displayMode", "percentage"}})},
        {"stackedBar100", "totalLabel-1", "showLevelArrow", "annotations.levelArrows.",
         level("stackedBar100", anchor(0, nullptr, "barTop"), anchor(1, nullptr, "barTop"))},
        {"waterfall", "totalLabel-1", "showLevelArrow", "annotations.levelArrows.",
         level("waterfall", anchor(0, "total", "waterfallTotal"), anchor(1, nullptr, "barTop"))},
        {"stackedBar", "segment-1-1", "hideDataLabel", "bar.series.1.overrides.1.dataLabel.visible", true},
        {"stackedBar", "segment-2-1", "showCAGRArrow", "annotations.cagrs.",
         styled("stackedBar", {{"start", 0}, {"end", 2}, {"startSeries", nullptr}, {"endSeries", nullptr}, {"label", ""}, {"fontSize", 8}})},
        {"clusteredBar", "legendText-1", "hideDataLabel", "annotations.dataLabels.visible.1", true},
        {"line", "legendText-1", "hideLegend", "legend.itemVisibility.1", false},
        {"line", "line-0", "showDataLabel", "annotations.dataLabels.visible.0", true},
        {"line", "line-1", "hideLinePoints", "line.overrides.1.drawPoints", true},
        {"line", "line-0", "showLevelArrow", "annotations.levelArrows.",
         level("line", anchor(0, 0, "linePoint"), anchor(1, 0, "linePoint"))},
        {"line", "point-1-0", "hideLinePoints", "line.pointMarker.overrides", J(R"({"0": {"1": {"visible": false}}})"),
         R"({"line": {"drawPoints": true}})"},
        {"line", "point-2-1", "showDataLabel", "line.dataLabels.overrides", J(R"({"1": {"2": {"visible": true}}})"),
         R"({"line": {"drawPoints": true}})"},
        {"stackedBar", "axisLabel-bottom-1", "hideAxisLabel", "axes.bottom.labels.overrides.byIndex.1.visible", false},
        {"stackedBar", "axisLabel-left-2", "hideAxisLabel", "axes.left.labels.overrides.byValue", J(R"({"16": {"visible": false}})")},
        {"stackedBar", "axisLabel-left-2", "showHorizontalGridlines", "axes.left.gridlines.overrides", J(R"({"16": {"visible": true}})")},
        {"line", "axisLine-left", "showAxisTitle", "axes.left.axisTitle.visible", true},
        {"line", "axisLine-left", "hideTickMarks", "axes.left.tickMarks.visible", false},
        {"stackedArea", "area-1", "showDataLabel", "annotations.dataLabels.visible.1", true},
        {"pie", "slice-2", "hideDataLabel", "annotations.dataLabels.visible.2", true},
        {"donut", "slice-0", "hideLegend", "legend.itemVisibility.0", false},
        {"scatter", "point-2-0", "showDataLabel", "annotations.dataLabels.visible.0", true},  // the point's group
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.element + " " + c.command);
        const Drawn d = drawn_patched(c.type, c.patch);
        // Without this a missing element would still be turned into a hit below, and the case
        // would fail far from its cause.
        ASSERT_NE(find_drawing_element(d.drawing.elements, c.element), nullptr);
        // The facts about the chart are gathered from the same document and drawing as the hit, so
        // indices such as series and columns mean the same in both.
        const ChartMenuState state = build_menu_state(d.document, d.drawing);
        const HitElement hit = hit_element_for_id(d.document, d.drawing, std::string(c.element));
        // Nothing is selected, so the command has to follow from the element under the pointer
        // alone.
        const std::vector<Json> targets;
        const MenuContext context{d.document, hit, targets, state};
        // The kind picks the group of actions that is asked. It is worked out from the hit, as a
        // menu would do it, and not written in the table.
        const auto kind = context_menu_kind(hit);
        ASSERT_TRUE(kind);
        std::optional<EditCommand> command = element_actions(context, std::uint8_t(*kind), c.command);
        ASSERT_TRUE(command);
        const std::string_view path = c.path;
        std::string written;
        // A new arrow gets a fresh id on each run, so only the start of its path can be compared.
        if (path.ends_with(".")) {
            // A create carries its object in an operation and not in `writes`, which is why the
            // two branches read different members of the command.
            EXPECT_EQ(command->kind, CommandKind::CreateObjectProperty);
            ASSERT_EQ(command->ops.size(), 1u);
            written = command->ops[0].path;
            EXPECT_TRUE(written.starts_with(path)) << written;
            // The fresh id is ten characters long; the length is checked because the id itself
            // cannot be.
            EXPECT_EQ(written.size(), path.size() + 10);
            EXPECT_EQ(command->ops[0].value, c.value) << command->ops[0].value.dump();
        } else {
            // The other actions here are expected to do their work in a single write, so a stray
            // second one fails the case.
            ASSERT_EQ(command->writes.size(), 1u);
            written = command->writes[0].path;
            EXPECT_EQ(written, path);
            EXPECT_EQ(command->writes[0].value, c.value) << command->writes[0].value.dump();
        }

        // Works on a copy, so that `d.document` stays as the text to compare with after the undo.
        Json document = d.document;
        execute_edit_command(*command, document);
        // Reads the value back through the path, which shows that the write arrived at the place
        // it names and not just that the command claims it.
        EXPECT_EQ(*get_path_value(document, written), c.value);
        undo_command(*command, document);
        // Comparing the text is stricter than comparing values: it also tells 1 from 1.0. An empty
        // object that the edit created on its way and the undo left behind would show up as well.
        EXPECT_EQ(document.dump(), d.document.dump());
    }
}

// A command as the list of what it does: each write as [path, value], each
// operation of a create or delete as [op path, value]; fresh ids (the last
// step of a created path, a new break's "id") read as "ID".
Json command_outline(const EditCommand& command) {
    Json out = Json::array();
    // Fresh ids are gathered during the walk and replaced at the end, because the same id can
    // occur in a path and inside the value.
    std::vector<std::string> ids;
    // A lambda cannot call itself by name, so it is handed to itself as the second argument.
    auto walk = [&](const EditCommand& c, auto&& self) -> void {
        // A composite is flattened into its children, in order. Writes stored on the composite
        // itself are not listed, since the walk returns after the children.
        if (c.kind == CommandKind::Composite) {
            for (const EditCommand& child : c.children) self(child, self);
            return;
        }
        for (const DocumentWrite& w : c.writes) {
            out.push_back(Json::array({w.path, w.value}));
            // A new break is appended to the list, so its id is read from the last entry; the
            // breaks before it keep their real ids in the outline.
            if (w.path.ends_with(".breaks") && w.value.is_array() && !w.value.empty())
                ids.push_back(w.value.back().value("id", ""));
        }
        // Operations are listed only for a command without writes, so one that has both is not
        // shown twice.
        if (c.writes.empty())
            for (const PathOp& op : c.ops) {
                out.push_back(Json::array({op.path, op.value}));
                // The last step of a created path is the id: "annotations.levelLines." followed by
                // the id becomes "annotations.levelLines.ID".
                if (c.kind == CommandKind::CreateObjectProperty) ids.push_back(op.path.substr(op.path.rfind('.') + 1));
            }
    };
    walk(command, walk);
    std::string text = out.dump();
    // Replaces each occurrence in the text, for a level line both the path and the "id" inside its
    // value. An empty id is skipped, because searching for an empty text succeeds at once and the
    // loop would never end.
    for (const std::string& id : ids)
        for (std::size_t at; !id.empty() && (at = text.find(id)) != std::string::npos;) text.replace(at, id.size(), "ID");
    return Json::parse(text);
}

// The general menu's rows (and the rows that hand over to them) on the
// default charts: what each command does, and undo back to the same text.
TEST(MenuElementActions, GeneralMenuTable) {
    // `outline` is JSON text in the form that `command_outline` gives. A case whose row has no
    // command id names the row by its label and sets `by_label`.
    struct Case {
        const char* type;
        const char* element;
        const char* command;  // a command id, or the row's label when `by_label`
        const char* outline;
        bool by_label = false;
    };
    // Switching a part for the whole chart also clears the overrides of its single elements, or a
    // label hidden by itself would stay hidden after "show all". The break numbers follow from the
    // ticks around them: 10.5 and 14.5 are a tenth of 5 in from 10 and 15, and 16.4 and 19.6 a
    // tenth of 4 in from 16 and 20.
    const Case cases[] = {
        {"waterfall", "frame", "showTitle", R"([["title.visible",true]])"},
        {"waterfall", "frame", "showLegend", R"([["legend.visible",true]])"},
        {"waterfall", "frame", "hideYAxis", R"([["axes.left.visible",false]])"},
        {"combo", "frame", "showVerticalGridlines", R"([["axes.bottom.gridlines.visible",true],["axes.bottom.gridlines.overrides",{}]])"},
        {"waterfall", "frame", "showDataLabel", R"([["waterfall.overrides",{}],["annotations.dataLabels.visible",[true]]])"},
        {"waterfall", "frame", "hideTotalLabel", R"([["annotations.totals.overrides",{}],["annotations.totals.visible",false]])"},
        {"stackedBar", "totalLabel-1", "hideTotalLabel", R"([["annotations.totals.overrides",{}],["annotations.totals.visible",false]])"},
        {"pie", "nothing", "hideSeriesLabel", R"([["seriesLabels.overrides",{}],["seriesLabels.visible",false]])"},
        {"combo", "frame", "addAxisBreak", R"([["axes.left.breaks",[{"coverageMode":"local","domainEnd":14.5,"domainStart":10.5,"gapPixels":4,"id":"ID"}]]])"},
        // The middle tick, 20, is where the second column's first segment
        // ends: a break around it would not be drawn, so it goes between
        // that tick and the tick below.
        {"stackedBar", "frame", "addAxisBreak", R"([["axes.left.breaks",[{"coverageMode":"local","domainEnd":19.6,"domainStart":16.4,"gapPixels":4,"id":"ID"}]]])"},
        {"line", "axisLine-left", "addAxisBreak", R"([["axes.left.breaks",[{"coverageMode":"fullWidth","domainEnd":14.5,"domainStart":10.5,"gapPixels":4,"id":"ID"}]]])"},
        {"waterfall", "frame", "showLevelLine", R"([["annotations.levelLines.ID",{"axisPosition":"left","color":"#000000","dashArray":"","id":"ID","label":"75.0","labelBackground":true,"labelFontColor":"#000000","labelFontFamily":"Arial","labelFontSize":10,"labelPosition":"right","labelVisible":true,"layer":"foreground","value":75.0,"width":1.5}]])"},
        {"combo", "frame", "showShadedValueRange", R"([["annotations.shadedRegions",{}],["annotations.shadedRegions.ID",{"y":{"from":12.5,"to":{"end":"end"}}}]])"},
        {"waterfall", "frame", "showShadedCategories", R"([["annotations.shadedRegions",{}],["annotations.shadedRegions.ID",{"x":{"from":{"at":"before","category":1},"to":{"at":"after","category":1}}}]])"},
        {"scatter", "frame", "showShadedArea", R"([["annotations.shadedRegions",{}],["annotations.shadedRegions.ID",{"x":{"from":{"end":"start"},"to":{"end":"end"}},"y":{"from":14.0,"to":21.0}}]])"},
        {"pie", "nothing", "Add centre text", R"([["pie.centerLabel",{"content":"total","visible":true}],["pie.innerRadiusRatio",0.5]])", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.element + " " + c.command);
        const Drawn d = drawn_patched(c.type);
        const ChartMenuState state = build_menu_state(d.document, d.drawing);
        const HitElement hit = hit_element_for_id(d.document, d.drawing, std::string(c.element));
        const std::vector<Json> targets;
        const MenuContext context{d.document, hit, targets, state};
        const auto kind = context_menu_kind(hit);
        ASSERT_TRUE(kind);
        // Two ways in: `element_actions_b` looks the action up by the row's text,
        // `element_actions` by the kind of menu and the command id.
        std::optional<EditCommand> command =
            c.by_label ? element_actions_b(context, c.command) : element_actions(context, std::uint8_t(*kind), c.command);
        ASSERT_TRUE(command);
        // The outline is printed on a mismatch, with the ids already replaced, so it can be
        // compared with the table by eye.
        EXPECT_EQ(command_outline(*command), J(c.outline)) << command_outline(*command).dump();
        Json document = d.document;
        execute_edit_command(*command, document);
        // A command that changes nothing would pass the undo check without proving anything, so
        // the edit has to leave a trace first.
        EXPECT_NE(document.dump(), d.document.dump());
        undo_command(*command, document);
        EXPECT_EQ(document.dump(), d.document.dump());
    }
}

// Items of kinds without an action here, and kinds past the last, give none.
TEST(MenuElementActions, NoCommandOutsideTheirKinds) {
    const Drawn d = drawn_patched("pie");
    const ChartMenuState state = build_menu_state(d.document, d.drawing);
    // A real hit on a slice, so the refusals below come from the kind or the command and not from
    // an element that does not exist.
    const HitElement hit = hit_element_for_id(d.document, d.drawing, std::string("slice-0"));
    const std::vector<Json> targets;
    const MenuContext context{d.document, hit, targets, state};
    // The command itself is a valid one for a slice, as the first table shows for "slice-2"; only
    // the kind number makes it fail.
    EXPECT_FALSE(element_actions(context, 24, "hideDataLabel"));
    EXPECT_FALSE(element_actions(context, kNoMenuKind, "hideDataLabel"));
    // Here the kind is right and the command is not: an arrow id means nothing in a pie's menu.
    EXPECT_FALSE(element_actions(context, std::uint8_t(ContextMenuKind::Pie), "showCAGRArrow"));
    // Arrows: none on a pie, whatever the label.
    for (const char* label : {"showCAGRArrow", "showDifferenceArrow", "showLevelArrow"})
        EXPECT_FALSE(arrow_actions(context, label, std::nullopt)) << label;
}

// Holds the parts of a menu context so that a test can set them one by one, without a drawing. The
// tests call `context()` anew after they change a member. When it is called on a temporary, the
// parts live until the end of that full expression, so the result is used within it.
struct Ctx {
    Json document;
    HitElement hit;
    std::vector<Json> targets;
    ChartMenuState state;
    MenuContext context() const { return MenuContext{document, hit, targets, state}; }
};

// The document gets no more than its chart type; the number of categories and series stands only
// in the state. What the tests built on this expect for columns and series therefore comes from
// those facts and not from a data table.
Ctx chart_of(const char* type, std::uint64_t categories, std::uint64_t series) {
    Ctx c;
    c.document = Json{{"chartType", type}};
    c.state.category_count = categories;
    c.state.category_band_count = categories;
    // Series are numbered from 0 without gaps. Tests that need other numbers replace the list
    // afterwards.
    c.state.series_count = series;
    for (std::uint32_t s = 0; s < series; ++s) c.state.series_indices.push_back(s);
    return c;
}

// A create carries its one operation, not a claimed write.
Json arrow_value(const std::optional<EditCommand>& command) {
    // Gives null when the command is missing or has any other number of operations, so a
    // comparison with an expected object fails cleanly and nothing is dereferenced in vain.
    return command && command->ops.size() == 1 ? command->ops[0].value : Json();
}

TEST(MenuArrowActions, ColumnsAndSeriesOfNewArrows) {
    // One category of clustered bars: the arrow joins neighbouring series.
    Ctx one = chart_of("clusteredBar", 1, 3);
    // With a single category there is no second column to go to, so both ends stay in column 0 and
    // the series change. After series 2, the last of three, the next one wraps around to 0.
    Json hit_series = arrow_value(arrow_actions(one.context(), "showCAGRArrow", ElementSelector{0, Json(2)}));
    EXPECT_EQ(hit_series, styled("clusteredBar", {{"start", 0}, {"end", 0}, {"startSeries", 2}, {"endSeries", 0}, {"label", ""}, {"fontSize", 8}}));
    // Without a hit the arrow starts at the first series and goes to the second. In this form the
    // object has no label and no font size, unlike the one made from a hit.
    EXPECT_EQ(arrow_value(arrow_actions(one.context(), "showCAGRArrow", std::nullopt)),
              styled("clusteredBar", {{"start", 0}, {"end", 0}, {"startSeries", 0}, {"endSeries", 1}}));

    // Two selected bars: the outer columns, each bar's own series.
    Ctx stacked = chart_of("stackedBar", 5, 2);
    // The bars are selected right to left and a data label is among them. The label is ignored,
    // and the columns are sorted, which gives 1 to 4.
    stacked.targets = {J(R"({"type": "bar", "columnIndex": 4, "seriesIndex": 1})"), J(R"({"type": "bar", "columnIndex": 1})"),
                       J(R"({"type": "dataLabel", "columnIndex": 0, "seriesIndex": 0})")};
    // The selection wins over the hit at column 3. Each end keeps the series of its own bar: the
    // one in column 1 names none, so its series is null, and the one in column 4 has series 1.
    EXPECT_EQ(arrow_value(arrow_actions(stacked.context(), "showCAGRArrow", ElementSelector{3, Json(0)})),
              styled("stackedBar", {{"start", 1}, {"end", 4}, {"startSeries", nullptr}, {"endSeries", 1}, {"label", ""}, {"fontSize", 8}}));

    // Bar-Mekko difference arrows follow the drawn column order; series null.
    Ctx mekko = chart_of("barMekko", 3, 2);
    // Column 2 is drawn first, then 0, then 1. The arrow between columns 0 and 2 therefore starts
    // at 2, although 0 is the smaller number.
    mekko.state.mekko_column_order = {2, 0, 1};
    mekko.targets = {J(R"({"type": "bar", "columnIndex": 0, "seriesIndex": 1})"), J(R"({"type": "bar", "columnIndex": 2, "seriesIndex": 1})")};
    // Both selected bars name series 1, yet the two series come out as null.
    EXPECT_EQ(arrow_value(arrow_actions(mekko.context(), "showDifferenceArrow", ElementSelector{0, Json(1)})),
              styled("barMekko", {{"start", 2}, {"end", 0}, {"startSeries", nullptr}, {"endSeries", nullptr}, {"displayMode", "percentage"}}));

    // A clustered combo without a bar-series list: no series to walk.
    Ctx combo = chart_of("combo", 4, 3);
    // The state counts three series, but the document does not list which of them are bars. Both
    // series are then null, and the arrow joins the first two columns.
    combo.document["combo"] = J(R"({"barLayout": "clustered"})");
    EXPECT_EQ(arrow_value(arrow_actions(combo.context(), "showCAGRArrow", std::nullopt)),
              styled("combo", {{"start", 0}, {"end", 1}, {"startSeries", nullptr}, {"endSeries", nullptr}}));

    // No chart type: refused. Two arrows in a row get different ids.
    Ctx none = chart_of("", 3, 2);
    // The document is emptied after `chart_of` has filled it, so that the chart type is absent and
    // not just an empty text.
    none.document = Json::object();
    EXPECT_FALSE(arrow_actions(none.context(), "showCAGRArrow", std::nullopt));
    const auto a = arrow_actions(stacked.context(), "showCAGRArrow", std::nullopt);
    const auto b = arrow_actions(stacked.context(), "showCAGRArrow", std::nullopt);
    ASSERT_TRUE(a && b);
    // The path ends in the fresh id, so two arrows with equal values still get places of their own
    // in the collection.
    EXPECT_NE(a->ops[0].path, b->ops[0].path);
}

TEST(MenuArrowAnchors, PairsByChartType) {
    Ctx stacked = chart_of("stackedBar", 5, 2);
    // Column 4 is the last of five, so its partner is the column before it; the clicked column
    // remains the first anchor.
    EXPECT_EQ(anchor_pair_for_hit(stacked.context(), true, 4, 1), (std::array<Json, 2>{anchor(4, 1, "barTop"), anchor(3, 1, "barTop")}));
    // Any column with one to its right is joined to that: 2 goes to 3, in the same series.
    EXPECT_EQ(anchor_pair_for_hit(stacked.context(), true, 2, 1), (std::array<Json, 2>{anchor(2, 1, "barTop"), anchor(3, 1, "barTop")}));
    // With the flag off the given column and series are not used at all: the pair is the tops of
    // columns 0 and 1.
    EXPECT_EQ(anchor_pair_for_hit(stacked.context(), false, 2, 1), (std::array<Json, 2>{anchor(0, nullptr, "barTop"), anchor(1, nullptr, "barTop")}));
    Ctx single = chart_of("stackedBar", 1, 3);
    // One category leaves only column 0 for both anchors. The first goes to a single series, one
    // less than the 2 passed in, and the second to the top of the whole column.
    EXPECT_EQ(category_anchor_pair(single.state, true, 0, 2), (std::array<Json, 2>{anchor(0, 1, "barTop"), anchor(0, nullptr, "barTop")}));
    // Taking one off stops at 0, so the lowest series is paired with the top and not with a series
    // of -1.
    EXPECT_EQ(category_anchor_pair(single.state, true, 0, 0), (std::array<Json, 2>{anchor(0, 0, "barTop"), anchor(0, nullptr, "barTop")}));

    Ctx mekko = chart_of("barMekko", 3, 2);
    mekko.state.mekko_column_order = {2, 0, 1};
    // Column 1 is drawn last, so its partner is the one drawn before it, column 0. Neighbours are
    // found in the drawn order 2, 0, 1.
    EXPECT_EQ(element_index_selector(mekko.context(), true, 1), (std::array<std::uint32_t, 2>{1, 0}));
    // A column that is not in the drawn order gives the first two drawn ones.
    EXPECT_EQ(element_index_selector(mekko.context(), true, 7), (std::array<std::uint32_t, 2>{2, 0}));
    mekko.state.mekko_column_order = {5};
    // The only drawn column has no neighbour, so the partner falls back to 1.
    EXPECT_EQ(element_index_selector(mekko.context(), true, 5), (std::array<std::uint32_t, 2>{5, 1}));

    // Level arrows: a line chart always joins the first two points; a combo
    // bar series its column and the next; two selected bars win.
    Ctx line = chart_of("line", 8, 2);
    // The hit is at point 6, but the anchors are points 0 and 1; only the series is taken from the
    // hit.
    EXPECT_EQ(level_arrow_object(line.context(), true, 6, 1, false)["anchorPoints"],
              Json::array({anchor(0, 1, "linePoint"), anchor(1, 1, "linePoint")}));
    Ctx combo = chart_of("combo", 4, 2);
    // In a combo the kind of a series decides its anchor: series 1 is drawn as bars and is held by
    // "barTop", where a line series would be held by its points.
    combo.state.combo_series_kinds = std::map<std::string, std::string>{{"0", "line"}, {"1", "bar"}};
    EXPECT_EQ(level_arrow_object(combo.context(), true, 0, 1, false)["anchorPoints"],
              Json::array({anchor(0, 1, "barTop"), anchor(1, 1, "barTop")}));
    stacked.targets = {J(R"({"type": "bar", "columnIndex": 3})"), J(R"({"type": "bar", "columnIndex": 0, "seriesIndex": 1})")};
    // The anchors keep the order of the selection, 3 before 0, unlike the CAGR arrow, which sorts
    // its columns. A bar without a series is held at the top of its column and one with a series
    // at its segment.
    EXPECT_EQ(level_arrow_object(stacked.context(), true, 4, 0, true)["anchorPoints"],
              Json::array({anchor(3, nullptr, "barTop"), anchor(0, 1, "stackedBarSegment")}));

    // A waterfall has no series to default to and gives null; a line chart starts with series 0.
    EXPECT_EQ(series_index_or_default(chart_of("waterfall", 3, 1).context(), std::nullopt), Json(nullptr));
    EXPECT_EQ(series_index_or_default(line.context(), std::nullopt), Json(0));
    // An ordinary mekko is not among the chart types with arrows, while the bar-Mekko is.
    EXPECT_FALSE(arrow_chart_type(J(R"({"chartType": "mekko"})")));
    EXPECT_TRUE(arrow_chart_type(J(R"({"chartType": "barMekko"})")));
}

TEST(MenuTotalLabelActions, ArrowsFromATotalLabel) {
    Ctx stacked = chart_of("stackedBar", 4, 2);
    // Replaces the attributes as a whole, so a series index set for one check does not leak into
    // the next call.
    auto at = [&](Ctx& c, const char* column, const char* command) {
        c.hit.attributes = {{"data-column-index", column}};
        return total_label_element_actions(c.context(), command);
    };
    // From column 3 the arrow comes from the column before it, so it starts at 2.
    EXPECT_EQ(arrow_value(at(stacked, "3", "showCAGRArrow"))["start"], 2);
    EXPECT_FALSE(at(stacked, "4", "showCAGRArrow"));  // no band 4
    // The column arrives as text from an attribute; text that is no number gives no command.
    EXPECT_FALSE(at(stacked, "x", "showCAGRArrow"));

    Ctx clustered = chart_of("clusteredBar", 4, 6);
    // The series numbers have a gap, which shows that the default is the first entry of the list,
    // 2, and neither 0 nor a count.
    clustered.state.series_indices = {2, 5};
    EXPECT_EQ(arrow_value(at(clustered, "1", "showCAGRArrow"))["startSeries"], 2);
    // Added beside the column index, which the last call of `at` has left in place. The series
    // named by the label is taken as it is, even though 7 is not in the list.
    clustered.hit.attributes["data-series-index"] = "7";
    EXPECT_EQ(arrow_value(total_label_element_actions(clustered.context(), "showCAGRArrow"))["endSeries"], 7);

    Ctx mekko = chart_of("barMekko", 3, 2);
    // CAGR arrows are refused on a bar-Mekko, while the difference arrow below is made.
    EXPECT_FALSE(at(mekko, "1", "showCAGRArrow"));
    EXPECT_EQ(arrow_value(at(mekko, "2", "showDifferenceArrow"))["startSeries"], nullptr);  // no band check
    Ctx hundred = chart_of("stackedBar100", 3, 2);
    EXPECT_TRUE(at(hundred, "1", "showLevelArrow"));
}

TEST(MenuDataLabelActions, SelectionsByChartType) {
    Ctx line = chart_of("line", 4, 2);
    // The third target has no column, so it points at no single label and is passed over.
    line.targets = {J(R"({"type": "dataLabel", "seriesIndex": 0, "columnIndex": 2})"),
                    J(R"({"type": "dataLabel", "seriesIndex": 1, "columnIndex": 2})"), J(R"({"type": "dataLabel", "seriesIndex": 1})")};
    auto hide = data_label_actions(line.context(), "hideDataLabel");
    ASSERT_TRUE(hide);
    // Both labels go into one write of the whole table, keyed by series and then by column.
    EXPECT_EQ(hide->writes, (std::vector<DocumentWrite>{
                                {"line.dataLabels.overrides", J(R"({"0": {"2": {"visible": false}}, "1": {"2": {"visible": false}}})")}}));
    // Applied so that the next call starts from hidden labels. Showing them takes the entries out
    // again and leaves an empty table, with no explicit true in it.
    apply_edit_command(line.document, *hide);
    EXPECT_EQ(data_label_actions(line.context(), "showDataLabel")->writes[0].value, Json::object());

    Ctx waterfall = chart_of("waterfall", 3, 1);
    waterfall.targets = {J(R"({"type": "dataLabel", "seriesIndex": 0, "columnIndex": 2})")};
    // The waterfall path names the column first and the series second, the reverse of the bar path
    // further down, where the series comes before the column.
    EXPECT_EQ(data_label_actions(waterfall.context(), "showDataLabel")->writes[0].path, "waterfall.overrides.2.0.dataLabel.visible");

    Ctx combo = chart_of("combo", 4, 2);
    combo.state.combo_series_kinds = std::map<std::string, std::string>{{"0", "line"}, {"1", "bar"}};
    // The bar label is selected before the line label, yet the command below writes the line table
    // first: the kind of series sets the order, not the selection.
    combo.targets = {J(R"({"type": "dataLabel", "seriesIndex": 1, "columnIndex": 2})"),
                     J(R"({"type": "dataLabel", "seriesIndex": 0, "columnIndex": 2})")};
    auto both = data_label_actions(combo.context(), "hideDataLabel");
    ASSERT_TRUE(both);
    // Lines and bars keep their labels in different places, so one selection across both needs two
    // writes. Making them one composite lets the user undo them in one step.
    EXPECT_EQ(both->kind, CommandKind::Composite);
    EXPECT_EQ(both->writes[0].path, "line.dataLabels.overrides");
    EXPECT_EQ(both->writes[1].path, "bar.series.1.overrides.2.dataLabel.visible");
    // Single data labels of a pie are not handled here, so the request gives no command whatever
    // is selected.
    EXPECT_FALSE(data_label_actions(chart_of("pie", 4, 2).context(), "hideDataLabel"));

    // Line points: shown points lose their member when the series shows labels.
    Ctx area = chart_of("stackedArea", 4, 2);
    // Series 0 has its labels off and series 1 has them on, so showing a point needs an explicit
    // true in the first and only the removal of its hide in the second.
    area.document["annotations"] = J(R"({"dataLabels": {"visible": [false, true]}})");
    area.document["area"] = J(R"({"dataLabels": {"overrides": {"1": {"3": {"visible": false}}}}})");
    area.targets = {J(R"({"type": "linePoint", "seriesIndex": 0, "columnIndex": 3})"),
                    J(R"({"type": "linePoint", "seriesIndex": 1, "columnIndex": 3})"),
                    J(R"({"type": "linePoint", "seriesIndex": "2", "columnIndex": 3})")};
    // Series 1 vanishes from the table, because its hide was all it held. The target with the text
    // "2" as its series is skipped: an index has to be a number.
    EXPECT_EQ(point_data_label_actions(area.context(), "showDataLabel")->writes[0].value, J(R"({"0": {"3": {"visible": true}}})"));

    // Series 3 lies past the end of a list with one entry and still counts as shown; an empty list
    // counts as hidden.
    EXPECT_TRUE(series_data_labels_visible(J(R"({"annotations": {"dataLabels": {"visible": [true]}}})"), 3));
    EXPECT_FALSE(series_data_labels_visible(J(R"({"annotations": {"dataLabels": {"visible": []}}})"), 0));
}

TEST(MenuLabelActions, SeriesLabelsAndPointMarkers) {
    // A single flag becomes one per series; then one element changes.
    Ctx line = chart_of("line", 4, 3);
    // One flag stands for the whole chart, so hiding one series has to spread it into a list
    // first.
    line.document = J(R"({"chartType": "line", "annotations": {"dataLabels": {"visible": true}},
                          "seriesData": [["", "a"], ["s0", 1], ["s1", 2], ["s2", 3]]})");
    line.hit.attributes = {{"data-series-index", "2"}};
    auto hide = series_data_label_actions(line.context(), "hideDataLabel");
    ASSERT_TRUE(hide);
    // Only index 2 changes; the others take over the single flag's true, so no other series
    // changes its look.
    EXPECT_EQ(hide->writes[0].value, J("[true, true, false, true]"));
    // After this the document holds a list, and the next call can write a single element of it
    // where the first had to write the whole.
    apply_edit_command(line.document, *hide);
    line.hit.attributes = {{"data-series-index", "0"}};
    EXPECT_EQ(series_data_label_actions(line.context(), "hideDataLabel")->writes[0].path, "annotations.dataLabels.visible.0");

    // Labels switched on for an area series clear its per-point hides.
    Ctx area = chart_of("stackedArea", 4, 2);
    // Point 2 of series 1 is only hidden, while point 3 is hidden and also moved by 1.
    area.document = J(R"({"chartType": "stackedArea", "annotations": {"dataLabels": {"visible": [false, false]}},
                          "area": {"dataLabels": {"overrides": {"1": {"2": {"visible": false}, "3": {"visible": false, "dx": 1}}}}}})");
    area.hit.attributes = {{"data-series-index", "1"}};
    auto on = series_data_label_actions(area.context(), "showDataLabel");
    ASSERT_TRUE(on);
    // The flag alone would leave both points hidden. Point 2 has nothing left and goes, and point
    // 3 loses its hide but keeps its shift.
    EXPECT_EQ(on->writes, (std::vector<DocumentWrite>{{"annotations.dataLabels.visible.1", true},
                                                      {"area.dataLabels.overrides", J(R"({"1": {"3": {"dx": 1}}})")}}));

    // A point marker on a chart without one: the whole new marker object.
    const Json bare = J(R"({"chartType": "line", "line": {"drawPoints": true}})");
    // Series 1, point 4: the override is keyed in that order. The points are drawn in this chart,
    // so the action hides this one.
    auto marker = point_marker_actions(bare, line.state, 1, 4);
    ASSERT_TRUE(marker);
    // There is no marker object yet, so the whole object is written with its defaults, such as the
    // circle, and not an override on its own.
    EXPECT_EQ(marker->writes[0].path, "line.pointMarker");
    EXPECT_EQ(marker->writes[0].value["overrides"], J(R"({"1": {"4": {"visible": false}}})"));
    EXPECT_EQ(marker->writes[0].value["shape"], "circle");
    Ctx combo = chart_of("combo", 4, 2);
    combo.state.combo_series_kinds = std::map<std::string, std::string>{{"0", "line"}, {"1", "bar"}};
    // Series 1 is drawn as bars in this combo, and bars have no point markers.
    EXPECT_FALSE(point_marker_actions(J(R"({"chartType": "combo"})"), combo.state, 1, 0));

    // Bar labels: the column defaults to 0; a negative series is refused.
    Ctx mekko = chart_of("barMekko", 3, 2);
    // A leading plus sign is accepted and reads as 1. Without a column attribute the column is 0,
    // which gives "0.1" in the path, column before series.
    mekko.hit.attributes = {{"data-series-index", "+1"}};
    EXPECT_EQ(total_label_actions(mekko.context(), "hideDataLabel")->writes[0].path, "barMekko.overrides.0.1.dataLabel.visible");
    mekko.hit.attributes = {{"data-series-index", "-1"}};
    EXPECT_FALSE(total_label_actions(mekko.context(), "hideDataLabel"));
    mekko.hit.classes = {"contextMenu-legend-series-color"};
    EXPECT_FALSE(total_label_actions(mekko.context(), "showCAGRArrow"));
}

TEST(MenuAxisActions, TitlesLabelsAndGridlines) {
    Ctx c = chart_of("line", 4, 2);
    // A title of blanks, a label that is hidden and also coloured, and gridlines that are on: the
    // starting point of the checks below.
    c.document["axes"] = J(R"({"left": {"axisTitle": {"text": "  ", "visible": false},
                                        "labels": {"overrides": {"byIndex": {"1": {"visible": false, "color": "#f00"}}}},
                                        "gridlines": {"visible": true, "color": "#aaa"}}})");
    // The side of the axis comes from the last class name. The checks further down drop it to show
    // that nothing is done without a side.
    c.hit.classes = {"contextMenu", "contextMenu-axes", "contextMenu-axes-left"};
    auto title = axis_actions(c.context(), "showAxisTitle");
    ASSERT_TRUE(title);
    // A blank title would be switched on and still show nothing, so the placeholder text goes in
    // together with the visibility.
    EXPECT_EQ(title->writes, (std::vector<DocumentWrite>{{"axes.left.axisTitle.text", "Vertical axis"},
                                                         {"axes.left.axisTitle.visible", true}}));
    auto labels = axis_actions(c.context(), "hideAxisLabel");
    ASSERT_TRUE(labels);
    // Hiding all labels also removes the visibility of single ones, so no old entry contradicts
    // the flag later. The colour of label 1 is kept.
    EXPECT_EQ(labels->writes, (std::vector<DocumentWrite>{{"axes.left.labels.visible", false},
                                                          {"axes.left.labels.overrides.byIndex", J(R"({"1": {"color": "#f00"}})")}}));
    c.hit.classes = {"contextMenu", "contextMenu-axes"};
    EXPECT_FALSE(axis_actions(c.context(), "hideYAxis"));

    // The gridline through 50: hidden, then shown again (the entry goes).
    c.hit.classes = {"contextMenu", "contextMenu-axisLabel"};
    // The gridline is keyed by the value 50 and not by the label index 2, so the entry stays with
    // its value.
    c.hit.attributes = {{"data-axis-position", "left"}, {"data-value-original", "50"}, {"data-label-index", "2"}};
    auto hide = axis_label_actions(c.context(), "hideHorizontalGridlines");
    ASSERT_TRUE(hide);
    EXPECT_EQ(hide->writes[0].value, J(R"({"50": {"visible": false}})"));
    apply_edit_command(c.document, *hide);
    // The gridlines are on for the whole axis, so dropping the entry is enough to show this one
    // again and the table ends up empty.
    EXPECT_EQ(axis_label_actions(c.context(), "showHorizontalGridlines")->writes[0].value, Json::object());
    // An entry that also holds a colour cannot simply be dropped. It stays, and its visibility is
    // turned to true.
    c.document["axes"]["left"]["gridlines"]["overrides"] = J(R"({"50": {"visible": false, "color": "#f00"}})");
    EXPECT_EQ(axis_label_actions(c.context(), "showHorizontalGridlines")->writes[0].value,
              J(R"({"50": {"visible": true, "color": "#f00"}})"));
}

// The drawing of a document built as the add-in builds it (the committed
// oracle measuring its texts).
chart::ChartDrawing drawing_of(const Json& document) {
    // Static, so the measurements are loaded once and shared by the many drawings this test makes.
    static const chart::text::OracleMeasurements oracle = chart::text::load_oracle_measurements();
    auto drawing = chart::build_chart_without_measurer(document, oracle);
    EXPECT_TRUE(drawing.ok());
    // A failed build is reported by the check above and then gives an empty drawing, so the error
    // value is not read as a drawing and the lookups that follow just find nothing.
    return drawing.ok() ? std::move(drawing.value()) : chart::ChartDrawing{};
}

// The label and the gridline of the tick labelled 0.6 on a value axis by 0.2:
// in binary that tick is 3 x 0.2 = 0.6000000000000001, and an override may be
// keyed by either text. The right-click menu tells what the drawing draws, and
// its toggle changes the entry the drawing reads (never a second one).
TEST(MenuAxisActions, TogglesOfATickMeetTheEntryTheDrawingReads) {
    const Json hidden = {{"visible", false}};
    const Json shown = {{"visible", true}};
    const std::string exact = "0.6000000000000001";
    // `drawn` is the state before the toggle; after it the test expects the opposite. `written` is
    // the complete table, which also shows that entries of other ticks survive.
    const struct {
        const char* name;
        const char* command;  // "label" or "gridline": the override table
        Json table;           // `labels.overrides.byValue` or `gridlines.overrides`
        bool drawn;           // the label or gridline of the tick drawn before the toggle
        Json written;         // the table the toggle writes
        bool selection = false;  // also ask with three labels selected (below)
    } cases[] = {
        {"label hidden under the decimal shown", "label", {{"0.6", hidden}}, false, {{"0.6", shown}}, true},
        {"label hidden under the exact value", "label", {{exact, hidden}}, false, {{exact, shown}}},
        {"label without an entry", "label", Json::object(), true, {{exact, hidden}}},
        {"label: another tick's entry only", "label", {{"0.2", hidden}}, true, {{"0.2", hidden}, {"0.6", hidden}}},
        {"label: the exact entry holds over the decimal", "label", {{exact, shown}, {"0.6", hidden}}, true,
         {{exact, hidden}, {"0.6", hidden}}},
        {"gridline hidden under the decimal shown", "gridline", {{"0.6", hidden}}, false, Json::object(), true},
        {"gridline without an entry", "gridline", Json::object(), true, {{exact, hidden}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The tables and paths of labels and gridlines differ, so this one flag picks the right
        // one at each step of the loop.
        const bool label = std::string_view(c.command) == "label";
        // The null removes the fixed tick interval of the default chart, as a null does in a merge
        // patch, and lets the preferred 0.2 take effect. Without forced decimals the label reads
        // "0.6", the short text the overrides may be keyed by.
        Json patch = J(R"({"seriesData": [["", "A", "B", "C"], ["S1", 0.3, 0.5, 0.95]],
                           "axes": {"left": {"labels": {"customTickInterval": null, "preferredTickInterval": 0.2,
                                                        "numberFormat": {"customFormat": {"forceDecimals": false}}},
                                             "gridlines": {"visible": true}}}})");
        Drawn d = drawn_patched("stackedBar");
        // Patched after the chart has been drawn, so `d.drawing` is out of date until it is built
        // again below.
        d.document.merge_patch(patch);
        Json& axis = d.document["axes"]["left"];
        (label ? axis["labels"]["overrides"]["byValue"] : axis["gridlines"]["overrides"]) = c.table;
        d.drawing = drawing_of(d.document);
        // Tick 3 is the one at 0.6. For a label the text is compared as well, so a change in the
        // ticks cannot make the test watch another value unnoticed. A gridline has no text to
        // check.
        const auto drawn = [&](const chart::ChartDrawing& drawing) {
            const std::string id = label ? "axisLabel-left-3" : "gridline-left-3";
            const chart::DrawElement* e = find_drawing_element(drawing.elements, id);
            return e != nullptr && e->visible && (!label || (e->text && e->text->text == "0.6"));
        };
        // Shows which of the two keys the drawing obeys, before the menu is asked at all. When
        // both keys are present, the exact one decides.
        EXPECT_EQ(drawn(d.drawing), c.drawn);

        // The menu offers what undoes the drawing's state. The label is
        // pointed at with the data it carries when drawn (as the overlay
        // offers a hidden label); they do not depend on the overrides.
        const ChartMenuState state = build_menu_state(d.document, d.drawing);
        // A hidden label may have no data to point at, so the hit is taken from a copy with the
        // label overrides cleared.
        Json plain = d.document;
        plain["axes"]["left"]["labels"]["overrides"]["byValue"] = Json::object();
        const HitElement hit = hit_element_for_id(plain, drawing_of(plain), "axisLabel-left-3");
        // The hit carries the exact value, though the label shows 0.6. The menu therefore has to
        // find an entry under the shorter text by itself.
        ASSERT_EQ(hit.attribute("data-value-original") ? *hit.attribute("data-value-original") : "", exact);
        const std::vector<Json> targets;
        const MenuContext context{d.document, hit, targets, state};
        // A drawn label asks for the hide command and a hidden one for the show command; offering
        // the wrong one would mean that the menu reads another entry than the drawing.
        const std::string command = label ? (c.drawn ? "hideAxisLabel" : "showAxisLabel")
                                          : (c.drawn ? "hideHorizontalGridlines" : "showHorizontalGridlines");
        const MenuOutcome menu = build_context_menu(context);
        // Gives null when the outcome is not a built menu. The pointer reaches into `menu`, which
        // has to stay alive as long as it is used.
        const auto* built = std::get_if<BuiltMenu>(&menu);
        ASSERT_NE(built, nullptr);
        EXPECT_TRUE(std::any_of(built->entries.begin(), built->entries.end(),
                                [&](const MenuEntry& e) { return e.command == command; }))
            << command;

        // Its command writes the entry the drawing reads, and the drawing flips.
        const auto kind = context_menu_kind(hit);
        ASSERT_TRUE(kind);
        std::optional<EditCommand> toggle = element_actions(context, std::uint8_t(*kind), command);
        ASSERT_TRUE(toggle);
        ASSERT_EQ(toggle->writes.size(), 1u);
        EXPECT_EQ(toggle->writes[0].path, label ? "axes.left.labels.overrides.byValue" : "axes.left.gridlines.overrides");
        // Which key is written depends on the table: an entry under either text is changed in
        // place, an empty table gets the exact value, and one that already uses "0.2" gets "0.6"
        // beside it. A shown label keeps an explicit true, while a gridline's bare entry is
        // removed.
        EXPECT_EQ(toggle->writes[0].value, c.written) << toggle->writes[0].value.dump();
        Json after = d.document;
        execute_edit_command(*toggle, after);
        // The proof that menu and drawing agree: the edited copy is drawn again and the label or
        // gridline must have changed its state.
        EXPECT_EQ(drawn(drawing_of(after)), !c.drawn);

        // Three labels selected, 0.4, 0.6 and 0.8, the first two hidden or
        // their gridlines hidden (0.4 = 2 x 0.2 is exact): most are hidden,
        // and the menu offers to show them.
        if (c.selection) {
            // A copy of the document as it was before the toggle, so 0.6 is still hidden when 0.4
            // is hidden as well.
            Json two = d.document;
            Json& table = label ? two["axes"]["left"]["labels"]["overrides"]["byValue"]
                                : two["axes"]["left"]["gridlines"]["overrides"];
            table["0.4"] = hidden;
            const chart::ChartDrawing two_drawing = drawing_of(two);
            const ChartMenuState two_state = build_menu_state(two, two_drawing);
            std::vector<Json> selected;
            // The middle target carries the exact text of 0.6, while its entry in the table is
            // keyed by the short one. It has to be counted as hidden all the same: two of three
            // make the majority, and missing it would leave one of three and offer to hide.
            for (const auto& [tick, value] : {std::pair{2, "0.4"}, std::pair{3, exact.c_str()}, std::pair{4, "0.8"}})
                selected.push_back({{"type", "axisLabel"}, {"position", "left"}, {"tickIndex", tick}, {"tickValue", value}});
            const MenuContext many{two, hit, selected, two_state};
            const MenuOutcome two_menu = build_context_menu(many);
            const auto* two_built = std::get_if<BuiltMenu>(&two_menu);
            ASSERT_NE(two_built, nullptr);
            const std::string show = label ? "Show labels" : "Show gridlines";
            EXPECT_TRUE(std::any_of(two_built->entries.begin(), two_built->entries.end(),
                                    [&](const MenuEntry& e) { return e.label == show; }))
                << show;
        }
    }
}

TEST(MenuLabelActions, SizeKeyGridlinesAndAxisIds) {
    // No size key in the document, only a legend with a font that a new key can take over.
    const Json bare = J(R"({"legend": {"text": {"fontFamily": "Carlito"}}})");
    auto made = size_key_legend_actions(bare, "hideSizeKey");  // either id toggles: a new key shows
    ASSERT_TRUE(made);
    EXPECT_EQ(made->writes[0].path, "sizeKey");
    EXPECT_EQ(made->writes[0].value["visible"], true);
    // Size and colour are defaults, while the family comes from the legend's text, so the new key
    // matches the legend beside it.
    EXPECT_EQ(made->writes[0].value["text"], J(R"({"fontSize": 11, "fontColor": "black", "fontFamily": "Carlito"})"));
    // The id says show, but the key is visible, so it is hidden: the state decides, not the id.
    EXPECT_EQ(size_key_legend_actions(J(R"({"sizeKey": {"visible": true}})"), "showSizeKey")->writes,
              (std::vector<DocumentWrite>{{"sizeKey.visible", false}}));
    EXPECT_FALSE(size_key_legend_actions(bare, "showLegend"));

    // Both sides claim the same axis id, and only the left one has a gridlines object.
    const Json axes = J(R"({"axes": {"left": {"id": "primaryRange", "gridlines": {"overrides": {"8": {}}}},
                                     "right": {"id": "primaryRange"}}})");
    // The old entry for 8 is cleared together with the flag, so no single gridline departs from
    // the new setting.
    EXPECT_EQ(gridlines_visibility_command(axes, "left", true)->writes,
              (std::vector<DocumentWrite>{{"axes.left.gridlines.visible", true}, {"axes.left.gridlines.overrides", Json::object()}}));
    // Without a gridlines object on that side there is nothing to switch, so no command is made.
    EXPECT_FALSE(gridlines_visibility_command(axes, "right", true));
    // When two axes share an id, the left one is found before the right one.
    EXPECT_EQ(axis_side_for_id(axes, "primaryRange"), "left");
    EXPECT_FALSE(axis_side_for_id(axes, "domain"));
}

// The break sits between the ticks around the middle of the value axis (a
// tenth of their distance in from each); without a tick on one side, a
// tenth of the range around the middle.
TEST(MenuChartPartToggles, AxisBreakBetweenTicks) {
    // The expected ends are written as sums, so each case shows the tick and the tenth it comes
    // from: 40 + 2 and 60 - 2 are a tenth of the distance 20 in from 40 and 60.
    struct Case {
        std::vector<double> ticks;
        double start, end;
    };
    // The middle is 50 throughout. With ticks at 0, 50 and 100 the tick at 50 takes the upper
    // side, so the break runs from 5 to 45. With the single tick 100 the lower side is missing and
    // the range decides: 50 less and plus a tenth of 100.
    const Case cases[] = {
        {{0, 20, 40, 60, 80, 100}, 40 + 2, 60 - 2},
        {{}, 50 - 5, 50 + 5},
        {{0, 50, 100}, 0 + 5, 50 - 5},  // a tick at the middle counts as above it
        {{0, 100}, 0 + 10, 100 - 10},
        {{100}, 50 - 5, 50 + 5},
    };
    const Json document = J(R"({"chartType": "stackedBar", "axes": {"left": {"id": "primaryRange", "breaks": [{"id": "old"}]}}})");
    for (const Case& c : cases) {
        ChartMenuState facts;
        // The range is the same in each case, so the differences between the results come from the
        // ticks alone.
        facts.value_domain = std::pair{0.0, 100.0};
        facts.value_tick_values = c.ticks;
        const auto command = axis_break_action(document, facts);
        ASSERT_TRUE(command);
        ASSERT_EQ(command->writes.size(), 1u);
        EXPECT_EQ(command->writes[0].path, "axes.left.breaks");
        const Json& breaks = command->writes[0].value;
        ASSERT_EQ(breaks.size(), 2u);
        // The list is written as a whole, so the break that was already there has to be carried
        // over, in front of the new one.
        EXPECT_EQ(breaks[0], J(R"({"id": "old"})"));
        EXPECT_EQ(breaks[1]["domainStart"].get<double>(), c.start);
        EXPECT_EQ(breaks[1]["domainEnd"].get<double>(), c.end);
        EXPECT_EQ(breaks[1]["coverageMode"], "local");
    }
    ChartMenuState no_range;
    // Without a known value range there is no middle to place a break around.
    EXPECT_FALSE(axis_break_action(document, no_range));
    ChartMenuState facts;
    facts.value_domain = std::pair{0.0, 100.0};
    // The range is known here, but no axis has the id of the primary value axis, so there is no
    // list to put a break into.
    EXPECT_FALSE(axis_break_action(J(R"({"axes": {"left": {"id": "secondaryRange"}}})"), facts));
}

TEST(MenuChartPartToggles, LegendLabelsTitlesAndGridlines) {
    // Passes an empty hit and no selection: these switches work on the chart as a whole and have
    // to manage with the document and the state.
    auto toggle = [](const Json& document, const ChartMenuState& state, const char* id) {
        const HitElement hit;
        const std::vector<Json> targets;
        return toggle_chart_part(MenuContext{document, hit, targets, state}, id);
    };
    // A refused command comes out as null, so it can be told from a command with an empty outline.
    auto outline = [&](const Json& document, const ChartMenuState& state, const char* id) {
        const auto command = toggle(document, state, id);
        return command ? command_outline(*command) : Json();
    };
    // A state without any tallies. With it the toggles have only the document to go by.
    const ChartMenuState unknown;

    // Shown with every entry hidden, the legend gets its entries back; both ids toggle.
    const Json legend = J(R"({"seriesData": [[], [], [], []], "legend": {"itemVisibility": {"0": false, "1": false, "2": false}}})");
    EXPECT_EQ(outline(legend, unknown, "hideLegend"), J(R"([["legend.itemVisibility", {}], ["legend.visible", true]])"));
    // Without data rows there are no entries to count, so the legend is only switched on and its
    // entries stay as they are.
    ChartMenuState no_rows;
    no_rows.has_data_rows = false;
    EXPECT_EQ(outline(legend, no_rows, "showLegend"), J(R"([["legend.visible", true]])"));
    // One of the three entries still shows, so the legend would not be empty and the two hides are
    // respected.
    const Json two_hidden = J(R"({"seriesData": [[], [], [], []], "legend": {"itemVisibility": {"0": false, "1": false}}})");
    EXPECT_EQ(outline(two_hidden, unknown, "showLegend"), J(R"([["legend.visible", true]])"));

    // Data labels: one flag per series (scatter: per group in column 4), 10 without a table.
    EXPECT_EQ(outline(J(R"({"chartType": "clusteredBar", "seriesData": [[], [], []]})"), unknown, "showDataLabel"),
              J(R"([["annotations.dataLabels.visible", [false, false]]])"));
    EXPECT_EQ(outline(J(R"({"chartType": "clusteredBar"})"), unknown, "showDataLabel")[0][1].size(), 10u);
    // Rows A, B and A again, and a last row without a group column: that makes the groups A, B and
    // an unnamed one, hence three flags.
    const Json scatter = J(R"({"chartType": "scatter", "seriesData": [[], [1, 2, 0, 0, "A"], [1, 2, 0, 0, "B"], [1, 2, 0, 0, "A"], [1]]})");
    EXPECT_EQ(outline(scatter, unknown, "showDataLabel"),
              J(R"([["scatter.dataLabels.overrides", {}], ["annotations.dataLabels.visible", [false, false, false]]])"));
    ChartMenuState hidden_labels;
    // The state brings its own answer, true, which is written as the new flag; without one the
    // cases above got false.
    hidden_labels.data_labels = LabelTally{4, true};
    EXPECT_EQ(outline(J(R"({"chartType": "pie", "seriesData": [[], []],
                            "pie": {"dataLabels": {"overrides": {"0": {"visible": false}, "1": {"visible": true, "offset": 3}}}}})"),
                      hidden_labels, "hideDataLabel"),
              J(R"([["pie.dataLabels.overrides", {"1": {"offset": 3}}], ["annotations.dataLabels.visible", [true]]])"));

    // Totals: visibility overrides are cleared; any other override keeps the row without action.
    EXPECT_EQ(outline(J(R"({"annotations": {"totals": {"overrides": {"2": {"visible": false}}}}})"), unknown, "showTotalLabel"),
              J(R"([["annotations.totals.overrides", {}], ["annotations.totals.visible", false]])"));
    // A font size beside the visibility is enough to refuse: clearing the table would lose it.
    EXPECT_FALSE(toggle(J(R"({"annotations": {"totals": {"overrides": {"2": {"visible": false, "fontSize": 9}}}}})"), unknown,
                        "showTotalLabel"));
    // Overrides that are no object at all are left alone too.
    EXPECT_FALSE(toggle(J(R"({"annotations": {"totals": {"overrides": 3}}})"), unknown, "showTotalLabel"));
    EXPECT_FALSE(toggle(J("{}"), unknown, "showSeriesLabel"));  // no proposal from the menu

    // Titles: a blank text gets the placeholder when shown; a shown one is hidden.
    EXPECT_EQ(outline(J(R"({"subtitle": {"visible": "", "text": "  "}})"), unknown, "hideSubtitle"),
              J(R"([["subtitle.text", "Enter subtitle text"], ["subtitle.visible", true]])"));
    // A visible of 1 counts as shown, just as the empty text above counts as hidden. Hiding leaves
    // the text untouched, even a blank one.
    EXPECT_EQ(outline(J(R"({"footnote": {"visible": 1, "text": ""}})"), unknown, "showFootnote"),
              J(R"([["footnote.visible", false]])"));
    EXPECT_FALSE(toggle(J("{}"), unknown, "showTitle"));

    // Gridlines of a horizontal bar chart: the value axis is at the bottom.
    const Json horizontal = J(R"({"chartType": "stackedBar", "axes": {"bottom": {"id": "primaryRange", "gridlines": {}},
                                                                         "left": {"id": "domain", "gridlines": {"visible": true}}}})");
    // The commands go by direction and not by the role of an axis: horizontal gridlines belong to
    // the left axis, here the category axis, and vertical ones to the bottom, here the values.
    EXPECT_EQ(outline(horizontal, unknown, "showHorizontalGridlines"),
              J(R"([["axes.left.gridlines.visible", false], ["axes.left.gridlines.overrides", {}]])"));
    EXPECT_EQ(outline(horizontal, unknown, "hideVerticalGridlines"),
              J(R"([["axes.bottom.gridlines.visible", true], ["axes.bottom.gridlines.overrides", {}]])"));
    // The tally for the bottom axis proposes false, and this is written although the document
    // alone would have led to true, as in the check before.
    ChartMenuState proposed;
    proposed.axes["bottom"] = AxisTally{5, false};
    EXPECT_EQ(outline(horizontal, proposed, "showVerticalGridlines")[0], J(R"(["axes.bottom.gridlines.visible", false])"));

    // Axes by their id, whatever side they sit on.
    EXPECT_EQ(outline(J(R"({"axes": {"right": {"id": "secondaryRange", "visible": true}}})"), unknown, "showRightYAxis"),
              J(R"([["axes.right.visible", false]])"));
    // The right axis has the secondary id, so a request for the primary axis finds nothing, even
    // with only one axis there.
    EXPECT_FALSE(toggle(J(R"({"axes": {"right": {"id": "secondaryRange"}}})"), unknown, "showYAxis"));

    // Shaded regions: by chart type, from the menu's template or the facts.
    ChartMenuState bands;
    // Five bands put the new region on category 2, the middle one counting from 0, from before it
    // to after it. A single category is shaded, not a range of them.
    bands.category_band_count = 5;
    EXPECT_EQ(outline(J(R"({"chartType": "line"})"), bands, "showShadedCategories")[1][1],
              J(R"({"x": {"from": {"category": 2, "at": "before"}, "to": {"category": 2, "at": "after"}}})"));
    // Shading an area needs values on both axes and is not offered for a line chart, whatever the
    // state knows.
    EXPECT_FALSE(toggle(J(R"({"chartType": "line"})"), bands, "showShadedArea"));
    EXPECT_FALSE(toggle(J(R"({"chartType": "line"})"), unknown, "showShadedValueRange"));
    // A template that the menu left in the state is used as it stands and takes the place of
    // numbers worked out from the chart.
    bands.context_values["values"] = J(R"({"y": {"from": 3, "to": 4}})");
    EXPECT_EQ(outline(J(R"({"chartType": "line"})"), bands, "showShadedValueRange")[1][1], J(R"({"y": {"from": 3, "to": 4}})"));
    EXPECT_FALSE(toggle(J(R"({"chartType": "line"})"), unknown, "showTextBox"));
}

TEST(MenuLabelActions, LevelLinesAndPieCentre) {
    ChartMenuState facts;
    // The line is put in the middle of the range: halfway between -5 and 0 is -2.5.
    facts.value_domain = std::pair{-5.0, 0.0};
    const auto line = level_line_actions(J(R"({"chartType": "line", "annotations": {"levelLines": {}}})"), facts);
    ASSERT_TRUE(line);
    const Json created = command_outline(*line);
    // The collection exists already, even if empty, so the command does nothing but create the
    // line.
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(created[0][1]["value"], -2.5);
    EXPECT_EQ(created[0][1]["label"], "-2.5");
    facts.value_domain = std::pair{0.0, 100.0};
    const auto first = level_line_actions(J(R"({"chartType": "scatter"})"), facts);
    ASSERT_TRUE(first);
    // Here the collection is missing and has to come first, as the line is created inside it. The
    // undo then removes them in the reverse order.
    EXPECT_EQ(command_outline(*first)[0], J(R"(["annotations.levelLines", {}])"));
    // The label keeps one decimal for a whole number as well: 50 reads "50.0".
    EXPECT_EQ(command_outline(*first)[1][1]["label"], "50.0");
    EXPECT_FALSE(level_line_actions(J(R"({"chartType": "pie"})"), facts));
    // A default state knows no value range, so there is no height to put a line at.
    EXPECT_FALSE(level_line_actions(J(R"({"chartType": "line"})"), ChartMenuState{}));

    // These rows are found by their text, and they need neither a hit nor any facts about the
    // chart.
    auto by_label = [](const Json& document, const char* label) {
        const HitElement hit;
        const std::vector<Json> targets;
        const ChartMenuState state;
        const auto command = element_actions_b(MenuContext{document, hit, targets, state}, label);
        return command ? command_outline(*command) : Json();
    };
    // The pie already has a hole of 0.6. The plain pie in the general menu table has none and gets
    // one of 0.5 along with its centre text.
    const Json donut = J(R"({"chartType": "pie", "pie": {"innerRadiusRatio": 0.6, "centerLabel": {"caption": "Sum", "visible": true}}})");
    EXPECT_EQ(by_label(donut, "Add centre text"),
              J(R"([["pie.centerLabel", {"caption": "Sum", "content": "total", "visible": true}]])"));
    // Removing the text only hides it. The caption is kept, so it is there again when the text is
    // put back.
    EXPECT_EQ(by_label(donut, "Remove centre text"), J(R"([["pie.centerLabel", {"caption": "Sum", "visible": false}]])"));
    EXPECT_EQ(by_label(donut, "Remove centre caption"), J(R"([["pie.centerLabel.caption", ""]])"));
    EXPECT_EQ(by_label(donut, "Add centre caption"), J(R"([["pie.centerLabel.caption", "Total"]])"));
    // Works on an empty document as well: the write names its path without asking whether a size
    // key exists.
    EXPECT_EQ(by_label(J("{}"), "Show key title"), J(R"([["sizeKey.titleVisible", true]])"));
    EXPECT_EQ(by_label(J(R"({"chartType": "line", "directLabels": {"visible": 1}})"), "Show legend"), Json());
    EXPECT_EQ(by_label(J(R"({"chartType": "line", "directLabels": {"visible": true}})"), "Show series labels"), Json());
}

TEST(MenuActionHelpers, StripsPairsAndStyle) {
    // Point 2 is left with nothing and goes, point 3 keeps its dx, and the 7 is no table of
    // points, so it is dropped.
    const Json nested = J(R"({"0": {"2": {"visible": false}, "3": {"visible": true, "dx": 4}}, "1": 7})");
    EXPECT_EQ(strip_nested_visible(&nested), J(R"({"0": {"3": {"dx": 4}}})"));
    // No value at all, and not an empty object, tells the caller that the whole entry can be
    // removed.
    EXPECT_FALSE(strip_data_label_visible(J(R"({"dataLabel": {"visible": false}})")));
    EXPECT_EQ(strip_data_label_visible(J(R"({"dataLabel": {"visible": false, "fontSize": 9}, "color": "#FF0000"})")),
              J(R"({"color": "#FF0000", "dataLabel": {"fontSize": 9}})"));
    const Json items = J(R"({"1": {"2": {"color": "#000"}, "3": {}, "4": 5}})");
    // The empty entry 3 and the number 5 are cleaned out although neither held a data label.
    EXPECT_EQ(strip_item_data_labels(&items), J(R"({"1": {"2": {"color": "#000"}}})"));

    // The column is required and the series is not: a target for a whole column is still a valid
    // pair.
    EXPECT_EQ(element_index_pair(J(R"({"columnIndex": 2})"))->column_index, 2u);
    EXPECT_FALSE(element_index_pair(J(R"({"columnIndex": 2})"))->series_index);
    // Only a whole, non-negative number is taken as an index. 2.0 is refused because it is stored
    // as a floating-point number, and "2" because it is text.
    for (const char* bad : {R"({"columnIndex": -1})", R"({"columnIndex": 2.0})", R"({"columnIndex": "2"})", "{}"})
        EXPECT_FALSE(element_index_pair(J(bad))) << bad;

    std::vector<DocumentWrite> writes;
    // The two numbers behave like the series on that side before and after a change. Going from 0
    // to 2 turns the axis on, 2 to 1 writes nothing because the axis is still needed, and 2 to 0
    // turns it off.
    axis_presence_writes(writes, "right", 0, 2);
    axis_presence_writes(writes, "left", 2, 1);
    axis_presence_writes(writes, "left", 2, 0);
    EXPECT_EQ(writes, (std::vector<DocumentWrite>{{"axes.right.visible", true}, {"axes.right.enabled", true},
                                                  {"axes.left.visible", false}, {"axes.left.enabled", false}}));

    const Json null_value = nullptr, zero = 0;
    // Only null gives way to the fallback. Zero is a real value and stays.
    EXPECT_EQ(json_value_or(&null_value, 3), Json(3));
    EXPECT_EQ(json_value_or(&zero, 3), Json(0));
    // The width of 2 in the second argument is not taken over: the base style keeps its own 1.5.
    EXPECT_EQ(arrow_base_style(J(R"({"chartType": "line"})"), J(R"({"lineWidth": 2})"))["lineWidth"], 1.5);

    // Visibility is stripped from each series: bar 2 keeps its fill and bar 3 has nothing left.
    // The 4 is no series object but stays in its place, because series are found by their position
    // in the list.
    EXPECT_EQ(bar_series_write(J(R"({"bar": {"series": [{"overrides": {"2": {"dataLabel": {"visible": true}, "fill": "red"},
                                                                           "3": {"dataLabel": {"visible": false}}}}, 4]}})"))
                  ->value,
              J(R"([{"overrides": {"2": {"fill": "red"}}}, 4])"));
    EXPECT_FALSE(bar_series_write(J(R"({"bar": {"series": 0}})")));

    HitElement background;
    background.classes = {"selectable-text-background"};
    background.attributes = {{"data-series-index", "1"}};
    // For the background of a text the element's own series index is not trusted to stand for the
    // label, so without label data there is no answer.
    EXPECT_FALSE(hit_text_attr(background, "data-series-index"));
    // Once the label's data are there, they are the ones read: 2 and not the 1 on the background
    // itself.
    background.label_data = AttributeMap{{"data-series-index", "2"}};
    EXPECT_EQ(hit_text_attr(background, "data-series-index"), "2");

    Ctx waterfall = chart_of("waterfall", 3, 1);
    // In a waterfall the series text "total" marks a total column, which has an anchor of its own;
    // a number is held at the top of the bar like elsewhere.
    EXPECT_EQ(hit_label_anchor_kind(waterfall.context(), "total"), "waterfallTotal");
    EXPECT_EQ(hit_label_anchor_kind(waterfall.context(), "3"), "barTop");
    std::set<std::string> ids;
    // The document never changes between the calls, so the ids have to differ by themselves and
    // not because earlier ones are found in it. A repeated id would make the set smaller than 50.
    for (int k = 0; k < 50; ++k) ids.insert(new_arrow_id(waterfall.document));
    EXPECT_EQ(ids.size(), 50u);
}

TEST(MenuDeletableParts, ScalarTruthAndConnectors) {
    for (const char* yes : {"1", R"("yes")", "true", "-0.5"}) EXPECT_TRUE(json_scalar_truthy(J(yes))) << yes;
    // Arrays and objects count as false even when they have content, unlike in JavaScript, because
    // only scalars are judged here.
    for (const char* no : {"0", R"("")", "false", "null", "[1]", "{}"}) EXPECT_FALSE(json_scalar_truthy(J(no))) << no;
    // The column already has a member of its own, to show that a deletion keeps it.
    const Json doc = J(R"({"waterfall": {"columns": {"2": {"isTotal": true}}}})");
    // Deleting a connector removes nothing from the document: it writes the column back with two
    // more members. The "+2" in the id reads as column 2.
    EXPECT_EQ(delete_op_for_path(doc, "waterfallConnector-+2"),
              PathOp::set("waterfall.columns.2", J(R"({"isTotal": true, "showSegments": false, "startBar": true})")));
    EXPECT_FALSE(delete_op_for_path(doc, "waterfallConnector-"));
    // One sign is allowed in front of the number, not two.
    EXPECT_FALSE(delete_op_for_path(doc, "waterfallConnector-+-2"));
}

TEST(ListOrdering, NumericTextsLabelPathsAndPartitions) {
    // As text "9" would come after "10"; here the values are compared.
    EXPECT_TRUE(numeric_text_less("9", "10"));
    // With and without the plus sign the value is the same, so neither comes first. Both
    // directions are checked, because a sort needs them to agree.
    EXPECT_FALSE(numeric_text_less("+7", "7"));
    EXPECT_FALSE(numeric_text_less("7", "+7"));
    EXPECT_TRUE(numeric_text_less("-1", "0"));
    // A number and a text that is none are not ordered against each other in either direction.
    EXPECT_FALSE(numeric_text_less("-1", "abc"));
    EXPECT_FALSE(numeric_text_less("abc", "-1"));
    EXPECT_TRUE(numeric_text_less("4294967296", "0"));

    // The path counts before the name: "value" goes ahead of "label", although both the paths and
    // the names would sort the other way as plain text.
    EXPECT_TRUE(label_path_less({{"value"}, "b"}, {{"label"}, "a"}));
    EXPECT_TRUE(label_path_less({{"label", "x"}, "z"}, {{"label", "label"}, "a"}));
    // With equal paths the name decides.
    EXPECT_TRUE(label_path_less({{"a"}, "a"}, {{"a"}, "b"}));
    // A path comes before a longer one that starts with it, whatever the names are.
    EXPECT_TRUE(label_path_less({{"a"}, "z"}, {{"a", "b"}, "a"}));

    // One pair for each way out: an index in the set, the total, an index outside the set, and a
    // first part that is no number.
    const std::vector<TextPair> pairs{{"0", "1"}, {"0", "total"}, {"0", "2"}, {"x", "3"}};
    EXPECT_EQ(partition_total_pairs(pairs).first, (std::vector<TextPair>{{"0", "total"}}));
    // The total and the pair starting with "x" end up in neither list. The second one is dropped
    // although its 3 is in the set, because both parts have to be numbers.
    const auto [in, out] = partition_pairs_by_index(pairs, {1, 3});
    EXPECT_EQ(in, (std::vector<TextPair>{{"0", "1"}}));
    EXPECT_EQ(out, (std::vector<TextPair>{{"0", "2"}}));
}

}  // namespace
}  // namespace kg::addin::menu
