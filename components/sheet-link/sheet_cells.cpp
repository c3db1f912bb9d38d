/*
 * Packs what a sheet holds beyond its chart's values (formulas, fills, number formats, errors,
 * conditional formats and empty rows) into a versioned JSON payload, and restores it from a
 * document's "sheetCells" member. The empty rows are put back into the chart's grid by
 * sheet_grid_from_document. The formula and error readers look cells up in the grid they are given
 * by the payload's cell names, so its rows must be numbered as they were when the names were
 * written. The style reader needs just the used extent. Bad input raises no error: a malformed
 * entry is skipped, and a bad list of empty rows is ignored as a whole.
 */
#include "components/sheet-link/sheet_cells.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>
#include <string_view>
#include <tuple>
#include <utility>

#include "base/hex_digit.h"

namespace kg::sheet::link {

namespace {

// The gate for all the readers below. The pointer leads into the document, which must outlive it.
const Json* sheet_cells_of(const Json& document) {
    if (!document.is_object()) return nullptr;
    auto it = document.find("sheetCells");
    if (it == document.end() || !it->is_object()) return nullptr;
    auto v = it->find("version");
    // Another version is treated as if there were no payload, so a change of the format in
    // build_sheet_cells has to be matched here.
    if (v == it->end() || !v->is_number_integer() || v->get<std::int64_t>() != 1) return nullptr;
    return &*it;
}

// `label`: the cell names a series or a category. The chart keeps a name
// as a text, so a formula's number there (2021 from =A2+1) comes back as
// the text the grid wrote for it; that is the same value, not a change
// made elsewhere.
bool sheet_value_matches(const Json& stored, const DataCell& cell, bool label) {
    using K = DataCell::Kind;
    // Null is what the writer stores for an empty or non-finite result, so it matches an empty
    // cell alone.
    if (stored.is_null()) return cell.kind == K::Empty;
    if (stored.is_number()) {
        if (label && cell.kind == K::Text) return cell.text == label_text_of_number(stored.get<double>());
        if (cell.kind != K::Number) return false;
        const double a = stored.get<double>(), b = cell.number;
        // A relative tolerance that turns absolute below 1, as the scale never drops under 1.0.
        // For 1000000 the limit is 0.001, so 1000000.0005 still matches; for 0 it is 1e-9. NaN
        // matches nothing.
        return std::fabs(a - b) <= 1e-9 * std::fmax(std::fmax(std::fabs(a), std::fabs(b)), 1.0);
    }
    if (stored.is_string()) {
        const std::string& s = stored.get_ref<const std::string&>();
        // An empty text and an empty cell count as the same value.
        if (s.empty()) return cell.kind == K::Empty;
        return cell.kind == K::Text && cell.text == s;
    }
    return false;
}

// Gives none if either character is not a hex digit; "1f" gives 1 * 16 + 15 = 31.
std::optional<std::uint8_t> hex_pair(char a, char b) {
    const std::optional<int> hi = hex_digit_value(a), lo = hex_digit_value(b);
    if (!hi || !lo) return std::nullopt;
    return std::uint8_t(*hi * 16 + *lo);
}

bool inside_extent(std::string_view name, std::uint32_t rows, std::uint32_t columns) {
    std::string plain;
    // Dollar signs of absolute references are dropped, so "$B$2" is tested as "B2". A whole column
    // or row such as "B" or "2" is no cell name and therefore counts as outside.
    for (char c : name)
        if (c != '$') plain.push_back(c);
    auto place = parse_sheet_cell_name(plain);
    return place && place->row < rows && place->column < columns;
}

}  // namespace

std::string sheet_cell_name(std::uint32_t row, std::uint32_t column) {
    std::string letters;
    // Letters count without a zero digit, hence the c - 1 in each step. Column 27 starts as c =
    // 28: 27 % 26 = 1 gives B, then c = 27 / 26 = 1 gives A, and reversing yields "AB". The sum is
    // taken in 64 bits so that the largest column cannot wrap to 0.
    for (std::uint64_t c = std::uint64_t(column) + 1; c > 0; c = (c - 1) / 26) letters.push_back(char('A' + (c - 1) % 26));
    std::reverse(letters.begin(), letters.end());
    return letters + std::to_string(std::uint64_t(row) + 1);
}

// The inverse of sheet_cell_name: "AB12" gives row 11 and column 1 * 26 + 2 - 1 = 27. Only capital
// letters followed by digits are read; dollar signs must be removed beforehand.
std::optional<SheetCellPlace> parse_sheet_cell_name(std::string_view name) {
    std::size_t i = 0;
    std::uint64_t column = 0;
    while (i < name.size() && name[i] >= 'A' && name[i] <= 'Z') {
        column = column * 26 + std::uint64_t(name[i] - 'A' + 1);
        // Checked after each letter, so the 64-bit sum stays far from overflow however long the
        // name is.
        if (column > std::uint64_t(std::numeric_limits<std::uint32_t>::max())) return std::nullopt;
        ++i;
    }
    // Either no letters or no digits.
    if (i == 0 || i == name.size()) return std::nullopt;
    std::uint64_t row = 0;
    for (; i < name.size(); ++i) {
        if (name[i] < '0' || name[i] > '9') return std::nullopt;
        row = row * 10 + std::uint64_t(name[i] - '0');
        if (row > std::uint64_t(std::numeric_limits<std::uint32_t>::max())) return std::nullopt;
    }
    // Rows are named from 1; a zero would wrap around in the subtraction below.
    if (row == 0) return std::nullopt;
    return SheetCellPlace{std::uint32_t(row - 1), std::uint32_t(column - 1)};
}

// Gives null when there is nothing to store. Otherwise the entries of one cell from the different
// lists end up in one object under its name.
Json build_sheet_cells(const std::vector<SheetFormulaCell>& formulas, const std::vector<SheetFill>& fills,
                       const Json& rules, const std::vector<std::uint32_t>& empty_rows,
                       const std::vector<SheetNumberFormat>& number_formats,
                       const std::vector<SheetErrorCell>& errors) {
    // Rules of any other type than an array count as none.
    const bool no_rules = !rules.is_array() || rules.empty();
    if (formulas.empty() && fills.empty() && no_rules && empty_rows.empty() && number_formats.empty() && errors.empty())
        return nullptr;
    Json cells = Json::object();
    for (const SheetFormulaCell& f : formulas) {
        // The formula's last result is stored beside it, so that read_sheet_formulas can tell
        // whether the cell was changed since.
        Json value = nullptr;
        if (f.result.kind == DataCell::Kind::Number)
            value = std::isfinite(f.result.number) ? Json(f.result.number) : Json(nullptr);
        else if (f.result.kind == DataCell::Kind::Text)
            value = f.result.text;
        // Indexing creates the cell's object or finds the one already there, so the loops below
        // add to it instead of replacing it.
        Json& cell = cells[sheet_cell_name(f.row, f.column)];
        cell["formula"] = f.formula;
        cell["value"] = std::move(value);
    }
    for (const SheetFill& f : fills) {
        // Exactly "#", six digits and the terminating zero: 255, 128, 0 gives "#ff8000".
        char hex[8];
        std::snprintf(hex, sizeof hex, "#%02x%02x%02x", f.red, f.green, f.blue);
        cells[sheet_cell_name(f.row, f.column)]["fill"] = hex;
    }
    for (const SheetNumberFormat& f : number_formats) cells[sheet_cell_name(f.row, f.column)]["numberFormat"] = f.code;
    for (const SheetErrorCell& e : errors) cells[sheet_cell_name(e.row, e.column)]["error"] = e.error;
    Json out{{"version", 1}, {"cells", std::move(cells)}};
    if (!no_rules) out["conditionalFormats"] = rules;
    if (!empty_rows.empty()) {
        // Runs of rows as "first:last", numbered from 1 as the sheet's rows are.
        Json runs = Json::array();
        // Rows 2, 3 and 6 become "3:4" and "7:7". The list must be ascending without duplicates,
        // and neighbours must be joined into one run, because empty_row_runs refuses runs that
        // touch or go back.
        for (std::size_t i = 0; i < empty_rows.size();) {
            std::size_t j = i;
            while (j + 1 < empty_rows.size() && empty_rows[j + 1] == empty_rows[j] + 1) ++j;
            runs.push_back(std::to_string(std::uint64_t(empty_rows[i]) + 1) + ":" +
                           std::to_string(std::uint64_t(empty_rows[j]) + 1));
            i = j + 1;
        }
        out["emptyRows"] = std::move(runs);
    }
    return out;
}

std::vector<std::uint32_t> empty_sheet_rows(const std::vector<std::vector<DataCell>>& rows) {
    const auto empty = [](const std::vector<DataCell>& row) {
        // A row without any cells counts as empty too.
        return std::all_of(row.begin(), row.end(), [](const DataCell& c) { return c.kind == DataCell::Kind::Empty; });
    };
    // Stays 0 when there are no rows or only the first has content, and the loop below then finds
    // nothing.
    std::size_t last = 0;
    for (std::size_t r = 0; r < rows.size(); ++r)
        if (!empty(rows[r])) last = r;
    std::vector<std::uint32_t> out;
    // Only rows between the first row and the last one with content are listed. With content in
    // rows 0 and 2 of four rows, the result is row 1 alone: the trailing row 3 is left out, and
    // row 0 is one the reader would refuse.
    for (std::size_t r = 1; r < last; ++r)
        if (empty(rows[r])) out.push_back(std::uint32_t(r));
    return out;
}

namespace {

// A row number from 1 in decimal digits alone, as a row from 0.
std::optional<std::uint64_t> row_number(std::string_view text) {
    // Nine digits at most keep the number below a billion, so neither this sum nor the sums over
    // runs can overflow.
    if (text.empty() || text.size() > 9) return std::nullopt;
    std::uint64_t n = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        n = n * 10 + std::uint64_t(c - '0');
    }
    if (n == 0) return std::nullopt;
    return n - 1;
}

// The "emptyRows" runs as (first, last) rows from 0, ascending and apart,
// none on row 0, at most `most` rows in all; none when the list does not
// read so.
std::optional<std::vector<std::pair<std::uint64_t, std::uint64_t>>> empty_row_runs(const Json& list, std::uint64_t most) {
    if (!list.is_array()) return std::nullopt;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> runs;
    std::uint64_t total = 0;
    for (const Json& run : list) {
        if (!run.is_string()) return std::nullopt;
        const std::string_view text = run.get_ref<const std::string&>();
        const std::size_t colon = text.find(':');
        // Without a colon, substr takes the whole text and the last row equals the first: "5"
        // reads like "5:5".
        const auto first = row_number(text.substr(0, colon));
        const auto last = colon == std::string_view::npos ? first : row_number(text.substr(colon + 1));
        if (!first || !last || *first == 0 || *last < *first) return std::nullopt;
        // At least one row must lie between two runs. After "3:4", which ends at row 3 from 0,
        // "5:5" starts at row 4 and is refused, while "6:6" is accepted.
        if (!runs.empty() && *first <= runs.back().second + 1) return std::nullopt;
        total += *last - *first + 1;
        // Tested run by run, before any row is created, so a short text such as "2:999999999"
        // cannot make the caller allocate a huge grid.
        if (total > most) return std::nullopt;
        runs.emplace_back(*first, *last);
    }
    return runs;
}

}  // namespace

