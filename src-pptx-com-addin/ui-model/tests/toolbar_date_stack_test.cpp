// The date-format and segment-order sections: the axis side a date format
// is written to, the current option, and the stack order's two choices.
#include <gtest/gtest.h>

#include "src-pptx-com-addin/ui-model/tests/ui_model_fixture.h"
#include "src-pptx-com-addin/ui-model/toolbar/date_stack_controls.h"

namespace kg::addin::toolbar {
namespace {

using testing::J;

// The side of the axis comes from the module's identity, the selected option from its current
// format; the button's label falls back to the raw format when no option matches.
TEST(DateFormatControl, SideCurrentOptionAndLabel) {
    struct Case {
        Json config;
        const char* path;
        const char* label;
        std::optional<std::size_t> current;
    };
    // The entry 5 is no text and is dropped, so the remaining options are numbered 0 to 2: "MMM
    // yy" is 1 and "dd.MM.yyyy" is 2.
    const Json offered = J(R"([{"value": "Spreadsheet format"}, {"value": 5}, {"value": "MMM yy", "label": "Jan 26"},
                               {"value": "dd.MM.yyyy"}])");
    // The side is whatever follows "axisLabel-": "top" gives axes.top, nothing after the dash
    // gives the empty step in "axes..labels", and a missing identity means the bottom axis. An
    // option's own label wins over its value, hence "Jan 26" for "MMM yy".
    const Case cases[] = {
        {{{"identity", "axisLabel-top"}, {"dateFormatOptions", offered}, {"currentFormat", "dd.MM.yyyy"}},
         "axes.top.labels.dateFormat", "dd.MM.yyyy ▾", 2},
        {{{"dateFormatOptions", offered}, {"currentFormat", "MMM yy"}}, "axes.bottom.labels.dateFormat", "Jan 26 ▾", 1},
        {{{"identity", "axisLabel-"}, {"currentFormat", "yyyy"}}, "axes..labels.dateFormat", "yyyy ▾", std::nullopt},
        {{{"dateFormatOptions", offered}, {"currentFormat", "yyyy"}}, "axes.bottom.labels.dateFormat", "yyyy ▾", std::nullopt},
        {Json::object(), "axes.bottom.labels.dateFormat", " ▾", std::nullopt},
    };
    const Json document = J(R"({"axes": {"bottom": {"labels": {"dateFormat": {"format": "MMM yy", "treatAsDate": true}}}}})");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.config.dump());
        const ItemSection s = date_format_control(Json{{"type", "dateFormat"}, {"config", c.config}}, document);
        EXPECT_EQ(s.label, "Date Format");
        ASSERT_EQ(s.items.size(), 1u);
        EXPECT_EQ(s.items[0].id, "dateFormat.dateFormat");
        EXPECT_EQ(s.items[0].label, c.label);
        EXPECT_EQ(s.items[0].action.form, ItemActionForm::Apply);
        const auto& list = std::get<ListValue>(s.items[0].value);
        EXPECT_EQ(list.path, c.path);
        EXPECT_EQ(list.current, c.current);
    }
    // Each option starts from the bottom axis' present format.
    const ItemSection plain = date_format_control(Json{{"config", {{"dateFormatOptions", offered}}}}, document);
    const auto& options = std::get<ListValue>(plain.items[0].value).options;
    ASSERT_EQ(options.size(), 3u);
    // The spreadsheet option keeps the stored format "MMM yy" and only turns treatAsDate off.
    EXPECT_EQ(options[0].value, J(R"({"format": "MMM yy", "treatAsDate": false})"));
    // An ordinary option replaces the format and leaves treatAsDate true.
    EXPECT_EQ(options[2].value, J(R"({"format": "dd.MM.yyyy", "treatAsDate": true})"));
    // A label given by the module takes the place of the default "Date Format".
    EXPECT_EQ(date_format_control(Json{{"label", "Dates"}}, document).label, "Dates");
}

TEST(StackOrderControl, SheetOrderOrReversed) {
    // Only the JSON boolean true means reversed: the number 1 and a missing key both give the
    // sheet order. The three tuples must have the same type, since the loop runs over a braced
    // list.
    for (const auto& [config, label, current] : {std::tuple{J(R"({"reverseStackOrder": true})"), "Reversed sheet order ▾", 1u},
                                                 std::tuple{J(R"({"reverseStackOrder": 1})"), "Sheet order ▾", 0u},
                                                 std::tuple{Json::object(), "Sheet order ▾", 0u}}) {
        const ItemSection s = stack_order_control(Json{{"type", "stackOrder"}, {"config", config}});
        EXPECT_EQ(s.label, "Segment Order");
        ASSERT_EQ(s.items.size(), 1u);
        EXPECT_EQ(s.items[0].id, "stackOrder.order");
        EXPECT_EQ(s.items[0].label, label);
        EXPECT_EQ(s.items[0].action.form, ItemActionForm::StackOrder);
        const auto& list = std::get<ListValue>(s.items[0].value);
        EXPECT_EQ(list.path, "bar.reverseStackOrder");
        EXPECT_EQ(list.current, current);
        ASSERT_EQ(list.options.size(), 2u);
        // Option 1 writes true, in step with index 1 being current for a reversed stack.
        EXPECT_EQ(list.options[1].value, true);
    }
}

}  // namespace
}  // namespace kg::addin::toolbar
