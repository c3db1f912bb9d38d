// Function calls: the dispatch between the evaluator's own forms and the
// worksheet-function registry, the argument records handed to registry
// functions, the SUM / COUNT / AVERAGE accumulation over stored cells, and
// the context registry functions ask for time, random numbers and formula
// criteria.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <deque>
#include <string_view>

#include "base/numbers.h"
#include "components/calc/eval/eval_internal.h"
#include "components/calc/eval/evaluator.h"
#include "components/model/rewrite/reference_rewrites.h"
#include "components/model/workbook/workbook.h"
#include "components/functions/function_call.h"
#include "components/functions/function_registry.h"
#include "components/functions/lookup/lookup_functions.h"

namespace kg::sheet {

namespace {

constexpr std::array<std::string_view, 33> kSpecialForms = {
    "IF",  "IFS",    "IFERROR", "IFNA",   "CHOOSE", "SWITCH", "TEXT",       "CELL",        "SUBTOTAL",
    "AGGREGATE", "ROW", "COLUMN", "ROWS", "COLUMNS", "AREAS", "ISREF", "SHEET", "SHEETS", "INDEX",
    "OFFSET", "INDIRECT", "ISFORMULA", "FORMULATEXT", "TRIMRANGE", "LET", "LAMBDA", "MAP", "REDUCE", "SCAN",
    "BYROW", "BYCOL", "MAKEARRAY", "ISOMITTED"};

constexpr std::array<std::string_view, 5> kVolatileRegistryNames = {"NOW", "TODAY", "RAND", "RANDARRAY",
                                                                    "RANDBETWEEN"};

// A list of capitalised names with, for each first letter, a bit for each
// length that occurs: most names a formula calls are told apart from the
// list by that bit alone, before any comparison.
template <std::size_t N>
class NameList {
public:
    constexpr explicit NameList(const std::array<std::string_view, N>& names) : names_(names) {
        for (std::string_view n : names) lengths_[static_cast<std::size_t>(n.front() - 'A')] |= 1u << n.size();
    }

    bool contains(std::string_view name) const {
        if (name.empty() || name.front() < 'A' || name.front() > 'Z' || name.size() >= 32) return false;
        if (((lengths_[static_cast<std::size_t>(name.front() - 'A')] >> name.size()) & 1u) == 0) return false;
        // Only names of the same first letter and length are compared, and
        // only their bytes after the first.
        for (std::string_view n : names_)
            if (n.size() == name.size() && n.front() == name.front() &&
                std::char_traits<char>::compare(n.data() + 1, name.data() + 1, n.size() - 1) == 0)
                return true;
        return false;
    }

private:
    std::array<std::string_view, N> names_;
    std::array<std::uint32_t, 26> lengths_{};
};

constexpr NameList kSpecialFormList(kSpecialForms);
constexpr NameList kVolatileRegistryList(kVolatileRegistryNames);

}  // namespace

bool EvalFunctionContext::uses_1904_dates() const {
    return context_.host.workbook().date_system == DateSystem::D1904;
}
double EvalFunctionContext::now() { return context_.host.now_serial(); }
double EvalFunctionContext::random() { return context_.host.next_random(); }
bool EvalFunctionContext::charge_text_bytes(std::uint64_t bytes) { return kg::sheet::charge_text_bytes(context_, bytes); }
bool EvalFunctionContext::charge_steps(std::uint64_t n) { return kg::sheet::charge_steps(context_, n); }
const CriteriaIndex* EvalFunctionContext::criteria_index(const Array& range, CriterionKind kind) {
    return context_.host.criteria_index(range, kind);
}

bool EvalFunctionContext::charge_partial_walk(const Array& array, std::uint64_t cells) {
    auto& reads = context_.kept_reads;
    const std::size_t from = std::min(kept_from_, reads.size());
    const auto it = std::find_if(reads.begin() + static_cast<std::ptrdiff_t>(from), reads.end(),
                                 [&](const auto& read) { return read.first == &array; });
    // Any other array was charged in full when it was read (or built).
    if (it == reads.end()) return !budget_spent(context_);
    // One kept argument's walk, charged once: the same array given twice is
    // listed twice.
    reads.erase(it);
    return kg::sheet::charge_steps(context_, cells);
}

bool settle_kept_reads(EvalContext& context, std::size_t from) {
    auto& reads = context.kept_reads;
    if (from >= reads.size()) return true;
    for (std::size_t i = from; i < reads.size(); ++i) charge_steps(context, reads[i].second);
    reads.resize(from);
    return !budget_spent(context);
}

// A formula criterion of a database function, written for the first record
// and moved down to `record`, evaluated with each database column's header
// bound to that record's value.
std::uint8_t EvalFunctionContext::criterion_formula_matches(std::size_t row, std::size_t column,
                                                            const Array& database, std::size_t record) {
    if (!criteria_) return 2;
    const Area& area = *criteria_;
    const std::uint64_t r = std::uint64_t{area.row1} + row, c = std::uint64_t{area.col1} + column;
    if (r > area.row2 || c > area.col2 || r > kLastRow || c > kLastCol) return 2;
    if (!sheet_exists(context_, area.sheet)) return 2;
    const Cell* cell = context_.host.workbook().sheet(area.sheet).cells.get(static_cast<std::uint32_t>(r),
                                                                            static_cast<std::uint32_t>(c));
    if (cell == nullptr || !cell->formula) return 2;
    const std::shared_ptr<const Expr> kept = cell->formula->ast_shared();
    if (!kept) return 2;
    const std::int64_t shift = static_cast<std::int64_t>(std::min<std::size_t>(record, kSheetRows)) - 1;
    const Expr tree = offset_relative_refs(*kept, shift, 0);

    EvalContext inner(context_.host, area.sheet, static_cast<std::uint32_t>(r), static_cast<std::uint32_t>(c));
    inner.depth = context_.depth;
    inner.steps = context_.steps;
    inner.step_budget = context_.step_budget;
    inner.text_bytes = context_.text_bytes;
    inner.text_byte_budget = context_.text_byte_budget;
    inner.flat_steps = context_.flat_steps;
    for (std::uint64_t col = 0; col < database.cols; ++col) {
        const Value header = array_get_broadcast(database, 0, col);
        if (!header.is_text()) continue;
        const std::string_view name = trim_unicode_space(header.as_text());
        if (name.empty()) continue;
        // A record the database has no row for binds #N/A.
        const Value v = record < database.rows ? array_get_broadcast(database, record, col) : Value::error(CellError::NA);
        inner.scope.push_back(Binding{std::string(name), v});
    }
    const Value result = value_to_scalar(eval_to_value(inner, tree));
    context_.steps = inner.steps;
    context_.text_bytes = inner.text_bytes;
    const ValueOr<bool> b = value_to_bool(result);
    return b.ok() && b.value() ? 1 : 0;
}

namespace {

// ---- SUM, COUNT and AVERAGE ------------------------------------------------------------

class SumCountVisitor final : public AreaVisitor {
public:
    explicit SumCountVisitor(bool stop_on_error) : stop_on_error_(stop_on_error) {}
    bool visit(const Value& v) override {
        ++visited;
        if (v.is_number()) {
            sum += v.as_number();
            ++count;
        } else if (v.is_error() && stop_on_error_) {
            error = v.as_error();
            return false;
        }
        return true;
    }
    double sum = 0;
    std::uint64_t count = 0;
    std::uint64_t visited = 0;  // stored cells walked
    std::optional<CellError> error;

private:
    bool stop_on_error_;
};

enum class Accumulate { Sum, Count, Average };

std::uint64_t add_saturating(std::uint64_t a, std::uint64_t b) { return a > UINT64_MAX - b ? UINT64_MAX : a + b; }

// What SUM, COUNT and AVERAGE have taken so far: the sum, the count and the
// first error.
struct Totals {
    double sum = 0;
    std::uint64_t count = 0;
    std::optional<CellError> error;

