#include "components/calc/recalc/area_caches.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <cmath>

#include "base/numbers.h"
#include "components/functions/criteria/criterion.h"
#include "components/functions/criteria/wildcard.h"
#include "components/functions/lookup/search.h"

namespace kg::sheet {

void RunningColumn::extend_empty(std::uint32_t row) {
    const double sum = sums.empty() ? 0.0 : sums.back();
    const std::uint64_t count = counts.empty() ? 0 : counts.back();
    while (next_row() <= row) {
        sums.push_back(sum);
        counts.push_back(count);
    }
}

void RunningColumn::append(std::uint32_t row, const Value& v) {
    if (row > start_row) extend_empty(row - 1);
    double sum = sums.empty() ? 0.0 : sums.back();
    std::uint64_t count = counts.empty() ? 0 : counts.back();
    if (v.is_number()) {
        sum += v.as_number();
        ++count;
    } else if (v.is_error() && !first_error) {
        first_error = std::make_pair(static_cast<std::uint32_t>(sums.size()), v.as_error());
    }
    sums.push_back(sum);
    counts.push_back(count);
}

std::u32string lookup_text_key(std::string_view text) {
    // The same mapping as the case-insensitive text order: each code point's
    // simple lower case, U+0130 as "i" and a combining dot above.
    std::u32string out;
    out.reserve(text.size());
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    const std::int32_t length = static_cast<std::int32_t>(text.size());
    for (std::int32_t i = 0; i < length;) {
        UChar32 c;
        U8_NEXT_OR_FFFD(bytes, i, length, c);
        if (c == 0x130) {
            out.push_back(U'i');
            out.push_back(char32_t{0x307});
        } else {
            out.push_back(static_cast<char32_t>(u_tolower(c)));
        }
    }
    return out;
}

namespace {

// Sorts the (value, position) pairs of a column. A column read in row order
// is often in order already or nearly so (row numbers, dates, ids with one
// cell edited): insertion moves each pair past the few larger ones before
// it. Past a few moves per pair the column is taken as unordered and sorted
// whole. Positions are unique, so either way gives the one sorted order.
void area_caches_sort_nearly_sorted(std::vector<std::pair<double, std::uint32_t>>& pairs) {
    const std::size_t limit = 4 * pairs.size() + 64;
    std::size_t moves = 0;
    for (std::size_t i = 1; i < pairs.size(); ++i) {
        if (!(pairs[i] < pairs[i - 1])) continue;
        const std::pair<double, std::uint32_t> moving = pairs[i];
        std::size_t j = i;
        while (j > 0 && moving < pairs[j - 1] && moves <= limit) {
            pairs[j] = pairs[j - 1];
            --j;
            ++moves;
        }
        pairs[j] = moving;
        if (moves > limit) {
            std::sort(pairs.begin(), pairs.end());
            return;
        }
    }
}

// std::lower_bound over sorted keys, started where the key would lie if the
// keys were evenly spread between the first and the last (a column of ids,
// row numbers or dates nearly is): from there steps of growing length bound
// the answer, which a binary search then finds. Any spread gets the same
// answer; an even one in a few steps instead of a search of the whole list.
std::size_t area_caches_guessed_lower_bound(const std::vector<double>& keys, double t) {
    const std::size_t n = keys.size();
    const auto search = [&](std::size_t from, std::size_t to) {
        return static_cast<std::size_t>(std::lower_bound(keys.begin() + from, keys.begin() + to, t) - keys.begin());
    };
    if (n < 16 || !std::isfinite(t)) return search(0, n);
    const double first = keys.front(), last = keys.back();
    if (t <= first) return 0;
    if (t > last) return n;
    const double spread = last - first;
    if (!std::isfinite(spread)) return search(0, n);
    // first < t <= last, so the guess lies in [0, n - 1].
    const double at = (t - first) / spread * static_cast<double>(n - 1);
    const std::size_t guess = std::min(kg::saturating_cast<std::size_t>(at), n - 1);
    std::size_t known = guess;  // keys[known] < t on the way up, >= t on the way down
    if (keys[guess] < t) {
        for (std::size_t step = 1;; step *= 2) {
            if (step >= n - known) return search(known + 1, n);
            const std::size_t probe = known + step;
            if (keys[probe] >= t) return search(known + 1, probe + 1);
            known = probe;
        }
    }
    for (std::size_t step = 1;; step *= 2) {
        if (step > known) return search(0, known + 1);
        const std::size_t probe = known - step;
        if (keys[probe] < t) return search(probe + 1, known + 1);
        known = probe;
    }
}

}  // namespace

LookupIndex::LookupIndex(std::vector<Value> column) : values_(std::move(column)) {
    for (std::uint32_t i = 0; i < values_.size(); ++i) {
        const Value& v = values_[i];
        switch (v.kind()) {
        case ValueKind::Number:
            if (std::isnan(v.as_number())) scan_only_ = true;
            else numbers_.emplace_back(v.as_number(), i);
            break;
        case ValueKind::Text: texts_.try_emplace(lookup_text_key(v.as_text()), i); break;
        case ValueKind::Bool:
            if (!bools_[v.as_bool()]) bools_[v.as_bool()] = i;
            break;
        case ValueKind::Error: errors_.try_emplace(static_cast<int>(v.as_error()), i); break;
        default: break;
        }
    }
    area_caches_sort_nearly_sorted(numbers_);
    number_keys_.reserve(numbers_.size());
    for (const auto& [number, position] : numbers_) number_keys_.push_back(number);
}

std::optional<std::uint32_t> LookupIndex::scan(const Value& needle) const { return scan_values(values_, needle); }

std::optional<std::uint32_t> LookupIndex::scan_values(const std::vector<Value>& values, const Value& needle) {
    const FoundAt found = find_equal(needle, ItemList(values, 0, 1, values.size()), true, false);
    if (!found) return std::nullopt;
    return static_cast<std::uint32_t>(*found);
}

std::optional<std::uint32_t> LookupIndex::find(const Value& needle) const {
    if (scan_only_) return scan(needle);
    switch (needle.kind()) {
    case ValueKind::Number: {
        // Tolerantly equal numbers differ by at most 1e-13 of the larger one.
        const double x = needle.as_number();
        if (std::isnan(x)) return scan(needle);
        const double w = std::fabs(x) * 2e-13;
        // The first pair at or above (x - w, 0), found among the bare numbers.
        auto it = numbers_.begin() + static_cast<std::ptrdiff_t>(area_caches_guessed_lower_bound(number_keys_, x - w));
        std::optional<std::uint32_t> best;
        for (int seen = 0; it != numbers_.end() && it->first <= x + w; ++it, ++seen) {
            if (seen == 256) return scan(needle);  // a long run of near-equal numbers
            if (best && it->second >= *best) continue;
            // The same number is always tolerantly equal.
            if (it->first == x || lookup_values_equal(needle, Value::number(it->first), false)) best = it->second;
        }
        return best;
    }
    case ValueKind::Text: {
        if (text_has_wildcards(needle.as_text())) return scan(needle);
        const auto it = texts_.find(lookup_text_key(needle.as_text()));
        if (it == texts_.end()) return std::nullopt;
        if (!lookup_values_equal(needle, values_[it->second], false)) return scan(needle);
        return it->second;
    }
    case ValueKind::Bool: return bools_[needle.as_bool()];
    case ValueKind::Error: {
        const auto it = errors_.find(static_cast<int>(needle.as_error()));
        return it == errors_.end() ? std::nullopt : std::optional<std::uint32_t>(it->second);
    }
    default: return scan(needle);
    }
}

}  // namespace kg::sheet
