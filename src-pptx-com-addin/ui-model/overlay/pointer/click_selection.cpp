/*
 * Turns a click on a chart element into a selection, and grows, shrinks or widens a selection
 * already there. A clicked id first becomes a selection of its own; the toggle, extend and
 * legend-add functions combine such a selection with the current one only if both have the same
 * family key, otherwise the clicked one replaces it. Single selections and lists are treated
 * alike: they are flattened to entries, edited, and rebuilt through `selection_from_list`. No
 * state is kept here; ids are looked up in the element list passed in.
 */
#include "src-pptx-com-addin/ui-model/overlay/pointer/click_selection.h"

#include <algorithm>
#include <cmath>

#include "src-pptx-com-addin/ui-model/menu/series_labels.h"
#include "src-pptx-com-addin/ui-model/overlay/targets/gap_anchors.h"
#include "src-pptx-com-addin/ui-model/overlay/elements/element_queries.h"
#include "src-pptx-com-addin/ui-model/overlay/elements/plan_selection_steps.h"
#include "src-pptx-com-addin/ui-model/overlay/elements/selection_lists.h"
#include "src-pptx-com-addin/ui-model/overlay/elements/selection_lookups.h"

namespace kg::addin::overlay {

namespace {

using Form = ElementSelection::Form;

// Gives one shape to work on: a list yields its entries, anything else a list of one. The result
// is a copy, so editing it leaves the selection passed in alone.
std::vector<ElementSelection> entries_of(const ElementSelection& s) {
    if (s.form == Form::List) return s.entries;
    return {s};
}

bool holds_entry(const std::vector<ElementSelection>& entries, Form form, std::string_view text) {
    return std::any_of(entries.begin(), entries.end(),
                       [&](const ElementSelection& e) { return e.form == form && e.text == text; });
}

bool holds_element_with_prefix(const std::vector<ElementSelection>& entries, std::string_view prefix) {
    return std::any_of(entries.begin(), entries.end(),
                       [&](const ElementSelection& e) { return e.form == Form::Element && e.text.starts_with(prefix); });
}

// Selections of different families are not merged; the callers let the clicked one replace the
// current one.
bool one_family(const ElementSelection& a, const ElementSelection& b) {
    return selection_family_key(a) == selection_family_key(b);
}

bool id_ends_with_total(std::string_view id) { return id.size() >= 6 && id.ends_with("-total"); }

// The ids of elements the list borrows from the chart's list.
std::vector<std::string_view> ids_of(const std::vector<const OverlayElement*>& elements) {
    // The views point into the elements' own `id` strings, so the elements must outlive the
    // result. The callers below turn the views into selections at once.
    std::vector<std::string_view> out;
    out.reserve(elements.size());
    for (const OverlayElement* e : elements) out.emplace_back(e->id);
    return out;
}

// The entries a legend icon's series pick puts before the icon itself.
std::vector<ElementSelection> series_pick(std::string_view icon_id, const std::vector<OverlayElement>& elements) {
    // 11 is the length of `legendIcon-`, which the caller has checked. `legendIcon-3` gives 3; an
    // icon without a readable number, such as `legendIcon-total`, picks the totals.
    const std::optional<std::uint32_t> f = parse_u32_text(icon_id.substr(11));
    if (!f) return {ElementSelection::totals()};
    if (elements.empty()) return {ElementSelection::of_series(*f)};
    // The order decides the pick: an element of kind 1 with this series index gives the whole
    // series; failing that, the line or slice with the number in its id, `line-3` before
    // `slice-3`; then the series' point markers. When none is found, the series itself is the
    // fallback.
    for (const OverlayElement& e : elements)
        if (e.kind == 1 && e.series_index == *f) return {ElementSelection::of_series(*f)};
    for (const char* prefix : {"line-", "slice-"}) {
        const std::string id = prefix + std::to_string(*f);
        for (const OverlayElement& e : elements)
            if (e.id == id) return {ElementSelection::element(id)};
    }
    if (std::vector<ElementSelection> markers = series_point_selections(elements, *f); !markers.empty()) return markers;
    return {ElementSelection::of_series(*f)};
}

}  // namespace

ElementSelection selection_target_of_id(std::string_view id) {
    // 20 is the length of the prefix, and the whole rest is kept: `dataLabelBackground-2-1` gives
    // `dataLabel-2-1`.
    if (id.size() >= 20 && id.starts_with("dataLabelBackground-"))
        return ElementSelection::element("dataLabel-" + std::string(id.substr(20)));
    if (const auto n = axis_break_number_of_id(id)) return ElementSelection::element("axisBreak-" + *n);
    if (const auto region = shaded_region_id_of_element(id)) return ElementSelection::element("shaded-region-" + *region);
    if (id.size() >= 9 && id.starts_with("areaLine-")) {
        // Only the part up to the next hyphen is kept: `areaLine-3-0` gives `area-3`. Without a
        // hyphen `find` returns npos and the whole rest is used.
        const std::string_view rest = id.substr(9);
        return ElementSelection::element("area-" + std::string(rest.substr(0, rest.find('-'))));
    }
    return ElementSelection::element(std::string(id));
}

ElementSelection selection_for_clicked_element(const OverlayElement& clicked, const ElementSelection* current,
                                               const std::vector<std::string>& whole_axis_keys,
                                               const std::vector<OverlayElement>& elements) {
    const std::string& c = clicked.id;
    // A null `current` counts as an empty list, that is, nothing selected.
    const std::vector<ElementSelection> s = current ? entries_of(*current) : std::vector<ElementSelection>{};
    const bool icon = c.size() >= 11 && c.starts_with("legendIcon-");
    const bool text = c.size() >= 11 && c.starts_with("legendText-");
    if (icon || text) {
        const std::string group = icon ? "legend-markers" : "legend-labels";
        const std::string other = icon ? "legend-labels" : "legend-markers";
        // Must come before the group tests: once the markers or a single icon are selected, a
        // further icon click picks the series. The clicked icon goes last, so `legendIcon-2` can
        // give series 2 followed by the icon, and `add_legend_series_selection` knows the pick by
        // that icon entry.
        if (icon && (holds_entry(s, Form::Element, "legend-markers") || holds_element_with_prefix(s, "legendIcon-"))) {
            std::vector<ElementSelection> entries = series_pick(c, elements);
            entries.push_back(ElementSelection::element(c));
            return ElementSelection::list(std::move(entries));
        }
        // From here the present selection decides: nothing gives the whole legend, the other group
        // switches to the clicked part's group, and the part's own group gives the part. Only
        // texts get as far as that last case, because icons with `legend-markers` selected have
        // returned above.
        if (s.empty()) return ElementSelection::element("legend");
        if (holds_entry(s, Form::Element, other)) return ElementSelection::element(group);
        if (holds_entry(s, Form::Element, group)) return ElementSelection::element(c);
        if (holds_element_with_prefix(s, "legendText-") || holds_element_with_prefix(s, "legendIcon-"))
            return ElementSelection::element(c);
        if (holds_entry(s, Form::Element, "legend")) return ElementSelection::element(group);
        return ElementSelection::element("legend");
    }
    // The whole axis is taken only if its key is in `whole_axis_keys`. Elements of kind 5 and
    // parts of other axes fall through to the plain id mapping.
    if (const auto key = axis_key_of_id(c); key && clicked.kind != 5 &&
        std::find(whole_axis_keys.begin(), whole_axis_keys.end(), *key) != whole_axis_keys.end())
        return ElementSelection::axis(*key);
    return selection_target_of_id(c);
}

SelectionChange toggle_in_selection(const ElementSelection* current, const ElementSelection& clicked) {
    if (!current || !one_family(*current, clicked)) return {clicked, true};
    std::vector<ElementSelection> entries = entries_of(*current);
    // At most one entry is removed. With entries A and B, clicking B leaves A, while clicking C
    // gives A, B, C, the new entry last.
    const auto same = std::find_if(entries.begin(), entries.end(),
                                   [&](const ElementSelection& e) { return selection_equals(e, clicked); });
    if (same != entries.end()) entries.erase(same);
    else entries.push_back(clicked);
    return {selection_from_list(std::move(entries)), false};
}

namespace {

// Returns a pointer into `elements`, or null if the id is not there; among repeated ids the first
// wins.
const OverlayElement* first_with_id(const std::vector<OverlayElement>& elements, std::string_view id) {
    for (const OverlayElement& e : elements)
        if (e.id == id) return &e;
    return nullptr;
}

}  // namespace

SelectionChange extend_selection(const ElementSelection* current, const ElementSelection& clicked,
                                 const std::vector<OverlayElement>& elements, bool horizontal) {
    if (!current || !one_family(*current, clicked)) return {clicked, true};
    // The element range needs both ends to be single elements found in `elements`. A current list,
    // a series entry or an id not in the chart leaves its pointer null, and the series range at
    // the end is tried instead.
    const OverlayElement* p = current->form == Form::Element ? first_with_id(elements, current->text) : nullptr;
    const OverlayElement* e = clicked.form == Form::Element ? first_with_id(elements, clicked.text) : nullptr;
    if (p && e) {
        std::vector<ElementSelection> entries;
        if (parse_direct_label_id(p->id) && parse_direct_label_id(e->id)) {
            // Along the chart's orientation: the labels beside upright
            // columns are stacked in y, those of horizontal bars in x.
            if (const auto run = menu::direct_label_range(elements, horizontal, p->id, e->id))
                entries = element_selections_of_id_refs(ids_of(*run));
            // With no run, `entries` stays empty. Where no selection can be built the clicked one
            // is returned, but the flag stays false because the families did match.
            std::optional<ElementSelection> out = selection_from_list(std::move(entries));
            return {out ? std::move(out) : std::optional<ElementSelection>(clicked), false};
        }
        // The clicked end alone sets the family and whether totals are wanted. The current end
        // need not be among the candidates, which is why both are looked up again below.
        const std::string family = selection_family_key(clicked);
        const bool total = id_ends_with_total(clicked.text);
        const std::vector<const OverlayElement*> candidates = elements_in_selection_group(elements, family, total);
        const auto is_mark = [](std::string_view id) {
            return id.starts_with("segment-") || id.starts_with("dataLabel-") || id.starts_with("totalLabel-");
        };
        if (is_mark(p->id) && is_mark(e->id)) {
            // The block of the grid of stacks and columns between the two.
            std::vector<OverlayElement> grid;
            // The candidates are copied because `grid_range` works on a vector of elements. `p`
            // and `e` point into `elements`, not into this copy, so the ends are found again by
            // id. `grid` must live until the range's ids have become selections.
            for (const OverlayElement* x : candidates) grid.push_back(*x);
            const auto a = std::find_if(grid.begin(), grid.end(), [&](const OverlayElement& x) { return x.id == p->id; });
            const auto b = std::find_if(grid.begin(), grid.end(), [&](const OverlayElement& x) { return x.id == e->id; });
            if (a != grid.end() && b != grid.end())
                if (const auto range = grid_range(grid, *a, *b, horizontal)) {
                    entries = element_selections_of_id_refs(ids_of(*range));
                    std::optional<ElementSelection> out = selection_from_list(std::move(entries));
                    return {out ? std::move(out) : std::optional<ElementSelection>(clicked), false};
                }
        }
        // Reached when an end is not a bar or bar label, is missing from the candidates, or the
        // grid yields no range.
        std::optional<ElementSelection> out = selection_from_list(selections_between(candidates, *p, *e));
        return {out ? std::move(out) : std::optional<ElementSelection>(clicked), false};
    }
    // Only the first index of each side counts, and their order does not matter: series 4 selected
    // and series 1 clicked give the bounds 1 and 4. If either side names no series, the clicked
    // selection is returned.
    const std::vector<std::uint32_t> a = selection_series_indices(*current);
    const std::vector<std::uint32_t> b = selection_series_indices(clicked);
    if (a.empty() || b.empty()) return {clicked, false};
    return {selection_from_list(series_selections_of_range(std::min(a.front(), b.front()), std::max(a.front(), b.front()))),
            false};
}

std::optional<ElementSelection> add_legend_series_selection(const ElementSelection* current,
                                                            const ElementSelection& clicked, bool additive) {
    if (clicked.form != Form::List) return std::nullopt;
    // A pick is recognised by its shape alone, a list with a `legendIcon-` entry, as
    // `selection_for_clicked_element` builds it.
    const bool pick = std::any_of(clicked.entries.begin(), clicked.entries.end(), [](const ElementSelection& e) {
        return e.form == Form::Element && e.text.size() > 10 && e.text.starts_with("legendIcon-");
    });
    if (!pick) return std::nullopt;
    if (!additive || !current || !one_family(*current, clicked)) return clicked;
    std::vector<ElementSelection> entries = entries_of(*current);
    // Entries already held are skipped, so adding the same pick twice does not grow the list.
    // Series 1 and its icon, plus a pick of series 2 and its icon, make four entries, the earlier
    // ones first.
    for (const ElementSelection& k : clicked.entries)
        if (std::none_of(entries.begin(), entries.end(), [&](const ElementSelection& e) { return selection_equals(e, k); }))
            entries.push_back(k);
    return selection_from_list(std::move(entries));
}

ElementSelection expand_selection(const ElementSelection& selection, const std::vector<OverlayElement>& elements) {
    const std::string family = selection_family_key(selection);
    const std::vector<ElementSelection> entries = entries_of(selection);
    if (family == "series") {
        std::vector<ElementSelection> s1 = series_selections_of_indices(selection_series_indices(selection));
        // The numbered series do not include the totals, so these are added separately when a
        // totals entry or a single total bar is selected.
        const bool totals = std::any_of(entries.begin(), entries.end(), [](const ElementSelection& e) {
            return e.form == Form::Totals ||
                   (e.form == Form::Element && e.text.starts_with("segment-") && id_ends_with_total(e.text));
        });
        if (totals) s1.push_back(ElementSelection::totals());
        if (!s1.empty()) {
            const ElementSelection widened = *selection_from_list(s1);
            // Whether to stop at the widened selection is judged by the elements covered, not by
            // the form; sorting makes the order irrelevant. One bar of series 2 widens to the
            // whole series; expanding again covers the same ids and goes on to all series.
            std::vector<std::string> now = selected_overlay_elements(selection, elements);
            std::vector<std::string> then = selected_overlay_elements(widened, elements);
            std::sort(now.begin(), now.end());
            std::sort(then.begin(), then.end());
            if (now != then) return widened;
        }
        // `unique` drops only neighbouring repeats, so the sort has to come first: 2, 0, 2 becomes
        // 0, 2.
        std::vector<std::uint32_t> all = series_indices_of_bar_elements(elements);
        std::sort(all.begin(), all.end());
        all.erase(std::unique(all.begin(), all.end()), all.end());
        std::vector<ElementSelection> every = series_selections_of_indices(all);
        if (!total_element_ids(elements).empty()) every.push_back(ElementSelection::totals());
        if (std::optional<ElementSelection> out = selection_from_list(std::move(every))) return *out;
        return selection;
    }
    if (family.starts_with("element:")) {
        const std::vector<const OverlayElement*> f = elements_of_selection_group(elements, family);
        const std::vector<std::string> t = selected_overlay_elements(selection, elements);
        auto in_t = [&](const OverlayElement* e) { return std::find(t.begin(), t.end(), e->id) != t.end(); };
        // The family's elements of the series the selected ones belong to.
        const std::vector<const OverlayElement*> h = elements_of_series_list(f, series_of_ids(f, t));
        // The elements of the selected series are taken if that adds at least one, else the whole
        // family. With labels for two series in three columns, one label grows to the three of its
        // series, then to all six. An empty `h` goes straight to the family.
        const bool h_grows = !h.empty() && std::any_of(h.begin(), h.end(), [&](const OverlayElement* e) { return !in_t(e); });
        if (std::optional<ElementSelection> s = selection_from_list(element_selections_of_id_refs(ids_of(h_grows ? h : f))))
            return *s;
        return selection;
    }
    return selection;
}

}  // namespace kg::addin::overlay
