/*
 * Turns page sizes into sheets, then sheets into papers, draw boxes and raster sizes.
 * pdf_page_sizes scans the raw bytes of a PDF for page boxes, and pdf_sheets passes each through
 * sheet_geometry, which is where sizes are checked. The other functions divide by or scale the
 * sheet's sizes without checking them again, so they rely on a sheet that sheet_geometry accepted.
 * Nothing is shared between calls except the constant table of CUPS papers.
 */
#include "platform/print/page_geometry.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace kg::platform {

// A page of 816 x 1056 pixels becomes 850 x 1100 hundredths. The draw sizes keep the page's
// orientation and fractions, while the paper is rounded and turned to portrait, so a page of 1056
// x 816 gets the same paper with `landscape` set.
Result<SheetGeometry> sheet_geometry(double width, double height) {
    const auto valid = [](double v) { return std::isfinite(v) && v > 0 && v <= kMaxSheetDip; };
    if (!valid(width) || !valid(height)) return Error{"invalid_sheet", kInvalidSheetMessage};
    SheetGeometry sheet;
    sheet.draw_width = width * 100.0 / 96.0;
    sheet.draw_height = height * 100.0 / 96.0;
    sheet.landscape = width > height;
    // A side of 0.4 pixels is 0.42 hundredths and would round to 0; the lower bound keeps the
    // paper at 1.
    const auto side = [](double v) { return std::max(1, static_cast<int>(std::lround(v))); };
    sheet.paper_width = side(std::min(sheet.draw_width, sheet.draw_height));
    sheet.paper_height = side(std::max(sheet.draw_width, sheet.draw_height));
    return sheet;
}

Result<PaperChoice> choose_paper(const std::vector<PaperSize>& offered, const SheetGeometry& sheet,
                                 PrintScaling scaling, const std::optional<PaperSize>& default_paper) {
    // The order of `offered` decides: the first size within the tolerance wins, even if a later
    // one is closer. The tolerance absorbs rounding differences between the page's size and the
    // printer's.
    for (const PaperSize& paper : offered)
        if (std::abs(paper.width - sheet.paper_width) <= 1 && std::abs(paper.height - sheet.paper_height) <= 1)
            return PaperChoice{PaperSource::Matched, paper};
    if (scaling == PrintScaling::ShrinkToFit) {
        if (!default_paper) return Error{"no_default_paper", "the printer has no default paper for shrink-to-fit"};
        return PaperChoice{PaperSource::PrinterDefault, *default_paper};
    }
    return PaperChoice{PaperSource::Custom, PaperSize{kCustomPaperName, sheet.paper_width, sheet.paper_height}};
}

// The box is placed relative to a point inside the hard margins, so negative offsets lead back to
// the paper's corner.
DrawBox exact_draw_box(const SheetGeometry& sheet, double hard_margin_x, double hard_margin_y) {
    return DrawBox{-hard_margin_x, -hard_margin_y, sheet.draw_width, sheet.draw_height};
}

Result<DrawBox> shrink_draw_box(const SheetGeometry& sheet, const PrintableArea& area) {
    for (double v : {area.x, area.y, area.width, area.height, area.hard_margin_x, area.hard_margin_y})
        if (!std::isfinite(v)) return Error{"invalid_area", "the printer reported an invalid printable area"};
    if (area.width <= 0 || area.height <= 0) return Error{"no_area", "the printer has no printable area"};
    // The smaller ratio wins so that both sides fit, and 1.0 prevents enlarging. A sheet of 850 x
    // 1100 in an area of 850 x 550 gets 0.5, so it is drawn 425 x 550 with 212.5 free on each
    // side.
    const double scale = std::min({1.0, area.width / sheet.draw_width, area.height / sheet.draw_height});
    const double w = sheet.draw_width * scale;
    const double h = sheet.draw_height * scale;
    return DrawBox{area.x + (area.width - w) / 2 - area.hard_margin_x, area.y + (area.height - h) / 2 - area.hard_margin_y,
                   w, h};
}

bool page_bounds_fit(const SheetGeometry& sheet, double bounds_width, double bounds_height) {
    return std::abs(bounds_width - sheet.draw_width) <= 2 && std::abs(bounds_height - sheet.draw_height) <= 2;
}

