/*
 * Fills id-keyed maps from a drawing's elements, one pass per map, and reads grid line keys from
 * JSON items. The maps belong to the caller and are added to, not cleared, so entries of an
 * earlier drawing stay unless the caller empties them first.
 */
#include "src-pptx-com-addin/ui-model/overlay/elements/lookup_maps.h"

namespace kg::addin::overlay {

void element_texts_by_id(std::unordered_map<std::string, std::string>& map,
                         const std::vector<chart::DrawElement>& elements) {
    for (const chart::DrawElement& e : elements)
        if (e.visible != 0 && e.kind == chart::ElementKind::Annotation && e.key) map[e.id] = *e.key;
}

void element_outlines_by_id(std::unordered_map<std::string, ElementOutline>& map,
                            const std::vector<chart::DrawElement>& elements, double dx, double dy) {
    for (const chart::DrawElement& e : elements) {
        const auto code = static_cast<int>(e.kind);
        if (e.visible == 0 && code != 15) continue;
        if (!e.id.starts_with("axisLine-") && (code == 0 || code == 1 || code == 4 || code == 11)) continue;
        // An element without an outline leaves an earlier entry of its id in place.
        if (auto outline = element_outline(e, dx, dy)) map[e.id] = std::move(*outline);
    }
}

std::optional<std::string> grid_line_key(const Json& item) {
    if (!item.is_object()) return std::nullopt;
    const auto it = item.find("key");
    if (it == item.end() || !it->is_string()) return std::nullopt;
    // Held by reference so that only a key passing the case-sensitive prefix test is copied.
    const std::string& key = it->get_ref<const std::string&>();
    if (!key.starts_with("gridLine-")) return std::nullopt;
    return key;
}

}  // namespace kg::addin::overlay
