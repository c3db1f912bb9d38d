#include "platform/window/tooltip.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <vector>

namespace kg::platform::window {

namespace {

struct TooltipTool {
    std::uint32_t flags = 0;
    Hwnd hwnd = 0;
    std::uintptr_t id = 0;
    std::u16string text;
};

struct TooltipControl {
    std::vector<TooltipTool> tools;
    std::optional<std::size_t> tracked;  // index into `tools` while shown
    Point at;
};

// Each tooltip window's control, by window; the procedure drops its entry at
// WM_DESTROY. Window calls are made outside the lock.
struct TooltipTable {
    std::mutex mutex;
    std::map<Hwnd, TooltipControl> controls;
};

TooltipTable& tooltip_table() {
    static TooltipTable t;
    return t;
}

const ToolInfo* tooltip_info(LParam l) {
    const auto* info = reinterpret_cast<const ToolInfo*>(l);
    return info && info->size >= TTTOOLINFOW_V1_SIZE ? info : nullptr;
}

std::u16string tooltip_text(const ToolInfo& info) { return info.text ? std::u16string(info.text) : std::u16string(); }

std::optional<std::size_t> tooltip_find(const TooltipControl& c, const ToolInfo& info) {
    for (std::size_t i = 0; i < c.tools.size(); ++i)
        if (c.tools[i].hwnd == info.hwnd && c.tools[i].id == info.id) return i;
    return std::nullopt;
}

// The window's rectangle for a text at a point: the host draws no text, so
// 7 pixels a character and a margin stand in for the measured size.
Rect tooltip_rect(Point at, const std::u16string& text) {
    const auto width = std::int32_t(std::min<std::size_t>(text.size(), 4096) * 7 + 12);
    return Rect{at.x, at.y, at.x + width, at.y + 22};
}

LResult tooltip_message(Hwnd hwnd, std::uint32_t msg, WParam w, LParam l) {
    if (msg == WM_NCHITTEST) return HTTRANSPARENT;
    // What the window shows after the message: none (hidden), or a place and
    // a text; unchanged when the message changes nothing on screen.
    std::optional<std::optional<Rect>> show;
    LResult result = 0;
    {
        TooltipTable& t = tooltip_table();
        std::lock_guard lock(t.mutex);
        if (msg == WM_DESTROY) {
            t.controls.erase(hwnd);
            return 0;
        }
        auto it = t.controls.find(hwnd);
        if (it == t.controls.end()) return 0;
        TooltipControl& c = it->second;
        // Every message but the track position carries a ToolInfo.
        const ToolInfo* info = msg == TTM_TRACKPOSITION ? nullptr : tooltip_info(l);
        switch (msg) {
            case TTM_ADDTOOLW:
                if (!info) return 0;
                if (auto at = tooltip_find(c, *info)) {
                    c.tools[*at] = TooltipTool{info->flags, info->hwnd, info->id, tooltip_text(*info)};
                } else {
                    c.tools.push_back(TooltipTool{info->flags, info->hwnd, info->id, tooltip_text(*info)});
                }
                result = 1;
                break;
            case TTM_DELTOOLW:
                if (!info) return 0;
                if (auto at = tooltip_find(c, *info)) {
                    if (c.tracked == at) {
                        c.tracked.reset();
                        show = std::optional<Rect>();
                    } else if (c.tracked && *c.tracked > *at) {
                        --*c.tracked;
                    }
                    c.tools.erase(c.tools.begin() + std::ptrdiff_t(*at));
                }
                break;
            case TTM_UPDATETIPTEXTW:
                if (!info) return 0;
                if (auto at = tooltip_find(c, *info)) {
                    c.tools[*at].text = tooltip_text(*info);
                    if (c.tracked == at) show = tooltip_rect(c.at, c.tools[*at].text);
                }
                break;
            case TTM_TRACKPOSITION:
                c.at = UnpackPoint(l);
                if (c.tracked) show = tooltip_rect(c.at, c.tools[*c.tracked].text);
                break;
            case TTM_TRACKACTIVATE: {
                if (!info) return 0;
                const auto at = tooltip_find(c, *info);
                if (w) {
                    if (!at || !(c.tools[*at].flags & TTF_TRACK)) return 0;
                    c.tracked = at;
                    show = tooltip_rect(c.at, c.tools[*at].text);
                } else if (at && c.tracked == at) {
                    c.tracked.reset();
                    show = std::optional<Rect>();
                }
                result = 1;
                break;
            }
            default: return 0;
        }
    }
    if (show) {
        if (*show) SetWindowRect(hwnd, **show);
        ShowWindow(hwnd, show->has_value());
    }
    return result;
}

}  // namespace

std::optional<TooltipView> TooltipOf(Hwnd tooltip) {
    if (!IsWindow(tooltip)) return std::nullopt;
    TooltipTable& t = tooltip_table();
    std::lock_guard lock(t.mutex);
    auto it = t.controls.find(tooltip);
    if (it == t.controls.end()) return std::nullopt;
    const TooltipControl& c = it->second;
    TooltipView v;
    v.tools = c.tools.size();
    v.at = c.at;
    if (c.tracked) {
        const TooltipTool& tool = c.tools[*c.tracked];
        v.shown = true;
        v.tool_hwnd = tool.hwnd;
        v.tool_id = tool.id;
        v.text = tool.text;
    }
    return v;
}

namespace detail {

WindowProc tooltip_window_proc() { return tooltip_message; }

void register_tooltip(Hwnd hwnd) {
    TooltipTable& t = tooltip_table();
    std::lock_guard lock(t.mutex);
    t.controls.try_emplace(hwnd);
}

}  // namespace detail

}  // namespace kg::platform::window
