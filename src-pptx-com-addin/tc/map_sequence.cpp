/*
 * Converts the category charts: stacked and clustered bars, lines, combinations, waterfalls, areas
 * and both Mekko types. Two sources are merged, the think-cell model and the optional chart part,
 * and the type is decided from the model's kind number together with the part's plots. The central
 * step is `order`, which lists the model series for each table row; colours, labels, axes and
 * arrows all go through it, so it is settled before anything is written per row. The lettered
 * sections then fill the default document, and a layout run on that document gives the value axis
 * its number format.
 */
#include "src-pptx-com-addin/tc/map_sequence.h"

#include <algorithm>
#include <cmath>

#include "src-pptx-com-addin/engine/document/arrow_kinds.h"
#include "src-pptx-com-addin/engine/format/number_format.h"
#include "src-pptx-com-addin/engine/layout/cartesian_layout.h"
#include "src-pptx-com-addin/engine/text/default_oracle.h"
#include "src-pptx-com-addin/tc/width_row.h"

namespace kg::tc {

namespace {

using Values = std::vector<std::optional<double>>;

// Ties a series of the chart part to the plot it belongs to. Both pointers borrow from the
// ChartPart, which has to outlive them.
struct Pair {
    const ChartPartPlot* plot;
    const ChartPartSeries* series;
};

bool has_text(std::string_view s, std::string_view part) { return s.find(part) != std::string_view::npos; }

// A missing value and an index past the end both read as 0, so lists of different lengths can be
// summed without checks.
double value_at(const Values& v, std::size_t i) { return i < v.size() && v[i] ? *v[i] : 0.0; }

double model_sum(const SequenceChartModel& m, std::size_t i) {
    double sum = 0;
    for (const auto& s : m.series) sum += value_at(s.values, i);
    return sum;
}

// The tolerance is a millionth of the larger magnitude, but never less than a millionth of 1. So
// 2000000 and 2000001 are near, and so are 0 and 0.0000005, where a purely relative test would
// fail.
bool near(double a, double b) { return std::fabs(a - b) <= std::max({std::fabs(a), std::fabs(b), 1.0}) * 0.000001; }

// Dash names to alternating dash and gap lengths. A name that isn't listed is still drawn dashed,
// as "6,3".
std::string dash_from_part(const std::string& d) {
    if (d == "dot" || d == "sysDot") return "2,2";
    if (d == "dash" || d == "sysDash") return "6,3";
    if (d == "lgDash") return "10,4";
    if (d == "dashDot" || d == "sysDashDot") return "6,3,2,3";
    if (d == "lgDashDot") return "10,4,2,4";
    if (d == "lgDashDotDot" || d == "sysDashDotDot") return "10,4,2,4,2,4";
    return "6,3";
}

// The counterpart of dash_from_part for the model's numeric styles, with the same "6,3" for
// numbers that aren't listed.
std::string dash_from_style(std::int64_t s) {
    switch (s) {
        case 2: case 3: case 11: return "2,2";
        case 4: case 10: return "6,3";
        case 5: case 12: return "6,3,2,3";
        case 6: return "6,3,2,3,2,3";
        case 7: return "10,4";
        case 8: return "10,4,2,4";
        case 9: return "10,4,2,4,2,4";
        default: return "6,3";
    }
}

// An unset colour equals nothing, not even another unset one, so two uncoloured segments never
// count as sharing a colour.
bool same_colour(const TcColour& a, const TcColour& b) {
    if (std::holds_alternative<std::monostate>(a) || std::holds_alternative<std::monostate>(b)) return false;
    return a == b;
}

}  // namespace

// The one colour shared by all segments that have a value. Values 5, none, 3 with colours A, B, A
// give A, because the empty segment isn't drawn and is skipped. One valued segment without a
// colour, a second colour, or no valued segment at all gives nothing.
std::optional<TcColour> common_segment_colour(const SequenceSeries& s) {
    std::optional<TcColour> candidate;
    const std::size_t n = std::min(s.values.size(), s.segment_colours.size());
    for (std::size_t i = 0; i < n; ++i) {
        if (!s.values[i]) continue;
        if (!candidate) {
            if (std::holds_alternative<std::monostate>(s.segment_colours[i])) return std::nullopt;
            candidate = s.segment_colours[i];
        } else if (!same_colour(*candidate, s.segment_colours[i])) {
            return std::nullopt;
        }
    }
    return candidate;
}

Result<TcConversion, MapFailure> map_sequence_chart(const SequenceChartModel& m, const std::optional<ChartPart>& part,
                                                    const MapContext& context) {
    static const std::map<std::string, std::string> kNoMap;
    const auto& theme = context.theme_colours != nullptr ? *context.theme_colours : kNoMap;
    const auto& texts = context.shape_texts != nullptr ? *context.shape_texts : kNoMap;
    const ChartPartPlot* first_plot = part && !part->plots.empty() ? &part->plots.front() : nullptr;

    // 1. 100% and combination.
    bool percent = false, combination = false;
    if (first_plot != nullptr) {
        // An absent grouping compares unequal to the text and goes on to the sums.
        if (first_plot->grouping == "percentStacked") {
            percent = true;
        } else {
            std::size_t longest = 0;
            for (const auto& s : first_plot->series) longest = std::max(longest, s.values.size());
            bool any_nonzero = false, all_shares = true;
            // Without the grouping, the part's sums can reveal a 100% chart: each category must
            // add up to 100 or to 0, and at least one must not be 0.
            for (std::size_t i = 0; i < longest; ++i) {
                double sum = 0;
                for (const auto& s : first_plot->series) sum += value_at(s.values, i);
                if (sum != 0) any_nonzero = true;
                if (sum != 0 && !(std::fabs(sum - 100) < 0.01)) all_shares = false;
            }
            if (any_nonzero && all_shares) {
                // Sums of 100 in the part prove nothing if the model's own values also add up to
                // 100 everywhere, since those may be the real numbers. Part sums 100 and 100 with
                // model sums 40 and 60 mean percent; model sums 100 and 100 mean a plain stack.
                bool model_shares = !m.categories.empty() && !m.series.empty();
                for (std::size_t i = 0; model_shares && i < m.categories.size(); ++i)
                    model_shares = std::fabs(model_sum(m, i) - 100) < 0.01;
                percent = !model_shares;
            }
        }
        bool bar = false, line = false, only = true;
        // A combination needs a bar plot and a line plot and nothing else; a third kind of plot
        // rules it out.
        for (const auto& p : part->plots) {
            bar = bar || p.kind == ChartPlotKind::Bar;
            line = line || p.kind == ChartPlotKind::Line;
            only = only && (p.kind == ChartPlotKind::Bar || p.kind == ChartPlotKind::Line);
        }
        combination = bar && line && only;
    }
    // True for a part whose plot list is empty, so the tests below ask for has_plots where that
    // matters.
    auto all_plots = [&](ChartPlotKind k) {
        return part && std::all_of(part->plots.begin(), part->plots.end(), [&](const ChartPartPlot& p) { return p.kind == k; });
    };
    const bool has_plots = first_plot != nullptr;

    // 2. The chart type.
    if (!m.chart_kind) return MapFailure{"the chart's kind is missing from its slide data"};
    std::string type;
    const MapFailure mix{"this mix of chart kinds is not converted yet"};
    switch (*m.chart_kind) {
        case 0:
            // A stacked chart without plots is still converted from the model alone, unlike kind
            // 1, where only the plots tell bars from lines.
            if (!has_plots || all_plots(ChartPlotKind::Bar)) type = percent ? "stackedBar100" : "stackedBar";
            else if (combination) type = "combo";
            else return mix;
            break;
        case 1:
            if (combination) type = "combo";
            else if (!has_plots) return MapFailure{"this clustered or line chart has no chart part to tell which it is"};
            else if (all_plots(ChartPlotKind::Line)) type = "line";
            else if (all_plots(ChartPlotKind::Bar) && first_plot->grouping == "clustered") type = "clusteredBar";
            else if (all_plots(ChartPlotKind::Scatter)) type = "line";
            else return mix;
            break;
        case 4: type = "waterfall"; break;
        case 11:
            // Absolute heights are chosen only when the primary axis is present and says it is not
            // a percentage axis; without an axis the chart is taken as a percentage Mekko.
            type = m.primary_value_axis && m.primary_value_axis->percentage == false ? "barMekko" : "mekko";
            break;
        case 12: type = "barMekko"; break;
        case 13:
            if (has_plots && all_plots(ChartPlotKind::Area)) type = percent ? "stackedArea100" : "stackedArea";
            else return mix;
            break;
        default: return MapFailure{"this kind of chart (kind " + std::to_string(*m.chart_kind) + ") is not converted yet"};
    }

    // 3. The default document.
    auto base = base_document(type);
    if (!base) return std::move(base).error();
    TcConversion out;
    out.chart_type = type;
    Json& doc = out.document = std::move(*base);
    // Taken while the document still holds its defaults, before section B overwrites the legend
    // colours.
    const Json palette = default_palette(doc);
    // For warnings raised inside a loop, such as one per unsupported arrow; the text itself is the
    // key.
    auto warn_once = [&](const std::string& text) {
        if (std::find(out.warnings.begin(), out.warnings.end(), text) == out.warnings.end()) out.warnings.push_back(text);
    };

    // 4. Plot pairs and categories.
    std::vector<Pair> pairs;
    // Flattened plot by plot. Where the part and the model have the same number of series, section
    // 6 arranges the model series to match, so pairs[p] and order[p] describe the same row.
    // Waterfalls can drop series, which breaks that link, so their rows don't look up a pair by
    // number.
    if (part)
        for (const auto& p : part->plots)
            for (const auto& s : p.series) pairs.push_back(Pair{&p, &s});
    const bool waterfall = type == "waterfall";
    // The part's category names are preferred, but only if their number agrees with the model's or
    // the model has none. Otherwise names and values would be shifted against each other.
    const std::vector<std::string>& categories =
        part && !part->categories.empty() && (m.categories.empty() || m.categories.size() == part->categories.size())
            ? part->categories
            : m.categories;

    // 5. A waterfall that starts from its total.
    bool starts_with_total = false;
    // The first column is a real total if it equals the sum of all columns that aren't totals
    // themselves. With columns 100 (total), 60 and 40 the rest is 100, so the chart starts at its
    // total and breaks it down.
    if (waterfall && !m.category_equals.empty() && m.category_equals[0]) {
        double rest = 0;
        for (std::size_t i = 1; i < m.categories.size(); ++i)
            if (!(i < m.category_equals.size() && m.category_equals[i])) rest += model_sum(m, i);
        const double first = model_sum(m, 0);
        starts_with_total = std::fabs(first - rest) <= std::max(std::fabs(rest), 1.0) * 0.000001;
    }
    // Turns model values into steps. Totals are blanked, apart from a starting total, which is
    // needed as the first step. After a starting total the other signs are flipped: 100, 60, 40
    // becomes 100, -60, -40, which runs down to 0.
    auto waterfall_values = [&](const Values& v) {
        Values out_values = v;
        for (std::size_t i = 0; i < out_values.size(); ++i) {
            const bool total = i < m.category_equals.size() && m.category_equals[i];
            if (total) {
                if (!(i == 0 && starts_with_total)) out_values[i] = std::nullopt;
            } else if (starts_with_total && out_values[i]) {
                out_values[i] = -*out_values[i];
            }
        }
        return out_values;
    };

    // 6. Series order.
    std::vector<std::size_t> order;
    bool ordered = false;
    if ((type == "line" || type == "combo") && pairs.size() == m.series.size()) {
        std::vector<bool> taken(m.series.size(), false);
        ordered = true;
        // Lines are matched with lines and bars with bars, each model series being used once.
        // Stacked bar plots take the model's bars from the last to the first. With model bars A, B
        // and line C, a stacked plot of two bars and a line plot give the order 1, 0, 2.
        for (const Pair& p : pairs) {
            const bool want_line = p.plot->kind == ChartPlotKind::Line;
            // "tacked" is found in both "stacked" and "percentStacked", whatever the case of the
            // S.
            const bool from_top = p.plot->kind == ChartPlotKind::Bar && p.plot->grouping && has_text(*p.plot->grouping, "tacked");
            std::optional<std::size_t> found;
            for (std::size_t k = 0; k < m.series.size(); ++k) {
                const std::size_t j = from_top ? m.series.size() - 1 - k : k;
                if (!taken[j] && m.series[j].is_line == want_line) {
                    found = j;
                    break;
                }
            }
            if (!found) {
                ordered = false;
                break;
            }
            taken[*found] = true;
            order.push_back(*found);
        }
        // A partial match is worthless, so it is dropped and the matching by name and value below
        // starts from an empty list.
        if (!ordered) order.clear();
    }
    if (!ordered && waterfall) {
        for (std::size_t j = 0; j < m.series.size(); ++j) {
            // Tested after totals are blanked: a series that only had values in total columns
            // would otherwise leave an empty row.
            const Values v = waterfall_values(m.series[j].values);
            if (std::any_of(v.begin(), v.end(), [](const auto& x) { return x.has_value(); })) order.push_back(j);
        }
        ordered = true;
    }
    if (!ordered && has_plots) {
        ordered = true;
        if (pairs.size() == m.series.size()) {
            std::vector<std::size_t> found;
            for (const Pair& p : pairs) {
                // One unnamed series ends the matching by name. `found` then stays shorter than
                // `pairs`, and the values decide instead.
                if (p.series->name.empty()) break;
                for (std::size_t j = 0; j < m.series.size(); ++j)
                    if (m.series[j].name == p.series->name) {
                        found.push_back(j);
                        break;
                    }
            }
            // Sorted in a copy, because `found` itself has to keep the row order. Two series with
            // the same name both find the first of them, and the repeated index shows here as
            // neighbours.
            std::vector<std::size_t> sorted_found = found;
            std::sort(sorted_found.begin(), sorted_found.end());
            const bool unique = std::adjacent_find(sorted_found.begin(), sorted_found.end()) == sorted_found.end();
            if (found.size() == pairs.size() && unique) {
                order = found;
            } else {
                std::size_t longest = 0;
                bool any_value = false;
                for (const auto& s : m.series) {
                    longest = std::max(longest, s.values.size());
                    any_value = any_value || std::any_of(s.values.begin(), s.values.end(), [](const auto& x) { return x.has_value(); });
                }
                // Matching by value: each part series takes the last unused model series that
                // agrees with it in every category. Scanning from the end means that identical
                // series, or a model without values, come out in reverse model order.
                std::vector<bool> taken(m.series.size(), false);
                bool all_matched = true;
                for (const Pair& p : pairs) {
                    std::optional<std::size_t> match;
                    for (std::size_t k = m.series.size(); k-- > 0;) {
                        if (taken[k]) continue;
                        bool ok = true;
                        for (std::size_t i = 0; ok && any_value && i < longest; ++i) {
                            // A value missing on one side matches a 0 on the other, and two
                            // missing values match as well.
                            const auto copy = i < p.series->values.size() ? p.series->values[i] : std::nullopt;
                            auto model = i < m.series[k].values.size() ? m.series[k].values[i] : std::nullopt;
                            // The part of a 100% chart is compared in shares, so the model value
                            // is converted first: 30 in a category that sums to 120 becomes 25. A
                            // category that sums to 0 gives 0 and avoids the division.
                            if (model && type.ends_with("100")) {
                                const double sum = model_sum(m, i);
                                model = sum == 0 ? 0.0 : *model / sum * 100;
                            }
                            if (copy && model) ok = near(*copy, *model);
                            else if (copy) ok = *copy == 0;
                            else ok = !model || *model == 0;
                        }
                        if (ok) {
                            match = k;
                            break;
                        }
                    }
                    if (!match) {
                        all_matched = false;
                        break;
                    }
                    taken[*match] = true;
                    order.push_back(*match);
                }
                // One series without a match discards all the others, and the whole order falls
                // back to the reversed model.
                if (!all_matched) {
                    order.clear();
                    for (std::size_t k = m.series.size(); k-- > 0;) order.push_back(k);
                }
            }
        } else {
            // With different numbers of series there is no pairing to find, so the model's own
            // order is kept.
            for (std::size_t k = 0; k < m.series.size(); ++k) order.push_back(k);
        }
    }
    // Reached only without plots to compare with; the model's series are then taken from the last
    // to the first.
    if (!ordered)
        for (std::size_t k = m.series.size(); k-- > 0;) order.push_back(k);

    // 7. Rows and the data table.
    std::vector<std::pair<std::string, Values>> rows;
    // One value anywhere makes the model the source for all rows. The part's values are used only
    // when the model has none, and never for a waterfall, whose totals and signs come from the
    // model.
    const bool model_has_value = std::any_of(m.series.begin(), m.series.end(), [](const SequenceSeries& s) {
        return std::any_of(s.values.begin(), s.values.end(), [](const auto& x) { return x.has_value(); });
    });
    if (model_has_value) {
        for (std::size_t j : order)
            rows.emplace_back(m.series[j].name, waterfall ? waterfall_values(m.series[j].values) : m.series[j].values);
    } else {
        if (!waterfall)
            for (const Pair& p : pairs) rows.emplace_back(p.series->name, p.series->values);
        if (rows.empty()) return MapFailure{"the chart has no values in the file"};
        if (type == "stackedBar100" && m.series.empty()) out.warnings.push_back("the values are shares; the absolute values were not in the file");
    }
    if (rows.empty() || categories.empty()) return MapFailure{"the chart has no series or no categories"};
    const bool any_nonzero = std::any_of(rows.begin(), rows.end(), [](const auto& r) {
        return std::any_of(r.second.begin(), r.second.end(), [](const auto& x) { return x && !(*x == 0); });
    });
    // Missing values and zeros count alike, so a table with only blanks and zeros is refused.
    if (!any_nonzero) return MapFailure{"every value of the chart is 0, so there is nothing to draw"};
    Json table = Json::array();
    Json header = Json::array({""});
    for (const auto& c : categories) header.push_back(c);
    table.push_back(std::move(header));
    // Each row is fitted to the number of categories: short ones are padded with empty text, and
    // values past the last category are dropped.
    for (const auto& [name, values] : rows) {
        Json row = Json::array({name});
        for (std::size_t i = 0; i < categories.size(); ++i) row.push_back(i < values.size() && values[i] ? Json(*values[i]) : Json(""));
        table.push_back(std::move(row));
    }
    doc["seriesData"] = std::move(table);

    // Working helpers per row.
    auto model_of = [&](std::size_t p) -> const SequenceSeries* {
        return p < order.size() && order[p] < m.series.size() ? &m.series[order[p]] : nullptr;
    };
    auto pair_of = [&](std::size_t p) -> const Pair* { return p < pairs.size() ? &pairs[p] : nullptr; };
    // In a combination the plot of the same row decides; outside line and combo charts no row is a
    // line.
    auto is_line_row = [&](std::size_t p) {
        if (type == "line") return true;
        if (type != "combo") return false;
        const Pair* pr = pair_of(p);
        return pr != nullptr && pr->plot->kind == ChartPlotKind::Line;
    };
    const std::optional<std::string> text_colour = theme.count("tx1") ? std::optional<std::string>(theme.at("tx1")) : std::nullopt;
    auto font = [&](Json& object, const std::optional<std::string>& colour) {
        set_font(object, context.font_family, context.font_size, colour);
    };
    const bool stacked = type.starts_with("stacked") || type == "mekko" || type == "barMekko";
    bool combo_stacking = false;
    if (type == "combo" && part)
        for (const auto& p : part->plots)
            if (p.kind == ChartPlotKind::Bar && p.grouping && has_text(*p.grouping, "tacked")) combo_stacking = true;

    // A. Orientation.
    const bool horizontal = m.horizontal || (first_plot && first_plot->bar_direction == "bar");
    doc["orientation"] = horizontal ? "horizontal" : "vertical";
    // The default document has its value axis on the left, so a horizontal chart needs the sides
    // turned: left to bottom and bottom to left, right to top and top to right. All four are taken
    // out before one is put back, because writing them singly would overwrite a side that hasn't
    // been moved yet.
    if (horizontal && doc["axes"]["left"].is_object() && doc["axes"]["left"].value("id", "") == "primaryRange") {
        Json& axes = doc["axes"];
        const std::pair<const char*, const char*> moves[] = {{"left", "bottom"}, {"right", "top"}, {"top", "right"}, {"bottom", "left"}};
        std::vector<std::pair<const char*, Json>> moved;
        for (const auto& [from, to] : moves) moved.emplace_back(to, move_axis_to_side(axes, from, to));
        for (auto& [to, axis] : moved) axes[to] = std::move(axis);
    }

    // B. Row colours.
    std::vector<std::optional<std::string>> colours;
    // The sources in falling priority: the part's series colour, the model's series colour, the
    // colour shared by its segments, then the fill scheme. The scheme is used only without a part
    // and wraps round, so series 7 of 6 fills takes fill 1.
    for (std::size_t p = 0; p < rows.size(); ++p) {
        std::optional<std::string> c;
        if (const Pair* pr = pair_of(p); pr && !waterfall && pr->series->colour) c = pr->series->colour;
        else if (const SequenceSeries* s = model_of(p)) {
            if (!std::holds_alternative<std::monostate>(s->colour)) c = resolve_colour(s->colour, theme);
            else if (auto common = common_segment_colour(*s)) c = resolve_colour(*common, theme);
            if (!c && !part && !m.fill_scheme.empty()) c = resolve_colour(m.fill_scheme[order[p] % m.fill_scheme.size()], theme);
        }
        colours.push_back(std::move(c));
    }
    // Rows of a waterfall skipped the part's colours above, because their numbers don't match its
    // pairs. Those still without a colour share the first one found in the part.
    if (waterfall && part) {
        std::optional<std::string> first;
        for (const Pair& pr : pairs)
            if (pr.series->colour) {
                first = pr.series->colour;
                break;
            }
        if (first)
            for (auto& c : colours)
                if (!c) c = first;
    }
    if (std::any_of(colours.begin(), colours.end(), [](const auto& c) { return !c; })) out.warnings.push_back(kPaletteWarning);
    {
        Json list = Json::array();
        // The list keeps one entry per row even when a colour is unknown, so that later rows don't
        // move up to a wrong colour. The palette wraps round, and null fills the place if there is
        // no palette.
        for (std::size_t p = 0; p < colours.size(); ++p) {
            if (colours[p]) list.push_back(*colours[p]);
            else if (palette.is_array() && !palette.empty()) list.push_back(palette[p % palette.size()]);
            else list.push_back(nullptr);
        }
        doc["legend"]["colors"] = std::move(list);
    }

    // C. Combinations.
    if (type == "combo") {
        Json types = Json::object();
        // Keyed by row number as text; the pairs are in row order here.
        for (std::size_t k = 0; k < pairs.size(); ++k) types[std::to_string(k)] = pairs[k].plot->kind == ChartPlotKind::Line ? "line" : "bar";
        doc["combo"]["seriesTypes"] = std::move(types);
        doc["combo"]["barLayout"] = combo_stacking ? "stacked" : "clustered";
        doc["combo"]["baseChartType"] = combo_stacking ? "stackedBar" : "clusteredBar";
        doc["bar"]["seriesStrokes"] = Json::array();
        doc["bar"]["seriesStrokeWidths"] = Json::array();
        doc["bar"]["seriesStrokeDashArrays"] = Json::array();
    }

    // D. Waterfalls.
    if (waterfall) {
        Json columns = Json::object();
        // Starts at 1: a first column that is a total keeps its value as an ordinary step and
        // isn't marked.
        for (std::size_t i = 1; i < m.category_equals.size(); ++i)
            if (m.category_equals[i]) columns[std::to_string(i)] = Json{{"isTotal", true}};
        std::size_t with_value = 0;
        for (const auto& s : m.series) with_value += !s.values.empty() && s.values[0].has_value();
        // Two or more series with a value in the first column need it drawn in segments.
        if (with_value >= 2) columns["0"] = Json{{"showSegments", true}};
        doc["waterfall"]["columns"] = std::move(columns);
        out.warnings.push_back("drops shown without their minus sign");
        if (m.has_sum_labels) out.warnings.push_back("each step's sum label");
        std::optional<std::string> total;
        // Looks for the first total column that offers a colour. There the first series with a
        // value decides, by its segment colour or else its own colour; if that gives none, a
        // segment colour of any series in the column will do. The search stops at the first colour
        // found, even if the theme can't resolve it.
        for (std::size_t i = 0; !total && i < m.category_equals.size(); ++i) {
            if (!m.category_equals[i]) continue;
            std::optional<TcColour> c;
            for (const auto& s : m.series)
                if (i < s.values.size() && s.values[i]) {
                    if (i < s.segment_colours.size() && !std::holds_alternative<std::monostate>(s.segment_colours[i])) c = s.segment_colours[i];
                    else if (!std::holds_alternative<std::monostate>(s.colour)) c = s.colour;
                    break;
                }
            if (!c)
                for (const auto& s : m.series)
                    if (i < s.segment_colours.size() && !std::holds_alternative<std::monostate>(s.segment_colours[i])) {
                        c = s.segment_colours[i];
                        break;
                    }
            if (c) total = resolve_colour(*c, theme);
            if (!c) continue;
            break;
        }
        // The part's point colours are the last resort, and only for the first total column.
        if (!total) {
            for (std::size_t i = 0; i < m.category_equals.size(); ++i) {
                if (!m.category_equals[i]) continue;
                for (const Pair& pr : pairs)
                    for (const auto& [idx, colour] : pr.series->point_colours)
                        if (idx == i && !total) total = colour;
                break;
            }
        }
        if (total) doc["waterfall"]["totalBarColor"] = *total;
    }

    // E. Areas.
    if (has_text(type, "Area")) doc["area"]["fillOpacity"] = 1;

    // F. Per-point colours.
    if (has_text(type, "Bar") || waterfall) {
        for (std::size_t p = 0; p < rows.size(); ++p) {
            const SequenceSeries* s = model_of(p);
            if (s == nullptr) continue;
            const std::size_t n = std::max(s->values.size(), s->segment_colours.size());
            for (std::size_t i = 0; i < n; ++i) {
                std::optional<std::string> c;
                if (i < s->segment_colours.size()) c = resolve_colour(s->segment_colours[i], theme);
                // A segment colour from the model wins over the part's point colour. For
                // waterfalls the part is left out, since row p and pair p may be different series.
                if (!c && !waterfall)
                    if (const Pair* pr = pair_of(p))
                        for (const auto& [idx, colour] : pr->series->point_colours)
                            if (idx == i) {
                                c = colour;
                                break;
                            }
                if (c) series_override_slot(doc, type, p, i)["color"] = *c;
            }
        }
    }
    for (const auto& f : m.unconverted_features) out.warnings.push_back(f);

    // G. Lines from scatter plots.
    if (type == "line" && !pairs.empty() &&
        std::all_of(pairs.begin(), pairs.end(), [](const Pair& p) { return p.plot->kind == ChartPlotKind::Scatter; }))
        out.warnings.push_back("points spaced by their date or number (Korvagraph spaces them evenly)");

    // H. Bar padding.
    std::optional<double> gap = m.gap_width;
    if (!gap && first_plot) gap = first_plot->gap_width;
    // A gap in percent of the bar width becomes the gap's share of the whole slot, to four
    // decimals: 50 gives 50 / 150 = 0.3333, and 100 gives 0.5.
    if (gap) doc["bar"]["padding"] = std::round(*gap / (100 + *gap) * 10000) / 10000;

    // I. Canvas.
    doc["canvas"] = Json::object();
    set_canvas_size(doc, context.width_pt, context.height_pt);

    // J. Value labels.
    std::size_t bar_rows = 0;
    for (std::size_t p = 0; p < rows.size(); ++p) bar_rows += !is_line_row(p);
    // flags[p][i] says whether row p shows a label in category i. It is filled completely first,
    // because the next loop needs to know whether a row has any label before it writes exceptions.
    std::vector<std::vector<bool>> flags(rows.size(), std::vector<bool>(categories.size(), false));
    for (std::size_t p = 0; p < rows.size(); ++p)
        for (std::size_t i = 0; i < categories.size(); ++i) {
            const SequenceSeries* s = model_of(p);
            // The model's own flag comes first. If it is off or absent, the part is asked, where
            // an override for the single point beats the setting of its series.
            bool f = s && i < s->segment_labels.size() && s->segment_labels[i];
            if (!f && !waterfall)
                if (const Pair* pr = pair_of(p)) {
                    auto o = std::find_if(pr->series->label_overrides.begin(), pr->series->label_overrides.end(),
                                          [&](const auto& e) { return e.first == i; });
                    f = o != pr->series->label_overrides.end() ? o->second : pr->series->labels_shown;
                    if (f) {
                        flags[p][i] = true;
                        continue;
                    }
                }
            // With a single bar row and no stacking, the sum over a category is that bar's value,
            // so a sum label there is turned into the bar's value label.
            if (!f && type == "combo" && !combo_stacking && bar_rows == 1 && !is_line_row(p))
                f = i < m.category_sum_labels.size() && m.category_sum_labels[i];
            flags[p][i] = f;
        }
    Json visible = Json::array();
    for (std::size_t p = 0; p < rows.size(); ++p) {
        const bool any = std::find(flags[p].begin(), flags[p].end(), true) != flags[p].end();
        visible.push_back(any);
        // A row without labels is switched off as a whole and needs no exceptions. In the other
        // rows each unlabelled category is hidden one by one.
        if (!any) continue;
        for (std::size_t i = 0; i < categories.size(); ++i) {
            if (flags[p][i]) continue;
            const std::string ps = std::to_string(p), is = std::to_string(i);
            // The nesting differs by type: lines and areas are keyed by row and then category,
            // waterfalls by category and then row.
            if (is_line_row(p)) doc["line"]["dataLabels"]["overrides"][ps][is]["visible"] = false;
            else if (waterfall) doc["waterfall"]["overrides"][is][ps]["dataLabel"]["visible"] = false;
            else if (has_text(type, "Area")) doc["area"]["dataLabels"]["overrides"][ps][is]["visible"] = false;
            else series_override_slot(doc, type, p, i)["dataLabel"]["visible"] = false;
        }
    }

    // K. Line rows.
    for (std::size_t p = 0; p < rows.size(); ++p) {
        if (!is_line_row(p)) continue;
        const SequenceSeries* s = model_of(p);
        const Pair* pr = pair_of(p);
        const std::string ps = std::to_string(p);
        Json& o = doc["line"]["overrides"][ps];
        const bool smooth = s && s->smooth;
        o["curveType"] = smooth ? "cardinal" : "linear";
        if (smooth) o["curveParameter"] = 0.85;
        font(doc["line"]["dataLabels"]["series"][ps], pr && pr->series->label_text_colour ? pr->series->label_text_colour : text_colour);
        // The part's named dash is preferred; the model's numeric style counts only if the model
        // marks the line as dashed. With neither, no dash is written.
        if (pr && pr->series->dash) o["strokeDashArray"] = dash_from_part(*pr->series->dash);
        else if (s && s->dashed) o["strokeDashArray"] = dash_from_style(s->dash_style);
        // The model's marker is preferred over the part's. Only four shapes are drawn; another one
        // turns the points off and is reported.
        std::optional<std::string> marker = s ? s->marker_style : std::nullopt;
        if (!marker && pr) marker = pr->series->marker_symbol;
        if (marker && (*marker == "circle" || *marker == "square" || *marker == "diamond" || *marker == "triangle")) {
            o["drawPoints"] = true;
            doc["line"]["pointMarker"]["series"][ps] = Json{{"shape", *marker}, {"radius", 4.5}};
        } else {
            o["drawPoints"] = false;
            if (marker) out.warnings.push_back("line markers of a shape Korvagraph does not draw");
        }
    }

    // L. Segment labels.
    Json& labels = doc["annotations"]["dataLabels"];
    labels["visible"] = std::move(visible);
    // The label colour that map_tc_chart resolved from the model wins over the theme's text
    // colour.
    font(labels, context.font_colour ? context.font_colour : text_colour);
    // "mekko" is compared in full, so barMekko, which shows absolute heights, keeps its absolute
    // labels. The flag also picks the key under which the number format is stored, so that the
    // format reaches the kind of number the labels show.
    const bool percentage_chart = type.ends_with("100") || type == "mekko";
    if (percentage_chart) {
        labels["labelParts"] = Json::array({"percentage"});
        labels["displayType"] = "percentage";
    }
    if (m.label_number_format)
        labels[percentage_chart ? "numberFormatPercentage" : "numberFormat"] = custom_number_format_object(*m.label_number_format);

    // M. Sum labels.
    Json& totals = doc["annotations"]["totals"];
    // A sum makes sense only over a stack, so the model's sum labels are ignored on other types,
    // clustered combinations included.
    totals["visible"] = m.has_sum_labels && (stacked || combo_stacking);
    font(totals, text_colour);
    if (m.sum_label_number_format) totals["numberFormat"] = custom_number_format_object(*m.sum_label_number_format);

    // N. Legend.
    Json& legend = doc["legend"];
    legend["visible"] = context.has_legend || m.shows_series_names;
    if (stacked && !horizontal) legend["reverseOrder"] = true;
    if (m.shows_series_names) {
        // The model's position wins; without one, a horizontal chart gets "topLeft" and a vertical
        // one "rightCenter".
        legend["position"] = m.legend_position ? *m.legend_position : horizontal ? "topLeft" : "rightCenter";
        legend["orientation"] = m.series_names_in_row ? "horizontal" : "vertical";
        // Written in both cases here, so a default of true can't survive, while the line above the
        // block only ever sets it to true.
        legend["reverseOrder"] = stacked && !horizontal;
        if (m.legend_top) {
            legend["spacing"] = Json{{"edge", 0}, {"inner", 0}, {"axis", "horizontal"}};
            legend["markerGap"] = 0.2;
        }
    }
    font(legend["text"], text_colour);

    // O. Axes.
    const char* value_side = horizontal ? "bottom" : "left";
    const char* category_side = horizontal ? "left" : "bottom";
    font(doc["axes"][category_side]["labels"], text_colour);
    font(doc["axes"][value_side]["labels"], text_colour);
    // Set before the axes are mapped, so it also holds when the model has no primary axis.
    doc["axes"][value_side]["visible"] = m.value_axis_line_visible;
    if (m.primary_value_axis) {
        const TcValueAxis& primary = *m.primary_value_axis;
        std::vector<std::size_t> secondary_rows;
        // Both axes can carry the same id, in which case there is really one axis and no row
        // counts as secondary.
        if (m.secondary_value_axis && m.secondary_value_axis->id != primary.id)
            for (std::size_t p = 0; p < rows.size(); ++p)
                if (const SequenceSeries* s = model_of(p); s && s->axis_id == m.secondary_value_axis->id) secondary_rows.push_back(p);
        // Two axes are kept only if both have rows. If all rows sit on the secondary one, the
        // chart is drawn with a single axis, using the primary settings.
        if (type == "combo" && !secondary_rows.empty() && secondary_rows.size() < rows.size()) {
            std::vector<std::size_t> primary_rows;
            for (std::size_t p = 0; p < rows.size(); ++p)
                if (std::find(secondary_rows.begin(), secondary_rows.end(), p) == secondary_rows.end()) primary_rows.push_back(p);
            // The sides are exchanged when only the secondary axis shows ticks and the primary one
            // carries nothing but lines. The visible scale then goes to the left, and the rows of
            // the primary axis are the ones bound to the right.
            const bool swap = !primary.ticks_shown && m.secondary_value_axis->ticks_shown &&
                              std::all_of(primary_rows.begin(), primary_rows.end(), is_line_row);
            const TcValueAxis& left = swap ? *m.secondary_value_axis : primary;
            TcValueAxis right = swap ? primary : *m.secondary_value_axis;
            // The rows that follow the right axis: the secondary ones, or the primary ones after
            // an exchange. The rest stay with the left axis.
            const auto& bound = swap ? primary_rows : secondary_rows;
            map_axis(doc["axes"]["left"], left, context, text_colour);
            const bool right_breaks = !right.breaks.empty();
            map_axis(doc["axes"]["right"], right, context, text_colour);
            doc["axes"]["right"]["enabled"] = true;
            doc["axes"]["right"]["boundSeries"] = bound;
            // Emptied after map_axis, so that a break written by it doesn't remain. `right` can't
            // be asked later in its place, which is why the flag is taken before the call.
            if (right_breaks) {
                doc["axes"]["right"]["breaks"] = Json::array();
                out.warnings.push_back("the axis break on the right axis");
            }
        } else {
            map_axis(doc["axes"][value_side], primary, context, text_colour);
            if (type == "combo") {
                // A combination with one axis has its right side turned off explicitly and loses
                // any default bindings.
                doc["axes"]["right"]["enabled"] = false;
                doc["axes"]["right"]["visible"] = false;
                doc["axes"]["right"]["boundSeries"] = Json::array();
            }
        }
    }

    // P. Title.
    doc["annotations"]["title"]["visible"] = false;

    // Q. Arrows.
    for (std::size_t n = 0; n < m.connectors.size(); ++n) {
        const VectorConnector& c = m.connectors[n];
        const bool level = c.kind == ConnectorKind::LevelDifference;
        if (!arrow_supported_on(type, level)) {
            warn_once(std::string(level ? "level arrows" : "difference arrows") + " (not supported on " + type + ")");
            continue;
        }
        // Numbered by the connector's place in the model, so a skipped arrow leaves a gap and ids
        // can't collide.
        const std::string id = "tc" + std::to_string(n);
        const std::string collection(
            chart::arrow_kind_collection(level ? chart::ArrowKind::Level : chart::ArrowKind::Difference));
        // The text of the arrow's label tells what it shows: a "%" in it means a percentage, and a
        // label that isn't found counts as absolute.
        bool percent_label = false;
        if (c.label_shape_name)
            if (auto it = texts.find(*c.label_shape_name); it != texts.end()) percent_label = has_text(it->second, "%");
        const Json parts = Json::array({percent_label ? "percentage" : "absolute"});
        // Anchors name a model series, while the document wants a row. With the order 2, 0 an
        // anchor on series 0 gives row 1, and a series that has no row gives nothing.
        auto position = [&](const AnchorPoint& a) -> std::optional<std::size_t> {
            if (!a.series) return std::nullopt;
            auto it = std::find(order.begin(), order.end(), *a.series);
            if (it == order.end()) return std::nullopt;
            return static_cast<std::size_t>(it - order.begin());
        };
        Json arrow = Json{{"labelParts", parts}, {"labelShape", "circle"}};
        if (context.font_size) arrow["fontSize"] = std::round(*context.font_size * 100) / 100;
        if (level) {
            Json points = Json::array();
            for (const AnchorPoint* a : {&c.source, &c.sink}) {
                Json point{{"columnIndex", a->category}};
                // Each end of a level arrow stands by itself; without a series the point refers to
                // the column alone.
                if (auto s = position(*a)) point["seriesIndex"] = *s;
                points.push_back(std::move(point));
            }
            arrow["anchorPoints"] = std::move(points);
            doc["annotations"][collection][id] = std::move(arrow);
        } else {
            arrow["start"] = c.source.category;
            arrow["end"] = c.sink.category;
            auto s0 = position(c.source), s1 = position(c.sink);
            // A difference arrow names either both series or none, so that one end can't refer to
            // a series while the other refers to a whole column.
            if (s0 && s1) {
                arrow["startSeries"] = *s0;
                arrow["endSeries"] = *s1;
            }
            doc["annotations"][collection][id] = std::move(arrow);
        }
    }

    // The engine's layout once, for the tick step the value axis will show.
    {
        // Loaded once per thread and kept, as `inputs` only points into it.
        thread_local const chart::text::OracleMeasurements oracle = chart::text::load_oracle_measurements();
        chart::CartesianLayoutInputs inputs;
        inputs.reference_layout = oracle.reference_layout();
        inputs.measurements = &oracle.measurements;
        inputs.recorded_widths = &oracle.lookup;
        // This has to come after the axes, labels and canvas are written, since the layout reads
        // them from `doc`. The step it finds picks the number format of the value axis; if the
        // layout fails, the format stays as it was.
        if (auto layout = chart::layout_cartesian_chart(doc, inputs)) {
            const char* side = doc.value("orientation", std::string()) == "horizontal" ? "bottom" : "left";
            Json& labels_of_axis = doc["axes"][side]["labels"];
            const Json current = labels_of_axis.is_object() && labels_of_axis.contains("numberFormat") ? labels_of_axis["numberFormat"] : Json();
            labels_of_axis["numberFormat"] = chart::number_format_for_value(current, layout->value_scale.step);
        }
    }

    if (type == "barMekko") {
        doc["barMekko"]["sort"] = "dataOrder";
        std::vector<std::optional<double>> widths;
        for (std::size_t i = 0; i < categories.size(); ++i) {
            std::optional<double> w;
            // A column's width is its stored extent if positive, else the sum of its values if
            // positive, else unknown. An extent of 0 with values 30 and 20 gives 50.
            if (i < m.category_extents.size() && m.category_extents[i] && *m.category_extents[i] > 0) w = m.category_extents[i];
            else if (const double sum = model_sum(m, i); sum > 0) w = sum;
            widths.push_back(w);
        }
        // Added last, once the layout above has read the table without it.
        insert_width_row(doc, widths);
    }
    if (type == "mekko") doc["mekko"]["showTotals"] = m.has_sum_labels;
    return out;
}

}  // namespace kg::tc
