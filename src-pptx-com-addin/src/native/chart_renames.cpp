/*
 * Keeps a per-thread list of named callbacks that hear a chart's old and new ref, and lets a
 * HeldChartRef stay current through an entry of its own.
 */
#include "src-pptx-com-addin/src/native/chart_renames.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "src-pptx-com-addin/host/thread_session.h"

namespace kg::addin {

namespace {
struct ChartRenameFollowers {
    std::vector<std::pair<std::string, ChartRenameFollower>> followers;
};
}  // namespace

void follow_chart_renames(std::string_view holder, ChartRenameFollower follower) {
    auto& list = this_thread_part<ChartRenameFollowers>().followers;
    auto it = std::ranges::find_if(list, [&](const auto& f) { return f.first == holder; });
    if (!follower) {
        if (it != list.end()) list.erase(it);
    } else if (it != list.end()) {
        // Replaced in place, so the follower keeps its turn in the calling order.
        it->second = std::move(follower);
    } else {
        list.emplace_back(std::string(holder), std::move(follower));
    }
}

void tell_chart_renamed(std::string_view old_ref, std::string_view new_ref) {
    // A copy: a follower may install or remove followers while it runs.
    const auto list = this_thread_part<ChartRenameFollowers>().followers;
    for (const auto& [holder, follower] : list) follower(old_ref, new_ref);
}

// The object's address in the name keeps live holders apart, even two holding the same chart.
HeldChartRef::HeldChartRef(std::string_view chart_ref)
    : holder_("held " + std::to_string(reinterpret_cast<std::uintptr_t>(this))), ref_(chart_ref) {
    follow_chart_renames(holder_, [this](std::string_view old_ref, std::string_view new_ref) {
        // Renames chain: after A to B and B to C, a ref held as A reads C.
        if (ref_ == old_ref) ref_ = std::string(new_ref);
    });
}

// Must run on the constructing thread, whose list has the entry.
HeldChartRef::~HeldChartRef() { follow_chart_renames(holder_, {}); }

}  // namespace kg::addin
