// The arrow keys while the overlay shows a chart: they edit what is pressed
// or selected instead of moving PowerPoint's selection. A pressed docked
// gap is widened or narrowed step by step through a keyboard drag (ended by
// its timer), selected shaded regions jump to the next anchor, a pie's
// label handle moves, selected direct series labels move. Edits that make
// a command leave it in `pending_command`; a handle moved by a key leaves
// its writes in `pending_writes`.
#pragma once

#include <cstdint>

#include "src-pptx-com-addin/ui-model/overlay/controller/overlay_controller.h"

namespace kg::addin::overlay {

// Windows virtual-key codes; any other code counts as down.
inline constexpr std::uint32_t kKeyLeft = 0x25, kKeyUp = 0x26, kKeyRight = 0x27, kKeyDown = 0x28;

// Which edit took the key (`not_consumed`: the key goes on to PowerPoint;
// `consumed`: taken, nothing to write).
enum class ArrowKeyEdit : std::uint8_t { not_consumed, consumed, docked_spacing, shaded_regions, handle_target, series };

// The key (`large`: the bigger step, Shift) tried in order: nothing with the
// plot area selected; the pressed docked gap; the selected shaded regions;
// the first pie-label handle; the selected direct labels.
ArrowKeyEdit arrow_key_edit(OverlayController& c, std::uint32_t key, bool large);

// The pressed docked gap stepped by a keyboard drag (4 steps with `large`):
// a key across the gap is taken and does nothing; the pressed gap forgotten
// when the chart is gone or no longer has it (the key then goes on).
ArrowKeyEdit nudge_pressed_spacing(OverlayController& c, std::uint32_t key, bool large);
// The selected shaded regions (each once) moved to the next anchor.
bool nudge_shaded_regions(OverlayController& c, std::uint32_t key, bool large);
// The first pie-label handle moved 1 chart pixel (10 with `large`) by a
// keyboard drag begun and ended at once; its writes go to `pending_writes`.
bool nudge_selected_target(OverlayController& c, std::uint32_t key, bool large);
// The selected direct series labels moved 1 unit (10 with `large`).
bool nudge_series(OverlayController& c, std::uint32_t key, bool large);

}  // namespace kg::addin::overlay
