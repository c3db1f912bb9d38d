// The evaluator's entry points, the clock, the dependency collector and the
// big-stack runner for deep evaluations.
#include "components/calc/eval/evaluator.h"

#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <map>
#include <mutex>
#include <new>
#include <span>
#include <stdexcept>

#include "base/ascii_text.h"
#include "components/calc/eval/eval_internal.h"
#include "components/calc/eval/workbook_host.h"
#include "components/model/formula/parser.h"
#include "components/model/workbook/workbook.h"
#include "components/functions/function_registry.h"

namespace kg::sheet {

double now_unix_millis() {
    using namespace std::chrono;
    const auto since = system_clock::now().time_since_epoch();
    const double ms = duration<double, std::milli>(since).count();
    return ms > 0 ? ms : 0;
}

double clock_now_serial() {
    using namespace std::chrono;
    const auto since = system_clock::now().time_since_epoch();
    if (since.count() < 0) return 46302.5;
    return duration<double, std::milli>(since).count() / 86'400'000.0 + 25569;
}

Value evaluate_expr_at(const Workbook& workbook, std::uint64_t sheet, std::uint32_t row, std::uint32_t col,
                       const Expr& expr) {
    WorkbookEvalHost host(workbook, clock_now_serial());
    EvalContext context(host, sheet, row, col);
    Value value = eval_value_or_calc(context, expr);
    return budget_spent(context) ? Value::error(CellError::Calc) : value;
}

Value eval_value_or_calc(EvalContext& context, const Expr& expr) {
    try {
        return eval_formula_value(context, expr);
    } catch (const std::bad_alloc&) {
    } catch (const std::length_error&) {
    }
    // What the evaluation held is freed on the way here; the cell gets the
    // budget's answer and the program goes on.
    charge_steps(context, context.step_budget + 1);
    return Value::error(CellError::Calc);
}

Value evaluate_formula_text_at(const Workbook& workbook, std::uint64_t sheet, std::uint32_t row, std::uint32_t col,
                               std::string_view text) {
    ParseResult<Expr> parsed = parse_formula(text, false);
    const Expr* tree = (parsed.ok() ? &parsed.value() : nullptr);
    if (tree == nullptr) return Value::error(CellError::Name);
    return evaluate_expr_at(workbook, sheet, row, col, *tree);
}

bool charge_formula_reading(std::size_t bytes, std::uint64_t& steps_left) {
    // Reading the text is work too, which a long formula of few nodes (a
    // long text constant) would otherwise do again and again for nothing:
    // a step for every kParseBytesPerStep bytes.
    const std::uint64_t reading = bytes / kParseBytesPerStep;
    if (steps_left <= reading) {
        steps_left = 0;
        return false;
    }
    steps_left -= reading;
    return true;
}

Value evaluate_formula_text_at(const Workbook& workbook, std::uint64_t sheet, std::uint32_t row, std::uint32_t col,
                               std::string_view text, std::uint64_t& steps_left) {
    if (!charge_formula_reading(text.size(), steps_left)) return Value::error(CellError::Calc);
    ParseResult<Expr> parsed = parse_formula(text, false);
    if (!parsed.ok()) return Value::error(CellError::Name);
    return evaluate_expr_at(workbook, sheet, row, col, parsed.value(), steps_left);
}

Value evaluate_expr_at(const Workbook& workbook, std::uint64_t sheet, std::uint32_t row, std::uint32_t col,
                       const Expr& expr, std::uint64_t& steps_left, bool* spent) {
    WorkbookEvalHost host(workbook, clock_now_serial());
    EvalContext context(host, sheet, row, col);
    context.step_budget = std::min(context.step_budget, steps_left);
    Value value = eval_value_or_calc(context, expr);
    steps_left -= std::min(context.steps, steps_left);
    if (spent != nullptr) *spent = budget_spent(context);
    return budget_spent(context) ? Value::error(CellError::Calc) : value;
}

// ---- dependencies --------------------------------------------------------------------------

namespace {

constexpr std::string_view kVolatileCalls[] = {"NOW",    "RAND",     "CELL",      "INFO",       "TODAY",
                                               "OFFSET", "INDIRECT", "RANDARRAY", "RANDBETWEEN"};
// Results that follow where cells sit or how a formula is written rather
// than only what the read cells hold: a moved cell or a rewritten formula
// changes them even when every value stays.
constexpr std::string_view kPositionCalls[] = {"ROW",  "COLUMN", "ROWS",        "COLUMNS", "ADDRESS",
                                               "CELL", "OFFSET", "INDIRECT",    "INFO",    "FORMULATEXT",
                                               "SHEET", "SHEETS", "GETPIVOTDATA"};

class ReferenceCollector {
public:
    ReferenceCollector(const Workbook& wb, std::uint64_t sheet) : wb_(wb), sheet_(sheet) {}

