// The chart build from document to sorted drawing: its two error texts, the
// frame and painting order of every default chart, pies without axes or axis
// titles, and the entry variants.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "src-pptx-com-addin/engine/arrows/annotation_layout.h"
#include "src-pptx-com-addin/engine/build/chart_build.h"
#include "src-pptx-com-addin/engine/document/data_size.h"
#include "src-pptx-com-addin/engine/document/default_documents.h"
#include "src-pptx-com-addin/engine/drawing/draw_layer.h"
#include "src-pptx-com-addin/engine/drawing/drawing_json.h"
#include "src-pptx-com-addin/engine/text/text_measurer.h"

namespace kg::chart {
namespace {

// Returns a fresh copy, so a test can edit its document without touching another's. The lookup is
// dereferenced unchecked, so pass a name that has a default document; to try an unknown type, set
// chartType on a known default, as the "radar" cases do.
Json build_default_of(std::string_view type) { return *default_document_for_type(type); }

// Builds with an empty set of recorded measurements and no host measurer, so neither recorded text
// sizes nor a host's fonts reach the drawing. The empty set is static and shared by the calls;
// nothing writes to it.
Result<ChartDrawing> build_plain(const Json& document) {
    static const text::OracleMeasurements kNoMeasurements;
    return build_chart(document, kNoMeasurements, nullptr);
}

// Stops at the first match and gives false for a drawing without elements. It compares the start
// of the id, so "annotation-hll-line-a" would also match a line whose key is "ab"; keep the keys
// in a test distinct from their first letter on.
bool has_id_prefix(const ChartDrawing& drawing, std::string_view prefix) {
    for (const DrawElement& e : drawing.elements)
        if (std::string_view(e.id).starts_with(prefix)) return true;
    return false;
}

// Each document starts as a default that draws and has one thing broken, so the expected code and
// message can be put down to that one change. Both are compared whole: a reworded message fails
// here.
TEST(BuildChart, ErrorTexts) {
    struct Case {
        const char* name;
        Json document;
        std::string code;
        std::string message;
    };
    Json unknown = build_default_of("clusteredBar");
    // The messages print chartType as JSON text, which is why the three type cases differ in form:
    // "radar" keeps its quotes, a missing type reads null and a number stands bare as 7.
    unknown["chartType"] = "radar";
    Json untyped = build_default_of("clusteredBar");
    untyped.erase("chartType");
    Json numbered = build_default_of("line");
    numbered["chartType"] = 7;
    Json flat_data = build_default_of("line");
    flat_data["seriesData"] = "A,B";
    Json no_data = build_default_of("stackedBar");
    no_data.erase("seriesData");
    Json flat_header = build_default_of("clusteredBar");
    flat_header["seriesData"] = Json::array({1, Json::array({"A", 2})});
    Json sideways_scatter = build_default_of("scatter");
    sideways_scatter["orientation"] = "horizontal";
    Json no_categories = build_default_of("clusteredBar");
    // Both rows are proper arrays, so the grid's shape is accepted; it has a corner cell and a
    // series name but no value cell. That makes it no_values, where a header that is not an array
    // gives invalid_data.
    no_categories["seriesData"] = Json::array({Json::array({""}), Json::array({"A"})});
    Json too_many_points = build_default_of("scatter");
    // Held by value, not by reference: the loop below grows the same array, and growing may move
    // its rows. The loop stops at kMaxChartSeries + 2 rows, that is the header and 1,001 points,
    // one more than the bound of 1,000.
    const Json point = too_many_points["seriesData"][1];
    while (too_many_points["seriesData"].size() <= kMaxChartSeries + 1) too_many_points["seriesData"].push_back(point);
    Json empty_data = build_default_of("stackedBar");
    // An empty array is still an array, so this counts as a chart without values and not as
    // invalid data; the header row without cells below is treated the same way.
    empty_data["seriesData"] = Json::array();
    Json empty_header = build_default_of("line");
    empty_header["seriesData"] = Json::array({Json::array()});
    // Bars whose values are all 0 keep the range 0..0 and have nothing to
    // draw (a line of zeros counts as missing values and gets 0..10).
    Json zero_bars = build_default_of("clusteredBar");
    // A reference, so the loops write into zero_bars itself. Both start at 1 to leave the header
    // row and the series names in column 0 as they are; zeroing those would change the categories
    // and names too.
    Json& rows = zero_bars["seriesData"];
    for (std::size_t r = 1; r < rows.size(); ++r)
        for (std::size_t c = 1; c < rows[r].size(); ++c) rows[r][c] = 0;
    // A pie draws rows with a value above 0 only: with every value 0 it
    // has no slice and nothing to draw, like the bars above.
    const auto zeroed = [](std::string_view type) {
        Json doc = build_default_of(type);
        Json& cells = doc["seriesData"];
        for (std::size_t r = 1; r < cells.size(); ++r)
            for (std::size_t c = 1; c < cells[r].size(); ++c) cells[r][c] = 0;
        return doc;
    };
    // The expected text for too many points is asked of check_chart_data_size, so that case shows
    // the build passes the size check's message on unchanged. The exact wording of the size
    // messages is pinned in the next test.
    const std::vector<Case> cases{
        {"empty data", empty_data, "no_values", "the chart has no values to draw"},
        {"all values 0", zero_bars, "no_values", "the chart has no values to draw"},
        {"pie of zeros", zeroed("pie"), "no_values", "the chart has no values to draw"},
        {"donut of zeros", zeroed("donut"), "no_values", "the chart has no values to draw"},
        {"empty header row", empty_header, "no_values", "the chart has no values to draw"},
        {"unknown type", unknown, "chart_not_drawn", "chart type \"radar\" is not drawn yet"},
        {"missing type", untyped, "chart_not_drawn", "chart type null is not drawn yet"},
        {"number type", numbered, "chart_not_drawn", "chart type 7 is not drawn yet"},
        // A chart type that is drawn, refused for its data: the field is named.
        {"data not an array", flat_data, "invalid_data",
         "seriesData takes an array of rows (the first the header), not string"},
        {"no data", no_data, "invalid_data", "the document has no seriesData (its data grid)"},
        {"header not a row", flat_header, "invalid_data", "seriesData's first row (the header) takes an array, not integer"},
        {"horizontal scatter", sideways_scatter, "chart_not_drawn",
         "a scatter chart is drawn vertically only: remove orientation \"horizontal\""},
        {"no categories", no_categories, "no_values", "the chart has no values to draw"},
        {"too many points", too_many_points, "data_too_large", check_chart_data_size(too_many_points).error().message},
    };
    for (const Case& c : cases) {
        const Result<ChartDrawing> result = build_plain(c.document);
        // Fatal, because the lines below read the error, which a result that succeeded does not
        // have.
        ASSERT_FALSE(result.ok()) << c.name;
        EXPECT_EQ(result.error().code, c.code) << c.name;
        EXPECT_EQ(result.error().message, c.message) << c.name;
    }
}

// Every chart type at the data grid's bounds and one past them, through the
// whole build: the largest grid draws, a larger one is refused by name.
TEST(BuildChart, EveryTypeDrawsAtTheDataBoundsAndRefusesPastThem) {
    // Gives a header with an empty corner cell and then one row per series, so the array has
    // series + 1 rows of categories + 1 cells.
    const auto grid = [](std::size_t categories, std::size_t series) {
        Json header = Json::array({""});
        for (std::size_t c = 0; c < categories; ++c) header.push_back("C" + std::to_string(c));
        Json rows = Json::array({header});
        for (std::size_t s = 0; s < series; ++s) {
            Json row = Json::array({"S" + std::to_string(s)});
            // Values run from 1 to 7 and are never 0, so a grid within the bounds cannot be
            // refused for having nothing to draw. Series 3, category 5 gives 1 + 8 % 7 = 2.
            for (std::size_t c = 0; c < categories; ++c) row.push_back(1 + static_cast<double>((s + c) % 7));
            rows.push_back(row);
        }
        return rows;
    };
    // Scatter rows are points: the default's header, then points of its width.
    const auto points = [](const Json& defaults, std::size_t count) {
        Json rows = Json::array({defaults["seriesData"][0]});
        // Taken from the default's first point and includes the name cell. With the name pushed
        // first and the loop starting at 1, each new row comes out exactly this wide and matches
        // the header above it.
        const std::size_t width = defaults["seriesData"][1].size();
        for (std::size_t p = 0; p < count; ++p) {
            Json row = Json::array({"P" + std::to_string(p)});
            // Values run from 1 to 11; point 3, column 4 gives 1 + 12 % 11 = 2. Point 0 has 1 in
            // each column.
            for (std::size_t c = 1; c < width; ++c) row.push_back(1 + static_cast<double>((p * c) % 11));
            rows.push_back(row);
        }
        return rows;
    };
    struct Case {
        const char* name;
        // Selects the chart types a case is run on: a scatter case is skipped for the other types
        // and the other way round, because rows are points in one and series in the other.
        bool scatter;
        std::size_t categories;  // points for a scatter chart
        std::size_t series;
        const char* refusal;  // empty: the chart draws
    };
    // Each refused grid breaks one bound and stays within the others. 1,001 categories go with 1
    // series, so they make 1,001 cells, below the 2,000 allowed; 3 series of 1,000 categories
    // respect both counts but make 3,000 cells. The largest grids that draw, 1,000 x 2 and 2 x
    // 1,000, have exactly 2,000 cells. Points are held to the series bound, hence the word
    // "series" in their message.
    const std::vector<Case> cases{
        {"most categories", false, kMaxChartCategories, 2, ""},
        {"most series", false, 2, kMaxChartSeries, ""},
        {"one category too many", false, kMaxChartCategories + 1, 1,
         "seriesData holds 1001 categories; a chart takes at most 1000"},
        {"one series too many", false, 1, kMaxChartSeries + 1, "seriesData holds 1001 series; a chart takes at most 1000"},
        {"too many value cells", false, kMaxChartCategories, 3,
         "seriesData holds 3000 value cells; a chart takes at most 2000"},
        {"most points", true, kMaxChartSeries, 0, ""},
        {"one point too many", true, kMaxChartSeries + 1, 0, "seriesData holds 1001 series; a chart takes at most 1000"},
    };
    for (std::string_view type : default_document_type_names()) {
        const Json defaults = build_default_of(type);
        // Read from the document and not from the type's name, so a differently named default
        // whose document is a scatter chart gets the point cases too.
        const bool scatter = defaults["chartType"] == "scatter";
        for (const Case& c : cases) {
            if (c.scatter != scatter) continue;
            Json document = defaults;
            // Replaces the data alone; options, axes and canvas stay the default's. For points,
            // the categories field holds their number and series is not read.
            document["seriesData"] = scatter ? points(defaults, c.categories) : grid(c.categories, c.series);
            const Result<ChartDrawing> result = build_plain(document);
            const std::string label = std::string(type) + ": " + c.name;
            if (*c.refusal == '\0') {
                ASSERT_TRUE(result.ok()) << label << ": " << result.error().message;
                // The frame is an element itself, so a count of 1 would mean that none of the data
                // was drawn.
                EXPECT_GT(result->elements.size(), 1u) << label << " draws more than its frame";
            } else {
                ASSERT_FALSE(result.ok()) << label;
                EXPECT_EQ(result.error().code, "data_too_large") << label;
                EXPECT_EQ(result.error().message, c.refusal) << label;
            }
        }
    }
    // Each kind of annotation at its bound draws; one more is refused by
    // name before any drawing, on every chart type.
    struct AnnotationCase {
        const char* key;
        // The same entry is stored under every key. Two kinds use an empty object: the bound
        // counts entries, so what they contain does not matter to the refusal.
        Json entry;
        const char* refusal;  // for one entry past the bound
    };
    const std::vector<AnnotationCase> annotation_cases{
        {"levelLines", Json{{"value", 2}}, "annotations.levelLines holds 1001 level lines; a chart takes at most 1000"},
        {"cagrs", Json{{"start", 0}, {"end", 1}}, "annotations.cagrs holds 1001 CAGR arrows; a chart takes at most 1000"},
        {"differenceArrows", Json{{"start", 0}, {"end", 1}},
         "annotations.differenceArrows holds 1001 difference arrows; a chart takes at most 1000"},
        {"levelArrows", Json::object(), "annotations.levelArrows holds 1001 level arrows; a chart takes at most 1000"},
        {"shadedRegions", Json::object(),
         "annotations.shadedRegions holds 1001 shaded regions; a chart takes at most 1000"},
    };
    // Keys run "a0", "a1" and so on. They have to differ, since a repeated key would overwrite its
    // entry and leave the object short of count; 1,001 entries end at "a1000".
    const auto annotated = [](std::string_view type, const AnnotationCase& c, std::size_t count) {
        Json document = build_default_of(type);
        Json entries = Json::object();
        for (std::size_t i = 0; i < count; ++i) entries["a" + std::to_string(i)] = c.entry;
        document["annotations"][c.key] = entries;
        return document;
    };
    for (const AnnotationCase& c : annotation_cases) {
        // The bound itself is tried on clusteredBar alone, while the refusal one past it is tried
        // on every default type, including types that do not draw the kind in question.
        const Result<ChartDrawing> at_bound = build_plain(annotated("clusteredBar", c, kMaxChartAnnotationsPerKind));
        ASSERT_TRUE(at_bound.ok()) << c.key << ": " << at_bound.error().message;
        for (std::string_view type : default_document_type_names()) {
            const Result<ChartDrawing> past = build_plain(annotated(type, c, kMaxChartAnnotationsPerKind + 1));
            const std::string label = std::string(type) + ": " + c.key;
            ASSERT_FALSE(past.ok()) << label;
            EXPECT_EQ(past.error().code, "data_too_large") << label;
            EXPECT_EQ(past.error().message, c.refusal) << label;
        }
    }
}

TEST(BuildChart, AGridOfItsHeaderRowAloneHasNoValuesToDraw) {
    // The names of the categories (or of a scatter chart's columns) and no
    // row under them: no chart type draws axes around an empty plot. A row
    // whose cells are all missing is data being typed in, and still draws.
    for (std::string_view type : default_document_type_names()) {
        SCOPED_TRACE(type);
        Json document = build_default_of(type);
        Json& grid = document["seriesData"];
        // Keeps the header and drops the rows under it. The header still names its columns, so
        // this differs from the empty grids in ErrorTexts, which have no header cells at all.
        grid.erase(grid.begin() + 1, grid.end());
        const Result<ChartDrawing> result = build_plain(document);
        ASSERT_FALSE(result.ok());
        EXPECT_EQ(result.error().code, "no_values");
        EXPECT_EQ(result.error().message, "the chart has no values to draw");
    }
    for (std::string_view type : {"clusteredBar", "combo", "line"}) {
        SCOPED_TRACE(type);
        Json document = build_default_of(type);
        Json& grid = document["seriesData"];
        // Leaves the header and the first series. Its cells then become null, a missing value,
        // with the name in column 0 kept. This marks the border of the rule: no row at all is
        // refused, a row without values draws.
        grid.erase(grid.begin() + 2, grid.end());
        for (std::size_t c = 1; c < grid[1].size(); ++c) grid[1][c] = nullptr;
        EXPECT_TRUE(build_plain(document).ok());
    }
}

TEST(BuildChart, EveryDefaultDocumentBuildsASortedDrawingFromTheFrame) {
    for (std::string_view type : default_document_type_names()) {
        const Json document = build_default_of(type);
        const Result<ChartDrawing> result = build_plain(document);
        ASSERT_TRUE(result.ok()) << type << ": " << result.error().message;
        const ChartDrawing& drawing = *result;
        EXPECT_EQ(drawing.generator, "kg-pptx-engine") << type;
        EXPECT_TRUE(drawing.padding_passes.empty()) << type;
        // Fatal, because front() below needs an element; more than one also shows that something
        // besides the frame was drawn.
        ASSERT_GT(drawing.elements.size(), 1u) << type;
        const DrawElement& frame = drawing.elements.front();
        EXPECT_EQ(frame.id, "frame") << type;
        EXPECT_EQ(frame.key, "frame") << type;
        EXPECT_EQ(frame.x, 0);
        EXPECT_EQ(frame.width, drawing.width) << type;
        EXPECT_EQ(frame.height, drawing.height) << type;
        // Compares each element with the one before it, which is enough to prove the whole list
        // sorted. Equal layers are allowed: layers 0, 1, 1, 3 pass, while 0, 2, 1 fails at the
        // last element.
        for (std::size_t i = 1; i < drawing.elements.size(); ++i)
            EXPECT_LE(draw_layer(drawing.elements[i - 1]), draw_layer(drawing.elements[i]))
                << type << " at " << drawing.elements[i].id;
        // The seed's annotation placeholders never reach the drawing.
        EXPECT_FALSE(has_id_prefix(drawing, "annotation:")) << type;
    }
}

TEST(BuildChart, PiesDrawSlicesAndNoAxesWhateverTheirOrientation) {
    for (const char* type : {"pie", "donut"}) {
        for (const char* orientation : {"vertical", "horizontal"}) {
            Json document = build_default_of(type);
            // A pie accepts "horizontal" and still draws, whereas a scatter chart with the same
            // setting is refused.
            document["orientation"] = orientation;
            const Result<ChartDrawing> result = build_plain(document);
            ASSERT_TRUE(result.ok()) << type << orientation;
            EXPECT_TRUE(has_id_prefix(*result, "slice-")) << type << orientation;
            for (const char* prefix : {"axisLabel-", "axisLine-", "tickMark-", "gridline-"})
                EXPECT_FALSE(has_id_prefix(*result, prefix)) << type << orientation << prefix;
        }
    }
    // A bar chart keeps its axes.
    const Result<ChartDrawing> bars = build_plain(build_default_of("stackedBar"));
    // The counterpart that gives the checks above their meaning: it shows that "axisLine-" is a
    // prefix the engine really uses, so its absence from a pie is not just a misspelt or renamed
    // id.
    ASSERT_TRUE(bars.ok());
    EXPECT_TRUE(has_id_prefix(*bars, "axisLine-"));
    EXPECT_TRUE(has_id_prefix(*bars, "segment-"));
}

TEST(BuildChart, PiesDrawNoAxisTitlesAndKeepNoRoomForThem) {
    // A pie has no axes: axis titles switched on in its document draw
    // nothing, and the pie is as large as without them.
    for (const char* type : {"pie", "donut"}) {
        // Kept unedited as the yardstick; titled is a copy of it with titles switched on at the
        // four sides, so the two documents differ in nothing else.
        const Json plain = build_default_of(type);
        Json titled = plain;
        for (const char* side : {"left", "right", "bottom", "top"}) {
            titled["axes"][side]["axisTitle"]["visible"] = true;
            titled["axes"][side]["axisTitle"]["text"] = "Title";
        }
        const Result<ChartDrawing> with_titles = build_plain(titled);
        const Result<ChartDrawing> without = build_plain(plain);
        ASSERT_TRUE(with_titles.ok() && without.ok()) << type;
        EXPECT_FALSE(has_id_prefix(*with_titles, "axisTitle-")) << type;
        // Comparing the complete JSON covers the room as well as the titles: if space were set
        // aside for a title, the slices would move or shrink and the texts would differ.
        EXPECT_EQ(drawing_to_json(*with_titles), drawing_to_json(*without)) << type;
    }
    // A bar chart draws the same titles.
    Json bars = build_default_of("stackedBar");
    bars["axes"]["left"]["axisTitle"]["visible"] = true;
    const Result<ChartDrawing> titled_bars = build_plain(bars);
    ASSERT_TRUE(titled_bars.ok());
    EXPECT_TRUE(has_id_prefix(*titled_bars, "axisTitle-left"));
}

TEST(BuildChart, DefaultPieAndDonutColourEachSliceAndTheDonutHasAHole) {
    // Slices' fills, and the least distance of a slice's outline points from
    // the pie's centre as a share of its radius.
    struct Slices {
        std::vector<std::string> fills;
        // Starts at 1, the rim, and is only ever lowered. A result near 0 means some outline point
        // sits at the centre, and 0.5 means none comes closer than half the radius.
        double least_reach = 1;
    };
    auto slices_of = [](const Json& document) {
        Slices out;
        const Result<ChartDrawing> result = build_plain(document);
        // A fatal assertion cannot be used in a function that returns a value, so the failure is
        // recorded here and the next line returns early, before a failed result is read.
        EXPECT_TRUE(result.ok());
        if (!result.ok()) return out;
        for (const DrawElement& e : result->elements) {
            if (!e.id.starts_with("slice-") || !e.path || !e.fill) continue;
            out.fills.push_back(e.fill->color);
            // Centre and radius come from the element's own box, so this relies on each slice's
            // box spanning the whole pie and on path points sharing the box's coordinates. A box
            // at x 100 with width 200 gives radius 100 and centre x 200.
            const double r = e.width / 2, cx = e.x + r, cy = e.y + e.height / 2;
            for (const PathCommand& c : *e.path) {
                // Closing the path has no point of its own; reading one would feed meaningless
                // coordinates into the minimum.
                if (c.verb == PathVerb::Close) continue;
                // A quadratic curve has its end point in c and d; its control point need not lie
                // on the outline and is left out. The other verbs are read from a and b.
                const double x = c.verb == PathVerb::QuadTo ? c.c : c.a, y = c.verb == PathVerb::QuadTo ? c.d : c.b;
                // Dividing by the radius makes the result independent of the chart's size: a point
                // 50 from the centre of a pie with radius 100 counts as 0.5.
                out.least_reach = std::min(out.least_reach, std::hypot(x - cx, y - cy) / r);
            }
        }
        return out;
    };
    const std::vector<std::string> four{"#8B0000", "#FF4500", "#FFD700", "#ADFF2F"};
    const Slices pie = slices_of(build_default_of("pie"));
    EXPECT_EQ(pie.fills, four);
    EXPECT_NEAR(pie.least_reach, 0, 1e-9) << "a pie's slices meet at the centre";
    const Slices donut = slices_of(build_default_of("donut"));
    EXPECT_EQ(donut.fills, four);
    EXPECT_NEAR(donut.least_reach, 0.5, 1e-6) << "a donut's ring starts at half the radius";
    // A stored document keeps its colours: one given, the rest in the fallback grey.
    Json stored = build_default_of("pie");
    stored["legend"]["colors"] = Json::array({"#8B0000"});
    EXPECT_EQ(slices_of(stored).fills, (std::vector<std::string>{"#8B0000", "#333333", "#333333", "#333333"}));
}

TEST(BuildChart, BubbleAndDonutAreDrawnAsTheScatterAndPieTheyResolveTo) {
    for (const auto& [alias, resolved] : {std::pair{"bubble", "scatter"}, std::pair{"donut", "pie"}}) {
        Json named = build_default_of(alias);
        // Written explicitly so that the alias itself goes through the build, whatever type name
        // the default document holds. The plain copy then differs in chartType alone, and a
        // difference between the drawings can come only from the name.
        named["chartType"] = alias;
        Json plain = named;
        plain["chartType"] = resolved;
        const Result<ChartDrawing> drawn = build_plain(named);
        ASSERT_TRUE(drawn.ok()) << alias << ": " << drawn.error().message;
        const Result<ChartDrawing> expected = build_plain(plain);
        ASSERT_TRUE(expected.ok()) << resolved;
        EXPECT_EQ(drawing_to_json(*drawn), drawing_to_json(*expected)) << alias;
        // The option readers see the resolved type too: a donut's slices take
        // the pie's outline options.
        if (std::string_view(alias) == "donut") {
            // The option stands under "pie" while chartType says "donut", so the outline turns
            // green only if options are looked up by the resolved type.
            named["pie"]["seriesStrokes"] = Json::array({"#00FF00"});
            const Result<ChartDrawing> outlined = build_plain(named);
            ASSERT_TRUE(outlined.ok());
            for (const DrawElement& e : outlined->elements) {
                if (e.id == "slice-0") {
                    ASSERT_TRUE(e.stroke);
                    EXPECT_EQ(e.stroke->color, "#00FF00");
                }
            }
        }
    }
    Json sideways = build_default_of("bubble");
    sideways["chartType"] = "bubble";
    sideways["orientation"] = "horizontal";
    const Result<ChartDrawing> refused = build_plain(sideways);
    ASSERT_FALSE(refused.ok());
    // The document says "bubble" but the message says "scatter": the refusal is worded with the
    // resolved type.
    EXPECT_EQ(refused.error().message, "a scatter chart is drawn vertically only: remove orientation \"horizontal\"");
}

TEST(BuildChart, HorizontalLineWithDataLabelsListsItsUnservedRequest) {
    Json document = build_default_of("line");
    document["orientation"] = "horizontal";
    // A list with a single true is enough to count as a request for labels. The chart still draws;
    // what it leaves out is reported in unserved_requests instead of as an error.
    document["annotations"]["dataLabels"]["visible"] = Json::array({false, true});
    const Result<ChartDrawing> result = build_plain(document);
    ASSERT_TRUE(result.ok()) << result.error().message;
    EXPECT_EQ(result->unserved_requests, std::vector<std::string>{"data labels or arrows on a horizontal line"});

    // The chart stays horizontal and just the labels go, which shows that the entry comes from the
    // request and not from the orientation.
    document["annotations"]["dataLabels"]["visible"] = false;
    const Result<ChartDrawing> quiet = build_plain(document);
    ASSERT_TRUE(quiet.ok());
    EXPECT_TRUE(quiet->unserved_requests.empty());
}

TEST(BuildChart, ChartIdAndLevelLines) {
    Json document = build_default_of("clusteredBar");
    document["id"] = "deck-7";
    // The key "a" becomes the tail of the drawn element's id, which is what the prefix check below
    // looks for.
    document["annotations"]["levelLines"] = {{"a", {{"value", 10}}}};
    const Result<ChartDrawing> result = build_plain(document);
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(result->id, "deck-7");
    EXPECT_TRUE(has_id_prefix(*result, "annotation-hll-line-a")) << "the level line is drawn";

    // An id that is not a string is not converted: 12 gives the fallback "chart", not "12", and
    // the build does not fail over it.
    document["id"] = 12;
    const Result<ChartDrawing> numbered = build_plain(document);
    ASSERT_TRUE(numbered.ok());
    EXPECT_EQ(numbered->id, "chart");
}

// The seed's annotation frames and the drawn annotations come from one
// layout of the annotations.
TEST(BuildChart, AnnotationsAreLaidOutOncePerBuild) {
    Json document = build_default_of("stackedBar");
    document["annotations"]["levelLines"] = {{"a", {{"value", 10}}}};
    document["annotations"]["cagrs"] = {{"0", {{"start", 0}, {"end", 2}}}};
    document["annotations"]["differenceArrows"] = {{"1", {{"start", 0}, {"end", 1}}}};
    // The counter is read before and after because nothing here resets it; only the difference
    // belongs to this build. With three kinds of annotation in the document, a layout run per
    // kind, or one each for the seed and the drawing, would give more than 1.
    const std::uint64_t before = annotation_layout_runs_for_tests();
    const Result<ChartDrawing> result = build_plain(document);
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(annotation_layout_runs_for_tests() - before, 1u);
    EXPECT_TRUE(has_id_prefix(*result, "annotation-hll-line-a"));
}

TEST(BuildChart, ShadedRegionBodyComesRightAfterTheFrame) {
    Json document = build_default_of("stackedBar");
    // An empty entry is enough: a region without bounds still gets a body. Its place at index 1
    // puts it above the frame and beneath everything else that is drawn.
    document["annotations"]["shadedRegions"] = {{"r1", Json::object()}};
    const Result<ChartDrawing> result = build_plain(document);
    ASSERT_TRUE(result.ok());
    ASSERT_GE(result->elements.size(), 2u);
    EXPECT_EQ(result->elements[0].id, "frame");
    EXPECT_EQ(result->elements[1].id, "shaded-region-r1-body");
}

// A default document filled with a user's own data, whatever its size, draws
// the settled value axis: a handful of labelled ticks, not the default's
// custom interval.
TEST(BuildChart, DefaultsWithLargeOrSmallValuesDrawAReadableValueAxis) {
    struct Case {
        const char* name;
        const char* type;
        Json data;
    };
    // The three sets stretch the axis in different ways: millions, hundredths, and stacks whose
    // totals exceed their largest cell. In the last, Feb and Mar both add up to 4.5e9 although no
    // single value is above 3e9.
    const std::vector<Case> cases{
        {"revenue in millions", "clusteredBar",
         Json::array({Json::array({"", "Jan", "Feb", "Mar"}), Json::array({"North", 1200000, 1500000, 2100000}),
                      Json::array({"South", 1700000, 1300000, 1900000})})},
        {"small fractions", "clusteredBar",
         Json::array({Json::array({"", "Jan", "Feb", "Mar"}), Json::array({"North", 0.021, 0.03, 0.041}),
                      Json::array({"South", 0.035, 0.022, 0.025})})},
        {"stacks of billions", "stackedBar",
         Json::array({Json::array({"", "Jan", "Feb", "Mar"}), Json::array({"North", 1e9, 3e9, 2.5e9}),
                      Json::array({"South", 2e9, 1.5e9, 2e9})})},
    };
    for (const Case& c : cases) {
        Json document = build_default_of(c.type);
        // Only the data is swapped, as when a user types over a default; the axis settings of the
        // default document stay in place.
        document["seriesData"] = c.data;
        const Result<ChartDrawing> result = build_plain(document);
        ASSERT_TRUE(result.ok()) << c.name;
        // Counts left-axis labels that have text, so blank ones do not help to reach the minimum.
        // The limits catch an interval that does not suit the data: steps of 10, for instance,
        // would need 210,000 ticks to reach 2,100,000 and would leave values near 0.04 without a
        // second useful tick.
        std::size_t labelled_ticks = 0;
        for (const DrawElement& e : result->elements)
            if (std::string_view(e.id).starts_with("axisLabel-left-") && e.text && !e.text->text.empty())
                ++labelled_ticks;
        EXPECT_GE(labelled_ticks, 2u) << c.name;
        EXPECT_LE(labelled_ticks, 15u) << c.name;
    }
}

// A document without a canvas size is drawn at the default documents' size
// (800 x 450 px): the same drawing as with that size written out, settled,
// never an empty 0 x 0 chart.
TEST(BuildChart, MissingCanvasSizeTakesTheDefaultSize) {
    for (const char* type : {"line", "clusteredBar", "waterfall", "pie", "scatter"}) {
        const Json sized = build_default_of(type);
        // Guards the premise of the comparison: the documents below can match this one only while
        // the default spells out the same size that a missing canvas falls back to.
        ASSERT_EQ(sized["canvas"], Json({{"height", 450}, {"width", 800}})) << type;
        const Result<ChartDrawing> expected = build_plain(sized);
        ASSERT_TRUE(expected.ok()) << type;
        EXPECT_TRUE(expected->padding_settled) << type;

        Json no_canvas = sized;
        no_canvas.erase("canvas");
        Json no_height = sized;
        // The width stays, so this case needs the missing height to be filled in by itself and not
        // just the canvas as a whole.
        no_height["canvas"].erase("height");
        Json empty_canvas = sized;
        empty_canvas["canvas"] = Json::object();
        // Pointers, so the loop does not copy the documents; all three are locals that outlive it.
        for (const Json* document : {&no_canvas, &no_height, &empty_canvas}) {
            const Result<ChartDrawing> drawn = build_plain(*document);
            ASSERT_TRUE(drawn.ok()) << type;
            // The document gives pixels and the drawing is in points, 72 to the inch against 96
            // pixels: 800 x 0.75 = 600 and 450 x 0.75 = 337.5.
            EXPECT_EQ(drawn->width, 600) << type;
            EXPECT_EQ(drawn->height, 337.5) << type;
            EXPECT_EQ(*drawn, *expected) << type << " " << (*document)["canvas"].dump();
        }
    }
}

TEST(BuildChart, EntryVariants) {
    const text::OracleMeasurements measurements;
    const Json document = build_default_of("waterfall");
    // Passing a null measurer and calling the entry without one must give equal drawings, so
    // callers may use either.
    const Result<ChartDrawing> with_null = build_chart(document, measurements, nullptr);
    const Result<ChartDrawing> without = build_chart_without_measurer(document, measurements);
    ASSERT_TRUE(with_null.ok() && without.ok());
    EXPECT_EQ(*with_null, *without);

    struct Case {
        const char* type;
        bool cartesian;
    };
    // Only the type name changes, over clusteredBar data. As the cases show, a true answer does
    // not mean that the chart has axes: pie and donut give true, while the unknown "radar" gives
    // false.
    for (const Case& c : {Case{"pie", true}, Case{"donut", true}, Case{"scatter", true}, Case{"mekko", true},
                          Case{"bubble", true}, Case{"radar", false}}) {
        Json typed = build_default_of("clusteredBar");
        typed["chartType"] = c.type;
        EXPECT_EQ(is_cartesian_chart(typed), c.cartesian) << c.type;
    }
    Json untyped = document;
    untyped.erase("chartType");
    EXPECT_FALSE(is_cartesian_chart(untyped));
    Json no_data = build_default_of("stackedBar");
    no_data.erase("seriesData");
    Json flat_header = build_default_of("clusteredBar");
    flat_header["seriesData"] = Json::array({1, Json::array({"A", 2})});
    Json sideways_scatter = build_default_of("scatter");
    // The answer depends on more than the type: a scatter chart gives true upright and false on
    // its side, in line with the build, which refuses it there.
    sideways_scatter["orientation"] = "horizontal";
    EXPECT_FALSE(is_cartesian_chart(sideways_scatter));
}

}  // namespace
// A host that counts how often it measures each text (every character 6 pt).
class CountingMeasurer : public text::TextMeasurer {
public:
    // Keyed by the exact text, with the font left out: the same text measured in two fonts adds to
    // one count, and a name inside a longer text is not counted for the name.
    std::map<std::string, std::size_t, std::less<>> calls;
    Result<double> measure(std::string_view text, const text::FontSpec&) override {
        ++calls[std::string(text)];
        // The width goes by bytes, which equal characters for the plain ASCII names used here:
        // "Name0" is 30 wide. The font's size plays no part.
        return 6.0 * static_cast<double>(text.size());
    }
    bool has_font(const text::FontSpec&) override { return true; }
};

// The legend's wrap limit measures every word of every series name. It was
// found again for each entry drawn, so that a legend of n series measured
// each name about n times more (a 1,000-series chart spent most of its 15 s
// insert there): the times one name is measured do not grow with the legend.
TEST(BuildChart, ALegendMeasuresANameAsOftenWhateverItsLength) {
    const auto calls_for_first_name = [](int series) {
        Json document = build_default_of("stackedBar");
        Json rows = Json::array({Json::array({"", "A"})});
        // Names have no spaces, so each is a single word and its word and its whole text share one
        // count. Values start at 1, so no series is zero.
        for (int i = 0; i < series; ++i) rows.push_back(Json::array({"Name" + std::to_string(i), i + 1}));
        document["seriesData"] = rows;
        // A new measurer for each build, so that the counts of the 20-series and 200-series charts
        // do not run together. The empty measurements beside it hold no recorded size that could
        // replace a call to it.
        CountingMeasurer measurer;
        const text::OracleMeasurements measurements;
        EXPECT_TRUE(build_chart(document, measurements, &measurer).ok()) << series;
        // Looking up a text that was never measured gives 0 here and not an error, which is why
        // the caller checks for more than 0 first.
        return measurer.calls["Name0"];
    };
    const std::size_t few = calls_for_first_name(20);
    // Without this check, a build that never measured the name would give 0 for both sizes and the
    // comparison below would pass without proving anything.
    EXPECT_GT(few, 0u);
    // Ten times the series must leave the count unchanged. If the limit were found anew for each
    // entry, this number would grow with the legend, by roughly ten times here.
    EXPECT_EQ(calls_for_first_name(200), few);
}

}  // namespace kg::chart
