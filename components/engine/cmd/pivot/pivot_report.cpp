/*
 * Builds a PivotTable's report in memory: a grid of labelled and formatted cells plus the rows,
 * column and series names a chart needs. ReportBuilder resolves the definition's field names
 * against the source, then walks the records once, grouping them into accumulators keyed by a row
 * path and a column path. It then orders the items met and lays out filter rows, headers, lines
 * and series. Paths are lists of item indexes, so the item tables, tries and accumulators filled
 * in the walk must all stay in step for the layout stage. The free functions at the end hold the
 * label, number format and division rules that the builder also uses.
 */
#include "components/engine/cmd/pivot/pivot_report.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <unordered_map>
#include <unordered_set>

#include "components/engine/cmd/pivot/pivot_calc_fields.h"
#include "components/engine/cmd/pivot/pivot_fields.h"
#include "components/engine/cmd/pivot/pivot_lines.h"
#include "components/engine/cmd/pivot/pivot_source.h"

namespace kg::sheet {
namespace {

// The limits of 32 and 256 are also spelled out in the messages build() returns, so a change here
// needs the same change there.
constexpr std::size_t kReportAxisFields = 32;
constexpr std::size_t kReportValueFields = 256;
// Bounds the number of (row path, column path) groups kept in memory. It is tested after each
// record, so one record's groups can overshoot it before the walk stops.
constexpr std::size_t kMaxCellEntries = 5'000'000;
constexpr std::size_t kMaxColumns = kSheetCols;
constexpr std::string_view kWontFit = "The PivotTable report will not fit on the sheet.";
constexpr std::string_view kReportTooLarge = "The PivotTable report is too large.";

using Path = std::vector<std::uint32_t>;

// Starting from the length keeps paths that differ only by zeros apart: the empty path hashes to
// 0, while {0} gives 1 * 1000003 ^ 0 = 1000003. Multiplying before each xor makes the order of the
// items count.
struct PathHash {
    std::size_t operator()(const Path& p) const {
        std::size_t h = p.size();
        for (std::uint32_t x : p) h = h * 1'000'003u ^ x;
        return h;
    }
};
// The factor 31 on the row half makes the two halves unequal, so swapping a row path with a column
// path generally gives another hash.
struct CellKeyHash {
    std::size_t operator()(const std::pair<Path, Path>& k) const {
        return PathHash{}(k.first) * 31u ^ PathHash{}(k.second);
    }
};

// A row or column field found in the source. `source` is its column there, and `items` fills up
// during the record walk; the numbers in a Path are positions in `items.items` of the field at
// that level.
struct AxisField {
    std::size_t source = 0;
    PivotField field;
    PivotItemTable items;
};
// A filter field found in the source. `group` is the date grouping the definition gives the same
// field, so that record labels are formed as grouped items before they are compared with the
// selection.
struct FilterField {
    std::size_t source = 0;
    PivotFilter filter;
    PivotDateGroup group = PivotDateGroup::None;
};
struct ValueField {
    std::optional<std::size_t> source;  // none: a calculated field
    PivotValue value;
    std::size_t calc = 0;  // a calculated field's entry in the compiled set
};

// The name of each value field, in value-field order (the report's headers).
std::vector<std::string> value_field_names(const std::vector<ValueField>& values) {
    std::vector<std::string> out;
    out.reserve(values.size());
    for (const ValueField& v : values) out.push_back(v.value.name);
    return out;
}

// A label tree node while keys are grouped: children by item index.
struct KeyTrie {
    // Holds just the item combinations that occur in the records, so a report line or column
    // exists only for combinations with data behind them.
    std::unordered_map<std::uint32_t, KeyTrie> children;
};

// Turns the trie into an ordered tree, depth first, sorting the siblings of each level by that
// level's field settings.
std::vector<PivotTreeNode> ordered_nodes(const KeyTrie& trie, const std::vector<AxisField>& fields, std::size_t level) {
    std::vector<std::uint32_t> order;
    for (const auto& [item, child] : trie.children) order.push_back(item);
    std::sort(order.begin(), order.end());  // a fixed start, whatever the map's order
    // The recursion runs one step past the last field, where the trie has no children; the test
    // keeps `fields[level]` in range there.
    if (level < fields.size()) order_pivot_item_indices(order, fields[level].items, fields[level].field);
    std::vector<PivotTreeNode> nodes;
    for (std::uint32_t item : order) {
        nodes.push_back(PivotTreeNode{item, ordered_nodes(trie.children.at(item), fields, level + 1)});
    }
    return nodes;
}

// Collapsed items are stored as label texts, not indexes, so the match is on the label and ignores
// ASCII case.
bool item_is_collapsed(const AxisField& field, std::uint32_t item) {
    const std::string& text = field.items.items[item].label_text;
    const auto& collapsed = field.field.collapsed_items;
    return std::any_of(collapsed.begin(), collapsed.end(), [&](const std::string& c) { return ascii_iequals(c, text); });
}

enum class EntryKind : std::uint8_t { Leaf, Subtotal, GrandTotal };
// One column group of the report. The path is a prefix of the column fields' items: shorter than
// the field count for a subtotal or a collapsed item, and empty for the grand total or when there
// are no column fields.
struct ColumnEntry {
    Path path;
    EntryKind kind = EntryKind::Leaf;
};
// One physical column right of the labels. `value_index` is none when the value fields lie on
// rows, where the line supplies the index, or when there are no value fields.
struct DataColumn {
    std::size_t entry = 0;
    std::optional<std::size_t> value_index;
};

// Lists the columns left to right, using `path` as a stack that is back to its old state on
// return. A subtotal follows its children, and a collapsed item becomes a Leaf with a short path.
// With item 0 open over children 0 and 1, subtotals on, and item 1 collapsed, the result is {0,0},
// {0,1}, subtotal {0}, leaf {1}.
void collect_visible_paths(const std::vector<PivotTreeNode>& nodes, const std::vector<AxisField>& fields,
                           std::size_t level, const PivotTable& definition, Path& path, std::vector<ColumnEntry>& out) {
    for (const PivotTreeNode& node : nodes) {
        path.push_back(node.item);
        if (level + 1 >= fields.size() || node.children.empty() || item_is_collapsed(fields[level], node.item)) {
            out.push_back({path, EntryKind::Leaf});
        } else {
            collect_visible_paths(node.children, fields, level + 1, definition, path, out);
            if (pivot_field_has_subtotals(definition, fields[level].field)) out.push_back({path, EntryKind::Subtotal});
        }
        path.pop_back();
    }
}

// Infinity and NaN become a #NUM! error. The comparison with 0 also holds for -0.0, so a negative
// zero is stored as plain 0.
Value finite_or_num(double x) { return std::isfinite(x) ? Value::number(x == 0 ? 0.0 : x) : Value::error(CellError::Num); }

// Good for one build() only: resolve() appends to the field lists and assemble() moves the report
// out. The workbook and definition are held by reference and must outlive the builder.
class ReportBuilder {
public:
    ReportBuilder(const Workbook& workbook, const PivotTable& def) : wb_(workbook), def_(def) {}

