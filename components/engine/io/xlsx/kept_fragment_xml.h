// The XML of the kept fragments (kept_parts.h) as the readers, the writer
// and the edits of kept controls (kept_controls.h) all handle it. Not for use
// outside this folder.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "formats/opc/xml.h"

namespace kg::sheet::io {

// "shape" for "v:shape": the name without its prefix.
std::string_view kept_local_name(std::string_view qualified);
// A fragment's text parsed (nesting up to 256 deep), or none when it is not
// well-formed.
std::optional<formats::opc::XmlNode> parse_kept_fragment(std::string_view text);
// The element as a fragment's text, without the XML declaration write_xml
// puts in front.
std::string kept_element_text(const formats::opc::XmlNode& element);
// A legacy drawing shape's number: 1025 for "_x0000_s1025" (its `o:spid`,
// else its `id`), which the sheet's objects and controls name as `shapeId`.
std::optional<std::uint32_t> vml_shape_number(const formats::opc::XmlNode& shape);

}  // namespace kg::sheet::io
