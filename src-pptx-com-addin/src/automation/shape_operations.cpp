/*
 * Edits the shapes of one PowerPoint slide through late-bound IDispatch calls, taking JSON
 * arguments and giving back a JSON reply. The usual path is to resolve the slide, read the
 * arguments, look up what the edit needs, call begin_presentation_edit and then work on the
 * slide's Shapes collection or on shapes found by id. Operations that create a single shape end in
 * shape_created_reply, while duplicating and text writing build their own reply from the slide id
 * and shape ids. Nothing is kept between calls: object pointers live only as long as the operation
 * that fetched them.
 */
#include "src-pptx-com-addin/src/automation/shape_operations.h"

#include <algorithm>
#include <filesystem>
#include <numeric>

#include "base/try.h"
#include "platform/com/variant.h"
#include "src-pptx-com-addin/src/automation/content_helpers.h"
#include "src-pptx-com-addin/src/automation/deck_reading.h"
#include "src-pptx-com-addin/src/automation/edit_args.h"
#include "src-pptx-com-addin/src/automation/local_path.h"
#include "src-pptx-com-addin/src/automation/om_calls.h"
#include "src-pptx-com-addin/src/automation/run_operation.h"
#include "src-pptx-com-addin/com/om_args.h"
#include "src-pptx-com-addin/src/native/native_tags.h"

