// The module toolbar's model: kit controls from toolbar controls, section
// captions, option previews, dropdown rows, typed colours, element groups.
#include <gtest/gtest.h>

#include "src-pptx-com-addin/ui-model/toolbar/icon_ids.h"
#include "src-pptx-com-addin/ui-model/toolbar/toolbar_control.h"

namespace kg::addin::toolbar {
namespace {

// A control that belongs to no button group and is not pressed. It carries a command, so it counts
// as enabled, in contrast to a control whose action is std::monostate.
ToolbarControl command(std::string id, std::string label, Json value = "x") {
    return ToolbarControl{std::move(id), std::move(label), std::nullopt, CommandAction{std::move(value)}, false};
}

// Each text serves as both the label and the JSON string value of its option, so expectations on
// labels and on values can use the same literal.
std::vector<ToolbarOption> options_of(std::initializer_list<const char*> values) {
    std::vector<ToolbarOption> out;
    for (const char* v : values) out.push_back({v, Json(v)});
    return out;
}

// The id decides most kinds, and the label matters where no id rule applies: "some.command"
// becomes a dropdown when its label ends in arrows and a plain text button otherwise. Segments
// take their tip from the label, while the step, bold, scale and reset buttons have tips of their
// own.
TEST(KitControls, KindIconAndTipFollowTheFirstMatchingRule) {
    struct Case {
        const char* id;
        const char* label;
        KitControlKind kind;
        std::uint8_t icon;
        std::optional<std::string> tip;
    };
    // Icon 0 goes with the kinds that draw no segment icon. The number inside a series visibility
    // id is the series and does not affect the icon, which follows the last part of the id.
    const Case cases[] = {
        {"axis.overflowStrategy.rotation", "Rotate", KitControlKind::Segment, 33, "Rotate"},
        {"axis.labelPosition.chart-top", "Top", KitControlKind::Segment, 31, "Top"},
        {"axis.labelPosition.middle", "Mid", KitControlKind::Segment, 29, "Mid"},
        {"text.fontSize.up", "A+", KitControlKind::StepUp, 0, "Increase font size"},
        {"text.fontSize.down", "A-", KitControlKind::StepDown, 0, "Decrease font size"},
        {"text.bold", "B", KitControlKind::StyleButton, 0, "Bold"},
        {"series.type.contribution", "C", KitControlKind::Segment, 17, "C"},
        {"chart.orientation.horizontal", "H", KitControlKind::Segment, 6, "H"},
        {"x.axisToggle.top", "Top axis", KitControlKind::Segment, 9, "Top axis"},
        {"generalChart.seriesVisibility.type.0.line", "Line", KitControlKind::Segment, 21, "Line"},
        {"generalChart.seriesVisibility.type.2.stacked", "Stacked bar, applies to all bar series",
         KitControlKind::Segment, 22, "Stacked bar, applies to all bar series"},
        {"generalChart.seriesVisibility.type.0.clustered", "Clustered", KitControlKind::Segment, 23, "Clustered"},
        {"generalChart.seriesVisibility.axis.1.secondaryRange", "Right axis", KitControlKind::Segment, 8,
         "Right axis"},
        {"value.scaleDown", "×10^3", KitControlKind::Exponent, 0, "Scale"},
        {"bar.resetColor", "Reset", KitControlKind::Reset, 0, "Reset fill"},
        {"some.command", "Labels ▾▾", KitControlKind::Dropdown, 0, std::nullopt},
        {"some.command", "Labels", KitControlKind::TextButton, 0, std::nullopt},
    };
    for (const Case& c : cases) {
        // Adds the id to any failure message in this pass, since the checks themselves do not say
        // which row they belong to.
        SCOPED_TRACE(c.id);
        const KitControl k = build_kit_control(command(c.id, c.label));
        EXPECT_EQ(k.kind, c.kind);
        EXPECT_EQ(k.icon, c.icon);
        EXPECT_EQ(k.tip, c.tip);
        EXPECT_TRUE(k.enabled);
    }
    // Both trailing arrows go, the space before them stays.
    EXPECT_EQ(build_kit_control(command("some.command", "Labels ▾▾")).text(), "Labels ");
    // An exponent button shows just the power, so "×10^3" is cut to "3".
    EXPECT_EQ(build_kit_control(command("value.scaleDown", "×10^3")).text(), "3");
}

// Covers the parts of a kit control that depend on its state or its current option: the enabled
// flag, the tip, and the payload, whose type changes with the kind.
TEST(KitControls, StateDependentTipsPanelsSwatchesAndSliders) {
    // Having no action is what disables the button. The tip then gives the reason, the 96 pt
    // limit, and not the label "Larger".
    ToolbarControl size_up{"generalChart.quickStyle.sizeUp", "Larger", std::nullopt, std::monostate{}, false};
    const KitControl disabled = build_kit_control(size_up);
    EXPECT_FALSE(disabled.enabled);
    EXPECT_EQ(disabled.tip, "All text is at 96 pt");

    ToolbarControl data{"generalChart.data", "Data", std::nullopt, CommandAction{}, false};
    EXPECT_EQ(build_kit_control(data).kind, KitControlKind::PanelOpener);
    // The payload is a variant, and a panel opener fills it with a list of icons. std::get throws
    // if another alternative is held, so the type is checked along with the value.
    EXPECT_EQ(std::get<std::vector<IconId>>(build_kit_control(data).payload), std::vector<IconId>{15});

    ToolbarControl colour{"text.fontColor", "Colour", std::nullopt,
                          ChoiceAction{options_of({"#000000", "#ff8000"}), 1}, false};
    KitControl swatch = build_kit_control(colour);
    EXPECT_EQ(swatch.kind, KitControlKind::Swatch);
    EXPECT_EQ(swatch.tip, "Font colour");
    // The swatch shows the current option, index 1, and not the first colour of the list.
    EXPECT_EQ(std::get<KitColor>(swatch.payload), KitColor::rgb(0xFF8000));
    // The spoken text joins the tip and the current colour, with the hex digits in capitals
    // although the option has "#ff8000".
    EXPECT_EQ(control_accessible_text("Text", swatch), "Font colour #FF8000");
    // "Colour" is treated as a generic label and replaced by "Font colour", whereas a more
    // specific label is kept as the tip.
    colour.label = "Ink";
    EXPECT_EQ(build_kit_control(colour).tip, "Ink");

    // The slider's readout is its current option's text, not its step.
    ToolbarControl opacity{"shadedRegion.opacity", "Opacity", std::nullopt,
                           ChoiceAction{options_of({"5%", "10%", "15%"}), 2}, false};
    const KitControl slider = build_kit_control(opacity);
    EXPECT_EQ(slider.kind, KitControlKind::Slider);
    // The position is the index of the current option, 2, in a range from 0 to 2, the last index
    // of three options.
    EXPECT_EQ(std::get<SliderValue>(slider.payload), (SliderValue{2, 0, 2, "15%"}));

    ToolbarControl segment{"line.drawPoints.none", "None", std::string("markers"), CommandAction{}, true};
    const KitControl none = build_kit_control(segment);
    EXPECT_EQ(none.icon, 42);  // "off" alone is 41
    EXPECT_TRUE(none.none_option);
    EXPECT_TRUE(none.pressed);
    EXPECT_EQ(none.group_key, "markers");
    // A bold button is not a segment, so the group key "k" it was given is dropped, while the
    // markers segment above keeps its key.
    EXPECT_EQ(build_kit_control(ToolbarControl{"a.bold", "B", std::string("k"), CommandAction{}, false}).group_key,
              std::nullopt);
}

// Neighbouring controls with the same caption share a section, and a later control with that
// caption starts a new one, so "Font size" appears twice. The first control without a caption
// takes the group name "Text"; the following ones get an empty title, and each stands in a section
// of its own here.
TEST(ToolbarSections, CaptionedRunsShareASectionAndUncaptionedRunsTakeTheGroupNameOnce) {
    ToolbarControlGroup group{"Text",
                              {command("t.fontSize.down", "-"), command("t.fontSize.up", "+"), command("t.other", "O"),
                               command("t.fontSize.value", "12 pt"), command("generalChart.data", "D"),
                               command("t.more", "M")}};
    // The second result lists the position of each control in the input as a pair of group index
    // and control index, which lets a caller get from the sections back to the source controls.
    const auto [groups, visited] = build_toolbar_sections({group});
    ASSERT_EQ(groups.size(), 1u);
    std::vector<std::pair<std::string, std::size_t>> got;
    for (const auto& s : groups[0].sections) got.emplace_back(s.title, s.controls.size());
    const std::vector<std::pair<std::string, std::size_t>> want = {
        {"Font size", 2}, {"Text", 1}, {"Font size", 1}, {"", 1}, {"", 1}};
    EXPECT_EQ(got, want);
    EXPECT_EQ(visited.size(), 6u);
    // The sixth control is still control 5 of group 0, so splitting the group into sections does
    // not renumber anything.
    EXPECT_EQ(visited[5], (std::pair<std::size_t, std::size_t>{0, 5}));
    // The size readout drops its unit: "12 pt" becomes "12".
    EXPECT_EQ(groups[0].sections[2].controls[0].text(), "12");
}

// Stroke options are texts of the form width|dash. A dash pattern is recognised by its exact text,
// so "5, 5" with a space is unknown.
TEST(ToolbarOptions, DashesPreviewsAndDropdownHeaders) {
    EXPECT_EQ(dash_style_index("10,5,2,5"), 3);
    EXPECT_EQ(dash_style_index("5, 5"), std::nullopt);
    // A header goes in wherever the dash pattern changes from one option to the next. Options are
    // not sorted or gathered, so "2|5,5" after a dotted entry gets a second "Dashed" header.
    const auto [items, sources] = dropdown_items(options_of({"0|", "1|5,5", "1|2,2", "2|5,5"}), false, false, false);
    std::vector<std::string> labels;
    // Brackets mark the headers, which lets one list of strings check both the order and the kind
    // of the rows.
    for (const auto& i : items) labels.push_back(i.kind == KitMenuItemKind::Header ? "[" + i.label + "]" : i.label);
    EXPECT_EQ(labels, (std::vector<std::string>{"[None]", "0|", "[Dashed]", "1|5,5", "[Dotted]", "1|2,2", "[Dashed]",
                                                "2|5,5"}));
    // Each menu row maps back to the option it came from, and a header maps to nothing. Row 1 is
    // therefore option 0, and an index chosen in the menu must go through this table before it is
    // used on the options.
    EXPECT_EQ(sources[0], std::nullopt);
    EXPECT_EQ(sources[1], 0u);
    EXPECT_EQ(items[1].caption, "No stroke");
    EXPECT_EQ(items[3].caption, "1px");
    // The icon takes the width in tenths of a pixel, 10 for "1", together with the index of the
    // dash pattern. "1.5" below gives 15 in the same way.
    EXPECT_EQ(items[3].caption_icon, line_style_icon(10, 1));
    EXPECT_EQ(break_style_option("wave|12"), (ValuePreview{break_style_icon(12, true), "12px"}));
    // 12 is accepted, but 256, one more than an 8-bit number can hold, gives no preview at all.
    EXPECT_EQ(break_style_option("wave|256"), std::nullopt);
    EXPECT_EQ(line_style_option("1.5|"), (ValuePreview{line_style_icon(15, 0), "1.5px"}));
    // A dash array option has no width, so its preview is the icon alone with an empty text.
    EXPECT_EQ(current_option_preview("x.dashArray", options_of({"2,2"}), 0), (ValuePreview{dash_preview_icon(2), ""}));
}

// A typed colour is returned in the notation the options already use: rgba text for an rgb option,
// and hex in the letter case of the existing hex option. This keeps the new value comparable with
// the listed ones.
TEST(ToolbarOptions, TypedColoursAndSwatches) {
    const auto rgb = options_of({"rgb(1,2,3)"});
    EXPECT_EQ(typed_color_value(rgb, "#ff8000"), "rgba(255,128,0,1)");
    EXPECT_EQ(typed_color_value(rgb, "xyz"), "rgba(0,0,0,1)");
    // The digits are read as one number and a three-digit form is not widened: f80 is 0x000F80,
    // which gives 0, 15 and 128.
    EXPECT_EQ(typed_color_value(rgb, "#f80"), "rgba(0,15,128,1)");
    EXPECT_EQ(typed_color_value(options_of({"#AABBCC"}), "#ab12cd"), "#AB12CD");
    EXPECT_EQ(typed_color_value(options_of({"#aabbcc"}), "#AB12CD"), "#ab12cd");
    // A colour name is not resolved, so a swatch with the current option "red" has no colour to
    // show.
    EXPECT_EQ(current_swatch_color(ChoiceAction{options_of({"red"}), 0}), std::nullopt);
    // The alpha part is left out, because the swatch colour has six hex digits: 1, 2 and 3 become
    // 01, 02 and 03.
    EXPECT_EQ(current_swatch_color(ChoiceAction{options_of({"#abc", "rgba(1,2,3,0.5)"}), 1}), "#010203");
}

// No element at all means the general group, while an id that matches no known prefix falls back
// to "element". The trailing numbers of an id play no part.
TEST(ToolbarOptions, GroupOfAnElement) {
    const std::pair<std::optional<std::string>, std::string> cases[] = {
        {std::nullopt, "general"},       {"line", "element"},          {"legendMarker-2", "legend"},
        {"areaLine-1", "area"},          {"dataLabel-0-1", "data_label"}, {"somethingElse", "element"},
    };
    for (const auto& [id, group] : cases) EXPECT_EQ(toolbar_group_for_element(id), group);
}

}  // namespace
}  // namespace kg::addin::toolbar

