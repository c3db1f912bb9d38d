/*
 * Compares and hashes cell styles, stores them once under small integer ids, and turns stored
 * colours into RGB. The style table is a list of immutable levels: interning hashes a style,
 * searches the levels from newest to oldest, and appends a level of one when nothing matches,
 * merging levels as they grow. Equality and hashing have to agree on which fields count, or
 * interning would miss styles it already holds. Colours go from a kind plus value through the
 * theme and a tint to RGB, and from there to hex text.
 */
#include "components/model/workbook/style.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <unordered_map>

#include "base/ascii_text.h"
#include "base/hex_digit.h"

namespace kg::sheet {

// ---------------------------------------------------------------- [SECTION] records

bool operator==(const Color& a, const Color& b) {
    // Only the fields the kind uses are compared, so leftover rgb or tint values in an Auto colour
    // make no difference. Hasher skips the same fields.
    if (a.kind != b.kind) return false;
    switch (a.kind) {
        case Color::Kind::Auto: return true;
        case Color::Kind::Rgb: return a.rgb == b.rgb;
        case Color::Kind::Theme: return a.theme == b.theme && a.tint == b.tint;
    }
    return false;
}

SharedText general_format_code() {
    // One shared instance lets styles with this code compare equal by pointer, without reading the
    // text.
    static const SharedText general = make_shared_text("General");
    return general;
}

SharedText make_format_code(std::string code) {
    // The match is exact and case-sensitive; other spellings get a text of their own.
    if (code == "General") return general_format_code();
    return make_shared_text(std::move(code));
}

// Format codes are compared by pointer first and by text only when the pointers differ. Both
// styles need a num_fmt that is set, since it is dereferenced here and in hash_style.
bool operator==(const Style& a, const Style& b) {
    return a.font == b.font && a.fill == b.fill && a.borders == b.borders &&
           a.align == b.align &&
           (a.num_fmt == b.num_fmt || *a.num_fmt == *b.num_fmt) &&
           a.protection == b.protection && a.named_style == b.named_style;
}

bool styles_equal(std::span<const Style> a, std::span<const Style> b) {
    // The four-iterator form also compares lengths, so a list never equals its own prefix.
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
}

namespace {

struct Hasher {
    std::size_t h = 1469598103934665603ull;
    // Each step depends on the state so far, so the order of the calls matters: swapping two
    // different values generally changes the result.
    void mix(std::uint64_t v) {
        h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    }
    void mix(const std::string& s) { mix(std::hash<std::string>{}(s)); }
    void mix(const Color& c) {
        mix(static_cast<std::uint64_t>(c.kind));
        if (c.kind == Color::Kind::Rgb) mix(c.rgb);
        // The cast to 16 bits keeps a negative tint from spreading its sign over the theme bits:
        // theme 4 with tint -250 gives (4 << 16) | 65286.
        if (c.kind == Color::Kind::Theme) mix((std::uint64_t{c.theme} << 16) | std::uint16_t(c.tint));
    }
    void mix(const BorderLine& b) {
        mix(static_cast<std::uint64_t>(b.style));
        mix(b.color);
    }
};

}  // namespace

// Equal styles must hash equally, because the table compares only styles found under the same
// hash. A field added to Style's equality may be left out here at the cost of more collisions, but
// a field that equality ignores must not be mixed in.
std::size_t hash_style(const Style& s) {
    Hasher h;
    h.mix(s.font.name);
    h.mix(std::bit_cast<std::uint32_t>(s.font.size));
    h.mix((std::uint64_t{s.font.bold} << 0) | (std::uint64_t{s.font.italic} << 1) |
          (std::uint64_t(s.font.underline) << 2) | (std::uint64_t{s.font.strike} << 8) |
          (std::uint64_t(s.font.vert) << 9));
    h.mix(s.font.color);
    h.mix(static_cast<std::uint64_t>(s.fill.pattern));
    h.mix(s.fill.fg);
    h.mix(s.fill.bg);
    for (const BorderLine* b : {&s.borders.left, &s.borders.right, &s.borders.top,
                                &s.borders.bottom, &s.borders.diag_down, &s.borders.diag_up})
        h.mix(*b);
    h.mix((std::uint64_t(s.align.h)) | (std::uint64_t(s.align.v) << 4) |
          (std::uint64_t{s.align.wrap} << 8) | (std::uint64_t{s.align.shrink} << 9) |
          (std::uint64_t{s.align.indent} << 16) |
          (std::uint64_t(std::uint16_t(s.align.rotation)) << 24));
    // The text is hashed, not the pointer, as two separately made copies of a code count as equal.
    h.mix(*s.num_fmt);
    h.mix((std::uint64_t{s.protection.locked}) | (std::uint64_t{s.protection.hidden} << 1));
    if (!s.named_style.empty()) h.mix(s.named_style);
    return h.h;
}

Font default_font() { return Font{}; }
Style default_style() { return Style{}; }

Theme default_theme() {
    Theme t;
    t.colors = {0xFFFFFF, 0x000000, 0xE8E8E8, 0x0E2841, 0x156082, 0xE97132,
                0x196B24, 0x0F9ED5, 0xA02B93, 0x4EA72E, 0x467886, 0x96607D};
    return t;
}

// ---------------------------------------------------------------- [SECTION] style table

// One immutable run of consecutive styles with its own index. The index maps
// a style's hash to its ids; look-ups compare the styles themselves.
struct StyleTable::Level {
    // The level covers ids first_id to first_id + styles.size() - 1; the index holds these
    // table-wide ids, so first_id is subtracted to reach a style.
    std::uint32_t first_id = 0;
    std::vector<Style> styles;
    std::unordered_multimap<std::size_t, std::uint32_t> index;  // hash -> id

