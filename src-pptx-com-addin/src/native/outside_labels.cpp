/*
 * Converts the places of the legend and size key between slide points and fractions of the plot
 * area. place_outside_chart_labels takes the slide place as given and recomputes x and y, while
 * settle_outside_chart_writes runs after a batch of edits and can go the other way, deriving a
 * slide place from x and y. Both rely on placement_frame_of, which lays the document out through
 * the engine, so they test the cheap conditions first. The functions that return an optional
 * document leave their input untouched, but the settlement changes the document it is given.
 */
#include "src-pptx-com-addin/src/native/outside_labels.h"

#include <algorithm>
#include <cmath>

#include "base/number_text.h"
#include "src-pptx-com-addin/src/native/chart_read.h"
#include "src-pptx-com-addin/src/render/chart_build.h"
#include "src-pptx-com-addin/plan/chart_frame.h"

namespace kg::addin {

namespace {

constexpr const char* kOutsideBoxes[] = {"legend", "sizeKey"};

// A missing key and a value of another kind look alike to the caller, so a slideLeft holding text
// counts as not set.
std::optional<double> num_field(const Json& box, const char* key) {
    auto it = box.find(key);
    if (it == box.end() || !it->is_number()) return std::nullopt;
    return it->get<double>();
}


// The canvas with the plot area as its inner area.
plan::FrameInsets frame_insets_of(const PlacementFrame& f) {
    // The right and bottom insets are what the canvas has left over: a canvas 400 wide with a plot
    // 300 wide starting at 50 leaves 50 on the right.
    return {f.canvas_width,  f.canvas_height,
            f.plot_left,     f.canvas_width - f.plot_left - f.plot_width,
            f.plot_top,      f.canvas_height - f.plot_top - f.plot_height};
}


// Compares whole paths, so "legend.slideLeft" counts as a write of that field but a write to
// "legend" itself does not.
bool wrote(const std::vector<std::string>& paths, const std::string& box, const char* field) {
    return std::find(paths.begin(), paths.end(), box + "." + field) != paths.end();
}

}  // namespace

std::optional<PlacementFrame> placement_frame_of(const Json& document, double origin_left, double origin_top) {
    auto layout = cartesian_layout_with_tls(document);
    if (!layout) return std::nullopt;
    const chart::Rect plot = layout->plot_frame();
    PlacementFrame f;
    f.origin_left = origin_left;
    f.origin_top = origin_top;
    const chart::ChartModel& model = layout->context.model;
    // A canvas size of zero or less counts as unset and takes the engine's default, so the insets
    // are measured from a real extent.
    f.canvas_width = model.canvas_width > 0 ? model.canvas_width : chart::kDefaultCanvasWidth;
    f.canvas_height = model.canvas_height > 0 ? model.canvas_height : chart::kDefaultCanvasHeight;
    f.plot_left = plot.x;
    f.plot_top = plot.y;
    f.plot_width = plot.width;
    f.plot_height = plot.height;
    return f;
}

std::optional<std::pair<double, double>> free_outside_position(const Json& doc, std::string_view key) {
    if (!doc.is_object()) return std::nullopt;
    const auto it = doc.find(std::string(key));
    if (it == doc.end() || !it->is_object()) return std::nullopt;
    const Json& o = *it;
    const auto field = [&o](const char* name) -> const Json* {
        const auto f = o.find(name);
        return f == o.end() ? nullptr : &*f;
    };
    const Json *position = field("position"), *outside = field("outsideChart"), *left = field("slideLeft"),
               *top = field("slideTop");
    // The kind is tested before get<bool>, which throws on a value that is not a boolean.
    if (!position || *position != "free" || !outside || !outside->is_boolean() || !outside->get<bool>()) return std::nullopt;
    if (!left || !top || !left->is_number() || !top->is_number()) return std::nullopt;
    return std::pair{left->get<double>(), top->get<double>()};
}

// Moves the slide place only and leaves x and y as they were: slideLeft 100 with dx 12 becomes
// 112.
std::optional<Json> shift_outside_chart_items(const Json& doc, double dx, double dy) {
    Json copy = doc;
    bool shifted = false;
    for (const char* key : {"legend", "sizeKey"}) {
        const auto place = free_outside_position(doc, key);
        if (!place) continue;
        copy[key]["slideLeft"] = place->first + dx;
        copy[key]["slideTop"] = place->second + dy;
        shifted = true;
    }
    if (!shifted) return std::nullopt;
    return copy;
}

std::optional<Json> place_outside_chart_labels(const Json& document, double origin_left, double origin_top) {
    if (!document.is_object()) return std::nullopt;
    // This scan comes before placement_frame_of because that lays out the whole document; a
    // document without an outside box returns before paying for it.
    bool any = false;
    for (const char* name : kOutsideBoxes)
        if (free_outside_position(document, name)) any = true;
    if (!any) return std::nullopt;
    auto frame = placement_frame_of(document, origin_left, origin_top);
    if (!frame) return std::nullopt;
    Json copy = document;
    bool changed = false;
    for (const char* name : kOutsideBoxes) {
        const auto place = free_outside_position(document, name);
        if (!place) continue;
        Json& box = copy[name];
        const auto [x, y] =
            plan::slide_point_to_ratio(place->first, place->second, frame->origin_left, frame->origin_top,
                                       frame_insets_of(*frame));
        const auto sx = num_field(box, "x"), sy = num_field(box, "y");
        // One differing coordinate is enough to rewrite both, but a box with neither x nor y as a
        // number is not given them. The 1e-9 margin keeps plain rounding from counting as a
        // change.
        if ((sx && std::fabs(*sx - x) > 1e-9) || (sy && std::fabs(*sy - y) > 1e-9)) {
            box["x"] = x;
            box["y"] = y;
            changed = true;
        }
    }
    if (!changed) return std::nullopt;
    return copy;
}

// The values are read from the document, which must already hold the batch, while paths only tell
// which fields the batch wrote. When a box got both a slide place and x or y, the slide place
// wins.
std::vector<std::string> settle_outside_chart_writes(Json& document, const std::vector<std::string>& paths, IDispatch* group) {
    std::vector<std::string> notes;
    // The recorded frame comes first, and the group's own Left and Top serve only when both can be
    // read. It is called late, and only for a box that needs it, since it reads from PowerPoint
    // and lays out the chart.
    auto frame_of = [&]() -> std::optional<PlacementFrame> {
        double ol = 0, ot = 0;
        if (auto f = read_chart_frame(group)) {
            ol = f->left;
            ot = f->top;
        } else if (auto l = dispatch_get_f64(group, "Left"), t = dispatch_get_f64(group, "Top"); l && t) {
            ol = *l;
            ot = *t;
        } else {
            return std::nullopt;
        }
        return placement_frame_of(document, ol, ot);
    };
    for (const char* name_c : kOutsideBoxes) {
        const std::string name = name_c;
        auto it = document.find(name);
        if (it == document.end() || !it->is_object()) continue;
        Json& box = *it;
        // A batch that wrote outsideChart has decided for itself: an explicit false is not turned
        // back to true here.
        if (wrote(paths, name, "outsideChart")) continue;
        if (auto o = box.find("outsideChart"); o != box.end() && o->is_boolean() && o->get<bool>()) continue;
        const bool w = wrote(paths, name, "slideLeft") || wrote(paths, name, "slideTop");
        const bool free = box.value("position", Json()) == "free";
        // A slide place makes a box free only if the batch did not also write its position:
        // slideLeft together with position "top" leaves the box at "top".
        if (!free && (!w || wrote(paths, name, "position"))) continue;
        const double x = num_field(box, "x").value_or(0), y = num_field(box, "y").value_or(0);
        if (w) {
            // When only slideLeft was written, slideTop is derived from the present x and y,
            // because free_outside_position accepts a box only with both numbers.
            if (!num_field(box, "slideLeft") || !num_field(box, "slideTop")) {
                auto f = frame_of();
                if (!f) continue;
                const auto [sl, st] = plan::ratio_to_slide_point(x, y, f->origin_left, f->origin_top, frame_insets_of(*f));
                if (!num_field(box, "slideLeft")) box["slideLeft"] = sl;
                if (!num_field(box, "slideTop")) box["slideTop"] = st;
            }
            box["position"] = "free";
            box["outsideChart"] = true;
            notes.push_back(name + ".outsideChart set to true: a slide place (slideLeft, slideTop) puts the " + name +
                            " outside the chart, where it stays when the chart moves");
            continue;
        }
        // A free box that the batch did not move is left alone, even if it already lies off the
        // canvas.
        if (!wrote(paths, name, "x") && !wrote(paths, name, "y")) continue;
        auto f = frame_of();
        if (!f) continue;
        // Tests the point in canvas units, with the edges counting as inside. For a plot 300 wide
        // starting at 50 on a canvas 400 wide, x 1.1 gives 380 and stays inside, while x 1.2 gives
        // 410 and makes the box an outside one.
        const double cx = x * f->plot_width + f->plot_left, cy = y * f->plot_height + f->plot_top;
        if (cx >= 0 && cx <= f->canvas_width && cy >= 0 && cy <= f->canvas_height) continue;
        const auto [sl, st] = plan::ratio_to_slide_point(x, y, f->origin_left, f->origin_top, frame_insets_of(*f));
        box["outsideChart"] = true;
        box["slideLeft"] = sl;
        box["slideTop"] = st;
        notes.push_back(name + ".outsideChart set to true: x and y put the " + name +
                        " outside the chart, which would otherwise be pulled inside; it sits at slideLeft " +
                        fixed_decimals(sl, 1) + ", slideTop " + fixed_decimals(st, 1) +
                        " points and stays there when the chart moves");
    }
    return notes;
}

}  // namespace kg::addin
