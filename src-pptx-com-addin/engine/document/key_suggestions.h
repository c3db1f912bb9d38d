// Near-miss key suggestions for messages about an unknown document key:
// "legend.positon: legend has no property positon; nearest valid keys: position".
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kg::chart {

// Levenshtein distance between the two texts after full Unicode lower-casing,
// counted in Unicode scalar values; insertion, deletion and substitution cost
// 1 each. Invalid UTF-8 reads as U+FFFD.
std::size_t edit_distance(std::string_view a, std::string_view b);

// Whether `candidate` is worth suggesting for the unknown key: its edit
// distance is at most max(floor(n / 3), 2), n the scalar count of the unknown
// key; or, lower-cased, either text contains the other.
bool near_key_match(std::string_view unknown_key, std::string_view candidate);

// The candidates sorted by edit distance to the unknown key, smallest first;
// equal distances keep their given order.
std::vector<std::string> nearest_key_order(std::vector<std::string> candidates,
                                           std::string_view unknown_key);

// The suggestions for an unknown key: the candidates sorted byte-wise without
// duplicates, filtered by near_key_match, ordered by nearest_key_order and cut
// to the first `limit` (8 in messages).
std::vector<std::string> suggest_keys(std::vector<std::string> candidates, std::string_view unknown_key,
                                      std::size_t limit = 8);

// The message for a key the schema does not know, written at `path` below the
// object at `parent` (empty for the document itself):
//   "<path>: <parent, or "the chart document"> has no property <key>"
// and, when suggest_keys finds any among the candidates,
//   "; nearest valid keys: <k1>, <k2>, ...".
std::string unknown_key_message(std::string_view path, std::string_view parent, std::string_view key,
                                std::vector<std::string> candidates);

}  // namespace kg::chart
