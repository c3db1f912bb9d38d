/*
 * Writes sheet cells as HTML tables and reads a pasted HTML table back into rows of text and
 * numbers. On the way out, two entry points check their limits, write their own table shell and
 * share one row writer, which sends its output through a capped buffer that refuses further text
 * after its first refusal. On the way in, a single forward scan of the markup collects raw text
 * into one open cell, and closing that cell decodes the text and adds it to the last row. A
 * separate step guesses a number format from displayed text and keeps the guess only if rendering
 * the number with it gives that text again.
 */
#include "components/model/display/clipboard_html.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "base/unicode_text.h"
#include "base/utf8.h"
#include "components/model/display/cell_text.h"
#include "components/model/workbook/sheet_access.h"
#include "components/numfmt/format_render.h"

namespace kg::sheet {
namespace {

// The map need not hold an entry for a line; one without an entry counts as visible.
bool line_hidden(const LineMap& lines, std::uint32_t index) {
    const auto it = lines.find(index);
    return it != lines.end() && it->second.hidden;
}

bool is_rtl_char(char32_t c) {
    return (c >= 0x0590 && c <= 0x08FF) || (c >= 0xFB1D && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF);
}

// Each value starts with a space so that it can follow the previous attribute directly; None adds
// nothing to the tag.
std::string_view direction_attribute(CellTextDirection d) {
    switch (d) {
        case CellTextDirection::Auto:
            return " dir=\"auto\"";
        case CellTextDirection::LeftToRight:
            return " dir=\"ltr\"";
        case CellTextDirection::None:
            break;
    }
    return "";
}

// What the writers show of a cell's style: bold, italic, font and fill
// colours and horizontal alignment.
struct CellLook {
    bool bold = false;
    bool italic = false;
    std::optional<std::string> color;       // "#RRGGBB"
    std::optional<std::string> background;  // "#RRGGBB"
    std::string_view align;                 // "left", "center", "right" or nothing
};

// Resolves the style in effect at the cell, then the alignment. `direction` must come from
// cell_text_direction for the same cell, because the default alignment depends on it.
CellLook cell_look(const Workbook& workbook, const Sheet& sheet, std::uint32_t row, std::uint32_t col,
                   const Value& value, CellTextDirection direction) {
    const Style& style = workbook.styles.get(effective_style_id(sheet, row, col));
    CellLook look;
    look.bold = style.font.bold;
    look.italic = style.font.italic;
    // An automatic colour is left unset, so no colour is written and the reading program's own
    // default applies. The same holds for the fill below, which also needs a pattern other than
    // None.
    if (style.font.color.kind != Color::Kind::Auto) look.color = color_to_hex(style.font.color, workbook.theme);
    if (style.fill.pattern != FillPattern::None && style.fill.fg.kind != Color::Kind::Auto)
        look.background = color_to_hex(style.fill.fg, workbook.theme);
    switch (style.align.h) {
        case HAlign::Left:
            look.align = "left";
            break;
        case HAlign::Center:
            look.align = "center";
            break;
        case HAlign::Right:
            look.align = "right";
            break;
        default:
            // Without an explicit left, center or right, numbers go to the right, or to the left
            // on a right-to-left sheet. Other values get "left", except under dir="auto": there
            // the alignment stays empty so that the side can follow the direction the reader finds
            // in the text.
            if (value.is_number()) look.align = sheet.right_to_left ? "left" : "right";
            else if (direction != CellTextDirection::Auto) look.align = "left";
            break;
    }
    return look;
}

// Every declaration ends in a semicolon, so the result can be appended to a style attribute that
// already holds some. A bold cell aligned right gives "font-weight:bold;text-align:right;".
std::string cell_css_style(const CellLook& look) {
    std::string css;
    if (look.bold) css += "font-weight:bold;";
    if (look.italic) css += "font-style:italic;";
    if (look.color) css += "color:" + *look.color + ";";
    if (look.background) css += "background:" + *look.background + ";";
    if (!look.align.empty()) css += "text-align:" + std::string(look.align) + ";";
    return css;
}

// The same look in the attributes and tags that readers without CSS take
// (spreadsheet programs importing a page read these, not inline styles).
std::string cell_presentational_attributes(const CellLook& look) {
    // Each attribute brings its own leading space, since the caller writes this straight after the
    // closing quote of the style attribute.
    std::string out;
    if (look.background) out += " bgcolor=\"" + *look.background + "\"";
    if (!look.align.empty()) out += " align=\"" + std::string(look.align) + "\"";
    return out;
}

// `body` must already be escaped, as it is placed between the tags unchanged. The font tag ends up
// innermost and bold outermost: x in bold red gives <b><font color="#FF0000">x</font></b>.
std::string wrap_in_presentational_tags(const CellLook& look, std::string body) {
    if (look.color) body = "<font color=\"" + *look.color + "\">" + body + "</font>";
    if (look.italic) body = "<i>" + body + "</i>";
    if (look.bold) body = "<b>" + body + "</b>";
    return body;
}

// Output that gives up as a whole once it would pass the cap.
class CappedText {
public:
    explicit CappedText(std::size_t cap) : cap_(cap) {}
    bool write(std::string_view chunk) {
        // A refusal is permanent. With a cap of 10 and 8 bytes held, a chunk of 3 is refused, and
        // so is a later chunk of 1 that would fit; otherwise the text could go on after a gap.
        // Reaching the cap exactly is allowed.
        if (failed_ || text_.size() + chunk.size() > cap_) {
            failed_ = true;
            return false;
        }
        text_.append(chunk);
        return true;
    }
    bool failed() const { return failed_; }
    // Moves the text out whether or not a write was refused, so a caller with a real cap must ask
    // failed() first.
    std::string take() { return std::move(text_); }

private:
    std::size_t cap_;
    std::string text_;
    bool failed_ = false;
};

// The clipboard flavour's write: the bytes appended unless the output
// would pass its cap (4 MiB for the clipboard); true when refused.
bool append_capped_4mib(CappedText& out, std::string_view bytes) { return !out.write(bytes); }

// One character, UTF-8 encoded, through the cap; true when refused.
bool push_char_capped(CappedText& out, char32_t c) {
    std::string bytes;
    kg::append_utf8(bytes, c);
    return append_capped_4mib(out, bytes);
}

// Page relies on the style sheet in the document head and repeats the look as old-style attributes
// and tags. Clipboard has no head, so each cell carries its border, padding and white-space rules
// inline.
enum class HtmlFlavour : std::uint8_t { Page, Clipboard };

// The rows of `range` as table rows: hidden rows left out, hidden columns
// kept, each merge drawn once at its first visible row and first column,
// its spans clipped to the range and counting visible rows only.
void write_table_rows(CappedText& out, const Workbook& workbook, std::uint32_t sheet_index, const RangeRef& range,
                      HtmlFlavour flavour) {
    const Sheet& sheet = workbook.sheet(sheet_index);
    // Writes return nothing that is checked here; the failed() test ends the walk at the next row
    // once the cap has been hit.
    for (std::uint32_t row = range.start.row; row <= range.end.row && !out.failed(); ++row) {
        if (line_hidden(sheet.rows, row)) continue;
        out.write("<tr>");
        for (std::uint32_t col = range.start.col; col <= range.end.col; ++col) {
            std::string spans;
            // Example: a merge over rows 1 to 4 with a range starting at row 2 is clipped to rows
            // 2 to 4. If row 2 is hidden, row 3 becomes the anchor and visible_rows is 2, so the
            // cell is drawn in row 3 with rowspan 2.
            if (const std::optional<RangeRef> merge = find_merge_at(sheet, row, col)) {
                const std::optional<RangeRef> clipped = range_intersection(*merge, range);
                if (clipped) {
                    std::optional<std::uint32_t> anchor_row;
                    std::uint32_t visible_rows = 0;
                    for (std::uint32_t r = clipped->start.row; r <= clipped->end.row; ++r) {
                        if (line_hidden(sheet.rows, r)) continue;
                        if (!anchor_row) anchor_row = r;
                        ++visible_rows;
                    }
                    // Positions covered by the merge but not its anchor must write no td at all:
                    // the spans already fill them, and an extra cell would push the rest of the
                    // row to the right.
                    if (anchor_row != row || col != clipped->start.col) continue;
                    spans = " rowspan=\"" + std::to_string(visible_rows) + "\" colspan=\"" +
                            std::to_string(clipped->col_count()) + "\"";
                }
            }
            // The value decides the default alignment, while the shown text is what gets written
            // and searched for right-to-left characters.
            const Value value = cell_value_at(sheet, row, col);
            const std::string shown = cell_display_text(workbook, sheet_index, row, col);
            const CellTextDirection direction = cell_text_direction(sheet, row, col, shown);
            out.write(flavour == HtmlFlavour::Page
                          ? "<td style=\""
                          : "<td style=\"border:1px solid #d4d4d4;padding:2px 4px;white-space:pre-wrap;");
            const CellLook look = cell_look(workbook, sheet, row, col, value, direction);
            out.write(cell_css_style(look));
            out.write("\"");
            if (flavour == HtmlFlavour::Page) out.write(cell_presentational_attributes(look));
            out.write(direction_attribute(direction));
            out.write(spans);
            out.write(">");
            if (flavour == HtmlFlavour::Page) {
                // An empty cell gets no formatting tags, so styled blanks do not fill the page
                // with empty b, i or font pairs.
                out.write(shown.empty() ? std::string() : wrap_in_presentational_tags(look, html_escape(shown)));
            } else {
                // Line breaks as <br> (CR LF as one), the markup characters as entities.
                std::size_t i = 0;
                while (i < shown.size() && !out.failed()) {
                    // next_scalar moves `i` past the character it returns, so at the checks below
                    // `i` already points at the byte after it. That is why the test for the line
                    // feed of a CR LF pair reads shown[i].
                    const char32_t c = kg::next_scalar(shown, i);
                    if (c == '\r' || c == '\n') {
                        if (c == '\r' && i < shown.size() && shown[i] == '\n') ++i;
                        out.write("<br>");
                    } else if (c == '&' || c == '<' || c == '>' || c == '"') {
                        const char ch = static_cast<char>(c);
                        out.write(html_escape(std::string_view(&ch, 1)));
                    } else {
                        push_char_capped(out, c);
                    }
                }
            }
            out.write("</td>");
        }
        out.write("</tr>");
        // No row after the last row of a sheet is written, even for a range that claims to end
        // further down.
        if (row == kLastRow) break;
    }
}

bool is_ascii_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

char ascii_lower_char(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// `prefix` must be in lower case already, since only `text` is folded. `at` must not be greater
// than text.size(), or the unsigned subtraction wraps round.
bool starts_with_ci(std::string_view text, std::size_t at, std::string_view prefix) {
    if (text.size() - at < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (ascii_lower_char(text[at + i]) != prefix[i]) return false;
    }
    return true;
}

// The loop bound leaves room for the whole needle, which also keeps the position within what
// starts_with_ci accepts. The needle has to be lower case.
std::size_t find_ci(std::string_view text, std::size_t from, std::string_view needle) {
    for (std::size_t i = from; i + needle.size() <= text.size(); ++i) {
        if (starts_with_ci(text, i, needle)) return i;
    }
    return std::string_view::npos;
}

// The whole trimmed text must be one finite number: "12.5" is read, "12.5 kg" and "1,234" are not.
std::optional<double> read_decimal(std::string_view text) {
    const std::string_view t = kg::trim_unicode_space(text);
    if (t.empty()) return std::nullopt;
    std::string_view digits = t;
    // std::from_chars takes a leading minus but not a plus, so the plus is dropped first. A lone
    // "+" leaves nothing to parse and gives none.
    if (digits.front() == '+') digits.remove_prefix(1);
    double x = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), x);
    // from_chars also accepts words such as "inf" and "nan", hence the test for a finite result.
    if (ec != std::errc() || end != digits.data() + digits.size() || !std::isfinite(x)) return std::nullopt;
    return x;
}

// Anything that is not a plain positive whole number counts as one column: a missing value, "0",
// "2.5" or "3 ". "+3" gives 3, and 20000 is cut to 16384, the most cells a row may hold.
std::size_t read_colspan(const std::optional<std::string>& value) {
    if (!value) return 1;
    std::string_view v = *value;
    if (!v.empty() && v.front() == '+') v.remove_prefix(1);
    if (v.empty()) return 1;
    std::size_t n = 0;
    for (const char c : v) {
        if (c < '0' || c > '9') return 1;
        n = n * 10 + static_cast<std::size_t>(c - '0');
        // Tested after every digit, so `n` stays small enough that the next multiplication cannot
        // overflow however long the text is.
        if (n > 1'000'000) return 1;  // overflow of any sane span
    }
    if (n == 0) return 1;
    return std::min(n, kMaxPastedHtmlRowCells);
}

// "&name;" and "&#n;" references; anything not understood stays as written.
std::string decode_references(std::string_view text) {
    std::string out;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] != '&') {
            out += text[i++];
            continue;
        }
        const std::size_t semi = text.find(';', i);
        // A reference may take 12 bytes at most, counting "&" and ";". For a longer one only the
        // "&" is copied and the scan goes on from the next byte, so a stray ampersand far ahead of
        // a semicolon stays plain text.
        if (semi == std::string_view::npos || semi - i + 1 > 12) {
            out += text[i++];
            continue;
        }
        const std::string_view ref = text.substr(i + 1, semi - i - 1);
        std::optional<char32_t> c;
        if (ref == "lt") c = U'<';
        else if (ref == "gt") c = U'>';
        else if (ref == "amp") c = U'&';
        else if (ref == "quot") c = U'"';
        else if (ref == "apos") c = U'\'';
        else if (ref == "nbsp") c = U'\u00A0';
        else if (ref.size() > 1 && ref[0] == '#') {
            const bool hex = ref[1] == 'x' || ref[1] == 'X';
            const std::string_view digits = ref.substr(hex ? 2 : 1);
            std::uint32_t n = 0;
            const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n, hex ? 16 : 10);
            // The digits must be used up completely and name a Unicode scalar value. "&#65;" and
            // "&#x41;" both give A, while "&#x;", "&#12a;" and surrogates such as "&#xD800;" stay
            // as written.
            if (!digits.empty() && ec == std::errc() && end == digits.data() + digits.size() && n <= 0x10FFFF &&
                !(n >= 0xD800 && n <= 0xDFFF)) {
                c = static_cast<char32_t>(n);
            }
        }
        if (!c) {
            out += text[i++];
            continue;
        }
        // The result is not scanned again, so "&amp;lt;" becomes "&lt;" and not "<".
        kg::append_utf8(out, *c);
        i = semi + 1;
    }
    return out;
}