namespace kg::addin {

namespace com = platform::com;

namespace {

// An explicit null counts as absent, but an empty string counts as given.
bool given(const Json& args, std::string_view key) {
    const Json* v = arg_of(args, key);
    return v && !v->is_null();
}

}  // namespace

// Creates the bare autoshape first, then layers fill, line, text and name onto the returned
// object. The preset and the box are resolved before the edit begins, so an unknown preset name
// changes nothing.
OpResult<Json> add_shape_op(IDispatch* application, const Json& args) {
    KG_TRY_ASSIGN(auto t, resolve_slide_target(application, args));
    const Json* preset = arg_of(args, "preset");
    if (!preset || !preset->is_string()) return invalid_args("preset is required");
    const auto type = autoshape_type_of_preset(preset->get_ref<const std::string&>());
    if (!type) return invalid_args("unknown preset " + preset->get<std::string>() + "; one of: " + preset_name_list());
    KG_TRY_ASSIGN(const Box box, read_box_arg(args));
    KG_TRY(begin_presentation_edit(application, t.presentation.get()));
    KG_TRY_ASSIGN(auto shapes, om_get(t.slide.get(), "Shapes"));
    KG_TRY_ASSIGN(auto shape, om_call_args(shapes.get(), "AddShape",
                                           {com::make_i4(*type), com::make_r8(box.x), com::make_r8(box.y),
                                            com::make_r8(box.w), com::make_r8(box.h)}));
    KG_TRY(apply_fill_and_line(shape.get(), args));
    if (given(args, "text") || given(args, "runs")) {
        KG_TRY_ASSIGN(auto range, om_path(shape.get(), "TextFrame.TextRange"));
        KG_TRY(write_text_content(range.get(), args));
    }
    // A name that is not a string is ignored rather than refused, and the shape keeps the name
    // PowerPoint gave it.
    if (const Json* name = arg_of(args, "name"); name && name->is_string())
        KG_TRY(om_put_text(shape.get(), "Name", name->get_ref<const std::string&>()));
    return shape_created_reply(t.slide.get(), shape.get());
}

// The four numbers are two end points, not a box, so no order is demanded between them: x1 = 200
// with x2 = 80 draws from right to left.
OpResult<Json> add_line_op(IDispatch* application, const Json& args) {
    KG_TRY_ASSIGN(auto t, resolve_slide_target(application, args));
    KG_TRY_ASSIGN(const double x1, read_required_points_arg(args, "x1"));
    KG_TRY_ASSIGN(const double y1, read_required_points_arg(args, "y1"));
    KG_TRY_ASSIGN(const double x2, read_required_points_arg(args, "x2"));
    KG_TRY_ASSIGN(const double y2, read_required_points_arg(args, "y2"));
    KG_TRY(begin_presentation_edit(application, t.presentation.get()));
    KG_TRY_ASSIGN(auto shapes, om_get(t.slide.get(), "Shapes"));
    KG_TRY_ASSIGN(auto line, om_call_args(shapes.get(), "AddLine",
                                          {com::make_r8(x1), com::make_r8(y1), com::make_r8(x2), com::make_r8(y2)}));
    // apply_fill_and_line is given the keys "line" and "line_weight", while callers of this
    // operation send a colour and a weight, so the values are renamed in a copy because args is
    // const. Arguments that are not an object start from an empty one, since a string key cannot
    // be set on an array or a number.
    Json copy = args.is_object() ? args : Json::object();
    // With both spellings present "colour" wins, and either one replaces a "line" value the caller
    // sent.
    if (const Json* c = arg_of(args, "colour")) copy["line"] = *c;
    else if (const Json* c2 = arg_of(args, "color")) copy["line"] = *c2;
    if (const Json* w = arg_of(args, "weight")) copy["line_weight"] = *w;
    KG_TRY(apply_fill_and_line(line.get(), copy));
    if (const Json* arrow = arg_of(args, "arrow"); arrow && arrow->is_string()) {
        const std::string& a = arrow->get_ref<const std::string&>();
        KG_TRY_ASSIGN(auto format, om_get(line.get(), "Line"));
        // "both" passes this test and the next, so each end gets its arrowhead; "none" passes
        // neither and writes nothing.
        if (a == "end" || a == "both") KG_TRY(om_put_i32(format.get(), "EndArrowheadStyle", 2));
        if (a == "start" || a == "both") KG_TRY(om_put_i32(format.get(), "BeginArrowheadStyle", 2));
        if (a != "none" && a != "end" && a != "start" && a != "both") return invalid_args("arrow is none, start, end or both");
    }
    return shape_created_reply(t.slide.get(), line.get());
}

OpResult<Json> insert_picture_op(IDispatch* application, const Json& args) {
    KG_TRY_ASSIGN(auto t, resolve_slide_target(application, args));
    const Json* path = arg_of(args, "path");
    if (!path || !path->is_string() || path->get_ref<const std::string&>().empty()) return invalid_args("path is required");
    const std::string& file = path->get_ref<const std::string&>();
    // Runs before the file system is asked, so a path refused here is never looked up on disk.
    KG_TRY(check_local_path("path", file));
    // With an error_code, is_regular_file returns false instead of throwing, so a missing file, a
    // folder and a path that can't be queried all end as not_found.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return op_error_new("not_found", "no file at " + file);
    KG_TRY_ASSIGN(auto x, read_optional_points_arg(args, "x"));
    KG_TRY_ASSIGN(auto y, read_optional_points_arg(args, "y"));
    KG_TRY_ASSIGN(auto w, read_optional_points_arg(args, "w"));
    KG_TRY_ASSIGN(auto h, read_optional_points_arg(args, "h"));
    KG_TRY(begin_presentation_edit(application, t.presentation.get()));
    KG_TRY_ASSIGN(auto shapes, om_get(t.slide.get(), "Shapes"));
    com::Variant name(com::make_bstr(file));
    // The picture is embedded, not linked (LinkToFile false, SaveWithDocument true), so the slide
    // does not need the file afterwards. A size of -1 tells PowerPoint to use the picture's own;
    // an absent, zero or negative w or h maps to it. For example, w = 300 without h passes 300 and
    // -1.
    KG_TRY_ASSIGN(auto picture,
                  om_call_args(shapes.get(), "AddPicture",
                               {*name, com::make_i4(kFalse), com::make_i4(kTrue), com::make_r8(x.value_or(0)),
                                com::make_r8(y.value_or(0)), com::make_r8(w && *w > 0 ? *w : -1),
                                com::make_r8(h && *h > 0 ? *h : -1)}));
    return shape_created_reply(t.slide.get(), picture.get());
}

// Copies all the shapes in one Duplicate call, then places each copy relative to its own source.
OpResult<Json> duplicate_shapes_op(IDispatch* application, const Json& args) {
    KG_TRY_ASSIGN(auto t, resolve_slide_target(application, args));
    KG_TRY_ASSIGN(auto ids, read_shape_ids_arg(args));
    KG_TRY_ASSIGN(auto dx, read_optional_points_arg(args, "dx"));
    KG_TRY_ASSIGN(auto dy, read_optional_points_arg(args, "dy"));
    KG_TRY_ASSIGN(auto found, find_shapes_by_id(t.slide.get(), ids));
    // Runs parallel to found.shapes: places[k] holds the left and top of found.shapes[k].
    std::vector<std::pair<double, double>> places;
    for (auto& shape : found.shapes) {
        KG_TRY_ASSIGN(const double left, om_f64(shape.get(), "Left"));
        KG_TRY_ASSIGN(const double top, om_f64(shape.get(), "Top"));
        places.emplace_back(left, top);
    }
    KG_TRY(begin_presentation_edit(application, t.presentation.get()));
    KG_TRY_ASSIGN(auto shapes, om_get(t.slide.get(), "Shapes"));
    com::Variant positions = i32_slice_to_variant_array(found.positions);
    KG_TRY_ASSIGN(auto range, om_call_args(shapes.get(), "Range", {*positions}));
    KG_TRY_ASSIGN(auto copies, om_call_args(range.get(), "Duplicate", {}));
    // The i-th copy is paired with the source that has the i-th lowest position on the slide, not
    // the i-th requested id. Positions {5, 2, 7} give order {1, 0, 2}, so copy 1 is placed from
    // places[1] and copy 2 from places[0].
    std::vector<std::size_t> order(found.shapes.size());
    std::iota(order.begin(), order.end(), std::size_t(0));
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return found.positions[a] < found.positions[b]; });
    KG_TRY_ASSIGN(const std::int32_t count, om_i32(copies.get(), "Count"));
    Json copy_ids = Json::array();
    // Item counts from 1 and order from 0. The second bound keeps the index inside order if more
    // copies come back than shapes were asked for.
    for (std::int32_t i = 1; i <= count && std::size_t(i) <= order.size(); ++i) {
        KG_TRY_ASSIGN(auto copy, om_call(copies.get(), "Item", {i}));
        const auto& [left, top] = places[order[std::size_t(i - 1)]];
        // Set from the source's place, not added to the copy's, because PowerPoint shifts
        // duplicates by itself. A source at left 100 without dx gives 110.
        KG_TRY(om_put_f64(copy.get(), "Left", left + dx.value_or(10)));
        KG_TRY(om_put_f64(copy.get(), "Top", top + dy.value_or(10)));
        KG_TRY_ASSIGN(const std::int64_t id, om_i64(copy.get(), "Id"));
        copy_ids.push_back(id);
    }
    KG_TRY_ASSIGN(const std::int64_t slide_id, om_i64(t.slide.get(), "SlideID"));
    return Json{{"slide_id", slide_id}, {"shape_ids", std::move(copy_ids)}};
}

