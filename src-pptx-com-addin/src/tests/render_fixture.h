// A simulated application with one blank slide, and hand-made element
// shape descriptions, for the tests of drawing charts into shapes.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src-pptx-com-addin/host/tests/log_fixture.h"
#include "sim/ppt/model.h"
#include "src-pptx-com-addin/src/render/prop_batches.h"
#include "src-pptx-com-addin/src/render/shape_plan.h"

namespace kg::addin::testing {

// Holds the application, presentation and slide that a test draws on, made afresh for each test.
// It builds on LogHome, which supplies the clock that the simulated application runs on.
class RenderSlide : public LogHome {
protected:
    // LogHome goes first because create() takes its clock_.
    void SetUp() override {
        LogHome::SetUp();
        app = sim::ppt::SimApp::create(clock_);
        pres = app->add_presentation();
        slide = app->add_slide(*pres, 1);
        app_obj = app->application();
        slide_obj = app->object_of(slide);
    }
    // Takes things down in the reverse order: the interface pointers are released while the
    // application behind them still exists, and LogHome goes last.
    void TearDown() override {
        slide_obj = nullptr;
        app_obj = nullptr;
        app.reset();
        LogHome::TearDown();
    }
    // Keys have the form "Shapes.AddPolyline". A call that was never made has no entry and counts
    // as 0.
    std::uint64_t calls_of(const std::string& key) const {
        auto it = app->call_counts.find(key);
        return it == app->call_counts.end() ? 0 : it->second;
    }
    // Only builds the rule; it takes effect once the test pushes it to app->faults. The
    // description comes back in the error message, as "injected AddShape".
    sim::ppt::FaultRule fault(const std::string& member, const std::string& object = {}) {
        sim::ppt::FaultRule f;
        f.member = member;
        f.object = object;
        f.description = "injected " + member;
        return f;
    }

public:
    // Colours hold red in the low byte, so the default 0x0000FF is red.
    static ShapeSpec rect(std::string id, double l, double t, double w, double h, std::int32_t fill = 0x0000FF) {
        ShapeSpec s;
        s.kind = ShapeKind::Rectangle;
        s.id = std::move(id);
        s.x = l;
        s.y = t;
        s.w = w;
        s.h = h;
        s.fill_present = true;
        s.fill_color.rgb = fill;
        return s;
    }
    // Here w and h are the signed way from start to end, so they may be negative.
    static ShapeSpec line(std::string id, double l, double t, double w, double h, std::int32_t rgb = 0x808080) {
        ShapeSpec s;
        s.kind = ShapeKind::Line;
        s.id = std::move(id);
        s.x = l;
        s.y = t;
        s.w = w;
        s.h = h;
        s.line_present = true;
        s.line_color.rgb = rgb;
        s.line_weight = 1;
        return s;
    }
    static ShapeSpec text(std::string id, std::string text, double l, double t, double w, double h) {
        ShapeSpec s;
        s.kind = ShapeKind::TextBox;
        s.id = std::move(id);
        // emplace() creates the optional text, so it must come before the lines that set its font,
        // size and alignment.
        s.text.emplace().text = std::move(text);
        s.text->font = "Arial";
        s.text->size = 9;
        s.text->align = 3;
        s.x = l;
        s.y = t;
        s.w = w;
        s.h = h;
        return s;
    }

protected:
    std::shared_ptr<sim::ppt::SimApp> app;
    sim::ppt::PresentationPtr pres;
    sim::ppt::SlidePtr slide;
    platform::com::ComPtr<platform::com::IDispatch> app_obj, slide_obj;
};

}  // namespace kg::addin::testing
