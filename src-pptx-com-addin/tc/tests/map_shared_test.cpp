/*
 * Checks the helpers that chart mappers share, the resolving of part names inside a deck, and the
 * reading of a chart part. Everything runs on small literals: a theme map with one colour,
 * hand-built axis and number-format structs, and XML snippets that go through parse_tc_xml first.
 * Many expectations pin what absent, malformed or out-of-range input turns into.
 */
#include "src-pptx-com-addin/tc/map_shared.h"

#include <gtest/gtest.h>

#include "src-pptx-com-addin/tc/chart_part.h"
#include "src-pptx-com-addin/tc/deck_parts.h"

namespace kg::tc {
namespace {

TEST(MapShared, ColoursFontsAndNumberFormats) {
    const std::map<std::string, std::string> theme{{"accent1", "#4472C4"}};
    EXPECT_EQ(resolve_colour(TcTheme{5}, theme), "#4472C4");
    // The map holds accent1 alone, so an index that leads to another slot, or to none, gives no
    // colour instead of a default.
    for (std::int64_t i : {0, 6, 17, -1}) EXPECT_EQ(resolve_colour(TcTheme{i}, theme), std::nullopt) << i;
    EXPECT_EQ(resolve_colour(TcRgb{"#ABCDEF"}, theme), "#ABCDEF");
    Json o = Json::object();
    // Absent values must leave no trace: no key holding null may appear.
    set_font(o, std::nullopt, std::nullopt, std::nullopt);
    EXPECT_EQ(o, Json::object());
    set_font(o, "Arial", 10.456, "#000000");
    EXPECT_EQ(o.dump(), R"({"fontColor":"#000000","fontFamily":"Arial","fontSize":10.46})");
    TcNumberFormat f;
    // Twelve digits are cut to 10 and the negative magnitude comes out as scaleDown 0. Prefix and
    // postfix are not set here but are still written, as empty strings.
    f.decimal_digits = 12;
    f.magnitude = -3;
    f.grouping_symbol = ",";
    EXPECT_EQ(custom_number_format_json(f).dump(),
              R"({"decimalPlaces":10,"postfix":"","prefix":"","scaleDown":0,"thousandSeparator":","})");
    f.decimal_digits = -1;
    EXPECT_EQ(custom_number_format_json(f)["decimalPlaces"], 0);
    // The input counts as plain text, so an ampersand is escaped even where it already begins an
    // entity.
    EXPECT_EQ(escape_title_text("a&b <c>\nd&amp;"), "a&amp;b &lt;c&gt;<br>d&amp;amp;");
    // The palette is indexed by position in the list, not by the number of gaps so far: the gap at
    // 2 wraps to 2 mod 2 = 0 and gets #A again.
    EXPECT_EQ(colours_with_default_palette({std::nullopt, "#111111", std::nullopt}, Json::array({"#A", "#B"}), 0).dump(),
              R"(["#A","#111111","#A"])");
    // An empty palette has nothing to wrap around, so a fixed grey fills the gap.
    EXPECT_EQ(colours_with_default_palette({std::nullopt}, Json::array(), 0).dump(), R"(["#888888"])");
}

TEST(MapShared, AxesTakeBoundsTitlesAndBreaksButNoEmptyTitle) {
    const std::map<std::string, std::string> texts{{"t", "  "}, {"u", "Sales"}};
    MapContext context;
    // The context keeps a pointer, so the map of texts has to outlive it.
    context.shape_texts = &texts;
    context.font_size = 12;
    TcValueAxis a;
    // A unit of 0 yields no tick interval, and the shape "t" holds two spaces, which count as no
    // title.
    a.scale_unit = 0;
    a.title_shape_name = "t";
    a.breaks = {{1, 2}, {3, 4}};
    Json axis = Json::object();
    map_axis(axis, a, context, std::nullopt);
    EXPECT_FALSE(axis.contains("axisTitle"));
    EXPECT_FALSE(axis["labels"].contains("preferredTickInterval"));
    EXPECT_EQ(axis["breaks"][1]["id"], "tc1");
    a.title_shape_name = "u";
    a.min = -5;
    // The same axis object is mapped a second time, now with a title that has text and a lower
    // bound.
    map_axis(axis, a, context, "#FF0000");
    EXPECT_EQ(axis["axisTitle"]["text"], "Sales");
    EXPECT_EQ(axis["axisTitle"]["fontSize"], 12.0);
    EXPECT_EQ(axis["labels"]["customMin"], -5.0);
}

TEST(DeckParts, TargetsResolveAgainstTheSourceFolder) {
    const char* source = "ppt/slides/slide1.xml";
    EXPECT_EQ(resolve_deck_target(source, "../slideLayouts/slideLayout2.xml"), "ppt/slideLayouts/slideLayout2.xml");
    EXPECT_EQ(resolve_deck_target(source, "/ppt/embeddings/oleObject1.bin"), "ppt/embeddings/oleObject1.bin");
    EXPECT_EQ(resolve_deck_target(source, "./x//y.xml"), "ppt/slides/x/y.xml");
    // The source folder is two levels deep, so the third ".." has nothing left to remove and is
    // ignored.
    EXPECT_EQ(resolve_deck_target(source, "../../../z.xml"), "z.xml");
}

}  // namespace
}  // namespace kg::tc

namespace kg::tc {
namespace {

// A parse failure is recorded without ending the test; the caller then goes on with an empty node.
XmlNode xml(const char* text) {
    auto root = parse_tc_xml(text);
    EXPECT_TRUE(root) << root.error().text;
    return root ? std::move(*root) : XmlNode{};
}

TEST(ChartPart, ColoursThroughTheThemeAndTheirTransforms) {
    const DeckTheme theme{{"accent1", "#4472C4"}};
    // Luminance is scaled before it is offset, whatever the element order: accent1 has a luminance
    // of about 0.518, and 0.518 * 0.6 + 0.4 = 0.711 gives #8FAADC although lumOff is listed first.
    // Tint and shade work on each channel: 0x44 = 68 at 50% becomes 161.5, rounded to A2, when
    // tinted and 34 = 22 when shaded.
    struct Case {
        const char* fill;
        std::optional<std::string> colour;
    } cases[] = {
        {R"(<a:solidFill><a:srgbClr val="ff0000"/></a:solidFill>)", "#FF0000"},
        {R"(<a:solidFill><a:srgbClr val="FF0000AA"/></a:solidFill>)", "#FF0000"},
        {R"(<a:solidFill><a:srgbClr val="FF00"/></a:solidFill>)", std::nullopt},
        {R"(<a:solidFill><a:schemeClr val="accent1"><a:lumMod val="75000"/></a:schemeClr></a:solidFill>)", "#2F5597"},
        {R"(<a:solidFill><a:schemeClr val="accent1"><a:lumOff val="40000"/><a:lumMod val="60000"/></a:schemeClr></a:solidFill>)", "#8FAADC"},
        {R"(<a:solidFill><a:prstClr val="white"><a:lumMod val="85000"/></a:prstClr></a:solidFill>)", "#D9D9D9"},
        {R"(<a:solidFill><a:srgbClr val="000000"><a:lumOff val="40000"/></a:srgbClr></a:solidFill>)", "#666666"},
        {R"(<a:solidFill><a:srgbClr val="4472C4"><a:tint val="50000"/></a:srgbClr></a:solidFill>)", "#A2B9E2"},
        {R"(<a:solidFill><a:srgbClr val="4472C4"><a:shade val="50000"/></a:srgbClr></a:solidFill>)", "#223962"},
        {R"(<a:solidFill><a:srgbClr val="7F7F7F"><a:shade val="50000"/></a:srgbClr></a:solidFill>)", "#404040"},
        {R"(<a:solidFill><a:prstClr val="red"/></a:solidFill>)", std::nullopt},
        {R"(<a:solidFill><a:hslClr/><a:srgbClr val="FF0000"/></a:solidFill>)", std::nullopt},
        {R"(<a:solidFill><a:schemeClr val="accent2"/></a:solidFill>)", std::nullopt},
    };
    // The cases without a colour show that nothing is substituted: a four-digit value, a preset or
    // scheme name that can't be looked up, and an unsupported first colour element, even when a
    // readable one follows it.
    for (const Case& c : cases) {
        const XmlNode fill = xml(c.fill);
        EXPECT_EQ(read_solid_fill_colour(&fill, theme), c.colour) << c.fill;
    }
}

TEST(ChartPart, PlotsSeriesInOrderValuesAndLabels) {
    const XmlNode root = xml(R"(<c:chartSpace><c:chart><c:plotArea><c:layout/>
      <c:barChart><c:barDir val="col"/><c:grouping val="stacked"/><c:gapWidth val="x"/>
        <c:ser><c:order val="2"/><c:tx><c:v>Two</c:v></c:tx></c:ser>
        <c:ser><c:tx><c:strRef><c:strCache><c:pt idx="0"><c:v>Zero</c:v></c:pt></c:strCache></c:strRef></c:tx>
          <c:spPr><a:noFill/><a:ln><a:solidFill><a:srgbClr val="00FF00"/></a:solidFill><a:prstDash val="dash"/></a:ln></c:spPr>
          <c:dPt><c:idx val="1"/><c:spPr><a:noFill/><a:ln><a:solidFill><a:srgbClr val="0000FF"/></a:solidFill></a:ln></c:spPr></c:dPt>
          <c:dLbls><c:delete val="1"/><c:showVal val="1"/></c:dLbls>
          <c:val><c:numRef><c:numCache><c:ptCount val="5"/><c:pt idx="0"><c:v> 12.5 </c:v></c:pt><c:pt idx="2"><c:v>x</c:v></c:pt></c:numCache></c:numRef></c:val></c:ser>
        <c:ser><c:order val="1"/><c:cat><c:strLit><c:ptCount val="3"/></c:strLit></c:cat>
          <c:dLbls><c:showVal val="True"/><c:dLbl><c:idx val="1"/><c:showVal val="1"/></c:dLbl></c:dLbls>
          <c:marker><c:symbol val="none"/></c:marker></c:ser>
        <c:axId val="7"/><c:axId val="8"/></c:barChart>
      <c:lineChart><c:ser><c:cat><c:strLit><c:pt idx="0"><c:v>late</c:v></c:pt></c:strLit></c:cat></c:ser></c:lineChart>
      <c:stockChart/><c:valAx/></c:plotArea></c:chart></c:chartSpace>)");
    auto part = read_chart_part(root, {});
    ASSERT_TRUE(part) << part.error().text;
    // The layout and the axis are no plots; the bar, line and stock charts are, in document order.
    ASSERT_EQ(part->plots.size(), 3u);
    const ChartPartPlot& bar = part->plots[0];
    EXPECT_EQ(bar.kind, ChartPlotKind::Bar);
    EXPECT_EQ(bar.grouping, "stacked");
    // An unreadable number reads like a missing one.
    EXPECT_EQ(bar.gap_width, std::nullopt);
    EXPECT_EQ(bar.axis_ids, (std::vector<std::string>{"7", "8"}));
    ASSERT_EQ(bar.series.size(), 3u);
    EXPECT_EQ(bar.series[0].name, "Zero");  // no order sorts as 0
    EXPECT_EQ(bar.series[2].name, "Two");
    // ptCount fixes the length at 5. Point 0 is trimmed and read, the "x" at 2 is no number, and
    // the other indexes have no point, so four gaps remain.
    EXPECT_EQ(bar.series[0].values, (std::vector<std::optional<double>>{12.5, std::nullopt, std::nullopt, std::nullopt, std::nullopt}));
    EXPECT_EQ(bar.series[0].colour, "#00FF00");  // the line's colour when the fill is none
    // Unlike the series, a point with no fill does not take its line's colour.
    EXPECT_TRUE(bar.series[0].point_colours.empty());
    EXPECT_EQ(bar.series[0].dash, "dash");
    // The delete flag wins over showVal in the same element.
    EXPECT_FALSE(bar.series[0].labels_shown);
    // "True" with a capital does not count as true, yet the override for point 1 is still kept.
    EXPECT_FALSE(bar.series[1].labels_shown);
    EXPECT_EQ(bar.series[1].label_overrides, (std::vector<std::pair<std::uint64_t, bool>>{{1, true}}));
    EXPECT_EQ(bar.series[1].marker_symbol, std::nullopt);
    // Three empty categories from the first series that has any; later ones
    // are not consulted.
    EXPECT_EQ(part->categories, (std::vector<std::string>{"", "", ""}));
    EXPECT_EQ(part->plots[1].kind, ChartPlotKind::Line);
    // A chart kind without its own enumerator keeps its element name, less the prefix.
    EXPECT_EQ(part->plots[2].other_name, "stockChart");
    // A missing plot area and a plot area holding only axes are told apart by their messages.
    EXPECT_EQ(read_chart_part(xml("<c:chartSpace/>"), {}).error().text, "the chart part has no plot area");
    EXPECT_EQ(read_chart_part(xml("<c:chartSpace><c:chart><c:plotArea><c:catAx/></c:plotArea></c:chart></c:chartSpace>"), {})
                  .error()
                  .text,
              "the chart part has no chart in its plot area");
}

}  // namespace
}  // namespace kg::tc
