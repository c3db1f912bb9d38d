// The "format." commands: the text of the target shapes (font, size,
// colour, alignment, spacing, bullets) and their text frames (anchor,
// margins, wrapping, autofit). Argument checks come before the text
// targets are collected, except where a command reads a current state.
#include <algorithm>

#include "base/try.h"
#include "src-pptx-com-addin/src/automation/command_batch.h"
#include "src-pptx-com-addin/src/automation/edit_args.h"
#include "src-pptx-com-addin/src/automation/om_calls.h"
#include "src-pptx-com-addin/src/automation/run_operation.h"

namespace kg::addin {

namespace {

// One shape's text, reached two ways: `frame` carries margins, wrapping and anchor, `range`
// carries font and paragraph settings. Both pointers are set in every target that
// collect_text_targets() returns.
struct TextTarget {
    ComPtr<IDispatch> frame, range;
};

// Keeps the shapes that have a text frame, in the order given, and passes over pictures, lines and
// the like. HasTextFrame tells of the frame and not of its content, so an empty text box still
// counts. A failed read ends the whole command here, before the caller has written anything.
OpResult<std::vector<TextTarget>> collect_text_targets(const std::vector<ComPtr<IDispatch>>& shapes) {
    std::vector<TextTarget> targets;
    for (const auto& shape : shapes) {
        KG_TRY_ASSIGN(const std::int32_t has, om_i32(shape.get(), "HasTextFrame"));
        if (has != kTrue) continue;
        KG_TRY_ASSIGN(auto frame, om_get(shape.get(), "TextFrame"));
        KG_TRY_ASSIGN(auto range, om_get(frame.get(), "TextRange"));
        targets.push_back({std::move(frame), std::move(range)});
    }
    // Callers rely on a returned list having at least one entry: font_flag() and the bullets
    // branch call front() without a check of their own.
    if (targets.empty()) return invalid_args("none of these shapes holds text");
    return targets;
}

// Writes `member` of the object at `path` below each target's range (or frame).
template <class Put>
OpResult<void> on_each(const std::vector<TextTarget>& targets, bool frame, std::string_view path, Put put) {
    // Stops at the first failing write. Targets earlier in the list keep the value they were
    // already given.
    for (const auto& t : targets) {
        ComPtr<IDispatch> at = frame ? t.frame : t.range;
        // An empty path means the frame or range itself, which is how wrap and anchor write
        // straight to the TextFrame.
        if (!path.empty()) {
            KG_TRY_ASSIGN(at, om_path(at.get(), path));
        }
        KG_TRY(put(at.get()));
    }
    return {};
}

// Sets the flag from a boolean "on", or toggles it when "on" is absent or of another type. The
// toggle reads the first target only and gives every target the same result, so shapes that differ
// end up alike instead of each one flipping.
OpResult<void> font_flag(const std::vector<ComPtr<IDispatch>>& shapes, const Json& args, std::string_view member) {
    KG_TRY_ASSIGN(auto targets, collect_text_targets(shapes));
    KG_TRY_ASSIGN(auto font, om_get(targets.front().range.get(), "Font"));
    bool on;
    if (const Json* v = arg_of(args, "on"); v && v->is_boolean()) {
        on = v->get<bool>();
    } else {
        KG_TRY_ASSIGN(const std::int32_t now, om_i32(font.get(), member));
        // Everything but kTrue turns the flag on, including the mixed value PowerPoint reports for
        // partly bold text. With a first shape partly bold and a second fully bold, both become
        // bold; a second call then clears both.
        on = now != kTrue;
    }
    return on_each(targets, false, "Font", [&](IDispatch* f) { return om_put_i32(f, member, on ? kTrue : kFalse); });
}

OpResult<void> paragraph_alignment(const std::vector<ComPtr<IDispatch>>& shapes, std::int32_t align) {
    KG_TRY_ASSIGN(auto targets, collect_text_targets(shapes));
    return on_each(targets, false, "ParagraphFormat", [&](IDispatch* p) { return om_put_i32(p, "Alignment", align); });
}

// Shapes with text get TextFrame2.<path> = value; the others are skipped.
OpResult<void> on_text_frame2(const std::vector<ComPtr<IDispatch>>& shapes, std::string_view path, std::string_view member,
                              std::int32_t value) {
    for (const auto& shape : shapes) {
        auto has = om_i32(shape.get(), "HasTextFrame");
        // Unlike collect_text_targets(), a failed HasTextFrame read counts as no text here, and a
        // list without text shapes ends in success, not in an error.
        if (!has || *has != kTrue) continue;
        KG_TRY_ASSIGN(auto at, om_path(shape.get(), path));
        KG_TRY(om_put_i32(at.get(), member, value));
    }
    return {};
}

// Dispatches on the full command name. Each branch returns, so a name that matches none of them
// falls through to the error at the end.
OpResult<void> format(std::string_view name, const std::vector<ComPtr<IDispatch>>& shapes, const Json& args) {
    if (name == "format.bold") return font_flag(shapes, args, "Bold");
    if (name == "format.italic") return font_flag(shapes, args, "Italic");
    if (name == "format.underline") return font_flag(shapes, args, "Underline");
    if (name == "format.strikethrough") {
        const Json* v = arg_of(args, "on");
        // This command does not toggle: a missing or non-boolean "on" means on, and only an
        // explicit false removes the line. The 1 written below is a single strike, 0 is none.
        const bool on = !(v && v->is_boolean()) || v->get<bool>();
        return on_text_frame2(shapes, "TextFrame2.TextRange.Font", "Strike", on ? 1 : 0);
    }
    if (name == "format.size") {
        KG_TRY_ASSIGN(auto size, read_optional_points_arg(args, "size"));
        if (!size) return invalid_args("size is required");
        // Written as a negated range so that a NaN, which fails both comparisons, is refused too.
        if (!(*size >= 1 && *size <= 4000)) return invalid_args("size must be 1 to 4000 points");
        KG_TRY_ASSIGN(auto targets, collect_text_targets(shapes));
        return on_each(targets, false, "Font", [&](IDispatch* f) { return om_put_f64(f, "Size", *size); });
    }
    if (name == "format.font") {
        const Json* v = arg_of(args, "family");
        // The type test must come first, as get_ref throws on a value that is not a string. The
        // limit of 128 counts UTF-8 bytes, so a name in a non-Latin script reaches it with fewer
        // characters.
        if (!v || !v->is_string() || v->get_ref<const std::string&>().empty() || v->get_ref<const std::string&>().size() > 128)
            return invalid_args("family is a font name");
        KG_TRY_ASSIGN(auto targets, collect_text_targets(shapes));
        // The lambda reads the name through `v`, which points into `args`. That holds because
        // on_each() calls it before this function returns.
        return on_each(targets, false, "Font", [&](IDispatch* f) { return om_put_text(f, "Name", v->get_ref<const std::string&>()); });
    }
    if (name == "format.color") {
        const Json* v = arg_of(args, "color");
        if (!v || !v->is_string()) return invalid_args("color is required (#RRGGBB)");
        auto rgb = parse_hex_colour(v->get_ref<const std::string&>());
        if (!rgb) return invalid_args("color " + quoted_text(v->get_ref<const std::string&>()) + " is not #RRGGBB");
        KG_TRY_ASSIGN(auto targets, collect_text_targets(shapes));
        return on_each(targets, false, "Font.Color", [&](IDispatch* c) { return om_put_i32(c, "RGB", *rgb); });
    }
    if (name == "format.wrap") {
        const Json* v = arg_of(args, "on");
        if (!v || !v->is_boolean()) return invalid_args("on is required");
        KG_TRY_ASSIGN(auto targets, collect_text_targets(shapes));
        return on_each(targets, true, "", [&](IDispatch* f) { return om_put_i32(f, "WordWrap", v->get<bool>() ? kTrue : kFalse); });
    }
    if (name == "format.align") {
        // The numbers are PowerPoint's own paragraph alignment values, which is why they jump from
        // 5 to 7. The four shortcut commands below use the same numbering.
        KG_TRY_ASSIGN(const std::int32_t align,
                      read_enum_arg(args, "align", {{"left", 1}, {"center", 2}, {"right", 3}, {"justify", 4}, {"distributed", 5}, {"justifyLow", 7}}));
        return paragraph_alignment(shapes, align);
    }
    if (name == "format.alignLeft") return paragraph_alignment(shapes, 1);
    if (name == "format.alignCenter") return paragraph_alignment(shapes, 2);
    if (name == "format.alignRight") return paragraph_alignment(shapes, 3);
    if (name == "format.justify") return paragraph_alignment(shapes, 4);
    if (name == "format.anchor") {
        // These are Office's vertical anchor values; 2 is a baseline variant that is not offered,
        // so middle is 3.
        KG_TRY_ASSIGN(const std::int32_t anchor, read_enum_arg(args, "anchor", {{"top", 1}, {"middle", 3}, {"bottom", 4}}));
        KG_TRY_ASSIGN(auto targets, collect_text_targets(shapes));
        return on_each(targets, true, "", [&](IDispatch* f) { return om_put_i32(f, "VerticalAnchor", anchor); });
    }
    if (name == "format.autofit") {
        KG_TRY_ASSIGN(const std::int32_t mode, read_enum_arg(args, "mode", {{"none", 0}, {"resize", 1}, {"shrink", 2}}));
        // Goes through TextFrame2 because the older TextFrame has no shrink-to-fit value for
        // AutoSize.
        return on_text_frame2(shapes, "TextFrame2", "AutoSize", mode);
    }
    if (name == "format.margins") {
        KG_TRY_ASSIGN(auto targets, collect_text_targets(shapes));
        static constexpr std::pair<std::string_view, std::string_view> kMargins[] = {
            {"left", "MarginLeft"}, {"top", "MarginTop"}, {"right", "MarginRight"}, {"bottom", "MarginBottom"}};
        for (const auto& t : targets)
            for (const auto& [key, member] : kMargins) {
                KG_TRY_ASSIGN(auto value, read_optional_points_arg(args, key));
                // A side that was not given keeps its present margin. Values outside the range are
                // pulled in rather than refused: -5 becomes 0 and 2000 becomes 1000.
                if (value) KG_TRY(om_put_f64(t.frame.get(), member, std::clamp(*value, 0.0, 1000.0)));
            }
        return {};
    }
    if (name == "format.bullets") {
        KG_TRY_ASSIGN(auto targets, collect_text_targets(shapes));
        // Bullets toggle like font_flag(): the first target's state decides for all of them, and a
        // mixed state turns bullets on.
        KG_TRY_ASSIGN(auto bullet, om_path(targets.front().range.get(), "ParagraphFormat.Bullet"));
        bool on;
        if (const Json* v = arg_of(args, "on"); v && v->is_boolean()) {
            on = v->get<bool>();
        } else {
            KG_TRY_ASSIGN(const std::int32_t now, om_i32(bullet.get(), "Visible"));
            on = now != kTrue;
        }
        return on_each(targets, false, "ParagraphFormat.Bullet", [&](IDispatch* b) { return om_put_i32(b, "Visible", on ? kTrue : kFalse); });
    }
    if (name == "format.lineSpacing") {
        KG_TRY_ASSIGN(auto lines, read_optional_points_arg(args, "lines"));
        KG_TRY_ASSIGN(auto pt, read_optional_points_arg(args, "pt"));
        std::int32_t rule;
        double spacing;
        // "lines" takes precedence over "pt". {lines: 1.5, pt: 20} gives rule kTrue and spacing
        // 1.5. A "lines" value out of range is an error even beside a valid "pt", since the second
        // case needs "lines" to be absent.
        if (lines && *lines >= 0.5 && *lines <= 10) rule = kTrue, spacing = *lines;
        else if (!lines && pt && *pt >= 1 && *pt <= 1584) rule = kFalse, spacing = *pt;
        else return invalid_args("give lines (0.5 to 10) or pt (1 to 1584)");
        KG_TRY_ASSIGN(auto targets, collect_text_targets(shapes));
        return on_each(targets, false, "ParagraphFormat", [&](IDispatch* p) -> OpResult<void> {
            // The rule decides whether SpaceWithin is counted in lines or in points, so it is set
            // first and the number is then taken in the right unit.
            KG_TRY(om_put_i32(p, "LineRuleWithin", rule));
            return om_put_f64(p, "SpaceWithin", spacing);
        });
    }
    return invalid_args(std::string(name) + " is not a command here");
}

}  // namespace

// These commands have no result to report, so success is a JSON null and failures pass through
// unchanged.
OpResult<Json> run_format_command(std::string_view name, const std::vector<ComPtr<IDispatch>>& shapes, const Json& args) {
    KG_TRY(format(name, shapes, args));
    return Json(nullptr);
}

}  // namespace kg::addin
