// A real window for the toolkit, through SDL2: it takes SDL's events (the
// pointer, buttons, wheel, keys with their layout's meaning and place, typed
// text and the input method's text being composed, focus, resizing, moving to a display of another scale, the close
// request), turns them into the core's events in points, runs a frame,
// paints it with the toolkit's renderer and presents the picture. Window
// commands act on the SDL window (title, inner size, close, screenshots), the
// cursor follows the frame's cursor icon, and the context's clipboard is the
// system's (text; the HTML form is kept beside the text this window put
// there, as SDL2 carries text only).
//
// With SDL_VIDEODRIVER=dummy (or offscreen) it runs without a display: the
// tests feed it events through SDL_PushEvent, as the window system would.
// This library is the only code that includes SDL.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/result.h"
#include "platform/clock/clock.h"
#include "toolkit/core/headless.h"
#include "toolkit/core/window_frame.h"

union SDL_Event;

namespace kg::toolkit {

struct SdlWindowOptions {
    std::string title = "Korvagraph";
    int width = 800;  // inner size in points
    int height = 600;
    bool resizable = true;
    int min_width = 0;  // smallest inner size in points (0: none)
    int min_height = 0;
    // The display's pixels per point; none: what SDL reports (drawable size
    // over window size, 1 on most Linux displays).
    std::optional<double> pixels_per_point;
    Color clear = Color::rgb(0xFFFFFF);
    // Opened hidden (a Visible command shows it), and left out of the task
    // bar (pop-up and tool windows).
    bool hidden = false;
    bool skip_taskbar = false;
    // No frame from the window system: the application draws its own title
    // bar and says each frame where it lies (`Context::set_window_frame`);
    // presses there drag the window and its edges resize it (SDL's hit
    // test). Where the video driver has no hit test the window keeps the
    // system's frame (`hit_test_installed` says which).
    bool borderless = false;
    // The window's icon (the task bar's and the title bar's), when given.
    std::shared_ptr<const Image> icon;
};

// The application id the window system files the program's windows under
// (X11's WM_CLASS, Wayland's app id): SDL reads it from the environment
// (SDL_VIDEO_X11_WMCLASS, SDL_VIDEO_WAYLAND_WMCLASS) when its video starts,
// so it is set before the first window opens, and before the program starts
// other threads (the environment is not safe to change while another thread
// reads it). An empty id changes nothing.
void sdl_set_application_id(const std::string& id);
// The id the windows get; empty when none was set (SDL then takes the
// executable's name).
std::string sdl_application_id();

// SDL's dummy video driver (no display: tests, benchmarks) for the windows
// opened from now on, over any SDL_VIDEODRIVER of the environment; chosen
// through SDL's hint, so the environment is not written.
void sdl_use_dummy_video_driver();

// What a frame of the window did. Its `frame.image` stays empty: the
// window's pixels are `SdlWindow::last_image()`.
struct SdlFrame {
    HeadlessFrame frame;
    bool close_requested = false;  // the window system asked to close, or a Close command
};

class SdlWindow {
public:
    // Starts SDL's video (once per process, kept while windows live) and
    // opens the window. Errors: "sdl_failed" with SDL's text.
    static Result<std::unique_ptr<SdlWindow>> open(std::shared_ptr<FontSet> fonts, const platform::Clock& clock,
                                                   SdlWindowOptions options = {});
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    Context& ctx() { return headless_.ctx(); }
    // Takes the SDL events waiting, runs one frame and presents it when it
    // changed a pixel, or when the window system asks for the picture again
    // (the window was resized, shown, uncovered or restored).
    // Errors: those of the renderer; "sdl_failed" when presenting fails.
    Result<SdlFrame> run_frame(const std::function<void(Context&)>& app);
    // Whether the last frame changed any pixel of the picture (false: its
    // list was the one painted before, nothing on the window moved).
    bool last_frame_painted() const { return headless_.last_frame_painted(); }
    // How many frames were presented since the window opened.
    std::uint64_t presented_frames_for_tests() const { return presented_; }
    // The pixels of the last frame presented, kept until the next frame;
    // null before any.
    const Image* last_image() const { return headless_.last_image(); }
    // Runs frames until the window is asked to close: waits for events or
    // the repaint the frame asked for. `max_frames` 0: no limit.
    Result<void> run(const std::function<void(Context&)>& app, std::uint64_t max_frames = 0);
    // Sleeps until input arrives, the frame's repaint is due, another thread
    // asks for a repaint, or `stop` (when given) turns true.
    void wait_for_next_frame(const SdlFrame& frame, const std::function<bool()>& stop = {});

