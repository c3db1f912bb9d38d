// A workbook from anyone put through the structural edits a user makes
// (rows and columns inserted, deleted and moved, cells shifted sideways or
// down, a sort, a cut block pasted elsewhere, copied cells inserted, sheets
// renamed, inserted, moved and deleted, an undo, and edits taken back),
// each run through the command engine as the program runs it, then saved
// as a spreadsheet package and as a JSON workbook and read back.
//
// Input: byte 0 holds the edit count (bits 0-2) and the file's kind (bits
// 3-4: xlsx, JSON, OpenDocument, xlsx; bit 5: the rest is a package's parts
// as NUL-separated "name\ncontent" pieces, zipped here); six bytes per edit
// (command, sheet, row, column, extent, a last choice); the rest is the
// file. Positions are small (the cells a file holds) or among the last 32
// lines of the sheet.
//
// A run fails when a command refuses without a message; when a formula
// text, a defined name, a rule or validation formula, a calculated column
// or a chart series that parses refers past the sheet, or when one that
// does not parse is not a text the file brought; when a range of a sheet
// object (merge, rule, validation, table, filter, print area, note, link)
// lies past the sheet, or a table or filter has criteria or columns past
// its width, or two tables have one name where the file's had not; when a formula's printed text does not parse back to its
// tree; when an edit taken back (lines or cells inserted and deleted
// again, a sheet renamed and named back, a block moved and moved back)
// leaves a formula or an object's range otherwise than it was; when the
// edited book does not save, a part of the package is no well-formed XML,
// the package does not open again with the same sheets and every cell with
// its formula, or the book opened from it, saved and opened again, does not
// save the same bytes again; when the JSON workbook does not read back to
// the same text.
#include <algorithm>
#include <cctype>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "base/json.h"
#include "components/core/cell_ref.h"
#include "components/engine/cmd/assembly/all_commands.h"
#include "components/engine/io/workbook_file.h"
#include "components/engine/io/workbook_json.h"
#include "components/engine/io/xlsx/xlsx_workbook.h"
#include "components/engine/lib/engine.h"
#include "components/engine/lib/execute.h"
#include "components/model/formula/expr.h"
#include "components/model/formula/parser.h"
#include "components/model/formula/printer.h"
#include "components/model/rewrite/map_expr_refs.h"
#include "components/model/rewrite/reference_rewrites.h"
#include "components/model/workbook/charts.h"
#include "components/model/workbook/drawings.h"
#include "components/model/workbook/validations_cond_formats.h"
#include "formats/opc/xml.h"
#include "formats/opc/zip.h"
#include "fuzz/fuzz_target.h"
#include "fuzz/package_parts.h"

namespace {

using kg::sheet::kLastCol;
using kg::sheet::kLastRow;

// A byte as a row or column: 0..223 as they stand, the rest the last 32
// lines of the sheet.
std::uint32_t line_at(std::uint8_t byte, std::uint32_t last) {
    return byte < 224 ? byte : last - (255u - byte);
}

std::string row_span(std::uint32_t first, std::uint32_t count) {
    const std::uint32_t end = std::min<std::uint64_t>(std::uint64_t{first} + count - 1, kLastRow);
    return std::to_string(first + 1) + ":" + std::to_string(end + 1);
}

std::string col_span(std::uint32_t first, std::uint32_t count) {
    const std::uint32_t end = std::min<std::uint64_t>(std::uint64_t{first} + count - 1, kLastCol);
    return kg::sheet::column_letters(first) + ":" + kg::sheet::column_letters(end);
}

std::string block(std::uint32_t row, std::uint32_t col, std::uint8_t extent) {
    const std::uint32_t rows = 1 + (extent & 7u), cols = 1 + ((extent >> 3) & 7u);
    const kg::sheet::RangeRef range{{row, col},
                                    {std::min(row + rows - 1, kLastRow), std::min(col + cols - 1, kLastCol)}};
    return kg::sheet::range_ref_to_a1(range);
}

// Names a rename may give: plain, ones that need quotes in a formula, ones
// that read as references or values, another sheet's default name.
constexpr const char* kSheetNames[] = {"Data", "My Sheet", "A1", "R1C1", "TRUE", "Sheet2", "x'y", "Ünï-2", "Sheet1",
                                       "1999"};

kg::sheet::Engine edit_fuzz_engine() { return kg::sheet::Engine(kg::sheet::all_commands()); }

struct Edit {
    std::string id;
    kg::Json args;
};

// One edit's six bytes read: the command, the sheet (its index as the
// "sheet" argument), a first row and column, the extent (lines: 1 + bits
// 0-2; a block: that many rows and 1 + bits 3-5 columns) and a last choice,
// whose byte also gives a block's destination.
struct EditBytes {
    std::size_t kind;
    std::uint32_t sheet, row, col;
    std::uint8_t extent, last;
    std::uint32_t count;
    kg::Json args;  // {"sheet": sheet}

