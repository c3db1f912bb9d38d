#include "engine/series/axis_titles.h"

#include <string>
#include <utility>

#include "engine/markup/chart_text_markup.h"
#include "engine/model/chart_context.h"
#include "engine/model/text_styles.h"
#include "engine/series/element_bounds.h"
#include "engine/style/option_readers.h"
#include "engine/style/text_style.h"
#include "engine/text/text_wrap.h"

namespace kg::engine {
namespace {

constexpr double kTitleFontPt = 11;
constexpr double kBottomTitleInset = 20;    // px taken off the plot width
constexpr double kSideTitleShare = 0.9;     // of the plot height

std::string joined_lines(const std::vector<std::string>& lines) {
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
        const std::optional<Side> axis_side = side_from_name(box.side);
        static const TextBlockOptions kNoTitle;
        const TextBlockOptions& title = axis_side ? context.model.axes.sides[*axis_side].title : kNoTitle;
        Side side = Side::Bottom;
        double available = kSideTitleShare * plot.height;
        std::optional<double> rotation;
        if (box.side == "bottom") {
            available = plot.width - kBottomTitleInset;
        } else if (box.side == "left" || box.side == "right") {
            side = box.side == "left" ? Side::Left : Side::Right;
            rotation = title.rotation.value_or(box.side == "left" ? -90.0 : 90.0);
        }
        const double size_px = title.font_size.value_or(kTitleFontPt) * 4 / 3;
        const std::string family = title.font_family.value_or("Arial");
        const text::WidthCallback measure = text::text_width_callback(metrics, size_px, family);
        std::string text = joined_lines(html_text_to_lines(title.text.value_or("")));
        text = text::cap_text_lines(text, title.max_lines, available, measure);

        DrawElement e;
        e.id = "axisTitle-" + box.side;
        e.key = "axisTitle";
        e.kind = ElementKind::AxisTitle;
        e.side = side;
        e.x = box.x * kPointsPerPixel;
        e.y = box.y * kPointsPerPixel;
        e.width = box.width * kPointsPerPixel;
        e.height = box.height * kPointsPerPixel;
        static const Json kNoStyle;
        const Json& style = axis_side ? axis_title_style(context.model, *axis_side) : kNoStyle;
        e.text = read_font_style(std::move(text), text_options_with_markup_color(style), "center");
        e.text->rotation = rotation;
        e.text->wrap_width = available * kPointsPerPixel;
        out.push_back(std::move(e));
    }
    return out;
}

}  // namespace kg::engine