    void add_ref(const Reference& ref, std::vector<Area>& out) const {
        const RangeRef rect = reference_rect(ref);
        if (ref.sheet.is<SheetLocal>()) {
            out.push_back(Area::of(sheet_, rect));
        } else if (const SheetSingle* one = ref.sheet.get_if<SheetSingle>()) {
            if (const auto i = sheet_index_by_name(wb_, one->name)) out.push_back(Area::of(*i, rect));
        } else {
            const SheetSpan& span = ref.sheet.as<SheetSpan>();
            const auto a = sheet_index_by_name(wb_, span.first), b = sheet_index_by_name(wb_, span.last);
            if (a && b) {
                for (std::size_t s = std::min(*a, *b); s <= std::max(*a, *b); ++s) out.push_back(Area::of(s, rect));
            }
        }
    }

    // Walks one node, collecting into `out`; explicit recursion is bounded by
    // the parser's nesting limit, operator chains are walked in a loop.
    void walk(const Expr& root, std::vector<Area>& out) {
        std::vector<const Expr*> stack{&root};
        while (!stack.empty()) {
            const Expr* e = stack.back();
            stack.pop_back();
            switch (e->kind()) {
            case ExprKind::Ref:
                if (e->as<Reference>().sheet.is<SheetSpan>()) spans_sheets = true;
                add_ref(e->as<Reference>(), out);
                break;
            case ExprKind::Name:
            case ExprKind::StructRef: is_volatile = true; break;
            case ExprKind::ArrayConst:
                for (const auto& row : e->as<ExprArray>().rows) {
                    for (const Expr& x : row) stack.push_back(&x);
                }
                break;
            case ExprKind::Unary: stack.push_back(e->as<ExprUnary>().operand.get()); break;
            case ExprKind::Paren: stack.push_back(e->as<ExprParen>().inner.get()); break;
            case ExprKind::Binary: {
                const ExprBinary& b = e->as<ExprBinary>();
                if (b.op == BinaryOp::Range && !(b.left->is<Reference>() && b.right->is<Reference>())) {
                    std::vector<Area> parts;
                    walk(*b.left, parts);
                    walk(*b.right, parts);
                    std::map<std::uint64_t, Area> boxes;
                    for (const Area& a : parts) {
                        auto [it, fresh] = boxes.emplace(a.sheet, a);
                        if (!fresh) {
                            Area& box = it->second;
                            box.row1 = std::min(box.row1, a.row1), box.col1 = std::min(box.col1, a.col1);
                            box.row2 = std::max(box.row2, a.row2), box.col2 = std::max(box.col2, a.col2);
                        }
                    }
                    for (const auto& [s, box] : boxes) out.push_back(box);
                } else {
                    stack.push_back(b.right.get());
                    stack.push_back(b.left.get());
                }
                break;
            }
            case ExprKind::Func: {
                const ExprFunc& f = e->as<ExprFunc>();
                note_call(f, out);
                for (auto it = f.args.rbegin(); it != f.args.rend(); ++it) stack.push_back(&*it);
                break;
            }
            case ExprKind::Call: {
                const ExprCall& c = e->as<ExprCall>();
                stack.push_back(c.callee.get());
                for (const Expr& a : c.args) stack.push_back(&a);
                break;
            }
            default: break;
            }
        }
    }

