// The paper sizes a sheet's page setup names: one table that the file
// readers and writers (by code and by size) and the pagination (by name)
// all read, so the page a sheet is laid out on is the page its saved file
// asks for.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace kg::sheet {

struct PaperSize {
    std::string_view name;   // as `PrintSettings::paper` holds it
    std::string_view alias;  // a second name the page setup accepts ("" for none)
    std::uint32_t code;      // the spreadsheet files' paperSize number
    // Points (1/72 inch) as the paper stands in Portrait; Ledger stands
    // wider than tall already.
    float width, height;
};

// Every known paper, in the order size look-ups try them: where two share
// a size (Tabloid and Ledger) the first is the one a page of that size gets.
std::span<const PaperSize> paper_sizes();

// The paper `name` names: its name or alias, with letter case, outer white
// space and inner spaces, hyphens and underscores not mattering ("a4",
// "US-Letter", "11 x 17"); none for an unknown or empty name.
const PaperSize* paper_size_named(std::string_view name);

// The paper with `code`; none for an unknown code.
const PaperSize* paper_size_by_code(std::uint32_t code);

}  // namespace kg::sheet
