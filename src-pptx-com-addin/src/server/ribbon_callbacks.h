// The ribbon callbacks of both add-in objects: their names and DISPIDs, the
// kind of answer, the guard each runs in and its fallback, and the per-thread
// ribbon state they share with the overlay.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.h"
#include "platform/com/unknown.h"
#include "platform/com/variant.h"
#include "src-pptx-com-addin/src/account/sign_in_state.h"
#include "src-pptx-com-addin/src/convert/tc_detect.h"
#include "src-pptx-com-addin/src/server/future_services.h"

namespace kg::addin {

class AddinCell;

enum class CallbackKind { action, boolean, text, picture };

// What a callback answers: nothing (actions, a picture not made), a bool or a text.
struct CallbackAnswer {
    std::optional<bool> boolean;
    std::optional<std::string> text;
    platform::com::ComPtr<platform::com::IDispatch> picture;
};

struct RibbonCallback {
    platform::com::DISPID id;
    std::string_view name;
    CallbackKind kind;
    std::string_view guard_entry;   // the entry name of its log lines
    CallbackAnswer fallback;        // the value guard's answer after a failure
    bool negate = false;            // answers the negation of its guarded body
    CallbackAnswer (*body)(AddinCell& cell, const platform::com::DISPPARAMS* params);
};

const std::vector<RibbonCallback>& ppt_ribbon_callbacks();
const std::vector<RibbonCallback>& xl_ribbon_callbacks();
// The spreadsheet side's sign-in check: the stored session re-read on the
// first call and every 13th after it; a change invalidates the ribbon.
bool invalidate_xl_ribbon();

// A name looked up ignoring ASCII case; null when no callback has it.
const RibbonCallback* find_callback(const std::vector<RibbonCallback>& table, std::string_view name);
const RibbonCallback* find_callback(const std::vector<RibbonCallback>& table, platform::com::DISPID id);

// Runs a callback in its guard (actions: the "ribbon" area; getters: a
// value guard) and writes its answer into `result` (when given) as Invoke does.
void invoke_callback(const RibbonCallback& callback, AddinCell& cell, const platform::com::DISPPARAMS* params,
                     platform::com::VARIANT* result);

// The control passed to a callback: its Tag and Id; none without one.
std::optional<std::string> read_ribbon_control_tag(const platform::com::DISPPARAMS* params);
std::optional<std::string> read_ribbon_control_id(const platform::com::DISPPARAMS* params);

// This thread's ribbon state.
struct RibbonState {
    platform::com::ComPtr<platform::com::IDispatch> ribbon;  // from OnRibbonLoad
    bool convert_visible = false;
    bool tc_enabled = false;
    std::optional<Json> last_convert;
};
RibbonState& ribbon_state();
void store_ribbon_ui(platform::com::ComPtr<platform::com::IDispatch> ribbon);
Json ribbon_state_json();
// InvalidateControl once per id / Invalidate, when a ribbon object is held;
// failures are ignored.
void invalidate_ribbon_controls(const std::vector<std::string>& ids);
void invalidate_ribbon();

// The sign-in button's label for the sign-in state.
std::string sign_in_label(const account::AccountSnapshot& state);

// Whether an Excel-link button is enabled for the chart selected in the
// overlay: "kgXlUpdateAll" always, "kgXlLink" with a chart, the others with
// a linked chart.
bool excel_button_enabled(std::string_view id, const ExcelLinkSelection& selection);

// The last outcomes of the two conversions, kept in the ribbon state.
void set_last_convert(Json value);
// Converts the selected chart picture; the outcome goes to last_convert, a
// failure also to the log and a message box.
void convert_chart_picture_from_ribbon(platform::com::IDispatch* application);
// The overlay's sync tick: the convert entry's visibility and the convert
// button's state for the other add-in's charts (none while one of ours is
// selected); "kgConvertTc" is invalidated when that state flips. The chart
// of the other add-in found around the selection, if any.
std::optional<TcDetection> refresh_ribbon_state(bool own_chart_selected, platform::com::IDispatch* application);

// Inserts a chart of the type `code` (none: the default chart) on the
// shown slide of the Application in `cell`; nothing without one.
void insert_chart_from_ribbon(AddinCell& cell, const std::optional<std::string>& code);

}  // namespace kg::addin
