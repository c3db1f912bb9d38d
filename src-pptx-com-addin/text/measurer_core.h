// The replaceable part of a text measurer: its font collection (system fonts
// and cloud fonts) with every cache that depends on it. A new cloud font
// replaces the whole core.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "base/result.h"
#include "platform/text/font_collection.h"
#include "platform/text/text_layout.h"
#include "src-pptx-com-addin/text/measure_types.h"
#include "src-pptx-com-addin/text/measurer_environment.h"

namespace kg::addin::text {

// The answer of a face check: present, or a MeasureError.
struct FaceCheck {
    bool present = false;
    MeasureError error;  // when not present
};

// Cache keys compare the family ASCII lower-cased, the size by its bits and
// the text byte for byte.
struct StyleKey {
    std::string family;
    std::uint64_t size_bits = 0;
    bool bold = false;
    bool italic = false;
    friend bool operator==(const StyleKey&, const StyleKey&) = default;
};
struct MeasureKey {
    std::string text;
    StyleKey style;
    friend bool operator==(const MeasureKey&, const MeasureKey&) = default;
};
struct StyleKeyHash {
    std::size_t operator()(const StyleKey& k) const;
};
struct MeasureKeyHash {
    std::size_t operator()(const MeasureKey& k) const;
};

StyleKey style_key(const TextStyle& style);

struct MeasurerCore {
    std::unique_ptr<platform::text::FontCollection> fonts;
    std::size_t cloud_font_count = 0;  // cloud font files the collection took in
    std::unordered_map<StyleKey, platform::text::TextRequest, StyleKeyHash> text_formats;
    std::unordered_map<StyleKey, FaceCheck, StyleKeyHash> face_checks;  // size_bits 0
    std::unordered_map<MeasureKey, TextSize, MeasureKeyHash> measurements;
};

// The collection of the system fonts and every cloud font file that can be
// read, in the order collected. Errors: the font library cannot start.
Result<std::unique_ptr<MeasurerCore>> build_measurer_core(const MeasurerEnvironment& env);

// Whether the family has a real face of the asked weight and style:
// FontMissing "<family>" when there is no such family, "<family> bold" (or
// " italic", " bold italic") when the face would only be simulated. Cached
// per core, whatever the answer.
FaceCheck check_font_face(MeasurerCore& core, const TextStyle& style);

// The widths of the text's lines (one at least) at the style's size: glyph
// advances rounded to 1/8 and summed per line, plus the font's kerning pairs
// when `kerning` is on. Errors: Failed with the font library's message.
MeasureResult<std::vector<double>> line_widths(MeasurerCore& core, std::string_view text, const TextStyle& style,
                                               bool kerning);

}  // namespace kg::addin::text
