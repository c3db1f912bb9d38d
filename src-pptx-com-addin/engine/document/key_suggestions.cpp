#include "engine/document/key_suggestions.h"

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <utility>

#include <unicode/locid.h>
#include <unicode/stringpiece.h>
#include <unicode/unistr.h>

namespace kg::engine {

namespace {

icu::UnicodeString from_utf8(std::string_view text) {
    return icu::UnicodeString::fromUTF8(
        icu::StringPiece(text.data(), static_cast<int32_t>(std::min<std::size_t>(text.size(), INT32_MAX))));
}

std::u32string scalars(const icu::UnicodeString& s) {
    std::u32string out;
    out.reserve(static_cast<std::size_t>(s.length()));
    for (int32_t i = 0; i < s.length(); i = s.moveIndex32(i, 1))
        out.push_back(static_cast<char32_t>(s.char32At(i)));
    return out;
}

// Full lower-case mapping of the root locale (no Turkish or Lithuanian
// special cases), as scalar values.
std::u32string lower_scalars(std::string_view text) {
    icu::UnicodeString s = from_utf8(text);
    s.toLower(icu::Locale::getRoot());
    return scalars(s);
}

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

bool near_key_match(std::string_view unknown_key, std::string_view candidate) {
    const std::size_t n = static_cast<std::size_t>(from_utf8(unknown_key).countChar32());
    const std::size_t limit = std::max<std::size_t>(n / 3, 2);
    const std::u32string key = lower_scalars(unknown_key);
    const std::u32string cand = lower_scalars(candidate);
    // The distance is at least the difference in length; skip the table then.
    const std::size_t length_gap = key.size() > cand.size() ? key.size() - cand.size() : cand.size() - key.size();
    if (length_gap <= limit && levenshtein(key, cand) <= limit) return true;
    return cand.find(key) != std::u32string::npos || key.find(cand) != std::u32string::npos;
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

std::vector<std::string> suggest_keys(std::vector<std::string> candidates, std::string_view unknown_key,
                                      std::size_t limit) {
    std::sort(candidates.begin(), candidates.end());
    candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
    std::erase_if(candidates, [&](const std::string& c) { return !near_key_match(unknown_key, c); });
    std::vector<std::string> ordered = nearest_key_order(std::move(candidates), unknown_key);
    if (ordered.size() > limit) ordered.resize(limit);
    return ordered;
}

std::string unknown_key_message(std::string_view path, std::string_view parent, std::string_view key,
                                std::vector<std::string> candidates) {
    std::string message = std::string(path) + ": " +
                          (parent.empty() ? std::string("the chart document") : std::string(parent)) +
                          " has no property " + std::string(key);
    const std::vector<std::string> nearest = suggest_keys(std::move(candidates), key);
    for (std::size_t i = 0; i < nearest.size(); ++i) message += (i ? ", " : "; nearest valid keys: ") + nearest[i];
    return message;
}

}  // namespace kg::engine
