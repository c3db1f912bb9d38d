#include "components/ui-desktop/grid/sheet_answers.h"

#include "components/engine/cmd/support/data/slicers.h"
#include "components/engine/lib/engine.h"

namespace kg::sheet::ui {

std::optional<SheetDataKey> sheet_data_key(const OpenWorkbook& doc, std::uint32_t sheet) {
    if (!doc.workbook || sheet >= doc.workbook->sheets.size()) return std::nullopt;
    return SheetDataKey{doc.doc_id, sheet, doc.workbook->sheets[sheet].get()};
}

SheetAnswers& sheet_answers_for(SheetAnswers& answers, const SheetDataKey& key) {
    if (answers.key != key) {
        answers.key = key;
        answers.used_range.reset();
        answers.slicer_items.clear();
    }
    return answers;
}

std::optional<RangeRef> cached_used_range(SheetAnswers& answers, const Sheet& sheet) {
    if (!answers.used_range) {
        answers.used_range = sheet.cells.used_range();
        ++answers.walks;
    }
    return *answers.used_range;
}

const SlicerItemList& cached_slicer_items(SheetAnswers& answers, const Workbook& workbook, std::uint32_t sheet,
                                          const Slicer& slicer) {
    auto found = answers.slicer_items.find(slicer.id);
    if (found == answers.slicer_items.end()) {
        found = answers.slicer_items.emplace(slicer.id, slicer_items(workbook, sheet, slicer)).first;
        ++answers.walks;
    }
    return found->second;
}

}  // namespace kg::sheet::ui