RenderSize render_size(const SheetGeometry& sheet, double dpi) {
    // std::clamp would pass a NaN through, so a resolution that is not finite becomes 72 first.
    dpi = std::clamp(std::isfinite(dpi) ? dpi : 72.0, 72.0, 600.0);
    const double w = std::ceil(sheet.draw_width / 100.0 * dpi);
    const double h = std::ceil(sheet.draw_height / 100.0 * dpi);
    // The factor applies to both sides, so the pixel count falls with its square, hence the root.
    // For 9216 x 9216 it is about 0.868, which gives 8000 x 8000.
    const double factor = std::min({1.0, 32768.0 / std::max(w, h), std::sqrt(64000000.0 / (w * h))});
    // Rounding down keeps the result within the limits; the lower bound keeps a very thin page
    // from losing a side altogether.
    const auto side = [&](double v) { return std::max(1L, static_cast<long>(std::floor(v * factor))); };
    return RenderSize{side(w), side(h)};
}

namespace {

bool pdf_space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\0'; }

// One PDF number at `at` (after white space); advances past it.
std::optional<double> pdf_number(std::string_view text, std::size_t& at) {
    while (at < text.size() && pdf_space(text[at])) ++at;
    std::size_t end = at;
    while (end < text.size() && end - at < 32 && (std::isdigit(static_cast<unsigned char>(text[end])) ||
                                                  text[end] == '.' || text[end] == '-' || text[end] == '+'))
        ++end;
    if (end == at) return std::nullopt;
    std::string token(text.substr(at, end - at));
    // std::from_chars accepts no leading plus sign, so it is removed. A bare fraction gets its
    // zero: "-.5" becomes "-0.5".
    if (token.front() == '+') token.erase(0, 1);
    if (token.front() == '.') token.insert(0, "0");
    if (token.starts_with("-.")) token.insert(1, "0");
    double value = 0;
    const auto [ptr, ec] = std::from_chars(token.data(), token.data() + token.size(), value);
    // The whole token must be a number: "1-2" is refused, not read as 1. `at` moves past the token
    // only on success.
    if (ec != std::errc() || ptr != token.data() + token.size()) return std::nullopt;
    at = end;
    return value;
}

}  // namespace

std::vector<PageSize> pdf_page_sizes(std::string_view pdf, std::size_t limit) {
    std::vector<PageSize> sizes;
    constexpr std::string_view kKey = "/MediaBox";
    // Each search resumes from `at`, which the body has already moved past the key, so no box is
    // found twice.
    for (std::size_t at = pdf.find(kKey); at != std::string_view::npos && sizes.size() < limit;
         at = pdf.find(kKey, at)) {
        at += kKey.size();
        while (at < pdf.size() && pdf_space(pdf[at])) ++at;
        // A key followed by something other than an array, such as a reference to another object,
        // adds no page.
        if (at >= pdf.size() || pdf[at] != '[') continue;
        ++at;
        // Two opposite corners. The differences are taken as absolute values, so either corner may
        // come first.
        double box[4];
        bool read = true;
        for (double& v : box) {
            const auto n = pdf_number(pdf, at);
            if (!n) {
                read = false;
                break;
            }
            v = *n;
        }
        // A box that cannot be read counts as a page of no size: it fails the check.
        sizes.push_back(read ? PageSize{std::abs(box[2] - box[0]), std::abs(box[3] - box[1])} : PageSize{});
    }
    return sizes;
}

// One bad page fails the whole PDF, and a box that could not be read arrives here as 0 x 0, which
// sheet_geometry refuses. A PDF with no box found is no error: the list is just empty.
Result<std::vector<SheetGeometry>> pdf_sheets(std::string_view pdf) {
    std::vector<SheetGeometry> sheets;
    for (const PageSize& page : pdf_page_sizes(pdf)) {
        // Points (72 per inch) to device-independent pixels (96 per inch).
        auto sheet = sheet_geometry(page.width * 96.0 / 72.0, page.height * 96.0 / 72.0);
        if (!sheet) return sheet.error();
        sheets.push_back(*sheet);
    }
    return sheets;
}

// Each size is in portrait, as choose_paper compares it with the sheet's shorter and longer sides.
// The names go to `lp` unchanged through lp_media.
const std::vector<PaperSize>& cups_paper_sizes() {
    static const std::vector<PaperSize> sizes = {
        {"Letter", 850, 1100}, {"Legal", 850, 1400}, {"A4", 827, 1169},        {"A3", 1169, 1654},
        {"A5", 583, 827},      {"Tabloid", 1100, 1700}, {"Executive", 725, 1050},
    };
    return sizes;
}

}  // namespace kg::platform
