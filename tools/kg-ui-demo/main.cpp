// kg-ui-demo: the toolkit's widget gallery in an SDL window, or a screenshot
// of one of its scenes (see README.md).
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/file_replace.h"
#include "base/near_names.h"
#include "base/product_version.h"
#include "base/number_text.h"
#include "platform/clock/clock.h"
#include "toolkit/demo/gallery.h"
#include "toolkit/demo/sheet_view.h"
#include "toolkit/demo/showcase.h"
#include "toolkit/image/image_files.h"
#include "toolkit/sdl/sdl_window.h"

namespace {

using namespace kg::toolkit;

// Returns the exit code of a failed run, so that a caller can end with "return fail(...)"; usage()
// does the same with 2.
int fail(const std::string& message) {
    std::fprintf(stderr, "kg-ui-demo: %s\n", message.c_str());
    return 1;
}

constexpr const char* kUsage =
    "usage: kg-ui-demo [--showcase] [--screenshot FILE.png [--scene SCENE] [--scale S]]\n"
    "       kg-ui-demo --help | --version\n"
    "\n"
    "The toolkit's widget gallery in a window (--showcase: its second page), or with --screenshot\n"
    "one scene played and written as a PNG picture, at a scale S from 0.5 to 4.\n"
    "scenes: widgets menu dialog virtual-table tabs submenu panel moved scripts\n"
    "example:\n"
    "  kg-ui-demo --screenshot dialog.png --scene=dialog --scale 2\n";

// Read only to suggest a near name for an unknown scene. run() tests the names itself, so a new
// scene has to be added here, in that test and in kUsage.
constexpr std::string_view kScenes[] = {"widgets", "menu",  "dialog", "virtual-table", "tabs",
                                        "submenu", "panel", "moved",  "scripts"};

int usage() {
    std::fputs(kUsage, stderr);
    return 2;
}

// Looks for the first widget whose label equals the name exactly. A rectangle at x 10 with width
// 80 gives x 50.
std::optional<Point> centre_of(const FullOutput& out, const std::string& name) {
    for (const WidgetRecord& r : out.widgets)
        if (r.info && r.info->label == name) return Point{r.rect.x + r.rect.width / 2, r.rect.y + r.rect.height / 2};
    return std::nullopt;
}

bool is_showcase_scene(const std::string& scene) {
    return scene == "submenu" || scene == "panel" || scene == "moved" || scene == "scripts";
}

int run(int argc, char** argv) {
    std::string screenshot, scene = "widgets";
    double scale = 1;
    bool showcase = false;
    // "--opt=value" as "--opt" "value".
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const std::size_t eq = a.find('=');
        // Only the first "=" splits, so "--screenshot=a=b.png" keeps "a=b.png" as its value;
        // "--=x" has no option name and stays whole.
        if (a.starts_with("--") && eq != std::string::npos && eq > 2) {
            args.push_back(a.substr(0, eq));
            args.push_back(a.substr(eq + 1));
        } else {
            args.push_back(a);
        }
    }
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        std::fputs(kUsage, stdout);
        // Output is buffered, so a failed write may show only at the flush; it then becomes exit
        // code 1.
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    if (args.size() == 1 && (args[0] == "--version" || args[0] == "-V")) {
        std::printf("kg-ui-demo %.*s\n", int(kg::kProductVersion.size()), kg::kProductVersion.data());
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    // From here argc counts the split arguments. Option i is args[i - 1], so args[i++] is its
    // value and steps past it: with "--scale" "2", i goes from 1 to 2 and the loop ends at 3.
    argc = int(args.size()) + 1;
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = args[std::size_t(i - 1)];
        if (a == "--showcase") {
            showcase = true;
            continue;
        }
        // Whatever is left must be followed by a value, so an option standing last is a usage
        // error.
        if (i + 1 >= argc) return usage();
        if (a == "--screenshot") screenshot = args[std::size_t(i++)];
        else if (a == "--scene") scene = args[std::size_t(i++)];
        else if (a == "--scale") {
            const auto s = kg::parse_double(args[std::size_t(i++)]);
            // Written as a negated range so that a NaN, which fails both comparisons, is refused
            // too.
            if (!s || !(*s >= 0.5 && *s <= 4)) return usage();
            scale = *s;
        } else return usage();
    }
    const bool sheet_scene = scene == "virtual-table" || scene == "tabs";
    if (scene != "widgets" && scene != "menu" && scene != "dialog" && !sheet_scene && !is_showcase_scene(scene)) {
        std::fprintf(stderr, "kg-ui-demo: no scene '%s'%s\n", scene.c_str(),
                     kg::nearest_names_note(std::vector<std::string>(std::begin(kScenes), std::end(kScenes)), scene).c_str());
        return usage();
    }
    // For a picture the scene alone picks the page, whatever --showcase said; this has to be
    // settled before the fonts, the window size and the app are chosen from it.
    if (!screenshot.empty()) showcase = is_showcase_scene(scene);
    const bool headless = !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY");
    // The last argument, 0, keeps a driver the caller has already set. It must be done before the
    // window is opened.
    if (!screenshot.empty() && headless) setenv("SDL_VIDEODRIVER", "dummy", 0);
    // Without a display SDL would open a window nobody sees and run until it
    // is killed; a video driver the caller names is the caller's choice.
    if (screenshot.empty() && headless && !std::getenv("SDL_VIDEODRIVER"))
        return fail("no display to open the window on (DISPLAY and WAYLAND_DISPLAY are not set); "
                    "--screenshot FILE.png works without one");

