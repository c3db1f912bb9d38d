/*
 * Carries out the file and selection operations on a running PowerPoint, each taking the
 * application object and JSON arguments and answering with a JSON reply or the first error met.
 * Operations on an existing deck find it with resolve_presentation, then check paths and states
 * before they ask PowerPoint to act. Paths go through check_local_path, except that opening,
 * saving and exporting differ in how they treat a file that is already open. The selection pair
 * works through windows: one reports what is selected, the other shows a slide and selects shapes
 * on it by id.
 */
#include "src-pptx-com-addin/src/automation/file_operations.h"

#include <cmath>
#include <cstdio>
#include <filesystem>

#include "base/try.h"
#include "base/unicode_text.h"
#include "base/utf8.h"
#include "platform/com/variant.h"
#include "src-pptx-com-addin/src/automation/content_helpers.h"
#include "src-pptx-com-addin/src/automation/deck_reading.h"
#include "src-pptx-com-addin/src/automation/edit_args.h"
#include "src-pptx-com-addin/src/automation/local_path.h"
#include "src-pptx-com-addin/src/automation/om_calls.h"
#include "src-pptx-com-addin/src/automation/run_operation.h"
#include "src-pptx-com-addin/com/dispatch_call.h"
#include "src-pptx-com-addin/com/om_args.h"
#include "src-pptx-com-addin/src/native/native_tags.h"

