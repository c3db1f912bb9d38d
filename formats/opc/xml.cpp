/*
 * Turns XML text into XmlNode trees with expat, passes chosen subtrees to the caller while
 * reading, and writes trees back as text. The parse_xml forms and XmlReader::parse all end in
 * parse_with, whose handlers build the tree in a ParseState along the path of open elements. With
 * an XmlStream, subtrees at one depth go to a sink or a callback instead of staying in the tree.
 * parse_xml_content reads a bare run of sibling elements into a sink, by a quick scan first and by
 * expat from where that leaves off. A broken limit stops expat from inside a handler.
 */
#include "formats/opc/xml.h"

#include "formats/opc/xml_content_scan.h"

#include <expat.h>

#include <sys/random.h>

#include <algorithm>

#include "base/xml_escape.h"

namespace kg::formats::opc {

// An absent attribute gives nullopt, an empty one an empty view. The view looks into this node's
// own string, so it must not outlive a change to the attributes.
std::optional<std::string_view> XmlNode::attribute(std::string_view key) const {
    for (const auto& [k, v] : attributes)
        if (k == key) return std::string_view(v);
    return std::nullopt;
}

// Replaces the value in place, so the attribute keeps its position in the written output; a new
// key goes last.
void XmlNode::set_attribute(std::string_view key, std::string value) {
    for (auto& [k, v] : attributes) {
        if (k == key) {
            v = std::move(value);
            return;
        }
    }
    attributes.emplace_back(std::string(key), std::move(value));
}

// Looks at direct children only and returns the first match. Names are compared as written, prefix
// included, since expat is run here without namespace handling.
const XmlNode* XmlNode::child(std::string_view key) const {
    for (const XmlNode& c : children)
        if (c.is_element() && c.name == key) return &c;
    return nullptr;
}

// The reference points into children, so hold it only until children next changes.
XmlNode& XmlNode::add_child(std::string key) {
    children.push_back(element(std::move(key)));
    return children.back();
}

std::vector<const XmlNode*> XmlNode::elements() const {
    std::vector<const XmlNode*> out;
    for (const XmlNode& c : children)
        if (c.is_element()) out.push_back(&c);
    return out;
}

namespace {

struct ParseState {
    XML_Parser parser = nullptr;
    const XmlLimits* limits = nullptr;
    XmlNode root;
    bool have_root = false;
    // The pointers stay good while the tree grows: new nodes are added only to the children of the
    // last open element, and none of those children is on the path at that moment.
    std::vector<XmlNode*> open;  // the path from the root to the current element
    std::size_t elements = 0;
    std::string error;  // our own reason to stop
    const XmlStream* stream = nullptr;
    // Counted apart from open, because elements given to the sink have no node; the two together
    // make the nesting depth.
    std::size_t sink_depth = 0;  // open elements inside the sink's subtree

