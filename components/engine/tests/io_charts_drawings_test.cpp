// Charts, anchors, pictures, shapes and sparklines in the JSON workbook: the
// forms a reader accepts, what absent keys become, and its faults.
#include <gtest/gtest.h>

#include "components/engine/tests/io_sheet_fixture.h"

namespace kg::sheet::io {
namespace {

using testing::expect_read;
using testing::read_sheet_with;

// The anchor has no `mode` key, so a chart built on it also shows what an absent mode becomes,
// which the Charts test expects to be MoveAndSize. The 0.5 is exact in binary, so a float can be
// compared with it by plain equality.
const char* const kChartAnchor = R"({"cell": {"row": 1, "col": 1}, "dx": 0.5, "dy": 2, "width": 480, "height": 288})";

// A chart object with its required keys; `series` and `extra` as written.
std::string chart_object(const std::string& series = "[]", const std::string& extra = "") {
    // Both arguments are spliced in as raw JSON. `series` may therefore be something other than a
    // list, such as `null` in the fault cases, and `extra` must start with its own comma because
    // it lands just before the closing brace. No title, source or pivot key is written here, so
    // those stay absent unless `extra` adds them.
    return std::string(R"({"id": 3, "kind": "Line", "anchor": )") + kChartAnchor + R"(, "series": )" + series +
           R"(, "legend": "None", "data_labels": false, "gridlines": true, "style": 2, "by_rows": false)" + extra + "}";
}

// The text goes inside the `trendlines` brackets unchanged, so one argument may hold several
// trendlines separated by commas; the Charts test passes three that way.
std::string series_with_trendline(const std::string& trendline) {
    return R"([{"values": "Sheet1!$B$2:$B$9", "secondary": false, "trendlines": [)" + trendline + "]}]";
}

// Each struct is read in two spellings, an object with named keys and an array whose elements go
// by position. The test reads both and checks that the optional parts left out come back unset.
TEST(IoChartsDrawings, Charts) {
    Sheet a = read_sheet_with("charts", "[" + chart_object() + "]");
    ASSERT_EQ(a.charts.size(), 1u);
    const Chart& c = a.charts[0];
    EXPECT_EQ(c.kind, ChartKind::Line);
    EXPECT_EQ(c.legend, LegendPosition::None);
    // Each of these is an optional whose key chart_object leaves out, so one set member is enough
    // to fail the joined check.
    EXPECT_FALSE(c.title || c.x_title || c.y_title || c.source || c.pivot);
    EXPECT_TRUE(c.series.empty());
    EXPECT_EQ(c.anchor.dx, 0.5f);
    EXPECT_EQ(c.anchor.mode, AnchorMode::MoveAndSize);

    // Thirteen of the 21 positions are given. The twelfth is the source, "A1:B4", and the
    // positions after the thirteenth may be left off. Eleven or twelve elements are too few, as
    // ChartFaults shows.
    std::string array13 = std::string(R"([3, "Pie", )") + kChartAnchor + R"(, null, [], "Right", true, false, 7, null, null, "A1:B4", true])";
    Sheet b = read_sheet_with("charts", "[" + array13 + "]");
    EXPECT_EQ(b.charts.at(0).source, "A1:B4");
    // The array ends before any pivot, and a position left off reads as unset just as an absent
    // key does.
    EXPECT_EQ(b.charts.at(0).pivot, std::nullopt);

    // The first series has just `values` and `secondary`, the two keys it can't do without. The
    // second is the array form with eight of its 11 positions: the nulls leave optionals unset,
    // and the seventh and eighth set the kind and smoothing. Six positions would be refused.
    Sheet s = read_sheet_with("charts", "[" + chart_object(R"([{"values": "B2:B9", "secondary": true}, ["\"Q1\"", null, "C2:C9", null, {"Rgb": 255}, false, "BarClustered", true]])") + "]");
    ASSERT_EQ(s.charts.at(0).series.size(), 2u);
    const Series& s0 = s.charts[0].series[0];
    EXPECT_FALSE(s0.name || s0.categories || s0.bubble_sizes || s0.color || s0.kind || s0.smooth);
    EXPECT_TRUE(s0.trendlines.empty());
    EXPECT_TRUE(s0.secondary);
    EXPECT_TRUE(s.charts[0].series[1].smooth);
    ASSERT_TRUE(s.charts[0].series[1].kind.has_value());
    EXPECT_EQ(*s.charts[0].series[1].kind, ChartKind::BarClustered);

