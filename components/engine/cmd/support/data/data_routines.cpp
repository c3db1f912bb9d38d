/*
 * Holds the working parts of sorting, forecast sheets and the JSON listings of conditional formats
 * and edit ranges. For a sort, sort_row_keys first reads the key cells into flat records, folding
 * text and resolving colours once, and compare_sort_lines then orders two lines from those records
 * alone, without going back to the sheet. The forecast functions check the history ranges, turn
 * them into cell positions and dates, and describe the chart series over a table whose headers are
 * in row 0 and whose timeline is in column 0. No function here changes the workbook or keeps state
 * between calls.
 */
#include "components/engine/cmd/support/data/data_routines.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include "base/unicode_text.h"
#include "components/core/cell_input.h"
#include "base/utf8.h"
#include "components/engine/cmd/support/charts/chart_series.h"
#include "components/engine/cmd/support/names/a1_texts.h"
#include "components/engine/io/cond_format_values.h"
#include "components/engine/lib/engine.h"
#include "components/model/workbook/sheet_access.h"

namespace kg::sheet {
namespace {

constexpr std::uint32_t kFirstBoundColumn = 3;  // column D: the forecast table's bounds start here
// Above the largest packed colour, 0xFFFFFF, so in ascending order cells without a resolved colour
// come after the coloured ones.
constexpr std::uint32_t kAutomaticSortColor = 0xFFFFFFFFu;

// Packs the colour as 0xRRGGBB, so keys order by red, then green, then blue: (255, 128, 0) gives
// 0xFF8000. A key that is not about colour gets 0 before any style is looked up.
std::uint32_t sort_color_key(const Workbook& workbook, const Sheet& sheet, const SortKey& key, std::uint32_t row,
                             std::uint32_t col) {
    const bool fill = key.by == "cellColor";
    if (!fill && key.by != "fontColor") return 0;
    const Style& style = workbook.styles.get(effective_style_id(sheet, row, col));
    const std::optional<Rgb8> rgb = resolve_color(fill ? style.fill.fg : style.font.color, workbook.theme);
    if (!rgb) return kAutomaticSortColor;
    return (std::uint32_t{rgb->r} << 16) | (std::uint32_t{rgb->g} << 8) | rgb->b;
}

// The lower-case code points compare_text_ci walks, as UTF-8: byte order
// of the result is code point order.
std::string fold_text_ci(std::string_view text) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto len = static_cast<std::int32_t>(text.size());
    // The ASCII start lower-cased in place in one go; the rest, from the
    // first other byte, by code point.
    std::int32_t i = 0;
    while (i < len && bytes[i] < 0x80) ++i;
    std::string out = ascii_lower(text.substr(0, static_cast<std::size_t>(i)));
    // Pure ASCII text is finished here and never reaches the code point loop.
    if (i == len) return out;
    out.reserve(text.size());
    while (i < len) {
        // ASCII lower-cases to ASCII: A-Z become a-z, the rest stay.
        if (bytes[i] < 0x80) {
            out += static_cast<char>(ascii_lower(bytes[i++]));
            continue;
        }
        UChar32 c;
        // Moves i past the whole sequence; ill-formed bytes read as U+FFFD, so the loop advances
        // on bad input too.
        U8_NEXT_OR_FFFD(bytes, i, len, c);
        // u_tolower maps one code point to one, so it cannot give this pair; U+0130 becomes the
        // three bytes 69 CC 87.
        if (c == 0x130) {  // its full lower case is "i" and COMBINING DOT ABOVE
            out += 'i';
            kg::append_utf8(out, 0x307);
            continue;
        }
        kg::append_utf8(out, static_cast<char32_t>(u_tolower(c)));
    }
    return out;
}

}  // namespace

// Order and duplicates are kept and blank pieces dropped: " a, ,b" gives "a" and "b". Every comma
// splits, so an item cannot contain one.
std::vector<std::string> validation_list_items(std::string_view source) {
    std::vector<std::string> out;
    for (std::string_view piece : kg::split_at(source, ',')) {
        const std::string_view item = kg::trim_unicode_space(piece);
        if (!item.empty()) out.emplace_back(item);
    }
    return out;
}