// Returns the chart's grid unchanged unless the payload has a readable list of empty rows; the
// rows are moved only after all those checks.
ChartGrid sheet_grid_from_document(const Json& document) {
    ChartGrid grid = grid_from_document(document);
    const Json* sheet = sheet_cells_of(document);
    if (!sheet) return grid;
    const auto list = sheet->find("emptyRows");
    if (list == sheet->end()) return grid;
    // At least 1, as it divides the cell limit below.
    const std::size_t width = grid.rows.empty() ? 1 : std::max<std::size_t>(grid.rows.front().size(), 1);
    // How many rows may still be added within the cell limit. With a limit of 1000 cells, width 4
    // and 100 rows it would be 250 - 100 = 150. The comparison comes first because the unsigned
    // subtraction would wrap for a grid already at the limit.
    const std::uint64_t most = kMaxSheetGridCells / width > grid.rows.size() ? kMaxSheetGridCells / width - grid.rows.size() : 0;
    const auto runs = empty_row_runs(*list, most);
    if (!runs) return grid;
    std::vector<std::vector<DataCell>> rows;
    std::size_t next = 0;  // the chart's next row
    for (const auto& [first, last] : *runs) {
        // A run starts after the chart's rows placed so far and before the
        // next one: an empty row lies between rows with cells.
        if (first < rows.size() || next >= grid.rows.size()) break;
        while (rows.size() < first && next < grid.rows.size()) rows.push_back(std::move(grid.rows[next++]));
        // The chart's rows ran out before or at this run, so no empty rows are added after the
        // last one.
        if (rows.size() < first || next >= grid.rows.size()) break;
        // Exactly `first` rows are placed by now, so growing to last + 1 adds the run itself. With
        // chart rows H, a, b and the run 2 to 2 the result is H, a, an empty row, b.
        rows.resize(std::size_t(last) + 1, std::vector<DataCell>(width));
    }
    while (next < grid.rows.size()) rows.push_back(std::move(grid.rows[next++]));
    // By now the loops have moved each chart row into the new list, in the old order.
    grid.rows = std::move(rows);
    return grid;
}

