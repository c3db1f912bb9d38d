/*
 * Numeric texts are compared and looked up through one index reader, so ordering and partitioning
 * agree on what is readable. Path comparison works apart from it, on segments already cut by the
 * caller. The partitions copy pairs and keep their input order within each half.
 */
#include "src-pptx-com-addin/ui-model/editing/list_ordering.h"

#include <algorithm>
#include <charconv>
#include <optional>

namespace kg::addin {

namespace {

std::optional<std::uint32_t> ordering_index(std::string_view text) {
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    std::uint32_t n = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    // A value above 4294967295 counts as unreadable, just like a text with other characters.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return n;
}

std::size_t label_segments(const PathKey& key) {
    return std::size_t(std::count(key.segments.begin(), key.segments.end(), "label"));
}

}  // namespace

bool numeric_text_less(std::string_view a, std::string_view b) {
    const auto x = ordering_index(a), y = ordering_index(b);
    // True only when the left text alone is unreadable; two unreadable texts are equivalent, which
    // keeps this a valid sort order. Otherwise "2" comes before "10", and "+2" ties with "2".
    if (!x || !y) return !x && y;
    return *x < *y;
}

bool label_path_less(const PathKey& a, const PathKey& b) {
    // Depth outranks the label rule: the single segment "label" still sorts before a path of two
    // segments.
    if (a.segments.size() != b.segments.size()) return a.segments.size() < b.segments.size();
    const bool a_label = !a.segments.empty() && a.segments.front() == "label";
    const bool b_label = !b.segments.empty() && b.segments.front() == "label";
    // The kinds differ here, so the left path is less exactly when the right one is the label
    // path.
    if (a_label != b_label) return b_label;
    const std::size_t la = label_segments(a), lb = label_segments(b);
    if (la != lb) return la < lb;
    return a.text < b.text;
}

std::pair<std::vector<TextPair>, std::vector<TextPair>> partition_total_pairs(const std::vector<TextPair>& pairs) {
    std::pair<std::vector<TextPair>, std::vector<TextPair>> out;
    for (const TextPair& p : pairs) (p.second == "total" ? out.first : out.second).push_back(p);
    return out;
}

std::pair<std::vector<TextPair>, std::vector<TextPair>> partition_pairs_by_index(const std::vector<TextPair>& pairs,
                                                                                 const std::set<std::uint32_t>& indices) {
    std::pair<std::vector<TextPair>, std::vector<TextPair>> out;
    for (const TextPair& p : pairs) {
        const auto first = ordering_index(p.first), second = ordering_index(p.second);
        if (!first || !second) continue;
        (indices.contains(*second) ? out.first : out.second).push_back(p);
    }
    return out;
}

}  // namespace kg::addin