#include "src-pptx-com-addin/ui-model/toolbar/popup_model.h"
#include "src-pptx-com-addin/ui-model/toolbar/same_scale.h"

namespace kg::addin::toolbar {
namespace {

using Kind = MenuNavResult::Kind;

// Turns menu rows in JSON form into popup items. The separator at index 1 stands directly before a
// header and is dropped, while the one at the end stays. A row is enabled only if it says so:
// "Nope" has no enabled field and is off, and a header is off even though its row says true.
TEST(PopupRows, SeparatorsBeforeHeadersGoAndRowsNeedEnabledTrue) {
    const std::vector<Json> rows = {
        Json::parse(R"({"kind": "item", "label": "Cut", "enabled": true, "iconName": "legend"})"),
        Json::parse(R"({"kind": "separator"})"),
        Json::parse(R"({"kind": "item", "label": "Labels", "header": true, "enabled": true})"),
        Json::parse(R"({"kind": "check", "label": "Show", "checked": true, "enabled": true})"),
        Json::parse(R"({"kind": "item", "label": "Nope"})"),
        Json::parse(R"({"kind": "separator"})"),
    };
    const auto [items, positions] = popup_rows_from_menu(rows);
    // Source index 1 is missing because that separator was dropped. Entry i tells which input row
    // item i came from, so from the second item on the two indices differ.
    EXPECT_EQ(positions, (std::vector<std::size_t>{0, 2, 3, 4, 5}));
    EXPECT_EQ(items[0].icon, named_icon(44));  // "legend"
    EXPECT_TRUE(items[0].enabled);
    EXPECT_EQ(items[1].kind, KitMenuItemKind::Header);
    EXPECT_FALSE(items[1].enabled);
    // The field has three states: 1 for a row that is checked and 2 for a plain item that has no
    // check mark to show.
    EXPECT_EQ(items[2].checked, 1);
    EXPECT_EQ(items[0].checked, 2);
    EXPECT_FALSE(items[3].enabled);
    EXPECT_EQ(items[4].kind, KitMenuItemKind::Separator);
}

// Sets just the label and the enabled flag. The kind stays at its default, so a test that needs
// separators or headers changes it afterwards.
std::vector<KitMenuItem> rows_of(std::initializer_list<std::pair<const char*, bool>> rows) {
    std::vector<KitMenuItem> out;
    for (const auto& [label, enabled] : rows) {
        KitMenuItem item;
        item.label = label;
        item.enabled = enabled;
        out.push_back(item);
    }
    return out;
}

// Every second row is disabled, so the selectable ones are 0, 2, 4, 6 and 8. Arrow and page moves
// stop at the ends, while type-ahead starts after the current row and wraps around, ignoring case:
// "B" on row 8 finds "Bold" at 0.
TEST(PopupNavigation, MenusStopAtTheEndsPageAndTypeAhead) {
    const auto rows = rows_of({{"Bold", true}, {"x", false}, {"Border", true}, {"y", false}, {"Cut", true},
                               {"z", false}, {"Copy", true}, {"w", false}, {"bar", true}});
    EXPECT_EQ(menu_nav(rows, 8, 3, MenuNav::Next), (MenuNavResult{Kind::Highlight, 8}));
    EXPECT_EQ(menu_nav(rows, std::nullopt, 3, MenuNav::Next), (MenuNavResult{Kind::Highlight, 0}));
    // A page counts selectable rows, not all rows: three steps from 0 pass 2 and 4 and land on 6.
    // From 6 only one selectable row is left, so the next page stops at 8.
    EXPECT_EQ(menu_nav(rows, 0, 3, MenuNav::PageDown), (MenuNavResult{Kind::Highlight, 6}));
    EXPECT_EQ(menu_nav(rows, 6, 3, MenuNav::PageDown), (MenuNavResult{Kind::Highlight, 8}));
    // Activating without a highlight is reported as not handled, which leaves the key to the
    // caller.
    EXPECT_EQ(menu_nav(rows, std::nullopt, 3, MenuNav::Activate).kind, Kind::NotHandled);
    EXPECT_EQ(menu_nav(rows, 2, 3, MenuNav::Activate), (MenuNavResult{Kind::Activate, 2}));
    EXPECT_EQ(menu_nav(rows, 0, 3, MenuNav::Character, "b"), (MenuNavResult{Kind::Highlight, 2}));
    EXPECT_EQ(menu_nav(rows, 8, 3, MenuNav::Character, "B"), (MenuNavResult{Kind::Highlight, 0}));
    EXPECT_EQ(menu_nav(rows, 0, 3, MenuNav::Character, "q").kind, Kind::NotHandled);
    EXPECT_EQ(menu_first_selectable(rows_of({{"a", false}, {"b", true}})), 1u);
    // With no selectable row the move has no target. That is a result of its own, distinct from a
    // key that was not handled.
    EXPECT_EQ(menu_nav(rows_of({{"a", false}}), std::nullopt, 3, MenuNav::Last).kind, Kind::NoHighlight);
    // Type-ahead compares the whole lower-cased prefix, beyond ASCII too.
    const auto accented = rows_of({{"Apfel", true}, {"Ärger", true}, {"Äste", true}});
    EXPECT_EQ(menu_type_ahead(accented, std::nullopt, "ä"), 1u);
    // The search starts behind row 1, so the same letter moves on to the next match and does not
    // stay on "Ärger".
    EXPECT_EQ(menu_type_ahead(accented, 1, "Ä"), 2u);
    EXPECT_EQ(menu_type_ahead(accented, std::nullopt, "äs"), 2u);
}

// Separators and headers never take the highlight, even when a caller
// leaves them enabled (a row's default).
TEST(PopupNavigation, SeparatorsAndHeadersAreSkippedWhateverTheirEnabledFlag) {
    auto rows = rows_of({{"Cut", true}, {"", true}, {"Labels", true}, {"Copy", true}});
    // Both rows stay enabled, so it is their kind alone that keeps the highlight from 1 and 2.
    rows[1].kind = KitMenuItemKind::Separator;
    rows[2].kind = KitMenuItemKind::Header;
    EXPECT_EQ(menu_nav(rows, 0, 3, MenuNav::Next), (MenuNavResult{Kind::Highlight, 3}));
    EXPECT_EQ(menu_nav(rows, 3, 3, MenuNav::Previous), (MenuNavResult{Kind::Highlight, 0}));
    EXPECT_EQ(menu_nav(rows, 0, 1, MenuNav::PageDown), (MenuNavResult{Kind::Highlight, 3}));
    // "Labels" is the one row starting with this letter, and as a header it is no target for
    // type-ahead.
    EXPECT_EQ(menu_nav(rows, 0, 3, MenuNav::Character, "l").kind, Kind::NotHandled);
    EXPECT_EQ(menu_first_selectable({rows[1], rows[2]}), std::nullopt);
}

// Unlike a menu, a panel wraps around with Tab. Up and Down work from the button rectangles, not
// from the order in the list, and stop at the outer rows.
TEST(PopupNavigation, PanelsWrapAndMoveDownToTheNearestButtonOfTheNextRow) {
    // Two rows of three 20 px swatches; the middle of the second row is off.
    std::vector<ButtonRect> buttons;
    // Button index is row times 3 plus column, and the rectangles are left, top, right, bottom.
    // The third column sits 4 px lower, so centres in the first row are 10, 10 and 14. That is
    // within a quarter of the 20 px height, and the three still count as one row.
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 3; ++col)
            buttons.push_back({col * 24.0, row * 24.0 + (col == 2 ? 4.0 : 0.0), col * 24.0 + 20, row * 24.0 + 20 + (col == 2 ? 4.0 : 0.0)});
    // Index 4 is the button that is off. Button 1 is centred at x = 34, and its remaining
    // candidates 3 and 5 at 10 and 58, both 24 px away.
    const std::vector<bool> selectable = {true, true, true, true, false, true};
    EXPECT_EQ(panel_nav(selectable, buttons, 5, PanelNav::Tab), (MenuNavResult{Kind::Highlight, 0}));
    EXPECT_EQ(panel_nav(selectable, buttons, 0, PanelNav::ShiftTab), (MenuNavResult{Kind::Highlight, 5}));
    // Down from the middle of the first row: its twin is off, the nearer of the others (the earlier on a tie).
    EXPECT_EQ(panel_nav(selectable, buttons, 1, PanelNav::Down), (MenuNavResult{Kind::Highlight, 3}));
    EXPECT_EQ(panel_nav(selectable, buttons, 2, PanelNav::Down), (MenuNavResult{Kind::Highlight, 5}));
    // There is no row below, so the highlight stays where it is.
    EXPECT_EQ(panel_nav(selectable, buttons, 3, PanelNav::Down), (MenuNavResult{Kind::Highlight, 3}));
    // Going up without a highlight starts from the end and takes the last selectable button.
    EXPECT_EQ(panel_nav(selectable, buttons, std::nullopt, PanelNav::Up), (MenuNavResult{Kind::Highlight, 5}));
    // When a single button is selectable, the search goes all the way round and returns to it.
    // With none, it ends without a result.
    EXPECT_EQ(next_selectable_wrapping({false, true, false}, 1, +1), 1u);
    EXPECT_EQ(next_selectable_wrapping({false, false}, std::nullopt, -1), std::nullopt);
    // Going down from a row centred at 50 with quarter height 5: a row
    // centred at 56 is beyond it, one at 55 is not.
    EXPECT_EQ(row_centres_beyond({ButtonRect{0, 51, 10, 61}, ButtonRect{0, 50, 10, 60}, ButtonRect{0, 0, 10, 10}}, 50, 5,
                                 true),
              (std::vector<double>{56}));
    // Going up, only the row centred at 5 qualifies; the one at 56 lies on the other side of 50.
    EXPECT_EQ(row_centres_beyond({ButtonRect{0, 0, 10, 10}, ButtonRect{0, 51, 10, 61}}, 50, 5, false),
              (std::vector<double>{5}));
}

// Checks one rule in three forms: the status text, the state of the menu item and the toolbar
// module built from it. Charts can share a scale if their values run in one direction and that
// direction is not 2, which stands for a chart without a value axis.
TEST(SameScale, StatusTexts) {
    // The chart key is the same for all entries, since these checks depend on the direction, the
    // link id and the refusal text.
    auto entry = [](std::uint8_t direction, std::optional<std::string> id, std::optional<std::string> refusal = {}) {
        return SameScaleEntry{"c", direction, std::move(id), std::move(refusal)};
    };
    EXPECT_EQ(same_scale_status({entry(0, std::nullopt)}), "Give the selected charts one value axis range");
    EXPECT_EQ(same_scale_status({entry(0, "a")}), "These charts share one value axis range");
    // The direction is tested before the link: both charts carry the id "a", yet the text says
    // that they cannot share.
    EXPECT_EQ(same_scale_status({entry(0, "a"), entry(1, "a")}),
              "Only charts whose values run the same way (columns and lines, or bars) can share a scale");
    // A chart that cannot take part brings its own reason, and that text is returned as it stands.
    EXPECT_EQ(same_scale_status({entry(0, "a"), entry(2, std::nullopt, "Pie, scatter and Mekko charts have no value axis to share")}),
              "Pie, scatter and Mekko charts have no value axis to share");
    EXPECT_EQ(same_scale_status({entry(0, "a"), entry(0, "b")}), "Give the selected charts one value axis range");
    // The item: two or more charts whose values run one way; checked when
    // they share one link id.
    struct Case {
        std::vector<SameScaleEntry> entries;
        SameScaleItemState want;
    };
    // Two missing ids are equal to each other but are no link, so that row is enabled and not
    // checked. Two charts of direction 2 also agree with each other and still do not enable the
    // item, and one chart alone has nothing to share with.
    const Case cases[] = {
        {{entry(0, "a"), entry(0, "a")}, {true, true}},
        {{entry(1, "a"), entry(1, "b")}, {true, false}},
        {{entry(0, "a"), entry(0, std::nullopt)}, {true, false}},
        {{entry(0, std::nullopt), entry(0, std::nullopt)}, {true, false}},
        {{entry(0, "a"), entry(1, "a")}, {false, false}},
        {{entry(2, std::nullopt), entry(2, std::nullopt)}, {false, false}},
        {{entry(0, "a")}, {false, false}},
    };
    for (const Case& c : cases) {
        const SameScaleItemState got = same_scale_item_state(c.entries);
        // The cast to int is needed because a std::uint8_t would be streamed as a character, not
        // as a number.
        EXPECT_EQ(got.enabled, c.want.enabled) << c.entries.size() << " " << int(c.entries.back().value_direction);
        EXPECT_EQ(got.checked, c.want.checked) << c.entries.size() << " " << int(c.entries.back().value_direction);
    }
    // The module of several charts: one group, one item, a command only while
    // enabled.
    const ToolbarControlGroup linked = same_scale_module({entry(0, "a"), entry(0, "a")});
    // Stops the test before the first control is read from an empty group.
    ASSERT_EQ(linked.controls.size(), 1u);
    EXPECT_EQ(linked.name, "Scale");
    EXPECT_EQ(linked.controls[0].id, "charts.sameScale");
    EXPECT_EQ(linked.controls[0].label, "Same scale");
    EXPECT_TRUE(linked.controls[0].pressed);
    const auto* write = std::get_if<CommandAction>(&linked.controls[0].action);
    ASSERT_TRUE(write);
    // The item is pressed, so its command undoes the link by writing null to scaleLink.
    EXPECT_EQ(write->value, (Json{{"path", "scaleLink"}, {"value", nullptr}}));
    const ToolbarControlGroup refused = same_scale_module({entry(0, "a"), entry(1, "a")});
    // A refused item has no action and is therefore disabled. It is not pressed either, although
    // both charts carry the same link id.
    EXPECT_TRUE(std::holds_alternative<std::monostate>(refused.controls[0].action));
    EXPECT_FALSE(refused.controls[0].pressed);
    // The link id must be a string; the number 3 is treated as no link.
    const SameScaleEntry numeric = same_scale_entry("k", Json::parse(R"({"chartType": "stackedBar", "scaleLink": {"id": 3}})"));
    EXPECT_EQ(numeric.scale_link_id, std::nullopt);
    EXPECT_EQ(numeric.chart_key, "k");
}

}  // namespace
}  // namespace kg::addin::toolbar

