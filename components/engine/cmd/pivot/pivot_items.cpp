/*
 * Turns raw source values into distinct, ordered report items and folds the values of a report
 * cell into one result. Each value gets a text key whose first letter names its kind, and equal
 * keys share one PivotItem in a PivotItemTable; after that, items are handled as 32-bit indices
 * into that table, which the sorting functions rearrange without moving the items. Summaries
 * follow a separate path: accumulate_value is called once per value on a PivotAccumulator, and
 * finish_aggregate then reads any of the functions from that same state. A ReportGrid is filled by
 * adding a row first and then setting its cells, since writes to rows that don't exist yet are
 * dropped.
 */
#include "components/engine/cmd/pivot/pivot_items.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <limits>

#include "components/core/date_serial.h"
#include "components/engine/cmd/pivot/pivot_source.h"
#include "components/engine/cmd/support/find/find_match.h"
#include "components/model/display/cell_text.h"

namespace kg::sheet {
namespace {

// Three letters per month, cut out at (month - 1) * 3: March starts at 6.
constexpr std::string_view kMonthNames = "JanFebMarAprMayJunJulAugSepOctNovDec";
constexpr std::size_t kMaxListedItems = 100'000;
constexpr std::uint64_t kMaxGridCells = 2'000'000;

bool valid_serial(DateSystem system, double x) {
    // The end is exclusive and one past the last whole day, so 2,958,465.75 is still valid in the
    // 1900 system. The two ends differ by 1,462, the offset between the date systems.
    const double end = system == DateSystem::D1900 ? 2'958'466.0 : 2'957'004.0;
    return std::isfinite(x) && x >= 0 && x < end;
}

std::string shortest(double x) {
    char buf[32];
    // Without a precision, to_chars writes the shortest text that reads back as the same double.
    // That needs at most 24 characters, so the buffer can't run out and the error code is not
    // looked at.
    const auto r = std::to_chars(buf, buf + sizeof buf, x);
    return std::string(buf, r.ptr);
}

// A date group's label and number, or none for a serial out of range.
std::optional<std::pair<std::string, double>> date_group_item(DateSystem system, double serial, PivotDateGroup group) {
    if (!valid_serial(system, serial)) return std::nullopt;
    const DateParts d = date_parts_from_serial(system, serial);
    if (d.valid == 0) return std::nullopt;
    // The clamp keeps the offset inside the 36-character table whatever month comes back.
    const std::string month(kMonthNames.substr(static_cast<std::size_t>(std::clamp(d.month, 1, 12) - 1) * 3, 3));
    switch (group) {
        case PivotDateGroup::Years: return std::pair{int_label(d.year), static_cast<double>(d.year)};
        case PivotDateGroup::Quarters: {
            // Integer division maps months 1 to 3 to quarter 1, and August to (8 - 1) / 3 + 1 = 3.
            const int q = (d.month - 1) / 3 + 1;
            return std::pair{"Qtr" + int_label(q), static_cast<double>(q)};
        }
        case PivotDateGroup::Months: return std::pair{month, static_cast<double>(d.month)};
        case PivotDateGroup::Days:
            // Month times 100 plus day sorts in calendar order, as a day never reaches 100: 20-Feb
            // is 220 and 5-Mar is 305. The year isn't part of it, so the same day of different
            // years is one item.
            return std::pair{int_label(d.day) + "-" + month, static_cast<double>(d.month * 100 + d.day)};
        case PivotDateGroup::None: break;
    }
    return std::nullopt;
}

Ordering order_of(auto a, auto b) { return a < b ? Ordering::Less : (b < a ? Ordering::Greater : Ordering::Equal); }

// Total order of doubles: -0 before +0, NaN after every number.
Ordering total_order(double a, double b) {
    const bool na = std::isnan(a);
    const bool nb = std::isnan(b);
    // With a NaN involved only the two flags are compared, and false sorts before true. Two NaNs
    // come out equal, which keeps the order consistent for std::stable_sort.
    if (na || nb) return order_of(na, nb);
    // The arguments are swapped on purpose: for a = -0 and b = +0 this compares false with true
    // and gives Less.
    if (a == b) return order_of(std::signbit(b), std::signbit(a));
    return order_of(a, b);
}

// Overflow to infinity and NaN become a #NUM! error, and -0 is turned into plain 0.
Value number_or_num_error(double x) {
    if (!std::isfinite(x)) return Value::error(CellError::Num);
    return Value::number(x == 0 ? 0.0 : x);
}

}  // namespace

std::optional<std::size_t> position_ci_pivot(const std::vector<std::string>& names, std::string_view name) {
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (ascii_iequals(names[i], name)) return i;
    }
    return std::nullopt;
}

