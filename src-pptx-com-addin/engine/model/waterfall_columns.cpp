/*
 * Walks the categories once from left to right with two pieces of state that move together: the
 * running total and the per-series carries. A column that takes its own values adds them to both,
 * while a total column reads both and changes neither. A column's result therefore depends on the
 * ones before it, back to the last start bar, so the walk can't be reordered. The overloads for a
 * document and for a chart model supply the flags and end in the same loop.
 */
#include "src-pptx-com-addin/engine/model/waterfall_columns.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "src-pptx-com-addin/engine/json/json_read.h"
#include "src-pptx-com-addin/engine/model/chart_model.h"

namespace kg::chart {
namespace {

// The per-series carries in the order they were opened, with an index from
// series to its entry so that a chart with many series stays linear in its
// cells. A carry that comes to exactly 0 leaves the list; a new one joins at
// its end.
class Carries {
public:
    // The caller leaves out zero values: a first value of 0 would open an entry that list() keeps.
    void add(std::size_t series, double v) {
        if (series >= slot_.size()) slot_.resize(series + 1, kNone);
        std::size_t at = slot_[series];
        if (at == kNone) {
            slot_[series] = list_.size();
            list_.push_back({series, v});
            return;
        }
        list_[at].value += v;
        if (list_[at].value == 0) {
            // Left in place and dropped at the next compaction, so that
            // cancelling carries cost no shifting of the list.
            slot_[series] = kNone;
            ++dead_;
        }
    }
    void clear() {
        for (const WaterfallSegment& c : list_) slot_[c.series] = kNone;
        list_.clear();
        dead_ = 0;
    }
    // The live carries, in order.
    const std::vector<WaterfallSegment>& list() {
        // The reference is into the list itself, so the next add() or clear() changes what it
        // shows.
        if (dead_ > 0) compact();
        return list_;
    }

private:
    void compact() {
        std::size_t kept = 0;
        for (std::size_t i = 0; i < list_.size(); ++i) {
            // An entry is live when its series' slot points back at it. If one series adds 5, -5
            // and 3 with no read in between, the list holds 0 and 3 and the slot names the second,
            // so the first is dropped.
            if (slot_[list_[i].series] != i) continue;  // a cancelled entry
            list_[kept] = list_[i];
            // The slot has to follow the move, or a later add() would change another series'
            // entry.
            slot_[list_[kept].series] = kept;
            ++kept;
        }
        list_.resize(kept);
        dead_ = 0;
    }

    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    std::vector<WaterfallSegment> list_;
    std::vector<std::size_t> slot_;
    std::size_t dead_ = 0;
};

}  // namespace

std::vector<WaterfallColumn> compute_waterfall_columns(const std::vector<std::vector<double>>& series_values,
                                                      const std::vector<WaterfallColumnFlags>& column_flags) {
    const std::size_t category_count = column_flags.size();
    std::vector<WaterfallColumn> columns;
    columns.reserve(category_count);
    Carries carries;
    double running = 0;
    for (std::size_t i = 0; i < category_count; ++i) {
        const WaterfallColumnFlags& flags = column_flags[i];
        if (i > 0 && flags.start_bar) {
            running = 0;
            carries.clear();
        }
        WaterfallColumn col;
        col.is_total = flags.is_total;
        col.start_bar = flags.start_bar;
        col.show_segments = flags.show_segments;
        col.opens_run = i == 0 || flags.start_bar;
        // A total flag has no effect on a column that opens a run, as there is nothing to total
        // yet: a first column flagged as total with the value 10 gets delta 10 and ends at 10.
        if (col.opens_run || !flags.is_total) {
            for (std::size_t s = 0; s < series_values.size(); ++s) {
                double v = i < series_values[s].size() ? series_values[s][i] : 0;
                if (v == 0 || std::isnan(v)) continue;
                col.segments.push_back({s, v});
                carries.add(s, v);
                if (v > 0) col.positive_extent += v;
                else col.negative_extent += v;
                col.delta += v;
            }
        } else {
            for (const WaterfallSegment& c : carries.list()) {
                if (c.value == 0) continue;
                col.segments.push_back(c);
                if (c.value > 0) col.positive_extent += c.value;
                else col.negative_extent += c.value;
            }
            // Without segments the extents describe one net bar. Carries of 5 and -2 give extents
            // 5 and -2 with segments shown, but 3 and 0 here; the segments stay filled either way.
            if (!flags.show_segments) {
                col.positive_extent = std::max(running, 0.0);
                col.negative_extent = std::min(running, 0.0);
            }
        }
        col.start_total = running;
        col.end_total = running + col.delta;
        // A copy, taken after the column's own values went in, so later columns don't alter it.
        col.carries = carries.list();
        running = col.end_total;
        columns.push_back(std::move(col));
    }
    return columns;
}

std::vector<WaterfallColumn> compute_waterfall_columns(
    const std::vector<std::vector<double>>& series_values, std::size_t category_count,
    const Json& document) {
    return compute_waterfall_columns(series_values, read_waterfall_column_flags(document, category_count));
}

std::vector<WaterfallColumn> compute_waterfall_columns(const ChartModel& model) {
    return compute_waterfall_columns(model.series_values, model.waterfall_column_flags);
}

}  // namespace kg::chart
