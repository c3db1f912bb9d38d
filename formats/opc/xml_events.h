// XML read as a stream of events with namespaces resolved, for readers that
// match elements by namespace URI and local name and never build a tree.
// Reading goes through expat in its namespace mode: end tags must match,
// repeated attributes and unbound prefixes are errors, entity and character
// references arrive decoded inside the text, and a document type declaration
// is handed to the handler (which refuses it) before anything it declares is
// used.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kg::formats::opc {

struct XmlEventAttribute {
    std::string_view ns;     // empty for an unprefixed attribute
    std::string_view local;
    std::string_view value;  // unescaped
};

// Each handler answers an empty text to go on, or the reason to stop.
class XmlEventHandler {
public:
    virtual ~XmlEventHandler() = default;
    // `self_closing`: the tag was written "<x/>"; an end event follows anyway.
    virtual std::string on_start(std::string_view ns, std::string_view local,
                                 const std::vector<XmlEventAttribute>& attributes, bool self_closing) = 0;
    virtual std::string on_end() = 0;
    virtual std::string on_text(std::string_view text) = 0;
    virtual std::string on_doctype() = 0;
};

struct XmlEventError {
    bool from_handler = false;      // the handler's reason, as it gave it
    std::string message;            // else the XML reader's: "line L column C: ..."
    bool undefined_entity = false;  // the reader met a named reference other than the five predefined ones
};

// None when the whole text was read.
std::optional<XmlEventError> read_xml_events(std::string_view text, XmlEventHandler& handler);

}  // namespace kg::formats::opc
