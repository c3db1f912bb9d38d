/*
 * Lays out a module's toolbar and renders it to pixels with one font set. `lay_out` turns the
 * controls into sections, a layout and a draw list without rendering, and `paint` runs that result
 * through the renderer. Both use the same `Impl`, so texts are measured with the fonts that draw
 * them.
 */
#include "src-pptx-com-addin/ui/kit/module_toolbar.h"

#include <cmath>

#include "src-pptx-com-addin/ui-model/toolbar/general_toolbar.h"
#include "src-pptx-com-addin/ui-model/toolbar/toolbar_placement.h"
#include "src-pptx-com-addin/ui/kit/kit_icons.h"
#include "src-pptx-com-addin/ui/kit/kit_painter.h"
#include "toolkit/paint/renderer.h"

namespace kg::addin::kit {

struct ModuleToolbarPainter::Impl {
    std::shared_ptr<toolkit::FontSet> fonts;
    toolkit::Renderer renderer;
};

ModuleToolbarPainter::ModuleToolbarPainter(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defaulted here because `Impl` is complete only in this source, and destroying the `unique_ptr`
// needs the full type.
ModuleToolbarPainter::~ModuleToolbarPainter() = default;

std::unique_ptr<ModuleToolbarPainter> ModuleToolbarPainter::create() {
    auto fonts = toolkit::FontSet::create(toolkit::installed_font_families());
    // Without loadable fonts there is no painter at all; callers must check for null.
    if (!fonts) return nullptr;
    auto impl = std::unique_ptr<Impl>(new Impl{*fonts, toolkit::Renderer(*fonts)});
    return std::unique_ptr<ModuleToolbarPainter>(new ModuleToolbarPainter(std::move(impl)));
}

std::optional<ModuleToolbarFrame> ModuleToolbarPainter::paint(std::string_view chart_type, double scale) {
    return paint({}, chart_type, scale);
}

// The returned frame has no pixels yet. `hovered` and `focused` go to the panel painter unchanged,
// and `card` chooses the strip layout over the column.
ModuleToolbarFrame ModuleToolbarPainter::lay_out(const std::vector<toolbar::ToolbarControlGroup>& controls,
                                                 std::string_view chart_type, double scale,
                                                 std::optional<std::size_t> hovered, std::optional<std::size_t> focused,
                                                 bool card) {
    const auto [groups, visited] = toolbar::build_toolbar_sections(
        controls.empty() ? toolbar::general_toolbar_stand_in(chart_type) : controls);
    const MeasureText measure = measure_with(*impl_->fonts);
    const IconSource icons = kit_icon_source();
    ModuleToolbarFrame frame;
    frame.layout = card ? layout_toolbar_strip(groups, scale, measure, icons)
                        : layout_toolbar_column(groups, scale, measure, icons);
    for (std::size_t k = 0; k < visited.size() && !controls.empty(); ++k)
        frame.control_ids.push_back(controls[visited[k].first].controls[visited[k].second].id);
    // The soft shadow reaches 8·s out and 2·s down: inside the margin.
    frame.margin = toolbar::module_toolbar_margin(scale);
    frame.list = paint_kit_panel(groups, frame.layout, current_kit_theme(), hovered, focused, scale, frame.margin,
                                 frame.margin, icons);
    // Rounded up so a fractional edge is not cut off: 120.4 wide with a margin of 10 gives 141
    // pixels.
    frame.width = std::int32_t(std::ceil(frame.layout.width + 2 * frame.margin));
    frame.height = std::int32_t(std::ceil(frame.layout.height + 2 * frame.margin));
    return frame;
}

std::optional<ModuleToolbarFrame> ModuleToolbarPainter::paint(const std::vector<toolbar::ToolbarControlGroup>& controls,
                                                              std::string_view chart_type, double scale,
                                                              std::optional<std::size_t> hovered,
                                                              std::optional<std::size_t> focused, bool card) {
    ModuleToolbarFrame frame = lay_out(controls, chart_type, scale, hovered, focused, card);
    auto image = impl_->renderer.render(to_paint_list(frame.list, *impl_->fonts), frame.width, frame.height);
    // A failed render drops the whole frame, layout included, and its reason is not passed on.
    if (!image) return std::nullopt;
    frame.pixels = std::move(image->pixels);
    return frame;
}

}  // namespace kg::addin::kit
