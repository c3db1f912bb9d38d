/*
 * Turns late-bound calls on Excel's objects into results, or into an ExcelFailure with a text for
 * the user and a kind for the caller. The selection path checks the workbook, the number of areas
 * and the saved path before it builds a reference. The cell path takes the values in one array,
 * then adds formats and fills cell by cell. The name functions keep a link inside the workbook as
 * defined names, written through one helper. Nothing is cached between calls, so a function can
 * meet a busy or closed Excel at any step.
 */
#include "src-pptx-com-addin/excel-link/excel_ranges.h"

#include <algorithm>
#include <cmath>

#include "platform/com/safearray.h"
#include "src-pptx-com-addin/com/workbook_names.h"

namespace kg::addin::excel {
namespace {

namespace com = platform::com;

// Compared with Interior.Pattern, which arrives as a double; a whole number of this size is exact
// there, so == is reliable.
constexpr std::int32_t xlNone = -4142;
// Compared with rows times columns: 50 by 50 (2500) is still read whole, 51 by 50 (2550) is not.
constexpr std::size_t kAllCellsLimit = 2500;


// Text is matched before the numeric default, so a cell holding the text "12" stays text. Empty,
// null and unconvertible values become an empty cell, while an Excel error such as #N/A keeps a
// kind of its own.
GridCell variant_to_cell_value(const VARIANT& v) {
    switch (v.vt) {
    case com::VT_EMPTY:
    case com::VT_NULL: return {};
    case com::VT_BSTR: {
        auto text = variant_to_string(v);
        return text ? GridCell::of_text(*text) : GridCell{};
    }
    case com::VT_ERROR: return GridCell::error();
    // A VARIANT_BOOL holds -1 for true, hence the test against zero rather than one.
    case com::VT_BOOL: return GridCell::of_bool(v.boolVal != 0);
    default: {
        double d = 0;
        return com::VariantToDouble(v, &d) >= 0 ? GridCell::of_number(d) : GridCell{};
    }
    }
}

ComResult<com::Variant> get(IDispatch* object, std::string_view member) {
    return dispatch_invoke(object, member, 3, {});
}

}  // namespace

// Any error that is neither busy nor gone takes the default kind, Failed. Callers such as the
// watch leave a chart's mark alone on Busy and Gone, so a new code for either state belongs in the
// two predicates below.
ExcelFailure excel_failure(const ComError& error) {
    if (excel_busy(error)) return {excel_error_text(error), ExcelFailure::Kind::Busy};
    if (excel_gone(error)) return {excel_error_text(error), ExcelFailure::Kind::Gone};
    return {excel_error_text(error)};
}

bool excel_gone(const ComError& error) {
    return error.code == com::RPC_E_DISCONNECTED || error.code == com::RPC_S_SERVER_UNAVAILABLE;
}

bool excel_busy(const ComError& error) {
    return error.code == com::RPC_E_CALL_REJECTED || error.code == com::RPC_E_SERVERCALL_RETRYLATER;
}

std::string excel_error_text(const ComError& error) {
    if (excel_busy(error)) return std::string(kExcelBusyText);
    return com_error_text(error);
}

ExcelResult<ExcelSelection> read_excel_selection(IDispatch* excel) {
    auto workbook = dispatch_get_object(excel, "ActiveWorkbook");
    // A busy application always answers with the busy text, also here.
    if (!workbook && excel_busy(workbook.error())) return excel_failure(workbook.error());
    if (!workbook || !*workbook) return ExcelFailure{"No workbook is open in Excel."};
    // RangeSelection gives the selected cells even while a shape or chart is the active selection;
    // Selection would give that object instead.
    auto selection = dispatch_get_path(excel, "ActiveWindow.RangeSelection");
    if (!selection) return excel_failure(selection.error());
    // Refuses only when a count above one was really read; a failed Areas or Count call lets the
    // selection go on to the reference check.
    if (auto areas = dispatch_get_object(selection->get(), "Areas"); areas && *areas)
        if (auto count = dispatch_get_f64(areas->get(), "Count"); count && *count > 1)
            return ExcelFailure{"Select one block of cells; several areas can't feed one chart."};
    auto full_name = dispatch_get_string(workbook->get(), "FullName");
    if (!full_name) return excel_failure(full_name.error());
    // A workbook never saved has a bare FullName such as Book1. Both separators count, because a
    // workbook opened from the cloud reports a URL with forward slashes.
    if (full_name->find_first_of("\\/") == std::string::npos)
        return ExcelFailure{"Save the workbook first, so the chart can find it again."};
    auto range = range_reference_of(selection->get());
    if (!range) return range.error();
    return ExcelSelection{*full_name, *range, *selection, *workbook};
}

// Address alone names no sheet, so the quoted sheet name and an exclamation mark go before it and
// the whole is parsed like a name's refers-to text. An address that does not parse as one range
// fails with a text naming that address.
ExcelResult<SheetRange> range_reference_of(IDispatch* range) {
    auto sheet = dispatch_get_object(range, "Worksheet");
    if (!sheet) return excel_failure(sheet.error());
    auto name = dispatch_get_string(sheet->get(), "Name");
    if (!name) return excel_failure(name.error());
    auto address = dispatch_get_string(range, "Address");
    if (!address) return excel_failure(address.error());
    auto parsed = parse_refers_to(quote_link_sheet_name(*name) + "!" + *address);
    if (!parsed) return ExcelFailure{not_one_range_error(*address)};
    return *parsed;
}

ExcelResult<std::vector<std::vector<GridCell>>> read_range_values(IDispatch* range) {
    // Value2 gives dates and currency as plain numbers, where Value would give them types of their
    // own.
    auto value = get(range, "Value2");
    if (!value) return excel_failure(value.error());
    const VARIANT& v = *value->get();
    // Excel answers a single cell with a bare value instead of an array; it is wrapped as one row
    // of one cell.
    if (!(v.vt & com::VT_ARRAY)) return std::vector<std::vector<GridCell>>{{variant_to_cell_value(v)}};
    const com::SAFEARRAY* sa = v.parray;
    if (!sa || com::SafeArrayGetDim(sa) != 2) return ExcelFailure{"Excel returned the cells in an unexpected shape"};
    // The bounds are read, not assumed, and both ends are inclusive: Excel's arrays start at 1, so
    // a range of 3 rows and 2 columns runs 1 to 3 and 1 to 2.
    std::int32_t lo1 = 0, hi1 = 0, lo2 = 0, hi2 = 0;
    for (auto [dim, out] : {std::pair{1u, &lo1}, std::pair{2u, &lo2}})
        if (HRESULT hr = com::SafeArrayGetLBound(sa, dim, out); hr < 0) return ExcelFailure{failure_description(hr)};
    for (auto [dim, out] : {std::pair{1u, &hi1}, std::pair{2u, &hi2}})
        if (HRESULT hr = com::SafeArrayGetUBound(sa, dim, out); hr < 0) return ExcelFailure{failure_description(hr)};
    std::vector<std::vector<GridCell>> rows;
    for (std::int32_t i = lo1; i <= hi1; ++i) {
        std::vector<GridCell> row;
        for (std::int32_t j = lo2; j <= hi2; ++j) {
            const std::int32_t at[2] = {i, j};
            // A fresh Variant per element, since SafeArrayGetElement puts a copy in it, strings
            // included, and would overwrite an earlier one without freeing it.
            com::Variant element;
            if (HRESULT hr = com::SafeArrayGetElement(sa, at, element.get()); hr < 0) return ExcelFailure{failure_description(hr)};
            row.push_back(variant_to_cell_value(*element.get()));
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

ExcelResult<std::string> read_range_format_text(IDispatch* range) {
    constexpr std::int32_t xlRangeValueXMLSpreadsheet = 11;
    const com::Variant type(com::make_i4(xlRangeValueXMLSpreadsheet));
    auto value = dispatch_invoke(range, "Value", 3, {*type.get()});
    if (!value) return excel_failure(value.error());
    auto text = variant_to_string(*value->get());
    if (!text) return ExcelFailure{"Excel returned the range's formats in an unexpected form"};
    return *text;
}

ExcelResult<RangeGrid> read_range_cells(IDispatch* range) {
    auto values = read_range_values(range);
    if (!values) return values.error();
    // The loop below writes number_formats[i][j] and colours[i][j] without resizing, so both must
    // already have the full size here.
    RangeGrid grid = square_grid(grid_from_values(std::move(*values)));
    // An application that quit or turned busy after the values answers no
    // format or fill: a grid without them is no read of the range (its
    // chart would be written with the values alone), so the read fails as
    // the values' read would. A cell without a format or fill is none.
    auto cut_short = [](const ComError& error) { return excel_busy(error) || excel_gone(error); };
    // Excel gives one NumberFormat string for a range whose cells all agree and Null when they
    // differ. With a shared format the loop saves one call per cell.
    std::optional<std::string> shared;
    if (auto format = get(range, "NumberFormat"); !format && cut_short(format.error()))
        return excel_failure(format.error());
    else if (format && format->get()->vt == com::VT_BSTR)
        if (auto text = variant_to_string(*format->get())) shared = *text;
    const std::size_t rows = grid.values.size(), width = grid_width(grid);
    const bool large = rows * width > kAllCellsLimit;
    for (std::size_t i = 0; i < rows; ++i)
        for (std::size_t j = 0; j < width; ++j) {
            // For 1000 rows by 10 columns this leaves 2 x 10 + 998 x 2 = 2016 cells to ask instead
            // of 10000.
            if (large && i >= 2 && j >= 2) continue;
            // Cells counts from 1 relative to the range, so i = 0, j = 0 is the range's top left
            // cell, not A1 of the sheet.
            auto cell = dispatch_call_object(range, "Cells", {com::make_i4(std::int32_t(i + 1)), com::make_i4(std::int32_t(j + 1))});
            if (!cell && cut_short(cell.error())) return excel_failure(cell.error());
            if (!cell) continue;
            if (shared) {
                grid.number_formats[i][j] = *shared;
            } else {
                auto format = dispatch_get_string(cell->get(), "NumberFormat");
                if (!format && cut_short(format.error())) return excel_failure(format.error());
                grid.number_formats[i][j] = format ? *format : "General";
            }
            auto interior = dispatch_get_object(cell->get(), "Interior");
            if (!interior && cut_short(interior.error())) return excel_failure(interior.error());
            if (!interior) continue;
            auto pattern = dispatch_get_f64(interior->get(), "Pattern");
            if (!pattern && cut_short(pattern.error())) return excel_failure(pattern.error());
            // Pattern is tested before Color because Excel reports white for a cell without a fill
            // too.
            if (!pattern || *pattern == xlNone) continue;
            auto colour = dispatch_get_f64(interior->get(), "Color");
            if (!colour && cut_short(colour.error())) return excel_failure(colour.error());
            if (!colour || std::isnan(*colour)) continue;
            // The clamp keeps the cast defined, as a double outside the range of uint32 has no
            // defined result; NaN passes through a clamp, so it is turned away before.
            grid.colours[i][j] = excel_color_text(static_cast<std::uint32_t>(std::clamp(*colour, 0.0, 4294967295.0)));
        }
    return grid;
}

ExcelResult<DefinedNames> list_workbook_names(IDispatch* workbook) {
    auto names = dispatch_get_object(workbook, "Names");
    if (!names) return excel_failure(names.error());
    auto count = dispatch_get_f64(names->get(), "Count");
    if (!count) return excel_failure(count.error());
    DefinedNames out;
    // Bounds the loop: a negative count reads nothing and at most 100000 names are asked for. A
    // name that can't be read is skipped, so the list may be shorter than Count.
    const double n = std::clamp(*count, 0.0, 100000.0);
    for (std::int32_t i = 1; i <= std::int32_t(n); ++i)
        if (auto name = read_workbook_name_at(names->get(), i)) out.push_back(std::move(*name));
    return out;
}

std::optional<std::string> find_workbook_id(IDispatch* workbook) {
    auto names = list_workbook_names(workbook);
    if (!names) return std::nullopt;
    for (const auto& [name, refers_to] : *names) {
        // A name scoped to a sheet comes as Sheet1!Name, and only the part after the last
        // exclamation mark is compared. The first match decides, even if its value does not parse.
        const auto bang = name.rfind('!');
        if (std::string_view(name).substr(bang == std::string::npos ? 0 : bang + 1) == kWorkbookIdName)
            return parse_quoted_formula_value(refers_to);
    }
    return std::nullopt;
}

namespace {

// Names.Add on a name that already exists redefines it, which is how a turned orientation replaces
// the old one.
ExcelResult<void> add_name(IDispatch* workbook, const std::string& name, const std::string& refers_to) {
    auto names = dispatch_get_object(workbook, "Names");
    if (!names) return excel_failure(names.error());
    // These own the strings lent to the call below, so they must outlive it.
    const com::Variant name_arg(com::make_bstr(name)), refers_arg(com::make_bstr(refers_to));
    auto added = dispatch_invoke(names->get(), "Add", 3, {*name_arg.get(), *refers_arg.get()});
    if (!added) return excel_failure(added.error());
    return {};
}

}  // namespace

// A new id is returned only once its name is in the workbook; if that write fails the caller gets
// the error and no id.
ExcelResult<std::string> ensure_workbook_id(IDispatch* workbook) {
    if (auto id = find_workbook_id(workbook)) return *id;
    const std::string id = new_workbook_id();
    if (auto added = add_name(workbook, std::string(kWorkbookIdName), quoted_formula_value(id)); !added) return added.error();
    return id;
}

// Excel adjusts a name's reference when rows or columns are inserted, which a stored address would
// miss.
ExcelResult<void> write_link_name(IDispatch* workbook, std::string_view link_id, const SheetRange& range) {
    return add_name(workbook, link_name(link_id), range_refers_to(range));
}

ExcelResult<void> write_link_orientation_name(IDispatch* workbook, std::string_view link_id, LinkOrientation orientation) {
    return add_name(workbook, orientation_name(link_id), quoted_formula_value(orientation_word(orientation)));
}

// Removes the range name only; the orientation name is not touched. Item fails for a name that
// does not exist, and that comes back as a failure.
ExcelResult<void> delete_link_name(IDispatch* workbook, std::string_view link_id) {
    auto names = dispatch_get_object(workbook, "Names");
    if (!names) return excel_failure(names.error());
    const com::Variant key(com::make_bstr(link_name(link_id)));
    auto item = dispatch_call_object(names->get(), "Item", {*key.get()});
    if (!item) return excel_failure(item.error());
    auto deleted = dispatch_invoke(item->get(), "Delete", 3, {});
    if (!deleted) return excel_failure(deleted.error());
    return {};
}

}  // namespace kg::addin::excel
