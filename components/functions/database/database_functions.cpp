// The twelve database functions on top of the criteria front end.
#include "components/functions/database/database_functions.h"

#include <cmath>
#include <optional>
#include <vector>

#include "components/functions/criteria/database_criteria.h"
#include "components/functions/function_call.h"
#include "components/functions/statistics/list_stats.h"
#include "components/functions/util/args.h"

namespace kg::sheet {

namespace {

// The field cell of one record (Empty past a short data list).
const Value& field_cell(const DatabaseSelection& selection, std::size_t record) {
    // Needs `selection.field` to be set. The static Empty lets a reference be returned for a
    // missing cell.
    static const Value kEmpty;
    const Array& db = *selection.database;
    const std::uint64_t i = static_cast<std::uint64_t>(record) * db.cols + *selection.field;
    return i < db.data.size() ? db.data[i] : kEmpty;
}

// Stricter than the test of DCOUNTA, which does count a cell holding an empty text.
bool is_blank(const Value& v) { return v.is_empty() || (v.is_text() && v.as_text().empty()); }

// Counts the matched records, or those whose field cell passes `counts`.
template <class Pred>
Value count_records(FunctionArgs args, FunctionContext& context, Pred counts) {
    const auto selection = build_database_criteria(args, context);
    if (!selection.ok()) return finish_result(selection.error());
    const DatabaseSelection& s = selection.value();
    // Without a field the matched records themselves are counted and no cell is looked at.
    if (!s.field) return Value::number(static_cast<double>(s.records.size()));
    double n = 0;
    for (const std::size_t record : s.records)
        if (counts(field_cell(s, record))) n += 1;
    return Value::number(n);
}

// Applies `reduce` to the field numbers.
template <class Reduce>
Value with_numbers(FunctionArgs args, FunctionContext& context, Reduce reduce) {
    // `reduce` sees numbers only, possibly none, so each function decides what an empty list
    // means.
    const auto numbers = database_field_numbers(args, context);
    if (!numbers.ok()) return finish_result(numbers.error());
    return finish_result(reduce(numbers.value()));
}

// Returns ValueOr so that it can be passed directly as a `reduce`. An empty list sums to 0.
ValueOr<double> sum_of(const std::vector<double>& xs) {
    double sum = 0;
    for (const double x : xs) sum += x;
    return sum;
}

ValueOr<double> root_of(const ValueOr<double>& variance) {
    // Passes on the #DIV/0! of too few numbers instead of taking a root.
    if (!variance.ok()) return variance;
    return std::sqrt(variance.value());
}


// A database read from whole columns stands for every row of the sheet: the
// records past its block are one record repeated, the fill in each field.
// Functions that take nothing from a blank record, matched or not (the
// field's numbers, DGET's non-blank cells), answer over the block; counts
// add that record's count once per record past the block, found by running
// over the block with one such record and without. Other cut shapes (the
// field or criteria cut, a database cut across its columns, a fill that is
// not blank under a non-count, formula criteria under a count) are written
// out.
enum class PastBlock { Ignored, Counted };

// The caller's context, noting whether a formula criterion applied: such a
// criterion reads the cells beside each record, which past the block may
// differ from record to record.
class FormulaCriteriaProbe final : public FunctionContext {
public:
    // Holds a reference, so the inner context must outlive the probe. Every call is forwarded, so
    // charges made during trial runs still reach the caller's context.
    explicit FormulaCriteriaProbe(FunctionContext& inner) : inner_(inner) {}
    bool uses_1904_dates() const override { return inner_.uses_1904_dates(); }
    double now() override { return inner_.now(); }
    double random() override { return inner_.random(); }
    std::uint8_t criterion_formula_matches(std::size_t row, std::size_t column, const Array& database,
                                           std::size_t record) override {
        const std::uint8_t match = inner_.criterion_formula_matches(row, column, database, record);
        // An answer of 2 is read as no formula having applied. The flag is never reset, so one
        // probe can cover several runs.
        applied_ = applied_ || match != 2;
        return match;
    }
    bool charge_text_bytes(std::uint64_t bytes) override { return inner_.charge_text_bytes(bytes); }
    bool charge_steps(std::uint64_t n) override { return inner_.charge_steps(n); }
    const CriteriaIndex* criteria_index(const Array& range, CriterionKind kind) override {
        return inner_.criteria_index(range, kind);
    }
    bool applied() const { return applied_; }

private:
    FunctionContext& inner_;
    bool applied_ = false;
};

using DatabaseRun = Value (*)(FunctionArgs, FunctionContext&);

// Answers for a database whose stored block is shorter than the range it stands for. It calls
// `run` on the block alone where that settles the result, and otherwise falls back to the
// written-out arguments, so `run` may be called more than once and must keep no state between
// calls.
Value over_cut_database(FunctionArgs args, FunctionContext& context, PastBlock kind, DatabaseRun run) {
    const auto cut = [&](std::size_t i) {
        return i < args.size() && args[i].value.is_array() && array_has_tail(args[i].value.as_array());
    };
    if (!cut(0) && !cut(1) && !cut(2)) return run(args, context);
    const auto written_out = [&]() {
        // If no written-out copy is to be had, the arguments are run as they came.
        if (const std::optional<std::vector<EvalArg>> full = written_out_args(args)) return run(*full, context);
        return run(args, context);
    };
    const Array& db = args[0].value.as_array();
    // The shortcut holds only when the database alone is cut, and only in its rows. The last test
    // also ensures that the unsigned subtraction of row counts further down cannot wrap.
    if (!cut(0) || cut(1) || cut(2) || db.tail.cols != db.cols || db.tail.rows <= db.rows) return written_out();
    // A copy, so that the database can be swapped without touching the caller's arguments.
    std::vector<EvalArg> block(args.begin(), args.end());
    FormulaCriteriaProbe probe(context);
    const auto with_rows = [&](std::uint64_t rows, FunctionContext& used) {
        Array a = array_grown(db, rows, db.cols);
        // With its tail cleared, the copy is an ordinary array of exactly `rows` rows. Otherwise
        // it would still count as cut.
        a.tail = ArrayTail{};
        block[0].value = Value::array(std::move(a));
        block[0].cut_blanks = 0;
        return run(block, used);
    };
    if (kind == PastBlock::Ignored) {
        // With an Empty fill, a record past the block may match but has nothing to give. With any
        // other fill its cells could change the result.
        if (!db.tail.fill.is_empty()) return written_out();
        // No probe is needed here: whatever a formula says about the records past the block, their
        // field cells are blank.
        return with_rows(db.rows, context);
    }
    // Both runs share the probe, so a formula criterion met in either one rules out the shortcut.
    const Value without = with_rows(db.rows, probe);
    const Value with_one = with_rows(db.rows + 1, probe);
    // An error result, such as that of an unknown field name, is no number to extrapolate from, so
    // the written-out run gives the answer.
    if (probe.applied() || !without.is_number() || !with_one.is_number()) return written_out();
    // 1 when the repeated record matches and is counted, otherwise 0. With a block of 100 rows
    // standing for 1000, counts of 40 and 41 give 40 + 1 * 900 = 940.
    const double per_record = with_one.as_number() - without.as_number();
    return Value::number(without.as_number() + per_record * static_cast<double>(db.tail.rows - db.rows));
}

}  // namespace

ValueOr<std::vector<double>> database_field_numbers(FunctionArgs args, FunctionContext& context) {
    const auto selection = build_database_criteria(args, context);
    if (!selection.ok()) return selection.error();
    const DatabaseSelection& s = selection.value();
    // A field is required here, unlike in the counts.
    if (!s.field) return CellError::Value;
    std::vector<double> numbers;
    for (const std::size_t record : s.records) {
        const Value& cell = field_cell(s, record);
        // Texts, truth values, errors and blanks are skipped, even a text that looks like a
        // number.
        if (cell.is_number()) numbers.push_back(cell.as_number());
    }
    return numbers;
}

ValueOr<double> sample_or_population_variance(const std::vector<double>& numbers, bool sample) {
    const std::size_t n = numbers.size();
    // Keeps the divisor above zero. For a sample, n of 0 would also make the unsigned n - 1 wrap.
    if (n < (sample ? 2u : 1u)) return CellError::Div0;
    // For 2, 4 and 6 the squared deviations sum to 8: the sample variance is 8 / 2 = 4, the
    // population variance 8 / 3.
    return squared_deviations(numbers) / static_cast<double>(sample ? n - 1 : n);
}

static Value dsum_over_block(FunctionArgs args, FunctionContext& context) { return with_numbers(args, context, sum_of); }

static Value daverage_over_block(FunctionArgs args, FunctionContext& context) {
    return with_numbers(args, context, [](const std::vector<double>& xs) -> ValueOr<double> {
        // Without this an empty list would divide 0 by 0 and give NaN.
        if (xs.empty()) return CellError::Div0;
        return sum_of(xs).value() / static_cast<double>(xs.size());
    });
}

static Value dcount_over_block(FunctionArgs args, FunctionContext& context) {
    return count_records(args, context, [](const Value& v) { return v.is_number(); });
}

static Value dcounta_over_block(FunctionArgs args, FunctionContext& context) {
    // Counts everything but Empty, so errors and empty texts are included.
    return count_records(args, context, [](const Value& v) { return !v.is_empty(); });
}

// Looks for exactly one non-blank field cell: none is #VALUE!, a second is #NUM! even if it holds
// the same value.
static Value dget_over_block(FunctionArgs args, FunctionContext& context) {
    const auto selection = build_database_criteria(args, context);
    if (!selection.ok()) return finish_result(selection.error());
    const DatabaseSelection& s = selection.value();
    if (!s.field) return Value::error(CellError::Value);
    // Points into the database held by `selection`, which lives until the function returns.
    const Value* found = nullptr;
    for (const std::size_t record : s.records) {
        const Value& cell = field_cell(s, record);
        if (is_blank(cell)) continue;
        if (found != nullptr) return Value::error(CellError::Num);
        found = &cell;
    }
    if (found == nullptr) return Value::error(CellError::Value);
    return finish_result(*found);
}

static Value dmax_over_block(FunctionArgs args, FunctionContext& context) {
    return with_numbers(args, context, [](const std::vector<double>& xs) -> ValueOr<double> {
        if (xs.empty()) return 0.0;
        // Starts from the first number, not 0, so that -5 and -2 give -2.
        double best = xs.front();
        for (const double x : xs) best = x > best ? x : best;
        return best;
    });
}

static Value dmin_over_block(FunctionArgs args, FunctionContext& context) {
    return with_numbers(args, context, [](const std::vector<double>& xs) -> ValueOr<double> {
        if (xs.empty()) return 0.0;
        double best = xs.front();
        for (const double x : xs) best = x < best ? x : best;
        return best;
    });
}

static Value dproduct_over_block(FunctionArgs args, FunctionContext& context) {
    return with_numbers(args, context, [](const std::vector<double>& xs) -> ValueOr<double> {
        if (xs.empty()) return 0.0;  // no numbers: 0, not the empty product
        // The 1 is only a neutral start, and any 0 among the numbers makes the result 0.
        double product = 1;
        for (const double x : xs) product *= x;
        return product;
    });
}

// Needs two numbers; a single one gives #DIV/0!.
static Value dstdev_over_block(FunctionArgs args, FunctionContext& context) {
    return with_numbers(args, context,
                        [](const std::vector<double>& xs) { return root_of(sample_or_population_variance(xs, true)); });
}

// One number is enough here and gives 0.
static Value dstdevp_over_block(FunctionArgs args, FunctionContext& context) {
    return with_numbers(args, context,
                        [](const std::vector<double>& xs) { return root_of(sample_or_population_variance(xs, false)); });
}

static Value dvar_over_block(FunctionArgs args, FunctionContext& context) {
    return with_numbers(args, context,
                        [](const std::vector<double>& xs) { return sample_or_population_variance(xs, true); });
}

static Value dvarp_over_block(FunctionArgs args, FunctionContext& context) {
    return with_numbers(args, context,
                        [](const std::vector<double>& xs) { return sample_or_population_variance(xs, false); });
}

Value fn_dsum(FunctionArgs args, FunctionContext& context) {
    return over_cut_database(args, context, PastBlock::Ignored, dsum_over_block);
}

Value fn_daverage(FunctionArgs args, FunctionContext& context) {
    return over_cut_database(args, context, PastBlock::Ignored, daverage_over_block);
}

// Counted, because a blank record can add to the result: with no field and a criteria range of
// only a header, every record past the block counts.
Value fn_dcount(FunctionArgs args, FunctionContext& context) {
    return over_cut_database(args, context, PastBlock::Counted, dcount_over_block);
}

// With a field, an Empty fill adds nothing, while a filled tail adds one for each matching record.
Value fn_dcounta(FunctionArgs args, FunctionContext& context) {
    return over_cut_database(args, context, PastBlock::Counted, dcounta_over_block);
}

Value fn_dget(FunctionArgs args, FunctionContext& context) {
    return over_cut_database(args, context, PastBlock::Ignored, dget_over_block);
}

Value fn_dmax(FunctionArgs args, FunctionContext& context) {
    return over_cut_database(args, context, PastBlock::Ignored, dmax_over_block);
}

// Blank records are left out rather than read as 0, so they cannot pull the minimum down to 0.
Value fn_dmin(FunctionArgs args, FunctionContext& context) {
    return over_cut_database(args, context, PastBlock::Ignored, dmin_over_block);
}

Value fn_dproduct(FunctionArgs args, FunctionContext& context) {
    return over_cut_database(args, context, PastBlock::Ignored, dproduct_over_block);
}

// The divisor counts only the numbers found, so blank records past the block do not change the
// deviation or the variance.
Value fn_dstdev(FunctionArgs args, FunctionContext& context) {
    return over_cut_database(args, context, PastBlock::Ignored, dstdev_over_block);
}

Value fn_dstdevp(FunctionArgs args, FunctionContext& context) {
    return over_cut_database(args, context, PastBlock::Ignored, dstdevp_over_block);
}

Value fn_dvar(FunctionArgs args, FunctionContext& context) {
    return over_cut_database(args, context, PastBlock::Ignored, dvar_over_block);
}

Value fn_dvarp(FunctionArgs args, FunctionContext& context) {
    return over_cut_database(args, context, PastBlock::Ignored, dvarp_over_block);
}

}  // namespace kg::sheet
