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
    BrtFont = 43, BrtFmt = 44, BrtFill = 45, BrtBorder = 46, BrtXF = 47, BrtStyle = 48, BrtColInfo = 60,
    BrtBeginStyleSheet = 278, BrtEndStyleSheet = 279, BrtIndexedColor = 475, BrtWsFmtInfo = 485, BrtBeginFills = 603,
    BrtEndFills = 604, BrtBeginFonts = 611, BrtEndFonts = 612, BrtBeginBorders = 613, BrtEndBorders = 614,
    BrtBeginFmts = 615, BrtEndFmts = 616, BrtBeginCellXFs = 617, BrtEndCellXFs = 618, BrtBeginStyles = 619,
    BrtEndStyles = 620, BrtBeginCellStyleXFs = 626, BrtEndCellStyleXFs = 627, BrtWsProp = 147,
    BrtBeginRwBrk = 392, BrtEndRwBrk = 393, BrtBeginColBrk = 394, BrtEndColBrk = 395, BrtBrk = 396, BrtMargins = 476,
    BrtPageSetup = 477, BrtPrintOptions = 478, BrtBeginHeaderFooter = 479, BrtEndHeaderFooter = 480, BrtName = 39,
};

// A row header: the row, its style, height in twips and three flag bytes
// (the second: outline level in bits 0-2, collapsed 0x08, hidden 0x10, height
// set by hand 0x20, the style applying 0x40), no spans.
inline std::string row(std::uint32_t r, std::uint32_t style = 0, std::uint16_t twips = 300, std::uint8_t flags = 0) {
    return record(BrtRowHdr, u32(r) + u32(style) + u16(twips) + u8(0) + u8(flags) + u8(0) + u32(0));
}
// A cell record: column, style, then the value bytes.
inline std::string cell(std::uint16_t type, std::uint32_t col, const std::string& value = {}, std::uint32_t style = 0) {
    return record(type, u32(col) + u32(style) + value);
}
// Columns first..last: width in 1/256 of a character, style, flags (hidden
// 0x1, outline level in bits 8-10, collapsed 0x1000).
inline std::string columns(std::uint32_t first, std::uint32_t last, std::uint32_t width, std::uint32_t style = 0,
                           std::uint16_t flags = 0) {
    return record(BrtColInfo, u32(first) + u32(last) + u32(width) + u32(style) + u16(flags));
}
// The sheet's default sizes: column width in 1/256 of a character
// (0xFFFFFFFF: none), base width, row height in twips.
inline std::string sheet_sizes(std::uint32_t width, std::uint16_t base, std::uint16_t twips) {
    return record(BrtWsFmtInfo, u32(width) + u16(base) + u16(twips) + u16(0) + u8(0) + u8(0));
}

// Colours: kind above the valid-rgb bit, index, tint in 1/32767, red,
// green, blue, alpha.
inline std::string auto_color() { return u8(0) + u8(0) + u16(0) + u32(0); }
inline std::string indexed_color(std::uint8_t index) { return u8(1 << 1) + u8(index) + u16(0) + u32(0); }
inline std::string rgb_color(std::uint32_t rgb) {
    return u8(2 << 1 | 1) + u8(0) + u16(0) + u8(rgb >> 16 & 0xFF) + u8(rgb >> 8 & 0xFF) + u8(rgb & 0xFF) + u8(0xFF);
}
inline std::string theme_color(std::uint8_t index, std::int16_t tint = 0) {
    return u8(3 << 1) + u8(index) + u16(static_cast<std::uint16_t>(tint)) + u32(0);
}

