// CONCATENATE, CONCAT and TEXTJOIN.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "components/functions/function_call.h"
#include "components/functions/text/text_functions.h"
#include "components/functions/text/text_support.h"

namespace kg::sheet {

using text_support::kMaxTextBytes;

Value fn_concatenate(FunctionArgs args, FunctionContext&) {
    std::string out;
    for (const EvalArg& arg : args) {
        const ValueOr<std::string> piece = value_to_text_or_error(value_to_scalar(arg.value));
        if (!piece.ok()) return finish_result(piece.error());
        out += piece.value();
        if (out.size() > kMaxTextBytes) return finish_result(CellError::Value);
    }
    return finish_result(text_value(std::move(out)));
}

Value fn_concat(FunctionArgs args, FunctionContext&) {
    std::string out;
    std::optional<CellError> error;
    // A piece joined `count` times (the cells past a whole column's block
    // are one run of their fill): a piece that adds text reaches the length
    // limit within that many steps; an empty one adds nothing.
    const auto join = [&](const Value& element, std::uint64_t count) {
        const ValueOr<std::string> piece = value_to_text_or_error(element);
        if (!piece.ok()) {
            error = piece.error();
            return false;
        }
        if (piece.value().empty()) return true;
        for (std::uint64_t n = 0; n < count; ++n) {
            out += piece.value();
            if (out.size() > kMaxTextBytes) {
                error = CellError::Value;
                return false;
            }
        }
        return true;
    };
    for (const EvalArg& arg : args) {
        const SharedArray array = array_arg(arg.value);
        if (!walk_array_runs(*array, [&](const Value& element) { return join(element, 1); }, join)) break;
    }
    if (error) return finish_result(*error);
    return finish_result(text_value(std::move(out)));
}

Value fn_textjoin(FunctionArgs args, FunctionContext& context) {
    if (args.size() < 3) return finish_result(CellError::Value);
    std::vector<std::string> delimiters;
    const SharedArray delimiter_array = array_arg(args[0].value);
    // Delimiters taken from a whole column cycle through every cell of it:
    // the arguments are written out (the join cannot outgrow the text limit).
    if (array_has_bands(*delimiter_array)) {
        std::optional<std::vector<EvalArg>> plain;
        if (const std::optional<CellError> error = written_out_bands(nullptr, args, plain)) return finish_result(*error);
        if (plain) return fn_textjoin(*plain, context);
    }
    if (array_has_tail(*delimiter_array))
        if (const std::optional<std::vector<EvalArg>> full = written_out_args(args)) return fn_textjoin(*full, context);
    for (const Value& element : delimiter_array->data) {
        const ValueOr<std::string> d = value_to_text_or_error(element);
        if (!d.ok()) return finish_result(d.error());
        delimiters.push_back(d.value());
    }
    const ValueOr<bool> ignore_empty = bool_arg(args, 1);
    if (!ignore_empty.ok()) return finish_result(ignore_empty.error());
    std::string out;
    std::uint64_t kept = 0;
    std::optional<CellError> error;
    bool any_delimiter = false;
    for (const std::string& d : delimiters) any_delimiter = any_delimiter || !d.empty();
    // An item joined `count` times (the cells past a whole column's block are
    // one run of their fill): a run that adds text ends at the length limit
    // after that many steps at most; one that adds nothing only counts.
    const auto join = [&](const Value& element, std::uint64_t count) {
        const ValueOr<std::string> item = value_to_text_or_error(element);
        if (!item.ok()) {
            error = item.error();
            return false;
        }
        if (ignore_empty.value() && item.value().empty()) return true;
        if (item.value().empty() && !any_delimiter) {
            kept += count;
            return true;
        }
        for (std::uint64_t n = 0; n < count; ++n) {
            if (kept > 0 && !delimiters.empty()) out += delimiters[(kept - 1) % delimiters.size()];
            out += item.value();
            ++kept;
            if (out.size() > kMaxTextBytes) {
                error = CellError::Value;
                return false;
            }
        }
        return true;
    };
    for (std::size_t i = 2; i < args.size() && !error; ++i) {
        const SharedArray items = array_arg(args[i].value);
        walk_array_runs(*items, [&](const Value& element) { return join(element, 1); }, join);
    }
    if (error) return finish_result(*error);
    return finish_result(text_value(std::move(out)));
}

}  // namespace kg::sheet