    // Two trendlines are objects and the third is an array of all ten positions. The kind carries
    // its own parameter, so `{"Polynomial": 3}` gives a kind and a number at once, while
    // `{"Linear": null}` is a kind with nothing to carry.
    Sheet t = read_sheet_with("charts", "[" + chart_object(series_with_trendline(
        R"({"kind": {"Polynomial": 3}, "forward": 2, "backward": 0, "display_equation": true, "display_r_squared": false}, {"kind": {"MovingAverage": 2}, "forward": 0, "backward": 0.5, "display_equation": false, "display_r_squared": false, "dash": "SysDot", "width": 1.5}, [{"Linear": null}, null, 0, 0, 1.25, false, true, null, null, null])")) + "]");
    const auto& tl = t.charts.at(0).series.at(0).trendlines;
    ASSERT_EQ(tl.size(), 3u);
    EXPECT_EQ(tl[0].kind, Trendline::Kind::Polynomial);
    // The number inside the kind goes to a different field for each kind: Polynomial's 3 becomes
    // `order`, and MovingAverage's 2 becomes `period`.
    EXPECT_EQ(tl[0].order, 3);
    EXPECT_EQ(tl[0].forward, 2.0);
    EXPECT_EQ(tl[0].dash, std::nullopt);
    EXPECT_EQ(tl[1].kind, Trendline::Kind::MovingAverage);
    EXPECT_EQ(tl[1].period, 2u);
    EXPECT_EQ(tl[1].dash, LineDash::SysDot);
    EXPECT_EQ(tl[2].kind, Trendline::Kind::Linear);
    // The intercept is the fifth position, after the kind, a null and the two zero distances. The
    // array form has no key to tell it by, so a change in the order of positions would show up
    // here.
    EXPECT_EQ(tl[2].intercept, 1.25);
}

