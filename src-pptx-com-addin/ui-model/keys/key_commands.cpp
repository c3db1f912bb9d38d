#include "src-pptx-com-addin/ui-model/keys/key_commands.h"

#include <cmath>

namespace kg::addin {

OverlayKeyKind overlay_key_kind(std::uint32_t key, KeyModifiers mods) {
    if (key == vk::back || key == vk::del) return OverlayKeyKind::delete_key;
    if (key == vk::escape) return OverlayKeyKind::escape;
    if (is_arrow_key(key)) return OverlayKeyKind::arrow;
    if (key == vk::tab) return mods.ctrl || mods.alt ? OverlayKeyKind::none : OverlayKeyKind::tab;
    if (!mods.ctrl || mods.alt) return OverlayKeyKind::none;
    if (key == 'A') return OverlayKeyKind::select_all;
    if (key == 'C' || key == 'X' || key == 'V' || key == 'D') return OverlayKeyKind::clipboard;
    return OverlayKeyKind::none;
}

ChartKeyAction chart_key_action(std::uint32_t key, bool ctrl, bool shift) {
    if (key == vk::back || key == vk::del) return ChartKeyAction::delete_charts;
    if (is_arrow_key(key)) return shift ? ChartKeyAction::resize : ChartKeyAction::nudge;
    if (!ctrl) return ChartKeyAction::none;
    switch (key) {
        case 'C': return ChartKeyAction::copy;
        case 'X': return ChartKeyAction::cut;
        case 'V': return ChartKeyAction::paste;
        case 'D': return ChartKeyAction::duplicate;
        default: return ChartKeyAction::none;
    }
}

std::string_view chart_key_action_name(ChartKeyAction action) {
    switch (action) {
        case ChartKeyAction::delete_charts: return "delete";
        case ChartKeyAction::nudge: return "nudge";
        case ChartKeyAction::resize: return "resize";
        case ChartKeyAction::copy: return "copy";
        case ChartKeyAction::cut: return "cut";
        case ChartKeyAction::paste: return "paste";
        case ChartKeyAction::duplicate: return "duplicate";
        case ChartKeyAction::none: break;
    }
    return "none";
}

bool continues_arrow_series(std::uint32_t key, std::uint64_t undo_count, std::uint64_t last_key_undo_count,
                            double now_ms, double last_arrow_ms) {
    if (!is_arrow_key(key) || undo_count != last_key_undo_count) return false;
    // Minus infinity after any other key: never within the window.
    return std::isfinite(last_arrow_ms) && now_ms - last_arrow_ms <= kArrowSeriesMs;
}

std::optional<std::size_t> next_tab_position(std::size_t count, std::optional<std::size_t> current, bool backwards) {
    if (count == 0) return std::nullopt;
    if (!current || *current >= count) return backwards ? count - 1 : 0;
    if (backwards) return *current == 0 ? count - 1 : *current - 1;
    return *current + 1 == count ? 0 : *current + 1;
}

}  // namespace kg::addin
