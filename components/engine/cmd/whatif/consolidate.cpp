// Consolidate: several source ranges on any sheets combined into one table
// of static values at a destination, cells matched by position or by the
// labels of the sources' top row and left column.
#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <unordered_map>
#include <variant>

#include "base/unicode_text.h"
#include "components/engine/cmd/support/find/find_match.h"
#include "components/engine/cmd/support/whatif/what_if_eval.h"
#include "components/engine/cmd/whatif/whatif_commands.h"
#include "components/model/display/cell_text.h"
#include "components/engine/lib/args.h"
#include "components/engine/lib/edit_transaction.h"
#include "components/engine/lib/engine.h"
#include "components/model/workbook/sheet_access.h"

namespace kg::sheet {
namespace {

// Gathers every source into running totals keyed by a table row and a table column, then lays the
// table out in memory and writes it in a single edit transaction. Keys come from labels or from
// offsets within the data area, and are numbered in the order first met, which is also the order
// of the output. Sources, size limits and the fit on the destination sheet are all checked before
// the transaction, so a refused request changes no cell.
constexpr std::string_view kConsolidate = "data.consolidate";
constexpr std::size_t kMaxSources = 255;
// Applies to the sum over all sources, label cells included; a range given twice counts twice.
constexpr std::uint64_t kMaxSourceCells = 5'000'000;

enum class Combine : std::uint8_t { Sum, Count, CountNums, Average, Max, Min, Product };

// Names are case-sensitive, apart from the second spelling of countNums. An unknown name gives
// none, which the command reports as an error.
std::optional<Combine> combine_named(std::string_view name) {
    if (name == "sum") return Combine::Sum;
    if (name == "count") return Combine::Count;
    if (name == "countNums" || name == "countnums") return Combine::CountNums;
    if (name == "average") return Combine::Average;
    if (name == "max") return Combine::Max;
    if (name == "min") return Combine::Min;
    if (name == "product") return Combine::Product;
    return std::nullopt;
}

// A label (trimmed, lower-cased text) or a position in the data area.
using ConsolidateKey = std::variant<std::string, std::uint32_t>;

// The position in keys is the table row or column, labels runs parallel to it, and index maps a
// key back to that position. Entries are only ever appended, as the totals already gathered refer
// to these positions.
struct KeyList {
    std::vector<ConsolidateKey> keys;
    std::vector<std::string> labels;  // the text first met, for label keys
    std::map<ConsolidateKey, std::size_t> index;
};

// The group of one source label in the consolidation table, made empty when
// the label is new; its place in the table.
std::size_t consolidation_entry(KeyList& list, ConsolidateKey key, std::string_view label) {
    // For a known key emplace changes nothing and returns the existing entry, so the first
    // spelling stays: "North" followed by "NORTH" gives one entry labelled "North".
    const auto [it, added] = list.index.emplace(std::move(key), list.keys.size());
    if (added) {
        // Copied from the map because the parameter has been moved from.
        list.keys.push_back(it->first);
        list.labels.emplace_back(label);
    }
    return it->second;
}

// Gathers all the functions' figures at once, so the function matters only when the result is
// read. The product, min and max mean nothing until numbers is above 0.
struct ConsolidateTotals {
    std::uint64_t count = 0;
    std::uint64_t numbers = 0;
    double sum = 0, product = 0, min = 0, max = 0;

    void add(const Value& v) {
        if (v.is_empty()) return;
        // Every non-empty cell counts, but only numbers go further. An error value in a source
        // thus raises the count and doesn't spread into the result.
        ++count;
        if (!v.is_number()) return;
        const double x = v.as_number();
        // The first number seeds these three, since starting from 0 would hold the product at 0
        // and distort min and max. For 4 then 5 the product goes 4, 20, with min 4 and max 5.
        if (numbers == 0) {
            product = min = max = x;
        } else {
            product *= x;
            min = std::min(min, x);
            max = std::max(max, x);
        }
        sum += x;
        ++numbers;
    }