    void build_index() {
        index.clear();
        index.reserve(styles.size());
        for (std::uint32_t i = 0; i < styles.size(); ++i)
            index.emplace(hash_style(styles[i]), first_id + i);
    }
    // Highest id of an equal style in this level.
    std::optional<std::uint32_t> find(const Style& s, std::size_t hash) const {
        // Duplicates can exist, since from_styles keeps its list as given, and the multimap
        // promises no useful order among them; taking the highest id makes the answer definite.
        std::optional<std::uint32_t> best;
        auto [lo, hi] = index.equal_range(hash);
        for (auto it = lo; it != hi; ++it) {
            if (styles[it->second - first_id] == s && (!best || it->second > *best))
                best = it->second;
        }
        return best;
    }
};

namespace {

// The index is built before the level is handed out as const, after which tables can share it
// without copying.
std::shared_ptr<const StyleTable::Level> make_level(std::uint32_t first_id, std::vector<Style> styles) {
    auto level = std::make_shared<StyleTable::Level>();
    level->first_id = first_id;
    level->styles = std::move(styles);
    level->build_index();
    return level;
}

// Gives get a reference that does not depend on any table's lifetime.
const Style& process_default_style() {
    static const Style style = default_style();  // thread-safe static init
    return style;
}

}  // namespace

StyleTable::StyleTable() = default;

StyleTable StyleTable::with_default_style(Style style) {
    std::vector<Style> one;
    one.push_back(std::move(style));
    return from_styles(std::move(one));
}

// List positions become ids, so duplicates are kept rather than folded. An empty list gives a
// table without levels, for which get answers with the default style.
StyleTable StyleTable::from_styles(std::vector<Style> styles) {
    StyleTable t;
    if (styles.empty()) return t;
    // The size has to be read before the list is moved away on the next line.
    t.size_ = static_cast<std::uint32_t>(styles.size());
    t.levels_.push_back(make_level(0, std::move(styles)));
    return t;
}

const Style& StyleTable::get(std::uint32_t id) const {
    if (size_ == 0) return process_default_style();
    // An id out of range falls back to the table's first style instead of failing.
    if (id >= size_) id = 0;
    // Levels are few (about log2 of the size); the newest hold the highest ids.
    for (auto it = levels_.rbegin(); it != levels_.rend(); ++it) {
        const Level& level = **it;
        if (id >= level.first_id) return level.styles[id - level.first_id];
    }
    return process_default_style();  // unreachable: level 0 starts at id 0
}

std::uint32_t StyleTable::with_number_format(std::uint32_t style_id, std::string_view code) {
    // Taken as a copy: it is about to be changed, and the stored style belongs to an immutable
    // level that a merge in intern may release.
    Style style = get(style_id);
    style.num_fmt = make_format_code(std::string(code));
    return intern(style);
}

// Returns the id of an equal style if there is one, else appends the style under the next id. Ids
// already given out stay valid, as merging joins neighbouring levels in id order.
std::uint32_t StyleTable::intern(const Style& style) {
    const std::size_t hash = hash_style(style);
    for (auto it = levels_.rbegin(); it != levels_.rend(); ++it) {
        if (auto id = (*it)->find(style, hash)) return *id;
    }
    const std::uint32_t id = size_;
    levels_.push_back(make_level(id, std::vector<Style>{style}));
    ++size_;
    // Merge while the newest level is at least as large as the one before it,
    // so level sizes stay strictly decreasing and their count logarithmic.
    while (levels_.size() >= 2 &&
           levels_[levels_.size() - 2]->styles.size() <= levels_.back()->styles.size()) {
        // With levels of 4, 2 and 1 styles, a new level of 1 folds them to 4, 2, 2, then 4, 4,
        // then a single 8.
        const Level& older = *levels_[levels_.size() - 2];
        const Level& newer = *levels_.back();
        std::vector<Style> merged;
        merged.reserve(older.styles.size() + newer.styles.size());
        // Older styles go first so that each position plus older.first_id is still the style's id.
        // They are copied, not moved, because another table may share the level.
        merged.insert(merged.end(), older.styles.begin(), older.styles.end());
        merged.insert(merged.end(), newer.styles.begin(), newer.styles.end());
        auto level = make_level(older.first_id, std::move(merged));
        // From here on the references older and newer must not be used, as their levels may be
        // gone.
        levels_.pop_back();
        levels_.back() = std::move(level);
    }
    return id;
}

// Flattens the table into one freshly hashed level. The ids stay the same, but storage is no
// longer shared with copies made earlier.
void StyleTable::rebuild_index() {
    if (levels_.empty()) return;
    *this = from_styles(styles());
}

std::vector<Style> StyleTable::styles() const {
    std::vector<Style> all;
    all.reserve(size_);
    for (const auto& level : levels_)
        all.insert(all.end(), level->styles.begin(), level->styles.end());
    return all;
}

// Compares the level pointers, not the styles: tables with equal contents built separately give
// false, two empty ones true.
bool StyleTable::shares_storage_with(const StyleTable& other) const {
    return levels_ == other.levels_;
}

StyleTable default_style_table() { return StyleTable::with_default_style(default_style()); }

// ---------------------------------------------------------------- [SECTION] colours

namespace {

std::uint8_t channel(double unit) {
    const double v = std::round(unit * 255.0);  // halves away from zero
    // Written as a negation so that NaN also gives 0. The clamping comes before the cast because
    // converting an out-of-range double to an integer is undefined.
    if (!(v > 0.0)) return 0;
    if (v >= 255.0) return 255;
    return static_cast<std::uint8_t>(v);
}

// One channel of an HSL colour, with x as a fraction of a turn: a rise from p to q, a plateau at
// q, a fall back and a floor at p. One wrap is enough because callers pass a hue at most a third
// of a turn outside 0 to 1.
double hue_to_channel(double p, double q, double x) {
    if (x < 0.0) x += 1.0;
    else if (x > 1.0) x -= 1.0;
    if (x < 1.0 / 6.0) return p + (q - p) * 6.0 * x;
    if (x < 1.0 / 2.0) return q;
    if (x < 2.0 / 3.0) return p + (q - p) * (2.0 / 3.0 - x) * 6.0;
    return p;
}

}  // namespace

// Changes the HSL lightness and keeps hue and saturation: a negative tint scales lightness towards
// black, a positive one moves it towards white. Pure red with tint 0.5 goes from lightness 0.5 to
// 0.75, so q is 1 and p is 0.5, giving (255, 128, 128).
Rgb8 apply_tint(Rgb8 rgb, double tint) {
    // Returning early keeps an untinted colour exact, with no trip through floating point.
    if (tint == 0.0) return rgb;
    const double r = rgb.r / 255.0, g = rgb.g / 255.0, b = rgb.b / 255.0;
    const double mx = std::max({r, g, b}), mn = std::min({r, g, b});
    const double l = (mx + mn) / 2.0;
    double h = 0.0, s = 0.0;
    // A grey has no hue, and going on with d = 0 would divide by zero; h and s stay 0.
    if (mx != mn) {
        const double d = mx - mn;
        s = l > 0.5 ? d / (2.0 - mx - mn) : d / (mx + mn);
        // Adding 6 when green is below blue keeps the hue from going negative.
        if (r == mx) h = (g - b) / d + (g < b ? 6.0 : 0.0);
        else if (g == mx) h = (b - r) / d + 2.0;
        else h = (r - g) / d + 4.0;
        h /= 6.0;
    }
    double l2 = tint < 0.0 ? l * (1.0 + tint) : l * (1.0 - tint) + tint;
    l2 = std::clamp(l2, 0.0, 1.0);
    if (s == 0.0) {
        const std::uint8_t c = channel(l2);
        return {c, c, c};
    }
    const double q = l2 < 0.5 ? l2 * (1.0 + s) : l2 + s - l2 * s;
    const double p = 2.0 * l2 - q;
    return {channel(hue_to_channel(p, q, h + 1.0 / 3.0)), channel(hue_to_channel(p, q, h)),
            channel(hue_to_channel(p, q, h - 1.0 / 3.0))};
}

std::optional<Rgb8> resolve_color(const Color& color, const Theme& theme) {
    switch (color.kind) {
        case Color::Kind::Auto: return std::nullopt;
        case Color::Kind::Rgb:
            return Rgb8{std::uint8_t(color.rgb >> 16), std::uint8_t(color.rgb >> 8), std::uint8_t(color.rgb)};
        case Color::Kind::Theme: {
            // A theme index past the twelve colours counts as black, and the tint still applies to
            // it.
            const std::uint32_t base = color.theme < 12 ? theme.colors[color.theme] : 0;
            const Rgb8 rgb{std::uint8_t(base >> 16), std::uint8_t(base >> 8), std::uint8_t(base)};
            // Tints are stored in thousandths: in the default theme, colour 0 with tint -250 is
            // white at lightness 0.75, which is 191 in each channel.
            return apply_tint(rgb, color.tint / 1000.0);
        }
    }
    return std::nullopt;
}

std::optional<std::string> color_to_hex(const Color& color, const Theme& theme) {
    const auto rgb = resolve_color(color, theme);
    if (!rgb) return std::nullopt;
    // Room for '#', six digits and the terminating null, which the returned string leaves out.
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%02X%02X%02X", rgb->r, rgb->g, rgb->b);
    return std::string(buf, 7);
}

const std::vector<std::uint32_t>& default_indexed_palette() {
    static const std::vector<std::uint32_t> palette{
        0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF, 0x000000, 0xFFFFFF,
        0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF, 0x800000, 0x008000, 0x000080, 0x808000,
        0x800080, 0x008080, 0xC0C0C0, 0x808080, 0x9999FF, 0x993366, 0xFFFFCC, 0xCCFFFF, 0x660066, 0xFF8080,
        0x0066CC, 0xCCCCFF, 0x000080, 0xFF00FF, 0xFFFF00, 0x00FFFF, 0x800080, 0x800000, 0x008080, 0x0000FF,
        0x00CCFF, 0xCCFFFF, 0xCCFFCC, 0xFFFF99, 0x99CCFF, 0xFF99CC, 0xCC99FF, 0xFFCC99, 0x3366FF, 0x33CCCC,
        0x99CC00, 0xFFCC00, 0xFF9900, 0xFF6600, 0x666699, 0x969696, 0x003366, 0x339966, 0x003300, 0x333300,
        0x993300, 0x993366, 0x333399, 0x333333};
    return palette;
}

std::optional<std::uint32_t> parse_hex_color(std::string_view text) {
    text = trim_ascii_space(text);
    while (!text.empty() && text.front() == '#') text.remove_prefix(1);
    // In eight digits the first two are dropped, so "#80FF0000" gives 0xFF0000.
    if (text.size() == 8) text.remove_prefix(2);  // alpha
    else if (text.size() != 6) return std::nullopt;
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // The sign counts towards the six characters: "+12345" gives 0x12345, while "+123456" is
        // refused for its length.
        if (c == '+' && i == 0) continue;  // a sign, as a number parser takes it
        const std::optional<int> d = hex_digit_value(c);
        if (!d) return std::nullopt;
        v = v * 16 + static_cast<std::uint32_t>(*d);
    }
    return v;
}

}  // namespace kg::sheet
