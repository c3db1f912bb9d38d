// Cell styles and number styles of an OpenDocument spreadsheet: what each
// declares as it is read, and the model style a cell, column or row gets
// from its style, its parents and the default cell style. Number styles are
// written as our format codes: each element of a style stands for a part of
// a code ("number:number" digits, "number:day" a day, "number:text" quoted
// text), and the styles a style's conditions apply become its sections.
#include <algorithm>
#include <charconv>
#include <cmath>

#include "base/hex_colour.h"
#include "components/engine/io/ods/ods_import_state.h"

namespace kg::sheet::io::ods {
namespace {

using Attributes = std::vector<formats::opc::XmlEventAttribute>;
using Kind = OdsOpenNumberStyle::Kind;

// Excel's limit on a format code; a longer translation is not kept.
constexpr std::size_t kMaxFormatCodeBytes = 255;
// Parent styles followed from a cell's style (a longer chain, or a cycle, stops there).
constexpr std::size_t kMaxParentDepth = 32;
// Counts are capped rather than refused because they become the lengths of repeated '0', '#' and
// '?' runs: a style asking for 5000 digits builds a run of 30, not 5000.
constexpr std::uint32_t kMaxDigits = 30;

// The text has to be digits from end to end. An unsigned from_chars takes neither a sign nor
// leading spaces, so "-1", " 7", "12a" and a value past 32 bits all give none, the same as a
// missing attribute.
std::optional<std::uint32_t> whole_number(std::optional<std::string_view> text) {
    if (!text || text->empty()) return std::nullopt;
    std::uint32_t value = 0;
    const auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), value);
    if (ec != std::errc() || end != text->data() + text->size()) return std::nullopt;
    return value;
}

// A small count attribute (digits, places), at most kMaxDigits.
std::optional<std::uint32_t> small_count(std::optional<std::string_view> text) {
    // None stays none, so each caller can tell a missing count from zero and supply its own
    // default; "99" comes back as 30.
    const std::optional<std::uint32_t> value = whole_number(text);
    if (!value) return std::nullopt;
    return std::min(*value, kMaxDigits);
}

// A border ("0.74pt solid #808080", its parts in any order) as the model's
// line: the width picks thin, medium or thick as spreadsheet programs draw
// them (0.75, 1.5 and 2.25 points).
std::optional<BorderLine> border_line(std::string_view text) {
    // Kept optional so that a border naming no width can be told from one of zero width.
    std::optional<double> points;
    std::string_view kind;
    Color color;
    while (!text.empty()) {
        // Each round drops the leading spaces and then one whole token, so the text always gets
        // shorter. With no space left, substr runs to the end and takes the last token.
        const std::size_t start = text.find_first_not_of(' ');
        if (start == std::string_view::npos) break;
        text.remove_prefix(start);
        const std::string_view token = text.substr(0, text.find(' '));
        text.remove_prefix(token.size());
        if (token.starts_with('#')) {
            // A colour that can't be read is passed over and the line keeps the model's default
            // colour.
            if (auto rgb = hash_rrggbb_value(token)) color = Color::from_rgb(*rgb);
        } else if (const std::optional<double> px = ods_length_in_pixels(token)) {
            // Pixels are 96 to the inch and points 72, so 2 pixels become 1.5 points.
            points = *px * 72.0 / 96.0;
        } else {
            // Whatever is neither a colour nor a length is taken as the line's kind; with several
            // such words the last one counts.
            kind = token;
        }
    }
    // "No line" is returned as a value, not as none. The caller then stores an empty line for the
    // side, which replaces a parent style's border instead of letting it show through.
    if (kind.empty() || kind == "none" || kind == "hidden") return BorderLine{};
    const double w = points.value_or(0.75);
    // The cut lies between the 0.75 and 1.5 point widths, and also picks the medium form of the
    // dashed kinds.
    const bool heavy = w > 1.1;
    BorderStyle style = BorderStyle::Thin;
    // The kind is tested before the width: double, dotted and fine-dashed lines ignore the width,
    // and the dashed kinds use only `heavy`. A solid line reaches the width tests at the end: 0.2
    // points gives hair, 0.74 thin, 1.5 medium and 2.25 thick.
    if (kind == "double" || kind == "double-thin") style = BorderStyle::Double;
    else if (kind == "dotted") style = BorderStyle::Dotted;
    else if (kind == "fine-dashed") style = BorderStyle::Hair;
    else if (kind == "dashed") style = heavy ? BorderStyle::MediumDashed : BorderStyle::Dashed;
    else if (kind == "dot-dash") style = heavy ? BorderStyle::MediumDashDot : BorderStyle::DashDot;
    else if (kind == "dot-dot-dash") style = heavy ? BorderStyle::MediumDashDotDot : BorderStyle::DashDotDot;
    else if (w < 0.3) style = BorderStyle::Hair;
    else if (w >= 2.0) style = BorderStyle::Thick;
    else if (heavy) style = BorderStyle::Medium;
    return BorderLine{style, color};
}

