// The second page of the widget gallery: what opens, moves and resizes, and
// text in many scripts. A menu "Format" with submenus (a colour palette and
// a searchable list of fonts inside them), a side panel "Outline" whose
// width the user drags, a dialog "Series options" moved by its title bar,
// and a text in Latin, Greek, Cyrillic, Chinese, Japanese, Korean, Thai and
// Hebrew, each run in a face that has its letters (fonts from the machine,
// `FontSet::from_system`). `kg-ui-demo` shows its scenes.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "toolkit/core/context.h"

namespace kg::toolkit {

inline constexpr int kShowcaseWidth = 760;
inline constexpr int kShowcaseHeight = 520;

struct ShowcaseState {
    Color fill = Color::rgb(0x4472C4);
    std::size_t font = 0;
    bool bold = false;
    double line_width = 1.5;
    std::string note = "Продажи · 销售 · 売上 · 매출";
    std::string last_action = "Ready";
};

void showcase_app(Context& ctx, ShowcaseState& state);

// The family names the showcase asks the machine for (its fallback families
// come with them).
std::vector<std::string> showcase_families();

// The sample lines of the text in many scripts: (script name, text).
const std::vector<std::pair<std::string, std::string>>& script_samples();

}  // namespace kg::toolkit
