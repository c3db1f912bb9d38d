// Test helpers for the sheet objects of the JSON workbook: a new workbook's
// document with one sheet key's value replaced by a fragment that stands on
// a line of its own, so a reading error's position reads against the
// fragment (line 1 is the fragment's line, columns count from its first byte).
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "components/engine/io/sheet_objects.h"
#include "components/engine/io/workbook_json.h"
#include "components/model/workbook/workbook.h"

namespace kg::sheet::io::testing {

struct BookWithFragment {
    std::string text;
    std::uint64_t fragment_line = 0;
};

// The document of a new workbook whose sheet key `key` holds `value`.
inline BookWithFragment book_with(std::string_view key, std::string_view value) {
    static const std::string base = *write_workbook_json(new_workbook());
    std::string marker = "\n      \"" + std::string(key) + "\": ";
    std::size_t at = base.find(marker);
    EXPECT_NE(at, std::string::npos) << key;
    std::size_t start = at + marker.size();
    std::size_t end = base.find_first_of(",\n", start);
    BookWithFragment out;
    out.text = base.substr(0, start) + "\n" + std::string(value) + "\n" + base.substr(end);
    out.fragment_line = 2;
    for (std::size_t i = 0; i < start; ++i) out.fragment_line += base[i] == '\n';
    return out;
}

// "" when the document reads; otherwise the error, its line counted from the
// fragment's line ("... at line 1 column 7").
inline std::string read_error(std::string_view key, std::string_view value) {
    BookWithFragment book = book_with(key, value);
    auto wb = read_workbook_json(book.text);
    if (wb.ok()) return "";
    JsonReadError e = wb.error();
    e.line = e.line + 1 - book.fragment_line;
    return e.text();
}

// The first sheet read from the document (an empty sheet when it fails).
inline Sheet read_sheet_with(std::string_view key, std::string_view value) {
    auto wb = read_workbook_json(book_with(key, value).text);
    EXPECT_TRUE(wb.ok()) << (wb.ok() ? "" : wb.error().text()) << "\n" << value;
    return wb.ok() ? wb->sheet(0) : new_sheet("");
}

// Compares a reading's outcome with `want`: a full error text (holding
// " at line "), an error message alone, or "" for a successful read.
inline void expect_read(std::string_view key, std::string_view value, std::string_view want) {
    std::string got = read_error(key, value);
    if (want.find(" at line ") == std::string_view::npos) {
        std::size_t at = got.rfind(" at line ");
        if (at != std::string::npos) got.resize(at);
    }
    EXPECT_EQ(got, want) << value;
}

// The default style's record on one line (for rule fragments).
inline std::string style_json() {
    std::string out;
    JsonWriter w(out);
    write_style(w, default_style());
    std::string line;
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (out[i] == '\n') {
            while (i + 1 < out.size() && out[i + 1] == ' ') ++i;
            continue;
        }
        line.push_back(out[i]);
    }
    return line;
}

// A text with every "@S" replaced by the default style's record.
inline std::string with_style(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '@' && i + 1 < text.size() && text[i + 1] == 'S') {
            out += style_json();
            ++i;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

// The written layout collapsed to one line ("{"a": [1, 2]}"), for finding
// fragments.
inline std::string collapse_lines(const std::string& text) {
    std::string out;
    bool in_string = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (in_string) {
            out.push_back(c);
            if (c == '\\') out.push_back(text[++i]);
            else if (c == '"') in_string = false;
            continue;
        }
        if (c == '"') in_string = true;
        if (c == '\n') {
            while (i + 1 < text.size() && text[i + 1] == ' ') ++i;
            char next = i + 1 < text.size() ? text[i + 1] : '\0';
            if (!out.empty() && out.back() != '{' && out.back() != '[' && next != '}' && next != ']')
                out.push_back(' ');
            continue;
        }
        out.push_back(c);
    }
    return out;
}

}  // namespace kg::sheet::io::testing
