/*
 * Turns loosely typed JSON arguments into checked values, and carries some of them onto a
 * presentation through IDispatch calls. The readers look a key up with arg_of and give back a
 * value or an invalid_args error, so an operation can refuse bad input before it changes the deck.
 * Where an argument is optional, an absent key and a JSON null read alike as nothing. The editing
 * half starts an undo entry once the presentation is known to be editable, writes fill and line
 * settings onto a shape, and searches the masters for a layout.
 */
#include "src-pptx-com-addin/src/native/list_steps.h"
#include "src-pptx-com-addin/src/automation/edit_args.h"

#include <cmath>
#include <cstdio>

#include "base/hex_colour.h"
#include "base/try.h"
#include "base/unicode_text.h"
#include "base/utf8.h"
#include "src-pptx-com-addin/src/automation/om_calls.h"
#include "src-pptx-com-addin/src/automation/run_operation.h"
#include "src-pptx-com-addin/src/native/checks.h"

namespace kg::addin {

OpError invalid_args(std::string message) { return op_error_new("invalid_args", message); }

// A null pointer gives nothing, so a lookup result can be passed straight in, as export_op does
// with its width.
std::optional<std::int64_t> whole_number(const Json* value) {
    if (!value) return std::nullopt;
    // Unsigned values are handled first because the cast to signed needs its own range test:
    // 9223372036854775807 passes, one more gives nothing.
    if (value->is_number_unsigned()) {
        const auto u = value->get<std::uint64_t>();
        if (u > std::uint64_t(INT64_MAX)) return std::nullopt;
        return std::int64_t(u);
    }
    if (value->is_number_integer()) return value->get<std::int64_t>();
    return std::nullopt;
}

namespace {
std::optional<double> points_value(const Json& v) {
    if (!v.is_number()) return std::nullopt;
    const double d = v.get<double>();
    // The finite test is needed beside the range test because a NaN compares false with every
    // limit. Both ends are allowed: -6000 and 6000 pass, 6000.5 does not.
    if (!std::isfinite(d) || std::fabs(d) > kMaxPoints) return std::nullopt;
    return d;
}
std::string points_message(std::string_view key) {
    return std::string(key) + " must be a number of points within \u00b16000";
}
}  // namespace

OpResult<std::optional<double>> read_optional_points_arg(const Json& args, std::string_view key) {
    const Json* v = arg_of(args, key);
    if (!v || v->is_null()) return std::optional<double>{};
    auto d = points_value(*v);
    if (!d) return invalid_args(points_message(key));
    return std::optional<double>{*d};
}

OpResult<double> read_required_points_arg(const Json& args, std::string_view key) {
    const Json* v = arg_of(args, key);
    // A null counts as missing here, so the caller is told the key is required and not that its
    // value is out of range.
    if (!v || v->is_null()) return invalid_args(std::string(key) + " is required (points)");
    auto d = points_value(*v);
    if (!d) return invalid_args(points_message(key));
    return *d;
}

OpResult<Box> read_box_arg(const Json& args) {
    Box box;
    KG_TRY_ASSIGN(box.x, read_required_points_arg(args, "x"));
    KG_TRY_ASSIGN(box.y, read_required_points_arg(args, "y"));
    KG_TRY_ASSIGN(box.w, read_required_points_arg(args, "w"));
    KG_TRY_ASSIGN(box.h, read_required_points_arg(args, "h"));
    // Only the size is restricted further; x and y may be negative, which lets a box start left of
    // or above the slide.
    if (box.w <= 0 || box.h <= 0) return invalid_args("w and h must be greater than 0");
    return box;
}

OpResult<std::optional<std::string>> read_text_arg(const Json& args, std::string_view key) {
    const Json* v = arg_of(args, key);
    if (!v || v->is_null()) return std::optional<std::string>{};
    // The type test has to come first, since get_ref is only valid on a JSON string. An empty
    // string passes and is returned as a value, distinct from an absent key.
    if (!v->is_string() || count_scalars(v->get_ref<const std::string&>()) > kMaxTextChars)
        return invalid_args(std::string(key) + " must be text of at most 100000 characters");
    return std::optional<std::string>{v->get<std::string>()};
}

OpResult<std::vector<std::int64_t>> read_shape_ids_arg(const Json& args) {
    const Json* v = arg_of(args, "shape_ids");
    if (!v || !v->is_array()) return invalid_args("shape_ids is a list of shape ids from inspect_slide");
    // The size is checked before the items are read, so an overlong list is refused without
    // walking it.
    if (v->empty() || v->size() > kMaxShapeIds) return invalid_args("shape_ids takes 1 to 1000 ids");
    return read_shape_id_items(*v, "every shape id is a positive whole number");
}

// Names match exactly, case included, and the first matching row wins.
OpResult<std::int32_t> read_enum_arg(const Json& args, std::string_view key,
                                     std::initializer_list<std::pair<std::string_view, std::int32_t>> table) {
    const Json* v = arg_of(args, key);
    if (!v || !v->is_string()) return invalid_args(std::string(key) + " is required");
    std::string names;
    for (const auto& [name, number] : table) {
        if (v->get_ref<const std::string&>() == name) return number;
        // Names are gathered during the search, so when no row matches, the message already holds
        // the whole table in its given order.
        names += (names.empty() ? "" : ", ") + std::string(name);
    }
    return invalid_args(std::string(key) + " must be one of: " + names);
}

OpResult<std::optional<std::int32_t>> read_optional_colour_arg(const Json& args) {
    const Json* c = arg_of(args, "color");
    if (!c || !c->is_string()) return std::optional<std::int32_t>{};
    auto rgb = parse_hex_colour(c->get_ref<const std::string&>());
    if (!rgb) return invalid_args("color " + quoted_text(c->get_ref<const std::string&>()) + " is not #RRGGBB");
    return std::optional<std::int32_t>{*rgb};
}

// Anything but a boolean reads as false without an error, including 1 and the text "true".
bool read_flag_arg(const Json& args, std::string_view key) {
    const Json* v = arg_of(args, key);
    return v && v->is_boolean() && v->get<bool>();
}

std::optional<std::int32_t> parse_hex_colour(std::string_view text) {
    const std::optional<std::uint32_t> value = kg::hash_rrggbb_value(text);
    if (!value) return std::nullopt;
    const auto rgb = static_cast<std::int32_t>(*value);
    const std::int32_t r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
    // Red goes into the lowest byte, the order the object model's RGB property takes. "#FF8000"
    // has r 255, g 128 and b 0, which gives 255 + 32768 + 0 = 33023.
    return r + 256 * g + 65536 * b;
}


// Dumping a JSON string supplies both the quotes and the escapes, so control characters in a
// caller's text stay readable in a message.
std::string quoted_text(std::string_view text) { return dump_compact(Json(std::string(text))); }

OpResult<void> begin_presentation_edit(IDispatch* application, IDispatch* presentation) {
    // The check comes before the counter and the undo call, so a refused edit changes neither.
    auto editable = check_presentation_editable(application, presentation);
    if (!editable) return editable.error();
    ++undo_entry_count_tls();
    return om_run(application, "StartNewUndoEntry");
}

// Each key works on its own: one that is absent or of another JSON type leaves its property as it
// was. They are applied in the order fill, line, line_weight, and each is written to the shape at
// once.
OpResult<void> apply_fill_and_line(IDispatch* shape, const Json& args) {
    if (const Json* fill = arg_of(args, "fill"); fill && fill->is_string()) {
        const std::string& text = fill->get_ref<const std::string&>();
        KG_TRY_ASSIGN(auto f, om_get(shape, "Fill"));
        if (text == "none") {
            KG_TRY(om_put_i32(f.get(), "Visible", kFalse));
        } else {
            KG_TRY(om_put_i32(f.get(), "Visible", kTrue));
            // Solid turns a gradient, pattern or picture fill into a single colour; without it,
            // the ForeColor set below would not be the whole fill.
            KG_TRY(om_run(f.get(), "Solid"));
            KG_TRY_ASSIGN(auto fore, om_get(f.get(), "ForeColor"));
            auto rgb = parse_hex_colour(text);
            if (!rgb) return invalid_args("fill " + text + " is not #RRGGBB or none");
            KG_TRY(om_put_i32(fore.get(), "RGB", *rgb));
        }
    }
    if (const Json* line = arg_of(args, "line"); line && line->is_string()) {
        const std::string& text = line->get_ref<const std::string&>();
        KG_TRY_ASSIGN(auto l, om_get(shape, "Line"));
        if (text == "none") {
            KG_TRY(om_put_i32(l.get(), "Visible", kFalse));
        } else {
            KG_TRY(om_put_i32(l.get(), "Visible", kTrue));
            KG_TRY_ASSIGN(auto fore, om_get(l.get(), "ForeColor"));
            auto rgb = parse_hex_colour(text);
            if (!rgb) return invalid_args("line " + text + " is not #RRGGBB or none");
            KG_TRY(om_put_i32(fore.get(), "RGB", *rgb));
        }
    }
    if (const Json* weight = arg_of(args, "line_weight"); weight && weight->is_number()) {
        const double w = weight->get<double>();
        // The range is written as a negated condition so that a NaN is refused too. Both 0 and 100
        // are allowed.
        if (!(w >= 0 && w <= 100)) return invalid_args("line_weight must be 0 to 100 points");
        // The line object is fetched again because the block above runs only when "line" is given;
        // a weight can be changed alone.
        KG_TRY_ASSIGN(auto l, om_get(shape, "Line"));
        KG_TRY(om_put_f64(l.get(), "Weight", w));
    }
    return {};
}

}  // namespace kg::addin

