// edit.flashFill: fills the empty cells of a column from the column to its
// left by example. A program of word, initial and fixed-text steps is built
// from the top-most example (words counted from the first, then from the
// last) and kept only when it reproduces every example.
#include <algorithm>

#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include "base/utf8.h"
#include "components/engine/cmd/edit/edit_commands.h"
#include "components/engine/cmd/edit/flash_fill.h"
#include "components/engine/lib/args.h"
#include "components/engine/lib/edit_transaction.h"
#include "components/engine/lib/engine.h"
#include "components/model/workbook/sheet_access.h"

namespace kg::sheet {
namespace {

// Literal characters outside words take one pass each. A target that needs more passes yields a
// cut-off program, whose output is shorter than the example, so first_program_matching_examples
// drops it.
constexpr int kMaxPasses = 64;
// Limits the downward walk in flash_fill only; the upward walk from the starting row runs until
// the first empty source cell or row 0.
constexpr std::uint32_t kMaxBlockRows = 1'000'000;
constexpr std::string_view kNoPattern =
    "We looked at all the data next to your selection and didn't see a pattern for filling in values for you.";

// The apostrophe keeps "O'Neil" one word. Hyphens, dots and underscores separate, so "3.5" gives
// "3" and "5".
bool is_word_char(char32_t c) {
    if (c == U'\'') return true;
    const auto u = static_cast<UChar32>(c);
    if (u_hasBinaryProperty(u, UCHAR_ALPHABETIC)) return true;
    const std::int8_t type = u_charType(u);
    return type == U_DECIMAL_DIGIT_NUMBER || type == U_LETTER_NUMBER || type == U_OTHER_NUMBER;
}

}  // namespace

// Words are unchanged slices of the text, in order, and never empty. Text without a word character
// gives an empty list. Building and applying a program both split with this function, so word
// indices mean the same in both.
std::vector<std::string> flash_fill_words(std::string_view text) {
    std::vector<std::string> words;
    std::string current;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t from = pos;
        const char32_t c = kg::next_scalar(text, pos);
        if (is_word_char(c)) {
            current.append(text.substr(from, pos - from));
        } else if (!current.empty()) {
            words.push_back(std::move(current));
            // A moved-from string has an unspecified value, so it is cleared before the next word
            // is appended.
            current.clear();
        }
    }
    // The last word has no separator behind it when the text ends in a word character.
    if (!current.empty()) words.push_back(std::move(current));
    return words;
}

namespace {

icu::UnicodeString to_icu(std::string_view text) {
    return icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<std::int32_t>(text.size())));
}

std::string from_icu(const icu::UnicodeString& s) {
    std::string out;
    s.toUTF8String(out);
    return out;
}

std::string apply_case(std::string_view text, CaseMode mode) {
    switch (mode) {
        case CaseMode::AsIs:
            return std::string(text);
        case CaseMode::Upper:
            // The root locale keeps the result independent of the user's language (no Turkish
            // dotted I). The length may change: "ß" becomes "SS".
            return from_icu(to_icu(text).toUpper(icu::Locale::getRoot()));
        case CaseMode::Lower:
            return from_icu(to_icu(text).toLower(icu::Locale::getRoot()));
        case CaseMode::Capitalized: {
            // The first character upper-cased, every other one lower-cased on its own.
            std::string out;
            std::size_t pos = 0;
            bool first = true;
            while (pos < text.size()) {
                const std::size_t from = pos;
                kg::next_scalar(text, pos);
                icu::UnicodeString one = to_icu(text.substr(from, pos - from));
                // Lower-casing without neighbours can differ from Lower mode: a capital sigma
                // ending a word becomes "σ" here but "ς" there.
                out += from_icu(first ? one.toUpper(icu::Locale::getRoot()) : one.toLower(icu::Locale::getRoot()));
                first = false;
            }
            return out;
        }
    }
    return std::string(text);
}

// Cuts at a character boundary, so a multi-byte first letter stays whole.
std::string first_char(std::string_view word) {
    std::size_t pos = 0;
    kg::next_scalar(word, pos);
    return std::string(word.substr(0, pos));
}

