#include "src-pptx-com-addin/src/edits/checked_edits.h"

#include "base/try.h"
#include "src-pptx-com-addin/src/native/redraw.h"

namespace kg::addin {

OpResult<void> apply_checked_edit_command(const EditCommand& command, Json& document) {
    // Each change gets a history of its own; the presentation's undo entry
    // around the change is what the user undoes. Delegated values have no
    // receiver in the add-in: they are ignored.
    CommandHistory history;
    const std::vector<SettingViolation> refused =
        check_settings_change(history, command, document, ignoring_command_manager());
    if (refused.empty()) return {};
    std::string reasons;
    for (const SettingViolation& v : refused) {
        if (!reasons.empty()) reasons += "; ";
        reasons += v.path + ": " + v.message;
    }
    return op_error_new("invalid_value", "the settings check refused the change: " + reasons);
}

OpResult<NativeDrawReport> set_native_chart_property(IDispatch* application, std::string_view chart_ref,
                                                     const EditCommand& command, bool join_undo_entry) {
    EditRoadOptions options;
    options.undo_entry = !join_undo_entry;
    return redraw_changed_chart(
        application, chart_ref,
        [&](Json& document, IDispatch*) -> OpResult<std::vector<std::string>> {
            KG_TRY(apply_checked_edit_command(command, document));
            return std::vector<std::string>{};
        },
        options);
}

OpResult<NativeDrawReport> set_checked_native_chart_properties(IDispatch* application, std::string_view chart_ref,
                                                               const std::vector<PropertyEdit>& edits,
                                                               SettingsSurface surface) {
    std::vector<DocumentWrite> writes;
    for (const PropertyEdit& e : edits) writes.push_back({e.path, e.value});
    return redraw_changed_chart(application, chart_ref, [&](Json& document, IDispatch* group) -> OpResult<std::vector<std::string>> {
        if (auto allowed = check_writes_on_surface(writes, document_chart_type(document), surface); !allowed)
            return op_error_new(allowed.error().code, allowed.error().message);
        return apply_property_batch(document, edits, group);
    });
}

}  // namespace kg::addin
