// Shared steps of the format module's tests: the style a cell shows, a
// protected sheet, the style table's size.
#pragma once

#include "components/engine/tests/command_test_support.h"

namespace kg::sheet::fmttest {

inline const Workbook& book(const Engine& engine) { return *engine.active_document()->workbook; }

inline const Style& style_at(const Engine& engine, const char* a1, std::uint32_t sheet = 0) {
    const CellRef at = parse_range_ref(a1)->start;
    const Workbook& wb = book(engine);
    return wb.styles.get(effective_style_id(wb.sheet(sheet), at.row, at.col));
}

inline void select(Engine& engine, const char* ranges, const char* active) {
    auto parsed = cmdtest::run(engine, "selection.set", std::string(R"({"range":")") + ranges + R"(","active":")" + active + "\"}");
    ASSERT_TRUE(parsed.ok()) << cmdtest::error_text(parsed);
}

inline void protect_sheet(Engine& engine, bool allow_formatting) {
    auto wb = std::make_shared<Workbook>(*engine.active_document()->workbook);
    SheetProtection p;
    p.format_cells = allow_formatting;
    wb->sheet_mut(0)->protection = p;
    engine.active_document()->workbook = wb;
}

}  // namespace kg::sheet::fmttest
