/*
 * Checks how a label's content is settled, from number format to text to style. A format may link
 * to another source, so the tests first follow such chains through bare documents, then build a
 * chart context from a small data table and ask for the finished label pieces. The last groups
 * cover the per-segment and per-total overrides, whose place in the document depends on the chart
 * type, and the text colour chosen against a background. Missing, looping or mistyped settings
 * must end in a defined fallback, and many cases pin just that.
 */
#include <gtest/gtest.h>

#include "src-pptx-com-addin/engine/format/label_formats.h"
#include "src-pptx-com-addin/engine/model/label_overrides.h"
#include "src-pptx-com-addin/engine/format/label_texts.h"
#include "src-pptx-com-addin/engine/model/chart_context.h"

namespace kg::chart {
namespace {

// Wraps the fields exactly as given, with no defaults filled in, so comparisons with it also show
// which fields the code under test added.
Json custom(Json fields) { return Json{{"mode", "custom"}, {"customFormat", std::move(fields)}}; }
Json linked(std::string_view source) { return Json{{"mode", "linked"}, {"source", source}}; }

// Builds a context from the settings in extra, whose chartType and seriesData are always
// overwritten. The table's first row names the categories and each later row is a series, so by
// default category 0 holds 3 and -1 and category 1 holds zeros.
ChartContext labels_context(Json extra, std::string_view type = "stackedBar",
                        const char* data = R"([["", "A", "B"], ["S1", 3, 0], ["S2", -1, 0]])") {
    extra["chartType"] = type;
    extra["seriesData"] = Json::parse(data);
    return ChartContext{*build_chart_model(extra), {}};
}

using Texts = std::vector<std::string>;

TEST(LabelFormats, LinkedFormatsResolveThroughTheirSources) {
    // A linked format names another source, which may itself be linked, so the lookup walks a
    // chain that has to end even when it circles.
    const Json two = custom({{"decimalPlaces", 2}});
    Json document = {
        {"annotations", {{"dataLabels", {{"numberFormat", two}, {"numberFormatAbsolute", linked("dataLabels")}}}}}};
    EXPECT_EQ(data_label_part_format(document, "absolute"), two);

    // A loop stops at the repeated source, giving the totals' linked format.
    document["annotations"]["dataLabels"]["numberFormat"] = linked("totalLabels");
    document["annotations"]["totals"] = {{"numberFormat", linked("dataLabels")}};
    // Traced: dataLabels links to totalLabels, whose format links back to dataLabels, already
    // visited. The walk stops there and returns the last format read, still a linked one, so a
    // caller can't assume that the result is custom.
    EXPECT_EQ(resolve_label_number_format(document, "dataLabels"), linked("dataLabels"));
    // An unknown source ends the chain at the last linked format.
    document["annotations"]["totals"]["numberFormat"] = linked("elsewhere");
    EXPECT_EQ(resolve_label_number_format(document, "dataLabels"), linked("elsewhere"));
    // Without a document there is no format at all, and the result is null rather than a default.
    EXPECT_TRUE(resolve_label_number_format(Json(), "totalLabels").is_null());
}

TEST(LabelFormats, PrimaryRangeAxisIsFoundById) {
    const Json right = custom({{"postfix", "R"}});
    // The primary axis sits on the right here and the left one carries another id, so a lookup by
    // side would return the empty format and fail.
    const Json document = {{"axes",
                            {{"left", {{"id", "secondaryRange"}, {"labels", {{"numberFormat", custom({})}}}}},
                             {"right", {{"id", "primaryRange"}, {"labels", {{"numberFormat", right}}}}}}},
                           {"annotations", {{"dataLabels", {{"numberFormatAbsolute", linked("primaryRangeAxis")}}}}}};
    const LabelNumberFormats formats = label_number_formats(document);
    EXPECT_EQ(number_format_of_source(formats, "primaryRangeAxis"), right);
    // By this function any unrecognised source name yields the primary range axis's format,
    // whereas in the chain lookup above an unknown source ends the walk.
    EXPECT_EQ(number_format_of_source(formats, "anything"), right);
    EXPECT_EQ(data_label_part_format(document, "absolute"), right);
    const Json no_primary{{"axes", {{"left", {{"id", "x"}}}}}};
    EXPECT_TRUE(number_format_of_source(label_number_formats(no_primary), "primaryRangeAxis").is_null());
    // Left is tried before right, bottom and top.
    const Json both = {{"axes",
                        {{"top", {{"id", "primaryRange"}, {"labels", {{"numberFormat", right}}}}},
                         {"left", {{"id", "primaryRange"}, {"labels", {{"numberFormat", custom({})}}}}}}}};
    EXPECT_EQ(label_number_formats(both).primary_range_axis, custom({}));
}

TEST(LabelFormats, PartFormatsFallBackToTheDataLabelsFormat) {
    const Json own = custom({{"postfix", "%"}});
    const Json base = custom({{"decimalPlaces", 1}});
    Json document = {{"annotations", {{"dataLabels", {{"numberFormat", base}, {"numberFormatPercentage", own}}}}}};
    EXPECT_EQ(data_label_part_format(document, "percentage"), own);
    EXPECT_EQ(data_label_part_format(document, "absolute"), base);  // absent: linked to data labels
    document["annotations"]["dataLabels"]["numberFormatAbsolute"] = linked("nowhere");
    // A link that leads nowhere counts as no format, and the data labels' own one is used.
    EXPECT_EQ(data_label_part_format(document, "absolute"), base);
    document["annotations"]["dataLabels"]["numberFormatAbsolute"] = Json{{"mode", "plain"}};
    // A mode other than linked is returned untouched, without being checked.
    EXPECT_EQ(data_label_part_format(document, "absolute"), (Json{{"mode", "plain"}}));
}

TEST(LabelFormats, AnnotationFormatsAreAlwaysCustom) {
    const Json defaults = {{"prefix", ""},          {"postfix", "%"},  {"thousandSeparator", ","},
                           {"decimalSeparator", "."}, {"decimalPlaces", 0}, {"scaleDown", 0}};
    // With no customFormat the full default set is filled in, and the postfix argument goes into
    // it.
    EXPECT_EQ(annotation_number_format(Json(), Json{{"mode", "custom"}}, "%"), custom(defaults));
    // The annotation's own mode is not consulted.
    EXPECT_EQ(annotation_number_format(Json(), Json{{"mode", "plain"}, {"customFormat", {{"decimalPlaces", 3}}}}, ""),
              custom({{"decimalPlaces", 3}}));
    // The linked totals format is used as it stands: the "%" passed in is not added to it.
    const Json totals = custom({{"decimalPlaces", 1}});
    const Json document = {{"annotations", {{"totals", {{"numberFormat", totals}}}}}};
    EXPECT_EQ(annotation_number_format(document, linked("totalLabels"), "%"), totals);
    // A linked source that is not custom gives the default with no postfix.
    Json no_postfix = defaults;
    no_postfix["postfix"] = "";
    EXPECT_EQ(annotation_number_format(Json(), linked("totalLabels"), "%"), custom(no_postfix));
    // Given fields replace the defaults as a whole and are not merged with them: the result holds
    // the one postfix "x" and neither separators nor the "%".
    EXPECT_EQ(default_number_format(Json{{"postfix", "x"}}, "%"), custom({{"postfix", "x"}}));
}

// A usable labelParts list decides which pieces appear; displayType counts when that list is empty
// or absent.
TEST(LabelTexts, PiecesFollowLabelPartsThenDisplayType) {
    const Json pct = custom({{"postfix", "%"}});
    // Sets the percentage format alone, so 25 reads "25%" while the absolute value 1234.5 is shown
    // with no format of its own.
    auto texts = [&](Json data_labels, std::string_view free_text = "note") {
        data_labels["numberFormatPercentage"] = pct;
        return data_label_texts(labels_context({{"annotations", {{"dataLabels", data_labels}}}}), 1234.5, 25, free_text);
    };
    // The free text leads although it is listed second.
    EXPECT_EQ(texts({{"labelParts", {"percentage", "text", "absolute"}}}), (Texts{"note", "25%", "1234.5"}));
    // An empty free text gives no piece, not an empty string, so the label can end up with no
    // pieces at all.
    EXPECT_EQ(texts({{"labelParts", {"text"}}}, ""), Texts{});
    // Repeated parts are shown once and unknown names are skipped.
    EXPECT_EQ(texts({{"labelParts", {"absolute", "absolute", "other"}}}), (Texts{"1234.5"}));
    EXPECT_EQ(texts({{"labelParts", Json::array()}, {"displayType", "percentage_absolute"}}), (Texts{"25%", "1234.5"}));
    EXPECT_EQ(texts({{"displayType", "absoluteWithPercentage"}}), (Texts{"1234.5", "25%"}));
    EXPECT_EQ(texts({{"displayType", "percentage"}}), (Texts{"25%"}));
    // A displayType that is no string falls back to the absolute value.
    EXPECT_EQ(texts({{"displayType", 3}}), (Texts{"1234.5"}));
}

TEST(LabelTexts, ATextLabelOverrideAddsTheTextPiece) {
    const Json bar = {{"series", {Json::object(), {{"overrides", {{"0", {{"dataLabel", {{"textLabel", " Peak "}}}}}}}}}}};
    const ChartContext context = labels_context({{"bar", bar}});
    EXPECT_TRUE(context.model.data_labels.text_label_override);
    // The arguments are category, then series: the override sits in the second series entry under
    // category "0". Its text is trimmed and joins the value, though no labelParts asked for it.
    EXPECT_EQ(segment_label_texts(context, 0, 1), (Texts{"Peak", "-1"}));
    EXPECT_EQ(segment_label_texts(context, 0, 0), (Texts{"3"}));  // no free text of its own

    Json blank = bar;
    // A no-break space is trimmed like an ordinary one, so this text is blank and doesn't count as
    // an override.
    blank["series"][1]["overrides"]["0"]["dataLabel"]["textLabel"] = " \u00a0";
    EXPECT_FALSE(text_label_override_present(Json{{"bar", blank}}));
    EXPECT_TRUE(text_label_override_present(
        Json{{"area", {{"dataLabels", {{"overrides", {{"1", {{"0", {{"textLabel", "x"}}}}}}}}}}}}));
    EXPECT_TRUE(text_label_override_present(
        Json{{"waterfall", {{"overrides", {{"2", {{"total", {{"dataLabel", {{"textLabel", "x"}}}}}}}}}}}}));
    // The text must sit at the full depth, under a series or "total" and then dataLabel; one
    // placed directly under the category is not seen.
    EXPECT_FALSE(text_label_override_present(Json{{"waterfall", {{"overrides", {{"2", {{"textLabel", "x"}}}}}}}}));
}

TEST(LabelTexts, SharesUseMagnitudes) {
    const ChartContext context = labels_context(
        {{"annotations", {{"dataLabels", {{"labelParts", {"percentage"}}, {"numberFormatPercentage", custom({})}}}}}});
    // Shares divide by the sum of magnitudes, 3 + 1 = 4. The signed sum, 2, would give 150 and
    // -50.
    EXPECT_EQ(segment_label_texts(context, 0, 0), Texts{"75"});  // 3 of |3| + |-1|
    EXPECT_EQ(segment_label_texts(context, 0, 1), Texts{"25"});
    // With nothing to divide by the share is 0, so no division by zero reaches the label; a
    // category beyond the table is treated alike.
    EXPECT_EQ(segment_label_texts(context, 1, 0), Texts{"0"});  // all zero
    EXPECT_EQ(segment_label_texts(context, 9, 0), Texts{"0"});  // past the data
}

// The nesting differs by type: area keeps overrides by series, then category; bar by category
// inside a series entry; waterfall and mekko by category, then series or "total". The segment
// reader takes category, then series for every type, while the line reader's arguments follow the
// order of the keys.
TEST(LabelOverrides, ReadersFollowTheChartType) {
    const Json area = {{"dataLabels", {{"overrides", {{"1", {{"0", {{"textLabel", "A"}}}}}}}}}};
    EXPECT_EQ(segment_label_override(labels_context({{"area", area}}, "stackedArea"), 0, 1), (Json{{"textLabel", "A"}}));
    const Json bar = {{"series", {Json::object(), {{"overrides", {{"0", {{"dataLabel", {{"fontColor", "red"}}}}}}}}}}};
    EXPECT_EQ(segment_label_override(labels_context({{"bar", bar}}), 0, 1), (Json{{"fontColor", "red"}}));
    EXPECT_TRUE(segment_label_override(labels_context({{"bar", bar}}), 0, kTotalSeries).is_null());
    const Json waterfall = {{"overrides", {{"2", {{"total", {{"dataLabel", {{"visible", false}}}}}}}}}};
    const ChartContext wf = labels_context({{"waterfall", waterfall}}, "waterfall");
    EXPECT_EQ(segment_label_override(wf, 2, kTotalSeries), (Json{{"visible", false}}));
    EXPECT_EQ(waterfall_label_visible(wf, 2, "total"), false);
    // No setting is nullopt, distinct from false, so a caller can tell a hidden label from one
    // with no override.
    EXPECT_EQ(waterfall_label_visible(wf, 2, "0"), std::nullopt);
    const Json mekko = {{"overrides", {{"0", {{"1", {{"dataLabel", {{"k", 1}}}}}}}}}};
    EXPECT_EQ(segment_label_override(labels_context({{"mekko", mekko}}, "mekko"), 0, 1), (Json{{"k", 1}}));
    const Json line = {{"dataLabels", {{"overrides", {{"1", {{"0", {{"k", 2}}}}}}}}}};
    EXPECT_EQ(line_label_override(labels_context({{"line", line}}, "line"), 1, 0), (Json{{"k", 2}}));
}

TEST(LabelOverrides, TotalLabelStyleTakesTextOverrides) {
    const Json totals = {{"fontColor", "#111111"},
                         {"fontSize", 12},
                         {"overrides", {{"0", {{"fontColor", 5}, {"fontWeight", "bold"}, {"fontSize", 20}}},
                                        {"1", {{"2", {{"fontStyle", "italic"}}}}}}}};
    const ChartContext context = labels_context({{"annotations", {{"totals", totals}}}});
    // Overrides are merged onto the totals' style one property at a time. The bold weight is
    // taken, the colour 5 is ignored because it is no string, and the size stays 12: fontSize is
    // not among the properties an override may change here.
    const Json first = total_label_style(context, 0);
    EXPECT_EQ(first["fontColor"], "#111111");
    EXPECT_EQ(first["fontWeight"], "bold");
    EXPECT_EQ(first["fontSize"], 12);
    // The third argument selects an override one level deeper, under category "1" and then "2";
    // without it that entry is not applied.
    EXPECT_EQ(total_label_style(context, 1, 2)["fontStyle"], "italic");
    EXPECT_FALSE(total_label_style(context, 1).contains("fontStyle"));
    EXPECT_TRUE(total_label_style(labels_context({}), 0).is_null());
}

TEST(LabelOverrides, ManualPlacementOfTotals) {
    auto placed = [](Json placement) {
        return total_has_manual_placement(
            labels_context({{"annotations", {{"totals", {{"overrides", {{"0", {{"manualPlacement", placement}}}}}}}}}}), 0);
    };
    // A single ratio is enough, but plain offsets need both dx and dy. Numbers in string form
    // don't count.
    EXPECT_TRUE(placed({{"dyRatio", 0.1}}));
    EXPECT_TRUE(placed({{"dx", 1}, {"dy", -2}}));
    EXPECT_FALSE(placed({{"dx", 1}}));
    EXPECT_FALSE(placed({{"dxRatio", "0.1"}}));
    EXPECT_FALSE(placed(Json()));
}

// Text turns white when the background's weighted sum is 128 or less at the edge tested by
// #808080. The names white and black are understood, while "red" and malformed hex values fall
// back to black text.
TEST(ContrastTextColor, DarkBackgroundsGetWhiteText) {
    const std::pair<const char*, const char*> cases[] = {
        {"#ffffff", "#000000"}, {"#ffff00", "#000000"}, {"#000080", "#FFFFFF"},
        {"#808080", "#FFFFFF"},  // weighted sum 128
        {"white", "#000000"},   {"black", "#FFFFFF"},   {"#FFF", "#000000"},
        {"red", "#000000"},     // no usable colour
        {"", "#000000"},        {"#12", "#000000"},   {"#1", "#000000"},
    };
    for (const auto& [color, expected] : cases) EXPECT_EQ(contrast_text_color(color), expected) << color;
}

}  // namespace
}  // namespace kg::chart
