// The programs of flash fill: steps that copy a word (or its first
// character) of the source text in a letter case, or a fixed text.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kg::sheet {

enum class CaseMode : std::uint8_t { AsIs, Upper, Lower, Capitalized };

struct FlashFillStep {
    enum class Kind : std::uint8_t { Literal, Word, Initial };
    Kind kind = Kind::Literal;
    std::string text;         // literal
    std::int32_t index = 0;   // word and initial; negative counts from the last word
    CaseMode mode = CaseMode::AsIs;
    friend bool operator==(const FlashFillStep&, const FlashFillStep&) = default;
};
using FlashFillProgram = std::vector<FlashFillStep>;

// (source text, expected output text).
using FlashFillExample = std::pair<std::string, std::string>;

// The words of a text: its maximal runs of letters, digits (Unicode
// alphabetic or numeric) and apostrophes, in order; "O'Neil, Mary-Ann 42"
// gives O'Neil, Mary, Ann and 42.
std::vector<std::string> flash_fill_words(std::string_view text);

// The program's output for a source text; none when a step names a word
// the text does not have.
std::optional<std::string> apply_flash_fill_program(const FlashFillProgram& program, std::string_view text);

// The first candidate, in order, whose output for every example's source is
// that example's output, byte for byte; none when every candidate fails.
// With no examples the first candidate.
std::optional<FlashFillProgram> first_program_matching_examples(std::vector<FlashFillProgram> candidates,
                                                                 const std::vector<FlashFillExample>& examples);

}  // namespace kg::sheet
