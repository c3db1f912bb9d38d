#include "src-pptx-com-addin/src/edits/checked_edits.h"

#include <utility>

#include "base/try.h"
#include "src-pptx-com-addin/engine/document/document_path.h"
#include "src-pptx-com-addin/src/native/redraw.h"
#include "src-pptx-com-addin/ui-model/overlay/targets/docked_spacing.h"
#include "src-pptx-com-addin/ui-model/chart_writes/orientation.h"
#include "src-pptx-com-addin/ui-model/overlay/writes/label_placement_path.h"
#include "src-pptx-com-addin/ui-model/overlay/writes/guarded_writes.h"
#include "src-pptx-com-addin/ui-model/overlay/writes/level_line_edits.h"

namespace kg::addin {

OpResult<void> apply_checked_edit_command(const EditCommand& command, Json& document) {
    // Each change gets a history of its own; the presentation's undo entry
    // around the change is what the user undoes. Delegated values have no
    // receiver in the add-in: they are ignored.
    // A value a setting reads in another form is stored in that form.
    CommandHistory history;
    const std::vector<SettingViolation> refused = check_settings_change(
        history, converted_command(command, document_chart_type(document)), document, ignoring_command_manager());
    if (refused.empty()) return {};
    std::string reasons;
    for (const SettingViolation& v : refused) {
        if (!reasons.empty()) reasons += "; ";
        reasons += v.path + ": " + v.message;
    }
    return op_error_new("invalid_value", "the settings check refused the change: " + reasons);
}

OpResult<NativeDrawReport> set_native_chart_property(IDispatch* application, std::string_view chart_ref,
                                                     const EditCommand& command, bool join_undo_entry,
                                                     IDispatch* presentation) {
    EditRoadOptions options;
    options.undo_entry = !join_undo_entry;
    options.presentation = presentation;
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

namespace {

// A label's manual placement: null removes it; otherwise an object whose
// members under both keys are numbers ({dx, dy} for a direct label).
std::optional<std::string> refused_label_placement(const PropertyEdit& e) {
    const bool direct = overlay::is_direct_label_override_path(e.path);
    const char* x = direct ? "dx" : "dxRatio";
    const char* y = direct ? "dy" : "dyRatio";
    const auto number_at = [&e](const char* key) {
        const auto it = e.value.find(key);
        return it != e.value.end() && it->is_number();
    };
    if (e.value.is_null() || (e.value.is_object() && number_at(x) && number_at(y))) return std::nullopt;
    return e.path + " takes {" + x + ", " + y + "} or null";
}

}  // namespace

PathWriter checked_path_writer() {
    // The rows in the order a path is tested: the writers that own their
    // paths first, then the fields a plain write could not create (only
    // while the document has no value there).
    const auto write = [](Json& document, const PropertyEdit& e) -> std::optional<std::optional<std::string>> {
        const std::string_view path = e.path;
        if (overlay::is_label_placement_path(path)) {
            if (auto refused = refused_label_placement(e)) return refused;
            return overlay::write_label_placement(document, path, e.value);
        }
        if (overlay::is_spacing_path(path)) return overlay::apply_spacing_write(document, path, e.value);
        if (overlay::is_annotation_drag_field(path)) return overlay::write_annotation_drag_field(document, path, e.value);
        if (overlay::is_pie_explode_path(path)) return overlay::write_pie_explode(document, path, e.value);
        if (overlay::is_pie_label_override_path(path)) return overlay::write_pie_label_override(document, path, e.value);
        if (overlay::is_level_line_label_place_path(path)) return overlay::apply_level_line_write(document, path, e.value);
        const bool missing = chart::get_document_path(std::as_const(document), path) == nullptr;
        if (!missing) return std::nullopt;
        if (path == "scatter.diameter") return overlay::write_scatter_diameter(document, e.value);
        if (overlay::is_dock_field_path(path)) return overlay::write_dock_field(document, path, e.value);
        if (overlay::is_custom_bound_path(path)) return overlay::write_custom_bound(document, path, e.value);
        return std::nullopt;
    };
    const auto convert = [](const Json& document, const PropertyEdit& e) {
        DocumentWrite w = converted_write({e.path, e.value}, document_chart_type(document));
        return PropertyEdit{std::move(w.path), std::move(w.value)};
    };
    return PathWriter{convert, write, [](Json& document) { apply_orientation_to_axes(document); }};
}

OpResult<NativeDrawReport> set_checked_native_chart_properties(IDispatch* application, std::string_view chart_ref,
                                                               const std::vector<PropertyEdit>& edits,
                                                               SettingsSurface surface) {
    return redraw_changed_chart(application, chart_ref, [&](Json& document, IDispatch* group) -> OpResult<std::vector<std::string>> {
        // Converted first, so that the check and the path writers see the
        // value as the document will keep it.
        std::vector<DocumentWrite> writes;
        for (const PropertyEdit& e : edits) writes.push_back({e.path, e.value});
        writes = converted_writes(std::move(writes), document_chart_type(document));
        if (auto allowed = check_writes_on_surface(writes, document_chart_type(document), surface); !allowed)
            return op_error_new(allowed.error().code, allowed.error().message);
        return apply_property_batch(document, edits, group, checked_path_writer());
    });
}

}  // namespace kg::addin
