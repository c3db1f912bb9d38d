// A linked range turned into the chart's data: which way its series run,
// whether its size fits a chart, the new seriesData, the series colours and
// label number format taken over from the workbook, and the fingerprint
// that tells a later refresh whether anything changed.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/json.h"
#include "components/sheet-link/chart_grid.h"
#include "src-pptx-com-addin/excel-link/a1_refs.h"
#include "src-pptx-com-addin/excel-link/link_record.h"
#include "src-pptx-com-addin/excel-link/range_grid.h"

namespace kg::addin::excel {

// A linked range holds at least 2 × 2 and at most this many cells each way.
inline constexpr std::size_t kMaxLinkedRangeSide = 200;

struct RangeMapping {
    std::string fingerprint;
    // The fingerprints earlier versions stored for this range (see
    // RangeFingerprint); a refresh writes `fingerprint` alone.
    std::vector<std::string> earlier_fingerprints;
    std::optional<std::string> applied_format;
    int coloured_series = 0;
    bool changed = true;
};

RangeGrid transpose_grid(const RangeGrid& grid);
// None when the range fits, else the text shown to the user.
std::optional<std::string> check_range_shape(const RangeGrid& grid);
// The same judgement from the range's extent alone, before its cells are
// read: a range of whole columns or a whole sheet is refused with the size
// text instead of Excel being asked for millions of values.
std::optional<std::string> check_range_extent(const SheetRange& range);
// "2 series: Q1, Q2", "4 series: A, B, C and 1 more".
std::string orientation_summary(const RangeGrid& grid, LinkOrientation orientation);
kg::sheet::link::DataCell normalise_cell(const GridCell& cell);
Json series_data_for_grid(const Json& document, const RangeGrid& grid, LinkOrientation orientation);
// White ("#ffffff" in any case) counts as no colour.
std::optional<std::string> series_cell_colour(const std::optional<std::string>& colour);
// Writes the range's data, colours, number format and the updated link into
// the document; `time` becomes the link's lastUpdated when given.
RangeMapping apply_range_to_document(Json& document, const RangeGrid& grid, ExcelLink& link,
                                     const std::optional<std::string>& time);
// The fingerprint a refresh would store, with those earlier versions stored
// for the same range; the document unchanged.
RangeFingerprint range_fingerprint(const Json& document, const RangeGrid& grid, LinkOrientation orientation);

}  // namespace kg::addin::excel
