// A simulated application with a deck of native charts, for the native
// chart operations' tests. The deck is set up on the model directly; the
// code under test reaches it only through the Application's IDispatch.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "src-pptx-com-addin/host/tests/log_fixture.h"
#include "sim/ppt/model.h"

namespace kg::addin::testing {

class NativeDeck : public LogHome {
protected:
    void SetUp() override {
        LogHome::SetUp();
        app = sim::ppt::SimApp::create(clock_);
        pres = app->add_presentation();
        slide1 = app->add_slide(*pres, 1);
        slide2 = app->add_slide(*pres, 2);
        app_obj = app->application();
    }
    void TearDown() override {
        app_obj = nullptr;
        app.reset();
        LogHome::TearDown();
    }

    // A chart group (frame and one bar) on a slide, tagged as stored.
    sim::ppt::ShapePtr add_chart(const sim::ppt::SlidePtr& slide, const std::string& id, const std::string& marker = "1",
                            const std::string& doc = R"({"chartType":"stackedBar","id":"x"})") {
        auto frame = app->add_shape(*slide, sim::ppt::msoAutoShape, 100, 50, 400, 300);
        frame->name = "frame";
        frame->tags.add("KGNATIVEEL", "frame");
        auto bar = app->add_shape(*slide, sim::ppt::msoAutoShape, 120, 100, 40, 200);
        bar->name = "bar-0-0";
        bar->tags.add("KGNATIVEEL", "bar-0-0");
        auto group = app->group_shapes({frame, bar}, "Korvagraph chart");
        group->tags.add("KGNATIVE", marker);
        group->tags.add("KGNATIVEID", id);
        group->tags.add("KGNATIVEDOC", doc);
        return group;
    }

    std::shared_ptr<sim::ppt::SimApp> app;
    platform::com::ComPtr<platform::com::IDispatch> app_obj;
    sim::ppt::PresentationPtr pres;
    sim::ppt::SlidePtr slide1, slide2;
};

}  // namespace kg::addin::testing
