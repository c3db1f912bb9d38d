// The SDL window under SDL's dummy video driver: the gallery driven by
// clicks and typed text put into SDL's queue (the window system's path),
// its picture against a golden one, display scale, window commands, the
// close request and the clipboard.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <cstdlib>

#include "base/file_replace.h"
#include "toolkit/demo/gallery.h"
#include "toolkit/image/image_files.h"
#include "toolkit/sdl/sdl_window.h"
#include "toolkit/tests/golden_pictures.h"

namespace kg::toolkit {
namespace {

// The static local is built at the first call, so the windows of these tests share one font set.
std::shared_ptr<FontSet> window_fonts() {
    static const std::shared_ptr<FontSet> set = FontSet::create(installed_font_families()).value();
    return set;
}

// The fixture the gallery tests drive. Members are destroyed in reverse order, so the window goes
// before the clock it was opened with and the state its frames draw from.
struct Gallery {
    platform::TestClock clock;
    GalleryState state;
    std::unique_ptr<SdlWindow> window;
    SdlFrame last;

    // A constructor cannot use ASSERT_, so a failed open is recorded and leaves `window` null.
    // Each test asserts `g.window` before its first frame, as frame() dereferences it unchecked.
    explicit Gallery(std::optional<double> scale = std::nullopt) {
        // Comes ahead of open: SDL picks its video driver when its video part starts.
        sdl_use_dummy_video_driver();
        SdlWindowOptions options;
        options.width = kGalleryWidth;
        options.height = kGalleryHeight;
        options.pixels_per_point = scale;
        auto w = SdlWindow::open(window_fonts(), clock, options);
        EXPECT_TRUE(w.ok()) << (w.ok() ? "" : w.error().message);
        if (w.ok()) window = std::move(*w);
    }
    // Moves the test clock first, then runs one pass of the gallery; no real time is waited. A
    // failed frame leaves `last` as it was. The reference returned is to `last`, so the next call
    // overwrites what it shows.
    SdlFrame& frame(double advance_ms = 16) {
        clock.advance_ms(advance_ms);
        auto f = window->run_frame([this](Context& ctx) { gallery_app(ctx, state); });
        EXPECT_TRUE(f.ok());
        if (f.ok()) last = std::move(*f);
        return last;
    }
    // Finds a widget by its label in the last frame's records, so a frame must have run first; the
    // first match wins. A rect at x 10 that is 80 wide gives x 50. A missing label records a
    // failure and returns a default point, and the test goes on.
    Point centre(const std::string& name) const {
        for (const WidgetRecord& r : last.frame.output.widgets)
            if (r.info && r.info->label == name) return {r.rect.x + r.rect.width / 2, r.rect.y + r.rect.height / 2};
        ADD_FAILURE() << "no widget " << name;
        return {};
    }
};

TEST(SdlWindow, ClicksAndTypedTextThroughSdlsQueueDriveTheGallery) {
    Gallery g;
    ASSERT_TRUE(g.window);
    g.frame();
    g.frame();
    // These four inputs wait in SDL's queue until the one frame() below takes them in order: the
    // click focuses the field, the text goes in, Backspace takes off the final "e", and the last
    // click turns the legend on.
    ASSERT_TRUE(sdl_push_click(*g.window, g.centre("Type a name")));
    // 47 bytes with a four-byte UTF-8 character inside: more than one SDL_TEXTINPUT event can
    // carry, as its text field is 32 bytes with the terminator.
    ASSERT_TRUE(sdl_push_text(*g.window, "Quarterly sales \xF0\x9F\x93\x88 by region and product line"));
    ASSERT_TRUE(sdl_push_key(*g.window, Key::Backspace));
    ASSERT_TRUE(sdl_push_click(*g.window, g.centre("Legend")));
    g.frame();
    EXPECT_EQ(g.state.name, "Quarterly sales \xF0\x9F\x93\x88 by region and product lin");
    EXPECT_TRUE(g.state.legend);
    // Keys with modifiers: select all and delete.
    ASSERT_TRUE(sdl_push_click(*g.window, g.centre("Type a name")));
    g.frame(400);
    // Both `ctrl` and `command` are set, the pair translate() gives for a held Ctrl key in the
    // event test below.
    ASSERT_TRUE(sdl_push_key(*g.window, Key::A, {.ctrl = true, .command = true}));
    ASSERT_TRUE(sdl_push_key(*g.window, Key::Delete));
    ASSERT_TRUE(sdl_push_text(*g.window, "Quarterly"));
    g.frame();
    ASSERT_TRUE(sdl_push_click(*g.window, g.centre("Series 3")));
    g.frame(400);
    EXPECT_EQ(g.state.name, "Quarterly");
    // Rows count from 0, so "Series 3" is row 2.
    EXPECT_EQ(g.state.row, 2u);
    g.frame();
    ASSERT_NE(g.window->last_image(), nullptr);
    const Image& image = *g.window->last_image();
    ASSERT_EQ(image.width, kGalleryWidth);
    ASSERT_EQ(image.height, kGalleryHeight);

    // KG_TOOLKIT_GOLDEN_UPDATE=1 writes the golden picture anew (look at it first).
    const std::string path = std::string(KG_TEST_DATA_DIR) + "/golden/sdl-gallery.png";
    // Only the variable's presence is tested, so setting it to 0 rewrites the picture too. The
    // size assertions above have passed by now, so a picture of another size is never written. The
    // return skips the comparison.
    if (std::getenv("KG_TOOLKIT_GOLDEN_UPDATE")) {
        auto png = write_png(image);
        ASSERT_TRUE(png.ok());
        ASSERT_TRUE(replace_file(path, *png).ok());
        return;
    }
    const Image expected = read_golden(path);
    // Checked before the comparison, so that a golden file that is not there is reported as
    // missing and not as a difference in pixels.
    ASSERT_GT(expected.width, 0) << "missing golden picture";
    EXPECT_EQ(mismatch(image, expected), "");
}

TEST(SdlWindow, ADisplayScaleMakesMorePixelsAndKeepsPoints) {
    Gallery g(2.0);
    ASSERT_TRUE(g.window);
    g.frame();
    g.frame();
    EXPECT_EQ(g.window->pixel_width(), 2 * kGalleryWidth);
    ASSERT_NE(g.window->last_image(), nullptr);
    EXPECT_EQ(g.window->last_image()->width, 2 * kGalleryWidth);
    EXPECT_EQ(g.last.frame.output.pixels_per_point, 2.0);
    // centre() is handed on unscaled: widget rects and clicks stay in points although the picture
    // has two pixels to each point.
    ASSERT_TRUE(sdl_push_click(*g.window, g.centre("Legend")));
    g.frame();
    EXPECT_TRUE(g.state.legend);
}

// Hands hand-filled events straight to translate(), past SDL's queue and with no frame run between
// them, so each check sees what one event alone gives.
TEST(SdlWindow, TranslatesSdlEventsIntoTheCoresEvents) {
    Gallery g;
    ASSERT_TRUE(g.window);
    g.frame();
    // Close and resize are reported through these flags. The size change below returns no event at
    // all and shows only in `resized`.
    bool close = false, resized = false;
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    // SDL's `sym` follows the keyboard layout and its `scancode` the key's place on the keyboard;
    // the event carries both, as `key` and `physical_key`.
    e.key.keysym.sym = SDLK_z;
    e.key.keysym.scancode = SDL_SCANCODE_Z;
    e.key.keysym.mod = KMOD_LCTRL | KMOD_LSHIFT;
    e.key.repeat = 1;
    auto got = g.window->translate(e, close, resized);
    ASSERT_EQ(got.size(), 1u);
    const auto* k = std::get_if<KeyEvent>(&got[0]);
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(k->key, Key::Z);
    EXPECT_EQ(k->physical_key, Key::Z);
    EXPECT_TRUE(k->pressed && k->repeat && k->modifiers.ctrl && k->modifiers.command && k->modifiers.shift);

    // The modifier keys arrive as keys of their own (key tips watch Alt).
    e = {};
    e.type = SDL_KEYUP;
    e.key.keysym.sym = SDLK_LALT;
    e.key.keysym.scancode = SDL_SCANCODE_LALT;
    got = g.window->translate(e, close, resized);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(std::get<KeyEvent>(got[0]).key, Key::AltLeft);
    EXPECT_FALSE(std::get<KeyEvent>(got[0]).pressed);

    // SDL_Event is a union, so it is zeroed before another kind is filled in; bytes left from the
    // key event would otherwise be read as wheel fields.
    e = {};
    e.type = SDL_MOUSEWHEEL;
    // The whole-notch field `y` stays 0, so the 40 expected below can only come from `preciseY`:
    // one notch is 40 units of delta.
    e.wheel.preciseY = 1;  // one notch away from the user
    got = g.window->translate(e, close, resized);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(std::get<WheelEvent>(got[0]).delta.y, 40);

    e = {};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    got = g.window->translate(e, close, resized);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_FALSE(std::get<FocusEvent>(got[0]).focused);
    // Only the window event's own id changes; the type set above still holds.
    e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    EXPECT_TRUE(g.window->translate(e, close, resized).empty());
    EXPECT_TRUE(resized);
    EXPECT_FALSE(close);
    e = {};
    e.type = SDL_QUIT;
    g.window->translate(e, close, resized);
    EXPECT_TRUE(close);

    // A finger comes in 0..1 of the window and goes out in its points; the
    // mouse events SDL makes from touches are left out.
    e = {};
    e.type = SDL_FINGERDOWN;
    e.tfinger.fingerId = 7;
    e.tfinger.x = 0.5f;
    e.tfinger.y = 0.25f;
    got = g.window->translate(e, close, resized);
    ASSERT_EQ(got.size(), 1u);
    const auto* touch = std::get_if<TouchEvent>(&got[0]);
    ASSERT_NE(touch, nullptr);
    EXPECT_EQ(touch->finger, 7u);
    EXPECT_EQ(touch->phase, TouchPhase::Down);
    EXPECT_EQ(touch->pos, (Point{kGalleryWidth * 0.5, kGalleryHeight * 0.25}));
    e.type = SDL_FINGERUP;
    // A coordinate that is not a number becomes 0, but the release must still come through: were
    // it dropped, finger 7 would stay down for whoever follows the touches.
    e.tfinger.x = NAN;
    got = g.window->translate(e, close, resized);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(std::get<TouchEvent>(got[0]).phase, TouchPhase::Up);
    EXPECT_EQ(std::get<TouchEvent>(got[0]).pos.x, 0);
    e = {};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.which = SDL_TOUCH_MOUSEID;
    e.button.button = SDL_BUTTON_LEFT;
    EXPECT_TRUE(g.window->translate(e, close, resized).empty());
}

TEST(SdlWindow, CommandsResizeRetitleAndCloseTheWindow) {
    Gallery g;
    ASSERT_TRUE(g.window);
    platform::TestClock clock;
    int step = 0;
    // Captures `step` by reference, so the loop below decides what each frame sends: nothing at 0,
    // size and title at 1, nothing at 2, close at 3.
    const auto app = [&](Context& ctx) {
        ViewportCommand c;
        if (step == 1) {
            c.kind = ViewportCommand::Kind::InnerSize;
            c.size = {300, 200};
            ctx.send_viewport_cmd(c);
            c.kind = ViewportCommand::Kind::Title;
            c.title = "Chart data";
            ctx.send_viewport_cmd(c);
        }
        if (step == 3) {
            c.kind = ViewportCommand::Kind::Close;
            ctx.send_viewport_cmd(c);
        }
    };
    // Counts with the captured variable, not one of its own, and leaves it at 3. The run_frame
    // after the loop therefore sends Close and must report it in that same frame.
    for (step = 0; step < 3; ++step) {
        auto f = g.window->run_frame(app);
        ASSERT_TRUE(f.ok());
        EXPECT_FALSE(f->close_requested);
    }
    EXPECT_EQ(g.window->pixel_width(), 300);
    EXPECT_EQ(g.window->pixel_height(), 200);
    EXPECT_EQ(g.window->title(), "Chart data");
    auto f = g.window->run_frame(app);
    ASSERT_TRUE(f.ok());
    EXPECT_TRUE(f->close_requested);
    // The window system's close request.
    ASSERT_TRUE(sdl_push_close(*g.window));
    // At step 4 the app sends no command, so the close request reported next can only come from
    // the event just pushed.
    ++step;
    f = g.window->run_frame(app);
    ASSERT_TRUE(f.ok());
    EXPECT_TRUE(f->close_requested);
}

// An idle window shows what it showed: a frame that changed no pixel goes
// to the screen only when the window system lost the picture (uncovered,
// resized); a frame that changed one goes at once.
TEST(SdlWindow, OnlyAFrameThatChangedPixelsOrThatTheWindowSystemAsksForIsPresented) {
    Gallery g;
    ASSERT_TRUE(g.window);
    // The first frames lay the gallery out; it then stays as it is.
    std::uint64_t presented = 0;
    // Runs at least two frames, then stops after the first that presents nothing, or at twenty. If
    // frames one and two are presented and three is not, `presented` is 2 before and after the
    // third, and the loop ends there.
    for (int i = 0; i < 20 && (i < 2 || g.window->presented_frames_for_tests() != presented); ++i) {
        presented = g.window->presented_frames_for_tests();
        g.frame();
    }
    // Differs only if the twentieth frame was still being presented; the exact counts below would
    // then mean nothing.
    ASSERT_EQ(g.window->presented_frames_for_tests(), presented) << "the gallery never settled";
    ASSERT_GE(presented, 1u);
    g.frame();
    EXPECT_EQ(g.window->presented_frames_for_tests(), presented);
    // Queues a window event under this window's own id. SDL_PushEvent returns 1 only when the
    // event was really added: 0 means filtered out, a negative value an error.
    const auto window_event = [&](SDL_WindowEventID id) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = static_cast<Uint8>(id);
        e.window.windowID = g.window->sdl_window_id();
        return SDL_PushEvent(&e) == 1;
    };
    for (const SDL_WindowEventID asked : {SDL_WINDOWEVENT_EXPOSED, SDL_WINDOWEVENT_RESTORED, SDL_WINDOWEVENT_SIZE_CHANGED}) {
        ASSERT_TRUE(window_event(asked));
        g.frame();
        // The expected count goes up inside the check: each event must bring exactly one more
        // presented frame, though no pixel changed. The second frame shows that the request is
        // used up by the first.
        EXPECT_EQ(g.window->presented_frames_for_tests(), ++presented) << "window event " << int(asked);
        g.frame();
        EXPECT_EQ(g.window->presented_frames_for_tests(), presented) << "after window event " << int(asked);
    }
    // A copy, not a pointer, because the next frame may replace the picture that last_image()
    // points to.
    const Image before = *g.window->last_image();
    ASSERT_TRUE(sdl_push_click(*g.window, g.centre("Legend")));
    g.frame();
    EXPECT_GT(g.window->presented_frames_for_tests(), presented);
    EXPECT_NE(g.window->last_image()->pixels, before.pixels);
}

TEST(SdlWindow, InputMethodCompositionShowsInTheFieldUntilSdlCommitsIt) {
    Gallery g;
    ASSERT_TRUE(g.window);
    g.frame();
    g.frame();
    ASSERT_TRUE(sdl_push_click(*g.window, g.centre("Type a name")));
    g.frame();
    ASSERT_TRUE(sdl_push_composition(*g.window, "\xE3\x81\x8B\xE3\x82\x93", 2));  // かん
    // A reference to `g.last`, so the shapes have to be searched before the next frame()
    // overwrites them.
    const SdlFrame& composing = g.frame();
    // While the text is being composed it is only painted: the bound name stays empty, and the
    // loop looks for the composition among the text shapes drawn.
    EXPECT_EQ(g.state.name, "");
    bool shown = false;
    for (const Shape& s : composing.frame.output.shapes.shapes)
        if (const auto* t = std::get_if<TextShape>(&s)) shown = shown || t->text == "\xE3\x81\x8B\xE3\x82\x93";
    EXPECT_TRUE(shown);
    ASSERT_TRUE(sdl_push_text(*g.window, "\xE6\xBC\xA2"));  // 漢
    g.frame();
    // The committed text takes the composition's place; had the composed text been kept, the name
    // would hold both.
    EXPECT_EQ(g.state.name, "\xE6\xBC\xA2");
}

TEST(SdlWindow, CommandsShowHidePlaceAndRaiseTheWindow) {
    sdl_use_dummy_video_driver();
    platform::TestClock clock;
    SdlWindowOptions options;
    options.width = 200;
    options.height = 120;
    options.hidden = true;
    options.skip_taskbar = true;
    auto opened = SdlWindow::open(window_fonts(), clock, options);
    ASSERT_TRUE(opened.ok()) << opened.error().message;
    SdlWindow& window = **opened;
    // Asks SDL for its own window, so the taskbar flag is read from SDL itself and not from what
    // SdlWindow reports.
    SDL_Window* sdl = SDL_GetWindowFromID(window.sdl_window_id());
    ASSERT_NE(sdl, nullptr);
    EXPECT_NE(SDL_GetWindowFlags(sdl) & SDL_WINDOW_SKIP_TASKBAR, 0u);
    EXPECT_FALSE(window.visible());
    std::vector<ViewportCommand> commands = {ViewportCommand::show(true), ViewportCommand::outer_position({70, 50}),
                                             ViewportCommand::outer_size({260, 180}), ViewportCommand::raise()};
    // Sends whatever `commands` holds and empties it, so each batch goes out once and the list is
    // filled anew before each run_frame. The checks that follow rely on the commands having taken
    // effect by the time run_frame returns.
    const auto app = [&](Context& ctx) {
        for (const ViewportCommand& c : commands) ctx.send_viewport_cmd(c);
        commands.clear();
    };
    ASSERT_TRUE(window.run_frame(app).ok());
    EXPECT_TRUE(window.visible());
    EXPECT_EQ(window.outer_position(), (Point{70, 50}));
    EXPECT_EQ(window.outer_size(), (Size{260, 180}));
    EXPECT_EQ(window.pixel_width(), 260);  // no decorations under the dummy driver
    // A title bar's drag moves the frame by the pointer's offsets.
    commands = {ViewportCommand::move_by({15, -10}), ViewportCommand::move_by({5, 4})};
    ASSERT_TRUE(window.run_frame(app).ok());
    EXPECT_EQ(window.outer_position(), (Point{90, 44}));
    // One coordinate that is not a number voids the whole move: y stays 44 and does not become 47.
    commands = {ViewportCommand::move_by({std::nan(""), 3})};
    ASSERT_TRUE(window.run_frame(app).ok());
    EXPECT_EQ(window.outer_position(), (Point{90, 44}));
    commands = {ViewportCommand::show(false)};
    ASSERT_TRUE(window.run_frame(app).ok());
    EXPECT_FALSE(window.visible());
}

TEST(SdlWindow, ClipboardIsTheSystemsWithTheHtmlFormBesideItsText) {
    Gallery g;
    ASSERT_TRUE(g.window);
    Context& ctx = g.window->ctx();
    EXPECT_TRUE(ctx.copy_text("North\t12", "<table><tr><td>North</td><td>12</td></tr></table>"));
    EXPECT_EQ(ctx.paste_text(), "North\t12");
    EXPECT_EQ(ctx.clipboard().read_html(), "<table><tr><td>North</td><td>12</td></tr></table>");
    // Someone else copies: the HTML no longer goes with the clipboard's text.
    SDL_SetClipboardText("elsewhere");
    EXPECT_EQ(ctx.paste_text(), "elsewhere");
    EXPECT_EQ(ctx.clipboard().read_html(), std::nullopt);
    SDL_SetClipboardText("");
    EXPECT_EQ(ctx.paste_text(), std::nullopt);
}

// A borderless window takes each frame's title band as its press map; a
// window with the system's frame never drags or resizes by presses.
TEST(SdlWindow, ABorderlessWindowAnswersPressesByTheLastFramesTitleBand) {
    sdl_use_dummy_video_driver();
    platform::TestClock clock;
    // The same presses are tried with and without a border, so each Drag or Resize answer has a
    // Client answer beside it.
    for (const bool borderless : {true, false}) {
        SdlWindowOptions options;
        options.width = 300;
        options.height = 200;
        options.borderless = borderless;
        auto opened = SdlWindow::open(window_fonts(), clock, options);
        ASSERT_TRUE(opened.ok()) << opened.error().message;
        SdlWindow& window = **opened;
        EXPECT_EQ(window.frame_hit({150, 10}), FrameHit::Client);  // before any frame said where the band is
        // The band is 300 x 38 with a hole from x 250 to 300. (150, 10) lies in the band and
        // drags; (270, 10) lies in the hole and stays the program's; (150, 199) is the last row of
        // a window 200 high and resizes the bottom edge.
        ASSERT_TRUE(window.run_frame([](Context& ctx) { ctx.set_window_frame({{0, 0, 300, 38}, {{250, 0, 50, 38}}}); }).ok());
        EXPECT_EQ(window.frame_hit({150, 10}), borderless ? FrameHit::Drag : FrameHit::Client);
        EXPECT_EQ(window.frame_hit({270, 10}), FrameHit::Client);
        EXPECT_EQ(window.frame_hit({150, 199}), borderless ? FrameHit::ResizeBottom : FrameHit::Client);
        // A frame that leaves the band unsaid leaves no band.
        ASSERT_TRUE(window.run_frame([](Context&) {}).ok());
        EXPECT_EQ(window.frame_hit({150, 10}), FrameHit::Client);
        // The dummy driver has no hit test (so the program draws no caption
        // buttons of its own there).
        EXPECT_FALSE(window.hit_test_installed());
    }
}

// SDL takes the application id from the environment only, so setting it
// writes the environment: safe here, as nothing in this process starts a
// thread (the programs set it before theirs start).
TEST(SdlWindow, TheApplicationIdAndTheIconReachSdl) {
    sdl_use_dummy_video_driver();
    sdl_set_application_id("io.example.window");
    EXPECT_EQ(sdl_application_id(), "io.example.window");
    // Reads the variable back from the environment, where SDL's X11 driver looks for the window
    // class.
    EXPECT_STREQ(SDL_getenv("SDL_VIDEO_X11_WMCLASS"), "io.example.window");
    sdl_set_application_id("");  // changes nothing
    EXPECT_EQ(sdl_application_id(), "io.example.window");
    platform::TestClock clock;
    SdlWindowOptions options;
    options.width = 100;
    options.height = 80;
    // Opened before `options.icon` is set, so the second window, made from the same options,
    // differs from this one by the icon alone.
    auto plain = SdlWindow::open(window_fonts(), clock, options);
    ASSERT_TRUE(plain.ok()) << plain.error().message;
    EXPECT_FALSE((*plain)->icon_size());
    auto icon = std::make_shared<Image>();
    // The sides differ so that a swapped width and height would show. The pixels hold one 32-bit
    // value each, 16 * 8 = 128 in all, and must be kept in step with the two sizes.
    icon->width = 16;
    icon->height = 8;
    icon->pixels.assign(16 * 8, 0xFF336699u);
    options.icon = icon;
    auto with_icon = SdlWindow::open(window_fonts(), clock, options);
    ASSERT_TRUE(with_icon.ok()) << with_icon.error().message;
    // Asserted, not just expected, because the lines below dereference the optional.
    ASSERT_TRUE((*with_icon)->icon_size());
    EXPECT_EQ((*with_icon)->icon_size()->width, 16);
    EXPECT_EQ((*with_icon)->icon_size()->height, 8);
}

}  // namespace
}  // namespace kg::toolkit
