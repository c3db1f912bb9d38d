// TYPE, ERROR.TYPE, N, INFO and the constant functions NA, TRUE and FALSE.
#include <string_view>

#include "components/functions/logical/logical_functions.h"
#include "components/functions/util/args.h"

namespace kg::sheet {

namespace {

// Answers questions about a value's kind, turns values into codes or numbers, and serves fixed
// replies about the environment. TYPE keeps arrays intact because their shape matters, while
// ERROR.TYPE and N first reduce their argument with value_to_scalar. A missing argument is treated
// as an Empty value throughout these three. INFO works from a constant table and reads nothing
// from the running system.
double type_code(const Value& value) {
    switch (value.kind()) {
        case ValueKind::Empty:
        case ValueKind::Number: return 1;
        case ValueKind::Text: return 2;
        case ValueKind::Bool: return 4;
        case ValueKind::Error: return 16;
        case ValueKind::Array: return 64;
    }
    return 1;
}

}  // namespace

Value fn_type(FunctionArgs args, FunctionContext&) {
    const Value value = args.empty() ? Value() : args[0].value;
    // args[0] is read only after is_array() holds; with no arguments the value is Empty, so the
    // test stops before indexing.
    if (value.is_array() && args[0].from_reference) {
        // A one-cell range reports its cell's kind; an array constant or a
        // larger range is an array.
        const Array& array = value.as_array();
        // A reference to one text cell gives 2, while the array constant {"a"} gives 64. A
        // one-cell range without stored data counts as blank and gives 1.
        if (array.rows == 1 && array.cols == 1)
            return Value::number(array.data.empty() ? 1 : type_code(array.data.front()));
    }
    return Value::number(type_code(value));
}

Value fn_error_type(FunctionArgs args, FunctionContext&) {
    const Value value = args.empty() ? Value() : value_to_scalar(args[0].value);
    if (!value.is_error()) return Value::error(CellError::NA);
    return Value::number(cell_error_order(value.as_error()));
}

Value fn_n(FunctionArgs args, FunctionContext&) {
    const Value value = args.empty() ? Value() : value_to_scalar(args[0].value);
    if (value.is_number()) return finish_result(value);
    if (value.is_bool()) return Value::number(value.as_bool() ? 1 : 0);
    if (value.is_error()) return value;
    // Text and Empty end here, so N("7") is 0: digits in text are not converted.
    return Value::number(0);
}

Value fn_info(FunctionArgs args, FunctionContext&) {
    const auto type_text = text_arg(args, 0);
    if (!type_text.ok()) return finish_result(type_text.error());
    // Matching is exact after lower-casing, so "Recalc" finds "recalc". A key added to the table
    // must itself be lower case or it can never be found.
    const std::string key = ascii_lower(type_text.value());
    struct Answer {
        std::string_view key;
        std::string_view text;  // empty: the number 1
    };
    static constexpr Answer kAnswers[] = {
        {"origin", "$A:$A$1"},      {"recalc", "Automatic"}, {"system", "pcdos"}, {"numfile", ""},
        {"release", "16.0"},        {"directory", "/"},      {"osversion", "Spreadsheet editor"},
    };
    for (const Answer& answer : kAnswers) {
        if (answer.key != key) continue;
        if (answer.text.empty()) return Value::number(1);
        return text_value(std::string(answer.text));
    }
    return Value::error(CellError::Value);
}

Value fn_true(FunctionArgs, FunctionContext&) { return Value::boolean(true); }

Value fn_false(FunctionArgs, FunctionContext&) { return Value::boolean(false); }

Value fn_not_available(FunctionArgs, FunctionContext&) { return Value::error(CellError::NA); }

}  // namespace kg::sheet
