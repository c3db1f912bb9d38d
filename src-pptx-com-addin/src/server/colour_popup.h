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
// "Custom Color..." closes the picker for the system's colour dialog
// (`platform::machine_colour_dialog`, where a script or a test puts its own
// with `platform::stand_in_machine_colour_dialog`), whose colour is the
// answer as a picked swatch's is (none when it gives none).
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

// Whether the picker is open on this thread (its colour dialog included).
bool colour_popup_is_open();

// The open picker: {"class", "cells" ({"name", "colour", "rect_px"}, the
// custom entry's colour null), "sections" ({"title", "count"}), "current",
// "hot", "focus", "above", "panel_px", "dialog"}; null while closed.
Json colour_popup_snapshot();

// A swatch's label: its section's title, a space and its colour text.
std::string colour_swatch_label(std::string_view section, std::string_view colour);

}  // namespace kg::addin
