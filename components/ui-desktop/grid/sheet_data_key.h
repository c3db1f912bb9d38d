// The key of a sheet's data as the window's caches hold it: the document,
// the sheet and the sheet's data (an edit gives the sheet new data), so a
// cache keyed by it is worked out again only after an edit or on another
// sheet.
#pragma once

#include <cstdint>

namespace kg::sheet::ui {

struct SheetDataKey {
    std::uint64_t doc = 0;
    std::uint32_t sheet = 0;
    const void* sheet_data = nullptr;  // an edited sheet gets new data
    friend bool operator==(const SheetDataKey&, const SheetDataKey&) = default;
};

}  // namespace kg::sheet::ui
