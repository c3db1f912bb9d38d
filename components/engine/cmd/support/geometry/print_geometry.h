// Geometry of the page renderer, ink strokes and chart insertion: sums of
// line sizes over spans, arc and ellipse outlines, placing outlines, ink
// point texts, and two scans over a range. Points are 32-bit floats unless
// said otherwise.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "components/core/cell_ref.h"
#include "components/model/workbook/workbook.h"
#include "formats/pdf/pdf_writer.h"

namespace kg::sheet {

// A point on a printed page, in points: the PDF writer's own.
using PagePoint = formats::pdf::PdfPoint;

// The standard font of the PDF writer nearest a cell font: its family's,
// bold and italic as the font is.
int font_number(const Font& font);

// The start plus the sizes of the lines first..last (hidden lines 0; an
// empty span gives the start).
double row_span_sum(const Sheet& sheet, std::uint32_t first, std::uint32_t last, double start);
double column_span_sum(const Sheet& sheet, std::uint32_t first, std::uint32_t last, double start);

// Segments of an arc: one per 5 degrees of min(|a1 - a0|, 2π), 2..400 (a
// sweep a hair over a multiple of 5 degrees takes no extra segment).
std::uint32_t arc_segment_count(float a0, float a1);
// Points i = first..last of an arc split into n segments; angle 0 points up
// and angles grow clockwise (y grows downwards). last < first walks back.
std::vector<PagePoint> arc_points(float cx, float cy, float radius, float a0, float a1, std::uint32_t n,
                                  std::int64_t first, std::int64_t last);
// Points i = first..last-1 of an ellipse with 72 points, starting rightmost.
std::vector<PagePoint> ellipse_points(float left, float top, float width, float height, std::uint32_t first,
                                      std::uint32_t last);
std::vector<PagePoint> place_shape_points(const std::vector<PagePoint>& points, float dx, float dy, float scale);
// "x,y" relative to the origin, each with one decimal always written.
std::vector<std::string> stroke_point_texts(const std::vector<std::pair<double, double>>& points, double origin_x,
                                            double origin_y);
// The range's cells, row by row, inside none of the ranges to avoid.
std::vector<CellRef> uncovered_cells(const RangeRef& range, const std::vector<RangeRef>& avoid);
// A cell of the range holds a Number (a spilled value counts).
bool range_has_number(const Sheet& sheet, const RangeRef& range);
// Some range of the list, tried in order, holds a Number.
bool ranges_hold_number(const Sheet& sheet, const std::vector<RangeRef>& ranges);

}  // namespace kg::sheet
