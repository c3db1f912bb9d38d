// The watch window: a list of cell texts kept in the `_zr_watch` store,
// written straight into the document (no undo entry, no recalculation; undo
// and redo carry the list along), answered with each cell's value.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "components/engine/cmd/extra/formulas_extra_commands.h"
#include "components/engine/cmd/support/edits/object_lists.h"
#include "components/engine/cmd/support/names/defined_name_lists.h"
#include "components/engine/cmd/support/names/hidden_stores.h"
#include "components/engine/cmd/support/records/command_records.h"
#include "components/engine/lib/args.h"
#include "components/engine/lib/edit_transaction.h"
#include "components/model/workbook/sheet_access.h"

namespace kg::sheet {
namespace {

std::vector<std::string> watched_texts(const Workbook& workbook) {
    std::vector<std::string> list;
    const kg::Json stored = read_hidden_json_store(workbook, kWatchStore);
    if (!stored.is_array()) return list;
    for (const kg::Json& item : stored) {
        if (item.is_string()) list.push_back(item.get<std::string>());
    }
    return list;
}

}  // namespace

CmdResult cmd_formulas_watch_window(Engine& engine, kg::Json args) {
    OpenWorkbook* doc = engine.active_document();
    if (doc == nullptr) return CmdError::no_workbook();
    const std::vector<std::string> before = watched_texts(*doc->workbook);
    std::vector<std::string> list = before;
    const auto add = arg_str(args, "add");
    const auto remove = arg_str(args, "remove");
    if (add && std::find(list.begin(), list.end(), *add) == list.end()) list.emplace_back(*add);
    if (remove) remove_string_from_list(list, *remove);
    if (list != before) {
        // The list is saved with the workbook, so the window counts as
        // changed afterwards. The last watch removed takes the store with
        // it: a watch added and removed leaves the book as it was.
        auto copy = std::make_shared<Workbook>(clone_workbook(*doc->workbook));
        if (list.empty()) remove_watch_store_name(copy->names);
        else write_hidden_json_store(*copy, kWatchStore, kg::Json(list));
        doc->workbook = std::move(copy);
    }
    return watch_entries_json(*doc->workbook, list);
}

}  // namespace kg::sheet
