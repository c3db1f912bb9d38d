/*
 * Answers id, kind and index questions by running one test over each element in a single pass. Two
 * templates do most of the walking: one copies out boxes and tests the id alone, the other
 * collects pointers and may test the whole element. Results of the pointer kind can be fed to the
 * series functions, which narrow them further or read their series.
 */
#include "src-pptx-com-addin/ui-model/overlay/elements/element_queries.h"

#include <algorithm>
#include <cmath>

namespace kg::addin::overlay {

namespace {

// The boxes are copies, so they stay valid after the element list changes.
template <typename Keep>
std::vector<chart::Rect> boxes_where(const std::vector<OverlayElement>& elements, Keep keep) {
    std::vector<chart::Rect> out;
    for (const OverlayElement& e : elements)
        if (keep(std::string_view(e.id))) out.push_back({e.x, e.y, e.width, e.height});
    return out;
}

// The pointers go stale when the list is destroyed or reallocates, so the list must not grow while
// they are in use.
template <typename Keep>
ElementRefs refs_where(const std::vector<OverlayElement>& elements, Keep keep) {
    ElementRefs out;
    for (const OverlayElement& e : elements)
        if (keep(e)) out.push_back(&e);
    return out;
}

// The length test makes head and tail meet exactly: "a-x-top" has the right start and end for "a"
// and "-top" but is refused for the extra "-x".
bool follows(std::string_view id, std::string_view head, std::string_view tail) {
    return id.size() == head.size() + tail.size() && id.starts_with(head) && id.ends_with(tail);
}

}  // namespace

std::vector<chart::Rect> boxes_with_ids(const std::vector<OverlayElement>& elements, const std::vector<std::string>& ids) {
    return boxes_where(elements, [&](std::string_view id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); });
}

std::vector<chart::Rect> boxes_with_prefix(const std::vector<OverlayElement>& elements, std::string_view prefix) {
    return boxes_where(elements, [&](std::string_view id) { return id.starts_with(prefix); });
}

std::vector<chart::Rect> mask_part_boxes(const std::vector<OverlayElement>& elements, std::string_view base) {
    // The dash ends the base, so "axisBreak-1" does not pick up "axisBreak-10-mask".
    const std::string dashed = std::string(base) + "-";
    return boxes_where(elements, [&](std::string_view id) {
        return follows(id, base, "-mask") || (id.starts_with(dashed) && id.ends_with("-mask"));
    });
}

std::vector<chart::Rect> annotation_boxes_containing(const std::vector<OverlayElement>& elements, std::string_view text) {
    return boxes_where(elements, [&](std::string_view id) {
        // The search is a plain substring test, so the text "1" also finds "annotation-12".
        return id.starts_with("annotation-") && id.find(text) != std::string_view::npos;
    });
}

std::vector<chart::Rect> annotation_part_boxes(const std::vector<OverlayElement>& elements,
                                               std::string_view annotation_id) {
    const std::string head = "annotation-" + std::string(annotation_id);
    return boxes_where(elements, [&](std::string_view id) {
        if (!id.starts_with(head)) return false;
        // Requiring the dash right after the id keeps annotation "4" apart from
        // "annotation-42-pill", whose rest is "2-pill".
        const std::string_view rest = id.substr(head.size());
        return rest.starts_with("-pill") || rest.starts_with("-text") || rest.starts_with("-label");
    });
}

std::vector<chart::Rect> size_key_boxes(const std::vector<OverlayElement>& elements) {
    return boxes_with_prefix(elements, "sizeKey");
}

std::vector<chart::Rect> legend_part_boxes(const std::vector<OverlayElement>& elements) {
    return boxes_where(elements,
                       [](std::string_view id) { return id.starts_with("legendIcon-") || id.starts_with("legendText-"); });
}

std::optional<chart::Rect> union_of_boxes(const std::vector<chart::Rect>& boxes) {
    if (boxes.empty()) return std::nullopt;
    // fmin and fmax return the other operand when one is NaN, so the first box replaces these
    // start values and a NaN coordinate in a later box is passed over. Boxes at 10,10 sized 20 by
    // 5 and at 0,12 sized 15 by 10 join to 0,10 sized 30 by 12.
    double x0 = NAN, y0 = NAN, x1 = NAN, y1 = NAN;
    for (const chart::Rect& b : boxes) {
        x0 = std::fmin(x0, b.x);
        y0 = std::fmin(y0, b.y);
        x1 = std::fmax(x1, b.x + b.width);
        y1 = std::fmax(y1, b.y + b.height);
    }
    return chart::Rect{x0, y0, x1 - x0, y1 - y0};
}

