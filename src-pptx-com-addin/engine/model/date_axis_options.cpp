/*
 * Turns a `dateFormat` object into a DateAxisFormat: only the boolean true makes a date axis, and
 * the pattern must be text.
 */
#include "src-pptx-com-addin/engine/model/date_axis_options.h"

#include "src-pptx-com-addin/engine/json/json_read.h"

namespace kg::chart {

DateAxisFormat read_date_axis_format(const Json& date_format) {
    DateAxisFormat o;
    o.treat_as_date = json_is_true(json_member(date_format, "treatAsDate"));
    o.pattern = json_string(json_member(date_format, "format"));
    return o;
}

}  // namespace kg::chart