    kg::Result<PivotReport, std::string> build(std::uint32_t sheet) {
        auto read = read_pivot_source(wb_, def_.source, sheet);
        if (!read.ok()) return std::move(read).error();
        source_ = std::move(*read);
        resolve();
        // Counted after resolve(), so fields whose source column no longer exists do not use up
        // the limit.
        if (rows_.size() + cols_.size() > kReportAxisFields) {
            return std::string("A PivotTable can have at most 32 row and column fields.");
        }
        if (values_.size() > kReportValueFields) return std::string("A PivotTable can have at most 256 value fields.");
        // With fewer than two value fields there is nothing to tell apart, so the setting is
        // ignored and the value stays on the columns.
        values_on_rows_ = values_.size() >= 2 && def_.values_on_rows;
        if (values_on_rows_) {
            // The stored position counts the definition's row fields, but levels count only those
            // found in the source. With rows A, B, C, position 2 and B missing, only A is counted
            // and `values_level_` is 1. No position means after all the row fields.
            const std::size_t upto = def_.values_position ? std::min<std::size_t>(*def_.values_position, def_.rows.size())
                                                           : def_.rows.size();
            for (std::size_t i = 0; i < upto; ++i) {
                if (position_ci_pivot(source_.names, def_.rows[i].source_col)) ++values_level_;
            }
        }
        row_levels_ = rows_.size() + (values_on_rows_ ? 1 : 0);
        // A non-empty text is the failure message and becomes the error of the result.
        if (auto walked = walk_records(); !walked.empty()) return walked;
        return assemble();
    }

private:
    // Matches the definition's names to source columns. Row, column, filter and value fields that
    // match nothing are dropped silently, so later code can index `source_.names` and
    // `source_.formats` without checking again.
    void resolve() {
        for (const auto& [from, to] : {std::pair{&def_.rows, &rows_}, std::pair{&def_.columns, &cols_}}) {
            for (const PivotField& f : *from) {
                if (auto at = position_ci_pivot(source_.names, f.source_col)) to->push_back(AxisField{*at, f, {}});
            }
        }
        for (const PivotFilter& f : def_.filters) {
            const auto at = position_ci_pivot(source_.names, f.source_col);
            if (!at) continue;
            filters_.push_back(
                FilterField{*at, f, field_date_group_by_name(def_, f.source_col).value_or(PivotDateGroup::None)});
        }
        // Must come before the value loop, which classifies each name against the compiled
        // calculated fields as well as the source columns.
        calc_ = compile_calc_fields(def_, source_.names);
        for (const PivotValue& v : def_.values) {
            const PivotFieldClass field = classify_field_name(v.source_col, source_.names, calc_);
            if (field.kind == PivotFieldClass::Kind::Source) {
                values_.push_back(ValueField{field.index, v});
            } else if (field.kind == PivotFieldClass::Kind::Calculated) {
                values_.push_back(ValueField{std::nullopt, v, field.index});
                // The Sums of the source columns the formula needs ride along with the value fields.
                for (const std::string& name : calc_field_source_fields(calc_, field.index)) {
                    const auto column = position_ci_pivot(source_.names, name);
                    // A column needed by several formulas, or twice by one, is summed once;
                    // cell_value() finds its slot again by searching this list.
                    if (column && std::find(sum_columns_.begin(), sum_columns_.end(), *column) == sum_columns_.end())
                        sum_columns_.push_back(*column);
                }
            }
        }
    }

