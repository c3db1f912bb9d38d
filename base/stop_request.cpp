/*
 * Long loops poll a process-wide stop flag at their budget points, where an installed hook runs
 * first. A second flag, reached through a per-thread pointer, stops only the calculation on that
 * thread, and only the formula functions look at it. Both are read with relaxed order, so seeing
 * one set says nothing about other memory.
 */
#include "base/stop_request.h"

#include <atomic>

namespace kg {
namespace {

std::atomic<bool> g_stop_requested{false};
static_assert(std::atomic<bool>::is_always_lock_free, "set from a signal handler");
std::atomic<BudgetPointHook> g_budget_point_hook{nullptr};

// Indexed by the enum's value, so the order must match BudgetPoint; the assertion below catches a
// wrong count, not swapped names.
constexpr std::string_view kBudgetPointNames[] = {"file-read", "paste", "sort", "formula", "fill", "replace"};
static_assert(std::size(kBudgetPointNames) == static_cast<std::size_t>(BudgetPoint::Replace) + 1);

thread_local const std::atomic<bool>* t_calculation_stop = nullptr;

}  // namespace

// Keeps the pointer it replaces, so nested scopes must end in reverse order on the thread that
// opened them.
ScopedCalculationStop::ScopedCalculationStop(const std::atomic<bool>* stop) noexcept : outer_(t_calculation_stop) {
    t_calculation_stop = stop;
}

ScopedCalculationStop::~ScopedCalculationStop() { t_calculation_stop = outer_; }

bool formula_stop_requested() noexcept {
    if (program_stop_requested()) return true;
    const std::atomic<bool>* stop = t_calculation_stop;
    return stop != nullptr && stop->load(std::memory_order_relaxed);
}

bool formula_stop_at_point() noexcept {
    // The budget point goes first so that its hook runs even when a stop is already set.
    return stop_at_budget_point(BudgetPoint::Formula) || formula_stop_requested();
}

void request_program_stop() noexcept { g_stop_requested.store(true, std::memory_order_relaxed); }

bool program_stop_requested() noexcept { return g_stop_requested.load(std::memory_order_relaxed); }

bool stop_at_budget_point(BudgetPoint where) noexcept {
    if (BudgetPointHook hook = g_budget_point_hook.load(std::memory_order_acquire)) hook(where);
    return program_stop_requested();
}

void set_budget_point_hook(BudgetPointHook hook) noexcept { g_budget_point_hook.store(hook, std::memory_order_release); }

std::string_view budget_point_name(BudgetPoint where) noexcept {
    return kBudgetPointNames[static_cast<std::size_t>(where)];
}

std::optional<BudgetPoint> budget_point_from_name(std::string_view name) noexcept {
    for (std::size_t i = 0; i < std::size(kBudgetPointNames); ++i)
        if (kBudgetPointNames[i] == name) return static_cast<BudgetPoint>(i);
    return std::nullopt;
}

}  // namespace kg
