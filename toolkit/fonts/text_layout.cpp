#include "toolkit/fonts/text_layout.h"

#include <algorithm>
#include <cmath>

#include "base/unicode_text.h"
#include "platform/text/shaping.h"
#include "toolkit/fonts/shaped_line.h"

namespace kg::toolkit {
namespace {

constexpr std::size_t kMaxTextBytes = 1u << 20;
constexpr char32_t kEllipsis = 0x2026;

struct Item {
    std::size_t byte = 0;  // where the character starts
    std::size_t end = 0;   // where it ends
    char32_t c = 0;
    GlyphRef glyph;
    double advance = 0;  // rounded to 1/8
    float nominal = 0;   // as scaled
    bool draws = true;  // control and zero-width format characters draw nothing
    bool space = false;
    bool tab = false;
    bool shaped = false;  // its advance is its cluster's shaped glyphs' (no kerning pairs)
};

bool is_hard_break(char32_t c) {
    return c == 0x0A || c == 0x0B || c == 0x0C || c == 0x0D || c == 0x85 || c == 0x2028 || c == 0x2029;
}

bool draws_nothing(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c < 0xA0) || c == 0x200B || c == 0x200C || c == 0x200D || c == 0x200E ||
           c == 0x200F || c == 0x2060 || c == 0xFEFF;
}

struct Paragraph {
    std::size_t begin = 0;
    std::size_t end = 0;
    std::vector<Item> items;
    bool shaped = false;  // a text whose glyphs depend on their neighbours or that reads right to left
};

// The item holding a byte of the text (items are in byte order).
std::size_t item_at(const std::vector<Item>& items, std::size_t byte) {
    const auto it = std::upper_bound(items.begin(), items.end(), byte,
                                     [](std::size_t b, const Item& item) { return b < item.byte; });
    return it == items.begin() ? 0 : static_cast<std::size_t>(it - items.begin()) - 1;
}

// A shaped paragraph's items take the advances of their clusters' glyphs,
// in reading order (each glyph's advance to the first character of its
// cluster), so wrapping and widths are those of the drawn glyphs.
void shape_items(FontSet& fonts, std::size_t family, const FontRequest& font, std::string_view utf8,
                 Paragraph& para) {
    const std::string_view text = utf8.substr(para.begin, para.end - para.begin);
    const ShapedLine line = shape_line(fonts, family, font.weight, font.italic, text);
    for (Item& item : para.items) {
        item.shaped = true;
        item.advance = 0;
        item.nominal = 0;
    }
    for (const ShapedRun& run : line.runs) {
        const double scale = font.size / fonts.face(run.face).units_per_em();
        for (const platform::text::ShapedGlyph& g : run.glyphs) {
            Item& item = para.items[item_at(para.items, para.begin + g.cluster)];
            item.nominal += static_cast<float>(g.advance * scale);
            item.advance += round_to_eighths(g.advance * scale);
        }
    }
}

// Whether a nonspacing mark is drawn from another face than the character
// before it (the letter's face lacks the mark): the shaper places such
// marks over their letter, one above another; nominal glyphs put each at
// the letter's end, on top of each other.
bool has_mark_from_other_face(const Paragraph& para) {
    for (std::size_t j = 1; j < para.items.size(); ++j) {
        const Item& item = para.items[j];
        const Item& before = para.items[j - 1];
        if (item.draws && before.draws && item.glyph.face != before.glyph.face &&
            platform::text::nonspacing_mark_place(item.c) != platform::text::MarkPlace::None)
            return true;
    }
    return false;
}

// Lays out one line of a paragraph's items [s, e): glyph positions, stops
// and width; appends the glyphs.
class LinePlacer {
public:
    LinePlacer(FontSet& fonts, const FontRequest& font, std::size_t family, const LayoutOptions& options,
               std::string_view text)
        : fonts_(fonts), font_(font), family_(family), options_(options), text_(text) {}

    // The rounded advance of an item; `pen` is the line's pen position in
    // unrounded advances (kerning left out), which places tab stops.
    double step(const Item& item, double& pen) const {
        if (!item.tab || item.shaped) {
            pen += item.nominal;
            return item.advance;
        }
        const double stop = 4 * font_.size;
        const float gap = static_cast<float>((std::floor(pen / stop) + 1) * stop - pen);
        pen += gap;
        return round_to_eighths(gap);
    }
    double kern(const GlyphRef* prev, const Item& item) const {
        return options_.kerning && prev && item.draws && !item.shaped ? fonts_.kerning(*prev, item.glyph, font_.size)
                                                                      : 0.0;
    }

