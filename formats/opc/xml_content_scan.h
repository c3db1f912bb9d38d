// The quick reader of parse_xml_content (xml.cpp): the plain markup most
// pieces are made of (start and end tags with quoted attributes, text, the
// five predefined entities, UTF-8) read without expat, each element at the
// piece's top level gathered whole before its events go to the sink. At
// anything else (a comment, a character reference, a carriage return, a
// name outside ASCII, many attributes, a very long element, a construct cut
// at the end) it stops at the start of that top-level element and hands
// the rest of the piece to expat, which then gives the usual answer: what
// the quick reader passes on is what expat would have. Not for use outside
// this folder.
#pragma once

#include <atomic>
#include <cstddef>
#include <string_view>

#include "formats/opc/xml.h"

namespace kg::formats::opc::detail {

struct ContentScan {
    enum class End { Done, Failed, HandOver };
    End end = End::Done;
    std::size_t at = 0;        // HandOver: where expat takes over
    std::size_t elements = 0;  // passed to the sink (Done, HandOver)
};

// Reads `content` as parse_xml_content does (the same bounds, `takes`,
// `finish` and `stop`). Failed: where expat's read fails too (a bound
// passed, an element the sink does not take, the sink's reason to stop).
ContentScan scan_plain_content(std::string_view content, const XmlLimits& limits, std::size_t depth,
                               XmlSubtreeSink& sink, const std::atomic<bool>* stop);

}  // namespace kg::formats::opc::detail