// Packs the first eight bytes with the first one highest, so comparing two words as integers
// matches comparing the bytes: "ab" gives 0x6162000000000000. Different words settle the order;
// equal words settle it only when both prefixes are whole.
SortFoldedPrefix sort_folded_prefix_of_folded(std::string_view folded) {
    SortFoldedPrefix out;
    for (std::size_t i = 0; i < 8; ++i) out.word = (out.word << 8) | (i < folded.size() ? static_cast<unsigned char>(folded[i]) : 0u);
    // A NUL looks the same as the zero padding: "a" and "a" followed by a NUL share a word, so
    // text with a NUL never counts as whole.
    out.whole = folded.size() <= 8 && folded.find('\0') == std::string_view::npos;
    return out;
}

// Gives what sort_folded_prefix_of_folded gives for the folded text, but without building that
// string when the first eight bytes are ASCII.
SortFoldedPrefix sort_folded_prefix(std::string_view text) {
    // ASCII folds byte for byte, and whatever follows eight ASCII bytes
    // folds to at least one more byte, so the prefix is those bytes
    // lower-cased: all eight at once, each byte its own lane.
    const std::size_t head = std::min<std::size_t>(text.size(), 8);
    unsigned char bytes[8] = {};
    if (head != 0) std::memcpy(bytes, text.data(), head);
    std::uint64_t word = 0;
    std::memcpy(&word, bytes, 8);
    // A little-endian load puts the first byte lowest; the swap moves it to the top, where integer
    // order needs it.
    if constexpr (std::endian::native == std::endian::little) word = __builtin_bswap64(word);
    constexpr std::uint64_t kHigh = 0x8080808080808080u;
    constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Fu;
    // Folding a code point beyond ASCII can change its length and shift the bytes after it, so
    // this case folds the text in full.
    if ((word & kHigh) != 0) return sort_folded_prefix_of_folded(fold_text_ci(text));
    // Lanes of A-Z: at least 'A' and not above 'Z' (no lane carries, every
    // byte being below 0x80); each gains 0x20.
    const std::uint64_t from_a = word + 0x3F3F3F3F3F3F3F3Fu;  // 0x80 - 'A'
    const std::uint64_t past_z = word + 0x2525252525252525u;  // 0x80 - ('Z' + 1)
    // The high bit shifted right by two is 0x20. For 'C' (0x43) the sums are 0x82 and 0x68, so the
    // lane is marked and becomes 0x63, 'c'; for '[' (0x5B) they are 0x9A and 0x80, so it stays.
    word |= ((from_a & ~past_z) & kHigh) >> 2;
    // Zero lanes among the text's own bytes (the padding is zero too).
    const std::uint64_t zero_lanes = ~(((word & kLow7) + kLow7) | word | kLow7);
    // Marks the lanes the text fills: two bytes give 0xFFFF000000000000. Eight is handled apart
    // because shifting a 64-bit value by 64 is undefined.
    const std::uint64_t own = head == 8 ? ~std::uint64_t{0} : ~(~std::uint64_t{0} >> (8 * head));
    return SortFoldedPrefix{word, text.size() <= 8 && (zero_lanes & own) == 0};
}

