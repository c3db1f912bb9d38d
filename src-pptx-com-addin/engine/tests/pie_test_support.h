// Pie chart contexts and a host measurer with fixed character widths for
// the pie tests.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "base/unicode_text.h"
#include "src-pptx-com-addin/engine/document/default_documents.h"
#include "src-pptx-com-addin/engine/edges/chart_layout.h"
#include "src-pptx-com-addin/engine/model/chart_context.h"
#include "src-pptx-com-addin/engine/text/text_metrics.h"

namespace kg::chart::pie_test {

// The default pie document with `patch` merged over it (arrays replace).
inline Json pie_document(const Json& patch = Json::object()) {
    std::optional<Json> d = default_document_for_type("pie");
    EXPECT_TRUE(d);
    Json document = d ? *d : Json::object();
    document.merge_patch(patch);
    return document;
}

inline ChartContext context_of(const Json& document) {
    std::optional<ChartModel> model = build_chart_model(document);
    EXPECT_TRUE(model) << document.dump();
    return ChartContext{model ? std::move(*model) : ChartModel{}, {}};
}

inline ChartContext pie_context(const Json& patch = Json::object()) { return context_of(pie_document(patch)); }

// Every character is `px_per_char` pixels wide, or `em` x the pixel size
// when `em` is set; every request is recorded.
class PieCharMeasurer : public text::TextMeasurer {
public:
    double px_per_char = 7.5;
    double em = 0;
    std::vector<std::pair<std::string, text::FontSpec>> requests;

    Result<double> measure(std::string_view text, const text::FontSpec& font) override {
        requests.emplace_back(std::string(text), font);
        const double chars = static_cast<double>(decode_utf8(text).size());
        const double px = em > 0 ? em * font.size_pt / 0.75 : px_per_char;
        return chars * px * 0.75 * text::kHostWidthScale;
    }
    bool has_font(const text::FontSpec&) override { return true; }
};

inline text::TextMetrics metrics_with(const ChartContext& context, text::TextMeasurer* measurer = nullptr) {
    text::TextMetrics m;
    m.context = &context;
    m.measurer = measurer;
    return m;
}

// Paddings with no named chart paddings: the pie's box is the whole canvas.
inline ChartPaddings no_paddings() { return ChartPaddings{}; }

}  // namespace kg::chart::pie_test
