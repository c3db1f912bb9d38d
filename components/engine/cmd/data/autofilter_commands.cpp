// data.filter, data.filterBy, data.clearFilter and data.reapply: the sheet's
// one AutoFilter turned on and off, a column's criterion set, and the
// criteria applied again. The filtered state of a row is its hidden flag.
#include <algorithm>
#include <iterator>
#include <optional>
#include <span>
#include <string>

#include "components/engine/cmd/data/data_commands.h"
#include "components/engine/cmd/data/data_range.h"
#include "components/engine/cmd/support/cells/cell_tests.h"
#include "components/engine/cmd/support/cells/region.h"
#include "components/engine/cmd/support/data/autofilter.h"
#include "components/engine/cmd/support/styles/style_args.h"
#include "components/engine/cmd/support/cells/cell_content.h"
#include "components/core/date_serial.h"
#include "components/engine/lib/args.h"
#include "components/engine/lib/edit_transaction.h"
#include "components/engine/lib/engine.h"
#include "components/engine/lib/execute.h"
#include "components/model/workbook/print_settings.h"
#include "components/model/workbook/sheet_access.h"

namespace kg::sheet {
namespace {

// The helpers below put this command id in their argument errors, so a refusal deep in a criterion
// still names the command that was called.
constexpr std::string_view kFilterByParam = "data.filterBy";
constexpr const char* kFilterBesideTable =
    "A filter can't cover part of a table and the cells beside it. Select cells inside the table, or cells outside it.";

// Null when no document is open or when the active index lies past the last sheet. The commands
// test for null once at their start, and the helpers they call afterwards dereference the result
// without testing again.
const Sheet* active_sheet(const Engine& engine) {
    const OpenWorkbook* doc = engine.active_document();
    if (doc == nullptr || doc->workbook->active_sheet >= doc->workbook->sheet_count()) return nullptr;
    return &doc->workbook->sheet(doc->workbook->active_sheet);
}

// The range a new AutoFilter of the active sheet takes, or why none can be
// made there.
kg::Result<RangeRef, CmdError> new_autofilter_range(Engine& engine, const kg::Json& args) {
    // The caller must already have made sure that there is an active sheet. Protection is checked
    // before the range is resolved, so a protected sheet gives that refusal even when the range is
    // bad too.
    if (auto refused = protection_refusal(engine, ListAction::SetAutoFilter)) return std::move(*refused);
    auto resolved = resolve_data_range(engine, args);
    if (!resolved.ok()) return std::move(resolved).error();
    RangeRef range = *resolved;
    const bool given = args.is_object() && args.contains("range");
    // Only a range that was not given explicitly, and that is one row high, is stretched down to
    // the end of the region around its first cell. For example, A1:C1 inside a region ending at
    // row 20 becomes A1:C20. The columns stay as they were, and an explicit one-row range is kept.
    if (!given && range.start.row == range.end.row) {
        const RangeRef region = current_region(*active_sheet(engine), range.start.row, range.start.col);
        if (region.end.row > range.end.row) range.end.row = region.end.row;
    }
    // A filter over a table is the table's: it may not reach the cells
    // beside it, whose criteria a file could not keep.
    if (!filter_range_fits_tables(*active_sheet(engine), range))
        return CmdError::msg(kFilterBesideTable);
    return range;
}

// The range is settled before the transaction starts, so a refusal there edits nothing. The new
// filter has no criteria and hides no row, which is why the recalculation flags the other edits
// set are absent here.
CmdResult create_autofilter(Engine& engine, const kg::Json& args) {
    auto planned = new_autofilter_range(engine, args);
    if (!planned.ok()) return std::move(planned).error();
    const RangeRef range = *planned;
    const std::uint32_t sheet_index = engine.active_document()->workbook->active_sheet;
    CmdResult done = run_edit_transaction(engine, [&](EditContext& ctx) -> CmdResult {
        auto sheet = sheet_by_index_or_err(ctx.workbook, sheet_index);
        if (!sheet.ok()) return std::move(sheet).error();
        (*sheet)->autofilter = AutoFilter{range, {}};
        return kg::Json(nullptr);
    });
    if (!done.ok()) return done;
    return kg::Json{{"filter", true}, {"range", range_ref_to_a1(range)}};
}

// Never fails: what is missing falls back to a default. The start is "=" with an empty value,
// joined by "and", and a `custom` that is not an object gives just that. {op: ">", value: 10, op2:
// "<", value2: 20} gives two conditions that must both hold.
FilterCriterion custom_criterion(const kg::Json& custom) {
    FilterCustom c;
    c.and_ = true;
    c.a = FilterCondition{"=", ""};
    if (!custom.is_object()) return c;
    const auto text_of = [&](std::string_view key) {
        const auto it = custom.find(key);
        return it == custom.end() ? std::string() : json_to_cell_input(*it);
    };
    if (const auto op = arg_str(custom, "op")) c.a.op = std::string(*op);
    c.a.value = text_of("value");
    // The second condition exists only when `op2` is given; a `value2` alone is ignored.
    if (const auto op2 = arg_str(custom, "op2")) c.b = FilterCondition{std::string(*op2), text_of("value2")};
    if (const auto both = arg_bool(custom, "and")) c.and_ = *both;
    return c;
}

// One chosen date of a value filter: {year, month?, day?, hour?, minute?,
// second?}, down to its last part given (no part left out above it), a
// real calendar date of the workbook's date system.
kg::Result<FilterDateGroup, CmdError> date_group_arg(const kg::Json& item, DateSystem system) {
    if (!item.is_object()) return CmdError::invalid_params(kFilterByParam, "each of `dates` is an object {year, month?, day?, ...}");
    struct Part {
        std::string_view name;
        std::int64_t low, high;
    };
    // Ordered from largest to smallest part. The gap check, the grouping and the field assignment
    // below all depend on this order.
    static constexpr Part kParts[] = {{"year", 1900, 9999}, {"month", 1, 12}, {"day", 1, 31},
                                      {"hour", 0, 23},      {"minute", 0, 59}, {"second", 0, 59}};
    std::int64_t got[std::size(kParts)] = {};
    // Counts the parts accepted so far, which are always the first ones of kParts without a gap.
    std::size_t given = 0;
    for (std::size_t i = 0; i < std::size(kParts); ++i) {
        const auto it = item.find(kParts[i].name);
        if (it == item.end()) continue;
        // A part is accepted only if all larger ones came before it, so `given` is the index of
        // the first missing part. With {year: 2024, day: 5}, `given` is 1 when the loop reaches
        // day at index 2, and the error says that `day` needs its `month`.
        if (given != i)
            return CmdError::invalid_params_owned(kFilterByParam, "a date's `" + std::string(kParts[i].name) + "` needs its `" +
                                                                      std::string(kParts[given].name) + "`");
        if (!it->is_number_integer() || it->get<std::int64_t>() < kParts[i].low || it->get<std::int64_t>() > kParts[i].high)
            return CmdError::invalid_params_owned(kFilterByParam, "a date's `" + std::string(kParts[i].name) +
                                                                      "` is a whole number from " +
                                                                      std::to_string(kParts[i].low) + " to " +
                                                                      std::to_string(kParts[i].high));
        got[i] = it->get<std::int64_t>();
        ++given;
    }
    if (given == 0) return CmdError::invalid_params(kFilterByParam, "a date needs its `year`");
    // The ranges above still let through days a month does not have, such as 2023-02-30, so the
    // whole date is checked here. A month or day not given counts as 1 for this check only and is
    // not stored in the result.
    if (!checked_date_serial(system, got[0], given > 1 ? got[1] : 1, given > 2 ? got[2] : 1)) {
        std::string shown = std::to_string(got[0]);
        // Stops at the day, since the time parts cannot make a date impossible, and pads to two
        // digits: 2023, 2, 30 is shown as 2023-02-30.
        for (std::size_t i = 1; i < std::min<std::size_t>(given, 3); ++i)
            shown += (got[i] < 10 ? "-0" : "-") + std::to_string(got[i]);
        return CmdError::invalid_params_owned(kFilterByParam, "impossible date " + shown);
    }
    FilterDateGroup out;
    // The grouping is the index of the smallest part given: a year alone gives 0, year to day
    // gives 2, year to second gives 5. The enumerators of DateTimeGrouping must keep the order of
    // kParts.
    out.grouping = static_cast<DateTimeGrouping>(given - 1);
    out.year = static_cast<std::uint16_t>(got[0]);
    std::uint8_t* fields[] = {&out.month, &out.day, &out.hour, &out.minute, &out.second};
    // `fields` starts at the month while `got` starts at the year, hence the shift by one. The
    // limits in kParts keep each value within eight bits.
    for (std::size_t i = 1; i < given; ++i) *fields[i - 1] = static_cast<std::uint8_t>(got[i]);
    return out;
}

// The criterion the arguments ask for; none for `clear` or no criterion.
kg::Result<std::optional<FilterCriterion>, CmdError> criterion_from_args(const kg::Json& args, DateSystem system) {
    using Out = std::optional<FilterCriterion>;
    // `clear` wins over any criterion given beside it. After that, the first kind found in the
    // order of the tests below decides, and the others are ignored without an error.
    if (arg_bool(args, "clear") == std::optional<bool>(true)) return Out();
    const auto values = args.find("values");
    const auto dates = args.find("dates");
    // Values and dates share one criterion, so either one is enough to enter here. A `values` that
    // is not a list is passed over, while a `dates` that is not a list is refused.
    if ((values != args.end() && values->is_array()) || dates != args.end()) {
        FilterValues v;
        if (values != args.end() && values->is_array()) v.values = filter_by_values(*values);
        v.blanks = arg_bool(args, "blanks") == std::optional<bool>(true);
        if (dates != args.end()) {
            if (!dates->is_array()) return CmdError::invalid_params(kFilterByParam, "`dates` is a list of dates");
            for (const kg::Json& item : *dates) {
                auto date = date_group_arg(item, system);
                if (!date.ok()) return std::move(date).error();
                v.dates.push_back(*date);
            }
        }
        return Out(std::move(v));
    }
    if (const auto dynamic = args.find("dynamic"); dynamic != args.end()) {
        const std::optional<std::string_view> name = arg_str(args, "dynamic");
        // A `dynamic` that is not a text leaves `name` empty and reaches the same error as an
        // unknown name, which then shows the raw JSON.
        if (name)
            if (auto made = dynamic_filter_named(*name, system)) return Out(std::move(*made));
        return CmdError::invalid_params_owned(
            kFilterByParam, "unknown dynamic filter " + (name ? "\"" + std::string(*name) + "\"" : dynamic->dump()) +
                                " (one of today, yesterday, tomorrow, thisWeek, lastWeek, nextWeek, thisMonth, lastMonth, "
                                "nextMonth, thisQuarter, lastQuarter, nextQuarter, thisYear, lastYear, nextYear, "
                                "yearToDate, Q1 to Q4, M1 to M12, aboveAverage, belowAverage)");
    }
    // The fill colour is tried first, so it wins when both colours are given.
    for (const bool fill : {true, false}) {
        const std::string_view key = fill ? "fillColor" : "fontColor";
        const auto given = args.find(key);
        if (given == args.end()) continue;
        const std::optional<Color> color = arg_color_value(&*given);
        if (!color)
            return CmdError::invalid_params_owned(kFilterByParam, "`" + std::string(key) + "` is a colour: \"#RRGGBB\", " +
                                                                      (fill ? "\"none\"" : "\"auto\"") + " or {theme, tint?}");
        return fill ? Out(FilterFillColor{*color}) : Out(FilterFontColor{*color});
    }
    if (const auto icon = args.find("icon"); icon != args.end()) {
        const std::optional<std::string_view> set = icon->is_object() ? arg_str(*icon, "set") : std::nullopt;
        if (!set || set->empty())
            return CmdError::invalid_params(kFilterByParam, "`icon` is {set: \"3Arrows\", id?: its position in the set}");
        FilterIcon out{std::string(*set), std::nullopt};
        if (const auto id = icon->find("id"); id != icon->end()) {
            // Positions count from 0, so a set of three icons takes 0 to 2. Without an `id` the
            // criterion keeps the set and leaves the position unset.
            const auto size = static_cast<std::int64_t>(icon_set_size(*set));
            if (!id->is_number_integer() || id->get<std::int64_t>() < 0 || id->get<std::int64_t>() >= size)
                return CmdError::invalid_params_owned(kFilterByParam, "an icon of `" + std::string(*set) +
                                                                          "` is a whole number from 0 to " +
                                                                          std::to_string(size - 1));
            out.id = static_cast<std::uint32_t>(id->get<std::int64_t>());
        }
        return Out(std::move(out));
    }
    if (const auto custom = args.find("custom"); custom != args.end()) return Out(custom_criterion(*custom));
    if (const auto top = args.find("top"); top != args.end()) {
        FilterTop10 t;
        // Any `top`, even one that is not an object, yields a criterion. A count that is missing,
        // negative or not whole leaves the default of FilterTop10 in place.
        if (top->is_object()) {
            if (const auto count = top->find("count");
                count != top->end() && count->is_number_integer() && count->get<std::int64_t>() >= 0)
                t.count = static_cast<std::uint32_t>(count->get<std::uint64_t>() & 0xFFFFFFFFu);
            t.bottom = arg_bool(*top, "bottom").value_or(false);
            t.percent = arg_bool(*top, "percent").value_or(false);
        }
        return Out(t);
    }
    // False is a criterion of its own here, not the absence of one; only a missing flag goes on to
    // the empty result.
    if (const auto above = arg_bool(args, "aboveAverage")) return Out(FilterAboveAverage{*above});
    return Out();
}

// The sheet's AutoFilter taken away, the rows it hid shown.
void remove_autofilter(Sheet& s) {
    // The upper_bound below needs these row numbers in ascending order and takes them as s.rows
    // yields them.
    std::vector<std::uint32_t> rows;
    rows.reserve(s.rows.size());
    for (const auto& [row, info] : s.rows) rows.push_back(row);
    std::vector<std::uint32_t> shown;
    // Collects the rows first and changes them afterwards, so the search sees the sheet unaltered
    // throughout. Each pass goes on behind the row just found: with 2, 5, 9 left and 5 found, only
    // 9 remains.
    for (std::span<const std::uint32_t> rest(rows); const auto row = first_filtered_out_row(s, rest);) {
        shown.push_back(*row);
        rest = rest.subspan(static_cast<std::size_t>(std::upper_bound(rest.begin(), rest.end(), *row) - rest.begin()));
    }
    for (std::uint32_t row : shown) {
        // As when a filter shows a row again: one that is otherwise the
        // default keeps no record.
        const auto it = s.rows.find(row);
        if (it == s.rows.end()) continue;
        it->second.hidden = false;
        if (it->second == LineInfo{}) s.rows.erase(it);
    }
    // Reset last, because the search above must still find the filter in place.
    s.autofilter.reset();
}

// Counts hidden rows anywhere on the sheet, whether or not they lie in the filter range. A row
// without a record counts as shown.
std::uint64_t hidden_row_count(const Sheet& sheet) {
    std::uint64_t n = 0;
    for (const auto& [row, info] : sheet.rows) n += info.hidden ? 1 : 0;
    return n;
}

}  // namespace

// Gives one text per element, keeping order and duplicates; an empty list gives an empty result.
std::vector<std::string> filter_by_values(const kg::Json& values) {
    std::vector<std::string> out;
    for (const kg::Json& e : values) out.push_back(json_to_cell_input(e));
    return out;
}

// Works as a switch with three cases, tested in this order: the buttons of the table at the active
// cell are flipped, an existing sheet filter is removed, or a new one is created. While a sheet
// filter exists, a given range does not replace it; the call just removes the filter.
CmdResult cmd_data_filter(Engine& engine, kg::Json args) {
    const Sheet* sheet = active_sheet(engine);
    if (sheet == nullptr) return CmdError::no_workbook();
    const std::uint32_t sheet_index = engine.active_document()->workbook->active_sheet;
    const CellRef active = engine.active_document()->selection.active_cell;
    if (auto refused = protection_refusal(engine, ListAction::SetAutoFilter)) return std::move(*refused);
    // A given range is the filter's (the filter list of a table's button
    // asks one over the table), whatever table the active cell is in.
    const Table* table = args.is_object() && args.contains("range") ? nullptr : find_table_at(*sheet, active.row, active.col);
    if (table != nullptr) {
        // The name is copied and the table looked up again inside the transaction, because `table`
        // points into the workbook as it was before the edit.
        const std::string name = table->name;
        return run_edit_transaction(engine, [&](EditContext& ctx) -> CmdResult {
            auto writable = sheet_by_index_or_err(ctx.workbook, sheet_index);
            if (!writable.ok()) return std::move(writable).error();
            Sheet& s = **writable;
            for (Table& t : s.tables) {
                if (t.name != name) continue;
                t.filter_button = !t.filter_button;
                // Switching the buttons on touches no criteria and no rows, so it leaves before
                // the recalculation flags are set.
                if (t.filter_button) break;
                t.filter.clear();
                // The sheet's filter over the table goes with its buttons.
                if (table_under_autofilter(s) == &t) remove_autofilter(s);
                ctx.full_recalc = true;
                ctx.only_rows_shown = true;
                break;
            }
            return kg::Json(nullptr);
        });
    }
    if (sheet->autofilter) {
        CmdResult done = run_edit_transaction(engine, [&](EditContext& ctx) -> CmdResult {
            auto writable = sheet_by_index_or_err(ctx.workbook, sheet_index);
            if (!writable.ok()) return std::move(writable).error();
            remove_autofilter(**writable);
            ctx.full_recalc = true;
            ctx.only_rows_shown = true;
            return kg::Json(nullptr);
        });
        if (!done.ok()) return done;
        return kg::Json{{"filter", false}};
    }
    return create_autofilter(engine, args);
}

CmdResult cmd_data_filter_by(Engine& engine, kg::Json args) {
    // Makes the lookups below work on an object in every case; arguments of another kind then fail
    // for the missing `column`.
    if (!args.is_object()) args = kg::Json::object();
    const Sheet* sheet = active_sheet(engine);
    if (sheet == nullptr) return CmdError::no_workbook();
    if (auto refused = protection_refusal(engine, ListAction::UseAutoFilter)) return std::move(*refused);
    // A sheet without a filter gets one over the current region, in the same
    // edit as the criterion: a column or criterion refused below leaves the
    // sheet without one, as it was, instead of a filter no undo takes back.
    std::optional<RangeRef> created;
    if (!sheet->autofilter) {
        // The empty object means a `range` among the arguments has no effect here. This path also
        // asks for the right to set a filter, beyond the right to use one checked above.
        auto planned = new_autofilter_range(engine, kg::Json::object());
        if (!planned.ok()) return std::move(planned).error();
        created = *planned;
    }
    const RangeRef range = created ? *created : sheet->autofilter->range;
    const auto column = args.find("column");
    const std::optional<std::uint32_t> col = column == args.end() ? std::nullopt : column_arg(*column, range.start.col);
    if (!col) {
        // column_arg gives nothing for both a missing and an unusable column. A whole number from
        // 0 up was clearly meant as a column, so it gets the message about the range instead.
        const bool offset = column != args.end() && column->is_number_integer() && column->get<std::int64_t>() >= 0;
        return CmdError::invalid_params(kFilterByParam, offset ? "column outside the filter range" : "missing `column`");
    }
    if (*col < range.start.col || *col > range.end.col)
        return CmdError::invalid_params(kFilterByParam, "column outside the filter range");
    // Criteria are keyed by the distance from the filter's first column, not by sheet column: in a
    // filter over C1:F20, column E has offset 2.
    const std::uint32_t offset = *col - range.start.col;
    const Workbook& workbook = *engine.active_document()->workbook;
    auto asked = criterion_from_args(args, workbook.date_system);
    if (!asked.ok()) return std::move(asked).error();
    std::optional<FilterCriterion> criterion = std::move(*asked);
    const std::uint32_t sheet_index = workbook.active_sheet;
    std::uint64_t hidden = 0;
    CmdResult done = run_edit_transaction(engine, [&](EditContext& ctx) -> CmdResult {
        auto writable = sheet_by_index_or_err(ctx.workbook, sheet_index);
        if (!writable.ok()) return std::move(writable).error();
        if (created) (*writable)->autofilter = AutoFilter{*created, {}};
        auto& criteria = (*writable)->autofilter->criteria;
        // Removing the old entry first keeps at most one criterion per column. When no new one was
        // asked for, this removal alone clears the column, and the other columns keep theirs.
        std::erase_if(criteria, [&](const FilterColumn& c) { return c.first == offset; });
        if (criterion) criteria.emplace_back(offset, std::move(*criterion));
        apply_autofilter(ctx.workbook, sheet_index);
        // Must follow apply_autofilter, which sets the hidden flags being counted, and must read
        // the edited workbook rather than the one seen before the transaction.
        hidden = hidden_row_count(ctx.workbook.sheet(sheet_index));
        ctx.full_recalc = true;
        ctx.only_rows_shown = true;
        return kg::Json(nullptr);
    });
    if (!done.ok()) return done;
    return kg::Json{{"hiddenRows", hidden}};
}

// Drops the criteria of all columns but keeps the filter and its range, unlike data.filter, which
// takes the filter away.
CmdResult cmd_data_clear_filter(Engine& engine, kg::Json) {
    if (active_sheet(engine) == nullptr) return CmdError::no_workbook();
    if (auto refused = protection_refusal(engine, ListAction::UseAutoFilter)) return std::move(*refused);
    const std::uint32_t sheet_index = engine.active_document()->workbook->active_sheet;
    return run_edit_transaction(engine, [&](EditContext& ctx) -> CmdResult {
        // Without a filter the command succeeds and does nothing; leaving here also protects the
        // dereference below.
        if (!ctx.workbook.sheet(sheet_index).autofilter) return kg::Json(nullptr);
        auto writable = sheet_by_index_or_err(ctx.workbook, sheet_index);
        if (!writable.ok()) return std::move(writable).error();
        (*writable)->autofilter->criteria.clear();
        // With the criteria gone, this pass brings back the rows they had hidden.
        apply_autofilter(ctx.workbook, sheet_index);
        ctx.full_recalc = true;
        ctx.only_rows_shown = true;
        return kg::Json(nullptr);
    });
}

// Runs the stored criteria against the present cell contents, so rows edited since the last pass
// are judged anew. The criteria themselves do not change.
CmdResult cmd_data_reapply(Engine& engine, kg::Json) {
    if (active_sheet(engine) == nullptr) return CmdError::no_workbook();
    if (auto refused = protection_refusal(engine, ListAction::UseAutoFilter)) return std::move(*refused);
    const std::uint32_t sheet_index = engine.active_document()->workbook->active_sheet;
    return run_edit_transaction(engine, [&](EditContext& ctx) -> CmdResult {
        apply_autofilter(ctx.workbook, sheet_index);
        ctx.full_recalc = true;
        ctx.only_rows_shown = true;
        return kg::Json(nullptr);
    });
}

}  // namespace kg::sheet
