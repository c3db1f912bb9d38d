// Splitting one text into the pieces text to columns enters: at delimiter
// characters (with a quote character and runs of delimiters) or at fixed
// character positions.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kg::sheet {

struct SplitSettings {
    std::vector<char32_t> delimiters;
    bool treat_consecutive = false;
    char32_t qualifier = U'"';
    std::optional<std::vector<std::uint64_t>> breaks;  // fixed-width mode
};

// At least one piece; pieces are not trimmed.
std::vector<std::string> split_delimited(std::string_view text, const SplitSettings& settings);
// Cut at the break positions (characters from the start) below the text's
// length, in the order given; each piece trimmed of white space, a pair of
// positions running backwards giving the empty text.
std::vector<std::string> split_fixed(std::string_view text, const std::vector<std::uint64_t>& breaks);

}  // namespace kg::sheet
