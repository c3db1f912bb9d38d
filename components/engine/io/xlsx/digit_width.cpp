/*
 * Works out how many whole pixels one character of column width takes, using a measurer shared by
 * the whole process through an atomic pointer. The workbook overload loads that pointer and passes
 * it on with the font of style 0.
 */
#include "components/engine/io/xlsx/digit_width.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace kg::sheet::io {

namespace {

std::atomic<std::shared_ptr<const DigitWidthMeasure>>& process_measure() {
    static std::atomic<std::shared_ptr<const DigitWidthMeasure>> measure;
    return measure;
}

}  // namespace

int book_digit_width(const Font& normal, const DigitWidthMeasure* measure) {
    // Written as a negation so that a NaN size, which fails every comparison, also takes the
    // default.
    if (measure == nullptr || !(normal.size > 0) || !std::isfinite(normal.size)) return kDefaultDigitWidth;
    const std::optional<double> width = measure->max_digit_width(normal.name, normal.size);
    if (!width || !std::isfinite(*width) || *width <= 0) return kDefaultDigitWidth;
    // Sizes are bounded (409 points at most), so is the width; keep it sane
    // whatever a measurer answers.
    return static_cast<int>(std::clamp(std::round(*width), 1.0, 1000.0));
}

int book_digit_width(const Workbook& workbook) {
    // The loaded pointer lives until the call returns, so replacing the measurer meanwhile cannot
    // free it.
    return book_digit_width(workbook.styles.get(0).font, digit_width_measure().get());
}

float max_column_width_pixels(int digit_width) {
    // At 8 pixels, 255 * 8 + 5 = 2045 is cut to 1800.
    const double d = std::max(digit_width, 1);
    return static_cast<float>(std::min(kMaxColumnWidthChars * d + 5, static_cast<double>(kSheetMaxColumnWidth)));
}

void set_digit_width_measure(std::shared_ptr<const DigitWidthMeasure> measure) {
    process_measure().store(std::move(measure));
}

std::shared_ptr<const DigitWidthMeasure> digit_width_measure() { return process_measure().load(); }

}  // namespace kg::sheet::io
