// The add-in's text measuring vocabulary: the style of a request (the
// engine's FontSpec, sizes in points), the size of a measured text, a wrapped
// text, and the two ways a measurement fails.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/result.h"
#include "src-pptx-com-addin/engine/text/text_measurer.h"

namespace kg::addin::text {

// family (any case), size (every returned length is in its unit), bold, italic.
using TextStyle = chart::text::FontSpec;

using TextSize = chart::text::TextSize;

struct WrappedText {
    std::vector<std::string> line_texts;
    TextSize size;
};

struct MeasureError {
    enum class Kind : std::uint8_t {
        FontMissing,  // `text` names the face: "<family>" or "<family> bold|italic|bold italic"
        Failed,       // `text` is the message
    };
    Kind kind = Kind::Failed;
    std::string text;

    static MeasureError font_missing(std::string face) { return {Kind::FontMissing, std::move(face)}; }
    static MeasureError failed(std::string message) { return {Kind::Failed, std::move(message)}; }
    bool is_font_missing() const { return kind == Kind::FontMissing; }

    friend bool operator==(const MeasureError&, const MeasureError&) = default;
};

template <class T>
using MeasureResult = Result<T, MeasureError>;

// "font size " and the size in its shortest exact decimal form ("0", "-1.5",
// "NaN", "inf", "-inf").
std::string invalid_size_message(double size);

// The face name of a missing face: the family, followed by " bold italic",
// " bold" or " italic" as asked.
std::string face_name(const std::string& family, bool bold, bool italic);

}  // namespace kg::addin::text
