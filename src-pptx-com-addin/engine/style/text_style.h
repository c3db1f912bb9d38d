// The text block of a draw element and the reader that fills it from a
// document's text options.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "base/json.h"

namespace kg::chart {

// What a text element shows and how. Lengths are in points.
struct TextStyle {
    std::optional<double> font_size;  // absent = 12
    std::optional<double> rotation;   // degrees, clockwise (-90 on a left axis title)
    // A fixed text box (width, height) centred on the element's bounds instead
    // of filling them.
    std::optional<std::pair<double, double>> box_size;
    std::optional<double> wrap_width;  // absent = no wrapping
    // The width the host lays the text out at (its widest line, or the wrap
    // width when it wraps), once a title's box was fitted to it; the native
    // chart sizes that title's text shape by it. Absent for other texts.
    std::optional<double> measured_width;
    std::string text;
    std::optional<std::string> font_family;
    std::optional<std::string> font_color;
    std::optional<std::string> align;  // "left", "center" or "right"
    bool bold = false;
    bool italic = false;
    bool underline = false;

    friend bool operator==(const TextStyle&, const TextStyle&) = default;
};

// Reads the font of a text option block:
//   fontFamily      string, else "Arial" (an empty string stays empty)
//   fontSize        number, else 12
//   fontWeight      "700" or "bold" (exact) is bold; the number 700 is not
//   fontStyle       "italic" (exact)
//   textDecoration  a string containing "underline"
//   fontColor       a usable colour, else "#000000"
// rotation, box_size and wrap_width stay absent. Never fails.
TextStyle read_font_style(std::string text, const Json& options, std::string_view align);

// The style patch of one element: options.overrides.byValue[key] when
// `by_value`, else options.overrides.byIndex["<index>"]; null when any step
// is missing.
const Json& style_overrides_for(const Json& options, bool by_value, std::uint64_t index,
                                std::string_view key);

// A copy of `options` with the string-valued fontWeight, fontStyle,
// textDecoration and fontColor of the element's override applied. fontSize and
// fontFamily are never overridden here.
Json text_style_with_overrides(const Json& options, bool by_value, std::uint64_t index,
                               std::string_view key);

// read_font_style(text, text_style_with_overrides(options, by_value, index,
// key), align), without the copy.
TextStyle read_font_style_with_overrides(std::string text, const Json& options, bool by_value, std::uint64_t index,
                                         std::string_view key, std::string_view align);

// read_font_style_with_overrides for many elements of one option block and
// alignment (the labels of an axis): the style without a patch is read once,
// and each element without one takes a copy with its text.
class OverriddenFontReader {
public:
    OverriddenFontReader(const Json& options, std::string_view align);
    TextStyle read(std::string text, bool by_value, std::uint64_t index, std::string_view key) const;

private:
    const Json& options_;
    std::string align_;
    bool by_index_patches_ = false;  // overrides.byIndex holds a member
    bool by_value_patches_ = false;  // overrides.byValue holds a member
    TextStyle plain_;
};

}  // namespace kg::chart