namespace kg::addin {

// Walks every design's master and that master's layouts in collection order and returns at the
// first match, so a name used in two masters finds the earlier one.
OpResult<ComPtr<IDispatch>> find_layout_by_name(IDispatch* presentation, std::string_view name) {
    KG_TRY_ASSIGN(auto designs, om_get(presentation, "Designs"));
    KG_TRY_ASSIGN(auto list, om_items(designs.get()));
    std::vector<std::string> met;
    for (auto& design : list) {
        KG_TRY_ASSIGN(auto master, om_get(design.get(), "SlideMaster"));
        KG_TRY_ASSIGN(auto layouts_obj, om_get(master.get(), "CustomLayouts"));
        KG_TRY_ASSIGN(auto layouts, om_items(layouts_obj.get()));
        for (auto& layout : layouts) {
            const std::string layout_name = om_text(layout.get(), "Name").value_or("");
            if (ascii_iequals(layout_name, name)) return layout;
            // Only the last name is compared, so repeats that are apart stay in the list: A, A, B,
            // A is reported as "A, B, A".
            if (met.empty() || met.back() != layout_name) met.push_back(layout_name);
        }
    }
    std::string names;
    for (const auto& n : met) names += (names.empty() ? "" : ", ") + n;
    return op_error_new("not_found", "no layout " + std::string(name) + "; the deck has: " + names);
}

}  // namespace kg::addin
