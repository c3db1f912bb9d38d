// Writers of the rich worksheet elements: one conditional format as a
// cfRule (with the formulas the model leaves implicit), the x14 extension
// for data bars without gradient and the icon sets only it names, auto-filters (sheet and table), and the
// password attributes of protection elements.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "components/engine/io/xlsx/worksheet_part.h"

namespace kg::sheet::io {

// Ranges as an sqref text: "A1:B2 D4", one space between, each as
// range_cells_text writes it.
std::string range_list_text(const std::vector<RangeRef>& ranges);
// A range always as cells: "B7" for one cell, else "A1:D1048576" also
// where it spans whole columns or rows. Every reference of a package but
// the filter's is written so (the dimension, merges, tables, array
// formulas, pivot sources and locations, sqref lists): readers such as
// Calc lose the whole-line forms A:D and 3:5 there (a merge or validation
// over them is dropped, a table moved to A1).
std::string range_cells_text(const RangeRef& range);

// `rank`: the 1-based position of the format among the sheet's formats
// ordered by priority; it is written as the priority.
std::string write_cf_rule(const CondFormat& format, std::uint32_t rank, WorksheetWriteState& state);
// The worksheet's Excel 2010 conditional-format extension: data bars with
// settings beyond the plain form, and the icon sets only the extension
// names (written there alone); empty when none. `ranks` holds the rank of
// each of `formats`.
std::string write_cond_format_extension(const std::vector<CondFormat>& formats, const std::vector<std::uint32_t>& ranks);
bool needs_data_bar_extension(const CondFormat& format);
// The icon sets the plain form has no name for ("3Stars", "3Triangles",
// "5Boxes", "NoIcons"): a file names them only in the extension.
bool is_x14_only_icon_set(std::string_view set);
// A format written in the extension alone, with no plain cfRule.
bool written_in_extension_only(const CondFormat& format);

// An autoFilter element over `range` with `columns`' criteria. With
// `hidden_buttons` every column of the range is listed with its button
// hidden (a table whose filter buttons are off keeps its filter that way).
std::string write_auto_filter(const RangeRef& range, const std::vector<FilterColumn>& columns,
                              WorksheetWriteState& state, bool hidden_buttons = false);

// " password="CE4B"" or " algorithmName=... hashValue=... saltValue=...
// spinCount=..."; a prefix makes "workbookPassword" and so on.
std::string write_protection_hash_attrs(const PasswordHash& hash, std::string_view prefix = {});

}  // namespace kg::sheet::io
