/*
 * Turns JSON arguments into changes on PowerPoint objects, and PowerPoint objects into short JSON
 * replies. Text goes in first and fonts after it: write_text_content fills the range, then hands
 * each run, or the whole range for a plain text, to apply_font_args. The two shape-name functions
 * read one table, so the names they list and the names they accept stay the same. No state is kept
 * between calls. An error ends a function at once, and PowerPoint keeps what was already written.
 */
#include "src-pptx-com-addin/src/automation/content_helpers.h"

#include <array>
#include <utility>

#include "base/try.h"
#include "base/unicode_text.h"
#include "base/utf8.h"
#include "src-pptx-com-addin/src/automation/deck_reading.h"
#include "src-pptx-com-addin/src/automation/edit_args.h"
#include "src-pptx-com-addin/src/automation/om_calls.h"
#include "src-pptx-com-addin/src/automation/run_operation.h"
#include "src-pptx-com-addin/src/native/list_steps.h"

namespace kg::addin {

// Walks the slide's Shapes once and fills one slot per requested id, so the result lines up index
// by index with ids. For ids {7, 9, 7} on a slide whose shapes are 9 then 7, positions becomes {2,
// 1, 2}.
OpResult<ShapesById> find_shapes_by_id(IDispatch* slide, const std::vector<std::int64_t>& ids) {
    KG_TRY_ASSIGN(auto shapes, om_get(slide, "Shapes"));
    KG_TRY_ASSIGN(const std::int32_t n, om_i32(shapes.get(), "Count"));
    ShapesById found;
    found.shapes.resize(ids.size());
    found.positions.resize(ids.size(), 0);
    for (std::int32_t i = 1; i <= n; ++i) {
        KG_TRY_ASSIGN(auto shape, om_call(shapes.get(), "Item", {i}));
        KG_TRY_ASSIGN(const std::int64_t id, om_i64(shape.get(), "Id"));
        // No break after a match: a repeated id has to fill each of its slots.
        for (std::size_t k = 0; k < ids.size(); ++k)
            if (ids[k] == id) found.shapes[k] = shape, found.positions[k] = i;
    }
    // A slot still null here was matched by no shape; the slots are checked in the order of ids,
    // which makes the first missing one the one reported.
    for (std::size_t k = 0; k < ids.size(); ++k)
        if (!found.shapes[k]) return op_error_new("not_found", "no shape with id " + std::to_string(ids[k]) + " on this slide");
    return found;
}

OpResult<Json> slide_ref_json(IDispatch* slide) {
    KG_TRY_ASSIGN(const std::int64_t id, om_i64(slide, "SlideID"));
    KG_TRY_ASSIGN(const std::int64_t index, om_i64(slide, "SlideIndex"));
    return Json{{"slide_id", id}, {"index", index}};
}

OpResult<Json> shape_created_reply(IDispatch* slide, IDispatch* shape) {
    KG_TRY_ASSIGN(const std::int64_t id, om_i64(slide, "SlideID"));
    KG_TRY_ASSIGN(auto summary, inspect_shape(shape, false));
    return Json{{"slide_id", id}, {"shape", std::move(summary)}};
}

// Keys of the wrong JSON type are skipped, and so is a font name that is empty or over 128 bytes;
// a size out of range or a malformed colour is an error. Keys are applied one after another, so a
// bad colour is reported after font, size and flags were set.
OpResult<void> apply_font_args(IDispatch* font, const Json& object) {
    if (const Json* v = arg_of(object, "font"); v && v->is_string()) {
        const std::string& name = v->get_ref<const std::string&>();
        if (!name.empty() && name.size() <= 128) KG_TRY(om_put_text(font, "Name", name));
    }
    if (const Json* v = arg_of(object, "size"); v && v->is_number()) {
        const double size = v->get<double>();
        // Written as a negated range so that NaN, which fails both comparisons, is refused too.
        if (!(size >= 1 && size <= 4000)) return invalid_args("size must be 1 to 4000 points");
        KG_TRY(om_put_f64(font, "Size", size));
    }
    for (const char* flag : {"bold", "italic", "underline"}) {
        if (const Json* v = arg_of(object, flag); v && v->is_boolean()) {
            std::string member = flag;
            // The JSON key becomes the property name by its first letter: "bold" writes Bold.
            member[0] = ascii_upper(member[0]);
            KG_TRY(om_put_i32(font, member, v->get<bool>() ? kTrue : kFalse));
        }
    }
    // "color" is looked up only when "colour" is not found; a "colour" that is not a string is
    // ignored without trying the other spelling.
    const Json* colour = arg_of(object, "colour");
    if (!colour) colour = arg_of(object, "color");
    if (colour && colour->is_string()) {
        KG_TRY_ASSIGN(auto color, om_get(font, "Color"));
        auto rgb = parse_hex_colour(colour->get_ref<const std::string&>());
        if (!rgb) return invalid_args("colour " + colour->get<std::string>() + " is not #RRGGBB");
        KG_TRY(om_put_i32(color.get(), "RGB", *rgb));
    }
    return {};
}

OpResult<std::size_t> write_text_content(IDispatch* range, const Json& args) {
    const Json* runs = arg_of(args, "runs");
    if (runs && !runs->is_null()) {
        if (!runs->is_array() || runs->empty() || runs->size() > 500)
            return invalid_args("runs is a list of 1 to 500 {text, font, size, bold, italic, colour}");
        KG_TRY_ASSIGN(const std::vector<std::string> texts, read_run_texts(*runs));
        std::string joined;
        for (const std::string& text : texts) joined += text;
        // Checked on the joined text before the first write, so a refused list leaves the range as
        // it was.
        if (count_scalars(joined) > kMaxTextChars) return invalid_args("the runs hold over 100000 characters");
        KG_TRY(om_put_text(range, "Text", joined));
        // Characters counts from 1, and start moves on by the length of each run written.
        std::int32_t start = 1;
        for (std::size_t i = 0; i < texts.size(); ++i) {
            // PowerPoint counts positions in UTF-16 units, not bytes or code points. A first run
            // of "A" and one emoji outside the basic plane is 3 units long, so the next run starts
            // at 4.
            const auto length = std::int32_t(utf16_length(texts[i]));
            // An empty run has nothing to format, but still counts in the number returned.
            if (length == 0) continue;
            KG_TRY_ASSIGN(auto part, om_call(range, "Characters", {start, length}));
            KG_TRY_ASSIGN(auto font, om_get(part.get(), "Font"));
            KG_TRY(apply_font_args(font.get(), (*runs)[i]));
            start += length;
        }
        return texts.size();
    }
    KG_TRY_ASSIGN(auto text, read_text_arg(args, "text"));
    if (!text) return invalid_args("give text or runs");
    KG_TRY(om_put_text(range, "Text", to_powerpoint_breaks(*text)));
    KG_TRY_ASSIGN(auto font, om_get(range, "Font"));
    // For a plain text the font keys sit beside "text" in args itself and apply to the whole
    // range.
    KG_TRY(apply_font_args(font.get(), args));
    return std::size_t(1);
}

namespace {
// Open XML preset names with their MsoAutoShapeType numbers. The arrow-like homePlate is 51, while
// pentagon is the regular one, 12. Keep the declared size equal to the number of rows: too few
// rows would leave empty names mapped to 0 at the end.
constexpr std::array<std::pair<std::string_view, std::int32_t>, 50> kPresets{{
    {"rect", 1}, {"parallelogram", 2}, {"trapezoid", 3}, {"diamond", 4}, {"roundRect", 5},
    {"octagon", 6}, {"triangle", 7}, {"rtTriangle", 8}, {"ellipse", 9}, {"hexagon", 10},
    {"plus", 11}, {"pentagon", 12}, {"can", 13}, {"cube", 14}, {"bevel", 15},
    {"foldedCorner", 16}, {"smileyFace", 17}, {"donut", 18}, {"noSmoking", 19}, {"blockArc", 20},
    {"heart", 21}, {"lightningBolt", 22}, {"sun", 23}, {"moon", 24}, {"arc", 25},
    {"plaque", 28}, {"leftBracket", 29}, {"rightBracket", 30}, {"leftBrace", 31}, {"rightBrace", 32},
    {"rightArrow", 33}, {"leftArrow", 34}, {"upArrow", 35}, {"downArrow", 36}, {"leftRightArrow", 37},
    {"upDownArrow", 38}, {"homePlate", 51}, {"chevron", 52}, {"flowChartProcess", 61}, {"flowChartDecision", 63},
    {"flowChartTerminator", 69}, {"star4", 91}, {"star5", 92}, {"star8", 93}, {"wedgeRectCallout", 105},
    {"wedgeRoundRectCallout", 106}, {"wedgeEllipseCallout", 107}, {"star6", 147}, {"frame", 158}, {"cloud", 179},
}};
}  // namespace

std::string preset_name_list() {
    std::string out;
    for (const auto& [preset, type] : kPresets) out += (out.empty() ? "" : ", ") + std::string(preset);
    return out;
}

// The match ignores ASCII case, so "ROUNDRECT" also gives 5; an unknown name gives nullopt and
// leaves the error to the caller.
std::optional<std::int32_t> autoshape_type_of_preset(std::string_view name) {
    for (const auto& [preset, type] : kPresets)
        if (ascii_iequals(preset, name)) return type;
    return std::nullopt;
}

}  // namespace kg::addin
