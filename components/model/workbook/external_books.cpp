/*
 * Splits a "[N]Sheet" name into its number and sheet, and looks that pair up among the cached
 * books.
 */
#include "components/model/workbook/external_books.h"

#include <charconv>

#include "base/unicode_text.h"

namespace kg::sheet {

std::optional<ExternalSheetName> split_external_sheet_name(std::string_view name) {
    if (name.size() < 3 || name.front() != '[') return std::nullopt;
    const std::size_t close = name.find(']');
    if (close == std::string_view::npos || close < 2) return std::nullopt;
    std::size_t book = 0;
    const auto r = std::from_chars(name.data() + 1, name.data() + close, book);
    // The number must fill the brackets: "[12x]Data" stops at the x and is rejected, as is
    // "[0]Data".
    if (r.ec != std::errc() || r.ptr != name.data() + close || book == 0) return std::nullopt;
    return ExternalSheetName{book, name.substr(close + 1)};
}

const ExternalSheetCache* find_external_sheet(const SharedExternalBooks& books, const ExternalSheetName& name) {
    // Numbers start at 1, so zero is refused before the subtraction below could wrap.
    if (!books || name.book == 0 || name.book > books->size()) return nullptr;
    for (const ExternalSheetCache& sheet : (*books)[name.book - 1].sheets)
        if (kg::ascii_iequals(sheet.name, name.sheet)) return &sheet;
    return nullptr;
}

}  // namespace kg::sheet