// An angle ("90", "90deg", "1.5708rad", "100grad") in degrees, counter-
// clockwise, as the model keeps a rotation: up to 90 either way (a turn
// past it is taken as the nearest of those).
std::optional<std::int16_t> rotation_degrees(std::string_view text) {
    double scale = 1.0;
    // "grad" has to be tried before "rad", because "100grad" ends with both; taking off "rad"
    // first would leave "100g", which is no number. A text without a unit keeps the scale of 1 and
    // is in degrees.
    for (const auto& [unit, per] : {std::pair<std::string_view, double>{"deg", 1.0}, {"grad", 0.9}, {"rad", 180.0 / M_PI}})
        if (text.ends_with(unit)) {
            text.remove_suffix(unit.size());
            scale = per;
            break;
        }
    // The sign is taken off here and put back once the digits are read.
    const bool negative = text.starts_with('-');
    if (negative) text.remove_prefix(1);
    const std::optional<double> number = is_plain_decimal(text);
    if (!number) return std::nullopt;
    // fmod keeps the sign of its input, so a negative rest is moved up by a full turn: -90 becomes
    // 270, 450 becomes 90.
    double degrees = std::fmod((negative ? -*number : *number) * scale, 360.0);
    if (degrees < 0) degrees += 360.0;
    // The upper half of the circle is a clockwise turn: 270 becomes -90. Past a quarter turn
    // either way the angle is held at the limit, so 135 gives 90, and 200 (which is -160) gives
    // -90.
    const double turned = degrees <= 180.0 ? std::min(degrees, 90.0) : std::max(degrees - 360.0, -90.0);
    return static_cast<std::int16_t>(std::lround(turned));
}

// Writes only the fields the attributes name. The others stay unset, which is how put_into knows
// to leave a parent's setting alone. Attributes are taken in the order given, so when "border" and
// "border-left" are both present the later one decides the left side.
Result<void, SpreadsheetFileError> read_cell_properties(const Attributes& attributes, OdsCellLook& look) {
    // These indexes are the places put_into uses for its `sides` array; 4 and 5 are the two
    // diagonals. Changing the order in one place means changing it in the other.
    static constexpr std::pair<std::string_view, int> kSides[] = {
        {"border-left", 0}, {"border-right", 1}, {"border-top", 2}, {"border-bottom", 3}};
    bool stacked = false;
    for (const auto& a : attributes) {
        if (a.value.size() > 1'048'576) return ods_too_large("ODS attribute exceeds 1 MiB");
        if (a.ns == kFo && a.local == "background-color") {
            // Transparent is stored as an empty fill, not left unset, so that it covers a parent's
            // colour.
            if (a.value == "transparent") look.fill = Fill{};
            else if (auto rgb = hash_rrggbb_value(a.value)) look.fill = Fill{FillPattern::Solid, Color::from_rgb(*rgb), {}};
        } else if (a.ns == kFo && a.local == "border") {
            if (auto line = border_line(a.value))
                for (int side = 0; side < 4; ++side) look.borders[side] = *line;
        } else if (a.ns == kFo && a.local.starts_with("border-")) {
            // The prefix lets in other names that begin with "border-"; only an exact match with
            // one of the four sides is stored.
            for (const auto& [name, side] : kSides)
                if (a.local == name)
                    if (auto line = border_line(a.value)) look.borders[side] = *line;
        } else if (a.ns == kStyle && (a.local == "diagonal-tl-br" || a.local == "diagonal-bl-tr")) {
            if (auto line = border_line(a.value)) look.borders[a.local == "diagonal-tl-br" ? 4 : 5] = *line;
        } else if (a.ns == kStyle && a.local == "vertical-align") {
            // Every value other than "top" and "middle" is read as bottom.
            look.v = a.value == "top" ? VAlign::Top : a.value == "middle" ? VAlign::Center : VAlign::Bottom;
        } else if (a.ns == kFo && a.local == "wrap-option") {
            // The attribute's presence sets the field either way, so a style can turn off a wrap
            // its parent turned on. The same goes for shrink and repeat.
            look.wrap = a.value == "wrap";
        } else if (a.ns == kStyle && a.local == "shrink-to-fit") {
            look.shrink = a.value == "true";
        } else if (a.ns == kStyle && a.local == "rotation-angle") {
            // The flag handles an angle that comes after "ttb"; an angle that came before it is
            // overwritten when "ttb" is read. The result is thus the same in either order.
            if (!stacked)
                if (auto degrees = rotation_degrees(a.value)) look.rotation = *degrees;
        } else if (a.ns == kStyle && a.local == "direction" && a.value == "ttb") {
            // Letters stacked top to bottom, whatever angle the style also names.
            stacked = true;
            look.rotation = kStackedRotation;
        } else if (a.ns == kStyle && a.local == "text-align-source") {
            // "value-type" is kept as true and any other source as false. resolve_cell_style needs
            // both, as a false in a nearer style stops a true in a farther one.
            look.align_by_value = a.value == "value-type";
        } else if (a.ns == kStyle && a.local == "repeat-content") {
            look.repeat = a.value == "true";
        }
    }
    return {};
}

// Both attributes are fetched before the look is touched, so an error leaves it unchanged. An
// unknown alignment leaves the side unset. A margin of 40 pixels is 30 points, giving an indent of
// 3; a negative margin gives 0, and the cap of 250 keeps the result within a byte.
Result<void, SpreadsheetFileError> read_paragraph_properties(const Attributes& attributes, OdsCellLook& look) {
    auto align = ods_attribute(attributes, kFo, "text-align");
    if (!align) return align.error();
    auto margin = ods_attribute(attributes, kFo, "margin-left");
    if (!margin) return margin.error();
    if (*align) {
        const std::string_view a = **align;
        if (a == "start" || a == "left") look.h = HAlign::Left;
        else if (a == "end" || a == "right") look.h = HAlign::Right;
        else if (a == "center") look.h = HAlign::Center;
        else if (a == "justify") look.h = HAlign::Justify;
    }
    // An indent step is 10 points, as spreadsheet programs draw one.
    if (const std::optional<double> px = ods_length_in_pixels(*margin))
        look.indent = static_cast<std::uint8_t>(std::clamp(std::lround(*px * 72.0 / 96.0 / 10.0), 0L, 250L));
    return {};
}

// ---- number styles

