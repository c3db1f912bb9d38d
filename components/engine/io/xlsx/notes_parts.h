// Cell notes and threaded comments in spreadsheet packages: the comments
// part ("xl/commentsN.xml") with the note texts and authors, the threaded
// comments part ("xl/threadedComments/threadedCommentN.xml") with the
// conversations and their persons ("xl/persons/person.xml"), and the legacy
// VML drawing ("xl/drawings/vmlDrawingN.vml") that places one note box
// beside each cell and says which boxes are shown. They are written together
// for every sheet with comments and read back into the sheet's `comments`.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string_view>
#include <string>
#include <vector>

#include "components/model/workbook/workbook.h"
#include "formats/opc/xml.h"
#include "formats/xlsx/errors.h"

namespace kg::sheet::io {

inline constexpr const char* kCommentsContentType =
    "application/vnd.openxmlformats-officedocument.spreadsheetml.comments+xml";
inline constexpr const char* kVmlDrawingContentType = "application/vnd.openxmlformats-officedocument.vmlDrawing";

inline constexpr const char* kThreadedCommentsContentType = "application/vnd.ms-excel.threadedcomments+xml";
inline constexpr const char* kThreadedCommentRelationship =
    "http://schemas.microsoft.com/office/2017/10/relationships/threadedComment";
inline constexpr const char* kPersonsContentType = "application/vnd.ms-excel.person+xml";
inline constexpr const char* kPersonRelationship = "http://schemas.microsoft.com/office/2017/10/relationships/person";

// The ids of each threaded comment of a sheet, by cell: one per entry (the
// comment, then each reply), "{SSSSSSSS-0000-4000-8001-NNNNNNNNNNNN}" with
// the sheet position and a running number per sheet.
using SheetThreadIds = std::map<CellRef, std::vector<std::string>>;
SheetThreadIds thread_ids_of(const Sheet& sheet, std::size_t sheet_index);

// The comments part of a sheet with notes, each with its kept runs while
// they spell its author line and text, else with its author line in bold
// and its text plain. A conversation is written as one note too (the
// comment's text, then a line per reply, "author: text"), for readers
// without threaded comments; its author is "tc=" and its first id.
std::string write_comments_part(const Sheet& sheet, const SheetThreadIds& thread_ids = {});
// The threaded comments of a sheet (only when it has some); `persons` lists
// the authors of the whole save, added to in order of first use.
std::string write_threaded_comments_part(const Sheet& sheet, const SheetThreadIds& thread_ids,
                                         std::vector<std::string>& persons);
// The persons part ("xl/persons/person.xml") of the authors of threaded comments.
std::string write_persons_part(const std::vector<std::string>& persons);
// Person id -> display name.
std::map<std::string, std::string> read_persons_part(const formats::opc::XmlNode& root);

// The legacy drawing of the sheet's notes, their shapes numbered in block
// `n` of 1024 shape ids, followed by `kept_shapes` (the kept shapes of the
// sheet's controls and embedded objects, whose ids are in `kept_blocks`).
std::string write_notes_vml_drawing(const Sheet& sheet, std::uint32_t n, std::string_view kept_shapes = {},
                                    const std::set<std::uint32_t>& kept_blocks = {});

// A note's opening "<author>:", with the line break right after it when
// there is one, moved from `text` to `author_line` (the box shows it in
// bold); false, and nothing moved, when the text does not open so or the
// note has no author.
bool split_note_author_line(Comment& c);

// The notes of a parsed comments part into `sheet.comments`; entries
// without a cell are left out, a leading "<author>:" line is kept apart
// (`author_line`), the runs of a formatted note are kept as cell texts'
// are, and the text element of a plain note under its author line
// (`runs`); runs that cannot be kept leave their note plain, with a
// warning in `warnings` when given.
void read_comments_part(const formats::opc::XmlNode& root, Sheet& sheet,
                        formats::xlsx::ImportWarnings* warnings = nullptr);
// Threaded comments with their replies, replacing notes on the same cells.
// A reply goes to the first thread of its parent's id; a second thread on
// a cell is added to the first as replies (its opening comment, then its
// own). A reply whose comment is not in this part is kept at its own cell:
// after the thread there, else after the note or comment the cell held,
// which becomes a thread, else as a thread of its own. A reply needs a
// cell only then; a comment without one is skipped. Each of these is said
// in `warnings` when given.
void read_threaded_comments_part(const formats::opc::XmlNode& root, const std::map<std::string, std::string>& persons,
                                 Sheet& sheet, formats::xlsx::ImportWarnings* warnings = nullptr);

}  // namespace kg::sheet::io
