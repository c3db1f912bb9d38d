/*
 * Answers which elements, ids or selections belong to a series, an axis, a group or a selected id
 * by filtering the element list with a predicate. The id lookups share one filter template, while
 * the others run their own loop because they return pointers or selections. Matching rules for
 * ids, axis keys and groups come from the plan selection steps, so a change there alters several
 * lookups at once. No match gives an empty list.
 */
#include "src-pptx-com-addin/ui-model/overlay/elements/selection_lookups.h"

#include <algorithm>
#include <span>

#include "src-pptx-com-addin/ui-model/overlay/elements/plan_selection_steps.h"

namespace kg::addin::overlay {

namespace {

template <typename Keep>
std::vector<std::string> ids_where(const std::vector<OverlayElement>& elements, Keep keep) {
    std::vector<std::string> out;
    for (const OverlayElement& e : elements)
        if (keep(e)) out.push_back(e.id);
    return out;
}

}  // namespace

std::vector<std::string> series_element_ids(const std::vector<OverlayElement>& elements, std::uint32_t n) {
    // Comparing an empty optional with n is false even for n = 0, so segments without a series
    // never match.
    return ids_where(elements, [&](const OverlayElement& e) { return e.kind == 1 && e.series_index == n; });
}

std::vector<std::string> total_element_ids(const std::vector<OverlayElement>& elements) {
    return ids_where(elements,
                     [](const OverlayElement& e) { return e.kind == 1 && !e.series_index && ends_with_total(e.id); });
}

std::vector<std::string> selected_element_ids(const std::vector<OverlayElement>& elements,
                                              std::string_view selected_id) {
    return ids_where(elements, [&](const OverlayElement& e) { return selection_id_matches(selected_id, e.id); });
}

std::vector<std::string> axis_element_ids(const std::vector<OverlayElement>& elements, std::string_view axis_key) {
    return ids_where(elements, [&](const OverlayElement& e) {
        const std::optional<std::string> key = axis_key_of_id(e.id);
        // The key is tested before it is read, since ids without an axis key yield an empty
        // optional.
        return key && *key == axis_key;
    });
}

// Only one level is opened: a list nested inside a list is not an Element entry, so it is skipped
// along with series entries.
std::vector<std::string> selection_element_texts(const ElementSelection& selection) {
    std::vector<std::string> out;
    const auto take = [&](const ElementSelection& s) {
        if (s.form == ElementSelection::Form::Element) out.push_back(s.text);
    };
    if (selection.form == ElementSelection::Form::List)
        for (const ElementSelection& entry : selection.entries) take(entry);
    else
        take(selection);
    return out;
}

std::vector<ElementSelection> series_point_selections(const std::vector<OverlayElement>& elements, std::uint32_t n) {
    std::vector<ElementSelection> out;
    for (const OverlayElement& e : elements)
        if (e.kind == 15 && e.series_index == n) out.push_back(ElementSelection::element(e.id));
    return out;
}

std::vector<const OverlayElement*> elements_in_selection_group(const std::vector<OverlayElement>& elements,
                                                               std::string_view group, bool totals) {
    std::vector<const OverlayElement*> out;
    for (const OverlayElement& e : elements)
        if (family_matches_with_totals(group, totals, e)) out.push_back(&e);
    return out;
}

// Unlike elements_in_selection_group it passes no totals flag, so family_matches alone decides.
std::vector<const OverlayElement*> elements_of_selection_group(const std::vector<OverlayElement>& elements,
                                                               std::string_view group) {
    std::vector<const OverlayElement*> out;
    for (const OverlayElement& e : elements)
        if (family_matches(group, e)) out.push_back(&e);
    return out;
}

// The pointer list is taken by value and stays alive for the whole call, which the span over it
// relies on.
std::vector<ElementSelection> selections_between(std::vector<const OverlayElement*> elements,
                                                 const OverlayElement& first, const OverlayElement& second) {
    std::vector<ElementSelection> out;
    // The walk goes on after each element found with the rest of the list.
    std::span<const OverlayElement* const> rest(elements);
    while (const OverlayElement* x = element_between(rest, first, second)) {
        out.push_back(ElementSelection::element(x->id));
        // The found element is located by pointer identity and the walk resumes one past it;
        // without the + 1 the same element would be found forever. With A, B, C, D and matches B
        // and D, the first pass leaves C, D and the second leaves nothing.
        rest = rest.subspan(std::size_t(std::find(rest.begin(), rest.end(), x) - rest.begin()) + 1);
    }
    return out;
}

}  // namespace kg::addin::overlay
