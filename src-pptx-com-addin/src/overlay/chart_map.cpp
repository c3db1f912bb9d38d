/*
 * Answers where the native charts of the visible slide lie on screen, from a per-thread snapshot
 * that hit tests read without calling the host. A scan walks from window to pane to slide, then
 * either refreshes the kept entries by shape id or reads the slide's shapes anew, and stores the
 * result once it is complete. Queries turn a screen pixel into slide points through the stored
 * mapping and walk the entries, which are kept bottom first. Copied charts are found during a full
 * read but renamed in a separate call, which has to come before the next scan because each scan
 * starts with an empty copy list.
 */
#include "src-pptx-com-addin/src/overlay/chart_map.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "base/numbers.h"
#include "platform/com/variant.h"
#include "src-pptx-com-addin/host/host_clock.h"
#include "src-pptx-com-addin/host/log.h"
#include "src-pptx-com-addin/src/native/chart_copies.h"
#include "src-pptx-com-addin/src/native/chart_ref.h"
#include "src-pptx-com-addin/src/native/native_tags.h"
#include "src-pptx-com-addin/src/native/om_helpers.h"

namespace kg::addin {

namespace pw = platform::window;
namespace com = platform::com;

namespace {

// Compared with a strict "greater than", so a shape exactly 24 points from a chart still counts as
// near and is read on each refresh.
constexpr double kFarPt = 24;
constexpr double kFarRereadMs = 150;
// Caps the shape count taken from the host, and with it the loop of a full read and the index
// arithmetic of a refresh.
constexpr std::int32_t kMaxShapes = 100000;

// Assigning a new map reuses this same object, so a reference to the map survives a scan, but
// iterators and references into its entries do not.
ChartMap& map_cell() {
    thread_local ChartMap map;
    return map;
}

double now_ms() { return host_clock().now_ms(); }

// One failed read discards the other three, so callers never see a rectangle mixing real and
// default values.
std::optional<RectPt> read_rect(IDispatch* shape) {
    auto l = dispatch_get_f64(shape, "Left");
    auto t = dispatch_get_f64(shape, "Top");
    auto w = dispatch_get_f64(shape, "Width");
    auto h = dispatch_get_f64(shape, "Height");
    if (!l || !t || !w || !h) return std::nullopt;
    return RectPt{*l, *t, *w, *h};
}

// A rectangle's distance from another, 0 when they meet.
double rect_gap(const RectPt& a, const RectPt& b) {
    // On each axis at most one difference is positive for boxes that lie apart, and overlap falls
    // back to 0. With gaps of 30 across and 40 down the result is hypot(30, 40) = 50.
    const double dx = std::max({0.0, b.left - (a.left + a.width), a.left - (b.left + b.width)});
    const double dy = std::max({0.0, b.top - (a.top + a.height), a.top - (b.top + b.height)});
    return std::hypot(dx, dy);
}

// Charts are never marked, so a refresh reads them each time. Without any chart in the list,
// all_of over nothing is true and the remaining entries become far.
void mark_far(std::vector<ChartMapEntry>& entries) {
    // These pointers lead into the vector itself, so it must not grow or shrink while they are in
    // use.
    std::vector<const RectPt*> charts;
    for (const auto& e : entries)
        if (e.key) charts.push_back(&e.rect);
    for (auto& e : entries) {
        if (e.key) continue;
        e.far = std::all_of(charts.begin(), charts.end(), [&](const RectPt* c) { return rect_gap(e.rect, *c) > kFarPt; });
    }
}

// The turned-rectangle (or ellipse) test, without parts.
bool shape_contains(const ChartMapEntry& e, double x, double y) {
    // The hidden flag is not looked at here; callers test it themselves.
    return rotated_box_contains(e.rect, e.rotation, e.ellipse, x, y);
}

std::int32_t px(double v) { return saturating_cast<std::int32_t>(v); }

// Hit rectangles of a chart group: only when the group reaches more than
// 6 points beyond its "frame" item (a legend placed outside the chart) are
// its visible items' boxes kept, merged where they lie within 24 points
// of each other, so that the empty stretch between the chart and its
// legend is no part of it. None for a turned group, a chart without that
// stretch, one box after merging, or any failed call. The frame item's
// rectangle, when read, goes into `frame`.
constexpr double kChartMapOutsidePt = 6, kChartMapMergePt = 24;
constexpr std::int32_t kChartMapMaxItems = 300;  // bounds the merging's work

std::vector<RectPt> chart_hit_rects(IDispatch* group, const RectPt& box, std::optional<RectPt>& frame_out) {
    frame_out.reset();
    // An unreadable rotation counts as turned. The hit rectangles are compared without any
    // rotation, so they would be wrong for a turned group.
    if (dispatch_get_f64(group, "Rotation").value_or(1) != 0) return {};
    auto items = dispatch_get_object(group, "GroupItems");
    if (!items) return {};
    com::VARIANT frame_name = com::make_bstr("frame");
    auto frame_item = dispatch_call_object(items->get(), "Item", {frame_name});
    // The name string still belongs to this function after the call, and is freed before the
    // result is checked so that the early returns below do not leak it.
    com::VariantClear(&frame_name);
    if (!frame_item || !frame_item->get()) return {};
    auto frame = read_rect(frame_item->get());
    if (!frame) return {};
    // Handed out before the remaining checks, so a chart that ends up without hit rectangles still
    // has its frame.
    frame_out = *frame;
    // Each side is tested on its own. A group from 100 to 500 across with a frame from 100 to 400
    // reaches 100 points out on the right, which is more than 6.
    const bool outside = frame->left - box.left > kChartMapOutsidePt || frame->top - box.top > kChartMapOutsidePt ||
                         (box.left + box.width) - (frame->left + frame->width) > kChartMapOutsidePt ||
                         (box.top + box.height) - (frame->top + frame->height) > kChartMapOutsidePt;
    if (!outside) return {};
    auto count = dispatch_get_f64(items->get(), "Count");
    // A single item can never leave the two boxes needed at the end, so it is not worth reading.
    if (!count || *count < 2 || *count > kChartMapMaxItems) return {};
    const std::int32_t n = saturating_cast<std::int32_t>(*count);
    std::vector<RectPt> rects;  // the visible items' boxes
    // The host's collections count from 1, hence the inclusive upper bound.
    for (std::int32_t i = 1; i <= n; ++i) {
        auto item = dispatch_call_object(items->get(), "Item", {com::make_i4(i)});
        if (!item || !item->get()) return {};
        auto r = read_rect(item->get());
        // A list with one box missing would make that part of the chart unclickable, so the whole
        // group rectangle is used instead.
        if (!r) return {};
        // An unreadable flag counts as shown; the host gives -1 for true and 0 for false.
        const bool visible = dispatch_get_f64(item->get(), "Visible").value_or(-1) != 0;
        // A box flat in one direction, such as a straight line, is kept; one without any extent is
        // dropped.
        if (visible && (r->width > 0 || r->height > 0)) rects.push_back(*r);
    }
    // Merge the first close pair into its bounding box until none is left.
    auto close = [](const RectPt& a, const RectPt& b) {
        // Both axes must be within reach. A box ending at 100 and another starting at 120 are
        // close across, since 120 <= 100 + 24; one starting at 125 is not.
        return a.left - kChartMapMergePt <= b.left + b.width && b.left <= a.left + a.width + kChartMapMergePt &&
               a.top - kChartMapMergePt <= b.top + b.height && b.top <= a.top + a.height + kChartMapMergePt;
    };
    // The search starts over after each merge because the grown box may now reach one that was too
    // far before. Each merge removes a box, so the loop ends after at most size - 1 merges.
    for (bool merged = true; merged;) {
        merged = false;
        for (std::size_t i = 0; i < rects.size() && !merged; ++i)
            for (std::size_t j = i + 1; j < rects.size() && !merged; ++j) {
                if (!close(rects[i], rects[j])) continue;
                const RectPt& a = rects[i];
                const RectPt& b = rects[j];
                const double l = std::fmin(a.left, b.left), t = std::fmin(a.top, b.top);
                const double r = std::fmax(a.left + a.width, b.left + b.width), btm = std::fmax(a.top + a.height, b.top + b.height);
                // The references a and b point into the vector, so the four edges have to be
                // worked out before this write changes one of them.
                rects[i] = RectPt{l, t, r - l, btm - t};
                // The last box fills the hole, which keeps removal cheap; the order of the boxes
                // carries no meaning.
                rects[j] = rects.back();
                rects.pop_back();
                merged = true;
            }
    }
    if (rects.size() < 2) return {};
    return rects;
}

// Among entries sharing a chart_ref the lowest shape id keeps it; the
// others are copies, with their offset from it.
std::vector<ChartCopy> find_chart_copies(const std::vector<ChartMapEntry>& entries) {
    std::vector<ChartCopy> out;
    for (const ChartMapEntry& e : entries) {
        if (!e.chart_ref) continue;
        // With shape ids 5, 9 and 12 on one ref, the walk from 9 or 12 ends at 5 and both are
        // listed with offsets from 5, while 5 finds itself and is left out.
        const ChartMapEntry* kept = &e;
        for (const ChartMapEntry& o : entries)
            if (o.chart_ref == e.chart_ref && o.shape_id < kept->shape_id) kept = &o;
        if (kept != &e)
            out.push_back(ChartCopy{e.shape_id, *e.chart_ref, e.rect.left - kept->rect.left, e.rect.top - kept->rect.top});
    }
    return out;
}

}  // namespace

const ChartMap& chart_map() { return map_cell(); }

std::size_t adopt_copied_charts(IDispatch* application) {
    // The list is emptied before anything can fail, so a copy is tried once per full scan and not
    // over and over.
    std::vector<ChartCopy> copies = std::exchange(map_cell().copies, {});
    if (copies.empty()) return 0;
    const std::int64_t slide_id = map_cell().slide_id;
    auto slide = dispatch_get_path(application, "ActiveWindow.View.Slide");
    if (!slide) return 0;
    auto id = slide_id_of(slide->get());
    // The shape ids were collected on the slide that was scanned; on another slide the same id may
    // belong to an unrelated shape.
    if (!id || saturating_cast<std::int64_t>(*id) != slide_id) return 0;  // another slide by now
    auto shapes = dispatch_get_object(slide->get(), "Shapes");
    if (!shapes) return 0;
    std::size_t adopted = 0;
    std::vector<PastedShape> renewed_charts;
    for (const ChartCopy& copy : copies) {
        auto renewed = renew_copied_chart_id(application, shapes->get(), copy.shape_id, copy.dx, copy.dy);
        if (!renewed) {
            write_log("WARN", "shape " + std::to_string(copy.shape_id) + " copies a chart and keeps its ref: " +
                                  renewed.error().message + " (" + renewed.error().code + ")");
            // One refused copy does not hold up the others.
            continue;
        }
        write_log("INFO", "shape " + std::to_string(copy.shape_id) + " is a copy of " + copy.chart_ref +
                              "; it gets its own ref " + *renewed + " (0120)");
        // Patched in place so that look-ups by ref stop seeing the copy under the old ref before
        // the next scan. The shape id, and so the key, is unchanged at this point.
        for (ChartMapEntry& e : map_cell().entries)
            if (e.key && e.shape_id == copy.shape_id) e.chart_ref = *renewed;
        // Looked up by the new ref, as the settling step below needs the group object; a copy not
        // found here still counts as adopted.
        if (auto chart = find_native_chart(application, *renewed)) renewed_charts.push_back(PastedShape{chart->group, *renewed});
        ++adopted;
    }
    // The copies joined the scale links they brought along, as a pasted
    // chart does: each link is settled among the slide's charts (a redraw
    // rebuilds groups, so the map is read again).
    if (settle_pasted_scale_links(slide->get(), renewed_charts)) invalidate_chart_map();
    return adopted;
}

// Instead of turning the box, the point is turned back about the box's centre and compared with
// the half sizes. For a 100 by 20 box at (0, 0) turned 90 degrees, the point (50, 50) is 40 below
// the centre; turned back it gives u = 40, v = 0, which lies inside 50 and 10.
bool rotated_box_contains(const RectPt& r, double rotation, bool oval, double x, double y) {
    if (!(r.width > 0 || r.height > 0)) return false;
    const double a = rotation * std::numbers::pi / 180.0;
    const double dx = x - (r.left + r.width / 2), dy = y - (r.top + r.height / 2);
    const double u = std::cos(a) * dx + std::sin(a) * dy;
    const double v = std::cos(a) * dy - std::sin(a) * dx;
    if (oval) {
        // Both half sizes are divisors below, so a flat oval has to leave here.
        if (!(r.width > 0 && r.height > 0)) return false;
        const double nu = u / (r.width / 2), nv = v / (r.height / 2);
        return nu * nu + nv * nv <= 1;
    }
    // A flat box, such as a horizontal line, still passes the check above and contains just the
    // points exactly on it.
    return std::abs(u) <= r.width / 2 && std::abs(v) <= r.height / 2;
}

ShapeLook read_shape_visible_rotation_type(IDispatch* shape, std::int32_t type) {
    ShapeLook look;
    look.hidden = dispatch_get_f64(shape, "Visible").value_or(-1) == 0;
    // The kind of autoshape is asked for type 1 alone, which spares a host call for other shapes.
    if (type == 1) look.oval = dispatch_get_f64(shape, "AutoShapeType").value_or(0) == 9;
    look.rotation = dispatch_get_f64(shape, "Rotation").value_or(0);
    return look;
}

bool shape_contains_point(IDispatch* shape, const RectPt& box, double x, double y) {
    // An unreadable type becomes 0, which is never an oval, so the shape is tested as a plain box.
    const double type = dispatch_get_f64(shape, "Type").value_or(0);
    const ShapeLook look = read_shape_visible_rotation_type(shape, saturating_cast<std::int32_t>(type));
    return !look.hidden && rotated_box_contains(box, look.rotation, look.oval, x, y);
}

bool point_covered_above_chart(const std::vector<ChartMapEntry>& entries, const ChartKey& key, double x, double y) {
    auto at = std::find_if(entries.begin(), entries.end(), [&](const ChartMapEntry& e) { return e.key && *e.key == key; });
    if (at == entries.end()) return false;
    // Later entries lie higher in the z-order. Another chart counts as cover too, with its whole
    // rectangle and not its hit rectangles.
    return std::any_of(at + 1, entries.end(), [&](const ChartMapEntry& e) { return !e.hidden && shape_contains(e, x, y); });
}

std::optional<std::pair<double, double>> read_slide_size(IDispatch* page_setup) {
    auto width = dispatch_get_f64(page_setup, "SlideWidth");
    if (!width) return std::nullopt;
    auto height = dispatch_get_f64(page_setup, "SlideHeight");
    if (!height) return std::nullopt;
    return std::pair{*width, *height};
}

bool refresh_chart_map_entries(std::vector<ChartMapEntry>& entries, IDispatch* shapes, std::int32_t offset, bool stale,
                               std::vector<std::pair<std::int64_t, ComPtr<IDispatch>>>* groups) {
    for (std::size_t i = 0; i < entries.size(); ++i) {
        ChartMapEntry& e = entries[i];
        // The id of a skipped entry is not checked either; that waits for the next stale pass.
        if (e.far && !stale) continue;
        // Added as doubles, where the sum cannot overflow, and narrowed afterwards.
        const std::int32_t index = saturating_cast<std::int32_t>(double(offset) + double(i));
        auto item = dispatch_call_object(shapes, "Item", {com::make_i4(index)});
        if (!item || !item->get()) return false;
        auto id = dispatch_get_f64(item->get(), "Id");
        // A differing id means shapes were added, removed or reordered, so the entries no longer
        // line up with the host's indexes.
        if (!id || saturating_cast<std::int64_t>(*id) != e.shape_id) return false;
        auto r = read_rect(item->get());
        if (!r) return false;
        if (!e.key) {
            // A shape near a chart (or any, once stale) may have been hidden,
            // turned or made an oval since.
            auto type = dispatch_get_f64(item->get(), "Type");
            if (!type) return false;
            const ShapeLook look = read_shape_visible_rotation_type(item->get(), saturating_cast<std::int32_t>(*type));
            e.rotation = look.rotation;
            e.hidden = look.hidden;
            e.ellipse = look.oval;
        } else if (!(*r == e.rect)) {
            // Differences under 0.01 points count as the same size, which saves reading the
            // group's items on a plain move. A chart going from left 100 to left 130 has its parts
            // and frame shifted by 30.
            if (std::fabs(r->width - e.rect.width) < 0.01 && std::fabs(r->height - e.rect.height) < 0.01) {
                // Moved, not resized: the parts move along.
                const double dx = r->left - e.rect.left, dy = r->top - e.rect.top;
                for (RectPt& part : e.parts) {
                    part.left += dx;
                    part.top += dy;
                }
                if (e.frame) {
                    e.frame->left += dx;
                    e.frame->top += dy;
                }
            } else {
                // Resized: the parts are read again from the group's items.
                e.parts = chart_hit_rects(item->get(), *r, e.frame);
            }
        }
        // Stored last, because the move and resize tests above need the old rectangle.
        e.rect = *r;
        // The shape is moved out here, so nothing may use the item after this. Charts are never
        // far, so a successful pass collects each one.
        if (e.key && groups) groups->emplace_back(e.shape_id, std::move(*item));
    }
    return true;
}

std::optional<std::vector<ChartMapEntry>> refresh_cached_chart_entries(
    std::vector<ChartMapEntry> cached, const ChartMapRefresh& context,
    std::vector<std::pair<std::int64_t, ComPtr<IDispatch>>>* groups) {
    // With 12 shapes and 5 entries the offset is 8, so the entries stand for items 8 to 12. An
    // empty list, from a slide without charts, comes back empty without a host call.
    const std::int64_t offset = std::max<std::int64_t>(0, std::int64_t(context.shape_count) + 1 - std::int64_t(cached.size()));
    if (!refresh_chart_map_entries(cached, context.shapes, std::int32_t(std::min<std::int64_t>(offset, kMaxShapes + 1)),
                                   context.stale, groups))
        return std::nullopt;
    return cached;
}

// Also sets the scan count back to 0 and drops copies that wait for their ids.
void reset_chart_map() { map_cell() = ChartMap{}; }

// The entries stay in place: look-ups by ref, key or shape id still answer from them, while
// queries by screen point find nothing until the next scan.
void invalidate_chart_map() { map_cell().built = false; }

// Stored as given. Point queries need the built flag set, and each entry with a key needs a
// chart_ref as well, since queries read one after testing the other.
void set_chart_map(ChartMap map) { map_cell() = std::move(map); }

void scan_chart_map(IDispatch* application, ChartMapReads* reads) {
    const double start = now_ms();
    if (reads) *reads = ChartMapReads{};
    std::vector<std::pair<std::int64_t, ComPtr<IDispatch>>> groups;
    // The old map is taken out first, so after a failed build there is nothing to reuse and the
    // next successful scan is a full one.
    ChartMap old = std::move(map_cell());
    map_cell() = ChartMap{};
    ChartMap& out = map_cell();
    out.scans = old.scans;  // a failed build keeps the count, the times are 0
    // Everything is collected first and stored at the end; a failure leaves
    // the map cleared.
    auto build = [&]() -> std::optional<ChartMap> {
        const pw::Hwnd main = find_main_window();
        if (!main || pw::IsIconic(main) || !pw::IsWindowVisible(main)) return std::nullopt;
        const pw::Hwnd document = find_mdi_document_window(main);
        if (!document || !pw::IsWindowVisible(document)) return std::nullopt;  // hidden behind the backstage
        auto windows = dispatch_get_object(application, "Windows");
        if (!windows) return std::nullopt;
        auto count = collection_count(windows->get());
        if (!count || *count < 1) return std::nullopt;
        auto shows = dispatch_get_object(application, "SlideShowWindows");
        // A running slide show ends the build, but failing to read the collection does not.
        if (shows) {
            if (auto n = collection_count(shows->get()); n && *n > 0) return std::nullopt;
        }
        auto window = dispatch_get_object(application, "ActiveWindow");
        if (!window) return std::nullopt;
        auto view_type = dispatch_get_f64(window->get(), "ViewType");
        // Setting bit 8 lets exactly two values through, 1 (slide view) and 9 (normal view); 2,
        // for instance, becomes 10 and is refused.
        if (!view_type || (saturating_cast<std::int32_t>(*view_type) | 8) != 9) return std::nullopt;
        auto mapped = points_to_screen_pixels(window->get());
        // Two levels: the call itself may fail, or succeed without a mapping.
        if (!mapped || !*mapped) return std::nullopt;
        const ScreenMapping mapping = **mapped;
        // May be missing without ending the build; two missing captions compare equal in the reuse
        // test.
        auto caption = dispatch_get_string(window->get(), "Caption");
        auto presentation = dispatch_get_path(window->get(), "Presentation");
        if (!presentation) return std::nullopt;
        auto full_name = dispatch_get_string(presentation->get(), "FullName");
        // The slide pane: the pane that shows the slide's centre.
        std::optional<pw::Point> centre;
        // A 960 by 540 slide at scale 1.5 with origin (200, 100) has its centre at pixel (920,
        // 505). If the size cannot be read, the pane search runs without a centre.
        if (auto setup = dispatch_get_object(presentation->get(), "PageSetup"))
            if (auto size = read_slide_size(setup->get()))
                centre = pw::Point{px((size->first / 2) * mapping.scale_x + mapping.origin_x),
                                   px((size->second / 2) * mapping.scale_y + mapping.origin_y)};
        WindowSplits splits;
        if (auto v = dispatch_get_f64(window->get(), "SplitHorizontal")) splits.horizontal = *v;
        if (auto v = dispatch_get_f64(window->get(), "SplitVertical")) splits.vertical = *v;
        const std::optional<DocumentPane> pane = find_document_panes(main, centre, splits);
        if (!pane) return std::nullopt;
        auto slide = dispatch_get_path(window->get(), "View.Slide");
        if (!slide || !full_name) return std::nullopt;
        auto slide_id = slide_id_of(slide->get());
        auto shapes = dispatch_get_object(slide->get(), "Shapes");
        if (!slide_id || !shapes) return std::nullopt;
        auto n = collection_count(shapes->get());
        if (!n) return std::nullopt;
        const auto shape_count = std::clamp(saturating_cast<std::int32_t>(*n), 0, kMaxShapes);

        // Filled apart from the stored map, so any return before the end leaves that one cleared.
        ChartMap m;
        m.mapping = mapping;
        m.document_window = document;
        m.pane_px = pane->rect;
        m.pane_window = pane->hwnd;
        if (caption) m.caption = *caption;
        m.presentation = *full_name;
        m.slide_id = saturating_cast<std::int64_t>(*slide_id);
        m.shape_count = shape_count;
        // Carried over unchanged; a full read adds 1, and that difference later tells a full read
        // from a refresh.
        m.scans = old.scans;
        m.last_scan_ms = old.last_scan_ms;
        m.last_full_read_ms = old.last_full_read_ms;

        // An equal count does not prove equal shapes, as one may have replaced another; the id
        // check during the refresh covers the shapes it reads.
        const bool reuse = old.built && old.slide_id == m.slide_id && old.shape_count == shape_count &&
                           old.caption == m.caption && old.document_window == document;
        if (reuse) {
            // Same slide, same shapes: the kept entries are brought up to
            // date. Shapes far from every chart are read again only once the
            // map is stale (150 ms since the last read of them all); a shape
            // whose id changed (a chart group replaced) makes the read a full
            // one. Commands that change shapes ask for a full read at once
            // (invalidate_chart_map).
            const bool stale = now_ms() - old.last_full_read_ms >= kFarRereadMs;
            // The kept entries are refreshed where they lie (the old map
            // is not used again either way).
            groups.clear();
            if (auto fresh = refresh_cached_chart_entries(std::move(old.entries), {shapes->get(), shape_count, stale},
                                                          reads ? &groups : nullptr)) {
                m.entries = std::move(*fresh);
                // Set after stale passes alone. If each refresh moved this time on, frequent syncs
                // would keep the far shapes from ever being read again.
                if (stale) m.last_full_read_ms = now_ms();
                // A moved chart or shape can change which entries are near, so the marks are
                // worked out again from the new rectangles.
                mark_far(m.entries);
                if (reads) {
                    reads->window = std::move(*window);
                    reads->splits = splits;
                }
                // The copy list stays empty on this path, as copies are searched for in a full
                // read.
                return m;
            }
        }
        // A refresh that failed halfway may have collected some groups already; they would appear
        // twice.
        groups.clear();

        // A full read: from the top down to the lowest chart.
        std::vector<ChartMapEntry> top_down;
        // With 6 shapes and charts at 2 and 5, the list runs 6, 5, 4, 3, 2, 1 and this ends at 5,
        // so shape 1 is cut off and the stored order becomes 2 to 6. Without a chart it stays 0
        // and the list ends up empty.
        std::size_t through_lowest_chart = 0;
        for (std::int32_t i = shape_count; i >= 1; --i) {
            auto item = dispatch_call_object(shapes->get(), "Item", {com::make_i4(i)});
            if (!item) return std::nullopt;
            ChartMapEntry e;
            auto id = dispatch_get_f64(item->get(), "Id");
            auto r = read_rect(item->get());
            if (!id || !r) return std::nullopt;
            e.shape_id = saturating_cast<std::int64_t>(*id);
            e.rect = *r;
            if (auto chart_id = native_chart_id_of_shape(item->get())) {
                e.chart_ref = *chart_id;  // already "pptcom:<id>"
                // Key and chart_ref are set together; the queries rely on finding both or neither.
                e.key = ChartKey{*full_name, m.slide_id, e.shape_id};
                e.parts = chart_hit_rects(item->get(), e.rect, e.frame);
                if (reads) groups.emplace_back(e.shape_id, *item);
            } else {
                const double type = dispatch_get_f64(item->get(), "Type").value_or(0);
                const ShapeLook look = read_shape_visible_rotation_type(item->get(), saturating_cast<std::int32_t>(type));
                e.rotation = look.rotation;
                e.hidden = look.hidden;
                e.ellipse = look.oval;
            }
            top_down.push_back(std::move(e));
            if (top_down.back().key) through_lowest_chart = top_down.size();
        }
        top_down.resize(through_lowest_chart);  // shapes below the lowest chart are left out
        m.entries.assign(top_down.rbegin(), top_down.rend());
        mark_far(m.entries);
        m.copies = find_chart_copies(m.entries);
        m.scans += 1;
        m.last_full_read_ms = now_ms();
        if (reads) {
            reads->window = std::move(*window);
            reads->splits = splits;
        }
        return m;
    };
    std::optional<ChartMap> built = build();
    // Leaves the map cleared and the caller's reads empty; groups collected so far are released
    // with the local list.
    if (!built) return;
    built->built = true;
    if (reads) {
        reads->chart_groups = std::move(groups);
        reads->fresh = true;
    }
    const bool full = built->scans != old.scans;
    map_cell() = std::move(*built);
    const double took = now_ms() - start;
    // Written after the move, which would overwrite them. A refresh changes this time alone and
    // keeps the duration of the last full read.
    map_cell().last_refresh_ms = took;
    if (full) map_cell().last_scan_ms = took;
}

std::optional<std::pair<double, double>> screen_to_slide_point(pw::Hwnd hwnd, pw::Point p) {
    const ChartMap& m = map_cell();
    if (!m.built) return std::nullopt;
    // Accepts the document window or any window inside it, so a click in another window at the
    // same position does not hit a chart.
    if (hwnd != m.document_window && !pw::IsChild(m.document_window, hwnd)) return std::nullopt;
    // The right and bottom edges lie outside, as usual for window rectangles.
    if (p.x < m.pane_px.left || p.x >= m.pane_px.right || p.y < m.pane_px.top || p.y >= m.pane_px.bottom)
        return std::nullopt;
    // Undoes the mapping to pixels: with origin 200 and scale 1.5, pixel 920 is slide point 480.
    return std::pair{(p.x - m.mapping.origin_x) / m.mapping.scale_x, (p.y - m.mapping.origin_y) / m.mapping.scale_y};
}

// When hit rectangles exist they replace the outline altogether, so the stretch between a chart
// and its legend does not count as inside.
bool entry_contains_point(const ChartMapEntry& e, double x, double y) {
    if (e.hidden) return false;
    if (!e.parts.empty()) {
        for (const RectPt& r : e.parts)
            if (x >= r.left && x <= r.left + r.width && y >= r.top && y <= r.top + r.height) return true;
        return false;
    }
    return shape_contains(e, x, y);
}

std::optional<ChartAtPoint> chart_at_screen_point(pw::Hwnd hwnd, pw::Point p) {
    auto pt = screen_to_slide_point(hwnd, p);
    if (!pt) return std::nullopt;
    const auto& entries = map_cell().entries;
    // From the topmost entry down. Hidden shapes and a chart's empty stretch do not contain the
    // point, so the search goes on to what lies beneath them.
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        if (!entry_contains_point(*it, pt->first, pt->second)) continue;
        if (!it->key) return std::nullopt;  // another shape covers the point
        return ChartAtPoint{*it->chart_ref, *it->key, it->rect};
    }
    return std::nullopt;
}

