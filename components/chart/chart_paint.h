// Chart primitives into the window toolkit's paint list, so the window, the
// PDF pages and PNG export paint one drawing; and a chart text measurer over
// the toolkit's fonts.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "components/chart/chart_shapes.h"
#include "base/result.h"
#include "toolkit/fonts/font_set.h"
#include "toolkit/image/image.h"
#include "toolkit/paint/paint_list.h"

namespace kg::sheet::chart {

// Widths of the toolkit's font set (its first family unless one is named),
// a point counted as a pixel.
class FontSetMeasure final : public ChartTextMeasure {
public:
    explicit FontSetMeasure(std::shared_ptr<toolkit::FontSet> fonts, std::string family = {})
        : fonts_(std::move(fonts)), family_(std::move(family)) {}
    float text_width(std::string_view text, float size, bool bold) const override;

private:
    std::shared_ptr<toolkit::FontSet> fonts_;
    std::string family_;
};

// Appends the shapes, scaled by `scale` pixels per point and moved by
// (left, top). Sectors become paths of short straight segments; texts are
// placed by their anchors with the font set's layout size.
void append_chart_paint(toolkit::PaintList& list, const std::vector<ChartShape>& shapes, toolkit::FontSet& fonts,
                        double left, double top, double scale, const std::string& family = {});

toolkit::Color paint_color(ChartColor color);

// The shapes of a chart width x height points painted on white into an
// image of `scale` pixels per point. Errors: the renderer's.
Result<toolkit::Image> render_chart_image(const std::vector<ChartShape>& shapes, float width, float height,
                                          double scale, std::shared_ptr<toolkit::FontSet> fonts);

}  // namespace kg::sheet::chart
