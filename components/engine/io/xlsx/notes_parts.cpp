#include "components/engine/io/xlsx/notes_parts.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <string_view>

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

// A row or column number of a note box, white space around it allowed.
std::optional<std::uint32_t> note_box_index(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || (text.front() >= '\t' && text.front() <= '\r'))) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || (text.back() >= '\t' && text.back() <= '\r'))) text.remove_suffix(1);
    std::uint32_t v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return v;
}

}  // namespace

std::string write_comments_part(const Sheet& sheet) {
    std::vector<std::string> authors;
    std::vector<std::size_t> author_of;
    for (const auto& [at, c] : sheet.comments) {
        auto it = std::find(authors.begin(), authors.end(), c.author);
        if (it == authors.end()) it = authors.insert(authors.end(), c.author);
        author_of.push_back(static_cast<std::size_t>(it - authors.begin()));
    }
    std::string out(x::kXmlDeclaration);
    out += "<comments xmlns=\"";
    out += x::kMainNamespace;
    out += "\"><authors>";
    for (const std::string& a : authors) out += "<author>" + x::escape_xml_text(x::escape_ooxml_string(a)) + "</author>";
    out += "</authors><commentList>";
    std::size_t i = 0;
    for (const auto& [at, c] : sheet.comments) {
        out += "<comment ref=\"" + cell_ref_to_a1(at) + "\" authorId=\"" + std::to_string(author_of[i++]) +
               "\"><text><r>" + x::write_text_element(note_text(c)) + "</r></text></comment>";
    }
    return out + "</commentList></comments>";
}

std::string write_notes_vml_drawing(const Sheet& sheet, std::uint32_t n) {
    const std::string block = std::to_string(n);
    std::string out =
        "<xml xmlns:v=\"urn:schemas-microsoft-com:vml\" xmlns:o=\"urn:schemas-microsoft-com:office:office\" "
        "xmlns:x=\"urn:schemas-microsoft-com:office:excel\"><o:shapelayout v:ext=\"edit\"><o:idmap v:ext=\"edit\" "
        "data=\"" + block + "\"/></o:shapelayout>"
        "<v:shapetype id=\"_x0000_t202\" coordsize=\"21600,21600\" o:spt=\"202\" path=\"m,l,21600r21600,l21600,xe\">"
        "<v:stroke joinstyle=\"miter\"/><v:path gradientshapeok=\"t\" o:connecttype=\"rect\"/></v:shapetype>";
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
               "<x:ClientData ObjectType=\"Note\"><x:MoveWithCells/><x:SizeWithCells/><x:Anchor>" +
               num(col + 1) + ", 15, " + num(r) + ", 2, " + num(col + 3) + ", 15, " + num(r + 4) +
               ", 16</x:Anchor><x:AutoFill>False</x:AutoFill><x:Row>" + num(r) + "</x:Row><x:Column>" + num(col) +
               "</x:Column>" + (c.visible ? "<x:Visible/>" : "") + "</x:ClientData></v:shape>";
        ++i;
    }
    return out + "</xml>";
}

void read_comments_part(const XmlNode& root, Sheet& sheet) {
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
        if (const XmlNode* text = x::xml_child(*entry, "text")) c.text = x::shared_string_item_text(*text);
        sheet.comments.insert_or_assign(*at, std::move(c));
    }
}

void read_notes_vml_visibility(const XmlNode& root, Sheet& sheet) {
    for (const XmlNode* shape : x::xml_children(root, "shape")) {
        const XmlNode* data = x::xml_child(*shape, "ClientData");
        if (data == nullptr || x::xml_attr(*data, "ObjectType").value_or("") != "Note") continue;
        const XmlNode* row = x::xml_child(*data, "Row");
        const XmlNode* col = x::xml_child(*data, "Column");
        if (row == nullptr || col == nullptr) continue;
        auto r = note_box_index(x::xml_text(*row));
        auto c = note_box_index(x::xml_text(*col));
        if (!r || !c || *r >= kSheetRows || *c >= kSheetCols) continue;
        auto it = sheet.comments.find(CellRef{*r, *c});
        if (it != sheet.comments.end()) it->second.visible = x::xml_child(*data, "Visible") != nullptr;
    }
}

}  // namespace kg::sheet::io
