// The annotation entries the chart model reads once: key order, the entries
// no step can read left out, and values of the wrong type counting as absent.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src-pptx-com-addin/engine/model/chart_model.h"

namespace kg::chart {
namespace {

// Puts the given options under a fixed stacked bar chart of one series and two categories, so a
// test spells out just the part it checks. The type and the data are written last and replace any
// the caller passes. When no model is built, the failure is recorded and a default ChartModel is
// returned, so the caller's own checks still run.
ChartModel annotation_model_of(Json extra) {
    Json d = std::move(extra);
    d["chartType"] = "stackedBar";
    d["seriesData"] = Json::parse(R"([["", "A", "B"], ["S1", 1, 2]])");
    std::optional<ChartModel> model = build_chart_model(d);
    EXPECT_TRUE(model);
    return model ? std::move(*model) : ChartModel{};
}

// Needs nothing from Entry but a key, so it serves level lines and arrows alike. The order is
// kept, so comparing the result checks the sorting as well as the selection.
template <typename Entry>
std::vector<std::string> annotation_keys_of(const std::vector<Entry>& entries) {
    std::vector<std::string> keys;
    for (const Entry& e : entries) keys.push_back(e.key);
    return keys;
}

TEST(ModelAnnotationOptions, EntriesInKeyOrderWithoutUnreadableOnes) {
    const ChartModel model = annotation_model_of({{"annotations", Json::parse(R"({
        "levelLines": {"fontFamily": "Georgia", "2": {"value": 1}, "10": {"value": 2.5},
                       "text": {"value": "3"}, "none": {"label": "x"}, "list": [1]},
        "differenceArrows": {"fontFamily": "Verdana", "b": {"start": 0, "end": 1}, "a": {}, "n": 4},
        "cagrs": [{"start": 0, "end": 1}],
        "levelArrows": {"y": {"anchorPoints": "none"}, "x": {}, "s": "junk"}})")}});
    const AnnotationOptions& a = model.annotations;
    // Keys sort as text, so "10" comes before "2". The other four drop out: the font family is a
    // string, "text" holds its value as a string, "none" has no value and "list" is an array.
    EXPECT_EQ(annotation_keys_of(a.level_lines), (std::vector<std::string>{"10", "2"}));
    // An arrow entry needs no start or end to be kept, so the empty object "a" stays, while the
    // number under "n" goes.
    EXPECT_EQ(annotation_keys_of(a.difference_arrows), (std::vector<std::string>{"a", "b"}));
    // The element is well formed, but the entries are read from an object with keys; an array
    // gives none.
    EXPECT_TRUE(a.cagrs.empty());
    EXPECT_EQ(annotation_keys_of(a.level_arrows), (std::vector<std::string>{"x", "y"}));
    // Index 1 is "y" after sorting. Its anchorPoints is a string, which empties the list but does
    // not drop the entry.
    EXPECT_TRUE(a.level_arrows[1].anchor_points.empty());

    // An ASSERT, because the next line dereferences the result of the lookup.
    ASSERT_TRUE(a.level_line("10"));
    EXPECT_EQ(a.level_line("10")->value, 2.5);
    // The lookup takes whole keys: "1" is not matched as the start of "10", and "3" is a value in
    // the document, not a key.
    for (const char* missing : {"fontFamily", "text", "none", "list", "1", "3"}) EXPECT_FALSE(a.level_line(missing)) << missing;
    EXPECT_EQ(a.level_line_font_family, "Georgia");
    // The shared label family comes from the difference arrows, not from the level lines, which
    // keep their own family in the field above.
    EXPECT_EQ(a.label_font_family, "Verdana");
}

TEST(ModelAnnotationOptions, PresenceGoesByTheKeysFormNotItsReadableEntries) {
    using E = AnnotationEntries;
    // Entries no step can read still make a key present; empty lists and
    // other types do not.
    const ChartModel model = annotation_model_of({{"annotations", Json::parse(R"({
        "levelLines": {"fontFamily": "Georgia"}, "differenceArrows": [1],
        "cagrs": {}, "levelArrows": "junk"})")}});
    const AnnotationPresence& p = model.annotations.present;
    // The object holds nothing but a font family, so no line can be read from it, yet the key
    // counts as present.
    EXPECT_EQ(p.level_lines, E::Object);
    EXPECT_TRUE(model.annotations.level_lines.empty());
    EXPECT_EQ(p.difference_arrows, E::Array);
    EXPECT_EQ(p.cagrs, E::None);
    EXPECT_EQ(p.level_arrows, E::None);
    EXPECT_EQ(annotation_model_of(Json::object()).annotations.present.level_lines, E::None);
}

// Nothing is converted: "2" does not become 2 and 0 does not become false. Each wrong value leaves
// its own field at the default and the rest of the entry is still read.
TEST(ModelAnnotationOptions, WrongTypedValuesCountAsAbsent) {
    const ChartModel wrong = annotation_model_of({{"annotations", Json::parse(R"({
        "levelLines": {"l": {"value": 1, "visible": "false", "label": 3, "labelPositionIndex": "2",
                             "labelFontSize": "9", "labelFontFamily": 1, "labelNumberFormatSpec": "0.0",
                             "color": 7, "width": "2", "dashArray": [4, 2], "labelVisible": 0,
                             "labelBackground": null, "labelFontColor": false, "rangeAxis": 2}},
        "differenceArrows": {"d": {"start": "0", "end": 1, "startSeries": true, "horizontalYOffset": "5",
                                   "lineColor": 1, "lineWidth": "2", "lineStyle": 3, "label": 4,
                                   "labelParts": "label", "fontSize": "8", "fontColor": 1,
                                   "labelShape": 2, "numberFormatAbsolute": "0.0"}}})")}});
    const LevelLineOptions& line = wrong.annotations.level_lines.at(0);
    // These three flags default to true, so the text "false", the number 0 and null all leave them
    // on. Only a boolean false turns them off, as the second model below shows.
    EXPECT_TRUE(line.visible && line.label_visible && line.label_background);
    EXPECT_FALSE(line.secondary_range);
    EXPECT_FALSE(line.label || line.label_position_index || line.label_font_size || line.label_font_family ||
                 line.color || line.width || line.dash_array || line.label_font_color);
    EXPECT_TRUE(line.label_number_format.is_null());

    const ArrowAnnotation& arrow = wrong.annotations.difference_arrows.at(0);
    // A boolean is no number either: startSeries true stays unset instead of becoming series 1.
    EXPECT_FALSE(arrow.start || arrow.start_series || arrow.horizontal_y_offset);
    // The one well-typed field of the arrow shows that its bad neighbours did not discard the
    // entry.
    EXPECT_EQ(arrow.end, 1);
    const AnnotationStyle& s = arrow.style;
    EXPECT_FALSE(s.line_color || s.line_width || s.line_style || s.label || s.label_parts || s.font_size ||
                 s.font_color || s.label_shape);
    EXPECT_TRUE(s.absolute_format.is_null());

    const ChartModel right = annotation_model_of({{"annotations", Json::parse(R"({
        "levelLines": {"l": {"value": 1, "visible": false, "labelVisible": false, "labelBackground": false}},
        "differenceArrows": {"d": {"labelParts": ["label", 3, "absolute", null],
                                   "numberFormatAbsolute": {"mode": "custom"}}}})")}});
    const LevelLineOptions& hidden = right.annotations.level_lines.at(0);
    EXPECT_FALSE(hidden.visible || hidden.label_visible || hidden.label_background);
    const AnnotationStyle& listed = right.annotations.difference_arrows.at(0).style;
    // Inside a list the wrong elements are skipped one by one: 3 and null go, and the two strings
    // keep their order.
    EXPECT_EQ(listed.label_parts, (std::vector<std::string>{"label", "absolute"}));
    EXPECT_EQ(listed.absolute_format, (Json{{"mode", "custom"}}));
}

// axisPosition names a side, and the id of the axis on that side decides: "right" is secondary
// here because the right axis has the id "secondaryRange".
TEST(ModelAnnotationOptions, AxisPositionNamesTheLinesAxis) {
    const ChartModel model = annotation_model_of({{"axes", {{"right", {{"id", "secondaryRange"}}}}},
                                                  {"annotations", Json::parse(R"({"levelLines": {
        "a": {"value": 1},
        "b": {"value": 1, "axisPosition": "right"},
        "c": {"value": 1, "axisPosition": 4, "rangeAxis": "secondaryRange"}}})")}});
    const auto& lines = model.annotations.level_lines;
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_FALSE(lines[0].axis_position_secondary);
    EXPECT_TRUE(lines[1].axis_position_secondary);
    // Line "c" gives 4 as its position, which counts as absent. Its rangeAxis sets the separate
    // secondary_range flag, so the two flags do not imply each other.
    EXPECT_FALSE(lines[2].axis_position_secondary);
    EXPECT_TRUE(lines[2].secondary_range);
}

// The order is the difference arrows' family, then the data labels', then the document's. A number
// or a null at one step passes the choice on to the next.
TEST(ModelAnnotationOptions, SharedLabelFontFamilyFallsBackInOrder) {
    struct Case {
        Json document;
        // Stays unset when none of the three places names a family.
        std::optional<std::string> family;
    };
    const Case cases[] = {
        {Json::parse(R"({"fontFamily": "Doc", "annotations": {"dataLabels": {"fontFamily": "Labels"},
                        "differenceArrows": {"fontFamily": "Arrows"}}})"), "Arrows"},
        {Json::parse(R"({"fontFamily": "Doc", "annotations": {"dataLabels": {"fontFamily": "Labels"},
                        "differenceArrows": {"fontFamily": 3}}})"), "Labels"},
        {Json::parse(R"({"fontFamily": "Doc", "annotations": {"dataLabels": {"fontFamily": null}}})"), "Doc"},
        {Json::parse(R"({"fontFamily": ""})"), ""},
        {Json::object(), std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(annotation_model_of(c.document).annotations.label_font_family, c.family) << c.document;
}

// Anchors differ from entries: an unreadable element is not left out but becomes an anchor with
// nothing set. Three elements therefore give three anchors, and each keeps its position in the
// list.
TEST(ModelAnnotationOptions, AnchorsReadEveryElement) {
    const LevelArrowAnnotation arrow = read_level_arrow("k", Json::parse(R"({"anchorPoints": [
        {"kind": "levelLine", "lineId": "t", "positionIndex": 2},
        {"kind": "LevelLine", "columnIndex": 1.5, "seriesIndex": "0", "lineId": 3},
        7], "verticalLinePositionIndex": -1})"));
    ASSERT_EQ(arrow.anchor_points.size(), 3u);
    const AnnotationAnchor& level = arrow.anchor_points[0];
    EXPECT_TRUE(level.on_level_line);
    EXPECT_EQ(level.line_id, "t");
    EXPECT_EQ(level.position_index, 2);
    const AnnotationAnchor& cell = arrow.anchor_points[1];
    // The kind is compared with case, so "LevelLine" is no level line. The text "0" and the
    // numeric lineId count as absent.
    EXPECT_FALSE(cell.on_level_line || cell.line_id || cell.series_index);
    // Column indices may be fractional; 1.5 is neither rounded nor refused.
    EXPECT_EQ(cell.column_index, 1.5);
    const AnnotationAnchor& junk = arrow.anchor_points[2];
    EXPECT_FALSE(junk.on_level_line || junk.line_id || junk.position_index || junk.column_index);
    // A negative index is kept as read, so code that uses it has to expect values below zero.
    EXPECT_EQ(arrow.vertical_line_position_index, -1);
}

}  // namespace
}  // namespace kg::chart
