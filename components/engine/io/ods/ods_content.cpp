// The content part of an OpenDocument spreadsheet read as a stream of XML
// events: which elements open sheets, rows, cells and paragraphs, and what
// text reaches a cell. Elements in unexpected places are kept on the stack
// and otherwise ignored, with everything inside them.
#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

#include "base/hex_colour.h"
#include "base/stop_request.h"
#include "base/unicode_text.h"
#include "base/utf8.h"
#include "components/engine/io/ods/ods_import_state.h"
#include "components/engine/io/xlsx/worksheet_element_readers.h"
#include "components/engine/io/xlsx/xlsx_workbook.h"
#include "formats/opc/xml_events.h"
#include "formats/xlsx/xml_text.h"

namespace kg::sheet::io::ods {
namespace {

// Elements and attributes are matched by namespace name and local name together, so the prefix a
// file binds to a namespace plays no part.
constexpr std::string_view kCalcExt = "urn:org:documentfoundation:names:experimental:calc:xmlns:calcext:1.0";
constexpr std::string_view kDc = "http://purl.org/dc/elements/1.1/";
constexpr std::string_view kXlink = "http://www.w3.org/1999/xlink";
// Past this many look changes in one cell or note, mark_run stops recording and sets runs_lost.
// The text is still kept whole, but ods_text_runs then gives no runs for it.
constexpr std::size_t kMaxRunMarks = 100'000;
// Checked by ods_attribute on an attribute that is asked for by name, so a longer value in an
// attribute nobody reads does not fail the import.
constexpr std::size_t kMaxAttributeBytes = 1'048'576;
constexpr std::uint32_t kMaxRepeatedSpaces = 1'048'576;
constexpr std::size_t kMaxSheets = 1024;

constexpr std::string_view kStylesLostWarning =
    "The ODS styles part could not be read; its named cell styles, number formats and page styles are not kept.";
constexpr std::string_view kRenamedWarning =
    "Some ODS sheet names were shortened or renamed to valid, unique XLSX sheet names.";

using Attributes = std::vector<formats::opc::XmlEventAttribute>;
using K = OdsElementKind;

// Gives the kind that goes on the element stack, from the names alone. Whether an element counts
// where it stands is decided later by open_element from its depth and parents. An element of no
// interest becomes Other and still takes its place on the stack, since depths would be wrong
// without it.
OdsElementKind classify_ods_element(std::string_view ns, std::string_view local) {
    if (ns == kOffice) {
        // The content part's root, or a flat document's, which holds the
        // same body after its styles.
        if (local == "document-content" || local == "document" || local == "document-styles") return K::DocumentContent;
        if (local == "body") return K::Body;
        if (local == "spreadsheet") return K::Spreadsheet;
        if (local == "annotation") return K::Note;
        if (local == "styles") return K::CommonStyles;
    } else if (ns == kDc) {
        if (local == "creator") return K::NoteAuthor;
        if (local == "date") return K::NoteDate;
    } else if (ns == kTable) {
        if (local == "table-source") return K::LinkSource;
        if (local == "table") return K::Table;
        if (local == "table-rows" || local == "table-row-group" || local == "table-header-rows") return K::RowContainer;
        if (local == "table-row") return K::Row;
        if (local == "table-cell") return K::Cell;
        if (local == "covered-table-cell") return K::CoveredCell;
    } else if (ns == kText) {
        // A heading in a cell is read just as a paragraph is.
        if (local == "p" || local == "h") return K::Paragraph;
        // These are transparent to text: what they hold belongs to the paragraph around them. An
        // element classed as Other inside a paragraph cuts its content off instead, because
        // in_counted_text accepts only Paragraph and Inline. So the base of a ruby is read and its
        // annotation text is not.
        if (local == "span" || local == "a" || local == "meta" || local == "meta-field" || local == "ruby" ||
            local == "ruby-base")
            return K::Inline;
        if (local == "s") return K::Space;
        if (local == "tab") return K::Tab;
        if (local == "line-break") return K::LineBreak;
    }
    return K::Other;
}


// Decimal digits with an optional "+", within 32 bits.
std::optional<std::uint32_t> parse_u32(std::string_view text) {
    if (text.starts_with('+')) text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    std::uint32_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        // Tested before multiplying, so the value cannot wrap. With 429496729 read so far, a digit
        // 5 passes, as (4294967295 - 5) / 10 is 429496729, and gives 4294967295. A digit 6 makes
        // the bound 429496728 and is refused.
        if (value > (UINT32_MAX - static_cast<std::uint32_t>(c - '0')) / 10) return std::nullopt;
        value = value * 10 + static_cast<std::uint32_t>(c - '0');
    }
    return value;
}

// An absent attribute means one. Text that is not a number, or one past 32 bits, is invalid, while
// zero or a number above the maximum is reported as too large. Repeat counts are read with
// UINT32_MAX as the maximum and cut to the sheet later, whereas spans are held to the sheet's
// bounds here.
Result<std::uint32_t, SpreadsheetFileError> parse_ods_count(std::optional<std::string_view> text, std::uint32_t maximum) {
    if (!text) return std::uint32_t{1};
    const std::optional<std::uint32_t> value = parse_u32(*text);
    if (!value) return ods_invalid("invalid ODS repeat or span count");
    if (*value == 0 || *value > maximum) return ods_too_large("ODS repeat or span exceeds worksheet bounds");
    return *value;
}

SpreadsheetFileError text_too_large(const OdsParagraphText& text) {
    return ods_too_large(text.of_note ? "ODS note text exceeds 1 MiB" : "ODS cell text exceeds 1 MiB");
}

// The limit is checked before the bytes are added, so a failed call leaves the text as it was. The
// limit holds for the whole text of a cell or note over all its paragraphs, not for one piece.
OdsStatus push_ods_cell_text(OdsParagraphText& text, std::string_view bytes) {
    if (text.text.size() + bytes.size() > kMaxCellTextBytes) return text_too_large(text);
    text.text += bytes;
    return {};
}


// A note's box from its place and size on the sheet: the file's columns
// and rows its edges fall in, with offsets into them scaled to the sheet's
// own (default) sizes, so that it stands by its cell as it did in the
// file; none when a side is not given or the box reaches past the sheet.
std::optional<std::array<std::uint32_t, 8>> note_box(const Attributes& attributes, const OdsImportState& state) {
    std::optional<double> place[4];
    const std::string_view names[4] = {"x", "y", "width", "height"};
    for (std::size_t i = 0; i < 4; ++i) {
        // There is no early exit, so when a name occurs twice the last value stands, as in
        // ods_attribute.
        for (const auto& a : attributes)
            if (a.ns == kSvg && a.local == names[i]) place[i] = ods_length_in_pixels(a.value);
        if (!place[i]) return std::nullopt;
    }
    const Sheet& sheet = *state.sheet;
    // At least one pixel, as locate divides by this size for positions past the last column read.
    const double column = std::max(1.0, static_cast<double>(sheet.default_col_width));
    // Rows after those read so far are taken to be as high as the latest run. The note's own row
    // is already in sheet_rows, because open_element adds a row's lines when the row opens, before
    // its cells.
    const double last_row = state.sheet_rows.runs.empty() ? std::max(1.0, static_cast<double>(sheet.default_row_height))
                                                          : state.sheet_rows.runs.back().second;
    // A box that starts left of or above the sheet is moved to its edge, and its width and height
    // are then counted from there, so its size is kept and not clipped.
    const double left = std::max(0.0, *place[0]), top = std::max(0.0, *place[1]);
    const double edges[4] = {left, top, left + std::max(0.0, *place[2]), top + std::max(0.0, *place[3])};
    std::array<std::uint32_t, 8> box{};
    // Even edges are read across the columns and odd ones down the rows. The result holds four
    // pairs of line and offset: left column, top row, right column, bottom row.
    for (std::size_t i = 0; i < 4; ++i) {
        const bool across = i % 2 == 0;
        const OdsLineSizes& lines = across ? state.sheet_columns : state.sheet_rows;
        const double beyond = across ? column : last_row;
        const auto [line, into] = lines.locate(edges[i], beyond);
        if (line >= (across ? kSheetColumns : kSheetRows)) return std::nullopt;
        box[2 * i] = line;
        // locate gives the offset as a fraction of the line, which is turned back into whole
        // pixels of that line: half way into a column 64 wide becomes 32.
        box[2 * i + 1] = static_cast<std::uint32_t>(std::lround(into * lines.size_of(line, beyond)));
    }
    return box;
}

}  // namespace

