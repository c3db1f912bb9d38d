// What the overlay's keys and drag commits ask of the presentation: the
// slide's shapes in order, the single shape selected there, chart writes
// and a shaded region's new geometry committed to a chart, charts
// duplicated, a chart's stored document and an element shape's text set;
// with the host's clock and its warning log. The add-in
// implements it over the object model, tests with a fake.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.h"
#include "base/result.h"
#include "src-pptx-com-addin/ui-model/commands/edit_command.h"

namespace kg::addin {

struct SlideShape {
    std::int64_t shape_key = 0;
    std::optional<std::string> chart_id;  // native charts only
};
struct SlideShapes {
    std::int64_t slide_id = 0;
    std::vector<SlideShape> shapes;  // the host's order
};

// A chart write the host made: the chart's reference now and what it drew.
struct ChartWriteAnswer {
    std::string chart_ref;
    Json drawn;
};

class OverlayHost {
public:
    virtual ~OverlayHost() = default;
    virtual Result<SlideShapes> list_slide_shapes() = 0;
    virtual std::optional<std::int64_t> selected_shape() = 0;
    virtual Result<ChartWriteAnswer> apply_chart_writes(const std::string& chart_ref,
                                                        const std::vector<DocumentWrite>& writes) = 0;
    // A shaded region's drag: the command that adds, moves or deletes it.
    virtual Result<ChartWriteAnswer> commit_shaded_region(const std::string& chart_ref, const EditCommand& region) = 0;
    virtual Result<void> duplicate_charts_by(const std::vector<std::int64_t>& chart_keys, double dx_pt, double dy_pt) = 0;
    virtual double now_ms() = 0;
    virtual void log_warning(std::string_view line) = 0;
    // The chart's stored document, by reference. Hosts that cannot read one
    // answer an error.
    virtual Result<Json> chart_document(const std::string& chart_ref) {
        return Error{"not_supported", "the host reads no chart document: " + chart_ref};
    }
    // Sets the text of the chart's shape for `element_id`, after opening a
    // new undo entry; false when the shape is not found or not written.
    virtual bool set_element_text(const std::string& /*chart_ref*/, std::string_view /*element_id*/,
                                  std::string_view /*text*/) {
        return false;
    }
};

}  // namespace kg::addin
