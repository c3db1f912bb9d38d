// The slide actions over the presentation's object model: chart writes and
// commands made as the add-in's own edits, the slide's shapes, the host's
// selection, nudges, deletes, the clipboard, refits, duplicates and pastes
// of charts, a chart's stored document and an element shape's text.
#pragma once

#include <optional>
#include <vector>

#include "src-pptx-com-addin/com/dispatch_call.h"
#include "src-pptx-com-addin/src/native/chart_ref.h"
#include "src-pptx-com-addin/ui-model/overlay/controller/slide_interfaces.h"

namespace kg::addin {

class ComSlideActions final : public SlideActions {
public:
    // Given a presentation, a chart's stored document and its element texts
    // are looked for there only (an edit's own deck).
    explicit ComSlideActions(IDispatch* application, IDispatch* presentation = nullptr)
        : application_(application), presentation_(presentation) {}

    Result<ChartWriteAnswer> set_chart_properties(const std::string& chart_ref,
                                                  const std::vector<DocumentWrite>& writes) override;
    Result<ChartWriteAnswer> set_chart_property(const std::string& chart_ref, const EditCommand& command) override;
    Result<SlideShapes> list_slide_charts() override;
    std::optional<std::int64_t> single_selected_shape_id() override;
    Result<void> select_shape(std::int64_t shape_id) override;
    std::vector<kg::Rect> chart_frames(const std::vector<ChartKey>& keys) override;
    SlidePageSetup page_setup() override;
    Result<void> nudge_charts(const std::vector<ChartKey>& keys, bool horizontal, float points) override;
    Result<void> delete_charts(const std::vector<ChartKey>& keys) override;
    Result<void> cut_charts(const std::vector<ChartKey>& keys) override;
    Result<void> copy_charts(const std::vector<ChartKey>& keys) override;
    std::vector<SlideChartFrame> chart_records(const std::vector<ChartKey>& keys) override;
    Result<Json> refit_charts(const std::vector<ChartRefit>& charts, bool flag) override;
    Result<ChartCopies> duplicate_charts(const std::vector<ChartKey>& keys, double dx, double dy) override;
    Result<std::vector<PastedSlideShape>> paste_charts() override;
    Result<void> select_shapes(const std::vector<std::int64_t>& shape_ids) override;
    Result<Json> slide_chart_document(const std::string& chart_ref) override;
    std::optional<std::string> read_element_text(const std::string& chart_ref, std::string_view element_id) override;
    Result<void> write_element_text(const std::string& chart_ref, std::string_view element_id, std::string_view text,
                                    bool undo_entry) override;

    // The key of a native chart of the last listing, by its shape key.
    std::optional<ChartKey> chart_key_of(std::int64_t shape_key) const;

private:
    struct Listed {
        std::int64_t shape_key = 0;
        std::optional<ChartKey> chart;
    };
    IDispatch* application_;
    IDispatch* presentation_;
    std::vector<Listed> listed_;
};

// The overlay's platform on this machine: the message clock and the
// add-in's home folder.
class ComOverlayPlatform final : public OverlayPlatform {
public:
    double now_ms() override;
    void mark_spacing_hint_seen() override;
};

}  // namespace kg::addin