    // A record may be shorter than the field list. Missing trailing fields read as an empty value,
    // and the static object keeps the returned reference valid.
    const Value& at(const std::vector<Value>& record, std::size_t field) const {
        static const Value empty;
        return field < record.size() ? record[field] : empty;
    }

    // A record must pass each filter, and within one filter matching one selected label is enough.
    // A filter without a selection lets all records through, whereas a selection that is present
    // but empty rejects them all.
    bool passes_filters(const std::vector<Value>& record) const {
        for (const FilterField& f : filters_) {
            if (!f.filter.selected) continue;
            const std::string label = pivot_item_label(wb_, at(record, f.source), f.group, source_.formats[f.source]);
            const auto& sel = *f.filter.selected;
            if (std::none_of(sel.begin(), sel.end(), [&](const std::string& s) { return ascii_iequals(s, label); })) {
                return false;
            }
        }
        return true;
    }

    // Empty text when every record went in; else the failure.
    std::string walk_records() {
        // Distinct column paths as they will be displayed, kept to stop early when the report
        // grows wider than the sheet.
        std::unordered_set<Path, PathHash> visible_cols;
        Path row_key(rows_.size()), col_key(cols_.size());
        std::pair<Path, Path> probe;
        // Without value fields each column item still takes one column, so the factor is at least
        // 1.
        const std::size_t width = std::max<std::size_t>(values_.size(), 1);
        for (std::size_t r = 0; r < source_.records.size(); ++r) {
            const auto& record = source_.records[r];
            if (!passes_filters(record)) continue;
            for (std::size_t i = 0; i < rows_.size(); ++i) {
                // Replaces the record's value by its index in this field's item table, adding the
                // item when it is new. Equal items thus get equal path numbers, which the keys and
                // tries rely on.
                row_key[i] = intern_pivot_item(rows_[i].items, wb_, at(record, rows_[i].source), rows_[i].field.date_group,
                                               source_.formats[rows_[i].source], r);
            }
            for (std::size_t i = 0; i < cols_.size(); ++i) {
                col_key[i] = intern_pivot_item(cols_[i].items, wb_, at(record, cols_[i].source), cols_[i].field.date_group,
                                               source_.formats[cols_[i].source], r);
            }
            // Adds the record to each pair of a row prefix and a column prefix, empty ones
            // included. With two row fields and one column field that is 3 * 2 = 6 groups, from
            // the grand total ({}, {}) to the full cell. Totals are therefore aggregated from the
            // records themselves, not from the results of their children.
            for (std::size_t rl = 0; rl <= row_key.size(); ++rl) {
                for (std::size_t cl = 0; cl <= col_key.size(); ++cl) {
                    // One reused key: most records land in a cell met before.
                    probe.first.assign(row_key.begin(), row_key.begin() + static_cast<std::ptrdiff_t>(rl));
                    probe.second.assign(col_key.begin(), col_key.begin() + static_cast<std::ptrdiff_t>(cl));
                    // Inserting copies `probe` into the map, so its buffers can be refilled for
                    // the next prefix without disturbing stored keys.
                    auto it = cells_.find(probe);
                    if (it == cells_.end())
                        it = cells_.emplace(probe, new_group_accumulator(values_.size() + sum_columns_.size())).first;
                    for (std::size_t v = 0; v < values_.size(); ++v) {
                        // A calculated field keeps its slot but receives no data, so that slot
                        // numbers equal value-field numbers. Its inputs go into the sums that
                        // follow.
                        if (values_[v].source) accumulate_value(it->second[v], at(record, *values_[v].source));
                    }
                    for (std::size_t k = 0; k < sum_columns_.size(); ++k) {
                        accumulate_value(it->second[values_.size() + k], at(record, sum_columns_[k]));
                    }
                }
            }
            insert_key(row_trie_, row_key);
            insert_key(col_trie_, col_key);
            Path visible;
            // Cuts the path after the first collapsed item, as collect_visible_paths() does for
            // its leaves, so hidden columns under a collapsed item do not count towards the width.
            for (std::size_t i = 0; i < col_key.size(); ++i) {
                visible.push_back(col_key[i]);
                if (item_is_collapsed(cols_[i], col_key[i])) break;
            }
            visible_cols.insert(std::move(visible));
            // Three visible paths, a grand total and two value fields need (3 + 1) * 2 = 8
            // columns. Subtotal columns are left out here and counted in assemble().
            if (!cols_.empty() && (visible_cols.size() + (def_.grand_totals_rows ? 1 : 0)) * width > kMaxColumns) {
                return std::string(kWontFit);
            }
            if (cells_.size() > kMaxCellEntries) return std::string(kReportTooLarge);
        }
        return {};
    }

