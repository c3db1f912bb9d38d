#include "components/engine/cmd/support/geometry/pagination.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <tuple>

#include "components/engine/cmd/support/geometry/print_geometry.h"
#include "components/model/display/cell_text.h"
#include "components/model/workbook/charts.h"
#include "components/model/workbook/drawings.h"
#include "components/model/workbook/paper_sizes.h"
#include "components/model/workbook/sheet_access.h"
#include "components/model/workbook/sheet_geometry.h"

namespace kg::sheet {
namespace {

constexpr std::uint32_t kMaxTitleLines = 500;
constexpr int kMaxFitTries = 40;
constexpr float kMinScale = 0.1f;

RangeRef normalized(const RangeRef& r) {
    return RangeRef{{std::min(r.start.row, r.end.row), std::min(r.start.col, r.end.col)},
                    {std::max(r.start.row, r.end.row), std::max(r.start.col, r.end.col)}};
}

std::optional<LinePair> limit_titles(const std::optional<LinePair>& titles, std::uint32_t last_line) {
    if (!titles) return std::nullopt;
    const std::uint32_t lo = std::min(titles->first, titles->second);
    if (lo > last_line) return std::nullopt;
    const std::uint64_t hi = std::min<std::uint64_t>(
        {std::max(titles->first, titles->second), static_cast<std::uint64_t>(lo) + kMaxTitleLines - 1, last_line});
    return LinePair{lo, static_cast<std::uint32_t>(hi)};
}

std::uint32_t decimal_digits(std::uint64_t n) {
    std::uint32_t digits = 1;
    while (n >= 10) {
        n /= 10;
        ++digits;
    }
    return digits;
}

// One axis of the band cutting: the lines first..last, their sizes, the
// room on the page, repeated titles and manual breaks. Lines of no size
// (hidden) never make a band of their own, which would print as a blank
// page: while a band holds only such lines a break or a full page does not
// end it, and such lines at the end of the area join the band before them.
template <typename SizeOf>
std::vector<PageSpan> cut_bands(std::uint32_t first, std::uint32_t last, double room, SizeOf size_of,
                                const std::optional<LinePair>& titles, const std::vector<std::uint32_t>& breaks,
                                std::size_t limit) {
    std::vector<PageSpan> bands;
    if (limit == 0) return bands;
    const auto budget_for = [&](std::uint32_t start) {
        double title = 0;
        if (titles && titles->first < start) {
            for (std::uint32_t t = titles->first; t <= std::min(start - 1, titles->second); ++t) title += size_of(t);
        }
        return std::max(room - title, 1.0);
    };
    auto next_break = std::lower_bound(breaks.begin(), breaks.end(), first);
    std::uint32_t start = first;
    double sum = 0;
    double budget = budget_for(start);
    for (std::uint64_t line = first; line <= last; ++line) {
        const auto r = static_cast<std::uint32_t>(line);
        const double h = size_of(r);
        while (next_break != breaks.end() && *next_break < r) ++next_break;
        const bool is_break = next_break != breaks.end() && *next_break == r;
        if (r > start && sum > 0 && (is_break || sum + h > budget + 0.01)) {
            bands.push_back({start, r - 1});
            if (bands.size() >= limit) return bands;
            start = r;
            sum = 0;
            budget = budget_for(r);
        }
        if (r == last) {
            if (sum + h > 0 || bands.empty()) bands.push_back({start, r});
            else bands.back().last = r;
            break;
        }
        sum += h;
    }
    return bands;
}

void order_pages(PagePlan& plan) {
    plan.pages.clear();
    // Bands that end before the area does were stopped at their limit.
    plan.cut = (!plan.row_bands.empty() && plan.row_bands.back().last < plan.area.end.row) ||
               (!plan.col_bands.empty() && plan.col_bands.back().last < plan.area.end.col);
    for (std::uint32_t c = 0; c < plan.col_bands.size(); ++c) {
        for (std::uint32_t r = 0; r < plan.row_bands.size(); ++r) {
            if (plan.pages.size() >= kMaxPrintPages) {
                plan.cut = true;
                return;
            }
            plan.pages.emplace_back(r, c);
        }
    }
}

enum class Fit : std::uint8_t { Off, On, Sheet };

}  // namespace

std::optional<std::pair<float, float>> paper_size_points(std::string_view name) {
    if (const PaperSize* paper = paper_size_named(name)) return std::pair{paper->width, paper->height};
    return std::nullopt;
}

RangeRef clip_print_range(const Sheet& sheet, const RangeRef& range) {
    if (!range.is_whole_columns() && !(range.start.col == 0 && range.end.col == kLastCol)) return range;
    const auto used = sheet.cells.used_range();
    if (!used || used->end.row < range.start.row || used->end.col < range.start.col) return RangeRef::cell(range.start);
    return RangeRef{range.start, {std::min(used->end.row, range.end.row), std::min(used->end.col, range.end.col)}};
}

namespace {

// The box grown to take in `covered` (made when there is none).
void take_into_box(const RangeRef& covered, std::optional<RangeRef>& box) {
    if (!box) {
        box = normalized(covered);
        return;
    }
    box->start.row = std::min({box->start.row, covered.start.row, covered.end.row});
    box->start.col = std::min({box->start.col, covered.start.col, covered.end.col});
    box->end.row = std::max({box->end.row, covered.start.row, covered.end.row});
    box->end.col = std::max({box->end.col, covered.start.col, covered.end.col});
}

}  // namespace

void extend_range_by_object(const Sheet& sheet, const Anchor& anchor, std::optional<RangeRef>& box) {
    const AnchorEnd end = anchor_end_cell(sheet, anchor);
    take_into_box({{std::min(anchor.cell.row, kLastRow), std::min(anchor.cell.col, kLastCol)}, {end.row, end.column}},
                  box);
}

std::optional<RangeRef> default_print_area(const Sheet& sheet) {
    if (sheet.print.print_area) return clip_print_range(sheet, normalized(*sheet.print.print_area));
    std::optional<RangeRef> box = sheet_used_range(sheet);
    // A merged range whose top-left cell is used prints whole: its text is
    // placed over the whole range, and cut at the used cells it would be
    // drawn off the page or not at all.
    if (box) {
        for (const RangeRef& merge : sheet.merges) {
            const RangeRef m = normalized(merge);
            if (!box->contains(m.start)) continue;
            box->end.row = std::max(box->end.row, m.end.row);
            box->end.col = std::max(box->end.col, m.end.col);
        }
    }
    const auto widen = [&](const Anchor& anchor) { extend_range_by_object(sheet, anchor, box); };
    for (const Chart& chart : sheet.charts) widen(chart.anchor);
    for (const Image& image : sheet.images) widen(image.anchor);
    for (const Shape& shape : sheet.shapes) widen(shape.anchor);
    // A sparkline's cell prints with the sheet though it holds nothing: a
    // sheet of sparklines alone printed an empty page.
    for (const Sparkline& sparkline : sheet.sparklines)
        take_into_box(RangeRef::cell({std::min(sparkline.cell.row, kLastRow), std::min(sparkline.cell.col, kLastCol)}),
                      box);
    return box;
}

RangeRef widen_by_overflowing_texts(const Workbook& workbook, const Sheet& sheet, RangeRef area,
                                    std::uint32_t last_col) {
    if (sheet.show_formulas || area.end.col >= kLastCol) return area;
    const std::uint32_t last = std::clamp(last_col, area.end.col, kLastCol);
    const double last_right = column_left_offset(sheet, last) + column_width(sheet, last);
    // The pixels from a column's right edge to the last one's (and one more
    // for the sums' rounding), by column.
    std::map<std::uint32_t, double> to_last;
    const LineOffsets columns = LineOffsets::build(sheet.cols, sheet.default_col_width, kSheetCols);
    // Only the last cell of a row that holds something can run past the
    // area's right edge (a filled cell stops a text beside it): a typed or
    // spilled value alike. A right-to-left sheet's page is laid out as any
    // other and shown mirrored: its texts run into the columns after theirs
    // (shown leftwards), its explicit Left and Right traded as they are
    // laid out.
    std::uint32_t last_end = area.end.col;
    const auto widen_by = [&](std::uint32_t row, std::uint32_t col, const Value& value) {
        // A cell of a hidden row or column prints nothing, so nothing of it
        // runs on: measured, it widened the print by blank columns.
        if (!value.is_text() || row_height(sheet, row) <= 0 || column_width(sheet, col) <= 0) return;
        const Style& style = workbook.styles.get(effective_style_id(sheet, row, col));
        const Alignment& al = style.align;
        if (text_wraps(al) || al.rotation == 255 || text_shrinks_to_fit(al, false)) return;
        const HAlign h = laid_out_alignment(al.h, sheet.right_to_left);
        OverflowSide side = OverflowSide::Right;
        if (h == HAlign::Center) side = OverflowSide::Both;
        else if (h != HAlign::General && h != HAlign::Left) return;
        FormattedText shown = formatted_value_with_color(workbook, value, style.number_format());
        if (shown.text.empty() || shown.fill) return;
        make_one_line(shown.text);
        const std::string& line = shown.text;
        // Printed at a scale of 1 a sheet pixel is 0.75 point.
        const float size = std::clamp(style.font.size, 1.0f, 409.0f);
        const double turn = std::clamp(static_cast<int>(al.rotation), -90, 90) * 0.017453292519943295;
        const double along = al.rotation != 0 ? std::abs(std::cos(turn)) : 1.0;
        // An overflow reaches its cap, or the last column asked about, at an
        // excess of so many pixels (twice them for a centred text, half each
        // way): a wider line is measured only so far, its start alone shaped.
        auto [known, added] = to_last.try_emplace(col, 0.0);
        if (added) known->second = std::max(last_right - column_left_offset(sheet, col + 1), 0.0) + 1.0;
        const double cap = (side == OverflowSide::Both ? 2 : 1) * std::min(kMaxTextOverflow, known->second);
        const double capped = (cap + column_width(sheet, col)) * 0.75 / std::max(along, 1e-3);
        double width = formats::pdf::drawn_text_width_within(
                           formats::pdf::PdfTextFont(font_number(style.font), style.font.name), line, size,
                           static_cast<float>(std::min(capped, 1e9))) /
                       0.75;
        // A turned line runs over as far as its turned box is wide: its
        // length along the turn and its letters' height (1.02 em) across it.
        if (al.rotation != 0) width = width * along + 1.02 * size / 0.75 * std::abs(std::sin(turn));
        const double needed = width + 2 * kCellTextInset + (side == OverflowSide::Both ? 0.0 : al.indent * 9.0);
        if (find_merge_at(sheet, row, col)) return;
        const TextOverflow reach = text_overflow(sheet, columns, row, col, side, needed - column_width(sheet, col), sheet.merges);
        last_end = std::max(last_end, reach.last_col);
    };
    // The last spilled cell of each row of the area (the map runs by row,
    // then column).
    std::map<std::uint32_t, std::pair<std::uint32_t, const Value*>> spilled_ends;
    for (auto it = sheet.spilled.lower_bound(CellRef{area.start.row, 0});
         it != sheet.spilled.end() && it->first.row <= area.end.row; ++it) {
        if (it->first.col >= area.start.col && it->first.col <= area.end.col)
            spilled_ends[it->first.row] = {it->first.col, &it->second};
    }
    const auto widen_row = [&](std::uint32_t row, std::uint32_t col, const Value* value) {
        if (const auto spill = spilled_ends.find(row); spill != spilled_ends.end()) {
            if (spill->second.first > col) std::tie(col, value) = spill->second;
            spilled_ends.erase(spill);
        }
        widen_by(row, col, *value);
    };
    sheet.cells.for_each_from_row_ends(area, [&](std::uint32_t row, std::uint32_t col, const Cell& cell) {
        if (cell.value.is_empty() && !cell.formula) return true;
        widen_row(row, col, &cell.value);
        return false;
    });
    for (const auto& [row, end] : spilled_ends) widen_by(row, end.first, *end.second);
    area.end.col = std::min(last_end, last);
    return area;
}

namespace {

// The last band across takes the columns up to `end` that still fit on its
// page, and the area with it: no page is added for them.
void take_overflow_columns(const Sheet& sheet, PagePlan& plan, std::uint32_t end) {
    if (plan.col_bands.empty() || end <= plan.area.end.col || plan.col_bands.back().last != plan.area.end.col) return;
    const auto& m = plan.margins;
    const double unit = static_cast<double>(plan.scale) * 0.75;
    const double room =
        std::max(static_cast<double>(plan.page_width) - m[0] - m[1], 36.0) / unit - plan.heading_width;
    PageSpan& band = plan.col_bands.back();
    double used = 0;
    for (const PageSpan& span : title_and_page_spans(plan.title_cols, band))
        used = column_span_sum(sheet, span.first, span.last, used);
    while (band.last < end) {
        const double next = column_width(sheet, band.last + 1);
        if (used + next > room) break;
        used += next;
        ++band.last;
    }
    plan.area.end.col = band.last;
}

// The rooms of a page for rows and columns, in the sheet's units at the
// plan's scale (the headings' strips taken off).
std::pair<double, double> page_rooms(const PagePlan& plan) {
    const auto& m = plan.margins;
    const double unit = static_cast<double>(plan.scale) * 0.75;
    return {std::max(static_cast<double>(plan.page_height) - m[2] - m[3], 36.0) / unit - plan.heading_height,
            std::max(static_cast<double>(plan.page_width) - m[0] - m[1], 36.0) / unit - plan.heading_width};
}

// The title rows and columns the pages repeat at the plan's scale: titles
// that leave a page no room for a line of the sheet's default size are not
// repeated (every page would hold them and one line of the body, printed
// past the page's bottom or right edge, the body lost), and print only
// where they stand.
void repeat_titles_that_fit(const Sheet& sheet, PagePlan& plan) {
    const auto [row_room, col_room] = page_rooms(plan);
    plan.title_rows = limit_titles(plan.settings.title_rows, kLastRow);
    plan.title_cols = limit_titles(plan.settings.title_cols, kLastCol);
    if (plan.title_rows && row_span_sum(sheet, plan.title_rows->first, plan.title_rows->second, 0) +
                                   std::max(sheet.default_row_height, 0.0f) >
                               row_room)
        plan.title_rows.reset();
    if (plan.title_cols && column_span_sum(sheet, plan.title_cols->first, plan.title_cols->second, 0) +
                                   std::max(sheet.default_col_width, 0.0f) >
                               col_room)
        plan.title_cols.reset();
}

}  // namespace

std::pair<std::vector<PageSpan>, std::vector<PageSpan>> page_bands(const Sheet& sheet, const PagePlan& plan,
                                                                   std::size_t limit) {
    static const std::vector<std::uint32_t> kNoBreaks;
    const auto [row_room, col_room] = page_rooms(plan);
    auto row_breaks = plan.manual_breaks ? plan.settings.row_breaks : kNoBreaks;
    auto col_breaks = plan.manual_breaks ? plan.settings.col_breaks : kNoBreaks;
    std::sort(row_breaks.begin(), row_breaks.end());
    std::sort(col_breaks.begin(), col_breaks.end());
    auto rows = cut_bands(
        plan.area.start.row, plan.area.end.row, row_room, [&](std::uint32_t r) { return double{row_height(sheet, r)}; },
        plan.title_rows, row_breaks, limit);
    auto cols = cut_bands(
        plan.area.start.col, plan.area.end.col, col_room,
        [&](std::uint32_t c) { return double{column_width(sheet, c)}; }, plan.title_cols, col_breaks, limit);
    return {std::move(rows), std::move(cols)};
}

std::optional<PagePlan> paginate_sheet(const Workbook& workbook, std::uint32_t sheet_index, const PrintScope& scope,
                                       const std::optional<RangeRef>& range) {
    if (sheet_index >= workbook.sheet_count()) return std::nullopt;
    const Sheet& sheet = workbook.sheet(sheet_index);
    PagePlan plan;
    plan.settings = sheet.print;
    plan.sheet = sheet_index;
    const auto paper = paper_size_points(plan.settings.paper).value_or(std::pair{612.0f, 792.0f});
    const bool landscape = plan.settings.orientation == PageOrientation::Landscape;
    plan.page_width = landscape ? paper.second : paper.first;
    plan.page_height = landscape ? paper.first : paper.second;

    const PageMargins& in = plan.settings.margins;
    const float inches[6] = {in.left, in.right, in.top, in.bottom, in.header, in.footer};
    for (std::size_t i = 0; i < 6; ++i) {
        const float v = std::isfinite(inches[i]) ? inches[i] : 0.5f;
        plan.margins[i] = std::clamp(v, 0.0f, 20.0f) * 72.0f;
    }
    // One inch stays printable in each direction.
    const auto keep_inch = [](float size, float& a, float& b) {
        if (size - (a + b) < 72) {
            const float k = std::max(size - 72.0f, 0.0f) / std::max(a + b, 1.0f);
            a *= k;
            b *= k;
        }
    };
    keep_inch(plan.page_width, plan.margins[0], plan.margins[1]);
    keep_inch(plan.page_height, plan.margins[2], plan.margins[3]);

    if (range) plan.area = clip_print_range(sheet, normalized(*range));
    else plan.area = default_print_area(sheet).value_or(RangeRef::cell({0, 0}));
    const Fit fit = !scope.fit_to_page ? Fit::Sheet : *scope.fit_to_page ? Fit::On : Fit::Off;
    std::optional<std::pair<std::uint16_t, std::uint16_t>> fit_to;
    if (fit == Fit::On) fit_to = std::pair<std::uint16_t, std::uint16_t>{1, 1};
    else if (fit == Fit::Sheet && plan.settings.fit_to && *plan.settings.fit_to != std::pair<std::uint16_t, std::uint16_t>{0, 0})
        fit_to = plan.settings.fit_to;

    // The columns a text runs into past the used ones print where the last
    // page across has room for them (with no print area set): never past
    // those a page's whole width takes at the smallest scale the plan may
    // print at, so no text is measured further.
    std::uint32_t overflow_end = plan.area.end.col;
    if (!range && !sheet.print.print_area) {
        const float smallest = fit_to ? kMinScale : static_cast<float>(std::clamp<int>(plan.settings.scale, 10, 400)) / 100.0f;
        const double room = std::max(static_cast<double>(plan.page_width) - plan.margins[0] - plan.margins[1], 36.0) /
                            (static_cast<double>(smallest) * 0.75);
        std::uint32_t last = plan.area.end.col;
        for (double used = 0; last < kLastCol;) {
            used += column_width(sheet, last + 1);
            if (used > room) break;
            ++last;
        }
        overflow_end = widen_by_overflowing_texts(workbook, sheet, plan.area, last).end.col;
    }
    if (plan.settings.headings) {
        plan.heading_width = 7.0f * static_cast<float>(decimal_digits(std::uint64_t{plan.area.end.row} + 1)) + 10.0f;
        plan.heading_height = std::clamp(sheet.default_row_height, 10.0f, 60.0f);
    }

    if (!fit_to) {
        plan.scale = static_cast<float>(std::clamp<int>(plan.settings.scale, 10, 400)) / 100.0f;
        plan.manual_breaks = true;
        repeat_titles_that_fit(sheet, plan);
        std::tie(plan.row_bands, plan.col_bands) = page_bands(sheet, plan, kMaxPageBands);
        take_overflow_columns(sheet, plan, overflow_end);
        order_pages(plan);
        return plan;
    }

    plan.manual_breaks = false;
    const auto [wide, tall] = *fit_to;
    const auto& m = plan.margins;
    const double printable_w = std::max(static_cast<double>(plan.page_width) - m[0] - m[1], 36.0);
    const double printable_h = std::max(static_cast<double>(plan.page_height) - m[2] - m[3], 36.0);
    const double needed_w = std::max(
        (plan.heading_width + column_span_sum(sheet, plan.area.start.col, plan.area.end.col, 0)) * 0.75, 1.0);
    constexpr double kInf = std::numeric_limits<double>::infinity();
    const double needed_h =
        std::uint64_t{plan.area.end.row} - plan.area.start.row + 1 > 200'000
            ? kInf
            : std::max((plan.heading_height + row_span_sum(sheet, plan.area.start.row, plan.area.end.row, 0)) * 0.75,
                       1.0);
    const double scale_w = wide == 0 ? kInf : wide * printable_w / needed_w;
    const double scale_h = tall == 0 ? kInf : tall * printable_h / needed_h;
    double start = scale_h < scale_w ? scale_h : scale_w;
    if (!(start >= kMinScale)) start = kMinScale;  // also when undefined
    float scale = static_cast<float>(std::min(start, 1.0));
    for (int attempt = 0; attempt < kMaxFitTries; ++attempt) {
        plan.scale = scale;
        repeat_titles_that_fit(sheet, plan);
        std::tie(plan.row_bands, plan.col_bands) = page_bands(sheet, plan, kMaxPageBands);
        const bool fits = (wide == 0 || plan.col_bands.size() <= wide) && (tall == 0 || plan.row_bands.size() <= tall);
        if (fits || scale <= kMinScale) break;
        scale = std::max(scale * 0.97f, kMinScale);
    }
    take_overflow_columns(sheet, plan, overflow_end);
    order_pages(plan);
    return plan;
}

std::vector<PagePlan> plan_print_job(const Workbook& workbook, const PrintScope& scope) {
    std::vector<PagePlan> plans;
    if (workbook.sheet_count() == 0) return plans;
    const std::uint32_t active = std::min<std::uint32_t>(workbook.active_sheet,
                                                         static_cast<std::uint32_t>(workbook.sheet_count() - 1));
    std::vector<std::uint32_t> sheets;
    if (scope.all_sheets) {
        for (std::uint32_t i = 0; i < workbook.sheet_count(); ++i) {
            if (workbook.sheet(i).visibility == SheetVisibility::Visible) sheets.push_back(i);
        }
    } else {
        sheets.push_back(active);
    }
    std::size_t pages = 0;
    for (const std::uint32_t index : sheets) {
        const std::optional<RangeRef> range = index == active ? scope.range : std::nullopt;
        if (scope.all_sheets && !range && !default_print_area(workbook.sheet(index))) continue;
        if (pages > kMaxPrintPages - 1) {
            // A sheet with something to print is left out.
            if (!plans.empty()) plans.back().cut = true;
            break;
        }
        auto plan = paginate_sheet(workbook, index, scope, range);
        if (!plan) continue;
        if (plan->pages.size() > kMaxPrintPages - pages) {
            plan->pages.resize(kMaxPrintPages - pages);
            plan->cut = true;
        }
        pages += plan->pages.size();
        plans.push_back(std::move(*plan));
    }
    if (scope.all_sheets && plans.empty()) {
        if (auto plan = paginate_sheet(workbook, active, scope, std::nullopt)) plans.push_back(std::move(*plan));
    }
    return plans;
}

bool print_job_cut(const std::vector<PagePlan>& plans) {
    return std::any_of(plans.begin(), plans.end(), [](const PagePlan& p) { return p.cut; });
}

std::optional<SheetPagination> paginate_sheet_for_view(const Workbook& workbook, std::uint32_t sheet_index,
                                                       const std::optional<RangeRef>& shown) {
    auto plan = paginate_sheet(workbook, sheet_index, PrintScope{}, std::nullopt);
    if (!plan) return std::nullopt;
    // Only the printed area's pages are numbered; the widening gives the view
    // pages to show past it.
    const RangeRef printed = plan->area;
    if (shown) {
        const RangeRef s = normalized(*shown);
        plan->area.start.row = std::min(plan->area.start.row, s.start.row);
        plan->area.start.col = std::min(plan->area.start.col, s.start.col);
        plan->area.end.row = std::max(plan->area.end.row, s.end.row);
        plan->area.end.col = std::max(plan->area.end.col, s.end.col);
    }
    SheetPagination out;
    std::tie(out.row_spans, out.col_spans) = page_bands(workbook.sheet(sheet_index), *plan, kSheetRows);
    out.page_width_pt = plan->page_width;
    out.page_height_pt = plan->page_height;
    out.scale = plan->scale;
    for (std::size_t i = 0; i < 6; ++i) out.margins_pt[i] = plan->margins[i];
    out.content = printed;
    return out;
}

std::vector<PageSpan> title_and_page_spans(const std::optional<LinePair>& titles, PageSpan band) {
    std::vector<PageSpan> spans;
    if (titles && titles->first < band.first) spans.push_back({titles->first, std::min(band.first - 1, titles->second)});
    spans.push_back(band);
    return spans;
}

}  // namespace kg::sheet