namespace {

// The payload's "cells" object, if it has one.
const Json* payload_cells(const Json& document) {
    const Json* sheet = sheet_cells_of(document);
    if (!sheet) return nullptr;
    auto cells = sheet->find("cells");
    return cells != sheet->end() && cells->is_object() ? &*cells : nullptr;
}

}  // namespace

// Restores a formula only where the grid still shows the value stored with it. Where it does not,
// the formula is counted as stale and the grid's value stands.
RestoredFormulas read_sheet_formulas(const Json& document, const ChartGrid& grid) {
    RestoredFormulas out;
    const Json* cells = payload_cells(document);
    if (!cells) return out;
    for (auto it = cells->begin(); it != cells->end(); ++it) {
        if (!it->is_object()) continue;
        auto formula = it->find("formula");
        if (formula == it->end() || !formula->is_string()) continue;
        std::string text = formula->get<std::string>();
        if (text.find_first_not_of(" \t\r\n") == std::string::npos) continue;
        auto place = parse_sheet_cell_name(it.key());
        if (!place) continue;
        // A place outside the grid is compared as a default cell.
        DataCell cell;
        if (place->row < grid.rows.size() && place->column < grid.rows[place->row].size())
            cell = grid.rows[place->row][place->column];
        // An absent value is read as null, the form an empty result has.
        auto value = it->find("value");
        if (!sheet_value_matches(value == it->end() ? Json(nullptr) : *value, cell,
                                 is_label_place(grid.kind, place->row, place->column))) {
            out.stale += 1;
            continue;
        }
        // The text is not empty here, since blank formulas were skipped above, so front() is
        // valid. "A1+1" becomes "=A1+1".
        if (text.front() != '=') text.insert(text.begin(), '=');
        // The result is the grid's current cell, not the stored value, which may differ within the
        // tolerance.
        out.formulas.push_back(SheetFormulaCell{place->row, place->column, std::move(text), cell});
    }
    // The payload is walked by name, where "A10" comes before "A2"; sorting gives row and column
    // order.
    std::sort(out.formulas.begin(), out.formulas.end(),
              [](const SheetFormulaCell& a, const SheetFormulaCell& b) { return std::tie(a.row, a.column) < std::tie(b.row, b.column); });
    return out;
}