    // The gallery's fonts are files named one by one; the showcase asks the
    // machine for families, with the fallbacks of every script.
    auto fonts = showcase ? FontSet::from_system(showcase_families()) : FontSet::create(installed_font_families());
    if (!fonts) return fail(fonts.error().message);
    // A screenshot runs on a clock of its own, one frame every 16 ms, so
    // that the same scene gives the same picture however fast it runs.
    kg::platform::SystemClock system_clock;
    kg::platform::TestClock scene_clock;
    // The cast gives both arms one type, so the reference binds to one of the two clocks above and
    // not to a copy.
    const kg::platform::Clock& clock = screenshot.empty() ? static_cast<const kg::platform::Clock&>(system_clock)
                                                          : scene_clock;
    SdlWindowOptions options;
    options.title = showcase ? "Korvagraph pop-ups, panels and scripts" : "Korvagraph widgets";
    options.width = showcase ? kShowcaseWidth : kGalleryWidth;
    options.height = showcase ? kShowcaseHeight : kGalleryHeight;
    // Only a picture takes --scale; a window keeps the default of the options.
    if (!screenshot.empty()) options.pixels_per_point = scale;
    auto window = SdlWindow::open(*fonts, clock, options);
    if (!window) return fail(window.error().message);
    GalleryState state;
    SheetViewState sheet;
    ShowcaseState more;
    // Holds references to the three states, which therefore have to outlive every frame and carry
    // what the input changed from one frame to the next. A sheet scene is tested first, so it wins
    // over --showcase in a window.
    const std::function<void(Context&)> app = [&](Context& ctx) {
        if (sheet_scene) sheet_view_app(ctx, sheet);
        else if (showcase) showcase_app(ctx, more);
        else gallery_app(ctx, state);
    };
    if (screenshot.empty()) {
        auto ran = (*window)->run(app);
        return ran ? 0 : fail(ran.error().message);
    }

