// The steps of compiling a number-format code, exposed for tests and for
// callers that need one section: split the code into section texts, tokenize
// a section, then analyse the raw tokens into a FormatSection.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "components/numfmt/number_format.h"

namespace kg::sheet {

// What the tokenizer finds in one section text.
struct RawFormatSection {
    std::vector<FormatToken> tokens;  // Comma tokens still present
    std::optional<FormatCondition> condition;
    std::optional<FormatColor> color;
    bool currency = false;
};

// Section texts of a code, at most four, always at least one (possibly
// empty). Quotes, brackets and the escapes "\", "_" and "*" keep a ";" from
// splitting; text after a fourth ";" is dropped. The views point into `code`.
std::vector<std::string_view> split_format_sections(std::string_view code);

RawFormatSection tokenize_format_section(std::string_view text);

FormatSection build_format_section(RawFormatSection raw);

}  // namespace kg::sheet
