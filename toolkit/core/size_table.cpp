#include "toolkit/core/size_table.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace kg::toolkit {
namespace {

double sane_size(double size) { return std::isfinite(size) && size > 0 ? size : 0.0; }

}  // namespace

SizeTable::SizeTable(std::uint64_t count, double default_size) : count_(count), default_(sane_size(default_size)) {}

double SizeTable::delta_prefix(std::uint64_t index) const {
    if (tree_.empty()) return 0;
    double sum = 0;
    for (std::uint64_t i = std::min(index, count_); i > 0; i &= i - 1) sum += tree_[i];
    return sum;
}

void SizeTable::add_delta(std::uint64_t index, double delta) {
    if (tree_.empty()) tree_.assign(count_ + 1, 0.0);
    for (std::uint64_t i = index + 1; i <= count_; i += i & (~i + 1)) tree_[i] += delta;
}

void SizeTable::set_size(std::uint64_t index, double size) {
    if (index >= count_) return;
    const double delta = sane_size(size) - this->size(index);
    if (delta != 0) add_delta(index, delta);
}

double SizeTable::size(std::uint64_t index) const {
    if (index >= count_) return 0;
    if (tree_.empty()) return default_;
    return default_ + (delta_prefix(index + 1) - delta_prefix(index));
}

double SizeTable::position(std::uint64_t index) const {
    const std::uint64_t i = std::min(index, count_);
    return static_cast<double>(i) * default_ + delta_prefix(i);
}

std::uint64_t SizeTable::index_at(double pos) const {
    if (count_ == 0 || std::isnan(pos)) return 0;
    if (tree_.empty()) {
        if (pos <= 0) return 0;
        if (default_ <= 0) return count_ - 1;
        const double i = std::floor(pos / default_);
        return i >= static_cast<double>(count_ - 1) ? count_ - 1 : static_cast<std::uint64_t>(i);
    }
    // Descend the tree: the largest k whose items [0, k) end at or before
    // pos; item k then holds pos. Sizes are never negative, so the sums grow
    // with k and the descent finds it.
    std::uint64_t k = 0;
    double below = 0;  // the differences of items [0, k)
    for (std::uint64_t step = std::bit_floor(count_); step > 0; step >>= 1) {
        const std::uint64_t next = k + step;
        if (next > count_) continue;
        const double end = static_cast<double>(next) * default_ + below + tree_[next];
        if (end <= pos) {
            k = next;
            below += tree_[next];
        }
    }
    return std::min(k, count_ - 1);
}

SizeTable::Range SizeTable::range(double from, double to) const {
    if (count_ == 0 || !(to > from) || to <= 0 || from >= total()) return {};
    const std::uint64_t first = index_at(from);
    std::uint64_t last = index_at(to);
    // The item under `to` overlaps only when it starts before `to`.
    if (position(last) < to) ++last;
    return {first, std::max(first, std::min(last, count_))};
}

}  // namespace kg::toolkit
