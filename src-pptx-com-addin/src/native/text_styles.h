// The text and text style of element shapes, and the per-thread list of a
// chart group's text elements.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "src-pptx-com-addin/com/dispatch_call.h"

namespace kg::addin {

// A text shape's format as the host shows it; each property holds one value
// for the whole text, or none when parts of the text differ ("mixed").
struct ShownTextFormat {
    std::optional<std::string> font;
    std::optional<double> size;
    std::optional<bool> bold, italic, underline;
    std::optional<std::int32_t> rgb;  // red in the low byte
    friend bool operator==(const ShownTextFormat&, const ShownTextFormat&) = default;
};

struct ShapeTextStyle {
    std::string text;
    ShownTextFormat format;
    friend bool operator==(const ShapeTextStyle&, const ShapeTextStyle&) = default;
};

// TextFrame.TextRange: Text, then Font.Name, Size, Bold, Italic, Underline
// and Color.RGB.
ComResult<ShapeTextStyle> read_shape_text_style(IDispatch* shape);

struct NamedTextStyle {
    std::string name;
    ComPtr<IDispatch> item;
    ShapeTextStyle style;
};
// Item(name) on the collection and its text style; nothing on any failure.
std::optional<NamedTextStyle> read_named_item_text_style(IDispatch* collection, std::string_view name);

// Every text element the chart's document can carry (list_chart_text_elements,
// shown or not), read from the stored document once per group and document
// and kept per thread. Entries are
// keyed by the group's Id together with its chart id and document text, so
// that groups of other slides or decks with the same Id never share one.
// Empty when the group is no native chart or a read fails.
std::vector<std::string> read_cached_group_list(IDispatch* group);
// Tests: the entries kept on this thread.
std::size_t cached_group_lists_for_tests();

}  // namespace kg::addin
