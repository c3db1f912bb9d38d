/*
 * Parses XML into a tree and searches it by element name. The searches return pointers into the
 * tree, so the tree must outlive them. They accept a null node and answer with nothing, which lets
 * a caller pass one lookup's result straight to the next.
 */
#include "src-pptx-com-addin/tc/xml_tree.h"

namespace kg::tc {

Result<XmlNode, ReadFailure> parse_tc_xml(std::string_view bytes) {
    // Byte order marks before the declaration are skipped as Office writes
    // them now and then.
    while (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
    auto root = formats::opc::parse_xml(bytes);
    if (!root) return ReadFailure{root.error().message};
    return std::move(*root);
}

const XmlNode* find_descendant(const XmlNode* node, std::string_view name) {
    if (node == nullptr || !node->is_element()) return nullptr;
    // The reader bounds the depth, so a plain stack of iterators is enough.
    std::vector<const XmlNode*> stack{node};
    while (!stack.empty()) {
        const XmlNode* n = stack.back();
        stack.pop_back();
        if (n->name == name) return n;
        // Children are pushed last to first, so the first child is popped first. Pushed forwards,
        // the search would return a later sibling's match before an earlier one.
        for (auto it = n->children.rbegin(); it != n->children.rend(); ++it)
            if (it->is_element()) stack.push_back(&*it);
    }
    return nullptr;
}

const XmlNode* child_named(const XmlNode* node, std::string_view name) {
    if (node == nullptr) return nullptr;
    return node->child(name);
}

std::optional<std::string_view> attribute_value(const XmlNode* node, std::string_view name) {
    if (node == nullptr) return std::nullopt;
    return node->attribute(name);
}

std::vector<const XmlNode*> descendants_named(const XmlNode* node, std::string_view name) {
    std::vector<const XmlNode*> out;
    if (node == nullptr || !node->is_element()) return out;
    std::vector<const XmlNode*> stack{node};
    while (!stack.empty()) {
        const XmlNode* n = stack.back();
        stack.pop_back();
        // A match does not end the descent, so elements of the same name nested inside it are
        // found too.
        if (n->name == name) out.push_back(n);
        for (auto it = n->children.rbegin(); it != n->children.rend(); ++it)
            if (it->is_element()) stack.push_back(&*it);
    }
    return out;
}

std::string own_text(const XmlNode* node) {
    std::string out;
    if (node == nullptr) return out;
    // Text split by child elements is joined without a separator.
    for (const XmlNode& c : node->children)
        if (!c.is_element()) out += c.text;
    return out;
}

}  // namespace kg::tc
