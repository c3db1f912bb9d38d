// AND, OR, XOR and NOT.
#include <cstddef>
#include <cstdint>
#include <optional>

#include "components/functions/logical/logical_functions.h"
#include "components/functions/util/args.h"

namespace kg::sheet {

namespace {

// Folds the arguments of AND, OR and XOR into two counts, values seen and values that were true,
// from which each function decides its answer. collect_truths does the counting and logical turns
// either its error or the verdict of the given lambda into the result. Since the order of values
// is not kept, a new function of this kind can only ask questions the two counts can answer. NOT
// stands apart and converts its single argument directly.
struct Truths {
    std::uint64_t count = 0;
    std::uint64_t true_count = 0;
};

// Truth values from every argument: numbers (not 0) and truth values count;
// array and referenced text and blanks are skipped; typed text and blanks
// are converted; the first error ends the walk.
ValueOr<Truths> collect_truths(FunctionArgs args) {
    Truths truths;
    // A run of equal cells is added in one step: 1,000 TRUE cells raise both counts by 1,000, and
    // XOR's parity relies on that exact number.
    const auto add = [&](bool b, std::uint64_t times = 1) {
        truths.count += times;
        if (b) truths.true_count += times;
    };
    for (const EvalArg& arg : args) {
        const Value& value = arg.value;
        switch (value.kind()) {
            case ValueKind::Number: add(value.as_number() != 0); break;
            case ValueKind::Bool: add(value.as_bool()); break;
            case ValueKind::Error: return value.as_error();
            case ValueKind::Array: {
                // The cells past a whole column's block count by their fill.
                std::optional<CellError> error;
                const auto read = [&](const Value& element, std::uint64_t times) {
                    if (element.is_number()) add(element.as_number() != 0, times);
                    else if (element.is_bool()) add(element.as_bool(), times);
                    else if (element.is_error()) error = element.as_error();
                    return !error;
                };
                walk_array_runs(
                    value.as_array(), [&](const Value& element) { return read(element, 1); }, read);
                // The callbacks cannot return from collect_truths, so a cell's error is parked in
                // the optional and handed on here.
                if (error) return *error;
                break;
            }
            case ValueKind::Empty:
            case ValueKind::Text: {
                if (arg.from_reference) break;
                const auto b = value_to_bool(value);
                if (!b.ok()) return b.error();
                add(b.value());
                break;
            }
        }
    }
    // With nothing counted, AND would compare 0 with 0 and come out TRUE; arguments that are all
    // skipped give #VALUE! instead.
    if (truths.count == 0) return CellError::Value;
    return truths;
}

template <class Decide>
Value logical(FunctionArgs args, Decide decide) {
    const auto truths = collect_truths(args);
    if (!truths.ok()) return finish_result(truths.error());
    return Value::boolean(decide(truths.value()));
}

}  // namespace

Value fn_and(FunctionArgs args, FunctionContext&) {
    return logical(args, [](const Truths& t) { return t.true_count == t.count; });
}

Value fn_or(FunctionArgs args, FunctionContext&) {
    return logical(args, [](const Truths& t) { return t.true_count > 0; });
}

Value fn_xor(FunctionArgs args, FunctionContext&) {
    return logical(args, [](const Truths& t) { return t.true_count % 2 == 1; });
}

Value fn_not(FunctionArgs args, FunctionContext&) {
    const auto b = bool_arg(args, 0);
    if (!b.ok()) return finish_result(b.error());
    return Value::boolean(!b.value());
}

}  // namespace kg::sheet
