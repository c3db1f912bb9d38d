// DATEVALUE and TIMEVALUE: dates and times read from text as typed input.
#include <cmath>
#include <string_view>

#include "components/core/cell_input.h"
#include "components/functions/date/date_functions.h"
#include "components/functions/date/date_support.h"

namespace kg::sheet {

namespace {

struct DateTextValue {
    double serial = 0;
    bool has_date = false;
};

// The text must read as a date, a date and time, or a time: a number whose
// recognised format holds d, y or h.
ValueOr<DateTextValue> date_text_value(FunctionArgs args, const FunctionContext& context) {
    if (args.empty()) return CellError::Value;
    const Value v = value_to_scalar(args[0].value);
    if (v.is_error()) return v.as_error();
    if (!v.is_text()) return CellError::Value;
    const CellInput input = parse_cell_input(v.as_text(), dates::date_system(context));
    if (!input.value.is_number() || !input.format) return CellError::Value;
    const std::string_view format = *input.format;
    const bool has_date = format.find_first_of("dy") != std::string_view::npos;
    if (!has_date && format.find('h') == std::string_view::npos) return CellError::Value;
    return DateTextValue{input.value.as_number(), has_date};
}

}  // namespace

Value fn_datevalue(FunctionArgs args, FunctionContext& context) {
    const ValueOr<DateTextValue> read = date_text_value(args, context);
    if (!read.ok()) return finish_result(read.error());
    if (!read.value().has_date) return finish_result(CellError::Value);
    return finish_result(Value::number(std::floor(read.value().serial)));
}

Value fn_timevalue(FunctionArgs args, FunctionContext& context) {
    const ValueOr<DateTextValue> read = date_text_value(args, context);
    if (!read.ok()) return finish_result(read.error());
    const double x = read.value().serial;
    return finish_result(Value::number(x - std::floor(x)));
}

}  // namespace kg::sheet
