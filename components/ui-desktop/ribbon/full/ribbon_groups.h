// A tab body as a row of groups that narrows with the window: when the
// ribbon's card is narrower than the row, groups fold one by one, in the
// tab's folding order, into one large button each (the group's name and
// icon) that opens the whole group in a pop-up under it. What still does
// not fit scrolls, with the card's arrows (`ribbon_frame.h`).
#pragma once

#include <cstddef>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

#include "components/ui-desktop/icons/vector_icons.h"
#include "components/ui-desktop/state/spreadsheet_ui_fwd.h"
#include "toolkit/core/ui.h"

namespace kg::sheet::ui {

// Between two groups: the divider's slot and the spacing on either side.
inline constexpr double kRibbonGroupGap = 17;

struct RibbonGroup {
  std::string_view name; // English; shown translated on the fold button
  IconKind icon;         // the fold button's
  std::function<void(toolkit::Ui &)> body;
};

// The narrowing rule. `open` and `folded` are each group's width unfolded
// and as its button, `order` the folding order (group indexes), `gap` the
// room between two neighbours. Groups fold in that order until the row fits
// `room`; a group no wider than its button stays open, an index out of
// range is passed over. `width` is the row's width as folded, `fits`
// whether it is within `room` (false: even folded it must scroll).
struct RibbonFit {
  std::vector<bool> folded;
  double width = 0;
  bool fits = true;
};
RibbonFit fit_ribbon_groups(std::span<const double> open,
                            std::span<const double> folded,
                            std::span<const std::size_t> order, double gap,
                            double room);

// Lays the groups out left to right in `row`, folded as the rule says for
// the card's room this frame (`ribbon_body_room`). A group's unfolded width
// is the one it took when last drawn unfolded (kept per tab, group and
// language); until every group has been drawn once, none folds.
void ribbon_group_row(SpreadsheetUi &ui, toolkit::Ui &row, std::string_view tab,
                      std::span<const RibbonGroup> groups,
                      std::span<const std::size_t> order);

} // namespace kg::sheet::ui