    // Keeps the first reason only. XML_FALSE makes the stop final, so XML_Parse returns an error
    // and parse_with reports this text instead of expat's own message about an aborted parse.
    void stop(std::string why) {
        if (error.empty()) error = std::move(why);
        XML_StopParser(parser, XML_FALSE);
    }
};

void on_start(void* data, const XML_Char* name, const XML_Char** attrs) {
    auto* st = static_cast<ParseState*>(data);
    // Expat may still deliver a callback or two after XML_StopParser, so the handlers look at
    // error before doing work.
    if (!st->error.empty()) return;
    // Counted before the test, so a refused document ends with one element more than the limit;
    // the budget form of parse_xml relies on that to recognise the cause.
    if (++st->elements > st->limits->max_elements)
        return st->stop("more than " + std::to_string(st->limits->max_elements) + " elements");
    // The number of open ancestors is compared: with max_depth 3, elements with 0, 1 or 2
    // ancestors pass and one with 3 is refused.
    if (st->open.size() + st->sink_depth >= st->limits->max_depth)
        return st->stop("elements nested deeper than " + std::to_string(st->limits->max_depth));
    std::size_t count = 0;
    // Expat passes names and values in turn, ended by a null pointer, hence the steps of two.
    for (const XML_Char** a = attrs; *a; a += 2)
        if (++count > st->limits->max_attributes)
            return st->stop("an element with more than " + std::to_string(st->limits->max_attributes) +
                            " attributes");
    // Once a subtree belongs to the sink, everything below it does too, and takes() is asked only
    // about its top element. The root is never offered, as at least one element must be open: with
    // split_depth 1, the root's children are.
    if (st->sink_depth > 0 ||
        (st->stream != nullptr && st->stream->sink != nullptr && st->open.size() == st->stream->split_depth &&
         st->open.size() >= 1 && st->stream->sink->takes(name))) {
        ++st->sink_depth;
        st->stream->sink->start(name, attrs);
        return;
    }
    XmlNode node = XmlNode::element(name);
    // One allocation for the attributes: a million-cell sheet has millions.
    node.attributes.reserve(count);
    for (const XML_Char** a = attrs; *a; a += 2) node.attributes.emplace_back(a[0], a[1]);
    if (st->open.empty()) {
        st->root = std::move(node);
        st->have_root = true;
        st->open.push_back(&st->root);
    } else {
        // The node is moved into its parent first and its address taken afterwards, since open
        // must point at the node in the tree and not at the local one.
        auto& siblings = st->open.back()->children;
        siblings.push_back(std::move(node));
        st->open.push_back(&siblings.back());
    }
}

void on_end(void* data, const XML_Char*) {
    auto* st = static_cast<ParseState*>(data);
    // An end inside the sink's subtree pops nothing from open, because its start pushed nothing.
    // When the count returns to 0 the subtree is complete and finish() may refuse it with a
    // message.
    if (st->sink_depth > 0) {
        if (!st->error.empty()) return;
        st->stream->sink->end();
        if (--st->sink_depth > 0) return;
        if (std::string why = st->stream->sink->finish(); !why.empty()) st->stop(std::move(why));
        return;
    }
    // A root refused in on_start was never pushed, yet for an element like <a/> its end can still
    // be reported after the stop.
    if (st->open.empty()) return;
    // Here open still includes the closing element, so its size is one more than at its start:
    // with split_depth 2, a subtree is offered when three elements are open. Without a hand_over
    // test each subtree at that depth goes to on_subtree.
    if (st->stream != nullptr && st->stream->on_subtree && st->error.empty() &&
        st->open.size() == st->stream->split_depth + 1 &&
        st->open.size() >= 2 &&
        (!st->stream->hand_over || st->stream->hand_over(st->open[st->open.size() - 2]->children.back()))) {
        // Hand the finished subtree over and drop it from its parent.
        auto& siblings = st->open[st->open.size() - 2]->children;
        // The closing element is its parent's last child, as nothing can follow it while it is
        // open. The callback gets it before pop_back destroys it, so it must move or copy what it
        // wants to keep.
        std::string why = st->stream->on_subtree(siblings.back());
        siblings.pop_back();
        st->open.pop_back();
        if (!why.empty()) st->stop(std::move(why));
        return;
    }
    st->open.pop_back();
}

void on_text(void* data, const XML_Char* s, int len) {
    auto* st = static_cast<ParseState*>(data);
    if (st->open.empty() || !st->error.empty()) return;
    if (st->sink_depth > 0) return st->stream->sink->text(std::string_view(s, static_cast<std::size_t>(len)));
    auto& children = st->open.back()->children;
    // Expat may report one run of text in several calls, for instance around line ends and
    // character references. Joining them keeps a run as one Text node; text on both sides of a
    // subtree that was handed over is joined as well.
    if (!children.empty() && children.back().kind == XmlNode::Kind::Text) {
        children.back().text.append(s, static_cast<std::size_t>(len));
    } else {
        children.push_back(XmlNode::text_node(std::string(s, static_cast<std::size_t>(len))));
    }
}

void on_doctype(void* data, const XML_Char*, const XML_Char*, const XML_Char*, int) {
    static_cast<ParseState*>(data)->stop("a document type declaration is not allowed");
}

void on_entity(void* data, const XML_Char*, int, const XML_Char*, int, const XML_Char*, const XML_Char*,
               const XML_Char*, const XML_Char*) {
    static_cast<ParseState*>(data)->stop("entity declarations are not allowed");
}

void write_node(std::string& out, const XmlNode& node) {
    if (node.kind == XmlNode::Kind::Text) {
        append_xml_escaped(out, node.text, kXmlEscapeText);
        return;
    }
    out += '<';
    out += node.name;
    for (const auto& [k, v] : node.attributes) {
        out += ' ';
        out += k;
        out += "=\"";
        append_xml_escaped(out, v, kXmlEscapeAttribute);
        out += '"';
    }
    // The short form depends on there being no child nodes at all: an element holding an empty
    // Text node is written as <a></a>, not <a/>.
    if (node.children.empty()) {
        out += "/>";
        return;
    }
    out += '>';
    for (const XmlNode& c : node.children) write_node(out, c);
    out += "</";
    out += node.name;
    out += '>';
}

// The position may equal the text's size, which gives an empty view, but must not be past it,
// where substr throws.
bool starts_with_at(std::string_view text, std::size_t at, std::string_view what) {
    return text.substr(at, what.size()) == what;
}

// Where the markup that starts at `at` ("<?", "<!--", "<![CDATA[") ends, just
// past its closing mark; npos when it is not closed.
std::size_t end_of(std::string_view text, std::size_t at, std::string_view open, std::string_view close) {
    // The search starts past the opening mark, so the two can't share characters: "<!-->" is not
    // taken as a closed comment.
    const std::size_t end = text.find(close, at + open.size());
    return end == std::string_view::npos ? end : end + close.size();
}

// The end of the document type declaration at `at` (just past its ">"):
// quoted literals, comments and the internal subset's brackets are stepped
// over. npos when it is not closed.
std::size_t end_of_doctype(std::string_view text, std::size_t at) {
    int depth = 0;
    // Starts after the nine characters of "<!DOCTYPE". A ">" counts only outside brackets and
    // quotes, so in <!DOCTYPE a [<!ENTITY b "]>">]> the end is the last character.
    for (std::size_t i = at + 9; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"' || c == '\'') {
            i = text.find(c, i + 1);
            if (i == std::string_view::npos) return i;
        } else if (starts_with_at(text, i, "<!--")) {
            i = end_of(text, i, "<!--", "-->");
            if (i == std::string_view::npos) return i;
            // The loop's own ++i then lands on the first character after the comment.
            --i;
        } else if (c == '[') {
            ++depth;
        } else if (c == ']') {
            depth = std::max(0, depth - 1);
        } else if (c == '>' && depth == 0) {
            return i + 1;
        }
    }
    return std::string_view::npos;
}

bool predefined_or_character_reference(std::string_view name) {
    return (!name.empty() && name.front() == '#') || name == "lt" || name == "gt" || name == "amp" ||
           name == "quot" || name == "apos";
}

// The text with its document type declaration blanked out (positions kept)
// and every reference to another entity written as literal text; none when
// there is no declaration before the root. One pass over the text.
std::optional<std::string> without_doctype(std::string_view text) {
    std::size_t i = 0;
    if (starts_with_at(text, 0, "\xEF\xBB\xBF")) i = 3;
    std::size_t doctype = std::string_view::npos;
    // Steps over what may precede the declaration. An unclosed comment or instruction sets i to
    // npos, which ends the loop with no declaration found, and expat gets the text unchanged.
    while (i < text.size()) {
        if (text[i] == ' ' || text[i] == '\t' || text[i] == '\r' || text[i] == '\n') {
            ++i;
        } else if (starts_with_at(text, i, "<?")) {
            i = end_of(text, i, "<?", "?>");
        } else if (starts_with_at(text, i, "<!--")) {
            i = end_of(text, i, "<!--", "-->");
        } else {
            if (starts_with_at(text, i, "<!DOCTYPE")) doctype = i;
            break;
        }
    }
    if (doctype == std::string_view::npos) return std::nullopt;
    const std::size_t after = end_of_doctype(text, doctype);
    if (after == std::string_view::npos) return std::nullopt;  // left to the reader to refuse
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    out.append(text.substr(0, doctype));
    // Spaces of the same length keep later bytes at their offsets, until a rewritten reference
    // adds four bytes.
    out.append(after - doctype, ' ');
    for (i = after; i < text.size();) {
        // An ampersand in a CDATA section, comment or instruction is no reference, so these are
        // copied whole. If one is not closed, only its "<" is copied, and the loop still moves on.
        std::size_t skip = std::string_view::npos;
        if (starts_with_at(text, i, "<![CDATA[")) skip = end_of(text, i, "<![CDATA[", "]]>");
        else if (starts_with_at(text, i, "<!--")) skip = end_of(text, i, "<!--", "-->");
        else if (starts_with_at(text, i, "<?")) skip = end_of(text, i, "<?", "?>");
        if (skip != std::string_view::npos || text[i] == '<') {
            const std::size_t to = skip != std::string_view::npos ? skip : i + 1;
            out.append(text.substr(i, to - i));
            i = to;
            continue;
        }
        // With the declaration gone, expat would fail on an entity declared there. "&foo;" becomes
        // "&amp;foo;" and so reads as the text "&foo;", while "&lt;" and "&#65;" stay as they are.
        // A bare "&" is also kept, for expat to refuse. Attribute values pass through here too.
        if (text[i] == '&') {
            const std::size_t semi = text.find_first_of(";<&\"' \t\r\n", i + 1);
            if (semi != std::string_view::npos && text[semi] == ';' &&
                !predefined_or_character_reference(text.substr(i + 1, semi - i - 1)))
                out += "&amp;";
            else
                out += '&';
            ++i;
            continue;
        }
        const std::size_t next = text.find_first_of("<&", i);
        const std::size_t to = next == std::string_view::npos ? text.size() : next;
        out.append(text.substr(i, to - i));
        i = to;
    }
    return out;
}

}  // namespace

