// Every sheet object written and read back: exact written forms, and
// write -> read -> write identity on workbooks holding every kind.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "components/engine/tests/io_sheet_fixture.h"

namespace kg::sheet::io {
namespace {

using testing::collapse_lines;

// Turns workbooks into JSON text and back, and checks the result from three sides. Round trips
// compare the text of a first and a second write, value checks look at single fields after
// reading, and fragment searches pin the exact spelling of the output. Most tests draw on
// objects_workbook, which fills one sheet with samples; the generated test copies objects out of
// it at random, so its list sizes and the indexes used further down have to change together. Text
// for the successful round trips comes from objects_text, which records a failure and returns an
// empty string when writing fails.
std::string objects_text(const Workbook& wb) {
    auto out = write_workbook_json(wb);
    EXPECT_TRUE(out.ok());
    return out.ok() ? *out : std::string();
}

// Compares two written texts, not two workbooks. Fields that the writer leaves out on purpose
// therefore do not count as a difference, but a field dropped by mistake would not show here
// either, which is why other tests check values and fragments. The ASSERT leaves only this helper;
// the calling test carries on.
void expect_objects_round_trip(const Workbook& wb) {
    std::string first = objects_text(wb);
    auto back = read_workbook_json(first);
    ASSERT_TRUE(back.ok()) << back.error().text();
    EXPECT_EQ(objects_text(*back), first);
}

// 0.1f has no exact binary form and still has to be written as 0.1, while the whole sizes are
// written as 480.0 and 288.0; WrittenForms checks both.
Anchor anchor_at(std::uint32_t row, std::uint32_t col) {
    return Anchor{{row, col}, 1.5f, 0.1f, 480, 288, AnchorMode::MoveOnly};
}

// One sheet holding every kind of object, most fields away from their
// defaults, and every variant of the enumerations with content.
Workbook objects_workbook() {
    Workbook wb = new_workbook();
    Sheet& s = *wb.sheet_mut(0);
    Style red = default_style();
    red.font.color = Color::from_rgb(0xC00000);
    red.fill.pattern = FillPattern::Solid;

    Table t;
    t.id = 1;
    t.name = "Sales";
    t.range = RangeRef{{0, 0}, {9, 2}};
    t.totals_row = true;
    // The initialisers go by position: name, totals, totals label, formula, unique name, XML
    // mapping. Label, formula and unique name are neighbours that all take optional text, so
    // reordering them in the struct would still compile and silently move the values. The Custom
    // column carries its formula text in the label slot.
    t.columns = {TableColumn{"Region", TotalsFunction::None, "Total", std::nullopt, "u1", std::nullopt},
                 TableColumn{"Q1", TotalsFunction::Sum, std::nullopt, "=[@Q2]*2", std::nullopt,
                             XmlColumnPr{3, "/r/q1", "double", true}},
                 TableColumn{"Q2", TotalsFunction::Custom, "SUBTOTAL(109,[Q2])", std::nullopt, std::nullopt,
                             std::nullopt}};
    t.filter = {{0, FilterValues{{"East", "West"}, true}},
                {1, FilterCustom{{">", "10"}, FilterCondition{"<", "20"}, true}},
                {2, FilterTop10{true, true, 25}}};
    t.table_type = "queryTable";
    t.connection_id = 4;
    s.tables.push_back(t);
    // The criteria form a list of pairs of column offset and condition, not a map. The offsets run
    // 2, 0, 1, 3, 3, 1, out of order and with repeats, and the writer has to keep them exactly so.
    s.autofilter = AutoFilter{RangeRef{{0, 5}, {19, 8}},
                              {{2, FilterAboveAverage{false}},
                               {0, FilterFillColor{Color::from_theme(4, -250)}},
                               {1, FilterFontColor{Color::automatic()}},
                               {3, FilterIcon{"3TrafficLights1", 2u}},
                               {3, FilterIcon{"3Arrows", std::nullopt}},
                               {1, FilterCustom{{"beginsWith", "A"}, std::nullopt, false}}}};
    s.slicers.push_back(Slicer{6, "Sales", "Region", "Region", anchor_at(2, 10), std::nullopt, 2});
    s.slicers.push_back(Slicer{7, "Sales", "Q1", "First \"quarter\"", anchor_at(20, 10),
                               std::vector<std::string>{"1", "2"}, 1});

    // One format per rule kind, relying on the kinds being numbered 0 to 17. Every field is filled
    // whatever the kind, and the writer picks those that the kind uses: a ColorScale writes its
    // stops and no style. Priority is k + 1, so the data bar at index 16 is the rule written with
    // priority 17. A new kind needs this bound raised, along with the 18 in the tests below.
    for (std::uint32_t k = 0; k < 18; ++k) {
        CondFormat cf;
        cf.ranges = {RangeRef{{0, 0}, {9, 0}}, RangeRef{{k, 1}, {k, 1}}};
        cf.priority = k + 1;
        cf.stop_if_true = k % 2 == 0;
        CfRule& r = cf.rule;
        r.kind = static_cast<CfRuleKind>(k);
        r.op = CfOperator::NotBetween;
        r.a = "1";
        // Only the first kind, CellIs, gets a second operand here, which its NotBetween operator
        // needs.
        r.b = k == 0 ? std::optional<std::string>("10") : std::nullopt;
        r.formula = "MOD(ROW(),2)=0";
        r.text = "abc";
        r.rank = 7;
        r.std_dev = 2;
        r.period = "last7Days";
        // Min and Max have no content and are written as bare names, while Percentile becomes an
        // object with one key, {"Percentile": 50.0}. The stops also mix RGB and theme colours, so
        // both colour forms pass through the list.
        r.stops = {{CfValue{CfValue::Kind::Min, 0, ""}, Color::from_rgb(0xF8696B)},
                   {CfValue{CfValue::Kind::Percentile, 50, ""}, Color::from_theme(9, 400)},
                   {CfValue{CfValue::Kind::Max, 0, ""}, Color::from_rgb(0x63BE7B)}};
        r.min = CfValue{CfValue::Kind::Formula, 0, "$A$1"};
        // 1e20 is larger than any 64-bit integer, so it survives only if the number is written and
        // read as floating point.
        r.max = CfValue{CfValue::Kind::Number, 1e20, ""};
        r.color = Color::from_rgb(0x638EC6);
        r.set = "3Arrows";
        r.thresholds = {CfValue{CfValue::Kind::Percent, 33.5, ""}, CfValue{CfValue::Kind::Percent, 67, ""}};
        r.reverse = true;
        r.style = red;
        s.cond_formats.push_back(cf);
    }
    Validation v;
    v.ranges = {RangeRef{{0, 3}, {99, 3}}};
    v.kind = ValidationKind::List;
    v.op = CfOperator::Between;
    v.f1 = "\"Yes,No\"";
    v.input_title = "Pick";
    v.error_style = ValidationErrorStyle::Information;
    s.validations.push_back(v);
    // push_back stored a copy, so v can be reused: the second validation keeps the range, first
    // formula and input title of the first and changes only the kind, second formula and
    // show_error.
    v.kind = ValidationKind::Whole;
    v.f2 = "100";
    v.show_error = false;
    s.validations.push_back(v);

    s.comments[CellRef{1, 2}] = Comment{"Ann", "Note\nwith a line", {}, false, false, true, {}, std::nullopt, {}, {}};
    s.comments[CellRef{9, 0}] = Comment{"Bo", "Thread", {{"Cy", "Agreed"}, {"Ann", "Done"}}, true, true, false,
                                        {"2024-01-02T03:04:05", "2024-01-03T00:00:00", "2024-01-04T00:00:00"}, std::nullopt, {}, {}};
    s.hyperlinks[CellRef{0, 0}] = Hyperlink{"https://example.com/?a=1&b=2", "Example", true};
    // Column index 27 is AB, because Z is 25 and AA is 26. This covers a key with two column
    // letters.
    s.hyperlinks[CellRef{5, 27}] = Hyperlink{"Sheet1!A1", std::nullopt, false};

    Chart c;
    c.id = 2;
    c.kind = ChartKind::Combo;
    c.anchor = anchor_at(12, 1);
    c.title = "Sales";
    c.legend = LegendPosition::Bottom;
    c.data_labels = true;
    c.style = 201;
    c.x_title = "Quarter";
    c.source = "Sheet1!$A$1:$C$10";
    c.by_rows = true;
    c.pivot = "PivotTable1";
    Series s1;
    s1.name = "\"Q1\"";
    s1.categories = "Sheet1!$A$2:$A$9";
    s1.values = "Sheet1!$B$2:$B$9";
    s1.color = Color::from_rgb(0x4472C4);
    s1.kind = ChartKind::LineMarkers;
    s1.smooth = true;
    for (int k = 0; k < 6; ++k) {
        Trendline tl;
        // Relies on the six kinds being numbered 0 to 5. Each trendline gets an order and a
        // period, but only the polynomial writes its order, as {"Polynomial": 3}, and only the
        // moving average its period, as {"MovingAverage": 4}. The conditions below spread the
        // optional fields over different lines, so each is seen both set and null.
        tl.kind = static_cast<Trendline::Kind>(k);
        tl.order = 3;
        tl.period = 4;
        tl.forward = k * 0.5;
        tl.backward = 1e-7;
        if (k % 2 == 0) tl.intercept = -2.5;
        tl.display_equation = k == 1;
        tl.display_r_squared = k == 2;
        if (k == 3) tl.color = Color::from_theme(1, 0);
        if (k == 4) tl.width = 0.1f;
        if (k == 5) tl.dash = LineDash::LgDashDotDot;
        tl.name = k == 0 ? std::optional<std::string>("Fit") : std::nullopt;
        s1.trendlines.push_back(tl);
    }
    Series s2;
    s2.values = "Sheet1!$C$2:$C$9";
    s2.bubble_sizes = "Sheet1!$D$2:$D$9";
    s2.secondary = true;
    c.series = {s1, s2};
    s.charts.push_back(c);
    // Only the anchor is set, so this chart shows what the writer puts out for the defaults, such
    // as a legend on the right and an empty series list.
    Chart plain;
    plain.anchor = anchor_at(30, 1);
    s.charts.push_back(plain);

    // The zero byte in the middle shows that the data is handled by length and not as a terminated
    // string. Seven bytes leave one over after two groups of three, so the base64 text ends in two
    // padding signs.
    s.images.push_back(Image{8, anchor_at(40, 0), {0x89, 'P', 'N', 'G', 0, 255, 1}, "image/png", "A logo"});
    s.images.push_back(Image{9, Anchor{}, {}, "image/jpeg", ""});
    Shape sh;
    sh.id = 10;
    sh.kind = ShapeKind::Ink;
    sh.anchor = anchor_at(3, 3);
    sh.fill = Color::from_rgb(0xFFFF00);
    sh.line = Color::from_theme(3, -500);
    sh.text = "M 0 0 L 10 10";
    s.shapes.push_back(sh);
    // The same object is changed and stored again: the text box keeps the anchor, fill and line of
    // the ink shape. The ink shape was stored before the format was set, so it covers the default
    // format.
    sh.id = 11;
    sh.kind = ShapeKind::TextBox;
    sh.text = "Hello";
    sh.format = ShapeFormat{true, 14.5f, true, true, "Arial", Color::from_rgb(0x112233),
                            TextOutline{Color::from_rgb(255), 0.75f}, TextAlign::Right, TextAnchor::Middle, true};
    s.shapes.push_back(sh);
    s.sparklines.push_back(Sparkline{{4, 5}, "Sheet1!A5:D5", SparklineKind::Column, Color::from_theme(5, 0), true});

    PivotTable p = new_pivot_table();
    p.id = 3;
    p.name = "Summary";
    p.source = "Sales";
    p.anchor = CellRef{0, 12};
    p.rows = {PivotField{"Region", PivotSort::None, PivotDateGroup::None, {"East"}}};
    p.columns = {PivotField{"Date", PivotSort::Desc, PivotDateGroup::Quarters, {}}};
    p.values = {PivotValue{"Q1", PivotFunc::StdDevP, "Spread", PivotShowAs::PercentOfRowTotal, "#,##0"},
                PivotValue{"Q2", PivotFunc::Sum, "", PivotShowAs::Normal, std::nullopt}};
    p.filters = {PivotFilter{"Year", std::vector<std::string>{"2024"}}, PivotFilter{"Team", std::nullopt}};
    p.layout = PivotLayout::Outline;
    p.subtotals_top = false;
    p.last_range = RangeRef{{0, 12}, {8, 15}};
    p.calculated_fields = {PivotCalcField{"Bonus", "=Q1*0.1"}};
    p.values_on_rows = true;
    p.values_position = 1;
    s.pivots.push_back(p);
    // An untouched pivot table beside the filled one, so that the empty lists and null values are
    // written too.
    s.pivots.push_back(new_pivot_table());
    return wb;
}

TEST(IoSheetObjects, EveryKindRoundTrips) {
    Workbook wb = objects_workbook();
    expect_objects_round_trip(wb);
    auto back = read_workbook_json(objects_text(wb));
    ASSERT_TRUE(back.ok()) << back.error().text();
    const Sheet& a = wb.sheet(0);
    const Sheet& b = back->sheet(0);
    EXPECT_EQ(b.comments.size(), 2u);
    EXPECT_EQ(b.comments.at(CellRef{9, 0}).replies, a.comments.at(CellRef{9, 0}).replies);
    // A note's box keeps its place (it went back beside its cell).
    Workbook boxed = objects_workbook();
    boxed.sheet_mut(0)->comments.at(CellRef{1, 2}).box = std::array<std::uint32_t, 8>{3, 15, 1, 2, 6, 0, 8, 4};
    auto boxed_back = read_workbook_json(objects_text(boxed));
    ASSERT_TRUE(boxed_back.ok()) << boxed_back.error().text();
    EXPECT_EQ(boxed_back->sheet(0).comments.at(CellRef{1, 2}).box, (std::array<std::uint32_t, 8>{3, 15, 1, 2, 6, 0, 8, 4}));
    std::string nine = objects_text(boxed);
    const std::size_t at = nine.find("\"box\": [");
    ASSERT_NE(at, std::string::npos);
    // The search text is eight characters long, so at + 8 lies just behind the opening bracket and
    // the list begins with the extra 9. The whole document has to be refused; dropping the surplus
    // number would hide damaged input.
    nine.insert(at + 8, "9, ");  // a ninth number
    EXPECT_FALSE(read_workbook_json(nine).ok());
    EXPECT_EQ(b.images.at(0).data, a.images.at(0).data);
    EXPECT_EQ(b.cond_formats.size(), 18u);
    // Index 16 is the data bar, the rule kind that writes max. Likewise the trendline checks below
    // use index 3 for the order and 5 for the period, because the other kinds do not write these
    // fields.
    EXPECT_EQ(b.cond_formats[16].rule.max.number, 1e20);
    EXPECT_EQ(b.charts.at(0).series.at(0).trendlines.at(3).order, 3);
    EXPECT_EQ(b.charts.at(0).series.at(0).trendlines.at(5).period, 4u);
    EXPECT_EQ(b.shapes.at(1).format.text_outline->width, 0.75f);
    EXPECT_EQ(b.pivots.at(0).values_position, 1u);
    // std::get throws if the fourth criterion came back as another kind of filter, so this line
    // checks the kind as well as the id.
    EXPECT_EQ(std::get<FilterIcon>(b.autofilter->criteria[3].second).id, 2u);
}

// Generated sheets: a few objects of every kind per sheet, with the counts
// and choices drawn from a fixed sequence.
TEST(IoSheetObjects, GeneratedWorkbooksRoundTrip) {
    std::uint64_t state = 12345;
    // A linear congruential generator with a fixed start, so a failing workbook comes up again on
    // the next run. The multiplication wraps modulo 2^64 by design. The low bits of such a
    // generator repeat quickly, so the shift keeps the upper 31. The result lies in 0 to n - 1,
    // and n must not be 0.
    auto next = [&](std::uint32_t n) {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<std::uint32_t>((state >> 33) % n);
    };
    Workbook base = objects_workbook();
    const Sheet& model = base.sheet(0);
    for (int round = 0; round < 4; ++round) {
        Workbook wb = new_workbook();
        for (int k = 0; k < 3; ++k) {
            Sheet s = new_sheet("S" + std::to_string(k));
            // The count is drawn once, in the initialiser; drawing it in the condition would
            // change the bound on every pass. It runs from 0 to 5, so some sheets may get none of
            // these objects.
            for (std::uint32_t i = 0, n = next(6); i < n; ++i) {
                CondFormat cf = model.cond_formats[next(18)];
                cf.priority = next(1000);
                s.cond_formats.push_back(cf);
                // The bounds are the sheet's row and column counts, so each drawn cell can be
                // written as a key. Braces evaluate from left to right, which fixes that the row
                // is drawn before the column. A cell drawn twice simply replaces its comment.
                s.comments[CellRef{next(1048576), next(16384)}] = model.comments.begin()->second;
                s.hyperlinks[CellRef{next(200), next(200)}] = model.hyperlinks.begin()->second;
                Chart c = model.charts[next(2)];
                // Sevenths such as 1/7 have no finite decimal form, so the written digits have to
                // be enough to read back a float that is written the same way again.
                c.anchor.dx = static_cast<float>(next(1000)) / 7.0f;
                s.charts.push_back(c);
                s.images.push_back(model.images[next(2)]);
                s.shapes.push_back(model.shapes[next(2)]);
                s.sparklines.push_back(model.sparklines[0]);
                s.slicers.push_back(model.slicers[next(2)]);
                s.pivots.push_back(model.pivots[next(2)]);
                s.tables.push_back(model.tables[0]);
                s.validations.push_back(model.validations[next(2)]);
            }
            if (next(2)) s.autofilter = model.autofilter;
            s.cells.set(next(100), next(10), Cell{Value::number(next(1000) * 0.25), nullptr, 0});
            wb.push_sheet(std::move(s));
        }
        expect_objects_round_trip(wb);
    }
}

TEST(IoSheetObjects, WrittenForms) {
    std::string line = collapse_lines(objects_text(objects_workbook()));
    // Each fragment only has to occur somewhere in the text, with line breaks already collapsed,
    // so indentation does not matter here. Key order, spacing and number forms do. Colours appear
    // in decimal: 0x112233 is 17 * 65536 + 34 * 256 + 51 = 1122867. Those fragments that end in an
    // open brace or a comma check just the start of a record.
    const std::string fragments[] = {
        // Tables, filters, slicers.
        R"("filter": [[0, {"Values": {"values": ["East", "West"], "blanks": true}}], [1, {"Custom": {"a": [">", "10"], "b": ["<", "20"], "and": true}}], [2, {"Top10": {"bottom": true, "percent": true, "count": 25}}]], "table_type": "queryTable", "connection_id": 4})",
        R"({"name": "Q1", "totals": "Sum", "totals_label": null, "formula": "=[@Q2]*2", "unique_name": null, "xml": {"map_id": 3, "xpath": "/r/q1", "data_type": "double", "denormalized": true}})",
        R"("autofilter": {"range": {"start": {"row": 0, "col": 5}, "end": {"row": 19, "col": 8}}, "criteria": [[2, {"AboveAverage": false}], [0, {"FillColor": {"Theme": [4, -250]}}], [1, {"FontColor": "Auto"}], [3, {"Icon": {"set": "3TrafficLights1", "id": 2}}], [3, {"Icon": {"set": "3Arrows", "id": null}}], [1, {"Custom": {"a": ["beginsWith", "A"], "b": null, "and": false}}]]})",
        R"({"id": 6, "table": "Sales", "column": "Region", "caption": "Region", "anchor": {"cell": {"row": 2, "col": 10}, "dx": 1.5, "dy": 0.1, "width": 480.0, "height": 288.0, "mode": "MoveOnly"}, "selected": null, "columns": 2})",
        // Conditional formats and validations.
        R"("rule": {"CellIs": {"op": "NotBetween", "a": "1", "b": "10", "style": {"font": )",
        R"("rule": {"Blanks": {"style": {"font": )",
        R"("rule": {"ColorScale": {"stops": [["Min", {"Rgb": 16279915}], [{"Percentile": 50.0}, {"Theme": [9, 400]}], ["Max", {"Rgb": 6536827}]]}}, "priority": 16)",
        R"("rule": {"DataBar": {"min": {"Formula": "$A$1"}, "max": {"Number": 1e+20}, "color": {"Rgb": 6524614}, "gradient": true, "show_value": true}}, "priority": 17)",
        R"("rule": {"IconSet": {"set": "3Arrows", "thresholds": [{"Percent": 33.5}, {"Percent": 67.0}], "reverse": true, "show_value": true}}, "priority": 18)",
        R"("rule": {"AboveAverage": {"below": false, "equal": false, "std_dev": 2, "style": )",
        R"({"ranges": [{"start": {"row": 0, "col": 3}, "end": {"row": 99, "col": 3}}], "kind": "List", "op": "Between", "f1": "\"Yes,No\"", "f2": null, "allow_blank": true, "in_cell_dropdown": true, "input_title": "Pick", "input_message": "", "show_input": true, "error_title": "", "error_message": "", "error_style": "Information", "show_error": true})",
        // Comments and hyperlinks: keys in row order, a note without dates has six keys.
        R"("comments": {"C2": {"author": "Ann", "text": "Note\nwith a line", "replies": [], "threaded": false, "resolved": false, "visible": true}, "A10": {"author": "Bo", "text": "Thread", "replies": [["Cy", "Agreed"], ["Ann", "Done"]], "threaded": true, "resolved": true, "visible": false, "dates": ["2024-01-02T03:04:05", "2024-01-03T00:00:00", "2024-01-04T00:00:00"]}})",
        R"("hyperlinks": {"A1": {"target": "https://example.com/?a=1&b=2", "tooltip": "Example", "external": true}, "AB6": {"target": "Sheet1!A1", "tooltip": null, "external": false}})",
        // Charts.
        R"({"kind": {"Polynomial": 3}, "name": null, "forward": 1.5, "backward": 1e-7, "intercept": null, "display_equation": false, "display_r_squared": false, "color": {"Theme": [1, 0]}, "width": null, "dash": null})",
        R"({"kind": {"MovingAverage": 4}, )",
        R"({"kind": "Linear", "name": "Fit", "forward": 0.0, "backward": 1e-7, "intercept": -2.5, )",
        R"("width": 0.1, "dash": null})",
        R"("dash": "LgDashDotDot"})",
        R"({"name": null, "categories": null, "values": "Sheet1!$C$2:$C$9", "bubble_sizes": "Sheet1!$D$2:$D$9", "color": null, "secondary": true, "kind": null, "smooth": false, "trendlines": []})",
        R"("legend": "Bottom", "data_labels": true, "gridlines": true, "style": 201, "x_title": "Quarter", "y_title": null, "source": "Sheet1!$A$1:$C$10", "by_rows": true, "pivot": "PivotTable1"})",
        R"("title": null, "series": [], "legend": "Right", "data_labels": false, "gridlines": true, "style": 2, "x_title": null, "y_title": null, "source": null, "by_rows": false, "pivot": null})",
        // Pictures, shapes, sparklines.
        R"({"id": 8, "anchor": {"cell": {"row": 40, "col": 0}, "dx": 1.5, "dy": 0.1, "width": 480.0, "height": 288.0, "mode": "MoveOnly"}, "data": "iVBORwD/AQ==", "mime": "image/png", "alt": "A logo"})",
        R"("fill": {"Rgb": 16776960}, "line": {"Theme": [3, -500]}, "text": "M 0 0 L 10 10", "format": {"no_line": false, "font_size": null, "bold": false, "italic": false, "font": null, "text_color": null, "text_outline": null, "align": null, "anchor": null, "rtl": false}})",
        R"("format": {"no_line": true, "font_size": 14.5, "bold": true, "italic": true, "font": "Arial", "text_color": {"Rgb": 1122867}, "text_outline": [{"Rgb": 255}, 0.75], "align": "Right", "anchor": "Middle", "rtl": true}})",
        R"("sparklines": [{"cell": {"row": 4, "col": 5}, "source": "Sheet1!A5:D5", "kind": "Column", "color": {"Theme": [5, 0]}, "markers": true}])",
        // Pivot tables.
        R"({"id": 3, "name": "Summary", "source": "Sales", "anchor": {"row": 0, "col": 12}, "rows": [{"source_col": "Region", "sort": "None", "date_group": "None", "collapsed_items": ["East"]}], "columns": [{"source_col": "Date", "sort": "Desc", "date_group": "Quarters", "collapsed_items": []}], "values": [{"source_col": "Q1", "func": "StdDevP", "name": "Spread", "show_as": "PercentOfRowTotal", "number_format": "#,##0"}, {"source_col": "Q2", "func": "Sum", "name": "", "show_as": "Normal", "number_format": null}], "filters": [{"source_col": "Year", "selected": ["2024"]}, {"source_col": "Team", "selected": null}], "layout": "Outline", "grand_totals_rows": true, "grand_totals_cols": true, "subtotals": true, "subtotals_top": false, "style": "PivotStyleLight16", "show_headers": true, "last_range": {"start": {"row": 0, "col": 12}, "end": {"row": 8, "col": 15}}, "calculated_fields": [{"name": "Bonus", "formula": "=Q1*0.1"}], "values_on_rows": true, "values_position": 1})",
        R"("last_range": null, "calculated_fields": [], "values_on_rows": false, "values_position": null})",
    };
    // EXPECT and not ASSERT, so that one run lists every fragment that is absent.
    for (const std::string& f : fragments) EXPECT_NE(line.find(f), std::string::npos) << f;
    // A rule with its own style writes it whole; colour scales, data bars and
    // icon sets have none.
    EXPECT_EQ(line.find(R"("ColorScale": {"style")"), std::string::npos);
    // The layout: a variant with content opens its own object on the next lines.
    EXPECT_NE(objects_text(objects_workbook()).find("\"rule\": {\n            \"Blanks\": {\n              \"style\": {"),
              std::string::npos);
}

