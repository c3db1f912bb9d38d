// How the financial functions read their scalar parameters: required numbers
// with number_arg, optional ones with number_arg_or (a present but empty
// argument reads as 0, not as the default), in parameter order.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <optional>

#include "components/functions/util/args.h"

namespace kg::sheet {

// Reads `required` numbers and then one optional number per default into out;
// the first failure is returned.
inline std::optional<CellError> read_financial(FunctionArgs args, std::size_t required,
                                               std::initializer_list<double> defaults, double* out) {
    for (std::size_t i = 0; i < required; ++i) {
        const ValueOr<double> x = number_arg(args, i);
        if (!x.ok()) return x.error();
        out[i] = x.value();
    }
    std::size_t i = required;
    for (double fallback : defaults) {
        const ValueOr<double> x = number_arg_or(args, i, fallback);
        if (!x.ok()) return x.error();
        out[i++] = x.value();
    }
    return std::nullopt;
}

// Payment timing: every non-zero number is 1 (at the beginning of a period).
inline double payment_type(double type) { return type != 0 ? 1.0 : 0.0; }

inline Value financial_result(double x) { return finish_result(Value::number(x)); }

}  // namespace kg::sheet
