// DrawingML chart parts ("xl/charts/chartN.xml", a c:chartSpace document):
// one model chart written as a fixed, minimal chart (plot groups, series
// with their references and cached values, axes, legend and titles), and
// any chart part read back into what the model holds. Formatting beyond
// series colours, markers, the texts' fonts, hidden and logarithmic axes,
// gridlines and the bars' gap and overlap, axis bounds, number formats, 3-D
// settings and surface charts are not kept.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "components/model/workbook/charts.h"
#include "components/model/workbook/workbook.h"
#include "formats/opc/xml.h"

namespace kg::sheet::io {

inline constexpr const char* kChartContentType = "application/vnd.openxmlformats-officedocument.drawingml.chart+xml";

// The DrawingML preset dash names, in LineDash order.
inline constexpr std::string_view kChartDashNames[] = {
    "solid", "dot", "dash", "lgDash", "dashDot", "lgDashDot", "lgDashDotDot", "sysDash", "sysDot", "sysDashDot", "sysDashDotDot"};

// The DrawingML marker symbol names, in MarkerSymbol order.
inline constexpr std::string_view kChartMarkerNames[] = {"none", "auto", "circle", "dash", "diamond", "dot",
                                                         "plus", "square", "star", "triangle", "x"};
// The size of the circles scatter points show without a marker of their own.
inline constexpr std::uint8_t kScatterMarkerSize = 5;

// Kinds saved as chartex parts rather than as chart parts.
bool is_extended_chart_kind(ChartKind kind);

// The whole chart part of `chart`, which sits on sheet `sheet` (references
// without a sheet name refer to it). Never fails.
std::string write_chart_part(const Workbook& workbook, std::size_t sheet, const Chart& chart);

// A chart or axis title: one paragraph per line, in `font` where it has one
// (its theme colours resolved through `theme`).
std::string write_chart_title(std::string_view text, const ChartFont& font = {}, const Theme& theme = {});

// The cell values a series reference covers, row by row, for the part's
// caches: none for anything but one reference to a known sheet, and for
// more than 100,000 cells after cutting to the sheet's used range.
std::optional<std::vector<Value>> evaluate_chart_reference(const Workbook& workbook, std::size_t sheet,
                                                           std::string_view text);

// A parsed chart part into a chart (id 0, anchor empty); none when it has
// no chart, no plot area or no known plot group.
std::optional<Chart> read_chart_part(const formats::opc::XmlNode& root);

// What a chart part shows that reading leaves out ("data tables", "error
// bars", "3-D", ...), named once each, in byte order; the reader of a
// workbook warns of them. The fonts of the texts the model keeps (face,
// size, bold, italic, colour) are read into `Chart::fonts`; other text
// properties are named.
std::vector<std::string> chart_details_not_kept(const formats::opc::XmlNode& root);

// A DrawingML colour (srgbClr, sysClr's lastClr, schemeClr) under an
// element such as solidFill; modifiers are not read.
std::optional<Color> read_drawing_color(const formats::opc::XmlNode& element);
// The text of a rich-text element (`rich`): its paragraphs' runs, one line a
// paragraph; none when that is empty.
std::optional<std::string> rich_text_lines(const formats::opc::XmlNode& rich);

}  // namespace kg::sheet::io

namespace kg::sheet::io {

inline constexpr const char* kChartexContentType = "application/vnd.ms-office.chartex+xml";
inline constexpr const char* kChartStyleContentType = "application/vnd.ms-office.chartstyle+xml";
inline constexpr const char* kChartColorsContentType = "application/vnd.ms-office.chartcolorstyle+xml";
inline constexpr const char* kChartexRelationship = "http://schemas.microsoft.com/office/2014/relationships/chartEx";
inline constexpr const char* kChartStyleRelationship = "http://schemas.microsoft.com/office/2011/relationships/chartStyle";
inline constexpr const char* kChartColorsRelationship =
    "http://schemas.microsoft.com/office/2011/relationships/chartColorStyle";
// The hidden names through which extended charts reach their data:
// "_xlchart.v1.0", "_xlchart.v1.1", ... numbered once per save.
inline constexpr std::string_view kChartexNamePrefix = "_xlchart.v1.";

// An extended chart (histogram, waterfall, funnel, treemap, sunburst, box
// and whisker) as a chartex part. Every data reference goes through a hidden
// name: its text is appended to `references`, whose entry n the workbook
// part writes as "_xlchart.v1.n".
std::string write_chartex_part(const Workbook& workbook, std::size_t sheet, const Chart& chart,
                               std::vector<std::string>& references);
// The fixed chart style and colour style parts every extended chart carries.
std::string write_chart_style_part();
std::string write_chart_colors_part();
// A chartex part into a chart; none without a plot area region, without a
// series, or with a series of an unknown layout. Series references read as
// the hidden names the part names; the workbook reader resolves them.
std::optional<Chart> read_chartex_part(const formats::opc::XmlNode& root);
// What a chartex part shows that reading leaves out, as chart_details_not_kept
// names it: the fonts its texts set (the part is written with the default
// ones).
std::vector<std::string> chartex_details_not_kept(const formats::opc::XmlNode& root);

}  // namespace kg::sheet::io