namespace {

// The text goes to expat in pieces no larger than its int length takes.
// Each piece is as large as that allows: expat 2.5 scans a token that is
// still incomplete at the end of a piece again from its start with every
// further piece, so a 40 MB attribute (a chart document in a tag) read in
// pieces of 1 MiB was scanned some 800 MB over (2.4 s instead of 0.3 s).
constexpr std::size_t kChunk = std::size_t{1} << 30;

// Reads the text with a parser made or reset for it: the handlers set, and
// the parser left for its owner to free or reset.
Result<XmlNode> parse_with(XML_Parser parser, std::string_view text, const XmlLimits& limits, std::size_t& elements,
                           const XmlStream* stream) {
    if (text.size() > limits.max_bytes)
        return Error{"bad_xml", "the XML is larger than " + std::to_string(limits.max_bytes) + " bytes"};
    std::optional<std::string> plain;
    // From here text views the string in plain, which therefore has to live until parsing is over.
    if (limits.skip_doctype && (plain = without_doctype(text))) text = *plain;
    ParseState st;
    st.limits = &limits;
    st.stream = stream;
    st.parser = parser;
    XML_SetUserData(st.parser, &st);
    // Set for every document, because XML_ParserReset clears the handlers of a reused parser.
    XML_SetElementHandler(st.parser, on_start, on_end);
    XML_SetCharacterDataHandler(st.parser, on_text);
    XML_SetStartDoctypeDeclHandler(st.parser, on_doctype);
    XML_SetEntityDeclHandler(st.parser, on_entity);
    XML_SetParamEntityParsing(st.parser, XML_PARAM_ENTITY_PARSING_NEVER);

    XML_Status status = XML_STATUS_OK;
    std::size_t pos = 0;
    do {
        const std::size_t n = std::min(kChunk, text.size() - pos);
        // The final flag goes with the last real piece, so a text of exactly kChunk bytes takes
        // one call.
        const bool last = pos + n == text.size();
        status = XML_Parse(st.parser, text.data() + pos, static_cast<int>(n), last ? XML_TRUE : XML_FALSE);
        pos += n;
    } while (status == XML_STATUS_OK && pos < text.size());
    if (status == XML_STATUS_OK && text.empty()) status = XML_Parse(st.parser, "", 0, XML_TRUE);

    Result<XmlNode> result = XmlNode{};
    if (status != XML_STATUS_OK || !st.error.empty() || !st.have_root) {
        // The position must be read now, while the parser still holds this document; its owner may
        // free or reset it after the return.
        const std::string where = " at line " + std::to_string(XML_GetCurrentLineNumber(st.parser)) + ", column " +
                                  std::to_string(XML_GetCurrentColumnNumber(st.parser));
        // Our own reason comes first, as expat knows only that it was stopped; the last case
        // covers a parse that succeeded without giving a root.
        std::string why = !st.error.empty()      ? st.error
                          : status != XML_STATUS_OK ? XML_ErrorString(XML_GetErrorCode(st.parser))
                                                    : "no root element";
        result = Error{"bad_xml", why + where};
    } else {
        result = std::move(st.root);
    }
    // The parser may outlive this call inside an XmlReader, and st is a local that is about to go.
    XML_SetUserData(st.parser, nullptr);
    elements = st.elements;
    return result;
}

Result<XmlNode> parse_counted(std::string_view text, const XmlLimits& limits, std::size_t& elements,
                              const XmlStream* stream = nullptr) {
    if (text.size() > limits.max_bytes)
        return Error{"bad_xml", "the XML is larger than " + std::to_string(limits.max_bytes) + " bytes"};
    // Naming the encoding here overrides whatever the document's own XML declaration says.
    const XML_Parser parser = XML_ParserCreate("UTF-8");
    if (!parser) return Error{"bad_xml", "cannot start the XML reader"};
    auto result = parse_with(parser, text, limits, elements, stream);
    XML_ParserFree(parser);
    return result;
}

}  // namespace

