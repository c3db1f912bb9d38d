// The system word list the spelling check and the thesaurus look words up
// in: the first readable of the operating system's word files, one word a
// line, trimmed and lower-cased, read once per process on first use.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>

namespace kg::sheet {

inline constexpr std::size_t kMaxWordListLines = 2'000'000;

struct WordList {
    std::unordered_set<std::string> words;
    bool contains(std::string_view word) const { return words.contains(std::string(word)); }
    bool empty() const { return words.empty(); }
};

// The words of `text`, one a line (at most kMaxWordListLines lines read).
WordList word_list_from_text(std::string_view text);

// The process's word list (empty when no word file can be read).
std::shared_ptr<const WordList> system_word_list();

// Tests: what system_word_list answers from now on; null goes back to the
// system's own files.
void override_system_word_list(std::shared_ptr<const WordList> list);

}  // namespace kg::sheet
