// Readers and writers of a sheet's objects in the workbook document: tables,
// auto-filter and slicers, conditional formats and validations, charts,
// anchored drawings and sparklines, pivot tables, comments and hyperlinks.
// The readers follow the record rules of the reading state (object or array
// form, exact keys, first fault wins); the writers write every key in the
// file's order. Shared helpers for optional values and bounded lists live here.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "components/engine/io/json_writer.h"
#include "components/engine/io/reader_parts.h"
#include "components/model/workbook/charts.h"
#include "components/model/workbook/drawings.h"
#include "components/model/workbook/pivots.h"
#include "components/model/workbook/validations_cond_formats.h"
#include "components/model/workbook/workbook.h"

namespace kg::sheet::io {

// Every list of sheet objects, and every list inside one of them, holds at
// most this many elements. Elements like `{}` cost a few bytes of text but a
// full record in memory; the bound keeps what a file can make us allocate in
// proportion to what it holds.
inline constexpr std::size_t kMaxObjectListLength = std::size_t{1} << 20;

// A list whose elements `read_item(T&)` reads, appended to `out`.
template <class T, class F>
bool read_object_list(JsonReader& r, std::vector<T>& out, F&& read_item) {
    return r.read_list([&] {
        if (out.size() >= kMaxObjectListLength)
            return r.fail_at_next("a list holds more than " + std::to_string(kMaxObjectListLength) + " elements");
        out.emplace_back();
        return read_item(out.back());
    });
}

// null gives none; anything else is read by `read_value(T&)`.
template <class T, class F>
bool read_optional(JsonReader& r, std::optional<T>& out, F&& read_value) {
    if (r.take_null()) {
        out.reset();
        return true;
    }
    if (r.failed()) return false;
    T v{};
    if (!read_value(v)) return false;
    out = std::move(v);
    return true;
}

inline bool read_optional_text(JsonReader& r, std::optional<std::string>& out) {
    return read_optional(r, out, [&](std::string& s) { return r.read_string(s); });
}

inline bool read_optional_u32(JsonReader& r, std::optional<std::uint32_t>& out) {
    return read_optional(r, out, [&](std::uint32_t& v) { return r.read_uint(v, "u32"); });
}

inline bool read_optional_color(JsonReader& r, std::optional<Color>& out) {
    return read_optional(r, out, [&](Color& c) { return read_color(r, c); });
}

inline bool read_optional_f32(JsonReader& r, std::optional<float>& out) {
    return read_optional(r, out, [&](float& f) { return r.read_f32(f); });
}

inline bool read_optional_f64(JsonReader& r, std::optional<double>& out) {
    return read_optional(r, out, [&](double& f) { return r.read_f64(f); });
}

inline bool read_text_list(JsonReader& r, std::vector<std::string>& out) {
    return read_object_list(r, out, [&](std::string& s) { return r.read_string(s); });
}

inline bool read_optional_text_list(JsonReader& r, std::optional<std::vector<std::string>>& out) {
    return read_optional(r, out, [&](std::vector<std::string>& v) { return read_text_list(r, v); });
}

// ---- readers (each takes the state before the value)
bool read_table(JsonReader& r, Table& out);
bool read_auto_filter(JsonReader& r, AutoFilter& out);
bool read_slicer(JsonReader& r, Slicer& out);
bool read_cond_format(JsonReader& r, CondFormat& out);
bool read_validation(JsonReader& r, Validation& out);
bool read_chart(JsonReader& r, Chart& out);
bool read_anchor(JsonReader& r, Anchor& out);
bool read_image(JsonReader& r, Image& out);
bool read_shape(JsonReader& r, Shape& out);
bool read_sparkline(JsonReader& r, Sparkline& out);
// The sheet's "stacking": its objects back to front, each {"kind", "id"}.
bool read_drawing_refs(JsonReader& r, std::vector<DrawingRef>& out);
bool read_pivot_table(JsonReader& r, PivotTable& out);
// The sheet's "comments" and "hyperlinks" maps, keyed by A1 cell texts.
bool read_comment_map(JsonReader& r, std::map<CellRef, Comment>& out);
bool read_hyperlink_map(JsonReader& r, std::map<CellRef, Hyperlink>& out);

// ---- writers of the core records the objects hold (workbook_writer.cpp)
void write_cell_ref(JsonWriter& w, const CellRef& c);
void write_range_ref(JsonWriter& w, const RangeRef& r);
void write_color(JsonWriter& w, const Color& c);
void write_style(JsonWriter& w, const Style& s);
void write_value_json(JsonWriter& w, const Value& v);

inline void write_optional_text(JsonWriter& w, const std::optional<std::string>& s) {
    if (s) w.string(*s); else w.null();
}

inline void write_optional_color(JsonWriter& w, const std::optional<Color>& c) {
    if (c) write_color(w, *c); else w.null();
}

// ---- writers of the objects
void write_table(JsonWriter& w, const Table& t);
void write_auto_filter(JsonWriter& w, const AutoFilter& f);
void write_slicer(JsonWriter& w, const Slicer& s);
void write_cond_format(JsonWriter& w, const CondFormat& c);
void write_validation(JsonWriter& w, const Validation& v);
void write_chart(JsonWriter& w, const Chart& c);
void write_anchor(JsonWriter& w, const Anchor& a);
void write_image(JsonWriter& w, const Image& i);
void write_shape(JsonWriter& w, const Shape& s);
void write_sparkline(JsonWriter& w, const Sparkline& s);
void write_drawing_ref(JsonWriter& w, const DrawingRef& d);
void write_pivot_table(JsonWriter& w, const PivotTable& p);
// Entries whose cell has no A1 text the reader takes back (row 1048576 or
// column 16384 and beyond) are left out.
void write_comment_map(JsonWriter& w, const std::map<CellRef, Comment>& comments);
void write_hyperlink_map(JsonWriter& w, const std::map<CellRef, Hyperlink>& links);

}  // namespace kg::sheet::io