// There are three outcomes: an error for an oversized value, an empty optional when the attribute
// is absent, and the value otherwise. Callers must check the result before looking at the optional
// in it. The view borrows from the attributes of the current event, so whatever has to last beyond
// it is copied into a string. The last of several equal names wins.
Result<std::optional<std::string_view>, SpreadsheetFileError> ods_attribute(const Attributes& attributes, std::string_view ns,
                                                                            std::string_view local) {
    std::optional<std::string_view> found;
    for (const auto& a : attributes) {
        if (a.ns != ns || a.local != local) continue;
        if (a.value.size() > kMaxAttributeBytes) return ods_too_large("ODS attribute exceeds 1 MiB");
        found = a.value;
    }
    return found;
}

// An OpenDocument length ("1.1252in", "2.5cm", "12pt") in pixels at 96 to
// the inch; none for another unit, a number that is not plain, or one
// beyond what a sheet spans.
std::optional<double> ods_length_in_pixels(std::optional<std::string_view> text) {
    if (!text) return std::nullopt;
    std::string_view t = *text;
    // The sign is taken off first and put back at the end, so only the digits reach the number
    // check: "-12pt" gives -16.
    const double sign = t.starts_with('-') ? -1.0 : 1.0;
    if (sign < 0) t.remove_prefix(1);
    static constexpr std::pair<std::string_view, double> kUnits[] = {
        {"in", 96.0}, {"cm", 96.0 / 2.54}, {"mm", 96.0 / 25.4}, {"pt", 96.0 / 72.0}, {"pc", 96.0 / 6.0}, {"px", 1.0}};
    // No unit here is the ending of another, so their order does not matter, and once one matches,
    // a bad number ends the search. "2.54cm" gives 96 and "1.5in" gives 144.
    for (const auto& [unit, per] : kUnits) {
        if (!t.ends_with(unit)) continue;
        const std::optional<double> number = is_plain_decimal(t.substr(0, t.size() - unit.size()));
        if (!number || std::fabs(*number * per) > 1e9) return std::nullopt;
        return sign * *number * per;
    }
    return std::nullopt;
}

// Lays another look over this one. A field counts as set when it holds a value, even false or 0,
// so a span that says not bold turns off the bold of its paragraph, while a span silent about
// weight leaves it on.
OdsRunLook OdsRunLook::under(const OdsRunLook& over) const {
    OdsRunLook out = *this;
    if (over.font) out.font = over.font;
    if (over.bold) out.bold = over.bold;
    if (over.italic) out.italic = over.italic;
    if (over.strike) out.strike = over.strike;
    if (over.color) out.color = over.color;
    if (over.size) out.size = over.size;
    if (over.underline) out.underline = over.underline;
    if (over.position) out.position = over.position;
    return out;
}

void OdsLineSizes::add(std::uint32_t count, double size, std::uint32_t limit) {
    // Cuts the count to what is left below the limit: with 90 lines held, a limit of 100 and a
    // count of 20, ten are added. The inner minimum keeps the subtraction from wrapping. Huge
    // repeat counts in a file therefore end here harmlessly, and the total stays within the limit.
    count = std::min(count, limit - std::min(lines, limit));
    if (count == 0) return;
    // Neighbours of equal size share one run, so the list grows with the changes of size and not
    // with the number of lines.
    if (!runs.empty() && runs.back().second == size) runs.back().first += count;
    else runs.emplace_back(count, size);
    lines += count;
}

// Walks the runs with the line number made relative to each run in turn. A line past the last run
// has the size the caller gives for lines beyond.
double OdsLineSizes::size_of(std::uint32_t line, double beyond) const {
    for (const auto& [count, size] : runs) {
        if (line < count) return size;
        line -= count;
    }
    return beyond;
}

std::pair<std::uint32_t, double> OdsLineSizes::locate(double position, double beyond) const {
    std::uint64_t line = 0;
    for (const auto& [count, size] : runs) {
        // A run of size zero fails this test for positions from zero up, so it is stepped over and
        // the division below does not meet a zero size.
        if (position < count * size) {
            const double whole = std::floor(position / size);
            return {static_cast<std::uint32_t>(line + static_cast<std::uint64_t>(whole)), position / size - whole};
        }
        position -= count * size;
        line += count;
    }
    // Keeps the divisor at one pixel or more when the caller's size is smaller or zero.
    beyond = std::max(1.0, beyond);
    const double whole = std::floor(position / beyond);
    const double at = static_cast<double>(line) + whole;
    // Such a line number does not fit the return type, so the largest one stands for it. note_box
    // then finds it outside the sheet and gives no box.
    if (at >= static_cast<double>(UINT32_MAX)) return {UINT32_MAX, 0.0};
    return {static_cast<std::uint32_t>(at), position / beyond - whole};
}

// What a text or paragraph style's text properties set of a run's look:
// font, weight, posture, strike, colour, size in points and underline.
Result<void, SpreadsheetFileError> read_ods_font_face(const Attributes& attributes,
                                                     std::map<std::string, std::string, std::less<>>& font_families) {
    // Records which font family a declared face name stands for. ods_run_look later uses the table
    // to turn a style's font name into the family, so a face has to be read before the styles that
    // use it.
    auto name = ods_attribute(attributes, kStyle, "name");
    if (!name) return name.error();
    auto family = ods_attribute(attributes, kSvg, "font-family");
    if (!family) return family.error();
    // An incomplete face is passed over without an error, and so is one met when the table is
    // full. A style that names it then falls back to the face name itself.
    if (!*name || !*family || font_families.size() >= kMaxStyles) return {};
    std::string_view text = **family;
    // A family of several words is quoted ("'Liberation Sans'").
    if (text.size() >= 2 && (text.front() == '\'' || text.front() == '"') && text.back() == text.front())
        text = text.substr(1, text.size() - 2);
    if (!text.empty()) font_families.insert_or_assign(std::string(**name), std::string(text));
    return {};
}

Result<OdsRunLook, SpreadsheetFileError> ods_run_look(
    const Attributes& attributes, const std::map<std::string, std::string, std::less<>>& font_families) {
    // All the attributes are fetched first and checked in one loop below, so the values can then
    // be used without a further error test. A field of the look is left unset when its attribute
    // is absent or cannot be understood, and an unset field lets the surrounding look show
    // through.
    auto get = [&](std::string_view ns, std::string_view local) { return ods_attribute(attributes, ns, local); };
    auto font = get(kStyle, "font-name");
    auto weight = get(kFo, "font-weight");
    auto posture = get(kFo, "font-style");
    auto strike = get(kStyle, "text-line-through-style");
    auto strike_type = get(kStyle, "text-line-through-type");
    auto color = get(kFo, "color");
    auto size = get(kFo, "font-size");
    auto underline = get(kStyle, "text-underline-style");
    auto underline_type = get(kStyle, "text-underline-type");
    auto position = get(kStyle, "text-position");
    for (const auto* read :
         {&font, &weight, &posture, &strike, &strike_type, &color, &size, &underline, &underline_type, &position})
        if (!*read) return read->error();
    OdsRunLook look;
    if (*font && !(*font)->empty()) {
        const auto face = font_families.find(**font);
        // A name with no declared face is taken as the family name.
        look.font = face != font_families.end() ? face->second : std::string(**font);
    }
    if (*weight) {
        const std::optional<double> number = is_plain_decimal(**weight);
        // Weights from 600 up count as bold, so "700" gives true. "normal" or "400" gives false
        // and not unset, which lets a span undo the bold around it.
        look.bold = *weight == "bold" || (number && *number >= 600);
    }
    if (*posture) look.italic = *posture == "italic" || *posture == "oblique";
    // A line through is drawn by its style, or by its type alone (as Calc
    // writes a single one).
    if (*strike) look.strike = *strike != "none";
    else if (*strike_type) look.strike = *strike_type != "none";
    if (*color)
        if (const std::optional<std::uint32_t> rgb = hash_rrggbb_value(**color)) look.color = *rgb;
    // Only sizes in points are taken, above 0 and up to 409. A percentage such as "80%" leaves the
    // size unset, so the surrounding size stays in force.
    if (*size && (*size)->ends_with("pt"))
        if (const std::optional<double> points = is_plain_decimal((*size)->substr(0, (*size)->size() - 2));
            points && *points > 0 && *points <= 409)
            look.size = *points;
    // 0 is no underline, 1 a single one and 2 a double one. The type attribute only tells double
    // from single: without a style attribute, the underline stays unset.
    if (*underline) look.underline = *underline == "none" ? 0 : *underline_type == "double" ? 2 : 1;
    // The raise first: "super", "sub" or a percentage of the font's height
    // (negative lowers), then the size of the raised text.
    if (*position) {
        // Takes the first word, or the whole value when there is no space. "super 58%" gives 1. In
        // "-33% 58%" the sign marks it as lowered, the digits "33%" are parsed without it, and the
        // result is 2. "0% 100%" gives 0, which puts the text back on the line. A first word of
        // another form leaves the position unset.
        const std::string_view raise = (*position)->substr(0, (*position)->find(' '));
        const bool lowered = raise == "sub" || raise.starts_with('-');
        const std::string_view digits = lowered && raise.starts_with('-') ? raise.substr(1) : raise;
        const std::optional<double> percent =
            digits.ends_with('%') ? is_plain_decimal(digits.substr(0, digits.size() - 1)) : std::nullopt;
        if (raise == "super" || raise == "sub" || percent)
            look.position = raise == "super" ? 1 : raise == "sub" ? 2 : *percent == 0 ? 0 : lowered ? 2 : 1;
    }
    return look;
}