void leader_lines_with_id(const std::vector<OverlayElement>& elements, std::string_view id, std::vector<Polyline>& out) {
    // Passing the same id twice adds no line twice, since each element is tested once against
    // both.
    leader_lines_with_ids(elements, id, id, out);
}

void leader_lines_with_ids(const std::vector<OverlayElement>& elements, std::string_view a, std::string_view b,
                           std::vector<Polyline>& out) {
    for (const OverlayElement& e : elements)
        if ((e.id == a || e.id == b) && e.leader_line) out.push_back(*e.leader_line);
}

// The views point into the elements' own id texts and must not outlive them.
std::vector<std::string_view> ids_of_kind_3(const std::vector<OverlayElement>& elements) {
    std::vector<std::string_view> out;
    for (const OverlayElement& e : elements)
        if (e.kind == 3) out.push_back(e.id);
    return out;
}

ElementRefs segments_at_point(const std::vector<OverlayElement>& elements, std::uint32_t n) {
    return refs_where(elements, [&](const OverlayElement& e) {
        return e.series_index && e.column_index == n && e.id.starts_with("segment-");
    });
}

ElementRefs kind1_at_point(const std::vector<OverlayElement>& elements, std::uint32_t n) {
    return refs_where(elements, [&](const OverlayElement& e) { return e.kind == 1 && e.column_index == n; });
}

ElementRefs elements_of_series_list(const ElementRefs& elements,
                                    const std::vector<std::optional<std::uint32_t>>& series) {
    ElementRefs out;
    // The first test matters because the series list may hold empty entries, as series_of_ids can
    // produce; without it, elements without a series would match those.
    for (const OverlayElement* e : elements)
        if (e->series_index && std::find(series.begin(), series.end(), e->series_index) != series.end())
            out.push_back(e);
    return out;
}

// Gives one entry for each matching element, so a series may repeat and an element without one
// leaves an empty entry.
std::vector<std::optional<std::uint32_t>> series_of_ids(const ElementRefs& elements,
                                                        const std::vector<std::string>& ids) {
    std::vector<std::optional<std::uint32_t>> out;
    for (const OverlayElement* e : elements)
        if (std::find(ids.begin(), ids.end(), e->id) != ids.end()) out.push_back(e->series_index);
    return out;
}

ElementRefs elements_with_id(const std::vector<OverlayElement>& elements, std::string_view id) {
    return refs_where(elements, [&](const OverlayElement& e) { return e.id == id; });
}

// An element whose id is the bare base is not among the parts.
ElementRefs base_part_elements(const std::vector<OverlayElement>& elements, std::string_view base) {
    return refs_where(elements, [&](const OverlayElement& e) {
        return follows(e.id, base, "-mask") || follows(e.id, base, "-top") || follows(e.id, base, "-bottom");
    });
}

ElementRefs elements_mapped_to(const std::vector<OverlayElement>& elements,
                               const std::unordered_map<std::string, std::string>& table, std::string_view text) {
    if (table.empty()) return {};
    return refs_where(elements, [&](const OverlayElement& e) {
        // An element missing from the table never matches, even when its own id equals the text.
        const auto it = table.find(e.id);
        return it != table.end() && it->second == text;
    });
}

std::vector<kg::BoxF> kind1_screen_rects(const std::vector<OverlayElement>& elements, double sx, double sy, double ox,
                                         double oy) {
    std::vector<kg::BoxF> out;
    for (const OverlayElement& e : elements)
        if (e.kind == 1)
            out.push_back({static_cast<float>(e.x * sx + ox), static_cast<float>(e.y * sy + oy),
                           static_cast<float>((e.x + e.width) * sx + ox),
                           static_cast<float>((e.y + e.height) * sy + oy)});
    return out;
}

}  // namespace kg::addin::overlay