    void note_error(CellError e) {
        if (!error) error = e;
    }
    void add(const Totals& other) {
        sum += other.sum;
        count = add_saturating(count, other.count);
        if (other.error) note_error(*other.error);
    }
};

// `first`, when given, is the first argument's result, already evaluated.
// An argument that is an array of references (INDIRECT of several texts)
// makes the result an array: each element the totals of the other
// arguments and of that element's area (several such arrays in step).
EvalResult accumulate(EvalContext& context, Accumulate what, std::span<const Expr> args,
                      const EvalResult* first = nullptr) {
    // The registry never changes once made: its entries are looked up once.
    static const FunctionDescriptor* const kSum = find_function_descriptor("SUM");
    static const FunctionDescriptor* const kCount = find_function_descriptor("COUNT");
    const FunctionDescriptor* sum_fn = what != Accumulate::Count ? kSum : nullptr;
    const FunctionDescriptor* count_fn = what != Accumulate::Sum ? kCount : nullptr;
    if ((what != Accumulate::Count && sum_fn == nullptr) || (what != Accumulate::Sum && count_fn == nullptr)) {
        return EvalResult::error(CellError::Name);
    }
    EvalFunctionContext fctx(context, std::nullopt);
    auto feed = [&](const Value& v, bool from_reference, Totals& t) {
        const EvalArg arg{v, from_reference};
        if (sum_fn != nullptr) {
            const Value r = lift_scalar_args(*sum_fn, std::span<const EvalArg>(&arg, 1), fctx);
            if (r.is_number()) t.sum += r.as_number();
            else t.note_error(r.is_error() ? r.as_error() : CellError::Value);
        }
        if (count_fn != nullptr) {
            const Value r = lift_scalar_args(*count_fn, std::span<const EvalArg>(&arg, 1), fctx);
            if (r.is_number())
                t.count = add_saturating(t.count, kg::saturating_cast<std::uint64_t>(std::trunc(r.as_number())));
            else t.note_error(r.is_error() ? r.as_error() : CellError::Value);
        }
    };
    const auto add_area = [&](const Area& area, Totals& t) {
        if (area.is_cell()) {
            feed(context.host.cell_value(area.sheet, area.row1, area.col1), true, t);
            return;
        }
        if (area.col1 == area.col2) {
            if (const auto totals = context.host.column_totals(area.sheet, area.rect(), what != Accumulate::Count)) {
                if (totals->error) t.note_error(*totals->error);
                t.sum += totals->sum;
                t.count = add_saturating(t.count, totals->count);
                return;
            }
        }
        SumCountVisitor visitor(what != Accumulate::Count);
        if (context.host.visit_area(area.sheet, area.rect(), visitor)) {
            // Each stored cell walked costs two steps (the walk settles the
            // formulas among them, then reads them), as each read into an
            // array costs one: a sum over a sheet of a hundred thousand
            // formulas in each of them is that many steps each.
            charge_steps(context, 2 * visitor.visited);
            if (visitor.error) t.note_error(*visitor.error);
            t.sum += visitor.sum;
            t.count = add_saturating(t.count, visitor.count);
        } else {
            feed(read_area_value(context, area), true, t);
        }
    };
    Totals totals;
    // The arrays of references met, each as its shape and its elements' totals.
    struct ElementTotals {
        std::uint64_t rows = 0, cols = 0;
        std::vector<Totals> elements;
    };
    std::vector<ElementTotals> arrays;
    const auto add = [&](const EvalResult& r) {
        if (!r.is_reference()) {
            feed(deref_result(context, r), false, totals);
            return;
        }
        if (!r.is_reference_array()) {
            for (const Area& area : r.areas()) add_area(area, totals);
            return;
        }
        ElementTotals& each = arrays.emplace_back();
        each.rows = r.array_rows();
        each.cols = r.array_cols();
        for (const Area& area : r.areas()) add_area(area, each.elements.emplace_back());
    };
    std::size_t k = 0;
    if (first != nullptr) {
        add(*first);
        k = 1;
    }
    for (; k < args.size(); ++k) add(eval_expr(context, args[k]));
    const auto result = [&](const Totals& t) -> Value {
        if (t.error) return Value::error(*t.error);
        switch (what) {
        case Accumulate::Sum: return numeric_result(t.sum);
        case Accumulate::Count: return Value::number(static_cast<double>(t.count));
        default: return t.count == 0 ? Value::error(CellError::Div0) : numeric_result(t.sum / static_cast<double>(t.count));
        }
    };
    if (arrays.empty()) return result(totals);
    std::uint64_t rows = 0, cols = 0;
    for (const ElementTotals& a : arrays) {
        rows = std::max(rows, a.rows);
        cols = std::max(cols, a.cols);
    }
    if (rows * cols > kMaxAreaCells) return EvalResult::error(CellError::Num);
    if (!charge_steps(context, rows * cols)) return EvalResult::error(CellError::Calc);
    std::vector<Value> out;
    out.reserve(static_cast<std::size_t>(rows * cols));
    for (std::uint64_t r = 0; r < rows; ++r)
        for (std::uint64_t c = 0; c < cols; ++c) {
            Totals t = totals;
            bool beyond = false;
            for (const ElementTotals& a : arrays) {
                const std::uint64_t er = a.rows == 1 ? 0 : r, ec = a.cols == 1 ? 0 : c;
                if (er >= a.rows || ec >= a.cols) beyond = true;
                else t.add(a.elements[er * a.cols + ec]);
            }
            out.push_back(beyond ? Value::error(CellError::NA) : result(t));
        }
    if (out.size() == 1) return std::move(out.front());
    return Value::array(Array{rows, cols, std::move(out)});
}

// ---- argument records -------------------------------------------------------------------

std::optional<EvalResult> shaped_function_call(EvalContext& context, std::string_view name, std::span<const Expr> args) {
    // GROUPBY and PIVOTBY take a function by its bare name.
    const std::size_t fn_index = name == "GROUPBY" ? 2 : 3;
    if (args.size() <= fn_index) return std::nullopt;
    const ExprName* bare = args[fn_index].get_if<ExprName>();
    if (bare == nullptr) return std::nullopt;
    for (const Binding& b : context.scope) {
        if (ascii_iequals(b.name, bare->name)) return std::nullopt;
    }
    const std::uint32_t sheet = static_cast<std::uint32_t>(std::min<std::uint64_t>(context.sheet, UINT32_MAX));
    if (find_defined_name(context.host.workbook(), bare->name, sheet) != nullptr) return std::nullopt;
    const std::string upper = ascii_upper(bare->name);
    if (find_function_descriptor(upper) == nullptr) return std::nullopt;
    std::vector<Expr> copy(args.begin(), args.end());
    copy[fn_index] = Expr::text(upper);
    return call_registry_function(context, name, copy);
}

// VLOOKUP(needle, table, column, FALSE) over a tall table: when the host
// finds the needle's row from an index, the table argument shrinks to that
// one row (or to one empty row when nothing matches), so the registry's
// VLOOKUP checks its arguments and confirms the match as usual without the
// whole table being read. Only taken when the last argument is a literal
// FALSE or 0, so the arguments still evaluate in their order, and for one
// needle: an array of needles looks each one up in the whole table.
//
// With a found row and a literal column number inside the table, the
// answer is the found cell itself, as VLOOKUP would give it (an empty cell
// is 0), and the registry is not called: `answer` holds it.
struct ExactLookup {
    std::optional<Value> answer;
    EvalArg table;
};

bool literal_false(const Expr& e) {
    return (e.kind() == ExprKind::Bool && !e.as<bool>()) || (e.kind() == ExprKind::Number && e.as<double>() == 0);
}

std::optional<ExactLookup> exact_lookup(EvalContext& context, const Value& needle_arg, const Area& area,
                                        std::span<const Expr> args) {
    if (args.size() != 4 || area.is_cell() || area.rows() < 16) return std::nullopt;
    if (!literal_false(args[3]) || needle_arg.is_array()) return std::nullopt;
    const Area table = area.cells() > kAreaReadThreshold ? clip_to_used_extent(context, area) : area;
    if (table.cells() > kMaxAreaCells || table.cols() > kSheetCols) return std::nullopt;
    Value needle = value_to_scalar(needle_arg);
    if (needle.is_empty()) needle = Value::number(0);
    // The answer's sheet column when the column number is a literal inside
    // the table: the host may hand its cell out with the match.
    std::uint32_t answer_col = UINT32_MAX;
    if (args[2].kind() == ExprKind::Number) {
        const double column = std::trunc(args[2].as<double>());
        if (column >= 1 && column <= static_cast<double>(table.cols())) {
            answer_col = static_cast<std::uint32_t>(table.col1 + static_cast<std::uint64_t>(column) - 1);
        }
    }
    std::optional<ColumnMatch> match = context.host.find_in_column(table.sheet, table.rect(), needle, answer_col);
    if (!match) return std::nullopt;
    if (match->row && !needle.is_error() && args[2].kind() == ExprKind::Number) {
        const double column = std::trunc(args[2].as<double>());
        if (column >= 1 && column <= static_cast<double>(table.cols())) {
            // The literal arguments still pay the step each would cost
            // eval_expr (none at the nesting limit); their values are known.
            for (int k = 0; k < 2; ++k) {
                if (context.depth < kMaxEvalDepth) charge_steps(context, 1);
            }
            if (match->answer) return ExactLookup{lookup_detail::found_cell(std::move(*match->answer)), {}};
            const std::uint32_t r = table.row1 + *match->row;
            return ExactLookup{lookup_detail::found_cell(context.host.cell_value(table.sheet, r, answer_col)), {}};
        }
    }
    std::vector<Value> row;
    if (match->row) {
        const std::uint32_t r = table.row1 + *match->row;
        row = context.host.read_area(table.sheet, RangeRef{{r, table.col1}, {r, table.col2}});
        if (row.size() != table.cols()) return std::nullopt;
    } else {
        row.resize(table.cols());
    }
    return ExactLookup{std::nullopt, EvalArg{Value::array(Array{1, table.cols(), std::move(row)}), true}};
}

}  // namespace

EvalArg to_eval_arg(EvalContext& context, const EvalResult& r, KeptCharge kept_charge) {
    if (!r.is_reference()) return EvalArg{deref_result(context, r), false};
    const AreaList& areas = r.areas();
    if (areas.size() <= 1) {
        EvalArg arg{areas.size() == 1 && !r.is_reference_array() ? read_area_value(context, areas[0], kept_charge)
                                                                   : deref_result(context, r),
                    true};
        if (areas.size() == 1 && arg.value.is_array()) arg.cut_blanks = cells_cut_from_area(context, areas[0]);
        return arg;
    }
    std::vector<Value> all;
    std::uint64_t cut = 0;
    for (const Area& a : areas) {
        cut += cells_cut_from_area(context, a);
        const Value v = read_area_value(context, a);
        if (v.is_array()) {
            const Array& arr = v.as_array();
            all.insert(all.end(), arr.data.begin(), arr.data.end());
        } else {
            all.push_back(v);
        }
    }
    return EvalArg{Value::array(row_array_from_values(std::move(all))), true, cut};
}

bool is_special_form(std::string_view name) {
    return kSpecialFormList.contains(name);
}

namespace {

// How a called name is evaluated, worked out once per name: the name's
// registry entry and whether it is one of the evaluator's own forms, a call
// taken apart before the registry (XLOOKUP, GROUPBY, PIVOTBY) or a volatile
// registry function. The registry and the lists never change, so what a name
// gives is kept for the process.
enum class CallRoute : std::uint8_t { Special, XLookup, Shaped, Registry };

// Registry functions the call treats apart, by their entry's name: the sums
// and counts it accumulates itself, the criteria functions whose third
// argument takes the first one's size, and VLOOKUP's indexed table.
enum class RegistryForm : std::uint8_t { Plain, Sum, Count, Average, SizedCriteria, VLookup };

RegistryForm registry_form(const FunctionDescriptor* fn) {
    if (fn == nullptr) return RegistryForm::Plain;
    if (fn->name == "SUM") return RegistryForm::Sum;
    if (fn->name == "COUNT") return RegistryForm::Count;
    if (fn->name == "AVERAGE") return RegistryForm::Average;
    if (fn->name == "SUMIF" || fn->name == "AVERAGEIF") return RegistryForm::SizedCriteria;
    if (fn->name == "VLOOKUP") return RegistryForm::VLookup;
    return RegistryForm::Plain;
}

struct CallDispatch {
    CallRoute route = CallRoute::Registry;
    bool volatile_registry = false;
    RegistryForm form = RegistryForm::Plain;
    const FunctionDescriptor* fn = nullptr;
};

CallDispatch call_dispatch_of_name(std::string_view name) {
    CallDispatch d;
    if (is_special_form(name)) d.route = CallRoute::Special;
    else if (name == "XLOOKUP") d.route = CallRoute::XLookup;
    else if (name == "GROUPBY" || name == "PIVOTBY") d.route = CallRoute::Shaped;
    else d.volatile_registry = kVolatileRegistryList.contains(name);
    d.fn = find_function_descriptor(name);
    d.form = registry_form(d.fn);
    return d;
}

// Each thread keeps the dispatch of the names it has met in a small table,
// found from the name's length and three of its letters and probed over a
// few slots; a name is always compared whole, so a collision only costs
// working its dispatch out again.
const CallDispatch& call_dispatch(std::string_view name) {
    // Constant-initialised, so the thread's table needs no set-up at each use.
    constexpr std::size_t kSlots = 64, kProbes = 4, kLongestKept = 24;
    struct Slot {
        char text[kLongestKept] = {};
        std::uint8_t size = 0;  // 0: unused
        CallDispatch dispatch;
    };
    thread_local Slot slots[kSlots];
    thread_local CallDispatch uncached;
    if (name.empty() || name.size() > kLongestKept) {
        uncached = call_dispatch_of_name(name);
        return uncached;
    }
    const auto letter = [&](std::size_t i) { return std::uint64_t{static_cast<unsigned char>(name[i])}; };
    const std::uint64_t h = (name.size() | letter(0) << 8 | letter(name.size() / 2) << 16 | letter(name.size() - 1) << 24) *
                            0x9E3779B97F4A7C15ULL;
    const std::size_t home = static_cast<std::size_t>(h >> 58);
    const auto fill = [&](Slot& slot) -> const CallDispatch& {
        std::memcpy(slot.text, name.data(), name.size());
        slot.size = static_cast<std::uint8_t>(name.size());
        slot.dispatch = call_dispatch_of_name(name);
        return slot.dispatch;
    };
    for (std::size_t k = 0; k < kProbes; ++k) {
        Slot& slot = slots[(home + k) & (kSlots - 1)];
        if (slot.size == 0) return fill(slot);
        if (slot.size == name.size() && std::memcmp(slot.text, name.data(), name.size()) == 0) return slot.dispatch;
    }
    return fill(slots[home]);
}

// The argument list of a registry call, lent from this thread's lists, one
// per level of calls in progress (a deque, so a list stays in place while
// deeper calls add levels); emptied when the call ends, as a list of its own
// would be destroyed then, and kept with its room unless that grew large.
class EvalArgListLease {
public:
    EvalArgListLease() : list_(acquire()) {}
    ~EvalArgListLease() {
        constexpr std::size_t kKeptRoom = 16;
        if (list_.capacity() > kKeptRoom) std::vector<EvalArg>().swap(list_);
        else list_.clear();
        --depth();
    }
    EvalArgListLease(const EvalArgListLease&) = delete;
    EvalArgListLease& operator=(const EvalArgListLease&) = delete;