namespace {

// The run properties of a look as a spreadsheet package writes them, in the
// order its schema gives them.
std::string run_properties(const OdsRunLook& look) {
    std::string out = "<rPr>";
    if (look.font) out += "<rFont val=\"" + formats::xlsx::escape_xml_attr(*look.font) + "\"/>";
    // Bold, italic and strike are written only when they are true. A run lists its own properties,
    // so both false and unset are expressed by leaving the element out.
    if (look.bold == true) out += "<b/>";
    if (look.italic == true) out += "<i/>";
    if (look.strike == true) out += "<strike/>";
    if (look.color) {
        static constexpr char kHex[] = "0123456789ABCDEF";
        // An opaque alpha byte comes first, then the six hex digits from the highest four bits
        // down: 0x1A2B3C becomes "FF1A2B3C".
        std::string rgb = "FF";
        for (int shift = 20; shift >= 0; shift -= 4) rgb += kHex[(*look.color >> shift) & 15];
        out += "<color rgb=\"" + rgb + "\"/>";
    }
    if (look.size) {
        char text[32];
        // to_chars does not depend on the locale, so the decimal separator is a point everywhere,
        // and it writes the shortest form: 10.5 gives "10.5".
        const auto [end, ec] = std::to_chars(text, text + sizeof text, *look.size);
        if (ec == std::errc()) out += "<sz val=\"" + std::string(text, end) + "\"/>";
    }
    if (look.underline && *look.underline != 0) out += *look.underline == 2 ? "<u val=\"double\"/>" : "<u/>";
    if (look.position && *look.position != 0)
        out += *look.position == 1 ? "<vertAlign val=\"superscript\"/>" : "<vertAlign val=\"subscript\"/>";
    return out + "</rPr>";
}

}  // namespace

// Turns the marks left by mark_run into rich text runs, each reaching from one change of look to
// the next, with the base look underneath. An empty result means the text carries no formatting of
// its own, or too many changes to keep, and the plain text alone is to be used.
std::string ods_text_runs(const OdsParagraphText& text, const OdsRunLook& base) {
    if (text.runs_lost ||
        std::all_of(text.run_marks.begin(), text.run_marks.end(), [](const auto& m) { return m.look.sets_nothing(); }))
        return {};
    std::string out;
    // Empty stretches are left out. They arise when several looks begin at one place, as when a
    // span opens right at the start of a paragraph: only the last of them has text.
    const auto run = [&](std::size_t from, std::size_t to, const OdsRunLook& look) {
        if (to <= from) return;
        out += "<r>" + run_properties(base.under(look)) +
               formats::xlsx::write_text_element(std::string_view(text.text).substr(from, to - from)) + "</r>";
    };
    std::size_t from = 0;
    OdsRunLook look;
    for (const auto& mark : text.run_marks) {
        // Marks that do not change the look are skipped, so spans without a known style and
        // paragraphs that look alike do not split the text into needless runs.
        if (mark.look == look) continue;
        // Keeps the offset inside the text, as substr would throw on a start past its end.
        const std::size_t at = std::min(mark.at, text.text.size());
        run(from, at, look);
        from = at;
        look = mark.look;
    }
    // The last look has no mark after it, so it is written up to the end of the text.
    run(from, text.text.size(), look);
    return out;
}

namespace {

// Turns the XML events of one part into sheets. The stack in the import state holds the kinds of
// the open elements, and an element's depth is the stack size before it is pushed, which is also
// its index. Open sheets, rows, cells, notes and spans are remembered by that depth and finished
// when an element closing at the same depth is met. Since all progress lives in the shared state,
// styles read from one part serve the next, although each part has its own reader.
class ContentReader final : public formats::opc::XmlEventHandler {
public:
    explicit ContentReader(OdsImportState& state) : state_(state) {}
    // The full error behind a stop. The handlers can hand the XML reader only a string, so
    // read_ods_events looks here first to recover the error's kind and cause.
    std::optional<SpreadsheetFileError> error;

    // The readers of styles, pages, sizes and links run before open_element pushes the element, so
    // the stack size they see is the element's own depth and the stack holds only its parents.
    // Moving the push ahead of them would shift all their depth tests by one.
    std::string on_start(std::string_view ns, std::string_view local, const Attributes& attributes,
                         bool self_closing) override {
        OdsImportState& st = state_;
        // Bounds the stack, and with it the work of the scans over open elements, for deeply
        // nested input.
        if (st.stack.size() >= kMaxOpenElements) return fail(ods_xml_error("XML nested too deeply"));
        const OdsElementKind kind = classify_ods_element(ns, local);
        if (st.stack.empty()) {
            if (self_closing)
                return fail(ods_xml_error("expected office:document-content or office:document with a spreadsheet"));
            // A second root is refused even when it is a proper one. read_ods_styles clears
            // root_seen afterwards, since the content part brings a root of its own.
            const bool first = !st.root_seen;
            st.root_seen = true;
            if (!first || kind != K::DocumentContent)
                return fail(ods_xml_error("expected one office:document-content or office:document root"));
        }
        if (ns == kStyle && local == "font-face")
            if (auto read = read_ods_font_face(attributes, st.font_families); !read) return fail(read.error());
        if (ns == kStyle || ns == kNumber) {
            // Tells styles directly under the root's office:styles, which users see by name, from
            // the automatic ones held elsewhere.
            const bool named = st.stack.size() >= 2 && st.stack[1] == K::CommonStyles;
            if (OdsStatus read = read_ods_style_element(st, ns, local, attributes, st.stack.size(), named); !read)
                return fail(read.error());
        }
        if (ns == kStyle || ns == kText)
            if (OdsStatus read = read_ods_page_element(st, ns, local, attributes, st.stack.size()); !read)
                return fail(read.error());
        if (ns == kStyle || (ns == kTable && local == "table-column"))
            if (OdsStatus read = read_size(local, attributes); !read) return fail(read.error());
        // The link element is not on the stack yet, so read_link judges the place it stands in.
        if (ns == kText && local == "a")
            if (OdsStatus read = read_link(attributes); !read) return fail(read.error());
        // Remembers the depth of a header group and the first line it will hold. When the element
        // at this depth closes, close_element sees how far the lines have moved on and sets the
        // print titles. Groups met inside a row, as in a table nested in a cell, are left out.
        if (ns == kTable && (local == "table-header-rows" || local == "table-header-columns") && st.sheet && !st.row)
            (local == "table-header-rows" ? st.header_rows : st.header_columns) =
                std::pair{st.stack.size(), local == "table-header-rows" ? st.next_row : st.sheet_columns.lines};
        if (ns == kTable && local == "null-date")
            if (OdsStatus read = read_null_date(attributes); !read) return fail(read.error());
        if (OdsStatus opened = open_element(kind, attributes); !opened) return fail(opened.error());
        return {};
    }

