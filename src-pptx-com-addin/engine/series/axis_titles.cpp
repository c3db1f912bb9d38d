/*
 * Turns each laid-out title box into one text element, in the order of the boxes. The box gives
 * the side and the position, while the plot area decides how long a line of text may get. Text is
 * cut to its lines here, in pixels and with the title's own font size and family, before the font
 * style is read into the element; position and wrap width are then stored in points.
 */
#include "src-pptx-com-addin/engine/series/axis_titles.h"

#include <string>
#include <utility>

#include "src-pptx-com-addin/engine/markup/chart_text_markup.h"
#include "src-pptx-com-addin/engine/model/chart_context.h"
#include "src-pptx-com-addin/engine/model/text_styles.h"
#include "src-pptx-com-addin/engine/series/element_bounds.h"
#include "src-pptx-com-addin/engine/style/option_readers.h"
#include "src-pptx-com-addin/engine/style/text_style.h"
#include "src-pptx-com-addin/engine/text/text_wrap.h"

namespace kg::chart {
namespace {

constexpr double kTitleFontPt = 11;
constexpr double kBottomTitleInset = 20;    // px taken off the plot width
constexpr double kSideTitleShare = 0.9;     // of the plot height

std::string axis_title_joined_lines(const std::vector<std::string>& lines) {
    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i) out += '\n';
        out += lines[i];
    }
    return out;
}

}  // namespace

std::vector<DrawElement> build_axis_titles(const ChartContext& context, const Rect& plot,
                                           const std::vector<AxisTitleBox>& boxes, const text::TextMetrics& metrics) {
    std::vector<DrawElement> out;
    for (const AxisTitleBox& box : boxes) {
        const Side side = box.side;
        const TextBlockOptions& title = context.model.axes.sides[side].title;
        // Side titles by default run along the plot's height, so their line length comes from the
        // height: 200 px allow 180 px.
        double available = kSideTitleShare * plot.height;
        std::optional<double> rotation;
        // A bottom title stays unrotated even when its options hold a rotation.
        if (side == Side::Bottom) {
            available = plot.width - kBottomTitleInset;
        } else if (side == Side::Left || side == Side::Right) {
            rotation = title.rotation.value_or(side == Side::Left ? -90.0 : 90.0);
        }
        // Points to pixels, since the width to wrap at is in pixels: 11 pt measure as 14.67 px.
        const double size_px = title.font_size.value_or(kTitleFontPt) * 4 / 3;
        const std::string family = title.font_family.value_or("Arial");
        const text::WidthCallback measure = text::text_width_callback(metrics, size_px, family);
        std::string text = axis_title_joined_lines(html_text_to_lines(title.text.value_or("")));
        text = text::cap_text_lines(text, title.max_lines, available, measure);

        DrawElement e;
        e.id = "axisTitle-" + std::string(side_name(side));
        e.key = "axisTitle";
        e.kind = ElementKind::AxisTitle;
        e.side = side;
        e.x = box.rect.x * kPointsPerPixel;
        e.y = box.rect.y * kPointsPerPixel;
        e.width = box.rect.width * kPointsPerPixel;
        e.height = box.rect.height * kPointsPerPixel;
        const Json& style = axis_title_style(context.model, side);
        e.text = read_font_style(std::move(text), text_options_with_markup_color(style), "center");
        // Rotation and wrap width go in after read_font_style, whose result replaces the whole
        // text block.
        e.text->rotation = rotation;
        // The limit the lines were capped at, in points: 380 px become 285.
        e.text->wrap_width = available * kPointsPerPixel;
        out.push_back(std::move(e));
    }
    return out;
}

}  // namespace kg::chart
