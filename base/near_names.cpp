#include "base/near_names.h"

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <optional>
#include <utility>

#include "base/unicode_case.h"
#include "base/utf8.h"

#include <unicode/stringpiece.h>
#include <unicode/unistr.h>

namespace kg {

namespace {

icu::UnicodeString from_utf8(std::string_view text) {
    return icu::UnicodeString::fromUTF8(
        icu::StringPiece(text.data(), static_cast<int32_t>(std::min<std::size_t>(text.size(), INT32_MAX))));
}

// Full lower-case mapping of the root locale (no Turkish or Lithuanian
// special cases), as scalar values.
std::u32string lower_scalars(std::string_view text) { return utf8_to_utf32(unicode_full_lower(text)); }

std::size_t levenshtein(const std::u32string& a, const std::u32string& b) {
    // One row of distances over b.
    std::vector<std::size_t> row(b.size() + 1);
    std::iota(row.begin(), row.end(), std::size_t{0});
    for (std::size_t i = 0; i < a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i + 1;
        for (std::size_t j = 0; j < b.size(); ++j) {
            const std::size_t above = row[j + 1];
            row[j + 1] = std::min({above + 1, row[j] + 1, diagonal + (a[i] == b[j] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row.back();
}

}  // namespace

std::size_t edit_distance(std::string_view a, std::string_view b) {
    return levenshtein(lower_scalars(a), lower_scalars(b));
}

namespace {

// An unknown key lowered once, with its distance limit, for matching many
// candidates against it.
struct LoweredKey {
    std::u32string text;
    std::size_t limit = 2;
};

LoweredKey lowered_key(std::string_view unknown_key) {
    const std::size_t n = static_cast<std::size_t>(from_utf8(unknown_key).countChar32());
    return {lower_scalars(unknown_key), std::max<std::size_t>(n / 3, 2)};
}

// The candidate's edit distance to the key when it is worth suggesting.
std::optional<std::size_t> near_distance(const LoweredKey& key, const std::u32string& cand) {
    // The distance is at least the difference in length, and exactly that
    // when one text contains the other (delete the rest): no table needed.
    const std::size_t length_gap =
        key.text.size() > cand.size() ? key.text.size() - cand.size() : cand.size() - key.text.size();
    if (cand.find(key.text) != std::u32string::npos || key.text.find(cand) != std::u32string::npos)
        return length_gap;
    if (length_gap <= key.limit) {
        const std::size_t distance = levenshtein(key.text, cand);
        if (distance <= key.limit) return distance;
    }
    return std::nullopt;
}

}  // namespace

bool near_key_match(std::string_view unknown_key, std::string_view candidate) {
    return near_distance(lowered_key(unknown_key), lower_scalars(candidate)).has_value();
}

std::vector<std::string> nearest_key_order(std::vector<std::string> candidates, std::string_view unknown_key) {
    const std::u32string key = lower_scalars(unknown_key);
    std::vector<std::pair<std::size_t, std::string>> ranked;
    ranked.reserve(candidates.size());
    for (auto& c : candidates) ranked.emplace_back(levenshtein(key, lower_scalars(c)), std::move(c));
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const auto& x, const auto& y) { return x.first < y.first; });
    std::vector<std::string> out;
    out.reserve(ranked.size());
    for (auto& r : ranked) out.push_back(std::move(r.second));
    return out;
}

// The key is lowered once and each candidate's distance computed once: an
// outside document may hold many unknown keys, each of any length.
std::vector<std::string> suggest_keys(std::vector<std::string> candidates, std::string_view unknown_key,
                                      std::size_t limit) {
    std::sort(candidates.begin(), candidates.end());
    candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
    const LoweredKey key = lowered_key(unknown_key);
    std::vector<std::pair<std::size_t, std::string>> ranked;
    for (auto& c : candidates)
        if (const auto distance = near_distance(key, lower_scalars(c))) ranked.emplace_back(*distance, std::move(c));
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const auto& x, const auto& y) { return x.first < y.first; });
    std::vector<std::string> ordered;
    for (std::size_t i = 0; i < ranked.size() && i < limit; ++i) ordered.push_back(std::move(ranked[i].second));
    return ordered;
}

std::string nearest_names_note(std::vector<std::string> candidates, std::string_view unknown, std::size_t limit) {
    if (unknown.empty()) return {};  // every name "contains" nothing: none is nearer
    const std::vector<std::string> nearest = suggest_keys(std::move(candidates), unknown, limit);
    std::string note;
    for (std::size_t i = 0; i < nearest.size(); ++i) note += (i ? ", " : "; nearest: ") + nearest[i];
    return note;
}

std::string closest_names_note(std::vector<std::string> candidates, std::string_view unknown, std::size_t limit) {
    if (unknown.empty()) return {};
    std::string note = nearest_names_note(candidates, unknown, limit);
    if (!note.empty()) return note;
    std::sort(candidates.begin(), candidates.end());
    candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
    const std::vector<std::string> ordered = nearest_key_order(std::move(candidates), unknown);
    for (std::size_t i = 0; i < ordered.size() && i < limit; ++i) note += (i ? ", " : "; nearest: ") + ordered[i];
    return note;
}

}  // namespace kg
