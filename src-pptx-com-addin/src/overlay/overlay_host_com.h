// The overlay's host over the presentation's object model: the slide's
// shapes for Tab, the selected shape, chart writes and duplicates made as
// the add-in's own edits, the message clock and the add-in log.
#pragma once

#include <optional>
#include <vector>

#include "src-pptx-com-addin/com/dispatch_call.h"
#include "src-pptx-com-addin/src/native/chart_ref.h"
#include "src-pptx-com-addin/ui-model/overlay/controller/overlay_host.h"
#include "src-pptx-com-addin/ui-model/overlay/controller/slide_interfaces.h"

namespace kg::addin {

class ComOverlayHost final : public OverlayHost {
public:
    explicit ComOverlayHost(IDispatch* application) : application_(application) {}

    Result<SlideShapes> list_slide_shapes() override;
    std::optional<std::int64_t> selected_shape() override;
    Result<ChartWriteAnswer> apply_chart_writes(const std::string& chart_ref,
                                                const std::vector<DocumentWrite>& writes) override;
    Result<ChartWriteAnswer> commit_shaded_region(const std::string& chart_ref, const EditCommand& region) override;
    Result<void> duplicate_charts_by(const std::vector<std::int64_t>& chart_keys, double dx_pt, double dy_pt) override;
    double now_ms() override;
    void log_warning(std::string_view line) override;
    Result<Json> chart_document(const std::string& chart_ref) override;
    bool set_element_text(const std::string& chart_ref, std::string_view element_id, std::string_view text) override;

    // The native charts of the last list, by shape key (for selecting them).
    std::optional<ChartKey> chart_key_of(std::int64_t shape_key) const;
    // The shape of the last list with that key.
    IDispatch* shape_of(std::int64_t shape_key) const;

private:
    struct Listed {
        std::int64_t shape_key = 0;
        std::optional<ChartKey> chart;
        ComPtr<IDispatch> shape;
    };
    IDispatch* application_;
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
