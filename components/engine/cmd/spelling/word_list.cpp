#include "components/engine/cmd/spelling/word_list.h"

#include <mutex>

#include "base/unicode_text.h"
#include "components/engine/io/workbook_file.h"

namespace kg::sheet {
namespace {

constexpr const char* kWordFiles[] = {"/usr/share/dict/words", "/usr/share/dict/american-english",
                                      "/usr/share/dict/british-english"};

std::shared_ptr<const WordList> read_system_word_list() {
    for (const char* path : kWordFiles) {
        auto text = io::read_file_bytes_limited(path);
        if (text.ok()) return std::make_shared<const WordList>(word_list_from_text(*text));
    }
    return std::make_shared<const WordList>();
}

std::mutex g_mutex;
std::shared_ptr<const WordList> g_override;

}  // namespace

WordList word_list_from_text(std::string_view text) {
    WordList list;
    std::size_t lines = 0;
    std::size_t pos = 0;
    while (pos < text.size() && lines < kMaxWordListLines) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        ++lines;
        while (!line.empty() && is_ascii_space(line.front())) line.remove_prefix(1);
        while (!line.empty() && is_ascii_space(line.back())) line.remove_suffix(1);
        if (line.empty()) continue;
        list.words.insert(kg::ascii_lower(line));
    }
    return list;
}

std::shared_ptr<const WordList> system_word_list() {
    {
        std::lock_guard lock(g_mutex);
        if (g_override) return g_override;
    }
    static const std::shared_ptr<const WordList> system = read_system_word_list();
    return system;
}

void override_system_word_list(std::shared_ptr<const WordList> list) {
    std::lock_guard lock(g_mutex);
    g_override = std::move(list);
}

}  // namespace kg::sheet
