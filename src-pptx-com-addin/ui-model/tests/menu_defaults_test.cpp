// The context menus of the fourteen default charts: one table of elements
// and the menu each gets (its id or failure, then its rows: "#" a header,
// "-" a separator, "+" after a row that can be chosen), and a sweep over
// every drawn element of every default chart.
#include <gtest/gtest.h>

#include "src-pptx-com-addin/ui-model/menu/context_menu.h"
#include "src-pptx-com-addin/ui-model/tests/drawn_chart_fixture.h"
#include "src-pptx-com-addin/ui-model/menu/element_lookup.h"
#include "src-pptx-com-addin/ui-model/settings/value_text.h"
#include "src-pptx-com-addin/ui-model/toolbar/module_sections.h"

namespace kg::addin::menu {
namespace {

// The text holds the whole shape of a menu, so one string comparison catches a changed label, a
// lost separator, a row out of order or a row that can no longer be chosen. Each row adds its own
// leading bar, so a menu without rows gives just its id or its failure.
std::string summary(const ContextMenu& menu) {
    // A failure takes the place of the id, even when both are set; "<no id>" shows up only when
    // the menu has neither.
    std::string out = menu.failure ? *menu.failure : menu.menu_id.value_or("<no id>");
    for (const PortedMenuRow& r : menu.rows) {
        out += " | ";
        // A row without a "kind" counts as an ordinary one. The separator leaves the loop step
        // early, so a label or a flag it may carry is not printed.
        if (r.row.value("kind", "") == "separator") {
            out += "-";
            continue;
        }
        // The header mark and the "+" are tested apart from each other: a header flagged as
        // enabled would read "#Label+", and so fail against the tables below, where no header has
        // a "+".
        if (r.row.value("header", false)) out += "#";
        out += r.row.value("label", "");
        if (r.row.value("enabled", false)) out += "+";
    }
    return out;
}

using addin::testing::Drawn;
using addin::testing::drawn_default;

// A default chart with one of its texts made visible first.
Drawn drawn_showing(std::string_view type, const char* shown) {
    // With `shown` set to "title" the patch is {"title": {"visible": true}}; with a null pointer
    // it is a null Json, the same argument the other tests give for a plain default chart.
    return drawn_default(type, shown ? Json{{shown, {{"visible", true}}}} : Json());
}

TEST(MenuDefaultCharts, MenusOfTheirElements) {
    // Shared by the stacked bar and the waterfall. The 100% stacked bar offers the level arrow
    // alone and the bar-Mekko lacks the CAGR row, so those two spell their total label menus out
    // in the table.
    constexpr const char* kTotalsWithArrows =
        "total-label | #Labels | Hide label+ | Hide all totals+ | - | #Annotations | Add CAGR+ | Add difference arrow+ | Add level arrow+";
    // The total label menu of the charts that offer no arrows there: mekko and both stacked areas.
    // It ends after the label rows, without a trailing separator.
    constexpr const char* kTotals = "total-label | #Labels | Hide label+ | Hide all totals+";
    constexpr const char* kLegendText = "legend-text | Hide from legend+";
    struct Case {
        const char* type;
        const char* id;
        std::string menu;
    };
    // The same kind of element may need several rows here, because the chart type decides its
    // items: "segment-0-0" gets three arrow rows on clustered bars, one on 100% stacked bars and
    // no annotation section on a mekko. A row without "+", such as "Add text box", is in the menu
    // but cannot be chosen.
    const Case cases[] = {
        {"barMekko", "totalLabel-1",
         "total-label | #Labels | Hide label+ | Hide all totals+ | - | #Annotations | Add difference arrow+ | Add level arrow+"},
        {"barMekko", "segment-0-1", "bar | #Labels | Show data label for this bar+ | Hide total label for this column+ | Show series labels+ | - | #Annotations | Add difference arrow+ | Add level arrow+"},
        {"barMekko", "frame", "general | #Titles & Text | Show main title+ | Show subtitle+ | Show footnote+ | Add text box | - | #Axes | Show range axis+ | Show all horizontal gridlines+ | Add break+ | - | #Labels | Show all data labels+ | Hide all total labels+ | - | #Legend | Show legend+ | Show series labels+ | - | #Annotations | Add difference arrow+ | Add level arrow+ | Add level line+"},
        {"bubble", "point-0-0", "scatter | Show data labels for this series+ | - | Hide from legend+ | Show size key+"},
        {"bubble", "axisLabel-left-0", "axis-label | #Gridline | Show gridline+ | - | #Actions | Remove label+"},
        {"clusteredBar", "legendText-1", kLegendText},
        {"clusteredBar", "legendIcon-0", "legend-rect | #Labels | Show data labels for this series+ | - | #Legend | Hide from legend+"},
        {"combo", "legendText-0", kLegendText},
        // A combo's swatch: the menu of how its series is drawn.
        {"combo", "legendLine-0", "legend-rect | #Points | Show points for this series | - | #Labels | Show data labels for this series | - | #Annotations | Hide from legend+ | Add level arrow | Show series labels+"},
        {"combo", "legendIcon-1", "legend-rect | #Labels | Show data labels for this series | - | #Legend | Hide from legend+ | Show series labels+"},
        {"donut", "seriesLabel-1", "series-label | Hide label+"},
        {"donut", "slice-0", "pie | #Labels | Show data labels+ | - | #Annotations | Hide from legend+ | Add centre text+"},
        {"line", "legendText-1", kLegendText},
        {"line", "legendLine-0", "legend-rect | #Points | Show points for this series+ | - | #Labels | Show data labels for this series+ | - | #Annotations | Hide from legend+ | Add level arrow+ | Show series labels+"},
        {"line", "line-0", "line | #Points | Show points for this series+ | - | #Labels | Show data labels for this series+ | - | #Annotations | Hide from legend+ | Add level arrow+ | Show series labels+"},
        {"line", "axisLine-left", "axes | #Axis | Hide range axis+ | Show axis title+ | Hide tickmarks+ | - | #Labels | Hide all axis labels+ | - | #Gridlines | Show all horizontal gridlines+ | - | #Break | Add break+"},
        {"mekko", "totalLabel-1", kTotals},
        {"mekko", "legendText-0", kLegendText},
        {"pie", "seriesLabel-1", "series-label | Hide label+"},
        {"pie", "nothing", "general | #Titles & Text | Show main title+ | Show subtitle+ | Show footnote+ | Add text box | - | #Labels | Show all data labels+ | Hide all series labels+ | Add centre text+ | - | #Legend | Show legend+"},
        {"scatter", "point-2-0", "scatter | Show data labels for this series+ | - | Hide from legend+"},
        {"scatter", "tickMark-left-0", "axes | #Axis | Hide range axis+ | Show axis title+ | Hide tickmarks+ | - | #Labels | Hide all axis labels+ | - | #Gridlines | Show all horizontal gridlines+"},
        {"stackedArea", "totalLabel-1", kTotals},
        {"stackedArea", "legendIcon-0", "legend-rect | #Points | Show Points for this Series+ | - | #Labels | Show data labels for this series+ | - | #Annotations | Hide from legend+ | Show series labels+"},
        {"stackedArea100", "totalLabel-1", kTotals},
        {"stackedArea100", "legendText-1", kLegendText},
        {"stackedBar", "totalLabel-1", kTotalsWithArrows},
        {"stackedBar", "legendText-0", kLegendText},
        {"stackedBar", "segment-1-1", "bar | #Labels | Show data label for this bar+ | Hide total label for this column+ | Show series labels+ | - | #Annotations | Add CAGR+ | Add difference arrow+ | Add level arrow+"},
        {"stackedBar100", "totalLabel-1",
         "total-label | #Labels | Hide label+ | Hide all totals+ | - | #Annotations | Add level arrow+"},
        {"waterfall", "totalLabel-1", kTotalsWithArrows},
        {"clusteredBar", "segment-0-0", "bar | #Labels | Show data label for this bar+ | Hide total label for this bar+ | - | #Annotations | Add CAGR+ | Add difference arrow+ | Add level arrow+"},
        {"combo", "line-0", "line | #Points | Show points for this series+ | - | #Labels | Show data labels for this series+ | - | #Annotations | Hide from legend+ | Add level arrow+ | Show series labels+"},
        {"combo", "axisLine-right", "axes | #Axis | Hide secondary axis+ | Show axis title+ | Hide tickmarks+ | - | #Labels | Hide all axis labels+ | - | #Gridlines | Show all horizontal gridlines+"},
        {"combo", "frame", "general | #Titles & Text | Show main title+ | Show subtitle+ | Show footnote+ | Add text box | - | #Axes | Hide range axis+ | Show all horizontal gridlines+ | Show all vertical gridlines+ | Add break+ | - | #Labels | Show all data labels+ | Hide all total labels+ | - | #Legend | Hide legend+ | Show series labels+ | - | #Annotations | Add difference arrow+ | Add CAGR+ | Add level arrow+ | Add level line+ | Shade categories+ | Shade value range+"},
        {"mekko", "segment-0-0", "bar | #Labels | Show data label for this bar+ | Hide total label for this column+ | Show series labels+"},
        {"stackedBar100", "segment-0-0", "bar | #Labels | Show data label for this bar+ | Hide total label for this column+ | Show series labels+ | - | #Annotations | Add level arrow+"},
        {"stackedBar", "legendIcon-1", "legend-rect | #Labels | Show data labels for this series+ | - | #Legend | Hide from legend+ | Show series labels+"},
        {"scatter", "frame", "general | #Titles & Text | Show main title+ | Show subtitle+ | Show footnote+ | Add text box | - | #Axes | Hide range axis+ | Show all horizontal gridlines+ | Show all vertical gridlines+ | - | #Labels | Show all data labels+ | - | #Legend | Show legend+ | - | #Annotations | Add level line+ | Shade value range+ | Shade area+"},
        {"waterfall", "frame", "general | #Titles & Text | Show main title+ | Show subtitle+ | Show footnote+ | Add text box | - | #Axes | Hide range axis+ | Show all horizontal gridlines+ | Add break+ | - | #Labels | Show all data labels+ | Hide all total labels+ | - | #Legend | Show legend+ | - | #Annotations | Add difference arrow+ | Add CAGR+ | Add level arrow+ | Add level line+ | Shade categories+ | Shade value range+"},
        {"scatter", "point-0-0", "scatter | Show data labels for this series+ | - | Hide from legend+"},
    };
    for (const Case& c : cases) {
        // Names the chart and the element in a failure message; without it a mismatch in this long
        // table would show two menu strings and not the case they belong to.
        SCOPED_TRACE(std::string(c.type) + " " + c.id);
        const Drawn d = drawn_default(c.type);
        // "nothing" is the one id in the table that stands for no drawn element. Its case pins
        // down that such a hit gets the general menu of the chart.
        if (std::string_view(c.id) != "nothing") {
            // An id that is no longer drawn would be answered like "nothing", with the general
            // menu. Checking the element first makes a renamed id fail here, where the cause is
            // plain, and not as a puzzling difference between two menus.
            ASSERT_NE(find_drawing_element(d.drawing.elements, c.id), nullptr);
        }
        // The hit is made from the same document and drawing that the element was just looked up
        // in, so the menu and the check above speak of one chart.
        EXPECT_EQ(summary(context_menu_for_hit({d.document, d.drawing, std::string(c.id), {}, 1, std::nullopt})), c.menu);
    }
}

// Follows a row from the menu into the document: find it by its label, apply the command it
// carries, then compare the one value the edit is about before and after.
TEST(MenuDefaultCharts, ChosenRowsChangeTheDocument) {
    // `before` and `after` are the values at `path`. A null `before` covers a path that does not
    // exist yet as well as one holding null, since the check below reads both as null.
    struct Case {
        const char* type;
        const char* id;
        const char* label;
        const char* path;
        Json before, after;
        const char* shown = nullptr;  // a text made visible first
    };
    // The first three cases hide something the default chart shows without an entry of its own, so
    // they go from null to false. The title has to be made visible first, which puts an explicit
    // true in the document, so it goes from true to false.
    const Case cases[] = {
        {"stackedBar", "totalLabel-1", "Hide label", "annotations.totals.overrides.1.visible", nullptr, false},
        {"line", "legendText-1", "Hide from legend", "legend.itemVisibility.1", nullptr, false},
        {"pie", "seriesLabel-1", "Hide label", "seriesLabels.overrides.1.visible", nullptr, false},
        {"stackedBar", "title", "Remove", "title.visible", true, false, "title"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.id);
        // Not const, unlike in the other tests, because the command is applied to this document in
        // place. The drawing beside it stays the one from before the edit.
        Drawn d = drawn_showing(c.type, c.shown);
        ContextMenu menu = context_menu_for_hit({d.document, d.drawing, std::string(c.id), {}, 1, std::nullopt});
        const PortedMenuRow* chosen = nullptr;
        // The loop does not stop at the first match, so of two rows with the same label the last
        // would be taken. `chosen` points into `menu.rows`, so `menu` has to stay alive and
        // unchanged until the command has been applied.
        for (const PortedMenuRow& r : menu.rows)
            if (r.row.value("label", "") == c.label) chosen = &r;
        ASSERT_NE(chosen, nullptr);
        // Without a command there is nothing to apply, and the dereference below would be invalid,
        // so the test stops here.
        ASSERT_TRUE(chosen->command);
        // The lookup gives a pointer that may be null; turning that into a Json null lets one
        // comparison serve a missing path and a present one.
        const Json* was = chart::get_document_path(d.document, c.path);
        EXPECT_EQ(was ? *was : Json(nullptr), c.before);
        // The edit goes straight into `d.document`. From here on the document and `d.drawing` no
        // longer describe the same state.
        apply_edit_command(d.document, *chosen->command);
        EXPECT_EQ(*chart::get_document_path(d.document, c.path), c.after);
        if (c.shown) continue;  // a removed text is no longer drawn
        // The same menu on the changed chart offers the way back.
        const Drawn again{d.document, drawn_default(c.type).drawing};
        // The changed document is paired with the drawing of the untouched default chart, in which
        // the hidden element is still present and can be hit. For "totalLabel-1" the document then
        // says hidden, and the menu has to answer from that.
        const std::string shown = summary(context_menu_for_hit({again.document, again.drawing, std::string(c.id), {}, 2, std::nullopt}));
        // Looks for "Show" anywhere in the summary and not for an exact row, because the wording
        // of the way back differs from case to case. The whole menu is printed when the word is
        // missing.
        EXPECT_NE(shown.find("Show"), std::string::npos) << shown;
    }
}

// The element toolbars of the default charts: each control's type and its
// identity ("closed" for a closed toolbar, "none" for no toolbar at all,
// "general" before the chart-level
// controls).
TEST(ToolbarDefaultCharts, ToolbarsOfTheirElements) {
    // `toolbar` is the text put together at the end of the loop. `patch` is JSON text for parts a
    // default chart does not draw, such as a level line; left null, the chart is used as it is.
    struct Case {
        const char* type;
        const char* id;
        const char* toolbar;
        const char* patch = nullptr;  // put into the default document first
    };
    // The identity often differs from the id that was clicked. "tickMark-left-0" answers with the
    // axis line of its side, and "point-2-0" of the scatter chart with "point-0-2", where the two
    // numbers have changed places.
    const Case cases[] = {
        {"waterfall", "waterfallConnector-1", "waterfallConnector waterfall-connector-1"},
        {"stackedBar", "legendText-0", "legend - | text legend"},
        {"line", "legendText-1", "legend - | text legend"},
        // A legend marker's selection target is the legend: the toolbar is
        // the whole legend's (layout and text), as for a legend text.
        {"stackedBar", "legendIcon-0", "legend - | text legend"},
        {"stackedBar", "frame", "general | generalChart -"},
        {"line", "axisLine-left", "axisLine axisLine-left"},
        {"scatter", "axisLine-bottom", "axisLine axisLine-bottom"},
        {"pie", "slice-0", "fillAndStroke pie-0"},
        {"donut", "slice-2", "fillAndStroke pie-2"},
        {"pie", "seriesLabel-1", "text pieLabel | pieSeriesLabel pieLabel"},
        // The donut is a pie chart with a hole: its labels get "Display" too.
        {"donut", "seriesLabel-1", "text pieLabel | pieSeriesLabel pieLabel"},
        // The centre label stands for no selection target: the chart-level
        // toolbar stays (its element toolbar would be none at all).
        {"donut", "pieCenterLabel-headline", "general | generalChart -", R"({"pie": {"centerLabel": {"visible": true}}})"},
        {"bubble", "point-0-0", "fillAndStroke point-0-0"},
        {"scatter", "point-2-0", "fillAndStroke point-0-2"},  // point 2 of series 0
        // Bars: the fill and stroke of the segment, then the chart type's
        // own order or column control.
        {"stackedBar", "segment-1-0", "fillAndStroke {column 1, series 0} | stackOrder -"},
        {"combo", "segment-0-1", "fillAndStroke {column 0, series 1}"},
        {"barMekko", "segment-0-0", "fillAndStroke {column 0, series 0} | barMekkoOrder -"},
        {"waterfall", "segment-0-total", "fillAndStroke {column 0, series total} | waterfallColumn -"},
        {"stackedArea", "areaLine-0-0", "line area-0 | stackOrder - | categoryAlignment categoryAlignment-bottom"},
        {"stackedBar", "totalLabel-0", "text totalLabel | numberFormat totalLabel"},
        {"line", "axisLabel-left-0", "text axisLabel-left | numberFormat axisLabel-left"},
        {"line", "tickMark-left-0", "axisLine axisLine-left"},
        // A pie's leader lines stand for the chart.
        {"pie", "pieLeader-1", "general | generalChart -"},
        // Parts shown by a patch: gridlines, a level line, a shaded region.
        {"line", "gridline-left-2", "gridline gridline-left", R"({"axes": {"left": {"gridlines": {"visible": true}}}})"},
        {"stackedBar", "annotation-hll-line-h1-line", "levelLine level-line-h1",
         R"({"annotations": {"levelLines": {"h1": {"value": 20, "axis": "primaryRange"}}}})"},
        {"stackedBar", "annotation-hll-label-h1-text", "text level-line-label-h1 | numberFormat level-line-label-h1",
         R"({"annotations": {"levelLines": {"h1": {"value": 20, "axis": "primaryRange"}}}})"},
        {"stackedBar", "shaded-region-s1-body", "shadedRegion shaded-region-s1",
         R"({"annotations": {"shadedRegions": {"s1": {"mode": "categories", "start": 0, "end": 1}}}})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.id);
        const Drawn d = drawn_default(c.type, c.patch ? Json::parse(c.patch) : Json());
        // A patch that failed to bring out its part, such as a gridline left hidden, is caught
        // here and not mistaken for a toolbar that came out wrong.
        ASSERT_NE(find_drawing_element(d.drawing.elements, c.id), nullptr);
        // The selection consists of just this element: the same id is passed as the single id and
        // as the only entry of the list.
        const Json reply = toolbar::toolbar_view_for_selection(d.document, d.drawing, std::string(c.id), {c.id}).reply;
        // A null reply has no members to read, so it is compared with "none" and the case ends
        // before the fields below are asked for.
        if (reply.is_null()) {
            EXPECT_STREQ("none", c.toolbar);
            continue;
        }
        // The general prefix brings its own bar, because the first control adds none: "general | "
        // followed by "generalChart -" gives the expected "general | generalChart -". Closed is
        // tested first and wins over general.
        std::string out = reply.value("closed", false) ? "closed" : reply.value("general", false) ? "general | " : "";
        // A reply without modules counts as an empty list, which leaves only the prefix in the
        // text.
        const Json modules = reply.value("modules", Json::array());
        for (const Json& control : modules) {
            // Comparing addresses tells the first control from the rest, so no bar is put before
            // it. This works because the loop takes references into `modules` and the list is a
            // named object that outlives the loop.
            if (&control != &modules.front()) out += " | ";
            // A config that is not an object, or that has no identity, prints "-", as in
            // "stackOrder -" or "legend -".
            const Json identity = control["config"].is_object() ? control["config"].value("identity", Json("-")) : Json("-");
            // A bar segment's identity is its place: column and series.
            const std::string shown = identity.is_string() ? identity.get<std::string>()
                                      : "{column " + json_value_to_text(identity.value("columnIndex", Json())) +
                                            ", series " + json_value_to_text(identity.value("seriesIndex", Json())) + "}";
            // For "segment-1-0" of the stacked bar the identity is an object, so the control reads
            // "fillAndStroke {column 1, series 0}". A waterfall total has text as its series and
            // reads "series total" in the same place.
            out += control.value("type", "?") + " " + shown;
        }
        EXPECT_EQ(out, c.toolbar);
    }
}

// Every element of every default chart gets a menu or a stated failure,
// and every row that can be chosen carries a command.
TEST(MenuDefaultCharts, EveryElementGetsAnAnswer) {
    // Takes the type names from the library and not from a list of its own, so a chart type added
    // there is swept without a change here.
    for (std::string_view type : chart::default_document_type_names()) {
        SCOPED_TRACE(std::string(type));
        const Drawn d = drawn_default(type);
        // Gives the menu requests of a chart different numbers, counted from 0 in drawing order.
        std::uint32_t sequence = 0;
        for (const chart::DrawElement& e : d.drawing.elements) {
            const ContextMenu menu = context_menu_for_hit({d.document, d.drawing, e.id, {}, sequence++, std::nullopt});
            // Passes only when rows and failure exclude each other. With rows and no failure it
            // compares false with true and passes; with neither it compares true with true and
            // fails; with both it compares false with false and fails.
            EXPECT_NE(menu.rows.empty(), !menu.failure.has_value()) << e.id;
            for (const PortedMenuRow& r : menu.rows) {
                // Rows that cannot be chosen are left out of the check, so a disabled row may come
                // with or without a command.
                if (r.row.value("enabled", false)) {
                    EXPECT_TRUE(r.command.has_value()) << e.id << " " << r.row.dump();
                }
            }
        }
    }
}

}  // namespace
}  // namespace kg::addin::menu