    bool is_volatile = false;
    bool reads_position = false;
    bool spans_sheets = false;

private:
    void note_call(const ExprFunc& f, std::vector<Area>& out) {
        const std::string_view name = f.name;
        if (std::find(std::begin(kPositionCalls), std::end(kPositionCalls), name) != std::end(kPositionCalls)) {
            reads_position = true;
        }
        if (std::find(std::begin(kVolatileCalls), std::end(kVolatileCalls), name) != std::end(kVolatileCalls)) {
            is_volatile = true;
        } else if (find_function_descriptor(name) == nullptr && !is_special_form(name) && names_a_defined_name(name)) {
            // A LAMBDA held by a defined name reads what its own formula
            // reads. A function the engine does not know at all (a macro
            // function) runs only when what it reads changes.
            is_volatile = true;
        }
        if ((name == "SUMIF" || name == "AVERAGEIF") && f.args.size() == 3) {
            const Reference* first = f.args[0].get_if<Reference>();
            const Reference* third = f.args[2].get_if<Reference>();
            if (first != nullptr && third != nullptr) {
                const RangeRef size = reference_rect(*first);
                std::vector<Area> starts;
                add_ref(*third, starts);
                for (Area a : starts) {
                    a.row2 = static_cast<std::uint32_t>(std::min<std::uint64_t>(a.row1 + size.row_count() - 1, kLastRow));
                    a.col2 = static_cast<std::uint32_t>(std::min<std::uint64_t>(a.col1 + size.col_count() - 1, kLastCol));
                    out.push_back(a);
                }
            } else {
                const ExprKind k = f.args[2].kind();
                const bool literal = k == ExprKind::Number || k == ExprKind::Text || k == ExprKind::Bool ||
                                     k == ExprKind::Error || k == ExprKind::ArrayConst || k == ExprKind::Missing;
                if (!literal) is_volatile = true;
            }
        }
    }

    bool names_a_defined_name(std::string_view name) const { return wb_.names.contains(name); }