// Each case pairs a faulty `charts` value with the message it must give. Where an input has
// several faults, the expected text also fixes which one is reported first.
TEST(IoChartsDrawings, ChartFaults) {
    // This is the tail of a trendline object, closing brace included. A case opens the object and
    // writes the `kind` key with its comma, so only the kind differs between the cases that use
    // it.
    const std::string trend_base = R"("forward": 0, "backward": 0, "display_equation": false, "display_r_squared": false})";
    struct Case { std::string value; std::string want; };
    // Reading stops at the first fault in text order. The chart with `"anchor": {}` has no kind
    // either, yet the message names `cell`, because the anchor is read before the chart's own
    // missing keys are looked for. Keys match by exact case: `Kind` is skipped as unknown, and
    // then `kind` is missing. `{"Polynomial": 256}` is one more than a u8 holds, and a bare
    // `"Polynomial"` lacks the number that kind needs.
    const Case cases[] = {
        {std::string(R"([[3, "Pie", )") + kChartAnchor + R"(, null, [], "Right", true, false, 7, null, null]])",
         "invalid length 11, expected struct Chart with 21 elements"},
        {std::string(R"([[3, "Pie", )") + kChartAnchor + R"(, null, [], "Right", true, false, 7, null, null, null]])",
         "invalid length 12, expected struct Chart with 21 elements"},
        {R"([{"id": 1, "anchor": {}}])", "missing field `cell`"},
        {R"([{"id": 1, "Kind": "Pie"}])", "missing field `kind`"},
        {"[" + chart_object("[]", R"(, "legend": "Top")") + "]", "duplicate field `legend`"},
        {"[" + chart_object("null") + "]", "invalid type: null, expected a sequence"},
        {"[" + chart_object(R"([["v", null, "B2:B9", null, null, false]])") + "]",
         "invalid length 6, expected struct Series with 11 elements"},
        {"[" + chart_object(R"([{"values": "B2:B9", "secondary": false, "trendlines": null}])") + "]",
         "invalid type: null, expected a sequence"},
        {"[" + chart_object(series_with_trendline(R"(["Linear", null, 0, 0, null, false, false, null, null])")) + "]",
         "invalid length 9, expected struct Trendline with 10 elements"},
        {"[" + chart_object(series_with_trendline(R"({"kind": "Polynomial", )" + trend_base)) + "]",
         "invalid type: unit variant, expected newtype variant"},
        {"[" + chart_object(series_with_trendline(R"({"kind": {"Polynomial": 256}, )" + trend_base)) + "]",
         "invalid value: integer `256`, expected u8"},
        {"[" + chart_object(series_with_trendline(R"({"kind": {"Linear": null}, "forward": "2", "backward": 0, "display_equation": false, "display_r_squared": false})")) + "]",
         "invalid type: string \"2\", expected f64"},
        {R"([{"id": 3, "kind": "Line", "anchor": )" + std::string(kChartAnchor) + R"(, "series": [], "legend": null}])",
         "expected value"},
        {R"([{"id": 3, "kind": "Column"}])",
         "unknown variant `Column`, expected one of `ColumnClustered`, `ColumnStacked`, `ColumnStacked100`, "
         "`BarClustered`, `BarStacked`, `BarStacked100`, `Line`, `LineMarkers`, `LineStacked`, `Pie`, `Doughnut`, "
         "`Area`, `AreaStacked`, `Scatter`, `ScatterLines`, `Bubble`, `Radar`, `Histogram`, `Waterfall`, `Funnel`, "
         "`Treemap`, `Sunburst`, `BoxWhisker`, `Stock`, `Combo`"},
    };
    // The series object and its list are left open on purpose; each case that uses this adds one
    // key and then closes both.
    const std::string series = R"([{"values": "B2:B9", "secondary": false)";
    // Most of these values sit one step outside their range: marker size 1 where 2 to 72 is
    // allowed, log base 1 where 2 to 1000 is, gap width 501 against 500, overlap -101 against
    // -100, font size 0 against 1. A limit moved by one in the reader would let its case through.
    const Case looks[] = {
        {"[" + chart_object(series + R"(, "marker_size": 1}])") + "]", "a series' marker size is not from 2 to 72 points"},
        {"[" + chart_object(series + R"(, "marker": "Cross"}])") + "]",
         "unknown variant `Cross`, expected one of `None`, `Auto`, `Circle`, `Dash`, `Diamond`, `Dot`, `Plus`, "
         "`Square`, `Star`, `Triangle`, `X`"},
        {"[" + chart_object("[]", R"(, "y_axis": {"log_base": 1})") + "]",
         "a chart axis's logarithmic base is not from 2 to 1000"},
        {"[" + chart_object("[]", R"(, "gap_width": 501)") + "]", "a chart's gap width is more than 500 percent"},
        {"[" + chart_object("[]", R"(, "overlap": -101)") + "]",
         "invalid value: integer `-101`, expected an overlap from -100 to 100"},
        {"[" + chart_object("[]", R"(, "fonts": {"legend": {"size": 0}})") + "]",
         "a chart font's size is not from 1 to 4000 points"},
        {"[" + chart_object("[]", R"(, "auto_title": "Always")") + "]",
         "unknown variant `Always`, expected one of `Off`, `OneSeries`, `Shown`"},
    };
    for (const Case& c : cases) expect_read("charts", c.value, c.want);
    for (const Case& c : looks) expect_read("charts", c.value, c.want);
    // An unknown key's value is skipped however deep it nests.
    std::string deep = std::string(20000, '[') + std::string(20000, ']');
    // An empty expected text stands for a read without a fault. The value nests 20000 arrays, so
    // skipping it with one call per level could exhaust the stack.
    expect_read("charts", "[" + chart_object("[]", R"(, "note": )" + deep) + "]", "");
}

