/*
 * Answers the overlay logic's questions about the machine through one platform object, and finds
 * the installed UI font families on a background thread. The platform object holds no state of its
 * own, so each answer reflects the moment it is asked for. The font side shares a once flag, a
 * result that stays empty until the build has ended, and a holder for the thread with its own
 * mutex. Spawning fills the holder and joining empties it, while the result stays readable after
 * the join.
 */
#include "src-pptx-com-addin/src/server/ui_services.h"

#include <atomic>
#include <mutex>
#include <thread>

#include "platform/registry/registry.h"
#include "platform/text/font_catalog.h"
#include "platform/window/message_loop.h"
#include "platform/window/windows.h"
#include "src-pptx-com-addin/engine/build/build_layout.h"
#include "src-pptx-com-addin/host/env.h"
#include "src-pptx-com-addin/host/guard.h"
#include "src-pptx-com-addin/host/host_clock.h"
#include "src-pptx-com-addin/host/log.h"
#include "src-pptx-com-addin/src/render/chart_build.h"
#include "src-pptx-com-addin/src/server/office_theme.h"
#include "src-pptx-com-addin/ui-model/platform/platform.h"
#include "src-pptx-com-addin/ui/kit/kit_icons.h"

namespace kg::addin {

namespace pw = platform::window;

namespace {

// Whether the modifier key counts as down for the message being handled.
bool ui_services_modifier_down(std::uint32_t vk) {
    ModifierProbe probe;
    probe.message_state = pw::GetKeyState(vk);
    probe.physical_state = pw::GetAsyncKeyState(vk);
    // The queue is looked at only when the key is down physically but not in the message state,
    // the one case in which modifier_counts_as_down uses the queued key-down. Passing false leaves
    // that message in the queue for the normal loop.
    if (!probe.message_state && probe.physical_state)
        if (auto next = pw::PeekMessage(0, pw::WM_KEYDOWN, pw::WM_KEYDOWN, false)) {
            probe.next_keydown_vk = std::uint32_t(next->wparam);
            // Both times are cut to 32 bits in the same way, so that their difference stays right
            // when the tick count wraps.
            probe.next_keydown_time = std::int32_t(std::uint32_t(std::int64_t(next->time_ms)));
            probe.message_time = std::int32_t(std::uint32_t(std::int64_t(pw::GetMessageTime())));
        }
    return modifier_counts_as_down(vk, probe);
}

// The add-in's platform: stateless, every answer read when asked.
class AddinPlatform final : public overlay::Platform {
public:
    std::optional<overlay::HighContrastColors> high_contrast_colors() override {
        const std::optional<bool> on = pw::GetHighContrastOn();
        // A setting that cannot be read is treated like one that is off: no colours are returned
        // in either case.
        if (!on || !*on) return std::nullopt;
        const auto c = [](int index) { return colorref_to_rgb(pw::GetSysColor(index)); };
        return overlay::HighContrastColors{c(pw::COLOR_WINDOW), c(pw::COLOR_WINDOWTEXT), c(pw::COLOR_HIGHLIGHT),
                                           c(pw::COLOR_HIGHLIGHTTEXT), c(pw::COLOR_GRAYTEXT)};
    }
    std::optional<std::uint32_t> office_ui_theme() override { return read_office_ui_theme(platform::machine_registry()); }
    std::optional<chart::ChartLayout> layout_chart(const Json& document) override {
        // Taken once per call, so that the measurements and the measurer passed on belong to the
        // same reading.
        const DrawingMeasuring measuring = drawing_measuring();
        return chart::layout_for_build(document, measuring.measurements, measuring.measurer);
    }
    Result<chart::ChartDrawing, std::string> build_drawing(const Json& document) override {
        return build_chart_drawing(document);
    }
    std::uint64_t measuring_version() override { return drawing_measuring_version(); }
    std::pair<std::int32_t, std::int32_t> drag_threshold() override {
        // A metric of 0 or below becomes 1, so the caller always gets a threshold of at least one
        // pixel in each direction.
        const auto at_least_one = [](std::int32_t v) { return v < 1 ? 1 : v; };
        return {at_least_one(pw::GetSystemMetrics(pw::SM_CXDRAG)), at_least_one(pw::GetSystemMetrics(pw::SM_CYDRAG))};
    }
    void with_measure(const chart::ChartLayout* layout, const overlay::MeasureComputation& computation) override {
        // Stands in when there are no measurements. It is static, so it outlives the call; the
        // context below is a temporary that ends once the computation has returned.
        static const chart::text::OracleMeasurements kNoMeasurements{};
        const DrawingMeasuring measuring = drawing_measuring();
        computation(overlay::MeasureContext{measuring.measurements ? *measuring.measurements : kNoMeasurements,
                                            measuring.measurer, layout});
    }
    overlay::FontSources font_sources() override {
        return {{"Segoe UI", "Segoe UI Symbol", "Liberation Sans", "DejaVu Sans"}, ui_font_files_in(env_value("WINDIR"))};
    }
    double double_click_ms() override { return double(pw::GetDoubleClickTime()); }
    overlay::ModifierKeys modifier_keys() override {
        return {ui_services_modifier_down(pw::VK_CONTROL), ui_services_modifier_down(pw::VK_SHIFT),
                ui_services_modifier_down(pw::VK_MENU)};
    }
    std::array<bool, 9> pointer_modifiers() override { return overlay::kPointerModifierFlags; }
    // The overlay's clock: the one its messages and timers run on.
    double now_ms() override { return pw::message_clock_now_ms(); }
    void log_warning(std::string_view text) override { write_log("WARN", text); }
};

// Guards the finished set only. The slow search for fonts runs outside this lock, so a reader
// waits no longer than a move or a copy takes.
std::mutex g_font_mutex;
std::optional<UiFontSet> g_font_set;  // under g_font_mutex
std::once_flag g_font_once;

void build_ui_font_set() {
    // A second caller waits here until the first build has ended. If the build throws, the flag
    // stays unset and the next call builds again.
    std::call_once(g_font_once, [] {
        const overlay::FontSources sources = overlay::platform_font_sources();
        const auto& faces = platform::text::system_font_faces();
        UiFontSet set;
        // Filters the wanted families without sorting them, so the order of preference is kept:
        // with just "Segoe UI" and "DejaVu Sans" installed, the set holds these two in that order.
        // With none installed the set is present but has no families, which differs from a set not
        // yet built.
        for (const std::string& family : sources.families)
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
    // Stays true after the join, so a later spawn starts no second thread in the same process.
    bool started = false;
    ~WarmupThread() {
        if (thread.joinable()) thread.join();
    }
};
WarmupThread& warmup_thread() {
    // Created on the first call, after this file's globals, and so destroyed before them: the join
    // in the destructor lets the thread finish while g_font_set and its mutex still exist.
    static WarmupThread t;
    return t;
}

}  // namespace

std::uint32_t colorref_to_rgb(std::uint32_t colorref) {
    // Swaps the lowest and the third byte and keeps the middle one: 0x00112233 gives 0x00332211.
    // The top byte is masked away.
    return ((colorref & 0xFF) << 16) | (colorref & 0xFF00) | ((colorref >> 16) & 0xFF);
}

// The times are subtracted as unsigned and then read as signed, which gives the right order across
// a wrap. With the message at 100 and this key's next key-down at 130 the difference is 30, so the
// key counts as up; at 100 it is 0 and the key counts as down. With the message at 0x7FFFFFFF and
// a key-down two ticks later, the difference is still 2.
bool modifier_counts_as_down(std::uint32_t vk, const ModifierProbe& probe) {
    if (probe.message_state) return true;
    if (!probe.physical_state) return false;
    // Down physically only: a key-down of this key still queued and posted
    // after the current message has not reached it yet.
    if (probe.next_keydown_vk && *probe.next_keydown_vk == vk)
        return std::int32_t(std::uint32_t(probe.next_keydown_time) - std::uint32_t(probe.message_time)) <= 0;
    // No key-down is queued, or the first one belongs to another key, so the physical state
    // decides.
    return true;
}

std::vector<std::string> ui_font_files_in(std::optional<std::string> windir) {
    // Trailing separators are stripped below, so that "D:\Win\" and "D:\Win" both give
    // "D:\Win\Fonts\segoeui.ttf". Whether the files exist is not checked here.
    std::string folder = windir.value_or("C:\\Windows");
    while (!folder.empty() && (folder.back() == '\\' || folder.back() == '/')) folder.pop_back();
    return {folder + "\\Fonts\\segoeui.ttf", folder + "\\Fonts\\segoeuib.ttf"};
}

void install_addin_platform() {
    if (overlay::installed_platform()) return;
    (void)overlay::install_platform(std::make_unique<AddinPlatform>());
}

void spawn_ui_font_warmup() {
    WarmupThread& t = warmup_thread();
    std::lock_guard lock(t.mutex);
    // Checked under the lock, so that two callers at the same time start one thread between them.
    if (t.started) return;
    try {
        t.thread = std::thread([] {
            (void)run_thread_body("kg-ui-fonts", [] {
                // Comes before the icon fonts, so the font set can already be read while those are
                // still loading.
                build_ui_font_set();
                // The fonts the kit's icon texts are set in.
                kit::warm_icon_fonts();
            });
        });
        // Set only once the thread exists: after a failed start it stays false, and a later call
        // may try again.
        t.started = true;
    } catch (const std::system_error& e) {
        // No thread: the font set is built on first use instead.
        write_log("WARN", std::string("no UI font warm-up thread: ") + e.what());
    }
}

bool join_ui_font_warmup() {
    WarmupThread& t = warmup_thread();
    // The thread is moved out under the lock and joined after the lock is released, so a caller of
    // spawn_ui_font_warmup is not held up by the wait. A second joiner finds nothing joinable and
    // returns false at once, even while the first still waits.
    std::thread running;
    {
        std::lock_guard lock(t.mutex);
        running = std::move(t.thread);
    }
    if (!running.joinable()) return false;
    running.join();
    return true;
}

std::optional<UiFontSet> ui_font_set_for_tests() {
    // Returns a copy made under the lock, so the caller can keep it without holding the mutex.
    std::lock_guard lock(g_font_mutex);
    return g_font_set;
}

}  // namespace kg::addin
