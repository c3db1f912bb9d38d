// Points on and just outside a control's whole-pixel box, for the floating
// surfaces (the module toolbar, the kit panel) that must answer a press on
// them alike: the first and last pixel column and row are the control's,
// the pixel one outside on each side is not.
#pragma once

#include <vector>

#include "platform/window/windows.h"

namespace kg::addin::testing {

struct EdgeProbe {
    const char* what;
    platform::window::Point at;
    bool hits;
};

inline std::vector<EdgeProbe> edge_probes(const platform::window::Rect& r) {
    const std::int32_t cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
    return {{"first column", {r.left, cy}, true},   {"last column", {r.right - 1, cy}, true},
            {"first row", {cx, r.top}, true},       {"last row", {cx, r.bottom - 1}, true},
            {"top-left pixel", {r.left, r.top}, true}, {"bottom-right pixel", {r.right - 1, r.bottom - 1}, true},
            {"one left", {r.left - 1, cy}, false},  {"one right", {r.right, cy}, false},
            {"one above", {cx, r.top - 1}, false},  {"one below", {cx, r.bottom}, false}};
}

}  // namespace kg::addin::testing
