// Small helpers for object-model arguments: the point array of
// Shapes.AddPolyline, the index list of Shapes.Range, adding a tag,
// classifying a tag's text, and new identifiers.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "src-pptx-com-addin/com/dispatch_call.h"

namespace kg::addin {

// n x 2 array of VT_R4 (x at [i, 0], y at [i, 1]) in a VT_ARRAY | VT_R4 VARIANT.
platform::com::Variant points_to_safearray(const std::vector<std::pair<double, double>>& points);
// A vector of VT_I4 VARIANTs in a VT_ARRAY | VT_VARIANT VARIANT.
platform::com::Variant i32_slice_to_variant_array(const std::vector<std::int32_t>& values);

// Tags.Add(name, value) without reading it back.
ComResult<bool> add_shape_tag(IDispatch* object, std::string_view name, std::string_view value);

// The classification of a tag's text (trimmed): empty, the number 1, another
// positive whole number (up to 4294967295, optional "+", leading zeros), or
// anything else kept as its trimmed text.
struct TagEmpty {
    friend bool operator==(TagEmpty, TagEmpty) = default;
};
struct TagOne {
    friend bool operator==(TagOne, TagOne) = default;
};
struct TagNumber {
    std::uint32_t value;
    friend bool operator==(TagNumber, TagNumber) = default;
};
struct TagText {
    std::string text;
    friend bool operator==(const TagText&, const TagText&) = default;
};
using TagValue = std::variant<TagEmpty, TagOne, TagNumber, TagText>;

TagValue parse_native_tag_value(std::string_view text);

// A new random id: 36 lower-case characters, 8-4-4-4-12, no braces.
ComResult<std::string> new_guid_id();

}  // namespace kg::addin
