// The "table." commands (one table shape by id: merges, style options, cell
// fills, row heights and column widths) and the slide-level commands
// ("transition.", "design.background", "animation."). Times in arguments
// are milliseconds; the object model takes seconds.
#include <algorithm>
#include <cmath>

#include "base/try.h"
#include "platform/com/variant.h"
#include "src-pptx-com-addin/src/automation/command_batch.h"
#include "src-pptx-com-addin/src/automation/content_helpers.h"
#include "src-pptx-com-addin/src/automation/edit_args.h"
#include "src-pptx-com-addin/src/automation/om_calls.h"
#include "src-pptx-com-addin/src/automation/run_operation.h"

namespace kg::addin {

namespace {

namespace com = platform::com;

// A resolved table with its size as read at that moment. Cell and line arguments are checked
// against these counts, so read the target again after anything that adds or removes rows or
// columns.
struct TableTarget {
    ComPtr<IDispatch> table;
    std::int32_t rows = 0, cols = 0;
};

// Finds the shape by id, makes sure it holds a table, and reads both counts up front so that the
// commands can check indexes without further calls.
OpResult<TableTarget> table_command_target(IDispatch* slide, const Json& args) {
    const auto id = whole_number(arg_of(args, "id"));
    if (!id) return invalid_args("id is the table's shape id");
    auto found = find_shapes_by_id(slide, {*id});
    // Only not_found is reworded, to name the id; any other error goes back unchanged.
    if (!found && found.error().code == "not_found")
        return op_error_new("not_found", "no shape with id " + std::to_string(*id) + " on this slide");
    if (!found) return found.error();
    IDispatch* shape = found->shapes.front().get();
    KG_TRY_ASSIGN(const std::int32_t has, om_i32(shape, "HasTable"));
    // HasTable is a tri-state integer like HasTextFrame, so it is compared with kTrue.
    if (has != kTrue) return invalid_args("shape " + std::to_string(*id) + " is not a table");
    TableTarget t;
    KG_TRY_ASSIGN(t.table, om_get(shape, "Table"));
    KG_TRY_ASSIGN(auto rows, om_get(t.table.get(), "Rows"));
    KG_TRY_ASSIGN(t.rows, om_i32(rows.get(), "Count"));
    KG_TRY_ASSIGN(auto cols, om_get(t.table.get(), "Columns"));
    KG_TRY_ASSIGN(t.cols, om_i32(cols.get(), "Count"));
    return t;
}

// [row, column] from 0 → (row + 1, column + 1).
OpResult<std::pair<std::int32_t, std::int32_t>> read_table_cell_arg(const Json* value, std::int32_t rows,
                                                                    std::int32_t cols) {
    if (!value || !value->is_array() || value->size() != 2) return invalid_args("a cell is [row, column], from 0");
    // Anything but a whole number becomes -1, so the range test below catches wrong types as well.
    // The message then shows the -1: ["a", 2] is reported as [-1, 2].
    auto part = [](const Json& e) -> std::int64_t {
        const auto n = whole_number(&e);
        return n ? *n : -1;
    };
    const std::int64_t r = part((*value)[0]), c = part((*value)[1]);
    if (r < 0 || c < 0 || r >= rows || c >= cols)
        return invalid_args("cell [" + std::to_string(r) + ", " + std::to_string(c) + "] is outside the " +
                            std::to_string(rows) + " x " + std::to_string(cols) + " table");
    // Both values are below an int32 count by now, so adding 1 and narrowing can't overflow. [0,
    // 2] becomes (1, 3).
    return std::pair{std::int32_t(r + 1), std::int32_t(c + 1)};
}

// The check for absent or null comes first, and it is what makes dereferencing the optional at the
// end valid.
OpResult<double> require_points_arg(const Json& args, std::string_view key) {
    const Json* v = arg_of(args, key);
    if (!v || v->is_null()) return invalid_args(std::string(key) + " is required");
    KG_TRY_ASSIGN(auto points, read_optional_points_arg(args, key));
    return *points;
}

// A time key in milliseconds (absent or null: not given; else a number from
// 0 to 59,000, the longest time the host takes), as seconds clamped to
// [low, 59].
OpResult<std::optional<double>> read_seconds_arg(const Json& args, std::string_view key, double low) {
    const Json* v = arg_of(args, key);
    if (!v || v->is_null()) return std::optional<double>{};
    // A value that isn't a number becomes -1 and so fails the range test.
    const double ms = v->is_number() ? v->get<double>() : -1;
    // Written as "not inside the range" so that NaN is refused too, since every comparison with it
    // is false.
    if (!(ms >= 0 && ms <= 59000)) return invalid_args(std::string(key) + " must be milliseconds from 0 to 59000");
    // With low = 0.01, 1500 ms gives 1.5 and 5 ms is raised from 0.005 to 0.01.
    return std::optional<double>{std::clamp(ms / 1000, low, 59.0)};
}

// Collects and checks the whole cell list before writing, so one bad cell stops the command before
// any fill changes. If "cells" is absent or not an array, the whole table is meant; an empty array
// means no cell at all.
OpResult<void> table_cell_fill(const TableTarget& t, const Json& args) {
    std::vector<std::pair<std::int32_t, std::int32_t>> cells;
    if (const Json* list = arg_of(args, "cells"); list && list->is_array()) {
        for (const Json& e : *list) {
            KG_TRY_ASSIGN(auto cell, read_table_cell_arg(&e, t.rows, t.cols));
            cells.push_back(cell);
        }
    } else {
        for (std::int32_t r = 1; r <= t.rows; ++r)
            for (std::int32_t c = 1; c <= t.cols; ++c) cells.emplace_back(r, c);
    }
    KG_TRY_ASSIGN(auto colour, read_optional_colour_arg(args));
    // Having no colour or setting the "none" flag removes the fill, and the flag wins over a
    // colour. The loop dereferences colour only when clear is false, which guarantees that it
    // holds a value.
    const bool clear = !colour || read_flag_arg(args, "none");
    for (auto [r, c] : cells) {
        KG_TRY_ASSIGN(auto cell, om_call(t.table.get(), "Cell", {r, c}));
        KG_TRY_ASSIGN(auto fill, om_path(cell.get(), "Shape.Fill"));
        if (clear) {
            KG_TRY(om_put_i32(fill.get(), "Visible", kFalse));
            continue;
        }
        // The fill is made visible and solid before it is coloured: a cell may have had no fill,
        // or a gradient or picture, and ForeColor alone would not turn that into one plain colour.
        KG_TRY(om_put_i32(fill.get(), "Visible", kTrue));
        KG_TRY(om_run(fill.get(), "Solid"));
        KG_TRY_ASSIGN(auto fore, om_get(fill.get(), "ForeColor"));
        KG_TRY(om_put_i32(fore.get(), "RGB", *colour));
    }
    return {};
}

// Rows (is_rows) or columns: one's size, or all of them evened out.
OpResult<void> table_line_size(const TableTarget& t, bool is_rows, const Json& args) {
    const std::int32_t n = is_rows ? t.rows : t.cols;
    // Callers count lines from 0 and Item counts from 1. A table with 3 rows accepts 0 to 2, and
    // row 0 is Item 1.
    const auto i = whole_number(arg_of(args, is_rows ? "row" : "col"));
    if (!i || *i < 0 || *i >= n)
        return invalid_args(std::string(is_rows ? "row" : "col") + " is 0 to " + std::to_string(n - 1));
    KG_TRY_ASSIGN(auto lines, om_get(t.table.get(), is_rows ? "Rows" : "Columns"));
    KG_TRY_ASSIGN(auto line, om_call(lines.get(), "Item", {std::int32_t(*i + 1)}));
    KG_TRY_ASSIGN(const double size, require_points_arg(args, is_rows ? "height" : "width"));
    // An extreme size is pulled to the nearest bound, not refused: 0.5 becomes 1 and 2000 becomes
    // 1584.
    return om_put_f64(line.get(), is_rows ? "Height" : "Width", std::clamp(size, 1.0, 1584.0));
}

// Works in two passes, because the average needs every size before the first one is overwritten.
// Heights of 20, 30 and 70 add up to 120, so each row is set to 40 and the requested total stays
// the same.
OpResult<void> table_distribute(const TableTarget& t, bool is_rows) {
    const std::int32_t n = is_rows ? t.rows : t.cols;
    const char* member = is_rows ? "Height" : "Width";
    KG_TRY_ASSIGN(auto lines, om_get(t.table.get(), is_rows ? "Rows" : "Columns"));
    double total = 0;
    for (std::int32_t i = 1; i <= n; ++i) {
        KG_TRY_ASSIGN(auto line, om_call(lines.get(), "Item", {i}));
        KG_TRY_ASSIGN(const double size, om_f64(line.get(), member));
        total += size;
    }
    if (n < 1) return {};
    for (std::int32_t i = 1; i <= n; ++i) {
        KG_TRY_ASSIGN(auto line, om_call(lines.get(), "Item", {i}));
        KG_TRY(om_put_f64(line.get(), member, total / n));
    }
    return {};
}

// The table is resolved before the name is looked at, so every table command needs a valid "id".
OpResult<void> run_table(std::string_view name, IDispatch* slide, const Json& args) {
    KG_TRY_ASSIGN(const TableTarget t, table_command_target(slide, args));
    if (name == "table.merge") {
        // The two cells are opposite corners of the area to merge, and both are checked against
        // the table before either is fetched.
        KG_TRY_ASSIGN(auto from, read_table_cell_arg(arg_of(args, "from"), t.rows, t.cols));
        KG_TRY_ASSIGN(auto to, read_table_cell_arg(arg_of(args, "to"), t.rows, t.cols));
        KG_TRY_ASSIGN(auto first, om_call(t.table.get(), "Cell", {from.first, from.second}));
        KG_TRY_ASSIGN(auto second, om_call(t.table.get(), "Cell", {to.first, to.second}));
        // Stays in a local so that the argument remains valid for the whole Merge call.
        com::Variant other(com::make_dispatch(second.get()));
        return om_run(first.get(), "Merge", {*other});
    }
    if (name == "table.options") {
        static constexpr std::pair<std::string_view, std::string_view> kOptions[] = {
            {"headerRow", "FirstRow"}, {"totalRow", "LastRow"},  {"bandedRows", "HorizBanding"},
            {"firstColumn", "FirstCol"}, {"lastColumn", "LastCol"}, {"bandedColumns", "VertBanding"}};
        // Only options sent as booleans are written; an absent one, or one of another type, leaves
        // the table's setting as it is.
        for (auto [key, member] : kOptions)
            if (const Json* v = arg_of(args, key); v && v->is_boolean())
                KG_TRY(om_put_i32(t.table.get(), member, v->get<bool>() ? kTrue : kFalse));
        return {};
    }
    if (name == "table.cellFill") return table_cell_fill(t, args);
    if (name == "table.rowHeight") return table_line_size(t, true, args);
    if (name == "table.columnWidth") return table_line_size(t, false, args);
    if (name == "table.distributeRows") return table_distribute(t, true);
    // Names that match no test above end here and even out the columns, so a new table command
    // needs its own test before this line.
    return table_distribute(t, false);
}

// Each key is optional and touches only its own properties, so sending just "onClick" leaves the
// duration and the automatic advance alone.
OpResult<void> transition_timing(IDispatch* slide, const Json& args) {
    KG_TRY_ASSIGN(auto transition, om_get(slide, "SlideShowTransition"));
    KG_TRY_ASSIGN(auto duration, read_seconds_arg(args, "duration", 0.01));
    if (duration) KG_TRY(om_put_f64(transition.get(), "Duration", *duration));
    if (const Json* click = arg_of(args, "onClick"); click && click->is_boolean())
        KG_TRY(om_put_i32(transition.get(), "AdvanceOnClick", click->get<bool>() ? kTrue : kFalse));
    // This key has three states, so null must be told apart from absent: absent changes nothing,
    // null turns automatic advance off, and a number turns it on. The contains test also has to
    // come first because indexing a const object requires the key to exist.
    if (const Json* after = args.is_object() && args.contains("after") ? &args["after"] : nullptr) {
        if (after->is_null()) return om_put_i32(transition.get(), "AdvanceOnTime", kFalse);
        // The upper bound is 24 hours in milliseconds, far above the 59 seconds allowed for
        // durations, which is why read_seconds_arg is not used here.
        const bool ok = after->is_number() && after->get<double>() >= 0 && after->get<double>() <= 86400000;
        if (!ok) return invalid_args("after is milliseconds or null");
        KG_TRY(om_put_i32(transition.get(), "AdvanceOnTime", kTrue));
        // AdvanceTime is in seconds, so 2500 becomes 2.5.
        KG_TRY(om_put_f64(transition.get(), "AdvanceTime", after->get<double>() / 1000));
    }
    return {};
}

// The colour is parsed before any slide is touched, so a malformed value leaves every background
// as it was.
OpResult<void> design_background(IDispatch* slide, const Json& args) {
    const Json* c = arg_of(args, "color");
    if (!c || !c->is_string()) return invalid_args("color is required (#RRGGBB)");
    const auto rgb = parse_hex_colour(c->get_ref<const std::string&>());
    if (!rgb) return invalid_args("color " + quoted_text(c->get_ref<const std::string&>()) + " is not #RRGGBB");
    std::vector<ComPtr<IDispatch>> slides;
    if (read_flag_arg(args, "all")) {
        // Reaches the whole deck from the slide itself, through its parent presentation.
        KG_TRY_ASSIGN(auto all, om_path(slide, "Parent.Slides"));
        KG_TRY_ASSIGN(slides, om_items(all.get()));
    } else {
        // A list of one lets both cases share the loop below.
        slides.push_back(ComPtr<IDispatch>::share(slide));
    }
    for (const auto& s : slides) {
        // Has to be turned off first: a slide that follows its master shows the master's
        // background instead of its own fill.
        KG_TRY(om_put_i32(s.get(), "FollowMasterBackground", kFalse));
        KG_TRY_ASSIGN(auto fill, om_path(s.get(), "Background.Fill"));
        KG_TRY(om_run(fill.get(), "Solid"));
        KG_TRY_ASSIGN(auto fore, om_get(fill.get(), "ForeColor"));
        KG_TRY(om_put_i32(fore.get(), "RGB", *rgb));
        KG_TRY_ASSIGN(auto transparency, read_optional_points_arg(args, "transparency"));
        // Goes from 0 (opaque) to 1 (fully clear). Values outside are clamped, so 1.5 becomes 1,
        // and an absent key writes nothing.
        if (transparency) KG_TRY(om_put_f64(fill.get(), "Transparency", std::clamp(*transparency, 0.0, 1.0)));
    }
    return {};
}

// Appends one effect per shape to the slide's main sequence, in the order in which
// resolve_command_shapes returns the shapes. All of them get the same effect, start, duration and
// delay, so with "onClick" three shapes take three clicks.
OpResult<void> animation_add(IDispatch* application, IDispatch* slide, const Json& args) {
    KG_TRY_ASSIGN(const std::int32_t effect,
                  read_enum_arg(args, "effect", {{"appear", 1}, {"fly", 2}, {"fade", 10}, {"wipe", 22}, {"zoom", 53}}));
    // A start that is absent or not a string means onClick; an unknown string is refused before
    // the sequence is fetched.
    std::int32_t start = 1;
    if (const Json* s = arg_of(args, "start"); s && s->is_string()) {
        const std::string& text = s->get_ref<const std::string&>();
        if (text == "onClick") start = 1;
        else if (text == "withPrevious") start = 2;
        else if (text == "afterPrevious") start = 3;
        else return invalid_args("start " + quoted_text(text) + " is onClick, withPrevious or afterPrevious");
    }
    KG_TRY_ASSIGN(auto sequence, om_path(slide, "TimeLine.MainSequence"));
    KG_TRY_ASSIGN(auto shapes, resolve_command_shapes(application, slide, args));
    for (const auto& shape : shapes) {
        com::Variant target(com::make_dispatch(shape.get()));
        // The arguments are shape, effect, level and trigger. No index is passed, so PowerPoint
        // puts the effect at the end of the sequence.
        KG_TRY_ASSIGN(auto added, om_call_args(sequence.get(), "AddEffect",
                                               {*target, com::make_i4(effect), com::make_i4(0), com::make_i4(start)}));
        KG_TRY_ASSIGN(auto timing, om_get(added.get(), "Timing"));
        KG_TRY_ASSIGN(auto duration, read_seconds_arg(args, "duration", 0.01));
        if (duration) KG_TRY(om_put_f64(timing.get(), "Duration", *duration));
        // A delay may be 0, while a duration has a floor: 0 ms for both gives a delay of 0 and a
        // duration of 0.01 seconds.
        KG_TRY_ASSIGN(auto delay, read_seconds_arg(args, "delay", 0));
        if (delay) KG_TRY(om_put_f64(timing.get(), "TriggerDelayTime", *delay));
    }
    return {};
}

// Empties the main sequence only; effects in the slide's interactive sequences, started by
// clicking a particular shape, stay.
OpResult<void> animation_clear(IDispatch* slide) {
    KG_TRY_ASSIGN(auto sequence, om_path(slide, "TimeLine.MainSequence"));
    KG_TRY_ASSIGN(const std::int32_t n, om_i32(sequence.get(), "Count"));
    // Runs from the last effect to the first because each deletion renumbers those after it. Going
    // forward, deleting item 1 of 3 would turn the old item 2 into item 1, and the next step would
    // skip it.
    for (std::int32_t i = n; i >= 1; --i) {
        KG_TRY_ASSIGN(auto effect, om_call(sequence.get(), "Item", {i}));
        KG_TRY(om_run(effect.get(), "Delete"));
    }
    return {};
}

OpResult<void> run_slide_show(std::string_view name, IDispatch* application, IDispatch* slide, const Json& args) {
    if (name == "transition.set") {
        // The accepted names map straight to the numbers written to EntryEffect, so a new kind
        // needs only another pair here.
        KG_TRY_ASSIGN(const std::int32_t kind, read_enum_arg(args, "kind", {{"none", 0}, {"cut", 257}, {"fade", 3849}}));
        KG_TRY_ASSIGN(auto transition, om_get(slide, "SlideShowTransition"));
        KG_TRY(om_put_i32(transition.get(), "EntryEffect", kind));
        KG_TRY_ASSIGN(auto duration, read_seconds_arg(args, "duration", 0.01));
        if (duration) KG_TRY(om_put_f64(transition.get(), "Duration", *duration));
        return {};
    }
    if (name == "transition.timing") return transition_timing(slide, args);
    if (name == "design.background") return design_background(slide, args);
    if (name == "animation.add") return animation_add(application, slide, args);
    // As in run_table, the last case has no test: a name not matched above clears the animations,
    // so new commands must be tested before this line.
    return animation_clear(slide);
}

}  // namespace

// Wraps run_table for callers that expect JSON: success has nothing to report and gives null,
// while a failure is passed on as the error. It does not call begin_presentation_edit itself.
OpResult<Json> run_table_command(std::string_view name, IDispatch* slide, const Json& args) {
    KG_TRY(run_table(name, slide, args));
    return Json(nullptr);
}

// Same contract as run_table_command: null on success, else the error. The application pointer is
// needed only by animation.add, to resolve its shapes.
OpResult<Json> run_slide_show_command(std::string_view name, IDispatch* application, IDispatch* slide,
                                      const Json& args) {
    KG_TRY(run_slide_show(name, application, slide, args));
    return Json(nullptr);
}

}  // namespace kg::addin