// The topmost shown shape whose whole outline holds the point decides: true if it is a chart whose
// hit rectangles miss the point. A chart without hit rectangles never gives true, as both tests
// are then the same.
bool point_in_chart_gap(pw::Point p, pw::Hwnd hwnd) {
    auto pt = screen_to_slide_point(hwnd, p);
    if (!pt) return false;
    const auto& entries = map_cell().entries;
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        if (it->hidden || !shape_contains(*it, pt->first, pt->second)) continue;
        return it->key && !entry_contains_point(*it, pt->first, pt->second);
    }
    return false;
}

// Takes no window, so the pane's rectangle is the sole limit on the point. An unbuilt map or a
// point outside the pane counts as not covered.
bool chart_covered_at_screen_point(pw::Point p, const ChartKey& key) {
    const ChartMap& m = map_cell();
    if (!m.built) return false;
    if (p.x < m.pane_px.left || p.x >= m.pane_px.right || p.y < m.pane_px.top || p.y >= m.pane_px.bottom) return false;
    const double x = (p.x - m.mapping.origin_x) / m.mapping.scale_x, y = (p.y - m.mapping.origin_y) / m.mapping.scale_y;
    return point_covered_above_chart(m.entries, key, x, y);
}

std::optional<std::pair<ChartKey, bool>> find_chart_entry(std::string_view chart_ref) {
    std::optional<std::pair<ChartKey, bool>> out;
    for (const auto& e : map_cell().entries) {
        if (!e.chart_ref || *e.chart_ref != chart_ref) continue;
        if (out) {
            // The second match settles the answer, and the key stays that of the lower entry in
            // the z-order.
            out->second = false;
            break;
        }
        out = std::pair{*e.key, true};
    }
    return out;
}

