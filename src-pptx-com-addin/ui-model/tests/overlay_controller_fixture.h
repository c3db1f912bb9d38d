// A small chart for the controller tests: a 400 × 300 point frame shown at
// one pixel per point from the window's origin, its plot inset 40, 20 on
// the left and top and 20, 30 on the right and bottom, two bars, a legend
// and a title; and a slide host whose answers the test sets.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "src-pptx-com-addin/ui-model/overlay/controller/overlay_controller.h"

namespace kg::addin::overlay::controller_fixture {

inline OverlayElement controller_element(std::string id, std::uint8_t kind, chart::Rect box,
                                         std::optional<std::uint32_t> series = std::nullopt) {
    OverlayElement e;
    e.id = std::move(id);
    e.kind = kind;
    e.x = box.x;
    e.y = box.y;
    e.width = box.width;
    e.height = box.height;
    e.series_index = series;
    return e;
}

inline std::shared_ptr<OverlayModel> controller_model(const char* chart_type = "stackedBar") {
    auto m = std::make_shared<OverlayModel>();
    m->chart_id = "c1";
    m->document = Json{{"chartType", chart_type}};
    m->has_plot_insets = true;
    m->plot_inset_origin[0] = 40;
    m->plot_inset_origin[1] = 20;
    m->plot_inset_far[0] = 20;
    m->plot_inset_far[1] = 30;
    m->elements = {
        controller_element("frame", 5, {0, 0, 400, 300}),
        controller_element("segment-0-0", 1, {100, 100, 40, 170}, 0),
        controller_element("segment-0-1", 1, {100, 60, 40, 40}, 1),
        controller_element("legend", 11, {300, 2, 90, 14}),
        controller_element("legendText-0", 2, {310, 4, 30, 10}),
        controller_element("legendText-1", 2, {350, 4, 30, 10}),
        controller_element("title", 2, {10, 2, 100, 14}),
    };
    return m;
}

inline OverlayController controller_for(std::shared_ptr<OverlayModel> model, bool engaged = true) {
    OverlayController c;
    c.model = std::move(model);
    c.placement.box = {0, 0, 400, 300};
    c.placement.view.engaged = engaged;
    c.placement.identity = {1, 7};
    c.hooks.now_ms = [] { return 1000.0; };
    return c;
}

// `selected` is PowerPoint's chart selection; the select calls change it.
struct FakeSlideHost : SlideHost {
    std::optional<ChartTarget> host_chart;
    bool covered = false;
    std::optional<chart::Rect> edit_box;
    std::vector<ChartTarget> selected;
    bool in_pane = true;
    bool chart_under = false;  // a chart lies under the point though the host offers none
    std::vector<OverlayPoint> slide_presses;
    int clears = 0, single_selects = 0;
    std::optional<ChartTarget> chart_at_point(std::int32_t, std::int32_t, std::uintptr_t) override {
        return host_chart;
    }
    bool chart_covered_at(std::int32_t, std::int32_t, const ChartIdentity&) override { return covered; }
    std::optional<chart::Rect> text_edit_box() override { return edit_box; }
    bool is_chart_selected(const ChartIdentity& id) override {
        for (const ChartTarget& t : selected)
            if (t.identity == id) return true;
        return false;
    }
    std::optional<OverlayPoint> slide_point_at(std::int32_t x, std::int32_t y, std::uintptr_t) override {
        if (!in_pane) return std::nullopt;
        return OverlayPoint{double(x), double(y)};
    }
    void note_slide_press(OverlayPoint p) override { slide_presses.push_back(p); }
    bool point_in_pane(std::int32_t, std::int32_t, std::uintptr_t) override { return in_pane; }
    bool chart_under_point(std::int32_t, std::int32_t, std::uintptr_t) override {
        return chart_under || host_chart.has_value();
    }
    std::vector<ChartTarget> selected_charts() override { return selected; }
    void clear_chart_selection() override {
        selected.clear();
        ++clears;
    }
    void select_chart(const ChartTarget& t) override {
        selected = {t};
        ++single_selects;
    }
    void select_charts(const std::vector<ChartTarget>& list) override { selected = list; }
};

}  // namespace kg::addin::overlay::controller_fixture
