/*
 * Picks the format of a value line and writes a number as a sign followed by its magnitude.
 */
#include "src-pptx-com-addin/engine/annotations/value_texts.h"

#include <cmath>

#include "src-pptx-com-addin/engine/format/label_formats.h"
#include "src-pptx-com-addin/engine/format/number_format.h"

namespace kg::chart::annotations {

Json annotation_number_format(const LabelNumberFormats& formats, const AnnotationStyle& style, bool percentage) {
    return annotation_value_format(formats, style.absolute_format, style.percentage_format, percentage);
}

std::string signed_value_text(double value, const Json& format) {
    // NaN needs its own test because it is not below 0; negative zero is not either and gets "+".
    const bool negative = value < 0 || std::isnan(value);
    return (negative ? "-" : "+") + format_number(std::fabs(value), format);
}

}  // namespace kg::chart::annotations