// A font: height in twips, flags (italic 0x02, strike 0x08), weight,
// vertical position (1 super, 2 sub), underline (1 single, 2 double, 0x21
// and 0x22 accounting), family, character set, a spare byte, colour,
// scheme, name.
struct FontRecord {
    std::uint16_t twips = 220;
    std::uint16_t flags = 0;
    std::uint16_t weight = 400;
    std::uint16_t position = 0;
    std::uint8_t underline = 0;
    std::string color = auto_color();
    std::string name = "Calibri";
};
inline std::string font(const FontRecord& f) {
    return record(BrtFont, u16(f.twips) + u16(f.flags) + u16(f.weight) + u16(f.position) + u8(f.underline) + u8(2) +
                               u8(0) + u8(0) + f.color + u8(0) + wide(f.name));
}
// A pattern fill (0 none, 1 solid, 9 dark grid, ... 0x28 gradient), its two
// colours, then the gradient's fields with `stops` (colour, position) pairs.
inline std::string fill(std::uint32_t pattern, const std::string& fg = auto_color(), const std::string& bg = auto_color(),
                        const std::vector<std::string>& stops = {}) {
    std::string out = u32(pattern) + fg + bg + u32(0);
    for (int i = 0; i < 5; ++i) out += f64(0);
    out += u32(static_cast<std::uint32_t>(stops.size()));
    for (std::size_t i = 0; i < stops.size(); ++i) out += stops[i] + f64(static_cast<double>(i));
    return record(BrtFill, out);
}
// One side of a border: line style (1 thin, 2 medium, 3 dashed, 5 thick,
// 6 double, 7 hair ...) and colour.
inline std::string border_line(std::uint8_t style = 0, const std::string& color = auto_color()) {
    return u8(style) + u8(0) + color;
}
// Diagonal flags (down 1, up 2), then top, bottom, left, right, diagonal.
inline std::string border(std::uint8_t diagonals = 0, const std::string& top = border_line(),
                          const std::string& bottom = border_line(), const std::string& left = border_line(),
                          const std::string& right = border_line(), const std::string& diagonal = border_line()) {
    return record(BrtBorder, u8(diagonals) + top + bottom + left + right + diagonal);
}
// A format: its style format (0xFFFF for a style format itself), number
// format, font, fill, border, rotation, indent, alignment and protection bits
// (horizontal 0-2, vertical 3-5, wrap 0x40, shrink 0x100, locked 0x1000,
// hidden 0x2000), then which attributes it sets.
struct XfRecord {
    std::uint16_t base = 0;
    std::uint16_t number_format = 0, font = 0, fill = 0, border = 0;
    std::uint8_t rotation = 0, indent = 0;
    std::uint16_t bits = 2 << 3 | 0x1000;  // bottom, locked
};
inline std::string xf(const XfRecord& x) {
    return record(BrtXF, u16(x.base) + u16(x.number_format) + u16(x.font) + u16(x.fill) + u16(x.border) +
                             u8(x.rotation) + u8(x.indent) + u16(x.bits) + u16(0));
}
inline std::string number_format(std::uint16_t id, const std::string& code) { return record(BrtFmt, u16(id) + wide(code)); }
// A named style: the style format it names, flags, built-in number, level, name.
inline std::string named_style(std::uint32_t format, const std::string& name) {
    return record(BrtStyle, u32(format) + u16(0) + u8(0) + u8(0xFF) + wide(name));
}
// A built-in style (flag bit 0) under the book's name for it, with its
// number and outline level (0xFF for none).
inline std::string builtin_style(std::uint32_t format, const std::string& name, std::uint8_t builtin,
                                 std::uint8_t level = 0xFF) {
    return record(BrtStyle, u32(format) + u16(1) + u8(builtin) + u8(level) + wide(name));
}
// A styles part from its lists, each wrapped in its begin and end records.
struct StylesRecords {
    std::string formats, fonts, fills, borders, style_xfs, cell_xfs, styles, palette;
};
inline std::string styles_part(const StylesRecords& s) {
    const auto list = [](std::uint16_t begin, const std::string& body) {
        return record(begin, u32(0)) + body + record(static_cast<std::uint16_t>(begin + 1));
    };
    return record(BrtBeginStyleSheet) + list(BrtBeginFmts, s.formats) + list(BrtBeginFonts, s.fonts) +
           list(BrtBeginFills, s.fills) + list(BrtBeginBorders, s.borders) + list(BrtBeginCellStyleXFs, s.style_xfs) +
           list(BrtBeginCellXFs, s.cell_xfs) + list(BrtBeginStyles, s.styles) + s.palette + record(BrtEndStyleSheet);
}
// The bytes after a formula cell's value: flags, a 3-byte token list, no extra data.
inline std::string formula_tail() { return u16(0) + u32(3) + std::string("\x1E\x01\x00", 3) + u32(0); }
inline std::string merge(std::uint32_t r1, std::uint32_t r2, std::uint32_t c1, std::uint32_t c2) {
    return record(BrtMergeCell, u32(r1) + u32(r2) + u32(c1) + u32(c2));
}
// The sheet's properties: three bytes of flags (fit to pages 0x100), a tab
// colour, the cell scrolling keeps in sync and the code name.
inline std::string sheet_properties(std::uint32_t flags) {
    return record(BrtWsProp, u16(flags & 0xFFFF) + u8(flags >> 16 & 0xFF) + auto_color() + u32(0) + u32(0) + wide(""));
}
// Margins in inches: left, right, top, bottom, header, footer.
inline std::string margins(double left, double right, double top, double bottom, double header, double footer) {
    return record(BrtMargins, f64(left) + f64(right) + f64(top) + f64(bottom) + f64(header) + f64(footer));
}
// Print options: centred across 0x1, down 0x2, headings 0x4, gridlines 0x8.
inline std::string print_options(std::uint16_t flags) { return record(BrtPrintOptions, u16(flags)); }
// Paper code, scale, resolutions, copies, first page number, pages to fit
// to, flags (across then down 0x1, landscape 0x2, first page number used
// 0x80), no printer settings.
struct PageSetupRecord {
    std::uint32_t paper = 1, scale = 100, first_page = 1, fit_wide = 1, fit_tall = 1;
    std::uint16_t flags = 0;
};
inline std::string page_setup(const PageSetupRecord& p) {
    return record(BrtPageSetup, u32(p.paper) + u32(p.scale) + u32(600) + u32(600) + u32(1) + u32(p.first_page) +
                                    u32(p.fit_wide) + u32(p.fit_tall) + u16(p.flags) + null_string());
}
// Headers and footers: flags (odd and even differ 0x1, first differs 0x2,
// scaled with the sheet 0x4, aligned with the margins 0x8), then the odd,
// even and first pages' header and footer (none where not given).
inline std::string header_footer(std::uint16_t flags, const std::vector<std::optional<std::string>>& texts) {
    std::string out = u16(flags);
    for (std::size_t i = 0; i < 6; ++i) out += i < texts.size() && texts[i] ? wide(*texts[i]) : null_string();
    return record(BrtBeginHeaderFooter, out) + record(BrtEndHeaderFooter);
}
// Manual page breaks before the rows (or columns) given.
inline std::string page_breaks(bool rows, const std::vector<std::uint32_t>& ids) {
    const std::uint16_t begin = rows ? BrtBeginRwBrk : BrtBeginColBrk;
    std::string out = record(begin, u32(static_cast<std::uint32_t>(ids.size())) + u32(static_cast<std::uint32_t>(ids.size())));
    for (std::uint32_t id : ids) out += record(BrtBrk, u32(id) + u32(0) + u32(rows ? 16383 : 1048575) + u32(1) + u32(0));
    return out + record(static_cast<std::uint16_t>(begin + 1));
}

