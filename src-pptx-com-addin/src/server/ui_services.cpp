#include "src-pptx-com-addin/src/server/ui_services.h"

#include <atomic>
#include <mutex>
#include <thread>

#include "platform/text/font_catalog.h"
#include "src-pptx-com-addin/src/host/log.h"
#include "src-pptx-com-addin/ui/kit/kit_icons.h"

namespace kg::addin {

namespace {

const UiPlatform& addin_ui_platform() {
    static const UiPlatform services{{"Segoe UI", "Segoe UI Symbol", "Liberation Sans", "DejaVu Sans"}};
    return services;
}

std::atomic<const UiPlatform*> g_handed{nullptr};

std::mutex g_font_mutex;
std::optional<UiFontSet> g_font_set;  // under g_font_mutex
std::once_flag g_font_once;

void build_ui_font_set() {
    std::call_once(g_font_once, [] {
        const UiPlatform* services = ui_platform_services();
        const UiPlatform& list = services ? *services : addin_ui_platform();
        const auto& faces = platform::text::system_font_faces();
        UiFontSet set;
        for (const std::string& family : list.ui_font_families)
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