// Chart shapes and shapes without a text frame are turned away before the edit begins, so those
// refusals add no undo entry.
OpResult<Json> set_text_op(IDispatch* application, const Json& args) {
    KG_TRY_ASSIGN(auto t, resolve_slide_target(application, args));
    const auto id = whole_number(arg_of(args, "shape_id"));
    if (!id || *id <= 0) return invalid_args("shape_id is required (from inspect_slide)");
    KG_TRY_ASSIGN(auto found, find_shapes_by_id(t.slide.get(), {*id}));
    // One id was asked for and an id that isn't found is an error, so the list has a first element
    // here.
    IDispatch* shape = found.shapes.front().get();
    if (native_chart_id_of_shape(shape))
        return op_error_new("is_chart", "this shape is a Korvagraph chart; change its text with the chart tools");
    KG_TRY_ASSIGN(const std::int32_t has, om_i32(shape, "HasTextFrame"));
    // HasTextFrame is an Office tri-state integer, hence the comparison with kTrue instead of a
    // plain truth test.
    if (has != kTrue) return op_error_new("no_text", "this shape holds no text");
    KG_TRY_ASSIGN(auto range, om_path(shape, "TextFrame.TextRange"));
    KG_TRY(begin_presentation_edit(application, t.presentation.get()));
    KG_TRY_ASSIGN(const std::size_t runs, write_text_content(range.get(), args));
    KG_TRY_ASSIGN(const std::int64_t slide_id, om_i64(t.slide.get(), "SlideID"));
    KG_TRY_ASSIGN(const std::int64_t shape_id, om_i64(shape, "Id"));
    return Json{{"slide_id", slide_id}, {"shape_id", shape_id}, {"runs", runs}};
}

}  // namespace kg::addin
