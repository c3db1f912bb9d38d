// Editing element trees read from a file: children found, replaced or put in
// their schema place, attributes set or removed.
#pragma once

#include <initializer_list>
#include <optional>
#include <string_view>
#include <vector>

#include "formats/opc/xml.h"

namespace kg::formats::pptx {

using formats::opc::XmlNode;

XmlNode* child_of(XmlNode& parent, std::string_view name);
const XmlNode* first_child(const XmlNode& parent, std::initializer_list<std::string_view> names);
// The first child element whose name starts with "p:nv" (a shape's non-visual properties).
XmlNode* non_visual(XmlNode& shape);
const XmlNode* non_visual(const XmlNode& shape);

void remove_attribute(XmlNode& node, std::string_view name);

// Removes the children named `names` and puts `replacement` (in that order)
// in their place, or, when there were none, before the first child that
// comes after them in `order` (a child not in `order` is passed over).
void replace_children(XmlNode& parent, std::initializer_list<std::string_view> names, std::vector<XmlNode> replacement,
                      std::initializer_list<std::string_view> order);

}  // namespace kg::formats::pptx
