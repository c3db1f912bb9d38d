// sheet.next and sheet.previous: from the active sheet, one visible sheet in
// the step's direction, clamped at the ends (no wrap-around); no sheet change
// when none is reached. Switching sheets never marks the document modified.
#include <algorithm>
#include <cstdint>

#include "components/engine/cmd/sheet/sheet_commands.h"
#include "components/engine/lib/engine.h"

namespace kg::sheet {
namespace {

void step_active_sheet(Engine& engine, int step) {
    OpenWorkbook* doc = engine.active_document();
    if (doc == nullptr) return;
    const Workbook& wb = *doc->workbook;
    const std::int64_t last = static_cast<std::int64_t>(wb.sheet_count()) - 1;
    if (last < 0) return;
    std::int64_t at = wb.active_sheet;
    for (std::int64_t tries = 0; tries <= last; ++tries) {
        at = std::clamp<std::int64_t>(at + step, 0, last);
        if (wb.sheet(static_cast<std::size_t>(at)).visibility == SheetVisibility::Visible) {
            doc->set_active_sheet(static_cast<std::uint32_t>(at));
            return;
        }
    }
}

}  // namespace

CmdResult cmd_sheet_next(Engine& engine, kg::Json) {
    step_active_sheet(engine, +1);
    return kg::Json(nullptr);
}
CmdResult cmd_sheet_previous(Engine& engine, kg::Json) {
    step_active_sheet(engine, -1);
    return kg::Json(nullptr);
}

}  // namespace kg::sheet
