// Charts with their series and trendlines: read and written.
#include <iterator>
#include <utility>

#include "components/engine/io/sheet_object_names.h"
#include "components/engine/io/sheet_objects.h"

namespace kg::sheet::io {
namespace {

// Takes the kind as a bare name or as a name with content. Kinds 3 and 5 hold a number in their
// content, the order and the period; for the others the content has to be null. The position found
// in `kTrendlineKindNames` is cast straight to `Trendline::Kind`, so the names have to stand in
// the order of the enum's values.
bool read_trendline_kind(JsonReader& r, Trendline& t) {
    std::size_t kind = 0;
    bool with_content = false;
    // Positions 3 and 5 are tested here and again in the branches below. A further kind with a
    // number needs both places changed, and `write_trendline` as well.
    auto data_word = [](std::size_t i) -> std::string_view { return i == 3 || i == 5 ? "newtype variant" : ""; };
    if (!r.begin_enum(kTrendlineKindNames, data_word, kind, with_content)) return false;
    t.kind = static_cast<Trendline::Kind>(kind);
    if (!with_content) return true;
    if (kind == 3) {
        if (!r.read_uint(t.order, "u8")) return false;
    } else if (kind == 5) {
        if (!r.read_uint(t.period, "u32")) return false;
    } else if (!r.take_null()) {
        // `take_null` returns false both when the reader has failed and when another value stands
        // there. The first keeps the error already recorded; the second becomes a type error.
        return r.failed() ? false : r.type_error("unit");
    }
    return r.end_enum_content();
}

// The callback is given a field's position in `k`, so the entries and the case numbers have to
// stay in step: position 7 is "color", the eighth entry. The last entry, "dash", is handled by
// `default`, so a field added after it would land there unless "dash" first gets a case of its
// own.
bool read_trendline(JsonReader& r, Trendline& t) {
    using K = FieldKind;
    static constexpr FieldSpec k[] = {{"kind"},
                                      {"name", K::Optional},
                                      {"forward"},
                                      {"backward"},
                                      {"intercept", K::Optional},
                                      {"display_equation"},
                                      {"display_r_squared"},
                                      {"color", K::Optional},
                                      {"width", K::Optional},
                                      {"dash", K::Optional}};
    return r.read_record("Trendline", k, [&](std::size_t i) -> bool {
        switch (i) {
        case 0: return read_trendline_kind(r, t);
        case 1: return read_optional_text(r, t.name);
        case 2: return r.read_f64(t.forward);
        case 3: return r.read_f64(t.backward);
        case 4: return read_optional_f64(r, t.intercept);
        case 5: return r.read_bool(t.display_equation);
        case 6: return r.read_bool(t.display_r_squared);
        case 7: return read_optional_color(r, t.color);
        case 8: return read_optional_f32(r, t.width);
        default: return read_optional(r, t.dash, [&](LineDash& d) { return read_enum(r, kLineDashNames, d); });
        }
    });
}

// The kinds in `k` follow what `write_series` does with an unset value: "name" or "color" is
// written as null and is Optional here, while "marker" and "marker_size" are left out and are
// Defaulted.
bool read_series(JsonReader& r, Series& s) {
    using K = FieldKind;
    static constexpr FieldSpec k[] = {{"name", K::Optional},  {"categories", K::Optional}, {"values"},
                                      {"bubble_sizes", K::Optional}, {"color", K::Optional}, {"secondary"},
                                      {"kind", K::Optional},  {"smooth", K::Defaulted},    {"trendlines", K::Defaulted},
                                      {"marker", K::Defaulted}, {"marker_size", K::Defaulted}};
    return r.read_record("Series", k, [&](std::size_t i) -> bool {
        switch (i) {
        case 0: return read_optional_text(r, s.name);
        case 1: return read_optional_text(r, s.categories);
        case 2: return r.read_string(s.values);
        case 3: return read_optional_text(r, s.bubble_sizes);
        case 4: return read_optional_color(r, s.color);
        case 5: return r.read_bool(s.secondary);
        case 6: return read_optional(r, s.kind, [&](ChartKind& c) { return read_enum(r, kChartKindNames, c); });
        case 7: return r.read_bool(s.smooth);
        case 8: return read_object_list(r, s.trendlines, [&](Trendline& t) { return read_trendline(r, t); });
        case 9: return read_optional(r, s.marker, [&](MarkerSymbol& m) { return read_enum(r, kMarkerSymbolNames, m); });
        default: {
            std::uint8_t size = 0;
            if (!r.read_uint(size, "u8")) return false;
            // Both ends are allowed: 2 and 72 pass, 1 and 73 are refused. The number is read into
            // a local first, so a refused one never reaches `s.marker_size`.
            if (size < 2 || size > 72) return r.fail_at_last("a series' marker size is not from 2 to 72 points");
            s.marker_size = size;
            return true;
        }
        }
    });
}

// One chart text's font, each property only where set.
bool read_chart_font(JsonReader& r, ChartFont& f) {
    using K = FieldKind;
    // All five are Defaulted because `write_chart_font` leaves out the key of a property that is
    // not set, rather than writing null.
    static constexpr FieldSpec k[] = {
        {"face", K::Defaulted}, {"size", K::Defaulted}, {"bold", K::Defaulted}, {"italic", K::Defaulted},
        {"color", K::Defaulted}};
    return r.read_record("ChartFont", k, [&](std::size_t i) -> bool {
        switch (i) {
        case 0: return read_optional_text(r, f.face);
        case 1: {
            float size = 0;
            if (!r.read_f32(size)) return false;
            // The range is tested in the negated form because comparisons with NaN are false: a
            // NaN is refused here, where `size < 1 || size > 4000` would let it through.
            if (!(size >= 1 && size <= 4000)) return r.fail_at_last("a chart font's size is not from 1 to 4000 points");
            f.size = size;
            return true;
        }
        // Bold and italic have three states: unset, true and false. A false that was set is kept
        // apart from unset, and `write_chart_font` writes it out again.
        case 2: return read_optional(r, f.bold, [&](bool& b) { return r.read_bool(b); });
        case 3: return read_optional(r, f.italic, [&](bool& b) { return r.read_bool(b); });
        default: return read_optional_color(r, f.color);
        }
    });
}

// The fonts' record: its texts by name, each written only where set.
constexpr const char* kChartFontKeys[] = {"title", "x_title", "y_title", "x_axis", "y_axis", "legend", "data_labels"};

// Finds the font that belongs to `kChartFontKeys[i]`, for the reader and the writer alike. `Fonts`
// is deduced as const or not from the argument, so `read_chart_fonts` gets a pointer it can fill
// and `write_chart` one to const.
template <class Fonts>
auto* chart_font_at(Fonts& f, std::size_t i) {
    // The order here has to be that of `kChartFontKeys`: index 2 is "y_title" there and `y_title`
    // here. Were the two to differ, fonts would be read into and written from the wrong text. The
    // index is not checked, so it has to be below 7.
    decltype(&f.title) fonts[] = {&f.title, &f.x_title, &f.y_title, &f.x_axis, &f.y_axis, &f.legend, &f.data_labels};
    return fonts[i];
}

bool read_chart_fonts(JsonReader& r, ChartFonts& f) {
    using K = FieldKind;
    // A text added to `kChartFontKeys` needs an entry here and one in `chart_font_at` too. The
    // writer loops over the keys by their count and would otherwise index past the pointers.
    static constexpr FieldSpec k[] = {{kChartFontKeys[0], K::Defaulted}, {kChartFontKeys[1], K::Defaulted},
                                      {kChartFontKeys[2], K::Defaulted}, {kChartFontKeys[3], K::Defaulted},
                                      {kChartFontKeys[4], K::Defaulted}, {kChartFontKeys[5], K::Defaulted},
                                      {kChartFontKeys[6], K::Defaulted}};
    return r.read_record("ChartFonts", k, [&](std::size_t i) { return read_chart_font(r, *chart_font_at(f, i)); });
}

// Reads the look of one axis; `read_chart` calls it for the x and the y axis in turn. A look
// without "log_base" leaves `look.log_base` as it was, which the writer treats as no logarithmic
// scale to record.
bool read_axis_look(JsonReader& r, ChartAxisLook& look) {
    using K = FieldKind;
    static constexpr FieldSpec k[] = {{"hidden", K::Defaulted}, {"log_base", K::Defaulted}};
    return r.read_record("ChartAxisLook", k, [&](std::size_t i) -> bool {
        if (i == 0) return r.read_bool(look.hidden);
        double base = 0;
        if (!r.read_f64(base)) return false;
        // Bases of 2 and 1000 pass, 1.5 is refused. As with the font size, the negated test also
        // refuses a NaN.
        if (!(base >= 2 && base <= 1000)) return r.fail_at_last("a chart axis's logarithmic base is not from 2 to 1000");
        look.log_base = base;
        return true;
    });
}

// Writes the set properties alone, so a font with none of them would come out as an empty object;
// `write_chart` skips such fonts before calling this.
void write_chart_font(JsonWriter& w, const ChartFont& f) {
    w.begin_object();
    if (f.face) {
        w.key("face");
        w.string(*f.face);
    }
    // The test is whether a value is present, not what it is.
    if (f.size) {
        w.key("size");
        w.f32(*f.size);
    }
    if (f.bold) {
        w.key("bold");
        w.boolean(*f.bold);
    }
    if (f.italic) {
        w.key("italic");
        w.boolean(*f.italic);
    }
    if (f.color) {
        w.key("color");
        write_color(w, *f.color);
    }
    w.end_object();
}

// "hidden" is written even when false, since the caller has already passed over looks equal to the
// default. An axis that is shown but has base 10 gives "hidden" false and "log_base" 10.
void write_axis_look(JsonWriter& w, const ChartAxisLook& look) {
    w.begin_object();
    w.key("hidden");
    w.boolean(look.hidden);
    if (look.log_base) {
        w.key("log_base");
        w.f64(*look.log_base);
    }
    w.end_object();
}

void write_trendline(JsonWriter& w, const Trendline& t) {
    w.begin_object();
    w.key("kind");
    // These two kinds are written as an object with one key, the kind's name, holding the number:
    // a polynomial of order 3 gives its name with 3, a moving average of period 5 its name with 5.
    // The remaining kinds are a plain string. `read_trendline_kind` takes both forms.
    if (t.kind == Trendline::Kind::Polynomial || t.kind == Trendline::Kind::MovingAverage) {
        w.begin_object();
        w.key(enum_name(kTrendlineKindNames, t.kind));
        w.u64(t.kind == Trendline::Kind::Polynomial ? t.order : t.period);
        w.end_object();
    } else {
        w.string(enum_name(kTrendlineKindNames, t.kind));
    }
    w.key("name");
    write_optional_text(w, t.name);
    w.key("forward");
    w.f64(t.forward);
    w.key("backward");
    w.f64(t.backward);
    w.key("intercept");
    // An unset intercept is null, which differs from an intercept of 0: the test is for presence,
    // so 0 is written as a number.
    if (t.intercept) w.f64(*t.intercept); else w.null();
    w.key("display_equation");
    w.boolean(t.display_equation);
    w.key("display_r_squared");
    w.boolean(t.display_r_squared);
    w.key("color");
    write_optional_color(w, t.color);
    w.key("width");
    if (t.width) w.f32(*t.width); else w.null();
    w.key("dash");
    if (t.dash) w.string(enum_name(kLineDashNames, *t.dash)); else w.null();
    w.end_object();
}

// Keys up to "trendlines" are written for every series, with null for an unset optional and an
// empty array where there are no trendlines. The marker keys after them appear when set.
void write_series(JsonWriter& w, const Series& s) {
    w.begin_object();
    w.key("name");
    write_optional_text(w, s.name);
    w.key("categories");
    write_optional_text(w, s.categories);
    w.key("values");
    w.string(s.values);
    w.key("bubble_sizes");
    write_optional_text(w, s.bubble_sizes);
    w.key("color");
    write_optional_color(w, s.color);
    w.key("secondary");
    w.boolean(s.secondary);
    w.key("kind");
    if (s.kind) w.string(enum_name(kChartKindNames, *s.kind)); else w.null();
    w.key("smooth");
    w.boolean(s.smooth);
    w.key("trendlines");
    w.begin_array();
    for (const Trendline& t : s.trendlines) write_trendline(w, t);
    w.end_array();
    // Only where the series' own marker differs from its kind's.
    if (s.marker) {
        w.key("marker");
        w.string(enum_name(kMarkerSymbolNames, *s.marker));
    }
    if (s.marker_size) {
        w.key("marker_size");
        w.u64(*s.marker_size);
    }
    w.end_object();
}

}  // namespace

// Fields are stored straight into `c` as they are read, so when this returns false `c` may be
// partly filled. The case numbers follow the order of `k`, and "overlap", the last entry, falls to
// `default`.
bool read_chart(JsonReader& r, Chart& c) {
    using K = FieldKind;
    static constexpr FieldSpec k[] = {{"id"},         {"kind"},      {"anchor"},      {"title", K::Optional},
                                      {"series"},     {"legend"},    {"data_labels"}, {"gridlines"},
                                      {"style"},      {"x_title", K::Optional},       {"y_title", K::Optional},
                                      {"source", K::Optional},       {"by_rows"},     {"pivot", K::Defaulted},
                                      {"fonts", K::Defaulted},       {"auto_title", K::Defaulted},
                                      {"x_axis", K::Defaulted},      {"y_axis", K::Defaulted},
                                      {"x_gridlines", K::Defaulted}, {"gap_width", K::Defaulted},
                                      {"overlap", K::Defaulted}};
    return r.read_record("Chart", k, [&](std::size_t i) -> bool {
        switch (i) {
        case 0: return r.read_uint(c.id, "u32");
        case 1: return read_enum(r, kChartKindNames, c.kind);
        case 2: return read_anchor(r, c.anchor);
        case 3: return read_optional_text(r, c.title);
        case 4: return read_object_list(r, c.series, [&](Series& s) { return read_series(r, s); });
        case 5: return read_enum(r, kLegendPositionNames, c.legend);
        case 6: return r.read_bool(c.data_labels);
        case 7: return r.read_bool(c.gridlines);
        case 8: return r.read_uint(c.style, "u32");
        case 9: return read_optional_text(r, c.x_title);
        case 10: return read_optional_text(r, c.y_title);
        case 11: return read_optional_text(r, c.source);
        case 12: return r.read_bool(c.by_rows);
        case 13: return read_optional_text(r, c.pivot);
        case 14: return read_chart_fonts(r, c.fonts);
        case 15: return read_enum(r, kAutoTitleNames, c.auto_title);
        case 16: return read_axis_look(r, c.x_axis);
        case 17: return read_axis_look(r, c.y_axis);
        case 18: return r.read_bool(c.x_gridlines);
        case 19: {
            std::uint16_t gap = 0;
            if (!r.read_uint(gap, "u16")) return false;
            // The number is unsigned, so the upper end alone needs a test: 0 and 500 pass, 501 is
            // refused.
            if (gap > 500) return r.fail_at_last("a chart's gap width is more than 500 percent");
            c.gap_width = gap;
            return true;
        }
        default: {
            std::int64_t overlap = 0;
            // The bounds passed here are what make the cast below exact: -100 to 100 fits in the
            // -128 to 127 of an `int8_t`.
            if (!r.read_i64(overlap, -100, 100, "an overlap from -100 to 100")) return false;
            c.overlap = static_cast<std::int8_t>(overlap);
            return true;
        }
        }
    });
}

// Keys up to "pivot" are written for every chart, with null where a text is unset. A key added
// here needs an entry in the `k` of `read_chart` under the same spelling.
void write_chart(JsonWriter& w, const Chart& c) {
    w.begin_object();
    w.key("id");
    w.u64(c.id);
    w.key("kind");
    w.string(enum_name(kChartKindNames, c.kind));
    w.key("anchor");
    write_anchor(w, c.anchor);
    w.key("title");
    write_optional_text(w, c.title);
    w.key("series");
    w.begin_array();
    for (const Series& s : c.series) write_series(w, s);
    w.end_array();
    w.key("legend");
    w.string(enum_name(kLegendPositionNames, c.legend));
    w.key("data_labels");
    w.boolean(c.data_labels);
    w.key("gridlines");
    w.boolean(c.gridlines);
    w.key("style");
    w.u64(c.style);
    w.key("x_title");
    write_optional_text(w, c.x_title);
    w.key("y_title");
    write_optional_text(w, c.y_title);
    w.key("source");
    write_optional_text(w, c.source);
    w.key("by_rows");
    w.boolean(c.by_rows);
    w.key("pivot");
    write_optional_text(w, c.pivot);
    // The looks a spreadsheet file gave, each only where it differs from
    // the default.
    if (!c.fonts.empty()) {
        w.key("fonts");
        w.begin_object();
        for (std::size_t i = 0; i < std::size(kChartFontKeys); ++i) {
            const ChartFont& f = *chart_font_at(c.fonts, i);
            // A text with no property set gets no key, so a chart with just a title font writes
            // "fonts" with "title" alone.
            if (f.empty()) continue;
            w.key(kChartFontKeys[i]);
            write_chart_font(w, f);
        }
        w.end_object();
    }
    if (c.auto_title != Chart::AutoTitle::Off) {
        w.key("auto_title");
        w.string(enum_name(kAutoTitleNames, c.auto_title));
    }
    // Pairs of key and pointer let one loop body serve both axes without copying the looks. An
    // axis equal to a default-made `ChartAxisLook` is passed over whole.
    for (const auto& [key, look] : {std::pair{"x_axis", &c.x_axis}, std::pair{"y_axis", &c.y_axis}}) {
        if (*look == ChartAxisLook{}) continue;
        w.key(key);
        write_axis_look(w, *look);
    }
    if (c.x_gridlines) {
        w.key("x_gridlines");
        w.boolean(true);
    }
    // Presence is tested, not the value, so a gap width of 0 that was set is still written. The
    // same holds for an overlap of 0 below.
    if (c.gap_width) {
        w.key("gap_width");
        w.u64(*c.gap_width);
    }
    if (c.overlap) {
        // Signed, unlike the gap width, since an overlap may be as low as -100.
        w.key("overlap");
        w.i64(*c.overlap);
    }
    w.end_object();
}

}  // namespace kg::sheet::io
