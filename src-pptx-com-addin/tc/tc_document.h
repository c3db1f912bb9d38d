// think-cell's description of the elements of one slide, opened as a store
// of objects by number: fields looked up by name and format version,
// numbers, references, lists, variants, colours, number formats, value axes,
// and the element that owns a PowerPoint shape. Nothing here fails: missing
// or malformed fields read as absent.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

#include "base/geometry.h"
#include "src-pptx-com-addin/tc/xml_tree.h"

namespace kg::tc {

struct TcRgb {
    std::string text;  // "#" and the r, g, b texts as stored, upper-cased
    friend bool operator==(const TcRgb&, const TcRgb&) = default;
};
struct TcTheme {
    std::int64_t index = 0;  // Office's theme colour number, 1 to 16
    friend bool operator==(const TcTheme&, const TcTheme&) = default;
};
// No colour, an RGB text or a theme colour number.
using TcColour = std::variant<std::monostate, TcRgb, TcTheme>;

// The colour-scheme slot of an Office theme colour number (1 "dk1" ... 16
// "bg2"); none for any other number.
std::optional<std::string_view> theme_slot_name(std::int64_t index);

struct TcNumberFormat {
    std::optional<std::int64_t> decimal_digits;
    std::string prefix, suffix;
    std::optional<std::string> decimal_symbol, grouping_symbol;  // never empty
    std::int64_t magnitude = 0;
    friend bool operator==(const TcNumberFormat&, const TcNumberFormat&) = default;
};

// A stored rectangle position: left, top, right, bottom.
using TcRect = kg::Box;

struct TcValueAxis {
    std::optional<double> min, max, scale_unit, title_font_size;
    std::optional<TcNumberFormat> number_format;
    std::vector<std::pair<double, double>> breaks;
    std::optional<std::string> title_shape_name;
    std::uint64_t id = 0;
    bool ticks_shown = false;
    std::optional<bool> percentage;
};

struct TcElement {
    std::string class_name;
    std::vector<std::string> shape_names;
    std::vector<std::string> attached_classes;
    std::uint64_t id = 0;
};

struct ContainerEntry {
    std::string class_name;
    std::vector<std::string> shape_names;
    std::uint64_t id = 0;
};

struct TcText {
    std::string text;
};
using TcVariant = std::variant<std::monostate, TcText, double>;

class TcDocument {
public:
    // Errors: the XML reader's message, "the slide data starts with <NAME>,
    // not <root>".
    static Result<TcDocument, ReadFailure> open(std::string_view xml);

    std::uint64_t version() const { return version_; }
    const XmlNode& root() const { return root_; }

    const XmlNode* object_by_id(std::uint64_t id) const;
    bool applies_to_version(const XmlNode& node) const;
    const XmlNode* find_child(const XmlNode* node, std::string_view name) const;
    std::optional<double> child_number(const XmlNode* node, std::string_view name) const;
    const XmlNode* resolve_idref(const XmlNode* node) const;
    const XmlNode* child_ref(const XmlNode* node, std::string_view name) const;
    std::vector<const XmlNode*> elem_refs(const XmlNode* list) const;
    TcVariant read_variant(const XmlNode* node) const;
    std::string variant_text(const XmlNode* node, std::string_view name) const;
    std::optional<double> variant_number(const XmlNode* node, std::string_view name) const;
    TcColour read_colour(const XmlNode* node) const;
    std::vector<TcColour> scheme_colours(const XmlNode* scheme) const;  // the m_internalscheme field
    TcNumberFormat read_number_format(const XmlNode* node) const;
    std::optional<TcRect> read_rect_position(const XmlNode* node) const;
    TcValueAxis read_value_axis(const XmlNode* axis) const;
    std::vector<std::uint64_t> collect_idrefs(const XmlNode* node) const;
    // Gathered once and kept: the document never changes after opening.
    const std::vector<ContainerEntry>& container_elements() const;
    std::optional<TcElement> find_element_by_shape(std::string_view shape_name) const;
    std::vector<const XmlNode*> legend_labels_of(std::uint64_t chart_id) const;

private:
    std::optional<std::uint64_t> owner_of(std::uint64_t id) const;
    std::vector<ContainerEntry> gather_container_elements() const;

    XmlNode root_;
    std::uint64_t version_ = 0;
    std::unordered_map<std::uint64_t, std::size_t> index_;
    mutable std::optional<std::vector<ContainerEntry>> elements_;
};

// Readings of attribute texts: unsigned and signed decimal integers (an
// optional sign, digits only, within 64 bits) and a decimal number with the
// words inf, infinity and nan.
std::optional<std::uint64_t> read_unsigned(std::string_view text);
std::optional<std::int64_t> read_signed(std::string_view text);

}  // namespace kg::tc
