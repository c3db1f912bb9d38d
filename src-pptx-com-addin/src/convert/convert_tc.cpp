/*
 * Replaces a chart drawn by another add-in with a native one in the same place. convert_tc_chart
 * finds the tagged shape in the selection, reads the chart from a saved copy of the deck, sizes
 * the new chart to the old shapes' common rectangle and inserts it. The old shapes are deleted
 * only after the insert has succeeded, so a refusal before that leaves them on the slide. Shapes
 * that return at once are deleted again, and a watch is started for the time after.
 * convert_with_wait_cursor wraps this with the cursor, the timing, the log and the stored reply.
 */
#include "src-pptx-com-addin/src/convert/convert_tc.h"

#include "base/ascii_text.h"
#include "platform/window/windows.h"
#include "src-pptx-com-addin/src/convert/original_watch.h"
#include "src-pptx-com-addin/src/convert/tc_detect.h"
#include "src-pptx-com-addin/host/thread_session.h"
#include "src-pptx-com-addin/host/host_clock.h"

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <limits>
#include <optional>

#include "base/file_read.h"
#include "base/numbers.h"
#include "src-pptx-com-addin/com/dispatch_call.h"
#include "src-pptx-com-addin/host/log.h"
#include "src-pptx-com-addin/src/native/checks.h"
#include "src-pptx-com-addin/src/native/insert_chart.h"
#include "src-pptx-com-addin/src/render/chart_build.h"
#include "src-pptx-com-addin/tc/deck_package.h"
#include "src-pptx-com-addin/tc/map_chart.h"
#include "src-pptx-com-addin/tc/read_chart.h"

using namespace kg::platform::com;

