/*
 * Turns JSON values that are already parsed into style records, checking the type, range and
 * presence of what it reads. Each public entry goes through `run`, which pairs a new `Reader` with
 * a default-constructed result and calls the matching `Reader` method. Those methods share one
 * convention: false means the message is already in `error`, and the caller returns at once.
 * Nested records and colours go back out through the public entries, so each gets its own
 * `Reader`, and `take` copies its message into the outer one. The first failure ends the whole
 * read, and the partly filled result is dropped.
 */
#include "components/engine/io/style_from_json.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "components/engine/io/json_names.h"

namespace kg::sheet::io {
namespace {

using kg::Json;

struct Reader {
    std::string error;

    // Returns false in every case, so that a check can store its message and leave with a single
    // `return fail(...)`.
    bool fail(std::string message) {
        error = std::move(message);
        return false;
    }

    static std::string found(const Json& v) {
        switch (v.type()) {
        case Json::value_t::null: return "null";
        case Json::value_t::boolean: return v.get<bool>() ? "boolean `true`" : "boolean `false`";
        case Json::value_t::number_unsigned: return "integer `" + std::to_string(v.get<std::uint64_t>()) + "`";
        case Json::value_t::number_integer: return "integer `" + std::to_string(v.get<std::int64_t>()) + "`";
        case Json::value_t::number_float: {
            // The shortest form of a double that reads back the same takes at most 24 characters,
            // so the conversion can't run out of room and its error code isn't looked at.
            char buf[40];
            auto r = std::to_chars(buf, buf + sizeof buf, v.get<double>());
            std::string s(buf, r.ptr);
            // A whole number such as 2.0 is printed as `2`, which would look like an integer in
            // the message, so `.0` is added. The `e` in the set leaves `1e+30` alone, and the `n`
            // does the same for `inf` and `nan`.
            if (s.find_first_of(".en") == std::string::npos) s += ".0";
            return "floating point `" + s + "`";
        }
        case Json::value_t::string: return "string " + kg::dump_compact(v);
        case Json::value_t::array: return "sequence";
        default: return "map";
        }
    }

    bool type_error(const Json& v, std::string_view expected) {
        return fail("invalid type: " + found(v) + ", expected " + std::string(expected));
    }

    bool text(const Json& v, std::string& out) {
        if (!v.is_string()) return type_error(v, "a string");
        out = v.get<std::string>();
        return true;
    }
    bool boolean(const Json& v, bool& out) {
        if (!v.is_boolean()) return type_error(v, "a boolean");
        out = v.get<bool>();
        return true;
    }
    // `word` names the expected type in both messages. For a u8, 300 gives "invalid value: integer
    // `300`, expected u8", while 3.0 is an invalid type, because floats are refused even when
    // whole. `out` is written only on success.
    bool integer(const Json& v, std::int64_t min, std::int64_t max, std::string_view word, std::int64_t& out) {
        if (v.is_number_unsigned()) {
            // Compared as unsigned before the cast, so that a number of 2^63 or more can't turn
            // negative and pass. `min` isn't tested in this branch: a caller must pass a `min` of
            // zero or less and a `max` that isn't negative.
            if (v.get<std::uint64_t>() > static_cast<std::uint64_t>(max))
                return fail("invalid value: " + found(v) + ", expected " + std::string(word));
            out = static_cast<std::int64_t>(v.get<std::uint64_t>());
            return true;
        }
        if (v.is_number_integer()) {
            if (v.get<std::int64_t>() < min || v.get<std::int64_t>() > max)
                return fail("invalid value: " + found(v) + ", expected " + std::string(word));
            out = v.get<std::int64_t>();
            return true;
        }
        return type_error(v, word);
    }
    // Integers are taken as well as floats, so 11 and 11.0 give the same size. The value is
    // rounded to the nearest float precision.
    bool f32(const Json& v, float& out) {
        if (!v.is_number()) return type_error(v, "f32");
        out = static_cast<float>(v.get<double>());
        return true;
    }