    Value result(Combine how) const {
        // A group of empty cells only stays empty, even for the counts. With two texts and no
        // number, count gives 2, sum, max, min and product give 0, and average gives the division
        // error.
        if (count == 0) return Value();
        double x = 0;
        switch (how) {
        case Combine::Sum: x = sum; break;
        case Combine::Count: x = static_cast<double>(count); break;
        case Combine::CountNums: x = static_cast<double>(numbers); break;
        case Combine::Average:
            if (numbers == 0) return Value::error(CellError::Div0);
            x = sum / static_cast<double>(numbers);
            break;
        case Combine::Max: x = numbers ? max : 0; break;
        case Combine::Min: x = numbers ? min : 0; break;
        case Combine::Product: x = numbers ? product : 0; break;
        }
        // A sum or product that overflows becomes a numeric error and is not stored as infinity.
        if (!std::isfinite(x)) return Value::error(CellError::Num);
        // Turns a negative zero into a plain one.
        return Value::number(x == 0.0 ? 0.0 : x);
    }
};

std::vector<std::string> source_texts(const kg::Json& args) {
    std::vector<std::string> out;
    if (!args.is_object() || !args.contains("sources")) return out;
    const kg::Json& sources = args["sources"];
    if (sources.is_array()) {
        for (const kg::Json& s : sources) {
            // Array items that aren't strings are skipped.
            if (s.is_string()) out.push_back(s.get<std::string>());
        }
    } else if (sources.is_string()) {
        const std::string& text = sources.get_ref<const std::string&>();
        std::size_t start = 0;
        while (start <= text.size()) {
            // With no further semicolon the piece runs to the end of the text, and start then
            // passes the size and ends the loop. For "A;B" the pieces start at 0 and 2, and start
            // ends at 4.
            const std::size_t semi = std::min(text.find(';', start), text.size());
            out.push_back(text.substr(start, semi - start));
            start = semi + 1;
        }
    }
    return out;
}

// The position is the one on the destination sheet, not within the table.
struct OutputCell {
    std::uint32_t row = 0;
    std::uint32_t col = 0;
    Value value;
};

}  // namespace

CmdResult cmd_data_consolidate(Engine& engine, kg::Json args) {
    const OpenWorkbook* doc = engine.active_document();
    if (doc == nullptr) return CmdError::no_workbook();
    const Workbook& wb = *doc->workbook;
    Combine how = Combine::Sum;
    if (const auto name = arg_str(args, "function")) {
        const auto named = combine_named(*name);
        if (!named) return CmdError::invalid_params_owned(kConsolidate, "unknown function `" + std::string(*name) + "`");
        how = *named;
    }
    const bool top_row = arg_bool(args, "topRow").value_or(false);
    const bool left_column = arg_bool(args, "leftColumn").value_or(false);
    const std::vector<std::string> texts = source_texts(args);
    if (texts.empty()) return CmdError::invalid_params(kConsolidate, "give at least one source range in `sources`");
    if (texts.size() > kMaxSources) return CmdError::invalid_params(kConsolidate, "too many sources (255 max)");
    std::uint32_t dest_sheet = wb.active_sheet;
    // The active cell is the default destination; of a range given, only the top left corner is
    // used.
    CellRef dest = doc->selection.active_cell;
    if (const auto text = arg_str(args, "destination")) {
        auto range = parse_range_arg(wb, wb.active_sheet, *text, kConsolidate);
        if (!range.ok()) return std::move(range).error();
        dest_sheet = range->sheet;
        dest = range->range.start;
    }
    KeyList row_keys, col_keys;
    std::unordered_map<std::uint64_t, ConsolidateTotals> totals;
    std::uint64_t cells = 0;
    for (const std::string& text : texts) {
        auto source = parse_range_arg(wb, wb.active_sheet, text, kConsolidate);
        if (!source.ok()) return std::move(source).error();
        const RangeRef& r = source->range;
        const std::uint64_t rows = std::uint64_t{r.end.row} - r.start.row + 1;
        const std::uint64_t cols = std::uint64_t{r.end.col} - r.start.col + 1;
        cells = std::min<std::uint64_t>(cells + rows * cols, std::numeric_limits<std::uint64_t>::max() / 2);
        if (cells > kMaxSourceCells) return CmdError::invalid_params(kConsolidate, "the sources are too large");
        const std::uint64_t first_row = std::uint64_t{r.start.row} + (top_row ? 1 : 0);
        const std::uint64_t first_col = std::uint64_t{r.start.col} + (left_column ? 1 : 0);
        // A source with nothing beyond its labels is passed over without an error, and those
        // labels don't enter the table.
        if (first_row > r.end.row || first_col > r.end.col) continue;
        const Sheet& sheet = wb.sheet(source->sheet);
        // Labels match by their displayed text, trimmed and lower-cased. A blank label gives none,
        // and its row or column is then left out of the table.
        const auto label_key = [&](std::uint32_t row, std::uint32_t col, KeyList& list) -> std::optional<std::size_t> {
            const std::string shown = cell_display_text(wb, source->sheet, row, col);
            const std::string_view label = trim_unicode_space(shown);
            if (label.empty()) return std::nullopt;
            return consolidation_entry(list, lower_case_full(label), label);
        };
        // The table column of each source column, worked out once per source. Two columns with the
        // same label share an entry, so their values are combined. Without labels the offset is
        // the key, so the first data column of every source meets in the same table column.
        std::vector<std::pair<std::uint32_t, std::size_t>> kept_cols;
        for (std::uint64_t c = first_col; c <= r.end.col; ++c) {
            const auto col = static_cast<std::uint32_t>(c);
            if (top_row) {
                if (const auto key = label_key(r.start.row, col, col_keys)) kept_cols.emplace_back(col, *key);
            } else {
                kept_cols.emplace_back(col, consolidation_entry(col_keys, static_cast<std::uint32_t>(c - first_col), ""));
            }
        }
        for (std::uint64_t rr = first_row; rr <= r.end.row; ++rr) {
            const auto row = static_cast<std::uint32_t>(rr);
            std::optional<std::size_t> row_key;
            if (left_column) row_key = label_key(row, r.start.col, row_keys);
            else row_key = consolidation_entry(row_keys, static_cast<std::uint32_t>(rr - first_row), "");
            if (!row_key) continue;
            for (const auto& [col, col_key] : kept_cols) {
                // The row position fills the upper 32 bits and the column position the lower. The
                // two can't collide, because the cell limit keeps both far below 2^32.
                totals[(std::uint64_t{*row_key} << 32) | col_key].add(cell_value_at(sheet, row, col));
            }
        }
    }
    const std::uint64_t r0 = std::uint64_t{dest.row} + (top_row ? 1 : 0);
    const std::uint64_t c0 = std::uint64_t{dest.col} + (left_column ? 1 : 0);
    // The top left data cell lies one row down or one column right of the destination for each
    // kind of label in use, so labels count towards the space needed.
    if (r0 + row_keys.keys.size() > kSheetRows || c0 + col_keys.keys.size() > kSheetCols) {
        return CmdError::msg("The consolidated data doesn't fit below and right of the destination.");
    }
    std::vector<OutputCell> out;
    // With both kinds of labels the corner cell itself gets no output, so whatever it holds stays.
    if (top_row) {
        for (std::size_t i = 0; i < col_keys.keys.size(); ++i) {
            out.push_back({dest.row, static_cast<std::uint32_t>(c0 + i), Value::text(col_keys.labels[i])});
        }
    }
    for (std::size_t j = 0; j < row_keys.keys.size(); ++j) {
        const auto row = static_cast<std::uint32_t>(r0 + j);
        if (left_column) out.push_back({row, dest.col, Value::text(row_keys.labels[j])});
        for (std::size_t i = 0; i < col_keys.keys.size(); ++i) {
            // Looked up without inserting, as a pair may never have occurred: if only one source
            // has the row "North" and only another the column "Q4", their crossing is empty.
            const auto it = totals.find((std::uint64_t{j} << 32) | i);
            out.push_back({row, static_cast<std::uint32_t>(c0 + i), it == totals.end() ? Value() : it->second.result(how)});
        }
    }
    CmdResult done = run_edit_transaction(engine, [&](EditContext& ctx) -> CmdResult {
        auto target = sheet_by_index_or_err(ctx.workbook, dest_sheet);
        if (!target.ok()) return std::move(target).error();
        Sheet& s = **target;
        for (OutputCell& cell : out) {
            // An empty result must still replace the old content. A cell with a style gets the
            // empty value stored, while one without is removed altogether.
            if (!cell.value.is_empty() || effective_style_id(s, cell.row, cell.col) != 0) {
                store_what_if_value(s, cell.row, cell.col, std::move(cell.value));
            } else {
                remove_cell_and_picture(s, cell.row, cell.col);
            }
            ctx.changed_cells.push_back(ChangedCell{dest_sheet, cell.row, cell.col});
        }
        return kg::Json(nullptr);
    });
    if (!done.ok()) return done;
    // The block written, at least the destination cell.
    const auto last = [](std::uint64_t first, std::uint64_t end) { return end > first ? end - 1 : first; };
    const std::uint64_t last_row = last(dest.row, r0 + row_keys.keys.size());
    const std::uint64_t last_col = last(dest.col, c0 + col_keys.keys.size());
    const RangeRef written{dest, {static_cast<std::uint32_t>(last_row), static_cast<std::uint32_t>(last_col)}};
    // The range includes the label row and column, while the two counts cover data rows and
    // columns only.
    return kg::Json{{"columns", col_keys.keys.size()}, {"range", range_ref_to_a1(written)}, {"rows", row_keys.keys.size()}};
}

}  // namespace kg::sheet
