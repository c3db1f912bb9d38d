#include "src-pptx-com-addin/sheet-link/sheet_title.h"

#include <string_view>
#include <utility>

#include "base/unicode_text.h"
#include "base/utf8.h"

namespace kg::addin::sheet {

std::string data_sheet_title(const Json& document) {
    std::string text;
    if (document.is_object()) {
        auto title = document.find("title");
        if (title != document.end() && title->is_object()) {
            auto visible = title->find("visible");
            const bool hidden = visible != title->end() && visible->is_boolean() && !visible->get<bool>();
            auto t = title->find("text");
            if (!hidden && t != title->end() && t->is_string()) text = t->get<std::string>();
        }
    }
    std::string plain;
    bool in_tag = false;
    for (char c : text) {
        if (in_tag) {
            if (c == '>') in_tag = false;
        } else if (c == '<') {
            in_tag = true;
        } else if (c != '>') {
            plain.push_back(c);
        }
    }
    for (const auto& [from, to] : {std::pair<std::string_view, std::string_view>{"&nbsp;", " "},
                                   {"&amp;", "&"}, {"&lt;", "<"}, {"&gt;", ">"}}) {
        std::string out;
        std::size_t at = 0;
        for (std::size_t hit; (hit = plain.find(from, at)) != std::string::npos; at = hit + from.size())
            out.append(plain, at, hit - at).append(to);
        out.append(plain, at);
        plain = std::move(out);
    }
    std::string folded;
    std::size_t pos = 0;
    bool gap = false;
    while (pos < plain.size()) {
        const std::size_t start = pos;
        const char32_t c = next_scalar(plain, pos);
        if (pos <= start) pos = start + 1;
        if (is_unicode_white_space(c)) {
            gap = true;
            continue;
        }
        if (gap && !folded.empty()) folded.push_back(' ');
        gap = false;
        folded.append(plain, start, pos - start);
    }
    if (folded.empty()) folded = "Chart";
    return folded + " - Data";
}

}  // namespace kg::addin::sheet