// Literal text in a format code: the characters a code shows as they are
// stand bare, the rest quoted. In a number section a point, comma or percent
// sign would be read as part of the number, so they are quoted there.
std::string literal_text(std::string_view text, bool in_number) {
    // Letters and digits are not listed, so they get quoted; otherwise a "d" or "0" in the text
    // would be read as part of the code.
    static constexpr std::string_view kBare = " -+/():$!^&'~{}<>=";
    static constexpr std::string_view kBareInDates = ".,";
    std::string out;
    bool quoted = false;
    // The text is walked byte by byte. The bytes of a non-ASCII UTF-8 character are never in the
    // bare sets, so they stay together inside one quoted run.
    for (const char c : text) {
        const bool bare = kBare.find(c) != std::string_view::npos ||
                          (!in_number && kBareInDates.find(c) != std::string_view::npos);
        // A quote can't stand inside a quoted run, so the run is closed first and the quote
        // written with a backslash: 5"a becomes "5"\""a".
        if (c == '"') {
            if (quoted) out += '"';
            quoted = false;
            out += "\\\"";
        } else if (bare) {
            if (quoted) out += '"';
            quoted = false;
            out += c;
        } else {
            if (!quoted) out += '"';
            quoted = true;
            out += c;
        }
    }
    // A text that ends on a quoted character still has its run open.
    if (quoted) out += '"';
    return out;
}

// The integer digits of a number: `zeros` shown always, with grouping
// commas every three.
std::string integer_digits(std::uint32_t zeros, bool grouping) {
    // With no digit required the place is "#", which shows nothing for a zero integer part.
    if (!grouping) return zeros == 0 ? "#" : std::string(zeros, '0');
    // Four places are the fewest that put a digit left of a comma. One zero gives "#,##0": the
    // comma falls where three places remain, and only the last place is within the required count.
    // Five zeros give "00,000".
    const std::uint32_t width = std::max<std::uint32_t>(zeros, 4);
    std::string digits;
    for (std::uint32_t i = 0; i < width; ++i) {
        if (i > 0 && (width - i) % 3 == 0) digits += ',';
        digits += width - i <= zeros ? '0' : '#';
    }
    return digits;
}

// The first `shown` places always appear and the rest only when the number has them: 3 places with
// 1 shown give ".0##". Capping `shown` keeps the unsigned subtraction from wrapping round.
std::string decimal_digits(std::uint32_t places, std::uint32_t shown) {
    if (places == 0) return {};
    shown = std::min(shown, places);
    return "." + std::string(shown, '0') + std::string(places - shown, '#');
}

// The language and country of a currency symbol as the locale number a
// code names it by ("en"/"US" → 409); none for one not in the table.
std::optional<std::string_view> locale_number(std::string_view language_country) {
    // The numbers are Windows locale identifiers in hexadecimal without leading zeros, as they
    // stand after the dash in "[$€-407]". The lookup is exact, case included.
    static constexpr std::pair<std::string_view, std::string_view> kLocales[] = {
        {"en-US", "409"}, {"en-GB", "809"}, {"en-AU", "C09"}, {"en-CA", "1009"}, {"en-IE", "1809"}, {"en-IN", "4009"},
        {"de-DE", "407"}, {"de-AT", "C07"}, {"de-CH", "807"}, {"fr-FR", "40C"}, {"fr-CH", "100C"}, {"fr-CA", "C0C"},
        {"fr-BE", "80C"}, {"it-IT", "410"}, {"es-ES", "C0A"}, {"es-MX", "80A"}, {"nl-NL", "413"}, {"nl-BE", "813"},
        {"pt-PT", "816"}, {"pt-BR", "416"}, {"sv-SE", "41D"}, {"da-DK", "406"}, {"nb-NO", "414"}, {"fi-FI", "40B"},
        {"pl-PL", "415"}, {"cs-CZ", "405"}, {"hu-HU", "40E"}, {"ru-RU", "419"}, {"tr-TR", "41F"}, {"el-GR", "408"},
        {"ja-JP", "411"}, {"zh-CN", "804"}, {"zh-TW", "404"}, {"ko-KR", "412"}, {"he-IL", "40D"}, {"ar-SA", "401"},
    };
    for (const auto& [name, number] : kLocales)
        if (name == language_country) return number;
    return std::nullopt;
}

// The colour names a format code knows, by their colour.
std::optional<std::string_view> color_name(std::uint32_t rgb) {
    // Only these exact colours have a name; a near shade such as 0xFE0000 finds none, and its
    // style then gets no colour in the code.
    static constexpr std::pair<std::uint32_t, std::string_view> kNames[] = {
        {0x000000, "[Black]"}, {0xFFFFFF, "[White]"},   {0xFF0000, "[Red]"},  {0x00FF00, "[Green]"},
        {0x0000FF, "[Blue]"},  {0xFFFF00, "[Yellow]"}, {0xFF00FF, "[Magenta]"}, {0x00FFFF, "[Cyan]"},
    };
    for (const auto& [value, name] : kNames)
        if (value == rgb) return name;
    return std::nullopt;
}

// A part goes in whole or not at all, so a section never ends halfway through a token. Once set,
// `too_long` stays set, and close_ods_style_element then throws the whole section away.
void append_code(OdsOpenNumberStyle& open, std::string_view part) {
    if (open.style.section.size() + part.size() > kMaxFormatCodeBytes) {
        open.too_long = true;
        return;
    }
    open.style.section += part;
}