    // A record: `read(i, value)` per field; the fields from `required` on
    // may be left out (at the end of the array form).
    bool record(const Json& v, std::string_view name, std::span<const std::string_view> keys,
                const std::function<bool(std::size_t, const Json&)>& read, std::size_t required = SIZE_MAX) {
        // The default SIZE_MAX becomes the number of keys here, which makes every field required.
        required = std::min(required, keys.size());
        if (v.is_array()) {
            if (v.size() < required)
                return fail("invalid length " + std::to_string(v.size()) + ", expected struct " + std::string(name) +
                            " with " + std::to_string(keys.size()) + " elements");
            if (v.size() > keys.size())
                return fail("invalid length " + std::to_string(v.size()) + ", expected fewer elements in array");
            // Position i in the array stands for keys[i], and the same `read` serves both forms.
            // An array shorter than `keys` leaves the trailing fields as the caller had them.
            for (std::size_t i = 0; i < v.size(); ++i)
                if (!read(i, v[i])) return false;
            return true;
        }
        if (!v.is_object()) return type_error(v, "struct " + std::string(name));
        std::vector<bool> seen(keys.size());
        // Values are read before absent keys are looked for, so a bad value is reported ahead of a
        // missing field.
        for (auto it = v.begin(); it != v.end(); ++it) {
            for (std::size_t i = 0; i < keys.size(); ++i) {
                if (keys[i] != it.key()) continue;
                seen[i] = true;
                if (!read(i, it.value())) return false;
            }
        }
        // Names the first missing key in the order of `keys`, whatever order the object had.
        // Fields from `required` on aren't checked and keep their earlier value.
        for (std::size_t i = 0; i < required; ++i)
            if (!seen[i]) return fail("missing field `" + std::string(keys[i]) + "`");
        return true;
    }

    // An enumeration: the variant index and its content (null when none).
    bool variant(const Json& v, std::span<const std::string_view> names,
                 const std::function<std::string_view(std::size_t)>& data_word, std::size_t& index,
                 const Json*& content) {
        // Gives the position of the name in `names`, which callers cast to their enumeration, or
        // fails with a message listing every accepted name.
        auto find = [&](const std::string& text) {
            for (std::size_t i = 0; i < names.size(); ++i)
                if (names[i] == text) {
                    index = i;
                    return true;
                }
            std::string m = "unknown variant `" + text + "`, expected ";
            if (names.size() == 2) {
                m += "`" + std::string(names[0]) + "` or `" + std::string(names[1]) + "`";
            } else {
                m += "one of ";
                for (std::size_t i = 0; i < names.size(); ++i) m += (i ? ", `" : "`") + std::string(names[i]) + "`";
            }
            return fail(std::move(m));
        };
        // Stays null for the string form only. The object form sets it even when the value is a
        // JSON null, so callers test both the pointer and `is_null()`.
        content = nullptr;
        if (v.is_string()) {
            if (!find(v.get<std::string>())) return false;
            // A bare string can't carry data, so it is accepted only for a variant whose
            // `data_word` is empty.
            std::string_view word = data_word(index);
            if (!word.empty()) return fail("invalid type: unit variant, expected " + std::string(word));
            return true;
        }
        if (!v.is_object()) return type_error(v, "string or map");
        if (v.size() != 1) return fail("invalid value: map, expected map with a single key");
        if (!find(v.begin().key())) return false;
        // Points into `v` and is valid only as long as `v` is alive and unchanged.
        content = &v.begin().value();
        return true;
    }

    // A nested record or colour, read by its own entry; its error is the
    // whole read's error.
    template <class T>
    bool take(kg::Result<T> read, T& out) {
        // Only the message is kept, since the outer `run` adds the error code again. `out` isn't
        // touched on failure.
        if (!read.ok()) return fail(read.error().message);
        out = std::move(*read);
        return true;
    }

    // Reads a variant without data, as a string or as an object whose one value is null. The
    // position is cast straight to `E`, so `names` must follow the enumerators' values, counted
    // from 0.
    template <std::size_t N, class E>
    bool unit_enum(const Json& v, const std::array<std::string_view, N>& names, E& out) {
        std::size_t i = 0;
        const Json* content = nullptr;
        if (!variant(v, names, [](std::size_t) { return std::string_view(); }, i, content)) return false;
        if (content != nullptr && !content->is_null()) return type_error(*content, "unit");
        out = static_cast<E>(i);
        return true;
    }