    std::string on_end() override {
        if (OdsStatus closed = close_element(); !closed) return fail(closed.error());
        return {};
    }

    std::string on_text(std::string_view text) override {
        // Between the prolog and the root, or after the root, only white space may stand. It is
        // tested by whole characters, as Unicode has white space outside ASCII.
        if (state_.stack.empty()) {
            for (std::size_t i = 0; i < text.size();)
                if (!kg::is_unicode_white_space(kg::next_scalar(text, i)))
                    return fail(ods_xml_error("text outside the document"));
            return {};
        }
        // All three readers are offered each piece of text. Which of them takes it depends on the
        // state they keep and on the depth.
        read_ods_style_text(state_, text, state_.stack.size());
        read_ods_page_text(state_, text, state_.stack.size());
        if (OdsStatus appended = append_text(text); !appended) return fail(appended.error());
        return {};
    }

    std::string on_doctype() override { return fail(ods_xml_error("DOCTYPE is not supported")); }

private:
    OdsImportState& state_;

    std::string fail(SpreadsheetFileError e) {
        // The handlers return an empty string for success, so an error without a cause needs some
        // text, or reading would carry on. The reason is copied before the error is moved away.
        std::string reason = e.cause.empty() ? "stopped" : e.cause;
        error = std::move(e);
        return reason;
    }

    // Looks at the elements from the first index up to but not including the second. An empty
    // range passes, which is how a row directly under its table is accepted.
    bool stack_range_is(std::size_t from, std::size_t to, std::initializer_list<OdsElementKind> kinds) const {
        for (std::size_t i = from; i < to; ++i)
            if (std::find(kinds.begin(), kinds.end(), state_.stack[i]) == kinds.end()) return false;
        return true;
    }

    // The day the book counts its dates from (table:calculation-settings,
    // before the sheets): a book counting from 1904, as old Mac books do,
    // keeps that date system, so its dates and the serials its formulas
    // give stay the numbers they were. Any other day leaves the 1900
    // system, which the dates are converted into; a day other than the
    // 1900 system's own (1899-12-30) is named in a warning, as its plain
    // numbers shown as dates now read as other days.
    OdsStatus read_null_date(const Attributes& attributes) {
        OdsImportState& st = state_;
        const std::size_t d = st.stack.size();
        // Depth 4 is a child of the settings element inside the spreadsheet. Once a sheet is open
        // or stored, the date system is left alone, because cells may already have been converted
        // by it.
        if (d != 4 || st.stack[2] != K::Spreadsheet || st.sheet || st.workbook.sheet_count() != 0) return {};
        auto day = ods_attribute(attributes, kTable, "date-value");
        if (!day) return day.error();
        // Reads through the optional, so both uses test first that the attribute is present.
        const auto is_day = [&](std::string_view date) { return *day == date || **day == std::string(date) + "T00:00:00"; };
        const bool from_1904 = *day && is_day("1904-01-01");
        st.workbook.date_system = from_1904 ? DateSystem::D1904 : DateSystem::D1900;
        if (*day && !from_1904 && !is_day("1899-12-30")) {
            // At most 32 characters of the file's text.
            std::size_t end = 0;
            // Steps by whole characters, so the cut does not fall inside a multi-byte one.
            for (int k = 0; k < 32 && end < (*day)->size(); ++k) kg::next_scalar(**day, end);
            formats::xlsx::push_import_warning_owned(
                st.warnings, "The ODS book counts its days from " + std::string((*day)->substr(0, end)) +
                                 "; a workbook counts from 1899-12-30 or 1904-01-01, so its numbers shown as dates "
                                 "read as other days (cells holding dates keep their day).");
        }
        return {};
    }

    // The column widths and row heights of styles, and the columns of the
    // sheet being read, which place its notes' boxes.
    OdsStatus read_size(std::string_view local, const Attributes& attributes) {
        // A style element is noted in open_style with its depth, and its property elements count
        // only as direct children, one level deeper. What they set is stored under the style's
        // name in tables by family, which the sheets, rows, columns and spans look up later. Full
        // tables silently take no more names.
        OdsImportState& st = state_;
        const std::size_t d = st.stack.size();
        using Family = OdsImportState::StyleFamily;
        if (local == "style") {
            auto family = ods_attribute(attributes, kStyle, "family");
            if (!family) return family.error();
            auto name = ods_attribute(attributes, kStyle, "name");
            if (!name) return name.error();
            std::optional<Family> kind;
            if (*family == "table-column") kind = Family::Column;
            else if (*family == "table-row") kind = Family::Row;
            else if (*family == "text") kind = Family::Text;
            else if (*family == "paragraph") kind = Family::Paragraph;
            else if (*family == "table") kind = Family::Table;
            if (*name && kind) {
                // Families other than the five above do not open a style here, so their property
                // elements find nothing to attach to.
                st.open_style.emplace(std::string(**name), *kind);
                st.open_style_depth = d;
            }
            // A table style names the master page its sheets print with.
            if (*name && kind == Family::Table) {
                auto master = ods_attribute(attributes, kStyle, "master-page-name");
                if (!master) return master.error();
                if (*master && st.table_master_pages.size() < kMaxStyles)
                    st.table_master_pages.insert_or_assign(std::string(**name), std::string(**master));
            }
        } else if (st.open_style && d == st.open_style_depth + 1 &&
                   (local == "table-column-properties" || local == "table-row-properties")) {
            const bool column = local == "table-column-properties";
            if (st.open_style->second != (column ? Family::Column : Family::Row)) return {};
            auto size = ods_attribute(attributes, kStyle, column ? "column-width" : "row-height");
            if (!size) return size.error();
            auto optimal = ods_attribute(attributes, kStyle, "use-optimal-row-height");
            if (!optimal) return optimal.error();
            auto brk = ods_attribute(attributes, kFo, "break-before");
            if (!brk) return brk.error();
            auto& breaking = column ? st.breaking_column_styles : st.breaking_row_styles;
            // The set holds only styles that start a page. page_breaks asks it for the style name
            // of each column or row element.
            if (*brk == "page" && breaking.size() < kMaxStyles) breaking.insert(st.open_style->first);
            auto& sizes = column ? st.column_widths : st.row_heights;
            if (const std::optional<double> px = ods_length_in_pixels(*size); px && sizes.size() < kMaxStyles) {
                sizes.insert_or_assign(st.open_style->first, std::max(0.0, *px));
                // A row height counts as fixed unless the style says "true" for optimal height, so
                // a missing attribute means fixed. Only a height that could be read is marked.
                if (!column && *optimal != "true") st.fixed_row_styles.insert(st.open_style->first);
            }
        } else if (st.open_style && d == st.open_style_depth + 1 && local == "text-properties" &&
                   (st.open_style->second == Family::Text || st.open_style->second == Family::Paragraph)) {
            auto look = ods_run_look(attributes, st.font_families);
            if (!look) return look.error();
            // Spans look in the text styles and paragraphs in the paragraph styles. They are kept
            // apart so that one name used in both families does not mix the two looks.
            auto& looks = st.open_style->second == Family::Text ? st.text_looks : st.paragraph_looks;
            if (looks.size() < kMaxStyles) looks.insert_or_assign(st.open_style->first, std::move(*look));
        } else if (st.open_style && d == st.open_style_depth + 1 && local == "table-properties" &&
                   st.open_style->second == Family::Table) {
            auto display = ods_attribute(attributes, kTable, "display");
            if (!display) return display.error();
            // The tab's colour: the standard attribute, else the one Calc
            // wrote before there was one.
            auto tab = ods_attribute(attributes, kTable, "tab-color");
            if (!tab) return tab.error();
            auto old_tab = ods_attribute(attributes, kTableOoo, "tab-color");
            if (!old_tab) return old_tab.error();
            auto writing = ods_attribute(attributes, kStyle, "writing-mode");
            if (!writing) return writing.error();
            OdsTableLook look;
            look.hidden = *display == "false";
            if (*tab) look.tab_color = hash_rrggbb_value(**tab);
            // The older attribute also steps in when the standard one is there but holds no valid
            // colour.
            if (!look.tab_color && *old_tab) look.tab_color = hash_rrggbb_value(**old_tab);
            look.right_to_left = *writing == "rl-tb" || *writing == "rl";
            // A look equal to the default is not stored, as open_table treats a missing entry the
            // same way and the table has limited room.
            if (look != OdsTableLook{} && st.table_looks.size() < kMaxStyles)
                st.table_looks.insert_or_assign(st.open_style->first, look);
        } else if (local == "table-column" && st.sheet && !st.row && d > st.table_depth) {
            // Taken before add_lines moves the count on, so it is the first column this element
            // stands for.
            const std::uint32_t first = st.sheet_columns.lines;
            auto count = add_lines(attributes, "number-columns-repeated", st.column_widths, st.sheet->default_col_width,
                                   st.sheet_columns, kSheetColumns, st.sized_columns);
            if (!count) return count.error();
            auto hidden = hidden_line(attributes);
            if (!hidden) return hidden.error();
            if (*hidden) hide_ods_lines(st, st.sheet->cols, first, *count, kSheetColumns);
            if (auto broken =
                    page_breaks(attributes, st.breaking_column_styles, st.sheet->print.col_breaks, first, *count, false);
                !broken)
                return broken;
            auto style = line_style(attributes);
            if (!style) return style.error();
            // Given to the column or to its written cells at the sheet's end.
            // Neighbours of one style are one run: a run of cells across
            // them stands in one format.
            if (*style != 0 && first < kSheetColumns) {
                // The check above makes the subtraction positive, and the repeat is cut at the
                // sheet's edge. Elements past the edge leave no style.
                const std::uint32_t n = std::min(*count, kSheetColumns - first);
                auto& runs = st.column_styles;
                if (!runs.empty() && runs.back()[2] == *style && runs.back()[0] + runs.back()[1] == first)
                    runs.back()[1] += n;
                else
                    runs.push_back({first, n, *style});
            }
        }
        return {};
    }

