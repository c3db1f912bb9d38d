/*
 * Finds direct children of an XML element by full name or by the "p:nv" prefix, drops attributes,
 * and swaps a group of children for new ones while keeping the element order a schema asks for.
 * Nothing here searches deeper than one level. The lookups return pointers into the parent's own
 * list of children, or null when nothing matches, so a pointer obtained before replace_children
 * must not be used after it: that call moves the children to other storage.
 */
#include "formats/pptx/xml_edit.h"

#include <algorithm>

namespace kg::formats::pptx {

namespace {
bool named_one_of(const XmlNode& n, std::initializer_list<std::string_view> names) {
    return n.is_element() && std::find(names.begin(), names.end(), n.name) != names.end();
}
}  // namespace

XmlNode* child_of(XmlNode& parent, std::string_view name) {
    for (XmlNode& c : parent.children)
        if (c.is_element() && c.name == name) return &c;
    return nullptr;
}

const XmlNode* first_child(const XmlNode& parent, std::initializer_list<std::string_view> names) {
    for (const XmlNode& c : parent.children)
        if (named_one_of(c, names)) return &c;
    return nullptr;
}

XmlNode* non_visual(XmlNode& shape) {
    for (XmlNode& c : shape.children)
        if (c.is_element() && c.name.starts_with("p:nv")) return &c;
    return nullptr;
}
// The cast only lets both overloads share one search, which changes nothing in the shape.
const XmlNode* non_visual(const XmlNode& shape) { return non_visual(const_cast<XmlNode&>(shape)); }

void remove_attribute(XmlNode& node, std::string_view name) {
    std::erase_if(node.attributes, [&](const auto& a) { return a.first == name; });
}

void replace_children(XmlNode& parent, std::initializer_list<std::string_view> names, std::vector<XmlNode> replacement,
                      std::initializer_list<std::string_view> order) {
    auto& kids = parent.children;
    std::size_t at = kids.size();
    for (std::size_t i = 0; i < kids.size(); ++i)
        if (named_one_of(kids[i], names)) {
            at = i;
            break;
        }
    // An index below the list's size means an old child was found, so the order list isn't
    // consulted at all.
    if (at != kids.size()) {
        std::vector<XmlNode> kept;  // the first one removed is at `at`: nothing before it goes
        for (std::size_t i = 0; i < kids.size(); ++i)
            if (!named_one_of(kids[i], names)) kept.push_back(std::move(kids[i]));
        kids = std::move(kept);
    } else {
        // Where the group goes: before the first child placed after it in the order.
        const auto rank = [&](std::string_view n) -> std::ptrdiff_t {
            auto it = std::find(order.begin(), order.end(), n);
            return it == order.end() ? -1 : it - order.begin();
        };
        // The group ranks as its last name in the order. With order a, b, c and children a, c, a
        // new b has rank 1, so it goes at index 1, before c (rank 2). With no later child it goes
        // at the end.
        std::ptrdiff_t mine = -1;
        for (std::string_view n : names) mine = std::max(mine, rank(n));
        at = kids.size();
        for (std::size_t i = 0; i < kids.size(); ++i)
            if (kids[i].is_element() && rank(kids[i].name) > mine) {
                at = i;
                break;
            }
    }
    kids.insert(kids.begin() + std::ptrdiff_t(at), std::make_move_iterator(replacement.begin()),
                std::make_move_iterator(replacement.end()));
}

}  // namespace kg::formats::pptx
