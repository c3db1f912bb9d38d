// Workbook statistics (counts of the active sheet and of the whole
// workbook) and the accessibility check (pictures without alternative text,
// merged cells, default sheet names). Both only read.
#include <cstdint>
#include <string>

#include "components/engine/cmd/review/statistics_commands.h"
#include "components/engine/cmd/support/cells/cell_scans.h"
#include "components/engine/lib/engine.h"
#include "components/model/workbook/charts.h"
#include "components/model/workbook/drawings.h"
#include "components/model/workbook/sheet_access.h"

namespace kg::sheet {

CmdResult cmd_review_workbook_statistics(Engine& engine, kg::Json) {
    const OpenWorkbook* doc = engine.active_document();
    // An active-sheet index past the end is answered like a missing workbook, so the access to the
    // sheet below stays in range.
    if (doc == nullptr || doc->workbook->active_sheet >= doc->workbook->sheet_count()) return CmdError::no_workbook();
    const Workbook& wb = *doc->workbook;
    const Sheet& active = wb.sheet(wb.active_sheet);
    const std::uint64_t with_data = count_value_cells(active), formulas = count_formula_cells(active);
    // Empty when the sheet has no used range; `endOfSheet` is then null rather than a cell name.
    const auto used = sheet_used_range(active);
    std::uint64_t stored = 0, tables = 0, charts = 0;
    for (const SharedSheet& s : wb.sheets) {
        // The workbook total counts stored cell entries, while the sheet's figure comes from
        // count_value_cells, so the two can differ even in a workbook with one sheet. Hidden
        // sheets are included.
        stored += s->cells.size();
        tables += s->tables.size();
        charts += s->charts.size();
    }
    // `comments` takes in notes as well as threads, since both live in the same map.
    return kg::Json{{"sheet", {{"name", active.name},
                               {"endOfSheet", used ? kg::Json(cell_ref_to_a1(used->end)) : kg::Json(nullptr)},
                               {"cellsWithData", with_data},
                               {"tables", active.tables.size()},
                               {"formulas", formulas},
                               {"charts", active.charts.size()},
                               {"comments", active.comments.size()}}},
                    {"workbook", {{"sheets", wb.sheet_count()},
                                  {"cellsWithData", stored},
                                  {"tables", tables},
                                  {"charts", charts},
                                  {"names", wb.names.size()}}}};
}

// Issues come out in sheet order, hidden sheets included, and within a sheet as pictures, merges,
// then name. An empty array means nothing was found.
CmdResult cmd_review_check_accessibility(Engine& engine, kg::Json) {
    const OpenWorkbook* doc = engine.active_document();
    if (doc == nullptr) return CmdError::no_workbook();
    kg::Json issues = kg::Json::array();
    for (const SharedSheet& s : doc->workbook->sheets) {
        for (const Image& image : s->images) {
            if (!image.alt.empty()) continue;
            issues.push_back(kg::Json{{"sheet", s->name}, {"issue", "Missing alternative text"},
                                      {"object", "Picture " + std::to_string(image.id)}});
        }
        // Merges give one issue a sheet with their number, whereas pictures are listed one by one
        // so that each can be found by its id.
        if (!s->merges.empty()) issues.push_back(kg::Json{{"sheet", s->name}, {"issue", "Merged cells"}, {"count", s->merges.size()}});
        // A case-sensitive test of the beginning: "Sheet1" is listed, "sheet1" is not.
        if (s->name.starts_with("Sheet")) issues.push_back(kg::Json{{"sheet", s->name}, {"issue", "Default sheet name"}});
    }
    return issues;
}

}  // namespace kg::sheet
