// The bounds every reader of a presentation file keeps: the simulated
// presentation application's reader and writer, and the think-cell chart
// reader, which works on a saved deck's bytes.
#pragma once

#include <cstddef>

#include "formats/opc/zip.h"

namespace kg::formats::pptx {

// Slides of one presentation.
inline constexpr std::size_t kMaxSlides = 10000;

// Zip entries of one presentation file. A slide takes several: its part and
// relationships, its notes and theirs, a tags part for each chart group,
// its pictures and embedded charts (part, relationships, workbook). Twenty
// a slide lets a deck at the slide limit be read (and saved, as the writer
// stays within what its reader takes); the archive's byte bounds still
// hold, so the central directory of a hostile file stays small.
inline constexpr std::size_t kMaxPackageEntries = 20 * kMaxSlides;

// The zip reader's bounds for a presentation: its defaults but for the
// entries.
inline opc::ZipLimits presentation_zip_limits() {
    opc::ZipLimits limits;
    limits.max_entries = kMaxPackageEntries;
    return limits;
}

}  // namespace kg::formats::pptx
