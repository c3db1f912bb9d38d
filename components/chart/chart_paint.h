// Chart primitives into the window toolkit's paint list, so the window, the
// PDF pages and PNG export paint one drawing; and a chart text measurer over
// the toolkit's fonts.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "components/chart/chart_shapes.h"
#include "components/chart/draw_chart.h"
#include "base/result.h"
#include "toolkit/fonts/font_set.h"
#include "toolkit/image/image.h"
#include "toolkit/paint/paint_list.h"

namespace kg::sheet::chart {

// The family of the toolkit's font set a chart text is drawn in: the one
// `of_face` gives for its face and style (the window's lookup, which draws
// a face that is not installed in the machine's substitute for it; the
// drawing's own face comes as empty); without it, the set's family of the
// face's name; else, and for a family the set lacks, `own` (empty: the
// set's first family). Bold and italic are asked of that family's faces.
// The face the drawing's own texts (those without a face of their own) are
// laid out and drawn in wherever an output picks faces by name: Helvetica's
// widths, which printed pages take for them.
inline constexpr std::string_view kChartOwnFace = "Arial";

struct ChartFamilies {
    std::string own;
    std::function<std::string(std::string_view face, bool bold, bool italic)> of_face;

    // The request for a text at `scale` pixels per point.
    toolkit::FontRequest request(const toolkit::FontSet& fonts, const ChartTextFont& font, double scale) const;
};

// Widths in the toolkit's font set, a point counted as a pixel.
class FontSetMeasure final : public ChartTextMeasure {
public:
    explicit FontSetMeasure(std::shared_ptr<toolkit::FontSet> fonts, ChartFamilies families = {})
        : fonts_(std::move(fonts)), families_(std::move(families)) {}
    float text_width(std::string_view text, const ChartTextFont& font) const override;

private:
    std::shared_ptr<toolkit::FontSet> fonts_;
    ChartFamilies families_;
};

// Appends the shapes, scaled by `scale` pixels per point and moved by
// (left, top). Sectors become paths of short straight segments; texts are
// placed by their anchors with the font set's layout size.
void append_chart_paint(toolkit::PaintList& list, const std::vector<ChartShape>& shapes, toolkit::FontSet& fonts,
                        double left, double top, double scale, const ChartFamilies& families = {});

toolkit::Color paint_color(ChartColor color);

// The shapes of a chart width x height points painted on white into an
// image of `scale` pixels per point. Errors: the renderer's.
Result<toolkit::Image> render_chart_image(const std::vector<ChartShape>& shapes, float width, float height,
                                          double scale, std::shared_ptr<toolkit::FontSet> fonts,
                                          const ChartFamilies& families = {});

// A chart as a picture of its anchor's size, width x height pixels: laid
// out in points (the size times kPointsPerPixel, texts measured in the font
// set) and painted at kPixelsPerPoint, so a 9 point label is 12 pixels high.
// The shapes drawn come with it. Errors: the renderer's.
struct ChartPicture {
    std::vector<ChartShape> shapes;
    toolkit::Image image;
};
Result<ChartPicture> draw_chart_picture(const Chart& chart, const PlotData& plot, float width, float height,
                                        std::shared_ptr<toolkit::FontSet> fonts, const ChartFamilies& families = {});

}  // namespace kg::sheet::chart