    const Workbook& wb_;
    std::uint64_t sheet_;
};

}  // namespace

ExprReferences collect_expr_references(const Workbook& workbook, std::uint64_t sheet, const Expr& expr) {
    ReferenceCollector collector(workbook, sheet);
    ExprReferences out;
    collector.walk(expr, out.areas);
    out.is_volatile = collector.is_volatile;
    out.reads_position = collector.reads_position;
    out.spans_sheets = collector.spans_sheets;
    return out;
}

namespace {

bool listed(std::span<const std::string_view> list, std::string_view name) {
    return std::find(list.begin(), list.end(), name) != list.end();
}

// Whether a function called inside such a call gives one value wherever
// the formula stands: known, and reading neither the formula's place, the
// clock nor random numbers; a defined name spelled like it may take the
// call with a formula of its own.
bool fixed_function(const Workbook& workbook, std::string_view name) {
    if (listed(kVolatileCalls, name) || listed(kPositionCalls, name)) return false;
    if (find_function_descriptor(name) == nullptr && !is_special_form(name)) return false;
    return !workbook.names.contains(name);
}

// A call whose result is a value: a registry function, none of the forms
// that may hand back a reference (IF, INDEX, CHOOSE, XLOOKUP, LET, ...).
bool value_call(const Workbook& workbook, std::string_view name) {
    if (is_special_form(name) || name == "XLOOKUP" || name == "GROUPBY" || name == "PIVOTBY") return false;
    return find_function_descriptor(name) != nullptr && fixed_function(workbook, name);
}

// The i-th child of a node (array elements row by row), null past the last.
Expr* child_of(Expr& e, std::size_t i) {
    switch (e.kind()) {
    case ExprKind::ArrayConst:
        for (auto& row : e.as<ExprArray>().rows) {
            if (i < row.size()) return &row[i];
            i -= row.size();
        }
        return nullptr;
    case ExprKind::Unary: return i == 0 ? &*e.as<ExprUnary>().operand : nullptr;
    case ExprKind::Paren: return i == 0 ? &*e.as<ExprParen>().inner : nullptr;
    case ExprKind::Binary:
        return i == 0 ? &*e.as<ExprBinary>().left : i == 1 ? &*e.as<ExprBinary>().right : nullptr;
    case ExprKind::Func: {
        auto& args = e.as<ExprFunc>().args;
        return i < args.size() ? &args[i] : nullptr;
    }
    case ExprKind::Call: {
        auto& c = e.as<ExprCall>();
        if (i == 0) return &*c.callee;
        return i - 1 < c.args.size() ? &c.args[i - 1] : nullptr;
    }
    default: return nullptr;
    }
}

// Walks the tree once, children before their node (with an explicit stack:
// an operator chain may be thousands long), telling of each node whether
// it reads nothing of the formula's place, and collects the outermost
// value calls made only of such nodes.
std::vector<Expr*> outermost_fixed_calls(const Workbook& workbook, Expr& tree) {
    struct Frame {
        Expr* node;
        std::size_t next_child = 0;
        std::size_t found_before = 0;  // the calls collected when it was entered
        bool fixed = true;
    };
    std::vector<Expr*> found;
    std::vector<Frame> stack{{&tree, 0, 0, true}};
    bool last_fixed = true;  // the node just left
    while (!stack.empty()) {
        Frame& f = stack.back();
        if (f.next_child > 0) f.fixed = f.fixed && last_fixed;
        if (Expr* child = child_of(*f.node, f.next_child++)) {
            stack.push_back(Frame{child, 0, found.size(), true});
            continue;
        }
        Expr& e = *f.node;
        bool fixed = f.fixed;
        switch (e.kind()) {
        case ExprKind::Ref: fixed = !has_relative_part(e.as<Reference>()); break;
        case ExprKind::Name:
        case ExprKind::StructRef:
        case ExprKind::Call: fixed = false; break;
        case ExprKind::Unary: fixed = fixed && e.as<ExprUnary>().op != UnaryOp::ImplicitIntersection; break;
        case ExprKind::Func: {
            const std::string& name = e.as<ExprFunc>().name;
            fixed = fixed && fixed_function(workbook, name);
            if (fixed && value_call(workbook, name)) {
                found.resize(f.found_before);  // the calls inside it go with it
                found.push_back(&e);
            }
            break;
        }
        default: break;
        }
        last_fixed = fixed;
        stack.pop_back();
    }
    return found;
}

}  // namespace

std::vector<Expr*> calls_reading_no_position(const Workbook& workbook, Expr& tree) {
    return outermost_fixed_calls(workbook, tree);
}

// ---- stack ---------------------------------------------------------------------------------

namespace {

struct StackJob {
    void (*fn)(void*);
    void* data;
};

void* run_stack_job(void* p) {
    const StackJob* job = static_cast<const StackJob*>(p);
    job->fn(job->data);
    return nullptr;
}

// Runs fn on a fresh thread with the big stack and waits for it; false when
// no such thread could be started.
bool run_on_fresh_stack(StackJob& job) {
    pthread_attr_t attr;
    if (pthread_attr_init(&attr) != 0) return false;
    pthread_t thread;
    const bool started = pthread_attr_setstacksize(&attr, kEvalStackBytes) == 0 &&
                         pthread_create(&thread, &attr, run_stack_job, &job) == 0;
    pthread_attr_destroy(&attr);
    if (!started) return false;
    pthread_join(thread, nullptr);
    return true;
}

// One big-stack thread kept for the process, so a recalculation pass does not
// pay for a thread and its stack each time. It runs one job at a time; a
// caller that finds it busy (another thread's pass, or a nested call from the
// job itself) runs on a fresh thread as before. Never destroyed: usable
// during exit. Its thread ends at exit, though, when it is idle: the
// caches an evaluation keeps per thread (the argument lists) are then
// destroyed with it, not left to the leak check at exit, which reaches them
// only through that thread's own storage. That check finds a thread by its
// system id, and one that ended unjoined under the same id (ids come round
// quickly on a busy machine) hides it: the caches were then reported as
// leaks. A pass after the stop runs on a fresh thread.
class EvalStackKeeper {
public:
    // True when the kept thread ran the job.
    bool run(StackJob& job) {
        std::unique_lock lock(mutex_);
        if (busy_ || failed_ || stopped_) return false;
        if (!started_ && !start()) return false;
        busy_ = true;
        job_ = &job;
        done_ = false;
        wake_.notify_one();
        finished_.wait(lock, [this] { return done_; });
        busy_ = false;
        return true;
    }

