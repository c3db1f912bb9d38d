// Anchors of floating objects, pictures, shapes and sparklines: read and
// written.
#include "components/engine/io/sheet_object_names.h"
#include "components/engine/io/sheet_objects.h"
#include "components/model/workbook/base64.h"

namespace kg::sheet::io {
namespace {

// Pictures travel as base64 text inside the JSON. Text that doesn't decode fails the read, and
// `out` is replaced only after a successful decode.
bool read_picture_bytes(JsonReader& r, std::vector<std::uint8_t>& out) {
    // A view avoids copying what may be a large text; it is decoded before anything more is read
    // from `r`.
    std::string_view text;
    if (!r.read_string_view(text)) return false;
    auto bytes = base64_decode(text);
    if (!bytes) return r.fail_at_last("invalid base64");
    out = std::move(*bytes);
    return true;
}

// [Color, width]
bool read_text_outline(JsonReader& r, TextOutline& out) {
    // A two-item array without keys, so the order matters: colour first, then width, as
    // write_shape writes it.
    return r.read_pair([&] { return read_color(r, out.color); }, [&] { return r.read_f32(out.width); });
}

bool read_shape_format(JsonReader& r, ShapeFormat& f) {
    using K = FieldKind;
    // Each key may be absent, and the member then keeps the value it had on entry, since nothing
    // here resets `f`.
    static constexpr FieldSpec k[] = {{"no_line", K::Defaulted},  {"font_size", K::Defaulted},
                                      {"bold", K::Defaulted},     {"italic", K::Defaulted},
                                      {"font", K::Defaulted},     {"text_color", K::Defaulted},
                                      {"text_outline", K::Defaulted}, {"align", K::Defaulted},
                                      {"anchor", K::Defaulted},   {"rtl", K::Defaulted}};
    return r.read_record("ShapeFormat", k, [&](std::size_t i) -> bool {
        // Cases go by position in `k`, with "rtl" as the default, so a new entry in the middle
        // shifts the numbers after it.
        switch (i) {
        case 0: return r.read_bool(f.no_line);
        case 1: return read_optional_f32(r, f.font_size);
        case 2: return r.read_bool(f.bold);
        case 3: return r.read_bool(f.italic);
        case 4: return read_optional_text(r, f.font);
        case 5: return read_optional_color(r, f.text_color);
        // Unlike the plain flags, this setting can be unset, which write_shape stores as null. The
        // same holds for the font size, font, text colour, alignment and text anchor.
        case 6: return read_optional(r, f.text_outline, [&](TextOutline& o) { return read_text_outline(r, o); });
        case 7: return read_optional(r, f.align, [&](TextAlign& a) { return read_enum(r, kShapeTextAlignNames, a); });
        case 8:
            return read_optional(r, f.anchor, [&](TextAnchor& a) { return read_enum(r, kShapeTextAnchorNames, a); });
        default: return r.read_bool(f.rtl);
        }
    });
}

}  // namespace

// Shared by images and shapes. Only "mode" may be left out, although write_anchor puts it in each
// time.
bool read_anchor(JsonReader& r, Anchor& a) {
    static constexpr FieldSpec k[] = {{"cell"}, {"dx"}, {"dy"}, {"width"}, {"height"}, {"mode", FieldKind::Defaulted}};
    return r.read_record("Anchor", k, [&](std::size_t i) -> bool {
        switch (i) {
        case 0: return read_cell_ref(r, a.cell);
        case 1: return r.read_f32(a.dx);
        case 2: return r.read_f32(a.dy);
        case 3: return r.read_f32(a.width);
        case 4: return r.read_f32(a.height);
        default: return read_enum(r, kAnchorModeNames, a.mode);
        }
    });
}

// The bytes are decoded from base64 while the record is read, and the mime text is taken as it
// stands without being checked against them.
bool read_image(JsonReader& r, Image& img) {
    static constexpr FieldSpec k[] = {{"id"}, {"anchor"}, {"data"}, {"mime"}, {"alt"}};
    return r.read_record("Image", k, [&](std::size_t i) -> bool {
        switch (i) {
        case 0: return r.read_uint(img.id, "u32");
        case 1: return read_anchor(r, img.anchor);
        case 2: return read_picture_bytes(r, img.data);
        case 3: return r.read_string(img.mime);
        default: return r.read_string(img.alt);
        }
    });
}

bool read_shape(JsonReader& r, Shape& s) {
    // "format" may be missing as a whole, and each key inside it may be missing too.
    static constexpr FieldSpec k[] = {{"id"},   {"kind"}, {"anchor"}, {"fill"},
                                      {"line"}, {"text"}, {"format", FieldKind::Defaulted}};
    return r.read_record("Shape", k, [&](std::size_t i) -> bool {
        switch (i) {
        case 0: return r.read_uint(s.id, "u32");
        case 1: return read_enum(r, kShapeKindNames, s.kind);
        case 2: return read_anchor(r, s.anchor);
        case 3: return read_color(r, s.fill);
        case 4: return read_color(r, s.line);
        case 5: return r.read_string(s.text);
        default: return read_shape_format(r, s.format);
        }
    });
}

// Reads the whole array, whereas write_drawing_ref writes a single entry, so the brackets around
// the list are up to its caller.
bool read_drawing_refs(JsonReader& r, std::vector<DrawingRef>& out) {
    static constexpr FieldSpec k[] = {{"kind"}, {"id"}};
    return read_object_list(r, out, [&](DrawingRef& d) {
        return r.read_record("DrawingRef", k, [&](std::size_t i) -> bool {
            if (i == 0) return read_enum(r, kDrawingKindNames, d.kind);
            return r.read_uint(d.id, "u32");
        });
    });
}

// "source" is kept as plain text and not parsed into a range here; "cell" is read as a cell
// reference.
bool read_sparkline(JsonReader& r, Sparkline& s) {
    static constexpr FieldSpec k[] = {{"cell"}, {"source"}, {"kind"}, {"color"}, {"markers"}};
    return r.read_record("Sparkline", k, [&](std::size_t i) -> bool {
        switch (i) {
        case 0: return read_cell_ref(r, s.cell);
        case 1: return r.read_string(s.source);
        case 2: return read_enum(r, kSparklineKindNames, s.kind);
        case 3: return read_color(r, s.color);
        default: return r.read_bool(s.markers);
        }
    });
}

// The keys come in the order of the table in read_anchor; write_image and write_shape call this
// after writing their own "anchor" key.
void write_anchor(JsonWriter& w, const Anchor& a) {
    w.begin_object();
    w.key("cell");
    write_cell_ref(w, a.cell);
    w.key("dx");
    w.f32(a.dx);
    w.key("dy");
    w.f32(a.dy);
    w.key("width");
    w.f32(a.width);
    w.key("height");
    w.f32(a.height);
    w.key("mode");
    w.string(enum_name(kAnchorModeNames, a.mode));
    w.end_object();
}

void write_drawing_ref(JsonWriter& w, const DrawingRef& d) {
    w.begin_object();
    w.key("kind");
    w.string(enum_name(kDrawingKindNames, d.kind));
    w.key("id");
    w.u64(d.id);
    w.end_object();
}

void write_image(JsonWriter& w, const Image& img) {
    w.begin_object();
    w.key("id");
    w.u64(img.id);
    w.key("anchor");
    write_anchor(w, img.anchor);
    w.key("data");
    // Inverse of read_picture_bytes: raw bytes go out as base64 text.
    w.string(base64_encode_bytes(img.data));
    w.key("mime");
    w.string(img.mime);
    w.key("alt");
    w.string(img.alt);
    w.end_object();
}

// Writes every key, the whole "format" object included, even when the shape has no text settings.
// Unset settings appear as null rather than being left out, so the set of keys is the same for all
// shapes.
void write_shape(JsonWriter& w, const Shape& s) {
    w.begin_object();
    w.key("id");
    w.u64(s.id);
    w.key("kind");
    w.string(enum_name(kShapeKindNames, s.kind));
    w.key("anchor");
    write_anchor(w, s.anchor);
    w.key("fill");
    write_color(w, s.fill);
    w.key("line");
    write_color(w, s.line);
    w.key("text");
    w.string(s.text);
    const ShapeFormat& f = s.format;
    w.key("format");
    w.begin_object();
    w.key("no_line");
    w.boolean(f.no_line);
    w.key("font_size");
    // Null means no size is set, which is different from a stored size of 0.
    if (f.font_size) w.f32(*f.font_size); else w.null();
    w.key("bold");
    w.boolean(f.bold);
    w.key("italic");
    w.boolean(f.italic);
    w.key("font");
    write_optional_text(w, f.font);
    w.key("text_color");
    write_optional_color(w, f.text_color);
    w.key("text_outline");
    if (f.text_outline) {
        // Same colour and width pair that read_text_outline reads.
        w.begin_array();
        write_color(w, f.text_outline->color);
        w.f32(f.text_outline->width);
        w.end_array();
    } else {
        w.null();
    }
    w.key("align");
    if (f.align) w.string(enum_name(kShapeTextAlignNames, *f.align)); else w.null();
    // This "anchor" is the position of the text and lives inside "format"; the "anchor" key
    // written earlier on the outer object places the shape itself.
    w.key("anchor");
    if (f.anchor) w.string(enum_name(kShapeTextAnchorNames, *f.anchor)); else w.null();
    w.key("rtl");
    w.boolean(f.rtl);
    w.end_object();
    w.end_object();
}

// Writes all five keys of read_sparkline's table, none of which is marked as one that may be
// absent.
void write_sparkline(JsonWriter& w, const Sparkline& s) {
    w.begin_object();
    w.key("cell");
    write_cell_ref(w, s.cell);
    w.key("source");
    w.string(s.source);
    w.key("kind");
    w.string(enum_name(kSparklineKindNames, s.kind));
    w.key("color");
    write_color(w, s.color);
    w.key("markers");
    w.boolean(s.markers);
    w.end_object();
}

}  // namespace kg::sheet::io
