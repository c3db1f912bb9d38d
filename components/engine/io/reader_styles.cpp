// Reading styles, colours and the theme.
#include "components/engine/io/json_names.h"
#include "components/engine/io/reader_parts.h"

namespace kg::sheet::io {

// Data comes as a kind, then its content. Kind 1 holds one u32, and kind 2 holds an array of a
// theme number and a tint.
bool read_color(JsonReader& r, Color& out) {
    std::size_t kind = 0;
    bool with_content = false;
    auto data_word = [](std::size_t i) -> std::string_view {
        return i == 1 ? "newtype variant" : i == 2 ? "tuple variant" : "";
    };
    if (!r.begin_enum(kColorNames, data_word, kind, with_content)) return false;
    // Clears what an earlier value left, so members the kind does not fill keep their defaults: a
    // kind 1 colour has the default theme and tint. The cast below relies on kColorNames having
    // the order of Color::Kind.
    out = Color{};
    out.kind = static_cast<Color::Kind>(kind);
    if (!with_content) return true;
    if (kind == 0) {
        // take_null() returns false both when another value stands here and when reading failed.
        // failed() tells the two apart, so a fault already recorded is not replaced by the type
        // error.
        if (!r.take_null()) return r.failed() ? false : r.type_error("unit");
    } else if (kind == 1) {
        if (!r.read_uint(out.rgb, "u32")) return false;
    } else {
        if (!r.open('[', "tuple variant Color::Theme")) return false;
        bool more = false;
        for (int i = 0; i < 2; ++i) {
            if (!r.next_element(i == 0, more)) return false;
            // The array ended early. The position moves past the closing bracket before the fault
            // is recorded, and i equals the number of elements read: [3] gives "invalid length 1".
            if (!more) {
                r.seek(r.pos() + 1);
                return r.fail_at_last("invalid length " + std::to_string(i) +
                                      ", expected tuple variant Color::Theme with 2 elements");
            }
            std::int64_t tint = 0;
            // One element is read per pass, the theme (0 to 255) first and the tint second. The
            // tint goes through a 64-bit local whose range is checked, so the narrowing below
            // loses nothing.
            if (i == 0 ? !r.read_uint(out.theme, "u8") : !r.read_i64(tint, -32768, 32767, "i16")) return false;
            if (i == 1) out.tint = static_cast<std::int16_t>(tint);
        }
        // The loop never asks for a third element; whatever follows the second is left to
        // close_array().
        if (!r.close_array()) return false;
    }
    // Content opened by begin_enum() has to be ended here, whichever branch read it. The early
    // return above skips this because no content was opened.
    return r.end_enum_content();
}

namespace {

// Checks the range in 64 bits before narrowing, so 40000 is a fault and does not wrap to a
// negative number. On failure `out` is left as it was.
bool read_i16(JsonReader& r, std::int16_t& out) {
    std::int64_t v = 0;
    if (!r.read_i64(v, -32768, 32767, "i16")) return false;
    out = static_cast<std::int16_t>(v);
    return true;
}

bool read_font(JsonReader& r, Font& f) {
    // The callback gets an index into this list, so the case numbers below must follow its order.
    // The default case stands for index 7, "vert".
    static constexpr FieldSpec k[] = {{"name"}, {"size"}, {"bold"}, {"italic"},
                                      {"underline"}, {"strike"}, {"color"}, {"vert"}};
    return r.read_record("Font", k, [&](std::size_t i) {
        switch (i) {
        case 0: return r.read_string(f.name);
        case 1: return r.read_f32(f.size);
        case 2: return r.read_bool(f.bold);
        case 3: return r.read_bool(f.italic);
        case 4: return read_enum(r, kUnderlineNames, f.underline);
        case 5: return r.read_bool(f.strike);
        case 6: return read_color(r, f.color);
        default: return read_enum(r, kVertAlignNames, f.vert);
        }
    });
}

bool read_fill(JsonReader& r, Fill& f) {
    static constexpr FieldSpec k[] = {{"pattern"}, {"fg"}, {"bg"}};
    return r.read_record("Fill", k, [&](std::size_t i) {
        if (i == 0) return read_enum(r, kPatternNames, f.pattern);
        return read_color(r, i == 1 ? f.fg : f.bg);
    });
}

bool read_border_line(JsonReader& r, BorderLine& b) {
    static constexpr FieldSpec k[] = {{"style"}, {"color"}};
    return r.read_record("BorderLine", k, [&](std::size_t i) {
        return i == 0 ? read_enum(r, kBorderStyleNames, b.style) : read_color(r, b.color);
    });
}

bool read_borders(JsonReader& r, Borders& b) {
    static constexpr FieldSpec k[] = {{"left"}, {"right"}, {"top"}, {"bottom"}, {"diag_down"}, {"diag_up"}};
    // Runs parallel to the field list above: index 3 is "bottom" in both. Reordering one without
    // the other would put lines on the wrong edges without any fault.
    BorderLine* lines[] = {&b.left, &b.right, &b.top, &b.bottom, &b.diag_down, &b.diag_up};
    return r.read_record("Borders", k, [&](std::size_t i) { return read_border_line(r, *lines[i]); });
}

bool read_alignment(JsonReader& r, Alignment& a) {
    static constexpr FieldSpec k[] = {{"h"}, {"v"}, {"wrap"}, {"shrink"}, {"indent"}, {"rotation"}};
    return r.read_record("Alignment", k, [&](std::size_t i) {
        switch (i) {
        case 0: return read_enum(r, kHAlignNames, a.h);
        case 1: return read_enum(r, kVAlignNames, a.v);
        case 2: return r.read_bool(a.wrap);
        case 3: return r.read_bool(a.shrink);
        case 4: return r.read_uint(a.indent, "u8");
        // Rotation is signed, unlike the indent, which takes 0 to 255.
        default: return read_i16(r, a.rotation);
        }
    });
}

bool read_protection(JsonReader& r, Protection& p) {
    static constexpr FieldSpec k[] = {{"locked"}, {"hidden"}};
    return r.read_record("Protection", k, [&](std::size_t i) { return r.read_bool(i == 0 ? p.locked : p.hidden); });
}

}  // namespace

bool read_style(JsonReader& r, Style& s) {
    // named_style is the only field marked Defaulted. It is also the last index, which the default
    // case below reads.
    static constexpr FieldSpec k[] = {{"font"},    {"fill"},       {"borders"}, {"align"},
                                      {"num_fmt"}, {"protection"}, {"named_style", FieldKind::Defaulted}};
    return r.read_record("Style", k, [&](std::size_t i) {
        switch (i) {
        case 0: return read_font(r, s.font);
        case 1: return read_fill(r, s.fill);
        case 2: return read_borders(r, s.borders);
        case 3: return read_alignment(r, s.align);
        case 4: {
            std::string code;
            if (!r.read_string(code)) return false;
            // The comparison is exact, so "general" goes through make_format_code() like any other
            // code. It is evaluated before the branch that moves the string away.
            s.num_fmt = code == "General" ? general_format_code() : make_format_code(std::move(code));
            return true;
        }
        case 5: return read_protection(r, s.protection);
        default: return r.read_string(s.named_style);
        }
    });
}

bool read_style_table(JsonReader& r, StyleTable& out) {
    static constexpr FieldSpec k[] = {{"styles"}};
    // Styles gather in a local list, and `out` is replaced only once the whole record has been
    // read. A fault in the middle leaves the caller's table untouched.
    std::vector<Style> styles;
    if (!r.read_record("StyleTable", k, [&](std::size_t) {
            return r.read_list([&] {
                // The element is added first and read in place, so the list keeps the file's
                // order. A style that fails halfway is dropped with the list.
                styles.emplace_back();
                return read_style(r, styles.back());
            });
        }))
        return false;
    out = StyleTable::from_styles(std::move(styles));
    return true;
}

bool read_theme(JsonReader& r, Theme& t) {
    static constexpr FieldSpec k[] = {{"name"}, {"colors"}, {"major_font"}, {"minor_font"}};
    return r.read_record("Theme", k, [&](std::size_t i) {
        switch (i) {
        case 0: return r.read_string(t.name);
        // The twelve colours are written straight into t.colors by position, so a fault partway
        // leaves the earlier ones already changed. The caller must not use the theme after a false
        // return.
        case 1: return r.read_fixed_array(12, [&](std::size_t n) { return r.read_uint(t.colors[n], "u32"); });
        case 2: return r.read_string(t.major_font);
        default: return r.read_string(t.minor_font);
        }
    });
}

}  // namespace kg::sheet::io