namespace kg::addin {

namespace {

constexpr std::string_view kDataObjectTag = "thinkcellActiveDocDoNotDelete";
// Given explicitly so that the copy is an Open XML file whatever format the open presentation has.
constexpr std::int32_t kSaveAsOpenXml = 24;

// Together with the process id this keeps the names of temporary copies apart within and between
// running processes: process 1234 writes kg-tc-1234-0.pptx, then kg-tc-1234-1.pptx. Atomic, so two
// threads cannot draw the same number.
std::atomic<std::uint32_t>& copy_sequence() {
    static std::atomic<std::uint32_t> n{0};
    return n;
}

// The think-cell name of a shape that belongs to a think-cell chart; ""
// for every other shape (and think-cell's own data object).
std::string tc_name_of(IDispatch* shape) {
    auto tag = read_shape_tag(shape, tc::kShapeTag);
    if (!tag || *tag == kDataObjectTag) return {};
    return *tag;
}

// Separators go only between items: {"a", "b"} with "; " gives "a; b", and an empty list gives an
// empty text.
std::string join(const std::vector<std::string>& list, std::string_view separator) {
    std::string out;
    for (std::size_t i = 0; i < list.size(); ++i) out += (i ? std::string(separator) : "") + list[i];
    return out;
}

}  // namespace

// Gives the tagged shapes in selection order. A failed read of the selection, or of a tagged
// shape's frame or slide, empties the whole list instead of returning part of it; a tag that
// cannot be read only makes its shape count as untagged.
std::vector<TcTarget> tc_targets_in_selection(IDispatch* application) {
    std::vector<TcTarget> targets;
    auto count = dispatch_get_path(application, "Windows");
    if (!count) return {};
    auto windows = dispatch_get_f64(count->get(), "Count");
    // Asked first because PowerPoint raises an error for ActiveWindow when no window is open.
    if (!windows || *windows < 1) return {};
    auto sel = dispatch_get_path(application, "ActiveWindow.Selection");
    if (!sel) return {};
    auto type = dispatch_get_f64(sel->get(), "Type");
    if (!type) return {};
    if (*type == 0) {
        // Nothing selected: the think-cell shape under the last press.
        if (auto pressed = tc_target_under_press(application)) targets.push_back(std::move(*pressed));
        return targets;
    }
    // Selection types 2 and 3 are shapes and text; with text selected, ShapeRange gives the shape
    // that holds it. Selected slides (1) have no shape to convert.
    if (*type != 2 && *type != 3) return {};
    auto range = dispatch_get_object(sel->get(), "ShapeRange");
    if (!range) return {};
    auto n = dispatch_get_f64(range->get(), "Count");
    if (!n) return {};
    // Office collections count from 1, and the count arrives as a double, hence the saturating
    // cast.
    for (std::int32_t i = 1; i <= saturating_cast<std::int32_t>(*n); ++i) {
        platform::com::Variant index(platform::com::make_i4(i));
        auto shape = dispatch_call_object(range->get(), "Item", {*index});
        if (!shape) return {};
        const std::string name = tc_name_of(shape->get());
        // Ordinary shapes selected along with the chart are passed over.
        if (name.empty()) continue;
        TcTarget t;
        t.shape_name = name;
        auto l = dispatch_get_f64(shape->get(), "Left");
        auto tp = dispatch_get_f64(shape->get(), "Top");
        auto w = dispatch_get_f64(shape->get(), "Width");
        auto h = dispatch_get_f64(shape->get(), "Height");
        auto slide = dispatch_get_object(shape->get(), "Parent");
        if (!l || !tp || !w || !h || !slide) return {};
        t.left = *l, t.top = *tp, t.width = *w, t.height = *h;
        t.slide = std::move(*slide);
        t.from_text_selection = *type == 3;
        targets.push_back(std::move(t));
    }
    return targets;
}

// Collects every shape whose tag is in the list, including several with the same name. The callers
// delete from the finished list: deleting inside this loop would shift the indexes and skip
// shapes. Shapes without a readable tag are passed over, but a shape that cannot be fetched fails
// the search.
OpResult<std::vector<ComPtr<IDispatch>>> find_shapes_by_tc_names(IDispatch* slide, const std::vector<std::string>& names) {
    std::vector<ComPtr<IDispatch>> found;
    auto shapes = dispatch_get_object(slide, "Shapes");
    if (!shapes) return powerpoint_error(std::move(shapes).error());
    auto count = dispatch_get_f64(shapes->get(), "Count");
    if (!count) return powerpoint_error(std::move(count).error());
    for (std::int32_t i = 1; i <= saturating_cast<std::int32_t>(*count); ++i) {
        platform::com::Variant index(platform::com::make_i4(i));
        auto shape = dispatch_call_object(shapes->get(), "Item", {*index});
        if (!shape) return powerpoint_error(std::move(shape).error());
        auto tag = read_shape_tag(shape->get(), tc::kShapeTag);
        if (!tag || tag->empty()) continue;
        if (std::find(names.begin(), names.end(), *tag) != names.end()) found.push_back(std::move(*shape));
    }
    return found;
}

// Best effort: a failed search gives 0, and a failed delete is logged while the rest go on. The
// result counts the shapes found, whether or not each delete worked.
std::uint64_t delete_tc_original_shapes(IDispatch* slide, const std::vector<std::string>& names) {
    auto shapes = find_shapes_by_tc_names(slide, names);
    if (!shapes) return 0;
    for (const auto& s : *shapes)
        if (auto d = dispatch_invoke(s.get(), "Delete", kCallFlags); !d)
            write_log("WARN", "could not delete a shape of the original chart: " + com_error_text(std::move(d).error()));
    return shapes->size();
}

bool tc_addin_connected(IDispatch* application) {
    auto addins = dispatch_get_object(application, "COMAddIns");
    if (!addins) return false;
    auto count = dispatch_get_f64(addins->get(), "Count");
    if (!count) return false;
    for (std::int32_t i = 1; i <= saturating_cast<std::int32_t>(*count); ++i) {
        platform::com::Variant index(platform::com::make_i4(i));
        auto addin = dispatch_call_object(addins->get(), "Item", {*index});
        if (!addin) return false;
        auto prog_id = dispatch_get_string(addin->get(), "ProgId");
        // An entry without a readable ProgId is passed over, while one that cannot be fetched at
        // all ends the search with false.
        if (!prog_id) continue;
        const std::string lower = ascii_lower(*prog_id);
        // rfind from position 0 is a prefix test, made on the lowered text so that case does not
        // matter.
        if (lower.size() <= 8 || lower.rfind("thinkcell", 0) != 0) continue;
        auto connected = dispatch_invoke(addin->get(), "Connect", kCallFlags);
        bool on = false;
        // Goes on past a matching add-in that is installed but not loaded, as another entry may
        // match.
        if (connected && SUCCEEDED(platform::com::VariantToBoolean(*connected->get(), &on)) && on) return true;
    }
    return false;
}

// Needs at least one shape: the starting limits are reversed, so an empty list would give no
// usable rectangle. Shapes at (10, 20) sized 100 by 50 and at (90, 60) sized 40 by 30 give left
// 10, top 20, width 130 - 10 = 120 and height 90 - 20 = 70.
OpResult<FrameRect> shapes_bounding_rect(const std::vector<ComPtr<IDispatch>>& shapes) {
    double left = std::numeric_limits<double>::max(), top = left;
    double right = -left, bottom = -left;
    for (const auto& s : shapes) {
        double v[4];
        const char* names[] = {"Left", "Top", "Width", "Height"};
        for (int k = 0; k < 4; ++k) {
            auto r = dispatch_get_f64(s.get(), names[k]);
            if (!r) return powerpoint_error(std::move(r).error());
            v[k] = *r;
        }
        left = nan_min(left, v[0]);
        top = nan_min(top, v[1]);
        right = nan_max(right, v[0] + v[2]);
        bottom = nan_max(bottom, v[1] + v[3]);
    }
    return FrameRect{left, top, right - left, bottom - top};
}

// Scales the document's canvas by the ratio of the wanted frame to the size the chart was drawn
// at, for each axis on its own. The default width 800, drawn 500 wide for a frame of 400, becomes
// 800 * 400 / 500 = 640.
OpResult<void> fit_canvas_to_frame(Json& document, double drawing_width, double drawing_height, double frame_width,
                                   double frame_height) {
    // Written as "not greater than zero" so that NaN is refused too; the sizes are divisors below.
    if (!(drawing_width > 0) || !(drawing_height > 0) || !std::isfinite(drawing_width) || !std::isfinite(drawing_height))
        return op_error_new("unsupported_chart", "the chart was drawn without a size, so it cannot be fitted to the frame");
    double cw = 800.0, ch = 450.0;
    if (document.is_object() && document.contains("canvas") && document["canvas"].is_object()) {
        const Json& canvas = document["canvas"];
        if (canvas.contains("width") && canvas["width"].is_number()) cw = canvas["width"].get<double>();
        if (canvas.contains("height") && canvas["height"].is_number()) ch = canvas["height"].get<double>();
    }
    // Hundredths of a point, at least 40 points.
    const auto fit = [](double c, double frame, double drawn) {
        // The floor works on hundredths: a width of 800 drawn at 400 for a frame of 10 gives 2000,
        // is raised to 4000 and ends as 40.
        return std::max(std::round(c * frame / drawn * 100.0), 4000.0) / 100.0;
    };
    // Writes a new canvas object holding width and height alone.
    document["canvas"] = Json{{"width", fit(cw, frame_width, drawing_width)}, {"height", fit(ch, frame_height, drawing_height)}};
    return {};
}

OpResult<std::string> read_saved_deck_copy(const std::string& path) {
    auto bytes = read_file_within(path, tc::max_deck_bytes());
    if (bytes.ok()) return std::move(*bytes);
    // Refused on its size before a byte is read, as the deck's reader
    // would refuse it once read.
    if (bytes.error().code == "too_large")
        return op_error_new("unreadable_deck", "the file is larger than " + std::to_string(tc::max_deck_bytes()) + " bytes");
    return op_error_new("save_copy", "could not read the presentation's copy: " + bytes.error().message);
}

OpResult<TcConverted> convert_tc_chart(IDispatch* application) {
    auto targets = tc_targets_in_selection(application);
    if (targets.empty()) return op_error_new("not_tc", "select a chart from another add-in, or one of its labels");
    // One shape of the chart is enough, a label included, because the chart read below names all
    // its shapes. With several charts selected, only the one owning the first target is converted.
    const TcTarget& target = targets.front();
    auto presentation = dispatch_get_object(target.slide.get(), "Parent");
    if (!presentation) return powerpoint_error(std::move(presentation).error());
    // Checked before the copy is saved, so a presentation that cannot be edited is refused without
    // that work.
    if (auto editable = check_presentation_editable(application, presentation->get()); !editable)
        return std::move(editable).error();
    auto index = dispatch_get_f64(target.slide.get(), "SlideIndex");
    if (!index) return powerpoint_error(std::move(index).error());
    const std::int32_t slide_number = saturating_cast<std::int32_t>(*index);

    // The chart is read from a copy of the presentation as PowerPoint saves it.
    const auto start = std::chrono::steady_clock::now();
    // The error code overloads keep a missing temporary folder or a failed removal from throwing.
    std::error_code ec;
    const std::filesystem::path copy = std::filesystem::temp_directory_path(ec) /
                                       ("kg-tc-" + std::to_string(::getpid()) + "-" +
                                        std::to_string(copy_sequence().fetch_add(1)) + ".pptx");
    platform::com::Variant path(platform::com::make_bstr(copy.string())), format(platform::com::make_i4(kSaveAsOpenXml));
    // SaveCopyAs leaves the open presentation with its own name and path, where SaveAs would
    // switch it to the temporary file.
    auto saved = dispatch_invoke(presentation->get(), "SaveCopyAs", kCallFlags, {*path, *format});
    // Held in an optional so that the copy can be removed before either failure is returned. It is
    // filled only after a successful save, which is why the test of saved must come before bytes
    // is read.
    std::optional<OpResult<std::string>> bytes;
    if (saved) bytes = read_saved_deck_copy(copy.string());
    std::filesystem::remove(copy, ec);
    if (!saved)
        return op_error_new("save_copy", "could not read the presentation to convert the chart: " +
                                             com_error_text(std::move(saved).error()));
    if (!*bytes) return std::move(*bytes).error();

    // The clamp keeps a negative number from turning into a huge unsigned one.
    auto chart = tc::read_tc_chart(**bytes, static_cast<std::uint64_t>(std::max(slide_number, 0)), target.shape_name);
    if (!chart) return op_error_new(chart.error().code, chart.error().message);
    // Covers saving the copy, loading it and reading the chart, but not the drawing and inserting
    // that follow.
    const double read_ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();

    // The names come from the copy, but the shapes are looked up on the live slide, where they are
    // measured and later deleted.
    auto shapes = find_shapes_by_tc_names(target.slide.get(), chart->shape_names);
    if (!shapes) return std::move(shapes).error();
    bool frame_there = !shapes->empty();
    // When the chart names its own shape, that very shape must be there: labels alone would give a
    // frame that is not the chart's.
    if (chart->chart_shape_name) {
        frame_there = false;
        for (const auto& s : *shapes)
            if (tc_name_of(s.get()) == *chart->chart_shape_name) frame_there = true;
    }
    if (!frame_there) {
        // Mapped at a size of 1 by 1 only for its error: a chart that cannot be converted anyway
        // is refused for that reason rather than for the missing shape.
        auto mapped = tc::map_tc_chart(*chart, 1.0, 1.0);
        if (!mapped) return op_error_new(mapped.error().code, mapped.error().message);
        return op_error_new("no_frame", "the chart's own shape is not on the slide; it may have been deleted");
    }
    auto frame = shapes_bounding_rect(*shapes);
    if (!frame) return std::move(frame).error();
    auto mapped = tc::map_tc_chart(*chart, frame->width, frame->height);
    if (!mapped) return op_error_new(mapped.error().code, mapped.error().message);

    // Drawn once before the insert just to learn the size it comes out at, which the canvas is
    // then corrected by.
    auto drawing = build_native_chart_drawing(mapped->document);
    if (!drawing) return std::move(drawing).error();
    if (auto fitted = fit_canvas_to_frame(mapped->document, drawing->width, drawing->height, frame->width, frame->height);
        !fitted)
        return std::move(fitted).error();

    InsertOptions options;
    // The top left corner of the old shapes' common rectangle, in the slide's own coordinates.
    options.position = std::pair{frame->x, frame->y};
    options.slide_index = slide_number;
    options.document = std::move(mapped->document);
    options.select = true;
    // Must come before the deletes, so that a failed insert still leaves the user the original
    // chart.
    auto record = insert_native_chart(application, options);
    if (!record) return std::move(record).error();
    std::uint64_t deleted = 0;
    for (const auto& s : *shapes) {
        if (auto d = dispatch_invoke(s.get(), "Delete", kCallFlags); !d) return powerpoint_error(std::move(d).error());
        ++deleted;
    }
    // Shapes of the original that came back the moment they were deleted go again.
    const std::uint64_t back = delete_tc_original_shapes(target.slide.get(), chart->shape_names);
    // Whether the other add-in is loaded is looked up only for this log line and decides nothing.
    if (back > 0)
        write_log("INFO", std::string("other add-in active: ") + (tc_addin_connected(application) ? "true" : "false") + "; " +
                              std::to_string(back) + " shapes of the original came back at once; deleted again");
    // Receives the same names, the new chart's reference and the number of shapes that have
    // already come back once.
    start_original_watch(application, target.slide.get(), chart->shape_names, record->chart_ref, back);
    std::string tail = mapped->warnings.empty() ? "" : "; " + join(mapped->warnings, "; ");
    write_log("INFO", "converted a chart from another add-in: " + chart->class_name + " (version " +
                          std::to_string(chart->version) + ") to " + mapped->chart_type + " " + record->chart_ref + ": " +
                          std::to_string(deleted) + " shapes replaced" + tail);
    // The record is moved out here, so the log line that uses its chart_ref has to stand above.
    return TcConverted{std::move(*record), mapped->chart_type, mapped->warnings, deleted, chart->version, read_ms};
}

// Both forms carry chart_ref, ms and error: a refusal has a null chart_ref and an error text, a
// success a null error. Only a refusal has a code.
Json tc_convert_reply_json(const OpResult<TcConverted>& outcome, double total_ms) {
    if (!outcome)
        return Json{{"chart_ref", nullptr}, {"ms", total_ms}, {"code", outcome.error().code}, {"error", outcome.error().message}};
    const TcConverted& c = *outcome;
    return Json{{"chart_ref", c.record.chart_ref}, {"chart_type", c.chart_type}, {"deleted", c.deleted},
                {"kept", false}, {"notes", c.notes}, {"version", c.version}, {"read_ms", c.read_ms},
                {"ms", total_ms}, {"error", nullptr}};
}

namespace {

// The wait cursor while the work runs; the cursor before it comes back
// however the work ends (a refusal, or a fault the entry guard catches).
class WaitCursorScope {
public:
    // The old cursor is taken in the initialiser, before the body sets the new one; the other way
    // round the destructor would put the wait cursor back.
    WaitCursorScope() : before_(platform::window::GetCursor()) { platform::window::SetCursor(platform::window::IDC_WAIT); }
    ~WaitCursorScope() { platform::window::SetCursor(before_); }
    // A copy would restore the cursor a second time, at the end of its own life.
    WaitCursorScope(const WaitCursorScope&) = delete;
    WaitCursorScope& operator=(const WaitCursorScope&) = delete;

private:
    std::uint32_t before_;
};

}  // namespace

Json convert_with_wait_cursor(IDispatch* application) {
    const double t0 = host_clock().now_ms();
    // The lambda bounds the cursor's scope: the earlier cursor is back before the logging and the
    // reply, and also when the conversion throws.
    auto outcome = [&] {
        const WaitCursorScope wait;
        return convert_tc_chart(application);
    }();
    const double total_ms = host_clock().now_ms() - t0;
    if (!outcome)
        write_log("WARN", "convert chart refused: " + outcome.error().message + " (" + outcome.error().code + ")");
    else if (!outcome->notes.empty())
        write_log("INFO", "converted chart without: " + join(outcome->notes, "; "));
    Json reply = tc_convert_reply_json(outcome, total_ms);
    // Stored for refusals as well, so each call that returns replaces the reply of the one before.
    last_tc_conversion() = reply;
    return reply;
}

namespace {
// Empty until the first conversion on the thread has finished.
struct ConvertTcLastReply {
    std::optional<Json> reply;
};
}  // namespace

// Hands out a reference to the calling thread's slot, which convert_with_wait_cursor writes
// through; another thread does not see that reply.
std::optional<Json>& last_tc_conversion() { return this_thread_part<ConvertTcLastReply>().reply; }

}  // namespace kg::addin