// The looks a spreadsheet file gave a chart (fonts, the automatic title,
// hidden and logarithmic axes, the x gridlines, the bars' gap and overlap,
// a series' own marker) come back from the JSON workbook; a chart without
// them writes none of their keys.
TEST(IoChartsDrawings, ChartLooksAFileGaveComeBack) {
    // The model is built by hand, written and read back, so a key the writer and the reader
    // disagree on shows up as a lost value. One chart carries every look under test and the other
    // carries none.
    Workbook wb = new_workbook();
    Chart chart;
    chart.id = 1;
    chart.kind = ChartKind::LineMarkers;
    // One member of this font is left unset on purpose. The fonts are later compared as a whole,
    // so a reader that filled in a default for it would fail the test.
    chart.fonts.title = ChartFont{"Georgia", 18.5f, true, std::nullopt, Color::from_rgb(0x336699)};
    chart.fonts.y_axis.italic = false;
    chart.auto_title = Chart::AutoTitle::OneSeries;
    chart.x_axis.hidden = true;
    chart.y_axis.log_base = 10;
    chart.x_gridlines = true;
    chart.gap_width = 40;
    // A negative overlap checks that the sign survives the trip; -20 lies inside the -100 to 100
    // the reader accepts.
    chart.overlap = -20;
    Series series;
    series.values = "Sheet1!$B$2:$B$9";
    series.marker = MarkerSymbol::Diamond;
    series.marker_size = 9;
    chart.series.push_back(series);
    Chart plain;
    plain.id = 2;
    plain.series.push_back(Series{});
    // The plain chart must come second. The key search below runs from its id to the end of the
    // text, and with the charts swapped it would run into the styled one's keys.
    wb.sheet_mut(0)->charts = {chart, plain};
    auto text = write_workbook_json(wb);
    // ASSERT ends the test here, since the next statement dereferences the result.
    ASSERT_TRUE(text.ok());
    auto back = read_workbook_json(*text);
    ASSERT_TRUE(back.ok()) << back.error().text();
    const Chart& c = back->sheet(0).charts.at(0);
    EXPECT_EQ(c.fonts, chart.fonts);
    EXPECT_EQ(c.auto_title, Chart::AutoTitle::OneSeries);
    EXPECT_EQ(c.x_axis, chart.x_axis);
    EXPECT_EQ(c.y_axis, chart.y_axis);
    EXPECT_TRUE(c.x_gridlines);
    EXPECT_EQ(c.gap_width, 40);
    EXPECT_EQ(c.overlap, -20);
    EXPECT_EQ(c.series.at(0).marker, MarkerSymbol::Diamond);
    EXPECT_EQ(c.series.at(0).marker_size, 9);
    const Chart& p = back->sheet(0).charts.at(1);
    EXPECT_TRUE(p.fonts.empty());
    EXPECT_FALSE(p.gap_width || p.overlap || p.series.at(0).marker || p.series.at(0).marker_size);
    // The search below looks for the brace and the id next to each other, so the line breaks of
    // the written JSON have to be folded away first.
    const std::string written = testing::collapse_lines(*text);
    const std::size_t second = written.find(R"({"id": 2,)");
    ASSERT_NE(second, std::string::npos);
    // The search has no end position, so it covers everything written after the second chart's id
    // as well. Anything later in the workbook that used one of these key names would fail it too.
    for (const char* key : {"\"fonts\"", "\"auto_title\"", "\"x_axis\"", "\"x_gridlines\"", "\"gap_width\"", "\"marker\""})
        EXPECT_EQ(written.find(key, second), std::string::npos) << key;
}

// Pictures are the carrier for two separate things here: the spellings of an anchor with its mode,
// and the base64 forms accepted for the bytes.
TEST(IoChartsDrawings, AnchorsAndPictures) {
    // `data` is put between the quotes without escaping, so a backslash in it is a JSON escape.
    // The `\\n` in a C++ literal reaches the reader as the two characters of `\n` and is decoded
    // to a line break inside the base64 text.
    auto image = [](const std::string& anchor, const std::string& data) {
        return R"({"id": 9, "anchor": )" + anchor + R"(, "data": ")" + data + R"(", "mime": "image/png", "alt": ""})";
    };
    // Five positions: the cell, dx, dy, width and height. The sixth, the mode, is left off and
    // becomes MoveAndSize.
    const std::string a5 = "[[0, 0], 1, 2, 3, 4]";
    // The five pictures cover plain base64, base64 broken by a space and a line break, padded,
    // unpadded and empty data. The first three also take the mode by default, as `{"MoveOnly":
    // null}` and as a bare name.
    Sheet a = read_sheet_with("images", "[" + image(a5, "AAEC") + ", " + image(R"([[0, 0], 1, 2, 3, 4, {"MoveOnly": null}])", "AA EC\\n") + ", " +
                                            image(R"({"cell": [0, 0], "dx": 0, "dy": 0, "width": 1, "height": 1, "mode": "Absolute"})", "AA==") + ", " +
                                            image(a5, "AA") + ", " + image(a5, "") + "]");
    ASSERT_EQ(a.images.size(), 5u);
    EXPECT_EQ(a.images[0].anchor.mode, AnchorMode::MoveAndSize);
    EXPECT_EQ(a.images[0].anchor.height, 4.0f);
    // `AAEC` stands for the six-bit values 0, 0, 4 and 2. Joined, they are 24 bits that split into
    // the bytes 0, 1 and 2.
    EXPECT_EQ(a.images[0].data, (std::vector<std::uint8_t>{0, 1, 2}));
    // The space and the line break are passed over, so the bytes equal those of the unbroken text.
    EXPECT_EQ(a.images[1].data, (std::vector<std::uint8_t>{0, 1, 2}));
    EXPECT_EQ(a.images[1].anchor.mode, AnchorMode::MoveOnly);
    EXPECT_EQ(a.images[2].anchor.mode, AnchorMode::Absolute);
    EXPECT_EQ(a.images[2].data, (std::vector<std::uint8_t>{0}));
    // Two characters without padding give 12 bits: one whole byte and four bits left over, which
    // are dropped. The result is the same as for `AA==`.
    EXPECT_EQ(a.images[3].data, (std::vector<std::uint8_t>{0}));
    EXPECT_TRUE(a.images[4].data.empty());

    struct Case { std::string value; std::string want; };
    // The mode may be left off but not given as null, and its name must match in case. When
    // several anchor keys are absent the first in dx, dy order is named: the first object lacks
    // dx, dy and height and reports `dx`, and adding dx moves the report to `dy`. The `-` belongs
    // to the URL form of base64, which is refused.
    const Case cases[] = {
        {"[" + image("[[0, 0], 1, 2, 3]", "") + "]", "invalid length 4, expected struct Anchor with 6 elements"},
        {"[" + image(R"([[0, 0], 1, 2, 3, 4, null])", "") + "]", "expected value"},
        {"[" + image(R"([[0, 0], 1, 2, 3, 4, "moveOnly"])", "") + "]",
         "unknown variant `moveOnly`, expected one of `MoveAndSize`, `MoveOnly`, `Absolute`"},
        {"[" + image(R"({"cell": [0, 0], "width": 1})", "") + "]", "missing field `dx`"},
        {"[" + image(R"({"cell": [0, 0], "dx": 0, "width": 1})", "") + "]", "missing field `dy`"},
        {"[" + image(a5, "AA-B") + "]", "invalid base64"},
        {R"([[9, [[0, 0], 1, 2, 3, 4], "", "image/png"]])", "invalid length 4, expected struct Image with 5 elements"},
    };
    for (const Case& c : cases) expect_read("images", c.value, c.want);
}

