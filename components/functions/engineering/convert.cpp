// CONVERT: a measurement from one unit to another of the same category,
// with decimal and binary prefixes and the temperature formulas.
#include <cmath>
#include <optional>
#include <string>

#include "base/unicode_text.h"
#include "components/functions/engineering/convert_units.h"
#include "components/functions/engineering/engineering_functions.h"
#include "components/functions/util/args.h"

namespace kg::sheet {

namespace {

// A unit as the user wrote it: a pointer into the unit_records() table, not owned, and the factor
// its prefix adds, 1 when there is none. For decimal prefixes on area or volume units the power is
// already applied.
struct FoundUnit {
    const UnitRecord* record;
    double multiplier;
};

const UnitRecord* find_unit_exact(std::string_view name) {
    for (const UnitRecord& record : unit_records())
        for (std::size_t i = 0; i < record.names.count; ++i)
            if (record.names.names[i] == name) return &record;
    return nullptr;
}

std::optional<FoundUnit> lookup_unit(const std::string& raw) {
    // Lets "m^2" and "m2" name the same unit, since the table is searched by exact name.
    const std::string text = replace_all(replace_all(raw, "^2", "2"), "^3", "3");
    // The whole name is tried before any prefix is cut off, so a unit whose name happens to begin
    // with a prefix's letters is still found as itself.
    if (const UnitRecord* exact = find_unit_exact(text)) return FoundUnit{exact, 1};
    const std::string_view view(text);
    for (const UnitPrefix& prefix : binary_prefixes()) {
        if (!view.starts_with(prefix.text)) continue;
        const UnitRecord* record = find_unit_exact(view.substr(prefix.text.size()));
        if (record != nullptr && record->prefixes == PrefixKind::DecimalAndBinary) return FoundUnit{record, prefix.factor};
    }
    for (const UnitPrefix& prefix : decimal_prefixes()) {
        // A prefix that fits the start but leaves no usable unit does not end the search, because
        // a later prefix may cut the same text elsewhere.
        if (!view.starts_with(prefix.text)) continue;
        const UnitRecord* record = find_unit_exact(view.substr(prefix.text.size()));
        if (record == nullptr) continue;
        // The prefix belongs to the length, not to the area or volume: a factor of 1000 on a unit
        // of power 2 counts as 1000000.
        if (record->prefixes == PrefixKind::Decimal)
            return FoundUnit{record, std::pow(prefix.factor, static_cast<double>(record->power))};
        if (record->prefixes == PrefixKind::DecimalAndBinary) return FoundUnit{record, prefix.factor};
    }
    return std::nullopt;
}

// Takes the canonical name of the record. A name not listed passes through unchanged, as Kelvin.
// For example 212 F gives 180 * 5 / 9 + 273.15 = 373.15.
double temperature_to_kelvin(std::string_view name, double x) {
    if (name == "C" || name == "cel") return x + 273.15;
    if (name == "F" || name == "fah") return ((x - 32) * 5) / 9 + 273.15;
    if (name == "Rank") return (x * 5) / 9;
    if (name == "Reau") return x * 1.25 + 273.15;
    return x;
}

// The inverse of temperature_to_kelvin; the two must list the same names, or a unit would be
// converted in one direction only.
double temperature_from_kelvin(std::string_view name, double k) {
    if (name == "C" || name == "cel") return k - 273.15;
    if (name == "F" || name == "fah") return ((k - 273.15) * 9) / 5 + 32;
    if (name == "Rank") return (k * 9) / 5;
    if (name == "Reau") return (k - 273.15) / 1.25;
    return k;
}

}  // namespace

Value fn_convert(FunctionArgs args, FunctionContext&) {
    const ValueOr<double> number = number_arg(args, 0);
    if (!number.ok()) return finish_result(number.error());
    const ValueOr<std::string> from_text = text_arg(args, 1);
    if (!from_text.ok()) return finish_result(from_text.error());
    const ValueOr<std::string> to_text = text_arg(args, 2);
    if (!to_text.ok()) return finish_result(to_text.error());
    const auto from = lookup_unit(from_text.value());
    const auto to = lookup_unit(to_text.value());
    // An unknown unit and a pair from different categories both end in #N/A. The tests for a
    // missing unit come first because the record is read after them.
    if (!from || !to || from->record->category != to->record->category) return finish_result(CellError::NA);
    const double x = number.value();
    // Goes through the base unit of the category: 2 of a unit with factor 1 and prefix 1000,
    // turned into a unit with factor 100, is 1000 * 2 / 100 = 20.
    if (from->record->category != UnitCategory::Temperature)
        return finish_result(Value::number((from->multiplier * (x * from->record->factor)) /
                                           (to->multiplier * to->record->factor)));
    const std::string_view from_name = from->record->names.names[0];
    const std::string_view to_name = to->record->names.names[0];
    // Returns the number untouched when nothing changes, as the trip through Kelvin could add
    // rounding errors.
    if (from_name == to_name && from->multiplier == to->multiplier) return finish_result(Value::number(x));
    // The prefix scales the number before the offset of the scale is added, and the target's
    // prefix is divided out after its offset is removed.
    const double kelvin = temperature_to_kelvin(from_name, x * from->multiplier);
    return finish_result(Value::number(temperature_from_kelvin(to_name, kelvin) / to->multiplier));
}

}  // namespace kg::sheet
