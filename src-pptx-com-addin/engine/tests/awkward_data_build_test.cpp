// Charts built from awkward data and options: what they draw stays on the
// canvas and reads what the data says.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <ranges>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "src-pptx-com-addin/engine/build/chart_build.h"
#include "src-pptx-com-addin/engine/document/default_documents.h"
#include "src-pptx-com-addin/engine/drawing/svg_writer.h"
#include "src-pptx-com-addin/engine/text/oracle_measurements.h"
#include "src-pptx-com-addin/engine/text/text_estimate.h"
#include "src-pptx-com-addin/engine/util/feature_switches.h"

namespace kg::chart {
namespace {

const text::OracleMeasurements kNoMeasurements;

Result<ChartDrawing> build(const Json& doc) { return build_chart_without_measurer(doc, kNoMeasurements); }
// The type's default document with `options` merged over it, built.
Result<ChartDrawing> build_default(const char* type, const Json& options) {
    Json doc = *default_document_for_type(type);
    doc.merge_patch(options);
    return build(doc);
}
// The same with the data labels shown.
Result<ChartDrawing> build_default_with_data_labels(const char* type, Json options) {
    options["annotations"]["dataLabels"]["visible"] = true;
    return build_default(type, options);
}

const DrawElement* element(const ChartDrawing& drawing, std::string_view id) {
    for (const DrawElement& e : drawing.elements)
        if (e.id == id) return &e;
    return nullptr;
}

struct Box {
    double x0, y0, x1, y1;
};

// The element's extent in points: its path's points, else its bounds.
Box extent(const DrawElement& e) {
    if (!e.path || e.path->empty()) return {e.x, e.y, e.x + e.width, e.y + e.height};
    Box box{1e300, 1e300, -1e300, -1e300};
    const auto add = [&box](double x, double y) {
        box = {std::min(box.x0, x), std::min(box.y0, y), std::max(box.x1, x), std::max(box.y1, y)};
    };
    for (const PathCommand& c : *e.path) {
        if (c.verb == PathVerb::Close) continue;
        add(c.a, c.b);
        if (c.verb == PathVerb::QuadTo) add(c.c, c.d);
    }
    return box;
}

// Every drawn element whose id starts with `prefix` lies on the canvas.
void expect_on_canvas(const ChartDrawing& drawing, std::string_view prefix) {
    std::size_t seen = 0;
    for (const DrawElement& e : drawing.elements) {
        if (!std::string_view(e.id).starts_with(prefix) || !e.visible) continue;
        ++seen;
        const Box b = extent(e);
        EXPECT_TRUE(b.x0 >= 0 && b.y0 >= 0 && b.x1 <= drawing.width && b.y1 <= drawing.height)
            << e.id << " spans (" << b.x0 << ", " << b.y0 << ") to (" << b.x1 << ", " << b.y1 << ") on a "
            << drawing.width << " x " << drawing.height << " canvas";
    }
    EXPECT_GT(seen, 0u) << "nothing drawn starts with " << prefix;
}

// The outer end of the bars along the value axis: the smallest y of an
// upright chart, the largest x of a chart on its side.
double bar_tops(const ChartDrawing& drawing, bool horizontal) {
    double top = horizontal ? -1e300 : 1e300;
    for (const DrawElement& e : drawing.elements) {
        if (e.kind != ElementKind::Segment) continue;
        top = horizontal ? std::max(top, e.x + e.width) : std::min(top, e.y);
    }
    return top;
}

class ArrowGeometryForThisThread {
public:
    explicit ArrowGeometryForThisThread(bool on) : saved_(engine_tls_flag()) { engine_tls_flag() = on ? 1 : 0; }
    ~ArrowGeometryForThisThread() { engine_tls_flag() = saved_; }

private:
    std::uint8_t saved_;
};

// Totals 350, 480, 680 and 670 on a 100 % chart: every bar ends at 100 %,
// while the arrows' texts count the totals (350 -> 680 is +94 %, 350 -> 670
// over three steps +24 % a year).
TEST(AwkwardDataBuild, ArrowsOnHundredPercentBarsStandAtTheTopsAndCountTheTotals) {
    for (const bool horizontal : {false, true}) {
        for (const bool geometry : {false, true}) {
            SCOPED_TRACE(std::string(horizontal ? "horizontal" : "vertical") + (geometry ? ", arrow geometry" : ""));
            const ArrowGeometryForThisThread geometry_switch(geometry);
            Json doc = *default_document_for_type("stackedBar100");
            if (horizontal) doc["orientation"] = "horizontal";
            doc["seriesData"] = Json::parse(R"([["", "A", "B", "C", "D"], ["S1", 200, 350, 500, 280],
                                                ["S2", 100, 50, 120, 300], ["S3", 50, 80, 60, 90]])");
            doc["annotations"]["cagrs"] = {{"g", {{"start", 0}, {"end", 3}}}};
            doc["annotations"]["differenceArrows"] = {{"d", {{"start", 0}, {"end", 2}}}};
            const Result<ChartDrawing> drawing = build(doc);
            ASSERT_TRUE(drawing) << drawing.error().message;

            const DrawElement* rate = element(*drawing, "annotation-g-text-percentage");
            const DrawElement* change = element(*drawing, "annotation-d-text-percentage");
            ASSERT_TRUE(rate && rate->text && change && change->text);
            EXPECT_EQ(rate->text->text, "+24%");
            EXPECT_EQ(change->text->text, "+94%");
            expect_on_canvas(*drawing, "annotation-");

            // Both arrows' ends lie beyond the bars' 100 % tops, not inside
            // the bars at the totals' places on the percent axis.
            const double top = bar_tops(*drawing, horizontal);
            for (const char* id : {"annotation-g-head", "annotation-d-head"}) {
                const Box head = extent(*element(*drawing, id));
                if (horizontal) EXPECT_GE(head.x0, top - 0.5) << id;
                else EXPECT_LE(head.y1, top + 0.5) << id;
            }
        }
    }
}

std::vector<std::string> texts_of(const ChartDrawing& drawing, std::string_view prefix) {
    std::vector<std::string> texts;
    for (const DrawElement& e : drawing.elements)
        if (std::string_view(e.id).starts_with(prefix) && e.text) texts.push_back(e.text->text);
    return texts;
}

// The pairs of elements whose id starts with `prefix` and whose boxes overlap.
std::vector<std::string> overlapping(const ChartDrawing& drawing, std::string_view prefix) {
    std::vector<const DrawElement*> shown;
    for (const DrawElement& e : drawing.elements)
        if (std::string_view(e.id).starts_with(prefix) && e.visible) shown.push_back(&e);
    std::vector<std::string> pairs;
    for (std::size_t i = 0; i < shown.size(); ++i)
        for (std::size_t j = i + 1; j < shown.size(); ++j) {
            const Box a = extent(*shown[i]);
            const Box b = extent(*shown[j]);
            if (a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1)
                pairs.push_back(shown[i]->id + " " + shown[j]->id);
        }
    return pairs;
}

// Values beyond the document's finite range are bounded for the sums; the
// header's numbers are names and read as written.
TEST(AwkwardDataBuild, NumericCategoryHeadersKeepTheirText) {
    Json doc = *default_document_for_type("clusteredBar");
    doc["seriesData"] = Json::parse(R"([["", 1e300, -1e300, 1e-300, 2.5, 7], ["S1", 1, 2, 3, 4, 5]])");
    const Result<ChartDrawing> drawing = build(doc);
    ASSERT_TRUE(drawing) << drawing.error().message;
    EXPECT_EQ(texts_of(*drawing, "axisLabel-bottom-"),
              (std::vector<std::string>{"1e+300", "-1e+300", "1e-300", "2.5", "7"}));
}

Json many_series(int count) {
    Json data = Json::array({Json::array({"", "A", "B"})});
    for (int i = 0; i < count; ++i) data.push_back(Json::array({"S" + std::to_string(i), i % 7, i % 5}));
    return data;
}

// A legend of many series fills the columns (rows) it was sized for; one
// that would need more than half the canvas shows its first entries only,
// and every item stays on the canvas beside a plot that keeps its room.
TEST(AwkwardDataBuild, LegendsOfManySeriesStayOnTheCanvas) {
    struct Case {
        int series;
        bool horizontal;  // the legend's orientation, at the chart's bottom
        bool all_shown;
    };
    for (const Case& c : {Case{60, false, true}, Case{500, false, false}, Case{1000, false, false},
                          Case{60, true, true}, Case{500, true, false}}) {
        SCOPED_TRACE(std::to_string(c.series) + (c.horizontal ? " series, horizontal legend" : " series"));
        Json doc = *default_document_for_type("stackedBar");
        doc["seriesData"] = many_series(c.series);
        if (c.horizontal) {
            doc["legend"]["orientation"] = "horizontal";
            doc["legend"]["position"] = "bottom";
        }
        const Result<ChartDrawing> drawing = build(doc);
        ASSERT_TRUE(drawing) << drawing.error().message;
        expect_on_canvas(*drawing, "legendIcon-");
        expect_on_canvas(*drawing, "legendText-");
        const std::vector<std::string> names = texts_of(*drawing, "legendText-");
        ASSERT_FALSE(names.empty());
        EXPECT_EQ(names.front(), "S0");
        if (c.all_shown) EXPECT_EQ(names.size(), static_cast<std::size_t>(c.series));
        else EXPECT_LT(names.size(), static_cast<std::size_t>(c.series));
        const DrawElement* plot = element(*drawing, "plotArea");
        ASSERT_TRUE(plot);
        if (c.horizontal) EXPECT_GE(plot->height, drawing->height / 4);
        else EXPECT_GE(plot->width, drawing->width / 4);
    }
}


// A custom bound that leaves 0 off the value axis (a minimum above the
// values' zero line, a maximum below it) makes the bars grow from the axis
// end; they stay inside the plot instead of running off the canvas.
TEST(AwkwardDataBuild, ClusteredBarsGrowFromAnAxisThatLeavesZeroOut) {
    struct Case {
        const char* type;
        const char* data;
        double custom_min, custom_max;  // NaN: null
        bool horizontal;
    };
    const double none = std::nan("");
    const char* positive = R"([["", "Q1", "Q2", "Q3"], ["S1", 10, 20, 15], ["S2", 15, 10, 25]])";
    const char* negative = R"([["", "Q1", "Q2", "Q3"], ["S1", -10, -20, -15], ["S2", -15, -10, -25]])";
    const char* combo = R"([["", "Q1", "Q2", "Q3"], ["L", 10, 20, 15], ["S1", 15, 10, 25], ["S2", 8, 12, 18]])";
    for (const Case& c : {Case{"clusteredBar", positive, 5, 5, false}, Case{"clusteredBar", positive, 5, none, true},
                          Case{"clusteredBar", negative, none, -5, false}, Case{"combo", combo, 5, 5, false}}) {
        SCOPED_TRACE(std::string(c.type) + (c.horizontal ? ", horizontal" : ""));
        Json doc = *default_document_for_type(c.type);
        doc["seriesData"] = Json::parse(c.data);
        if (c.horizontal) doc["orientation"] = "horizontal";
        const std::string value_axis = c.horizontal ? "bottom" : "left";
        Json& labels = doc["axes"][value_axis]["labels"];
        labels["customMin"] = std::isnan(c.custom_min) ? Json() : Json(c.custom_min);
        labels["customMax"] = std::isnan(c.custom_max) ? Json() : Json(c.custom_max);
        const Result<ChartDrawing> drawing = build(doc);
        ASSERT_TRUE(drawing) << drawing.error().message;
        expect_on_canvas(*drawing, "segment-");
        const DrawElement* plot = element(*drawing, "plotArea");
        ASSERT_TRUE(plot);
        for (const DrawElement& e : drawing->elements) {
            if (e.kind != ElementKind::Segment || !e.visible) continue;
            // Each bar touches the plot's edge at the axis end it grows from.
            if (c.horizontal) EXPECT_NEAR(e.x, plot->x, 1e-6) << e.id;
            else if (c.custom_min > 0) EXPECT_NEAR(e.y + e.height, plot->y + plot->height, 1e-6) << e.id;
            else EXPECT_NEAR(e.y, plot->y, 1e-6) << e.id;
        }
    }
}


// A pie of a thousand slices has more outside labels than its label area can
// stack: the labels (and leaders) that find no room are kept out of sight
// instead of running down past the canvas; the first slices keep theirs.
TEST(AwkwardDataBuild, PieLabelsBeyondTheirColumnAreHidden) {
    for (const char* type : {"pie", "donut"}) {
        SCOPED_TRACE(type);
        Json doc = *default_document_for_type(type);
        Json data = Json::array({Json::array({"Category", "Value"})});
        for (int i = 0; i < 1000; ++i) data.push_back(Json::array({"C" + std::to_string(i), i % 9 + 1}));
        doc["seriesData"] = data;
        const Result<ChartDrawing> drawing = build(doc);
        ASSERT_TRUE(drawing) << drawing.error().message;
        expect_on_canvas(*drawing, "seriesLabel-");
        expect_on_canvas(*drawing, "pieLeader-");
        std::size_t hidden = 0;
        for (const DrawElement& e : drawing->elements)
            if (std::string_view(e.id).starts_with("seriesLabel-") && !e.visible) ++hidden;
        EXPECT_GT(hidden, 0u);
        const DrawElement* first = element(*drawing, "seriesLabel-0");
        ASSERT_TRUE(first && first->text);
        EXPECT_TRUE(first->visible);
        EXPECT_EQ(first->text->text, "C0");
    }
}

// A canvas side below 0 is drawn as 0, never as a drawing of negative size
// (a picture no viewer shows); the other side keeps its size.
TEST(AwkwardDataBuild, ACanvasSideBelowZeroIsZero) {
    for (const char* type : {"clusteredBar", "pie", "scatter"}) {
        SCOPED_TRACE(type);
        Json doc = *default_document_for_type(type);
        doc["canvas"] = {{"width", 800}, {"height", -5}};
        Result<ChartDrawing> drawing = build(doc);
        ASSERT_TRUE(drawing) << drawing.error().message;
        EXPECT_EQ(drawing->width, 600);
        EXPECT_EQ(drawing->height, 0);
        doc["canvas"] = {{"width", -1e300}, {"height", 450}};
        drawing = build(doc);
        ASSERT_TRUE(drawing) << drawing.error().message;
        EXPECT_EQ(drawing->width, 0);
        EXPECT_EQ(drawing->height, 337.5);
    }
}

// Names with line breaks: pie labels and scatter point labels are measured
// one line high, so they are drawn on one line. Drawn with their breaks, the
// lines stacked around that one-line box and ran off the canvas (a scatter
// label of 250 lines showed nothing at all).
TEST(AwkwardDataBuild, PieAndPointLabelsOfNamesWithLineBreaksAreOneLine) {
    std::string name;
    for (int i = 0; i < 50; ++i) name += "a\nb\n\n\nc\r\n";
    for (const char* type : {"pie", "donut", "scatter"}) {
        SCOPED_TRACE(type);
        Json doc = *default_document_for_type(type);
        const bool scatter = std::string_view(type) == "scatter";
        std::string_view prefix = "seriesLabel-";
        if (scatter) {
            // The point names lead their rows; the labels show them.
            for (std::size_t r = 1; r < doc["seriesData"].size(); ++r) doc["seriesData"][r][0] = name;
            doc["annotations"]["dataLabels"]["visible"] = Json::array({true});
            prefix = "dataLabel-";
        } else {
            Json data = Json::array({Json::array({"Category", "Value"})});
            for (int i = 0; i < 4; ++i) data.push_back(Json::array({name, i + 1}));
            doc["seriesData"] = data;
        }
        const Result<ChartDrawing> drawing = build(doc);
        ASSERT_TRUE(drawing) << drawing.error().message;
        std::size_t labels = 0;
        for (const DrawElement& e : drawing->elements) {
            if (!std::string_view(e.id).starts_with(prefix) || !e.text) continue;
            ++labels;
            EXPECT_EQ(e.text->text.find_first_of("\r\n"), std::string::npos) << e.id << ": " << e.text->text;
            EXPECT_TRUE(e.text->text.starts_with("a b c a b")) << e.id << ": " << e.text->text;
        }
        EXPECT_EQ(labels, scatter ? doc["seriesData"].size() - 1 : 4u);
        if (!scatter) expect_on_canvas(*drawing, prefix);  // a long point label keeps its start at the plot's
    }
}


// The ids of the shown elements starting with `prefix` whose box leaves the
// canvas across (x) or, with `upright` too, up or down (y).
std::vector<std::string> off_canvas(const ChartDrawing& drawing, std::string_view prefix, bool upright) {
    std::vector<std::string> ids;
    for (const DrawElement& e : drawing.elements) {
        if (!std::string_view(e.id).starts_with(prefix) || !e.visible) continue;
        const Box b = extent(e);
        const bool across = b.x0 >= -1e-9 && b.x1 <= drawing.width + 1e-9;
        const bool up = b.y0 >= -1e-9 && b.y1 <= drawing.height + 1e-9;
        if (!across || (upright && !up)) ids.push_back(e.id);
    }
    return ids;
}

// The document with every data value times `factor`, every other one (in
// reading order) turned negative when `alternate` is set.
Json scaled_values(Json doc, double factor, bool alternate = false) {
    Json& rows = doc["seriesData"];
    std::size_t n = 0;
    for (std::size_t r = 1; r < rows.size(); ++r)
        for (std::size_t c = 1; c < rows[r].size(); ++c)
            if (rows[r][c].is_number()) {
                const double sign = alternate && n++ % 2 == 1 ? -1 : 1;
                rows[r][c] = rows[r][c].get<double>() * factor * sign;
            }
    return doc;
}

// The document with every data value v read as the text "ve<power>", as a
// document holding such values reads them (25e-6 is 2.5e-5 itself, not
// 25 x 1e-6).
Json decimal_scaled_values(Json doc, int power) {
    Json& rows = doc["seriesData"];
    for (std::size_t r = 1; r < rows.size(); ++r)
        for (std::size_t c = 1; c < rows[r].size(); ++c)
            if (rows[r][c].is_number()) {
                const std::string text = std::to_string(rows[r][c].get<long long>()) + "e" + std::to_string(power);
                rows[r][c] = std::strtod(text.c_str(), nullptr);
            }
    return doc;
}

// A whole number's digits with the decimal point moved by `power`, as a
// plain label writes the decimal: ("15", -6) gives "0.000015", ("15", 3)
// "15000".
std::string shifted_decimal(std::string digits, int power) {
    if (digits == "0") return digits;
    if (power >= 0) return digits + std::string(static_cast<std::size_t>(power), '0');
    const auto places = static_cast<std::size_t>(-power);
    if (digits.size() <= places) digits.insert(0, places - digits.size() + 1, '0');
    digits.insert(digits.size() - places, ".");
    while (digits.back() == '0') digits.pop_back();
    if (digits.back() == '.') digits.pop_back();
    return digits;
}

// A category name with a line break of its own is set as words on one line,
// as the room under (or beside) the plot is measured for it: drawn with its
// break, its second line stood below that room, past the canvas foot, and
// the last name of a line chart reached past the right edge.
TEST(AwkwardDataBuild, CategoryNamesWithLineBreaksAreOneLine) {
    for (const char* type : {"line", "clusteredBar"}) {
        for (const bool horizontal : {false, true}) {
            SCOPED_TRACE(std::string(type) + (horizontal ? ", horizontal" : ""));
            Json doc = *default_document_for_type(type);
            if (horizontal) doc["orientation"] = "horizontal";
            doc["seriesData"] = Json::parse(R"([["", "Q1", "Q2", "A\nB"], ["S1", 5, 7, 6]])");
            const Result<ChartDrawing> drawing = build(doc);
            ASSERT_TRUE(drawing) << drawing.error().message;
            const std::string side = horizontal ? "axisLabel-left-" : "axisLabel-bottom-";
            EXPECT_EQ(texts_of(*drawing, side), (std::vector<std::string>{"Q1", "Q2", "A B"}));
            expect_on_canvas(*drawing, side);
        }
    }
}

// Names that wrap start a line at each of their own breaks, in the drawing
// and in the room measured for them: beside a bar chart whose long name
// wraps them, under columns whose names do not fit their slots. Columns
// wide enough for every name set them on one line, breaks and all.
TEST(AwkwardDataBuild, WrappedCategoryNamesBreakWhereTheyAreBroken) {
    struct Case {
        const char* name;
        bool horizontal;
        double canvas_width;
        std::vector<std::string> texts;
    };
    const Case cases[] = {
        {"beside bars", true, 400, {"Line one\nline two", "A\nB", "North\nAmerica\nand more"}},
        {"under narrow columns", false, 320, {"Line one\nline two", "A\nB", "North\nAmerica\nand more"}},
        {"under wide columns", false, 800, {"Line one line two", "A B", "North America and more"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Json doc = *default_document_for_type("clusteredBar");
        doc["canvas"]["width"] = c.canvas_width;
        if (c.horizontal) doc["orientation"] = "horizontal";
        doc["axes"]["bottom"]["labels"]["fitMechanism"] = "wrap";
        doc["seriesData"] =
            Json::parse(R"([["", "Line one\nline two", "A\nB", "North America and more"], ["S1", 5, 7, 6]])");
        const Result<ChartDrawing> drawing = build(doc);
        ASSERT_TRUE(drawing) << drawing.error().message;
        const std::string side = c.horizontal ? "axisLabel-left-" : "axisLabel-bottom-";
        EXPECT_EQ(texts_of(*drawing, side), c.texts);
        expect_on_canvas(*drawing, side);
    }
}

// Values near +-1e100 are written out digit by digit (130 characters and
// more), and values beyond are read as +-1e100, so that every value of a
// chart may be one and the same: every chart type builds from them, with
// either sign or both; value axis labels, totals, scatter point labels and
// pie labels are cut or hidden so that everything drawn stays on the canvas,
// and the plot keeps its room beside them.
TEST(AwkwardDataBuild, HugeValuesKeepLabelsAndPlotOnTheCanvas) {
    const std::vector<std::string> types{"barMekko", "bubble", "clusteredBar", "combo", "donut",
                                         "line", "mekko", "pie", "scatter", "stackedArea",
                                         "stackedArea100", "stackedBar", "stackedBar100", "waterfall"};
    struct Data {
        const char* name;
        double factor;
        bool alternate;
    };
    const std::vector<Data> data{{"1e100", 1e99, false},  {"-1e100", -1e99, false},  {"1e300", 1e299, false},
                                 {"-1e300", -1e299, false}, {"+-1e100", 1e99, true}, {"-+1e300", -1e299, true},
                                 {"+-1e308", 1e306, true}};
    for (const std::string& type : types) {
        for (const Data& d : data) {
            for (const bool horizontal : {false, true}) {
                const bool pie = type == "pie" || type == "donut";
                const bool scatter = type == "scatter" || type == "bubble";
                if (horizontal && (pie || scatter)) continue;
                SCOPED_TRACE(type + " " + d.name + (horizontal ? ", horizontal" : ""));
                Json doc = scaled_values(*default_document_for_type(type), d.factor, d.alternate);
                if (horizontal) doc["orientation"] = "horizontal";
                Json& labels = doc["annotations"]["dataLabels"]["visible"];
                labels = labels.is_array() ? Json(std::vector<bool>(labels.size(), true)) : Json(true);
                // Point labels that write the huge numbers out are cut to the plot.
                if (scatter) doc["scatter"]["labelContent"] = {"name", "x", "y"};
                const Result<ChartDrawing> drawing = build(doc);
                if (pie && d.factor < 0 && !d.alternate) {
                    // A pie draws values above 0 only: all below, it has none.
                    ASSERT_FALSE(drawing);
                    EXPECT_EQ(drawing.error().code, "no_values");
                    continue;
                }
                ASSERT_TRUE(drawing) << drawing.error().code << ": " << drawing.error().message;
                EXPECT_EQ(off_canvas(*drawing, "", true), std::vector<std::string>{});
                if (pie) continue;
                const DrawElement* plot = element(*drawing, "plotArea");
                ASSERT_TRUE(plot);
                EXPECT_GE(plot->height, drawing->height / 3);
                EXPECT_GE(plot->width, drawing->width / 5);
            }
        }
    }
}

// The value axis labels show the decimals their ticks stand for, not the
// binary neighbours min + i x step lands on (2.3999999999999997e100 read
// out as 23,999,999,999,999,997,000,...); cut to the room beside the plot,
// or under it to a fifth of the canvas (a scatter chart's x axis), whose step
// leaves them apart and whose ends keep them on the canvas.
TEST(AwkwardDataBuild, ValueAxisLabelsOfHugeValuesShowTheirTicksDecimals) {
    // A leading digit, groups of zeros and where the cut falls.
    const auto zeros = [](std::string lead, int groups, const char* cut) {
        for (int g = 0; g < groups; ++g) lead += ",000";
        return lead + cut;
    };
    const struct {
        const char* name;
        const char* type;
        double factor;
        Json options;  // merged over the scaled default document
        const char* labels;
        std::vector<std::string> texts;
    } cases[] = {
        {"1e100", "clusteredBar", 1e99, Json::object(), "axisLabel-left-",
         {"0", zeros("2", 12, "..."), zeros("4", 12, "..."), zeros("6", 12, "..."), zeros("8", 12, "..."),
          zeros("10", 11, ",00...")}},
        {"-1e100", "clusteredBar", -1e99, Json::object(), "axisLabel-left-",
         {zeros("-10", 11, ",0..."), zeros("-8", 11, ",00..."), zeros("-6", 11, ",00..."),
          zeros("-4", 11, ",00..."), zeros("-2", 11, ",00..."), "0"}},
        // x from 1e99 to 2.8e99 beside y labels that take half the canvas:
        // labels cut to 160 px on a plot of 310 px leave room for two, the
        // step widened so that they stand apart (2.5e99 for the domain to
        // 3e99, as 2.5 is for a domain to 3, its one interval to 5e99).
        {"scatter x to 2.8e99", "scatter", 1e98, Json::object(), "axisLabel-bottom-",
         {"0", zeros("5", 4, ",...")}},
        {"scatter x to -2.8e99", "scatter", -1e98, Json::object(), "axisLabel-bottom-",
         {zeros("-4", 4, ",..."), zeros("-2", 4, ",..."), "0"}},
        // A range below the tick steps' resolution takes the axis of no range.
        {"scatter x to 2.8e-300", "scatter", 1e-301, Json::object(), "axisLabel-bottom-",
         {"0", "2", "4", "6", "8", "10"}},
        // x from 0.2 to 0.56 in tenths: 3 x 0.1 is 0.30000000000000004.
        {"scatter x in tenths", "scatter", 0.02, Json::object(), "axisLabel-bottom-",
         {"0.0", "0.1", "0.2", "0.3", "0.4", "0.5", "0.6"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Json doc = scaled_values(*default_document_for_type(c.type), c.factor);
        doc.merge_patch(c.options);
        const Result<ChartDrawing> drawing = build(doc);
        ASSERT_TRUE(drawing) << drawing.error().message;
        EXPECT_EQ(texts_of(*drawing, c.labels), c.texts);
        EXPECT_EQ(overlapping(*drawing, c.labels), std::vector<std::string>{});
        EXPECT_EQ(off_canvas(*drawing, c.labels, true), std::vector<std::string>{});
    }
}

std::vector<std::string> shown_texts(const ChartDrawing& drawing, std::string_view prefix) {
    std::vector<std::string> texts;
    for (const DrawElement& e : drawing.elements)
        if (std::string_view(e.id).starts_with(prefix) && e.text && e.visible) texts.push_back(e.text->text);
    return texts;
}

// Plots much shorter than their canvas (the step is first chosen for the
// length between the chart paddings, which counts the paddings too, and the
// axis ends round out to it): the value labels the fitted plot shows stand
// apart, with a wider step where the chosen one would crowd them: on the
// primary axis and on a combo's secondary one. Where even the widest step
// leaves two labels meeting (a 100 % axis always runs 0 to 100, a plot
// shorter or narrower than two labels), the end farther from 0 is shown
// alone, on every value axis; where that end is cut short with "..." and
// the other is whole, the whole one is shown instead ("..." tells no scale).
TEST(AwkwardDataBuild, ValueAxisLabelsOfAShortPlotStandApart) {
    const struct {
        const char* name;
        const char* type;
        Json options;  // merged over the default document
        const char* labels = "axisLabel-left-";
        std::vector<std::string> shown = {};  // empty: at least two, whichever
    } cases[] = {
        {"an area between a subtitle and a footnote", "stackedArea",
         Json::parse(R"({"canvas": {"height": 120}, "subtitle": {"visible": true}, "footnote": {"visible": true}})")},
        {"bars to -61 and 2.579 beside a long name's legend", "clusteredBar",
         Json::parse(R"({"canvas": {"height": 120}, "footnote": {"visible": true},
                         "seriesData": [["", "C0"], ["C1", -61], [")" +
                     std::string(90, 'x') + R"(", 2.579]]})")},
        {"a combo's secondary axis under a subtitle", "combo",
         Json::parse(R"({"canvas": {"height": 120}, "subtitle": {"visible": true}})"), "axisLabel-right-"},
        {"a combo's secondary axis over a narrow plot on its side", "combo",
         Json::parse(R"({"orientation": "horizontal", "canvas": {"width": 200},
                         "axes": {"top": {"id": "secondaryRange", "enabled": true, "visible": true, "boundSeries": [0]},
                                  "right": {"id": "unused", "enabled": false, "visible": false}}})"),
         "axisLabel-top-"},
        {"a 100 % chart between a subtitle and a footnote", "stackedBar100",
         Json::parse(R"({"canvas": {"height": 90}, "subtitle": {"visible": true}, "footnote": {"visible": true}})"),
         "axisLabel-left-", {"100%"}},
        {"a Mekko chart between a subtitle and a footnote", "mekko",
         Json::parse(R"({"canvas": {"height": 90}, "subtitle": {"visible": true}, "footnote": {"visible": true}})"),
         "axisLabel-left-", {"100%"}},
        {"a line whose labels are taller than its plot", "line",
         Json::parse(R"({"canvas": {"height": 120}, "axes": {"left": {"labels": {"fontSize": 40}}}})"),
         "axisLabel-left-", {"40"}},
        {"a negative line whose labels are taller than its plot", "line",
         Json::parse(R"({"canvas": {"height": 120}, "axes": {"left": {"labels": {"fontSize": 40}}},
                         "seriesData": [["", "A", "B"], ["S", -30, -12]]})"),
         "axisLabel-left-", {"-50"}},
        {"a 100 % chart on its side narrower than its labels, its 100 % end cut", "stackedBar100",
         Json::parse(R"({"orientation": "horizontal", "canvas": {"width": 150},
                         "axes": {"bottom": {"id": "primaryRange", "labels": {"fontSize": 30}}, "left": {"id": "domain"}}})"),
         "axisLabel-bottom-", {"0"}},
        {"a scatter chart's x axis beside a legend on a narrow canvas", "scatter",
         Json::parse(R"j({"canvas": {"width": 150}, "legend": {"position": "right", "visible": true},
                          "seriesData": [["", "X", "Y", "Size", "Group"], ["A", 32.52, 28.8, 1, "Sales 2026 (EUR m)"],
                                         ["B", 91, 14.7, 1, "Sales 2026 (EUR m)"], ["C", 0.78, 2.92, 1, "Sales 2026 (EUR m)"]]})j"),
         "axisLabel-bottom-", {"120"}},  // 0 .. 120; "0" less than a space from "120" read "0120"
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Result<ChartDrawing> drawing = build_default(c.type, c.options);
        ASSERT_TRUE(drawing) << drawing.error().message;
        if (c.shown.empty()) EXPECT_GE(shown_texts(*drawing, c.labels).size(), 2u);
        else EXPECT_EQ(shown_texts(*drawing, c.labels), c.shown);
        EXPECT_EQ(overlapping(*drawing, c.labels), std::vector<std::string>{});
    }
}

// Room below negative bars and stacks, claimed unrounded, creeps towards
// its value by ever smaller fractions as the plot it shortens moves the
// bars' ends; the padding passes settle once it moves by less than half a
// pixel instead of running to their limit.
TEST(AwkwardDataBuild, RoomBelowNegativeBarsSettles) {
    const struct {
        const char* type;
        Json options;
    } cases[] = {
        {"stackedBar", Json::parse(R"({"seriesData": [["", "A", "B"], ["S1", -61, 23], ["S2", -17, -70]]})")},
        {"clusteredBar", Json::parse(R"({"canvas": {"height": 120}, "seriesData": [["", "A"], ["S1", -123456789012]]})")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        const Result<ChartDrawing> drawing = build_default(c.type, c.options);
        ASSERT_TRUE(drawing) << drawing.error().message;
        EXPECT_EQ(drawing->padding_settled, std::optional<bool>(true));
        expect_on_canvas(*drawing, "totalLabel-");
    }
}

// A layout whose passes give back the state they were built from: the last
// name of a narrow Mekko keeps room the requests against that plot no longer
// see. It settles there, its labels on the canvas. So does one that comes
// back to it by ever smaller fractions: the reach past the plot of the one
// name of a narrow column chart, measured over the plot it narrows.
TEST(AwkwardDataBuild, PassesThatComeBackToAStateSettle) {
    const struct {
        const char* type;
        Json options;
        const char* labels;
    } cases[] = {
        {"mekko", Json::parse(R"j({"canvas": {"width": 150}, "seriesData": [
            ["", "North America", "C1", "C2", "C3", "Ünïcode ✓ 日本語", "A\nB", "C6", "Sales 2026 (EUR m)"],
            ["C0", 24.59, 55, 7.39, 19.46, 46.48, 65, 48.92, 41.56]]})j"),
         "axisLabel-bottom-"},
        {"stackedBar", Json::parse(R"({"canvas": {"width": 150}, "axes": {"left": {"labels": {"customMax": 1e9}}},
            "seriesData": [["", "C1"], ["A\nB", 32.32]]})"),
         "axisLabel-bottom-"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        const Result<ChartDrawing> drawing = build_default(c.type, c.options);
        ASSERT_TRUE(drawing) << drawing.error().message;
        EXPECT_EQ(drawing->padding_settled, std::optional<bool>(true));
        expect_on_canvas(*drawing, c.labels);
        EXPECT_EQ(overlapping(*drawing, c.labels), std::vector<std::string>{});
    }
}