// Lines first to last, both included, are rows, or columns when `columns` is set; key_line is then
// the column or row that crosses them. Records lie line by line: with two keys, the second key of
// the third line is at index 2 * 2 + 1 = 5. A missing sheet, a reversed span or no keys leaves the
// records empty.
SortLineKeys sort_row_keys(const Workbook& workbook, std::uint32_t sheet, const std::vector<SortKey>& keys,
                           std::uint32_t first, std::uint32_t last, bool columns) {
    SortLineKeys out;
    out.key_count = keys.size();
    if (sheet >= workbook.sheet_count() || last < first || keys.empty()) return out;
    const Sheet& s = workbook.sheet(sheet);
    const std::size_t n = std::size_t{last} - first + 1;
    const std::size_t key_count = keys.size();
    out.records.resize(n * key_count);
    // Each key's line is read in one walk along it (the values cell_value_at
    // gives, in line order) instead of one lookup per cell.
    for (std::size_t j = 0; j < key_count; ++j) {
        const SortKey& key = keys[j];
        const RangeRef line = columns ? RangeRef{{key.key_line, first}, {key.key_line, last}}
                                      : RangeRef{{first, key.key_line}, {last, key.key_line}};
        // Read for colour keys as well, because compare_sort_key checks the value for emptiness
        // before it reverses an order.
        std::vector<Value> values = read_sheet_area(s, line, nullptr);
        const bool colored = key.by == "cellColor" || key.by == "fontColor";
        // Folding here spares every later comparison the work. A custom list goes through
        // position_ci, which does not use the folded text.
        const bool folds = key.by == "values" && !key.custom_list;
        for (std::size_t i = 0; i < n; ++i) {
            SortKeyRecord& record = out.records[i * key_count + j];
            record.value = std::move(values[i]);
            if (colored) {
                const auto l = static_cast<std::uint32_t>(first + i);
                record.color = sort_color_key(workbook, s, key, columns ? key.key_line : l, columns ? l : key.key_line);
            }
            if (folds && record.value.is_text()) record.folded = fold_text_ci(record.value.as_text());
        }
    }
    return out;
}

std::vector<std::string> table_header_texts(const Sheet& sheet, std::uint32_t row, std::uint32_t first_col,
                                            std::uint32_t last_col) {
    std::vector<std::string> out;
    // The counter is wider than the column type, so a last_col at the 32-bit maximum still ends
    // the loop. Blank cells add an entry too, which keeps index and column in step.
    for (std::uint64_t c = first_col; c <= last_col; ++c)
        out.push_back(value_display_text(cell_value_at(sheet, row, static_cast<std::uint32_t>(c))));
    return out;
}

// The default text stands in when the labels are not in the first cells, when there is no cell,
// and when the cell is empty.
std::string forecast_series_label(const Sheet& sheet, bool labels_first, std::optional<CellRef> cell,
                                  std::string_view default_text) {
    if (labels_first && cell) {
        const Value value = cell_value_at(sheet, cell->row, cell->col);
        if (!value.is_empty()) return value_display_text(value);
    }
    return std::string(default_text);
}

// Has three outcomes: a number, an error, or success with no number. The last covers an absent
// key, null, blank text and arguments that are not an object, so callers must check the optional
// as well as the result.
kg::Result<std::optional<double>, CmdError> arg_number_or_date(const kg::Json& args, bool date1904,
                                                               std::string_view key) {
    if (!args.is_object()) return std::optional<double>();
    const auto it = args.find(std::string(key));
    if (it == args.end() || it->is_null()) return std::optional<double>();
    if (it->is_number()) return std::optional<double>(it->get<double>());
    if (!it->is_string()) {
        return CmdError::invalid_params_owned("data.forecastSheet", "`" + std::string(key) + "` is not a number or a date");
    }
    const std::string& raw = it->get_ref<const std::string&>();
    const std::string_view text = trim_unicode_space(raw);
    if (text.empty()) return std::optional<double>();
    // Text is read as if typed into a cell, so a date becomes its serial number in the workbook's
    // date system. Anything that parses to a non-number falls through to the error.
    const CellInput input = parse_cell_input(text, date1904 ? DateSystem::D1904 : DateSystem::D1900);
    if (input.value.is_number()) return std::optional<double>(input.value.as_number());
    return CmdError::invalid_params_owned("data.forecastSheet",
                                          "`" + std::string(key) + "` is not a number or a date: `" + raw + "`");
}

SharedText cell_number_format_code(const Workbook& workbook, std::uint32_t sheet, std::optional<CellRef> cell) {
    if (!cell || sheet >= workbook.sheet_count()) return general_format_code();
    return workbook.styles.get(effective_style_id(workbook.sheet(sheet), cell->row, cell->col)).num_fmt;
}

