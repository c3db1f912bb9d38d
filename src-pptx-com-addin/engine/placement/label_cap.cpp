/*
 * Picks which data labels survive the cap, using only the number pairs read from their ids. The
 * header's split parses each id into a key, hands the keys to the selection and sorts items by the
 * flags it returns. The selection groups keys by first number, takes evenly spaced groups, then
 * orders and cuts their labels. The scatter wrapper runs this on whole records, and dropped
 * records can then be turned into hidden elements.
 */
#include "src-pptx-com-addin/engine/placement/label_cap.h"

#include <algorithm>
#include <utility>

namespace kg::chart {

namespace {

constexpr std::string_view kDataLabelPrefix = "dataLabel-";

// An optional "+" then decimal digits only, within 64 bits.
std::uint64_t label_number(std::string_view text) {
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return kNoLabelNumber;
    std::uint64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return kNoLabelNumber;
        const auto digit = static_cast<std::uint64_t>(c - '0');
        // Tested before multiplying, so the value cannot wrap. The largest 64-bit number passes,
        // yet equals kNoLabelNumber.
        if (value > (std::numeric_limits<std::uint64_t>::max() - digit) / 10) return kNoLabelNumber;
        value = value * 10 + digit;
    }
    return value;
}

}  // namespace

std::optional<DataLabelKey> parse_data_label_id(std::string_view id) {
    if (!id.starts_with(kDataLabelPrefix)) return std::nullopt;
    const std::string_view rest = id.substr(kDataLabelPrefix.size());
    // "dataLabel-3-7" gives {3, 7}, while "dataLabel-1-2-3" leaves "1-2" as the first part, which
    // is no number, so its key is {kNoLabelNumber, 3}.
    const std::size_t dash = rest.rfind('-');
    if (dash == std::string_view::npos) return DataLabelKey{label_number(rest), kNoLabelNumber};
    return DataLabelKey{label_number(rest.substr(0, dash)), label_number(rest.substr(dash + 1))};
}

namespace {

// The labels' group keys, ascending, each once; `largest` gets the size of
// the largest group.
std::vector<std::uint64_t> distinct_label_groups(std::span<const DataLabelKey> keys, std::size_t& largest) {
    const std::size_t n = keys.size();
    std::vector<std::uint64_t> firsts(n);
    for (std::size_t i = 0; i < n; ++i) firsts[i] = keys[i].first;
    std::sort(firsts.begin(), firsts.end());
    std::vector<std::uint64_t> groups;
    largest = 0;
    for (std::size_t i = 0; i < n;) {
        std::size_t j = i;
        while (j < n && firsts[j] == firsts[i]) ++j;
        groups.push_back(firsts[i]);
        largest = std::max(largest, j - i);
        i = j;
    }
    return groups;
}

// The indexes of the labels whose group is among the kept ones (ascending
// keys), in order.
std::vector<std::size_t> labels_in_kept_groups(std::span<const DataLabelKey> keys,
                                               const std::vector<std::uint64_t>& kept_groups) {
    std::vector<std::size_t> out;
    for (std::size_t i = 0; i < keys.size(); ++i)
        if (std::binary_search(kept_groups.begin(), kept_groups.end(), keys[i].first)) out.push_back(i);
    return out;
}

}  // namespace

std::optional<std::vector<bool>> label_cap_select(std::span<const DataLabelKey> keys) {
    const std::size_t n = keys.size();
    if (n <= kLabelCap) return std::nullopt;

    std::size_t largest = 0;
    const std::vector<std::uint64_t> groups = distinct_label_groups(keys, largest);
    const std::size_t e = groups.size();
    // More than 200 keys means at least one group, so `largest` is never zero here. With 20 groups
    // of at most 30 labels, 200 / 30 keeps 6 groups, which fit the cap whole.
    const std::size_t g = largest <= kLabelCap ? std::min(kLabelCap / largest, e) : 1;

    std::vector<std::uint64_t> kept_groups;
    kept_groups.reserve(g);
    // As g never exceeds e, the picks are distinct and ascending, as the later binary search
    // needs: 20 groups cut to 6 gives 0, 3, 6, 10, 13, 16.
    for (std::size_t i = 0; i < g; ++i) kept_groups.push_back(groups[i * e / g]);

    std::vector<std::size_t> candidates = labels_in_kept_groups(keys, kept_groups);
    // The order matters when a single oversized group is cut: the lowest second numbers stay, and
    // equal keys keep their input order.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [&](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });
    std::vector<bool> mask(n, false);
    for (std::size_t k = 0; k < candidates.size() && k < kLabelCap; ++k) mask[candidates[k]] = true;
    return mask;
}

LabelCapSplit<CappedScatterLabel> apply_scatter_label_cap(std::vector<CappedScatterLabel> items) {
    return split_by_label_cap(std::move(items),
                              [](const CappedScatterLabel& label) -> std::string_view { return label.item.element.id; });
}

std::vector<DrawElement> label_record_elements(std::vector<CappedScatterLabel> records) {
    std::vector<DrawElement> elements;
    elements.reserve(records.size());
    for (CappedScatterLabel& record : records) {
        record.item.element.visible = 0;
        record.item.element.over_cap = true;
        elements.push_back(std::move(record.item.element));
    }
    return elements;
}

}  // namespace kg::chart
