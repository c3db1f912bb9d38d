// The machine's fonts measuring the unit of the column widths spreadsheet
// files store (the Normal font's widest digit): what the data sheet's window
// and kg-sheet hand the engine's file readers and writers when they start,
// so a book in a font other than Calibri 11 keeps the widths it shows.
#pragma once

#include <map>
#include <mutex>
#include <string>
#include <utility>

#include "components/engine/io/xlsx/digit_width.h"

namespace kg::sheet {

// The face's widest digit through the platform's fonts (the face, else its
// metric twin; none for a face with neither installed). Each face and size
// is measured once: the Column Width dialog and the resize tip ask on every
// frame, and opening a face each time would cost a font file's read.
class FontDigitWidthMeasure final : public io::DigitWidthMeasure {
public:
    std::optional<double> max_digit_width(std::string_view face, float size_points) const override;

private:
    mutable std::mutex mutex_;
    mutable std::map<std::pair<std::string, float>, std::optional<double>> measured_;
};

// Installs it as the process's measurer (io::set_digit_width_measure).
void hand_digit_widths_to_engine();

}  // namespace kg::sheet
