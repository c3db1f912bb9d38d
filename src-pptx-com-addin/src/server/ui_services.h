// What the add-in hands its UI layer: the UI platform services (the process
// keeps the first services object it is given; the system's settings, the
// clock, the UI font, modifier keys, chart layouts and drawings, the log),
// and the UI font set built
// once on a background thread, so that the first window does not wait for
// the machine's font list.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <utility>
#include <string>
#include <vector>

#include "base/json.h"
#include "src-pptx-com-addin/engine/drawing/chart_drawing.h"
#include "src-pptx-com-addin/engine/edges/chart_layout.h"
#include "src-pptx-com-addin/engine/text/oracle_measurements.h"
#include "src-pptx-com-addin/engine/text/text_measurer.h"
#include "src-pptx-com-addin/src/native/op_error.h"

namespace kg::addin {

// High-contrast colours, each 0x00RRGGBB.
struct HighContrastColors {
    std::uint32_t window = 0, window_text = 0, highlight = 0, highlight_text = 0, grey_text = 0;
    friend bool operator==(const HighContrastColors&, const HighContrastColors&) = default;
};

// The UI font: its family and its font files.
struct UiFonts {
    std::string family;
    std::vector<std::string> files;
};

// Modifier keys packed as the UI layer reads them: Ctrl in bit 0, Shift in
// bit 8, Alt in bit 16.
inline constexpr std::uint32_t kModifierCtrl = 1u << 0, kModifierShift = 1u << 8, kModifierAlt = 1u << 16;

// The services the editing model, the toolbars and the kit windows call
// instead of the system, the engine and the log; operations in slot order.
class UiPlatform {
public:
    virtual ~UiPlatform() = default;
    // None unless high contrast is on.
    virtual std::optional<HighContrastColors> high_contrast_colors() const = 0;
    // The document's cartesian layout on this thread's measuring; none
    // without one.
    virtual std::optional<chart::ChartLayout> cartesian_layout(const Json& document) const = 0;
    virtual OpResult<chart::ChartDrawing> chart_drawing(const Json& document) const = 0;
    // Pixels (x, y), each at least 1.
    virtual std::pair<std::int32_t, std::int32_t> drag_threshold() const = 0;
    // Calls `body` once with this thread's recorded measurements and its
    // measurer (either may be null); answers what `body` answers.
    virtual Json with_text_metrics(
        const std::function<Json(const chart::text::OracleMeasurements*, chart::text::TextMeasurer*)>& body) const = 0;
    virtual UiFonts ui_fonts() const = 0;
    virtual double double_click_ms() const = 0;
    // Ctrl, Shift and Alt as the current message sees them (kModifier*).
    virtual std::uint32_t modifier_keys() const = 0;
    virtual std::array<std::uint8_t, 9> modifier_settings() const = 0;
    virtual double now_ms() const = 0;
    virtual void log_warning(std::string_view text) const = 0;
};

// A COLORREF (0x00BBGGRR) as 0x00RRGGBB.
std::uint32_t colorref_to_rgb(std::uint32_t colorref);
// Whether a modifier counts as down for the current message: down in the
// message state; else up when up physically; else (down physically, not yet
// in the message state) down unless the next queued key-down is this key's
// and was posted no later than the current message.
struct ModifierProbe {
    bool message_state = false, physical_state = false;
    std::optional<std::uint32_t> next_keydown_vk;  // the first queued WM_KEYDOWN
    std::int32_t next_keydown_time = 0, message_time = 0;
};
bool modifier_counts_as_down(std::uint32_t vk, const ModifierProbe& probe);
// The Windows folder's "Fonts" files of the UI font ("C:\Windows" without
// the variable WINDIR).
UiFonts ui_fonts_in(std::optional<std::string> windir);

// The add-in's services (one object without state, kept for the process).
const UiPlatform& addin_ui_platform();

// Hands the add-in's services to the UI layer; the first call keeps them,
// later calls change nothing (the class factory and OnConnection both call it).
void hand_ui_platform_services();
// The services the UI layer holds; null before the first hand-off.
const UiPlatform* ui_platform_services();

// The UI font set: the services' UI family, then the families that stand
// in for it where it is missing, those installed, in that order. Built
// once per process.
struct UiFontSet {
    std::vector<std::string> families;
};
// Starts the thread that builds the font set, when none was started yet;
// the caller never waits for it.
void spawn_ui_font_warmup();
// Waits for that thread, when one runs (shut-down; tests).
void join_ui_font_warmup();
// The font set once built; none before.
std::optional<UiFontSet> ui_font_set();

}  // namespace kg::addin