    // Index of the first item of the next line, starting at s.
    std::size_t fit(const std::vector<Item>& items, std::size_t s) const {
        if (!(options_.wrap && options_.max_width > 0)) return items.size();
        double x = 0;
        double pen = 0;
        const GlyphRef* prev = nullptr;
        std::size_t last_break = std::string::npos;
        for (std::size_t j = s; j < items.size(); ++j) {
            const Item& item = items[j];
            const double k = kern(prev, item);
            const double next = x + k + step(item, pen);
            if (!item.space && next > options_.max_width && j > s)
                return last_break != std::string::npos ? last_break : j;
            x = next;
            if (item.draws) prev = &item.glyph;
            if (item.space) last_break = j + 1;
        }
        return items.size();
    }

    // Places items [s, e) as a line; with `ellipsis`, drops items from the end
    // until the line and an ellipsis fit the width, and adds the ellipsis.
    TextLine place(const Paragraph& para, std::size_t s, std::size_t e, bool trim_spaces, bool ellipsis,
                   std::vector<PlacedGlyph>& glyphs) const {
        if (para.shaped) return place_shaped(para, s, e, trim_spaces, ellipsis, glyphs);
        const auto& items = para.items;
        GlyphRef dots{};
        double dots_width = 0;
        if (ellipsis) {
            dots = fonts_.glyph(kEllipsis, family_, font_.weight, font_.italic);
            dots_width = fonts_.advance(dots, font_.size);
            while (e > s && width_of(items, s, e) + dots_width > options_.max_width) --e;
        }
        TextLine line;
        line.begin = s < items.size() ? items[s].byte : (items.empty() ? para.begin : items.back().end);
        if (s == e) line.begin = s < items.size() ? items[s].byte : line.begin;
        double x = 0;
        double pen = 0;
        double visible = 0;
        const GlyphRef* prev = nullptr;
        line.stops.push_back(line.begin);
        line.stop_x.push_back(0);
        for (std::size_t j = s; j < e; ++j) {
            const Item& item = items[j];
            x += kern(prev, item);
            if (j > s) line.stop_x.back() = x;  // the caret sits after the kerning
            if (item.draws && !item.tab) glyphs.push_back({item.glyph, x, 0});
            x += step(item, pen);
            if (item.draws) prev = &item.glyph;
            if (!(trim_spaces && item.space)) visible = x;
            line.stops.push_back(item.end);
            line.stop_x.push_back(x);
        }
        line.end = line.stops.back();
        line.width = trim_spaces ? visible : x;
        if (ellipsis) {
            glyphs.push_back({dots, line.width, 0});
            line.width += dots_width;
        }
        return line;
    }