// The key decides which values merge, and its first letter keeps kinds apart: the text "5" has the
// key "t5" and can't meet the number 5, whose key starts with "n". A text cell reading "(blank)"
// likewise stays separate from real blanks.
std::pair<std::string, PivotItem> make_pivot_item(const Workbook& workbook, const Value& value, PivotDateGroup group,
                                                  std::string_view number_format, std::uint64_t first_seen) {
    const Value* v = &value;
    const Value empty;
    // An array stands for its first element, and an empty one counts as blank. `empty` is declared
    // outside this block because `v` may point to it until the end of the function.
    if (v->is_array()) {
        const Array& a = v->as_array();
        v = a.data.empty() ? &empty : &a.data.front();
    }
    PivotItem item;
    item.first_seen = first_seen;
    std::string key;
    switch (v->kind()) {
        case ValueKind::Number: {
            const double x = v->as_number();
            item.item_class = PivotItemClass::Number;
            if (group != PivotDateGroup::None) {
                // A number that is no valid date falls through to the plain number path below, so
                // a grouped field can hold both kinds of item. Both have the Number class and sort
                // together by sort_number.
                if (auto g = date_group_item(workbook.date_system, x, group)) {
                    item.date_group = true;
                    item.label_text = std::move(g->first);
                    item.label = Value::text(item.label_text);
                    item.sort_number = g->second;
                    // The group's number is enough for the key because a table serves a single
                    // grouping. Under months, every January date gives "g1".
                    key = "g" + shortest(g->second);
                    break;
                }
            }
            item.label_text = formatted_value_text(workbook, *v, number_format);
            item.label = *v;
            item.sort_number = x;
            // Keyed by bits, not by label, so 1.001 and 1.002 stay two items even if the format
            // shows both as 1.00.
            key = "n" + std::to_string(std::bit_cast<std::uint64_t>(x));
            break;
        }
        case ValueKind::Text:
            item.item_class = PivotItemClass::Text;
            item.label_text = v->as_text();
            item.label = *v;
            // Texts differing only in letter case merge, and the label keeps the spelling met
            // first.
            key = "t" + lower_case_full(item.label_text);
            break;
        case ValueKind::Bool:
            item.item_class = PivotItemClass::Bool;
            item.label_text = v->as_bool() ? "TRUE" : "FALSE";
            item.label = *v;
            item.sort_number = v->as_bool() ? 1 : 0;
            key = "l" + item.label_text;
            break;
        case ValueKind::Error:
            item.item_class = PivotItemClass::Error;
            item.label_text = std::string(cell_error_text(v->as_error()));
            item.label = *v;
            key = "e" + item.label_text;
            break;
        default:
            item.item_class = PivotItemClass::Blank;
            item.label_text = "(blank)";
            item.label = Value::text(item.label_text);
            key = "b";
            break;
    }
    item.label_lower = lower_case_full(item.label_text);
    return {std::move(key), std::move(item)};
}

namespace {

// The item of a value not met before in this table: a new one, or the one
// an equal value made (the same lower-cased text, the same date group).
std::uint32_t intern_new_value(PivotItemTable& table, const Workbook& workbook, const Value& value,
                               PivotDateGroup group, std::string_view number_format, std::uint64_t first_seen) {
    auto [made_key, item] = make_pivot_item(workbook, value, group, number_format, first_seen);
    // The index offered is the place the item would take at the end of `items`, so the push must
    // happen exactly when the key is new. For a known key the item just built is discarded, and
    // the stored one keeps its label and first_seen.
    const auto [at, fresh] = table.index.try_emplace(std::move(made_key), static_cast<std::uint32_t>(table.items.size()));
    if (fresh) table.items.push_back(std::move(item));
    return at->second;
}

}  // namespace

std::uint32_t intern_pivot_item(PivotItemTable& table, const Workbook& workbook, const Value& value,
                                PivotDateGroup group, std::string_view number_format, std::uint64_t first_seen) {
    // Numbers and texts met before are found by their bits or their exact
    // text: a source of many rows repeats a few values, and the key (a date
    // group's label, a lower-cased text) is made once for each distinct one.
    if (value.is_number()) {
        const auto bits = std::bit_cast<std::uint64_t>(value.as_number());
        if (const auto it = table.by_number.find(bits); it != table.by_number.end()) return it->second;
        const std::uint32_t item = intern_new_value(table, workbook, value, group, number_format, first_seen);
        // Several numbers may lead to one item, as two dates in the same month do. Each gets its
        // own entry here, so a repeat of either skips the key.
        table.by_number.emplace(bits, item);
        return item;
    }
    if (value.is_text()) {
        const std::string& text = value.as_text();
        if (const auto it = table.by_text.find(std::string_view(text)); it != table.by_text.end()) return it->second;
        const std::uint32_t item = intern_new_value(table, workbook, value, group, number_format, first_seen);
        table.by_text.emplace(text, item);
        return item;
    }
    // Booleans, errors, blanks and arrays have no shortcut map and build their key each time.
    return intern_new_value(table, workbook, value, group, number_format, first_seen);
}