    bool color(const Json& v, Color& out) {
        std::size_t i = 0;
        const Json* content = nullptr;
        auto word = [](std::size_t k) -> std::string_view {
            return k == 1 ? "newtype variant" : k == 2 ? "tuple variant" : "";
        };
        if (!variant(v, kColorNames, word, i, content)) return false;
        // Reset first, so that members the chosen kind doesn't use hold their defaults.
        out = Color{};
        out.kind = static_cast<Color::Kind>(i);
        // A string got this far only if its variant takes no data: `variant` has already refused 1
        // and 2 in that form.
        if (content == nullptr) return true;
        std::int64_t n = 0;
        switch (i) {
        case 0:
            if (!content->is_null()) return type_error(*content, "unit");
            return true;
        case 1:
            if (!integer(*content, 0, UINT32_MAX, "u32", n)) return false;
            out.rgb = static_cast<std::uint32_t>(n);
            return true;
        default:
            // The length is settled before either element is read, so the two index accesses below
            // are in bounds and extra elements are refused, not ignored.
            if (!content->is_array()) return type_error(*content, "tuple variant");
            if (content->empty()) return fail("invalid type: null, expected tuple variant Color::Theme");
            if (content->size() == 1) return fail("invalid length 1, expected tuple variant Color::Theme with 2 elements");
            if (content->size() > 2)
                return fail("invalid length " + std::to_string(content->size()) + ", expected fewer elements in array");
            if (!integer((*content)[0], 0, 255, "u8", n)) return false;
            out.theme = static_cast<std::uint8_t>(n);
            if (!integer((*content)[1], -32768, 32767, "i16", n)) return false;
            out.tint = static_cast<std::int16_t>(n);
            return true;
        }
    }

    bool font(const Json& v, Font& f) {
        // The position in this list is the case number in the switch below and also the field's
        // place in the array form. Moving a name means moving its case, and changes which arrays
        // are accepted.
        static constexpr std::string_view k[] = {"name", "size", "bold", "italic", "underline", "strike", "color", "vert"};
        return record(v, "Font", k, [&](std::size_t i, const Json& x) {
            switch (i) {
            case 0: return text(x, f.name);
            case 1: return f32(x, f.size);
            case 2: return boolean(x, f.bold);
            case 3: return boolean(x, f.italic);
            case 4: return unit_enum(x, kUnderlineNames, f.underline);
            case 5: return boolean(x, f.strike);
            case 6: return take(color_from_json_value(x), f.color);
            default: return unit_enum(x, kVertAlignNames, f.vert);
            }
        });
    }

    bool fill(const Json& v, Fill& f) {
        static constexpr std::string_view k[] = {"pattern", "fg", "bg"};
        return record(v, "Fill", k, [&](std::size_t i, const Json& x) {
            if (i == 0) return unit_enum(x, kPatternNames, f.pattern);
            return take(color_from_json_value(x), i == 1 ? f.fg : f.bg);
        });
    }

    bool border_line(const Json& v, BorderLine& b) {
        static constexpr std::string_view k[] = {"style", "color"};
        return record(v, "BorderLine", k, [&](std::size_t i, const Json& x) {
            return i == 0 ? unit_enum(x, kBorderStyleNames, b.style) : take(color_from_json_value(x), b.color);
        });
    }

    bool borders(const Json& v, Borders& b) {
        static constexpr std::string_view k[] = {"left", "right", "top", "bottom", "diag_down", "diag_up"};
        // Must stay in the same order as `k`, because one index picks both the key and the line it
        // fills.
        BorderLine* lines[] = {&b.left, &b.right, &b.top, &b.bottom, &b.diag_down, &b.diag_up};
        return record(v, "Borders", k,
                      [&](std::size_t i, const Json& x) { return take(border_line_from_json_value(x), *lines[i]); });
    }