    // A line of a shaped paragraph: its glyphs shaped again as one line, in
    // display order (right-to-left runs read right to left), each at its
    // place; a caret stop at the leading edge of its character (the left
    // of a left-to-right character, the right of a right-to-left one), the
    // line's end at the trailing edge of its last character in reading order.
    TextLine place_shaped(const Paragraph& para, std::size_t s, std::size_t e, bool trim_spaces, bool ellipsis,
                          std::vector<PlacedGlyph>& glyphs) const {
        const auto& items = para.items;
        GlyphRef dots{};
        double dots_width = 0;
        if (ellipsis) {
            dots = fonts_.glyph(kEllipsis, family_, font_.weight, font_.italic);
            dots_width = fonts_.advance(dots, font_.size);
            while (e > s && width_of(items, s, e) + dots_width > options_.max_width) --e;
        }
        TextLine line;
        line.begin = s < items.size() ? items[s].byte : (items.empty() ? para.begin : items.back().end);
        const std::size_t end_byte = e > s ? items[e - 1].end : line.begin;
        // Each item's left and right edge on the line and its direction.
        struct Extent {
            double left = 0, right = 0;
            bool rtl = false, seen = false;
        };
        std::vector<Extent> extents(e - s);
        double x = 0;
        if (e > s) {
            const ShapedLine shaped = shape_line(fonts_, family_, font_.weight, font_.italic,
                                                 text_.substr(line.begin, end_byte - line.begin));
            for (const ShapedRun& run : shaped.runs) {
                const double scale = font_.size / fonts_.face(run.face).units_per_em();
                for (const platform::text::ShapedGlyph& g : run.glyphs) {
                    const double advance = round_to_eighths(g.advance * scale);
                    const std::size_t at = item_at(items, line.begin + g.cluster);
                    // Tabs and control characters show no glyph.
                    if (items[at].draws && !items[at].tab)
                        glyphs.push_back({{run.face, g.glyph}, x + g.x_offset * scale, -g.y_offset * scale});
                    if (at >= s && at < e) {
                        Extent& ext = extents[at - s];
                        if (!ext.seen) ext = {x, x + advance, run.right_to_left, true};
                        ext.left = std::min(ext.left, x);
                        ext.right = std::max(ext.right, x + advance);
                    }
                    x += advance;
                }
            }
        }
        double visible = x;
        for (std::size_t j = e; trim_spaces && j > s && items[j - 1].space; --j) visible -= items[j - 1].advance;
        // A character with no glyph of its own (a mark or a ligature's later
        // letter, shown by its cluster's first glyph) sits, without width,
        // at the trailing edge of the one before it.
        for (std::size_t j = 1; j < extents.size(); ++j) {
            if (extents[j].seen) continue;
            const Extent& before = extents[j - 1];
            const double edge = before.rtl ? before.left : before.right;
            extents[j] = {edge, edge, before.rtl, before.seen};
        }
        line.stops.push_back(line.begin);
        line.stop_x.push_back(e > s && extents[0].rtl ? extents[0].right : extents.empty() ? 0 : extents[0].left);
        line.stop_rtl.push_back(e > s && extents[0].rtl);
        for (std::size_t j = s; j < e; ++j) {
            const Extent& ext = extents[j - s];
            line.stops.push_back(items[j].end);
            const Extent& led = j + 1 < e ? extents[j + 1 - s] : ext;
            if (j + 1 < e) line.stop_x.push_back(led.rtl ? led.right : led.left);
            else line.stop_x.push_back(ext.rtl ? ext.left : ext.right);
            line.stop_rtl.push_back(led.rtl);
        }
        if (std::find(line.stop_rtl.begin(), line.stop_rtl.end(), true) == line.stop_rtl.end()) line.stop_rtl.clear();
        line.end = line.stops.back();
        line.width = trim_spaces ? visible : x;
        if (ellipsis) {
            glyphs.push_back({dots, line.width, 0});
            line.width += dots_width;
        }
        return line;
    }

    double width_of(const std::vector<Item>& items, std::size_t s, std::size_t e) const {
        double x = 0;
        double pen = 0;
        const GlyphRef* prev = nullptr;
        for (std::size_t j = s; j < e; ++j) {
            x += kern(prev, items[j]);
            x += step(items[j], pen);
            if (items[j].draws) prev = &items[j].glyph;
        }
        return x;
    }

private:
    FontSet& fonts_;
    const FontRequest& font_;
    std::size_t family_;
    const LayoutOptions& options_;
    std::string_view text_;  // the whole text laid out
};

}  // namespace

