// The data behind CONVERT: unit records with their categories, factors and
// accepted prefixes, and the decimal and binary prefixes.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>

namespace kg::sheet {

// Two units convert only within one category.
enum class UnitCategory : std::uint8_t {
    Mass, Distance, Time, Pressure, Force, Energy, Power, Magnetism, Temperature, Volume, Area, Information, Speed,
};

enum class PrefixKind : std::uint8_t {
    None,              // no prefix accepted
    Decimal,           // decimal prefixes, raised to the unit's power
    DecimalAndBinary,  // decimal and binary prefixes, never raised to a power
};

struct UnitNames {
    constexpr UnitNames(std::initializer_list<std::string_view> list) {
        for (std::string_view name : list) names[count++] = name;
    }
    std::string_view names[3] = {};
    std::size_t count = 0;
};

struct UnitRecord {
    PrefixKind prefixes;
    int power;          // exponent of a decimal prefix's factor (1 linear, 2 area, 3 volume)
    UnitNames names;    // the first is the canonical name; matched exactly
    double factor;      // one unit in the category's base unit; temperatures convert by formula
    UnitCategory category;
};

struct UnitPrefix {
    std::string_view text;
    double factor;
};

std::span<const UnitRecord> unit_records();
// In the order they are tried ("da" before the one-letter prefixes).
std::span<const UnitPrefix> decimal_prefixes();
std::span<const UnitPrefix> binary_prefixes();

}  // namespace kg::sheet
