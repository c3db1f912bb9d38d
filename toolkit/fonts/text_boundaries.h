// Where a text's editing steps stop: its grapheme clusters (what a reader
// sees as one character: a letter with its marks, a flag, an emoji with its
// skin tone or its joined family, a Hangul syllable of jamo, CR LF) and its
// words, by the Unicode text segmentation rules (ICU). Texts are code points
// and positions code-point indexes, as the text fields count them.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace kg::toolkit {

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

}  // namespace kg::toolkit
