// Page styles of an OpenDocument spreadsheet: the page layouts (paper,
// orientation, margins, scale, what is printed, centring, page order, the
// first page number) and the master pages that join a layout to headers
// and footers, read into the print settings of each sheet whose table
// style names its master page. Header and footer texts become the header
// codes the print settings keep ("&LSales&CPage &P of &N"). And the print
// ranges a sheet names.
#include <algorithm>
#include <cmath>
#include <utility>

#include "base/utf8.h"
#include "components/engine/io/ods/ods_import_state.h"
#include "components/engine/io/xlsx/worksheet_element_readers.h"
#include "components/model/workbook/paper_sizes.h"
#include "formats/xlsx/errors.h"

namespace kg::sheet::io::ods {
namespace {

using Attributes = std::vector<formats::opc::XmlEventAttribute>;

constexpr std::string_view kLoExt = "urn:org:documentfoundation:names:experimental:office:xmlns:loext:1.0";
// What the print settings hold of a header or footer, as packages keep them.
// Header text read before the cut above, so a long one costs no more.
constexpr std::size_t kMaxHeaderFooterBytes = 4096;
// Header text kept of all master pages (a space repeated by text:s costs
// no more in the file than one).
constexpr std::uint64_t kMaxPageTextBytes = 16 * 1024 * 1024;
// Calc's margins, which it leaves out of the file.
constexpr float kCalcMarginInches = 2.0f / 2.54f;

constexpr std::string_view kDamagedPageWarning =
    "Some ODS page settings could not be read; those settings are left at their defaults.";
constexpr std::string_view kLongHeaderWarning =
    "Some ODS headers or footers are longer than the 255 characters a sheet keeps; they were cut.";

// The paper a page of these sides (millimetres, either way turned) prints
// on: the known paper within 1 mm of both, the first in table order (so an
// 11 x 17 inch page is Tabloid, an ISO B5 page the B5 envelope, which is that
// size). The ISO B4 page has no paper of its size; it takes the nearest by
// name, the JIS B4, a little larger, with the warning that the size changed.
struct PaperMatch {
    std::string_view name;
    bool exact;
};
std::optional<PaperMatch> ods_paper(double width_mm, double height_mm) {
    const double shorter = std::min(width_mm, height_mm), longer = std::max(width_mm, height_mm);
    const auto fits = [&](double a, double b) { return std::fabs(a - shorter) <= 1.0 && std::fabs(b - longer) <= 1.0; };
    constexpr double kMmPerPoint = 25.4 / 72;
    for (const PaperSize& paper : paper_sizes()) {
        const double a = std::min(paper.width, paper.height) * kMmPerPoint, b = std::max(paper.width, paper.height) * kMmPerPoint;
        if (fits(a, b)) return PaperMatch{paper.name, true};
    }
    if (fits(250, 353)) return PaperMatch{"B4", false};
    return std::nullopt;
}

// A layout before its properties are read: Calc's margins, which it leaves
// out of the file, and each sheet starting at page 1, as Calc prints it
// unless told to go on counting.
OdsPageLayout calc_page_layout() {
    OdsPageLayout layout;
    layout.print.margins.left = layout.print.margins.right = kCalcMarginInches;
    layout.print.margins.top = layout.print.margins.bottom = kCalcMarginInches;
    layout.print.first_page_number = 1;
    return layout;
}

// The header or footer a style element stands for, as an index into
// OdsMasterPage::parts.
std::optional<std::size_t> header_footer_part(std::string_view local) {
    constexpr std::string_view kParts[] = {"header", "header-left", "header-first", "footer", "footer-left", "footer-first"};
    for (std::size_t i = 0; i < std::size(kParts); ++i)
        if (local == kParts[i]) return i;
    return std::nullopt;
}

std::optional<std::size_t> region_of(std::string_view local) {
    if (local == "region-left") return 0;
    if (local == "region-center") return 1;
    if (local == "region-right") return 2;
    return std::nullopt;
}

// The header code of a text field; none for a field whose shown text is kept.
std::optional<std::string_view> field_code(std::string_view local, std::optional<std::string_view> display) {
    if (local == "page-number") return "&P";
    if (local == "page-count") return "&N";
    if (local == "sheet-name") return "&A";
    if (local == "date") return "&D";
    if (local == "time") return "&T";
    if (local == "title") return "&F";
    if (local == "file-name") {
        if (display == "full") return "&Z&F";
        if (display == "path") return "&Z";
        return "&F";
    }
    return std::nullopt;
}

// A length in inches; none when it is not given; `damaged` set for one
// that cannot be read or is negative.
std::optional<float> inches(std::optional<std::string_view> text, bool& damaged) {
    if (!text) return std::nullopt;
    const std::optional<double> px = ods_length_in_pixels(text);
    if (!px || *px < 0) {
        damaged = true;
        return std::nullopt;
    }
    return static_cast<float>(std::min(*px / 96.0, 50.0));
}

// A whole number from `low` to `high`; `damaged` set for another text.
std::optional<std::uint32_t> bounded_number(std::optional<std::string_view> text, std::uint32_t low, std::uint32_t high,
                                            bool& damaged) {
    if (!text) return std::nullopt;
    const std::optional<double> number = is_plain_decimal(*text);
    if (!number || *number < low || *number > high) {
        damaged = true;
        return std::nullopt;
    }
    return static_cast<std::uint32_t>(std::lround(*number));
}

// The text being written: the open region's, else the part's own.
std::string& open_text(OdsOpenMasterPage& open) {
    OdsHeaderFooter& part = open.page.parts[*open.part];
    return open.region ? part.regions[*open.region] : part.direct;
}

// Within the bytes a header text keeps and those all page styles keep.
void put_text(OdsImportState& state, OdsOpenMasterPage& open, std::string_view text) {
    std::string& into = open_text(open);
    if (into.size() + text.size() > kMaxHeaderFooterBytes || state.page_text_bytes + text.size() > kMaxPageTextBytes) return;
    into += text;
    state.page_text_bytes += text.size();
}

// Text of a header paragraph: white space collapsed to one space, none at
// the start; a held space is written before the next content.
void put_content(OdsImportState& state, OdsOpenMasterPage& open, std::string_view text) {
    if (open.pending_space) put_text(state, open, " ");
    open.pending_space = false;
    open.has_content = true;
    put_text(state, open, text);
}

OdsStatus read_page_layout_properties(OdsPageLayout& layout, const Attributes& attributes) {
    const auto get = [&](std::string_view ns, std::string_view local) { return ods_attribute(attributes, ns, local); };
    auto width = get(kFo, "page-width"), height = get(kFo, "page-height");
    auto orientation = get(kStyle, "print-orientation");
    auto left = get(kFo, "margin-left"), right = get(kFo, "margin-right"), top = get(kFo, "margin-top"),
         bottom = get(kFo, "margin-bottom");
    auto scale = get(kStyle, "scale-to"), pages = get(kStyle, "scale-to-pages");
    auto across = get(kStyle, "scale-to-X"), down = get(kStyle, "scale-to-Y");
    auto across_ext = get(kLoExt, "scale-to-X"), down_ext = get(kLoExt, "scale-to-Y");
    auto print = get(kStyle, "print"), centring = get(kStyle, "table-centering");
    auto order = get(kStyle, "print-page-order"), first = get(kStyle, "first-page-number");
    for (const auto* read : {&width, &height, &orientation, &left, &right, &top, &bottom, &scale, &pages, &across, &down,
                             &across_ext, &down_ext, &print, &centring, &order, &first})
        if (!*read) return read->error();
    PrintSettings& p = layout.print;
    bool& damaged = layout.damaged;
    if (*orientation == "landscape") p.orientation = PageOrientation::Landscape;
    const std::optional<float> w = inches(*width, damaged), h = inches(*height, damaged);
    if (w && h) {
        // The paper by its sides, whichever way it is turned.
        const auto paper = ods_paper(*w * 25.4, *h * 25.4);
        if (paper) p.paper = std::string(paper->name);
        if (!paper || !paper->exact) layout.unknown_paper = std::pair{*w * 25.4, *h * 25.4};
    }
    const std::pair<std::optional<std::string_view>, float*> margins[] = {
        {*left, &p.margins.left}, {*right, &p.margins.right}, {*top, &p.margins.top}, {*bottom, &p.margins.bottom}};
    for (const auto& [text, into] : margins)
        if (const std::optional<float> margin = inches(text, damaged)) *into = *margin;
    if (*scale && (*scale)->ends_with('%')) {
        const std::string_view digits = (*scale)->substr(0, (*scale)->size() - 1);
        if (auto percent = bounded_number(digits, 1, 100'000, damaged))
            p.scale = print_scale_from_file(*percent);
    } else if (*scale) {
        damaged = true;
    }
    // Pages across and down (0 as many as it takes); a count of pages in
    // all as Calc saves it in a package, one page across and that many down.
    const std::optional<std::string_view> x = *across ? *across : *across_ext, y = *down ? *down : *down_ext;
    if (x || y) {
        bool unread = false;
        const std::uint32_t wide = bounded_number(x, 0, 32'767, unread).value_or(0);
        const std::uint32_t tall = bounded_number(y, 0, 32'767, unread).value_or(0);
        if (unread) damaged = true;
        else p.fit_to = std::pair{static_cast<std::uint16_t>(wide), static_cast<std::uint16_t>(tall)};
    } else if (auto total = bounded_number(*pages, 0, 32'767, damaged); total && *total > 0) {
        p.fit_to = std::pair{std::uint16_t{1}, static_cast<std::uint16_t>(*total)};
    }
    if (*print) {
        // Space-separated words of what prints: "grid" the gridlines,
        // "headers" the column and row headings, "annotations" cell notes,
        // "formulas" formulas in place of their values, "zero-values" zeros
        // (left out, they print blank). Charts, drawings and objects are
        // not read, so whether they print changes nothing.
        p.gridlines = p.headings = false;
        layout.prints_notes = layout.prints_formulas = false;
        layout.blank_zeros = true;
        std::string_view words = **print;
        while (!words.empty()) {
            const std::size_t start = words.find_first_not_of(' ');
            if (start == std::string_view::npos) break;
            words.remove_prefix(start);
            const std::string_view word = words.substr(0, words.find(' '));
            words.remove_prefix(word.size());
            if (word == "grid") p.gridlines = true;
            if (word == "headers") p.headings = true;
            if (word == "annotations") layout.prints_notes = true;
            if (word == "formulas") layout.prints_formulas = true;
            if (word == "zero-values") layout.blank_zeros = false;
        }
    }
    p.center_h = *centring == "horizontal" || *centring == "both";
    p.center_v = *centring == "vertical" || *centring == "both";
    layout.across_first = *order == "ltr";
    if (*first == "continue") p.first_page_number.reset();
    else if (*first) p.first_page_number = bounded_number(*first, 1, 65'535, damaged).value_or(1);
    return {};
}

// A header or footer area: its height, the least or fixed one, and whether
// it is set in from the page's sides (a sheet's header and footer span the
// page within its margins).
OdsStatus read_header_footer_area(OdsPageLayout& layout, bool footer, const Attributes& attributes) {
    auto least = ods_attribute(attributes, kFo, "min-height");
    if (!least) return least.error();
    auto fixed = ods_attribute(attributes, kSvg, "height");
    if (!fixed) return fixed.error();
    auto left = ods_attribute(attributes, kFo, "margin-left");
    if (!left) return left.error();
    auto right = ods_attribute(attributes, kFo, "margin-right");
    if (!right) return right.error();
    (footer ? layout.footer_height : layout.header_height) = inches(*least ? *least : *fixed, layout.damaged).value_or(0.0f);
    for (const std::optional<std::string_view> side : {*left, *right})
        if (inches(side, layout.damaged).value_or(0.0f) > 0) layout.areas_set_in = true;
    return {};
}

// Whether the paragraph or span style an element names sets a look.
Result<bool, SpreadsheetFileError> sets_look(const OdsImportState& state, bool paragraph, const Attributes& attributes) {
    auto style = ods_attribute(attributes, kText, "style-name");
    if (!style) return style.error();
    if (!*style) return false;
    const auto& looks = paragraph ? state.paragraph_looks : state.text_looks;
    const auto it = looks.find(**style);
    return it != looks.end() && !it->second.sets_nothing();
}

// The header codes of a header or footer: its regions as the left, centre
// and right sections, paragraphs outside them in the centre; cut to what a
// sheet keeps, never leaving half of a code.
std::string header_footer_codes(const OdsHeaderFooter& part, bool& cut) {
    if (!part.present || !part.shown) return {};
    const std::string center = part.direct.empty()         ? part.regions[1]
                               : part.regions[1].empty()   ? part.direct
                                                           : part.direct + "\n" + part.regions[1];
    std::string out;
    if (!part.regions[0].empty()) out.append("&L").append(part.regions[0]);
    if (!center.empty()) out.append("&C").append(center);
    if (!part.regions[2].empty()) out.append("&R").append(part.regions[2]);
    out.resize(header_footer_kept(out, cut).size());
    return out;
}

}  // namespace

OdsStatus read_ods_page_element(OdsImportState& state, std::string_view ns, std::string_view local,
                                const Attributes& attributes, std::size_t depth) {
    if (state.open_master_page) {
        OdsOpenMasterPage& open = *state.open_master_page;
        if (!open.part) {
            const std::optional<std::size_t> part = ns == kStyle ? header_footer_part(local) : std::nullopt;
            if (!part || depth != open.depth + 1) return {};
            auto display = ods_attribute(attributes, kStyle, "display");
            if (!display) return display.error();
            OdsHeaderFooter& into = open.page.parts[*part];
            into = {};
            into.present = true;
            into.shown = *display != "false";
            open.part = part;
            open.part_depth = depth;
            open.paragraphs = 0;
            return {};
        }
        if (!open.paragraph_depth) {
            if (ns == kStyle && !open.region && depth == *open.part_depth + 1) {
                if (const auto region = region_of(local)) {
                    open.region = region;
                    open.region_depth = depth;
                    open.paragraphs = 0;
                }
            } else if (ns == kText && local == "p" && depth == (open.region ? *open.region_depth : *open.part_depth) + 1) {
                auto styled = sets_look(state, true, attributes);
                if (!styled) return styled.error();
                if (*styled) open.page.parts[*open.part].styled = true;
                if (open.paragraphs++ > 0) put_text(state, open, "\n");
                open.paragraph_depth = depth;
                open.pending_space = open.has_content = false;
            }
            return {};
        }
        if (open.field_depth || ns != kText) return {};
        if (local == "span") {
            auto styled = sets_look(state, false, attributes);
            if (!styled) return styled.error();
            if (*styled) open.page.parts[*open.part].styled = true;
        } else if (local == "s") {
            auto c = ods_attribute(attributes, kText, "c");
            if (!c) return c.error();
            bool damaged = false;
            const std::uint32_t n = bounded_number(*c, 1, kMaxHeaderFooterBytes, damaged).value_or(1);
            open.pending_space = false;
            open.has_content = true;
            put_text(state, open, std::string(n, ' '));
        } else if (local == "tab") {
            put_content(state, open, "\t");
        } else if (local == "line-break") {
            open.pending_space = false;
            put_text(state, open, "\n");
        } else {
            auto display = ods_attribute(attributes, kText, "display");
            if (!display) return display.error();
            if (const auto code = field_code(local, *display)) {
                put_content(state, open, *code);
                open.field_depth = depth;
            }
        }
        return {};
    }
    if (state.open_page_layout) {
        if (ns != kStyle) return {};
        OdsPageLayout& layout = state.open_page_layout->second;
        const std::size_t from = state.open_page_layout_depth;
        if (depth == from + 1 && local == "page-layout-properties") return read_page_layout_properties(layout, attributes);
        // header-style and footer-style hold the properties of their areas.
        if (depth == from + 1 && (local == "header-style" || local == "footer-style"))
            state.page_area_is_footer = local == "footer-style";
        if (depth == from + 2 && local == "header-footer-properties")
            return read_header_footer_area(layout, state.page_area_is_footer, attributes);
        return {};
    }
    if (ns != kStyle) return {};
    if (local == "default-page-layout") {
        state.open_page_layout.emplace(std::string(), calc_page_layout());
        state.open_page_layout_depth = depth;
        state.open_page_layout_is_default = true;
        return {};
    }
    if (local == "page-layout" || local == "master-page") {
        auto name = ods_attribute(attributes, kStyle, "name");
        if (!name) return name.error();
        if (!*name) return {};
        if (local == "page-layout") {
            if (state.page_layouts.size() >= kMaxStyles) return {};
            state.open_page_layout.emplace(std::string(**name), state.default_page_layout.value_or(calc_page_layout()));
            state.open_page_layout_depth = depth;
            state.open_page_layout_is_default = false;
            return {};
        }
        if (state.master_pages.size() >= kMaxStyles) return {};
        auto layout = ods_attribute(attributes, kStyle, "page-layout-name");
        if (!layout) return layout.error();
        OdsOpenMasterPage open;
        open.name = std::string(**name);
        open.page.layout = std::string(layout->value_or(""));
        open.depth = depth;
        state.open_master_page = std::move(open);
    }
    return {};
}

void read_ods_page_text(OdsImportState& state, std::string_view text, std::size_t depth) {
    if (!state.open_master_page) return;
    OdsOpenMasterPage& open = *state.open_master_page;
    // Inside a paragraph and its spans, not inside a field.
    if (!open.paragraph_depth || open.field_depth || depth <= *open.paragraph_depth) return;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        const bool end = i == text.size();
        if (!end && text[i] != ' ' && text[i] != '\t' && text[i] != '\n' && text[i] != '\r') continue;
        if (i > start) {
            // An ampersand of the text is doubled, as header codes spell it.
            std::string word(text.substr(start, i - start));
            for (std::size_t at = word.find('&'); at != std::string::npos; at = word.find('&', at + 2)) word.insert(at, 1, '&');
            put_content(state, open, word);
        }
        if (!end) open.pending_space = open.has_content;
        start = i + 1;
    }
}

void close_ods_page_element(OdsImportState& state, std::size_t depth) {
    if (state.open_master_page) {
        OdsOpenMasterPage& open = *state.open_master_page;
        if (open.field_depth == depth) open.field_depth.reset();
        if (open.paragraph_depth == depth) open.paragraph_depth.reset();
        if (open.region_depth == depth) {
            open.region.reset();
            open.region_depth.reset();
            open.paragraphs = 0;
        }
        if (open.part_depth == depth) {
            open.part.reset();
            open.part_depth.reset();
        }
        if (open.depth == depth) {
            state.master_pages.insert_or_assign(std::move(open.name), std::move(open.page));
            state.open_master_page.reset();
        }
        return;
    }
    if (state.open_page_layout && state.open_page_layout_depth == depth) {
        if (state.open_page_layout_is_default)
            state.default_page_layout = std::move(state.open_page_layout->second);
        else
            state.page_layouts.insert_or_assign(std::move(state.open_page_layout->first),
                                                std::move(state.open_page_layout->second));
        state.open_page_layout.reset();
    }
}

PrintSettings ods_sheet_print_settings(OdsImportState& state, std::string_view sheet_name,
                                       std::optional<std::string_view> table_style) {
    std::string_view master = "Default";
    if (table_style)
        if (auto it = state.table_master_pages.find(*table_style); it != state.table_master_pages.end()) master = it->second;
    const auto page = state.master_pages.find(master);
    if (page == state.master_pages.end()) return default_print_settings();
    const auto found = state.page_layouts.find(page->second.layout);
    const OdsPageLayout layout =
        found != state.page_layouts.end() ? found->second : state.default_page_layout.value_or(calc_page_layout());
    PrintSettings p = layout.print;
    const auto& parts = page->second.parts;
    const auto shown = [&](std::size_t i) { return parts[i].present && parts[i].shown; };
    bool cut = false;
    p.header = header_footer_codes(parts[0], cut);
    p.footer = header_footer_codes(parts[3], cut);
    // Left and first pages print the right pages' header unless they have
    // one of their own; a header that is off is off on every page.
    const auto own = [&](std::size_t main, std::size_t other) {
        return shown(main) ? header_footer_codes(shown(other) ? parts[other] : parts[main], cut) : std::string();
    };
    p.different_odd_even = (shown(0) && shown(1)) || (shown(3) && shown(4));
    if (p.different_odd_even) {
        p.even_header = own(0, 1);
        p.even_footer = own(3, 4);
    }
    p.different_first = (shown(0) && shown(2)) || (shown(3) && shown(5));
    if (p.different_first) {
        p.first_header = own(0, 2);
        p.first_footer = own(3, 5);
    }
    // The page's margins reach its header and footer; the sheet's reach its
    // cells, past the header and footer areas.
    if (shown(0)) {
        p.margins.header = p.margins.top;
        p.margins.top = std::min(50.0f, p.margins.top + layout.header_height);
    }
    if (shown(3)) {
        p.margins.footer = p.margins.bottom;
        p.margins.bottom = std::min(50.0f, p.margins.bottom + layout.footer_height);
    }
    auto& warnings = state.warnings;
    if (cut) formats::xlsx::push_import_warning(warnings, kLongHeaderWarning);
    if (layout.across_first) formats::xlsx::push_import_warning(warnings, kPageOrderNotKept);
    if (layout.damaged) formats::xlsx::push_import_warning(warnings, kDamagedPageWarning);
    // What the sheet's page sets that its print settings cannot hold, once
    // for each sheet printing so (a left or first page's header or footer
    // prints only with the main one).
    bool styled = false;
    for (std::size_t i = 0; i < parts.size(); ++i) styled = styled || (shown(i) && shown(i < 3 ? 0 : 3) && parts[i].styled);
    const std::pair<bool, std::string_view> dropped[] = {
        {layout.prints_notes, "printing its cell notes is not kept"},
        {layout.prints_formulas, "printing formulas in place of their values is not kept"},
        {layout.blank_zeros, "printing zero values blank is not kept"},
        {styled, "the fonts of its header and footer texts are not kept"},
        {layout.areas_set_in && (shown(0) || shown(3)), "its header and footer side margins are not kept"},
    };
    for (const auto& [lost, what] : dropped)
        if (lost)
            formats::xlsx::push_import_warning_owned(warnings, "sheet \"" + std::string(sheet_name) + "\": " + std::string(what));
    if (layout.unknown_paper) {
        const auto mm = [](double v) { return std::to_string(std::lround(v)); };
        formats::xlsx::push_import_warning_owned(
            warnings, "The ODS page size " + mm(layout.unknown_paper->first) + " x " + mm(layout.unknown_paper->second) +
                          " mm is not one a sheet keeps; the sheet prints on " + p.paper + " paper.");
    }
    return p;
}

OdsPrintRanges ods_print_ranges(std::string_view text) {
    const std::size_t start = text.find_first_not_of(' ');
    if (start == std::string_view::npos) return {};
    // Each end's address after its sheet's name (quoted with doubled quotes),
    // without the dollars of absolute references.
    std::string cells, end;
    bool quoted = false, more = false;
    for (std::size_t i = start; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            if (c == '\'') {
                if (i + 1 < text.size() && text[i + 1] == '\'') ++i;
                else quoted = false;
            }
            continue;
        }
        if (c == ' ') {
            more = text.find_first_not_of(' ', i) != std::string_view::npos;
            break;
        }
        if (c == '\'') quoted = true;
        else if (c == '.') end.clear();
        else if (c == ':') cells += std::exchange(end, {}) + ":";
        else if (c != '$') end += c;
    }
    return {parse_range_ref(cells + end), more};
}

}  // namespace kg::sheet::io::ods
