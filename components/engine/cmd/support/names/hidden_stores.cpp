/*
 * Keeps JSON values as quoted string literals in hidden defined names and carries such records
 * across undo and redo. Writing doubles the quotes and reading halves them, so the two loops have
 * to change together. The carry functions compare the records first and swap the restored
 * workbook's pointer for an altered clone only when they differ.
 */
#include "components/engine/cmd/support/names/hidden_stores.h"

#include "components/engine/cmd/support/names/defined_name_lists.h"

#include <string>

#include "components/engine/lib/edit_transaction.h"

namespace kg::sheet {
namespace {

// Candidates are compared again byte for byte, so a record spelled in another case is not taken
// for the store. The result points into workbook.names and must not be held across a change to
// that list.
const DefinedName* first_named(const Workbook& workbook, std::string_view store) {
    for (const std::uint32_t at : workbook.names.positions(store)) {
        if (workbook.names[at].name == store) return &workbook.names[at];
    }
    return nullptr;
}

}  // namespace

kg::Json read_hidden_json_store(const Workbook& workbook, std::string_view store) {
    const DefinedName* record = first_named(workbook, store);
    if (record == nullptr) return kg::Json::object();
    std::string_view text = record->formula;
    // The length test matters: a lone quote would pass as both the first and the last character,
    // and size() - 2 would wrap round.
    if (text.size() < 2 || text.front() != '"' || text.back() != '"') return kg::Json::object();
    text = text.substr(1, text.size() - 2);
    std::string json;
    json.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        json += text[i];
        // Keeps the first quote of a pair and skips the second, so {""a"":1} reads as {"a":1}.
        if (text[i] == '"' && i + 1 < text.size() && text[i + 1] == '"') ++i;
    }
    auto parsed = kg::parse_json(json);
    return parsed.ok() ? std::move(*parsed) : kg::Json::object();
}

// The watch list is an array, so it needs read_hidden_json_store; through this function it would
// come back as an empty object.
kg::Json read_hidden_json_object(const Workbook& workbook, std::string_view store) {
    kg::Json value = read_hidden_json_store(workbook, store);
    return value.is_object() ? value : kg::Json::object();
}

void write_hidden_json_store(Workbook& workbook, std::string_view store, const kg::Json& value) {
    std::string formula = "\"";
    for (char c : kg::dump_compact(value)) {
        formula += c;
        if (c == '"') formula += '"';
    }
    formula += '"';
    // Clears duplicates too, leaving one record, which moves to the end of the list.
    remove_names_exact(workbook.names, store);
    workbook.names.push_back(DefinedName{std::string(store), std::nullopt, std::move(formula), "", true});
}

namespace {

// The restored workbook takes the current one's record of `store` (or loses
// its own when the current has none), copied first when it differs.
void carry_store(const Workbook& current, std::shared_ptr<const Workbook>& restored, std::string_view store,
                 std::size_t (*remove)(DefinedNames&)) {
    const DefinedName* kept = first_named(current, store);
    const DefinedName* theirs = first_named(*restored, store);
    if (kept == nullptr && theirs == nullptr) return;
    if (kept != nullptr && theirs != nullptr && *kept == *theirs) return;
    // Restored is shared and const, so other holders must keep seeing their own state; the change
    // is made on a clone.
    auto copy = std::make_shared<Workbook>(clone_workbook(*restored));
    remove(copy->names);
    // `kept` points into `current`, so removing names from the clone leaves it valid.
    if (kept != nullptr) copy->names.push_back(*kept);
    restored = std::move(copy);
}

}  // namespace

void carry_watch_store(const Workbook& current, std::shared_ptr<const Workbook>& restored) {
    carry_store(current, restored, kWatchStore, remove_watch_store_name);
}

void carry_custom_views_store(const Workbook& current, std::shared_ptr<const Workbook>& restored) {
    carry_store(current, restored, kCustomViewsStore,
                [](DefinedNames& names) { return remove_names_exact(names, kCustomViewsStore); });
}

}  // namespace kg::sheet
