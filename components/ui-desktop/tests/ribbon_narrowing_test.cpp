// The full ribbon as the window narrows: groups fold to their buttons in
// the tab's order, a folded group opens whole under its button, and what
// even folded does not fit scrolls by the card's arrows. The title bar of a
// window without the system's frame: its caption buttons and the press map
// it hands the window.
#include <gtest/gtest.h>

#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "components/ui-desktop/ribbon/full/ribbon_groups.h"
#include "components/ui-desktop/tests/full_ribbon_desk.h"

namespace kg::sheet::ui {
namespace {

TEST(RibbonNarrowing, GroupsFoldInTheirOrderUntilTheRowFits) {
  // Four groups: open widths, button widths; the gap is 10.
  const std::vector<double> open{200, 150, 100, 40}, folded{60, 60, 60, 60};
  const std::vector<std::size_t> order{3, 2, 1, 0, 7}; // 7: no such group
  struct Case {
    double room;
    std::vector<bool> folded;
    double width;
    bool fits;
  };
  const Case cases[] = {
      {520,
       {false, false, false, false},
       520,
       true}, // fits exactly: nothing folds
      {519,
       {false, false, true, false},
       480,
       true}, // group 3 is no wider than its button: passed over
      {440, {false, true, true, false}, 390, true},
      {389, {true, true, true, false}, 250, true},
      {249,
       {true, true, true, false},
       250,
       false}, // all it can fold: still too wide, it scrolls
      {0, {true, true, true, false}, 250, false},
  };
  for (const Case &c : cases) {
    const RibbonFit fit = fit_ribbon_groups(open, folded, order, 10, c.room);
    EXPECT_EQ(fit.folded, c.folded) << c.room;
    EXPECT_EQ(fit.width, c.width) << c.room;
    EXPECT_EQ(fit.fits, c.fits) << c.room;
  }
  // No order: nothing folds.
  EXPECT_EQ(fit_ribbon_groups(open, folded, {}, 10, 100).folded,
            std::vector<bool>(4, false));
}

// The large buttons in the ribbon's card this frame that stand for a group.
std::vector<std::string> fold_buttons(const Desk &d,
                                      std::span<const char *const> groups) {
  std::vector<std::string> out;
  for (const toolkit::WidgetRecord &w : d.last.output.widgets)
    if (w.info && w.rect.y > 60 && w.rect.bottom() < 160 &&
        w.rect.height >= 70 &&
        std::ranges::find(groups, w.info->label) != groups.end())
      out.push_back(w.info->label);
  return out;
}

bool shown_whole(const Desk &d, const std::string &name, double width) {
  const toolkit::WidgetRecord *w = d.find(name);
  return w && w->rect.x >= 0 && w->rect.right() <= width;
}

TEST(RibbonNarrowing,
     TheHomeTabFoldsItsGroupsInOrderAndAFoldedGroupOpensWhole) {
  // German names the Number group; the other group names show in English.
  static constexpr const char *kGroups[] = {
      "Clipboard", "Font", "Alignment", "Zahl", "Styles", "Cells", "Editing"};
  // Styles first, then Editing, Cells, Number, Alignment, Clipboard; Font
  // folds last.
  struct Case {
    int width;
    std::vector<std::string> folded; // in the row's order
  };
  const Case cases[] = {
      {1700, {}},
      {1440, {"Styles"}},
      {1024, {"Alignment", "Zahl", "Styles", "Cells", "Editing"}},
      {800,
       {"Clipboard", "Alignment", "Zahl", "Styles", "Cells", "Editing"}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.width);
    Desk d(c.width);
    d.ui.ui_state.language = UiLanguage::De;
    for (int i = 0; i < 4; ++i)
      d.frame();
    EXPECT_EQ(fold_buttons(d, kGroups), c.folded);
    // The folded row fits: no scroll arrows, the last group's button whole.
    EXPECT_EQ(d.find("Scroll ribbon right"), nullptr);
    if (!c.folded.empty()) {
      EXPECT_TRUE(shown_whole(d, c.folded.back(), c.width));
    }
  }
  // Opened, the folded Editing group shows Sort & Filter under its button.
  Desk d(1024);
  d.ui.ui_state.language = UiLanguage::De;
  for (int i = 0; i < 4; ++i)
    d.frame();
  ASSERT_EQ(d.find("Sort & Filter"), nullptr);
  ASSERT_TRUE(d.click("Editing"));
  EXPECT_TRUE(shown_whole(d, "Sort & Filter", 1024));
  EXPECT_GT(d.find("Sort & Filter")->rect.y,
            d.find("Editing")->rect.bottom() - 1);
}

TEST(RibbonNarrowing, ARowTooWideEvenFoldedScrollsByTheArrows) {
  Desk d(640);
  d.ui.ui_state.ribbonTab = "Insert"; // a tab without groups to fold
  for (int i = 0; i < 4; ++i)
    d.frame();
  const toolkit::WidgetRecord *right = d.find("Scroll ribbon right");
  ASSERT_NE(right, nullptr);
  ASSERT_NE(d.find("Scroll ribbon left"), nullptr);
  EXPECT_LE(right->rect.right(), 640);
  EXPECT_FALSE(shown_whole(d, "Header & Footer",
                           640)); // the last button is out of sight
  // Right until the end shows; then the right arrow is inert.
  for (int i = 0; i < 10 && d.find("Scroll ribbon right")->info->enabled; ++i)
    ASSERT_TRUE(d.click("Scroll ribbon right"));
  EXPECT_FALSE(d.find("Scroll ribbon right")->info->enabled);
  const toolkit::WidgetRecord *last = d.find("Header & Footer");
  ASSERT_NE(last, nullptr);
  EXPECT_LE(last->rect.right(), right->rect.x);
  // A window wide enough has no arrows.
  Desk wide(1440);
  wide.ui.ui_state.ribbonTab = "Insert";
  for (int i = 0; i < 4; ++i)
    wide.frame();
  EXPECT_EQ(wide.find("Scroll ribbon right"), nullptr);
}

TEST(WindowTitleBar, OwnFrameHasCaptionButtonsAndHandsTheWindowItsPressMap) {
  Desk d;
  EXPECT_EQ(d.find("Close window"), nullptr); // the system's frame has them
  d.ui.own_window_frame = true;
  d.frame();
  d.frame();
  const toolkit::WidgetRecord *close = d.find("Close window");
  ASSERT_NE(close, nullptr);
  EXPECT_EQ(close->rect.right(), 1440);
  ASSERT_TRUE(d.last.output.window_frame.has_value());
  const toolkit::WindowFrame &frame = *d.last.output.window_frame;
  const toolkit::Size window{1440, 900};
  const auto centre = [&](const char *name) {
    const toolkit::Rect r = d.find(name)->rect;
    return toolkit::Point{r.x + r.width / 2, r.y + r.height / 2};
  };
  for (const char *control :
       {"Close window", "Maximize window", "Minimize window", "AutoSave"})
    EXPECT_EQ(toolkit::window_frame_hit(frame, window, centre(control), true),
              toolkit::FrameHit::Client)
        << control;
  EXPECT_EQ(toolkit::window_frame_hit(frame, window, {700, 19}, true),
            toolkit::FrameHit::Drag);
  EXPECT_EQ(toolkit::window_frame_hit(frame, window, {700, 200}, true),
            toolkit::FrameHit::Client);
  // The caption buttons act on the window.
  ASSERT_TRUE(d.click("Maximize window"));
  EXPECT_TRUE(d.window.maximized());
  ASSERT_TRUE(d.click("Minimize window"));
  EXPECT_EQ(d.window.minimize_count(), 1);
  ASSERT_TRUE(d.click("Close window"));
  EXPECT_TRUE(d.window.take_close_request());
}

// The title bar's controls are named through the window's language (a key
// its table lacks stays English: no table holds the caption buttons'
// names), but AutoSave, English in every language though Portuguese has a
// text for it; each names the command it stands for, the same in every
// language.
TEST(WindowTitleBar, ControlsAreNamedInTheLanguageWithTheirCommands) {
  struct Control {
    const char *command, *en, *fr, *pt;
  };
  const Control controls[] = {
      {"app.quit", "Close window", "Close window", "Close window"},
      {"app.maximize", "Maximize window", "Maximize window", "Maximize window"},
      {"app.minimize", "Minimize window", "Minimize window", "Minimize window"},
      {"app.autosave", "AutoSave", "AutoSave", "AutoSave"},
      {"dialog:start", "Home", "Accueil", "Página Inicial"},
      {"file.save", "Save (Ctrl+S)", "Save (Ctrl+S)", "Salvar (Ctrl+S)"},
  };
  Desk d;
  d.ui.own_window_frame = true;
  for (const UiLanguage language : {UiLanguage::En, UiLanguage::Fr, UiLanguage::Pt}) {
    d.ui.ui_state.language = language;
    d.frame();
    d.frame();
    for (const Control &c : controls) {
      const char *name = language == UiLanguage::Fr ? c.fr : language == UiLanguage::Pt ? c.pt : c.en;
      const toolkit::WidgetRecord *w = d.find(name);
      ASSERT_NE(w, nullptr) << language_code(language) << ": no " << name;
      EXPECT_EQ(w->command, c.command) << language_code(language) << ": " << name;
    }
  }
  EXPECT_EQ(d.find("Salvamento Automático"), nullptr);
}

} // namespace
} // namespace kg::sheet::ui
