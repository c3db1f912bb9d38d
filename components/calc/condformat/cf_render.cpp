// The overlay of one cell: rules in priority order, style merging, colour
// scales, data bars and icon sets.
#include <algorithm>
#include <cmath>
#include <iterator>

#include "base/ascii_text.h"
#include "components/calc/condformat/cf_rules.h"
#include "components/core/date_serial.h"
#include "components/model/workbook/print_settings.h"
#include "components/model/workbook/sheet_access.h"

namespace kg::sheet {

namespace {

// Works out what conditional formatting draws over one cell. The rules that cover the cell are
// gathered, through an index of row bands when the sheet has many, then sorted by priority and run
// in turn, each adding to one CfOverlay. For styles, colour scale, data bar and icon, what an
// earlier rule set stands and later rules fill only what is still open. CfStatsCache carries range
// covers, threshold values and the formula budget from cell to cell; its entries are keyed by rule
// index alone, so one cache must serve one sheet with unchanged rules.
constexpr Rgb8 kWhite{255, 255, 255};
constexpr Rgb8 kDefaultBarColor{99, 142, 198};

Rgb8 resolve_or(const Color& color, const Theme& theme, Rgb8 fallback) {
    return resolve_color(color, theme).value_or(fallback);
}

// A later rule completes what the first matching style left at its default.
void merge_style(std::optional<Style>& overlay, const Style& rule) {
    // The first style is taken whole, its unset properties included; those are the ones later
    // rules may still fill.
    if (!overlay) {
        overlay = rule;
        return;
    }
    Style& s = *overlay;
    // A property at its default counts as unset. With a red fill from the first rule and a blue
    // fill plus bold from the second, the result is a red fill in bold.
    if (s.fill.pattern == FillPattern::None) s.fill = rule.fill;
    if (s.font.color.kind == Color::Kind::Auto) s.font.color = rule.font.color;
    // The flags have no unset state apart from false, so they are or-ed: a later rule can add bold
    // but not take it away.
    s.font.bold = s.font.bold || rule.font.bold;
    s.font.italic = s.font.italic || rule.font.italic;
    s.font.strike = s.font.strike || rule.font.strike;
    if (s.font.underline == Underline::None) s.font.underline = rule.font.underline;
    // Both arrays must list the edges in the same order, as the loop pairs them by index.
    BorderLine* mine[] = {&s.borders.left, &s.borders.right, &s.borders.top,
                          &s.borders.bottom, &s.borders.diag_down, &s.borders.diag_up};
    const BorderLine* theirs[] = {&rule.borders.left, &rule.borders.right, &rule.borders.top,
                                  &rule.borders.bottom, &rule.borders.diag_down, &rule.borders.diag_up};
    for (std::size_t i = 0; i < 6; ++i)
        if (mine[i]->style == BorderStyle::None) *mine[i] = *theirs[i];
    if (s.number_format() == "General") s.num_fmt = rule.num_fmt;
}

// Finds the pair of stops around v and blends their colours by v's share of the way between them.
// With stops at 0, 50 and 100, v = 75 lies in the upper half and gives (75 - 50) / (100 - 50) =
// 0.5 between the second and third colours.
Rgb8 scale_color(const std::vector<std::pair<double, Rgb8>>& stops, double v) {
    if (stops.size() == 2) {
        const auto& [a, from] = stops[0];
        const auto& [b, to] = stops[1];
        // Stops at the same value would divide by zero; the first colour is used then.
        return interpolate_color(from, to, a < b ? (v - a) / (b - a) : 0);
    }
    if (stops.size() == 3) {
        const double a = stops[0].first, m = stops[1].first, b = stops[2].first;
        if (v <= m) return interpolate_color(stops[0].second, stops[1].second, a < m ? (v - a) / (m - a) : 0);
        // Here v is above the middle, so when the middle and last stops coincide the last colour
        // applies.
        return interpolate_color(stops[1].second, stops[2].second, m < b ? (v - m) / (b - m) : 1);
    }
    // Also reached with the empty list that rule_points keeps when no stops could be made.
    return kWhite;
}

// points: the minimum's and maximum's values.
CfDataBar data_bar(const CfRuleInput& in, const std::vector<double>& points, double v) {
    const CfRule& rule = in.format.rule;
    const double lo = points.size() == 2 ? points[0] : 0;
    const double hi = points.size() == 2 ? points[1] : 0;
    // The bar grows from zero unless the minimum is negative. With bounds 20 and 100, v = 60 gives
    // t = 60 / 100 = 0.6, not 0.5, and a length of 0.6 * 0.9 + 0.1 = 0.64.
    const double base = std::fmin(lo, 0);
    // Stays at 1, a full bar, when the maximum is not above the base, which also avoids a division
    // by zero.
    double t = 1;
    if (hi > base) t = std::clamp((v - base) / (hi - base), 0.0, 1.0);
    CfDataBar bar;
    // A value above the base gets at least a tenth of the length, so that small values remain
    // visible; one at or below the base gets no bar.
    bar.length = t > 0 ? static_cast<float>(t) * 0.9f + 0.1f : 0.0f;
    bar.color = resolve_or(rule.color, in.workbook.theme, kDefaultBarColor);
    bar.gradient = rule.gradient;
    return bar;
}

// points: the values of the thresholds between the icons.
CfIcon icon(const CfRuleInput& in, const std::vector<double>& points, double v) {
    const CfRule& rule = in.format.rule;
    const auto n = static_cast<std::uint32_t>(icon_set_size(rule.set));
    // The index is the number of thresholds at or below v. With thresholds 33 and 67, v = 67 gives
    // 2, as a value equal to a threshold has reached it.
    std::int64_t index = 0;
    for (const double t : points)
        if (t <= v) ++index;
    // Signed arithmetic lets the difference drop below zero before it is raised to 0, which
    // happens when there are more thresholds than the set has icons. For three icons, index 2
    // becomes 0.
    if (rule.reverse) index = std::max<std::int64_t>(0, std::int64_t{n} - 1 - index);
    return CfIcon{rule.set, static_cast<std::uint32_t>(std::min<std::int64_t>(index, n - 1))};
}

// Decides whether rule_points may share one result among all cells: a formula threshold is
// evaluated for the cell being drawn, so its value can differ from cell to cell.
bool has_formula_threshold(const CfRule& rule) {
    const auto formula = [](const CfValue& t) { return t.kind == CfValue::Kind::Formula; };
    switch (rule.kind) {
        case CfRuleKind::ColorScale:
            return std::any_of(rule.stops.begin(), rule.stops.end(), [&](const auto& stop) { return formula(stop.first); });
        case CfRuleKind::DataBar: return formula(rule.min) || formula(rule.max);
        case CfRuleKind::IconSet: return std::any_of(rule.thresholds.begin(), rule.thresholds.end(), formula);
        default: return false;
    }
}

// What `make` gives for the rule `rule`: kept in `kept` for the drawing when
// no threshold is a formula (the same for every cell, and never cut short
// as it evaluates nothing), else made for this cell into `scratch`; null
// when the drawing's budget cut a threshold formula short.
template <class T, class Make>
const T* rule_points(std::map<std::size_t, T>& kept, std::optional<T>& scratch, std::size_t rule, const CfRuleInput& in,
                     Make&& make) {
    if (has_formula_threshold(in.format.rule)) {
        // The result lives in the caller's scratch, so the returned pointer is good only as long
        // as that variable.
        scratch = make();
        return scratch ? &*scratch : nullptr;
    }
    const auto it = kept.find(rule);
    if (it != kept.end()) return &it->second;
    // A failed make is kept as an empty T and not tried again for later cells. Map nodes do not
    // move, so the pointer stays valid when other rules are added.
    return &kept.emplace(rule, make().value_or(T{})).first->second;
}

}  // namespace

// The reverse precedence of merge_style: whatever the rule sets replaces what the style had, and
// only the rule's defaults leave it alone. Diagonal borders are not carried over.
void layer_rule_style(Style& style, const Style& rule) {
    if (rule.fill.pattern != FillPattern::None) style.fill = rule.fill;
    if (rule.font.color.kind != Color::Kind::Auto) style.font.color = rule.font.color;
    style.font.bold = style.font.bold || rule.font.bold;
    style.font.italic = style.font.italic || rule.font.italic;
    style.font.strike = style.font.strike || rule.font.strike;
    if (rule.font.underline != Underline::None) style.font.underline = rule.font.underline;
    if (rule.number_format() != "General") style.num_fmt = rule.num_fmt;
    BorderLine* mine[] = {&style.borders.left, &style.borders.right, &style.borders.top, &style.borders.bottom};
    const BorderLine* theirs[] = {&rule.borders.left, &rule.borders.right, &rule.borders.top, &rule.borders.bottom};
    for (std::size_t i = 0; i < 4; ++i)
        if (theirs[i]->style != BorderStyle::None) *mine[i] = *theirs[i];
}

// A kind whose evaluation reads the range statistics must be listed here, because the renderer
// hands all others an empty CfRangeStats. Top10, for example, would see a count of 0 and never
// hold.
bool cf_rule_reads_figures(CfRuleKind kind) {
    switch (kind) {
        case CfRuleKind::Duplicate:
        case CfRuleKind::Unique:
        case CfRuleKind::Top10:
        case CfRuleKind::AboveAverage:
        case CfRuleKind::ColorScale:
        case CfRuleKind::DataBar:
        case CfRuleKind::IconSet: return true;
        default: return false;
    }
}

// Looks for the rule's cover in this drawing's cache, then in the longer-lived kept cache, and
// builds one only if neither serves. Covers are shared, so both caches can hold the same one.
bool cf_rule_covers(CfStatsCache& cache, const Sheet& sheet, std::size_t rule, std::uint32_t row, std::uint32_t col) {
    if (rule >= sheet.cond_formats.size()) return false;
    const std::vector<RangeRef>& ranges = sheet.cond_formats[rule].ranges;
    // Must come before the reference to the slot is taken, since resizing can move the elements.
    if (cache.covers.size() < sheet.cond_formats.size()) cache.covers.resize(sheet.cond_formats.size());
    std::shared_ptr<const RangeCover>& cover = cache.covers[rule];
    // A filled slot is checked by the number of ranges alone, which is cheap enough for every
    // cell.
    if (!cover || cover->ranges().size() != ranges.size()) {
        std::shared_ptr<const RangeCover>* kept = nullptr;
        if (cache.kept != nullptr) {
            if (cache.kept->by_rule.size() < sheet.cond_formats.size()) cache.kept->by_rule.resize(sheet.cond_formats.size());
            kept = &cache.kept->by_rule[rule];
        }
        // Once a drawing the kept cover is compared with the rule's ranges.
        if (kept != nullptr && *kept && (*kept)->ranges() == ranges) {
            cover = *kept;
        } else {
            cover = std::make_shared<const RangeCover>(ranges);
            if (kept != nullptr) *kept = cover;
        }
    }
    return cover->contains(row, col);
}

// Lists each rule under every band between the first and last row of its ranges, gaps included. A
// rule on rows 2 and 900 is therefore also listed for the rows between, and cf_rule_covers must
// still decide.
CfRowIndex cf_row_index(const Sheet& sheet) {
    CfRowIndex index;
    index.rule_count = sheet.cond_formats.size();
    // Walking the rules in ascending order leaves each list sorted, which the merge in
    // cf_rules_near relies on.
    for (std::size_t i = 0; i < sheet.cond_formats.size(); ++i) {
        const std::vector<RangeRef>& ranges = sheet.cond_formats[i].ranges;
        if (ranges.empty()) continue;  // covers no cell
        std::uint32_t first = ranges.front().start.row, last = ranges.front().end.row;
        for (const RangeRef& r : ranges) {
            // Both ends are compared in both directions, so a range stored with its end above its
            // start still counts in full.
            first = std::min({first, r.start.row, r.end.row});
            last = std::max({last, r.start.row, r.end.row});
        }
        const std::uint32_t b1 = first >> CfRowIndex::kBandShift, b2 = last >> CfRowIndex::kBandShift;
        // Keeps tall rules from filling the index: a rule takes up at most kMaxBands bands,
        // otherwise a single entry in the list merged in for every row.
        if (b2 - b1 >= CfRowIndex::kMaxBands) {
            index.everywhere.push_back(i);
            continue;
        }
        if (index.bands.size() <= b2) index.bands.resize(std::size_t{b2} + 1);
        for (std::uint32_t b = b1; b <= b2; ++b) index.bands[b].push_back(i);
    }
    return index;
}

void cf_rules_near(const CfRowIndex& index, std::uint32_t row, std::vector<std::size_t>& out) {
    out.clear();
    const std::size_t band = row >> CfRowIndex::kBandShift;
    static const std::vector<std::size_t> kNone;
    const std::vector<std::size_t>& local = band < index.bands.size() ? index.bands[band] : kNone;
    out.reserve(index.everywhere.size() + local.size());
    // A rule is either in the bands or in the everywhere list, so the result is ascending and free
    // of duplicates.
    std::merge(index.everywhere.begin(), index.everywhere.end(), local.begin(), local.end(), std::back_inserter(out));
}

std::optional<CfOverlay> render_conditional_formats(CfStatsCache& cache, const Workbook& workbook,
                                                    std::uint32_t sheet, std::uint32_t row, std::uint32_t col) {
    // Reads the clock on each call; a caller drawing many cells can pass one `now` to the other
    // overload so that they all agree on the day.
    return render_conditional_formats(cache, workbook, sheet, row, col, now_serial(workbook.date_system));
}

std::optional<CfOverlay> render_conditional_formats(CfStatsCache& cache, const Workbook& workbook,
                                                    std::uint32_t sheet, std::uint32_t row, std::uint32_t col,
                                                    double now) {
    if (sheet >= workbook.sheets.size()) return std::nullopt;
    const Sheet& s = workbook.sheet(sheet);
    if (s.cond_formats.empty()) return std::nullopt;

    std::vector<std::size_t> rules;
    constexpr std::size_t kIndexedRules = 64;
    if (s.cond_formats.size() < kIndexedRules) {
        for (std::size_t i = 0; i < s.cond_formats.size(); ++i) {
            if (cf_rule_covers(cache, s, i, row, col)) rules.push_back(i);
        }
    } else {
        // The index is rebuilt only when the number of rules changes.
        if (!cache.rows || cache.rows->rule_count != s.cond_formats.size()) cache.rows = cf_row_index(s);
        std::vector<std::size_t> near;
        cf_rules_near(*cache.rows, row, near);
        for (const std::size_t i : near) {
            if (cf_rule_covers(cache, s, i, row, col)) rules.push_back(i);
        }
    }
    // Lower numbers come first. Stability keeps rules of equal priority in sheet order, which both
    // branches above deliver.
    std::stable_sort(rules.begin(), rules.end(), [&](std::size_t a, std::size_t b) {
        return s.cond_formats[a].priority < s.cond_formats[b].priority;
    });

    const Value value = cell_value_at(s, row, col);
    CfOverlay overlay;
    bool produced = false;
    for (const std::size_t i : rules) {
        const CondFormat& format = s.cond_formats[i];
        // Rule formulas are written for the first range's start and are moved from there to the
        // cell.
        const CellRef anchor = format.ranges.empty() ? CellRef{row, col} : format.ranges.front().start;
        // The figures over the whole ranges only for the kinds that read
        // them: a rule of many ranges would walk them all for nothing.
        static const CfRangeStats kNoStats;
        const CfRangeStats* stats = &kNoStats;
        if (cf_rule_reads_figures(format.rule.kind)) stats = &cf_rule_figures(cache, s, i);
        CfFixedValues* const fixed = &cf_fixed_values(cache, workbook);
        // The step budget is the cache's own, so steps spent here are gone for later rules and
        // later cells.
        const CfRuleInput in{workbook, sheet, row, col, anchor, format, *stats, value, now, cache.formula_steps_left, fixed};
        const CfRule& rule = format.rule;
        const auto points = [&] {
            return cf_scale_points(workbook, sheet, row, col, *stats, format, cache.formula_steps_left, fixed);
        };
        // A data bar or an icon over a number: the first rule of its kind
        // draws it from the rule's bounds; each such rule may hide the value.
        const auto bounded_figure = [&](auto& figure, auto draw) {
            if (!value.is_number()) return;
            if (!figure) {
                std::optional<std::vector<double>> scratch;
                const auto* bounds = rule_points(cache.points, scratch, i, in, points);
                if (bounds == nullptr) return;
                figure = draw(*bounds);
            }
            // Runs even when an earlier rule already supplied the figure: a second data bar rule
            // that hides the value does so under the first rule's bar.
            if (!rule.show_value) overlay.hide_value = true;
            produced = true;
        };
        // A rule whose threshold formula the budget cut short draws nothing
        // in this cell (nor hides its value), as a style rule cut short does
        // not hold.
        switch (rule.kind) {
            case CfRuleKind::ColorScale:
                if (value.is_number() && !overlay.color_scale) {
                    std::optional<std::vector<std::pair<double, Rgb8>>> scratch;
                    const auto* stops = rule_points(cache.scale_stops, scratch, i, in, [&] {
                        return color_scale_stops(workbook, sheet, row, col, *stats, format, cache.formula_steps_left,
                                                 fixed);
                    });
                    // Leaves only the switch, so a later colour scale may still colour the cell.
                    if (stops == nullptr) break;
                    overlay.color_scale = scale_color(*stops, value.as_number());
                    produced = true;
                }
                break;
            case CfRuleKind::DataBar:
                bounded_figure(overlay.data_bar, [&](const std::vector<double>& bounds) {
                    return data_bar(in, bounds, value.as_number());
                });
                break;
            case CfRuleKind::IconSet:
                bounded_figure(overlay.icon, [&](const std::vector<double>& bounds) {
                    return icon(in, bounds, value.as_number());
                });
                break;
            default:
                if (cf_style_rule_holds(in)) {
                    merge_style(overlay.style, rule.style);
                    produced = true;
                    // Only a style rule that holds can stop the run; what earlier rules gave is
                    // kept. Scales, bars and icons never reach this test.
                    if (format.stop_if_true) return overlay;
                }
                break;
        }
    }
    if (!produced) return std::nullopt;
    return overlay;
}

CfIconFigure cf_icon_figure(const CfIcon& icon) {
    const std::string& set = icon.set;
    // The number of icons is the leading digit of the set's name, held to 3 to 5; a name without
    // one counts as three.
    const int n = std::clamp((!set.empty() && set[0] >= '0' && set[0] <= '9') ? set[0] - '0' : 3, 3, 5);
    CfIconFigure figure;
    // Three icons are red, amber and green; four or five run from red to
    // green.
    if (n == 3) {
        static constexpr Rgb8 kThree[] = {{0xD1, 0x3B, 0x2F}, {0xF2, 0xB8, 0x2E}, {0x2E, 0x9E, 0x4F}};
        figure.color = icon.index < 3 ? kThree[icon.index] : kCfIconRing;
    } else {
        // The blend runs between the same red and green as in kThree. For five icons, index 2
        // gives w = 0.5 and the colour (127, 108, 63).
        const double w = static_cast<double>(icon.index) / (n - 1);
        // The clamp keeps the cast to a byte in range when the index lies beyond the last icon and
        // w exceeds 1.
        const auto ch = [&](double a, double b) { return static_cast<std::uint8_t>(std::clamp((1 - w) * a + w * b, 0.0, 255.0)); };
        figure.color = Rgb8{ch(209, 46), ch(59, 158), ch(47, 79)};
    }
    const std::string name = ascii_lower(set);
    if (name.find("arrow") != std::string::npos) {
        figure.kind = CfIconFigure::Kind::Triangle;
        // The last icon has its tip at y = -1, the first at y = 1, and those between point
        // sideways to x = 1.
        if (icon.index + 1 >= static_cast<std::uint32_t>(n)) figure.corners = {{{0, -1}, {1, 0.1f}, {-1, 0.1f}}};
        else if (icon.index == 0) figure.corners = {{{0, 1}, {1, -0.1f}, {-1, -0.1f}}};
        else figure.corners = {{{1, 0}, {-0.1f, -1}, {-0.1f, 1}}};
    } else if (name.find("rating") != std::string::npos || name.find("quarter") != std::string::npos) {
        figure.kind = CfIconFigure::Kind::Level;
        // The first icon is empty and the last full; index 1 of four gives a third.
        figure.level = std::min(1.0f, static_cast<float>(icon.index) / static_cast<float>(n - 1));
    }
    return figure;
}

Rgb8 data_bar_light_end(Rgb8 color) {
    // Three quarters of the way to white.
    const auto light = [](std::uint8_t v) { return static_cast<std::uint8_t>((v + 765) / 4); };
    return Rgb8{light(color.r), light(color.g), light(color.b)};
}

}  // namespace kg::sheet
