// kg-paint: paints the toolkit's sample pictures into PNG files, for people
// to look at and for `make run`.
//
//   kg-paint sheet FILE.png    every shape kind and text in several scripts
//   kg-paint frame FILE.png    a 1,440 x 900 frame of about 1,100 text cells
//   kg-paint all DIR           both, as DIR/toolkit-sheet.png and DIR/toolkit-frame.png
//   kg-paint demo DIR          the toolkit core's scripted demo, one
//                              DIR/toolkit-demo-<n>-<step>.png per frame
//
// Prints one JSON line per file (path, width, height, shapes, paint time in
// ms); errors go to stderr with exit 1, usage errors exit 2; --help, a
// command's --help and --version as every tool answers them.
#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <string_view>

#include "base/file_replace.h"
#include "tools/cli/cli.h"
#include "toolkit/demo/demo.h"
#include "toolkit/image/image_files.h"
#include "toolkit/paint/renderer.h"
#include "toolkit/samples/sample_pictures.h"

namespace {

using namespace kg::toolkit;

int fail(const std::string& message) {
    std::fprintf(stderr, "kg-paint: %s\n", message.c_str());
    return 1;
}

int write_picture(const Image& image, std::size_t shapes, double ms, const std::string& path);

int paint_to(Renderer& renderer, const PaintList& list, int width, int height, const std::string& path) {
    const auto start = std::chrono::steady_clock::now();
    auto image = renderer.render(list, width, height);
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (!image) return fail(image.error().message);
    return write_picture(*image, list.shapes.size(), ms, path);
}

int write_picture(const Image& image, std::size_t shapes, double ms, const std::string& path) {
    auto png = write_png(image);
    if (!png) return fail(png.error().message);
    auto saved = kg::replace_file(path, *png);
    if (!saved) return fail(path + ": " + saved.error().message);
    if (std::printf("{\"height\":%d,\"ms\":%.2f,\"path\":\"%s\",\"shapes\":%zu,\"width\":%d}\n", image.height, ms,
                    path.c_str(), shapes, image.width) < 0 ||
        std::fflush(stdout) != 0)
        return fail("cannot write to standard output");
    return 0;
}

int make_dir(const std::string& dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    return ec ? fail(dir + ": " + ec.message()) : 0;
}

int demo_to(std::shared_ptr<FontSet> fonts, const std::string& dir) {
    if (int rc = make_dir(dir)) return rc;
    auto run = run_demo(std::move(fonts));
    if (!run) return fail(run.error().message);
    for (std::size_t i = 0; i < run->frames.size(); ++i) {
        const HeadlessFrame& frame = run->frames[i];
        if (int rc = write_picture(frame.image, frame.pixels.shapes.size(), 0,
                                   dir + "/toolkit-demo-" + std::to_string(i) + "-" + run->names[i] + ".png"))
            return rc;
    }
    return 0;
}

// Each command takes one target; the fonts are the machine's installed ones.
int one_target(kg::cli::Args args, std::string_view name) {
    if (args.size() != 1) return kg::cli::usage_error(std::string(name) + " takes one target");
    return -1;
}

int cmd_sheet(kg::cli::Args args) {
    if (int rc = one_target(args, "sheet"); rc >= 0) return rc;
    auto fonts = FontSet::create(installed_font_families());
    if (!fonts) return fail(fonts.error().message);
    Renderer renderer(*fonts);
    return paint_to(renderer, sample_sheet(), kSampleSheetWidth, kSampleSheetHeight, args[0]);
}

int cmd_frame(kg::cli::Args args) {
    if (int rc = one_target(args, "frame"); rc >= 0) return rc;
    auto fonts = FontSet::create(installed_font_families());
    if (!fonts) return fail(fonts.error().message);
    Renderer renderer(*fonts);
    return paint_to(renderer, sample_frame(), kSampleFrameWidth, kSampleFrameHeight, args[0]);
}

int cmd_demo(kg::cli::Args args) {
    if (int rc = one_target(args, "demo"); rc >= 0) return rc;
    auto fonts = FontSet::create(installed_font_families());
    if (!fonts) return fail(fonts.error().message);
    return demo_to(*fonts, args[0]);
}

int cmd_all(kg::cli::Args args) {
    if (int rc = one_target(args, "all"); rc >= 0) return rc;
    const std::string& target = args[0];
    auto fonts = FontSet::create(installed_font_families());
    if (!fonts) return fail(fonts.error().message);
    Renderer renderer(*fonts);
    if (int rc = make_dir(target)) return rc;
    if (int rc = paint_to(renderer, sample_sheet(), kSampleSheetWidth, kSampleSheetHeight, target + "/toolkit-sheet.png"))
        return rc;
    return paint_to(renderer, sample_frame(), kSampleFrameWidth, kSampleFrameHeight, target + "/toolkit-frame.png");
}

}  // namespace

KG_TOOL_COMMAND("sheet", "FILE.png", "every shape kind and text in several scripts", cmd_sheet)
KG_TOOL_COMMAND("frame", "FILE.png", "a 1,440 x 900 frame of about 1,100 text cells", cmd_frame)
KG_TOOL_COMMAND("all", "DIR", "both, as DIR/toolkit-sheet.png and DIR/toolkit-frame.png", cmd_all)
KG_TOOL_COMMAND("demo", "DIR", "the toolkit core's scripted demo, one DIR/toolkit-demo-<n>-<step>.png per frame", cmd_demo)
KG_TOOL_HELP("all", "example:\n  kg-paint all build/out")

int main(int argc, char** argv) { return kg::cli::run_tool("kg-paint", argc, argv); }
