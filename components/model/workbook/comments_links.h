// Cell comments and hyperlinks.
// Plain values: copying one copies all its texts, lists and bytes. Field
// names and enumerator names are the spellings saved workbooks use;
// enumerators are listed in code order.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "components/core/cell_ref.h"

namespace kg::sheet {

struct Comment {
    std::string author;
    std::string text;
    std::vector<std::pair<std::string, std::string>> replies;  // (author, text), oldest first
    bool threaded = false;  // a threaded comment rather than a note
    bool resolved = false;
    bool visible = false;
    std::vector<std::string> dates;
    // Where a note's box stands, as a file's anchor gives it: left column
    // and offset, top row and offset, right column and offset, bottom row
    // and offset (offsets in pixels); none for the default place beside
    // its cell.
    std::optional<std::array<std::uint32_t, 8>> box;
    // A note's opening as its file had it: the author's name and a colon,
    // and the line break after them when there is one ("Ann:\n"), which the
    // box shows in bold above `text`; empty when the note had none.
    std::string author_line;
    // The run elements of a note formatted in parts (bold, colour, size or
    // font of some or all of its words, the author line among them), or the
    // text element of a plain one under its author line, as a spreadsheet
    // package writes them; a save writes them while they spell
    // `author_line` and `text`, so a note whose text was changed is plain.
    std::string runs;
};

struct Hyperlink {
    std::string target;
    std::optional<std::string> tooltip;
    bool external = false;
    std::optional<std::string> display = std::nullopt;  // the text to display the user gave the link
};

}  // namespace kg::sheet