// Handles one direct child of the open number style. Children add their parts in document order,
// as their tags open; only texts and currency symbols wait for their closing tag, because their
// content is not known yet.
Result<void, SpreadsheetFileError> read_number_part(OdsOpenNumberStyle& open, std::string_view ns, std::string_view local,
                                                    const Attributes& attributes, std::size_t depth) {
    auto get = [&](std::string_view name) { return ods_attribute(attributes, kNumber, name); };
    // A missing "style" attribute counts as short.
    auto long_style = [&]() -> Result<bool, SpreadsheetFileError> {
        auto style = get("style");
        if (!style) return style.error();
        return *style == "long";
    };
    if (ns == kStyle) {
        if (local == "text-properties") {
            // A colour goes to the front of the section wherever the element stands among the
            // others. This can't upset `integer_at`, which is only used while a number element is
            // open, and this element is never inside one.
            auto color = ods_attribute(attributes, kFo, "color");
            if (!color) return color.error();
            if (auto rgb = *color ? hash_rrggbb_value(**color) : std::nullopt)
                if (auto name = color_name(*rgb)) open.style.section.insert(0, *name);
        } else if (local == "map") {
            auto condition = ods_attribute(attributes, kStyle, "condition");
            if (!condition) return condition.error();
            auto applied = ods_attribute(attributes, kStyle, "apply-style-name");
            if (!applied) return applied.error();
            // The order of the maps is kept, since ods_number_format_code compares the conditions
            // place by place. The applied style is stored by name and looked up later, so it may
            // be declared after this one.
            if (*condition && *applied && open.style.maps.size() < 4)
                open.style.maps.emplace_back(std::string(**condition), std::string(**applied));
        }
        return {};
    }
    if (local == "text" || local == "currency-symbol") {
        // From here read_ods_style_text gathers the content one level below this depth, and
        // finish_number_text writes it when the element closes.
        open.text_depth = depth;
        open.text_is_symbol = local == "currency-symbol";
        open.text.clear();
        if (open.text_is_symbol) {
            auto language = get("language");
            if (!language) return language.error();
            auto country = get("country");
            if (!country) return country.error();
            // Language and country are joined as "en-US", the form locale_number looks up; both
            // are needed for a match.
            open.symbol_locale = *language && *country ? std::string(**language) + "-" + std::string(**country) : "";
        }
        return {};
    }
    if (local == "number" || local == "scientific-number" || local == "fraction") {
        auto places = get("decimal-places");
        if (!places) return places.error();
        auto shown = get("min-decimal-places");
        if (!shown) return shown.error();
        auto integers = get("min-integer-digits");
        if (!integers) return integers.error();
        auto grouping = get("grouping");
        if (!grouping) return grouping.error();
        const bool grouped = *grouping == "true";
        // Left optional because a missing count and a count of 0 differ below: the first may mean
        // General, the second means a number without decimals.
        const std::optional<std::uint32_t> decimals = small_count(*places);
        if (local == "fraction") {
            auto numerator = get("min-numerator-digits");
            if (!numerator) return numerator.error();
            auto denominator = get("min-denominator-digits");
            if (!denominator) return denominator.error();
            auto fixed = get("denominator-value");
            if (!fixed) return fixed.error();
            std::string part;
            // The whole part is written only when its attribute is present. With a count of 0 the
            // code is "# ?/?", while without the attribute it is "?/?" and the fraction carries
            // the whole value.
            if (*integers) part = integer_digits(small_count(*integers).value_or(0), grouped) + " ";
            part += std::string(std::max<std::uint32_t>(small_count(*numerator).value_or(1), 1), '?') + "/";
            // A fixed denominator is written as its number, so 8 gives "?/8". Zero, or a value of
            // a million and up, falls back to question marks, at least one of them.
            if (const std::optional<std::uint32_t> value = whole_number(*fixed); value && *value > 0 && *value < 1'000'000)
                part += std::to_string(*value);
            else
                part += std::string(std::max<std::uint32_t>(small_count(*denominator).value_or(1), 1), '?');
            append_code(open, part);
            return {};
        }
        const std::uint32_t zeros = small_count(*integers).value_or(0);
        // A number without a count of places is the General format's.
        if (local == "number" && !decimals && !grouped && zeros <= 1) {
            // Returning here leaves `number_depth` unset: General has no digit places among which
            // a text could be put.
            append_code(open, "General");
            return {};
        }
        std::string part = integer_digits(zeros, grouped);
        if (local == "scientific-number") {
            // Engineering notation: exponents a multiple of the interval, as
            // a code of that many integer places gives them (##0.0E+0).
            auto interval = get("exponent-interval");
            if (!interval) return interval.error();
            // With one required digit and an interval of 3, "0" becomes "##0". The part's length
            // equals its count of digit places only without grouping commas, hence the test for
            // grouping.
            if (const std::optional<std::uint32_t> every = small_count(*interval);
                every && *every > part.size() && *every <= 15 && !grouped)
                part.insert(0, *every - part.size(), '#');
        }
        if (local == "number") {
            // Marks where the integer digits will lie in the section, so that
            // insert_embedded_texts can rewrite them when the element closes. It has to be done
            // before the decimals join `part` and before `part` is appended, or the offset and
            // length would be off.
            open.number_depth = depth;
            open.integer_at = open.style.section.size();
            open.integer_size = part.size();
            open.embedded.clear();
        }
        // Without a least count of places all of them are shown: 2 places give ".00", and with a
        // least count of 0 they give ".##".
        part += decimal_digits(decimals.value_or(0), small_count(*shown).value_or(decimals.value_or(0)));
        if (local == "scientific-number") {
            auto exponent = get("min-exponent-digits");
            if (!exponent) return exponent.error();
            // The exponent defaults to two digits, "E+00", and never has fewer than one.
            part += "E+" + std::string(std::max<std::uint32_t>(small_count(*exponent).value_or(2), 1), '0');
        } else {
            // Each comma after the last digit place divides the shown number by a thousand, so
            // with ",," 5000000 shows as 5. Other factors add nothing.
            auto factor = get("display-factor");
            if (!factor) return factor.error();
            if (*factor == "1000") part += ',';
            else if (*factor == "1000000") part += ",,";
        }
        append_code(open, part);
        return {};
    }
    // Numbers, texts and style elements have returned by now; what is left are the date, time,
    // text and boolean parts. An element not named below adds nothing.
    auto is_long = long_style();
    if (!is_long) return is_long.error();
    const bool lng = *is_long;
    if (local == "day") append_code(open, lng ? "dd" : "d");
    else if (local == "day-of-week") append_code(open, lng ? "dddd" : "ddd");
    else if (local == "year") append_code(open, lng ? "yyyy" : "yy");
    else if (local == "am-pm") append_code(open, "AM/PM");
    else if (local == "text-content") append_code(open, "@");
    else if (local == "boolean") append_code(open, "General");
    else if (local == "month") {
        // Long and textual are independent, giving four forms: "m", "mm", "mmm" and "mmmm".
        auto textual = get("textual");
        if (!textual) return textual.error();
        append_code(open, *textual == "true" ? (lng ? "mmmm" : "mmm") : (lng ? "mm" : "m"));
    } else if (local == "hours" || local == "minutes" || local == "seconds") {
        // Minutes share the letter "m" with months; a format code tells them apart by the hours or
        // seconds next to them.
        std::string part = local == "hours" ? "h" : local == "minutes" ? "m" : "s";
        if (lng) part += part;
        // Only the first unit of an elapsed time is bracketed, as in "[h]:mm:ss": it runs on past
        // its usual limit, while the units after it wrap as on a clock.
        if (open.elapsed && !open.time_unit_seen) part = "[" + part + "]";
        open.time_unit_seen = true;
        if (local == "seconds") {
            auto places = get("decimal-places");
            if (!places) return places.error();
            // Added after the brackets are closed, so an elapsed time of seconds with two places
            // reads "[s].00".
            if (const std::uint32_t n = small_count(*places).value_or(0); n > 0) part += "." + std::string(n, '0');
        }
        append_code(open, part);
    }
    return {};
}