// Accepts a single row or column, in ascending order. The size is checked first, in 64 bits, so a
// huge range is refused before any list is built: 10,001 cells pass and 10,002 do not.
kg::Result<std::vector<CellRef>, CmdError> forecast_line_cells(const RangeRef& range) {
    const std::uint64_t rows = range.row_count();
    const std::uint64_t cols = range.col_count();
    if (rows * cols > 10'001) return CmdError::invalid_params("data.forecastSheet", "at most 10000 rows of history");
    // A single cell satisfies this test and the next; both would give the same one position.
    if (cols == 1) return forecast_positions_in_column(range.start.col, range.start.row, range.end.row);
    if (rows == 1) return forecast_positions_in_row(range.start.row, range.start.col, range.end.col);
    return CmdError::invalid_params("data.forecastSheet", "the timeline and the values are each one row or one column");
}

std::vector<CellRef> forecast_positions_in_column(std::uint32_t col, std::uint32_t first_row, std::uint32_t last_row) {
    std::vector<CellRef> out;
    for (std::uint64_t r = first_row; r <= last_row; ++r) out.push_back(CellRef{static_cast<std::uint32_t>(r), col});
    return out;
}

std::vector<CellRef> forecast_positions_in_row(std::uint32_t row, std::uint32_t first_col, std::uint32_t last_col) {
    std::vector<CellRef> out;
    for (std::uint64_t c = first_col; c <= last_col; ++c) out.push_back(CellRef{row, static_cast<std::uint32_t>(c)});
    return out;
}

// Makes one series per column, named by its header cell and plotted over rows 1 to last_row
// against column 0. With columns 1 to 4 and bounds_as_lines set, columns 3 and 4 become lines and
// the others keep the default kind. sheet_ref goes in front of "!" as given, so any quoting it
// needs must already be there.
std::vector<Series> forecast_chart_series(std::string_view sheet_ref, std::uint32_t first_col, std::uint32_t last_col,
                                          std::uint32_t last_row, bool bounds_as_lines) {
    const std::string sheet(sheet_ref);
    std::vector<Series> out;
    for (std::uint64_t c = first_col; c <= last_col; ++c) {
        const auto col = static_cast<std::uint32_t>(c);
        Series s;
        s.name = sheet + "!" + cell_to_absolute_a1(0, col);
        s.categories = series_range_text(sheet, RangeRef{{1, 0}, {last_row, 0}});
        s.values = series_range_text(sheet, RangeRef{{1, col}, {last_row, col}});
        if (bounds_as_lines && c >= kFirstBoundColumn) s.kind = ChartKind::Line;
        out.push_back(std::move(s));
    }
    return out;
}

// Stops at the first position that has no date and returns that position as the error, dropping
// the dates gathered so far.
kg::Result<std::vector<double>, std::uint32_t> forecast_timeline_dates(const Timeline& timeline, std::uint32_t first,
                                                                       std::uint32_t last) {
    std::vector<double> out;
    for (std::uint64_t n = first; n <= last; ++n) {
        const std::optional<double> x = date_series_value_at(timeline, static_cast<std::uint32_t>(n));
        if (!x) return static_cast<std::uint32_t>(n);
        out.push_back(*x);
    }
    return out;
}

kg::Json cf_rules_json(const std::vector<CondFormat>& formats) {
    kg::Json out = kg::Json::array();
    for (const CondFormat& f : formats) {
        kg::Json ranges = kg::Json::array();
        for (std::string& a1 : ranges_to_a1_texts(f.ranges)) ranges.push_back(std::move(a1));
        out.push_back(kg::Json{{"ranges", std::move(ranges)}, {"rule", io::cf_rule_to_json(f.rule)}});
    }
    return out;
}

// Reports only whether a password exists, never its stored form. A range is unlocked when it has
// none, or when the document lists its sheet name and title together; the title alone is not
// enough, as another sheet may use it.
kg::Json edit_ranges_json(const Sheet& sheet, const OpenWorkbook& document) {
    kg::Json out = kg::Json::array();
    for (const EditRange& r : sheet.edit_ranges) {
        std::string joined;
        for (const std::string& a1 : ranges_to_a1_texts(r.ranges)) joined += (joined.empty() ? "" : ",") + a1;
        bool unlocked = !r.password;
        for (const auto& [name, title] : document.unlocked_ranges) unlocked = unlocked || (name == sheet.name && title == r.title);
        out.push_back(kg::Json{{"title", r.title}, {"range", joined}, {"password", r.password.has_value()}, {"unlocked", unlocked}});
    }
    return out;
}

namespace {

// Gives the ascending order only; compare_sort_key applies the direction.
Ordering compare_key(const SortKey& key, const SortKeyRecord& x, const SortKeyRecord& y, bool match_case) {
    if (key.by != "values") {
        if (x.color == y.color) return Ordering::Equal;
        return x.color < y.color ? Ordering::Less : Ordering::Greater;
    }
    // Values missing from the list share the position UINT64_MAX, so they tie with each other and
    // follow every listed one.
    if (key.custom_list) {
        const std::uint64_t px = position_ci(*key.custom_list, x.value);
        const std::uint64_t py = position_ci(*key.custom_list, y.value);
        if (px == py) return Ordering::Equal;
        return px < py ? Ordering::Less : Ordering::Greater;
    }
    Ordering order = Ordering::Equal;
    // Only text records carry a folded form, so a pair with a number, blank or other type takes
    // the general comparison.
    if (x.folded && y.folded) {
        const int c = x.folded->compare(*y.folded);
        order = c < 0 ? Ordering::Less : c > 0 ? Ordering::Greater : Ordering::Equal;
    } else {
        order = compare_values_sorted(x.value, y.value);
    }
    // Case matters only after the caseless order ties, so it separates "a" from "A" but never
    // moves "apple" past "Banana".
    if (order == Ordering::Equal && match_case && x.value.is_text() && y.value.is_text())
        order = cmp_case_tiebreak(x.value.as_text(), y.value.as_text());
    return order;
}

}  // namespace

// Meant for texts that already tie without case. The first differing code point decides, lower
// case first: "aB" comes before "Ab". If both differing characters are lower case, or neither is,
// the result is a tie and nothing later is looked at.
Ordering cmp_case_tiebreak(std::string_view a, std::string_view b) {
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < a.size() && j < b.size()) {
        const char32_t x = kg::next_scalar(a, i);
        const char32_t y = kg::next_scalar(b, j);
        if (x == y) continue;
        const auto lower = [](char32_t c) {
            // U+00AA is the first character after 'z' with the Lowercase property, so this
            // shortcut agrees with the lookup below.
            if (c < 0xAA) return c >= U'a' && c <= U'z';
            return u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_LOWERCASE) != 0;
        };
        const bool xl = lower(x);
        const bool yl = lower(y);
        if (xl == yl) return Ordering::Equal;
        return xl ? Ordering::Less : Ordering::Greater;
    }
    return Ordering::Equal;
}

