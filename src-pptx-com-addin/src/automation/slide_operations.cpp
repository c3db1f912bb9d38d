/*
 * Carries out operations on whole slides, and the deletion of shapes, by calling the PowerPoint
 * object model with JSON arguments. Each one resolves its presentation or slide, reads what it
 * needs from the live objects, and, if it changes the presentation, calls begin_presentation_edit
 * before the first change. Replies are either slide_ref_json of the slide concerned or a small
 * object with ids and counts. Slide and placeholder indexes count from 1, as in the object model,
 * while SlideID is the number that stays with a slide when it moves.
 */
#include "src-pptx-com-addin/src/automation/slide_operations.h"

#include <algorithm>

#include "base/try.h"
#include "base/utf8.h"
#include "platform/com/variant.h"
#include "src-pptx-com-addin/src/automation/content_helpers.h"
#include "src-pptx-com-addin/src/automation/deck_reading.h"
#include "src-pptx-com-addin/src/automation/edit_args.h"
#include "src-pptx-com-addin/src/automation/om_calls.h"
#include "src-pptx-com-addin/src/automation/run_operation.h"
#include "src-pptx-com-addin/com/dispatch_call.h"
#include "src-pptx-com-addin/src/native/list_steps.h"

namespace kg::addin {

namespace com = platform::com;

// The target range depends on the current slide count, so that is read first. The bound also
// ensures that to_index fits the 32-bit argument of MoveTo.
OpResult<Json> move_slide_op(IDispatch* application, const Json& args) {
    KG_TRY_ASSIGN(auto t, resolve_slide_target(application, args));
    KG_TRY_ASSIGN(auto slides, om_get(t.presentation.get(), "Slides"));
    KG_TRY_ASSIGN(const std::int64_t n, om_i64(slides.get(), "Count"));
    const auto to = whole_number(arg_of(args, "to_index"));
    if (!to || *to < 1 || *to > n) return invalid_args("to_index must be 1 to " + std::to_string(n));
    KG_TRY(begin_presentation_edit(application, t.presentation.get()));
    KG_TRY(om_run(t.slide.get(), "MoveTo", {com::make_i4(std::int32_t(*to))}));
    // Built after the move, so it describes the slide in its new place.
    return slide_ref_json(t.slide.get());
}

OpResult<Json> go_to_slide_op(IDispatch* application, const Json& args) {
    KG_TRY_ASSIGN(auto t, resolve_slide_target(application, args));
    KG_TRY_ASSIGN(auto windows, om_get(t.presentation.get(), "Windows"));
    // The result is tested by hand so that any failure to get the first window becomes no_window
    // instead of a raw object model error.
    auto window = om_call(windows.get(), "Item", {1});
    if (!window || !*window) return op_error_new("no_window", "the presentation has no window");
    KG_TRY_ASSIGN(auto view, om_get(window->get(), "View"));
    // GotoSlide takes the slide's present index, not its SlideID.
    KG_TRY_ASSIGN(const std::int32_t index, om_i32(t.slide.get(), "SlideIndex"));
    KG_TRY(om_run(view.get(), "GotoSlide", {com::make_i4(index)}));
    return slide_ref_json(t.slide.get());
}

OpResult<Json> delete_slide_op(IDispatch* application, const Json& args) {
    KG_TRY_ASSIGN(auto t, resolve_slide_target(application, args));
    // Read before Delete, because the slide object can't be asked for its id once the slide is
    // gone.
    KG_TRY_ASSIGN(const std::int64_t id, om_i64(t.slide.get(), "SlideID"));
    KG_TRY(begin_presentation_edit(application, t.presentation.get()));
    KG_TRY(om_run(t.slide.get(), "Delete"));
    KG_TRY_ASSIGN(auto slides, om_get(t.presentation.get(), "Slides"));
    KG_TRY_ASSIGN(const std::int64_t count, om_i64(slides.get(), "Count"));
    return Json{{"deleted", id}, {"slide_count", count}};
}

// All ids are resolved to shape objects before the first deletion. Holding objects instead of
// positions matters: removing a shape renumbers those after it, but leaves these references
// pointing at the right shapes.
OpResult<Json> delete_shapes_op(IDispatch* application, const Json& args) {
    KG_TRY_ASSIGN(auto t, resolve_slide_target(application, args));
    KG_TRY_ASSIGN(auto ids, read_shape_ids_arg(args));
    KG_TRY_ASSIGN(auto found, find_shapes_by_id(t.slide.get(), ids));
    KG_TRY(begin_presentation_edit(application, t.presentation.get()));
    for (auto& shape : found.shapes) KG_TRY(om_run(shape.get(), "Delete"));
    KG_TRY_ASSIGN(const std::int64_t slide_id, om_i64(t.slide.get(), "SlideID"));
    return Json{{"slide_id", slide_id}, {"deleted", ids}};
}

// Picks the layout in this order: the one named in "layout", the first layout of the master if the
// deck is empty, else the layout of a neighbouring slide. The title and body texts are filled in
// once the slide exists.
OpResult<Json> add_slide_op(IDispatch* application, const Json& args) {
    KG_TRY_ASSIGN(auto presentation, resolve_presentation(application, args));
    KG_TRY_ASSIGN(auto slides, om_get(presentation.get(), "Slides"));
    KG_TRY_ASSIGN(const std::int64_t n, om_i64(slides.get(), "Count"));
    // Appends by default. With 5 slides the valid indexes are 1 to 6, and 6 is the default.
    std::int64_t index = n + 1;
    if (const auto given = whole_number(arg_of(args, "index"))) {
        if (*given < 1 || *given > n + 1) return invalid_args("index must be 1 to " + std::to_string(n + 1));
        index = *given;
    }
    ComPtr<IDispatch> layout;
    if (const Json* name = arg_of(args, "layout"); name && name->is_string()) {
        KG_TRY_ASSIGN(layout, find_layout_by_name(presentation.get(), name->get_ref<const std::string&>()));
    } else if (n < 1) {
        // An empty deck has no neighbour to take a layout from.
        KG_TRY_ASSIGN(auto layouts, om_path(presentation.get(), "SlideMaster.CustomLayouts"));
        KG_TRY_ASSIGN(layout, om_call(layouts.get(), "Item", {1}));
    } else {
        // Takes the slide now standing at the target index, or the last one when appending, as n +
        // 1 has no slide yet. With 4 slides, index 2 uses slide 2 and index 5 is clamped to 4.
        KG_TRY_ASSIGN(auto near, om_call(slides.get(), "Item", {std::int32_t(std::clamp<std::int64_t>(index, 1, n))}));
        KG_TRY_ASSIGN(layout, om_get(near.get(), "CustomLayout"));
    }
    KG_TRY(begin_presentation_edit(application, presentation.get()));
    com::Variant layout_arg(com::make_dispatch(layout.get()));
    KG_TRY_ASSIGN(auto slide, om_call_args(slides.get(), "AddSlide", {com::make_i4(std::int32_t(index)), *layout_arg}));
    // An absent text skips its placeholder, so a layout without a body is fine as long as no body
    // was sent.
    for (const char* key : {"title", "body"}) {
        KG_TRY_ASSIGN(auto text, read_text_arg(args, key));
        if (!text) continue;
        const OpError missing = op_error_new("no_placeholder", std::string("the layout has no ") + key + " placeholder");
        auto placeholders = dispatch_get_path(slide.get(), "Shapes.Placeholders");
        if (!placeholders) return missing;
        // Inside this search a failed read counts as "no match": the count falls back to 0 and the
        // type to 0, which belongs to neither group below.
        const std::int32_t count = om_i32(placeholders->get(), "Count").value_or(0);
        ComPtr<IDispatch> chosen;
        // Stops at the first match, unlike set_notes_op, which takes the last.
        for (std::int32_t i = 1; i <= count && !chosen; ++i) {
            auto item = om_call(placeholders->get(), "Item", {i});
            if (!item) continue;
            auto format = dispatch_get_object(item->get(), "PlaceholderFormat");
            const std::int32_t type = format ? om_i32(format->get(), "Type").value_or(0) : 0;
            // Several placeholder types serve each key: a type of 3 accepts the title and a type
            // of 7 accepts the body.
            const bool title = type == 1 || type == 3 || type == 5, body = type == 2 || type == 4 || type == 6 || type == 7;
            if (std::string_view(key) == "title" ? title : body) chosen = *item;
        }
        if (!chosen) return missing;
        KG_TRY_ASSIGN(auto range, om_path(chosen.get(), "TextFrame.TextRange"));
        KG_TRY(om_put_text(range.get(), "Text", to_powerpoint_breaks(*text)));
    }
    return slide_ref_json(slide.get());
}

OpResult<Json> duplicate_slide_op(IDispatch* application, const Json& args) {
    KG_TRY_ASSIGN(auto t, resolve_slide_target(application, args));
    KG_TRY(begin_presentation_edit(application, t.presentation.get()));
    KG_TRY_ASSIGN(auto copies, om_call_args(t.slide.get(), "Duplicate", {}));
    // Duplicate returns a range, even for one slide, so the copy is its first item.
    KG_TRY_ASSIGN(auto copy, om_call(copies.get(), "Item", {1}));
    return slide_ref_json(copy.get());
}

OpResult<Json> set_slide_hidden_op(IDispatch* application, const Json& args) {
    KG_TRY_ASSIGN(auto t, resolve_slide_target(application, args));
    const Json* hidden = arg_of(args, "hidden");
    // Only a real JSON boolean is accepted; 0, 1 or "true" is refused, not converted.
    if (!hidden || !hidden->is_boolean()) return invalid_args("hidden is required (true or false)");
    KG_TRY(begin_presentation_edit(application, t.presentation.get()));
    KG_TRY_ASSIGN(auto transition, om_get(t.slide.get(), "SlideShowTransition"));
    KG_TRY(om_put_i32(transition.get(), "Hidden", hidden->get<bool>() ? kTrue : kFalse));
    KG_TRY_ASSIGN(const std::int64_t id, om_i64(t.slide.get(), "SlideID"));
    return Json{{"slide_id", id}, {"hidden", hidden->get<bool>()}};
}

OpResult<Json> set_notes_op(IDispatch* application, const Json& args) {
    KG_TRY_ASSIGN(auto t, resolve_slide_target(application, args));
    KG_TRY_ASSIGN(auto text, read_text_arg(args, "text"));
    // Absent and empty differ here: a missing text is an error, while an empty string goes on and
    // clears the notes.
    if (!text) return invalid_args("text is required (empty text clears the notes)");
    // The search for the placeholder comes before the edit begins, so a notes page without a body
    // leaves no undo entry. Here a failed read ends the operation, where add_slide_op would skip
    // the item.
    KG_TRY_ASSIGN(auto placeholders, om_path(t.slide.get(), "NotesPage.Shapes.Placeholders"));
    KG_TRY_ASSIGN(const std::int32_t count, om_i32(placeholders.get(), "Count"));
    ComPtr<IDispatch> chosen;
    for (std::int32_t i = 1; i <= count; ++i) {
        KG_TRY_ASSIGN(auto item, om_call(placeholders.get(), "Item", {i}));
        KG_TRY_ASSIGN(auto format, om_get(item.get(), "PlaceholderFormat"));
        KG_TRY_ASSIGN(const std::int32_t type, om_i32(format.get(), "Type"));
        if (type == 2) chosen = std::move(item);  // the last body placeholder wins
    }
    if (!chosen) return op_error_new("no_placeholder", "the notes page has no body placeholder");
    KG_TRY(begin_presentation_edit(application, t.presentation.get()));
    KG_TRY_ASSIGN(auto range, om_path(chosen.get(), "TextFrame.TextRange"));
    KG_TRY(om_put_text(range.get(), "Text", to_powerpoint_breaks(*text)));
    KG_TRY_ASSIGN(const std::int64_t id, om_i64(t.slide.get(), "SlideID"));
    // Counted on the text as sent, before to_powerpoint_breaks converts it.
    return Json{{"slide_id", id}, {"notes_chars", count_scalars(*text)}};
}

}  // namespace kg::addin
