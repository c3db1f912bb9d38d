// Where a text's editing steps stop: its grapheme clusters (what a reader
// sees as one character: a letter with its marks, a flag, an emoji with its
// skin tone or its joined family, a Hangul syllable of jamo, CR LF) and its
// words, by the Unicode text segmentation rules (ICU). Texts are code points
// and positions code-point indexes, as the text fields count them.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace kg::platform::text {

// Whether a character ends a line: LF, VT, FF, CR, NEL, U+2028, U+2029.
bool is_line_break(char32_t c);

// The cluster boundaries of a text, ascending, 0 and its length included.
std::vector<std::size_t> grapheme_boundaries(std::u32string_view text);

// A text cut into words and what lies between them: each piece is a word
// (letters, numbers such as "1,234.5", kana, ideographs: one CJK word by
// ICU's dictionary) or a run of spaces, punctuation or symbols. The pieces
// cover the text in order.
struct WordPiece {
    std::size_t begin = 0;
    std::size_t end = 0;
    bool word = false;
};
std::vector<WordPiece> word_pieces(std::u32string_view text);

// Where Backspace deletes back to from the end of the cluster [begin, end):
// the cluster's last code point alone where it was typed as a part of its
// own (a combining mark, a vowel sign, a Hangul vowel or final jamo), so a
// wrong accent or jamo is taken back without its letter; the whole cluster
// where its parts make one symbol (a flag, an emoji sequence with a skin
// tone, a joiner or a variation selector, a keycap, CR LF).
std::size_t backspace_start(std::u32string_view text, std::size_t begin, std::size_t end);

// The editing steps every text editor takes over these boundaries (the
// window toolkit's fields, the simulated host's text editing):
// The piece of `pieces` holding index `index` (pieces.size() past the end).
std::size_t word_piece_at(const std::vector<WordPiece>& pieces, std::size_t index);
// Character index of a word jump from `index`, as Windows edit controls
// take it. The stops are the starts of words (by the Unicode rules:
// "1,234.5" and "don't" are one, a CJK text is cut into its words, a change
// from Latin to CJK ends one), of runs of punctuation and symbols ("..." is
// one stop) and of line breaks; the spaces after a stop belong to it.
// Right (Ctrl+Right, Ctrl+Delete) goes to the start of the next stop, past
// the spaces after this one; left (Ctrl+Left, Ctrl+Backspace) to the start
// of the stop before, back over spaces.
std::size_t word_jump(std::u32string_view text, std::size_t index, bool right);
// The cursor's step to the next or previous cluster boundary of the sorted
// `bounds` (a letter with its marks, a flag or a joined emoji is one step);
// an index inside a cluster steps to that cluster's end or start.
std::size_t step_in(const std::vector<std::size_t>& bounds, std::size_t index, bool right);
std::size_t cluster_step(std::u32string_view text, std::size_t index, bool right);
// Where a caret that lands inside a cluster stands (between a letter and
// its marks, inside a flag or an emoji sequence): the start of that
// cluster; an index on a boundary stays.
std::size_t cluster_start_in(const std::vector<std::size_t>& bounds, std::size_t index);
std::size_t cluster_start(std::u32string_view text, std::size_t index);
// Where Backspace at `index` deletes back to: the cluster before it, or only
// its last mark or jamo (`backspace_start`); from inside a cluster only its
// part before the index.
std::size_t backspace_in(std::u32string_view text, const std::vector<std::size_t>& bounds, std::size_t index);
std::size_t backspace_from(std::u32string_view text, std::size_t index);

}  // namespace kg::platform::text