// Runs of white space (U+00A0 not among them) made one space, ends dropped.
std::string join_white_space(std::string_view text, bool nbsp_is_space) {
    std::string out;
    bool pending = false;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t from = pos;
        const char32_t c = kg::next_scalar(text, pos);
        const bool space = c == U'\u00A0' ? nbsp_is_space : kg::is_unicode_white_space(c);
        if (space) {
            // A run of white space only marks a space as owed, and only once some text is out. The
            // space is written when the next visible character arrives, so leading and trailing
            // runs vanish: "  a \n b " gives "a b".
            pending = !out.empty();
            continue;
        }
        if (pending) out += ' ';
        pending = false;
        out.append(text.substr(from, pos - from));
    }
    return out;
}

// A cell whose start tag has been read but whose end has not. `buffer` gathers the raw text
// between tags, with references still undecoded, so a decoded "<" can never be taken for markup.
struct OpenCell {
    std::string buffer;
    std::optional<double> number;
    std::size_t span = 1;
};

// Closes the open cell, if there is one, into the last row and clears it, so calling it again does
// nothing. A cell met before any row gets a row of its own.
void finish_html_cell(PastedHtmlTable& table, std::optional<OpenCell>& cell) {
    if (!cell) return;
    if (table.empty()) table.emplace_back();
    std::vector<ClipboardHtmlCell>& row = table.back();
    // References are decoded before white space is joined, so an encoded ordinary space folds like
    // a typed one, while a non-breaking space is kept. When the row is full the cell is dropped.
    if (row.size() < kMaxPastedHtmlRowCells)
        row.push_back(ClipboardHtmlCell{join_white_space(decode_references(cell->buffer), false), cell->number});
    // A cell spanning three columns is followed by two empty cells, which keeps later cells in
    // their proper columns. Row spans are not read.
    for (std::size_t i = 1; i < cell->span && row.size() < kMaxPastedHtmlRowCells; ++i) row.emplace_back();
    cell.reset();
}

}  // namespace