namespace kg::addin {

namespace com = platform::com;

namespace {

// These go to PowerPoint as the file format argument of SaveAs and SaveCopyAs, so the values must
// stay those of its own enumeration.
constexpr std::int32_t kFormatPptx = 24, kFormatPdf = 32;
constexpr std::int64_t kMaxPngSlides = 500;

// An absent, non-text or empty path gets the same refusal; callers can therefore rely on at least
// one character in the result.
OpResult<std::string> required_path(const Json& args) {
    const Json* path = arg_of(args, "path");
    if (!path || !path->is_string() || path->get_ref<const std::string&>().empty()) return invalid_args("path is required");
    KG_TRY(check_local_path("path", path->get_ref<const std::string&>()));
    return path->get<std::string>();
}

// The file must not be open in PowerPoint (other than as `except`).
OpResult<void> refuse_open_file(IDispatch* application, const std::string& path, IDispatch* except = nullptr) {
    KG_TRY_ASSIGN(auto open, open_presentations(application));
    std::error_code ec;
    // The weak form resolves links and dots as far as the path exists, so a target that has not
    // been written yet can still be compared.
    const auto wanted = std::filesystem::weakly_canonical(path, ec);
    for (auto& p : open) {
        if (except && p.get() == except) continue;
        auto full = dispatch_get_string(p.get(), "FullName");
        if (!full) continue;
        std::error_code ec2;
        // Two spellings count as one file if the texts match ignoring ASCII case, or if both
        // resolve to the same path. The error codes matter: two failed resolutions would both be
        // empty paths and compare equal.
        const bool same = ascii_iequals(*full, path) || (!ec && std::filesystem::weakly_canonical(*full, ec2) == wanted && !ec2);
        if (same) return op_error_new("not_allowed", path + " is open in PowerPoint; close it first or choose another path");
    }
    return {};
}

// A property that cannot be read becomes an empty text, so a finished operation is not reported as
// failed for want of a name.
Json name_reply(IDispatch* presentation) {
    return Json{{"name", dispatch_get_string(presentation, "Name").value_or("")},
                {"full_name", dispatch_get_string(presentation, "FullName").value_or("")}};
}

}  // namespace

OpResult<Json> new_presentation_op(IDispatch* application, const Json&) {
    KG_TRY_ASSIGN(auto list, om_get(application, "Presentations"));
    // The argument asks for the new presentation to have a window.
    KG_TRY_ASSIGN(auto p, om_call(list.get(), "Add", {kTrue}));
    return name_reply(p.get());
}

OpResult<Json> open_presentation_op(IDispatch* application, const Json& args) {
    KG_TRY_ASSIGN(const std::string path, required_path(args));
    std::error_code ec;
    // The file is looked for before PowerPoint is asked anything, so a missing one gives a plain
    // not_found.
    if (!std::filesystem::is_regular_file(path, ec)) return op_error_new("not_found", "no file at " + path);
    KG_TRY_ASSIGN(auto open, open_presentations(application));
    for (auto& p : open) {
        auto full = dispatch_get_string(p.get(), "FullName");
        // An open file is not opened a second time. The reply then repeats the caller's path,
        // carries already_open and no slide_count, and read_only has no effect.
        if (full && ascii_iequals(*full, path))
            return Json{{"name", dispatch_get_string(p.get(), "Name").value_or("")}, {"full_name", path}, {"already_open", true}};
    }
    const Json* ro = arg_of(args, "read_only");
    const bool read_only = ro && ro->is_boolean() && ro->get<bool>();
    KG_TRY_ASSIGN(auto list, om_get(application, "Presentations"));
    com::Variant file(com::make_bstr(path));
    // The arguments go by position: file name, read-only, untitled, with window. The file is
    // opened under its own name and in a window.
    KG_TRY_ASSIGN(auto p, om_call_args(list.get(), "Open",
                                       {*file, com::make_i4(read_only ? kTrue : kFalse), com::make_i4(kFalse), com::make_i4(kTrue)}));
    Json out = name_reply(p.get());
    KG_TRY_ASSIGN(auto slides, om_get(p.get(), "Slides"));
    KG_TRY_ASSIGN(out["slide_count"], om_i64(slides.get(), "Count"));
    return out;
}

// With a non-empty path this is a save under a new name; without one, the deck is written back to
// where it came from. An empty or non-text path counts as none.
OpResult<Json> save_presentation_op(IDispatch* application, const Json& args) {
    KG_TRY_ASSIGN(auto p, resolve_presentation(application, args));
    const Json* path = arg_of(args, "path");
    if (path && path->is_string() && !path->get_ref<const std::string&>().empty()) {
        const std::string& file = path->get_ref<const std::string&>();
        KG_TRY(check_local_path("path", file));
        // The deck itself is exempt from the open-file test, so saving it onto its own path is
        // allowed, while another open deck's file is refused.
        KG_TRY(refuse_open_file(application, file, p.get()));
        com::Variant name(com::make_bstr(file));
        KG_TRY(om_run(p.get(), "SaveAs", {*name, com::make_i4(kFormatPptx)}));
    } else {
        // Path stays empty until a presentation has been saved once, so it tells whether Save has
        // a place to write to.
        auto where = dispatch_get_string(p.get(), "Path");
        if (!where || where->empty())
            return op_error_new("needs_path", "this presentation was never saved; give a path ending in .pptx");
        if (om_i32(p.get(), "ReadOnly").value_or(0) == kTrue)
            return op_error_new("read_only", "the presentation is read-only; save a copy with a path");
        KG_TRY(om_run(p.get(), "Save"));
    }
    // The names are read after saving, because SaveAs gives the presentation a new name and
    // location.
    Json out = name_reply(p.get());
    out["saved"] = true;
    return out;
}

OpResult<Json> close_presentation_op(IDispatch* application, const Json& args) {
    KG_TRY_ASSIGN(auto p, resolve_presentation(application, args));
    // The name is taken before closing, since the presentation can no longer be asked for it
    // afterwards.
    const std::string full = dispatch_get_string(p.get(), "FullName").value_or("");
    KG_TRY_ASSIGN(const std::int32_t saved, om_i32(p.get(), "Saved"));
    bool saved_first = false;
    if (saved != kTrue) {
        // If both flags are true, save wins and nothing is dropped. With neither, a changed deck
        // stays open and the caller has to choose.
        if (read_flag_arg(args, "save")) {
            auto where = dispatch_get_string(p.get(), "Path");
            if (!where || where->empty())
                return op_error_new("needs_path", "this presentation was never saved; call save_presentation with a path first");
            KG_TRY(om_run(p.get(), "Save"));
            saved_first = true;
        } else if (read_flag_arg(args, "discard")) {
            // Marking the deck as saved makes Close drop the changes without asking the user.
            KG_TRY(om_put_i32(p.get(), "Saved", kTrue));
        } else {
            return op_error_new("unsaved_changes",
                                "the presentation has unsaved changes; pass save: true, or discard: true to drop them");
        }
    }
    KG_TRY(om_run(p.get(), "Close"));
    return Json{{"full_name", full}, {"closed", true}, {"saved_first", saved_first}};
}

// The path names a file for pdf and pptx but a folder for png. A format that is absent or not a
// text means pdf.
OpResult<Json> export_op(IDispatch* application, const Json& args) {
    KG_TRY_ASSIGN(auto p, resolve_presentation(application, args));
    KG_TRY_ASSIGN(const std::string path, required_path(args));
    const Json* format_arg = arg_of(args, "format");
    const std::string format = format_arg && format_arg->is_string() ? format_arg->get<std::string>() : "pdf";
    if (format == "pptx" || format == "pdf") {
        // No presentation is exempt here, so exporting a deck onto its own open file is refused as
        // well.
        KG_TRY(refuse_open_file(application, path));
        com::Variant name(com::make_bstr(path));
        // SaveCopyAs writes a copy and leaves the open deck's own name and location as they were,
        // unlike SaveAs.
        KG_TRY(om_run(p.get(), "SaveCopyAs", {*name, com::make_i4(format == "pptx" ? kFormatPptx : kFormatPdf)}));
        return Json{{"format", format}, {"path", path}};
    }
    if (format != "png") return invalid_args("format " + format + " is not pdf, png or pptx");
    std::error_code ec;
    // A folder that already exists is no error; missing parents are created too.
    std::filesystem::create_directories(path, ec);
    if (ec) return op_error_new("io", "could not create " + path + ": " + ec.message());
    const auto given = whole_number(arg_of(args, "width"));
    // A width outside 16 to 4096, or not a JSON integer, falls back to 1280 without an error.
    const std::int32_t width = given && *given >= 16 && *given <= 4096 ? std::int32_t(*given) : 1280;
    KG_TRY_ASSIGN(auto setup, om_get(p.get(), "PageSetup"));
    KG_TRY_ASSIGN(const double sw, om_f64(setup.get(), "SlideWidth"));
    KG_TRY_ASSIGN(const double sh, om_f64(setup.get(), "SlideHeight"));
    std::int32_t height = width;
    // Height follows the slide's proportions: 1280 pixels wide on a 960 by 540 point slide gives
    // 1280 * 540 / 960 = 720. The clamp keeps a very flat slide at one pixel or more and a very
    // tall one at 4096 or less.
    if (sw > 0) height = std::int32_t(std::clamp(std::round(width * sh / sw), 1.0, 4096.0));
    KG_TRY_ASSIGN(auto slides, om_get(p.get(), "Slides"));
    KG_TRY_ASSIGN(const std::int64_t n, om_i64(slides.get(), "Count"));
    // The limit is tested before the first picture is written, and it also keeps the count within
    // the 32-bit loop index below.
    if (n > kMaxPngSlides) return invalid_args("the deck has " + std::to_string(n) + " slides; PNG export takes at most 500");
    Json files = Json::array();
    const bool ends_with_separator = path.back() == '/' || path.back() == '\\';
    for (std::int32_t i = 1; i <= std::int32_t(n); ++i) {
        char file[32];
        // Numbers are padded to three digits, enough for the 500-slide limit, so the names sort in
        // slide order: slide 7 becomes slide-007.png.
        std::snprintf(file, sizeof file, "slide-%03d.png", i);
        const std::string full = path + (ends_with_separator ? "" : "/") + file;
        KG_TRY_ASSIGN(auto slide, om_call(slides.get(), "Item", {i}));
        com::Variant name(com::make_bstr(full)), filter(com::make_bstr("PNG"));
        KG_TRY(om_run(slide.get(), "Export", {*name, *filter, com::make_i4(width), com::make_i4(height)}));
        files.push_back(full);
    }
    return Json{{"format", "png"}, {"path", path}, {"files", std::move(files)}};
}

OpResult<Json> get_selection_op(IDispatch* application, const Json&) {
    KG_TRY_ASSIGN(auto windows, om_get(application, "Windows"));
    KG_TRY_ASSIGN(const std::int32_t count, om_i32(windows.get(), "Count"));
    // The windows are counted first because ActiveWindow fails when there is none; having no
    // window is a normal answer here.
    if (count < 1) return Json{{"type", "none"}};
    KG_TRY_ASSIGN(auto window, om_get(application, "ActiveWindow"));
    Json slide_id = nullptr;
    // Some views show no slide, so a failure here leaves slide_id null and the rest of the
    // selection is still reported.
    if (auto slide = dispatch_get_path(window.get(), "View.Slide"))
        if (auto id = om_i64(slide->get(), "SlideID")) slide_id = *id;
    KG_TRY_ASSIGN(auto selection, om_get(window.get(), "Selection"));
    KG_TRY_ASSIGN(const std::int32_t type, om_i32(selection.get(), "Type"));
    const char* type_text = type == 1 ? "slides" : type == 2 ? "shapes" : type == 3 ? "text" : "none";
    Json out{{"type", type_text}, {"slide_id", slide_id}};
    auto presentation = dispatch_get_object(window.get(), "Presentation");
    // The empty ComError gives both branches one type, so a missing presentation and an unreadable
    // name both end up as null.
    auto full = presentation ? dispatch_get_string(presentation->get(), "FullName") : ComResult<std::string>(ComError{});
    out["presentation"] = full ? Json(*full) : Json(nullptr);
    // A text selection has a shape range too, naming the shape that holds the text, so both kinds
    // report shapes.
    if (type == 2 || type == 3) {
        KG_TRY_ASSIGN(auto range, om_get(selection.get(), "ShapeRange"));
        KG_TRY_ASSIGN(const std::int32_t n, om_i32(range.get(), "Count"));
        Json shapes = Json::array();
        // Collections count from 1. The cap equals the most ids read_shape_ids_arg accepts, so the
        // reported list can be handed back to select_op.
        for (std::int32_t i = 1; i <= std::min(n, 1000); ++i) {
            KG_TRY_ASSIGN(auto shape, om_call(range.get(), "Item", {i}));
            KG_TRY_ASSIGN(const std::int64_t id, om_i64(shape.get(), "Id"));
            Json e{{"shape_id", id}, {"name", dispatch_get_string(shape.get(), "Name").value_or("")}};
            if (auto chart_ref = native_chart_id_of_shape(shape.get())) e["chart_ref"] = *chart_ref;
            shapes.push_back(std::move(e));
        }
        out["shapes"] = std::move(shapes);
    }
    if (type == 3)
        if (auto range = dispatch_get_object(selection.get(), "TextRange"))
            out["text"] = truncate_to_chars(dispatch_get_string(range->get(), "Text").value_or(""), 2000).first;
    if (type == 1)
        if (auto range = dispatch_get_object(selection.get(), "SlideRange")) {
            KG_TRY_ASSIGN(const std::int32_t n, om_i32(range->get(), "Count"));
            Json ids = Json::array();
            for (std::int32_t i = 1; i <= n; ++i)
                if (auto slide = om_call(range->get(), "Item", {i}))
                    if (auto id = om_i64(slide->get(), "SlideID")) ids.push_back(*id);
            out["slide_ids"] = std::move(ids);
        }
    return out;
}

OpResult<Json> select_op(IDispatch* application, const Json& args) {
    KG_TRY_ASSIGN(auto presentation, resolve_presentation(application, args));
    KG_TRY_ASSIGN(auto slide, resolve_slide(presentation.get(), args));
    KG_TRY_ASSIGN(auto windows, om_get(presentation.get(), "Windows"));
    auto window = om_call(windows.get(), "Item", {1});
    // Both a failed call and an empty object count as having no window, since the steps below need
    // one to show the slide in.
    if (!window || !*window) return op_error_new("no_window", "the presentation has no window");
    (void)om_run(window->get(), "Activate");
    KG_TRY_ASSIGN(auto view, om_get(window->get(), "View"));
    KG_TRY_ASSIGN(const std::int32_t index, om_i32(slide.get(), "SlideIndex"));
    // The slide must be showing before shapes on it can be selected, so this step precedes Select.
    KG_TRY(om_run(view.get(), "GotoSlide", {com::make_i4(index)}));
    const Json* ids_arg = arg_of(args, "shape_ids");
    // An absent or null shape_ids clears the selection at the end, whereas an empty list is
    // refused by read_shape_ids_arg.
    if (ids_arg && !ids_arg->is_null()) {
        KG_TRY_ASSIGN(auto ids, read_shape_ids_arg(args));
        KG_TRY_ASSIGN(auto found, find_shapes_by_id(slide.get(), ids));
        KG_TRY_ASSIGN(auto shapes, om_get(slide.get(), "Shapes"));
        // Shapes.Range picks by position in the collection, not by shape id, so the ids are first
        // turned into positions and passed as one array.
        com::Variant positions = i32_slice_to_variant_array(found.positions);
        KG_TRY_ASSIGN(auto range, om_call_args(shapes.get(), "Range", {*positions}));
        KG_TRY(om_run(range.get(), "Select"));
        KG_TRY_ASSIGN(const std::int64_t slide_id, om_i64(slide.get(), "SlideID"));
        return Json{{"slide_id", slide_id}, {"selected", ids}};
    }
    KG_TRY_ASSIGN(auto selection, om_get(window->get(), "Selection"));
    KG_TRY(om_run(selection.get(), "Unselect"));
    KG_TRY_ASSIGN(const std::int64_t slide_id, om_i64(slide.get(), "SlideID"));
    return Json{{"slide_id", slide_id}, {"selected", Json::array()}};
}

}  // namespace kg::addin