bool chart_map_has_key(const ChartKey& key) {
    const auto& entries = map_cell().entries;
    // An entry without a key compares unequal to any key, so covering shapes need no test of their
    // own.
    return std::any_of(entries.begin(), entries.end(), [&](const ChartMapEntry& e) { return e.key == key; });
}

// Nothing means the map has no such chart; an empty list means the chart is hit by its whole
// rectangle.
std::optional<std::vector<RectPt>> chart_parts_of_shape(std::int64_t shape_id) {
    for (const auto& e : map_cell().entries)
        if (e.key && e.shape_id == shape_id) return e.parts;
    return std::nullopt;
}

std::optional<Json> chart_map_entry_json(const ChartMapEntry& e, const std::optional<ScreenMapping>& mapping) {
    if (!e.chart_ref) return std::nullopt;
    auto rect_json = [](const RectPt& r) {
        return Json{{"height", r.height}, {"left", r.left}, {"top", r.top}, {"width", r.width}};
    };
    Json parts = Json::array();
    for (const RectPt& r : e.parts) parts.push_back(rect_json(r));
    Json out{{"chart_ref", *e.chart_ref},
             {"slide_id", e.key ? e.key->slide_id : 0},
             {"shape_id", e.key ? e.key->shape_id : e.shape_id},
             {"bounds_pt", rect_json(e.rect)},
             {"parts_pt", std::move(parts)},
             {"bounds_px", nullptr}};
    if (mapping) {
        const pw::Rect r = points_rect_to_pixels(*mapping, e.rect);
        out["bounds_px"] = Json{{"left", r.left}, {"top", r.top}, {"right", r.right}, {"bottom", r.bottom}};
    }
    return out;
}

Json chart_map_json() {
    const ChartMap& m = map_cell();
    Json charts = Json::array();
    std::size_t covering = 0;
    for (const auto& e : m.entries) {
        // After an invalidation the kept charts are still listed, but with null pixel bounds, as
        // their mapping may be out of date.
        if (auto j = chart_map_entry_json(e, m.built ? std::optional(m.mapping) : std::nullopt)) charts.push_back(*j);
        // Counts the entries that are not charts, including hidden and far ones, and not just
        // those that overlap a chart.
        if (!e.key) ++covering;
    }
    return Json{{"slide_id", m.built ? Json(m.slide_id) : Json(nullptr)},
                {"charts", std::move(charts)},
                {"covering_shapes", covering},
                {"scans", m.scans},
                {"last_scan_ms", m.last_scan_ms},
                {"last_refresh_ms", m.last_refresh_ms}};
}

}  // namespace kg::addin
