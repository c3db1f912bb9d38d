// The text and text style of element shapes, and the per-thread list of a
// chart group's text elements.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.h"
#include "src-pptx-com-addin/src/com/dispatch_call.h"

namespace kg::addin {

struct ShapeTextStyle {
    std::string text, font_name;
    std::int32_t rgb = 0;  // red in the low byte
    double size = 0;
    bool bold = false, italic = false, underline = false;
    friend bool operator==(const ShapeTextStyle&, const ShapeTextStyle&) = default;
};

// TextFrame.TextRange: Text, Font.Name, Font.Color.RGB, Size, Bold, Italic, Underline.
ComResult<ShapeTextStyle> read_shape_text_style(IDispatch* shape);

// A shape's text style as the host reports it, with what the text does
// not carry in one form left out: a size above 0, a font name, a colour
// within 0..0xFFFFFF (red in the low byte), and the host's tri-states
// (-1 yes, 0 no, anything else mixed).
enum class TriState { no, yes, mixed };
struct ShapeStyleReading {
    std::optional<double> size;
    std::optional<std::string> font;
    std::optional<std::int32_t> colour;
    TriState bold = TriState::no, italic = TriState::no, underline = TriState::no;
};
// Nothing (the "no text" result) for an empty or blank text, whose font is
// not read; the first failing call's error otherwise.
ComResult<std::optional<ShapeStyleReading>> read_shape_style_reading(IDispatch* shape);

// The style a chart drew an element's text in, and the size its document
// node gives ("fontSize"), when it has one.
struct DrawnTextStyle {
    std::string font_family;
    double size = 0;
    std::int32_t colour = 0;
    bool bold = false, italic = false, underline = false;
    std::optional<double> document_size;
};
// The document writes that carry a shape's style into the chart
// (fontFamily, fontSize, fontWeight, fontStyle, textDecoration, fontColor,
// in this order), and the properties the shape does not carry in one form
// ("font", "size", "bold", "italic", "underline", "colour").
struct TextStyleChanges {
    std::vector<std::pair<std::string, Json>> writes;
    std::vector<std::string> mixed;
};
TextStyleChanges text_style_changes(const DrawnTextStyle& drawn, const ShapeStyleReading& shape);

struct NamedTextStyle {
    std::string name;
    ComPtr<IDispatch> item;
    ShapeTextStyle style;
};
// Item(name) on the collection and its text style; nothing on any failure.
std::optional<NamedTextStyle> read_named_item_text_style(IDispatch* collection, std::string_view name);

// The ids of the chart's text elements (list_chart_text_elements), read from the stored
// document once per group and document and kept per thread. Entries are
// keyed by the group's Id together with its chart id and document text, so
// that groups of other slides or decks with the same Id never share one.
// Empty when the group is no native chart or a read fails.
std::vector<std::string> read_cached_group_list(IDispatch* group);
// Tests: the entries kept on this thread.
std::size_t cached_group_lists();

}  // namespace kg::addin
