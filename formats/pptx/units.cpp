/*
 * Converts between the values of a presentation's object model and the text stored in its XML:
 * lengths, angles, colours, and names of shapes, dashes and arrowheads. Most conversions come in
 * pairs, one for each direction, and both directions of a name lookup share one constant table.
 * Unknown input does not throw; it yields an empty name, 0, an empty optional or a plain default
 * such as "solid" or "none". The name functions return views of string literals, which stay valid
 * for the whole run.
 */
#include "formats/pptx/units.h"

#include <charconv>
#include <cmath>
#include <utility>

#include "base/hex_digit.h"

namespace kg::formats::pptx {

namespace {

// Rounds halves away from zero. The clamp comes before the cast because converting a double
// outside the int64 range is undefined behaviour; infinities and NaN are caught first and become
// "0".
std::string rounded_text(double v) {
    if (!std::isfinite(v)) return "0";
    const double r = std::round(v);
    constexpr double kMax = 9.0e15;  // well inside int64 and the format's own range
    return std::to_string(static_cast<std::int64_t>(r > kMax ? kMax : r < -kMax ? -kMax : r));
}

// msoAutoShapeType and preset geometry names.
constexpr std::pair<std::int32_t, std::string_view> kPresetNames[] = {
    {1, "rect"},           {2, "parallelogram"},  {3, "trapezoid"},     {4, "diamond"},        {5, "roundRect"},
    {6, "octagon"},        {7, "triangle"},       {8, "rtTriangle"},    {9, "ellipse"},        {10, "hexagon"},
    {11, "plus"},          {12, "pentagon"},      {13, "can"},          {14, "cube"},          {15, "bevel"},
    {16, "foldedCorner"},  {17, "smileyFace"},    {18, "donut"},        {19, "noSmoking"},     {20, "blockArc"},
    {21, "heart"},         {22, "lightningBolt"}, {23, "sun"},          {24, "moon"},          {25, "arc"},
    {26, "bracketPair"},   {27, "bracePair"},     {28, "plaque"},       {29, "leftBracket"},   {30, "rightBracket"},
    {31, "leftBrace"},     {32, "rightBrace"},    {33, "rightArrow"},   {34, "leftArrow"},     {35, "upArrow"},
    {36, "downArrow"},     {37, "leftRightArrow"}, {38, "upDownArrow"}, {39, "quadArrow"},     {51, "homePlate"},
    {52, "chevron"},       {152, "round2SameRect"},
};

// The position in the table is the theme colour number, so the order must not change. Slot 0 is a
// filler that keeps the numbering from 1.
constexpr std::string_view kSchemeNames[] = {"",      "dk1",     "lt1",     "dk2",     "lt2",   "accent1",
                                             "accent2", "accent3", "accent4", "accent5", "accent6", "hlink",
                                             "folHlink", "tx1",    "bg1",     "tx2",     "bg2"};

// msoLineDashStyle: solid 1, square dot 2, round dot 3, dash 4, dash dot 5,
// dash dot dot 6, long dash 7, long dash dot 8.
constexpr std::string_view kDashNames[] = {"",     "solid",      "sysDot",  "sysDash", "dash",
                                           "dashDot", "sysDashDotDot", "lgDash", "lgDashDot"};

// Indexed by arrowhead style, starting at 1 like the tables above.
constexpr std::string_view kArrowNames[] = {"", "none", "triangle", "arrow", "stealth", "diamond", "oval"};

}  // namespace

// A point is 12700 EMU, so 1.5 points give "19050".
std::string emu(double points) { return rounded_text(points * 12700.0); }
float points_of(std::int64_t emu) { return static_cast<float>(static_cast<double>(emu) / 12700.0); }
// Angles are stored in 60000ths of a degree: 45 becomes "2700000". Negative angles and those
// beyond a full turn are not normalised.
std::string angle(double degrees) { return rounded_text(degrees * 60000.0); }
float degrees_of(std::int64_t a) { return static_cast<float>(static_cast<double>(a) / 60000.0); }

// Red sits in the lowest byte of the number but comes first in the text, so 0x336699 gives
// "996633". The top byte is ignored.
std::string hex_of(std::int32_t c) {
    static const char digits[] = "0123456789ABCDEF";
    const std::uint32_t u = static_cast<std::uint32_t>(c);
    const std::uint32_t rgb[3] = {u & 0xFF, (u >> 8) & 0xFF, (u >> 16) & 0xFF};
    std::string out;
    for (std::uint32_t b : rgb) {
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

// The inverse of hex_of: "FF8000" has red 0xFF and green 0x80 and becomes 0x0080FF. Exactly six
// digits are required, so short forms and a leading '#' are rejected.
std::optional<std::int32_t> bbggrr_of(std::string_view hex) {
    if (hex.size() != 6) return std::nullopt;
    const std::optional<std::uint32_t> value = hex_uint32(hex);
    if (!value) return std::nullopt;
    const std::uint32_t v = *value;
    const std::uint32_t r = (v >> 16) & 0xFF, g = (v >> 8) & 0xFF, b = v & 0xFF;
    return static_cast<std::int32_t>(r | (g << 8) | (b << 16));
}

std::optional<std::int64_t> integer_of(std::string_view text) {
    std::int64_t v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // from_chars leaves v untouched on overflow, so the sign has to come from the text. The result
    // is held at 2^62 in magnitude instead of being reported as an error.
    if (ec == std::errc::result_out_of_range) return text.starts_with('-') ? -(std::int64_t{1} << 62) : (std::int64_t{1} << 62);
    // The whole text must be a number: "12pt", an empty string and a leading space or '+' all give
    // no value.
    if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return v;
}

// The range check guards the table index; 0 and unknown numbers give an empty name.
std::string_view scheme_name(std::int32_t tc) { return tc >= 1 && tc <= 16 ? kSchemeNames[tc] : ""; }
std::int32_t theme_color_of(std::string_view name) {
    for (std::int32_t i = 1; i <= 16; ++i)
        if (kSchemeNames[i] == name) return i;
    return 0;
}

std::string_view preset_name(std::int32_t t) {
    // Searched by key rather than indexed, because the type numbers have gaps, such as 40 to 50.
    for (const auto& [k, v] : kPresetNames)
        if (k == t) return v;
    return "";
}
std::int32_t auto_shape_type_of(std::string_view preset) {
    for (const auto& [k, v] : kPresetNames)
        if (v == preset) return k;
    return 0;
}

std::string_view dash_name(std::int32_t d) { return d >= 1 && d <= 8 ? kDashNames[d] : "solid"; }
std::int32_t dash_style_of(std::string_view name) {
    // Starting at 1 skips the empty filler, so an empty name ends up as solid (1) and not as style
    // 0.
    for (std::int32_t i = 1; i <= 8; ++i)
        if (kDashNames[i] == name) return i;
    // These two names have no slot of their own and map to the nearest style. They do not survive
    // a round trip: "dot" becomes 3, which dash_name writes as "sysDash".
    if (name == "dot") return 3;
    if (name == "lgDashDotDot") return 6;
    return 1;
}

std::string_view arrow_name(std::int32_t a) { return a >= 1 && a <= 6 ? kArrowNames[a] : "none"; }
// An unknown or empty name counts as 1, no arrowhead, matching the "none" that arrow_name gives
// for numbers out of range.
std::int32_t arrowhead_of(std::string_view name) {
    for (std::int32_t i = 1; i <= 6; ++i)
        if (kArrowNames[i] == name) return i;
    return 1;
}

}  // namespace kg::formats::pptx
