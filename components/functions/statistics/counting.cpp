// COUNT, COUNTA, COUNTBLANK and FREQUENCY.
#include <algorithm>
#include <numeric>

#include "components/core/cell_input.h"
#include "components/functions/statistics/list_stats.h"
#include "components/functions/statistics/statistics_functions.h"
#include "components/functions/util/args.h"

namespace kg::sheet {

// Errors and empty values fall to the default case and are passed over, so an error among the
// arguments does not become the result.
Value fn_count(FunctionArgs args, FunctionContext&) {
    double count = 0;
    for (const EvalArg& arg : args) {
        const Value& value = arg.value;
        switch (value.kind()) {
            case ValueKind::Number: ++count; break;
            case ValueKind::Bool:
                // A truth value counts when given directly, not when it was read from a cell.
                if (!arg.from_reference) ++count;
                break;
            case ValueKind::Text:
                // Directly given text counts only if it parses as a number. Inside an array even
                // text such as "12" is left out, as only number elements count there.
                if (!arg.from_reference && parse_cell_number_text(value.as_text(), DateSystem::D1900)) ++count;
                break;
            case ValueKind::Array:
                // The cells past a whole column's block count by their fill.
                walk_array_runs(
                    value.as_array(),
                    [&](const Value& element) {
                        if (element.is_number()) ++count;
                        return true;
                    },
                    [&](const Value& fill, std::uint64_t cells) {
                        if (fill.is_number()) count += static_cast<double>(cells);
                        return true;
                    });
                break;
            default: break;
        }
    }
    return Value::number(count);
}

// Everything but emptiness counts, including errors and empty text. An empty argument that is not
// a reference still adds one, while a referenced empty cell adds nothing.
Value fn_counta(FunctionArgs args, FunctionContext&) {
    double count = 0;
    for (const EvalArg& arg : args) {
        const Value& value = arg.value;
        if (value.is_array()) {
            walk_array_runs(
                value.as_array(),
                [&](const Value& element) {
                    if (!element.is_empty()) ++count;
                    return true;
                },
                [&](const Value& fill, std::uint64_t cells) {
                    if (!fill.is_empty()) count += static_cast<double>(cells);
                    return true;
                });
        } else if (!value.is_empty() || !arg.from_reference) {
            ++count;
        }
    }
    return Value::number(count);
}

Value fn_countblank(FunctionArgs args, FunctionContext&) {
    // Empty text is blank here, though COUNTA counts it, so the two results can add up to more
    // than the number of cells.
    const auto blank = [](const Value& v) { return v.is_empty() || (v.is_text() && v.as_text().empty()); };
    double count = 0;
    for (const EvalArg& arg : args) {
        if (arg.value.is_array()) {
            // A reference's cells past the used extent are empty, counted
            // once whether as the cells cut off or by the array's tail; an
            // expression's tail counts when its fill is blank.
            double past = 0;
            walk_array_runs(
                arg.value.as_array(),
                [&](const Value& element) {
                    if (blank(element)) ++count;
                    return true;
                },
                [&](const Value& fill, std::uint64_t cells) {
                    if (blank(fill)) past += static_cast<double>(cells);
                    return true;
                });
            // Both figures can describe the same cells, so the larger is taken, not the sum: a
            // blank tail of 1000 with cut_blanks 1000 adds 1000, not 2000.
            count += std::max(past, static_cast<double>(arg.cut_blanks));
        } else if (blank(arg.value)) {
            ++count;
        }
    }
    return Value::number(count);
}

Value fn_frequency(FunctionArgs args, FunctionContext&) {
    if (args.size() < 2) return finish_result(CellError::Value);
    // The data is read before the bins, so if both reads fail the data's error is the result.
    const auto data = value_numbers(args[0]);
    if (!data.ok()) return finish_result(data.error());
    const auto bin_runs = value_numbers(args[1]);
    if (!bin_runs.ok()) return finish_result(bin_runs.error());
    // The bins are the result's rows, so a whole column of them is written
    // out; a result too large is #NUM! before that.
    if (bin_runs.value().size() >= static_cast<double>(kMaxArrayCells)) return finish_result(CellError::Num);
    std::vector<double> b;
    // The walk has to keep the bins' given order, because each position in b becomes a row of the
    // result.
    for_each_number_in_order(bin_runs.value(),
                             [&](double v, double count) { b.insert(b.end(), static_cast<std::size_t>(count), v); });
    // Without bins the result is a single row holding the count of all the data's numbers.
    if (b.empty()) {
        const double d = data.value().size();
        return vertical_array_of(std::span<const double>(&d, 1));
    }
    std::vector<std::size_t> order(b.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // Positions are sorted and b is left alone, so counts can be written back in the given order.
    // Stability keeps equal bins in that order too, which lets the first of them take the whole
    // count.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t i, std::size_t j) { return b[i] < b[j]; });
    // The extra last slot takes the numbers above every bin. It is also why a bin count equal to
    // kMaxArrayCells is already refused above.
    std::vector<double> counts(b.size() + 1, 0.0);
    for_each_number(data.value(), [&](double x, double count) {
        // The first bin in ascending order whose value is at least x.
        const auto slot = std::partition_point(order.begin(), order.end(), [&](std::size_t i) { return b[i] < x; });
        // With bins 10, 5, 10 the sorted positions are 1, 0, 2. Data 5, 7, 12 then goes to slots
        // 1, 0 and 3, giving 1, 1, 0, 1: the second 10 gets nothing.
        counts[slot == order.end() ? b.size() : *slot] += count;
    });
    return vertical_array_of(counts);
}

}  // namespace kg::sheet