    // A column or row element's repeat count, its lines added to the
    // sheet's sizes by its style (the sheet's own size without one).
    static Result<std::uint32_t, SpreadsheetFileError> add_lines(
        const Attributes& attributes, std::string_view repeat, const std::map<std::string, double, std::less<>>& sizes,
        float fallback, OdsLineSizes& lines, std::uint32_t limit, std::vector<OdsSizedLines>& sized,
        const std::set<std::string, std::less<>>* fixed = nullptr) {
        auto repeated = ods_attribute(attributes, kTable, repeat);
        if (!repeated) return repeated.error();
        auto count = parse_ods_count(*repeated, UINT32_MAX);
        if (!count) return count.error();
        auto style = ods_attribute(attributes, kTable, "style-name");
        if (!style) return style.error();
        double size = fallback;
        // Read before the lines are added at the end, as it gives the place of the new entry in
        // the list of sized lines.
        const std::uint32_t first = lines.lines;
        if (*style)
            if (auto it = sizes.find(**style); it != sizes.end()) {
                size = it->second;
                const bool set = fixed != nullptr && fixed->contains(**style);
                if (first < limit) {
                    const std::uint32_t n = std::min(*count, limit - first);
                    // Extends the previous entry when size, fixed flag and position all fit. Only
                    // lines whose style gives a size enter this list; the others appear in the
                    // running sizes with the fallback.
                    if (!sized.empty() && sized.back().size == size && sized.back().fixed == set &&
                        sized.back().first + sized.back().count == first)
                        sized.back().count += n;
                    else
                        sized.push_back({first, n, size, set});
                }
            }
        lines.add(*count, size, limit);
        // The count goes back as the file gives it, not cut to the sheet, so callers have to limit
        // it themselves before they use it as a range.
        return *count;
    }

    // The manual page breaks of a column or row element whose style starts a
    // page: kept as the first line of the new page, as a package keeps them,
    // one before each line it repeats (Calc writes neighbouring breaking lines
    // as one repeated element), by the rule every reader keeps breaks by.
    OdsStatus page_breaks(const Attributes& attributes, const std::set<std::string, std::less<>>& breaking,
                          std::vector<std::uint32_t>& breaks, std::uint32_t first, std::uint32_t count,
                          bool rows) {
        auto style = ods_attribute(attributes, kTable, "style-name");
        if (!style) return style.error();
        if (!*style || !breaking.contains(**style)) return {};
        // Added in 64 bits, since a repeat may be as large as 32 bits allow: 5 plus 4294967295
        // would wrap to 4 and lose the breaks.
        const std::uint64_t end = std::min<std::uint64_t>(std::uint64_t{first} + count, rows ? kSheetRows : kSheetColumns);
        for (std::uint64_t line = first; line < end; ++line)
            if (add_page_break_from_file(breaks, line, rows, state_.sheet->name, &state_.warnings) ==
                PageBreakTaken::full)
                break;
        return {};
    }

    // The model style of a column's or row's default cell style; 0 for none.
    Result<std::uint32_t, SpreadsheetFileError> line_style(const Attributes& attributes) {
        auto name = ods_attribute(attributes, kTable, "default-cell-style-name");
        if (!name) return name.error();
        return *name ? ods_cell_style_id(state_, **name) : 0;
    }

    // Whether a column or row is hidden: collapsed, or filtered out.
    static Result<bool, SpreadsheetFileError> hidden_line(const Attributes& attributes) {
        auto visibility = ods_attribute(attributes, kTable, "visibility");
        if (!visibility) return visibility.error();
        return *visibility == "collapse" || *visibility == "filter";
    }

    // The text being read: the open note's, else the open cell's.
    OdsParagraphText* text_target() {
        // While a note is open its text goes to the note, although the cell around it is open too.
        // The pointer is good only until the note or cell is closed, and it is null outside a
        // cell.
        auto& cell = state_.cell;
        if (!cell) return nullptr;
        if (cell->open_note) return &*cell->open_note;
        return &*cell;
    }

    // Inside a paragraph with only paragraphs and inline containers open from it.
    bool in_counted_text(std::size_t depth) {
        // The range starts at the paragraph itself. With a cell at depth 5, its paragraph at 6 and
        // a span at 7, text arrives at depth 8, and elements 6 and 7 must both be of the two
        // kinds. Text in a frame or other unknown element inside the paragraph is therefore left
        // out.
        const OdsParagraphText* target = text_target();
        return target != nullptr && target->paragraph_depth && depth >= *target->paragraph_depth &&
               stack_range_is(*target->paragraph_depth, depth, {K::Paragraph, K::Inline});
    }

