// Answers about the shown sheet that walk its cells, kept between frames
// while the sheet's data stays the same: the used range the scroll bars
// reach past and each slicer's items. They are keyed as the page view's
// pagination is (document, sheet and the sheet's data: an edit gives the
// sheet new data), so an idle frame walks no cells and the first frame
// after an edit asks again.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "components/model/workbook/workbook.h"
#include "components/ui-desktop/grid/sheet_data_key.h"

namespace kg::sheet {
class OpenWorkbook;
}

namespace kg::sheet::ui {

using SlicerItemList = std::vector<std::pair<std::string, bool>>;  // (shown text, selected)

struct SheetAnswers {
    std::optional<SheetDataKey> key;
    std::optional<std::optional<RangeRef>> used_range;  // outer: worked out yet
    std::map<std::uint32_t, SlicerItemList> slicer_items;  // by slicer id
    std::uint32_t walks = 0;  // how often an answer was worked out (for tests)
};

// The key of a document's sheet (none past its sheets).
std::optional<SheetDataKey> sheet_data_key(const OpenWorkbook& doc, std::uint32_t sheet);

// The answers kept for `key`'s sheet: those of another sheet, or of the
// sheet before an edit, are forgotten first.
SheetAnswers& sheet_answers_for(SheetAnswers& answers, const SheetDataKey& key);

// The stored cells' used range, worked out once for the keyed sheet.
std::optional<RangeRef> cached_used_range(SheetAnswers& answers, const Sheet& sheet);
// A slicer's items (slicer_items), worked out once for the keyed sheet.
const SlicerItemList& cached_slicer_items(SheetAnswers& answers, const Workbook& workbook, std::uint32_t sheet,
                                          const Slicer& slicer);

}  // namespace kg::sheet::ui
