#include "src-pptx-com-addin/sheet-link/window_place.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>
#include <system_error>

#include "base/file_read.h"
#include "base/file_replace.h"
#include "base/numbers.h"
#include "platform/window/monitors.h"
#include "src-pptx-com-addin/host/env.h"
#include "src-pptx-com-addin/host/log.h"

namespace kg::addin::sheet {

namespace pw = platform::window;

using kg::sheet::link::WindowPlace;
using kg::sheet::link::parse_window_place;

namespace {
constexpr std::size_t kPlaceFileMaxBytes = 4096;

std::int32_t place_round32(double v) { return saturating_cast<std::int32_t>(std::round(v)); }
}  // namespace

std::optional<std::filesystem::path> data_sheet_window_path() {
    auto home = home_folder();
    if (!home) return std::nullopt;
    return *home / "pptx" / "data-sheet-window.json";
}

void remember_data_sheet_window_place(pw::Hwnd hwnd) {
    if (pw::IsIconic(hwnd)) return;
    const auto rect = pw::GetWindowRect(hwnd);
    if (!rect || rect->left < -29999) return;
    const std::int64_t w = std::int64_t(rect->right) - rect->left, h = std::int64_t(rect->bottom) - rect->top;
    const Json place = Json::array({rect->left, rect->top, saturating_cast<std::int32_t>(double(w)),
                                    saturating_cast<std::int32_t>(double(h))});
    auto path = data_sheet_window_path();
    if (!path) return;
    std::error_code ec;
    std::filesystem::create_directories(path->parent_path(), ec);
    std::string why = ec.message();
    if (!ec) {
        auto saved = replace_file(path->string(), dump_compact(Json{{"place", place}}));
        if (saved.ok()) return;
        why = saved.error().message;
    }
    write_log("WARN", "data sheet: cannot remember the window's place in " + path->string() + ": " + why);
}

std::optional<WindowPlace> window_place_from_text(std::string_view text) {
    if (text.size() > kPlaceFileMaxBytes) return std::nullopt;
    auto parsed = parse_json(text, JsonLimits{kPlaceFileMaxBytes, 8});
    if (!parsed || !parsed->is_object()) return std::nullopt;
    // "place" is read with the protocol's rule: four signed 32-bit integers.
    if (!parsed->contains("place") || (*parsed)["place"].is_null()) return std::nullopt;
    auto place = parse_window_place(*parsed);
    if (!place || !*place) return std::nullopt;
    const WindowPlace p = **place;
    if (p[2] < 320 || p[3] < 240) return std::nullopt;
    const pw::Rect r{p[0], p[1], saturating_cast<std::int32_t>(double(p[0]) + p[2]),
                     saturating_cast<std::int32_t>(double(p[1]) + p[3])};
    if (pw::MonitorFromRect(r, false) == 0) return std::nullopt;
    return p;
}

std::optional<WindowPlace> read_remembered_window_place() {
    auto path = data_sheet_window_path();
    if (!path) return std::nullopt;
    // Missing, unreadable or larger than a place file goes: no place.
    const Result<std::string> text = read_file_within(path->string(), kPlaceFileMaxBytes);
    if (!text.ok()) return std::nullopt;
    return window_place_from_text(*text);
}

WindowPlace first_data_sheet_window_place(pw::Hwnd frame) {
    pw::Rect rect{0, 0, 1920, 1080};
    double scale = 1;
    if (frame && pw::IsWindow(frame)) {
        if (auto r = pw::GetWindowRect(frame)) rect = *r;
        scale = double(std::max(pw::GetDpiForWindow(frame), 96)) / 96;
    }
    pw::Rect work{0, 0, 1920, 1080};
    if (auto info = pw::GetMonitorInfo(pw::MonitorFromRect(rect, true))) work = info->work;
    const double work_w = double(work.right) - work.left, work_h = double(work.bottom) - work.top;
    const std::int32_t width = place_round32(std::fmin(1280 * scale, 0.94 * work_w));
    const std::int32_t height = place_round32(std::fmin(820 * scale, 0.94 * work_h));
    const std::int64_t rect_w = std::int64_t(rect.right) - rect.left, rect_h = std::int64_t(rect.bottom) - rect.top;
    std::int64_t left = rect.left + (rect_w - width) / 2;
    std::int64_t top = rect.top + (rect_h - height) / 2;
    left = std::clamp<std::int64_t>(left, work.left, std::max<std::int64_t>(work.left, std::int64_t(work.right) - width));
    top = std::clamp<std::int64_t>(top, work.top, std::max<std::int64_t>(work.top, std::int64_t(work.bottom) - height));
    return WindowPlace{std::int32_t(left), std::int32_t(top), width, height};
}

}  // namespace kg::addin::sheet