// With the list "Mon", "Tue", the text "TUE" gives 1 and "Wed" gives UINT64_MAX, as does any value
// that is not text. The earliest duplicate wins, and only ASCII letters match across case.
std::uint64_t position_ci(const std::vector<std::string>& list, const Value& value) {
    if (!value.is_text()) return UINT64_MAX;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (ascii_iequals(list[i], value.as_text())) return i;
    }
    return UINT64_MAX;
}

Ordering compare_sort_key(const SortKey& key, const SortKeyRecord& x, const SortKeyRecord& y, bool match_case) {
    Ordering order = compare_key(key, x, y, match_case);
    // A pair with an empty value is not reversed, so a blank keeps the same side of a filled cell
    // in both directions.
    if (order != Ordering::Equal && key.descending && !x.value.is_empty() && !y.value.is_empty())
        order = order == Ordering::Less ? Ordering::Greater : Ordering::Less;
    return order;
}

// Each span is one line's run of records, in the order of the keys. The first key that differs
// decides and later ones are not read. Lines equal on every key tie, so keeping their existing
// order is up to the sort that calls this.
Ordering compare_sort_lines(std::span<const SortKey> keys, bool match_case, std::span<const SortKeyRecord> a,
                            std::span<const SortKeyRecord> b) {
    for (std::size_t i = 0; i < keys.size() && i < a.size() && i < b.size(); ++i) {
        const Ordering order = compare_sort_key(keys[i], a[i], b[i], match_case);
        if (order != Ordering::Equal) return order;
    }
    return Ordering::Equal;
}

}  // namespace kg::sheet
