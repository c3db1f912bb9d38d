// What a sheet's conditional formats add to one cell: extra styling from the
// rules that hold, a colour-scale colour, a data bar and an icon. Figures a
// rule needs over its whole ranges are computed once per rule and drawing,
// and kept by a view from one drawing to the next while its cells and
// ranges stay as they were.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "components/model/workbook/range_cover.h"
#include "components/model/workbook/validations_cond_formats.h"
#include "components/model/workbook/style.h"
#include "components/model/workbook/workbook.h"

namespace kg::sheet {

// The figures of one rule over its ranges (at most 2,000,000 positions per
// range, only inside the used area): only what the rule reads, so that a
// scale from the smallest to the largest number costs one pass, and a
// percentile or a top/bottom rank a selection, not a sort of every number.
struct CfRangeStats {
    std::size_t count = 0;  // numbers
    double lo = 0;          // the smallest and largest number (0 without any)
    double hi = 0;
    // The k-th smallest numbers (k from 0, ascending) the rule's thresholds
    // and ranks read, besides the smallest and largest (cf_ranked_number).
    std::vector<std::pair<std::size_t, double>> ranked;
    std::map<std::string, std::uint64_t> text_counts;  // lower-case display text -> count
    bool texts = false;   // text_counts gathered: only duplicate and unique rules read them
    bool spread = false;  // mean and std_dev worked out: only above-average rules read them
    double mean = 0;
    double std_dev = 0;  // population
};

// The k-th smallest number of the figures (k below count): the smallest,
// the largest or one of `ranked` (the nearest gathered below when k was not).
double cf_ranked_number(const CfRangeStats& stats, std::size_t k);
// Where a percentile (0..100, cut to the range) falls among `count` sorted
// numbers (count above 0): between the below-th and above-th smallest, a
// fraction of the way (Excel's interpolation).
struct CfPercentilePlace {
    std::size_t below = 0;
    std::size_t above = 0;
    double fraction = 0;
};
CfPercentilePlace cf_percentile_place(double percent, std::size_t count);
// The position among `count` ascending numbers (count above 0) of the
// threshold of a top/bottom rule: the rank-th largest (or smallest), the
// rank a percentage of the count when `percent`, at least one.
std::size_t cf_top10_position(const CfRule& rule, std::size_t count);

// The figures of one rule with what they were worked out from (defined
// where they are worked out).
struct CfKeptFigures;

// The evaluation steps the rule formulas of one drawing may spend together
// (each cell a rule covers evaluates its formula again, but for the calls
// in it that read no position, worked out once: CfFixedValues): past them
// a rule whose formula is still to be evaluated does not hold, so a rule
// over the whole sheet whose formula reads a million cells for each cell
// costs one drawing a bounded moment. A print job spends kMaxCfPrintSteps over all its pages,
// each page at least kMinCfPageSteps.
inline constexpr std::uint64_t kMaxCfDrawingSteps = 20'000'000;
inline constexpr std::uint64_t kMaxCfPrintSteps = 200'000'000;
inline constexpr std::uint64_t kMinCfPageSteps = 100'000;

// A rule formula as the drawings of one book read it (defined where it is
// read): its tree, once, with its fixed calls' values put in.
struct CfReadFormula;

// The values of the calls in rule formulas that give one value wherever a
// formula is moved to (calls_reading_no_position: a SUMPRODUCT over a whole
// column), by sheet and the call's text, worked out at the first cell that
// meets one and taken by every other: only the rest of a formula (its
// relative references) is evaluated cell by cell. A call with no kept
// value (its value an array, or its evaluation over its own budget) is
// evaluated in place at each cell, as the rest is.
// Each rule formula is read once, by sheet and text (`by_formula`), its
// fixed calls found and their values put in as constants: a cell then only
// moves the tree's relative references to itself and evaluates it. What a
// formula reads (its cells, names, the rule itself) can only change in a
// new book, for which the values and readings are made anew.
struct CfFixedValues {
    std::map<std::pair<std::uint32_t, std::string>, std::optional<Value>> by_call;
    std::map<std::uint32_t, std::map<std::string, std::shared_ptr<CfReadFormula>, std::less<>>> by_formula;
    std::size_t formulas_read = 0;  // in by_formula, which is emptied past kMaxCfReadFormulas
};
inline constexpr std::size_t kMaxCfReadFormulas = 4096;

// What a view keeps of a sheet's rules from one drawing to the next (by
// rule index): a cover is built again only when its rule's ranges are no
// longer the ones it was built from; the figures are worked out again only
// when the ranges changed or a cell in their rows did (an edit, an undo, a
// recalculation's results or spills) or the used area moved.
struct CfCoverCache {
    std::vector<std::shared_ptr<const RangeCover>> by_rule;
    std::vector<std::shared_ptr<const CfKeptFigures>> figures;
    // What each drawing made from these may spend on rule formulas
    // (CfStatsCache::formula_steps_left); a print job shares its budget
    // among its pages.
    std::uint64_t formula_steps_per_drawing = kMaxCfDrawingSteps;
    // The fixed calls' values kept while the view shows one book: an edit
    // or a recalculation makes a new book record, which drops them
    // (cf_keep_values_for). Without a book every drawing works them out.
    std::weak_ptr<const Workbook> values_book;
    CfFixedValues fixed_values;
};

// Makes the kept values of the rule formulas' fixed calls those of `book`
// (the one the view draws next), dropping any kept for another book.
void cf_keep_values_for(CfCoverCache& kept, const std::shared_ptr<const Workbook>& book);

// What a drawing of one sheet keeps of its rules, each built the first time
// a cell asks about it: by rule index in the sheet's list, its figures and
// the quick test of the cells its ranges hold (taken from `kept` when the
// view keeps one and they still hold). One sheet per cache, made anew for
// each drawing (the rules and their cells may change between).
// The rules of a sheet found by row: a rule whose ranges span a few bands
// of rows is listed under each band, one spanning more (a whole column) is
// asked of every cell; each list in rule order. A sheet of 100,000 one-cell
// rules then tests a cell against its band's rules, not all of them.
struct CfRowIndex {
    static constexpr std::uint32_t kBandShift = 5;  // bands of 32 rows
    static constexpr std::uint32_t kMaxBands = 8;   // a rule over more bands is asked everywhere
    std::size_t rule_count = 0;
    std::vector<std::size_t> everywhere;
    std::vector<std::vector<std::size_t>> bands;
};
CfRowIndex cf_row_index(const Sheet& sheet);
// The rules that may cover a cell of the row, in rule order.
void cf_rules_near(const CfRowIndex& index, std::uint32_t row, std::vector<std::size_t>& out);

struct CfStatsCache {
    std::map<std::size_t, std::shared_ptr<const CfRangeStats>> stats;
    // Built at the drawing's first cell of a sheet with many rules.
    std::optional<CfRowIndex> rows;
    std::vector<std::shared_ptr<const RangeCover>> covers;
    CfCoverCache* kept = nullptr;
    // The threshold values of scales, bars and icons (a colour scale's with
    // their colours), worked out once a drawing for a rule whose thresholds
    // hold no formula; a formula threshold is evaluated at each cell drawn.
    std::map<std::size_t, std::vector<double>> points;
    std::map<std::size_t, std::vector<std::pair<double, Rgb8>>> scale_stops;
    // The steps the drawing's rule formulas may still spend.
    std::uint64_t formula_steps_left = kMaxCfDrawingSteps;
    // The drawing's own values of the fixed calls of rule formulas, used
    // unless the view keeps them for the book drawn (chosen at the first
    // formula: 0 not yet, 1 these, 2 the view's).
    CfFixedValues fixed_values;
    std::uint8_t fixed_from = 0;
};
// The fixed calls' values a drawing of `workbook` takes and fills.
CfFixedValues& cf_fixed_values(CfStatsCache& cache, const Workbook& workbook);

struct CfDataBar {
    float length = 0;  // 0..1 of the cell width
    Rgb8 color;
    bool gradient = true;
};

// A data bar's look, one for the window and the printed page: inset
// kCfDataBarInset sheet pixels from each side of its cell, `length` of the
// width left, solid, or, when a gradient, from its colour at the left to
// data_bar_light_end at the right inside an outline of its colour.
inline constexpr float kCfDataBarInset = 2;
Rgb8 data_bar_light_end(Rgb8 color);

struct CfIcon {
    std::string set;
    std::uint32_t index = 0;  // 0 for the lowest values
};

// The picture of a rule's icon, one for the window and the printed page: a
// square of kCfIconSide sheet pixels at the cell's left edge, vertically
// centred, whose text keeps kCfIconRoom pixels from the left for it. An
// arrow is a triangle (its corners in halves of the side from the square's
// centre, y down), pointing up for the top icon of its set, down for the
// lowest and right between; a rating or quarter a grey ring with a blue
// bar risen `level` of the way; any other set a disc.
struct CfIconFigure {
    enum class Kind : std::uint8_t { Triangle, Level, Disc };
    Kind kind = Kind::Disc;
    Rgb8 color;
    std::array<std::array<float, 2>, 3> corners{};
    float level = 0;
};
inline constexpr float kCfIconSide = 12;
inline constexpr float kCfIconRoom = 15;
inline constexpr Rgb8 kCfIconRing{0xA0, 0xA0, 0xA0};
inline constexpr Rgb8 kCfIconLevel{0x2B, 0x7C, 0xD3};
CfIconFigure cf_icon_figure(const CfIcon& icon);

struct CfOverlay {
    std::optional<Style> style;
    std::optional<Rgb8> color_scale;
    std::optional<CfDataBar> data_bar;
    std::optional<CfIcon> icon;
    bool hide_value = false;
};

// The overlay of the cell, none when no rule produced anything. `now` is the
// current moment as a serial of the workbook's date system (time periods);
// the first form reads the clock.
std::optional<CfOverlay> render_conditional_formats(CfStatsCache& cache, const Workbook& workbook,
                                                    std::uint32_t sheet, std::uint32_t row, std::uint32_t col);
std::optional<CfOverlay> render_conditional_formats(CfStatsCache& cache, const Workbook& workbook,
                                                    std::uint32_t sheet, std::uint32_t row, std::uint32_t col,
                                                    double now);

// What a rule's style shows over a cell's own style: its fill when it has
// one, its font colour unless automatic, bold, italic and strike added, its
// underline, number format and drawn side borders (the window and the page
// layer the overlay's style this way).
void layer_rule_style(Style& style, const Style& rule);

// A threshold's value: Min/Max the smallest/largest number (0 without any),
// Percent of the span, Percentile interpolated, a Formula evaluated at the
// cell (0 when it gives no number) within what is left of the drawing's
// budget for rule formulas (`steps_left`, lowered by what it spends, as
// the style rules' formulas spend it), its fixed calls' values taken from
// `fixed` when given: nothing when the budget cut the formula short, so the
// rule draws nothing there.
std::optional<double> cf_scale_point_value(const Workbook& workbook, std::uint32_t sheet, std::uint32_t row,
                                           std::uint32_t col, const CfRangeStats& stats, const CfValue& threshold,
                                           std::uint64_t& steps_left, CfFixedValues* fixed = nullptr);
// The value of each threshold of the rule over its figures, in stop order: a
// colour scale's stops, a data bar's minimum and maximum, the thresholds an
// icon set of n icons compares with (n - 1 of them: the given ones without
// the first when n are given, else the even percentages). A formula
// threshold is evaluated at (row, col), the cell being drawn, within
// `steps_left`; nothing when one was cut short.
std::optional<std::vector<double>> cf_scale_points(const Workbook& workbook, std::uint32_t sheet, std::uint32_t row,
                                                   std::uint32_t col, const CfRangeStats& stats,
                                                   const CondFormat& format, std::uint64_t& steps_left,
                                                   CfFixedValues* fixed = nullptr);
// A colour scale's stops: each threshold's value (as cf_scale_points) and
// its colour under the workbook theme, an automatic colour white; none for
// another kind of rule; nothing when a formula threshold was cut short.
std::optional<std::vector<std::pair<double, Rgb8>>> color_scale_stops(const Workbook& workbook, std::uint32_t sheet,
                                                                      std::uint32_t row, std::uint32_t col,
                                                                      const CfRangeStats& stats,
                                                                      const CondFormat& format,
                                                                      std::uint64_t& steps_left,
                                                                      CfFixedValues* fixed = nullptr);
// Channel-wise, t cut to 0..1, rounded.
Rgb8 interpolate_color(Rgb8 from, Rgb8 to, double t);
// A rule formula written for the anchor, as if copied to (row, col).
std::string cf_formula_for_cell(std::string_view text, std::uint32_t anchor_row, std::uint32_t anchor_col,
                                std::uint32_t row, std::uint32_t col);
// The figures of one rule over its ranges, and whether a rule of the kind
// reads them (duplicates, ranks, averages, scales, bars and icons).
CfRangeStats cf_range_stats(const Sheet& sheet, const CondFormat& format);
bool cf_rule_reads_figures(CfRuleKind kind);
// Every rule's cover and, for the kinds that read them, figures over the
// sheet, worked out at once for drawings on several threads (the pages of a
// print job, which would each gather them again); a drawing's cache made
// from them (cf_drawing_cache) finds them there and writes nothing shared.
CfCoverCache cf_sheet_rules(const Sheet& sheet);
CfStatsCache cf_drawing_cache(const CfCoverCache& rules);
// The figures of the sheet's rule `rule` for this drawing: worked out once
// a drawing, and taken from the view's kept ones while they still hold.
const CfRangeStats& cf_rule_figures(CfStatsCache& cache, const Sheet& sheet, std::size_t rule);
// Whether the sheet's rule `rule` holds (row, col), by its cover in the cache.
bool cf_rule_covers(CfStatsCache& cache, const Sheet& sheet, std::size_t rule, std::uint32_t row, std::uint32_t col);
// Whether the day of serial v falls in the named period relative to now.
bool cf_time_period_holds(std::string_view period, double v, double now, DateSystem system);

}  // namespace kg::sheet