    // `sheets`: the book's sheet count as the edit runs; a sheet byte of 248
    // or more names one past them.
    EditBytes(const std::uint8_t* e, std::size_t sheets)
        : kind(e[0] % 20), sheet(static_cast<std::uint32_t>(e[1] >= 248 ? sheets + e[1] % 2 : e[1] % std::max<std::size_t>(sheets, 1))), row(line_at(e[2], kLastRow)), col(line_at(e[3], kLastCol)), extent(e[4]),
          last(e[5]), count(1 + (e[4] & 7u)), args(kg::Json::object()) {
        args["sheet"] = sheet;
    }
    kg::sheet::CellRef destination() const {
        return {line_at(last, kLastRow), line_at(static_cast<std::uint8_t>(last * 7), kLastCol)};
    }
    kg::Json with(const char* key, kg::Json value) const {
        kg::Json a = args;
        a[key] = std::move(value);
        return a;
    }
};

// An edit and the one that takes it back: lines or cells inserted and then
// deleted again, a sheet renamed and named back, a block cut and pasted
// elsewhere and back (and a sort run again, which changes nothing more). `reach` is how far the insertion pushes references
// along its axis (none for a rename or a move).
struct RoundTrip {
    std::vector<Edit> there, back;
    std::optional<kg::sheet::EditAxis> axis;
    std::uint32_t reach = 0;
    std::string passing_name;  // the rename's name between the two
    std::uint32_t sheet = 0;
    std::optional<kg::sheet::RangeRef> moved_to;  // the block's place between the two moves
    // A sort run twice: the second finds the rows in order and moves none.
    bool sorted_twice = false;
};

constexpr std::size_t kPlainEdits = 15;  // the kinds from here on are edits taken back

std::optional<RoundTrip> round_trip(const EditBytes& e) {
    if (e.kind < kPlainEdits) return std::nullopt;
    const auto& [kind, sheet, row, col, extent, last, count, args] = e;
    RoundTrip trip;
    trip.sheet = sheet;
    switch (kind) {
    case 15: {
        const bool rows = (last & 1) == 0;
        kg::Json a = args;
        if (rows) a["rows"] = row_span(row, count);
        else a["cols"] = col_span(col, count);
        trip.there = {{rows ? "home.insertRows" : "home.insertColumns", a}};
        trip.back = {{rows ? "home.deleteRows" : "home.deleteColumns", a}};
        trip.axis = rows ? kg::sheet::EditAxis::Rows : kg::sheet::EditAxis::Cols;
        trip.reach = count;
        break;
    }
    case 16: {
        const bool down = (last & 1) == 0;
        kg::Json a = args;
        a["range"] = block(row, col, extent);
        a["shift"] = down ? "down" : "right";
        trip.there = {{"home.insertCells", a}};
        a["shift"] = down ? "up" : "left";
        trip.back = {{"home.deleteCells", a}};
        trip.axis = down ? kg::sheet::EditAxis::Rows : kg::sheet::EditAxis::Cols;
        trip.reach = down ? 1 + (extent & 7u) : 1 + ((extent >> 3) & 7u);
        break;
    }
    case 17: {
        trip.passing_name = "Passing Name";
        kg::Json a = args;
        a["name"] = trip.passing_name;
        trip.there = {{"sheet.rename", a}};
        trip.back = {{"sheet.rename", args}};  // the name is filled in once the sheet's is known
        break;
    }
    case 18: {
        const std::string from = block(row, col, extent);
        const auto source = kg::sheet::parse_range_ref(from);
        const std::string to = block(e.destination().row, e.destination().col, extent);
        const auto target = kg::sheet::parse_range_ref(to);
        if (!source || !target) return std::nullopt;
        trip.moved_to = *target;
        auto cut_paste = [&](const std::string& range, const kg::sheet::RangeRef& at) {
            kg::Json cut = e.args, paste = e.args;
            cut["range"] = range;
            paste["at"] = kg::sheet::cell_ref_to_a1(at.start);
            return std::vector<Edit>{{"edit.cut", std::move(cut)}, {"edit.paste", std::move(paste)}};
        };
        trip.there = cut_paste(from, *target);
        trip.back = cut_paste(to, *source);
        break;
    }
    default: {
        kg::Json a = e.with("range", block(row, col, extent));
        const std::uint32_t key_col = col + (last >> 4) % (1 + ((extent >> 3) & 7u));
        kg::Json key = kg::Json::object();
        key["column"] = kg::sheet::column_letters(key_col);
        key["order"] = (last & 1) != 0 ? "desc" : "asc";
        a["keys"] = kg::Json::array({key});
        a["header"] = (last & 2) != 0;  // given, never guessed from the rows as they stand
        trip.sorted_twice = true;
        trip.there = {{"data.sort", a}};
        trip.back = {{"data.sort", a}};
        break;
    }
    }
    return trip;
}

// The commands one edit's six bytes stand for (a move is a cut and a paste).
std::vector<Edit> edit_commands(const EditBytes& e) {
    const auto& [kind, sheet, row, col, extent, last, count, args] = e;
    auto with = [&](const char* key, kg::Json value) { return e.with(key, std::move(value)); };
    static constexpr const char* kInsertShifts[] = {"right", "down", "row", "column"};
    static constexpr const char* kDeleteShifts[] = {"left", "up", "row", "column"};
    switch (kind) {
    case 0: return {{"home.insertRows", with("rows", row_span(row, count))}};
    case 1: return {{"home.deleteRows", with("rows", row_span(row, count))}};
    case 2: return {{"home.insertColumns", with("cols", col_span(col, count))}};
    case 3: return {{"home.deleteColumns", with("cols", col_span(col, count))}};
    case 4: {
        kg::Json a = with("range", block(row, col, extent));
        a["shift"] = kInsertShifts[last % 4];
        return {{"home.insertCells", std::move(a)}};
    }
    case 5: {
        kg::Json a = with("range", block(row, col, extent));
        a["shift"] = kDeleteShifts[last % 4];
        return {{"home.deleteCells", std::move(a)}};
    }
    case 6: {
        kg::Json a = with("range", block(row, col, extent));
        kg::Json key = kg::Json::object();
        key["column"] = kg::sheet::column_letters(col + (last >> 4) % (1 + ((extent >> 3) & 7u)));
        key["order"] = (last & 1) != 0 ? "desc" : "asc";
        a["keys"] = kg::Json::array({key});
        a["header"] = (last & 2) != 0;
        if ((last & 4) != 0) a["orientation"] = "columns";
        return {{"data.sort", std::move(a)}};
    }
    case 7:
        return {{"edit.cut", with("range", block(row, col, extent))},
                {"edit.paste", with("at", kg::sheet::cell_ref_to_a1(e.destination()))}};
    case 8: return {{"sheet.rename", with("name", kSheetNames[last % std::size(kSheetNames)])}};
    case 9: return {{"home.deleteSheet", args}};
    case 10: {
        kg::Json a = with("cols", col_span(col, count));
        a["before"] = line_at(last, kLastCol + 1);
        return {{"sheet.moveColumns", std::move(a)}};
    }
    case 11: {
        kg::Json a = kg::Json::object();
        a["before"] = sheet;
        return {{"home.insertSheet", std::move(a)}};
    }
    case 12: {
        kg::Json a = with("to", last % 4);
        a["copy"] = (last & 4) != 0;
        return {{"sheet.move", std::move(a)}};
    }
    case 13: return {{"edit.undo", kg::Json::object()}};
    default: {
        kg::Json at = with("at", kg::sheet::cell_ref_to_a1(e.destination()));
        at["shift"] = (last & 1) != 0 ? "right" : "down";
        return {{"edit.copy", with("range", (extent & 0x40) != 0 ? row_span(row, count) : block(row, col, extent))},
                {"home.insertCopiedCells", std::move(at)}};
    }
    }
}

bool range_inside(const kg::sheet::RangeRef& r) {
    return r.start.row <= r.end.row && r.start.col <= r.end.col && r.end.row <= kLastRow && r.end.col <= kLastCol;
}

bool refs_inside(const kg::sheet::Expr& tree) {
    bool inside = true;
    (void)kg::sheet::map_expr_refs(tree, [&](kg::sheet::Expr node) {
        if (const auto* ref = node.get_if<kg::sheet::Reference>()) {
            const kg::sheet::RangeRef rect = kg::sheet::reference_rect(*ref);
            if (rect.end.row > kLastRow || rect.end.col > kLastCol || rect.start.row > kLastRow ||
                rect.start.col > kLastCol)
                inside = false;
        }
        return node;
    });
    return inside;
}

// The formula texts of a sheet's conditional formats and validations.
template <class Fn>
void for_each_rule_text(const kg::sheet::Sheet& s, Fn&& fn) {
    for (const auto& cf : s.cond_formats) {
        if (cf.rule.kind == kg::sheet::CfRuleKind::Expression) fn(cf.rule.formula);
        if (cf.rule.kind == kg::sheet::CfRuleKind::CellIs) {
            fn(cf.rule.a);
            if (cf.rule.b) fn(*cf.rule.b);
        }
    }
    for (const auto& v : s.validations) {
        fn(v.f1);
        if (v.f2) fn(*v.f2);
    }
}

// Every formula text of the book a user can reach but the cells': defined
// names, calculated columns, chart series and sparkline sources, and the
// rules' (cell formulas are walked apart, with their trees).
template <class Fn>
void for_each_formula_text(const kg::sheet::Workbook& wb, Fn&& fn, bool with_rules = true) {
    for (const auto& name : wb.names) fn(name.formula);
    for (std::size_t i = 0; i < wb.sheet_count(); ++i) {
        const kg::sheet::Sheet& s = wb.sheet(i);
        if (with_rules) for_each_rule_text(s, fn);
        for (const auto& t : s.tables)
            for (const auto& c : t.columns)
                if (c.formula) fn(*c.formula);
        for (const auto& chart : s.charts)
            for (const auto& series : chart.series) {
                fn(series.values);
                if (series.categories) fn(*series.categories);
                if (series.name) fn(*series.name);
            }
        for (const auto& sparkline : s.sparklines) fn(sparkline.source);
    }
}

std::optional<kg::sheet::Expr> parse_text(std::string_view text) {
    if (text.empty()) return std::nullopt;
    auto parsed = kg::sheet::parse_formula(text, false);
    if (!parsed) return std::nullopt;
    return std::move(*parsed);
}

std::set<std::string> unparsed_texts(const kg::sheet::Workbook& wb) {
    std::set<std::string> texts;
    for_each_formula_text(wb, [&](const std::string& text) {
        if (!text.empty() && !parse_text(text)) texts.insert(text);
    });
    for (std::size_t i = 0; i < wb.sheet_count(); ++i)
        wb.sheet(i).cells.for_each_formula([&](std::uint32_t, std::uint32_t, const kg::sheet::Cell& cell) {
            if (!cell.formula->ast_shared()) texts.insert(cell.formula->text());
        });
    return texts;
}

// Whether no two tables of the book have one name (ASCII case ignored).
bool table_names_unique(const kg::sheet::Workbook& wb) {
    std::set<std::string> names;
    for (std::size_t i = 0; i < wb.sheet_count(); ++i)
        for (const auto& t : wb.sheet(i).tables) {
            std::string key = t.name;
            for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            if (!names.insert(std::move(key)).second) return false;
        }
    return true;
}

void check_edited_book(const kg::sheet::Workbook& wb, const std::set<std::string>& brought, bool unique_tables) {
    // A copied sheet's tables get names of their own.
    if (unique_tables) KG_FUZZ_EXPECT(table_names_unique(wb));
    KG_FUZZ_EXPECT(wb.sheet_count() >= 1);
    for_each_formula_text(wb, [&](const std::string& text) {
        if (text.empty()) return;
        if (const auto tree = parse_text(text)) KG_FUZZ_EXPECT(refs_inside(*tree));
        else KG_FUZZ_EXPECT(brought.contains(text));
    });
    for (std::size_t i = 0; i < wb.sheet_count(); ++i) {
        const kg::sheet::Sheet& s = wb.sheet(i);
        s.cells.for_each_formula([&](std::uint32_t row, std::uint32_t col, const kg::sheet::Cell& cell) {
            KG_FUZZ_EXPECT(row <= kLastRow && col <= kLastCol);
            const auto tree = cell.formula->ast_shared();
            if (!tree) {
                KG_FUZZ_EXPECT(brought.contains(cell.formula->text()));
                return;
            }
            KG_FUZZ_EXPECT(refs_inside(*tree));
            // The stored text is the printer's text of the tree and parses
            // back to it.
            const auto reparsed = parse_text(cell.formula->text());
            KG_FUZZ_EXPECT(reparsed && *reparsed == *tree);
            if (cell.formula->array) KG_FUZZ_EXPECT(range_inside(*cell.formula->array));
        });
        for (const auto& r : s.merges) KG_FUZZ_EXPECT(range_inside(r));
        for (const auto& cf : s.cond_formats)
            for (const auto& r : cf.ranges) KG_FUZZ_EXPECT(range_inside(r));
        for (const auto& v : s.validations)
            for (const auto& r : v.ranges) KG_FUZZ_EXPECT(range_inside(r));
        for (const auto& e : s.edit_ranges)
            for (const auto& r : e.ranges) KG_FUZZ_EXPECT(range_inside(r));
        for (const auto& t : s.tables) {
            KG_FUZZ_EXPECT(range_inside(t.range));
            const std::uint32_t width = t.range.end.col - t.range.start.col + 1;
            KG_FUZZ_EXPECT(t.columns.size() == width);
            for (const auto& [offset, criterion] : t.filter) KG_FUZZ_EXPECT(offset < width);
        }
        if (s.autofilter) {
            KG_FUZZ_EXPECT(range_inside(s.autofilter->range));
            const std::uint32_t width = s.autofilter->range.end.col - s.autofilter->range.start.col + 1;
            for (const auto& [offset, criterion] : s.autofilter->criteria) KG_FUZZ_EXPECT(offset < width);
        }
        if (s.print.print_area) KG_FUZZ_EXPECT(range_inside(*s.print.print_area));
        for (const auto& [at, note] : s.comments) KG_FUZZ_EXPECT(at.row <= kLastRow && at.col <= kLastCol);
        for (const auto& [at, link] : s.hyperlinks) KG_FUZZ_EXPECT(at.row <= kLastRow && at.col <= kLastCol);
    }
}

// The book's formulas and the ranges of its sheet objects: each cell's and
// each other formula text's tree (or its text where it does not parse),
// merges, rule, validation, table, filter and print ranges, notes and links
// by cell, tables' column names and the columns filters hold criteria for:
// to compare a book with itself after an edit and the edit that takes it
// back.
struct BookPicture {
    using Form = std::pair<std::optional<kg::sheet::Expr>, std::string>;
    std::map<std::tuple<std::size_t, std::uint32_t, std::uint32_t>, Form> cells;
    std::vector<Form> texts;
    std::vector<Form> rule_texts;
    std::vector<std::vector<kg::sheet::RangeRef>> ranges;  // a list a sheet
    std::vector<std::vector<std::string>> columns;          // table column names, a list a sheet
    std::vector<std::vector<std::uint32_t>> criteria;       // filter columns, a list a sheet
    friend bool operator==(const BookPicture&, const BookPicture&) = default;
};

// A range written with its corners the other way round ("C6:C5") comes
// out of a rewrite top-left first: the same cells, so compared as such.
std::optional<kg::sheet::Expr> corners_in_order(std::optional<kg::sheet::Expr> tree) {
    if (!tree) return tree;
    return kg::sheet::map_expr_refs(std::move(*tree), [](kg::sheet::Expr node) {
        if (auto* ref = node.get_if<kg::sheet::Reference>())
            if (auto* range = std::get_if<kg::sheet::AreaRange>(&ref->area)) {
                if (range->start.row > range->end.row) {
                    std::swap(range->start.row, range->end.row);
                    std::swap(range->start.row_abs, range->end.row_abs);
                }
                if (range->start.col > range->end.col) {
                    std::swap(range->start.col, range->end.col);
                    std::swap(range->start.col_abs, range->end.col_abs);
                }
            }
        return node;
    });
}

BookPicture::Form form_of(const std::string& text) {
    auto tree = corners_in_order(parse_text(text));
    return {std::move(tree), tree ? std::string() : text};
}

// The ranges of a sheet's objects, in a fixed order.
template <class Fn>
void for_each_object_range(const kg::sheet::Sheet& s, Fn&& fn) {
    for (const auto& r : s.merges) fn(r);
    for (const auto& cf : s.cond_formats)
        for (const auto& r : cf.ranges) fn(r);
    for (const auto& v : s.validations)
        for (const auto& r : v.ranges) fn(r);
    for (const auto& t : s.tables) fn(t.range);
    if (s.autofilter) fn(s.autofilter->range);
    if (s.print.print_area) fn(*s.print.print_area);
    for (const auto& [at, note] : s.comments) fn(kg::sheet::RangeRef::cell(at));
    for (const auto& [at, link] : s.hyperlinks) fn(kg::sheet::RangeRef::cell(at));
}

BookPicture book_picture(const kg::sheet::Workbook& wb) {
    BookPicture picture;
    for_each_formula_text(wb, [&](const std::string& text) { picture.texts.push_back(form_of(text)); }, false);
    for (std::size_t i = 0; i < wb.sheet_count(); ++i) {
        const kg::sheet::Sheet& s = wb.sheet(i);
        for_each_rule_text(s, [&](const std::string& text) { picture.rule_texts.push_back(form_of(text)); });
        s.cells.for_each_formula([&](std::uint32_t row, std::uint32_t col, const kg::sheet::Cell& cell) {
            auto tree = corners_in_order(cell.formula->ast_copy());
            picture.cells[{i, row, col}] = {std::move(tree), tree ? std::string() : cell.formula->text()};
        });
        auto& ranges = picture.ranges.emplace_back();
        for_each_object_range(s, [&](const kg::sheet::RangeRef& r) { ranges.push_back(r); });
        auto& columns = picture.columns.emplace_back();
        auto& criteria = picture.criteria.emplace_back();
        for (const auto& t : s.tables) {
            for (const auto& c : t.columns) columns.push_back(c.name);
            for (const auto& [offset, criterion] : t.filter) criteria.push_back(offset);
        }
        if (s.autofilter)
            for (const auto& [offset, criterion] : s.autofilter->criteria) criteria.push_back(offset);
    }
    return picture;
}

// Whether an insertion of `reach` lines along `axis` keeps every reference,
// formula cell and object range on the sheet, so that deleting the lines
// again gives every one back as it was.
bool room_for(const kg::sheet::Workbook& wb, kg::sheet::EditAxis axis, std::uint32_t reach) {
    const std::uint32_t last = axis == kg::sheet::EditAxis::Rows ? kLastRow : kLastCol;
    bool room = true;
    auto fits = [&](const kg::sheet::Expr& tree) {
        (void)kg::sheet::map_expr_refs(tree, [&](kg::sheet::Expr node) {
            const auto* ref = node.get_if<kg::sheet::Reference>();
            // Whole columns stay whole through inserted rows, whole rows
            // through inserted columns.
            const bool whole = ref != nullptr && (axis == kg::sheet::EditAxis::Rows
                                                      ? std::holds_alternative<kg::sheet::AreaCols>(ref->area)
                                                      : std::holds_alternative<kg::sheet::AreaRows>(ref->area));
            if (ref != nullptr && !whole) {
                const kg::sheet::RangeRef rect = kg::sheet::reference_rect(*ref);
                const std::uint32_t end = axis == kg::sheet::EditAxis::Rows ? rect.end.row : rect.end.col;
                if (std::uint64_t{end} + reach > last) room = false;
            }
            return node;
        });
    };
    for_each_formula_text(wb, [&](const std::string& text) {
        if (const auto tree = parse_text(text)) fits(*tree);
    });
    auto line = [&](const kg::sheet::CellRef& at) { return axis == kg::sheet::EditAxis::Rows ? at.row : at.col; };
    for (std::size_t i = 0; i < wb.sheet_count(); ++i) {
        const kg::sheet::Sheet& s = wb.sheet(i);
        s.cells.for_each_formula([&](std::uint32_t row, std::uint32_t col, const kg::sheet::Cell& cell) {
            if (std::uint64_t{line({row, col})} + reach > last) room = false;
            if (const auto tree = cell.formula->ast_shared()) fits(*tree);
        });
        for_each_object_range(s, [&](const kg::sheet::RangeRef& r) {
            if (std::uint64_t{line(r.end)} + reach > last) room = false;
        });
    }
    return room;
}

// Whether every table's header cells hold its column names as plain
// texts. An edit names a table's columns after its header cells (a number,
// a blank), so where they differ the names change with the first edit,
// taken back or not.
bool headers_hold_names(const kg::sheet::Workbook& wb) {
    for (std::size_t i = 0; i < wb.sheet_count(); ++i) {
        const kg::sheet::Sheet& s = wb.sheet(i);
        for (const auto& t : s.tables) {
            if (!t.header_row) continue;
            for (std::size_t k = 0; k < t.columns.size(); ++k) {
                const kg::sheet::Cell* cell = s.cells.get(t.range.start.row, t.range.start.col + static_cast<std::uint32_t>(k));
                if (cell == nullptr || cell->formula || !cell->value.is_text() || cell->value.as_text() != t.columns[k].name)
                    return false;
            }
        }
    }
    return true;
}

// Whether any formula text of the book names `name` (a rename to it and
// back would then take those along).
bool mentions(const kg::sheet::Workbook& wb, std::string_view name) {
    auto has = [&](std::string_view text) {
        for (std::size_t i = 0; i + name.size() <= text.size(); ++i) {
            std::size_t k = 0;
            while (k < name.size() && std::tolower(static_cast<unsigned char>(text[i + k])) ==
                                          std::tolower(static_cast<unsigned char>(name[k])))
                ++k;
            if (k == name.size()) return true;
        }
        return false;
    };
    bool found = false;
    for_each_formula_text(wb, [&](const std::string& text) { found = found || has(text); });
    for (std::size_t i = 0; i < wb.sheet_count() && !found; ++i)
        wb.sheet(i).cells.for_each_formula([&](std::uint32_t, std::uint32_t, const kg::sheet::Cell& cell) {
            found = found || has(cell.formula->text());
        });
    return found;
}

// Whether a block moved to `to` and back leaves every formula as it was:
// `to` lies on the sheet apart from the block, holds no cell, and no
// reference (to any sheet) reaches into it.
bool free_to_move(const kg::sheet::Workbook& wb, std::uint32_t sheet, const std::string& from,
                  const kg::sheet::RangeRef& to) {
    const auto source = kg::sheet::parse_range_ref(from);
    if (!source || sheet >= wb.sheet_count() || !range_inside(to) || kg::sheet::range_intersection(*source, to))
        return false;
    bool free = true;
    wb.sheet(sheet).cells.for_each_in_range(to, [&](std::uint32_t, std::uint32_t, const kg::sheet::Cell&) { free = false; });
    auto untouched = [&](const kg::sheet::Expr& tree) {
        (void)kg::sheet::map_expr_refs(tree, [&](kg::sheet::Expr node) {
            if (const auto* ref = node.get_if<kg::sheet::Reference>())
                if (kg::sheet::range_intersection(kg::sheet::reference_rect(*ref), to)) free = false;
            return node;
        });
    };
    for_each_formula_text(wb, [&](const std::string& text) {
        if (const auto tree = parse_text(text)) untouched(*tree);
    });
    for (std::size_t i = 0; i < wb.sheet_count(); ++i)
        wb.sheet(i).cells.for_each_formula([&](std::uint32_t, std::uint32_t, const kg::sheet::Cell& cell) {
            if (const auto tree = cell.formula->ast_shared()) untouched(*tree);
        });
    return free;
}

// Whether the sort's key column holds no formula inside its range.
bool sort_keys_fixed(const kg::sheet::Workbook& wb, std::uint32_t sheet, const kg::Json& args) {
    const auto range = kg::sheet::parse_range_ref(args["range"].get<std::string>());
    const auto key = kg::sheet::parse_column_letters(args["keys"][0]["column"].get<std::string>());
    if (!range || !key || sheet >= wb.sheet_count()) return false;
    bool fixed = true;
    wb.sheet(sheet).cells.for_each_in_range(kg::sheet::RangeRef{{range->start.row, *key}, {range->end.row, *key}},
                                            [&](std::uint32_t, std::uint32_t, const kg::sheet::Cell& cell) {
                                                if (cell.formula) fixed = false;
                                            });
    return fixed;
}

// Runs an edit and the one that takes it back; when both ran, every formula
// and object range of the book is as it was (where the first kept all of
// them on the sheet; a move compares the formulas of cells, names, tables,
// charts and sparklines alone).
void run_round_trip(kg::sheet::Engine& engine, RoundTrip trip) {
    const kg::sheet::OpenWorkbook* doc = engine.active_document();
    if (doc == nullptr) return;
    const kg::sheet::SharedWorkbook before = doc->workbook;
    if (!trip.passing_name.empty()) {
        if (trip.sheet >= before->sheet_count()) return;
        trip.back.front().args["name"] = before->sheet(trip.sheet).name;
    }
    // Where a table's header cells do not hold its column names, the first
    // edit renames the columns and the structured references to them.
    bool comparable =
        !headers_hold_names(*before) ? false
        : trip.axis                  ? room_for(*before, *trip.axis, trip.reach)
        : trip.moved_to ? free_to_move(*before, trip.sheet, trip.there.front().args["range"].get<std::string>(),
                                       *trip.moved_to)
        : trip.sorted_twice ? true
                         : !mentions(*before, trip.passing_name);
    auto run = [&](const std::vector<Edit>& edits) {
        for (const Edit& edit : edits) {
            const kg::sheet::CmdResult result = kg::sheet::execute_command(engine, edit.id, edit.args);
            if (!result.ok()) {
                KG_FUZZ_EXPECT(!result.error().text().empty());
                return false;
            }
        }
        return true;
    };
    if (!run(trip.there)) return;
    // A sort again compares with the book the first one left, where its
    // key column holds no formula (whose values the sort may change).
    const kg::sheet::SharedWorkbook from = trip.sorted_twice ? engine.active_document()->workbook : before;
    if (trip.sorted_twice) comparable = comparable && sort_keys_fixed(*from, trip.sheet, trip.there.front().args);
    if (!run(trip.back)) return;
    if (comparable) {
        BookPicture after = book_picture(*engine.active_document()->workbook), was = book_picture(*from);
        if (trip.moved_to) {
            after.columns = was.columns = {};
            // A block's rules go with its cells as rules of their own, so a
            // rule the move cut in two stays in two.
            after.rule_texts = was.rule_texts = {};
            after.ranges = was.ranges = {};
            after.criteria = was.criteria = {};
        }
        KG_FUZZ_EXPECT(after == was);
    }
}

// Every XML part of a package is well-formed.
void check_package_xml(std::string_view package) {
    auto entries = kg::formats::opc::read_zip(package);
    KG_FUZZ_EXPECT(entries.ok());
    if (!entries) return;
    kg::formats::opc::XmlLimits limits;
    limits.max_bytes = std::size_t{1} << 30;
    limits.max_elements = std::size_t{1} << 30;
    for (const auto& entry : *entries) {
        const std::string_view name = entry.name;
        if (!name.ends_with(".xml") && !name.ends_with(".rels") && !name.ends_with(".vml")) continue;
        auto xml = kg::formats::opc::parse_xml(entry.data, limits);
        if (!xml) std::fprintf(stderr, "part %s: %s\n", entry.name.c_str(), xml.error().message.c_str());
        KG_FUZZ_EXPECT(xml.ok());
    }
}

}  // namespace

