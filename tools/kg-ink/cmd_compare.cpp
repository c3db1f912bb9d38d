// kg-ink compare PAGE.pgm PICTURE.pgm [--crop X,Y,W,H] [--reach N] [--allow N]:
// whether two renderings of one drawing carry ink in the same places. Each
// clearly inked pixel of one picture must find a mark of the other within
// N pixels (--reach, default 1: anti-aliasing and rounding move edges by
// that much); the pixels that find none are gathered into 8-connected
// patches, and the pictures agree while no patch is larger than --allow
// pixels (default 24: the spots where two text renderers place a glyph's
// stem differently). A shape drawn elsewhere or of another outline leaves a
// band of unmatched pixels that is far larger.
#include <algorithm>
#include <charconv>
#include <optional>

#include "tools/cli/cli.h"
#include "tools/kg-ink/grey_image.h"

namespace kg::cli {
namespace {

// Clearly inked: darker than a light grey fill or gridline.
constexpr std::uint8_t kInk = 160;
// Any mark, including the anti-aliased rim of an edge.
constexpr std::uint8_t kMark = 240;

struct Patch {
    std::size_t pixels = 0;
    std::size_t left = 0, top = 0, right = 0, bottom = 0;
};

struct SideReport {
    std::size_t ink = 0, unmatched = 0;
    Patch largest;
};

// The inked pixels of `a` with no mark of `b` within `reach`, and the largest
// patch they form.
SideReport unmatched_ink(const GreyImage& a, const GreyImage& b, std::size_t reach) {
    const std::size_t w = a.width, h = a.height;
    std::vector<std::uint8_t> lone(w * h, 0);
    SideReport out;
    for (std::size_t y = 0; y < h; ++y)
        for (std::size_t x = 0; x < w; ++x) {
            if (a.at(x, y) >= kInk) continue;
            ++out.ink;
            bool found = false;
            const std::size_t y0 = y >= reach ? y - reach : 0, y1 = std::min(h - 1, y + reach);
            const std::size_t x0 = x >= reach ? x - reach : 0, x1 = std::min(w - 1, x + reach);
            for (std::size_t yy = y0; yy <= y1 && !found; ++yy)
                for (std::size_t xx = x0; xx <= x1 && !found; ++xx) found = b.at(xx, yy) < kMark;
            if (!found) {
                lone[y * w + x] = 1;
                ++out.unmatched;
            }
        }
    std::vector<std::size_t> stack;
    for (std::size_t start = 0; start < lone.size(); ++start) {
        if (lone[start] != 1) continue;
        Patch p{0, start % w, start / w, start % w, start / w};
        lone[start] = 2;
        stack.push_back(start);
        while (!stack.empty()) {
            const std::size_t at = stack.back();
            stack.pop_back();
            const std::size_t x = at % w, y = at / w;
            ++p.pixels;
            p.left = std::min(p.left, x);
            p.right = std::max(p.right, x);
            p.top = std::min(p.top, y);
            p.bottom = std::max(p.bottom, y);
            for (std::size_t yy = y > 0 ? y - 1 : 0; yy <= std::min(h - 1, y + 1); ++yy)
                for (std::size_t xx = x > 0 ? x - 1 : 0; xx <= std::min(w - 1, x + 1); ++xx)
                    if (lone[yy * w + xx] == 1) {
                        lone[yy * w + xx] = 2;
                        stack.push_back(yy * w + xx);
                    }
        }
        if (p.pixels > out.largest.pixels) out.largest = p;
    }
    return out;
}

Json side_json(const SideReport& s) {
    Json j{{"ink", s.ink}, {"unmatched", s.unmatched}, {"largestPatch", s.largest.pixels}};
    if (s.largest.pixels > 0)
        j["largestPatchBox"] = {s.largest.left, s.largest.top, s.largest.right - s.largest.left + 1,
                                s.largest.bottom - s.largest.top + 1};
    return j;
}

std::optional<std::size_t> parse_count(std::string_view s) {
    std::size_t v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc{} || end != s.data() + s.size() || v > 1000000) return std::nullopt;
    return v;
}

std::optional<std::array<std::size_t, 4>> parse_crop(std::string_view s) {
    std::array<std::size_t, 4> v{};
    for (std::size_t i = 0; i < 4; ++i) {
        const std::size_t comma = i < 3 ? s.find(',') : s.size();
        if (comma == std::string_view::npos) return std::nullopt;
        auto n = parse_count(s.substr(0, comma));
        if (!n) return std::nullopt;
        v[i] = *n;
        s.remove_prefix(i < 3 ? comma + 1 : comma);
    }
    return v;
}

Result<GreyImage> read_picture(const std::string& path) {
    auto bytes = read_input(path);
    if (!bytes) return bytes.error();
    auto image = read_pgm(*bytes);
    if (!image) return Error{image.error().code, path + ": " + image.error().message};
    return image;
}

int cmd_compare(Args args) {
    std::vector<std::string> files;
    std::optional<std::array<std::size_t, 4>> box;
    std::size_t reach = 1, allow = 24;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const bool has_value = i + 1 < args.size();
        if (args[i] == "--crop" && has_value) {
            if (!(box = parse_crop(args[++i]))) return usage_error("--crop takes X,Y,W,H in whole pixels");
        } else if ((args[i] == "--reach" || args[i] == "--allow") && has_value) {
            auto n = parse_count(args[i + 1]);
            if (!n || (args[i] == "--reach" && *n > 16)) return usage_error(args[i] + " takes a whole number (a reach up to 16)");
            (args[i] == "--reach" ? reach : allow) = *n;
            ++i;
        } else {
            files.push_back(args[i]);
        }
    }
    if (files.size() != 2) return usage_error("compare needs two PGM pictures");
    auto page = read_picture(files[0]);
    if (!page) return fail(page.error());
    auto picture = read_picture(files[1]);
    if (!picture) return fail(picture.error());
    if (box) {
        auto part = crop(*page, (*box)[0], (*box)[1], (*box)[2], (*box)[3]);
        if (!part) return fail(part.error());
        page = std::move(part);
    }
    if (page->width != picture->width || page->height != picture->height)
        return fail(Error{"size_differs", "the pictures differ in size: " + std::to_string(page->width) + " x " +
                                              std::to_string(page->height) + " and " + std::to_string(picture->width) +
                                              " x " + std::to_string(picture->height)});
    const SideReport first = unmatched_ink(*page, *picture, reach);
    const SideReport second = unmatched_ink(*picture, *page, reach);
    const Json report{{"size", {page->width, page->height}}, {"first", side_json(first)}, {"second", side_json(second)},
                      {"reach", reach}, {"allow", allow}};
    if (first.largest.pixels > allow || second.largest.pixels > allow) {
        const bool in_first = first.largest.pixels >= second.largest.pixels;
        const Patch& p = in_first ? first.largest : second.largest;
        return fail(Error{"ink_differs", "ink of the " + std::string(in_first ? "first" : "second") +
                                             " picture with none of the other near it: a patch of " +
                                             std::to_string(p.pixels) + " pixels in x " + std::to_string(p.left) + "-" +
                                             std::to_string(p.right) + ", y " + std::to_string(p.top) + "-" +
                                             std::to_string(p.bottom) + "; " + report.dump()});
    }
    return print_json(report);
}

}  // namespace
}  // namespace kg::cli

KG_TOOL_COMMAND("compare", "PAGE.pgm PICTURE.pgm [--crop X,Y,W,H] [--reach N] [--allow N]",
                "whether two grey pictures (the first cropped) carry ink in the same places, within N pixels",
                kg::cli::cmd_compare)
