// A small XML tree for the office file parts: elements with their qualified
// names as written (prefixes kept, namespaces not resolved), attributes in
// document order, and text. Reading goes through expat with bounds on size,
// depth, element and attribute counts. A document type declaration is
// refused, or with `skip_doctype` passed over: its entities are never
// expanded, a reference to any but the five predefined ones stays in the
// text as written ("&name;"). Comments and
// processing instructions are dropped. Writing is deterministic: the standard
// declaration, then the tree with the five special characters escaped (and
// tab, line feed and carriage return inside attribute values).
#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"

struct XML_ParserStruct;  // expat's parser

namespace kg::formats::opc {

struct XmlNode {
    enum class Kind : unsigned char { Element, Text };
    Kind kind = Kind::Element;
    std::string name;  // element: qualified name; text: empty
    std::vector<std::pair<std::string, std::string>> attributes;
    std::vector<XmlNode> children;
    std::string text;  // text node: the characters

    static XmlNode element(std::string name) { return XmlNode{Kind::Element, std::move(name), {}, {}, {}}; }
    static XmlNode text_node(std::string text) { return XmlNode{Kind::Text, {}, {}, {}, std::move(text)}; }

    bool is_element() const { return kind == Kind::Element; }
    std::optional<std::string_view> attribute(std::string_view name) const;
    void set_attribute(std::string_view name, std::string value);
    // The first child element of that name, or none.
    const XmlNode* child(std::string_view name) const;
    XmlNode& add_child(std::string name);
    // The child elements, skipping text.
    std::vector<const XmlNode*> elements() const;

    friend bool operator==(const XmlNode&, const XmlNode&) = default;
};

struct XmlLimits {
    std::size_t max_bytes = std::size_t{64} << 20;
    std::size_t max_depth = 256;
    std::size_t max_elements = 2'000'000;
    std::size_t max_attributes = 512;  // on one element
    // Office programs read a part that carries a document type declaration
    // by ignoring it; readers of their files do the same.
    bool skip_doctype = false;
};

// The root element. Errors: "bad_xml" with the line and column.
Result<XmlNode> parse_xml(std::string_view text, const XmlLimits& limits = {});

// One reader for many small documents read in turn (the kept runs of each
// text a save writes): its expat parser is made once, on the first read,
// and reset between documents, so that a document costs its reading alone,
// not a parser's making (its tables, a hash salt from the system's random
// source). One salt is drawn for the reader and given to each document.
// Reads as `parse_xml` does, with the same answers; not for two threads.
class XmlReader {
public:
    XmlReader();
    ~XmlReader();
    XmlReader(const XmlReader&) = delete;
    XmlReader& operator=(const XmlReader&) = delete;

    Result<XmlNode> parse(std::string_view text, const XmlLimits& limits = {});

private:
    ::XML_ParserStruct* parser_ = nullptr;
    unsigned long salt_ = 0;
    bool used_ = false;
};

// Elements left to read over several parts: a reader of a whole package
// bounds its elements in all, not only per part.
struct XmlBudget {
    std::size_t elements = 0;
    // The budget as it was given, for the message when it runs out.
    std::size_t bound = elements;
};
// As above, reading at most the budget's elements and taking them from it.
Result<XmlNode> parse_xml(std::string_view text, const XmlLimits& limits, XmlBudget& budget);

// Streaming: each element at `split_depth` (the root is depth 0) is handed
// to `on_subtree` as soon as it ends and then dropped, so a part with a
// million rows needs the memory of one row, not of the whole tree. The
// result is the root with those elements left out. `on_subtree` answers an
// empty text to go on, or a reason that stops the read ("bad_xml" with it).
// An element at `split_depth` may instead be read from its events, never
// built as a tree: `takes` sees its qualified name when it starts; when it
// answers true the element and everything inside it go to the sink, then
// `finish` when it ends (an empty text to go on, or a reason that stops the
// read). The bounds on elements, depth and attributes hold as for the tree.
class XmlSubtreeSink {
public:
    virtual ~XmlSubtreeSink() = default;
    virtual bool takes(std::string_view name) = 0;
    // `attributes`: name, value, name, value, ..., then a null pointer.
    virtual void start(std::string_view name, const char* const* attributes) = 0;
    virtual void end() = 0;
    virtual void text(std::string_view characters) = 0;
    virtual std::string finish() = 0;
};

struct XmlStream {
    std::size_t split_depth = 0;
    std::function<std::string(XmlNode&)> on_subtree;  // unset: the elements stay in the tree
    // Which finished elements at `split_depth` go to `on_subtree`; the others
    // stay in the tree. Unset: every one.
    std::function<bool(const XmlNode&)> hand_over;
    XmlSubtreeSink* sink = nullptr;  // tried before `on_subtree`; may be null
};
Result<XmlNode> parse_xml_stream(std::string_view text, const XmlLimits& limits, const XmlStream& stream);

// One piece of an element's content, parsed on its own (so that the pieces
// of a long part can be parsed on several threads): a run of whole sibling
// elements with white space between them, as they stand inside `depth`
// open elements (2 for the rows of a worksheet's sheetData). Each element goes to the sink as in the streaming
// read (`takes` must answer true for every one), under the same bounds, the
// elements counted from those of the enclosing element. Answers the
// elements read, or an error for anything else the piece holds (text,
// an element the sink does not take, a construct cut at either end, a
// sink's reason to stop, `stop` set meanwhile): the caller then reads the
// whole part as one, which gives the usual answer and message.
Result<std::size_t> parse_xml_content(std::string_view content, const XmlLimits& limits, std::size_t depth,
                                      XmlSubtreeSink& sink, const std::atomic<bool>* stop = nullptr);

// The declaration <?xml version="1.0" encoding="UTF-8" standalone="yes"?>,
// CR LF, then the tree without added white space.
std::string write_xml(const XmlNode& root);
// The node as `write_xml` writes it, without the declaration, appended to
// `out` (an element written into a part being put together).
void append_xml(std::string& out, const XmlNode& node);

}  // namespace kg::formats::opc
