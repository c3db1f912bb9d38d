// The binary workbook's parts read in order: the workbook part's sheet list,
// the theme and styles, the shared strings, then each worksheet's sizes,
// cells, merged ranges and notes.
#include "components/engine/io/xlsb/xlsb_import.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>

#include "base/stop_request.h"
#include "base/utf8.h"
#include "components/engine/io/xlsb/xlsb_page_setup.h"
#include "components/engine/io/xlsb/xlsb_records.h"
#include "components/engine/io/xlsb/xlsb_styles.h"
#include "components/engine/io/xlsx/kept_parts.h"
#include "components/engine/io/xlsx/notes_parts.h"
#include "components/engine/io/xlsx/theme_part.h"
#include "components/engine/io/xlsx/worksheet_element_readers.h"
#include "components/engine/io/xlsx/worksheet_part.h"
#include "components/model/workbook/sheet_access.h"
#include "formats/xlsx/package.h"
#include "formats/xlsx/xlsb_metadata.h"
#include "formats/xlsx/xml_text.h"

namespace kg::sheet::io {
namespace {

namespace x = formats::xlsx;
using xlsb::xlsb_error;
using xlsb::xlsb_too_large;
using xlsb::XlsbFields;
using xlsb::XlsbRecord;
using xlsb::XlsbRecordReader;
using xlsb::XlsbResult;
using xlsb::XlsbStatus;

// The bound on one part's size, 512 MiB, handed to the package reader for each binary part.
constexpr std::size_t kMaxBinaryPart = 0x20000000;
constexpr std::size_t kMaxSheets = 1024;
// Counts what is stored over the whole workbook: non-empty cells, notes kept for a cell, and
// threaded comments.
constexpr std::uint64_t kMaxCells = 1'000'000;
// 64 MiB for the whole import, shared by the shared strings, inline cell texts, run markup, notes
// and their authors.
constexpr std::uint64_t kMaxTextBytes = 0x4000000;
constexpr std::size_t kMaxMerges = 100'000;
// Bounds the count the file declares, which is used to reserve memory before a single string has
// been read.
constexpr std::uint32_t kMaxSharedStrings = 1'000'000;
// The length limit for inline and formula texts, and for comment author names as well.
constexpr std::uint32_t kCellTextMax = 32767;

constexpr std::string_view kXlsbDataOnlyNote =
    "XLSB data-only import: formulas become their saved results and will not recalculate. Charts, images, macros "
    "and other features are not imported. Save a new .xlsx file; XLSB saving is not supported.";

constexpr std::string_view kPrintNameOfNoSheet = "a print area or print titles name of no sheet was skipped";

// Record types.
enum : std::uint16_t {
    // The numbers are those stored in the file. Two range tests rely on their order:
    // is_cell_record takes 1 to 11 as cells, and read_xlsb_cells takes 8 to 11 as formula results
    // with extra fields behind the value.
    kRowHdr = 0, kCellBlank = 1, kCellRk = 2, kCellError = 3, kCellBool = 4, kCellReal = 5, kCellSt = 6,
    kCellIsst = 7, kFmlaString = 8, kFmlaNum = 9, kFmlaBool = 10, kFmlaError = 11, kSstItem = 19,
    kName = 39, kColInfo = 60, kCellRString = 62, kBeginSheet = 129, kEndSheet = 130, kBeginBook = 131, kEndBook = 132,
    kBeginBundleShs = 143, kEndBundleShs = 144, kBeginSheetData = 145, kEndSheetData = 146, kWbProp = 153,
    kBundleSh = 156, kBeginSst = 159, kEndSst = 160, kMergeCell = 176, kBeginComments = 628, kEndComments = 629,
    kBeginCommentAuthors = 630, kEndCommentAuthors = 631, kCommentAuthor = 632, kBeginCommentList = 633,
    kEndCommentList = 634, kBeginComment = 635, kEndComment = 636, kCommentText = 637, kWsFmtInfo = 485,
};

// One entry of the sheet list, in file order. Print names refer to a sheet by its position in this
// list, so entries that are later skipped still hold their place.
struct XlsbSheetEntry {
    std::string name;
    // Empty when the file stores a null id, which the import accepts only together with visibility
    // 2.
    std::optional<std::string> relationship_id;
    // Checked to be 0, 1 or 2 when read, since it is later cast straight to SheetVisibility.
    std::uint32_t visibility = 0;
};

// The running totals of one import. A single instance is passed through the shared strings, all
// sheets and all notes, so the limits hold for the file and not for each part. Callers raise and
// test `cells` themselves.
struct ImportBudget {
    std::uint64_t cells = 0;
    std::uint64_t text_bytes = 0;
    // Adds first and compares afterwards, so a total of exactly 64 MiB passes and one byte more
    // fails. The error is of the too-large kind, which the note reader does not turn into a
    // warning.
    XlsbStatus charge_text(std::size_t bytes) {
        text_bytes += bytes;
        if (text_bytes > kMaxTextBytes) return xlsb_too_large("XLSB decoded text exceeds 64 MiB");
        return {};
    }
};

// Tells two failures apart: an error from the package is handed on, while a part that is simply
// absent comes back as an empty optional and becomes an error here. The result is a view and owns
// no bytes.
XlsbResult<std::string_view> read_binary_part(const x::ZipPackage& package, const std::string& name) {
    auto bytes = package.read_part(name, kMaxBinaryPart);
    if (!bytes) return bytes.error();
    if (!*bytes) return xlsb_error("missing part " + name);
    return **bytes;
}

// The first record must be the part's begin record with nothing in it.
XlsbStatus expect_begin(XlsbRecordReader& reader, std::uint16_t type) {
    // This consumes the begin record, so the caller's loop starts at the record after it.
    auto first = reader.next();
    if (!first) return first.error();
    if (!*first || (*first)->type != type || !(*first)->payload.empty()) return xlsb_error("missing part begin record");
    return {};
}

// The end record is empty and the last one.
XlsbStatus expect_end(XlsbRecordReader& reader, const XlsbRecord& end) {
    if (!end.payload.empty()) return xlsb_error("unexpected bytes after record payload");
    // Asking for one more record is how the end is proved: an empty optional means the stream is
    // used up.
    auto after = reader.next();
    if (!after) return after.error();
    if (*after) return xlsb_error("records after part end");
    return {};
}

XlsbStatus empty_payload(const XlsbRecord& record) {
    if (!record.payload.empty()) return xlsb_error("unexpected bytes after record payload");
    return {};
}

// The sheet list, the 1904 flag and the print names (one of each kind a
// sheet, the last one read).
XlsbResult<std::vector<XlsbSheetEntry>> read_xlsb_workbook_part(std::string_view part, Workbook& workbook,
                                                                std::vector<xlsb::XlsbPrintName>& print_names,
                                                                x::ImportWarnings& warnings) {
    XlsbRecordReader reader(part, warnings);
    if (auto begun = expect_begin(reader, kBeginBook); !begun) return begun.error();
    // Kept in record order, because the position in this list is the sheet number the print names
    // use.
    std::vector<XlsbSheetEntry> entries;
    // Together the flags give three states: before, inside and after the list. A second begin
    // record fails in the last two, an end record is accepted only inside, and the book's end
    // needs the last. A list with no sheets passes here and fails in import_xlsb_workbook, which
    // wants at least one worksheet.
    bool list_open = false, list_done = false;
    for (;;) {
        auto next = reader.next();
        if (!next) return next.error();
        // The stream has to stop at the end record, so running out of records earlier means a
        // truncated part.
        if (!*next) return xlsb_error("missing workbook end record");
        const XlsbRecord& record = **next;
        switch (record.type) {
        case kWbProp: {
            XlsbFields f(record.payload);
            auto flags = f.u32();
            if (!flags) return flags.error();
            // The theme number and the code name are not used. They are read to move past them and
            // to have the record's layout checked to its end.
            if (auto theme = f.u32(); !theme) return theme.error();
            if (auto code_name = f.wide_string(31); !code_name) return code_name.error();
            if (auto done = f.finish(); !done) return done.error();
            // Only bit 0 matters here: flags of 0x20 keep the 1900 system, 0x21 selects the 1904
            // one.
            workbook.date_system = (*flags & 1) != 0 ? DateSystem::D1904 : DateSystem::D1900;
            break;
        }
        case kBeginBundleShs:
            if (auto e = empty_payload(record); !e) return e.error();
            if (list_open || list_done) return xlsb_error("duplicate worksheet list");
            list_open = true;
            break;
        case kEndBundleShs:
            if (auto e = empty_payload(record); !e) return e.error();
            if (!list_open) return xlsb_error("unexpected worksheet list end");
            list_open = false;
            list_done = true;
            break;
        case kBundleSh: {
            if (!list_open) return xlsb_error("worksheet outside the worksheet list");
            XlsbFields f(record.payload);
            XlsbSheetEntry entry;
            auto visibility = f.u32();
            if (!visibility) return visibility.error();
            if (*visibility > 2) return xlsb_error("invalid sheet visibility");
            // The tab number is checked for its range and then dropped, as sheets are found
            // through their relationship id.
            auto tab = f.u32();
            if (!tab) return tab.error();
            if (*tab < 1 || *tab > 65535) return xlsb_error("invalid worksheet ID");
            auto rel = f.nullable_string(255);
            if (!rel) return rel.error();
            auto name = f.wide_string(31);
            if (!name) return name.error();
            if (auto done = f.finish(); !done) return done.error();
            // Tested before the entry is added, so 1024 sheets pass and the next one fails.
            if (entries.size() >= kMaxSheets) return xlsb_too_large("XLSB exceeds 1024 sheets");
            entry.visibility = *visibility;
            entry.relationship_id = std::move(*rel);
            entry.name = std::move(*name);
            entries.push_back(std::move(entry));
            break;
        }
        case kName: {
            auto name = xlsb::read_xlsb_print_name(record.payload, warnings);
            // A name record that yields no print name is passed over and the read goes on.
            if (!name) break;
            // Only a coarse bound, as the sheet list may still be incomplete at this point.
            // Whether the number belongs to an imported sheet is decided once the sheets exist.
            if (name->sheet >= kMaxSheets) {
                x::push_import_warning(warnings, kPrintNameOfNoSheet);
                break;
            }
            // Removing the earlier name before adding the new one makes the last one win and keeps
            // the vector at no more than two entries a sheet. With a print area for sheet 0 read
            // twice, only the second stays, while the titles of sheet 0 are untouched.
            std::erase_if(print_names, [&](const xlsb::XlsbPrintName& n) {
                return n.sheet == name->sheet && n.titles == name->titles;
            });
            print_names.push_back(std::move(*name));
            break;
        }
        case kEndBook:
            // An open list also fails here, because list_done is set only by the list's end
            // record.
            if (!list_done) return xlsb_error("incomplete worksheet list");
            if (auto ended = expect_end(reader, record); !ended) return ended.error();
            return entries;
        // Other record types are passed over, so a workbook part may hold features this reader
        // does not know.
        default: break;
        }
    }
}

// A text formatted in parts as the run markup a spreadsheet package holds
// (what a save writes back while the note or cell still holds the text):
// the text before the first run plain, each run in the font it names (the
// default font past the list). None without runs or fonts, or when the runs
// are out of order or start past the text.
std::string text_runs_markup(const xlsb::XlsbRichText& rich, const std::vector<Font>& fonts) {
    // The fonts are empty when the styles part was missing or skipped; the text is then kept
    // plain.
    if (rich.runs.empty() || fonts.empty()) return {};
    const std::string& text = rich.text;
    std::vector<std::size_t> starts;  // each run's first byte
    std::size_t unit = 0, pos = 0;
    // Run starts count UTF-16 units while the text is UTF-8, so both positions are walked
    // together. Take an 'a', a character of four UTF-8 bytes and a 'b': a run at unit 3 is reached
    // after 1 + 2 units, which is byte 1 + 4 = 5. The walk goes on from the previous run, so the
    // text is passed once.
    for (const xlsb::XlsbTextRun& run : rich.runs) {
        while (unit < run.first && pos < text.size()) unit += next_scalar(text, pos) >= 0x10000 ? 2 : 1;
        // The counts differ in three cases: a run starting before the previous one, one past the
        // text, and one inside a surrogate pair. In the text above a run at unit 2 steps from 1 to
        // 3 and misses. A start exactly at the text's end is accepted.
        if (unit != run.first) return {};
        starts.push_back(pos);
    }
    std::string out;
    if (starts.front() > 0) out += "<r>" + x::write_text_element(text.substr(0, starts.front())) + "</r>";
    for (std::size_t i = 0; i < starts.size(); ++i) {
        const std::size_t end = i + 1 < starts.size() ? starts[i + 1] : text.size();
        // A run is empty when the next one starts at the same place or when it starts at the end
        // of the text. Leaving it out means that of two runs at one place the later gives the
        // font.
        if (end <= starts[i]) continue;
        const std::uint16_t font = rich.runs[i].font;
        out += "<r>" + write_run_properties(font < fonts.size() ? fonts[font] : default_font()) +
               x::write_text_element(text.substr(starts[i], end - starts[i])) + "</r>";
    }
    return out;
}

// The shared strings, each with its runs' markup (empty for a plain one).
struct SharedStrings {
    std::vector<std::string> texts;
    // Stays empty until a formatted string is met and then has the full declared length, so an
    // index has to be tested against this vector's own size and not against that of `texts`.
    std::vector<std::string> runs;
};

// The cell texts formatted in parts, by their text, and how many cells
// hold them.
struct FormattedCells {
    FormattedTexts texts;
    // Counts cells and not distinct texts. keep_formatted_cells compares it with the number of
    // cells that hold one of these texts.
    std::uint64_t cells = 0;
    bool differ = false;  // one text formatted two ways
    void keep(const std::string& text, std::string runs) {
        // Plain cells are not counted, and that is what lets a plain cell with the same text be
        // noticed later.
        if (runs.empty()) return;
        ++cells;
        // A false result is taken to mean that the text was already kept with other runs.
        if (!keep_formatted_runs(text, std::move(runs), texts)) differ = true;
    }
};

XlsbResult<SharedStrings> read_xlsb_shared_strings(std::string_view part, const std::vector<Font>& fonts,
                                                   ImportBudget& budget, x::ImportWarnings& warnings) {
    XlsbRecordReader reader(part, warnings);
    // expect_begin does not fit here, since this begin record carries the two counts.
    auto first = reader.next();
    if (!first) return first.error();
    if (!*first || (*first)->type != kBeginSst) return xlsb_error("missing shared-string begin record");
    XlsbFields head((*first)->payload);
    auto total = head.u32();
    if (!total) return total.error();
    auto unique = head.u32();
    if (!unique) return unique.error();
    if (auto done = head.finish(); !done) return done.error();
    // The total is used only for this check. The unique count has to be bounded before the reserve
    // below, as it comes from the file and would otherwise choose the size of the allocation.
    if (*total < *unique || *unique > kMaxSharedStrings) return xlsb_too_large("invalid or oversized shared-string count");
    SharedStrings strings;
    strings.texts.reserve(*unique);
    for (;;) {
        auto next = reader.next();
        if (!next) return next.error();
        if (!*next) return xlsb_error("missing shared-string end record");
        const XlsbRecord& record = **next;
        if (record.type == kSstItem) {
            // Stops before the list outgrows the declared count, which also keeps the index into
            // `runs` below within its size.
            if (strings.texts.size() >= *unique) return xlsb_error("too many shared-string items");
            XlsbFields f(record.payload);
            auto rich = f.rich_text();
            if (!rich) return rich.error();
            std::string runs = text_runs_markup(*rich, fonts);
            // The markup is charged with the text, because many short runs can make it far longer
            // than the text itself.
            if (auto charged = budget.charge_text(rich->text.size() + runs.size()); !charged) return charged.error();
            if (!runs.empty()) {
                // The first formatted string gives the vector its full length, and later calls
                // change nothing. With three strings of which the second is formatted, the result
                // is an empty entry, the markup and another empty entry.
                strings.runs.resize(*unique);
                strings.runs[strings.texts.size()] = std::move(runs);
            }
            // Has to follow the lines above, which use the size of `texts` as the index of the
            // current string.
            strings.texts.push_back(std::move(rich->text));
        } else if (record.type == kEndSst) {
            if (auto ended = expect_end(reader, record); !ended) return ended.error();
            // More strings than declared were refused earlier, so this finds a table that is too
            // short.
            if (strings.texts.size() != *unique) return xlsb_error("shared-string count does not match records");
            return strings;
        } else {
            // Stricter than the other parts: a record of another type inside the table is an error
            // and not passed over.
            return xlsb_error("unexpected shared-string record");
        }
    }
}

// Unpacks a number stored in 32 bits. Bit 1 tells whether the upper 30 bits are an integer or the
// top of a double, and bit 0 asks for a division by 100. For example 49383 is 12345 * 4 + 3: both
// bits are set, the shift gives 12345 and the result is 123.45.
XlsbResult<Value> rk_value(std::uint32_t rk) {
    double v = 0;
    if ((rk & 2) != 0) {
        // The cast to a signed type comes before the shift so that the sign is kept: 0xFFFFFFFE
        // gives -1 and not a large positive number.
        v = static_cast<double>(static_cast<std::int32_t>(rk) >> 2);
    } else {
        // The two flag bits are cleared and the rest becomes the high half of a double whose low
        // half is zero. So 0x3FF00000 gives 1.0, and 0x3FF00001 gives 0.01 after the division.
        const std::uint64_t bits = std::uint64_t{rk & 0xFFFFFFFCu} << 32;
        std::memcpy(&v, &bits, sizeof v);
    }
    if ((rk & 1) != 0) v /= 100;
    // The double form can hold an exponent of all ones, as 0x7FF00000 does, which is infinity;
    // such a number ends the import.
    if (!std::isfinite(v)) return xlsb_error("nonfinite RK number");
    return Value::number(v);
}

// Translates the stored code one by one. A code not listed fails the import, so no cell gets an
// error value the file did not name.
XlsbResult<Value> error_value(std::uint8_t code) {
    switch (code) {
    case 0x00: return Value::error(CellError::Null);
    case 0x07: return Value::error(CellError::Div0);
    case 0x0F: return Value::error(CellError::Value);
    case 0x17: return Value::error(CellError::Ref);
    case 0x1D: return Value::error(CellError::Name);
    case 0x24: return Value::error(CellError::Num);
    case 0x2A: return Value::error(CellError::NA);
    case 0x2B: return Value::error(CellError::GettingData);
    default: return xlsb_error("unknown cell error code");
    }
}

// The value of a cell record after its column and style fields.
// A text formatted in parts gives its runs' markup to `runs`.
XlsbResult<Value> cell_value(std::uint16_t type, XlsbFields& f, const SharedStrings& shared,
                             const std::vector<Font>& fonts, ImportBudget& budget, std::string& runs) {
    // Formula results share the branches of plain cells, as the saved result is stored in the same
    // form. For them the formula's own fields are still unread in `f` on return, and
    // read_xlsb_cells passes over those before it checks the record's end.
    switch (type) {
    case kCellBlank: return Value();
    case kCellRk: {
        auto rk = f.u32();
        if (!rk) return rk.error();
        return rk_value(*rk);
    }
    case kCellError:
    case kFmlaError: {
        auto code = f.u8();
        if (!code) return code.error();
        return error_value(*code);
    }
    case kCellBool:
    case kFmlaBool: {
        auto b = f.u8();
        if (!b) return b.error();
        // Only 0 and 1 are booleans; another byte is an error and is not read as true.
        if (*b > 1) return xlsb_error("invalid boolean value");
        return Value::boolean(*b == 1);
    }
    case kCellReal:
    case kFmlaNum: {
        auto v = f.f64();
        if (!v) return v.error();
        if (!std::isfinite(*v)) return xlsb_error("nonfinite numeric value");
        return Value::number(*v);
    }
    case kCellSt:
    case kFmlaString: {
        auto text = f.wide_string(kCellTextMax);
        if (!text) return text.error();
        if (auto charged = budget.charge_text(text->size()); !charged) return charged.error();
        return Value::text(std::move(*text));
    }
    case kCellIsst: {
        auto index = f.u32();
        if (!index) return index.error();
        // Also catches a workbook without a shared string table, where `texts` is empty and no
        // index fits.
        if (*index >= shared.texts.size()) return xlsb_error("shared-string index is out of bounds");
        // The runs have their own test because that vector is empty when no shared string is
        // formatted. The text was charged to the budget when the table was read and is not charged
        // again for each cell.
        if (*index < shared.runs.size()) runs = shared.runs[*index];
        return Value::text(shared.texts[*index]);
    }
    // Reached only by this type, because the caller lets through just the types is_cell_record
    // names and the others have their cases above. A type added there needs a case here, or its
    // payload would be read as formatted text.
    default: {  // kCellRString
        auto rich = f.rich_text();
        if (!rich) return rich.error();
        runs = text_runs_markup(*rich, fonts);
        if (auto charged = budget.charge_text(rich->text.size() + runs.size()); !charged) return charged.error();
        return Value::text(std::move(rich->text));
    }
    }
}

// The range runs from the blank cell to the formula error, 1 to 11, which leaves out the row
// header at 0. The formatted inline text at 62 stands apart and is added by itself.
bool is_cell_record(std::uint16_t type) { return (type >= kCellBlank && type <= kFmlaError) || type == kCellRString; }

// The style a cell, row or column names by its index into the cell formats;
// an index past them is the default style.
std::uint32_t style_id(const std::vector<std::uint32_t>& style_ids, std::uint32_t index) {
    // When the styles part was skipped the vector is empty, so each index gives style 0 and the
    // sheet comes in unformatted.
    return index < style_ids.size() ? style_ids[index] : 0;
}

// The sheet's default sizes: the default column width in 1/256 of a
// character (0xFFFFFFFF: none, the base width then gives it), the base width
// in characters, the default row height in twips, then flags and outline
// levels, which are not needed.
XlsbStatus read_sheet_format(std::string_view payload, Sheet& sheet, int digit_width) {
    XlsbFields f(payload);
    auto width = f.u32();
    if (!width) return width.error();
    auto base = f.u16();
    if (!base) return base.error();
    auto height = f.u16();
    if (!height) return height.error();
    // Twips are twentieths of a point, so 300 gives 15 points. A height of 0 leaves the default
    // the sheet already has.
    if (*height > 0) sheet.default_row_height = row_points_to_pixels(*height / 20.0);
    // A width of 0 is treated like the marker for no width. A stored 2560 is 10 characters, which
    // the digit width then turns into pixels.
    if (*width != 0xFFFFFFFF && *width > 0)
        sheet.default_col_width = width_chars_to_pixels(*width / 256.0, digit_width);
    else
        sheet.default_col_width = base_width_to_pixels(*base, digit_width);
    // Returns without checking the record's end, since the flags and levels behind the height are
    // left unread.
    return {};
}

// A run of columns: first and last, width in 1/256 of a character, style,
// then flags (hidden 0x1, outline level in bits 8-10, collapsed 0x1000). A
// run outside the sheet or reversed is passed over.
XlsbStatus read_columns(std::string_view payload, Sheet& sheet, const std::vector<std::uint32_t>& style_ids,
                        int digit_width) {
    XlsbFields f(payload);
    std::uint32_t v[4] = {};  // first, last, width, style
    if (auto read = f.u32s(v); !read) return read;
    auto flags = f.u16();
    if (!flags) return flags.error();
    const auto [first, last, width, style] = v;
    // This is a success with nothing placed, so a bad run costs only itself and the sheet's read
    // continues.
    if (first > kLastCol || last < first) return {};
    LineInfo line;
    line.size = width > 0 ? width_chars_to_pixels(width / 256.0, digit_width) : 0.0f;
    line.hidden = (*flags & 0x1) != 0;
    // The shift is done before the mask. Flags of 0x1201 give a hidden, collapsed run at outline
    // level 2.
    line.outline = static_cast<std::uint8_t>(*flags >> 8 & 0x7);
    line.collapsed = (*flags & 0x1000) != 0;
    // The default style is left unset, so that a line naming it counts as having no style of its
    // own.
    if (const std::uint32_t id = style_id(style_ids, style); id != 0) line.style = id;
    place_columns(sheet, first, last, line);
    return {};
}

// A row header's fields after the row number: its style, height in twips and
// three flag bytes (in the second: outline level in bits 0-2, collapsed 0x08,
// hidden 0x10, height set by hand 0x20, the style applying 0x40).
XlsbStatus read_row_line(XlsbFields& f, std::uint32_t row, Sheet& sheet, const std::vector<std::uint32_t>& style_ids) {
    auto style = f.u32();
    if (!style) return style.error();
    auto height = f.u16();
    if (!height) return height.error();
    // All three bytes are read although only the second is used, because the caller reads the span
    // count from the same fields next.
    std::uint8_t flags[3] = {};
    for (std::uint8_t& b : flags) {
        auto read = f.u8();
        if (!read) return read.error();
        b = *read;
    }
    LineInfo line;
    line.outline = flags[1] & 0x7;
    line.collapsed = (flags[1] & 0x08) != 0;
    line.hidden = (flags[1] & 0x10) != 0;
    // Uses the sheet's default height, so the sheet format record has to be read before the rows
    // for its value to count here.
    set_row_height(line, *height / 20.0, (flags[1] & 0x20) != 0, sheet.default_row_height);
    // Without this bit the style number in the header has no effect on the row, whatever it is.
    if ((flags[1] & 0x40) != 0)
        if (const std::uint32_t id = style_id(style_ids, *style); id != 0) line.style = id;
    // A row with nothing of its own gets no entry, which keeps the map to rows that differ from
    // the defaults.
    if (line.style || line.hidden || line.collapsed || line.outline > 0 || line.custom || line.size) sheet.rows[row] = line;
    return {};
}

// A sheet's sizes (column widths in characters of `digit_width` pixels),
// cells, merged ranges and print settings; its cells' texts formatted in parts go to
// `formatted`.
XlsbStatus read_xlsb_cells(std::string_view part, Sheet& sheet, const SharedStrings& shared,
                           const std::vector<Font>& fonts, const std::vector<std::uint32_t>& style_ids,
                           int digit_width, FormattedCells& formatted, ImportBudget& budget,
                           x::ImportWarnings& warnings) {
    XlsbRecordReader reader(part, warnings);
    if (auto begun = expect_begin(reader, kBeginSheet); !begun) return begun;
    // Sees only the records the branches before it do not take, and is finished when the sheet
    // ends.
    xlsb::XlsbPageSetupReader page_setup(sheet, warnings);
    // These work as in the workbook part: one block of cell data, opened once and closed once
    // before the sheet may end.
    bool data_open = false, data_done = false;
    // The last row header and the last cell column in that row. Both have to grow strictly, so a
    // cell cannot be given twice and rows or columns cannot come out of order.
    std::optional<std::uint32_t> row, column;
    for (;;) {
        auto next = reader.next();
        if (!next) return next.error();
        if (!*next) return xlsb_error("missing worksheet end record");
        const XlsbRecord& record = **next;
        if (record.type == kBeginSheetData) {
            if (auto e = empty_payload(record); !e) return e;
            if (data_open || data_done) return xlsb_error("duplicate worksheet data");
            data_open = true;
        } else if (record.type == kEndSheetData) {
            if (auto e = empty_payload(record); !e) return e;
            if (!data_open) return xlsb_error("unexpected worksheet data end");
            data_open = false;
            data_done = true;
        } else if (record.type == kEndSheet) {
            if (!data_done) return xlsb_error("incomplete worksheet data");
            // Done only once the sheet's end record is reached, when all its page records have
            // been seen.
            page_setup.finish();
            return expect_end(reader, record);
        } else if (record.type == kRowHdr) {
            if (!data_open) return xlsb_error("row outside worksheet data");
            XlsbFields f(record.payload);
            auto r = f.u32();
            if (!r) return r.error();
            // The comparison is with the previous header, so after row 4 another row 4 is refused
            // as well as row 3.
            if (*r > kLastRow || (row && *r <= *row)) return xlsb_error("row is out of bounds or unordered");
            if (auto line = read_row_line(f, *r, sheet, style_ids); !line) return line;
            auto spans = f.u32();
            if (!spans) return spans.error();
            // The spans are not needed. Each takes 8 bytes, so at most 128 bytes are skipped to
            // reach the record's end.
            if (*spans > 16) return xlsb_error("too many row spans");
            if (auto s = f.skip(std::uint64_t{*spans} * 8); !s) return s;
            if (auto done = f.finish(); !done) return done;
            row = *r;
            // A new row may start again at column 0; without this its first cell would be compared
            // with the last one of the row before.
            column.reset();
        } else if (is_cell_record(record.type)) {
            if (!data_open) return xlsb_error("cell outside worksheet data");
            if (!row) return xlsb_error("cell before row header");
            XlsbFields f(record.payload);
            auto c = f.u32();
            if (!c) return c.error();
            if (*c > kLastCol || (column && *c <= *column)) return xlsb_error("column is out of bounds or unordered");
            column = *c;
            auto style = f.u32();  // the format's index in the low 24 bits
            if (!style) return style.error();
            std::string runs;
            auto value = cell_value(record.type, f, shared, fonts, budget, runs);
            if (!value) return value.error();
            // Behind a formula's saved result come flags, the length and bytes of its tokens, and
            // the length and bytes of extra data. All of it is passed over, as only the result is
            // imported, but its lengths have to be followed for the check of the record's end.
            if (record.type >= kFmlaString && record.type <= kFmlaError) {
                if (auto flags = f.u16(); !flags) return flags.error();
                auto tokens = f.u32();
                if (!tokens) return tokens.error();
                // A formula has at least one byte of tokens, so 0 is refused as well as a length
                // above 16384.
                if (*tokens < 1 || *tokens > 16384) return xlsb_error("invalid formula token length");
                if (auto s = f.skip(*tokens); !s) return s;
                auto extra = f.u32();
                if (!extra) return extra.error();
                if (auto s = f.skip(*extra); !s) return s;
            }
            // Comes before the cell is built, so a record with bytes left over stores nothing.
            if (auto done = f.finish(); !done) return done;
            // The high byte of the style field is masked off; with it the index would lie past the
            // formats and the cell would fall back to the default style.
            Cell read{std::move(*value), nullptr, style_id(style_ids, *style & 0xFFFFFF)};
            // A blank cell of the plain format in a formatted row or column
            // (their records come before the cells) is plain there.
            keep_plain_in_styled_line(sheet, *row, *c, read);
            // Empty cells are neither stored nor counted, so the budget measures what the workbook
            // holds and not the number of records.
            if (!read.is_empty()) {
                if (++budget.cells > kMaxCells) return xlsb_too_large("XLSB exceeds 1 million imported cells");
                // Every 4,096th cell is a budget point: a program asked to stop reads no further.
                if (budget.cells % 4096 == 0 && stop_at_budget_point(BudgetPoint::FileRead))
                    return xlsb_error(x::kReadStoppedCause);
                // Has to come before the cell is moved into the sheet on the next line, since it
                // reads the cell's text.
                if (read.value.is_text()) formatted.keep(read.value.as_text(), std::move(runs));
                set_cell_at(sheet, *row, *c, std::move(read));
            }
        } else if ((record.type == kWsFmtInfo || record.type == kColInfo) && !data_open) {
            // Taken only while the cell data is not open. Rows use the default height and cells
            // look at the formats of their lines, so these records take full effect only when they
            // come first.
            if (auto read = record.type == kWsFmtInfo ? read_sheet_format(record.payload, sheet, digit_width)
                                                      : read_columns(record.payload, sheet, style_ids, digit_width);
                !read)
                return read;
        } else if (page_setup.take(record)) {
            continue;
        } else if (record.type == kMergeCell) {
            // Merged ranges may stand before or after the cell data but not within it.
            if (data_open) return xlsb_error("merge inside worksheet data");
            XlsbFields f(record.payload);
            std::uint32_t v[4] = {};
            if (auto read = f.u32s(v); !read) return read;
            if (auto done = f.finish(); !done) return done;
            // The file gives both rows and then both columns, while RangeRef takes two row and
            // column pairs. The values 0, 1, 2, 3 therefore mean rows 0 to 1 and columns 2 to 3.
            const auto [first_row, last_row, first_col, last_col] = v;
            // Checking the last row and column against the sheet and the order of each pair also
            // bounds the first ones. A bad range is skipped, and it does not count towards the
            // merge limit.
            if (last_col > kLastCol || last_row > kLastRow || last_row < first_row || last_col < first_col) {
                x::push_import_warning(warnings, "Invalid XLSB merged ranges were skipped.");
                continue;
            }
            if (sheet.merges.size() >= kMaxMerges) return xlsb_too_large("XLSB exceeds 100000 merges");
            sheet.merges.push_back(RangeRef{{first_row, first_col}, {last_row, last_col}});
        }
    }
}

// The comments part: its authors, then each note's cell and text, with its
// runs in `fonts`. A note of more than one cell, or of a cell outside the
// sheet, is left out.
XlsbStatus read_xlsb_comments(std::string_view part, Sheet& sheet, const std::vector<Font>& fonts,
                              ImportBudget& budget, x::ImportWarnings& warnings) {
    XlsbRecordReader reader(part, warnings);
    if (auto begun = expect_begin(reader, kBeginComments); !begun) return begun;
    std::vector<std::string> authors;
    bool authors_open = false, list_open = false;
    // The outer optional tells whether a note is open, the inner one whether it has a usable cell.
    // A note without one is still read to its end, so that the records behind it are met in the
    // right state.
    std::optional<std::pair<std::optional<CellRef>, Comment>> open;  // the note being read
    for (;;) {
        auto next = reader.next();
        if (!next) return next.error();
        if (!*next) return xlsb_error("missing comments end record");
        const XlsbRecord& record = **next;
        switch (record.type) {
        case kBeginCommentAuthors:
        case kEndCommentAuthors:
            if (auto e = empty_payload(record); !e) return e;
            // One test covers both mistakes: a begin record while the list is open, and an end
            // record while it is closed. The same form is used for the comment list below.
            if (authors_open == (record.type == kBeginCommentAuthors)) return xlsb_error("unexpected comment authors record");
            authors_open = !authors_open;
            break;
        case kCommentAuthor: {
            if (!authors_open) return xlsb_error("comment author outside the author list");
            XlsbFields f(record.payload);
            auto name = f.wide_string(kCellTextMax);
            if (!name) return name.error();
            if (auto done = f.finish(); !done) return done;
            if (auto charged = budget.charge_text(name->size()); !charged) return charged;
            // The order matters, as notes name their author by position in this list.
            authors.push_back(std::move(*name));
            break;
        }
        case kBeginCommentList:
        case kEndCommentList:
            if (auto e = empty_payload(record); !e) return e;
            // The last condition keeps the list from ending or starting again in the middle of a
            // note.
            if (list_open == (record.type == kBeginCommentList) || open) return xlsb_error("unexpected comment list record");
            list_open = !list_open;
            break;
        case kBeginComment: {
            if (!list_open || open) return xlsb_error("comment outside the comment list");
            XlsbFields f(record.payload);
            auto author = f.u32();
            if (!author) return author.error();
            std::uint32_t at[4] = {};  // first row, last row, first column, last column
            if (auto read = f.u32s(at); !read) return read;
            // A 16-byte id that is not used.
            if (auto guid = f.skip(16); !guid) return guid;
            if (auto done = f.finish(); !done) return done;
            open.emplace();
            // First and last have to agree in both directions, after which testing one row and one
            // column against the sheet is enough.
            if (at[0] == at[1] && at[2] == at[3] && at[0] <= kLastRow && at[2] <= kLastCol)
                open->first = CellRef{at[0], at[2]};
            // An author number past the list leaves the author empty and the note is kept.
            if (*author < authors.size()) open->second.author = authors[*author];
            break;
        }
        case kCommentText: {
            if (!open) return xlsb_error("comment text outside a comment");
            XlsbFields f(record.payload);
            auto rich = f.rich_text();
            if (!rich) return rich.error();
            std::string runs = text_runs_markup(*rich, fonts);
            // Charged for each note read, including one that will be dropped for want of a cell.
            if (auto charged = budget.charge_text(rich->text.size() + runs.size()); !charged) return charged;
            // A second text record in the same note replaces the first.
            open->second.text = std::move(rich->text);
            open->second.runs = std::move(runs);
            break;
        }
        case kEndComment: {
            if (auto e = empty_payload(record); !e) return e;
            if (!open) return xlsb_error("unexpected comment end");
            if (open->first) {
                // Notes draw on the same count as cells, and only those that are kept do so.
                if (++budget.cells > kMaxCells) return xlsb_too_large("XLSB exceeds 1 million imported cells");
                split_note_author_line(open->second);
                // Of two notes for one cell the later one stays. The author line is split off
                // before, because the note is moved away here.
                sheet.comments.insert_or_assign(*open->first, std::move(open->second));
            }
            open.reset();
            break;
        }
        case kEndComments:
            // No separate test for an open note is needed: a note can begin only inside the list,
            // and the list cannot end while one is open.
            if (authors_open || list_open) return xlsb_error("incomplete comments part");
            return expect_end(reader, record);
        default: break;
        }
    }
}

// The sheet's notes, from its comments part, its threaded comments (their
// people in `persons`), and which notes are shown and where their boxes
// stand, from its legacy drawing. A comments part that cannot be read leaves
// the sheet without notes, which a warning names; a part beyond the import's
// bounds ends the import.
XlsbStatus read_xlsb_notes(const x::ZipPackage& package, const std::vector<x::MetadataElement>& types,
                           const std::string& sheet_part, Sheet& sheet, const std::vector<Font>& fonts,
                           const std::map<std::string, std::string>& persons, ImportBudget& budget,
                           x::ImportWarnings& warnings) {
    // Used for failures in the comments part and on the way to it. It first drops the notes read
    // so far, so that a half-read part leaves none behind. An error of the too-large kind is then
    // handed on, and others become a warning and a success.
    const auto skipped = [&](const x::SpreadsheetFileError& e) -> XlsbStatus {
        sheet.comments.clear();
        if (e.kind == x::FileErrorKind::TooLarge) return e;
        x::push_import_warning_owned(warnings, "sheet \"" + sheet.name + "\": its notes were skipped (" +
                                                   x::fmt_open_error(e) + ")");
        return {};
    };
    // A sheet without a relationships part has nothing to look up, so this is a success without a
    // warning.
    if (!package.has_part(x::relationships_part_for(sheet_part))) return {};
    auto rels = x::read_xlsb_relationships(package, sheet_part);
    if (!rels) return skipped(rels.error());
    for (const auto& r : *rels) {
        // Runs over all comments relationships, adding to the same sheet; a failure in a later
        // part therefore clears the notes of an earlier one too.
        if (r.external || r.type != "comments") continue;
        if (auto checked = x::check_xlsb_content_type(types, r.target, "application/vnd.ms-excel.comments"); !checked)
            return skipped(checked.error());
        auto part = read_binary_part(package, r.target);
        if (!part) return skipped(part.error());
        if (auto read = read_xlsb_comments(*part, sheet, fonts, budget, warnings); !read) return skipped(read.error());
    }
    // Threaded comments are kept in the same XML part as in a spreadsheet
    // package; one that cannot be read leaves the notes as they are.
    for (const auto& r : *rels) {
        if (r.external || r.type != "unsupported:" + std::string(kThreadedCommentRelationship)) continue;
        auto tree = x::read_xml_part(package, r.target);
        if (!tree) {
            if (tree.error().kind == x::FileErrorKind::TooLarge) return tree.error();
            x::push_import_warning_owned(warnings, "sheet \"" + sheet.name + "\": its threaded comments were skipped (" +
                                                       x::fmt_open_error(tree.error()) + ")");
            continue;
        }
        // No error and no tree either: there is nothing to read, and the loop goes on without a
        // warning.
        if (!*tree) continue;
        read_threaded_comments_part(**tree, persons, sheet, &warnings);
        // The thread reader is not given the budget, so its comments are charged after they are
        // read. An author of 3 bytes, a text of 10 and one reply of 3 + 5 bytes add 21 to the text
        // and 1 to the cells.
        for (const auto& [at, c] : sheet.comments) {
            if (!c.threaded) continue;
            if (++budget.cells > kMaxCells) return xlsb_too_large("XLSB exceeds 1 million imported cells");
            std::size_t bytes = c.author.size() + c.text.size();
            for (const auto& [author, text] : c.replies) bytes += author.size() + text.size();
            if (auto charged = budget.charge_text(bytes); !charged) return charged;
        }
    }
    // The drawing is read only for the notes' boxes, so without notes it need not be opened.
    if (sheet.comments.empty()) return {};
    for (const auto& r : *rels) {
        if (r.external || r.type != "vmlDrawing") continue;
        auto tree = x::read_xml_part(package, r.target);
        if (!tree && tree.error().kind == x::FileErrorKind::TooLarge) return tree.error();
        // A drawing that cannot be read is passed over without a warning, and the notes stay as
        // they were read. It comes last because it changes notes that must already be in the
        // sheet.
        if (tree && *tree) apply_vml_note_visibility(**tree, sheet);
    }
    return {};
}

// The book's theme and styles: its cell formats become the workbook's styles
// (`style_ids[i]` the style id of format i), its named styles the workbook's;
// `fonts` is the font list formatted texts' runs name. A part that cannot be
// read leaves the book with the default theme or unformatted, which a
// warning names; a part beyond the import's bounds ends the import.
XlsbStatus read_xlsb_book_styles(const x::ZipPackage& package, const std::vector<x::MetadataElement>& types,
                                 const std::vector<x::PackageRelationship>& rels, Workbook& workbook,
                                 std::vector<std::uint32_t>& style_ids, std::vector<Font>& fonts,
                                 x::ImportWarnings& warnings) {
    // Unlike the notes' version it has nothing to undo, as the results are assigned only after the
    // reading has succeeded.
    const auto skipped = [&](std::string_view what, const x::SpreadsheetFileError& e) -> XlsbStatus {
        if (e.kind == x::FileErrorKind::TooLarge) return e;
        x::push_import_warning_owned(warnings, "the book's " + std::string(what) + " were skipped (" +
                                                   x::fmt_open_error(e) + ")");
        return {};
    };
    for (const auto& r : rels) {
        if (r.external || r.type != "theme") continue;
        auto tree = x::read_xml_part(package, r.target);
        if (!tree) {
            // A theme that was skipped does not end the function; the styles are still read.
            if (auto kept = skipped("theme colours and fonts", tree.error()); !kept) return kept;
        } else if (*tree) {
            workbook.theme = read_theme_part(**tree);
        }
        // Only the first internal theme part counts, and the styles loop below stops the same way.
        break;
    }
    for (const auto& r : rels) {
        if (r.external || r.type != "styles") continue;
        if (auto checked = x::check_xlsb_content_type(types, r.target, "application/vnd.ms-excel.styles"); !checked)
            return skipped("styles", checked.error());
        auto part = read_binary_part(package, r.target);
        if (!part) return skipped("styles", part.error());
        auto styles = xlsb::read_xlsb_styles(*part, warnings);
        if (!styles) return skipped("styles", styles.error());
        // Assigned only now, so each early return above leaves the vector empty and the cells in
        // the default style.
        style_ids = intern_cell_formats(styles->data.cell_formats, workbook.styles, warnings);
        workbook.cell_styles = std::move(styles->data.named_styles);
        // The numbers the names do not give (a localised Normal), kept as
        // the package reader keeps them, so a save names each style once.
        std::vector<KeptFragment> names;
        for (const BuiltinStyleName& b : styles->data.builtin_names)
            names.push_back({"builtinStyleName", builtin_style_name_text(b)});
        add_kept_fragments(workbook, std::move(names));
        // The shared strings, cells and notes read afterwards need this list to build their run
        // markup.
        fonts = std::move(styles->fonts);
        break;
    }
    return {};
}

// The cell texts formatted in parts become the workbook's, which a save puts
// back wherever a cell holds such a text: a plain cell spelling one, or one
// text formatted two ways, is named in a warning.
void keep_formatted_cells(FormattedCells formatted, Workbook& workbook, x::ImportWarnings& warnings) {
    if (formatted.texts.empty()) return;
    // Counts each cell that holds one of the texts, formatted or not. If "Total" is formatted in
    // two cells and plain in a third, this reaches 3 against 2 formatted cells, and the warning is
    // given because a save would format the third as well.
    std::uint64_t spelling = 0;
    for (std::size_t i = 0; i < workbook.sheet_count(); ++i)
        workbook.sheet(i).cells.for_each_in_range(RangeRef{{0, 0}, {kLastRow, kLastCol}},
                                                  [&](std::uint32_t, std::uint32_t, const Cell& cell) {
                                                      if (cell.value.is_text() &&
                                                          formatted.texts.contains(cell.value.as_text()))
                                                          ++spelling;
                                                      return true;
                                                  });
    if (formatted.differ || spelling > formatted.cells) x::push_import_warning(warnings, kFormattedRunsDiffer);
    // Moved last, since the counting above looks the texts up. The table is shared as const, so it
    // is not changed through the workbook.
    workbook.formatted_texts = std::make_shared<const FormattedTexts>(std::move(formatted.texts));
}

}  // namespace

// The order of the steps follows from what each needs. The workbook part gives the sheet list; the
// styles give the format ids, the fonts and through them the digit width; the shared strings need
// the fonts; the sheets need all of these. Print names and the check on formatted texts come last,
// as they work on finished sheets. An error at any step returns without a workbook, as the result
// is built in a local until the end.
Result<XlsxReadResult, x::SpreadsheetFileError> import_xlsb_workbook(std::string_view bytes,
                                                                     const DigitWidthMeasure* digit_width) {
    auto opened = x::open_zip_package(bytes);
    if (!opened) return opened.error();
    const x::ZipPackage& package = *opened;
    auto types = x::read_xlsb_content_types(package);
    if (!types) return types.error();
    auto root_rels = x::read_xlsb_relationships(package, "");
    if (!root_rels) return root_rels.error();
    // Points into root_rels, which therefore has to stay in place while the pointer is used.
    const x::PackageRelationship* book = nullptr;
    std::size_t books = 0;
    // Counts all workbook relationships but remembers the first. None or more than one fails the
    // test below, so `book` is not null after it.
    for (const auto& r : *root_rels)
        if (r.type == "officeDocument" && books++ == 0) book = &r;
    if (books != 1) return xlsb_error("expected one workbook relationship");
    if (book->external) return xlsb_error("external workbook relationship");
    if (auto checked = x::check_xlsb_content_type(*types, book->target, x::kXlsbWorkbookType); !checked)
        return checked.error();
    auto book_part = read_binary_part(package, book->target);
    if (!book_part) return book_part.error();

    XlsxReadResult out;
    out.workbook = new_workbook();
    // The new workbook's sheets are removed so that it holds only those of the file and their
    // positions start at 0.
    out.workbook.sheets.clear();
    x::push_import_warning(out.warnings, kXlsbDataOnlyNote);
    std::vector<xlsb::XlsbPrintName> print_names;
    auto entries = read_xlsb_workbook_part(*book_part, out.workbook, print_names, out.warnings);
    if (!entries) return entries.error();

    auto book_rels = x::read_xlsb_relationships(package, book->target);
    if (!book_rels) return book_rels.error();
    std::vector<std::uint32_t> style_ids;
    std::vector<Font> fonts;
    if (auto styled = read_xlsb_book_styles(package, *types, *book_rels, out.workbook, style_ids, fonts, out.warnings);
        !styled)
        return styled.error();
    // Taken after the styles are in place, because the font of style 0 sets the width of a digit,
    // in which column widths are measured.
    const int digits = book_digit_width(out.workbook.styles.get(0).font, digit_width);
    // The people of threaded comments, by id; a part that cannot be read
    // leaves the comments without their authors' names, which a warning says.
    std::map<std::string, std::string> persons;
    for (const auto& r : *book_rels) {
        if (r.external || r.type != "unsupported:" + std::string(kPersonRelationship)) continue;
        auto tree = x::read_xml_part(package, r.target);
        if (!tree) {
            if (tree.error().kind == x::FileErrorKind::TooLarge) return tree.error();
            x::push_import_warning_owned(out.warnings, "the book's threaded comment authors were skipped (" +
                                                           x::fmt_open_error(tree.error()) + ")");
        } else if (*tree) {
            persons = read_persons_part(**tree);
        }
        break;
    }
    // From here on one budget serves the shared strings and each sheet in turn.
    ImportBudget budget;
    SharedStrings shared;
    const x::PackageRelationship* strings = nullptr;
    for (const auto& r : *book_rels) {
        if (r.type != "sharedStrings") continue;
        // Cells refer to shared strings by index alone, so a second table would leave it open
        // which one is meant.
        if (strings != nullptr) return xlsb_error("multiple shared-string relationships");
        strings = &r;
    }
    // The table is optional. Without it the import goes on, and only a cell that refers to a
    // shared string fails.
    if (strings != nullptr) {
        if (strings->external) return xlsb_error("external shared-string relationship");
        if (auto checked = x::check_xlsb_content_type(*types, strings->target, "application/vnd.ms-excel.sharedStrings");
            !checked)
            return checked.error();
        auto part = read_binary_part(package, strings->target);
        if (!part) return part.error();
        auto read = read_xlsb_shared_strings(*part, fonts, budget, out.warnings);
        if (!read) return read.error();
        shared = std::move(*read);
    }

    FormattedCells formatted;
    // Skipped entries make list positions and workbook positions differ. For a worksheet, a chart
    // sheet and a worksheet this holds 0, nothing and 1, so a print name for sheet 2 reaches the
    // workbook's sheet 1.
    std::vector<std::optional<std::size_t>> sheet_of_entry(entries->size());  // where each listed sheet went
    const formats::opc::RelationshipsById<x::PackageRelationship> book_rel_ids(*book_rels);
    for (std::size_t e = 0; e < entries->size(); ++e) {
        const XlsbSheetEntry& entry = (*entries)[e];
        if (!entry.relationship_id) {
            // A null relationship is accepted only for an entry of visibility 2, which is reported
            // as a module sheet and left out.
            if (entry.visibility == 2) {
                x::push_import_warning(out.warnings, "XLSB module sheets were skipped.");
                continue;
            }
            return xlsb_error("worksheet relationship is null");
        }
        const x::PackageRelationship* rel = book_rel_ids.find(*entry.relationship_id);
        if (rel == nullptr) return xlsb_error("worksheet relationship is missing");
        if (rel->external) return xlsb_error("external sheet relationship");
        // Known kinds that are not worksheets are skipped with a warning, while an unknown kind
        // below ends the import.
        if (rel->type == "chartsheet" || rel->type == "dialogsheet" || rel->type == "xlMacrosheet" ||
            rel->type == "xlIntlMacrosheet") {
            x::push_import_warning(out.warnings, "XLSB non-worksheet sheets were skipped.");
            continue;
        }
        if (rel->type != "worksheet") return xlsb_error("unknown sheet relationship type");
        if (auto checked = x::check_xlsb_content_type(*types, rel->target, "application/vnd.ms-excel.worksheet"); !checked)
            return checked.error();
        // Checked against the workbook as filled so far, and only for sheets that are really
        // imported.
        if (auto valid = validate_sheet_name(out.workbook, entry.name); !valid.ok())
            return xlsb_error(valid.error().message);
        auto part = read_binary_part(package, rel->target);
        if (!part) return part.error();
        Sheet sheet = new_sheet(entry.name);
        sheet.default_col_width = base_width_to_pixels(8, digits);  // unless the sheet gives its own
        if (auto cells = read_xlsb_cells(*part, sheet, shared, fonts, style_ids, digits, formatted, budget, out.warnings);
            !cells)
            return cells.error();
        if (auto notes = read_xlsb_notes(package, *types, rel->target, sheet, fonts, persons, budget, out.warnings);
            !notes)
            return notes.error();
        sheet.visibility = static_cast<SheetVisibility>(entry.visibility);
        // The count before the push is the position the sheet is about to get, so this line has to
        // stay ahead of the push.
        sheet_of_entry[e] = out.workbook.sheet_count();
        out.workbook.push_sheet(std::move(sheet));
    }
    // Run after the loop, when each sheet's position is known. The first test catches numbers past
    // the list and the second those of skipped sheets; both give the warning and leave the import
    // going.
    for (const xlsb::XlsbPrintName& name : print_names) {
        if (name.sheet < sheet_of_entry.size() && sheet_of_entry[name.sheet])
            xlsb::apply_print_name(name, *out.workbook.sheet_mut(*sheet_of_entry[name.sheet]), out.warnings);
        else
            x::push_import_warning(out.warnings, kPrintNameOfNoSheet);
    }
    // Catches an empty sheet list as well as one whose entries were all skipped.
    if (out.workbook.sheet_count() == 0) return xlsb_error("no supported worksheets");
    // Needs all sheets in the workbook, since it walks their cells to find plain ones that hold a
    // formatted text.
    keep_formatted_cells(std::move(formatted), out.workbook, out.warnings);
    out.workbook.active_sheet = 0;
    // Picks the first visible sheet, so a hidden one at the front is not opened as active. If none
    // is visible, sheet 0 stays active.
    for (std::size_t i = 0; i < out.workbook.sheet_count(); ++i)
        if (out.workbook.sheet(i).visibility == SheetVisibility::Visible) {
            out.workbook.active_sheet = static_cast<std::uint32_t>(i);
            break;
        }
    return out;
}

}  // namespace kg::sheet::io
