/*
 * Turns two column values and a step count into a signed growth text, or a fixed text when no
 * finite rate exists.
 */
#include "src-pptx-com-addin/engine/annotations/cagr_texts.h"

#include <cmath>

#include "src-pptx-com-addin/engine/annotations/value_texts.h"

namespace kg::chart::annotations {

std::string cagr_rate_text(const ChartContext& context, const AnnotationStyle& style, double rate_percent) {
    return signed_value_text(rate_percent, annotation_number_format(context.model.number_formats, style, true));
}

std::string cagr_label_text(const ChartContext& context, const AnnotationStyle& style, double start_value, double end_value,
                            double periods) {
    const bool computable = start_value > 0 && end_value >= 0 && std::isfinite(start_value) &&
                            std::isfinite(end_value) && periods > 0;
    if (!computable) return kCagrNotMeaningful;
    // 121 / 100 is 1.21, its power 1 / 2 is 1.1, so the rate is 0.1.
    const double rate = std::pow(end_value / start_value, 1 / periods) - 1;
    // Finite inputs can still overflow, as 1e300 / 1e-300 does.
    if (!std::isfinite(rate)) return kCagrNotMeaningful;
    return cagr_rate_text(context, style, rate * 100);
}

}  // namespace kg::chart::annotations