// A compact hand-written document: every kind of object, records in object
// and array form with keys in other orders, one-key enumeration objects and
// "$" or lower-case cell keys; it reads, and writes in the file's layout.
TEST(IoSheetObjects, CompactFixtureWithEveryKind) {
    // Binary mode keeps the bytes as they are in the file, without line-end conversion on
    // platforms that do it.
    std::ifstream in(std::string(KG_TEST_DATA_DIR) + "/io_objects_book.json", std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    auto wb = read_workbook_json(ss.str());
    ASSERT_TRUE(wb.ok()) << wb.error().text();
    const Sheet& s = wb->sheet(0);
    ASSERT_EQ(s.cond_formats.size(), 2u);
    EXPECT_EQ(s.cond_formats[0].rule.kind, CfRuleKind::CellIs);
    EXPECT_EQ(s.cond_formats[0].rule.op, CfOperator::Greater);
    EXPECT_EQ(s.cond_formats[0].rule.b, std::nullopt);
    EXPECT_TRUE(s.cond_formats[0].rule.style.font.bold);
    EXPECT_EQ(s.cond_formats[0].rule.style.number_format(), "0.0%");
    EXPECT_EQ(s.cond_formats[1].rule.stops.size(), 3u);
    EXPECT_TRUE(s.cond_formats[1].stop_if_true);
    EXPECT_EQ(s.validations.at(0).kind, ValidationKind::List);
    EXPECT_EQ(s.tables.at(0).columns.at(1).totals, TotalsFunction::Sum);
    EXPECT_EQ(s.autofilter->criteria.size(), 2u);
    EXPECT_EQ(s.comments.at(CellRef{1, 2}).text, "Note");
    EXPECT_EQ(s.comments.at(CellRef{9, 0}).dates.size(), 2u);
    EXPECT_EQ(s.hyperlinks.at(CellRef{6, 1}).target, "Sheet2!A1");
    EXPECT_EQ(s.charts.at(0).series.at(0).trendlines.at(0).order, 2);
    EXPECT_EQ(s.images.at(0).data, (std::vector<std::uint8_t>{0, 1, 2}));
    EXPECT_EQ(s.images.at(0).anchor.mode, AnchorMode::Absolute);
    EXPECT_EQ(s.shapes.at(0).kind, ShapeKind::RoundedRectangle);
    EXPECT_EQ(s.shapes.at(0).format.font_size, 14.0f);
    EXPECT_EQ(s.slicers.at(0).columns, 2u);
    ASSERT_EQ(s.pivots.size(), 2u);
    EXPECT_EQ(s.pivots[1].rows.at(0).sort, PivotSort::None);
    // Keys are written from the cell position and not from the text that was read, so "$" signs
    // and lower-case letters are gone: {1, 2} becomes C2 and {6, 1} becomes B7. Fields absent from
    // the input appear with their defaults.
    std::string line = collapse_lines(objects_text(*wb));
    EXPECT_NE(line.find(R"("comments": {"C2": {"author": "Ann")"), std::string::npos);
    EXPECT_NE(line.find(R"("hyperlinks": {"B7": {"target": "Sheet2!A1", "tooltip": null, "external": false}})"),
              std::string::npos);
    EXPECT_NE(line.find(R"("rule": {"CellIs": {"op": "Greater", "a": "10", "b": null, "style": {)"), std::string::npos);
    // The comparison starts from the writer's own text, because the compact file differs from it
    // in layout and key order.
    expect_objects_round_trip(*wb);
}

TEST(IoSheetObjects, UnfilteredTableWritesAnEmptyFilter) {
    Workbook wb = new_workbook();
    Table t;
    t.name = "T";
    wb.sheet_mut(0)->tables.push_back(t);
    // No filter is written as an empty list, not as null. The fragment runs on to the end of the
    // record, so it also fixes that connection_id comes last.
    EXPECT_NE(collapse_lines(objects_text(wb)).find(R"("filter_button": true, "filter": [], "table_type": null, "connection_id": null}])"),
              std::string::npos);
}

TEST(IoSheetObjects, CellsPastTheSheetAreLeftOutOfTheKeyedMaps) {
    Workbook wb = new_workbook();
    // Rows run from 0 to 1048575 and columns from 0 to 16383, so this comment and the first
    // hyperlink lie just one past the edge, while the second hyperlink sits in the last column,
    // XFD. Writing still succeeds; the outside entries are dropped and the comments map comes out
    // empty.
    wb.sheet_mut(0)->comments[CellRef{1048576, 0}] = Comment{};
    wb.sheet_mut(0)->hyperlinks[CellRef{0, 16384}] = Hyperlink{"x", std::nullopt, false};
    wb.sheet_mut(0)->hyperlinks[CellRef{0, 16383}] = Hyperlink{"y", std::nullopt, false};
    std::string line = collapse_lines(objects_text(wb));
    EXPECT_NE(line.find(R"("comments": {}, "hyperlinks": {"XFD1": {"target": "y")"), std::string::npos);
    // This holds although entries were dropped, since they are already absent from the first text.
    expect_objects_round_trip(wb);
}

TEST(IoSheetObjects, ListLengthIsBounded) {
    std::string many = R"([{"rows": [{"collapsed_items": [)";
    // The <= makes one element more than the limit, 1048577 in all. The text before the list is 32
    // characters, the first element takes 2 and each later one 3 with its comma, so the allowed
    // elements end at 32 + 2 + 3 * 1048575 = 3145759. After the next comma, column 3145761 is the
    // opening quote of the surplus element, where the error is expected.
    for (std::size_t i = 0; i <= kMaxObjectListLength; ++i) many += i ? R"(,"")" : R"("")";
    many += "]}]}]";
    EXPECT_EQ(testing::read_error("pivots", many), "a list holds more than 1048576 elements at line 1 column 3145761");
}

}  // namespace
}  // namespace kg::sheet::io