    OdsStatus open_element(OdsElementKind kind, const Attributes& attributes) {
        OdsImportState& st = state_;
        // Each case checks this depth against the element it must belong to. An element in an
        // unexpected place changes nothing, but it is still pushed below, so what it holds fails
        // the depth tests too.
        const std::size_t d = st.stack.size();
        OdsStatus status = {};
        switch (kind) {
        case K::Spreadsheet:
            if (d == 2 && st.stack[0] == K::DocumentContent && st.stack[1] == K::Body) {
                if (st.spreadsheet_seen) return ods_xml_error("multiple spreadsheets in one document");
                st.spreadsheet_seen = true;
                // Every style has been read: the default one is known.
                settle_ods_default_style(st);
            }
            break;
        case K::Table:
            // Only tables directly in the spreadsheet become sheets. One nested in a cell lies
            // deeper, and its rows and cells are ignored with it.
            if (d == 3 && st.stack[0] == K::DocumentContent && st.stack[1] == K::Body && st.stack[2] == K::Spreadsheet)
                status = open_table(attributes);
            break;
        case K::Row:
            // Each row's start is a budget point: a program asked to stop reads no further.
            if (stop_at_budget_point(BudgetPoint::FileRead))
                return SpreadsheetFileError{formats::xlsx::FileErrorKind::Invalid, std::string(formats::xlsx::kReadStoppedCause)};
            // Row groups may be nested to any depth between the table and the row, but nothing
            // else may stand between them.
            if (st.sheet && d > st.table_depth && stack_range_is(st.table_depth + 1, d, {K::RowContainer})) {
                // Columns are declared before the rows, so the first row is the point where all
                // column sizes are known.
                if (!st.columns_settled) settle_ods_line_sizes(st, true);
                // The row's lines are added when it opens and not when it closes, because the
                // boxes of notes in its cells are placed by them. next_row still points at the
                // first line of this element here, and the calls below rely on that.
                auto count = add_lines(attributes, "number-rows-repeated", st.row_heights, st.sheet->default_row_height,
                                       st.sheet_rows, kSheetRows, st.sized_rows, &st.fixed_row_styles);
                if (!count) return count.error();
                auto hidden = hidden_line(attributes);
                if (!hidden) return hidden.error();
                if (*hidden) hide_ods_lines(st, st.sheet->rows, st.next_row, *count, kSheetRows);
                if (auto broken = page_breaks(attributes, st.breaking_row_styles, st.sheet->print.row_breaks,
                                              st.next_row, *count, true);
                    !broken)
                    return broken;
                auto style = line_style(attributes);
                if (!style) return style.error();
                if (*style != 0) style_ods_rows(st, st.next_row, *count, *style);
                st.row = OdsRow{{}, d, *count, 0, *style};
            }
            break;
        case K::Cell:
        case K::CoveredCell:
            if (st.row && d == st.row->row_depth + 1) status = open_cell(kind, attributes);
            break;
        case K::Paragraph:
            if (st.cell && d == (st.cell->open_note ? st.cell->open_note->note_depth : st.cell->cell_depth) + 1) {
                OdsParagraphText& target = *text_target();
                // Paragraphs are counted, so an empty one keeps its line: an empty paragraph
                // followed by "b" gives a newline and then "b". Testing whether the text is empty
                // would lose that first line.
                if (target.paragraphs > 0)
                    if (OdsStatus pushed = push_ods_cell_text(target, "\n"); !pushed) return pushed;
                ++target.paragraphs;
                target.paragraph_depth = d;
                // White space at the start of the new paragraph is dropped, as is a space held
                // back at the end of the one before.
                target.has_content = target.pending_space = false;
                status = open_paragraph_look(target, attributes);
            }
            break;
        case K::Note:
            if (st.cell && !st.cell->open_note && d == st.cell->cell_depth + 1) status = open_note(attributes);
            break;
        case K::NoteAuthor:
        case K::NoteDate:
            // Author and date count only as direct children of the note. Their depth lets
            // append_text send the text inside them to the right field.
            if (st.cell && st.cell->open_note && d == st.cell->open_note->note_depth + 1) {
                st.cell->open_note->field_depth = d;
                st.cell->open_note->field_is_date = kind == K::NoteDate;
            }
            break;
        case K::LinkSource:
            if (st.sheet && d == st.table_depth + 1) st.sheet_has_link_source = true;
            break;
        case K::Space:
        case K::Tab:
        case K::LineBreak:
            if (in_counted_text(d)) status = put_text_mark(kind, attributes);
            break;
        case K::Inline:
            if (in_counted_text(d)) status = open_span_look(*text_target(), attributes);
            break;
        default: break;
        }
        if (!status) return status;
        // Pushed only once the element has been handled, so the depth noted in the cases above is
        // the index it gets here. On an error it is not pushed, and reading ends.
        st.stack.push_back(kind);
        return {};
    }

    // A link in a cell's own text (a note's are not kept): the first one is
    // the cell's.
    OdsStatus read_link(const Attributes& attributes) {
        std::optional<OdsCellRecord>& cell = state_.cell;
        if (!cell || cell->open_note || cell->link || !in_counted_text(state_.stack.size())) return {};
        auto href = ods_attribute(attributes, kXlink, "href");
        if (!href) return href.error();
        // An empty address does not use up the cell's one link, so a later link in the same cell
        // can still be taken.
        if (*href && !(*href)->empty()) cell->link = std::string(**href);
        return {};
    }

    OdsStatus open_table(const Attributes& attributes) {
        OdsImportState& st = state_;
        if (st.workbook.sheet_count() >= kMaxSheets) return ods_too_large("ODS contains more than 1024 sheets");
        auto attribute = ods_attribute(attributes, kTable, "name");
        if (!attribute) return attribute.error();
        // A sheet without a name is read as having an empty one, which the steps below replace
        // with a valid name.
        const std::string as_read(attribute->value_or(""));
        std::string_view trimmed = as_read;
        while (trimmed.starts_with('\'')) trimmed.remove_prefix(1);
        while (trimmed.ends_with('\'')) trimmed.remove_suffix(1);
        std::string name = fix_sheet_name(trimmed, st.workbook.sheet_count(), st.workbook, &st.sheet_name_suffixes);
        // If the repaired name is still not accepted by the workbook, an unused one is taken, so
        // the sheet is kept whatever its name was.
        if (!validate_sheet_name(st.workbook, name).ok()) name = unused_sheet_name(st.workbook);
        // Calc names the cache of another file's sheet "'<file URL>'#<sheet>",
        // a name none of its own sheets can have; whether it is one is known
        // when its link source has been met.
        st.sheet_named_as_link = as_read.starts_with('\'') && as_read.find("'#") != std::string::npos;
        st.sheet_has_link_source = false;
        // Compared with the name as read, so taking off apostrophes alone already counts as
        // renaming. For a name that looks like a linked sheet's, the warning waits until the table
        // closes, since that sheet may be dropped altogether.
        st.sheet_renamed = name != as_read;
        st.sheet_name_as_read = as_read;
        if (st.sheet_renamed && !st.sheet_named_as_link) formats::xlsx::push_import_warning(st.warnings, kRenamedWarning);
        auto style = ods_attribute(attributes, kTable, "style-name");
        if (!style) return style.error();
        st.sheet = new_sheet(std::move(name));
        if (const auto look = *style ? st.table_looks.find(**style) : st.table_looks.end(); look != st.table_looks.end()) {
            if (look->second.hidden) st.sheet->visibility = SheetVisibility::Hidden;
            if (look->second.tab_color) st.sheet->tab_color = Color::from_rgb(*look->second.tab_color);
            st.sheet->right_to_left = look->second.right_to_left;
        }
        // The number of warnings before the print settings are read, so that those added by them
        // can be cut off again below.
        const std::size_t warned = st.warnings.texts.size();
        st.sheet->print = ods_sheet_print_settings(st, st.sheet->name, *style);
        auto ranges = ods_attribute(attributes, kTable, "print-ranges");
        if (!ranges) return ranges.error();
        if (*ranges) {
            // A sheet prints one area: the others are named, not kept.
            const OdsPrintRanges read = ods_print_ranges(**ranges);
            st.sheet->print.print_area = read.first;
            if (read.more) warn_print_ranges_skipped(st.warnings, st.sheet->name);
        }
        // What a linked file's cached sheet prints goes with the sheet.
        if (st.sheet_named_as_link) st.warnings.texts.resize(warned);
        // From here on, everything kept per sheet is set back. A new field of that sort has to be
        // reset here as well, or it would carry over from the sheet before.
        st.header_rows.reset();
        st.header_columns.reset();
        st.sheet_formatted_cells = 0;
        st.sheet_columns = {};
        st.sheet_rows = {};
        st.column_styles.clear();
        st.row_reach.clear();
        st.foot_rows_style.reset();
        st.pending_rows.reset();
        st.foot_rows_from.reset();
        st.plain_rows.clear();
        st.styled_rows.clear();
        st.sized_columns.clear();
        st.sized_rows.clear();
        st.columns_settled = false;
        // open_element accepts a table only at this depth, so rows, columns and the closing of the
        // sheet are all measured from it.
        st.table_depth = 3;
        st.next_row = 0;
        return {};
    }