#ifdef KG_FUZZ_LIBFUZZER
// The command and function tables are built before the first timed input.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    (void)edit_fuzz_engine();
    return 0;
}
#endif

KG_FUZZ_TARGET(workbook_edits) {
    if (size < 1) return 0;
    const std::size_t edits = data[0] & 7u;
    if (size < 1 + edits * 6) return 0;
    static constexpr const char* kNames[] = {"a.xlsx", "a.json", "a.ods", "a.xlsx"};
    const std::string name = kNames[(data[0] >> 3) & 3u];
    std::string_view bytes(reinterpret_cast<const char*>(data + 1 + edits * 6), size - 1 - edits * 6);
    std::optional<std::string> package;
    if ((data[0] & 0x20) != 0) {
        package = kg::fuzz::package_bytes(bytes);
        if (!package) return 0;  // names no archive may carry
        bytes = *package;
    }
    auto opened = kg::sheet::io::open_workbook_file(name, bytes, std::nullopt, false);
    if (!opened) return 0;
    const std::set<std::string> brought = unparsed_texts(opened->workbook);
    const bool unique_tables = table_names_unique(opened->workbook);

    kg::sheet::Engine engine = edit_fuzz_engine();
    engine.push_workbook(kg::sheet::OpenWorkbook(std::move(opened->workbook), std::nullopt, "a"));
    for (std::size_t i = 0; i < edits; ++i) {
        const EditBytes bytes(data + 1 + i * 6, engine.active_document()->workbook->sheet_count());
        if (auto trip = round_trip(bytes)) {
            run_round_trip(engine, std::move(*trip));
            continue;
        }
        for (Edit& edit : edit_commands(bytes)) {
            const kg::sheet::CmdResult result = kg::sheet::execute_command(engine, edit.id, std::move(edit.args));
            if (!result.ok()) KG_FUZZ_EXPECT(!result.error().text().empty());
        }
    }
    const kg::sheet::OpenWorkbook* doc = engine.active_document();
    KG_FUZZ_EXPECT(doc != nullptr);
    if (doc == nullptr) return 0;
    const kg::sheet::Workbook& wb = *doc->workbook;
    check_edited_book(wb, brought, unique_tables);

    auto json = kg::sheet::io::write_workbook_json(wb);
    KG_FUZZ_EXPECT(json.ok());
    if (json) {
        auto reread = kg::sheet::io::read_workbook_json(*json);
        KG_FUZZ_EXPECT(reread.ok());
        if (reread) {
            auto again = kg::sheet::io::write_workbook_json(*reread);
            KG_FUZZ_EXPECT(again.ok() && *again == *json);
        }
    }

    auto saved = kg::sheet::io::save_workbook(wb, "a.xlsx", kg::sheet::io::WorkbookFileKind::Xlsx);
    if (!saved) {
        KG_FUZZ_EXPECT(!saved.error().message.empty());
        return 0;
    }
    check_package_xml(*saved);
    // Opened again as the program opens a file (read, rows refitted,
    // calculated), it has the sheets and every cell with its formula.
    auto reopen = [](const std::string& package) -> std::optional<kg::sheet::OpenWorkbook> {
        auto opened = kg::sheet::io::open_workbook_file("a.xlsx", package, std::nullopt, false);
        KG_FUZZ_EXPECT(opened.ok());
        if (!opened) return std::nullopt;
        return kg::sheet::OpenWorkbook(std::move(opened->workbook), std::nullopt, "b");
    };
    const auto again = reopen(*saved);
    if (!again) return 0;
    const kg::sheet::Workbook& back = *again->workbook;
    KG_FUZZ_EXPECT(back.sheet_count() == wb.sheet_count());
    for (std::size_t i = 0; i < wb.sheet_count() && i < back.sheet_count(); ++i) {
        KG_FUZZ_EXPECT(back.sheet(i).name == wb.sheet(i).name);
        // The objects' places the edits moved reach the file (a sheet's
        // filter over a table, which no file holds, is the table's there).
        const kg::sheet::Sheet &was = wb.sheet(i), &got = back.sheet(i);
        KG_FUZZ_EXPECT(got.print.print_area == was.print.print_area);
        KG_FUZZ_EXPECT(std::set<kg::sheet::RangeRef>(got.merges.begin(), got.merges.end()) ==
                       std::set<kg::sheet::RangeRef>(was.merges.begin(), was.merges.end()));
        KG_FUZZ_EXPECT(got.tables.size() == was.tables.size());
        bool filter_apart = was.autofilter.has_value();
        for (std::size_t t = 0; t < got.tables.size() && t < was.tables.size(); ++t) {
            KG_FUZZ_EXPECT(got.tables[t].name == was.tables[t].name && got.tables[t].range == was.tables[t].range);
            if (was.autofilter && kg::sheet::range_intersection(was.autofilter->range, was.tables[t].range)) filter_apart = false;
        }
        if (filter_apart) KG_FUZZ_EXPECT(got.autofilter && got.autofilter->range == was.autofilter->range);
        const kg::sheet::CellStore& copy = back.sheet(i).cells;
        wb.sheet(i).cells.for_each([&](std::uint32_t row, std::uint32_t col, const kg::sheet::Cell& cell) {
            const kg::sheet::Cell* got = copy.get(row, col);
            KG_FUZZ_EXPECT(got != nullptr);
            if (got == nullptr || !cell.formula) return;
            KG_FUZZ_EXPECT(got->formula && got->formula->text() == cell.formula->text());
        });
    }
    // What was opened saves as it reads: saved, opened and saved again, it
    // gives the same bytes. (Its first save may differ from the edited
    // book's where the reader settles what a file leaves open, such as a
    // rule without ranges or the numbering of rule priorities.)
    auto second = kg::sheet::io::save_workbook(back, "a.xlsx", kg::sheet::io::WorkbookFileKind::Xlsx);
    KG_FUZZ_EXPECT(second.ok());
    if (!second) return 0;
    const auto third_book = reopen(*second);
    if (!third_book) return 0;
    auto third = kg::sheet::io::save_workbook(*third_book->workbook, "a.xlsx", kg::sheet::io::WorkbookFileKind::Xlsx);
    KG_FUZZ_EXPECT(third.ok() && *third == *second);
    return 0;
}
