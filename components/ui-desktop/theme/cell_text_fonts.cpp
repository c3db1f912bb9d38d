/*
 * Measures cell text in sheet units and counts its wrapped lines, by laying it out with a toolkit
 * font set at the grid's 100 % scale. A measurer holds either a ready set or a function that
 * yields font families, which the first measurement turns into a set. The public methods check
 * their numbers, take the lock, get the set through fonts_locked, lay out the text and scale the
 * result back. The free functions at the end install such a measurer in the engine.
 */
#include "components/ui-desktop/theme/cell_text_fonts.h"

#include <cmath>
#include <utility>

#include "toolkit/fonts/text_layout.h"

namespace kg::sheet {

namespace {

// The em size the grid lays a text of the size out in at 100 %, as it
// computes it, and its widths back in sheet units.
double grid_em_size(float font_size) { return static_cast<double>(kSheetUnitPoints * font_size) * 96.0 / 72.0; }
// Undoes the scale in grid_em_size: 11-point text is laid out at about 11.73 points, and a
// laid-out width of 80 points comes back as 100 units.
float grid_units(double points) { return static_cast<float>(points / kSheetUnitPoints); }

}  // namespace

FontCellTextMeasure::FontCellTextMeasure(std::shared_ptr<toolkit::FontSet> fonts, std::string family,
                                         CellFamilyOf family_of)
    : fonts_(std::move(fonts)), family_(std::move(family)), family_of_(std::move(family_of)) {
    if (fonts_ && !fonts_->find_family(family_)) family_.clear();  // the set's first family
}

// Wraps the list in a function, so both deferred forms share one path and fonts_ stays null until
// the first measurement.
FontCellTextMeasure::FontCellTextMeasure(std::vector<toolkit::FontFamilySpec> families, std::string family,
                                         CellFamilyOf family_of)
    : FontCellTextMeasure(
          [families = std::move(families)] { return families; }, std::move(family), std::move(family_of)) {}

FontCellTextMeasure::FontCellTextMeasure(CellFontFamilies families, std::string family, CellFamilyOf family_of)
    : pending_(std::move(families)), family_(std::move(family)), family_of_(std::move(family_of)) {}

toolkit::FontSet* FontCellTextMeasure::fonts_locked() const {
    if (pending_) {
        const std::vector<toolkit::FontFamilySpec> families = pending_();
        // Cleared before the set is made, so a failed attempt is not repeated: later calls find
        // fonts_ null and measure 0.
        pending_ = nullptr;
        if (!families.empty())
            if (auto made = toolkit::FontSet::create(families)) fonts_ = std::move(*made);
        // The constructor's check of the family name, put off until there is a set to look in.
        if (fonts_ && !fonts_->find_family(family_)) family_.clear();
    }
    return fonts_.get();
}

float FontCellTextMeasure::line_width(std::string_view line, float font_size, bool bold) const {
    // Written as a negation so that NaN is turned away along with zero and negative sizes.
    if (!(font_size > 0) || !std::isfinite(font_size)) return 0.0f;
    const std::lock_guard<std::mutex> hold(lock_);
    toolkit::FontSet* fonts = fonts_locked();
    if (!fonts) return 0.0f;
    const toolkit::FontRequest request{family_, grid_em_size(font_size), bold ? 700 : 400, false};
    const auto width = toolkit::text_width(*fonts, request, line);
    return width.ok() ? grid_units(*width) : 0.0f;
}

float FontCellTextMeasure::face_line_width(std::string_view face, std::string_view line, float font_size, bool bold,
                                           bool italic) const {
    // Must come before the lock is taken: line_width locks the same non-recursive mutex.
    if (!family_of_) return line_width(line, font_size, bold);
    if (!(font_size > 0) || !std::isfinite(font_size)) return 0.0f;
    // Held while family_of_ runs as well, so that function must not measure through this object.
    const std::lock_guard<std::mutex> hold(lock_);
    toolkit::FontSet* fonts = fonts_locked();
    if (!fonts) return 0.0f;
    // Asked once the set is made: finding its families registers them.
    const std::string family = family_of_(face, bold, italic);
    const auto width = toolkit::text_width(*fonts, face_request(*fonts, family, font_size, bold, italic), line);
    return width.ok() ? grid_units(*width) : 0.0f;
}

toolkit::FontRequest FontCellTextMeasure::face_request(toolkit::FontSet& fonts, const std::string& family,
                                                       float font_size, bool bold, bool italic) const {
    // As the grid asks: the style's family, at the regular weight and
    // upright (each styled family holds its styled face); without one, the
    // measurer's family in the weight and slant.
    if (family_of_ && fonts.find_family(family)) return {family, grid_em_size(font_size), 400, false};
    // Italic counts only with family_of_ set; without it the request equals line_width's, which is
    // upright.
    return {family_, grid_em_size(font_size), bold ? 700 : 400, family_of_ && italic};
}

std::uint64_t FontCellTextMeasure::face_wrapped_lines(std::string_view face, std::string_view line, float font_size,
                                                      bool bold, bool italic, float width) const {
    if (!(font_size > 0) || !std::isfinite(font_size) || !(width > 0) || !std::isfinite(width)) return 0;
    const std::lock_guard<std::mutex> hold(lock_);
    toolkit::FontSet* fonts = fonts_locked();
    if (!fonts) return 0;
    // Without family_of_ the name goes unused, as face_request tests family_of_ first.
    const std::string family = family_of_ ? family_of_(face, bold, italic) : std::string();
    toolkit::LayoutOptions options;
    // Brings the width to the scale of the em size: 100 units wrap at 80 points.
    options.max_width = static_cast<double>(width) * kSheetUnitPoints;
    options.wrap = true;
    const auto laid = toolkit::layout_text(*fonts, face_request(*fonts, family, font_size, bold, italic), line, options);
    // A failed layout gives 0, the same answer as unusable input or no fonts.
    return laid.ok() ? laid->lines().size() : 0;
}

void hand_cell_text_fonts_to_engine(std::shared_ptr<toolkit::FontSet> fonts, std::string family,
                                    CellFamilyOf family_of) {
    set_cell_text_measure(
        std::make_shared<FontCellTextMeasure>(std::move(fonts), std::move(family), std::move(family_of)));
}

void hand_cell_text_fonts_to_engine(std::vector<toolkit::FontFamilySpec> families, std::string family,
                                    CellFamilyOf family_of) {
    set_cell_text_measure(
        std::make_shared<FontCellTextMeasure>(std::move(families), std::move(family), std::move(family_of)));
}

// The function runs at the first measurement, on whichever thread asks, so what it captures must
// still be alive then.
void hand_cell_text_fonts_to_engine(CellFontFamilies families, std::string family, CellFamilyOf family_of) {
    set_cell_text_measure(
        std::make_shared<FontCellTextMeasure>(std::move(families), std::move(family), std::move(family_of)));
}

}  // namespace kg::sheet
