/*
 * Works out which chart the user means, from the last press or from the selection, and keeps the
 * switch of the convert suggestion. note_slide_press stores a point, which tc_target_under_press
 * later resolves to a shape; find_tc_shapes_on_slide widens a selected shape to the frame around
 * it. Both walk the slide's shapes with several COM calls per shape, so each keeps its latest
 * answer under a key. All of this state sits in one thread-local cell.
 */
#include "src-pptx-com-addin/src/convert/tc_detect.h"

#include <filesystem>

#include "base/file_replace.h"
#include "base/numbers.h"
#include "src-pptx-com-addin/com/dispatch_call.h"
#include "src-pptx-com-addin/host/env.h"
#include "src-pptx-com-addin/host/log.h"
#include "src-pptx-com-addin/tc/read_chart.h"

namespace kg::addin {

namespace {

constexpr std::string_view kTcDataObject = "thinkcellActiveDocDoNotDelete";

struct SlidePress {
    double x = 0, y = 0;
    std::optional<std::int64_t> slide_id;  // unbound until the first lookup
};

// What a cached press answer depends on. With the shape count in the key, adding or deleting a
// shape leads to a new walk.
struct PressHitKey {
    double x = 0, y = 0;
    std::int64_t slide_id = 0;
    std::int32_t shape_count = 0;
    friend bool operator==(const PressHitKey&, const PressHitKey&) = default;
};
struct PressHit {
    std::string name;
    TcBox box;
};

// Describes the selected shape, not the frame found around it, so moving or resizing that shape
// leads to a new search.
struct DetectionKey {
    std::int64_t slide_id = 0;
    std::string name;
    TcBox box;
    friend bool operator==(const DetectionKey&, const DetectionKey&) = default;
};

struct DetectionCells {
    std::optional<SlidePress> press;
    // The outer optional is empty when nothing is cached; the inner one is empty when a finished
    // walk found no shape, so misses are cached as well.
    std::optional<std::pair<PressHitKey, std::optional<PressHit>>> press_hit;
    std::optional<std::pair<DetectionKey, TcDetection>> detection;
    std::optional<bool> suggest;
};

DetectionCells& cells() {
    thread_local DetectionCells c;
    return c;
}

// The think-cell shape name, or "" for shapes that are no chart shape.
std::string chart_shape_tc_name(IDispatch* shape) {
    auto tag = read_shape_tag(shape, tc::kShapeTag);
    // Both an unreadable tag and this reserved value become the empty name, the one sign callers
    // test to skip a shape.
    if (!tag || *tag == kTcDataObject) return {};
    return *tag;
}

ComResult<TcBox> box_of(IDispatch* shape) {
    TcBox b;
    double* out[] = {&b.left, &b.top, &b.width, &b.height};
    const char* names[] = {"Left", "Top", "Width", "Height"};
    for (int k = 0; k < 4; ++k) {
        auto v = dispatch_get_f64(shape, names[k]);
        if (!v) return std::move(v).error();
        *out[k] = *v;
    }
    return b;
}

// Edges count as inside: a box with left 10 and width 20 holds x = 10 and x = 30.
bool box_holds(const TcBox& b, double x, double y) {
    return b.left <= x && x <= b.left + b.width && b.top <= y && y <= b.top + b.height;
}

// Topmost first; an object-model failure gives an error.
ComResult<std::optional<PressHit>> tc_shape_under_point(IDispatch* shapes, std::int32_t count, double x, double y) {
    // Shape indexes are 1-based and rise from back to front, so counting down meets the topmost
    // shape first.
    for (std::int32_t i = count; i >= 1; --i) {
        platform::com::Variant index(platform::com::make_i4(i));
        auto shape = dispatch_call_object(shapes, "Item", {*index});
        if (!shape) return std::move(shape).error();
        std::string name = chart_shape_tc_name(shape->get());
        if (name.empty()) continue;
        auto box = box_of(shape->get());
        if (!box) return std::move(box).error();
        if (box_holds(*box, x, y)) return std::optional<PressHit>(PressHit{std::move(name), *box});
    }
    return std::optional<PressHit>();
}

// SlideID stays with a slide when slides are reordered, which a slide index would not.
std::optional<std::int64_t> slide_id_of(IDispatch* slide) {
    auto id = dispatch_get_f64(slide, "SlideID");
    if (!id) return std::nullopt;
    return saturating_cast<std::int64_t>(*id);
}

}  // namespace

void note_slide_press(double x, double y) {
    DetectionCells& c = cells();
    // No slide is at hand here, so the id stays empty until tc_target_under_press fills it in.
    c.press = SlidePress{x, y, std::nullopt};
    c.press_hit.reset();
    c.detection.reset();
}

std::optional<TcTarget> tc_target_under_press(IDispatch* application) {
    DetectionCells& c = cells();
    if (!c.press) return std::nullopt;
    auto slide = dispatch_get_path(application, "ActiveWindow.View.Slide");
    if (!slide) return std::nullopt;
    auto id = slide_id_of(slide->get());
    if (!id) return std::nullopt;
    // The first lookup ties the press to the slide then in view. On another slide the press gives
    // nothing but is kept, so it answers again once the user returns.
    if (!c.press->slide_id) c.press->slide_id = *id;
    if (*c.press->slide_id != *id) return std::nullopt;
    auto shapes = dispatch_get_object(slide->get(), "Shapes");
    if (!shapes) return std::nullopt;
    auto count = dispatch_get_f64(shapes->get(), "Count");
    if (!count) return std::nullopt;
    const PressHitKey key{c.press->x, c.press->y, *id, saturating_cast<std::int32_t>(*count)};
    if (!c.press_hit || !(c.press_hit->first == key)) {
        auto hit = tc_shape_under_point(shapes->get(), key.shape_count, key.x, key.y);
        // A failed walk is not cached, so the next call tries again.
        if (!hit) return std::nullopt;
        c.press_hit = std::pair{key, *hit};
    }
    const std::optional<PressHit>& hit = c.press_hit->second;
    if (!hit) return std::nullopt;
    TcTarget t;
    t.shape_name = hit->name;
    t.slide = std::move(*slide);
    t.left = hit->box.left, t.top = hit->box.top, t.width = hit->box.width, t.height = hit->box.height;
    return t;
}

bool tc_target_present(IDispatch* application) { return !tc_targets_in_selection(application).empty(); }

std::optional<TcDetection> find_tc_shapes_on_slide(IDispatch* application) {
    auto targets = tc_targets_in_selection(application);
    if (targets.empty()) return std::nullopt;
    const TcTarget& target = targets.front();
    auto id = slide_id_of(target.slide.get());
    if (!id) return std::nullopt;
    DetectionCells& c = cells();
    const DetectionKey key{*id, target.shape_name, {target.left, target.top, target.width, target.height}};
    if (c.detection && c.detection->first == key) {
        TcDetection hit = c.detection->second;
        // How the shape was selected is not part of the key, so the cached value is brought up to
        // date with the present selection.
        hit.from_text_selection = target.from_text_selection;
        return hit;
    }
    const double cx = target.left + target.width * 0.5, cy = target.top + target.height * 0.5;
    // Starting from the selected shape's own box means the frame never has a smaller area. For a
    // 100 x 20 shape at (50, 40) the centre is (100, 50); a 400 x 300 box at (0, 0) holds that
    // point, and 120000 > 2000 makes it the frame. On equal areas the earlier box stays.
    TcBox best = key.box;
    auto shapes = dispatch_get_object(target.slide.get(), "Shapes");
    if (!shapes) return std::nullopt;
    auto count = dispatch_get_f64(shapes->get(), "Count");
    if (!count) return std::nullopt;
    for (std::int32_t i = 1; i <= saturating_cast<std::int32_t>(*count); ++i) {
        platform::com::Variant index(platform::com::make_i4(i));
        auto shape = dispatch_call_object(shapes->get(), "Item", {*index});
        if (!shape) return std::nullopt;
        if (chart_shape_tc_name(shape->get()).empty()) continue;
        auto box = box_of(shape->get());
        if (!box) return std::nullopt;
        if (box_holds(*box, cx, cy) && box->width * box->height > best.width * best.height) best = *box;
    }
    // This is the page setup object of the slide's presentation; both slide sizes are read from
    // it.
    auto width = dispatch_get_path(target.slide.get(), "Parent.PageSetup");
    if (!width) return std::nullopt;
    auto sw = dispatch_get_f64(width->get(), "SlideWidth");
    auto sh = dispatch_get_f64(width->get(), "SlideHeight");
    if (!sw || !sh) return std::nullopt;
    TcDetection found{*id, best, *sw, *sh, target.from_text_selection};
    // Reached only after every read succeeded, so a partial result is never cached.
    c.detection = std::pair{key, found};
    return found;
}

SuggestSwitch suggest_switch_in(const std::optional<std::string>& settings_text) {
    const std::optional<Json> parsed = addin_settings_object(settings_text);
    if (!parsed) return {};
    const Json& s = *parsed;
    // A value that is not a boolean counts as absent: with "no" under the newer key and false
    // under the older one, the result is off, from the older key.
    if (s.contains("suggest_tc_convert") && s["suggest_tc_convert"].is_boolean())
        return {s["suggest_tc_convert"].get<bool>(), false};
    if (s.contains("suggest_thinkcell_convert") && s["suggest_thinkcell_convert"].is_boolean())
        return {s["suggest_thinkcell_convert"].get<bool>(), true};
    return {};
}

std::string settings_with_suggest(const std::optional<std::string>& settings_text, bool on) {
    Json s = addin_settings_object(settings_text).value_or(Json::object());
    s["suggest_tc_convert"] = on;
    return s.dump(2) + "\n";
}

bool suggest_convert_enabled() {
    DetectionCells& c = cells();
    if (c.suggest) return *c.suggest;
    const SuggestSwitch s = suggest_switch_in(read_addin_settings_text());
    c.suggest = s.on;
    // The older key stays in the file, but the newer one is tested first, so once this write
    // succeeds later reads no longer come through here.
    if (s.from_older_key) set_suggest_convert_setting(s.on);
    return s.on;
}

void set_suggest_convert_setting(bool on) {
    // Set before any file work, so the choice holds on this thread even when saving fails.
    cells().suggest = on;
    auto path = addin_settings_file();
    if (!path) {
        write_log("WARN", "could not save the convert suggestion setting: no home folder");
        return;
    }
    // The file is read again right before writing, so that its other keys are carried over as they
    // are now.
    const std::string text = settings_with_suggest(read_addin_settings_text(), on);
    std::error_code ec;
    std::filesystem::create_directories(path->parent_path(), ec);
    if (auto saved = replace_file(path->string(), text); !saved.ok())
        write_log("WARN", "could not save the convert suggestion setting: " + saved.error().message);
}

// Filling the cell is enough, as suggest_convert_enabled returns it before reading the file.
void set_suggest_convert_for_session(bool on) { cells().suggest = on; }

void reset_tc_detection_for_tests() { cells() = DetectionCells{}; }

}  // namespace kg::addin