// Formula tokens: an area of a sheet (its reference in the book's sheet
// table 0), the union of the two before it, and a sub-expression's header
// for the tokens that follow.
inline std::string area3d_token(std::uint32_t r1, std::uint32_t r2, std::uint16_t c1, std::uint16_t c2) {
    return u8(0x3B) + u16(0) + u32(r1) + u32(r2) + u16(c1) + u16(c2);
}
inline std::string union_token() { return u8(0x10); }
inline std::string mem_func_token(const std::string& tokens) {
    return u8(0x29) + u16(static_cast<std::uint16_t>(tokens.size())) + tokens;
}
// A defined name of a sheet (its place in the sheet list; 0xFFFFFFFF the
// book): flags (built in 0x20 unless told), no shortcut key, the name, its
// formula's tokens without extra data, no comment.
inline std::string defined_name(std::uint32_t sheet, const std::string& name, const std::string& tokens,
                                std::uint32_t flags = 0x20) {
    return record(BrtName, u32(flags) + u8(0) + u32(sheet) + wide(name) + u32(static_cast<std::uint32_t>(tokens.size())) +
                               tokens + u32(0) + null_string());
}

// A worksheet part around the cell-table records and the records after it.
inline std::string sheet_part(const std::string& data, const std::string& after = {}) {
    return record(BrtBeginSheet) + record(BrtBeginSheetData) + data + record(BrtEndSheetData) + after + record(BrtEndSheet);
}
// A rich string: flags, the text, then its runs (each one's first character
// in UTF-16 units and its font) where it has them.
using TextRuns = std::vector<std::pair<std::uint16_t, std::uint16_t>>;
inline std::string rich(const std::string& text, const TextRuns& runs = {}) {
    if (runs.empty()) return u8(0) + wide(text);
    std::string out = u8(1) + wide(text) + u32(static_cast<std::uint32_t>(runs.size()));
    for (const auto& [first, font] : runs) out += u16(first) + u16(font);
    return out;
}
inline std::string shared_strings_part(const std::vector<std::string>& texts,
                                       const std::vector<TextRuns>& runs = {}) {
    std::string out = record(BrtBeginSst, u32(static_cast<std::uint32_t>(texts.size())) +
                                           u32(static_cast<std::uint32_t>(texts.size())));
    for (std::size_t i = 0; i < texts.size(); ++i) out += record(BrtSstItem, rich(texts[i], i < runs.size() ? runs[i] : TextRuns{}));
    return out + record(BrtEndSst);
}