    // The toolkit's events of one SDL event (none for events it ignores);
    // sets `close` for a close request and `resized` for a size change.
    std::vector<Event> translate(const SDL_Event& event, bool& close, bool& resized);
    double pixels_per_point() const { return ppp_; }
    int pixel_width() const { return headless_.width(); }
    int pixel_height() const { return headless_.height(); }
    const std::string& title() const { return title_; }
    // SDL's window coordinates of a point.
    Point to_window_units(Point points) { return {points.x * ctx().pixels_per_point() / pixels_per_unit_,
                                                  points.y * ctx().pixels_per_point() / pixels_per_unit_}; }
    std::uint32_t sdl_window_id() const;
    // The window's frame on the desktop, decorations included, in points of
    // the display (as the OuterPosition and OuterSize commands take them).
    Point outer_position() const;
    Size outer_size() const;
    bool visible() const;
    // The size of the icon the window was given (none: the default icon).
    std::optional<Size> icon_size() const { return icon_size_; }
    // The window's inner size in points.
    Size inner_size() const;

    // What a press at this point (in points) does by the last frame's
    // window frame: always Client for a window not opened borderless, or
    // before a frame said where its title bar lies.
    FrameHit frame_hit(Point at) const;
    // Whether the window system asks `frame_hit` for presses (false where
    // the video driver has no hit test, as the dummy one).
    bool hit_test_installed() const { return hit_test_installed_; }

    // Called with each frame's events before the frame runs (a program
    // adds synthetic input there).
    void set_input_hook(std::function<void(std::vector<Event>&)> hook) { input_hook_ = std::move(hook); }
    // The paths of files dropped on the window since the last call, in the
    // order dropped.
    std::vector<std::string> take_dropped_files() { return std::exchange(dropped_, {}); }

private:
    struct Sdl;  // SDL's objects
    SdlWindow(std::shared_ptr<FontSet> fonts, const platform::Clock& clock, SdlWindowOptions options);
    void update_size();
    // The window size (SDL's units) given for one asked: within the usable
    // area of its display and a frame the painter holds (`fit_frame_size`).
    std::pair<int, int> allowed_size(double width, double height) const;
    Result<void> present(const Image& image);
    // The streaming texture frames are copied into, at this size.
    Result<void> ensure_texture(int width, int height);
    void apply(const FullOutput& output);

    HeadlessWindow headless_;
    const platform::Clock& clock_;
    SdlWindowOptions options_;
    std::unique_ptr<Sdl> sdl_;
    double ppp_ = 1;            // pixels per point of the display
    double pixels_per_unit_ = 1;  // drawable pixels per SDL window coordinate
    std::string title_;
    // The HTML form of the last copy and the text it went with.
    std::string html_, html_text_;
    std::function<void(std::vector<Event>&)> input_hook_;
    std::vector<std::string> dropped_;
    std::optional<WindowFrame> window_frame_;  // the last frame's, of a borderless window
    bool hit_test_installed_ = false;
    std::optional<Size> icon_size_;
    // The window system asked for the picture again; the first frame is
    // always presented.
    bool present_due_ = true;
    std::uint64_t presented_ = 0;
};

// Input put into SDL's queue as the window system would (SDL_PushEvent), for
// tests and scripted screenshots; positions in points. False when SDL
// refused an event.
bool sdl_push_pointer_move(SdlWindow& window, Point at);
bool sdl_push_click(SdlWindow& window, Point at, PointerButton button = PointerButton::Primary);
// One press or release alone (a drag: a press, moves, a release in later frames).
bool sdl_push_button(SdlWindow& window, Point at, bool pressed, PointerButton button = PointerButton::Primary);
bool sdl_push_text(SdlWindow& window, const std::string& utf8);  // cut into SDL's 31-byte chunks
// An input method's text being composed, with its caret in characters (cut
// to SDL's 31 bytes at a character boundary).
bool sdl_push_composition(SdlWindow& window, const std::string& utf8, int cursor);
bool sdl_push_key(SdlWindow& window, Key key, Modifiers modifiers = {});
bool sdl_push_close(SdlWindow& window);


}  // namespace kg::toolkit