// A text quoted whole in a format code, as spreadsheet programs write the
// texts among a number's digits ("0\"-\"00"); a quote in it escaped.
std::string quoted_text(std::string_view text) {
    // Unlike literal_text, this quotes characters such as "-" too. A quote inside closes the run,
    // is written with a backslash, and opens the run again.
    std::string out = "\"";
    for (const char c : text) out += c == '"' ? std::string("\"\\\"\"") : std::string(1, c);
    return out + "\"";
}

// The texts written among a number's integer digits put into its section:
// each before the digit it names, counted leftward from the decimal point;
// a text at or past the digits shown gets digit places up to it and one
// beyond, shown only when the number has them, so that a number's further
// digits stand left of it ("#-####" of 5551234 shows 555-1234).
void insert_embedded_texts(OdsOpenNumberStyle& open) {
    // Reset before any return, so that the next element of the style doesn't pass for a child of
    // this number.
    open.number_depth.reset();
    // When the code ran too long, the digits may never have been appended, and `integer_at` and
    // `integer_size` would then point at nothing.
    if (open.embedded.empty() || open.too_long) return;
    std::vector<std::pair<std::uint32_t, std::string>> texts = std::move(open.embedded);
    open.embedded.clear();
    // The highest position stands farthest left, so it comes first. The sort is stable to keep
    // texts at the same position in document order.
    std::stable_sort(texts.begin(), texts.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::string digits = open.style.section.substr(open.integer_at, open.integer_size);
    const auto is_digit_place = [](char c) { return c == '0' || c == '#'; };
    // Grouping commas are not digit places: "#,##0" has four.
    const auto places = static_cast<std::uint32_t>(std::count_if(digits.begin(), digits.end(), is_digit_place));
    // For "0" with a text at 4 there is one place, so four are put in front: "####0". The walk
    // below then writes the text after the first of them, giving #"-"###0.
    if (texts.front().first >= places) digits.insert(0, texts.front().first - places + 1, '#');
    // Left to right, counting the digit places still to come.
    std::string out;
    // This equals the digit places now in `digits`, including any just added.
    std::uint32_t right = std::max(places, texts.front().first + 1);
    // Index of the next text to write. Texts at position 0 are still waiting when the digits run
    // out, and follow the last one.
    std::size_t next = 0;
    for (const char c : digits) {
        while (next < texts.size() && texts[next].first == right) out += quoted_text(texts[next++].second);
        out += c;
        if (is_digit_place(c)) --right;
    }
    while (next < texts.size()) out += quoted_text(texts[next++].second);
    std::string& section = open.style.section;
    // The old digits are taken off before the new ones are counted, as they are replaced rather
    // than added to.
    if (section.size() - open.integer_size + out.size() > kMaxFormatCodeBytes) {
        open.too_long = true;
        return;
    }
    // Only the integer digits are replaced; anything before them, and the decimals after them,
    // stay as they were.
    section.replace(open.integer_at, open.integer_size, out);
}

// Runs when a text, currency symbol or embedded text closes, and ends the gathering by resetting
// `text_depth`.
void finish_number_text(OdsOpenNumberStyle& open) {
    // An embedded text is set aside with its position instead of going into the section, since the
    // number around it is still open and may hold more of them.
    if (open.embedded_position) {
        open.embedded.emplace_back(*open.embedded_position, std::move(open.text));
        open.embedded_position.reset();
        open.text.clear();
        open.text_depth.reset();
        return;
    }
    std::string part;
    if (open.text_is_symbol) {
        // The symbol "€" with de-DE becomes "[$€-407]", and "[$€]" where the locale is not in the
        // table.
        part = "[$" + open.text;
        if (auto number = locale_number(open.symbol_locale)) part += "-" + std::string(*number);
        part += "]";
        // A bracket or quote in the symbol would break the bracketed form, so such a symbol is
        // written as plain literal text, without its locale.
        if (open.text.find_first_of("[]\"") != std::string::npos) part = literal_text(open.text, true);
    } else if (open.kind == Kind::Percentage) {
        // Its percent sign scales the number; the text around it is literal.
        std::string_view rest = open.text;
        // The text is cut at each percent sign, which stays bare while the pieces between are
        // quoted as needed: "% of total" becomes % "of" "total".
        for (std::size_t at; (at = rest.find('%')) != std::string_view::npos; rest.remove_prefix(at + 1))
            part += literal_text(rest.substr(0, at), true) + "%";
        part += literal_text(rest, true);
    } else {
        // A point or comma is part of a number's pattern but plain punctuation in a date, so "."
        // is quoted in a number style and bare in a date style.
        const bool in_number = open.kind == Kind::Number || open.kind == Kind::Currency || open.kind == Kind::Percentage;
        part = literal_text(open.text, in_number);
    }
    append_code(open, part);
    open.text_depth.reset();
}

}  // namespace

