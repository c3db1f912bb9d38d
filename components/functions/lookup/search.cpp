/*
 * Finds the position of a value in a list, by walking it or by halving sorted data. A list is the
 * cells held by an array plus runs of equal fills past them, and the walk and the approximate
 * match pass over a run in one step. The halving searches trust the caller's word on the sort
 * direction. A list only points into its array, which must outlive it.
 */
#include "components/functions/lookup/search.h"

#include "components/functions/criteria/criterion.h"
#include "components/functions/criteria/wildcard.h"
#include "components/functions/util/unicode_text.h"

namespace kg::sheet {

using namespace unicode;

const Value& ItemList::empty_value() {
    static const Value kEmpty;
    return kEmpty;
}

ItemList ItemList::past_block(ItemList list, const Array& array, std::size_t line, bool down) {
    const ArrayTail& t = array.tail;
    const auto total = static_cast<std::size_t>(down ? t.rows : t.cols);
    const std::size_t from = list.count_;
    list.total_ = total;
    if (from >= total) return list;
    // Bands across the line's direction end runs along it; bands the other
    // way give the whole line one fill.
    if (t.bands.empty() || t.bands_by_row != down) {
        // One fill serves the whole rest of the line, so the first position past the held cells is
        // enough to read it.
        const Value& fill = down ? array_fill_at(array, from, line) : array_fill_at(array, line, from);
        list.runs_.push_back(Run{total, &fill});
        return list;
    }
    for (const TailBand& band : t.bands) {
        const auto end = static_cast<std::size_t>(std::min<std::uint64_t>(band.end, total));
        // Bands that end inside the held cells add no run. With 3 cells held, a total of 10 and
        // bands ending at 2, 5 and 10, the runs end at 5 and 10.
        if (end > (list.runs_.empty() ? from : list.runs_.back().end)) list.runs_.push_back(Run{end, &band.fill});
    }
    // Runs must reach the total, since run_of looks for a run that ends after the position; the
    // last band's fill covers any remainder.
    if (list.runs_.empty() || list.runs_.back().end < total) list.runs_.push_back(Run{total, &t.bands.back().fill});
    return list;
}

FoundAt find_equal(const Value& needle, const ItemList& list, bool wildcards, bool from_end) {
    const std::size_t n = list.held();
    const std::size_t runs = list.runs();
    // Each run past the block reads one value: it is tried once, where the
    // walk's direction first meets it.
    const auto first = [&](const auto& matches) -> FoundAt {
        // Walking backwards meets the runs before the held cells, and a hit is the last position
        // of its run.
        if (from_end)
            for (std::size_t k = runs; k-- > 0;)
                if (matches(list.run_fill(k))) return list.run_end(k) - 1;
        for (std::size_t k = 0; k < n; ++k) {
            const std::size_t i = from_end ? n - 1 - k : k;
            if (matches(list[i])) return i;
        }
        if (!from_end)
            for (std::size_t k = 0; k < runs; ++k)
                if (matches(list.run_fill(k))) return list.run_start(k);
        return std::nullopt;
    };
    if (wildcards && needle.is_text() && text_has_wildcards(needle.as_text())) {
        // Compile once; each item is lower-cased into one reused buffer.
        const WildcardPattern pattern = compile_wildcard_pattern(needle.as_text());
        std::u32string buffer;
        return first([&](const Value& item) {
            // A pattern matches text only: "1*" does not find the number 12.
            if (!item.is_text()) return false;
            buffer.clear();
            const std::string& text = item.as_text();
            for (std::size_t pos = 0; pos < text.size();) append_lower(buffer, next_scalar(text, pos));
            return match_wildcard_pattern(pattern, buffer, true).matched;
        });
    }
    return first([&](const Value& item) { return lookup_values_equal(needle, item, false); });
}

namespace {

// Counts the leading items for which lies_before holds. It must hold for a first stretch of the
// list and for nothing after it, or the count means little.
template <class LiesBefore>
std::size_t bisect(const ItemList& list, LiesBefore lies_before) {
    if (list.empty()) return 0;
    std::size_t base = 0;
    std::size_t size = list.size();
    while (size > 1) {
        const std::size_t half = size / 2;
        const std::size_t mid = base + half;
        if (lies_before(list[mid])) base = mid;
        size -= half;
    }
    // The loop stops with one item left that may never have been tested, so it is tested here; a
    // one-item list gives 0 or 1.
    return lies_before(list[base]) ? base + 1 : base;
}

}  // namespace

// For 20 in 10, 20, 20, 30 this gives 1, the first equal item, or the place where one would stand.
std::size_t sorted_lower_bound(const ItemList& list, const Value& needle, bool descending) {
    const Ordering before = descending ? Ordering::Greater : Ordering::Less;
    return bisect(list, [&](const Value& item) {
        return !item.is_empty() && compare_values(item, needle) == before;
    });
}

// For 20 in 10, 20, 20, 30 this gives 3, one past the last equal item, so the caller subtracts 1
// to reach it.
std::size_t sorted_upper_bound(const ItemList& list, const Value& needle, bool descending) {
    const Ordering after = descending ? Ordering::Less : Ordering::Greater;
    return bisect(list, [&](const Value& item) {
        return !item.is_empty() && compare_values(item, needle) != after;
    });
}

FoundAt find_sorted_exact(const Value& needle, const ItemList& list, bool descending) {
    const std::size_t p = sorted_lower_bound(list, needle, descending);
    // The bound equals the size when every item lies before the needle, so the range test must
    // come first.
    if (p < list.size() && !list[p].is_empty() && compare_values(list[p], needle) == Ordering::Equal) return p;
    return std::nullopt;
}

// Halves the list while skipping items of other types. For 25 in 10, 20, 30, 40 the middle 20
// becomes the candidate, then 30 lies after and closes the range, which leaves position 1.
FoundAt find_sorted_approx(const Value& needle, const ItemList& list, bool descending) {
    if (list.empty() || !(needle.is_number() || needle.is_text() || needle.is_bool())) return std::nullopt;
    const ValueKind kind = needle.kind();
    const auto same_type = [&](std::size_t i) { return list[i].kind() == kind; };
    const Ordering before = descending ? Ordering::Greater : Ordering::Less;

    std::size_t lo = 0;
    std::size_t hi = list.size() - 1;
    FoundAt candidate;
    while (lo <= hi) {
        const std::size_t mid = lo + (hi - lo) / 2;
        // The nearest item of the needle's type at or below mid.
        FoundAt probe;
        // Stops above lo, which is tested separately below. The jump over a run stays at lo + 1 or
        // higher, because a run starting at 0 would make the decrement wrap around.
        for (std::size_t j = mid; j > lo; --j) {
            if (same_type(j)) {
                probe = j;
                break;
            }
            // Past a whole column's block every position of j's run reads
            // its fill: none of them is of the type either.
            if (j > list.held()) j = std::max(list.run_start(list.run_of(j)), lo + 1);
        }
        if (!probe && same_type(lo)) probe = lo;
        if (!probe) {
            // Nothing from lo to mid has the needle's type, so only the part above mid can still
            // hold a match.
            if (mid >= hi) break;
            lo = mid + 1;
            continue;
        }
        std::size_t j = *probe;
        const Ordering order = compare_values(list[j], needle);
        if (order == Ordering::Equal) {
            while (j + 1 < list.size() && same_type(j + 1) &&
                   compare_values(list[j + 1], needle) == Ordering::Equal) {
                ++j;
                // The fill runs to its run's end.
                if (j >= list.held()) j = list.run_end(list.run_of(j)) - 1;
            }
            return j;
        }
        if (order == before) {
            candidate = j;
            // Items between j and mid are of other types, so the search goes on past mid, not past
            // j.
            lo = mid + 1;
        } else {
            // Positions are unsigned, so j - 1 would wrap around at 0.
            if (j == 0) break;
            hi = j - 1;
        }
    }
    return candidate;
}

std::optional<Value> empty_to_zero(std::optional<Value> value) {
    if (value && value->is_empty()) return Value::number(0.0);
    return value;
}

}  // namespace kg::sheet
