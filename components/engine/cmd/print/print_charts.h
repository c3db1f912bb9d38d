// Sheet charts and sparklines on printed pages: the sheet chart drawing's
// primitives, in sheet pixels, turned into PDF operations.
#pragma once

#include <cstdint>
#include <vector>

#include "components/chart/chart_shapes.h"
#include "components/engine/cmd/support/geometry/page_layout.h"
#include "components/model/workbook/charts.h"
#include "components/model/workbook/workbook.h"
#include "formats/pdf/pdf_writer.h"

namespace kg::sheet {

// Draws the primitives with (x, y) mapped to (origin + k x, origin + k y)
// and every length times k; sectors become polygons of at most 400 sides,
// texts are placed by their anchors with the standard font's widths.
void render_chart_primitives(kg::formats::pdf::PdfPage& page, const std::vector<chart::ChartShape>& shapes,
                             float origin_x, float origin_y, float k);

// The sparklines whose cells lie in the body area, each drawn in its cell.
void draw_area_sparklines(kg::formats::pdf::PdfPage& page, const PrintedPage& body, const Workbook& workbook,
                          std::uint32_t sheet_index);

// One chart drawn into its page rectangle; `s` points per sheet pixel.
void draw_printed_chart(kg::formats::pdf::PdfPage& page, const Workbook& workbook, std::uint32_t sheet_index,
                        const Chart& chart, const PageRect& rect, float s);

}  // namespace kg::sheet
