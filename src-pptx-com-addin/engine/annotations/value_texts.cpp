#include "engine/annotations/value_texts.h"

#include <cmath>

#include "engine/format/label_formats.h"
#include "engine/format/number_format.h"
#include "engine/json/json_read.h"

namespace kg::engine::annotations {

Json annotation_number_format(const Json& document, const Json& entry, bool percentage) {
    const Json& spec = json_member(entry, percentage ? "numberFormatPercentage" : "numberFormatAbsolute");
    if (spec.is_object()) return kg::engine::annotation_number_format(document, spec, percentage ? "%" : "");
    if (percentage) return kg::engine::annotation_number_format(document, json_null(), "%");
    // Absolute values show in the data labels' format unless the entry says
    // otherwise.
    static const Json kLinkedToDataLabels{{"mode", "linked"}, {"source", "dataLabels"}};
    return kg::engine::annotation_number_format(document, kLinkedToDataLabels, "");
}

std::string signed_value_text(double value, const Json& format) {
    const bool negative = value < 0 || std::isnan(value);
    return (negative ? "-" : "+") + format_number(std::fabs(value), format);
}

}  // namespace kg::engine::annotations