    bool alignment(const Json& v, Alignment& a) {
        static constexpr std::string_view k[] = {"h", "v", "wrap", "shrink", "indent", "rotation"};
        return record(v, "Alignment", k, [&](std::size_t i, const Json& x) {
            std::int64_t n = 0;
            switch (i) {
            case 0: return unit_enum(x, kHAlignNames, a.h);
            case 1: return unit_enum(x, kVAlignNames, a.v);
            case 2: return boolean(x, a.wrap);
            case 3: return boolean(x, a.shrink);
            case 4:
                // The range is checked before the narrowing cast: 256 is refused here, where the
                // cast alone would make it 0.
                if (!integer(x, 0, 255, "u8", n)) return false;
                a.indent = static_cast<std::uint8_t>(n);
                return true;
            default:
                if (!integer(x, -32768, 32767, "i16", n)) return false;
                a.rotation = static_cast<std::int16_t>(n);
                return true;
            }
        });
    }

    bool protection(const Json& v, Protection& p) {
        static constexpr std::string_view k[] = {"locked", "hidden"};
        return record(v, "Protection", k,
                      [&](std::size_t i, const Json& x) { return boolean(x, i == 0 ? p.locked : p.hidden); });
    }

    bool style(const Json& v, Style& s) {
        static constexpr std::string_view k[] = {"font",    "fill",       "borders",    "align",
                                                 "num_fmt", "protection", "named_style"};
        const auto field = [&](std::size_t i, const Json& x) {
            switch (i) {
            case 0: return take(font_from_json_value(x), s.font);
            case 1: return take(fill_from_json_value(x), s.fill);
            case 2: return take(borders_from_json_value(x), s.borders);
            case 3: return take(alignment_from_json_value(x), s.align);
            case 4: {
                std::string code;
                // Checks only that the value is a string, not that it is a meaningful number
                // format.
                if (!text(x, code)) return false;
                s.num_fmt = make_format_code(std::move(code));
                return true;
            }
            case 5: return take(protection_from_json_value(x), s.protection);
            default: return text(x, s.named_style);
            }
        };
        // With 6 of 7 keys required, an array of 6 or 7 elements passes and one of 5 fails. If
        // `named_style` is present it must be a string; null is an error.
        return record(v, "Style", k, field, 6);  // the named style may be left out (Normal)
    }
};

template <class T, class F>
kg::Result<T> run(const Json& value, F&& read) {
    Reader r;
    // Value-initialised, so a field that may be left out has a defined value when the read
    // succeeds.
    T out{};
    if (!read(r, value, out)) return kg::Error{"invalid_style_json", r.error};
    return out;
}

}  // namespace

// The deepest path is style, borders, border line, colour. A colour's message comes up through
// each level unchanged, without the names of the fields it passed.
kg::Result<Style> style_from_json_value(const Json& v) {
    return run<Style>(v, [](Reader& r, const Json& x, Style& o) { return r.style(x, o); });
}
kg::Result<Font> font_from_json_value(const Json& v) {
    return run<Font>(v, [](Reader& r, const Json& x, Font& o) { return r.font(x, o); });
}
kg::Result<Fill> fill_from_json_value(const Json& v) {
    return run<Fill>(v, [](Reader& r, const Json& x, Fill& o) { return r.fill(x, o); });
}
kg::Result<Borders> borders_from_json_value(const Json& v) {
    return run<Borders>(v, [](Reader& r, const Json& x, Borders& o) { return r.borders(x, o); });
}
kg::Result<BorderLine> border_line_from_json_value(const Json& v) {
    return run<BorderLine>(v, [](Reader& r, const Json& x, BorderLine& o) { return r.border_line(x, o); });
}
kg::Result<Alignment> alignment_from_json_value(const Json& v) {
    return run<Alignment>(v, [](Reader& r, const Json& x, Alignment& o) { return r.alignment(x, o); });
}
kg::Result<Protection> protection_from_json_value(const Json& v) {
    return run<Protection>(v, [](Reader& r, const Json& x, Protection& o) { return r.protection(x, o); });
}
kg::Result<Color> color_from_json_value(const Json& v) {
    return run<Color>(v, [](Reader& r, const Json& x, Color& o) { return r.color(x, o); });
}

}  // namespace kg::sheet::io
