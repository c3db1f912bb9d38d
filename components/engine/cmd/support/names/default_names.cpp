/*
 * Finds free default names by counting up through numbered candidates. The unbounded routines pair
 * a make function, which spells candidate n, with a taken test, and first_free_numbered_name runs
 * the loop over both; report names are tried one number at a time through report_sheet_name.
 * Nothing is reserved in the workbook, so a name counts as taken only once an object carries it. A
 * caller choosing several names before adding the objects must pass the earlier ones along,
 * through taken_too or chosen.
 */
#include "components/engine/cmd/support/names/default_names.h"

#include <algorithm>

#include "base/unicode_text.h"
#include "base/utf8.h"
#include "components/engine/cmd/support/names/name_text.h"
#include "components/model/workbook/pivots.h"
#include "components/model/workbook/protection.h"
#include "components/model/workbook/sheet_access.h"

namespace kg::sheet {
namespace {

constexpr std::size_t kDefaultNamesSheetChars = 31;
constexpr std::size_t kDefaultNamesTableChars = 255;
constexpr std::uint64_t kDefaultNamesUnbounded = UINT64_MAX;
constexpr std::uint32_t kDefaultNamesLastReport = 10000;

bool default_names_sheet_taken(const Workbook& workbook, std::string_view name) {
    return sheet_index_by_name(workbook, name).has_value();
}

std::string numbered_name(const char* stem, std::uint64_t n) { return stem + std::to_string(n); }

// The unbounded series always ends: finitely many objects hold a name.
std::string first_free_unbounded(std::uint64_t first, const std::function<std::string(std::uint64_t)>& make,
                                 const std::function<bool(std::string_view)>& taken) {
    std::uint64_t counter = first;
    // The result is dereferenced unchecked, so taken must refuse only finitely many names and make
    // must spell each n differently.
    return *first_free_numbered_name(counter, kDefaultNamesUnbounded, make, taken);
}

}  // namespace

std::optional<std::string> first_free_numbered_name(std::uint64_t& counter, std::uint64_t last,
                                                    const std::function<std::string(std::uint64_t)>& make,
                                                    const std::function<bool(std::string_view)>& taken) {
    // On success the counter stays on the number just used. A caller continuing the series must
    // step past it or have taken refuse that name, or the same name comes back.
    for (; counter <= last; ++counter) {
        std::string candidate = make(counter);
        if (!taken(candidate)) return candidate;
        // Without this break an unbounded search would wrap from UINT64_MAX to 0 and never end,
        // since every value is <= last.
        if (counter == UINT64_MAX) break;
    }
    return std::nullopt;
}

std::string copied_sheet_name(const Workbook& workbook, std::string_view source) {
    const auto make = [&](std::uint64_t n) {
        const std::string suffix = " (" + std::to_string(n) + ")";
        const std::size_t k = suffix.size();  // ASCII: one byte per character
        // " (2)" has 4 characters and leaves 27 for the source; " (10)" leaves 26. The length test
        // keeps the unsigned subtraction from wrapping. A number already in the source is kept as
        // text, so copying "Budget (2)" tries "Budget (2) (2)" first.
        std::string base(k >= kDefaultNamesSheetChars ? std::string_view() : kg::utf8_prefix(source, kDefaultNamesSheetChars - k));
        while (!base.empty() && (base.back() == ' ' || base.back() == '\t')) base.pop_back();
        return base + suffix;
    };
    return first_free_unbounded(2, make, [&](std::string_view name) { return default_names_sheet_taken(workbook, name); });
}

std::string next_table_name(const Workbook& workbook) {
    return first_free_unbounded(1, [](std::uint64_t n) { return numbered_name("Table", n); },
                                [&](std::string_view name) { return find_table_by_name(workbook, name).has_value(); });
}

std::string copied_table_name(const Workbook& workbook, std::string_view source,
                              const std::function<bool(std::string_view)>& taken_too) {
    const auto make = [&](std::uint64_t n) {
        const std::string digits = std::to_string(n);
        // The source is cut, never the digits: for n = 10 it keeps at most 253 characters, or 252
        // when "_" is added. The choice between the two forms is made afresh for each n.
        std::string name = std::string(kg::utf8_prefix(source, kDefaultNamesTableChars - digits.size())) + digits;
        if (!is_valid_table_name(name))
            name = std::string(kg::utf8_prefix(source, kDefaultNamesTableChars - digits.size() - 1)) + "_" + digits;
        return name;
    };
    const auto taken = [&](std::string_view name) {
        // taken_too must hold a callable, because calling an empty std::function throws.
        if (find_table_by_name(workbook, name) || taken_too(name)) return true;
        return workbook.names.contains(name);
    };
    return first_free_unbounded(2, make, taken);
}

std::string next_calc_field_name(const PivotTable& pivot) {
    const auto taken = [&](std::string_view name) {
        // Letter case is ignored, so a field called "FIELD1" makes the search move on to "Field2".
        return std::any_of(pivot.calculated_fields.begin(), pivot.calculated_fields.end(),
                           [&](const PivotCalcField& f) { return kg::ascii_iequals(f.name, name); });
    };
    return first_free_unbounded(1, [](std::uint64_t n) { return numbered_name("Field", n); }, taken);
}

std::string next_edit_range_title(const Sheet& sheet) {
    const auto taken = [&](std::string_view title) {
        // Only this sheet's titles are compared, so two sheets can both be given "Range1".
        return std::any_of(sheet.edit_ranges.begin(), sheet.edit_ranges.end(),
                           [&](const EditRange& r) { return kg::ascii_iequals(r.title, title); });
    };
    return first_free_unbounded(1, [](std::uint64_t n) { return numbered_name("Range", n); }, taken);
}

std::string scenario_summary_sheet_name(const Workbook& workbook) {
    const auto make = [](std::uint64_t n) {
        // The stem ends in a space because numbered_name puts nothing between stem and number.
        return n == 1 ? std::string("Scenario Summary") : numbered_name("Scenario Summary ", n);
    };
    return first_free_unbounded(1, make, [&](std::string_view name) { return default_names_sheet_taken(workbook, name); });
}

std::optional<std::string> report_sheet_name(const Workbook& workbook, std::string_view kind, std::uint32_t n,
                                             std::span<const std::string> chosen) {
    std::string name = std::string(kind) + " Report " + std::to_string(n);
    if (default_names_sheet_taken(workbook, name)) return std::nullopt;
    // An exact compare is enough for names this function built earlier from the same kind, as they
    // are spelled alike.
    if (std::find(chosen.begin(), chosen.end(), name) != chosen.end()) return std::nullopt;
    return name;
}

std::optional<std::string> first_free_report_name(const Workbook& workbook, std::string_view kind,
                                                  std::span<const std::string> chosen) {
    // Each search starts again at 1 and so fills gaps: with reports 1 and 3 present, the result is
    // number 2.
    for (std::uint32_t n = 1; n <= kDefaultNamesLastReport; ++n) {
        if (auto name = report_sheet_name(workbook, kind, n, chosen)) return name;
    }
    return std::nullopt;
}

}  // namespace kg::sheet
