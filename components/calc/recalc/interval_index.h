// IntervalIndex: the row spans that formulas read in one column (or, for
// wide rectangles, on one sheet), answering "which spans meet rows
// [low, high]" in logarithmic time plus the answer.
//
// Spans live in a sorted array with a maximum-end tree over it. Removals only
// set a flag and additions wait in `pending`, so editing one formula does not
// re-sort the index; `compact` folds both in once past the thresholds.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "components/calc/recalc/cell_key.h"

namespace kg::sheet {

// Rows start_row..end_row of one column, read by `cell`.
struct ColumnSpan {
    std::uint32_t start_row = 0;
    std::uint32_t end_row = 0;
    CellKey cell;
    friend auto operator<=>(const ColumnSpan&, const ColumnSpan&) = default;
    friend bool operator==(const ColumnSpan&, const ColumnSpan&) = default;
};

// A rectangle of 65 columns or more, read by `cell`.
struct WideSpan {
    std::uint32_t start_row = 0;
    std::uint32_t end_row = 0;
    std::uint32_t start_col = 0;
    std::uint32_t end_col = 0;
    CellKey cell;
    friend auto operator<=>(const WideSpan&, const WideSpan&) = default;
    friend bool operator==(const WideSpan&, const WideSpan&) = default;
};

template <class Span>
class IntervalIndex {
public:
    // Makes the span live again (clearing its removed flag) or queues it.
    void add(const Span& span) {
        if (const std::size_t i = find(span); i != npos) {
            if (removed_[i] != 0) {
                removed_[i] = 0;
                --removed_count_;
            }
        } else {
            // Repeats are dropped when the queue is folded in.
            pending_.push_back(span);
        }
    }
    // Flags the span removed, or drops it from the queue.
    void remove(const Span& span) {
        if (const std::size_t i = find(span); i != npos) {
            if (removed_[i] == 0) {
                removed_[i] = 1;
                ++removed_count_;
            }
        } else {
            std::erase(pending_, span);
        }
    }

    // Compacts when the queue holds more than 32 spans or the removed flags
    // pass half the entries (at least 32).
    void compact_if_needed() {
        const std::size_t half = entries_.size() / 2;
        const std::size_t threshold = half < 33 ? 32 : half;
        if (pending_count() > 32 || removed_count() > threshold) compact();
    }
    void compact() {
        std::vector<Span> next;
        next.reserve(entries_.size() - removed_count_ + pending_.size());
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            if (removed_[i] == 0) next.push_back(entries_[i]);
        }
        next.insert(next.end(), pending_.begin(), pending_.end());
        std::sort(next.begin(), next.end());
        next.erase(std::unique(next.begin(), next.end()), next.end());
        entries_ = std::move(next);
        removed_.assign(entries_.size(), 0);
        removed_count_ = 0;
        pending_.clear();
        rebuild_tree();
    }
    // Maps every live span in place through fn(Span&), which answers whether
    // it changed the span; then, if one changed, folds and sorts the index.
    template <class Fn>
    void remap(Fn&& fn) {
        bool changed = false;
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            if (removed_[i] == 0 && fn(entries_[i])) changed = true;
        }
        for (Span& s : pending_) {
            if (fn(s)) changed = true;
        }
        if (changed) compact();
    }
    // True when no span is live.
    bool dead() const { return removed_count() == entries_.size() && pending_count() == 0; }

    // Calls visit(span) for every live span whose rows meet [low, high]:
    // the queued ones first, then the sorted ones in order.
    template <class Visit>
    void overlapping(std::uint32_t low, std::uint32_t high, Visit&& visit) const {
        for (std::size_t i = 0; i < pending_.size(); ++i) {
            const Span& s = pending_[i];
            if (s.start_row > high || s.end_row < low) continue;
            if (std::find(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(i), s) !=
                pending_.begin() + static_cast<std::ptrdiff_t>(i)) {
                continue;  // a repeat already visited
            }
            visit(s);
        }
        if (entries_.empty()) return;
        // Entries are sorted by start row: only the first n can start at or before `high`.
        const std::size_t n = static_cast<std::size_t>(
            std::upper_bound(entries_.begin(), entries_.end(), high,
                             [](std::uint32_t h, const Span& s) { return h < s.start_row; }) -
            entries_.begin());
        if (n == 0) return;
        const std::size_t size = leaf_count();
        struct Node {
            std::size_t i, a, b;
        };
        Node stack[72];
        std::size_t top = 0;
        stack[top++] = Node{1, 0, size};
        while (top > 0) {
            const Node node = stack[--top];
            if (max_end_[node.i] < low) continue;
            if (node.i >= size) {
                const std::size_t k = node.i - size;
                if (k < n && removed_[k] == 0 && entries_[k].end_row >= low) visit(entries_[k]);
                continue;
            }
            const std::size_t mid = (node.a + node.b) / 2;
            // Right pushed first so the left half is visited first.
            if (mid < n) stack[top++] = Node{2 * node.i + 1, mid, node.b};
            stack[top++] = Node{2 * node.i, node.a, mid};
        }
    }

    const std::vector<Span>& entries() const { return entries_; }
    // Entries flagged removed since the last compaction.
    std::size_t removed_count() const { return removed_count_; }
    // Spans queued since the last compaction, repeats counted.
    std::size_t pending_count() const { return pending_.size(); }

private:
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

    std::size_t find(const Span& span) const {
        const auto it = std::lower_bound(entries_.begin(), entries_.end(), span);
        return it != entries_.end() && *it == span ? static_cast<std::size_t>(it - entries_.begin()) : npos;
    }
    std::size_t leaf_count() const { return entries_.size() < 2 ? 1 : std::bit_ceil(entries_.size()); }
    void rebuild_tree() {
        const std::size_t size = leaf_count();
        max_end_.assign(2 * size, 0);
        for (std::size_t i = 0; i < entries_.size(); ++i) max_end_[size + i] = entries_[i].end_row;
        for (std::size_t i = size - 1; i >= 1; --i) max_end_[i] = std::max(max_end_[2 * i], max_end_[2 * i + 1]);
    }

    std::vector<Span> entries_;
    std::vector<std::uint8_t> removed_;
    std::size_t removed_count_ = 0;
    std::vector<std::uint32_t> max_end_ = std::vector<std::uint32_t>(2, 0);
    std::vector<Span> pending_;  // unsorted, may repeat a span
};

}  // namespace kg::sheet
