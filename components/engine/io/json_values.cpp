/*
 * Builds kg::Json values out of model records and turns such values into text. Larger records are
 * put together from smaller ones: a style takes in its colours and border lines, print settings
 * take in a range and an orientation, and enumerations go through one table lookup. The text side
 * walks a finished value and replays it as calls on a JsonWriter. The functions keep no state
 * between calls, so a converter can be used alone or inside another.
 */
#include "components/engine/io/json_values.h"


#include "components/engine/io/command_json.h"
#include "components/engine/io/json_names.h"
#include "components/engine/io/json_writer.h"

namespace kg::sheet::io {
namespace {

using kg::Json;

// The enumerator's numeric value is the index into the table, so the table must list its names in
// the enum's numeric order from 0, and `e` must be below N. An enumerator inserted in the middle
// shifts the names after it unless the table gets its name at the same place.
template <std::size_t N, class E>
Json name_of(const std::array<std::string_view, N>& names, E e) {
    return std::string(names[static_cast<std::size_t>(e)]);
}

Json border_line_json(const BorderLine& b) {
    return Json{{"style", name_of(kBorderStyleNames, b.style)}, {"color", color_to_json(b.color)}};
}

// Calls itself once per nested value, so stack use grows with the depth of the value.
void write_value(JsonWriter& w, const Json& v) {
    switch (v.type()) {
    case Json::value_t::null:
    // A discarded value, like a binary one below, has no JSON spelling; writing null still gives a
    // key already written its value.
    case Json::value_t::discarded: w.null(); break;
    case Json::value_t::boolean: w.boolean(v.get<bool>()); break;
    // Kept apart from the signed case because values above the int64 maximum fit only here:
    // 18446744073709551615 passed through i64 would come out as -1.
    case Json::value_t::number_unsigned: w.u64(v.get<std::uint64_t>()); break;
    case Json::value_t::number_integer: w.i64(v.get<std::int64_t>()); break;
    case Json::value_t::number_float: w.f64(v.get<double>()); break;
    case Json::value_t::string: w.string(v.get_ref<const std::string&>()); break;
    case Json::value_t::binary: w.null(); break;
    case Json::value_t::array:
        w.begin_array();
        for (const Json& e : v) write_value(w, e);
        w.end_array();
        break;
    case Json::value_t::object:
        w.begin_object();
        for (auto it = v.begin(); it != v.end(); ++it) {
            // The key goes out directly before its value, since the writer then puts that value on
            // the same line.
            w.key(it.key());
            write_value(w, it.value());
        }
        w.end_object();
        break;
    }
}

}  // namespace

// Kinds with content become a one-key object and the kind without becomes a bare string, the two
// forms JsonReader::begin_enum accepts. Theme 4 with tint -0.5 gives {"Theme": [4, -0.5]}.
Json color_to_json(const Color& color) {
    switch (color.kind) {
    case Color::Kind::Rgb: return Json{{"Rgb", color.rgb}};
    case Color::Kind::Theme: return Json{{"Theme", Json::array({color.theme, color.tint})}};
    case Color::Kind::Auto: break;
    }
    return "Auto";
}

// The four nested groups are built first and then moved into the result, so their members are not
// copied a second time.
Json style_to_json(const Style& s) {
    Json font{{"name", json_string_value(s.font.name)},
              {"size", json_from_f32(s.font.size)},
              {"bold", s.font.bold},
              {"italic", s.font.italic},
              {"underline", name_of(kUnderlineNames, s.font.underline)},
              {"strike", s.font.strike},
              {"color", color_to_json(s.font.color)},
              {"vert", name_of(kVertAlignNames, s.font.vert)}};
    Json fill{{"pattern", name_of(kPatternNames, s.fill.pattern)},
              {"fg", color_to_json(s.fill.fg)},
              {"bg", color_to_json(s.fill.bg)}};
    Json borders{{"left", border_line_json(s.borders.left)},         {"right", border_line_json(s.borders.right)},
                 {"top", border_line_json(s.borders.top)},           {"bottom", border_line_json(s.borders.bottom)},
                 {"diag_down", border_line_json(s.borders.diag_down)}, {"diag_up", border_line_json(s.borders.diag_up)}};
    Json align{{"h", name_of(kHAlignNames, s.align.h)},
               {"v", name_of(kVAlignNames, s.align.v)},
               {"wrap", s.align.wrap},
               {"shrink", s.align.shrink},
               {"indent", json_from_unsigned(s.align.indent)},
               {"rotation", json_from_signed(s.align.rotation)}};
    Json out{{"font", std::move(font)},       {"fill", std::move(fill)},
             {"borders", std::move(borders)}, {"align", std::move(align)},
             {"num_fmt", s.number_format()},  {"protection", Json{{"locked", s.protection.locked},
                                                                  {"hidden", s.protection.hidden}}}};
    // The key is left out when there is no named style, so code reading this value must test for
    // its presence; the other keys are there for every style.
    if (!s.named_style.empty()) out["named_style"] = json_string_value(s.named_style);
    return out;
}

// Unlike the named style above, an unset print area or first page number keeps its key and holds
// null.
Json print_settings_to_json(const PrintSettings& p) {
    const PageMargins& m = p.margins;
    return Json{{"orientation", page_orientation_to_json(p.orientation)},
                {"paper", json_string_value(p.paper)},
                {"margins", json_from_six_reals({m.left, m.right, m.top, m.bottom, m.header, m.footer})},
                {"print_area", p.print_area ? range_ref_to_json(*p.print_area) : Json(nullptr)},
                {"title_rows", json_from_opt_u32_pair(p.title_rows)},
                {"title_cols", json_from_opt_u32_pair(p.title_cols)},
                {"scale", json_from_unsigned(p.scale)},
                {"fit_to", json_from_opt_u16_pair(p.fit_to)},
                {"gridlines", p.gridlines},
                {"headings", p.headings},
                {"center_h", p.center_h},
                {"center_v", p.center_v},
                {"header", p.header},
                {"footer", p.footer},
                {"row_breaks", p.row_breaks},
                {"col_breaks", p.col_breaks},
                {"different_first", p.different_first},
                {"different_odd_even", p.different_odd_even},
                {"first_header", p.first_header},
                {"first_footer", p.first_footer},
                {"even_header", p.even_header},
                {"even_footer", p.even_footer},
                {"hf_scale_with_doc", p.hf_scale_with_doc},
                {"hf_align_with_margins", p.hf_align_with_margins},
                {"first_page_number", p.first_page_number ? json_from_unsigned(*p.first_page_number) : Json(nullptr)}};
}

Json doc_props_to_json(const DocProps& p) {
    return Json{{"title", p.title},       {"subject", p.subject},   {"author", p.author},
                {"company", p.company},   {"keywords", p.keywords}, {"description", p.description}};
}

Json cell_ref_to_json(const CellRef& c) { return Json{{"row", c.row}, {"col", c.col}}; }

// Both corners are passed on as stored; nothing here swaps them when `start` lies after `end`.
Json range_ref_to_json(const RangeRef& r) {
    return Json{{"start", cell_ref_to_json(r.start)}, {"end", cell_ref_to_json(r.end)}};
}

Json page_orientation_to_json(PageOrientation o) { return name_of(kOrientationNames, o); }

// The writer gets no sink, so the whole text collects in `out` and no flush is needed. An object
// with "b" 1 and "a" [] gives four lines: the brace, "a": [], then "b": 1, and the closing brace.
std::string json_value_text(const Json& value) {
    std::string out;
    JsonWriter w(out);
    write_value(w, value);
    return out;
}

}  // namespace kg::sheet::io
