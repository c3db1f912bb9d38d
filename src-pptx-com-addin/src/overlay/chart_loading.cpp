/*
 * Takes a chart reference through lookup, tag reading, parsing and drawing in one pass, where the
 * first step that fails ends the load with its error.
 */
#include "src-pptx-com-addin/src/overlay/chart_loading.h"

#include <utility>

#include "base/try.h"
#include "src-pptx-com-addin/engine/build/chart_build.h"
#include "src-pptx-com-addin/src/native/chart_ref.h"
#include "src-pptx-com-addin/src/native/native_tags.h"

namespace kg::addin {

OpResult<overlay::ChartBlueprint> load_chart_for_overlay(IDispatch* application, std::string_view chart_ref) {
    KG_TRY_ASSIGN(auto chart, resolve_chart_ref(application, chart_ref));
    auto tags = read_native_tags(chart.group.get());
    if (!tags) return powerpoint_error(std::move(tags).error());
    // Tested before the parse, so a chart with another marker answers "not_editable" even when its
    // stored text is damaged.
    if (classify_format(tags->marker) != FormatClass::editable)
        return op_error_new("not_editable", "the chart has no editable document");
    KG_TRY_ASSIGN(auto document, parse_stored_document(tags->document));
    // Shares its code with a failed load below, so only the message tells the two refusals apart.
    if (!chart::is_cartesian_chart(document))
        return op_error_new("unsupported_chart", chart::chart_refusal_message(document));
    auto loaded = overlay::load_chart_document(document);
    if (!loaded) return op_error_new("unsupported_chart", loaded.error().message);
    return std::move(*loaded);
}

}  // namespace kg::addin