// The default documents' data and custom interval 5 moved to another
// magnitude (data to 25e-6, interval 5e-6): the interval is still a
// candidate step and is taken, and every label is the decimal of its tick,
// on the value axis of bars and on both axes of a scatter chart (on a
// canvas wide enough for the long labels to stand apart at 5 steps). Below
// 1e-9 the tick steps have no candidates at all.
TEST(AwkwardDataBuild, CustomIntervalAndTickLabelsAtEveryMagnitude) {
    const auto multiples = [](int count, int power) {
        std::vector<std::string> texts;
        for (int k = 0; k < count; ++k) texts.push_back(shifted_decimal(std::to_string(5 * k), power));
        return texts;
    };
    for (int power : {-9, -7, -6, -5, -3, -1, 0, 2, 5, 9, 11}) {
        SCOPED_TRACE("1e" + std::to_string(power));
        const double interval = std::strtod(("5e" + std::to_string(power)).c_str(), nullptr);
        const Json plain_labels{{"customTickInterval", interval}, {"numberFormat", {{"mode", "plain"}}}};

        Json bars = decimal_scaled_values(*default_document_for_type("clusteredBar"), power);
        bars.merge_patch({{"axes", {{"left", {{"labels", plain_labels}}}}}});
        const Result<ChartDrawing> bar_drawing = build(bars);
        ASSERT_TRUE(bar_drawing) << bar_drawing.error().message;
        EXPECT_EQ(texts_of(*bar_drawing, "axisLabel-left-"), multiples(6, power));

        Json scatter = decimal_scaled_values(*default_document_for_type("scatter"), power);
        scatter.merge_patch({{"canvas", {{"width", 3200}}},
                             {"axes", {{"left", {{"labels", plain_labels}}}, {"bottom", {{"labels", plain_labels}}}}}});
        const Result<ChartDrawing> scatter_drawing = build(scatter);
        ASSERT_TRUE(scatter_drawing) << scatter_drawing.error().message;
        EXPECT_EQ(texts_of(*scatter_drawing, "axisLabel-left-"), multiples(8, power));
        EXPECT_EQ(texts_of(*scatter_drawing, "axisLabel-bottom-"), multiples(7, power));
    }
}

