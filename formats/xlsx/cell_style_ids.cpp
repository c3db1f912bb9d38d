/*
 * Translates between built-in cell style names and their ids in both directions. Irregular styles
 * come from one table that both lookups scan, while ids 29 to 52 are computed from an accent
 * number and a shade, so the two formulas must stay exact inverses. Names match exactly, including
 * case and spaces, and an unknown name or id gives no value.
 */
#include "formats/xlsx/cell_style_ids.h"

#include <array>
#include <string>
#include <utility>

namespace kg::formats::xlsx {
namespace {

// The array's size must equal the number of rows: a larger size would add rows with an empty name
// and id 0, and an empty name would then be found as id 0.
constexpr std::array<std::pair<std::string_view, std::uint32_t>, 25> kNamed{{
    {"Normal", 0},
    {"Comma", 3},
    {"Currency", 4},
    {"Percent", 5},
    {"Comma [0]", 6},
    {"Currency [0]", 7},
    {"Hyperlink", 8},
    {"Followed Hyperlink", 9},
    {"Note", 10},
    {"Warning Text", 11},
    {"Title", 15},
    {"Heading 1", 16},
    {"Heading 2", 17},
    {"Heading 3", 18},
    {"Heading 4", 19},
    {"Input", 20},
    {"Output", 21},
    {"Calculation", 22},
    {"Check Cell", 23},
    {"Linked Cell", 24},
    {"Total", 25},
    {"Good", 26},
    {"Bad", 27},
    {"Neutral", 28},
    {"Explanatory Text", 53},
}};

// "Accent1".."Accent6" and their "20% - ", "40% - ", "60% - " shades: 29..52,
// four to an accent in that order.
std::optional<std::uint32_t> accent_id(std::string_view name) {
    std::uint32_t shade = 0;
    for (const auto& [prefix, n] : {std::pair<std::string_view, std::uint32_t>{"20% - ", 1}, {"40% - ", 2}, {"60% - ", 3}})
        if (name.substr(0, prefix.size()) == prefix) {
            shade = n;
            name.remove_prefix(prefix.size());
            break;
        }
    constexpr std::string_view kAccent = "Accent";
    // Exactly one character may follow the word, so "Accent10" is turned down here before its
    // digit is looked at.
    if (name.size() != kAccent.size() + 1 || name.substr(0, kAccent.size()) != kAccent) return std::nullopt;
    const char digit = name.back();
    if (digit < '1' || digit > '6') return std::nullopt;
    // For "40% - Accent3" the shade is 2 and the digit gives 2, so the id is 29 + 4 * 2 + 2 = 39.
    return 29 + 4 * static_cast<std::uint32_t>(digit - '1') + shade;
}

}  // namespace

std::optional<std::string> builtin_cell_style_name(std::uint32_t id) {
    for (const auto& [known, known_id] : kNamed)
        if (known_id == id) return std::string(known);
    // This check must come before the subtractions below, which are unsigned and would wrap for an
    // id under 29.
    if (id < 29 || id > 52) return std::nullopt;
    static constexpr std::array<std::string_view, 4> kShades{"", "20% - ", "40% - ", "60% - "};
    // Id 39 is 10 past the start: 10 % 4 = 2 picks "40% - " and 10 / 4 + 1 = 3 gives "Accent3".
    return std::string(kShades[(id - 29) % 4]) + "Accent" + std::to_string((id - 29) / 4 + 1);
}

std::optional<std::uint32_t> builtin_cell_style_id(std::string_view name) {
    if (auto accent = accent_id(name)) return accent;
    for (const auto& [known, id] : kNamed)
        if (known == name) return id;
    return std::nullopt;
}

}  // namespace kg::formats::xlsx
