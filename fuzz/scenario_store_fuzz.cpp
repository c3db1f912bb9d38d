// The scenario store of a workbook from anyone: the text of the hidden name
// "_zr_scenarios" read as quoted chunks and parsed as a scenario list. A list
// that reads is written back and must read back the same.
#include <string_view>

#include "components/engine/cmd/whatif/scenario_store.h"
#include "components/model/workbook/workbook.h"
#include "fuzz/fuzz_target.h"

KG_FUZZ_TARGET(scenario_store) {
    kg::sheet::Workbook workbook = kg::sheet::new_workbook();
    kg::sheet::DefinedName store;
    store.name = "_zr_scenarios";
    store.formula = std::string(reinterpret_cast<const char*>(data), size);
    store.hidden = true;
    workbook.names.push_back(store);
    const auto list = kg::sheet::read_scenario_store(workbook);
    if (list.empty()) return 0;
    kg::sheet::write_scenario_store(workbook, list);
    KG_FUZZ_EXPECT(workbook.names.size() == 1);
    const auto again = kg::sheet::read_scenario_store(workbook);
    KG_FUZZ_EXPECT(again.size() == list.size());
    for (std::size_t i = 0; i < again.size() && i < list.size(); ++i) {
        KG_FUZZ_EXPECT(again[i].name == list[i].name && again[i].sheet == list[i].sheet &&
                       again[i].changing == list[i].changing && again[i].values == list[i].values &&
                       again[i].comment == list[i].comment);
    }
    return 0;
}
