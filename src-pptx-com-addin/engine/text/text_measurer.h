// The host's text measurer, as the engine sees it. The host (the add-in, or a
// test) implements it; the engine borrows it for one build and never owns it.
// The host's own name for the font request may differ: here it is FontSpec,
// kept apart from the drawing's TextStyle.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/result.h"

namespace kg::chart::text {

// What the host is asked to measure with. The engine's measuring chain leaves
// both flags 0; the add-in's own text-box measuring passes an element's flags.
struct FontSpec {
    std::string family;
    double size_pt = 0;      // points (pixel size x 0.75)
    std::uint8_t bold = 0;
    std::uint8_t italic = 0;

    friend bool operator==(const FontSpec&, const FontSpec&) = default;
};

// A text laid out without wrapping: its widest line, the height of all its
// lines and how many there are. Lengths in the unit of the font size.
struct TextSize {
    double width = 0;
    double height = 0;
    std::uint64_t lines = 1;

    friend bool operator==(const TextSize&, const TextSize&) = default;
};

class TextMeasurer {
public:
    virtual ~TextMeasurer() = default;
    // The width of `text` in points, or an error when the host cannot measure it.
    virtual Result<double> measure(std::string_view text, const FontSpec& font) = 0;
    // The size of `text` laid out without wrapping, each CR, LF or VT
    // starting a line (CR LF starts two). A host that lays texts out answers
    // its own; the default measures each line's width with `measure` and
    // gives every line the font's line height (text_line_height).
    virtual Result<TextSize> measure_size(std::string_view text, const FontSpec& font);
    // Whether the host can draw the family.
    virtual bool has_font(const FontSpec& font) = 0;
    // True for a stand-in that fails every measurement: the measuring chain
    // then goes straight to the estimate without building a request.
    virtual bool never_answers() const { return false; }
};

}  // namespace kg::chart::text
