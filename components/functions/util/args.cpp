/*
 * Reads evaluated arguments into plain numbers, texts, truths and arrays, gathers numbers for
 * aggregate functions, and turns results back into values. The single-argument readers share one
 * pattern: a position past the end of the list is #VALUE! or a fallback, an array is first reduced
 * to a scalar, and a failed conversion is returned as an error. The collectors walk arguments in
 * order and keep long runs of one value as a count. Whether an argument came from a reference
 * matters there, because texts and truths in cells are treated differently from typed ones.
 * finish_result and array_result apply the limits on results.
 */
#include "components/functions/util/args.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

#include "base/stop_request.h"
#include "components/functions/util/unicode_text.h"

namespace kg::sheet {

using namespace unicode;

namespace {

// Null marks a position past the end; otherwise the pointer refers into the caller's argument
// list.
const Value* arg_value(std::span<const EvalArg> args, std::size_t i) {
    return i < args.size() ? &args[i].value : nullptr;
}

}  // namespace

// Cuts the area outside the stored blocks into stretches in which no array changes its band, so
// callers can treat each stretch as one fill per array. Extents are taken from the first array
// alone, so all the arrays must share its shape and block size.
std::optional<std::vector<PastStretch>> past_stretches(std::span<const Array* const> arrays) {
    if (arrays.empty()) return std::vector<PastStretch>{};
    const Array& first = *arrays.front();
    bool seen = false, by_row = true;
    std::vector<std::uint64_t> ends;
    for (const Array* a : arrays) {
        const ArrayTail& t = a->tail;
        if (t.bands.empty()) continue;
        // Bands by row and bands by column cannot be cut along one direction, so a mixture yields
        // no answer. Arrays without bands fit either way.
        if (seen && t.bands_by_row != by_row) return std::nullopt;
        seen = true;
        by_row = t.bands_by_row;
        for (const TailBand& band : t.bands) ends.push_back(band.end);
    }
    const std::uint64_t side = by_row ? first.tail.rows : first.tail.cols;
    // The side itself closes the last stretch, even when no array has bands.
    ends.push_back(side);
    std::sort(ends.begin(), ends.end());
    ends.erase(std::unique(ends.begin(), ends.end()), ends.end());
    // Lines inside the block's extent lose the block's cells; those past it
    // are whole.
    const std::uint64_t inside = by_row ? first.rows : first.cols;
    const std::uint64_t across = by_row ? first.tail.cols : first.tail.rows;
    const std::uint64_t held = by_row ? first.cols : first.rows;
    std::vector<PastStretch> out;
    std::uint64_t start = 0;
    for (const std::uint64_t end : ends) {
        // Drops band ends beyond the side and an end of zero, so no stretch is empty.
        if (end > side || end <= start) continue;
        const std::uint64_t part = std::min(end, inside) > start ? std::min(end, inside) - start : 0;
        const std::uint64_t whole = (end - start) - part;
        // A 10 x 4 array with a stored 3 x 2 block and one band ending at row 5 gives two
        // stretches: rows 0 to 5 hold 3 * (4 - 2) + 2 * 4 = 14 cells, rows 5 to 10 hold 5 * 4 =
        // 20. Together that is 40 less the 6 stored cells.
        out.push_back(PastStretch{start, end, part * (across - held) + whole * across, by_row});
        start = end;
    }
    return out;
}

// The first band ending after the start is the right one if bands are in rising order of end.
// Testing the start suffices for stretches from past_stretches, which never cross a band end. The
// result refers into the array, which must outlive it.
const Value& stretch_fill(const Array& array, const PastStretch& stretch) {
    if (array.tail.bands_by_row == stretch.by_row)
        for (const TailBand& band : array.tail.bands)
            if (stretch.start < band.end) return band.fill;
    return array.tail.fill;
}

// ---- Argument readers -----------------------------------------------------------

ValueOr<double> number_arg(std::span<const EvalArg> args, std::size_t i) {
    const Value* value = arg_value(args, i);
    if (value == nullptr) return CellError::Value;
    return value_to_number(value_to_scalar(*value), DateSystem::D1900);
}

// The fallback covers only a position past the end; an empty value that is present goes through
// the normal conversion.
ValueOr<double> number_arg_or(std::span<const EvalArg> args, std::size_t i, double fallback) {
    if (i >= args.size()) return fallback;
    return number_arg(args, i);
}

ValueOr<std::int64_t> integer_arg(std::span<const EvalArg> args, std::size_t i) {
    const ValueOr<double> number = number_arg(args, i);
    if (!number.ok()) return number.error();
    const double x = number.value();
    constexpr double kTwoTo53 = 9007199254740992.0;
    // Tested ahead of the cast, because a double outside the int64 range, an infinity or NaN must
    // not reach it. The fraction is cut towards zero: -2.7 gives -2.
    if (!std::isfinite(x) || std::fabs(x) > kTwoTo53) return CellError::Num;
    return static_cast<std::int64_t>(std::trunc(x));
}

ValueOr<int> zero_one_arg(std::span<const EvalArg> args, std::size_t i) {
    if (i >= args.size()) return 0;
    const ValueOr<std::int64_t> n = integer_arg(args, i);
    if (!n.ok()) return n.error();
    // The fraction is already gone by now, so 1.9 counts as 1 and -0.5 as 0.
    if (n.value() != 0 && n.value() != 1) return CellError::Value;
    return static_cast<int>(n.value());
}

ValueOr<std::string> text_arg(std::span<const EvalArg> args, std::size_t i) {
    const Value* value = arg_value(args, i);
    if (value == nullptr) return CellError::Value;
    return value_to_text_or_error(value_to_scalar(*value));
}

ValueOr<bool> bool_arg(std::span<const EvalArg> args, std::size_t i) {
    const Value* value = arg_value(args, i);
    if (value == nullptr) return CellError::Value;
    return value_to_bool(value_to_scalar(*value));
}

ValueOr<bool> bool_arg_or(std::span<const EvalArg> args, std::size_t i, bool fallback) {
    if (i >= args.size()) return fallback;
    return bool_arg(args, i);
}

// An array is shared, not rebuilt; a scalar is wrapped, so callers can walk both in the same way.
SharedArray array_arg(const Value& value) {
    if (value.is_array()) return value.shared_array();
    return make_shared_array(array_from_scalar(value));
}

// An empty value counts as omitted unless it came from a reference: pointing at a blank cell is
// still giving an argument.
bool arg_given(std::span<const EvalArg> args, std::size_t i) {
    return i < args.size() && (!args[i].value.is_empty() || args[i].from_reference);
}

// ---- Number collectors ----------------------------------------------------------

namespace {

// NumbersA also counts truths and texts found in cells and arrays, where Numbers passes over them.
enum class CollectMode { Numbers, NumbersA };

// An array element as the collectors read it: a number, or none.
std::optional<double> array_element_number(const Value& element, CollectMode mode) {
    // No number means the element is skipped. Errors are not told apart here, so the caller has to
    // test for them first.
    if (element.is_number()) return element.as_number();
    if (mode == CollectMode::NumbersA) {
        if (element.is_bool()) return element.as_bool() ? 1.0 : 0.0;
        if (element.is_text()) return 0.0;
    }
    return std::nullopt;
}

// Shared walk of every number collector.
ValueOr<NumberRuns> collect(std::span<const EvalArg> args, CollectMode mode) {
    NumberRuns runs;
    std::vector<double>& numbers = runs.numbers;
    for (const EvalArg& arg : args) {
        const Value& value = arg.value;
        switch (value.kind()) {
            case ValueKind::Empty:
                break;
            case ValueKind::Number:
                numbers.push_back(value.as_number());
                break;
            case ValueKind::Error:
                return value.as_error();
            case ValueKind::Text:
            case ValueKind::Bool:
                // A text or truth from a cell is skipped or, under NumbersA, counts 1 for TRUE and
                // 0 otherwise, even for a text of digits. A typed one is converted, and a failed
                // conversion ends the collection.
                if (arg.from_reference) {
                    if (mode == CollectMode::Numbers) break;
                    numbers.push_back(value.is_bool() && value.as_bool() ? 1.0 : 0.0);
                    break;
                } else {
                    const ValueOr<double> n = value_to_number(value, DateSystem::D1900);
                    if (!n.ok()) return n.error();
                    numbers.push_back(n.value());
                }
                break;
            case ValueKind::Array:
                if (const auto error = add_array_numbers(value.as_array(), runs, mode == CollectMode::NumbersA))
                    return *error;
                break;
        }
    }
    return runs;
}

}  // namespace

// Appends to what the runs already hold. After an error they keep the numbers read so far, so the
// caller has to discard them.
std::optional<CellError> add_array_numbers(const Array& array, NumberRuns& into, bool with_text_and_truths) {
    const CollectMode mode = with_text_and_truths ? CollectMode::NumbersA : CollectMode::Numbers;
    // Room for the whole block at once, growing geometrically over many
    // arrays.
    const std::size_t wanted = into.numbers.size() + array.data.size();
    // With room for 1,000 and 1,001 wanted, this reserves 2,000, so many small arrays do not each
    // force a move.
    if (wanted > into.numbers.capacity()) into.numbers.reserve(std::max(wanted, 2 * into.numbers.capacity()));
    std::optional<CellError> error;
    // A long walk (a sum over millions of built cells) ends at the budget
    // point where the evaluation is asked to stop.
    std::uint64_t walked = 0;
    // Serves single elements and runs alike; returning false ends the walk. The step counter rises
    // once per call, so a long run costs one step.
    const auto read = [&](const Value& element, std::uint64_t count) {
        if (formula_stop_at_cell(walked++)) {
            error = CellError::Calc;
            return false;
        }
        if (element.is_error()) {
            error = element.as_error();
            return false;
        }
        if (const std::optional<double> n = array_element_number(element, mode)) {
            if (count == 1) into.numbers.push_back(*n);
            else into.repeats.push_back(RepeatedNumber{*n, count, into.numbers.size()});
        }
        return true;
    };
    walk_array_runs(array, [&](const Value& element) { return read(element, 1); }, read);
    return error;
}

// Counts the cells that runs stand for, not the stored entries: two numbers and a run of a million
// give 1,000,002.
double NumberRuns::size() const {
    double n = static_cast<double>(numbers.size());
    for (const RepeatedNumber& r : repeats) n += static_cast<double>(r.count);
    return n;
}

ValueOr<NumberRuns> collect_numbers(std::span<const EvalArg> args) { return collect(args, CollectMode::Numbers); }

ValueOr<NumberRuns> collect_numbers_a(std::span<const EvalArg> args) { return collect(args, CollectMode::NumbersA); }

// Has no knowledge of where the value came from, so a text or truth is always converted; the
// overload below filters those from references.
ValueOr<NumberRuns> value_numbers(const Value& value) {
    NumberRuns runs;
    switch (value.kind()) {
        case ValueKind::Empty:
            break;
        case ValueKind::Number:
            runs.numbers.push_back(value.as_number());
            break;
        case ValueKind::Error:
            return value.as_error();
        case ValueKind::Text:
        case ValueKind::Bool: {
            const ValueOr<double> n = value_to_number(value, DateSystem::D1900);
            if (!n.ok()) return n.error();
            runs.numbers.push_back(n.value());
            break;
        }
        case ValueKind::Array:
            if (const auto error = add_array_numbers(value.as_array(), runs)) return *error;
            break;
    }
    return runs;
}

ValueOr<NumberRuns> value_numbers(const EvalArg& arg) {
    // Such a cell contributes nothing and raises no error, even if its text looks like a number.
    if (arg.from_reference && (arg.value.is_text() || arg.value.is_bool())) return NumberRuns{};
    return value_numbers(arg.value);
}

// ---- Result writers ---------------------------------------------------------------

Value finish_result(Value result) {
    if (result.is_number()) {
        const double x = result.as_number();
        if (!std::isfinite(x)) return Value::error(CellError::Num);
        // Negative zero equals 0, so only the sign bit reveals it; it is replaced by plain zero.
        if (x == 0 && std::signbit(x)) return Value::number(0.0);
    } else if (result.is_text()) {
        const std::string& text = result.as_text();
        // Only a text of more bytes than the limit can hold too many characters.
        if (text.size() > kMaxTextResult && count_scalars(text) > kMaxTextResult)
            return Value::error(CellError::Value);
    }
    return result;
}

Value finish_result(CellError error) { return Value::error(error); }

Value finish_result(const ValueOr<double>& result) {
    if (!result.ok()) return Value::error(result.error());
    return finish_result(Value::number(result.value()));
}

Value array_result(std::uint64_t rows, std::uint64_t cols, std::vector<Value> values) {
    // Dividing avoids a product that could wrap: 2^33 by 2^33 would come out as 0 in 64 bits. The
    // test for zero rows protects the division and leaves empty shapes to the next line.
    if (rows != 0 && cols > kMaxArrayCells / rows) return Value::error(CellError::Num);
    if (rows == 0 || cols == 0) return Value::error(CellError::Calc);
    std::optional<Value> array = value_from_array(std::move(values), rows, cols);
    return array ? std::move(*array) : Value::error(CellError::Calc);
}

ValueOr<ArrayDims> array_dims(double rows, double cols) {
    // Compared before truncation, so 0.9 is refused while 1.9 becomes 1.
    if (!std::isfinite(rows) || !std::isfinite(cols) || rows < 1 || cols < 1) return CellError::Value;
    rows = std::trunc(rows);
    cols = std::trunc(cols);
    if (rows > 1'048'576 || cols > 16'384 || rows * cols > static_cast<double>(kMaxArrayCells))
        return CellError::Num;
    return ArrayDims{static_cast<std::uint64_t>(rows), static_cast<std::uint64_t>(cols)};
}

Value text_value(std::string text) { return Value::text(std::move(text)); }

}  // namespace kg::sheet