// Writes only what this look sets and leaves the rest of `style` as it is. Putting several looks
// over one style, farthest parent first, is therefore what makes inheritance work.
void OdsCellLook::put_into(Style& style) const {
    Font& font = style.font;
    if (text.font) font.name = *text.font;
    if (text.size) font.size = static_cast<float>(*text.size);
    if (text.bold) font.bold = *text.bold;
    if (text.italic) font.italic = *text.italic;
    if (text.strike) font.strike = *text.strike;
    if (text.color) font.color = Color::from_rgb(*text.color);
    if (text.position) font.vert = *text.position == 1 ? VertAlign::Superscript : *text.position == 2 ? VertAlign::Subscript : VertAlign::Baseline;
    if (text.underline) font.underline = *text.underline == 0 ? Underline::None : *text.underline == 2 ? Underline::Double : Underline::Single;
    if (fill) style.fill = *fill;
    // In the order the border indexes of read_cell_properties have: four sides, then the diagonal
    // running down and the one running up.
    BorderLine* sides[6] = {&style.borders.left, &style.borders.right, &style.borders.top,
                            &style.borders.bottom, &style.borders.diag_down, &style.borders.diag_up};
    for (std::size_t i = 0; i < 6; ++i)
        if (borders[i]) *sides[i] = *borders[i];
    if (h) style.align.h = *h;
    // A text repeated across its cell is the fill alignment, whatever side
    // the paragraph names; a style that stops the repeat takes the side back.
    if (repeat == true) style.align.h = HAlign::Fill;
    else if (repeat == false && style.align.h == HAlign::Fill) style.align.h = h.value_or(HAlign::General);
    if (v) style.align.v = *v;
    if (wrap) style.align.wrap = *wrap;
    if (shrink) style.align.shrink = *shrink;
    if (rotation) style.align.rotation = *rotation;
    if (indent) style.align.indent = *indent;
}

// Called for each opening tag. A number style or a cell style that is open takes every element
// inside it, so nothing nested can start another. The children of a style that was not opened
// match none of the tests below and are passed over.
OdsStatus read_ods_style_element(OdsImportState& state, std::string_view ns, std::string_view local,
                                 const Attributes& attributes, std::size_t depth, bool named) {
    if (state.open_number_style) {
        OdsOpenNumberStyle& open = *state.open_number_style;
        // Direct children only; the one deeper element taken is an embedded text right inside a
        // number with digit places.
        if (depth == open.depth + 1 && (ns == kNumber || ns == kStyle)) {
            if (auto read = read_number_part(open, ns, local, attributes, depth); !read) return read.error();
        } else if (open.number_depth && depth == *open.number_depth + 1 && ns == kNumber && local == "embedded-text" &&
                   open.embedded.size() < 16) {
            auto position = ods_attribute(attributes, kNumber, "position");
            if (!position) return position.error();
            // Without a readable position the gathering is not started, so the element's text is
            // dropped.
            if (const std::optional<std::uint32_t> at = small_count(*position)) {
                open.text_depth = depth;
                open.text_is_symbol = false;
                open.text.clear();
                open.embedded_position = *at;
            }
        }
        return {};
    }
    if (state.open_cell_style) {
        OdsImportState::OpenCellStyle& open = *state.open_cell_style;
        // Only the direct children in the style namespace hold properties of the cell.
        if (depth != open.depth + 1 || ns != kStyle) return {};
        OdsCellLook& look = open.style.look;
        if (local == "table-cell-properties") return read_cell_properties(attributes, look);
        if (local == "paragraph-properties") return read_paragraph_properties(attributes, look);
        if (local == "text-properties") {
            auto text = ods_run_look(attributes, state.font_families);
            if (!text) return text.error();
            look.text = look.text.under(*text);
        }
        return {};
    }
    if (ns == kNumber) {
        static constexpr std::pair<std::string_view, Kind> kKinds[] = {
            {"number-style", Kind::Number}, {"currency-style", Kind::Currency}, {"percentage-style", Kind::Percentage},
            {"date-style", Kind::Date},     {"time-style", Kind::Time},         {"boolean-style", Kind::Boolean},
            {"text-style", Kind::Text}};
        for (const auto& [name, kind] : kKinds) {
            if (local != name) continue;
            auto style_name = ods_attribute(attributes, kStyle, "name");
            if (!style_name) return style_name.error();
            auto truncate = ods_attribute(attributes, kNumber, "truncate-on-overflow");
            if (!truncate) return truncate.error();
            // A style without a name could never be looked up, and past the limit no more are
            // kept; neither is opened.
            if (!*style_name || state.number_styles.size() >= kMaxStyles) return {};
            OdsOpenNumberStyle open;
            open.name = std::string(**style_name);
            open.depth = depth;
            open.kind = kind;
            // Only an explicit "false" makes the time elapsed, so that 30 hours show as 30; when
            // the attribute is missing the hours wrap at 24.
            open.elapsed = *truncate == "false";
            open.style.text_style = kind == Kind::Text;
            state.open_number_style = std::move(open);
        }
        return {};
    }
    if (ns != kStyle || (local != "style" && local != "default-style")) return {};
    auto family = ods_attribute(attributes, kStyle, "family");
    if (!family) return family.error();
    if (*family != "table-cell") return {};
    OdsImportState::OpenCellStyle open;
    open.depth = depth;
    open.named = named;
    // A default style has no name or parent; on closing, its look goes to `default_cell_look`
    // instead of a map.
    open.is_default = local == "default-style";
    if (!open.is_default) {
        auto name = ods_attribute(attributes, kStyle, "name");
        if (!name) return name.error();
        auto display = ods_attribute(attributes, kStyle, "display-name");
        if (!display) return display.error();
        auto parent = ods_attribute(attributes, kStyle, "parent-style-name");
        if (!parent) return parent.error();
        auto data = ods_attribute(attributes, kStyle, "data-style-name");
        if (!data) return data.error();
        // The same choice of map is made again on closing, through `open.named`.
        auto& styles = named ? state.named_cell_styles : state.automatic_cell_styles;
        if (!*name || styles.size() >= kMaxStyles) return {};
        open.name = std::string(**name);
        // The style named "Default" keeps that as its display name whatever the file says, because
        // resolve_cell_style knows it by the display name. Other styles fall back to their name.
        open.style.display_name = std::string(**name == "Default" ? **name : display->value_or(**name));
        open.style.parent = std::string(parent->value_or(""));
        open.style.data_style = std::string(data->value_or(""));
    } else if (!named) {
        return {};
    }
    state.open_cell_style = std::move(open);
    return {};
}

