/*
 * Lays one tab's groups side by side and decides each frame which of them shrink to a button. The
 * row function reads the open widths remembered from earlier frames, hands them to the fitting
 * rule, then draws each group in a slot of its own, whole or as its button. An open group whose
 * width has changed is stored again and a repaint requested, so the folding catches up one frame
 * after the content changes.
 */
#include "components/ui-desktop/ribbon/full/ribbon_groups.h"

#include <cmath>
#include <optional>
#include <string>

#include "components/ui-desktop/ribbon/full/ribbon_frame.h"
#include "components/ui-desktop/state/spreadsheet_ui.h"
#include "components/ui-desktop/theme/ui_palette.h"
#include "components/ui-desktop/widgets/ribbon_buttons.h"
#include "toolkit/core/popups.h"

namespace kg::sheet::ui {
namespace {

using toolkit::Rect;

// The gap counts before each group but the first: open widths 100 and 80, the second folded to 40,
// gap 17, give 100 + 17 + 40 = 157. No groups give 0. `folded` and `is_folded` must be at least as
// long as `open`.
double row_width(std::span<const double> open, std::span<const double> folded,
                 const std::vector<bool> &is_folded, double gap) {
  double total = 0;
  for (std::size_t g = 0; g < open.size(); ++g)
    total += (is_folded[g] ? folded[g] : open[g]) + (g > 0 ? gap : 0);
  return total;
}

// The language is part of the key because translated labels differ in width; after a switch the
// groups are measured afresh.
toolkit::Id width_id(std::string_view tab, std::string_view group,
                     UiLanguage language) {
  return toolkit::Id::make("ribbon_group_width")
      .with(tab)
      .with(group)
      .with(static_cast<int>(language));
}

// The divider in the middle of the gap before a group, one pixel wide.
void group_divider(toolkit::Ui &row, double x, double top) {
  const UiPalette p = ui_palette(row.ctx());
  const double px = row.ctx().pixels_per_point();
  // Moves the line to the centre of a device pixel, so that a stroke 1/px wide fills one pixel
  // column and does not blur over two. With x = 100 and 1.5 pixels per point, 108.5 becomes pixel
  // 162.75, then 162.5, which is 108.33 points.
  const double c = (std::floor((x + kRibbonGroupGap / 2) * px) + 0.5) / px;
  row.painter().line_segment({c, top + 6}, {c, top + 66},
                             {1 / px, p.selected_border});
}

// A folded group: its button, and the group whole in a pop-up under it
// while open (a click on the button opens and closes it).
void folded_group(toolkit::Ui &slot, const RibbonGroup &group) {
  const std::string name(group.name);
  const toolkit::Response button =
      ribbon_large_button(slot, group.icon, name, name, true);
  // The toggle and the pop-up must use this same id, or the click would open nothing.
  const toolkit::Id popup = button.id.with("group");
  if (button.clicked())
    slot.memory().toggle_popup_above(slot.layer_id().id, popup);
  toolkit::popup_below_widget(slot, popup, button, [&](toolkit::Ui &body) {
    body.horizontal([&](toolkit::Ui &inner) {
      inner.spacing().item_spacing = {2, 2};
      group.body(inner);
    });
  });
}

} // namespace

RibbonFit fit_ribbon_groups(std::span<const double> open,
                            std::span<const double> folded,
                            std::span<const std::size_t> order, double gap,
                            double room) {
  RibbonFit fit;
  const std::size_t n = std::min(open.size(), folded.size());
  open = open.first(n);
  folded = folded.first(n);
  fit.folded.assign(n, false);
  fit.width = row_width(open, folded, fit.folded, gap);
  // Open widths 200, 150, 100, buttons of 60, gap 17, room 400 and order 2, 0, 1: the row starts
  // at 484, folding group 2 gives 444, folding group 0 gives 304, and group 1 stays open.
  for (const std::size_t g : order) {
    if (fit.width <= room)
      break;
    // The range test must come first, as it guards the lookups after it. An index repeated in
    // `order` has no second effect.
    if (g >= n || fit.folded[g] || open[g] <= folded[g])
      continue;
    fit.folded[g] = true;
    fit.width = row_width(open, folded, fit.folded, gap);
  }
  fit.fits = fit.width <= room;
  return fit;
}

void ribbon_group_row(SpreadsheetUi &ui, toolkit::Ui &row, std::string_view tab,
                      std::span<const RibbonGroup> groups,
                      std::span<const std::size_t> order) {
  toolkit::Context &ctx = row.ctx();
  const UiLanguage language = ui.ui_state.language;
  std::vector<double> open, folded;
  bool measured = true;
  for (const RibbonGroup &g : groups) {
    const std::optional<double> w =
        ctx.data().get_temp<double>(width_id(tab, g.name, language));
    measured = measured && w.has_value();
    // The 0 for an unmeasured group does not reach the fitting rule, but it differs from the width
    // drawn below, which is what gets the first measurement stored.
    open.push_back(w.value_or(0));
    folded.push_back(ribbon_large_button_width(row, std::string(g.name), true));
  }
  const double room =
      ribbon_body_room(ctx).value_or(row.available_size().width);
  const RibbonFit fit =
      measured ? fit_ribbon_groups(open, folded, order, kRibbonGroupGap, room)
               : RibbonFit{std::vector<bool>(groups.size(), false)};
  const Rect area = row.max_rect();
  double x = area.x;
  double bottom = area.y;
  for (std::size_t g = 0; g < groups.size(); ++g) {
    if (g > 0) {
      group_divider(row, x, area.y);
      x += kRibbonGroupGap;
    }
    // The slot's id comes from the group's name, so names within a tab must differ. Its generous
    // width lets the body take its natural width, not what the row has left.
    toolkit::Ui slot(ctx, row.layer_id(),
                     row.id().with("ribbon_group").with(groups[g].name),
                     {x, area.y, 4000, area.height},
                     toolkit::Layout::left_to_right(toolkit::Align::Min));
    slot.set_clip_rect(row.clip_rect());
    slot.set_enabled(row.is_enabled());
    slot.spacing() = row.spacing();
    if (fit.folded[g]) {
      folded_group(slot, groups[g]);
    } else {
      groups[g].body(slot);
      const double w = slot.min_rect().width;
      // Storing only on a change keeps the repaint requests from going on for ever. A folded group
      // keeps its last open width, by which it can unfold when the room grows.
      if (w != open[g]) {
        ctx.data().insert_temp(width_id(tab, groups[g].name, language), w);
        ctx.request_repaint();
      }
    }
    x += slot.min_rect().width;
    bottom = std::max(bottom, slot.min_rect().bottom());
  }
  // The slots were placed by hand, so the row has to be told the space they took.
  row.allocate_rect({area.x, area.y, x - area.x, bottom - area.y},
                    toolkit::Sense::hover());
}

} // namespace kg::sheet::ui