// Every default chart, upright and on its side, keeps everything it shows on
// the canvas: a horizontal chart whose axes still carry the upright ids
// ("domain" on the bottom) reserves the room of the category names it draws
// on the left, not that of value labels it does not draw.
TEST(AwkwardDataBuild, DefaultChartsKeepEverythingOnTheCanvasInBothOrientations) {
    const std::vector<std::string> types{"barMekko", "bubble", "clusteredBar", "combo", "donut",
                                         "line", "mekko", "pie", "scatter", "stackedArea",
                                         "stackedArea100", "stackedBar", "stackedBar100", "waterfall"};
    for (const std::string& type : types) {
        for (const bool horizontal : {false, true}) {
            const bool scatter = type == "scatter" || type == "bubble";
            if (horizontal && (scatter || type == "pie" || type == "donut")) continue;
            SCOPED_TRACE(type + (horizontal ? ", horizontal" : ""));
            Json doc = *default_document_for_type(type);
            if (horizontal) doc["orientation"] = "horizontal";
            const Result<ChartDrawing> drawing = build(doc);
            ASSERT_TRUE(drawing) << drawing.error().code << ": " << drawing.error().message;
            EXPECT_EQ(off_canvas(*drawing, "", true), std::vector<std::string>{});
        }
    }
}

// How far the plot stands from the canvas edge on one side (top, bottom or
// right) beyond what the shown elements reach past the plot there, in points.
double unused_room(const ChartDrawing& drawing, const DrawElement& plot, Side side) {
    // How far a box reaches towards the side's edge, measured outwards.
    const auto outward = [side](const Box& b) { return side == Side::Top ? -b.y0 : side == Side::Bottom ? b.y1 : b.x1; };
    double reach = outward(extent(plot));
    for (const DrawElement& e : drawing.elements) {
        if (!e.visible || e.id == "frame" || e.id == "background") continue;
        reach = std::max(reach, outward(extent(e)));
    }
    return (side == Side::Top ? 0 : side == Side::Bottom ? drawing.height : drawing.width) - reach;
}

// A chart on its side draws its category names on the left and its value
// labels under the plot only when the bottom axis is a value axis; it never
// draws value labels beside the plot. Neither a bottom label band under a
// chart whose axes keep the upright ids ("domain" on the bottom) nor a right
// label band for the secondary value axis of a combo is reserved: what stays
// between the plot and the canvas edge there is the edge padding and the
// label gaps, less than one line of 12-point labels.
TEST(AwkwardDataBuild, HorizontalChartsKeepNoRoomForLabelsTheyDoNotDraw) {
    Json upright = *default_document_for_type("clusteredBar");
    upright["orientation"] = "horizontal";
    ASSERT_EQ(upright["axes"]["bottom"]["id"], "domain");
    Json combo = scaled_values(*default_document_for_type("combo"), 1e99, true);
    combo["orientation"] = "horizontal";
    combo["annotations"]["dataLabels"]["visible"] = true;
    ASSERT_EQ(combo["axes"]["right"]["id"], "secondaryRange");
    struct Case {
        const char* name;
        const Json& doc;
        Side side;
        const char* labels;  // the ids of labels that side would show
    };
    for (const Case& c : {Case{"bars, upright ids", upright, Side::Bottom, "axisLabel-bottom-"},
                          Case{"combo of +-1e100", combo, Side::Right, "axisLabel-right-"}}) {
        SCOPED_TRACE(c.name);
        const Result<ChartDrawing> drawing = build(c.doc);
        ASSERT_TRUE(drawing) << drawing.error().message;
        for (const DrawElement& e : drawing->elements)
            EXPECT_FALSE(e.visible && e.id.starts_with(c.labels)) << e.id;
        const DrawElement* plot = element(*drawing, "plotArea");
        ASSERT_TRUE(plot);
        EXPECT_LT(unused_room(*drawing, *plot, c.side), 12.0);
        EXPECT_EQ(off_canvas(*drawing, "", true), std::vector<std::string>{});
    }
}

// The bands hold room only for the axis the drawing puts on a side. A chart
// that draws nothing on a side for an axis it shows (no line, no labels),
// such as a secondary axis over a scale of one value, lays its plot out as if
// that axis were hidden; a horizontal chart whose
// bottom axis has an id of its own draws its value labels there and lays
// them out as under a value axis, however tall its category names measure.
TEST(AwkwardDataBuild, BandsFollowWhatTheChartDrawsOnEachSide) {
    const auto with = [](const char* type, bool horizontal, const std::vector<std::pair<std::string, Json>>& sets) {
        Json doc = *default_document_for_type(type);
        if (horizontal) doc["orientation"] = "horizontal";
        for (const auto& [path, value] : sets) {
            Json* at = &doc;
            std::string_view rest = path;
            for (std::size_t dot; (dot = rest.find('.')) != std::string_view::npos; rest.remove_prefix(dot + 1))
                at = &(*at)[std::string(rest.substr(0, dot))];
            (*at)[std::string(rest)] = value;
        }
        return doc;
    };
    const std::pair<std::string, Json> unused_right{"axes.right.id", "unused"};
    // The combo's line, bound to the secondary axis, at 0 throughout: a
    // secondary scale from 0 to 0, which labels nothing.
    const std::pair<std::string, Json> flat_line{"seriesData", Json::parse(R"([["", "Q1", "Q2", "Q3", "Q4"],
        ["Line Series", 0, 0, 0, 0], ["Bar Series 1", 15, 10, 25, 20], ["Bar Series 2", 8, 12, 18, 14]])")};
    const std::pair<std::string, Json> shown_top[] = {
        {"axes.top.id", "secondaryRange"}, {"axes.top.visible", true}, {"axes.top.enabled", true}};
    // Category names a renderer measured three lines tall.
    const text::OracleMeasurements tall_names = text::load_oracle_measurements(Json::parse(R"({
        "fonts": [{"font-family": "Arial", "font-size": "16px"}],
        "measurements": [{"api": "getBBox", "text": "Q1", "font": 0, "result": {"width": 18, "height": 54}}]})"));
    struct Case {
        const char* name;
        Json doc;
        Json same_plot_as;  // the document whose plot it must have
        const char* absent;  // labels it must not draw, or null
        const char* drawn;   // labels it must draw, or null
        const text::OracleMeasurements& measurements = kNoMeasurements;
    };
    const Case cases[] = {
        {"horizontal combo: no gap right of the plot", with("combo", true, {}),
         with("combo", true, {{"axes.right.visible", false}}), "axisLabel-right-", nullptr},
        {"vertical bars: a right axis without a value id", with("clusteredBar", false, {unused_right, {"axes.right.visible", true}, {"axes.right.enabled", true}}),
         with("clusteredBar", false, {}), "axisLabel-right-", nullptr},
        {"vertical combo: its secondary axis on top",
         with("combo", false, {unused_right, shown_top[0], shown_top[1], shown_top[2]}),
         with("combo", false, {unused_right, shown_top[0]}), "axisLabel-top-", nullptr},
        {"vertical bars: a bottom axis without the category id", with("clusteredBar", false, {{"axes.bottom.id", "valueAxis"}}),
         with("clusteredBar", false, {{"axes.bottom.id", "valueAxis"}, {"axes.bottom.labels.visible", false}}),
         "axisLabel-bottom-", nullptr},
        {"vertical bars: a left axis with the category id", with("clusteredBar", false, {{"axes.left.id", "domain"}}),
         with("clusteredBar", false, {{"axes.left.id", "domain"}, {"axes.left.labels.visible", false}}),
         "axisLabel-left-", nullptr},
        {"vertical combo: a secondary scale of one value", with("combo", false, {flat_line}),
         with("combo", false, {flat_line, {"axes.right.visible", false}}), "axisLabel-right-", nullptr},
        {"vertical combo: a secondary scale of one value on the left",
         with("combo", false, {flat_line, {"axes.left.id", "secondaryRange"}, {"axes.right.id", "primaryRange"}}),
         with("combo", false,
              {flat_line, {"axes.left.id", "secondaryRange"}, {"axes.right.id", "primaryRange"},
               {"axes.left.labels.visible", false}}),
         "axisLabel-left-", nullptr},
        {"horizontal combo: a secondary scale of one value on top",
         with("combo", true, {flat_line, unused_right, shown_top[0], shown_top[1], shown_top[2]}),
         with("combo", true, {flat_line, unused_right, shown_top[0]}), "axisLabel-top-", nullptr},
        {"horizontal bars: a bottom axis of its own id", with("clusteredBar", true, {{"axes.bottom.id", "valueAxis"}}),
         with("clusteredBar", true, {{"axes.bottom.id", "primaryRange"}}), nullptr, "axisLabel-bottom-", tall_names},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Result<ChartDrawing> drawing = build_chart_without_measurer(c.doc, c.measurements);
        const Result<ChartDrawing> expected = build_chart_without_measurer(c.same_plot_as, c.measurements);
        ASSERT_TRUE(drawing && expected);
        const DrawElement* plot = element(*drawing, "plotArea");
        const DrawElement* expected_plot = element(*expected, "plotArea");
        ASSERT_TRUE(plot && expected_plot);
        EXPECT_EQ((std::vector<double>{plot->x, plot->y, plot->width, plot->height}),
                  (std::vector<double>{expected_plot->x, expected_plot->y, expected_plot->width, expected_plot->height}));
        bool any_drawn = false;
        for (const DrawElement& e : drawing->elements) {
            if (!e.visible) continue;
            if (c.absent) {
                EXPECT_FALSE(e.id.starts_with(c.absent)) << e.id;
            }
            if (c.drawn && e.id.starts_with(c.drawn)) any_drawn = true;
        }
        if (c.drawn) {
            EXPECT_TRUE(any_drawn) << "no " << c.drawn << " labels";
        }
        EXPECT_EQ(off_canvas(*drawing, "", true), off_canvas(*expected, "", true));
    }
}

// A scatter chart hangs its x axis labels one line under the plot, at the
// gap the bottom band keeps them: they end on the canvas, in the margin at
// its foot (4 px, 3 pt), the band keeping them no more room than that.
TEST(AwkwardDataBuild, ScatterAxisLabelsEndOnTheCanvasFoot) {
    for (const char* type : {"scatter", "bubble"}) {
        SCOPED_TRACE(type);
        const Json doc = *default_document_for_type(type);
        const Result<ChartDrawing> drawing = build(doc);
        ASSERT_TRUE(drawing) << drawing.error().message;
        double foot = 0;
        for (const DrawElement& e : drawing->elements)
            if (e.visible && e.id.starts_with("axisLabel-bottom-")) foot = std::max(foot, extent(e).y1);
        EXPECT_LE(foot, drawing->height);
        EXPECT_GT(foot, drawing->height - 3) << "the band keeps the labels more room than they take";
    }
}

// Without labels under the plot the band there is the edge padding and the
// label gap, less than the lowest value label beside an upright plot hangs
// below its tick (a little more than half its height): the band grows by what
// would fall off the canvas, and by no more. A chart on its side keeps the
// room its first and last category names reach past the plot ends, read
// from the left labels it draws them with, whatever the bottom labels say.
TEST(AwkwardDataBuild, LabelsBesideThePlotEndOnTheCanvasWithoutBottomLabels) {
    struct Case {
        const char* type;
        bool horizontal;
        std::vector<const char*> sides;  // label runs that reach the canvas foot
    };
    const Case cases[] = {{"clusteredBar", false, {"axisLabel-left-"}},
                          {"line", false, {"axisLabel-left-"}},
                          {"combo", false, {"axisLabel-left-", "axisLabel-right-"}},
                          {"scatter", false, {"axisLabel-left-"}},
                          {"line", true, {}},
                          {"stackedArea", true, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + (c.horizontal ? ", horizontal" : ""));
        Json doc = *default_document_for_type(c.type);
        if (c.horizontal) doc["orientation"] = "horizontal";
        doc["axes"]["bottom"]["labels"]["visible"] = false;
        const Result<ChartDrawing> drawing = build(doc);
        ASSERT_TRUE(drawing) << drawing.error().message;
        EXPECT_EQ(off_canvas(*drawing, "", true), std::vector<std::string>{});
        for (const char* side : c.sides) {
            double foot = 0;
            for (const DrawElement& e : drawing->elements)
                if (e.visible && e.id.starts_with(side)) foot = std::max(foot, extent(e).y1);
            EXPECT_LE(foot, drawing->height) << side;
            EXPECT_GT(foot, drawing->height - 1) << side << ": the plot shrank by more than the overhang";
        }
    }
}

