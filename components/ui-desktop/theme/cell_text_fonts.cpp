#include "components/ui-desktop/theme/cell_text_fonts.h"

#include <cmath>
#include <utility>

#include "toolkit/fonts/text_layout.h"

namespace kg::sheet {

FontCellTextMeasure::FontCellTextMeasure(std::shared_ptr<toolkit::FontSet> fonts, std::string family)
    : fonts_(std::move(fonts)), family_(std::move(family)) {
    if (fonts_ && !fonts_->find_family(family_)) family_.clear();  // the set's first family
}

float FontCellTextMeasure::line_width(std::string_view line, float font_size, bool bold) const {
    if (!fonts_ || !(font_size > 0) || !std::isfinite(font_size)) return 0.0f;
    const toolkit::FontRequest request{family_, font_size * 96.0 / 72.0, bold ? 700 : 400, false};
    const std::lock_guard<std::mutex> hold(lock_);
    const auto width = toolkit::text_width(*fonts_, request, line);
    return width.ok() ? static_cast<float>(*width) : 0.0f;
}

void hand_cell_text_fonts_to_engine(std::shared_ptr<toolkit::FontSet> fonts, std::string family) {
    set_cell_text_measure(std::make_shared<FontCellTextMeasure>(std::move(fonts), std::move(family)));
}

}  // namespace kg::sheet