// Shapes are used to test the optional `format` with its nested pair, and sparklines for their two
// forms. The fault cases for both share one table that names the sheet key.
TEST(IoChartsDrawings, ShapesAndSparklines) {
    // `format` is the rest of the object after `text`, comma included, so an empty string gives a
    // shape with no `format` key at all.
    auto shape = [](const std::string& format) {
        return R"({"id": 5, "kind": "TextBox", "anchor": [[0, 0], 0, 0, 10, 10], "fill": "Auto", "line": {"Rgb": 0}, "text": "Hi")" +
               format + "}";
    };
    // The first three shapes spell an empty format as an absent key, an empty object and an empty
    // array. Unlike a chart or a series, a format array may stop anywhere: `[true, 14, true]` sets
    // no_line, the font size and bold and leaves the rest.
    Sheet a = read_sheet_with("shapes", "[" + shape("") + ", " + shape(R"(, "format": {})") + ", " + shape(R"(, "format": [])") + ", " +
                                            shape(R"(, "format": [true, 14, true])") + ", " +
                                            shape(R"(, "format": {"text_outline": [{"Rgb": 255}, 1.5], "align": "Center", "anchor": {"Bottom": null}, "rtl": true})") + "]");
    ASSERT_EQ(a.shapes.size(), 5u);
    // The three empty spellings must give the same format, with flags off and optionals unset.
    for (int i = 0; i < 3; ++i) {
        const ShapeFormat& f = a.shapes[i].format;
        EXPECT_FALSE(f.no_line || f.bold || f.italic || f.rtl);
        EXPECT_FALSE(f.font_size || f.font || f.text_color || f.text_outline || f.align || f.anchor);
    }
    EXPECT_TRUE(a.shapes[3].format.no_line);
    EXPECT_EQ(a.shapes[3].format.font_size, 14.0f);
    EXPECT_TRUE(a.shapes[3].format.bold);
    EXPECT_FALSE(a.shapes[3].format.italic);
    const ShapeFormat& f = a.shapes[4].format;
    // The two checks that follow dereference the outline, so the test has to stop here if it is
    // unset.
    ASSERT_TRUE(f.text_outline.has_value());
    EXPECT_EQ(f.text_outline->color, Color::from_rgb(255));
    EXPECT_EQ(f.text_outline->width, 1.5f);
    EXPECT_EQ(f.align, TextAlign::Center);
    // `{"Bottom": null}` and a bare `"Bottom"` name the same value; `align` uses the bare form in
    // the same object.
    EXPECT_EQ(f.anchor, TextAnchor::Bottom);
    EXPECT_EQ(a.shapes[0].kind, ShapeKind::TextBox);

    Sheet sp = read_sheet_with("sparklines", R"([{"cell": [4, 5], "source": "A5:D5", "kind": "WinLoss", "color": {"Theme": [5, 0]}, "markers": true}])");
    ASSERT_EQ(sp.sparklines.size(), 1u);
    EXPECT_EQ(sp.sparklines[0].kind, SparklineKind::WinLoss);
    EXPECT_EQ(sp.sparklines[0].cell, (CellRef{4, 5}));

    struct Case { std::string key; std::string value; std::string want; };
    // A missing `format` is fine, but an explicit null is refused. The outline is an exact pair,
    // and its two wrong lengths fail differently: one element is reported as a length, while a
    // third is found as text where the closing bracket should be. A null `fill` and an absent one
    // also give different messages.
    const Case cases[] = {
        {"shapes", "[" + shape(R"(, "format": null)") + "]", "invalid type: null, expected struct ShapeFormat"},
        {"shapes", "[" + shape(R"(, "format": {"text_outline": [{"Rgb": 255}]})") + "]",
         "invalid length 1, expected a tuple of size 2"},
        {"shapes", "[" + shape(R"(, "format": {"text_outline": [{"Rgb": 255}, 1, 2]})") + "]", "trailing characters"},
        {"shapes", "[" + shape(R"(, "format": {"text_outline": "x"})") + "]",
         "invalid type: string \"x\", expected a tuple of size 2"},
        {"shapes", R"([{"id": 5, "kind": "Oval"}])",
         "unknown variant `Oval`, expected one of `Rectangle`, `RoundedRectangle`, `Ellipse`, `Triangle`, `Line`, "
         "`Arrow`, `TextBox`, `Icon`, `Ink`"},
        {"shapes", R"([{"id": 5, "kind": "Line", "anchor": [[0, 0], 0, 0, 1, 1], "fill": null, "line": "Auto", "text": ""}])",
         "expected value"},
        {"shapes", R"([{"id": 5, "kind": "Line", "anchor": [[0, 0], 0, 0, 1, 1], "line": "Auto"}])", "missing field `fill`"},
        {"shapes", R"([[5, "Line", [[0, 0], 0, 0, 1, 1], "Auto", "Auto"]])",
         "invalid length 5, expected struct Shape with 7 elements"},
        {"sparklines", R"([{"cell": [4, 5], "source": "A5:D5", "kind": "Line", "color": "Auto"}])",
         "missing field `markers`"},
        {"sparklines", R"([[[4, 5], "A5:D5", "Line", "Auto"]])",
         "invalid length 4, expected struct Sparkline with 5 elements"},
    };
    for (const Case& c : cases) expect_read(c.key, c.value, c.want);
}

