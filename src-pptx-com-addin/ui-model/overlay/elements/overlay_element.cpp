/*
 * Turns a drawing's elements into overlay records and works out which of them a selection means.
 * next_overlay_item filters and converts one element at a time, and overlay_elements_of_drawing
 * repeats it until the cursor reaches the end. Selections are resolved by select_into, which hands
 * each form to its own lookup, and are compared by form, by id or by family key. Much of this
 * rests on the element ids: their prefixes and dash-separated parts carry the axis, the break
 * number, the family and the series, so a change to the id format has to be followed here.
 */
#include "src-pptx-com-addin/ui-model/overlay/elements/overlay_element.h"

#include <algorithm>
#include <charconv>
#include <iterator>

#include "src-pptx-com-addin/engine/shaded_regions/shaded_region.h"
#include "src-pptx-com-addin/plan/label_cap.h"
#include "src-pptx-com-addin/ui-model/overlay/elements/element_queries.h"
#include "src-pptx-com-addin/ui-model/overlay/elements/selection_lists.h"
#include "src-pptx-com-addin/ui-model/overlay/elements/selection_lookups.h"

namespace kg::addin::overlay {

using Form = ElementSelection::Form;

// Like the other factories, sets the form and the one field that form uses; the remaining fields
// keep their defaults.
ElementSelection ElementSelection::of_series(std::uint32_t index) {
    ElementSelection s;
    s.form = Form::Series;
    s.series = index;
    return s;
}
ElementSelection ElementSelection::totals() {
    ElementSelection s;
    s.form = Form::Totals;
    return s;
}
ElementSelection ElementSelection::element(std::string id) {
    ElementSelection s;
    s.form = Form::Element;
    s.text = std::move(id);
    return s;
}
ElementSelection ElementSelection::axis(std::string key) {
    ElementSelection s;
    s.form = Form::Axis;
    s.text = std::move(key);
    return s;
}
ElementSelection ElementSelection::list(std::vector<ElementSelection> entries) {
    ElementSelection s;
    s.form = Form::List;
    s.entries = std::move(entries);
    return s;
}

bool ends_with_total(std::string_view id) { return id.size() >= 6 && id.ends_with("-total"); }

namespace {

// Appends to out, so a list's entries follow one another in the order of the list, and nested
// lists are flattened depth first.
void select_into(const ElementSelection& sel, const std::vector<OverlayElement>& elements,
                 std::vector<std::string>& out) {
    const auto append = [&](std::vector<std::string> ids) {
        out.insert(out.end(), std::make_move_iterator(ids.begin()), std::make_move_iterator(ids.end()));
    };
    switch (sel.form) {
        case Form::Series: append(series_element_ids(elements, sel.series)); break;
        case Form::Totals: append(total_element_ids(elements)); break;
        case Form::Element: append(selected_element_ids(elements, sel.text)); break;
        case Form::Axis: append(axis_element_ids(elements, sel.text)); break;
        case Form::List:
            for (const ElementSelection& entry : sel.entries) select_into(entry, elements, out);
            break;
    }
}

// The ids of an element's own family: the family key of its Element form.
std::string element_family_key(std::string_view id) {
    // Wrapping the id as an Element selection lets both sides of a family comparison go through
    // the same rules.
    return selection_family_key(ElementSelection::element(std::string(id)));
}

}  // namespace

std::optional<OverlayElement> next_overlay_item(OverlayItemCursor& cursor) {
    for (; cursor.at != cursor.end; ++cursor.at) {
        const chart::DrawElement& e = *cursor.at;
        const auto code = static_cast<std::uint8_t>(e.kind);
        // No separate selectable flag in the drawing: a drawn element is
        // selectable, an unshown one is not.
        const bool selectable = e.visible != 0;
        // Of the shown elements, kinds 0 and 4 are passed over, and kind 11 too unless it is the
        // element with the id "legend".
        if (selectable && (code == 0 || code == 4 || (code == 11 && e.id != "legend"))) continue;
        if (!selectable && code != 15) continue;
        if (e.id.size() > 12 && e.id.starts_with("legendMarker-")) continue;
        const double dx = cursor.dx, dy = cursor.dy;
        // The return below skips the loop's own increment, so the cursor moves on here; otherwise
        // the next call would give the same element again. e still refers to the element in the
        // drawing.
        ++cursor.at;
        OverlayElement o;
        o.id = e.id;
        o.series_index = e.series;
        o.column_index = e.category;
        if (e.rounded_end) {
            o.rounded_side = chart::drawing_side_code(*e.rounded_end);
            o.rounded_side_radius = e.rounded_end_radius;
        }
        o.kind = code;
        o.x = e.x + dx;
        o.y = e.y + dy;
        o.width = e.width;
        o.height = e.height;
        // Without a hit line the field stays empty, and the hit test goes on to the polygon or the
        // box.
        if (auto hit = element_hit_line(e, dx, dy)) {
            o.hit_line = std::move(hit->points);
            o.hit_line_tolerance = hit->tolerance;
        }
        if (e.id.starts_with("area-") || e.id.starts_with("slice-") ||
            (code == 13 && e.path && e.fill)) {
            auto flat = flatten_element_path(e, dx, dy);
            // Fewer than 3 points enclose no area; the polygon is then left out and the hit test
            // uses the box.
            if (flat && flat->size() >= 3) o.hit_polygon = std::move(flat);
        }
        if (e.id.starts_with("pieLeader-") || e.id.starts_with("leadline-")) {
            auto flat = flatten_element_path(e, dx, dy);
            if (flat && flat->size() >= 2) o.leader_line = std::move(flat);
        }
        return o;
    }
    return std::nullopt;
}

std::vector<OverlayElement> overlay_elements_of_drawing(const chart::ChartDrawing& drawing, double dx, double dy) {
    std::vector<OverlayElement> out;
    OverlayItemCursor cursor{drawing.elements.data(), drawing.elements.data() + drawing.elements.size(), dx, dy};
    while (std::optional<OverlayElement> o = next_overlay_item(cursor)) {
        // Reserving waits for the first record, so a drawing that yields none allocates nothing.
        if (out.empty()) out.reserve(4);
        out.push_back(std::move(*o));
    }
    return out;
}

std::optional<std::uint32_t> parse_u32_text(std::string_view text) {
    // from_chars takes no leading plus, so one is removed here; a second one, as in "++5", still
    // fails.
    if (text.starts_with('+')) text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    std::uint32_t v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // Both checks are needed: the error code catches "abc" and the overflowing "4294967296", the
    // end position catches trailing text as in "12a".
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return v;
}

std::optional<std::uint32_t> parse_direct_label_id(std::string_view id) {
    constexpr std::string_view kPrefix = "directLabel-";
    if (!id.starts_with(kPrefix)) return std::nullopt;
    return parse_u32_text(id.substr(kPrefix.size()));
}

void remove_names_in_set(std::vector<OverlayElement>& elements, const std::unordered_set<std::string>& hidden) {
    if (elements.empty() || hidden.empty()) return;
    std::erase_if(elements, [&](const OverlayElement& e) { return plan::id_hidden_by_cap(hidden, e.id); });
}

std::optional<plan::LabelCapOutcome> cap_overlay_text_labels(const std::vector<OverlayElement>& elements) {
    return plan::label_cap_of_ids(ids_of_kind_3(elements));
}

std::optional<plan::LabelCapOutcome> cap_overlay_labels(const std::vector<OverlayElement>& elements) {
    // The views point into the elements' ids, so the elements must stay unchanged until the cap
    // has been worked out.
    std::vector<std::string_view> ids;
    ids.reserve(elements.size());
    for (const OverlayElement& e : elements) ids.push_back(e.id);
    return plan::label_cap_of_ids(ids);
}

std::optional<std::string> shaded_region_id_of_element(std::string_view id) {
    return chart::shaded_regions::parse_shaded_region_element_id(id);
}

std::vector<std::string> selected_overlay_elements(const ElementSelection& selection,
                                                   const std::vector<OverlayElement>& elements) {
    std::vector<std::string> out;
    select_into(selection, elements, out);
    return out;
}

// The key is the text between the prefix and the next dash, or all of the rest when there is no
// dash: "axisLine-left" gives "left". A bare prefix gives an empty key, not none.
std::optional<std::string> axis_key_of_id(std::string_view id) {
    std::string_view rest;
    if (id.size() >= 9 && (id.starts_with("axisLine-") || id.starts_with("tickMark-"))) rest = id.substr(9);
    else if (id.size() >= 10 && id.starts_with("axisLabel-")) rest = id.substr(10);
    else return std::nullopt;
    return std::string(rest.substr(0, rest.find('-')));
}

std::optional<std::string> axis_break_number_of_id(std::string_view id) {
    if (id.size() < 10 || !id.starts_with("axisBreak-")) return std::nullopt;
    std::string_view rest = id.substr(10);
    rest = rest.substr(0, rest.find('-'));
    if (rest.empty() || !std::all_of(rest.begin(), rest.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    // The number stays text, so "axisBreak-02" and "axisBreak-2" count as different breaks.
    return std::string(rest);
}

// The first argument is the selection's id and may stand for a group, the second is one element's
// id; swapping them changes the result. "legend" matches the legend's texts and icons, but
// "legendText-1" matches only itself.
bool selection_id_matches(std::string_view d, std::string_view e) {
    if (d == "legend-markers") return e.size() >= 11 && e.starts_with("legendIcon-");
    if (d == "legend-labels") return e.size() >= 11 && e.starts_with("legendText-");
    if (d == "legend") return e == "legend" || e.starts_with("legendText-") || e.starts_with("legendIcon-");
    // An element that is no axis break gives none, which never equals a number, so "axisBreak-2"
    // matches "axisBreak-2-gap" and no other kind of id.
    if (const auto n = axis_break_number_of_id(d)) return axis_break_number_of_id(e) == n;
    if (const auto region = shaded_region_id_of_element(d)) return shaded_region_id_of_element(e) == region;
    return d == e;
}

std::string selection_family_key(const ElementSelection& s) {
    switch (s.form) {
        // The first entry speaks for the whole list; an empty list gives an empty key.
        case Form::List: return s.entries.empty() ? std::string() : selection_family_key(s.entries.front());
        case Form::Series:
        case Form::Totals: return "series";
        case Form::Axis: return "axis";
        case Form::Element: break;
    }
    const std::string& id = s.text;
    if (id.starts_with("segment-")) return "series";
    const std::size_t first = id.find('-');
    if (first == std::string::npos) return "element:" + id;
    const std::string p1 = id.substr(0, first);
    const std::size_t second_end = id.find('-', first + 1);
    const std::string p2 = id.substr(first + 1, second_end == std::string::npos ? std::string::npos : second_end - first - 1);
    // These two families are kept apart by their second part: "gridLine-left-3" gives
    // "element:gridLine-left", while "dataLabel-2-1" gives just "element:dataLabel".
    if (p1 == "gridLine" || p1 == "axisLabel") return "element:" + p1 + "-" + p2;
    // The lower-case spelling is mapped to the same key as "gridLine", so both belong to one
    // family.
    if (p1 == "gridline") return "element:gridLine-" + p2;
    return "element:" + p1;
}

std::optional<std::uint32_t> selection_series_index(const ElementSelection& s) {
    if (s.form == Form::Series) return s.series;
    if (s.form == Form::Element && s.text.size() >= 8 && s.text.starts_with("segment-"))
        return parse_u32_text(std::string_view(s.text).substr(s.text.rfind('-') + 1));
    return std::nullopt;
}

std::vector<std::uint32_t> selection_series_indices(const ElementSelection& s) {
    // A single selection is wrapped as a list of one, so both cases take the same path.
    std::vector<std::uint32_t> out = selection_indices(s.form == Form::List ? s.entries : std::vector<ElementSelection>{s});
    // std::unique drops only neighbouring duplicates, so the sort has to come first.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

std::optional<ElementSelection> selection_from_list(std::vector<ElementSelection> entries) {
    if (entries.empty()) return std::nullopt;
    // A single entry is returned bare, because selection_equals treats a list of one and its entry
    // as different forms.
    if (entries.size() == 1) return std::move(entries.front());
    return ElementSelection::list(std::move(entries));
}

// Compares only the field the form uses. Lists must agree entry by entry, so the same entries in
// another order are not equal.
bool selection_equals(const ElementSelection& a, const ElementSelection& b) {
    if (a.form != b.form) return false;
    switch (a.form) {
        case Form::Series: return a.series == b.series;
        case Form::Totals: return true;
        case Form::Element:
        case Form::Axis: return a.text == b.text;
        case Form::List:
            if (a.entries.size() != b.entries.size()) return false;
            for (std::size_t i = 0; i < a.entries.size(); ++i)
                if (!selection_equals(a.entries[i], b.entries[i])) return false;
            return true;
    }
    return false;
}

// An element's own key is "series" or begins with "element:", so the key "axis" and the empty key
// match no element.
bool family_matches(std::string_view key, const OverlayElement& element) {
    return element_family_key(element.id) == key;
}

// Splits a family into totals and the rest: with key "series", "segment-3-total" matches only when
// want_totals is true.
bool family_matches_with_totals(std::string_view key, bool want_totals, const OverlayElement& element) {
    return element_family_key(element.id) == key && ends_with_total(element.id) == want_totals;
}

}  // namespace kg::addin::overlay
