/*
 * Applies property writes to a chart document and has the chart redrawn from the result. A single
 * value becomes a batch of one, and apply_property_batch is handed to redraw_changed_chart as the
 * step that changes the document. Within a batch the edits build on one another, since each is
 * checked against the document as the earlier ones left it. The batch works on a copy that
 * replaces the document only after the last step that can fail.
 */
#include "src-pptx-com-addin/src/native/property_edits.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "base/try.h"
#include "src-pptx-com-addin/engine/document/checked_write.h"
#include "src-pptx-com-addin/engine/document/document_path.h"
#include "src-pptx-com-addin/engine/style/color.h"
#include "src-pptx-com-addin/src/native/outside_labels.h"
#include "src-pptx-com-addin/src/native/redraw.h"

namespace kg::addin {

namespace {

// The name serves both for comparing kinds and for the error text. Integers and fractions share
// one kind, so 3 may replace 2.5.
std::string kind_name(const Json& v) {
    if (v.is_boolean()) return "boolean";
    if (v.is_number()) return "number";
    if (v.is_string()) return "string";
    if (v.is_array()) return "list";
    if (v.is_object()) return "object";
    return "null";
}

bool ends_with(std::string_view s, std::string_view tail) { return s.size() >= tail.size() && s.ends_with(tail); }

}  // namespace

OpResult<void> check_value_for_path(std::string_view path, const Json& current, const Json& value) {
    const std::string p(path);
    // A current null, list or object passes this test, so lists and objects have to be refused by
    // the caller, as apply_property_edits does.
    if (!current.is_null() && (current.is_boolean() || current.is_number() || current.is_string()) &&
        kind_name(current) != kind_name(value))
        return op_error_new("invalid_value", p + " takes a " + kind_name(current) + ", not " + value.dump());
    if (path == "bar.padding") {
        // The kind test must stand first, because get<double> throws on text. 0 and 0.99 pass, 1
        // does not.
        const bool fraction = value.is_number() && value.get<double>() >= 0 && value.get<double>() < 1;
        if (!fraction) return op_error_new("invalid_value", "bar.padding is a fraction of the band, from 0 up to (not including) 1");
    }
    // "transparent" is what a colour member such as backgroundColor holds
    // by default: taking it back is no change of kind.
    if (current.is_string() && value.is_string() && chart::normalize_color(current.get_ref<const std::string&>()) &&
        !chart::normalize_color(value.get_ref<const std::string&>()) && value.get_ref<const std::string&>() != "transparent")
        return op_error_new("invalid_value", p + " takes a colour such as #1F4E79, not " + value.dump());
    return {};
}

OpResult<void> apply_property_edits(Json& document, const std::vector<PropertyEdit>& edits, const PathWriter& writer) {
    for (const PropertyEdit& given : edits) {
        // The conversion sees the earlier edits already applied, and the rest of the loop works
        // with the converted edit.
        const PropertyEdit e = writer.convert ? writer.convert(std::as_const(document), given) : given;
        // The outer optional tells whether the path has a writer of its own, the inner one whether
        // that writer refused. A path handled here skips the checks below.
        if (const auto checked = writer.write ? writer.write(document, e) : std::nullopt) {
            if (*checked) return op_error_new("invalid_property", **checked);
            continue;
        }
        // Looked up afresh for each edit, because an earlier edit may have created or replaced
        // what this path leads to.
        const Json* current = chart::get_document_path(std::as_const(document), e.path);
        if (!current) {
            if (auto w = chart::check_document_value(document, e.path, e.value); !w)
                return op_error_new("invalid_property", w.error().message);
            continue;
        }
        // A write replaces single values: a list keeps its length here (its
        // items are written one by one) and an object its keys.
        if (current->is_array() && current->empty())
            return op_error_new("invalid_property", e.path + " is a list (" + chart::list_items_held(*current) + "); " +
                                                        std::string(chart::kListLengthAdvice));
        if (current->is_array())
            return op_error_new("invalid_property", e.path + " is a list; set one of its values (" +
                                                        chart::list_items_held(*current) + "), or " +
                                                        std::string(chart::kListLengthAdvice));
        if (current->is_object())
            return op_error_new("invalid_property", e.path + " is a object; set one of its values");
        // Null over a number would fail the kind check, so paths ending in ".customMin" or
        // ".customMax" skip it; this is how a numeric bound is cleared.
        const bool clears_bound = current->is_number() && e.value.is_null() &&
                                  (ends_with(e.path, ".customMin") || ends_with(e.path, ".customMax"));
        if (!clears_bound)
            KG_TRY(check_value_for_path(e.path, *current, e.value));
        if (auto w = chart::set_document_path(document, e.path, e.value); !w)
            return op_error_new("invalid_property", w.error().message);
    }
    return {};
}

OpResult<std::vector<std::string>> apply_property_batch(Json& document, const std::vector<PropertyEdit>& edits,
                                                        IDispatch* group, const PathWriter& writer) {
    // An error return from here on drops the copy and leaves the caller's document as it was.
    Json copy = document;
    KG_TRY(apply_property_edits(copy, edits, writer));
    std::vector<std::string> paths;
    // These are the paths as the caller gave them, before any conversion.
    for (const PropertyEdit& e : edits) paths.push_back(e.path);
    const bool turned = std::any_of(edits.begin(), edits.end(), [](const PropertyEdit& e) { return e.path == "orientation"; });
    // Runs after all edits, so it sees the final orientation, and before the settlement, which may
    // lay out the copy and needs the axes on their final sides.
    if (turned && writer.follow_orientation) writer.follow_orientation(copy);
    std::vector<std::string> notes = settle_outside_chart_writes(copy, paths, group);
    document = std::move(copy);
    return notes;
}

OpResult<NativeDrawReport> set_native_chart_properties(IDispatch* application, std::string_view chart_ref,
                                                       const std::vector<PropertyEdit>& edits, const PathWriter& writer) {
    // The lambda holds references to the edits and the writer, so it must not be kept beyond this
    // call.
    return redraw_changed_chart(application, chart_ref, [&](Json& document, IDispatch* group) {
        return apply_property_batch(document, edits, group, writer);
    });
}

OpResult<NativeDrawReport> set_native_chart_value(IDispatch* application, std::string_view chart_ref,
                                                  std::string_view path, const Json& value, const PathWriter& writer) {
    return set_native_chart_properties(application, chart_ref, {PropertyEdit{std::string(path), value}}, writer);
}

}  // namespace kg::addin
