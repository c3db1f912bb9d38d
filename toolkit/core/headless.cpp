/*
 * Runs the toolkit's context without a display and plays the window system's part. run_frame
 * gathers the input, lets the context lay out the frame, carries out the commands it gave and then
 * paints, so commands already affect that frame's picture. Size, scale and focus live in the
 * window and feed the next frame's input, as do finished screenshots. Each way of setting the size
 * goes through fit_frame_size, so the stored size is always one that may be painted.
 */
#include "toolkit/core/headless.h"

#include <algorithm>
#include <cmath>

namespace kg::toolkit {
// 60,000 x 60,000 is first cut to 16,384 a side, still over the area limit; the factor is then the
// square root of the area ratio, 0.3515625, which gives 5,760 x 5,760. Rounding down keeps the
// result within the area.
FrameSize fit_frame_size(double width, double height) {
    const auto side = [](double v) {
        const double px = std::round(v);
        // Infinity and NaN are replaced before the clamp, because a NaN would pass through it and
        // the later cast to int would be undefined.
        return std::clamp(std::isfinite(px) ? px : 1.0, 1.0, static_cast<double>(kMaxFrameSide));
    };
    double w = side(width), h = side(height);
    if (w * h > kMaxFrameArea) {
        const double f = std::sqrt(kMaxFrameArea / (w * h));
        w = std::max(1.0, std::floor(w * f));
        h = std::max(1.0, std::floor(h * f));
    }
    return {static_cast<int>(w), static_cast<int>(h)};
}

PaintList scale_paint_list(const PaintList& list, double f) {
    if (f == 1) return list;
    PaintList out = list;
    for (Shape& shape : out.shapes) scale_shape(shape, f);
    return out;
}

// The context and the renderer start with the same font set; run_frame restores that match when
// the context's set changes. The clock is held by reference and must outlive the window.
HeadlessWindow::HeadlessWindow(std::shared_ptr<FontSet> fonts, const platform::Clock& clock, HeadlessOptions options)
    : ctx_(fonts), renderer_(std::make_unique<Renderer>(fonts)), clock_(clock), options_(options) {
    const FrameSize fitted = fit_frame_size(options_.width, options_.height);
    options_.width = fitted.width;
    options_.height = fitted.height;
}

Size HeadlessWindow::outer_size() const {
    return {options_.width / options_.native_pixels_per_point, options_.height / options_.native_pixels_per_point};
}

void HeadlessWindow::prepare_frame_image() { renderer_->prepare_frame(options_.width, options_.height); }

void HeadlessWindow::resize(int width, int height, double native_pixels_per_point) {
    const FrameSize fitted = fit_frame_size(width, height);
    options_.width = fitted.width;
    options_.height = fitted.height;
    // A scale that is zero, negative or not finite leaves the old one in place, since sizes in
    // points are found by dividing by it.
    if (std::isfinite(native_pixels_per_point) && native_pixels_per_point > 0)
        options_.native_pixels_per_point = std::clamp(native_pixels_per_point, 0.25, 8.0);
}

// The pointer leads into the frame's own widget list and is good only as long as that frame is.
const WidgetRecord* widget_labelled(const HeadlessFrame& frame, std::string_view label) {
    for (const WidgetRecord& w : frame.output.widgets)
        if (w.info && w.info->label == label) return &w;
    return nullptr;
}

Result<HeadlessFrame> HeadlessWindow::run_frame(std::vector<Event> events, const std::function<void(Context&)>& app,
                                                bool render) {
    RawInput raw;
    raw.native_pixels_per_point = options_.native_pixels_per_point;
    // The layout is in points, with the zoom included: 640 pixels at scale 2 and zoom 1 are 320
    // points wide.
    const double ppp = options_.native_pixels_per_point * ctx_.zoom_factor();
    raw.screen_rect = {0, 0, options_.width / ppp, options_.height / ppp};
    raw.time = clock_.now_ms() / 1000.0;
    raw.focused = focused_;
    raw.events = std::move(due_);
    // A vector that was moved from has no promised content, so it is emptied explicitly; otherwise
    // a screenshot might be delivered twice.
    due_.clear();
    raw.events.insert(raw.events.end(), std::make_move_iterator(events.begin()), std::make_move_iterator(events.end()));
    // Focus events are applied before the context runs, so the frame sees the state after the last
    // of them, and the window remembers it for later frames.
    for (const Event& e : raw.events)
        if (const auto* focus = std::get_if<FocusEvent>(&e)) focused_ = focus->focused;
    raw.focused = focused_;

    HeadlessFrame frame;
    frame.output = ctx_.run(std::move(raw), app);
    frame.pixels = scale_paint_list(frame.output.shapes, frame.output.pixels_per_point);
    bool screenshot = false;
    for (const ViewportCommand& c : frame.output.viewport_commands) {
        switch (c.kind) {
            case ViewportCommand::Kind::Focus: focused_ = true; break;
            case ViewportCommand::Kind::Close: closed_ = true; break;
            case ViewportCommand::Kind::Title: title_ = c.title; break;
            case ViewportCommand::Kind::Screenshot: screenshot = true; break;
            // The size arrives in points. The painting below uses the new pixel size at once,
            // while this frame's shapes were laid out for the old one.
            case ViewportCommand::Kind::InnerSize: {
                const double ppp = frame.output.pixels_per_point;
                const FrameSize fitted = fit_frame_size(c.size.width * ppp, c.size.height * ppp);
                options_.width = fitted.width;
                options_.height = fitted.height;
                break;
            }
            case ViewportCommand::Kind::Visible: visible_ = c.visible; break;
            case ViewportCommand::Kind::OuterPosition:
                if (std::isfinite(c.pos.x) && std::isfinite(c.pos.y)) outer_pos_ = c.pos;
                break;
            case ViewportCommand::Kind::OuterSize: {
                // An outer size is in the display's points, so the zoom has no part in it;
                // outer_size() divides by the same scale.
                const double ppp = options_.native_pixels_per_point;
                const FrameSize fitted = fit_frame_size(c.size.width * ppp, c.size.height * ppp);
                options_.width = fitted.width;
                options_.height = fitted.height;
                break;
            }
            case ViewportCommand::Kind::Raise: ++raised_; break;
            case ViewportCommand::Kind::MoveBy:
                if (std::isfinite(c.pos.x) && std::isfinite(c.pos.y))
                    outer_pos_ = Point{outer_pos_.x + c.pos.x, outer_pos_.y + c.pos.y};
                break;
            case ViewportCommand::Kind::ToggleMaximized: maximized_ = !maximized_; break;
            case ViewportCommand::Kind::Minimize: ++minimized_; break;
        }
    }
    last_painted_ = false;
    // A screenshot command forces painting even when the caller asked for none.
    if (render || screenshot) {
        // Fonts handed to the context take effect for the frame's layout;
        // the painter must draw that frame's glyphs from the same set.
        if (&renderer_->fonts() != &ctx_.fonts()) {
            // The picture is taken out before the old renderer is destroyed, so its memory can
            // serve again. last_image_ pointed into that renderer and must not outlive it.
            Image canvas = renderer_->take_frame_image();
            renderer_ = std::make_unique<Renderer>(ctx_.fonts_shared());
            renderer_->reuse_frame_image(std::move(canvas));
            last_image_ = nullptr;
        }
        // The renderer keeps the last frame's pixels and paints only where
        // the list changed.
        const std::size_t unchanged = renderer_->frame_stats().unchanged;
        auto image = renderer_->render_frame(frame.pixels, options_.width, options_.height, options_.clear);
        // On a failure the commands above have already taken effect.
        if (!image) return image.error();
        last_painted_ = renderer_->frame_stats().unchanged == unchanged;
        last_image_ = *image;
        if (options_.copy_image) frame.image = **image;
        // The picture is shared with screenshot requests only when one asks.
        if (screenshot) {
            // One copy serves all requests of the frame. It must be a copy, because the renderer
            // paints over its own pixels in the next frame, when these events are delivered.
            const auto shared = std::make_shared<const Image>(**image);
            for (const ViewportCommand& c : frame.output.viewport_commands)
                if (c.kind == ViewportCommand::Kind::Screenshot) due_.push_back(ScreenshotEvent{c.user_data, shared});
        }
    }
    return frame;
}

// The clock must be the one the window was built with, or time stands still for the app. A Close
// command does not end the script, and the first error discards the frames gathered so far, though
// the window keeps their effects.
Result<std::vector<HeadlessFrame>> run_script(HeadlessWindow& window, platform::TestClock& clock,
                                              const std::vector<ScriptFrame>& script,
                                              const std::function<void(Context&)>& app, bool render) {
    std::vector<HeadlessFrame> frames;
    frames.reserve(script.size());
    for (const ScriptFrame& step : script) {
        clock.advance_ms(step.advance_ms);
        auto frame = window.run_frame(step.events, app, render);
        if (!frame) return frame.error();
        frames.push_back(std::move(*frame));
    }
    return frames;
}

}  // namespace kg::toolkit