// Works byte by byte, which suits UTF-8 because the bytes of a multi-byte character never equal
// these ASCII ones. A single quote passes unchanged, so the result fits element text and
// double-quoted attributes.
std::string html_escape(std::string_view text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// The value is looked up again here, so `shown` has to be the text of this same cell. Numbers are
// settled first, which means that letters added by a number format do not affect their direction.
CellTextDirection cell_text_direction(const Sheet& sheet, std::uint32_t row, std::uint32_t col, std::string_view shown) {
    if (cell_value_at(sheet, row, col).is_number()) {
        return sheet.right_to_left ? CellTextDirection::LeftToRight : CellTextDirection::None;
    }
    if (sheet.right_to_left) return CellTextDirection::Auto;
    std::size_t pos = 0;
    while (pos < shown.size()) {
        if (is_rtl_char(kg::next_scalar(shown, pos))) return CellTextDirection::Auto;
    }
    return CellTextDirection::None;
}

std::optional<std::string> range_to_clipboard_html(const Workbook& workbook, std::uint32_t sheet_index, RangeRef range,
                                                   std::size_t plain_text_length) {
    // The corners may come in any order. They are sorted before anything else because the counts
    // below and the row writer's loops expect start not to be after end.
    if (range.start.row > range.end.row) std::swap(range.start.row, range.end.row);
    if (range.start.col > range.end.col) std::swap(range.start.col, range.end.col);
    if (plain_text_length > kMaxClipboardHtmlBytes || range.row_count() * range.col_count() > kMaxClipboardHtmlCells ||
        sheet_index >= workbook.sheet_count()) {
        return std::nullopt;
    }
    const Sheet& sheet = workbook.sheet(sheet_index);
    CappedText out(kMaxClipboardHtmlBytes);
    out.write("<table");
    if (sheet.right_to_left) out.write(" dir=\"rtl\"");
    out.write(" style=\"border-collapse:collapse;font-family:Calibri,Carlito,Arial,sans-serif;font-size:11pt\">");
    write_table_rows(out, workbook, sheet_index, range, HtmlFlavour::Clipboard);
    out.write("</table>");
    // The result is all or nothing: a table cut off at the cap would be broken markup, so the
    // caller gets none instead.
    if (out.failed()) return std::nullopt;
    return out.take();
}

kg::Result<std::string> sheet_to_html_page(const Workbook& workbook, std::uint32_t sheet_index) {
    // A missing sheet is a success with empty text, not an error, so callers that need to tell the
    // two apart must check the index themselves.
    if (sheet_index >= workbook.sheet_count()) return std::string();
    const Sheet& sheet = workbook.sheet(sheet_index);
    const std::optional<RangeRef> used = sheet_used_range(sheet);
    // The limit looks at the height of the used range, so hidden rows count towards it although
    // they are not written.
    if (used && used->row_count() > kMaxHtmlPageRows) {
        return kg::Error{"too_large", "the sheet is too tall for a web page (" + std::to_string(used->row_count()) +
                                          " rows, at most " + std::to_string(kMaxHtmlPageRows) +
                                          "). Save as .xlsx or CSV instead."};
    }
    // The cap is the largest size there is, so no write is refused in practice and failed() is not
    // consulted; the row limit above is what bounds the output.
    CappedText out(std::numeric_limits<std::size_t>::max());
    out.write("<!doctype html><html><head><meta charset=\"utf-8\"><title>");
    out.write(html_escape(sheet.name));
    out.write("</title><style>table{border-collapse:collapse;font-family:Calibri,Carlito,Arial,sans-serif;"
              "font-size:11pt}td{border:1px solid #d4d4d4;padding:2px 4px;white-space:nowrap}</style></head>"
              "<body><table");
    if (sheet.right_to_left) out.write(" dir=\"rtl\"");
    out.write(">");
    // A sheet with no used range still gives a complete page, with an empty table in it.
    if (used) write_table_rows(out, workbook, sheet_index, *used, HtmlFlavour::Page);
    out.write("</table></body></html>");
    return out.take();
}

// Walks the attributes from the left and returns at the first whose name matches. An attribute
// without "=" gives none, the same as one that is absent. In ` colspan = "2" nowrap`, "colspan"
// gives 2 and "nowrap" gives none.
std::optional<std::string> html_attribute_value(std::string_view attributes, std::string_view name) {
    std::size_t i = 0;
    const std::size_t n = attributes.size();
    while (i < n) {
        while (i < n && is_ascii_space(attributes[i])) ++i;
        if (i >= n) break;
        const std::size_t name_start = i;
        while (i < n && !is_ascii_space(attributes[i]) && attributes[i] != '=' && attributes[i] != '/') ++i;
        const std::string_view found = attributes.substr(name_start, i - name_start);
        if (found.empty()) {
            ++i;  // a stray "=" or "/"
            continue;
        }
        // `j` looks past white space for an "=" while `i` stays at the end of the name. Only when
        // a value is found does `i` move on, so the word after a bare attribute is read as the
        // next name.
        std::size_t j = i;
        while (j < n && is_ascii_space(attributes[j])) ++j;
        std::optional<std::string> value;
        if (j < n && attributes[j] == '=') {
            ++j;
            while (j < n && is_ascii_space(attributes[j])) ++j;
            if (j < n && (attributes[j] == '"' || attributes[j] == '\'')) {
                const char quote = attributes[j++];
                const std::size_t close = attributes.find(quote, j);
                // If the closing quote is missing, the value runs to the end of the text.
                const std::size_t end = close == std::string_view::npos ? n : close;
                value = std::string(attributes.substr(j, end - j));
                j = close == std::string_view::npos ? n : close + 1;
            } else {
                const std::size_t start = j;
                while (j < n && !is_ascii_space(attributes[j])) ++j;
                value = std::string(attributes.substr(start, j - start));
            }
            i = j;
        }
        // Comparing the sizes first turns the prefix test into a full match, so "colspan" does not
        // match "colspans". The wanted name is lowered here because starts_with_ci folds just the
        // other side.
        if (found.size() == name.size() && starts_with_ci(found, 0, kg::ascii_lower(name))) return value;
    }
    return std::nullopt;
}

// A scan over tags, not a full HTML parser. Each turn takes the text up to the next "<", then acts
// on that tag; tags it does not know are skipped while their text is kept. End tags for cells and
// rows are optional, since the next td, th or tr closes an open cell.
PastedHtmlTable parse_html_clipboard_table(std::string_view html) {
    PastedHtmlTable table;
    if (html.size() > kMaxPastedHtmlBytes) return table;
    bool in_table = false;
    std::optional<OpenCell> cell;
    std::size_t i = 0;
    while (true) {
        const std::size_t lt = html.find('<', i);
        // Text counts only while a cell is open, so anything before the table or between cells is
        // dropped.
        if (cell) cell->buffer.append(html.substr(i, lt == std::string_view::npos ? std::string_view::npos : lt - i));
        if (lt == std::string_view::npos) break;
        if (html.compare(lt, 4, "<!--") == 0) {
            const std::size_t end = html.find("-->", lt + 4);
            if (end == std::string_view::npos) break;
            i = end + 3;
            continue;
        }
        std::size_t gt = lt + 1;
        char quote = 0;
        // Finds the ">" that ends the tag, ignoring those inside quotes: in <td title="a>b"> the
        // first ">" belongs to the value.
        for (; gt < html.size(); ++gt) {
            const char c = html[gt];
            if (quote != 0) {
                if (c == quote) quote = 0;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '>') {
                break;
            }
        }
        if (gt >= html.size()) break;
        std::string_view tag = html.substr(lt + 1, gt - lt - 1);
        i = gt + 1;
        const bool closing = !tag.empty() && tag.front() == '/';
        if (closing) tag.remove_prefix(1);
        std::size_t name_end = 0;
        while (name_end < tag.size() && !is_ascii_space(tag[name_end]) && tag[name_end] != '/') ++name_end;
        const std::string name = kg::ascii_lower(tag.substr(0, name_end));
        const std::string_view attributes = tag.substr(name_end);
        if (closing) {
            if (name == "table") {
                finish_html_cell(table, cell);
                // A table that ended without rows is passed over and the search goes on; the first
                // one with rows ends the scan.
                if (!table.empty()) break;
                in_table = false;
            } else if (name == "td" || name == "th" || name == "tr") {
                finish_html_cell(table, cell);
            }
            continue;
        }
        if (name == "style" || name == "script") {
            // Jumps to the end tag so that style rules or script text do not land in an open cell,
            // and a "<" inside them is not read as a tag. The end tag itself is then read by the
            // next turn and ignored.
            const std::size_t end = find_ci(html, i, name == "style" ? "</style" : "</script");
            if (end == std::string_view::npos) break;
            i = end;
        } else if (name == "table") {
            // A table nested in another ends the reading. The cell that holds it keeps the text
            // gathered so far, since the call after the loop closes it.
            if (in_table) break;
            in_table = true;
        } else if (name == "tr" && in_table) {
            // The open cell must be closed before the new row is added, because finish_html_cell
            // writes to the last row.
            finish_html_cell(table, cell);
            table.emplace_back();
        } else if ((name == "td" || name == "th") && in_table) {
            finish_html_cell(table, cell);
            if (table.empty()) table.emplace_back();
            OpenCell opened;
            std::optional<std::string> number = html_attribute_value(attributes, "x:num");
            // "sdval" is consulted only when "x:num" has no value. An "x:num" that is present but
            // not a number leaves the cell without one.
            if (!number) number = html_attribute_value(attributes, "sdval");
            if (number) opened.number = read_decimal(*number);
            opened.span = read_colspan(html_attribute_value(attributes, "colspan"));
            cell = std::move(opened);
        } else if (name == "br" && cell) {
            cell->buffer += ' ';
        }
    }
    // Each early break above can leave a cell open; closing it here keeps its text in the result.
    finish_html_cell(table, cell);
    return table;
}

std::string html_cell_text(std::string_view text) { return join_white_space(text, true); }

// Splits the shown text into a prefix, the stretch from first to last digit, and a suffix, then
// builds a code from them. "-12.5 kg" with -12.5 has the minus taken off and gives 0.0" kg".
std::optional<std::string> number_format_from_display_text(std::string_view shown, double number,
                                                           DateSystem date_system) {
    const std::string normal = html_cell_text(shown);
    const std::size_t first = normal.find_first_of("0123456789");
    if (first == std::string::npos) return std::nullopt;
    const std::size_t last = normal.find_last_of("0123456789");
    const std::string_view middle = std::string_view(normal).substr(first, last - first + 1);
    // Only digits, commas and dots may stand between the first and last digit, which turns away
    // dates such as 12/05/2024 and exponents such as 1.2E5.
    if (middle.find_first_not_of("0123456789,.") != std::string_view::npos) return std::nullopt;
    std::string prefix = normal.substr(0, first);
    const std::string suffix = normal.substr(last + 1);
    if (number < 0) {
        // The minus must come first and is removed, because the format supplies the sign of a
        // negative number itself. Negatives shown in brackets, such as (5), give none.
        if (prefix.empty() || prefix.front() != '-') return std::nullopt;
        prefix.erase(0, 1);
    }
    // Wraps literal text in quotes so that its characters are not read as format symbols. Quotes
    // inside it are removed, as they would end the literal early.
    auto quoted = [](std::string text) {
        std::erase(text, '"');
        return text.empty() ? text : "\"" + text + "\"";
    };
    std::string code = quoted(prefix);
    code += middle.find(',') != std::string_view::npos ? "#,##0" : "0";
    if (const std::size_t dot = middle.find('.'); dot != std::string_view::npos) {
        code += '.';
        code.append(std::min<std::size_t>(middle.size() - dot - 1, 30), '0');
    }
    code += quoted(suffix);
    const Value value = std::isfinite(number) ? Value::number(number) : Value::error(CellError::Num);
    auto rendered = format_value_by_code_text(value, code, date_system);
    // The check that makes the guess reliable. "50%" with 0.5 builds 0"%", where the quoted sign
    // does not multiply by 100, so the rendered text differs and the answer is none. Badly grouped
    // digits such as "1,2" fail here too.
    if (!rendered.ok() || html_cell_text(rendered.value()) != normal) return std::nullopt;
    return code;
}

}  // namespace kg::sheet
