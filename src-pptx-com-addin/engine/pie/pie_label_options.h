// What each slice of a pie shows: whether it has a data label and what it
// says, whether that label fits inside the slice and where, whether the
// slice has an outside (series) label and from which parts it is made, the
// angle at which that label leaves the slice, and a user's stored offset of
// it. Readers only: missing or mistyped keys take their defaults.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/json.h"
#include "src-pptx-com-addin/engine/model/data_label_options.h"
#include "src-pptx-com-addin/engine/model/pie_options.h"
#include "src-pptx-com-addin/engine/pie/pie_records.h"
#include "src-pptx-com-addin/engine/pie/pie_value_texts.h"
#include "src-pptx-com-addin/engine/pie_stacking/pie_label_angle.h"
#include "src-pptx-com-addin/engine/text/text_metrics.h"

namespace kg::chart {

// The slice's data-label text: data labels on (`annotations.dataLabels.visible`
// true, or its element at the slice index true), the share at least
// `pie.labelVisibilityThreshold`, not hidden by `pie.dataLabels.overrides`,
// and a non-empty text. None otherwise.
std::optional<std::string> pie_data_label_text(const PieOptions& pie, const DataLabelOptions& data_labels,
                                               const PieNumberFormats& formats, const PieSlice& slice);
// The same for a document, its options and number formats read first.
std::optional<std::string> pie_data_label_text(const Json& document, const PieSlice& slice);

enum class PieDataLabelFitKind { None, DoesNotFit, Fits };

struct PieDataLabelFit {
    PieDataLabelFitKind kind = PieDataLabelFitKind::None;
    std::string text;
    Rect box;  // when it fits: top-left relative to the pie centre
};

// Tries the label's box (text width + 2 by height + 1) centred at 80 % and
// then at 50 % of the ring along the slice's middle direction; a place fits
// when every corner lies in the ring 1.5 px inside both circles and, unless
// the slice is the whole circle, 1.5 px (along the arc) inside the slice.
PieDataLabelFit fit_pie_data_label(const text::TextMetrics& metrics, const PieSlice& slice,
                                   const PieGeometry& geometry);

// The parts of the slice's outside label, or none: the series-label parts
// when series labels are shown for it, with the data-label parts appended
// when its data label overflowed (in the value font when the label exists
// only because of the overflow).
std::optional<std::vector<LabelTextPart>> pie_series_label_parts(const PieOptions& pie, const PieSlice& slice,
                                                                 const PieOverflowMap& overflow,
                                                                 std::string_view absolute,
                                                                 std::string_view percentage);

// The stored offset of a series label from `pie.labels.overrides.<i>`:
// ratios of max(reference, 1) (`dxRatio`, `dyRatio`) or, older, pixels
// (`dx` with `dy`). None without one.
std::optional<std::pair<double, double>> pie_label_manual_offset(const PieOptions& pie, std::uint32_t slice_index,
                                                                 double width_reference, double height_reference);

}  // namespace kg::chart