// One note of a comments part: its author's index, its cell range and text.
struct NoteRecord {
    std::uint32_t author = 0;
    std::uint32_t first_row = 0, last_row = 0, first_col = 0, last_col = 0;
    std::string text;
    TextRuns runs = {};  // its formatting runs
};
// A comments part: the authors, then each note (a guid of zeros, its text a
// rich string, with runs where it has them).
inline std::string comments_part(const std::vector<std::string>& authors, const std::vector<NoteRecord>& notes) {
    std::string out = record(BrtBeginComments) + record(BrtBeginCommentAuthors);
    for (const std::string& a : authors) out += record(BrtCommentAuthor, wide(a));
    out += record(BrtEndCommentAuthors) + record(BrtBeginCommentList);
    for (const NoteRecord& n : notes)
        out += record(BrtBeginComment, u32(n.author) + u32(n.first_row) + u32(n.last_row) + u32(n.first_col) +
                                           u32(n.last_col) + std::string(16, '\0')) +
               record(BrtCommentText, rich(n.text, n.runs)) + record(BrtEndComment);
    return out + record(BrtEndCommentList) + record(BrtEndComments);
}

struct SheetLayout {
    std::string name;
    std::uint32_t visibility = 0;
    std::optional<std::string> part;  // none: no relationship id
    std::string type = "worksheet";
    std::optional<std::string> comments = std::nullopt;  // the sheet's comments part
    std::optional<std::string> vml = std::nullopt;       // its legacy drawing
    std::optional<std::string> threaded = std::nullopt;  // its threaded comments part's XML
};

struct BookLayout {
    std::vector<SheetLayout> sheets;
    bool date1904 = false;
    std::optional<std::vector<std::string>> shared_strings;
    std::vector<TextRuns> shared_string_runs = {};
    std::string workbook_type = "application/vnd.ms-excel.main";
    std::string extra_root_relationships;  // more Relationship elements in "_rels/.rels"
    std::string book_records;              // more records before the workbook's end
    std::optional<std::string> styles = std::nullopt;  // the styles part
    std::optional<std::string> theme = std::nullopt;   // the theme part's XML
    std::optional<std::string> persons = std::nullopt; // the people of threaded comments, XML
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
        if (s.threaded) {
            sheet_rels += rel_xml("rIdT", "threadedComment", "../threadedComments/threadedComment" + n + ".xml",
                                  "http://schemas.microsoft.com/office/2017/10/relationships/");
            types += "<Override PartName=\"/xl/threadedComments/threadedComment" + n +
                     ".xml\" ContentType=\"application/vnd.ms-excel.threadedcomments+xml\"/>";
            parts.push_back({"xl/threadedComments/threadedComment" + n + ".xml", *s.threaded});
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
        parts.push_back({"xl/sharedStrings.bin", shared_strings_part(*layout.shared_strings, layout.shared_string_runs)});
    }
    if (layout.styles) {
        book_rels += rel_xml("rIdY", "styles", "styles.bin");
        types += "<Override PartName=\"/xl/styles.bin\" ContentType=\"application/vnd.ms-excel.styles\"/>";
        parts.push_back({"xl/styles.bin", *layout.styles});
    }
    if (layout.persons) {
        book_rels += rel_xml("rIdP", "person", "persons/person.xml", "http://schemas.microsoft.com/office/2017/10/relationships/");
        types += "<Override PartName=\"/xl/persons/person.xml\" ContentType=\"application/vnd.ms-excel.person+xml\"/>";
        parts.push_back({"xl/persons/person.xml", *layout.persons});
    }
    if (layout.theme) {
        book_rels += rel_xml("rIdT", "theme", "theme/theme1.xml");
        types += "<Override PartName=\"/xl/theme/theme1.xml\" "
                 "ContentType=\"application/vnd.openxmlformats-officedocument.theme+xml\"/>";
        parts.push_back({"xl/theme/theme1.xml", *layout.theme});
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
