// Names of Office Open XML presentations: namespaces, content types and
// relationship types, and small helpers to build element trees.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include "formats/opc/xml.h"

namespace kg::formats::pptx {

using formats::opc::XmlNode;

inline constexpr const char* kNsP = "http://schemas.openxmlformats.org/presentationml/2006/main";
inline constexpr const char* kNsA = "http://schemas.openxmlformats.org/drawingml/2006/main";
inline constexpr const char* kNsR = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

inline constexpr std::string_view kRelBase = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
inline std::string rel_type(std::string_view leaf) { return std::string(kRelBase) + std::string(leaf); }

inline constexpr std::string_view kCtBase = "application/vnd.openxmlformats-officedocument.";
inline std::string pml_type(std::string_view leaf) {
    return std::string(kCtBase) + "presentationml." + std::string(leaf) + "+xml";
}

// An element with attributes, added to a parent.
inline XmlNode& add(XmlNode& parent, std::string name,
                    std::initializer_list<std::pair<const char*, std::string>> attrs = {}) {
    XmlNode& n = parent.add_child(std::move(name));
    for (const auto& [k, v] : attrs) n.attributes.emplace_back(k, v);
    return n;
}

inline XmlNode make(std::string name, std::initializer_list<std::pair<const char*, std::string>> attrs = {}) {
    XmlNode n = XmlNode::element(std::move(name));
    for (const auto& [k, v] : attrs) n.attributes.emplace_back(k, v);
    return n;
}

// A root element with the presentation, drawing and relationship namespaces.
inline XmlNode root(std::string name) {
    return make(std::move(name), {{"xmlns:a", kNsA}, {"xmlns:r", kNsR}, {"xmlns:p", kNsP}});
}

}  // namespace kg::formats::pptx