// Category names under an upright plot that wrap or stand on alternating
// rows take the room of the lines and rows they are drawn in: the band under
// the plot is measured over the whole axis, as the names are laid out, and
// keeps no empty line below them. Names of many lines in a large font take
// the box they are drawn in, whose line step outgrows a line's height.
TEST(AwkwardDataBuild, CategoryNamesThatWrapOrAlternateKeepNoEmptyRowsBelow) {
    const auto named = [](std::size_t count, const std::string& stem, const char* fit, double font_size = 12) {
        Json doc = *default_document_for_type("clusteredBar");
        Json header = Json::array({""});
        Json values = Json::array({"S1"});
        for (std::size_t i = 0; i < count; ++i) {
            header.push_back(stem + std::to_string(i + 1));
            values.push_back(static_cast<double>(i + 1));
        }
        doc["seriesData"] = Json::array({header, values});
        doc["axes"]["bottom"]["labels"]["fitMechanism"] = fit;
        doc["axes"]["bottom"]["labels"]["fontSize"] = font_size;
        return doc;
    };
    struct Case {
        const char* name;
        Json doc;
    };
    const Case cases[] = {
        {"three names wrapped in two lines", named(3, "A rather long category name that goes on, number ", "wrap")},
        {"seven names on two alternating rows", named(7, "Category number ", "alternate")},
        {"forty names cut at five lines of 18 pt", named(40, "Sales 2026 (EUR m) ", "wrap", 18)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Result<ChartDrawing> drawing = build(c.doc);
        ASSERT_TRUE(drawing) << drawing.error().message;
        const DrawElement* plot = element(*drawing, "plotArea");
        ASSERT_TRUE(plot);
        EXPECT_LT(unused_room(*drawing, *plot, Side::Bottom), 12.0);
        EXPECT_EQ(off_canvas(*drawing, "", true), std::vector<std::string>{});
    }
}

// A line or area chart on its side centres its first and last category
// names on the plot's ends; names wrapped onto three lines reach that much
// further past them and still end on the canvas, with no more than the edge
// padding beyond them.
TEST(AwkwardDataBuild, WrappedEndNamesOfALineOnItsSideStayOnTheCanvas) {
    for (const char* type : {"line", "stackedArea"}) {
        SCOPED_TRACE(type);
        Json doc = *default_document_for_type(type);
        doc["orientation"] = "horizontal";
        Json& header = doc["seriesData"][0];
        for (std::size_t i = 1; i < header.size(); ++i)
            header[i] = "A rather long category name number " + std::to_string(i) + " that goes on";
        const Result<ChartDrawing> drawing = build(doc);
        ASSERT_TRUE(drawing) << drawing.error().message;
        EXPECT_EQ(off_canvas(*drawing, "", true), std::vector<std::string>{});
        double top = drawing->height;
        double foot = 0;
        for (const DrawElement& e : drawing->elements) {
            if (!e.visible || !e.id.starts_with("axisLabel-left-")) continue;
            EXPECT_NE(e.text->text.find('\n'), std::string::npos) << e.id << " is not wrapped";
            top = std::min(top, extent(e).y0);
            foot = std::max(foot, extent(e).y1);
        }
        EXPECT_LT(top, 6.0);
        EXPECT_GT(foot, drawing->height - 6.0);
    }
}

// A value axis label too long for the canvas is cut with "...": beside an
// upright plot to half the canvas width when one side shows value labels, to
// a quarter on each side when both do; the plot starts beside it.
TEST(AwkwardDataBuild, HugeValueAxisLabelsAreCutToTheirShareOfTheCanvas) {
    const struct {
        const char* type;
        std::vector<Side> sides;  // the sides showing value labels
        double share;             // of the canvas width, per side
    } cases[] = {{"clusteredBar", {Side::Left}, 0.5}, {"combo", {Side::Left, Side::Right}, 0.25}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        const Json doc = scaled_values(*default_document_for_type(c.type), 1e99);
        const Result<ChartDrawing> drawing = build(doc);
        ASSERT_TRUE(drawing) << drawing.error().message;
        const DrawElement* plot = element(*drawing, "plotArea");
        ASSERT_TRUE(plot);
        for (const Side side : c.sides) {
            const std::string name(side_name(side));
            const DrawElement* top = element(*drawing, "axisLabel-" + name + "-5");
            const DrawElement* zero = element(*drawing, "axisLabel-" + name + "-0");
            ASSERT_TRUE(top && top->text && zero && zero->text) << name;
            EXPECT_TRUE(std::string_view(top->text->text).starts_with("10,000,000,")) << top->text->text;
            EXPECT_TRUE(std::string_view(top->text->text).ends_with("...")) << top->text->text;
            EXPECT_LE(top->width, drawing->width * c.share) << name;
            EXPECT_GT(top->width, drawing->width * c.share - 20) << name;  // the share is used, not a fifth
            EXPECT_EQ(zero->text->text, "0");
            if (side == Side::Left) EXPECT_GE(plot->x, top->x + top->width);
            else EXPECT_LE(plot->x + plot->width, top->x);
        }
    }
}

// Many labels along one value axis: labels the placement cannot keep on the
// canvas (a clustered chart's 1,500 bar values) go out unshown; fixed totals
// of the outermost category move inwards instead of past the canvas edge.
TEST(AwkwardDataBuild, CrowdedTotalsStayOnTheCanvas) {
    struct Case {
        const char* type;
        int series, categories;
        bool horizontal;
    };
    for (const Case& c : {Case{"clusteredBar", 500, 3, false}, Case{"clusteredBar", 3, 500, false},
                          Case{"stackedBar", 3, 500, false}, Case{"stackedBar100", 3, 500, false},
                          Case{"mekko", 3, 500, false}, Case{"waterfall", 3, 500, false},
                          Case{"stackedBar", 500, 3, true}}) {
        SCOPED_TRACE(std::string(c.type) + " " + std::to_string(c.series) + " x " + std::to_string(c.categories));
        Json doc = *default_document_for_type(c.type);
        Json header = Json::array({""});
        for (int k = 0; k < c.categories; ++k) header.push_back("C" + std::to_string(k));
        Json data = Json::array({header});
        for (int s = 0; s < c.series; ++s) {
            Json row = Json::array({"S" + std::to_string(s)});
            // Values of up to six digits, the same for every run.
            for (int k = 0; k < c.categories; ++k) row.push_back((s * 7919 + k * 104729) % 999983 + 1);
            data.push_back(row);
        }
        doc["seriesData"] = data;
        if (c.horizontal) doc["orientation"] = "horizontal";
        const Result<ChartDrawing> drawing = build(doc);
        ASSERT_TRUE(drawing) << drawing.error().message;
        EXPECT_EQ(off_canvas(*drawing, "totalLabel-", true), std::vector<std::string>{});
        EXPECT_EQ(off_canvas(*drawing, "leadline-", true), std::vector<std::string>{});
    }
}


// A Mekko column of no width (a bar-Mekko width of 0, below 0 or missing; a
// Mekko category without values) draws no bar: neither its total nor its
// name is drawn, where they would stand on a neighbour's edge, while the
// other columns keep theirs under their own indexes.
TEST(AwkwardDataBuild, MekkoColumnsOfNoWidthDrawNoTotalOrName) {
    struct Case {
        const char* type;
        Json data;
        bool horizontal;
    };
    const Json bar_mekko = Json::array({Json::array({"", "A", "B", "C", "D"}), Json::array({"Width", 2, 0, 3, -1}),
                                        Json::array({"Sales", 5, 7, 4, 6})});
    const Json mekko = Json::array({Json::array({"", "A", "B", "C"}), Json::array({"North", 5, 0, 4}),
                                    Json::array({"South", 3, nullptr, 2})});
    for (const Case& c : {Case{"barMekko", bar_mekko, false}, Case{"barMekko", bar_mekko, true},
                          Case{"mekko", mekko, false}, Case{"mekko", mekko, true}}) {
        SCOPED_TRACE(std::string(c.type) + (c.horizontal ? ", horizontal" : ""));
        Json doc = *default_document_for_type(c.type);
        doc["seriesData"] = c.data;
        doc["annotations"]["totals"]["visible"] = true;
        if (c.horizontal) {
            // The names stand on the left axis, which the bar-Mekko default hides.
            doc["orientation"] = "horizontal";
            doc["axes"]["left"]["visible"] = true;
        }
        const Result<ChartDrawing> drawing = build(doc);
        ASSERT_TRUE(drawing) << drawing.error().message;
        const std::string names = c.horizontal ? "axisLabel-left-" : "axisLabel-bottom-";
        const bool bar = std::string_view(c.type) == "barMekko";
        for (const int k : bar ? std::vector<int>{1, 3} : std::vector<int>{1}) {
            EXPECT_FALSE(element(*drawing, "totalLabel-" + std::to_string(k))) << k;
            EXPECT_FALSE(element(*drawing, names + std::to_string(k))) << k;
        }
        for (const int k : {0, 2}) {
            const DrawElement* total = element(*drawing, "totalLabel-" + std::to_string(k));
            const DrawElement* name = element(*drawing, names + std::to_string(k));
            ASSERT_TRUE(total && name) << k;
            EXPECT_TRUE(total->visible && name->visible) << k;
        }
    }
}

// Mekko columns of next to no width (and of a width below 0) at the plot's
// right end, under wrapped names: over one plot width the last name shown
// stands alone at the end, over a slightly narrower one it is crowded out
// and a shorter name further left shows. The room past the plot holds the
// name drawn, whichever width the layout settles on.
TEST(AwkwardDataBuild, WrappedNamesAtAMekkosCrowdedEndStayOnTheCanvas) {
    Json names = Json::array({""});
    Json widths = Json::array({"Share"});
    for (int i = 0; i < 24; ++i) {
        names.push_back("");
        widths.push_back(1);
    }
    const std::pair<const char*, double> end[] = {{"Long name", 1}, {"A\nB", 1},  {"C99", -0.001}, {"", 1},
                                                  {"C101", -0.001},  {"C102", 1}, {"Name", 1},     {"North America", 1e-4}};
    for (const auto& [name, width] : end) {
        names.push_back(name);
        widths.push_back(width);
    }
    Json doc = *default_document_for_type("mekko");
    doc["canvas"] = {{"width", 800}, {"height", 450}};
    doc["legend"]["visible"] = false;
    doc["axes"]["bottom"]["labels"]["fitMechanism"] = "wrap";
    doc["seriesData"] = Json::array({names, widths});
    const Result<ChartDrawing> drawing = build(doc);
    ASSERT_TRUE(drawing) << drawing.error().message;
    expect_on_canvas(*drawing, "axisLabel-bottom-");
}

// A stacked area needs two categories to be drawn: over a single category it
// draws no area, and so no total or data label stands over the empty plot
// either, nor is room kept above the plot for a total it does not draw; with
// two categories the area and its labels are back.
TEST(AwkwardDataBuild, AnAreaOfOneCategoryHasNoTotalOverNothing) {
    for (const char* type : {"stackedArea", "stackedArea100"}) {
        for (const int categories : {1, 2}) {
            SCOPED_TRACE(std::string(type) + ", " + std::to_string(categories) + " categories");
            Json doc = *default_document_for_type(type);
            Json header = Json::array({""}), first = Json::array({"North"}), second = Json::array({"South"});
            for (int k = 0; k < categories; ++k) {
                header.push_back("C" + std::to_string(k));
                first.push_back(10 + k);
                second.push_back(15 + k);
            }
            doc["seriesData"] = Json::array({header, first, second});
            doc["annotations"]["totals"]["visible"] = true;
            doc["annotations"]["dataLabels"]["visible"] = true;
            const Result<ChartDrawing> drawing = build(doc);
            ASSERT_TRUE(drawing) << drawing.error().message;
            const bool drawn = categories > 1;
            EXPECT_EQ(element(*drawing, "area-0") != nullptr, drawn);
            for (const std::string_view prefix : {"totalLabel-", "dataLabel-"}) {
                bool shown = false;
                for (const DrawElement& e : drawing->elements)
                    shown = shown || (std::string_view(e.id).starts_with(prefix) && e.visible);
                EXPECT_EQ(shown, drawn) << prefix;
            }
            const DrawElement* plot = element(*drawing, "plotArea");
            ASSERT_TRUE(plot);
            // Above the plot: the value axis' top label and the edge padding,
            // less than a line of the totals' 10-point text.
            if (!drawn) {
                EXPECT_LT(unused_room(*drawing, *plot, Side::Top), 10.0);
            }
        }
    }
}

// Two drawn boxes share more than an edge.
bool boxes_meet(const DrawElement& a, const DrawElement& b) {
    const Box p = extent(a), q = extent(b);
    return std::min(p.x1, q.x1) - std::max(p.x0, q.x0) > 1e-9 && std::min(p.y1, q.y1) - std::max(p.y0, q.y0) > 1e-9;
}

// The shown elements of one kind whose ids start with `prefix`.
std::vector<const DrawElement*> shown(const ChartDrawing& drawing, ElementKind kind, std::string_view prefix) {
    std::vector<const DrawElement*> out;
    for (const DrawElement& e : drawing.elements)
        if (e.visible && e.kind == kind && std::string_view(e.id).starts_with(prefix)) out.push_back(&e);
    return out;
}

// The lowest value label beside an upright plot hangs below the plot foot by
// a little more than half its height, over the room the band keeps under the
// plot for the names. A 40 pt label over 1 pt names (or none) reached past
// that room onto a bottom legend's entries or the footnote's lines under it:
// the room ends at the block that stands on the label's run across the
// canvas, and the plot rises by what the label needs there. A legend at the
// bottom right of a wide canvas stands clear of the label, which still hangs
// beside it.
TEST(AwkwardDataBuild, TheLowestValueLabelKeepsOffTheBlocksUnderThePlot) {
    struct Case {
        const char* name;
        const char* type;
        Json options;
        bool beside_legend;  // the legend stands clear of the label's run
    };
    const Json big_values = Json::parse(R"j({"axes": {"left": {"labels": {"fontSize": 40}},
                                                      "bottom": {"labels": {"fontSize": 1}}}})j");
    const auto with = [&big_values](const char* options) {
        Json doc = big_values;
        doc.merge_patch(Json::parse(options));
        return doc;
    };
    const Case cases[] = {
        {"a 100 % area's bottom legend across a narrow canvas", "stackedArea100",
         with(R"j({"canvas": {"width": 150}, "legend": {"visible": true, "position": "bottom",
                  "orientation": "horizontal"}})j"),
         false},
        {"a legend column at the foot of a small canvas", "stackedArea100",
         with(R"j({"canvas": {"width": 150, "height": 240}, "legend": {"visible": true, "position": "bottom"},
                  "seriesData": [["", "Q1", "Q2"], ["a b c d e f g h i j k l m n o p", 60, 10], ["North", 5, 20],
                                 ["Sales 2026 (EUR m)", 8, 3]]})j"),
         false},
        {"a footnote under columns without names", "clusteredBar",
         with(R"j({"legend": {"visible": false}, "axes": {"bottom": {"labels": {"visible": false}}},
                  "footnote": {"visible": true, "text": "Source: our own survey of 2026"}})j"),
         false},
        {"a legend at the bottom right of a wide canvas", "stackedArea100",
         with(R"j({"legend": {"visible": true, "position": "bottom"}})j"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Result<ChartDrawing> drawing = build_default(c.type, c.options);
        ASSERT_TRUE(drawing) << drawing.error().message;
        const DrawElement* label = element(*drawing, "axisLabel-left-0");
        ASSERT_TRUE(label && label->visible && label->text);
        EXPECT_EQ(label->text->text, "0");
        std::vector<DrawElement> blocks;
        for (const DrawElement* entry : shown(*drawing, ElementKind::LegendItem, "legend"))
            if (entry->id != "legend") blocks.push_back(*entry);
        if (const DrawElement* footnote = element(*drawing, "footnote"); footnote && footnote->visible) {
            // Its lines, inside the 3 pt of padding above and below them.
            DrawElement lines = *footnote;
            lines.y += 3;
            lines.height -= 6;
            blocks.push_back(lines);
        }
        ASSERT_FALSE(blocks.empty());
        for (const DrawElement& block : blocks) EXPECT_FALSE(boxes_meet(*label, block)) << block.id;
        if (c.beside_legend) {
            // The label keeps the room it hangs into beside the legend.
            double legend_top = drawing->height;
            for (const DrawElement& block : blocks) legend_top = std::min(legend_top, extent(block).y0);
            EXPECT_GT(extent(*label).y1, legend_top);
        }
    }
    // On a plot too short for two 40 pt labels the end farther from 0 stays
    // and the "0" at the foot goes out: room kept for it over the footnote
    // squeezed the plot to its least height for a label never drawn.
    const Result<ChartDrawing> short_plot = build_default(
        "clusteredBar", with(R"j({"canvas": {"width": 800, "height": 120},
                                  "footnote": {"visible": true, "text": "Source: our own survey of 2026"}})j"));
    ASSERT_TRUE(short_plot) << short_plot.error().message;
    const DrawElement* foot = element(*short_plot, "axisLabel-left-0");
    const DrawElement* plot = element(*short_plot, "plotArea");
    ASSERT_TRUE(foot && plot);
    EXPECT_FALSE(foot->visible);
    EXPECT_GT(plot->height, 20);
    // A small canvas under a title over a footnote leaves the 40 pt labels
    // less room between them than one label's height: a label that would
    // stand on the title's or the footnote's lines goes out, wherever its
    // tick is.
    for (const char* canvas : {R"j({"width": 150, "height": 120})j", R"j({"width": 120, "height": 100})j"}) {
        SCOPED_TRACE(canvas);
        Json options = with(R"j({"footnote": {"visible": true, "text": "a b c d e f g h i j k l m n o p"},
                                  "title": {"visible": true, "text": "Sales 2026 (EUR m)"}})j");
        options["canvas"] = Json::parse(canvas);
        const Result<ChartDrawing> small = build_default("clusteredBar", options);
        ASSERT_TRUE(small) << small.error().message;
        std::vector<DrawElement> lines;
        for (const char* id : {"title", "footnote"}) {
            const DrawElement* block = element(*small, id);
            ASSERT_TRUE(block && block->visible) << id;
            DrawElement text = *block;  // inside the 3 pt of padding above and below
            text.y += 3;
            text.height -= 6;
            lines.push_back(text);
        }
        for (const DrawElement* label : shown(*small, ElementKind::AxisLabel, "axisLabel-left-"))
            for (const DrawElement& block : lines) EXPECT_FALSE(boxes_meet(*label, block)) << label->id << " " << block.id;
    }
}