// One text may arrive in several pieces, so they are appended. Its depth is one more than that of
// the element holding it.
void read_ods_style_text(OdsImportState& state, std::string_view text, std::size_t depth) {
    if (!state.open_number_style) return;
    OdsOpenNumberStyle& open = *state.open_number_style;
    if (open.text_depth && depth == *open.text_depth + 1) {
        if (open.text.size() + text.size() > kMaxFormatCodeBytes) open.too_long = true;
        else open.text += text;
    }
}

void close_ods_style_element(OdsImportState& state, std::size_t depth) {
    if (state.open_number_style) {
        OdsOpenNumberStyle& open = *state.open_number_style;
        // From the inside out: a text is finished before its number, and the number before its
        // style. Embedded texts can only be placed once the number closes and all of them are
        // known.
        if (open.text_depth == depth) finish_number_text(open);
        if (open.number_depth == depth) insert_embedded_texts(open);
        if (open.depth == depth) {
            // A code that ran too long is stored as empty, not cut, since a cut code could show
            // something quite different.
            if (open.too_long) open.style.section.clear();
            state.number_styles.insert_or_assign(std::move(open.name), std::move(open.style));
            state.open_number_style.reset();
        }
        return;
    }
    // Closing tags of the style's children have a greater depth and fall through without effect.
    if (state.open_cell_style && state.open_cell_style->depth == depth) {
        OdsImportState::OpenCellStyle& open = *state.open_cell_style;
        if (open.is_default) state.default_cell_look = std::move(open.style.look);
        else (open.named ? state.named_cell_styles : state.automatic_cell_styles)
                 .insert_or_assign(std::move(open.name), std::move(open.style));
        state.open_cell_style.reset();
    }
}

// An empty result means there is no code to use: the name is unknown, the style declares nothing,
// or the code came out too long. Callers then keep the number format they have.
std::string ods_number_format_code(const OdsImportState& state, std::string_view name) {
    const auto it = state.number_styles.find(name);
    if (it == state.number_styles.end()) return {};
    const OdsNumberStyle& own = it->second;
    const auto section = [](const OdsNumberStyle& s) { return s.section.empty() ? std::string("General") : s.section; };
    std::string code = section(own);
    if (own.section.empty() && own.maps.empty()) return {};
    std::vector<std::string> conditions, sections;
    for (const auto& [condition, applied] : own.maps) {
        const auto found = state.number_styles.find(applied);
        // A condition that can't be carried over, for want of its style or for its form, drops all
        // of them and leaves the style's own section.
        if (found == state.number_styles.end()) return code;
        std::string c = condition;
        // Without spaces "value() >= 0" and "value()>=0" compare alike; the seven characters of
        // "value()" are then cut off, leaving ">=0".
        c.erase(std::remove(c.begin(), c.end(), ' '), c.end());
        if (!c.starts_with("value()")) return code;
        conditions.push_back(c.substr(7));
        // Only the applied style's section is taken, not its maps, so styles that apply each other
        // can't lead to endless recursion.
        sections.push_back(section(found->second));
    }
    // Sections in the order a code's places give them where the conditions
    // are those places' own; otherwise each with its condition.
    std::string out;
    // The style's own section goes last, where a code keeps what no earlier section took.
    const auto join = [&](bool with_conditions) {
        for (std::size_t i = 0; i < sections.size(); ++i)
            out += (with_conditions ? "[" + conditions[i] + "]" : std::string()) + sections[i] + ";";
        out += code;
    };
    using V = std::vector<std::string>;
    // Two plain sections mean zero and up, then negative; three mean positive, negative, zero; a
    // fourth is for text. So a style "[Red]-0.00" that applies "0.00" for ">=0" becomes
    // "0.00;[Red]-0.00". Other conditions are written out, at most two of them, as a format code
    // has room for no more.
    if (conditions.empty()) out = code;
    else if (conditions == V{">=0"} || conditions == V{">0", "<0"} || (own.text_style && conditions == V{">0", "<0", "=0"}))
        join(false);
    else if (conditions.size() <= 2 && !own.text_style)
        join(true);
    else
        out = code;
    // Sections that each fit may be too long once joined.
    return out.size() > kMaxFormatCodeBytes ? std::string() : out;
}

