// Orders and splits of small lists that deletions, chart writes and
// toolbars share: texts by their numeric value, dotted paths with label
// paths last, and (text, text) pairs split by a total key or by an index
// set. Pure; never fails.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kg::addin {

// Texts as unsigned 32-bit decimals (optional "+", digits only); an
// unreadable text sorts before every readable one, and ties with another
// unreadable one.
bool numeric_text_less(std::string_view a, std::string_view b);

// A path cut into segments, with its text.
struct PathKey {
    std::vector<std::string> segments;
    std::string text;
    friend bool operator==(const PathKey&, const PathKey&) = default;
};
// Fewer segments first; then paths that start with "label" last; then
// fewer "label" segments; then the texts by bytes. An empty segment list
// counts as one that does not start with "label".
bool label_path_less(const PathKey& a, const PathKey& b);

using TextPair = std::pair<std::string, std::string>;
// (pairs whose second text is "total", the others), in order.
std::pair<std::vector<TextPair>, std::vector<TextPair>> partition_total_pairs(const std::vector<TextPair>& pairs);
// Pairs of two readable indices: (second index in the set, the others);
// pairs with an unreadable text dropped.
std::pair<std::vector<TextPair>, std::vector<TextPair>> partition_pairs_by_index(const std::vector<TextPair>& pairs,
                                                                                 const std::set<std::uint32_t>& indices);

}  // namespace kg::addin