    static void insert_key(KeyTrie& trie, const Path& key) {
        KeyTrie* node = &trie;
        for (std::uint32_t item : key) node = &node->children[item];
    }

    // The aggregate of one group before "show as" is applied; none when no record fell into that
    // combination, which leaves the report cell blank.
    std::optional<Value> cell_value(const Path& row, const Path& col, std::size_t value_index) const {
        if (value_index >= values_.size()) return std::nullopt;
        const auto it = cells_.find(std::pair{row, col});
        if (it == cells_.end()) return std::nullopt;
        // A calculated field is evaluated on the group's sums, not record by record. The sums
        // follow the value fields: with two value fields, the second summed column is in slot 2 +
        // 1 = 3. A name that has no sum counts as 0.
        if (!values_[value_index].source) {
            const std::vector<PivotAccumulator>& accs = it->second;
            return eval_calc_field(calc_, wb_, values_[value_index].calc, [&](std::string_view name) {
                const auto column = position_ci_pivot(source_.names, name);
                if (!column) return Value::number(0);
                const auto k = std::find(sum_columns_.begin(), sum_columns_.end(), *column);
                if (k == sum_columns_.end()) return Value::number(0);
                return finish_aggregate(accs[values_.size() + static_cast<std::size_t>(k - sum_columns_.begin())],
                                        PivotFunc::Sum);
            });
        }
        return finish_aggregate(it->second[value_index], values_[value_index].value.func);
    }

    // Applies the field's "show as" setting to the aggregate. It reads `row_roots_`, so assemble()
    // must have ordered the rows first.
    std::optional<Value> shown_value(const Path& row, const Path& col, std::size_t vi) const {
        std::optional<Value> v = cell_value(row, col, vi);
        if (!v) return v;
        // The divisor is the group with one or both paths emptied. A record enters all prefixes of
        // its paths, so that group exists whenever the cell itself does.
        const auto divide_by = [&](const Path& r, const Path& c) {
            const std::optional<Value> d = cell_value(r, c, vi);
            return d ? pivot_divide(*v, *d) : *v;
        };
        switch (values_[vi].value.show_as) {
            case PivotShowAs::Normal: return v;
            case PivotShowAs::PercentOfGrandTotal: return divide_by({}, {});
            // An empty row path with the column kept is the total of that column: 30 in a column
            // totalling 120 gives 0.25, which the default format shows as 25.00%.
            case PivotShowAs::PercentOfColumnTotal: return divide_by({}, col);
            case PivotShowAs::PercentOfRowTotal: return divide_by(row, {});
            // Runs over the top-level row items in display order and replaces only the first path
            // step, so a nested line adds up the same inner items under earlier outer ones. With
            // top items valued 10, 20 and 5, the second shows 30. Missing combinations and
            // non-numbers are skipped.
            case PivotShowAs::RunningTotal: {
                if (row.empty() || !v->is_number()) return v;
                double sum = 0;
                Path p = row;
                for (const PivotTreeNode& node : row_roots_) {
                    p[0] = node.item;
                    const std::optional<Value> x = cell_value(p, col, vi);
                    if (x && x->is_number()) sum += x->as_number();
                    if (node.item == row[0]) break;
                }
                return finite_or_num(sum);
            }
            // One plus the number of siblings under the same parent with a strictly greater value,
            // so the largest ranks 1 and ties share a rank: 50, 40, 40, 10 give 1, 2, 2, 4. The
            // grand total has no siblings and shows an empty value; the test also protects
            // `row.end() - 1`.
            case PivotShowAs::Rank: {
                if (row.empty()) return Value();
                if (!v->is_number()) return v;
                Path parent(row.begin(), row.end() - 1);
                const auto siblings = child_items(parent);
                std::size_t greater = 0;
                for (std::uint32_t item : siblings) {
                    Path p = parent;
                    p.push_back(item);
                    const std::optional<Value> x = cell_value(p, col, vi);
                    if (x && x->is_number() && x->as_number() > v->as_number()) ++greater;
                }
                return Value::number(static_cast<double>(1 + greater));
            }
        }
        return v;
    }