Result<XmlNode> parse_xml(std::string_view text, const XmlLimits& limits) {
    std::size_t elements = 0;
    return parse_counted(text, limits, elements);
}

// Lets several documents share one allowance of elements. With limits of 100 and 30 left in the
// budget, a document of 20 leaves 10; one of 50 stops at its 31st element and leaves 0.
Result<XmlNode> parse_xml(std::string_view text, const XmlLimits& limits, XmlBudget& budget) {
    XmlLimits bounded = limits;
    bounded.max_elements = std::min(limits.max_elements, budget.elements);
    std::size_t elements = 0;
    auto tree = parse_counted(text, bounded, elements);
    // Elements of a document that failed are charged as well, and the min keeps the unsigned count
    // from wrapping below zero.
    budget.elements -= std::min(elements, budget.elements);
    // The message about the shared bound is given only if the budget was the tighter limit and was
    // really passed; other errors go back unchanged.
    if (!tree && bounded.max_elements < limits.max_elements && elements > bounded.max_elements)
        return Error{"bad_xml", "more than " + std::to_string(budget.bound) + " elements (the parts' elements in all)"};
    return tree;
}

Result<XmlNode> parse_xml_stream(std::string_view text, const XmlLimits& limits, const XmlStream& stream) {
    std::size_t elements = 0;
    return parse_counted(text, limits, elements, &stream);
}

