/*
 * Picks the chart, picture or shape list by its kind text and hands out each object's id with a
 * pointer to its anchor, valid until that list changes.
 */
#include "components/engine/cmd/extra/arrange/stacking.h"

namespace kg::sheet {

std::vector<std::pair<std::uint32_t, Anchor*>> drawing_objects_of_kind(Sheet& sheet, std::string_view kind) {
    std::vector<std::pair<std::uint32_t, Anchor*>> out;
    auto collect = [&](auto& list) {
        for (auto& object : list) out.emplace_back(object.id, &object.anchor);
    };
    if (kind == "chart") collect(sheet.charts);
    else if (kind == "image") collect(sheet.images);
    else collect(sheet.shapes);
    return out;
}

}  // namespace kg::sheet
