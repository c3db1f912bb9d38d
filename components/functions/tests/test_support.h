// Helpers of the function tests: building arguments and arrays, calling a
// registered function by name, and printing values in failure messages.
#pragma once

#include <cmath>
#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "components/core/value.h"
#include "components/functions/function_call.h"
#include "components/functions/function_registry.h"

namespace kg::sheet::testing {

inline Value num(double x) { return Value::number(x); }
inline Value txt(std::string s) { return Value::text(std::move(s)); }
inline Value boolean(bool b) { return Value::boolean(b); }
inline Value err(CellError e) { return Value::error(e); }
inline Value empty() { return Value(); }

// A rows x cols array value from row-major cells.
inline Value arr(std::uint64_t rows, std::uint64_t cols, std::vector<Value> cells) {
    Array a;
    a.rows = rows;
    a.cols = cols;
    a.data = std::move(cells);
    return Value::array(std::move(a));
}
inline Value column(std::vector<Value> cells) {
    const auto n = cells.size();
    return arr(n, 1, std::move(cells));
}
inline Value row(std::vector<Value> cells) {
    const auto n = cells.size();
    return arr(1, n, std::move(cells));
}

// An array standing for a whole column or row: its block, and the rows and
// columns past it, every cell there holding `fill`.
inline Value tail_array(std::uint64_t rows, std::uint64_t cols, std::vector<Value> block, std::uint64_t tail_rows,
                        std::uint64_t tail_cols, Value fill) {
    Array a{rows, cols, std::move(block)};
    a.tail = ArrayTail{tail_rows, tail_cols, std::move(fill)};
    return Value::array(std::move(a));
}
inline Value tail_column(std::vector<Value> block, std::uint64_t rows, Value fill) {
    const std::uint64_t held = block.size();
    return tail_array(held, 1, std::move(block), rows, 1, std::move(fill));
}
// The same array with every cell it stands for written out.
inline Value written_out(const Value& v) {
    const Array& a = v.as_array();
    const auto [rows, cols] = array_grid_shape(a);
    std::vector<Value> cells;
    for (std::uint64_t r = 0; r < rows; ++r)
        for (std::uint64_t c = 0; c < cols; ++c) cells.push_back(array_get_grid(a, r, c));
    return arr(rows, cols, std::move(cells));
}

// An argument typed or computed in the formula, and one read from cells.
inline EvalArg typed(Value v) { return EvalArg{std::move(v), false}; }
inline EvalArg ref(Value v) { return EvalArg{std::move(v), true}; }
// An argument left empty between two separators.
inline EvalArg omitted() { return EvalArg{Value(), false}; }

// Calls a registered function through the full call path.
inline Value call(const std::string& name, std::vector<EvalArg> args) {
    FixedFunctionContext context;
    const FunctionDescriptor* descriptor = find_function_descriptor(name);
    if (descriptor == nullptr) return Value::error(CellError::Name);
    return call_worksheet_function(*descriptor, args, context);
}

// A compact text of a value for expectations and messages:
// 1.5, "text", TRUE, #N/A, (empty), {1,2;3,4}.
inline std::string show(const Value& v) {
    switch (v.kind()) {
        case ValueKind::Empty: return "(empty)";
        case ValueKind::Number: return format_number_general(v.as_number());
        case ValueKind::Text: return "\"" + v.as_text() + "\"";
        case ValueKind::Bool: return v.as_bool() ? "TRUE" : "FALSE";
        case ValueKind::Error: return std::string(cell_error_text(v.as_error()));
        case ValueKind::Array: {
            const Array& a = v.as_array();
            std::string out = "{";
            for (std::uint64_t r = 0; r < a.rows; ++r) {
                if (r) out += ";";
                for (std::uint64_t c = 0; c < a.cols; ++c) {
                    if (c) out += ",";
                    const std::uint64_t i = r * a.cols + c;
                    out += i < a.data.size() ? show(a.data[i]) : "?";
                }
            }
            return out + "}";
        }
    }
    return "?";
}

// The same result, numbers within a relative 1e-12 (a list summed in
// another order may round its last digit otherwise).
inline ::testing::AssertionResult same_result(const Value& got, const Value& want) {
    if (got.is_number() && want.is_number()) {
        const double a = got.as_number(), b = want.as_number();
        if (std::fabs(a - b) <= 1e-12 * std::fmax(1, std::fabs(b))) return ::testing::AssertionSuccess();
    } else if (show(got) == show(want)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << show(got) << " where " << show(want) << " was expected";
}

// One call and the text of its result: a row of a table test.
struct Case {
    const char* function;
    std::vector<EvalArg> args;
    const char* expected;
    const char* why = "";
};

// Runs every case through the full call path and compares the shown result.
inline void check(const std::vector<Case>& cases) {
    for (const auto& c : cases)
        EXPECT_EQ(show(call(c.function, c.args)), c.expected) << c.function << ": " << c.why;
}

}  // namespace kg::sheet::testing
