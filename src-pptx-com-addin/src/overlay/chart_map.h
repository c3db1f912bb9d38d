// The chart map: what the overlay knows of the visible slide between two
// syncs, so that hit tests on screen points never ask the host: the shapes
// from the lowest native chart upwards (z-order, bottom first) with their
// rectangles in points, the mapping from slide points to screen pixels, the
// document window and the slide pane's rectangle. `scan_chart_map` rebuilds
// it once per sync; every query reads the stored map only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/json.h"
#include "platform/window/windows.h"
#include "src-pptx-com-addin/com/dispatch_call.h"
#include "src-pptx-com-addin/src/native/chart_ref.h"
#include "src-pptx-com-addin/src/overlay/view_geometry.h"

namespace kg::addin {

struct ChartMapEntry {
    std::vector<RectPt> parts;  // hit rectangles; empty: the shape's own rectangle
    std::int64_t shape_id = 0;
    std::optional<ChartKey> key;        // native charts only
    std::optional<std::string> chart_ref;  // "pptcom:<id>", native charts only
    double rotation = 0;
    bool hidden = false;
    bool ellipse = false;
    RectPt rect;
    // A native chart's "frame" item (the chart's own box; the group reaches
    // beyond it where a legend lies outside); none when it could not be read
    // (a turned group), and the group's rectangle stands for it.
    std::optional<RectPt> frame;
    // Not a chart and more than 24 points from every chart: kept as it is
    // by a refresh unless the map is stale.
    bool far = false;
    friend bool operator==(const ChartMapEntry&, const ChartMapEntry&) = default;
};

// A chart group the host copied (with its tags): it shares the chart_ref of
// a group with a lower shape id, and stands (dx, dy) points from it.
struct ChartCopy {
    std::int64_t shape_id = 0;
    std::string chart_ref;
    double dx = 0, dy = 0;
};

struct ChartMap {
    bool built = false;
    ScreenMapping mapping;
    platform::window::Hwnd document_window = 0;
    platform::window::Rect pane_px;
    platform::window::Hwnd pane_window = 0;  // the slide pane's window
    std::optional<std::string> caption;
    std::string presentation;  // the FullName of the deck the slide is in
    std::int64_t slide_id = 0;
    std::int32_t shape_count = 0;
    std::vector<ChartMapEntry> entries;
    // The copies the last full scan found, waiting for their own ids.
    std::vector<ChartCopy> copies;
    std::uint64_t scans = 0;
    double last_scan_ms = 0, last_refresh_ms = 0, last_full_read_ms = 0;
};

// This thread's map.
const ChartMap& chart_map();
void reset_chart_map();
// The next scan reads every shape again (after a command changed shapes).
void invalidate_chart_map();

// What a build read of the host that the rest of the same sync needs
// again: the active window, its splits and the native charts' group
// shapes by shape id. Kept only for the length of one tick (it holds
// references to the host's objects); empty when the build failed.
struct ChartMapReads {
    ComPtr<IDispatch> window;
    WindowSplits splits;
    std::vector<std::pair<std::int64_t, ComPtr<IDispatch>>> chart_groups;
    bool fresh = false;  // the map was built by this read
};

// Rebuilds the map from the active window (cleared on any failure); with
// `reads`, what it read is handed on there.
void scan_chart_map(IDispatch* application, ChartMapReads* reads = nullptr);
// Gives the copies the last full scan found their own ids (the group with
// the lowest shape id keeps the ref), outside the scan: a sync never
// writes to the host. No undo entry is started, so the change joins the
// host's own (the paste that made the copy). Each adopted copy is logged
// at INFO and takes its new ref in the map; a failure is logged at WARN
// and the next full scan finds the copy again. Answers how many were
// adopted.
std::size_t adopt_copied_charts(IDispatch* application);

// Replaces the map (tests and benchmarks of the queries).
void set_chart_map(ChartMap map);

struct ChartAtPoint {
    std::string chart_ref;
    ChartKey key;
    RectPt rect;
};
std::optional<std::pair<double, double>> screen_to_slide_point(platform::window::Hwnd hwnd, platform::window::Point p);
std::optional<ChartAtPoint> chart_at_screen_point(platform::window::Hwnd hwnd, platform::window::Point p);
bool point_in_chart_gap(platform::window::Point p, platform::window::Hwnd hwnd);
bool chart_covered_at_screen_point(platform::window::Point p, const ChartKey& key);
// The key of the first entry carrying the ref, and whether it is the only one.
std::optional<std::pair<ChartKey, bool>> find_chart_entry(std::string_view chart_ref);
bool chart_map_has_key(const ChartKey& key);
std::optional<std::vector<RectPt>> chart_parts_of_shape(std::int64_t shape_id);

// Whether a point (slide points) lies in a box turned by `rotation`
// degrees (clockwise on the screen) about its centre, or in the oval the
// box holds; the edges count. A box without width and height, and an oval
// without both, contains nothing.
bool rotated_box_contains(const RectPt& box, double rotation, bool oval, double x, double y);

// A shape's hidden flag (Visible 0), oval flag (an autoshape, type 1, of
// AutoShapeType 9) and rotation (0 when unreadable).
struct ShapeLook {
    bool hidden = false, oval = false;
    double rotation = 0;
};
ShapeLook read_shape_visible_rotation_type(IDispatch* shape, std::int32_t type);
// The shape (read from the host) contains the point in the given box.
bool shape_contains_point(IDispatch* shape, const RectPt& box, double x, double y);
// A shown shape above the native chart of `key` covers the point; false
// when no chart of the entries has the key.
bool point_covered_above_chart(const std::vector<ChartMapEntry>& entries, const ChartKey& key, double x, double y);
// SlideWidth and SlideHeight of a PageSetup, or nothing when one fails.
std::optional<std::pair<double, double>> read_slide_size(IDispatch* page_setup);

// The kept entries of the previous scan brought up to date in place, the
// entry i standing for Shapes.Item(offset + i): each shape's Id must still
// be the entry's and its rectangle is read again; a moved chart's parts
// move along, a resized chart's parts are read again from its items, and
// the other shapes' look (hidden, oval, rotation) is read again. Far
// entries are passed on unread unless `stale`. False when a call fails or
// an Id differs: the entries
// are then partly refreshed and the caller reads the slide afresh. With
// `groups`, the charts' group shapes are collected there.
struct ChartMapRefresh {
    IDispatch* shapes = nullptr;
    std::int32_t shape_count = 0;
    bool stale = false;
};
bool refresh_chart_map_entries(std::vector<ChartMapEntry>& entries, IDispatch* shapes, std::int32_t offset, bool stale,
                               std::vector<std::pair<std::int64_t, ComPtr<IDispatch>>>* groups = nullptr);
// The kept entries refreshed for the slide's current shape count (they
// line up with the topmost shapes: offset count + 1 - entries, at least 0,
// which makes the first look-up fail); nothing when the refresh of any
// entry fails. The charts' groups go to `groups` when given.
std::optional<std::vector<ChartMapEntry>> refresh_cached_chart_entries(
    std::vector<ChartMapEntry> cached, const ChartMapRefresh& context,
    std::vector<std::pair<std::int64_t, ComPtr<IDispatch>>>* groups = nullptr);

// A point inside an entry: its parts, or its turned rectangle or ellipse.
bool entry_contains_point(const ChartMapEntry& e, double x, double y);

// One chart of the map as JSON (keys sorted): chart_ref, slide_id,
// shape_id, bounds_pt, parts_pt, bounds_px (null without a mapping);
// nothing for an entry without chart_ref.
std::optional<Json> chart_map_entry_json(const ChartMapEntry& e, const std::optional<ScreenMapping>& mapping);
Json chart_map_json();

}  // namespace kg::addin