XmlReader::XmlReader() {
    // A salt of 0 would have expat draw one for every document again.
    unsigned long salt = 0;
    // On failure or a short read salt_ is left alone, and parse sets no salt while it is 0.
    if (::getrandom(&salt, sizeof salt, 0) == static_cast<ssize_t>(sizeof salt)) salt_ = salt;
}

XmlReader::~XmlReader() {
    if (parser_) XML_ParserFree(parser_);
}

// Reuses one parser over many documents to spare creating it each time. The parser is state shared
// between calls, so one reader must not parse on two threads at once.
Result<XmlNode> XmlReader::parse(std::string_view text, const XmlLimits& limits) {
    if (text.size() > limits.max_bytes)
        return Error{"bad_xml", "the XML is larger than " + std::to_string(limits.max_bytes) + " bytes"};
    // A used parser needs a reset before the next document, also after a failed one; if the reset
    // is refused, a new parser takes its place.
    if (parser_ && used_ && !XML_ParserReset(parser_, "UTF-8")) {
        XML_ParserFree(parser_);
        parser_ = nullptr;
    }
    if (!parser_) parser_ = XML_ParserCreate("UTF-8");
    if (!parser_) return Error{"bad_xml", "cannot start the XML reader"};
    // Has to come after the reset, which drops the salt, and before parsing starts, when expat
    // fixes it.
    if (salt_ != 0) XML_SetHashSalt(parser_, salt_);
    used_ = true;
    std::size_t elements = 0;
    return parse_with(parser_, text, limits, elements, nullptr);
}

namespace {

// The counterpart of ParseState for a bare piece: no tree is built and no message kept, since
// every failure ends in the same refusal.
struct ContentState {
    XML_Parser parser = nullptr;
    const XmlLimits* limits = nullptr;
    XmlSubtreeSink* sink = nullptr;
    const std::atomic<bool>* stop = nullptr;
    std::size_t depth = 0;   // of the enclosing element
    std::size_t level = 0;   // open elements of the piece, the wrapper 1
    std::size_t elements = 0;
    bool failed = false;

