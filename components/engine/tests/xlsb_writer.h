// A small writer of binary workbooks for the import tests, made from the
// published description of the format (there is no other source of such
// files here): records with their one- or two-byte types and 7-bit sizes,
// little-endian fields, UTF-16 strings, and the package around the parts.
#pragma once

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "base/utf8.h"
#include "formats/opc/zip.h"

namespace kg::sheet::xlsb_writer {

inline std::string u8(std::uint8_t v) { return std::string(1, static_cast<char>(v)); }
inline std::string u16(std::uint16_t v) { return u8(v & 0xFF) + u8(v >> 8); }
inline std::string u32(std::uint32_t v) { return u16(v & 0xFFFF) + u16(v >> 16); }
inline std::string f64(double v) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &v, sizeof v);
    return u32(static_cast<std::uint32_t>(bits)) + u32(static_cast<std::uint32_t>(bits >> 32));
}
// A character count then UTF-16LE.
inline std::string wide(const std::string& utf8) {
    const std::u16string units = kg::utf8_to_utf16(utf8);
    std::string out = u32(static_cast<std::uint32_t>(units.size()));
    for (char16_t u : units) out += u16(u);
    return out;
}
inline std::string null_string() { return u32(0xFFFFFFFF); }

// One record: its type (two bytes from 128 on) and 7-bit size groups.
inline std::string record(std::uint16_t type, const std::string& payload = {}) {
    std::string out;
    if (type < 128) {
        out += u8(static_cast<std::uint8_t>(type));
    } else {
        out += u8(static_cast<std::uint8_t>((type & 0x7F) | 0x80));
        out += u8(static_cast<std::uint8_t>(type >> 7));
    }
    std::uint32_t size = static_cast<std::uint32_t>(payload.size());
    do {
        std::uint8_t b = size & 0x7F;
        size >>= 7;
        if (size != 0) b |= 0x80;
        out += u8(b);
    } while (size != 0);
    return out + payload;
}

// Record types used by the tests.
enum : std::uint16_t {
    BrtRowHdr = 0, BrtCellBlank = 1, BrtCellRk = 2, BrtCellError = 3, BrtCellBool = 4, BrtCellReal = 5, BrtCellSt = 6, BrtCellIsst = 7,
    BrtFmlaString = 8, BrtFmlaNum = 9, BrtFmlaBool = 10, BrtFmlaError = 11, BrtSstItem = 19, BrtFrtBegin = 35, BrtFrtEnd = 36,
    BrtAcBegin = 37, BrtAcEnd = 38, BrtCellRString = 62, BrtBeginSheet = 129, BrtEndSheet = 130, BrtBeginBook = 131, BrtEndBook = 132,
    BrtBeginBundleShs = 143, BrtEndBundleShs = 144, BrtBeginSheetData = 145, BrtEndSheetData = 146, BrtWbProp = 153, BrtBundleSh = 156,
    BrtBeginSst = 159, BrtEndSst = 160, BrtMergeCell = 176, BrtBeginComments = 628, BrtEndComments = 629,
    BrtBeginCommentAuthors = 630, BrtEndCommentAuthors = 631, BrtCommentAuthor = 632, BrtBeginCommentList = 633,
    BrtEndCommentList = 634, BrtBeginComment = 635, BrtEndComment = 636, BrtCommentText = 637,
};

inline std::string row(std::uint32_t r) { return record(BrtRowHdr, u32(r) + std::string(9, '\0') + u32(0)); }
// A cell record: column, style 0, then the value bytes.
inline std::string cell(std::uint16_t type, std::uint32_t col, const std::string& value = {}) {
    return record(type, u32(col) + u32(0) + value);
}
// The bytes after a formula cell's value: flags, a 3-byte token list, no extra data.
inline std::string formula_tail() { return u16(0) + u32(3) + std::string("\x1E\x01\x00", 3) + u32(0); }
inline std::string merge(std::uint32_t r1, std::uint32_t r2, std::uint32_t c1, std::uint32_t c2) {
    return record(BrtMergeCell, u32(r1) + u32(r2) + u32(c1) + u32(c2));
}
// A worksheet part around the cell-table records and the records after it.
inline std::string sheet_part(const std::string& data, const std::string& after = {}) {
    return record(BrtBeginSheet) + record(BrtBeginSheetData) + data + record(BrtEndSheetData) + after + record(BrtEndSheet);
}
inline std::string shared_strings_part(const std::vector<std::string>& texts) {
    std::string out = record(BrtBeginSst, u32(static_cast<std::uint32_t>(texts.size())) +
                                           u32(static_cast<std::uint32_t>(texts.size())));
    for (const std::string& t : texts) out += record(BrtSstItem, u8(0) + wide(t));
    return out + record(BrtEndSst);
}

