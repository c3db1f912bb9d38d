// The colour picker popup: a layered, never-activated, topmost window of
// colour swatches in titled sections and a "Custom Color..." entry, drawn
// by the kit, with its own modal message loop on the calling (UI) thread
// until the user picks a swatch, dismisses it or the host loses the
// foreground (three 100 ms checks in a row).
//
// In the loop: the pointer over a swatch marks it, a release over one
// picks it; a left press elsewhere, any right or middle press, or a
// non-client press dismisses it. Keys come through the kit's keyboard
// hook: the arrows, Home and End move the keyboard focus over the swatches,
// Enter and Space pick the focused one, Escape, Tab and Alt dismiss it.
// "Custom Color..." answers nothing here: the system's colour dialog has no
// stand-in on this platform (INFO logged).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/json.h"
#include "src-pptx-com-addin/src/overlay/toolbar_popups.h"

namespace kg::addin {

inline constexpr std::string_view kKitColourClass = "KorvagraphKitColour";

// The chosen swatch's colour text as its section gives it; none when
// dismissed (or without a window or painter).
std::optional<std::string> run_colour_popup(const ColourPopupSpec& spec);

// The open picker: {"class", "cells" ({"name", "colour", "rect_px"}, the
// custom entry's colour null), "sections" ({"title", "count"}), "current",
// "hot", "focus", "above", "panel_px", "dialog"}; null while closed.
Json colour_popup_snapshot();

// A swatch's label: its section's title, a space and its colour text.
std::string colour_swatch_label(std::string_view section, std::string_view colour);

}  // namespace kg::addin