// The stacking order: written only when the sheet has one, read back as
// written, absent in older books (left empty), and a kind it does not know
// refused.
TEST(IoChartsDrawings, StackingOrder) {
    using K = DrawingKind;
    // A new workbook has no stacking order, so it serves first as the case where the key must not
    // be written.
    Workbook wb = new_workbook();
    const std::string plain = *write_workbook_json(wb);
    EXPECT_EQ(plain.find("\"stacking\""), std::string::npos);
    EXPECT_TRUE(read_workbook_json(plain)->sheet(0).stacking.empty());
    // The picture and the shape share id 7, so an entry is told apart by kind and id together. The
    // list is sorted by neither, so the comparison after the round trip fails if either side
    // reorders it.
    wb.sheet_mut(0)->stacking = {{K::Image, 7}, {K::Chart, 2}, {K::Shape, 7}};
    auto back = read_workbook_json(*write_workbook_json(wb));
    ASSERT_TRUE(back.ok());
    EXPECT_EQ(back->sheet(0).stacking, wb.sheet(0).stacking);

    // The value closes the shapes list and goes on with a second key, which works because the text
    // is placed in the sheet as it stands. It holds one entry as an object and one as an array.
    Sheet a = read_sheet_with("shapes", R"([], "stacking": [{"kind": "Chart", "id": 3}, ["Shape", 1]])");
    EXPECT_EQ(a.stacking, (std::vector<DrawingRef>{{K::Chart, 3}, {K::Shape, 1}}));
    expect_read("shapes", R"([], "stacking": [{"kind": "Picture", "id": 3}])",
                "unknown variant `Picture`, expected one of `Chart`, `Image`, `Shape`");
    expect_read("shapes", R"([], "stacking": [{"kind": "Chart"}])", "missing field `id`");
}

}  // namespace
}  // namespace kg::sheet::io
