// The label fonts of a pie, which parts a label shows, and the fitting of a
// label's parts into one line of a given width (the name part shortened
// with "..."), with the measuring of one text in one font.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/json.h"
#include "src-pptx-com-addin/engine/model/data_label_options.h"
#include "src-pptx-com-addin/engine/model/pie_options.h"
#include "src-pptx-com-addin/engine/pie/pie_records.h"
#include "src-pptx-com-addin/engine/text/text_metrics.h"

namespace kg::chart {

// `seriesLabels` and `annotations.dataLabels` fonts (sizes points x 1.333;
// 12 pt and 10 pt, "Arial" when absent). `label_parts` (which parts a label
// shows) is read with the pie options.
PieLabelFonts pie_label_fonts(const PieOptions& pie, const DataLabelOptions& data);

// (width, height) of a text in one font: the metrics' width chain, the
// recorded height of that text and size, else the family's line height.
// The empty text measures (0, 0).
std::pair<double, double> measure_text_box(const text::TextMetrics& metrics, std::string_view text, double size_px,
                                           std::string_view family);

// The label's text runs: each part as it is, except that the name part (the
// shortenable one) shows `name`, the possibly shortened name text.
std::vector<LabelTextPart> pie_label_runs(const std::vector<LabelTextPart>& parts, std::string_view name);

// Joins the parts into one line no wider than `max_width` where it can: line
// breaks in the name part read as spaces, and the first shortenable part
// loses characters behind "..." (at most ten shortenings). Parts with the
// value-font flag are measured in the value font (a leading " - " in the
// primary font); the height is the largest line height. An infinite width
// never shortens.
FittedLabelText fit_label_text(const text::TextMetrics& metrics, const std::vector<LabelTextPart>& parts,
                               double max_width, const PieLabelFonts& fonts);

}  // namespace kg::chart