// Clustered bars on a canvas 120 px high beside a legend at the left: the
// step the short plot takes (0.00005 % or 0.0001 %) and the room for the
// totals over and under the bars took turns, and the passes ended unsettled,
// the last one drawing labels a decimal longer than the room they were
// measured in, into the legend's column. The plot built over the narrower
// step cannot hold it: that step stays out, the passes settle on the wider
// one, and the labels stand in their own column right of the legend's entries.
TEST(AwkwardDataBuild, ValueLabelsOfUnsettledPassesKeepToTheirRoomBesideTheLegend) {
    const Result<ChartDrawing> drawing = build_default("clusteredBar", Json::parse(R"j({
        "canvas": {"width": 800, "height": 120}, "legend": {"visible": true, "position": "left"},
        "axes": {"left": {"labels": {"numberFormat": {"customFormat":
            {"decimalPlaces": 1, "postfix": "%", "scaleDown": 6}}}}},
        "seriesData": [["", "A", "B"], ["S1", -5, -84], ["S2", 46, 6]]})j"));
    ASSERT_TRUE(drawing) << drawing.error().message;
    EXPECT_EQ(drawing->padding_settled, std::optional<bool>(true));
    const std::vector<const DrawElement*> labels = shown(*drawing, ElementKind::AxisLabel, "axisLabel-left-");
    const std::vector<const DrawElement*> entries = shown(*drawing, ElementKind::LegendItem, "legendText-");
    ASSERT_FALSE(labels.empty());
    ASSERT_EQ(entries.size(), 2u);
    double legend_right = 0;
    for (const DrawElement* entry : entries) legend_right = std::max(legend_right, extent(*entry).x1);
    for (const DrawElement* label : labels) EXPECT_GE(extent(*label).x0, legend_right) << label->text->text;
}

// On a short canvas under a subtitle, the room kept above an area's totals
// and the tick step take turns: the room one step leaves gives the plot the
// height that picks the other step. Over one category, with no total drawn
// and so no room kept for one, the paddings settle; over two, the passes run
// to their limit, unsettled, and the last one draws its totals on the canvas
// and off the value axis labels.
TEST(AwkwardDataBuild, AShortAreasTickStepTakesTurnsOnlyWithTheRoomOfTotalsItDraws) {
    for (const int categories : {1, 2}) {
        SCOPED_TRACE(std::to_string(categories) + " categories");
        Json header = Json::array({""}), up = Json::array({"S1"}), down = Json::array({"S2"});
        for (int k = 0; k < categories; ++k) {
            header.push_back("C" + std::to_string(k));
            up.push_back(124);
            down.push_back(-103);
        }
        const Result<ChartDrawing> drawing = build_default(
            "stackedArea", {{"canvas", {{"height", 120}}},
                            {"subtitle", {{"visible", true}}},
                            {"footnote", {{"visible", true}}},
                            {"annotations", {{"totals", {{"visible", true}}}}},
                            {"seriesData", Json::array({header, up, down})}});
        ASSERT_TRUE(drawing) << drawing.error().message;
        EXPECT_EQ(drawing->padding_settled, std::optional<bool>(categories == 1));
        const std::vector<const DrawElement*> totals = shown(*drawing, ElementKind::TotalLabel, "totalLabel-");
        EXPECT_EQ(totals.size(), categories == 1 ? 0u : 2u);
        EXPECT_EQ(off_canvas(*drawing, "totalLabel-", true), std::vector<std::string>{});
        for (const DrawElement* total : totals)
            for (const DrawElement* label : shown(*drawing, ElementKind::AxisLabel, "axisLabel-"))
                EXPECT_FALSE(boxes_meet(*total, *label)) << total->id << " " << label->id;
    }
}