    std::vector<EvalArg>& list() { return list_; }

private:
    static std::deque<std::vector<EvalArg>>& lists() {
        thread_local std::deque<std::vector<EvalArg>> kept;
        return kept;
    }
    static std::size_t& depth() {
        thread_local std::size_t level = 0;
        return level;
    }
    static std::vector<EvalArg>& acquire() {
        std::deque<std::vector<EvalArg>>& kept = lists();
        std::size_t& level = depth();
        if (level == kept.size()) kept.emplace_back();
        return kept[level++];
    }

    std::vector<EvalArg>& list_;
};

// What building one call's arguments remembers from one argument to the
// next: the first argument's size (SUMIF and AVERAGEIF size their third by
// it) and a database function's criteria area.
struct ArgumentState {
    bool sized_criteria = false;
    std::optional<std::pair<std::uint64_t, std::uint64_t>> first_size;
    std::optional<Area> criteria;
};

// Appends argument i, already evaluated, to `evaluated`; an answer when the
// call needs to go no further (VLOOKUP's found cell).
std::optional<EvalResult> push_argument(EvalContext& context, const FunctionDescriptor& fn, RegistryForm form,
                                        std::span<const Expr> args, std::size_t i, EvalResult r,
                                        std::vector<EvalArg>& evaluated, ArgumentState& state) {
    if (!r.is_reference()) {
        if (state.sized_criteria && i == 0 && r.is_value()) state.first_size = value_shape(r.value());
        evaluated.push_back(to_eval_arg(context, r, KeptCharge::ByCall));
        return std::nullopt;
    }
    AreaList areas = r.take_areas();
    if (state.sized_criteria && i == 0 && areas.size() == 1) state.first_size = {areas[0].rows(), areas[0].cols()};
    if (state.sized_criteria && i == 2 && state.first_size && areas.size() == 1) {
        Area& a = areas[0];
        a.row2 = static_cast<std::uint32_t>(std::min<std::uint64_t>(a.row1 + state.first_size->first - 1, kLastRow));
        a.col2 = static_cast<std::uint32_t>(std::min<std::uint64_t>(a.col1 + state.first_size->second - 1, kLastCol));
    }
    if (fn.category == FunctionCategory::Database && i == 2 && areas.size() == 1) state.criteria = areas[0];
    if (i == 1 && form == RegistryForm::VLookup && areas.size() == 1 && !evaluated.empty()) {
        if (std::optional<ExactLookup> found = exact_lookup(context, evaluated[0].value, areas[0], args)) {
            if (found->answer) return EvalResult(std::move(*found->answer));
            evaluated.push_back(std::move(found->table));
            return std::nullopt;
        }
    }
    evaluated.push_back(to_eval_arg(context, EvalResult(std::move(areas)), KeptCharge::ByCall));
    return std::nullopt;
}

// The call on arguments built, with the kept arrays among them from
// `kept_from` on charged for what it walked (settle_kept_reads) and the
// array it built charged.
EvalResult call_with_arguments(EvalContext& context, const FunctionDescriptor& fn, std::span<const EvalArg> evaluated,
                               const std::optional<Area>& criteria, std::size_t kept_from) {
    EvalFunctionContext fctx(context, criteria, kept_from);
    EvalResult result = call_worksheet_function(fn, evaluated, fctx);
    // A function that ended at a budget point where the evaluation is asked
    // to stop (a builder, a walk over an array) gives #CALC!: the rest of the
    // budget is spent, as at a point of charge_steps.
    if (result.is_value() && result.value().is_error() && result.value().as_error() == CellError::Calc &&
        formula_stop_requested())
        context.steps = context.step_budget + 1;
    if (!settle_kept_reads(context, kept_from)) return EvalResult::error(CellError::Calc);
    // An array a function built costs its cells.
    if (result.is_value() && result.value().is_array() && !charge_steps(context, result.value().as_array().data.size())) {
        return EvalResult::error(CellError::Calc);
    }
    return result;
}

// The kept arrays listed from where a call's arguments began, charged in
// full however the call ends (an answer found before the call, an error):
// those the call charged are gone from the list by then.
class KeptReadsGuard {
public:
    explicit KeptReadsGuard(EvalContext& context) : context_(context), from_(context.kept_reads.size()) {}
    ~KeptReadsGuard() { settle_kept_reads(context_, from_); }
    KeptReadsGuard(const KeptReadsGuard&) = delete;
    KeptReadsGuard& operator=(const KeptReadsGuard&) = delete;
    std::size_t from() const { return from_; }

private:
    EvalContext& context_;
    std::size_t from_;
};

// A registry function given an array of references (INDIRECT of a list of
// sheet names: SUMIF, COUNTIF and the other conditional aggregates over it
// are the usual sum across sheets) is called once for each element, on
// that element's area, and gives the array of the results (SUMPRODUCT adds
// it up). Arrays at the arguments that take one value (a list of criteria)
// are read in step with them, as lifting reads them: a one-row or
// one-column array repeated, an element beyond a smaller array #N/A; an
// element's own array result gives its first value. `evaluated` holds the
// arguments before `first` as built (their state in `state`), `array` is
// argument `first`.
EvalResult call_over_reference_arrays(EvalContext& context, const FunctionDescriptor& fn, RegistryForm form,
                                      std::span<const Expr> args, std::size_t first, EvalResult array,
                                      std::vector<EvalArg>& evaluated, const ArgumentState& state) {
    std::vector<EvalResult> results;
    results.reserve(args.size() - first);
    results.push_back(std::move(array));
    for (std::size_t i = first + 1; i < args.size(); ++i) results.push_back(eval_expr(context, args[i]));
    const std::vector<EvalArg> before(evaluated.begin(), evaluated.end());
    // The values each lifted argument gives, by its index; an array of
    // references gives areas instead.
    std::vector<std::optional<Value>> lifted(args.size());
    std::uint64_t rows = 0, cols = 0;
    auto widen = [&](std::uint64_t r, std::uint64_t c) {
        rows = std::max(rows, r);
        cols = std::max(cols, c);
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (i >= first && results[i - first].is_reference_array()) {
            widen(results[i - first].array_rows(), results[i - first].array_cols());
            continue;
        }
        if (fn.arg_kind(i) != ArgKind::Scalar) continue;
        Value v = i < first ? before[i].value : deref_result(context, results[i - first]);
        if (!v.is_array()) continue;
        widen(v.as_array().rows, v.as_array().cols);
        lifted[i] = std::move(v);
    }
    if (rows == 0 || cols == 0) return EvalResult::error(CellError::Calc);
    if (rows * cols > kMaxAreaCells) return EvalResult::error(CellError::Num);
    if (!charge_steps(context, rows * cols)) return EvalResult::error(CellError::Calc);
    std::vector<Value> out;
    out.reserve(static_cast<std::size_t>(rows * cols));
    for (std::uint64_t r = 0; r < rows; ++r) {
        for (std::uint64_t c = 0; c < cols; ++c) {
            evaluated.clear();
            const KeptReadsGuard element_reads(context);
            ArgumentState element_state = state;
            std::optional<Value> answer;
            for (std::size_t i = 0; i < args.size() && !answer; ++i) {
                if (i < first && !lifted[i]) {
                    evaluated.push_back(before[i]);
                    continue;
                }
                EvalResult element;
                if (lifted[i]) {
                    element = array_get_broadcast(lifted[i]->as_array(), r, c);
                } else if (const EvalResult& whole = results[i - first]; whole.is_reference_array()) {
                    const std::uint64_t er = whole.array_rows() == 1 ? 0 : r;
                    const std::uint64_t ec = whole.array_cols() == 1 ? 0 : c;
                    if (er >= whole.array_rows() || ec >= whole.array_cols()) {
                        answer = Value::error(CellError::NA);
                        break;
                    }
                    element = EvalResult::reference(whole.areas()[er * whole.array_cols() + ec]);
                } else {
                    element = whole;
                }
                if (i < first) {
                    evaluated.push_back(EvalArg{deref_result(context, element), before[i].from_reference});
                    continue;
                }
                if (auto early = push_argument(context, fn, form, args, i, std::move(element), evaluated, element_state))
                    answer = deref_result(context, *early);
            }
            if (!answer)
                answer = deref_result(context, call_with_arguments(context, fn, evaluated, element_state.criteria,
                                                                   element_reads.from()));
            out.push_back(answer->is_array() ? value_to_scalar(*answer) : std::move(*answer));
        }
    }
    if (out.size() == 1) return std::move(out.front());
    return Value::array(Array{rows, cols, std::move(out)});
}

// The arguments of a registry call from the first one not yet in `evaluated`
// (those before it are already there, in order), then the call.
EvalResult registry_args_and_call(EvalContext& context, const FunctionDescriptor& fn, RegistryForm form,
                                  std::span<const Expr> args, std::vector<EvalArg>& evaluated) {
    const KeptReadsGuard kept_reads(context);
    ArgumentState state;
    state.sized_criteria = form == RegistryForm::SizedCriteria && args.size() == 3;
    for (std::size_t i = evaluated.size(); i < args.size(); ++i) {
        if (context.flat_steps && flat_scalar_node(args[i])) {
            EvalArg arg{eval_formula_value(context, args[i]), false};
            if (state.sized_criteria && i == 0) state.first_size = value_shape(arg.value);
            evaluated.push_back(std::move(arg));
            continue;
        }
        EvalResult r = eval_expr(context, args[i]);
        if (r.is_reference_array())
            return call_over_reference_arrays(context, fn, form, args, i, std::move(r), evaluated, state);
        if (auto answer = push_argument(context, fn, form, args, i, std::move(r), evaluated, state))
            return std::move(*answer);
    }
    return call_with_arguments(context, fn, evaluated, state.criteria, kept_reads.from());
}

EvalResult call_registry_descriptor(EvalContext& context, const FunctionDescriptor* fn, RegistryForm form,
                                    std::string_view name, std::span<const Expr> args) {
    if (fn != nullptr && defined_lambda_named(context, name)) {
        const EvalResult callee = eval_name(context, name);
        if (callee.is_lambda()) return call_lambda(context, callee.lambda(), args);
        if (callee.is_error() && callee.value().as_error() == CellError::Calc) return callee;
    }
    if (fn == nullptr) {
        // A LET variable or defined name holding a LAMBDA is called like a function.
        const EvalResult callee = eval_name(context, name);
        if (callee.is_lambda()) return call_lambda(context, callee.lambda(), args);
        // A recursive lambda that reaches the nesting limit while its name is
        // looked up reports the limit, not an unknown name.
        if (callee.is_error() && callee.value().as_error() == CellError::Calc) return callee;
        context.unknown_function = true;
        return EvalResult::error(CellError::Name);
    }
    if (args.size() < fn->min_args || args.size() > fn->max_args || args.size() > kMaxFunctionArgs) {
        return EvalResult::error(CellError::Value);
    }
    if (form == RegistryForm::Sum) return accumulate(context, Accumulate::Sum, args);
    if (form == RegistryForm::Count) return accumulate(context, Accumulate::Count, args);
    if (form == RegistryForm::Average) return accumulate(context, Accumulate::Average, args);

    EvalArgListLease lease;
    std::vector<EvalArg>& evaluated = lease.list();
    evaluated.reserve(args.size());
    return registry_args_and_call(context, *fn, form, args, evaluated);
}

}  // namespace

bool defined_lambda_named(const EvalContext& context, std::string_view name) {
    const Workbook& wb = context.host.workbook();
    if (wb.names.empty()) return false;
    const auto sheet = static_cast<std::uint32_t>(std::min<std::uint64_t>(context.sheet, UINT32_MAX));
    const DefinedName* defined = find_defined_name(wb, name, sheet);
    if (defined == nullptr) return false;
    std::string_view text = defined->formula;
    if (!text.empty() && text.front() == '=') text.remove_prefix(1);
    constexpr std::string_view kLambda = "LAMBDA(";
    return text.size() > kLambda.size() && ascii_iequals(text.substr(0, kLambda.size()), kLambda);
}

bool exact_vlookup_call(const ExprFunc& call) {
    // Compared as a view of known length: no length count of the literal
    // and no library call, as every evaluation of the call asks.
    if (std::string_view(call.name) != std::string_view("VLOOKUP") || call.args.size() != 4) return false;
    const Expr& table = call.args[1];
    return flat_scalar_node(call.args[0]) && table.kind() == ExprKind::Ref &&
           table.as<Reference>().sheet.is<SheetLocal>() && call.args[2].kind() == ExprKind::Number &&
           literal_false(call.args[3]);
}

Value eval_exact_vlookup(EvalContext& context, const ExprFunc& call) {
    // The registry never changes once made.
    static const FunctionDescriptor* const kVLookup = find_function_descriptor("VLOOKUP");
    const std::span<const Expr> args(call.args);
    if (kVLookup == nullptr || args.size() < kVLookup->min_args || args.size() > kVLookup->max_args || !context.flat_steps) {
        return deref_result(context, eval_call(context, call));
    }
    // The needle as the argument loop takes a scalar node, the table as
    // eval_expr gives a reference of the formula's own sheet (its step and
    // depth check, then the area).
    EvalArg needle{eval_formula_value(context, args[0]), false};
    std::optional<Area> table;
    if (context.depth < kMaxEvalDepth && charge_steps(context, 1)) {
        table = Area::of(context.sheet, reference_rect(args[1].as<Reference>()));
    }
    EvalArg table_arg{Value::error(CellError::Calc), false};
    if (table) {
        if (std::optional<ExactLookup> found = exact_lookup(context, needle.value, *table, args)) {
            if (found->answer) return std::move(*found->answer);
            table_arg = std::move(found->table);
        } else {
            table_arg = to_eval_arg(context, EvalResult::reference(*table));
        }
    }
    // The column and match arguments, then the call, as the loop makes them.
    EvalArgListLease lease;
    std::vector<EvalArg>& evaluated = lease.list();
    evaluated.reserve(args.size());
    evaluated.push_back(std::move(needle));
    evaluated.push_back(std::move(table_arg));
    EvalResult result = registry_args_and_call(context, *kVLookup, RegistryForm::VLookup, args, evaluated);
    if (result.is_value()) return std::move(result.value());
    return deref_result(context, result);
}

bool reference_sum_call(const ExprFunc& call) {
    return std::string_view(call.name) == std::string_view("SUM") && call.args.size() == 1 && call.args[0].kind() == ExprKind::Ref &&
           call.args[0].as<Reference>().sheet.is<SheetLocal>();
}

Value eval_reference_sum(EvalContext& context, const ExprFunc& call) {
    static const FunctionDescriptor* const kSum = find_function_descriptor("SUM");
    const std::span<const Expr> args(call.args);
    if (kSum == nullptr || args.size() < kSum->min_args || args.size() > kSum->max_args) {
        return deref_result(context, eval_call(context, call));
    }
    // The reference as eval_expr gives one of the formula's own sheet.
    const EvalResult area = context.depth < kMaxEvalDepth && charge_steps(context, 1)
                                ? EvalResult::reference(Area::of(context.sheet, reference_rect(args[0].as<Reference>())))
                                : EvalResult::error(CellError::Calc);
    EvalResult result = accumulate(context, Accumulate::Sum, args, &area);
    if (result.is_value()) return std::move(result.value());
    return deref_result(context, result);
}

EvalResult call_registry_function(EvalContext& context, std::string_view name, std::span<const Expr> args) {
    const CallDispatch dispatch = call_dispatch(name);
    return call_registry_descriptor(context, dispatch.fn, dispatch.form, name, args);
}

EvalResult eval_call(EvalContext& context, const ExprFunc& call) {
    const std::string_view name = call.name;
    const std::span<const Expr> args(call.args);
    // Copied: a nested call may take the table's slot.
    const CallDispatch dispatch = call_dispatch(name);
    if (dispatch.route == CallRoute::Special) {
        if (std::optional<EvalResult> r = eval_condition_form(context, name, args)) return std::move(*r);
        if (std::optional<EvalResult> r = eval_reference_form(context, name, args)) return std::move(*r);
        if (name == "TEXT") return eval_text_form(context, args);
        if (name == "CELL") return eval_cell_info(context, args);
        if (name == "SUBTOTAL") return eval_subtotal(context, args, false);
        if (name == "AGGREGATE") return eval_subtotal(context, args, true);
        if (std::optional<EvalResult> r = eval_lambda_form(context, name, args)) return std::move(*r);
        return EvalResult::error(CellError::Value);
    }
    if (dispatch.route == CallRoute::XLookup) return eval_xlookup(context, args);
    if (dispatch.route == CallRoute::Shaped) {
        if (std::optional<EvalResult> r = shaped_function_call(context, name, args)) return std::move(*r);
    } else if (dispatch.volatile_registry) {
        context.host.note_volatile(context, name);
    }
    return call_registry_descriptor(context, dispatch.fn, dispatch.form, name, args);
}

}  // namespace kg::sheet
