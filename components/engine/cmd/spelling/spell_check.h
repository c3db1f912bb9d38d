// Words in cell texts, which of them are known, the corrections offered for
// the others and the related words of the thesaurus.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "components/engine/cmd/spelling/word_list.h"

namespace kg::sheet {

inline constexpr std::size_t kMaxSuggestedWordLength = 64;
inline constexpr std::size_t kMaxSuggestions = 6;
inline constexpr std::size_t kMaxRelatedWords = 20;

// The words of a text in order: maximal runs of ASCII letters, apostrophes
// and letters of other scripts, apostrophes at their ends trimmed.
std::vector<std::string> split_words(std::string_view text);

// Whether the check looks at the word at all: two characters or more, not
// all capitals (NASA), ASCII only.
bool is_checked_word(std::string_view word);

// In the word list (also through the endings s, es, ed, ing, ly, er, ers,
// 's and ies), or in the user dictionary (ASCII case ignored).
bool is_known_word(std::string_view word, const WordList& list, const std::vector<std::string>& user_words);

// The words with their first character replaced by its full Unicode
// upper-case mapping (which may be longer: "ß" gives "SS") when
// `capitalize` is set; unchanged otherwise. Empty words stay empty.
std::vector<std::string> capitalize_first_letters(std::vector<std::string> words, bool capitalize);

// The candidates the word list holds, byte for byte, in their order
// (duplicates kept).
std::vector<std::string> keep_dictionary_words(std::vector<std::string> candidates, const WordList& words);

// The words of the list one edit away (a letter dropped, swapped with its
// neighbour, replaced or inserted), in byte order, at most six; capitalised
// when the word starts with a capital.
std::vector<std::string> spelling_suggestions(std::string_view word, const WordList& list);

// Words of the list sharing the word's stem, at most four bytes longer, in
// byte order, at most twenty.
std::vector<std::string> related_words(std::string_view word, const WordList& list);

}  // namespace kg::sheet