// Texts with less room than they need. One name under a plot that a wide
// legend squeezes to its least width wraps at the plot it is drawn under,
// and the band under the plot holds all its lines; one beside a plot on its
// side whose lines are wider than the room left of it starts on the canvas. A title block of one
// word wider than the canvas cannot wrap: the word is shortened with "…"
// to the block's width, as measured and as drawn.
TEST(AwkwardDataBuild, TextsWiderThanTheirRoomKeepToTheCanvas) {
    Json squeezed = *default_document_for_type("clusteredBar");
    squeezed["canvas"]["width"] = 150;
    squeezed["canvas"]["height"] = 450;
    squeezed["legend"]["visible"] = true;
    squeezed["legend"]["position"] = "left";
    Json rows = Json::array({Json::array({"", "A B"})});
    for (int s = 0; s < 6; ++s)
        rows.push_back(Json::array({"Series number " + std::to_string(s) + " a b c d e f g", 5 + s}));
    squeezed["seriesData"] = rows;
    // Names cut into one-letter lines under a plot at its least width, on a
    // canvas too short for all five lines: they take the lines the room
    // under the plot holds, their last cut with "...", rather than run past
    // the canvas foot. The plot is squeezed by a wide legend, or by the
    // value labels of huge values beside it.
    Json short_beside_legend = *default_document_for_type("clusteredBar");
    short_beside_legend["canvas"]["width"] = 150;
    short_beside_legend["canvas"]["height"] = 120;
    short_beside_legend["axes"]["left"]["labels"]["visible"] = false;
    short_beside_legend["legend"]["visible"] = true;
    short_beside_legend["legend"]["position"] = "left";
    short_beside_legend["seriesData"] =
        Json::array({Json::array({"", "Sales 2026 (EUR m)", "Q1"}), Json::array({"Series number one a b c d", 5, 7})});
    Json short_beside_values = *default_document_for_type("line");
    short_beside_values["canvas"]["width"] = 150;
    short_beside_values["canvas"]["height"] = 120;
    short_beside_values["seriesData"] =
        Json::array({Json::array({"", "a b c d e f g h", "Q1"}), Json::array({"S", 1e12, -2e12})});
    // A wrapped name beside a bar on its side whose long series name the
    // legend at the right holds, on a canvas too narrow for both.
    Json beside = *default_document_for_type("stackedBar");
    beside["canvas"] = {{"width", 150}, {"height", 120}};
    beside["orientation"] = "horizontal";
    beside["legend"]["position"] = "right";
    beside["seriesData"] = Json::array({Json::array({"", "Ünïcode ✓ 日本語"}), Json::array({std::string(90, 'x'), 2})});
    // Names of one line in a large font under a plot at its least height:
    // the bands fitted into the canvas leave them less room than a line, and
    // they end where their room does, nearer the plot.
    Json one_tall_line = *default_document_for_type("clusteredBar");
    one_tall_line["canvas"] = {{"width", 320}, {"height", 120}};
    one_tall_line["axes"]["bottom"]["labels"]["fontSize"] = 40;
    one_tall_line["seriesData"] = Json::array({Json::array({"", "C0", "C1", "C2"}), Json::array({"S", 5, 7, 9})});
    const auto one_word = [](const char* block) {
        Json doc = *default_document_for_type("line");
        doc["canvas"]["width"] = 150;
        doc["canvas"]["height"] = 120;
        doc[block]["visible"] = true;
        doc[block]["text"] = std::string(90, 'x');
        return doc;
    };
    struct Case {
        const char* name;
        Json doc;
        const char* text;  // the element that lacks room
        bool block;        // a title block, shortened
        bool lines_cut = false;  // a name whose last line ends in "..."
    };
    const Case cases[] = {
        {"a name squeezed by a wide legend", squeezed, "axisLabel-bottom-0", false},
        {"a name in one-letter lines beside a legend on a short canvas", short_beside_legend, "axisLabel-bottom-0",
         false, true},
        {"a name in one-letter lines beside huge values on a short canvas", short_beside_values, "axisLabel-bottom-0",
         false, true},
        {"a wrapped name beside a bar squeezed by the legend", beside, "axisLabel-left-0", false},
        {"a name of one line taller than the room under the plot", one_tall_line, "axisLabel-bottom-0", false},
        {"a title of one word", one_word("title"), "title", true},
        {"a subtitle of one word", one_word("subtitle"), "subtitle", true},
        {"a footnote of one word", one_word("footnote"), "footnote", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Result<ChartDrawing> drawing = build(c.doc);
        ASSERT_TRUE(drawing) << drawing.error().message;
        const DrawElement* text = element(*drawing, c.text);
        ASSERT_TRUE(text && text->visible && text->text);
        // A title block's box reaches half its gap past its span, so
        // upright only its width is held to the canvas.
        EXPECT_EQ(off_canvas(*drawing, c.text, !c.block), std::vector<std::string>{});
        if (c.block) {
            EXPECT_TRUE(text->text->text.ends_with("…")) << text->text->text;
            continue;
        }
        EXPECT_EQ(text->text->text.ends_with("..."), c.lines_cut) << text->text->text;
        for (const DrawElement& other : drawing->elements)
            if (&other != text && other.visible && other.text && !other.text->text.empty()) {
                EXPECT_FALSE(boxes_meet(*text, other)) << other.id;
            }
    }
}

// Texts a small canvas holds only in part: 40 pt names under a 100 % area
// on a canvas 120 px tall, its plot at its least height, stay on the canvas
// (moved up into the room under the plot), as on a taller one, and a top
// legend's entry wider than the canvas is cut with "…" at its edge.
TEST(AwkwardDataBuild, TextsTheCanvasCannotHoldStayOnItOrAreCut) {
    const auto doc = [](const char* type, double width, double height) {
        Json d = *default_document_for_type(type);
        d["canvas"]["width"] = width;
        d["canvas"]["height"] = height;
        return d;
    };
    const auto big_names = [&](double height) {
        Json d = doc("stackedArea100", 1600, height);
        d["axes"]["bottom"]["labels"]["fontSize"] = 40;
        d["subtitle"]["visible"] = true;
        return d;
    };
    Json wide_entry = doc("line", 100, 80);
    wide_entry["legend"]["visible"] = true;
    wide_entry["legend"]["position"] = "topRight";
    wide_entry["legend"]["orientation"] = "horizontal";
    wide_entry["seriesData"] = Json::array({Json::array({"", "A"}), Json::array({"Sales 2026 (EUR m)", 2})});
    // One-line names under a plot at its least height, below a subtitle of
    // four lines or a top legend: the room the fitted bands leave under the
    // plot holds no line, and the names are left out rather than drawn past
    // the canvas foot.
    const auto squeezed_names = [&](const char* type, double width, double height, bool legend) {
        Json d = doc(type, width, height);
        if (legend) {
            d["legend"]["visible"] = true;
            d["legend"]["position"] = "top";
        } else {
            d["subtitle"]["visible"] = true;
            d["subtitle"]["text"] = "a b c d e f g h i j k l m n o p";
        }
        return d;
    };
    // Names over a footnote that takes the room under the plot: they go out
    // rather than stand on it.
    Json over_footnote = doc("clusteredBar", 60, 60);
    over_footnote["footnote"]["visible"] = true;
    over_footnote["footnote"]["text"] = "a b c d e f g h i j k l m n o p";
    // Value labels of 40 pt beside a plot at its least height: the lowest
    // one, on the plot foot, moves up onto the canvas beside its tick.
    const auto big_values = [&](const char* type) {
        Json d = doc(type, 100, 80);
        d["axes"]["left"]["labels"]["fontSize"] = 40;
        return d;
    };
    struct Case {
        const char* name;
        Json doc;
        bool names_shown;
        const char* cut_entry = nullptr;  // a legend entry shortened with "…"
    };
    const Case cases[] = {
        {"40 pt names under a 100 % area 120 px tall", big_names(120), true},
        {"40 pt names under a 100 % area 240 px tall", big_names(240), true},
        {"a top legend's entry wider than the canvas", wide_entry, true, "legendText-0"},
        {"columns 100 x 80 under a subtitle", squeezed_names("clusteredBar", 100, 80, false), false},
        {"a combo 100 x 80 under a top legend", squeezed_names("combo", 100, 80, true), false},
        {"a 100 % area 60 x 60 under a top legend", squeezed_names("stackedArea100", 60, 60, true), false},
        {"lines 60 x 60 under a subtitle", squeezed_names("line", 60, 60, false), false},
        {"columns 100 x 80 under a top legend, names in room", squeezed_names("clusteredBar", 100, 80, true), true},
        {"columns 60 x 60 over a footnote of two lines", over_footnote, false},
        {"a scatter's x labels 100 x 80 under a subtitle", squeezed_names("scatter", 100, 80, false), false},
        {"40 pt value labels beside columns 100 x 80", big_values("clusteredBar"), true},
        {"40 pt value labels beside a 100 % area 100 x 80", big_values("stackedArea100"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Result<ChartDrawing> drawing = build(c.doc);
        ASSERT_TRUE(drawing) << drawing.error().message;
        EXPECT_EQ(off_canvas(*drawing, "axisLabel-bottom-", true), std::vector<std::string>{});
        EXPECT_EQ(off_canvas(*drawing, "axisLabel-left-", true), std::vector<std::string>{});
        EXPECT_FALSE(shown(*drawing, ElementKind::AxisLabel, "axisLabel-left-").empty());
        EXPECT_EQ(off_canvas(*drawing, "legendText-", true), std::vector<std::string>{});
        EXPECT_EQ(!shown(*drawing, ElementKind::AxisLabel, "axisLabel-bottom-").empty(), c.names_shown);
        if (c.cut_entry) {
            const DrawElement* entry = element(*drawing, c.cut_entry);
            ASSERT_TRUE(entry && entry->visible && entry->text);
            EXPECT_TRUE(entry->text->text.ends_with("…")) << entry->text->text;
        }
    }
}

// Title blocks on a canvas too small for them: the lines of a block whose
// lines alone are taller than the canvas, or whose part of the fitted band
// is shorter than it, are cut to the room it keeps, the last one ended with
// "…", so that no block runs past the canvas or stands on another; a title
// cut so takes the subtitle's room, and the subtitle goes out. A legend
// beside the plot keeps its entries off a block reaching down past its
// part. Blocks the canvas holds keep every line.
TEST(AwkwardDataBuild, TitleBlocksTheCanvasCannotHoldAreCut) {
    const auto doc = [](const char* type, double width, double height, std::initializer_list<const char*> blocks,
                        const char* text) {
        Json d = *default_document_for_type(type);
        d["canvas"]["width"] = width;
        d["canvas"]["height"] = height;
        for (const char* block : blocks) {
            d[block]["visible"] = true;
            d[block]["text"] = text;
        }
        return d;
    };
    struct Case {
        const char* name;
        Json doc;
        std::vector<std::pair<std::string, std::string>> shown;  // block, text drawn
    };
    const Case cases[] = {
        {"a subtitle of four lines over lines 60 x 60",
         doc("line", 60, 60, {"subtitle"}, "a b c d e f g h i j k l m n o p"), {{"subtitle", "a b c…"}}},
        {"a title of three lines over columns 60 x 60",
         doc("clusteredBar", 60, 60, {"title"}, "Line one<br>line two<br>line three"), {{"title", "Line…"}}},
        {"a title and a subtitle over stacked columns 60 x 60",
         doc("stackedBar", 60, 60, {"title", "subtitle"}, "North America"), {{"title", "North…"}}},
        // The names under the plot have no line of room over it, so keep
        // none: the footnote is drawn whole.
        {"a footnote under lines 60 x 60", doc("line", 60, 60, {"footnote"}, "North America"),
         {{"footnote", "North America"}}},
        {"a title of three lines over lines 100 x 80 beside a legend at the left",
         doc("line", 100, 80, {"title"}, "Line one<br>line two<br>line three"), {{"title", "Line one\nline two…"}}},
        {"every block over columns 800 x 450", doc("clusteredBar", 800, 450, {"title", "subtitle", "footnote"}, "A B"),
         {{"footnote", "A B"}, {"subtitle", "A B"}, {"title", "A B"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Result<ChartDrawing> drawing = build(c.doc);
        ASSERT_TRUE(drawing) << drawing.error().message;
        std::vector<std::pair<std::string, std::string>> drawn;
        std::vector<const DrawElement*> blocks;
        for (const DrawElement& e : drawing->elements) {
            if (!e.visible || !e.text || (e.id != "title" && e.id != "subtitle" && e.id != "footnote")) continue;
            drawn.emplace_back(e.id, e.text->text);
            blocks.push_back(&e);
            // The box reaches half its 8 px padding past its text.
            EXPECT_TRUE(e.y + 3 >= -1e-9 && e.y + e.height - 3 <= drawing->height + 1e-9)
                << e.id << " spans " << e.y << " to " << e.y + e.height << " on a canvas " << drawing->height
                << " high";
        }
        std::sort(drawn.begin(), drawn.end());
        EXPECT_EQ(drawn, c.shown);
        const auto text_of = [](DrawElement e) {
            e.y += 3, e.height -= 6;
            return e;
        };
        for (std::size_t i = 0; i < blocks.size(); ++i) {
            for (std::size_t j = i + 1; j < blocks.size(); ++j)
                EXPECT_FALSE(boxes_meet(text_of(*blocks[i]), text_of(*blocks[j])))
                    << blocks[i]->id << " and " << blocks[j]->id;
            // Nor does a legend entry beside the plot stand on a block.
            for (const DrawElement* entry : shown(*drawing, ElementKind::LegendItem, "legendText-"))
                EXPECT_FALSE(boxes_meet(text_of(*blocks[i]), *entry)) << blocks[i]->id << " and " << entry->id;
        }
    }
}

// Title blocks over a plot on a small canvas keep off the plot's texts: a
// subtitle cut to the room its fitted part leaves stops over the top value
// label beside the plot (lines 100 x 80; columns 60 x 60, whose totals keep
// off the subtitle), and a title is drawn in the lines it was measured in
// (a line a little wider than the width it wraps at, drawn whole, ran past
// its box onto the totals beside it). A block's lines, as the SVG sets
// them, stand within its box's width and on none of those texts.
// The lines of the element `id` as the SVG sets them: its text's spans
// (the texts of these cases hold nothing the SVG escapes).
std::vector<std::string> svg_lines(const std::string& svg, const std::string& id) {
    std::vector<std::string> lines;
    const std::size_t group = svg.find("<g data-id=\"" + id + "\"");
    if (group == std::string::npos) return lines;
    const std::size_t end = svg.find("</text>", group);
    for (std::size_t at = svg.find("<tspan", group); at < end; at = svg.find("<tspan", at)) {
        const std::size_t open = svg.find('>', at) + 1;
        const std::size_t close = svg.find("</tspan>", open);
        lines.push_back(svg.substr(open, close - open));
        at = close;
    }
    return lines;
}

TEST(AwkwardDataBuild, TitleBlocksKeepOffTheTextsOfThePlot) {
    const auto doc = [](const char* type, double width, double height) {
        Json d = *default_document_for_type(type);
        d["canvas"]["width"] = width;
        d["canvas"]["height"] = height;
        return d;
    };
    Json line = doc("line", 100, 80);
    line["legend"]["position"] = "bottom";
    line["seriesData"] = Json::parse(R"([["", "Q1"], ["Series 1", 10]])");
    line["subtitle"]["visible"] = true;
    Json columns = doc("clusteredBar", 60, 60);
    columns["seriesData"] = Json::parse(R"([["", "C0", "A long name"], ["C0", -38, 1.63]])");
    columns["subtitle"]["visible"] = true;
    Json wrapped = doc("clusteredBar", 100, 80);
    wrapped["title"]["visible"] = true;
    wrapped["title"]["text"] = "North America";
    for (const char* side : {"left", "bottom"}) wrapped["axes"][side]["labels"]["fontSize"] = 6;
    struct Case {
        const char* name;
        Json doc;
    };
    const Case cases[] = {
        {"a subtitle over lines 100 x 80", line},
        {"a subtitle over columns 60 x 60", columns},
        {"a title wrapped over columns 100 x 80", wrapped},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Result<ChartDrawing> drawing = build(c.doc);
        ASSERT_TRUE(drawing) << drawing.error().message;
        const std::string svg = drawing_to_svg(*drawing);
        std::size_t blocks = 0;
        for (const DrawElement& e : drawing->elements) {
            if (!e.visible || !e.text || (e.id != "title" && e.id != "subtitle" && e.id != "footnote")) continue;
            ++blocks;
            // The lines as the SVG sets them, measured as it measures them.
            const std::vector<std::string> lines = svg_lines(svg, e.id);
            ASSERT_FALSE(lines.empty()) << e.id;
            const double size_px = e.text->font_size.value_or(12) * 4 / 3;
            double widest = 0;
            for (const std::string& l : lines)
                widest = std::max(widest, text::estimate_text_width(l, size_px, "Arial") * 0.75);
            EXPECT_LE(widest, e.width + 1e-6) << e.id << " " << e.text->text;
            // The lines as they are set, centred on the box a line step of
            // 1.2 sizes apart, each an ascent over and a descent under its
            // baseline; half a point less on each side (a 12 pt label reaches
            // 8.5 px above its tick, where 8 are kept for it).
            const double size = e.text->font_size.value_or(12), step = 1.2 * size;
            const double n = static_cast<double>(lines.size());
            const double first = e.y + e.height / 2 - step * (n - 1) / 2 + (0.9053 - 0.2119) / 2 * size;
            DrawElement text = e;
            text.x += 0.5;
            text.width = widest - 1;
            text.y = first - 0.9053 * size + 0.5;
            text.height = step * (n - 1) + (0.9053 + 0.2119) * size - 1;
            for (const DrawElement& other : drawing->elements) {
                const std::string_view id = other.id;
                if (!other.visible || !(id.starts_with("axisLabel-") || id.starts_with("dataLabel-") ||
                                        id.starts_with("totalLabel-")))
                    continue;
                EXPECT_FALSE(boxes_meet(text, other)) << e.id << " " << e.text->text << " and " << other.id;
            }
        }
        EXPECT_EQ(blocks, 1u);
    }
}

// Texts at the canvas edges of a small canvas: the total beside the last of
// three bars on their side under a title and a subtitle hangs half a line
// past the plot, where the band keeps a pixel, and moves in to end on the
// canvas; a Mekko's one column named wider than the room about its centre
// gets the name shortened with "..." to that room, on the canvas.
TEST(AwkwardDataBuild, TextsAtTheCanvasEdgesKeepToIt) {
    Json bars = *default_document_for_type("stackedBar100");
    bars["canvas"]["width"] = 100;
    bars["canvas"]["height"] = 80;
    bars["orientation"] = "horizontal";
    bars["title"]["visible"] = true;
    bars["subtitle"]["visible"] = true;
    for (const char* side : {"left", "bottom"}) bars["axes"][side]["labels"]["fontSize"] = 1;
    bars["seriesData"] = Json::parse(R"([["", "Q1", "Q2", "Q3"], ["Series 1", 10, 20, 15]])");
    Json mekko = *default_document_for_type("mekko");
    mekko["canvas"]["width"] = 100;
    mekko["canvas"]["height"] = 80;
    mekko["seriesData"] = Json::parse(R"([["", "North America"], ["Series 1", 0]])");

    const Result<ChartDrawing> with_totals = build(bars);
    ASSERT_TRUE(with_totals) << with_totals.error().message;
    EXPECT_EQ(off_canvas(*with_totals, "totalLabel-", true), std::vector<std::string>{});
    const DrawElement* last = element(*with_totals, "totalLabel-2");
    ASSERT_TRUE(last && last->text);
    EXPECT_TRUE(last->visible);
    EXPECT_EQ(last->text->text, "15");

    const Result<ChartDrawing> named = build(mekko);
    ASSERT_TRUE(named) << named.error().message;
    EXPECT_EQ(off_canvas(*named, "axisLabel-bottom-", true), std::vector<std::string>{});
    const DrawElement* name = element(*named, "axisLabel-bottom-0");
    ASSERT_TRUE(name && name->text);
    EXPECT_TRUE(name->visible);
    EXPECT_TRUE(name->text->text.starts_with("North") && name->text->text.ends_with("...")) << name->text->text;
}

// A legend on a canvas too small for it and the axis labels beside it: the
// bands are fitted into the canvas, and the entries keep to the room left
// to the legend's part, cut with "…" across a side legend's room or left
// out where an entry has none (beside axis labels that fill the band, below
// a top legend's part, up into the subtitle above a legend at the left); a
// bottom legend starts as far down as its part was shortened, not up over
// the names. None stands on an axis label, a title or a total (a total
// crowded up into the legend goes out unshown), or past the canvas.
TEST(AwkwardDataBuild, LegendEntriesOnATinyCanvasKeepToTheirRoom) {
    const auto tiny = [](const char* position, double width, double height) {
        Json doc = *default_document_for_type("clusteredBar");
        doc["canvas"]["width"] = width;
        doc["canvas"]["height"] = height;
        doc["legend"]["visible"] = true;
        doc["legend"]["position"] = position;
        Json rows = Json::array({Json::array({"", "A", "B", "C"})});
        for (int s = 0; s < 4; ++s) rows.push_back(Json::array({"Series " + std::to_string(s), 5 + s, 10 - s, 3 + 2 * s}));
        doc["seriesData"] = rows;
        return doc;
    };
    Json top = tiny("top", 100, 120);
    top["legend"]["orientation"] = "horizontal";
    Json under_subtitle = tiny("leftBottom", 320, 120);
    under_subtitle["subtitle"]["visible"] = true;
    under_subtitle["subtitle"]["text"] = "North America";
    under_subtitle["seriesData"][1][0] = "Line one line two line three";
    // Totals of clustered bars crowded on each other: the one the
    // placement lifts clear of its neighbours would rise into the legend.
    Json over_totals = tiny("top", 100, 80);
    over_totals["annotations"]["totals"]["visible"] = true;
    over_totals["seriesData"] = Json::array({Json::array({"", "C0", "C1", "C2", "C3", "C4"})});
    for (int s = 0; s < 2; ++s)
        over_totals["seriesData"].push_back(Json::array({"Series " + std::to_string(s), 5 + s, 6 + s, 7 + s, 8 + s, 9 + s}));
    struct Case {
        const char* name;
        Json doc;
        bool cut;   // entries shortened with "…"
        bool none;  // no room for any entry
    };
    const Case cases[] = {
        {"at the left", tiny("left", 100, 80), true, false},
        {"at the right", tiny("right", 100, 80), true, false},
        {"at the left of a canvas its axis labels fill", tiny("left", 60, 60), false, true},
        {"at the top, in rows", top, false, false},
        {"at the left, under a subtitle", under_subtitle, false, false},
        {"at the bottom, under the names", tiny("bottom", 100, 80), false, false},
        {"at the top, over totals crowded upwards", over_totals, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Result<ChartDrawing> drawing = build(c.doc);
        ASSERT_TRUE(drawing) << drawing.error().message;
        const std::vector<const DrawElement*> entries = shown(*drawing, ElementKind::LegendItem, "legendText-");
        EXPECT_EQ(entries.empty(), c.none);
        EXPECT_EQ(off_canvas(*drawing, "legendText-", true), std::vector<std::string>{});
        bool cut = false;
        for (const DrawElement* entry : entries) {
            cut = cut || entry->text->text.find("…") != std::string::npos;
            for (const DrawElement& other : drawing->elements)
                if (other.kind != ElementKind::LegendItem && other.visible && other.text && !other.text->text.empty()) {
                    EXPECT_FALSE(boxes_meet(*entry, other)) << entry->id << " " << other.id;
                }
        }
        EXPECT_EQ(cut, c.cut);
    }
}

// A wide first name under the plot reaches left past it, over the value
// axis labels beside the plot, but not over a legend at the left whose
// column comes down beside the names (taller than the plot on a short
// canvas): the plot moves right until the name clears the legend. A name
// cut to the one line a short canvas holds under the plot ends with "..."
// at its room's edge, wider than the lines it would wrap into, and takes
// the room it is drawn with.
TEST(AwkwardDataBuild, NamesUnderThePlotKeepOffALegendBesideThem) {
    const auto beside_legend = [](const char* type, const char* position, double width, Json names,
                                  const Json& series) {
        Json doc = *default_document_for_type(type);
        doc["canvas"] = {{"width", width}, {"height", 120}};
        doc["legend"]["visible"] = true;
        doc["legend"]["position"] = position;
        Json rows = Json::array({std::move(names)});
        for (const Json& name : series) {
            Json row = Json::array({name});
            for (std::size_t i = 1; i < rows[0].size(); ++i) row.push_back(5);
            rows.push_back(row);
        }
        doc["seriesData"] = rows;
        return doc;
    };
    const Json five = Json::array({"Series 0", "Series 1", "Series 2", "Series 3", "Series 4"});
    const Json area_names = Json::array({"", std::string(90, 'x'), "Q1"});
    Json cut = beside_legend("stackedBar", "left", 1600,
                             Json::array({"", "Northwestern Southeastern Territories", "C1", "C2", "C3", "C4", "C5"}),
                             Json::array({"Series 0", "Series 1", "Series 2", std::string(60, 'x'), "Series 4", "Series 5"}));
    cut["axes"]["bottom"]["labels"]["fontSize"] = 40;
    struct Case {
        const char* name;
        Json doc;
    };
    const Case cases[] = {
        {"an area's first name beside a legend at the left", beside_legend("stackedArea", "left", 320, area_names, five)},
        {"an area's first name beside a legend at the top left", beside_legend("stackedArea", "leftTop", 320, area_names, five)},
        {"a name cut to one line beside a legend at the left", cut},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Result<ChartDrawing> drawing = build(c.doc);
        ASSERT_TRUE(drawing) << drawing.error().message;
        // Each name is cut to the lines the short canvas holds under the plot.
        const DrawElement* name = element(*drawing, "axisLabel-bottom-0");
        ASSERT_TRUE(name && name->visible && name->text);
        EXPECT_TRUE(name->text->text.ends_with("...")) << name->text->text;
        EXPECT_EQ(off_canvas(*drawing, "axisLabel-bottom-0", true), std::vector<std::string>{});
        const std::vector<const DrawElement*> entries = shown(*drawing, ElementKind::LegendItem, "legendText-");
        EXPECT_EQ(entries.size(), c.doc["seriesData"].size() - 1);
        for (const DrawElement* entry : entries) EXPECT_FALSE(boxes_meet(*name, *entry)) << entry->id;
    }
}

// A bar-Mekko on its side names its bars left of the plot, though its left
// axis (its value axis upright) is hidden by default; the plot leaves them
// room. Disabling the axis or switching its labels off still drops them.
TEST(AwkwardDataBuild, ABarMekkoOnItsSideNamesItsBars) {
    Json doc = *default_document_for_type("barMekko");
    doc["orientation"] = "horizontal";
    ASSERT_NE(doc["axes"]["left"]["visible"], true);
    const Result<ChartDrawing> drawing = build(doc);
    ASSERT_TRUE(drawing) << drawing.error().message;
    const DrawElement* plot = element(*drawing, "plotArea");
    ASSERT_TRUE(plot);
    const std::vector<std::string> expected{"Segment A", "Segment B", "Segment C", "Segment D", "Segment E"};
    std::vector<std::string> names;
    for (const DrawElement* name : shown(*drawing, ElementKind::AxisLabel, "axisLabel-left-")) {
        names.push_back(name->text ? name->text->text : "");
        EXPECT_GE(name->x, 0) << name->id;
        EXPECT_LE(name->x + name->width, plot->x) << name->id;
    }
    EXPECT_EQ(names, expected);

    for (const char* off : {"enabled", "labels.visible"}) {
        SCOPED_TRACE(off);
        Json hidden = doc;
        if (std::string_view(off) == "enabled") hidden["axes"]["left"]["enabled"] = false;
        else hidden["axes"]["left"]["labels"]["visible"] = false;
        const Result<ChartDrawing> without = build(hidden);
        ASSERT_TRUE(without) << without.error().message;
        EXPECT_TRUE(shown(*without, ElementKind::AxisLabel, "axisLabel-left-").empty());
    }
}

// A line or area chart centres its first category name on the plot's
// corner, under the lowest value label: that label ("0", or the lowest of
// an all-negative scale) slides up off the name and stays shown; no value
// label meets a name.
TEST(AwkwardDataBuild, ValueLabelsKeepOffTheCategoryNamesAtThePlotCorners) {
    struct Case {
        const char* type;
        double factor;  // applied to every value
        const char* lowest;  // the id of the lowest value label, which stays shown
    };
    const Case cases[] = {{"line", 1, "axisLabel-left-0"},
                          {"stackedArea", 1, "axisLabel-left-0"},
                          {"stackedArea100", 1, "axisLabel-left-0"},
                          {"line", -1, "axisLabel-left-0"},
                          {"stackedArea", 1000, "axisLabel-left-0"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " x " + std::to_string(c.factor));
        const Json doc = scaled_values(*default_document_for_type(c.type), c.factor);
        const Result<ChartDrawing> drawing = build(doc);
        ASSERT_TRUE(drawing) << drawing.error().message;
        const DrawElement* lowest = element(*drawing, c.lowest);
        ASSERT_TRUE(lowest);
        EXPECT_TRUE(lowest->visible);
        const std::vector<const DrawElement*> names = shown(*drawing, ElementKind::AxisLabel, "axisLabel-bottom-");
        ASSERT_FALSE(names.empty());
        for (const char* side : {"axisLabel-left-", "axisLabel-right-"})
            for (const DrawElement* value : shown(*drawing, ElementKind::AxisLabel, side))
                for (const DrawElement* name : names) EXPECT_FALSE(boxes_meet(*value, *name)) << value->id << " " << name->id;
    }
}

// On a chart on its side whose bars end below 0 the totals stand left of
// the bar ends, in the room the plot keeps for them; the category names
// stand further out, left of that room, not over the totals.
TEST(AwkwardDataBuild, TotalsLeftOfBarsOnTheirSideKeepOffTheNames) {
    for (const char* type : {"stackedBar", "waterfall", "stackedBar100"}) {
        SCOPED_TRACE(type);
        Json doc = scaled_values(*default_document_for_type(type), -1);
        doc["orientation"] = "horizontal";
        doc["annotations"]["totals"]["visible"] = true;
        const Result<ChartDrawing> drawing = build(doc);
        ASSERT_TRUE(drawing) << drawing.error().message;
        const std::vector<const DrawElement*> totals = shown(*drawing, ElementKind::TotalLabel, "totalLabel-");
        const std::vector<const DrawElement*> names = shown(*drawing, ElementKind::AxisLabel, "axisLabel-left-");
        ASSERT_FALSE(totals.empty());
        ASSERT_FALSE(names.empty());
        for (const DrawElement* total : totals)
            for (const DrawElement* name : names) EXPECT_FALSE(boxes_meet(*total, *name)) << total->id << " " << name->id;
    }
}

// Totals on a chart on its side whose room beside the plot settles within
// the padding passes, and no more than the canvas leaves: the totals of
// stacks a quarter of the plot in from its ends (their room, measured
// against the plot alone, crept towards the labels a few pixels a pass), and
// the bar values of a narrow canvas whose two labels are wider than the
// length beside the names (the room asked for a plot below 0, hundreds of
// thousands of pixels, squeezed the plot to its least width). A legend name
// in three lines beside those stacks made the tick step take turns with the
// totals' room, pass after pass, to the passes' limit: the plot built over
// the narrower step cannot hold it, and that step stays out for the rest of
// the layout, which settles on the wider one. The totals that are shown
// stand on the canvas, off each other, off the names and off the legend's
// entries.
TEST(AwkwardDataBuild, TotalsBesideBarsOnTheirSideTakeRoomThatSettles) {
    const struct {
        const char* type;
        Json options;
    } cases[] = {
        {"stackedBar", Json::parse(R"j({"seriesData": [["", "C1", "Ünïcode ✓ 日本語"],
            ["Line one line two line three", 370000000000, -999000000000000], ["S2", 999000000000000, -1000000000000]]})j")},
        {"stackedBar", Json::parse(R"j({"seriesData": [["", "C1", "Ünïcode ✓ 日本語"],
            ["Line one\nline two\nline three", 370000000000, -999000000000000],
            ["S2", 999000000000000, -1000000000000]]})j")},
        {"clusteredBar", Json::parse(R"j({"canvas": {"width": 320},
            "axes": {"bottom": {"labels": {"fontSize": 40}}, "left": {"labels": {"fontSize": 18}}},
            "seriesData": [["", "C1", "C2"], ["Ünïcode ✓ 日本語", 999000000000000, -999000000000000]]})j")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        Json options = c.options;
        options["orientation"] = "horizontal";
        options["annotations"]["totals"]["visible"] = true;
        const Result<ChartDrawing> drawing = build_default(c.type, options);
        ASSERT_TRUE(drawing) << drawing.error().message;
        EXPECT_EQ(drawing->padding_settled, std::optional<bool>(true));
        EXPECT_EQ(off_canvas(*drawing, "totalLabel-", true), std::vector<std::string>{});
        EXPECT_EQ(overlapping(*drawing, "totalLabel-"), std::vector<std::string>{});
        std::vector<const DrawElement*> kept_off = shown(*drawing, ElementKind::AxisLabel, "axisLabel-left-");
        for (const DrawElement* entry : shown(*drawing, ElementKind::LegendItem, "legend")) kept_off.push_back(entry);
        for (const DrawElement* total : shown(*drawing, ElementKind::TotalLabel, "totalLabel-"))
            for (const DrawElement* other : kept_off)
                EXPECT_FALSE(boxes_meet(*total, *other)) << total->id << " " << other->id;
    }
}

// A document of one series over `count` categories named stem + index.
Json named_categories(const char* type, std::size_t count, const std::string& stem) {
    Json doc = *default_document_for_type(type);
    Json header = Json::array({""});
    Json values = Json::array({"S1"});
    Json widths = Json::array({"Width"});
    for (std::size_t i = 0; i < count; ++i) {
        header.push_back(stem + std::to_string(i));
        values.push_back(static_cast<double>(1 + i % 7));
        widths.push_back(static_cast<double>(1 + i % 3));
    }
    doc["seriesData"] = std::string_view(type) == "barMekko" ? Json::array({header, widths, values})
                                                             : Json::array({header, values});
    return doc;
}

// Sixty names along an axis that holds a handful: a name that would stand
// on one already shown goes out unshown, so none of the shown names meet and
// the first is among them. Names turned to a slant only look crowded by
// their bounding boxes: all of them stay shown.
TEST(AwkwardDataBuild, CrowdedCategoryNamesDoNotStandOnEachOther) {
    struct Case {
        const char* name;
        Json doc;
        bool all_shown;
    };
    const auto horizontal = [](Json doc) {
        doc["orientation"] = "horizontal";
        return doc;
    };
    Json slanted = named_categories("clusteredBar", 16, "Region number ");
    slanted["axes"]["bottom"]["labels"]["fitMechanism"] = "rotation";
    const Case cases[] = {
        {"bars on their side", horizontal(named_categories("clusteredBar", 60, "C")), false},
        {"a line on its side", horizontal(named_categories("line", 60, "C")), false},
        {"Mekko columns", named_categories("mekko", 60, "C"), false},
        {"sorted bar-Mekko columns", named_categories("barMekko", 60, "C"), false},
        {"combo columns", named_categories("combo", 60, "C"), false},
        {"slanted names", slanted, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Result<ChartDrawing> drawing = build(c.doc);
        ASSERT_TRUE(drawing) << drawing.error().message;
        const bool sideways = c.doc["orientation"] == "horizontal";
        const std::string prefix = sideways ? "axisLabel-left-" : "axisLabel-bottom-";
        const std::vector<const DrawElement*> names = shown(*drawing, ElementKind::AxisLabel, prefix);
        const DrawElement* first = element(*drawing, prefix + "0");
        ASSERT_TRUE(first);
        EXPECT_TRUE(first->visible);
        if (c.all_shown) {
            for (const DrawElement& e : drawing->elements)
                if (e.kind == ElementKind::AxisLabel && std::string_view(e.id).starts_with(prefix)) {
                    EXPECT_TRUE(e.visible) << e.id;
                }
            continue;
        }
        EXPECT_GT(names.size(), 3u);
        for (std::size_t i = 0; i < names.size(); ++i)
            for (std::size_t j = i + 1; j < names.size(); ++j)
                EXPECT_FALSE(boxes_meet(*names[i], *names[j])) << names[i]->id << " " << names[j]->id;
    }
}

// Sixty wrapped names along an axis that holds a few dozen: those shown wrap
// in the slots their unshown neighbours leave them, not in their own
// one-slot width (a letter a line: "C" over "a" over "t"), and still stand
// clear of each other. Mekko columns of unlike widths show neighbours side
// by side, each in its own column.
TEST(AwkwardDataBuild, WrappedNamesBesideUnshownOnesTakeTheirRoom) {
    const auto one_letter = [](std::string_view line) {
        return line.size() == 1 && std::isalpha(static_cast<unsigned char>(line[0]));
    };
    struct Case {
        const char* type;
        bool evenly_spread;  // every shown name has unshown neighbours
    };
    for (const Case& c : {Case{"clusteredBar", true}, Case{"line", true}, Case{"mekko", false}}) {
        SCOPED_TRACE(c.type);
        Json doc = named_categories(c.type, 60, "Category ");
        doc["axes"]["bottom"]["labels"]["fitMechanism"] = "wrap";
        const Result<ChartDrawing> drawing = build(doc);
        ASSERT_TRUE(drawing) << drawing.error().message;
        const std::vector<const DrawElement*> names = shown(*drawing, ElementKind::AxisLabel, "axisLabel-bottom-");
        ASSERT_GT(names.size(), 3u);
        ASSERT_LT(names.size(), 60u);
        for (const DrawElement* name : names) {
            ASSERT_TRUE(name->text);
            if (!c.evenly_spread) continue;
            std::string_view rest = name->text->text;
            for (bool more = true; more;) {
                const std::size_t end = rest.find('\n');
                EXPECT_FALSE(one_letter(rest.substr(0, end))) << name->id << ": " << name->text->text;
                more = end != std::string_view::npos;
                if (more) rest.remove_prefix(end + 1);
            }
        }
        for (std::size_t i = 0; i < names.size(); ++i)
            for (std::size_t j = i + 1; j < names.size(); ++j)
                EXPECT_FALSE(boxes_meet(*names[i], *names[j])) << names[i]->id << " " << names[j]->id;
    }
}

// Names whose words are wider than their own slots, with every slot taken:
// a word is never cut into pieces ("Nor" over "th"); a name that would
// need its neighbour's room takes it and the neighbour goes out, so the
// names shown keep their words whole and stand apart.
TEST(AwkwardDataBuild, WrappedNamesKeepTheirWordsWhole) {
    struct Case {
        const char* type;
        std::size_t count;
        double canvas_width;
    };
    for (const Case& c : {Case{"clusteredBar", 8, 400}, Case{"clusteredBar", 12, 400}, Case{"line", 8, 300}}) {
        SCOPED_TRACE(std::string(c.type) + " of " + std::to_string(c.count));
        Json doc = named_categories(c.type, c.count, "North region ");
        doc["canvas"]["width"] = c.canvas_width;
        doc["axes"]["bottom"]["labels"]["fitMechanism"] = "wrap";
        const Result<ChartDrawing> drawing = build(doc);
        ASSERT_TRUE(drawing) << drawing.error().message;
        const std::vector<const DrawElement*> names = shown(*drawing, ElementKind::AxisLabel, "axisLabel-bottom-");
        ASSERT_GT(names.size(), 1u);
        EXPECT_EQ(names.front()->id, "axisLabel-bottom-0");
        for (const DrawElement* name : names) {
            ASSERT_TRUE(name->text);
            std::string text = name->text->text;
            std::replace(text.begin(), text.end(), '\n', ' ');
            EXPECT_TRUE(text.starts_with("North region ")) << name->id << ": " << name->text->text;
        }
        for (std::size_t i = 0; i < names.size(); ++i)
            for (std::size_t j = i + 1; j < names.size(); ++j)
                EXPECT_FALSE(boxes_meet(*names[i], *names[j])) << names[i]->id << " " << names[j]->id;
    }
}

// The shown category names of a drawing with their boxes and turns, and the
// plot, for comparing two drawings of one chart.
struct ShownNames {
    std::vector<std::string> ids;
    std::vector<std::vector<double>> boxes;  // x, y, width, height, turn (0 when flat)
    std::vector<double> plot;
};

ShownNames shown_names(const ChartDrawing& drawing, std::string_view prefix) {
    ShownNames out;
    for (const DrawElement* name : shown(drawing, ElementKind::AxisLabel, prefix)) {
        out.ids.push_back(name->id);
        const double turn = name->text && name->text->rotation ? *name->text->rotation : 0;
        out.boxes.push_back({name->x, name->y, name->width, name->height, turn});
    }
    if (const DrawElement* plot = element(drawing, "plotArea"))
        out.plot = {plot->x, plot->y, plot->width, plot->height};
    return out;
}

// A very long name among those too many for their axis goes out unshown
// and counts for nothing: the plot (so the band of names beside or under
// it), the fit (flat, every shown name at the same height) and the names
// shown are those of the same chart with a short name in its place. A long
// name that shows still has the others turn and the band make room.
TEST(AwkwardDataBuild, ANameCrowdedOutTakesNoRoomNorShapesTheOthers) {
    const std::string long_name = "A very long category name that nobody can read here";
    const auto renamed = [](Json doc, const std::string& name) {
        doc["seriesData"][0][2] = name;  // category 1
        return doc;
    };
    const auto horizontal = [](Json doc) {
        doc["orientation"] = "horizontal";
        return doc;
    };
    const auto slanting = [](Json doc) {
        doc["axes"]["bottom"]["labels"]["fitMechanism"] = "rotation";
        return doc;
    };
    struct Case {
        const char* name;
        Json doc;
    };
    const Case cases[] = {
        {"names that would slant to fit", slanting(named_categories("clusteredBar", 40, "C"))},
        {"names left of bars on their side", horizontal(named_categories("clusteredBar", 60, "C"))},
        {"Mekko columns", named_categories("mekko", 60, "C")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string prefix = c.doc["orientation"] == "horizontal" ? "axisLabel-left-" : "axisLabel-bottom-";
        const Result<ChartDrawing> with = build(renamed(c.doc, long_name));
        const Result<ChartDrawing> without = build(c.doc);
        ASSERT_TRUE(with) << with.error().message;
        ASSERT_TRUE(without) << without.error().message;
        const DrawElement* long_one = element(*with, prefix + "1");
        ASSERT_TRUE(long_one);
        EXPECT_FALSE(long_one->visible);
        const ShownNames names = shown_names(*with, prefix);
        const ShownNames short_names = shown_names(*without, prefix);
        EXPECT_EQ(names.plot, short_names.plot);
        EXPECT_EQ(names.ids, short_names.ids);
        EXPECT_EQ(names.boxes, short_names.boxes);
        ASSERT_GT(names.ids.size(), 3u);
        ASSERT_EQ(names.plot.size(), 4u);
        for (const std::vector<double>& box : names.boxes) {
            EXPECT_EQ(box[4], 0);
            if (prefix == "axisLabel-bottom-") {
                EXPECT_EQ(box[1], names.boxes.front()[1]);
            }
        }
    }

    // Four names have room to show: the long one among them turns them all
    // and the band under the plot grows for it.
    const Json few = slanting(named_categories("clusteredBar", 4, "Region "));
    const Result<ChartDrawing> with = build(renamed(few, long_name));
    const Result<ChartDrawing> without = build(few);
    ASSERT_TRUE(with) << with.error().message;
    ASSERT_TRUE(without) << without.error().message;
    const ShownNames turned = shown_names(*with, "axisLabel-bottom-");
    const ShownNames flat = shown_names(*without, "axisLabel-bottom-");
    ASSERT_EQ(turned.ids.size(), 4u);
    ASSERT_EQ(flat.ids.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_LT(turned.boxes[i][4], 0) << turned.ids[i];
        EXPECT_EQ(flat.boxes[i][4], 0) << flat.ids[i];
    }
    ASSERT_EQ(turned.plot.size(), 4u);
    ASSERT_EQ(flat.plot.size(), 4u);
    EXPECT_LT(turned.plot[3], flat.plot[3]);
}

// Clustered totals of 1e15 and more are wider than their bars: one the
// placement leaves at home over the first bar would reach past the plot's
// left end onto the value axis labels; it slides back over the plot
// instead, where it runs into nothing more.
TEST(AwkwardDataBuild, WideClusteredTotalsStayOverThePlot) {
    const Json doc = scaled_values(*default_document_for_type("clusteredBar"), 1e15);
    const Result<ChartDrawing> drawing = build(doc);
    ASSERT_TRUE(drawing) << drawing.error().message;
    const DrawElement* plot = element(*drawing, "plotArea");
    ASSERT_TRUE(plot);
    const std::vector<const DrawElement*> totals = shown(*drawing, ElementKind::TotalLabel, "totalLabel-");
    ASSERT_FALSE(totals.empty());
    const std::vector<const DrawElement*> values = shown(*drawing, ElementKind::AxisLabel, "axisLabel-left-");
    for (const DrawElement* total : totals) {
        EXPECT_GE(total->x, plot->x - 1e-9) << total->id;
        EXPECT_LE(total->x + total->width, plot->x + plot->width + 1e-9) << total->id;
        for (const DrawElement* value : values) EXPECT_FALSE(boxes_meet(*total, *value)) << total->id << " " << value->id;
    }
}

// Data labels of a stacked area on a narrow canvas, crowded at its first
// and last categories (their bands centred on the plot's edges): one the
// placement left past the plot came back only when that ran into nothing
// more, and stood on the value axis labels or past the plot's end. Each
// label no wider than the plot stays over it, off the axis labels and the
// legend.
TEST(AwkwardDataBuild, AreaDataLabelsStayOverThePlot) {
    struct Case {
        const char* name;
        double width;
        int decimals;
    };
    const Case cases[] = {{"150 px, three decimals", 150, 3}, {"200 px, ten decimals", 200, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Json options = {{"canvas", {{"width", c.width}}},
                        {"seriesData", Json::parse(R"([["", "Q1", "Q2", "Q3"], ["S1", 10, 20, 15], ["S2", 15, 10, 25]])")},
                        {"annotations", {{"dataLabels", {{"visible", true}}}}}};
        options["annotations"]["dataLabels"]["numberFormat"]["customFormat"]["decimalPlaces"] = c.decimals;
        const Result<ChartDrawing> drawing = build_default("stackedArea", options);
        ASSERT_TRUE(drawing) << drawing.error().message;
        const DrawElement* plot = element(*drawing, "plotArea");
        ASSERT_TRUE(plot);
        const std::vector<const DrawElement*> labels = shown(*drawing, ElementKind::DataLabel, "dataLabel-");
        ASSERT_FALSE(labels.empty());
        std::vector<const DrawElement*> others = shown(*drawing, ElementKind::AxisLabel, "axisLabel-left-");
        for (const DrawElement& e : drawing->elements)
            if (e.visible && e.id.starts_with("legendText-")) others.push_back(&e);
        for (const DrawElement* label : labels) {
            ASSERT_LE(label->width, plot->width) << label->id;
            EXPECT_GE(label->x, plot->x - 1e-9) << label->id;
            EXPECT_LE(label->x + label->width, plot->x + plot->width + 1e-9) << label->id;
            for (const DrawElement* other : others) EXPECT_FALSE(boxes_meet(*label, *other)) << label->id << " " << other->id;
        }
    }
}

// Data labels wider than a plot squeezed beside the legend at its left (the
// default place), which the placement leaves past the plot: they stood on
// the legend's entries, drawn over them. The legend's box is an obstacle of
// every label group and a label left on it goes out unshown, so no shown
// label meets an entry, and those with room stay shown (the stacked area's
// one label clear of the legend stood on the value axis labels: it goes out
// unshown too).
TEST(AwkwardDataBuild, DataLabelsKeepOffTheLegend) {
    struct Case {
        const char* name;
        const char* type;
        Json options;
        bool some_shown;  // some labels have room clear of the legend and the axis labels
    };
    // Six series of long names beside a combo on its side, its plot at its
    // least width.
    Json combo = Json::parse(R"({"canvas": {"width": 150, "height": 240}, "orientation": "horizontal",
                                 "title": {"visible": true}})");
    Json rows = Json::array({Json::array({""})});
    for (int i = 0; i < 8; ++i) rows[0].push_back("C" + std::to_string(i));
    const char* names[] = {"Ünïcode ✓ 日本語", "a b c d e f g h i j k l m n o p", "C2", "Sales 2026 (EUR m)", "C4", "C5"};
    for (int j = 0; j < 6; ++j) {
        Json row = Json::array({names[j]});
        for (int i = 0; i < 8; ++i) row.push_back((i + j) % 2 == 1 ? 3e-7 : 1.23e-4);
        rows.push_back(row);
    }
    combo["seriesData"] = rows;
    const Case cases[] = {
        {"a stacked area 150 x 120 px", "stackedArea",
         Json::parse(R"({"canvas": {"width": 150, "height": 120},
                         "seriesData": [["", "Q1", "Q2"], ["S1", 2e12, -2e12], ["S2", 1, 2]]})"),
         false},
        {"a titled combo on its side, 150 x 240 px", "combo", combo, true},
        {"a Mekko of long value texts", "mekko",
         Json::parse(R"j({"canvas": {"width": 320, "height": 400},
             "seriesData": [["", "Q1", "Q2"], ["Sales 2026 (EUR m)", 370e9, 1e12], ["S2", 1e12, 2e12]],
             "annotations": {"dataLabels": {"numberFormat": {"mode": "custom", "customFormat":
                 {"decimalPlaces": 3, "prefix": "$", "postfix": " units sold", "scaleDown": 3}}}}})j"),
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Result<ChartDrawing> drawing = build_default_with_data_labels(c.type, c.options);
        ASSERT_TRUE(drawing) << drawing.error().message;
        const std::vector<const DrawElement*> labels = shown(*drawing, ElementKind::DataLabel, "dataLabel-");
        if (c.some_shown) {
            EXPECT_FALSE(labels.empty());
        }
        std::vector<const DrawElement*> entries;
        for (const DrawElement& e : drawing->elements)
            if (e.visible && e.id.starts_with("legend") && e.id != "legend") entries.push_back(&e);
        ASSERT_FALSE(entries.empty());
        for (const DrawElement* label : labels)
            for (const DrawElement* entry : entries) EXPECT_FALSE(boxes_meet(*label, *entry)) << label->id << " " << entry->id;
    }
}

// Totals the placement moves (all of an area chart's, a clustered chart's)
// over sixty categories, or of 1e15 and more over four: a total placed onto
// one placed before it goes out unshown, as a fixed total does, so the
// shown ones never meet; the first stays shown.
TEST(AwkwardDataBuild, PlacedTotalsDoNotStandOnEachOther) {
    struct Case {
        const char* name;
        Json doc;
    };
    // A line and two bar series over sixty categories, on its side.
    Json sideways_combo = named_categories("combo", 60, "C");
    Json& rows = sideways_combo["seriesData"];
    rows.erase(1);
    for (int j = 0; j < 3; ++j) {
        Json row = Json::array({"S" + std::to_string(j)});
        for (int i = 0; i < 60; ++i) row.push_back(1 + (i * 7 + j * 3) % 17);
        rows.push_back(row);
    }
    sideways_combo["orientation"] = "horizontal";
    Json area = named_categories("stackedArea100", 60, "C");
    area["seriesData"].push_back(area["seriesData"][1]);
    area["seriesData"][2][0] = "S2";
    const Case cases[] = {
        {"a 100 % area over sixty categories", area},
        {"a wide-valued 100 % area", scaled_values(*default_document_for_type("stackedArea100"), 1e15)},
        {"a combo on its side over sixty categories", sideways_combo},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Json doc = c.doc;
        doc["annotations"]["totals"]["visible"] = true;
        const Result<ChartDrawing> drawing = build(doc);
        ASSERT_TRUE(drawing) << drawing.error().message;
        const std::vector<const DrawElement*> totals = shown(*drawing, ElementKind::TotalLabel, "totalLabel-");
        ASSERT_FALSE(totals.empty());
        const std::string& first = totals.front()->id;
        EXPECT_TRUE(first == "totalLabel-0" || first.starts_with("totalLabel-0-")) << first;
        for (std::size_t i = 0; i < totals.size(); ++i)
            for (std::size_t j = i + 1; j < totals.size(); ++j)
                EXPECT_FALSE(boxes_meet(*totals[i], *totals[j])) << totals[i]->id << " " << totals[j]->id;
    }
}

// Data labels with less room than they need: a 100 % area of three series
// over thirty categories on a plot 60 px tall (its labels may move 8 px up
// or down), a combo's bar and line labels over thirty categories, sixty
// named points of a scatter chart. The placement left them piled on each
// other; a label left on one shown before it goes out unshown, so the shown
// ones stand apart (boxes meeting by half a pixel, 0.375 pt, only touch),
// the first stays shown and some others do too.
TEST(AwkwardDataBuild, CrowdedDataLabelsDoNotStandOnEachOther) {
    struct Case {
        const char* name;
        const char* type;
        Json options;
        const char* first;  // the first label, always shown
    };
    const auto categories = [](int series) {
        Json rows = Json::array({Json::array({""})});
        for (int i = 0; i < 30; ++i) rows[0].push_back("C" + std::to_string(i));
        for (int s = 0; s < series; ++s) {
            Json row = Json::array({"S" + std::to_string(s)});
            for (int i = 0; i < 30; ++i) row.push_back((i * 7 + s * 13) % 50 + 1);
            rows.push_back(row);
        }
        return rows;
    };
    Json points = Json::parse(R"([["", "Metric X", "Metric Y", "Size", "Group"]])");
    for (int i = 0; i < 60; ++i) points.push_back({"Point " + std::to_string(i), (i * 37) % 100, (i * 53) % 100, 1, "G"});
    const Case cases[] = {
        {"a 100 % area on a short plot", "stackedArea100",
         {{"canvas", {{"width", 320}, {"height", 120}}}, {"seriesData", categories(3)}}, "dataLabel-0-0"},
        {"a combo's bars and line", "combo", {{"canvas", {{"width", 320}, {"height", 240}}}, {"seriesData", categories(3)}},
         "dataLabel-0-1"},
        {"a scatter chart's named points", "scatter", {{"canvas", {{"width", 320}, {"height", 240}}}, {"seriesData", points}},
         "dataLabel-0-0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Result<ChartDrawing> drawing = build_default_with_data_labels(c.type, c.options);
        ASSERT_TRUE(drawing) << drawing.error().message;
        const std::vector<const DrawElement*> labels = shown(*drawing, ElementKind::DataLabel, "dataLabel-");
        ASSERT_GT(labels.size(), 1u);
        EXPECT_TRUE(std::ranges::any_of(labels, [&c](const DrawElement* e) { return e->id == c.first; }));
        constexpr double kTouch = 0.375;
        std::vector<std::string> piled;
        for (std::size_t i = 0; i < labels.size(); ++i)
            for (std::size_t j = i + 1; j < labels.size(); ++j) {
                const Box a = extent(*labels[i]), b = extent(*labels[j]);
                if (std::min(a.x1, b.x1) - std::max(a.x0, b.x0) > kTouch &&
                    std::min(a.y1, b.y1) - std::max(a.y0, b.y0) > kTouch)
                    piled.push_back(labels[i]->id + " " + labels[j]->id);
            }
        EXPECT_EQ(piled, std::vector<std::string>{});
    }
}

// Data labels and totals the placement left on the texts around the plot:
// labels wider than the plot they stay in (a plot squeezed to its least width
// by a long legend name or long value axis labels, a Mekko on its side of
// long value texts) left past its edge, labels of points at the plot's foot
// crowded out below it, onto the category names, and totals over a plot that
// keeps no room above it reaching into a long title's lines. A label left on
// an axis label or a title's lines goes out unshown, as one left on the
// legend does, so no shown one meets them; those clear of them stay shown.
TEST(AwkwardDataBuild, DataLabelsAndTotalsKeepOffTheAxisLabelsAndTitles) {
    struct Case {
        const char* name;
        const char* type;
        Json options;
        bool some_shown;  // some labels have room clear of the texts
    };
    const std::string x90(90, 'x');
    Json clustered = Json::parse(R"j({"canvas": {"width": 320, "height": 240},
        "axes": {"left": {"labels": {"numberFormat": {"customFormat":
            {"decimalPlaces": 10, "postfix": " m", "scaleDown": 3}}}}},
        "seriesData": [["", "", "C1", "X", "C4"], ["X", 3e-7, 3e-7, 3e-7, -2e-8], ["C1", null, 1e-9, -2e-8, -2e-8]]})j");
    clustered["seriesData"][0][3] = x90;
    clustered["seriesData"][1][0] = x90;
    Json title = {{"visible", true}, {"text", x90}};
    const Case cases[] = {
        {"clustered columns on a plot narrower than their labels", "clusteredBar", clustered, true},
        {"a Mekko on its side of long value texts", "mekko",
         Json::parse(R"j({"canvas": {"width": 320}, "orientation": "horizontal",
             "seriesData": [["", "North America"], ["Sales 2026 (EUR m)", 1e12]],
             "annotations": {"dataLabels": {"numberFormat": {"customFormat":
                 {"decimalPlaces": 3, "prefix": "$", "postfix": " units sold", "scaleDown": 3}}}}})j"),
         false},
        {"a line's labels at the plot's foot", "line",
         Json::parse(R"j({"canvas": {"width": 320},
             "annotations": {"dataLabels": {"numberFormat": {"customFormat": {"postfix": " units sold"}}}},
             "seriesData": [["", "Line one\nline two\nline three", "Ünïcode ✓ 日本語", "C5", "Line one\nline two\nline three",
                             "–", "Q1", "Sales 2026 (EUR m)", "C23", "", "–"],
                            ["Line one\nline two\nline three", -9, 55, -20, -20, 0, 73, -4.632, 0, 0, 0]]})j"),
         true},
        {"a combo's labels at the plot's foot", "combo",
         Json::parse(R"j({"annotations": {"dataLabels": {"numberFormat": {"customFormat": {"decimalPlaces": 3, "scaleDown": 3}}}},
             "seriesData": [["", "C0", "Line one\nline two\nline three", "C2", "C3", "", "C5", "C6", "–"],
                            ["C1", 16, 5, 21.83, 17.28, 31, null, 12, 70], ["A\nB", 45, 17.05, 18.57, 34, 31, 8.33, 66, 90],
                            ["A\nB", 26, 38.39, 28.37, 17, null, 13.53, 17.83, 22.4],
                            ["Ünïcode ✓ 日本語", 23.84, 8.82, 4.67, 27.17, 80, 30.25, 29.96, 4.38],
                            ["C10", 1.33, 43.09, 38.96, 71, 38.33, null, 1.5, 2.24]]})j"),
         true},
        {"a 100 % area's totals under a long title", "stackedArea100",
         Json::parse(R"j({"canvas": {"width": 150, "height": 240}, "legend": {"position": "right"},
             "title": {"visible": true, "text": "a b c d e f g h i j k l m n o p"},
             "seriesData": [["", "Q1", "Q2", "Q3"], ["C0", 69, 38.53, 10.87]]})j"),
         false},
        {"a combo's totals at a value axis ending at 0, under a long title", "combo",
         Json{{"title", title},
              {"axes", {{"left", {{"labels", {{"customMin", -50}, {"customMax", 0}, {"customTickInterval", 7}}}}}}},
              {"seriesData", Json::parse(R"j([["", "C0"], ["C0", 0], ["–", 0]])j")}},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Json options = c.options;
        options["annotations"]["totals"]["visible"] = true;
        const Result<ChartDrawing> drawing = build_default_with_data_labels(c.type, options);
        ASSERT_TRUE(drawing) << drawing.error().message;
        std::vector<const DrawElement*> labels = shown(*drawing, ElementKind::DataLabel, "dataLabel-");
        for (const DrawElement* total : shown(*drawing, ElementKind::TotalLabel, "totalLabel-")) labels.push_back(total);
        if (c.some_shown) {
            EXPECT_FALSE(labels.empty());
        }
        std::vector<DrawElement> texts;
        for (const DrawElement& e : drawing->elements) {
            if (!e.visible) continue;
            if (e.kind == ElementKind::AxisLabel) texts.push_back(e);
            // A title block's box keeps 4 px (3 pt) of padding above and below its lines.
            if (e.kind == ElementKind::Title || e.kind == ElementKind::Subtitle || e.kind == ElementKind::Footnote) {
                DrawElement lines = e;
                lines.y += 3;
                lines.height -= 6;
                texts.push_back(lines);
            }
        }
        ASSERT_FALSE(texts.empty());
        for (const DrawElement* label : labels)
            for (const DrawElement& text : texts) EXPECT_FALSE(boxes_meet(*label, text)) << label->id << " " << text.id;
    }
}

}  // namespace
}  // namespace kg::chart