    OdsStatus open_cell(OdsElementKind kind, const Attributes& attributes) {
        OdsCellRecord cell;
        auto calc_type = ods_attribute(attributes, kCalcExt, "value-type");
        if (!calc_type) return calc_type.error();
        auto office_type = ods_attribute(attributes, kOffice, "value-type");
        if (!office_type) return office_type.error();
        // An error type in Calc's extension attribute goes before the standard one. Any other
        // extension type is ignored in favour of the standard attribute.
        const std::optional<std::string_view> type = *calc_type == "error" ? *calc_type : *office_type;
        // The type decides which attribute holds the value: "date" reads date-value, while
        // numbers, percentages, currencies and errors stay with the plain one. A cell without a
        // type also looks there.
        std::string_view value_name = "value";
        if (type == "date") value_name = "date-value";
        else if (type == "time") value_name = "time-value";
        else if (type == "string") value_name = "string-value";
        else if (type == "boolean") value_name = "boolean-value";
        auto repeated = ods_attribute(attributes, kTable, "number-columns-repeated");
        if (!repeated) return repeated.error();
        auto columns_repeated = parse_ods_count(*repeated, UINT32_MAX);
        if (!columns_repeated) return columns_repeated.error();
        auto spanned = ods_attribute(attributes, kTable, "number-columns-spanned");
        if (!spanned) return spanned.error();
        auto columns_spanned = parse_ods_count(*spanned, kSheetColumns);
        if (!columns_spanned) return columns_spanned.error();
        auto rows = ods_attribute(attributes, kTable, "number-rows-spanned");
        if (!rows) return rows.error();
        auto rows_spanned = parse_ods_count(*rows, kSheetRows);
        if (!rows_spanned) return rows_spanned.error();
        auto value = ods_attribute(attributes, kOffice, value_name);
        if (!value) return value.error();
        auto formula = ods_attribute(attributes, kTable, "formula");
        if (!formula) return formula.error();
        auto style = ods_attribute(attributes, kTable, "style-name");
        if (!style) return style.error();
        // Copied into the record, because the attributes are gone by the time the cell closes and
        // finish_ods_cell uses it.
        if (*style) cell.style_name = std::string(**style);
        if (type) cell.value_type = std::string(*type);
        if (*value) cell.value = std::string(**value);
        cell.has_formula = formula->has_value();
        cell.cell_depth = state_.stack.size();
        cell.columns_repeated = *columns_repeated;
        cell.columns_spanned = *columns_spanned;
        cell.rows_spanned = *rows_spanned;
        cell.covered = kind == K::CoveredCell;
        // Set last, so an attribute that cannot be read leaves no half-filled cell open.
        state_.cell = std::move(cell);
        return {};
    }

    OdsStatus open_note(const Attributes& attributes) {
        OdsNoteRecord note;
        note.of_note = true;
        note.note_depth = state_.stack.size();
        auto display = ods_attribute(attributes, kOffice, "display");
        if (!display) return display.error();
        note.shown = *display == "true";
        // Placed when the note opens, while its attributes are at hand, using the column and row
        // sizes read up to then.
        if (state_.sheet) note.box = note_box(attributes, state_);
        state_.cell->open_note = std::move(note);
        return {};
    }

    // A paragraph of a cell or note: the look of its style is in force in it.
    OdsStatus open_paragraph_look(OdsParagraphText& text, const Attributes& attributes) {
        auto style = ods_attribute(attributes, kText, "style-name");
        if (!style) return style.error();
        text.paragraph_look = {};
        if (*style)
            if (auto it = state_.paragraph_looks.find(**style); it != state_.paragraph_looks.end())
                text.paragraph_look = it->second;
        text.spans.clear();
        // A mark is made even when the style sets nothing, as the look of the previous paragraph
        // has to end here.
        mark_run(text, text.paragraph_look);
        return {};
    }

    // A span: what its text style sets goes over the look around it until
    // it closes.
    OdsStatus open_span_look(OdsParagraphText& text, const Attributes& attributes) {
        auto style = ods_attribute(attributes, kText, "style-name");
        if (!style) return style.error();
        // The look around the span is that of the innermost open span, or the paragraph's when
        // there is none. Each entry on the list holds the full combined look, so closing a span
        // only has to go back to the entry before it.
        OdsRunLook look = text.spans.empty() ? text.paragraph_look : text.spans.back().second;
        if (*style)
            if (auto it = state_.text_looks.find(**style); it != state_.text_looks.end()) look = look.under(it->second);
        mark_run(text, look);
        // Stored with the span's depth, by which close_element knows when to drop it. Links and
        // other inline elements get an entry too, even without a style.
        text.spans.emplace_back(state_.stack.size(), std::move(look));
        return {};
    }

    // Notes that a look begins at the current end of the text. Whether a space is being held back
    // is noted as well: that space came before the change and belongs to the old look, but it is
    // not in the text yet, so write_held_space may have to move the mark.
    static void mark_run(OdsParagraphText& text, const OdsRunLook& look) {
        if (text.run_marks.size() < kMaxRunMarks)
            text.run_marks.push_back({text.text.size(), look, text.pending_space});
        else
            text.runs_lost = true;
    }

    // The space held back before a change of run properties has been
    // written: the change comes after it.
    static OdsStatus write_held_space(OdsParagraphText& target) {
        if (OdsStatus pushed = push_ods_cell_text(target, " "); !pushed) return pushed;
        target.pending_space = false;
        // Goes back over the marks made where the space now stands. In a bold span holding "bold "
        // followed by "x", the mark for the span's end was set at 4, and it moves to 5 so the
        // space stays bold. A mark set before the space was met, as for a span that begins with
        // one, is left in place and takes the space into its run.
        for (auto it = target.run_marks.rbegin(); it != target.run_marks.rend() && it->at == target.text.size() - 1; ++it)
            if (it->after_held_space) {
                it->at += 1;
                it->after_held_space = false;
            }
        return {};
    }

    // A finished note becomes its cell's (the last of several).
    void finish_note() {
        OdsNoteRecord& note = *state_.cell->open_note;
        Comment c;
        // The runs are built first, because they are cut from the note's text, which is moved away
        // below.
        c.runs = ods_text_runs(note);
        c.author = std::move(note.author);
        c.text = std::move(note.text);
        c.visible = note.shown;
        c.box = note.box;
        if (!note.date.empty()) c.dates.push_back(std::move(note.date));
        state_.cell->note = std::make_shared<const Comment>(std::move(c));
        // The reference taken above ends with this, so the note must not be touched after it.
        state_.cell->open_note.reset();
    }

    OdsStatus put_text_mark(OdsElementKind kind, const Attributes& attributes) {
        OdsParagraphText& cell = *text_target();
        char ch = ' ';
        std::uint32_t count = 1;
        if (kind == K::Tab) {
            ch = '\t';
        } else if (kind == K::LineBreak) {
            ch = '\n';
        } else {
            // Without a count the element stands for one space. These spaces are written as they
            // are and not collapsed, which is how a file keeps several in a row.
            auto c = ods_attribute(attributes, kText, "c");
            if (!c) return c.error();
            if (*c) {
                std::string_view digits = **c;
                if (digits.starts_with('+')) digits.remove_prefix(1);
                if (digits.empty()) return ods_xml_error("text:c: cannot parse integer from empty string");
                // With an empty string and foreign characters ruled out here, a failed parse below
                // can only mean that the number is too large.
                if (!std::all_of(digits.begin(), digits.end(), [](char x) { return x >= '0' && x <= '9'; }))
                    return ods_xml_error("text:c: invalid digit found in string");
                const std::optional<std::uint32_t> parsed = parse_u32(digits);
                if (!parsed) return ods_xml_error("text:c: number too large to fit in target type");
                count = *parsed;
            }
            if (count > kMaxRepeatedSpaces) return ods_too_large("ODS repeated spaces exceed 1 MiB");
        }
        // A space held back from ordinary text comes before the tab, break or spaces, and the mark
        // itself then counts as content, so white space after it is held and not dropped.
        if (cell.pending_space)
            if (OdsStatus written = write_held_space(cell); !written) return written;
        cell.has_content = true;
        if (cell.text.size() + count > kMaxCellTextBytes) return text_too_large(cell);
        cell.text.append(count, ch);
        return {};
    }

