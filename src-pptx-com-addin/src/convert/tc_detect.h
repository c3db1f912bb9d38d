// Which think-cell chart the user means, and whether to offer converting it:
// the last press on the slide (used when nothing is selected), the frame of
// the chart around a selected think-cell shape, and the switch of the
// Convert suggestion in the add-in's settings file. UI thread only: the
// press, the two one-entry caches and the switch are per-thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "base/json.h"
#include "src-pptx-com-addin/src/convert/convert_tc.h"

namespace kg::addin {

struct TcBox {
    double left = 0, top = 0, width = 0, height = 0;
    friend bool operator==(const TcBox&, const TcBox&) = default;
};

// A think-cell chart found around the selection.
struct TcDetection {
    std::int64_t slide_id = 0;
    TcBox frame;  // the largest think-cell shape around the selected one
    double slide_width = 0, slide_height = 0;
    bool from_text_selection = false;
};

// The overlay reports every press it handles on the slide (slide points);
// the detection caches are emptied.
void note_slide_press(double x, double y);
// With nothing selected: the topmost think-cell shape under the last press,
// when that press was on the slide now in view. Object-model failures: none.
std::optional<TcTarget> tc_target_under_press(IDispatch* application);
bool tc_target_present(IDispatch* application);
std::optional<TcDetection> find_tc_shapes_on_slide(IDispatch* application);

// The Convert suggestion's switch: `suggest_tc_convert`, else the older
// `suggest_thinkcell_convert` (then written under the new key), else on.
bool suggest_convert_enabled();
// Sets the switch and writes it into the settings file, keeping its other keys.
void set_suggest_convert_setting(bool on);
// Sets the switch for the rest of this session only (the file is not written).
void set_suggest_convert_for_session(bool on);
// Tests: forget the per-thread press, caches and cached switch.
void reset_tc_detection_for_tests();

// The switch as a settings file's text gives it, and whether the older key
// gave it (so that it is to be written under the new one).
struct SuggestSwitch {
    bool on = true;
    bool from_older_key = false;
};
SuggestSwitch suggest_switch_in(const std::optional<std::string>& settings_text);
// The settings text with `suggest_tc_convert` set; a text that is not a JSON
// object starts afresh.
std::string settings_with_suggest(const std::optional<std::string>& settings_text, bool on);

}  // namespace kg::addin
