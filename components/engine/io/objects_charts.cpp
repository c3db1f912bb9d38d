// Charts with their series and trendlines: read and written.
#include "components/engine/io/sheet_object_names.h"
#include "components/engine/io/sheet_objects.h"

namespace kg::sheet::io {
namespace {

bool read_trendline_kind(JsonReader& r, Trendline& t) {
    std::size_t kind = 0;
    bool with_content = false;
    auto data_word = [](std::size_t i) -> std::string_view { return i == 3 || i == 5 ? "newtype variant" : ""; };
    if (!r.begin_enum(kTrendlineKindNames, data_word, kind, with_content)) return false;
    t.kind = static_cast<Trendline::Kind>(kind);
    if (!with_content) return true;
    if (kind == 3) {
        if (!r.read_uint(t.order, "u8")) return false;
    } else if (kind == 5) {
        if (!r.read_uint(t.period, "u32")) return false;
    } else if (!r.take_null()) {
        return r.failed() ? false : r.type_error("unit");
    }
    return r.end_enum_content();
}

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

bool read_series(JsonReader& r, Series& s) {
    using K = FieldKind;
    static constexpr FieldSpec k[] = {{"name", K::Optional},  {"categories", K::Optional}, {"values"},
                                      {"bubble_sizes", K::Optional}, {"color", K::Optional}, {"secondary"},
                                      {"kind", K::Optional},  {"smooth", K::Defaulted},    {"trendlines", K::Defaulted}};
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
        default: return read_object_list(r, s.trendlines, [&](Trendline& t) { return read_trendline(r, t); });
        }
    });
}

void write_trendline(JsonWriter& w, const Trendline& t) {
    w.begin_object();
    w.key("kind");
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
    w.end_object();
}

}  // namespace

bool read_chart(JsonReader& r, Chart& c) {
    using K = FieldKind;
    static constexpr FieldSpec k[] = {{"id"},         {"kind"},      {"anchor"},      {"title", K::Optional},
                                      {"series"},     {"legend"},    {"data_labels"}, {"gridlines"},
                                      {"style"},      {"x_title", K::Optional},       {"y_title", K::Optional},
                                      {"source", K::Optional},       {"by_rows"},     {"pivot", K::Defaulted}};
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
        default: return read_optional_text(r, c.pivot);
        }
    });
}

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
    w.end_object();
}

}  // namespace kg::sheet::io
