// Splitting one text into the pieces text to columns enters: at delimiter
// characters (with a quote character and runs of delimiters) or at fixed
// character positions.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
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
// The fields between consecutive character positions (prepared by the
// caller, ascending): the characters from one position up to the next,
// trimmed of white space; a pair whose end lies before its start or past the
// line's end gives the empty field.
std::vector<std::string> fixed_width_fields(std::string_view line, std::span<const std::uint64_t> positions);

}  // namespace kg::sheet
