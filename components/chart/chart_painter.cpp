// The painter's operations, the texts' fonts, text fitting and the contrast
// rule.
#include <algorithm>
#include <cmath>

#include "base/utf8.h"
#include "components/chart/chart_shapes.h"

namespace kg::sheet::chart {

// Collects a chart's shapes in the order they are pushed and prepares the texts that go into them.
// Fonts merge what the chart keeps with the caller's defaults; fitting and wrapping rest on
// width(), which asks a measurer held by reference, so that measurer must outlive the painter.
// Wrapping and the widest word both split a text through words_of and so see the same words, and
// wrapping shortens its last line through fit_text.
bool usable(const ChartRect& r) {
    return std::isfinite(r.width) && std::isfinite(r.height) && r.width > 4 && r.height > 4;
}

ChartTextFont ChartPainter::font(ChartText which, float size, ChartColor color) const {
    const KeptTextFont& kept = kept_[static_cast<std::size_t>(which)];
    // Each property falls back by itself: with only a size of 12 kept, the text gets 12 points,
    // the caller's colour, the empty face and neither bold nor italic.
    return ChartTextFont{kept.face.value_or(std::string()), kept.size.value_or(size), kept.bold.value_or(false),
                         kept.italic.value_or(false), kept.color.value_or(color)};
}

ChartTextFont ChartPainter::font_on(ChartText which, float size, ChartColor fill) const {
    return font(which, size, contrast_text_color(fill));
}

float ChartPainter::size_of(ChartText which, float size) const {
    return kept_[static_cast<std::size_t>(which)].size.value_or(size);
}

float ChartPainter::width(std::string_view text, const ChartTextFont& font) const {
    const float w = measure_.text_width(text, font);
    return std::isfinite(w) && w > 0 ? w : 0.0f;
}

void ChartPainter::push_rect(float x, float y, float w, float h, ChartColor fill, std::optional<ChartStroke> stroke) {
    shapes.emplace_back(RectShape{stroke, x, y, w, h, 0.0f, fill});
}

void ChartPainter::push_polyline(std::vector<ChartPoint> points, ChartColor color, float width, bool dashed) {
    if (points.size() < 2) return;
    shapes.emplace_back(PolylineShape{std::move(points), color, width, dashed});
}

void ChartPainter::push_hline(float x0, float x1, float y, ChartColor color, float width) {
    push_polyline({{x0, y}, {x1, y}}, color, width);
}

void ChartPainter::push_vline(float x, float y0, float y1, ChartColor color, float width) {
    push_polyline({{x, y0}, {x, y1}}, color, width);
}

void ChartPainter::push_text(float x, float y, std::string text, const ChartTextFont& font, std::uint8_t h_anchor,
                             std::uint8_t v_anchor) {
    // Lets callers pass on an empty result of fit_text unchecked.
    if (text.empty()) return;
    shapes.emplace_back(TextShape{std::move(text), x, y, font, 0.0f, h_anchor, v_anchor});
}

void ChartPainter::push_circle(float cx, float cy, float radius, std::optional<ChartColor> fill,
                               std::optional<ChartStroke> stroke) {
    shapes.emplace_back(CircleShape{stroke, cx, cy, radius, fill});
}

std::string ChartPainter::fit_text(std::string_view text, const ChartTextFont& font, float max_width) const {
    if (width(text, font) <= max_width) return std::string(text);
    const std::u32string chars = kg::utf8_to_utf32(text);
    const std::size_t n = std::min<std::size_t>(chars.size(), 400);
    // Candidate k keeps k - 1 characters and the ellipsis. With characters 5 points wide and a
    // max_width of 20, "Sales" measures 25, k = 5 gives 25 again and k = 4 gives "Sal…" at 20. At
    // k = 1 only the ellipsis is left, which is returned as empty.
    for (std::size_t k = n; k >= 1; --k) {
        std::string candidate = kg::utf32_to_utf8(std::u32string_view(chars.data(), k - 1));
        candidate += "\u2026";
        if (width(candidate, font) <= max_width) return k == 1 ? std::string() : candidate;
    }
    return {};
}

namespace {

constexpr std::size_t kWrappedCharacters = 400;

// The words of the text's first characters (runs between spaces), and
// whether the text went on past them.
std::vector<std::string> words_of(std::string_view text, bool& cut) {
    // One character more than is laid out is taken, so that cut can tell a text of exactly 400
    // from a longer one.
    const std::u32string chars = kg::utf8_to_utf32(kg::utf8_prefix(text, kWrappedCharacters + 1));
    cut = chars.size() > kWrappedCharacters;
    const std::u32string_view shown(chars.data(), std::min(chars.size(), kWrappedCharacters));
    std::vector<std::string> words;
    for (std::size_t at = 0; at < shown.size();) {
        const std::size_t end = std::min(shown.find(U' ', at), shown.size());
        // Two spaces in a row give an empty run, which is not a word.
        if (end > at) words.push_back(kg::utf32_to_utf8(shown.substr(at, end - at)));
        at = end + 1;
    }
    return words;
}

}  // namespace

std::vector<std::string> ChartPainter::wrap_text(std::string_view text, const ChartTextFont& font, float max_width,
                                                 std::size_t max_lines) const {
    std::vector<std::string> lines;
    if (max_lines == 0) return lines;
    bool cut = false;
    const std::vector<std::string> words = words_of(text, cut);
    std::string line;
    std::size_t word = 0;
    for (; word < words.size(); ++word) {
        std::string longer = line.empty() ? words[word] : line + " " + words[word];
        if (line.empty() || width(longer, font) <= max_width) {
            line = std::move(longer);
            continue;
        }
        // Leaves word at the first one not placed, which tells the block after the loop that text
        // is left over.
        if (lines.size() + 1 == max_lines) break;
        lines.push_back(std::move(line));
        line = words[word];
    }
    if (line.empty()) return lines;
    // The last line carries what does not fit into the lines allowed.
    if (word < words.size() || cut) {
        // With two lines of 7 equally wide characters, "one two three four" gives "one two", then
        // "three four…", which fit_text cuts to "three …".
        for (; word < words.size(); ++word) line += " " + words[word];
        line = fit_text(line + "\u2026", font, max_width);
    }
    lines.push_back(std::move(line));
    return lines;
}

float ChartPainter::widest_word(std::string_view text, const ChartTextFont& font) const {
    bool cut = false;
    float widest = 0;
    for (const std::string& word : words_of(text, cut)) widest = std::max(widest, width(word, font));
    return widest;
}

ChartColor contrast_text_color(ChartColor fill) {
    // Alpha is ignored. kIncreaseGreen (62, 155, 95) comes to about 120 and gets white text;
    // kBorderGrey, 217 in each channel, gets the dark one.
    const double luma = 0.299 * red_of(fill) + 0.587 * green_of(fill) + 0.114 * blue_of(fill);
    return luma < 150 ? kWhite : kDarkText;
}

}  // namespace kg::sheet::chart
