// kg-ui-demo: the toolkit's widget gallery in an SDL window, or a screenshot
// of one of its scenes (see README.md).
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <string_view>

#include "base/file_replace.h"
#include "base/number_text.h"
#include "platform/clock/clock.h"
#include "toolkit/demo/gallery.h"
#include "toolkit/demo/sheet_view.h"
#include "toolkit/image/image_files.h"
#include "toolkit/sdl/sdl_window.h"

namespace {

using namespace kg::toolkit;

int fail(const std::string& message) {
    std::fprintf(stderr, "kg-ui-demo: %s\n", message.c_str());
    return 1;
}

int usage() {
    std::fprintf(stderr, "usage: kg-ui-demo [--screenshot FILE.png [--scene widgets|menu|dialog|virtual-table|tabs] [--scale S]]\n");
    return 2;
}

std::optional<Point> centre_of(const FullOutput& out, const std::string& name) {
    for (const WidgetRecord& r : out.widgets)
        if (r.info && r.info->label == name) return Point{r.rect.x + r.rect.width / 2, r.rect.y + r.rect.height / 2};
    return std::nullopt;
}

int run(int argc, char** argv) {
    std::string screenshot, scene = "widgets";
    double scale = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        if (i + 1 >= argc) return usage();
        if (a == "--screenshot") screenshot = argv[++i];
        else if (a == "--scene") scene = argv[++i];
        else if (a == "--scale") {
            const auto s = kg::parse_double(argv[++i]);
            if (!s || !(*s >= 0.5 && *s <= 4)) return usage();
            scale = *s;
        } else return usage();
    }
    const bool sheet_scene = scene == "virtual-table" || scene == "tabs";
    if (scene != "widgets" && scene != "menu" && scene != "dialog" && !sheet_scene) return usage();
    const bool headless = !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY");
    if (!screenshot.empty() && headless) setenv("SDL_VIDEODRIVER", "dummy", 0);

    auto fonts = FontSet::create(installed_font_families());
    if (!fonts) return fail(fonts.error().message);
    kg::platform::SystemClock clock;
    SdlWindowOptions options;
    options.title = "Korvagraph widgets";
    options.width = kGalleryWidth;
    options.height = kGalleryHeight;
    if (!screenshot.empty()) options.pixels_per_point = scale;
    auto window = SdlWindow::open(*fonts, clock, options);
    if (!window) return fail(window.error().message);
    GalleryState state;
    SheetViewState sheet;
    const auto app = [&](Context& ctx) {
        if (sheet_scene) sheet_view_app(ctx, sheet);
        else gallery_app(ctx, state);
    };
    if (screenshot.empty()) {
        auto ran = (*window)->run(app);
        return ran ? 0 : fail(ran.error().message);
    }

    SdlWindow& w = **window;
    kg::Result<SdlFrame> frame = w.run_frame(app);
    for (int i = 0; i < 2 && frame; ++i) frame = w.run_frame(app);
    if (!frame) return fail(frame.error().message);
    const auto click = [&](const std::string& name) -> bool {
        const auto at = centre_of(frame->frame.output, name);
        return at && sdl_push_click(w, *at);
    };
    bool ok = true;
    if (scene == "widgets") {
        ok = click("Type a name") && sdl_push_text(w, "Quarterly sales") && click("Legend") && click("Series 3");
        if (ok) frame = w.run_frame(app);
        // The formula edit focused, its last word selected.
        if (ok && frame) ok = click("formula") && sdl_push_key(w, Key::End) &&
                              sdl_push_key(w, Key::ArrowLeft, {.ctrl = true, .shift = true, .command = true});
    } else if (scene == "virtual-table") {
        // A cell chosen, then Ctrl+End: the table's last cell, scrolled to.
        ok = click("sheet");
        if (ok) frame = w.run_frame(app);
        ok = ok && frame && sdl_push_key(w, Key::End, {.ctrl = true, .command = true});
    } else if (scene == "tabs") {
        // The strip scrolled by three tabs, then a tab chosen.
        for (int i = 0; i < 3 && ok && frame; ++i) {
            ok = click("Scroll tabs right");
            if (ok) frame = w.run_frame(app);
        }
        ok = ok && frame && click("Forecast 2027");
    } else if (scene == "menu") {
        ok = click("File");
    } else {
        ok = click("Chart options\xE2\x80\xA6");
    }
    if (!ok) return fail("the scene's input could not be put into SDL's queue");
    for (int i = 0; i < 3 && frame; ++i) frame = w.run_frame(app);
    if (!frame) return fail(frame.error().message);
    const Image& image = frame->frame.image;
    auto png = write_png(image);
    if (!png) return fail(png.error().message);
    if (auto saved = kg::replace_file(screenshot, *png); !saved) return fail(screenshot + ": " + saved.error().message);
    if (std::printf("{\"height\":%d,\"path\":\"%s\",\"scene\":\"%s\",\"width\":%d}\n", image.height, screenshot.c_str(),
                    scene.c_str(), image.width) < 0 ||
        std::fflush(stdout) != 0)
        return fail("cannot write to standard output");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return run(argc, argv);
    } catch (const std::exception& e) {
        return fail(e.what());
    } catch (...) {
        return fail("unexpected error");
    }
}