Ordering compare_pivot_items(const PivotItem& a, const PivotItem& b) {
    if (a.item_class != b.item_class) return order_of(a.item_class, b.item_class);
    // Texts, errors and blanks leave sort_number at 0, so they tie here and are ordered by label.
    if (const Ordering o = total_order(a.sort_number, b.sort_number); o != Ordering::Equal) return o;
    return order_of(std::string_view(a.label_lower), std::string_view(b.label_lower));
}

void sort_pivot_item_indices(std::vector<std::uint32_t>& indices, const PivotItemTable& table, PivotSort sort) {
    const auto& items = table.items;
    switch (sort) {
        case PivotSort::Asc:
            std::stable_sort(indices.begin(), indices.end(), [&](std::uint32_t a, std::uint32_t b) {
                return compare_pivot_items(items[a], items[b]) == Ordering::Less;
            });
            break;
        case PivotSort::Desc:
            std::stable_sort(indices.begin(), indices.end(), [&](std::uint32_t a, std::uint32_t b) {
                // The comparison is reversed instead of the sorted result, so equal items keep
                // their incoming order. The class order is reversed too, which puts blanks first.
                return compare_pivot_items(items[a], items[b]) == Ordering::Greater;
            });
            break;
        case PivotSort::None:
            std::stable_sort(indices.begin(), indices.end(), [&](std::uint32_t a, std::uint32_t b) {
                return items[a].first_seen < items[b].first_seen;
            });
            break;
    }
}

void order_pivot_item_indices(std::vector<std::uint32_t>& indices, const PivotItemTable& table, const PivotField& field) {
    sort_pivot_item_indices(indices, table, field.sort);
    // A manual order counts only when there is no sort. The first-met order made above is the base
    // that the second sort refines.
    if (field.sort != PivotSort::None || field.item_order.empty()) return;
    const auto rank = [&](std::uint32_t item) {
        const std::string& label = table.items[item].label_text;
        for (std::size_t k = 0; k < field.item_order.size(); ++k)
            if (ascii_iequals(field.item_order[k], label)) return k;
        // Unlisted labels share the rank one past the last, and the stable sort leaves them as
        // first met. With the order West, East and items met as North, East, West, the ranks are
        // 2, 1, 0 and the result is West, East, North.
        return field.item_order.size();
    };
    std::stable_sort(indices.begin(), indices.end(), [&](std::uint32_t a, std::uint32_t b) { return rank(a) < rank(b); });
}

// Returns a reference into `field`, so the field must outlive its use.
const std::string& pivot_field_caption(const PivotField& field) { return field.name.empty() ? field.source_col : field.name; }

std::string source_column_format(std::size_t column, std::span<const std::string> formats) {
    return column < formats.size() && !formats[column].empty() ? formats[column] : std::string("General");
}

std::vector<std::string> pivot_field_items(const Workbook& workbook, const PivotSource& source, std::size_t field,
                                           PivotDateGroup group, std::size_t limit) {
    const std::string format = source_column_format(field, source.formats);
    PivotItemTable table;
    for (std::size_t r = 0; r < source.records.size(); ++r) {
        const auto& record = source.records[r];
        // A record too short to reach the column is skipped; it does not produce a "(blank)" item.
        if (field < record.size()) intern_pivot_item(table, workbook, record[field], group, format, r);
        if (table.items.size() > kMaxListedItems) break;
    }
    std::vector<std::uint32_t> order(table.items.size());
    for (std::uint32_t i = 0; i < order.size(); ++i) order[i] = i;
    sort_pivot_item_indices(order, table, PivotSort::Asc);
    std::vector<std::string> labels;
    // The limit applies after sorting, so it keeps the lowest items and not the first ones met.
    // Labels can repeat when different numbers are formatted alike.
    for (std::size_t i = 0; i < order.size() && i < limit; ++i) labels.push_back(table.items[order[i]].label_text);
    return labels;
}

