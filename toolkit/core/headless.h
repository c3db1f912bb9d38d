// A window with no window system: frames run from scripted input events on
// an injected clock, and each gives the context's output, its shapes turned
// into pixels (points x pixels per point) and the painted picture. Window
// commands act on the headless window: its size, title, focus, closing, and
// screenshots (delivered with the next frame's input, as a real window does).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "platform/clock/clock.h"
#include "toolkit/core/context.h"
#include "toolkit/image/image.h"
#include "toolkit/paint/renderer.h"

namespace kg::toolkit {

// The largest frame a window paints: 16,384 pixels a side and at most the
// area of an 8K display (7,680 x 4,320 pixels, 127 MiB a picture). A size
// asked beyond it (a script's resize to 60,000 x 60,000) becomes the
// largest of its shape within it, not a frame the machine cannot hold or
// paint in time.
inline constexpr int kMaxFrameSide = 16384;
inline constexpr double kMaxFrameArea = 7680.0 * 4320.0;
struct FrameSize {
    int width = 1;
    int height = 1;
};
// A size in pixels within those limits: each side rounded into
// 1 .. kMaxFrameSide (one that is not a number becomes 1), then both made
// smaller in proportion (rounded down) while the area is too large.
FrameSize fit_frame_size(double width, double height);

struct HeadlessOptions {
    int width = 640;   // pixels
    int height = 480;
    double native_pixels_per_point = 1;
    Color clear = Color::rgb(0xFFFFFF);
    // Each rendered frame hands out a copy of the window's pixels. Off, a
    // frame's `image` stays empty and `last_image` shows the pixels in
    // place: a window's frames then cost what a window system's do (the
    // copy of a large window is a few MB per frame).
    bool copy_image = true;
};

struct HeadlessFrame {
    FullOutput output;
    PaintList pixels;  // the output's shapes in pixels
    Image image;       // empty when the frame was not rendered or not copied
};

// The first widget of the frame whose accessible label is `label` (what a
// test or a client clicks by name); null when none has it.
const WidgetRecord* widget_labelled(const HeadlessFrame& frame, std::string_view label);

class HeadlessWindow {
public:
    HeadlessWindow(std::shared_ptr<FontSet> fonts, const platform::Clock& clock, HeadlessOptions options = {});

    Context& ctx() { return ctx_; }
    // The pixels of the last rendered frame, kept by the window until the
    // next one; null before any.
    const Image* last_image() const { return last_image_; }
    // Whether the last frame changed any pixel of the picture: false when it
    // was not rendered or its list was the one painted before (a window
    // then has nothing new to show).
    bool last_frame_painted() const { return last_painted_; }
    // One frame with these events (after any screenshot events due).
    // Errors: those of the renderer.
    Result<HeadlessFrame> run_frame(std::vector<Event> events, const std::function<void(Context&)>& app,
                                    bool render = true);

    // A window system's window changed size or moved to a display of
    // another scale; the next frame is laid out for it.
    void resize(int width, int height, double native_pixels_per_point);
    void set_clear_color(Color clear) { options_.clear = clear; }
    // Makes the picture the next frame paints into at the window's size now
    // (a window system's window does this while it waits to paint).
    void prepare_frame_image();

    int width() const { return options_.width; }
    int height() const { return options_.height; }
    const std::string& title() const { return title_; }
    bool closed() const { return closed_; }
    // Takes the close request: true once for each Close command, so that a
    // program that asks first (unsaved work) and stays open can be asked
    // again later.
    bool take_close_request() {
        const bool asked = closed_;
        closed_ = false;
        return asked;
    }
    bool focused() const { return focused_; }
    // What the window commands asked of the window's place on the desktop
    // (a headless window has no decorations: its outer size is its inner
    // size, in points of the display).
    bool visible() const { return visible_; }
    Point outer_position() const { return outer_pos_; }
    Size outer_size() const;
    int raise_count() const { return raised_; }
    bool maximized() const { return maximized_; }
    int minimize_count() const { return minimized_; }

private:
    Context ctx_;
    std::unique_ptr<Renderer> renderer_;  // painting with the context's fonts
    const platform::Clock& clock_;
    HeadlessOptions options_;
    std::vector<Event> due_;  // screenshot events for the next frame
    std::string title_;
    bool closed_ = false;
    bool focused_ = true;
    bool visible_ = true;
    Point outer_pos_;
    int raised_ = 0;
    bool maximized_ = false;
    int minimized_ = 0;
    const Image* last_image_ = nullptr;  // the renderer's
    bool last_painted_ = false;
};

// One step of an input script: move the clock on, then run a frame with the events.
struct ScriptFrame {
    double advance_ms = 16;
    std::vector<Event> events;
};
Result<std::vector<HeadlessFrame>> run_script(HeadlessWindow& window, platform::TestClock& clock,
                                              const std::vector<ScriptFrame>& script,
                                              const std::function<void(Context&)>& app, bool render = true);

// A paint list in points turned into pixels.
PaintList scale_paint_list(const PaintList& list, double pixels_per_point);

}  // namespace kg::toolkit
