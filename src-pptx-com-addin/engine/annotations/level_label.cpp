// The label of a level annotation: the signed difference between two values
// and the change relative to the first.
#include <cmath>

#include "src-pptx-com-addin/engine/annotations/label_box.h"
#include "src-pptx-com-addin/engine/annotations/label_lines.h"
#include "src-pptx-com-addin/engine/annotations/value_texts.h"
#include "src-pptx-com-addin/engine/document/arrow_kinds.h"
#include "src-pptx-com-addin/engine/model/chart_context.h"

namespace kg::chart::annotations {

std::vector<LabelLine> level_label_lines(const text::TextMetrics& metrics, const AnnotationStyle& style, double start_value,
                                         double end_value) {
    // Stands in when the metrics carry no context; static, because formats is a reference to it.
    static const LabelNumberFormats kNoFormats;
    const LabelNumberFormats& formats = metrics.context ? metrics.context->model.number_formats : kNoFormats;
    const bool hundred_percent =
        metrics.context && metrics.context->model.stacking_mode == StackingMode::HundredPercent;

    const double difference = end_value - start_value;
    double percentage = 0;  // no relative change from 0
    // From 40 to 55 this gives 15 points, where the relative change would be 37.5.
    if (hundred_percent) percentage = difference;  // the values are percentages already
    else if (start_value != 0) percentage = difference / std::fabs(start_value) * 100;  // a NaN start too

    const std::string absolute_text = signed_value_text(difference, annotation_number_format(formats, style, false));
    const std::string percentage_text =
        signed_value_text(percentage, annotation_number_format(formats, style, true));
    // Both texts are passed whichever lines the entry shows; label_parts makes the choice. The
    // centres are relative to 0.
    return annotation_label_font(metrics, style, arrow_kind_word(ArrowKind::Level), absolute_text, percentage_text, 0);
}

std::vector<LabelItem> level_label_items(const text::TextMetrics& metrics, const AnnotationStyle& style, double start_value,
                                         double end_value) {
    return label_items(level_label_lines(metrics, style, start_value, end_value));
}

// Goes through the same lines as level_label_lines, so the box matches their measured texts; only
// the stacked positions are dropped.
BoxSize level_label_box_extent(const text::TextMetrics& metrics, const AnnotationStyle& style, double start_value,
                               double end_value) {
    const auto items = level_label_items(metrics, style, start_value, end_value);
    if (items.empty()) return {};
    return label_box_size(items, label_shape(style));
}

}  // namespace kg::chart::annotations
