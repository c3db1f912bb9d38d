// Questions asked of a chart's element list again and again: which elements
// have this id, prefix, kind or index, and where their boxes are. Each walks
// the list first to last and answers in list order; pointers borrow from the
// list and live no longer than it. Id tests compare bytes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/geometry.h"
#include "src-pptx-com-addin/engine/geometry/rect.h"
#include "src-pptx-com-addin/plan/render_plan.h"
#include "src-pptx-com-addin/ui-model/overlay/elements/overlay_element.h"

namespace kg::addin::overlay {

// ---- boxes (drawing units) --------------------------------------------------

std::vector<chart::Rect> boxes_with_ids(const std::vector<OverlayElement>& elements, const std::vector<std::string>& ids);
std::vector<chart::Rect> boxes_with_prefix(const std::vector<OverlayElement>& elements, std::string_view prefix);
// `base` + "-mask", or `base` + "-" … "-mask".
std::vector<chart::Rect> mask_part_boxes(const std::vector<OverlayElement>& elements, std::string_view base);
// "annotation-…" ids holding `text` anywhere (an empty text is in every id).
std::vector<chart::Rect> annotation_boxes_containing(const std::vector<OverlayElement>& elements, std::string_view text);
// "annotation-" + id + "-pill", "-text" or "-label", anything after.
std::vector<chart::Rect> annotation_part_boxes(const std::vector<OverlayElement>& elements,
                                               std::string_view annotation_id);
std::vector<chart::Rect> size_key_boxes(const std::vector<OverlayElement>& elements);
// "legendIcon-…" and "legendText-…".
std::vector<chart::Rect> legend_part_boxes(const std::vector<OverlayElement>& elements);
// The smallest box around all; none for an empty list.
std::optional<chart::Rect> union_of_boxes(const std::vector<chart::Rect>& boxes);

// ---- leader lines (appended to the caller's list) ----------------------------

void leader_lines_with_id(const std::vector<OverlayElement>& elements, std::string_view id, std::vector<Polyline>& out);
void leader_lines_with_ids(const std::vector<OverlayElement>& elements, std::string_view a, std::string_view b,
                           std::vector<Polyline>& out);

// ---- elements ---------------------------------------------------------------

using ElementRefs = std::vector<const OverlayElement*>;

// The ids of the data labels (kind 3).
std::vector<std::string_view> ids_of_kind_3(const std::vector<OverlayElement>& elements);
// "segment-…" elements with a series index at category (column) n.
ElementRefs segments_at_point(const std::vector<OverlayElement>& elements, std::uint32_t n);
// Bar segments (kind 1) at category (column) n.
ElementRefs kind1_at_point(const std::vector<OverlayElement>& elements, std::uint32_t n);
ElementRefs elements_of_series_list(const ElementRefs& elements,
                                    const std::vector<std::optional<std::uint32_t>>& series);
std::vector<std::optional<std::uint32_t>> series_of_ids(const ElementRefs& elements,
                                                        const std::vector<std::string>& ids);
ElementRefs elements_with_id(const std::vector<OverlayElement>& elements, std::string_view id);
// `base` + "-mask", "-top" or "-bottom".
ElementRefs base_part_elements(const std::vector<OverlayElement>& elements, std::string_view base);
ElementRefs elements_mapped_to(const std::vector<OverlayElement>& elements,
                               const std::unordered_map<std::string, std::string>& table, std::string_view text);

// A bar segment's box in window pixels (scale sx, sy; offset ox, oy).
std::vector<kg::BoxF> kind1_screen_rects(const std::vector<OverlayElement>& elements, double sx, double sy, double ox,
                                         double oy);

}  // namespace kg::addin::overlay
