#include "src-pptx-com-addin/engine/text/text_estimate.h"

#include <array>
#include <cstdint>

#include "base/unicode_text.h"

namespace kg::chart::text {

namespace {

// Advance widths of U+0020..U+007E in thousandths of an em.
constexpr std::array<std::uint16_t, 95> kAsciiAdvance = {
    278, 278, 355, 556, 556, 889, 667, 191, 333, 333, 389, 584, 278, 333, 278, 278,
    556, 556, 556, 556, 556, 556, 556, 556, 556, 556, 278, 278, 584, 584, 584, 556,
    1015, 667, 667, 722, 722, 667, 611, 778, 722, 278, 500, 667, 556, 833, 722, 778,
    667, 778, 722, 667, 611, 722, 667, 944, 667, 667, 611, 278, 278, 278, 469, 556,
    333, 556, 556, 500, 556, 556, 278, 556, 556, 222, 222, 500, 222, 833, 556, 556,
    556, 556, 333, 500, 278, 556, 500, 722, 500, 500, 500, 334, 260, 334, 584,
};

// Advance of every other code point, and of U+2212 MINUS SIGN.
constexpr std::array<double, 2> kOtherAdvance = {556, 584};
// Width factor of every family, and of "inter".
constexpr std::array<double, 2> kFamilyFactor = {1.0, 1.07};

struct KernPair {
    std::string_view pair;
    std::int16_t adjust;
};

// Kerning of the Arial family, searched in this order.
constexpr std::array<KernPair, 82> kArialKerning = {{
    {"11", -74}, {"AT", -74}, {"AV", -74}, {"AW", -37}, {"AY", -74}, {"Av", -18}, {"Aw", -18},
    {"Ay", -18}, {"F,", -111}, {"F.", -111}, {"FA", -55}, {"LT", -74}, {"LV", -74}, {"LW", -74},
    {"LY", -74}, {"Ly", -37}, {"P,", -129}, {"P.", -129}, {"PA", -74}, {"RT", -18}, {"RV", -18},
    {"RW", -18}, {"RY", -18}, {"T,", -111}, {"T-", -55}, {"T.", -111}, {"T:", -111}, {"T;", -111},
    {"TA", -74}, {"TO", -18}, {"Ta", -111}, {"Tc", -111}, {"Te", -111}, {"Ti", -37}, {"To", -111},
    {"Tr", -37}, {"Ts", -111}, {"Tu", -37}, {"Tw", -55}, {"Ty", -55}, {"V,", -91}, {"V-", -55},
    {"V.", -91}, {"VA", -74}, {"Va", -74}, {"Ve", -55}, {"Vi", -18}, {"Vo", -55}, {"Vr", -37},
    {"Vu", -37}, {"Vy", -37}, {"W,", -55}, {"W-", -18}, {"W.", -55}, {"WA", -37}, {"Wa", -37},
    {"We", -18}, {"Wo", -18}, {"Wr", -18}, {"Wu", -18}, {"Wy", -9}, {"Y,", -129}, {"Y-", -91},
    {"Y.", -129}, {"YA", -74}, {"Ya", -74}, {"Ye", -91}, {"Yi", -37}, {"Yo", -91}, {"Yp", -74},
    {"Yq", -91}, {"Yu", -55}, {"Yv", -55}, {"ff", -18}, {"r,", -55}, {"r.", -55}, {"v,", -74},
    {"v.", -74}, {"w,", -55}, {"w.", -55}, {"y,", -74}, {"y.", -74},
}};

// The entries of kArialKerning by the first byte of their pair, as ranges
// of the list (it is ordered by that byte), so that the walk for one pair of
// characters reads only the entries that can match it.
struct ArialKernIndex {
    std::array<std::uint8_t, 128> begin{}, end{};
};

const ArialKernIndex& arial_kern_index() {
    static const ArialKernIndex index = [] {
        ArialKernIndex t;
        for (std::size_t k = kArialKerning.size(); k-- > 0;) {
            const auto first = static_cast<unsigned char>(kArialKerning[k].pair[0]);
            if (t.begin[first] == t.end[first]) t.end[first] = static_cast<std::uint8_t>(k + 1);
            t.begin[first] = static_cast<std::uint8_t>(k);
        }
        return t;
    }();
    return index;
}

// The adjustment of the first listed kerning entry for the pair (a, b).
double arial_kerning(char32_t a, char32_t b) {
    if (a >= 0x80) return 0;
    const ArialKernIndex& index = arial_kern_index();
    for (std::size_t k = index.begin[a]; k < index.end[a]; ++k)
        if (kern_pair_matches(kArialKerning[k].pair, a, b)) return kArialKerning[k].adjust;
    return 0;
}

// arial_kerning of every pair of ASCII characters, worked out once, so
// that a long text costs one look-up a character instead of a walk of the
// entries (a 100,000-character label took four times as long).
struct ArialAsciiKerning {
    std::array<std::int16_t, 128 * 128> adjust{};
};

const ArialAsciiKerning& arial_ascii_kerning() {
    static const ArialAsciiKerning table = [] {
        ArialAsciiKerning t;
        for (char32_t a = 0; a < 128; ++a)
            for (char32_t b = 0; b < 128; ++b) t.adjust[a * 128 + b] = static_cast<std::int16_t>(arial_kerning(a, b));
        return t;
    }();
    return table;
}

double advance_of(char32_t c) {
    if (c >= 0x20 && c <= 0x7E) return kAsciiAdvance[c - 0x20];
    return c == 0x2212 ? kOtherAdvance[1] : kOtherAdvance[0];
}

}  // namespace

bool kern_pair_matches(std::string_view pair, char32_t first, char32_t second) {
    std::size_t pos = 0;
    if (pos >= pair.size() || next_scalar(pair, pos) != first) return false;
    if (pos >= pair.size() || next_scalar(pair, pos) != second) return false;
    return pos == pair.size();
}

double estimate_text_width(std::string_view text, double size_px, std::string_view family) {
    // Both families named here have five letters: the family is lower-cased
    // once and compared with each (the ASCII case rule of ascii_iequals).
    bool kerned = false, inter = false;
    if (family.size() == 5) {
        char lower[5];
        for (std::size_t i = 0; i < 5; ++i) lower[i] = ascii_lower(family[i]);
        const std::string_view folded(lower, 5);
        kerned = folded == "arial";
        inter = folded == "inter";
    }
    const double factor = inter ? kFamilyFactor[1] : kFamilyFactor[0];
    const auto& ascii_kerning = arial_ascii_kerning().adjust;
    double sum = 0;
    char32_t previous = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        const bool has_previous = pos > 0;
        // ASCII is read in place; other characters are decoded.
        const auto byte = static_cast<unsigned char>(text[pos]);
        const char32_t c = byte < 0x80 ? char32_t{byte} : next_scalar(text, pos);
        pos += byte < 0x80 ? 1 : 0;
        sum += advance_of(c);
        if (kerned && has_previous)
            sum += previous < 0x80 && c < 0x80 ? ascii_kerning[previous * 128 + c] : arial_kerning(previous, c);
        previous = c;
    }
    return factor * size_px * (sum / 1000);
}

}  // namespace kg::chart::text