    OdsStatus append_text(std::string_view text) {
        if (state_.cell && state_.cell->open_note) {
            OdsNoteRecord& note = *state_.cell->open_note;
            // Only text directly in the author or date element is taken, and it is added without
            // collapsing white space. It may come in pieces, so it is appended.
            if (note.field_depth && state_.stack.size() == *note.field_depth + 1) {
                std::string& field = note.field_is_date ? note.date : note.author;
                if (field.size() + text.size() > kMaxCellTextBytes) return text_too_large(note);
                field += text;
                return {};
            }
        }
        if (!in_counted_text(state_.stack.size())) return {};
        OdsParagraphText& cell = *text_target();
        std::size_t run_start = 0;  // the start of the content run not yet appended
        const auto flush = [&](std::size_t upto) -> OdsStatus {
            if (upto > run_start)
                if (OdsStatus pushed = push_ods_cell_text(cell, text.substr(run_start, upto - run_start)); !pushed)
                    return pushed;
            return {};
        };
        // Collapses white space as OpenDocument asks: at the start of a paragraph it is dropped,
        // and elsewhere a stretch becomes one held space, written only when content follows. "  a
        // \n b " gives "a b". The flags live in the record and not here, so a stretch split over
        // several text events or spans still gives one space. Scanning bytes is enough, as UTF-8
        // does not use these values inside longer characters.
        for (std::size_t i = 0; i < text.size(); ++i) {
            const char c = text[i];
            if (c == '\t' || c == '\n' || c == '\r' || c == ' ') {
                // The content before the white space is written first, since the start of the run
                // then moves past it.
                if (OdsStatus flushed = flush(i); !flushed) return flushed;
                run_start = i + 1;
                cell.pending_space = cell.has_content;
                continue;
            }
            if (cell.pending_space) {
                if (OdsStatus flushed = flush(i); !flushed) return flushed;
                if (OdsStatus written = write_held_space(cell); !written) return written;
                run_start = i;
            }
            cell.has_content = true;
        }
        return flush(text.size());
    }

    OdsStatus close_element() {
        OdsImportState& st = state_;
        if (st.stack.empty()) return ods_xml_error("unexpected closing element");
        // Popped first, so the size that remains is the depth the closed element had. The steps
        // below compare it with the remembered depths and go from the inside out: span, note,
        // cell, row, header group, sheet.
        st.stack.pop_back();
        const std::size_t d = st.stack.size();
        close_ods_style_element(st, d);
        close_ods_page_element(st, d);
        if (st.open_style && st.open_style_depth == d) st.open_style.reset();
        // Has to come before the note is finished, as the open spans may be the note's. The new
        // mark brings back the look around the closed span.
        if (OdsParagraphText* text = text_target(); text && !text->spans.empty() && text->spans.back().first == d) {
            text->spans.pop_back();
            mark_run(*text, text->spans.empty() ? text->paragraph_look : text->spans.back().second);
        }
        if (st.cell && st.cell->open_note) {
            OdsNoteRecord& note = *st.cell->open_note;
            if (note.paragraph_depth == d) note.paragraph_depth.reset();
            if (note.field_depth == d) note.field_depth.reset();
            // Last of the three, because it does away with the note the reference points to.
            if (note.note_depth == d) finish_note();
        }
        if (st.cell && st.cell->paragraph_depth == d) st.cell->paragraph_depth.reset();
        if (st.cell && st.cell->cell_depth == d) {
            // Taken out of the state before it is finished, so no cell is open while
            // finish_ods_cell runs or after it fails. The row below is handled in the same way.
            const OdsCellRecord cell = std::move(*st.cell);
            st.cell.reset();
            if (OdsStatus finished = finish_ods_cell(st, cell); !finished) return finished;
        }
        if (st.row && st.row->row_depth == d) {
            const OdsRow row = std::move(*st.row);
            st.row.reset();
            if (st.sheet)
                if (OdsStatus applied = apply_ods_row(st, row); !applied) return applied;
        }
        // Header rows and columns print on every page.
        if (st.sheet && st.header_rows && st.header_rows->first == d) {
            // The rows of the group have been applied by now and next_row has moved past them: a
            // group from row 0 with next_row at 2 gives titles 0 to 1. An empty group sets none.
            if (st.next_row > st.header_rows->second)
                st.sheet->print.title_rows = std::pair{st.header_rows->second, st.next_row - 1};
            st.header_rows.reset();
        }
        if (st.sheet && st.header_columns && st.header_columns->first == d) {
            const std::uint32_t end = st.sheet_columns.lines;
            if (end > st.header_columns->second)
                st.sheet->print.title_cols = std::pair{st.header_columns->second, end - 1};
            st.header_columns.reset();
        }
        if (st.sheet && d == st.table_depth) {
            // All that was gathered for the sheet is settled while the sheet is still in the
            // state, before it is moved into the workbook. The columns are still open at this
            // point only when the sheet had no row.
            settle_ods_foot_rows(st);
            settle_ods_column_styles(st);
            if (!st.columns_settled) settle_ods_line_sizes(st, true);
            settle_ods_line_sizes(st, false);
            // A sheet is dropped as a linked file's cache only when both its name and its link
            // source say so. With the name alone it is an ordinary sheet, and its held-back
            // renaming warning is given now.
            if (!(st.sheet_named_as_link && st.sheet_has_link_source)) {
                if (st.sheet_named_as_link && st.sheet_renamed)
                    formats::xlsx::push_import_warning(st.warnings, kRenamedWarning);
                st.workbook.push_sheet(std::move(*st.sheet));
                // Added together with the sheet, so the names as read keep the same order and
                // number as the sheets in the workbook. A dropped sheet enters neither, and its
                // formatted cells are not counted.
                st.sheet_names_as_read.push_back(std::move(st.sheet_name_as_read));
                st.formatted_cells += st.sheet_formatted_cells;
            }
            st.sheet.reset();
        }
        return {};
    }
};

}  // namespace

// These three build the errors of this reader, which differ in kind. Only the XML kind gets the
// "ODS: " prefix; the other two keep the message as given.
SpreadsheetFileError ods_xml_error(std::string_view message) {
    return SpreadsheetFileError{formats::xlsx::FileErrorKind::Xml, "ODS: " + std::string(message)};
}
SpreadsheetFileError ods_invalid(std::string_view message) {
    return SpreadsheetFileError{formats::xlsx::FileErrorKind::Invalid, std::string(message)};
}
SpreadsheetFileError ods_too_large(std::string_view message) {
    return SpreadsheetFileError{formats::xlsx::FileErrorKind::TooLarge, std::string(message)};
}

namespace {

// The events of one part (or flat document) into `state`.
OdsStatus read_ods_events(OdsImportState& state, std::string_view xml) {
    ContentReader reader(state);
    if (std::optional<formats::opc::XmlEventError> failed = formats::opc::read_xml_events(xml, reader)) {
        // An error set by a handler comes first, as it has its own kind. What remains are faults
        // found by the XML reader itself, which are reported as XML errors.
        if (reader.error) return *reader.error;
        if (failed->undefined_entity) return ods_xml_error("unsupported XML entity");
        return ods_xml_error(failed->message);
    }
    return {};
}

}  // namespace

void read_ods_styles(OdsImportState& state, std::string_view styles) {
    const OdsStatus read = read_ods_events(state, styles);
    // A styles part that cannot be read costs the book its named styles,
    // not its content.
    if (!read || !state.stack.empty()) {
        // Elements left open by a broken part would make the content's root look nested, and the
        // open styles would attach to elements of the next part.
        state.stack.clear();
        state.named_cell_styles.clear();
        state.number_styles.clear();
        state.default_cell_look = {};
        state.open_cell_style.reset();
        state.open_number_style.reset();
        state.open_style.reset();
        state.page_layouts.clear();
        state.master_pages.clear();
        state.default_page_layout.reset();
        state.open_page_layout.reset();
        state.open_master_page.reset();
        formats::xlsx::push_import_warning(state.warnings, kStylesLostWarning);
    }
    // The content has a root of its own.
    state.root_seen = false;
}

OdsStatus read_ods_content(OdsImportState& state, std::string_view content) {
    if (OdsStatus read = read_ods_events(state, content); !read) return read;
    // The events can end without an error and still lack something: no root at all, elements left
    // open, or a root without a spreadsheet in its body. Each of these fails the import.
    if (!state.root_seen || !state.stack.empty() || !state.spreadsheet_seen)
        return ods_xml_error("incomplete ODS document");
    return {};
}

}  // namespace kg::sheet::io::ods
