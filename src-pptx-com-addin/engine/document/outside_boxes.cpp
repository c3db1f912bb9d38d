/*
 * Switches `outsideChart` from true to false in place for the legend and the size key, leaving
 * their other members alone; a second call on the same document therefore changes nothing and
 * returns false.
 */
#include "src-pptx-com-addin/engine/document/outside_boxes.h"

namespace kg::chart {

bool pull_outside_boxes_inside(Json& document) {
    if (!document.is_object()) return false;
    bool changed = false;
    for (const char* box : {"legend", "sizeKey"}) {
        const auto it = document.find(box);
        if (it == document.end() || !it->is_object()) continue;
        const auto flag = it->find("outsideChart");
        // The layout reads only the boolean true as outside.
        if (flag == it->end() || !flag->is_boolean() || !flag->get<bool>()) continue;
        *flag = false;
        changed = true;
    }
    return changed;
}

}  // namespace kg::chart
