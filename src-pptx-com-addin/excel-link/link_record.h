// A chart's link to a range of an Excel workbook, as it lives in the
// "origin" object of the chart document: the record, its JSON form, new link
// and workbook ids, the fingerprint and update-time texts, the short label
// and the path helpers that find the workbook again. Pure data handling.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.h"

namespace kg::addin::excel {

enum class LinkOrientation { Rows, Columns };

// "rows" or "columns".
std::string_view orientation_word(LinkOrientation orientation);

struct ExcelLink {
    std::string linkId;
    std::string definedName;
    std::string workbookId;
    std::string path;
    std::optional<std::string> relativePath;
    std::string sheet;
    std::string a1;
    LinkOrientation orientation = LinkOrientation::Rows;
    std::string fingerprint;
    bool autoUpdate = false;
    std::optional<std::string> lastUpdated;
    friend bool operator==(const ExcelLink&, const ExcelLink&) = default;
};

// None when the origin is not of type "excel" or has no text linkId; values
// of the wrong JSON type take their defaults.
std::optional<ExcelLink> read_excel_link(const Json& document);
bool origin_is_excel(const Json& document);
// The whole Excel origin of the link (version 1).
Json write_excel_link_origin(const ExcelLink& link);
ExcelLink new_excel_link(std::string link_id, std::string workbook_id, std::string path, std::string sheet,
                         std::string a1, LinkOrientation orientation);
// Puts the local origin back and drops the colours taken from the workbook.
void reset_origin_to_local(Json& document);

// Keyed SipHash-1-3 over the purpose, a process-wide counter, the time and
// the process id; the key is per thread and changes after every call.
std::uint64_t id_random_bits(std::uint64_t purpose);
// "kgx_" and 10 lowercase hex digits.
std::string new_link_id();
// A version-4 UUID text.
std::string new_workbook_id();

// "fnv64:" and the 64-bit FNV-1a hash of the bytes as 16 lowercase hex digits.
std::string fnv64_fingerprint(std::string_view bytes);
// A range's fingerprint as a refresh writes it now, with the ones earlier
// versions wrote for the same range (their colour matrix kept the lines the
// chart's data leaves out: an empty row or column, the trailing empty
// columns). A link stored with any of them is up to date with the range;
// `earlier` is empty when the range has no such line.
struct RangeFingerprint {
    std::string current;
    std::vector<std::string> earlier;
    // Whether a stored fingerprint is one of them (an empty one never is).
    bool matches(std::string_view stored) const;
};

// 2025-03-07T09:05:00Z; a time before 1970 gives 1970-01-01T00:00:00Z.
std::string update_time_text(std::chrono::system_clock::time_point time);

// "Sales.xlsx, Q1!B2:E9".
std::string excel_link_label(const ExcelLink& link);

// The text after the last "\" or "/".
std::string file_name_of_path(std::string_view path);
// The target relative to the base folder, read as Windows paths read; none
// for a relative base, an empty path or different first components.
std::optional<std::string> relative_path_between(std::string_view base, std::string_view target);
// The base with the relative segments applied; ".." stops at the root. The
// result keeps the base's separator ("/" when the base uses only "/").
std::string resolve_relative_path(std::string_view base, std::string_view relative);
// Equal after "/" becomes "\", ignoring ASCII letter case.
bool same_file_path(std::string_view a, std::string_view b);

}  // namespace kg::addin::excel
