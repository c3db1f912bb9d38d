// Default names of new objects: the first free name of a fixed pattern.
// Every routine tries n = first, first + 1, ... builds the candidate from its
// template and returns the first one no object of its kind carries, names
// compared ASCII case-insensitively unless said otherwise:
//
//   routine                        candidate n                    n from, to
//   copied_sheet_name              source cut, " (n)"             2, unbounded
//   next_table_name                "Table" n                      1, unbounded
//   copied_table_name              source n (source "_" n)        2, unbounded
//   next_pivot_table_name          "PivotTable" n                 1, unbounded
//     (with the workbook model, workbook.h: a file's read names PivotTables too)
//   next_calc_field_name           "Field" n                      1, unbounded
//   next_edit_range_title          "Range" n                      1, unbounded
//   scenario_summary_sheet_name    "Scenario Summary" [" " n]     1, unbounded
//   first_free_report_name         kind " Report " n              1, 10000
//
// The unbounded ones stop at the first free name: a workbook holds finitely
// many objects, so one always exists.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "components/model/workbook/workbook.h"

namespace kg::sheet {

// The core of the family: candidates `make(n)` for n from `counter` to
// `last`, inclusive; the counter is left at the number of the name returned
// (so the caller can continue the series), past `last` when none was free.
std::optional<std::string> first_free_numbered_name(std::uint64_t& counter, std::uint64_t last,
                                                    const std::function<std::string(std::uint64_t)>& make,
                                                    const std::function<bool(std::string_view)>& taken);

// The name of a copy of sheet `source`: the source's first 31 - k
// characters (k the length of " (n)"), trailing white space removed, then
// " (n)"; never longer than 31 characters. Budget gives Budget (2).
std::string copied_sheet_name(const Workbook& workbook, std::string_view source);
std::string next_table_name(const Workbook& workbook);
// The name of a copy of the table `source`: the source name followed by n,
// free among the workbook's tables and defined names and not `taken_too`
// (names chosen for other copies of one edit). Where that would not be a
// table name (Tax2 reads as a cell, or past 255 characters), the source
// name is cut to fit and "_" goes before n: Tax_2.
std::string copied_table_name(const Workbook& workbook, std::string_view source,
                              const std::function<bool(std::string_view)>& taken_too);
std::string next_calc_field_name(const PivotTable& pivot);
std::string next_edit_range_title(const Sheet& sheet);
// "Scenario Summary", then "Scenario Summary 2", ...
std::string scenario_summary_sheet_name(const Workbook& workbook);

// The candidate `kind` " Report " n ("Answer" or "Limits") when it is free:
// no sheet has it (ASCII case-insensitive) and it is not, byte for byte, a
// name `chosen` already for another report of the same run.
std::optional<std::string> report_sheet_name(const Workbook& workbook, std::string_view kind, std::uint32_t n,
                                             std::span<const std::string> chosen);
// The first free report name for n from 1 to 10,000; none when all are taken.
std::optional<std::string> first_free_report_name(const Workbook& workbook, std::string_view kind,
                                                  std::span<const std::string> chosen);

}  // namespace kg::sheet