// One candidate from one example; `base` is 0 (indices from the first word)
// or the word count (indices from the last).
FlashFillProgram build_candidate(const std::vector<std::string>& words, std::string_view target, std::int32_t base) {
    // Order matters: on equal length the earlier mode stays. For "smith" copied as "smith", AsIs
    // wins over Lower, and other rows then keep their own case.
    constexpr CaseMode kWordModes[] = {CaseMode::AsIs, CaseMode::Upper, CaseMode::Lower, CaseMode::Capitalized};
    // Capitalized is left out because on a single character it equals Upper.
    constexpr CaseMode kInitialModes[] = {CaseMode::AsIs, CaseMode::Upper, CaseMode::Lower};
    FlashFillProgram program;
    std::string_view rest = target;
    // Each pass turns the front of `rest` into a step. Words "John", "Smith" and target "Smith,
    // J." give Word 1, literal ", ", Initial 0, literal "." with base 0; with base 2 the indices
    // are -1 and -2.
    for (int pass = 0; !rest.empty() && pass < kMaxPasses; ++pass) {
        std::optional<FlashFillStep> best;
        std::size_t best_len = 0;
        for (std::size_t k = 0; k < words.size(); ++k) {
            for (const CaseMode mode : kWordModes) {
                const std::string cased = apply_case(words[k], mode);
                // The longest match wins, then the earliest word: with words "Ann" and "Anna", a
                // target starting "Anna" takes the second.
                if (cased.empty() || !rest.starts_with(cased) || cased.size() <= best_len) continue;
                best_len = cased.size();
                // With the word count as base the index runs from -count to -1, so its sign alone
                // tells apply_flash_fill_program which end to count from.
                best = FlashFillStep{FlashFillStep::Kind::Word, {}, static_cast<std::int32_t>(k) - base, mode};
            }
        }
        // Initials are tried only when no whole word fits; the first word and mode that fit end
        // the search.
        for (std::size_t k = 0; !best && k < words.size(); ++k) {
            for (const CaseMode mode : kInitialModes) {
                const std::string cased = apply_case(first_char(words[k]), mode);
                if (cased.empty() || !rest.starts_with(cased)) continue;
                best_len = cased.size();
                best = FlashFillStep{FlashFillStep::Kind::Initial, {}, static_cast<std::int32_t>(k) - base, mode};
                break;
            }
        }
        if (best) {
            program.push_back(std::move(*best));
            rest.remove_prefix(best_len);
            continue;
        }
        std::size_t pos = 0;
        kg::next_scalar(rest, pos);
        // Neighbouring literal characters share one step. The empty check has to come first, since
        // back() needs an element.
        if (program.empty() || program.back().kind != FlashFillStep::Kind::Literal) program.push_back(FlashFillStep{});
        program.back().text.append(rest.substr(0, pos));
        rest.remove_prefix(pos);
    }
    return program;
}

struct BlankRow {
    std::uint32_t row = 0;
    std::string source;
};

