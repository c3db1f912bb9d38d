// Presentations as Office Open XML (.pptx) files.
//
// write_pptx gives the same bytes for the same model. A presentation that
// was read from a file keeps its source: every part the model does not hold
// is written back byte for byte, and inside the slides, the presentation part
// and the theme whatever the model does not read stays as it was.
//
// read_pptx bounds everything it reads (the package's limits, then slides,
// shapes, group nesting, tags, text runs and freeform points) and refuses a
// damaged or hostile file with an error naming what is wrong.
#pragma once

#include <string>
#include <string_view>

#include "base/result.h"
#include "formats/opc/package.h"
#include "formats/pptx/package_limits.h"
#include "sim/ppt/model.h"
#include "sim/ppt/pptx/shape_xml.h"

namespace kg::sim::ppt {

struct PptxLimits {
    formats::opc::PackageLimits package = [] {
        formats::opc::PackageLimits limits;  // the package's defaults, a presentation's zip bounds
        limits.zip = formats::pptx::presentation_zip_limits();
        return limits;
    }();
    std::size_t max_slides = formats::pptx::kMaxSlides;
    std::size_t max_tags = 10000;  // in one tags part
    // Tags of the presentation, its slides and shapes, in all: the bytes of
    // their names and values plus kTagRecordBytes a tag, counted for every
    // owner (a tags part that several shapes name counts for each).
    std::size_t max_total_tag_bytes = std::size_t{16} << 20;
    // Elements of the parts the model reads (presentation, theme, layouts,
    // slides, tags parts), in all; the package's limit bounds its
    // relationships parts apart.
    std::size_t max_elements = 500'000;
    pptx::ShapeReadLimits shapes;
};
inline constexpr std::size_t kTagRecordBytes = 64;

// Errors: "bad_presentation" (the package's "bad_package" message within it),
// also for a deck past what read_pptx with `reading` takes (slides, entries,
// tag bytes, archive size): nothing is written that could not be read again.
Result<std::string> write_pptx(const Presentation& p, const PptxLimits& reading = {});
// A new presentation object, not yet in an application: name and path empty,
// saved, its slides linked to it; a picture whose image the file lacks is
// kept as it is, and so is any other relationship to a part the file lacks
// (a layout, notes slide, theme, tags), each said in `open_warnings`; a
// missing slide or presentation part refuses the file. Errors: "bad_presentation", and
// "password_protected" for a presentation encrypted with a password.
Result<PresentationPtr> read_pptx(std::string_view bytes, const PptxLimits& limits = {});

// Text that XML 1.0 cannot carry (control characters) written as "_xHHHH_",
// and a literal "_xHHHH_" as "_x005F_xHHHH_"; and back.
std::string encode_xml_text(std::string_view text);
std::string decode_xml_text(std::string_view text);

}  // namespace kg::sim::ppt
