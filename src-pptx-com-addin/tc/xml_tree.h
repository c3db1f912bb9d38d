// Lookups on the XML trees of presentation parts and of think-cell's own
// description. Names are compared as exact byte strings, prefixes
// included; no namespace is resolved. Parsing is formats/opc's bounded
// reader: size, depth, element and attribute counts limited, document type
// declarations refused.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "formats/opc/xml.h"

namespace kg::tc {

using formats::opc::XmlNode;

// What went wrong, as a short English text; callers add their context.
struct ReadFailure {
    std::string text;
    friend bool operator==(const ReadFailure&, const ReadFailure&) = default;
};

// The root element of the text, or the reader's message.
Result<XmlNode, ReadFailure> parse_tc_xml(std::string_view bytes);

// The first element named `name` in pre-order, the node itself first.
const XmlNode* find_descendant(const XmlNode* node, std::string_view name);
// The first direct child element named `name`.
const XmlNode* child_named(const XmlNode* node, std::string_view name);
// The value of the first attribute named `name`.
std::optional<std::string_view> attribute_value(const XmlNode* node, std::string_view name);
// Every element named `name` in pre-order, the node itself included.
std::vector<const XmlNode*> descendants_named(const XmlNode* node, std::string_view name);
// The element's own character data (not its children's), concatenated.
std::string own_text(const XmlNode* node);

}  // namespace kg::tc