    // Follows the path down the ordered row tree; an item that is not found gives an empty list.
    std::vector<std::uint32_t> child_items(const Path& parent) const {
        const std::vector<PivotTreeNode>* nodes = &row_roots_;
        for (std::uint32_t item : parent) {
            const auto it = std::find_if(nodes->begin(), nodes->end(), [&](const PivotTreeNode& n) { return n.item == item; });
            if (it == nodes->end()) return {};
            nodes = &it->children;
        }
        std::vector<std::uint32_t> out;
        for (const PivotTreeNode& n : *nodes) out.push_back(n.item);
        return out;
    }

    std::optional<std::string> value_format(std::size_t vi) const {
        return value_field_format(values_[vi].value, values_[vi].source, source_.formats);
    }

    const std::string& caption(std::size_t vi) const {
        static const std::string none;
        return vi < values_.size() ? values_[vi].value.name : none;
    }

    kg::Result<std::size_t, std::string> push_row(std::uint8_t role) { return push_report_row(report_.grid, role); }

    // Turns the grouped data into the grid. Lines and data columns are settled first because they
    // fix the width; rows are then pushed from top to bottom, and the series come last.
    kg::Result<PivotReport, std::string> assemble() {
        // Kept as a member, unlike the column tree, because running totals and ranks walk it while
        // the values are written.
        row_roots_ = ordered_nodes(row_trie_, rows_, 0);
        const std::vector<PivotTreeNode> col_roots = ordered_nodes(col_trie_, cols_, 0);

        // Row lines.
        std::vector<LabelLine> lines;
        // Holds pointers to the item tables inside `rows_` and to the definition, so `rows_` must
        // not change while the layout is in use.
        RowAxisLayout layout;
        if (row_levels_ > 0) {
            layout.values_here = values_on_rows_;
            layout.values_level = values_level_;
            for (const AxisField& f : rows_) {
                layout.fields.push_back(f.field);
                layout.items.push_back(&f.items.items);
                const std::string& code = source_.formats[f.source];
                layout.level_formats.push_back(code == "General" ? std::nullopt : std::optional<std::string>(code));
            }
            layout.levels = row_levels_;
            layout.value_captions = value_field_names(values_);
            layout.definition = &def_;
            lines = pivot_row_label_lines(layout, row_roots_);
            // The names cross over: `grand_totals_cols` adds the bottom line that totals each
            // column, while `grand_totals_rows` adds the column that totals each row. With values
            // on rows there is one such line for each value field.
            if (!rows_.empty() && def_.grand_totals_cols) {
                if (values_on_rows_) {
                    for (std::size_t i = 0; i < values_.size(); ++i) {
                        lines.push_back({i, {}, {LabelCell{Value::text("Total " + caption(i)), 0, 0, {}}}, false, true,
                                         LabelLineKind::GrandTotal});
                    }
                } else {
                    lines.push_back({std::nullopt, {}, {LabelCell{Value::text("Grand Total"), 0, 0, {}}}, false, true,
                                     LabelLineKind::GrandTotal});
                }
            }
        } else {
            // Without row levels a single line with an empty path carries the totals over all
            // rows.
            lines.push_back({std::nullopt, {}, {}, true, true, LabelLineKind::Item});
        }

        // Column entries and data columns.
        std::vector<ColumnEntry> entries;
        if (!cols_.empty()) {
            Path path;
            collect_visible_paths(col_roots, cols_, 0, def_, path, entries);
            if (def_.grand_totals_rows) entries.push_back({{}, EntryKind::GrandTotal});
        } else {
            // An empty path stands for all records, so a report without column fields still has
            // one column group.
            entries.push_back({{}, EntryKind::Leaf});
        }
        std::vector<DataColumn> data;
        for (std::size_t e = 0; e < entries.size(); ++e) {
            if (values_on_rows_) {
                data.push_back({e, std::nullopt});
            } else if (!values_.empty()) {
                // Value fields vary fastest: with two of them, data column 3 (from 0) is entry 1,
                // value 1. The header code relies on columns of one entry being adjacent.
                for (std::size_t v = 0; v < values_.size(); ++v) data.push_back({e, v});
            } else if (!cols_.empty()) {
                data.push_back({e, std::nullopt});
            }
            // Checks the width again now that subtotal columns are included, inside the loop so
            // that the list cannot grow far past the limit.
            if (data.size() > kMaxColumns) return std::string(kWontFit);
        }

        // Geometry.
        const std::size_t label_cols = row_levels_ > 0 ? (def_.layout == PivotLayout::Compact ? 1 : row_levels_)
                                                       : (cols_.empty() ? 0 : 1);
        // Filter rows write a name and a selection in columns 0 and 1, so a report with filters is
        // at least two wide even without any data columns.
        const std::size_t width = std::max(label_cols + data.size(), filters_.empty() ? std::size_t{1} : std::size_t{2});
        report_.grid.width = width;
        report_.width = static_cast<std::uint32_t>(width);

        // Filter rows.
        for (const FilterField& f : filters_) {
            auto r = push_row(kPivotRowFilter);
            if (!r.ok()) return std::move(r).error();
            set(*r, 0, Value::text(f.filter.name.empty() ? source_.names[f.source] : f.filter.name), std::nullopt,
                kPivotCellFilter);
            std::string shown = "(All)";
            // Exactly one selected label is shown as itself; any other count reads "(Multiple
            // Items)".
            if (f.filter.selected) shown = f.filter.selected->size() == 1 ? f.filter.selected->front() : "(Multiple Items)";
            set(*r, 1, Value::text(shown), std::nullopt, kPivotCellFilter);
        }
        if (!filters_.empty()) {
            if (auto r = push_row(kPivotRowSeparator); !r.ok()) return std::move(r).error();
        }
        // Counts the filter rows and the separator below them: two filters give 3, no filters give
        // 0.
        report_.page_rows = static_cast<std::uint32_t>(report_.grid.rows.size());

        // With nothing but filters at most, the report is a single hint line, and it returns
        // before any series or value rows are recorded.
        if (rows_.empty() && cols_.empty() && values_.empty()) {
            auto r = push_row(kPivotRowPlaceholder);
            if (!r.ok()) return std::move(r).error();
            set(*r, 0, Value::text(def_.name + " \u2014 choose fields"), std::nullopt, kPivotCellPlaceholder);
            return std::move(report_);
        }

        // Header rows.
        auto first_header = push_row(kPivotRowHeader);
        if (!first_header.ok()) return std::move(first_header).error();
        // The row that takes the row field captions. It moves to the bottom header row when column
        // fields add more rows.
        std::size_t last_header = *first_header;
        if (!cols_.empty()) {
            if (label_cols > 0 && values_.size() == 1) set(last_header, 0, Value::text(caption(0)), std::nullopt, kPivotCellCaption);
            if (def_.show_headers) {
                const std::string text =
                    def_.layout == PivotLayout::Compact ? "Column Labels" : pivot_field_caption(cols_[0].field);
                set(last_header, label_cols, Value::text(text), std::nullopt, kPivotCellCaption);
            }
            const bool captions_row = values_.size() >= 2 && !values_on_rows_;
            // One row for each column field, plus a row of value captions when several value
            // fields share the columns. Two column fields and two such values add 3 rows, 4 with
            // the first header row. There is at least one column field here, so `header_rows` is
            // not empty.
            const std::size_t added = cols_.size() + (captions_row ? 1 : 0);
            std::vector<std::size_t> header_rows;
            for (std::size_t i = 0; i < added; ++i) {
                auto r = push_row(kPivotRowHeader);
                if (!r.ok()) return std::move(r).error();
                header_rows.push_back(*r);
            }
            last_header = header_rows.back();
            const bool several = values_.size() >= 2;
            for (std::size_t i = 0; i < data.size(); ++i) {
                const std::size_t col = label_cols + i;
                const ColumnEntry& entry = entries[data[i].entry];
                const std::optional<std::size_t> vi = data[i].value_index;
                if (entry.kind == EntryKind::Leaf) {
                    // A label is written only in the first column of its run. The whole prefix
                    // down to this level is compared, not just one item: for {0,1} followed by
                    // {1,1} the inner item is the same but its parent changed, so it is written
                    // again.
                    for (std::size_t level = 0; level < entry.path.size(); ++level) {
                        if (i > 0) {
                            const ColumnEntry& prev = entries[data[i - 1].entry];
                            // The previous column may be a subtotal or a collapsed item with a
                            // shorter path, so its length is checked before comparing.
                            if (prev.path.size() > level &&
                                std::equal(prev.path.begin(), prev.path.begin() + static_cast<std::ptrdiff_t>(level) + 1,
                                           entry.path.begin())) {
                                continue;
                            }
                        }
                        const PivotItem& item = cols_[level].items.items[entry.path[level]];
                        std::optional<std::string> format;
                        // Plain numeric items keep the source column's number format. Date groups
                        // and other items are written without one.
                        if (item.item_class == PivotItemClass::Number && !item.date_group) {
                            const std::string& code = source_.formats[cols_[level].source];
                            if (code != "General") format = code;
                        }
                        set(header_rows[level], col, item.label, format, kPivotCellColumnLabel);
                    }
                    if (captions_row && vi) set(header_rows.back(), col, Value::text(caption(*vi)), std::nullopt, kPivotCellColumnLabel);
                } else if (entry.kind == EntryKind::Subtotal) {
                    // Subtotal paths hold at least one item, and the label goes in the header row
                    // of the last one. For an item "East" it reads "East Total", or "East Sales"
                    // when several value fields share the columns.
                    const std::size_t level = entry.path.size() - 1;
                    const std::string& label = cols_[level].items.items[entry.path.back()].label_text;
                    const std::string text = several && vi ? label + " " + caption(*vi) : label + " Total";
                    set(header_rows[level], col, Value::text(text), std::nullopt, kPivotCellColumnLabel);
                } else {
                    const std::string text = several && vi ? "Total " + caption(*vi) : "Grand Total";
                    set(header_rows[0], col, Value::text(text), std::nullopt, kPivotCellColumnLabel);
                }
            }
            // Has to wait until `last_header` points at the bottom header row, so the captions
            // stand directly above the row labels.
            write_row_header_cells(last_header);
        } else {
            write_row_header_cells(last_header);
            for (std::size_t i = 0; i < data.size(); ++i) {
                const std::string text = data[i].value_index ? caption(*data[i].value_index) : "Total";
                set(last_header, label_cols + i, Value::text(text), std::nullopt, kPivotCellCaption);
            }
        }

        // Lines.
        for (const LabelLine& line : lines) {
            const std::uint8_t row_role = line.kind == LabelLineKind::Item     ? kPivotRowItem
                                          : line.kind == LabelLineKind::Parent ? kPivotRowParent
                                          : line.kind == LabelLineKind::Total  ? kPivotRowSubtotal
                                                                               : kPivotRowGrandTotal;
            const std::uint8_t label_role = line.kind == LabelLineKind::Total        ? kPivotCellSubtotal
                                            : line.kind == LabelLineKind::GrandTotal ? kPivotCellGrandTotal
                                                                                     : kPivotCellRowLabel;
            const std::uint8_t value_role = line.kind == LabelLineKind::Total        ? kPivotCellSubtotal
                                            : line.kind == LabelLineKind::GrandTotal ? kPivotCellGrandTotal
                                                                                     : kPivotCellValue;
            auto r = push_row(row_role);
            if (!r.ok()) return std::move(r).error();
            for (const LabelCell& c : line.cells) {
                // The grid stores the indent in one byte; capping it at 250 keeps deep indents
                // from wrapping round.
                set_report_cell(report_.grid, *r, c.level, c.label, c.number_format, label_role,
                                static_cast<std::uint8_t>(std::min<std::uint32_t>(c.indent, 250)));
            }
            // Subtotal and grand total lines stay out of `value_rows`, as they would count the
            // same records a second time beside the leaves.
            if (line.is_leaf && !values_.empty()) report_.value_rows.push_back(*r);
            if (!line.shows_values) continue;
            for (std::size_t i = 0; i < data.size(); ++i) {
                // The value field comes from the column, or from the line when values lie on rows.
                // If neither names one, the cell stays blank.
                const std::optional<std::size_t> vi = data[i].value_index ? data[i].value_index : line.value_index;
                if (!vi) continue;
                const std::optional<Value> v = shown_value(line.path, entries[data[i].entry].path, *vi);
                if (!v) continue;
                set(*r, label_cols + i, *v, value_format(*vi), value_role);
            }
        }

        // Series.
        if (!values_.empty()) {
            // One series for each leaf column; subtotal and grand total columns are left out. The
            // name joins the item labels and adds the value caption only when needed: "East - Q1"
            // with one value field, "East - Q1 - Sales" with two. Without column fields it is the
            // caption alone, or "Total" when values lie on rows.
            for (std::size_t i = 0; i < data.size(); ++i) {
                const ColumnEntry& entry = entries[data[i].entry];
                if (entry.kind != EntryKind::Leaf) continue;
                std::string name;
                for (std::size_t level = 0; level < entry.path.size(); ++level) {
                    if (level > 0) name += " - ";
                    name += cols_[level].items.items[entry.path[level]].label_text;
                }
                const std::optional<std::size_t> vi = data[i].value_index;
                if (!vi && entry.path.empty()) {
                    name = "Total";
                } else if (vi && (values_.size() >= 2 || entry.path.empty())) {
                    name += entry.path.empty() ? caption(*vi) : " - " + caption(*vi);
                }
                report_.series.emplace_back(static_cast<std::uint32_t>(label_cols + i), std::move(name));
            }
        }
        report_.has_categories = row_levels_ > 0;
        // Categories come from the innermost row level: column 2 for three levels, but column 0 in
        // the compact layout, where all levels share it.
        report_.category_column =
            def_.layout == PivotLayout::Compact || row_levels_ == 0 ? 0 : static_cast<std::uint32_t>(row_levels_ - 1);
        return std::move(report_);
    }

