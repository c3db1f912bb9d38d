// The font section of chart texts and labels: where each property of the
// target text lives, the write scope of data, total and axis labels, size
// steps, colours, label text and content.
#include <gtest/gtest.h>

#include "src-pptx-com-addin/ui-model/tests/toolbar_item_fixture.h"
#include "src-pptx-com-addin/ui-model/tests/ui_model_fixture.h"
#include "src-pptx-com-addin/ui-model/toolbar/text_label_toolbar.h"
#include "src-pptx-com-addin/ui-model/toolbar/toolbar_action.h"

namespace kg::addin::toolbar {
namespace {

using testing::J;
using testing::written;

// Builds text sections with text_label_toolbar from small JSON configs and checks the items that
// come back: ids, labels, active flags, the document path an item would write and the action form
// that carries the write. The setup holds the chart document and the selected keys; text_label_of
// turns both into a ToolbarViewContext, keys_config names the target and orders the items, and
// text_label_path_of reads an item's path. Cases sit mainly in tables whose loops build a fresh
// section per row. One test goes further and runs an item through apply_toolbar_action to see the
// document writes.
struct TextLabelSetup {
    Json document = Json::object();
    std::vector<std::string> selected;
};

// The context holds a pointer into setup, not a copy, so setup must stay alive during the call.
// The default setup is a temporary that lasts until the end of the caller's full expression. It
// gives an empty object as document and no selection.
ItemSection text_label_of(Json config, const TextLabelSetup& setup = {}) {
    ToolbarViewContext context;
    context.document = &setup.document;
    context.selected_keys = setup.selected;
    return text_label_toolbar(Json{{"type", "text"}, {"config", std::move(config)}}, context);
}

// extra is taken by value, so callers keep theirs unchanged. keyOrder is added to a controls
// object already in extra, which lets an entry such as controls.fontFamily survive, or to a new
// one when there is none.
Json keys_config(const char* identity, Json keys, Json extra = Json::object()) {
    extra["identity"] = identity;
    extra["controls"]["keyOrder"] = std::move(keys);
    return extra;
}

// get_if answers null for a kind the item does not hold, so the kinds are tried in turn. An item
// that holds none of the three, EmptyValue included, gives "-", which the tables use for "no
// path".
std::string text_label_path_of(const ToolbarItem& item) {
    if (const auto* fixed = std::get_if<FixedValue>(&item.value)) return fixed->path;
    if (const auto* list = std::get_if<ListValue>(&item.value)) return list->path;
    if (const auto* text = std::get_if<TextValue>(&item.value)) return text->path;
    return "-";
}

TEST(TextLabelToolbar, TargetPaths) {
    // The arrow ids ab and lv exist in one branch each, so an arrowLabelPart identity resolves to
    // cagrs or levelArrows by where its id is found. The id zz is in neither and gets no path.
    const Json arrows = J(R"({"annotations": {"cagrs": {"ab": {"start": 0}}, "levelArrows": {"lv": {}}}})");
    const struct {
        const char* identity;
        // For arrows the selected part picks the property: with percentage selected fontSize
        // becomes fontSizePercentage, while fontWeight keeps its plain name. With absolute and
        // percentage both selected, fontColor goes to fontColorAbsolute; with no selection it
        // stays fontColor.
        std::vector<std::string> selected;
        const char* key;
        std::optional<std::string> path;
    } cases[] = {
        {"legend", {}, "fontWeight", "legend.text.fontWeight"},
        {"sizeKey", {}, "fontSize", "sizeKey.text.fontSize"},
        {"sizeKey-title", {}, "fontColor", "sizeKey.titleText.fontColor"},
        {"sizeKey-labels", {}, "fontFamily", "sizeKey.labelText.fontFamily"},
        {"pieLabel", {}, "fontSize", "seriesLabels.fontSize"},
        {"totalLabel", {}, "fontSize", "annotations.totals.fontSize"},
        {"axisLabel-left", {}, "fontStyle", "axes.left.labels.fontStyle"},
        {"level-line-label-x1", {}, "fontColor", "annotations.levelLines.x1.labelFontColor"},
        {"level-line-label-", {}, "fontColor", std::nullopt},
        {"arrowLabelPart-ab-percentage-format", {"arrowLabelPart::ab::percentage"}, "fontSize",
         "annotations.cagrs.ab.fontSizePercentage"},
        {"arrowLabelPart-ab-percentage-format", {"arrowLabelPart::ab::percentage"}, "fontWeight",
         "annotations.cagrs.ab.fontWeight"},
        {"arrowLabelPart-lv", {"arrowLabelPart::lv::absolute", "arrowLabelPart::lv::percentage"}, "fontColor",
         "annotations.levelArrows.lv.fontColorAbsolute"},
        {"arrowLabelPart-lv", {}, "fontColor", "annotations.levelArrows.lv.fontColor"},
        {"arrowLabelPart-zz", {}, "fontColor", std::nullopt},
        {"title", {}, "fontColor", std::nullopt},
    };
    for (const auto& c : cases) {
        ToolbarViewContext context;
        context.document = &arrows;
        context.selected_keys = c.selected;
        const LabelTarget target = label_target_for(Json{{"identity", c.identity}}, context);
        EXPECT_EQ(label_target_path(target, c.key), c.path) << c.identity << " " << c.key;
    }
}

TEST(TextLabelToolbar, LegendBoldAndMissingKeys) {
    // An active toggle offers the opposite value: isBold is true, so a click writes "normal". The
    // italic and underline buttons below have no such flag and offer to switch the style on.
    const ItemSection bold = text_label_of(keys_config("legend", J(R"(["bold"])"), J(R"({"isBold": true})")));
    ASSERT_EQ(bold.items.size(), 1u);
    EXPECT_EQ(bold.label, "Text");
    EXPECT_EQ(bold.items[0].id, "text.bold");
    EXPECT_EQ(bold.items[0].label, "B");
    EXPECT_TRUE(bold.items[0].active);
    EXPECT_EQ(text_label_path_of(bold.items[0]), "legend.text.fontWeight");
    EXPECT_EQ(written(bold.items[0]), "normal");
    EXPECT_EQ(bold.items[0].action.form, ItemActionForm::Apply);
    // keyOrder decides which items exist as well as their order, so a config without it gives an
    // empty section.
    EXPECT_TRUE(text_label_of(J(R"({"identity": "legend"})")).items.empty());
    const ItemSection labelled = text_label_toolbar(J(R"({"label": "Legend", "config": {"identity": "legend"}})"), {});
    EXPECT_EQ(labelled.label, "Legend");
    // The number 7 is not a string and is dropped, so four entries give three items. "shadow"
    // still gets an item with an id, but one that has nothing to write.
    const ItemSection toggles = text_label_of(keys_config("legend", J(R"(["italic", "underline", "shadow", 7])")));
    ASSERT_EQ(toggles.items.size(), 3u);
    EXPECT_EQ(written(toggles.items[0]), "italic");
    EXPECT_EQ(written(toggles.items[1]), "underline");
    EXPECT_EQ(text_label_path_of(toggles.items[1]), "legend.text.textDecoration");
    EXPECT_EQ(toggles.items[2].id, "text.shadow");
    EXPECT_TRUE(std::holds_alternative<EmptyValue>(toggles.items[2].value));
}

// Bold and colour of these labels write only while a label of the same kind is selected: a
// selected data label does nothing for totalLabel, nor an axis line for axisLabel. The size steps
// have a path in each row, selection or not.
TEST(TextLabelToolbar, WriteScopes) {
    const Json keys = J(R"(["bold", "fontColor", "fontSize"])");
    const struct {
        const char* identity;
        const char* chart;
        std::vector<std::string> selected;
        // The rows with this flag expect paths under area or line in place of
        // annotations.dataLabels.
        bool with_reset;
        ItemActionForm form;  // of bold and colour
        // True when bold and colour must hold EmptyValue, which is also why bold_path is "-" in
        // those rows.
        bool inert;
        const char* bold_path;
        const char* size_path;
    } cases[] = {
        {"dataLabel", "stackedBar", {}, false, ItemActionForm::Apply, true, "-", "annotations.dataLabels.fontSize"},
        {"dataLabel", "stackedBar", {"dataLabel-1-0"}, false, ItemActionForm::LabelStyle, false,
         "annotations.dataLabels.fontWeight", "annotations.dataLabels.fontSize"},
        {"totalLabel", "stackedBar", {"totalLabel-2"}, false, ItemActionForm::LabelStyle, false,
         "annotations.totals.fontWeight", "annotations.totals.fontSize"},
        {"totalLabel", "stackedBar", {"dataLabel-1-0"}, false, ItemActionForm::Apply, true, "-", "annotations.totals.fontSize"},
        {"axisLabel-bottom", "line", {"axisLabel-bottom-1-B"}, false, ItemActionForm::AxisLabelStyle, false,
         "axes.bottom.labels.fontWeight", "axes.bottom.labels.fontSize"},
        {"axisLabel-bottom", "line", {"axisLine-bottom"}, false, ItemActionForm::Apply, true, "-", "axes.bottom.labels.fontSize"},
        {"dataLabel", "stackedArea", {"dataLabel-1-0"}, true, ItemActionForm::LineAreaDataLabel, false,
         "area.dataLabels.fontWeight", "area.dataLabels.fontSize"},
        {"dataLabel", "line", {"dataLabel-1-0"}, true, ItemActionForm::LineAreaDataLabel, false,
         "line.dataLabels.fontWeight", "line.dataLabels.fontSize"},
    };
    for (const auto& c : cases) {
        Json config = keys_config(c.identity, keys, J(R"~({"fontColor": "rgba(0, 0, 0, 1)"})~"));
        if (c.with_reset) config["controls"]["resetFontColor"] = Json::object();
        TextLabelSetup setup;
        setup.document = Json{{"chartType", c.chart}};
        setup.selected = c.selected;
        const ItemSection s = text_label_of(config, setup);
        // Three keys give five items, since fontSize expands into down, read-out and up. Index 0
        // is bold, 1 the colour list and 2 the size-down step; the checks below rely on these
        // positions.
        ASSERT_EQ(s.items.size(), 5u);
        for (const std::size_t i : {std::size_t(0), std::size_t(1)}) {
            EXPECT_EQ(s.items[i].action.form, c.form) << c.identity << " " << s.items[i].id;
            EXPECT_EQ(std::holds_alternative<EmptyValue>(s.items[i].value), c.inert) << c.identity;
        }
        EXPECT_EQ(text_label_path_of(s.items[0]), c.bold_path) << c.identity;
        EXPECT_EQ(text_label_path_of(s.items[2]), c.size_path) << c.identity;
        if (c.form == ItemActionForm::LabelStyle) {
            // The first letter of the identity tells the rows apart: dataLabel expects kind 1,
            // totalLabel kind 0.
            EXPECT_EQ(s.items[0].action.label_kind, c.identity[0] == 'd' ? 1 : 0);
        }
        // Here the size step goes through the same command as bold and colour, and the action's
        // text names the branch: "stackedArea" starts with s and expects "area", "line" expects
        // "line".
        if (c.form == ItemActionForm::LineAreaDataLabel) {
            EXPECT_EQ(s.items[2].action.form, ItemActionForm::LineAreaDataLabel);
            EXPECT_EQ(s.items[2].action.text, c.chart[0] == 's' ? "area" : "line");
        }
        // std::get throws when the item holds another kind, so inert rows are left out. The
        // configured black is the first colour offered, hence index 0.
        if (!c.inert) {
            EXPECT_EQ(std::get<ListValue>(s.items[1].value).current, 0u) << c.identity;
        }
    }
}

// Without settings the step is 1, the size 11 and the range 4 to 72, so 72 has no step up and 4
// none down. A step of 0 offers neither direction. With step 2 and max 13, 12 goes down to 10, but
// 14 would pass the maximum and is not offered.
TEST(TextLabelToolbar, FontSizeSteps) {
    const struct {
        const char* extra;
        // Null in down or up means that no new size is offered in that direction.
        Json down, readout, up;
    } cases[] = {
        {R"({"fontSize": 72})", 71.0, "72 pt", nullptr},
        {R"({})", 10.0, "11 pt", 12.0},
        {R"({"fontSize": 10.5})", 9.5, "10.5 pt", 11.5},
        {R"({"fontSize": 4})", nullptr, "4 pt", 5.0},
        {R"({"fontSize": 12, "controls": {"fontSize": {"step": 0}}})", nullptr, "12 pt", nullptr},
        {R"({"fontSize": 12, "controls": {"fontSize": {"step": 2, "max": 13}}})", 10.0, "12 pt", nullptr},
    };
    for (const auto& c : cases) {
        Json config = J(c.extra);
        config["identity"] = "legend";
        // Added after parsing, so that a controls.fontSize entry with its own step or max stays in
        // place.
        config["controls"]["keyOrder"] = J(R"(["fontSize"])");
        const ItemSection s = text_label_of(config);
        ASSERT_EQ(s.items.size(), 3u);
        EXPECT_EQ(s.items[0].id, "text.fontSize.down");
        EXPECT_EQ(s.items[0].label, "A-");
        EXPECT_EQ(written(s.items[0]), c.down) << c.extra;
        EXPECT_EQ(s.items[1].label, c.readout);
        EXPECT_EQ(written(s.items[2]), c.up) << c.extra;
        // JSON numbers compare equal across integer and float, so 12 would pass for 12.0 above.
        // The type is checked separately to keep the written size a float.
        if (!c.up.is_null()) {
            EXPECT_TRUE(written(s.items[2]).is_number_float());
        }
    }
}

TEST(TextLabelToolbar, ColourFamilyAndReset) {
    // Eight colours are offered, and an rgba text matches with or without spaces after the commas.
    // "#123456" is not among them and is appended as a ninth at index 8, whereas "red" is neither
    // matched nor added.
    const struct {
        Json colour;
        std::optional<std::size_t> current;
        std::size_t options;
    } colours[] = {{"rgba(0, 0, 0, 1)", 0, 8}, {"rgba(214,39,40,1)", 7, 8}, {"#123456", 8, 9}, {"red", std::nullopt, 8},
                   {nullptr, std::nullopt, 8}};
    for (const auto& c : colours) {
        Json config = keys_config("legend", J(R"(["fontColor"])"));
        // A null row leaves the key out of the config altogether, which tests a text with no
        // colour set.
        if (!c.colour.is_null()) config["fontColor"] = c.colour;
        const ItemSection section = text_label_of(config);
        const auto& list = std::get<ListValue>(section.items[0].value);
        EXPECT_EQ(list.current, c.current) << c.colour.dump();
        EXPECT_EQ(list.options.size(), c.options);
        EXPECT_EQ(list.path, "legend.text.fontColor");
    }
    // The 3 is not a string and is skipped, so Georgia is at index 1 of the options offered, not
    // at its index 2 in the config.
    const Json families = J(R"({"fontFamily": "Georgia", "controls": {"fontFamily": {"options": ["Arial", 3, "Georgia"]}}})");
    ItemSection s = text_label_of(keys_config("legend", J(R"(["fontFamily"])"), families));
    EXPECT_EQ(s.items[0].label, "Georgia ▾");
    EXPECT_EQ(std::get<ListValue>(s.items[0].value).current, 1u);
    s = text_label_of(keys_config("legend", J(R"(["fontFamily"])")));
    EXPECT_EQ(s.items[0].label, "Arial ▾");
    EXPECT_TRUE(std::holds_alternative<EmptyValue>(s.items[0].value));  // no options offered

    // Without a controls entry of its own the item falls back to its key as label; once the entry
    // exists, even as an empty object, it reads "Reset colour".
    Json reset = keys_config("dataLabel", J(R"(["resetFontColor"])"));
    EXPECT_EQ(text_label_of(reset).items[0].label, "resetFontColor");
    reset["controls"]["resetFontColor"] = Json::object();
    TextLabelSetup area;
    area.document = J(R"({"chartType": "stackedArea100"})");
    s = text_label_of(reset, area);
    EXPECT_EQ(s.items[0].label, "Reset colour");
    EXPECT_EQ(text_label_path_of(s.items[0]), "area.dataLabels.fontColor");
    // Here null is the value to write, so the next check makes sure that it comes from a
    // FixedValue.
    EXPECT_TRUE(written(s.items[0]).is_null());
    EXPECT_TRUE(std::holds_alternative<FixedValue>(s.items[0].value));
    EXPECT_EQ(s.items[0].action.form, ItemActionForm::LineAreaDataLabel);
}

TEST(TextLabelToolbar, LabelTextAndContent) {
    const struct {
        const char* chart;
        std::vector<std::string> selected;
        const char* path;
    } texts[] = {
        // Data-label keys name the column first, then the series or "total".
        {"waterfall", {"dataLabel-2-total"}, "waterfall.overrides.2.total.dataLabel.textLabel"},
        {"stackedBar", {"dataLabel-1-3"}, "bar.series.3.overrides.1.dataLabel.textLabel"},
        {"mekko", {"dataLabel-+1-0"}, "mekko.overrides.1.0.dataLabel.textLabel"},
        {"stackedBar", {"dataLabel-x-1", "dataLabel-1-3"}, "-"},
        {"stackedBar", {"dataLabel-1-3-4"}, "-"},
        {"stackedBar", {"totalLabel-1"}, "-"},
    };
    // For stackedBar the two numbers swap places: dataLabel-1-3 goes to series 3, override 1,
    // while waterfall and mekko keep the column first. "+1" reads as 1. A column that is not a
    // number, a third part or another kind of label gives no path, and a valid second key does not
    // make up for a bad first one.
    for (const auto& c : texts) {
        TextLabelSetup setup;
        setup.document = Json{{"chartType", c.chart}};
        setup.selected = c.selected;
        const ItemSection s = text_label_of(keys_config("dataLabel", J(R"(["labelText"])"), J(R"({"labelText": "Peak"})")), setup);
        EXPECT_EQ(text_label_path_of(s.items[0]), c.path) << c.chart << " " << c.selected[0];
        EXPECT_EQ(s.items[0].label, "“Peak”");
        // The std::string makes this a comparison of characters; two plain char pointers would be
        // compared by address.
        EXPECT_EQ(s.items[0].action.form, c.path == std::string("-") ? ItemActionForm::Apply : ItemActionForm::DataLabelText);
    }
    // The typed text is written by the data-label text command: the label's
    // containers are made and "text" joins the parts the labels show.
    TextLabelSetup bars;
    bars.document = J(R"({"chartType": "stackedBar", "annotations": {"dataLabels": {"labelParts": ["absolute"]}}})");
    bars.selected = {"dataLabel-0-1"};
    // text_label_of keeps its context to itself, so the command needs one with the same document
    // and selection.
    ToolbarViewContext context;
    context.document = &bars.document;
    context.selected_keys = bars.selected;
    const ItemSection typed = text_label_of(keys_config("dataLabel", J(R"(["labelText"])")), bars);
    const std::optional<EditCommand> command = apply_toolbar_action(typed.items[0], false, 0, "Peak", context);
    ASSERT_TRUE(command);
    std::vector<std::string> paths;
    for (const DocumentWrite& w : command->writes) paths.push_back(w.path);
    // The order matters: the document has no bar.series yet, so that container is written before
    // the text inside it. Key dataLabel-0-1 is column 0 of series 1, hence series.1.overrides.0.
    EXPECT_EQ(paths, (std::vector<std::string>{"bar.series", "bar.series.1.overrides.0.dataLabel.textLabel",
                                               "annotations.dataLabels.labelParts"}));
    // The parts are written as a whole list, with "text" put ahead of the "absolute" already
    // shown.
    EXPECT_EQ(command->writes.back().value, J(R"(["text", "absolute"])"));
    EXPECT_EQ(text_label_of(keys_config("dataLabel", J(R"(["labelText"])"))).items[0].label, "Label…");

    // The option whose value is 3 is dropped, so "Value|Name" moves from index 2 to 1. Its value
    // is split at the bar into the array that labelParts takes.
    const Json content = J(R"({"displayType": "Value|Name", "controls": {"displayType": {"options": [
        {"value": 3}, {"value": "Value", "triggerLabel": "Value"}, {"value": "Value|Name", "triggerLabel": "Both"}]}}})");
    ItemSection s = text_label_of(keys_config("dataLabel", J(R"(["displayType"])"), content));
    EXPECT_EQ(s.items[0].label, "Both ▾");
    // This refers into s, which is assigned again below, so list must not be used after that
    // point.
    const auto& list = std::get<ListValue>(s.items[0].value);
    EXPECT_EQ(list.path, "annotations.dataLabels.labelParts");
    EXPECT_EQ(list.current, 1u);  // among the options offered
    EXPECT_EQ(list.options[1].value, J(R"(["Value", "Name"])"));
    TextLabelSetup arrows;
    arrows.document = J(R"({"annotations": {"cagrs": {"ab": {}}}})");
    Json other = content;
    // "Name" alone matches none of the options, so no trigger label applies and the button reads
    // "Show".
    other["displayType"] = "Name";
    s = text_label_of(keys_config("arrowLabelPart-ab", J(R"(["displayType", "labelText"])"), other), arrows);
    EXPECT_EQ(s.items[0].label, "Show ▾");
    EXPECT_EQ(text_label_path_of(s.items[0]), "annotations.cagrs.ab.labelParts");
    EXPECT_EQ(text_label_path_of(s.items[1]), "annotations.cagrs.ab.label");
}

}  // namespace
}  // namespace kg::addin::toolbar
