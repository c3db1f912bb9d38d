// Control widths, strip and column layouts, sliders.
#include "src-pptx-com-addin/ui/kit/controls.h"

#include "base/numbers.h"
#include "src-pptx-com-addin/ui/kit/layout_lists.h"
#include "src-pptx-com-addin/ui-model/overlay/elements/geometry_steps.h"

#include <algorithm>
#include <cmath>

namespace kg::addin::kit {

namespace {

// Both keys must be set: two segments without a group key count as separate and keep the normal
// gap.
bool joined_segments(const KitControl& a, const KitControl& b) {
    return a.kind == KitControlKind::Segment && b.kind == KitControlKind::Segment && a.group_key && b.group_key &&
           *a.group_key == *b.group_key;
}

// One section's controls from x between top and bottom; gives the end of
// the last control.
double place_controls(PanelLayout& out, const ToolbarSection& section, double x, double top, double bottom, double s,
                      const MeasureText& measure, const IconSource& icons) {
    // A section without controls gives back x itself, so the result is valid for empty input too.
    double end = x;
    for (std::size_t i = 0; i < section.controls.size(); ++i) {
        const double w = control_width(section.controls[i], s, measure, icons);
        // Boxes are appended in section and control order, and control_at answers with an index
        // into such a list, so a control must not be skipped here even when its width is 0.
        out.controls.push_back(Box{x, top, x + w, bottom});
        end = x + w;
        x = end;
        // The gap is added only between controls, never after the last. At s = 1 a StepDown,
        // StepValue and StepUp starting at 13 touch each other and end at 13 + 26 + 40 + 26 = 105.
        if (i + 1 < section.controls.size()) x += control_gap(section.controls[i], section.controls[i + 1], s);
    }
    return end;
}

}  // namespace

// Widths that depend on text are rounded up so the text is not cut, while fixed ones go through
// grid. A Dropdown whose text measures 50 at s = 1 needs 86 and so gets the minimum of 90; text
// measuring 70 gives 106.
double control_width(const KitControl& c, double s, const MeasureText& measure, const IconSource& icons) {
    switch (c.kind) {
        case KitControlKind::TextButton: return std::ceil(measure(c.text(), 11 * s, 400) + 18 * s);
        case KitControlKind::Dropdown:
        case KitControlKind::FontDropdown: return std::max(std::ceil(measure(c.text(), 12 * s, 400) + 36 * s), grid(90, s));
        case KitControlKind::TextEntry: return std::max(std::ceil(measure(c.text(), 12 * s, 400) + 18 * s), grid(90, s));
        case KitControlKind::Swatch: return grid(25, s);
        case KitControlKind::StepDown:
        case KitControlKind::StepUp:
        case KitControlKind::Reset:
        case KitControlKind::Chip: return grid(26, s);
        case KitControlKind::StepValue: return grid(40, s);
        case KitControlKind::StyleButton: return grid(28, s);
        case KitControlKind::Segment: return grid(35, s);
        case KitControlKind::ChartTypeDropdown: return std::ceil(50 * s);
        case KitControlKind::PreviewChoice: return grid(100, s);
        case KitControlKind::Exponent: return std::ceil(grid(52, s) + std::ceil(measure("× 10", 11 * s, 400)));
        case KitControlKind::CheckBox: return grid(16, s);
        case KitControlKind::PanelOpener: {
            // A payload of another type counts as no icons, leaving only the padding and the
            // optional parts. Icons are 16 high and 2 apart: two square ones at s = 1 give 2 + 32
            // + 18 = 52, and 66 with the flag set.
            const auto* ids = std::get_if<std::vector<toolbar::IconId>>(&c.payload);
            const std::size_t n = ids ? ids->size() : 0;
            double sum = 0;
            if (ids)
                for (toolbar::IconId id : *ids) sum += 16 * (icons.aspect ? icons.aspect(id) : 1.0);
            double w = s * ((n > 0 ? 2.0 * double(n - 1) : 0.0) + sum + 18);
            if (!c.second_text.empty()) w += 6 * s + measure(c.second_text, 12 * s, 400);
            if (c.flag) w += 14 * s;
            return std::ceil(w);
        }
        case KitControlKind::OptionalChip: return grid(30, s);
        // Still gets a box, but one of zero width that holds no pixel, so it cannot be hit and the
        // indices of later controls stay right.
        case KitControlKind::FontSizeStep: return 0;
        case KitControlKind::Slider: return grid(133, s);
    }
    return 0;
}

// The first matching rule wins, so the order matters: an Exponent directly after a StepValue gets
// 0, not 8.
double control_gap(const KitControl& c, const KitControl& next, double s) {
    if (c.kind == KitControlKind::StepDown || c.kind == KitControlKind::StepValue) return 0;
    if (next.kind == KitControlKind::Reset) return 0;
    if (joined_segments(c, next)) return 0;
    if (next.kind == KitControlKind::Exponent) return grid(8, s);
    return grid(4, s);
}

PanelLayout layout_toolbar_strip(const std::vector<ToolbarGroup>& groups, double s, const MeasureText& measure,
                                 const IconSource& icons) {
    PanelLayout out;
    // Top of the titles, top of the controls and their bottom: 9, 24 and 50 at s = 1. The final
    // height t + d = 59 repeats the top margin below the controls.
    const double t = grid(9, s), c = t + grid(15, s), d = c + grid(26, s), h = hairline(s);
    double x = grid(13, s);
    bool first_group = true;
    for (const ToolbarGroup& group : groups) {
        const std::vector<const ToolbarSection*> sections = non_empty_groups(group.sections);
        // Skipping comes before the separator and before first_group is cleared, so a group
        // without sections leaves neither a leading nor a doubled divider.
        if (sections.empty()) continue;
        if (!first_group) {
            x += grid(12, s);
            // The divider is centred on the span from title top to control bottom. At s = 1 the
            // middle is 29.5, so it runs from 18 to 42 after rounding.
            const double m = (t + d) / 2;
            out.separators.push_back(
                PanelSeparator{Box{x, std::round(m - grid(24, s) / 2), x + h, std::round(m + grid(24, s) / 2)}, 1});
            x += h + grid(12, s);
        }
        first_group = false;
        // Each section's title is at least as wide as its controls.
        std::vector<overlay::SizedText> titles;
        titles.reserve(sections.size());
        for (const ToolbarSection* held : sections) titles.push_back({held->title, 10, 500});
        // title_widths[k] belongs to sections[k], so both lists must keep the same order and
        // length.
        const std::vector<double> title_widths = overlay::text_widths(titles, s, measure);
        bool first_section = true;
        for (std::size_t k = 0; k < sections.size(); ++k) {
            const ToolbarSection& section = *sections[k];
            if (!first_section) {
                out.separators.push_back(PanelSeparator{Box{x + grid(8, s), c, x + grid(8, s) + h, d}, 0});
                x += grid(8, s) + h + grid(8, s);
            }
            first_section = false;
            const double start = x;
            const double end = place_controls(out, section, x, c, d, s, measure, icons);
            // The wider of title and controls decides where the next section starts, so a long
            // title cannot run into its neighbour. With a start of 13, controls ending at 60 and a
            // title 70 wide, the section ends at 83.
            const double x_end = std::max(end, start + title_widths[k]);
            out.titles.push_back(PanelTitle{section.title, Box{start, t, x_end, t + grid(12, s)}});
            x = x_end;
        }
    }
    out.width = std::max(grid(13, s) + x, grid(200, s));
    out.height = t + d;
    return out;
}

PanelLayout layout_toolbar_column(const std::vector<ToolbarGroup>& groups, double s, const MeasureText& measure,
                                  const IconSource& icons) {
    PanelLayout out;
    double longest = 0;
    for (std::size_t i = 0; i < groups.size(); ++i) {
        // The row offset is rounded from the whole product instead of being summed row by row, so
        // rounding errors do not build up. At s = 1.25 the offsets are 0, 38 and 75; adding a
        // rounded 38 each time would give 76.
        const double y = std::round(double(i) * 30 * s) + grid(9, s), bottom = y + grid(26, s);
        out.titles.push_back(PanelTitle{groups[i].title, Box{grid(13, s), y, grid(104, s) + grid(13, s), bottom}});
        double x = grid(104, s) + grid(13, s);
        for (std::size_t k = 0; k < groups[i].sections.size(); ++k) {
            if (k > 0) x += grid(8, s);
            const ToolbarSection& section = groups[i].sections[k];
            if (section.controls.empty()) continue;
            x = place_controls(out, section, x, y, bottom, s, measure, icons);
        }
        longest = std::max(longest, x + grid(13, s));
    }
    out.width = std::max(grid(200, s), longest);
    // One row needs 9 + 26 + 9 = 44 at s = 1, and three rows need 60 + 44 = 104. No groups is a
    // case of its own because size() - 1 is unsigned and would wrap round.
    out.height = groups.empty() ? grid(44, s) : std::round(double(groups.size() - 1) * 30 * s) + grid(44, s);
    return out;
}

kg::BoxI pixel_box(const Box& box, kg::Point origin) {
    // The origin is added before rounding. An edge at 20.3 with an origin of 100.4 lands on 121;
    // rounding the two separately would give 120.
    const auto px = [](double v) { return saturating_cast<std::int32_t>(std::round(v)); };
    return {px(box.x0 + origin.x), px(box.y0 + origin.y), px(box.x1 + origin.x), px(box.y1 + origin.y)};
}

std::optional<std::size_t> control_at(const std::vector<Box>& boxes, kg::Point origin, kg::PointI p) {
    for (std::size_t i = 0; i < boxes.size(); ++i)
        if (pixel_box(boxes[i], origin).contains(p)) return i;
    return std::nullopt;
}

double kit_slider_x(double left, double s, std::int64_t value, std::int64_t min, std::int64_t max) {
    // The inner max keeps the clamp bounds in order when max is below min, and a span of at least
    // 1 avoids dividing by zero. At s = 1, value 25 in 0 to 100 puts the thumb's centre at left +
    // 8 + 84 × 0.25 = left + 29.
    const double fraction = double(std::clamp(value, min, std::max(min, max)) - min) / double(std::max<std::int64_t>(max - min, 1));
    return left + grid(16, s) / 2 + (grid(100, s) - grid(16, s)) * fraction;
}

std::int64_t kit_slider_value_at(double left, double s, double x, std::int64_t min, std::int64_t max) {
    const double travel = grid(100, s) - grid(16, s);
    double fraction = travel > 0 ? (x - left - grid(16, s) / 2) / travel : 0.0;
    // NaN is tested first because clamp would pass it through, and converting it to an integer is
    // undefined.
    fraction = std::isnan(fraction) ? 0.0 : std::clamp(fraction, 0.0, 1.0);
    const std::int64_t value = min + std::int64_t(std::round(fraction * double(std::max<std::int64_t>(max - min, 1))));
    // Needed when min equals max: the span then counts as 1, so a pointer at the right end of a 5
    // to 5 slider gives 6 before this clamp.
    return std::clamp(value, min, std::max(min, max));
}

std::pair<bool, std::int64_t> kit_slider_key(std::uint32_t vk, std::int64_t value, std::int64_t min, std::int64_t max) {
    constexpr std::uint32_t kPageUp = 0x21, kPageDown = 0x22, kEnd = 0x23, kHome = 0x24, kLeft = 0x25, kUp = 0x26,
                            kRight = 0x27, kDown = 0x28;
    // A range of 0 to 100 steps by 10; 0 to 5 divides to 0 and is raised to 1.
    const std::int64_t step = std::max<std::int64_t>((max - min) / 10, 1);
    std::int64_t next = value;
    switch (vk) {
        case kPageUp: next = value + step; break;
        case kPageDown: next = value - step; break;
        case kEnd: next = max; break;
        case kHome: next = min; break;
        case kUp:
        case kRight: next = value + 1; break;
        case kLeft:
        case kDown: next = value - 1; break;
        default: return {false, value};
    }
    // The key counts as taken even when the value is already at its end and does not move. Other
    // keys give the value back unclamped.
    return {true, std::clamp(next, min, std::max(min, max))};
}

}  // namespace kg::addin::kit
