#include "src-pptx-com-addin/src/overlay/chart_menu_outcome.h"

#include "src-pptx-com-addin/host/thread_session.h"

namespace kg::addin {

namespace {

// This thread's cell: empty until the first chart menu handling ends.
struct ChartMenuOutcomeCell {
    std::optional<Json> outcome;
};

ChartMenuOutcomeCell& last_chart_menu_outcome() { return this_thread_part<ChartMenuOutcomeCell>(); }

}  // namespace

void store_chart_menu_outcome(Json outcome) { last_chart_menu_outcome().outcome = std::move(outcome); }

std::optional<Json> copy_chart_menu_outcome() { return last_chart_menu_outcome().outcome; }

}  // namespace kg::addin
