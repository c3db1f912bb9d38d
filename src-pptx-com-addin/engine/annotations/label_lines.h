// The lines of an annotation label. A label shows up to three lines, chosen
// by the entry's `labelParts` (or its `displayMode`):
//
//   part          text                         size key / colour key
//   "label"       the entry's label or text    fontSize / fontColor
//   "absolute"    the signed difference        fontSizeAbsolute / fontColorAbsolute
//   "percentage"  the signed change in %       fontSizePercentage / fontColorPercentage
//
// The value lines after the first are written in parentheses and default to
// lighter greys; the lines are stacked one pixel apart around a centre.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "src-pptx-com-addin/engine/annotations/label_box.h"
#include "src-pptx-com-addin/engine/model/annotation_options.h"
#include "src-pptx-com-addin/engine/model/chart_context.h"
#include "src-pptx-com-addin/engine/text/text_metrics.h"

namespace kg::chart::annotations {

// One line of a label, in canvas pixels unless said otherwise.
struct LabelLine {
    std::string part;    // "label", "absolute" or "percentage"
    std::string text;    // what the line shows
    std::string colour;  // normalized colour text, or the default grey
    double size = 0;        // font size in points, as the document gives it
    double pixel_size = 0;  // size x 1.333
    double width = 0;       // measured width of the text
    double height = 0;      // max(pixel size, floor(pixel size x 1.1 + 0.5))
    double centre_y = 0;    // vertical centre after stacking

    friend bool operator==(const LabelLine&, const LabelLine&) = default;
};

// The entry's `label`, else its `text`, trimmed of Unicode white space; a
// blank one is passed over. May be empty.
std::string annotation_label_text(const AnnotationStyle& style);

// The entry's `fontFamily`, else the chart's shared label font family
// (`AnnotationOptions::label_font_family`), else "Arial" (an empty text
// counts).
std::string annotation_font_family(const AnnotationStyle& style, const std::optional<std::string>& shared_family);
std::string annotation_font_family(const ChartContext& context, const AnnotationStyle& style);

// The parts the label shows, in order. `kind` is "cagr", "difference" or
// "level"; CAGR labels have no "absolute" line. A `labelParts` array keeps its
// allowed names once each in its order; without one that names any, the
// `displayMode` decides, with "label" in front when the entry has a label text.
std::vector<std::string> label_parts(const AnnotationStyle& style, std::string_view kind);

// The measured and stacked lines of the label, centred on `centre_y`.
// `metrics.context` gives the shared font family (none: defaults).
std::vector<LabelLine> annotation_label_font(const text::TextMetrics& metrics, const AnnotationStyle& style,
                                             std::string_view kind, std::string_view absolute_text,
                                             std::string_view percentage_text, double centre_y);

// (pixel size, width, height) of each line.
std::vector<LabelItem> label_items(const std::vector<LabelLine>& lines);

// The entry's `labelShape` when it is a text, else "pill".
std::string label_shape(const AnnotationStyle& style);

// The lines of a level annotation's label between two values, centred on 0:
// the absolute text is the signed end - start, the percentage text the signed
// change relative to |start| (0 from a start of 0; on 100 % charts the
// difference itself, in percentage points).
std::vector<LabelLine> level_label_lines(const text::TextMetrics& metrics, const AnnotationStyle& style, double start_value,
                                         double end_value);

// The box the entry's label would get; (0, 0) when it has no line.
BoxSize label_box_extent(const text::TextMetrics& metrics, const AnnotationStyle& style, std::string_view kind,
                         std::string_view absolute_text, std::string_view percentage_text);

}  // namespace kg::chart::annotations