    SdlWindow& w = **window;
    // The clock moves before the frame is drawn, so the first three frames stand at 16, 32 and 48
    // ms after the start.
    const auto next_frame = [&] {
        scene_clock.advance_ms(16);
        return w.run_frame(app);
    };
    kg::Result<SdlFrame> frame = next_frame();
    // Labels are looked up in the latest frame's output, so frames have to be drawn before any
    // input can be aimed.
    for (int i = 0; i < 2 && frame; ++i) frame = next_frame();
    if (!frame) return fail(frame.error().message);
    const auto where = [&](const std::string& name) { return centre_of(frame->frame.output, name); };
    // Only queues the click: its effect shows once another frame has run. False when no widget has
    // that label.
    const auto click = [&](const std::string& name) -> bool {
        const auto at = where(name);
        return at && sdl_push_click(w, *at);
    };
    // The pointer from one point to another in four frames.
    const auto move = [&](Point from, Point to) -> bool {
        for (int i = 1; i <= 4 && frame; ++i) {
            // From x 180 to 300 the stops are 210, 240, 270 and 300: the start itself is not sent,
            // and the last step lands on the target.
            if (!sdl_push_pointer_move(w, {from.x + (to.x - from.x) * i / 4, from.y + (to.y - from.y) * i / 4}))
                return false;
            frame = next_frame();
        }
        return static_cast<bool>(frame);
    };
    // A press, moves and (unless the picture is taken mid-drag) a release.
    const auto drag = [&](Point from, Point to, bool release) -> bool {
        // Press and moves each get a frame of their own, and the chain stops at the first step
        // that fails.
        if (!sdl_push_pointer_move(w, from) || !(frame = next_frame()) || !sdl_push_button(w, from, true) ||
            !(frame = next_frame()) || !move(from, to))
            return false;
        return !release || sdl_push_button(w, to, false);
    };
    bool ok = true;
    if (scene == "widgets") {
        // All these targets are found in the same frame, before any of the clicks is handled.
        ok = click("Type a name") && sdl_push_text(w, "Quarterly sales") && click("Legend") && click("Series 3");
        if (ok) frame = next_frame();
        // The formula edit focused, its last word selected.
        if (ok && frame) ok = click("formula") && sdl_push_key(w, Key::End) &&
                              sdl_push_key(w, Key::ArrowLeft, {.ctrl = true, .shift = true, .command = true});
    } else if (scene == "virtual-table") {
        // A cell chosen, then Ctrl+End: the table's last cell, scrolled to.
        ok = click("sheet");
        // Calls run_frame directly, so the scene's clock stands still for this frame.
        if (ok) frame = w.run_frame(app);
        ok = ok && frame && sdl_push_key(w, Key::End, {.ctrl = true, .command = true});
    } else if (scene == "tabs") {
        // The strip scrolled by three tabs, then a tab chosen.
        for (int i = 0; i < 3 && ok && frame; ++i) {
            // The button is looked up anew after each frame, one click to a frame.
            ok = click("Scroll tabs right");
            if (ok) frame = w.run_frame(app);
        }
        // The tab's place has to come from a frame drawn after the scrolling, or the click would
        // go where it stood before.
        ok = ok && frame && click("Forecast 2027");
    } else if (scene == "menu") {
        ok = click("File");
    } else if (scene == "dialog") {
        // The label has to match byte for byte, its escaped ending included.
        ok = click("Chart options\xE2\x80\xA6");
    } else if (scene == "submenu") {
        // "Format", then onto "Colour" (its submenu opens), then its palette.
        ok = click("Format") && (frame = next_frame());
        // "Colour" is sought only after the frame that follows the click on "Format".
        const auto colour = ok ? where("Colour") : std::nullopt;
        // Enters from 30 points to the left; the frames run by move() give the palette's place for
        // the click.
        ok = colour && move({colour->x - 30, colour->y}, *colour) && click("showcase.fill");
    } else if (scene == "panel") {
        // The outline panel's edge dragged from 180 to 300 points, the button still down.
        const auto edge = where("Outline edge");
        ok = edge && drag(*edge, {edge->x + 120, edge->y + 10}, false);
    } else if (scene == "moved") {
        const auto title = where("Series options");
        // Grabbed 60 points left of the title's centre and let go 300 left and 150 up, so the
        // panel is pulled 240 points left and 150 up.
        ok = title && drag({title->x - 60, title->y}, {title->x - 300, title->y - 150}, true);
    } else {
        // Only "scripts" gets here, since other names were refused above.
        ok = click("note") && sdl_push_key(w, Key::End);
    }
    if (!ok) return fail("the scene's input could not be put into SDL's queue");
    // The scene's last input may still be in the queue, and it takes a frame to reach the picture.
    for (int i = 0; i < 3 && frame; ++i) frame = next_frame();
    if (!frame) return fail(frame.error().message);
    if (!w.last_image()) return fail("no frame was painted");
    const Image& image = *w.last_image();
    auto png = write_png(image);
    if (!png) return fail(png.error().message);
    if (auto saved = kg::replace_file(screenshot, *png); !saved) return fail(screenshot + ": " + saved.error().message);
    // The picture is already saved by now; a report that cannot be written still ends the run with
    // 1.
    if (std::printf("{\"height\":%d,\"path\":\"%s\",\"scene\":\"%s\",\"width\":%d}\n", image.height, screenshot.c_str(),
                    scene.c_str(), image.width) < 0 ||
        std::fflush(stdout) != 0)
        return fail("cannot write to standard output");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // An exception from anywhere in the run ends as one line on stderr and exit code 1 instead of
    // terminating the program.
    try {
        return run(argc, argv);
    } catch (const std::exception& e) {
        return fail(e.what());
    } catch (...) {
        return fail("unexpected error");
    }
}
