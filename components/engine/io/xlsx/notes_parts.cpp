#include "components/engine/io/xlsx/notes_parts.h"

#include <algorithm>
#include <optional>
#include <set>
#include <string_view>
#include <tuple>
#include <unordered_map>

#include "base/utf8.h"
#include "components/engine/io/xlsx/worksheet_part.h"
#include "formats/xlsx/names.h"
#include "formats/xlsx/xml_text.h"

namespace kg::sheet::io {

namespace x = kg::formats::xlsx;
using kg::formats::opc::XmlNode;

namespace {

std::string note_text(const Comment& c) {
    std::string text = c.text;
    for (const auto& [author, reply] : c.replies) text += "\n" + author + ": " + reply;
    return text;
}

// A note's text element: its kept runs while they spell what the note says,
// else its author line in bold, as the file had it, and the text plain.
std::string note_text_element(const Comment& c, kg::formats::opc::XmlReader& reader) {
    const std::string text = note_text(c);
    if (!c.runs.empty())
        if (auto runs = checked_text_runs(c.runs, c.author_line + text, reader)) return "<text>" + *runs + "</text>";
    std::string out = "<text>", rest = text;
    if (!c.author_line.empty()) {
        std::string name = c.author_line;
        if (name.ends_with('\n')) {
            name.pop_back();
            rest.insert(0, 1, '\n');
        }
        out += "<r><rPr><b/></rPr>" + x::write_text_element(name) + "</r>";
        if (rest.empty()) return out + "</text>";
    }
    return out + "<r>" + x::write_text_element(rest) + "</r></text>";
}

}  // namespace

namespace {

std::string hex_digits(std::uint64_t v, int width) {
    std::string out(static_cast<std::size_t>(width), '0');
    for (int i = width - 1; i >= 0 && v != 0; --i, v >>= 4) out[static_cast<std::size_t>(i)] = "0123456789ABCDEF"[v & 15];
    return out;
}

// "2024-05-01T10:20:30" followed only by digits and ".:+-Z", at most 40 characters.
bool is_timestamp(std::string_view t) {
    if (t.size() < 19 || t.size() > 40) return false;
    for (std::size_t i = 0; i < 19; ++i) {
        const char c = t[i];
        const bool digit = c >= '0' && c <= '9';
        const char want = i == 4 || i == 7 ? '-' : i == 10 ? 'T' : i == 13 || i == 16 ? ':' : '\0';
        if (want != '\0' ? c != want : !digit) return false;
    }
    return t.substr(19).find_first_not_of("0123456789.:+-Z") == std::string_view::npos;
}

}  // namespace

SheetThreadIds thread_ids_of(const Sheet& sheet, std::size_t sheet_index) {
    SheetThreadIds ids;
    std::uint64_t running = 0;
    for (const auto& [at, c] : sheet.comments) {
        if (!c.threaded) continue;
        auto& list = ids[at];
        for (std::size_t j = 0; j <= c.replies.size(); ++j) {
            // Appended, not "{" + a temporary: g++ 12 at -O3 reports a
            // memcpy bound above the largest object size inside the inlined
            // prepend (-Wstringop-overflow), a false report (the bound comes
            // from size arithmetic it cannot tie to these short texts).
            std::string id = "{";
            id += hex_digits(sheet_index, 8);
            id += "-0000-4000-8001-";
            id += hex_digits(++running, 12);
            id += '}';
            list.push_back(std::move(id));
        }
    }
    return ids;
}

std::string person_id(std::size_t position) { return "{00000000-0000-4000-8002-" + hex_digits(position, 12) + "}"; }

std::string write_comments_part(const Sheet& sheet, const SheetThreadIds& thread_ids) {
    std::vector<std::string> authors;
    std::vector<std::size_t> author_of;
    for (const auto& [at, c] : sheet.comments) {
        auto ids = thread_ids.find(at);
        const std::string author = ids != thread_ids.end() ? "tc=" + ids->second.front() : c.author;
        auto it = std::find(authors.begin(), authors.end(), author);
        if (it == authors.end()) it = authors.insert(authors.end(), author);
        author_of.push_back(static_cast<std::size_t>(it - authors.begin()));
    }
    std::string out(x::kXmlDeclaration);
    out += "<comments xmlns=\"";
    out += x::kMainNamespace;
    out += thread_ids.empty() ? "\"><authors>"
                              : "\" xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\" "
                                "mc:Ignorable=\"xr\" xmlns:xr=\"http://schemas.microsoft.com/office/spreadsheetml/2014/revision\">"
                                "<authors>";
    for (const std::string& a : authors) out += "<author>" + x::escape_xml_text(x::escape_ooxml_string(a)) + "</author>";
    out += "</authors><commentList>";
    std::size_t i = 0;
    kg::formats::opc::XmlReader runs_reader;  // one for every note's runs
    for (const auto& [at, c] : sheet.comments) {
        out += "<comment ref=\"" + cell_ref_to_a1(at) + "\" authorId=\"" + std::to_string(author_of[i++]) + "\"";
        if (auto ids = thread_ids.find(at); ids != thread_ids.end())
            out += " shapeId=\"0\" xr:uid=\"" + ids->second.front() + "\"";
        out += ">" + note_text_element(c, runs_reader) + "</comment>";
    }
    return out + "</commentList></comments>";
}

std::string write_threaded_comments_part(const Sheet& sheet, const SheetThreadIds& thread_ids,
                                         std::vector<std::string>& persons) {
    auto person = [&](const std::string& author) {
        auto it = std::find(persons.begin(), persons.end(), author);
        if (it == persons.end()) it = persons.insert(persons.end(), author);
        return person_id(static_cast<std::size_t>(it - persons.begin()));
    };
    std::string out(x::kXmlDeclaration);
    out += "<ThreadedComments xmlns=\"http://schemas.microsoft.com/office/spreadsheetml/2018/threadedcomments\" xmlns:x=\"";
    out += x::kMainNamespace;
    out += "\">";
    for (const auto& [at, ids] : thread_ids) {
        const Comment& c = sheet.comments.at(at);
        for (std::size_t j = 0; j < ids.size(); ++j) {
            out += "<threadedComment ref=\"" + cell_ref_to_a1(at) + "\"";
            if (j < c.dates.size() && is_timestamp(c.dates[j])) out += " dT=\"" + x::escape_xml_attr(c.dates[j]) + "\"";
            const std::string& author = j == 0 ? c.author : c.replies[j - 1].first;
            out += " personId=\"" + person(author) + "\" id=\"" + ids[j] + "\"";
            if (j > 0) out += " parentId=\"" + ids.front() + "\"";
            else if (c.resolved) out += " done=\"1\"";
            const std::string& text = j == 0 ? c.text : c.replies[j - 1].second;
            out += "><text>" + x::escape_xml_text(text) + "</text></threadedComment>";
        }
    }
    return out + "</ThreadedComments>";
}

std::string write_persons_part(const std::vector<std::string>& persons) {
    std::string out(x::kXmlDeclaration);
    out += "<personList xmlns=\"http://schemas.microsoft.com/office/spreadsheetml/2018/threadedcomments\" xmlns:x=\"";
    out += x::kMainNamespace;
    out += "\">";
    for (std::size_t i = 0; i < persons.size(); ++i)
        out += "<person displayName=\"" + x::escape_xml_attr(persons[i]) + "\" id=\"" + person_id(i) + "\" userId=\"" +
               x::escape_xml_attr(persons[i]) + "\" providerId=\"None\"/>";
    return out + "</personList>";
}

std::map<std::string, std::string> read_persons_part(const XmlNode& root) {
    std::map<std::string, std::string> out;
    for (const XmlNode* p : x::xml_children(root, "person"))
        if (auto id = x::xml_attr(*p, "id")) out[std::string(*id)] = std::string(x::xml_attr(*p, "displayName").value_or(""));
    return out;
}

namespace {

// The box's anchor: as read, or beside the cell (two columns wide, four
// rows high).
std::string note_box_anchor(const Comment& c, std::uint64_t r, std::uint64_t col) {
    auto num = [](std::uint64_t v) { return std::to_string(v); };
    if (c.box) {
        std::string out;
        for (std::size_t i = 0; i < 8; ++i) out += (i == 0 ? "" : ", ") + num((*c.box)[i]);
        return out;
    }
    return num(col + 1) + ", 15, " + num(r) + ", 2, " + num(col + 3) + ", 15, " + num(r + 4) + ", 16";
}

}  // namespace

std::string write_notes_vml_drawing(const Sheet& sheet, std::uint32_t n, std::string_view kept_shapes,
                                    const std::set<std::uint32_t>& kept_blocks) {
    std::set<std::uint32_t> blocks = kept_blocks;
    if (!sheet.comments.empty()) blocks.insert(n);
    std::string block;
    for (std::uint32_t b : blocks) block += (block.empty() ? "" : ",") + std::to_string(b);
    std::string out =
        "<xml xmlns:v=\"urn:schemas-microsoft-com:vml\" xmlns:o=\"urn:schemas-microsoft-com:office:office\" "
        "xmlns:x=\"urn:schemas-microsoft-com:office:excel\"><o:shapelayout v:ext=\"edit\"><o:idmap v:ext=\"edit\" "
        "data=\"" + block + "\"/></o:shapelayout>";
    if (!sheet.comments.empty())
        out += "<v:shapetype id=\"_x0000_t202\" coordsize=\"21600,21600\" o:spt=\"202\" path=\"m,l,21600r21600,l21600,xe\">"
               "<v:stroke joinstyle=\"miter\"/><v:path gradientshapeok=\"t\" o:connecttype=\"rect\"/></v:shapetype>";
    out += kept_shapes;
    std::uint64_t i = 0;
    for (const auto& [at, c] : sheet.comments) {
        const std::uint64_t r = at.row, col = at.col;
        auto num = [](std::uint64_t v) { return std::to_string(v); };
        out += "<v:shape id=\"_x0000_s" + num(std::uint64_t{n} * 1024 + 1 + i) +
               "\" type=\"#_x0000_t202\" style=\"position:absolute;margin-left:59.25pt;margin-top:1.5pt;width:108pt;"
               "height:59.25pt;z-index:" + num(i + 1) + ";visibility:" + (c.visible ? "visible" : "hidden") +
               "\" fillcolor=\"#ffffe1\" o:insetmode=\"auto\"><v:fill color2=\"#ffffe1\"/>"
               "<v:shadow on=\"t\" color=\"black\" obscured=\"t\"/><v:path o:connecttype=\"none\"/>"
               "<v:textbox style=\"mso-direction-alt:auto\"><div style=\"text-align:left\"></div></v:textbox>"
               "<x:ClientData ObjectType=\"Note\"><x:MoveWithCells/><x:SizeWithCells/><x:Anchor>" + note_box_anchor(c, r, col) +
               "</x:Anchor><x:AutoFill>False</x:AutoFill><x:Row>" + num(r) + "</x:Row><x:Column>" + num(col) +
               "</x:Column>" + (c.visible ? "<x:Visible/>" : "") + "</x:ClientData></v:shape>";
        ++i;
    }
    return out + "</xml>";
}

bool split_note_author_line(Comment& c) {
    if (c.author.empty() || !c.text.starts_with(c.author + ":")) return false;
    std::size_t n = c.author.size() + 1;
    if (n < c.text.size() && c.text[n] == '\n') ++n;
    c.author_line = c.text.substr(0, n);
    c.text.erase(0, n);
    return true;
}

void read_comments_part(const XmlNode& root, Sheet& sheet, x::ImportWarnings* warnings) {
    bool lost_runs = false;
    std::vector<std::string> authors;
    if (const XmlNode* list = x::xml_child(root, "authors"))
        for (const XmlNode* a : x::xml_children(*list, "author")) authors.push_back(x::unescape_ooxml_string(x::xml_text(*a)));
    const XmlNode* list = x::xml_child(root, "commentList");
    if (list == nullptr) return;
    for (const XmlNode* entry : x::xml_children(*list, "comment")) {
        auto at = parse_cell_ref(x::xml_attr(*entry, "ref").value_or(""));
        if (!at) continue;
        Comment c;
        if (auto id = x::xml_attr_u32(*entry, "authorId"); id && *id < authors.size()) c.author = authors[*id];
        const XmlNode* text = x::xml_child(*entry, "text");
        bool lost = false;
        if (text != nullptr) {
            c.text = x::shared_string_item_text(*text);
            if (auto runs = formatted_runs_of(*text, c.text, lost)) c.runs = std::move(*runs);
            lost_runs = lost_runs || lost;
        }
        // Notes often start with "<author>:" and a line break, which the box
        // shows in bold: kept apart from the text, and written back; a plain
        // note keeps its text element too, so that an unchanged one is
        // written back as it was rather than with its author in bold.
        if (split_note_author_line(c) && c.runs.empty() && !lost && text != nullptr)
            if (auto plain = kept_text_runs(*text)) c.runs = std::move(*plain);
        sheet.comments.insert_or_assign(*at, std::move(c));
    }
    if (lost_runs && warnings != nullptr)
        x::push_import_warning_owned(*warnings,
                                     "sheet \"" + sheet.name + "\": the text formatting of some notes is not kept on save");
}

namespace {

// A reply at the end of `c`'s list; a date pads the dates before it so that
// entry k + 1 stays reply k's.
void append_reply(Comment& c, std::string author, std::string text, std::string date) {
    if (!date.empty()) {
        if (c.dates.size() < c.replies.size() + 1) c.dates.resize(c.replies.size() + 1);
        c.dates.push_back(std::move(date));
    }
    c.replies.emplace_back(std::move(author), std::move(text));
}

}  // namespace

void read_threaded_comments_part(const XmlNode& root, const std::map<std::string, std::string>& persons, Sheet& sheet,
                                 formats::xlsx::ImportWarnings* warnings) {
    struct Reply {
        std::string author, text, date;
    };
    struct Thread {
        CellRef at;
        Comment comment;
        std::vector<Reply> replies;
        bool orphan = false;  // a reply whose comment this part does not have
    };
    std::vector<Thread> threads;
    std::unordered_map<std::string, std::size_t> by_id;  // a thread's id to its place in `threads`, the first of an id
    // (parent id, cell, reply), in file order; a reply's own cell is used
    // only where its comment is missing.
    std::vector<std::tuple<std::string, std::optional<CellRef>, Reply>> pending;
    std::size_t repeated_ids = 0, unplaced = 0;
    std::string first_repeated_id;
    for (const XmlNode* entry : x::xml_children(root, "threadedComment")) {
        auto at = parse_cell_ref(x::xml_attr(*entry, "ref").value_or(""));
        const auto parent = x::xml_attr(*entry, "parentId");
        if (!at && !parent) {
            ++unplaced;
            continue;
        }
        std::string author;
        if (auto id = x::xml_attr(*entry, "personId"))
            if (auto it = persons.find(std::string(*id)); it != persons.end()) author = it->second;
        const XmlNode* text_node = x::xml_child(*entry, "text");
        std::string text = text_node != nullptr ? x::xml_text(*text_node) : std::string();
        std::string date(x::xml_attr(*entry, "dT").value_or(""));
        if (parent) {
            pending.emplace_back(std::string(*parent), at, Reply{std::move(author), std::move(text), std::move(date)});
            continue;
        }
        // A reply names its thread by id: where two threads share one, the
        // first keeps it and the replies go there.
        if (auto id = x::xml_attr(*entry, "id"))
            if (!by_id.try_emplace(std::string(*id), threads.size()).second && repeated_ids++ == 0)
                first_repeated_id = std::string(kg::utf8_prefix(*id, 64));  // a file's id, bounded for the warning
        Comment c;
        c.author = std::move(author);
        c.text = std::move(text);
        c.threaded = true;
        c.resolved = x::xml_attr_bool(*entry, "done").value_or(false);
        if (!date.empty()) c.dates.push_back(std::move(date));
        threads.push_back({*at, std::move(c), {}, false});
    }
    // A reply whose comment is not in this part (lost, or in another part)
    // is kept at its own cell, after the threads of the part.
    for (auto& [parent, at, reply] : pending) {
        if (auto thread = by_id.find(parent); thread != by_id.end()) {
            threads[thread->second].replies.push_back(std::move(reply));
            continue;
        }
        if (!at) {
            ++unplaced;
            continue;
        }
        Thread orphan{*at, {}, {}, true};
        orphan.comment.threaded = true;
        orphan.comment.author = std::move(reply.author);
        orphan.comment.text = std::move(reply.text);
        if (!reply.date.empty()) orphan.comment.dates.push_back(std::move(reply.date));
        threads.push_back(std::move(orphan));
    }
    // A cell holds one thread: a later thread on a cell goes on the first
    // one's, its opening comment and then its replies after those before.
    // An orphan reply joins what its cell holds (a thread of this part, or
    // a comment or note read before it, which may be all that is left of
    // its conversation), else it opens a thread of its own there.
    std::map<CellRef, Comment*> placed;
    std::size_t merged = 0, orphans = 0;
    std::string first_merged_cell, first_orphan_cell;
    for (Thread& t : threads) {
        if (t.orphan && orphans++ == 0) first_orphan_cell = cell_ref_to_a1(t.at);
        auto [slot, first] = placed.try_emplace(t.at, nullptr);
        const auto join = [&](Comment& c) {
            std::string date = t.comment.dates.empty() ? std::string() : std::move(t.comment.dates.front());
            append_reply(c, std::move(t.comment.author), std::move(t.comment.text), std::move(date));
        };
        if (first) {
            auto held = sheet.comments.find(t.at);
            if (t.orphan && held != sheet.comments.end()) {
                // A note's bold author line and runs are a note's; as a
                // thread it shows its author by name.
                held->second.threaded = true;
                held->second.author_line.clear();
                held->second.runs.clear();
                join(held->second);
                slot->second = &held->second;
            } else {
                Comment& c = sheet.comments.insert_or_assign(t.at, std::move(t.comment)).first->second;
                slot->second = &c;
            }
        } else {
            if (!t.orphan && merged++ == 0) first_merged_cell = cell_ref_to_a1(t.at);
            join(*slot->second);
        }
        Comment& c = *slot->second;
        for (Reply& r : t.replies) append_reply(c, std::move(r.author), std::move(r.text), std::move(r.date));
    }
    if (warnings == nullptr) return;
    const auto say = [&](std::size_t count, std::string what) {
        if (count > 0)
            x::push_import_warning_owned(*warnings, "sheet \"" + sheet.name + "\": " + std::to_string(count) + what);
    };
    say(repeated_ids, " threaded comment(s) repeat an earlier one's id (first \"" + first_repeated_id +
                          "\"); replies naming it go to the first");
    say(merged, " threaded comment(s) start a second thread on a cell (first " + first_merged_cell +
                    "); each was added to the cell's thread as replies");
    say(orphans, " threaded comment reply(s) answer a comment not in their part (first " + first_orphan_cell +
                     "); each was kept in its cell's thread");
    say(unplaced, " threaded comment(s) without a cell were skipped");
}

}  // namespace kg::sheet::io