// An error is kept only where the grid has an empty cell. A value there means that the cell has
// been filled since, and the value wins.
std::vector<SheetErrorCell> read_sheet_errors(const Json& document, const ChartGrid& grid) {
    std::vector<SheetErrorCell> out;
    const Json* cells = payload_cells(document);
    if (!cells) return out;
    for (auto it = cells->begin(); it != cells->end(); ++it) {
        if (!it->is_object()) continue;
        auto error = it->find("error");
        if (error == it->end() || !error->is_string()) continue;
        const std::string& text = error->get_ref<const std::string&>();
        // Accepts just short texts that begin with "#", so that an arbitrary text cannot come back
        // as an error value.
        if (text.empty() || text.front() != '#' || text.size() > 16) continue;
        auto place = parse_sheet_cell_name(it.key());
        if (!place || place->row >= grid.rows.size() || place->column >= grid.rows[place->row].size() ||
            grid.rows[place->row][place->column].kind != DataCell::Kind::Empty)
            continue;
        out.push_back(SheetErrorCell{place->row, place->column, text});
    }
    std::sort(out.begin(), out.end(), [](const SheetErrorCell& a, const SheetErrorCell& b) {
        return std::tie(a.row, a.column) < std::tie(b.row, b.column);
    });
    return out;
}

