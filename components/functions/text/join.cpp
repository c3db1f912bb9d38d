// CONCATENATE, CONCAT and TEXTJOIN.
#include <algorithm>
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

namespace {

// The delimiter list: every cell the delimiter argument stands for, in
// row-major order (a whole column's cells past its block too, read by
// their fills and bands), as runs of one text, neighbours of one text
// joined. `ends` are the runs' ends, counted in delimiters.
struct DelimiterRuns {
    std::vector<std::string> texts;
    std::vector<std::uint64_t> ends;

    std::uint64_t size() const { return ends.empty() ? 0 : ends.back(); }
    void add(std::string text, std::uint64_t count) {
        if (!texts.empty() && texts.back() == text) {
            ends.back() += count;
            return;
        }
        ends.push_back(size() + count);
        texts.push_back(std::move(text));
    }
    // The run holding delimiter p (below size()).
    std::size_t run_of(std::uint64_t p) const {
        return static_cast<std::size_t>(std::upper_bound(ends.begin(), ends.end(), p) - ends.begin());
    }
};

}  // namespace

Value fn_textjoin(FunctionArgs args, FunctionContext&) {
    if (args.size() < 3) return finish_result(CellError::Value);
    DelimiterRuns delimiters;
    std::optional<CellError> error;
    const auto add_delimiter = [&](const Value& element, std::uint64_t count) {
        const ValueOr<std::string> d = value_to_text_or_error(element);
        if (!d.ok()) {
            error = d.error();
            return false;
        }
        delimiters.add(d.value(), count);
        return true;
    };
    walk_array_runs(*array_arg(args[0].value), [&](const Value& element) { return add_delimiter(element, 1); },
                    add_delimiter);
    if (error) return finish_result(*error);
    const ValueOr<bool> ignore_empty = bool_arg(args, 1);
    if (!ignore_empty.ok()) return finish_result(ignore_empty.error());
    std::string out;
    std::uint64_t kept = 0;
    bool any_delimiter = false;
    for (const std::string& d : delimiters.texts) any_delimiter = any_delimiter || !d.empty();
    const auto too_long = [&] {
        if (out.size() <= kMaxTextBytes) return false;
        error = CellError::Value;
        return true;
    };
    // The delimiters before the kept items `from` to `from + n - 1`, a run
    // at a time: a run of empty delimiters costs one step however long, and
    // every other run lengthens the text, which ends at the length limit.
    const auto append_delimiters = [&](std::uint64_t from, std::uint64_t n) {
        const std::uint64_t count = delimiters.size();
        std::uint64_t p = from % count;
        while (n > 0) {
            const std::size_t run = delimiters.run_of(p);
            const std::uint64_t take = std::min(n, delimiters.ends[run] - p);
            const std::string& d = delimiters.texts[run];
            for (std::uint64_t k = 0; k < take && !d.empty(); ++k) {
                out += d;
                if (too_long()) return false;
            }
            n -= take;
            p = p + take == count ? 0 : p + take;
        }
        return true;
    };
    // An item joined `count` times (the cells past a whole column's block are
    // one run of their fill): a run that adds text ends at the length limit
    // after that many steps at most; one that adds nothing but delimiters
    // adds them a run at a time; one that adds nothing at all only counts.
    const auto join = [&](const Value& element, std::uint64_t count) {
        const ValueOr<std::string> item = value_to_text_or_error(element);
        if (!item.ok()) {
            error = item.error();
            return false;
        }
        if (ignore_empty.value() && item.value().empty()) return true;
        if (item.value().empty()) {
            // Delimiters stand before every kept item but the first.
            const std::uint64_t before = kept == 0 ? count - 1 : count;
            if (any_delimiter && before > 0 && !append_delimiters(kept == 0 ? 0 : kept - 1, before)) return false;
            kept += count;
            return true;
        }
        for (std::uint64_t n = 0; n < count; ++n) {
            if (kept > 0 && delimiters.size() > 0) out += delimiters.texts[delimiters.run_of((kept - 1) % delimiters.size())];
            out += item.value();
            ++kept;
            if (too_long()) return false;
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
