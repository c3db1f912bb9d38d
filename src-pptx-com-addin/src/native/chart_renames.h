// A chart that took a new id on its edit road: a selected copy of a chart
// whose id it shared with other copies (the host's copy and paste copies
// the tags) gets an id of its own, and its chart_ref changes. What holds a
// chart by its chart_ref from one edit to the next (the data sheet's
// sessions, a command's own steps) follows it here, or its next write or
// read would land on another copy that still carries the old id. Per
// thread: the followers are called on the thread of the edit, the host's
// UI thread.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace kg::addin {

using ChartRenameFollower = std::function<void(std::string_view old_ref, std::string_view new_ref)>;

// Installs this thread's follower under its holder's name, replacing one
// of that name; an empty follower removes it.
void follow_chart_renames(std::string_view holder, ChartRenameFollower follower);
// Tells every follower of this thread, in the order they were installed.
void tell_chart_renamed(std::string_view old_ref, std::string_view new_ref);

// A chart_ref a command holds across its steps (a write, then what follows
// it): it follows the chart's new id while it lives. Neither copied nor
// moved, since its follower points at it.
class HeldChartRef {
public:
    explicit HeldChartRef(std::string_view chart_ref);
    ~HeldChartRef();
    HeldChartRef(const HeldChartRef&) = delete;
    HeldChartRef& operator=(const HeldChartRef&) = delete;
    const std::string& ref() const { return ref_; }

private:
    std::string holder_;
    std::string ref_;
};

}  // namespace kg::addin