// One note of a comments part: its author's index, its cell range and text.
struct NoteRecord {
    std::uint32_t author = 0;
    std::uint32_t first_row = 0, last_row = 0, first_col = 0, last_col = 0;
    std::string text;
};
// A comments part: the authors, then each note (a guid of zeros, its text a
// plain rich string).
inline std::string comments_part(const std::vector<std::string>& authors, const std::vector<NoteRecord>& notes) {
    std::string out = record(BrtBeginComments) + record(BrtBeginCommentAuthors);
    for (const std::string& a : authors) out += record(BrtCommentAuthor, wide(a));
    out += record(BrtEndCommentAuthors) + record(BrtBeginCommentList);
    for (const NoteRecord& n : notes)
        out += record(BrtBeginComment, u32(n.author) + u32(n.first_row) + u32(n.last_row) + u32(n.first_col) +
                                           u32(n.last_col) + std::string(16, '\0')) +
               record(BrtCommentText, u8(0) + wide(n.text)) + record(BrtEndComment);
    return out + record(BrtEndCommentList) + record(BrtEndComments);
}

struct SheetLayout {
    std::string name;
    std::uint32_t visibility = 0;
    std::optional<std::string> part;  // none: no relationship id
    std::string type = "worksheet";
    std::optional<std::string> comments = std::nullopt;  // the sheet's comments part
    std::optional<std::string> vml = std::nullopt;       // its legacy drawing
};

struct BookLayout {
    std::vector<SheetLayout> sheets;
    bool date1904 = false;
    std::optional<std::vector<std::string>> shared_strings;
    std::string workbook_type = "application/vnd.ms-excel.main";
    std::string extra_root_relationships;  // more Relationship elements in "_rels/.rels"
    std::string book_records;              // more records before the workbook's end
};

inline std::string rels_xml(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships "
           "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">" +
           body + "</Relationships>";
}
inline std::string rel_xml(const std::string& id, const std::string& type, const std::string& target,
                           const std::string& base = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/") {
    return "<Relationship Id=\"" + id + "\" Type=\"" + base + type + "\" Target=\"" + target + "\"/>";
}

inline std::vector<formats::opc::ZipEntry> book_entries(const BookLayout& layout) {
    std::string types =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Types "
        "xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
        "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
        "<Override PartName=\"/xl/workbook.bin\" ContentType=\"" +
        layout.workbook_type + "\"/>";
    std::string book = record(BrtBeginBook) + record(BrtWbProp, u32(layout.date1904 ? 1 : 0) + u32(0) + wide("")) +
                       record(BrtBeginBundleShs);
    std::string book_rels;
    std::vector<formats::opc::ZipEntry> parts;
    for (std::size_t i = 0; i < layout.sheets.size(); ++i) {
        const SheetLayout& s = layout.sheets[i];
        const std::string id = "rId" + std::to_string(i + 1);
        const std::string name = "worksheets/sheet" + std::to_string(i + 1) + ".bin";
        book += record(BrtBundleSh, u32(s.visibility) + u32(static_cast<std::uint32_t>(i + 1)) +
                                     (s.part ? wide(id) : null_string()) + wide(s.name));
        if (!s.part) continue;
        book_rels += rel_xml(id, s.type, name);
        types += "<Override PartName=\"/xl/" + name + "\" ContentType=\"application/vnd.ms-excel.worksheet\"/>";
        parts.push_back({"xl/" + name, *s.part});
        const std::string n = std::to_string(i + 1);
        std::string sheet_rels;
        if (s.comments) {
            sheet_rels += rel_xml("rIdC", "comments", "../comments" + n + ".bin");
            types += "<Override PartName=\"/xl/comments" + n + ".bin\" ContentType=\"application/vnd.ms-excel.comments\"/>";
            parts.push_back({"xl/comments" + n + ".bin", *s.comments});
        }
        if (s.vml) {
            sheet_rels += rel_xml("rIdV", "vmlDrawing", "../drawings/vmlDrawing" + n + ".vml");
            parts.push_back({"xl/drawings/vmlDrawing" + n + ".vml", *s.vml});
        }
        if (!sheet_rels.empty()) parts.push_back({"xl/worksheets/_rels/sheet" + n + ".bin.rels", rels_xml(sheet_rels)});
    }
    book += record(BrtEndBundleShs) + layout.book_records + record(BrtEndBook);
    if (layout.shared_strings) {
        book_rels += rel_xml("rIdS", "sharedStrings", "sharedStrings.bin");
        types += "<Override PartName=\"/xl/sharedStrings.bin\" ContentType=\"application/vnd.ms-excel.sharedStrings\"/>";
        parts.push_back({"xl/sharedStrings.bin", shared_strings_part(*layout.shared_strings)});
    }
    std::vector<formats::opc::ZipEntry> entries = {
        {"[Content_Types].xml", types + "</Types>"},
        {"_rels/.rels", rels_xml(rel_xml("rId1", "officeDocument", "xl/workbook.bin") + layout.extra_root_relationships)},
        {"xl/workbook.bin", book},
        {"xl/_rels/workbook.bin.rels", rels_xml(book_rels)},
    };
    entries.insert(entries.end(), parts.begin(), parts.end());
    return entries;
}

inline std::string book_bytes(const BookLayout& layout) { return *formats::opc::write_zip(book_entries(layout)); }

}  // namespace kg::sheet::xlsb_writer
