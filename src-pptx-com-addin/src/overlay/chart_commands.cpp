#include "src-pptx-com-addin/src/overlay/chart_commands.h"

#include <optional>
#include <string>

#include "src-pptx-com-addin/src/edits/checked_edits.h"
#include "src-pptx-com-addin/host/guard.h"
#include "src-pptx-com-addin/host/log.h"
#include "src-pptx-com-addin/src/overlay/controller_link.h"
#include "src-pptx-com-addin/src/overlay/overlay_state.h"
#include "src-pptx-com-addin/src/overlay/overlay_window.h"
#include "src-pptx-com-addin/src/overlay/sync_tick.h"
#include "src-pptx-com-addin/src/overlay/present.h"
#include "src-pptx-com-addin/ui-model/chart_writes/orientation.h"
#include "src-pptx-com-addin/ui-model/overlay/model/hidden_axis.h"

namespace kg::addin {

namespace {

// Writes a toolbar command to the chart, with the overlay's state not held
// (the change's own messages may need it): a refusal is logged as `what` on
// the chart and shown, a change asks for a sync. Then `end_hover` clears the
// pressed control's hover and the overlay syncs under `guard_name`.
void write_toolbar_command(IDispatch* application, const std::string& chart_ref, const EditCommand& command,
                           const char* guard_name, const std::string& what, void (*end_hover)(OverlayState&)) {
    auto outcome = run_guarded(GuardArea::overlay, guard_name, [&] {
        return set_native_chart_property(application, chart_ref, command, false);
    });
    if (outcome && !*outcome) {
        write_log("WARN", what + " on " + chart_ref + " failed: " + (*outcome).error().message + " (" +
                              (*outcome).error().code + ")");
        show_refused_change(chart_ref, (*outcome).error().message);
    } else if (outcome) {
        with_overlay_state_presenting([&](OverlayState& s) { return request_sync(s, (**outcome).chart_ref, "toolbar_command"); });
    }
    with_overlay_state_presenting([&](OverlayState& s) {
        end_hover(s);
        return run_sync(s, guard_name);
    });
    keep_overlay_awake();
}

}  // namespace

void run_orientation_arrow_command() {
    // The state is taken for short reads and writes only, never across the
    // change itself, whose own messages may need it.
    std::string chart_ref;
    Json document;
    ComPtr<IDispatch> application;
    const bool read = with_overlay_state([&](OverlayState& s) {
        if (!s.model || !s.model->model) return;
        chart_ref = s.model->chart_ref;
        document = s.model->model->document;
        application = s.application;
    });
    if (!read || chart_ref.empty() || !application) return;
    const Json* current = document.is_object() && document.contains("orientation") ? &document["orientation"] : nullptr;
    const bool horizontal = current && current->is_string() && current->get<std::string>() == "horizontal";
    auto command = orientation_command(document, horizontal ? "vertical" : "horizontal");
    if (!command) return;
    write_toolbar_command(application.get(), chart_ref, *command, "orientation arrow", "orientation arrow",
                          [](OverlayState& s) { s.controller.orientation_hover = false; });
}

void run_axis_eye_command() {
    std::string chart_ref, axis_id;
    Json document;
    ComPtr<IDispatch> application;
    const bool read = with_overlay_state([&](OverlayState& s) {
        if (!s.model || !s.model->model) return;
        const std::optional<AxisEyeSpot> eye = overlay_axis_eye(s);
        if (!eye) return;
        chart_ref = s.model->chart_ref;
        axis_id = eye->axis_id;
        document = s.model->model->document;
        application = s.application;
    });
    if (!read || chart_ref.empty() || axis_id.empty() || !application) return;
    const std::optional<EditCommand> command = overlay::axis_visibility_command(document, axis_id);
    if (!command) return;
    write_toolbar_command(application.get(), chart_ref, *command, "show axis eye", "show axis",
                          [](OverlayState& s) { s.controller.axis_eye_hover = false; });
}

}  // namespace kg::addin
