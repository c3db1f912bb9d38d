// Where a PDF page lands on the paper: the sheet a page asks for, the paper
// chosen for it, where it is drawn (at its own size, or scaled down to the
// printable area) and how large a raster of it may be. Lengths are in
// hundredths of an inch, as printer drivers report paper; a PDF page's size
// comes in device-independent pixels (96 per inch).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"

namespace kg::platform {

// How a PDF page is placed on the paper.
enum class PrintScaling : std::uint8_t { Exact = 0, ShrinkToFit = 1 };

// The largest sheet a page may ask for: 128 inches a side.
inline constexpr double kMaxSheetDip = 12288.0;

struct SheetGeometry {
    double draw_width = 0;   // the page's size in hundredths of an inch
    double draw_height = 0;
    bool landscape = false;  // wider than high
    int paper_width = 1;     // the shorter side, rounded, at least 1
    int paper_height = 1;    // the longer side
    friend bool operator==(const SheetGeometry&, const SheetGeometry&) = default;
};

// A page of `width` × `height` device-independent pixels; an error
// ("invalid_sheet") for a size that is not a finite number above 0 and at
// most 128 inches.
Result<SheetGeometry> sheet_geometry(double width, double height);
inline constexpr const char* kInvalidSheetMessage = "the PDF sheet dimensions are invalid or exceed 128 inches";

// A paper size a printer offers (portrait: width the shorter side).
struct PaperSize {
    std::string name;
    int width = 0;
    int height = 0;
    friend bool operator==(const PaperSize&, const PaperSize&) = default;
};

enum class PaperSource { Matched, PrinterDefault, Custom };

struct PaperChoice {
    PaperSource source = PaperSource::Custom;
    PaperSize paper;
    friend bool operator==(const PaperChoice&, const PaperChoice&) = default;
};

// The paper for a sheet: the first offered size within 1 hundredth of an
// inch of the sheet's paper in both sides; else, shrinking to fit, the
// printer's default paper (an error "no_default_paper" without one); else a
// custom size "PDF sheet" of the sheet's own paper.
Result<PaperChoice> choose_paper(const std::vector<PaperSize>& offered, const SheetGeometry& sheet,
                                 PrintScaling scaling, const std::optional<PaperSize>& default_paper);
inline constexpr const char* kCustomPaperName = "PDF sheet";

struct DrawBox {
    double x = 0, y = 0, width = 0, height = 0;
    friend bool operator==(const DrawBox&, const DrawBox&) = default;
};

// A printable area as the driver reports it, and its hard margins.
struct PrintableArea {
    double x = 0, y = 0, width = 0, height = 0;
    double hard_margin_x = 0, hard_margin_y = 0;
};

// The page at its own size, from the paper's physical corner (not the
// printable area's).
DrawBox exact_draw_box(const SheetGeometry& sheet, double hard_margin_x, double hard_margin_y);
// The page scaled down (never up) to the printable area and centred in it.
// Errors: "invalid_area" (a value that is not finite), "no_area" (an empty
// area).
Result<DrawBox> shrink_draw_box(const SheetGeometry& sheet, const PrintableArea& area);
// At its own size the page needs the paper's bounds within 2 hundredths of
// an inch of its own.
bool page_bounds_fit(const SheetGeometry& sheet, double bounds_width, double bounds_height);
inline constexpr const char* kPaperMismatchMessage =
    "the printer cannot use the PDF sheet size; select matching paper and try again";

// The raster of a page at `dpi` (clamped to 72..600): its pixels, lowered so
// that no side exceeds 32,768 and the whole stays within 64 million.
struct RenderSize {
    long width = 1, height = 1;
    friend bool operator==(const RenderSize&, const RenderSize&) = default;
};
RenderSize render_size(const SheetGeometry& sheet, double dpi);

// The sizes of a PDF's pages (their MediaBox, in points), in page order; at
// most `limit` of them. Empty when none is found.
struct PageSize {
    double width = 0, height = 0;
};
std::vector<PageSize> pdf_page_sizes(std::string_view pdf, std::size_t limit = 10000);
// The sheets of a PDF's pages; an error with kInvalidSheetMessage when a
// page's size is out of range.
Result<std::vector<SheetGeometry>> pdf_sheets(std::string_view pdf);

// CUPS's paper sizes, by the names `lp` takes.
const std::vector<PaperSize>& cups_paper_sizes();

}  // namespace kg::platform
