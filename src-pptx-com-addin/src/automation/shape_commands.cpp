// The "shape." commands (each target shape in turn) and the "arrange."
// commands (the target shapes as one shape range in slide order).
#include <algorithm>
#include <cmath>
#include <set>

#include "base/numbers.h"
#include "base/try.h"
#include "platform/com/variant.h"
#include "src-pptx-com-addin/src/automation/command_batch.h"
#include "src-pptx-com-addin/src/automation/content_helpers.h"
#include "src-pptx-com-addin/src/automation/edit_args.h"
#include "src-pptx-com-addin/src/automation/om_calls.h"
#include "src-pptx-com-addin/src/automation/run_operation.h"
#include "src-pptx-com-addin/com/om_args.h"
#include "src-pptx-com-addin/src/native/list_steps.h"

namespace kg::addin {

namespace {

namespace com = platform::com;

// "none" wins over a colour, yet transparency is still applied after it. Without "none" or a
// colour the fill's visibility and kind stay as they are, so transparency can be changed alone.
OpResult<void> shape_fill(IDispatch* shape, const Json& args) {
    KG_TRY_ASSIGN(auto fill, om_get(shape, "Fill"));
    if (read_flag_arg(args, "none")) {
        KG_TRY(om_put_i32(fill.get(), "Visible", kFalse));
    } else {
        KG_TRY_ASSIGN(auto rgb, read_optional_colour_arg(args));
        if (rgb) {
            KG_TRY(om_put_i32(fill.get(), "Visible", kTrue));
            // Solid comes before the colour because on a gradient or pattern fill ForeColor is
            // only one part of what is drawn; after Solid it is the whole fill.
            KG_TRY(om_run(fill.get(), "Solid"));
            KG_TRY_ASSIGN(auto fore, om_get(fill.get(), "ForeColor"));
            KG_TRY(om_put_i32(fore.get(), "RGB", *rgb));
        }
    }
    KG_TRY_ASSIGN(auto transparency, read_optional_points_arg(args, "transparency"));
    // A fraction, not a percentage: 0.25 is a quarter transparent, while 50 is clamped to 1 and
    // makes the fill fully transparent.
    if (transparency) KG_TRY(om_put_f64(fill.get(), "Transparency", std::clamp(*transparency, 0.0, 1.0)));
    return {};
}

OpResult<void> shape_line(IDispatch* shape, const Json& args) {
    KG_TRY_ASSIGN(auto line, om_get(shape, "Line"));
    // Unlike in shape_fill, "none" ends the command, so width and dash given with it are ignored.
    if (read_flag_arg(args, "none")) return om_put_i32(line.get(), "Visible", kFalse);
    KG_TRY_ASSIGN(auto rgb, read_optional_colour_arg(args));
    if (rgb) {
        KG_TRY(om_put_i32(line.get(), "Visible", kTrue));
        KG_TRY_ASSIGN(auto fore, om_get(line.get(), "ForeColor"));
        KG_TRY(om_put_i32(fore.get(), "RGB", *rgb));
    }
    KG_TRY_ASSIGN(auto width, read_optional_points_arg(args, "width"));
    if (width) {
        // A width alone also shows a hidden line, as a colour does; a dash alone leaves the
        // visibility as it was. The weight is held to 0 to 1584 points, PowerPoint's upper limit,
        // so -2 becomes 0.
        KG_TRY(om_put_i32(line.get(), "Visible", kTrue));
        KG_TRY(om_put_f64(line.get(), "Weight", std::clamp(*width, 0.0, 1584.0)));
    }
    // The numbers are Office's MsoLineDashStyle values, where "dot" is the round dot (3) and
    // "sysDot" and "sysDash" are 11 and 10. Colour and width are already written by now and stay
    // if this step fails.
    if (arg_of(args, "dash")) {
        KG_TRY_ASSIGN(const std::int32_t dash,
                      read_enum_arg(args, "dash",
                                    {{"solid", 1}, {"dot", 3}, {"dash", 4}, {"lgDash", 7}, {"dashDot", 5}, {"sysDot", 11}, {"sysDash", 10}}));
        KG_TRY(om_put_i32(line.get(), "DashStyle", dash));
    }
    return {};
}

// Relative steps go first and absolute ones after, so on the same axis the absolute value wins:
// Left 50 with dx 10 and x 100 goes to 60, then to 100. The axes are independent, so dx can be
// combined with y.
OpResult<void> shape_move(IDispatch* shape, const Json& args) {
    KG_TRY_ASSIGN(auto dx, read_optional_points_arg(args, "dx"));
    KG_TRY_ASSIGN(auto dy, read_optional_points_arg(args, "dy"));
    if (dx || dy) {
        KG_TRY_ASSIGN(const double left, om_f64(shape, "Left"));
        // With only one of dx and dy given, the other axis is written back with its own value plus
        // 0.
        KG_TRY(om_put_f64(shape, "Left", left + dx.value_or(0)));
        KG_TRY_ASSIGN(const double top, om_f64(shape, "Top"));
        KG_TRY(om_put_f64(shape, "Top", top + dy.value_or(0)));
    }
    KG_TRY_ASSIGN(auto x, read_optional_points_arg(args, "x"));
    if (x) KG_TRY(om_put_f64(shape, "Left", *x));
    KG_TRY_ASSIGN(auto y, read_optional_points_arg(args, "y"));
    if (y) KG_TRY(om_put_f64(shape, "Top", *y));
    return {};
}

OpResult<void> shape_resize(IDispatch* shape, const Json& args) {
    // The lock has to be set before the sizes, because PowerPoint scales the other side while it
    // is on. A 200 x 100 shape given w 100 becomes 100 x 50 when locked, and 100 x 100 with
    // lockAspect false. A value that is not a Boolean leaves the lock alone.
    if (const Json* lock = arg_of(args, "lockAspect"); lock && lock->is_boolean())
        KG_TRY(om_put_i32(shape, "LockAspectRatio", lock->get<bool>() ? kTrue : kFalse));
    KG_TRY_ASSIGN(auto w, read_optional_points_arg(args, "w"));
    if (w) {
        // Zero and negative sizes are refused, not clamped as the line width is.
        if (*w <= 0) return invalid_args("w must be greater than 0");
        KG_TRY(om_put_f64(shape, "Width", *w));
    }
    KG_TRY_ASSIGN(auto h, read_optional_points_arg(args, "h"));
    if (h) {
        if (*h <= 0) return invalid_args("h must be greater than 0");
        KG_TRY(om_put_f64(shape, "Height", *h));
    }
    return {};
}

OpResult<void> shape_set_bounds(IDispatch* shape, const Json& args) {
    // The whole box is read before the first write, so a bad argument leaves the shape where it
    // was.
    KG_TRY_ASSIGN(const Box box, read_box_arg(args));
    KG_TRY(om_put_f64(shape, "Left", box.x));
    KG_TRY(om_put_f64(shape, "Top", box.y));
    KG_TRY(om_put_f64(shape, "Width", box.w));
    return om_put_f64(shape, "Height", box.h);
}

// deg wins when both are given, and the current rotation is read only for by.
OpResult<void> shape_rotate(IDispatch* shape, const Json& args) {
    KG_TRY_ASSIGN(auto deg, read_optional_points_arg(args, "deg"));
    KG_TRY_ASSIGN(auto by, read_optional_points_arg(args, "by"));
    double angle;
    if (deg) {
        angle = *deg;
    } else if (by) {
        KG_TRY_ASSIGN(const double now, om_f64(shape, "Rotation"));
        angle = now + *by;
    } else {
        return invalid_args("give deg (absolute) or by (relative)");
    }
    // Brings the angle into one turn. fmod keeps the sign of its input, hence the second step: 350
    // turned by 30 is 380 and becomes 20, while deg -90 stays -90 and then becomes 270.
    angle = std::fmod(angle, 360.0);
    if (angle < 0) angle += 360.0;
    return om_put_f64(shape, "Rotation", angle);
}

OpResult<void> shape_change(IDispatch* shape, const Json& args) {
    const Json* preset = arg_of(args, "preset");
    if (!preset || !preset->is_string()) return invalid_args("preset is required");
    KG_TRY_ASSIGN(const std::int32_t type, om_i32(shape, "Type"));
    // Type 1 is msoAutoShape. Pictures, groups, text boxes and placeholders report other types and
    // are refused before the preset is looked up.
    if (type != 1) return invalid_args("shape.change takes autoshapes only");
    auto auto_type = autoshape_type_of_preset(preset->get_ref<const std::string&>());
    if (!auto_type) return invalid_args("unknown preset " + quoted_text(preset->get_ref<const std::string&>()) + " (add_shape lists the presets)");
    return om_put_i32(shape, "AutoShapeType", *auto_type);
}

// Runs one command on one shape. Each branch reads its own arguments again for every shape, so
// relative commands such as shape.move with dx start from that shape's own position.
OpResult<void> one_shape(std::string_view name, IDispatch* shape, const Json& args) {
    if (name == "shape.fill") return shape_fill(shape, args);
    if (name == "shape.line") return shape_line(shape, args);
    if (name == "shape.move") return shape_move(shape, args);
    if (name == "shape.resize") return shape_resize(shape, args);
    if (name == "shape.setBounds") return shape_set_bounds(shape, args);
    if (name == "shape.rotate") return shape_rotate(shape, args);
    if (name == "shape.flip") {
        KG_TRY_ASSIGN(const std::int32_t axis, read_enum_arg(args, "axis", {{"horizontal", 0}, {"vertical", 1}}));
        return om_run(shape, "Flip", {com::make_i4(axis)});
    }
    if (name == "shape.rename") {
        const Json* v = arg_of(args, "name");
        if (!v || !v->is_string() || v->get_ref<const std::string&>().empty() || v->get_ref<const std::string&>().size() > 255)
            return invalid_args("name is 1 to 255 characters");
        return om_put_text(shape, "Name", v->get_ref<const std::string&>());
    }
    if (name == "shape.visible") {
        const Json* v = arg_of(args, "visible");
        // Only a JSON false hides the shape; a missing key, null or the text "false" shows it.
        return om_put_i32(shape, "Visible", v && v->is_boolean() && !v->get<bool>() ? kFalse : kTrue);
    }
    if (name == "shape.altText") {
        const Json* v = arg_of(args, "text");
        // Empty text is accepted, unlike an empty name, and so clears the alternative text.
        if (!v || !v->is_string() || v->get_ref<const std::string&>().size() > 10000) return invalid_args("text is required");
        return om_put_text(shape, "AlternativeText", v->get_ref<const std::string&>());
    }
    if (name == "shape.change") return shape_change(shape, args);
    return invalid_args(std::string(name) + " is not a command here");
}

// Gives the RelativeTo argument of Align and Distribute as an Office tri-state, -1 for the slide
// and 0 for the shapes among themselves. The text "slide" chooses the slide and other texts the
// shapes. Without a text the count decides: a single shape has only the slide to line up with, two
// or more use each other.
std::int32_t relative_to_slide(const Json& args, std::size_t shapes) {
    const Json* to = arg_of(args, "to");
    if (to && to->is_string()) return to->get_ref<const std::string&>() == "slide" ? -1 : 0;
    return shapes == 1 ? -1 : 0;
}

}  // namespace

OpResult<Json> run_shape_command(std::string_view name, const std::vector<ComPtr<IDispatch>>& shapes, const Json& args) {
    // Stops at the first shape that fails; the shapes before it keep their change. An empty list
    // succeeds without doing anything.
    for (const auto& shape : shapes) KG_TRY(one_shape(name, shape.get(), args));
    return Json(nullptr);
}

// PowerPoint builds a shape range from positions in the slide's Shapes collection, not from shape
// objects. The ids of the targets are therefore collected, looked up in the slide's own id list
// and turned into positions; the command then runs once on the whole range.
OpResult<Json> run_arrange_command(std::string_view name, IDispatch* slide, const std::vector<ComPtr<IDispatch>>& shapes,
                                   const Json& args) {
    KG_TRY_ASSIGN(auto all, om_get(slide, "Shapes"));
    // A set, so a shape listed twice counts once in the range. Targets with ids 7, 3, 7 on a slide
    // holding 3, 5, 7 give positions 1 and 3, in slide order whatever the order of the list.
    std::set<std::int64_t> wanted;
    for (const auto& shape : shapes) {
        KG_TRY_ASSIGN(const std::int64_t id, om_i64(shape.get(), "Id"));
        wanted.insert(id);
    }
    KG_TRY_ASSIGN(const std::int32_t n, om_i32(all.get(), "Count"));
    KG_TRY_ASSIGN(const std::vector<double> ids, walk_shape_ids(all.get(), 1, n));
    std::vector<std::int32_t> positions;
    // The collection counts from 1, hence i + 1; this holds because the walk above also starts at
    // 1. The ids arrive as doubles and are turned back into integers to be compared.
    for (std::size_t i = 0; i < ids.size(); ++i)
        if (wanted.contains(saturating_cast<std::int64_t>(ids[i]))) positions.push_back(std::int32_t(i + 1));
    com::Variant index_array = i32_slice_to_variant_array(positions);
    KG_TRY_ASSIGN(auto range, om_call_args(all.get(), "Range", {*index_array}));
    if (name == "arrange.align") {
        // These are the MsoAlignCmd values: "center" lines up along the horizontal axis and
        // "middle" along the vertical one.
        KG_TRY_ASSIGN(const std::int32_t edge, read_enum_arg(args, "edge", {{"left", 0}, {"center", 1}, {"right", 2}, {"top", 3}, {"middle", 4}, {"bottom", 5}}));
        KG_TRY(om_run(range.get(), "Align", {com::make_i4(edge), com::make_i4(relative_to_slide(args, shapes.size()))}));
        return Json(nullptr);
    }
    if (name == "arrange.distribute") {
        KG_TRY_ASSIGN(const std::int32_t dir, read_enum_arg(args, "dir", {{"horizontal", 0}, {"vertical", 1}}));
        KG_TRY(om_run(range.get(), "Distribute", {com::make_i4(dir), com::make_i4(relative_to_slide(args, shapes.size()))}));
        return Json(nullptr);
    }
    if (name == "arrange.group") {
        if (shapes.size() < 2) return invalid_args("arrange.group needs two or more shapes");
        KG_TRY_ASSIGN(auto group, om_call_args(range.get(), "Group", {}));
        KG_TRY_ASSIGN(const std::int64_t id, om_i64(group.get(), "Id"));
        // The group is a new shape with an id of its own, which the caller needs in order to
        // address it in later commands.
        return Json{{"group_id", id}};
    }
    if (name == "arrange.ungroup") {
        // Ungrouping removes the group shape, so its id is no longer valid; the ids of the freed
        // members are returned in its place.
        KG_TRY_ASSIGN(auto members, om_call_args(range.get(), "Ungroup", {}));
        KG_TRY_ASSIGN(auto items, om_items(members.get()));
        Json ids = Json::array();
        for (auto& item : items) {
            KG_TRY_ASSIGN(const std::int64_t id, om_i64(item.get(), "Id"));
            ids.push_back(id);
        }
        return Json{{"shape_ids", std::move(ids)}};
    }
    // The MsoZOrderCmd values: 0 and 1 go all the way to the front or back, 2 and 3 move by one
    // step.
    static constexpr std::pair<std::string_view, std::int32_t> kZOrder[] = {
        {"arrange.bringToFront", 0}, {"arrange.sendToBack", 1}, {"arrange.bringForward", 2}, {"arrange.sendBackward", 3}};
    for (const auto& [command, number] : kZOrder)
        if (name == command) {
            KG_TRY(om_run(range.get(), "ZOrder", {com::make_i4(number)}));
            return Json(nullptr);
        }
    // Here the axis is part of the command name, with the same 0 and 1 that shape.flip reads from
    // its "axis" argument.
    if (name == "arrange.flipHorizontal" || name == "arrange.flipVertical") {
        KG_TRY(om_run(range.get(), "Flip", {com::make_i4(name == "arrange.flipHorizontal" ? 0 : 1)}));
        return Json(nullptr);
    }
    return invalid_args(std::string(name) + " is not a command here");
}

}  // namespace kg::addin