namespace {

// The model style of a declared style: the default style with each parent's
// settings put over it from the farthest, then its own; its number format
// the nearest one a style names; based on its nearest named style other
// than "Default", which `based_on` is set to.
Style resolve_cell_style(OdsImportState& state, const OdsCellStyle& leaf, bool leaf_named,
                         const OdsCellStyle** based_on = nullptr) {
    // Runs from the style itself to its farthest parent, each with whether it is a named style.
    // The pointers refer into the style maps, which must not change while the chain is in use.
    std::vector<std::pair<const OdsCellStyle*, bool>> chain{{&leaf, leaf_named}};
    while (chain.size() < kMaxParentDepth && !chain.back().first->parent.empty()) {
        const auto it = state.named_cell_styles.find(chain.back().first->parent);
        if (it == state.named_cell_styles.end()) break;
        // Styles are compared by address, so an automatic style whose parent is a named style of
        // the same name is not mistaken for a cycle.
        if (std::any_of(chain.begin(), chain.end(), [&](const auto& s) { return s.first == &it->second; })) break;
        chain.emplace_back(&it->second, true);
    }
    // Starts from style 0 of the workbook, so settle_ods_default_style has to have run for the
    // file's defaults to be included.
    Style style = state.workbook.styles.get(0);
    style.named_style.clear();
    // Farthest parent first, so that a nearer style's setting is the one left standing.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) it->first->look.put_into(style);
    for (const auto& [s, named] : chain) {
        // The nearest style that names a number style decides, and the search ends there even when
        // no code comes of it; the default's format then stays.
        if (s->data_style.empty()) continue;
        if (std::string code = ods_number_format_code(state, s->data_style); !code.empty())
            style.num_fmt = make_format_code(std::move(code));
        break;
    }
    // The side a value's type gives it, where the style leaves that to the value.
    for (const auto& [s, named] : chain)
        if (s->look.align_by_value) {
            // The nearest style that says either way decides. This runs after the looks are put
            // in, as it has to undo a side that a parent set.
            if (*s->look.align_by_value) style.align.h = HAlign::General;
            break;
        }
    for (const auto& [s, named] : chain)
        if (named) {
            // The nearest named style may be the leaf itself. For "Default" both `named_style` and
            // `based_on` are left empty.
            if (s->display_name != "Default") {
                style.named_style = s->display_name;
                if (based_on != nullptr) *based_on = s;
            }
            break;
        }
    return style;
}

}  // namespace

// Call this after the styles are read and before the first ods_cell_style_id: it replaces the
// style table but keeps `cell_style_ids`, so ids given out earlier would belong to the old table.
// The "Default" style is put over the default look, and so wins where both set something.
void settle_ods_default_style(OdsImportState& state) {
    Style base = default_style();
    state.default_cell_look.put_into(base);
    if (const auto it = state.named_cell_styles.find("Default"); it != state.named_cell_styles.end()) {
        it->second.look.put_into(base);
        if (std::string code = ods_number_format_code(state, it->second.data_style); !code.empty())
            base.num_fmt = make_format_code(std::move(code));
    }
    // With nothing changed, the present table and caches are kept.
    if (base == default_style()) return;
    state.workbook.styles = StyleTable::with_default_style(std::move(base));
    state.format_cache.clear();
    state.wrapped_styles.clear();
}

// An empty or unknown name gives 0, the default style. Unknown names are remembered too, so they
// are not searched for again.
std::uint32_t ods_cell_style_id(OdsImportState& state, std::string_view name) {
    if (name.empty()) return 0;
    if (const auto known = state.cell_style_ids.find(name); known != state.cell_style_ids.end()) return known->second;
    std::uint32_t id = 0;
    bool named = false;
    const OdsCellStyle* found = nullptr;
    // Automatic styles are looked up first, so one hides a named style of the same name.
    if (const auto it = state.automatic_cell_styles.find(name); it != state.automatic_cell_styles.end()) found = &it->second;
    else if (const auto n = state.named_cell_styles.find(name); n != state.named_cell_styles.end()) {
        found = &n->second;
        named = true;
    }
    if (found != nullptr) {
        // Stays null when the style rests on no named style other than "Default"; nothing is then
        // added to the workbook's list. The set lets each named style in just once, however many
        // cell styles are based on it.
        const OdsCellStyle* based_on = nullptr;
        const Style style = resolve_cell_style(state, *found, named, &based_on);
        id = style == state.workbook.styles.get(0) ? 0 : state.workbook.styles.intern(style);
        // The named style a format is based on, with its own look, for a save.
        if (based_on != nullptr && state.listed_named_styles.insert(style.named_style).second)
            state.workbook.cell_styles.emplace_back(style.named_style, resolve_cell_style(state, *based_on, true));
    }
    // Past the limit ids are still returned but no longer remembered, so the style is worked out
    // again on each call.
    if (state.cell_style_ids.size() < kMaxStyles * 2) state.cell_style_ids.emplace(std::string(name), id);
    return id;
}

}  // namespace kg::sheet::io::ods
