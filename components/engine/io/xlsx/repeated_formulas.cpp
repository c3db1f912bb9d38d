#include "components/engine/io/xlsx/repeated_formulas.h"

#include <cstring>
#include <memory>
#include <variant>

#include "components/model/formula/token.h"

namespace kg::sheet::io {

namespace {

// The tokenizer's word characters; every byte of a multi-byte character
// counts as one (none of them starts or ends a reference).
bool word_byte(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u >= 0x80 || (u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || c == '$' ||
           c == '.' || c == '?' || c == '\\' || c == '_';
}

// A whole word that is one cell reference spelled as the printer spells it
// (upper-case letters, no leading zero).
std::optional<CellAddr> printed_cell(std::string_view word) {
    const auto p = parse_cell_ref_a1(word);
    if (!p || !p->rest.empty()) return std::nullopt;
    bool digits = false;
    for (const char c : word) {
        if (c >= 'a' && c <= 'z') return std::nullopt;
        if (c >= '0' && c <= '9') {
            if (!digits && c == '0') return std::nullopt;
            digits = true;
        }
    }
    return CellAddr{p->row, p->col, p->row_absolute, p->col_absolute};
}

void append_u32(std::string& out, std::uint32_t v) {
    char bytes[4];
    std::memcpy(bytes, &v, 4);
    out.append(bytes, 4);
}

SharedFormula parsed_alone(std::string_view text) {
    Formula formula = parse_formula_input(text);
    formula.mark_legacy();
    return make_formula(std::move(formula));
}

}  // namespace

bool RepeatedFormulas::make_key(std::string_view t, CellRef at) {
    key_.clear();
    found_.clear();
    // Formula texts of a file never hold a NUL, which marks a reference here.
    if (t.size() > kMaxTextBytes || t.find('\0') != std::string_view::npos) return false;
    // Structured references hold names of any spelling: such a text is kept
    // as it stands, for cells of the very same text.
    const bool as_text = t.find('[') != std::string_view::npos;
    std::size_t i = 0;
    while (i < t.size()) {
        const char c = t[i];
        if (c == '"' || c == '\'') {
            // A text or a quoted sheet name, its quote doubled inside.
            std::size_t j = i + 1;
            for (;;) {
                j = t.find(c, j);
                if (j == std::string_view::npos) {
                    j = t.size();
                    break;
                }
                if (j + 1 < t.size() && t[j + 1] == c) {
                    j += 2;
                    continue;
                }
                ++j;
                break;
            }
            key_.append(t.substr(i, j - i));
            i = j;
            continue;
        }
        if (!word_byte(c)) {
            key_ += c;
            ++i;
            continue;
        }
        std::size_t j = i;
        while (j < t.size() && word_byte(t[j])) ++j;
        const std::string_view word = t.substr(i, j - i);
        // A word before "(" names a function, before "!" a sheet.
        const bool named = j < t.size() && (t[j] == '(' || t[j] == '!');
        const std::optional<CellAddr> cell = as_text || named ? std::nullopt : printed_cell(word);
        if (!cell) {
            key_.append(word);
        } else {
            // The part a "$" fixes as it stands, the other as an offset from the cell.
            key_ += '\0';
            key_ += static_cast<char>((cell->col_abs ? 1 : 0) | (cell->row_abs ? 2 : 0));
            append_u32(key_, cell->col_abs ? cell->col : cell->col - at.col);
            append_u32(key_, cell->row_abs ? cell->row : cell->row - at.row);
            found_.push_back(Found{static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(j), *cell});
        }
        i = j;
    }
    return true;
}

bool RepeatedFormulas::moves_checked(Kept& kept, std::string_view key) {
    if (kept.moves != Kept::Moves::Unchecked) return kept.moves == Kept::Moves::Yes;
    kept.moves = Kept::Moves::No;
    const Formula& first = *kept.formula;
    if (!first.ast) return false;
    // The first cell's text is the printer's text of its tree (then a text of
    // the same key is the printer's text of the tree moved) ...
    const std::string& printed = first.text();
    if (!make_key(printed, kept.at) || key_ != key) return false;
    // ... the words the parser reads as cells are the references found ...
    auto tokens = tokenize_formula(printed, false);
    if (!tokens.ok()) return false;
    std::size_t k = 0;
    for (const SpannedToken& s : tokens.value()) {
        if (s.token.kind != TokenKind::Word) continue;
        const auto cell = parse_cell_ref_a1(s.token.text);
        if (!cell || !cell->rest.empty()) continue;
        if (k == found_.size() || found_[k].at != s.start || found_[k].end != s.end) return false;
        ++k;
    }
    if (k != found_.size()) return false;
    // ... and the tree's references are made of them, in order: cells and
    // ranges of cells only (whole rows and columns would move too).
    std::size_t n = 0;
    auto next_is = [&](const CellAddr& c) { return n < found_.size() && found_[n++].cell == c; };
    for (const Reference* ref : collect_references(*first.ast)) {
        if (const auto* c = std::get_if<CellAddr>(&ref->area)) {
            if (!next_is(*c)) return false;
        } else if (const auto* r = std::get_if<AreaRange>(&ref->area)) {
            if (!next_is(r->start) || !next_is(r->end)) return false;
        } else {
            return false;
        }
    }
    if (n != found_.size()) return false;
    kept.moves = Kept::Moves::Yes;
    kept.first = SharedFirstTree(first.ast);
    return true;
}

SharedFormula RepeatedFormulas::formula(std::string_view text, CellRef at) {
    if (!make_key(text, at)) return parsed_alone(text);
    const auto it = kept_.find(std::string_view(key_));
    if (it == kept_.end()) {
        if (kept_.size() >= kMaxKept) kept_.clear();
        SharedFormula parsed = parsed_alone(text);
        kept_.emplace(key_, Kept{parsed, at, Kept::Moves::Unchecked, {}});
        return parsed;
    }
    Kept& kept = it->second;
    bool moves = false;
    for (const Found& f : found_) moves = moves || !f.cell.col_abs || !f.cell.row_abs;
    const std::int64_t drow = std::int64_t{at.row} - kept.at.row;
    const std::int64_t dcol = std::int64_t{at.col} - kept.at.col;
    // The same text: the same formula.
    if (!moves || (drow == 0 && dcol == 0)) return kept.formula;
    if (!moves_checked(kept, it->first)) return parsed_alone(text);
    // Within the grid (each reference of the text is a cell of it), the
    // offset never wraps: the follower's tree is the first one's moved, and
    // the text is the printer's text of it (the same key, printed spellings).
    return followers_.make_with_text(kept.first, static_cast<std::int32_t>(drow), static_cast<std::int32_t>(dcol), text,
                                     true);
}

}  // namespace kg::sheet::io
