// A sheet's page setup for printing.
// Plain values: copying one copies all its texts, lists and bytes. Field
// names and enumerator names are the spellings saved workbooks use;
// enumerators are listed in code order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "components/core/cell_ref.h"

namespace kg::sheet {

enum class PageOrientation : std::uint8_t { Portrait, Landscape };

struct PageMargins {  // inches
    float left = 0.7f, right = 0.7f, top = 0.75f, bottom = 0.75f, header = 0.3f, footer = 0.3f;
    friend bool operator==(const PageMargins&, const PageMargins&) = default;
};

// The manual page breaks a sheet holds each way, as the file formats bound
// them; readers and commands keep the first so many.
inline constexpr std::size_t kMaxPageBreaks = 1026;

struct PrintSettings {
    PageOrientation orientation = PageOrientation::Portrait;
    std::string paper = "Letter";
    PageMargins margins;
    std::optional<RangeRef> print_area;
    std::optional<std::pair<std::uint32_t, std::uint32_t>> title_rows;  // (first row, last row)
    std::optional<std::pair<std::uint32_t, std::uint32_t>> title_cols;
    std::uint16_t scale = 100;  // percent
    std::optional<std::pair<std::uint16_t, std::uint16_t>> fit_to;  // (pages wide, pages tall)
    // The number of the sheet's first printed page; none numbers it on from
    // the sheet printed before (1 for the first).
    std::optional<std::uint32_t> first_page_number;
    bool gridlines = false;
    bool headings = false;
    bool center_h = false;
    bool center_v = false;
    std::string header, footer;
    // Ascending, each once, at most kMaxPageBreaks each way.
    std::vector<std::uint32_t> row_breaks, col_breaks;
    bool different_first = false;
    bool different_odd_even = false;
    std::string first_header, first_footer;
    std::string even_header, even_footer;
    bool hf_scale_with_doc = true;
    bool hf_align_with_margins = true;
    friend bool operator==(const PrintSettings&, const PrintSettings&) = default;
};

PrintSettings default_print_settings();

// Which of a sheet's header and footer pairs a printed page shows: the
// first pair on the sheet's first page when the first page differs;
// otherwise, when odd and even pages differ, the even pair on a page whose
// printed number (the one its page field shows, counted from the sheet's
// first page number) is even; else the default pair.
enum class HeaderFooterVariant : std::uint8_t { Default, Even, First };
HeaderFooterVariant header_footer_variant(const PrintSettings& print, bool first_page_of_sheet,
                                          std::uint64_t printed_page_number);

// "odd" and "all" give 0 (the default pair), "even" 1, "first" 2 (exact,
// case-sensitive); anything else none.
std::optional<int> header_footer_kind(std::string_view text);
// 3, 4 or 5 from the leading digit of an icon set's name ("3Arrows"); 3 when
// there is none.
int icon_set_size(std::string_view icon_set_name);

}  // namespace kg::sheet