// Styles are not checked against cell values, only against the used extent, whose two counts are
// exclusive bounds.
RestoredStyles read_sheet_styles(const Json& document, std::uint32_t used_rows, std::uint32_t used_columns) {
    RestoredStyles out;
    const Json* sheet = sheet_cells_of(document);
    if (!sheet) return out;
    if (auto cells = sheet->find("cells"); cells != sheet->end() && cells->is_object())
        for (auto it = cells->begin(); it != cells->end(); ++it) {
            if (!it->is_object()) continue;
            auto place = parse_sheet_cell_name(it.key());
            if (!place || place->row >= used_rows || place->column >= used_columns) continue;
            // Read before the fill on purpose: the checks of the fill leave the cell's turn early,
            // and a bad or absent fill must not cost the cell its number format.
            if (auto code = it->find("numberFormat"); code != it->end() && code->is_string() &&
                                                       !code->get_ref<const std::string&>().empty() &&
                                                       code->get_ref<const std::string&>().size() <= kMaxNumberFormatCode)
                out.number_formats.push_back(SheetNumberFormat{place->row, place->column, code->get<std::string>()});
            auto fill = it->find("fill");
            if (fill == it->end() || !fill->is_string()) continue;
            std::string_view text = fill->get_ref<const std::string&>();
            while (!text.empty() && text.front() == '#') text.remove_prefix(1);
            // Must come before the fixed indexes below. Leading "#" signs are gone by now, so
            // "ff8000" and "#ff8000" read alike, while the short form "#f80" is skipped.
            if (text.size() != 6) continue;
            auto r = hex_pair(text[0], text[1]), g = hex_pair(text[2], text[3]), b = hex_pair(text[4], text[5]);
            if (!r || !g || !b) continue;
            out.fills.push_back(SheetFill{place->row, place->column, *r, *g, *b});
        }
    // "A1" and "A01" name the same place, so two fills can share it; comparing the colours as well
    // keeps the order the same on each run.
    std::sort(out.fills.begin(), out.fills.end(), [](const SheetFill& a, const SheetFill& b) {
        return std::tie(a.row, a.column, a.red, a.green, a.blue) < std::tie(b.row, b.column, b.red, b.green, b.blue);
    });
    std::sort(out.number_formats.begin(), out.number_formats.end(), [](const SheetNumberFormat& a, const SheetNumberFormat& b) {
        return std::tie(a.row, a.column) < std::tie(b.row, b.column);
    });
    // A rule is kept whole or dropped whole: each of its ranges must be a text whose corners all
    // lie inside the used extent.
    if (auto rules = sheet->find("conditionalFormats"); rules != sheet->end() && rules->is_array())
        for (const Json& rule : *rules) {
            if (!rule.is_object()) continue;
            auto ranges = rule.find("ranges");
            if (ranges == rule.end() || !ranges->is_array() || ranges->empty()) continue;
            bool inside = true;
            for (const Json& range : *ranges) {
                if (!range.is_string()) {
                    inside = false;
                    break;
                }
                const std::string& text = range.get_ref<const std::string&>();
                std::size_t start = 0;
                for (;;) {
                    // Tests the corners one at a time: "B2:D9" checks B2, then D9, and a single
                    // "B2" is checked once. Without a further colon the length passed to substr is
                    // larger than what is left, and substr stops at the end of the text.
                    const std::size_t colon = text.find(':', start);
                    if (!inside_extent(std::string_view(text).substr(start, colon - start), used_rows, used_columns)) {
                        inside = false;
                        break;
                    }
                    if (colon == std::string::npos) break;
                    start = colon + 1;
                }
                if (!inside) break;
            }
            // Copied as it stands; only its ranges were examined here, so users of the rule must
            // check its other members.
            if (inside) out.rules.push_back(rule);
        }
    return out;
}

}  // namespace kg::sheet::link