// The cells written (0 when no pattern was found).
kg::Result<std::uint64_t, CmdError> flash_fill(EditContext& ctx, std::uint32_t s, std::uint32_t r0, std::uint32_t c) {
    // The first column has no column to its left to learn from.
    if (s >= ctx.workbook.sheet_count() || c == 0) return std::uint64_t{0};
    const Sheet& sheet = ctx.workbook.sheet(s);
    const std::uint32_t source_col = c - 1;
    auto filled = [&](std::uint32_t row) { return !cell_value_at(sheet, row, source_col).is_empty(); };
    // The block is the unbroken run of filled source cells around r0. Row r0 belongs to it even
    // when its own source cell is empty.
    std::uint32_t start = r0;
    while (start > 0 && filled(start - 1)) --start;
    std::uint32_t end = r0;
    while (end < kLastRow && filled(end + 1) && end - start < kMaxBlockRows) ++end;

    std::vector<FlashFillExample> examples;
    std::vector<BlankRow> blanks;
    // Rows are read from the top down, which makes examples.front() the top-most one.
    for (std::uint32_t row = start; row <= end; ++row) {
        std::string source = value_display_text(cell_value_at(sheet, row, source_col));
        const Value target = cell_value_at(sheet, row, c);
        if (target.is_empty()) blanks.push_back(BlankRow{row, std::move(source)});
        else examples.emplace_back(std::move(source), value_display_text(target));
    }
    if (examples.empty()) return std::uint64_t{0};
    // Candidates from the top-most example: word indices from the first
    // word, then from the last.
    const std::vector<std::string> words = flash_fill_words(examples.front().first);
    std::vector<FlashFillProgram> candidates;
    // When both candidates fit, counting from the first word wins. "Ann Lee" to "Lee" gives index
    // 1 or -1; a further example "Ann B. Lee" to "Lee" rules out 1, which picks "B", and leaves
    // -1.
    for (const std::int32_t base : {0, static_cast<std::int32_t>(words.size())})
        candidates.push_back(build_candidate(words, examples.front().second, base));
    const std::optional<FlashFillProgram> program = first_program_matching_examples(std::move(candidates), examples);
    if (!program) return std::uint64_t{0};

    // The style at the block's top row is read once, before any write, and given to every filled
    // cell.
    const std::uint32_t style = effective_style_id(sheet, start, c);
    std::uint64_t written = 0;
    for (const BlankRow& blank : blanks) {
        std::optional<std::string> result = apply_flash_fill_program(*program, blank.source);
        // A source with too few words leaves its cell empty and uncounted.
        if (!result) continue;
        auto writable = sheet_by_index_or_err(ctx.workbook, s);
        if (!writable.ok()) return std::move(writable).error();
        Cell cell;
        // The result is stored as text even when it looks like a number.
        cell.value = Value::text(std::move(*result));
        cell.style = style;
        set_cell_at(**writable, blank.row, c, std::move(cell));
        ctx.changed_cells.push_back(ChangedCell{s, blank.row, c});
        ++written;
    }
    return written;
}

}  // namespace

std::optional<std::string> apply_flash_fill_program(const FlashFillProgram& program, std::string_view text) {
    const std::vector<std::string> words = flash_fill_words(text);
    const auto n = static_cast<std::int64_t>(words.size());
    std::string out;
    for (const FlashFillStep& step : program) {
        if (step.kind == FlashFillStep::Kind::Literal) {
            out += step.text;
            continue;
        }
        // With three words, -1 becomes 2, while -4 becomes -1 and fails the range check. One
        // missing word rejects the whole result, so no partial text is returned.
        const std::int64_t i = step.index >= 0 ? step.index : n + step.index;
        if (i < 0 || i >= n) return std::nullopt;
        const std::string& word = words[static_cast<std::size_t>(i)];
        // Both branches become a string_view; the temporary from first_char lives until the full
        // expression ends, after apply_case has copied from it.
        out += apply_case(step.kind == FlashFillStep::Kind::Word ? std::string_view(word) : first_char(word), step.mode);
    }
    return out;
}

// Candidates are tried in order and the first that fits is moved out. Outputs must equal the
// examples byte for byte, so a difference in case or spacing rejects a program.
std::optional<FlashFillProgram> first_program_matching_examples(std::vector<FlashFillProgram> candidates,
                                                                 const std::vector<FlashFillExample>& examples) {
    for (FlashFillProgram& program : candidates) {
        const bool reproduces = std::all_of(examples.begin(), examples.end(), [&](const FlashFillExample& e) {
            const std::optional<std::string> out = apply_flash_fill_program(program, e.first);
            return out && *out == e.second;
        });
        if (reproduces) return std::move(program);
    }
    return std::nullopt;
}

CmdResult cmd_edit_flash_fill(Engine& engine, kg::Json args) {
    auto sheet = arg_sheet_index(engine, args);
    if (!sheet.ok()) return std::move(sheet).error();
    auto range = arg_single_range(engine, args);
    if (!range.ok()) return std::move(range).error();
    const std::uint32_t s = *sheet;
    // Only the top-left cell of the range counts: its column is filled, and its row locates the
    // block, which may reach beyond the range.
    const CellRef top_left = range->start;
    return run_edit_transaction(engine, [&](EditContext& ctx) -> CmdResult {
        auto written = flash_fill(ctx, s, top_left.row, top_left.col);
        if (!written.ok()) return std::move(written).error();
        // No cell written: the message, and the transaction is dropped.
        if (*written == 0) return CmdError::msg(std::string(kNoPattern));
        return kg::Json{{"filled", *written}};
    });
}

}  // namespace kg::sheet
