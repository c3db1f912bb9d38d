// The spelling module's commands, in menu order.
#include "components/engine/cmd/spelling/spelling_catalog.h"

#include "components/engine/lib/catalog_rows.h"

namespace kg::sheet {
namespace {

constexpr CatalogRow kSpellingCatalogRows[] = {
    {"review.spelling", "Spelling", "F7", "Review|Proofing", "cell` (A1 text of its cell), `word` (the word as written, apostrophes at its ends trimmed) and `suggestions", Enabled::OpenWorkbook, false, false},
    {"review.addToDictionary", "Add to Dictionary", nullptr, "", "{word}", Enabled::OpenWorkbook, true, false},
    {"review.changeSpelling", "Change", nullptr, "", "{cell, word, to, all?: bool}", Enabled::OpenWorkbook, true, true},
    {"review.thesaurus", "Thesaurus", nullptr, "Review|Proofing", "{word} → related words (words sharing the stem in the dictionary)", Enabled::OpenWorkbook, false, false},
};

}  // namespace

std::vector<CommandSpec> spelling_command_catalog() { return specs_from_rows(kSpellingCatalogRows); }

}  // namespace kg::sheet
