#include "src-pptx-com-addin/engine/annotations/value_texts.h"

#include <cmath>

#include "src-pptx-com-addin/engine/format/label_formats.h"
#include "src-pptx-com-addin/engine/format/number_format.h"

namespace kg::chart::annotations {

Json annotation_number_format(const Json& document, const AnnotationStyle& style, bool percentage) {
    // A format that is not an object is null here.
    if (percentage) return kg::chart::annotation_number_format(document, style.percentage_format, "%");
    if (style.absolute_format.is_object())
        return kg::chart::annotation_number_format(document, style.absolute_format, "");
    // Absolute values show in the data labels' format unless the entry says
    // otherwise.
    static const Json kLinkedToDataLabels{{"mode", "linked"}, {"source", "dataLabels"}};
    return kg::chart::annotation_number_format(document, kLinkedToDataLabels, "");
}

std::string signed_value_text(double value, const Json& format) {
    const bool negative = value < 0 || std::isnan(value);
    return (negative ? "-" : "+") + format_number(std::fabs(value), format);
}

}  // namespace kg::chart::annotations
