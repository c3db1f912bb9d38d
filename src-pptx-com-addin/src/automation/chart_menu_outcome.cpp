/*
 * Keeps one chart menu outcome per thread: storing replaces it, and reading copies it without
 * clearing it, on the same thread.
 */
#include "src-pptx-com-addin/src/automation/chart_menu_outcome.h"

namespace kg::addin {

namespace {
std::optional<Json>& last_chart_menu_outcome() {
    thread_local std::optional<Json> cell;
    return cell;
}
}  // namespace

void store_chart_menu_outcome(Json outcome) { last_chart_menu_outcome() = std::move(outcome); }

std::optional<Json> copy_chart_menu_outcome() { return last_chart_menu_outcome(); }

}  // namespace kg::addin
