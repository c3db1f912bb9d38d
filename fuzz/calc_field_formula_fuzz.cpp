// Calculated-field formulas of a PivotTable from anyone: each line of the
// input is the formula of one calculated field (A, B, C, D) over the source
// fields Sales, Unit Price and Qty. Every field compiles or gives a message,
// and evaluating it gives one plain value, whatever cycles the formulas make.
#include <algorithm>
#include <string_view>

#include "components/engine/cmd/pivot/pivot_calc_fields.h"
#include "fuzz/fuzz_target.h"

KG_FUZZ_TARGET(calc_field_formula) {
    using namespace kg::sheet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    PivotTable pivot = new_pivot_table();
    const char* names[] = {"A", "B", "C", "D"};
    std::size_t start = 0;
    for (const char* name : names) {
        if (start > text.size()) break;
        const std::size_t end = std::min(text.find('\n', start), text.size());
        pivot.calculated_fields.push_back(PivotCalcField{name, std::string(text.substr(start, end - start))});
        start = end + 1;
    }
    const std::vector<std::string> source = {"Sales", "Unit Price", "Qty"};
    const CalcFieldSet set = compile_calc_fields(pivot, source);
    KG_FUZZ_EXPECT(set.compiled.size() == pivot.calculated_fields.size());
    const Workbook workbook = new_workbook();
    for (std::size_t i = 0; i < set.compiled.size(); ++i) {
        if (const auto* field = std::get_if<CompiledCalcField>(&set.compiled[i])) {
            KG_FUZZ_EXPECT(field->fields.size() <= 8192);
        }
        (void)calc_field_is_cyclic(set, i);
        (void)calc_field_source_fields(set, i);
        const Value v = eval_calc_field(set, workbook, i, [](std::string_view name) {
            return name == "Sales" ? Value::number(12) : Value::text(std::string(name));
        });
        KG_FUZZ_EXPECT(!v.is_array() && !v.is_empty());
    }
    return 0;
}
