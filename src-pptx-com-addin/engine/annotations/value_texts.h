// Number formats and value texts of annotation labels: the absolute and the
// percentage line of an arrow or level label are signed ("+12", "-3.5%") and
// written in the entry's own format or, by default, the data labels' format.
#pragma once

#include <string>

#include "base/json.h"
#include "src-pptx-com-addin/engine/model/annotation_options.h"
#include "src-pptx-com-addin/engine/model/label_number_formats.h"

namespace kg::chart::annotations {

// The format of one value line of an annotation entry:
//   percentage  `numberFormatPercentage`; an object is resolved with the
//               postfix "%", anything else gives the plain custom format
//               with "%"
//   absolute    `numberFormatAbsolute`; an object is resolved without a
//               postfix, anything else follows the data labels' format
// Linked formats are followed as every label format is.
Json annotation_number_format(const LabelNumberFormats& formats, const AnnotationStyle& style, bool percentage);

// "-" for values below 0 and for NaN, else "+", followed by the magnitude in
// `format`: -2.5 -> "-2.5", 0 -> "+0", NaN -> "-NaN" under a custom format.
std::string signed_value_text(double value, const Json& format);

}  // namespace kg::chart::annotations