Result<TextLayout> layout_text(FontSet& fonts, const FontRequest& font, std::string_view utf8,
                               const LayoutOptions& options) {
    if (!std::isfinite(font.size) || !(font.size > 0) || font.size > 10000)
        return Error{"bad_text", "font size must be a finite number above 0 and at most 10000"};
    if (utf8.size() > kMaxTextBytes) return Error{"bad_text", "text longer than 1 MiB"};
    const auto family = fonts.find_family(font.family);
    if (!family) return Error{"font_not_found", "font family " + font.family + " is not in the font set"};

    // A set that picks faces per run of one script chooses every glyph first.
    std::vector<GlyphRef> by_script;
    if (fonts.picks_by_script()) {
        std::u32string chars;
        for (std::size_t pos = 0; pos < utf8.size();) chars.push_back(next_scalar(utf8, pos));
        by_script = fonts.glyphs(chars, *family, font.weight, font.italic);
    }

    // Characters into paragraphs at hard breaks.
    std::vector<Paragraph> paras(1);
    for (std::size_t pos = 0, index = 0; pos < utf8.size(); ++index) {
        const std::size_t start = pos;
        const char32_t c = next_scalar(utf8, pos);
        if (is_hard_break(c)) {
            if (c == 0x0D && pos < utf8.size() && utf8[pos] == '\n') {
                ++pos;
                ++index;  // the line feed is a character of the run text too
            }
            paras.back().end = start;
            paras.push_back({pos, pos, {}});
            continue;
        }
        Item item;
        item.byte = start;
        item.end = pos;
        item.c = c;
        item.tab = c == '\t';
        item.space = c == ' ' || c == '\t' || c == 0x3000;
        item.draws = !draws_nothing(c) || item.tab;
        if (item.draws) {
            // A tab is a space glyph whose advance reaches the next tab stop.
            item.glyph = !item.tab && index < by_script.size()
                             ? by_script[index]
                             : fonts.glyph(item.tab ? U' ' : c, *family, font.weight, font.italic);
            item.nominal = fonts.nominal_advance(item.glyph, font.size);
            item.advance = round_to_eighths(item.nominal);
        }
        paras.back().items.push_back(item);
        paras.back().end = pos;
    }

    const std::uint32_t primary = fonts.match_face(*family, font.weight, font.italic);
    const FontMetrics metrics = fonts.metrics(primary, font.size);
    const double line_height = metrics.line_height() * options.line_spacing;
    const bool limited = options.max_width > 0;

    // Line ranges: (paragraph, first item, end item, wrapped).
    struct Range {
        std::size_t para, s, e;
        bool wrapped;
    };
    std::vector<Range> ranges;
    LinePlacer placer(fonts, font, *family, options, utf8);
    for (Paragraph& para : paras) {
        if (para.items.empty() ||
            (!platform::text::needs_shaping(utf8.substr(para.begin, para.end - para.begin)) &&
             !has_mark_from_other_face(para)))
            continue;
        para.shaped = true;
        shape_items(fonts, *family, font, utf8, para);
    }
    for (std::size_t p = 0; p < paras.size(); ++p) {
        const auto& items = paras[p].items;
        std::size_t s = 0;
        do {
            const std::size_t e = placer.fit(items, s);
            ranges.push_back({p, s, e, e < items.size()});
            s = e;
        } while (s < items.size());
    }

    TextLayout layout;
    layout.font_size_ = font.size;
    if (options.max_lines > 0 && ranges.size() > static_cast<std::size_t>(options.max_lines)) {
        ranges.resize(static_cast<std::size_t>(options.max_lines));
        layout.truncated_ = true;
    }
    std::vector<std::size_t> first_glyph;
    for (std::size_t i = 0; i < ranges.size(); ++i) {
        const Range& r = ranges[i];
        const Paragraph& para = paras[r.para];
        const bool last = i + 1 == ranges.size();
        bool dots = false;
        if (options.ellipsis && limited) {
            dots = (last && layout.truncated_) ||
                   placer.width_of(para.items, r.s, r.e) > options.max_width;
        }
        first_glyph.push_back(layout.glyphs_.size());
        TextLine line = placer.place(para, r.s, r.e, r.wrapped, dots, layout.glyphs_);
        if (dots) layout.truncated_ = true;
        line.top = static_cast<double>(i) * line_height;
        line.height = line_height;
        line.baseline = line.top + metrics.ascent;
        layout.lines_.push_back(std::move(line));
    }
    first_glyph.push_back(layout.glyphs_.size());

    double widest = 0;
    for (const TextLine& line : layout.lines_) widest = std::max(widest, line.width);
    const double box = limited ? options.max_width : widest;
    for (std::size_t i = 0; i < layout.lines_.size(); ++i) {
        TextLine& line = layout.lines_[i];
        const double room = box - line.width;
        line.x = options.align == TextAlign::Left ? 0 : options.align == TextAlign::Center ? room / 2 : room;
        for (double& x : line.stop_x) x += line.x;
        for (std::size_t g = first_glyph[i]; g < first_glyph[i + 1]; ++g) {
            layout.glyphs_[g].x += line.x;
            layout.glyphs_[g].y += line.baseline;
        }
    }
    layout.size_ = {widest, static_cast<double>(layout.lines_.size()) * line_height};
    return layout;
}

