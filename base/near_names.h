// Near-miss name suggestions for messages about an unknown name (a document
// key, a command, a chart type, a control id, a menu label): the names a
// user most likely meant, "legend has no property positon; nearest valid
// keys: position", "unknown command 'bulid'; nearest: build".
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kg {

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

// The tail of a message about an unknown name: "; nearest: a, b" with the
// suggest_keys answer, or empty when nothing is near (or the name is empty).
std::string nearest_names_note(std::vector<std::string> candidates, std::string_view unknown,
                               std::size_t limit = 5);

// The same for a name from a short fixed list (an operation, a list's
// options): the near names, or when none is near the `limit` closest, so
// the message always shows some names that exist.
std::string closest_names_note(std::vector<std::string> candidates, std::string_view unknown,
                               std::size_t limit = 5);

}  // namespace kg
