// The toolkit core's scripted demo: a title bar panel with buttons laid out
// from the right, a side panel, a central panel with a wrapped text label, a
// counter button and a button that opens a pop-up of colours. A script of
// pointer moves and clicks (aimed at widgets by name, through the last
// frame's widget records) runs it headless; kg-paint writes its frames, the
// tests compare them with golden pictures and the benchmark times them.
#pragma once

#include <string>
#include <vector>

#include "base/result.h"
#include "toolkit/core/headless.h"

namespace kg::toolkit {

inline constexpr int kDemoWidth = 480;
inline constexpr int kDemoHeight = 300;

struct DemoState {
    int count = 0;
    std::string colour = "none";
};

void demo_app(Context& ctx, DemoState& state);

// The frames of the demo script: the first frame; the pointer on "Add" (with
// its tooltip after the delay); "Add" clicked twice; "Colour" clicked (the
// pop-up open); "Green" clicked; the next frame (the pop-up closed).
struct DemoRun {
    std::vector<HeadlessFrame> frames;
    std::vector<std::string> names;  // what each frame shows, for file names
    DemoState state;
};
Result<DemoRun> run_demo(std::shared_ptr<FontSet> fonts, double pixels_per_point = 1);

// A frame of `count` buttons in a wrapping layout (the benchmark's load).
void many_widgets_app(Context& ctx, int count);

}  // namespace kg::toolkit
