// A scripted host measurer for tests and tools: every character is
// `advance_em` of the point size wide, a fixed set of families is available,
// chosen texts fail, and every request is recorded.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "src-pptx-com-addin/engine/text/text_measurer.h"

namespace kg::chart::text {

class FakeTextMeasurer : public TextMeasurer {
public:
    double advance_em = 0.5;                          // width of one character in ems
    std::set<std::string> families = {"Arial"};       // what has_font says yes to
    std::set<std::string> failing_texts;              // texts measure() refuses
    std::vector<std::pair<std::string, FontSpec>> requests;  // every measure() call

    Result<double> measure(std::string_view text, const FontSpec& font) override;
    bool has_font(const FontSpec& font) override { return families.count(font.family) != 0; }
};

}  // namespace kg::chart::text