    void fail() {
        failed = true;
        XML_StopParser(parser, XML_FALSE);
    }
};

void on_content_start(void* data, const XML_Char* name, const XML_Char** attrs) {
    auto* st = static_cast<ContentState*>(data);
    if (st->failed) return;
    if (st->level++ == 0) return;  // the wrapper
    // The depth test matches on_start's. A top element of the piece has level 2, so depth + 0 is
    // compared: with depth 2 and max_depth 4, two levels pass and a third is refused. The stop
    // flag is polled here too; relaxed order is enough, as no other data is read on the strength
    // of it.
    if (++st->elements > st->limits->max_elements || st->depth + st->level - 2 >= st->limits->max_depth ||
        (st->stop != nullptr && st->stop->load(std::memory_order_relaxed)))
        return st->fail();
    std::size_t count = 0;
    for (const XML_Char** a = attrs; *a; a += 2)
        if (++count > st->limits->max_attributes) return st->fail();
    // The sink must accept each top element; one it does not take fails the whole piece, as there
    // is no tree to put it in.
    if (st->level == 2 && !st->sink->takes(name)) return st->fail();
    st->sink->start(name, attrs);
}

void on_content_end(void* data, const XML_Char*) {
    auto* st = static_cast<ContentState*>(data);
    if (st->failed) return;
    if (--st->level == 0) return;
    st->sink->end();
    // Level 1 means only the wrapper is still open, so a top element has just been completed.
    if (st->level == 1 && !st->sink->finish().empty()) st->fail();
}

void on_content_text(void* data, const XML_Char* s, int len) {
    auto* st = static_cast<ContentState*>(data);
    if (st->failed) return;
    const std::string_view text(s, static_cast<std::size_t>(len));
    if (st->level >= 2) return st->sink->text(text);
    // Only white space may stand between the piece's elements. Tested byte
    // by byte: a piece can be megabytes of it, and find_first_not_of looks
    // each byte up in the set with a call of its own.
    for (const char c : text)
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n') return st->fail();
}

void on_content_doctype(void* data, const XML_Char*, const XML_Char*, const XML_Char*, int) {
    static_cast<ContentState*>(data)->fail();
}

}  // namespace

// Returns the number of elements read. The sink is fed as reading goes on, so after a refusal it
// may already hold elements from the piece, which the caller has to discard.
Result<std::size_t> parse_xml_content(std::string_view content, const XmlLimits& limits, std::size_t depth,
                                      XmlSubtreeSink& sink, const std::atomic<bool>* stop) {
    const Error refused{"bad_xml", "the piece cannot be read on its own"};
    if (content.size() > limits.max_bytes || depth >= limits.max_depth) return refused;
    // Plain markup is read quickly; expat reads on from the first element
    // that is not (or fails as expat's read would).
    const detail::ContentScan quick = detail::scan_plain_content(content, limits, depth, sink, stop);
    if (quick.end == detail::ContentScan::End::Failed) return refused;
    if (quick.end == detail::ContentScan::End::Done) return quick.elements;
    // What the scan has read is already in the sink, so expat must start exactly after it; the
    // element count carries over so that the limit covers both parts.
    content.remove_prefix(quick.at);
    ContentState st;
    st.limits = &limits;
    st.sink = &sink;
    st.stop = stop;
    st.depth = depth;
    st.elements = quick.elements;
    st.parser = XML_ParserCreate("UTF-8");
    if (!st.parser) return refused;
    XML_SetUserData(st.parser, &st);
    XML_SetElementHandler(st.parser, on_content_start, on_content_end);
    XML_SetCharacterDataHandler(st.parser, on_content_text);
    XML_SetStartDoctypeDeclHandler(st.parser, on_content_doctype);
    XML_SetParamEntityParsing(st.parser, XML_PARAM_ENTITY_PARSING_NEVER);
    // The piece inside an element of its own, so that expat reads it as the
    // content of one.
    constexpr std::string_view kOpen = "<_>", kClose = "</_>";
    // The wrapper's tags are fed as pieces of their own, which avoids copying the content. Content
    // with a stray "</_>" can't slip out of it: whatever follows, at the latest the real closing
    // tag, is then an error to expat.
    XML_Status status = XML_Parse(st.parser, kOpen.data(), static_cast<int>(kOpen.size()), XML_FALSE);
    for (std::size_t pos = 0; status == XML_STATUS_OK && pos < content.size();) {
        const std::size_t n = std::min(kChunk, content.size() - pos);
        status = XML_Parse(st.parser, content.data() + pos, static_cast<int>(n), XML_FALSE);
        pos += n;
    }
    if (status == XML_STATUS_OK) status = XML_Parse(st.parser, kClose.data(), static_cast<int>(kClose.size()), XML_TRUE);
    const bool ok = status == XML_STATUS_OK && !st.failed && st.level == 0;
    XML_ParserFree(st.parser);
    if (!ok) return refused;
    return st.elements;
}

// Puts the XML declaration and a CRLF before the root; append_xml adds the bare node, for building
// a larger text.
std::string write_xml(const XmlNode& root) {
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n";
    write_node(out, root);
    return out;
}

void append_xml(std::string& out, const XmlNode& node) { write_node(out, node); }

}  // namespace kg::formats::opc
