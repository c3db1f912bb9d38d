/*
 * Runs a list of named commands against one slide as a single edit. All names are checked before
 * the edit begins; then the commands run in order, each sent by the part of its name before the
 * dot to the handler of its family. Shapes are resolved anew for each shape, format or arrange
 * command, so a command meets the slide as the earlier ones left it. The first failure stops the
 * batch, and the edits already made stay until the user undoes them.
 */
#include "src-pptx-com-addin/src/native/list_steps.h"
#include "src-pptx-com-addin/src/automation/command_batch.h"

#include <array>

#include "base/try.h"
#include "src-pptx-com-addin/src/automation/content_helpers.h"
#include "src-pptx-com-addin/src/automation/deck_reading.h"
#include "src-pptx-com-addin/src/automation/edit_args.h"
#include "src-pptx-com-addin/src/automation/om_calls.h"
#include "src-pptx-com-addin/src/automation/run_operation.h"
#include "src-pptx-com-addin/com/dispatch_call.h"

namespace kg::addin {

namespace {

// The array size must match the list. A spare slot would hold an empty name, and is_command_name
// would then accept the empty text that run_command_batch stores for a missing command. A new name
// also needs support in the handler that its prefix leads to.
constexpr std::array<std::string_view, 51> kCommandNames = {
    "format.bold", "format.italic", "format.underline", "format.strikethrough", "format.size", "format.font",
    "format.color", "format.align", "format.alignLeft", "format.alignCenter", "format.alignRight", "format.justify",
    "format.anchor", "format.autofit", "format.margins", "format.wrap", "format.bullets", "format.lineSpacing",
    "shape.fill", "shape.line", "shape.move", "shape.resize", "shape.setBounds", "shape.rotate", "shape.flip",
    "shape.rename", "shape.visible", "shape.altText", "shape.change",
    "arrange.align", "arrange.distribute", "arrange.group", "arrange.ungroup", "arrange.bringToFront",
    "arrange.sendToBack", "arrange.bringForward", "arrange.sendBackward", "arrange.flipHorizontal",
    "arrange.flipVertical",
    "table.cellFill", "table.merge", "table.rowHeight", "table.columnWidth", "table.distributeColumns",
    "table.distributeRows", "table.options",
    "transition.set", "transition.timing", "design.background", "animation.add", "animation.clear"};

// "shape.fill" has the family "shape". Any family not named here falls through to the slide show
// handler, so this relies on the names having been checked beforehand.
OpResult<Json> run_one_command(IDispatch* application, IDispatch* slide, std::string_view name, const Json& args) {
    const std::string_view family = name.substr(0, name.find('.'));
    if (family == "shape" || family == "format" || family == "arrange") {
        KG_TRY_ASSIGN(auto shapes, resolve_command_shapes(application, slide, args));
        if (family == "shape") return run_shape_command(name, shapes, args);
        if (family == "format") return run_format_command(name, shapes, args);
        return run_arrange_command(name, slide, shapes, args);
    }
    if (family == "table") return run_table_command(name, slide, args);
    return run_slide_show_command(name, application, slide, args);
}

}  // namespace

// Compares the whole name, case included: "Format.bold" is not known.
bool is_command_name(std::string_view name) {
    for (std::string_view known : kCommandNames)
        if (known == name) return true;
    return false;
}

// An ids list takes precedence over the selection, and an empty one is an error, not a request for
// the selection. An ids value that is not a list is passed over, and the selection is used.
OpResult<std::vector<ComPtr<IDispatch>>> resolve_command_shapes(IDispatch* application, IDispatch* slide,
                                                                const Json& args) {
    if (const Json* ids = arg_of(args, "ids"); ids && ids->is_array()) {
        KG_TRY_ASSIGN(auto list, read_shape_id_items(*ids, "every id is a shape id from inspect_slide"));
        if (list.empty()) return invalid_args("ids is empty");
        KG_TRY_ASSIGN(auto found, find_shapes_by_id(slide, list));
        return std::move(found.shapes);
    }
    // A selection without shapes is no error at this point; it leaves kept empty, which is
    // reported at the end.
    auto range = dispatch_get_path(application, "ActiveWindow.Selection.ShapeRange");
    KG_TRY_ASSIGN(const std::int64_t slide_id, om_i64(slide, "SlideID"));
    std::vector<ComPtr<IDispatch>> kept;
    if (range) {
        const std::int32_t n = om_i32(range->get(), "Count").value_or(0);
        for (std::int32_t i = 1; i <= n; ++i) {
            KG_TRY_ASSIGN(auto shape, om_call(range->get(), "Item", {i}));
            auto parent = dispatch_get_object(shape.get(), "Parent");
            if (!parent) continue;
            auto id = om_i64(parent->get(), "SlideID");
            // The selection belongs to the active window, which may show another slide or
            // presentation. Shapes whose parent is not the slide being edited are dropped.
            if (id && *id == slide_id) kept.push_back(std::move(shape));
        }
    }
    if (kept.empty()) return invalid_args("give ids (shape ids from inspect_slide); nothing on this slide is selected");
    return kept;
}

OpResult<Json> run_command_batch(IDispatch* application, const Json& args) {
    KG_TRY_ASSIGN(auto presentation, resolve_presentation(application, args));
    KG_TRY_ASSIGN(auto slide, resolve_slide(presentation.get(), args));
    const Json* commands = arg_of(args, "commands");
    if (!commands || !commands->is_array() || commands->empty() || commands->size() > kMaxCommands)
        return invalid_args("commands is a list of 1 to 100 {command, args}");
    std::vector<std::string> names;
    for (std::size_t i = 0; i < commands->size(); ++i) {
        const Json* name = arg_of((*commands)[i], "command");
        // A missing or non-text name is stored as empty, which keeps names in step with commands
        // and fails the check just below.
        names.push_back(name && name->is_string() ? name->get<std::string>() : std::string());
        if (!is_command_name(names.back()))
            return invalid_args("commands[" + std::to_string(i) + "]: " + quoted_text(names.back()) +
                                " is not a command here (list_commands)");
    }
    // Called once for the whole batch and only after the name checks, so an unknown name at the
    // end of the list stops the batch before its first edit. The single undo step promised in the
    // failure message depends on this.
    KG_TRY(begin_presentation_edit(application, presentation.get()));
    Json results = Json::array();
    const std::size_t n = names.size();
    for (std::size_t i = 0; i < n; ++i) {
        const Json* given = arg_of((*commands)[i], "args");
        // Missing or non-object args become an empty object, so a shape command without args works
        // on the selection.
        const Json command_args = given && given->is_object() ? *given : Json::object();
        auto result = run_one_command(application, slide.get(), names[i], command_args);
        // The index equals the number of commands already done: a failure at index 2 of 5 reads "2
        // of 5 ran before it". The command's own error code is kept.
        if (!result) {
            const std::string at = std::to_string(i);
            return op_error_new(result.error().code, "commands[" + at + "] " + names[i] + ": " + result.error().message +
                                                         " (" + at + " of " + std::to_string(n) +
                                                         " ran before it; one Ctrl+Z undoes them)");
        }
        results.push_back(Json{{"command", names[i]}, {"result", std::move(*result)}});
    }
    KG_TRY_ASSIGN(const std::int64_t slide_id, om_i64(slide.get(), "SlideID"));
    // Reached only when no command failed, so ran is the full count.
    return Json{{"slide_id", slide_id}, {"ran", n}, {"results", std::move(results)}};
}

}  // namespace kg::addin