    // Ends the kept thread when it is idle, and waits for it. A thread busy
    // with a job (an exit during a long evaluation, or from inside a job)
    // only refuses later jobs and ends after its own: an exit never waits
    // for an evaluation.
    void stop() {
        std::unique_lock lock(mutex_);
        if (stopped_) return;
        stopped_ = true;
        if (!started_ || busy_ || pthread_equal(thread_, pthread_self())) return;
        wake_.notify_one();
        lock.unlock();
        pthread_join(thread_, nullptr);
    }

private:
    bool start() {
        pthread_attr_t attr;
        if (pthread_attr_init(&attr) != 0) {
            failed_ = true;
            return false;
        }
        const bool started = pthread_attr_setstacksize(&attr, kEvalStackBytes) == 0 &&
                             pthread_create(&thread_, &attr, &EvalStackKeeper::loop_entry, this) == 0;
        pthread_attr_destroy(&attr);
        started_ = started;
        failed_ = !started;
        if (started) stop_at_exit();
        return started;
    }

    // The handler is registered when the first kept thread starts, after
    // the sanitizers' own: handlers run in the reverse order, so the thread
    // is gone before their leak check.
    static void stop_at_exit();

    static void* loop_entry(void* self) {
        static_cast<EvalStackKeeper*>(self)->loop();
        return nullptr;
    }

    void loop() {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return job_ != nullptr || stopped_; });
            // A job given before the stop is run first (run refuses after it).
            if (job_ == nullptr) return;
            StackJob* job = job_;
            job_ = nullptr;
            lock.unlock();
            job->fn(job->data);
            lock.lock();
            done_ = true;
            finished_.notify_one();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_, finished_;
    pthread_t thread_{};
    StackJob* job_ = nullptr;
    bool busy_ = false, done_ = false, started_ = false, failed_ = false, stopped_ = false;
};

std::atomic<EvalStackKeeper*> g_eval_stack_keeper{nullptr};

// A forked child has no kept thread: it starts its own (the parent's keeper,
// perhaps locked at the fork, is left behind).
void eval_stack_keeper_after_fork() { g_eval_stack_keeper.store(new EvalStackKeeper, std::memory_order_relaxed); }

void EvalStackKeeper::stop_at_exit() {
    // Once per process (a forked child inherits it): the keeper current at
    // exit is stopped, the child's own after a fork.
    static const bool registered = [] {
        return std::atexit([] {
            if (EvalStackKeeper* keeper = g_eval_stack_keeper.load(std::memory_order_relaxed)) keeper->stop();
        }) == 0;
    }();
    (void)registered;
}

EvalStackKeeper& eval_stack_keeper() {
    static const bool registered = [] {
        g_eval_stack_keeper.store(new EvalStackKeeper, std::memory_order_relaxed);
        pthread_atfork(nullptr, nullptr, eval_stack_keeper_after_fork);
        return true;
    }();
    (void)registered;
    return *g_eval_stack_keeper.load(std::memory_order_relaxed);
}

}  // namespace

void run_with_eval_stack(void (*fn)(void*), void* data) {
    StackJob job{fn, data};
    if (eval_stack_keeper().run(job)) return;
    if (!run_on_fresh_stack(job)) fn(data);
}

}  // namespace kg::sheet
