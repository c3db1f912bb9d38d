#include "components/engine/io/xlsb/xlsb_page_setup.h"

#include "base/ascii_text.h"
#include "components/engine/io/xlsx/worksheet_element_readers.h"

namespace kg::sheet::io::xlsb {
namespace {

namespace x = formats::xlsx;

// Record types.
enum : std::uint16_t {
    kWsProp = 147, kBeginRwBrk = 392, kEndRwBrk = 393, kBeginColBrk = 394, kEndColBrk = 395, kBrk = 396,
    kMargins = 476, kPageSetup = 477, kPrintOptions = 478, kBeginHeaderFooter = 479, kEndHeaderFooter = 480,
};

// A header or footer is cut to 255 characters once read; longer ones are
// read whole first, up to what a text holds.
constexpr std::uint32_t kMaxHeaderFooterRead = 32767;

}  // namespace

bool XlsbPageSetupReader::take(const XlsbRecord& record) {
    switch (record.type) {
    case kWsProp:
    case kBeginRwBrk:
    case kEndRwBrk:
    case kBeginColBrk:
    case kEndColBrk:
    case kBrk:
    case kMargins:
    case kPageSetup:
    case kPrintOptions:
    case kBeginHeaderFooter:
    case kEndHeaderFooter: break;
    default: return false;
    }
    if (auto read_ok = read(record); !read_ok)
        x::push_import_warning_owned(warnings_, "sheet \"" + sheet_.name + "\": a damaged print settings record was skipped (" +
                                                    x::fmt_open_error(read_ok.error()) + ")");
    return true;
}

XlsbStatus XlsbPageSetupReader::read(const XlsbRecord& record) {
    XlsbFields f(record.payload);
    PrintSettings& p = sheet_.print;
    switch (record.type) {
    case kWsProp: {  // flags first: the sheet fits to pages at 0x100; the rest is not needed
        auto flags = f.u16();
        if (!flags) return flags.error();
        fit_to_page_ = (*flags & 0x100) != 0;
        return {};
    }
    case kMargins: {  // left, right, top, bottom, header, footer in inches
        float* into[] = {&p.margins.left, &p.margins.right, &p.margins.top,
                         &p.margins.bottom, &p.margins.header, &p.margins.footer};
        double inches[6] = {};
        for (double& v : inches) {
            auto read = f.f64();
            if (!read) return read.error();
            v = *read;
        }
        if (auto done = f.finish(); !done) return done;
        for (std::size_t i = 0; i < 6; ++i) *into[i] = margin_from_file(inches[i]).value_or(*into[i]);
        return {};
    }
    case kPageSetup: return read_page_setup(f);
    case kPrintOptions: {  // centred across 0x1, down 0x2, headings 0x4, gridlines 0x8
        auto flags = f.u16();
        if (!flags) return flags.error();
        if (auto done = f.finish(); !done) return done;
        p.center_h = (*flags & 0x1) != 0;
        p.center_v = (*flags & 0x2) != 0;
        p.headings = (*flags & 0x4) != 0;
        p.gridlines = (*flags & 0x8) != 0;
        return {};
    }
    case kBeginHeaderFooter: return read_header_footer(f);
    case kBeginRwBrk:
    case kBeginColBrk: {  // how many breaks, how many of them manual
        if (breaks_ != nullptr) return xlsb_error("page break list inside another");
        for (int i = 0; i < 2; ++i)
            if (auto count = f.u32(); !count) return count.error();
        if (auto done = f.finish(); !done) return done;
        row_breaks_ = record.type == kBeginRwBrk;
        breaks_ = row_breaks_ ? &p.row_breaks : &p.col_breaks;
        breaks_->clear();
        return {};
    }
    case kEndRwBrk:
    case kEndColBrk:
        if (breaks_ == nullptr || row_breaks_ != (record.type == kEndRwBrk)) return xlsb_error("unexpected page break list end");
        breaks_ = nullptr;
        return f.finish();
    case kBrk: return read_break(f);
    default: return f.finish();  // the header and footer end
    }
}

// Paper, scale, resolutions, copies, first page number, pages to fit to,
// then flags (across then down 0x1, landscape 0x2, the first page number
// used 0x80) and the printer settings' relationship.
XlsbStatus XlsbPageSetupReader::read_page_setup(XlsbFields& f) {
    std::uint32_t v[8] = {};  // paper, scale, resolution, vertical resolution, copies, first page, fit wide, fit tall
    if (auto read = f.u32s(v); !read) return read;
    auto flags = f.u16();
    if (!flags) return flags.error();
    if (auto rel = f.nullable_string(255); !rel) return rel.error();
    if (auto done = f.finish(); !done) return done;
    PrintSettings& p = sheet_.print;
    if (auto paper = paper_size_name(v[0])) p.paper = std::string(*paper);
    p.scale = print_scale_from_file(v[1]);
    p.orientation = (*flags & 0x2) != 0 ? PageOrientation::Landscape : PageOrientation::Portrait;
    // A negative first page number is not one the model holds: 1, as a
    // package's unreadable number gives.
    if ((*flags & 0x80) != 0) p.first_page_number = static_cast<std::int32_t>(v[5]) < 0 ? 1u : v[5];
    fit_pages_ = std::pair{fit_pages_from_file(v[6]), fit_pages_from_file(v[7])};
    if ((*flags & 0x1) != 0) x::push_import_warning(warnings_, kPageOrderNotKept);
    return {};
}

// Flags (odd and even pages differ 0x1, the first page differs 0x2, scaled
// with the sheet 0x4, aligned with the margins 0x8), then the odd, even and
// first pages' header and footer, each possibly none.
XlsbStatus XlsbPageSetupReader::read_header_footer(XlsbFields& f) {
    auto flags = f.u16();
    if (!flags) return flags.error();
    std::string texts[6];  // header, footer, even header, even footer, first header, first footer
    bool pictures = false;
    for (std::string& text : texts) {
        auto read = f.nullable_string(kMaxHeaderFooterRead);
        if (!read) return read.error();
        if (*read) text = header_footer_from_file(**read, pictures);
    }
    if (auto done = f.finish(); !done) return done;
    PrintSettings& p = sheet_.print;
    p.different_odd_even = (*flags & 0x1) != 0;
    p.different_first = (*flags & 0x2) != 0;
    p.hf_scale_with_doc = (*flags & 0x4) != 0;
    p.hf_align_with_margins = (*flags & 0x8) != 0;
    p.header = std::move(texts[0]);
    p.footer = std::move(texts[1]);
    p.even_header = std::move(texts[2]);
    p.even_footer = std::move(texts[3]);
    p.first_header = std::move(texts[4]);
    p.first_footer = std::move(texts[5]);
    if (pictures) x::push_import_warning(warnings_, kHeaderFooterPicturesNotKept);
    return {};
}

// One break: the row or column the next page starts at, the span it runs
// over, whether it was set by hand and whether a pivot table made it.
XlsbStatus XlsbPageSetupReader::read_break(XlsbFields& f) {
    if (breaks_ == nullptr) return xlsb_error("page break outside a break list");
    std::uint32_t v[5] = {};
    if (auto read = f.u32s(v); !read) return read;
    if (auto done = f.finish(); !done) return done;
    if (add_page_break_from_file(*breaks_, v[0], row_breaks_, sheet_.name, &warnings_) == PageBreakTaken::outside)
        return xlsb_error("page break outside the sheet");
    return {};
}

namespace {

// Formula tokens of a print name: references to areas and cells, with or
// without a sheet, in each class (reference, value, array); the union of
// two ranges; the header of a sub-expression, whose tokens follow inline;
// parentheses.
enum : std::uint8_t {
    kPtgUnion = 0x10, kPtgParen = 0x15, kPtgRef = 0x24, kPtgArea = 0x25, kPtgMemFunc = 0x29,
    kPtgRef3d = 0x3A, kPtgArea3d = 0x3B,
};

// A row and a column as a formula stores them: the column in the low 14
// bits beside its relative flags.
XlsbResult<CellRef> token_cell(XlsbFields& f, std::uint32_t row) {
    auto col = f.u16();
    if (!col) return col.error();
    const std::uint32_t c = *col & 0x3FFF;
    if (row > kLastRow || c > kLastCol) return xlsb_error("print range outside the sheet");
    return CellRef{row, c};
}

XlsbResult<std::vector<RangeRef>> formula_ranges(std::string_view tokens) {
    XlsbFields f(tokens);
    std::vector<RangeRef> ranges;
    while (f.left() > 0) {
        auto ptg = f.u8();
        if (!ptg) return ptg.error();
        // The class bits (0x20 reference, 0x40 value, 0x60 array) of an operand.
        const std::uint8_t base = *ptg >= 0x20 ? static_cast<std::uint8_t>((*ptg & 0x1F) | 0x20) : *ptg;
        if (base == kPtgUnion || base == kPtgParen) continue;
        if (base == kPtgMemFunc) {
            if (auto cce = f.u16(); !cce) return cce.error();
            continue;
        }
        if (base != kPtgRef && base != kPtgArea && base != kPtgRef3d && base != kPtgArea3d)
            return xlsb_error("print name is not a list of ranges");
        if (base == kPtgRef3d || base == kPtgArea3d)
            if (auto sheet_ref = f.u16(); !sheet_ref) return sheet_ref.error();
        auto r1 = f.u32();
        if (!r1) return r1.error();
        if (base == kPtgRef || base == kPtgRef3d) {
            auto at = token_cell(f, *r1);
            if (!at) return at.error();
            ranges.push_back(RangeRef::cell(*at));
            continue;
        }
        auto r2 = f.u32();
        if (!r2) return r2.error();
        auto start = token_cell(f, *r1);
        if (!start) return start.error();
        auto end = token_cell(f, *r2);
        if (!end) return end.error();
        if (end->row < start->row || end->col < start->col) return xlsb_error("print range is reversed");
        ranges.push_back(RangeRef{*start, *end});
    }
    if (ranges.empty()) return xlsb_error("print name is not a list of ranges");
    return ranges;
}

}  // namespace

// The flag of a built-in name, and the codes built-in names may be stored under.
constexpr std::uint32_t kNameBuiltIn = 0x20;
constexpr char kBuiltInPrintArea = '\x06', kBuiltInPrintTitles = '\x07';

// Flags, a shortcut key, the sheet the name belongs to
// (0xFFFFFFFF: the workbook), its name, then its formula: the tokens'
// length and the tokens, and extra data that the ranges do not need. What
// follows the formula (a comment and more) is not read.
std::optional<XlsbPrintName> read_xlsb_print_name(std::string_view payload, formats::xlsx::ImportWarnings& warnings) {
    // A name that does not read this far is not taken for a print name:
    // other names are not read.
    XlsbFields f(payload);
    auto flags = f.u32();
    if (!flags || !f.skip(1)) return std::nullopt;  // the shortcut key
    auto sheet = f.u32();
    if (!sheet) return std::nullopt;
    auto name = f.wide_string(255);
    if (!name) return std::nullopt;
    // A built-in name is stored by its full text or by its one-character
    // code (6 the print area, 7 the print titles).
    bool titles = false, area = false;
    if ((*flags & kNameBuiltIn) != 0 && name->size() == 1) {
        titles = (*name)[0] == kBuiltInPrintTitles;
        area = (*name)[0] == kBuiltInPrintArea;
    } else {
        const std::string lower = ascii_lower(*name);
        titles = lower == "_xlnm.print_titles";
        area = lower == "_xlnm.print_area";
    }
    if (!titles && !area) return std::nullopt;
    const auto skipped = [&](const SpreadsheetFileError& e) {
        x::push_import_warning_owned(warnings, "a damaged print area or print titles name was skipped (" +
                                                   x::fmt_open_error(e) + ")");
        return std::nullopt;
    };
    if (*sheet == 0xFFFFFFFF) return skipped(xlsb_error("print name of no sheet"));
    auto length = f.u32();
    if (!length) return skipped(length.error());
    if (*length > f.left()) return skipped(xlsb_error("truncated record or string"));
    const std::string_view tokens = payload.substr(payload.size() - f.left(), *length);
    auto ranges = formula_ranges(tokens);
    if (!ranges) return skipped(ranges.error());
    return XlsbPrintName{*sheet, titles, std::move(*ranges)};
}

void apply_print_name(const XlsbPrintName& name, Sheet& sheet, formats::xlsx::ImportWarnings& warnings) {
    PrintSettings& print = sheet.print;
    if (!name.titles) {
        print.print_area = name.ranges.front();
        if (name.ranges.size() > 1) warn_print_ranges_skipped(warnings, sheet.name);
        return;
    }
    for (const RangeRef& r : name.ranges) {
        if (r.start.col == 0 && r.end.col == kLastCol)
            print.title_rows = std::pair{r.start.row, r.end.row};
        else if (r.start.row == 0 && r.end.row == kLastRow)
            print.title_cols = std::pair{r.start.col, r.end.col};
    }
}

void XlsbPageSetupReader::finish() {
    if (fit_to_page_) sheet_.print.fit_to = fit_pages_.value_or(std::pair<std::uint16_t, std::uint16_t>{1, 1});
}

}  // namespace kg::sheet::io::xlsb