#include "src-pptx-com-addin/ui-model/overlay/view/overlay_helpers.h"

namespace kg::addin::overlay {
namespace {

// An IntRect is left, top, right, bottom, while a FrameBox is a position followed by width and
// height. The union shows the first: right edges 10 and 20 give 20, not 25.
TEST(OverlayHelpers, RectanglesFramesAndMappings) {
    // Both are empty because an edge lies before its opposite: the first has its right edge 1 left
    // of 5, the second has -2 left of 3. Joining two empty rectangles returns the second one, and
    // an empty one adds nothing to a real one.
    const IntRect empty_a{5, 5, 1, 1}, empty_b{3, 3, -2, 0};
    EXPECT_EQ(union_rects(empty_a, empty_b), empty_b);
    EXPECT_EQ(union_rects(IntRect{0, 0, 10, 10}, empty_b), (IntRect{0, 0, 10, 10}));
    EXPECT_EQ(union_rects(IntRect{0, 0, 10, 10}, IntRect{5, -5, 20, 8}), (IntRect{0, -5, 20, 10}));
    EXPECT_EQ(inflate_and_clip_rect({10, 10, 20, 20}, 4, {0, 0, 100, 100}), (IntRect{6, 6, 24, 24}));
    // Grown by 4, the rectangle reaches to 24, but the clip area starts at 30, so nothing is left
    // and the result is empty.
    EXPECT_EQ(inflate_and_clip_rect({10, 10, 20, 20}, 4, {30, 0, 100, 100}), std::nullopt);
    EXPECT_EQ(match_frame_sizes({{1, 2, 100, 50}, {3, 4, 80, 40}}, 0, 2),
              (std::vector<FrameBox>{{1, 2, 100, 50}, {3, 4, 100, 50}}));
    // The second argument picks the frame whose size is copied and the third picks what is copied:
    // 0 takes the width alone, 2 takes width and height. Positions stay as they are, and a
    // reference index outside the list, as in the next check, changes nothing.
    EXPECT_EQ(match_frame_sizes({{1, 2, 100, 50}, {3, 4, 80, 40}}, 1, 0),
              (std::vector<FrameBox>{{1, 2, 80, 50}, {3, 4, 80, 40}}));
    EXPECT_EQ(match_frame_sizes({{1, 2, 100, 50}}, 5, 2), (std::vector<FrameBox>{{1, 2, 100, 50}}));
    // Two equal values leave no span to divide by, so there is no mapping. In the next check the
    // span is 1333 1/3 and the origin is the first value.
    EXPECT_EQ(slide_pixel_mapping(10, 10, 0, 1000), std::nullopt);
    EXPECT_EQ(slide_pixel_mapping(-200, 1133.0 + 1.0 / 3, -50, 1283.0 + 1.0 / 3)->origin_x, -200);
}

// The size is asserted before single entries are read. For the tinted blue, the zero channels rise
// to 0.7 of 255, which is 178.5 and rounds to 179, or B3, while the full channel stays FF. The
// parser takes neither a three-digit colour nor one with seven digits.
TEST(OverlayHelpers, SwatchPalette) {
    const auto palette = swatch_palette_colors();
    ASSERT_EQ(palette.size(), 56u);
    EXPECT_EQ(palette[16], "#DCB3B3");
    EXPECT_EQ(palette[21], "#B3B3FF");  // "#0000FF" tinted by 0.7
    EXPECT_EQ(palette[24], "#B45959");
    EXPECT_EQ(palette[32], "#760000");
    EXPECT_EQ(palette.back(), "#800080");
    EXPECT_EQ(parse_swatch_rgb("#fff"), std::nullopt);
    EXPECT_EQ(parse_swatch_rgb("1E90FF0"), std::nullopt);
}

// Spaces around name and value are trimmed, and the name must match in case. Text without a colon
// and a declaration with an empty value both count as not found. Only the first colon separates,
// so "a:b" survives as a value.
TEST(OverlayHelpers, StyleDeclarationsAndSnapTicks) {
    EXPECT_EQ(style_declaration_value("color", "  color :  #ff0000 "), "#ff0000");
    EXPECT_EQ(style_declaration_value("color", "Color: red"), std::nullopt);
    EXPECT_EQ(style_declaration_value("color", "color red"), std::nullopt);
    EXPECT_EQ(style_declaration_value("color", "color:   "), std::nullopt);
    EXPECT_EQ(style_declaration_value("font", "font: a:b"), "a:b");
    // Tick coordinates are scaled by 0.75 and then shifted by the offset: 40 becomes 30 + 100 =
    // 130, 8 becomes 6 + 50 = 56, and 20 becomes 15 + 50 = 65. The line width 2.5 is not scaled.
    const auto ticks = scale_snap_ticks({SnapTick{"#E65100", 40, 8, 40, 20, 2.5}}, 100, 50);
    EXPECT_EQ(ticks[0], (SnapTick{"#E65100", 130, 56, 130, 65, 2.5}));
}

}  // namespace
}  // namespace kg::addin::overlay
