// The page layout view's rulers: a horizontal band above the pages and a
// vertical one beside them, a segment per visible page with its printable
// part marked, the header and footer lines as triangles, and the margins
// dragged on them (a live preview while dragging, one `pageLayout.pageSetup`
// on release, nothing on Escape).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "components/ui-desktop/language/ui_language.h"
#include "components/ui-desktop/page_view/layout/page_view_model.h"
#include "components/ui-desktop/theme/ui_palette.h"
#include "toolkit/core/ui.h"

namespace kg::sheet::ui {

inline constexpr double kRulerBand = 18;

// "left", "right", "top", "bottom", "header", "footer".
std::string_view margin_side_name(MarginSide side);
// "Left Margin: 0.75 in", or in centimetres ("1.91 cm") in metric mode; the
// label in the interface language.
std::string margin_tip_text(bool metric, UiLanguage language, MarginSide side, double inches);

// How one frame's ruler segments are drawn.
struct RulerParams {
    bool right_to_left = false;
    double mirror_span = 0;  // right to left: a shown x is this less the laid-out x
    toolkit::Color page_band;
    toolkit::Color printable_band;
    toolkit::Color ink;
    double unit = 96;        // screen points per inch (or centimetre)
    int subdivisions = 4;    // 4 for inches, 2 for centimetres
    bool short_minor = false;
    int label_step = 1;      // a number every this many units
    double font_size = 9.5;
};
RulerParams ruler_params(double print_scale, double view_scale, bool metric, const UiPalette& palette);

// One segment: positions along the ruler's axis (x of the horizontal ruler,
// y of the vertical one), painted inside `rect`.
void paint_page_ruler(const RulerParams& params, const toolkit::Painter& painter, double page_start, double page_end,
                      double margin_start, double margin_end, bool horizontal, toolkit::Rect rect);

// A margin dragged to `position` points from the paper's top-left edge:
// the margin in inches (two decimals), kept off the opposite margin and half
// an inch, the top and bottom margins outside the header and footer lines
// and those inside them; none for a paper or a value that is not finite.
std::optional<float> clamp_margin_value(MarginSide side, double position, double paper_width, double paper_height,
                                        const std::array<float, 6>& margins);

// Both rulers of the frame over `area` (the view's rectangle with the bands
// along its top and left edge).
void paint_page_view_rulers(const toolkit::Painter& painter, toolkit::Rect area, const PageView& view, bool metric,
                            const UiPalette& palette);

// The margin handles for one frame: hover tips, the drag and its end.
struct MarginRulerContext {
    std::uint32_t sheet = 0;
    const PrintSettings* print = nullptr;
    bool metric = false;
    UiLanguage language = UiLanguage::En;
    std::function<void(std::string_view id, Json args)> run_command;
};
void page_view_margin_rulers(toolkit::Ui& ui, toolkit::Rect area, const PageView& view,
                             std::optional<MarginDrag>& drag, const MarginRulerContext& context);

}  // namespace kg::sheet::ui
