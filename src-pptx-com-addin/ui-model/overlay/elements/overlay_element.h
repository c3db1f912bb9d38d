// What the slide overlay knows of a selected chart: one OverlayElement per
// selectable element of its drawing, in drawing order, and the user's
// ElementSelection on them (series, totals, an element id, an axis, or a
// list of these), with the operations that resolve and compare selections.
// Coordinates are drawing units; callers convert screen points first.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "src-pptx-com-addin/engine/drawing/chart_drawing.h"
#include "src-pptx-com-addin/plan/label_cap.h"
#include "src-pptx-com-addin/ui-model/overlay/view/element_shapes.h"

namespace kg::addin::overlay {

inline constexpr std::uint8_t kNoRoundedSide = 255;

struct OverlayElement {
    std::string id;
    std::optional<Polyline> hit_line;  // thin elements; NaN points separate runs
    double hit_line_tolerance = 2;
    std::optional<Polyline> hit_polygon;  // area fills, pie slices (3 points or more)
    std::optional<Polyline> leader_line;  // pie leaders and lead lines (2 points or more)
    std::optional<std::uint32_t> series_index;
    std::optional<std::uint32_t> column_index;
    std::uint8_t rounded_side = kNoRoundedSide;  // 0 top, 1 bottom, 2 left, 3 right
    double rounded_side_radius = 0;
    double x = 0, y = 0, width = 0, height = 0;  // moved by the drawing's offset
    std::uint8_t kind = 0;                       // the drawing element's kind code
};

// Where a walk over a drawing's elements stands: the next element, the end
// and the offset the records are moved by.
struct OverlayItemCursor {
    const chart::DrawElement* at = nullptr;
    const chart::DrawElement* end = nullptr;
    double dx = 0, dy = 0;
};

// The record of the next element the overlay takes (the skipped ones passed
// over), the cursor left behind it; none at the end, the cursor left there.
std::optional<OverlayElement> next_overlay_item(OverlayItemCursor& cursor);

// The element list of a drawing whose elements are offset by (dx, dy), in
// drawing order: each record `next_overlay_item` gives. A drawn element
// counts as selectable; of the unshown ones only point markers are kept.
std::vector<OverlayElement> overlay_elements_of_drawing(const chart::ChartDrawing& drawing, double dx, double dy);

struct ElementSelection {
    enum class Form : std::uint8_t { Series = 0, Totals = 1, Element = 2, Axis = 3, List = 4 };
    Form form = Form::Element;
    std::uint32_t series = 0;              // Series
    std::string text;                      // Element id, Axis key
    std::vector<ElementSelection> entries;  // List

    static ElementSelection of_series(std::uint32_t index);
    static ElementSelection totals();
    static ElementSelection element(std::string id);
    static ElementSelection axis(std::string key);
    static ElementSelection list(std::vector<ElementSelection> entries);
};

std::optional<std::string> shaded_region_id_of_element(std::string_view id);
// An unsigned 32-bit decimal: an optional "+" and digits only.
std::optional<std::uint32_t> parse_u32_text(std::string_view text);
// n of a direct series label's id "directLabel-<n>" (n as parse_u32_text
// reads it); none for any other id.
std::optional<std::uint32_t> parse_direct_label_id(std::string_view id);
// Removes the elements the data-label cap hides (look suffixes ignored).
void remove_names_in_set(std::vector<OverlayElement>& elements, const std::unordered_set<std::string>& hidden);
// The data-label cap over the elements' ids in list order: over the text
// labels (kind code 3) only, or over every element; none when the engine's
// selection needs no cap. The outcome's hidden ids go to remove_names_in_set.
std::optional<plan::LabelCapOutcome> cap_overlay_text_labels(const std::vector<OverlayElement>& elements);
std::optional<plan::LabelCapOutcome> cap_overlay_labels(const std::vector<OverlayElement>& elements);

// The ids the selection names, in element order within each form; a list
// gives its entries' results one after another (duplicates kept).
std::vector<std::string> selected_overlay_elements(const ElementSelection& selection,
                                                   const std::vector<OverlayElement>& elements);
bool selection_id_matches(std::string_view selection_id, std::string_view element_id);
// "top" of "tickMark-top-3"; none for ids of no axis part.
std::optional<std::string> axis_key_of_id(std::string_view id);
// "2" of "axisBreak-2-gap"; none unless the text is digits only.
std::optional<std::string> axis_break_number_of_id(std::string_view id);
std::string selection_family_key(const ElementSelection& selection);
std::optional<std::uint32_t> selection_series_index(const ElementSelection& entry);
std::vector<std::uint32_t> selection_series_indices(const ElementSelection& selection);
std::optional<ElementSelection> selection_from_list(std::vector<ElementSelection> entries);
bool selection_equals(const ElementSelection& a, const ElementSelection& b);
bool family_matches(std::string_view key, const OverlayElement& element);
bool family_matches_with_totals(std::string_view key, bool want_totals, const OverlayElement& element);

// Whether an element id names a total label ("…-total").
bool ends_with_total(std::string_view id);

}  // namespace kg::addin::overlay
