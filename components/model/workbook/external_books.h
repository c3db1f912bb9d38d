// The last values of other workbooks that formulas link to ("[1]Data!A1"),
// as the file saved them: read from the cache, never fetched from the linked
// file, so a link keeps its values where that file is not at hand.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "components/core/value.h"

namespace kg::sheet {

struct ExternalSheetCache {
    std::string name;
    // False for a sheet the link only names: the file kept none of its
    // values, so no cell of it is known (not even as empty).
    bool cached = false;
    std::map<std::pair<std::uint32_t, std::uint32_t>, Value> cells;  // (row, column) -> last value
};

struct ExternalBook {
    // The linked file as the link names it ("source.xlsx", a path or an
    // address); empty for a link that names no file (DDE, OLE).
    std::string target;
    std::vector<ExternalSheetCache> sheets;
};

// Books by the number formulas give them: "[1]" is the first.
using SharedExternalBooks = std::shared_ptr<const std::vector<ExternalBook>>;

// "[1]Data" as the book's number (from 1) and the sheet name; none for a
// sheet of this workbook.
struct ExternalSheetName {
    std::size_t book = 0;
    std::string_view sheet;
};
std::optional<ExternalSheetName> split_external_sheet_name(std::string_view name);

// The sheet that a "[N]Sheet" name names (sheet names compared ASCII
// case-insensitively); null when the book or sheet is not known. A sheet
// found may still hold no values (`cached` false).
const ExternalSheetCache* find_external_sheet(const SharedExternalBooks& books, const ExternalSheetName& name);

}  // namespace kg::sheet
