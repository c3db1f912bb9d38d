// The machine's fonts for the text a PDF's standard fonts cannot carry: the
// shaper the window (and `kg-sheet pdf`) hands the PDF writer, so such text
// prints in embedded faces, shaped and in reading order as the grid shows it.
#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "formats/pdf/pdf_writer.h"
#include "toolkit/fonts/font_set.h"

namespace kg::sheet {

// Lines shaped in the metric twins of the standard fonts (Liberation Sans,
// Serif and Mono for Helvetica, Times and Courier, in their weight and
// style) with the script fallbacks of the machine's font list. A font set
// belongs to one thread, so the shaper takes a lock: exports may run on any
// thread. Shaped lines are kept (a line is measured before it is drawn).
class MachinePdfTextShaper final : public formats::pdf::PdfTextShaper {
public:
    // Nothing when the machine has none of the families.
    static std::shared_ptr<MachinePdfTextShaper> create();
    std::optional<formats::pdf::PdfShapedLine> shape(std::string_view utf8, int font) const override;

private:
    explicit MachinePdfTextShaper(std::shared_ptr<toolkit::FontSet> fonts) : fonts_(std::move(fonts)) {}
    std::shared_ptr<const formats::pdf::PdfFontFace> pdf_face(std::uint32_t face) const;

    std::shared_ptr<toolkit::FontSet> fonts_;
    mutable std::mutex lock_;
    mutable std::vector<std::shared_ptr<const formats::pdf::PdfFontFace>> faces_;  // by the set's face
    mutable std::unordered_map<std::string, formats::pdf::PdfShapedLine> lines_;   // by font and text
};

// What the program does when it starts: PDFs carry every character from now
// on (set_pdf_text_shaper). Once per process; later calls change nothing.
void hand_print_text_fonts_to_pdf();

}  // namespace kg::sheet
