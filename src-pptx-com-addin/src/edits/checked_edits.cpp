#include "src-pptx-com-addin/src/edits/checked_edits.h"

#include "base/try.h"
#include "src-pptx-com-addin/src/native/redraw.h"
#include "src-pptx-com-addin/ui-model/overlay/targets/docked_spacing.h"
#include "src-pptx-com-addin/ui-model/overlay/writes/guarded_writes.h"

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

OpResult<NativeDrawReport> set_native_chart_writes(IDispatch* application, std::string_view chart_ref,
                                                   const std::vector<DocumentWrite>& writes) {
    const EditCommand checked = make_writes_command(writes);
    return redraw_changed_chart(application, chart_ref, [&](Json& document, IDispatch*) -> OpResult<std::vector<std::string>> {
        // The check runs the command on a scratch copy; the writes are
        // made again below, each by its own writer.
        Json copy = document;
        KG_TRY(apply_checked_edit_command(checked, copy));
        copy = document;
        for (const DocumentWrite& w : writes) {
            if (overlay::is_spacing_path(w.path)) {
                if (auto refused = overlay::apply_spacing_write(copy, w.path, w.value))
                    return op_error_new("invalid_property", *refused);
                continue;
            }
            EditCommand one = make_change_property_command(w.path, w.value);
            execute_edit_command(one, copy, ignoring_command_manager());
        }
        document = std::move(copy);
        return std::vector<std::string>{};
    });
}

PathWriter checked_path_writer() {
    return [](Json& document, const PropertyEdit& e) -> std::optional<std::optional<std::string>> {
        if (overlay::is_spacing_path(e.path)) return overlay::apply_spacing_write(document, e.path, e.value);
        if (overlay::is_pie_explode_path(e.path)) return overlay::write_pie_explode(document, e.path, e.value);
        if (overlay::is_pie_label_override_path(e.path))
            return overlay::write_pie_label_override(document, e.path, e.value);
        return std::nullopt;
    };
}

OpResult<NativeDrawReport> set_checked_native_chart_properties(IDispatch* application, std::string_view chart_ref,
                                                               const std::vector<PropertyEdit>& edits,
                                                               SettingsSurface surface) {
    std::vector<DocumentWrite> writes;
    for (const PropertyEdit& e : edits) writes.push_back({e.path, e.value});
    return redraw_changed_chart(application, chart_ref, [&](Json& document, IDispatch* group) -> OpResult<std::vector<std::string>> {
        if (auto allowed = check_writes_on_surface(writes, document_chart_type(document), surface); !allowed)
            return op_error_new(allowed.error().code, allowed.error().message);
        return apply_property_batch(document, edits, group, checked_path_writer());
    });
}

}  // namespace kg::addin
