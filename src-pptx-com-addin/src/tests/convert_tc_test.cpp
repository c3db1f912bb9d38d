// Converting a think-cell chart in the simulated PowerPoint: the fixture
// decks of tc/tests/data opened, a shape of the chart selected, the
// command run through the object model.
#include "src-pptx-com-addin/src/convert/convert_tc.h"

#include <gtest/gtest.h>

#include "platform/sim/ppt/model.h"
#include "src-pptx-com-addin/src/com/dispatch_call.h"
#include "src-pptx-com-addin/src/tests/log_fixture.h"

namespace kg::addin {
namespace {

class ConvertTc : public testing::LogHome {
protected:
    void SetUp() override {
        LogHome::SetUp();
        app = sim::ppt::SimApp::create(clock_);
        app_obj = app->application();
    }
    void TearDown() override {
        app_obj = nullptr;
        app.reset();
        LogHome::TearDown();
    }
    // Opens a fixture deck and selects the shapes of slide 1 with these
    // think-cell names.
    void open_and_select(const std::string& deck, const std::vector<std::string>& names) {
        const std::string path = std::string(KG_TEST_DATA_DIR) + "/../../../tc/tests/data/" + deck;
        auto presentations = dispatch_get_object(app_obj.get(), "Presentations");
        ASSERT_TRUE(presentations);
        platform::com::Variant file(platform::com::make_bstr(path));
        ASSERT_TRUE(dispatch_call_object(presentations->get(), "Open", {*file}));
        auto& pres = *app->presentations.back();
        std::vector<sim::ppt::ShapePtr> chosen;
        for (const auto& s : pres.slides[0]->shapes)
            for (const auto& n : names)
                if (s->tags.get("THINKCELLSHAPEDONOTDELETE") == n) chosen.push_back(s);
        app->user_select(pres, chosen);
    }
    std::size_t tagged_shapes() const {
        std::size_t n = 0;
        for (const auto& s : app->presentations.back()->slides[0]->shapes)
            n += !s->tags.get("THINKCELLSHAPEDONOTDELETE").empty();
        return n;
    }
    std::shared_ptr<sim::ppt::SimApp> app;
    platform::com::ComPtr<platform::com::IDispatch> app_obj;
};

TEST_F(ConvertTc, ReplacesTheSelectedChartByANativeChartInItsPlace) {
    open_and_select("tc_pie.pptx", {"tc_pie_label_south"});
    EXPECT_EQ(tagged_shapes(), 5u);  // the data object and four shapes of the chart
    auto outcome = convert_tc_chart(app_obj.get());
    ASSERT_TRUE(outcome) << outcome.error().message;
    EXPECT_EQ(outcome->chart_type, "pie");
    EXPECT_EQ(outcome->deleted, 4u);
    EXPECT_EQ(outcome->version, 5u);
    EXPECT_EQ(tagged_shapes(), 1u);  // only the data object is left
    const Json reply = tc_convert_reply_json(outcome, 12);
    EXPECT_EQ(reply["chart_ref"], outcome->record.chart_ref);
    EXPECT_EQ(reply["kept"], false);
    EXPECT_TRUE(reply["error"].is_null());
    EXPECT_EQ(reply["notes"], Json::array());
}

TEST_F(ConvertTc, RefusesWithTheCodeOfWhatStoodInTheWay) {
    open_and_select("tc_pie.pptx", {});
    auto none = convert_tc_chart(app_obj.get());
    ASSERT_FALSE(none);
    EXPECT_EQ(none.error(), op_error_new("not_tc", "select a chart from another add-in, or one of its labels"));
    const Json reply = tc_convert_reply_json(none, 3);
    EXPECT_EQ(reply["code"], "not_tc");
    EXPECT_TRUE(reply["chart_ref"].is_null());

    open_and_select("tc_damaged.pptx", {"tc_any_frame"});
    auto damaged = convert_tc_chart(app_obj.get());
    ASSERT_FALSE(damaged);
    EXPECT_EQ(damaged.error().code, "damaged_slide_data");
    EXPECT_EQ(tagged_shapes(), 2u);  // nothing changed
}

}  // namespace
}  // namespace kg::addin