std::size_t TextLayout::index_at(Point p) const {
    if (lines_.empty()) return 0;
    std::size_t l = 0;
    while (l + 1 < lines_.size() && p.y >= lines_[l].top + lines_[l].height) ++l;
    const TextLine& line = lines_[l];
    std::size_t best = 0;
    for (std::size_t i = 1; i < line.stops.size(); ++i)
        if (std::fabs(line.stop_x[i] - p.x) < std::fabs(line.stop_x[best] - p.x)) best = i;
    return line.stops[best];
}

std::pair<std::size_t, std::size_t> TextLayout::line_and_stop(std::size_t index) const {
    // The last line that starts at or before the index: a boundary shared by
    // two wrapped lines belongs to the start of the later one.
    std::size_t l = 0;
    for (std::size_t i = 1; i < lines_.size(); ++i)
        if (lines_[i].begin <= index) l = i;
    const TextLine& line = lines_[l];
    std::size_t stop = 0;
    while (stop + 1 < line.stops.size() && line.stops[stop + 1] <= index) ++stop;
    return {l, stop};
}

Point TextLayout::point_of(std::size_t index) const {
    if (lines_.empty()) return {0, 0};
    const auto [l, stop] = line_and_stop(index);
    return {lines_[l].stop_x[stop], lines_[l].top};
}

CaretStep TextLayout::caret_step(std::size_t index, bool right) const {
    if (lines_.empty()) return {};
    const auto [l, stop] = line_and_stop(index);
    const TextLine& line = lines_[l];
    // The stops from left to right as their carets are drawn; at one x, in
    // reading order (stored order left to right, reversed right to left).
    const auto rtl = [&](std::size_t k) { return !line.stop_rtl.empty() && line.stop_rtl[k]; };
    const auto before = [&](std::size_t a, std::size_t b) {
        if (line.stop_x[a] != line.stop_x[b]) return line.stop_x[a] < line.stop_x[b];
        const auto key = [&](std::size_t k) { return rtl(k) ? -static_cast<double>(k) : static_cast<double>(k); };
        return key(a) < key(b);
    };
    std::optional<std::size_t> next;
    for (std::size_t k = 0; k < line.stops.size(); ++k) {
        if (k == stop || (right ? !before(stop, k) : !before(k, stop))) continue;
        if (!next || (right ? before(k, *next) : before(*next, k))) next = k;
    }
    if (next) return {line.stops[*next], 0};
    // An empty line's one stop is both its start and its end.
    if (line.stops.size() == 1) return {std::nullopt, right ? 1 : -1};
    if (stop + 1 == line.stops.size()) return {std::nullopt, 1};
    if (stop == 0) return {std::nullopt, -1};
    return {};
}

Result<double> text_width(FontSet& fonts, const FontRequest& font, std::string_view utf8) {
    auto layout = layout_text(fonts, font, utf8);
    if (!layout) return layout.error();
    return layout->size().width;
}

RunLine line_up_runs(std::span<const TextLayout* const> runs, std::span<const double> raises) {
    const auto raise = [&](std::size_t i) { return i < raises.size() && std::isfinite(raises[i]) ? raises[i] : 0.0; };
    RunLine line;
    double below = 0;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const TextLayout* run = runs[i];
        if (run == nullptr || run->lines().empty()) continue;
        const TextLine& first = run->lines().front();
        line.baseline = std::max(line.baseline, first.baseline + raise(i));
        below = std::max(below, first.top + first.height - first.baseline - raise(i));
    }
    line.height = line.baseline + below;
    line.places.reserve(runs.size());
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const TextLayout* run = runs[i];
        RunPlace place{line.width, 0};
        if (run != nullptr && !run->lines().empty()) {
            place.top = line.baseline - raise(i) - run->lines().front().baseline;
            line.width += run->lines().front().width;
        }
        line.places.push_back(place);
    }
    return line;
}

std::vector<LineRange> wrap_runs(FontSet& fonts, std::span<const FontRun> runs, double max_width,
                                 std::size_t max_lines) {
    std::string text;
    for (const FontRun& run : runs) text += run.text;
    const auto width = [&](std::size_t begin, std::size_t end) {
        double w = 0;
        std::size_t start = 0;
        for (const FontRun& run : runs) {
            const std::size_t b = std::max(begin, start), e = std::min(end, start + run.text.size());
            if (b < e) w += text_width(fonts, run.font, run.text.substr(b - start, e - b)).value_or(0);
            start += run.text.size();
        }
        return w;
    };
    return wrap_line_ranges(text, max_width, width, max_lines);
}

}  // namespace kg::toolkit