void accumulate_value(PivotAccumulator& acc, const Value& value) {
    // Empty values leave no trace. Texts, booleans and errors raise `count` but not `numbers`.
    if (value.is_empty()) return;
    ++acc.count;
    if (value.is_number()) {
        const double x = value.as_number();
        ++acc.numbers;
        acc.sum += x;
        // The first number seeds all three, since starting from the default 0 would hold the
        // product at 0 and could give a minimum or maximum that is not in the data.
        if (acc.numbers == 1) {
            acc.product = acc.min = acc.max = x;
        } else {
            acc.product *= x;
            if (x < acc.min) acc.min = x;
            if (x > acc.max) acc.max = x;
        }
        const double mean = acc.mean + (x - acc.mean) / static_cast<double>(acc.numbers);
        // Needs both the new and the old mean, so acc.mean is updated only afterwards. For 2 then
        // 4 the mean goes from 2 to 3 and m2 becomes (4 - 3) * (4 - 2) = 2, a sample variance of
        // 2.
        acc.m2 += (x - mean) * (x - acc.mean);
        acc.mean = mean;
    } else if (value.is_error() && acc.first_error == 255) {
        acc.first_error = static_cast<std::uint8_t>(value.as_error());
    }
}

Value finish_aggregate(const PivotAccumulator& acc, PivotFunc func) {
    // Both counts are answered before the error check, so they still work on cells that contain
    // errors. For the other functions the first error met is the result.
    if (func == PivotFunc::Count) return Value::number(static_cast<double>(acc.count));
    if (func == PivotFunc::CountNumbers) return Value::number(static_cast<double>(acc.numbers));
    if (acc.first_error != 255) return Value::error(static_cast<CellError>(acc.first_error));
    const double n = static_cast<double>(acc.numbers);
    const Value div0 = Value::error(CellError::Div0);
    switch (func) {
        case PivotFunc::Sum: return number_or_num_error(acc.sum);
        case PivotFunc::Average: return acc.numbers == 0 ? div0 : number_or_num_error(acc.sum / n);
        // With no numbers at all, Max, Min and Product give 0, while the averages and variances
        // give #DIV/0!.
        case PivotFunc::Max: return number_or_num_error(acc.numbers == 0 ? 0 : acc.max);
        case PivotFunc::Min: return number_or_num_error(acc.numbers == 0 ? 0 : acc.min);
        case PivotFunc::Product: return number_or_num_error(acc.numbers == 0 ? 0 : acc.product);
        // The sample forms divide by n - 1 and so need two numbers. The floor at 0 keeps a
        // slightly negative m2 from reaching the square root.
        case PivotFunc::StdDev: return acc.numbers < 2 ? div0 : number_or_num_error(std::sqrt(std::max(acc.m2 / (n - 1), 0.0)));
        case PivotFunc::Var: return acc.numbers < 2 ? div0 : number_or_num_error(std::max(acc.m2 / (n - 1), 0.0));
        case PivotFunc::StdDevP: return acc.numbers == 0 ? div0 : number_or_num_error(std::sqrt(std::max(acc.m2 / n, 0.0)));
        case PivotFunc::VarP: return acc.numbers == 0 ? div0 : number_or_num_error(std::max(acc.m2 / n, 0.0));
        default: break;
    }
    return number_or_num_error(acc.sum);
}

kg::Result<std::size_t, std::string> push_report_row(ReportGrid& grid, std::uint8_t role) {
    const std::uint64_t r = grid.rows.size();
    // Tested before anything is added, so a refused row leaves the grid unchanged. At width 4 the
    // 500,000th row still fits, as it makes exactly 2,000,000 cells.
    if ((r + 1) * std::max<std::uint64_t>(grid.width, 1) > kMaxGridCells || r >= kSheetRows) {
        return std::string("The PivotTable report is too large.");
    }
    // The row gets its full width of default cells at once, and `rows` and `row_roles` grow
    // together so that one index serves both.
    grid.rows.emplace_back(grid.width);
    grid.row_roles.push_back(role);
    return static_cast<std::size_t>(r);
}

void set_report_cell(ReportGrid& grid, std::size_t row, std::size_t col, Value value,
                     std::optional<std::string> number_format, std::uint8_t role, std::uint8_t flag) {
    if (row >= grid.rows.size() || col >= grid.rows[row].size()) return;
    // Replaces the whole cell, so an earlier format, role or flag doesn't survive a second write.
    grid.rows[row][col] = ReportCell{std::move(number_format), std::move(value), role, flag};
}

std::string int_label(std::int32_t n) { return std::to_string(n); }

std::vector<PivotAccumulator> new_group_accumulator(std::size_t slots) { return std::vector<PivotAccumulator>(slots); }

}  // namespace kg::sheet
