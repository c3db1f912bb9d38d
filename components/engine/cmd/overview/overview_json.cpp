/*
 * Turns parts of the workbook model into JSON objects for the inspection commands.
 * cmd_document_inspect asks for one object per sheet and one per defined name; the sheet's object
 * in turn gathers those of its tables and charts, and a chart's object the texts of its
 * trendlines. cmd_cell_get uses the comment and hyperlink objects. The functions read constant
 * references and share no state besides the constant name tables, so they can be called in any
 * order. Missing optional parts mostly come out as JSON null, so a caller finds the same keys
 * every time.
 */
#include "components/engine/cmd/overview/overview_json.h"
#include "components/engine/cmd/support/names/a1_texts.h"

#include <cmath>

#include "components/engine/io/command_json.h"
#include "components/engine/io/json_values.h"
#include "components/model/workbook/drawings.h"
#include "components/model/workbook/sheet_access.h"
#include "components/model/workbook/validations_cond_formats.h"

namespace kg::sheet {
namespace {

// Looked up by the enum's integer value, as are the two tables below, so each must list its names
// in the order of the enumerators and grow along with them.
constexpr const char* kVisibilityNames[] = {"Visible", "Hidden", "VeryHidden"};
constexpr const char* kChartKindNames[] = {
    "ColumnClustered", "ColumnStacked", "ColumnStacked100", "BarClustered", "BarStacked", "BarStacked100",
    "Line", "LineMarkers", "LineStacked", "Pie", "Doughnut", "Area", "AreaStacked", "Scatter", "ScatterLines",
    "Bubble", "Radar", "Histogram", "Waterfall", "Funnel", "Treemap", "Sunburst", "BoxWhisker", "Stock", "Combo"};
constexpr const char* kTrendlineNames[] = {"Linear", "Exponential", "Logarithmic", "Polynomial", "Power",
                                           "MovingAverage"};

}  // namespace

std::string trendline_type_text(const Trendline& t) {
    const std::string name = kTrendlineNames[static_cast<int>(t.kind)];
    // Only these two kinds carry a number, and each takes it from its own field: a polynomial of
    // order 3 gives "Polynomial(3)", a moving average over 4 points gives "MovingAverage(4)".
    if (t.kind == Trendline::Kind::Polynomial) return name + "(" + std::to_string(t.order) + ")";
    if (t.kind == Trendline::Kind::MovingAverage) return name + "(" + std::to_string(t.period) + ")";
    return name;
}

kg::Json table_inspect_json(const Table& table) {
    kg::Json columns = kg::Json::array();
    for (const TableColumn& c : table.columns) columns.push_back(c.name);
    return kg::Json{{"name", table.name},
                    {"range", range_ref_to_a1(table.range)},
                    {"style", table.style},
                    {"totals", table.totals_row},
                    {"columns", std::move(columns)}};
}

kg::Json chart_inspect_json(const Chart& chart) {
    kg::Json trendlines = kg::Json::array();
    // The trendlines of all series go into one flat list, in series order. The answer doesn't tell
    // which series a trendline belongs to, and the series themselves are only counted.
    for (const Series& s : chart.series) {
        for (const Trendline& t : s.trendlines) trendlines.push_back(trendline_type_text(t));
    }
    return kg::Json{{"id", chart.id},
                    {"kind", kChartKindNames[static_cast<int>(chart.kind)]},
                    {"title", io::json_from_opt_string(chart.title)},
                    {"at", cell_ref_to_a1(chart.anchor.cell)},
                    {"series", chart.series.size()},
                    {"trendlines", std::move(trendlines)}};
}

kg::Json defined_names_inspect_json(const DefinedName& name) {
    // The emptiness test must come first, as front() on an empty string is undefined. The answer
    // starts with an equals sign either way: "Sheet1!$A$1" becomes "=Sheet1!$A$1", a formula that
    // has the sign isn't given a second one, and an empty formula becomes "=".
    const bool has_eq = !name.formula.empty() && name.formula.front() == '=';
    // The scope is tested for presence, not for its value, so a name scoped to index 0 gives 0 and
    // only a name without a scope gives null.
    return kg::Json{{"name", name.name},
                    {"refersTo", has_eq ? name.formula : "=" + name.formula},
                    {"scope", name.scope ? io::json_from_unsigned(*name.scope) : kg::Json(nullptr)}};
}

// Tables, charts and merges are listed one by one, while images, shapes, conditional formats,
// validations and comments are only counted.
kg::Json sheet_inspect_json(const Sheet& sheet, const Theme& theme) {
    kg::Json tables = kg::Json::array();
    for (const Table& t : sheet.tables) tables.push_back(table_inspect_json(t));
    kg::Json charts = kg::Json::array();
    for (const Chart& c : sheet.charts) charts.push_back(chart_inspect_json(c));
    const std::optional<RangeRef> used = sheet_used_range(sheet);
    kg::Json tab = nullptr;
    // The tab color stays null in two cases: the sheet has none, or color_to_hex yields no hex
    // text for it.
    if (sheet.tab_color) {
        if (auto hex = color_to_hex(*sheet.tab_color, theme)) tab = *hex;
    }
    return kg::Json{{"name", sheet.name},
                    {"visibility", kVisibilityNames[static_cast<int>(sheet.visibility)]},
                    {"usedRange", used ? kg::Json(range_ref_to_a1(*used)) : kg::Json(nullptr)},
                    {"cells", sheet.cells.size()},
                    {"freeze", io::json_from_opt_u32_pair(sheet.freeze)},
                    {"merges", ranges_to_a1_texts(sheet.merges)},
                    {"tables", std::move(tables)},
                    {"charts", std::move(charts)},
                    {"images", sheet.images.size()},
                    {"shapes", sheet.shapes.size()},
                    {"conditionalFormats", sheet.cond_formats.size()},
                    {"validations", sheet.validations.size()},
                    {"comments", sheet.comments.size()},
                    {"autofilter", sheet.autofilter ? kg::Json(range_ref_to_a1(sheet.autofilter->range)) : kg::Json(nullptr)},
                    {"protected", sheet.protection.has_value()},
                    {"tabColor", std::move(tab)},
                    {"zoom", sheet.zoom}};
}

kg::Json comment_to_json(const Comment& c) {
    kg::Json replies = kg::Json::array();
    // Replies keep their stored order, each as a pair with the author before the text.
    for (const auto& [author, text] : c.replies) replies.push_back(io::json_from_text_pair(author, text));
    return kg::Json{{"author", c.author},   {"text", c.text},       {"replies", std::move(replies)},
                    {"threaded", c.threaded}, {"resolved", c.resolved}, {"visible", c.visible},
                    {"dates", c.dates}};
}

kg::Json hyperlink_to_json(const Hyperlink& link) {
    return kg::Json{{"target", link.target}, {"tooltip", io::json_from_opt_string(link.tooltip)}, {"external", link.external}};
}

}  // namespace kg::sheet
