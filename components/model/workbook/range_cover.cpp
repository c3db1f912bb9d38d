#include "components/model/workbook/range_cover.h"

#include <algorithm>

namespace kg::sheet {

RangeCover::RangeCover(std::span<const RangeRef> ranges) : ranges_(ranges.begin(), ranges.end()) {
    if (ranges_.empty()) return;
    bounds_ = ranges_.front();
    row_starts_.reserve(ranges_.size() * 2);
    for (const RangeRef& r : ranges_) {
        bounds_.start.row = std::min(bounds_.start.row, r.start.row);
        bounds_.start.col = std::min(bounds_.start.col, r.start.col);
        bounds_.end.row = std::max(bounds_.end.row, r.end.row);
        bounds_.end.col = std::max(bounds_.end.col, r.end.col);
        row_starts_.push_back(r.start.row);
        row_starts_.push_back(std::uint64_t{r.end.row} + 1);
    }
    std::sort(row_starts_.begin(), row_starts_.end());
    row_starts_.erase(std::unique(row_starts_.begin(), row_starts_.end()), row_starts_.end());
    const std::size_t bands = row_starts_.size() - 1;
    leaf_base_ = 1;
    while (leaf_base_ < bands) leaf_base_ *= 2;

    // Each range's bands [lo, hi) go into the nodes that cover them whole,
    // bottom up: at most two nodes a level.
    std::vector<std::pair<std::uint32_t, std::pair<std::uint32_t, std::uint32_t>>> placed;  // node, column span
    placed.reserve(ranges_.size() * 4);
    const auto band_of = [&](std::uint64_t row) {
        return static_cast<std::size_t>(std::lower_bound(row_starts_.begin(), row_starts_.end(), row) - row_starts_.begin());
    };
    for (const RangeRef& r : ranges_) {
        if (r.end.row < r.start.row || r.end.col < r.start.col) continue;
        const std::pair<std::uint32_t, std::uint32_t> span{r.start.col, r.end.col};
        std::size_t lo = band_of(r.start.row) + leaf_base_;
        std::size_t hi = band_of(std::uint64_t{r.end.row} + 1) + leaf_base_;
        for (; lo < hi; lo /= 2, hi /= 2) {
            if (lo & 1) placed.emplace_back(static_cast<std::uint32_t>(lo++), span);
            if (hi & 1) placed.emplace_back(static_cast<std::uint32_t>(--hi), span);
        }
    }
    std::sort(placed.begin(), placed.end());

    // Per node its spans joined where they meet or overlap.
    span_at_.assign(leaf_base_ * 2 + 1, 0);
    spans_.reserve(placed.size());
    std::size_t next = 0;
    for (std::size_t node = 0; node < leaf_base_ * 2; ++node) {
        span_at_[node] = static_cast<std::uint32_t>(spans_.size());
        const std::size_t first = spans_.size();
        for (; next < placed.size() && placed[next].first == node; ++next) {
            const auto& span = placed[next].second;
            if (spans_.size() > first && std::uint64_t{span.first} <= std::uint64_t{spans_.back().second} + 1) {
                spans_.back().second = std::max(spans_.back().second, span.second);
            } else {
                spans_.push_back(span);
            }
        }
    }
    span_at_[leaf_base_ * 2] = static_cast<std::uint32_t>(spans_.size());
    spans_.shrink_to_fit();
}

bool RangeCover::contains(std::uint32_t row, std::uint32_t col) const {
    if (ranges_.empty() || !bounds_.contains({row, col})) return false;
    const auto after = std::upper_bound(row_starts_.begin(), row_starts_.end(), std::uint64_t{row});
    if (after == row_starts_.begin() || after == row_starts_.end()) return false;
    for (std::size_t node = static_cast<std::size_t>(after - row_starts_.begin() - 1) + leaf_base_; node >= 1; node /= 2) {
        const auto first = spans_.begin() + span_at_[node];
        const auto last = spans_.begin() + span_at_[node + 1];
        if (first == last) continue;
        // The last span starting at or before the column.
        auto it = std::upper_bound(first, last, col, [](std::uint32_t c, const auto& span) { return c < span.first; });
        if (it != first && std::prev(it)->second >= col) return true;
    }
    return false;
}

ValidationCover::ValidationCover(std::span<const Validation> rules) : rules_(rules) {
    covers_.reserve(rules.size());
    for (const Validation& rule : rules) covers_.emplace_back(rule.ranges);
}

const Validation* ValidationCover::rule_at(CellRef cell) const {
    for (std::size_t i = 0; i < covers_.size(); ++i)
        if (covers_[i].contains(cell.row, cell.col)) return &rules_[i];
    return nullptr;
}

const Validation* validation_at(std::span<const Validation> rules, CellRef cell) {
    for (const Validation& rule : rules)
        if (std::any_of(rule.ranges.begin(), rule.ranges.end(), [&](const RangeRef& r) { return r.contains(cell); }))
            return &rule;
    return nullptr;
}

}  // namespace kg::sheet
