// Slide actions for tests: every action fails with "unused" (or answers
// nothing); a test overrides those it sets up.
#pragma once

#include "src-pptx-com-addin/ui-model/overlay/controller/slide_interfaces.h"

namespace kg::addin {

// Gives a test a complete implementation of the slide interface that holds no state, so a subclass
// overrides just the calls its subject makes. Calls that return a Result share the error from
// unused(), so an unplanned call surfaces as a failed result that can be told from a real host
// error. The other calls have no way to report an error and answer with an empty optional, an
// empty vector or a default page setup.
struct UnusedSlideActions : SlideActions {
    static Error unused() { return Error{"unused", "not used by this test"}; }
    Result<ChartWriteAnswer> set_chart_properties(const std::string&, const std::vector<DocumentWrite>&) override {
        return unused();
    }
    Result<ChartWriteAnswer> set_chart_property(const std::string&, const EditCommand&) override { return unused(); }
    Result<SlideShapes> list_slide_charts() override { return unused(); }
    // An unplanned call cannot be told here from a slide without a single selected shape.
    std::optional<std::int64_t> single_selected_shape_id() override { return std::nullopt; }
    Result<void> select_shape(std::int64_t) override { return unused(); }
    // The answer is empty whatever keys are passed, so a test that needs a frame per key must
    // override this.
    std::vector<kg::Rect> chart_frames(const std::vector<ChartKey>&) override { return {}; }
    SlidePageSetup page_setup() override { return {}; }
    Result<void> nudge_charts(const std::vector<ChartKey>&, bool, float) override { return unused(); }
    Result<void> delete_charts(const std::vector<ChartKey>&) override { return unused(); }
    Result<void> cut_charts(const std::vector<ChartKey>&) override { return unused(); }
    Result<void> copy_charts(const std::vector<ChartKey>&) override { return unused(); }
    std::vector<SlideChartFrame> chart_records(const std::vector<ChartKey>&) override { return {}; }
    Result<Json> refit_charts(const std::vector<ChartRefit>&, bool) override { return unused(); }
    Result<ChartCopies> duplicate_charts(const std::vector<ChartKey>&, double, double) override { return unused(); }
    Result<std::vector<PastedSlideShape>> paste_charts() override { return unused(); }
    Result<void> select_shapes(const std::vector<std::int64_t>&) override { return unused(); }
    Result<Json> slide_chart_document(const std::string&) override { return unused(); }
    std::optional<std::string> read_element_text(const std::string&, std::string_view) override { return std::nullopt; }
    Result<void> write_element_text(const std::string&, std::string_view, std::string_view, bool) override {
        return unused();
    }
};

}  // namespace kg::addin