    // Writes the captions above the row labels: one shared text in the compact layout, otherwise
    // one for each level. With fields Region and Product and values at level 1, they read Region,
    // Values, Product.
    void write_row_header_cells(std::size_t row) {
        if (row_levels_ == 0 || !def_.show_headers) return;
        if (def_.layout == PivotLayout::Compact) {
            set(row, 0, Value::text("Row Labels"), std::nullopt, kPivotCellCaption);
            return;
        }
        std::vector<std::string> names;
        for (const AxisField& f : rows_) names.push_back(pivot_field_caption(f.field));
        if (values_on_rows_) names.insert(names.begin() + static_cast<std::ptrdiff_t>(values_level_), "Values");
        for (std::size_t i = 0; i < names.size(); ++i) set(row, i, Value::text(names[i]), std::nullopt, kPivotCellCaption);
    }

    void set(std::size_t row, std::size_t col, Value v, std::optional<std::string> format, std::uint8_t role) {
        set_report_cell(report_.grid, row, col, std::move(v), std::move(format), role, 0);
    }

    const Workbook& wb_;
    const PivotTable& def_;
    PivotSource source_;
    // Filled by resolve(). The order of each list gives the level of a field or the index of a
    // value field, so it must not change once the walk has begun.
    std::vector<AxisField> rows_, cols_;
    std::vector<FilterField> filters_;
    std::vector<ValueField> values_;
    CalcFieldSet calc_;
    std::vector<std::size_t> sum_columns_;  // source columns summed for calculated fields, after the value fields
    bool values_on_rows_ = false;
    // The level of the value captions among the row levels, counted over resolved fields; it is
    // used only when `values_on_rows_` is set.
    std::size_t values_level_ = 0;
    std::size_t row_levels_ = 0;
    // Accumulators by (row prefix, column prefix). Each vector has one slot for each value field,
    // followed by one for each entry of `sum_columns_`.
    std::unordered_map<std::pair<Path, Path>, std::vector<PivotAccumulator>, CellKeyHash> cells_;
    KeyTrie row_trie_, col_trie_;
    std::vector<PivotTreeNode> row_roots_;
    PivotReport report_;
};

}  // namespace

// Takes the text from a pivot item made for the single value, so that filter selections are
// compared with the same kind of label the report's items carry.
std::string pivot_item_label(const Workbook& workbook, const Value& value, PivotDateGroup group,
                             std::string_view number_format) {
    return make_pivot_item(workbook, value, group, number_format, 0).second.label_text;
}

// Picks the number format in order of precedence: the "show as" mode, the field's own format, then
// the source column's. None means no special format.
std::optional<std::string> value_field_format(const PivotValue& value, std::optional<std::size_t> source_column,
                                              std::span<const std::string> source_formats) {
    switch (value.show_as) {
        case PivotShowAs::PercentOfGrandTotal:
        case PivotShowAs::PercentOfColumnTotal:
        case PivotShowAs::PercentOfRowTotal: return value.number_format.value_or("0.00%");
        // A rank is a position, so the source column's format, such as a currency, must not be
        // applied to it.
        case PivotShowAs::Rank: return value.number_format;
        default: break;
    }
    if (value.number_format) return value.number_format;
    // Counts do not take over the source format either; a count of 3 over a date column would
    // otherwise be shown as a date.
    if (value.func == PivotFunc::Count || value.func == PivotFunc::CountNumbers) return std::nullopt;
    if (!source_column) return std::nullopt;
    std::string code = source_column_format(*source_column, source_formats);
    if (code == "General") return std::nullopt;
    return code;
}

// Division for the percentage modes. An error in the value wins over one in the divisor, a zero
// divisor gives #DIV/0!, and a quotient too large for a double gives #NUM!. A value that is not a
// number, such as text, is returned unchanged unless the divisor is an error.
Value pivot_divide(const Value& value, const Value& divisor) {
    if (value.is_error()) return value;
    if (value.is_number() && divisor.is_number()) {
        if (divisor.as_number() == 0) return Value::error(CellError::Div0);
        return finite_or_num(value.as_number() / divisor.as_number());
    }
    if (divisor.is_error()) return divisor;
    return value;
}

// Uses a fresh builder for each call, since a builder's state is spent after one report.
kg::Result<PivotReport, std::string> build_pivot_report(const Workbook& workbook, const PivotTable& definition,
                                                        std::uint32_t sheet) {
    return ReportBuilder(workbook, definition).build(sheet);
}

}  // namespace kg::sheet
