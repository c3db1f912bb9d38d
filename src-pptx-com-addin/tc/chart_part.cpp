/*
 * Reads a native chart part into plots and series, using the values cached in the XML and not the
 * workbook behind them. read_chart_part walks the plot area, sorts the series of each plot and
 * hands them to read_series, which gets lists from read_cached_points and colours from
 * read_solid_fill_colour. One point budget is passed by reference through all of these reads, so
 * earlier lists can shorten later ones. Only a missing plot area or an area without charts is a
 * failure; other gaps leave fields empty or at their defaults.
 */
#include "src-pptx-com-addin/tc/chart_part.h"

#include <algorithm>
#include <cmath>

#include "base/float_text.h"
#include "base/unicode_text.h"
#include "formats/pptx/units.h"
#include "src-pptx-com-addin/engine/style/color.h"
#include "src-pptx-com-addin/tc/tc_document.h"

namespace kg::tc {

namespace {

// The lengths of the cached lists come from the file: all lists of one
// part together keep at most this many entries, the rest of a damaged
// part's claimed points are not kept.
constexpr std::uint64_t kMaxPoints = 1'000'000;

std::optional<double> number(std::optional<std::string_view> text) {
    return text ? parse_float_text(*text) : std::nullopt;
}

// A missing attribute counts as false, as does any spelling other than these two.
bool flag(std::optional<std::string_view> text) { return text == "true" || text == "1"; }

// "c:barChart" gives "barChart", and a name without a prefix comes back whole. Plot elements are
// matched this way under any prefix, while their contents are looked up with "c:".
std::string local_name(const std::string& name) {
    const auto colon = name.rfind(':');
    return colon == std::string::npos ? name : name.substr(colon + 1);
}

// Rounds to the nearest integer and limits the result to a colour byte: 127.5 gives 128, 300 gives
// 255.
int channel(double v) { return static_cast<int>(std::clamp(std::round(v), 0.0, 255.0)); }

// The length a cached list takes: the larger of the count and the highest
// index plus one, bounded.
std::uint64_t list_length(const CachedPoints& cache, std::uint64_t& budget) {
    std::uint64_t n = cache.point_count;
    // The test comes before the addition because i + 1 would wrap to 0 for the largest 64-bit
    // index.
    for (const auto& [i, text] : cache.points) n = std::max(n, i < kMaxPoints ? i + 1 : kMaxPoints);
    // With 5 entries left, a list of 8 is cut to 5 and every later list gets length 0.
    n = std::min(n, budget);
    budget -= n;
    return n;
}

// c:delete wins over c:showVal. Labels that show something other than the value, such as the
// category name, count as not shown.
bool shown(const XmlNode* labels) {
    if (flag(attribute_value(child_named(labels, "c:delete"), "val"))) return false;
    return flag(attribute_value(child_named(labels, "c:showVal"), "val"));
}

// A null `categories` means that the caller already has them; the category list is then neither
// read nor charged to the budget.
ChartPartSeries read_series(const XmlNode& s, const DeckTheme& theme, std::vector<std::string>* categories,
                            std::uint64_t& budget) {
    ChartPartSeries out;
    if (const XmlNode* tx = s.child("c:tx")) {
        const CachedPoints name = read_cached_points(tx);
        // A name taken from a cell has a cached point; one typed into the chart is a bare c:v,
        // found by the second branch.
        if (!name.points.empty()) out.name = name.points.front().second;
        else if (const XmlNode* v = find_descendant(tx, "c:v")) out.name = own_text(v);
    }
    if (categories != nullptr) {
        // Scatter series have c:xVal in place of c:cat, so their x values arrive here as category
        // texts.
        const XmlNode* ref = s.child("c:cat") ? s.child("c:cat") : s.child("c:xVal");
        if (ref != nullptr) {
            const CachedPoints cache = read_cached_points(ref);
            // Indexes without a point stay empty strings: a count of 4 with points 0 and 2 gives
            // text, "", text, "". A repeated index keeps the last text, and points beyond the
            // granted length are dropped.
            std::vector<std::string> list(list_length(cache, budget));
            for (const auto& [i, text] : cache.points)
                if (i < list.size()) list[i] = text;
            *categories = std::move(list);
        }
    }
    if (const XmlNode* ref = s.child("c:val") ? s.child("c:val") : s.child("c:yVal")) {
        const CachedPoints cache = read_cached_points(ref);
        // nullopt marks a gap, which is not the same as a value of 0; text that does not parse as
        // a number also ends up as a gap.
        out.values.assign(list_length(cache, budget), std::nullopt);
        for (const auto& [i, text] : cache.points)
            if (i < out.values.size()) out.values[i] = parse_float_text(trim_unicode_space(text));
        out.value_format = cache.format_code;
    }
    if (const XmlNode* sp = s.child("c:spPr")) {
        out.colour = read_solid_fill_colour(sp, theme);
        // Series drawn as lines carry their colour on the outline, so it serves when the shape has
        // no solid fill. A missing a:ln is passed on as null, which the reader accepts.
        if (!out.colour) out.colour = read_solid_fill_colour(sp->child("a:ln"), theme);
        // An explicit "solid" is treated like no dash setting at all.
        if (auto dash = attribute_value(child_named(sp->child("a:ln"), "a:prstDash"), "val"); dash && *dash != "solid")
            out.dash = std::string(*dash);
    }
    if (const XmlNode* labels = s.child("c:dLbls")) {
        out.labels_shown = shown(labels);
        // Text properties of the whole series win; without them the loop below picks those of the
        // first single label that has any. The colour must therefore be read after the loop.
        const XmlNode* text_props = labels->child("c:txPr");
        for (const XmlNode& l : labels->children) {
            if (!l.is_element() || l.name != "c:dLbl") continue;
            if (text_props == nullptr) text_props = l.child("c:txPr");
            auto idx = attribute_value(l.child("c:idx"), "val");
            auto i = idx ? read_unsigned(*idx) : std::nullopt;
            if (i) out.label_overrides.emplace_back(*i, shown(&l));
        }
        if (const XmlNode* def = find_descendant(text_props, "a:defRPr")) out.label_text_colour = read_solid_fill_colour(def, theme);
    }
    if (auto symbol = attribute_value(child_named(s.child("c:marker"), "c:symbol"), "val"); symbol && *symbol != "none")
        out.marker_symbol = std::string(*symbol);
    // Single points are recoloured by the fill alone, without the fallback to the outline used for
    // the series. A point without a readable index or colour adds no entry.
    for (const XmlNode& p : s.children) {
        if (!p.is_element() || p.name != "c:dPt") continue;
        auto idx = attribute_value(p.child("c:idx"), "val");
        auto i = idx ? read_unsigned(*idx) : std::nullopt;
        const XmlNode* sp = p.child("c:spPr");
        if (!i || sp == nullptr) continue;
        if (auto c = read_solid_fill_colour(sp, theme)) out.point_colours.emplace_back(*i, *c);
    }
    return out;
}

}  // namespace

CachedPoints read_cached_points(const XmlNode* h) {
    CachedPoints out;
    if (h == nullptr) return out;
    const XmlNode* cache = nullptr;
    for (const char* kind : {"c:strRef", "c:numRef", "c:multiLvlStrRef"})
        if (const XmlNode* ref = h->child(kind)) {
            // The suffix covers strCache, numCache and multiLvlStrCache. The length test must come
            // first, since the start position would wrap for names shorter than 5 characters.
            for (const XmlNode& c : ref->children)
                if (c.is_element() && c.name.size() >= 5 && c.name.compare(c.name.size() - 5, 5, "Cache") == 0) {
                    cache = &c;
                    break;
                }
            break;
        }
    // Literal lists sit directly in the holder, without a reference to cells. They are also tried
    // when a reference was found but held no cache.
    if (cache == nullptr) cache = h->child("c:strLit") ? h->child("c:strLit") : h->child("c:numLit");
    if (cache == nullptr) return out;
    // An unreadable count becomes 0; the points are still usable, because list_length also looks
    // at their indexes.
    if (auto n = attribute_value(cache->child("c:ptCount"), "val")) out.point_count = read_unsigned(*n).value_or(0);
    if (const XmlNode* f = cache->child("c:formatCode")) out.format_code = own_text(f);
    // Of multi-level categories only the first c:lvl is read.
    const XmlNode* points = cache->child("c:lvl") ? cache->child("c:lvl") : cache;
    for (const XmlNode& p : points->children) {
        if (!p.is_element() || p.name != "c:pt") continue;
        auto idx = p.attribute("idx");
        auto i = idx ? read_unsigned(*idx) : std::nullopt;
        const XmlNode* v = p.child("c:v");
        if (i && v != nullptr) out.points.emplace_back(*i, own_text(v));
    }
    return out;
}

// Takes either the a:solidFill element itself or a parent that has it as a direct child. A null
// element, another kind of fill and a theme slot without a colour all give nullopt.
std::optional<std::string> read_solid_fill_colour(const XmlNode* e, const DeckTheme& theme) {
    if (e == nullptr) return std::nullopt;
    const XmlNode* fill = e->name == "a:solidFill" ? e : e->child("a:solidFill");
    if (fill == nullptr) return std::nullopt;
    const auto elements = fill->elements();
    if (elements.empty()) return std::nullopt;
    const XmlNode* c = elements.front();
    std::string hex;
    if (c->name == "a:srgbClr") {
        hex = std::string(c->attribute("val").value_or(""));
    } else if (c->name == "a:schemeClr") {
        auto slot = c->attribute("val");
        auto it = slot ? theme.find(std::string(*slot)) : theme.end();
        if (it == theme.end()) return std::nullopt;
        hex = it->second;
        // Theme colours are kept with a leading '#', which the digit reader below does not take.
        hex.erase(0, hex.find_first_not_of('#'));
    } else if (c->name == "a:sysClr") {
        hex = std::string(c->attribute("lastClr").value_or(""));
    } else if (c->name == "a:prstClr") {
        // Only these two preset names are translated; for others hex stays empty.
        const auto v = c->attribute("val");
        if (v == "black") hex = "000000";
        else if (v == "white") hex = "FFFFFF";
    }
    // The file's colour values are six hexadecimal digits without '#' (no
    // short form, no alpha): the engine's colour reader, which wants the '#'
    // and takes "#rgb", is not this rule.
    const std::optional<std::int32_t> bgr = formats::pptx::bbggrr_of(std::string_view(hex).substr(0, 6));
    if (!bgr) return std::nullopt;
    // Red sits in the lowest byte: FF8000 is read as 0x0080FF, which gives r 255, g 128, b 0.
    Rgb rgb{*bgr & 0xFF, (*bgr >> 8) & 0xFF, (*bgr >> 16) & 0xFF};
    auto transform = [&](const char* name) -> std::optional<double> {
        auto v = number(attribute_value(c->child(name), "val"));
        // The file counts in thousandths of a percent: 75000 becomes 0.75.
        return v ? std::optional<double>(*v / 100000) : std::nullopt;
    };
    // The transforms run in this order wherever they stand in the file. Each one rounds to whole
    // channels, so changing the order can change the result.
    const auto lum_mod = transform("a:lumMod"), lum_off = transform("a:lumOff");
    if (lum_mod) rgb = apply_lum_transform(rgb, *lum_mod, lum_off.value_or(0));
    else if (lum_off) rgb = apply_lum_transform(rgb, 1.0, *lum_off);
    if (auto tint = transform("a:tint")) rgb = apply_tint_transform(rgb, *tint);
    if (auto shade = transform("a:shade")) rgb = apply_shade_transform(rgb, *shade);
    return chart::color_text_from_channels(rgb.r, rgb.g, rgb.b);
}

// Converts to hue, saturation and lightness, sets the lightness to l * m + o and converts back.
// Pure blue with m 0.6 and o 0.4 goes from lightness 0.5 to 0.7 and comes out as 102, 102, 255.
Rgb apply_lum_transform(Rgb c, double m, double o) {
    const double r = c.r / 255.0, g = c.g / 255.0, b = c.b / 255.0;
    const double mx = std::max({r, g, b}), mn = std::min({r, g, b});
    const double l = (mx + mn) / 2, d = mx - mn;
    double s = 0, h = 0;
    // Greys have d equal to 0 and keep saturation and hue at 0. For other colours l lies strictly
    // between 0 and 1, so the divisor in the next line is not zero.
    if (d != 0) {
        s = d / (1 - std::fabs(2 * l - 1));
        if (mx == r) {
            h = std::fmod((g - b) / d, 6.0);
            // fmod keeps the sign, so a red leaning to blue gives a negative hue such as -0.5,
            // which becomes 5.5.
            if (h < 0) h += 6;
        } else if (mx == g) {
            h = (b - r) / d + 2;
        } else {
            h = (r - g) / d + 4;
        }
    }
    const double t = (60 * h) / 60;
    // Without the limit, a lightness above 1 or below 0 would make the chroma negative.
    const double l2 = std::clamp(l * m + o, 0.0, 1.0);
    const double chroma = (1 - std::fabs(2 * l2 - 1)) * s;
    double t2 = std::fmod(t, 2.0);
    if (t2 < 0) t2 += 2;
    const double x = chroma * (1 - std::fabs(t2 - 1));
    // m0 is the part common to all three channels; adding it brings the colour to lightness l2.
    const double m0 = l2 - chroma / 2;
    double rr = 0, gg = 0, bb = 0;
    switch (static_cast<int>(t)) {
        case 0: rr = chroma, gg = x; break;
        case 1: rr = x, gg = chroma; break;
        case 2: gg = chroma, bb = x; break;
        case 3: gg = x, bb = chroma; break;
        case 4: rr = x, bb = chroma; break;
        default: rr = chroma, bb = x; break;
    }
    return Rgb{channel((rr + m0) * 255), channel((gg + m0) * 255), channel((bb + m0) * 255)};
}

// Moves each channel towards white: 1 keeps the colour, 0 gives white, and 100 with t 0.4 becomes
// 193.
Rgb apply_tint_transform(Rgb c, double t) {
    auto f = [&](int v) { return channel(v + (255 - v) * (1 - t)); };
    return Rgb{f(c.r), f(c.g), f(c.b)};
}

// Scales towards black: 200 with s 0.5 becomes 100.
Rgb apply_shade_transform(Rgb c, double s) {
    auto f = [&](int v) { return channel(v * s); };
    return Rgb{f(c.r), f(c.g), f(c.b)};
}

Result<ChartPart, ReadFailure> read_chart_part(const XmlNode& root, const DeckTheme& theme) {
    const XmlNode* area = child_named(root.child("c:chart"), "c:plotArea");
    if (area == nullptr) return ReadFailure{"the chart part has no plot area"};
    ChartPart part;
    bool categories_found = false;
    std::uint64_t budget = kMaxPoints;
    for (const XmlNode& p : area->children) {
        if (!p.is_element()) continue;
        const std::string local = local_name(p.name);
        ChartPartPlot plot;
        // Flat and 3-D forms share a kind, bubble counts as scatter and doughnut as pie. Other
        // names ending in "Chart" are kept as Other with their name; axes, layout and the like are
        // skipped.
        if (local == "barChart" || local == "bar3DChart") plot.kind = ChartPlotKind::Bar;
        else if (local == "lineChart" || local == "line3DChart") plot.kind = ChartPlotKind::Line;
        else if (local == "areaChart" || local == "area3DChart") plot.kind = ChartPlotKind::Area;
        else if (local == "scatterChart" || local == "bubbleChart") plot.kind = ChartPlotKind::Scatter;
        else if (local == "pieChart" || local == "pie3DChart" || local == "ofPieChart" || local == "doughnutChart")
            plot.kind = ChartPlotKind::Pie;
        else if (local.size() >= 5 && local.compare(local.size() - 5, 5, "Chart") == 0) plot.other_name = local;
        else continue;
        std::vector<std::pair<std::int64_t, const XmlNode*>> series;
        for (const XmlNode& s : p.children)
            if (s.is_element() && s.name == "c:ser") {
                auto order = attribute_value(s.child("c:order"), "val");
                series.emplace_back(order ? read_signed(*order).value_or(0) : 0, &s);
            }
        // The stable sort keeps file order among equal values, and a missing order counts as 0:
        // orders 2, 0 and none give second, third, first.
        std::stable_sort(series.begin(), series.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& [order, s] : series) {
            std::vector<std::string> categories;
            plot.series.push_back(read_series(*s, theme, categories_found ? nullptr : &categories, budget));
            // The first series in sorted order with a non-empty list supplies the categories of
            // the whole part, across all its plots.
            if (!categories_found && !categories.empty()) {
                part.categories = std::move(categories);
                categories_found = true;
            }
        }
        for (const XmlNode& c : p.children) {
            if (!c.is_element()) continue;
            if (c.name == "c:axId") {
                if (auto v = c.attribute("val")) plot.axis_ids.emplace_back(*v);
            }
        }
        if (auto v = attribute_value(p.child("c:barDir"), "val")) plot.bar_direction = std::string(*v);
        if (auto v = attribute_value(p.child("c:grouping"), "val")) plot.grouping = std::string(*v);
        plot.gap_width = number(attribute_value(p.child("c:gapWidth"), "val"));
        plot.overlap = number(attribute_value(p.child("c:overlap"), "val"));
        part.plots.push_back(std::move(plot));
    }
    // A chart element without any series still counts as a plot, so this fails only when no chart
    // element was found.
    if (part.plots.empty()) return ReadFailure{"the chart part has no chart in its plot area"};
    return part;
}

}  // namespace kg::tc
