/*
 * Matches the text after "annotation-" against the keys stored in the document's three arrow
 * collections and keeps the longest that fits.
 */
#include "src-pptx-com-addin/engine/document/annotation_parts.h"

#include "src-pptx-com-addin/engine/document/arrow_kinds.h"

namespace kg::chart {

bool is_arrow_annotation_part(const Json& document, std::string_view element_id, std::string* key) {
    constexpr std::string_view kPrefix = "annotation-";
    if (element_id.size() <= kPrefix.size() || !element_id.starts_with(kPrefix)) return false;
    const std::string_view rest = element_id.substr(kPrefix.size());
    if (!document.is_object()) return false;
    const auto annotations = document.find("annotations");
    if (annotations == document.end() || !annotations->is_object()) return false;
    const std::string* found = nullptr;
    for (const ArrowKind kind : {ArrowKind::Difference, ArrowKind::Cagr, ArrowKind::Level}) {
        const auto members = annotations->find(std::string(arrow_kind_collection(kind)));
        if (members == annotations->end() || !members->is_object()) continue;
        for (const auto& [name, value] : members->items()) {
            if (!value.is_object()) continue;
            // The size test comes first so that rest[name.size()] stays in range, and the dash
            // test keeps key "a" from claiming "ab-line". For "a-b-line", "a" and "a-b" both match
            // and "a-b" wins.
            if (rest.size() > name.size() && rest.starts_with(name) && rest[name.size()] == '-' &&
                (!found || name.size() > found->size()))
                found = &name;
        }
    }
    // When nothing matches, the caller's key is left as it was.
    if (found && key) *key = *found;
    return found != nullptr;
}

}  // namespace kg::chart
