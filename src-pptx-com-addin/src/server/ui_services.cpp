#include "src-pptx-com-addin/src/server/ui_services.h"

#include <atomic>
#include <mutex>
#include <thread>

#include "platform/text/font_catalog.h"
#include "platform/window/message_loop.h"
#include "platform/window/windows.h"
#include "src-pptx-com-addin/src/host/env.h"
#include "src-pptx-com-addin/src/render/chart_build.h"
#include "src-pptx-com-addin/src/host/log.h"
#include "src-pptx-com-addin/ui/kit/kit_icons.h"

namespace kg::addin {

namespace pw = platform::window;

namespace {

// Tried after the services' UI family where it is not installed.
constexpr const char* kUiServicesFontFallbacks[] = {"Segoe UI Symbol", "Liberation Sans", "DejaVu Sans"};

constexpr std::uint32_t kUiServicesVkShift = 0x10, kUiServicesVkControl = 0x11, kUiServicesVkMenu = 0x12;

class AddinUiPlatform final : public UiPlatform {
public:
    std::optional<HighContrastColors> high_contrast_colors() const override {
        const std::optional<bool> on = pw::GetHighContrastOn();
        if (!on || !*on) return std::nullopt;
        return HighContrastColors{colorref_to_rgb(pw::GetSysColor(pw::COLOR_WINDOW)),
                                  colorref_to_rgb(pw::GetSysColor(pw::COLOR_WINDOWTEXT)),
                                  colorref_to_rgb(pw::GetSysColor(pw::COLOR_HIGHLIGHT)),
                                  colorref_to_rgb(pw::GetSysColor(pw::COLOR_HIGHLIGHTTEXT)),
                                  colorref_to_rgb(pw::GetSysColor(pw::COLOR_GRAYTEXT))};
    }
    std::optional<chart::ChartLayout> cartesian_layout(const Json& document) const override {
        return cartesian_layout_with_tls(document);
    }
    OpResult<chart::ChartDrawing> chart_drawing(const Json& document) const override {
        return build_native_chart_drawing(document);
    }
    std::pair<std::int32_t, std::int32_t> drag_threshold() const override {
        const auto at_least_one = [](std::int32_t v) { return v < 2 ? 1 : v; };
        return {at_least_one(pw::GetSystemMetrics(pw::SM_CXDRAG)), at_least_one(pw::GetSystemMetrics(pw::SM_CYDRAG))};
    }
    Json with_text_metrics(const std::function<Json(const chart::text::OracleMeasurements*, chart::text::TextMeasurer*)>&
                               body) const override {
        const DrawingMeasuring measuring = drawing_measuring();
        return body(measuring.measurements, measuring.measurer);
    }
    UiFonts ui_fonts() const override { return ui_fonts_in(env_value("WINDIR")); }
    double double_click_ms() const override { return double(pw::GetDoubleClickTime()); }
    std::uint32_t modifier_keys() const override {
        const auto down = [](std::uint32_t vk) {
            ModifierProbe probe;
            probe.message_state = pw::GetKeyState(vk);
            probe.physical_state = pw::GetAsyncKeyState(vk);
            if (!probe.message_state && probe.physical_state)
                if (auto next = pw::PeekMessage(0, pw::WM_KEYDOWN, pw::WM_KEYDOWN, false)) {
                    probe.next_keydown_vk = std::uint32_t(next->wparam);
                    probe.next_keydown_time = std::int32_t(std::uint32_t(std::int64_t(next->time_ms)));
                    probe.message_time = std::int32_t(std::uint32_t(std::int64_t(pw::GetMessageTime())));
                }
            return modifier_counts_as_down(vk, probe);
        };
        return (down(kUiServicesVkControl) ? kModifierCtrl : 0) | (down(kUiServicesVkShift) ? kModifierShift : 0) |
               (down(kUiServicesVkMenu) ? kModifierAlt : 0);
    }
    std::array<std::uint8_t, 9> modifier_settings() const override { return {1, 0, 0, 1, 0, 0, 1, 0, 1}; }
    double now_ms() const override { return pw::message_clock_now_ms(); }
    void log_warning(std::string_view text) const override { write_log("WARN", text); }
};

std::atomic<const UiPlatform*> g_handed{nullptr};

std::mutex g_font_mutex;
std::optional<UiFontSet> g_font_set;  // under g_font_mutex
std::once_flag g_font_once;

void build_ui_font_set() {
    std::call_once(g_font_once, [] {
        const UiPlatform* services = ui_platform_services();
        std::vector<std::string> families{(services ? *services : addin_ui_platform()).ui_fonts().family};
        families.insert(families.end(), std::begin(kUiServicesFontFallbacks), std::end(kUiServicesFontFallbacks));
        const auto& faces = platform::text::system_font_faces();
        UiFontSet set;
        for (const std::string& family : families)
            if (platform::text::is_family_installed(faces, family)) set.families.push_back(family);
        std::lock_guard lock(g_font_mutex);
        g_font_set = std::move(set);
    });
}

// The warm-up thread; joined at shut-down, and at the latest when the
// process ends (a thread still joinable then would end the process).
struct WarmupThread {
    std::mutex mutex;
    std::thread thread;
    bool started = false;
    ~WarmupThread() {
        if (thread.joinable()) thread.join();
    }
};
WarmupThread& warmup_thread() {
    static WarmupThread t;
    return t;
}

}  // namespace

std::uint32_t colorref_to_rgb(std::uint32_t colorref) {
    return ((colorref & 0xFF) << 16) | (colorref & 0xFF00) | ((colorref >> 16) & 0xFF);
}

bool modifier_counts_as_down(std::uint32_t vk, const ModifierProbe& probe) {
    if (probe.message_state) return true;
    if (!probe.physical_state) return false;
    // Down physically only: a key-down of this key still queued and posted
    // no later than the current message has not reached it yet.
    if (probe.next_keydown_vk && *probe.next_keydown_vk == vk)
        return std::int32_t(std::uint32_t(probe.next_keydown_time) - std::uint32_t(probe.message_time)) <= 0;
    return true;
}

UiFonts ui_fonts_in(std::optional<std::string> windir) {
    std::string folder = windir.value_or("C:\\Windows");
    while (!folder.empty() && (folder.back() == '\\' || folder.back() == '/')) folder.pop_back();
    return UiFonts{"Segoe UI", {folder + "\\Fonts\\segoeui.ttf", folder + "\\Fonts\\segoeuib.ttf"}};
}

const UiPlatform& addin_ui_platform() {
    static const AddinUiPlatform services;
    return services;
}

void hand_ui_platform_services() {
    const UiPlatform* expected = nullptr;
    g_handed.compare_exchange_strong(expected, &addin_ui_platform());
}

const UiPlatform* ui_platform_services() { return g_handed.load(); }

void spawn_ui_font_warmup() {
    WarmupThread& t = warmup_thread();
    std::lock_guard lock(t.mutex);
    if (t.started) return;
    try {
        t.thread = std::thread([] {
            try {
                build_ui_font_set();
                // The fonts the kit's icon texts are set in.
                (void)kit::icon_font_database();
            } catch (...) {
                write_log("WARN", "the UI font set could not be built");
            }
        });
        t.started = true;
    } catch (const std::system_error& e) {
        // No thread: the font set is built on first use instead.
        write_log("WARN", std::string("no UI font warm-up thread: ") + e.what());
    }
}

void join_ui_font_warmup() {
    WarmupThread& t = warmup_thread();
    std::thread running;
    {
        std::lock_guard lock(t.mutex);
        running = std::move(t.thread);
    }
    if (running.joinable()) running.join();
}

std::optional<UiFontSet> ui_font_set() {
    std::lock_guard lock(g_font_mutex);
    return g_font_set;
}

}  // namespace kg::addin
