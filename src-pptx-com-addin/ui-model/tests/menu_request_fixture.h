// Shared by the menu and toolbar builder tests: what a builder is handed,
// held together so that its MenuContext can point into it.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "base/json.h"
#include "src-pptx-com-addin/ui-model/menu/context_menus.h"

namespace kg::addin::menu::test_support {

// A hit element of these classes and attributes.
inline HitElement hit_with(std::vector<std::string> classes, AttributeMap attributes = {}) {
    HitElement hit;
    hit.classes = std::move(classes);
    hit.attributes = std::move(attributes);
    return hit;
}

struct Request {
    Json document;
    HitElement hit;
    std::vector<Json> targets;
    ChartMenuState state;
    MenuContext context() const { return MenuContext{document, hit, targets, state}; }
};

}  // namespace kg::addin::menu::test_support
