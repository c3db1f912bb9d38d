// The spelling module's commands, in menu order.
#include "components/engine/cmd/spelling/spelling_catalog.h"

#include "components/engine/cmd/spelling/spelling_commands.h"
#include "components/engine/lib/catalog_rows.h"

namespace kg::sheet {
namespace {

constexpr CatalogRow kSpellingCatalogRows[] = {
    {"review.spelling", "Spelling", "F7", "Review|Proofing", "{range?, sheet?} → misspelled words with cells and suggestions", Enabled::OpenWorkbook, false, false, cmd_review_spelling},
    {"review.addToDictionary", "Add to Dictionary", nullptr, "", "{word}", Enabled::OpenWorkbook, true, false, cmd_review_add_to_dictionary},
    {"review.changeSpelling", "Change", nullptr, "", "{cell, word, to, all?: bool}", Enabled::OpenWorkbook, true, true, cmd_review_change_spelling, InnerSteps::Folded},
    {"review.thesaurus", "Thesaurus", nullptr, "Review|Proofing", "{word} → related words (words sharing the stem in the dictionary)", Enabled::OpenWorkbook, false, false, cmd_review_thesaurus},
};

}  // namespace

std::vector<CommandSpec> spelling_command_catalog() { return specs_from_rows(kSpellingCatalogRows); }

}  // namespace kg::sheet
